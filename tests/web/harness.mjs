// What the page's tests and benchmark share: the native game's headless runs, a plain static
// server on 127.0.0.1 and Debian's Chromium driven by playwright-core.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(repo, 'web/package.json'));
const { chromium } = require('playwright-core');

export const site = path.resolve(process.env.CORVAN_WEB_SITE || path.join(repo, 'build-web/site'));
export const nativeBuild = path.resolve(process.env.CORVAN_BUILD || path.join(repo, 'build'));
export const nativeGame = path.join(nativeBuild, 'bin/corvan');
export const nativeTool = path.join(nativeBuild, 'bin/corvan-tool');
export const demo = path.join(nativeBuild, 'demo');
export const replays = path.join(repo, 'tests/demo/replays');

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `corvan-web-${name}-`));
}

// The native headless run: its shots are what the page must draw.
export function runNative(inputFile, shots, extra = []) {
  fs.mkdirSync(shots, { recursive: true });
  const run = spawnSync(nativeGame, ['--data', demo, '--headless', '--input', inputFile, '--shots', shots, ...extra],
    { encoding: 'utf8', timeout: 300000, env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  if (run.status !== 0)
    throw new Error(`native run of ${inputFile} failed (${run.status}): ${run.stderr}`);
  return shots;
}

export function writeInput(dir, name, lines) {
  const file = path.join(dir, name);
  fs.writeFileSync(file, lines.join('\n') + '\n');
  return file;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
    s.on('error', reject);
  });
}

// Serves the site as any static host would (python's server adds no headers of its own), with
// extra folders beside it for the tests' inputs.
export async function serve(extra = {}, siteDir = site) {
  const root = tempDir('root');
  for (const name of fs.readdirSync(siteDir))
    fs.symlinkSync(path.join(siteDir, name), path.join(root, name));
  for (const [name, dir] of Object.entries(extra))
    fs.symlinkSync(dir, path.join(root, name));
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port), '--directory', root],
    { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      const res = await fetch(url + 'site.json');
      if (res.ok) break;
    } catch (e) { /* not listening yet */ }
    await new Promise((r) => setTimeout(r, 100));
  }
  return { url, root, close: () => server.kill() };
}

export const chromiumArgs = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// A browser with a fresh profile; a persistent context, so IndexedDB outlives a reload.
export async function launch(options = {}) {
  const profile = tempDir('profile');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: chromiumArgs,
    // The canvas then sits on whole pixels (the page centres it), so a screenshot is the frame.
    viewport: { width: 1100, height: 725 },
    acceptDownloads: true,
    ...options,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}
