#pragma once
// What the SAT component and its drivers share: the driver choice, the
// exception, the device's parsed answer, the document and device settings,
// the file settings, and the driver interface.
//
// A driver (TVUVeSATClass) reaches the device: the library drivers load the
// manufacturer's library (SATDinamico.h). A driver reads three values of its
// owner: the library path, the activation code and the session number of the
// command in progress (TSATDono).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/ConversaoTributos.h"

namespace vvnSAT {

enum TVUVeSATModelo : uint8_t { satNenhum, satDinamico_cdecl, satDinamico_stdcall, mfe_Diviveviri_XML };

class EVUVeSATErro : public std::runtime_error {
 public:
  explicit EVUVeSATErro(const QString& msg) : std::runtime_error(msg.toStdString()), message_(msg) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// The "|"-separated answer of a device command.
class TVUVeSATResposta {
 public:
  int numeroSessao = 0;
  int codigoDeRetorno = 0;
  int codigoDeErro = 0;
  int codigoSEFAZ = 0;
  QString mensagemRetorno;
  QString mensagemSEFAZ;
  QStringList RetornoLst;

  const QString& RetornoStr() const { return retorno_; }
  // Keeps the text and parses it.
  void setRetornoStr(const QString& texto);
  void Clear();

 private:
  QString retorno_;
};

// Document and device settings.
struct TVUVeSATConfig {
  double infCFe_versaoDadosEnt = 0.07;  // 0 or less: Inicializar asks the device
  QString ide_CNPJ;                     // the software house
  int ide_numeroCaixa = 0;
  dfe::TvvnTipoAmbiente ide_tpAmb = dfe::taHomologacao;
  QString emit_CNPJ, emit_IE, emit_IM;
  dfe::TvvnRegTrib emit_cRegTrib = dfe::RTSimplesNacional;
  dfe::TvvnRegTribISSQN emit_cRegTribISSQN = dfe::RTISSMicroempresaMunicipal;
  dfe::TvvnindRatISSQN emit_indRatISSQN = dfe::irSim;
  quint16 PaginaDeCodigo = 0;  // of the device's answers; 0: the system's 8-bit code page

  bool EhUTF8() const { return PaginaDeCodigo == 65001; }
  void setEhUTF8(bool v) {
    if (v)
      PaginaDeCodigo = 65001;
    else if (PaginaDeCodigo == 65001)
      PaginaDeCodigo = 0;
  }
  // Back to the defaults; the code page stays.
  void Clear();
};

// Where the received documents are saved.
struct TVUVeSATConfigArquivos {
  bool SalvarCFe = false;
  bool SalvarCFeCanc = false;
  bool SepararPorCNPJ = false;
  bool SepararPorMes = false;
  // Empty reads as the program's folder + "Vendas" / "Cancelamentos"; written
  // trimmed, without trailing separators.
  QString PastaCFeVenda() const;
  QString PastaCFeCancelamento() const;
  void setPastaCFeVenda(const QString& pasta);
  void setPastaCFeCancelamento(const QString& pasta);
  void Clear();

 private:
  QString venda_, cancelamento_;
};

// What a driver reads of the component that owns it.
class TSATDono {
 public:
  virtual ~TSATDono() = default;
  virtual QString NomeDLL() const = 0;
  virtual QByteArray codigoDeAtivacao() = 0;
  virtual int numeroSessao() const = 0;
};

// The driver base: every command raises "Procedure: %s \r\n não implementada
// para o SAT: %s" unless a driver answers it. Commands return the device's
// raw answer bytes.
class TVUVeSATClass {
 public:
  explicit TVUVeSATClass(TSATDono& dono) : dono_(dono) {}
  virtual ~TVUVeSATClass() = default;
  TVUVeSATClass(const TVUVeSATClass&) = delete;
  TVUVeSATClass& operator=(const TVUVeSATClass&) = delete;

  virtual QString ModeloStr() const { return QStringLiteral("Não Definido"); }
  virtual void Inicializar() { naoImplementada(QStringLiteral("LoadDLLFunctions")); }
  virtual void DesInicializar() {}

  virtual QByteArray ConsultarSAT() { naoImplementada(QStringLiteral("ConsultarSAT")); }
  virtual QByteArray ConsultarStatusOperacional() { naoImplementada(QStringLiteral("ConsultarStatusOperacional")); }

 protected:
  [[noreturn]] void naoImplementada(const QString& comando) const;
  TSATDono& dono_;
};

}  // namespace vvnSAT
