#pragma once
// The cancellation XML reader: a cancellation text into a TCFeCanc. Its main
// input is the cancellation CF-e the SAT device returns; it also reads what
// the writer produces and saved cancellation files. The document is cleared
// first, and what the text does not carry stays cleared.
//
// A tolerant tag reader on the lane's TLeitor, as the sale's reader is: it
// looks groups and fields up by tag and takes what it finds.
#include "fiscal/dfe/Leitor.h"
#include "fiscal/sat/CFeCanc.h"

namespace vvnCFe {

class TCFeCancR {
 public:
  explicit TCFeCancR(TCFeCanc& AOwner) : CFeCanc(AOwner) {}

  dfe::TLeitor Leitor;  // Leitor.Arquivo holds the text to read
  TCFeCanc& CFeCanc;

  // Reads Leitor.Arquivo into the document; true when it finishes. An
  // impossible date raises std::invalid_argument, leaving the document
  // partly read.
  bool LerXml();

 private:
  void LerInfCFe();
  void LerIde();
  void LerEmit();
  void LerDest();
  void LerTotal();
  void LerInfAdic();
};

}  // namespace vvnCFe
