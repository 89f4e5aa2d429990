#pragma once
// The three messages of the NF-e batch exchange: the answer to a batch sent
// for later processing (retEnviNFe, TretEnvNFe), the receipt query
// (consReciNFe, TConsReciDFe) and its answer with one protocol per document
// of the batch (retConsReciNFe, TRetConsReciDFe). The batch services fill
// and copy them; each reads or writes on its own text only.
#include <QString>
#include <vector>

#include "fiscal/dfe/DataHora.h"
#include "fiscal/dfe/Gerador.h"
#include "fiscal/dfe/Leitor.h"
#include "fiscal/nfe/VUVeXmlBase.h"

namespace vvnNFe {

struct TInfREC {
  QString nRec;  // the receipt number
  dfe::DataHora dhRecbto;
  int tMed = 0;  // average processing time, seconds
};

class TretEnvNFe {
 public:
  QString versao;
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  int cStat = 0;
  dfe::TLeitor Leitor;  // the caller puts the answer in Leitor.Arquivo
  int cUF = 0;
  QString verAplic;
  QString xMotivo;
  TInfREC infRec;

  // False when the text holds no retEnviNFe, or a value cannot be read.
  bool LerXml();
};

class TConsReciDFe {
 public:
  // ANameSpace is attribute text ("xmlns=\"...\""); AtagGrupoMsg the group ("NFe").
  TConsReciDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg);

  dfe::TGerador Gerador;  // the text is left in Gerador.ArquivoFormatoXML
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  QString nRec;

  // False when the writer raised an alert (a receipt that is not 15 digits
  // is written all the same).
  bool GerarXML();
  // The digits of nRec and "-ped-rec.xml".
  QString ObterNomeArquivo() const;

 private:
  QString FVersao, FNameSpace, FtagGrupoMsg;
};

struct TProtDFeCollectionItem {
  QString Id;
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  QString verAplic;
  QString chDFe;
  dfe::DataHora dhRecbto;
  QString nProt;
  QString digVal;
  int cStat = 0;
  QString xMotivo;
  QString XMLprotDFe;  // the whole protocol element
  int cMsg = 0;
  QString xMsg;
};

using TProtDFeCollection = std::vector<TProtDFeCollectionItem>;

class TRetConsReciDFe {
 public:
  explicit TRetConsReciDFe(const QString& AtagGrupoMsg = QStringLiteral("NFe")) : tagGrupoMsg(AtagGrupoMsg) {}

  dfe::TLeitor Leitor;  // the caller puts the answer in Leitor.Arquivo
  QString versao;
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  QString verAplic;
  QString nRec;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  int cMsg = 0;
  QString xMsg;
  TProtDFeCollection ProtDFe;  // only for an answer 104 (batch processed)
  QString tagGrupoMsg;

  // False when the text is no retConsReci<group>: nothing is read then. A
  // failure while reading the protocols keeps the ones read so far.
  bool LerXML();
};

}  // namespace vvnNFe
