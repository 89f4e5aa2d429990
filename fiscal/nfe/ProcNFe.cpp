/*
 * Builds the processed NF-e, the NFe element followed by its protNFe, in the object's own
 * generator. GerarXML wraps XML_NFe and XML_prot; when both are empty it first calls MontarTextos,
 * which fills them from the NF-e file and from a receipt answer, a situation answer or the
 * protocol fields. Problems are gathered in Gerador.ListaDeAlertas, and any alert left there makes
 * GerarXML return false. Much of the reading is plain text search, so tags must appear exactly as
 * they are spelled here.
 */
#include "fiscal/nfe/ProcNFe.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "fiscal/dfe/Leitor.h"
#include "fiscal/dfe/TextoXML.h"

namespace vvnNFe {

using namespace dfe;

namespace {

const QString kNaoEncontrado = QStringLiteral("Arquivo não encontrado");
const QString kNenhumValor = QStringLiteral("Nenhum valor informado");

// The text between the first `de` and the following `ate`; empty when either is missing.
QString Entre(const QString& texto, const QString& de, const QString& ate) {
  const qsizetype a = texto.indexOf(de);
  if (a < 0) return QString();
  const qsizetype ini = a + de.size();
  const qsizetype b = texto.indexOf(ate, ini);
  return b < 0 ? QString() : texto.mid(ini, b - ini);
}

QString Elemento(const QString& tag, const QString& conteudo) {
  return QLatin1Char('<') + tag + QLatin1Char('>') + conteudo + QStringLiteral("</") + tag + QLatin1Char('>');
}

// A child element copied from an answer text as it stands there. An
// optional element the answer lacks is left out: an empty one breaks the layout.
QString ElementoDe(const QString& fonte, const QString& tag, bool opcional = false) {
  // Only a tag without attributes matches. A required element that is not found comes out empty,
  // as an opening and closing tag with nothing between them.
  const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
  if (opcional && !fonte.contains(abre)) return QString();
  return Elemento(tag, Entre(fonte, abre, QStringLiteral("</") + tag + QLatin1Char('>')));
}

// The text of a file decoded as the fiscal readers decode it, line breaks
// as the file holds them (an answer's element is taken as it stands).
QString Carregar(const QString& caminho) {
  TLeitor l;
  QFile f(caminho);
  if (f.open(QIODevice::ReadOnly)) l.CarregarArquivo(f);
  else l.CarregarArquivo(caminho);  // the reader's error for a file that cannot be read
  return l.Arquivo;
}

// A version text as whole hundredths ("3.10" is 310, "4,00" 400); 0 when it is none.
int Centesimos(const QString& versao) {
  QString v = versao.trimmed();
  v.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double d = v.toDouble(&ok);
  // Rounding matters because the product may fall just short: 4.35 * 100 is 434.99999999999994 in
  // a double, which a plain cast would turn into 434. The clamp keeps the result within 100
  // million either way, so it fits an int.
  return ok && std::isfinite(d) ? static_cast<int>(std::lround(std::clamp(d, -1e6, 1e6) * 100)) : 0;
}

// Element text: the characters that would end or open markup.
QString EscaparTexto(const QString& texto) {
  QString r = texto;
  // The ampersand must go first; otherwise the one in a freshly written &lt; would be escaped
  // again into &amp;lt;.
  return r.replace(QLatin1Char('&'), QLatin1String("&amp;"))
      .replace(QLatin1Char('<'), QLatin1String("&lt;"))
      .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

const QString kNamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

}  // namespace

QString TextoProtNFe(const TProcNFe& p, const QString& versao, const QString& dhRecbto, const QString& id) {
  auto e = [](const char* tag, const QString& valor) { return Elemento(QString::fromLatin1(tag), EscaparTexto(valor)); };
  QString t = QStringLiteral("<protNFe versao=\"") + versao + QStringLiteral("\"><infProt");
  if (!id.isEmpty()) t += QStringLiteral(" Id=\"") + EscaparXML(id) + QLatin1Char('"');
  t += QLatin1Char('>') + e("tpAmb", TipoAmbienteToStr(p.tpAmb)) + e("verAplic", p.verAplic) + e("chNFe", p.chNFe) +
       e("dhRecbto", dhRecbto) + e("nProt", p.nProt) + e("digVal", p.digVal) + e("cStat", QString::number(p.cStat)) +
       e("xMotivo", p.xMotivo);
  // Either half is enough to write both: cMsg 0 with a text in xMsg still gives a cMsg element
  // holding 0.
  if (p.cMsg > 0 || !p.xMsg.isEmpty()) t += e("cMsg", QString::number(p.cMsg)) + e("xMsg", p.xMsg);
  return t + QStringLiteral("</infProt></protNFe>");
}

// Alerts from an earlier call are dropped first, so the result speaks for this call alone. If just
// one text is filled, the files are not read and the check below reports the other as missing.
bool TProcNFe::GerarXML(const TTimeZoneConf& fuso) {
  TGerador& g = Gerador;
  g.ListaDeAlertas.clear();
  if (XML_NFe.isEmpty() && XML_prot.isEmpty()) MontarTextos(fuso);

  // Either text alone would make a document without its NF-e or its
  // protocol: a caller must not keep that as the authorised document.
  const QString inicioNFe = QStringLiteral("<NFe xmlns");
  const QString fimNFe = QStringLiteral("</NFe>");
  // Runs only when MontarTextos raised nothing, so a missing file is not reported a second time as
  // a missing text. An NF-e text without the opening or closing tag counts as missing too.
  if (g.ListaDeAlertas.isEmpty()) {
    const qsizetype a = XML_NFe.indexOf(inicioNFe);
    const qsizetype b = a < 0 ? -1 : XML_NFe.indexOf(fimNFe, a);
    if (XML_NFe.isEmpty() || b < 0) g.wAlerta(QStringLiteral("XR01"), QStringLiteral("NFe"), QStringLiteral("XML da NFe"), kNenhumValor);
    if (XML_prot.isEmpty())
      g.wAlerta(QStringLiteral("XR01"), QStringLiteral("protNFe"), QStringLiteral("Protocolo da NFe"), kNenhumValor);
  }
  if (!g.ListaDeAlertas.isEmpty()) return false;

  // Here a points just past the opening text, which is put back when the element is written.
  // Whatever surrounds the element in XML_NFe, such as its own declaration, is left out.
  const qsizetype a = XML_NFe.indexOf(inicioNFe) + inicioNFe.size();
  const qsizetype b = XML_NFe.indexOf(fimNFe, a);
  // The previous output is cleared only once the checks have passed, so callers must go by the
  // return value and not by whether this text is filled.
  g.ArquivoFormatoXML.clear();
  g.wGrupo(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"), QString(), false);
  g.wGrupo(QStringLiteral("nfeProc versao=\"") + Versao + QStringLiteral("\" xmlns=\"") + kNamespaceNFe + QLatin1Char('"'));
  g.wTexto(inicioNFe + XML_NFe.mid(a, b - a) + fimNFe);
  g.wTexto(XML_prot);
  g.wGrupo(QStringLiteral("/nfeProc"));
  return g.ListaDeAlertas.isEmpty();
}

void TProcNFe::MontarTextos(const TTimeZoneConf& fuso) {
  TGerador& g = Gerador;
  bool dosCampos = false;
  QString P;

  QString N;
  if (!PathNFe.isEmpty() && QFileInfo::exists(PathNFe)) N = Carregar(PathNFe);
  else g.wAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"), kNaoEncontrado);

  // The key is the Id attribute without its NFe prefix: Id="NFe35..." gives 35... . It replaces
  // any chNFe the caller had set, and becomes empty when the file was not found.
  chNFe = Entre(N, QStringLiteral("Id=\"NFe"), QStringLiteral("\""));
  if (chNFe.trimmed().isEmpty())
    g.wAlerta(QStringLiteral("XR01"), QStringLiteral("ID/NFE"), QStringLiteral("Numero da chave da NFe"), kNenhumValor);

  const QString inicioProt = QStringLiteral("<protNFe versao=\"") + Versao + QStringLiteral("\"><infProt Id=\"");
  // The source of the protocol depends on which path is set: none means the object's fields,
  // exactly one means that answer file. With both set, no branch below runs, P stays empty and
  // GerarXML raises the protocol alert.
  if (PathRetConsReciNFe.isEmpty() && PathRetConsSitNFe.isEmpty()) {
    if (!chNFe.isEmpty() || !nProt.isEmpty()) dosCampos = true;
    else g.wAlerta(QStringLiteral("XR06"), QStringLiteral("RECIBO/SITUAÇÃO"), QStringLiteral("RECIBO/SITUAÇÃO"), kNaoEncontrado);
  }

  if (!PathRetConsReciNFe.isEmpty() && PathRetConsSitNFe.isEmpty()) {
    if (!QFileInfo::exists(PathRetConsReciNFe)) {
      g.wAlerta(QStringLiteral("XR06"), QStringLiteral("PROTOCOLO"), QStringLiteral("PROTOCOLO"), kNaoEncontrado);
    } else {
      TLeitor l;
      l.Arquivo = Carregar(PathRetConsReciNFe);
      l.Grupo = l.Arquivo;
      // Occurrences are numbered from 1, and an empty extract ends the loop. An answer without a
      // protNFe raises no alert here; P stays empty and GerarXML reports it.
      for (int i = 1;; ++i) {
        const QString prot = l.rExtrai(1, QStringLiteral("protNFe"), QString(), i);
        if (prot.isEmpty()) break;
        if (l.rCampo(tcStr, QStringLiteral("chNFe")).AsString() == chNFe)
          nProt = l.rCampo(tcStr, QStringLiteral("nProt")).AsString();
        if (nProt.trimmed().isEmpty()) {
          g.wAlerta(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"), QStringLiteral("Numero do protocolo"), kNenhumValor);
          continue;
        }
        // The answer's own element; the alerts of the elements before it
        // (and of the key) no longer hold.
        P = prot;
        // This also drops the alert for an NF-e file that was not found, but N is then empty and
        // GerarXML raises a new one for the missing text.
        g.ListaDeAlertas.clear();
        break;
      }
    }
  }

  if (PathRetConsReciNFe.isEmpty() && !PathRetConsSitNFe.isEmpty()) {
    if (!QFileInfo::exists(PathRetConsSitNFe)) {
      g.wAlerta(QStringLiteral("XR06"), QStringLiteral("SITUAÇÃO"), QStringLiteral("SITUAÇÃO"), kNaoEncontrado);
    } else {
      const QString S = Carregar(PathRetConsSitNFe);
      // Entre takes the first cStat in the answer. That status decides whether the receipt time
      // and protocol number come from the cancellation group or from the authorisation group.
      const QString status = Entre(S, QStringLiteral("<cStat>"), QStringLiteral("</cStat>")).trimmed();
      const bool cancelada = status == QLatin1String("101") || status == QLatin1String("151") || status == QLatin1String("155");
      // The opening tag is matched without its closing bracket because it may carry an Id
      // attribute. The extract then starts inside the tag, which does no harm since only child
      // elements are looked up in it.
      const QString I = cancelada ? Entre(S, QStringLiteral("<infCanc"), QStringLiteral("</infCanc>"))
                                  : Entre(S, QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
      const QString numero = Entre(I, QStringLiteral("<nProt>"), QStringLiteral("</nProt>"));
      // Elements read from S are the first of their name in the whole answer; dhRecbto and nProt
      // are read from I, so that they belong to the chosen group.
      P = inicioProt + QStringLiteral("ID") + numero + QStringLiteral("\">") + ElementoDe(S, QStringLiteral("tpAmb")) +
          ElementoDe(S, QStringLiteral("verAplic")) + ElementoDe(S, QStringLiteral("chNFe")) +
          ElementoDe(I, QStringLiteral("dhRecbto")) + ElementoDe(I, QStringLiteral("nProt"), true) +
          ElementoDe(S, QStringLiteral("digVal"), true) + ElementoDe(S, QStringLiteral("cStat")) +
          ElementoDe(S, QStringLiteral("xMotivo")) + ElementoDe(S, QStringLiteral("cMsg"), true) +
          ElementoDe(S, QStringLiteral("xMsg"), true) + QStringLiteral("</infProt></protNFe>");
    }
  }

  if (dosCampos) {
    // The state is needed for the UTC offset. It comes from the first two digits of the key, so 35
    // gives SP, unless verAplic starts with SV, which is passed on as a state of its own.
    const QString uf = verAplic.startsWith(QLatin1String("SV")) ? QStringLiteral("SV")
                                                                : CodigoUFToSiglaUF(chNFe.left(2).toInt());
    QString recebimento = dhRecbto.Formatar(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Versions from 3.10 on carry the offset after the time; for a lower one, such as 2.00 (200),
    // the time ends at the seconds.
    if (Centesimos(Versao) >= 310) recebimento += OffsetUTCTexto(fuso, uf, dhRecbto);
    // The Id attribute needs the ID prefix, so nProt 135 becomes ID135, while a number that
    // already contains ID is used as it is. The nProt element itself is written unchanged.
    P = TextoProtNFe(*this, Versao, recebimento, nProt.contains(QLatin1String("ID")) ? nProt : QStringLiteral("ID") + nProt);
  }

  // Both are stored even after an alert. GerarXML calls this method only while both are empty, so
  // reading the files again requires clearing the two first.
  XML_NFe = N;
  XML_prot = P;
}

}  // namespace vvnNFe
