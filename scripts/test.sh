#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster on a
# private port, builds the template database, runs every test and stops the cluster.
# KV_SANITIZE=1: the same with everything built under AddressSanitizer and
# UndefinedBehaviorSanitizer in ./build-asan; any finding fails the test that met it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

uso() {
  cat <<'FIM'
uso: bash scripts/test.sh [--help]
Instala o que falta, compila, sobe um PostgreSQL descartável numa porta privada, monta o banco
modelo, roda todos os testes (CTest) e para o banco. No fim diz o tempo e a CPU da compilação e dos
testes.
Variáveis: KV_SANITIZE=1 (tudo com ASan e UBSan, em ./build-asan), KV_BUILD_DIR, KV_JOBS (tarefas
paralelas da compilação e dos testes), KV_CTEST_ARGS (mais argumentos do ctest, ex.: "-R Caixa"),
KV_TEST_PORT_BASE (primeira porta tentada, 25432), KV_TEMPOS (arquivo onde acrescentar os tempos).
FIM
}
case "${1:-}" in
  "") ;;
  -h | --help) uso; exit 0 ;;
  *) echo "test.sh: opção desconhecida: $1" >&2; uso >&2; exit 2 ;;
esac
bash scripts/install-deps.sh

# What each step costs: its wall time and the CPU time of everything it ran
# (this shell's children and theirs; the test cluster's server counted apart,
# since it runs detached). KV_TEMPOS=<file> appends the figures there too.
# Sets the variable named $1. `times` must run in this shell, not in a
# subshell of $(...): a subshell's children are not this shell's.
segundos_cpu_filhos() {
  local f
  f=$(mktemp)
  times >"$f"
  printf -v "$1" '%s' "$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.1f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$f")"
  rm -f "$f"
}
agora() { date +%s.%N; }
diferenca() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a - b }'; }
# The server's own CPU and that of the backends it has reaped, from /proc.
segundos_cpu_servidor() {
  local pid
  pid=$(head -n 1 "$1/postmaster.pid" 2>/dev/null) || { echo 0; return; }
  awk -v tck="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.1f", ($12 + $13 + $14 + $15) / tck }' "/proc/$pid/stat" 2>/dev/null || echo 0
}
perna="plain"
if [ "${KV_SANITIZE:-0}" = 1 ]; then perna="sanitized"; fi
jobs="$(bash scripts/build.sh --tarefas)"
inicio=$(agora)
segundos_cpu_filhos cpu0
KV_JOBS="$jobs" bash scripts/build.sh
compilacao_parede=$(diferenca "$(agora)" "$inicio")
segundos_cpu_filhos cpu1
compilacao_cpu=$(diferenca "$cpu1" "$cpu0")

if [ "${KV_SANITIZE:-0}" = 1 ]; then
  build="${KV_BUILD_DIR:-$root/build-asan}"
  # A finding aborts the process with its report; leaks are reported too. The
  # allocation stacks are unwound without frame pointers (Qt has none), twelve
  # frames deep: enough for the suppressions, which name functions inside Qt.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=12:strict_string_checks=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}"
else
  build="${KV_BUILD_DIR:-$root/build}"
fi

# Below 32768: outside the kernel's range of ports for outgoing connections, so
# no client socket of the running tests can hold the port a test cluster needs.
port="${KV_TEST_PORT_BASE:-25432}"
while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
data="$(mktemp -d /tmp/kestrova-test-pg.XXXXXX)"
cleanup() { bash scripts/pg-cluster.sh stop "$data"; rm -rf "$data"; }
trap cleanup EXIT
inicio=$(agora)
segundos_cpu_filhos cpu0
bash scripts/pg-cluster.sh init "$data"
bash scripts/pg-cluster.sh start "$data" "$port" fast

export KV_SOURCE_DIR="$root" KV_TEST_PGHOST=127.0.0.1 KV_TEST_PGPORT="$port" KV_TEST_PGUSER=postgres KV_TEST_TEMPLATE=kv_template
"$build/bin/kv_dbtool" --host 127.0.0.1 --port "$port" --user postgres \
  --create-template kv_template --base-schema "$root/db/base_schema.sql" --upgrade

testes_jobs="${KV_JOBS:-$(nproc)}"
set +e
# KV_CTEST_ARGS is split as a shell would (quotes kept together), without running it.
ctest_args=()
if [ -n "${KV_CTEST_ARGS:-}" ]; then mapfile -t ctest_args < <(xargs -n 1 printf '%s\n' <<<"$KV_CTEST_ARGS"); fi
ctest --test-dir "$build" -j "$testes_jobs" --output-on-failure --timeout 300 "${ctest_args[@]}"
rc=$?
set -e
testes_parede=$(diferenca "$(agora)" "$inicio")
segundos_cpu_filhos cpu1
testes_cpu=$(diferenca "$cpu1" "$cpu0")
servidor_cpu=$(segundos_cpu_servidor "$data")
linha=$(printf '%s: compilação %.0f s (CPU %.0f s, %s tarefas); testes %.0f s (CPU %.0f s + servidor %.0f s, %s tarefas); %s núcleos, carga %s' \
  "$perna" "$compilacao_parede" "$compilacao_cpu" "$jobs" "$testes_parede" "$testes_cpu" "$servidor_cpu" "$testes_jobs" \
  "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)")
echo "Tempos: $linha"
if [ -n "${KV_TEMPOS:-}" ]; then echo "$linha" >>"$KV_TEMPOS"; fi
exit "$rc"
