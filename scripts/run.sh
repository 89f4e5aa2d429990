#!/usr/bin/env bash
# Installs what is missing, builds, brings up the local PostgreSQL cluster
# (created on the first run), its database and the database's owner role,
# writes the connection settings next to the program and starts Kestrova.
#
# Where the cluster lives (the folder is printed on every run):
#   as an ordinary user: data/ of this checkout (data/pgdata, data/pg-password);
#   as root: /var/lib/kestrova/<checkout folder name>-<hash of its path>/, since the
#     cluster runs as the unprivileged user kestrova-pg, which may not be able to
#     enter the checkout (root's home is 0700); the checkout's folders keep their
#     modes. A cluster that an earlier version of this script left in data/pgdata
#     goes on being used there.
# The database belongs to a role without superuser rights (kestrova), which the
# program signs in as: its password is random and kept only in build/bin/pgpass;
# the superuser's stays in pg-password beside the cluster, for this script.
#
# Environment: KV_PG_PORT (the port to start the cluster on; by default the one
# it had, recorded beside it, and on the first run the first free from 5433), KV_PG_DATABASE (kestrova),
# KV_PG_OWNER (kestrova). For the tests: KV_SKIP_BUILD=1 uses the programs
# already in build/bin; KV_RUN_PROGRAM names the command started in place of Kestrova.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"
cd "$root"

fail() {
  echo "run.sh: $*" >&2
  echo "run.sh: Kestrova não foi iniciado." >&2
  exit 1
}

if [ "${KV_SKIP_BUILD:-0}" != 1 ]; then
  bash scripts/install-deps.sh || fail "a instalação dos pacotes falhou"
  bash scripts/build.sh || fail "a compilação falhou"
fi

dbname="${KV_PG_DATABASE:-kestrova}"
owner="${KV_PG_OWNER:-kestrova}"
bindir="${KV_BUILD_DIR:-$root/build}/bin"
[ -x "$bindir/kv_dbtool" ] || fail "$bindir/kv_dbtool não existe: compile antes (bash scripts/build.sh)"

# ---- where the cluster lives
if [ "$(id -u)" -ne 0 ] || [ -f "$root/data/pgdata/PG_VERSION" ]; then
  state="$root/data"
  # Only this user needs the folder: it is made private, an existing one keeps its mode.
  [ -d "$state" ] || mkdir -m 700 "$state" || fail "não foi possível criar $state"
else
  name="$(basename "$root" | LC_ALL=C tr -c 'A-Za-z0-9._\n-' '_')"
  hash="$(printf '%s' "$root" | sha256sum | cut -c1-12)"
  state="/var/lib/kestrova/$name-$hash"
  install -d -m 755 /var/lib/kestrova "$state" || fail "não foi possível criar $state"
  printf '%s\n' "$root" >"$state/checkout"
fi
data="$state/pgdata"
secret="$state/pg-password"

port_free() { ! (echo >"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# ---- the cluster
if [ ! -f "$data/PG_VERSION" ]; then
  (umask 077 && head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$secret") || fail "não foi possível gravar $secret"
  bash scripts/pg-cluster.sh init "$data" "$secret" || fail "não foi possível criar o cluster do banco em $data"
  rm -f "$state/port"
fi
[ -s "$secret" ] || fail "a senha do superusuário do cluster ($secret) não existe: sem ela o banco em $data não pode ser preparado"
if bash scripts/pg-cluster.sh running "$data"; then
  port="$(sed -n 4p "$data/postmaster.pid")"
else
  if [ -n "${KV_PG_PORT:-}" ]; then
    port="$KV_PG_PORT"
  elif [ -s "$state/port" ]; then
    port="$(cat "$state/port")"
  else
    port=5433
    while ! port_free "$port" && [ "$port" -lt 5483 ]; do port=$((port + 1)); done
  fi
  bash scripts/pg-cluster.sh start "$data" "$port" ||
    fail "não foi possível iniciar o banco local na porta $port (veja $data/server.log)"
fi
echo "$port" >"$state/port"
echo "run.sh: banco local em $state, porta $port"

# ---- the owner's password file next to the program: the password never goes into an ini file
pgpass="$bindir/pgpass"
pw=""
if [ -f "$pgpass" ]; then
  pw="$(awk -F: -v u="$owner" '$4 == u { print $5; exit }' "$pgpass")"
fi
[ -n "$pw" ] || pw="$(head -c 24 /dev/urandom | base64 | tr -d '/+=')"
line="127.0.0.1:$port:*:$owner:$pw"
if [ ! -f "$pgpass" ] || [ "$(cat "$pgpass")" != "$line" ]; then
  tmp="$(mktemp "$bindir/.pgpass.XXXXXX")"
  printf '%s\n' "$line" >"$tmp"
  mv -f "$tmp" "$pgpass"
fi
chmod 600 "$pgpass"

# ---- the database, its owner, the upgrade and config.ini [BANCO_DADOS]
admin="$(mktemp)"
trap 'rm -f "$admin"' EXIT
printf '127.0.0.1:%s:*:postgres:%s\n' "$port" "$(cat "$secret")" >"$admin"
(umask 077 && PGPASSFILE="$admin" "$bindir/kv_dbtool" --host 127.0.0.1 --port "$port" --user postgres \
  --ensure-database "$dbname" --owner "$owner" --owner-passfile "$pgpass" \
  --base-schema "$root/db/base_schema.sql" --upgrade --write-config "$bindir/config.ini") ||
  fail "não foi possível preparar o banco $dbname (a mensagem acima diz por quê)"
rm -f "$admin"
trap - EXIT

exec "${KV_RUN_PROGRAM:-$bindir/kestrova}" "$@"
