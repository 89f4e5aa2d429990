#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster on a
# private port, builds the template database, runs every test and stops the cluster.
# KV_SANITIZE=1: the same with everything built under AddressSanitizer and
# UndefinedBehaviorSanitizer in ./build-asan; any finding fails the test that met it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh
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
bash scripts/pg-cluster.sh init "$data"
bash scripts/pg-cluster.sh start "$data" "$port" fast

export KV_SOURCE_DIR="$root" KV_TEST_PGHOST=127.0.0.1 KV_TEST_PGPORT="$port" KV_TEST_PGUSER=postgres KV_TEST_TEMPLATE=kv_template
"$build/bin/kv_dbtool" --host 127.0.0.1 --port "$port" --user postgres \
  --create-template kv_template --base-schema "$root/db/base_schema.sql" --upgrade

ctest --test-dir "$build" -j "${KV_JOBS:-$(nproc)}" --output-on-failure --timeout 300 ${KV_CTEST_ARGS:-}
