// kv_bench: what the query layer and the schema upgrade cost next to what
// PostgreSQL itself costs. Run by hand (bench/run.sh starts a cluster with
// fsync on and calls it); the tests never run it. See bench/README.md.
//
//   kv_bench --host H --port P --user U [--pares N] [--so linhas|select|insert|upgrade|vendidos|cfe|planos]
//            [--fontes DIR] [--pgbin DIR] [--sem-preparar] [--guardar-pdf ARQUIVO]
//
// Each measure is taken in pairs: the query layer and raw libpq (or the upgrade
// and the restore of its dump) one right after the other, the order swapped on
// every pair, so the load of the machine falls on both alike. A figure is the
// median of its runs; the ratio is median / median (the median of the ratios
// of the pairs is printed beside it).
#include <libpq-fe.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include "admin/SchemaUpgrade.h"
#include "bench/Estatistica.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmRelatorioHistoricoEstoque.h"
#include "reports/forms/TfrmRelatorioProdutosVendidos.h"
#include "reports/forms/TfrmRelatorioVendas.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

struct Opcoes {
  db::ConnectionSettings admin;
  int pares = 7;
  QString so;
  QString fontes;
  QString pgbin;
  bool semPreparar = false;  // every statement as text (the layer's own cost alone)
  QString guardarPdf;        // a copy of the month's list PDF (--so cfe), to compare outputs
};

[[noreturn]] void falha(const QString& m) { throw std::runtime_error(m.toStdString()); }

double agoraMs(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

using kvbench::CargaDaMaquina;
using kvbench::Mediana;

// Runs `a` (ours) and `b` (the reference) in pairs and prints the figures.
struct Medida {
  QString nome;
  std::vector<double> nossos, referencia;
  double razao() const { return Mediana(nossos) / Mediana(referencia); }
};

Medida emPares(const QString& nome, int pares, const std::function<double()>& nosso,
               const std::function<double()>& ref, const std::function<void()>& entre = {}) {
  Medida m{nome, {}, {}};
  for (int i = 0; i < pares; ++i) {
    if (i % 2 == 0) {
      m.nossos.push_back(nosso());
      if (entre) entre();
      m.referencia.push_back(ref());
    } else {
      m.referencia.push_back(ref());
      if (entre) entre();
      m.nossos.push_back(nosso());
    }
    if (entre) entre();
  }
  std::vector<double> razoes;
  for (size_t i = 0; i < m.nossos.size(); ++i) razoes.push_back(m.nossos[i] / m.referencia[i]);
  std::printf("%-34s %10.2f ms %10.2f ms   %6.3fx  (pares: mediana %.3fx, %.3f..%.3f)\n", qPrintable(nome),
              Mediana(m.nossos), Mediana(m.referencia), m.razao(), Mediana(razoes),
              *std::min_element(razoes.begin(), razoes.end()), *std::max_element(razoes.begin(), razoes.end()));
  std::fflush(stdout);
  return m;
}

void cabecalho(const char* nossos, const char* ref) {
  std::printf("%-34s %13s %13s   %s\n", "", nossos, ref, "razão");
}

// ---------------------------------------------------------------- databases

db::ConnectionSettings noBanco(const Opcoes& o, const QString& banco) {
  db::ConnectionSettings s = o.admin;
  s.database = banco;
  return s;
}

void recriarBanco(db::Connection& admin, const QString& nome, const QString& modelo = QStringLiteral("template0")) {
  admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(nome));
  admin.exec(QStringLiteral("create database %1 encoding 'UTF8' template %2").arg(nome, modelo));
}

// A new empty database NOME, and a connection to it.
std::unique_ptr<db::Connection> bancoNovo(const Opcoes& o, db::Connection& admin, const QString& nome) {
  recriarBanco(admin, nome);
  return db::makeConnection(noBanco(o, nome));
}

// The program's folder for one measure: a temporary folder of its own.
void usarPasta(const QTemporaryDir& pasta) {
  if (!pasta.isValid()) falha(QStringLiteral("pasta temporária"));
  app::setProgramDir(pasta.path());
}

QString lerTexto(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) falha(QStringLiteral("não foi possível ler ") + caminho);
  return QString::fromUtf8(f.readAll());
}

// ---------------------------------------------------------------- rows, SELECTs, INSERTs

const char* const SQL_LINHAS =
    "select id, emp_001, nome, valor, quantidade, data, ativo, obs from bench_linhas where id <= %1 order by id";

void prepararLinhas(db::Connection& c) {
  c.execScript(QStringLiteral(
      "drop table if exists bench_linhas; drop table if exists bench_ins;"
      "create table bench_linhas (id integer primary key, emp_001 integer not null, nome varchar(60), "
      "valor numeric(15,2), quantidade double precision, data timestamp, ativo boolean, obs text);"
      "insert into bench_linhas select g, 1, 'PRODUTO ' || g, (g % 1000) / 7.0, g / 3.0, "
      "timestamp '2024-01-01' + g * interval '37.25 seconds', g % 2 = 0, "
      "case when g % 5 = 0 then null else 'observação ' || g end from generate_series(1, 100000) g;"
      "create table bench_ins (id integer, emp_001 integer, nome varchar(60), valor numeric(15,2), data timestamp);"));
  c.exec(QStringLiteral("vacuum analyze bench_linhas"));
}

// Raw libpq: the statement, then every value read (its text and length).
double linhasLibpq(PGconn* pg, int n, long long& soma) {
  QElapsedTimer t;
  t.start();
  const QByteArray sql = QString::fromLatin1(SQL_LINHAS).arg(n).toUtf8();
  PGresult* r = PQexec(pg, sql.constData());
  if (PQresultStatus(r) != PGRES_TUPLES_OK) falha(QString::fromUtf8(PQresultErrorMessage(r)));
  const int linhas = PQntuples(r), colunas = PQnfields(r);
  for (int i = 0; i < linhas; ++i)
    for (int j = 0; j < colunas; ++j) soma += PQgetlength(r, i, j) + static_cast<unsigned char>(*PQgetvalue(r, i, j));
  PQclear(r);
  return agoraMs(t);
}

// The query layer: the rows opened into a data set (and, with `ler`, every
// field of every record read as its value).
double linhasQuery(db::Connection& c, int n, bool ler, long long& soma) {
  QElapsedTimer t;
  t.start();
  db::Query q(&c);
  q.SQL.setText(QString::fromLatin1(SQL_LINHAS).arg(n));
  q.Open();
  soma += q.RecordCount();
  if (ler) {
    const int campos = q.FieldCount();
    for (; !q.Eof(); q.Next())
      for (int j = 0; j < campos; ++j) soma += q.Fields(j).Value().isNull() ? 0 : 1;
  }
  return agoraMs(t);
}

const int DEZ_MIL = 10000;

double selectsLibpq(PGconn* pg, long long& soma) {
  QElapsedTimer t;
  t.start();
  const char* sql = "select id, nome, valor, data, ativo from bench_linhas where id = $1";
  char buf[16];
  for (int i = 0; i < DEZ_MIL; ++i) {
    std::snprintf(buf, sizeof buf, "%d", 1 + (i * 7919) % 100000);
    const char* valores[1] = {buf};
    PGresult* r = PQexecParams(pg, sql, 1, nullptr, valores, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) falha(QString::fromUtf8(PQresultErrorMessage(r)));
    for (int j = 0; j < PQnfields(r); ++j) soma += PQgetlength(r, 0, j);
    PQclear(r);
  }
  return agoraMs(t);
}

double selectsQuery(db::Connection& c, long long& soma) {
  QElapsedTimer t;
  t.start();
  db::Query q(&c);
  q.SQL.setText(QStringLiteral("select id, nome, valor, data, ativo from bench_linhas where id = :ID"));
  for (int i = 0; i < DEZ_MIL; ++i) {
    q.Close();
    q.ParamByName(QStringLiteral("ID")).setAsInteger(1 + (i * 7919) % 100000);
    q.Open();
    for (int j = 0; j < q.FieldCount(); ++j) soma += q.Fields(j).Value().isValid() ? 1 : 0;
  }
  return agoraMs(t);
}

void limparInsercoes(db::Connection& c) { c.exec(QStringLiteral("truncate bench_ins")); }

double insertsLibpq(PGconn* pg) {
  QElapsedTimer t;
  t.start();
  PQclear(PQexec(pg, "BEGIN"));
  const char* sql = "insert into bench_ins (id, emp_001, nome, valor, data) values ($1, $2, $3, $4, $5)";
  char id[16], valor[32];
  for (int i = 0; i < DEZ_MIL; ++i) {
    std::snprintf(id, sizeof id, "%d", i);
    std::snprintf(valor, sizeof valor, "%.17g", i / 4.0);
    const char* valores[5] = {id, "1", "PRODUTO DE TESTE", valor, "2024-05-01 12:30:15.250"};
    const Oid tipos[5] = {23, 23, 0, 1700, 1114};
    PGresult* r = PQexecParams(pg, sql, 5, tipos, valores, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) falha(QString::fromUtf8(PQresultErrorMessage(r)));
    PQclear(r);
  }
  PQclear(PQexec(pg, "COMMIT"));
  return agoraMs(t);
}

double insertsQuery(db::Connection& c) {
  QElapsedTimer t;
  t.start();
  db::TransactionScope tx(c);
  db::Query q(&c);
  q.SQL.setText(QStringLiteral(
      "insert into bench_ins (id, emp_001, nome, valor, data) values (:ID, :EMP, :NOME, :VALOR, :DATA)"));
  const QDateTime data(QDate(2024, 5, 1), QTime(12, 30, 15, 250));
  for (int i = 0; i < DEZ_MIL; ++i) {
    q.ParamByName(QStringLiteral("ID")).setAsInteger(i);
    q.ParamByName(QStringLiteral("EMP")).setAsInteger(1);
    q.ParamByName(QStringLiteral("NOME")).setAsString(QStringLiteral("PRODUTO DE TESTE"));
    q.ParamByName(QStringLiteral("VALOR")).setAsFloat(i / 4.0);
    q.ParamByName(QStringLiteral("DATA")).setAsDateTime(data);
    q.ExecSQL();
  }
  tx.commit();
  return agoraMs(t);
}

void medirConsultas(const Opcoes& o, db::Connection& admin) {
  auto c = bancoNovo(o, admin, QStringLiteral("kv_bench_linhas"));
  c->setPrepareStatements(!o.semPreparar);
  prepararLinhas(*c);
  PGconn* pg = c->nativeHandle();
  long long soma = 0;
  if (o.so.isEmpty() || o.so == QLatin1String("linhas")) {
    cabecalho("data set", "libpq");
    std::vector<double> razoes, porLinha;
    for (int n : {1000, 10000, 100000}) {
      // a warm-up of each size, then the pairs
      linhasQuery(*c, n, false, soma);
      linhasLibpq(pg, n, soma);
      const Medida m = emPares(QStringLiteral("abrir %1 linhas").arg(n), o.pares,
                               [&] { return linhasQuery(*c, n, false, soma); }, [&] { return linhasLibpq(pg, n, soma); });
      razoes.push_back(m.razao());
      porLinha.push_back(Mediana(m.nossos) * 1000.0 / n);
      emPares(QStringLiteral("abrir e ler %1 linhas").arg(n), o.pares, [&] { return linhasQuery(*c, n, true, soma); },
              [&] { return linhasLibpq(pg, n, soma); });
    }
    std::printf("crescimento da razão de abrir, 1k -> 10k -> 100k: %.3f -> %.3f -> %.3f\n", razoes[0], razoes[1],
                razoes[2]);
    // Linear growth: the cost of one row stays the same at every size.
    std::printf("abrir, por linha (µs), 1k -> 10k -> 100k: %.3f -> %.3f -> %.3f\n", porLinha[0], porLinha[1],
                porLinha[2]);
  }
  if (o.so.isEmpty() || o.so == QLatin1String("select")) {
    cabecalho("db::Query", "PQexecParams");
    selectsQuery(*c, soma);
    emPares(QStringLiteral("10000 SELECTs de uma linha"), o.pares, [&] { return selectsQuery(*c, soma); },
            [&] { return selectsLibpq(pg, soma); });
  }
  if (o.so.isEmpty() || o.so == QLatin1String("insert")) {
    cabecalho("db::Query", "PQexecParams");
    insertsQuery(*c);
    limparInsercoes(*c);
    emPares(QStringLiteral("10000 INSERTs (uma transação)"), o.pares, [&] { return insertsQuery(*c); },
            [&] { return insertsLibpq(pg); }, [&] { limparInsercoes(*c); });
  }
  std::printf("(soma de controle %lld)\n", soma);
  c.reset();
  admin.exec(QStringLiteral("drop database if exists kv_bench_linhas with (force)"));
}

// ---------------------------------------------------------------- the upgrade

QString programa(const Opcoes& o, const QString& nome) {
  if (!o.pgbin.isEmpty()) return o.pgbin + QLatin1Char('/') + nome;
  const QStringList dirs = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  QString melhor;
  for (const QString& d : dirs)
    if (melhor.isEmpty() || d.toInt() > melhor.toInt()) melhor = d;
  if (!melhor.isEmpty()) return QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(melhor, nome);
  return nome;
}

void rodar(const QString& prog, const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(prog, args);
  if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    falha(QStringLiteral("%1 falhou (%2)").arg(prog, QString::fromUtf8(p.readAllStandardOutput())));
}

QStringList argsConexao(const Opcoes& o, const QString& banco) {
  return {QStringLiteral("-h"), o.admin.server, QStringLiteral("-p"), QString::number(o.admin.port),
          QStringLiteral("-U"), o.admin.username, QStringLiteral("-d"), banco};
}

double atualizar(const Opcoes& o, const QString& banco) {
  auto c = db::makeConnection(noBanco(o, banco));
  MenuServices::instance().setConexao(c.get());
  MenuServices::instance().setConnectionSettings(noBanco(o, banco));
  QElapsedTimer t;
  t.start();
  AtualizaBancoDados(*c);
  const double ms = agoraMs(t);
  MenuServices::instance().setConexao(nullptr);
  return ms;
}

double restaurar(const Opcoes& o, const QString& dump, const QString& banco) {
  QElapsedTimer t;
  t.start();
  QStringList args = argsConexao(o, banco);
  args << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-1") << QStringLiteral("-v")
       << QStringLiteral("ON_ERROR_STOP=1") << QStringLiteral("-o") << QStringLiteral("/dev/null")
       << QStringLiteral("-f") << dump;
  rodar(programa(o, QStringLiteral("psql")), args);
  return agoraMs(t);
}

void medirAtualizacao(const Opcoes& o, db::Connection& admin) {
  QTemporaryDir pasta;
  usarPasta(pasta);
  // The installed database: base schema and seed, kept as the model of every run.
  const QString base = QStringLiteral("kv_bench_base");
  recriarBanco(admin, base);
  {
    auto c = db::makeConnection(noBanco(o, base));
    c->execScript(lerTexto(o.fontes + QStringLiteral("/db/base_schema.sql")));
    c->execScript(lerTexto(o.fontes + QStringLiteral("/db/base_seed.sql")));
  }
  // The dump of the database the upgrade produces.
  const QString dump = pasta.path() + QStringLiteral("/atualizado.sql");
  recriarBanco(admin, QStringLiteral("kv_bench_up"), base);
  atualizar(o, QStringLiteral("kv_bench_up"));
  QStringList args = argsConexao(o, QStringLiteral("kv_bench_up"));
  args << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges") << QStringLiteral("-f") << dump;
  rodar(programa(o, QStringLiteral("pg_dump")), args);
  auto r = admin.exec(QStringLiteral("select current_setting('fsync'), current_setting('synchronous_commit')"));
  std::printf("servidor: fsync=%s synchronous_commit=%s; dump de %lld bytes\n", qPrintable(r->value(0, 0).toString()),
              qPrintable(r->value(0, 1).toString()), static_cast<long long>(QFileInfo(dump).size()));
  cabecalho("atualização", "psql -1 -f");
  int k = 0;
  emPares(
      QStringLiteral("banco base até a versão %1").arg(VERSAO_BANCO_ATUAL), o.pares,
      [&] {
        const QString b = QStringLiteral("kv_bench_up%1").arg(k++);
        recriarBanco(admin, b, base);
        const double ms = atualizar(o, b);
        admin.exec(QStringLiteral("drop database %1").arg(b));
        return ms;
      },
      [&] {
        const QString b = QStringLiteral("kv_bench_rest%1").arg(k++);
        recriarBanco(admin, b);
        const double ms = restaurar(o, dump, b);
        admin.exec(QStringLiteral("drop database %1").arg(b));
        return ms;
      },
      [&] { admin.exec(QStringLiteral("checkpoint")); });
  for (const QString& b : {base, QStringLiteral("kv_bench_up")})
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(b));
  app::setProgramDir(QString());
}

// The reference side of the report measures: the statement through
// PQexecParams with text parameters, every value of every row read. Returns
// the number of rows.
long long LerComLibpq(PGconn* pg, const QByteArray& texto, int n, const char* const* valores) {
  PGresult* res = PQexecParams(pg, texto.constData(), n, nullptr, valores, nullptr, nullptr, 0);
  if (PQresultStatus(res) != PGRES_TUPLES_OK) {
    const QString erro = QString::fromUtf8(PQresultErrorMessage(res));
    PQclear(res);
    falha(erro);
  }
  long long tamanho = 0;
  for (int i = 0; i < PQntuples(res); ++i)
    for (int j = 0; j < PQnfields(res); ++j) tamanho += static_cast<long long>(std::strlen(PQgetvalue(res, i, j)));
  const long long linhas = PQntuples(res);
  PQclear(res);
  if (tamanho < 0) falha(QStringLiteral("tamanho"));
  return linhas;
}

// ---------------------------------------------------------------- products sold

// A month of 100,000 sales of ten items each (1,000,000 items) over 2,000
// products in 40 categories; one sale in 50 and one item in 100 cancelled,
// one item in 97 sold at another price.
void prepararVendidos(const Opcoes& o, db::Connection& c) {
  // The installed database as the program runs on it: base, seed and upgrade.
  c.execScript(lerTexto(o.fontes + QStringLiteral("/db/base_schema.sql")));
  c.execScript(lerTexto(o.fontes + QStringLiteral("/db/base_seed.sql")));
  atualizar(o, QStringLiteral("kv_bench_vendidos"));
  c.execScript(QStringLiteral(
      "insert into categoria (cat_001, emp_001, cat_002, sit_001)"
      " select 100 + g, 1, 'CATEGORIA ' || g, 4 from generate_series(1, 40) g;"
      "insert into materiais (mat_001, emp_001, mat_003, mat_004, cat_001, id_setor, mat_012, mat_006, sit_001)"
      " select g, 1, 'PRODUTO VENDIDO NUMERO ' || g, (7890000000000 + g)::text, 101 + g % 40, 1, (g % 50) / 3.0,"
      "        case when g % 3 = 0 then 0.5 end, 4 from generate_series(1, 2000) g;"
      "insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade)"
      " select g, 1, 1, g % 90 from generate_series(1, 2000) g;"
      "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, id_caixa_abertura)"
      " select g, 1, 'M', case when g % 50 = 0 then 2 else 1 end, timestamp '2026-11-01' + g * interval '25 seconds',"
      "        1 + g / 1000 from generate_series(1, 100000) g;"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, desconto, sit_001)"
      " select (g - 1) / 10 + 1, 1, (g - 1) % 10 + 1, m, q, p, q * p, case when g % 10 = 0 then 1 else 0 end,"
      "        case when g % 100 = 0 then 2 else 1 end"
      "   from (select g, 1 + (g::bigint * 7919) % 2000 as m, 1 + g % 3 as q,"
      "                case when g % 97 = 0 then 4.5 else 10 + (1 + (g::bigint * 7919) % 2000) % 20 end as p"
      "           from generate_series(1, 1000000) g) x;"
      "analyze;"));
}

// The products sold of the generated month (November), filtered on the form.
void filtrarMesVendidos(TfrmRelatorioProdutosVendidos& f) {
  f.dtInicial->setDate(QDate(2026, 11, 1));
  f.dtFinal->setDate(QDate(2026, 11, 30));
  f.btFiltrarClick();
}

// The report's whole path (query through the query layer, the totals walk and
// labels, the list's model, its PDF and its spreadsheet) against its own
// aggregate SQL through libpq with every value read.
void medirVendidos(const Opcoes& o, db::Connection& admin) {
  QTemporaryDir pasta;
  usarPasta(pasta);
  auto c = bancoNovo(o, admin, QStringLiteral("kv_bench_vendidos"));
  c->setPrepareStatements(!o.semPreparar);
  QElapsedTimer t;
  t.start();
  prepararVendidos(o, *c);
  std::printf("vendidos: 1000000 itens gerados em %.1f s\n", agoraMs(t) / 1000);
  frmmenu().setConexao(c.get());
  Projeto.iEmp = 1;
  TfrmRelatorioProdutosVendidos f;
  filtrarMesVendidos(f);
  // The same text the report sent, its two period values as libpq parameters.
  QString sql = f.qrRelatorio->SQL.Text();
  sql.replace(QStringLiteral(":INI"), QStringLiteral("$1")).replace(QStringLiteral(":FIM"), QStringLiteral("$2"));
  const QByteArray texto = sql.toUtf8();
  const QByteArray ini = QByteArrayLiteral("01/11/2026 00:00"), fim = QByteArrayLiteral("30/11/2026 23:59:59.999999");
  PGconn* pg = c->nativeHandle();
  long long linhas = 0;
  auto libpq = [&] {
    QElapsedTimer r;
    r.start();
    const char* valores[] = {ini.constData(), fim.constData()};
    linhas = LerComLibpq(pg, texto, 2, valores);
    return agoraMs(r);
  };
  const QString planilha = TfrmRelatorioProdutosVendidos::ArquivoPlanilha();
  auto lista = [&] {
    QElapsedTimer r;
    r.start();
    f.btFiltrarClick();
    return agoraMs(r);
  };
  auto tudo = [&] {
    QElapsedTimer r;
    r.start();
    f.btFiltrarClick();
    const QByteArray pdf = rel::PdfDoRelatorio(f.MontarRelatorio(false));
    if (pdf.isEmpty() || !rel::GravarXlsx(f.MontarRelatorio(true), planilha)) falha(QStringLiteral("saída vazia"));
    return agoraMs(r);
  };
  libpq();
  std::printf("vendidos: %lld linhas de produto e preço; %s\n", linhas, qPrintable(f.lbTotal->text()));
  cabecalho("relatório", "libpq");
  emPares(QStringLiteral("vendidos: lista e totais"), o.pares, lista, libpq);
  emPares(QStringLiteral("vendidos: lista, PDF e XLSX"), o.pares, tudo, libpq);
  frmmenu().setConexao(nullptr);
  c.reset();
  admin.exec(QStringLiteral("drop database if exists kv_bench_vendidos with (force)"));
  app::setProgramDir(QString());
}

// ------------------------------------------------------- plans of the reports

// The statement a report form opened, with its values, run under EXPLAIN
// (ANALYZE, BUFFERS): the plan printed whole, then what it reached each table
// by and whether the server compiled it (JIT). Returns the plan's text.
QString planoDe(db::Connection& c, db::Query& aberta, const char* nome) {
  db::Query q(&c);
  q.SQL.setText(QStringLiteral("explain (analyze, buffers) ") + aberta.SQL.Text());
  for (int i = 0; i < aberta.ParamCount(); ++i) {
    const db::Param& p = aberta.Params(i);
    db::Param& destino = q.ParamByName(p.Name());
    destino.setValue(p.Value());
    destino.setDataType(p.DataType());
  }
  q.Open();
  QStringList linhas;
  for (; !q.Eof(); q.Next()) linhas << q.Fields(0).AsString();
  const QString plano = linhas.join(QLatin1Char('\n'));
  std::printf("\n%s: plano (EXPLAIN ANALYZE, BUFFERS)\n%s\n", nome, qPrintable(plano));
  static const QRegularExpression acesso(
      QStringLiteral("(Seq Scan|Parallel Seq Scan|Index Scan|Index Only Scan|Bitmap Heap Scan|Bitmap Index Scan)"
                     "(?: using (\\S+))? on (\\S+)"));
  QStringList vistos;
  for (auto it = acesso.globalMatch(plano); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString t = m.captured(3) + QStringLiteral(": ") + m.captured(1) +
                      (m.captured(2).isEmpty() ? QString() : QStringLiteral(" (") + m.captured(2) + QLatin1Char(')'));
    if (!vistos.contains(t)) vistos << t;
  }
  std::printf("%s: acesso às tabelas: %s\n", nome, qPrintable(vistos.join(QStringLiteral("; "))));
  std::printf("%s: JIT %s\n", nome, plano.contains(QLatin1String("JIT:")) ? "usado (veja o plano)" : "não usado");
  return plano;
}

// The products sold and the stock history over the generated month (the
// products sold's 1,000,000 items; 600,000 stock lines over six months, the
// sales' exits among them), each report's statement as its form builds it,
// under EXPLAIN ANALYZE. The indexes the reports rely on are the sale items'
// (emp_001, ven_001) of version 48, the keys of the sales, products and
// categories, and the stock history's date of version 146 (its plan is shown
// again without that index). The check: every table is reached, the plan is
// the server's own (no JIT on this cluster unless KV_PG_JIT=on) and its time
// is printed beside the statement's.
void medirPlanos(const Opcoes& o, db::Connection& admin) {
  QTemporaryDir pasta;
  usarPasta(pasta);
  auto c = bancoNovo(o, admin, QStringLiteral("kv_bench_vendidos"));
  QElapsedTimer t;
  t.start();
  prepararVendidos(o, *c);
  c->execScript(QStringLiteral(
      "insert into historico_estoque (tipo, qtde, total, id_produto, custo, fornecedor, id_venda, id_vendaitem,"
      "                               modulo, usuario, data, obs)"
      " select case when g % 5 = 0 then 'ENTRADA' else 'SAIDA' end, 1 + g % 4, 10, 1 + (g::bigint * 7919) % 2000, 3,"
      "        -1, case when g % 5 = 0 then -1 else 1 + g % 100000 end, -1,"
      "        case when g % 5 = 0 then 'NOTA ENTRADA' else 'VENDA' end, 1,"
      "        timestamp '2026-06-01' + g * interval '26 seconds', null"
      "   from generate_series(1, 600000) g;"
      "analyze historico_estoque;"));
  std::printf("planos: dados gerados em %.1f s; jit = %s\n", agoraMs(t) / 1000,
              qPrintable(c->exec(QStringLiteral("select current_setting('jit')"))->value(0, 0).toString()));
  frmmenu().setConexao(c.get());
  Projeto.iEmp = 1;
  {
    TfrmRelatorioProdutosVendidos f;
    filtrarMesVendidos(f);
    std::printf("vendidos: %d linhas\n", f.qrRelatorio->RecordCount());
    planoDe(*c, *f.qrRelatorio, "vendidos");
  }
  {
    TfrmRelatorioHistoricoEstoque h;
    h.dtInicio->setDate(QDate(2026, 11, 1));
    h.dtFim->setDate(QDate(2026, 11, 30));
    h.btFiltrarClick();
    std::printf("\nhistórico: %d linhas\n", h.qrRelatorio->RecordCount());
    planoDe(*c, *h.qrRelatorio, "histórico");
    // What the date's index changes: the same statement without it, in a
    // transaction that is rolled back.
    db::TransactionScope semIndice(*c);
    c->exec(QStringLiteral("drop index idx_historico_estoque_data"));
    std::printf("\nhistórico sem o índice da data (desfeito depois):\n");
    planoDe(*c, *h.qrRelatorio, "histórico sem o índice");
  }
  frmmenu().setConexao(nullptr);
  c.reset();
  admin.exec(QStringLiteral("drop database if exists kv_bench_vendidos with (force)"));
  app::setProgramDir(QString());
}

// ------------------------------------------------------- consumer documents

// A month of 20,000 issued consumer documents (three items each, two CSOSN),
// a few cancelled and a few in contingency, for the fiscal subsystem's
// monthly list: GeraRelatorioCFe to a PDF file against the list's and the
// CSOSN totals' SQL through libpq with every value read.
void medirCFe(const Opcoes& o, db::Connection& admin) {
  QTemporaryDir pasta;
  usarPasta(pasta);
  const QString banco = QStringLiteral("kv_bench_cfe");
  auto c = bancoNovo(o, admin, banco);
  c->setPrepareStatements(!o.semPreparar);
  QElapsedTimer t;
  t.start();
  c->execScript(lerTexto(o.fontes + QStringLiteral("/db/base_schema.sql")));
  c->execScript(lerTexto(o.fontes + QStringLiteral("/db/base_seed.sql")));
  atualizar(o, banco);
  c->execScript(QStringLiteral(
      "insert into clientes (cli_001, emp_001, cli_002) select g, 1, 'CLIENTE ' || g from generate_series(1, 500) g;"
      "insert into materiais (mat_001, emp_001, mat_003, mat_004, id_setor, sit_001, cso_codigo)"
      " select g, 1, 'PRODUTO ' || g, g::text, 1, 4, case when g % 4 = 0 then 500 else 102 end"
      "   from generate_series(1, 300) g;"
      "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_037, cli_001, ven_009, ven_038, xml_nfce,"
      "                   numero_cupom, nfce_contingencia, nfce_contingencia_enviada)"
      " select g, 1, 'B', case when g % 200 = 0 then 2 else 1 end,"
      "        timestamp '2026-11-01' + g * interval '2 minutes', timestamp '2026-11-01' + g * interval '2 minutes',"
      "        case when g % 3 = 0 then 1 + g % 500 else 0 end, 30 + g % 50, lpad(g::text, 44, '3'),"
      "        convert_to('<CFe/>', 'UTF8'), g, g % 500 = 0, false"
      "   from generate_series(1, 20400) g;"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001)"
      " select v, 1, i, 1 + (v * 7 + i) % 300, 1, 10, 10 + i, 4"
      "   from generate_series(1, 20400) v, generate_series(1, 3) i;"
      "analyze;"));
  std::printf("cfe: documentos gerados em %.1f s\n", agoraMs(t) / 1000);
  frmmenu().setConexao(c.get());
  Projeto.iEmp = 1;
  // A kept PDF is compared with another build's: both printed at one fixed
  // time ("Emitido em:").
  if (!o.guardarPdf.isEmpty()) app::setClock([] { return QDateTime(QDate(2026, 12, 1), QTime(9, 30)); });
  TfrmRelatorioVendas f(nullptr, 6);
  const QString arquivo = pasta.path() + QStringLiteral("/XML/202611/CFe emitidos.pdf");
  if (!f.GeraRelatorioCFe(6, QDate(2026, 11, 1), QDate(2026, 11, 30), QStringLiteral("SAT"), true, arquivo,
                          QStringLiteral("0")))
    falha(QStringLiteral("lista vazia"));
  const int documentos = f.qrDados->RecordCount();
  const auto textoLibpq = [](db::Query& q) {
    QString sql = q.SQL.Text();
    sql.replace(QStringLiteral(":situacao_venda"), QStringLiteral("$1"))
        .replace(QStringLiteral(":dtini"), QStringLiteral("$2"))
        .replace(QStringLiteral(":dtfim"), QStringLiteral("$3"))
        .replace(QStringLiteral(":emp"), QStringLiteral("$4"));
    return sql.toUtf8();
  };
  const QByteArray lista = textoLibpq(*f.qrDados), itens = textoLibpq(*f.qrCFeItens);
  PGconn* pg = c->nativeHandle();
  auto libpq = [&] {
    QElapsedTimer r;
    r.start();
    const char* valores[] = {"1", "2026-11-01", "2026-12-01", "1"};
    for (const QByteArray* texto : {&lista, &itens}) LerComLibpq(pg, *texto, 4, valores);
    return agoraMs(r);
  };
  auto pdf = [&] {
    QElapsedTimer r;
    r.start();
    if (!f.GeraRelatorioCFe(6, QDate(2026, 11, 1), QDate(2026, 11, 30), QStringLiteral("SAT"), true, arquivo,
                            QStringLiteral("0")))
      falha(QStringLiteral("lista vazia"));
    return agoraMs(r);
  };
  std::printf("cfe: %d documentos listados, PDF de %lld bytes\n", documentos,
              static_cast<long long>(QFileInfo(arquivo).size()));
  if (!o.guardarPdf.isEmpty()) {
    QFile::remove(o.guardarPdf);
    if (!QFile::copy(arquivo, o.guardarPdf)) falha(QStringLiteral("não foi possível gravar ") + o.guardarPdf);
  }
  cabecalho("GeraRelatorioCFe", "libpq");
  emPares(QStringLiteral("cfe: lista do mês em PDF"), o.pares, pdf, libpq);
  app::setClock({});
  frmmenu().setConexao(nullptr);
  c.reset();
  admin.exec(QStringLiteral("drop database if exists kv_bench_cfe with (force)"));
  app::setProgramDir(QString());
}

QString pastaFontes(const QString& dada) {
  if (!dada.isEmpty()) return dada;
  QDir d(QCoreApplication::applicationDirPath());
  do {
    if (QFileInfo::exists(d.filePath(QStringLiteral("db/base_schema.sql")))) return d.absolutePath();
  } while (d.cdUp());
  QDir atual(QDir::currentPath());
  do {
    if (QFileInfo::exists(atual.filePath(QStringLiteral("db/base_schema.sql")))) return atual.absolutePath();
  } while (atual.cdUp());
  return QString();
}

}  // namespace

int main(int argc, char** argv) {
  app::fixarZonaLocal();  // before any thread: one reading of the zone file
  // The upgrade's silent re-save of the settings builds the settings screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Opcoes o;
  o.admin.server = QStringLiteral("127.0.0.1");
  o.admin.database = QStringLiteral("postgres");
  o.admin.applicationName = QStringLiteral("kv_bench");
  const QStringList a = app.arguments();
  for (int i = 1; i < a.size(); ++i) {
    const QString v = i + 1 < a.size() ? a[i + 1] : QString();
    if (a[i] == QLatin1String("--host")) o.admin.server = v, ++i;
    else if (a[i] == QLatin1String("--port")) o.admin.port = v.toInt(), ++i;
    else if (a[i] == QLatin1String("--user")) o.admin.username = v, ++i;
    else if (a[i] == QLatin1String("--pares")) o.pares = std::max(1, v.toInt()), ++i;
    else if (a[i] == QLatin1String("--so")) o.so = v, ++i;
    else if (a[i] == QLatin1String("--fontes")) o.fontes = v, ++i;
    else if (a[i] == QLatin1String("--pgbin")) o.pgbin = v, ++i;
    else if (a[i] == QLatin1String("--sem-preparar")) o.semPreparar = true;
    else if (a[i] == QLatin1String("--guardar-pdf")) o.guardarPdf = v, ++i;
    else {
      std::fprintf(stderr, "kv_bench: argumento desconhecido: %s\n", qPrintable(a[i]));
      return 2;
    }
  }
  o.fontes = pastaFontes(o.fontes);
  try {
    auto admin = db::makeConnection(o.admin);
    std::printf("kv_bench: %d pares por medida; carga da máquina no início: %s\n", o.pares,
                qPrintable(CargaDaMaquina()));
    if (o.so == QLatin1String("vendidos")) {
      if (o.fontes.isEmpty()) falha(QStringLiteral("db/base_schema.sql não encontrado (use --fontes)"));
      medirVendidos(o, *admin);
    } else if (o.so == QLatin1String("planos")) {
      if (o.fontes.isEmpty()) falha(QStringLiteral("db/base_schema.sql não encontrado (use --fontes)"));
      medirPlanos(o, *admin);
    } else if (o.so == QLatin1String("cfe")) {
      if (o.fontes.isEmpty()) falha(QStringLiteral("db/base_schema.sql não encontrado (use --fontes)"));
      medirCFe(o, *admin);
    } else if (o.so != QLatin1String("upgrade")) {
      medirConsultas(o, *admin);
    }
    if (o.so.isEmpty() || o.so == QLatin1String("upgrade")) {
      if (o.fontes.isEmpty()) falha(QStringLiteral("db/base_schema.sql não encontrado (use --fontes)"));
      medirAtualizacao(o, *admin);
    }
    std::printf("carga da máquina no fim: %s\n", qPrintable(CargaDaMaquina()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kv_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
