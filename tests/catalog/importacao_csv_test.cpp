// The CSV importers of customers and products: the files' lines, the
// Brazilian numbers, the column rules, and whole imports of the fixture files
// in tests/catalog/importacao against the server (districts, states,
// categories, units, sectors, prices, tax fields, stock rows, a failing row
// that leaves nothing behind and is counted, a last row without a line break,
// a missing file that changes nothing).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QTemporaryDir>
#include <cstdio>

#include "catalog/ImportacaoCsv.h"
#include "catalog/ImportadorClientes.h"
#include "catalog/ImportadorProdutos.h"
#include "catalog/RegistroFormularios.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "support/FerramentasTeste.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// tests/catalog/importacao of the source tree.
QString arquivoFixture(const QString& nome) {
  // The empty folder is tested as well as the file, since QDir takes an empty path as the current
  // directory and a file of the same name there would pass unnoticed.
  const QString pasta = kvtest::PastaDadosTeste(QStringLiteral("tests/catalog/importacao"));
  const QString arquivo = QDir(pasta).filePath(nome);
  if (pasta.isEmpty() || !QFileInfo(arquivo).isFile()) {
    // ASSERT and FAIL return without a value and so cannot be used in a function that returns one;
    // the failure is recorded and the caller goes on with an empty path.
    ADD_FAILURE() << "fixture not found: " << nome.toStdString();
    return QString();
  }
  return arquivo;
}

// The rows of a query as "a|b|c" lines (null as "<null>"), readable in a failure.
std::string linhas(const QString& sql, const QVariantList& parametros = {}) {
  // The result keeps the order the query gives, so a query that can return several rows needs an
  // order by. Writing null as "<null>" keeps it apart from an empty text, which the imports must
  // not confuse.
  db::Query q(&ConexaoPrincipal());
  q.SQL.setText(sql);
  // Parameters are set after the SQL text and before Open, and only when the caller passes some.
  if (!parametros.isEmpty()) q.setParams(parametros);
  q.Open();
  QStringList r;
  for (q.First(); !q.Eof(); q.Next()) {
    QStringList campos;
    for (int i = 0; i < q.FieldCount(); ++i)
      campos << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).Value().toString());
    r << campos.join(QLatin1Char('|'));
  }
  return r.join(QLatin1Char('\n')).toStdString();
}

// Builds the expected side in the form linhas() returns: {"1|a", "2|b"} becomes "1|a\n2|b".
// Adjacent literals without a comma are joined by the language into one row, which is how long
// rows are split in the tests below.
std::string juntar(std::initializer_list<const char*> linhas) {
  std::string r;
  for (const char* l : linhas) r += (r.empty() ? "" : "\n") + std::string(l);
  return r;
}

// The count starts at 0, so n has a defined value whatever the lookup does with it.
int contar(const QString& sql) {
  int n = 0;
  BuscarInteiro(n, sql);
  return n;
}

// ----------------------------------------------------------------- pure rules

TEST(ImportacaoCsvRegras, DataRowsFollowTheHeaderAndBlankLinesAreNotRows) {
  // cabecalho is the number of header lines to skip. In the second case three of the four lines
  // are header, which leaves "x;1" as the one row although no line follows it.
  struct Caso {
    const char* nome;
    QStringList linhas;
    int cabecalho;
    QStringList esperadas;
  } casos[] = {
      {"three lines or fewer: no customer", {"a", "b", "c"}, 3, {}},
      {"the last line is a row when it has data", {"h1", "h2", "h3", "x;1"}, 3, {"x;1"}},
      {"an empty last line is dropped", {"h1", "h2", "x", ""}, 2, {"x"}},
      {"a line of separators and blanks is no row", {"h", "x", " ; ;", "y"}, 1, {"x", "y"}},
      {"no header", {"x", "y"}, 0, {"x", "y"}},
  };
  for (const Caso& c : casos) {
    QStringList obtidas;
    for (const LinhaDados& l : LinhasDeDados(c.linhas, c.cabecalho)) obtidas << l.texto;
    EXPECT_EQ(obtidas, c.esperadas) << c.nome;
  }
  // The line number is the file's.
  const auto dados = LinhasDeDados({"h", "", "x"}, 1);
  // Stops the test before dados[0] is read from an empty list.
  ASSERT_EQ(dados.size(), 1);
  EXPECT_EQ(dados[0].numero, 3);
}

TEST(ImportacaoCsvRegras, ShortRowsLeaveTheirMissingFieldsEmpty) {
  // Three fields, each trimmed, the middle one empty. Index 20 lies far past the end and still
  // yields an empty text, so the importers can read optional columns by position without checking
  // the length of the row.
  const CamposCsv campos(QStringLiteral(" a ;; b"));
  EXPECT_EQ(campos[0], QStringLiteral("a"));
  // Qt compares a null and an empty QString as equal, so this accepts either.
  EXPECT_EQ(campos[1], QString());
  EXPECT_EQ(campos[2], QStringLiteral("b"));
  EXPECT_EQ(campos[20], QString());
}

TEST(ImportacaoCsvRegras, NumbersAreReadTheBrazilianWayWhateverTheLocale) {
  // The comma is the decimal separator and a point is refused, even as a thousands separator:
  // "1.234,5" is no number. Reading "1.5" as 1.5 or as 15 would quietly import a wrong price.
  struct Caso {
    const char* texto;
    bool numero;
    double valor;
  } casos[] = {
      {"1,5", true, 1.5},   {" 12,50 ", true, 12.5}, {"-3,25", true, -3.25}, {"7", true, 7},
      {"1.5", false, 0},    {"1.234,5", false, 0},   {"", false, 0},         {"abc", false, 0},
      {"1,2,3", false, 0},
  };
  for (const Caso& c : casos) {
    // A value no case expects, so a reader that reports success without writing the result fails
    // the comparison.
    double v = -99;
    EXPECT_EQ(LerNumeroBrasileiro(QString::fromUtf8(c.texto), v), c.numero) << c.texto;
    // What the out parameter holds after a refusal is left open; the other function, checked
    // below, promises 0 in that case.
    if (c.numero) {
      EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
    }
    EXPECT_DOUBLE_EQ(NumeroBrasileiroOuZero(QString::fromUtf8(c.texto)), c.valor) << c.texto;
  }
}

TEST(ImportacaoCsvRegras, StatesGendersAndPrintSectors) {
  // The accents matter: "SÃO PAULO" gives "SP", while "SAO PAULO" gives "SA", its first two
  // letters. The customers' import further down expects that same "SA" for one of its rows.
  const std::pair<const char*, const char*> ufs[] = {
      {"SÃO PAULO", "SP"}, {"SAO PAULO", "SA"}, {"ALAGOAS", "AL"}, {"PARÁ", "PA"},        {"PARANÁ", "PR"},
      {"PIAUÍ", "PI"},     {"RONDÔNIA", "RO"},  {"RIO GRANDE DO NORTE", "RN"},            {"MATO GROSSO", "MT"},
      {"MATO GROSSO DO SUL", "MS"},             {"MG", "MG"},                             {"", ""},
  };
  for (const auto& [estado, uf] : ufs) EXPECT_EQ(UfDoEstado(QString::fromUtf8(estado)), QString::fromUtf8(uf)) << estado;

  // The whole words are required; a bare "F" counts as not informed and becomes "N".
  const std::pair<const char*, const char*> sexos[] = {
      {"FEMININO", "F"}, {"MASCULINO", "M"}, {"OUTRO", "N"}, {"", "N"}, {"F", "N"}};
  for (const auto& [genero, sexo] : sexos) EXPECT_EQ(SexoDoGenero(QString::fromUtf8(genero)), QString::fromUtf8(sexo)) << genero;

  // The match is exact and in upper case: "cozinha" gives 0, the same as an empty or unknown
  // sector.
  const std::pair<const char*, int> setores[] = {{"BALCAO", 1}, {"COZINHA", 2}, {"BAR", 3}, {"SALAO", 4},
                                                 {"AMBIENTE", 5}, {"cozinha", 0}, {"", 0},   {"DELIVERY", 0}};
  for (const auto& [texto, setor] : setores) EXPECT_EQ(SetorImpressaoDoTexto(QString::fromUtf8(texto)), setor) << texto;

  // Anything that is not a number from 0 up falls back to 0, while blanks around a number are
  // accepted.
  const std::pair<const char*, int> origens[] = {{"0", 0}, {"2", 2}, {"-1", 0}, {"x", 0}, {"", 0}, {" 8 ", 8}};
  for (const auto& [texto, origem] : origens) EXPECT_EQ(OrigemDoTexto(QString::fromUtf8(texto)), origem) << texto;

  // Here a bad text gives a null value and not 0, because "0" is itself a code that must stay
  // distinguishable from none.
  const std::pair<const char*, QVariant> csts[] = {{"0", 0}, {"102", 102}, {"-2", QVariant()}, {"", QVariant()},
                                                   {"6x", QVariant()}};
  for (const auto& [texto, cst] : csts) EXPECT_EQ(CstIcmsDoTexto(QString::fromUtf8(texto)), cst) << texto;
}

TEST(ImportacaoCsvRegras, FilesAreReadInTheirEncodingWithAnyLineBreak) {
  QTemporaryDir dir;
  // Mixes the three kinds of line break, CR LF, LF and a lone CR, and ends without one, so that
  // every encoding below is tried against all of them.
  const QString texto = QStringLiteral("Nome;Bairro\r\nJOÃO;SÃO JOSÉ\nÚLTIMA\rlinha");
  const QStringList esperadas = {QStringLiteral("Nome;Bairro"), QStringLiteral("JOÃO;SÃO JOSÉ"), QStringLiteral("ÚLTIMA"),
                                 QStringLiteral("linha")};
  // Latin-1 can stand for windows-1252 because the accented letters used here have the same bytes
  // in both. Without a mark the reader has to tell it from UTF-8 by content: the Ã of "JOÃO" is
  // the byte 0xC3 followed by a plain O, which is no valid UTF-8 sequence.
  struct Caso {
    const char* nome;
    QByteArray bytes;
  } casos[] = {
      {"utf-8", texto.toUtf8()},
      {"utf-8 with its mark", QByteArray("\xEF\xBB\xBF") + texto.toUtf8()},
      {"windows-1252", QStringEncoder(QStringConverter::Latin1)(texto)},
      {"utf-16 with its mark", QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(texto)},
      {"a final line break adds no line", texto.toUtf8() + "\r\n"},
  };
  for (const Caso& c : casos) {
    QFile f(dir.filePath(QStringLiteral("x.csv")));
    // All cases share one file name, so the content of the case before must be cut off.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    // The data must be out of the write buffer before the file is opened again by its name.
    f.close();
    EXPECT_EQ(LerLinhasArquivo(f.fileName()), esperadas) << c.nome;
  }
  // The reading function throws for a missing file; the forms tell the user with a message, as
  // tested further down.
  EXPECT_THROW(LerLinhasArquivo(dir.filePath(QStringLiteral("nao-existe.csv"))), std::runtime_error);
}

TEST(ImportacaoCsvRegras, TheEndMessageSaysWhenRowsWereSkipped) {
  // A result with no rows at all yields no text, neither success nor failure.
  EXPECT_EQ(MensagemFinalImportacao({}), QString());
  ResultadoImportacao tudo;
  tudo.importadas = 3;
  tudo.ultimaImportada = true;
  EXPECT_EQ(MensagemFinalImportacao(tudo), QStringLiteral("Importação realizada com sucesso."));
  // The last row written after an earlier failure is no success.
  ResultadoImportacao falhas;
  falhas.importadas = 2;
  // The refusals decide the wording, although the last row went in. The line numbers are listed in
  // order, joined by a comma and a blank.
  falhas.recusadas = 2;
  falhas.ultimaImportada = true;
  falhas.linhasRecusadas = {5, 9};
  EXPECT_EQ(MensagemFinalImportacao(falhas),
            QStringLiteral("Importação concluída com falhas: 2 linha(s) importada(s) e 2 linha(s) não importada(s)"
                           " (linhas do arquivo: 5, 9). Os motivos estão no log do sistema."));
}

// ----------------------------------------------------------------- against the server

class ImportacaoCsvTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // The forms below are created by class name, which needs their registration first.
    RegistrarFormulariosCatalogo();
    // A fixed clock keeps whatever the imports take from the time the same in every run; TearDown
    // removes it.
    app::setClock([] { return QDateTime(QDate(2026, 3, 10), QTime(15, 20, 0)); });
    Projeto.iUsuario = 1;
    // The seeded codes are chosen so that a wrong lookup shows. "UN" is 5, so a product with unit
    // 1 cannot have found it. The highest district of company 1 is 7, so its first new one must be
    // 8. The company 2 rows repeat names to catch a search that forgets the company.
    ExecutaSQLTexto(QStringLiteral(
        "delete from clientes; delete from bairro; delete from materiais; delete from setor_estoque_material;"
        " delete from historico_estoque; delete from unidades; delete from categoria; delete from setor_estoque;"
        // Districts: one of the company written with accents, one of another company.
        "insert into bairro (bai_001, emp_001, bai_002, bai_003, sit_001) values (7, 1, 'São José', 4, 4),"
        " (1, 2, 'VILA NOVA', 3, 4);"
        // The unit "UN" is not code 1; "CX" is another company's only.
        "insert into unidades (uni_001, emp_001, uni_002, uni_003, sit_001) values (5, 1, 'UNIDADE', 'UN', 4),"
        " (2, 1, 'QUILO', 'KG', 4), (8, 2, 'CAIXA', 'CX', 4);"
        "insert into categoria (cat_001, emp_001, cat_002, cat_003, sit_001) values (1, 1, 'GERAL', 1, 4),"
        " (7, 2, 'LANCHES', 1, 4);"
        "insert into setor_estoque (id_setor, id_empresa, descricao, id_situacao) values (1, 1, 'ESTOQUE GERAL', 4),"
        " (3, 1, 'ALMOXARIFADO', 4), (5, 2, 'ALMOXARIFADO', 4);"));
  }
  void TearDown() override {
    // The products test creates this trigger and the others do not, hence "if exists". Left in
    // place, it would refuse stock rows of 5 in later tests.
    ExecutaSQLTexto(QStringLiteral("drop trigger if exists tg_recusa_estoque_5 on setor_estoque_material"));
    app::setClock({});
    DbTest::TearDown();
  }

  // Fills the importer's file edit and presses "Importar".
  static void importar(const QString& classe, const QString& caminho) {
    auto f = CriarFormulario(classe, nullptr);
    // ASSERT leaves just this helper, not the test that called it; the caller's later checks then
    // fail on their own.
    ASSERT_TRUE(f);
    // Both importer forms share this base, so one helper drives either of them. A class of another
    // kind makes the cast throw.
    auto& importador = dynamic_cast<TfrmImportadorCsv&>(*f);
    importador.edArquivo->setText(caminho);
    importador.btImportarClick();
  }
};

// The codes 1 to 4 have no gap where the refused row stood. "SAO JOSE" must find the seeded "São
// José" with code 7, so districts are compared without regard to case or accents. The name full of
// quotation marks must come back exactly as it is in the file and not disturb the statement.
TEST_F(ImportacaoCsvTest, CustomersComeInWithTheirDistrictsStatesAndTheFailedRowCounted) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Importação concluída com falhas: 4 linha(s) importada(s) e 1 linha(s) não"
                                            " importada(s) (linhas do arquivo: 6). Os motivos estão no log do sistema."));
  importar(QStringLiteral("TfrmImportadorClientes"), arquivoFixture(QStringLiteral("clientes.csv")));

  // Name, sex, phone, mobile, e-mail, document, ID, postal code, street,
  // number, district name and code, complement, reference, city, state, city code.
  EXPECT_EQ(linhas(QStringLiteral(
                "select cli_001, cli_002, cli_003, sexo, cli_012, celular1, email, cli_004, cli_005, cep_002, cep_004,"
                " cli_008, cep_003, bai_001, cli_009, cli_007, cidade_desc, uf, cid_001, sit_001, tipo_pessoa"
                " from clientes where emp_001 = 1 order by cli_001")),
            juntar({
                "1|MARIA DA SILVA|MARIA DA SILVA|F|11 33334444|11 999998888|maria@exemplo.com.br|123.456.78909|"
                "12.345.6789|01001-000|RUA DAS FLORES|10A|JARDIM SAO JOAO|8|FUNDOS|PERTO DA PADARIA|SÃO PAULO|SP|1|4|F",
                "2|JOSE PEREIRA|JOSE PEREIRA|M|<null>|11988887777|<null>|<null>|<null>|<null>|AV BRASIL|200|"
                "JARDIM SAO JOAO|8|<null>|<null>|CAMPINAS|SA|<null>|4|F",
                "3|O'HARA' OR '1'='1|O'HARA' OR '1'='1|N|<null>|<null>|<null>|<null>|"
                "<null>|<null>|<null>|<null>|VILA NOVA|9|<null>|<null>|MACEIO|AL|<null>|4|F",
                "4|ANA SOUZA|ANA SOUZA|F|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|SAO JOSE|7|<null>|"
                "<null>|RIO DE JANEIRO|RJ|5|4|F",
            }))
      << "empty text columns are stored as the register stores them";

  // The two spellings of one new district share it; the other company's
  // district of the same name is not taken; the failed row's district is gone.
  EXPECT_EQ(linhas(QStringLiteral("select emp_001, bai_001, bai_002, bai_003 from bairro order by emp_001, bai_001")),
            juntar({"1|7|São José|4", "1|8|JARDIM SAO JOAO|0", "1|9|VILA NOVA|0", "2|1|VILA NOVA|3"}));
}

// Making the trigger refuse a quantity of 5 lets the row fail as late as possible, after its
// category and product were written. If each row were not undone as a unit, both would remain and
// the codes that follow would shift.
TEST_F(ImportacaoCsvTest, ProductsComeInWithUnitsCategoriesSectorsPricesTaxesAndStock) {
  // The server refuses the last step of one row (its stock row of 5): the
  // product and the category that row made must go with it.
  ExecutaSQLTexto(QStringLiteral(
      "create or replace function recusa_estoque_5() returns trigger language plpgsql as $$"
      " begin if new.quantidade = 5 then raise exception 'estoque recusado'; end if; return new; end $$;"
      "drop trigger if exists tg_recusa_estoque_5 on setor_estoque_material;"
      "create trigger tg_recusa_estoque_5 before insert on setor_estoque_material"
      " for each row execute function recusa_estoque_5();"));
  ScriptedDialogs d;
  // Two messages in this order: one for the row when it fails, then the totals at the end.
  // containing() leaves open whatever follows the server's own text.
  d.expectMessage(QStringLiteral("Erro")).containing(QStringLiteral("Erro na importação de produtos. Detalhe: linha 6: estoque recusado"));
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Importação concluída com falhas: 4 linha(s) importada(s) e 1 linha(s) não"
                                            " importada(s) (linhas do arquivo: 6). Os motivos estão no log do sistema."));
  // The import goes on after the refused row, which the four products expected below confirm.
  importar(QStringLiteral("TfrmImportarProdutosMarvesk"), arquivoFixture(QStringLiteral("produtos.csv")));

  // The left join keeps product 4, which has no category; an inner join would drop it and hide the
  // case. Sector 3 in every row is company 1's own ALMOXARIFADO, not the 5 of company 2. Unit 5
  // for the first product and 2 for the second come from the units table, while 1 exists in no
  // seeded row and is what remains without a match.
  EXPECT_EQ(linhas(QStringLiteral(
                "select m.mat_001, m.mat_003, m.mat_004, m.mat_008, c.cat_002, m.mat_014, m.mat_012, m.uni_001,"
                " m.b_peso_balanca, m.mat_021, m.fracionado, m.ncm, m.cest, m.orm_codigo, m.cst_consumidor,"
                " m.cso_codigo, m.pis_codigo_saida, m.cof_codigo_saida, m.cfop_consumidor, m.id_setor, m.mtp_001,"
                " m.mat_009, m.sit_001"
                " from materiais m left join categoria c on c.emp_001 = m.emp_001 and c.cat_001 = m.cat_001"
                " where m.emp_001 = 1 order by m.mat_001")),
            juntar({
                "1|Pão de Queijo|7891234567890|5.5|SALGADOS|1.5|2.75|5|false|3|false|1905909012|1704900|0|<null>|102|4|"
                "6|5405|3|1|0|4",
                "2|Picanha|<null>|89.9|CARNES|0|45|2|true|0|true|02013000|<null>|0|0|<null>|49|49|5102|3|1|0|4",
                "3|X-Salada|<null>|18|LANCHES|0|0|1|false|4|true|<null>|<null>|2|60|500|49|99|<null>|3|1|0|4",
                "4|Água Mineral|<null>|3|<null>|0|0|1|false|0|true|<null>|<null>|0|<null>|<null>|49|49|<null>|3|1|0|4",
            }));

  // New categories are the company's own (the other company's LANCHES is not
  // taken); the failed row's category was rolled back with it.
  EXPECT_EQ(linhas(QStringLiteral("select emp_001, cat_001, cat_002, cat_003, sit_001 from categoria order by emp_001, cat_001")),
            juntar({"1|1|GERAL|1|4", "1|2|SALGADOS|1|4", "1|3|CARNES|1|4", "1|4|LANCHES|1|4", "2|7|LANCHES|1|4"}));

  // Opening stock in the "ALMOXARIFADO" sector for the quantities above 0, with their history lines.
  EXPECT_EQ(linhas(QStringLiteral("select id_material, id_setor, id_empresa, quantidade from setor_estoque_material"
                                  " order by id_material")),
            juntar({"1|3|1|12.5", "3|3|1|3"}));
  // One entry for each stock row and none for products 2 and 4, so stock and history agree.
  EXPECT_EQ(linhas(QStringLiteral("select id_produto, tipo, qtde from historico_estoque order by id_produto")),
            juntar({"1|ENTRADA|12.5", "3|ENTRADA|3"}));
}

TEST_F(ImportacaoCsvTest, WithoutAnAlmoxarifadoTheStockGoesToSectorOne) {
  // Company 2 keeps its sector of the same name, so choosing its code 5 here would show that the
  // company was ignored.
  ExecutaSQLTexto(QStringLiteral("delete from setor_estoque where id_empresa = 1 and descricao = 'ALMOXARIFADO'"));
  // Products have two header lines, customers three. By position the row holds the description in
  // field 2, the price "7,5" in 3, the quantity in 6 and the unit in 8.
  const QStringList arquivo = {QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("1;;SUCO;7,5;;;2;;UN")};
  // Called without the form, so no dialog has to be scripted and the counts can be read from the
  // result.
  const ResultadoImportacao r = ImportarProdutosCsv(conn(), arquivo, 1);
  EXPECT_EQ(r.importadas, 1);
  // The plain join yields a row only if the stock row was written too. The product's sector and
  // that of its stock must both be 1, and unit 5 is "UN".
  EXPECT_EQ(linhas(QStringLiteral("select m.id_setor, m.mat_008, m.uni_001, s.id_setor, s.quantidade from materiais m"
                                  " join setor_estoque_material s on s.id_material = m.mat_001")),
            juntar({"1|7.5|5|1|2"}));
}

TEST_F(ImportacaoCsvTest, ALastRowWithoutALineBreakIsImportedAndAllSucceededSaysSo) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath(QStringLiteral("clientes.csv"));
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Three header lines and two rows, with CENTRO in field 10, the district. Nothing follows the
  // last row, so a reader that waits for a line break would lose it. Both rows expect district 8,
  // one past the seeded 7: the second row has to reuse what the first one created.
  f.write("h1\nh2\nh3\nPRIMEIRO;;;;;;;;;;CENTRO\nULTIMO;;;;;;;;;;CENTRO");
  // The importer opens the file by name, so the content must be written out by now.
  f.close();
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Importação realizada com sucesso."));
  importar(QStringLiteral("TfrmImportadorClientes"), caminho);
  EXPECT_EQ(linhas(QStringLiteral("select cli_002, bai_001 from clientes order by cli_001")),
            juntar({"PRIMEIRO|8", "ULTIMO|8"}));
}

TEST_F(ImportacaoCsvTest, AMissingFileChangesNothing) {
  for (const char* classe : {"TfrmImportadorClientes", "TfrmImportarProdutosMarvesk"}) {
    // A path that leads nowhere and an empty edit must end in the same message, for both forms.
    for (const QString& caminho : {QStringLiteral("/nao/existe/clientes.csv"), QString()}) {
      ScriptedDialogs d;
      d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Arquivo não localizado, verifique..."));
      importar(QString::fromUtf8(classe), caminho);
    }
  }
  EXPECT_EQ(contar(QStringLiteral("select count(*) from clientes")), 0);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from materiais")), 0);
  // These two are the seeded districts; the import has neither added nor removed any.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from bairro")), 2);
}

TEST_F(ImportacaoCsvTest, RowsWithoutANameOrDescriptionAreRefused) {
  // The row has a phone and a new district in field 10 but no name in field 0. Its district must
  // not remain either, as checked at the end.
  const ResultadoImportacao clientes =
      ImportarClientesCsv(conn(), {QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
                                   QStringLiteral(";1133334444;;;;;;;;;BAIRRO NOVO")},
                          1);
  EXPECT_EQ(clientes.recusadas, 1);
  // The only row was refused, so the last one was not imported.
  EXPECT_FALSE(clientes.ultimaImportada);
  // Field 2, the description, is empty, while the price and the new category "NOVA" are filled in.
  // The refusal has to leave no category behind.
  const ResultadoImportacao produtos =
      ImportarProdutosCsv(conn(), {QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("1;789;;5,00;NOVA")}, 1);
  EXPECT_EQ(produtos.recusadas, 1);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from clientes")), 0);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from materiais")), 0);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from bairro where bai_002 = 'BAIRRO NOVO'")), 0);
  EXPECT_EQ(contar(QStringLiteral("select count(*) from categoria where cat_002 = 'NOVA'")), 0);
}

TEST_F(ImportacaoCsvTest, TheFormsHaveTheirFaceAndTheFileDialogFillsTheEdit) {
  const std::pair<const char*, const char*> formas[] = {{"TfrmImportadorClientes", "Importador de Clientes"},
                                                        {"TfrmImportarProdutosMarvesk", "Importador de Produtos"}};
  // Creating the forms by name also shows that the registration knows both.
  for (const auto& [classe, titulo] : formas) {
    auto f = CriarFormulario(QString::fromUtf8(classe), nullptr);
    ASSERT_TRUE(f) << classe;
    auto& importador = dynamic_cast<TfrmImportadorCsv&>(*f);
    EXPECT_EQ(importador.windowTitle(), QString::fromUtf8(titulo));
    EXPECT_EQ(importador.lbArquivo->text(), QStringLiteral("Selecione o arquivo para importação"));
    ScriptedDialogs d;
    // Each answer is queued just before the click that uses it. The file need not exist, because
    // selecting fills the edit and the check for the file waits until the import.
    d.expectFile().answer(QStringLiteral("/tmp/exportado.csv"));
    importador.btSelecionarArquivoClick();
    EXPECT_EQ(importador.edArquivo->text(), QStringLiteral("/tmp/exportado.csv"));
    d.expectFile().cancel();
    importador.btSelecionarArquivoClick();
    EXPECT_EQ(importador.edArquivo->text(), QStringLiteral("/tmp/exportado.csv")) << "a cancelled dialog keeps the path";
  }
}

// Run by hand: test_catalog --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Benchmark*'
TEST_F(ImportacaoCsvTest, DISABLED_BenchmarkImporting5000Customers) {
  QStringList arquivo = {QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3")};
  // Each arg() replaces the lowest numbered marker left, so the calls must keep the order of %1,
  // %2 and %3. For i = 47 they give 47, the padded "0047" and 7, which spreads the customers over
  // 40 districts.
  for (int i = 0; i < 5000; ++i)
    arquivo << QStringLiteral("CLIENTE %1;(11) 3333-%2;11999%2;c%1@exemplo.com;;;;FEMININO;;01001-000;BAIRRO %3;"
                              "RUA %1;%1;;;;;;;SÃO PAULO;SÃO PAULO")
                   .arg(i)
                   .arg(i % 10000, 4, 10, QLatin1Char('0'))
                   .arg(i % 40);
  QElapsedTimer t;
  // The clock starts after the lines are built, so the time is that of the import alone.
  t.start();
  const ResultadoImportacao r = ImportarClientesCsv(conn(), arquivo, 1);
  const double segundos = t.nsecsElapsed() / 1e9;
  EXPECT_EQ(r.importadas, 5000);
  // With 40 new districts and the seeded one, 41 are expected in the output. 10 seconds in all
  // would be printed as 2 ms per line.
  std::printf("5000 clientes: %.2f s (%.2f ms por linha), %d bairros\n", segundos, segundos * 1000 / 5000,
              contar(QStringLiteral("select count(*) from bairro where emp_001 = 1")));
}

}  // namespace
