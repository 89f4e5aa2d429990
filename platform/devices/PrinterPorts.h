#pragma once
// Where the bytes of a POS printer go. The printer's address (its "port", the
// Porta of the printer settings) names one of these:
//
//   /dev/usb/lp0, /dev/lp0, LPT1, impressao.prn   a device or a file (relative
//                                                  names below the program folder);
//                                                  "arquivo:<path>" forces a file
//   COM1 ... COMn, /dev/ttyS0, /dev/ttyUSB0,       a serial port (COMn is /dev/ttyS<n-1>);
//   /dev/ttyACM0, serial:<device>                  parameters from TParametrosSerial
//   192.168.0.50:9100, tcp:<host>[:<port>]         a network printer taking raw bytes
//                                                  on a TCP port (9100 when not given)
//   cups:<queue>, lp:<queue>, or a bare printer    a CUPS queue, printed with
//   name (EPSON, TM_T20: no folder, no extension)  lp -d <queue> -o raw
//   \\SERVIDOR\IMPRESSORA                          a printer shared by a Windows computer:
//                                                  impressoras.ini [MAPA_IMPRESSORAS] maps
//                                                  the share to one of the addresses above
//                                                  (key "\\SERVIDOR\IMPRESSORA" or
//                                                  "SERVIDOR\IMPRESSORA", value the address);
//                                                  an unmapped share of this computer
//                                                  (localhost, 127.0.0.1, ".", its host
//                                                  name) is the local CUPS queue IMPRESSORA.
//   \\\<address>                                   a share without computer: the address
//                                                  after the three backslashes, read as
//                                                  one of the above but a share
//                                                  (\\\/dev/usb/lp0, \\\EPSON)
//
// Tests collect the bytes in memory with PortaCaptura.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace dev {

// A failure of the printer or its port. message() is Portuguese.
class PosPrinterErro : public std::runtime_error {
 public:
  explicit PosPrinterErro(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// Serial line settings of a printer or drawer on a serial port.
struct TParametrosSerial {
  enum THandshake { hsNenhum = 0, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };
  int Baud = 9600;
  int DataBits = 8;
  char Parity = 'N';   // N, O (odd), E (even), M (mark), S (space)
  double StopBits = 1;  // 1, 1.5, 2
  THandshake HandShake = hsNenhum;
  bool HardFlow = false;
  bool SoftFlow = false;

  // "BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE=NENHUM" (and HARDFLOW/SOFTFLOW when set).
  QString ParamsString() const;
  // Reads the same form; unknown or bad parts keep their value.
  void setParamsString(const QString& params);
  // Handshaking, hardware and software flow follow each other.
  void setHandShake(THandshake h);
  void setHardFlow(bool on);
  void setSoftFlow(bool on);
};

class PortaImpressora {
 public:
  virtual ~PortaImpressora() = default;
  // The address as the user sees it (messages, log).
  virtual QString descricao() const = 0;
  // Opens the port; raises PosPrinterErro when it cannot.
  virtual void abrir() = 0;
  virtual bool aberta() const = 0;
  // Sends bytes; raises PosPrinterErro when they do not all leave.
  virtual void escrever(const QByteArray& bytes) = 0;
  // End of one print job: spooled ports hand the job to the spooler here.
  virtual void concluir() {}
  // Reads what the printer answers (status), up to `maximo` bytes within the
  // time-out. Ports that only write answer nothing.
  virtual QByteArray ler(int maximo, int timeoutMs) {
    (void)maximo, (void)timeoutMs;
    return QByteArray();
  }
  virtual bool podeLer() const { return false; }
  // Closes the port; never raises.
  virtual void fechar() = 0;
};

// ----- the concrete ports

class PortaArquivo : public PortaImpressora {
 public:
  explicit PortaArquivo(const QString& caminho);
  ~PortaArquivo() override;
  QString descricao() const override { return caminho_; }
  void abrir() override;
  bool aberta() const override;
  void escrever(const QByteArray& bytes) override;
  void concluir() override;
  void fechar() override;

 private:
  struct Impl;
  QString caminho_;
  std::unique_ptr<Impl> d_;
};

class PortaSerial : public PortaImpressora {
 public:
  PortaSerial(const QString& dispositivo, const TParametrosSerial& parametros, int timeoutMs);
  ~PortaSerial() override;
  QString descricao() const override { return dispositivo_; }
  void abrir() override;
  bool aberta() const override;
  void escrever(const QByteArray& bytes) override;
  QByteArray ler(int maximo, int timeoutMs) override;
  bool podeLer() const override { return true; }
  void fechar() override;

 private:
  struct Impl;
  QString dispositivo_;
  TParametrosSerial parametros_;
  int timeoutMs_;
  std::unique_ptr<Impl> d_;
};

class PortaTcp : public PortaImpressora {
 public:
  PortaTcp(const QString& host, quint16 porta, int timeoutMs);
  ~PortaTcp() override;
  QString descricao() const override;
  void abrir() override;
  bool aberta() const override;
  void escrever(const QByteArray& bytes) override;
  QByteArray ler(int maximo, int timeoutMs) override;
  bool podeLer() const override { return true; }
  void fechar() override;

 private:
  struct Impl;
  QString host_;
  quint16 porta_;
  int timeoutMs_;
  std::unique_ptr<Impl> d_;
};

// A CUPS queue: the bytes of each job are collected and handed to
//   lp -d <queue> -o raw [-h <server>]
// (program and arguments given as a list, never through a shell).
class PortaCups : public PortaImpressora {
 public:
  explicit PortaCups(const QString& fila, const QString& servidor = QString(), int timeoutMs = 30000);
  QString descricao() const override;
  void abrir() override;
  bool aberta() const override { return aberta_; }
  void escrever(const QByteArray& bytes) override;
  void concluir() override;
  void fechar() override;

  // The program run for each job ("lp"; tests point it at a stand-in).
  static void setPrograma(const QString& programa);
  static QString programa();

 private:
  QString fila_, servidor_;
  int timeoutMs_;
  bool aberta_ = false;
  QByteArray job_;
};

// What a capture port collected; shared between the port and the test.
struct CapturaImpressao {
  QByteArray bytes;         // everything written, in order
  QList<QByteArray> jobs;   // the bytes of each finished job
  QStringList enderecos;    // the address of each port opened
  int aberturas = 0;
  int fechamentos = 0;
  bool recusar = false;     // abrir() fails with `erro`
  QString erro = QStringLiteral("Conexão recusada");
  QByteArray respostas;     // what ler() hands out (status answers)
};

class PortaCaptura : public PortaImpressora {
 public:
  PortaCaptura(std::shared_ptr<CapturaImpressao> captura, const QString& endereco);
  QString descricao() const override { return endereco_; }
  void abrir() override;
  bool aberta() const override { return aberta_; }
  void escrever(const QByteArray& bytes) override;
  void concluir() override;
  QByteArray ler(int maximo, int timeoutMs) override;
  bool podeLer() const override { return true; }
  void fechar() override;

 private:
  std::shared_ptr<CapturaImpressao> captura_;
  QString endereco_;
  bool aberta_ = false;
  QByteArray job_;
};

// ----- choosing the port of an address

// The destination of a Windows share "\\SERVIDOR\IMPRESSORA" (see the top of
// this file); raises PosPrinterErro when the share has none.
QString DestinoImpressoraCompartilhada(const QString& servidor, const QString& impressora);

// The port for an address; raises PosPrinterErro for an empty or unusable address.
std::unique_ptr<PortaImpressora> CriarPortaImpressora(const QString& endereco, const TParametrosSerial& serial,
                                                      int timeoutMs);

// The serial device a port name names: COMn is /dev/ttyS<n-1>, "serial:<device>"
// the device, /dev/ttyS0, /dev/ttyUSB0 ... themselves; empty for any other name.
QString DispositivoSerial(const QString& endereco);

}  // namespace dev
