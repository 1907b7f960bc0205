#!/usr/bin/env bash
# Sets up, builds, installs into the program folder and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QZ_BUILD_DIR:-$root/build}
prefix=${QZ8005_HOME:-$HOME/QZ8005}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DBUILD_TESTING=OFF
cmake --install "$build" --prefix "$prefix" >/dev/null
echo "Installed in $prefix"
if [ -x "$prefix/QZ8005" ]; then
  exec "$prefix/QZ8005"
fi
