#!/usr/bin/env bash
# Configures and builds into ./build (Ninja, ccache when present).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KV_BUILD_DIR:-$root/build}"
type="${KV_BUILD_TYPE:-RelWithDebInfo}"
tests="${KV_BUILD_TESTS:-ON}"
if command -v ccache >/dev/null; then
  export CCACHE_DIR="${CCACHE_DIR:-$root/.ccache}"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DKV_BUILD_TESTS="$tests" >/dev/null
cmake --build "$build" -j "$(nproc)"
