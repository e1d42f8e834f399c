// Stand-in game for testing tools/web-test: fake "Title", "ModeSelect" and "Game" scenes drawn
// with WebGL, taps through pointer events, preferences in IndexedDB. It meets the page contract of
// the web build and nothing more.
(() => {
    'use strict';
    const query = new URLSearchParams(location.search);
    const args = (query.get('args') || '').split(' ').filter(Boolean);
    const autoplay = args.includes('--autoplay');
    const useTimer = query.get('timer') === '1';
    const canvas = document.getElementById('canvas');
    const startEl = document.getElementById('start');

    const api = (window.stacktumble = { state: 'loading', error: null });
    let content, gl, program, db;
    let prefs = {};
    let scene = null, objects = [], frame = 0, saves = 0, synced = 0, lastAutoPress = 0;

    const fail = (message) => {
        api.state = 'failed';
        api.error = String(message);
        console.error('ERROR ' + api.error);
    };

    // Preferences: one record in IndexedDB, written whole at every save.
    const openDb = () =>
        new Promise((resolve, reject) => {
            const req = indexedDB.open('stacktumble-standin', 1);
            req.onupgradeneeded = () => req.result.createObjectStore('prefs');
            req.onsuccess = () => resolve(req.result);
            req.onerror = () => reject(req.error);
        });
    const readPrefs = () =>
        new Promise((resolve, reject) => {
            const req = db.transaction('prefs').objectStore('prefs').get('all');
            req.onsuccess = () => resolve(req.result || {});
            req.onerror = () => reject(req.error);
        });
    const intPref = (key) => (prefs[key] ? prefs[key].raw : 0);
    const setInt = (key, v) => (prefs[key] = { raw: v, slot: 'int' });
    const save = () => {
        saves++;
        const tx = db.transaction('prefs', 'readwrite');
        tx.objectStore('prefs').put(JSON.parse(JSON.stringify(prefs)), 'all');
        tx.oncomplete = () => synced++;
        tx.onerror = () => console.error('ERROR prefs not written: ' + tx.error);
        console.log('INFO UserData: the player data was saved');
    };

    // Scenes: objects are rectangles in a 640 x 1136 portrait screen, letterboxed into the canvas.
    const loadScene = (name) => {
        const def = content[name];
        scene = name;
        objects = [];
        if (name === 'Game') {
            const [w, h] = def.block;
            let y = def.top;
            const tutorial = prefs.is_first_time_tutorial?.decoded !== false;
            for (const chunk of def.chunks) {
                if (chunk.tutorial && !tutorial) continue;
                for (let i = 0; i < chunk.rows * def.columns; i++) {
                    const col = i % def.columns, row = Math.floor(i / def.columns);
                    const coin = (chunk.coins || []).includes(i);
                    objects.push({
                        path: `Game/${chunk.name}/B${String(i).padStart(2, '0')}`,
                        rect: [320 - (def.columns * w) / 2 + col * w, y + row * h, w - 4, h - 4],
                        color: coin ? [1.0, 0.85, 0.1] : [0.55 + 0.1 * col, 0.35 + 0.1 * row, 0.3],
                        block: coin ? 'coin' : 'i',
                    });
                }
                y += chunk.rows * h;
            }
            if (tutorial) {
                prefs.is_first_time_tutorial = { decoded: false, raw: '', slot: 'string' };
                save();
            }
        } else objects = def.objects.map((o) => ({ ...o }));
        console.log(`INFO scene ${name} loaded`);
    };

    const press = (obj) => {
        if (obj.button === 'start') loadScene(prefs.is_first_time_tutorial?.decoded === false ? 'ModeSelect' : 'Game');
        else if (obj.button === 'endless') loadScene('Game');
        else if (obj.block) {
            objects.splice(objects.indexOf(obj), 1);
            if (obj.block === 'coin') {
                setInt('COIN_COUNT_KEY', intPref('COIN_COUNT_KEY') + 1);
                save();
            }
            if (!objects.some((o) => o.block)) {
                setInt('PLAY_COUNT_KEY', intPref('PLAY_COUNT_KEY') + 1);
                save();
                loadScene('Title');
            }
        }
    };

    const layout = () => {
        const [sw, sh] = content.screen;
        const w = canvas.clientWidth, h = canvas.clientHeight;
        const scale = Math.min(w / sw, h / sh);
        return { scale, x0: (w - sw * scale) / 2, y0: (h - sh * scale) / 2 };
    };
    const hit = (px, py) => {
        const { scale, x0, y0 } = layout();
        const x = (px - x0) / scale, y = (py - y0) / scale;
        return objects.find((o) => (o.button || o.block) && x >= o.rect[0] && x < o.rect[0] + o.rect[2] && y >= o.rect[1] && y < o.rect[1] + o.rect[3]);
    };
    canvas.addEventListener('pointerup', (e) => {
        if (api.state !== 'running') return;
        const obj = hit(e.clientX, e.clientY);
        if (obj) press(obj);
    });

    // Drawing: coloured quads, lighter at the top, so a picture has many colours as a real one does.
    const initGl = () => {
        gl = canvas.getContext('webgl', { antialias: false });
        if (!gl) throw new Error('WebGL is not available');
        const shader = (type, src) => {
            const s = gl.createShader(type);
            gl.shaderSource(s, src);
            gl.compileShader(s);
            if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(s));
            return s;
        };
        program = gl.createProgram();
        gl.attachShader(program, shader(gl.VERTEX_SHADER, 'attribute vec2 p; attribute vec3 c; varying vec3 v; void main() { v = c; gl_Position = vec4(p, 0.0, 1.0); }'));
        gl.attachShader(program, shader(gl.FRAGMENT_SHADER, 'precision mediump float; varying vec3 v; void main() { gl_FragColor = vec4(v, 1.0); }'));
        gl.linkProgram(program);
        gl.useProgram(program);
        gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
        const p = gl.getAttribLocation(program, 'p'), c = gl.getAttribLocation(program, 'c');
        gl.enableVertexAttribArray(p);
        gl.enableVertexAttribArray(c);
        gl.vertexAttribPointer(p, 2, gl.FLOAT, false, 20, 0);
        gl.vertexAttribPointer(c, 3, gl.FLOAT, false, 20, 8);
        console.log('INFO WebGL renderer: ' + gl.getParameter(gl.RENDERER));
    };
    const draw = () => {
        const dpr = window.devicePixelRatio || 1;
        const w = Math.round(canvas.clientWidth * dpr), h = Math.round(canvas.clientHeight * dpr);
        if (canvas.width !== w || canvas.height !== h) (canvas.width = w), (canvas.height = h);
        gl.viewport(0, 0, w, h);
        gl.clearColor(0, 0, 0, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        const { scale, x0, y0 } = layout();
        const verts = [];
        const quad = (x, y, qw, qh, top, bottom) => {
            const X = (u) => ((x0 + u * scale) / canvas.clientWidth) * 2 - 1;
            const Y = (u) => 1 - ((y0 + u * scale) / canvas.clientHeight) * 2;
            const a = [X(x), Y(y), ...top], b = [X(x + qw), Y(y), ...top];
            const c = [X(x), Y(y + qh), ...bottom], d = [X(x + qw), Y(y + qh), ...bottom];
            verts.push(...a, ...b, ...c, ...b, ...d, ...c);
        };
        const [sky0, sky1] = content[scene].sky;
        quad(0, 0, content.screen[0], content.screen[1], sky0, sky1);
        for (const o of objects) quad(...o.rect, o.color.map((v) => Math.min(1, v + 0.25)), o.color);
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(verts), gl.STREAM_DRAW);
        gl.drawArrays(gl.TRIANGLES, 0, verts.length / 5);
    };

    const autoPlayer = () => {
        if (frame - lastAutoPress < 20) return;
        const target = objects.find((o) => o.button || o.block);
        if (!target) return;
        lastAutoPress = frame;
        press(target);
    };
    const step = () => {
        frame++;
        if (autoplay) autoPlayer();
        draw();
        if (useTimer) setTimeout(step, 16);
        else requestAnimationFrame(step);
    };

    api.status = () => ({ scene, scenes: ['Title', 'Game', 'ModeSelect'], frame, saves, synced, paused: document.hidden, unsaved: false });
    // Like the game, a hidden page pauses and saves.
    document.addEventListener('visibilitychange', () => {
        if (document.hidden && db && api.state === 'running') save();
    });
    api.prefs = () => JSON.parse(JSON.stringify(prefs));
    api.locate = (name) => {
        if (api.state !== 'running') return null;
        const o = objects.find((x) => x.path === name);
        if (!o) return null;
        const { scale, x0, y0 } = layout();
        return { x: x0 + (o.rect[0] + o.rect[2] / 2) * scale, y: y0 + (o.rect[1] + o.rect[3] / 2) * scale };
    };
    api.snapshot = () => ({
        frame,
        scenes: [{
            name: scene,
            active: true,
            objects: objects.map((o) => ({
                path: o.path,
                active: true,
                activeInHierarchy: true,
                components: o.block ? [{ type: 'TileSprite', tileId: o.block }, { type: 'Sprite' }] : [{ type: 'Sprite' }],
                position: [o.rect[0] + o.rect[2] / 2 - 320, -(o.rect[1] + o.rect[3] / 2), 0],
            })),
        }],
    });

    startEl.addEventListener('pointerup', () => {
        if (api.state !== 'ready') return;
        startEl.style.display = 'none';
        api.state = 'running';
        loadScene('Title');
        step();
    });

    (async () => {
        try {
            console.log('INFO stand-in page, args: ' + JSON.stringify(args));
            const res = await fetch('stacktumble.data');
            if (!res.ok) throw new Error('stacktumble.data: HTTP ' + res.status);
            content = await res.json();
            // Streaming compilation refuses a module not served as application/wasm.
            await WebAssembly.instantiateStreaming(fetch('stacktumble.wasm'));
            db = await openDb();
            prefs = await readPrefs();
            initGl();
            api.state = 'ready';
            startEl.style.display = 'flex';
        } catch (e) {
            fail(e && e.message ? e.message : e);
        }
    })();
})();
