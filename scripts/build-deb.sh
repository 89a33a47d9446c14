#!/usr/bin/env bash
# Builds the Debian package quiltoras_<version>_<arch>.deb.
#
# Installs what the build needs (only what is missing, as install-deps.sh does), copies the
# source tree - the files git knows, as they are in the work tree - to <out>/src, runs
# dpkg-buildpackage -us -uc -b there, so that the work tree stays clean, and checks the
# package with lintian (any error fails the build). The packages end up in <out>.
#
# Usage: scripts/build-deb.sh [--out DIR] [--no-lintian]     (default DIR: build-deb)
# DEB_BUILD_OPTIONS is passed on: "nocheck" builds without the tests, "parallel=N" sets
# the jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=build-deb
lintian=1
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="$2"; shift 2 ;;
    --no-lintian) lintian=0; shift ;;
    *) echo "usage: $0 [--out DIR] [--no-lintian]" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

opts="${DEB_BUILD_OPTIONS:-}"
case " $opts " in *" parallel="*) ;; *) opts="$opts parallel=$(nproc)" ;; esac
export DEB_BUILD_OPTIONS="${opts# }"
profiles=()       # for dpkg-checkbuilddeps and apt-get
build_profiles=() # for dpkg-buildpackage
case " $DEB_BUILD_OPTIONS " in *" nocheck "*) profiles=(-P nocheck); build_profiles=(--build-profiles=nocheck) ;; esac

# The packaging tools, then whatever debian/control asks for that is still missing.
scripts/install-deps.sh
if ! dpkg-checkbuilddeps "${profiles[@]}" debian/control 2>/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y -q --no-install-recommends "${profiles[@]}" "$root"
fi

# A clean copy: what a fresh clone holds, with the work tree's changes.
src="$out/src/quiltoras"
rm -rf "$out/src" && mkdir -p "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude='./build*' --exclude='./.git' -cf - . | tar -xf - -C "$src"
fi

rm -f "$out"/quiltoras_*.deb "$out"/quiltoras-dbgsym_*.deb "$out"/quiltoras_*.changes "$out"/quiltoras_*.buildinfo
(cd "$src" && dpkg-buildpackage -us -uc -b "${build_profiles[@]}") >"$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log"
  echo "dpkg-buildpackage failed (log: $out/build.log)" >&2
  exit 1
}
mv "$out"/src/quiltoras_* "$out"/src/quiltoras-dbgsym_* "$out"/ 2>/dev/null || true
deb=$(ls "$out"/quiltoras_*.deb)
echo "Built $deb"

if [ "$lintian" = 1 ]; then
  changes=$(ls "$out"/quiltoras_*.changes)
  # (It warns when run as root, as here on a build machine; that is no finding.)
  ok=1
  lintian --fail-on error --info "$changes" >"$out/lintian.log" 2>&1 || ok=0
  grep -v 'running with root privileges' "$out/lintian.log" || true
  if [ "$ok" = 0 ]; then
    echo "lintian found errors (log: $out/lintian.log)" >&2
    exit 1
  fi
  echo "lintian: no error"
fi
