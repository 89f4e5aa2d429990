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

uso() {
  cat <<'FIM'
uso: bash bench/run.sh [modo] [opções]
Compila, sobe um PostgreSQL descartável (fsync ligado) e mede (bench/README.md).
  (sem modo)     kv_bench: [--pares N] [--so linhas|select|insert|upgrade|vendidos|cfe|planos] [--sem-preparar]
                 [--guardar-pdf ARQUIVO] (com --so cfe: guarda o PDF da lista do mês)
  --operacoes    o caminho principal contra a reprodução das suas instruções: [--gtest_filter=...]
  --ciclo-ifood  um ciclo iFood do companheiro com 20 pedidos: [--gtest_filter=...]
  --assinatura   a assinatura da NFC-e (sem banco): [--vezes N] [--pares P]
  --nfce         os passos da NFC-e de 30 itens (sem banco): [--vezes N]
  --lote         um lote de NF-e até o recibo (sem banco): [--vezes N] [--documentos N]
  --help         esta ajuda
Variáveis: KV_SKIP_BUILD=1, KV_BENCH_PORT (56250), KV_BENCH_DIR (/tmp), KV_PARES, KV_BENCH_BIN.
FIM
}
recusar() { echo "bench/run.sh: $1" >&2; uso >&2; exit 2; }
modo=""
case "${1:-}" in
  -h | --help) uso; exit 0 ;;
  --operacoes | --ciclo-ifood | --assinatura | --nfce | --lote) modo="$1" ;;
esac
# The options each mode's program takes (with a value: the name ends in =).
case "$modo" in
  "") aceitas="--pares= --so= --sem-preparar --guardar-pdf=" ;;
  --assinatura) aceitas="--vezes= --pares=" ;;
  --nfce) aceitas="--vezes=" ;;
  --lote) aceitas="--vezes= --documentos=" ;;
  *) aceitas="" ;;
esac
args=("$@")
[ -z "$modo" ] || args=("${args[@]:1}")
for ((i = 0; i < ${#args[@]}; i++)); do
  a="${args[$i]}"
  if [ "$modo" = --operacoes ] || [ "$modo" = --ciclo-ifood ]; then
    case "$a" in --gtest_*) continue ;; *) recusar "opção desconhecida para $modo: $a" ;; esac
  fi
  case " $aceitas " in
    *" $a "*) ;;
    *" $a= "*) [ $((i + 1)) -lt ${#args[@]} ] || recusar "falta o valor de $a"; i=$((i + 1)) ;;
    *) recusar "opção desconhecida${modo:+ para $modo}: $a" ;;
  esac
done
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
