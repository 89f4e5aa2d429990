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
# KV_PG_OWNER (kestrova), KV_PG_LISTEN (see below). For the tests: KV_SKIP_BUILD=1 uses the programs
# already in build/bin; KV_RUN_PROGRAM names the command started in place of Kestrova.
#
# More than one terminal:
#   KV_PG_LISTEN=<address> bash scripts/run.sh      (on the computer that holds the database)
#       the cluster also listens on <address> (remembered beside it; KV_PG_LISTEN=local
#       closes it again) and serves TLS there: the installation's certificate authority
#       (build/bin/ca_instalacao.crt, its private key ca_instalacao_privada.key beside
#       it, made once, beside the installation key) signs a server certificate for
#       <address> (and 127.0.0.1). pg_hba.conf admits the owner role to its database
#       from that address's network (KV_PG_REDE=<address/bits> chooses another) only
#       over TLS (hostssl) with scram-sha-256, and refuses any other connection from
#       that network; the superuser and every other role stay local. Makes the
#       installation key (build/bin/chave_instalacao.key) when there is none yet and
#       prints what another computer needs. The program connects with
#       sslmode=verify-full whenever ca_instalacao.crt is beside it.
#   bash scripts/run.sh --server <host>[:port]      (on every other computer)
#       starts no cluster: asks for the owner role's password (first line of the
#       standard input when it is not a terminal) and for the installation key file
#       and the authority's certificate when build/bin has them not
#       (KV_CHAVE_INSTALACAO=<file> gives the key; the certificate is taken from
#       beside it, or from KV_CA_INSTALACAO=<file>), signs in once over TLS with
#       sslmode=verify-full to check all three, and only then writes
#       build/bin/config.ini [BANCO_DADOS], build/bin/pgpass, the key (all 0600) and
#       the certificate, and starts Kestrova.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"
cd "$root"

fail() {
  echo "run.sh: $*" >&2
  echo "run.sh: Kestrova não foi iniciado." >&2
  exit 1
}

uso() {
  cat <<'FIM'
uso: bash scripts/run.sh [--server <endereço>[:porta]] [-- argumentos do Kestrova]
Instala o que falta, compila, sobe o banco local (criado na primeira vez) e inicia o Kestrova.
  --server E[:P]  este computador é um terminal: usa o banco do computador E (porta P, 5433),
                  pede a senha do papel do banco e a chave de instalação, e não sobe banco
  --help          esta ajuda
Variáveis: KV_PG_PORT, KV_PG_DATABASE (kestrova), KV_PG_OWNER (kestrova), KV_PG_LISTEN=<endereço>
(abre o banco à rede local, só com TLS; local fecha), KV_PG_REDE=<rede/bits>,
KV_CHAVE_INSTALACAO=<arquivo>, KV_CA_INSTALACAO=<arquivo> (o certificado ca_instalacao.crt do
computador do banco; sem ela, o que estiver ao lado da chave), KV_BUILD_DIR, KV_SKIP_BUILD=1 (usa
o que já está em build/bin).
FIM
}
servidor=""
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) uso; exit 0 ;;
    --server)
      [ -n "${2:-}" ] || fail "informe o servidor: bash scripts/run.sh --server <endereço>[:porta]"
      servidor="$2"
      shift 2
      ;;
    --) shift; break ;;
    -*) echo "run.sh: opção desconhecida: $1" >&2; uso >&2; exit 2 ;;
    *) break ;;
  esac
done

if [ "${KV_SKIP_BUILD:-0}" != 1 ]; then
  bash scripts/install-deps.sh || fail "a instalação dos pacotes falhou"
  bash scripts/build.sh || fail "a compilação falhou"
fi

dbname="${KV_PG_DATABASE:-kestrova}"
owner="${KV_PG_OWNER:-kestrova}"
bindir="${KV_BUILD_DIR:-$root/build}/bin"
[ -x "$bindir/kv_dbtool" ] || fail "$bindir/kv_dbtool não existe: compile antes (bash scripts/build.sh)"
chave="$bindir/chave_instalacao.key"
ca="$bindir/ca_instalacao.crt"

# ---- a second terminal: the database is on another computer
if [ -n "$servidor" ]; then
  host="${servidor%:*}"
  port=5433
  if [ "$host" != "$servidor" ]; then port="${servidor##*:}"; fi
  case "$host" in "" | -* | *[!0-9A-Za-z.-]*) fail "endereço de servidor inválido: $host";; esac
  case "$port" in "" | *[!0-9]*) fail "porta inválida: $port";; esac
  novos=()
  trap 'rm -f "${novos[@]}"' EXIT
  # The path of a file copied from the database's computer, asked for on a
  # terminal: pergunta <what is missing> <where it comes from> <prompt>.
  pergunta() {
    echo "run.sh: falta $1." >&2
    echo "run.sh: $2" >&2
    local resposta=""
    read -r -p "$3" resposta || true
    printf '%s' "$resposta"
  }

  # The key first: without it the company's ciphered secrets cannot be opened here,
  # and the program would make a key of its own that opens none of them.
  if [ ! -f "$chave" ]; then
    origem="${KV_CHAVE_INSTALACAO:-}"
    if [ -z "$origem" ] && [ -t 0 ]; then
      origem="$(pergunta "a chave de instalação $chave" \
        "copie build/bin/chave_instalacao.key do computador do banco ($host) para este computador." \
        "Caminho da cópia da chave (vazio para desistir): ")"
    fi
    [ -n "$origem" ] ||
      fail "falta a chave de instalação $chave: copie build/bin/chave_instalacao.key do computador do banco ($host) para lá (ou informe KV_CHAVE_INSTALACAO=<arquivo>)"
    [ -f "$origem" ] && [ "$(stat -L -c %s "$origem")" -eq 32 ] ||
      fail "$origem não é uma chave de instalação (o arquivo chave_instalacao.key tem 32 bytes)"
    chave_nova="$(mktemp "$bindir/.chave.XXXXXX")"
    novos+=("$chave_nova")
    cat "$origem" >"$chave_nova"
  fi

  # The authority that signed the server's certificate: with it alone this
  # computer trusts the server it talks to (sslmode=verify-full). It travels
  # with the key file.
  if [ ! -f "$ca" ]; then
    origem_ca="${KV_CA_INSTALACAO:-}"
    if [ -z "$origem_ca" ] && [ -n "${origem:-}" ] && [ -f "$(dirname "$origem")/ca_instalacao.crt" ]; then
      origem_ca="$(dirname "$origem")/ca_instalacao.crt"
    fi
    if [ -z "$origem_ca" ] && [ -t 0 ]; then
      origem_ca="$(pergunta "o certificado da autoridade do banco $ca" \
        "copie build/bin/ca_instalacao.crt do computador do banco ($host) junto com a chave." \
        "Caminho da cópia do certificado (vazio para desistir): ")"
    fi
    [ -n "$origem_ca" ] ||
      fail "falta o certificado da autoridade do banco $ca: copie build/bin/ca_instalacao.crt do computador do banco ($host) para lá, junto com a chave (ou informe KV_CA_INSTALACAO=<arquivo>)"
    [ -f "$origem_ca" ] && openssl x509 -in "$origem_ca" -noout 2>/dev/null ||
      fail "$origem_ca não é o certificado da autoridade do banco (o arquivo ca_instalacao.crt)"
    ca_nova="$(mktemp "$bindir/.ca.XXXXXX")"
    novos+=("$ca_nova")
    cat "$origem_ca" >"$ca_nova"
  fi
  ca_uso="${ca_nova:-$ca}"

  pgpass="$bindir/pgpass"
  pw=""
  if [ -f "$pgpass" ]; then
    pw="$(awk -F: -v h="$host" -v p="$port" -v u="$owner" '$1 == h && $2 == p && $4 == u { print $5; exit }' "$pgpass")"
  fi
  guardada=""
  [ -z "$pw" ] || guardada=" (a senha usada foi a guardada em $pgpass: apague esse arquivo para informar outra)"
  if [ -z "$pw" ]; then
    if [ -t 0 ]; then
      read -r -s -p "Senha do papel $owner do banco em $host:$port: " pw || true
      echo
    else
      IFS= read -r pw || true
    fi
    [ -n "$pw" ] || fail "informe a senha do papel $owner (no computador do banco: cut -d: -f5 build/bin/pgpass)"
    # A password file escapes its separators.
    pw="$(printf '%s' "$pw" | sed -e 's/\\/\\\\/g' -e 's/:/\\:/g')"
  fi
  pgpass_novo="$(mktemp "$bindir/.pgpass.XXXXXX")"
  novos+=("$pgpass_novo")
  printf '%s:%s:*:%s:%s\n' "$host" "$port" "$owner" "$pw" >"$pgpass_novo"
  chmod 600 "$pgpass_novo"
  (umask 077 && PGPASSFILE="$pgpass_novo" PGSSLMODE=verify-full PGSSLROOTCERT="$ca_uso" \
    "$bindir/kv_dbtool" --host "$host" --port "$port" --user "$owner" \
    --join "$dbname" --write-config "$bindir/config.ini") ||
    fail "não foi possível entrar no banco $dbname em $host:$port com TLS verificado pelo certificado $ca_uso (a mensagem acima diz por quê); nada foi gravado$guardada"
  mv -f "$pgpass_novo" "$pgpass"
  if [ -n "${chave_nova:-}" ]; then chmod 600 "$chave_nova" && mv -f "$chave_nova" "$chave"; fi
  if [ -n "${ca_nova:-}" ]; then chmod 644 "$ca_nova" && mv -f "$ca_nova" "$ca"; fi
  rm -f "${novos[@]}"
  trap - EXIT
  echo "run.sh: terminal ligado ao banco $dbname em $host:$port (TLS, certificado verificado)"
  exec "${KV_RUN_PROGRAM:-$bindir/kestrova}" "$@"
fi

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

# ---- the local network: which address besides 127.0.0.1, and which network may sign in
if [ -n "${KV_PG_LISTEN:-}" ]; then
  case "$KV_PG_LISTEN" in
    local) rm -f "$state/listen" ;;
    *[!0-9.]* | *..* | .* | *.) fail "KV_PG_LISTEN deve ser um endereço IPv4 deste computador (ou local): $KV_PG_LISTEN" ;;
    *) echo "$KV_PG_LISTEN" >"$state/listen" ;;
  esac
fi
listen=""
[ ! -s "$state/listen" ] || listen="$(cat "$state/listen")"
ip_num() { local IFS=.; set -- $1; echo $(( ($1 << 24) + ($2 << 16) + ($3 << 8) + $4 )); }
num_ip() { echo "$(( ($1 >> 24) & 255 )).$(( ($1 >> 16) & 255 )).$(( ($1 >> 8) & 255 )).$(( $1 & 255 ))"; }
rede=""
if [ -n "$listen" ]; then
  rede="${KV_PG_REDE:-}"
  if [ -z "$rede" ]; then
    [ "$listen" != 0.0.0.0 ] || fail "com KV_PG_LISTEN=0.0.0.0 informe a rede dos terminais em KV_PG_REDE=<endereço/bits>"
    bits="$( (ip -o -4 addr show 2>/dev/null || true) | awk -v a="$listen" '{ split($4, p, "/"); if (p[1] == a) { print p[2]; exit } }')"
    rede="$(num_ip $(( $(ip_num "$listen") & ~((1 << (32 - ${bits:-24})) - 1) )))/${bits:-24}"
  fi
  case "$rede" in
    */*) [[ "$rede" =~ ^[0-9]{1,3}(\.[0-9]{1,3}){3}/([0-9]|[12][0-9]|3[0-2])$ ]] || fail "rede inválida: $rede" ;;
    *) fail "rede inválida (use endereço/bits): $rede" ;;
  esac
fi
# TLS for the network: the server's certificate for the address it listens on
# (for 0.0.0.0, every IPv4 address of this computer), signed by the
# installation's authority beside the installation key.
tls_antes=""
[ ! -f "$data/server.crt" ] || tls_antes="$(cksum <"$data/server.crt")"
if [ -n "$listen" ]; then
  nomes="$listen"
  if [ "$listen" = 0.0.0.0 ]; then
    nomes="$( (ip -o -4 addr show 2>/dev/null || true) | awk '{ split($4, p, "/"); print p[1] }' | paste -sd, -)"
  fi
  bash scripts/pg-cluster.sh tls "$data" "$bindir" "${nomes:-127.0.0.1}" ||
    fail "não foi possível preparar o TLS do banco (certificado para $listen)"
fi
tls_mudou=0
[ ! -f "$data/server.crt" ] || [ "$(cksum <"$data/server.crt")" = "$tls_antes" ] || tls_mudou=1

# The lines of ours in pg_hba.conf sit between two markers, first in the file,
# and are written again on every run: from the network only the owner role,
# only its database, only over TLS, only by password; anything else from that
# network is refused before the general rules below are read.
hba="$data/pg_hba.conf"
hba_novo="$(mktemp)"
if [ -n "$rede" ]; then
  printf '# kestrova: terminais da rede local\nhostssl      %s    %s    %s    scram-sha-256\nhostnossl    all    all    %s    reject\n# kestrova: fim\n' \
    "$dbname" "$owner" "$rede" "$rede" >"$hba_novo"
fi
sed '/^# kestrova: terminais da rede local$/,/^# kestrova: fim$/d' "$hba" >>"$hba_novo"
hba_mudou=0
cmp -s "$hba" "$hba_novo" || { cat "$hba_novo" >"$hba" && hba_mudou=1; } || fail "não foi possível gravar $hba"
rm -f "$hba_novo"

if bash scripts/pg-cluster.sh running "$data"; then
  port="$(sed -n 4p "$data/postmaster.pid")"
  # Running with other addresses than asked, or without the TLS it now has:
  # started again on the same port.
  sem_tls=0
  if [ -f "$data/server.crt" ] && ! grep -qF -- '"ssl=on"' "$data/postmaster.opts"; then sem_tls=1; fi
  if [ "$sem_tls" = 1 ] || ! grep -qF -- "\"listen_addresses=127.0.0.1${listen:+,$listen}\"" "$data/postmaster.opts"; then
    bash scripts/pg-cluster.sh stop "$data"
    bash scripts/pg-cluster.sh start "$data" "$port" normal "$listen" ||
      fail "não foi possível reiniciar o banco local na porta $port (veja $data/server.log)"
  elif [ "$hba_mudou" = 1 ] || [ "$tls_mudou" = 1 ]; then
    bash scripts/pg-cluster.sh reload "$data" || fail "o banco local não releu $hba e o seu certificado"
  fi
else
  if [ -n "${KV_PG_PORT:-}" ]; then
    port="$KV_PG_PORT"
  elif [ -s "$state/port" ]; then
    port="$(cat "$state/port")"
  else
    port=5433
    while ! port_free "$port" && [ "$port" -lt 5483 ]; do port=$((port + 1)); done
  fi
  bash scripts/pg-cluster.sh start "$data" "$port" normal "$listen" ||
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

if [ -n "$listen" ]; then
  # Made here rather than by the program's first secret, so every computer copies the same key.
  if [ ! -f "$chave" ]; then
    chave_tmp="$(mktemp "$bindir/.chave.XXXXXX")"
    head -c 32 /dev/urandom >"$chave_tmp" && chmod 600 "$chave_tmp" && ln "$chave_tmp" "$chave" 2>/dev/null || true
    rm -f "$chave_tmp"
    [ -f "$chave" ] || fail "não foi possível gravar a chave de instalação $chave"
  fi
  echo "run.sh: o banco aceita o papel $owner da rede $rede em $listen, porta $port (somente com TLS e senha)."
  echo "run.sh: em cada outro computador, numa cópia deste repositório:"
  echo "run.sh:   1. copie $chave e $ca para a pasta build/bin daquela cópia"
  echo "run.sh:      (a chave privada da autoridade, ca_instalacao_privada.key, fica só aqui);"
  echo "run.sh:   2. rode: bash scripts/run.sh --server $listen:$port"
  echo "run.sh:   ele pede a senha do papel $owner; veja-a aqui com: cut -d: -f5 '$pgpass'"
fi

exec "${KV_RUN_PROGRAM:-$bindir/kestrova}" "$@"
