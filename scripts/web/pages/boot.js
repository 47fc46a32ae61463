// Starts one game in its page: the canvas, saves kept in the browser's storage, automation
// values from the address (?seed=1&ticks=300&fast=1&script=...), and what the run left
// behind (exit code, state file, screenshots) shown in #result for a test to read.
"use strict";

function quintetBoot(game) {
  const params = new URLSearchParams(location.search);
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const say = (text) => { if (status) status.textContent = text; };
  const automated = params.has("ticks") || params.has("script") || params.has("fast");

  // The run's own folders: saves under /save live in IndexedDB and survive a reload.
  function mountSaves(Module) {
    const FS = Module.FS;
    FS.mkdir("/save");
    FS.mount(FS.filesystems.IDBFS, {}, "/save");
    Module.addRunDependency("saves");
    FS.syncfs(true, (err) => {
      if (err) console.warn("saves could not be read:", err);
      for (const d of ["/save/config", "/save/state", "/save/data"]) {
        try { FS.mkdir(d); } catch (e) { /* already there */ }
      }
      Module.removeRunDependency("saves");
    });
  }

  let syncing = false;
  function saveNow(Module) {
    if (syncing || !Module.FS) return;
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn("saves could not be written:", err);
    });
  }

  function setEnvironment(Module) {
    // The program "lives" in /bin beside /share/quintet/<game>: an installed game's layout.
    Module.FS.mkdir("/bin");
    Module.FS.chdir("/bin");
    const env = Module.ENV;
    env.HOME = "/save";
    env.XDG_CONFIG_HOME = "/save/config";
    env.XDG_STATE_HOME = "/save/state";
    env.XDG_DATA_HOME = "/save/data";
    env.XDG_RUNTIME_DIR = "/tmp";
    env.FONTCONFIG_FILE = "/fonts/fonts.conf";
    if (params.has("seed")) env.QUINTET_SEED = params.get("seed");
    if (params.has("ticks")) env.QUINTET_TICKS = params.get("ticks");
    if (params.get("fast") === "1") env.QUINTET_FAST = "1";
    if (params.has("script")) {
      Module.FS.writeFile("/tmp/input.txt", params.get("script"));
      env.QUINTET_INPUT = "/tmp/input.txt";
    }
    if (params.has("shot")) env.QUINTET_SHOT = params.get("shot")
      .split(",").map((t) => `${t}:/tmp/shot-${t}.png`).join(",");
    if (automated) env.QUINTET_STATE = "/tmp/state.json";
  }

  let reported = false;
  function report(code) {
    if (reported) return;
    reported = true;
    const FS = Module.FS;
    const out = { exit: code, state: null, shots: {} };
    try { out.state = JSON.parse(FS.readFile("/tmp/state.json", { encoding: "utf8" })); }
    catch (e) { /* no state file */ }
    if (params.has("shot")) {
      for (const t of params.get("shot").split(",")) {
        try {
          const bytes = FS.readFile(`/tmp/shot-${t}.png`);
          let s = "";
          for (let i = 0; i < bytes.length; i += 0x8000)
            s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          out.shots[t] = btoa(s);
        } catch (e) { /* not taken */ }
      }
    }
    const pre = document.getElementById("result");
    pre.textContent = JSON.stringify(out);
    pre.dataset.done = "1";
    saveNow(Module);
  }

  const Module = (window.Module = {
    canvas,
    arguments: params.getAll("arg"),
    preRun: [() => { mountSaves(Module); setEnvironment(Module); }],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => say(text || "Click the game or press a key to hear it."),
    monitorRunDependencies: (left) => { if (left) say("Loading…"); },
    onExit: report,
    onAbort: (what) => { say("The game stopped: " + what); report(-1); },
  });
  setInterval(() => saveNow(Module), 1000);
  addEventListener("pagehide", () => saveNow(Module));
  const full = document.getElementById("full");
  if (full) full.addEventListener("click", () => {
    if (canvas.requestFullscreen) canvas.requestFullscreen();
  });
  canvas.addEventListener("click", () => canvas.focus());
  // Browsers start sound only after a key or a click on the page.
  say("Loading…");
}
