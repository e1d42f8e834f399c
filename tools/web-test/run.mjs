// Browser test of the web build: serves the build folder and drives the page in headless Chromium at
// phone sizes: start, title, a tap-driven play and preferences kept across a reload, then the checks
// of every file in checks/ (each exports a list of { name, run(ctx), once?, pending? }).
//   node tools/web-test/run.mjs [BUILD_DIR] [options]   (or scripts/test-web)
// Options: --out DIR (screenshots, default build-web/test), --ref DIR (reference PNGs of the same
// names to compare with), --timeout SECONDS (whole run, default 600), --earn-timeout SECONDS (the
// automatic player's wait for a coin or a play, default 240), --timer (main loop on a timer),
// --sizes 360x640@2,412x915@3 (CSS size @ device scale), --only REGEX (checks of checks/ to run),
// --no-core (only those checks), --pending (run checks marked pending too).
// selftest.mjs checks this test against broken copies of its stand-in.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { Failure, Phone, colourStats, decodePng, findChromium, gridDifference, launchBrowser, liveBlocks, raw } from './lib.mjs';
import { serveStatic } from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
// A drawn scene has thousands of colours; the sky may cover two thirds of the title (native
// screenshots: 62 to 72 %). A blank or single-colour page fails both.
const MIN_COLOURS = 200;
const MAX_TOP_SHARE = 0.85;
const REF_TOLERANCE = 40;
export const DEFAULT_SIZES = '360x640@2,390x844@3,412x915@2';

function parseArgs(argv) {
    const opts = { dir: 'build-web/out', out: 'build-web/test', ref: null, timeout: 600, earnTimeout: 240, timer: false, sizes: DEFAULT_SIZES, only: null, core: true, pending: false };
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
        else if (a === '--only') opts.only = new RegExp(value());
        else if (a === '--timer') opts.timer = true;
        else if (a === '--no-core') opts.core = false;
        else if (a === '--pending') opts.pending = true;
        else if (a.startsWith('--')) throw new Failure(`unknown option ${a}`);
        else if (!positional) (opts.dir = a), (positional = true);
        else throw new Failure(`unexpected argument ${a}`);
    }
    if (!(opts.timeout > 0) || !(opts.earnTimeout > 0)) throw new Failure('timeouts must be positive numbers of seconds');
    opts.sizes = opts.sizes.split(',').map((s) => {
        const m = /^(\d+)x(\d+)(?:@(\d+(?:\.\d+)?))?$/.exec(s.trim());
        if (!m) throw new Failure(`bad size ${s} (want WxH or WxH@SCALE)`);
        return { width: Number(m[1]), height: Number(m[2]), scale: m[3] ? Number(m[3]) : 2 };
    });
    return opts;
}

const t0 = Date.now();
const clock = () => `${((Date.now() - t0) / 1000).toFixed(1).padStart(6)} s`;

// The files the page needs: those of the build's list (page-files.json, with content-hashed
// names) or, for a folder without one, the plain names.
export function pageFiles(dir) {
    const list = path.join(dir, 'page-files.json');
    if (!fs.existsSync(list)) return ['index.html', 'stacktumble.js', 'stacktumble.wasm', 'stacktumble.data'];
    const files = JSON.parse(fs.readFileSync(list, 'utf8')).files;
    if (!Array.isArray(files) || !files.length) throw new Failure(`${list} lists no files`);
    return ['index.html', ...files.filter((f) => f !== 'index.html')];
}

export function checkPicture(file, img, opts) {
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

// What a check gets: the run's options and server, the browser, the size, and helpers that open
// phones on fresh storage, load the page and start the game.
class Context {
    constructor(opts, site, browser, size, first) {
        Object.assign(this, { opts, site, browser, size, first });
        this.tag = `${size.width}x${size.height}@${size.scale}x`;
        this.contexts = [];
    }

    url(args, extra = {}) {
        const q = new URLSearchParams();
        if (args) q.set('args', args);
        if (this.opts.timer) q.set('timer', '1');
        for (const [k, v] of Object.entries(extra)) q.set(k, v);
        const s = q.toString();
        return this.site.url + 'index.html' + (s ? '?' + s : '');
    }

    // A tab of this size in a browser context of its own (empty storage, as a first visit), or in
    // `context` to share one's storage.
    async open(overrides = {}, context = null) {
        if (!context) {
            context = await this.browser.createBrowserContext();
            this.contexts.push(context);
        }
        const phone = await Phone.open(context, { ...this.size, ...overrides });
        phone.context = context;
        return phone;
    }

    // Loads the page until its start button shows; resolves with where it is.
    async load(phone, args = '', extra = {}) {
        await phone.goto(this.url(args, extra));
        await phone.until('page ready', 90000, (st) => st?.state === 'ready');
        return phone.until('#start shown', 10000, () => phone.centreOf('#start'));
    }

    // Taps #start and waits for the title with a few frames drawn.
    async startToTitle(phone, at) {
        await phone.tap(at.x, at.y);
        await phone.until('state running', 10000, (st) => st?.state === 'running');
        const first = await phone.until('scene Title', 30000, async () => {
            const s = await phone.status();
            return s.scene === 'Title' && s;
        });
        await phone.until('Title frames', 30000, async () => {
            const s = await phone.status();
            return s.scene === 'Title' && s.frame >= first.frame + 30 && s;
        });
    }

    async shoot(phone, name) {
        const file = path.join(this.opts.out, name);
        const { img } = await phone.screenshot(file);
        return { img, note: `${file}: ${checkPicture(file, img, this.opts)}` };
    }

    async close() {
        for (const c of this.contexts.splice(0)) await c.close().catch(() => {});
    }
}

// Taps blocks until a few are broken. The first play ever is the tutorial, where only its next
// block counts, so the tutorial chunk goes first and a tap that breaks nothing moves to the next
// candidate.
export async function breakBlocks(phone, tap, want = 3, maxTaps = 12) {
    const before = liveBlocks(await phone.snapshot()).length;
    if (before === 0) throw new Failure('the play shows no live blocks (objects with a TileSprite) in snapshot()');
    let count = before, miss = 0, taps = 0;
    while (before - count < want && taps < maxTaps) {
        const blocks = liveBlocks(await phone.snapshot());
        const y = (o) => (o.position ? o.position[1] : 0);
        blocks.sort((a, b) => (b.path.includes('/Pattern_55/') ? 1 : 0) - (a.path.includes('/Pattern_55/') ? 1 : 0) || y(b) - y(a));
        const shown = [];
        for (const b of blocks) {
            if (shown.some((s) => s.path === b.path)) continue;
            const at = await phone.locate(b.path);
            if (at) shown.push({ path: b.path, at });
            if (shown.length > miss) break;
        }
        if (!shown.length) throw new Failure('no live block is shown on screen (locate returned null for all)');
        let target = shown[Math.min(miss, shown.length - 1)];
        // The tutorial's hand points at the one block that counts: the shown block nearest its
        // fingertip, which is up and to the left of the hand's centre.
        for (const hand of ['Canvas/Tutorial/Hand1', 'Canvas/Tutorial/Hand2', 'Canvas/Tutorial/Hand3']) {
            const at = await phone.locate(hand);
            if (!at) continue;
            const tip = { x: at.x - 19, y: at.y - 36 };
            let best = null;
            for (const b of blocks) {
                const p = await phone.locate(b.path);
                const d = p && Math.hypot(p.x - tip.x, p.y - tip.y);
                if (p && (!best || d < best.d)) best = { path: b.path, at: p, d };
            }
            if (best) target = best;
        }
        await tap(target.at.x, target.at.y);
        taps++;
        const fell = await phone
            .until('block count', 3000, async () => {
                const n = liveBlocks(await phone.snapshot()).length;
                return n < count ? n : null;
            })
            .catch((e) => (e instanceof Failure && !/the page failed/.test(e.message) ? null : Promise.reject(e)));
        if (fell !== null) (count = fell), (miss = 0);
        else miss++;
    }
    if (count >= before) throw new Failure(`${taps} taps on blocks broke none (${before} live blocks)`);
    return `${before} -> ${count} live blocks after ${taps} taps`;
}

// From the title into a play, past the first play's help.
export async function titleToPlay(phone, tap) {
    const start = await phone.locate('Canvas/Start');
    if (!start) throw new Failure('the title shows no "Canvas/Start"');
    // A button may still be coming in when first tapped; a tap that changed nothing is repeated.
    for (let tries = 1; ; tries++) {
        await tap(start.x, start.y);
        const ok = await phone.until('scene Game after the start button', 10000, async () => (await phone.status()).scene === 'Game').catch((e) => {
            if (!(e instanceof Failure) || tries === 3 || /failed/.test(e.message)) throw e;
            return false;
        });
        if (ok) break;
    }
    await phone.waitFrames(30);
    // The first play opens with how to play; its start button lets the play begin.
    const help = await phone.locate('Canvas/Help/Start');
    if (help) {
        await tap(help.x, help.y);
        await phone.until('the help closed', 10000, async () => !(await phone.locate('Canvas/Help/Start')));
        await phone.waitFrames(30);
    }
}

// The start, a tapped play and saves kept across a reload.
const CORE = [
    {
        name: 'load',
        run: async (ctx) => {
            ctx.phone = await ctx.open();
            ctx.at = await ctx.load(ctx.phone);
        },
    },
    {
        name: 'title',
        run: async (ctx) => {
            const { phone, size, tag } = ctx;
            await ctx.startToTitle(phone, ctx.at);
            const { img, note } = await ctx.shoot(phone, `title-${tag}.png`);
            // The page's start picture is the title as the native game draws it at 9:16, in English
            // (the browser's language here): on a screen of that shape the two must agree.
            const poster = path.join(ctx.opts.dir, 'poster-en.png');
            if (size.width * 16 !== size.height * 9 || !fs.existsSync(poster)) return note;
            const diff = gridDifference(img, decodePng(fs.readFileSync(poster)));
            if (diff > REF_TOLERANCE) throw new Failure(`title-${tag}.png differs from the native title (${poster}) by ${diff.toFixed(0)} in a grid cell (tolerance ${REF_TOLERANCE})`);
            return `${note}, within ${diff.toFixed(0)} of the native title`;
        },
    },
    {
        name: 'play',
        run: async (ctx) => {
            const { phone } = ctx;
            // The whole play with the mouse at the small size and with a finger at the others.
            const tap = ctx.size.width <= 360 ? (x, y) => phone.click(x, y) : (x, y) => phone.tap(x, y);
            await titleToPlay(phone, tap);
            const note = await breakBlocks(phone, tap);
            await phone.waitFrames(10);
            return `${note}; ${(await ctx.shoot(phone, `play-${ctx.tag}.png`)).note}`;
        },
    },
    {
        name: 'autoplay earns',
        run: async (ctx) => {
            const { phone } = ctx;
            const at = await ctx.load(phone, '--autoplay');
            await phone.tap(at.x, at.y);
            // The automatic player waits before its first press, so these are the values it starts from.
            await phone.until('the game running', 30000, async (st) => st?.state === 'running' && (await phone.status()).scene);
            const base = await phone.prefs();
            const c0 = raw(base, 'COIN_COUNT_KEY'), p0 = raw(base, 'PLAY_COUNT_KEY');
            await phone.until(`a coin or a play by the automatic player (had ${c0} coins, ${p0} plays)`, ctx.opts.earnTimeout * 1000, async () => {
                const p = await phone.prefs();
                return raw(p, 'COIN_COUNT_KEY') > c0 || raw(p, 'PLAY_COUNT_KEY') > p0;
            });
            // The player switches to another tab: the hidden game pauses and saves, and the saves
            // must reach IndexedDB. Frozen after that, the page writes nothing more, so what it holds
            // is what the reload must show.
            ctx.next = await ctx.open({}, phone.context);
            await ctx.next.page.bringToFront();
            ctx.kept = await phone.until('the hidden game saved and every save synced to IndexedDB', 30000, async () => {
                const s = await phone.status();
                if (!s.paused || s.unsaved || s.saves === 0 || s.synced !== s.saves) return null;
                await phone.cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
                const [s2, p] = await Promise.all([phone.status(), phone.prefs()]);
                if (s2.synced === s2.saves && !s2.unsaved) return { coins: raw(p, 'COIN_COUNT_KEY'), plays: raw(p, 'PLAY_COUNT_KEY'), saves: s2.saves };
                await phone.cdp.send('Page.setWebLifecycleState', { state: 'active' });
                return null;
            });
            const { kept } = ctx;
            return `coins ${c0} -> ${kept.coins}, plays ${p0} -> ${kept.plays}, ${kept.saves} saves synced`;
        },
    },
    {
        name: 'reload keeps',
        run: async (ctx) => {
            // The reload is the other tab on the same storage, which is stricter anyway: nothing of
            // the old page's memory can carry over.
            await ctx.phone.close();
            const phone = (ctx.phone = ctx.next);
            const at = await ctx.load(phone);
            await ctx.startToTitle(phone, at);
            const p = await phone.prefs();
            const got = { coins: raw(p, 'COIN_COUNT_KEY'), plays: raw(p, 'PLAY_COUNT_KEY') };
            if (got.coins !== ctx.kept.coins || got.plays !== ctx.kept.plays)
                throw new Failure(`after the reload: coins ${got.coins}, plays ${got.plays}; before it: coins ${ctx.kept.coins}, plays ${ctx.kept.plays}`);
            return `coins ${got.coins}, plays ${got.plays}`;
        },
    },
];

async function loadChecks() {
    const dir = path.join(here, 'checks');
    const out = [];
    if (!fs.existsSync(dir)) return out;
    for (const file of fs.readdirSync(dir).filter((f) => f.endsWith('.mjs')).sort()) {
        const mod = await import(pathToFileURL(path.join(dir, file)));
        for (const c of mod.default || []) out.push({ ...c, file });
    }
    return out;
}

async function runSize(ctx, checks) {
    const step = async (check) => {
        const start = Date.now();
        let note;
        try {
            note = await check.run(ctx);
        } catch (e) {
            const phone = ctx.failedPhone || ctx.phone;
            if (e instanceof Error && phone && !e.message.includes('last console lines')) e.message = `${ctx.tag} ${check.name}: ${e.message}\n  last console lines:\n${phone.log.tail()}`;
            throw e;
        }
        console.log(`${clock()}  ${ctx.tag.padEnd(12)} ${check.name.padEnd(22)} ok  (${((Date.now() - start) / 1000).toFixed(1)} s)${note ? '  ' + note : ''}`);
    };
    try {
        if (ctx.opts.core) for (const c of CORE) await step(c);
        for (const c of checks) {
            if (c.once && !ctx.first) continue;
            if (c.pending && !ctx.opts.pending) {
                if (ctx.first) console.log(`${clock()}  ${''.padEnd(12)} ${c.name.padEnd(22)} PENDING (${c.pending})`);
                continue;
            }
            // Each check's tabs go when it ends: a page left running takes the next one's frames.
            await ctx.close();
            ctx.phone = null;
            await step(c);
        }
    } finally {
        await ctx.close();
    }
}

const cleanups = [];
let finishing = null;
// Ends the run once, whatever ends it first (the result, the whole-run timeout, a signal): the
// browser and the server go before the exit.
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
    if (!fs.existsSync(path.join(opts.dir, 'index.html'))) throw new Failure(`${opts.dir} lacks index.html (build the web version first, or pass its folder)`);
    const missing = pageFiles(opts.dir).filter((f) => !fs.existsSync(path.join(opts.dir, f)));
    if (missing.length) throw new Failure(`${opts.dir} lacks ${missing.join(', ')} (build the web version first, or pass its folder)`);
    const checks = (await loadChecks()).filter((c) => !opts.only || opts.only.test(c.name));
    fs.mkdirSync(opts.out, { recursive: true });
    const site = await serveStatic(opts.dir);
    cleanups.push(() => site.close());
    const browser = await launchBrowser(chromium);
    cleanups.push(() => browser.close());
    console.log(`${clock()}  serving ${opts.dir} at ${site.url}, ${chromium} (${await browser.version()})`);
    for (const [i, size] of opts.sizes.entries()) await runSize(new Context(opts, site, browser, size, i === 0), checks);
    clearTimeout(timer);
    console.log(`${clock()}  all passed`);
}

for (const [signal, code] of [['SIGINT', 130], ['SIGTERM', 143]]) process.on(signal, () => finish(code, `stopped by ${signal}`));
// A closed output pipe or a stray error still ends the run through finish, so no browser is left.
for (const stream of [process.stdout, process.stderr]) stream.on('error', () => {});
process.on('uncaughtException', (e) => finish(1, `FAIL: ${e.message}`));
process.on('unhandledRejection', (e) => finish(1, `FAIL: ${e?.message || e}`));

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url))
    main().then(
        () => finish(0),
        (e) => finish(1, `FAIL: ${e instanceof Failure || !process.env.WEB_TEST_DEBUG ? e.message || e : e.stack}`),
    );
