#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running dinohunt need; does nothing when
# they are all there already.
set -euo pipefail

packages=(
  # toolchain
  cmake make g++ pkg-config
  # window, input, audio, text, GLES/EGL with Mesa's software renderer for headless runs
  libsdl2-dev libsdl2-ttf-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core
  # engine libraries
  libbullet-dev libglm-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev ca-certificates
  libstb-dev libsqlite3-dev sqlite3
  # tests and benchmarks, screenshots under a virtual display
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev xvfb xauth
  # the fuzz step: clang with libFuzzer and the sanitizer runtimes
  clang-14 libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "setup: missing Debian packages (${missing[*]}); run this script as root or install sudo" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
