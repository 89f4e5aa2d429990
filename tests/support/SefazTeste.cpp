/*
 * Scripts a test HTTPS server with SOAP 1.2 replies and helps tests direct requests to it. A
 * status reply is built from default fields plus the test's overrides, wrapped in an envelope
 * whose shape depends on the chosen variant, and registered under a path. Separate helpers read
 * the SOAP action out of a received request and rewrite a service table to use another address.
 */
#include "SefazTeste.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace kvtest {

namespace {

const QByteArray kNS = "http://www.portalfiscal.inf.br/nfe";

OpcoesHttps opcoesPadrao() {
  OpcoesHttps o;
  o.exigirCliente = true;
  return o;
}

QByteArray escapar(const QByteArray& s) {
  QByteArray r = s;
  // The ampersand goes first; done later, it would turn an already produced &lt; into &amp;lt;.
  r.replace('&', "&amp;");
  r.replace('<', "&lt;");
  r.replace('>', "&gt;");
  r.replace('"', "&quot;");
  return r;
}

// An absent optional field yields nothing, while one present with an empty value still yields an
// empty element.
QByteArray elemento(const QMap<QString, QString>& campos, const char* nome, const QString& padrao,
                    bool opcional = false) {
  const QString chave = QString::fromLatin1(nome);
  if (!campos.contains(chave) && opcional) return {};
  const QString v = campos.value(chave, padrao);
  return "<" + QByteArray(nome) + ">" + v.toUtf8() + "</" + QByteArray(nome) + ">";
}

}  // namespace

SefazTeste::SefazTeste() : servidor_(opcoesPadrao()) {}
SefazTeste::SefazTeste(const OpcoesHttps& opcoes) : servidor_(opcoes) {}

// Overrides apply field by field: passing only cStat as 108 leaves the other defaults, including
// the xMotivo text, as they are.
QByteArray SefazTeste::documentoStatus(const QMap<QString, QString>& campos) {
  return "<retConsStatServ xmlns=\"" + kNS + "\" versao=\"" + campos.value("versao", "4.00").toUtf8() + "\">" +
         elemento(campos, "tpAmb", "2") + elemento(campos, "verAplic", "SEFAZ_TESTE_4.00") +
         elemento(campos, "cStat", "107") +
         elemento(campos, "xMotivo", QString::fromUtf8("Serviço em Operação")) + elemento(campos, "cUF", "35") +
         elemento(campos, "dhRecbto", "2026-12-19T10:00:00-03:00") + elemento(campos, "tMed", "1") +
         elemento(campos, "dhRetorno", {}, true) + elemento(campos, "xObs", {}, true) + "</retConsStatServ>";
}

void SefazTeste::status(const QByteArray& caminho, const QMap<QString, QString>& campos, Variante variante) {
  responder(caminho, documentoStatus(campos), kNS + "/wsdl/NFeStatusServico4", variante);
}

void SefazTeste::responder(const QByteArray& caminho, const QByteArray& documento, const QByteArray& servico,
                           Variante variante) {
  // Starts with the header common to all variants; each case then changes only what makes its
  // reply different.
  RoteiroHttps r;
  r.cabecalhos.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/soap+xml; charset=utf-8")));
  const QByteArray abre = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                          "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>";
  const QByteArray fecha = "</soap:Body></soap:Envelope>";
  switch (variante) {
    case Variante::Normal:
      r.corpo = abre + "<nfeResultMsg xmlns=\"" + servico + "\">" + documento + "</nfeResultMsg>" + fecha;
      break;
    case Variante::Prefixada:
      r.corpo = abre + "<ns2:nfeResultMsg xmlns:ns2=\"" + servico + "\">" + documento + "</ns2:nfeResultMsg>" + fecha;
      break;
    case Variante::Escapada:
      // The document travels as escaped text inside the result element, so a reader must unescape
      // it before parsing it as XML.
      r.corpo = abre + "<nfeResultMsg xmlns=\"" + servico + "\">" + escapar(documento) + "</nfeResultMsg>" + fecha;
      break;
    case Variante::CorpoVazio:
      r.corpo.clear();
      break;
    case Variante::Falha500:
      r.status = 500;
      r.corpo = abre +
                "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason>"
                "<soap:Text xml:lang=\"pt\">Servidor indisponivel</soap:Text></soap:Reason></soap:Fault>" +
                fecha;
      break;
    case Variante::Segurar:
      r.segurarMs = -1;
      break;
    case Variante::Fechar:
      r.fechar = true;
      break;
    case Variante::SemResultado:
      r.corpo = abre + "<outraCoisa xmlns=\"" + servico + "\"/>" + fecha;
      break;
  }
  servidor_.roteiro(caminho, r);
}

// SOAP 1.2 carries the action as a Content-Type parameter, so that is tried first; the SOAPAction
// header of SOAP 1.1 is the fallback, empty if that is empty too.
QByteArray SefazTeste::acao(const PedidoHttp& pedido) {
  const QByteArray tipo = pedido.cabecalho("Content-Type");
  static const QRegularExpression re(QStringLiteral("action\\s*=\\s*\"([^\"]*)\""));
  const QRegularExpressionMatch m = re.match(QString::fromUtf8(tipo));
  if (m.hasMatch()) return m.captured(1).toUtf8();
  QByteArray s = pedido.cabecalho("SOAPAction");
  // Strips one surrounding pair of quotes; the size test keeps a lone quote from being taken as
  // both ends.
  if (s.startsWith('"') && s.endsWith('"') && s.size() >= 2) s = s.mid(1, s.size() - 2);
  return s;
}

// Returns the written file's path, or an empty string when reading, opening or committing fails.
QString GravarTabelaServicosTeste(const QString& origem, const QString& arquivo, const QString& endereco) {
  QFile f(origem);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  QString texto = QString::fromUtf8(f.readAll());
  // The character class has no slash, so a match ends with the host and any path after it is kept.
  static const QRegularExpression host(QStringLiteral("https://[a-z.-]*sefaz\\.teste"));
  texto.replace(host, endereco);
  QSaveFile s(arquivo);
  if (!s.open(QIODevice::WriteOnly)) return QString();
  s.write(texto.toUtf8());
  // QSaveFile writes to a temporary file, and the target is replaced only when the commit
  // succeeds.
  return s.commit() ? arquivo : QString();
}

}  // namespace kvtest
