// The SEFAZ stand-in's event reception (envEvento): the batch answered 128
// with one result per event (or another batch code and none), each result
// echoing the event's key, type and sequence; every answer schema-valid.
#include <QRegularExpression>
#include <algorithm>
#include <mutex>

#include "SefazTeste.h"

namespace kvtest {

namespace {

// Answers an event batch from the request itself. The handler that evento() registers cuts the
// batch out of the body, keeps it for ultimoEvento(), and builds one result per event with the
// codes set through cenarioEvento(). Handler and accessors share one EstadoEvento under its lock,
// so a scenario may be set before or after the path is registered and holds for the following
// requests.
const QByteArray kNS = "http://www.portalfiscal.inf.br/nfe";
const QByteArray kDhRegistro = "2026-12-19T10:00:07-03:00";

// Finds the first element of that name written without attributes and holding only text; anything
// else gives an empty string.
QByteArray campo(const QString& texto, const char* tag) {
  const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QString::fromLatin1(tag)));
  return re.match(texto).captured(1).toUtf8();
}

QByteArray motivoEvento(int cStat) {
  switch (cStat) {
    case 128: return "Lote de Evento Processado";
    case 135: return "Evento registrado e vinculado a NF-e";
    case 136: return "Evento registrado, mas não vinculado a NF-e";
    case 155: return "Cancelamento homologado fora de prazo";
    case 573: return "Rejeição: Duplicidade de Evento";
    default: return "Rejeição: motivo " + QByteArray::number(cStat);
  }
}

// Only these codes earn a result its protocol number; a refusal such as 573 goes out without
// nProt.
bool registrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

}  // namespace

struct SefazTeste::EstadoEvento {
  // Guards the fields below; the handler holds it from recording the request until its answer is
  // complete.
  mutable std::mutex lock;
  CenarioEvento cenario;
  QByteArray ultimo;
  // Counts the protocols given over all requests, so that numbers don't repeat from one batch to
  // the next.
  int protocolos = 0;
};

void SefazTeste::evento(const QByteArray& caminho) {
  // Whichever of evento() and cenarioEvento() comes first creates the state; the other must reuse
  // it, or the handler would not see the scenario.
  if (!estadoEvento_) estadoEvento_ = std::make_shared<EstadoEvento>();
  // The handler keeps the state itself alive through this copy and needs no pointer to the
  // SefazTeste.
  std::shared_ptr<EstadoEvento> e = estadoEvento_;
  RoteiroHttps r;
  r.gerar = [e](const PedidoHttps& pedido) {
    const QString corpo = QString::fromUtf8(pedido.corpo);
    static const QRegularExpression envEvento(QStringLiteral("<envEvento[ >].*</envEvento>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    // The lazy match ends at the first closing tag, so two events give two matches; a greedy one
    // would join them into one.
    static const QRegularExpression evento(QStringLiteral("<evento[ >].*?</evento>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QString envio = envEvento.match(corpo).captured(0);
    std::lock_guard<std::mutex> l(e->lock);
    e->ultimo = envio.toUtf8();
    // A reference into the shared state, valid to read only while the lock above is held.
    const CenarioEvento& c = e->cenario;
    QByteArray doc = "<retEnvEvento xmlns=\"" + kNS + "\" versao=\"1.00\"><idLote>" + campo(envio, "idLote") +
                     "</idLote><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>" +
                     QByteArray::number(c.cStatLote) + "</cStat><xMotivo>" + motivoEvento(c.cStatLote) + "</xMotivo>";
    QList<QByteArray> resultados;
    // With any other batch code the result list stays empty and the answer ends after xMotivo.
    if (c.cStatLote == 128) {
      auto it = evento.globalMatch(envio);
      for (int i = 0; it.hasNext(); ++i) {
        const QString ev = it.next().captured(0);
        // Codes go by position: with {573} and two events, the first is refused and the second
        // gets 135.
        const int cStat = i < c.cStatEventos.size() ? c.cStatEventos[i] : 135;
        QByteArray res = "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic>"
                         "<cOrgao>" + campo(ev, "cOrgao") + "</cOrgao><cStat>" + QByteArray::number(cStat) +
                         "</cStat><xMotivo>" + motivoEvento(cStat) + "</xMotivo><chNFe>" + campo(ev, "chNFe") + "</chNFe>";
        // Without type and sequence, the client has only the key to match a result to its event.
        if (!c.resultadosSoPelaChave)
          res += "<tpEvento>" + campo(ev, "tpEvento") + "</tpEvento><xEvento>" + campo(ev, "descEvento") +
                 " registrado</xEvento><nSeqEvento>" + campo(ev, "nSeqEvento") + "</nSeqEvento>";
        res += "<dhRegEvento>" + kDhRegistro + "</dhRegEvento>";
        // The number has 15 digits: the first is 1352600000 followed by 00001. The counter moves
        // only for registered events.
        if (registrado(cStat))
          res += "<nProt>1352600000" + QByteArray::number(++e->protocolos).rightJustified(5, '0') + "</nProt>";
        resultados.append(res + "</infEvento></retEvento>");
      }
    }
    // Reversed only after the protocols are given, so their numbers still follow the order of the
    // request.
    if (c.ordemInversa) std::reverse(resultados.begin(), resultados.end());
    for (const QByteArray& res : resultados) doc += res;
    doc += "</retEnvEvento>";
    RoteiroHttps resposta;
    resposta.cabecalhos.append(
        qMakePair(QByteArray("Content-Type"), QByteArray("application/soap+xml; charset=utf-8")));
    resposta.corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                     "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg xmlns=\"" +
                     kNS + "/wsdl/NFeRecepcaoEvento4\">" + doc + "</nfeResultMsg></soap:Body></soap:Envelope>";
    return resposta;
  };
  servidor_.roteiro(caminho, r);
}

void SefazTeste::cenarioEvento(const CenarioEvento& c) {
  if (!estadoEvento_) estadoEvento_ = std::make_shared<EstadoEvento>();
  std::lock_guard<std::mutex> l(estadoEvento_->lock);
  // Replaces the whole scenario; the protocol count and the last batch stay.
  estadoEvento_->cenario = c;
}

QByteArray SefazTeste::ultimoEvento() const {
  // Before any state exists there is no batch to return, and no lock to take.
  if (!estadoEvento_) return {};
  std::lock_guard<std::mutex> l(estadoEvento_->lock);
  return estadoEvento_->ultimo;
}

}  // namespace kvtest
