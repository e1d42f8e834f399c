// Checks of the page around the game: the start tap, the drawing size, saves that outlive a closed
// tab, storage the browser refuses, a turned phone, sound in a hidden tab, the installable app and
// offline play, and the console's levels.
import { Failure, sleep, raw } from '../lib.mjs';
import { titleToPlay } from '../run.mjs';

// The start picture is the title at 9:16, fitted whole and centred: its START lies 74 % down it,
// between its title (ending at 30 %) and its row of round buttons (from 82 %).
function picture(width, height) {
    const h = Math.min(height, (width * 16) / 9);
    return { top: (height - h) / 2, h };
}
function posterStart(width, height) {
    const p = picture(width, height);
    return { x: width / 2, y: p.top + 0.74 * p.h };
}

// The title must show and stay: a tap that reached the game beneath opens a play or mode select.
async function staysOnTitle(phone, frames = 40) {
    await phone.until('state running', 30000, (st) => st?.state === 'running');
    const first = await phone.until('scene Title', 30000, async () => {
        const s = await phone.status();
        return s && s.scene && s;
    });
    if (first.scene !== 'Title') throw new Failure(`the start tap led to ${first.scene}, not the title`);
    await phone.until(`${frames} frames of the title`, 30000, async () => {
        const s = await phone.status();
        if (s.scene !== 'Title') throw new Failure(`the title gave way to ${s.scene} with no tap on it`);
        return s.frame >= first.frame + frames;
    });
}

// Device pixels the canvas draws per CSS pixel.
const drawnScale = (phone) =>
    phone.evaluate('(() => { const c = document.getElementById("canvas"); return c.width / c.getBoundingClientRect().width; })()');

// Console lines of the game at the wrong level: its info and warning lines carry their level's name.
function misfiled(phone) {
    return phone.log.lines.filter((l) => /^\[error\] (INFO|WARNING) /.test(l) || /^\[warn(ing)?\] INFO /.test(l));
}

// What a player earns: a coin or a play by the automatic player. The game writes either to its data
// folder in the frame that counts it.
async function earn(ctx, phone) {
    const at = await ctx.load(phone, '--autoplay');
    await phone.tap(at.x, at.y);
    await phone.until('the game running', 30000, async (st) => st?.state === 'running' && (await phone.status())?.scene);
    const [base, s0] = await Promise.all([phone.prefs(), phone.status()]);
    const c0 = raw(base, 'COIN_COUNT_KEY'), p0 = raw(base, 'PLAY_COUNT_KEY');
    return phone.until(`a coin or a play saved (had ${c0} coins, ${p0} plays)`, ctx.opts.earnTimeout * 1000, async () => {
        const [p, s] = await Promise.all([phone.prefs(), phone.status()]);
        const coins = raw(p, 'COIN_COUNT_KEY'), plays = raw(p, 'PLAY_COUNT_KEY');
        return (coins > c0 || plays > p0) && s.saves > s0.saves && { coins, plays };
    });
}

const STORAGE_FAULTS = [
    { name: 'no IndexedDB', script: () => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }) },
    {
        name: 'IndexedDB refuses to open',
        script: () => {
            IDBFactory.prototype.open = function () {
                const request = {};
                setTimeout(() => request.onerror && request.onerror({ target: request, preventDefault() {} }), 10);
                return request;
            };
        },
    },
    {
        name: 'localStorage throws',
        script: () =>
            Object.defineProperty(window, 'localStorage', {
                configurable: true,
                get() {
                    throw new DOMException('The operation is insecure.', 'SecurityError');
                },
            }),
    },
];

export default [
    {
        name: 'start shows the title',
        run: async (ctx) => {
            // The run's own scale has had its first visit in the core steps; the other one here, with
            // the finger where the picture shows START. Return visits are in 'saves outlive the tab'.
            const scale = ctx.size.scale >= 3 ? 2 : 3;
            const phone = (ctx.phone = await ctx.open({ scale }));
            await ctx.load(phone);
            const at = posterStart(ctx.size.width, ctx.size.height);
            await phone.tap(at.x, at.y);
            await staysOnTitle(phone);
            const wrong = misfiled(phone);
            if (wrong.length) throw new Failure(`console lines at the wrong level:\n    ${wrong.slice(0, 5).join('\n    ')}`);
            if (!phone.log.lines.some((l) => l.startsWith('[info] INFO '))) throw new Failure('no info line of the game reached the console as info');
            // At scale 3, the most pixels: the canvas draws at most 2 per CSS pixel, and the frame rate
            // of a play (headless WebGL draws in software, bound by the pixels it fills).
            let player = phone;
            if (scale !== 3) {
                player = ctx.phone = await ctx.open({ scale: 3 }, phone.context);
                await ctx.startToTitle(player, await ctx.load(player));
            }
            const drawn = await drawnScale(player);
            if (drawn > 2.01) throw new Failure(`the canvas draws ${drawn.toFixed(2)} device pixels per CSS pixel at scale 3 (at most 2)`);
            await titleToPlay(player, (x, y) => player.tap(x, y));
            const f0 = (await player.status()).frame, t0 = Date.now();
            await sleep(3000);
            // Reported, not held to a bound: software WebGL's rate follows the machine's load (60 fps
            // on a quiet one, 27 to 45 while other builds run), the pixel cap above is what the page does.
            const fps = (((await player.status()).frame - f0) * 1000) / (Date.now() - t0);
            return `@${scale}x: a first visit on the title; console levels right; @3x: ${drawn.toFixed(2)} device px per CSS px, ${fps.toFixed(1)} fps in a play`;
        },
    },
    {
        name: 'start after the tap',
        once: true,
        run: async (ctx) => {
            const phone = (ctx.phone = await ctx.open({ cpu: 4 }));
            await ctx.load(phone);
            // Listeners added after the page's own: they see the page as its tap handler left it.
            await phone.evaluate(`(() => {
                const start = document.getElementById('start'), seen = (window.__seen = {});
                start.addEventListener('pointerdown', () => (seen.tap = performance.now()));
                start.addEventListener('pointerup', () => {
                    seen.stateAfterTap = window.stacktumble.state;
                    seen.labelAfterTap = document.getElementById('start-label').textContent;
                });
                const begin = Module.stStart;
                Module.stStart = () => {
                    seen.started = performance.now();
                    begin();
                    seen.mainDone = performance.now();
                };
                const first = Module.onFirstFrame;
                Module.onFirstFrame = () => {
                    seen.first = performance.now();
                    seen.coverAtFirst = getComputedStyle(start).display !== 'none';
                    seen.frameAtFirst = window.stacktumble.status().frame;
                    first();
                    seen.coverAfterFirst = getComputedStyle(start).display !== 'none';
                };
            })()`);
            const at = await phone.centreOf('#start');
            await phone.tap(at.x, at.y);
            const seen = await phone.until('the first frame', 60000, () => phone.evaluate('window.__seen.first && window.__seen'));
            if (seen.stateAfterTap !== 'ready') throw new Failure(`the game started inside the tap handler (state ${seen.stateAfterTap} when it returned)`);
            if (!/Loading/.test(seen.labelAfterTap)) throw new Failure(`the tap left the label at "${seen.labelAfterTap}", not loading`);
            if (!seen.coverAtFirst || seen.coverAfterFirst) throw new Failure(`the cover was ${seen.coverAtFirst ? '' : 'not '}up until the first frame and ${seen.coverAfterFirst ? 'stayed' : 'went'} after it`);
            if (!(seen.frameAtFirst >= 1)) throw new Failure(`the cover went at frame ${seen.frameAtFirst}`);
            const ms = (a, b) => Math.round(seen[b] - seen[a]);
            return `CPU x4: the first frame ${ms('tap', 'first')} ms after the tap (the start ${ms('tap', 'started')} ms after it, main ${ms('started', 'mainDone')} ms), the cover showing loading until then`;
        },
    },
    {
        name: 'saves outlive the tab',
        once: true,
        run: async (ctx) => {
            const notes = [];
            let phone = (ctx.phone = await ctx.open());
            for (const [delay, how] of [[0, 'close'], [300, 'reload'], [1000, 'close']]) {
                const began = Date.now();
                const got = await earn(ctx, phone);
                const took = ((Date.now() - began) / 1000).toFixed(0);
                await sleep(delay);
                // Closing the tab outright: nothing of the page runs after this.
                if (how === 'close') {
                    const context = phone.context;
                    await phone.page.close({ runBeforeUnload: false });
                    phone = ctx.phone = await ctx.open({}, context);
                }
                // A return visit: the title shows, whatever the saves would let the game skip to.
                await ctx.load(phone);
                const at = posterStart(ctx.size.width, ctx.size.height);
                await phone.tap(at.x, at.y);
                await staysOnTitle(phone, 20);
                const p = await phone.prefs();
                const kept = { coins: raw(p, 'COIN_COUNT_KEY'), plays: raw(p, 'PLAY_COUNT_KEY') };
                if (kept.coins < got.coins || kept.plays < got.plays)
                    throw new Failure(`a ${how} ${delay} ms after the save lost it: coins ${got.coins} -> ${kept.coins}, plays ${got.plays} -> ${kept.plays}`);
                notes.push(`${how} at ${delay} ms kept coins ${kept.coins}, plays ${kept.plays} (earned in ${took} s), the title shown`);
            }
            return notes.join('; ');
        },
    },
    {
        name: 'storage refused',
        once: true,
        run: async (ctx) => {
            const notes = [];
            for (const fault of STORAGE_FAULTS) {
                const phone = (ctx.phone = await ctx.open());
                await phone.page.evaluateOnNewDocument(fault.script);
                const at = await ctx.load(phone).catch((e) => {
                    throw new Failure(`${fault.name}: ${e.message}`);
                });
                const notice = await phone.until(`${fault.name}: the storage notice`, 10000, () =>
                    phone.evaluate('(() => { const e = document.getElementById("storage"); return e && getComputedStyle(e).display !== "none" && e.textContent; })()'),
                );
                if (!/can't be kept in this browser/.test(notice)) throw new Failure(`${fault.name}: the notice says "${notice}"`);
                await phone.tap(at.x, at.y);
                await staysOnTitle(phone, 20);
                notes.push(`${fault.name}: notice shown, the game plays`);
                await phone.close();
            }
            return notes.join('; ');
        },
    },
    {
        name: 'turned phone',
        once: true,
        run: async (ctx) => {
            const { width, height } = ctx.size;
            const phone = (ctx.phone = await ctx.open({ width: height, height: width }));
            await ctx.load(phone);
            // Landscape: the game letterboxed to at most 3:4, the label over no button of the picture.
            const layout = await phone.evaluate(`(() => {
                const c = document.getElementById('canvas').getBoundingClientRect(), l = document.getElementById('start-label').getBoundingClientRect();
                return { canvas: { left: c.left, width: c.width, height: c.height }, label: { top: l.top, bottom: l.bottom } };
            })()`);
            if (layout.canvas.width > layout.canvas.height * 0.75 + 1 || Math.abs(layout.canvas.left * 2 + layout.canvas.width - height) > 2)
                throw new Failure(`landscape: the canvas is ${layout.canvas.width} x ${layout.canvas.height} at x = ${layout.canvas.left}, not a centred portrait`);
            const p = picture(height, width);
            if (layout.label.top < p.top + 0.3 * p.h || layout.label.bottom > p.top + 0.69 * p.h)
                throw new Failure(`landscape: the start label spans y ${layout.label.top}..${layout.label.bottom}, over the picture's title or buttons (${p.top + 0.3 * p.h}..${p.top + 0.69 * p.h} is clear)`);
            const at = await phone.centreOf('#start');
            await phone.tap(at.x, at.y);
            await staysOnTitle(phone, 10);
            await titleToPlay(phone, (x, y) => phone.tap(x, y));
            await phone.page.setViewport({ width, height, deviceScaleFactor: ctx.size.scale, isMobile: true, hasTouch: true });
            await phone.waitFrames(30);
            const outside = [];
            for (const name of ['Canvas/Pause', 'Canvas/CoinHud', 'Canvas/Score']) {
                const q = await phone.locate(name);
                if (!q) outside.push(`${name} not shown`);
                else if (q.x < 0 || q.x > width || q.y < 0 || q.y > height) outside.push(`${name} at (${Math.round(q.x)}, ${Math.round(q.y)})`);
            }
            if (outside.length) throw new Failure(`after landscape -> portrait on ${width} x ${height}: ${outside.join(', ')}`);
            const pause = await phone.locate('Canvas/Pause');
            const under = await phone.evaluate(`window.stacktumble.under(${pause.x}, ${pause.y})`);
            if (!under || !/Pause/.test(under)) throw new Failure(`a tap on the pause button would reach ${under}`);
            return 'landscape letterboxed with the label clear; the HUD inside after turning to portrait';
        },
    },
    {
        name: 'sound in a hidden tab',
        once: true,
        run: async (ctx) => {
            const phone = (ctx.phone = await ctx.open());
            const at = await ctx.load(phone);
            await ctx.startToTitle(phone, at);
            const states = () => phone.evaluate('window.stacktumble.audio()');
            await phone.until('the sound running', 10000, async () => (await states()).includes('running'));
            const other = await ctx.open({}, phone.context);
            await other.page.bringToFront();
            await phone.until('the sound suspended in the hidden tab', 10000, async () => {
                const s = await states();
                return s.length > 0 && s.every((x) => x === 'suspended');
            });
            await phone.page.bringToFront();
            await phone.until('the sound running again', 10000, async () => (await states()).includes('running'));
            await other.close();
            return 'suspended while hidden, running again when shown';
        },
    },
    {
        name: 'installable, offline',
        once: true,
        run: async (ctx) => {
            // Not in a context of its own: Chromium installs nothing from an incognito profile.
            const phone = (ctx.phone = await ctx.open({}, ctx.browser.defaultBrowserContext()));
            // The page keeps itself for offline play once the game runs.
            await ctx.startToTitle(phone, await ctx.load(phone));
            await phone.until('the service worker in control', 60000, () => phone.evaluate('!!navigator.serviceWorker.controller'));
            const { installabilityErrors } = await phone.cdp.send('Page.getInstallabilityErrors');
            if (installabilityErrors.length) throw new Failure(`installability errors: ${JSON.stringify(installabilityErrors)}`);
            const icon = await phone.evaluate('fetch("favicon.ico").then((r) => r.ok && r.headers.get("content-type"))');
            if (!icon) throw new Failure('favicon.ico is not served');
            await phone.page.setOfflineMode(true);
            try {
                await phone.page.reload({ waitUntil: 'domcontentloaded' });
                await phone.until('page ready offline', 60000, (st) => st?.state === 'ready');
                const at = await phone.centreOf('#start');
                await phone.tap(at.x, at.y);
                await staysOnTitle(phone, 20);
            } finally {
                await phone.page.setOfflineMode(false);
            }
            return 'no installability error; favicon served; an offline reload plays';
        },
    },
];
