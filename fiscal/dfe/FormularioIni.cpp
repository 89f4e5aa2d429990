/*
 * Loads INI text or an INI file into memory and converts the texts read from it into numbers,
 * amounts and dates. CarregarIni decides by EhTextoIni which of the two it was given: text goes
 * through DecodificarEscapes, a file name through the folder check and then the decoding of its
 * bytes, and both end as lines in the ini object. The readers work on a single value each and
 * normalise its marks before parsing. They share no state, so they can be called in any order.
 */
#include "fiscal/dfe/FormularioIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/Excecoes.h"
#include "platform/app/AppPaths.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

namespace dfe {

namespace {

// The -1 for a character that is no hexadecimal digit is what makes DecodificarEscapes write a
// blank.
int valorHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text in Windows-1252 with its \xHH escapes turned into their bytes.
QString DecodificarEscapes(const QString& texto) {
  // The work is done on bytes because an escape names one Windows-1252 byte: "\xE7" is 14 * 16 + 7
  // = 231, which reads back as "ç".
  const QByteArray b = txt::ToCp1252(texto);
  QByteArray r;
  r.reserve(b.size());
  for (qsizetype i = 0; i < b.size(); ++i) {
    // All four characters must be present; an escape cut off at the end of the text, such as
    // "\x4", stays as written.
    if (b[i] == '\\' && i + 3 < b.size() && (b[i + 1] == 'x' || b[i + 1] == 'X')) {
      const int alto = valorHexa(b[i + 2]), baixo = valorHexa(b[i + 3]);
      r.append(alto < 0 || baixo < 0 ? ' ' : static_cast<char>(alto * 16 + baixo));
      i += 3;
      continue;
    }
    r.append(b[i]);
  }
  return txt::FromCp1252(r);
}

// Blanks trimmed, "," read as "." and only the last mark kept.
QString SoUltimaMarca(const QString& texto) {
  QString t = texto.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  while (t.count(QLatin1Char('.')) > 1) t.remove(t.indexOf(QLatin1Char('.')), 1);
  return t;
}

QStringList Linhas(const QString& texto) {
  // "\r\n" comes first among the alternatives, or each such break would split twice and add an
  // empty line.
  static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
  return texto.split(quebra);
}

// The path, links resolved, is below the program folder (a missing file is
// judged by its folder).
bool DentroDaPastaDoPrograma(const QString& caminho) {
  const QString raiz = QFileInfo(app::programDir()).canonicalFilePath();
  if (raiz.isEmpty()) return false;
  const QFileInfo info(caminho);
  QString real = info.canonicalFilePath();
  if (real.isEmpty()) {
    const QString pasta = QFileInfo(info.absolutePath()).canonicalFilePath();
    real = pasta.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : pasta + QLatin1Char('/') + info.fileName();
  }
  // The added "/" keeps a sibling folder out: with the root "/opt/app", the file "/opt/app2/x.ini"
  // does not match.
  return real.startsWith(raiz + QLatin1Char('/'));
}

}  // namespace

bool EhTextoIni(const QString& texto) {
  return texto.contains(QLatin1Char('[')) && texto.contains(QLatin1Char(']')) && texto.contains(QLatin1Char('='));
}

void CarregarIni(const QString& AIniOuArquivo, ini::IniMemoria& AIni) {
  if (EhTextoIni(AIniOuArquivo)) {
    AIni.SetStrings(Linhas(DecodificarEscapes(AIniOuArquivo)));
    return;
  }
  const QString& nome = AIniOuArquivo;
  if (nome.trimmed().isEmpty() || (nome.contains(QLatin1Char('<')) && nome.contains(QLatin1Char('>'))) ||
      nome.size() > 254)
    throw EVUVeDFeException(QStringLiteral("String INI informada não é válida."));
  // The text may come from outside (an integration's INI form): a name is
  // read only when it is a file of the program's own folder, never any file
  // the text happens to name. A relative name is the program folder's.
  const QString caminho = QDir::isAbsolutePath(nome) ? nome : app::resolve(nome);
  // Checked before the file is looked up, so a name outside the folder gets the same message
  // whether or not it exists.
  if (!DentroDaPastaDoPrograma(caminho)) throw EVUVeDFeException(QStringLiteral("String INI informada não é válida."));
  QFile f(caminho);
  if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly))
    throw EVUVeDFeException(QStringLiteral("Arquivo: %1 não encontrado.").arg(nome));
  AIni.SetStrings(Linhas(txt::DecodificarTexto(f.readAll())));
}

QString ApenasDigitos(const QString& texto) { return txt::ApenasDigitos(texto); }

double TextoParaDecimal(const QString& texto, double padrao) {
  const QString t = SoUltimaMarca(texto);
  if (t.isEmpty()) return padrao;
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : padrao;
}

Currency TextoParaValor(const QString& texto, Currency padrao) {
  const QString t = SoUltimaMarca(texto);
  if (t.isEmpty()) return padrao;
  Currency c;
  // The exact reading comes first; the double serves just the spellings it refuses.
  if (Currency::TentarDeTexto(t, c)) return c;
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? Currency::DeDouble(v) : padrao;
}

DataHora TextoParaDataHora(const QString& texto) {
  QString t = texto.trimmed();
  if (t.isEmpty() || t == QLatin1String("0")) return DataHora();
  // An offset is cut off, not applied, and just after a time, so the "-2024" of "10-05-2024" is
  // left alone. "2024-05-10T14:30:00.5-03:00" becomes "2024-05-10T14:30:00.5" here and ends as
  // "10/05/2024 14:30:00".
  static const QRegularExpression fuso(
      QStringLiteral("^(.*\\d:\\d{2}(?::\\d{2})?(?:\\.\\d+)?)(?:[+-]\\d{2}:?\\d{2}|Z)$"));
  t.replace(fuso, QStringLiteral("\\1"));
  // Seconds fractions must go before "." is turned into "/" below, or the time would no longer
  // match dataValida.
  static const QRegularExpression fracao(QStringLiteral("(:\\d{2})\\.\\d+$"));
  t.replace(fracao, QStringLiteral("\\1"));
  t.replace(QLatin1Char('T'), QLatin1Char(' '));
  t.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('/'));
  static const QRegularExpression anoPrimeiro(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})"));
  t.replace(anoPrimeiro, QStringLiteral("\\3/\\2/\\1"));
  QDate d;
  QTime h;
  static const QRegularExpression dataValida(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}( \\d{1,2}:\\d{2}(:\\d{2})?)?$"));
  if (!dataValida.match(t).hasMatch() || !txt::TryStrToDateAndTime(t, d, h))
    throw EVUVeDFeException(QStringLiteral("'%1' não é uma data e hora válida").arg(texto));
  return DataHora(d, h);
}

QString FormatarDataHora(const QString& mascara, const DataHora& valor) {
  const QString m = mascara.isEmpty() ? QStringLiteral("DD/MM/YYYY hh:nn:ss") : mascara;
  return txt::FormatDateTime(m, valor.ComoUTC());
}

int SiglaUFParaCodigo(const QString& sigla) {
  const int c = SiglaUFToCodigoUF(sigla);
  return c < 0 ? 0 : c;
}

}  // namespace dfe
