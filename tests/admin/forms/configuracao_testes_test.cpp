// The settings screen's device and fiscal tests (drawer, scale, SSL library,
// certificate, SAT) and its data tools (CSV exports, forms, backup).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <deque>
#include <thread>
#include <utility>

#include "admin/RegistroFormularios.h"
#include "admin/forms/TfrmConfiguracao.h"
#include "admin/forms/TfrmNFeSelecionarCertificado.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/sat/SATClass.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/app/ServicoSistema.h"
#include "platform/app/Clock.h"
#include "platform/devices/Balanca.h"
#include "platform/devices/PrinterPorts.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "printing/ImpressoraPOS.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"
#include "support/CertificadoTeste.h"
#include "support/PseudoTerminal.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/TokenTeste.h"

namespace {

// The scale's side of the line: each request written releases the next
// scripted answer (none: the reading times out).
struct BalancaRoteiro {
  // Answers are taken from the front, one per request. When the queue is empty a request leaves
  // nothing pending and the next reading returns no bytes.
  std::deque<QByteArray> respostas;
  // The device name as the scale passes it on when it opens the port, which is not the text typed
  // on the screen: "COM5" arrives here as "/dev/ttyS4".
  QString dispositivo;
  dev::TParametrosSerial serial;
  // Counts writes whether or not an answer was queued, so a reading that times out still adds one.
  int pedidos = 0;
};

// Stands in for the serial port and turns the script into traffic: a write moves the front answer
// to the pending bytes, a read hands them over. It keeps a reference to the script, so the script
// must outlive it.
class PortaBalancaRoteiro : public dev::PortaImpressora {
 public:
  explicit PortaBalancaRoteiro(BalancaRoteiro& r) : r_(r) {}
  QString descricao() const override { return r_.dispositivo; }
  void abrir() override { aberta_ = true; }
  bool aberta() const override { return aberta_; }
  // The content of the request is ignored; only the fact that something was written matters here.
  // The pseudo-terminal test is the one that checks the request byte.
  void escrever(const QByteArray&) override {
    ++r_.pedidos;
    if (!r_.respostas.empty()) {
      pendente_ = r_.respostas.front();
      r_.respostas.pop_front();
    }
  }
  // Hands the whole pending answer over once and empties it, so a second read without a new
  // request gets nothing instead of the same frame again. The two read limits are ignored, and
  // nothing waits.
  QByteArray ler(int, int) override { return std::exchange(pendente_, QByteArray()); }
  void fechar() override { aberta_ = false; }

 private:
  BalancaRoteiro& r_;
  bool aberta_ = false;
  QByteArray pendente_;
};

// Frames a body between STX (0x02) and ETX (0x03): quadro("02345") gives the seven bytes 02 30 32
// 33 34 35 03. The body is a C string, so it ends at its first NUL.
QByteArray quadro(const char* corpo) { return QByteArray("\x02") + corpo + "\x03"; }

// Opens the settings screen on a test database and calls its handlers directly, with dialogs
// answered by a script. The port factory and the folder opener are set outside the fixture object,
// so a test that replaces them relies on TearDown to put them back.
class ConfiguracaoTestesTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // Company 1 is also the one (emp_001) that the export tests give their categories and
    // products.
    Projeto.iEmp = 1;
  }
  void TearDown() override {
    // The installed functions capture the fixture's this. They are replaced by empty ones before
    // the fixture is destroyed, or the next test could call into a dead object.
    dev::DefinirFabricaPortaBalanca({});
    app::DefinirAbridorPasta({});
    DbTest::TearDown();
  }
  // The scale's port answers from the script.
  void balancaRoteirizada() {
    // The factory records the parameters of the latest opening and builds a new port each time it
    // is called. The queue and the request count live in the shared script, so they carry on
    // across openings.
    dev::DefinirFabricaPortaBalanca([this](const QString& dispositivo, const dev::TParametrosSerial& serial) {
      roteiroBalanca.dispositivo = dispositivo;
      roteiroBalanca.serial = serial;
      return std::make_unique<PortaBalancaRoteiro>(roteiroBalanca);
    });
  }
  // A member, not a local of the set-up method: the ports keep a reference to it and the tests
  // read it after the clicks.
  BalancaRoteiro roteiroBalanca;
  // The screen with the scale in use (its group is enabled only then).
  std::unique_ptr<TfrmConfiguracao> abrir() {
    // The form is never shown on a display, so FormShow is called by hand. The same goes for the
    // check box: setChecked emits toggled but not clicked, so its click handler is called
    // explicitly.
    auto f = std::make_unique<TfrmConfiguracao>(nullptr, -1);
    f->FormShow();
    f->ckUtilizaBalanca->setChecked(true);
    f->ckUtilizaBalancaClick();
    return f;
  }
  // Finds a control by its key for those the tests do not reach as a named member. A wrong key or
  // widget type is reported with the key. EXPECT is used because ASSERT returns no value and
  // cannot stand in a function that returns one.
  template <class W>
  W* controle(TfrmConfiguracao& f, const char* chave) {
    W* w = f.ControleDe<W>(QLatin1String(chave));
    EXPECT_NE(w, nullptr) << chave;
    return w;
  }
  // Text of the latest dialog, for messages whose content can only be checked after the click,
  // such as a signature. Empty when no dialog was shown.
  QString ultimaMensagem() const {
    const auto s = dialogos.shown();
    return s.empty() ? QString() : s.back().text;
  }
  // The marker keeps a file that does not exist apart from one that exists but is empty.
  QByteArray arquivo(const QString& nome) const {
    QFile f(programDir() + QLatin1Char('/') + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
  }
  // Expectations are queued before the click that raises the dialog, because the click returns
  // only after the dialog has been answered.
  ScriptedDialogs dialogos;
};

// ---------------------------------------------------------------- drawer

TEST_F(ConfiguracaoTestesTest, TheDrawerTestOpensDrawerOneOnTheMainPrinterAndLeavesItOff) {
  // Shared between the test and the port objects, so the captured addresses and bytes can still be
  // read after the printer has closed and released its port.
  auto captura = std::make_shared<dev::CapturaImpressao>();
  dev::PosPrinter impressora;
  impressora.setFabricaPorta([captura](const QString& e) { return std::make_unique<dev::PortaCaptura>(captura, e); });
  // Registers the address of a local variable as the main printer. The last line of the test must
  // take it out again before the variable goes out of scope.
  DefinirPosPrinterPrincipal(&impressora);
  auto f = abrir();
  controle<QComboBox>(*f, "CBMODELOIMPGAVETA")->setCurrentIndex(1);  // ppEscPosEpson
  f->cbPortaImpGaveta->setCurrentText(QStringLiteral("COM3"));
  f->btTestarGavetaClick();
  EXPECT_EQ(captura->enderecos, QStringList{QStringLiteral("COM3")});
  // ESC p 0, the pulse for the first drawer connector. The length 3 is given because the command
  // ends in a NUL, which a plain C string constructor would drop.
  EXPECT_TRUE(captura->bytes.contains(QByteArray("\x1B\x70\x00", 3))) << captura->bytes.toHex().toStdString();
  EXPECT_FALSE(impressora.Ativo());
  EXPECT_TRUE(dialogos.shown().empty());

  // A port that does not open reaches the error handler, printer off.
  captura->recusar = true;
  EXPECT_ANY_THROW(f->btTestarGavetaClick());
  EXPECT_FALSE(impressora.Ativo());
  // Clears the pointer to the local printer, so that later tests do not find a destroyed object.
  DefinirPosPrinterPrincipal(nullptr);
}

// ---------------------------------------------------------------- scale

TEST_F(ConfiguracaoTestesTest, TheScaleTestReadsAWeightFromTheSerialLine) {
  // A pseudo-terminal is the scale's serial line: it answers the request.
  kvtest::PseudoTerminal pt;
  // Checked before the thread starts: returning from the test with a running std::thread would end
  // the program.
  ASSERT_TRUE(pt.aberto());
  QByteArray pedido;
  // The scale needs its own thread because the click below blocks until the reading ends. The loop
  // stops at the first ENQ (0x05) or after 600 reads of 100 ms.
  std::thread balanca([&] {
    // Up to a minute for the request: the form opens first, however slowly.
    for (int i = 0; i < 600 && !pedido.contains('\x05'); ++i) pedido += pt.ler(100);
    pt.escrever(quadro("02345"));
  });
  auto f = abrir();
  // The model constant serves directly as the row number, so the rows of the combo must keep the
  // order of the enumeration.
  controle<QComboBox>(*f, "CBBALANCAMODELO")->setCurrentIndex(dev::balFilizola);
  f->cbBalancaPortaSerial->setCurrentText(pt.escravo());
  controle<QSpinBox>(*f, "EDBALANCATIMEOUT")->setValue(20000);  // the answer comes at once; no case of time here
  f->btBalancaLerPesoClick();
  // The thread writes to the request buffer, so it must have ended before the buffer is compared
  // on the next line.
  balanca.join();
  // Exactly one ENQ: a repeated request or extra bytes would fail here.
  EXPECT_EQ(pedido, QByteArray("\x05"));
  // The five digits carry three decimals: "02345" is 2345 thousandths, shown as 2,345 without the
  // leading zero.
  EXPECT_EQ(f->lbBalancaPeso->text(), QStringLiteral("2,345"));  // the Brazilian decimal comma
  // Control bytes appear as # and their decimal code, digits as themselves, with a space after
  // each one: STX gives "#2 ", ETX gives "#3 ".
  EXPECT_EQ(f->lbBalancaResposta->text(), QStringLiteral("#2 0 2 3 4 5 #3 "));
  EXPECT_EQ(f->mmBalanca->toPlainText(), QStringLiteral("Leitura OK !"));
  EXPECT_FALSE(f->VUVeBAL1->Ativo());
  EXPECT_TRUE(f->btBalancaLerPeso->isEnabled());
  EXPECT_TRUE(dialogos.shown().empty());
  // The exchange is logged in today's scale log.
  QFile log(programDir() + QStringLiteral("/Log/Balanca/Balanca_") +
            app::agora().date().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The log writes the frame bytes in angle brackets, unlike the # notation of the screen.
  EXPECT_TRUE(log.readAll().contains("RX: <02>02345<03>"));
}

TEST_F(ConfiguracaoTestesTest, TheScaleTestPassesTheTypedValuesAndShowsEachVerdict) {
  balancaRoteirizada();
  auto f = abrir();
  controle<QComboBox>(*f, "CBBALANCAMODELO")->setCurrentIndex(dev::balToledo);
  // Row 2 must reach the port as hsRTS_CTS, which is checked after the loop.
  controle<QComboBox>(*f, "CBBALANCAHANDSHAKING")->setCurrentIndex(2);
  controle<QComboBox>(*f, "CBBALANCAPARITY")->setCurrentIndex(1);
  controle<QComboBox>(*f, "CBBALANCASTOPBITS")->setCurrentIndex(2);
  f->cbBalancaDataBits->setCurrentText(QStringLiteral("7"));
  f->cbBalancaBaud->setCurrentText(QStringLiteral("4800"));
  f->cbBalancaPortaSerial->setCurrentText(QStringLiteral("COM5"));
  controle<QSpinBox>(*f, "EDBALANCATIMEOUT")->setValue(20);

  // One form serves all the cases, so their order matters: the last one expects the text that the
  // timeout case before it left in the memo.
  struct Caso {
    QByteArray resposta;  // empty: no answer
    QString veredito;
  } casos[] = {
      {quadro("01234"), QStringLiteral("Leitura OK !")},
      {quadro("SSSSS"), QStringLiteral("Sobrepeso !")},
      {quadro("NNNNN"), QStringLiteral("Peso Negativo !")},
      {quadro("IIIII"), QStringLiteral("Peso Instavel ! \nTente Nova Leitura")},
      {QByteArray(), QStringLiteral("TimeOut !\nColoque o produto sobre a Balança!")},
      // A communication error (-9) is none of the verdicts: the memo keeps the last one.
      {QByteArray("lixo\x03"), QStringLiteral("TimeOut !\nColoque o produto sobre a Balança!")},
  };
  for (const Caso& c : casos) {
    // An empty answer is not queued. Queuing it would make no difference to the reading, but
    // leaving it out keeps the script saying what it means: no answer.
    if (!c.resposta.isEmpty()) roteiroBalanca.respostas.push_back(c.resposta);
    f->btBalancaLerPesoClick();
    EXPECT_EQ(f->mmBalanca->toPlainText(), c.veredito) << c.resposta.toStdString();
    EXPECT_TRUE(f->btBalancaLerPeso->isEnabled());
    EXPECT_FALSE(f->VUVeBAL1->Ativo());
  }
  // Six cases, six requests: one reading sends one request, also when it ends in a timeout or an
  // error, and is not retried.
  EXPECT_EQ(roteiroBalanca.pedidos, 6);
  // The typed Windows name becomes a Linux device with the number one lower, since COM ports count
  // from 1 and ttyS from 0: COM5 is ttyS4.
  EXPECT_EQ(roteiroBalanca.dispositivo, QStringLiteral("/dev/ttyS4"));
  EXPECT_EQ(roteiroBalanca.serial.Baud, 4800);
  EXPECT_EQ(roteiroBalanca.serial.DataBits, 7);
  EXPECT_EQ(roteiroBalanca.serial.HandShake, dev::TParametrosSerial::hsRTS_CTS);
  EXPECT_TRUE(dialogos.shown().empty());

  // Every character of the raw answer as shown.
  roteiroBalanca.respostas.push_back(QByteArray("\x02 12.500\"'`~\x7F\x03", 14));
  f->btBalancaLerPesoClick();
  // Both quotes (34, 39), the backtick (96) and DEL (127) use the # notation like the control
  // codes, while the tilde (126) stays as it is. The space is shown as itself plus its separator,
  // hence three spaces after #2.
  EXPECT_EQ(f->lbBalancaResposta->text(), QStringLiteral("#2   1 2 . 5 0 0 #34 #39 #96 ~ #127 #3 "));
}

TEST_F(ConfiguracaoTestesTest, TheScaleTestShowsItsErrorAndReEnablesTheButton) {
  balancaRoteirizada();
  struct Caso {
    int modelo;
    const char* baud;
    const char* porta;
  } casos[] = {
      {dev::balToledo, "rapido", "COM1"},  // a baud rate that is no number
      {dev::balUrano, "9600", "COM1"},     // a model the scale does not speak
      {dev::balToledo, "9600", ""},        // no port
  };
  // A new form for each case, so that the wrong value of one case cannot cause the error expected
  // in the next.
  for (const Caso& c : casos) {
    auto f = abrir();
    controle<QComboBox>(*f, "CBBALANCAMODELO")->setCurrentIndex(c.modelo);
    f->cbBalancaBaud->setCurrentText(QString::fromLatin1(c.baud));
    f->cbBalancaPortaSerial->setCurrentText(QString::fromLatin1(c.porta));
    dialogos.expectMessage(QStringLiteral("Atenção"))
        .containing(QStringLiteral("Erro ao executar o teste, verifique as configurações! Detalhes do erro:\n"));
    f->btBalancaLerPesoClick();
    EXPECT_EQ(dialogos.shown().back().icon, ui::Icon::Error);
    EXPECT_TRUE(f->btBalancaLerPeso->isEnabled()) << c.baud << "/" << c.modelo;
    EXPECT_FALSE(f->VUVeBAL1->Ativo());
  }
  // None of the three cases gets as far as writing to the port; the error comes before a weight is
  // requested.
  EXPECT_EQ(roteiroBalanca.pedidos, 0);
}

// ---------------------------------------------------------------- SSL library and certificate

TEST_F(ConfiguracaoTestesTest, ChoosingTheSslLibraryReselectsTheDerivedLibraries) {
  auto f = abrir();
  auto* lib = controle<QComboBox>(*f, "CBNFCETIPOEMISSAOSSLLIB");
  auto* crypt = controle<QComboBox>(*f, "CBNFCECRYPTLIB");
  auto* http = controle<QComboBox>(*f, "CBNFCEHTTPLIB");
  auto* xml = controle<QComboBox>(*f, "CBNFCEXMLSIGNLIB");
  // Setting the index is followed by a direct call of the change handler, which applies the
  // library to the component and then moves the other three combos.
  lib->setCurrentIndex(1);  // libOpenSSL
  f->cbNFCeTipoEmissaoSSLLibChange();
  EXPECT_EQ(crypt->currentIndex(), 1);  // cryOpenSSL
  EXPECT_EQ(http->currentIndex(), 3);   // httpOpenSSL
  EXPECT_EQ(xml->currentIndex(), 4);    // xsLibXml2
  lib->setCurrentIndex(4);              // libWinCrypt
  f->cbNFCeTipoEmissaoSSLLibChange();
  // Only the crypt and HTTP rows differ from the OpenSSL case (1 to 3, and 3 to 2). The XML
  // signature row is 4 for both libraries.
  EXPECT_EQ(crypt->currentIndex(), 3);
  EXPECT_EQ(http->currentIndex(), 2);
  EXPECT_EQ(xml->currentIndex(), 4);
  // A refused library: the error reaches the handler and the combos show what the component kept.
  lib->setCurrentIndex(2);  // libCapicom
  EXPECT_THROW(f->cbNFCeTipoEmissaoSSLLibChange(), dfe::EVUVeDFeException);
  // The combo was on 2 when the handler threw and is back on 4, the last accepted library. The
  // combos are therefore refreshed even though the exception goes on to the caller.
  EXPECT_EQ(lib->currentIndex(), 4);
  EXPECT_EQ(crypt->currentIndex(), 3);
}

TEST_F(ConfiguracaoTestesTest, TheCertificateButtonsReadTheCertificateOfTheTypedSerial) {
  const QByteArray senha = "Pfx#2026";
  // The common name holds the company name and its CNPJ with a colon between them, and the buttons
  // below are expected to show the two parts separately. No term is given; the validity check
  // counts 365 days from today.
  const auto cert = kvtest::CriarCertificadoTeste(programDir() + QStringLiteral("/Certificados"), QStringLiteral("empresa"),
                                                  senha, QStringLiteral("0100A3"),
                                                  QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:11222333000181"));
  auto f = abrir();
  f->edNFCeSenhaCertificado->setText(QString::fromLatin1(senha));

  // Blank serial: disabled and doing nothing.
  f->edNFCeNumSerieCertificado->setText(QStringLiteral("   "));
  // Three spaces count as blank, and changing the text alone updates the button; no handler is
  // called for it here.
  EXPECT_FALSE(f->btNFCeCNPJCertificado->isEnabled());
  f->btNFCeCNPJCertificadoClick();
  EXPECT_TRUE(dialogos.shown().empty());

  // Spaces around it and a small letter: the serial must still find the certificate 0100A3.
  f->edNFCeNumSerieCertificado->setText(QStringLiteral(" 0100a3 "));
  EXPECT_TRUE(f->btNFCeCNPJCertificado->isEnabled());
  const QString titulo = frmmenu().TituloAplicacao();
  // Each row pairs a click handler with the exact text it must show, called through a pointer to
  // member on the same form.
  struct Caso {
    void (TfrmConfiguracao::*botao)();
    QString texto;
  } casos[] = {
      {&TfrmConfiguracao::btNFCeCNPJCertificadoClick, QStringLiteral("11222333000181")},
      {&TfrmConfiguracao::btNFCeDataValidadeCertificadoClick,
       QDate::currentDate().addDays(365).toString(QStringLiteral("dd/MM/yyyy"))},
      {&TfrmConfiguracao::btNFCeNumSerieCertificadoClick, QStringLiteral("0100A3")},
  };
  for (const Caso& c : casos) {
    dialogos.expectMessage(titulo, c.texto);
    ((*f).*c.botao)();
  }
  dialogos.expectMessage(titulo).containing(QStringLiteral("\n\nRazão Social: EMPRESA TESTE LTDA"));
  f->btNFCeSubjectNameCertificadoClick();
  // OpenSSL versions differ in putting spaces around the equals sign of a subject, so both forms
  // are accepted.
  EXPECT_TRUE(ultimaMensagem().startsWith(QStringLiteral("C = BR")) || ultimaMensagem().startsWith(QStringLiteral("C=BR")))
      << ultimaMensagem().toStdString();
  // The serial is kept trimmed but in the letters as typed; the match with 0100A3 ignores case
  // without rewriting it.
  EXPECT_EQ(f->NumeroSerieNFe, QStringLiteral("0100a3"));

  // SHA256+RSA: signed with "Assinar", a signature openssl verifies; plain SHA-256 without.
  const QString texto = QStringLiteral("Kestrova ação");
  controle<QLineEdit>(*f, "EDNFCESHA256")->setText(texto);
  controle<QCheckBox>(*f, "CKNFCEASSINAR")->setChecked(true);
  dialogos.expectMessage(titulo);
  f->btNFCeSha256CertificadoClick();
  // The accented letters make the encoding count: ç is the single byte E7 in Latin-1 but C3 A7 in
  // UTF-8, so a signature or hash over UTF-8 bytes would not match.
  const QByteArray latin1 = texto.toLatin1();
  EXPECT_TRUE(kvtest::AssinaturaConfere(cert, latin1, QByteArray::fromBase64(ultimaMensagem().toLatin1())));
  controle<QCheckBox>(*f, "CKNFCEASSINAR")->setChecked(false);
  // Without the check mark the result is the bare digest in Base64, 32 bytes as 44 characters, and
  // can be compared exactly beforehand.
  dialogos.expectMessage(titulo, QString::fromLatin1(QCryptographicHash::hash(latin1, QCryptographicHash::Sha256).toBase64()));
  f->btNFCeSha256CertificadoClick();

  // An unknown serial or a wrong password reach the error handler.
  f->edNFCeNumSerieCertificado->setText(QStringLiteral("FFFF"));
  EXPECT_THROW(f->btNFCeCNPJCertificadoClick(), dfe::EVUVeDFeException);
  // The valid serial is put back first, so that the second failure can come only from the
  // password.
  f->edNFCeNumSerieCertificado->setText(QStringLiteral("0100A3"));
  f->edNFCeSenhaCertificado->setText(QStringLiteral("errada"));
  EXPECT_THROW(f->btNFCeCNPJCertificadoClick(), dfe::EVUVeDFeException);
}

TEST_F(ConfiguracaoTestesTest, TheTokensCertificatesAreListedBesideTheFolderAndChecked) {
  // An A1 file in the folder and an A3 token (SoftHSM2) whose key never leaves it.
  const QByteArray senha = "Pfx#2026", pin = "4321";
  kvtest::CriarCertificadoTeste(programDir() + QStringLiteral("/Certificados"), QStringLiteral("empresa"), senha,
                                QStringLiteral("0100A30000000000A1"),
                                QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:11222333000181"));
  // The token's certificate is issued by this test authority, while the one in the folder is
  // created without one.
  const auto ac = kvtest::CriarAutoridadeTeste(programDir() + QStringLiteral("/ac"), QStringLiteral("ac"),
                                               QStringLiteral("/C=BR/O=ICP-Brasil/CN=AC TESTE RFB v5"));
  kvtest::OpcoesCertificado o;
  o.subject = QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA TOKEN SA:11444777000161");
  o.serial = QStringLiteral("7A0B0C0D0E0F101112");
  o.senha = pin;
  // A term other than 365 days, so the validity shown further down (today plus 200) tells this
  // certificate from the one in the folder.
  o.dias = 200;
  const auto token = kvtest::CriarCertificadoTeste(programDir() + QStringLiteral("/tok"), QStringLiteral("token"), ac, o);
  ASSERT_TRUE(kvtest::CriarTokenTeste(programDir() + QStringLiteral("/softhsm"), token, pin));
  // The module path leads to the token, so it must be in the configuration before the picker lists
  // the certificates.
  ini::IniFile(ArquivoConfig()).WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("MODULO_PKCS11"),
                                            kvtest::kModuloSoftHSM);
  // The store opens the folder's files with the terminal's certificate password.
  GravarSegredoConfiguracao(QStringLiteral("EDNFCESENHACERTIFICADO"), QString::fromLatin1(senha));

  // The picker of the settings lists both; the token's row is chosen.
  RegistrarFormulariosAdmin();
  auto f = abrir();
  // Runs while the real picker is open, inside the click below. The cast to a reference throws if
  // some other dialog opens instead.
  kvtest::ModalScript modal([&](QDialog& d) {
    auto& picker = dynamic_cast<TfrmNFeSelecionarCertificado&>(d);
    QStringList series;
    // Stays -1 when no row carries the token's serial. The check after the loop then fails and
    // prints the serials that were listed.
    int linhaToken = -1;
    for (int i = 0; i < picker.StringGrid1->rowCount(); ++i) {
      series << picker.StringGrid1->item(i, 0)->text();
      if (series.back() == QStringLiteral("7A0B0C0D0E0F101112")) linhaToken = i;
    }
    EXPECT_TRUE(series.contains(QStringLiteral("0100A30000000000A1"))) << series.join(' ').toStdString();
    EXPECT_GE(linhaToken, 0) << series.join(' ').toStdString();
    // The row must be current before the confirmation, which takes the serial from the selection.
    picker.StringGrid1->setCurrentCell(linhaToken, 0);
    picker.btConfirmaClick();
    return 1;
  });
  f->btNFCeSelecionarCertificadoClick();
  // ASSERT, because the rest of the test is about the token's certificate and would mean nothing
  // with another serial in the edit.
  ASSERT_EQ(f->edNFCeNumSerieCertificado->text(), QStringLiteral("7A0B0C0D0E0F101112"));

  // CNPJ and validity come from the token's certificate (its PIN typed as the password).
  f->edNFCeSenhaCertificado->setText(QString::fromLatin1(pin));
  const QString titulo = frmmenu().TituloAplicacao();
  dialogos.expectMessage(titulo, QStringLiteral("11444777000161"));
  f->btNFCeCNPJCertificadoClick();
  dialogos.expectMessage(titulo, QDate::currentDate().addDays(200).toString(QStringLiteral("dd/MM/yyyy")));
  f->btNFCeDataValidadeCertificadoClick();
  // And it signs on the token: a signature openssl verifies with the token's certificate.
  controle<QLineEdit>(*f, "EDNFCESHA256")->setText(QStringLiteral("NFC-e"));
  controle<QCheckBox>(*f, "CKNFCEASSINAR")->setChecked(true);
  dialogos.expectMessage(titulo);
  f->btNFCeSha256CertificadoClick();
  // Verified against the token's certificate, so a signature made with the key of the folder's
  // file would fail here.
  EXPECT_TRUE(kvtest::AssinaturaConfere(token, "NFC-e", QByteArray::fromBase64(ultimaMensagem().toLatin1())));
}

TEST_F(ConfiguracaoTestesTest, ThePickerPutsTheChosenSerialInTheEdit) {
  struct Caso {
    int tag;
    QString esperado;
  } casos[] = {{1, QStringLiteral("7F01")}, {0, QStringLiteral("ANTES")}};
  for (const Caso& c : casos) {
    // Returns the creator it replaces, which is put back at the end of the pass. The new one
    // refers to the loop's case, so it must not stay registered any longer than that.
    const auto antes = SubstituirFormulario(QStringLiteral("TfrmNFeSelecionarCertificado"), [&](QWidget* dono, const QVariantList&) {
      auto d = std::make_unique<QDialog>(dono);
      d->setProperty("Tag", c.tag);
      d->setProperty("NumeroSerie", QStringLiteral("7F01"));
      return d;
    });
    // The modal result is 0 in both cases, so only Tag can account for the different outcomes.
    kvtest::ModalScript modal([](QDialog&) { return 0; });
    auto f = abrir();
    f->edNFCeNumSerieCertificado->setText(QStringLiteral("ANTES"));
    // The change handler is deliberately not called: the crypt row checked below has to come from
    // the picker button itself.
    controle<QComboBox>(*f, "CBNFCETIPOEMISSAOSSLLIB")->setCurrentIndex(1);
    f->btNFCeSelecionarCertificadoClick();
    EXPECT_EQ(f->edNFCeNumSerieCertificado->text(), c.esperado);
    EXPECT_EQ(controle<QComboBox>(*f, "CBNFCECRYPTLIB")->currentIndex(), 1) << "the library is applied first";
    SubstituirFormulario(QStringLiteral("TfrmNFeSelecionarCertificado"), antes);
  }
}

// ---------------------------------------------------------------- SAT

TEST_F(ConfiguracaoTestesTest, InicializarAndConsultarWorkWithTheLibraryAndReportAWrongPath) {
  auto f = abrir();
  controle<QComboBox>(*f, "SATMFE_MODELO")->setCurrentIndex(1);  // satDinamico_cdecl
  controle<QLineEdit>(*f, "EDCAMINHODLLSAT")->setText(QStringLiteral(KV_SAT_TESTE));
  controle<QLineEdit>(*f, "EDSWHCNPJ")->setText(QStringLiteral("16716114000172"));
  controle<QLineEdit>(*f, "EDSATCODATIVACAO")->setText(QStringLiteral("12345678"));
  controle<QLineEdit>(*f, "EDASSSWH")->setText(QStringLiteral("ASSINATURA"));

  f->btnInicializarSATClick();
  EXPECT_FALSE(f->VUVeSAT1->Inicializado()) << "the set-up initialises, the button flips it back";
  EXPECT_EQ(f->btnInicializarSAT->text(), QStringLiteral("Inicializar"));
  // A reference into the component, valid while the form lives. The software house's CNPJ was
  // typed above; the issuer's CNPJ and IE were not, so the screen has to get them elsewhere.
  const vvnSAT::TVUVeSATConfig& cfg = f->VUVeSAT1->Config;
  EXPECT_EQ(cfg.ide_CNPJ, QStringLiteral("16716114000172"));
  EXPECT_EQ(cfg.emit_CNPJ, QStringLiteral("47321586000150"));
  EXPECT_EQ(cfg.emit_IE, QStringLiteral("147258361911"));
  EXPECT_EQ(cfg.ide_numeroCaixa, 1);
  EXPECT_EQ(cfg.ide_tpAmb, dfe::taProducao);
  EXPECT_TRUE(cfg.EhUTF8());
  EXPECT_EQ(f->VUVeSAT1->CFe.ide.signAC, QStringLiteral("ASSINATURA"));
  EXPECT_TRUE(f->VUVeSAT1->CFe.IdentarXML);
  EXPECT_TRUE(f->VUVeSAT1->ConfigArquivos.SepararPorMes());
  // The folder must exist on disk, not merely be configured.
  EXPECT_TRUE(QDir(f->VUVeSAT1->ConfigArquivos.PastaCFeVenda()).exists());

  dialogos.expectMessage(frmmenu().TituloAplicacao(), QStringLiteral("SAT em operação"));
  // The previous click left the component uninitialised, so the query has to bring the library up
  // by itself.
  f->btnConsultarSATClick();

  const QString errado = programDir() + QStringLiteral("/SAT/nao-existe.so");
  controle<QLineEdit>(*f, "EDCAMINHODLLSAT")->setText(errado);
  // try and catch instead of EXPECT_THROW, because the message must also name the path that was
  // typed.
  try {
    f->btnInicializarSATClick();
    ADD_FAILURE() << "a wrong path initialised";
  } catch (const vvnSAT::EVUVeSATErro& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Arquivo não encontrado: ") + errado);
  }
  EXPECT_FALSE(f->VUVeSAT1->Inicializado());
}

TEST_F(ConfiguracaoTestesTest, TheLayoutVersionReadsTheSameUnderAPointAndACommaLocale) {
  // Holds the current default locale. The default applies to the whole process, so it is put back
  // after the loop.
  const QLocale antes;
  for (const char* localidade : {"en_US", "pt_BR"}) {
    // Set before the form is created, so that filling the screen as well as reading it happens
    // under this locale. In pt_BR the point is the thousands separator, and "00.07" must still be
    // read as 0.07.
    QLocale::setDefault(QLocale(QString::fromLatin1(localidade)));
    auto f = abrir();
    controle<QComboBox>(*f, "SATMFE_MODELO")->setCurrentIndex(2);
    controle<QLineEdit>(*f, "EDCAMINHODLLSAT")->setText(QStringLiteral(KV_SAT_TESTE));
    f->edSATVersaoLayout->setText(QStringLiteral("00.07"));
    f->btnInicializarSATClick();
    EXPECT_DOUBLE_EQ(f->VUVeSAT1->Config.infCFe_versaoDadosEnt, 0.07) << localidade;
  }
  QLocale::setDefault(antes);
}

// ---------------------------------------------------------------- exports

class ExportacaoTest : public ConfiguracaoTestesTest {
 protected:
  void SetUp() override {
    ConfiguracaoTestesTest::SetUp();
    // The deletions come first so that the fixed codes can be inserted again. The rows cover the
    // edge cases: 502 has no EAN or price and a semicolon in its name, 503 has another status
    // (sit_001 3), 504 has no name. In the package, 502 has no price either.
    conn().execScript(QStringLiteral(
        "delete from pacote_produtos; delete from materiais where mat_001 in (501, 502, 503, 504);"
        "delete from categoria where cat_001 in (71, 72);"
        "insert into categoria (cat_001, emp_001, cat_002) values (71, 1, 'LANCHES'), (72, 1, 'BEBIDAS; GELADAS');"
        "insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, cat_001, id_setor, sit_001) values"
        " (501, 1, 'X-BURGUER', '7890000000011', 1234.5, 71, 1, 4),"
        " (502, 1, 'SUCO; LARANJA', null, null, 72, 1, 4),"
        " (503, 1, 'AGUA', '789', 3, 72, 1, 3),"
        " (504, 1, null, 'SEMNOME', 1, 71, 1, 4);"
        "insert into pacote (id, descricao, tipo, funcao) values (91, 'COMBO 1', 1, 1) on conflict do nothing;"
        "insert into pacote_produtos (id_pacote, id_produto, preco) values (91, 501, 19.9), (91, 502, null);"));
    // Records the folder instead of opening a file manager, and reports success. The inherited
    // TearDown removes it.
    app::DefinirAbridorPasta([this](const QString& pasta) {
      pastasAbertas << pasta;
      return true;
    });
  }
  QStringList pastasAbertas;
};

TEST_F(ExportacaoTest, TheProductExportWritesEveryNamedProductUnquoted) {
  auto f = abrir();
  // The two questions come in this order, one before the file is written and one after; both are
  // queued ahead of the click.
  dialogos.expectQuestion(QStringLiteral("Deseja exportar os dados?")).answer(ui::Yes);
  dialogos.expectQuestion(QStringLiteral("Arquivo \"EXPORTACAO.CSV\" gerado com sucesso, deseja abrir o diretório?")).answer(ui::Yes);
  f->btnExportarClick();
  // The seeded products come first or last by name: compare the lines of ours only.
  const QList<QByteArray> linhas = arquivo(QStringLiteral("Exportacao.CSV")).split('\n');
  ASSERT_FALSE(linhas.isEmpty());
  // Splitting at LF leaves the CR at the end of the line, which is why the expected lines end in
  // \r.
  EXPECT_EQ(linhas.first(), QByteArray("CODIGO;EAN;DESCRICAO;PRECO;CATEGORIA;COD_CATEGORIA\r"));
  QList<QByteArray> nossas;
  for (const QByteArray& l : linhas)
    if (l.startsWith("501;") || l.startsWith("502;") || l.startsWith("503;") || l.startsWith("504;")) nossas << l;
  // By name: AGUA, SUCO, X-BURGUER, so the codes run backwards. Product 503 appears despite its
  // other status. A null EAN becomes an empty field and a null price 0.00; 1234.5 is written as
  // 1234.50, with a point and no thousands separator.
  EXPECT_EQ(nossas, (QList<QByteArray>{"503;789;AGUA;3.00;BEBIDAS; GELADAS;72\r", "502;;SUCO; LARANJA;0.00;BEBIDAS; GELADAS;72\r",
                                       "501;7890000000011;X-BURGUER;1234.50;LANCHES;71\r"}))
      << "ordered by name; a product without name is left out";
  EXPECT_TRUE(linhas.last().isEmpty()) << "every line ends with CRLF";
  EXPECT_EQ(pastasAbertas, QStringList{programDir()});
}

TEST_F(ExportacaoTest, ThePackageExportWritesOneLinePerPackageItem) {
  auto f = abrir();
  dialogos.expectQuestion(QStringLiteral("Deseja exportar os dados?")).answer(ui::Yes);
  dialogos.expectQuestion(QStringLiteral("Arquivo \"EXPORTACAO_PACOTE.CSV\" gerado com sucesso, deseja abrir o diretório?"))
      .answer(ui::No);
  f->btExportarPacoteClick();
  const QByteArray conteudo = arquivo(QStringLiteral("EXPORTACAO_PACOTE.CSV"));
  EXPECT_TRUE(conteudo.startsWith("CODIGO;EAN;DESCRICAO;PRECO;PACOTE;COD_CATEGORIA\r\n"));
  // The price is the one in the package (19.90), not the product's own 1234.50. The fifth column
  // holds the package name, while the sixth is still the product's category. The line breaks on
  // both sides make the match cover a whole line.
  EXPECT_TRUE(conteudo.contains("\r\n501;7890000000011;X-BURGUER;19.90;COMBO 1;71\r\n")) << conteudo.toStdString();
  EXPECT_TRUE(conteudo.contains("\r\n502;;SUCO; LARANJA;0.00;COMBO 1;72\r\n")) << conteudo.toStdString();
  EXPECT_TRUE(pastasAbertas.isEmpty());
}

TEST_F(ExportacaoTest, NoKeepsThePreviousFileAndAnEmptyListAsksNothing) {
  {
    // The inner block closes the file, and so writes its content out, before the export and the
    // comparison read it.
    QFile antigo(programDir() + QStringLiteral("/Exportacao.CSV"));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("arquivo anterior");
  }
  auto f = abrir();
  dialogos.expectQuestion(QStringLiteral("Deseja exportar os dados?")).answer(ui::No);
  f->btnExportarClick();
  EXPECT_EQ(arquivo(QStringLiteral("Exportacao.CSV")), QByteArray("arquivo anterior"));

  // Yes replaces it.
  dialogos.expectQuestion(QStringLiteral("Deseja exportar os dados?")).answer(ui::Yes);
  dialogos.expectQuestion().containing(QStringLiteral("gerado com sucesso")).answer(ui::No);
  f->btnExportarClick();
  EXPECT_TRUE(arquivo(QStringLiteral("Exportacao.CSV")).startsWith("CODIGO;"));

  // The package itself remains, but without items there is nothing to export.
  conn().exec(QStringLiteral("delete from pacote_produtos"));
  // Forgets the earlier questions, so the empty list below speaks only of this click.
  dialogos.clearShown();
  f->btExportarPacoteClick();
  EXPECT_TRUE(dialogos.shown().empty());
  EXPECT_EQ(arquivo(QStringLiteral("EXPORTACAO_PACOTE.CSV")), QByteArray("<ausente>"));
}

// ---------------------------------------------------------------- forms and backup

TEST_F(ConfiguracaoTestesTest, TheToolButtonsOpenTheirFormsWithoutOwnerAndTheBackupAsksFirst) {
  // The replacement creators write to this list by reference, so they must be taken out again
  // before the test ends.
  QStringList abertos;
  std::vector<std::pair<QString, CriadorFormulario>> antes;
  for (const char* nome : {"TfrmImportadorClientes", "TfrmRelatorioCancelamentosVenda", "TfrmRelatorioCancelamentosItem",
                           "TfrmImportarProdutosMarvesk", "TfrmLigacaoIfood"}) {
    const QString classe = QString::fromLatin1(nome);
    // The creator replaced is kept with its class name for the restoring loop. The class name is
    // captured by copy because the loop variable is gone when the button is clicked.
    antes.emplace_back(classe, SubstituirFormulario(classe, [classe, &abertos](QWidget* dono, const QVariantList& args) {
                         EXPECT_EQ(dono, nullptr) << classe.toStdString();
                         EXPECT_TRUE(args.isEmpty());
                         abertos << classe;
                         return std::make_unique<QDialog>();
                       }));
  }
  // Closes each dialog as it opens; without it the first click would wait for a user.
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  auto f = abrir();
  // Real clicks this time, not handler calls, so the connection between button and handler is
  // tested too. Their order gives the order expected in the list.
  f->Button4->click();
  f->cxButton4->click();
  f->cxButton5->click();
  f->btImportacaoProdutos->click();
  f->Button2->click();
  EXPECT_EQ(abertos, (QStringList{"TfrmImportadorClientes", "TfrmRelatorioCancelamentosVenda", "TfrmRelatorioCancelamentosItem",
                                  "TfrmImportarProdutosMarvesk", "TfrmLigacaoIfood"}));
  for (auto& [classe, criador] : antes) SubstituirFormulario(classe, criador);

  QList<bool> backups;
  // Replaces the backup with a recorder, so no backup runs. The list must stay empty after No and
  // hold a single true, the interactive mode, after Yes.
  frmmenu().ganchos().GerarBackupBanco = [&](bool interativo) { backups << interativo; };
  dialogos.expectQuestion(QStringLiteral("Confirma a execução da rotina de backup?")).answer(ui::No);
  f->btExecutarBackupClick();
  EXPECT_TRUE(backups.isEmpty());
  dialogos.expectQuestion(QStringLiteral("Confirma a execução da rotina de backup?")).answer(ui::Yes);
  f->btExecutarBackupClick();
  EXPECT_EQ(backups, QList<bool>{true});
  // The menu outlives the test and its hook refers to a local list, so the default hooks are put
  // back.
  frmmenu().ganchos() = GanchosMenu::padrao();
}

}  // namespace
