#!/usr/bin/env bash
# Configures and builds the project into build/ (or $QZ_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QZ_BUILD_DIR:-$root/build}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DQZ_WERROR=$werror "$@" >/dev/null
else
  cmake -S "$root" -B "$build" -DQZ_WERROR=$werror "$@" >/dev/null
fi
cmake --build "$build" -- -j"$(nproc)"
