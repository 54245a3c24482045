#!/usr/bin/env bash
# Writes the static web site that plays a game folder in the browser:
#   web-site.sh --engine DIR --game DIR --out DIR [--lang DIR]... [--texts DIR] [--page DIR]
#               [--lib DIR] [--game-id ID] [--title TEXT] [--write-kit DIR]
# --engine holds the WebAssembly build (corvan.js, corvan.wasm); --game the game folder
# (SIN/ DAT/ BMP/ MUSIC/ and its own lang/); each --lang DIR adds the translation in DIR under
# DIR's name; --texts the engine's own catalogues; --page the page's sources and --lib their
# npm packages (node_modules). The game goes into one gzip'd tar pack with the fonts and texts,
# the Chinese face cut down to the characters the game, its translations and the engine use.
# --write-kit DIR also copies what the site was made from (engine, page, packages, texts and
# this script) into DIR, where `corvan-tool web` finds it to write a site for another game.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
engine="" game="" out="" texts="" page="" lib="" game_id="" title="Corvan" kit=""
langs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --engine) engine=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --lang) langs+=("$2"); shift 2 ;;
    --texts) texts=$2; shift 2 ;;
    --page) page=$2; shift 2 ;;
    --lib) lib=$2; shift 2 ;;
    --game-id) game_id=$2; shift 2 ;;
    --title) title=$2; shift 2 ;;
    --write-kit) kit=$2; shift 2 ;;
    *) echo "web-site.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
page=${page:-$here/../web}
lib=${lib:-$page/node_modules}
texts=${texts:-$here/../src/translation/texts}
[ -n "$engine" ] && [ -n "$game" ] && [ -n "$out" ] || {
  echo "usage: web-site.sh --engine DIR --game DIR --out DIR [--lang DIR]..." >&2; exit 2; }
for f in corvan.js corvan.wasm; do
  [ -f "$engine/$f" ] || { echo "web-site.sh: $engine/$f is missing: build the web engine first (make web)" >&2; exit 1; }
done
[ -d "$game" ] || { echo "web-site.sh: no game folder at $game" >&2; exit 1; }
for f in js-synthesizer/dist/js-synthesizer.min.js js-synthesizer/externals/libfluidsynth-2.4.6.js; do
  [ -f "$lib/$f" ] || { echo "web-site.sh: $lib/$f is missing: run scripts/web-npm.sh" >&2; exit 1; }
done
game_id=${game_id:-$(basename "$(cd "$game" && pwd)")}

cjk_font=/usr/share/fonts/truetype/arphic/uming.ttc
latin_font=/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
sound_font=/usr/share/sounds/sf2/TimGM6mb.sf2
for f in "$cjk_font" "$latin_font" "$sound_font"; do
  [ -f "$f" ] || { echo "web-site.sh: $f is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

mkdir -p "$out/lib"
rm -f "$out"/lang-*.tar.gz
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# The game's own folders only (a build folder also holds CMake's files and generators' stamps).
# A folder of another case stands in for one only when the usual name is absent: the demo's
# build folder has both MUSIC and its generator's music.
mkdir -p "$stage/game"
for want in SIN DAT BMP MUSIC lang; do
  found=""
  if [ -d "$game/$want" ]; then
    found="$game/$want"
  else
    for part in "$game"/*; do
      if [ -d "$part" ] && [ "$(basename "$part" | tr '[:lower:]' '[:upper:]')" = "${want^^}" ]; then
        found=$part
        break
      fi
    done
  fi
  if [ -n "$found" ]; then cp -r "$found" "$stage/game/$(basename "$found")"; fi
done
find "$stage/game" -name '.*' -prune -exec rm -rf {} +
for dir in "${langs[@]}"; do
  name=$(basename "$(cd "$dir" && pwd)")
  mkdir -p "$stage/game/lang/$name"
  cp "$dir"/*.po "$stage/game/lang/$name/"
  # A translation's own pictures (words painted in its language) replace the game's.
  for part in "$dir"/*; do
    if [ -d "$part" ] && [ "$(basename "$part" | tr '[:lower:]' '[:upper:]')" = BMP ]; then
      cp -r "$part" "$stage/game/lang/$name/"
    fi
  done
done
mkdir -p "$stage/texts" "$stage/fonts"
cp "$texts"/*.po "$stage/texts/"

# The characters the site can show: every text of the game (code page 936 or UTF-8), its
# translations and the engine's catalogues, plus printable ASCII and the full-width forms.
python3 - "$stage" > "$stage/chars.txt" <<'EOF'
import pathlib, sys
chars = set(chr(c) for c in range(0x20, 0x7f))
chars.update(chr(c) for c in range(0x3000, 0x3040))
chars.update(chr(c) for c in range(0xff01, 0xff5f))
root = pathlib.Path(sys.argv[1])
for path in list((root / "game").rglob("*")) + list((root / "texts").rglob("*")):
    if not path.is_file() or path.suffix.lower() not in (".sin", ".dat", ".po", ".txt"):
        continue
    raw = path.read_bytes()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("gbk", errors="ignore")
    chars.update(c for c in text if c.isprintable())
sys.stdout.write("".join(sorted(chars)))
EOF
# Every table is kept (the embedded bitmaps and the hinting among them), so a glyph draws as
# it does from the whole font. The fallback faces are cut down the same way; the engine finds
# them in /fonts by their usual names.
subset() {
  pyftsubset "$1" --font-number=0 --text-file="$stage/chars.txt" --output-file="$stage/fonts/$2" \
    --drop-tables= --passthrough-tables --hinting --notdef-outline --name-IDs='*' --name-languages='*' \
    --layout-features='*' --glyph-names --legacy-cmap --symbol-cmap 2>/dev/null
}
# The engine finds its faces in /fonts by their usual file names.
subset "$cjk_font" uming.ttc
for fallback in /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf /usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf; do
  if [ -f "$fallback" ]; then subset "$fallback" "$(basename "$fallback")"; fi
done
rm "$stage/chars.txt"
for face in DejaVuSerif.ttf DejaVuSerif-Bold.ttf DejaVuSans.ttf; do
  cp "$(dirname "$latin_font")/$face" "$stage/fonts/"
done

# The engine reads catalogues in their compiled form, under the .po's own name.
while IFS= read -r -d '' po; do
  msgfmt --check-format -o "$po.mo" "$po"
  mv "$po.mo" "$po"
done < <(find "$stage/game" "$stage/texts" -name '*.po' -print0)

# Same input, same bytes: sorted names, no dates, no owners.
pack() {
  tar --format=ustar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner -C "$stage" -cf - "$@" \
    | gzip -9n
}
# A translation's pictures go into a pack of their own, fetched only when that language is
# played: most players never need them, and unpacking is most of a page's start.
for lang_dir in "$stage"/game/*; do
  [ -d "$lang_dir" ] && [ "$(basename "$lang_dir" | tr '[:upper:]' '[:lower:]')" = lang ] || continue
  for translation in "$lang_dir"/*; do
    name=$(basename "$translation")
    [[ -d "$translation" && "$name" =~ ^[A-Za-z0-9_.-]+$ ]] || continue
    for pictures in "$translation"/*; do
      if [ -d "$pictures" ] && [ "$(basename "$pictures" | tr '[:lower:]' '[:upper:]')" = BMP ]; then
        inside=$(dirname "${pictures#"$stage"/}")
        mkdir -p "$stage/lang-$name/$inside"
        mv "$pictures" "$stage/lang-$name/$inside/"
      fi
    done
    if [ -d "$stage/lang-$name" ]; then
      tar --format=ustar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner -C "$stage/lang-$name" -cf - game \
        | gzip -9n > "$out/lang-$name.tar.gz"
    fi
  done
done
# The game in two packs of about the same unpacked size: the page unpacks each in a worker of
# its own, so a second core halves the longest step before the title.
rm -f "$out"/game*.tar.gz
python3 - "$stage" <<'SPLIT'
import os, sys
stage = sys.argv[1]
files = []
for top in ("game", "fonts", "texts"):
    for root, dirs, names in os.walk(os.path.join(stage, top)):
        for name in names:
            path = os.path.join(root, name)
            files.append((os.path.getsize(path), os.path.relpath(path, stage)))
halves = ([], [])
sizes = [0, 0]
for size, name in sorted(files, reverse=True):
    i = 0 if sizes[0] <= sizes[1] else 1
    halves[i].append(name)
    sizes[i] += size
for i, names in enumerate(halves):
    with open(os.path.join(stage, f"pack{i + 1}.txt"), "w") as f:
        f.write("".join(n + "\n" for n in sorted(names)))
SPLIT
for i in 1 2; do
  if [ -s "$stage/pack$i.txt" ]; then pack --verbatim-files-from -T "$stage/pack$i.txt" > "$out/game$i.tar.gz"; fi
done
gzip -9nc "$engine/corvan.wasm" > "$out/corvan.wasm.gz"
cp "$engine/corvan.js" "$out/"
gzip -9nc "$sound_font" > "$out/TimGM6mb.sf2.gz"
# The whole face, fetched only when a folder opened from disk needs characters beyond the game's.
gzip -9nc "$cjk_font" > "$out/uming.ttc.gz"
cp "$page/index.html" "$page/corvan-page.js" "$page/corvan-page.css" "$page/corvan-synth-status.js" "$out/"
cp "$lib/js-synthesizer/dist/js-synthesizer.min.js" "$lib/js-synthesizer/dist/js-synthesizer.worklet.min.js" \
   "$lib/js-synthesizer/externals/libfluidsynth-2.4.6.js" "$out/lib/"
cp "$lib/js-synthesizer/LICENSE" "$out/lib/LICENSE.js-synthesizer"
cp "$lib/js-synthesizer/externals/LICENSE.fluidsynth.txt" "$out/lib/"

python3 - "$out" "$game_id" "$title" "$stage/game/lang" <<'EOF'
import json, os, pathlib, sys
out, game_id, title, lang_dir = sys.argv[1:5]
size = lambda name: os.path.getsize(os.path.join(out, name))
item = lambda name: {"url": name, "bytes": size(name)}
langs = sorted(p.name for p in pathlib.Path(lang_dir).iterdir() if p.is_dir()) if os.path.isdir(lang_dir) else []
site = {
    "title": title,
    "gameId": game_id,
    "engine": {"js": "corvan.js", "wasm": item("corvan.wasm.gz")},
    "packs": [item(f"game{i}.tar.gz") for i in (1, 2) if os.path.exists(os.path.join(out, f"game{i}.tar.gz"))],
    "soundFont": item("TimGM6mb.sf2.gz"),
    "fullFont": dict(item("uming.ttc.gz"), name="uming.ttc"),
    "languages": langs,
    "languagePacks": {l: item(f"lang-{l}.tar.gz") for l in langs if os.path.exists(os.path.join(out, f"lang-{l}.tar.gz"))},
    "audio": {
        "synthesizer": "lib/js-synthesizer.min.js",
        "worklet": "lib/js-synthesizer.worklet.min.js",
        "fluidsynth": "lib/libfluidsynth-2.4.6.js",
    },
}
with open(os.path.join(out, "site.json"), "w") as f:
    json.dump(site, f, indent=1)
EOF
if [ -n "$kit" ]; then
  rm -rf "$kit"
  mkdir -p "$kit/engine" "$kit/page" "$kit/texts" "$kit/lib/js-synthesizer/dist" "$kit/lib/js-synthesizer/externals"
  cp "$engine/corvan.js" "$engine/corvan.wasm" "$kit/engine/"
  cp "$page/index.html" "$page/corvan-page.js" "$page/corvan-page.css" "$page/corvan-synth-status.js" "$kit/page/"
  cp "$texts"/*.po "$kit/texts/"
  cp "$lib/js-synthesizer/LICENSE" "$kit/lib/js-synthesizer/"
  cp "$lib/js-synthesizer/dist/js-synthesizer.min.js" "$lib/js-synthesizer/dist/js-synthesizer.worklet.min.js" \
     "$kit/lib/js-synthesizer/dist/"
  cp "$lib/js-synthesizer/externals/libfluidsynth-2.4.6.js" "$lib/js-synthesizer/externals/LICENSE.fluidsynth.txt" \
     "$kit/lib/js-synthesizer/externals/"
  cp "$0" "$kit/web-site.sh"
fi
echo "web-site.sh: wrote $out ($(du -sb --exclude=uming.ttc.gz "$out" | cut -f1) bytes before the full font)"
