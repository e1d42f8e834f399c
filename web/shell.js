// The page's side of the browser build, run before the game's own code (emcc --pre-js): the data
// folder kept in IndexedDB, the label fonts, the command line from the address, and the
// window.stacktumble calls the page and its tests use.
(function () {
  var query = new URLSearchParams(location.search);
  var dataDir = "/stacktumble";
  var lastLines = [];
  var syncing = false;
  var wanted = 0;

  function keepLine(line) {
    lastLines.push(line);
    if (lastLines.length > 50) lastLines.shift();
  }

  var api = (window.stacktumble = window.stacktumble || {});
  api.state = "loading";
  api.error = "";
  api.synced = 0;
  api.lastLines = function () { return lastLines.slice(); };
  function ask(name, args) {
    if (!Module.calledRun) return null;
    var text = Module.ccall(name, "string", args ? ["string"] : [], args || []);
    return text ? JSON.parse(text) : null;
  }
  api.status = function () {
    var s = ask("st_web_status");
    if (s) s.synced = api.synced;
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
  Module.print = function (text) { keepLine(text); console.log(text); };
  Module.printErr = function (text) { keepLine(text); console.error(text); };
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
    // The rest is fetched after the first frame, so that it never slows the start.
    if (state === "running") requestAnimationFrame(function () { setTimeout(fetchRest, 0); });
    if (Module.onState) Module.onState(state, api.error);
  };
  // Copies the data folder to IndexedDB after the game replaced a file in it; `replaced` counts the
  // writes so far, and reaches api.synced once they are all stored.
  Module.stSyncFiles = function (replaced) {
    wanted = Math.max(wanted, replaced);
    if (syncing) return;
    syncing = true;
    var target = wanted;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error("cannot keep the saves in this browser's storage: " + err);
      else api.synced = Math.max(api.synced, target);
      if (wanted > target) Module.stSyncFiles(wanted);
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.ST_FONT = "/fonts/Regular.otf";
    ENV.ST_FONT_BOLD = "/fonts/Bold.otf";
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency("stacktumble-saves");
    FS.syncfs(true, function (err) {
      if (err) console.error("cannot read the saves from this browser's storage: " + err);
      removeRunDependency("stacktumble-saves");
    });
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
    if (Module.calledRun) FS.syncfs(false, function () {});
  });
})();
