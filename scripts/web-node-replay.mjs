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
import zlib from "node:zlib";
import { createRequire } from "node:module";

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
function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let at = 8, width = 0, height = 0, colorType = 0, depth = 0, interlace = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      depth = data[8];
      colorType = data[9];
      interlace = data[12];
    } else if (type === "IDAT") {
      idat.push(data);
    }
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[colorType];
  if (depth !== 8 || !channels || interlace) throw new Error(`PNG kind not read here (type ${colorType}, depth ${depth})`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = new Uint32Array(width * height);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x)
      pixels[y * width + x] = (line[x * channels] << 16) | (line[x * channels + 1] << 8) | line[x * channels + 2];
    previous = line;
  }
  return { width, height, pixels };
}

async function runWeb(engineDir, gameDir, input, shotsDir) {
  const createCorvan = require(path.resolve(engineDir, "corvan.js"));
  const stderr = [];
  const module = await createCorvan({
    wasmBinary: fs.readFileSync(path.join(engineDir, "corvan.wasm")),
    print: () => {},
    printErr: (line) => stderr.push(line),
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
      console.log(`${name}: the web run failed (status ${web.status}): ${web.stderr.at(-1) ?? ""}`);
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
        console.log(`${name}/${shot}: ${diff < 0 ? "size differs" : diff + " pixels differ"}`);
        ++differing;
      }
    }
    const extra = fs.readdirSync(webShots).filter((n) => !shots.includes(n));
    for (const shot of extra) console.log(`${name}/${shot}: only in the web run`);
    console.log(`${name}: ${shots.length} shots, ${differing + extra.length} differ ` +
                `(native ${nativeMs} ms, web ${webMs} ms)`);
    failures += differing + extra.length;
  }
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
