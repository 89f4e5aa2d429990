// The ports of the POS printers: files and devices, serial ports, raw TCP
// printers, CUPS queues, Windows shares mapped by a setting, and the capture
// port of the tests.
#include "platform/devices/PrinterPorts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSysInfo>
#include <QTcpSocket>

#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"

namespace dev {

// ------------------------------------------------------------ serial settings

QString TParametrosSerial::ParamsString() const {
  // HandShake is used as the index here, so the order of these names must follow the enum's
  // values; setParamsString reads back the same names.
  static const char* hs[] = {"NENHUM", "XON/XOFF", "RTS/CTS", "DTR/DSR"};
  // One and a half stop bits are written with a decimal comma, "1,5"; the cast keeps 1 and 2 free
  // of decimals. A full result reads "BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE=NENHUM".
  QString stop = StopBits == 1.5 ? QStringLiteral("1,5") : QString::number(static_cast<int>(StopBits));
  QString s = QStringLiteral("BAUD=%1 DATA=%2 PARITY=%3 STOP=%4 HANDSHAKE=%5")
                  .arg(Baud)
                  .arg(DataBits)
                  .arg(QChar::fromLatin1(Parity))
                  .arg(stop, QString::fromLatin1(hs[HandShake]));
  if (HardFlow) s += QStringLiteral(" HARDFLOW");
  if (SoftFlow) s += QStringLiteral(" SOFTFLOW");
  return s;
}

// Reads the text of ParamsString in any order and letter case. A key that is missing, unknown or
// has a value out of range leaves its field as it was, so "BAUD=9600 DATA=9" changes only the
// speed.
void TParametrosSerial::setParamsString(const QString& params) {
  // Unlike the other settings, the two flow flags do not keep their earlier value: they start
  // cleared and are rebuilt from the words found and from the handshake.
  bool hard = false, soft = false;
  for (const QString& parte : params.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString p = parte.toUpper();
    const QString chave = p.section(QLatin1Char('='), 0, 0);
    const QString valor = p.section(QLatin1Char('='), 1);
    bool ok = false;
    if (chave == QLatin1String("BAUD")) {
      const int v = valor.toInt(&ok);
      if (ok && v > 0) Baud = v;
    } else if (chave == QLatin1String("DATA")) {
      const int v = valor.toInt(&ok);
      if (ok && v >= 5 && v <= 8) DataBits = v;
    } else if (chave == QLatin1String("PARITY")) {
      if (valor.size() == 1 && QStringLiteral("NOEMS").contains(valor)) Parity = valor.at(0).toLatin1();
    } else if (chave == QLatin1String("STOP")) {
      if (valor == QLatin1String("1")) StopBits = 1;
      else if (valor == QLatin1String("1,5") || valor == QLatin1String("1.5")) StopBits = 1.5;
      else if (valor == QLatin1String("2")) StopBits = 2;
    } else if (chave == QLatin1String("HANDSHAKE")) {
      if (valor == QLatin1String("NENHUM") || valor == QLatin1String("NONE")) HandShake = hsNenhum;
      else if (valor == QLatin1String("XON/XOFF")) HandShake = hsXON_XOFF;
      else if (valor == QLatin1String("RTS/CTS")) HandShake = hsRTS_CTS;
      else if (valor == QLatin1String("DTR/DSR")) HandShake = hsDTR_DSR;
    } else if (chave == QLatin1String("HARDFLOW")) {
      hard = true;
    } else if (chave == QLatin1String("SOFTFLOW")) {
      soft = true;
    }
  }
  // Done after the loop so that the place of HANDSHAKE in the text does not matter. With
  // "HANDSHAKE=RTS/CTS" alone HardFlow still becomes true, and a text without HANDSHAKE derives
  // the flags from the mode already set.
  HardFlow = hard || HandShake == hsRTS_CTS;
  SoftFlow = soft || HandShake == hsXON_XOFF;
}

// Sets the mode and derives both flags from it; NENHUM and DTR/DSR clear the two of them.
void TParametrosSerial::setHandShake(THandshake h) {
  HandShake = h;
  HardFlow = h == hsRTS_CTS;
  SoftFlow = h == hsXON_XOFF;
}

// Switching on excludes software flow and moves the handshake along. Switching off resets the
// handshake only when it was RTS/CTS, so an XON/XOFF or DTR/DSR choice survives
// setHardFlow(false).
void TParametrosSerial::setHardFlow(bool on) {
  HardFlow = on;
  if (on) {
    SoftFlow = false;
    HandShake = hsRTS_CTS;
  } else if (HandShake == hsRTS_CTS) {
    HandShake = hsNenhum;
  }
}

// The mirror of setHardFlow: only an XON/XOFF handshake is undone when the flag goes off.
void TParametrosSerial::setSoftFlow(bool on) {
  SoftFlow = on;
  if (on) {
    HardFlow = false;
    HandShake = hsXON_XOFF;
  } else if (HandShake == hsXON_XOFF) {
    HandShake = hsNenhum;
  }
}

// ------------------------------------------------------------ file or device

struct PortaArquivo::Impl {
  QFile file;
};

PortaArquivo::PortaArquivo(const QString& caminho) : caminho_(caminho), d_(std::make_unique<Impl>()) {}
PortaArquivo::~PortaArquivo() { fechar(); }

void PortaArquivo::abrir() {
  if (aberta()) return;
  d_->file.setFileName(caminho_);
  // A device is written as it is; a file collects the jobs one after the other.
  const bool dispositivo = caminho_.startsWith(QLatin1String("/dev/"));
  // WriteOnly by itself makes QFile truncate an existing file, which would lose the earlier jobs;
  // Append keeps them and adds the new one at the end.
  const QIODevice::OpenMode modo = dispositivo ? QIODevice::WriteOnly : (QIODevice::WriteOnly | QIODevice::Append);
  if (!d_->file.open(modo))
    throw PosPrinterErro(QStringLiteral("Não foi possível abrir a porta %1: %2").arg(caminho_, d_->file.errorString()));
}

bool PortaArquivo::aberta() const { return d_->file.isOpen(); }

void PortaArquivo::escrever(const QByteArray& bytes) {
  if (!aberta()) throw PosPrinterErro(QStringLiteral("A porta %1 não está aberta").arg(caminho_));
  // QFile buffers, so a full count here means accepted, not yet handed to the system. A full disk,
  // for example, may only show at the flush in concluir.
  if (d_->file.write(bytes) != bytes.size())
    throw PosPrinterErro(QStringLiteral("Erro ao gravar na porta %1: %2").arg(caminho_, d_->file.errorString()));
}

// Ends a job by emptying QFile's buffer while a failure can still be reported as an exception. A
// closed port is ignored.
void PortaArquivo::concluir() {
  if (aberta() && !d_->file.flush())
    throw PosPrinterErro(QStringLiteral("Erro ao gravar na porta %1: %2").arg(caminho_, d_->file.errorString()));
}

void PortaArquivo::fechar() {
  if (d_->file.isOpen()) d_->file.close();
}

namespace {

// Reads up to `maximo` bytes, waiting for more while the time lasts; what came
// before the time ran out is returned.
QByteArray lerAte(QIODevice& s, int maximo, int timeoutMs) {
  QByteArray out;
  QElapsedTimer t;
  t.start();
  // Bytes already received are taken without waiting, so even a timeout of 0 returns what is in
  // the buffer.
  while (out.size() < maximo) {
    if (s.bytesAvailable() == 0) {
      // The time is one budget for the whole read, not for each byte: with 200 ms and a first byte
      // after 50 ms, the next wait lasts at most 150 ms.
      const int resta = timeoutMs - static_cast<int>(t.elapsed());
      if (resta <= 0 || !s.waitForReadyRead(resta)) break;
    }
    out += s.read(maximo - out.size());
  }
  return out;
}

}  // namespace

// ------------------------------------------------------------ serial port

struct PortaSerial::Impl {
  QSerialPort serial;
};

PortaSerial::PortaSerial(const QString& dispositivo, const TParametrosSerial& parametros, int timeoutMs)
    : dispositivo_(dispositivo), parametros_(parametros), timeoutMs_(timeoutMs), d_(std::make_unique<Impl>()) {}
PortaSerial::~PortaSerial() { fechar(); }

void PortaSerial::abrir() {
  if (aberta()) return;
  QSerialPort& s = d_->serial;
  s.setPortName(dispositivo_);
  // Opened for reading as well as writing, since ler fetches the printer's replies through the
  // same port.
  if (!s.open(QIODevice::ReadWrite))
    throw PosPrinterErro(QStringLiteral("Não foi possível abrir a porta %1: %2").arg(dispositivo_, s.errorString()));
  s.setBaudRate(parametros_.Baud);
  s.setDataBits(static_cast<QSerialPort::DataBits>(parametros_.DataBits));
  // The letters are those setParamsString accepts; 'N' and anything unknown fall to no parity.
  switch (parametros_.Parity) {
    case 'O': s.setParity(QSerialPort::OddParity); break;
    case 'E': s.setParity(QSerialPort::EvenParity); break;
    case 'M': s.setParity(QSerialPort::MarkParity); break;
    case 'S': s.setParity(QSerialPort::SpaceParity); break;
    default: s.setParity(QSerialPort::NoParity); break;
  }
  s.setStopBits(parametros_.StopBits == 2     ? QSerialPort::TwoStop
                : parametros_.StopBits == 1.5 ? QSerialPort::OneAndHalfStop
                                              : QSerialPort::OneStop);
  // Should both flags be set, as "HARDFLOW SOFTFLOW" in the parameter text allows, hardware
  // control wins.
  s.setFlowControl(parametros_.HardFlow   ? QSerialPort::HardwareControl
                   : parametros_.SoftFlow ? QSerialPort::SoftwareControl
                                          : QSerialPort::NoFlowControl);
  // QSerialPort has no DTR/DSR flow mode, so the flow control above stays at none unless a flag is
  // set, and this handshake just raises the DTR line. The port must already be open for that.
  if (parametros_.HandShake == TParametrosSerial::hsDTR_DSR) s.setDataTerminalReady(true);
}

bool PortaSerial::aberta() const { return d_->serial.isOpen(); }

void PortaSerial::escrever(const QByteArray& bytes) {
  QSerialPort& s = d_->serial;
  if (!s.isOpen()) throw PosPrinterErro(QStringLiteral("A porta %1 não está aberta").arg(dispositivo_));
  if (s.write(bytes) != bytes.size())
    throw PosPrinterErro(QStringLiteral("Erro ao gravar na porta %1: %2").arg(dispositivo_, s.errorString()));
  // write() only queues the bytes; this loop returns once the queue is empty. The timeout counts
  // anew for each wait, so a long ticket on a slow line may take longer than timeoutMs_ in total
  // as long as bytes keep leaving. When it throws, part of the ticket may already have been sent.
  while (s.bytesToWrite() > 0) {
    if (!s.waitForBytesWritten(timeoutMs_))
      throw PosPrinterErro(
          QStringLiteral("Tempo esgotado ao gravar na porta %1: %2").arg(dispositivo_, s.errorString()));
  }
}

// A closed port gives an empty result instead of the exception escrever throws, so the caller
// cannot tell it from a printer that did not answer in time.
QByteArray PortaSerial::ler(int maximo, int timeoutMs) {
  QSerialPort& s = d_->serial;
  if (!s.isOpen()) return QByteArray();
  return lerAte(s, maximo, timeoutMs);
}

void PortaSerial::fechar() {
  if (d_->serial.isOpen()) d_->serial.close();
}

// ------------------------------------------------------------ raw TCP printer

struct PortaTcp::Impl {
  QTcpSocket socket;
};

PortaTcp::PortaTcp(const QString& host, quint16 porta, int timeoutMs)
    : host_(host), porta_(porta), timeoutMs_(timeoutMs), d_(std::make_unique<Impl>()) {}
PortaTcp::~PortaTcp() { fechar(); }

QString PortaTcp::descricao() const { return QStringLiteral("%1:%2").arg(host_).arg(porta_); }

void PortaTcp::abrir() {
  if (aberta()) return;
  QTcpSocket& s = d_->socket;
  s.connectToHost(host_, porta_);
  // connectToHost returns at once; the name lookup and the connection happen during this wait.
  if (!s.waitForConnected(timeoutMs_)) {
    // The message is copied before abort() resets the socket. The abort leaves it unconnected, so
    // abrir can be tried again on the same object.
    const QString motivo = s.errorString();
    s.abort();
    throw PosPrinterErro(QStringLiteral("Não foi possível conectar à impressora %1: %2").arg(descricao(), motivo));
  }
}

// Asks the socket instead of keeping a flag, so a connection the printer dropped counts as closed
// once the socket has noticed it.
bool PortaTcp::aberta() const { return d_->socket.state() == QAbstractSocket::ConnectedState; }

void PortaTcp::escrever(const QByteArray& bytes) {
  QTcpSocket& s = d_->socket;
  if (!aberta()) throw PosPrinterErro(QStringLiteral("A conexão com a impressora %1 não está aberta").arg(descricao()));
  if (s.write(bytes) != bytes.size())
    throw PosPrinterErro(QStringLiteral("Erro ao enviar para a impressora %1: %2").arg(descricao(), s.errorString()));
  // As on the serial port, the timeout limits each wait and not the whole transfer, and a failure
  // can come after part of the data has gone out.
  while (s.bytesToWrite() > 0) {
    if (!s.waitForBytesWritten(timeoutMs_))
      throw PosPrinterErro(
          QStringLiteral("Erro ao enviar para a impressora %1: %2").arg(descricao(), s.errorString()));
  }
}

QByteArray PortaTcp::ler(int maximo, int timeoutMs) {
  QTcpSocket& s = d_->socket;
  if (!aberta()) return QByteArray();
  return lerAte(s, maximo, timeoutMs);
}

// Closes in order when connected, so that the end of the ticket still reaches the printer, and
// cuts the connection in any other state. It can block for up to timeoutMs_, also from the
// destructor.
void PortaTcp::fechar() {
  QTcpSocket& s = d_->socket;
  if (s.state() == QAbstractSocket::UnconnectedState) return;
  if (s.state() == QAbstractSocket::ConnectedState) {
    s.flush();
    s.disconnectFromHost();
    // With nothing left to send the socket may already be unconnected here, and waiting for a
    // disconnection would then be an error.
    if (s.state() != QAbstractSocket::UnconnectedState) s.waitForDisconnected(timeoutMs_);
  }
  // Ends what is still pending: a connection attempt under way, or a close that did not finish
  // within the timeout.
  s.abort();
}

// ------------------------------------------------------------ CUPS queue

namespace {
// Guards the program name, which all CUPS ports share. lpPrograma returns a reference, so the lock
// must be held while it is used; programa() hands out a copy for that reason.
QMutex& lpLock() {
  static QMutex m;
  return m;
}
QString& lpPrograma() {
  static QString p = QStringLiteral("lp");
  return p;
}
}  // namespace

void PortaCups::setPrograma(const QString& programa) {
  QMutexLocker l(&lpLock());
  // An empty name brings back the standard "lp", which is looked up in the PATH.
  lpPrograma() = programa.isEmpty() ? QStringLiteral("lp") : programa;
}

QString PortaCups::programa() {
  QMutexLocker l(&lpLock());
  return lpPrograma();
}

PortaCups::PortaCups(const QString& fila, const QString& servidor, int timeoutMs)
    : fila_(fila), servidor_(servidor), timeoutMs_(timeoutMs) {}

QString PortaCups::descricao() const {
  return servidor_.isEmpty() ? QStringLiteral("cups:%1").arg(fila_) : QStringLiteral("cups:%1@%2").arg(fila_, servidor_);
}

// Only checks that a name was given; the queue itself is not contacted, so a wrong name shows up
// in concluir. Opening again discards bytes not yet sent, where the other ports return early.
void PortaCups::abrir() {
  if (fila_.trimmed().isEmpty()) throw PosPrinterErro(QStringLiteral("Fila de impressão não informada"));
  aberta_ = true;
  job_.clear();
}

void PortaCups::escrever(const QByteArray& bytes) {
  if (!aberta_) throw PosPrinterErro(QStringLiteral("A fila %1 não está aberta").arg(fila_));
  job_ += bytes;
}

// Sends what escrever collected as one print job, through one run of the program with the job on
// its standard input. Without this call nothing reaches the queue, because fechar throws the
// collected bytes away.
void PortaCups::concluir() {
  if (!aberta_ || job_.isEmpty()) return;
  const QByteArray job = job_;
  // Cleared before the program runs: after a failure a second concluir does not send the same
  // ticket again, and the caller must write it anew to repeat it.
  job_.clear();
  // "raw" keeps CUPS from filtering the data, which would spoil the printer commands. The
  // arguments go as a list without a shell, so a queue name with spaces stays one argument.
  QStringList args{QStringLiteral("-d"), fila_, QStringLiteral("-o"), QStringLiteral("raw")};
  if (!servidor_.isEmpty()) args << QStringLiteral("-h") << servidor_;
  QProcess lp;
  lp.setProgram(programa());
  lp.setArguments(args);
  lp.start(QIODevice::ReadWrite);
  if (!lp.waitForStarted(timeoutMs_))
    throw PosPrinterErro(QStringLiteral("Não foi possível executar %1: %2").arg(programa(), lp.errorString()));
  lp.write(job);
  // The end of the input tells the program that the job is complete; without it, it would keep
  // reading until the timeout below.
  lp.closeWriteChannel();
  if (!lp.waitForFinished(timeoutMs_)) {
    lp.kill();
    // Gives the killed process a moment to end, so that the QProcess is not destroyed while it
    // still runs.
    lp.waitForFinished(1000);
    throw PosPrinterErro(QStringLiteral("Tempo esgotado ao imprimir na fila %1").arg(fila_));
  }
  // Success means the program ended normally with code 0, that is, the job was accepted by the
  // queue, not that the paper has been printed.
  if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
    QString motivo = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    if (motivo.isEmpty()) motivo = QStringLiteral("código de saída %1").arg(lp.exitCode());
    throw PosPrinterErro(QStringLiteral("Erro ao imprimir na fila %1: %2").arg(fila_, motivo));
  }
}

void PortaCups::fechar() {
  aberta_ = false;
  job_.clear();
}

// ------------------------------------------------------------ capture (tests)

PortaCaptura::PortaCaptura(std::shared_ptr<CapturaImpressao> captura, const QString& endereco)
    : captura_(std::move(captura)), endereco_(endereco) {}

void PortaCaptura::abrir() {
  if (aberta_) return;
  // Noted before the refusal, so a test sees the address that was tried even when opening fails;
  // aberturas counts successful openings only.
  captura_->enderecos << endereco_;
  if (captura_->recusar) throw PosPrinterErro(captura_->erro);
  ++captura_->aberturas;
  aberta_ = true;
}

void PortaCaptura::escrever(const QByteArray& bytes) {
  if (!aberta_) throw PosPrinterErro(QStringLiteral("A porta %1 não está aberta").arg(endereco_));
  // The shared capture receives the whole stream at once, while job_ holds the current job until
  // concluir adds it to the list of jobs. The capture is shared, so it can be read after the port
  // is gone.
  captura_->bytes += bytes;
  job_ += bytes;
}

void PortaCaptura::concluir() {
  if (!job_.isEmpty()) captura_->jobs << job_;
  job_.clear();
}

QByteArray PortaCaptura::ler(int maximo, int timeoutMs) {
  (void)timeoutMs;
  // Takes the prepared replies from the front and removes them, so successive reads continue where
  // the last one stopped. It never waits; with no replies left the result is empty.
  const QByteArray out = captura_->respostas.left(maximo);
  captura_->respostas.remove(0, out.size());
  return out;
}

void PortaCaptura::fechar() {
  if (!aberta_) return;
  aberta_ = false;
  ++captura_->fechamentos;
}

// ------------------------------------------------------------ address -> port

namespace {

bool ehEstaMaquina(const QString& servidor) {
  const QString s = servidor.trimmed().toLower();
  if (s == QLatin1String("localhost") || s == QLatin1String("127.0.0.1") || s == QLatin1String(".")) return true;
  const QString host = QSysInfo::machineHostName().toLower();
  // The computer matches by its full name or by the first part of it: "caixa1" and
  // "caixa1.loja.local" both mean a machine named caixa1.loja.local. The check for an empty host
  // keeps an empty server name from matching.
  return !host.isEmpty() && (s == host || s == host.section(QLatin1Char('.'), 0, 0));
}

// "host:port" with a numeric port (and a host that is not a drive letter).
bool ehEnderecoTcp(const QString& e, QString& host, quint16& porta) {
  static const QRegularExpression re(QStringLiteral("^(?:tcp:)?([A-Za-z0-9._\\-]+|\\[[0-9A-Fa-f:]+\\])(?::(\\d{1,5}))?$"),
                                     QRegularExpression::CaseInsensitiveOption);
  const bool prefixo = e.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive);
  const QRegularExpressionMatch m = re.match(e);
  if (!m.hasMatch()) return false;
  if (!prefixo && m.captured(2).isEmpty()) return false;  // a bare name is a file or device
  host = m.captured(1);
  // An IPv6 address needs brackets to set it apart from the port: "[::1]:9100" gives host "::1"
  // and port 9100.
  if (host.startsWith(QLatin1Char('['))) host = host.mid(1, host.size() - 2);
  const int p = m.captured(2).isEmpty() ? 9100 : m.captured(2).toInt();
  // The pattern lets five digits through, so 0 and 65536 to 99999 are turned down here.
  if (p <= 0 || p > 65535) return false;
  porta = static_cast<quint16>(p);
  return true;
}

// Returns the device of a serial address, or an empty text when the address is not a serial one.
QString dispositivoSerial(const QString& e) {
  static const QRegularExpression com(QStringLiteral("^COM(\\d+):?$"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = com.match(e);
  if (m.hasMatch()) {
    const int n = m.captured(1).toInt();
    // Windows counts from 1 and Linux from 0: COM1 is /dev/ttyS0 and COM3 is /dev/ttyS2. COM0 also
    // gives /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(n > 0 ? n - 1 : 0);
  }
  // The prefix accepts any device name, for serial devices outside the list of names below.
  if (e.startsWith(QLatin1String("serial:"), Qt::CaseInsensitive)) return e.mid(7);
  static const QRegularExpression tty(QStringLiteral("^/dev/(ttyS|ttyUSB|ttyACM|ttyAMA|rfcomm)\\d+$"));
  // Other paths under /dev, such as /dev/usb/lp0, do not match and are later opened as plain
  // files, without serial settings.
  if (tty.match(e).hasMatch()) return e;
  return QString();
}

QString dispositivoParalelo(const QString& e) {
  static const QRegularExpression lpt(QStringLiteral("^LPT(\\d+):?$"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = lpt.match(e);
  if (m.hasMatch()) {
    const int n = m.captured(1).toInt();
    return QStringLiteral("/dev/lp%1").arg(n > 0 ? n - 1 : 0);
  }
  // PRN is the old DOS name of the first parallel port, so it gives the same device as LPT1.
  if (e.compare(QLatin1String("PRN"), Qt::CaseInsensitive) == 0) return QStringLiteral("/dev/lp0");
  return QString();
}

// Tries the forms of an address from the most to the least specific. The serial and parallel
// checks must come before the bare name, because "COM1", "LPT1" and "PRN" also fit the pattern of
// a queue name and would go to CUPS.
std::unique_ptr<PortaImpressora> criar(const QString& enderecoOriginal, const TParametrosSerial& serial, int timeoutMs,
                                       bool permitirCompartilhada) {
  const QString e = enderecoOriginal.trimmed();
  if (e.isEmpty()) throw PosPrinterErro(QStringLiteral("Porta da impressora não informada"));

  // \\SERVIDOR\IMPRESSORA
  if (e.startsWith(QLatin1String("\\\\"))) {
    // The recursive calls below pass false, so a share leads to at most one more address; a
    // mapping from one share to another ends here instead of going round in circles.
    if (!permitirCompartilhada)
      throw PosPrinterErro(QStringLiteral("O destino de uma impressora compartilhada não pode ser outra impressora compartilhada: %1").arg(e));
    const QString resto = e.mid(2);
    // For \\CAIXA1\EPSON the rest is CAIXA1\EPSON and the separator is at 6, giving server CAIXA1
    // and printer EPSON. Without a separator the printer stays empty and the address is rejected
    // below.
    const int barra = resto.indexOf(QLatin1Char('\\'));
    const QString servidor = barra < 0 ? resto : resto.left(barra);
    const QString impressora = barra < 0 ? QString() : resto.mid(barra + 1);
    // A share without computer (\\\/dev/usb/lp0, \\\192.168.0.60:9100, \\\EPSON): a
    // model above 0 set with no computer name; the printer name is the address
    // itself, read as any other address but a share.
    if (barra == 0 && !impressora.trimmed().isEmpty()) return criar(impressora, serial, timeoutMs, false);
    if (servidor.isEmpty() || impressora.isEmpty())
      throw PosPrinterErro(QStringLiteral("Endereço de impressora compartilhada inválido: %1").arg(e));
    return criar(DestinoImpressoraCompartilhada(servidor, impressora), serial, timeoutMs, false);
  }
  // CUPS ports get a fixed 30 seconds in place of the caller's timeout, which here covers starting
  // the program and waiting for it to end.
  if (e.startsWith(QLatin1String("cups:"), Qt::CaseInsensitive)) return std::make_unique<PortaCups>(e.mid(5), QString(), 30000);
  if (e.startsWith(QLatin1String("lp:"), Qt::CaseInsensitive)) return std::make_unique<PortaCups>(e.mid(3), QString(), 30000);
  // The prefix forces a file where the name alone would be read otherwise: "arquivo:saida" is a
  // file, "saida" a CUPS queue.
  if (e.startsWith(QLatin1String("arquivo:"), Qt::CaseInsensitive)) {
    const QString p = e.mid(8);
    return std::make_unique<PortaArquivo>(QDir::isAbsolutePath(p) ? p : app::resolve(p));
  }
  const QString serie = dispositivoSerial(e);
  if (!serie.isEmpty()) return std::make_unique<PortaSerial>(serie, serial, timeoutMs);
  const QString paralela = dispositivoParalelo(e);
  if (!paralela.isEmpty()) return std::make_unique<PortaArquivo>(paralela);
  QString host;
  quint16 porta = 0;
  if (ehEnderecoTcp(e, host, porta)) return std::make_unique<PortaTcp>(host, porta, timeoutMs);
  // A bare name (no folder, no extension) is the name of a printer: the CUPS queue of that name.
  static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9_\\- ]+$"));
  // A dot or a slash is enough to leave this pattern: "EPSON TM" is a queue, "saida.prn" a file.
  if (nome.match(e).hasMatch()) return std::make_unique<PortaCups>(e, QString(), 30000);
  // Anything else is a file or device path; Windows separators are accepted.
  QString caminho = e;
  caminho.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return std::make_unique<PortaArquivo>(QDir::isAbsolutePath(caminho) ? caminho : app::resolve(e));
}

}  // namespace

// Finds the real address of a Windows share. The setting comes first, so even a share of this
// computer can be sent elsewhere; the result goes back through criar and may have any form but a
// share.
QString DestinoImpressoraCompartilhada(const QString& servidor, const QString& impressora) {
  const ini::IniFile f(app::resolve(QStringLiteral("impressoras.ini")));
  const QString secao = QStringLiteral("MAPA_IMPRESSORAS");
  const QString chave = servidor + QLatin1Char('\\') + impressora;
  // The key may be written with or without the leading backslashes, \\CAIXA1\EPSON or
  // CAIXA1\EPSON; the first form wins when both are filled in.
  QString destino = f.ReadString(secao, QStringLiteral("\\\\") + chave, QString()).trimmed();
  if (destino.isEmpty()) destino = f.ReadString(secao, chave, QString()).trimmed();
  if (!destino.isEmpty()) return destino;
  // A share of this computer without a setting is taken as the local CUPS queue of the same name;
  // for another computer there is no such default, so the error below asks for the setting.
  if (ehEstaMaquina(servidor)) return QStringLiteral("cups:") + impressora;
  throw PosPrinterErro(
      QStringLiteral("A impressora compartilhada \\\\%1 não tem destino configurado (impressoras.ini [MAPA_IMPRESSORAS])")
          .arg(chave));
}

std::unique_ptr<PortaImpressora> CriarPortaImpressora(const QString& endereco, const TParametrosSerial& serial,
                                                      int timeoutMs) {
  return criar(endereco, serial, timeoutMs, true);
}

// Trims as criar does, so both recognise the same serial addresses; an empty result means the
// address is not a serial port.
QString DispositivoSerial(const QString& endereco) { return dispositivoSerial(endereco.trimmed()); }

}  // namespace dev
