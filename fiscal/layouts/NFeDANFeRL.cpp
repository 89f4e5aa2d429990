/*
 * Sends NF-e documents and their events to the printer, the preview, PDF files or streams. The
 * component at the end picks the documents and a form factory for the chosen layout, then calls
 * the static operations of the base forms. Those create one form per document or event, lend it
 * the settings and data by address, adjust the report and start it, and free the form on return.
 * Everything the report's hook reads must therefore be set on the form before Print, Preview or
 * Prepare is called.
 */
#include "fiscal/layouts/NFeDANFeRL.h"

#include <QBuffer>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <map>

#include "fiscal/dfe/FormatacaoDocumentos.h"
#include "fiscal/layouts/DFeReportFortes.h"
#include "fiscal/layouts/NFeDANFeRLPaisagem.h"
#include "fiscal/layouts/DesenhoFormulario.h"
#include "fiscal/layouts/NFeDANFeRLRetrato.h"
#include "fiscal/layouts/NFeDANFeRLSimplificado.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/text/CheckDigits.h"

namespace vvnLayouts {

using vvnNFe::TNFe;

namespace {

const QString kCriadorPDF = QStringLiteral("Projeto VUVe (Componente NF-e)");
const QString kAutorPDF = QStringLiteral("Kestrova band report engine 1.0");

// Used by the constructors of both base forms. Title and keywords depend on the document and are
// added just before a PDF is written.
void DocumentoPDF(rpt::TRLPDFFilter& f) {
  f.DisplayName = QStringLiteral("Documento PDF");
  f.DocumentInfo.Creator = kCriadorPDF;
  f.DocumentInfo.Author = kAutorPDF;
}

// The forms of the types that have their own layout.
std::map<dfe::TvvnTipoImpressao, TfrlDANFeRL::TFabrica>& Tabela() {
  // Built on the first call, so a form can be registered even while other static objects are still
  // being set up. The map is handed out by reference: a change made through it lasts for the rest
  // of the program.
  static std::map<dfe::TvvnTipoImpressao, TfrlDANFeRL::TFabrica> t = {
      {dfe::tiPaisagem, [] { return std::unique_ptr<TfrlDANFeRL>(new TfrlDANFeRLPaisagem()); }},
      {dfe::tiSimplificado, [] { return std::unique_ptr<TfrlDANFeRL>(new TfrlDANFeRLSimplificado()); }},
  };
  return t;
}

}  // namespace

// ------------------------------------------------------------------ fonts

TFonte::TFonte(QObject* AOwner) : QObject(AOwner) { setObjectName(QStringLiteral("Fonte")); }

// ------------------------------------------------------------------ table

TfrlDANFeRL::TFabrica FormularioDANFe(dfe::TvvnTipoImpressao ATipo) {
  // Only these two types are looked up in the table. Any other type gets the portrait form below,
  // whatever may be registered for it.
  if (ATipo == dfe::tiPaisagem || ATipo == dfe::tiSimplificado) {
    auto it = Tabela().find(ATipo);
    // An entry can be missing or hold an empty function. Both end in an error that names the
    // layout, instead of a failure when the factory is called.
    if (it == Tabela().end() || !it->second)
      throw vvnNFe::EVUVeNFeException(
          QStringLiteral("Layout de DANFE não disponível: %1")
              .arg(ATipo == dfe::tiPaisagem ? QStringLiteral("paisagem") : QStringLiteral("simplificado")));
    return it->second;
  }
  return [] { return std::unique_ptr<TfrlDANFeRL>(new TfrlDANFeRLRetrato()); };
}

TfrlDANFeRL::TFabrica RegistrarFormularioDANFe(dfe::TvvnTipoImpressao ATipo, TfrlDANFeRL::TFabrica AFormulario) {
  // operator[] adds an empty entry when the type has none, so the value handed back is then an
  // empty function. Passing that value in again later erases the entry, which lets a caller swap a
  // form and put the former state back in either case.
  TfrlDANFeRL::TFabrica antes = Tabela()[ATipo];
  if (AFormulario)
    Tabela()[ATipo] = std::move(AFormulario);
  else
    Tabela().erase(ATipo);
  return antes;
}

QString TextoNumeroDocumentoPDF(int nNF, bool AFormatar) {
  if (!AFormatar) return QString::number(nNF);
  // Grouped by "." whatever the locale: the title is the same on every terminal.
  const QString d = QStringLiteral("%1").arg(nNF, 9, 10, QLatin1Char('0'));
  // Padded to nine digits and cut in threes: 1234 gives 000.001.234. A ten digit number keeps its
  // extra digit in the last group, as in 214.748.3647.
  return d.left(3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6);
}

// The ID's letters are dropped, so "NFe" followed by the key gives the key's digits plus
// "-nfe.pdf".
QString NomeArquivoPDFNFe(const TNFe& ANFe) { return txt::ApenasDigitos(ANFe.infNFe.ID) + QStringLiteral("-nfe.pdf"); }

// ------------------------------------------------------------------ base form

TfrlDANFeRL::TfrlDANFeRL() {
  // A4 at 96 dpi, in pixels; the margins two lines below are in millimetres.
  RLNFe.PageWidth = 794;
  RLNFe.PageHeight = 1123;
  RLNFe.MarginTop = RLNFe.MarginBottom = RLNFe.MarginLeft = RLNFe.MarginRight = 7;
  RLNFe.ShowProgress = false;
  DocumentoPDF(RLPDFFilter1);
  fpCorDestaqueProdutos = QColor(0xE5, 0xE5, 0xE5);
  // The form keeps its designed size whatever the screen.
  Escalado = false;
}

TfrlDANFeRL::~TfrlDANFeRL() = default;

// The form keeps only the addresses of note and settings, so both must outlive it. They are set
// before the two calls that follow because the scale is read from the settings and the title from
// the note.
std::unique_ptr<TfrlDANFeRL> TfrlDANFeRL::Criar(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe,
                                               const TNFe& ANFe) {
  auto f = AFormulario();
  f->fpNFe = &ANFe;
  f->fpDANFe = &ADANFe;
  f->AplicarEscala();
  // The job's title is known before the pages are laid out.
  f->RLNFe.Title = f->TituloRelatorio();
  return f;
}

QString TfrlDANFeRL::TituloRelatorio() const { return fpNFe ? txt::ApenasDigitos(fpNFe->infNFe.ID) : QString(); }

void TfrlDANFeRL::LigarRelatorio() {
  // The report calls back into this object, which therefore can't be freed while RLNFe is printing
  // or preparing.
  RLNFe.BeforePrint = [this](bool& PrintIt) { RLNFeBeforePrint(PrintIt); };
}

void TfrlDANFeRL::AplicarEscala() {
  // Unless the settings ask for another scale, Escalado keeps the false given by the constructor.
  if (!fpDANFe || !fpDANFe->AlterarEscalaPadrao) return;
  Escalado = desenho::EscalaDaTela(*fpDANFe, Escala);
}

void TfrlDANFeRL::PreencherPropriedadesPDF() {
  // Without note or settings the title and keywords are left untouched.
  if (!fpNFe || !fpDANFe) return;
  const TNFe& n = *fpNFe;
  // Title and keywords share one text for the number, so the setting that formats it affects both
  // alike.
  const QString numero = TextoNumeroDocumentoPDF(n.Ide.nNF, fpDANFe->FormatarNumeroDocumento);
  RLPDFFilter1.DocumentInfo.Title = QStringLiteral("DANFE - Nota fiscal nº ") + numero;
  RLPDFFilter1.DocumentInfo.Keywords = QStringLiteral("Número:") + numero + QStringLiteral("; Data de emissão: ") +
                                       FormatarData(n.Ide.dEmi) + QStringLiteral("; Destinatário: ") + n.Dest.xNome +
                                       QStringLiteral("; CNPJ: ") + n.Dest.CNPJCPF +
                                       QStringLiteral("; Valor total: ") + FormatarValor(n.Total.ICMSTot.vNF);
}

rpt::TRLCustomControl* TfrlDANFeRL::Controle(const QString& ANome) const {
  for (const auto& i : RLNFe.Itens) {
    if (i.banda)
      if (auto* c = i.banda->FindControl(ANome)) return c;
    // Bands nested in a sub-report are searched right after the item's own band. The first match
    // in that order wins, and null means no band has the name.
    if (i.sub)
      for (const auto& b : i.sub->Bands)
        if (auto* c = b->FindControl(ANome)) return c;
  }
  return nullptr;
}

void TfrlDANFeRL::Imprimir(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe,
                           const std::vector<const TNFe*>& ANotas) {
  // Every form is freed when the job ends, also when printing fails.
  std::vector<std::unique_ptr<TfrlDANFeRL>> forms;
  for (const TNFe* n : ANotas) {
    // Null entries are left out without an error.
    if (!n) continue;
    auto f = Criar(AFormulario, ADANFe, *n);
    // Zero for paper and preview; the PDF paths set 10.
    f->fpAuxDiferencaPDF = 0;
    // The first form has nothing to be attached to and becomes the head of the chain.
    if (!forms.empty()) {
      // Attached at the end of the chain: one job, each document numbering its own pages.
      rpt::TRLReport* r = &forms.front()->RLNFe;
      while (r->NextReport) r = r->NextReport;
      r->NextReport = &f->RLNFe;
    }
    // The chain holds plain pointers into the forms. They stay valid when the vector grows,
    // because only the unique_ptr moves, not the form it owns.
    forms.push_back(std::move(f));
  }
  // An empty list ends quietly here; the component's own calls don't get this far with one, as
  // Documentos throws first.
  if (forms.empty()) return;
  rpt::TRLReport& primeiro = forms.front()->RLNFe;
  // Only the head is adjusted and started, and the other reports are reached through NextReport.
  TDFeReportFortes::AjustarReport(primeiro, ADANFe);
  if (ADANFe.MostraPreview)
    primeiro.Preview();
  else
    primeiro.Print();
}

rpt::TRLDocumento TfrlDANFeRL::Preparar(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe, const TNFe& ANFe,
                                        bool APDF) {
  auto f = Criar(AFormulario, ADANFe, ANFe);
  TDFeReportFortes::AjustarReport(f->RLNFe, ADANFe);
  // Set before Prepare, which lays out the pages; a later change would come too late for them.
  f->fpAuxDiferencaPDF = APDF ? 10 : 0;
  return f->RLNFe.Prepare();
}

void TfrlDANFeRL::SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe, const TNFe& ANFe,
                            const QString& AFile) {
  auto f = Criar(AFormulario, ADANFe, ANFe);
  TDFeReportFortes::AjustarReport(f->RLNFe, ADANFe);
  TDFeReportFortes::AjustarFiltroPDF(f->RLPDFFilter1, ADANFe, AFile);
  // The document information must be complete before FilterPages writes the file.
  f->PreencherPropriedadesPDF();
  f->fpAuxDiferencaPDF = 10;
  f->RLPDFFilter1.FilterPages(f->RLNFe.Prepare());
}

// Same steps as for a file, but the bytes go to the caller's device, which is neither opened nor
// closed here.
void TfrlDANFeRL::SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe, const TNFe& ANFe,
                            QIODevice& AStream) {
  auto f = Criar(AFormulario, ADANFe, ANFe);
  TDFeReportFortes::AjustarReport(f->RLNFe, ADANFe);
  TDFeReportFortes::AjustarFiltroStream(f->RLPDFFilter1, ADANFe);
  f->PreencherPropriedadesPDF();
  f->fpAuxDiferencaPDF = 10;
  f->RLPDFFilter1.FilterPages(f->RLNFe.Prepare(), AStream);
}

// ------------------------------------------------------------------ event base form

TfrlDANFeEventoRL::TfrlDANFeEventoRL() {
  // No margins are set here, unlike in the document form; the portrait event form sets its own.
  RLEvento.PageWidth = 794;
  RLEvento.PageHeight = 1123;
  RLEvento.ShowProgress = false;
  DocumentoPDF(RLPDFFilter1);
}

TfrlDANFeEventoRL::~TfrlDANFeEventoRL() = default;

namespace {

void PropriedadesEvento(TfrlDANFeEventoRL& f) {
  // An event can be printed without its document. The PDF then carries only creator and author,
  // since the rest comes from the note.
  if (!f.fpNFe || !f.fpDANFe) return;
  const TNFe& n = *f.fpNFe;
  const QString numero = TextoNumeroDocumentoPDF(n.Ide.nNF, f.fpDANFe->FormatarNumeroDocumento);
  f.RLPDFFilter1.DocumentInfo.Title = QStringLiteral("Evento - Nota fiscal nº ") + numero;
  f.RLPDFFilter1.DocumentInfo.Keywords = QStringLiteral("Número:") + numero + QStringLiteral("; Data de emissão: ") +
                                         FormatarData(n.Ide.dEmi) + QStringLiteral("; Destinatário: ") +
                                         n.Dest.xNome + QStringLiteral("; CNPJ: ") + n.Dest.CNPJCPF +
                                         QStringLiteral("; Valor total: ") + FormatarValor(n.Total.ICMSTot.vNF);
}

}  // namespace

// ANFe may be null, while settings and event are required. All three are lent to the form, which
// is freed on return or when an exception passes.
void TfrlDANFeEventoRL::Imprimir(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe,
                                 const TEventoImpresso& AEventoNFe, const TNFe* ANFe) {
  auto f = AFormulario();
  f->fpDANFe = &ADANFe;
  // The portrait form's hook returns early when this pointer or the settings are missing, and the
  // page would come out unfilled.
  f->fpEventoNFe = &AEventoNFe;
  if (ADANFe.AlterarEscalaPadrao) f->Escalado = desenho::EscalaDaTela(ADANFe, f->Escala);
  TDFeReportFortes::AjustarReport(f->RLEvento, ADANFe);
  f->fpNFe = ANFe;
  if (ADANFe.MostraPreview) {
    // Only the preview takes the key's digits as its title; a direct print keeps the one the form
    // was built with.
    if (ANFe) f->RLEvento.Title = txt::ApenasDigitos(ANFe->infNFe.ID);
    f->RLEvento.Preview();
  } else {
    f->RLEvento.Print();
  }
}

void TfrlDANFeEventoRL::SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe,
                                  const TEventoImpresso& AEventoNFe, const TNFe* ANFe, const QString& AFile) {
  auto f = AFormulario();
  f->fpDANFe = &ADANFe;
  f->fpEventoNFe = &AEventoNFe;
  if (ADANFe.AlterarEscalaPadrao) f->Escalado = desenho::EscalaDaTela(ADANFe, f->Escala);
  // Must be set before PropriedadesEvento, which reads the number, recipient and total from it.
  f->fpNFe = ANFe;
  TDFeReportFortes::AjustarReport(f->RLEvento, ADANFe);
  TDFeReportFortes::AjustarFiltroPDF(f->RLPDFFilter1, ADANFe, AFile);
  PropriedadesEvento(*f);
  f->RLPDFFilter1.FilterPages(f->RLEvento.Prepare());
}

void TfrlDANFeEventoRL::SalvarPDF(const TFabrica& AFormulario, TVUVeNFeDANFeRL& ADANFe,
                                  const TEventoImpresso& AEventoNFe, const TNFe* ANFe, QIODevice& AStream) {
  // Follows the file variant step by step apart from the filter set-up and the target, so a change
  // to one of them usually belongs in the other.
  auto f = AFormulario();
  f->fpDANFe = &ADANFe;
  f->fpEventoNFe = &AEventoNFe;
  if (ADANFe.AlterarEscalaPadrao) f->Escalado = desenho::EscalaDaTela(ADANFe, f->Escala);
  f->fpNFe = ANFe;
  TDFeReportFortes::AjustarReport(f->RLEvento, ADANFe);
  TDFeReportFortes::AjustarFiltroStream(f->RLPDFFilter1, ADANFe);
  PropriedadesEvento(*f);
  f->RLPDFFilter1.FilterPages(f->RLEvento.Prepare(), AStream);
}

// ------------------------------------------------------------------ component

TVUVeNFeDANFeRL::TVUVeNFeDANFeRL(QObject* AOwner) : TVUVeNFeDANFEClass(AOwner), FFonte(new TFonte(this)) {}

TVUVeNFeDANFeRL::~TVUVeNFeDANFeRL() = default;  // the font settings are a child object

// Asking for the EAN while the portrait layout is selected is ignored and stores false.
void TVUVeNFeDANFeRL::SetExibeEAN(bool Value) { FExibeEAN = TipoDANFE() == dfe::tiRetrato ? false : Value; }

void TVUVeNFeDANFeRL::SetTipoDANFE(dfe::TvvnTipoImpressao Value) {
  TVUVeNFeDANFEClass::SetTipoDANFE(Value);
  // Keeps the rule of SetExibeEAN when the layout changes afterwards. The flag isn't remembered:
  // leaving portrait again doesn't bring it back.
  if (Value == dfe::tiRetrato) FExibeEAN = false;
}

// A note passed in wins over the component's list. Otherwise the attached component's documents
// are taken in order, skipping null ones. The result is never empty, and its pointers still belong
// to whoever owns the documents.
std::vector<const TNFe*> TVUVeNFeDANFeRL::Documentos(const TNFe* ANFe) const {
  std::vector<const TNFe*> r;
  if (ANFe) {
    r.push_back(ANFe);
    return r;
  }
  if (vvnNFe::TVUVeNFe* c = VUVeNFe())
    for (int i = 0; i < c->QuantidadeDocumentos(); ++i)
      if (const TNFe* n = c->Documento(i)) r.push_back(n);
  // Nothing to print is said, not passed over in silence.
  if (r.empty()) throw vvnNFe::EVUVeNFeException(QStringLiteral("Componente VUVeNFe não atribuído"));
  return r;
}

// A folder inside the document name beats the PDF folder: "D:\out\nota" gives "D:/out/nota.pdf"
// whatever PathPDF says. With no document name, the folder "C:\pdf" and the default "123-nfe.pdf"
// give "C:/pdf/123-nfe.pdf". If no folder is known at all, the path stays relative.
QString TVUVeNFeDANFeRL::CaminhoArquivoPDF(const QString& ANomePadrao) const {
  QString pasta = PathPDF().trimmed();
  QString nome = NomeDocumento().trimmed();
  if (nome.isEmpty()) nome = ANomePadrao;
  nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (const int barra = static_cast<int>(nome.lastIndexOf(QLatin1Char('/'))); barra >= 0) {
    // Keeps the slash, so that "/nota" still means the root and not an empty folder.
    pasta = nome.left(barra + 1);
    nome = nome.mid(barra + 1);
  }
  // Any suffix counts, not just "pdf": "nota.v2" stays as it is.
  if (QFileInfo(nome).suffix().isEmpty()) nome += QStringLiteral(".pdf");
  pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
  return pasta + nome;
}

void TVUVeNFeDANFeRL::ImprimirDANFE(const TNFe* ANFe) {
  TfrlDANFeRL::Imprimir(FormularioDANFe(TipoDANFE()), *this, Documentos(ANFe));
}

void TVUVeNFeDANFeRL::ImprimirDANFECancelado(const TNFe* ANFe) {
  // The mark holds for this print only. It is cleared on both ways out, because a flag left on
  // would mark the next ordinary print as cancelled.
  Cancelada = true;
  try {
    ImprimirDANFE(ANFe);
  } catch (...) {
    Cancelada = false;
    throw;
  }
  Cancelada = false;
}

void TVUVeNFeDANFeRL::ImprimirDANFEPDF(const TNFe* ANFe) {
  // Cleared first, so that a failed run doesn't leave the path of an earlier one.
  setArquivoPDF(QString());
  // Fetched before any file is written: a missing layout stops the job at the start.
  const auto fabrica = FormularioDANFe(TipoDANFE());
  if (ANFe) {
    const QString arquivo = CaminhoArquivoPDF(NomeArquivoPDFNFe(*ANFe));
    TfrlDANFeRL::SalvarPDF(fabrica, *this, *ANFe, arquivo);
    // Recorded only after the file has been saved.
    setArquivoPDF(arquivo);
    return;
  }
  QStringList arquivos;
  const auto docs = Documentos(nullptr);
  try {
    for (size_t i = 0; i < docs.size(); ++i) {
      // The PDF folder rule reads which document is printed now.
      FIndexImpressaoIndividual = static_cast<int>(i);
      const QString arquivo = CaminhoArquivoPDF(NomeArquivoPDFNFe(*docs[i]));
      TfrlDANFeRL::SalvarPDF(fabrica, *this, *docs[i], arquivo);
      arquivos << arquivo;
    }
  } catch (...) {
    // Before the error goes on, the index returns to 0 and the files already written are recorded,
    // one path per line.
    FIndexImpressaoIndividual = 0;
    setArquivoPDF(arquivos.join(QString::fromUtf16(kQuebraLinha)));
    throw;
  }
  FIndexImpressaoIndividual = 0;
  setArquivoPDF(arquivos.join(QString::fromUtf16(kQuebraLinha)));
}

void TVUVeNFeDANFeRL::ImprimirDANFEPDF(QIODevice& AStream, const TNFe* ANFe) {
  if (!AStream.isOpen()) throw vvnNFe::EVUVeNFeException(QStringLiteral("AStream precisa estar definido"));
  const auto fabrica = FormularioDANFe(TipoDANFE());
  for (const TNFe* n : Documentos(ANFe)) {
    // Each document replaces the previous one: the stream keeps the last.
    if (!AStream.isSequential()) {
      // Rewinding alone would leave the tail of a longer earlier PDF behind a shorter one, so
      // files and buffers are emptied as well. This also happens before the first document, which
      // discards whatever the stream held.
      AStream.seek(0);
      if (auto* arq = qobject_cast<QFileDevice*>(&AStream))
        arq->resize(0);
      else if (auto* buf = qobject_cast<QBuffer*>(&AStream))
        buf->buffer().clear();
    }
    TfrlDANFeRL::SalvarPDF(fabrica, *this, *n, AStream);
  }
}

// Lays out the pages with the layout currently selected and returns them without printing or
// saving.
rpt::TRLDocumento TVUVeNFeDANFeRL::PrepararDocumento(const TNFe& ANFe, bool APDF) {
  return TfrlDANFeRL::Preparar(FormularioDANFe(TipoDANFE()), *this, ANFe, APDF);
}

}  // namespace vvnLayouts
