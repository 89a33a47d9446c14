#!/usr/bin/env bash
# Builds the browser version into build-web/ with Debian's Emscripten: the page, its
# wasm and JavaScript (optimised for size: it loads faster), the preloaded data and the help page. Needs the native build's
# make_font_table (built here too) for the glyphs of the text.
# With --wait-checks it builds into build-web-checked/ the same page with Asyncify's checks
# (a wait reached through a function Asyncify did not rewrite stops the page there): the
# browser test's build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

# Debian's Emscripten runs its JavaScript optimiser with Debian's Node, which finds its
# modules (acorn) only where NODE_PATH points.
if [ -z "${NODE_PATH:-}" ]; then
  for dir in /usr/share/nodejs /usr/lib/nodejs /usr/lib/node_modules; do
    if [ -d "$dir/acorn" ]; then export NODE_PATH="$dir"; break; fi
  done
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target make_font_table >/dev/null
out=build-web checks=OFF
if [ "${1:-}" = --wait-checks ]; then out=build-web-checked checks=ON; fi
mkdir -p "$out"
build/make_font_table "$out/font_table.inc"

emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=MinSizeRel -DQUILTORA_WEB_WAIT_CHECKS=$checks \
  -DQUILTORA_FONT_TABLE="$PWD/$out/font_table.inc" >/dev/null
cmake --build "$out" -j"$jobs"
