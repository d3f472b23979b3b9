#!/bin/sh
# Times ComputeFileMd5 and md5sum on the same 256 MiB file with a warm file
# cache and prints the program's throughput as a share of md5sum's.
# Usage: bench/md5-throughput.sh <path of tarnel_bench>
set -eu
bench=${1:?usage: md5-throughput.sh <path of tarnel_bench>}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file="$dir/digest.bin"
head -c 268435456 /dev/urandom > "$file"
md5sum "$file" > /dev/null  # warm the cache

# md5sum: the best of five runs, in milliseconds.
best=
for run in 1 2 3 4 5; do
    start=$(date +%s%N)
    md5sum "$file" > /dev/null
    end=$(date +%s%N)
    took=$(( (end - start) / 1000 ))
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
done

# Ours: the fastest of five repetitions, real time in milliseconds.
ours=$(TARNEL_BENCH_MD5_FILE="$file" "$bench" --benchmark_filter='BM_ComputeFileMd5_256MiB' \
    --benchmark_repetitions=5 --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_ComputeFileMd5_256MiB/ && $0 !~ /_mean|_median|_stddev|_cv/ {
        if (min == "" || $4 < min) min = $4 } END { print min }')
awk -v m="$best" -v o="$ours" 'BEGIN {
    printf "md5sum:         %.1f ms\n", m / 1000
    printf "ComputeFileMd5: %.1f ms\n", o
    printf "throughput of ComputeFileMd5 / md5sum: %.3f\n", (m / 1000) / o }'
