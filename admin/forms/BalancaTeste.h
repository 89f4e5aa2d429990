#pragma once
// The serial scale as the settings screen tries it ("Testar Leitura de Peso").
//
// The screen sets a scale object up from the values typed on it, activates
// it, asks one reading with a time-out and deactivates it; the object reports
// the reading through OnLePeso (weight, raw answer) and keeps the code of its
// last reading (UltimoPesoLido: the weight, or 0 time-out, -1 unstable, -2
// negative, -10 overweight).
//
// The scale driver itself (models, protocols, QtSerialPort) is installed by
// the program through DefinirFabricaBalancaTeste. Until one is installed the
// screen's scale refuses to activate with "Balança serial não disponível
// nesta versão.", which the test shows as its error.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

struct ConfiguracaoBalancaTeste {
  int Modelo = 0;      // position in the scale model list (balNenhum, balFilizola, balToledo, ...)
  int HandShake = 0;   // "Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"
  int Paridade = 0;    // "none", "odd", "even", "mark", "space"
  int StopBits = 0;    // "s1", "s1,5", "s2"
  int DataBits = 8;
  int Baud = 9600;
  QString Porta;
  QString ArqLOG;      // the log file of the reading
};

class TBalancaTeste {
 public:
  virtual ~TBalancaTeste() = default;
  virtual void Configurar(const ConfiguracaoBalancaTeste& configuracao) = 0;
  virtual bool Ativo() const = 0;
  virtual void Ativar() = 0;
  virtual void Desativar() = 0;
  // One reading; the answer arrives through OnLePeso before it returns.
  virtual void LePeso(int timeoutMs) = 0;
  virtual double UltimoPesoLido() const = 0;

  std::function<void(double peso, const QByteArray& resposta)> OnLePeso;
};

using FabricaBalancaTeste = std::function<std::unique_ptr<TBalancaTeste>()>;
// Installs what makes the screen's scale object (empty: the refusing one).
void DefinirFabricaBalancaTeste(FabricaBalancaTeste fabrica);
std::unique_ptr<TBalancaTeste> CriarBalancaTeste();
