#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run, test and package. Idempotent: it
# asks dpkg what is missing and only then runs apt-get (through sudo when not root).
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-wayland libxcb1-dev libsdl2-dev libfreetype-dev libpng-dev fonts-dejavu-core
  dpkg-dev debhelper fakeroot lintian appstream desktop-file-utils file
)
for option in "$@"; do
  case "$option" in
    --with-x) packages+=(xvfb xdotool x11-apps imagemagick openbox) ;;
    # The browser build and its test: Emscripten and Node from Debian, headless Chromium.
    --with-web) packages+=(emscripten nodejs chromium python3) ;;
    *) echo "install-deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
