// The shipped demos timed with --timedemo --nodraw in the browser (the page
// of build-web/, headless Chromium) beside the desktop program (build/game,
// under a private Xvfb), in the same run; each timing RUNS times (default
// 5), the median printed; the rate of play frames in the page beside the
// game's 70 a second; and the size of the WebAssembly beside the desktop
// program's.
//
//   node bench/web_timedemo.mjs [RUNS]
//
// A demo runs for a few milliseconds only, so the browser's figure is
// mostly code from its baseline compiler; VK_CHROMIUM_FLAGS=
// "--js-flags=--no-liftoff,--no-wasm-lazy-compilation" times the optimised
// code instead, compiled before the prompt.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  ROOT, WEB_DIR, serve, launch, openGame, output, passPrompt, waitEnded, waitUntil, endFigures,
} from '../tests/web/lib.mjs';

const RUNS = Number(process.argv[2] || 5);
const GAME = join(ROOT, 'build/game');
const demos = readdirSync(join(ROOT, 'tests/demos')).filter((f) => f.endsWith('.dem')).sort();
const fps = (line) => Number((/frames a second$/.test(line || '') && /: (\d+) frames a second$/.exec(line)[1]) || 0);
const median = (v) => v.slice().sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];

async function browserTimings() {
  const server = await serve();
  const browser = await launch();
  const got = {};
  try {
    for (const demo of demos) {
      got[demo] = [];
      for (let i = 0; i < RUNS; i++) {
        const context = await browser.newContext();
        const page = await openGame(context, server.url, ['--timedemo', demo, '--nodraw']);
        await passPrompt(page);
        await waitEnded(page, 120);
        got[demo].push(fps((await output(page)).filter(Boolean).at(-1)));
        await context.close();
      }
    }
    // Play frames: a recording of ten seconds' play, its frames over the time.
    const context = await browser.newContext();
    const page = await openGame(context, server.url, ['--record', 'bench.dem']);
    await passPrompt(page);
    await waitUntil(60, 'the game window', () => page.evaluate(() => Module.canvas.width > 0));
    const start = Date.now();
    await new Promise((r) => setTimeout(r, 10000));
    await page.keyboard.press('Escape');
    const seconds = (Date.now() - start) / 1000;
    await waitEnded(page);
    got.rate = endFigures((await output(page)).find((l) => l.startsWith('Demo end: '))).frames / seconds;
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
  return got;
}

// The desktop program needs a display to start, though it opens no window.
async function desktopTimings() {
  const work = mkdtempSync(join(tmpdir(), 'vkwebbench.'));
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const display = await new Promise((resolve) => xvfb.stdout.once('data', (d) => resolve(String(d).trim())));
  const got = {};
  try {
    for (const demo of demos) {
      got[demo] = [];
      for (let i = 0; i < RUNS; i++) {
        let out = '';
        try {
          out = execFileSync(join(GAME, 'vkgame'), ['--timedemo', join(ROOT, 'tests/demos', demo), '--nodraw'], {
            cwd: GAME, input: '', env: { ...process.env, DISPLAY: `:${display}`, XDG_CONFIG_HOME: join(work, 'c'), XDG_DATA_HOME: join(work, 'd') },
            stdio: ['pipe', 'pipe', 'ignore'],
          }).toString();
        } catch (e) {
          out = String(e.stdout || '');
        }
        got[demo].push(fps(out.trim().split('\n').at(-1)));
      }
    }
  } finally {
    xvfb.kill();
  }
  return got;
}

const web = await browserTimings();
const desktop = await desktopTimings();
for (const demo of demos) {
  const w = median(web[demo]), d = median(desktop[demo]);
  console.log(`${demo}: browser ${w} frames a second, desktop ${d} (browser/desktop ${(w / d).toFixed(2)}; median of ${RUNS})`);
}
console.log(`play in the page: ${web.rate.toFixed(1)} frames a second (the game's rate: 70)`);
const size = (f) => (statSync(f).size / 1048576).toFixed(2);
const stripped = join(mkdtempSync(join(tmpdir(), 'vkwebsize.')), 'vkgame');
execFileSync('strip', ['-o', stripped, join(GAME, 'vkgame')]);
console.log(`size: vkgame.wasm ${size(join(WEB_DIR, 'vkgame.wasm'))} MiB and vkgame.js ${size(join(WEB_DIR, 'vkgame.js'))} MiB; ` +
  `desktop vkgame ${size(stripped)} MiB stripped (its libraries shared, not counted)`);
