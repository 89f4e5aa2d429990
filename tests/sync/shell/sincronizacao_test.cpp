// The catalogue exchange between two databases of the test server: one side
// exports into the folders of its pairs, the other imports from its in
// folder; the switch, the marks, the Importados and Erro moves and the log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "TestDatabase.h"
#include "apoio_catalogo.h"
#include "apoio_sinkora.h"
#include "platform/app/Clock.h"
#include "platform/text/Cp1252.h"
#include "sync/shell/DataBase.h"
#include "sync/shell/SincronizacaoDataBase.h"

namespace {

// Two databases stand for the two sides: the base fixture's own, reached through conn(), and
// filial_, reached through b_. filial_ lives for the whole suite, so rows can stay from one test
// to the next. SetUp therefore drops the pairs and marks the catalogue rows already there, which
// leaves pending just what the test inserts through categoria() or produto().
class SincronizacaoTest : public kvtest::SinkoraTest {
 protected:
  static void SetUpTestSuite() {
    kvtest::SinkoraTest::SetUpTestSuite();
    filial_ = std::make_unique<kvtest::TestDatabase>();
    // Both databases need this before the first SetUp, whose statements already use the pair table
    // and the sincronizado columns.
    TDataBase(*database().connect()).ExecutarQuerys();
    TDataBase(*filial_->connect()).ExecutarQuerys();
  }
  static void TearDownTestSuite() {
    filial_.reset();
    kvtest::SinkoraTest::TearDownTestSuite();
  }
  void SetUp() override {
    kvtest::SinkoraTest::SetUp();
    b_ = filial_->connect();
    // Same starting state on both sides: no pairs, nothing pending, and the switch on for company
    // 1. The column really is spelled sicronizacao_dados.
    for (db::Connection* c : {&conn(), b_.get()}) {
      ExecutaSQLTexto(*c, "DELETE FROM empresa_sincronizacao");
      ExecutaSQLTexto(*c, "UPDATE categoria SET sincronizado = 1");
      ExecutaSQLTexto(*c, "UPDATE materiais SET sincronizado = 1");
      ExecutaSQLTexto(*c, "UPDATE empresas SET sicronizacao_dados = true WHERE emp_001 = 1");
    }
    // A fixed clock makes the results exact: it gives the 17_12_2026_16_05_09 prefix of the
    // exported files and the 2026-12-17.txt name that area() opens.
    app::setClock([] { return QDateTime(QDate(2026, 12, 17), QTime(16, 5, 9)); });
  }
  void TearDown() override {
    b_.reset();
    kvtest::SinkoraTest::TearDown();
  }
  QString pasta(const QString& nome) const { return workDir() + QLatin1Char('/') + nome; }
  // Adds one pair; both of its ids are company 1. Tests pass QString() for the direction a side
  // does not use. The order of the calls matters, because marking depends on which pair comes
  // last.
  static void par(db::Connection& c, const QString& descricao, const QString& saida, const QString& entrada) {
    ExecutarSQLParametros(c,
                          "INSERT INTO empresa_sincronizacao (descricao, idempresapai, idempresafilho, pastasaida, "
                          "pastaentrada) VALUES (:d, 1, 1, :s, :e)",
                          QVariantList{descricao, saida, entrada});
  }
  // One pass of the side whose database is given; the view's lines without time.
  QStringList passar(const db::ConnectionSettings& lado) {
    // The synchroniser is given no connection, so the side is chosen here, before it is built.
    kvtest::ApontarDataModule(lado);
    QStringList visao;
    TSincronizacaoDataBase s;
    // Cuts the 22 characters of date, time and separator, so the tests compare the message alone.
    s.Log = [&visao](const QString& l) { visao << l.mid(QStringLiteral("dd/mm/yyyy hh:mm:ss : ").size()); };
    s.Sincronizar();
    // Checked for each pass, including the ones where a row or a file fails: such a failure must
    // not keep the pass from concluding.
    EXPECT_TRUE(s.UltimaPassagem() && s.UltimaPassagem()->Concluido());
    return visao;
  }
  // Lines of the day's log file, without their 22-character time prefix. A missing file gives an
  // empty list, which is how the switched-off test sees that nothing was logged.
  QStringList area() const {
    QFile f(workDir() + "/LOGS/SINCRONIZACAO/" + app::agora().toString("yyyy-MM-dd") + ".txt");
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList r;
    for (const QString& l : QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts))
      r << l.mid(QStringLiteral("yyyy-mm-dd hh:mm:ss - ").size());
    return r;
  }
  // Not recursive, and a folder that does not exist also gives an empty list.
  static QStringList arquivos(const QString& p) { return QDir(p).entryList(QDir::Files, QDir::Name); }
  // The starting -1 is neither mark, so a lookup that fills nothing cannot pass for 0 or 1. Table
  // and key names are joined into the SQL; the id alone is bound.
  static int marcados(db::Connection& c, const QString& tabela, const QString& chave, int id) {
    int v = -1;
    BuscarInteiro(c, v, "SELECT sincronizado FROM " + tabela + " WHERE " + chave + " = :id", {id});
    return v;
  }
  // Inserted with sincronizado = 0, hence pending for export. The 14:05 date is the value the
  // round trip has to bring back unchanged.
  void categoria(db::Connection& c, int id, const QString& nome) {
    ExecutarSQLParametros(c,
                          "INSERT INTO categoria (cat_001, emp_001, cat_002, dat_001_1, sincronizado) VALUES (:i, 1, :n, "
                          "'2026-12-17 14:05:00', 0)",
                          QVariantList{id, nome});
  }
  // The product is pending too and always belongs to category 501, so a test inserts that category
  // first.
  void produto(db::Connection& c, int id, const QString& codigo, const QString& nome, double preco) {
    ExecutarSQLParametros(c,
                          "INSERT INTO materiais (mat_001, emp_001, mat_003, mat_004, mat_008, id_setor, cat_001, "
                          "sincronizado) VALUES (:i, 1, :n, :c, :p, 1, 501, 0)",
                          QVariantList{id, nome, codigo, preco});
  }

  static std::unique_ptr<kvtest::TestDatabase> filial_;
  std::unique_ptr<db::Connection> b_;
};
std::unique_ptr<kvtest::TestDatabase> SincronizacaoTest::filial_;

// The full path: the head office exports to two folders, the branch imports one of them, and the
// branch's rows, folders and log are then compared. Category 501 exists on both sides under the
// same id, while product P-700 is 602 here and 777 there, so the product has to be matched by its
// code.
TEST_F(SincronizacaoTest, IdaEVoltaEntreDuasBases) {
  // Head office: two pairs with out folders, the second one last.
  par(conn(), "Filial", pasta("saida1"), QString());
  par(conn(), "Filial 2", pasta("saida2"), QString());
  categoria(conn(), 501, "BEBIDAS");
  produto(conn(), 601, "P-601", "SUCO", 7.5);
  produto(conn(), 602, "P-700", "AGUA D'OURO", 3.25);
  // Branch: category 501 under another name, product P-700 under its own id.
  categoria(*b_, 501, "BEB");
  produto(*b_, 777, "P-700", "AGUA", 2);
  // Marked, so the branch starts with nothing pending of its own.
  ExecutaSQLTexto(*b_, "UPDATE categoria SET sincronizado = 1; UPDATE materiais SET sincronizado = 1");

  const QStringList visaoA = passar(database().settings());
  // Each name is the clock's stamp, the row's id and a suffix; the category's has an underscore
  // before CAT, the product's has none before MAT.
  const QStringList esperados{"17_12_2026_16_05_09_501_CAT.json", "17_12_2026_16_05_09_601MAT.json",
                              "17_12_2026_16_05_09_602MAT.json"};
  EXPECT_EQ(arquivos(pasta("saida1")), esperados);
  EXPECT_EQ(arquivos(pasta("saida2")), esperados);
  EXPECT_EQ(marcados(conn(), "categoria", "cat_001", 501), 1);
  EXPECT_EQ(marcados(conn(), "materiais", "mat_001", 601), 1);
  // The totals 1 and 2 hold because SetUp marked whatever was there before.
  EXPECT_TRUE(visaoA.contains("Exportando categoria 1 de 1")) << visaoA.join('\n').toStdString();
  EXPECT_TRUE(visaoA.contains("Exportando Materiais 2 de 2"));
  EXPECT_EQ(visaoA.first(), "Iniciado a Sincronização de dados entre bases");
  EXPECT_EQ(visaoA.last(), "Sincronização de dados entre bases concluido");
  // Zero means both pairs got their last synchronisation date.
  int semData = -1;
  BuscarInteiro(conn(), semData, "SELECT count(*) FROM empresa_sincronizacao WHERE datahoraultimasinc IS NULL");
  EXPECT_EQ(semData, 0);

  // The branch reads the first folder; products sort before the category by
  // name, a bad file and a file in the Windows code page come along.
  const QString entrada = pasta("saida1");
  par(*b_, "Matriz", QString(), entrada);
  QDir d(entrada);
  // The new names put the products ahead of the category in name order, yet the log below must
  // show categories first.
  ASSERT_TRUE(d.rename(esperados[0], "9_CAT.json"));
  ASSERT_TRUE(d.rename(esperados[1], "1MAT.json"));
  ASSERT_TRUE(d.rename(esperados[2], "2MAT.json"));
  QFile ruim(d.filePath("0_CAT.json"));
  ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
  ruim.write("isto não é json\r\n");
  ruim.close();
  QFile antigo(d.filePath("8_CAT.json"));
  ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
  // Key 0 makes this a new category, which takes 502, the id after the branch's 501. In this code
  // page the accented letters are single bytes that do not form valid UTF-8, so the import has to
  // recognise the encoding.
  antigo.write(txt::ToCp1252(R"({"cat_001":0,"emp_001":1,"cat_002":"AÇÃO","sit_001":4,"cat_003":1,"dM":null})"));
  antigo.close();
  d.mkpath("sub");
  QFile::copy(d.filePath("9_CAT.json"), d.filePath("sub/7_CAT.json"));

  passar(filial_->settings());
  EXPECT_EQ(arquivos(d.filePath("Importados")), (QStringList{"1MAT.json", "2MAT.json", "8_CAT.json", "9_CAT.json"}));
  EXPECT_EQ(arquivos(d.filePath("Erro")), QStringList{"0_CAT.json"});
  EXPECT_EQ(arquivos(entrada), QStringList{});
  EXPECT_EQ(arquivos(d.filePath("sub")), QStringList{"7_CAT.json"});  // subfolders are not read

  // The date travels as UTC in the file and is written back as the same local time.
  EXPECT_EQ(kvtest::LinhasComoTexto(*b_, "SELECT cat_001, cat_002, dat_001_1, sincronizado FROM categoria WHERE cat_002 "
                                         "IN ('BEBIDAS', 'BEB', 'AÇÃO') ORDER BY cat_001")
                .join('\n')
                .toStdString(),
            R"({"cat_001":501,"cat_002":"BEBIDAS","dat_001_1":"2026-12-17T14:05:00","sincronizado":1})"
            "\n"
            R"({"cat_001":502,"cat_002":"AÇÃO","dat_001_1":null,"sincronizado":1})");
  int novo = 0;
  // The code P-601 is unknown to the branch, so its product is inserted as 777 + 1 = 778 and not
  // under the head office's 601.
  BuscarInteiro(*b_, novo, "SELECT mat_001 FROM materiais WHERE mat_004 = 'P-601'");
  EXPECT_EQ(novo, 778);
  EXPECT_EQ(kvtest::LinhasComoTexto(*b_, "SELECT mat_001, mat_003, mat_008, sincronizado FROM materiais WHERE mat_004 "
                                         "IN ('P-601', 'P-700') ORDER BY mat_001")
                .join('\n')
                .toStdString(),
            R"({"mat_001":777,"mat_003":"AGUA D'OURO","mat_008":3.250,"sincronizado":1})"
            "\n"
            R"({"mat_001":778,"mat_003":"SUCO","mat_008":7.500,"sincronizado":1})");

  const QStringList log = area();
  const QStringList importados = log.filter(QRegularExpression("^Importando"));
  // Within each kind the files go in name order: 8_CAT before 9_CAT, then 1MAT before 2MAT.
  // Cadastro shows the id given here, Atualização the id that was kept.
  EXPECT_EQ(importados, (QStringList{"Importando categoria:  (Cadastro : 502) AÇÃO",
                                     "Importando categoria:  (Atualização : 501) BEBIDAS",
                                     "Importando Material:  (Cadastro : 778) SUCO",
                                     "Importando Material:  (Atualização : 777) AGUA D'OURO"}));
  const int erro = log.indexOf("TSincronizacaoCategoria.Importar: The input value is not a valid Object");
  ASSERT_GE(erro, 0) << log.join('\n').toStdString();
  // The line after the error is the content of the rejected file. value() gives an empty string
  // past the end, so a missing line fails the comparison without a crash.
  EXPECT_EQ(log.value(erro + 1), "isto não é json");
  EXPECT_TRUE(log.contains("Importação de dados concluida."));
}

// Rows are marked only while the last pair is served: with its out folder
// blank nothing is marked and the rows go out again next time.
TEST_F(SincronizacaoTest, MarcaSoComOUltimoParServido) {
  par(conn(), "Com pasta", pasta("s1"), QString());
  par(conn(), "Sem pasta", QString(), QString());
  categoria(conn(), 511, "LANCHES");
  passar(database().settings());
  EXPECT_EQ(arquivos(pasta("s1")), QStringList{"17_12_2026_16_05_09_511_CAT.json"});
  EXPECT_EQ(marcados(conn(), "categoria", "cat_001", 511), 0);
  // With the first file gone and the clock moved on, the one name expected below can come only
  // from the second pass.
  QFile::remove(pasta("s1/17_12_2026_16_05_09_511_CAT.json"));
  app::setClock([] { return QDateTime(QDate(2026, 12, 17), QTime(16, 6, 0)); });
  passar(database().settings());
  EXPECT_EQ(arquivos(pasta("s1")), QStringList{"17_12_2026_16_06_00_511_CAT.json"});
  const QStringList log = area();
  // The pair with the blank folder still gets its line in the log.
  EXPECT_TRUE(log.contains("Exportação para Sem pasta"));
  EXPECT_TRUE(log.contains("Exportação de dados Concluido"));
}

// A file that cannot be written fails its row, which stays unmarked.
TEST_F(SincronizacaoTest, PastaQueNaoSeGravaDeixaALinhaSemMarca) {
  // An ordinary file takes the place of the parent folder, so arquivo/dentro cannot be created.
  QFile bloqueio(pasta("arquivo"));
  ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
  bloqueio.close();
  par(conn(), "Impossível", pasta("arquivo/dentro"), QString());
  categoria(conn(), 521, "DOCES");
  const QStringList visao = passar(database().settings());
  EXPECT_EQ(marcados(conn(), "categoria", "cat_001", 521), 0);
  EXPECT_FALSE(visao.filter(QRegularExpression("^Exportando categoria Erro: ")).isEmpty()) << visao.join('\n').toStdString();
}

TEST_F(SincronizacaoTest, ChaveDesligadaSoRegistraInicioEFim) {
  ExecutaSQLTexto(conn(), "UPDATE empresas SET sicronizacao_dados = false WHERE emp_001 = 1");
  // Both folders are filled in, so the switch is the one thing that can stop the pass.
  par(conn(), "Filial", pasta("s"), pasta("e"));
  categoria(conn(), 531, "PIZZAS");
  const QStringList visao = passar(database().settings());
  EXPECT_EQ(visao, (QStringList{"Iniciado a Sincronização de dados entre bases",
                                "Sincronização de dados entre bases concluido"}));
  EXPECT_FALSE(QDir(pasta("s")).exists());
  EXPECT_EQ(marcados(conn(), "categoria", "cat_001", 531), 0);
  // The two lines reach the view but not the log file.
  EXPECT_TRUE(area().isEmpty());
}

}  // namespace
