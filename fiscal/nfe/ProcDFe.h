#pragma once
// The protocol record of one fiscal document as the web services hand it on
// (the protNFe of a situation answer), and the <doc>Proc wrapper built from
// it: the document element followed by its protocol element.
#include <QString>

#include "fiscal/dfe/DataHora.h"
#include "fiscal/nfe/VUVeXmlBase.h"

namespace vvnNFe {

class TProcDFe {
 public:
  // AVersao: the wrapper's versao; ANameSpace: attribute text
  // ("xmlns=\"...\""); AtagGrupo: the document element ("NFe").
  TProcDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupo)
      : pVersao(AVersao), pNameSpace(ANameSpace), ptagGrupo(AtagGrupo) {}

  // Everything but the three constructor values.
  void Assign(const TProcDFe& Source);
  // The wrapper without XML declaration; empty when either text is missing
  // (for an NF-e, the two texts may also be gathered from the files, as the
  // nfeProc builder does).
  QString GerarXML();

  const QString& Versao() const { return pVersao; }
  void setVersao(const QString& v) { pVersao = v; }
  const QString& tagGrupo() const { return ptagGrupo; }

  QString PathDFe;
  QString PathRetConsReciDFe;
  QString PathRetConsSitDFe;
  QString Id;
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  QString verAplic;
  QString chDFe;
  dfe::DataHora dhRecbto;
  QString nProt;
  QString digVal;
  int cStat = 0;
  QString xMotivo;
  int cMsg = 0;
  QString xMsg;
  QString XML_DFe;
  QString XML_prot;

 private:
  QString pVersao;
  QString pNameSpace;
  QString ptagGrupo;
};

}  // namespace vvnNFe
