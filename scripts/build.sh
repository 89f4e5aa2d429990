#!/usr/bin/env bash
# Configures and builds into ./build (Ninja, ccache when present); with
# KV_SANITIZE=1 into ./build-asan, everything under ASan and UBSan.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "${KV_SANITIZE:-0}" = 1 ]; then
  build="${KV_BUILD_DIR:-$root/build-asan}"
  sanitize=ON
else
  build="${KV_BUILD_DIR:-$root/build}"
  sanitize=OFF
fi
type="${KV_BUILD_TYPE:-RelWithDebInfo}"
tests="${KV_BUILD_TESTS:-ON}"
if command -v ccache >/dev/null; then
  export CCACHE_DIR="${CCACHE_DIR:-$root/.ccache}"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DKV_BUILD_TESTS="$tests" -DKV_SANITIZE="$sanitize" >/dev/null
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! cmake --build "$build" -j "${KV_JOBS:-$(nproc)}" 2>&1 | tee "$log"; then
  # New Q_OBJECT headers picked up by a re-glob can leave a folder's moc
  # sources stale (the link then misses their vtables): regenerate them once.
  if grep -q "undefined reference to .vtable for" "$log"; then
    echo "Regenerando os arquivos do moc e compilando de novo"
    find "$build" -type d -name '*_autogen' -prune -exec rm -rf {} +
    cmake --build "$build" -j "${KV_JOBS:-$(nproc)}"
  else
    exit 1
  fi
fi
