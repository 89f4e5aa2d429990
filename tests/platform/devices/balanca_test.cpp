// The serial scale: what each answer of the scale means, the request it is
// sent, the settings it is configured from, its refusals, and one reading
// over a pseudo-terminal standing in for the serial line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <deque>
#include <thread>

#include "PseudoTerminal.h"
#include "platform/app/AppPaths.h"
#include "platform/devices/Balanca.h"

namespace {

using namespace dev;

// The request is this one byte. The tests compare what was written with it alone, so a longer or
// repeated request fails them.
const QByteArray kEnq(1, 0x05);

// Wraps a body in start (02) and end (03) bytes: quadro("01500") gives 02 30 31 35 30 30 03. An
// empty body gives just the two marks.
QByteArray quadro(const char* corpo) { return QByteArray("\x02") + corpo + "\x03"; }

// What the fake scale saw and answers: each request written releases the next
// answer, handed out in the pieces given.
struct Roteiro {
  // The outer queue has one entry per write; the inner list has one piece per read.
  std::deque<QList<QByteArray>> respostas;
  QList<QByteArray> escrito;
  QString dispositivo;
  TParametrosSerial serial;
  bool recusarAbertura = false;
  bool falharEscrita = false;
  int fechamentos = 0;
};

// Balanca owns its port, so the port keeps only a reference to the script. The test can then still
// look at the script after the port is closed, and the script must outlive the port.
class PortaBalancaTeste : public PortaImpressora {
 public:
  explicit PortaBalancaTeste(Roteiro& r) : r_(r) {}
  QString descricao() const override { return r_.dispositivo; }
  void abrir() override {
    if (r_.recusarAbertura) throw PosPrinterErro(QStringLiteral("Permissão negada"));
    aberta_ = true;
  }
  bool aberta() const override { return aberta_; }
  void escrever(const QByteArray& bytes) override {
    // Throws before recording, so a failed write leaves no trace in escrito and releases no
    // answer.
    if (r_.falharEscrita) throw PosPrinterErro(QStringLiteral("Erro de escrita"));
    r_.escrito << bytes;
    if (!r_.respostas.empty()) {
      pendentes_ = r_.respostas.front();
      r_.respostas.pop_front();
    }
  }
  // Ignores the size and the wait it is given: it hands over one whole piece, or nothing, at once.
  QByteArray ler(int, int) override { return pendentes_.isEmpty() ? QByteArray() : pendentes_.takeFirst(); }
  void fechar() override {
    // Closing a port that is not open is not counted, so a repeated close does not change the
    // figure.
    if (aberta_) ++r_.fechamentos;
    aberta_ = false;
  }

 private:
  Roteiro& r_;
  bool aberta_ = false;
  QList<QByteArray> pendentes_;
};

class BalancaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The setter returns the factory it replaces, which TearDown puts back. The lambda holds this,
    // so it must not stay installed once the fixture is gone.
    anterior_ = DefinirFabricaPortaBalanca([this](const QString& dispositivo, const TParametrosSerial& serial) {
      roteiro.dispositivo = dispositivo;
      roteiro.serial = serial;
      return std::make_unique<PortaBalancaTeste>(roteiro);
    });
    b.Modelo = balToledo;
    b.Porta = QStringLiteral("COM1");
  }
  void TearDown() override { DefinirFabricaPortaBalanca(anterior_); }

  // Declared before b so that it is destroyed after it: a port still held by b refers to this
  // object.
  Roteiro roteiro;
  Balanca b;

 private:
  FabricaPortaBalanca anterior_;
};

TEST_F(BalancaTest, EachAnswerIsAWeightOrItsCode) {
  struct Caso {
    const char* nome;
    QList<QByteArray> pedacos;  // empty: the scale says nothing
    double esperado;
  };
  // Digits alone are grams: 01500 is 1500 / 1000 = 1.5. With a point or comma the number is taken
  // as it stands. A zero weight gives the time-out code, not 0. The start byte is a separate
  // literal because "\x0202" would be read as one hexadecimal escape.
  const Caso casos[] = {
      {"grams", {quadro("01500")}, 1.5},
      {"six digits", {quadro("012345")}, 12.345},
      {"a decimal point", {quadro("1.250")}, 1.25},
      {"a decimal comma", {quadro("0,750")}, 0.75},
      {"in two pieces", {QByteArray("\x02") + "02", QByteArray("500\x03")}, 2.5},
      {"noise before the frame", {QByteArray("\x15\x02") + "00100\x03"}, 0.1},
      {"nothing on the plate", {quadro("00000")}, kPesoTimeOut},
      {"no answer", {}, kPesoTimeOut},
      {"a frame never closed", {QByteArray("\x02") + "015"}, kPesoTimeOut},
      {"unstable", {quadro("IIIII")}, kPesoInstavel},
      {"negative", {quadro("NNNNN")}, kPesoNegativo},
      {"overweight", {quadro("SSSSS")}, kPesoSobrepeso},
      {"not understood", {quadro("0A5X0")}, kPesoErroComunicacao},
      {"an empty frame", {quadro("")}, kPesoErroComunicacao},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Assigns in place, so references to the script stay valid while its counters and queues start
    // from zero.
    roteiro = Roteiro{};
    if (!c.pedacos.isEmpty()) roteiro.respostas.push_back(c.pedacos);
    double lido = -99;
    QByteArray resposta;
    b.OnLePeso = [&](double peso, const QByteArray& r) {
      lido = peso;
      resposta = r;
    };
    b.Ativar();
    EXPECT_DOUBLE_EQ(b.LePeso(500), c.esperado);
    b.Desativar();
    EXPECT_DOUBLE_EQ(b.UltimoPesoLido(), c.esperado);
    EXPECT_DOUBLE_EQ(lido, c.esperado);
    // The event passes the raw answer, frame marks and leading noise included, so it must equal
    // the pieces joined.
    EXPECT_EQ(resposta, c.pedacos.join());
    EXPECT_EQ(roteiro.escrito, QList<QByteArray>{kEnq});
    EXPECT_EQ(roteiro.fechamentos, 1);
  }
}

TEST_F(BalancaTest, ARequestThatCannotBeSentIsACommunicationError) {
  roteiro.falharEscrita = true;
  b.Ativar();
  // A failed write comes back as a code. Contrast reading while inactive, which throws.
  EXPECT_DOUBLE_EQ(b.LePeso(500), kPesoErroComunicacao);
  EXPECT_DOUBLE_EQ(b.UltimoPesoLido(), kPesoErroComunicacao);
}

TEST_F(BalancaTest, RefusesWhatItCannotSpeakOrOpen) {
  // Catches BalancaErro only; another exception type would escape and fail the test. The steps
  // below share b, so each one starts from the model and port left by the step before.
  auto mensagem = [this]() -> QString {
    try {
      b.Ativar();
    } catch (const BalancaErro& e) {
      return e.message();
    }
    return QStringLiteral("(ligou)");
  };
  b.Modelo = balUrano;
  EXPECT_EQ(mensagem(), QStringLiteral("Modelo de balança não suportado: balUrano"));
  // This value is past the last model and has no name, so the message shows its number instead.
  b.Modelo = kQuantidadeModelosBalanca;
  EXPECT_EQ(mensagem(), QStringLiteral("Modelo de balança não suportado: 37"));
  b.Modelo = balFilizola;
  b.Porta = QStringLiteral("  ");
  EXPECT_EQ(mensagem(), QStringLiteral("Porta serial da balança não informada"));
  b.Porta = QStringLiteral("LPT1");
  EXPECT_EQ(mensagem(), QStringLiteral("Porta serial da balança inválida: LPT1"));
  b.Porta = QStringLiteral("COM2");
  // The port throws PosPrinterErro, and its text must reach the caller in a BalancaErro.
  roteiro.recusarAbertura = true;
  EXPECT_EQ(mensagem(), QStringLiteral("Permissão negada"));
  EXPECT_FALSE(b.Ativo());
  EXPECT_THROW(b.LePeso(100), BalancaErro);
}

TEST_F(BalancaTest, TakesTheTerminalSettings) {
  // Model, handshaking, parity and stop bits are list positions: parity 2 is 'E' and stop bits 1
  // is 1.5. Data bits and baud are the values themselves. The port is trimmed, and COM3 becomes
  // ttyS2 because COM numbers start at 1.
  const QMap<QString, QString> chaves = {{QStringLiteral("CBBALANCAMODELO"), QStringLiteral("1")},
                                         {QStringLiteral("CBBALANCAHANDSHAKING"), QStringLiteral("2")},
                                         {QStringLiteral("CBBALANCAPARITY"), QStringLiteral("2")},
                                         {QStringLiteral("CBBALANCASTOPBITS"), QStringLiteral("1")},
                                         {QStringLiteral("CBBALANCADATABITS"), QStringLiteral("7")},
                                         {QStringLiteral("CBBALANCABAUD"), QStringLiteral("4800")},
                                         {QStringLiteral("CBBALANCAPORTASERIAL"), QStringLiteral(" COM3 ")}};
  b.Configurar(ConfiguracaoBalancaDe([&](const QString& k) { return chaves.value(k); }));
  EXPECT_EQ(b.Modelo, balFilizola);
  b.Ativar();
  EXPECT_EQ(roteiro.dispositivo, QStringLiteral("/dev/ttyS2"));
  EXPECT_EQ(roteiro.serial.Baud, 4800);
  EXPECT_EQ(roteiro.serial.DataBits, 7);
  EXPECT_EQ(roteiro.serial.Parity, 'E');
  EXPECT_DOUBLE_EQ(roteiro.serial.StopBits, 1.5);
  EXPECT_EQ(roteiro.serial.HandShake, TParametrosSerial::hsRTS_CTS);
  EXPECT_TRUE(roteiro.serial.HardFlow);

  // Missing or broken texts keep the settings screen's defaults.
  const ConfiguracaoBalanca vazia = ConfiguracaoBalancaDe([](const QString& k) {
    return k == QLatin1String("CBBALANCABAUD") ? QStringLiteral("rápido") : QString();
  });
  EXPECT_EQ(vazia.Modelo, balNenhum);
  const TParametrosSerial p = ParametrosSerialBalanca(vazia);
  EXPECT_EQ(p.Baud, 9600);
  EXPECT_EQ(p.DataBits, 8);
  EXPECT_EQ(p.Parity, 'N');
  EXPECT_DOUBLE_EQ(p.StopBits, 1);
  EXPECT_EQ(p.HandShake, TParametrosSerial::hsNenhum);
}

TEST(BalancaSerialTest, ReadsAWeightFromTheSerialLineAndLogsTheExchange) {
  if (!QCoreApplication::instance()) {
    // The application object keeps references to argc and argv, so they must live as long as it
    // does.
    static int argc = 1;
    static char nome[] = "balanca_test";
    static char* argv[] = {nome, nullptr};
    new QCoreApplication(argc, argv);
  }
  QTemporaryDir pasta;
  app::setProgramDir(pasta.path());
  // A pseudo-terminal stands in for the scale's serial line: it answers the request.
  kvtest::PseudoTerminal pt;
  ASSERT_TRUE(pt.aberto());
  QByteArray pedido;
  std::thread balanca([&] {
    // Gives up after 50 reads, so a request that never comes cannot hang the test.
    for (int i = 0; i < 50 && !pedido.contains(kEnq); ++i) pedido += pt.ler(100);
    pt.escrever(quadro("02345"));
  });

  Balanca b;
  b.Modelo = balFilizola;
  b.Porta = pt.escravo();
  b.ArqLog = ArquivoLogBalanca(QDate(2026, 5, 10));
  b.Ativar();
  const double peso = b.LePeso(3000);
  b.Desativar();
  // The thread writes pedido, so it may be read here only after the join.
  balanca.join();
  EXPECT_DOUBLE_EQ(peso, 2.345);
  EXPECT_EQ(pedido, kEnq);

  EXPECT_EQ(b.ArqLog, pasta.path() + QStringLiteral("/Log/Balanca/Balanca_10052026.log"));
  QFile log(b.ArqLog);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The log shows control bytes as two hex digits in angle brackets and leaves printable ones as
  // they are.
  const QString texto = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(texto.contains(QStringLiteral("balFilizola TX: <05>"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("balFilizola RX: <02>02345<03>"))) << texto.toStdString();
  app::setProgramDir(QString());
}

}  // namespace
