#pragma once
// The batch services of the NF-e component: TNFeRecepcao sends the loaded
// documents as one batch (enviNFe), synchronously or for later processing;
// TNFeRetRecepcao polls the receipt (consReciNFe) until the batch is
// processed and joins every protocol to its document as the saved nfeProc;
// TNFeRecibo asks about a receipt once; TNFeEnvioWebService sends a text the
// caller made to an address the caller gives.
//
// A document's protocol and its nfeProc text are set before any file is
// written, so a file that cannot be saved never loses an authorisation.
#include <QString>
#include <memory>

#include "fiscal/nfe/ConsSitNFe.h"
#include "fiscal/nfe/NFeWebServices.h"
#include "fiscal/nfe/RetEnvNFe.h"

namespace vvnNFe {

class TNotasFiscais;
class NotaFiscal;

class TNFeRecepcao : public TNFeWebService {
 public:
  TNFeRecepcao(TVUVeNFe& AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFeRecepcao() override;
  QString ClassName() const override { return QStringLiteral("TNFeRecepcao"); }

  void Clear() override;

  QString Lote() const { return FLote.trimmed(); }
  void setLote(const QString& v) { FLote = v; }
  QString Recibo() const { return FRecibo.trimmed(); }
  bool Sincrono() const { return FSincrono; }
  void setSincrono(bool v) { FSincrono = v; }
  bool Zipado() const { return FZipado; }
  void setZipado(bool v) { FZipado = v; }

  const QString& versao() const { return Fversao; }
  TVUVeTipoAmbiente TpAmb() const { return FTpAmb; }
  const QString& verAplic() const { return FverAplic; }
  int cStat() const { return FcStat; }
  int cUF() const { return FcUF; }
  const QString& xMotivo() const { return FxMotivo; }
  dfe::DataHora dhRecbto() const { return FdhRecbto; }
  int TMed() const { return FTMed; }
  const QString& Protocolo() const { return FProtocolo; }
  TvvnVersaoDF VersaoDF() const { return FVersaoDF; }
  TRetConsSitNFe& RetornoSincrono() const { return *FNFeRetornoSincrono; }
  TretEnvNFe& Retorno() const { return *FNFeRetorno; }

 protected:
  void InicializarServico() override;
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  void DefinirParamsDiviveviri() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarPrefixoArquivo() override;

 private:
  TNotasFiscais& FNotasFiscais;
  QString FLote, FRecibo, Fversao, FverAplic, FxMotivo, FProtocolo;
  TVUVeTipoAmbiente FTpAmb = dfe::taHomologacao;
  int FcStat = 0, FcUF = 0, FTMed = 0;
  dfe::DataHora FdhRecbto;
  bool FSincrono = false, FZipado = false;
  TvvnVersaoDF FVersaoDF = ve400;
  std::unique_ptr<TRetConsSitNFe> FNFeRetornoSincrono;
  std::unique_ptr<TretEnvNFe> FNFeRetorno;
};

// What the receipt query and the receipt service share: the layout and
// address of the first document (or the configured ones), and the request.
class TNFeConsultaRecibo : public TNFeWebService {
 public:
  TNFeConsultaRecibo(TVUVeNFe& AOwner, TNotasFiscais& ANotasFiscais);

  QString Recibo() const { return FRecibo.trimmed(); }
  void setRecibo(const QString& v) { FRecibo = v; }
  const QString& versao() const { return Fversao; }
  TVUVeTipoAmbiente TpAmb() const { return FTpAmb; }
  const QString& verAplic() const { return FverAplic; }
  int cStat() const { return FcStat; }
  int cUF() const { return FcUF; }
  const QString& xMotivo() const { return FxMotivo; }
  int cMsg() const { return FcMsg; }
  const QString& xMsg() const { return FxMsg; }
  TvvnVersaoDF VersaoDF() const { return FVersaoDF; }
  TRetConsReciDFe& NFeRetorno() const { return *FNFeRetorno; }

 protected:
  void LimparResultados();
  void InicializarServico() override;
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  void DefinirParamsDiviveviri() override;
  // Reads the answer into NFeRetorno and copies its header.
  void LerResposta();

  TNotasFiscais& FNotasFiscais;
  QString FRecibo, Fversao, FverAplic, FxMotivo, FxMsg;
  TVUVeTipoAmbiente FTpAmb = dfe::taHomologacao;
  int FcStat = 0, FcUF = 0, FcMsg = 0;
  TvvnVersaoDF FVersaoDF = ve400;
  std::unique_ptr<TRetConsReciDFe> FNFeRetorno;
};

class TNFeRetRecepcao : public TNFeConsultaRecibo {
 public:
  TNFeRetRecepcao(TVUVeNFe& AOwner, TNotasFiscais& ANotasFiscais);
  QString ClassName() const override { return QStringLiteral("TNFeRetRecepcao"); }

  void Clear() override;
  // Polls until the batch is processed or the attempts run out.
  bool Executar() override;

  const QString& Protocolo() const { return FProtocolo; }
  const QString& ChaveNFe() const { return FChaveNFe; }
  // How many queries the last Executar made.
  int Consultas() const { return FConsultas; }

 protected:
  bool TratarResposta() override;
  void FinalizarServico() override;
  QString GerarMsgLog() override;
  QString GerarPrefixoArquivo() override;

 private:
  bool TratarRespostaFinal();
  QString FProtocolo, FChaveNFe;
  int FConsultas = 0;
};

class TNFeRecibo : public TNFeConsultaRecibo {
 public:
  TNFeRecibo(TVUVeNFe& AOwner, TNotasFiscais& ANotasFiscais);
  QString ClassName() const override { return QStringLiteral("TNFeRecibo"); }
  void Clear() override;

 protected:
  bool TratarResposta() override;
  QString GerarMsgLog() override;
};

class TNFeEnvioWebService : public TNFeWebService {
 public:
  explicit TNFeEnvioWebService(TVUVeNFe& AOwner);
  QString ClassName() const override { return QStringLiteral("TNFeEnvioWebService"); }
  void Clear() override;

  QString XMLEnvio, URLEnvio, SoapActionEnvio;
  const QString& Versao() const { return FVersao; }

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString GerarMsgErro(const std::exception& E) override;
  QString GerarVersaoDadosSoap() override;

 private:
  QString FVersao;
};

// Joins a protocol to its document: the protocol into procNFe and, for an
// authorised code, the nfeProc into XMLOriginal; then saves it when the
// settings say so. Raises "DigestValue do documento <key> não confere." for
// a digest the authority computed on another text (nothing changed then).
// The authoriser's section part of the service table: "SVC-AN" / "SVC-RS"
// under contingency emission, else the state of cUF.
QString AutorizadorDoLote(TConfiguracoesNFe& conf, int cUF);
// The text without its leading XML declaration.
QString SemDeclaracaoXML(const QString& xml);
// Writes a document brought up to date: over the file it was loaded from
// when that still exists, and under its standard name when that is another.
void GravarNotaAtualizada(TVUVeNFe& nfe, NotaFiscal& nota);

// `servico` lends its writer options to the nfeProc.
void AplicarProtocolo(TVUVeNFe& nfe, NotaFiscal& nota, const TProtDFeCollectionItem& prot,
                      const QString& versaoServico, const dfe::TDFeWebService& servico);

}  // namespace vvnNFe
