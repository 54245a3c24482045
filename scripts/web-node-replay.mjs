// Plays headless input files in the browser build under node and compares every shot, pixel
// by pixel, with the native build's shots of the same input. Exit status 0 when all match.
//
//   node scripts/web-node-replay.mjs ENGINE_DIR NATIVE_CORVAN GAME_DIR INPUT...
//
// ENGINE_DIR holds corvan.js and corvan.wasm; NATIVE_CORVAN is the desktop binary. The fonts
// the desktop finds through fontconfig are given to the browser build as the page gives them,
// in /fonts.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { decodePng as decodeRgbPng } from "../tests/web/png.mjs";

const require = createRequire(import.meta.url);

// The faces fontconfig picks on Debian for the game's text and the engine's fallbacks.
const kFonts = [
  "/usr/share/fonts/truetype/arphic/uming.ttc",
  "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
  "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
  "/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf",
];

// RGB(A) pixels of an 8-bit, non-interlaced PNG as 0xRRGGBB numbers.
// The shots as one 0xRRGGBB number a pixel, from the page tests' PNG decoder.
function decodePng(bytes) {
  const { width, height, pixels: rgb } = decodeRgbPng(bytes);
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; ++i)
    pixels[i] = (rgb[i * 3] << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2];
  return { width, height, pixels };
}

async function runWeb(engineDir, gameDir, input, shotsDir) {
  const createCorvan = require(path.resolve(engineDir, "corvan.js"));
  const stderr = [];
  const module = await createCorvan({
    wasmBinary: fs.readFileSync(path.join(engineDir, "corvan.wasm")),
    print: () => {},
    printErr: (line) => stderr.push(line),
    // The runtime ends with the run; without this it would end node's process too.
    quit: (status, toThrow) => {
      throw toThrow;
    },
  });
  const FS = module.FS;
  FS.mkdir("/game");
  FS.mount(module.NODEFS, { root: path.resolve(gameDir) }, "/game");
  FS.mkdir("/fonts");
  for (const font of kFonts)
    if (fs.existsSync(font)) FS.writeFile("/fonts/" + path.basename(font), fs.readFileSync(font));
  FS.writeFile("/input.txt", fs.readFileSync(input));
  let status;
  try {
    status = module.callMain(["--data", "/game", "--headless", "--input", "/input.txt", "--shots", "/shots"]);
  } catch (e) {
    status = e && typeof e.status === "number" ? e.status : (() => { throw e; })();
  }
  fs.mkdirSync(shotsDir, { recursive: true });
  if (status !== 0) return { status, stderr };
  for (const name of FS.readdir("/shots").filter((n) => n.endsWith(".png")))
    fs.writeFileSync(path.join(shotsDir, name), FS.readFile("/shots/" + name));
  return { status, stderr };
}

async function main() {
  const [engineDir, nativeCorvan, gameDir, ...inputs] = process.argv.slice(2);
  if (!inputs.length) {
    console.error("usage: node scripts/web-node-replay.mjs ENGINE_DIR NATIVE_CORVAN GAME_DIR INPUT...");
    process.exit(2);
  }
  // The page's build looks for fetch first and cannot fetch a file path; node reads the file.
  delete globalThis.fetch;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "corvan-web-replay-"));
  let failures = 0;
  for (const input of inputs) {
    const name = path.basename(input, ".txt");
    const nativeShots = path.join(work, name, "native");
    const webShots = path.join(work, name, "web");
    let started = Date.now();
    execFileSync(nativeCorvan, ["--data", gameDir, "--headless", "--input", input, "--shots", nativeShots], {
      stdio: ["ignore", "ignore", "inherit"],
    });
    const nativeMs = Date.now() - started;
    started = Date.now();
    const web = await runWeb(engineDir, gameDir, input, webShots);
    const webMs = Date.now() - started;
    if (web.status !== 0) {
      console.log(`${name}: the web run failed (status ${web.status}):\n  ${web.stderr.join("\n  ")}`);
      ++failures;
      continue;
    }
    const shots = fs.readdirSync(nativeShots).filter((n) => n.endsWith(".png")).sort();
    let differing = 0;
    for (const shot of shots) {
      const webFile = path.join(webShots, shot);
      if (!fs.existsSync(webFile)) {
        console.log(`${name}/${shot}: missing from the web run`);
        ++differing;
        continue;
      }
      const a = decodePng(fs.readFileSync(path.join(nativeShots, shot)));
      const b = decodePng(fs.readFileSync(webFile));
      let diff = a.width === b.width && a.height === b.height ? 0 : -1;
      if (diff === 0) for (let i = 0; i < a.pixels.length; ++i) if (a.pixels[i] !== b.pixels[i]) ++diff;
      if (diff !== 0) {
        let box = "";
        if (diff > 0) {
          let x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
          for (let i = 0; i < a.pixels.length; ++i)
            if (a.pixels[i] !== b.pixels[i]) {
              const x = i % a.width, y = Math.floor(i / a.width);
              x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
            }
          box = ` in (${x0},${y0})-(${x1},${y1})`;
        }
        console.log(`${name}/${shot}: ${diff < 0 ? "size differs" : diff + " pixels differ" + box}`);
        ++differing;
      }
    }
    const extra = fs.readdirSync(webShots).filter((n) => !shots.includes(n));
    for (const shot of extra) console.log(`${name}/${shot}: only in the web run`);
    console.log(`${name}: ${shots.length} shots, ${differing + extra.length} differ ` +
                `(native ${nativeMs} ms, web ${webMs} ms)`);
    failures += differing + extra.length;
  }
  if (process.env.CORVAN_KEEP_SHOTS) console.log(`shots kept in ${work}`);
  else fs.rmSync(work, { recursive: true, force: true });
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
