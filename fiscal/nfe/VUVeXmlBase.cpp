/*
 * Turns the content of XML nodes and attributes into typed values for the code that reads fiscal
 * documents. LerConteudoNo is the centre: it first tries to parse the bytes where libxml2 holds
 * them, and falls back to a QString copy for dates, times, booleans and unusual forms. Both ways
 * must give the same value for the same text, so a change to one parser has to be made in its
 * twin. Missing nodes are passed along as null and come out as empty values, which lets callers
 * chain lookups without testing. Malformed numbers read as 0, whereas malformed dates and times
 * raise std::invalid_argument.
 */
#include "fiscal/nfe/VUVeXmlBase.h"

#include <libxml/tree.h>

#include <QLocale>
#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "fiscal/dfe/Signature.h"
#include "fiscal/dfe/TextoXML.h"

namespace vvnNFe {

namespace {

using TC = TVUVeXmlTipoCampo;

[[noreturn]] void dataInvalida(const QString& texto) {
  throw std::invalid_argument(QStringLiteral("'%1' não é uma data válida").arg(texto).toStdString());
}
[[noreturn]] void horaInvalida(const QString& texto) {
  throw std::invalid_argument(QStringLiteral("'%1' não é uma hora válida").arg(texto).toStdString());
}

// One name for both character types lets inteiroDosDigitos run over QString and UTF-8 alike. Bytes
// of a multibyte character are 0x80 or above, so none is taken for a digit.
char32_t unidade(QChar c) { return c.unicode(); }
char32_t unidade(char c) { return static_cast<unsigned char>(c); }

// The digits of the text (a QString or UTF-8 bytes) as a number; 0 without
// digits or past the limit.
template <class Texto>
qint64 inteiroDosDigitos(const Texto& t, qint64 limite) {
  // Everything that is not a digit is skipped, not refused, so "12.345" reads 12345 and a sign has
  // no effect.
  qint64 v = 0;
  bool algum = false;
  for (auto c : t) {
    const char32_t u = unidade(c);
    if (u < '0' || u > '9') continue;
    algum = true;
    const int d = static_cast<int>(u - '0');
    // Tests before multiplying, so v never overflows. For the 32-bit limit 2147483647, v =
    // 214748364 accepts a final 7, but with 8 the bound falls to 214748363 and the result is 0.
    if (v > (limite - d) / 10) return 0;
    v = v * 10 + d;
  }
  return algum ? v : 0;
}

// Reads a decimal in one of two forms. With inteiroComCasas the text is bare digits with the point
// implied: "1234" at 2 decimals is 12.34. Otherwise the text carries its own separator and casas
// is not used.
double decimal(const QString& t, int casas, bool inteiroComCasas) {
  if (t.isEmpty()) return 0;
  bool ok = false;
  if (inteiroComCasas) {
    QString s = t;
    const bool negativo = s.startsWith(QLatin1Char('-'));
    if (negativo || s.startsWith(QLatin1Char('+'))) s.remove(0, 1);
    for (QChar c : s)
      if (c.unicode() < '0' || c.unicode() > '9') return 0;
    if (s.isEmpty()) return 0;
    // Padding makes room for the point in short texts: "5" at 2 decimals becomes "05", then ".05".
    // The sign was taken off before, so zeros cannot land in front of it.
    s = s.rightJustified(casas, QLatin1Char('0'));
    s.insert(s.size() - casas, QLatin1Char('.'));
    const double v = QLocale::c().toDouble(s, &ok);
    return ok ? (negativo ? -v : v) : 0;
  }
  // The last point or comma is the decimal separator and the others are dropped as grouping:
  // "1.234,56" becomes "1234.56". A single separator therefore always counts as decimal, so
  // "1.234" is a little over one.
  const qsizetype ponto = std::max(t.lastIndexOf(QLatin1Char('.')), t.lastIndexOf(QLatin1Char(',')));
  QString s;
  s.reserve(t.size());
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (i == ponto)
      s += QLatin1Char('.');
    else if (c != QLatin1Char('.') && c != QLatin1Char(','))
      s += c;
  }
  const double v = QLocale::c().toDouble(s, &ok);
  return ok ? v : 0;
}

// Two digits of the text from position `de` (0-based); -1 when they are not digits.
int doisDigitos(const QString& t, qsizetype de, qsizetype n = 2) {
  // Too short a text also gives -1, so callers need not check the length first. With n = 4 the
  // same function reads a year.
  if (de + n > t.size()) return -1;
  int v = 0;
  for (qsizetype i = de; i < de + n; ++i) {
    const char16_t c = t[i].unicode();
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// The positions say where hours, minutes and seconds start, so one function serves "14:30:00" (0,
// 3, 6) and "143000" (0, 2, 4). What stands between them is not examined.
QTime hora(const QString& texto, qsizetype h, qsizetype m, qsizetype s) {
  const int hh = doisDigitos(texto, h), mm = doisDigitos(texto, m);
  if (hh < 0 || mm < 0) horaInvalida(texto);
  // Seconds may be missing: "14:30" ends before position 6 and gets 0. If two characters are
  // there, they must be digits.
  const int ss = s + 2 <= texto.size() ? doisDigitos(texto, s) : 0;
  if (ss < 0) horaInvalida(texto);
  const QTime r(hh, mm, ss);
  if (!r.isValid()) horaInvalida(texto);
  return r;
}

// True for an empty text as well; the caller tests the length first.
bool soDigitos(const QString& t) {
  for (QChar c : t)
    if (c.unicode() < '0' || c.unicode() > '9') return false;
  return true;
}

enum class Ordem { AMD, DMA, MDA };

// A date text as written (the forms of the layouts), its offset ignored.
dfe::DataHora dataDoTexto(const QString& original, Ordem ordem, bool comHora) {
  // Upper case lets one search find "t" or "T" as the separator and drop "z" or "Z". Blank text is
  // an empty date, not an error.
  QString t = original.trimmed().toUpper();
  if (t.isEmpty()) return dfe::DataHora();
  t.remove(QLatin1Char('Z'));
  QString parteData, parteHora;
  qsizetype corte = t.indexOf(QLatin1Char('T'));
  if (corte < 0) corte = t.indexOf(QLatin1Char(' '));
  if (corte >= 0) {
    parteData = t.left(corte);
    parteHora = t.mid(corte + 1).trimmed();
  } else if (t.size() == 14 && soDigitos(t)) {
    parteData = t.left(8);  // yyyymmddhhnnss, the CF-e's form
    parteHora = t.mid(8, 2) + QLatin1Char(':') + t.mid(10, 2) + QLatin1Char(':') + t.mid(12, 2);
  } else {
    parteData = t;
  }
  // Ten characters hold a full date, so the cut drops an offset written after it:
  // "2024-03-15-03:00" keeps "2024-03-15". It must precede the split below, where the extra dashes
  // would count as more parts.
  parteData = parteData.left(10).replace(QLatin1Char('-'), QLatin1Char('/'));
  // Offset and fraction are removed without shifting the hour: "14:30:00.123-03:00" gives
  // "14:30:00".
  for (QChar fim : {QLatin1Char('-'), QLatin1Char('+'), QLatin1Char(' ')}) {
    const qsizetype p = parteHora.indexOf(fim);
    if (p >= 0) parteHora.truncate(p);
  }
  const qsizetype fracao = parteHora.indexOf(QLatin1Char('.'));
  if (fracao >= 0) parteHora.truncate(fracao);
  // A zero year, as in "0000-00-00" or "00/00/0000", stands for no date and comes back empty
  // instead of raising.
  if (parteData.contains(QLatin1String("0000/")) || parteData.contains(QLatin1String("/0000")))
    return dfe::DataHora();

  int a = -1, m = -1, d = -1;
  // The length picks the form, and ordem matters only in the default branch. Forms without a day
  // get day 1: "202403" is 1 March 2024.
  switch (parteData.size()) {
    case 6:  // YYYYMM
      a = doisDigitos(parteData, 0, 4), m = doisDigitos(parteData, 4), d = 1;
      break;
    case 7:
      if (parteData[2] == QLatin1Char('/'))  // MM/YYYY
        m = doisDigitos(parteData, 0), a = doisDigitos(parteData, 3, 4), d = 1;
      else  // YYYY/MM
        a = doisDigitos(parteData, 0, 4), m = doisDigitos(parteData, 5), d = 1;
      break;
    case 8:  // YYYYMMDD
      a = doisDigitos(parteData, 0, 4), m = doisDigitos(parteData, 4), d = doisDigitos(parteData, 6);
      break;
    default: {
      const QStringList p = parteData.split(QLatin1Char('/'));
      // Exactly three numeric parts are needed; single digits pass, so "5/3/2024" is accepted and
      // ordem decides which part is the day.
      if (p.size() != 3) dataInvalida(original);
      int v[3];
      for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = p[i].toInt(&ok);
        if (!ok || p[i].isEmpty()) dataInvalida(original);
      }
      switch (ordem) {
        case Ordem::AMD:
          a = v[0], m = v[1], d = v[2];
          break;
        case Ordem::DMA:
          d = v[0], m = v[1], a = v[2];
          break;
        case Ordem::MDA:
          m = v[0], d = v[1], a = v[2];
          break;
      }
    }
  }
  const QDate data(a, m, d);
  // QDate accepts negative years, so the -1 of an unreadable year needs its own test: "20X403"
  // would otherwise give a valid date in year -1.
  if (a < 0 || m < 0 || d < 0 || !data.isValid()) dataInvalida(original);
  // Without comHora a time in the text is ignored and not even checked, and the result is
  // midnight.
  QTime h(0, 0);
  if (comHora && !parteHora.isEmpty()) h = hora(parteHora, 0, 3, 6);
  return dfe::DataHora(data, h);
}

// ----- reading straight from the node's bytes
//
// Most fields are an element holding one text: its bytes are read where
// libxml2 keeps them, without a copy, and a number is parsed from them. What
// does not fit that reading (content spread over several nodes, a blank
// outside ASCII at either end, a number in another form) takes the text way
// above, with the same result.

// The content's bytes when libxml2 holds them in one piece: a text or CDATA
// node, or an element whose only child is one (an empty element: no bytes).
bool conteudoDireto(const TVUVeXmlNode* no, std::string_view& bytes) {
  // The bytes still belong to the libxml2 tree: the view is good only while the node lives and its
  // content is unchanged.
  const xmlNode* n = no->XmlNode();
  if (!n) return false;
  const xmlChar* c = nullptr;
  if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
    c = n->content;
  } else if (n->type == XML_ELEMENT_NODE) {
    const xmlNode* f = n->children;
    if (!f) {
      bytes = std::string_view();
      return true;
    }
    // A second child means the text is split, for instance around a comment or a CDATA section, so
    // one view cannot cover it.
    if (f->next || (f->type != XML_TEXT_NODE && f->type != XML_CDATA_SECTION_NODE)) return false;
    c = f->content;
  } else {
    return false;
  }
  bytes = c ? std::string_view(reinterpret_cast<const char*>(c)) : std::string_view();
  return true;
}

// These six are the blanks QString::trimmed drops within ASCII; both lists must agree for the two
// ways to match.
bool brancoAscii(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Trimmed as QString::trimmed would: false when a byte outside ASCII is left
// at either end (it might be a Unicode blank).
bool aparar(std::string_view& t) {
  while (!t.empty() && brancoAscii(t.front())) t.remove_prefix(1);
  while (!t.empty() && brancoAscii(t.back())) t.remove_suffix(1);
  return t.empty() || (static_cast<unsigned char>(t.front()) < 0x80 && static_cast<unsigned char>(t.back()) < 0x80);
}

// The decimals of a decimal kind; 0 for the other kinds.
int casasDecimais(TC tipo) {
  // Indexed by the distance from tcDe2, so the enum must keep its decimal kinds consecutive and in
  // this order: tcDe4 is at distance 2 and gives 4. The result 0 doubles as "not a decimal kind"
  // in LerConteudoNo.
  static constexpr int kCasas[] = {2, 3, 4, 5, 6, 7, 8, 10};
  const int i = static_cast<int>(tipo) - static_cast<int>(TC::tcDe2);
  return i >= 0 && i < 8 ? kCasas[i] : 0;
}

// A decimal in the plain form [sign] digits [separator digits], the separator
// "." or ","; false for any other form.
bool decimalDosBytes(std::string_view t, int casas, bool inteiroComCasas, double& v) {
  // False means "not read here", not "invalid": the caller then tries decimal(). So v is written
  // only together with true, and empty text reads 0 as it does there.
  if (t.empty()) {
    v = 0;
    return true;
  }
  char buf[64];
  size_t n = 0;
  size_t i = 0;
  const bool negativo = t[0] == '-';
  if (negativo || t[0] == '+') ++i;
  const size_t inicioDigitos = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  const size_t digitos = i - inicioDigitos;
  if (inteiroComCasas) {
    // Answers directly with 0, since decimal() would reach the same result.
    if (i != t.size()) {  // anything but digits reads 0
      v = 0;
      return true;
    }
    if (digitos == 0) {
      v = 0;
      return true;
    }
    // Leaves room for the digits, the padding zeros and the "0." in front. Longer texts go the
    // slower way, which has no fixed buffer.
    if (digitos + static_cast<size_t>(casas) + 3 > sizeof buf) return false;
    // Left-padded to the decimals, the point before the last of them.
    const std::string_view d = t.substr(inicioDigitos, digitos);
    const size_t c = static_cast<size_t>(casas);
    // With 2 decimals, "5" becomes "0.05" and "12" becomes "0.12"; the else branch turns "1234"
    // into "12.34", with the point before index 4 - 2.
    if (digitos <= c) {
      buf[n++] = '0';
      buf[n++] = '.';
      for (size_t z = digitos; z < c; ++z) buf[n++] = '0';
      for (char x : d) buf[n++] = x;
    } else {
      for (size_t k = 0; k < d.size(); ++k) {
        if (k == digitos - c) buf[n++] = '.';
        buf[n++] = d[k];
      }
    }
  } else {
    // Forms such as "+5", ".5" or "5." are left to decimal(), whose QLocale parser decides what
    // they mean.
    if (digitos == 0 || t[0] == '+') return false;
    size_t fim = i;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
      ++i;
      const size_t antes = i;
      while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
      if (i == antes) return false;
      fim = i;
    }
    // Anything left over, such as the second separator in "1.234,56", means grouping or another
    // form, so the text way takes it.
    if (i != t.size() || fim - inicioDigitos + 1 > sizeof buf) return false;
    for (size_t k = inicioDigitos; k < fim; ++k) buf[n++] = t[k] == ',' ? '.' : t[k];
  }
  double r = 0;
  // from_chars ignores the locale, hence the comma was turned into a point. The end pointer is
  // compared so that a partly read number is not accepted. The sign was kept out of the buffer and
  // is applied afterwards.
  const auto res = std::from_chars(buf, buf + n, r);
  if (res.ec != std::errc() || res.ptr != buf + n) return false;
  v = negativo ? -r : r;
  return true;
}

}  // namespace

// Null gives an empty Valor, which is how a missing optional field reads. Otherwise the byte way
// is tried first, and whatever it does not return falls through to the text way below it.
dfe::Valor LerConteudoNo(const TVUVeXmlNode* ANode, TVUVeXmlTipoCampo Tipo) {
  if (!ANode) return dfe::Valor();
  std::string_view bytes;
  if (conteudoDireto(ANode, bytes) && aparar(bytes)) {
    switch (Tipo) {
      case TC::tcStr:
      case TC::tcEsp:
      case TC::tcStrOrig:
      case TC::tcNumStr:
        return dfe::Valor(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
      case TC::tcInt:
        return dfe::Valor(static_cast<std::int32_t>(inteiroDosDigitos(bytes, std::numeric_limits<std::int32_t>::max())));
      case TC::tcInt64:
        return dfe::Valor(static_cast<std::int64_t>(inteiroDosDigitos(bytes, std::numeric_limits<std::int64_t>::max())));
      default:
        // Dates, times and booleans have 0 decimals here and so go on to the text way, as does a
        // number that decimalDosBytes declined.
        if (const int casas = casasDecimais(Tipo)) {
          double v = 0;
          if (decimalDosBytes(bytes, casas, ANode->FloatIsIntString(), v)) return dfe::Valor(v);
        }
        break;
    }
  }
  const QString t = ANode->Content().trimmed();
  switch (Tipo) {
    case TC::tcStr:
    case TC::tcEsp:
    case TC::tcStrOrig:
    case TC::tcNumStr:
      return dfe::Valor(t);
    case TC::tcInt:
      return dfe::Valor(static_cast<std::int32_t>(inteiroDosDigitos(t, std::numeric_limits<std::int32_t>::max())));
    case TC::tcInt64:
      return dfe::Valor(static_cast<std::int64_t>(inteiroDosDigitos(t, std::numeric_limits<std::int64_t>::max())));
    case TC::tcDat:
    case TC::tcDatCFe:
      return dfe::Valor(dataDoTexto(t, Ordem::AMD, false));
    case TC::tcDatHor:
    case TC::tcDatHorCFe:
      return dfe::Valor(dataDoTexto(t, Ordem::AMD, true));
    case TC::tcDatVcto:
      return dfe::Valor(dataDoTexto(t, Ordem::DMA, false));
    case TC::tcDatUS:
      return dfe::Valor(dataDoTexto(t, Ordem::MDA, false));
    case TC::tcDe2:
    case TC::tcDe3:
    case TC::tcDe4:
    case TC::tcDe5:
    case TC::tcDe6:
    case TC::tcDe7:
    case TC::tcDe8:
    case TC::tcDe10:
      return dfe::Valor(decimal(t, casasDecimais(Tipo), ANode->FloatIsIntString()));
    case TC::tcHor:
      // A time alone needs some date, and 30 December 1899 fills that place; only the time part
      // carries meaning. An empty element gives an empty DataHora, which is different from
      // midnight.
      return dfe::Valor(t.isEmpty() ? dfe::DataHora() : dfe::DataHora(QDate(1899, 12, 30), hora(t, 0, 3, 6)));
    case TC::tcHorCFe:
      return dfe::Valor(t.isEmpty() ? dfe::DataHora() : dfe::DataHora(QDate(1899, 12, 30), hora(t, 0, 2, 4)));
    case TC::tcBool:
      // Only the word "true", in any letter case, counts; other text reads false without raising.
      return dfe::Valor(t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
  }
  // Reached for a kind that no case above returns for, so a new TVUVeXmlTipoCampo value needs a
  // case here before it can be read.
  throw EVUVeXmlException(QStringLiteral("Node <") + ANode->Name() + QStringLiteral("> com conteúdo inválido. ") + t);
}

QString LerConteudoAtributo(const TVUVeXmlAttribute* AAttribute) {
  return AAttribute ? AAttribute->Content().trimmed() : QString();
}

// Accepts null and returns null when nothing is found, so a result can go straight into the next
// lookup or into LerConteudoNo.
const TVUVeXmlNode* FilhoAnyNs(const TVUVeXmlNode* ANode, const char* ANome) {
  return ANode ? ANode->Childrens().FindAnyNs(ANome) : nullptr;
}

dfe::Valor LerCampoFilho(const TVUVeXmlNode* ANode, const char* ANome, TVUVeXmlTipoCampo Tipo) {
  return LerConteudoNo(FilhoAnyNs(ANode, ANome), Tipo);
}

QString LerAtributoNo(const TVUVeXmlNode* ANode, const char* ANome) {
  return ANode ? LerConteudoAtributo(ANode->Attributes().GetItem(QString::fromLatin1(ANome))) : QString();
}

TVUVeTipoAmbiente LerAmbienteFilho(const TVUVeXmlNode* ANode) {
  bool ok = false;
  const TVUVeTipoAmbiente t = StrToVUVeTipoAmbiente(ok, LerCampoFilho(ANode, "tpAmb", TC::tcStr).AsString());
  // A missing or unknown tpAmb counts as homologação, so a document is taken as production only
  // when it says so.
  return ok ? t : dfe::taHomologacao;
}

QString LerDocumentoCNPJCPF(const TVUVeXmlNode* ANode) {
  if (!ANode) return QString();
  const QString cnpj = LerConteudoNo(ANode->Childrens().Find(QStringLiteral("CNPJ")), TC::tcStr).AsString();
  // A CNPJ element that is present but blank does not end the search; the CPF is then read. With
  // neither, the result is empty.
  if (!cnpj.trimmed().isEmpty()) return cnpj;
  return LerConteudoNo(ANode->Childrens().Find(QStringLiteral("CPF")), TC::tcStr).AsString();
}

void LerAssinatura(const TVUVeXmlNode* ANode, dfe::TSignature& Signature) {
  // Null leaves Signature as it was. With a node, all four fields are overwritten, and a part that
  // is missing becomes empty, so nothing of an earlier signature stays mixed in.
  if (!ANode) return;
  auto filho = [](const TVUVeXmlNode* n, const char* nome) -> const TVUVeXmlNode* {
    return n ? n->Childrens().FindAnyNs(nome) : nullptr;
  };
  auto texto = [](const TVUVeXmlNode* n) { return LerConteudoNo(n, TC::tcStr).AsString(); };
  const TVUVeXmlNode* reference = filho(filho(ANode, "SignedInfo"), "Reference");
  Signature.URI = reference ? LerConteudoAtributo(reference->Attributes().GetItem(QStringLiteral("URI"))) : QString();
  Signature.DigestValue = texto(filho(reference, "DigestValue"));
  Signature.SignatureValue = texto(filho(ANode, "SignatureValue"));
  // Each step of the chain accepts null, so a signature without KeyInfo or X509Data simply yields
  // an empty certificate.
  Signature.X509Certificate = texto(filho(filho(filho(ANode, "KeyInfo"), "X509Data"), "X509Certificate"));
}

QString VUVeTipoAmbienteToStr(TVUVeTipoAmbiente t) { return dfe::TipoAmbienteToStr(t); }

TVUVeTipoAmbiente StrToVUVeTipoAmbiente(bool& ok, const QString& s) { return dfe::StrToTipoAmbiente(ok, s); }

QString FiltrarTextoXml(bool RetirarEspacos, const QString& aTexto, bool RetirarAcentos, const QString& QuebraDeLinha,
                        bool SubstituirQuebrasLinha) {
  // The last two arguments change places: QuebraDeLinha precedes SubstituirQuebrasLinha here and
  // follows it in PrepararTextoXML.
  return dfe::PrepararTextoXML(RetirarEspacos, aTexto, RetirarAcentos, SubstituirQuebrasLinha, QuebraDeLinha);
}

}  // namespace vvnNFe
