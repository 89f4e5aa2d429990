#pragma once
// The document distribution service: the documents and events of the
// national environment that concern a taxpayer, asked for by the last
// sequence number seen (ultNSU), one sequence number (NSU) or one access key
// (chNFe). 137 (nothing found) and 138 (documents found) are success; the
// documents are in retDistDFeInt().docZip(), each with its full file name,
// and the names of the named ones in ListaArqs in answer order.
//
// Names and folders come from the answer, which is outside input: a file
// name keeps only the digits of the key, codes and identifier it is made of
// (a document without them gets no name), the issuer's name folds to its
// letters and digits, and nothing is written outside the download folder.
#include <QString>
#include <QStringList>
#include <memory>

#include "fiscal/nfe/DistDFeInt.h"
#include "fiscal/nfe/NFeWebServices.h"

namespace vvnNFe {

class TDistribuicaoDFe : public TNFeWebService {
 public:
  explicit TDistribuicaoDFe(TVUVeNFe& AOwner);
  ~TDistribuicaoDFe() override;
  QString ClassName() const override { return QStringLiteral("TDistribuicaoDFe"); }

  // The results go (a new answer of the kind "NFe", an empty list); the inputs stay.
  void Clear() override;

  int cUFAutor = 0;
  QString CNPJCPF;
  QString ultNSU;
  QString NSU;
  QString chNFe;

  const QString& NomeArq() const { return FNomeArq; }
  const QStringList& ListaArqs() const { return FListaArqs; }
  TRetDistDFeInt& retDistDFeInt() const { return *FretDistDFeInt; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarMsgErro(const std::exception& E) override;

 private:
  // The file name of a document by its schema (empty for a kind not named).
  static QString NomeDoDocumento(const TdocZipCollectionItem& item);
  // The folder of a document by its schema (empty for a kind not named).
  QString PastaDoDocumento(const TdocZipCollectionItem& item);
  QString FNomeArq;
  QStringList FListaArqs;
  std::unique_ptr<TRetDistDFeInt> FretDistDFeInt;
};

}  // namespace vvnNFe
