#!/usr/bin/env bash
# Builds the project with the address and undefined-behaviour sanitizers into
# build-sanitize/ (or $QZ_SANITIZE_BUILD_DIR), never into the ordinary build
# folder, and runs the whole test suite under them;
# arguments go to ctest (-R NAME for some tests, -j4 for fewer at once).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export QZ_BUILD_DIR=${QZ_SANITIZE_BUILD_DIR:-$root/build-sanitize}
# A report stops the process with an error, so the test fails.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DBUILD_TESTING=ON -DQZ_SANITIZE=ON
cd "$QZ_BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" "$@"
