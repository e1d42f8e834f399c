// Checks that run.mjs fails, with the right message, on pages that break the contract: copies of
// the stand-in with one fault each, and the static server's types and bounds.
//   scripts/test-web --selftest   (installs the test's packages first)
import { spawnSync } from 'node:child_process';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import zlib from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveStatic } from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// Each case: what to change in a copy of the stand-in, and the failure message expected.
const CASES = [
    { name: 'data file fails to load', file: 'stacktumble.data', edit: () => '{ not json', expect: /page ready: the page failed: .*JSON[\s\S]*last console lines/ },
    { name: 'wasm missing', file: 'stacktumble.wasm', rename: 'stacktumble.wasm.txt', expect: /lacks stacktumble\.wasm/ },
    { name: 'canvas left blank', file: 'stacktumble.js', edit: (s) => s.replace('gl.drawArrays(gl.TRIANGLES', 'void (gl.TRIANGLES'), expect: /title-360x640@2x\.png: looks blank/ },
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
        const r = spawnSync(process.execPath, [...process.execArgv, path.join(here, 'run.mjs'), dir, '--out', path.join(dir, 'shots'), '--sizes', '360x640@2', '--only', '(?!)', '--earn-timeout', '20', '--timeout', '300'], { encoding: 'utf8' });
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
        // A precompressed copy goes out only to a browser that takes it, and says so.
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stacktumble-web-serve-'));
        try {
            fs.writeFileSync(path.join(dir, 'index.html'), 'plain');
            fs.writeFileSync(path.join(dir, 'index.html.gz'), zlib.gzipSync('plain'));
            fs.writeFileSync(path.join(dir, 'stacktumble.0123456789ab.js'), '1');
            const packed = await serveStatic(dir);
            try {
                const get = (p, enc) => new Promise((resolve, reject) =>
                    http.get(packed.url + p, { headers: enc ? { 'accept-encoding': enc } : {} }, (r) => {
                        const chunks = [];
                        r.on('data', (c) => chunks.push(c));
                        r.on('end', () => resolve({ headers: r.headers, body: Buffer.concat(chunks) }));
                    }).on('error', reject));
                const gz = await get('index.html', 'gzip, deflate');
                assert.equal(gz.headers['content-encoding'], 'gzip');
                assert.equal(zlib.gunzipSync(gz.body).toString(), 'plain');
                assert.equal(gz.headers['cache-control'], 'no-cache');
                const plain = await get('index.html', '');
                assert.equal(plain.headers['content-encoding'], undefined);
                assert.equal(plain.body.toString(), 'plain');
                assert.match((await get('stacktumble.0123456789ab.js', 'br')).headers['cache-control'], /immutable/);
            } finally {
                await packed.close();
            }
        } finally {
            fs.rmSync(dir, { recursive: true, force: true });
        }
        assert.equal((await fetch(site.url + '..%2frun.mjs')).status, 403);
    } finally {
        await site.close();
    }
    console.log('server: MIME types right, precompressed copies and cache headers right, nothing served from outside its folder');
}

await checkServer();
for (const c of CASES) runCase(c);
console.log('selftest passed');
