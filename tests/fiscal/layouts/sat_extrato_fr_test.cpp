// The template CF-e receipt: what a template receives (the eight data sets
// as golden dumps for a sale, a summary and a cancellation, the variable, the
// QR pictures, the hidden objects), the print kind back to normal after a
// failure, the template errors, the outputs and the default engine's refusal.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>

#include "apoio_layouts.h"
#include "fiscal/layouts/SATExtratoFR.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "fiscal/sat/VUVeSAT.h"
#include "support/FerramentasTeste.h"
#include "support/QtApp.h"
#include "support/TestDatabase.h"

using dfe::Currency;
using namespace vvnSAT;

namespace {

using kvtest::CarregarCFe;
using kvtest::CarregarCancelamento;

// These words are written into the golden dumps, so renaming one changes the goldens that hold a
// field of that type.
const char* nomeTipo(db::FieldType t) {
  switch (t) {
    case db::FieldType::String: return "texto";
    case db::FieldType::Integer: return "inteiro";
    case db::FieldType::Float: return "real";
    case db::FieldType::DateTime: return "data-hora";
    case db::FieldType::Blob: return "bytes";
    default: return "?";
  }
}

// Turns a field value into a stable text for the golden. The null test comes first, so a missing
// value reads <nulo> while an empty string reads "".
QString valor(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QStringLiteral("<nulo>");
  // Only the size of binary content is shown, which keeps picture bytes out of the goldens but
  // also means that a change of the same length goes unnoticed.
  if (v.typeId() == QMetaType::QByteArray) return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // A fixed four decimals, so 1234.5 is written as 1234.5000 and not in whatever short form the
  // number would take.
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'f', 4);
  if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) return QString::number(v.toLongLong());
  QString s = v.toString();
  // Line breaks inside a value are written out as \r and \n, so a field stays on one line of the
  // dump and the kind of break can be compared.
  s.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

// A data set as a template sees it: its fields with their types and sizes, and its rows.
QString Despejo(const QString& nome, db::MemTable& t) {
  QString r = QStringLiteral("== ") + nome + QLatin1Char('\n');
  for (const db::FieldDef& d : t.fieldDefs())
    r += QStringLiteral("  %1 %2 %3\n").arg(d.name, QString::fromLatin1(nomeTipo(d.type))).arg(d.size);
  int linha = 0;
  // Walks the live table and leaves its cursor past the last row, so whoever reads a field
  // afterwards has to call First() again.
  for (t.First(); !t.Eof(); t.Next()) {
    r += QStringLiteral("  -- linha %1\n").arg(++linha);
    for (int i = 0; i < t.FieldCount(); ++i)
      r += QStringLiteral("  %1 = %2\n").arg(t.Fields(i).FieldName(), valor(t.Fields(i).Value()));
  }
  return r;
}

// What the engine got, for the test to read.
struct Recebido {
  // Counts the calls to Preparar, failing ones included, which lets a test show that a refusal
  // came before the engine was reached.
  int preparacoes = 0;
  TExecucaoModeloFR execucao;
  // Text and not table pointers: the data sets belong to the component, which refills them on the
  // next print and may be gone when the test reads this.
  QString despejo;
  TTipoImpressao tipo = tiNormal;
  QStringList saidas;  // "preview", "imprimir", "pdf <file>", "pdf fluxo", "html <file>"
  // Makes Preparar throw, but only after it has recorded what it received.
  bool falhar = false;
  // The component made last by Novo(), not owned. It has to be alive whenever the engine prepares,
  // because its print kind is read there.
  const TVUVeSATExtratoFR* componente = nullptr;
};

// Takes the place of the template engine and records instead of rendering. The factory makes a new
// one when asked, and they share the fixture's Recebido, so the record outlives the engine that
// wrote it.
class MotorTeste : public TMotorModeloFR {
 public:
  explicit MotorTeste(Recebido& r) : r_(r) {}
  bool Preparar(const TExecucaoModeloFR& e) override {
    ++r_.preparacoes;
    r_.execucao = e;
    r_.despejo.clear();
    for (const auto& [nome, t] : e.dataSets) r_.despejo += Despejo(nome, *t);
    // The print kind can only be seen from inside the call: by the time a print form returns or
    // throws, it is tiNormal again.
    if (r_.componente) r_.tipo = r_.componente->TipoImpressao();
    if (r_.falhar) throw std::runtime_error("modelo com erro");
    return true;
  }
  void Previsualizar() override { r_.saidas << QStringLiteral("preview"); }
  void Imprimir() override { r_.saidas << QStringLiteral("imprimir"); }
  // A non-null destino wins and arquivo is then ignored. Both branches write a few bytes beginning
  // with %PDF, enough for the tests to tell that the output arrived.
  void ExportarPDF(const TExportacaoPDFFR& o, const QString& arquivo, QIODevice* destino) override {
    EXPECT_EQ(o.titulo, QStringLiteral("Extrato SAT"));
    if (destino) {
      destino->write("%PDF-1.4 teste");
      r_.saidas << QStringLiteral("pdf fluxo");
    } else {
      // A real file is created because SaidasPorFiltroEFluxo checks that ArquivoPDF() names an
      // existing one.
      QFile f(arquivo);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("%PDF-1.4 teste");
      r_.saidas << QStringLiteral("pdf ") + QFileInfo(arquivo).fileName();
    }
  }
  // Only the name is recorded and no HTML file is created, so a test cannot look for one on disk.
  void ExportarHTML(const QString& arquivo, bool) override { r_.saidas << QStringLiteral("html ") + QFileInfo(arquivo).fileName(); }

 private:
  Recebido& r_;
};

class SATExtratoFR : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    ProgramDirTest::SetUp();
    // Installing a factory returns the one in force before, which is kept for TearDown. The lambda
    // holds this fixture's address, so leaving it installed would let a later test call into a
    // destroyed object.
    anterior_ = DefinirMotorModeloExtrato([this] { return std::make_unique<MotorTeste>(recebido); });
  }
  void TearDown() override {
    DefinirMotorModeloExtrato(std::move(anterior_));
    ProgramDirTest::TearDown();
  }
  // Makes a component that can print at once: the template is given as text, so no file is needed,
  // and PDFs go to the test's own folder. It also becomes the component whose print kind the
  // engine records.
  std::unique_ptr<TVUVeSATExtratoFR> Novo() {
    auto e = std::make_unique<TVUVeSATExtratoFR>();
    e->FastExtrato = QStringLiteral("<TfrxReport/>");
    e->MostraPreview = false;
    e->setPathPDF(QDir(programDir()).filePath(QStringLiteral("pdf")) + QLatin1Char('/'));
    recebido.componente = e.get();
    return e;
  }
  static void ConferirOuro(const QString& texto, const QString& nome) {
    kvtest::ConferirOuro(texto, kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/layouts")) + QStringLiteral("/data/extrato_fr"), nome);
  }
  Recebido recebido;

 private:
  FabricaMotorModeloFR anterior_;
};

// Compares what the engine was given, not a rendered page: the data sets row by row, the
// isCancelado variable, the names of the pictures and the names of the hidden objects.
TEST_F(SATExtratoFR, DataSetsIguaisAoOuro) {
  struct Caso {
    const char* nome;
    const char* arquivo;
    TVUVeSATExtratoLayOut layOut;
    std::function<void(TVUVeSATExtratoFR&, vvnCFe::TCFe&)> ajustar;
  };
  const Caso casos[] = {
      {"venda", "normal_010_completo.xml", lCompleto,
       [](TVUVeSATExtratoFR& e, vvnCFe::TCFe& c) {
         // Besides a CNPJ consumer, the sale carries semicolons in the product name and in the
         // notes, an amount above a thousand and a logo path that names no file, so the golden
         // fixes how these reach the template.
         c.ide.tpAmb = dfe::taProducao;
         c.Dest.CNPJCPF = QStringLiteral("11222333000181");
         c.Det.Items(0).Prod.xProd = QStringLiteral("Vinho Tinto;750ml");
         c.Det.Items(0).Imposto.vItem12741 = Currency::DeDouble(1234.5);
         c.InfAdic.infCpl = QStringLiteral("Mesa 12;Garçom João");
         e.Logo = QStringLiteral("logo-que-nao-existe.bmp");
         e.Email = QStringLiteral("contato@fornoalenha.com.br");
         e.Site = QStringLiteral("www.fornoalenha.com.br");
         e.Usuario = QStringLiteral("caixa1");
       }},
      {"resumido", "simples_010_completo.xml", lResumido,
       [](TVUVeSATExtratoFR&, vvnCFe::TCFe& c) {
         // Empties the optional parts, namely the consumer, the change and the delivery street, so
         // the golden shows what a template receives when they are absent.
         c.Dest.Clear();
         c.Pagto.vTroco = Currency();
         c.Entrega.xLgr.clear();
         c.Det.Items(0).Prod.vOutro = Currency::DeDouble(2);
       }},
      {"cancelamento", "normal_010_completo.xml", lCancelamento, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto cfe = CarregarCFe(QString::fromLatin1(c.arquivo));
    auto canc = CarregarCancelamento();
    auto e = Novo();
    if (c.ajustar) c.ajustar(*e, *cfe);
    if (c.layOut == lCancelamento)
      e->ImprimirExtratoCancelamento(cfe.get(), canc.get());
    else if (c.layOut == lResumido)
      e->ImprimirExtratoResumido(cfe.get());
    else
      e->ImprimirExtrato(cfe.get());
    // A reference to the last recorded call; the next print overwrites it, so it is read
    // completely within this pass.
    const TExecucaoModeloFR& x = recebido.execucao;
    QString tudo = recebido.despejo;
    tudo += QStringLiteral("== isCancelado = %1\n").arg(x.variaveis.value(QStringLiteral("isCancelado")).toInt());
    tudo += QStringLiteral("== imagens: %1\n").arg(QStringList(x.imagens.keys()).join(QLatin1Char(' ')));
    tudo += QStringLiteral("== ocultos: %1\n").arg(x.ocultos.join(QLatin1Char(' ')));
    ConferirOuro(tudo, QString::fromLatin1(c.nome));
    // The kind recorded during the preparation must match the layout, while the component itself
    // is back at tiNormal once the call has returned.
    EXPECT_EQ(recebido.tipo, c.layOut == lCancelamento ? tiCancelado : c.layOut == lResumido ? tiResumido : tiNormal);
    EXPECT_EQ(e->TipoImpressao(), tiNormal);
    EXPECT_EQ(recebido.saidas, QStringList{QStringLiteral("imprimir")});
    // saidas only grows, so it is emptied for the next case's exact comparison. execucao and
    // despejo need no such step because Preparar replaces them.
    recebido.saidas.clear();
    // The QR pictures hold the texts, without the byte-order mark.
    const QString qrVenda = TVUVeSATExtratoClass::CalcularConteudoQRCode(*cfe);
    // Goes through whatever pictures were handed over. ImgQrCodeCancelado must hold the
    // cancellation's text; a picture under another name must hold the sale's.
    for (const QString& nome : x.imagens.keys()) {
      SCOPED_TRACE(nome.toStdString());
      const QByteArray lido = kvtest::LerModulos(x.imagens.value(nome));
      const QString esperado = nome == QLatin1String("ImgQrCodeCancelado")
                                   ? TVUVeSATExtratoClass::CalcularConteudoQRCode(
                                         canc->infCFe.ID, canc->ide.dhEmi, canc->Total.vCFe, canc->Dest.CNPJCPF,
                                         canc->ide.assinaturaQRCODE)
                                   : qrVenda;
      EXPECT_EQ(lido, esperado.toUtf8());
    }
  }
}

TEST_F(SATExtratoFR, TipoVoltaAoNormalDepoisDeUmErro) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  auto canc = CarregarCancelamento();
  auto e = Novo();
  // From here on Preparar throws after noting the print kind, so the kind set for the call can be
  // checked as well as its reset.
  recebido.falhar = true;
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  // The six print forms, each with the kind expected while it prepares: three that print and three
  // that write to the shared buffer.
  const std::vector<std::pair<TTipoImpressao, std::function<void()>>> ops = {
      {tiNormal, [&] { e->ImprimirExtrato(cfe.get()); }},
      {tiResumido, [&] { e->ImprimirExtratoResumido(cfe.get()); }},
      {tiCancelado, [&] { e->ImprimirExtratoCancelamento(cfe.get(), canc.get()); }},
      {tiNormal, [&] { e->ImprimirExtrato(&buf, cfe.get()); }},
      {tiResumido, [&] { e->ImprimirExtratoResumido(&buf, cfe.get()); }},
      {tiCancelado, [&] { e->ImprimirExtratoCancelamento(&buf, cfe.get(), canc.get()); }},
  };
  for (const auto& [tipo, op] : ops) {
    EXPECT_THROW(op(), std::runtime_error);
    EXPECT_EQ(recebido.tipo, tipo);
    EXPECT_EQ(e->TipoImpressao(), tiNormal);
    // A Stream left set after the exception would send a later print into a buffer that may no
    // longer exist.
    EXPECT_EQ(e->Stream, nullptr);
  }
  EXPECT_TRUE(b.isEmpty());
}

TEST_F(SATExtratoFR, ErrosDoModeloEMotorPadrao) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  const QString modelo = QDir(programDir()).filePath(QStringLiteral("extrato.fr3"));
  {
    QFile f(modelo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<TfrxReport Version=\"6\"/>");
  }
  // Prints with a fresh component and returns the message of the template error, or "<sem erro>"
  // when it printed. Other exception types are not caught and fail the test.
  auto erro = [&](const QString& fast) -> QString {
    auto e = Novo();
    e->FastExtrato = fast;
    try {
      e->ImprimirExtrato(cfe.get());
    } catch (const EVUVeSATExtratoFR& ex) {
      return ex.Message();
    }
    return QStringLiteral("<sem erro>");
  };
  // A template of blanks only counts as not set.
  EXPECT_EQ(erro(QStringLiteral("   ")), QStringLiteral("Caminho do arquivo de impressão do Extrato SAT não assinalado."));
  // This file is never created, and the message has to quote the path exactly as it was given.
  const QString falta = QDir(programDir()).filePath(QStringLiteral("falta.FR3"));
  EXPECT_EQ(erro(falta), QStringLiteral("Caminho do arquivo de impressão do Extrato SAT \"%1\" inválido.").arg(falta));
  // A lower-case ".fr3" names a file; any other text is the template itself.
  EXPECT_EQ(erro(modelo), QStringLiteral("<sem erro>"));
  // For a template on disk the engine receives both the path and the bytes read from it.
  EXPECT_EQ(recebido.execucao.arquivo, modelo);
  EXPECT_EQ(recebido.execucao.modelo, QByteArray("<TfrxReport Version=\"6\"/>"));
  EXPECT_EQ(erro(QStringLiteral("<TfrxReport Nome=\"Extrato ção\"/>")), QStringLiteral("<sem erro>"));
  EXPECT_TRUE(recebido.execucao.arquivo.isEmpty());
  // Template text reaches the engine as Latin-1: ç and ã become the single bytes E7 and E3, where
  // UTF-8 would use two bytes for each.
  EXPECT_EQ(recebido.execucao.modelo, QByteArray("<TfrxReport Nome=\"Extrato \xE7\xE3o\"/>"));

  // No template set: no prepared report; with one and no SAT component, nothing prepared either.
  auto e = Novo();
  e->FastExtrato.clear();
  EXPECT_EQ(e->PreparedReport(), nullptr);
  e->FastExtrato = QStringLiteral("<TfrxReport/>");
  EXPECT_EQ(e->PreparedReport(), nullptr);
  // No document and no SAT component: the base refuses before preparing.
  const int antes = recebido.preparacoes;
  EXPECT_THROW(e->ImprimirExtrato(), std::runtime_error);
  // The unchanged count shows that the engine was not called, so the exception did not come from a
  // failed preparation.
  EXPECT_EQ(recebido.preparacoes, antes);

  // Without an installed engine every template is refused, kinds back to normal.
  auto anterior = DefinirMotorModeloExtrato({});
  TVUVeSATExtratoFR padrao;
  padrao.FastExtrato = QStringLiteral("<TfrxReport/>");
  try {
    // The summary form is used because it changes the kind to tiResumido; with a plain sale the
    // tiNormal check below would pass even without a reset.
    padrao.ImprimirExtratoResumido(cfe.get());
    ADD_FAILURE() << "sem exceção";
  } catch (const EVUVeSATExtratoFR& ex) {
    EXPECT_EQ(ex.Message(), QStringLiteral("Modelo de extrato FastReport não suportado nesta versão."));
  }
  EXPECT_EQ(padrao.TipoImpressao(), tiNormal);
  // Puts the test engine's factory back, and TearDown then restores the one from before the test.
  DefinirMotorModeloExtrato(std::move(anterior));
}

TEST_F(SATExtratoFR, SaidasPorFiltroEFluxo) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  struct Caso {
    TVUVeSATExtratoFiltro filtro;
    const char* nomeDocumento;
    QString saida;
  };
  // Without a filter the receipt is printed. PDF, SVG and PNG all export a PDF here, and HTML
  // exports HTML. The default name is "Extrato SAT", and a given name has its extension replaced,
  // so "cupom.txt" comes out as "cupom.pdf".
  const Caso casos[] = {
      {fiNenhum, "", QStringLiteral("imprimir")},
      {fiPDF, "", QStringLiteral("pdf Extrato SAT.pdf")},
      {fiSVG, "cupom.txt", QStringLiteral("pdf cupom.pdf")},
      {fiPNG, "", QStringLiteral("pdf Extrato SAT.pdf")},
      {fiHTML, "", QStringLiteral("html Extrato SAT.html")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.saida.toStdString());
    recebido.saidas.clear();
    auto e = Novo();
    e->Filtro = c.filtro;
    if (*c.nomeDocumento) e->setNomeDocumento(QString::fromLatin1(c.nomeDocumento));
    e->ImprimirExtrato(cfe.get());
    EXPECT_EQ(recebido.saidas, QStringList{c.saida});
    // HTML is left out because the test engine writes no file for it.
    if (c.filtro == fiPDF || c.filtro == fiSVG || c.filtro == fiPNG) {
      EXPECT_TRUE(QFileInfo(e->ArquivoPDF()).isFile()) << e->ArquivoPDF().toStdString();
      // After the export NomeDocumento holds the real file name, extension included: "cupom.txt"
      // now reads "cupom.pdf".
      EXPECT_EQ(e->NomeDocumento(), QFileInfo(e->ArquivoPDF()).fileName());
    }
  }
  // The stream forms write the PDF into the stream whatever Filtro says.
  for (TVUVeSATExtratoFiltro filtro : {fiNenhum, fiHTML, fiPDF}) {
    recebido.saidas.clear();
    auto e = Novo();
    e->Filtro = filtro;
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    e->ImprimirExtrato(&buf, cfe.get());
    // Exactly one output is expected, so a stream form that also printed or wrote a file would
    // fail here.
    EXPECT_EQ(recebido.saidas, QStringList{QStringLiteral("pdf fluxo")});
    EXPECT_TRUE(b.startsWith("%PDF"));
    EXPECT_EQ(e->Filtro, filtro);
  }
}


TEST_F(SATExtratoFR, RelatorioPreparadoDoComponenteSATEACancelamentoGuardado) {
  // Declared before the component that will point to it, so it is destroyed after that component.
  vvnSAT::TVUVeSAT sat;
  auto canc = CarregarCancelamento();
  auto e = Novo();
  e->setVUVeSAT(&sat);
  // The SAT component's documents: its CF-e and the cancellation it holds.
  ASSERT_TRUE(sat.CFe.LoadFromFile(kvtest::DadosSAT(QStringLiteral("normal_010_completo.xml"))));
  // Passed as a plain pointer while canc still owns the document; it is set back to null further
  // down, before canc is released.
  sat.CFeCanc = canc.get();
  ASSERT_NE(e->PreparedReport(), nullptr);
  auto campo = [&](const char* nome) {
    // The dump made during the preparation left the cursor past the last row, so the table is
    // rewound before each read.
    e->cdsIdentificacao.First();
    return e->cdsIdentificacao.FieldByName(QString::fromLatin1(nome)).Value();
  };
  EXPECT_EQ(campo("Id").toString(), sat.CFe.infCFe.ID);
  EXPECT_EQ(campo("IdCanc").toString(), canc->infCFe.ID);
  // The variable stays 0 although IdCanc is filled: holding a cancellation does not turn the
  // sale's report into a cancellation receipt.
  EXPECT_EQ(recebido.execucao.variaveis.value(QStringLiteral("isCancelado")).toInt(), 0);
  // A later sale receipt keeps the held cancellation's fields.
  sat.CFeCanc = nullptr;
  auto outra = CarregarCFe(QStringLiteral("simples_010_completo.xml"));
  e->ImprimirExtrato(outra.get());
  EXPECT_EQ(campo("Id").toString(), outra->infCFe.ID);
  // The component's CFeCanc is null by now and the print call names only a sale, so this key can
  // only come from what the receipt kept from the earlier preparation.
  EXPECT_EQ(campo("IdCanc").toString(), canc->infCFe.ID);
  // The template is still set, so the null report that follows is due to the detached SAT
  // component alone.
  e->setVUVeSAT(nullptr);
  EXPECT_EQ(e->PreparedReport(), nullptr);
}

}  // namespace
