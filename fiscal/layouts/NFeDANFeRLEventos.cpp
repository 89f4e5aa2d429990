// The DANFE component's event and voiding operations: which event prints
// with which document, the files they go to, and the forms that print them.
#include <QStringList>
#include <vector>

#include "fiscal/layouts/NFeDAInutRLRetrato.h"
#include "fiscal/layouts/NFeDANFeEventoRLRetrato.h"
#include "fiscal/layouts/NFeDANFeRL.h"
#include "fiscal/nfe/EnvEvento.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/text/CheckDigits.h"

namespace vvnLayouts {

using vvnNFe::TNFe;

// Each call gives a factory, not a form. The factory makes a new form each time it runs and hands
// it over as a unique_ptr, so whoever runs it owns the form and no state passes from one print to
// the next.
TfrlDANFeEventoRL::TFabrica FormularioEvento() {
  return [] { return std::unique_ptr<TfrlDANFeEventoRL>(new TfrlDANFeEventoRLRetrato()); };
}

std::function<std::unique_ptr<TfrmNFeDAInutRL>()> FormularioInutilizacao() {
  return [] { return std::unique_ptr<TfrmNFeDAInutRL>(new TfrmNFeDAInutRLRetrato()); };
}

// The name is built from digits alone: an identifier made of "ID", type 110111, the key and
// sequence 1 gives "110111", the key's digits and "01", then the suffix. The fallback pads the
// sequence to two digits so that it gives the same name as an identifier would.
QString NomeArquivoPDFEvento(const vvnNFe::TInfEvento& AEvento) {
  QString id = txt::ApenasDigitos(AEvento.id);
  // An event read without its identifier: the identifier's own parts.
  if (id.isEmpty())
    id = AEvento.TipoEvento() + txt::ApenasDigitos(AEvento.chNFe) +
         QStringLiteral("%1").arg(AEvento.nSeqEvento, 2, 10, QLatin1Char('0'));
  return id + QStringLiteral("-procEventoNFe.pdf");
}

QString NomeArquivoPDFInutilizacao(const vvnNFe::TinutNFe& AInutNFe) {
  // An identifier that is empty or has no digits is rebuilt by MontarID from the voiding's own
  // data, so the file name does not start at the hyphen. The request itself is left as it was.
  QString id = txt::ApenasDigitos(AInutNFe.ID);
  if (id.isEmpty()) id = txt::ApenasDigitos(AInutNFe.MontarID());
  return id + QStringLiteral("-procInutNFe.pdf");
}

namespace {

// One event and the document to print with it. The pointers lead into the component's collections
// and own nothing, so a list of these must not outlive the call or a change to those collections.
struct EventoComNota {
  TEventoImpresso evento;
  const vvnNFe::TInfEvento* infEvento = nullptr;
  const TNFe* nfe = nullptr;
};

// Gives the linked component or raises, so the callers below can use the reference without a null
// test.
vvnNFe::TVUVeNFe& Componente(const TVUVeNFeDANFeRL& d) {
  vvnNFe::TVUVeNFe* c = d.VUVeNFe();
  if (!c) throw vvnNFe::EVUVeNFeException(QStringLiteral("Componente VUVeNFe não atribuído"));
  return *c;
}

// Compares digits only, so an "NFe" prefix on the document's identifier does not matter. A
// document without a key matches nothing; otherwise an empty key would pair with an event whose
// key is empty too.
bool MesmaChave(const TNFe& n, const vvnNFe::TInfEvento& e) {
  const QString chave = txt::ApenasDigitos(n.infNFe.ID);
  return !chave.isEmpty() && chave == txt::ApenasDigitos(e.chNFe);
}

// Every event of the component with the document it prints with: given one,
// that one; else the loaded document of the same key, or none.
std::vector<EventoComNota> EventosComNotas(const vvnNFe::TVUVeNFe& c, const TNFe* ANFe) {
  std::vector<EventoComNota> r;
  const vvnNFe::TInfEventoCollection& eventos = c.EventoNFe().Evento();
  // The search by key runs only when no document was given and some are loaded. In the other cases
  // p.nfe stays as ANFe, which may be null.
  const bool carregadas = !ANFe && c.QuantidadeDocumentos() > 0;
  for (int i = 0; i < eventos.Count(); ++i) {
    const vvnNFe::TInfEventoCollectionItem& item = eventos.Items(i);
    EventoComNota p;
    p.evento.InfEvento = &item.InfEvento;
    p.evento.RetInfEvento = &item.RetInfEvento;
    p.infEvento = &item.InfEvento;
    p.nfe = ANFe;
    if (carregadas)
      for (int k = 0; k < c.QuantidadeDocumentos(); ++k)
        if (const TNFe* n = c.Documento(k); n && MesmaChave(*n, item.InfEvento)) {
          // The first loaded document with the key wins, so a document loaded twice does not print
          // its event twice.
          p.nfe = n;
          break;
        }
    r.push_back(p);
  }
  return r;
}

// The device comes as a reference, so there is no null to test; a device that is not open counts
// as missing.
void ExigirStream(const QIODevice& AStream) {
  if (!AStream.isOpen()) throw vvnNFe::EVUVeNFeException(QStringLiteral("AStream precisa estar definido"));
}

}  // namespace

void TVUVeNFeDANFeRL::ImprimirEVENTO(const TNFe* ANFe) {
  const auto fabrica = FormularioEvento();
  // The list is built in full before the first form runs, and an event without a matching document
  // still prints, with a null document.
  for (const EventoComNota& p : EventosComNotas(Componente(*this), ANFe))
    TfrlDANFeEventoRL::Imprimir(fabrica, *this, p.evento, p.nfe);
}

void TVUVeNFeDANFeRL::ImprimirEVENTOPDF(const TNFe* ANFe) {
  // Cleared first, so a failure before the first file does not leave the names of an earlier run.
  setArquivoPDF(QString());
  const auto fabrica = FormularioEvento();
  QStringList arquivos;
  try {
    for (const EventoComNota& p : EventosComNotas(Componente(*this), ANFe)) {
      const QString arquivo = CaminhoArquivoPDF(NomeArquivoPDFEvento(*p.infEvento));
      TfrlDANFeEventoRL::SalvarPDF(fabrica, *this, p.evento, p.nfe, arquivo);
      // Added only after SalvarPDF returns, so the list names finished files: if the third of four
      // events fails, ArquivoPDF holds the first two.
      arquivos << arquivo;
    }
  } catch (...) {
    // What was written is still named.
    setArquivoPDF(arquivos.join(QString::fromUtf16(kQuebraLinha)));
    throw;
  }
  setArquivoPDF(arquivos.join(QString::fromUtf16(kQuebraLinha)));
}

// With no document given and some loaded, every event goes into the stream. Otherwise one event at
// most is written: the first whose key is that of ANFe, or else the first of the list with no
// document.
void TVUVeNFeDANFeRL::ImprimirEVENTOPDF(QIODevice& AStream, const TNFe* ANFe) {
  ExigirStream(AStream);
  const vvnNFe::TVUVeNFe& c = Componente(*this);
  const auto pares = EventosComNotas(c, ANFe);
  // Without events the stream stays untouched and nothing is raised; pares.front() below relies on
  // this return.
  if (pares.empty()) return;
  const auto fabrica = FormularioEvento();
  if (!ANFe && c.QuantidadeDocumentos() > 0) {
    // One after the other into the stream, each with its own document.
    for (const EventoComNota& p : pares) TfrlDANFeEventoRL::SalvarPDF(fabrica, *this, p.evento, p.nfe, AStream);
    return;
  }
  if (ANFe)
    for (const EventoComNota& p : pares)
      if (MesmaChave(*ANFe, *p.infEvento)) {
        TfrlDANFeEventoRL::SalvarPDF(fabrica, *this, p.evento, ANFe, AStream);
        return;
      }
  TfrlDANFeEventoRL::SalvarPDF(fabrica, *this, pares.front().evento, nullptr, AStream);
}

void TVUVeNFeDANFeRL::ImprimirINUTILIZACAO(const TNFe* ANFe) {
  TfrmNFeDAInutRL::Imprimir(FormularioInutilizacao(), *this, Componente(*this).InutNFe(), ANFe);
}

void TVUVeNFeDANFeRL::ImprimirINUTILIZACAOPDF(const TNFe* ANFe) {
  // The name is cleared here and set only after the file is written, so a failed run leaves
  // ArquivoPDF empty.
  setArquivoPDF(QString());
  const vvnNFe::TinutNFe& inut = Componente(*this).InutNFe();
  const QString arquivo = CaminhoArquivoPDF(NomeArquivoPDFInutilizacao(inut));
  TfrmNFeDAInutRL::SalvarPDF(FormularioInutilizacao(), *this, inut, ANFe, arquivo);
  setArquivoPDF(arquivo);
}

void TVUVeNFeDANFeRL::ImprimirINUTILIZACAOPDF(QIODevice& AStream, const TNFe* ANFe) {
  // The stream is tested before the component, so a closed stream is the error reported when both
  // are missing.
  ExigirStream(AStream);
  TfrmNFeDAInutRL::SalvarPDF(FormularioInutilizacao(), *this, Componente(*this).InutNFe(), ANFe, AStream);
}

}  // namespace vvnLayouts
