#pragma once
// TVUVeSAT: the component through which the program talks to a CF-e-SAT
// device (the manufacturer's library). It owns the CF-e being issued, the
// settings, the driver chosen by Modelo and the parsed answer of the last
// command, and runs each device command through one cycle: refused when not
// initialised or busy, a session number drawn, the driver called, the answer
// read in the settings' code page and parsed.
//
//   vvnSAT::TVUVeSAT sat;
//   sat.setModelo(vvnSAT::satDinamico_stdcall);
//   sat.setNomeDLL("/opt/sat/libsat.so");
//   sat.OnGetcodigoDeAtivacao = [](QByteArray& c) { c = "12345678"; };
//   sat.Inicializar();                       // loads the library (raises EVUVeSATErro)
//   sat.ConsultarSAT();                      // sat.Resposta.mensagemRetorno
//
// Errors are EVUVeSATErro. One component belongs to one thread.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "fiscal/sat/CFe.h"
#include "fiscal/sat/SATClass.h"

namespace vvnCFe {
class TCFeCanc;
}

namespace vvnSAT {

class TVUVeSATExtratoClass;

class TVUVeSAT : public TSATDono {
 public:
  TVUVeSAT();
  ~TVUVeSAT() override;
  TVUVeSAT(const TVUVeSAT&) = delete;
  TVUVeSAT& operator=(const TVUVeSAT&) = delete;

  vvnCFe::TCFe CFe;
  // The cancellation document being sent or last received (not owned here:
  // the cancellation commands set it).
  vvnCFe::TCFeCanc* CFeCanc = nullptr;
  TVUVeSATConfig Config{this};
  TVUVeSATConfigArquivos ConfigArquivos{this};
  TVUVeSATResposta Resposta;
  QString RespostaComando;  // the last answer, read in Config.PaginaDeCodigo

  // Each answers one 8-bit text: the activation code sent with the commands,
  // the software house's signature of new CF-e.
  std::function<void(QByteArray& chave)> OnGetcodigoDeAtivacao;
  std::function<void(QByteArray& chave)> OnGetsignAC;
  // May replace each drawn session number (0 .. 999998).
  std::function<void(int& numeroSessao)> OnGetNumeroSessao;
  // May change each computed document folder (ConfigArquivos.CalcPath).
  std::function<void(QString& pasta, const QString& cnpj, const QDateTime& data)> OnCalcPath;
  // The documents' model name: folders of per-model separation, the cancellation key.
  QString PrefixoCFe = QStringLiteral("CFe");

  // ----- the library and the driver
  QString NomeDLL() const override { return nomeDLL_; }
  // Trimmed; a value naming no file (empty, or ending with a folder
  // separator) gets "SAT.DLL" appended.
  void setNomeDLL(const QString& nome);
  TVUVeSATModelo Modelo() const { return modelo_; }
  // Refused while initialised ("Não é possível mudar o Modelo com o SAT
  // Inicializado"); the MF-e middleware needs its component, which is not
  // linked here ("Componente VUVeDiviveviri não atribuido a VUVeSAT").
  void setModelo(TVUVeSATModelo modelo);
  QString ModeloStr() const { return driver_->ModeloStr(); }

  // ----- the receipt printer (SATExtrato.h), linked both ways: the previous
  // receipt is unlinked, the new one's VUVeSAT() becomes this component.
  TVUVeSATExtratoClass* Extrato() const { return extrato_; }
  void setExtrato(TVUVeSATExtratoClass* AValue);

  // ----- life cycle
  // Loads the library ("Modelo de SAT não definido" for satNenhum). A layout
  // version of 0 or less is asked of the device (VerificarVersaoSAT).
  void Inicializar();
  void DesInicializar();
  bool Inicializado() const { return inicializado_; }
  void setInicializado(bool v) { v ? Inicializar() : DesInicializar(); }

  // Clears the CF-e and fills its head from Config and the signature.
  void InicializaCFe();

  // ----- device commands (each returns the answer text)
  QString ConsultarSAT();
  QString ConsultarStatusOperacional();
  // The device's layout version (field 19 of the status answer); raises when
  // the status fails, the version does not read, or it is below the one asked.
  double VerificarVersaoSAT(double versaoLayout);

  // ----- what the driver reads
  QByteArray codigoDeAtivacao() override;
  QByteArray signAC();
  int numeroSessao() const override { return numeroSessao_; }
  QString CNPJEmitente() const override { return Config.emit_CNPJ; }
  QString NomeModeloCFe() const override { return PrefixoCFe; }
  void CalcularPasta(QString& pasta, const QString& cnpj, const QDateTime& data) override {
    if (OnCalcPath) OnCalcPath(pasta, cnpj, data);
  }
  bool AguardandoResposta() const { return aguardando_; }

 private:
  template <class Comando>
  QString comando(Comando&& chamar);
  friend class TVUVeSATExtratoClass;
  std::unique_ptr<TVUVeSATClass> driver_;
  TVUVeSATExtratoClass* extrato_ = nullptr;
  TVUVeSATModelo modelo_ = satNenhum;
  QString nomeDLL_;
  bool inicializado_ = false;
  bool aguardando_ = false;
  int numeroSessao_ = 0;
};

}  // namespace vvnSAT
