#pragma once
// What the SAT component and its drivers share: the driver choice, the
// exception, the device's parsed answer and operational status, the document
// and device settings, the file settings with the folder calculation, and the
// driver interface.
//
// A driver (TVUVeSATClass) reaches the device: the library drivers load the
// manufacturer's library (SATDinamico.h). A driver reads three values of its
// owner: the library path, the activation code and the session number of the
// command in progress; the file settings read the issuer's CNPJ, the model
// name and the folder hook of the same owner (TSATDono).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/dfe/SSLTipos.h"
#include "fiscal/dfe/TabelaCodigos.h"

namespace vvnSAT {

enum TVUVeSATModelo : uint8_t { satNenhum, satDinamico_cdecl, satDinamico_stdcall, mfe_Diviveviri_XML };

class EVUVeSATErro : public std::runtime_error {
 public:
  explicit EVUVeSATErro(const QString& msg) : std::runtime_error(msg.toStdString()), message_(msg) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// The "|"-separated answer of a device command: session, return code, the
// optional four-digit error code, the message, the tax authority's code and
// message, then the command's own data (RetornoLst keeps every field).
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
  // Keeps the text and parses it. Numbers that do not read become 0; a text
  // without enough fields leaves its whole self in mensagemRetorno.
  void setRetornoStr(const QString& texto);
  void Clear();

 private:
  QString retorno_;
};

// ----- the device's operational status

#define SAT_STATUS_LAN(X) X(lanCONECTADO, "CONECTADO") X(lanNAO_CONECTADO, "NAO_CONECTADO")
#define SAT_NIVEL_BATERIA(X) X(batALTO, "ALTO") X(batMEDIO, "MEDIO") X(batBAIXO, "BAIXO")
#define SAT_ESTADO_OPERACAO(X)                                                                         \
  X(opDESBLOQUEADO, "DESBLOQUEADO") X(opBLOQUEIO_SEFAZ, "BLOQUEIO_SEFAZ")                              \
  X(opBLOQUEIO_CONTRIBUINTE, "BLOQUEIO_CONTRIBUINTE") X(opBLOQUEIO_AUTONOMO, "BLOQUEIO_AUTONOMO")      \
  X(opBLOQUEIO_DESATIVACAO, "BLOQUEIO_DESATIVACAO")

enum TVUVeSATStatusLan : uint8_t { SAT_STATUS_LAN(DFE_ENUM_VALOR) };
enum TVUVeSATNivelBateria : uint8_t { SAT_NIVEL_BATERIA(DFE_ENUM_VALOR) };
enum TVUVeSATEstadoOperacao : uint8_t { SAT_ESTADO_OPERACAO(DFE_ENUM_VALOR) };

inline constexpr dfe::CodigoEnum<TVUVeSATStatusLan> tabStatusLan[] = {SAT_STATUS_LAN(DFE_ENUM_CODIGO)};
inline constexpr dfe::CodigoEnum<TVUVeSATNivelBateria> tabNivelBateria[] = {SAT_NIVEL_BATERIA(DFE_ENUM_CODIGO)};
inline constexpr dfe::CodigoEnum<TVUVeSATEstadoOperacao> tabEstadoOperacao[] = {SAT_ESTADO_OPERACAO(DFE_ENUM_CODIGO)};

class TVUVeSATStatus {
 public:
  QString NSERIE;
  QString LAN_MAC;
  TVUVeSATStatusLan STATUS_LAN = lanCONECTADO;
  TVUVeSATNivelBateria NIVEL_BATERIA = batALTO;
  QString MT_TOTAL, MT_USADA;
  QDateTime DH_ATUAL, DH_CFe, DH_ULTIMA, CERT_EMISSAO, CERT_VENCIMENTO;
  QString VER_SB, VER_LAYOUT, ULTIMO_CFe, LISTA_INICIAL, LISTA_FINAL;
  TVUVeSATEstadoOperacao ESTADO_OPERACAO = opDESBLOQUEADO;

  void Clear() { *this = TVUVeSATStatus{}; }

  // The table's text; empty for a value outside it.
  static QString StatusLanToStr(TVUVeSATStatusLan v) { return dfe::EnumeradoToStr(v, tabStatusLan); }
  static QString NivelBateriaToStr(TVUVeSATNivelBateria v) { return dfe::EnumeradoToStr(v, tabNivelBateria); }
  static QString EstadoOperacaoToStr(TVUVeSATEstadoOperacao v) { return dfe::EnumeradoToStr(v, tabEstadoOperacao); }
  // Letter case ignored; a text of none of them gives the first value and ok false.
  static TVUVeSATNivelBateria StrToNivelBateria(bool& ok, const QString& s) {
    return dfe::StrToEnumerado(ok, s, tabNivelBateria);
  }
  static TVUVeSATEstadoOperacao StrToEstadoOperacao(bool& ok, const QString& s) {
    return dfe::StrToEnumerado(ok, s, tabEstadoOperacao);
  }
  // The device writes only these two states: anything but "CONECTADO" is the
  // other one, and ok is left as it was.
  static TVUVeSATStatusLan StrToStatusLan(bool& ok, const QString& s);
};

// What the settings and the drivers read of the component that owns them.
class TSATDono {
 public:
  virtual ~TSATDono() = default;
  virtual QString NomeDLL() const = 0;
  virtual QByteArray codigoDeAtivacao() = 0;
  virtual int numeroSessao() const = 0;
  // The issuer's CNPJ of the document settings (the folder of a document
  // that names none).
  virtual QString CNPJEmitente() const { return {}; }
  // The documents' model name ("CFe"), the folder of per-model separation.
  virtual QString NomeModeloCFe() const { return QStringLiteral("CFe"); }
  // The owner's folder hook: may change each computed document folder.
  virtual void CalcularPasta(QString& /*pasta*/, const QString& /*cnpj*/, const QDateTime& /*data*/) {}
  // The XML-signature library of the owner's schema validation.
  virtual void DefinirXmlSignLib(dfe::TSSLXmlSignLib /*lib*/) {}
};

// The settings' link to their component: assigning one component's settings
// to another's copies the values and leaves each with its own component.
struct TLigacaoDono {
  TSATDono* p = nullptr;
  TLigacaoDono(TSATDono* dono = nullptr) : p(dono) {}  // NOLINT: implicit on purpose
  TLigacaoDono(const TLigacaoDono&) = default;
  TLigacaoDono& operator=(const TLigacaoDono&) { return *this; }
};

// Document and device settings.
class TVUVeSATConfig {
 public:
  explicit TVUVeSATConfig(TSATDono* dono = nullptr) : dono_(dono) {}

  double infCFe_versaoDadosEnt = 0.07;  // 0 or less: Inicializar asks the device
  QString ide_CNPJ;                     // the software house
  int ide_numeroCaixa = 0;
  dfe::TvvnTipoAmbiente ide_tpAmb = dfe::taHomologacao;
  QString emit_CNPJ, emit_IE, emit_IM;
  dfe::TvvnRegTrib emit_cRegTrib = dfe::RTSimplesNacional;
  dfe::TvvnRegTribISSQN emit_cRegTribISSQN = dfe::RTISSMicroempresaMunicipal;
  dfe::TvvnindRatISSQN emit_indRatISSQN = dfe::irSim;
  quint16 PaginaDeCodigo = 0;  // of the device's answers; 0: the system's 8-bit code page
  QString ArqSchema;           // schema of the sale data's validation

  bool EhUTF8() const { return PaginaDeCodigo == 65001; }
  // True sets 65001; false leaves any other code page as it was.
  void setEhUTF8(bool v) {
    if (v)
      PaginaDeCodigo = 65001;
    else if (PaginaDeCodigo == 65001)
      PaginaDeCodigo = 0;
  }
  dfe::TSSLXmlSignLib XmlSignLib() const { return xmlSignLib_; }
  // Also sets the owner's validation library.
  void setXmlSignLib(dfe::TSSLXmlSignLib lib);
  // Back to the defaults; the code page stays.
  void Clear();

 private:
  TLigacaoDono dono_;
  dfe::TSSLXmlSignLib xmlSignLib_ = dfe::xsNone;
};

// Where the sent and received documents are saved.
class TVUVeSATConfigArquivos {
 public:
  explicit TVUVeSATConfigArquivos(TSATDono* dono = nullptr) : dono_(dono) {}

  bool SalvarCFe = false;
  bool SalvarCFeCanc = false;
  bool SalvarEnvio = false;
  bool SepararPorCNPJ = false;
  bool SepararPorModelo = false;
  bool SepararPorAno = false;
  QString PrefixoArqCFe = QStringLiteral("AD");
  QString PrefixoArqCFeCanc = QStringLiteral("ADC");

  // Per day implies per month, and no month means no day.
  bool SepararPorMes() const { return porMes_; }
  bool SepararPorDia() const { return porDia_; }
  void setSepararPorMes(bool v);
  void setSepararPorDia(bool v);

  // An empty folder reads as (and from then on is) the program's folder +
  // "Vendas" / "Cancelamentos" / "Enviado"; written trimmed, without trailing
  // "/" or "\".
  QString PastaCFeVenda() const;
  QString PastaCFeCancelamento() const;
  QString PastaEnvio() const;
  void setPastaCFeVenda(const QString& pasta);
  void setPastaCFeCancelamento(const QString& pasta);
  void setPastaEnvio(const QString& pasta);

  // The folder of a document: APath (empty: PastaCFeVenda), then the CNPJ's
  // digits (the settings' issuer when it has none), the model name, the year,
  // the month ("yyyymm" without the year level) and the day, as switched on;
  // a null date is now. The owner's hook may change it; the result ends with
  // a separator.
  QString CalcPath(const QString& APath, const QString& CNPJ, const QDateTime& Data) const;

  // The switches and the sale and cancellation folders back to their
  // defaults; PastaEnvio and SepararPorAno keep their values.
  void Clear();

 private:
  TLigacaoDono dono_;
  bool porMes_ = false;
  bool porDia_ = false;
  mutable QString venda_, cancelamento_, envio_;
};

// The driver base, its operations in this order. The base's commands raise
// "Procedure: %s \r\n não implementada para o SAT: %s" (the command, the
// model name); commands return the device's raw answer bytes, which the
// component reads in its settings' code page.
class TVUVeSATClass {
 public:
  explicit TVUVeSATClass(TSATDono& dono) : dono_(dono) {}
  virtual ~TVUVeSATClass();
  TVUVeSATClass(const TVUVeSATClass&) = delete;
  TVUVeSATClass& operator=(const TVUVeSATClass&) = delete;

  QString ModeloStr() const { return GetModeloStr(); }

  virtual QString GetModeloStr() const { return fpModeloStr; }
  virtual void LoadDLLFunctions() { naoImplementada(QStringLiteral("LoadDLLFunctions")); }
  // Unloads the owner's library when it is loaded.
  virtual void UnloadDLLFunctions();
  // Binds one exported function by its exact name into ponteiro (nothing when
  // it is bound already), loading the owner's library first: a path with a
  // folder that names no file raises "Arquivo não encontrado: <path>"; a
  // library that does not load or lacks the name clears the pointer and
  // raises "Erro ao carregar a função: <name> na Biblioteca: <path>".
  virtual void LoadDLLFunction(const char* nome, void*& ponteiro);
  virtual void Inicializar() { LoadDLLFunctions(); }
  virtual void DesInicializar() { UnloadDLLFunctions(); }

  virtual QByteArray AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs);
  virtual QByteArray AtivarSAT(int subComando, const QByteArray& CNPJ, int cUF);
  virtual QByteArray AtualizarSoftwareSAT();
  virtual QByteArray BloquearSAT();
  virtual QByteArray CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento);
  virtual QByteArray ComunicarCertificadoICPBRASIL(const QByteArray& certificado);
  virtual QByteArray ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao);
  virtual QByteArray ConsultarNumeroSessao(int cNumeroDeSessao);
  virtual QByteArray ConsultarSAT();
  virtual QByteArray ConsultarStatusOperacional();
  virtual QByteArray DesbloquearSAT();
  virtual QByteArray EnviarDadosVenda(const QByteArray& dadosVenda);
  virtual QByteArray ExtrairLogs();
  virtual QByteArray TesteFimAFim(const QByteArray& dadosVenda);
  virtual QByteArray TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, int opcao,
                                            const QByteArray& novoCodigo);
  virtual QByteArray ConsultarUltimaSessaoFiscal();

 protected:
  [[noreturn]] void naoImplementada(const QString& comando) const;
  // "Erro ao carregar a função: <name> na Biblioteca: <the owner's NomeDLL>".
  EVUVeSATErro erroFuncao(const char* nome) const;
  bool BibliotecaCarregada() const { return biblioteca_ != nullptr; }

  TSATDono& dono_;
  QString fpModeloStr = QStringLiteral("Não Definido");

 private:
  void* biblioteca_ = nullptr;
};

}  // namespace vvnSAT
