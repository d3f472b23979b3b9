#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each for the given
# number of seconds (default 60):
#
#   scripts/fuzz.sh [seconds] [target...]     targets: the names of fuzz/corpus/*/
#
# Inputs that add coverage go to <build>/fuzz-corpus/<Name>/, findings (crash,
# leak, undefined behaviour, a failed check, a run over TARNEL_FUZZ_TIMEOUT
# seconds, default 3: the instrumented build runs some 15 times slower than a
# release build, so 3 s here is well under 1 s in the program) to
# <build>/fuzz-findings/<Name>/. The build folder is build-fuzz/ unless
# TARNEL_FUZZ_BUILD_DIR names another. Exits 1 when a target found something.
# A finding, once fixed, is copied into fuzz/regressions/<Name>/ so the test
# command replays it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds="${1:-60}"
if [ $# -gt 0 ]; then shift; fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh [seconds] [target...]" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for corpus in fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
  done
fi

build="${TARNEL_FUZZ_BUILD_DIR:-build-fuzz}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTARNEL_FUZZ=ON -DTARNEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/tarnel_fuzz_}"

# A smaller quarantine than the default: the settings target frees a file
# buffer per read, and churning through 256 MB of them slows every run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}"

failed=()
for name in "${targets[@]}"; do
  work="$build/fuzz-corpus/$name"
  findings="$build/fuzz-findings/$name"
  mkdir -p "$work" "$findings"
  options=(-max_total_time="$seconds" -timeout="${TARNEL_FUZZ_TIMEOUT:-3}" -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$findings/")
  if [ -f "fuzz/dict/$name.dict" ]; then
    options+=(-dict="fuzz/dict/$name.dict")
  fi
  echo "=== $name: $seconds s"
  if ! "$build/fuzz/tarnel_fuzz_$name" "${options[@]}" "$work" "fuzz/corpus/$name" "fuzz/regressions/$name"; then
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]} (see $build/fuzz-findings/)" >&2
  exit 1
fi
