/*
 * Builds the receipt of a customer's payment and the list of open accounts as lines with printer
 * tags, joined by CR LF. Both functions fill a QStringList from their struct and lay out their
 * columns for a 48-column page by giving pieces a fixed width through esquerda, direita and
 * centro, with reais formatting the amounts. The column headings are typed out, so a width changed
 * in the rows needs the same change in the heading.
 */
#include "finance/TextosReceber.h"

#include "platform/text/Format.h"
#include "shell/LayoutTexto.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString reais(double v) { return txt::Format(QStringLiteral("R$ %.2f"), {txt::ArredondarMoeda(v)}); }
QString esquerda(const QString& t, int largura, const QString& preenchimento = QStringLiteral(" ")) {
  return AlinharTexto(t, QStringLiteral("E"), largura, preenchimento);
}
QString direita(const QString& t, int largura) { return AlinharTexto(t, QStringLiteral("D"), largura); }
QString centro(const QString& t, int largura) { return AlinharTexto(t, QStringLiteral("C"), largura); }

}  // namespace

QString MontarReciboReceber(const DadosReciboReceber& d) {
  QStringList l;
  l << QStringLiteral("</zera>") << QStringLiteral("<e>**RECIBO DE PAGAMENTO**</e>") << QStringLiteral("</linha_dupla>")
    << QStringLiteral("</ae>") + d.empresa.fantasia;
  l << esquerda(QStringLiteral("CNPJ: ") + d.empresa.cnpj, 40);
  l << esquerda(d.empresa.rua, 40) + esquerda(d.empresa.numero, 8);
  l << esquerda(d.empresa.bairro, 48);
  l << esquerda(QStringLiteral("FONE: ") + d.empresa.fone, 40);
  l << QStringLiteral("</linha_simples>");
  l << QStringLiteral("Cliente:  ") + d.cliente.nome << QStringLiteral("Endereço: ") + d.cliente.endereco
    << QStringLiteral("Bairro:   ") + d.cliente.bairro << QStringLiteral("Cidade:   ") + d.cliente.cidade
    << QStringLiteral("Telefone: ") + d.cliente.telefone << QStringLiteral("CPF:      ") + d.cliente.cpf;
  l << QStringLiteral("</ae></linha_dupla>");
  // txt::FormatDateTime takes mm for the month and nn for the minutes, while Qt's toString, used
  // for the due dates below, needs MM for the month.
  l << QStringLiteral("<n>Data do pagamento: ") + txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), d.data) +
           QStringLiteral("</n>");
  // The 15 + 13 + 18 columns of each row match the 46 of this heading. Document 123 is followed by
  // twelve dots up to its due date.
  l << QStringLiteral("</linha_simples>") << QStringLiteral("Documento      Dt Vencimento        Valor pago");
  for (const LinhaRecibo& r : d.linhas)
    l << QStringLiteral("</ae>") + esquerda(r.documento, 15, QStringLiteral(".")) +
             esquerda(r.vencimento.toString(QStringLiteral("dd/MM/yyyy")), 13) + direita(reais(r.pagamento), 18);
  l << QStringLiteral("</linha_simples>")
    << QStringLiteral("Forma de Pgto:") + d.formaPagamento + QStringLiteral("     ") + reais(d.valorPago);
  l << QStringLiteral("</linha_simples>") << QStringLiteral("</ce>") + d.infoSistema
    << QStringLiteral("Versão ") + d.versao;
  l << QStringLiteral("</linha_simples>") << QString() << QString() << QStringLiteral("</corte>");
  return l.join(CRLF);
}

QString MontarPendentesReceber(const DadosPendentesReceber& d) {
  QStringList l;
  l << QStringLiteral("</zera></ae>") + centro(d.fantasia, 48);
  l << centro(QStringLiteral("Impressão: ") + txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), d.impressao) +
                  QStringLiteral(" Operador: ") + d.operador,
              48);
  l << QStringLiteral("CLIENTE: ") + d.cliente.left(35);
  l << centro(QStringLiteral("PAGAMENTO DE CONTAS"), 48) << QStringLiteral("</linha_simples>")
    << QStringLiteral("CONTA            TOTAL          PAGO    RESTANTE") << QStringLiteral("</linha_simples>");
  // The sums keep the unrounded row values and are rounded once when printed; restante is summed
  // from the rows, not derived from the other two, and an empty list gives three zero totals.
  double total = 0, pago = 0, restante = 0;
  // 8 + 14 + 14 + 12 fill the 48 columns, so each amount ends under the last letter of its
  // heading.
  for (const LinhaPendente& r : d.linhas) {
    l << esquerda(QString::number(r.idCReceber), 8) + direita(reais(r.valor), 14) + direita(reais(r.pago), 14) +
             direita(reais(r.restante), 12);
    total += r.valor;
    pago += r.pago;
    restante += r.restante;
  }
  l << QStringLiteral("</linha_simples>");
  // The three labels are padded to 16, which with 32 for the amount makes 48.
  l << QStringLiteral("TOTAL GERAL:    ") + direita(reais(total), 32);
  l << QStringLiteral("TOTAL PAGO:     ") + direita(reais(pago), 32);
  l << QStringLiteral("TOTAL RESTANTE: ") + direita(reais(restante), 32);
  l << QStringLiteral("</linha_simples>") << QStringLiteral("</corte>");
  return l.join(CRLF);
}
