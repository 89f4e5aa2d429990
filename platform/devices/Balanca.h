#pragma once
// The serial scale (the scale component of the sale screens and of the
// settings screen's test): one scale model on one serial port, asked for one
// weight at a time.
//
//   dev::Balanca b;
//   b.Configurar(dev::ConfiguracaoBalancaDe(lerChave));  // model and serial line of the terminal
//   b.ArqLog = dev::ArquivoLogBalanca(QDate::currentDate());
//   b.Ativar();                                          // opens the port (raises BalancaErro)
//   const double peso = b.LePeso(2000);                  // kg above 0, or a code (below)
//   b.Desativar();
//
// A reading that gives no weight answers one of the codes of UltimoPesoLido:
// 0 time-out (no answer in time, or nothing on the plate), -1 unstable, -2
// negative, -9 communication error (the request could not be sent or the
// answer is not understood), -10 overweight. Every reading, weight or code,
// is also reported to OnLePeso with the scale's raw answer.
//
// Protocols: Filizola and Toledo (and the generic model, which speaks the
// same): the request is ENQ (05h); the scale answers STX (02h), the weight in
// five or six digits of grams (a decimal point or comma, when present, gives
// kilograms) and ETX (03h); "IIIII" means unstable, "NNNNN" negative and
// "SSSSS" overweight. The other models of the list are refused when the scale
// is switched on.
//
// Tests give the scale a port of their own (DefinirFabricaPortaBalanca) or a
// pseudo-terminal as its serial port. One object belongs to one thread.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/devices/PrinterPorts.h"

namespace dev {

// The scale models, in the order the settings store their item index (CBBALANCAMODELO).
enum TBALModelo : int {
  balNenhum = 0, balFilizola, balToledo, balToledo2090, balToledo2180, balUrano, balLucasTec, balMagna,
  balDigitron, balMagellan, balUranoPOP, balLider, balRinnert, balMuller, balSaturno, balAFTS, balGenerica,
  balLibratek, balMicheletti, balAlfa, balToledo9091_8530_8540, balWeightechWT1000, balMarelCG62XL,
  balWeightechWT3000_ABS, balToledo2090N, balToledoBCS21, balPrecision, balDigitron_UL, balLibratekWT3000IR,
  balToledoTi420, balWeightechWT27R_ETH, balCapital, balMarte, balLenkeLK2500, balWeighTRUTest, balUranoUDC,
  balSiciliano,
};
constexpr int kQuantidadeModelosBalanca = balSiciliano + 1;
// "balFilizola" ...; empty for a number outside the list.
QString NomeModeloBalanca(int modelo);
// True when this scale speaks a protocol it knows.
bool ModeloBalancaSuportado(int modelo);

// The codes of a reading without a weight.
constexpr double kPesoTimeOut = 0;
constexpr double kPesoInstavel = -1;
constexpr double kPesoNegativo = -2;
constexpr double kPesoErroComunicacao = -9;
constexpr double kPesoSobrepeso = -10;

// A failure of the scale or its port (switching it on, a reading while off).
// message() is Portuguese.
class BalancaErro : public std::runtime_error {
 public:
  explicit BalancaErro(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// The scale settings as a terminal keeps them: the item indexes of the
// settings screen's lists and the texts of its combos.
struct ConfiguracaoBalanca {
  int Modelo = balNenhum;  // CBBALANCAMODELO
  int HandShake = 0;       // CBBALANCAHANDSHAKING: "Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"
  int Parity = 0;          // CBBALANCAPARITY: "none", "odd", "even", "mark", "space"
  int StopBits = 0;        // CBBALANCASTOPBITS: "s1", "s1,5", "s2"
  int DataBits = 8;        // CBBALANCADATABITS
  int Baud = 9600;         // CBBALANCABAUD
  QString Porta;           // CBBALANCAPORTASERIAL ("COM1", "/dev/ttyUSB0" ...)
};
// Reads the seven keys through `ler` (the stored text, empty when missing); a
// text that is not a number keeps the default (data bits 8, 9600 baud, index 0).
ConfiguracaoBalanca ConfiguracaoBalancaDe(const std::function<QString(const QString& chave)>& ler);
// The serial line of those settings.
TParametrosSerial ParametrosSerialBalanca(const ConfiguracaoBalanca& c);

// "Log/Balanca/Balanca_<ddmmyyyy>.log" in the program folder (the folder is created).
QString ArquivoLogBalanca(const QDate& dia);

// Where the scale's port comes from: the device (COMn already turned into
// /dev/ttyS<n-1>) and the serial line. Installs the factory (empty: the serial
// port) and returns the one it replaces.
using FabricaPortaBalanca =
    std::function<std::unique_ptr<PortaImpressora>(const QString& dispositivo, const TParametrosSerial& serial)>;
FabricaPortaBalanca DefinirFabricaPortaBalanca(FabricaPortaBalanca fabrica);

class Balanca {
 public:
  Balanca();
  ~Balanca();
  Balanca(const Balanca&) = delete;
  Balanca& operator=(const Balanca&) = delete;

  // ----- settings (read by Ativar)
  int Modelo = balNenhum;
  QString Porta;
  TParametrosSerial Serial;
  QString ArqLog;  // every request and answer is appended to it when set
  void Configurar(const ConfiguracaoBalanca& c);

  // ----- the reading callback: the weight (or code) and the raw answer
  std::function<void(double peso, const QByteArray& resposta)> OnLePeso;

  // Opens the port; raises BalancaErro for a model it does not speak, a port
  // not given or a port that does not open. Nothing when already on.
  void Ativar();
  // Closes the port; never raises.
  void Desativar();
  bool Ativo() const;

  // One reading within the time-out (milliseconds; 0 or less: 2000). Returns
  // the weight in kilograms, or a code as UltimoPesoLido. Raises BalancaErro
  // when the scale is off.
  double LePeso(int timeoutMs);
  double UltimoPesoLido() const { return ultimoPeso_; }
  QByteArray UltimaResposta() const { return ultimaResposta_; }

  // What an answer means: the weight or a code (the parser of the protocol).
  static double InterpretarResposta(const QByteArray& resposta, bool& completa);

 private:
  void log(const QString& sentido, const QByteArray& bytes) const;
  std::unique_ptr<PortaImpressora> porta_;
  double ultimoPeso_ = 0;
  QByteArray ultimaResposta_;
};

}  // namespace dev
