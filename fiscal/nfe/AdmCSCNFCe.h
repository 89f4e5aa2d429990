#pragma once
// The NFC-e security-code administration request (admCscNFCe) and its answer
// (retAdmCscNFCe): consult the active codes, ask for a new one, or revoke
// one. The codes are the taxpayer's secrets: whoever logs these texts masks
// them first (MascararCodigoCsc).
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/VUVeXmlBase.h"

namespace vvnNFe {

class TAdmCSCNFCe {
 public:
  QString Versao;
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  TvvnIndOperacao indOP = ioConsultaCSC;
  QString raizCNPJ;
  int idCsc = 0;
  QString codigoCsc;

  // One line, no declaration; dadosCsc (the identifier with six digits and
  // the code) only when revoking.
  QString GerarXML() const;
  // Now as "yyyyMMddHHmmss" and "-ped-csc.xml".
  static QString ObterNomeArquivo();
};

struct TRetdadosCscCollectionItem {
  int idCsc = 0;
  QString codigoCsc;
};

class TRetdadosCscCollection {
 public:
  int Count() const { return static_cast<int>(FItens.size()); }
  TRetdadosCscCollectionItem& New() {
    FItens.push_back(std::make_unique<TRetdadosCscCollectionItem>());
    return *FItens.back();
  }
  TRetdadosCscCollectionItem& Add() { return New(); }
  TRetdadosCscCollectionItem& GetItem(int Index) const { return *FItens.at(static_cast<size_t>(Index)); }
  TRetdadosCscCollectionItem& operator[](int Index) const { return GetItem(Index); }
  void SetItem(int Index, const TRetdadosCscCollectionItem& Value) { GetItem(Index) = Value; }
  void Clear() { FItens.clear(); }

 private:
  std::vector<std::unique_ptr<TRetdadosCscCollectionItem>> FItens;
};

class TRetAdmCSCNFCe {
 public:
  QString versao;
  TVUVeTipoAmbiente tpAmb = dfe::taHomologacao;
  TvvnIndOperacao indOP = ioConsultaCSC;
  int cStat = 0;
  QString xMotivo;
  QString XmlRetorno;

  TRetdadosCscCollection& dadosCsc() { return FdadosCsc; }
  const TRetdadosCscCollection& dadosCsc() const { return FdadosCsc; }

  // Reads XmlRetorno: the root's fields and one code per dadosCsc child, in
  // order. False for an empty or unreadable text.
  bool LerXml();

 private:
  TRetdadosCscCollection FdadosCsc;
};

// The text with every codigoCsc element's content (plain or escaped inside
// another text) and every given code of eight characters or more replaced by
// "***": what a log line may show of a CSC exchange.
QString MascararCodigoCsc(const QString& texto, const QStringList& codigos = {});

}  // namespace vvnNFe
