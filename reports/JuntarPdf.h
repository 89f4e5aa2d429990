#pragma once
// Several PDFs QPdfWriter wrote, joined into one document: a long report's
// pages are drawn in parts at once, each part on a thread of its own and into
// a PDF of its own (reports/Saida.cpp), and the parts become one file here.
//
// The first part gives the document its information and catalogue; every
// page of every part goes, in order, under the first part's page tree; every
// other object (contents, fonts, images, graphic states) is copied byte for
// byte, only its number moved. A part's fonts stay its own: QPdfWriter
// embeds the glyphs each part used, numbered for that part.
#include <QByteArray>
#include <memory>
#include <vector>

namespace rel {

// A part read (its objects found), ready to be joined: read on the thread
// that drew it. Raises std::runtime_error when the PDF is not of the plain
// form QPdfWriter writes (one cross-reference table, no object streams, no
// update appended, not encrypted).
class PartePdf {
 public:
  explicit PartePdf(QByteArray pdf);
  ~PartePdf();
  PartePdf(PartePdf&&) noexcept;
  PartePdf& operator=(PartePdf&&) noexcept;
  struct Dados;
  const Dados& dados() const { return *d_; }

 private:
  std::unique_ptr<Dados> d_;
};

// The parts as one document. Raises std::runtime_error as PartePdf does, or
// when a part refers to an object it does not hold.
QByteArray JuntarPdfs(const std::vector<PartePdf>& partes);
QByteArray JuntarPdfs(const std::vector<QByteArray>& partes);

}  // namespace rel
