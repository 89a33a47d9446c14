#!/usr/bin/env bash
# The browser test: builds the web version, plays a gesture script in headless Chromium
# (take a piece from the bar, drag it onto the board, turn it) and compares the canvas
# with what the headless back end shows for the same gestures. Skipped, with a line that
# says so, when Emscripten or Chromium cannot be installed.
set -uo pipefail
cd "$(dirname "$0")/.."

if ! scripts/install-deps.sh --with-web >/tmp/quiltoras-web-deps.log 2>&1; then
  echo "browser test: SKIPPED (Emscripten or Chromium could not be installed; see /tmp/quiltoras-web-deps.log)"
  exit 0
fi
if ! command -v emcc >/dev/null || ! command -v chromium >/dev/null; then
  echo "browser test: SKIPPED (emcc or chromium is not on PATH)"
  exit 0
fi
set -e
mkdir -p build-web
log=build-web/test.log
# The page as served, and the same page with Asyncify's checks, in which every script runs:
# a wait reached through a function left out of Asyncify's list stops that page at once.
if ! { scripts/build-web.sh && scripts/build-web.sh --wait-checks && cmake --build build --target play_gestures; } >"$log" 2>&1; then
  tail -30 "$log"
  echo "browser test: FAILED (the web build did not build; see $log)"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# Each script in the page, then on the headless back end in a folder of its own as the
# game's current folder (with the bundled picture files in it, as the page has them).
play() {
  local name=$1; shift
  local dir
  dir=$(mktemp -d "$work/$name.XXXX")  # a fresh folder each time: no state left by an earlier run
  cp data/pictures/*.QUI data/pictures/*.names "$dir/"
  # What a script needs besides (prepared in "$work/NAME" before it runs).
  if [ -d "$work/$name" ]; then cp -r "$work/$name/." "$dir/"; fi
  python3 tests/web/play_in_browser.py "${page:-build-web-checked}" "tests/web/$name.gestures" build/play_gestures "$dir" \
    --out "build-web/test-frames/$name" "$@"
}
echo "browser test: take a piece, drag it onto the board, turn it (the page as served)"
page=build-web play take_drag_turn || status=1
echo "browser test: Save Mode, save, reload (the page as served)"
page=build-web play save_and_reload --compare-file ANIMALS.QUI || status=1
echo "browser test: take a piece, drag it onto the board, turn it"
play take_drag_turn || status=1
echo "browser test: two pieces placed, Ctrl+Z takes one back"
play undo_key || status=1
echo "browser test: the sound cues through Web Audio"
play sounds --sounds || status=1
echo "browser test: a number typed in Select Picture, then Enter"
play select_by_number || status=1
echo "browser test: Browse Figures: a click on a figure, then the arrows and Enter"
play browse_figures || status=1
echo "browser test: Name Figure... in the page's dialog, the name kept beside the file over a reload"
play name_figure --compare-file ANIMALS.names || status=1
echo "browser test: Save Mode, save, reload"
play save_and_reload --compare-file ANIMALS.QUI || status=1
echo "browser test: with fingers on a phone's page: take, drag, tap to turn, long press, two-finger tap"
play touch_take_drag_turn --touch --page 390 844 --scale 2 || status=1
echo "browser test: keys typed in the page's file dialog stay there; a menu row clicked beside its text"
play page_controls || status=1
echo "browser test: Import Figure... through the page's file picker, reload"
mkdir -p "$work/import_figure" && cp tests/web/house.png "$work/import_figure/"
play import_figure --compare-file ANIMALS.QUI || status=1
echo "browser test: two tabs: a file brought into one survives play in the other and a reload"
play take_drag_turn --two-tabs || status=1
echo "browser test: the storage full: the game plays on and says its files cannot be kept"
play take_drag_turn --full-storage || status=1
echo "browser test: the page served without its wasm says what failed"
play take_drag_turn --missing index.wasm || status=1
echo "browser test: the page served without its data says what failed"
play take_drag_turn --missing index.data || status=1
exit $status
