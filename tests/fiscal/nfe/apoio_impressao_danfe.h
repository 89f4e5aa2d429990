/*
 * Stands in for the report class of the component and turns each overridden print call into one
 * text in a list, in call order. A test hands it to the component, runs an operation and compares
 * the list with what it expects. The list is not cleared here, so a second check on the same
 * object sees the earlier calls too.
 */
#pragma once
// A printout double for the NF-e component's tests: it records every print
// operation the component calls (its name and whether it came with a
// document) and prints nothing.
#include <QString>
#include <QStringList>

#include "fiscal/nfe/DANFeReport.h"

namespace kvtest {

class ImpressaoDANFeGravada : public vvnNFe::TImpressaoDANFe {
 public:
  using vvnNFe::TImpressaoDANFe::TImpressaoDANFe;

  QString ClassName() const override { return QStringLiteral("ImpressaoDANFeGravada"); }

  // "ImprimirEVENTO" for a call without a document, "ImprimirDANFE(doc)" with one.
  QStringList chamadas;

  // Default arguments of virtual methods come from the static type of the call: through the base
  // class the base's default applies, and this one serves direct calls.
  void ImprimirDANFE(const vvnNFe::TNFe* d = nullptr) override { gravar("ImprimirDANFE", d); }
  void ImprimirDANFECancelado(const vvnNFe::TNFe* d = nullptr) override { gravar("ImprimirDANFECancelado", d); }
  void ImprimirDANFEResumido(const vvnNFe::TNFe* d = nullptr) override { gravar("ImprimirDANFEResumido", d); }
  void ImprimirDANFEPDF(const vvnNFe::TNFe* d = nullptr) override { gravar("ImprimirDANFEPDF", d); }
  // The stream overloads leave the device untouched and are told apart from the file ones by the
  // "[stream]" suffix.
  void ImprimirDANFEPDF(QIODevice&, const vvnNFe::TNFe* d = nullptr) override { gravar("ImprimirDANFEPDF[stream]", d); }
  void ImprimirDANFEResumidoPDF(const vvnNFe::TNFe* d = nullptr) override { gravar("ImprimirDANFEResumidoPDF", d); }
  void ImprimirDANFEResumidoPDF(QIODevice&, const vvnNFe::TNFe* d = nullptr) override {
    gravar("ImprimirDANFEResumidoPDF[stream]", d);
  }
  void ImprimirEVENTO(const vvnNFe::TNFe* d = nullptr) override { gravar("ImprimirEVENTO", d); }
  void ImprimirEVENTOPDF(const vvnNFe::TNFe* d = nullptr) override { gravar("ImprimirEVENTOPDF", d); }
  void ImprimirEVENTOPDF(QIODevice&, const vvnNFe::TNFe* d = nullptr) override { gravar("ImprimirEVENTOPDF[stream]", d); }
  void ImprimirINUTILIZACAO(const vvnNFe::TNFe* d = nullptr) override { gravar("ImprimirINUTILIZACAO", d); }
  void ImprimirINUTILIZACAOPDF(const vvnNFe::TNFe* d = nullptr) override { gravar("ImprimirINUTILIZACAOPDF", d); }
  void ImprimirINUTILIZACAOPDF(QIODevice&, const vvnNFe::TNFe* d = nullptr) override {
    gravar("ImprimirINUTILIZACAOPDF[stream]", d);
  }

 private:
  // The document pointer is only compared with null, neither followed nor kept, so the document
  // may be gone by the time the list is read.
  void gravar(const char* operacao, const vvnNFe::TNFe* d) {
    // The + binds before <<, so name and suffix form a single entry, such as
    // "ImprimirDANFEPDF[stream](doc)".
    chamadas << QString::fromLatin1(operacao) + (d ? QStringLiteral("(doc)") : QString());
  }
};

}  // namespace kvtest
