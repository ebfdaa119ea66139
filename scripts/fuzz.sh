#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/, clang with ASan and UBSan) and runs each for SECONDS
# (default 20). Corpora start from fuzz/seeds and the game's own scenes and templates and grow in
# build-fuzz/corpus/; a finding is saved to build-fuzz/findings/ and fails the run.
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]   (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_scene fuzz_script fuzz_store_open fuzz_adsetup fuzz_config fuzz_picture)
jobs="$(nproc)"
out=build-fuzz
cmake -S fuzz -B "$out" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$out" --parallel "$jobs"

mkdir -p "$out/findings"
seed() { # TARGET FILES...: copies seeds into the target's corpus
    local corpus="$out/corpus/$1"
    shift
    mkdir -p "$corpus"
    [ $# -gt 0 ] && cp -f "$@" "$corpus/" 2>/dev/null || true
}
seed fuzz_scene fuzz/seeds/scene/* assets/scenes/*.json $(find assets/templates -name '*.json')
seed fuzz_script fuzz/seeds/script/*
seed fuzz_store_open
seed fuzz_picture fuzz/seeds/picture/*
seed fuzz_adsetup fuzz/seeds/adsetup/* assets/resources/EditorDetails.xml
seed fuzz_config fuzz/seeds/config/* assets/resources/*.xml
store="$out/corpus/fuzz_store_open"
if command -v sqlite3 >/dev/null; then
    rm -f "$store/store.db"
    sqlite3 "$store/store.db" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);
        INSERT INTO prefs VALUES ('Lev', 'int', 3), ('G4', 'float', 0.2), ('Name', 'string', 'x');"
fi
printf '' >"$store/empty"
printf 'shopping: eggs\n' >"$store/notes"

status=0
for target in "${targets[@]}"; do
    echo "fuzz: $target for ${seconds}s"
    dict=()
    case "$target" in fuzz_adsetup | fuzz_config) dict=(-dict=fuzz/seeds/xml.dict) ;; esac
    if ! "$out/$target" "$out/corpus/$target" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/findings/$target-" 2>"$out/$target.log"; then
        echo "fuzz: $target found a fault; see $out/$target.log and $out/findings/" >&2
        tail -40 "$out/$target.log" >&2
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$out/$target.log" | sed "s/^/fuzz: $target /" || true
done
exit "$status"
