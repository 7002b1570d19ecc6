#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Quick when everything is present: apt is only touched for what is missing.
# With --sample it installs, instead, what scripts/make-sample-modules.sh reads the
# sample Bibles from (only `make run` needs them); with --fuzz, clang and its
# libFuzzer runtime (only `make fuzz` needs them).
set -euo pipefail

PACKAGES=(
  qt6-base-dev libagg-dev zlib1g-dev libjson-c-dev libjpeg62-turbo-dev
  libfreetype-dev libfontconfig-dev libgtest-dev libbenchmark-dev
  cmake g++ ccache make pkg-config fonts-liberation2 xvfb xauth desktop-file-utils
  qt6-translations-l10n universal-ctags python3 xdotool mold
)
if [ "${1:-}" = "--sample" ]; then
  PACKAGES=(diatheke sword-text-kjv sword-text-sparv)
elif [ "${1:-}" = "--fuzz" ]; then
  PACKAGES=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
