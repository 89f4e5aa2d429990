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
#include "shell/Utilidades.h"

namespace {

bool ehDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// LerValorJSON's search, run on the parser's events as it reads the text: no
// tree is built, so no element is ever built (or copied) from the elements
// below it, and the depth of a document costs one bit of this object's own
// stack per level, never the program's stack. An online order can carry a
// document nested a million levels deep.
class BuscaJson {
 public:
  using json = nlohmann::ordered_json;
  explicit BuscaJson(const QString& chave) : chave_(chave) {}

  bool null() { return valor([] { return QString(); }); }
  bool boolean(bool b) { return valor([b] { return QString::fromStdString(json(b).dump()); }); }
  bool number_integer(json::number_integer_t n) { return valor([n] { return QString::fromStdString(json(n).dump()); }); }
  bool number_unsigned(json::number_unsigned_t n) { return valor([n] { return QString::fromStdString(json(n).dump()); }); }
  bool number_float(json::number_float_t d, const json::string_t&) {
    return valor([d] { return QString::fromStdString(json(d).dump()); });
  }
  bool string(json::string_t& t) { return valor([&t] { return QString::fromStdString(t); }); }
  bool binary(json::binary_t&) { return valor([] { return QString(); }); }
  bool start_object(std::size_t) { return abrir(true); }
  bool start_array(std::size_t) { return abrir(false); }
  bool end_object() { return fechar(); }
  bool end_array() { return fechar(); }
  bool key(json::string_t& k) {
    mesmaChave_ = QString::fromStdString(k).trimmed().compare(chave_, Qt::CaseInsensitive) == 0;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  // The first match in the order of the text (depth first, members in order).
  const QString& resultado() const { return resultado_; }

 private:
  // A value: the member's value when the member is searched (the whole way
  // down from the top object runs through objects only) and has the name.
  template <typename Texto>
  bool valor(Texto texto) {
    if (niveis_.empty()) raizNaoObjeto_ = true;  // a bare value is no document to search
    if (!achou_ && !raizNaoObjeto_ && matrizes_ == 0 && mesmaChave_) {
      resultado_ = texto();
      achou_ = !resultado_.isEmpty();
    }
    mesmaChave_ = false;
    return true;
  }
  bool abrir(bool objeto) {
    if (niveis_.empty() && !objeto) raizNaoObjeto_ = true;
    niveis_.push_back(objeto);
    if (!objeto) ++matrizes_;
    mesmaChave_ = false;  // an object or array member is searched (or not), never returned
    return true;
  }
  bool fechar() {
    if (!niveis_.back()) --matrizes_;
    niveis_.pop_back();
    return true;
  }

  const QString chave_;
  std::vector<bool> niveis_;  // open containers, true for an object
  int matrizes_ = 0;          // open arrays: nothing below one is searched
  bool mesmaChave_ = false;   // the member whose value comes next has the name
  bool raizNaoObjeto_ = false;
  bool achou_ = false;
  QString resultado_;
};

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
    BuscaJson busca(chave);
    // The whole text must be one valid document before anything in it counts.
    if (!nlohmann::ordered_json::sax_parse(json.toStdString(), &busca)) return QString();
    return busca.resultado();
  } catch (...) {
    return QString();
  }
}
