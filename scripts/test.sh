#!/usr/bin/env bash
# Builds and runs the whole test suite through CTest: a plain build in build/, then the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/, then each fuzzer for a short
# bounded time (any finding fails the run).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
# Sanitized links of the test programs take over a gigabyte each: keep two gigabytes a job.
mem_jobs=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 2097152 ))
if [ "$mem_jobs" -lt 1 ]; then mem_jobs=1; fi
if [ "$mem_jobs" -lt "$jobs" ]; then jobs="$mem_jobs"; fi
bash scripts/setup.sh

# The benchmarks build with `cmake --build build` by default; the suite does not run them.
# Line tables are all a failure report needs, and cost far less to build than full debug
# information; the sanitized tree runs at -Og, whose suite is much faster than at -O0 for the same
# build time.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDINOHUNT_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build --parallel "$jobs"
(cd build && ctest --output-on-failure --parallel "$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDINOHUNT_SANITIZE=ON -DDINOHUNT_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1"
cmake --build build-asan --parallel "$jobs"
(cd build-asan && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --parallel "$jobs")

# Short and bounded: a watch for regressions, not a campaign (scripts/fuzz.sh SECONDS for that).
bash scripts/fuzz.sh 20
