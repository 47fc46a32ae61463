// The browser build's tests in headless Chromium: each game's page against the native program
// from the same seed and script (same end state, screenshot under the one screenshot rule),
// real key presses reaching a game, and a saved setting kept across a reload.
// Usage: node run.mjs [--site DIR] [--native DIR] [--only game,...] [--out DIR] [--measure]
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { PNG } from "pngjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "..", "..");
const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const site = path.resolve(opt("--site", path.join(root, "build", "web", "site")));
const nativeRun = path.resolve(opt("--native", path.join(root, "build", "run")));
const out = path.resolve(opt("--out", fs.mkdtempSync(path.join(os.tmpdir(), "quintet-web-"))));
const only = opt("--only", "");
const measure = args.includes("--measure");
fs.mkdirSync(out, { recursive: true });

// The packaging screenshot runs (as the Windows tests take them): game, shot tick, script,
// whether the native program needs a real X window (GL).
const kRuns = [
  { game: "varkon", shot: 260, window: false,
    script: "10 key down RETURN\n11 key up RETURN\n20 key down RETURN\n21 key up RETURN\n30 key down RIGHT\n" },
  { game: "krobo", shot: 230, window: false,
    script: "5 mouse move 320 203\n20 mouse down left\n22 mouse up left\n23 key down RIGHT\n125 key up RIGHT\n" +
      "125 key down SPACE\n188 key up SPACE\n188 key down RIGHT\n" },
  { game: "sprintal", shot: 120, window: false,
    script: "5 key down RETURN\n6 key up RETURN\n6 key down RIGHT\n37 key down SPACE\n38 key up SPACE\n" +
      "88 key down SPACE\n89 key up SPACE\n" },
  { game: "mirefall", shot: 199, window: true, script: "2 key down RETURN\n3 key up RETURN\n" },
  // The menu: its text is drawn as bitmaps.
  { game: "mirefall", label: "menu", shot: 40, window: true, script: "" },
  { game: "zintar", shot: 330, window: false,
    script: "1 key down RIGHT\n1 key down UP\n225 key up UP\n225 key up RIGHT\n230 mouse move 528 292\n" +
      "240 mouse down left\n" },
].filter((r) => !only || only.split(",").includes(r.game));

// --- the native program -----------------------------------------------------------------

function freshHome(name) {
  const home = fs.mkdtempSync(path.join(out, `home-${name}-`));
  for (const d of ["config", "state", "data", "run"]) fs.mkdirSync(path.join(home, d));
  return home;
}

function runNative(r, { realTime = false } = {}) {
  const dir = path.join(nativeRun, r.game);
  const work = fs.mkdtempSync(path.join(out, `native-${r.game}-`));
  const home = freshHome(`native-${r.game}`);
  const input = path.join(work, "input.txt");
  const state = path.join(work, "state.json");
  const shot = path.join(work, "shot.png");
  fs.writeFileSync(input, r.script);
  const env = {
    ...process.env, QUINTET_SEED: "1", QUINTET_TICKS: String(r.shot + 1),
    QUINTET_INPUT: input, QUINTET_STATE: state, QUINTET_SHOT: `${r.shot}:${shot}`,
    HOME: home, XDG_CONFIG_HOME: path.join(home, "config"), XDG_STATE_HOME: path.join(home, "state"),
    XDG_DATA_HOME: path.join(home, "data"), XDG_RUNTIME_DIR: path.join(home, "run"),
  };
  if (!realTime) env.QUINTET_FAST = "1";
  const times = path.join(work, "times.txt");
  let cmd = "/usr/bin/time";
  let argv = ["-f", "%U %S", "-o", times, path.join(dir, r.game)];
  if (r.window) {
    // GL is drawn in a real window, as the Linux references are.
    delete env.QUINTET_HEADLESS;
    env.SDL_VIDEODRIVER = "x11";
    env.SDL_AUDIODRIVER = "dummy";
    argv = ["-a", "-s", "-screen 0 1280x1024x24 -noreset", cmd, ...argv];
    cmd = "xvfb-run";
  } else {
    env.QUINTET_HEADLESS = "1";
  }
  const t0 = Date.now();
  const p = spawnSync(cmd, argv, { cwd: dir, env, encoding: "utf8", timeout: 180000 });
  const ms = Date.now() - t0;
  if (p.status !== 0) throw new Error(`native ${r.game} exited ${p.status}: ${p.stderr}`);
  const [user, sys] = fs.readFileSync(times, "utf8").trim().split(/\s+/).slice(-2).map(Number);
  return { state: JSON.parse(fs.readFileSync(state, "utf8")), shot: fs.readFileSync(shot), ms,
           cpuMs: (user + sys) * 1000 };
}

// --- the page ---------------------------------------------------------------------------

async function serve() {
  const p = spawn("python3", [path.join(root, "scripts", "web", "serve"), site, "--port", "0"],
                  { stdio: ["ignore", "pipe", "inherit"] });
  const address = await new Promise((resolve, reject) => {
    let text = "";
    p.stdout.on("data", (d) => {
      text += d;
      const m = text.match(/http:\/\/\S+\//);
      if (m) resolve(m[0]);
    });
    p.on("exit", (code) => reject(new Error(`serve exited ${code}`)));
  });
  return { address, stop: () => p.kill() };
}

async function launch() {
  const a = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) a.push("--no-sandbox");
  return chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args: a });
}

function pageAddress(base, game, values) {
  const q = new URLSearchParams();
  for (const [k, v] of Object.entries(values)) q.set(k, String(v));
  return `${base}${game}.html?${q}`;
}

// Opens the page and waits for the run's result (#result with data-done).
async function runPage(page, address, timeout = 240000) {
  const errors = [];
  const onError = (e) => errors.push(String(e));
  page.on("pageerror", onError);
  await page.goto(address, { waitUntil: "commit" });
  try {
    await page.waitForSelector('#result[data-done="1"]', { state: "attached", timeout });
  } catch (e) {
    throw new Error(`no result from ${address}: ${errors.join("; ")} ${e.message}`);
  } finally {
    page.off("pageerror", onError);
  }
  return JSON.parse(await page.textContent("#result"));
}

// --- the screenshot rule (testing/scenario.h) -------------------------------------------

function comparePictures(aBytes, bBytes) {
  const a = PNG.sync.read(aBytes), b = PNG.sync.read(bBytes);
  if (a.width !== b.width || a.height !== b.height)
    return { ok: false, why: `size ${a.width}x${a.height} against ${b.width}x${b.height}` };
  let far = 0, sum = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n; ++i) {
    let worst = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.data[i * 4 + c] - b.data[i * 4 + c]);
      sum += d;
      if (d > worst) worst = d;
    }
    if (worst > 48) ++far;
  }
  const farShare = far / n, mean = sum / (n * 3);
  return { ok: farShare <= 0.01 && mean < 3, farShare, mean,
           why: `${(farShare * 100).toFixed(3)}% pixels off by more than 48, mean difference ${mean.toFixed(3)}` };
}

function sameJson(a, b) {
  return JSON.stringify(sortKeys(a)) === JSON.stringify(sortKeys(b));
}
function sortKeys(v) {
  if (Array.isArray(v)) return v.map(sortKeys);
  if (v && typeof v === "object")
    return Object.fromEntries(Object.keys(v).sort().map((k) => [k, sortKeys(v[k])]));
  return v;
}

// --- the tests --------------------------------------------------------------------------

const results = [];
async function test(name, fn) {
  const t0 = Date.now();
  try {
    const note = await fn();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)${note ? ": " + note : ""}`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s): ${e.message}`);
  }
}

const server = await serve();
const browser = await launch();

// --measure: page weight, time to the first frame, and a frame's cost in the page against the
// native program (the difference of two fast runs of the same script, over the extra ticks).
async function measureGames() {
  const rows = [];
  for (const r of kRuns.filter((k) => !k.label)) {
    const bytes = ["js", "wasm", "worker.js", "data", "data.js"].reduce((sum, ext) => {
      const f = path.join(site, `${r.game}.${ext}`);
      return sum + (fs.existsSync(f) ? fs.statSync(f).size : 0);
    }, 0);
    const context = await browser.newContext();
    const page = await context.newPage();
    // The first draw on the canvas, in either of the ways SDL draws in a page.
    await page.addInitScript(() => {
      window.__firstFrame = null;
      const mark = () => { if (window.__firstFrame === null) window.__firstFrame = performance.now(); };
      for (const proto of [WebGLRenderingContext.prototype, CanvasRenderingContext2D.prototype])
        for (const name of ["drawArrays", "drawElements", "putImageData", "drawImage"])
          if (proto[name]) {
            const f = proto[name];
            proto[name] = function (...a) { mark(); return f.apply(this, a); };
          }
    });
    const ttff = [];
    for (let i = 0; i < 3; ++i) {
      await runPage(page, pageAddress(server.address, r.game, { seed: 1, ticks: 5, fast: 1 }));
      ttff.push(await page.evaluate(() => window.__firstFrame));
    }
    // A frame's cost: real-time runs (paced as a player sees them) of the same script; in the
    // page the main thread's busy time between the sleeps that pace the frames, natively the
    // process's CPU time, both over the ticks.
    const ticks = r.shot + 1;
    await page.addInitScript(() => {
      window.__busy = 0;
      let woke = null;
      const hook = () => {
        if (typeof Asyncify === "undefined" || Asyncify.__hooked) return;
        Asyncify.__hooked = true;
        const h = Asyncify.handleSleep;
        Asyncify.handleSleep = function (start) {
          if (Asyncify.state === 0 && woke !== null) window.__busy += performance.now() - woke;
          return h.call(this, (wakeUp) => start((v) => { woke = performance.now(); wakeUp(v); }));
        };
      };
      const t = setInterval(() => { hook(); if (typeof Asyncify !== "undefined") clearInterval(t); }, 1);
    });
    await runPage(page, pageAddress(server.address, r.game, { seed: 1, ticks, script: r.script }));
    const pageFrame = (await page.evaluate(() => window.__busy)) / ticks;
    await context.close();
    const cpu = runNative({ ...r, shot: ticks - 1 }, { realTime: true }).cpuMs;
    const nativeFrame = cpu / ticks;
    const med = (v) => [...v].sort((x, y) => x - y)[Math.floor(v.length / 2)];
    rows.push({ game: r.game, mb: (bytes / 1e6).toFixed(1), ttff: Math.round(med(ttff)),
                page: pageFrame.toFixed(2), native: nativeFrame.toFixed(2),
                ratio: nativeFrame > 0 ? (pageFrame / nativeFrame).toFixed(1) : "-" });
    console.log(JSON.stringify(rows[rows.length - 1]));
  }
  console.log("| game | page weight (MB) | first frame (ms) | frame in the page (ms, main thread) | native frame (ms, CPU) | ratio |");
  console.log("|---|---|---|---|---|---|");
  for (const x of rows) console.log(`| ${x.game} | ${x.mb} | ${x.ttff} | ${x.page} | ${x.native} | ${x.ratio} |`);
}

try {
  if (measure) {
    await measureGames();
    kRuns.length = 0;
  }
  for (const r of kRuns) {
    const name = r.label ? `${r.game}-${r.label}` : r.game;
    await test(`${name}: the scripted run ends in the native state and picture`, async () => {
      const native = runNative(r);
      const context = await browser.newContext();
      const page = await context.newPage();
      try {
        const got = await runPage(page, pageAddress(server.address, r.game, {
          seed: 1, ticks: r.shot + 1, fast: 1, script: r.script, shot: r.shot }));
        if (got.exit !== 0) throw new Error(`the page's run exited ${got.exit}`);
        if (!sameJson(got.state, native.state))
          throw new Error(`state differs:\nnative ${JSON.stringify(native.state)}\npage   ${JSON.stringify(got.state)}`);
        if (!got.shots[r.shot]) throw new Error("the page took no screenshot");
        const shot = Buffer.from(got.shots[r.shot], "base64");
        fs.writeFileSync(path.join(out, `${name}-page.png`), shot);
        fs.writeFileSync(path.join(out, `${name}-native.png`), native.shot);
        const cmp = comparePictures(shot, native.shot);
        if (!cmp.ok) throw new Error(`screenshot outside the rule: ${cmp.why} (see ${out})`);
        return cmp.why;
      } finally {
        await context.close();
      }
    });
  }

  if (!measure && (!only || only.split(",").includes("zintar"))) {
    await test("zintar: ArrowRight held on the canvas moves the player", async () => {
      const states = [];
      for (const press of [false, true]) {
        const context = await browser.newContext();
        const page = await context.newPage();
        try {
          // Real time (no fast), so the key is down while the run's ticks go by.
          const address = pageAddress(server.address, "zintar", { seed: 1, ticks: 150 });
          const done = runPage(page, address);
          if (press) {
            await page.waitForFunction(() => window.Module && window.Module.calledRun === true);
            await page.focus("#canvas");
            await page.keyboard.down("ArrowRight");
          }
          const got = await done;
          if (press) await page.keyboard.up("ArrowRight");
          if (got.exit !== 0) throw new Error(`exit ${got.exit}`);
          states.push(got.state);
        } finally {
          await context.close();
        }
      }
      if (sameJson(states[0], states[1])) throw new Error("the same state with and without the key");
    });
  }

  if (!measure && (!only || only.split(",").includes("varkon"))) {
    await test("varkon: a volume set in one run is there after a reload", async () => {
      // OPTIONS, up to MUSIC, two steps down (as varkon's own options scenario).
      const keys = [[10, "DOWN"], [20, "RETURN"], [30, "UP"], [40, "UP"], [50, "UP"], [60, "LEFT"], [70, "LEFT"]];
      const script = keys.map(([t, k]) => `${t} key down ${k}\n${t + 1} key up ${k}\n`).join("");
      const plain = { seed: 1, ticks: 30, fast: 1 };
      const context = await browser.newContext();
      const page = await context.newPage();
      try {
        const fresh = await runPage(page, pageAddress(server.address, "varkon", plain));
        const set = await runPage(page, pageAddress(server.address, "varkon", { seed: 1, ticks: 100, fast: 1, script }));
        if (set.state.MusicVolume === fresh.state.MusicVolume)
          throw new Error(`the script did not change the music volume (${set.state.MusicVolume})`);
        // The page keeps /save in IndexedDB; wait until run 2's files are stored.
        await page.evaluate(() => new Promise((done) => window.Module.FS.syncfs(false, done)));
        await page.reload();
        const again = await runPage(page, pageAddress(server.address, "varkon", plain));
        if (Math.abs(again.state.MusicVolume - set.state.MusicVolume) > 1e-6)
          throw new Error(`after the reload the music volume is ${again.state.MusicVolume}, not ${set.state.MusicVolume}`);
        const file = await page.evaluate(() =>
          window.Module.FS.readFile("/save/config/arcade-quintet/varkon/settings.reg", { encoding: "utf8" }));
        const line = file.split(/\r?\n/).find((l) => l.startsWith('"MusicVolume"'));
        return `${line.trim()}, music volume ${fresh.state.MusicVolume} -> ${again.state.MusicVolume}`;
      } finally {
        await context.close();
      }
    });
  }
} finally {
  await browser.close();
  server.stop();
}

const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed (files in ${out})`);
process.exit(failed ? 1 : 0);
