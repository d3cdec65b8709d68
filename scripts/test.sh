#!/usr/bin/env bash
# Sets up, builds and runs every test: a plain build, an AddressSanitizer/UndefinedBehaviorSanitizer
# build, a ThreadSanitizer build (clang) that runs the tests labelled "threads" and "race", a
# real-time sanitizer build (clang) that runs the tests labelled "realtime", and a build with fused
# multiply-add that runs the tests labelled "exact". Each stage prints its time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
# Readable stack traces from the sanitizers.
for s in llvm-symbolizer-22 llvm-symbolizer; do
  if command -v "$s" >/dev/null; then export ASAN_SYMBOLIZER_PATH="$(command -v "$s")"; break; fi
done
# Every build treats a warning in our code as an error.
configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DTVX_WERROR=ON "$@" >/dev/null
}
configure_and_build() {
  configure "$@"
  cmake --build "$1" -j "$jobs"
}
# Builds only the programs of the tests with a label matching $2 (each test is named after its
# program).
configure_and_build_labelled() {
  local dir=$1 label=$2; shift 2
  configure "$dir" "$@"
  local targets
  mapfile -t targets < <(ctest --test-dir "$dir" -N -L "$label" | sed -n 's/^ *Test *#[0-9]*: //p')
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
}
stage_start=$SECONDS
stage_time() {
  echo "== $1 took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

echo "== formatting"
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run -Werror
stage_time "formatting"

echo "== plain build"
configure_and_build build/plain -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/plain --output-on-failure -j "$jobs"
stage_time "plain build"

# Under the sanitizers the conformance suite's heavy cases run shorter (TVX_CONFORMANCE_LIGHT).
echo "== address and undefined-behaviour sanitizers"
configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DTVX_SANITIZE=ON
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  TVX_CONFORMANCE_LIGHT=1 ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE bench
stage_time "address and undefined-behaviour sanitizer build"

# clang, whose runtime lives in the executable: the stricter link for the loadable bundles.
echo "== thread sanitizer (tests labelled \"threads\" and \"race\")"
configure_and_build_labelled build/tsan '^(threads|race)$' -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 -DTVX_TSAN=ON
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 TVX_CONFORMANCE_LIGHT=1 \
  ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L '^(threads|race)$'
stage_time "thread sanitizer build"

echo "== real-time sanitizer"
configure_and_build build/rtsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 -DTVX_REALTIME=ON
RTSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/rtsan --output-on-failure -j "$jobs" -L realtime --no-tests=ignore
stage_time "real-time sanitizer build"

echo "== fused multiply-add (exact-value tests)"
if grep -qw fma /proc/cpuinfo; then
  configure_and_build_labelled build/fma exact -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS=-march=x86-64-v3 -DCMAKE_CXX_FLAGS=-march=x86-64-v3
  ctest --test-dir build/fma --output-on-failure -j "$jobs" -L exact
else
  echo "skipped: this processor reports no fma"
fi
stage_time "fused multiply-add build"

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzz targets (short run)"
  configure_and_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 -DTVX_FUZZ=ON
  ctest --test-dir build/fuzz --output-on-failure -L fuzz --no-tests=ignore
  stage_time "fuzz build"
fi

echo "== all builds passed"
