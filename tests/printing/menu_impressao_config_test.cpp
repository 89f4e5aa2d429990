// The main form's minimum-stock warning, scale item files and web front-end
// address.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "printing/MenuImpressao.h"
#include "ScriptedDialogs.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/util_apoio.h"
#include "TestDatabase.h"

namespace {

// Checks the minimum-stock warning, the scale exports and the web address file through what a user
// would see: dialogs and files. The fixtures build on one another, and each SetUp calls its base
// first, because the connection must be there before rows are inserted through exec.
// ScriptedDialogs stands in for the user, so its answers are queued before the call, in the order
// in which the dialogs open. Settings and exported files live in the test's program folder, where
// the tests write and read them directly.
class MenuImpressaoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    kvtest::DbTest::SetUp();
    // The rows inserted by the fixtures below belong to company 1 too.
    Projeto.iEmp = 1;
  }
  ini::IniFile configuracao() { return ini::IniFile(app::resolve(QStringLiteral("configuracao.ini"))); }
  void exec(const QString& sql) { conn().execScript(sql); }
};

// ---------------------------------------------------------------- AvisaEsoqueMinimo

class EstoqueMinimoTest : public MenuImpressaoTest {
 protected:
  void SetUp() override {
    MenuImpressaoTest::SetUp();
    // Stock rows are deleted before the products they refer to, and inserted again only after
    // them.
    exec(QStringLiteral("delete from setor_estoque_material; delete from materiais where mat_001 in (801, 802)"));
    // Inserted only when absent, so the fixture also works on a database that already has sector
    // 2.
    exec(QStringLiteral("insert into setor_estoque (id_setor, id_empresa, descricao, id_situacao) "
                        "select 2, 1, 'COZINHA', 4 where not exists (select 1 from setor_estoque where id_setor = 2)"));
    // 801: minimum 5, 7 in its own sector 2 (and 100 in sector 1, which does not count); 802: no minimum.
    exec(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_014, id_setor, sit_001) values "
                        "(801, 1, 'REFRIGERANTE LATA', '801', 5, 2, 4), (802, 1, 'AGUA', '802', 0, 2, 4)"));
    // The -3 of product 802 shows that even negative stock stays silent when the minimum is 0.
    exec(QStringLiteral("insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values "
                        "(801, 2, 1, 7), (801, 1, 1, 100), (802, 2, 1, -3)"));
  }
};

TEST_F(EstoqueMinimoTest, AvisaQuandoOEstoqueDoSetorChegaAoMinimo) {
  GravarConfiguracaoBoolean(QStringLiteral("CKAVISAESTOQUEMINIMOMESA"), true);
  const QString aviso = QStringLiteral(
      "O produto REFRIGERANTE LATA atingiu seu estoque mínimo!\r\nEstoque atual: 7,000\r\nEstoque mínimo: 5,000");
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), aviso);
  // The amount sold is taken off before comparing, and reaching the minimum is enough: 7 - 2 = 5
  // warns. The message still shows the 7 in stock before the sale.
  AvisaEsoqueMinimo(801, QStringLiteral("m"), 2);
  EXPECT_EQ(d.shown().at(0).icon, ui::Icon::Error);
  d.expectMessage(QStringLiteral("Atenção"), aviso);
  AvisaEsoqueMinimo(801, QStringLiteral("M"), 2.5);  // a fraction goes into the statement with a point
  AvisaEsoqueMinimo(801, QStringLiteral("M"), 1);    // 6 is above 5
  AvisaEsoqueMinimo(802, QStringLiteral("M"), 10);   // no minimum, never a warning
  AvisaEsoqueMinimo(999, QStringLiteral("M"), 10);   // no such product
  EXPECT_EQ(d.shown().size(), 2u);
}

// The amount is bound, never glued into the statement: a negative amount (a
// return) once made "--" and commented out the rest of the condition, and
// every product with a minimum warned.
TEST_F(EstoqueMinimoTest, AQuantidadeEhUmParametro) {
  GravarConfiguracaoBoolean(QStringLiteral("CKAVISAESTOQUEMINIMOMESA"), true);
  struct Caso {
    int material;
    double quantidade;
    bool avisa;
  };
  // The last amounts show that the comparison holds at extremes: 7 - 1e300 lies below 5 and warns,
  // 7 + 1e300 does not.
  const Caso casos[] = {
      {801, -2, false},   // 7 + 2 = 9, above 5
      {801, -0.5, false},
      {801, 2, true},     // 5
      {801, 1e300, true},
      {801, -1e300, false},
      {999, -2, false},   // no such product
  };
  for (const Caso& c : casos) {
    ScriptedDialogs d;
    // Accepts whatever dialog appears, which leaves the verdict to the count below.
    d.allowAll();
    AvisaEsoqueMinimo(c.material, QStringLiteral("M"), c.quantidade);
    EXPECT_EQ(d.shown().size(), c.avisa ? 1u : 0u) << c.material << " " << c.quantidade;
  }
}

TEST_F(EstoqueMinimoTest, CadaTipoDeVendaTemSuaChave) {
  struct Caso {
    const char* chave;
    QStringList tipos;
  };
  // A sale type that is empty or unknown falls under the PDV key. The types are matched without
  // regard to case.
  const std::vector<Caso> casos = {
      {"CKAVISAESTOQUEMINIMOMESA", {QStringLiteral("M")}},
      {"CKAVISAESTOQUEMINIMODELIVERY", {QStringLiteral("D")}},
      {"CKAVISAESTOQUEMINIMOCOMANDA", {QStringLiteral("c")}},
      {"CKAVISAESTOQUEMINIMOBALCAO", {QStringLiteral("B")}},
      {"CKAVISAESTOQUEMINIMOPDV", {QStringLiteral("P"), QString(), QStringLiteral("X")}},
  };
  const QStringList todos{QStringLiteral("M"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("B"),
                          QStringLiteral("P"), QString(), QStringLiteral("X")};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave);
    // Removes the key switched on by the previous case, so exactly one is on at a time.
    QFile::remove(app::resolve(QStringLiteral("configuracao.ini")));
    GravarConfiguracaoBoolean(QString::fromLatin1(c.chave), true);
    ScriptedDialogs d;
    d.allowAll();
    for (const QString& tipo : todos) {
      d.clearShown();
      // 7 - 3 = 4 is below the minimum of 5, so stock always calls for a warning and only the key
      // decides.
      AvisaEsoqueMinimo(801, tipo, 3);
      EXPECT_EQ(d.shown().size(), c.tipos.contains(tipo, Qt::CaseInsensitive) ? 1u : 0u) << tipo.toStdString();
    }
  }
}

// ---------------------------------------------------------------- scale item files

class BalancaTest : public MenuImpressaoTest {
 protected:
  void SetUp() override {
    MenuImpressaoTest::SetUp();
    // The export covers the whole table, so other products would add lines to the files compared
    // below.
    exec(QStringLiteral("delete from materiais"));
    const QString sessenta = QStringLiteral("PICANHA MATURADA ESPECIAL CORTE GROSSO PEÇA INTEIRA SELECION");  // 60
    ASSERT_EQ(sessenta.size(), 60);
    // Marked and active: a weighed product with a long name and a 7-digit code, a unit product.
    exec(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, uni_001, cat_001, "
                        "dias_validade, b_exporta_peso_balanca, sit_001, id_setor) values "
                        "(1, 1, '%1', '1234567', 0.125, 2, 1, 10, true, 4, 1), "
                        "(2, 1, 'PÃO DE QUEIJO', '42', 0.375, 1, 1, null, true, 4, 1), "
                        "(3, 1, 'INATIVO', '3', 1, 2, 1, 1, true, 3, 1), "
                        "(4, 1, 'NAO MARCADO', '4', 1, 2, 1, 1, false, 4, 1)")
             .arg(sessenta));
  }
  QByteArray arquivo(const QString& nome) {
    QFile f(programDir() + QLatin1Char('/') + nome);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
};

TEST_F(BalancaTest, ArquivoFilizola) {
  ScriptedDialogs d;
  d.expectFile().answer(programDir() + QStringLiteral("/CADTXT.txt"));
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Arquivo gerado com sucesso!"));
  ExportaArquivoBalanca(QStringLiteral("F"));
  EXPECT_EQ(d.shown().at(0).text, QStringLiteral("CADTXT.txt"));
  // Fields run together without separators: code cut to 6, P or U, name cut or padded to 22, price
  // in cents with 7 digits, days with 3. Thus 0.125 is written as 0000012.
  const QByteArray esperado = QByteArray("123456PPICANHA MATURADA ESPEC0000012010\r\n") +
                              QByteArray("000042UP\xC3O DE QUEIJO         0000038000\r\n");
  EXPECT_EQ(arquivo(QStringLiteral("CADTXT.txt")), esperado);
  // Splitting at LF leaves the CR on each line and an empty piece after the last one, which is
  // skipped.
  for (const QByteArray& linha : esperado.split('\n')) {
    if (!linha.isEmpty()) {
      EXPECT_EQ(linha.size(), 40);  // 39 characters and CR
    }
  }
}

TEST_F(BalancaTest, ArquivoToledo) {
  ScriptedDialogs d;
  d.expectFile().answer(programDir() + QStringLiteral("/ITENSMGV.txt"));
  d.expectInput(QStringLiteral("Departamento")).answer("3");
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Arquivo gerado com sucesso!"));
  ExportaArquivoBalanca(QStringLiteral("T"));
  EXPECT_EQ(d.shown().at(0).text, QStringLiteral("ITENSMGV.txt"));
  EXPECT_EQ(d.shown().at(1).text, QStringLiteral("Informe o Departamento para gerar o arquivo."));
  const QByteArray cauda = QByteArray("000000") + "0000" + "000000";
  const QByteArray meio = QByteArray("1") + "0000" + QByteArray(12, '0') + QByteArray(11, ' ') + " " +
                          QByteArray("0000").repeated(6) + QByteArray(12, ' ') + "000000" + "||" +
                          QByteArray(35, ' ') + QByteArray(35, ' ') + QByteArray("000000").repeated(4) + "0" + "||" +
                          "0" + "||";
  // Department 3 becomes 03, then 0 for weighed, code, 6 digits of cents, 3 of days and the name
  // cut to 50. The literal is split after \xC7 because the A would be read as a hex digit.
  const QByteArray l1 = QByteArray("03") + "0" + "123456" + "000012" + "010" + "PICANHA MATURADA ESPECIAL" +
                        " CORTE GROSSO PE\xC7" "A INTEIR" + cauda + "1" + meio;
  const QByteArray l2 = QByteArray("03") + "1" + "000042" + "000038" + "000" + "P\xC3O DE QUEIJO            " +
                        QByteArray(25, ' ') + cauda + "0" + meio;
  EXPECT_EQ(l1.size(), 258);
  EXPECT_EQ(l2.size(), 258);
  EXPECT_EQ(arquivo(QStringLiteral("ITENSMGV.txt")), l1 + "\r\n" + l2 + "\r\n");
}

TEST_F(BalancaTest, DepartamentoCanceladoEhZeroUm) {
  ScriptedDialogs d;
  d.expectFile().answer(programDir() + QStringLiteral("/mgv.txt"));
  d.expectInput(QStringLiteral("Departamento")).cancel();
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Arquivo gerado com sucesso!"));
  ExportaArquivoBalanca(QStringLiteral("T"));
  // Reads as department 01, type 0 and code 123456: cancelling the question does not cancel the
  // export.
  EXPECT_TRUE(arquivo(QStringLiteral("mgv.txt")).startsWith("010123456"));
}

TEST_F(BalancaTest, SemArquivoOuSemProdutoNadaEhGravado) {
  {
    ScriptedDialogs d;
    d.expectFile().cancel();
    ExportaArquivoBalanca(QStringLiteral("F"));
  }
  // With nothing marked, the file name is still asked for, but no empty file may be left behind.
  exec(QStringLiteral("update materiais set b_exporta_peso_balanca = false"));
  {
    ScriptedDialogs d;
    d.expectFile().answer(programDir() + QStringLiteral("/CADTXT.txt"));
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum produto marcado para exportação encontrado!"));
    ExportaArquivoBalanca(QStringLiteral("F"));
  }
  EXPECT_FALSE(QFile::exists(programDir() + QStringLiteral("/CADTXT.txt")));
}

TEST_F(BalancaTest, ErroAoGravarMostraODetalhe) {
  ScriptedDialogs d;
  // The folder does not exist, so opening the file for writing fails.
  d.expectFile().answer(programDir() + QStringLiteral("/nao/existe/CADTXT.txt"));
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Erro ao gerar o arquivo! Detalhes:\r\n"));
  ExportaArquivoBalanca(QStringLiteral("F"));
  // Entry 0 is the file dialog; the error message comes second.
  EXPECT_EQ(d.shown().at(1).icon, ui::Icon::Error);
}

TEST(BalancaLinhas, PrecoEmCentavosComMetadesParaOPar) {
  struct Caso {
    double preco;
    const char* centavos;
  };
  // An exact half goes to the even cent: 12.5 becomes 12, 37.5 becomes 38 and 0.5 becomes 0. The
  // values reach the line function directly, so no database is needed.
  for (const Caso& c : {Caso{0.125, "0000012"}, Caso{0.375, "0000038"}, Caso{12.5, "0001250"}, Caso{0.005, "0000000"},
                        Caso{99999.99, "9999999"}}) {
    SCOPED_TRACE(c.preco);
    // The price starts at 29, after 6 of code, 1 of type and 22 of name.
    EXPECT_EQ(LinhaArquivoFilizola(QStringLiteral("1"), QStringLiteral("X"), c.preco, QString(), QStringLiteral("UN"))
                  .mid(29, 7),
              QString::fromLatin1(c.centavos));
  }
}

// ---------------------------------------------------------------- GravarConfigWeb

TEST_F(MenuImpressaoTest, ConfigWebApontaParaEsteComputadorNoServidor) {
  kvtest::SistemaFalso sistema;
  sistema.ip = QStringLiteral("192.168.0.15");
  const QString js = programDir() + QStringLiteral("/xampp/htdocs/web/config.js");
  QDir().mkpath(QFileInfo(js).path());
  QFile f(js);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file has to exist beforehand. The second line shows that the whole content is replaced,
  // not just the address.
  f.write("dominio=\"http://10.0.0.1:8888\"\r\nlinha antiga que some\r\n");
  f.close();
  GravarConfigWeb();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("dominio=\"http://192.168.0.15:8888\"\r\n"));
  f.close();
  // Another terminal leaves the file alone.
  ini::IniFile(app::resolve(QStringLiteral("config.ini"))).WriteInteger(QStringLiteral("SISTEMA_TIPOPC"),
                                                                        QStringLiteral("TIPOPC"), 1);
  // A different address makes an unwanted rewrite visible: the file must keep 192.168.0.15.
  sistema.ip = QStringLiteral("192.168.0.99");
  GravarConfigWeb();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("dominio=\"http://192.168.0.15:8888\"\r\n"));
}

TEST_F(MenuImpressaoTest, ConfigWebNaoCriaArquivo) {
  kvtest::SistemaFalso sistema;
  GravarConfigWeb();
  EXPECT_FALSE(QFile::exists(programDir() + QStringLiteral("/xampp/htdocs/web/config.js")));
}

}  // namespace
