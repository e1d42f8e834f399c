// The page's side of the browser build, run before the game's own code (emcc --pre-js): the data
// folder kept in IndexedDB and mirrored in localStorage, the label fonts, the command line from the
// address, the sound and the drawing size while the page is hidden or turned, and the
// window.stacktumble calls the page and its tests use.
(function () {
  var query = new URLSearchParams(location.search);
  var dataDir = "/stacktumble";
  // The counter of the folder's saves, kept with both copies: at start the newer copy wins.
  var generationName = ".page-generation";
  var mirrorPrefix = "stacktumble:";
  // Larger files (the title's shared picture) stay in IndexedDB only: localStorage holds a few MB.
  var mirrorLimit = 256 * 1024;
  var lastLines = [];
  var syncing = false;
  var wanted = 0;
  var generation = 0;
  var mirrored = {}; // path in the folder -> what it was when last mirrored
  var local = openLocalStorage();
  var database = findIndexedDB();
  var gaveUpReading = false;

  function keepLine(line) {
    lastLines.push(line);
    if (lastLines.length > 50) lastLines.shift();
  }

  var api = (window.stacktumble = window.stacktumble || {});
  api.state = "loading";
  api.error = "";
  api.synced = 0;
  api.mirrored = 0;
  // Why this browser cannot keep the saves ("" when it can).
  api.storageProblem = "";
  api.lastLines = function () { return lastLines.slice(); };
  function ask(name, args) {
    if (!Module.calledRun) return null;
    var text = Module.ccall(name, "string", args ? ["string"] : [], args || []);
    return text ? JSON.parse(text) : null;
  }
  api.status = function () {
    var s = ask("st_web_status");
    if (s) {
      s.synced = api.synced;
      s.mirrored = api.mirrored;
    }
    return s;
  };
  api.locate = function (name) {
    var p = ask("st_web_locate", [name]);
    if (!p) return null;
    var r = Module.canvas.getBoundingClientRect();
    return { x: r.left + p.x, y: r.top + p.y };
  };
  // The object a press at this page point would reach, or null.
  api.under = function (x, y) {
    if (!Module.calledRun) return null;
    var r = Module.canvas.getBoundingClientRect();
    var text = Module.ccall("st_web_under", "string", ["number", "number"], [x - r.left, y - r.top]);
    return text ? JSON.parse(text) : null;
  };
  api.prefs = function () { return ask("st_web_prefs"); };
  api.snapshot = function () { return ask("st_web_snapshot"); };
  // The states of the game's audio contexts ("running", "suspended", ...).
  api.audio = function () { return audioContexts.map(function (c) { return c.state; }); };

  function storageFailed(why) {
    if (!api.storageProblem) {
      api.storageProblem = why;
      console.warn("the saves cannot be kept in this browser: " + why);
      if (Module.onStorageProblem) Module.onStorageProblem(why);
    }
  }

  function openLocalStorage() {
    try {
      var store = window.localStorage;
      store.setItem(mirrorPrefix + "probe", "1");
      store.removeItem(mirrorPrefix + "probe");
      return store;
    } catch (e) {
      return null;
    }
  }
  function findIndexedDB() {
    try {
      return typeof indexedDB != "undefined" && indexedDB ? indexedDB : null;
    } catch (e) {
      return null;
    }
  }

  // Drawing more than two device pixels per page pixel costs fill rate no eye sees on a phone.
  (function capPixelRatio() {
    var holder = window, found = null;
    while (holder && !(found = Object.getOwnPropertyDescriptor(holder, "devicePixelRatio")))
      holder = Object.getPrototypeOf(holder);
    if (!found || !found.get) return;
    var real = found.get.bind(window);
    try {
      Object.defineProperty(window, "devicePixelRatio", {
        configurable: true,
        get: function () { return Math.min(2, real() || 1); }
      });
    } catch (e) {}
  })();

  // The game's sound goes through audio contexts made by emscripten's OpenAL: kept here so the
  // page can stop them while hidden.
  var audioContexts = [];
  (function trackAudioContexts() {
    var Real = window.AudioContext || window.webkitAudioContext;
    if (!Real) return;
    function Tracked(options) {
      var context = options === undefined ? new Real() : new Real(options);
      audioContexts.push(context);
      if (document.hidden) context.suspend();
      return context;
    }
    Tracked.prototype = Real.prototype;
    window.AudioContext = Tracked;
    if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  })();
  document.addEventListener("visibilitychange", function () {
    audioContexts.forEach(function (c) {
      if (document.hidden) c.suspend();
      else if (api.state === "running") c.resume();
    });
  });

  // What the title does not read comes in a second package, fetched once the game has started; a
  // scene opened before it is in waits (stContentArrived), with its progress over the game.
  var rest = { asked: false, arrived: false, loaded: 0, total: 0, failed: "", shown: null };
  function restProgress() {
    if (!rest.shown) {
      rest.shown = document.createElement("div");
      rest.shown.id = "content-wait";
      rest.shown.style.cssText = "position:fixed;left:50%;bottom:12%;translate:-50% 0;padding:10px 22px;" +
        "border-radius:22px;background:rgba(0,0,0,0.6);color:#fff;font:700 16px system-ui,sans-serif;" +
        "pointer-events:none;z-index:5";
      document.body.appendChild(rest.shown);
    }
    var share = rest.total > 0 ? Math.round((100 * rest.loaded) / rest.total) + " %" : "";
    rest.shown.textContent = rest.failed ? rest.failed : "Loading… " + share;
  }
  function fetchRest() {
    if (rest.asked) return;
    rest.asked = true;
    var removed = Module.removeRunDependency;
    Module.removeRunDependency = function (id) {
      removed(id);
      if (id === "datafile_stacktumble-rest.data") {
        rest.arrived = true;
        if (rest.shown) rest.shown.remove();
        rest.shown = null;
      }
    };
    var script = document.createElement("script");
    // The build names its files by their content (scripts/web-publish sets Module.locateFile).
    script.src = Module.locateFile ? Module.locateFile("stacktumble-rest.js", "") : "stacktumble-rest.js";
    script.onerror = function () {
      rest.failed = "StackTumble could not load the rest of its files; reload the page";
      if (rest.shown) restProgress();
    };
    document.body.appendChild(script);
  }
  Module.stContentArrived = function () {
    if (rest.arrived) return 1;
    fetchRest();
    restProgress();
    return 0;
  };
  api.contentArrived = function () { return rest.arrived; };

  Module.canvas = document.getElementById("canvas");
  Module.print = function (text) { keepLine(text); console.info(text); };
  // What the game writes to stderr before its log reaches the console by level.
  Module.printErr = function (text) {
    keepLine(text);
    if (/^INFO /.test(text)) console.info(text);
    else if (/^WARNING /.test(text)) console.warn(text);
    else console.error(text);
  };
  Module.stLogLine = function (level, text) {
    keepLine(text);
    if (level === 0) console.info(text);
    else if (level === 1) console.warn(text);
    else console.error(text);
  };
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
    if (rest.asked && !rest.arrived) {
      if (m) (rest.loaded = +m[1]), (rest.total = +m[2]);
      if (rest.shown) restProgress();
      return;
    }
    if (Module.onStatus) Module.onStatus(text);
  };
  // A 16 ms timer instead of animation frames (?timer=1): headless browsers run them in virtual time.
  Module.stFrameTimer = query.get("timer") ? 16 : 0;

  Module.stState = function (state, error) {
    api.state = state;
    api.error = error || "";
    if (Module.onState) Module.onState(state, api.error);
  };
  Module.stFirstFrame = function () {
    if (Module.onFirstFrame) Module.onFirstFrame();
    // The rest is fetched after the first frame, so that it never slows the start.
    requestAnimationFrame(function () { setTimeout(fetchRest, 0); });
  };

  function walkFolder(visit) {
    (function walk(dir, prefix) {
      FS.readdir(dir).forEach(function (name) {
        if (name === "." || name === "..") return;
        var path = dir + "/" + name;
        var node = FS.lookupPath(path).node;
        if (FS.isDir(node.mode)) walk(path, prefix + name + "/");
        else if (FS.isFile(node.mode)) visit(prefix + name, path, node);
      });
    })(dataDir, "");
  }
  function toBase64(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function writeGeneration() {
    FS.writeFile(dataDir + "/" + generationName, String(generation));
  }

  // Copies the files the game replaced to localStorage at once, in the call that follows the
  // replacing frame: a tab closed right after a coin keeps it, whatever IndexedDB has finished.
  function mirrorFolder() {
    generation++;
    writeGeneration();
    if (!local) return false;
    var now = {};
    try {
      walkFolder(function (name, path, node) {
        if (name === generationName) return;
        var stat = FS.stat(path);
        var sign = node.id + ":" + stat.size + ":" + stat.mtime.getTime();
        if (stat.size > mirrorLimit) {
          now[name] = { kept: false };
          return;
        }
        now[name] = { sign: sign };
        if (mirrored[name] === sign) return;
        try {
          local.setItem(mirrorPrefix + "file:" + name, toBase64(FS.readFile(path)));
        } catch (e) {
          // Full: this one stays in IndexedDB only.
          now[name] = { kept: false };
          console.warn("cannot mirror " + name + " in localStorage: " + e);
        }
      });
      Object.keys(mirrored).forEach(function (name) {
        if (!now[name] || now[name].kept === false) local.removeItem(mirrorPrefix + "file:" + name);
      });
      local.setItem(mirrorPrefix + "files", JSON.stringify(now));
      local.setItem(mirrorPrefix + "generation", String(generation));
    } catch (e) {
      storageFailed("localStorage refused the saves (" + e + ")");
      return false;
    }
    mirrored = {};
    Object.keys(now).forEach(function (name) { if (now[name].sign) mirrored[name] = now[name].sign; });
    return true;
  }

  // At start, after IndexedDB's copy is read: localStorage's copy replaces it when newer.
  function restoreMirror() {
    var stored = 0;
    try {
      stored = parseInt(FS.readFile(dataDir + "/" + generationName, { encoding: "utf8" }), 10) || 0;
    } catch (e) {}
    var quick = 0, files = null;
    try {
      if (local) {
        quick = parseInt(local.getItem(mirrorPrefix + "generation"), 10) || 0;
        files = JSON.parse(local.getItem(mirrorPrefix + "files") || "null");
      }
    } catch (e) {
      console.warn("the saves' copy in localStorage cannot be read: " + e);
      files = null;
    }
    generation = Math.max(stored, quick);
    if (!files || quick <= stored) return;
    walkFolder(function (name, path) {
      if (name !== generationName && !files[name]) FS.unlink(path);
    });
    var restored = 0;
    Object.keys(files).forEach(function (name) {
      if (files[name].kept === false) return;
      var text = local.getItem(mirrorPrefix + "file:" + name);
      if (text === null) return;
      var path = dataDir + "/" + name;
      var dir = path.slice(0, path.lastIndexOf("/"));
      if (dir !== dataDir) FS.mkdirTree(dir);
      FS.writeFile(path, fromBase64(text));
      restored++;
    });
    writeGeneration();
    console.info("saves " + quick + " restored from localStorage (" + restored + " files; IndexedDB had " +
                 stored + ")");
  }

  // After the game replaced a file in the data folder: mirrored now, copied to IndexedDB soon.
  // `replaced` counts the writes so far, and reaches api.mirrored at once and api.synced once
  // they are all in IndexedDB.
  Module.stSyncFiles = function (replaced) {
    wanted = Math.max(wanted, replaced);
    if (mirrorFolder()) api.mirrored = Math.max(api.mirrored, replaced);
    copyToDatabase();
  };
  function copyToDatabase() {
    if (!database || syncing) return;
    syncing = true;
    var target = wanted;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) storageFailed("IndexedDB refused the saves (" + err + ")");
      else api.synced = Math.max(api.synced, target);
      if (wanted > target) copyToDatabase();
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.ST_FONT = "/fonts/Regular.otf";
    ENV.ST_FONT_BOLD = "/fonts/Bold.otf";
    FS.mkdir(dataDir);
    if (!local) storageFailed("localStorage is blocked");
    addRunDependency("stacktumble-saves");
    var read = false;
    function afterReading(err) {
      if (read) return;
      read = true;
      if (err) storageFailed("IndexedDB cannot be opened (" + err + ")");
      try {
        restoreMirror();
      } catch (e) {
        console.error("the saves' copy in localStorage cannot be restored: " + e);
      }
      removeRunDependency("stacktumble-saves");
    }
    if (!database) {
      storageFailed("this browser has no IndexedDB");
      afterReading(null);
      return;
    }
    FS.mount(IDBFS, {}, dataDir);
    // A database that answers after the page gave up must not overwrite the game's newer files.
    var reconcile = IDBFS.reconcile;
    IDBFS.reconcile = function (src, dst, callback) {
      if (gaveUpReading && src.type === "remote") return callback(null);
      return reconcile.apply(this, arguments);
    };
    var timer = setTimeout(function () {
      gaveUpReading = true;
      afterReading("it did not answer within 5 s");
    }, 5000);
    try {
      FS.syncfs(true, function (err) {
        clearTimeout(timer);
        afterReading(err);
      });
    } catch (e) {
      clearTimeout(timer);
      afterReading(e);
    }
  });
  Module.onRuntimeInitialized = function () { Module.stState("ready"); };

  // The arguments of ?args=, split at spaces.
  Module.stArguments = function () {
    var text = query.get("args") || "";
    return text.split(/\s+/).filter(function (a) { return a.length > 0; });
  };
  Module.stStart = function () {
    Module.stState("starting");
    var code = 0;
    try {
      code = Module.callMain(Module.stArguments());
    } catch (e) {
      if (e !== "unwind") Module.stState("failed", String(e));
    }
    // The game returns from main only when it could not start (its loop never ends otherwise).
    if (api.state === "starting")
      Module.stState("failed", "the game stopped at start (code " + code + "): " + lastLines.slice(-3).join(" / "));
  };

  // A fault in the game reaches the page as an uncaught error: the state says so, with its stack.
  window.addEventListener("error", function (e) {
    var stack = e.error && e.error.stack ? e.error.stack : String(e.message);
    console.error(stack);
    if (api.state === "running" || api.state === "starting") Module.stState("failed", String(e.message));
  });

  window.addEventListener("pagehide", function () {
    if (Module.calledRun && database) FS.syncfs(false, function () {});
  });
})();
