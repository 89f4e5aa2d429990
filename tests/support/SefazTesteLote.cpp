// The SEFAZ stand-in's batch authorisation (enviNFe), receipt (consReciNFe)
// and protocol query (consSitNFe): every answer schema-valid, the keys and
// digests of the batch echoed in its protocols.
#include <QRegularExpression>
#include <mutex>

#include "SefazTeste.h"
#include "platform/zip/GZip.h"

namespace kvtest {

namespace {

// Plays an authoriser that remembers what it has accepted. autorizacao() registers three handlers
// on one shared Estado: the batch handler has processar() turn each NFe into a protocol, the
// receipt handler hands over the protocols stored under a receipt number, and the query handler
// looks a key up among those authorised. cenario() and situacao() steer the answers and may be
// called before or after the paths are registered. Handlers and accessors take the same lock.
const QByteArray kNS = "http://www.portalfiscal.inf.br/nfe";
const QByteArray kDh = "2026-12-19T10:00:05-03:00";

QByteArray envelope(const QByteArray& servico, const QByteArray& documento) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg xmlns=\"" +
         kNS + "/wsdl/" + servico + "\">" + documento + "</nfeResultMsg></soap:Body></soap:Envelope>";
}

RoteiroHttps soap(const QByteArray& servico, const QByteArray& documento) {
  RoteiroHttps r;
  r.cabecalhos.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/soap+xml; charset=utf-8")));
  r.corpo = envelope(servico, documento);
  return r;
}

QByteArray motivo(int cStat) {
  switch (cStat) {
    case 100: return "Autorizado o uso da NF-e";
    case 204: return "Rejeição: Duplicidade de NF-e";
    case 302: return "Uso Denegado: Irregularidade fiscal do destinatário";
    default: return "Rejeição: motivo " + QByteArray::number(cStat);
  }
}

// Codes that give a document a protocol number and a place among the held keys. The denial codes
// 110, 301 and 302 count too, so a denied key sent again is answered 204.
bool autoriza(int cStat) { return cStat == 100 || cStat == 150 || cStat == 110 || cStat == 301 || cStat == 302; }

// Returns the inner markup of the first such element, or nothing. The pattern lets attributes
// through, and with them longer names that begin alike, though the closing tag must match exactly.
QByteArray grupo(const QByteArray& texto, const char* tag) {
  const QRegularExpression re(QStringLiteral("<%1[^>]*>(.*?)</%1>").arg(QString::fromLatin1(tag)),
                              QRegularExpression::DotMatchesEverythingOption);
  return re.match(QString::fromUtf8(texto)).captured(1).toUtf8();
}

}  // namespace

// Lives in a shared_ptr held by the SefazTeste and by each handler. The fields are read and
// changed only under `lock`.
struct SefazTeste::Estado {
  mutable std::mutex lock;
  CenarioLote cenario;
  QMap<QString, QByteArray> autorizadas;  // key -> protNFe
  // An entry here outranks what the key's presence in `autorizadas` would say.
  QMap<QString, Situacao> situacoes;
  QMap<QByteArray, QByteArray> lotes;     // nRec -> the protocols of the batch
  QMap<QByteArray, int> consultas;        // nRec -> receipt queries so far
  QByteArray ultimoLote;
  QList<QByteArray> recebidos;
  // Counts queries for any receipt number, known or not, while `consultas` counts them for each
  // number.
  int consultasRecibo = 0;
  int protocolos = 0;
  int recibos = 0;

  // The batch's protocols, one per document, authorising what the scenario lets through.
  QByteArray processar(const QByteArray& envi) {
    // The caller must already hold the lock: this method changes the maps and counters, and
    // locking the same std::mutex again in one thread is not allowed.
    QByteArray prots;
    // The space or bracket after the name keeps out longer names beginning with NFe, and the lazy
    // match gives one result per document.
    static const QRegularExpression nfe(QStringLiteral("<NFe[ >].*?</NFe>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression id(QStringLiteral("Id=\"NFe([0-9]{44})\""));
    auto it = nfe.globalMatch(QString::fromUtf8(envi));
    while (it.hasNext()) {
      const QString doc = it.next().captured(0);
      const QString chave = id.match(doc).captured(1);
      const QByteArray digest = grupo(doc.toUtf8(), "DigestValue");
      // The code is settled in three steps, each overriding the one before: the code set for the
      // key (100 by default), the next queued refusal, and 204 for a key already held.
      int cStat = cenario.cStatChave.value(chave, 100);
      QByteArray texto;
      if (!cenario.recusas.isEmpty()) {
        // Takes the refusal out of the scenario, so each serves one document: with two queued and
        // three new documents, the third falls back to the code of its key.
        const QPair<int, QByteArray> r = cenario.recusas.takeFirst();
        cStat = r.first;
        texto = r.second;
      }
      if (autorizadas.contains(chave)) cStat = 204;
      QByteArray p = "<protNFe versao=\"4.00\"><infProt Id=\"ID";
      // The counter moves for refused documents too, so authorised numbers may have gaps: after
      // one refusal, the next document gets 135260000000002.
      const QByteArray nProt = "1352600000" + QByteArray::number(++protocolos).rightJustified(5, '0');
      // A refused document has no protocol number, so its Id carries a fixed one ending in zeros
      // and nProt is left out below.
      p += (autoriza(cStat) ? nProt : QByteArray("135260000000000")) + "\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
           chave.toUtf8() + "</chNFe><dhRecbto>" + kDh + "</dhRecbto>";
      if (autoriza(cStat)) p += "<nProt>" + nProt + "</nProt>";
      // Echoes the digest found in the document unless the scenario sets another for the key,
      // which lets a test answer with a digest that doesn't match.
      p += "<digVal>" + cenario.digValChave.value(chave, QString::fromUtf8(digest)).toUtf8() + "</digVal><cStat>" +
           QByteArray::number(cStat) + "</cStat><xMotivo>" + (texto.isEmpty() ? motivo(cStat) : texto) +
           "</xMotivo></infProt></protNFe>";
      // Only these codes are remembered; a key refused now can be authorised when it is sent
      // again.
      if (autoriza(cStat)) autorizadas[chave] = p;
      prots += p;
    }
    return prots;
  }
};

void SefazTeste::autorizacao(const QByteArray& envio, const QByteArray& recibo, const QByteArray& consulta) {
  if (!estado_) estado_ = std::make_shared<Estado>();
  // Each handler captures this copy, so the state lasts as long as any of them does.
  std::shared_ptr<Estado> e = estado_;

  RoteiroHttps envi;
  envi.gerar = [e](const PedidoHttps& pedido) {
    // The zipped element is looked for first; only when it is absent or empty is the plain one
    // read.
    QByteArray dados = grupo(pedido.corpo, "nfeDadosMsgZip");
    if (!dados.isEmpty()) dados = arqzip::DescompactarGZip(QByteArray::fromBase64(dados.trimmed()));
    else dados = grupo(pedido.corpo, "nfeDadosMsg");
    // Taken after the unzipping, which needs nothing from the shared state.
    std::lock_guard<std::mutex> l(e->lock);
    // Recorded ahead of the cases below, so that a test can inspect even a batch that is lost or
    // left unanswered.
    e->ultimoLote = dados;
    e->recebidos.append(dados);
    // This must come before processar(): no key is held, so the same batch sent again is
    // authorised as new.
    if (e->cenario.perder) {
      RoteiroHttps r;
      r.segurarMs = e->cenario.segurarMs;  // longer than the client waits; the authority holds nothing
      return r;
    }
    const QByteArray prots = e->processar(dados);
    // This must come after processar(): the protocols exist although the client hears nothing, so
    // a protocol query finds the keys and a second sending gets 204.
    if (e->cenario.segurar) {
      RoteiroHttps r;
      r.segurarMs = e->cenario.segurarMs;  // longer than the client waits
      return r;
    }
    const QByteArray cab = "<retEnviNFe xmlns=\"" + kNS + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>";
    // A synchronous request gets its protocols at once; any other value, or none, leads to a
    // receipt.
    if (grupo(dados, "indSinc") == "1")
      return soap("NFeAutorizacao4", cab + "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>" + kDh +
                                         "</dhRecbto>" + prots + "</retEnviNFe>");
    // Receipt numbers have 15 digits: the first is 35100000 followed by 0000001.
    const QByteArray nRec = "35100000" + QByteArray::number(++e->recibos).rightJustified(7, '0');
    // The protocols are final from here on. A receipt query may still answer 105, but a protocol
    // query already finds the keys.
    e->lotes[nRec] = prots;
    return soap("NFeAutorizacao4", cab + "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF><dhRecbto>" +
                                       kDh + "</dhRecbto><infRec><nRec>" + nRec + "</nRec><tMed>1</tMed></infRec></retEnviNFe>");
  };
  servidor_.roteiro(envio, envi);

  RoteiroHttps reci;
  reci.gerar = [e](const PedidoHttps& pedido) {
    const QByteArray nRec = grupo(pedido.corpo, "nRec");
    std::lock_guard<std::mutex> l(e->lock);
    ++e->consultasRecibo;
    // Holds the number of earlier queries for this receipt. With processando = 2, queries 0 and 1
    // answer 105 and query 2 answers 104.
    const int vez = e->consultas[nRec]++;
    QByteArray doc = "<retConsReciNFe xmlns=\"" + kNS + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><nRec>" +
                     nRec + "</nRec>";
    // An unknown receipt is ruled out first, so it gets 106 however many 105 answers the scenario
    // asks for.
    if (!e->lotes.contains(nRec))
      doc += "<cStat>106</cStat><xMotivo>Lote não localizado</xMotivo><cUF>35</cUF><dhRecbto>" + kDh + "</dhRecbto>";
    else if (vez < e->cenario.processando)
      doc += "<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo><cUF>35</cUF><dhRecbto>" + kDh + "</dhRecbto>";
    else
      doc += "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>" + kDh + "</dhRecbto>" + e->lotes[nRec];
    return soap("NFeRetAutorizacao4", doc + "</retConsReciNFe>");
  };
  servidor_.roteiro(recibo, reci);

  RoteiroHttps sit;
  sit.gerar = [e](const PedidoHttps& pedido) {
    const QString chave = QString::fromUtf8(grupo(pedido.corpo, "chNFe"));
    std::lock_guard<std::mutex> l(e->lock);
    const QByteArray prot = e->autorizadas.value(chave);
    // Without an entry from situacao(), a held key is answered as authorised and any other as
    // unknown.
    Situacao s = e->situacoes.value(chave, prot.isEmpty() ? Situacao::Desconhecida : Situacao::Conforme);
    QByteArray doc = "<retConsSitNFe xmlns=\"" + kNS + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>";
    // Appends the common head straight to `doc`; each case calls it before adding the protocol,
    // which keeps the elements in order.
    auto cab = [&](const char* cStat, const QByteArray& x) {
      doc += "<cStat>" + QByteArray(cStat) + "</cStat><xMotivo>" + x + "</xMotivo><cUF>35</cUF><dhRecbto>" + kDh +
             "</dhRecbto><chNFe>" + chave.toUtf8() + "</chNFe>";
    };
    // In the 44-digit key the issuer's CNPJ follows two digits of state and four of year and
    // month, hence 14 characters from position 6.
    const QByteArray cnpj = chave.mid(6, 14).toUtf8();
    switch (s) {
      case Situacao::Desconhecida:
        cab("217", "Rejeição: NF-e não consta na base de dados da SEFAZ");
        break;
      case Situacao::Conforme:
        cab("100", "Autorizado o uso da NF-e");
        doc += prot;
        break;
      case Situacao::CanceladaInfCanc:
        cab("101", "Cancelamento de NF-e homologado");
        doc += prot + "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>101</cStat>"
                      "<xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF><chNFe>" +
               chave.toUtf8() + "</chNFe><dhRecbto>" + kDh + "</dhRecbto><nProt>135269999000001</nProt></infCanc></retCancNFe>";
        break;
      case Situacao::CanceladaEvento:
        cab("101", "Cancelamento de NF-e homologado");
        // The event's Id is ID, the type 110111, the 44-digit key and the sequence 01, 54
        // characters in all.
        doc += prot + "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" + chave.toUtf8() +
               "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>" + cnpj + "</CNPJ><chNFe>" + chave.toUtf8() +
               "</chNFe><dhEvento>" + kDh +
               "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"
               "<detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento><nProt>135260000000001</nProt>"
               "<xJust>Venda desfeita pelo cliente</xJust></detEvento></infEvento></evento><retEvento versao=\"1.00\">"
               "<infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
               "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" +
               chave.toUtf8() +
               "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento><nSeqEvento>1</nSeqEvento>"
               "<dhRegEvento>" + kDh + "</dhRegEvento><nProt>135269999000002</nProt></infEvento></retEvento></procEventoNFe>";
        break;
    }
    return soap("NFeConsultaProtocolo4", doc + "</retConsSitNFe>");
  };
  servidor_.roteiro(consulta, sit);
}

void SefazTeste::cenario(const CenarioLote& c) {
  if (!estado_) estado_ = std::make_shared<Estado>();
  std::lock_guard<std::mutex> l(estado_->lock);
  // Replaces the scenario whole, including refusals not yet used; held keys, receipts and counters
  // stay.
  estado_->cenario = c;
}

void SefazTeste::situacao(const QString& chave, Situacao s) {
  if (!estado_) estado_ = std::make_shared<Estado>();
  std::lock_guard<std::mutex> l(estado_->lock);
  // Overrides the answer for this key in later queries; it doesn't touch `autorizadas`, so a
  // resent document still gets 204 if its key is held.
  estado_->situacoes[chave] = s;
}

QByteArray SefazTeste::ultimoLote() const {
  // Nothing has been set up yet, so the answer is empty; a const method doesn't create the state.
  if (!estado_) return {};
  std::lock_guard<std::mutex> l(estado_->lock);
  return estado_->ultimoLote;
}

QList<QByteArray> SefazTeste::lotes() const {
  if (!estado_) return {};
  std::lock_guard<std::mutex> l(estado_->lock);
  // Returns a copy made under the lock, which later batches don't change.
  return estado_->recebidos;
}

int SefazTeste::consultasRecibo() const {
  if (!estado_) return 0;
  std::lock_guard<std::mutex> l(estado_->lock);
  return estado_->consultasRecibo;
}

QByteArray SefazTeste::protocolo(const QString& chave) const {
  if (!estado_) return {};
  std::lock_guard<std::mutex> l(estado_->lock);
  // value() gives an empty array for a key not held and, unlike operator[], adds no entry to the
  // map.
  return estado_->autorizadas.value(chave);
}

}  // namespace kvtest
