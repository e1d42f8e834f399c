// Checks that run.mjs fails, with the right message, on pages that break the contract: copies of
// the stand-in with one fault each. Also decodes PNGs of every filter type and runs ws_test.mjs.
//   node tools/web-test/selftest.mjs   (node 20: --experimental-websocket tests node's client too)
import { spawnSync } from 'node:child_process';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { decodePng } from './png.mjs';
import { serveStatic } from './server.mjs';
import { checkWebSocket } from './ws_test.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// Encodes rows with the given filter per row, the inverse of what the decoder undoes.
function encodePng(width, height, channels, data, filters) {
    const stride = width * channels;
    const out = [];
    for (let y = 0; y < height; y++) {
        const f = filters[y % filters.length];
        const row = Buffer.alloc(stride + 1);
        row[0] = f;
        for (let i = 0; i < stride; i++) {
            const x = data[y * stride + i];
            const a = i >= channels ? data[y * stride + i - channels] : 0;
            const b = y > 0 ? data[(y - 1) * stride + i] : 0;
            const c = y > 0 && i >= channels ? data[(y - 1) * stride + i - channels] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
            row[i + 1] = (x - pred) & 0xff;
        }
        out.push(row);
    }
    const chunk = (type, body) => {
        const len = Buffer.alloc(4);
        len.writeUInt32BE(body.length);
        return Buffer.concat([len, Buffer.from(type, 'latin1'), body, Buffer.alloc(4)]);
    };
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(width, 0);
    ihdr.writeUInt32BE(height, 4);
    ihdr[8] = 8;
    ihdr[9] = channels === 4 ? 6 : 2;
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', ihdr),
        chunk('IDAT', zlib.deflateSync(Buffer.concat(out))),
        chunk('IEND', Buffer.alloc(0)),
    ]);
}

function checkPng() {
    for (const channels of [3, 4]) {
        const [w, h] = [7, 10];
        const data = Buffer.alloc(w * h * channels);
        for (let i = 0; i < data.length; i++) data[i] = (i * 97 + (i >> 3) * 31) & 0xff;
        const img = decodePng(encodePng(w, h, channels, data, [0, 1, 2, 3, 4]));
        assert.equal(img.width, w);
        assert.equal(img.channels, channels);
        assert.ok(img.data.equals(data), `filters 0-4, ${channels} channels`);
    }
    assert.throws(() => decodePng(Buffer.from('GIF89a')), /not a PNG/);
    console.log('png: all five filters, RGB and RGBA, decode exactly');
}

// Each case: what to change in a copy of the stand-in, and the failure message expected.
const CASES = [
    { name: 'data file fails to load', file: 'stacktumble.data', edit: () => '{ not json', expect: /page ready: the page failed: .*JSON[\s\S]*last console lines/ },
    { name: 'wasm missing', file: 'stacktumble.wasm', rename: 'stacktumble.wasm.txt', expect: /lacks stacktumble\.wasm/ },
    { name: 'canvas left blank', file: 'stacktumble.js', edit: (s) => s.replace('gl.drawArrays(gl.TRIANGLES', 'void (gl.TRIANGLES'), expect: /title-360x640\.png: looks blank/ },
    { name: 'taps break nothing', file: 'stacktumble.js', edit: (s) => s.replace('objects.splice(objects.indexOf(obj), 1);', ''), expect: /taps on blocks broke none/ },
    { name: 'prefs never reach IndexedDB', file: 'stacktumble.js', edit: (s) => s.replace("tx.objectStore('prefs').put(", 'void (').replace('tx.oncomplete', 'tx.onabort'), expect: /every save synced to IndexedDB: not reached/ },
    { name: 'prefs lost on reload', file: 'stacktumble.js', edit: (s) => s.replace("prefs = await readPrefs();", 'await readPrefs();'), expect: /after the reload: coins 0/ },
];

function runCase(c) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stacktumble-web-selftest-'));
    try {
        fs.cpSync(path.join(here, 'standin'), dir, { recursive: true });
        const file = path.join(dir, c.file);
        if (c.rename) fs.renameSync(file, path.join(dir, c.rename));
        else {
            const before = fs.readFileSync(file, 'utf8');
            const after = c.edit(before);
            assert.notEqual(after, before, `${c.name}: the edit changed nothing (stand-in changed?)`);
            fs.writeFileSync(file, after);
        }
        const r = spawnSync(process.execPath, [...process.execArgv, path.join(here, 'run.mjs'), dir, '--out', path.join(dir, 'shots'), '--sizes', '360x640', '--earn-timeout', '20', '--timeout', '120'], { encoding: 'utf8' });
        assert.equal(r.status, 1, `${c.name}: exit ${r.status}\n${r.stdout}${r.stderr}`);
        assert.match(r.stderr, c.expect, `${c.name}: unexpected failure\n${r.stderr}`);
        console.log(`fails as it should: ${c.name}`);
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
}

// The types browsers insist on (streamed wasm compiles only as application/wasm), and nothing
// outside the served folder.
async function checkServer() {
    const site = await serveStatic(path.join(here, 'standin'));
    try {
        const type = async (p) => (await fetch(site.url + p)).headers.get('content-type');
        assert.equal(await type('stacktumble.wasm'), 'application/wasm');
        assert.equal(await type('stacktumble.data'), 'application/octet-stream');
        assert.match(await type('stacktumble.js'), /^text\/javascript/);
        assert.match(await type(''), /^text\/html/);
        assert.equal((await fetch(site.url + 'nothing.js')).status, 404);
        assert.equal((await fetch(site.url + '..%2frun.mjs')).status, 403);
    } finally {
        await site.close();
    }
    console.log('server: MIME types right, nothing served from outside its folder');
}

checkPng();
await checkServer();
await checkWebSocket();
for (const c of CASES) runCase(c);
console.log('selftest passed');
