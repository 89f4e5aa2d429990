// The printer settings form: the rows of the three pages loaded from and saved
// to the ini files, the test print on the form's own printer, and the forms it
// opens by class name.
#include <gtest/gtest.h>

#include <QFile>

#include "admin/printers/RegistroFormularios.h"
#include "admin/printers/TfrmConfiguracaoImpressoras.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "shell/forms/FormFactory.h"
#include "TestDatabase.h"

namespace {

using Linha = TfrmConfiguracaoImpressoras::LinhaImpressora;

// Gives the form a program directory with its own ini files and a running QApplication. A test
// seeds sections with secao, shows the form, edits rows found by linha, confirms, and reads the
// file back with chaves. The seeding has to come before FormShow, or the rows show only their
// defaults.
class ConfiguracaoImpressorasTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    // The base setup goes first, and the QApplication must exist before a test builds the form,
    // since Qt cannot create widgets without one.
    ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
  }
  // Makes a new IniFile on each call, so a check after confirming does not reuse an object opened
  // before the form wrote.
  ini::IniFile impressoras() const { return ini::IniFile(app::resolve(QStringLiteral("impressoras.ini"))); }
  ini::IniFile configuracao() const { return ini::IniFile(app::resolve(QStringLiteral("configuracao.ini"))); }
  // The numbers are written as given, without any limit, so tests can store widths such as 0, 1500
  // or -5 that the form itself would not offer.
  void secao(const QString& s, int modelo, int colunas, const QString& servidor, const QString& impressora) {
    ini::IniFile f = impressoras();
    f.WriteInteger(s, QStringLiteral("MODELO"), modelo);
    f.WriteInteger(s, QStringLiteral("COLUNAS"), colunas);
    f.WriteString(s, QStringLiteral("SERVIDOR"), servidor);
    f.WriteString(s, QStringLiteral("IMPRESSORA"), impressora);
  }
  // The four keys of a section as "MODELO|COLUNAS|SERVIDOR|IMPRESSORA" ("?" where a key is missing).
  QString chaves(const QString& s) const {
    const ini::IniFile f = impressoras();
    QStringList v;
    // The keys are read as text, so an empty value stays distinct from a missing key: "0|48||"
    // means SERVIDOR and IMPRESSORA were written empty, while "0|48|?|?" would mean they were not
    // written.
    for (const char* k : {"MODELO", "COLUNAS", "SERVIDOR", "IMPRESSORA"})
      v << f.ReadString(s, QString::fromLatin1(k), QStringLiteral("?"));
    return v.join(QLatin1Char('|'));
  }
  // Joins what the row shows as model, server, printer and width, so the width comes last here but
  // second in chaves. The model is the list's text, not its number. Rows of the standard page have
  // a cbColunas list; where that pointer is null the width comes from the seColunas spin box.
  static QString campos(const Linha& l) {
    return QStringList{l.cbModelo->currentText(), l.edServidor->text(), l.edImpressora->text(),
                       l.cbColunas ? l.cbColunas->currentText() : QString::number(l.seColunas->value())}
        .join(QLatin1Char('|'));
  }
  // Returns a reference into the form's own vector, so edits made through it act on the real row.
  // An unknown section throws, which gtest reports as a failure of that test.
  static Linha& linha(std::vector<Linha>& linhas, const QString& secao) {
    for (Linha& l : linhas)
      if (l.secao == secao) return l;
    throw std::runtime_error("linha inexistente");
  }
  // Confirms the form answering Yes to "Confirma as alterações?".
  static void confirmar(TfrmConfiguracaoImpressoras& f) {
    // The script must be in place before the click asks its question, and it ends with this
    // function, so it does not answer dialogs that come later in the test.
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma as alterações?")).answer(ui::Yes);
    f.btConfirmarClick();
  }
};

// ---------------------------------------------------------------- load

TEST_F(ConfiguracaoImpressorasTest, TerminalNovoMostraTodasAsLinhasComOsPadroes) {
  TfrmConfiguracaoImpressoras f(nullptr, -1);
  // Mode flags are set between construction and FormShow, so that they already hold when the form
  // prepares its pages.
  f.ModoImpressora = true;
  f.FormShow();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Configurações "));
  EXPECT_EQ(f.pcPrincipal->currentWidget(), f.tsImpressao);
  EXPECT_EQ(f.pcImpressao->currentWidget(), f.tsImpressorasPadrao);
  // Only the tab is hidden. Its ten rows still exist, as the checks on linhasNovas below show.
  EXPECT_FALSE(f.pcImpressao->isTabVisible(f.pcImpressao->indexOf(f.tsNovasImpressoras)));
  EXPECT_TRUE(f.pcImpressao->isTabVisible(f.pcImpressao->indexOf(f.tsMobile)));

  QStringList padrao, mobile;
  // Section and title are gathered into one list, so the single comparison after the loops checks
  // the number of rows, their order and their captions together.
  for (const Linha& l : f.linhasPadrao) {
    padrao << l.secao + QLatin1Char('=') + l.lbTitulo->text();
    // With no ini file a row shows model TEXTO, empty server and printer, and 48 columns.
    EXPECT_EQ(campos(l), QStringLiteral("TEXTO|||48")) << l.secao.toStdString();
    // An assertion and not an expectation, because the next lines dereference the button.
    ASSERT_TRUE(l.btSecao);
    EXPECT_EQ(l.btSecao->text(), l.secao);
    EXPECT_TRUE(l.btSecao->isHidden());
  }
  for (const Linha& l : f.linhasMobile) {
    mobile << l.secao + QLatin1Char('=') + l.lbTitulo->text();
    EXPECT_EQ(campos(l), QStringLiteral("TEXTO|||48")) << l.secao.toStdString();
  }
  // Section name and caption can differ: ESPETOS is shown as "Churrasqueira" and MOBILE as
  // "Mobile/Conta". The section is the key in the file, so changing a caption must not change it.
  EXPECT_EQ(padrao, (QStringList{"PIZZA=Pizza", "COZINHA=Cozinha", "BAR=Bar", "ESPETOS=Churrasqueira", "OUTROS=Outros",
                                 "CAIXA=Caixa", "DELIVERY=Delivery", "MOBILE=Mobile/Conta"}));
  EXPECT_EQ(mobile, (QStringList{"MOBILE_PIZZA=Pizza", "MOBILE_COZINHA=Cozinha", "MOBILE_BAR=Bar",
                                 "MOBILE_ESPETOS=Churrasqueira", "MOBILE_OUTROS=Outros"}));
  ASSERT_EQ(f.linhasNovas.size(), 10u);
  // Captions count from 1 and the vector from 0, so linhasNovas[0] is "Impressora 1" and keeps its
  // name in key IMP1.
  for (size_t i = 0; i < f.linhasNovas.size(); ++i) {
    const Linha& l = f.linhasNovas[i];
    EXPECT_EQ(l.lbTitulo->text(), QStringLiteral("Impressora %1").arg(i + 1));
    EXPECT_EQ(l.edNome->text(), QString());
    EXPECT_EQ(campos(l), QStringLiteral("TEXTO|||48"));
  }
  EXPECT_FALSE(f.ckReplicar->isChecked());
  EXPECT_FALSE(f.ckTrabalharMobile->isChecked());
}

// ---------------------------------------------------------------- load and save

TEST_F(ConfiguracaoImpressorasTest, CarregaEGravaAsTresPaginasMantendoAsOutrasChaves) {
  // MODELO holds the position in the model list: 1 shows as EPSON, 2 as BEMATECH, 3 as DARUMA, and
  // 0 is TEXTO.
  secao(QStringLiteral("COZINHA"), 1, 48, QStringLiteral("CAIXA01"), QStringLiteral("EPSON"));
  secao(QStringLiteral("CAIXA"), 2, 32, QStringLiteral("PC2"), QStringLiteral("BEMA"));
  secao(QStringLiteral("MOBILE_BAR"), 3, 58, QStringLiteral("PC3"), QStringLiteral("DARUMA"));
  secao(QStringLiteral("Sushi"), 1, 42, QString(), QStringLiteral("192.168.0.60:9100"));
  // These keys and the MAPA_IMPRESSORAS section have no field on the form, and are stored to prove
  // that a save leaves them alone. Both f0 and c0 are still alive when the form loads, so the test
  // relies on each write being visible to other IniFile objects at once.
  ini::IniFile f0 = impressoras();
  f0.WriteString(QStringLiteral("CAIXA"), QStringLiteral("ARQLOG"), QStringLiteral("caixa.log"));
  f0.WriteBool(QStringLiteral("CAIXA"), QStringLiteral("IMP_58"), true);
  f0.WriteInteger(QStringLiteral("Sushi"), QStringLiteral("PAGINADECODIGO"), 4);
  f0.WriteString(QStringLiteral("MAPA_IMPRESSORAS"), QStringLiteral("\\\\CAIXA01\\EPSON"), QStringLiteral("cups:TM20"));
  ini::IniFile c0 = configuracao();
  // An extra printer is stored in two places: its name under IMPn in configuracao.ini, and its
  // settings in impressoras.ini under a section with that name. IMP2 therefore leads row index 1
  // to the Sushi section.
  c0.WriteString(QStringLiteral("NOVAS_IMPRESSORAS"), QStringLiteral("IMP2"), QStringLiteral("Sushi"));
  c0.WriteString(QStringLiteral("NOVAS_IMPRESSORAS"), QStringLiteral("IMP4"), QStringLiteral("Doces"));
  c0.WriteBool(QStringLiteral("GERAL"), QStringLiteral("IMPMOBILE_ATIVO"), true);
  c0.WriteBool(QStringLiteral("GERAL"), QStringLiteral("IMPRESSORA_REPLICAR_PRODUCAO"), true);
  // Shares the GERAL section with the two check box keys, so it would be lost if the save rewrote
  // that whole section.
  c0.WriteString(QStringLiteral("GERAL"), QStringLiteral("CKUTILIZAGAVETA"), QStringLiteral("1"));

  TfrmConfiguracaoImpressoras f;
  f.FormShow();
  EXPECT_EQ(campos(linha(f.linhasPadrao, "COZINHA")), QStringLiteral("EPSON|CAIXA01|EPSON|48"));
  EXPECT_EQ(campos(linha(f.linhasPadrao, "CAIXA")), QStringLiteral("BEMATECH|PC2|BEMA|32"));
  // A width of 58 appears as it is because the mobile page uses a spin box; the standard page
  // offers just 32 and 48.
  EXPECT_EQ(campos(linha(f.linhasMobile, "MOBILE_BAR")), QStringLiteral("DARUMA|PC3|DARUMA|58"));
  EXPECT_EQ(f.linhasNovas[1].edNome->text(), QStringLiteral("Sushi"));
  EXPECT_EQ(campos(f.linhasNovas[1]), QStringLiteral("EPSON||192.168.0.60:9100|42"));
  EXPECT_EQ(f.linhasNovas[3].edNome->text(), QStringLiteral("Doces"));
  EXPECT_EQ(campos(f.linhasNovas[3]), QStringLiteral("TEXTO|||48"));  // a name without a section yet
  EXPECT_TRUE(f.ckReplicar->isChecked());
  EXPECT_TRUE(f.ckTrabalharMobile->isChecked());

  // Edits on every page.
  Linha& bar = linha(f.linhasPadrao, "BAR");
  // List positions are what gets saved: model index 1 becomes MODELO 1, and width index 0 becomes
  // COLUNAS 32. The checks below expect "1|32|BALCAO|TM20".
  bar.cbModelo->setCurrentIndex(1);
  bar.edServidor->setText(QStringLiteral("BALCAO"));
  bar.edImpressora->setText(QStringLiteral("TM20"));
  bar.cbColunas->setCurrentIndex(0);
  linha(f.linhasPadrao, "CAIXA").cbColunas->setCurrentIndex(1);
  linha(f.linhasMobile, "MOBILE_PIZZA").seColunas->setValue(40);
  linha(f.linhasMobile, "MOBILE_PIZZA").edImpressora->setText(QStringLiteral("/dev/usb/lp1"));
  // The blanks around the name test the trimming, since the section and IMP2 are both expected as
  // "Temaki". Model, width and printer stay as loaded from Sushi, so the renamed row must carry
  // them along.
  f.linhasNovas[1].edNome->setText(QStringLiteral(" Temaki "));
  // A row without a name has no section to write to, so this one must save just an empty IMP4.
  f.linhasNovas[3].edNome->clear();
  f.linhasNovas[6].edNome->setText(QStringLiteral("CHOPP"));
  f.linhasNovas[6].cbModelo->setCurrentIndex(2);
  f.linhasNovas[6].seColunas->setValue(64);
  f.ckReplicar->setChecked(false);
  f.ckTrabalharMobile->setChecked(false);
  bool fechou = false;
  // Watches the finished signal, because ConfirmouConfig alone would not show that the dialog
  // ended.
  QObject::connect(&f, &QDialog::finished, [&] { fechou = true; });
  confirmar(f);

  EXPECT_TRUE(fechou);
  EXPECT_TRUE(f.ConfirmouConfig);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // PIZZA had no section and was not edited, yet all four keys are written: confirming saves the
  // standard rows that still hold their defaults too.
  EXPECT_EQ(chaves(QStringLiteral("PIZZA")), QStringLiteral("0|48||"));
  EXPECT_EQ(chaves(QStringLiteral("COZINHA")), QStringLiteral("1|48|CAIXA01|EPSON"));
  EXPECT_EQ(chaves(QStringLiteral("BAR")), QStringLiteral("1|32|BALCAO|TM20"));
  EXPECT_EQ(chaves(QStringLiteral("CAIXA")), QStringLiteral("2|48|PC2|BEMA"));
  EXPECT_EQ(chaves(QStringLiteral("MOBILE")), QStringLiteral("0|48||"));
  EXPECT_EQ(chaves(QStringLiteral("MOBILE_PIZZA")), QStringLiteral("0|40||/dev/usb/lp1"));
  EXPECT_EQ(chaves(QStringLiteral("MOBILE_BAR")), QStringLiteral("3|58|PC3|DARUMA"));
  EXPECT_EQ(chaves(QStringLiteral("Temaki")), QStringLiteral("1|42||192.168.0.60:9100"));  // the row went to its new name
  EXPECT_EQ(chaves(QStringLiteral("CHOPP")), QStringLiteral("2|64||"));
  EXPECT_EQ(chaves(QStringLiteral("Sushi")), QStringLiteral("1|42||192.168.0.60:9100"));  // the old section stays
  // Doces existed only as a name. Clearing it must not leave a section behind in impressoras.ini.
  EXPECT_FALSE(impressoras().SectionExists(QStringLiteral("Doces")));
  // The other keys of each section, and the other sections, are untouched.
  const ini::IniFile f1 = impressoras();
  EXPECT_EQ(f1.ReadString(QStringLiteral("CAIXA"), QStringLiteral("ARQLOG"), QString()), QStringLiteral("caixa.log"));
  // The default passed is the opposite of the expected value, so a lost key fails here. The two
  // flags read from GERAL below use the same trick with true.
  EXPECT_TRUE(f1.ReadBool(QStringLiteral("CAIXA"), QStringLiteral("IMP_58"), false));
  EXPECT_EQ(f1.ReadInteger(QStringLiteral("Sushi"), QStringLiteral("PAGINADECODIGO"), 0), 4);
  EXPECT_EQ(f1.ReadString(QStringLiteral("MAPA_IMPRESSORAS"), QStringLiteral("\\\\CAIXA01\\EPSON"), QString()),
            QStringLiteral("cups:TM20"));
  // The ten names, the empty ones too.
  const ini::IniFile c1 = configuracao();
  QStringList nomes;
  for (int n = 1; n <= 10; ++n) {
    // Existence is checked apart from the value, because an empty name that was written and a key
    // that was skipped mean different things.
    EXPECT_TRUE(c1.ValueExists(QStringLiteral("NOVAS_IMPRESSORAS"), QStringLiteral("IMP%1").arg(n))) << n;
    nomes << c1.ReadString(QStringLiteral("NOVAS_IMPRESSORAS"), QStringLiteral("IMP%1").arg(n), QStringLiteral("?"));
  }
  // Position n - 1 holds IMPn: "Temaki" came from linhasNovas[1] and "CHOPP" from linhasNovas[6],
  // and the cleared IMP4 is empty.
  EXPECT_EQ(nomes, (QStringList{"", "Temaki", "", "", "", "", "CHOPP", "", "", ""}));
  EXPECT_FALSE(c1.ReadBool(QStringLiteral("GERAL"), QStringLiteral("IMPMOBILE_ATIVO"), true));
  EXPECT_FALSE(c1.ReadBool(QStringLiteral("GERAL"), QStringLiteral("IMPRESSORA_REPLICAR_PRODUCAO"), true));
  EXPECT_EQ(c1.ReadString(QStringLiteral("GERAL"), QStringLiteral("CKUTILIZAGAVETA"), QString()), QStringLiteral("1"));
}

// A standard row shows only "32" and "48" and a model list of four: a stored
// value the lists do not offer is kept as long as its list is not changed.
TEST_F(ConfiguracaoImpressorasTest, LinhaPadraoGuardaALarguraEOModeloQueNinguemMudou) {
  secao(QStringLiteral("PIZZA"), 1, 42, QStringLiteral("PC"), QStringLiteral("P1"));   // untouched
  secao(QStringLiteral("COZINHA"), 1, 42, QStringLiteral("PC"), QStringLiteral("P2"));  // 32 chosen again after 48
  secao(QStringLiteral("BAR"), 1, 0, QStringLiteral("PC"), QStringLiteral("P3"));       // untouched, converted without COLUNAS
  secao(QStringLiteral("ESPETOS"), 7, 48, QStringLiteral("PC"), QStringLiteral("P4"));  // a model outside the list
  secao(QStringLiteral("OUTROS"), 9, 48, QStringLiteral("PC"), QStringLiteral("P5"));   // the same, list changed
  TfrmConfiguracaoImpressoras f;
  f.FormShow();
  // The row shows 32, the first entry, although the file holds 42. Saving the displayed text would
  // therefore change the width of a row nobody touched.
  EXPECT_EQ(campos(linha(f.linhasPadrao, "PIZZA")), QStringLiteral("EPSON|PC|P1|32"));
  // Model 7 is not in the list, so the row falls back to showing TEXTO while the 7 has to survive
  // in the file.
  EXPECT_EQ(campos(linha(f.linhasPadrao, "ESPETOS")), QStringLiteral("TEXTO|PC|P4|48"));
  Linha& cozinha = linha(f.linhasPadrao, "COZINHA");
  // The list already stands at index 0, because 42 is shown as 32. Selecting 0 directly would
  // change nothing and emit no signal, so the test goes to 48 and back to make 32 a real choice.
  cozinha.cbColunas->setCurrentIndex(1);
  cozinha.cbColunas->setCurrentIndex(0);
  // Only the model list is changed here, so 9 gives way to 2 while the width stays at 48.
  linha(f.linhasPadrao, "OUTROS").cbModelo->setCurrentIndex(2);
  confirmar(f);
  EXPECT_EQ(chaves(QStringLiteral("PIZZA")), QStringLiteral("1|42|PC|P1"));
  EXPECT_EQ(chaves(QStringLiteral("COZINHA")), QStringLiteral("1|32|PC|P2"));
  // A stored width of 0 counts as a value to keep, not as a missing one to replace with 48.
  EXPECT_EQ(chaves(QStringLiteral("BAR")), QStringLiteral("1|0|PC|P3"));
  EXPECT_EQ(chaves(QStringLiteral("ESPETOS")), QStringLiteral("7|48|PC|P4"));
  EXPECT_EQ(chaves(QStringLiteral("OUTROS")), QStringLiteral("2|48|PC|P5"));
  // A second confirm, nothing touched, writes the same again.
  TfrmConfiguracaoImpressoras g;
  // The second form loads what the first one wrote, which proves that the fallback texts shown for
  // 42 and 7 did not turn into the stored values.
  g.FormShow();
  confirmar(g);
  EXPECT_EQ(chaves(QStringLiteral("PIZZA")), QStringLiteral("1|42|PC|P1"));
  EXPECT_EQ(chaves(QStringLiteral("ESPETOS")), QStringLiteral("7|48|PC|P4"));
}

// Spin box widths are held between 1 and 999: 0 and -5 come up as 1, 1500 as 999, and 42 is left
// as it is.
TEST_F(ConfiguracaoImpressorasTest, LarguraDasOutrasPaginasVemParaOIntervalo) {
  secao(QStringLiteral("MOBILE_PIZZA"), 0, 0, QString(), QStringLiteral("A"));
  secao(QStringLiteral("MOBILE_COZINHA"), 0, 1500, QString(), QStringLiteral("B"));
  secao(QStringLiteral("MOBILE_OUTROS"), 0, 42, QString(), QStringLiteral("C"));
  secao(QStringLiteral("EXTRA"), 0, -5, QString(), QStringLiteral("D"));
  // The EXTRA section is reached only through a name, so IMP1 must hold it before the form loads;
  // the row is then linhasNovas[0].
  configuracao().WriteString(QStringLiteral("NOVAS_IMPRESSORAS"), QStringLiteral("IMP1"), QStringLiteral("EXTRA"));
  TfrmConfiguracaoImpressoras f;
  f.FormShow();
  EXPECT_EQ(linha(f.linhasMobile, "MOBILE_PIZZA").seColunas->value(), 1);
  EXPECT_EQ(linha(f.linhasMobile, "MOBILE_COZINHA").seColunas->value(), 999);
  EXPECT_EQ(linha(f.linhasMobile, "MOBILE_OUTROS").seColunas->value(), 42);
  EXPECT_EQ(f.linhasNovas[0].seColunas->value(), 1);
  confirmar(f);
  // Unlike the standard page, these pages save the limited value even when nobody touched the row:
  // the stored 0 becomes 1 and 1500 becomes 999.
  EXPECT_EQ(chaves(QStringLiteral("MOBILE_PIZZA")), QStringLiteral("0|1||A"));
  EXPECT_EQ(chaves(QStringLiteral("MOBILE_COZINHA")), QStringLiteral("0|999||B"));
  EXPECT_EQ(chaves(QStringLiteral("MOBILE_OUTROS")), QStringLiteral("0|42||C"));
  EXPECT_EQ(chaves(QStringLiteral("EXTRA")), QStringLiteral("0|1||D"));
}

// Covers three ways out that must not save: answering No, the cancel button, and the close image
// on a second form.
TEST_F(ConfiguracaoImpressorasTest, NaoCancelarEFecharNaoGravamNada) {
  secao(QStringLiteral("CAIXA"), 1, 48, QStringLiteral("PC"), QStringLiteral("EPSON"));
  configuracao().WriteString(QStringLiteral("NOVAS_IMPRESSORAS"), QStringLiteral("IMP1"), QStringLiteral("SUSHI"));
  // The raw bytes are kept, so a rewrite that only reordered keys or changed spacing would fail
  // too.
  const QByteArray impAntes = readFile(QStringLiteral("impressoras.ini"));
  const QByteArray confAntes = readFile(QStringLiteral("configuracao.ini"));
  TfrmConfiguracaoImpressoras f;
  f.FormShow();
  // The edits touch data of both ini files, so an unwanted save of either one would show in the
  // byte comparison.
  linha(f.linhasPadrao, "CAIXA").edImpressora->setText(QStringLiteral("OUTRA"));
  f.linhasNovas[0].edNome->setText(QStringLiteral("TEMAKI"));
  f.ckReplicar->setChecked(true);
  bool fechou = false;
  QObject::connect(&f, &QDialog::finished, [&] { fechou = true; });
  {
    // The script is limited to this block, so cancelling afterwards runs without a prepared
    // answer.
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma as alterações?")).answer(ui::No);
    f.btConfirmarClick();
    // Asserted because the next two lines read the first element of the list.
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown().at(0).caption, QStringLiteral("ATENÇÃO"));
    // No is the default button, so pressing Enter by habit does not save.
    EXPECT_EQ(d.shown().at(0).defaultButton, ui::No);
  }
  EXPECT_FALSE(fechou);  // the form stays open
  EXPECT_FALSE(f.ConfirmouConfig);
  f.btCancelaClick();
  EXPECT_TRUE(fechou);
  TfrmConfiguracaoImpressoras g;
  g.FormShow();
  // The signal is emitted directly, which runs whatever is connected to the image without a
  // simulated mouse event.
  g.imgFechar->clicked();
  // Compared only after both forms have ended, so one check covers all the ways out above.
  EXPECT_EQ(readFile(QStringLiteral("impressoras.ini")), impAntes);
  EXPECT_EQ(readFile(QStringLiteral("configuracao.ini")), confAntes);
  EXPECT_FALSE(g.ConfirmouConfig);
}

TEST_F(ConfiguracaoImpressorasTest, ModoSalvarImpGravaSemPerguntar) {
  TfrmConfiguracaoImpressoras f;
  // In this mode btConfirmarClick saves at once. The flag changes only the question: the same four
  // keys are written, with the defaults for the fields left alone.
  f.ModoSalvarImp = true;
  f.FormShow();
  linha(f.linhasPadrao, "DELIVERY").edImpressora->setText(QStringLiteral("/dev/usb/lp0"));
  ScriptedDialogs d;  // any dialog would fail the test
  f.btConfirmarClick();
  EXPECT_TRUE(f.ConfirmouConfig);
  EXPECT_EQ(chaves(QStringLiteral("DELIVERY")), QStringLiteral("0|48||/dev/usb/lp0"));
}

// ---------------------------------------------------------------- test print

class TestePOSTest : public ConfiguracaoImpressorasTest {
 protected:
  // The order matters: the base creates the QApplication the form needs, and the capture port is
  // installed before any test print could open a real one. The factory holds its own copy of the
  // shared pointer, so all ports it makes record into the same cap.
  void SetUp() override {
    ConfiguracaoImpressorasTest::SetUp();
    f = std::make_unique<TfrmConfiguracaoImpressoras>();
    f->VUVePosPrinter1.setFabricaPorta([c = cap](const QString& e) { return std::make_unique<dev::PortaCaptura>(c, e); });
    f->FormShow();
  }
  // Built in SetUp and not in an initializer, because members are initialized before the
  // QApplication is ensured.
  std::unique_ptr<TfrmConfiguracaoImpressoras> f;
  // Destroyed before f, as it is declared after it. That does no harm, because the port factory
  // inside the form keeps its own reference to the capture.
  std::shared_ptr<dev::CapturaImpressao> cap = std::make_shared<dev::CapturaImpressao>();
};

TEST_F(TestePOSTest, ImpressoraDeTextoRecebeAsLinhasDoTesteNoEnderecoDaImpressora) {
  Linha& l = linha(f->linhasPadrao, "CAIXA");
  l.edServidor->setText(QStringLiteral("CAIXA01"));  // not part of a text printer's address
  l.edImpressora->setText(QStringLiteral("/dev/usb/lp0"));
  l.btTestar->click();
  // The row is still at model TEXTO, whose address is the printer field alone, so CAIXA01 must not
  // appear.
  EXPECT_EQ(cap->enderecos, QStringList{QStringLiteral("/dev/usb/lp0")});
  ASSERT_EQ(cap->jobs.size(), 1);
  // The rule of "=" is as long as the row's width, here 48. The text printer ends its lines with
  // CR LF, and five blank lines follow the message.
  EXPECT_EQ(cap->jobs.at(0), QByteArray("\r\n") + QByteArray(48, '=') + "\r\nTeste impressora /dev/usb/lp0 OK!\r\n" +
                                 QByteArray("\r\n").repeated(5));
  // The test print must switch the printer off again, or the next row would find it active with
  // the old address.
  EXPECT_FALSE(f->VUVePosPrinter1.Ativo());
}

TEST_F(TestePOSTest, ImpressoraEscPosRecebeOTesteNoCompartilhamento) {
  Linha& l = linha(f->linhasPadrao, "COZINHA");
  // Model 1 makes this an ESC/POS row, so server and printer are joined into a share path,
  // \\CAIXA01\POS80, and the lines end in LF alone.
  l.cbModelo->setCurrentIndex(1);
  l.edServidor->setText(QStringLiteral("CAIXA01"));
  l.edImpressora->setText(QStringLiteral("POS80"));
  // Index 0 is 32 columns, which is why the rule in the job has 32 signs and not the default 48.
  // None of these edits was saved: the test print uses what the row shows.
  l.cbColunas->setCurrentIndex(0);
  l.btTestar->click();
  EXPECT_EQ(cap->enderecos, QStringList{QStringLiteral("\\\\CAIXA01\\POS80")});
  ASSERT_EQ(cap->jobs.size(), 1);
  const QByteArray& job = cap->jobs.at(0);
  EXPECT_TRUE(job.startsWith(QByteArray("\x1b@\x1bt\x10", 5))) << job.toHex(' ').toStdString();  // Windows-1252
  EXPECT_TRUE(job.contains(QByteArray(32, '=') + "\nTeste impressora POS80 OK!\n")) << job.toHex(' ').toStdString();
  // The length is given because the cut command ends in a zero byte, which would otherwise end the
  // string early: five line feeds plus three command bytes make 8.
  EXPECT_TRUE(job.endsWith(QByteArray("\n\n\n\n\n\x1dV\x00", 8))) << job.toHex(' ').toStdString();  // full cut
  EXPECT_FALSE(f->VUVePosPrinter1.Ativo());

  // Without "Nome PC" the printer name is the address itself.
  l.edServidor->clear();
  l.edImpressora->setText(QStringLiteral("192.168.0.60:9100"));
  l.btTestar->click();
  EXPECT_EQ(cap->enderecos.last(), QStringLiteral("\\\\\\192.168.0.60:9100"));
}

TEST_F(TestePOSTest, FalhaAoAtivarEhMostradaEOTesteContinua) {
  // Makes the capture port refuse the connection, so the failure arises where a real port would
  // fail.
  cap->recusar = true;
  Linha& l = linha(f->linhasMobile, "MOBILE_BAR");
  l.edImpressora->setText(QStringLiteral("COM4"));
  ScriptedDialogs d;
  // Two messages are expected in this order. The first reports the failed activation; the test
  // print then carries on and fails again because the printer is not active.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Erro ao ativar a porta da impressora, verifique a porta!!! "
                                                           "Detalhe do erro:\r\nConexão recusada"));
  d.expectMessage(QStringLiteral("Vabro Food"), QStringLiteral("Erro na impressão: A impressora não está ativa"));
  f->btTestarClick(l);
  ASSERT_EQ(d.shown().size(), 2u);
  EXPECT_EQ(d.shown().at(0).icon, ui::Icon::Error);
  // A port that was refused must not receive a single byte.
  EXPECT_TRUE(cap->bytes.isEmpty());
}

TEST_F(TestePOSTest, ImpressoraExtraSemNomeNaoTestaNemAbreOpcoes) {
  // The row has a printer but no name. Without a name there is no section, so both buttons have to
  // stop before they open a port or a form.
  f->linhasNovas[2].edImpressora->setText(QStringLiteral("/dev/usb/lp0"));
  // This callback runs only if a dialog is executed, so merely reaching it fails the test.
  kvtest::ModalScript modal([](QDialog&) {
    ADD_FAILURE() << "nenhum formulário deveria abrir";
    return 0;
  });
  ScriptedDialogs d;
  f->linhasNovas[2].btTestar->click();
  f->linhasNovas[2].btConfig->click();
  EXPECT_TRUE(cap->enderecos.isEmpty());
  EXPECT_TRUE(modal.shown().isEmpty());
}

// ---------------------------------------------------------------- the forms opened by class name

TEST_F(ConfiguracaoImpressorasTest, ConfigEBotaoDaSecaoAbremOsFormulariosPeloNome) {
  TfrmConfiguracaoImpressoras f;
  f.FormShow();
  Linha& caixa = linha(f.linhasPadrao, "CAIXA");
  // These values are typed but not confirmed, so what the opened form receives below comes from
  // the fields and not from the ini file.
  caixa.cbModelo->setCurrentIndex(2);
  caixa.edServidor->setText(QStringLiteral("CAIXA01"));
  caixa.edImpressora->setText(QStringLiteral("BEMA"));

  // Until those forms exist, the factory says so.
  {
    // A null creator leaves the class name without a form. It is set explicitly in case an earlier
    // test in the same process registered the real ones.
    SubstituirFormulario(QStringLiteral("TFrmPosPrinterConfig"), nullptr);
    SubstituirFormulario(QStringLiteral("TfrmConfiguracaoImpressora"), nullptr);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Erro"), QStringLiteral("Formulário TFrmPosPrinterConfig não disponível"));
    d.expectMessage(QStringLiteral("Erro"), QStringLiteral("Formulário TfrmConfiguracaoImpressora não disponível"));
    caixa.btConfig->click();
    caixa.btSecao->click();
  }

  QVariantList argumentos;
  QWidget* dono = nullptr;
  // Stands in for both forms: it records the owner and arguments it was called with and returns a
  // plain dialog.
  auto criador = [&](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
    dono = owner;
    argumentos = args;
    return std::make_unique<QDialog>();
  };
  SubstituirFormulario(QStringLiteral("TFrmPosPrinterConfig"), criador);
  SubstituirFormulario(QStringLiteral("TfrmConfiguracaoImpressora"), criador);
  QVariantMap propriedades;
  kvtest::ModalScript modal([&](QDialog& d) {
    // A plain QDialog declares neither Modelo nor Porta, so the values set by name become dynamic
    // properties and can be listed here. They are read while the dialog runs, which proves they
    // were set before it was executed.
    for (const QByteArray& p : d.dynamicPropertyNames()) propriedades.insert(QString::fromLatin1(p), d.property(p));
    return 1;
  });
  caixa.btConfig->click();
  EXPECT_EQ(dono, &f);
  EXPECT_EQ(argumentos, QVariantList{QStringLiteral("CAIXA")});
  EXPECT_EQ(propriedades.value(QStringLiteral("Modelo")).toInt(), 2);
  EXPECT_EQ(propriedades.value(QStringLiteral("Porta")).toString(), QStringLiteral("\\\\CAIXA01\\BEMA"));

  // Emptied so that values left from the previous click cannot satisfy the next checks.
  propriedades.clear();
  f.linhasNovas[4].edNome->setText(QStringLiteral("Sushi"));
  f.linhasNovas[4].edImpressora->setText(QStringLiteral("COM2"));
  f.linhasNovas[4].btConfig->click();
  // An extra row passes the name typed in its field as the section, even though it has not been
  // saved.
  EXPECT_EQ(argumentos, QVariantList{QStringLiteral("Sushi")});
  EXPECT_EQ(propriedades.value(QStringLiteral("Porta")).toString(), QStringLiteral("COM2"));

  propriedades.clear();
  // Preset to a non-null value, so the null found below shows that the creator ran and was given
  // no owner.
  dono = &f;
  linha(f.linhasPadrao, "ESPETOS").btSecao->click();
  EXPECT_EQ(dono, nullptr);
  EXPECT_EQ(propriedades.value(QStringLiteral("NomeImpressora")).toString(), QStringLiteral("ESPETOS"));
  // Two clicks on btConfig and one on btSecao. The two clicks that met no creator came before this
  // script and ran no dialog.
  EXPECT_EQ(modal.shown().size(), 3);
  // The creators hold references to local variables of this test, so they must be removed before
  // it ends or a later call would use dead variables.
  SubstituirFormulario(QStringLiteral("TFrmPosPrinterConfig"), nullptr);
  SubstituirFormulario(QStringLiteral("TfrmConfiguracaoImpressora"), nullptr);
}

TEST_F(ConfiguracaoImpressorasTest, RegistradoNaFabricaComoOMenuOAbre) {
  // Registration has to come first, because CriarFormulario finds the class by name. The -1
  // argument is the one the first test passes to the constructor directly.
  RegistrarFormulariosImpressoras();
  auto f = CriarFormulario(QStringLiteral("TfrmConfiguracaoImpressoras"), nullptr, {-1});
  ASSERT_TRUE(dynamic_cast<TfrmConfiguracaoImpressoras*>(f.get()));
  EXPECT_TRUE(f->setProperty("ModoImpressora", true));  // a declared property, not a dynamic one
  // Reads the member itself, which proves that the property set by name is backed by the field
  // that the direct tests use.
  EXPECT_TRUE(dynamic_cast<TfrmConfiguracaoImpressoras&>(*f).ModoImpressora);
  EXPECT_FALSE(f->property("ConfirmouConfig").toBool());
}

}  // namespace
