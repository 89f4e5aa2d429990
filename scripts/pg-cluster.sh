#!/usr/bin/env bash
# A private PostgreSQL cluster in a folder of our own.
#   pg-cluster.sh init  DATADIR [PWFILE]   create it (trust when no password file is given)
#   pg-cluster.sh start DATADIR PORT [fast|normal] [ADDRESSES]
#                                          start it on 127.0.0.1:PORT (fast: no fsync, for tests),
#                                          and also on ADDRESSES (comma-separated) when given;
#                                          JIT compilation off unless KV_PG_JIT=on
#   pg-cluster.sh stop  DATADIR            stop it
#   pg-cluster.sh reload DATADIR           make it read pg_hba.conf again
#   pg-cluster.sh running DATADIR          exit 0 when it runs
#   pg-cluster.sh bindir                   prints the folder of the PostgreSQL programs
# initdb and postgres refuse to run as root: as root the cluster belongs to the
# unprivileged system user kestrova-pg.
set -euo pipefail

pgbin() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$d" ] || { echo "PostgreSQL não encontrado em /usr/lib/postgresql" >&2; exit 1; }
  echo "$d"
}
BIN="$(pgbin)"
PGUSER_OS=kestrova-pg

# From the root folder: the current one may be closed to the cluster's owner.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    (cd / && runuser -u "$PGUSER_OS" -- "$@")
  else
    "$@"
  fi
}

ensure_os_user() {
  if [ "$(id -u)" -eq 0 ] && ! id "$PGUSER_OS" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$PGUSER_OS"
  fi
}

uso() {
  sed -n '2,/^# initdb/{/^# initdb/d;p}' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
}
cmd="${1:-}"; shift || true
case "$cmd" in -h | --help) uso; exit 0 ;; esac
if [ -n "${1:-}" ]; then set -- "$(realpath -m -- "$1")" "${@:2}"; fi
case "$cmd" in
  init)
    dir="$1"; pwfile="${2:-}"
    ensure_os_user
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown "$PGUSER_OS" "$dir"; fi
    chmod 700 "$dir"
    args=(-D "$dir" -U postgres -E UTF8 --locale=C.UTF-8 --lc-messages=C --no-instructions)
    if [ -n "$pwfile" ]; then
      tmp=$(mktemp)
      cp "$pwfile" "$tmp"
      if [ "$(id -u)" -eq 0 ]; then chown "$PGUSER_OS" "$tmp"; fi
      chmod 600 "$tmp"
      args+=(--auth=scram-sha-256 --pwfile="$tmp")
      as_owner "$BIN/initdb" "${args[@]}" >/dev/null
      rm -f "$tmp"
    else
      args+=(--auth=trust)
      as_owner "$BIN/initdb" "${args[@]}" >/dev/null
    fi
    ;;
  start)
    dir="$1"; port="$2"; mode="${3:-}"; extra="${4:-}"
    # pg_ctl hands the options to a shell: only plain address characters pass.
    case "$extra" in *[!0-9A-Za-z.:,-]*) echo "endereço de escuta inválido: $extra" >&2; exit 2;; esac
    listen=127.0.0.1
    if [ -n "$extra" ]; then listen="127.0.0.1,$extra"; fi
    # Clients come through 127.0.0.1. The Unix socket goes into the data folder
    # when its path fits the system's limit (107 bytes), and is left out otherwise.
    # pg_ctl hands the options to a shell: the folder is quoted for it.
    sock="'${dir//\'/\'\\\'\'}'"
    if [ $(( $(printf %s "$dir" | wc -c) + 15 )) -gt 107 ]; then sock="''"; fi
    opts="-p $port -k $sock -c listen_addresses=$listen -c lc_messages=C"
    # A till runs short statements: compiling them (JIT) costs more than it saves,
    # and the reports' larger ones ran faster without it. KV_PG_JIT=on turns it on.
    case "${KV_PG_JIT:-off}" in
      on) opts="$opts -c jit=on" ;;
      off) opts="$opts -c jit=off" ;;
      *) echo "KV_PG_JIT deve ser on ou off: ${KV_PG_JIT}" >&2; exit 2 ;;
    esac
    if [ "$mode" = fast ]; then
      opts="$opts -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300"
    fi
    if ! as_owner "$BIN/pg_ctl" -D "$dir" -o "$opts" -l "$dir/server.log" -w -t 60 start >/dev/null; then
      # What the server said is the only clue to why it stopped: shown here.
      if [ -r "$dir/server.log" ]; then tail -n 20 "$dir/server.log" | sed 's/^/  server.log: /' >&2; fi
      exit 1
    fi
    # The server also starts when only some of its addresses could be bound: one
    # that missed 127.0.0.1 (the port held there by another socket) serves no client.
    if ! (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      grep -F "could not" "$dir/server.log" 2>/dev/null | tail -n 5 | sed 's/^/  server.log: /' >&2 || true
      echo "o banco iniciou sem escutar em 127.0.0.1, porta $port (outro programa ocupa a porta): parado" >&2
      as_owner "$BIN/pg_ctl" -D "$dir" -m fast -w stop >/dev/null 2>&1 || true
      exit 1
    fi
    ;;
  stop)
    dir="$1"
    as_owner "$BIN/pg_ctl" -D "$dir" -m fast -w stop >/dev/null 2>&1 || true
    ;;
  reload)
    as_owner "$BIN/pg_ctl" -D "$1" reload >/dev/null
    ;;
  running)
    dir="$1"
    as_owner "$BIN/pg_ctl" -D "$dir" status >/dev/null 2>&1
    ;;
  bindir)
    echo "$BIN"
    ;;
  *)
    echo "pg-cluster.sh: comando desconhecido: ${cmd:-(nenhum)}" >&2; uso >&2; exit 2;;
esac
