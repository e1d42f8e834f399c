// A small WebSocket client (ws:// only; no TLS, extensions or subprotocols) with the part of the
// browser's interface cdp.mjs uses: new WebSocket(url), onopen, onerror, onmessage (e.data a string
// for text, a Buffer for binary), onclose (e.code, e.reason, e.wasClean), send() and close().
// Node 18 has no WebSocket client and node 20 only behind a flag; this one needs neither.
import crypto from 'node:crypto';
import http from 'node:http';

const ACCEPT_GUID = '258EAFA5-E914-47DA-95CA-C5AB0DC85B11';
const OP = { continuation: 0, text: 1, binary: 2, close: 8, ping: 9, pong: 10 };
// How long a closing handshake may wait for the server to drop the connection.
const CLOSE_WAIT_MS = 2000;

const CONNECTING = 0, OPEN = 1, CLOSING = 2, CLOSED = 3;

export function acceptFor(key) {
    return crypto.createHash('sha1').update(key + ACCEPT_GUID).digest('base64');
}

class ProtocolError extends Error {
    constructor(message, code = 1002) {
        super(message);
        this.code = code;
    }
}

// One frame header: FIN and opcode, then the payload length in 7, 16 or 64 bits.
function frameHeader(opcode, length, mask) {
    const maskBit = mask ? 0x80 : 0;
    let head;
    if (length < 126) {
        head = Buffer.alloc(2);
        head[1] = maskBit | length;
    } else if (length < 0x10000) {
        head = Buffer.alloc(4);
        head[1] = maskBit | 126;
        head.writeUInt16BE(length, 2);
    } else {
        head = Buffer.alloc(10);
        head[1] = maskBit | 127;
        head.writeBigUInt64BE(BigInt(length), 2);
    }
    head[0] = 0x80 | opcode;
    return head;
}

export function applyMask(data, mask) {
    for (let i = 0; i < data.length; i++) data[i] ^= mask[i & 3];
    return data;
}

export class WebSocket {
    static CONNECTING = CONNECTING;
    static OPEN = OPEN;
    static CLOSING = CLOSING;
    static CLOSED = CLOSED;

    #socket = null;
    #request = null;
    #chunks = [];
    #buffered = 0;
    #fragments = null;
    #fragmentOp = 0;
    #closeSent = false;
    #closeReceived = false;
    #closeCode = 1006;
    #closeReason = '';
    #closeTimer = null;
    #failed = false;

    constructor(url) {
        this.url = String(url);
        this.readyState = CONNECTING;
        this.onopen = this.onerror = this.onmessage = this.onclose = null;
        let u;
        try {
            u = new URL(this.url);
        } catch {
            throw new SyntaxError(`not a URL: ${this.url}`);
        }
        if (u.protocol !== 'ws:') throw new SyntaxError(`only ws:// URLs are supported: ${this.url}`);
        const key = crypto.randomBytes(16).toString('base64');
        const req = http.request({
            host: u.hostname.replace(/^\[|\]$/g, ''),
            port: u.port || 80,
            path: u.pathname + u.search,
            agent: false,
            headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13', 'Sec-WebSocket-Key': key },
        });
        this.#request = req;
        req.on('upgrade', (res, socket, head) => {
            this.#request = null;
            const problem = this.#checkHandshake(res, key);
            if (problem || this.readyState !== CONNECTING) {
                socket.destroy();
                if (problem) this.#fail(problem);
                return;
            }
            this.#attach(socket, head);
        });
        req.on('response', (res) => {
            res.resume();
            this.#fail(`handshake answered HTTP ${res.statusCode}, not 101`);
        });
        req.on('error', (e) => this.#fail(`cannot connect to ${this.url}: ${e.message}`));
        req.end();
    }

    get CONNECTING() {
        return CONNECTING;
    }
    get OPEN() {
        return OPEN;
    }
    get CLOSING() {
        return CLOSING;
    }
    get CLOSED() {
        return CLOSED;
    }

    #checkHandshake(res, key) {
        const h = res.headers;
        if (res.statusCode !== 101) return `handshake answered HTTP ${res.statusCode}, not 101`;
        if ((h.upgrade || '').toLowerCase() !== 'websocket') return 'handshake lacks Upgrade: websocket';
        if (!/(^|,)\s*upgrade\s*(,|$)/i.test(h.connection || '')) return 'handshake lacks Connection: Upgrade';
        if (h['sec-websocket-accept'] !== acceptFor(key)) return 'handshake has a wrong Sec-WebSocket-Accept';
        if (h['sec-websocket-extensions']) return `server chose extensions nobody asked for: ${h['sec-websocket-extensions']}`;
        if (h['sec-websocket-protocol']) return `server chose a subprotocol nobody asked for: ${h['sec-websocket-protocol']}`;
        return null;
    }

    #attach(socket, head) {
        this.#socket = socket;
        socket.setNoDelay(true);
        socket.setTimeout(0);
        socket.on('data', (d) => this.#receive(d));
        socket.on('end', () => socket.end());
        socket.on('error', (e) => {
            if (this.readyState === OPEN) this.#fail(`connection error: ${e.message}`);
        });
        socket.on('close', () => this.#closed());
        this.readyState = OPEN;
        this.#emit('onopen', { type: 'open' });
        if (head && head.length) this.#receive(head);
    }

    #emit(handler, event) {
        const fn = this[handler];
        if (typeof fn !== 'function') return;
        try {
            fn.call(this, event);
        } catch (e) {
            // A throwing handler must not break the frame loop; node reports it as it would any other.
            queueMicrotask(() => {
                throw e;
            });
        }
    }

    // Ends the connection as failed: error, then close with 1006. A live socket is told why first.
    #fail(message, code = 1002) {
        if (this.#failed || this.readyState === CLOSED) return;
        this.#failed = true;
        if (this.#request) {
            this.#request.destroy();
            this.#request = null;
        }
        this.#emit('onerror', { type: 'error', message });
        if (this.#socket) {
            if (!this.#closeSent && !this.#socket.destroyed) {
                try {
                    this.#writeFrame(OP.close, Buffer.from([code >> 8, code & 0xff]));
                } catch {}
                this.#closeSent = true;
            }
            this.readyState = CLOSING;
            this.#socket.destroy();
        } else {
            this.readyState = CLOSED;
            this.#emit('onclose', { type: 'close', code: 1006, reason: '', wasClean: false });
        }
    }

    #closed() {
        if (this.readyState === CLOSED) return;
        clearTimeout(this.#closeTimer);
        this.readyState = CLOSED;
        const clean = !this.#failed && this.#closeSent && this.#closeReceived;
        this.#emit('onclose', { type: 'close', code: clean ? this.#closeCode : 1006, reason: clean ? this.#closeReason : '', wasClean: clean });
    }

    #writeFrame(opcode, payload) {
        const mask = crypto.randomBytes(4);
        const body = applyMask(Buffer.from(payload), mask);
        this.#socket.write(Buffer.concat([frameHeader(opcode, body.length, true), mask, body]));
    }

    send(data) {
        if (this.readyState === CONNECTING) throw new Error('InvalidStateError: the WebSocket is still connecting');
        // As in browsers, data sent after the close has begun is dropped.
        if (this.readyState !== OPEN) return;
        if (typeof data === 'string') this.#writeFrame(OP.text, Buffer.from(data, 'utf8'));
        else if (ArrayBuffer.isView(data)) this.#writeFrame(OP.binary, Buffer.from(data.buffer, data.byteOffset, data.byteLength));
        else if (data instanceof ArrayBuffer) this.#writeFrame(OP.binary, Buffer.from(data));
        else this.#writeFrame(OP.text, Buffer.from(String(data), 'utf8'));
    }

    close(code, reason = '') {
        if (this.readyState === CLOSING || this.readyState === CLOSED) return;
        if (this.readyState === CONNECTING) {
            this.#fail('closed before the connection was established');
            return;
        }
        let payload = Buffer.alloc(0);
        if (code !== undefined) {
            const why = Buffer.from(String(reason), 'utf8');
            if (why.length > 123) throw new SyntaxError('close reason longer than 123 bytes');
            payload = Buffer.concat([Buffer.from([code >> 8, code & 0xff]), why]);
        }
        this.readyState = CLOSING;
        this.#closeSent = true;
        this.#writeFrame(OP.close, payload);
        this.#awaitServerClose();
    }

    // The server ends the TCP connection after the close handshake; one that does not is cut off.
    #awaitServerClose() {
        clearTimeout(this.#closeTimer);
        this.#closeTimer = setTimeout(() => this.#socket?.destroy(), CLOSE_WAIT_MS);
        this.#closeTimer.unref?.();
    }

    #receive(data) {
        if (this.#failed) return;
        this.#chunks.push(data);
        this.#buffered += data.length;
        try {
            for (;;) {
                const frame = this.#takeFrame();
                if (!frame) return;
                this.#handleFrame(frame);
                if (this.#failed || this.readyState === CLOSED) return;
            }
        } catch (e) {
            if (e instanceof ProtocolError) this.#fail(e.message, e.code);
            else this.#fail(`bad frame: ${e.message}`);
        }
    }

    // The next whole frame off the buffered bytes, or null while it is still arriving. Chunks are
    // joined only once a frame is complete, so a message of many MB is copied once, not per chunk.
    #takeFrame() {
        if (this.#buffered < 2) return null;
        let first = this.#chunks[0];
        if (first.length < 14 && this.#chunks.length > 1) {
            first = Buffer.concat(this.#chunks);
            this.#chunks = [first];
        }
        const b0 = first[0], b1 = first[1];
        if (b0 & 0x70) throw new ProtocolError('frame has reserved bits set (no extensions were agreed)');
        if (b1 & 0x80) throw new ProtocolError('server sent a masked frame');
        let length = b1 & 0x7f, offset = 2;
        if (length === 126) {
            if (this.#buffered < 4) return null;
            length = first.readUInt16BE(2);
            offset = 4;
        } else if (length === 127) {
            if (this.#buffered < 10) return null;
            const big = first.readBigUInt64BE(2);
            if (big > BigInt(Number.MAX_SAFE_INTEGER)) throw new ProtocolError('frame length out of range', 1009);
            length = Number(big);
            offset = 10;
        }
        const total = offset + length;
        if (this.#buffered < total) return null;
        const all = this.#chunks.length === 1 ? this.#chunks[0] : Buffer.concat(this.#chunks, this.#buffered);
        const payload = all.subarray(offset, total);
        const rest = all.subarray(total);
        this.#chunks = rest.length ? [rest] : [];
        this.#buffered = rest.length;
        return { fin: (b0 & 0x80) !== 0, opcode: b0 & 0x0f, payload };
    }

    #handleFrame({ fin, opcode, payload }) {
        if (opcode >= 8) {
            if (!fin || payload.length > 125) throw new ProtocolError('control frame fragmented or longer than 125 bytes');
            if (opcode === OP.close) this.#onClose(payload);
            else if (opcode === OP.ping) {
                if (this.readyState === OPEN) this.#writeFrame(OP.pong, payload);
            } else if (opcode !== OP.pong) throw new ProtocolError(`unknown control opcode ${opcode}`);
            return;
        }
        if (opcode === OP.continuation) {
            if (!this.#fragments) throw new ProtocolError('continuation frame with no message begun');
        } else if (opcode === OP.text || opcode === OP.binary) {
            if (this.#fragments) throw new ProtocolError('new message begun inside a fragmented one');
            this.#fragments = [];
            this.#fragmentOp = opcode;
        } else throw new ProtocolError(`unknown opcode ${opcode}`);
        // A payload may share its buffer with the next frame's bytes; keep a view, join at the end.
        this.#fragments.push(payload);
        if (!fin) return;
        const whole = this.#fragments.length === 1 ? this.#fragments[0] : Buffer.concat(this.#fragments);
        this.#fragments = null;
        if (this.readyState !== OPEN) return;
        let message = whole;
        if (this.#fragmentOp === OP.text) {
            try {
                message = new TextDecoder('utf-8', { fatal: true }).decode(whole);
            } catch {
                throw new ProtocolError('text message is not valid UTF-8', 1007);
            }
        }
        this.#emit('onmessage', { type: 'message', data: message });
    }

    #onClose(payload) {
        if (payload.length === 1) throw new ProtocolError('close frame with a one-byte body');
        this.#closeReceived = true;
        this.#closeCode = payload.length >= 2 ? payload.readUInt16BE(0) : 1005;
        try {
            this.#closeReason = new TextDecoder('utf-8', { fatal: true }).decode(payload.subarray(2));
        } catch {
            throw new ProtocolError('close reason is not valid UTF-8', 1007);
        }
        if (!this.#closeSent) {
            // Echo the code, as the closing handshake asks; the server then drops the connection.
            this.#closeSent = true;
            this.readyState = CLOSING;
            this.#writeFrame(OP.close, payload.length >= 2 ? payload.subarray(0, 2) : Buffer.alloc(0));
        }
        this.#awaitServerClose();
    }
}
