// Serves a folder as static files on 127.0.0.1 at a free port. The MIME types matter: browsers
// compile a module streamed from fetch only when it comes as application/wasm.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const MIME_TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
};

export function serveStatic(root) {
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
            res.writeHead(200, {
                'Content-Type': MIME_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
                'Content-Length': st.size,
                // Each run tests the files on disk, never a cached copy.
                'Cache-Control': 'no-store',
            });
            if (req.method === 'HEAD') res.end();
            else fs.createReadStream(file).pipe(res);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            resolve({ port, url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r)) });
        });
    });
}
