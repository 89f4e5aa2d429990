#pragma once
// The NF-e web services on the SOAP cycle (fiscal/dfe/DFeWebService.h).
//
// TNFeWebService finds each address, SOAP namespace and action in the NF-e
// component's service table by layout, shows the component's status while
// it runs, sends no SOAP header from layout 4.00 on, and keeps the MF-e
// middleware for NFC-e only (an NF-e always goes over HTTPS; the middleware
// stays linked). TNFeStatusServico asks whether the authoriser works.
#include <QPointer>
#include <QString>

#include "fiscal/dfe/DFeWebService.h"
#include "fiscal/dfe/SSLTipos.h"
#include "fiscal/nfe/VUVeNFe.h"

namespace vvnNFe {

class TNFeWebService : public dfe::TDFeWebService {
 public:
  explicit TNFeWebService(TVUVeNFe& AOwner);
  QString ClassName() const override { return QStringLiteral("TNFeWebService"); }

  void Clear() override;

  TStatusVUVeNFe Status() const { return FPStatus; }
  TLayOut Layout() const { return FPLayout; }
  TVUVeNFe& NFe() const { return FNFe; }

  // The model in characters 21-22 of the trimmed key; the configured one for
  // an empty key or an unknown code.
  TvvnModeloDF ModeloDaChave(const QString& AChave) const;

 protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void DefinirParamsDiviveviri() override;
  void EnviarDados() override;
  void FinalizarServico() override;
  QString GerarVersaoDadosSoap() override;

  TConfiguracoesNFe& ConfiguracoesNFe() const { return FNFe.Configuracoes(); }
  // A date-time of an answer as the log shows it ("dd/MM/yyyy HH:mm:ss"; empty for zero).
  static QString DataHoraLog(const dfe::DataHora& d);

  dfe::TSSLType FOldSSLType = dfe::LT_TLSv1_2;
  QString FOldHeaderElement;
  TStatusVUVeNFe FPStatus = stIdle;
  TLayOut FPLayout = LayNfeStatusServico;

 private:
  TVUVeNFe& FNFe;
};

class TNFeStatusServico : public TNFeWebService {
 public:
  explicit TNFeStatusServico(TVUVeNFe& AOwner);
  QString ClassName() const override { return QStringLiteral("TNFeStatusServico"); }

  void Clear() override;

  const QString& versao() const { return Fversao; }
  dfe::TvvnTipoAmbiente tpAmb() const { return FtpAmb; }
  const QString& verAplic() const { return FverAplic; }
  int cStat() const { return FcStat; }
  const QString& xMotivo() const { return FxMotivo; }
  int cUF() const { return FcUF; }
  dfe::DataHora dhRecbto() const { return FdhRecbto; }
  int TMed() const { return FTMed; }
  dfe::DataHora dhRetorno() const { return FdhRetorno; }
  const QString& xObs() const { return FxObs; }

 protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void DefinirParamsDiviveviri() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarMsgErro(const std::exception& E) override;

 private:
  // The answered time, an hour back when the shared SVRS authoriser answered
  // it an hour ahead (its clock kept daylight saving the state no longer has).
  dfe::DataHora CorrigirRecebimentoSVRS(const dfe::DataHora& answered) const;
  QString Fversao;
  dfe::TvvnTipoAmbiente FtpAmb = dfe::taHomologacao;
  QString FverAplic;
  int FcStat = 0;
  QString FxMotivo;
  int FcUF = 0;
  dfe::DataHora FdhRecbto;
  int FTMed = 0;
  dfe::DataHora FdhRetorno;
  QString FxObs;
};

// One line of a service's log: "label: value " and CR LF.
QString LinhaLog(const char* rotulo, const QString& valor);

// The SVRS authoriser's part of a host name: the host of the SVRS status
// address in the component's service table (its environment) without its
// first label; empty when the table has none.
QString HostStatusSVRS(TVUVeNFe& nfe);

}  // namespace vvnNFe
