// Checks the WebSocket client in ws.mjs against a server written here on node:http: messages of
// every length encoding (up to a screenshot's several MB) arriving in odd-sized pieces, a fragmented
// message split inside a UTF-8 character with a ping between its fragments, masked client frames,
// the close handshake from either side, and connections that must fail.
//   node tools/web-test/ws_test.mjs   (selftest.mjs runs it too)
import assert from 'node:assert/strict';
import http from 'node:http';
import { fileURLToPath } from 'node:url';
import { acceptFor, applyMask, WebSocket as OwnWebSocket } from './ws.mjs';

function frame(opcode, payload, { fin = true, mask = null } = {}) {
    const len = payload.length;
    const head = Buffer.alloc(len < 126 ? 2 : len < 0x10000 ? 4 : 10);
    head[0] = (fin ? 0x80 : 0) | opcode;
    head[1] = (mask ? 0x80 : 0) | (len < 126 ? len : len < 0x10000 ? 126 : 127);
    if (len >= 126 && len < 0x10000) head.writeUInt16BE(len, 2);
    if (len >= 0x10000) head.writeBigUInt64BE(BigInt(len), 2);
    if (!mask) return Buffer.concat([head, payload]);
    return Buffer.concat([head, mask, applyMask(Buffer.from(payload), mask)]);
}

// Reads client frames, insisting on the mask; `raw` keeps the payload as it was on the wire.
function frameReader(onFrame) {
    let buf = Buffer.alloc(0);
    return (data) => {
        buf = Buffer.concat([buf, data]);
        for (;;) {
            if (buf.length < 2) return;
            let len = buf[1] & 0x7f, off = 2;
            if (len === 126) [len, off] = buf.length < 4 ? [-1, 0] : [buf.readUInt16BE(2), 4];
            else if (len === 127) [len, off] = buf.length < 10 ? [-1, 0] : [Number(buf.readBigUInt64BE(2)), 10];
            if (len < 0 || buf.length < off + 4 + len) return;
            assert.ok(buf[1] & 0x80, 'client frame not masked');
            const mask = buf.subarray(off, off + 4);
            const raw = Buffer.from(buf.subarray(off + 4, off + 4 + len));
            onFrame({ fin: (buf[0] & 0x80) !== 0, opcode: buf[0] & 0x0f, raw, payload: applyMask(Buffer.from(raw), mask) });
            buf = buf.subarray(off + 4 + len);
        }
    };
}

// A server whose upgrade handler is `onSocket(socket, req)`, or `answer(req, socket)` to reply to
// the handshake itself.
async function withServer({ onSocket, answer }, body) {
    const server = http.createServer((req, res) => res.writeHead(404).end());
    const sockets = new Set();
    server.on('upgrade', (req, socket) => {
        sockets.add(socket);
        if (answer) return answer(req, socket);
        assert.equal(req.headers.upgrade, 'websocket');
        assert.equal(req.headers['sec-websocket-version'], '13');
        assert.equal(Buffer.from(req.headers['sec-websocket-key'], 'base64').length, 16);
        socket.write(`HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: ${acceptFor(req.headers['sec-websocket-key'])}\r\n\r\n`);
        onSocket(socket, req);
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    try {
        return await body(`ws://127.0.0.1:${server.address().port}/devtools/page/X`);
    } finally {
        for (const s of sockets) s.destroy();
        await new Promise((r) => server.close(r));
    }
}

// Writes bytes in pieces of awkward sizes, so that headers and payloads arrive split anywhere.
async function trickle(socket, bytes) {
    const sizes = [1, 1, 3, 7, 65536, 5, 250000];
    for (let at = 0, i = 0; at < bytes.length; i++) {
        const n = sizes[i % sizes.length];
        socket.write(bytes.subarray(at, at + n));
        at += n;
        if (i % 4 === 0) await new Promise((r) => setImmediate(r));
    }
}

const text = (n, seed) => {
    // Mixed one-, two- and three-byte characters, so that a wrong split corrupts them.
    const parts = ['a', 'é', '块', String(seed)];
    let s = '';
    for (let i = 0; s.length < n; i++) s += parts[(i * 7 + seed) % parts.length];
    return s.slice(0, n);
};

// The server sends every message below, then 'done'; the client echoes each back and the server
// compares; then the side named closes.
async function conversation(Client, closer) {
    const sent = [text(5, 1), text(300, 2), text(70000, 3), 'x'.repeat(3 * 1024 * 1024 - 7) + text(7, 4)];
    const fragmented = '片段-' + text(1000, 5) + '-终';
    const pingBody = Buffer.from('are you there');
    let pong = null;
    const echoed = [];
    let clientClose = null;
    let serverError = null;
    const { got, close } = await withServer(
        {
            onSocket: (socket) => {
                const fault = (e) => {
                    serverError ??= e;
                    socket.destroy();
                };
                const read = frameReader((f) => {
                    if (f.opcode === 10) pong = f.payload;
                    else if (f.opcode === 1) {
                        if (f.payload.length > 64) assert.ok(!f.raw.equals(f.payload), 'client frame sent with a zero mask');
                        echoed.push(f.payload.toString('utf8'));
                        if (echoed.length === sent.length + 1 && closer === 'server') socket.write(frame(8, Buffer.concat([Buffer.from([0x03, 0xe8]), Buffer.from('bye')])));
                    } else if (f.opcode === 8) {
                        clientClose = f.payload;
                        if (closer === 'client') socket.write(frame(8, f.payload));
                        socket.end();
                    }
                });
                socket.on('data', (d) => {
                    try {
                        read(d);
                    } catch (e) {
                        fault(e);
                    }
                });
                (async () => {
                    for (const m of sent) await trickle(socket, frame(1, Buffer.from(m)));
                    // A split inside '片' is not UTF-8 if each fragment is decoded on its own.
                    const bytes = Buffer.from(fragmented);
                    await trickle(socket, frame(1, bytes.subarray(0, 1), { fin: false }));
                    await trickle(socket, frame(9, pingBody));
                    await trickle(socket, frame(0, bytes.subarray(1, 600), { fin: false }));
                    await trickle(socket, frame(0, bytes.subarray(600)));
                    socket.write(frame(1, Buffer.from('done')));
                })().catch(fault);
            },
        },
        async (url) => {
            const ws = new Client(url);
            const got = [];
            let error = null;
            ws.onerror = (e) => (error = e);
            ws.onmessage = (e) => {
                assert.equal(typeof e.data, 'string');
                got.push(e.data);
                if (e.data !== 'done') return;
                for (const m of got.slice(0, -1)) ws.send(m);
                if (closer === 'client') ws.close(1000, 'finished');
            };
            const close = await new Promise((r) => (ws.onclose = r));
            if (error) assert.fail(`client error: ${error.message || error.type}`);
            return { got, close };
        },
    );
    if (serverError) throw serverError;
    assert.equal(got.length, sent.length + 2, 'messages received');
    sent.forEach((m, i) => assert.ok(got[i] === m, `message ${i} (${m.length} chars) not received whole`));
    assert.equal(got[sent.length], fragmented, 'fragmented message not reassembled');
    assert.deepEqual(pong, pingBody, 'ping not answered with its payload');
    assert.equal(echoed.length, sent.length + 1);
    echoed.forEach((m, i) => assert.ok(m === got[i], `echo ${i} (${got[i].length} chars) not decoded by the server`));
    assert.equal(clientClose.readUInt16BE(0), 1000);
    assert.equal(close.code, 1000);
    assert.equal(close.wasClean, true);
    if (closer === 'server') assert.equal(close.reason, 'bye');
}

const GOOD_ACCEPT = (req) => acceptFor(req.headers['sec-websocket-key']);
const upgradeReply = (accept, extra = '') => (req, socket) =>
    socket.write(`HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: ${accept(req)}\r\n${extra}\r\n`);

// Each must end in error then close, with no message delivered.
const FAULTS = [
    { name: 'wrong Sec-WebSocket-Accept', answer: upgradeReply(() => acceptFor('somebody else')) },
    { name: 'HTTP 403 instead of 101', answer: (req, socket) => socket.end('HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n') },
    { name: 'an extension nobody asked for', answer: upgradeReply(GOOD_ACCEPT, 'Sec-WebSocket-Extensions: permessage-deflate\r\n') },
    { name: 'masked server frame', answer: (req, socket) => (upgradeReply(GOOD_ACCEPT)(req, socket), socket.write(frame(1, Buffer.from('hi'), { mask: Buffer.from([1, 2, 3, 4]) }))) },
    { name: 'text that is not UTF-8', answer: (req, socket) => (upgradeReply(GOOD_ACCEPT)(req, socket), socket.write(frame(1, Buffer.from([0x61, 0xe5, 0x9d])))) },
    { name: 'continuation with no message', answer: (req, socket) => (upgradeReply(GOOD_ACCEPT)(req, socket), socket.write(frame(0, Buffer.from('hi')))) },
    { name: 'connection refused', refused: true },
];

async function checkFault(c) {
    const attempt = (url) =>
        new Promise((resolve) => {
            const ws = new OwnWebSocket(url);
            const seen = [];
            ws.onopen = () => seen.push('open');
            ws.onmessage = () => seen.push('message');
            ws.onerror = () => seen.push('error');
            const timer = setTimeout(() => resolve({ seen: [...seen, 'no close within 5 s'], close: {}, state: ws.readyState }), 5000);
            ws.onclose = (e) => {
                clearTimeout(timer);
                resolve({ seen, close: e, state: ws.readyState });
            };
        });
    let r;
    if (c.refused) {
        const server = http.createServer();
        await new Promise((res) => server.listen(0, '127.0.0.1', res));
        const port = server.address().port;
        await new Promise((res) => server.close(res));
        r = await attempt(`ws://127.0.0.1:${port}/`);
    } else r = await withServer({ answer: c.answer }, attempt);
    assert.ok(r.seen.includes('error'), `${c.name}: no error event (${r.seen})`);
    assert.ok(!r.seen.includes('message'), `${c.name}: a message got through`);
    assert.equal(r.seen.at(-1), 'error', `${c.name}: events after the error: ${r.seen}`);
    assert.equal(r.close.wasClean, false, c.name);
    assert.equal(r.close.code, 1006, c.name);
    assert.equal(r.state, OwnWebSocket.CLOSED, c.name);
}

export async function checkWebSocket() {
    await conversation(OwnWebSocket, 'server');
    await conversation(OwnWebSocket, 'client');
    // The same conversation through node's own client shows the server above speaks the protocol.
    if (typeof globalThis.WebSocket === 'function') await conversation(globalThis.WebSocket, 'server');
    for (const c of FAULTS) await checkFault(c);
    assert.throws(() => new OwnWebSocket('wss://127.0.0.1/'), /only ws:/);
    console.log(`websocket: 5 B to 3 MB messages whole, fragments joined, ping answered, both closes clean, ${FAULTS.length} faulty connections fail${typeof globalThis.WebSocket === 'function' ? '; node\'s client agrees' : ''}`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) await checkWebSocket();
