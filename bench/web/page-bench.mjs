// The web site as a player meets it, in headless Chromium on 127.0.0.1 from a plain static
// server that compresses nothing: bytes on the wire and time to the title; the tab's main-thread
// busy time while the title and a typed-out scene wait; the engine's speed in the page against
// the native build on the same replay.
//   node bench/web/page-bench.mjs [SECONDS]     (after make web; the site in build-web/site)
// Goals: under 12 MB, title within 3 s, idle under 2 % of a core, a frame within 2x native.
// A benchmark: the figures depend on the machine and its load.
import fs from 'node:fs';
import path from 'node:path';
import { decodePng } from '../../tests/web/png.mjs';
import { launch, replays, runNative, serve, tempDir, writeInput } from '../../tests/web/harness.mjs';

const seconds = Number(process.argv[2] || 10);
const work = tempDir('bench');

// Rows above the "click to start" line, which covers the bottom of the canvas until a gesture.
function sameTop(a, b, rows = 480) {
  return a.pixels.subarray(0, rows * a.width * 3).equals(b.pixels.subarray(0, rows * b.width * 3));
}

async function busyPercent(page, cdp) {
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await task();
  await page.waitForTimeout(seconds * 1000);
  return ((await task()) - before) / seconds * 100;
}

async function settle(page) {
  let last = await page.locator('#canvas').screenshot();
  for (let i = 0; i < 60; i++) {
    await page.waitForTimeout(500);
    const now = await page.locator('#canvas').screenshot();
    if (now.equals(last))
      return;
    last = now;
  }
}

const native = runNative(writeInput(work, 'title.txt', ['wait 1000', 'expect-mode Title', 'shot title']),
  path.join(work, 'native'));
const title = decodePng(fs.readFileSync(path.join(native, 'title.png')));
const server = await serve({ replays });
const browser = await launch();
const results = {};
try {
  const page = await browser.context.newPage();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  // The context sees the workers' requests too (the page fetches its packs in workers).
  let wire = 0;
  browser.context.on('requestfinished', async (request) => {
    const sizes = await request.sizes();
    wire += Math.max(0, sizes.responseBodySize) + Math.max(0, sizes.responseHeadersSize);
  });

  const start = Date.now();
  await page.goto(`${server.url}index.html?zoom=1`);
  for (;;) {
    if (sameTop(decodePng(await page.locator('#canvas').screenshot()), title))
      break;
    if (Date.now() - start > 120000)
      throw new Error('the title did not show within 2 minutes');
    await page.waitForTimeout(50);
  }
  results.titleSeconds = (Date.now() - start) / 1000;
  results.wireMB = wire / 1048576;

  await page.click('#message', { force: true });
  await page.waitForTimeout(1000);
  results.titleIdlePercent = await busyPercent(page, cdp);

  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.click(box.x + 600, box.y + 330);
  await settle(page);
  results.sceneIdlePercent = await busyPercent(page, cdp);
  await page.close();

  // The same replay in the page and natively: the run's time per frame, as a ratio.
  const input = path.join(replays, 'festival.txt');
  const nativeStart = process.hrtime.bigint();
  runNative(input, path.join(work, 'native-festival'));
  results.nativeReplayMs = Number(process.hrtime.bigint() - nativeStart) / 1e6;
  const replay = await browser.context.newPage();
  await replay.goto(`${server.url}index.html?input=replays/festival.txt`);
  await replay.waitForFunction(() => /^corvan: (done|failed)/.test(document.title), null, { timeout: 600000 });
  results.pageReplayMs = await replay.evaluate(() => window.corvanRunMs);
  results.replayRatio = results.pageReplayMs / results.nativeReplayMs;
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}

const line = (name, value, goal) => console.log(`${name.padEnd(42)} ${value.padStart(10)}   goal ${goal}`);
line('bytes on the wire to the title (MB)', results.wireMB.toFixed(2), '< 12');
line('time to the title (s)', results.titleSeconds.toFixed(2), '< 3');
line(`main thread busy, title waiting (% core, ${seconds} s)`, results.titleIdlePercent.toFixed(2), '< 2');
line(`main thread busy, scene waiting (% core, ${seconds} s)`, results.sceneIdlePercent.toFixed(2), '< 2');
line('festival replay, native (ms)', results.nativeReplayMs.toFixed(0), '');
line('festival replay, in the page (ms)', results.pageReplayMs.toFixed(0), '');
line('page / native, same frames', results.replayRatio.toFixed(2), '< 2');
