#!/usr/bin/env node
// The browser edition's costs, measured in Debian's Chromium next to a blank page (one canvas that
// a small script fills once), both served by web/serve.mjs:
//   - bytes sent: every file of build-web/ under gzip -9 (target: 130 KB in all; brotli shown too),
//   - navigation to the first picture: 9 fresh loads of each, alternating (target: median within
//     75 ms of the blank page's on an idle machine, 100 ms on a busy one: the load average is
//     read before the loads, and a machine whose cores are half busy or more counts as busy), and where PLAYDEN's time goes: the page's arrival, the wasm's
//     download and compiling, the runtime's start and the program's own, from resource timing and
//     the page's marks,
//   - a key on SAILREAD's drill to the canvas and to the screen (targets: medians of 5 ms and 20 ms),
//   - idling while the drill waits for a key: the host's wake-ups and frames (target: none) and the
//     CPU of all Chromium's processes (target: 1 % of one core); the same while each activity of
//     kIdleActivities waits for its first answer,
//   - a race of RACER waiting for a key while the blue car moves on its own: the CPU (target: 1 %
//     of one core) and the frames (target: only the blue car's, three a step).
// Usage: node scripts/web-bench.mjs [--json]   after scripts/web-build.sh (run here when build-web/
// is missing). Needs tests/browser's packages (cd tests/browser && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
// npm ci). A measurement, not a test: it exits 0 whatever the numbers, 1 when it could not measure.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { cpus, loadavg, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import { serve } from '../web/serve.mjs';

const top = join(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(join(top, 'tests/browser/package.json'))('playwright-core');
const json = process.argv.includes('--json');
const kLoads = 9, kKeys = 12, kKeyGapMs = 1200, kSettleMs = 4500, kIdleMs = 10000;
const kTicksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'])) || 100;

const round = (ms) => Math.round(ms * 10) / 10;  // performance.now() is coarsened to 0.1 ms anyway
function spread(values) {
  const sorted = [...values].sort((a, b) => a - b), half = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
  return { median: round(median), min: round(sorted[0]), max: round(sorted.at(-1)), runs: values.map(round) };
}

// --- Bytes sent ----------------------------------------------------------------------------
// A static web space compresses what it sends; gzip -9 is what any of them does, brotli what the
// better ones do. Every file in the folder counts: the page, the offline worker and the audio all
// fetch theirs.
function transfer(folder) {
  const files = readdirSync(folder).sort().map((name) => {
    const bytes = readFileSync(join(folder, name));
    return {
      name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length,
      brotli: brotliCompressSync(bytes, { params: { [zlib.BROTLI_PARAM_QUALITY]: 11 } }).length,
    };
  });
  const total = (key) => files.reduce((sum, file) => sum + file[key], 0);
  return { files, raw: total('raw'), gzip: total('gzip'), brotli: total('brotli') };
}

// The page to compare with: what any canvas in this browser costs, served the same way. It keeps
// its first frame where PLAYDEN's page keeps it, so that both are read alike.
const kBlankHtml = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>blank</title></head>
<body><canvas id="screen" width="320" height="200"></canvas><script src="blank.js"></script></body></html>
`;
const kBlankJs = `'use strict';
window.playden = { page: { firstFrameMs: null, frames: 0 } };
window.addEventListener('load', () => {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(canvas.width, canvas.height);
  image.data.fill(0x80);
  context.putImageData(image, 0, 0);
  playden.page.frames = 1;
  playden.page.firstFrameMs = performance.now();
});
`;

// --- Chromium's CPU ------------------------------------------------------------------------
// The browser is this process's child; its helpers (zygotes, renderers, the GPU and network
// services) are the browser's descendants. Crash reporters leave the tree and sleep anyway.
function processes() {
  const all = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');  // from the state on
      const comm = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      all.set(Number(name), { comm, ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch { /* gone meanwhile */ }
  }
  return all;
}
function chromiumTicks() {
  const all = processes();
  const tree = new Map();
  let added = true;
  while (added) {
    added = false;
    for (const [pid, p] of all) {
      if (tree.has(pid)) continue;
      const root = p.ppid === process.pid && p.comm.startsWith('chrom');
      if (root || tree.has(p.ppid)) {
        tree.set(pid, p.ticks);
        added = true;
      }
    }
  }
  if (!tree.size) throw new Error('no Chromium process found under this one');
  return tree;
}
// User and system time of the whole tree over `ms`, as a percentage of one core; a process that
// started meanwhile counts from its start.
async function cpuPercent(ms) {
  const before = chromiumTicks();
  await sleep(ms);
  let ticks = 0;
  for (const [pid, now] of chromiumTicks()) ticks += now - (before.get(pid) ?? 0);
  return (100 * ticks) / kTicksPerSecond / (ms / 1000);
}

// --- In the browser ------------------------------------------------------------------------
// Armed before a key: resolves at the first animation frame after the key reached the program and
// the canvas changed. performance.now() rather than the callback's argument, which is the frame's
// start and may come before a picture drawn in the same frame.
function armFrameWatch() {
  const state = window.playden.page;
  const keyBefore = state.lastKeyStamp, framesBefore = state.frames;
  window.benchFrame = new Promise((done) => {
    const look = () => {
      if (state.lastKeyStamp === keyBefore || state.frames === framesBefore) return requestAnimationFrame(look);
      done({ key: state.lastKeyStamp, canvas: state.lastFrameMs, shown: performance.now() });
    };
    requestAnimationFrame(look);
  });
}
const counters = (page) => page.evaluate(() => ({ waits: playden.page.waits, frames: playden.page.frames }));
// The page watched for kIdleMs: the CPU of all Chromium's processes, and the wake-ups and frames it
// counted meanwhile; an error the page reported fails the measurement.
const watched = async (page) => {
  const before = await counters(page);
  const cpu = await cpuPercent(kIdleMs);
  const after = await counters(page);
  const errors = await page.evaluate(() => playden.page.errors);
  if (errors.length) throw new Error('the page reported: ' + errors.join('; '));
  return { cpu, waits: after.waits - before.waits, frames: after.frames - before.frames };
};

// Opens `url` in a fresh context (its own cache, no service worker yet), waits for the first frame
// and hands the page to `use`.
async function atFirstFrame(browser, url, use) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.playden?.page?.firstFrameMs != null, null, { timeout: 30000 });
    return await use(page);
  } finally {
    await context.close();
  }
}
// Where the time to the first frame went: the moments of the load (ms since the navigation), from
// the browser's resource timing and the page's own marks (null where a page has none).
function loadMoments() {
  const mark = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
  const fetched = (file) => performance.getEntriesByType('resource').find((r) => r.name.endsWith('/' + file))?.responseEnd ?? null;
  return {
    html: performance.getEntriesByType('navigation')[0].responseEnd, wasm: fetched('playden.wasm'), compiled: mark('playden-compiled'),
    script: mark('playden-script'), instantiated: mark('playden-instantiated'), runtime: mark('playden-runtime'),
    host: mark('playden-host'), frame: playden.page.firstFrameMs,
  };
}
const firstFrame = (browser, url) => atFirstFrame(browser, url, (page) => page.evaluate(loadMoments));
const blankIdle = (browser, url) => atFirstFrame(browser, url, () => sleep(kSettleMs).then(() => cpuPercent(kIdleMs)));

// The drill: space passes the title, then each x is a miss that clears the word, buzzes for about
// a second and shows the next word. After the last key the page is left to settle (the buzz ends,
// the audio goes to sleep) and then watched while it waits for the next key.
const drill = (browser, url) => atFirstFrame(browser, url, async (page) => {
  const keyWaits = () => page.evaluate(() => playden.page.keyWaits());
  const waitingAgain = (n) => page.waitForFunction((n) => playden.page.keyWaits() > n, n, { timeout: 30000 });
  await waitingAgain(0);
  let waited = await keyWaits();
  await page.keyboard.press('Space');
  let pressedAt = Date.now();
  const canvas = [], visible = [];
  for (let i = 0; i < kKeys; i++) {
    await waitingAgain(waited);
    await sleep(Math.max(0, pressedAt + kKeyGapMs - Date.now()));
    waited = await keyWaits();
    await page.evaluate(armFrameWatch);
    await page.keyboard.press('x');
    pressedAt = Date.now();
    const frame = await page.evaluate(() => window.benchFrame);
    canvas.push(frame.canvas - frame.key);
    visible.push(frame.shown - frame.key);
  }
  await sleep(Math.max(0, pressedAt + kSettleMs - Date.now()));
  return { canvas, visible, idle: await watched(page) };
});

// A race: space passes the title; the child presses nothing and the blue car goes a step every
// four seconds. After the title's key has settled, the page is watched for as long as the idle
// drill is.
const kBlueCarFramesAStep = 3, kBluePaceMs = 4000;
const race = (browser, url) => atFirstFrame(browser, url, async (page) => {
  await page.waitForFunction(() => playden.page.keyWaits() > 0, null, { timeout: 30000 });
  await page.keyboard.press('Space');
  await sleep(kSettleMs);
  return watched(page);
});

// The activities measured idling at their first question: the page's `?run=` and the keys that
// pass the title (any key starts each). Y1, Y2 1 and POND show their things or frogs coming and
// going first; the question waits for its key once they are done.
const kIdleActivities = ['Q1', 'Y1', 'Y2 1', 'CRAWL1', 'SCALES', 'POND'].map((run) => ({ run, keys: ['Space'] }));
const idleMet = (a) => a.cpu <= 1 && a.waits === 0 && a.frames === 0;
const idleAtFirstQuestion = (browser, url, keys) => atFirstFrame(browser, url, async (page) => {
  await page.waitForFunction(() => playden.page.keyWaits() > 0, null, { timeout: 30000 });
  for (const key of keys) {
    const waits = await page.evaluate(() => playden.page.keyWaits());
    await page.keyboard.press(key);
    await page.waitForFunction((n) => playden.page.keyWaits() > n, waits, { timeout: 30000 });
  }
  await sleep(kSettleMs);
  return watched(page);
});

// --- The run -------------------------------------------------------------------------------
const buildWeb = join(top, 'build-web');
if (!existsSync(join(buildWeb, 'playden.wasm'))) execFileSync(join(top, 'scripts/web-build.sh'), { stdio: 'inherit' });
const blankDir = await mkdtemp(join(tmpdir(), 'web-bench-'));
await writeFile(join(blankDir, 'index.html'), kBlankHtml);
await writeFile(join(blankDir, 'blank.js'), kBlankJs);
const servers = [await serve(buildWeb), await serve(blankDir)];
const [playdenUrl, blankUrl] = servers.map((server) => `http://127.0.0.1:${server.address().port}/`);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--autoplay-policy=no-user-gesture-required'],
});
let result;
try {
  const loadAverage = loadavg()[0];
  // One load of each first, not counted: the browser's first page also starts its helpers.
  await firstFrame(browser, playdenUrl);
  await firstFrame(browser, blankUrl);
  const playdenMoments = [], blankLoads = [];
  for (let i = 0; i < kLoads; i++) {
    playdenMoments.push(await firstFrame(browser, playdenUrl));
    blankLoads.push((await firstFrame(browser, blankUrl)).frame);
  }
  const playdenLoads = playdenMoments.map((m) => m.frame);
  // Each step's median: from the moment before it (the wasm's compiling goes on while it arrives).
  const moments = Object.keys(playdenMoments[0]);
  const steps = Object.fromEntries(moments.map((name, i) => [name, {
    at: spread(playdenMoments.map((m) => m[name])),
    took: spread(playdenMoments.map((m) => m[name] - (i ? m[moments[i - 1]] : 0))),
  }]));
  const keys = await drill(browser, playdenUrl + '?run=SAILREAD%201');
  const racing = await race(browser, playdenUrl + '?run=RACER');
  const activities = [];
  for (const { run, keys: passTitle } of kIdleActivities) {
    activities.push({ run, ...(await idleAtFirstQuestion(browser, playdenUrl + '?run=' + encodeURIComponent(run), passTitle)) });
  }
  result = {
    loadAverage: Math.round(loadAverage * 100) / 100,
    busy: loadAverage >= cpus().length / 2,
    transfer: { playden: transfer(buildWeb), blank: transfer(blankDir) },
    firstFrameMs: { playden: spread(playdenLoads), blank: spread(blankLoads) },
    firstFrameSteps: steps,
    keyToCanvasMs: spread(keys.canvas),
    keyToVisibleMs: spread(keys.visible),
    idle: { playden: keys.idle, activities, blankCpu: await blankIdle(browser, blankUrl) },
    race: racing,
  };
} finally {
  await browser.close();
  for (const server of servers) server.close();
  await rm(blankDir, { recursive: true, force: true });
}

const kGzipBudget = 130 * 1024;
const { transfer: sizes, firstFrameMs: loads, idle } = result;
const firstFrameSlack = result.busy ? 100 : 75;
result.targets = {
  gzip: { limit: kGzipBudget, met: sizes.playden.gzip <= kGzipBudget },
  firstFrame: { limit: loads.blank.median + firstFrameSlack, met: loads.playden.median <= loads.blank.median + firstFrameSlack },
  keyToCanvas: { limit: 5, met: result.keyToCanvasMs.median <= 5 },
  keyToVisible: { limit: 20, met: result.keyToVisibleMs.median <= 20 },
  idleCpu: { limit: 1, met: idle.playden.cpu <= 1 },
  idleWakeUps: { limit: 0, met: idle.playden.waits === 0 && idle.playden.frames === 0 },
  raceCpu: { limit: 1, met: result.race.cpu <= 1 },
  raceFrames: { limit: kBlueCarFramesAStep * Math.ceil(kIdleMs / kBluePaceMs), met: result.race.frames <= kBlueCarFramesAStep * Math.ceil(kIdleMs / kBluePaceMs) },
  activitiesIdle: { limit: 1, met: idle.activities.every(idleMet) },
};
if (json) {
  console.log(JSON.stringify(result, null, 2));
} else {
  const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KB';
  const ms = (s) => `${s.median.toFixed(1)} (${s.min.toFixed(1)}-${s.max.toFixed(1)})`;
  const met = (target) => (target.met ? 'met' : 'NOT met');
  const rows = [['', 'PLAYDEN', 'blank', 'target', '']];
  for (const file of sizes.playden.files) rows.push([`  ${file.name} (raw ${kb(file.raw)})`, kb(file.gzip), '', '', '']);
  rows.push(['gzip -9, all files', kb(sizes.playden.gzip), kb(sizes.blank.gzip), '<= ' + kb(kGzipBudget), met(result.targets.gzip)],
    ['brotli, all files', kb(sizes.playden.brotli), kb(sizes.blank.brotli), '', ''],
    [`first frame, ms (median, min-max of ${kLoads}; ${result.busy ? 'busy' : 'idle'}, load ${result.loadAverage})`,
      ms(loads.playden), ms(loads.blank),
      `<= ${result.targets.firstFrame.limit.toFixed(1)}`, met(result.targets.firstFrame)],
    [`key -> canvas, ms (median, max of ${kKeys})`, `${result.keyToCanvasMs.median.toFixed(1)}, ${result.keyToCanvasMs.max.toFixed(1)}`,
      '', '<= 5', met(result.targets.keyToCanvas)],
    [`key -> visible, ms (median, max of ${kKeys})`, `${result.keyToVisibleMs.median.toFixed(1)}, ${result.keyToVisibleMs.max.toFixed(1)}`,
      '', '<= 20', met(result.targets.keyToVisible)],
    [`idle ${kIdleMs / 1000} s: CPU, % of one core`, idle.playden.cpu.toFixed(2), idle.blankCpu.toFixed(2), '<= 1', met(result.targets.idleCpu)],
    [`idle ${kIdleMs / 1000} s: wake-ups, frames`, `${idle.playden.waits}, ${idle.playden.frames}`, '', '0, 0', met(result.targets.idleWakeUps)],
    [`RACER's race ${kIdleMs / 1000} s: CPU, % of one core`, result.race.cpu.toFixed(2), '', '<= 1', met(result.targets.raceCpu)],
    [`RACER's race ${kIdleMs / 1000} s: frames (the blue car's)`, `${result.race.frames}`, '', `<= ${result.targets.raceFrames.limit}`,
      met(result.targets.raceFrames)]);
  for (const a of idle.activities) {
    rows.push([`idle ${kIdleMs / 1000} s at ${a.run}'s first question: CPU %; wake-ups, frames`,
      `${a.cpu.toFixed(2)}; ${a.waits}, ${a.frames}`, '', '<= 1; 0, 0', met({ met: idleMet(a) })]);
  }
  const kSteps = {
    html: 'the page (index.html) received', wasm: 'playden.wasm received', compiled: 'playden.wasm compiled (while it arrives)',
    script: 'playden.js run (the runtime\'s script)', instantiated: 'the package instantiated', runtime: 'the runtime started',
    host: 'main: the host made, the program starting', frame: 'the program\'s own start: the first frame',
  };
  rows.push(['first frame: where the time goes (median ms)', 'at', 'step', '', '']);
  for (const [name, step] of Object.entries(result.firstFrameSteps)) {
    rows.push([`  ${kSteps[name]}`, step.at.median.toFixed(1), step.took.median.toFixed(1), '', '']);
  }
  const widths = rows[0].map((_, i) => Math.max(...rows.map((row) => row[i].length)));
  for (const row of rows) console.log(row.map((cell, i) => (i ? cell.padStart(widths[i]) : cell.padEnd(widths[i]))).join('  ').trimEnd());
}
