#!/usr/bin/env bash
# Sets up, builds and runs every test: a plain build, an AddressSanitizer/UndefinedBehaviorSanitizer
# build, a real-time sanitizer build (clang) that runs the tests labelled "realtime", and a build
# with fused multiply-add that runs the tests labelled "exact"; the thread sanitizer runs the tests
# labelled "race".
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
# Readable stack traces from the sanitizers.
for s in llvm-symbolizer-22 llvm-symbolizer; do
  if command -v "$s" >/dev/null; then export ASAN_SYMBOLIZER_PATH="$(command -v "$s")"; break; fi
done
# Every build treats a warning in our code as an error.
configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DTVX_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== formatting"
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run -Werror

echo "== plain build"
configure_and_build build/plain -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/plain --output-on-failure -j "$jobs"

echo "== address and undefined-behaviour sanitizers"
configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DTVX_SANITIZE=ON
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE bench

echo "== real-time sanitizer"
configure_and_build build/rtsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 -DTVX_REALTIME=ON
RTSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/rtsan --output-on-failure -j "$jobs" -L realtime --no-tests=ignore

echo "== thread sanitizer (tests labelled \"race\")"
cmake -S . -B build/tsan -G Ninja -DTVX_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTVX_TSAN=ON >/dev/null
mapfile -t race < <(ctest --test-dir build/tsan -N -L race | sed -n 's/^ *Test *#[0-9]*: //p')
cmake --build build/tsan -j "$jobs" --target "${race[@]}"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -L race

echo "== fused multiply-add (exact-value tests)"
if grep -qw fma /proc/cpuinfo; then
  # Only the programs of the tests labelled "exact" are built (each test is named after its
  # program).
  cmake -S . -B build/fma -G Ninja -DTVX_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS=-march=x86-64-v3 -DCMAKE_CXX_FLAGS=-march=x86-64-v3 >/dev/null
  mapfile -t exact < <(ctest --test-dir build/fma -N -L exact | sed -n 's/^ *Test *#[0-9]*: //p')
  cmake --build build/fma -j "$jobs" --target "${exact[@]}"
  ctest --test-dir build/fma --output-on-failure -j "$jobs" -L exact
else
  echo "skipped: this processor reports no fma"
fi

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzz targets (short run)"
  configure_and_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 -DTVX_FUZZ=ON
  ctest --test-dir build/fuzz --output-on-failure -L fuzz --no-tests=ignore
fi

echo "== all builds passed"
