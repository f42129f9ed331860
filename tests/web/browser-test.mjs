// The browser build played in Debian's headless Chromium, driven over the DevTools protocol with a
// phone's viewport and real touch events, served from 127.0.0.1 by scripts/web/serve.py.
//   node tests/web/browser-test.mjs [--out DIR] [--only NAME]
// Prints one line per check and a closing "browser: N passed, N failed" line; exits 1 on a failure.
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const outDir = resolve(option('--out', join(root, 'build/web-test')));
const only = option('--only', null);
mkdirSync(outDir, { recursive: true });

// A mid-size phone in portrait; touch only, like the real thing.
const phone = { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false };
const userAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36';
const minutes = (n) => n * 60 * 1000;

let passed = 0, failed = 0;
const report = {};
function check(name, ok, detail) {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

function startServer() {
  return new Promise((resolvePort, reject) => {
    const server = spawn('python3', [join(root, 'scripts/web/serve.py'), '--port', '0', '--bind', '127.0.0.1', '--quiet',
      '--dir', join(root, 'build/web')], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
    server.stdout.on('data', (chunk) => {
      const m = /127\.0\.0\.1:(\d+)/.exec(String(chunk));
      if (m) resolvePort({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
  });
}

async function openPage(context, url, viewport = phone) {
  const page = await context.newPage();
  await page.emulate({ viewport, userAgent });
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  page.log = log;
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

const waitFor = (page, fn, timeout, arg) => page.waitForFunction(fn, { timeout, polling: 50 }, arg);

// Drawable pixels from the bottom-left corner (the game's) to CSS pixels of the page.
async function toPage(page, point) {
  return page.evaluate(([x, y]) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / c.width, y: r.top + (c.height - y) * r.height / c.height };
  }, point);
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Makes the gesture the game's hint describes with real touch events: press, move, lift.
async function touchGesture(page, hint) {
  const from = await toPage(page, hint.press), to = await toPage(page, hint.release);
  await page.touchscreen.touchStart(from.x, from.y);
  if (hint.drag) {
    await pause(60);
    const steps = 8;
    for (let i = 1; i <= steps; i++) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
      await pause(25);
    }
    await pause(50);
  } else {
    await pause(40);
  }
  await page.touchscreen.touchEnd();
}

// Screenshot of the page, judged in a blank page: not one flat colour, and more than a few colours.
async function screenshotLooksDrawn(browser, page, file) {
  const png = await page.screenshot({ path: file });
  const judge = await browser.newPage();
  const stats = await judge.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let sum = 0, sum2 = 0, n = 0;
    for (let i = 0; i < d.length; i += 4 * 7) {
      const v = d[i] * 0.3 + d[i + 1] * 0.59 + d[i + 2] * 0.11;
      sum += v; sum2 += v * v; n++;
      colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    }
    const mean = sum / n;
    return { width: img.width, height: img.height, colours: colours.size, spread: Math.sqrt(sum2 / n - mean * mean) };
  }, Buffer.from(png).toString('base64'));
  await judge.close();
  return stats;
}

const savesSettled = () => window.tidytown.saves.started === window.tidytown.saves.finished && !window.tidytown.saves.pending;

// (b) (c) tap Play and play item-box level 1 to a win with touches where the planner says.
async function playFirstLevel(browser, context, url) {
  const page = await openPage(context, url + '?hints=1&autoplay=1&seed=1');
  await waitFor(page, () => window.tidytown.firstFrameMs !== null || window.tidytown.failed, minutes(1));
  let done = 0, shotTaken = false;
  const started = Date.now();
  while (Date.now() - started < minutes(5)) {
    const state = await page.evaluate(() => ({ seq: window.tidytown.hintSeq, hint: window.tidytown.state.hint,
      ended: window.tidytown.ended, failed: window.tidytown.failed }));
    if (state.ended || state.failed) break;
    if (state.seq === done) { await pause(30); continue; }
    done = state.seq;
    if (done === 1) report.playHint = state.hint;
    await touchGesture(page, state.hint);
    if (state.hint.drag && !shotTaken) {
      await pause(400);
      const stats = await screenshotLooksDrawn(browser, page, join(outDir, 'browser-level.png'));
      shotTaken = check('a level in play draws a picture', stats.colours > 40 && stats.spread > 8,
        `${stats.width}x${stats.height}, ${stats.colours} colours, spread ${stats.spread.toFixed(1)}`);
    }
  }
  const log = page.log.join('\n');
  check('Play tapped with a real touch on the button', !!report.playHint && !report.playHint.drag && /won in/.test(log),
    report.playHint ? `at ${report.playHint.press.map((v) => v.toFixed(0)).join(',')}` : 'no hint');
  check('item-box level 1 won with real touch drags', /level 1 \(item-box\) won/.test(log), `${done} gestures`);
  const progress = await page.evaluate(() => window.tidytown.state.progress);
  await waitFor(page, savesSettled, 20000);
  await page.close();
  return progress;
}

// (d) a reload offers level 2 with the same coins.
async function reloadKeepsProgress(context, url, before) {
  const page = await openPage(context, url + '?hints=1&autoplay=1&seed=2');
  await waitFor(page, () => window.tidytown.state.progress || window.tidytown.failed, minutes(1));
  const after = await page.evaluate(() => window.tidytown.state.progress);
  await page.close();
  check('after a reload level 2 is next', after && after.level === 2, JSON.stringify(after));
  check('after a reload the coins are kept', after && before && before.coins > 0 && after.coins === before.coins,
    `${before ? before.coins : '?'} before, ${after ? after.coins : '?'} after`);
}

// (e) the built-in player wins every shipped level in the browser; its speed against real time.
async function autoplayEveryLevel(browser, url) {
  const context = await browser.createBrowserContext();
  const started = Date.now();
  // At one device pixel per CSS pixel: the software GPU here, not the game, would set the pace.
  const page = await openPage(context, url + '?autoplay=11&seed=1', { ...phone, deviceScaleFactor: 1 });
  await waitFor(page, () => window.tidytown.ended || window.tidytown.failed, minutes(12));
  const wall = (Date.now() - started) / 1000;
  const log = page.log.join('\n');
  const won = [...log.matchAll(/level (\d+) \(([a-z-]+)\) won/g)].map((m) => Number(m[1]));
  const all = Array.from({ length: 11 }, (_, i) => i + 1).every((n) => won.includes(n));
  const m = /won (\d+) of (\d+) level\(s\) in (\d+) frames, ([0-9.]+) s of game time/.exec(log);
  const gameSeconds = m ? Number(m[4]) : 0;
  report.autoplay = { wall, gameSeconds, frames: m ? Number(m[3]) : 0, speed: gameSeconds / wall };
  check('?autoplay=11 wins all eleven shipped levels', all && m && m[1] === '11',
    `won ${won.join(',')}; ${gameSeconds.toFixed(1)} s of game time in ${wall.toFixed(1)} s (${report.autoplay.speed.toFixed(2)}x real time)`);
  await page.close();
  await context.close();
}

// (a) (f) first frame and the start screen, in a fresh profile.
async function firstFrame(browser, context, url) {
  const page = await openPage(context, url);
  await waitFor(page, () => window.tidytown.firstFrameMs !== null || window.tidytown.failed, minutes(1));
  const timing = await page.evaluate(() => ({ first: window.tidytown.firstFrameMs, failed: window.tidytown.failed }));
  report.firstFrameMs = timing.first;
  check('the first frame is drawn', timing.first !== null && !timing.failed, timing.failed || `${timing.first.toFixed(0)} ms after navigation`);
  await pause(1500);
  const stats = await screenshotLooksDrawn(browser, page, join(outDir, 'browser-start.png'));
  check('the start screen draws a picture', stats.colours > 40 && stats.spread > 8,
    `${stats.width}x${stats.height}, ${stats.colours} colours, spread ${stats.spread.toFixed(1)}`);
  await page.close();
}

async function main() {
  const { server, url } = await startServer();
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const launch = () => puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: flags, protocolTimeout: minutes(15) });
  const run = (name) => !only || only === name;
  // The long autoplay runs in a browser of its own beside the touch checks, to keep CI short.
  const guarded = async (what) => {
    const browser = await launch();
    try {
      await what(browser);
    } catch (e) {
      check('the browser test ran to its end', false, e.message);
    } finally {
      await browser.close();
    }
  };
  await Promise.all([
    guarded(async (browser) => {
      if (run('first-frame')) {
        const context = await browser.createBrowserContext();
        await firstFrame(browser, context, url);
        await context.close();
      }
      if (run('play')) {
        const context = await browser.createBrowserContext();
        const progress = await playFirstLevel(browser, context, url);
        await reloadKeepsProgress(context, url, progress);
        await context.close();
      }
    }),
    run('autoplay') ? guarded((browser) => autoplayEveryLevel(browser, url)) : Promise.resolve(),
  ]);
  server.kill();
  writeFileSync(join(outDir, 'report.json'), JSON.stringify(report, null, 2) + '\n');
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();
