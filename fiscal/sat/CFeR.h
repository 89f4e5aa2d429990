#pragma once
// The CF-e XML reader: a CF-e text into a TCFe. Its main input is the signed
// CF-e the SAT device returns for a sale (key, numbers, date, computed
// values, the QR signature and the XML signature); it also reads what the
// writer produces in application mode, and saved CF-e files.
//
// A tolerant tag reader on the lane's TLeitor, not a validating parser: it
// looks groups and fields up by tag and takes what it finds. A device CF-e
// (one with nserieSAT) clears the document first; any other text overwrites
// the fields it carries and appends its items, payments and observations.
// Fields that depend on the layout follow the version read so far
// (infCFe.versao).
#include "fiscal/dfe/Leitor.h"
#include "fiscal/sat/CFe.h"

namespace vvnCFe {

class TCFeR {
 public:
  explicit TCFeR(TCFe& AOwner) : CFe(AOwner) {}

  dfe::TLeitor Leitor;  // Leitor.Arquivo holds the text to read
  TCFe& CFe;

  // Reads Leitor.Arquivo into the document; true when it finishes. An
  // impossible date or an item number that is no number raises
  // std::invalid_argument, leaving the document partly read.
  bool LerXml();

 private:
  void LerInfCFe();
  void LerIde();
  void LerEmit();
  void LerDest();
  void LerEntrega();
  void LerDet(const QString& texto);
  void LerItem(const QString& elemento);
  void LerImposto(TImposto& imposto);
  void LerTotal();
  void LerPagto();
  void LerInfAdic();
  void LerObsFisco(int nivel, TobsFiscoCollection& lista, TobsFiscoCollection* copia);

  QChar FAspas = QLatin1Char('"');
};

}  // namespace vvnCFe
