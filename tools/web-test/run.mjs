// Browser test of the web build: serves the build folder, drives the page in headless Chromium at
// two phone sizes and checks start, title, a tap-driven play and that preferences survive a reload.
//   node tools/web-test/run.mjs [BUILD_DIR] [options]   (or scripts/test-web)
// Options: --out DIR (screenshots, default build-web/test), --ref DIR (reference PNGs of the same
// names to compare with), --timeout SECONDS (whole run, default 600), --earn-timeout SECONDS (the
// automatic player's wait for a coin or a play, default 240), --timer (main loop on a timer),
// --sizes 360x640,412x915. selftest.mjs checks this test against broken copies of its stand-in.
import fs from 'node:fs';
import path from 'node:path';
import { Browser, findChromium, tempProfile } from './cdp.mjs';
import { serveStatic } from './server.mjs';
import { colourStats, decodePng, gridDifference } from './png.mjs';

const REQUIRED_FILES = ['index.html', 'stacktumble.js', 'stacktumble.wasm', 'stacktumble.data'];
// A drawn scene has thousands of colours; the sky may cover two thirds of the title (native
// screenshots: 62 to 72 %). A blank or single-colour page fails both.
const MIN_COLOURS = 200;
const MAX_TOP_SHARE = 0.85;
const REF_TOLERANCE = 40;

class Failure extends Error {}

function parseArgs(argv) {
    const opts = { dir: 'build-web/out', out: 'build-web/test', ref: null, timeout: 600, earnTimeout: 240, timer: false, sizes: '360x640,412x915' };
    const rest = [...argv];
    let positional = false;
    while (rest.length) {
        const a = rest.shift();
        const value = () => {
            if (!rest.length) throw new Failure(`${a} needs a value`);
            return rest.shift();
        };
        if (a === '--out') opts.out = value();
        else if (a === '--ref') opts.ref = value();
        else if (a === '--timeout') opts.timeout = Number(value());
        else if (a === '--earn-timeout') opts.earnTimeout = Number(value());
        else if (a === '--sizes') opts.sizes = value();
        else if (a === '--timer') opts.timer = true;
        else if (a.startsWith('--')) throw new Failure(`unknown option ${a}`);
        else if (!positional) (opts.dir = a), (positional = true);
        else throw new Failure(`unexpected argument ${a}`);
    }
    if (!(opts.timeout > 0) || !(opts.earnTimeout > 0)) throw new Failure('timeouts must be positive numbers of seconds');
    opts.sizes = opts.sizes.split(',').map((s) => {
        const m = /^(\d+)x(\d+)$/.exec(s.trim());
        if (!m) throw new Failure(`bad size ${s} (want WxH)`);
        return { width: Number(m[1]), height: Number(m[2]) };
    });
    return opts;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const t0 = Date.now();
const clock = () => `${((Date.now() - t0) / 1000).toFixed(1).padStart(6)} s`;

// Console, uncaught errors and browser log entries of the page, for failure messages.
function collectLog(session) {
    const lines = [];
    const push = (s) => {
        lines.push(s);
        if (lines.length > 400) lines.splice(0, lines.length - 400);
    };
    session.on((method, p) => {
        if (method === 'Runtime.consoleAPICalled')
            push(`[${p.type}] ${p.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || a.type)).join(' ')}`);
        else if (method === 'Runtime.exceptionThrown') push(`[exception] ${p.exceptionDetails.exception?.description || p.exceptionDetails.text}`);
        else if (method === 'Log.entryAdded') push(`[${p.entry.level}] ${p.entry.text}${p.entry.url ? ' ' + p.entry.url : ''}`);
    });
    return { lines, tail: (n = 20) => lines.slice(-n).map((l) => '    ' + l).join('\n') || '    (nothing logged)' };
}

// Polls `fn` until it returns a truthy value; a page in state 'failed' ends the wait at once.
async function until(page, what, timeoutMs, fn) {
    const deadline = Date.now() + timeoutMs;
    let last;
    for (;;) {
        const st = await page.evaluate('(() => { const s = window.stacktumble; return s ? { state: s.state, error: s.error } : null; })()');
        if (st?.state === 'failed') throw new Failure(`${what}: the page failed: ${st.error}`);
        last = await fn(st);
        if (last) return last;
        if (Date.now() > deadline) throw new Failure(`${what}: not reached within ${Math.round(timeoutMs / 1000)} s (page state ${st ? st.state : 'no window.stacktumble'})`);
        await sleep(100);
    }
}

const status = (page) => page.evaluate('window.stacktumble.status()');
const prefsOf = (page) => page.evaluate('window.stacktumble.prefs()');
const raw = (prefs, key) => Number(prefs?.[key]?.raw ?? 0);

// Live blocks of the tower: objects with a TileSprite that are active in the hierarchy.
export function liveBlocks(snapshot) {
    const out = [];
    for (const sc of snapshot?.scenes || [])
        for (const o of sc.objects || [])
            if (o.activeInHierarchy !== false && (o.components || []).some((c) => c.type === 'TileSprite')) out.push(o);
    return out;
}

function checkPicture(file, png, opts) {
    const img = decodePng(png);
    const st = colourStats(img);
    if (st.distinct < MIN_COLOURS || st.topShare > MAX_TOP_SHARE)
        throw new Failure(`${file}: looks blank: ${st.distinct} colours, ${st.topColour} covers ${(st.topShare * 100).toFixed(0)} % of the page`);
    let note = `${st.distinct} colours, ${st.topColour} ${(st.topShare * 100).toFixed(0)} %`;
    if (opts.ref) {
        const refFile = path.join(opts.ref, path.basename(file));
        if (fs.existsSync(refFile)) {
            const diff = gridDifference(img, decodePng(fs.readFileSync(refFile)));
            if (diff > REF_TOLERANCE) throw new Failure(`${file}: differs from ${refFile} by ${diff.toFixed(0)} in a grid cell (tolerance ${REF_TOLERANCE})`);
            note += `, within ${diff.toFixed(0)} of the reference`;
        }
    }
    return note;
}

async function shoot(page, opts, name) {
    const png = await page.screenshot();
    const file = path.join(opts.out, name);
    fs.writeFileSync(file, png);
    return `${file}: ${checkPicture(file, png, opts)}`;
}

async function centreOf(page, selector) {
    return page.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
        if (!e) return null; const r = e.getBoundingClientRect(); const s = getComputedStyle(e);
        if (r.width === 0 || r.height === 0 || s.display === 'none' || s.visibility === 'hidden') return null;
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
}

async function load(page, url, log) {
    await page.send('Page.navigate', { url });
    try {
        await until(page, 'page ready', 90000, (st) => st?.state === 'ready');
    } catch (e) {
        throw new Failure(`${e.message}\n  last console lines:\n${log.tail()}`);
    }
    const at = await until(page, '#start shown', 10000, () => centreOf(page, '#start'));
    return at;
}

// Taps #start and waits for the title with a few frames drawn.
async function startToTitle(page, at) {
    await page.tapTouch(at.x, at.y);
    await until(page, 'state running', 10000, (st) => st?.state === 'running');
    const first = await until(page, 'scene Title', 30000, async () => {
        const s = await status(page);
        return s.scene === 'Title' && s;
    });
    await until(page, 'Title frames', 30000, async () => {
        const s = await status(page);
        return s.scene === 'Title' && s.frame >= first.frame + 30 && s;
    });
}

async function waitFrames(page, n) {
    const f = (await status(page)).frame;
    await until(page, `${n} frames`, 30000, async () => (await status(page)).frame >= f + n);
}

// Taps blocks until a few are broken. The first play ever is the tutorial, where only its next
// block counts, so the tutorial chunk goes first and a tap that breaks nothing moves to the next
// candidate.
async function breakBlocks(page, tap, want = 3, maxTaps = 12) {
    const before = liveBlocks(await page.evaluate('window.stacktumble.snapshot()')).length;
    if (before === 0) throw new Failure('the play shows no live blocks (objects with a TileSprite) in snapshot()');
    let count = before, miss = 0, taps = 0;
    while (before - count < want && taps < maxTaps) {
        const blocks = liveBlocks(await page.evaluate('window.stacktumble.snapshot()'));
        const y = (o) => (o.position ? o.position[1] : 0);
        blocks.sort((a, b) => (b.path.includes('/Pattern_55/') ? 1 : 0) - (a.path.includes('/Pattern_55/') ? 1 : 0) || y(b) - y(a));
        const shown = [];
        for (const b of blocks) {
            if (shown.some((s) => s.path === b.path)) continue;
            const at = await page.evaluate(`window.stacktumble.locate(${JSON.stringify(b.path)})`);
            if (at) shown.push({ path: b.path, at });
            if (shown.length > miss) break;
        }
        if (!shown.length) throw new Failure('no live block is shown on screen (locate returned null for all)');
        let target = shown[Math.min(miss, shown.length - 1)];
        // The tutorial's hand points at the one block that counts: the shown block nearest its
        // fingertip, which is up and to the left of the hand's centre.
        for (const hand of ['Canvas/Tutorial/Hand1', 'Canvas/Tutorial/Hand2', 'Canvas/Tutorial/Hand3']) {
            const at = await page.evaluate(`window.stacktumble.locate(${JSON.stringify(hand)})`);
            if (!at) continue;
            const tip = { x: at.x - 19, y: at.y - 36 };
            let best = null;
            for (const b of blocks) {
                const p = await page.evaluate(`window.stacktumble.locate(${JSON.stringify(b.path)})`);
                const d = p && Math.hypot(p.x - tip.x, p.y - tip.y);
                if (p && (!best || d < best.d)) best = { path: b.path, at: p, d };
            }
            if (best) target = best;
        }
        await tap(target.at.x, target.at.y);
        taps++;
        const fell = await until(page, 'block count', 3000, async () => {
            const n = liveBlocks(await page.evaluate('window.stacktumble.snapshot()')).length;
            return n < count ? n : null;
        }).catch((e) => (e instanceof Failure && !/the page failed/.test(e.message) ? null : Promise.reject(e)));
        if (fell !== null) (count = fell), (miss = 0);
        else miss++;
    }
    if (count >= before) throw new Failure(`${taps} taps on blocks broke none (${before} live blocks)`);
    return `${before} -> ${count} live blocks after ${taps} taps`;
}

async function runSize(chromium, site, opts, size) {
    const tag = `${size.width}x${size.height}`;
    const step = async (name, fn) => {
        const start = Date.now();
        const note = await fn();
        console.log(`${clock()}  ${tag}  ${name.padEnd(18)} ok  (${((Date.now() - start) / 1000).toFixed(1)} s)${note ? '  ' + note : ''}`);
    };
    const profile = tempProfile(tag);
    const browser = await Browser.launch({ executable: chromium, userDataDir: profile });
    cleanups.push(async () => {
        await browser.kill();
        fs.rmSync(profile, { recursive: true, force: true });
    });
    // Each tab gets the phone's screen and touch; the log follows the current tab.
    const setUp = async (page) => {
        const log = collectLog(page);
        for (const domain of ['Page', 'Runtime', 'Log']) await page.send(`${domain}.enable`);
        await page.send('Emulation.setDeviceMetricsOverride', { width: size.width, height: size.height, deviceScaleFactor: 2, mobile: true, screenWidth: size.width, screenHeight: size.height });
        await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
        return log;
    };
    let page = await browser.page();
    let log = await setUp(page);
    const query = (args) => {
        const q = new URLSearchParams();
        if (args) q.set('args', args);
        if (opts.timer) q.set('timer', '1');
        const s = q.toString();
        return site.url + 'index.html' + (s ? '?' + s : '');
    };
    const withLog = async (fn) => {
        try {
            return await fn();
        } catch (e) {
            if (e instanceof Error && !e.message.includes('last console lines')) e.message += `\n  last console lines:\n${log.tail()}`;
            throw e;
        }
    };

    let at;
    await step('load', () => withLog(async () => void (at = await load(page, query(''), log))));
    await step('title', () => withLog(async () => {
        await startToTitle(page, at);
        const note = await shoot(page, opts, `title-${tag}.png`);
        // The page's start picture is the title as the native game draws it at 9:16, in English
        // (the browser's language here): on a screen of that shape the two must agree.
        const poster = path.join(opts.dir, 'poster-en.png');
        if (size.width * 16 !== size.height * 9 || !fs.existsSync(poster)) return note;
        const shot = decodePng(fs.readFileSync(path.join(opts.out, `title-${tag}.png`)));
        const diff = gridDifference(shot, decodePng(fs.readFileSync(poster)));
        if (diff > REF_TOLERANCE)
            throw new Failure(`title-${tag}.png differs from the native title (${poster}) by ${diff.toFixed(0)} in a grid cell (tolerance ${REF_TOLERANCE})`);
        return `${note}, within ${diff.toFixed(0)} of the native title`;
    }));
    await step('play', () => withLog(async () => {
        const start = await page.evaluate('window.stacktumble.locate("Canvas/Start")');
        if (!start) throw new Failure('the title shows no "Canvas/Start"');
        // The whole play with the mouse at the small size and with a finger at the large one.
        const tap = size.width <= 360 ? (x, y) => page.clickMouse(x, y) : (x, y) => page.tapTouch(x, y);
        // A button may still be coming in when first tapped; a tap that changed nothing is repeated.
        for (let tries = 1; ; tries++) {
            await tap(start.x, start.y);
            const ok = await until(page, 'scene Game after the start button', 10000, async () => (await status(page)).scene === 'Game').catch((e) => {
                if (!(e instanceof Failure) || tries === 3 || /failed/.test(e.message)) throw e;
                return false;
            });
            if (ok) break;
        }
        await waitFrames(page, 30);
        // The first play opens with how to play; its start button lets the play begin.
        const help = await page.evaluate('window.stacktumble.locate("Canvas/Help/Start")');
        if (help) {
            await tap(help.x, help.y);
            await until(page, 'the help closed', 10000, async () => !(await page.evaluate('window.stacktumble.locate("Canvas/Help/Start")')));
            await waitFrames(page, 30);
        }
        const note = await breakBlocks(page, tap);
        await waitFrames(page, 10);
        return `${note}; ${await shoot(page, opts, `play-${tag}.png`)}`;
    }));

    let kept, next;
    await step('autoplay earns', () => withLog(async () => {
        at = await load(page, query('--autoplay'), log);
        await page.tapTouch(at.x, at.y);
        // The automatic player waits before its first press, so these are the values it starts from.
        await until(page, 'the game running', 30000, async (st) => st?.state === 'running' && (await status(page)).scene);
        const base = await prefsOf(page);
        const c0 = raw(base, 'COIN_COUNT_KEY'), p0 = raw(base, 'PLAY_COUNT_KEY');
        await until(page, `a coin or a play by the automatic player (had ${c0} coins, ${p0} plays)`, opts.earnTimeout * 1000, async () => {
            const p = await prefsOf(page);
            return raw(p, 'COIN_COUNT_KEY') > c0 || raw(p, 'PLAY_COUNT_KEY') > p0;
        });
        // The player switches to another tab: the hidden game pauses and saves, and the saves
        // must reach IndexedDB. Frozen after that, the page writes nothing more, so what it holds
        // is what the reload must show.
        next = await browser.newPage();
        kept = await until(page, 'the hidden game saved and every save synced to IndexedDB', 30000, async () => {
            const s = await status(page);
            if (!s.paused || s.unsaved || s.saves === 0 || s.synced !== s.saves) return null;
            await page.send('Page.setWebLifecycleState', { state: 'frozen' });
            const [s2, p] = await Promise.all([status(page), prefsOf(page)]);
            if (s2.synced === s2.saves && !s2.unsaved)
                return { coins: raw(p, 'COIN_COUNT_KEY'), plays: raw(p, 'PLAY_COUNT_KEY'), saves: s2.saves };
            await page.send('Page.setWebLifecycleState', { state: 'active' });
            return null;
        });
        return `coins ${c0} -> ${kept.coins}, plays ${p0} -> ${kept.plays}, ${kept.saves} saves synced`;
    }));
    await step('reload keeps', () => withLog(async () => {
        // The reload is the other tab on the same profile, which is stricter anyway: nothing of
        // the old page's memory can carry over.
        await browser.closePage(page);
        page = next;
        log = await setUp(page);
        at = await load(page, query(''), log);
        await startToTitle(page, at);
        const p = await prefsOf(page);
        const got = { coins: raw(p, 'COIN_COUNT_KEY'), plays: raw(p, 'PLAY_COUNT_KEY') };
        if (got.coins !== kept.coins || got.plays !== kept.plays)
            throw new Failure(`after the reload: coins ${got.coins}, plays ${got.plays}; before it: coins ${kept.coins}, plays ${kept.plays}`);
        return `coins ${got.coins}, plays ${got.plays}`;
    }));
    page.close();
}

const cleanups = [];
let finishing = null;
// Ends the run once, whatever ends it first (the result, the whole-run timeout, a signal): the
// browsers and the server go before the exit.
function finish(code, message) {
    if (finishing) return finishing;
    if (message) console.error(message);
    finishing = (async () => {
        while (cleanups.length) {
            try {
                await cleanups.pop()();
            } catch {}
        }
        process.exit(code);
    })();
    return finishing;
}

async function main() {
    const opts = parseArgs(process.argv.slice(2));
    const timer = setTimeout(() => finish(1, `FAIL: the whole run took longer than ${opts.timeout} s`), opts.timeout * 1000);
    const chromium = findChromium();
    if (!chromium) throw new Failure(`chromium not found${process.env.CHROMIUM ? ` at CHROMIUM=${process.env.CHROMIUM}` : ' on PATH'} (set CHROMIUM, or run scripts/install-deps)`);
    const missing = REQUIRED_FILES.filter((f) => !fs.existsSync(path.join(opts.dir, f)));
    if (missing.length) throw new Failure(`${opts.dir} lacks ${missing.join(', ')} (build the web version first, or pass its folder)`);
    fs.mkdirSync(opts.out, { recursive: true });
    const site = await serveStatic(opts.dir);
    cleanups.push(() => site.close());
    console.log(`${clock()}  serving ${opts.dir} at ${site.url}, ${chromium}`);
    for (const size of opts.sizes) await runSize(chromium, site, opts, size);
    clearTimeout(timer);
    console.log(`${clock()}  all passed`);
}

for (const [signal, code] of [['SIGINT', 130], ['SIGTERM', 143]]) process.on(signal, () => finish(code, `stopped by ${signal}`));
// A closed output pipe or a stray error still ends the run through finish, so no browser is left.
for (const stream of [process.stdout, process.stderr]) stream.on('error', () => {});
process.on('uncaughtException', (e) => finish(1, `FAIL: ${e.message}`));
process.on('unhandledRejection', (e) => finish(1, `FAIL: ${e?.message || e}`));

main().then(
    () => finish(0),
    (e) => finish(1, `FAIL: ${e instanceof Failure || !process.env.WEB_TEST_DEBUG ? e.message || e : e.stack}`),
);
