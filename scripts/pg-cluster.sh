#!/usr/bin/env bash
# A private PostgreSQL cluster in a folder of our own.
#   pg-cluster.sh init  DATADIR [PWFILE]   create it (trust when no password file is given)
#   pg-cluster.sh start DATADIR PORT [fast] start it on 127.0.0.1:PORT (fast: no fsync, for tests)
#   pg-cluster.sh stop  DATADIR            stop it
#   pg-cluster.sh running DATADIR          exit 0 when it runs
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

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$PGUSER_OS" -- "$@"
  else
    "$@"
  fi
}

ensure_os_user() {
  if [ "$(id -u)" -eq 0 ] && ! id "$PGUSER_OS" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$PGUSER_OS"
  fi
}

cmd="${1:-}"; shift || true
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
    dir="$1"; port="$2"; mode="${3:-}"
    opts="-p $port -k $dir -c listen_addresses=127.0.0.1 -c lc_messages=C"
    if [ "$mode" = fast ]; then
      opts="$opts -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300"
    fi
    as_owner "$BIN/pg_ctl" -D "$dir" -o "$opts" -l "$dir/server.log" -w -t 60 start >/dev/null
    ;;
  stop)
    dir="$1"
    as_owner "$BIN/pg_ctl" -D "$dir" -m fast -w stop >/dev/null 2>&1 || true
    ;;
  running)
    dir="$1"
    as_owner "$BIN/pg_ctl" -D "$dir" status >/dev/null 2>&1
    ;;
  *)
    echo "uso: $0 init|start|stop|running DATADIR ..." >&2; exit 2;;
esac
