/*
 * Provides the number, star-prefix and scale-label readers that the delivery and touch code
 * readers build on, plus small weight calculations and the scale's messages. The readers report
 * bad input through flags or a default value.
 */
#include "sales/entry/CodigoPDV.h"

#include <cmath>

#include "platform/text/Format.h"

// With a comma, points are thousands marks: "1.234,5" gives 1234.5. Without one the point is
// decimal, so "1.234" gives 1.234 and "1.234.567" fails. On failure valor keeps what it had.
bool LerNumeroDigitado(const QString& texto, double& valor) {
  QString t = texto.trimmed();
  if (t.isEmpty()) return false;
  if (t.contains(QLatin1Char(','))) {
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  valor = v;
  return true;
}

double NumeroDigitado(const QString& texto, double padrao) {
  double v = padrao;
  return LerNumeroDigitado(texto, v) ? v : padrao;
}

bool TextoSoDigitos(const QString& texto) {
  if (texto.isEmpty()) return false;
  for (const QChar c : texto)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

PrefixoQuantidadePDV SepararPrefixoQuantidade(const QString& texto) {
  PrefixoQuantidadePDV r;
  const QString t = texto.trimmed();
  const int asterisco = t.indexOf(QLatin1Char('*'));
  if (asterisco < 0) {
    r.codigo = t;
    return r;
  }
  r.temPrefixo = true;
  r.textoQuantidade = t.left(asterisco).trimmed();
  r.codigo = t.mid(asterisco + 1).trimmed();
  double q = 0;
  r.valido = LerNumeroDigitado(r.textoQuantidade, q);
  r.quantidade = r.valido ? q : 0;
  return r;
}

// Without a star the whole text is the quantity, so "789" gives 789; unreadable text gives 1.
double QuantidadeAntesDoAsterisco(const QString& texto) {
  const int asterisco = texto.indexOf(QLatin1Char('*'));
  double q = 0;
  if (!LerNumeroDigitado(asterisco < 0 ? texto : texto.left(asterisco), q)) return 1;
  return q;
}

bool EhCodigoBalanca(const QString& codigo, const LayoutCodigoBalanca& layout) {
  const QString c = codigo.trimmed();
  // The length is compared first, so at(0) is not reached on an empty text.
  return layout.largura > 0 && c.size() == layout.largura &&
         c.at(0) == QChar(QLatin1Char(static_cast<char>('0' + (layout.digitoInicial % 10))));
}

// Expects a text that passed EhCodigoBalanca. With a width of 13 and 6 product characters,
// "2000789012504" splits into 2, 000789, 01250 and the unread check digit 4: product "789", value
// 1250.
CodigoBalancaPDV LerCodigoBalanca(const QString& codigo, const LayoutCodigoBalanca& layout) {
  CodigoBalancaPDV r;
  const QString c = codigo.trimmed();
  const QString produto = c.mid(1, layout.larguraProduto);
  const int inicioValor = layout.larguraProduto + 1;
  // A negative length would make mid return the whole rest; 0 gives an empty part, which then
  // counts as invalid.
  const QString valor = c.mid(inicioValor, std::max(0, layout.largura - 1 - inicioValor));
  if (TextoSoDigitos(produto)) {
    r.produtoValido = true;
    r.codigoProduto = QString::number(produto.toLongLong());
  }
  double v = 0;
  r.valorValido = TextoSoDigitos(valor) && LerNumeroDigitado(valor, v);
  r.valorCentavos = r.valorValido ? v : 0;
  return r;
}

double QuantidadeCodigoBalanca(double valorCentavos, double precoProduto) {
  if (!(precoProduto > 0)) return 0;
  return valorCentavos / precoProduto / 100.0;
}

double QuantidadeFinalCodigoBalanca(double quantidade, const QString& unidade) {
  const double tresCasas = txt::Arredondar(quantidade, 3);
  // The unit rule below is reached only when rounding leaves nothing: 0.005 "UN" stays 0.005,
  // while 0.0004 becomes 0.4.
  if (tresCasas > 0) return tresCasas;
  const QString u = unidade.trimmed().toUpper();
  if (quantidade < 1 && (u == QLatin1String("UN") || u == QLatin1String("PC"))) return quantidade * 1000;
  return quantidade;
}

double PesoDescontandoTara(double peso, double tara) {
  // A weight below the tare is returned whole instead of going negative: 0.3 with a tare of 0.5
  // stays 0.3.
  if (peso < tara) return peso;
  return peso - tara;
}

QString TextoLeituraBalanca(double codigo) {
  // Truncation goes toward zero, so -1.9 is read as -1 and -0.5 as 0.
  switch (static_cast<int>(std::trunc(codigo))) {
    case 0: return QStringLiteral("Time out. A balança não respondeu a tempo ou não foi detectado peso (peso zero)");
    case -1: return QStringLiteral("Peso instável. Faça outra leitura");
    case -2: return QStringLiteral("Peso negativo");
    case -9:
      return QStringLiteral("Erro de comunicação! Verifique se a balança está ligada e conectada ao computador e se as "
                            "configurações estão corretas.");
    case -10: return QStringLiteral("Sobrepeso");
    default:
      return QStringLiteral("Erro não identificado! Verifique se a balança está ligada e conectada ao computador e se "
                            "as configurações estão corretas.");
  }
}
