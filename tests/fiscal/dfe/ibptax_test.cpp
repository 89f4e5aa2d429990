// The IBPT approximate-tax table: the file parser and its reports, the
// lookups, the exports against golden files, the download and the web API
// against a local server.
#include "fiscal/dfe/IBPTax.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "ImpressaoTeste.h"
#include "ServidorHttpLocal.h"
#include "TestDatabase.h"
#include "apoio_dfe.h"
#include "platform/security/Segredos.h"
#include "platform/text/Cp1252.h"
#include "shell/Settings.h"

using namespace dfe;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QString dados(const char* nome) { return QDir(kvtest::pastaDadosDFe()).filePath(u("ibpt/") + u(nome)); }

// A file that cannot be opened gives an empty array, so an export that was not written shows up as
// a mismatch with its expected bytes.
QByteArray lerBytes(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One call of the import error handler. The defaulted comparison lets whole vectors of reports be
// compared, which checks their number and order too.
struct Relato {
  QString linha;
  QString erro;
  bool operator==(const Relato&) const = default;
};
// GoogleTest finds this by the argument's type and prints both texts in a failure instead of the
// raw bytes of the object.
void PrintTo(const Relato& r, std::ostream* os) { *os << "{" << r.linha.toStdString() << " | " << r.erro.toStdString() << "}"; }

// A component whose settings come from nowhere, with its reports collected.
struct Tabela {
  // Takes its addresses and token from the saved settings when constructed, so they are cleared
  // below to keep the machine's configuration out of the tests.
  TVUVeIBPTax ibpt;
  std::vector<Relato> relatos;
  Tabela() {
    ibpt.URLDownload.clear();
    ibpt.Token.clear();
    ibpt.URLBaseAPI.clear();
    // Captures this, so the object must stay where it was built: the handler in a copy would still
    // report into the original's vector.
    ibpt.OnErroImportacao = [this](const QString& l, const QString& e) { relatos.push_back({l, e}); };
  }
};

// Returns the message the call raised. EFilerError gets a prefix so that the two exception types
// stay apart in the expected texts; a call that raises nothing gives "(nada)", which matches no
// expected message. Other exceptions pass through and fail the test.
template <typename F>
QString mensagemDe(F&& f) {
  try {
    f();
  } catch (const EVUVeDFeException& e) {
    return e.Message();
  } catch (const EFilerError& e) {
    return u("EFilerError: ") + e.Message();
  }
  return u("(nada)");
}

// The rows of the main fixture, in table order.
struct Linha {
  const char* ncm;
  const char* ex;
  TVUVeIBPTaxTabela tabela;
  const char* descricao;
  double fedNac, fedImp, est, mun;
};
// Kept in the file's order, since rows are compared by index. 4.255 keeps its third decimal here;
// rounding to hundredths belongs to the fixed-width export.
const Linha kLinhasTabela[] = {
    {"01012100", "", tabNCM, "Cavalos reprodutores de raça pura", 13.45, 15.45, 18, 0},
    {"01012100", "01", tabNCM, "Ex 01 - Pôneis", 4.2, 6.2, 18, 0},
    {"02013000", "", tabNCM, "Carnes desossadas; \"frescas\" ou refrigeradas", 4.255, 6.1, 12, 0},
    // 0101, whose kind is no number, is refused whole
    {"1.0101.11.00", "", tabNBS, "Serviços de engenharia & <consultoria>", 13.45, 0, 0, 2.5},
    // a blank line in the middle is skipped, not the end of the table
    {"99999999", "", tabNCM, "Depois da linha em branco", 1, 1, 1, 1},
};

// Shared by the tests that read this table from a file, a stream, a list of lines and a download.
// The lines are passed in because the reports must quote them unchanged.
void verificarTabelaPrincipal(const Tabela& t, const QStringList& arquivo) {
  const TVUVeIBPTax& ibpt = t.ibpt;
  // Fatal, so the loop cannot index past either list; it ends this helper, not the calling test.
  ASSERT_EQ(ibpt.Itens().Count(), static_cast<int>(std::size(kLinhasTabela)));
  for (int i = 0; i < ibpt.Itens().Count(); ++i) {
    const Linha& e = kLinhasTabela[i];
    const TVUVeIBPTaxRegistro& r = *ibpt.Itens().Items(i);
    EXPECT_EQ(r.NCM, u(e.ncm)) << i;
    EXPECT_EQ(r.Excecao, u(e.ex)) << i;
    EXPECT_EQ(r.Tabela, e.tabela) << i;
    EXPECT_EQ(r.Descricao, u(e.descricao)) << i;
    EXPECT_DOUBLE_EQ(r.FederalNacional, e.fedNac) << i;
    EXPECT_DOUBLE_EQ(r.FederalImportado, e.fedImp) << i;
    EXPECT_DOUBLE_EQ(r.Estadual, e.est) << i;
    EXPECT_DOUBLE_EQ(r.Municipal, e.mun) << i;
  }
  // These belong to the table as a whole and come from the first line after the header, so they
  // are checked outside the loop.
  EXPECT_EQ(ibpt.VigenciaInicio(), DataHora(2026, 11, 20));
  EXPECT_EQ(ibpt.VigenciaFim(), DataHora(2026, 12, 31));
  EXPECT_EQ(ibpt.ChaveArquivo(), u("A1B2C3"));
  EXPECT_EQ(ibpt.VersaoArquivo(), u("26.2.D"));
  EXPECT_EQ(ibpt.Fonte, u("IBPT/empresometro.com.br"));

  // Line numbers count the header as 0; the conversion's message says the line's ordinal.
  const std::vector<Relato> esperados{
      {arquivo.value(4), u("Linha 5: 'X' não é um valor inteiro válido")},
      {arquivo.value(5), u("Linha 5: Registro inválido, registro em branco!")},
      {arquivo.value(6), u("Linha 6: Registro inválido, quantidade de colunas \"5\" diferente do esperado \"13\"!")},
  };
  EXPECT_EQ(t.relatos, esperados);
}

}  // namespace

TEST(IBPTaxCampos, SplitsFieldsAsThePublishedFilesAreWritten) {
  // An empty line has no fields at all, but a trailing separator adds an empty one. Blanks after a
  // separator are dropped, while blanks before one are kept.
  const struct {
    const char* linha;
    QStringList campos;
  } casos[] = {
      {"", {}},
      {"a;b", {u("a"), u("b")}},
      {"a;", {u("a"), u("")}},
      {";", {u(""), u("")}},
      {"a; \t b", {u("a"), u("b")}},
      {"a ;b", {u("a "), u("b")}},
      {"\"x;y\";z", {u("x;y"), u("z")}},
      {"\"diz \"\"sim\"\"\";z", {u("diz \"sim\""), u("z")}},
      {"\"Ex\" 01 - Pôneis;z", {u("Ex"), u(" 01 - Pôneis"), u("z")}},
      {"a;\"sem fim", {u("a"), u("sem fim")}},
      {"   ", {u("   ")}},
      {"a;;\"\";b;", {u("a"), u(""), u(""), u("b"), u("")}},
  };
  // A closing quote ends its field even without a separator: "Ex" 01 - Pôneis;z gives "Ex", then "
  // 01 - Pôneis" with its leading space, then "z", three fields from one separator. A doubled
  // quote inside quotes stands for one, and an unclosed quote runs to the end of the line.
  for (const auto& c : casos) EXPECT_EQ(SepararCamposIBPT(u(c.linha)), c.campos) << c.linha;
}

// The published tables come in Windows-1252; a UTF-8 file (with or without
// its mark) must read the same, not garbled.
TEST(IBPTaxArquivo, ReadsTheTableWhateverItsEncoding) {
  for (const char* nome : {"tabela_cp1252.csv", "tabela_utf8.csv", "tabela_utf8_bom.csv"}) {
    SCOPED_TRACE(nome);
    Tabela t;
    EXPECT_TRUE(t.ibpt.AbrirTabela(dados(nome)));
    ASSERT_EQ(t.ibpt.Arquivo.size(), 10);  // every line is kept, the blank one too
    EXPECT_EQ(t.ibpt.Arquivo[9], u("99999999;;0;Depois da linha em branco;1;1;1;1;20/11/2026;31/12/2026;A1B2C3;26.2.D;"
                                   "IBPT/empresometro.com.br"));
    verificarTabelaPrincipal(t, t.ibpt.Arquivo);
  }
}

TEST(IBPTaxArquivo, StreamAndLinesParseAsTheFileDoes) {
  const QByteArray bytes = lerBytes(dados("tabela_cp1252.csv"));
  {
    Tabela t;
    t.ibpt.Arquivo = QStringList{u("restos de uma tabela anterior")};
    QBuffer buffer;
    // The data goes in before the buffer is opened, because QBuffer ignores setData while open.
    buffer.setData(bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(t.ibpt.AbrirTabela(buffer));
    EXPECT_EQ(t.ibpt.Arquivo.value(0).left(6), u("codigo"));
    verificarTabelaPrincipal(t, t.ibpt.Arquivo);
  }
  {
    Tabela t;
    const QStringList linhas = txt::LinhasDoTexto(txt::FromCp1252(bytes));
    EXPECT_TRUE(t.ibpt.AbrirTabela(&linhas));
    EXPECT_EQ(t.ibpt.Arquivo, linhas);
    verificarTabelaPrincipal(t, linhas);
  }
  Tabela t;
  // The cast picks the overload that takes a list. A null list raises EFilerError, whereas an
  // empty list raises the component's own exception type.
  EXPECT_EQ(mensagemDe([&] { t.ibpt.AbrirTabela(static_cast<const QStringList*>(nullptr)); }),
            u("EFilerError: TStringList não pode ser vazio!"));
}

TEST(IBPTaxArquivo, HeaderOnlyGivesNoRowsAndNoTableData) {
  Tabela t;
  // False means that no row was read, not that the file was bad: nothing is raised or reported.
  EXPECT_FALSE(t.ibpt.AbrirTabela(dados("so_cabecalho.csv")));
  EXPECT_EQ(t.ibpt.Itens().Count(), 0);
  EXPECT_TRUE(t.ibpt.VersaoArquivo().isEmpty());
  EXPECT_TRUE(t.ibpt.ChaveArquivo().isEmpty());
  EXPECT_TRUE(t.ibpt.Fonte.isEmpty());
  EXPECT_TRUE(t.ibpt.VigenciaInicio().EhZero());
  EXPECT_TRUE(t.relatos.empty());
}

TEST(IBPTaxArquivo, AShortFirstLineLeavesTheTableDataEmptyAndIsReported) {
  Tabela t;
  // A table read before: its data must not survive the next parse.
  EXPECT_TRUE(t.ibpt.AbrirTabela(dados("tabela_cp1252.csv")));
  t.relatos.clear();
  // True because the second data line gives a row. The table data stay empty all the same: they
  // come from the first data line, which has 12 columns, and are not looked for further down.
  EXPECT_TRUE(t.ibpt.AbrirTabela(dados("primeira_curta.csv")));
  ASSERT_EQ(t.ibpt.Itens().Count(), 1);
  EXPECT_EQ(t.ibpt.Itens().Items(0)->NCM, u("22041010"));
  EXPECT_TRUE(t.ibpt.VersaoArquivo().isEmpty());
  EXPECT_TRUE(t.ibpt.ChaveArquivo().isEmpty());
  EXPECT_TRUE(t.ibpt.Fonte.isEmpty());
  EXPECT_TRUE(t.ibpt.VigenciaInicio().EhZero());
  EXPECT_TRUE(t.ibpt.VigenciaFim().EhZero());
  const std::vector<Relato> esperados{
      {t.ibpt.Arquivo[1], u("Linha 1: Registro inválido, quantidade de colunas \"12\" diferente do esperado \"13\"!")}};
  EXPECT_EQ(t.relatos, esperados);
}

TEST(IBPTaxArquivo, WithoutAHandlerBadLinesAreSkippedSilently) {
  TVUVeIBPTax ibpt;
  // The three faulty lines have no handler to go to, which must neither raise nor cost the five
  // valid rows.
  EXPECT_TRUE(ibpt.AbrirTabela(dados("tabela_cp1252.csv")));
  EXPECT_EQ(ibpt.Itens().Count(), 5);
}

TEST(IBPTaxArquivo, RefusesWhatCannotBeOpened) {
  Tabela t;
  const QString ausente = QDir(QDir::tempPath()).filePath(u("nao-existe-ibpt.csv"));
  EXPECT_EQ(mensagemDe([&] { t.ibpt.AbrirTabela(ausente); }),
            u("Arquivo informado \"") + ausente + u("\" não encontrando!"));
  // An empty path means a download, so the complaint is about the missing address, not about a
  // file.
  EXPECT_EQ(mensagemDe([&] { t.ibpt.AbrirTabela(QString()); }),
            u("URL para download da tabela IBPT não foi informada!"));
  EXPECT_EQ(mensagemDe([&] { t.ibpt.DownloadTabela(); }),
            u("URL do arquivo .csv não foi informado em \"URLDownload!\""));
  const QStringList vazia;
  EXPECT_EQ(mensagemDe([&] { t.ibpt.AbrirTabela(&vazia); }), u("Arquivo de itens não foi baixado!"));

  // Nothing is open yet.
  QString ex, descricao;
  int tabela = 0;
  double a = 0, b = 0, c = 0, d = 0;
  // Both lookups and both exports refuse with the same message until a table is open. That keeps a
  // missing table apart from a code that was not found, which gives nullptr or false.
  EXPECT_EQ(mensagemDe([&] { t.ibpt.Procurar(u("01012100"), QString(), tabNCM); }),
            u("Tabela de itens ainda não foi aberta!"));
  EXPECT_EQ(mensagemDe([&] { t.ibpt.Procurar(u("01012100"), ex, descricao, tabela, a, b, c, d); }),
            u("Tabela de itens ainda não foi aberta!"));
  EXPECT_EQ(mensagemDe([&] { t.ibpt.Exportar(QDir::tempPath() + u("/x.csv"), exCSV); }),
            u("Tabela de itens ainda não foi aberta!"));
  EXPECT_EQ(mensagemDe([&] { t.ibpt.Exportar(QDir::tempPath() + u("/x.csv"), u(";"), true); }),
            u("Tabela de itens ainda não foi aberta!"));
}

TEST(IBPTaxProcurar, FindsTheFirstRowOfACode) {
  Tabela t;
  ASSERT_TRUE(t.ibpt.AbrirTabela(dados("tabela_cp1252.csv")));
  const auto& itens = t.ibpt.Itens();
  // Blanks around the code and the exception are trimmed. The exception is part of the key: an
  // empty one finds the first row, 01 the second, and 02 nothing even though the code exists.
  EXPECT_EQ(t.ibpt.Procurar(u(" 01012100 "), QString(), tabNCM), itens.Items(0));
  EXPECT_EQ(t.ibpt.Procurar(u("01012100"), u(" 01 "), tabNCM), itens.Items(1));
  EXPECT_EQ(t.ibpt.Procurar(u("01012100"), u("01"), tabNBS), nullptr);
  EXPECT_EQ(t.ibpt.Procurar(u("01012100"), u("02"), tabNCM), nullptr);
  EXPECT_EQ(t.ibpt.Procurar(u("1.0101.11.00"), QString(), tabNBS), itens.Items(3));
  // A part of a code finds the first row that holds it; the whole code is needed otherwise.
  EXPECT_EQ(t.ibpt.Procurar(u("0101"), QString(), tabNCM, true), itens.Items(0));
  // 2013 sits inside 02013000, in the third row; without the partial flag the same text finds
  // nothing.
  EXPECT_EQ(t.ibpt.Procurar(u("2013"), QString(), tabNCM, true), itens.Items(2));
  EXPECT_EQ(t.ibpt.Procurar(u("2013"), QString(), tabNCM, false), nullptr);
  EXPECT_EQ(t.ibpt.Procurar(u("0101"), QString(), tabNCM, false), nullptr);  // its row was refused

  // The nine-argument form takes the first row of the code whatever its exception.
  QString ex = u("?"), descricao = u("?");
  // Starting values that no row holds, so the 0 expected for tabela and mun can only have been
  // written by the lookup.
  int tabela = -1;
  double fedNac = -1, fedImp = -1, est = -1, mun = -1;
  EXPECT_TRUE(t.ibpt.Procurar(u("01012100"), ex, descricao, tabela, fedNac, fedImp, est, mun));
  EXPECT_EQ(ex, QString());
  EXPECT_EQ(descricao, u("Cavalos reprodutores de raça pura"));
  EXPECT_EQ(tabela, 0);
  EXPECT_DOUBLE_EQ(fedNac, 13.45);
  EXPECT_DOUBLE_EQ(fedImp, 15.45);
  EXPECT_DOUBLE_EQ(est, 18);
  EXPECT_DOUBLE_EQ(mun, 0);
  EXPECT_TRUE(t.ibpt.Procurar(u("1.0101"), ex, descricao, tabela, fedNac, fedImp, est, mun, true));
  EXPECT_EQ(tabela, 1);
  EXPECT_DOUBLE_EQ(mun, 2.5);
  // No match: false, and nothing changed.
  EXPECT_FALSE(t.ibpt.Procurar(u("99999998"), ex, descricao, tabela, fedNac, fedImp, est, mun));
  EXPECT_EQ(tabela, 1);
  EXPECT_DOUBLE_EQ(mun, 2.5);
}

TEST(IBPTaxProcurar, AWholeCodeIgnoresLetterCaseAPartDoesNot) {
  Tabela t;
  // The first line is skipped as the header. The data line needs its thirteen columns, but the
  // last five, the dates, key, version and source, may be empty. Kind 2 is tabLST.
  const QStringList linhas{u("cabecalho"), u("ab12cd;;2;Item com letras;1;2;3;4;;;;;")};
  ASSERT_TRUE(t.ibpt.AbrirTabela(&linhas));
  EXPECT_NE(t.ibpt.Procurar(u("AB12CD"), QString(), tabLST), nullptr);
  EXPECT_NE(t.ibpt.Procurar(u("12c"), QString(), tabLST, true), nullptr);
  EXPECT_EQ(t.ibpt.Procurar(u("12C"), QString(), tabLST, true), nullptr);
}

namespace {

// Compares the export with its golden file; KV_GRAVAR_ESPERADOS=1 rewrites the golden.
void verificarExportacao(const QString& gerado, const char* golden) {
  const QByteArray obtido = lerBytes(gerado);
  // With the variable at 1 the export replaces the golden and the comparison below then passes, so
  // such a run checks nothing: the rewritten files have to be read through by hand.
  if (qEnvironmentVariableIntValue("KV_GRAVAR_ESPERADOS") == 1) {
    // Local to this block, so its destructor closes the file before the golden is read again
    // below.
    QFile f(dados(golden));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(obtido);
  }
  EXPECT_EQ(obtido, lerBytes(dados(golden))) << golden;
}

}  // namespace

TEST(IBPTaxExportar, EveryFormatMatchesItsGoldenFile) {
  Tabela t;
  ASSERT_TRUE(t.ibpt.AbrirTabela(dados("tabela_utf8.csv")));
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const struct {
    TVUVeIBPTaxExporta tipo;
    const char* golden;
  } formatos[] = {{exTXT, "exportado.txt"},
                  {exCSV, "exportado.csv"},
                  {exDSV, "exportado.dsv"},
                  {exXML, "exportado.xml"},
                  {exHTML, "exportado.html"}};
  for (const auto& f : formatos) {
    const QString arquivo = pasta.filePath(u(f.golden));
    t.ibpt.Exportar(arquivo, f.tipo);
    verificarExportacao(arquivo, f.golden);
  }
  const QString delimitado = pasta.filePath(u("exportado_pipe.txt"));
  t.ibpt.Exportar(delimitado, u("|"), false);
  verificarExportacao(delimitado, "exportado_pipe.txt");

  // Files are replaced, not appended to.
  t.ibpt.Exportar(delimitado, u("|"), false);
  // Appended output would be twice as long and fail here.
  verificarExportacao(delimitado, "exportado_pipe.txt");
}

// Rates with three decimals must not come out cut ("425.") in the fixed-width file.
TEST(IBPTaxExportar, FixedWidthRatesAreRoundedToWholeHundredths) {
  // The expected digits are hundredths without a separator, filled with zeros to four: 4.2 is 420,
  // so "0420", and 0.005 rounds up to "0001".
  const struct {
    double aliquota;
    const char* texto;
  } casos[] = {{13.45, "1345"}, {4.2, "0420"}, {0, "0000"}, {4.255, "0426"}, {4.254, "0425"},
               {0.005, "0001"}, {99.99, "9999"}, {7, "0700"},  {2.675, "0268"}};
  for (const auto& c : casos) {
    Tabela t;
    // Seventeen significant digits carry the double exactly: 2.675 goes into the line as
    // 2.6749999999999998 and must still come out as "0268". A shorter form would hide that case.
    const QString linha = u("1234;;0;X;%1;0;0;0;;;;;").arg(c.aliquota, 0, 'g', 17);
    const QStringList linhas{u("cabecalho"), linha};
    ASSERT_TRUE(t.ibpt.AbrirTabela(&linhas)) << linha.toStdString();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u("t.txt"));
    t.ibpt.Exportar(arquivo, exTXT);
    // The first rate takes the four bytes from offset 13 of the record.
    EXPECT_EQ(lerBytes(arquivo).mid(13, 4), QByteArray(c.texto)) << c.aliquota;
  }
}

// ---- the download and the web API

namespace {

// The check digits are valid; the input tests end the number in 82 instead and expect a refusal.
// Queries send it without punctuation.
const char kCnpjValido[] = "11.222.333/0001-81";
// The plus sign and the slash have to be percent-encoded in the query, as %2B and %2F. The first
// word is what the failure test searches for in messages and logs.
const char kToken[] = "SEGREDO-abc+123/xyz";

// Points a component at a local server, with a token and a CNPJ that pass the input checks, so a
// query is refused only where a test spoils one of its inputs or the server answers with an error.
class IBPTaxWebTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    // Comes first, because the component reads its settings when constructed and these live in the
    // program folder the base class sets up.
    kvtest::ProgramDirTest::SetUp();
    servidor = std::make_unique<kvtest::ServidorHttpLocal>();
    t = std::make_unique<Tabela>();
    t->ibpt.URLBaseAPI = servidor->endereco();
    t->ibpt.Token = u(kToken);
    t->ibpt.CNPJEmpresa = u(kCnpjValido);
  }
  void TearDown() override {
    // The reverse of the set-up: the component goes before the server it points to, and the
    // program folder last.
    t.reset();
    servidor.reset();
    kvtest::ProgramDirTest::TearDown();
  }
  // Everything written below the program folder (the day's log among it).
  QByteArray tudoGravado() const {
    QByteArray tudo;
    QDirIterator it(programDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) tudo += lerBytes(it.next());
    return tudo;
  }
  std::unique_ptr<kvtest::ServidorHttpLocal> servidor;
  std::unique_ptr<Tabela> t;
};

}  // namespace

TEST_F(IBPTaxWebTest, TheSettingsGiveTheAddressesAndTheSecretToken) {
  GravarGeralTexto(u("IBPT_URL_DOWNLOAD"), u(" https://tabelas.exemplo/ibpt.csv "));
  GravarGeralTexto(u("IBPT_URL_API"), u("https://api.exemplo"));
  GravarSegredoConfiguracao(u("IBPT_TOKEN"), u(kToken));
  // The token must not stand in the settings file as plain text, yet a component built afterwards
  // has to get it back.
  EXPECT_FALSE(lerBytes(QDir(programDir()).filePath(u("configuracao.ini"))).contains(kToken));
  TVUVeIBPTax ibpt;
  EXPECT_EQ(ibpt.URLDownload, u("https://tabelas.exemplo/ibpt.csv"));
  EXPECT_EQ(ibpt.URLBaseAPI, u("https://api.exemplo"));
  EXPECT_EQ(ibpt.Token, u(kToken));

  GravarGeralTexto(u("IBPT_URL_API"), QString());
  // An empty address setting counts as none and gives the default. A new component is built
  // because settings are read in the constructor.
  EXPECT_EQ(TVUVeIBPTax().URLBaseAPI, TVUVeIBPTax::URLBaseAPIPadrao());
}

TEST_F(IBPTaxWebTest, DownloadsTheTableOnceAndReadsItByItsCharset) {
  const QByteArray cp1252 = lerBytes(dados("tabela_cp1252.csv"));
  const QByteArray utf8 = lerBytes(dados("tabela_utf8.csv"));
  servidor->rota("GET", "/declarada.csv", [&](const kvtest::PedidoHttp&) {
    return kvtest::RespostaHttp{200, utf8, {{"Content-Type", "text/csv; charset=UTF-8"}}};
  });
  // The answer is labelled ISO-8859-1 while the bytes come from the Windows-1252 fixture; the
  // expected texts must still come out right.
  servidor->rota("GET", "/latin1.csv", [&](const kvtest::PedidoHttp&) {
    return kvtest::RespostaHttp{200, cp1252, {{"Content-Type", "text/csv; charset=ISO-8859-1"}}};
  });
  servidor->rota("GET", "/sem-charset.csv", [&](const kvtest::PedidoHttp&) {
    return kvtest::RespostaHttp{200, utf8, {{"Content-Type", "text/csv"}}};
  });
  for (const char* caminho : {"/declarada.csv", "/latin1.csv", "/sem-charset.csv"}) {
    SCOPED_TRACE(caminho);
    Tabela tabela;
    tabela.ibpt.URLDownload = servidor->endereco() + u(caminho);
    EXPECT_TRUE(tabela.ibpt.AbrirTabela(QString()));
    verificarTabelaPrincipal(tabela, tabela.ibpt.Arquivo);
    // The lines kept are not read again.
    EXPECT_TRUE(tabela.ibpt.AbrirTabela(QString()));
    // Still one request after two openings, since the second parses the lines already held.
    // DownloadTabela asks the server again regardless of them, which makes two.
    EXPECT_EQ(servidor->pedidos("GET", caminho).size(), 1u);
    EXPECT_TRUE(tabela.ibpt.DownloadTabela());
    EXPECT_EQ(servidor->pedidos("GET", caminho).size(), 2u);
  }
  // A failed download raises and keeps the table read before.
  Tabela tabela;
  tabela.ibpt.URLDownload = servidor->endereco() + u("/declarada.csv");
  ASSERT_TRUE(tabela.ibpt.DownloadTabela());
  // No route is set for this path, so the answer is 404. The message quotes the address without
  // its query part.
  tabela.ibpt.URLDownload = servidor->endereco() + u("/sumiu.csv?lote=7");
  EXPECT_EQ(mensagemDe([&] { tabela.ibpt.DownloadTabela(); }),
            u("Falha ao acessar ") + servidor->endereco() + u("/sumiu.csv: resposta HTTP 404"));
  // The five rows of the earlier download remain, so the table must not be cleared before the new
  // answer has been accepted.
  EXPECT_EQ(tabela.ibpt.Itens().Count(), 5);
}

TEST_F(IBPTaxWebTest, TheProductQueryChecksItsInputInOrderBeforeSending) {
  struct Caso {
    const char* token;
    const char* cnpj;
    const char* ncm;
    const char* uf;
    // 0 is a valid value, meaning that the item has no exception; -1 stands for an exception that
    // was not informed.
    int excecao;
    const char* mensagem;
  };
  // The cases go down the order of the checks: a row satisfies one input more and leaves later
  // ones bad, so its message shows which check ran first. With token, CNPJ, NCM and UF all empty,
  // the complaint is about the token. Blanks alone count as empty.
  const Caso casos[] = {
      {"", "", "", "", -1, "Token não foi configurado no componente VUVeIBPTax."},
      {"  ", kCnpjValido, "01012100", "SP", 0, "Token não foi configurado no componente VUVeIBPTax."},
      {kToken, " ", "", "", -1, "CNPJ não foi configurado no componente VUVeIBPTax."},
      {kToken, "11.222.333/0001-82", "", "", -1, "CNPJ configurado é inválido."},
      {kToken, kCnpjValido, " ", "", -1, "NCM não foi informado."},
      {kToken, kCnpjValido, "01012100", "", -1, "UF não foi informado."},
      {kToken, kCnpjValido, "01012100", "SP", -1, "Informe 0 quando não houver exceção ou o código da exceção."},
  };
  // Token and CNPJ are properties of the component, so they are overwritten for each case and set
  // back afterwards for the service checks.
  for (const Caso& c : casos) {
    t->ibpt.Token = u(c.token);
    t->ibpt.CNPJEmpresa = u(c.cnpj);
    EXPECT_EQ(mensagemDe([&] {
                t->ibpt.API_ConsultarProduto(u(c.ncm), u(c.uf), c.excecao, QString(), QString(), QString(), 0, QString());
              }),
              u(c.mensagem));
  }
  t->ibpt.Token = u(kToken);
  t->ibpt.CNPJEmpresa = u(kCnpjValido);
  const struct {
    const char* codigo;
    const char* uf;
    const char* mensagem;
  } servicos[] = {{"", "", "Código NBS/LC-116 não foi informado."}, {"1.01", " ", "UF não foi informado."}};
  for (const auto& c : servicos)
    EXPECT_EQ(mensagemDe([&] { t->ibpt.API_ConsultarServico(u(c.codigo), u(c.uf), QString(), QString(), 0); }),
              u(c.mensagem));
  // The refused calls must stop before sending: not one reached the server.
  EXPECT_TRUE(servidor->pedidos().empty());
}

TEST_F(IBPTaxWebTest, AsksForAProductWithItsParametersAndReadsTheAnswer) {
  // Values holding ":" and "," must come through whole.
  const QByteArray resposta = QString::fromUtf8(
      "{\"Codigo\":\"22030000\",\"UF\":\"SP\",\"EX\":1,\"Descricao\":\"Cervejas de malte: pilsen, lager\","
      "\"Nacional\":13.45,\"Estadual\":\"25,5\",\"Importado\":15.45,\"Municipal\":0,\"Tipo\":\"0\","
      "\"VigenciaInicio\":\"20/11/2026\",\"VigenciaFim\":\"31/12/2026\",\"Chave\":\"A1B2C3\","
      "\"Versao\":\"26.2.D\",\"Fonte\":\"IBPT/empresometro.com.br, consulta: 10:30\",\"Valor\":10.5,"
      "\"ValorTributoNacional\":1.41225,\"ValorTributoEstadual\":2.6775,\"ValorTributoImportado\":0,"
      "\"ValorTributoMunicipal\":0}")
                                .toUtf8();
  servidor->rota("GET", "/api/v1/produtos", [&](const kvtest::PedidoHttp&) {
    return kvtest::RespostaHttp{200, resposta, {{"Content-Type", "application/json"}}};
  });
  // The closing slash of the base address must not double the one before "api".
  t->ibpt.URLBaseAPI = servidor->endereco() + u("/");
  const TVUVeIBPTaxProdutoDTO p = t->ibpt.API_ConsultarProduto(
      u(" 22030000 "), u("SP"), 0, QString(), u("Cerveja Pilsen 350ml Ação"), u("UN"), 10.499, u("7891234567895"));

  const auto pedidos = servidor->pedidos("GET", "/api/v1/produtos");
  ASSERT_EQ(pedidos.size(), 1u);
  // The code is trimmed, the CNPJ reduced to its digits and the value rounded to two decimals
  // without trailing zeros, so 10.499 goes as 10.5. Accented letters are encoded from a single
  // byte, ç as %E7 and ã as %E3, not from their UTF-8 form.
  EXPECT_EQ(pedidos[0].caminho,
            QByteArray("/api/v1/produtos?token=SEGREDO-abc%2B123%2Fxyz&cnpj=11222333000181&codigo=22030000&uf=SP&ex=0"
                       "&descricao=Cerveja%20Pilsen%20350ml%20A%E7%E3o&unidadeMedida=UN&valor=10.5"
                       "&gtin=7891234567895"));

  EXPECT_EQ(p.Codigo, u("22030000"));
  EXPECT_EQ(p.UF, u("SP"));
  EXPECT_EQ(p.EX, 1);
  EXPECT_EQ(p.Descricao, u("Cervejas de malte: pilsen, lager"));
  EXPECT_DOUBLE_EQ(p.Nacional, 13.45);
  // Arrives as the text "25,5": a number may come quoted and with a decimal comma.
  EXPECT_DOUBLE_EQ(p.Estadual, 25.5);
  EXPECT_DOUBLE_EQ(p.Importado, 15.45);
  EXPECT_DOUBLE_EQ(p.Municipal, 0);
  EXPECT_EQ(p.VigenciaInicio, DataHora(2026, 11, 20));
  EXPECT_EQ(p.VigenciaFim, DataHora(2026, 12, 31));
  EXPECT_EQ(p.Chave, u("A1B2C3"));
  EXPECT_EQ(p.Versao, u("26.2.D"));
  EXPECT_EQ(p.Fonte, u("IBPT/empresometro.com.br, consulta: 10:30"));
  EXPECT_DOUBLE_EQ(p.Valor, 10.5);
  // Tax amounts keep four decimals, so 1.41225 is rounded up to 1.4123; the rates above are
  // doubles.
  EXPECT_EQ(p.ValorTributoNacional.ToString(), u("1.4123"));
  EXPECT_EQ(p.ValorTributoEstadual.ToString(), u("2.6775"));
  EXPECT_TRUE(p.ValorTributoImportado.Zero());
  EXPECT_EQ(p.JSON, QString::fromUtf8(resposta));

  // The own code goes only when given.
  t->ibpt.API_ConsultarProduto(u("22030000"), u("sp"), 2, u(" PROD-77 "), QString(), QString(), 3, QString());
  const auto todos = servidor->pedidos("GET", "/api/v1/produtos");
  ASSERT_EQ(todos.size(), 2u);
  // Empty texts still send their parameter with nothing after the equals sign; codigoInterno alone
  // is left out, as the first request shows. The UF keeps the case it was given in, and the value
  // 3 goes without decimals.
  EXPECT_EQ(todos[1].caminho,
            QByteArray("/api/v1/produtos?token=SEGREDO-abc%2B123%2Fxyz&cnpj=11222333000181&codigo=22030000&uf=sp&ex=2"
                       "&descricao=&unidadeMedida=&valor=3&gtin=&codigoInterno=PROD-77"));
}

TEST_F(IBPTaxWebTest, AsksForAServiceAndReadsItsKind) {
  servidor->rota("GET", "/api/v1/servicos", 200,
                 QString::fromUtf8("{\"Codigo\":\"1.01\",\"UF\":\"RJ\",\"Tipo\":\"LC116\",\"Descricao\":\"Análise\","
                                   "\"Nacional\":13.45,\"Municipal\":\"2\",\"VigenciaInicio\":\"31/02/2026\"}")
                     .toUtf8());
  const TVUVeIBPTaxServicoDTO s =
      t->ibpt.API_ConsultarServico(u("1.01"), u("RJ"), u("Análise de sistemas"), u("H"), 150.256);
  const auto pedidos = servidor->pedidos("GET", "/api/v1/servicos");
  ASSERT_EQ(pedidos.size(), 1u);
  // A service query has no ex or gtin. 150.256 is rounded to 150.26, and á goes as the single byte
  // %E1.
  EXPECT_EQ(pedidos[0].caminho,
            QByteArray("/api/v1/servicos?token=SEGREDO-abc%2B123%2Fxyz&cnpj=11222333000181&codigo=1.01&uf=RJ"
                       "&descricao=An%E1lise%20de%20sistemas&unidadeMedida=H&valor=150.26"));
  EXPECT_EQ(s.Codigo, u("1.01"));
  EXPECT_EQ(s.Tipo, u("LC116"));
  EXPECT_EQ(s.Descricao, u("Análise"));  // an answer naming no charset is read as UTF-8 when it is valid UTF-8
  EXPECT_DOUBLE_EQ(s.Nacional, 13.45);
  EXPECT_DOUBLE_EQ(s.Municipal, 2);
  EXPECT_TRUE(s.VigenciaInicio.EhZero());  // no such day
  // Keys absent from the answer leave their fields empty or zero instead of raising.
  EXPECT_TRUE(s.Chave.isEmpty());
  EXPECT_TRUE(s.ValorTributoNacional.Zero());
}

TEST_F(IBPTaxWebTest, AnAnswerThatIsNoObjectLeavesTheFieldsEmpty) {
  // With status 200, a body that is not JSON raises nothing: the caller gets empty fields and can
  // still look at the raw text.
  servidor->rota("GET", "/api/v1/produtos", 200, "Codigo=1;UF=SP");
  const TVUVeIBPTaxProdutoDTO p =
      t->ibpt.API_ConsultarProduto(u("1"), u("SP"), 0, QString(), QString(), QString(), 0, QString());
  EXPECT_EQ(p.JSON, u("Codigo=1;UF=SP"));
  EXPECT_TRUE(p.Codigo.isEmpty());
  EXPECT_EQ(p.EX, 0);
}

TEST_F(IBPTaxWebTest, FailuresNeverCarryTheToken) {
  servidor->rota("GET", "/api/v1/produtos", 401, "{\"erro\":\"token invalido\"}");
  const QString recusa =
      mensagemDe([&] { t->ibpt.API_ConsultarProduto(u("1"), u("SP"), 0, QString(), QString(), QString(), 0, QString()); });
  // The address is quoted up to its path, because the query after it holds the token.
  EXPECT_EQ(recusa, u("Falha ao acessar ") + servidor->endereco() + u("/api/v1/produtos: resposta HTTP 401"));

  // No server at all.
  int porta = 0;
  { porta = kvtest::ServidorHttpLocal().porta(); }
  // The server that lent this port number was destroyed at the end of its own statement, so
  // nothing is expected to listen there and the call fails without an HTTP status.
  t->ibpt.URLBaseAPI = u("http://127.0.0.1:%1").arg(porta);
  const QString semResposta =
      mensagemDe([&] { t->ibpt.API_ConsultarServico(u("1.01"), u("SP"), QString(), QString(), 0); });
  EXPECT_TRUE(semResposta.startsWith(u("Falha ao acessar http://127.0.0.1:%1/api/v1/servicos: ").arg(porta)))
      << semResposta.toStdString();

  const QByteArray gravado = tudoGravado();
  // Without this check the search below could pass on a log that was never written.
  EXPECT_TRUE(gravado.contains("resposta HTTP 401"));  // the failures were logged
  for (const QString& texto : {recusa, semResposta, QString::fromUtf8(gravado)}) {
    EXPECT_FALSE(texto.contains(u("SEGREDO"))) << texto.toStdString();
  }
}
