// Helpers of the browser tests: the built page served on 127.0.0.1 by the
// test itself, Debian's Chromium driven headless by playwright-core, and
// waits that poll a condition with a limit.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

export const ROOT = fileURLToPath(new URL('../..', import.meta.url));
export const WEB_DIR = process.env.VK_WEB_DIR || join(ROOT, 'build-web');
// playwright-core is installed by scripts/web.sh into the build area.
const require = createRequire(join(process.env.VK_NODE_DIR || join(WEB_DIR, 'node'), 'index.js'));
const { chromium } = require('playwright-core');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves WEB_DIR on a free port of 127.0.0.1; resolves to { url, close }.
export function serve() {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    try {
      const body = await readFile(join(WEB_DIR, path));
      res.writeHead(200, { 'content-type': TYPES[extname(path)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/vkgame.html`,
    close: () => new Promise((done) => server.close(done)),
  })));
}

// Debian's Chromium, or the one that VK_CHROMIUM names, with the flags of
// VK_CHROMIUM_FLAGS added.
export function launch() {
  return chromium.launch({
    executablePath: process.env.VK_CHROMIUM || '/usr/bin/chromium',
    args: ['--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
      ...(process.env.VK_CHROMIUM_FLAGS || '').split(' ').filter(Boolean)],
  });
}

// Polls `check` (which may be async) until it gives a true value, for at
// most `seconds`; returns that value, or throws with `what`.
export async function waitUntil(seconds, what, check) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const got = await check();
    if (got) return got;
    if (Date.now() > end) throw new Error(`timed out: ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Opens the game in a fresh page of `context` with the program's arguments;
// its printed lines are gathered in page.lines.
export async function openGame(context, base, args = [], query = '') {
  const page = await context.newPage();
  // Playwright's own waits (a load, a URL, a download, a click) give up after
  // 30 s by default, which a loaded machine can pass while the page starts.
  page.setDefaultTimeout(120000);
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push(`page error: ${e.message}`));
  const q = args.length ? `?args=${args.map(encodeURIComponent).join('+')}${query}` : query ? `?${query.slice(1)}` : '';
  await page.goto(base + q);
  return page;
}

// The program's text output so far, a line each.
export function output(page) {
  return page.evaluate(() => document.getElementById('output').textContent.split('\n'));
}

// Waits for the prompt, then answers it with Enter.
export async function passPrompt(page, seconds = 60) {
  await waitUntil(seconds, 'the prompt', () =>
    page.evaluate(() => document.body.classList.contains('prompting')));
  await page.keyboard.press('Enter');
}

// Waits until the program has ended; returns its exit code.
export function waitEnded(page, seconds = 60) {
  return waitUntil(seconds, 'the program to end', () =>
    page.evaluate(() => (document.body.classList.contains('ended') ? { code: Module.vkExitCode } : null)),
  ).then((r) => r.code);
}

// Moves the mouse over picture pixel (x, y) of the game's 320 x 200
// picture, which stands at the largest whole scale that fits the canvas,
// centred in it.
export async function pointAt(page, x, y) {
  const at = await page.evaluate(([px, py]) => {
    const c = Module.canvas, r = c.getBoundingClientRect();
    const s = Math.max(1, Math.floor(Math.min(c.width / 320, c.height / 200)));
    const left = Math.floor((c.width - 320 * s) / 2), top = Math.floor((c.height - 200 * s) / 2);
    return [r.left + (left + px * s + s / 2) * (r.width / c.width),
      r.top + (top + py * s + s / 2) * (r.height / c.height)];
  }, [x, y]);
  await page.mouse.move(at[0], at[1]);
}

// The game's end line of a demo or a recording ("Demo end: ...") as its
// figures, e.g. { frames: 2355, player: [2032, 80] }.
export function endFigures(line) {
  const m = /^Demo end: frames (\d+), .* player (-?\d+),(-?\d+),/.exec(line || '');
  return m && { frames: Number(m[1]), player: [Number(m[2]), Number(m[3])] };
}
