#!/usr/bin/env bash
# Builds the project with sanitizers, never into the ordinary build folder, and
# runs tests under them; any report fails the test.
#
#   scripts/test-sanitized.sh [address] [ctest arguments]
#     The address and undefined-behaviour sanitizers, in build-sanitize/ (or
#     $QZ_SANITIZE_BUILD_DIR): the whole suite.
#   scripts/test-sanitized.sh thread [ctest arguments]
#     The thread sanitizer, in build-tsan/ (or $QZ_TSAN_BUILD_DIR): the tests of
#     the code that runs on threads of its own or locks files, the export's hash
#     thread and document (xmlexport), the parallel deflate (components/zip)
#     and the database files' share locks (platform/ado); the GUI tests are left
#     out, Qt's libraries are not built for it.
#
# The ctest arguments follow the mode: -R NAME for some tests (in thread mode it
# replaces the selection above), -j4 for fewer at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=address
if [ "${1:-}" = thread ] || [ "${1:-}" = address ]; then
  mode=$1
  shift
fi
# A report stops the process with an error, so the test fails.
if [ "$mode" = thread ]; then
  sanitize=thread
  export QZ_BUILD_DIR=${QZ_TSAN_BUILD_DIR:-$root/build-tsan}
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
  selection=(-R '^(Digest|FileDigest|Texto|Codifica|Documento|Generar|BaseReal|Componente|Compresor|Deflate)\.|^ConnectionTest\.(ExclusiveMode|AShareHold|RetryOnLock)')
else
  export QZ_BUILD_DIR=${QZ_SANITIZE_BUILD_DIR:-$root/build-sanitize}
  export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
  selection=()
  sanitize=ON
fi
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DBUILD_TESTING=ON -DQZ_SANITIZE=$sanitize
cd "$QZ_BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" "${selection[@]}" "$@"
