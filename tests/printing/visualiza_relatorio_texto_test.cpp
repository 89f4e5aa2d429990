// The text preview of a receipt: tags removed, rules of the printer's width,
// "Confirmar" prints the tagged text, "Cancelar" prints nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>

#include "platform/app/AppPaths.h"
#include "platform/devices/PosPrinter.h"
#include "platform/ini/IniFile.h"
#include "printing/MenuImpressao.h"
#include "printing/RegistroFormularios.h"
#include "printing/VisualizaRelatorioTexto.h"
#include "shell/Settings.h"
#include "QtApp.h"
#include "TestDatabase.h"

namespace {

// Widgets need a QApplication, and there can be just one per process, so an existing instance is
// kept. The platform variable has to be set before the constructor, which reads it, and a value
// given from outside wins. All is static because QApplication keeps a reference to argc and uses
// argv for as long as it lives.
void garantirAplicacao() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nome[] = "test_fiscal_emission";
  static char* argv[] = {nome, nullptr};
  static QApplication app(argc, argv);
}

// Joins a real PosPrinter to a capturing port, so the tests read the bytes that would have gone to
// the device.
class VisualizaRelatorioTextoTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ProgramDirTest::SetUp();
    garantirAplicacao();
    // The factory holds its own shared copy of the capture, so every port it opens writes to the
    // same place and the capture stays alive as long as the printer may open one.
    p.setFabricaPorta([c = cap](const QString& e) { return std::make_unique<dev::PortaCaptura>(c, e); });
    DefinirPosPrinterPrincipal(&p);
    ini::IniFile f(app::resolve(QStringLiteral("impressoras.ini")));
    f.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), 0);
    f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("IMPRESSORA"), QStringLiteral("/dev/usb/lp0"));
  }
  void TearDown() override {
    // The main printer is a plain pointer to a member of this fixture, so it is withdrawn before
    // the member is destroyed.
    DefinirPosPrinterPrincipal(nullptr);
    kvtest::ProgramDirTest::TearDown();
  }
  dev::PosPrinter p;
  std::shared_ptr<dev::CapturaImpressao> cap = std::make_shared<dev::CapturaImpressao>();
};

// The name is given in small letters and comes back as CAIXA, which is also the section written in
// SetUp.
TEST_F(VisualizaRelatorioTextoTest, TextoSemTagsComRegrasDaLargura) {
  TfrmVisualizaRelatorioTexto frm(nullptr, QStringLiteral("caixa"), QStringLiteral("</zera><n>A</n>\r\n</linha_simples>"));
  EXPECT_EQ(frm.windowTitle(), QStringLiteral("Visualização do relatório"));
  EXPECT_EQ(frm.impressora(), QStringLiteral("CAIXA"));
  EXPECT_EQ(frm.numero_colunas(), 48);  // no older settings file of the printer
  struct Caso {
    QString texto;
    QString esperado;
  };
  // Only what stands between '<' and '>' goes; the content of a tag stays, so the x of the qrcode
  // is kept. Rule tags are matched without regard to case and become a full line of the form's
  // width.
  const std::vector<Caso> casos = {
      {QStringLiteral("Sem tags\r\n  nada muda"), QStringLiteral("Sem tags\r\n  nada muda")},
      {QStringLiteral("<ce><n>Título</n></ce>\r\n</LINHA_DUPLA>"), QStringLiteral("Título\r\n") + QString(48, QLatin1Char('='))},
      {QStringLiteral("a<qrcode>x</qrcode>b <sem fim"), QStringLiteral("axb ")},  // a "<" alone hides the rest
      {QStringLiteral("<>1<da>2</"), QStringLiteral("12")},
  };
  for (const Caso& c : casos) EXPECT_EQ(frm.removeTagsVUVE(c.texto), c.esperado) << c.texto.toStdString();
  EXPECT_EQ(frm.Memo1->toPlainText().remove(QLatin1Char('\r')), QStringLiteral("A\n") + QString(48, QLatin1Char('-')));
  EXPECT_TRUE(frm.Memo1->isReadOnly());
}

// The width is taken when the form is built. That is why a second form is created after COLUNAS is
// saved. The mere presence of the file, here an empty packet, replaces the default of 48 by the
// setting.
TEST_F(VisualizaRelatorioTextoTest, LarguraDoArquivoAntigoDaImpressora) {
  writeFile(QStringLiteral("CONF/IMP_CAIXA.xml"), QByteArray("<DATAPACKET/>"));
  {
    TfrmVisualizaRelatorioTexto frm(nullptr, QStringLiteral("CAIXA"), QStringLiteral("</linha_simples>"));
    EXPECT_EQ(frm.numero_colunas(), 0);  // the file is there and COLUNAS is not set: no rule
    EXPECT_EQ(frm.Memo1->toPlainText(), QString());
  }
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 32);
  TfrmVisualizaRelatorioTexto frm(nullptr, QStringLiteral("caixa"), QStringLiteral("</linha_simples>"));
  EXPECT_EQ(frm.Memo1->toPlainText(), QString(32, QLatin1Char('-')));
}

TEST_F(VisualizaRelatorioTextoTest, ConfirmarImprimeOTextoComTags) {
  const QString texto = QStringLiteral("<n>Pão</n>\r\n</linha_simples>\r\n");
  TfrmVisualizaRelatorioTexto frm(nullptr, QStringLiteral("caixa"), texto);
  frm.btConfirmaClick();
  // The CAIXA printer is a text printer: the tags are taken out at the printer.
  EXPECT_EQ(cap->jobs, QList<QByteArray>{QByteArray("P\x61o\r\n") + QByteArray(48, '-') + "\r\n"});
  EXPECT_EQ(cap->enderecos, QStringList{QStringLiteral("/dev/usb/lp0")});
  EXPECT_FALSE(p.Ativo());
  EXPECT_EQ(frm.result(), QDialog::Accepted);
}

// The result is Accepted even though nothing was printed, so a caller cannot take it as proof of a
// print; the error only reaches the status bar.
TEST_F(VisualizaRelatorioTextoTest, ImpressoraQueNaoConfiguraNaoImprimeEFecha) {
  cap->recusar = true;
  QStringList status;
  DefinirAvisoBarraStatus([&](const QString& t) { status << t; });
  TfrmVisualizaRelatorioTexto frm(nullptr, QStringLiteral("CAIXA"), QStringLiteral("x"));
  frm.btConfirmaClick();
  // The notice captures a local list by reference, so it is removed before the list goes out of
  // scope.
  DefinirAvisoBarraStatus(nullptr);
  EXPECT_TRUE(cap->bytes.isEmpty());
  EXPECT_FALSE(p.Ativo());
  EXPECT_EQ(frm.result(), QDialog::Accepted);
  EXPECT_EQ(status, QStringList{QStringLiteral("Erro Impressora POS: Conexão recusada")});
}

TEST_F(VisualizaRelatorioTextoTest, CancelarNaoImprime) {
  TfrmVisualizaRelatorioTexto frm(nullptr, QStringLiteral("CAIXA"), QStringLiteral("x"));
  frm.btCancelarClick();
  EXPECT_TRUE(cap->bytes.isEmpty());
  // Stricter than no bytes: the port was not even opened.
  EXPECT_EQ(cap->aberturas, 0);
  EXPECT_EQ(frm.result(), QDialog::Rejected);
}

// The callers of other subsystems open it by name, shown through the modal
// service: "Confirmar" prints the tagged text once, as it was composed.
TEST_F(VisualizaRelatorioTextoTest, AbertoPelaFabricaImprimeUmaVezAoConfirmar) {
  RegistrarFormulariosImpressao();
  ASSERT_TRUE(FormularioRegistrado(QStringLiteral("TfrmVisualizaRelatorioTexto")));
  const QString texto = QStringLiteral("</ce><n>CONTA</n>\r\nMesa <12\r\n");
  // The arguments go by position: the printer, then the tagged text.
  auto f = CriarFormulario(QStringLiteral("TfrmVisualizaRelatorioTexto"), nullptr, {QStringLiteral("caixa"), texto});
  auto& frm = dynamic_cast<TfrmVisualizaRelatorioTexto&>(*f);
  EXPECT_EQ(frm.impressora(), QStringLiteral("CAIXA"));
  EXPECT_EQ(frm.Memo1->toPlainText().remove(QLatin1Char('\r')), QStringLiteral("CONTA\nMesa "));  // hidden on screen only
  QString visto;
  // Installed before ShowModal, because it acts on the dialog while that call is running and its
  // return value ends it.
  kvtest::ModalScript modal([&](QDialog& d) {
    auto& v = dynamic_cast<TfrmVisualizaRelatorioTexto&>(d);
    visto = v.Memo1->toPlainText();
    v.btConfirmaClick();
    return v.result();
  });
  EXPECT_EQ(frm.ShowModal(), QDialog::Accepted);
  EXPECT_EQ(modal.shown().size(), 1);
  ASSERT_EQ(cap->jobs.size(), 1);
  EXPECT_EQ(cap->jobs[0], QByteArray("CONTA\r\nMesa <12\r\n"));  // the print keeps what the preview hides
  // Filled only inside the script, so it shows that the script met the form with its text already
  // loaded.
  EXPECT_FALSE(visto.isEmpty());
}

}  // namespace
