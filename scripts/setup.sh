#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing).
set -euo pipefail
# clang and libclang-rt-14-dev give the fuzz build libFuzzer; shared-mime-info,
# desktop-file-utils and xdg-utils are what Parleyer's registration as the opener of dialog
# files uses (and tests).
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev zlib1g-dev libgif-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
          shared-mime-info desktop-file-utils xdg-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
