#!/usr/bin/env bash
# Packing and unpacking an archive with the archive library (dat-bench, as Bundlesmith does it)
# side by side with `tar | pigz -9` and `pigz -d | tar x`, on a tree of many small files and on one
# of large files (dat-bench tree). The commands run in turn, A B A B ..., after one warm-up each;
# for each the median wall time is printed, and the median of the pairwise ratios A/B (below 1:
# the archive library is faster). pigz is needed for this benchmark only (apt-get install pigz).
#
#   bench/programs/dat-vs-pigz.sh BUILD_DIR [WORK_DIR [RUNS]]
#
# BUILD_DIR is an optimised build with benchmarks (-DCMAKE_BUILD_TYPE=RelWithDebInfo
# -DVORLANE_BUILD_BENCH=ON); WORK_DIR (default: a new temporary folder) keeps the trees between
# calls; RUNS defaults to 5. Say how many cores the machine has and how busy it is when quoting.
set -euo pipefail

build=$(cd "$1" && pwd)
work=${2:-$(mktemp -d)}
runs=${3:-5}
bench="$build/bench/dat-bench"
command -v pigz >/dev/null || { echo "pigz is not installed" >&2; exit 2; }
[ -x "$bench" ] || { echo "no $bench: build with -DVORLANE_BUILD_BENCH=ON" >&2; exit 2; }
mkdir -p "$work"

seconds() {  # runs "$@" in a shell, prints its wall time in seconds
    local start end
    start=$(date +%s.%N)
    bash -c "$1" >/dev/null 2>&1
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

compare() {  # label, command A, command B
    local label=$1 a=$2 b=$3 ta tb as=() bs=() rs=()
    seconds "$a" >/dev/null
    seconds "$b" >/dev/null
    for ((i = 0; i < runs; i++)); do
        ta=$(seconds "$a")
        tb=$(seconds "$b")
        as+=("$ta") bs+=("$tb") rs+=("$(awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.4f\n", a / b }')")
    done
    printf '%-14s archive library %7.2f s   tar+pigz %7.2f s   ratio %.2f\n' "$label" \
        "$(printf '%s\n' "${as[@]}" | median)" "$(printf '%s\n' "${bs[@]}" | median)" \
        "$(printf '%s\n' "${rs[@]}" | median)"
}

echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg), runs: $runs"
for kind in small large; do
    tree="$work/$kind"
    [ -d "$tree" ] || "$bench" tree "$kind" "$tree" >/dev/null
    mkdir -p "$work/$kind-out-dat" "$work/$kind-out-tar"
    compare "$kind pack" "'$bench' pack '$tree' '$work/$kind.dat'" \
        "tar -C '$tree' -cf - . | pigz -9 > '$work/$kind.tar.gz'"
    compare "$kind unpack" "'$bench' unpack '$work/$kind.dat' '$work/$kind-out-dat'" \
        "pigz -d < '$work/$kind.tar.gz' | tar -C '$work/$kind-out-tar' -xf -"
    echo "$kind sizes: archive $(stat -c %s "$work/$kind.dat") bytes, tar.gz $(stat -c %s "$work/$kind.tar.gz") bytes"
done
