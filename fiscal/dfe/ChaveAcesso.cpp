/*
 * Builds access keys from fixed-width fields and takes them apart again by digit position.
 * GerarChaveAcesso joins 43 digits, drawing a numeric code if needed, and appends the check digit;
 * ValidarChaveAcesso recomputes that digit and then tests the parts. Functions that take a key
 * first drop its punctuation. Several extractors look at the model first, because it decides where
 * or how another part is stored. They do not validate the key, so a text that is too short gives 0
 * or a shortened string.
 */
#include "fiscal/dfe/ChaveAcesso.h"

#include <QRandomGenerator>
#include <algorithm>

#include "fiscal/dfe/Conversao.h"
#include "platform/text/CheckDigits.h"

namespace dfe {
namespace {

// Codes a key must not carry, by number of digits; the last of each list is
// the ascending run that starts with 0, compared as a number.
constexpr int kProibidos8[] = {0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                               77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                               56789012, 67890123, 78901234, 89012345, 90123456, 1234567};
constexpr int kProibidos7[] = {0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666, 7777777, 8888888, 9999999,
                               1234567, 2345678, 3456789, 4567890, 5678901, 6789012, 7890123, 8901234, 9012345, 123456};

// The number in decimal filled on the left with zeros; a longer one keeps its leftmost digits.
QString campo(const QString& texto, int largura) { return texto.rightJustified(largura, QLatin1Char('0'), true); }
QString campo(qint64 numero, int largura) { return campo(QString::number(numero), largura); }

// Positions counted from 1 over the key's digits; 0 when they are not a number.
int numeroEm(const QString& digitos, int inicio, int largura) {
  // Position 23 with width 3 reads the string indexes 22 to 24.
  bool ok = false;
  const int v = digitos.mid(inicio - 1, largura).toInt(&ok);
  return ok ? v : 0;
}

int modeloDe(const QString& digitos) { return numeroEm(digitos, 21, 2); }

}  // namespace

FonteAleatoria FonteAleatoriaPadrao() {
  // A limit of 0 leaves no number to draw, so it is answered with 0 without asking the generator.
  return [](quint32 limite) { return limite == 0 ? 0u : QRandomGenerator::global()->bounded(limite); };
}

// The lists apply to widths 8 and 7; for any other width only equality with the document number is
// refused.
bool ValidarCodigoNumerico(int codigo, int numero, int digitos) {
  if (codigo == numero) return false;
  if (digitos == 8) return std::find(std::begin(kProibidos8), std::end(kProibidos8), codigo) == std::end(kProibidos8);
  if (digitos == 7) return std::find(std::begin(kProibidos7), std::end(kProibidos7), codigo) == std::end(kProibidos7);
  return true;
}

int SortearCodigoNumerico(int numero, int digitos, const FonteAleatoria& fonte) {
  quint32 limite = 1;
  // For 8 digits the limit becomes 100000000 and then 99999999, so draws run from 0 to 99999998.
  // The clamp to 9 digits keeps the power of ten within both quint32 and int.
  for (int i = 0; i < std::clamp(digitos, 1, 9); ++i) limite *= 10;
  limite -= 1;  // up to, not including, the number made of nines
  int codigo = 0;
  // Refused codes are drawn again until one passes, so a custom source must vary its numbers: one
  // that keeps giving 0 would never end the loop for 7 or 8 digits.
  do {
    codigo = static_cast<int>(fonte(limite));
  } while (!ValidarCodigoNumerico(codigo, numero, digitos));
  return codigo;
}

QString GerarChaveAcesso(const DadosChaveAcesso& d, const FonteAleatoria& fonte) {
  const bool comSite = d.digitoSite != -1;
  const int larguraCodigo = comSite ? 7 : 8;
  int codigo = d.codigo == -1 ? 0 : d.codigo;
  if (codigo == 0) codigo = SortearCodigoNumerico(d.numero, larguraCodigo, fonte);
  // Coming after the draw, this makes a code such as -5 be written as zeros instead of being
  // drawn.
  if (codigo < -1) codigo = 0;

  // The widths are 2+4+14+2+3+9+1 = 35. An 11-digit CPF receives its three leading zeros from the
  // 14-digit field.
  QString chave = campo(d.codigoUF, 2) + d.emissao.Formatar(QStringLiteral("yyMM")) +
                  campo(txt::ApenasDigitos(d.cnpjCpf), 14) + campo(d.modelo, 2) + campo(d.serie, 3) +
                  campo(d.numero, 9) + campo(d.tipoEmissao, 1);
  // Either form adds 8 digits, which gives the 43 that CalcularDigitoChave requires.
  chave += comSite ? campo(d.digitoSite, 1) + campo(codigo, 7) : campo(codigo, 8);
  int digito = 0;
  CalcularDigitoChave(chave, digito);
  return chave + QString::number(digito);
}

bool CalcularDigitoChave(const QString& chave, int& digito) {
  const QString d = txt::ApenasDigitos(chave);
  // On failure digito keeps the value the caller gave it.
  if (d.size() != 43) return false;
  digito = txt::DigitoModulo11(d);
  return true;
}

bool ValidarChaveAcesso(const QString& chave) {
  const QString d = txt::ApenasDigitos(chave);
  // The exact length is checked first because the lines below index the digit at position 44
  // directly.
  if (d.size() != 44) return false;
  int digito = 0;
  if (!CalcularDigitoChave(d.left(43), digito) || digito != d[43].unicode() - '0') return false;
  if (!ValidarCodigoUF(numeroEm(d, 1, 2)) || !ValidarAnoMes(d.mid(2, 4))) return false;
  const QString emitente = ExtrairCNPJCPFChaveAcesso(d);
  // The length of the extracted text, 11 or 14, tells which check applies.
  return emitente.size() == 11 ? txt::CPFValido(emitente) : txt::CNPJValido(emitente);
}

QString ExtrairModeloChaveAcesso(const QString& chave) { return txt::ApenasDigitos(chave).mid(20, 2); }

int ExtrairUFChaveAcesso(const QString& chave) { return numeroEm(txt::ApenasDigitos(chave), 1, 2); }

// For models 55 and 65 with emission type 3, the fourth digit of the document number decides, and
// "2" means CPF; with other types a series from 910 to 969 does. Model 57 uses the emission type
// alone, and model 58 the series 920 to 969. Other models are read as CNPJ. A CPF is taken from
// positions 10 to 20, past its three zeros, and a CNPJ from 7 to 20.
QString ExtrairCNPJCPFChaveAcesso(const QString& chave) {
  const QString d = txt::ApenasDigitos(chave);
  const int serie = numeroEm(d, 23, 3);
  const int tipoEmissao = numeroEm(d, 35, 1);
  bool cpf = false;
  switch (modeloDe(d)) {
    case 55:
    case 65:
      cpf = tipoEmissao == 3 ? d.mid(29, 1) == QLatin1StringView("2") : serie >= 910 && serie <= 969;
      break;
    case 57:
      cpf = tipoEmissao == 3;
      break;
    case 58:
      cpf = !(serie < 920 || serie >= 970);
      break;
    default:
      break;
  }
  return cpf ? d.mid(9, 11) : d.mid(6, 14);
}

int ExtrairSerieChaveAcesso(const QString& chave) {
  const QString d = txt::ApenasDigitos(chave);
  // The 9-digit value is at most 999999999, which still fits an int.
  return modeloDe(d) == 59 ? numeroEm(d, 23, 9) : numeroEm(d, 23, 3);
}

int ExtrairCodigoChaveAcesso(const QString& chave) {
  const QString d = txt::ApenasDigitos(chave);
  // Models 62, 66 and 99 start one position later than the default because position 36 holds the
  // site digit.
  switch (modeloDe(d)) {
    case 59:
      return numeroEm(d, 38, 6);
    case 62:
    case 66:
    case 99:
      return numeroEm(d, 37, 7);
    default:
      return numeroEm(d, 36, 8);
  }
}

int ExtrairTipoEmissaoChaveAcesso(const QString& chave) {
  const QString d = txt::ApenasDigitos(chave);
  return modeloDe(d) == 59 ? 0 : numeroEm(d, 35, 1);
}

int ExtrairDigitoChaveAcesso(const QString& chave) {
  const QString d = txt::ApenasDigitos(chave);
  // Takes the last digit whatever the length, so it is the check digit only when the key is
  // complete.
  return d.isEmpty() ? 0 : d.back().unicode() - '0';
}

bool ValidarCodigoUF(int codigo) { return codigo == 90 || codigo == 91 || !CodigoUFToSiglaUF(codigo).isEmpty(); }

bool ValidarUF(const QString& uf) { return uf == QLatin1StringView("EX") || SiglaUFToCodigoUF(uf) != -1; }

bool ValidarAnoMes(const QString& anoMes) {
  // The length test makes the last two characters the month: "2412" passes, while "2400" and
  // "2413" fail. The year is not restricted.
  if (anoMes.size() != 4 || !TextoNumerico(anoMes)) return false;
  const int mes = anoMes.right(2).toInt();
  return mes >= 1 && mes <= 12;
}

bool TextoNumerico(const QString& texto) {
  // Compares with 0 to 9 because QChar::isDigit would also accept digits of other scripts.
  return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(),
                                         [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString FormatarChaveAcesso(const QString& chave) {
  const QString d = txt::ApenasDigitos(chave);
  QStringList grupos;
  // A full key gives 11 groups; with other lengths the last group may be shorter.
  for (qsizetype i = 0; i < d.size(); i += 4) grupos << d.mid(i, 4);
  return grupos.join(QLatin1Char(' '));
}

QString FormatarNumeroDocumento(const QString& numero) {
  // Trimming comes before filling, otherwise blanks would count towards the 9 places. A number
  // longer than 9 digits loses its rightmost ones.
  const QString n = campo(numero.trimmed(), 9);
  return n.left(3) + QLatin1Char('.') + n.mid(3, 3) + QLatin1Char('.') + n.mid(6, 3);
}

}  // namespace dfe
