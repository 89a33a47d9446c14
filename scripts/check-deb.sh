#!/usr/bin/env bash
# Checks the Debian package as a player gets it: builds it, unpacks it into a temporary root
# with dpkg -x, checks that its program is stripped and its symbols are in the dbgsym package,
# starts the unpacked program on Qt's offscreen platform until its first paint and checks that
# it drew from the unpacked data, and validates the desktop entry and the AppStream metadata.
#
# Runs once per source state: a stamp in build-deb/ records the last state that passed.
# The package is built with its tests (dh_auto_test: the whole ctest suite, in the package's
# own configuration) when the packaging, the build files or the tests changed since the last
# such build passed - always in a fresh clone - and otherwise without them, as ctest runs them
# anyway. QUILTORA_DEB_TESTS=1 builds with the tests whatever changed, =0 never; "nocheck" in
# DEB_BUILD_OPTIONS is kept.
# Skipped, with a line saying so, where dpkg-buildpackage is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v dpkg-buildpackage >/dev/null; then
  echo "Package check skipped: dpkg-buildpackage is not installed (scripts/install-deps.sh installs it)"
  exit 0
fi

# The state: every file git knows (and every new one it does not ignore), as it is now;
# outside a git checkout, every file but the build folders.
source_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . \( -path './build*' -o -path ./.git \) -prune -o -type f -printf '%P\0'
  fi
}
# The hash of the files source_files names that match the grep pattern $1.
hash_of() {
  (source_files | { grep -zE "$1" || true; } |
    while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done |
    sort -z | xargs -0 -r sha256sum) | sha256sum | cut -c1-16
}
state=$(hash_of '')
stamp=build-deb/check-passed
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$state" ]; then
  echo "Package check: passed before for this source state ($state), not repeated"
  exit 0
fi
rm -f "$stamp"

# What the package's tests depend on beyond the code ctest has just tested: the packaging,
# the build files and the tests themselves.
tests_state=$(hash_of '^(debian/|tests/|scripts/(build|check)-deb\.sh$|(.*/)?CMakeLists\.txt$|.*\.cmake$)')
tests_stamp=build-deb/tests-passed
with_tests=0
case "${QUILTORA_DEB_TESTS:-}" in
  1) with_tests=1 ;;
  0) ;;
  *) { [ -f "$tests_stamp" ] && [ "$(cat "$tests_stamp")" = "$tests_state" ]; } || with_tests=1 ;;
esac
case " ${DEB_BUILD_OPTIONS:-} " in *" nocheck "*) with_tests=0 ;; esac

mkdir -p build-deb
if [ "$with_tests" = 1 ]; then
  echo "Package check: building the Debian package with its tests (log: build-deb/build.log)"
  rm -f "$tests_stamp"
  scripts/build-deb.sh --out build-deb
  echo "$tests_state" >"$tests_stamp"
else
  echo "Package check: building the Debian package; its tests passed in it before for these" \
       "tests and packaging files ($tests_state) (log: build-deb/build.log)"
  DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" scripts/build-deb.sh --out build-deb
fi
deb=$(ls build-deb/quiltoras_*.deb)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root="$tmp/root"
dpkg -x "$deb" "$root"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The Debian games layout, with everything the game and the desktop look for.
data="$root/usr/share/games/quiltoras"
for f in usr/games/quiltoras usr/games/quiltoras-import usr/share/applications/quiltoras.desktop \
         usr/share/metainfo/io.github.quiltoras.Quiltoras.metainfo.xml usr/share/man/man6/quiltoras.6.gz \
         usr/share/icons/hicolor/scalable/apps/quiltoras.svg; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done
for size in 16 22 24 32 48 64 128 256; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/quiltoras.png" ] || fail "no ${size}x${size} icon"
done
for f in bitmaps/HORZPALLET.bmp bitmaps/SAVEMODE.bmp bitmaps/SKILLLEVEL.bmp help/quiltora.hlp sounds/sndsnap.wav; do
  [ -f "$data/$f" ] || fail "the package lacks the data file $f"
done
ls "$data"/pictures/*.QUI >/dev/null 2>&1 || fail "the package holds no bundled picture file"
for pic in "$data"/pictures/*.QUI; do
  [ -f "${pic%.QUI}.names" ] || fail "the package lacks the names of the figures of $(basename "$pic")"
done

# The program is stripped (dh_strip; `cmake --install` was told to leave that to it) and its
# symbols are in the dbgsym package, under its build ID.
program="$root/usr/games/quiltoras"
if [ -f "$program" ]; then
  if readelf -S --wide "$program" | grep -qE ' \.(symtab|debug_[a-z_]*) '; then
    fail "the packaged program carries debugging symbols"
  fi
  id=$(readelf -n "$program" | sed -n 's/^ *Build ID: *//p')
  dbgsym=$(ls build-deb/quiltoras-dbgsym_*.deb 2>/dev/null || true)
  if [ -z "$id" ]; then
    fail "the packaged program has no build ID"
  elif [ -z "$dbgsym" ]; then
    fail "no dbgsym package was built"
  else
    dpkg -x "$dbgsym" "$tmp/dbgsym"
    debug="$tmp/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
    if [ ! -f "$debug" ]; then
      fail "the dbgsym package holds no symbols for build ID $id"
    elif ! readelf -S --wide "$debug" | grep -q ' \.debug_info '; then
      fail "the dbgsym package's $(basename "$debug") holds no debugging information"
    fi
  fi
fi

# The unpacked program, started from an empty folder with a home of its own, must paint its
# window from the unpacked data and nothing else.
mkdir -p "$tmp/home" "$tmp/cwd"
if ! (cd "$tmp/cwd" && env -u QUILTORA_DATA_DIR -u QUILTORA_FONT HOME="$tmp/home" \
      XDG_DATA_HOME="$tmp/home/data" XDG_STATE_HOME="$tmp/home/state" XDG_CONFIG_HOME="$tmp/home/config" \
      QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy QUILTORA_STARTUP_PROBE=1 \
      timeout 120 "$root/usr/games/quiltoras" >"$tmp/probe.out" 2>"$tmp/probe.err"); then
  cat "$tmp/probe.err"
  fail "the unpacked program did not reach its first paint"
fi
grep -q '^first-paint-ms ' "$tmp/probe.out" || fail "the unpacked program reported no first paint"
used=$(sed -n 's/^data-dir //p' "$tmp/probe.out")
[ "$used" = "$data" ] || fail "the unpacked program used the data in '$used', not '$data'"

# The validators, and the names the desktop joins them by.
desktop-file-validate "$root/usr/share/applications/quiltoras.desktop" || fail "desktop-file-validate"
metainfo="$root/usr/share/metainfo/io.github.quiltoras.Quiltoras.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q '<launchable type="desktop-id">quiltoras.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not launch quiltoras.desktop"
grep -qx 'Icon=quiltoras' "$root/usr/share/applications/quiltoras.desktop" || fail "the desktop entry names another icon"
# Each screenshot is a picture of the tree, of the size the metadata gives.
grep -q '<image type="source"' "$metainfo" || fail "the metadata shows no screenshot"
while read -r width height name; do
  [ -f "docs/$name" ] || { fail "the screenshot docs/$name is missing"; continue; }
  file "docs/$name" | grep -q "PNG image data, $width x $height," || fail "docs/$name is not $width x $height"
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/docs/\([^<]*\)</image>.*|\1 \2 \3|p' "$metainfo")
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"

if [ "$failures" -ne 0 ]; then
  echo "Package check: $failures failure(s)"
  exit 1
fi
echo "$state" >"$stamp"
echo "Package check passed: $(basename "$deb") unpacks, paints from its own data, validates"
