/*
 * Turns the stored terminal settings into a serial line, opens the port and reads one weight per
 * call. Settings pass through two steps: the texts become numbers, then the numbers are checked
 * and mapped when the serial parameters are built. The port comes from a replaceable factory and
 * is held only after it has opened, so LePeso depends on an earlier successful Ativar. Each
 * reading sends one request, collects bytes until the static parser finds a complete frame or time
 * runs out, then records, logs and reports the result.
 */
#include "platform/devices/Balanca.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"

namespace dev {

namespace {

constexpr char kEnq = 0x05;
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr int kTimeoutPadrao = 2000;

// Indexed by TBALModelo, so the order must match the enum exactly: position 16 is balGenerica in
// both. A new model needs its name at the same position here.
const char* const kNomesModelos[kQuantidadeModelosBalanca] = {
    "balNenhum",     "balFilizola",        "balToledo",
    "balToledo2090", "balToledo2180",      "balUrano",
    "balLucasTec",   "balMagna",           "balDigitron",
    "balMagellan",   "balUranoPOP",        "balLider",
    "balRinnert",    "balMuller",          "balSaturno",
    "balAFTS",       "balGenerica",        "balLibratek",
    "balMicheletti", "balAlfa",            "balToledo9091_8530_8540",
    "balWeightechWT1000", "balMarelCG62XL", "balWeightechWT3000_ABS",
    "balToledo2090N", "balToledoBCS21",    "balPrecision",
    "balDigitron_UL", "balLibratekWT3000IR", "balToledoTi420",
    "balWeightechWT27R_ETH", "balCapital", "balMarte",
    "balLenkeLK2500", "balWeighTRUTest",   "balUranoUDC",
    "balSiciliano",
};

// The function-local static is built on first use, so a factory can be installed during static
// initialisation of another unit.
FabricaPortaBalanca& fabrica() {
  static FabricaPortaBalanca f;
  return f;
}

std::unique_ptr<PortaImpressora> criarPorta(const QString& dispositivo, const TParametrosSerial& serial) {
  if (fabrica()) return fabrica()(dispositivo, serial);
  return std::make_unique<PortaSerial>(dispositivo, serial, 1000);
}

// Empty text, letters and numbers too large for an int all give padrao; " 9600 " gives 9600
// because the text is trimmed first.
int inteiroDe(const QString& texto, int padrao) {
  bool ok = false;
  const int v = texto.trimmed().toInt(&ok);
  return ok ? v : padrao;
}

// "02 30 31 ..." for the log: printable characters as they are, the others as <hex>.
QString legivel(const QByteArray& bytes) {
  QString s;
  for (const char c : bytes) {
    // Without the unsigned cast, a byte from 80h up could be negative where char is signed, and
    // its hex form would be wrong. ENQ is shown as <05>.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f)
      s += QLatin1Char(c);
    else
      s += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0')).toUpper();
  }
  return s;
}

}  // namespace

QString NomeModeloBalanca(int modelo) {
  if (modelo < 0 || modelo >= kQuantidadeModelosBalanca) return QString();
  return QString::fromLatin1(kNomesModelos[modelo]);
}

bool ModeloBalancaSuportado(int modelo) {
  return modelo == balFilizola || modelo == balToledo || modelo == balGenerica;
}

// The defaults are the initial values of the structure's own fields, passed back as the fallback.
// Ranges are not checked here: a baud of -1 passes through and becomes 9600 in
// ParametrosSerialBalanca.
ConfiguracaoBalanca ConfiguracaoBalancaDe(const std::function<QString(const QString& chave)>& ler) {
  ConfiguracaoBalanca c;
  c.Modelo = inteiroDe(ler(QStringLiteral("CBBALANCAMODELO")), c.Modelo);
  c.HandShake = inteiroDe(ler(QStringLiteral("CBBALANCAHANDSHAKING")), c.HandShake);
  c.Parity = inteiroDe(ler(QStringLiteral("CBBALANCAPARITY")), c.Parity);
  c.StopBits = inteiroDe(ler(QStringLiteral("CBBALANCASTOPBITS")), c.StopBits);
  c.DataBits = inteiroDe(ler(QStringLiteral("CBBALANCADATABITS")), c.DataBits);
  c.Baud = inteiroDe(ler(QStringLiteral("CBBALANCABAUD")), c.Baud);
  c.Porta = ler(QStringLiteral("CBBALANCAPORTASERIAL")).trimmed();
  return c;
}

TParametrosSerial ParametrosSerialBalanca(const ConfiguracaoBalanca& c) {
  TParametrosSerial p;
  p.Baud = c.Baud > 0 ? c.Baud : 9600;
  // Data bits are the real number, while parity, stop bits and handshake are list positions:
  // parity 2 gives 'E', stop bits 1 gives 1.5. A value outside its range falls back to 8, N, 1 and
  // no handshake.
  p.DataBits = c.DataBits >= 5 && c.DataBits <= 8 ? c.DataBits : 8;
  static const char kParidades[] = {'N', 'O', 'E', 'M', 'S'};
  p.Parity = c.Parity >= 0 && c.Parity < 5 ? kParidades[c.Parity] : 'N';
  p.StopBits = c.StopBits == 1 ? 1.5 : c.StopBits == 2 ? 2 : 1;
  p.setHandShake(c.HandShake >= 0 && c.HandShake <= 3 ? static_cast<TParametrosSerial::THandshake>(c.HandShake)
                                                      : TParametrosSerial::hsNenhum);
  return p;
}

QString ArquivoLogBalanca(const QDate& dia) {
  const QString pasta = app::resolve(QStringLiteral("Log\\Balanca"));
  QDir().mkpath(pasta);
  return pasta + QStringLiteral("/Balanca_%1.log").arg(dia.toString(QStringLiteral("ddMMyyyy")));
}

// Affects the next Ativar only; a port already open stays in use. Keep the returned factory to put
// it back afterwards.
FabricaPortaBalanca DefinirFabricaPortaBalanca(FabricaPortaBalanca nova) {
  FabricaPortaBalanca anterior = std::move(fabrica());
  fabrica() = std::move(nova);
  return anterior;
}

// ------------------------------------------------------------------ Balanca

Balanca::Balanca() = default;
Balanca::~Balanca() { Desativar(); }

// An open port keeps its old line: Ativar returns at once while the scale is on, so new port
// settings need Desativar and then Ativar.
void Balanca::Configurar(const ConfiguracaoBalanca& c) {
  Modelo = c.Modelo;
  Porta = c.Porta;
  Serial = ParametrosSerialBalanca(c);
}

void Balanca::Ativar() {
  if (Ativo()) return;
  if (!ModeloBalancaSuportado(Modelo)) {
    const QString nome = NomeModeloBalanca(Modelo);
    throw BalancaErro(QStringLiteral("Modelo de balança não suportado: %1")
                          .arg(nome.isEmpty() ? QString::number(Modelo) : nome));
  }
  const QString porta = Porta.trimmed();
  if (porta.isEmpty()) throw BalancaErro(QStringLiteral("Porta serial da balança não informada"));
  // An empty result means the name was not recognised as a serial port, which leaves the /dev/
  // path as the last chance before the error.
  QString dispositivo = DispositivoSerial(porta);
  // Any other device path (a USB adapter under another name, a pseudo-terminal) as it is.
  if (dispositivo.isEmpty() && porta.startsWith(QLatin1String("/dev/"))) dispositivo = porta;
  if (dispositivo.isEmpty()) throw BalancaErro(QStringLiteral("Porta serial da balança inválida: %1").arg(porta));
  auto p = criarPorta(dispositivo, Serial);
  try {
    p->abrir();
  } catch (const PosPrinterErro& e) {
    throw BalancaErro(e.message());
  }
  // Stored only after abrir has succeeded, so a failed opening leaves the scale off and Ativar can
  // be tried again.
  porta_ = std::move(p);
}

void Balanca::Desativar() {
  // Tests the pointer and not Ativo, so a port object that is no longer open is released too. A
  // second call does nothing, which lets the destructor call it unconditionally.
  if (!porta_) return;
  porta_->fechar();
  porta_.reset();
}

bool Balanca::Ativo() const { return porta_ != nullptr && porta_->aberta(); }

// `completa` tells a missing frame from a finished one, because the time-out code and a real
// weight of zero are both 0. Once it is true, the returned value is final, even when it is an
// error code.
double Balanca::InterpretarResposta(const QByteArray& resposta, bool& completa) {
  completa = false;
  const int inicio = resposta.indexOf(kStx);
  if (inicio < 0) return kPesoTimeOut;
  // The search starts after the STX, so noise or a stray ETX ahead of the frame is skipped.
  const int fim = resposta.indexOf(kEtx, inicio + 1);
  if (fim < 0) return kPesoTimeOut;
  completa = true;
  const QByteArray corpo = resposta.mid(inicio + 1, fim - inicio - 1).trimmed();
  if (corpo.isEmpty()) return kPesoErroComunicacao;
  // Compares the letter count with the length, so a status is recognised at any width, but a mix
  // such as "II123" is not and ends as a communication error.
  auto todos = [&corpo](char c) { return corpo.count(c) == corpo.size(); };
  if (todos('I')) return kPesoInstavel;
  if (todos('N')) return kPesoNegativo;
  if (todos('S')) return kPesoSobrepeso;
  QByteArray numero = corpo;
  numero.replace(',', '.');
  const bool comPonto = numero.contains('.');
  for (const char c : numero)
    if (!((c >= '0' && c <= '9') || c == '.')) return kPesoErroComunicacao;
  bool ok = false;
  const double v = numero.toDouble(&ok);
  if (!ok) return kPesoErroComunicacao;
  // Five or six digits of grams unless the scale sends the point itself.
  return comPonto ? v : v / 1000.0;
}

double Balanca::LePeso(int timeoutMs) {
  if (!Ativo()) throw BalancaErro(QStringLiteral("A balança não está ativa"));
  const int limite = timeoutMs > 0 ? timeoutMs : kTimeoutPadrao;
  ultimaResposta_.clear();
  double peso = kPesoTimeOut;
  // Whatever an earlier request left behind is not this answer.
  porta_->ler(256, 0);
  try {
    const QByteArray pedido(1, kEnq);
    log(QStringLiteral("TX"), pedido);
    porta_->escrever(pedido);
    QElapsedTimer t;
    t.start();
    bool completa = false;
    while (!completa) {
      // The limit covers the whole answer, not each byte: with 2000 ms allowed and 300 ms gone,
      // the next read may wait 1700 ms.
      const int resta = limite - static_cast<int>(t.elapsed());
      if (resta <= 0) break;
      // One byte at a time: the port waits for as many bytes as it is asked for.
      const QByteArray parte = porta_->ler(1, resta);
      // The port waited as long as it was given: nothing more is coming.
      if (parte.isEmpty()) break;
      ultimaResposta_ += parte;
      // The whole buffer is parsed again after each byte, so the loop ends as soon as the ETX
      // arrives.
      peso = InterpretarResposta(ultimaResposta_, completa);
    }
    if (!completa) peso = kPesoTimeOut;
  } catch (const PosPrinterErro&) {
    // Bytes received before the failure stay in ultimaResposta_, so the log and the callback still
    // show them.
    peso = kPesoErroComunicacao;
  }
  log(QStringLiteral("RX"), ultimaResposta_);
  ultimoPeso_ = peso;
  // Called last, so UltimoPesoLido and UltimaResposta already hold this reading inside the
  // callback.
  if (OnLePeso) OnLePeso(peso, ultimaResposta_);
  return peso;
}

void Balanca::log(const QString& sentido, const QByteArray& bytes) const {
  if (ArqLog.isEmpty()) return;
  QFile f(ArqLog);
  // A log that cannot be opened is skipped silently, so it does not stop the weighing. The file is
  // opened again for each line.
  if (!f.open(QIODevice::Append)) return;
  const QString linha = QStringLiteral("%1 %2 %3: %4\r\n")
                            .arg(app::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz")),
                                 NomeModeloBalanca(Modelo), sentido, legivel(bytes));
  f.write(linha.toUtf8());
}

}  // namespace dev
