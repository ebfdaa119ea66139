#!/usr/bin/env bash
# Sets up, builds into build/ and starts the game; arguments go to dinohunt (e.g. `sim --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target dinohunt
exec build/src/app/dinohunt "$@"
