// The page's first load: what crosses the wire before the first tap, how soon the first frame
// follows the tap on a slow phone, the frame rate of a play, the wait of a scene opened before the
// rest of the files arrived, and a reload with no network.
import { Failure, sleep } from '../lib.mjs';
import { titleToPlay } from '../run.mjs';

const MAX_FIRST_BYTES = 5 * 1000 * 1000;
const MAX_FIRST_FRAME_MS = 1000;
const MIN_FPS = 55;

// Bytes as sent (compressed) of every request that finished, by its file name.
function countBytes(phone) {
    const done = new Map();
    const urls = new Map();
    phone.cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
    phone.cdp.on('Network.loadingFinished', (e) => {
        const name = new URL(urls.get(e.requestId) || 'http://x/?').pathname.split('/').pop() || 'index.html';
        done.set(name, (done.get(name) || 0) + e.encodedDataLength);
    });
    return done;
}

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

export default [
    {
        name: 'bytes before the tap',
        once: true,
        run: async (ctx) => {
            const phone = (ctx.phone = await ctx.open());
            await phone.cdp.send('Network.enable');
            const done = countBytes(phone);
            const at = await ctx.load(phone);
            // What finished before the tap is what the player waited for.
            const sent = new Map(done);
            await ctx.startToTitle(phone, at);
            const total = [...sent.values()].reduce((a, b) => a + b, 0);
            const biggest = [...sent].sort((a, b) => b[1] - a[1]).slice(0, 4).map(([n, b]) => `${n} ${mb(b)}`).join(', ');
            if (total > MAX_FIRST_BYTES) throw new Failure(`${mb(total)} on the wire before the first tap (at most ${mb(MAX_FIRST_BYTES)}): ${biggest}`);
            if ([...sent.keys()].some((n) => n.startsWith('stacktumble-rest'))) throw new Failure(`the rest of the files came before the tap: ${biggest}`);
            return `${mb(total)} in ${sent.size} files (${biggest})`;
        },
    },
    {
        name: 'first frame at CPU x4',
        once: true,
        run: async (ctx) => {
            const phone = (ctx.phone = await ctx.open({ cpu: 4 }));
            const at = await ctx.load(phone);
            // Timed in the page: from the finger's release to the first animation frame after
            // the game ran a frame of its own.
            await phone.evaluate(`(() => {
                window.__tapAt = 0; window.__frameAt = 0;
                addEventListener('pointerup', () => {
                    window.__tapAt = performance.now();
                    const look = () => {
                        const s = window.stacktumble.state === 'running' && window.stacktumble.status();
                        if (s && s.frame >= 1) window.__frameAt = performance.now(); else requestAnimationFrame(look);
                    };
                    requestAnimationFrame(look);
                }, { capture: true, once: true });
            })()`);
            await phone.tap(at.x, at.y);
            const ms = await phone.until('the first frame after the tap', 30000, async () => {
                const t = await phone.evaluate('window.__frameAt && window.__frameAt - window.__tapAt');
                return t || null;
            });
            if (ms > MAX_FIRST_FRAME_MS) throw new Failure(`the first frame came ${ms.toFixed(0)} ms after the tap at CPU x4 (at most ${MAX_FIRST_FRAME_MS} ms)`);
            return `${ms.toFixed(0)} ms after the tap`;
        },
    },
    {
        name: 'a scene waits for the rest',
        once: true,
        run: async (ctx) => {
            const phone = (ctx.phone = await ctx.open());
            // The rest's files are held back until the start button was pressed.
            const held = [];
            let release = false;
            await phone.page.setRequestInterception(true);
            phone.page.on('request', (r) => (!release && /stacktumble-rest\./.test(new URL(r.url()).pathname) ? held.push(r) : r.continue()));
            const at = await ctx.load(phone);
            await ctx.startToTitle(phone, at);
            const start = await phone.locate('Canvas/Start');
            if (!start) throw new Failure('the title shows no "Canvas/Start"');
            await phone.tap(start.x, start.y);
            await phone.until('the progress of the rest shown', 10000, () => phone.centreOf('#content-wait'));
            await sleep(500);
            const waiting = await phone.status();
            if (waiting.scene !== 'Title') throw new Failure(`scene ${waiting.scene} opened before its files arrived`);
            if (!held.length) throw new Failure('the page asked for no stacktumble-rest file');
            release = true;
            for (const r of held.splice(0)) r.continue();
            await phone.until('the next scene once the rest arrived', 30000, async () => (await phone.status()).scene !== 'Title');
            await phone.until('the progress gone', 5000, async () => !(await phone.centreOf('#content-wait')));
            const s = await phone.status();
            return `waited on the title with its progress shown, then ${s.scene}`;
        },
    },
    {
        name: 'fps in a play',
        // Headless Chromium draws with a software GL whose speed is the machine's, not the page's: run
        // with --pending where the figure means something; "start shows the title" reports it always.
        pending: "a figure of the machine's software GL",
        run: async (ctx) => {
            const phone = (ctx.phone = await ctx.open());
            const at = await ctx.load(phone);
            await ctx.startToTitle(phone, at);
            await titleToPlay(phone, (x, y) => phone.tap(x, y));
            await phone.until('the rest arrived', 30000, () => phone.evaluate('window.stacktumble.contentArrived()'));
            await phone.waitFrames(30);
            const rate = await phone.evaluate(`new Promise((resolve) => {
                const f0 = window.stacktumble.status().frame, t0 = performance.now();
                setTimeout(() => resolve((window.stacktumble.status().frame - f0) * 1000 / (performance.now() - t0)), 3000);
            })`);
            const ratio = await phone.evaluate('devicePixelRatio');
            if (rate < MIN_FPS) throw new Failure(`${rate.toFixed(1)} frames a second in a play at device scale ${ratio} (at least ${MIN_FPS})`);
            return `${rate.toFixed(1)} fps at device scale ${ratio}`;
        },
    },
];
