#pragma once
// The situation query of one access key (consSitNFe) and its answer
// (retConsSitNFe): the authorisation protocol, a cancellation of the old
// layouts (infCanc) and the registered events (procEventoNFe). The
// synchronous batch answer is read by the same reader.
#include <QString>
#include <memory>
#include <vector>

#include "fiscal/dfe/DataHora.h"
#include "fiscal/nfe/ProcDFe.h"
#include "fiscal/nfe/RetEnvEvento.h"
#include "fiscal/nfe/VUVeXmlBase.h"

namespace vvnNFe {

class TConsSitNFe {
 public:
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  QString chNFe;
  QString Versao;  // "4.00"

  // One line, no declaration.
  QString GerarXML() const;
  // The digits of chNFe and "-ped-sit.xml".
  QString ObterNomeArquivo() const;
};

struct TRetCancNFe {
  QString versao;
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  dfe::DataHora dhRecbto;
  int cStat = 0;
  int cUF = 0;
  QString chNFE;
  QString verAplic;
  QString nProt;
  QString xMotivo;
};

// The events of an answer, each read by the event reader.
class TRetEventoNFeCollection {
 public:
  int Count() const { return static_cast<int>(FItens.size()); }
  TRetEventoNFe& New() {
    FItens.push_back(std::make_unique<TRetEventoNFe>());
    return *FItens.back();
  }
  TRetEventoNFe& Add() { return New(); }
  TRetEventoNFe& GetItem(int Index) const { return *FItens.at(static_cast<size_t>(Index)); }
  void SetItem(int Index, const TRetEventoNFe& Value) { *FItens.at(static_cast<size_t>(Index)) = Value; }
  void Clear() { FItens.clear(); }

 private:
  std::vector<std::unique_ptr<TRetEventoNFe>> FItens;
};

class TRetConsSitNFe {
 public:
  explicit TRetConsSitNFe(const QString& AVersao);

  QString versao;
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  dfe::DataHora dhRecbto;
  QString chNfe;
  TProcDFe protNFe;
  TRetCancNFe retCancNFe;
  QString nRec;
  QString XMLprotNFe;  // the whole protNFe element
  TRetEventoNFeCollection procEventoNFe;
  QString XmlRetorno;

  // False for an empty or unparsable text or one without a root.
  bool LerXml();
};

}  // namespace vvnNFe
