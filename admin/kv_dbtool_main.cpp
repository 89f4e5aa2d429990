// kv_dbtool: prepares databases for the installation and for the tests.
//
//   kv_dbtool --host H --port P --user U --create-template NAME --base-schema FILE
//       drops and recreates NAME from the base schema (and the seed beside it);
//       the tests copy their databases from it.
//   kv_dbtool --host H --port P --user U --ensure-database NAME --base-schema FILE
//       creates NAME from the base schema when it does not exist yet. The new
//       database is filled under a passing name and renamed at the end, so a
//       failed creation never leaves a half-made NAME behind.
//   --owner ROLE --owner-passfile FILE (with --ensure-database)
//       the database belongs to ROLE, a login role without superuser rights,
//       created when missing. Its password is the one FILE (a libpq password
//       file) holds for it, set on every call; the base schema and the upgrade
//       run connected as ROLE through FILE. U must be a superuser. A database
//       that exists with another owner (an installation made before the owner
//       role) is handed over, with every object of its schema public.
//   --upgrade (with --create-template or --ensure-database)
//       then brings the database to the current schema version, as the
//       program does at its start, and prints the time it took. Settings that
//       the versions write go to a temporary program folder (with a copy of the
//       config.ini beside the tool, for the installation settings).
//   --write-config FILE (with --ensure-database)
//       at the end, writes [BANCO_DADOS] SERVER, NOMEBD, PORTA and USUARIO of
//       that database (and its owner) into FILE, keeping every other key, and
//       leaves FILE with mode 0600.
//   kv_dbtool --host H --port P --user U --join NAME --write-config FILE
//       for a second computer of the installation: signs in to NAME as U (the
//       password from PGPASSFILE), checks that it holds Kestrova's database,
//       and only then writes [BANCO_DADOS] into FILE as above. A refused
//       password, an unknown database or a server that does not answer is
//       said in words and FILE is left as it was.
//
// The password of U, when one is needed, comes from libpq's password file (PGPASSFILE).
//
//   kv_dbtool --release-code DIR [--date YYYY-MM-DD]
//       prints the release code of the SQL console for the installation whose
//       program folder is DIR (its installation key), for today or the date
//       given; connects to nothing.
//
//   kv_dbtool --email-account DIR --from ADDRESS --host HOST [--port N] [--ca FILE]
//       stores the sender account of the system's e-mail in DIR/config.ini
//       [INSTALACAO]: the address (also the SMTP user), the server, the port
//       (465) and the authorities file; the SMTP password is read from the
//       standard input (its first line) and stored through DIR's installation
//       key, never taken from the command line. Connects to nothing.
//
//   kv_dbtool --ifood-credential DIR --api merchant|pos-api --client-id ID [--url URL]
//             [--par producao|homologacao|homologacao_jan]  (merchant only)
//       stores one iFood API's application credential in DIR/config.ini
//       [INSTALACAO] (common/IFoodConfig.h): the client id and the base address
//       (iFood's own when not given); the client secret is read from the
//       standard input (its first line) and stored through DIR's installation
//       key. Connects to nothing.
//
//   kv_dbtool --ecommerce-store DIR [--url URL] [--dashboard URL]
//       stores the web store's access in DIR/IntegracaoLoja.ini [INTEGRACAO]
//       (common/IntegracaoEcommerce.h): the store's and the dashboard's base
//       addresses when given, and the 10-character token prefix the store
//       shares, read from the standard input (its first line) and stored
//       through DIR's installation key. Connects to nothing.
//
//   kv_dbtool --ftp-backup DIR --server HOST --user USER [--port N] [--tls 0|1] [--ca FILE]
//       stores the companion's FTP backup account in DIR/config.ini
//       [BACKUP_FTP] (common/ContasBackup.h): explicit TLS unless --tls 0; the
//       password is read from the standard input (its first line) and stored
//       through DIR's installation key. Connects to nothing.
//
//   kv_dbtool --dropbox-backup DIR --client-id ID [--ca FILE]
//       stores the companion's Dropbox app in DIR/config.ini [DROPBOX]: the
//       app key; the app secret (first line of the standard input) and the
//       account's refresh token (second line) through DIR's installation key.
//       Connects to nothing.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "admin/SchemaUpgrade.h"
#include "admin/manutencao/ScriptSql.h"
#include "common/ContasBackup.h"
#include "common/IFoodConfig.h"
#include "common/IntegracaoEcommerce.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/Email.h"
#include "shell/MenuServices.h"

namespace {

[[noreturn]] void falha(const QString& mensagem) { throw std::runtime_error(mensagem.toStdString()); }

QString readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) falha(QStringLiteral("não foi possível ler ") + path);
  return QString::fromUtf8(f.readAll());
}

QString quoteIdent(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

QString quoteLiteral(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + q + QLatin1Char('\'');
}

void loadBase(const db::ConnectionSettings& target, const QString& schemaFile) {
  auto c = db::makeConnection(target);
  c->execScript(readText(schemaFile));
  const QString seed = QFileInfo(schemaFile).absolutePath() + QStringLiteral("/base_seed.sql");
  if (QFileInfo::exists(seed)) c->execScript(readText(seed));
}

// Runs the schema upgrade on the database as the main connection of this process.
void upgrade(const db::ConnectionSettings& target) {
  const QString ferramenta = app::programDir();
  QTemporaryDir pasta;
  if (!pasta.isValid()) throw std::runtime_error("não foi possível criar uma pasta temporária");
  const QString config = ferramenta + QStringLiteral("/config.ini");
  if (QFileInfo::exists(config)) QFile::copy(config, pasta.path() + QStringLiteral("/config.ini"));
  app::setProgramDir(pasta.path());
  auto c = db::makeConnection(target);
  MenuServices& menu = MenuServices::instance();
  menu.setConexao(c.get());
  menu.setConnectionSettings(target);
  QElapsedTimer timer;
  timer.start();
  try {
    AtualizaBancoDados();
  } catch (const std::exception& e) {
    menu.setConexao(nullptr);
    app::setProgramDir(QString());
    // Which version stopped it: each is recorded as it completes.
    QString parada = QStringLiteral("?");
    try {
      parada = c->exec(QStringLiteral("select coalesce(max(versao_bd), -1) + 1 from versao"))->value(0, 0).toString();
    } catch (const std::exception&) {
    }
    falha(QStringLiteral("a atualização do banco %1 (como %2) parou na versão %3: %4")
              .arg(target.database, target.username, parada, QString::fromUtf8(e.what())));
  } catch (...) {
    menu.setConexao(nullptr);
    app::setProgramDir(QString());
    throw;
  }
  menu.setConexao(nullptr);
  app::setProgramDir(QString());
  std::printf("kv_dbtool: banco %s atualizado até a versão %d em %lld ms, conectado como %s\n",
              qPrintable(target.database), VERSAO_BANCO_ATUAL, static_cast<long long>(timer.elapsed()),
              qPrintable(target.username));
}

// ---------------------------------------------------------------- the owner role

// The fields of one line of a libpq password file; backslash escapes ':' and '\'.
QStringList camposSenha(const QString& linha) {
  QStringList campos{QString()};
  for (int i = 0; i < linha.size(); ++i) {
    const QChar ch = linha[i];
    if (ch == QLatin1Char('\\') && i + 1 < linha.size()) {
      campos.last() += linha[++i];
    } else if (ch == QLatin1Char(':') && campos.size() < 5) {
      campos.append(QString());
    } else {
      campos.last() += ch;
    }
  }
  return campos;
}

// The password the file gives for these settings, matched as libpq matches it.
QString senhaNoArquivo(const QString& arquivo, const db::ConnectionSettings& s) {
  const QStringList linhas = readText(arquivo).split(QLatin1Char('\n'));
  const QString alvo[4] = {s.server, QString::number(s.port), s.database, s.username};
  for (QString linha : linhas) {
    if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
    if (linha.isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
    const QStringList c = camposSenha(linha);
    if (c.size() < 5) continue;
    bool casa = true;
    for (int i = 0; i < 4 && casa; ++i) casa = c[i] == QLatin1String("*") || c[i] == alvo[i];
    if (casa) return c[4];
  }
  falha(QStringLiteral("o arquivo de senhas %1 não tem a senha de %2").arg(arquivo, s.username));
}

// The SCRAM-SHA-256 secret of a password (RFC 5802/7677, as the server stores
// it), built here so the password itself never travels in a statement that the
// server could write to its log. Printable ASCII only: for it SASLprep changes nothing.
QString segredoScram(const QString& senha) {
  for (const QChar ch : senha) {
    if (ch.unicode() < 0x21 || ch.unicode() > 0x7e) falha(QStringLiteral("a senha do dono do banco só pode ter letras, algarismos e sinais ASCII"));
  }
  if (senha.isEmpty()) falha(QStringLiteral("a senha do dono do banco está vazia"));
  constexpr int iteracoes = 4096;
  QByteArray sal(16, '\0');
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()), sal.size() / 4);
  // PBKDF2-HMAC-SHA-256 with a single block: the key is as long as the hash.
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, senha.toUtf8());
  mac.addData(sal + QByteArray("\x00\x00\x00\x01", 4));
  QByteArray u = mac.result();
  QByteArray salgada = u;
  for (int i = 1; i < iteracoes; ++i) {
    mac.reset();
    mac.addData(u);
    u = mac.result();
    for (int b = 0; b < u.size(); ++b) salgada[b] = static_cast<char>(salgada[b] ^ u[b]);
  }
  const QByteArray chaveCliente =
      QMessageAuthenticationCode::hash("Client Key", salgada, QCryptographicHash::Sha256);
  const QByteArray chaveServidor =
      QMessageAuthenticationCode::hash("Server Key", salgada, QCryptographicHash::Sha256);
  const QByteArray guardada = QCryptographicHash::hash(chaveCliente, QCryptographicHash::Sha256);
  return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
      .arg(iteracoes)
      .arg(QString::fromLatin1(sal.toBase64()), QString::fromLatin1(guardada.toBase64()),
           QString::fromLatin1(chaveServidor.toBase64()));
}

// Creates the owner role, or puts an existing one back to a plain login role,
// with the password that its password file holds for it.
void garantirDono(db::Connection& admin, const db::ConnectionSettings& conexaoDono) {
  const QString& dono = conexaoDono.username;
  auto eu = admin.exec(QStringLiteral("select current_user::text, rolsuper from pg_roles where rolname = current_user"));
  if (eu->rows() == 0 || !eu->value(0, 1).toBool())
    falha(QStringLiteral("%1 não é superusuário: não pode criar o dono do banco").arg(eu->value(0, 0).toString()));
  if (eu->value(0, 0).toString() == dono)
    falha(QStringLiteral("o dono do banco (%1) precisa ser outro papel que não o superusuário").arg(dono));
  const QString segredo = segredoScram(senhaNoArquivo(conexaoDono.passFile, conexaoDono));
  const bool existe =
      admin.exec(QStringLiteral("select 1 from pg_roles where rolname = $1"), {QVariant(dono)})->rows() > 0;
  admin.exec(QStringLiteral("%1 ROLE %2 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS PASSWORD %3")
                 .arg(existe ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), quoteIdent(dono),
                      quoteLiteral(segredo)));
  // Every connection of the program sets lc_messages (it reads some server texts),
  // which only a superuser may do unless granted (PostgreSQL 15 and later).
  if (admin.exec(QStringLiteral("select current_setting('server_version_num')::int >= 150000"))->value(0, 0).toBool())
    admin.exec(QStringLiteral("GRANT SET ON PARAMETER lc_messages TO %1").arg(quoteIdent(dono)));
}

// Hands a database made before it had its own owner over to that owner: the
// database and every object of schema public that someone else owns (the
// sequences of serial columns follow their tables).
void entregarAoDono(db::Connection& admin, const db::ConnectionSettings& noBanco, const QString& dono) {
  auto c = db::makeConnection(noBanco);
  auto r = c->exec(QStringLiteral(
      "with d as (select oid from pg_roles where rolname = $1) "
      "select case c.relkind when 'S' then 'SEQUENCE' when 'v' then 'VIEW' when 'm' then 'MATERIALIZED VIEW' "
      "  when 'f' then 'FOREIGN TABLE' else 'TABLE' end || ' ' || c.oid::regclass::text "
      "from pg_class c, d where c.relnamespace = 'public'::regnamespace and c.relowner <> d.oid "
      "  and c.relkind in ('r', 'p', 'v', 'm', 'S', 'f') and not exists (select 1 from pg_depend x "
      "    where x.classid = 'pg_class'::regclass and x.objid = c.oid and x.refclassid = 'pg_class'::regclass "
      "      and x.deptype in ('a', 'i')) "
      "union all select case p.prokind when 'p' then 'PROCEDURE' when 'a' then 'AGGREGATE' else 'FUNCTION' end "
      "  || ' ' || p.oid::regprocedure::text "
      "from pg_proc p, d where p.pronamespace = 'public'::regnamespace and p.proowner <> d.oid "
      "union all select case t.typtype when 'd' then 'DOMAIN' else 'TYPE' end || ' ' || t.oid::regtype::text "
      "from pg_type t, d where t.typnamespace = 'public'::regnamespace and t.typowner <> d.oid "
      "  and (t.typtype in ('d', 'e', 'r') or t.typtype = 'c' "
      "    and exists (select 1 from pg_class k where k.oid = t.typrelid and k.relkind = 'c')) "
      "union all select 'SCHEMA public' from pg_namespace n, d where n.nspname = 'public' "
      "  and n.nspowner not in (d.oid, 'pg_database_owner'::regrole)"),
                   {QVariant(dono)});
  db::TransactionScope tx(*c);
  for (int i = 0; i < r->rows(); ++i)
    c->exec(QStringLiteral("ALTER %1 OWNER TO %2").arg(r->value(i, 0).toString(), quoteIdent(dono)));
  tx.commit();
  // Last, so a handover that fails half-way is taken up again by the next call.
  admin.exec(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(quoteIdent(noBanco.database), quoteIdent(dono)));
  std::printf("kv_dbtool: banco %s entregue a %s (%d objetos)\n", qPrintable(noBanco.database), qPrintable(dono),
              r->rows());
}

// Creates the database owned by the role of `dono` and fills it from the base
// scripts as that role. The work is done under a passing name, renamed once
// complete; a leftover of a failed earlier try is dropped first.
void criarBanco(db::Connection& admin, const db::ConnectionSettings& dono, const QString& schema) {
  const QString passageiro = dono.database + QStringLiteral("_kv_dbtool_novo");
  if (passageiro.toUtf8().size() > 63) falha(QStringLiteral("nome de banco longo demais: ") + dono.database);
  admin.exec(QStringLiteral("drop database if exists %1").arg(quoteIdent(passageiro)));
  admin.exec(QStringLiteral("create database %1 owner %2 encoding 'UTF8' template template0")
                 .arg(quoteIdent(passageiro), quoteIdent(dono.username)));
  db::ConnectionSettings t = dono;
  t.database = passageiro;
  loadBase(t, schema);
  admin.exec(QStringLiteral("alter database %1 rename to %2").arg(quoteIdent(passageiro), quoteIdent(dono.database)));
  std::printf("kv_dbtool: banco %s criado\n", qPrintable(dono.database));
}

void escreverConfig(const QString& arquivo, const db::ConnectionSettings& s) {
  ini::IniFile f(arquivo);
  const QString secao = QStringLiteral("BANCO_DADOS");
  const std::pair<const char*, QString> chaves[] = {
      {"SERVER", s.server}, {"NOMEBD", s.database}, {"PORTA", QString::number(s.port)}, {"USUARIO", s.username}};
  // Only what differs is written: a run that changes nothing leaves the file as it is.
  for (const auto& [chave, valor] : chaves) {
    const QString k = QString::fromLatin1(chave);
    if (!f.ValueExists(secao, k) || f.ReadString(secao, k, QString()) != valor) f.WriteString(secao, k, valor);
  }
  if (!QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    falha(QStringLiteral("não foi possível restringir as permissões de ") + arquivo);
}

// --join: a second computer signs in with the settings it was given. libpq's
// connection failures carry no SQLSTATE, so its (English, C locale) text is
// what tells a refused password from a server that is not there.
int entrarNoBanco(db::ConnectionSettings s, const QString& banco, const QString& config) {
  s.database = banco;
  const QString onde = QStringLiteral("%1:%2").arg(s.server).arg(s.port);
  try {
    auto c = db::makeConnection(s);
    auto r = c->exec(QStringLiteral("select to_regclass('public.versao') is not null and "
                                    "to_regclass('public.terminal') is not null"));
    if (r->rows() == 0 || !r->value(0, 0).toBool()) {
      std::fprintf(stderr, "kv_dbtool: o banco %s em %s não é um banco do Kestrova\n", qPrintable(banco), qPrintable(onde));
      return 1;
    }
  } catch (const std::exception& e) {
    const QString m = QString::fromUtf8(e.what());
    QString texto;
    if (m.contains(QLatin1String("password authentication failed")) ||
        m.contains(QLatin1String("no password supplied")))
      texto = QStringLiteral("a senha do papel %1 foi recusada por %2").arg(s.username, onde);
    else if (m.contains(QLatin1String("no pg_hba.conf entry")))
      texto = QStringLiteral("o servidor %1 não aceita este computador (rode lá KV_PG_LISTEN=<endereço> bash scripts/run.sh)")
                  .arg(onde);
    else if (m.contains(QLatin1String("certificate verify failed")) || m.contains(QLatin1String("server certificate for")) ||
             m.contains(QLatin1String("root certificate file")))
      texto = QStringLiteral("o certificado do banco em %1 não foi confirmado pela autoridade da instalação "
                             "(copie de novo ca_instalacao.crt do computador do banco; %2)")
                  .arg(onde, m);
    else if (m.contains(QLatin1String("does not exist")))
      texto = QStringLiteral("o banco %1 ou o papel %2 não existe em %3").arg(banco, s.username, onde);
    else
      texto = QStringLiteral("não foi possível falar com o banco em %1 (%2)").arg(onde, m);
    std::fprintf(stderr, "kv_dbtool: %s\n", qPrintable(texto));
    return 1;
  }
  if (!config.isEmpty()) {
    try {
      escreverConfig(config, s);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kv_dbtool: %s\n", e.what());
      return 1;
    }
  }
  std::printf("kv_dbtool: entrou no banco %s em %s como %s\n", qPrintable(banco), qPrintable(onde), qPrintable(s.username));
  return 0;
}

// The first n lines of the standard input without their line ends (a secret
// is never taken from the command line); false when it cannot be read.
bool lerLinhasEntrada(QList<QByteArray>& linhas, int n) {
  QFile entrada;
  if (!entrada.open(stdin, QIODevice::ReadOnly)) return false;
  linhas.clear();
  for (int i = 0; i < n; ++i) {
    QByteArray linha = entrada.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r')) linha.chop(1);
    linhas << linha;
  }
  return true;
}

// The first line alone.
bool lerLinhaEntrada(QByteArray& linha) {
  QList<QByteArray> linhas;
  if (!lerLinhasEntrada(linhas, 1)) return false;
  linha = linhas.first();
  return true;
}

// --email-account DIR --from ADDRESS --host HOST [--port N] [--ca FILE], the password on stdin.
int gravarContaEmail(const QStringList& args) {
  const QString pasta = args[2];
  ContaEmail conta;
  for (int i = 3; i + 1 < args.size(); i += 2) {
    const QString& opcao = args[i];
    const QString& valor = args[i + 1];
    if (opcao == QLatin1String("--from")) conta.remetente = valor.trimmed();
    else if (opcao == QLatin1String("--host")) conta.host = valor.trimmed();
    else if (opcao == QLatin1String("--port")) conta.porta = valor.toInt();
    else if (opcao == QLatin1String("--ca")) conta.caFile = valor.trimmed();
    else {
      std::fprintf(stderr, "kv_dbtool: opção desconhecida %s\n", qPrintable(opcao));
      return 2;
    }
  }
  if (args.size() % 2 == 0 || !QFileInfo(pasta).isDir() || conta.remetente.isEmpty() || conta.host.isEmpty() ||
      conta.porta <= 0 || conta.porta > 65535) {
    std::fprintf(stderr, "kv_dbtool: informe a pasta do programa, --from, --host e uma porta válida\n");
    return 2;
  }
  QByteArray senha;
  if (!lerLinhaEntrada(senha)) return 2;
  app::setProgramDir(QFileInfo(pasta).absoluteFilePath());
  try {
    conta.senha = QString::fromUtf8(senha);
    GravarContaEmail(conta);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kv_dbtool: %s\n", e.what());
    return 1;
  }
  return 0;
}

// --ifood-credential DIR --api merchant|pos-api --client-id ID [--url URL] [--par P], the secret on stdin.
int gravarCredencialIFood(const QStringList& args) {
  const QString pasta = args[2];
  CredencialIFood credencial;
  QString api;
  QString par = QStringLiteral("producao");
  for (int i = 3; i + 1 < args.size(); i += 2) {
    const QString& opcao = args[i];
    const QString& valor = args[i + 1];
    if (opcao == QLatin1String("--api")) api = valor.trimmed();
    else if (opcao == QLatin1String("--client-id")) credencial.clientId = valor.trimmed();
    else if (opcao == QLatin1String("--url")) credencial.url = valor.trimmed();
    else if (opcao == QLatin1String("--par")) par = valor.trimmed().toLower();
    else {
      std::fprintf(stderr, "kv_dbtool: opção desconhecida %s\n", qPrintable(opcao));
      return 2;
    }
  }
  if (args.size() % 2 == 0 || !QFileInfo(pasta).isDir() || credencial.clientId.isEmpty() ||
      (api != QLatin1String("merchant") && api != QLatin1String(TIFoodConfig::kVersaoPosApi))) {
    std::fprintf(stderr, "kv_dbtool: informe a pasta do programa, --api (merchant ou pos-api) e --client-id\n");
    return 2;
  }
  ParClienteIFood parCliente = ParClienteIFood::Producao;
  if (par == QLatin1String("homologacao")) parCliente = ParClienteIFood::Homologacao;
  else if (par == QLatin1String("homologacao_jan")) parCliente = ParClienteIFood::HomologacaoJan;
  else if (par != QLatin1String("producao")) {
    std::fprintf(stderr, "kv_dbtool: --par é producao, homologacao ou homologacao_jan\n");
    return 2;
  }
  if (api != QLatin1String("merchant") && parCliente != ParClienteIFood::Producao) {
    std::fprintf(stderr, "kv_dbtool: os pares de homologação são da API merchant\n");
    return 2;
  }
  QByteArray segredo;
  if (!lerLinhaEntrada(segredo)) return 2;
  app::setProgramDir(QFileInfo(pasta).absoluteFilePath());
  try {
    credencial.clientSecret = QString::fromUtf8(segredo);
    GravarCredencialIFood(api == QLatin1String(TIFoodConfig::kVersaoPosApi), credencial, parCliente);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kv_dbtool: %s\n", e.what());
    return 1;
  }
  return 0;
}

// --ecommerce-store DIR [--url URL] [--dashboard URL], the token prefix on stdin.
int gravarAcessoLoja(const QStringList& args) {
  const QString pasta = args[2];
  QString url, dashboard;
  for (int i = 3; i + 1 < args.size(); i += 2) {
    const QString& opcao = args[i];
    const QString& valor = args[i + 1];
    if (opcao == QLatin1String("--url")) url = valor.trimmed();
    else if (opcao == QLatin1String("--dashboard")) dashboard = valor.trimmed();
    else {
      std::fprintf(stderr, "kv_dbtool: opção desconhecida %s\n", qPrintable(opcao));
      return 2;
    }
  }
  if (args.size() % 2 == 0 || !QFileInfo(pasta).isDir()) {
    std::fprintf(stderr, "kv_dbtool: informe a pasta do programa\n");
    return 2;
  }
  QByteArray prefixo;
  if (!lerLinhaEntrada(prefixo)) return 2;
  if (QString::fromUtf8(prefixo).size() != TConfigECommerce::kTamanhoPrefixoToken) {
    std::fprintf(stderr, "kv_dbtool: o prefixo do token da loja virtual tem 10 caracteres\n");
    return 2;
  }
  app::setProgramDir(QFileInfo(pasta).absoluteFilePath());
  try {
    TConfigECommerce::GravarAcessoLoja(url, dashboard, QString::fromUtf8(prefixo));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kv_dbtool: %s\n", e.what());
    return 1;
  }
  return 0;
}

// --ftp-backup DIR --server HOST --user USER [--port N] [--tls 0|1] [--ca FILE], the password on stdin.
int gravarContaFtp(const QStringList& args) {
  const QString pasta = args[2];
  ftp::ConfigFtp conta;
  QString tls = QStringLiteral("1");
  for (int i = 3; i + 1 < args.size(); i += 2) {
    const QString& opcao = args[i];
    const QString& valor = args[i + 1];
    if (opcao == QLatin1String("--server")) conta.servidor = valor.trimmed();
    else if (opcao == QLatin1String("--user")) conta.usuario = valor.trimmed();
    else if (opcao == QLatin1String("--port")) conta.porta = valor.toInt();
    else if (opcao == QLatin1String("--tls")) tls = valor.trimmed();
    else if (opcao == QLatin1String("--ca")) conta.caFile = valor.trimmed();
    else {
      std::fprintf(stderr, "kv_dbtool: opção desconhecida %s\n", qPrintable(opcao));
      return 2;
    }
  }
  if (args.size() % 2 == 0 || !QFileInfo(pasta).isDir() || conta.servidor.isEmpty() || conta.usuario.isEmpty() ||
      conta.porta <= 0 || conta.porta > 65535 || (tls != QLatin1String("0") && tls != QLatin1String("1"))) {
    std::fprintf(stderr, "kv_dbtool: informe a pasta do programa, --server, --user, uma porta válida e --tls 0 ou 1\n");
    return 2;
  }
  conta.tls = tls == QLatin1String("1");
  QByteArray senha;
  if (!lerLinhaEntrada(senha)) return 2;
  app::setProgramDir(QFileInfo(pasta).absoluteFilePath());
  try {
    conta.senha = QString::fromUtf8(senha);
    bkp::GravarConfigFtp(conta);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kv_dbtool: %s\n", e.what());
    return 1;
  }
  return 0;
}

// --dropbox-backup DIR --client-id ID [--ca FILE], the app secret and the refresh token on stdin (two lines).
int gravarContaDropBox(const QStringList& args) {
  const QString pasta = args[2];
  QString clientId, ca;
  for (int i = 3; i + 1 < args.size(); i += 2) {
    const QString& opcao = args[i];
    const QString& valor = args[i + 1];
    if (opcao == QLatin1String("--client-id")) clientId = valor.trimmed();
    else if (opcao == QLatin1String("--ca")) ca = valor.trimmed();
    else {
      std::fprintf(stderr, "kv_dbtool: opção desconhecida %s\n", qPrintable(opcao));
      return 2;
    }
  }
  if (args.size() % 2 == 0 || !QFileInfo(pasta).isDir() || clientId.isEmpty()) {
    std::fprintf(stderr, "kv_dbtool: informe a pasta do programa e --client-id\n");
    return 2;
  }
  QList<QByteArray> linhas;
  if (!lerLinhasEntrada(linhas, 2)) return 2;
  if (linhas[0].isEmpty() || linhas[1].isEmpty()) {
    std::fprintf(stderr, "kv_dbtool: a entrada traz o app secret na primeira linha e o refresh token na segunda\n");
    return 2;
  }
  app::setProgramDir(QFileInfo(pasta).absoluteFilePath());
  try {
    bkp::ConfigDropBox conta = bkp::LerConfigDropBox();
    conta.clientId = clientId;
    conta.caFile = ca;
    conta.clientSecret = QString::fromUtf8(linhas[0]);
    conta.refreshToken = QString::fromUtf8(linhas[1]);
    bkp::GravarConfigDropBox(conta);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kv_dbtool: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::fixarZonaLocal();  // before any thread: one reading of the zone file
  // The upgrade re-saves the settings through the settings screen (never
  // shown): widgets need the application object, and no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // its lines and the error lines in the order they happen
  QStringList args = app.arguments();
  if (args.size() >= 3 && args[1] == QLatin1String("--release-code")) {
    const QString chave = QDir(args[2]).filePath(QStringLiteral("chave_instalacao.key"));
    const QDate dia = args.size() >= 5 && args[3] == QLatin1String("--date")
                          ? QDate::fromString(args[4], Qt::ISODate)
                          : QDate::currentDate();
    if (!QFileInfo(chave).isFile() || !dia.isValid()) {
      std::fprintf(stderr, "kv_dbtool: chave de instalação ou data inválida\n");
      return 2;
    }
    seg::DefinirArquivoChaveInstalacao(chave);
    std::printf("%s\n", qPrintable(CodigoLiberacaoDia(dia)));
    return 0;
  }
  if (args.size() >= 3 && args[1] == QLatin1String("--email-account")) return gravarContaEmail(args);
  if (args.size() >= 3 && args[1] == QLatin1String("--ifood-credential")) return gravarCredencialIFood(args);
  if (args.size() >= 3 && args[1] == QLatin1String("--ecommerce-store")) return gravarAcessoLoja(args);
  if (args.size() >= 3 && args[1] == QLatin1String("--ftp-backup")) return gravarContaFtp(args);
  if (args.size() >= 3 && args[1] == QLatin1String("--dropbox-backup")) return gravarContaDropBox(args);
  db::ConnectionSettings s;
  s.server = QStringLiteral("127.0.0.1");
  s.database = QStringLiteral("postgres");
  s.applicationName = QStringLiteral("kv_dbtool");
  s.passFile = qEnvironmentVariable("PGPASSFILE");
  QString createTemplate, ensure, join, schema, owner, ownerPassFile, config;
  bool atualizar = false;
  for (int i = 1; i < args.size(); ++i) {
    const QString a = args[i];
    const QString v = i + 1 < args.size() ? args[i + 1] : QString();
    if (a == QLatin1String("--host")) s.server = v, ++i;
    else if (a == QLatin1String("--port")) s.port = v.toInt(), ++i;
    else if (a == QLatin1String("--user")) s.username = v, ++i;
    else if (a == QLatin1String("--create-template")) createTemplate = v, ++i;
    else if (a == QLatin1String("--ensure-database")) ensure = v, ++i;
    else if (a == QLatin1String("--join")) join = v, ++i;
    else if (a == QLatin1String("--base-schema")) schema = v, ++i;
    else if (a == QLatin1String("--owner")) owner = v, ++i;
    else if (a == QLatin1String("--owner-passfile")) ownerPassFile = v, ++i;
    else if (a == QLatin1String("--write-config")) config = v, ++i;
    else if (a == QLatin1String("--upgrade")) atualizar = true;
    else {
      std::fprintf(stderr, "kv_dbtool: argumento desconhecido: %s\n", qPrintable(a));
      return 2;
    }
  }
  if (!join.isEmpty()) return entrarNoBanco(s, join, config);
  if ((!owner.isEmpty() || !config.isEmpty()) && ensure.isEmpty()) {
    std::fprintf(stderr, "kv_dbtool: --owner e --write-config valem só com --ensure-database\n");
    return 2;
  }
  if (owner.isEmpty() != ownerPassFile.isEmpty()) {
    std::fprintf(stderr, "kv_dbtool: --owner e --owner-passfile andam juntos\n");
    return 2;
  }
  try {
    QElapsedTimer timer;
    timer.start();
    auto admin = db::makeConnection(s);
    if (!createTemplate.isEmpty()) {
      admin->exec(QStringLiteral("drop database if exists %1").arg(quoteIdent(createTemplate)));
      admin->exec(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(quoteIdent(createTemplate)));
      db::ConnectionSettings t = s;
      t.database = createTemplate;
      loadBase(t, schema);
      std::printf("kv_dbtool: banco modelo %s criado em %lld ms\n", qPrintable(createTemplate),
                  static_cast<long long>(timer.elapsed()));
      if (atualizar) upgrade(t);
    }
    if (!ensure.isEmpty()) {
      // The database's own connection: its owner role, or the connecting user when it has none.
      db::ConnectionSettings dono = s;
      dono.database = ensure;
      if (!owner.isEmpty()) {
        dono.username = owner;
        dono.passFile = QFileInfo(ownerPassFile).absoluteFilePath();
        garantirDono(*admin, dono);
      }
      auto r = admin->exec(QStringLiteral("select pg_get_userbyid(datdba)::text from pg_database where datname = $1"),
                           {QVariant(ensure)});
      if (r->rows() == 0) {
        criarBanco(*admin, dono, schema);
      } else if (!owner.isEmpty() && r->value(0, 0).toString() != owner) {
        db::ConnectionSettings noBanco = s;
        noBanco.database = ensure;
        entregarAoDono(*admin, noBanco, owner);
      }
      if (atualizar) upgrade(dono);
      if (!config.isEmpty()) escreverConfig(config, dono);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kv_dbtool: %s\n", e.what());
    return 1;
  }
  return 0;
}
