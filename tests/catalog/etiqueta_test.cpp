// Product labels against the real server: the list and its label price and
// copies, the label records, the PDF read back with pdftotext, the printer, the
// template files (the ones the program writes, broken ones) and the refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

#include "catalog/LayoutEtiqueta.h"
#include "catalog/TfrmEtiquetaProduto.h"
#include "catalog/TfrmVisualizaEtiqueta.h"
#include "platform/os/SystemService.h"
#include "ferramentas_apoio.h"
#include "shell/SqlHelpers.h"
#include "support/PdfTexto.h"

namespace {

using kvtest::inteiro;
using kvtest::texto;

// Drives the label form from template choice to printed text, against rows seeded into a test
// database. Products enter CdsProdutos through btInserirClick, and btImprimirClick turns the
// ticked ones into cdsEtiqueta records and a PDF, whose text is then compared line by line. Modal
// dialogs are answered by ModalScript callbacks, while messages must be announced on dialogos_
// before the click that raises them. Template parsing, page rendering and the barcode are also
// tested below the form, by calling ModeloEtiqueta, ImpressaoEtiquetas and BarrasCode128 directly.
const QString kAtencao = QStringLiteral("Atenção");

// The non-empty lines of the text, trimmed, with the page breaks as "--".
QStringList linhas(const QString& texto) {
  QStringList out;
  QString t = texto;
  // pdftotext ends the last page with a form feed too, so "a\fb\f" becomes a, --, b, -- and the
  // loop below drops the final marker. What remains is one marker between pages: two for three
  // pages.
  t.replace(QLatin1Char('\f'), QStringLiteral("\n--\n"));
  for (const QString& l : t.split(QLatin1Char('\n'))) {
    // simplified() also squeezes inner runs of blanks to one, so the expected strings do not
    // depend on how pdftotext pads its columns.
    const QString s = l.simplified();
    if (!s.isEmpty()) out << s;
  }
  while (!out.isEmpty() && out.last() == QLatin1String("--")) out.removeLast();
  return out;
}

// One label a line: every field of the record, a column of labels per page.
const char* const kModeloLista = R"(; test
[Pagina]
Largura=297
Altura=%1
[Etiqueta]
Largura=290
Altura=8
Colunas=1
Linhas=%2
[Linha]
Tipo=Texto
Largura=245
Altura=8
Tamanho=6
Texto=<[Codigo]> [Descricao] ; [Valor] ; [dbEtiqueta."ValorPrazo"] ; [Cod_Interno] ; [Empresa] ; [discriminacao] ; v[data_validade] f[data_fabricacao] ; [dbEmpresa."emp_002"] ; [naoexiste]
[Barras]
Tipo=CodigoBarras
Esquerda=250
Largura=40
Altura=6
Texto=[Codigo]
)";

// Records every program start instead of starting it.
class SistemaFalso : public os::SystemService {
 public:
  // Installs itself for the whole process and keeps the service it replaced, which the destructor
  // puts back. Instances must therefore end in the reverse order of their creation.
  SistemaFalso() { anterior_ = os::setSystemService(this); }
  ~SistemaFalso() override { os::setSystemService(anterior_); }
  // One entry per start: the program at index 0, its arguments after it.
  QList<QStringList> iniciados;
  // The remaining overrides give fixed, neutral answers, so a test with this object touches no
  // real process, network or trash.
  QList<os::ProcessInfo> processes() override { return {}; }
  bool terminate(qint64) override { return false; }
  // Reports success, so the caller goes on as if the program had opened. The third argument is not
  // recorded.
  bool startDetached(const QString& programa, const QStringList& argumentos, const QString&) override {
    iniciados << (QStringList{programa} + argumentos);
    return true;
  }
  QString computerName() override { return QStringLiteral("caixa"); }
  QString hostName() override { return QStringLiteral("caixa"); }
  QStringList resolveIPv4(const QString&) override { return {}; }
  QString localIPv4() override { return QStringLiteral("127.0.0.1"); }
  bool moveToTrash(const QString&) override { return false; }
  void sleep(int) override {}

 private:
  os::SystemService* anterior_ = nullptr;
};

// Seeds four products, each of which differs in what the lookup and the list filter on: situation,
// company, barcode and optional fields.
class EtiquetaTest : public kvtest::FerramentaProdutoTest {
 protected:
  void SetUp() override {
    FerramentaProdutoTest::SetUp();
    // Products 1 and 2 are the active ones of company 1. Product 3 has another situation, and
    // product 4 shares the barcode of 1 but belongs to company 2, so a lookup that ignored the
    // company could return the wrong name. Product 2 has neither barcode nor valor_tabela2, to
    // exercise the fallbacks. ramo_atividade 0 keeps the stored dates off the label.
    ExecutaSQLTexto(QStringLiteral(
        "delete from materiais; update empresas set ramo_atividade = 0 where emp_001 = 1;"
        " insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, valor_tabela2, sit_001, id_setor,"
        "   discriminacao, data_validade, data_fabricacao)"
        " values (1, 1, 'CAFÉ ESPECIAL 500G', '7891000315507', 1234.5, 1300, 4, 1, 'TORRA MÉDIA',"
        "   '2027-01-31', '2026-11-30'),"
        "  (2, 1, 'BOLO DE FUBÁ', '', 9.9, null, 4, 1, null, null, null),"
        "  (3, 1, 'BISCOITO ANTIGO', '333', 3, 3, 3, 1, null, null, null),"
        "  (4, 2, 'CAFÉ DA OUTRA', '7891000315507', 5, 5, 4, 1, null, null, null);"));
  }
  void TearDown() override {
    FerramentaProdutoTest::TearDown();
  }

  // A template file in the template folder; the form lists it and it is chosen.
  QString escolherModelo(TfrmEtiquetaProduto& f, const QString& nome, const QString& conteudo) {
    const QString arquivo = QDir(TfrmEtiquetaProduto::PastaModelos()).filePath(nome + kExtensaoModeloEtiqueta);
    QFile out(arquivo);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(conteudo.toUtf8());
    // Closed before the form reads the folder, so that the buffered text is on disk.
    out.close();
    f.AtualizarModelos();
    const auto itens = f.lbModelos->findItems(nome, Qt::MatchExactly);
    // EXPECT and not ASSERT: the ASSERT macros return without a value and cannot be used in a
    // function that returns one. Hence the check for an empty result on the next line.
    EXPECT_EQ(itens.size(), 1);
    if (!itens.isEmpty()) f.lbModelos->setCurrentItem(itens.first());
    // Called by hand because setCurrentItem selects the row without producing a click.
    f.lbModelosClick();
    return arquivo;
  }

};

TEST_F(EtiquetaTest, TickedRowsGiveTheirCopiesOfLabelsWithTheFieldsInAPdf) {
  TfrmEtiquetaProduto f(nullptr);
  f.FormShow();
  // The templates the program comes with, in an empty folder.
  QStringList nomes;
  for (int i = 0; i < f.lbModelos->count(); ++i) nomes << f.lbModelos->item(i)->text();
  EXPECT_EQ(nomes, (QStringList{QStringLiteral("Etiqueta 60x40"), QStringLiteral("Folha A4 3x8")}));
  // arg() fills %1, the page height, and then %2, the rows per page. With Linhas at 0 the four
  // labels of this test still share one page, so 0 does not mean "no rows".
  escolherModelo(f, QStringLiteral("Lista"), QString::fromUtf8(kModeloLista).arg(297).arg(0));

  // The barcode's lookup gives the name and the price; three copies of it.
  f.edCodProduto->setText(QStringLiteral(" 7891000315507 "));
  // setText moves no focus, so the exit handler is called directly. The blanks around the code
  // must not spoil the lookup.
  f.edCodProdutoExit();
  EXPECT_EQ(f.lbNomeProduto->text(), QStringLiteral("CAFÉ ESPECIAL 500G"));
  EXPECT_DOUBLE_EQ(f.edtPreco->value(), 1234.5);
  f.edCopias->setText(QStringLiteral("3"));
  f.btInserirClick();
  // An empty product field: every active product of the company, all at the price of "Preço" then.
  f.edCodProduto->clear();
  f.edCopias->setText(QStringLiteral("1"));
  f.edtPreco->setValue(2);
  f.btInserirClick();
  db::MemTable& p = *f.CdsProdutos;
  ASSERT_EQ(p.RecordCount(), 3);  // CAFÉ; BOLO, CAFÉ by name
  // The second CAFÉ row unticked.
  p.setRecNo(3);
  // Stops the test if the row order changed; otherwise the edit below would untick another product
  // and the label counts would mislead.
  ASSERT_EQ(p.FieldByName(QStringLiteral("mat_001")).AsInteger(), 1);
  p.Edit();
  p.FieldByName(QStringLiteral("marcado")).setAsBoolean(false);
  p.Post();

  int paginas = 0;
  // The page count is taken inside the callback, while the preview is open. Returning 0 closes it
  // without printing.
  kvtest::ModalScript previa([&](QDialog& d) {
    paginas = dynamic_cast<TfrmVisualizaEtiqueta&>(d).Impressao().Paginas();
    return 0;
  });
  f.btImprimirClick();
  EXPECT_EQ(previa.shown(), QStringList{QStringLiteral("TfrmVisualizaEtiqueta")});
  EXPECT_EQ(paginas, 1);
  // Three copies of CAFÉ from the first insertion plus one BOLO; the unticked row adds none.
  EXPECT_EQ(f.cdsEtiqueta->RecordCount(), 4);
  EXPECT_TRUE(f.edCodProduto->text().isEmpty());
  EXPECT_EQ(p.RecordCount(), 3);  // the list stays

  // The price is the one inserted, 1234.5, and ValorPrazo comes from valor_tabela2. The dates are
  // stored but print empty after v and f, and a field name that does not exist stays in its
  // brackets.
  const QString cafe = QStringLiteral(
      "<7891000315507> CAFÉ ESPECIAL 500G ; R$ 1.234,50 ; R$ 1.300,00 ; 1 ; RESTAURANTE KESTROVA ; TORRA MÉDIA ; v f ;"
      " KESTROVA COMERCIO DE ALIMENTOS LTDA ; [naoexiste]");
  // BOLO shows the fallbacks: its number 2 stands in for the empty barcode and the null
  // valor_tabela2 prints as R$ 0,00. Its R$ 2,00 is the price typed in the form, not the 9.9 of
  // the record.
  EXPECT_EQ(linhas(kvtest::TextoPdf(f.ArquivoPdf)),
            (QStringList{cafe, cafe, cafe,
                         QStringLiteral("<2> BOLO DE FUBÁ ; R$ 2,00 ; R$ 0,00 ; 2 ; RESTAURANTE KESTROVA ; ; v f ;"
                                        " KESTROVA COMERCIO DE ALIMENTOS LTDA ; [naoexiste]")}));
  QFile::remove(f.ArquivoPdf);
}

TEST_F(EtiquetaTest, AShopsLabelsCarryTheDatesAndTheLabelsRunOverPages) {
  // Replaces the 0 stored by the fixture; with 1 the dates of the product reach the label.
  ExecutaSQLTexto(QStringLiteral("update empresas set ramo_atividade = 1 where emp_001 = 1"));
  TfrmEtiquetaProduto f(nullptr);
  f.FormShow();
  // By height alone a page of 40 would take five labels of 8, so two a page shows that Linhas sets
  // the limit.
  escolherModelo(f, QStringLiteral("Duas por pagina"), QString::fromUtf8(kModeloLista).arg(40).arg(2));
  f.edCodProduto->setText(QStringLiteral("7891000315507"));
  f.edCodProdutoExit();
  f.edCopias->setText(QStringLiteral("5"));
  f.btInserirClick();
  kvtest::ModalScript previa([](QDialog&) { return 0; });
  f.btImprimirClick();
  const QStringList l = linhas(kvtest::TextoPdf(f.ArquivoPdf));
  ASSERT_EQ(l.size(), 7);  // 2 + 2 + 1 labels on three pages
  // Five labels and two page marks make the seven lines.
  EXPECT_EQ(l.count(QStringLiteral("--")), 2);
  EXPECT_EQ(l.at(2), QStringLiteral("--"));
  EXPECT_TRUE(l.first().contains(QStringLiteral("v31/01/2027 f30/11/2026"))) << l.first().toStdString();
  QFile::remove(f.ArquivoPdf);
}

TEST_F(EtiquetaTest, ThePreviewSendsThePagesToThePrinterChosenInThePrintDialog) {
  TfrmEtiquetaProduto f(nullptr);
  f.FormShow();
  escolherModelo(f, QStringLiteral("Lista"), QString::fromUtf8(kModeloLista).arg(297).arg(0));
  f.edCodProduto->setText(QStringLiteral("7891000315507"));
  f.edCodProdutoExit();
  f.btInserirClick();
  const QString impresso = QDir(programDir()).filePath(QStringLiteral("impressora.pdf"));
  // Called twice, the second time from within the first: btImprimirClick of the preview opens the
  // print dialog, which is not a TfrmVisualizaEtiqueta and falls through to the printer setup.
  kvtest::ModalScript modal([&](QDialog& d) {
    if (auto* previa = dynamic_cast<TfrmVisualizaEtiqueta*>(&d)) {
      previa->btImprimirClick();
      return 0;
    }
    // The print dialog: the printer writes into a file here.
    QPrinter* impressora = dynamic_cast<QPrintDialog&>(d).printer();
    // PDF output needs no installed printer, and gives a file whose text can be read back.
    impressora->setOutputFormat(QPrinter::PdfFormat);
    impressora->setOutputFileName(impresso);
    // Accepting is what lets the preview go on and print.
    return static_cast<int>(QDialog::Accepted);
  });
  f.btImprimirClick();
  ASSERT_EQ(modal.shown().size(), 2u);
  ASSERT_TRUE(QFile::exists(impresso));
  const QString impressoTexto = kvtest::TextoPdf(impresso);
  // value(0) gives an empty string when no text came out, so the check fails with its message
  // instead of reading past the list.
  EXPECT_TRUE(linhas(impressoTexto).value(0).startsWith(QStringLiteral("<7891000315507> CAFÉ ESPECIAL 500G ; R$ 1.234,50")))
      << impressoTexto.toStdString();
  QFile::remove(f.ArquivoPdf);
}

TEST_F(EtiquetaTest, PrintRefusalsEditAndBrokenTemplates) {
  // Declared before the form, so it is in place first and removed last.
  SistemaFalso sistema;
  TfrmEtiquetaProduto f(nullptr);
  f.FormShow();
  dialogos_->expectMessage(kAtencao, QStringLiteral("Formato de Etiqueta não selecionado!"));
  // A refusal shows its message and then throws, which ends the handler before any preview opens.
  EXPECT_THROW(f.btImprimirClick(), ui::AbortException);
  f.btEditarClick();  // no template chosen: nothing opens
  EXPECT_TRUE(sistema.iniciados.isEmpty());

  const QString arquivo = escolherModelo(f, QStringLiteral("Lista"), QString::fromUtf8(kModeloLista).arg(297).arg(0));
  f.btEditarClick();
  EXPECT_EQ(sistema.iniciados, (QList<QStringList>{{QStringLiteral("xdg-open"), arquivo}}));

  // One message for each of the three buttons pressed on the empty list.
  dialogos_->expectMessage(kAtencao, QStringLiteral("Não existem Produtos para Imprimir Etiqueta!")).times(3);
  EXPECT_THROW(f.btImprimirClick(), ui::AbortException);
  EXPECT_THROW(f.btMarcarClick(), ui::AbortException);
  EXPECT_THROW(f.btDesmarcarClick(), ui::AbortException);

  f.btInserirClick();  // every active product
  f.btDesmarcarClick();
  dialogos_->expectMessage(kAtencao, QStringLiteral("Não foi selecionado nenhum produto!"));
  // Moves off the first row, so that RecNo 1 below shows the refused print went back to the start.
  f.CdsProdutos->Last();
  EXPECT_THROW(f.btImprimirClick(), ui::AbortException);
  EXPECT_EQ(f.CdsProdutos->RecNo(), 1);
  f.btMarcarClick();
  f.btLimparClick();
  EXPECT_TRUE(f.CdsProdutos->IsEmpty());

  // Templates that make no sense raise with a message naming the file.
  struct Caso {
    const char* nome;
    const char* conteudo;
    const char* mensagem;
  } casos[] = {
      {"sem etiqueta", "[Pagina]\nLargura=100\n", "falta a seção [Etiqueta]"},
      {"não cabe", "[Pagina]\nLargura=50\nAltura=50\n[Etiqueta]\nLargura=30\nAltura=10\nColunas=2\n",
       "as etiquetas não cabem na página"},
      {"tipo", "[Etiqueta]\nLargura=30\nAltura=10\n[X]\nTipo=Foto\n", "tipo \"Foto\" desconhecido em [X]"},
      {"zero", "[Etiqueta]\nLargura=0\nAltura=10\n", "largura e altura da etiqueta devem ser maiores que zero"},
  };
  // In "não cabe" two columns of 30 need 60 on a page 50 wide. Each case overwrites the same file,
  // whose name without its folder must appear in the message.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const QString a = QDir(programDir()).filePath(QStringLiteral("modelo.etq"));
    QFile out(a);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(c.conteudo);
    out.close();
    try {
      ModeloEtiqueta::Ler(a);
      // Reached only if Ler accepted the template.
      ADD_FAILURE() << "aceito";
    } catch (const ErroModeloEtiqueta& e) {
      EXPECT_EQ(e.mensagem(), QStringLiteral("Modelo de etiqueta inválido (modelo.etq): ") + QString::fromUtf8(c.mensagem));
    }
  }
  // A missing file raises the same exception type as a malformed one.
  EXPECT_THROW(ModeloEtiqueta::Ler(QDir(programDir()).filePath(QStringLiteral("nenhum.etq"))), ErroModeloEtiqueta);
}

TEST_F(EtiquetaTest, TheTemplatesTheProgramWritesRenderEveryField) {
  const QString pasta = QDir(programDir()).filePath(QStringLiteral("modelos"));
  QDir().mkpath(pasta);
  CriarModelosEtiquetaPadrao(pasta);
  const QStringList arquivos = QDir(pasta).entryList({QStringLiteral("*.etq")}, QDir::Files, QDir::Name);
  ASSERT_EQ(arquivos.size(), 2);
  DadosEtiqueta d{{QStringLiteral("codigo"), QStringLiteral("7891000315507")},
                  {QStringLiteral("descricao"), QStringLiteral("CAFÉ ESPECIAL")},
                  {QStringLiteral("valor"), QStringLiteral("R$ 12,90")},
                  {QStringLiteral("empresa"), QStringLiteral("MERCADO")},
                  {QStringLiteral("discriminacao"), QStringLiteral("500G")}};
  for (const QString& a : arquivos) {
    SCOPED_TRACE(a.toStdString());
    const ModeloEtiqueta m = ModeloEtiqueta::Ler(QDir(pasta).filePath(a));
    // One label more than a page holds, so each template must start a second page whatever its
    // layout.
    ImpressaoEtiquetas impressao(m, QVector<DadosEtiqueta>(m.PorPagina() + 1, d), {});
    EXPECT_EQ(impressao.Paginas(), 2);
    const QString pdf = QDir(programDir()).filePath(QStringLiteral("padrao.pdf"));
    impressao.GerarPdf(pdf);
    const QString t = kvtest::TextoPdf(pdf);
    for (const char* parte : {"CAFÉ ESPECIAL", "R$ 12,90", "7891000315507", "MERCADO"})
      EXPECT_TRUE(t.contains(QString::fromUtf8(parte))) << parte << "\n" << t.toStdString();
    // An unknown field would stay in brackets, so a "[" here means the template uses a name the
    // data lacks.
    EXPECT_FALSE(t.contains(QLatin1Char('['))) << t.toStdString();
    // The page image of the preview has the template's size and something drawn on it.
    const QImage img = impressao.Pagina(0, 96);
    // Millimetres to pixels at 96 dpi: a width of 60 gives 60 / 25.4 * 96, about 226.8. The
    // tolerance covers rounding.
    EXPECT_NEAR(img.width(), m.larguraPagina / 25.4 * 96, 1.5);
    // Counts dark pixels; a blank page would give none.
    int escuros = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) escuros += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(escuros, 100);
  }
  // Code 128: set C for digits (an odd last one in set B), 11 modules a symbol, 13 for the stop.
  for (const char* valor : {"7891000315507", "12", "ABC-1"}) {
    const QVector<int> b = BarrasCode128(QString::fromLatin1(valor));
    int modulos = 0;
    for (int w : b) modulos += w;
    // The 13 digits take a start, six pairs, a set change with the last digit, and a check symbol:
    // 10 symbols, 10 * 11 + 13 = 123 modules. The others take one symbol a character, even "12": 4
    // symbols, 57 modules.
    const int simbolos = QString::fromLatin1(valor) == QLatin1String("7891000315507") ? 1 + 6 + 2 + 1 : 1 + static_cast<int>(strlen(valor)) + 1;
    EXPECT_EQ(modulos, simbolos * 11 + 13) << valor;
  }
}

}  // namespace
