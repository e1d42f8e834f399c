// A small client of Chromium's DevTools protocol: launches a headless browser on a fresh profile,
// attaches to its page and sends commands over one WebSocket. Node built-ins only.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { WebSocket as OwnWebSocket } from './ws.mjs';

// Node's own WebSocket when it has one (22+, or 20 with --experimental-websocket); node 18 has
// none, so ours stands in. ST_WEB_TEST_OWN_WEBSOCKET=1 picks ours anyway, to test it.
export const WebSocketClient =
    process.env.ST_WEB_TEST_OWN_WEBSOCKET === '1' || typeof globalThis.WebSocket !== 'function' ? OwnWebSocket : globalThis.WebSocket;

// Flags every run needs. The network ones keep Chromium from dialling out (a closed network refuses
// those connections and slows the start); the SwiftShader ones let WebGL draw with no GPU.
export const CHROMIUM_FLAGS = [
    '--headless',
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
    '--remote-debugging-port=0',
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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Browser {
    static async launch({ executable, userDataDir, extraFlags = [], timeoutMs = 30000 }) {
        const flags = [...CHROMIUM_FLAGS, `--user-data-dir=${userDataDir}`, ...extraFlags];
        // Chromium refuses to start as root without it; nobody else gets the sandbox turned off.
        if (process.getuid?.() === 0) flags.push('--no-sandbox');
        flags.push('about:blank');
        // Own process group, so the renderer and GPU children go when the browser is killed.
        const child = spawn(executable, flags, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
        const browser = new Browser(child, userDataDir);
        child.stderr.setEncoding('utf8');
        child.stderr.on('data', (s) => browser.stderr.push(...s.split('\n').filter(Boolean).slice(-40)));
        const deadline = Date.now() + timeoutMs;
        const portFile = path.join(userDataDir, 'DevToolsActivePort');
        while (!browser.port) {
            if (child.exitCode !== null) throw new Error(`chromium exited (${child.exitCode}): ${browser.stderr.slice(-5).join(' | ')}`);
            if (Date.now() > deadline) throw new Error('chromium did not open its DevTools port');
            try {
                const [port] = fs.readFileSync(portFile, 'utf8').split('\n');
                if (/^\d+$/.test(port)) browser.port = Number(port);
            } catch {}
            if (!browser.port) await sleep(50);
        }
        return browser;
    }

    constructor(child, userDataDir) {
        this.child = child;
        this.userDataDir = userDataDir;
        this.stderr = [];
        this.port = 0;
    }

    // The first page target; Chromium opens one for the about:blank given on the command line.
    async page() {
        for (let i = 0; i < 100; i++) {
            const res = await fetch(`http://127.0.0.1:${this.port}/json/list`);
            const page = (await res.json()).find((t) => t.type === 'page');
            if (page) return Session.connect(page.webSocketDebuggerUrl, page.id);
            await sleep(50);
        }
        throw new Error('chromium shows no page target');
    }

    // A new tab in the same profile (same storage), and the closing of one.
    async newPage() {
        const res = await fetch(`http://127.0.0.1:${this.port}/json/new?about:blank`, { method: 'PUT' });
        if (!res.ok) throw new Error(`cannot open a tab: HTTP ${res.status}`);
        const page = await res.json();
        return Session.connect(page.webSocketDebuggerUrl, page.id);
    }

    async closePage(session) {
        session.close();
        await fetch(`http://127.0.0.1:${this.port}/json/close/${session.targetId}`);
    }

    // Kills the browser's process group and waits (up to 5 s) for the browser to go, so that its
    // profile can be removed after.
    async kill() {
        const child = this.child;
        if (child.exitCode !== null || child.signalCode) return;
        const gone = new Promise((r) => child.once('exit', r));
        try {
            process.kill(-child.pid, 'SIGKILL');
        } catch {
            try {
                child.kill('SIGKILL');
            } catch {}
        }
        await Promise.race([gone, sleep(5000)]);
    }
}

export class Session {
    static connect(url, targetId) {
        return new Promise((resolve, reject) => {
            const ws = new WebSocketClient(url);
            ws.onopen = () => resolve(new Session(ws, targetId));
            ws.onerror = () => reject(new Error(`cannot connect to ${url}`));
        });
    }

    constructor(ws, targetId) {
        this.ws = ws;
        this.targetId = targetId;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = new Set();
        ws.onmessage = (e) => this.receive(JSON.parse(e.data));
        ws.onclose = () => {
            for (const { reject } of this.pending.values()) reject(new Error('DevTools connection closed'));
            this.pending.clear();
        };
    }

    receive(msg) {
        if (msg.id) {
            const p = this.pending.get(msg.id);
            if (!p) return;
            this.pending.delete(msg.id);
            if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
            else p.resolve(msg.result);
            return;
        }
        for (const fn of [...this.listeners]) fn(msg.method, msg.params);
    }

    // A command the browser does not answer within timeoutMs fails rather than hangs the run.
    send(method, params = {}, timeoutMs = 60000) {
        const id = this.nextId++;
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                this.pending.delete(id);
                reject(new Error(`${method}: no answer within ${timeoutMs / 1000} s`));
            }, timeoutMs);
            const done = (fn) => (v) => {
                clearTimeout(timer);
                fn(v);
            };
            this.pending.set(id, { resolve: done(resolve), reject: done(reject), method });
            this.ws.send(JSON.stringify({ id, method, params }));
        });
    }

    on(fn) {
        this.listeners.add(fn);
        return () => this.listeners.delete(fn);
    }

    // Resolves with the params of the next event `method` that `pred` accepts.
    waitEvent(method, { pred = () => true, timeoutMs = 30000 } = {}) {
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                off();
                reject(new Error(`no ${method} within ${timeoutMs} ms`));
            }, timeoutMs);
            const off = this.on((m, p) => {
                if (m === method && pred(p)) {
                    clearTimeout(timer);
                    off();
                    resolve(p);
                }
            });
        });
    }

    // Value of a page expression (awaited when it is a promise); a thrown error becomes ours.
    async evaluate(expression) {
        const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
        if (r.exceptionDetails) {
            const d = r.exceptionDetails;
            throw new Error(`page: ${d.exception?.description || d.text}`);
        }
        return r.result.value;
    }

    async tapTouch(x, y) {
        const points = [{ x, y, radiusX: 1, radiusY: 1, force: 1, id: 1 }];
        await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
        // Held over a few frames, so that a slow frame still sees the press and the release apart.
        await sleep(100);
        await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }

    async clickMouse(x, y) {
        await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
        await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
        await sleep(100);
        await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
    }

    async screenshot() {
        const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
        return Buffer.from(data, 'base64');
    }

    close() {
        try {
            this.ws.close();
        } catch {}
    }
}

export function tempProfile(tag) {
    return fs.mkdtempSync(path.join(os.tmpdir(), `stacktumble-web-${tag}-`));
}
