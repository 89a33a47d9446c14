#!/usr/bin/env bash
# The desktop soak: the real game window under Xvfb (with openbox), driven by xdotool for
# thousands of steps: drags and clicks on the board, Select Picture opened and cancelled,
# the About box, menus opened and closed. The game's memory (VmRSS) and the X server's
# window count (xwininfo -root -tree) are sampled after a warm-up, every 1000 steps and
# at the end; memory and windows that keep growing are a leak. Not a test case: run it by
# hand after a change to the desktop back end. Everything runs in a folder of its own.
#
#   scripts/soak-desktop.sh [STEPS]          (default 10000)
#   env: DISPLAY_NUMBER (default 55), BUILD (default build), NO_WM=1 (no window manager),
#        SHOT=FILE.png (a screenshot at the end)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
steps=${1:-10000}
num=${DISPLAY_NUMBER:-55}
game=$root/${BUILD:-build}/quiltoras
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is missing (scripts/install-deps.sh --with-x)"; exit 2; }
done
[ -x "$game" ] || { echo "soak: no game at $game (build it first)"; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb ":$num" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$num"
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
if [ -z "${NO_WM:-}" ] && command -v openbox >/dev/null; then
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  sleep 1
fi

export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/cache
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
mkdir -p "$work/play"
cp data/pictures/SHAPES.QUI "$work/play/"
(cd "$work/play" && exec "$game") >"$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)

alive() { kill -0 "$game_pid" 2>/dev/null || { echo "soak: the game ended (see below)"; cat "$work/game.log"; exit 1; }; }
# The game's visible windows (its main window and any box open).
shown() { xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | wc -l; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$game_pid/status"; }
x_windows() { xwininfo -root -tree | wc -l; }
sample() { printf '%-8s step %6d  VmRSS %8d kB  X windows %5d\n' "$1" "$2" "$(rss_kb)" "$(x_windows)"; }
# Waits (up to 5 s) for the game to show at least n windows.
await() {
  for _ in $(seq 100); do alive; [ "$(shown)" -ge "$1" ] && return 0; sleep 0.05; done
  return 1
}
# Closes whatever box is open, up to a few Escapes.
dismiss() {
  for _ in 1 2 3 4; do [ "$(shown)" -le 1 ] && return 0; xdotool key Escape; sleep 0.1; done
}

await 2 || { echo "soak: the About box never showed"; exit 1; }
dismiss
sleep 0.3
main=$(xdotool search --onlyvisible --pid "$game_pid" | head -1)  # the box gone, the main window alone
eval "$(xdotool getwindowgeometry --shell "$main")"  # X Y WIDTH HEIGHT
top=$((Y + 40))
h=$((HEIGHT - 40))

# File > Open: the pictures file, typed into the name field; the game then opens Select
# Picture on it, which is cancelled.
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key alt+f
sleep 0.3
xdotool key o
sleep 1.5
xdotool type --delay 5 "$work/play/SHAPES.QUI"
xdotool key Return
sleep 1
dismiss

RANDOM=7
rx() { echo $((X + RANDOM % WIDTH)); }
ry() { echo $((top + RANDOM % h)); }
gesture() {
  local kind=$((RANDOM % 4)) x1 y1 x2 y2
  x1=$(rx); y1=$(ry); x2=$(rx); y2=$(ry)
  # A drag often starts on the bar of pieces at the top of the board.
  [ $((RANDOM % 2)) -eq 0 ] && y1=$((top + RANDOM % (h / 6 + 1)))
  case $kind in
    0 | 1) xdotool mousemove "$x1" "$y1" mousedown 1 mousemove $(((x1 + x2) / 2)) $(((y1 + y2) / 2)) \
             mousemove "$x2" "$y2" mouseup 1 ;;
    2) xdotool mousemove "$x1" "$y1" click 1 ;;
    3) xdotool mousemove "$x1" "$y1" click 3 ;;
  esac
}
declare -A opened=()
box() {  # opens a box with the keys given, waits for it, counts it by its title, cancels it
  xdotool key "$@"
  if await 2; then
    local w title
    for w in $(xdotool search --onlyvisible --pid "$game_pid"); do
      [ "$w" = "$main" ] && continue
      title=$(xdotool getwindowname "$w" 2>/dev/null || echo '?')
      opened[$title]=$((${opened[$title]:-0} + 1))
    done
  else
    opened[none]=$((${opened[none]:-0} + 1))
  fi
  dismiss
}

warm=200
for ((i = 1; i <= steps; i++)); do
  case $((i % 100)) in
    50) box alt+p s ;;   # Picture > Select...
    75) box alt+h a ;;   # Help > About
    90) xdotool key alt+o; sleep 0.05; xdotool key Escape Escape ;;  # the Options menu
    *) gesture ;;
  esac
  if ((i % 25 == 0)); then
    alive
    [ "$(shown)" -gt 1 ] && dismiss  # a message the play brought up
  fi
  ((i == warm)) && sample start "$i"
  ((i % 1000 == 0)) && sample "" "$i"
done
sleep 0.5
dismiss
sample end "$steps"
[ -n "${SHOT:-}" ] && command -v import >/dev/null && import -window root "$SHOT"
for title in "${!opened[@]}"; do printf 'boxes     %-30s %5d\n' "$title" "${opened[$title]}"; done
