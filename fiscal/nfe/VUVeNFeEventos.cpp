// The component's event operations: sending a batch, the correction
// letters, the cancellation of the loaded documents, and the batch as a
// stream and by mail.
#include <QBuffer>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/nfe/EnvEvento.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "fiscal/nfe/WebServicesNFe.h"
#include "platform/app/Clock.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"

namespace vvnNFe {

namespace {

// Prefers the QString message of the fiscal exceptions; for other exceptions what() is read as
// UTF-8, which keeps accented text intact.
QString MensagemDe(const std::exception& e) {
  if (const auto* d = dynamic_cast<const dfe::EVUVeDFeException*>(&e)) return d->Message();
  return QString::fromUtf8(e.what());
}

}  // namespace

// Constructor and destructor live here because the header only declares TEventoNFe, and unique_ptr
// needs the full type to make and delete it.
TCartaCorrecao::TCartaCorrecao() : FCCe(std::make_unique<TEventoNFe>()) {}
TCartaCorrecao::~TCartaCorrecao() = default;

// Completes the events in place, then sends them. What is filled in stays in EventoNFe(), also
// when a later event is refused, so a second call finds those fields already set.
bool TVUVeNFe::EnviarEvento(std::int64_t idLote) {
  // Each refusal ends the operation: a log handler that takes the message
  // only keeps it from raising, never lets a refused batch go on to be sent.
  const auto recusar = [this](const QString& mensagem) {
    GerarException(mensagem);
    return false;
  };
  TInfEventoCollection& eventos = EventoNFe().Evento();
  if (eventos.Count() <= 0) return recusar(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
  if (eventos.Count() > 20)
    return recusar(
        QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: ") +
        QString::number(eventos.Count()));
  TNFeEnvEvento& envio = WebServices().EnvEvento();
  envio.idLote = idLote;

  for (TInfEventoCollectionItem& item : eventos) {
    TInfEvento& ev = item.InfEvento;
    if (ev.nSeqEvento == 0) ev.nSeqEvento = 1;
    // The environment is overwritten even if the caller set one, while the sequence changes only
    // from 0 to 1.
    ev.tpAmb = Configuracoes().WebServices().Ambiente;
    // With no document loaded there is nothing to complete from, so CNPJ, key and protocol must
    // already be in the event.
    if (NotasFiscais().Count() == 0) continue;

    // Only digits are compared, so a key written with spaces or a prefix still matches NumID(). An
    // event without a key takes the first loaded document; a key that matches none refuses the
    // batch, since completing it from another document would mix two.
    const QString chave = txt::ApenasDigitos(ev.chNFe);
    NotaFiscal* nota = nullptr;
    if (chave.isEmpty()) {
      nota = &NotasFiscais().Items(0);
    } else {
      for (int i = 0; i < NotasFiscais().Count() && !nota; ++i)
        if (NotasFiscais().Items(i).NumID() == chave) nota = &NotasFiscais().Items(i);
      if (!nota) return recusar(QStringLiteral("Não existe NFe com a chave [") + ev.chNFe + QStringLiteral("] carregada"));
    }
    if (ev.CNPJ.trimmed().isEmpty()) ev.CNPJ = nota->NFe().Emit.CNPJCPF;
    if (ev.chNFe.trimmed().isEmpty()) ev.chNFe = nota->NumID();
    if (ev.tpEvento == dfe::teCancelamento && ev.detEvento.nProt.trimmed().isEmpty()) {
      // The protocol comes from the event, then the document, then a query to the authority, so
      // the network is used only when the first two are blank. The key was filled in just above
      // because the query needs it.
      ev.detEvento.nProt = nota->NFe().procNFe.nProt;
      if (ev.detEvento.nProt.trimmed().isEmpty()) {
        TNFeConsulta& consulta = WebServices().Consulta();
        consulta.setNFeChave(ev.chNFe);
        if (!consulta.Executar()) return recusar(consulta.Msg());
        ev.detEvento.nProt = consulta.Protocolo();
      }
    }
  }

  if (!envio.Executar()) return recusar(envio.Msg());
  return true;
}

bool TVUVeNFe::EnviarCartaCorrecao(std::int64_t idLote) {
  TInfEventoCollection& eventos = EventoNFe().Evento();
  // The event batch is replaced by the letters, so events waiting in EventoNFe() are lost. The
  // letters themselves are only read: a sequence of 0 becomes 1 in the copy, not in
  // CartaCorrecao().
  eventos.Clear();
  for (const TInfEventoCollectionItem& carta : CartaCorrecao().CCe().Evento()) {
    const TInfEvento& de = carta.InfEvento;
    TInfEvento& para = eventos.New().InfEvento;
    para.id = de.id;
    para.setcOrgao(de.cOrgao());
    para.tpAmb = de.tpAmb;
    para.CNPJ = de.CNPJ;
    para.chNFe = de.chNFe;
    para.dhEvento = de.dhEvento;
    // The type is forced, whatever the letter holds, so this route can send nothing but correction
    // letters.
    para.tpEvento = dfe::teCCe;
    para.nSeqEvento = de.nSeqEvento;
    para.versaoEvento = de.versaoEvento;
    para.detEvento.versao = de.detEvento.versao;
    para.detEvento.descEvento = de.detEvento.descEvento;
    para.detEvento.setxCondUso(de.detEvento.xCondUso());
    para.detEvento.xCorrecao = de.detEvento.xCorrecao;
  }
  return EnviarEvento(idLote);
}

bool TVUVeNFe::Cancelamento(const QString& AJustificativa, std::int64_t ALote) {
  if (NotasFiscais().Count() == 0) GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
  // Each document goes out as its own batch of one event, all with the same ALote. When one fails,
  // those before it have already been sent and are not undone.
  for (int i = 0; i < NotasFiscais().Count(); ++i) {
    NotaFiscal& nota = NotasFiscais().Items(i);
    TNFeConsulta& consulta = WebServices().Consulta();
    // The query comes first because the event takes its key and protocol from the answer, not from
    // the loaded document.
    consulta.setNFeChave(nota.NumID());
    if (!consulta.Executar()) GerarException(consulta.Msg());

    EventoNFe().Evento().Clear();
    TInfEvento& ev = EventoNFe().Evento().New().InfEvento;
    ev.CNPJ = nota.NFe().Emit.CNPJCPF;
    // The first two digits of an access key are the state code, so a key starting with 35 gives
    // cOrgao 35.
    ev.setcOrgao(consulta.NFeChave().left(2).toInt());
    ev.dhEvento = dfe::DataHora::DeQDateTime(app::agora());
    ev.tpEvento = dfe::teCancelamento;
    ev.chNFe = consulta.NFeChave();
    ev.detEvento.nProt = consulta.Protocolo();
    ev.detEvento.xJust = AJustificativa;
    // No reason of an earlier send may stand for this one's failure.
    WebServices().EnvEvento().Clear();
    try {
      if (!EnviarEvento(ALote)) return false;  // refused, and the log handler took the message
    } catch (const std::exception& e) {
      // The authority's reason says more than the cycle's text, when there
      // is one; a failure before any answer keeps its own.
      const QString motivo = WebServices().EnvEvento().EventoRetorno().xMotivo;
      // Whatever type was caught, callers see EVUVeNFeException.
      throw EVUVeNFeException(motivo.isEmpty() ? MensagemDe(e) : motivo);
    }
  }
  return true;
}

bool TVUVeNFe::GravarStream(QIODevice& AStream) {
  // The XML is built anew at each call, so XmlEnvio reflects the events as they stand now. It must
  // run before XmlEnvio is read.
  EventoNFe().GerarXml();
  EsvaziarStream(AStream);
  AStream.write(txt::ToCp1252(EventoNFe().XmlEnvio));
  return true;
}

void TVUVeNFe::EnviarEmailEvento(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                                 const QStringList* sCC, const QStringList* Anexos, const QStringList* sReplyTo) {
  QStringList anexos;
  // A copy is extended, so the caller's list does not gain the PDF.
  if (Anexos) anexos = *Anexos;
  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  GravarStream(stream);
  // Must run before ArquivoPDF() is asked for, since it makes the file. Without a linked printout
  // it raises and no mail is sent.
  ImprimirEventoPDF();
  if (TImpressaoDANFe* danfe = DANFE()) anexos << danfe->ArquivoPDF();
  const QString id = EventoNFe().Evento().Count() > 0 ? EventoNFe().Evento().Items(0).InfEvento.id : QString();
  // The name uses only the digits of the first event's id: "ID123" would give
  // "123-procEventoNFe.xml". The buffer is local, so it must be used before EnviarEmail returns.
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &stream,
              txt::ApenasDigitos(id) + QStringLiteral("-procEventoNFe.xml"), sReplyTo, nullptr);
}

}  // namespace vvnNFe
