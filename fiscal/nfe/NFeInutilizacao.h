#pragma once
// The number-range voiding service: sends the signed inutNFe of one model,
// series and range and reads the answer. An approved voiding (102), and one
// the authority already holds for the same range (563), are kept as one
// ProcInutNFe file (request and answer) in the voiding folder; only 102 is
// success. Reached through TWebServices::Inutiliza, which checks the CNPJ.
#include <QString>

#include "fiscal/nfe/NFeWebServices.h"

namespace vvnNFe {

class TNFeInutilizacao : public TNFeWebService {
 public:
  explicit TNFeInutilizacao(TVUVeNFe& AOwner);
  QString ClassName() const override { return QStringLiteral("TNFeInutilizacao"); }

  // Results go; the inputs, ID and NomeArquivo stay.
  void Clear() override;

  // ---- inputs
  int Modelo = 0;
  int Serie = 0;
  QString CNPJ;
  int Ano = 0;
  int NumeroInicial = 0;
  int NumeroFinal = 0;
  const QString& Justificativa() const { return FJustificativa; }
  // Trimmed; an empty text or one shorter than 15 characters is refused
  // through the component (raised unless its log handler takes it; taken,
  // the trimmed text is stored all the same).
  void setJustificativa(const QString& AValue);

  // ---- results
  const QString& ID() const { return FID; }
  const QString& Protocolo() const { return FProtocolo; }
  const QString& versao() const { return Fversao; }
  dfe::TvvnTipoAmbiente TpAmb() const { return FTpAmb; }
  const QString& verAplic() const { return FverAplic; }
  int cStat() const { return FcStat; }
  const QString& xMotivo() const { return FxMotivo; }
  int cUF() const { return FcUF; }
  dfe::DataHora dhRecbto() const { return FdhRecbto; }
  // The full name of the ProcInutNFe file (folder, identifier digits, "-procInutNFe.xml").
  const QString& NomeArquivo() const { return FNomeArquivo; }
  const QString& XML_ProcInutNFe() const { return FXML_ProcInutNFe; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void DefinirParamsDiviveviri() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarPrefixoArquivo() override;

 private:
  QString FJustificativa;
  QString FID, FProtocolo, Fversao, FverAplic, FxMotivo, FNomeArquivo, FXML_ProcInutNFe;
  dfe::TvvnTipoAmbiente FTpAmb = dfe::taHomologacao;
  int FcStat = 0, FcUF = 0;
  dfe::DataHora FdhRecbto;
};

}  // namespace vvnNFe
