#!/bin/bash
# The level-20 hunt's frame rates against glmark2-es2's phong scene, measured alternately in one
# run on one X server (hunt_render_bench's own), with the medians and their ratios.
#   bench/render_vs_glmark2.sh [BUILD_DIR] [REPETITIONS]
# Needs glmark2-es2 (Debian: glmark2-es2-x11); without it the glmark2 rows are skipped and no
# ratio is printed.
set -euo pipefail
build=${1:-build}
reps=${2:-5}
bench="$build/bench/hunt_render_bench"
[ -x "$bench" ] || { echo "no $bench: build the benchmarks first" >&2; exit 2; }
"$bench" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true 2>&1 |
    awk '
    { print }
    /_median/ {
        name = $1; sub(/\/.*/, "", name)
        for (i = 1; i <= NF; ++i) if ($i ~ /^fps=/) { v = $i; sub(/^fps=/, "", v); sub(/\/s$/, "", v); fps[name] = v }
    }
    END {
        if (!("BM_Glmark2Phong" in fps)) { print "no glmark2-es2 figure: ratios skipped"; exit }
        printf "\nglmark2-es2 shading:shading=phong, median: %.1f fps\n", fps["BM_Glmark2Phong"]
        for (n in fps) if (n != "BM_Glmark2Phong")
            printf "%-24s %7.1f fps  %.2fx glmark2\n", n, fps[n], fps[n] / fps["BM_Glmark2Phong"]
    }'
