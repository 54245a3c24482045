// The web site in Chromium against the native game: replays draw the same frames, real input
// reaches the game, saves outlive a reload and leave the page as they came in, browser keys
// stay the game's, and a folder from disk plays.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { decodePng, pixelsDiffering } from './png.mjs';
import { spawnSync } from 'node:child_process';
import { demo, launch, nativeGame, nativeTool, replays, runNative, serve, site, tempDir, writeInput } from './harness.mjs';

const FRAME_WAIT_MS = 30000;
let server;
let browser;
let work;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'site.json')), `no site at ${site}: run make web`);
  assert.ok(fs.existsSync(nativeGame), `no native game at ${nativeGame}: run make build`);
  work = tempDir('work');
  server = await serve({ replays, inputs: work });
  browser = await launch({ hasTouch: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

async function openPage(query = '', base = server.url) {
  const page = await browser.context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.goto(`${base}index.html?zoom=1${query}`);
  return page;
}

async function canvasFrame(page) {
  return decodePng(await page.locator('#canvas').screenshot());
}

// Polls the canvas until it shows `expected` (a native shot); on a timeout the last frame is
// kept beside the test's files and the message says how far it was.
async function waitForFrame(page, expectedPng, label) {
  const expected = decodePng(fs.readFileSync(expectedPng));
  const end = Date.now() + FRAME_WAIT_MS;
  let differing = -1;
  let frame;
  while (Date.now() < end) {
    frame = await canvasFrame(page);
    differing = pixelsDiffering(frame, expected);
    if (differing === 0)
      return;
    await page.waitForTimeout(200);
  }
  const kept = path.join(work, `${label.replace(/[^A-Za-z0-9]+/g, "-")}-actual.png`);
  fs.writeFileSync(kept, await page.locator('#canvas').screenshot());
  assert.fail(`${label}: ${differing} pixels differ from ${expectedPng} (page's frame: ${kept})`);
}

// Waits until the canvas stops changing, and returns that frame.
async function settledFrame(page) {
  let last = await canvasFrame(page);
  for (let i = 0; i < 100; i++) {
    await page.waitForTimeout(300);
    const now = await canvasFrame(page);
    if (pixelsDiffering(now, last) === 0)
      return now;
    last = now;
  }
  return last;
}

async function canvasPoint(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + x * box.width / 800, y: box.y + y * box.height / 625 };
}

async function click(page, x, y, button = 'left') {
  const p = await canvasPoint(page, x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.click(p.x, p.y, { button });
}

async function longPress(page, x, y) {
  const p = await canvasPoint(page, x, y);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
  await page.waitForTimeout(700);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The first gesture anywhere on the page starts audio and takes the "click to start" line off
// the canvas, so the canvas shows the bare frame from then on.
async function startByGesture(page) {
  await page.waitForSelector('#loading', { state: 'hidden', timeout: 120000 });
  assert.equal(await page.isVisible('#click-to-start'), true, 'the "click to start" line is shown before a gesture');
  await page.click('#message', { force: true });
  assert.equal(await page.isVisible('#click-to-start'), false, 'the first click removes the "click to start" line');
}

async function replayInPage(input) {
  const page = await openPage(`&input=${encodeURIComponent(input)}`);
  await page.waitForFunction(() => /^corvan: (done|failed)/.test(document.title), null, { timeout: 600000 });
  const result = { title: await page.title(), shots: await page.evaluate(() => window.corvanShots || {}) };
  await page.close();
  return result;
}

describe('replays through ?input= draw the native frames', () => {
  for (const name of ['festival', 'postponed']) {
    it(name, async () => {
      const native = runNative(path.join(replays, `${name}.txt`), path.join(work, `native-${name}`));
      const { title, shots } = await replayInPage(`replays/${name}.txt`);
      assert.equal(title, 'corvan: done');
      const expected = fs.readdirSync(native).filter((f) => f.endsWith('.png')).map((f) => f.slice(0, -4)).sort();
      assert.deepEqual(Object.keys(shots).sort(), expected);
      for (const shot of expected) {
        const page = decodePng(Buffer.from(shots[shot].split(',')[1], 'base64'));
        const want = decodePng(fs.readFileSync(path.join(native, `${shot}.png`)));
        assert.equal(pixelsDiffering(page, want), 0, `${name}/${shot}`);
      }
    });
  }

  it('a run that fails names the reason in the title', async () => {
    writeInput(work, 'broken.txt', ['wait 1000', 'expect-mode Scene']);
    const { title } = await replayInPage('inputs/broken.txt');
    assert.match(title, /^corvan: failed: .+/);
    assert.match(title, /Scene/, 'the reason is the engine\'s last line on stderr');
  });
});

describe('real input on the canvas', () => {
  it('mouse clicks, a long press, a tap and keys reach the game', async () => {
    const native = runNative(writeInput(work, 'menus.txt', [
      'wait 1000', 'expect-mode Title', 'shot title', 'move 600 391', 'click 600 391', 'tick 5', 'shot load-list',
    ]), path.join(work, 'native-menus'));
    const page = await openPage();
    await startByGesture(page);
    await waitForFrame(page, path.join(native, 'title.png'), 'title');

    await click(page, 600, 391);
    await waitForFrame(page, path.join(native, 'load-list.png'), 'load list by a click');
    // A long press is a right click: it closes the list.
    await longPress(page, 400, 300);
    const back = await settledFrame(page);
    assert.notEqual(pixelsDiffering(back, decodePng(fs.readFileSync(path.join(native, 'load-list.png')))), 0,
      'the long press closed the load list');

    // A tap on "new game" starts the story.
    await waitForFrame(page, path.join(native, 'title.png'), 'title after the long press');
    const p = await canvasPoint(page, 600, 330);
    await page.touchscreen.tap(p.x, p.y);
    const scene = await settledFrame(page);
    assert.notEqual(pixelsDiffering(scene, decodePng(fs.readFileSync(path.join(native, 'title.png')))), 0,
      'the tap left the title');

    // PageUp opens the text history over the scene, Esc closes it again.
    await page.keyboard.press('PageUp');
    const history = await settledFrame(page);
    assert.notEqual(pixelsDiffering(history, scene), 0, 'PageUp opened the history');
    await page.keyboard.press('Escape');
    assert.equal(pixelsDiffering(await settledFrame(page), scene), 0, 'Esc closed the history');
    await page.close();
  });
});

describe('a gamepad', () => {
  it('plugged in while the game runs, its A clicks where the pointer is and B clicks right', async () => {
    // The pointer rests on "load", outlined there as the page's windowed settings do.
    const windowedSettings = path.join(tempDir('pad-settings'), 'settings.ini');
    fs.writeFileSync(windowedSettings, 'hints = yes\n');
    const native = runNative(writeInput(work, 'pad.txt', [
      'wait 1000', 'expect-mode Title', 'move 600 391', 'tick 5', 'shot title', 'click 600 391', 'tick 5',
      'shot load-list', 'rclick 600 391', 'tick 5', 'shot title-again',
    ]), path.join(work, 'native-pad'), ['--settings', windowedSettings]);
    const page = await browser.context.newPage();
    page.on('pageerror', (e) => console.log('page error:', e.message));
    // A pad in the standard layout, as the browser's Gamepad API shows one; its buttons change
    // with a new timestamp, which is how pages see a press.
    await page.addInitScript(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      const pad = { id: 'Test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1, axes: [0, 0, 0, 0], buttons };
      let plugged = false;
      navigator.getGamepads = () => (plugged ? [pad] : []);
      window.testPad = {
        plug() {
          plugged = true;
          const e = new Event('gamepadconnected');
          Object.defineProperty(e, 'gamepad', { value: pad });
          window.dispatchEvent(e);
        },
        set(button, down) {
          buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
          pad.timestamp += 1;
        },
      };
    });
    await page.goto(`${server.url}index.html?zoom=1`);
    await startByGesture(page);
    const p = await canvasPoint(page, 600, 391);
    await page.mouse.move(p.x, p.y);
    await waitForFrame(page, path.join(native, 'title.png'), 'title');
    await page.evaluate(() => window.testPad.plug());
    const press = async (button) => {
      await page.evaluate((b) => window.testPad.set(b, true), button);
      await page.waitForTimeout(200);
      await page.evaluate((b) => window.testPad.set(b, false), button);
    };
    await press(0);
    await waitForFrame(page, path.join(native, 'load-list.png'), 'load list by the pad\'s A');
    await press(1);
    await waitForFrame(page, path.join(native, 'title-again.png'), 'title after the pad\'s B');
    await page.close();
  });
});

describe('audio for the engine', () => {
  it('starts with the first gesture; a tune\'s end and a sound\'s length reach the engine', async () => {
    // Headless Chromium may run audio before any gesture, so only the state after one is sure.
    const page = await openPage();
    await startByGesture(page);
    await page.waitForFunction(() => CorvanPage.audioState() === 'running');
    await settledFrame(page);
    await page.evaluate(() => {
      window.tunesEnded = 0;
      CorvanPage.module()._corvan_music_ended = () => { window.tunesEnded++; };
    });

    // A tune stopped by the engine is not reported as ended; one that runs out is, once.
    await page.evaluate(() => { CorvanPage.musicPlay('/game/MUSIC/win.mid', false); CorvanPage.musicStop(); });
    assert.equal(await page.evaluate(() => CorvanPage.musicPlaying()), false);
    assert.equal(await page.evaluate(() => { CorvanPage.musicPlay('/game/MUSIC/lose.mid', false); return CorvanPage.musicPlaying(); }), true);
    await page.waitForFunction(() => window.tunesEnded > 0, null, { timeout: 60000 });
    await page.waitForTimeout(500);
    assert.deepEqual(await page.evaluate(() => [window.tunesEnded, CorvanPage.musicPlaying()]), [1, false]);

    assert.equal(await page.evaluate(() => { CorvanPage.soundPlay('/game/MUSIC/hit.wav'); return CorvanPage.soundPlaying(); }), true);
    await page.waitForFunction(() => !CorvanPage.soundPlaying(), null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => CorvanPage.soundPlay('/game/MUSIC/none.wav')), 0);
    await page.close();
  });
});

describe('saves in the browser', () => {
  it('an imported slot survives a reload, loads from the title and exports as the same bytes', async () => {
    const nativeSaves = tempDir('saves');
    runNative(path.join(replays, 'week.txt'), path.join(work, 'native-week'), ['--save-dir', nativeSaves]);
    const slotFile = path.join(nativeSaves, 'CVSAVE1.DAT');
    assert.equal(fs.statSync(slotFile).size, 12764);
    const loadSaves = tempDir('load');
    fs.copyFileSync(slotFile, path.join(loadSaves, 'CVSAVE1.DAT'));
    // The page is windowed play, with its layer settings at their defaults (hover outlines,
    // hints): the native run takes the same settings from a file of its own.
    const windowedSettings = path.join(tempDir('settings'), 'settings.ini');
    fs.writeFileSync(windowedSettings, 'hints = yes\n');
    const native = runNative(writeInput(work, 'load.txt', [
      'wait 1000', 'move 600 391', 'click 600 391', 'tick 5', 'shot list',
      'move 609 165', 'click 609 165', 'expect-mode CommandTurn', 'tick 5', 'shot loaded',
    ]), path.join(work, 'native-load'), ['--save-dir', loadSaves, '--settings', windowedSettings]);

    const page = await openPage();
    await startByGesture(page);
    await page.selectOption('#slot', { value: '1' });
    await page.setInputFiles('#import-file', slotFile);
    await page.waitForFunction(() => /is now CVSAVE1\.DAT/.test(document.getElementById('message').textContent));

    await page.reload();
    await startByGesture(page);
    await click(page, 600, 391);
    await waitForFrame(page, path.join(native, 'list.png'), 'load list with the imported slot');
    await click(page, 609, 165);
    await waitForFrame(page, path.join(native, 'loaded.png'), 'the imported slot loaded');

    // F5 is the game's quick save here: the page stays, and the save outlives a reload.
    // Input through the DevTools protocol may not reach the browser's own shortcuts at all, so
    // the page's refusal is checked too: the browser's default action is cancelled.
    await page.evaluate(() => {
      window.stillThisPage = true;
      addEventListener('keydown', (e) => { if (e.key === 'F5') window.f5Cancelled = e.defaultPrevented; });
    });
    await page.keyboard.press('F5');
    await page.waitForTimeout(1000);
    assert.equal(await page.evaluate(() => window.stillThisPage), true, 'F5 did not reload the page');
    assert.equal(await page.evaluate(() => window.f5Cancelled), true, 'the page cancels the browser\'s F5');
    await page.reload();
    await page.waitForSelector('#loading', { state: 'hidden', timeout: 120000 });
    const quick = await page.evaluate(() => {
      const { FS } = CorvanPage.module();
      const p = '/persist/demo/SAVE/CVQUICK.DAT';
      return FS.analyzePath(p).exists ? FS.stat(p).size : 0;
    });
    assert.equal(quick, 12764, 'the quick save written before the reload is still there');

    await page.selectOption('#slot', { value: '1' });
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
    assert.equal(download.suggestedFilename(), 'CVSAVE1.DAT');
    assert.deepEqual(fs.readFileSync(await download.path()), fs.readFileSync(slotFile));
    await page.close();
    fs.rmSync(nativeSaves, { recursive: true, force: true });
    fs.rmSync(loadSaves, { recursive: true, force: true });
  });

  it('a file that is no save is refused with the reason', async () => {
    const bogus = path.join(work, 'CVSAVE0.DAT');
    fs.writeFileSync(bogus, Buffer.alloc(100));
    const page = await openPage();
    await startByGesture(page);
    await page.setInputFiles('#import-file', bogus);
    await page.waitForFunction(() => /not imported: .+/.test(document.getElementById('message').textContent));
    const exists = await page.evaluate(() => CorvanPage.module().FS.analyzePath('/persist/demo/SAVE/CVSAVE0.DAT').exists);
    assert.equal(exists, false);
    await page.close();
  });
});

describe('a game folder from disk', () => {
  it('plays the folder given through the directory picker', async () => {
    const folder = path.join(tempDir('folder'), 'MyGame');
    fs.mkdirSync(folder);
    for (const part of ['SIN', 'DAT', 'BMP', 'MUSIC'])
      fs.cpSync(path.join(demo, part), path.join(folder, part), { recursive: true });
    const native = runNative(writeInput(work, 'title.txt', ['wait 1000', 'expect-mode Title', 'shot title']),
      path.join(work, 'native-title'));
    const page = await openPage();
    await startByGesture(page);
    await page.setInputFiles('#folder-input', folder);
    await page.waitForFunction(() => /Playing MyGame/.test(document.getElementById('message').textContent),
      null, { timeout: 120000 });
    await waitForFrame(page, path.join(native, 'title.png'), 'title of the opened folder');
    const where = await page.evaluate(() => CorvanPage.module().FS.analyzePath('/game/SIN').exists);
    assert.equal(where, true);
    await page.close();
    fs.rmSync(path.dirname(folder), { recursive: true, force: true });
  });
});

describe('corvan-tool web', () => {
  it('publishes a game folder with a translation the page offers and plays', async () => {
    const out = tempDir('published');
    const lang = path.join(tempDir('lang'), 'fr');
    fs.cpSync(path.join(demo, 'lang/en'), lang, { recursive: true });
    const made = spawnSync(nativeTool, ['web', demo, out, '--lang', lang], { encoding: 'utf8', timeout: 300000 });
    assert.equal(made.status, 0, made.stderr);
    const native = runNative(writeInput(work, 'title-fr.txt', ['wait 1000', 'expect-mode Title', 'shot title']),
      path.join(work, 'native-title-fr'), ['--lang', lang]);

    const published = await serve({}, out);
    try {
      const page = await openPage('', published.url);
      await startByGesture(page);
      assert.deepEqual(await page.$$eval('#language option', (list) => list.map((o) => o.value)), ['', 'en', 'fr']);
      await Promise.all([page.waitForEvent('load'), page.selectOption('#language', { value: 'fr' })]);
      await startByGesture(page);
      await waitForFrame(page, path.join(native, 'title.png'), 'published title in the translation');
      await page.close();
    } finally {
      published.close();
      fs.rmSync(out, { recursive: true, force: true });
      fs.rmSync(path.dirname(lang), { recursive: true, force: true });
    }
  });
});
