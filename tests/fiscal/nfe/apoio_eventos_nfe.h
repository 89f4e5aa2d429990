/*
 * Builds event XML as plain text from two structs, one for a result and one for an event, whose
 * defaults already describe a correction letter, so a test sets only what it wants to differ. An
 * event goes from its struct through the unsigned element and the signer into a wrapper, while a
 * result goes straight from its struct into one. The wrappers insert the signed text untouched,
 * because changing it after signing would break the signature. The last two functions rewrite
 * namespace prefixes in finished text. Nothing here escapes XML characters, so field values must
 * arrive already escaped.
 */
#pragma once
// The event texts of the event reader tests, built piece by piece as the
// authorities and the request writer lay them out: the results of an answer
// (retEvento), events (evento) signed with a test company certificate, and
// the four wrappers (retEnvEvento, procEventoNFe, envEvento, a bare evento).
// Every text the tests read is first checked against the published schemas.
#include <QRegularExpression>
#include <QTemporaryDir>

#include "CertificadoTeste.h"
#include "apoio_nfe_w.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/nfe/EventoNFe.h"

namespace kvtest::eventos {

inline const QString kNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
// An access key of São Paulo (state 35) of the test issuer.
inline const QString kChave = QStringLiteral("35241211222333000181550010000012341000012346");
// The keys differ in the document number, the numeric code and the final check digit: 1234 ends in
// 6, 1235 in 1, 1236 in 7 and 1237 in 2. Changing a number therefore means working out the last
// digit again.
inline const QString kChaveOutra = QStringLiteral("35241211222333000181550010000012351000012351");
inline const QString kChavePendente1 = QStringLiteral("35241211222333000181550010000012361000012367");
inline const QString kChavePendente2 = QStringLiteral("35241211222333000181550010000012371000012372");

// One element and its content, in one line.
inline QString el(const QString& nome, const QString& conteudo) {
  // The content is inserted raw, which lets calls nest (see dest in DetEPEC) but means that a bare
  // & or < in a value gives malformed XML.
  return QLatin1Char('<') + nome + QLatin1Char('>') + conteudo + QStringLiteral("</") + nome + QLatin1Char('>');
}

// ----- results (retEvento)

struct Resultado {
  QString id;  // "ID" + 15 digits, or empty
  QString verAplic = QStringLiteral("SP_EVENTOS_PL_100");
  int cOrgao = 35;
  // This is the status of the single event; the batch has its own cStat, a parameter of
  // RetEnvEvento, so a processed batch can carry a refused event.
  int cStat = 135;
  QString xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
  QString chNFe = kChave;
  QString tpEvento = QStringLiteral("110110");
  QString xEvento = QStringLiteral("Carta de Correcao registrada");
  int nSeqEvento = 1;
  int cOrgaoAutor = 0;  // 0: not written
  QString CNPJDest, CPFDest, emailDest;
  QString dhRegEvento = QStringLiteral("2024-12-10T14:30:05-03:00");
  // Empty by default, so nProt is left out unless a test sets it.
  QString nProt;
  QStringList chNFePend;  // EPEC answers only
};

// The result's infEvento element, exactly as the reader keeps it.
inline QString InfEventoResultado(const Resultado& r) {
  // Without an id the attribute is dropped altogether, since an empty Id would not be a valid XML
  // ID.
  QString s = r.id.isEmpty() ? QStringLiteral("<infEvento>") : QStringLiteral("<infEvento Id=\"%1\">").arg(r.id);
  s += el(QStringLiteral("tpAmb"), QStringLiteral("2")) + el(QStringLiteral("verAplic"), r.verAplic) +
       el(QStringLiteral("cOrgao"), QString::number(r.cOrgao)) + el(QStringLiteral("cStat"), QString::number(r.cStat)) +
       el(QStringLiteral("xMotivo"), r.xMotivo);
  // From here on, empty texts and zero numbers are left out instead of written as empty elements.
  // The schema defines a sequence, so a new field must be added at its place in that order and not
  // at the end.
  if (!r.chNFe.isEmpty()) s += el(QStringLiteral("chNFe"), r.chNFe);
  if (!r.tpEvento.isEmpty()) s += el(QStringLiteral("tpEvento"), r.tpEvento);
  if (!r.xEvento.isEmpty()) s += el(QStringLiteral("xEvento"), r.xEvento);
  if (r.nSeqEvento) s += el(QStringLiteral("nSeqEvento"), QString::number(r.nSeqEvento));
  if (r.cOrgaoAutor) s += el(QStringLiteral("cOrgaoAutor"), QString::number(r.cOrgaoAutor));
  if (!r.CNPJDest.isEmpty()) s += el(QStringLiteral("CNPJDest"), r.CNPJDest);
  if (!r.CPFDest.isEmpty()) s += el(QStringLiteral("CPFDest"), r.CPFDest);
  if (!r.emailDest.isEmpty()) s += el(QStringLiteral("emailDest"), r.emailDest);
  s += el(QStringLiteral("dhRegEvento"), r.dhRegEvento);
  if (!r.nProt.isEmpty()) s += el(QStringLiteral("nProt"), r.nProt);
  // One chNFePend element per pending key, in list order; an empty list writes none.
  for (const QString& p : r.chNFePend) s += el(QStringLiteral("chNFePend"), p);
  return s + QStringLiteral("</infEvento>");
}

// Declares no namespace of its own: it takes the default one of the wrapper it is put into, so on
// its own this text is in no namespace.
inline QString RetEvento(const Resultado& r) {
  return QStringLiteral("<retEvento versao=\"1.00\">") + InfEventoResultado(r) + QStringLiteral("</retEvento>");
}

inline QString RetEnvEvento(const QList<Resultado>& resultados, int cStat = 128,
                            const QString& xMotivo = QStringLiteral("Lote de Evento Processado")) {
  // The header fields come before the results and describe the batch. With an empty list the
  // answer holds the header alone, the form for a batch refused as a whole.
  QString s = QStringLiteral("<retEnvEvento xmlns=\"%1\" versao=\"1.00\">").arg(kNs) +
              el(QStringLiteral("idLote"), QStringLiteral("202412100001")) + el(QStringLiteral("tpAmb"), QStringLiteral("2")) +
              el(QStringLiteral("verAplic"), QStringLiteral("SP_EVENTOS_PL_100")) + el(QStringLiteral("cOrgao"), QStringLiteral("35")) +
              el(QStringLiteral("cStat"), QString::number(cStat)) + el(QStringLiteral("xMotivo"), xMotivo);
  for (const Resultado& r : resultados) s += RetEvento(r);
  return s + QStringLiteral("</retEnvEvento>");
}

// ----- events (evento)

struct Evento {
  int cOrgao = 35;
  // CNPJ is filled by default with the same number the test certificate carries, so the author of
  // the event and its signer agree. Setting CPF is enough to switch, as it takes precedence.
  QString CNPJ = kCnpjEmitente, CPF;
  QString chNFe = kChave;
  QString dhEvento = QStringLiteral("2024-12-10T14:30:00-03:00");
  QString tpEvento = QStringLiteral("110110");
  int nSeqEvento = 1;
  // Starts empty and must be filled by the caller with one of the Det functions. They do not touch
  // tpEvento, so for anything but a correction letter the caller sets the matching type too.
  QString detEvento;  // the detEvento element, whole
};

inline QString IdEvento(const Evento& e) {
  // Joins "ID", the event type, the key and the sequence padded to two digits: type 110110 with
  // sequence 1 gives "ID110110", the 44 digits of the key and "01". The padding never truncates,
  // so a sequence of 100 would make the Id one character too long.
  return QStringLiteral("ID") + e.tpEvento + e.chNFe + QString::number(e.nSeqEvento).rightJustified(2, QLatin1Char('0'));
}

// The evento element, unsigned, with its own namespace declaration.
inline QString EventoSemAssinatura(const Evento& e) {
  // Both values go in through one arg call, which replaces the markers in a single pass. The Id
  // written here is what the signature's reference points to.
  QString s = QStringLiteral("<evento xmlns=\"%1\" versao=\"1.00\"><infEvento Id=\"%2\">").arg(kNs, IdEvento(e)) +
              el(QStringLiteral("cOrgao"), QString::number(e.cOrgao)) + el(QStringLiteral("tpAmb"), QStringLiteral("2"));
  // Exactly one of the two identifiers is written, as the schema offers them as a choice.
  s += e.CPF.isEmpty() ? el(QStringLiteral("CNPJ"), e.CNPJ) : el(QStringLiteral("CPF"), e.CPF);
  s += el(QStringLiteral("chNFe"), e.chNFe) + el(QStringLiteral("dhEvento"), e.dhEvento) +
       el(QStringLiteral("tpEvento"), e.tpEvento) + el(QStringLiteral("nSeqEvento"), QString::number(e.nSeqEvento)) +
       el(QStringLiteral("verEvento"), QStringLiteral("1.00")) + e.detEvento;
  return s + QStringLiteral("</infEvento></evento>");
}

inline QString DetCCe(const QString& correcao = QStringLiteral("Endereco do destinatario: Rua das Flores, 120")) {
  return QStringLiteral("<detEvento versao=\"1.00\">") + el(QStringLiteral("descEvento"), QStringLiteral("Carta de Correcao")) +
         el(QStringLiteral("xCorrecao"), correcao) +
         el(QStringLiteral("xCondUso"), QString::fromLatin1(vvnNFe::kCondicoesUsoCCe)) + QStringLiteral("</detEvento>");
}

inline QString DetCancelamento() {
  // Goes with an Evento whose tpEvento the caller has changed, because the default type is that of
  // the correction letter.
  return QStringLiteral("<detEvento versao=\"1.00\">") + el(QStringLiteral("descEvento"), QStringLiteral("Cancelamento")) +
         el(QStringLiteral("nProt"), QStringLiteral("135240000004321")) +
         el(QStringLiteral("xJust"), QStringLiteral("Pedido lancado em duplicidade no caixa")) + QStringLiteral("</detEvento>");
}

inline QString DetEPEC() {
  return QStringLiteral("<detEvento versao=\"1.00\">") + el(QStringLiteral("descEvento"), QStringLiteral("EPEC")) +
         el(QStringLiteral("cOrgaoAutor"), QStringLiteral("35")) + el(QStringLiteral("tpAutor"), QStringLiteral("1")) +
         el(QStringLiteral("verAplic"), QStringLiteral("Kestrova 1.0")) +
         el(QStringLiteral("dhEmi"), QStringLiteral("2024-12-10T13:55:20-03:00")) + el(QStringLiteral("tpNF"), QStringLiteral("1")) +
         el(QStringLiteral("IE"), QStringLiteral("110042490114")) +
         el(QStringLiteral("dest"), el(QStringLiteral("UF"), QStringLiteral("RJ")) + el(QStringLiteral("CNPJ"), kCnpjDestinatario) +
                                        el(QStringLiteral("IE"), QStringLiteral("81263474")) +
                                        el(QStringLiteral("vNF"), QStringLiteral("1534.70")) +
                                        el(QStringLiteral("vICMS"), QStringLiteral("184.16")) +
                                        el(QStringLiteral("vST"), QStringLiteral("0.05"))) +
         QStringLiteral("</detEvento>");
}

inline QString DetAtorInteressado() {
  return QStringLiteral("<detEvento versao=\"1.00\">") +
         el(QStringLiteral("descEvento"), QStringLiteral("Ator interessado na NF-e")) +
         el(QStringLiteral("cOrgaoAutor"), QStringLiteral("35")) + el(QStringLiteral("tpAutor"), QStringLiteral("2")) +
         el(QStringLiteral("verAplic"), QStringLiteral("Kestrova 1.0")) +
         el(QStringLiteral("autXML"), el(QStringLiteral("CPF"), kCpfDestinatario)) +
         el(QStringLiteral("tpAutorizacao"), QStringLiteral("1")) + QStringLiteral("</detEvento>");
}

// The company certificate the events are signed with, issued by a test CA.
struct Assinante {
  // Declared first and so destroyed last: the directory and the generated files in it outlive ssl,
  // which is given the PFX. Keep the Assinante alive as long as it signs.
  QTemporaryDir pasta;
  AutoridadeTeste ac;  // trusted by whoever verifies the signatures
  CertificadoTeste empresa;
  dfe::TDFeSSL ssl;
  Assinante() {
    // The authority has to exist before the company certificate, which is issued from it.
    ac = CriarAutoridadeTeste(pasta.path(), QStringLiteral("ac"),
                                                    QStringLiteral("/C=BR/O=ICP-Brasil/CN=AC TESTE KESTROVA"));
    OpcoesCertificado o;
    // The CNPJ follows the company name after a colon in the CN, the ICP-Brasil convention for
    // company certificates.
    o.subject = QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:") + kCnpjEmitente;
    o.senha = "evento";
    empresa = CriarCertificadoTeste(pasta.path(), QStringLiteral("empresa"), ac, o);
    ssl.setSSLCryptLib(dfe::cryOpenSSL);
    ssl.setSSLXmlSignLib(dfe::xsLibXml2);
    ssl.setArquivoPFX(empresa.pfx);
    ssl.setSenha(o.senha);
  }
  // The evento element signed over its infEvento (the block goes last inside evento).
  QString Assinado(const Evento& e) { return ssl.Assinar(EventoSemAssinatura(e), QStringLiteral("evento"), QStringLiteral("infEvento")); }
};

inline QString ProcEventoNFe(const QString& eventoAssinado, const Resultado& r) {
  // The event keeps its own xmlns, which repeats the wrapper's. As both name the same default
  // namespace, the canonical form of the signed part stays as it was when signed.
  return QStringLiteral("<procEventoNFe xmlns=\"%1\" versao=\"1.00\">").arg(kNs) + eventoAssinado + RetEvento(r) +
         QStringLiteral("</procEventoNFe>");
}

inline QString EnvEvento(const QStringList& eventosAssinados, const QString& idLote = QStringLiteral("202412100002")) {
  // The events are joined without any separator, in list order, after idLote.
  return QStringLiteral("<envEvento xmlns=\"%1\" versao=\"1.00\">").arg(kNs) + el(QStringLiteral("idLote"), idLote) +
         eventosAssinados.join(QString()) + QStringLiteral("</envEvento>");
}

// The same signed text with its Signature block under the prefix "ds".
inline QString ComAssinaturaPrefixada(QString assinado) {
  const qsizetype inicio = assinado.indexOf(QStringLiteral("<Signature"));
  // 12 is the length of the closing tag, so fim lies just past it. When the tag is missing,
  // indexOf gives -1 and fim becomes 11, which the test below catches by returning the text
  // unchanged.
  const qsizetype fim = assinado.indexOf(QStringLiteral("</Signature>")) + 12;
  if (inicio < 0 || fim < 12) return assinado;
  QString bloco = assinado.mid(inicio, fim - inicio);
  // Prefixes opening and closing tags alike: <SignedInfo> becomes <ds:SignedInfo> and
  // </SignedInfo> becomes </ds:SignedInfo>. Canonical XML keeps prefixes, so SignedInfo is no
  // longer the text that was signed: the result suits tests of reading, not of verification.
  bloco.replace(QRegularExpression(QStringLiteral("<(/?)([A-Za-z0-9]+)")), QStringLiteral("<\\1ds:\\2"));
  // Runs after the prefixing because it looks for the prefixed tag; without it, ds would be bound
  // to nothing.
  bloco.replace(QStringLiteral("<ds:Signature xmlns="), QStringLiteral("<ds:Signature xmlns:ds="));
  return assinado.left(inicio) + bloco + assinado.mid(fim);
}

// The text with the elements of those names written under the prefix "n",
// bound on the root to the NF-e namespace (so the text means the same).
inline QString ComPrefixoNFe(QString xml, const QStringList& nomes) {
  // The name must be followed by a space or ">", so CNPJ does not also catch CNPJDest, and a
  // self-closing element without attributes is not matched. For infEvento, <infEvento Id= becomes
  // <n:infEvento Id=.
  for (const QString& nome : nomes)
    xml.replace(QRegularExpression(QStringLiteral("<(/?)%1([ >])").arg(nome)), QStringLiteral("<\\1n:%1\\2").arg(nome));
  // Takes the first default declaration in the text, which is the root's when the root has one.
  // With none present no binding is added, so the text passed in must declare xmlns.
  const qsizetype p = xml.indexOf(QStringLiteral(" xmlns=\""));
  if (p >= 0) xml.insert(p, QStringLiteral(" xmlns:n=\"%1\"").arg(kNs));
  return xml;
}

}  // namespace kvtest::eventos
