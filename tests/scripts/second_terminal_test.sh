#!/usr/bin/env bash
# Two computers of one restaurant, tried with two throw-away checkouts on this
# machine (the program start replaced: no window opens):
#   second_terminal_test.sh SOURCE BINDIR
# The cashier's checkout runs scripts/run.sh with KV_PG_LISTEN=127.0.0.2, so its
# cluster also listens on a second loopback address; the waiter's checkout runs
# scripts/run.sh --server 127.0.0.2:PORT and must reach that cluster, register
# its own terminal and see the cashier's sale, over TLS checked against the
# installation's authority it copied with the key file. A missing key file, a
# missing or foreign authority and a wrong password must each stop it with
# their message and write nothing; a plain (unencrypted) connection to the
# network address is refused. The port
# comes from the twenty above the test cluster's + 20 (below 32768, so that no
# outgoing connection of another test can hold it on 127.0.0.1 while the
# cluster binds only 127.0.0.2). Exits 77 (skipped) where it cannot run.
set -euo pipefail
src="$1"; bin="$2"

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FALHA: $*" >&2; [ -n "${log:-}" ] && [ -f "$log" ] && sed 's/^/    | /' "$log" >&2; exit 1; }

top="" state=""
cleanup() {
  set +eu
  if [ -n "$state" ] && [ -f "$state/pgdata/PG_VERSION" ]; then bash "$caixa/scripts/pg-cluster.sh" stop "$state/pgdata"; fi
  for f in /var/lib/kestrova/*/checkout; do
    [ -f "$f" ] && [ "$(cat "$f")" = "$caixa" ] && rm -rf "$(dirname "$f")"
  done
  [ -n "$top" ] && rm -rf "$top"
}
trap cleanup EXIT

top="$(mktemp -d /tmp/kv-segundo-terminal.XXXXXX)"
chmod 700 "$top"
caixa="$top/caixa/kestrova"
garcom="$top/garcom/kestrova"
# In place of Kestrova: signs in with config.ini and pgpass as the program does
# (with sslmode=verify-full when the authority's certificate is beside it),
# registers its terminal (KV_TERMINAL) as the program start does, records a sale
# when KV_NOVA_VENDA is set, and notes the terminals and the sales it sees, and
# whether its connection is encrypted (in tls).
for c in "$caixa" "$garcom"; do
  mkdir -p "$c/build/bin"
  cp -r "$src/scripts" "$src/db" "$c/"
  cp "$bin/kv_dbtool" "$c/build/bin/"
  cat >"$c/build/bin/programa-de-teste" <<'PROG'
#!/usr/bin/env bash
set -euo pipefail
bin="$PWD/build/bin"
get() { sed -n "s/^$1=//p" "$bin/config.ini" | tr -d '\r'; }
psql="$(bash "$PWD/scripts/pg-cluster.sh" bindir)/psql"
venda=""
if [ -n "${KV_NOVA_VENDA:-}" ]; then venda="insert into venda (ven_001, emp_001, ven_007) values ($KV_NOVA_VENDA, 1, 42.5)"; fi
tls=""
if [ -f "$bin/ca_instalacao.crt" ]; then tls="sslmode=verify-full sslrootcert='$bin/ca_instalacao.crt'"; fi
conexao="host=$(get SERVER) port=$(get PORTA) dbname=$(get NOMEBD) user=$(get USUARIO) passfile='$bin/pgpass' $tls"
env -u PGPASSWORD -u PGPASSFILE -u PGUSER -u PGSSLMODE -u PGSSLROOTCERT "$psql" -X -A -t -q -w -c \
  "select coalesce((select ssl::text from pg_stat_ssl where pid = pg_backend_pid()), 'false')" "$conexao" >>"$PWD/tls"
env -u PGPASSWORD -u PGPASSFILE -u PGUSER -u PGSSLMODE -u PGSSLROOTCERT "$psql" -X -A -t -q -w -v ON_ERROR_STOP=1 -v nome="$KV_TERMINAL" \
  "$conexao" \
  -c "insert into terminal (nome, ip, versao, data, status, tipo)
        select '$KV_TERMINAL', '127.0.0.1', '1.0.0.0', now(), 0, 'TERMINAL'
        where not exists (select 1 from terminal where nome = '$KV_TERMINAL')" \
  -c "${venda:-select 1}" \
  -c "select (select string_agg(nome, ',' order by nome) from terminal) || '|' ||
        (select coalesce(string_agg(ven_001 || '=' || ven_007, ',' order by ven_001), '') from venda)" \
  | tail -n 1 >>"$PWD/inicios"
PROG
  chmod 755 "$c/build/bin/programa-de-teste"
done

in_use() { (echo >"/dev/tcp/$1/$2") 2>/dev/null; }
primeira=$(( ${KV_TEST_PGPORT:-${KV_TEST_PORT_BASE:-25432}} + 20 ))
port=$primeira
while in_use 127.0.0.1 "$port" || in_use 127.0.0.2 "$port"; do
  port=$((port + 1))
  [ "$port" -lt $((primeira + 20)) ] || skip "nenhuma porta livre entre $primeira e $((primeira + 19))"
done

runs=0
# run.sh in checkout $1 with the environment that follows; standard input from
# $entrada; its output goes to $log; the exit status is returned.
run_in() {
  local checkout="$1"; shift
  runs=$((runs + 1))
  log="$top/run.$runs.log"
  (cd "$top" && env -u PGPASSFILE -u PGPASSWORD KV_SKIP_BUILD=1 \
    KV_RUN_PROGRAM="$checkout/build/bin/programa-de-teste" "$@" <"$entrada") >"$log" 2>&1
}
starts() { if [ -f "$1/inicios" ]; then wc -l <"$1/inicios"; else echo 0; fi; }
seen() { tail -n 1 "$1/inicios"; }
mode_of() { stat -c '%a' "$1"; }
entrada=/dev/null

# ---- the cashier's computer opens its cluster to the network and records a sale
run_in "$caixa" KV_PG_LISTEN=127.0.0.2 KV_PG_PORT="$port" KV_TERMINAL=CAIXA KV_NOVA_VENDA=7 \
  bash "$caixa/scripts/run.sh" || fail "run.sh com KV_PG_LISTEN terminou com erro"
state="$(sed -n 's/^run.sh: banco local em \(.*\), porta [0-9]*$/\1/p' "$log")"
[ -n "$state" ] || fail "run.sh não disse onde está o banco local"
[ "$(seen "$caixa")" = "CAIXA|7=42.5" ] || fail "o caixa devia ver o seu terminal e a sua venda; viu $(seen "$caixa")"
grep -qF "bash scripts/run.sh --server 127.0.0.2:$port" "$log" || fail "run.sh não disse o comando do segundo terminal"
grep -qF "chave_instalacao.key" "$log" || fail "run.sh não disse de onde copiar a chave de instalação"
chave="$caixa/build/bin/chave_instalacao.key"
[ -f "$chave" ] && [ "$(stat -c %s "$chave")" = 32 ] && [ "$(mode_of "$chave")" = 600 ] ||
  fail "o caixa devia ter uma chave de instalação de 32 bytes com modo 600"
# The authority beside the key; its private key stays there, for this computer only.
ca="$caixa/build/bin/ca_instalacao.crt"
[ -f "$ca" ] && [ -f "$caixa/build/bin/ca_instalacao_privada.key" ] &&
  [ "$(mode_of "$caixa/build/bin/ca_instalacao_privada.key")" = 600 ] ||
  fail "o caixa devia ter a autoridade ca_instalacao.crt e a sua chave privada (modo 600) ao lado da chave de instalação"
grep -qF "ca_instalacao.crt" "$log" || fail "run.sh não disse que o certificado da autoridade vai com a chave"
openssl verify -CAfile "$ca" "$state/pgdata/server.crt" >/dev/null || fail "o certificado do banco não é da autoridade da instalação"
openssl x509 -in "$state/pgdata/server.crt" -noout -ext subjectAltName | grep -qF "IP Address:127.0.0.2" ||
  fail "o certificado do banco devia nomear o endereço 127.0.0.2"
[ "$(tail -n 1 "$caixa/tls")" = true ] || fail "o programa do caixa devia entrar com TLS (verify-full)"
senha="$(cut -d: -f5 "$caixa/build/bin/pgpass")"
grep -qF "$senha" "$log" && fail "run.sh mostrou a senha do papel kestrova"

# ---- what the cluster admits: only the owner role, only its database, only by
# password, from anywhere but this computer's own 127.0.0.1 / ::1
psql="$(bash "$caixa/scripts/pg-cluster.sh" bindir)/psql"
admin="$top/admin.pgpass"
printf '127.0.0.1:%s:*:postgres:%s\n' "$port" "$(cat "$state/pg-password")" >"$admin"
chmod 600 "$admin"
as_admin() { env -u PGPASSWORD "$psql" -X -A -t -q -w "host=127.0.0.1 port=$port dbname=postgres user=postgres passfile='$admin'" -c "$1"; }
regras="$(as_admin "select type || ' ' || array_to_string(database, ',') || ' ' || array_to_string(user_name, ',') ||
  ' ' || coalesce(address, '') || '/' || coalesce(netmask, '') || ' ' || auth_method from pg_hba_file_rules
  where error is null and type <> 'local' and address not in ('127.0.0.1', '::1') order by line_number")"
[ "$regras" = "hostssl kestrova kestrova 127.0.0.0/255.255.255.0 scram-sha-256
hostnossl all all 127.0.0.0/255.255.255.0 reject" ] ||
  fail "da rede só o papel kestrova devia entrar, com TLS e senha, no banco kestrova; as regras são: $regras"
[ "$(as_admin "select min(line_number) from pg_hba_file_rules where type like 'host%ssl'")" -lt \
  "$(as_admin "select min(line_number) from pg_hba_file_rules where type = 'host'")" ] ||
  fail "as regras da rede deviam vir antes das gerais em pg_hba.conf"
[ "$(as_admin "select count(*) from pg_hba_file_rules where auth_method not in ('scram-sha-256', 'reject') or error is not null")" = 0 ] ||
  fail "o cluster aceita alguma entrada sem senha scram-sha-256"
# A plain connection to the network address is refused, with the right password too.
comsenha="$top/kestrova.pgpass"
printf '127.0.0.2:%s:*:kestrova:%s\n' "$port" "$senha" >"$comsenha"; chmod 600 "$comsenha"
if env -u PGPASSWORD -u PGSSLMODE "$psql" -X -w "host=127.0.0.2 port=$port dbname=kestrova user=kestrova passfile='$comsenha' sslmode=disable" \
  -c "select 1" >"$top/sem-tls.log" 2>&1; then fail "uma conexão sem TLS entrou por 127.0.0.2"; fi
grep -qF "no encryption" "$top/sem-tls.log" || grep -qF "rejects connection" "$top/sem-tls.log" ||
  fail "a conexão sem TLS devia ser recusada por pg_hba.conf: $(cat "$top/sem-tls.log")"
# With TLS and the right password it comes in, its certificate checked.
[ "$(env -u PGPASSWORD -u PGSSLMODE "$psql" -X -A -t -q -w "host=127.0.0.2 port=$port dbname=kestrova user=kestrova passfile='$comsenha' sslmode=verify-full sslrootcert='$ca'" \
  -c "select ssl from pg_stat_ssl where pid = pg_backend_pid()")" = t ] || fail "com TLS verificado o papel kestrova devia entrar por 127.0.0.2"
nopass="$top/vazio.pgpass"; : >"$nopass"; chmod 600 "$nopass"
for who in kestrova postgres; do
  if env -u PGPASSWORD "$psql" -X -w "host=127.0.0.2 port=$port dbname=kestrova user=$who passfile='$nopass'" \
    -c "select 1" >/dev/null 2>&1; then fail "$who entrou por 127.0.0.2 sem senha"; fi
done

nothing_written() {
  local f
  for f in config.ini pgpass chave_instalacao.key ca_instalacao.crt; do
    [ ! -e "$garcom/build/bin/$f" ] || fail "$1: $f foi gravado"
  done
  [ -z "$(find "$garcom/build/bin" -name '.*' -newer "$garcom/build/bin/kv_dbtool")" ] || fail "$1: sobraram arquivos temporários"
  [ "$(starts "$garcom")" = 0 ] || fail "$1: o programa foi iniciado"
}
bad_run() {
  local what="$1" message="$2"; shift 2
  if run_in "$garcom" KV_TERMINAL=GARCOM "$@" bash "$garcom/scripts/run.sh" --server "127.0.0.2:$port"; then
    fail "$what: run.sh devia falhar"
  fi
  grep -qF "$message" "$log" || fail "$what: faltou a mensagem \"$message\""
  grep -qF "Kestrova não foi iniciado." "$log" || fail "$what: faltou dizer que o Kestrova não foi iniciado"
  nothing_written "$what"
}

# ---- the waiter's computer: the errors first, each leaving the folder as it was
printf '%s\n' "$senha" >"$top/senha"
printf 'errada\n' >"$top/errada"
entrada="$top/senha"
bad_run "sem a chave" "falta a chave de instalação"
printf 'curta' >"$top/chave-curta"
bad_run "chave danificada" "não é uma chave de instalação" KV_CHAVE_INSTALACAO="$top/chave-curta"
# The key alone, without the authority beside it: nothing to check the server with.
mkdir -p "$top/so-chave"
cp "$chave" "$top/so-chave/chave_instalacao.key"
bad_run "sem a autoridade" "falta o certificado da autoridade do banco" KV_CHAVE_INSTALACAO="$top/so-chave/chave_instalacao.key"
printf 'isto não é um certificado\n' >"$top/ca-ruim.crt"
bad_run "autoridade danificada" "não é o certificado da autoridade do banco" KV_CHAVE_INSTALACAO="$chave" \
  KV_CA_INSTALACAO="$top/ca-ruim.crt"
# Another authority (a server that is not this one would show such a certificate): refused by TLS.
openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "/CN=outra" \
  -keyout "$top/outra.key" -out "$top/outra.crt" 2>/dev/null
bad_run "outra autoridade" "com TLS verificado" KV_CHAVE_INSTALACAO="$chave" KV_CA_INSTALACAO="$top/outra.crt"
grep -qiF "certificate verify failed" "$log" || fail "outra autoridade: a recusa devia ser a do certificado"
entrada="$top/errada"
bad_run "senha errada" "a senha do papel kestrova foi recusada" KV_CHAVE_INSTALACAO="$chave"
entrada=/dev/null
bad_run "sem senha" "informe a senha do papel kestrova" KV_CHAVE_INSTALACAO="$chave"
entrada="$top/senha"
bad_run "banco errado" "não existe" KV_CHAVE_INSTALACAO="$chave" KV_PG_DATABASE=outro

# ---- and with the key and the password: it signs in, registers, sees the sale
run_in "$garcom" KV_TERMINAL=GARCOM KV_CHAVE_INSTALACAO="$chave" bash "$garcom/scripts/run.sh" --server "127.0.0.2:$port" ||
  fail "o segundo terminal não entrou"
[ "$(seen "$garcom")" = "CAIXA,GARCOM|7=42.5" ] || fail "o segundo terminal devia ver os dois terminais e a venda; viu $(seen "$garcom")"
get() { sed -n "s/^$1=//p" "$garcom/build/bin/config.ini" | tr -d '\r'; }
[ "$(get SERVER) $(get PORTA) $(get NOMEBD) $(get USUARIO)" = "127.0.0.2 $port kestrova kestrova" ] ||
  fail "config.ini do segundo terminal: $(get SERVER) $(get PORTA) $(get NOMEBD) $(get USUARIO)"
for f in config.ini pgpass chave_instalacao.key; do
  [ "$(mode_of "$garcom/build/bin/$f")" = 600 ] || fail "$f do segundo terminal devia ter modo 600"
done
cmp -s "$chave" "$garcom/build/bin/chave_instalacao.key" || fail "o segundo terminal devia ter a chave do caixa"
cmp -s "$ca" "$garcom/build/bin/ca_instalacao.crt" || fail "o segundo terminal devia ter copiado a autoridade do caixa"
[ ! -e "$garcom/build/bin/ca_instalacao_privada.key" ] || fail "a chave privada da autoridade não sai do caixa"
[ "$(tail -n 1 "$garcom/tls")" = true ] || fail "o segundo terminal devia entrar com TLS (verify-full)"
grep -qF "$senha" "$log" && fail "run.sh --server mostrou a senha"

# A sale of the waiter's terminal is the cashier's too.
entrada=/dev/null
run_in "$garcom" KV_TERMINAL=GARCOM KV_NOVA_VENDA=8 bash "$garcom/scripts/run.sh" --server "127.0.0.2:$port" ||
  fail "o segundo terminal não entrou de novo com o que gravou"
run_in "$caixa" KV_TERMINAL=CAIXA bash "$caixa/scripts/run.sh" || fail "o caixa não iniciou de novo"
[ "$(seen "$caixa")" = "CAIXA,GARCOM|7=42.5,8=42.5" ] || fail "o caixa devia ver a venda do garçom; viu $(seen "$caixa")"
# A password that the server no longer accepts: the stored one is named, and
# nothing of what works is overwritten.
cp -p "$garcom/build/bin/pgpass" "$top/pgpass.bom"
sed -i 's/:[^:]*$/:trocada/' "$garcom/build/bin/pgpass"
cp -p "$garcom/build/bin/pgpass" "$top/pgpass.trocada"
conf_antes="$(md5sum <"$garcom/build/bin/config.ini")"
if run_in "$garcom" KV_TERMINAL=GARCOM bash "$garcom/scripts/run.sh" --server "127.0.0.2:$port"; then
  fail "com a senha guardada errada run.sh devia falhar"
fi
grep -qF "a senha usada foi a guardada em" "$log" || fail "faltou dizer que a senha guardada foi recusada"
cmp -s "$garcom/build/bin/pgpass" "$top/pgpass.trocada" && [ "$(md5sum <"$garcom/build/bin/config.ini")" = "$conf_antes" ] ||
  fail "a tentativa recusada mudou pgpass ou config.ini"
cp -p "$top/pgpass.bom" "$garcom/build/bin/pgpass"

# The address is remembered across runs; KV_PG_LISTEN=local closes the cluster again.
grep -qF "\"listen_addresses=127.0.0.1,127.0.0.2\"" "$state/pgdata/postmaster.opts" ||
  fail "uma execução sem KV_PG_LISTEN fechou o banco à rede"
run_in "$caixa" KV_PG_LISTEN=local KV_TERMINAL=CAIXA bash "$caixa/scripts/run.sh" || fail "o caixa não fechou o banco"
in_use 127.0.0.2 "$port" && fail "com KV_PG_LISTEN=local o banco devia deixar de ouvir em 127.0.0.2"
grep -q 'terminais da rede local' "$state/pgdata/pg_hba.conf" && fail "com KV_PG_LISTEN=local as linhas da rede deviam sair de pg_hba.conf"
[ "$(seen "$caixa")" = "CAIXA,GARCOM|7=42.5,8=42.5" ] || fail "o caixa fechado à rede devia seguir com o banco"
echo "ok"
