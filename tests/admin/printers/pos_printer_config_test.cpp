// The ESC/POS options form and test bench: the option keys loaded clamped and
// written on every close, the sample texts, the prints on a capture port, the
// status text, the drawer, and the serial-port dialog.
#include <gtest/gtest.h>

#include <QCloseEvent>

#include "admin/printers/RegistroFormularios.h"
#include "admin/printers/TFrmPosPrinterConfig.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "shell/forms/FormFactory.h"
#include "TestDatabase.h"

namespace {

// The order matters, because opcoes returns its list in this order and a test compares it whole; a
// new key has to be added to both. MODELO, COLUNAS, SERVIDOR and IMPRESSORA are left out, as this
// form must not write them.
const char* const kChavesOpcoes[] = {"ESPACOENTRELINHAS", "LINHASBUFFER", "LINHASPULAR", "PAGINADECODIGO", "LARGURA",
                                     "ALTURA", "TIPO", "LARGURAMODULO", "ERRORLEVEL", "KC1", "KC2", "FATORX", "FATORY",
                                     "ARQLOG", "CONTROLEPORTA", "TRADUZIRTAGS", "IGNORARTAGS", "HRI", "IMP_58",
                                     "CORTE_PARCIAL"};

// Opens the options form for one section with a capture port in place of a real printer. Tests
// seed the ini file before calling abrir, then work on the fields and button handlers directly and
// look at the text page, the printer object, the captured bytes or the file.
class PosPrinterConfigTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
  }
  static ini::IniFile impressoras() { return ini::IniFile(app::resolve(QStringLiteral("impressoras.ini"))); }
  // The section goes to the constructor, which already loads the fields, so stored values must
  // exist before this call. Modelo and Porta are set afterwards, as they are when the form is
  // opened by name. Ports made by forms of the same test record into the one cap.
  std::unique_ptr<TFrmPosPrinterConfig> abrir(const QString& secao, int modelo = 1,
                                              const QString& porta = QStringLiteral("\\\\PC1\\EPSON")) {
    auto f = std::make_unique<TFrmPosPrinterConfig>(nullptr, secao);
    f->Modelo = modelo;
    f->Porta = porta;
    f->VUVePosPrinter1.setFabricaPorta([c = cap](const QString& e) { return std::make_unique<dev::PortaCaptura>(c, e); });
    return f;
  }
  // The twenty option keys of a section, "KEY=value" ("?" where missing).
  static QStringList opcoes(const QString& s) {
    // Values are compared as stored text, so flags appear as 0 or 1.
    const ini::IniFile f = impressoras();
    QStringList v;
    for (const char* k : kChavesOpcoes)
      v << QString::fromLatin1(k) + QLatin1Char('=') + f.ReadString(s, QString::fromLatin1(k), QStringLiteral("?"));
    return v;
  }
  static QStringList linhas(const TFrmPosPrinterConfig& f) { return f.mImp->toPlainText().split(QLatin1Char('\n')); }
  std::shared_ptr<dev::CapturaImpressao> cap = std::make_shared<dev::CapturaImpressao>();
};

TEST_F(PosPrinterConfigTest, SecaoSemOpcoesAbreComOsPadroesTrazidosAosLimites) {
  auto f = abrir(QStringLiteral("COZINHA"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Configuração de impressora ESC/POS - COZINHA"));
  EXPECT_EQ(f->pgLog->currentWidget(), f->tsImprimir);
  // Some fields do not start at zero: with nothing stored, the two logo key codes show 32, and
  // TIPO, LARGURAMODULO and the logo factors show 1.
  const QList<std::pair<QSpinBox*, int>> esperados = {
      {f->seColunas, 48},     {f->seEspacos, 0},   {f->seBuffer, 0},   {f->seLinhasPular, 5},
      {f->seBarrasLargura, 0}, {f->seBarrasAltura, 0}, {f->seQRCodeTipo, 1}, {f->seQRCodeLarguraModulo, 1},
      {f->seQRCodeErrorLevel, 0}, {f->seLogoKC1, 32}, {f->seLogoKC2, 32}, {f->seLogoFatorX, 1}, {f->seLogoFatorY, 1}};
  // The object name is printed on failure, since the values alone would not tell which field was
  // wrong.
  for (const auto& [campo, valor] : esperados) EXPECT_EQ(campo->value(), valor) << campo->objectName().toStdString();
  EXPECT_EQ(f->cbxPagCodigo->currentText(), QStringLiteral("pcNone"));
  EXPECT_TRUE(f->cbTraduzirTags->isChecked());
  for (QCheckBox* c : {f->cbIgnorarTags, f->cbControlePorta, f->cbImp58, f->cbCorteParcial, f->cbHRI})
    EXPECT_FALSE(c->isChecked()) << c->text().toStdString();

  // Stored values outside a field's range come to its nearest bound.
  ini::IniFile ini = impressoras();
  // Each number is outside its field: 9 comes up as 5, 200 as 126, and -3 as 0. The 6 is valid and
  // is the position in the code page list, which shows it as pc1252.
  ini.WriteInteger(QStringLiteral("BAR"), QStringLiteral("LARGURA"), 9);
  ini.WriteInteger(QStringLiteral("BAR"), QStringLiteral("KC1"), 200);
  ini.WriteInteger(QStringLiteral("BAR"), QStringLiteral("ESPACOENTRELINHAS"), -3);
  ini.WriteInteger(QStringLiteral("BAR"), QStringLiteral("PAGINADECODIGO"), 6);
  auto g = abrir(QStringLiteral("BAR"));
  EXPECT_EQ(g->seBarrasLargura->value(), 5);
  EXPECT_EQ(g->seLogoKC1->value(), 126);
  EXPECT_EQ(g->seEspacos->value(), 0);
  EXPECT_EQ(g->cbxPagCodigo->currentText(), QStringLiteral("pc1252"));
}

TEST_F(PosPrinterConfigTest, NomeEmBrancoAbortaACriacaoSemMensagem) {
  // Needed before CriarFormulario, which knows the form only by its registered class name.
  RegistrarFormulariosImpressoras();
  ScriptedDialogs d;
  // A name of blanks counts as empty. The constructor gives up with AbortException, and the empty
  // dialog list below shows that the user sees no message.
  EXPECT_THROW(CriarFormulario(QStringLiteral("TFrmPosPrinterConfig"), nullptr, {QStringLiteral("  ")}), ui::AbortException);
  EXPECT_TRUE(d.shown().empty());
  auto f = CriarFormulario(QStringLiteral("TFrmPosPrinterConfig"), nullptr, {QStringLiteral("CAIXA")});
  EXPECT_TRUE(dynamic_cast<TFrmPosPrinterConfig*>(f.get()));
  // setProperty returns true only for a declared property, so this checks that the caller can set
  // Modelo and Porta by name.
  EXPECT_TRUE(f->setProperty("Modelo", 2));
  EXPECT_TRUE(f->setProperty("Porta", QStringLiteral("COM3")));
  EXPECT_EQ(dynamic_cast<TFrmPosPrinterConfig&>(*f).Porta, QStringLiteral("COM3"));
}

TEST_F(PosPrinterConfigTest, TodoFechamentoGravaAsVinteChavesENuncaAsDaLinha) {
  ini::IniFile ini = impressoras();
  // MODELO and COLUNAS belong to the printer's row in the settings form, and are stored to prove
  // that closing this form leaves them alone.
  ini.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), 2);
  ini.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("COLUNAS"), 42);
  ini.WriteString(QStringLiteral("CAIXA"), QStringLiteral("ARQLOG"), QStringLiteral("caixa.log"));
  {
    auto f = abrir(QStringLiteral("CAIXA"));
    // The width can be changed here for trying out prints, but it is not saved: COLUNAS must still
    // read 42 after closing.
    f->seColunas->setValue(32);
    f->seLinhasPular->setValue(7);
    f->cbxPagCodigo->setCurrentIndex(2);
    f->cbImp58->setChecked(true);
    f->seLogoFatorY->setValue(3);
    f->close();  // the window's close button
  }
  // Changed options and untouched ones are written together, and ARQLOG comes back as loaded
  // although no field was edited for it.
  EXPECT_EQ(opcoes(QStringLiteral("CAIXA")),
            (QStringList{"ESPACOENTRELINHAS=0", "LINHASBUFFER=0", "LINHASPULAR=7", "PAGINADECODIGO=2", "LARGURA=0",
                         "ALTURA=0", "TIPO=1", "LARGURAMODULO=1", "ERRORLEVEL=0", "KC1=32", "KC2=32", "FATORX=1",
                         "FATORY=3", "ARQLOG=caixa.log", "CONTROLEPORTA=0", "TRADUZIRTAGS=1", "IGNORARTAGS=0", "HRI=0",
                         "IMP_58=1", "CORTE_PARCIAL=0"}));
  const ini::IniFile depois = impressoras();
  EXPECT_EQ(depois.ReadString(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), QString()), QStringLiteral("2"));
  EXPECT_EQ(depois.ReadString(QStringLiteral("CAIXA"), QStringLiteral("COLUNAS"), QString()), QStringLiteral("42"));
  // These two were not stored before, so their mere presence would mean that the form wrote keys
  // that are not its own.
  for (const char* k : {"SERVIDOR", "IMPRESSORA"})
    EXPECT_FALSE(depois.ValueExists(QStringLiteral("CAIXA"), QString::fromLatin1(k))) << k;

  // "Gravar" closes too, and an ExibirModal ending by done() writes as well.
  auto g = abrir(QStringLiteral("BAR"));
  g->cbCorteParcial->setChecked(true);
  g->bGravarClick();
  EXPECT_TRUE(opcoes(QStringLiteral("BAR")).contains(QStringLiteral("CORTE_PARCIAL=1")));
  // Saving also applies the options to the printer object, so the cut type follows the check box.
  EXPECT_EQ(g->VUVePosPrinter1.TipoCorte, dev::ctParcial);
  // Changed after the first save, so the HRI=1 found below can only come from the write made by
  // reject().
  g->cbHRI->setChecked(true);
  g->reject();
  EXPECT_TRUE(opcoes(QStringLiteral("BAR")).contains(QStringLiteral("HRI=1")));
}

TEST_F(PosPrinterConfigTest, CamposNumericosChegamAImpressoraAoMudar) {
  auto f = abrir(QStringLiteral("COZINHA"));
  // Number fields and the code page list act on the printer as soon as they change, so no apply
  // call stands between these edits and the checks.
  f->seColunas->setValue(40);
  f->seLogoKC1->setValue(65);
  f->cbxPagCodigo->setCurrentIndex(6);
  EXPECT_EQ(f->VUVePosPrinter1.ColunasFonteNormal, 40);
  EXPECT_EQ(f->VUVePosPrinter1.ConfigLogo.KeyCode1, 65);
  EXPECT_EQ(f->VUVePosPrinter1.PaginaDeCodigo, dev::pc1252);
  // Check boxes wait for the next apply.
  f->cbIgnorarTags->setChecked(true);
  // Still false, because a check box reaches the printer only through AplicarOpcoesPOS, called on
  // the next line.
  EXPECT_FALSE(f->VUVePosPrinter1.IgnorarTags);
  f->AplicarOpcoesPOS();
  EXPECT_TRUE(f->VUVePosPrinter1.IgnorarTags);
}

TEST_F(PosPrinterConfigTest, BotoesDeAmostraAcrescentamAsLinhas) {
  auto f = abrir(QStringLiteral("COZINHA"));
  f->seColunas->setValue(48);
  const QString regua80 = QStringLiteral("....+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8");
  f->bTagsFormatacaoClick();
  const QStringList pagina = linhas(*f);
  // Asserted first, because the fixed positions read below would be out of range on a shorter
  // page.
  ASSERT_EQ(pagina.size(), 37);
  // Asked of the printer and not written as numbers, so the expected page follows the same
  // calculation as the form.
  const int expandida = f->VUVePosPrinter1.ColunasFonteExpandida(), condensada = f->VUVePosPrinter1.ColunasFonteCondensada();
  // Below each heading stands the ruler cut to that font's column count, so a printed line that
  // wraps shows a wrong count.
  EXPECT_EQ(pagina.mid(0, 11),
            (QStringList{"</zera>", "</linha_dupla>", "FONTE NORMAL: 48 Colunas", regua80.left(48),
                         QStringLiteral("<e>EXPANDIDO: %1 Colunas").arg(expandida), regua80.left(expandida),
                         QStringLiteral("</e><c>CONDENSADO: %1 Colunas").arg(condensada), regua80.left(condensada),
                         "<e><c>EXPANDIDO + CONDENSADO: 32 Colunas", regua80.left(32), "</c></e><n>FONTE NEGRITO</N>"}));
  EXPECT_EQ(pagina.mid(34), (QStringList{"</FA>FONTE TIPO A", "FONTE NORMAL", "</corte_total>"}));

  // A ruler wider than its 80 characters gets blanks on its left.
  f->bLimparClick();
  EXPECT_EQ(f->mImp->toPlainText(), QString());
  // 84 columns are 4 more than the ruler has characters, so the line starts with 4 blanks. Index 3
  // is the ruler under the normal font heading.
  f->seColunas->setValue(84);
  f->bTagsFormatacaoClick();
  EXPECT_EQ(linhas(*f).at(3), QStringLiteral("    ") + regua80);

  // Pairs a button handler with the whole text it should produce, so one loop can run them through
  // a member pointer.
  struct Caso {
    void (TFrmPosPrinterConfig::*botao)();
    QStringList esperado;
  };
  const QList<Caso> casos = {
      {&TFrmPosPrinterConfig::bTagsTestInvalidasClick,
       {"</zera>", QStringLiteral("<CE>*** TESTE DE TAGS INVÁLIDAS ***</CE>"),
        QStringLiteral("<ce> <>tags inválidas no texto\">\">><<</CE>"), "<AD><da><ec></</A Direita</ad>",
        "</corte_total>"}},
      {&TFrmPosPrinterConfig::bTagsTestPageCodClick,
       {"</zera>", "</linha_dupla>", QStringLiteral("ÁÉÍÓÚáéíóúçÇãõÃÕÊêÀà"), "</corte_total>"}},
      {&TFrmPosPrinterConfig::bTagLogoClick,
       {"</zera>", "</ce>", "Logo: AB - FatorX: 2 - FatorY: 1", "</logo>", "</corte_total>"}},
  };
  // The key codes show up as characters in the sample: 65 and 66 give "AB". FatorY is not set and
  // stays at 1.
  f->seLogoKC1->setValue(65);
  f->seLogoKC2->setValue(66);
  f->seLogoFatorX->setValue(2);
  for (const Caso& c : casos) {
    // The handlers add to the text already there, so without clearing each comparison would also
    // see the previous sample.
    f->bLimparClick();
    (f.get()->*c.botao)();
    EXPECT_EQ(linhas(*f), c.esperado);
  }

  f->bLimparClick();
  f->bTagsAlinhamentoClick();
  const QStringList alinhamento = linhas(*f);
  ASSERT_EQ(alinhamento.size(), 29);
  EXPECT_EQ(alinhamento.mid(0, 4), (QStringList{"</zera>", "</linha_dupla>", "TEXTO NORMAL", "</ae>ALINHADO A ESQUERDA"}));
  EXPECT_EQ(alinhamento.at(7), QStringLiteral("<c>FONTE CONDENSADA</e>"));
  EXPECT_EQ(alinhamento.at(11), QStringLiteral("</fn></ce>ALINHADO NO CENTRO"));
  EXPECT_EQ(alinhamento.at(19), QStringLiteral("</fn></ad>ALINHADO A DIREITA"));
  EXPECT_EQ(alinhamento.mid(27), (QStringList{"</ae></fn>TEXTO NORMAL", "</corte_total>"}));

  f->bLimparClick();
  f->bTagsCodBarrasClick();
  const QStringList barras = linhas(*f);
  // Three opening lines, eleven codes with a caption and a tagged line each, ten separators
  // between them and the cut: 3 + 22 + 10 + 1 = 36.
  ASSERT_EQ(barras.size(), 3 + 11 * 2 + 10 + 1);
  EXPECT_EQ(barras.mid(0, 6), (QStringList{"</zera>", "</ce>", "</linha_dupla>", "EAN 8: 1234567", "<ean8>1234567</ean8>",
                                           "</Linha_Simples>"}));
  // The last code is followed by the cut directly, which is why there is one separator fewer than
  // there are codes.
  EXPECT_EQ(barras.mid(barras.size() - 3), (QStringList{"MSI: 1234567890", "<msi>1234567890</msi>", "</corte_total>"}));

  f->bLimparClick();
  f->bTagQRCodeClick();
  const QStringList qr = linhas(*f);
  ASSERT_EQ(qr.size(), 8);
  // The three codes sit on every second line, with the alignment tags for centre and right between
  // them.
  for (int i : {2, 4, 6}) EXPECT_TRUE(qr.at(i).startsWith(QStringLiteral("<qrcode>https://"))) << qr.at(i).toStdString();
  EXPECT_EQ(qr.at(3), QStringLiteral("</ce>"));
  EXPECT_EQ(qr.at(5), QStringLiteral("</ad>"));

  f->bLimparClick();
  f->bTagsTestHelpClick();
  // The help text is the printer's own tag list, so a tag added there appears here without a
  // change in the form.
  EXPECT_EQ(linhas(*f), f->VUVePosPrinter1.ListaTags());
}

TEST_F(PosPrinterConfigTest, ImprimirMandaOTextoEmUmaTarefaEDesativa) {
  auto f = abrir(QStringLiteral("COZINHA"));
  // Holds a tag pair to be turned into commands and a second line with accented letters. The job
  // must contain the word but not the tag itself.
  f->mImp->setPlainText(QStringLiteral("<n>PEDIDO</n>\nAÇÃO"));
  f->bImprimirClick();
  EXPECT_EQ(cap->enderecos, QStringList{QStringLiteral("\\\\PC1\\EPSON")});
  ASSERT_EQ(cap->jobs.size(), 1);
  EXPECT_TRUE(cap->jobs.at(0).contains("PEDIDO")) << cap->jobs.at(0).toHex(' ').toStdString();
  EXPECT_FALSE(cap->jobs.at(0).contains("<n>"));
  // Printing activates the printer by itself and must leave it inactive afterwards.
  EXPECT_FALSE(f->VUVePosPrinter1.Ativo());
  f->close();
}

TEST_F(PosPrinterConfigTest, LinhaALinhaStatusGavetaELog) {
  auto f = abrir(QStringLiteral("CAIXA"));
  // Applies the fields and activates by hand, because the buttons used below work on a printer
  // that is already active, unlike bImprimirClick.
  f->AplicarOpcoesPOS();
  f->VUVePosPrinter1.Ativar();

  f->bImpLinhaALinhaClick();
  // A copy, since the capture goes on collecting bytes from the later steps.
  const QByteArray impresso = cap->bytes;
  // This variant leaves out the combined font block, a heading and its ruler, so it has 35 lines
  // where the full page has 37.
  EXPECT_FALSE(impresso.contains("EXPANDIDO + CONDENSADO"));
  EXPECT_TRUE(impresso.contains("CONDENSADO: ")) << impresso.toStdString();
  const QStringList pagina = PaginaTesteFontesLinhaALinha(f->VUVePosPrinter1);
  EXPECT_EQ(pagina.size(), 35);
  EXPECT_EQ(pagina.at(8), QStringLiteral("</c><n>FONTE NEGRITO</N>"));
  EXPECT_EQ(pagina.at(33), QStringLiteral("</FN>FONTE NORMAL"));
  // Counts entries equal to the whole text, so "</FN>FONTE NORMAL" and the heading with the column
  // count are not included.
  EXPECT_EQ(pagina.count(QStringLiteral("FONTE NORMAL")), 1);

  struct Caso {
    // The bytes the port gives back when asked for the status. An empty array stands for a printer
    // that does not answer.
    QByteArray respostas;
    QString texto;
  };
  // Each status name is followed by a comma and a blank, so the trailing ", " belongs to the
  // expected text. The length 3 is given because zero bytes would cut the literal short, and a
  // missing answer must read as stErroLeitura and not as free of errors.
  const QList<Caso> casos = {
      {QByteArray("\x00\x00\x00", 3), QStringLiteral("Nennhum Erro encontrado")},
      {QByteArray("\x04\x00\x0c", 3), QStringLiteral("stPoucoPapel, stGavetaAberta, ")},
      {QByteArray("\x08\x44\x60", 3), QStringLiteral("stErro, stSemPapel, stOffLine, stTampaAberta, ")},
      {QByteArray(), QStringLiteral("stErroLeitura, ")},
  };
  for (const Caso& c : casos) {
    f->bLimparClick();
    // The replies must be loaded before the button is pressed, because the status is read within
    // that call.
    cap->respostas = c.respostas;
    f->bLeituraStatusClick();
    EXPECT_EQ(f->mImp->toPlainText(), c.texto) << c.respostas.toHex().toStdString();
  }

  // Drops what was printed before, so the comparison sees the drawer command alone.
  cap->bytes.clear();
  f->bAbrirGavetaClick();
  // ESC p is the ESC/POS pulse that opens a cash drawer. The length 5 is needed because the third
  // byte is zero.
  EXPECT_EQ(cap->bytes, QByteArray("\x1bp\x00\x19\x64", 5));

  // The log lines reach "Eventos Log" and still go to the printer's own file.
  f->VUVePosPrinter1.Modelo = dev::ppTexto;
  // Under the text model the same button has no drawer command to use, so it is expected to leave
  // a log line that names the model.
  f->bAbrirGavetaClick();
  EXPECT_TRUE(f->mLog->toPlainText().contains(QStringLiteral("AbrirGaveta: o modelo ppTexto não tem gaveta")))
      << f->mLog->toPlainText().toStdString();
}

TEST_F(PosPrinterConfigTest, StatusSemImpressoraAtivaNaoFechaOFormulario) {
  // The printer is not activated here, so asking for its status must fail.
  auto f = abrir(QStringLiteral("CAIXA"));
  ScriptedDialogs d;
  // Lets any message through, because the test cares that an error is shown and not how it is
  // worded.
  d.allowAll();
  // A real click runs the handler through its signal, as for a user, instead of calling it
  // directly from the test.
  f->bLeituraStatus->click();  // the error reaches the default display
  EXPECT_FALSE(d.shown().empty());
  EXPECT_EQ(f->mImp->toPlainText(), QString());
}

// ---------------------------------------------------------------- serial dialog

TEST_F(PosPrinterConfigTest, DialogoSerialOkCopiaEOCancelarNaoMuda) {
  auto f = abrir(QStringLiteral("CAIXA"));
  f->VUVePosPrinter1.Device.setParamsString(QStringLiteral("BAUD=19200 DATA=7 PARITY=E STOP=2 HANDSHAKE=NENHUM"));
  f->cbxPorta->setCurrentText(QStringLiteral("COM3"));
  // Kept in the form the device itself writes, so the later comparison does not depend on how the
  // text given above was laid out.
  const QString antes = f->VUVePosPrinter1.Device.ParamsString();

  QString mostrado;
  {
    // The script runs while the dialog is open and its return value ends it. The cast to a
    // reference throws if some other dialog was opened.
    kvtest::ModalScript modal([&](QDialog& d) {
      auto& s = dynamic_cast<TfrConfiguraSerial&>(d);
      mostrado = QStringList{s.cmbPortaSerial->currentText(), s.cmbBaudRate->currentText(), s.cmbDataBits->currentText(),
                             s.cmbParity->currentText(), s.cmbStopBits->currentText(), s.cmbHandShaking->currentText()}
                     .join(QLatin1Char('|'));
      // Changed after the shown values were recorded, so that cancelling has something to discard.
      s.cmbBaudRate->setCurrentText(QStringLiteral("115200"));
      s.cmbPortaSerial->setCurrentText(QStringLiteral("COM5"));
      s.btCancelarClick();
      return s.result();
    });
    f->btConfiguraPortaClick();
  }
  // The dialog starts from the printer's line settings and the form's port: PARITY=E shows as Even
  // and STOP=2 as 2.
  EXPECT_EQ(mostrado, QStringLiteral("COM3|19200|7|Even|2|Nenhum"));
  // The dialog edits a Device of its own, so cancelling leaves the printer's settings and the port
  // field as they were.
  EXPECT_EQ(f->VUVePosPrinter1.Device.ParamsString(), antes);
  EXPECT_EQ(f->cbxPorta->currentText(), QStringLiteral("COM3"));

  {
    kvtest::ModalScript modal([&](QDialog& d) {
      auto& s = dynamic_cast<TfrConfiguraSerial&>(d);
      s.cmbPortaSerial->setCurrentText(QStringLiteral("COM5"));
      s.cmbBaudRate->setCurrentText(QStringLiteral("115200"));
      // The list positions stand for values: parity index 1 must arrive as 'O' and stop bits index
      // 0 as 1.
      s.cmbParity->setCurrentIndex(1);
      s.cmbStopBits->setCurrentIndex(0);
      s.cmbHandShaking->setCurrentIndex(2);  // RTS/CTS: the device turns hardware flow on
      // The boxes must follow the device as soon as the handshake changes, before OK is pressed.
      // The list position also has to equal the enum value, so reordering the list would select
      // the wrong handshake.
      EXPECT_EQ(s.chHard->isChecked(), s.Device.HardFlow);
      EXPECT_EQ(s.chSoft->isChecked(), s.Device.SoftFlow);
      EXPECT_EQ(s.cmbHandShaking->currentIndex(), static_cast<int>(s.Device.HandShake));
      s.btOkClick();
      return s.result();
    });
    f->btConfiguraPortaClick();
  }
  EXPECT_EQ(f->cbxPorta->currentText(), QStringLiteral("COM5"));
  const dev::TParametrosSerial& p = f->VUVePosPrinter1.Device;
  EXPECT_EQ(p.Baud, 115200);
  // Not touched in the dialog, so the 7 set at the start has to pass through the OK copy
  // unchanged.
  EXPECT_EQ(p.DataBits, 7);
  EXPECT_EQ(p.Parity, 'O');
  EXPECT_EQ(p.StopBits, 1);
  EXPECT_EQ(p.HandShake, dev::TParametrosSerial::hsRTS_CTS);
  // Neither the port nor the line is stored.
  f->close();
  EXPECT_FALSE(impressoras().ReadString(QStringLiteral("CAIXA"), QStringLiteral("BAUD"), QString()).size());
}

}  // namespace
