#!/usr/bin/env bash
# kv_dbtool --ensure-database --owner on the test cluster: the database belongs
# to a role without superuser rights, and both the base scripts and the whole
# upgrade of a new database run signed in as that role, so nothing in schema
# public belongs to anyone else. A database made before it had an owner role
# (all of it the superuser's, as the template is) is handed over to the role.
#   owner_upgrade_test.sh SOURCE BINDIR   (with the settings scripts/test.sh exports)
set -euo pipefail
src="$1"; bin="$2"
[ -n "${KV_TEST_PGPORT:-}" ] || { echo "SKIP: precisa do cluster de teste de scripts/test.sh (KV_TEST_PGPORT)"; exit 77; }
host="${KV_TEST_PGHOST:-127.0.0.1}" port="$KV_TEST_PGPORT" su="${KV_TEST_PGUSER:-postgres}"
psql="$(bash "$src/scripts/pg-cluster.sh" bindir)/psql"
role="kv_dono_$$" novo="kv_dono_novo_$$" antigo="kv_dono_antigo_$$"
versao="$(sed -n 's/.*constexpr int VERSAO_BANCO_ATUAL = \([0-9]*\);.*/\1/p' "$src/admin/SchemaUpgrade.h")"

fail() { echo "FALHA: $*" >&2; exit 1; }
q() { "$psql" -X -A -t -q -w -v ON_ERROR_STOP=1 -h "$host" -p "$port" -U "$su" -d "$1" -c "$2"; }
work="$(mktemp -d)"
cleanup() {
  set +e
  export PGOPTIONS="-c client_min_messages=warning"
  q postgres "drop database if exists $novo" >/dev/null
  q postgres "drop database if exists ${novo}_kv_dbtool_novo" >/dev/null
  q postgres "drop database if exists $antigo" >/dev/null
  q postgres "drop owned by $role" >/dev/null 2>&1
  q postgres "drop role if exists $role" >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
printf '*:%s:*:%s:Senha%sDoDono\n' "$port" "$role" "$$" >"$work/pgpass"
chmod 600 "$work/pgpass"

dbtool() { "$bin/kv_dbtool" --host "$host" --port "$port" --user "$su" --base-schema "$src/db/base_schema.sql" "$@"; }

# What in schema public (and the database itself) does not belong to the role.
foreign_objects() {
  q "$1" "select string_agg(o, ', ') from (
      select 'banco' o from pg_database where datname = current_database() and datdba <> '$role'::regrole
      union all select relname::text from pg_class
        where relnamespace = 'public'::regnamespace and relowner <> '$role'::regrole
      union all select proname::text from pg_proc
        where pronamespace = 'public'::regnamespace and proowner <> '$role'::regrole
      union all select typname::text from pg_type
        where typnamespace = 'public'::regnamespace and typowner <> '$role'::regrole) x"
}

check_database() {
  local db="$1"
  [ "$(q "$db" "select max(versao_bd) from versao")" = "$versao" ] || fail "$db não chegou à versão $versao"
  local other; other="$(foreign_objects "$db")"
  [ -z "$other" ] || fail "em $db há objetos que não são de $role: $other"
}

# ---- a new database: base scripts and the whole upgrade as the owner role
out="$(dbtool --ensure-database "$novo" --owner "$role" --owner-passfile "$work/pgpass" --upgrade 2>&1)" ||
  fail "a atualização de um banco novo como dono falhou: $out"
grep -qF "atualizado até a versão $versao" <<<"$out" && grep -qF "conectado como $role" <<<"$out" ||
  fail "a atualização devia ter rodado como $role: $out"
check_database "$novo"
[ "$(q postgres "select rolsuper || ' ' || rolcreatedb || ' ' || rolcreaterole || ' ' || rolcanlogin
                  from pg_roles where rolname = '$role'")" = "false false false true" ] ||
  fail "$role devia poder entrar e nada mais"
[ "$(q postgres "select rolpassword like 'SCRAM-SHA-256\$4096:%' from pg_authid where rolname = '$role'")" = t ] ||
  fail "a senha de $role devia estar guardada como segredo SCRAM"
# The program's connections set lc_messages, a superuser's setting unless granted.
"$psql" -X -q -w -v ON_ERROR_STOP=1 -h "$host" -p "$port" -U "$role" -d "$novo" -c "set lc_messages to 'C'" ||
  fail "$role não consegue ajustar lc_messages"

# ---- a database of the superuser (as an installation made before the owner role): handed over
q postgres "create database $antigo template ${KV_TEST_TEMPLATE:-kv_template}"
out="$(dbtool --ensure-database "$antigo" --owner "$role" --owner-passfile "$work/pgpass" --upgrade 2>&1)" ||
  fail "entregar um banco antigo ao dono falhou: $out"
check_database "$antigo"
"$psql" -X -q -w -v ON_ERROR_STOP=1 -h "$host" -p "$port" -U "$role" -d "$antigo" \
  -c "alter table venda add column kv_teste integer" -c "create table kv_teste (n integer)" ||
  fail "o dono não consegue mudar o esquema do banco entregue"

# ---- refusals: the superuser as owner, a password file without the owner's line
refused() {
  local why="$1" message="$2"; shift 2
  local got
  if got="$(dbtool "$@" 2>&1)"; then fail "devia recusar: $why"; fi
  grep -qF "$message" <<<"$got" || fail "$why: faltou \"$message\" em: $got"
}
refused "o superusuário como dono" "precisa ser outro papel" \
  --ensure-database "$novo" --owner "$su" --owner-passfile "$work/pgpass"
refused "sem a senha do dono" "não tem a senha de outro_$role" \
  --ensure-database "$novo" --owner "outro_$role" --owner-passfile "$work/pgpass"
echo ok
