#pragma once
// The status request (consStatServ) and its answer (retConsStatServ).
#include <QString>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/DataHora.h"
#include "fiscal/nfe/VUVeXmlBase.h"

namespace vvnNFe {

class TConsStatServ {
 public:
  // ANameSpace is an attribute text ("xmlns=\"...\""); AtagGrupoMsg a suffix
  // of the element name.
  TConsStatServ(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg, bool AGerarcUF);

  dfe::TvvnTipoAmbiente tpAmb = dfe::taHomologacao;
  int cUF = 0;

  // The request without declaration or whitespace.
  QString GerarXML() const;
  // Now as "yyyyMMddHHmmss" + "-ped-sta.xml".
  static QString ObterNomeArquivo();

 private:
  QString FVersao, FNameSpace, FtagGrupoMsg;
  bool FGerarcUF;
};

class TRetConsStatServ {
 public:
  explicit TRetConsStatServ(const QString& AtagGrupoMsg = QString()) : tagGrupoMsg(AtagGrupoMsg) {}

  QString versao;
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  dfe::DataHora dhRecbto;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  QString verAplic;
  int tMed = 0;
  dfe::DataHora dhRetorno;
  QString xObs;
  QString tagGrupoMsg;
  QString XmlRetorno;

  // False for an empty text or one that does not parse (fields read so far kept).
  bool LerXml();
};

}  // namespace vvnNFe
