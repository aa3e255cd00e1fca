// The game in a real browser: the page built by scripts/web.sh, served on
// 127.0.0.1, in headless Chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import {
  ROOT, WEB_DIR, serve, launch, openGame, output, passPrompt, waitEnded, waitUntil, pointAt, endFigures,
} from './lib.mjs';

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Each test in a context of its own: its own storage, nothing left by another.
async function withContext(body) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    await body(context);
  } finally {
    await context.close();
  }
}

async function endLine(page) {
  return (await output(page)).find((l) => l.startsWith('Demo end: '));
}

test('each shipped demo replays in the page to its native end line, timed last', async () => {
  const demos = join(ROOT, 'tests/demos');
  const names = readdirSync(demos).filter((f) => f.endsWith('.dem'));
  assert.ok(names.length >= 3, `only ${names.length} shipped demos`);
  await withContext(async (context) => {
    for (const name of names) {
      const want = readFileSync(join(demos, name.replace(/\.dem$/, '.end')), 'utf8').trim();
      const page = await openGame(context, server.url, ['--timedemo', name, '--nodraw']);
      await passPrompt(page);
      assert.equal(await waitEnded(page, 120), 0, `${name}: ${(await output(page)).slice(-3).join(' | ')}`);
      const lines = (await output(page)).filter((l) => l !== '');
      assert.equal(await endLine(page), want, name);
      const frames = endFigures(want).frames;
      assert.match(lines.at(-1), new RegExp(`^Timed ${frames} frames in [0-9.]+ seconds: [0-9]+ frames a second$`));
      // Everything printed reaches the browser's console too.
      assert.ok(page.lines.includes(want), `${name}: the end line is not in the console`);
      await page.close();
    }
  });
});

// Records a play of level1.lev with the key `held` held in the page
// meanwhile (after the page has lost the focus, with `blurred`), ends it
// with Escape and returns the recording's end figures.
async function recordedPlay(context, held, blurred = false) {
  const page = await openGame(context, server.url, ['--record', 'held.dem']);
  await passPrompt(page);
  await waitUntil(60, 'the game window', () => page.evaluate(() => Module.canvas.width > 0 && !document.body.classList.contains('prompting')));
  await page.locator('#canvas').focus();
  if (blurred) await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  if (held) {
    await page.keyboard.down(held);
    // A second of play; on the busiest machine still dozens of frames.
    await new Promise((r) => setTimeout(r, 1000));
    await page.keyboard.up(held);
  }
  await page.keyboard.press('Escape');
  assert.equal(await waitEnded(page), 0);
  // Quit leaves the page on a screen of its own, not on the last frame.
  assert.ok(await page.locator('#quit').isVisible());
  assert.match(await page.locator('#quit').innerText(), /thanks for playing/);
  const figures = endFigures(await endLine(page));
  await page.close();
  return figures;
}

test('a key held in the page moves the player, but not while the page has lost the focus', async () => {
  await withContext(async (context) => {
    const still = await recordedPlay(context, null);
    const moved = await recordedPlay(context, 'ArrowRight');
    const paused = await recordedPlay(context, 'ArrowRight', true);
    assert.ok(still && moved && paused, 'no end line');
    assert.ok(moved.frames > 10, `only ${moved.frames} frames`);
    assert.ok(moved.player[0] > still.player[0], `player at ${moved.player} after Right, ${still.player} without`);
    // (Its height is where the fall from the start had come to.)
    assert.equal(paused.player[0], still.player[0], 'the player moved while the page had lost the focus');
  });
});

test('the editor places a block and saves; the level is there after a reload', async () => {
  await withContext(async (context) => {
    const page = await openGame(context, server.url, ['create', 'made.lev']);
    await passPrompt(page);
    // The editor's readout is the window's title, the page's title here.
    await waitUntil(60, 'the editor', async () => (await page.title()).includes(' - 320 x 200'));
    await pointAt(page, 50, 100);
    await waitUntil(20, 'the pointer over the view', async () => (await page.title()).includes(' - at 49,89'));
    await page.mouse.down();
    await page.mouse.up();
    await page.keyboard.press('Escape');
    assert.equal(await waitEnded(page), 0, (await output(page)).slice(-3).join(' | '));
    await waitUntil(20, 'the level in the browser\'s storage', () =>
      page.evaluate(() => Module.vkSaves > 0 && !Module.vkSyncing));
    await page.goto(`${server.url}?args=made.lev`);
    await waitUntil(60, 'the level loaded', async () => (await output(page)).includes('BlockCount: 1'));
    const lines = await output(page);
    assert.ok(lines.includes('Loading level: made.lev'), lines.slice(0, 20).join(' | '));
  });
});

test('music plays: the AudioContext runs and the mixed samples are sane', async () => {
  await withContext(async (context) => {
    // Every node the page connects to the speakers is heard by an analyser too.
    await context.addInitScript(() => {
      const connect = AudioNode.prototype.connect;
      AudioNode.prototype.connect = function (target, ...rest) {
        if (target instanceof AudioDestinationNode && !(this instanceof AnalyserNode)) {
          const analyser = this.context.createAnalyser();
          analyser.fftSize = 2048;
          connect.call(this, analyser);
          window.vkTaps = (window.vkTaps || []).concat(analyser);
        }
        return connect.call(this, target, ...rest);
      };
    });
    const page = await openGame(context, server.url, ['level1.lev']);
    await passPrompt(page);
    const stats = await waitUntil(60, 'music in the speakers', () => page.evaluate(() => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx || ctx.state !== 'running' || !window.vkTaps) return null;
      const data = new Float32Array(2048);
      window.vkTaps[0].getFloatTimeDomainData(data);
      let sum = 0, peak = 0, finite = true;
      for (const v of data) {
        if (!Number.isFinite(v)) finite = false;
        sum += v * v;
        peak = Math.max(peak, Math.abs(v));
      }
      const rms = Math.sqrt(sum / data.length);
      return rms > 0.001 ? { rms, peak, finite, rate: ctx.sampleRate } : null;
    }));
    assert.ok(stats.finite, 'samples that are not numbers');
    assert.ok(stats.peak <= 1, `peak ${stats.peak}: not floats in [-1, 1]`);
    await page.keyboard.press('Escape');
    await page.close();
  });
});

test('a level from the disk opens in the editor, and the edited level downloads', async () => {
  await withContext(async (context) => {
    const page = await openGame(context, server.url, ['create', 'made.lev']);
    const bytes = readFileSync(join(WEB_DIR, 'host/game/level3.lev'));
    await page.locator('#openfile').setInputFiles({ name: 'my level.lev', mimeType: 'application/octet-stream', buffer: bytes });
    await page.waitForURL(/args=create\+my_level\.lev$/);
    await passPrompt(page);
    await waitUntil(60, 'the level in the editor', async () => (await page.title()).includes(' - 1536 x 576'));
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
    assert.equal(download.suggestedFilename(), 'my_level.lev');
    const path = await download.path();
    assert.deepEqual(readFileSync(path), bytes);
    await page.keyboard.press('Escape');
    assert.equal(await waitEnded(page), 0);
  });
});
