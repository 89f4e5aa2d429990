#!/usr/bin/env bash
# A private PostgreSQL cluster in a folder of our own.
#   pg-cluster.sh init  DATADIR [PWFILE]   create it (trust when no password file is given)
#   pg-cluster.sh start DATADIR PORT [fast|normal] [ADDRESSES]
#                                          start it on 127.0.0.1:PORT (fast: no fsync, for tests),
#                                          and also on ADDRESSES (comma-separated) when given;
#                                          JIT compilation off unless KV_PG_JIT=on; TLS on when
#                                          DATADIR holds server.crt and server.key (see tls)
#   pg-cluster.sh tls DATADIR CADIR ADDRESSES
#                                          the installation's certificate authority in CADIR
#                                          (ca_instalacao.crt and its private key, made once)
#                                          and DATADIR's server certificate for ADDRESSES
#                                          (comma-separated; and 127.0.0.1, localhost) signed
#                                          by it, made again when it names other addresses or
#                                          another authority
#   pg-cluster.sh stop  DATADIR            stop it
#   pg-cluster.sh reload DATADIR           make it read pg_hba.conf and its certificate again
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
    # TLS with the certificate the tls command made (the network between terminals).
    if [ -f "$dir/server.crt" ] && [ -f "$dir/server.key" ]; then
      opts="$opts -c ssl=on -c ssl_min_protocol_version=TLSv1.2"
    fi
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
  tls)
    dir="$1"; cadir="$(realpath -m -- "$2")"; addr="$3"
    case "$addr" in "" | *[!0-9A-Za-z.:,-]*) echo "endereço inválido para o certificado: $addr" >&2; exit 2;; esac
    ca="$cadir/ca_instalacao.crt"
    cakey="$cadir/ca_instalacao_privada.key"
    # The authority: its private key never leaves this computer; the terminals
    # get only its certificate, with which they check the server's.
    if [ ! -s "$ca" ] || [ ! -s "$cakey" ]; then
      (umask 077 && openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 \
        -days 3650 -subj "/CN=Kestrova - autoridade da instalacao" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
        -keyout "$cakey.tmp" -out "$ca.tmp" 2>/dev/null) || { echo "não foi possível criar a autoridade em $cadir" >&2; exit 1; }
      chmod 600 "$cakey.tmp"
      chmod 644 "$ca.tmp"
      mv -f "$cakey.tmp" "$cakey"
      mv -f "$ca.tmp" "$ca"
    fi
    crt="$dir/server.crt"
    # Every address given (comma-separated), then 127.0.0.1 and localhost for
    # the programs of this computer.
    san=""
    IFS=, read -ra nomes <<<"$addr,127.0.0.1"
    for a in "${nomes[@]}"; do
      [ -n "$a" ] || continue
      case "$a" in *[!0-9.]*) item="DNS:$a" ;; *) item="IP:$a" ;; esac
      case ",$san," in *",$item,"*) ;; *) san="${san:+$san,}$item" ;; esac
    done
    san="$san,DNS:localhost"
    principal="${addr%%,*}"
    # Kept while it is the authority's and names this address.
    if [ -s "$crt" ] && [ -s "$dir/server.key" ] && openssl verify -CAfile "$ca" "$crt" >/dev/null 2>&1 &&
      openssl x509 -in "$crt" -noout -ext subjectAltName 2>/dev/null | tr -d ' ' | grep -qxF "$(printf '%s' "$san" | sed 's/IP:/IPAddress:/g')"; then
      exit 0
    fi
    work="$(mktemp -d)"
    (umask 077 && openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 \
      -subj "/CN=$principal" -keyout "$work/server.key" -out "$work/server.csr" 2>/dev/null &&
      printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n' \
        "$san" >"$work/ext" &&
      openssl x509 -req -in "$work/server.csr" -CA "$ca" -CAkey "$cakey" -set_serial "0x$(openssl rand -hex 16)" \
        -days 825 -sha256 -extfile "$work/ext" -out "$work/server.crt" 2>/dev/null) ||
      { rm -rf "$work"; echo "não foi possível criar o certificado do banco para $addr" >&2; exit 1; }
    # The server reads its key only when it alone can.
    if [ "$(id -u)" -eq 0 ]; then chown "$PGUSER_OS" "$work/server.key" "$work/server.crt"; fi
    chmod 600 "$work/server.key"
    chmod 644 "$work/server.crt"
    mv -f "$work/server.key" "$dir/server.key"
    mv -f "$work/server.crt" "$crt"
    rm -rf "$work"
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
