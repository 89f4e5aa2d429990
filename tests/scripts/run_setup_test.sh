#!/usr/bin/env bash
# The set-up that scripts/run.sh does before it starts Kestrova, tried in a
# throw-away checkout with the program start replaced (no window opens):
#   run_setup_test.sh root SOURCE BINDIR
#       as root, the checkout inside a folder that only root can enter;
#   run_setup_test.sh user SOURCE BINDIR
#       as an ordinary user, the checkout in that user's home: a throw-away
#       user made with useradd when run as root, the current user otherwise;
#       the start's errors are tried here too.
# Every run must start the cluster, bring the database to the current version,
# leave config.ini and pgpass with mode 0600 and start the program, which signs
# in with those settings as the database's owner, a role without superuser
# rights. Later runs (after the cluster was stopped, and while it runs) find the
# same cluster and database. Exits 77 (skipped) where it cannot run.
set -euo pipefail
mode="$1"; src="$2"; bin="$3"

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FALHA: $*" >&2; [ -n "${log:-}" ] && [ -f "$log" ] && sed 's/^/    | /' "$log" >&2; exit 1; }

user="" top="" state="" checkout=""
if [ "$mode" = root ]; then
  [ "$(id -u)" -eq 0 ] || skip "a instalação como root só pode ser tentada por root"
elif [ "$(id -u)" -eq 0 ]; then
  command -v useradd >/dev/null && command -v runuser >/dev/null ||
    skip "sem useradd/runuser não há como criar um usuário comum para o teste"
  user="kvrun$$"
fi

cleanup() {
  set +eu
  if [ -z "$state" ] && [ "$mode" = user ]; then state="$checkout/data"; fi
  if [ -n "$state" ] && [ -f "$state/pgdata/PG_VERSION" ]; then as_case bash "$checkout/scripts/pg-cluster.sh" stop "$state/pgdata"; fi
  if [ "$mode" = root ]; then
    for f in /var/lib/kestrova/*/checkout; do
      [ -f "$f" ] && [ "$(cat "$f")" = "$checkout" ] && rm -rf "$(dirname "$f")"
    done
    rmdir --ignore-fail-on-non-empty /var/lib/kestrova 2>/dev/null
  fi
  [ -n "$user" ] && id "$user" >/dev/null 2>&1 && userdel "$user"
  [ -n "$top" ] && rm -rf "$top"
}
trap cleanup EXIT

as_case() {
  if [ -n "$user" ]; then runuser -u "$user" -- "$@"; else "$@"; fi
}

# ---- the throw-away checkout: the scripts, the base scripts and the built tool
top="$(mktemp -d /tmp/kv-run-setup.XXXXXX)"
if [ "$mode" = root ]; then
  chmod 700 "$top"
  home="$top"
  checkout="$top/kestrova"
elif [ -n "$user" ]; then
  chmod 755 "$top"
  home="$top/home"
  useradd --no-create-home --home-dir "$home" --shell /bin/bash --user-group "$user"
  mkdir -m 700 "$home"
  checkout="$home/meus projetos/kestrova"
else
  home="$top"
  checkout="$top/meus projetos/kestrova"
fi
mkdir -p "$checkout/build/bin"
cp -r "$src/scripts" "$src/db" "$checkout/"
cp "$bin/kv_dbtool" "$checkout/build/bin/"
# In place of Kestrova: signs in with config.ini and pgpass as the program
# would, marks the database, and notes who it is, the schema version and the marks.
cat >"$checkout/build/bin/programa-de-teste" <<'PROG'
#!/usr/bin/env bash
set -euo pipefail
bin="$PWD/build/bin"
get() { sed -n "s/^$1=//p" "$bin/config.ini" | tr -d '\r'; }
psql="$(bash "$PWD/scripts/pg-cluster.sh" bindir)/psql"
env -u PGPASSWORD -u PGPASSFILE -u PGUSER "$psql" -X -A -t -q -w -v ON_ERROR_STOP=1 \
  "host=$(get SERVER) port=$(get PORTA) dbname=$(get NOMEBD) user=$(get USUARIO) passfile='$bin/pgpass'" \
  -c "create table if not exists marca_teste (n serial)" -c "insert into marca_teste default values" \
  -c "select current_user || '|' || rolsuper || '|' || (select max(versao_bd) from versao) || '|' ||
        (select count(*) from marca_teste) from pg_roles where rolname = current_user" >>"$PWD/inicios"
PROG
chmod 755 "$checkout/build/bin/programa-de-teste"
[ -n "$user" ] && chown -R "$user:" "$home"

versao="$(sed -n 's/.*constexpr int VERSAO_BANCO_ATUAL = \([0-9]*\);.*/\1/p' "$src/admin/SchemaUpgrade.h")"
[ -n "$versao" ] || fail "VERSAO_BANCO_ATUAL não encontrada"
port=$(( ${KV_TEST_PGPORT:-${KV_TEST_PORT_BASE:-25432}} + $([ "$mode" = root ] && echo 3 || echo 6) ))
while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done

runs=0
# run.sh as the case's user, with the given environment; its output goes to $log.
run_script() {
  runs=$((runs + 1))
  log="$top/run.$runs.log"
  (cd "$home" && as_case env -u PGPASSFILE -u PGPASSWORD KV_SKIP_BUILD=1 \
    KV_RUN_PROGRAM="$checkout/build/bin/programa-de-teste" "$@" bash "$checkout/scripts/run.sh") >"$log" 2>&1 &&
    where || { where; return 1; }
}
# Where run.sh said the cluster is, and on which port.
where() {
  local s; s="$(sed -n 's/^run.sh: banco local em \(.*\), porta [0-9]*$/\1/p' "$log")"
  [ -z "$s" ] || state="$s"
  used_port="$(sed -n 's/^run.sh: banco local em .*, porta \([0-9]*\)$/\1/p' "$log")"
}
starts() { if [ -f "$checkout/inicios" ]; then wc -l <"$checkout/inicios"; else echo 0; fi; }
mode_of() { stat -c '%a %U' "$1"; }
owner_name="${user:-$(id -un)}"

# A run that must succeed and start the program once more, signed in as the
# owner on the current version, seeing `marks` marks.
good_run() {
  local marks="$1"; shift
  local before; before=$(starts)
  run_script "$@" || fail "run.sh terminou com erro (execução $runs)"
  [ "$(starts)" -eq $((before + 1)) ] || fail "o programa não foi iniciado uma vez (execução $runs)"
  local got; got="$(tail -n 1 "$checkout/inicios")"
  [ "$got" = "kestrova|false|$versao|$marks" ] ||
    fail "o programa devia entrar como kestrova (sem superusuário) na versão $versao com $marks marca(s); viu $got"
  for f in config.ini pgpass; do
    [ "$(mode_of "$checkout/build/bin/$f")" = "600 $owner_name" ] ||
      fail "$f devia ter modo 600 e dono $owner_name; tem $(mode_of "$checkout/build/bin/$f")"
  done
  [ -n "$used_port" ] || fail "run.sh não disse onde está o banco local"
}

# A run that must fail with `message` and not start the program.
bad_run() {
  local message="$1"; shift
  local before; before=$(starts)
  if run_script "$@"; then fail "run.sh devia falhar (execução $runs)"; fi
  grep -qF "$message" "$log" || fail "faltou a mensagem \"$message\""
  grep -qF "Kestrova não foi iniciado." "$log" || fail "faltou dizer que o Kestrova não foi iniciado"
  [ "$(starts)" -eq "$before" ] || fail "o programa foi iniciado apesar do erro"
}

folders_before="$(mode_of "$home") $(mode_of "$checkout")"

# ---- first run: creates the cluster, the owner, the database, the settings
good_run 1 KV_PG_PORT="$port"
first_state="$state"
[ "$used_port" = "$port" ] || fail "o cluster devia usar a porta $port, usou $used_port"
if [ "$mode" = root ]; then
  case "$state" in /var/lib/kestrova/kestrova-*) ;; *) fail "como root o banco devia ficar em /var/lib/kestrova, ficou em $state";; esac
  [ "$(mode_of "$state/pgdata")" = "700 kestrova-pg" ] || fail "pgdata devia ser 700 de kestrova-pg: $(mode_of "$state/pgdata")"
  [ ! -e "$checkout/data" ] || fail "como root nada devia ficar em data/ da cópia"
else
  [ "$state" = "$checkout/data" ] || fail "como usuário comum o banco devia ficar em data/ da cópia, ficou em $state"
  [ "$(mode_of "$state")" = "700 $owner_name" ] || fail "data/ devia ser 700: $(mode_of "$state")"
fi
[ "$(mode_of "$home") $(mode_of "$checkout")" = "$folders_before" ] ||
  fail "as permissões das pastas do usuário mudaram: $folders_before -> $(mode_of "$home") $(mode_of "$checkout")"

# ---- second run after a stop (as after a restart of the machine), with settings
# left world-readable: same cluster, port and database; same settings and password, 0600 again
settings="$(cat "$checkout/build/bin/config.ini" "$checkout/build/bin/pgpass" | md5sum)"
chmod 644 "$checkout/build/bin/config.ini" "$checkout/build/bin/pgpass"
as_case bash "$checkout/scripts/pg-cluster.sh" stop "$state/pgdata"
good_run 2
[ "$state" = "$first_state" ] && [ "$used_port" = "$port" ] || fail "a segunda execução não achou o mesmo cluster ($state, porta $used_port)"
[ "$(cat "$checkout/build/bin/config.ini" "$checkout/build/bin/pgpass" | md5sum)" = "$settings" ] ||
  fail "a segunda execução devia reaproveitar config.ini e pgpass"

# ---- third run while the cluster runs
good_run 3
[ "$state" = "$first_state" ] && [ "$used_port" = "$port" ] || fail "a terceira execução não achou o mesmo cluster"

[ "$mode" = user ] || { echo "ok: $mode"; exit 0; }

# ---- errors of the start end the script before the program starts
as_case bash "$checkout/scripts/pg-cluster.sh" stop "$state/pgdata"
conf="$state/pgdata/postgresql.conf"
cp -p "$conf" "$top/postgresql.conf.bom"
echo "shared_buffers = 'nenhum'" >>"$conf"
bad_run "não foi possível iniciar o banco local na porta $port"
cp -p "$top/postgresql.conf.bom" "$conf"

# A base script that breaks on a new database: no half-made database stays under
# its name, and the next run, with the script mended, makes it whole.
cp "$checkout/db/base_schema.sql" "$top/base_schema.sql.bom"
echo "select * from tabela_que_nao_existe;" >>"$checkout/db/base_schema.sql"
bad_run "não foi possível preparar o banco outro" KV_PG_DATABASE=outro
psql="$(bash "$checkout/scripts/pg-cluster.sh" bindir)/psql"
exists="$(as_case env -u PGPASSFILE "$psql" -X -A -t -w \
  "host=127.0.0.1 port=$port dbname=kestrova user=kestrova passfile='$checkout/build/bin/pgpass'" \
  -c "select count(*) from pg_database where datname = 'outro'")"
[ "$exists" = 0 ] || fail "o banco outro ficou pela metade"
cp "$top/base_schema.sql.bom" "$checkout/db/base_schema.sql"
good_run 1 KV_PG_DATABASE=outro
echo "ok: $mode"
