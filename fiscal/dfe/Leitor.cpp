#include "fiscal/dfe/Leitor.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/TextoXML.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"

namespace dfe {
namespace {

// The first tag text (it begins with "<") at or after `de`, letter case
// ignored: each "<" is found by the plain search and only there compared.
qsizetype acharTag(const QString& texto, const QString& tag, qsizetype de = 0) {
  const QStringView resto = QStringView(tag).mid(1);
  for (qsizetype p = texto.indexOf(QLatin1Char('<'), de); p >= 0; p = texto.indexOf(QLatin1Char('<'), p + 1)) {
    if (QStringView(texto).mid(p + 1, resto.size()).compare(resto, Qt::CaseInsensitive) == 0) return p;
  }
  return -1;
}

// The encoding named by the XML declaration at the start of the bytes, lower case.
QString codificacaoDeclarada(const QByteArray& bytes) {
  if (!bytes.startsWith("<?xml")) return QString();
  const qsizetype fim = bytes.indexOf("?>");
  static const QRegularExpression re(QStringLiteral(R"(encoding\s*=\s*["']([^"']*)["'])"));
  const QRegularExpressionMatch m = re.match(QString::fromLatin1(bytes.left(fim < 0 ? 200 : fim)));
  return m.hasMatch() ? m.captured(1).trimmed().toLower() : QString();
}

// A byte-order mark wins; then the declared 8-bit code page; otherwise UTF-8,
// and Windows-1252 for text that is no valid UTF-8 (older supplier files).
QString decodificar(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return utf16.decode(bytes.mid(2));
  }
  static const QStringList k8bits = {QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
                                     QStringLiteral("iso-8859-1"),   QStringLiteral("iso8859-1"),
                                     QStringLiteral("latin1"),       QStringLiteral("iso-8859-15")};
  if (k8bits.contains(codificacaoDeclarada(bytes))) return txt::FromCp1252(bytes);
  return txt::IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : txt::FromCp1252(bytes);
}

// Every line break as CR LF, and one at the end of a text that has lines.
QString quebrasCRLF(const QString& s) {
  QString r;
  r.reserve(s.size() + s.size() / 32 + 2);
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < s.size() && s[i + 1] == QLatin1Char('\n')) ++i;
      r += QLatin1String("\r\n");
    } else {
      r += c;
    }
  }
  if (!r.isEmpty() && !r.endsWith(QLatin1String("\r\n"))) r += QLatin1String("\r\n");
  return r;
}

QString semFinalEmBranco(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1].unicode() <= ' ') --n;
  return s.left(n);
}

// The first `agulha` starting at or after `de` and ending by `ate`; -1 when none.
qsizetype acharAte(const QString& texto, const QString& agulha, qsizetype de, qsizetype ate) {
  const qsizetype p = QStringView(texto).mid(de, ate - de).indexOf(agulha);
  return p < 0 ? -1 : de + p;
}

// ---- decimals and dates as the layouts write them --------------------------

double lerDecimal(const QString& conteudo, bool inteiroImplicito, int casas) {
  std::string s;
  QString t = TrimControle(conteudo);
  if (inteiroImplicito) {
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    if (t.size() < casas) t = t.rightJustified(casas, QLatin1Char('0'));
    t.insert(t.size() - casas, QLatin1Char('.'));
    if (negativo) t.prepend(QLatin1Char('-'));
  } else {
    // "." and "," both separate decimals; of several, the last one does and the others group thousands.
    const qsizetype ultimo = std::max(t.lastIndexOf(QLatin1Char('.')), t.lastIndexOf(QLatin1Char(',')));
    QString n;
    for (qsizetype i = 0; i < t.size(); ++i) {
      const QChar c = t[i];
      if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
        if (i == ultimo) n += QLatin1Char('.');
      } else {
        n += c;
      }
    }
    t = n;
  }
  if (t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
  s = t.toStdString();
  double d = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), d);
  // "nan" and "inf" are spellings from_chars takes, but no number a layout writes.
  return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(d) ? d : 0.0;
}

[[noreturn]] void dataInvalida(const QString& tag, const QString& conteudo) {
  throw std::invalid_argument(
      QStringLiteral("Tag <%1> com data ou hora inválida: %2").arg(tag.toUpper(), conteudo).toStdString());
}

// Characters ini..fim (1-based, inclusive) as a number; -1 when they are not digits.
int numeroEm(const QString& s, int ini, int fim) {
  const QString parte = s.mid(ini - 1, fim - ini + 1);
  if (parte.isEmpty()) return -1;
  for (const QChar c : parte) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
  }
  return parte.toInt();
}

// Where each part of a date or time type stands (1-based first character;
// every part has two characters but the year, which has four; 0: absent).
struct Posicoes {
  int ano, mes, dia, hora, minuto, segundo;
};

Posicoes posicoesDe(TvvnTipoCampo tipo, const QString& c) {
  switch (tipo) {
    case tcDat: return {1, 6, 9, 0, 0, 0};
    case tcDatHor:
      if (!c.contains(QLatin1Char('/'))) return {1, 6, 9, 12, 15, 18};
      if (c.size() >= 11 && (c[10] == QLatin1Char('T') || c[10] == QLatin1Char(' '))) return {7, 4, 1, 12, 15, 18};
      return {7, 4, 1, 11, 14, 17};
    case tcHor: return {0, 0, 0, 1, 4, 7};
    case tcDatCFe: return {1, 5, 7, 0, 0, 0};
    case tcHorCFe: return {0, 0, 0, 1, 3, 5};
    case tcDatHorCFe: return {1, 5, 7, 9, 11, 13};
    case tcDatVcto: return {7, 4, 1, 0, 0, 0};
    default: return {5, 3, 1, 0, 0, 0};  // tcDatBol
  }
}

DataHora lerData(TvvnTipoCampo tipo, const QString& tag, const QString& c) {
  if (c.isEmpty()) return DataHora();
  const Posicoes p = posicoesDe(tipo, c);
  auto parte = [&](int ini, int largura) {
    const int n = numeroEm(c, ini, ini + largura - 1);
    if (n < 0) dataInvalida(tag, c);
    return n;
  };
  QDate data = DataHora().Data();
  if (p.ano) data = QDate(parte(p.ano, 4), parte(p.mes, 2), parte(p.dia, 2));
  QTime hora(0, 0);
  if (p.hora) {
    const int segundo = numeroEm(c, p.segundo, p.segundo + 1);  // a missing second counts as 0
    hora = QTime(parte(p.hora, 2), parte(p.minuto, 2), segundo < 0 ? 0 : segundo);
  }
  if (!data.isValid() || !hora.isValid()) dataInvalida(tag, c);
  return DataHora(data, hora);
}

}  // namespace

bool TLeitor::CarregarArquivo(const QString& CaminhoArquivo) {
  QFile arquivo(CaminhoArquivo);
  if (!arquivo.open(QIODevice::ReadOnly)) {
    throw EVUVeDFeException(
        QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(CaminhoArquivo, arquivo.errorString()));
  }
  Arquivo = quebrasCRLF(decodificar(arquivo.readAll()));
  return true;
}

bool TLeitor::CarregarArquivo(QIODevice& Stream) {
  Arquivo = decodificar(Stream.readAll());
  return true;
}

QString TLeitor::rExtrai(int nivel, const QString& TagInicio, const QString& TagFim, int item) {
  if (nivel < 1 || nivel > 10) throw std::out_of_range("rExtrai: nível fora de 1 a 10");
  const QString inicio = TrimControle(TagInicio);
  QString fim = TrimControle(TagFim);
  if (fim.isEmpty()) fim = inicio;
  FNivel[0] = Arquivo;
  const QString fonte = FNivel[static_cast<std::size_t>(nivel - 1)];
  Grupo.clear();
  const QString fecha = QStringLiteral("</") + fim + QLatin1Char('>');

  // Past the first item - 1 closing tags, resuming a walk through the items in order.
  qsizetype pos = 0;
  int pulados = 0;
  Retomada& r = FRetomada[static_cast<std::size_t>(nivel)];
  if (item > 1 && r.item > 1 && r.item <= item && r.fonte.constData() == fonte.constData() &&
      r.fonte.size() == fonte.size() && r.tagFim == fim) {
    pos = r.posicao;
    pulados = r.item - 1;
  }
  for (; pulados < item - 1; ++pulados) {
    const qsizetype p = fonte.indexOf(fecha, pos);
    if (p < 0) return QString();
    pos = p + fecha.size();
  }
  if (item > 1) r = Retomada{fonte, fim, item, pos};

  // The first closing tag ends the search; the group is the first start tag before it.
  bool comPrefixo = false;
  qsizetype fechamento = fonte.indexOf(fecha, pos);
  if (fechamento < 0) {
    fechamento = fonte.indexOf(QStringLiteral("</") + fim + QLatin1Char(':'), pos);
    comPrefixo = true;
  }
  if (fechamento < 0) return QString();
  const qsizetype limite = std::min(fechamento + fim.size() + 4, fonte.size());
  qsizetype abertura = acharAte(fonte, QLatin1Char('<') + inicio + QLatin1Char('>'), pos, limite);
  if (abertura < 0) abertura = acharAte(fonte, QLatin1Char('<') + inicio + QLatin1Char(' '), pos, limite);
  if (abertura < 0) abertura = acharAte(fonte, QLatin1Char('<') + inicio + QLatin1Char(':'), pos, limite);
  if (abertura < 0) return QString();

  qsizetype termino = fechamento + fecha.size();
  if (comPrefixo) {
    const qsizetype maior = fonte.indexOf(QLatin1Char('>'), fechamento);
    termino = maior < 0 ? fonte.size() : maior + 1;
  }
  Grupo = semFinalEmBranco(fonte.mid(abertura, termino - abertura));
  FNivel[static_cast<std::size_t>(nivel)] = Grupo;
  return Grupo;
}

Valor TLeitor::rCampo(TvvnTipoCampo Tipo, const QString& TAG, const QString& TAGparada) {
  const QString tag = TrimControle(TAG);
  const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
  const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
  const qsizetype posTag = acharTag(Grupo, abre);
  const qsizetype posFecha = acharTag(Grupo, fecha);
  const QString parada = TrimControle(TAGparada);
  qsizetype posParada = posFecha;
  if (!parada.isEmpty()) {
    posParada = acharTag(Grupo, QLatin1Char('<') + parada + QLatin1Char('>'));
    if (posParada < 0) posParada = posTag;
  }
  QString conteudo;
  if (posParada >= posTag) {  // a field after its stop tag (or without a closing tag) reads empty
    qsizetype ini = 0;
    if (posTag >= 0) ini = posTag + abre.size();
    else if (posParada > 0) ini = Grupo.lastIndexOf(QLatin1Char('>'), posParada - 1) + 1;  // start tag with attributes
    if (posFecha >= ini) conteudo = TrimControle(Grupo.mid(ini, posFecha - ini));
  }

  switch (Tipo) {
    case tcStr:
      return DecodificarTextoXML(conteudo);
    case tcEsp:
      return conteudo;
    case tcInt:
    case tcInt64: {
      const QString digitos = txt::ApenasDigitos(conteudo);  // a sign is lost, as the readers expect
      bool ok = false;
      const std::int64_t n = Tipo == tcInt ? digitos.toInt(&ok) : digitos.toLongLong(&ok);
      return ok ? n : 0;
    }
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
    case tcDe1:
      throw EVUVeDFeException(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(tag.toUpper(), conteudo));
    default:
      break;
  }
  if (const int casas = CasasDecimais(Tipo)) return conteudo.isEmpty() ? 0.0 : lerDecimal(conteudo, FloatIsIntString, casas);
  return lerData(Tipo, tag, conteudo);
}

QString TLeitor::rCampoCNPJCPF(const QString& TAGparada) {
  const QString cnpj = rCampo(tcStr, QStringLiteral("CNPJ"), TAGparada).AsString();
  if (!TrimControle(cnpj).isEmpty()) return cnpj;
  return rCampo(tcStr, QStringLiteral("CPF"), TAGparada).AsString();
}

QString TLeitor::rAtributo(const QString& Atributo, const QString& Tag) {
  const QString atributo = TrimControle(Atributo);
  if (atributo.isEmpty()) return QString();
  const QString tag = TrimControle(Tag);
  const qsizetype posTag = tag.isEmpty() ? -1 : Grupo.indexOf(tag);

  const bool comIgual = atributo.endsWith(QLatin1Char('='));
  auto achar = [&](qsizetype de, qsizetype& tamanho) {
    const QString comSinal = comIgual ? atributo : atributo + QLatin1Char('=');
    tamanho = comSinal.size();
    qsizetype p = Grupo.indexOf(comSinal, de);
    if (p < 0 && !comIgual) p = Grupo.indexOf(atributo + QLatin1Char(' '), de);
    return p;
  };
  qsizetype tamanho = 0;
  qsizetype p = achar(0, tamanho);
  if (posTag >= 0 && p >= 0 && p < posTag) p = achar(posTag, tamanho);
  if (p < 0) return QString();

  qsizetype i = p + tamanho;
  const qsizetype dupla = Grupo.indexOf(QLatin1Char('"'), i);
  const qsizetype simples = Grupo.indexOf(QLatin1Char('\''), i);
  if (dupla < 0 && simples < 0) return QString();
  const QChar aspa = (simples < 0 || (dupla >= 0 && dupla < simples)) ? QLatin1Char('"') : QLatin1Char('\'');
  i = (aspa == QLatin1Char('"') ? dupla : simples) + 1;
  while (i < Grupo.size() && Grupo[i] == QLatin1Char(' ')) ++i;
  const qsizetype fecha = Grupo.indexOf(aspa, i);
  if (fecha < 0) return QString();
  return DecodificarTextoXML(Grupo.mid(i, fecha - i));
}

int TLeitor::PosLast(const QString& SubStr, const QString& S) {
  if (SubStr.isEmpty()) return 0;
  return static_cast<int>(S.lastIndexOf(SubStr) + 1);
}

void TLeitor::GroupRestore(bool ARemoveLast) {
  if (FGroup.isEmpty()) {
    Grupo = Arquivo;
    return;
  }
  Grupo = FGroup.last();
  if (ARemoveLast) FGroup.removeLast();
}

}  // namespace dfe
