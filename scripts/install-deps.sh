#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Pigmenta
# needs. Safe to run again: apt skips what is already there. Runs apt as root,
# or through sudo when started by another user.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev libjpeg62-turbo-dev libjpeg-turbo-progs
  libopencv-core-dev libopencv-imgproc-dev
  qt6-base-dev qt6-image-formats-plugins qt6-svg-dev
  libsane-dev sane-utils
  xvfb xauth poppler-utils fonts-dejavu-core
  desktop-file-utils shared-mime-info
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
