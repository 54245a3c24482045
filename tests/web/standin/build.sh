#!/usr/bin/env bash
# Builds the stand-in engine into DIR (default build-web/standin) as corvan.js + corvan.wasm.
set -euo pipefail
out=${1:-build-web/standin}
mkdir -p "$out"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcc "$(dirname "$0")/standin.c" -O1 -o "$out/corvan.js" -lidbfs.js \
  -sMODULARIZE=1 -sEXPORT_NAME=createCorvan -sALLOW_MEMORY_GROWTH=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 \
  -sEXPORTED_FUNCTIONS=_main,_corvan_music_ended,_corvan_open_settings,_corvan_screenshot,_corvan_import_slot \
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,ccall,ENV -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE='$ENV'
