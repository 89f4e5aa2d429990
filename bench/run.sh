#!/usr/bin/env bash
# Builds, starts a throw-away PostgreSQL cluster as the program runs it (fsync
# on, on the disk of /tmp or of KV_BENCH_DIR), runs kv_bench with the arguments
# given (bench/README.md) and stops the cluster.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
[ "${KV_SKIP_BUILD:-}" = 1 ] || bash scripts/build.sh
port="${KV_BENCH_PORT:-56250}"
while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
data="$(mktemp -d "${KV_BENCH_DIR:-/tmp}/kestrova-bench-pg.XXXXXX")"
cleanup() { bash scripts/pg-cluster.sh stop "$data"; rm -rf "$data"; }
trap cleanup EXIT
bash scripts/pg-cluster.sh init "$data"
bash scripts/pg-cluster.sh start "$data" "$port"
"${KV_BENCH_BIN:-$root/build/bin/kv_bench}" --host 127.0.0.1 --port "$port" --user postgres \
  --fontes "$root" --pgbin "$(bash scripts/pg-cluster.sh bindir)" "$@"
