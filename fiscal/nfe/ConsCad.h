#pragma once
// The taxpayer registry query (ConsCad) and its answer (retConsCad): a
// state's registration records of one taxpayer, found by its state
// registration, CNPJ or CPF.
#include <QString>
#include <memory>
#include <vector>

#include "fiscal/dfe/DataHora.h"
#include "fiscal/nfe/VUVeXmlBase.h"

namespace vvnNFe {

class TConsCad {
 public:
  QString UF;
  QString IE;
  QString CNPJ;
  QString CPF;
  QString Versao;

  // One line, no declaration. The identifier is IE when set, else CNPJ
  // when set, else CPF (written also when empty).
  QString GerarXML() const;
};

struct TInfCadCollectionItem {
  QString IE;
  QString CNPJ;
  QString CPF;
  QString UF;
  int cSit = 0;
  int indCredNFe = 0;
  int indCredCTe = 0;
  QString xNome;
  QString xFant;
  QString xRegApur;
  int CNAE = 0;
  dfe::DataHora dIniAtiv;
  dfe::DataHora dUltSit;
  dfe::DataHora dBaixa;
  QString IEUnica;
  QString IEAtual;
  QString xLgr;
  QString nro;
  QString xCpl;
  QString xBairro;
  int cMun = 0;
  QString xMun;
  int CEP = 0;
};

// The records of an answer, owned, in document order.
class TInfCadCollection {
 public:
  int Count() const { return static_cast<int>(FItens.size()); }
  TInfCadCollectionItem& New() {
    FItens.push_back(std::make_unique<TInfCadCollectionItem>());
    return *FItens.back();
  }
  TInfCadCollectionItem& GetItem(int Index) const { return *FItens.at(static_cast<size_t>(Index)); }
  TInfCadCollectionItem& operator[](int Index) const { return GetItem(Index); }
  // Copies the record into the one at that position.
  void SetItem(int Index, const TInfCadCollectionItem& Value) { GetItem(Index) = Value; }
  void Clear() { FItens.clear(); }

 private:
  std::vector<std::unique_ptr<TInfCadCollectionItem>> FItens;
};

class TRetConsCad {
 public:
  QString versao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  QString UF;
  QString IE;
  QString CNPJ;
  QString CPF;
  dfe::DataHora dhCons;
  int cUF = 0;
  QString XmlRetorno;

  TInfCadCollection& InfCad() { return FInfCad; }
  const TInfCadCollection& InfCad() const { return FInfCad; }

  // Reads XmlRetorno: the root's infCons and one record per infCad child. A
  // CNPJ shorter than 14 digits comes back zero-filled to 14, a CPF of 10
  // or fewer to 11. False for an empty or unreadable text.
  bool LerXML();

 private:
  TInfCadCollection FInfCad;
};

}  // namespace vvnNFe
