/*
 * Turns what is typed in a search box into a condition and a bound pattern, and joins address
 * parts into one line. LeComoTelefone tells phone from name; the matching builder then returns a
 * FiltroBuscaCliente whose two members belong together, as the condition expects its own pattern
 * in :filtro.
 */
#include "delivery/BuscaClienteDelivery.h"

#include <QStringList>

#include "shell/MenuServices.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/CondicaoBusca.h"

namespace {

// A stored phone as it is compared: without "-", blanks and brackets, upper-cased.
QString telefoneLimpo(const QString& coluna) {
  return QStringLiteral("upper(replace(replace(replace(replace(coalesce(%1, ''), '-', ''), ' ', ''), '(', ''), ')', ''))")
      .arg(coluna);
}

}  // namespace

bool LeComoTelefone(const QString& texto) {
  bool ok = false;
  // A number too large for 64 bits fails here and is treated as a name; so is "000", which reads
  // as 0.
  const qlonglong n = RemoverCaracteresEspeciais(texto).toLongLong(&ok);
  return ok && n > 0;
}

QString NumeroBuscaTelefone(const QString& texto) {
  QString numero = RemoverCaracteresEspeciais(texto);
  // Whatever the first character is, it goes: "987654321" becomes "87654321". Eleven characters
  // stay as they are.
  if (numero.size() == 9) numero.remove(0, 1);
  return numero;
}

FiltroBuscaCliente MontarBuscaTelefone(const QString& texto, ColunasTelefone colunas) {
  QStringList partes;
  QStringList nomes{QStringLiteral("cli_012"), QStringLiteral("cli_013"), QStringLiteral("cli_014")};
  if (colunas == ColunasTelefone::Celulares) nomes << QStringLiteral("celular1") << QStringLiteral("celular2");
  for (const QString& c : nomes) partes << telefoneLimpo(c) + QStringLiteral(" like :filtro");
  if (colunas == ColunasTelefone::Celulares)
    for (const char* c : {"celular1", "celular2"})
      partes << telefoneLimpo(QLatin1String(c)) + QStringLiteral(" like '9' || :filtro");
  // The outer % are added after escaping, so they remain wildcards.
  return {QStringLiteral(" and (%1) ").arg(partes.join(QStringLiteral(" or "))),
          QLatin1Char('%') + EscaparLike(NumeroBuscaTelefone(texto)) + QLatin1Char('%')};
}

FiltroBuscaCliente MontarBuscaNome(const QString& texto) {
  // With no leading %, "ana" finds "Ana Paula" but not "Mariana".
  return {QStringLiteral(" and upper(cli_002) like upper(:filtro) "), EscaparLike(texto) + QLatin1Char('%')};
}

QString TextoEnderecoEntrega(const QString& endereco, const QString& numero, const QString& bairro,
                             const QString& complemento, const QString& referencia) {
  // "Rua A", "10", "Centro", no complement and "casa" give "Rua A,10 - Centro |casa".
  QString t = endereco;
  if (!numero.isEmpty()) t += QLatin1Char(',') + numero;
  if (!bairro.isEmpty()) t += QStringLiteral(" - ") + bairro;
  if (!complemento.isEmpty()) t += QStringLiteral(" |") + complemento;
  if (!referencia.isEmpty()) t += QStringLiteral(" |") + referencia;
  return t;
}

QString TextoEnderecoPrincipalCliente(db::Connection& conexao, int idCliente) {
  auto q = AbrirConsulta(conexao,
                         QStringLiteral("select cep_004, cli_008, cep_003, cli_009, cli_007 from clientes"
                                        " where cli_001 = :cliente limit 1"),
                         ArrayDeVariant(idCliente));
  if (q->IsEmpty()) return {};
  auto v = [&](int i) { return q->Fields(i).AsString(); };
  // The fields are read by position, so the select's column order must match these arguments.
  return TextoEnderecoEntrega(v(0), v(1), v(2), v(3), v(4));
}

QString TextoEnderecoPrincipalCliente(int idCliente) {
  return TextoEnderecoPrincipalCliente(frmmenu().Conexao(), idCliente);
}
