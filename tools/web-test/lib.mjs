// What the browser checks share: headless Chromium through puppeteer-core, a phone-sized page with
// touch and a slowed CPU, taps, the page's window.stacktumble and screenshots read with pngjs.
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import pngjs from 'pngjs';

export class Failure extends Error {}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Flags every run needs. The network ones keep Chromium from dialling out (a closed network refuses
// those connections and slows the start); the SwiftShader ones let WebGL draw with no GPU (not
// --use-gl=swiftshader: that leaves the page with no WebGL).
export const CHROMIUM_FLAGS = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--autoplay-policy=no-user-gesture-required',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
];

function onPath(name) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        const file = path.join(dir, name);
        try {
            fs.accessSync(file, fs.constants.X_OK);
            return file;
        } catch {}
    }
    return null;
}

// CHROMIUM from the environment wins; otherwise the usual names on PATH.
export function findChromium() {
    if (process.env.CHROMIUM) return fs.existsSync(process.env.CHROMIUM) ? process.env.CHROMIUM : null;
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
        const found = onPath(name);
        if (found) return found;
    }
    return null;
}

export async function launchBrowser(executable) {
    const args = [...CHROMIUM_FLAGS];
    // Chromium refuses to start as root without it; nobody else gets the sandbox turned off.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return puppeteer.launch({ executablePath: executable, headless: true, pipe: true, args, protocolTimeout: 60000 });
}

// Console lines, uncaught errors and failed requests of a page, for failure messages.
function collectLog(page) {
    const lines = [];
    const push = (s) => {
        lines.push(s);
        if (lines.length > 400) lines.splice(0, lines.length - 400);
    };
    page.on('console', (m) => push(`[${m.type()}] ${m.text()}`));
    page.on('pageerror', (e) => push(`[exception] ${e.message}`));
    page.on('requestfailed', (r) => push(`[request failed] ${r.url()} ${r.failure()?.errorText || ''}`));
    return { lines, tail: (n = 20) => lines.slice(-n).map((l) => '    ' + l).join('\n') || '    (nothing logged)' };
}

// A tab shaped like a phone: its size in CSS pixels, device scale, touch, and the CPU slowed
// `cpu` times. `context` is the browser context (its own storage) it opens in.
export class Phone {
    static async open(context, { width, height, scale = 2, touch = true, cpu = 1 }) {
        const page = await context.newPage();
        const phone = new Phone(page, { width, height, scale, touch, cpu });
        await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: touch });
        phone.cdp = await page.createCDPSession();
        if (cpu > 1) await page.emulateCPUThrottling(cpu);
        return phone;
    }

    constructor(page, size) {
        this.page = page;
        this.size = size;
        this.log = collectLog(page);
    }

    get tag() {
        return `${this.size.width}x${this.size.height}@${this.size.scale}x`;
    }

    evaluate(expression) {
        return this.page.evaluate(expression);
    }

    // The page's own view of the game, or null before shell.js ran.
    game() {
        return this.evaluate('(() => { const s = window.stacktumble; return s ? { state: s.state, error: s.error } : null; })()');
    }
    status() {
        return this.evaluate('window.stacktumble.status()');
    }
    prefs() {
        return this.evaluate('window.stacktumble.prefs()');
    }
    snapshot() {
        return this.evaluate('window.stacktumble.snapshot()');
    }
    locate(name) {
        return this.evaluate(`window.stacktumble.locate(${JSON.stringify(name)})`);
    }

    // Polls `fn` until it returns a truthy value; a page in state 'failed' ends the wait at once.
    async until(what, timeoutMs, fn) {
        const deadline = Date.now() + timeoutMs;
        for (;;) {
            const st = await this.game();
            if (st?.state === 'failed') throw new Failure(`${what}: the page failed: ${st.error}`);
            const got = await fn(st);
            if (got) return got;
            if (Date.now() > deadline) throw new Failure(`${what}: not reached within ${Math.round(timeoutMs / 1000)} s (page state ${st ? st.state : 'no window.stacktumble'})`);
            await sleep(100);
        }
    }

    async goto(url) {
        await this.page.goto(url, { waitUntil: 'domcontentloaded', timeout: 60000 });
    }

    // A finger held over a few frames, so that a slow frame still sees the press and the release apart.
    async tap(x, y) {
        await this.page.touchscreen.touchStart(x, y);
        await sleep(100);
        await this.page.touchscreen.touchEnd();
    }

    async click(x, y) {
        await this.page.mouse.move(x, y);
        await this.page.mouse.down();
        await sleep(100);
        await this.page.mouse.up();
    }

    // Centre of a shown element, or null when it is missing or hidden.
    centreOf(selector) {
        return this.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
            if (!e) return null; const r = e.getBoundingClientRect(); const s = getComputedStyle(e);
            if (r.width === 0 || r.height === 0 || s.display === 'none' || s.visibility === 'hidden') return null;
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
    }

    async waitFrames(n) {
        const f = (await this.status()).frame;
        await this.until(`${n} frames`, 30000, async () => (await this.status()).frame >= f + n);
    }

    // The page as PNG bytes and as decoded pixels; written to `file` when given.
    async screenshot(file) {
        const png = Buffer.from(await this.page.screenshot({ type: 'png' }));
        if (file) fs.writeFileSync(file, png);
        return { png, img: decodePng(png) };
    }

    async close() {
        try {
            await this.page.close();
        } catch {}
    }
}

export function decodePng(buffer) {
    let png;
    try {
        png = pngjs.PNG.sync.read(buffer);
    } catch (e) {
        throw new Failure(`not a PNG: ${e.message}`);
    }
    return { width: png.width, height: png.height, channels: 4, data: png.data };
}

// How varied the picture is: distinct RGB colours and the share of the commonest one.
export function colourStats(img) {
    const counts = new Map();
    const { data, channels } = img;
    for (let i = 0; i < data.length; i += channels) {
        const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        counts.set(key, (counts.get(key) || 0) + 1);
    }
    let top = 0, topKey = 0;
    for (const [k, n] of counts) if (n > top) (top = n), (topKey = k);
    return {
        distinct: counts.size,
        topShare: top / (img.width * img.height),
        topColour: '#' + topKey.toString(16).padStart(6, '0'),
    };
}

// Mean RGB of each cell of a cols x rows grid.
export function gridMeans(img, cols, rows) {
    const out = [];
    for (let gy = 0; gy < rows; gy++)
        for (let gx = 0; gx < cols; gx++) {
            const x0 = Math.floor((gx * img.width) / cols), x1 = Math.floor(((gx + 1) * img.width) / cols);
            const y0 = Math.floor((gy * img.height) / rows), y1 = Math.floor(((gy + 1) * img.height) / rows);
            const sum = [0, 0, 0];
            for (let y = y0; y < y1; y++)
                for (let x = x0; x < x1; x++) {
                    const i = (y * img.width + x) * img.channels;
                    (sum[0] += img.data[i]), (sum[1] += img.data[i + 1]), (sum[2] += img.data[i + 2]);
                }
            const n = Math.max(1, (x1 - x0) * (y1 - y0));
            out.push(sum.map((s) => s / n));
        }
    return out;
}

// Largest per-channel difference of the grid means of two pictures (sizes may differ).
export function gridDifference(a, b, cols = 9, rows = 16) {
    const ga = gridMeans(a, cols, rows), gb = gridMeans(b, cols, rows);
    let worst = 0;
    for (let i = 0; i < ga.length; i++) for (let c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(ga[i][c] - gb[i][c]));
    return worst;
}

// Live blocks of the tower: objects with a TileSprite that are active in the hierarchy.
export function liveBlocks(snapshot) {
    const out = [];
    for (const sc of snapshot?.scenes || [])
        for (const o of sc.objects || []) if (o.activeInHierarchy !== false && (o.components || []).some((c) => c.type === 'TileSprite')) out.push(o);
    return out;
}

export const raw = (prefs, key) => Number(prefs?.[key]?.raw ?? 0);
