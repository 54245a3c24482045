// The page around Corvan's WebAssembly engine: loads the site's packs with a progress bar,
// unpacks them into the engine's file system, keeps the save folder in IndexedDB, plays music
// and sounds for the engine, and turns buttons, keys and touches into what the game expects.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const query = new URLSearchParams(location.search);
  const replayInput = query.get('input');
  const GAME_PREFS = 'corvan.language';

  // Browser shortcuts that are the game's keys. Registered before the engine's own listeners,
  // and only preventDefault: the engine still sees the key.
  const ALWAYS_GAME_KEYS = new Set(['F1', 'F5', 'F9', 'F11', 'F12']);
  const CANVAS_KEYS = new Set(['PageUp', 'PageDown', 'Escape', 'Tab', 'Backspace',
    'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']);
  function isFormControl(target) {
    return target instanceof HTMLElement && target.closest('input, select, button, textarea') !== null;
  }
  window.addEventListener('keydown', (e) => {
    if (ALWAYS_GAME_KEYS.has(e.key) || (CANVAS_KEYS.has(e.key) && !isFormControl(e.target)))
      e.preventDefault();
  }, true);

  function say(text) { $('message').textContent = text; }

  function fail(reason) {
    console.error(reason);
    $('loading-label').textContent = 'Corvan could not start: ' + reason;
    if (replayInput)
      document.title = 'corvan: failed: ' + reason;
  }

  // Fetches every item at once and gives a promise for each, so what needs only some of them
  // can start early; the bar counts the bytes on the wire against the manifest's sizes. Each
  // item is fetched and unpacked by a worker of its own, off the page's thread, which the
  // engine needs meanwhile: `.gz` items are unpacked while they stream in, and `.tar.gz` packs
  // straight into their files, each copied once.
  function fetchEach(items, label) {
    const total = items.reduce((sum, it) => sum + it.bytes, 0);
    const loaded = items.map(() => 0);
    const draw = () => {
      const sum = loaded.reduce((a, b) => a + b, 0);
      $('loading-label').textContent = label;
      $('loading-bar').value = total ? Math.min(1, sum / total) : 1;
      $('loading-bytes').textContent =
        `${(sum / 1048576).toFixed(1)} MB of ${(total / 1048576).toFixed(1)} MB`;
    };
    let drawing = false;
    const show = () => {
      if (drawing)
        return;
      drawing = true;
      requestAnimationFrame(() => { drawing = false; draw(); });
    };
    $('loading').hidden = false;
    draw();
    return items.map((it, i) => new Promise((resolve, reject) => {
      const worker = takeUnpackWorker();
      worker.onmessage = ({ data }) => {
        if (data.loaded !== undefined) {
          loaded[i] = data.loaded;
          show();
        }
        if (data.error === undefined && data.result === undefined)
          return;
        worker.terminate();
        if (data.error !== undefined)
          reject(new Error(data.error));
        else
          resolve(data.result);
      };
      worker.onerror = (e) => { worker.terminate(); reject(new Error(`${it.url}: ${e.message}`)); };
      // `after`: an item needed later waits for it, leaving the cores to what is needed first.
      Promise.resolve(it.after).then(() => worker.postMessage({ url: new URL(it.url, location.href).href }));
    }));
  }

  // A worker takes a few hundred milliseconds to start: the page starts four (the engine, the
  // game's two packs, the SoundFont) at once, while it still fetches the site's description.
  const unpackSource = URL.createObjectURL(new Blob([`(${unpackWorker})()`], { type: 'text/javascript' }));
  const spareUnpackWorkers = [0, 1, 2, 3].map(() => new Worker(unpackSource));
  function takeUnpackWorker() {
    return spareUnpackWorkers.pop() || new Worker(unpackSource);
  }

  async function fetchAll(items, label) {
    return Promise.all(fetchEach(items, label));
  }

  // A worker's whole source (it runs from its text, so it uses nothing from outside).
  function unpackWorker() {
    'use strict';
    const PROGRESS_STEP = 1 << 18;
    self.onmessage = async ({ data: { url } }) => {
      try {
        const res = await fetch(url);
        if (!res.ok)
          throw new Error(`${url}: ${res.status} ${res.statusText}`);
        let loaded = 0;
        let told = 0;
        const counted = res.body.pipeThrough(new TransformStream({
          transform(chunk, ctl) {
            loaded += chunk.byteLength;
            if (loaded - told >= PROGRESS_STEP) {
              told = loaded;
              postMessage({ loaded });
            }
            ctl.enqueue(chunk);
          },
        }));
        const stream = url.endsWith('.gz') ? counted.pipeThrough(new DecompressionStream('gzip')) : counted;
        if (url.endsWith('.tar.gz')) {
          const files = await untarStream(stream);
          postMessage({ loaded, result: files }, files.map((f) => f.data.buffer));
        } else {
          const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
          postMessage({ loaded, result: bytes }, [bytes.buffer]);
        }
      } catch (e) {
        postMessage({ error: String((e && e.message) || e) });
      }
    };

    // The packs are ustar archives: 512-byte headers, octal sizes, names split into
    // prefix/name. Each file's bytes are copied once, from the stream's chunks into a buffer
    // of its own size (which the page can then be handed without a copy).
    async function untarStream(stream) {
      const text = new TextDecoder();
      const files = [];
      const header = new Uint8Array(512);
      let headerFill = 0;
      let file = null;      // { path, data } being filled, or null while a header is read
      let fileFill = 0;
      let skip = 0;         // padding (or an entry that is not a file) still to pass over
      let ended = false;
      const field = (at, len) => {
        let end = at;
        while (end < at + len && header[end] !== 0) end++;
        return text.decode(header.subarray(at, end));
      };
      const startEntry = () => {
        const name = field(0, 100);
        if (!name) {
          ended = true;
          return;
        }
        const size = parseInt(field(124, 12).trim() || '0', 8);
        const type = String.fromCharCode(header[156] || 48);
        const prefix = field(345, 155);
        const padded = Math.ceil(size / 512) * 512;
        if (type === '0' || type === '7') {
          file = { path: prefix ? `${prefix}/${name}` : name, data: new Uint8Array(size) };
          fileFill = 0;
          skip = padded - size;
          files.push(file);
          if (size === 0)
            file = null;
        } else {
          skip = padded;
        }
      };
      const reader = stream.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done)
          break;
        let at = 0;
        while (at < value.length && !ended) {
          if (file) {
            const n = Math.min(value.length - at, file.data.length - fileFill);
            file.data.set(value.subarray(at, at + n), fileFill);
            fileFill += n;
            at += n;
            if (fileFill === file.data.length)
              file = null;
          } else if (skip > 0) {
            const n = Math.min(value.length - at, skip);
            skip -= n;
            at += n;
          } else {
            const n = Math.min(value.length - at, 512 - headerFill);
            header.set(value.subarray(at, at + n), headerFill);
            headerFill += n;
            at += n;
            if (headerFill === 512) {
              headerFill = 0;
              startEntry();
            }
          }
        }
      }
      if (file)
        throw new Error(`${file.path}: the pack ends inside the file`);
      return files;
    }
  }

  function mkdirTree(FS, dir) {
    let path = '';
    for (const part of dir.split('/').filter(Boolean)) {
      path += '/' + part;
      try { FS.mkdir(path); } catch (e) { if (!FS.analyzePath(path).exists) throw e; }
    }
  }

  // The file system takes the unpacked buffers as they are instead of copying 90 MB once more.
  // The game never writes into these files in place (what it writes goes to the save folder),
  // so a buffer shared with a later game (the fonts, the engine's texts) stays as it came.
  function writeFiles(FS, root, files) {
    for (const { path, data } of files) {
      const full = `${root}/${path}`.replace(/\/+/g, '/');
      mkdirTree(FS, full.slice(0, full.lastIndexOf('/')));
      FS.writeFile(full, data, { canOwn: true });
    }
  }

  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`${src} did not load`));
      document.head.append(s);
    });
  }

  // The tick a standard MIDI file reaches after `ms`, through its tempo changes (500000 us per
  // quarter until the first), so a tune can resume where it was stopped.
  function midiTickAt(bytes, ms) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (ms <= 0 || bytes.length < 14 || view.getUint32(0) !== 0x4d546864)
      return 0;
    const division = view.getUint16(12);
    if (division & 0x8000)
      return Math.round(ms / 1000 * (256 - (division >> 8)) * (division & 0xff));
    const tempos = [];
    for (let at = 8 + view.getUint32(4); at + 8 <= bytes.length;) {
      const length = view.getUint32(at + 4);
      const end = Math.min(bytes.length, at + 8 + length);
      if (view.getUint32(at) === 0x4d54726b) {
        let p = at + 8, tick = 0, status = 0;
        const vlq = () => { let v = 0, b; do { b = bytes[p++]; v = (v << 7) | (b & 0x7f); } while (b & 0x80 && p < end); return v; };
        while (p < end) {
          tick += vlq();
          let type = bytes[p];
          if (type & 0x80) { p++; status = type; } else { type = status; }
          if (type === 0xff) {
            const meta = bytes[p++];
            const len = vlq();
            if (meta === 0x51 && len === 3)
              tempos.push([tick, (bytes[p] << 16) | (bytes[p + 1] << 8) | bytes[p + 2]]);
            p += len;
          } else if (type === 0xf0 || type === 0xf7) {
            p += vlq();
          } else {
            p += (type & 0xe0) === 0xc0 ? 1 : 2;
          }
        }
      }
      at = end;
    }
    tempos.sort((a, b) => a[0] - b[0]);
    let tick = 0, usPerQuarter = 500000, left = ms * 1000;
    for (const [at, tempo] of tempos) {
      const span = (at - tick) * usPerQuarter / division;
      if (span >= left) break;
      left -= span;
      tick = at;
      usPerQuarter = tempo;
    }
    return Math.round(tick + left * division / usPerQuarter);
  }

  // Music through FluidSynth (js-synthesizer) with the desktop's SoundFont, sounds through
  // WebAudio. The context stays suspended until the first gesture, as browsers require.
  const audio = {
    ctx: null, synth: null, musicGain: null, soundGain: null,
    musicToken: 0, musicOn: false, sounds: new Set(),

    // The synthesizer may only come up once the context runs (an audio worklet's processor is
    // not started before), so tunes asked for earlier wait for `ready`.
    ready: null,

    // Set up once the game runs: making an AudioContext can take the page's thread for half a
    // second, which the start of the page needs more. A tune asked for before waits here.
    pendingSetUp: false,
    early: null,
    gestured: false,

    // `soundFont`: its bytes, or a promise of them.
    setUp(soundFont, lib) {
      this.pendingSetUp = false;
      const early = this.early;
      this.early = null;
      if (typeof AudioContext === 'undefined')
        return;
      this.ctx = new AudioContext();
      // A gesture that came while the page was still loading counts.
      if (this.gestured)
        this.ctx.resume();
      this.musicGain = this.ctx.createGain();
      this.soundGain = this.ctx.createGain();
      this.musicGain.connect(this.ctx.destination);
      this.soundGain.connect(this.ctx.destination);
      this.ready = this.startSynth(soundFont, lib).catch((e) => {
        console.warn('no music:', e);
        say('Music is off: ' + e.message);
        this.synth = null;
      });
      if (early)
        this.musicPlay(...early);
    },

    async startSynth(soundFont, lib) {
      await loadScript(lib.synthesizer);
      soundFont = await soundFont;
      let synth;
      let node;
      if (this.ctx.audioWorklet && window.isSecureContext) {
        // The synthesizer renders on the audio thread, so a playing tune costs the page nothing.
        await this.ctx.audioWorklet.addModule(lib.fluidsynth);
        await this.ctx.audioWorklet.addModule('corvan-synth-status.js');
        await this.ctx.audioWorklet.addModule(lib.worklet);
        synth = new JSSynth.AudioWorkletNodeSynthesizer();
        synth.init(this.ctx.sampleRate);
        node = synth.createAudioNode(this.ctx);
      } else {
        await loadScript(lib.fluidsynth);
        await JSSynth.waitForReady();
        synth = new JSSynth.Synthesizer();
        synth.init(this.ctx.sampleRate);
        node = synth.createAudioNode(this.ctx, 8192);
      }
      node.connect(this.musicGain);
      synth.setGain(0.6);
      await synth.loadSFont(soundFont.buffer.slice(soundFont.byteOffset, soundFont.byteOffset + soundFont.byteLength));
      this.synth = synth;
    },

    start() {
      this.gestured = true;
      if (this.ctx && this.ctx.state !== 'running')
        this.ctx.resume();
    },

    musicPlay(bytes, loop, fromMs, ended) {
      if (!this.ready) {
        if (this.pendingSetUp) {
          this.early = [bytes, loop, fromMs, ended];
          this.musicOn = true;
        }
        return;
      }
      const token = ++this.musicToken;
      this.musicOn = true;
      let synth;
      this.ready
        .then(() => {
          synth = this.synth;
          if (!synth || token !== this.musicToken)
            throw new Error('cancelled');
          synth.stopPlayer();
          return synth.resetPlayer();
        })
        .then(() => synth.addSMFDataToPlayer(bytes.slice().buffer))
        .then(() => {
          if (token !== this.musicToken)
            return undefined;
          synth.setPlayerLoop(loop ? -1 : 1);
          const from = midiTickAt(bytes, fromMs);
          if (from > 0)
            synth.seekPlayer(from);
          return synth.playPlayer().then(() => synth.waitForPlayerStopped());
        })
        .then(() => {
          if (token === this.musicToken && this.musicOn) {
            this.musicOn = false;
            ended();
          }
        })
        .catch((e) => {
          if (token !== this.musicToken) return;
          if (e.message !== 'cancelled') console.warn('music:', e);
          this.musicOn = false;
        });
    },

    musicStop() {
      ++this.musicToken;
      this.musicOn = false;
      this.early = null;
      if (this.synth) {
        this.synth.stopPlayer();
        this.synth.midiAllSoundsOff();
      }
    },

    soundPlay(bytes) {
      if (!this.ctx)
        return 0;
      // A sound counts as playing from the call on: the engine's wait must not end while the
      // file is still being decoded. Its length comes from the decoded buffer, not from
      // `ended`, which a suspended context never fires.
      const sound = { until: Infinity, source: null };
      this.sounds.add(sound);
      this.ctx.decodeAudioData(bytes.slice().buffer).then((buffer) => {
        if (!this.sounds.has(sound))
          return;
        sound.until = performance.now() + buffer.duration * 1000;
        if (this.ctx.state === 'running') {
          sound.source = this.ctx.createBufferSource();
          sound.source.buffer = buffer;
          sound.source.connect(this.soundGain);
          sound.source.start();
        }
      }, (e) => { console.warn('sound:', e); this.sounds.delete(sound); });
      return 1;
    },

    soundStop() {
      for (const s of this.sounds)
        if (s.source) s.source.stop();
      this.sounds.clear();
    },

    soundPlaying() {
      const now = performance.now();
      for (const s of this.sounds)
        if (s.until <= now) this.sounds.delete(s);
      return this.sounds.size > 0;
    },
  };

  // Touch: a tap is a left click, a long press or a two-finger tap a right click, a two-finger
  // drag turns the wheel. The touches never reach the engine's own handlers, which would make
  // clicks of their own.
  function setUpTouch(screen) {
    const LONG_PRESS_MS = 500;
    const SLOP = 10;
    let start = null;
    let timer = 0;
    let longDone = false;
    let twoFinger = null;

    const mouse = (type, x, y, button) => {
      $('canvas').dispatchEvent(new MouseEvent(type, {
        bubbles: true, cancelable: true, view: window, clientX: x, clientY: y,
        button, buttons: type === 'mouseup' ? 0 : (button === 2 ? 2 : 1),
      }));
    };
    const click = (x, y, button) => {
      mouse('mousemove', x, y, 0);
      mouse('mousedown', x, y, button);
      mouse('mouseup', x, y, button);
    };
    const mid = (touches) => ({
      x: (touches[0].clientX + touches[1].clientX) / 2,
      y: (touches[0].clientY + touches[1].clientY) / 2,
    });

    const options = { capture: true, passive: false };
    screen.addEventListener('touchstart', (e) => {
      e.preventDefault();
      e.stopPropagation();
      clearTimeout(timer);
      if (e.touches.length >= 2) {
        start = null;
        const m = mid(e.touches);
        twoFinger = { x: m.x, y: m.y, lastY: m.y, moved: false };
        return;
      }
      const t = e.touches[0];
      start = { x: t.clientX, y: t.clientY };
      longDone = false;
      timer = setTimeout(() => {
        if (start) {
          longDone = true;
          click(start.x, start.y, 2);
        }
      }, LONG_PRESS_MS);
    }, options);
    screen.addEventListener('touchmove', (e) => {
      e.preventDefault();
      e.stopPropagation();
      if (twoFinger && e.touches.length >= 2) {
        const m = mid(e.touches);
        const dy = m.y - twoFinger.lastY;
        if (Math.abs(m.y - twoFinger.y) > SLOP)
          twoFinger.moved = true;
        if (twoFinger.moved && dy !== 0) {
          $('canvas').dispatchEvent(new WheelEvent('wheel', {
            bubbles: true, cancelable: true, clientX: m.x, clientY: m.y, deltaY: dy, deltaMode: 0,
          }));
          twoFinger.lastY = m.y;
        }
        return;
      }
      const t = e.touches[0];
      if (start && Math.hypot(t.clientX - start.x, t.clientY - start.y) > SLOP) {
        clearTimeout(timer);
        start = null;
      }
    }, options);
    screen.addEventListener('touchend', (e) => {
      e.preventDefault();
      e.stopPropagation();
      clearTimeout(timer);
      if (twoFinger) {
        if (e.touches.length === 0) {
          if (!twoFinger.moved)
            click(twoFinger.x, twoFinger.y, 2);
          twoFinger = null;
        }
        return;
      }
      if (start && !longDone)
        click(start.x, start.y, 0);
      start = null;
    }, options);
    screen.addEventListener('touchcancel', (e) => {
      e.stopPropagation();
      clearTimeout(timer);
      start = null;
      twoFinger = null;
    }, options);
  }

  // The frame keeps its aspect ratio and fills the room beside the buttons; `?zoom=N` asks for
  // a whole-number scale instead.
  function fitCanvas() {
    const zoom = Number(query.get('zoom'));
    let w;
    if (zoom > 0) {
      w = 800 * zoom;
    } else {
      const buttons = $('buttons').getBoundingClientRect();
      const wide = innerWidth > innerHeight;
      const roomW = innerWidth - (wide ? buttons.width + 24 : 0);
      const roomH = innerHeight - (wide ? 0 : buttons.height + 24);
      w = Math.max(200, Math.min(roomW, roomH * 800 / 625));
      if (document.fullscreenElement)
        w = Math.min(innerWidth, innerHeight * 800 / 625);
    }
    document.documentElement.style.setProperty('--canvas-w', `${Math.floor(w)}px`);
    document.documentElement.style.setProperty('--canvas-h', `${Math.floor(w * 625 / 800)}px`);
  }

  let current = null;  // { module, gameId, saveDir }
  let syncTimer = 0;
  let syncing = null;

  function syncNow() {
    if (!current)
      return Promise.resolve();
    const { FS } = current.module;
    const run = () => new Promise((resolve) => FS.syncfs(false, (err) => {
      if (err) say('Saving to the browser failed: ' + err);
      resolve();
    }));
    syncing = (syncing || Promise.resolve()).then(run);
    return syncing;
  }

  const CorvanPage = {
    // The running engine and the audio context's state, for the console and the page's tests.
    module() { return current && current.module; },
    audioState() { return audio.ctx ? audio.ctx.state : 'none'; },
    persist() {
      clearTimeout(syncTimer);
      syncTimer = setTimeout(syncNow, 100);
    },
    musicPlay(path, loop, fromMs) {
      const m = current && current.module;
      if (!m)
        return;
      let bytes;
      try { bytes = m.FS.readFile(path); } catch (e) { return; }
      audio.musicPlay(bytes, loop, fromMs || 0, () => m._corvan_music_ended());
    },
    musicStop() { audio.musicStop(); },
    musicSetVolume(v) { if (audio.musicGain) audio.musicGain.gain.value = v / 100; },
    musicPlaying() { return audio.musicOn; },
    soundPlay(path) {
      const m = current && current.module;
      try { return audio.soundPlay(m.FS.readFile(path)); } catch (e) { return 0; }
    },
    soundStop() { audio.soundStop(); },
    soundPlaying() { return audio.soundPlaying(); },
    soundSetVolume(v) { if (audio.soundGain) audio.soundGain.gain.value = v / 100; },
    savedScreenshot(path) {
      const m = current && current.module;
      try {
        download(path.slice(path.lastIndexOf('/') + 1), m.FS.readFile(path), 'image/png');
      } catch (e) { say('No screenshot: ' + e); }
    },
    // The frame's scaling, as the engine's sharp/smooth setting says.
    setSmooth(on) { $('canvas').classList.toggle('smooth', !!on); },
    quit() {
      syncNow();
      audio.musicStop();
      audio.soundStop();
      $('ended').hidden = false;
    },
  };
  globalThis.CorvanPage = CorvanPage;

  // `wasm` and `files` may be promises: the engine compiles while the game still streams in.
  async function startModule(site, wasm, files, options) {
    const canvas = $('canvas');
    const stderr = [];
    // (The engine's script is in once its bytes are: `wasm` waits for both.)
    const wasmBinary = await wasm;
    const module = await createCorvan({
      canvas,
      wasmBinary,
      print: (line) => console.log(line),
      printErr: (line) => { stderr.push(line); console.warn(line); },
      locateFile: (name) => name,
    });
    module.stderr = stderr;
    const { FS } = module;
    if (options.beforeFiles)
      await options.beforeFiles(module);
    for (const [root, entries] of await files)
      writeFiles(FS, root, entries);
    // The settings file follows HOME into IndexedDB; the engine's texts follow the browser's
    // language. An engine built without ENV keeps its defaults.
    let env = null;
    try { env = module.ENV; } catch (e) { /* not exported */ }
    if (env) {
      env.HOME = `/persist/${options.gameId}`;
      // A replay is the same run whatever the browser's language, as a native one under C.
      if (!replayInput)
        env.LANG = `${(navigator.language || 'en').replace('-', '_')}.UTF-8`;
    }
    return module;
  }

  async function mountPersist(module, gameId) {
    const { FS, IDBFS } = module;
    FS.mkdir('/persist');
    FS.mount(IDBFS, {}, '/persist');
    await new Promise((resolve) => FS.syncfs(true, (err) => {
      if (err) say('The browser keeps no saves here: ' + err);
      resolve();
    }));
    mkdirTree(FS, `/persist/${gameId}/SAVE`);
  }

  function playArgs(gameId) {
    const args = ['--data', '/game', '--save-dir', `/persist/${gameId}/SAVE`];
    const lang = $('language').value;
    if (lang)
      args.push('--lang', lang);
    return args;
  }

  async function runReplay(site, wasm, packs) {
    const res = await fetch(replayInput);
    if (!res.ok)
      throw new Error(`${replayInput}: ${res.status}`);
    const input = new Uint8Array(await res.arrayBuffer());
    const module = await startModule(site, wasm, packs, { gameId: site.gameId });
    const { FS } = module;
    FS.writeFile('/input.txt', input);
    mkdirTree(FS, '/shots');
    const args = ['--data', '/game', '--headless', '--input', '/input.txt', '--shots', '/shots'];
    if (query.get('epoch'))
      args.push('--epoch', query.get('epoch'));
    $('loading-label').textContent = 'Replaying ' + replayInput;
    const began = performance.now();
    const status = module.callMain(args);
    window.corvanRunMs = performance.now() - began;
    const shots = {};
    for (const name of FS.readdir('/shots').filter((n) => n.endsWith('.png')).sort()) {
      const data = FS.readFile(`/shots/${name}`);
      let binary = '';
      for (let i = 0; i < data.length; i += 0x8000)
        binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      shots[name.slice(0, -4)] = 'data:image/png;base64,' + btoa(binary);
    }
    window.corvanShots = shots;
    $('loading').hidden = true;
    if (status === 0) {
      document.title = 'corvan: done';
    } else {
      const reason = module.stderr.length ? module.stderr[module.stderr.length - 1] : `exit status ${status}`;
      document.title = 'corvan: failed: ' + reason;
    }
  }

  // `shownAfter`: what must be in before the loading bar gives way to the game; `started`: what
  // to do once the game runs.
  async function play(site, wasm, packs, gameId, { shownAfter = null, started = null } = {}) {
    if (current && current.module.pauseMainLoop) {
      // A second game replaces the first: its loop stops and it gets a canvas of its own.
      current.module.pauseMainLoop();
      audio.musicStop();
      audio.soundStop();
      const fresh = $('canvas').cloneNode(false);
      $('canvas').replaceWith(fresh);
    }
    const module = await startModule(site, wasm, packs, { gameId, beforeFiles: (m) => mountPersist(m, gameId) });
    current = { module, gameId, saveDir: `/persist/${gameId}/SAVE` };
    const status = module.callMain(playArgs(gameId));
    if (status) {
      const reason = module.stderr.length ? module.stderr[module.stderr.length - 1] : `exit status ${status}`;
      fail(reason);
      return;
    }
    await shownAfter;
    $('loading').hidden = true;
    $('canvas').focus();
    if (started)
      started();
  }

  function slotPath() {
    return `${current.saveDir}/CVSAVE${$('slot').value}.DAT`;
  }

  function setUpButtons(site, wasm) {
    $('export').onclick = () => {
      if (!current) return;
      const { FS } = current.module;
      const path = slotPath();
      if (!FS.analyzePath(path).exists) {
        say(`${path.slice(path.lastIndexOf('/') + 1)} is empty.`);
        return;
      }
      download(path.slice(path.lastIndexOf('/') + 1), FS.readFile(path), 'application/octet-stream');
    };
    $('import').onclick = () => $('import-file').click();
    $('import-file').onchange = async () => {
      const file = $('import-file').files[0];
      $('import-file').value = '';
      if (!file || !current) return;
      const { FS } = current.module;
      FS.writeFile('/tmp/import.dat', new Uint8Array(await file.arrayBuffer()));
      const slot = Number($('slot').value);
      const why = current.module.ccall('corvan_import_slot', 'string', ['number', 'string'], [slot, '/tmp/import.dat']);
      // Said once it is in the browser's storage, so a reload straight after keeps it.
      if (!why)
        await syncNow();
      say(why ? `${file.name} was not imported: ${why}` : `${file.name} is now CVSAVE${slot}.DAT.`);
    };
    $('fullscreen').onclick = () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else $('stage').requestFullscreen().catch((e) => say('No full screen: ' + e.message));
    };
    $('screenshot').onclick = () => {
      if (current) current.module.ccall('corvan_screenshot', null, [], []);
    };
    $('settings').onclick = () => {
      if (current) current.module.ccall('corvan_open_settings', null, [], []);
      $('canvas').focus();
    };
    $('open-folder').onclick = () => $('folder-input').click();
    $('folder-input').onchange = async () => {
      const list = [...$('folder-input').files];
      $('folder-input').value = '';
      if (!list.length) return;
      try {
        await openFolder(site, wasm, list);
      } catch (e) {
        say('That folder did not open: ' + e.message);
      }
    };
    $('restart').onclick = () => location.reload();
    $('language').onchange = () => {
      localStorage.setItem(GAME_PREFS, $('language').value);
      location.reload();
    };
  }

  // A folder from the player's disk: read here, written into the engine's memory, never sent.
  async function openFolder(site, wasm, list) {
    const top = list[0].webkitRelativePath.split('/')[0];
    const entries = await Promise.all(list.map(async (f) => ({
      path: f.webkitRelativePath.split('/').slice(1).join('/'),
      data: new Uint8Array(await f.arrayBuffer()),
    })));
    const names = new Set(entries.map((e) => e.path.split('/')[0].toUpperCase()));
    if (!names.has('SIN'))
      throw new Error(`${top} has no SIN folder`);
    // The whole face replaces the cut-down one under the same name.
    const extra = [];
    if (site.fullFont) {
      const [font] = await fetchAll([site.fullFont], 'Loading the full font…');
      extra.push(['/fonts', [{ path: site.fullFont.name, data: font }]]);
    }
    const gameId = top.replace(/[^A-Za-z0-9._-]/g, '_') || 'game';
    $('language').value = '';
    await play(site, wasm, [['/game', entries], ['/', site.commonFiles], ...extra], gameId);
    say(`Playing ${top}.`);
  }

  function setUpGesture() {
    const line = $('click-to-start');
    line.hidden = false;
    const start = () => {
      audio.start();
      line.hidden = true;
      for (const type of ['pointerdown', 'keydown', 'touchstart'])
        window.removeEventListener(type, start, true);
    };
    for (const type of ['pointerdown', 'keydown', 'touchstart'])
      window.addEventListener(type, start, true);
  }

  // Input brings the engine's loop back from its idle timer to the browser's frames at once.
  // Gamepads send no events for their buttons, so while one is connected a light frame loop
  // watches their timestamps.
  function setUpWake() {
    const wake = () => { if (current && current.module._corvan_wake) current.module._corvan_wake(); };
    for (const type of ['pointerdown', 'pointerup', 'pointermove', 'mousedown', 'mouseup', 'mousemove',
      'wheel', 'keydown', 'keyup', 'touchstart', 'touchend', 'focus', 'resize', 'fullscreenchange'])
      window.addEventListener(type, wake, { capture: true, passive: true });
    let watching = false;
    const stamps = new Map();
    const watchPads = () => {
      const pads = [...(navigator.getGamepads ? navigator.getGamepads() : [])].filter((p) => p);
      for (const pad of pads) {
        if (stamps.get(pad.index) !== pad.timestamp) {
          stamps.set(pad.index, pad.timestamp);
          wake();
        }
      }
      watching = pads.length > 0;
      if (watching)
        requestAnimationFrame(watchPads);
    };
    window.addEventListener('gamepadconnected', () => {
      wake();
      if (!watching) {
        watching = true;
        requestAnimationFrame(watchPads);
      }
    });
  }

  async function main() {
    const siteRes = await fetch('site.json');
    if (!siteRes.ok)
      throw new Error('site.json: ' + siteRes.status);
    const site = await siteRes.json();
    document.title = site.title || 'Corvan';
    if (replayInput)
      document.title = 'corvan: running';
    fitCanvas();
    addEventListener('resize', fitCanvas);
    document.addEventListener('fullscreenchange', fitCanvas);

    const langs = site.languages || [];
    if (langs.length && !replayInput) {
      const select = $('language');
      select.append(new Option(site.originalLanguage || 'Original', ''));
      for (const l of langs)
        select.append(new Option(l, l));
      select.value = langs.includes(localStorage.getItem(GAME_PREFS)) ? localStorage.getItem(GAME_PREFS) : '';
      $('language-choice').hidden = false;
    }

    // The engine starts as soon as it and the game are in; the SoundFont, the biggest item,
    // comes in meanwhile, and the page shows the game once it has it, so no tune starts late.
    // A translation's pictures come in a pack of their own, only when it is played.
    const langPack = !replayInput && (site.languagePacks || {})[$('language').value];
    const packs = langPack ? [...site.packs, langPack] : site.packs;
    // The SoundFont is only needed once the game runs: it is fetched once the packs are in.
    let packsIn;
    const packsArrived = new Promise((resolve) => { packsIn = resolve; });
    const items = [site.engine.wasm, ...packs];
    if (!replayInput)
      items.push({ ...site.soundFont, after: packsArrived });
    const engineScript = loadScript(site.engine.js);
    const fetching = fetchEach(items, 'Loading…');
    Promise.allSettled(fetching.slice(1, 1 + packs.length)).then(() => packsIn());
    const soundFont = replayInput ? null : fetching[fetching.length - 1];
    audio.pendingSetUp = !replayInput;
    const wasm = Promise.all([fetching[0], engineScript]).then(([bytes]) => bytes);
    const files = Promise.all(fetching.slice(1, 1 + packs.length)).then((unpacked) => {
      // Everything but the game itself (fonts, the engine's texts) also serves a folder
      // opened from disk.
      const all = unpacked.flat();
      const gameFiles = all.filter((f) => f.path.startsWith('game/')).map((f) => ({ path: f.path.slice(5), data: f.data }));
      site.commonFiles = all.filter((f) => !f.path.startsWith('game/'));
      return [['/game', gameFiles], ['/', site.commonFiles]];
    });

    if (replayInput) {
      await runReplay(site, wasm, files);
      return;
    }
    setUpGesture();
    setUpTouch($('screen'));
    setUpWake();
    setUpButtons(site, wasm);
    addEventListener('pagehide', () => { syncNow(); });
    document.addEventListener('visibilitychange', () => { if (document.hidden) syncNow(); });
    await play(site, wasm, files, site.gameId, { shownAfter: soundFont, started: () => audio.setUp(soundFont, site.audio) });
  }

  main().catch((e) => fail(e.message || String(e)));
})();
