#pragma once
// The settings of a fiscal document component (TVUVeDFe), in five groups:
// Geral (providers, emission form, XML options), WebServices (state,
// environment, proxy, time-outs, receipt polling, the service-address table),
// Certificados (where the company certificate comes from, its password),
// Arquivos (folders and how document folders are built) and RespTec (the
// technical responsible's CSRT).
//
// The settings the security facade needs are handed to the owner component's
// facade by the setters at the moment they are set, so the facade never reads
// the configuration. A configuration without owner only stores.
//
// Creating one. A constructor's virtual call does not reach a derived class,
// so the groups are made in a second step, right after construction, by the
// virtual factories CriarGeralConf ... CriarRespTecConf; Criar<T>(...) does
// both steps, and a document kind derives its own configuration and groups:
//
//   class TConfiguracoesNFe : public dfe::TConfiguracoes {
//     using TConfiguracoes::TConfiguracoes;
//    protected:
//     std::unique_ptr<dfe::TGeralConf> CriarGeralConf() override {
//       return std::make_unique<TGeralConfNFe>(*this);
//     }
//   };
//   auto conf = dfe::Criar<TConfiguracoesNFe>(componente, "NFe");
//
// A derived group extends Assign / GravarIni / LerIni and calls the base's first.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "fiscal/dfe/ConfiguracaoSSL.h"
#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/DataHora.h"
#include "fiscal/dfe/FusoHorario.h"
#include "fiscal/dfe/SSLTipos.h"

class QObject;

namespace ini {
class IniAbstrato;
}

namespace dfe {

class TDFeSSL;
class TVUVeDFe;
class TConfiguracoes;

// Both steps of a configuration or a component: the constructor, then the
// virtual second step (Inicializar) that runs the factories.
template <class T, class... Args>
std::unique_ptr<T> Criar(Args&&... args) {
  auto p = std::make_unique<T>(std::forward<Args>(args)...);
  p->Inicializar();
  return p;
}

// The ini form of a password or other secret: with a key, the secret
// module's stored form; without one, empty, so the file never holds it readable.
QString SenhaParaIni(const QByteArray& claro, bool comChave);
// A secret of the ini: the secret module's form, or the older form, the
// Base64 of the secret scrambled with `chave` (empty: not scrambled).
QByteArray SenhaDoIni(const QString& valor, const QByteArray& chave);

// An ordinal of the ini, taken only when it lies in 0 .. ultimo (anything
// else, or a missing key, keeps `atual`).
int LerOrdinalIni(const ini::IniAbstrato& ini, const QString& secao, const QString& chave, int atual, int ultimo);
template <class E>
E LerOrdinalIni(const ini::IniAbstrato& ini, const QString& secao, const QString& chave, E atual, E ultimo) {
  return static_cast<E>(LerOrdinalIni(ini, secao, chave, static_cast<int>(atual), static_cast<int>(ultimo)));
}

// What the five groups share: their configuration and name.
class TGrupoConf {
 public:
  explicit TGrupoConf(TConfiguracoes& configuracoes) : fpConfiguracoes(configuracoes) {}
  virtual ~TGrupoConf() = default;
  TGrupoConf(const TGrupoConf&) = delete;
  TGrupoConf& operator=(const TGrupoConf&) = delete;

  TConfiguracoes& Configuracoes() const { return fpConfiguracoes; }
  const QString& Name() const { return name_; }
  void setName(const QString& v) { name_ = v; }

  // The group's keys (the document kind's groups call these first).
  virtual void GravarIni(ini::IniAbstrato& AIni) = 0;
  virtual void LerIni(const ini::IniAbstrato& AIni) = 0;

 protected:
  // The owner component's facade; null for a configuration without owner.
  TDFeSSL* SSL() const;
  // The ini section of the document kind's settings (empty: none).
  QString Sessao() const;

 private:
  TConfiguracoes& fpConfiguracoes;
  QString name_;
};

class TGeralConf : public TGrupoConf {
 public:
  explicit TGeralConf(TConfiguracoes& configuracoes);

  // The preset reads back as set, or as worked out from the three providers.
  TSSLLib SSLLib() const { return ssl_.SSLLib(); }
  TSSLCryptLib SSLCryptLib() const { return ssl_.SSLCryptLib(); }
  TSSLHttpLib SSLHttpLib() const { return ssl_.SSLHttpLib(); }
  TSSLXmlSignLib SSLXmlSignLib() const { return ssl_.SSLXmlSignLib(); }
  // Each choice goes to the owner's facade first (which may refuse it and
  // raise: the configuration then keeps its previous providers and preset).
  void setSSLLib(TSSLLib v) { ssl_.setSSLLib(v); }
  void setSSLCryptLib(TSSLCryptLib v) { ssl_.setSSLCryptLib(v); }
  void setSSLHttpLib(TSSLHttpLib v) { ssl_.setSSLHttpLib(v); }
  void setSSLXmlSignLib(TSSLXmlSignLib v) { ssl_.setSSLXmlSignLib(v); }

  TvvnTipoEmissao FormaEmissao = teNormal;
  int FormaEmissaoCodigo() const;  // the tpEmis code as a number
  bool Salvar = true;
  bool ExibirErroSchema = true;
  // The stored text when it holds one of the placeholders, else the default.
  QString FormatoAlerta() const;
  void setFormatoAlerta(const QString& v) { formatoAlerta_ = v; }
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  bool ValidarDigest = true;

  // Copies everything but IdentarXML.
  virtual void Assign(const TGeralConf& De);
  void GravarIni(ini::IniAbstrato& AIni) override;
  void LerIni(const ini::IniAbstrato& AIni) override;

 private:
  TConfiguracaoSSL ssl_;
  QString formatoAlerta_;
};

class TWebServicesConf : public TGrupoConf {
 public:
  explicit TWebServicesConf(TConfiguracoes& configuracoes);

  // The built-in service-address table's resource; also the stem of the
  // default Arquivos.IniServicos.
  QString ResourceName = QStringLiteral("VUVeServicos");
  bool Visualizar = false;

  const QString& UF() const { return uf_; }
  // One of the 27 abbreviations, in any letter case (kept in upper case).
  // An empty or unknown one raises EVUVeDFeException naming `configuracao`,
  // the setting the value came from; the state set before stays.
  void setUF(const QString& v, const QString& configuracao = QStringLiteral("WebServices.UF"));
  int UFCodigo() const { return ufCodigo_; }
  TvvnTipoAmbiente Ambiente = taHomologacao;
  int AmbienteCodigo() const;

  const QString& ProxyHost() const { return proxyHost_; }
  const QString& ProxyPort() const { return proxyPort_; }
  const QString& ProxyUser() const { return proxyUser_; }
  const QString& ProxyPass() const { return proxyPass_; }
  void setProxyHost(const QString& v);
  void setProxyPort(const QString& v);
  void setProxyUser(const QString& v);
  void setProxyPass(const QString& v);

  unsigned AguardarConsultaRet = 0;  // ms
  int Tentativas() const { return tentativas_; }
  void setTentativas(int v) { tentativas_ = v > 0 ? v : 5; }
  unsigned IntervaloTentativas() const { return intervaloTentativas_; }  // ms, at least 1000
  void setIntervaloTentativas(unsigned v) { intervaloTentativas_ = v < 1000 ? 1000 : v; }
  bool AjustaAguardaConsultaRet = false;
  bool Salvar = false;

  // The text of the service-address table.
  const QStringList& Params() const { return params_; }
  void setParams(const QStringList& v) { params_ = v; }

  int TimeOut() const { return timeOut_; }  // ms
  void setTimeOut(int v);
  bool TimeOutPorThread() const { return timeOutPorThread_; }
  void setTimeOutPorThread(bool v);
  TSSLType SSLType() const { return sslType_; }
  void setSSLType(TSSLType v);
  QString QuebradeLinha = QStringLiteral("|");
  TTimeZoneConf& TimeZoneConf() { return timeZoneConf_; }
  const TTimeZoneConf& TimeZoneConf() const { return timeZoneConf_; }

  // The file Arquivos.IniServicos names, when it exists (else empty).
  virtual QByteArray LerArquivoServicos();
  // The built-in resource ResourceName (app::ErroRecurso when missing).
  virtual QByteArray LerRecursoServicos();
  virtual void Assign(const TWebServicesConf& De);
  void GravarIni(ini::IniAbstrato& AIni) override;
  void LerIni(const ini::IniAbstrato& AIni) override;
  // Params := the file's table, or else the built-in one (Windows-1252 text).
  virtual void LerParams();

 private:
  QString uf_ = QStringLiteral("SP");
  int ufCodigo_ = 35;
  QString proxyHost_, proxyPort_, proxyUser_, proxyPass_;
  int tentativas_ = 5;
  unsigned intervaloTentativas_ = 1000;
  QStringList params_;
  int timeOut_ = 5000;
  bool timeOutPorThread_ = false;
  TSSLType sslType_ = LT_TLSv1_2;
  TTimeZoneConf timeZoneConf_;
};

class TCertificadosConf : public TGrupoConf {
 public:
  explicit TCertificadosConf(TConfiguracoes& configuracoes) : TGrupoConf(configuracoes) {}

  const QString& URLPFX() const { return urlPFX_; }
  const QString& ArquivoPFX() const { return arquivoPFX_; }
  const QByteArray& DadosPFX() const { return dadosPFX_; }
  const QString& NumeroSerie() const { return numeroSerie_; }
  void setURLPFX(const QString& v);
  void setArquivoPFX(const QString& v);
  void setDadosPFX(const QByteArray& v);
  // Stored and passed on without blanks, in upper case.
  void setNumeroSerie(const QString& v);
  // The password is kept scrambled under a key of its own, renewed each time
  // another password is set; setting the one held changes nothing.
  QByteArray Senha() const;
  void setSenha(const QByteArray& v);
  bool VerificarValidade = true;

  virtual void Assign(const TCertificadosConf& De);
  void GravarIni(ini::IniAbstrato& AIni) override;
  void LerIni(const ini::IniAbstrato& AIni) override;

 private:
  QString urlPFX_, arquivoPFX_, numeroSerie_;
  QByteArray dadosPFX_;
  QByteArray senha_;  // scrambled with chaveSenha_
  QByteArray chaveSenha_;
};

// The folder components GetPath may add, in the order of OrdenacaoPath.
enum TTagOrdenacaoPath : uint8_t { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

class TOrdenacaoPathItem {
 public:
  TTagOrdenacaoPath Item = opNenhum;
  void Assign(const TOrdenacaoPathItem& De) { Item = De.Item; }
  // The name a list of them shows.
  QString DisplayName() const;
};

class TOrdenacaoPath {
 public:
  TOrdenacaoPathItem& Add();
  int Count() const { return static_cast<int>(itens_.size()); }
  bool isEmpty() const { return itens_.empty(); }
  const TOrdenacaoPathItem& Items(int i) const { return itens_.at(static_cast<size_t>(i)); }
  void SetItem(int i, const TOrdenacaoPathItem& v) { itens_.at(static_cast<size_t>(i)).Assign(v); }
  void Clear() { itens_.clear(); }

 private:
  std::vector<TOrdenacaoPathItem> itens_;
};

// Folder rules of downloaded documents.
struct TDownloadConf {
  QString PathDownload;
  bool SepararPorNome = false;
  void Assign(const TDownloadConf& De) { *this = De; }
};

class TArquivosConf : public TGrupoConf {
 public:
  explicit TArquivosConf(TConfiguracoes& configuracoes) : TGrupoConf(configuracoes) {}

  // Folders end with "/"; an empty one reads as the program folder's Docs/
  // and Schemas/ (stored back when the configuration has an owner).
  QString PathSalvar();
  void setPathSalvar(const QString& v) { pathSalvar_ = v; }
  QString PathSchemas();
  void setPathSchemas(const QString& v) { pathSchemas_ = v; }
  // The file replacing the built-in service table; empty reads as
  // <program folder>/<ResourceName>.ini.
  QString IniServicos();
  void setIniServicos(const QString& v) { iniServicos_ = v; }
  bool Salvar = true;
  bool AdicionarLiteral = false;
  bool SepararPorCNPJ = false;
  bool SepararPorIE = false;
  bool SepararPorModelo = false;
  bool SepararPorAno = false;
  bool SepararPorMes() const { return separarPorMes_; }
  void setSepararPorMes(bool v);  // false also clears SepararPorDia
  bool SepararPorDia() const { return separarPorDia_; }
  void setSepararPorDia(bool v);  // true also sets SepararPorMes
  TOrdenacaoPath& OrdenacaoPath() { return ordenacaoPath_; }
  TDownloadConf& DownloadDFe() { return downloadDFe_; }

  // Copies everything but SepararPorAno.
  virtual void Assign(const TArquivosConf& De);
  void GravarIni(ini::IniAbstrato& AIni) override;
  void LerIni(const ini::IniAbstrato& AIni) override;

  // The folder of a document: the base (APath or PathSalvar) with the
  // components of OrdenacaoPath (filled from the flags on first use); created
  // when missing. Data zero means now.
  virtual QString GetPath(const QString& APath, const QString& ALiteral, const QString& CNPJ = QString(),
                          const QString& IE = QString(), const DataHora& Data = DataHora(),
                          const QString& ModeloDescr = QString());
  QString GetPathDownload(const QString& xNome = QString(), const QString& CNPJ = QString(),
                          const QString& IE = QString(), const DataHora& Data = DataHora());
  QString GetPathDownloadEvento(TvvnTpEvento tipoEvento, const QString& xNome = QString(),
                                const QString& CNPJ = QString(), const QString& IE = QString(),
                                const DataHora& Data = DataHora());

 private:
  QString pastaResolvida(const QString& guardado, const QString& nome) const;
  QString iniServicosResolvido() const;
  QString pastaPadrao(QString& guardado, const QString& nome);
  QString baseDownload(const QString& xNome);
  QString pathSalvar_, pathSchemas_, iniServicos_;
  bool separarPorMes_ = false;
  bool separarPorDia_ = false;
  TOrdenacaoPath ordenacaoPath_;
  TDownloadConf downloadDFe_;
};

class TRespTecConf : public TGrupoConf {
 public:
  explicit TRespTecConf(TConfiguracoes& configuracoes) : TGrupoConf(configuracoes) {}

  int IdCSRT() const { return idCSRT_; }
  void setIdCSRT(int v) { idCSRT_ = v; }
  // The technical responsible's code: read from an ini, never written to one.
  const QString& CSRT() const { return csrt_; }
  void setCSRT(const QString& v) { csrt_ = v; }

  virtual void Assign(const TRespTecConf& De);
  void GravarIni(ini::IniAbstrato& AIni) override;
  void LerIni(const ini::IniAbstrato& AIni) override;

 private:
  int idCSRT_ = 0;
  QString csrt_;
};

class TConfiguracoes {
 public:
  // AOwner, when given, must be a TVUVeDFe ("Owner de TConfiguracoes deve ser
  // do tipo TVUVeDFe"). Call Inicializar (or use Criar<T>) before any use.
  explicit TConfiguracoes(QObject* AOwner = nullptr, const QString& aSessaoIni = QString());
  virtual ~TConfiguracoes();
  TConfiguracoes(const TConfiguracoes&) = delete;
  TConfiguracoes& operator=(const TConfiguracoes&) = delete;

  // The second step: the groups through the factories, in the order Geral,
  // WebServices, Certificados, Arquivos, RespTec. Runs once.
  virtual void Inicializar();

  TVUVeDFe* Owner() const { return owner_; }
  const QString& Name() const { return name_; }
  void setName(const QString& v) { name_ = v; }

  TGeralConf& Geral() const { return *geral_; }
  TWebServicesConf& WebServices() const { return *webServices_; }
  TCertificadosConf& Certificados() const { return *certificados_; }
  TArquivosConf& Arquivos() const { return *arquivos_; }
  TRespTecConf& RespTec() const { return *respTec_; }

  // The ini section of the document kind's settings; empty: only "DFe" and "Proxy".
  const QString& SessaoIni() const { return sessaoIni_; }
  // The key the ini passwords are kept under (empty: they are written empty).
  QByteArray ChaveCryptINI;

  virtual void Assign(const TConfiguracoes& De);
  virtual void GravarIni(ini::IniAbstrato& AIni);
  virtual void LerIni(const ini::IniAbstrato& AIni);
  // WebServices.Params := the lines of the file ("Arquivo de Parâmetro não encontrado: ").
  void LerParams(const QString& NomeArqParams);

 protected:
  virtual std::unique_ptr<TGeralConf> CriarGeralConf();
  virtual std::unique_ptr<TWebServicesConf> CriarWebServicesConf();
  virtual std::unique_ptr<TCertificadosConf> CriarCertificadosConf();
  virtual std::unique_ptr<TArquivosConf> CriarArquivosConf();
  virtual std::unique_ptr<TRespTecConf> CriarRespTecConf();

 private:
  TVUVeDFe* owner_ = nullptr;
  QString name_;
  QString sessaoIni_;
  std::unique_ptr<TGeralConf> geral_;
  std::unique_ptr<TWebServicesConf> webServices_;
  std::unique_ptr<TCertificadosConf> certificados_;
  std::unique_ptr<TArquivosConf> arquivos_;
  std::unique_ptr<TRespTecConf> respTec_;
};

}  // namespace dfe
