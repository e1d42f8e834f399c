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

  Module.canvas = document.getElementById("canvas");
  Module.print = function (text) { keepLine(text); console.log(text); };
  Module.printErr = function (text) { keepLine(text); console.error(text); };
  Module.setStatus = function (text) { if (Module.onStatus) Module.onStatus(text); };
  // A 16 ms timer instead of animation frames (?timer=1): headless browsers run them in virtual time.
  Module.stFrameTimer = query.get("timer") ? 16 : 0;

  Module.stState = function (state, error) {
    api.state = state;
    api.error = error || "";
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
