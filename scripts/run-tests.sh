#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs every test; then builds
# the tests (unit tests and fuzz corpus replays, no benchmarks) again with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs them
# there. TARNEL_SKIP_ASAN=1 leaves the second build out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
./scripts/install-deps.sh
# The test build carries no debug information: that halves its compile time,
# and a failing test is rerun in a debug build anyway.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
./scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"

if [ "${TARNEL_SKIP_ASAN:-0}" != "1" ]; then
  # Unoptimised with line tables only: about a third less compiling than
  # -O1, the tests run as fast (their time is mostly process start-up),
  # and the reports still name file and line.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DTARNEL_SANITIZE=ON -DTARNEL_BUILD_BENCH=OFF
  # The suppressions also cover the test listing that the build runs.
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt"
  cmake --build build-asan -j"$(nproc)"
  ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
fi
