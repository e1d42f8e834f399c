// Just enough PNG reading for screenshots: 8-bit RGB or RGBA, not interlaced.
import zlib from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Returns {width, height, channels, data}: data holds rows of width * channels bytes.
export function decodePng(buf) {
    if (buf.length < 8 || !buf.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG file');
    let pos = 8, header = null;
    const idat = [];
    while (pos + 8 <= buf.length) {
        const len = buf.readUInt32BE(pos);
        const type = buf.toString('latin1', pos + 4, pos + 8);
        if (pos + 12 + len > buf.length) throw new Error(`PNG chunk ${type} runs past the end`);
        const body = buf.subarray(pos + 8, pos + 8 + len);
        if (type === 'IHDR') {
            header = {
                width: body.readUInt32BE(0),
                height: body.readUInt32BE(4),
                depth: body[8],
                colorType: body[9],
                interlace: body[12],
            };
        } else if (type === 'IDAT') idat.push(body);
        else if (type === 'IEND') break;
        pos += 12 + len;
    }
    if (!header) throw new Error('PNG has no IHDR chunk');
    const { width, height, depth, colorType, interlace } = header;
    if (depth !== 8 || (colorType !== 2 && colorType !== 6))
        throw new Error(`unsupported PNG: bit depth ${depth}, colour type ${colorType} (8-bit RGB or RGBA only)`);
    if (interlace !== 0) throw new Error('unsupported PNG: interlaced');
    const channels = colorType === 6 ? 4 : 3;
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    if (raw.length < height * (stride + 1)) throw new Error('PNG image data is short');
    const data = Buffer.alloc(height * stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const row = y * stride, prev = row - stride;
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? data[row + i - channels] : 0;
            const b = y > 0 ? data[prev + i] : 0;
            const c = y > 0 && i >= channels ? data[prev + i - channels] : 0;
            let v;
            switch (filter) {
                case 0: v = src[i]; break;
                case 1: v = src[i] + a; break;
                case 2: v = src[i] + b; break;
                case 3: v = src[i] + ((a + b) >> 1); break;
                case 4: v = src[i] + paeth(a, b, c); break;
                default: throw new Error(`bad PNG filter ${filter} on row ${y}`);
            }
            data[row + i] = v & 0xff;
        }
    }
    return { width, height, channels, data };
}

// How varied the picture is: distinct RGB colours and the share of the commonest one.
export function colourStats(img) {
    const counts = new Map();
    const { data, channels } = img;
    for (let i = 0; i < data.length; i += channels) {
        const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        counts.set(key, (counts.get(key) || 0) + 1);
    }
    let top = 0, topKey = 0;
    for (const [k, n] of counts) if (n > top) (top = n), (topKey = k);
    return {
        distinct: counts.size,
        topShare: top / (img.width * img.height),
        topColour: '#' + topKey.toString(16).padStart(6, '0'),
    };
}

// Mean RGB of each cell of a cols x rows grid.
export function gridMeans(img, cols, rows) {
    const out = [];
    for (let gy = 0; gy < rows; gy++)
        for (let gx = 0; gx < cols; gx++) {
            const x0 = Math.floor((gx * img.width) / cols), x1 = Math.floor(((gx + 1) * img.width) / cols);
            const y0 = Math.floor((gy * img.height) / rows), y1 = Math.floor(((gy + 1) * img.height) / rows);
            const sum = [0, 0, 0];
            for (let y = y0; y < y1; y++)
                for (let x = x0; x < x1; x++) {
                    const i = (y * img.width + x) * img.channels;
                    sum[0] += img.data[i], sum[1] += img.data[i + 1], sum[2] += img.data[i + 2];
                }
            const n = Math.max(1, (x1 - x0) * (y1 - y0));
            out.push(sum.map((s) => s / n));
        }
    return out;
}

// Largest per-channel difference of the grid means of two pictures (sizes may differ).
export function gridDifference(a, b, cols = 9, rows = 16) {
    const ga = gridMeans(a, cols, rows), gb = gridMeans(b, cols, rows);
    let worst = 0;
    for (let i = 0; i < ga.length; i++)
        for (let c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(ga[i][c] - gb[i][c]));
    return worst;
}
