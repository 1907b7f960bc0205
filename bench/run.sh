#!/usr/bin/env bash
# Builds the benchmarks and runs them all, one after the other.
# BENCH_RUNS sets the number of paired runs of each; QZ_BUILD_DIR the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${QZ_BUILD_DIR:-./build}"
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target qzbench_exporta qzbench_entidad qzbench_lectura qzbench_pantallas qzbench_digest qzbench_impresion qzbench_ventana QZ8005 -- -j4 >/dev/null
for b in qzbench_exporta qzbench_entidad qzbench_lectura qzbench_pantallas qzbench_digest qzbench_impresion; do
  echo "== $b"
  "$build/bin/$b"
  echo
done
echo "== qzbench_pantallas openbox"
"$build/bin/qzbench_pantallas" openbox || [ $? -eq 77 ]
