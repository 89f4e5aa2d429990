#!/usr/bin/env bash
# Builds, starts a throw-away PostgreSQL cluster as the program runs it (fsync
# on, on the disk of /tmp or of KV_BENCH_DIR), runs kv_bench with the arguments
# given (bench/README.md) and stops the cluster. With --operacoes first it
# runs the main road's operations (bench/operacoes) instead, on the tests'
# template database; KV_PARES sets their pairs. With --assinatura first it
# runs the NFC-e signing measure (bench/assinatura), which needs no cluster;
# with --nfce the 30-item NFC-e's steps through the document set (bench/nfce);
# with --lote a 50-document NF-e batch through its receipt (bench/lote); with
# --ciclo-ifood one companion iFood cycle of 20 new orders (bench/ciclo_ifood).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
[ "${KV_SKIP_BUILD:-}" = 1 ] || bash scripts/build.sh
if [ "${1:-}" = "--assinatura" ]; then
  shift
  KV_SOURCE_DIR="$root" exec "$root/build/bin/kv_bench_assinatura" "$@"
fi
if [ "${1:-}" = "--lote" ]; then
  shift
  KV_SOURCE_DIR="$root" exec "$root/build/bin/kv_bench_lote" "$@"
fi
if [ "${1:-}" = "--nfce" ]; then
  shift
  KV_SOURCE_DIR="$root" exec "$root/build/bin/kv_bench_nfce" "$@"
fi
port="${KV_BENCH_PORT:-56250}"
while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
data="$(mktemp -d "${KV_BENCH_DIR:-/tmp}/kestrova-bench-pg.XXXXXX")"
cleanup() { bash scripts/pg-cluster.sh stop "$data"; rm -rf "$data"; }
trap cleanup EXIT
bash scripts/pg-cluster.sh init "$data"
bash scripts/pg-cluster.sh start "$data" "$port"
if [ "${1:-}" = "--operacoes" ] || [ "${1:-}" = "--ciclo-ifood" ]; then
  bench_bin="$root/build/bin/kv_bench_operacoes"
  [ "$1" = "--ciclo-ifood" ] && bench_bin="$root/build/bin/kv_bench_ciclo_ifood"
  # The main road's operations run on the tests' fixtures: their template database first.
  shift
  "$root/build/bin/kv_dbtool" --host 127.0.0.1 --port "$port" --user postgres \
    --create-template kv_template --base-schema "$root/db/base_schema.sql" --upgrade
  export KV_SOURCE_DIR="$root" KV_TEST_PGHOST=127.0.0.1 KV_TEST_PGPORT="$port" KV_TEST_PGUSER=postgres \
    KV_TEST_TEMPLATE=kv_template QT_QPA_PLATFORM=offscreen
  "$bench_bin" "$@"
else
  "${KV_BENCH_BIN:-$root/build/bin/kv_bench}" --host 127.0.0.1 --port "$port" --user postgres \
    --fontes "$root" --pgbin "$(bash scripts/pg-cluster.sh bindir)" "$@"
fi
