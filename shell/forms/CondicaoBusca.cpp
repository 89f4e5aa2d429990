/*
 * Turns a column and a typed text into a condition with one named parameter and its value, chosen
 * by the column's type. The caller runs EscaparLike and adds the wildcards beforehand, because
 * MontarCondicaoBusca binds padraoTexto as it receives it.
 */
#include "shell/forms/CondicaoBusca.h"

#include "platform/text/Format.h"
#include "platform/ui/db/DataSource.h"

QString EscaparLike(QString texto) {
  // The backslash must go first: after the others, it would double the ones they add, turning 50\%
  // into 50\\%.
  texto.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  texto.replace(QLatin1Char('%'), QLatin1String("\\%"));
  texto.replace(QLatin1Char('_'), QLatin1String("\\_"));
  return texto;
}

CondicaoBusca MontarCondicaoBusca(const QString& coluna, db::FieldType tipo, const QString& texto,
                                  const OpcoesBusca& opcoes) {
  CondicaoBusca c;
  if (dbui::campoNumerico(tipo)) {
    double numero = 0;
    if (!txt::TryStrToFloat(texto, numero)) {
      c.valida = false;
      return c;
    }
    int inteiro = 0;
    c.parametro = QStringLiteral("numero");
    c.valor = txt::TryStrToInt(texto, inteiro) ? QVariant(inteiro) : QVariant(numero);
    c.condicao = QStringLiteral("%1 = :numero").arg(coluna);
  } else if (tipo == db::FieldType::Boolean && opcoes.booleanoSemCondicao) {
    // nothing to compare
  } else if (dbui::campoTexto(tipo)) {
    c.parametro = QStringLiteral("busca");
    // For a text column the pattern alone counts; texto is not looked at.
    c.valor = opcoes.padraoTexto;
    c.condicao = (opcoes.semAcentos ? QStringLiteral("upper(remove_acentos(%1)) like upper(:busca)")
                                    : QStringLiteral("upper(%1) like upper(:busca)"))
                     .arg(coluna);
  } else {
    c.parametro = QStringLiteral("valor");
    c.valor = texto;
    c.condicao = QStringLiteral("%1 = :valor").arg(coluna);
  }
  return c;
}
