// Serves the page's folder as static files, as a real server should: the precompressed copy beside a
// file (.br, else .gz) when the browser takes it, with Content-Encoding; content-hashed names cached
// for good, the rest checked on every load. The MIME types matter: browsers compile a module
// streamed from fetch only when it comes as application/wasm. Node built-ins only.
//   node tools/web-test/server.mjs [DIR] [PORT]   (scripts/serve-web; default build-web/out 8000)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const MIME_TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.svg': 'image/svg+xml',
};

// stacktumble.0123456789ab.wasm: a new build gives a new name, so the old one may be kept forever.
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

export function cacheControl(name) {
    return HASHED.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

// The encodings the request accepts, best first, that have a copy on disk.
function encodedCopy(file, acceptEncoding) {
    const accepts = (acceptEncoding || '').split(',').map((s) => s.trim().split(';')[0]);
    for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
        if (!accepts.includes(encoding)) continue;
        try {
            const st = fs.statSync(file + ext);
            if (st.isFile()) return { encoding, file: file + ext, size: st.size };
        } catch {}
    }
    return null;
}

export function serveStatic(root, { port = 0, host = '127.0.0.1' } = {}) {
    const base = path.resolve(root);
    const server = http.createServer((req, res) => {
        let rel;
        try {
            rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        } catch {
            res.writeHead(400).end('bad path');
            return;
        }
        if (rel.endsWith('/')) rel += 'index.html';
        const file = path.resolve(base, '.' + rel);
        if (file !== base && !file.startsWith(base + path.sep)) {
            res.writeHead(403).end('outside the served folder');
            return;
        }
        fs.stat(file, (err, st) => {
            if (err || !st.isFile()) {
                res.writeHead(404, { 'Content-Type': 'text/plain' }).end(`not found: ${rel}`);
                return;
            }
            const copy = encodedCopy(file, req.headers['accept-encoding']);
            const headers = {
                'Content-Type': MIME_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
                'Content-Length': copy ? copy.size : st.size,
                'Cache-Control': cacheControl(path.basename(file)),
                Vary: 'Accept-Encoding',
            };
            if (copy) headers['Content-Encoding'] = copy.encoding;
            res.writeHead(200, headers);
            if (req.method === 'HEAD') res.end();
            else fs.createReadStream(copy ? copy.file : file).pipe(res);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => {
            const { port: bound } = server.address();
            resolve({ port: bound, url: `http://${host}:${bound}/`, close: () => new Promise((r) => server.close(r)) });
        });
    });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const dir = process.argv[2] || 'build-web/out';
    const port = Number(process.argv[3] || 8000);
    if (!fs.existsSync(path.join(dir, 'index.html'))) {
        console.error(`serve-web: ${dir} has no index.html (run scripts/build-web first)`);
        process.exit(1);
    }
    if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error(`serve-web: bad port ${process.argv[3]}`);
        process.exit(1);
    }
    const site = await serveStatic(dir, { port, host: process.env.HOST || '127.0.0.1' });
    console.log(`serve-web: ${dir} at ${site.url} (Ctrl-C ends it)`);
}
