#!/usr/bin/env bash
# Installs what is missing, builds, starts the local PostgreSQL cluster kept in
# ./data (created on the first run), writes the connection settings next to the
# program and starts Kestrova.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh

port="${KV_PG_PORT:-5433}"
dbname="${KV_PG_DATABASE:-kestrova}"
data="$root/data/pgdata"
secret="$root/data/pg-password"
bindir="$root/build/bin"
mkdir -p "$root/data"
chmod 755 "$root/data"
if [ ! -f "$data/PG_VERSION" ]; then
  umask 077
  head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$secret"
  umask 022
  bash scripts/pg-cluster.sh init "$data" "$secret"
fi
if ! bash scripts/pg-cluster.sh running "$data"; then
  bash scripts/pg-cluster.sh start "$data" "$port"
fi

# libpq's password file next to the program: the password never goes into an ini file.
umask 077
printf '*:%s:*:postgres:%s\n' "$port" "$(cat "$secret")" >"$bindir/pgpass"
umask 022
if [ ! -f "$bindir/config.ini" ]; then
  printf '[BANCO_DADOS]\r\nSERVER=127.0.0.1\r\nNOMEBD=%s\r\nPORTA=%s\r\nUSUARIO=postgres\r\n' "$dbname" "$port" >"$bindir/config.ini"
fi
PGPASSFILE="$bindir/pgpass" "$bindir/kv_dbtool" --host 127.0.0.1 --port "$port" --user postgres \
  --ensure-database "$dbname" --base-schema "$root/db/base_schema.sql" --upgrade
exec "$bindir/kestrova"
