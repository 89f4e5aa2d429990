#!/usr/bin/env bash
# Configures and builds into ./build (Ninja, ccache when present); with
# KV_SANITIZE=1 into ./build-asan, everything under ASan and UBSan.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

uso() {
  cat <<'FIM'
uso: bash scripts/build.sh [--tarefas | --help]
Configura e compila em ./build (Ninja; ccache quando houver).
  --tarefas   só diz quantas tarefas paralelas usaria
  --help      esta ajuda
Variáveis: KV_SANITIZE=1 (tudo com ASan e UBSan, em ./build-asan), KV_BUILD_DIR (outra pasta),
KV_BUILD_TYPE (RelWithDebInfo), KV_BUILD_TESTS (ON), KV_JOBS (tarefas paralelas; sem ela, uma por
processador, até onde a memória deixa), CCACHE_DIR (./.ccache).
FIM
}
case "${1:-}" in
  "" | --tarefas) ;;
  -h | --help) uso; exit 0 ;;
  *) echo "build.sh: opção desconhecida: $1" >&2; uso >&2; exit 2 ;;
esac
if [ $# -gt 1 ]; then echo "build.sh: argumento a mais: $2" >&2; uso >&2; exit 2; fi

# Parallel jobs: KV_JOBS, else one per processor as far as the memory allows
# (a sanitized compilation or a test program's link takes up to about 2 GiB,
# a plain one about 1.2 GiB).
tarefas() {
  if [ -n "${KV_JOBS:-}" ]; then echo "$KV_JOBS"; return; fi
  local por_tarefa_mib=1200 mem_mib n
  if [ "${KV_SANITIZE:-0}" = 1 ]; then por_tarefa_mib=2000; fi
  mem_mib=$(awk '/^MemTotal:/ { printf "%d", $2 / 1024 }' /proc/meminfo)
  n=$(( mem_mib / por_tarefa_mib ))
  if [ "$n" -gt "$(nproc)" ]; then n=$(nproc); fi
  if [ "$n" -lt 1 ]; then n=1; fi
  echo "$n"
}
if [ "${1:-}" = --tarefas ]; then tarefas; exit 0; fi
jobs="$(tarefas)"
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
if ! cmake --build "$build" -j "$jobs" 2>&1 | tee "$log"; then
  # New Q_OBJECT headers picked up by a re-glob can leave a folder's moc
  # sources stale (the link then misses their vtables): regenerate them once.
  if grep -q "undefined reference to .vtable for" "$log"; then
    echo "Regenerando os arquivos do moc e compilando de novo"
    find "$build" -type d -name '*_autogen' -prune -exec rm -rf {} +
    cmake --build "$build" -j "$jobs"
  else
    exit 1
  fi
fi
