// The companion's data module and statement catalogue on a throw-away
// database: the connection settings it takes, the sequence and stock-sector
// reads, and the shell's statements run with their values bound.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "TestDatabase.h"
#include "common/CamposObjeto.h"
#include "common/FuncoesIFood.h"
#include "common/TDM.h"
#include "common/TSQL.h"
#include "platform/app/AppPaths.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"
#include "shell/dialogs/TfrmServidor.h"

namespace {

// Each test clears or writes the rows and files it depends on, then calls the code with conn() or
// with a TDM of its own. The two helpers cover the common steps: writing config.ini and reading
// one integer column of a query.
class DadosCompanheiroTest : public kvtest::DbTest {
 protected:
  // Replaces the whole file, so no key of an earlier text remains. A failed ASSERT leaves only
  // this helper, not the calling test. The file is closed on return, so its content can be read
  // right after the call.
  void escreverConfig(const QByteArray& texto) {
    QFile f(programDir() + "/config.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
  }
  // The values carry no names, so their order in the list must be the one the statement expects.
  // Rows are kept in result order, which means comparing the list also checks the sorting.
  QList<int> ids(const QString& sql, const QVariantList& valores, const QString& campo) {
    db::Query q(&conn());
    q.SQL.setText(sql);
    q.setParams(valores);
    q.Open();
    QList<int> r;
    for (; !q.Eof(); q.Next()) r << q.FieldByName(campo).AsInteger();
    return r;
  }
};

// Server and database name are resolved separately. With only NOMEBD=LOJA in the section, the
// database is LOJA and the server still comes from the XML file, yet the configuration counts as
// existing. The last case has no XML file and shows that blanks around values are dropped.
TEST_F(DadosCompanheiroTest, ConfiguracaoDaConexaoPorCaso) {
  struct Caso {
    const char* nome;
    QByteArray config;  // empty: no config.ini
    bool servidorXml;
    bool existe;
    QString servidor, banco;
  };
  const Caso casos[] = {
      {"seção completa", "[BANCO_DADOS]\r\nSERVER=srv\r\nNOMEBD=LOJA\r\n", true, true, "srv", "LOJA"},
      {"seção vazia conta como ausente", "[BANCO_DADOS]\r\n[OUTRA]\r\nA=1\r\n", true, false, "servidor-xml", "ZANDRI"},
      {"sem config.ini", QByteArray(), true, false, "servidor-xml", "ZANDRI"},
      {"só o nome do banco", "[banco_dados]\r\nNOMEBD=LOJA\r\n", true, true, "servidor-xml", "LOJA"},
      {"valores com espaços", "[BANCO_DADOS]\r\nSERVER= srv2 \r\nNOMEBD= B \r\n", false, true, "srv2", "B"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Both sources are removed in every round, because files written for one case would otherwise
    // answer for the next: "sem config.ini" would still find the section before it.
    QFile::remove(programDir() + "/config.ini");
    QDir(programDir() + "/CONF").removeRecursively();
    if (!c.config.isEmpty()) escreverConfig(c.config);
    if (c.servidorXml) TfrmServidor::GravarArquivoServidor(QStringLiteral("servidor-xml"));
    EXPECT_EQ(TDM::ConfigBdExiste(), c.existe);
    const db::ConnectionSettings s = TDM::ConfiguracaoConexao();
    EXPECT_EQ(s.server, c.servidor);
    EXPECT_EQ(s.database, c.banco);
    EXPECT_EQ(s.username, QStringLiteral("postgres"));
    EXPECT_EQ(s.port, 5432);
  }
  // The variables start filled so that the checks prove the calls empty them when there is no
  // file, rather than leave them untouched.
  QString servidor = "x", nome = "y";
  QFile::remove(programDir() + "/config.ini");
  TDM::ConfigServerBD(servidor);
  TDM::ConfigNomeBD(nome);
  EXPECT_TRUE(servidor.isEmpty());
  EXPECT_TRUE(nome.isEmpty());
}

TEST_F(DadosCompanheiroTest, SemSecaoESemServerXmlNaoConecta) {
  QFile::remove(programDir() + "/config.ini");
  QDir(programDir() + "/CONF").removeRecursively();
  // Reached only if the constructor returns, as it connects by itself. An exception of another
  // type is not caught here and fails the test through the framework.
  try {
    TDM dm;
    ADD_FAILURE() << "no server named: nothing may be connected";
  } catch (const db::ConnectionLost& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não encontrei: "))) << e.message().toStdString();
  }
}

TEST_F(DadosCompanheiroTest, IdSetorEProximoValorDaSequencia) {
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM SETOR_ESTOQUE_MATERIAL"));
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM SETOR_ESTOQUE"));
  EXPECT_EQ(IdSetor(conn()), 1) << "no sector: 1";
  ExecutarSQL(conn(), QStringLiteral("INSERT INTO SETOR_ESTOQUE (ID_SETOR, ID_EMPRESA, DESCRICAO) VALUES (7, 1, 'B'), (3, 1, 'A')"));
  // Sector 3 is inserted second but has the lowest id, so the result does not follow insertion
  // order.
  EXPECT_EQ(IdSetor(conn()), 3);

  // nextID on a module connected to the test database; the name is bound.
  QString servidor = conn().settings().server;
  // Points the module at the fixture's own database, where the sequence is created. Port and user
  // are written too, since without them the settings fall back to 5432 and postgres. This must
  // come before the TDM is built, which reads the file while connecting.
  escreverConfig("[BANCO_DADOS]\r\nSERVER=" + servidor.toUtf8() + "\r\nNOMEBD=" + conn().settings().database.toUtf8() +
                 "\r\nPORTA=" + QByteArray::number(conn().settings().port) + "\r\nUSUARIO=" + conn().settings().username.toUtf8() +
                 "\r\n");
  ExecutarSQL(conn(), QStringLiteral("CREATE SEQUENCE IF NOT EXISTS seq_teste_dm START 41"));
  TDM dm;
  EXPECT_EQ(dm.nextID(QStringLiteral("seq_teste_dm")), 41);
  EXPECT_EQ(dm.nextID(QStringLiteral("seq_teste_dm")), 42);
  // The whole text is looked up as a sequence name, which does not exist, so the server raises an
  // error. The count after it would throw if VENDA were gone; its value does not matter.
  EXPECT_THROW(dm.nextID(QStringLiteral("seq_teste_dm'); DROP TABLE VENDA; --")), db::Error);
  EXPECT_GE(ids(QStringLiteral("SELECT COUNT(*) AS N FROM VENDA"), {}, QStringLiteral("N")).value(0), 0);
}

// IDITEMLOCAL carries the material (MAT_001), not the item number. Of sale 10, material 102 is in
// state 5 and never appears; 101 has status 1 and drops out once only unsent items are asked for;
// 100 has a NULL status and counts as unsent.
TEST_F(DadosCompanheiroTest, ItensDaVendaEVendasNaoIntegradas) {
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM VENDAITEM"));
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM VENDA"));
  ExecutarSQL(conn(),
              QStringLiteral("INSERT INTO VENDA (VEN_001, EMP_001, SIT_001, VEN_004, ID_CAIXA_ABERTURA, STATUS_INTEGRACAO) VALUES "
                             "(10, 1, 1, '2026-12-18 10:00', 1, NULL), (11, 1, 1, '2026-12-19 11:00', 1, 1), "
                             "(12, 1, 2, '2026-12-19 12:00', 1, 0)"));
  ExecutarSQL(conn(),
              QStringLiteral("INSERT INTO VENDAITEM (VEN_001, EMP_001, ITE_001, MAT_001, ITE_002, ITE_003, SIT_001, STATUS_INTEGRACAO) "
                             "VALUES (10, 1, 1, 100, 1, 5, 4, NULL), (10, 1, 2, 101, 2, 6, 4, 1), (10, 1, 3, 102, 1, 7, 5, NULL), "
                             "(11, 1, 1, 100, 1, 5, 4, 0), (12, 1, 1, 100, 1, 5, 4, 0)"));
  TSQL sql;
  EXPECT_EQ(ids(sql.BuscarVendaItens(false), {10}, QStringLiteral("IDITEMLOCAL")), (QList<int>{100, 101}));
  EXPECT_EQ(ids(sql.BuscarVendaItens(true), {10}, QStringLiteral("IDITEMLOCAL")), QList<int>{100});
  // Closed sales of the range with items still to send.
  EXPECT_EQ(ids(sql.BuscarVendaItensNaoIntegrados(), {QDate(2026, 12, 18), QDate(2026, 12, 19)},
                QStringLiteral("IDVENDALOCAL")),
            (QList<int>{10, 11}));
  // Both days are included whole: a range from the 19th to the 19th still finds the sale of 11:00.
  EXPECT_EQ(ids(sql.BuscarVendaItensNaoIntegrados(), {QDate(2026, 12, 19), QDate(2026, 12, 19)},
                QStringLiteral("IDVENDALOCAL")),
            QList<int>{11});
  // The new status comes first, then the sale. With 100 marked as sent, sale 10 has no unsent item
  // left.
  ExecutarSQLParametros(conn(), sql.UpdateVendaItens(), QVariantList{1, 10});
  EXPECT_EQ(ids(sql.BuscarVendaItens(true), {10}, QStringLiteral("IDITEMLOCAL")), QList<int>{});
}

TEST_F(DadosCompanheiroTest, CaixaFechadoDoDiaEVendasDoPeriodo) {
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM CAIXAITEM"));
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM VENDAITEM"));
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM VENDA"));
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM CAIXA"));
  ExecutarSQL(conn(), QStringLiteral("INSERT INTO USUARIOS (USU_001, USU_002) VALUES (901, 'OPERADORA') ON CONFLICT DO NOTHING"));
  ExecutarSQL(conn(),
              QStringLiteral("INSERT INTO CAIXA (ID_CAIXA, ID_EMPRESA, ID_USUARIO, DATA_ABERTURA, DATA_FECHAMENTO, INTEGRADO) VALUES "
                             "(1, 1, 901, '2026-12-19 08:00', '2026-12-19 18:00', FALSE), "
                             "(2, 1, 901, '2026-12-19 08:00', '2026-12-19 19:00', TRUE), "
                             "(3, 1, 901, '2026-12-18 08:00', '2026-12-18 18:00', FALSE)"));
  TSQL sql;
  // Without the filter, registers 1 and 2 both appear, sent or not; with it, 2 is left out because
  // INTEGRADO is true. Register 3 belongs to the day before.
  EXPECT_EQ(ids(sql.SelectCaixaFechado(false), {QDate(2026, 12, 19)}, QStringLiteral("ID_CAIXA")), (QList<int>{1, 2}));
  EXPECT_EQ(ids(sql.SelectCaixaFechado(true), {QDate(2026, 12, 19)}, QStringLiteral("ID_CAIXA")), QList<int>{1});
  ExecutarSQLParametros(conn(), sql.UpdateCaixa(), QVariantList{true, 1});
  EXPECT_EQ(ids(sql.SelectCaixaFechado(true), {QDate(2026, 12, 19)}, QStringLiteral("ID_CAIXA")), QList<int>{});

  ExecutarSQL(conn(),
              QStringLiteral("INSERT INTO VENDA (VEN_001, EMP_001, SIT_001, VEN_004, ID_CAIXA_ABERTURA, USU_001_1, VEN_024, VEN_009, "
                             "VEN_007, VEN_008, STATUS_INTEGRACAO) VALUES "
                             "(20, 1, 1, '2026-12-19 10:00', 1, 901, 'M', 50, 0, 0, NULL), "
                             "(21, 1, 1, '2026-12-19 11:00', 1, 901, 'X', 30, 0, 0, 1), "
                             "(22, 1, 0, '2026-12-19 11:00', 1, 901, 'B', 30, 0, 0, NULL)"));
  db::Query q(&conn());
  AbrirSQL(q, sql.BuscarVenda(false), {QDate(2026, 12, 19), QDate(2026, 12, 19)});
  // Keyed by sale, so the check does not depend on row order. Type 'M' reads as MESA, and a letter
  // without a name, here 'X', gives an empty text instead of dropping the sale.
  QMap<int, QString> tipos;
  for (; !q.Eof(); q.Next())
    tipos[q.FieldByName(QStringLiteral("IDVENDALOCAL")).AsInteger()] = q.FieldByName(QStringLiteral("tipoVenda")).AsString();
  EXPECT_EQ(tipos, (QMap<int, QString>{{20, "MESA"}, {21, QString()}})) << "state 0 is left out";
  EXPECT_EQ(ids(sql.BuscarVenda(true), {QDate(2026, 12, 19), QDate(2026, 12, 19)}, QStringLiteral("IDVENDALOCAL")),
            QList<int>{20});
  // A text given where a date goes is a value, never SQL.
  EXPECT_THROW(ids(sql.SelectCaixaFechado(false), {QStringLiteral("2026-12-19') OR (1=1")}, QStringLiteral("ID_CAIXA")),
               db::Error);
}

TEST_F(DadosCompanheiroTest, TextosQueNadaExecutaAindaSaoValidos) {
  TSQL sql;
  // Each text is prepared by the server (syntax and columns), nothing run.
  struct Caso {
    const char* nome;
    QString texto;
  };
  const Caso casos[] = {
      {"caixa aberto", sql.SelectDadosTabelaCaixaAbertura()},
      {"caixas fechados", sql.SelectDadosTabelaCaixaFechado(true)},
      {"dinheiro", sql.BuscarformapagamentoDinheiro()},
      {"categorias", sql.BuscarCategorias()},
      {"produtos", sql.BuscarProdutos()},
      {"venda", sql.UpdateVenda()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QString texto = c.texto;
    // PREPARE does not know :NAME parameters, so each becomes NULL. The pattern needs a capital,
    // digit or underscore after the colon, so a lower-case cast such as ::numeric stays intact.
    texto.replace(QRegularExpression(QStringLiteral(":[A-Z_0-9]+")), QStringLiteral("NULL"));
    EXPECT_NO_THROW(ExecutarSQL(conn(), QStringLiteral("PREPARE p AS ") + texto));
    // A prepared statement lives as long as the session, so the name p must be released before the
    // next round uses it again.
    ExecutarSQL(conn(), QStringLiteral("DEALLOCATE p"));
  }
  EXPECT_EQ(sql.InsertIntegracaoPedidoPagamento(),
            "INSERT INTO INTEGRACAO_PEDIDO_PAGAMENTO (ID, ID_INTEGRACAO_PEDIDO, NAME, CODE, VALUE, PREPAID, CHANGEFOR) "
            "VALUES (:ID, :ID_INTEGRACAO_PEDIDO, :NAME, :CODE, :VALUE, :PREPAID, :CHANGEFOR)");
}

// The starting values differ from the ones the query returns, FINTEGRADO being true against FALSE,
// so a field that was not copied shows up.
struct CaixaLido : CamposObjeto {
  int FID_CAIXA = 0;
  bool FINTEGRADO = true;
  double FVALOR = 0;
  QString FUSU_002;
  QDateTime FDATA_FECHAMENTO;
  // Ties each column name to a member by reference; the copy writes through these. PostgreSQL
  // folds the unquoted aliases to lower case, so the names here match without regard to case.
  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("ID_CAIXA"), FID_CAIXA);
    d.campo(QStringLiteral("INTEGRADO"), FINTEGRADO);
    d.campo(QStringLiteral("VALOR"), FVALOR);
    d.campo(QStringLiteral("USU_002"), FUSU_002);
    d.campo(QStringLiteral("DATA_FECHAMENTO"), FDATA_FECHAMENTO);
  }
};

TEST_F(DadosCompanheiroTest, LinhaDaConsultaCopiadaNosCamposDescritos) {
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral(
      "SELECT 5 AS ID_CAIXA, FALSE AS INTEGRADO, 12.75::numeric AS VALOR, 'ANA' AS USU_002, "
      "TIMESTAMP '2026-12-19 18:00:00' AS DATA_FECHAMENTO"));
  q.Open();
  CaixaLido c;
  TFuncoesIFood::SerializarObjeto(q, c);
  EXPECT_EQ(c.FID_CAIXA, 5);
  EXPECT_FALSE(c.FINTEGRADO);
  EXPECT_DOUBLE_EQ(c.FVALOR, 12.75);
  EXPECT_EQ(c.FUSU_002, "ANA");
  EXPECT_EQ(c.FDATA_FECHAMENTO, QDateTime(QDate(2026, 12, 19), QTime(18, 0)));
  // A described column that the result lacks raises an error; the member does not silently keep
  // its old value.
  db::Query faltando(&conn());
  faltando.SQL.setText(QStringLiteral("SELECT 5 AS ID_CAIXA"));
  faltando.Open();
  EXPECT_THROW(TFuncoesIFood::SerializarObjeto(faltando, c), std::runtime_error);
}

}  // namespace
