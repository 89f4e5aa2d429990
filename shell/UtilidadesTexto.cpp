// Text, number, document, digest, encoding and JSON routines of shell/Utilidades.h.
#include <QCryptographicHash>
#include <QStringDecoder>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>
#include <stdexcept>

#include "platform/db/DataSet.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "shell/LeituraJson.h"
#include "shell/Utilidades.h"

namespace {

bool ehDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

QString SomenteNumeros(const QString& texto) {
  QString r;
  for (QChar c : texto)
    if (ehDigito(c)) r += c;
  return r;
}

QString SomenteDigitos(const QString& texto) { return SomenteNumeros(texto); }

QString RemoverCaracteresEspeciais(const QString& texto) {
  static const QString especiais = QStringLiteral("'*-()[]{}\"/|");
  QString r;
  for (QChar c : texto.trimmed())
    if (!especiais.contains(c)) r += c;
  return r;
}

QString RemoverAcentos(const QString& texto) {
  static const QString com = QStringLiteral("ÁÂÃÉÊÍÓÕÔÚÇáâãéêíóõôúç");
  static const QString sem = QStringLiteral("AAAEEIOOOUCaaaeeiooouc");
  QString r = texto;
  for (qsizetype i = 0; i < r.size(); ++i) {
    const qsizetype p = com.indexOf(r[i]);
    if (p >= 0) r[i] = sem[p];
  }
  return r;
}

QStringList SepararTexto(const QString& texto, const QString& separador) {
  if (texto.isEmpty()) return {};
  if (separador.isEmpty()) return {texto.trimmed()};
  QStringList partes = texto.split(separador);
  for (QString& p : partes) p = p.trimmed();
  return partes;
}

QStringList DividirTexto(const QString& texto, const QString& separador) { return SepararTexto(texto, separador); }

QString CortarNoEspaco(const QString& texto, int n) {
  if (n >= texto.size()) return texto;
  if (n <= 0) return QString();
  const qsizetype p = texto.left(n).lastIndexOf(QLatin1Char(' '));
  return p < 0 ? QString() : texto.left(p + 1);
}

bool TextoVazio(const QString& texto) { return texto.trimmed().isEmpty(); }

bool EhInteiro(const QString& texto) {
  int v = 0;
  return txt::TryStrToInt(texto, v);
}

QString RemoverSeparadorMilhar(const QString& texto) {
  QString r = texto.trimmed();
  r.remove(QLatin1Char('.'));
  return r;
}

QString FormatarTextoPonto(const QString& texto, int casasDecimais) {
  double valor = 0;
  if (!txt::TryStrToFloat(RemoverSeparadorMilhar(texto), valor))
    throw std::invalid_argument(QStringLiteral("'%1' não é um valor numérico válido").arg(texto).toStdString());
  const QString formato = QStringLiteral("%12.") + QString::number(casasDecimais) + QStringLiteral("f");
  return txt::Format(formato, {valor}).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
}

QString IncluirBarraFinal(const QString& caminho) {
  if (caminho.endsWith(QLatin1Char('/')) || caminho.endsWith(QLatin1Char('\\'))) return caminho;
  return caminho + QLatin1Char('/');
}

bool CPFValido(const QString& texto) { return txt::CPFValido(texto); }

bool CNPJValido(const QString& texto) { return txt::CNPJValido(texto); }

void FormatarCampoDocumento(db::Field& campo, const QString& mascara) {
  const db::DataSetState estado = campo.dataSet().State();
  if (estado != db::DataSetState::Edit && estado != db::DataSetState::Insert) return;
  const QString digitos = SomenteDigitos(campo.AsString());
  campo.Clear();
  QString resultado;
  if (mascara.isEmpty()) {
    resultado = digitos;
  } else {
    qsizetype d = 0;
    for (qsizetype i = 0; i < mascara.size() && d < digitos.size(); ++i) {
      if (mascara[i] == QLatin1Char('9'))
        resultado += digitos[d++];
      else
        resultado += mascara[i];
    }
  }
  campo.setAsString(resultado);
}

QString MD5Hex(const QString& texto) {
  QByteArray bytes;
  bytes.reserve(texto.size());
  for (QChar c : texto) bytes.append(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?');
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()).toUpper();
}

quint16 CalcularCRC16(const QString& texto) {
  quint16 crc = 0xFFFF;
  for (QChar c : texto) {
    crc ^= static_cast<quint16>((c.unicode() & 0xFF) << 8);
    for (int b = 0; b < 8; ++b)
      crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
  }
  return crc;
}

QString LerTextoStream(const QByteArray& stream, Codificacao codificacao) {
  switch (codificacao) {
    case Codificacao::ANSI:
      return txt::FromCp1252(stream);
    case Codificacao::ASCII: {
      QString r;
      r.reserve(stream.size());
      for (char b : stream) r += static_cast<unsigned char>(b) < 128 ? QChar(QLatin1Char(b)) : QChar(QLatin1Char('?'));
      return r;
    }
    case Codificacao::UTF8:
      return QString::fromUtf8(stream);
    case Codificacao::Unicode:
      return QStringDecoder(QStringConverter::Utf16LE).decode(stream);
    case Codificacao::BigEndianUnicode:
      return QStringDecoder(QStringConverter::Utf16BE).decode(stream);
  }
  return QString();
}

QString LerValorJSON(const QString& json, const QString& chave) {
  try {
    return BuscarValorJsonTexto(json.toStdString(), chave, {.nuloComoTexto = false, .primeiroAcerto = false});
  } catch (...) {
    return QString();
  }
}
