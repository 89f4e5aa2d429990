/*
 * Renders a quote in two forms: the text of a receipt with printer tags, and a report with fields
 * and an item table. Both take the same OrcamentoImpressao and only read it. The receipt is
 * designed for 48 columns, and ReducaoColunasOrcamento says how many to take away on narrower
 * paper; that number is subtracted from the flexible part of a line while the number columns keep
 * their width.
 */
#include "sales/entry/ImpressaoOrcamento.h"

#include <QStringList>
#include <algorithm>

#include "platform/text/Format.h"
#include "shell/LayoutTexto.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLinha = QStringLiteral("</linha_simples>");

QString Moeda(double valor) { return txt::Format(QStringLiteral("R$%.2f"), {valor}); }

// An invalid date prints as nothing, leaving its label in place.
QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace

// Columns to remove from the 48-column design: 48 gives 0, 40 gives 8 and 32 gives 16. Wider paper
// also gives 0, so lines are never stretched, and a width of 25 or less keeps the full design.
int ReducaoColunasOrcamento(int colunas) {
  if (colunas <= 25) return 0;
  return std::max(48 - colunas, 0);
}

// A null `empresa` leaves out the whole company block, including the rule that closes it.
QString MontarCupomOrcamento(const OrcamentoImpressao& o, const EmpresaOrcamentoImpressao* empresa, int colunas) {
  const int d = ReducaoColunasOrcamento(colunas);
  const QString E = QStringLiteral("E");
  QStringList l;
  l << kLinha << QStringLiteral("</ce>ORÇAMENTO") << QStringLiteral("</ae>") + kLinha;
  if (empresa) {
    l << QStringLiteral("</ae>") + empresa->fantasia;
    // The street gives up the removed columns and the number keeps its 8: at 40 columns, 32 + 8
    // fill the line.
    l << AlinharTexto(empresa->rua, E, 40 - d) + AlinharTexto(empresa->numero, E, 8);
    l << AlinharTexto(empresa->bairro, E, 48 - d);
    l << QStringLiteral("FONE: ") + AlinharTexto(empresa->fone, E, 40);
    l << kLinha;
  }
  l << QStringLiteral("</ae>Nro.: %1 Data: %2").arg(o.id_orcamento).arg(Data(o.data.date()));
  l << QStringLiteral("Cliente: ") + o.nome_cliente;
  l << QStringLiteral("Vendedor: ") + o.nome_vendedor;
  l << QStringLiteral("Valor Total: ") + Moeda(o.valor_total);
  l << QStringLiteral("Desconto: ") + Moeda(o.valor_desconto);
  l << QStringLiteral("Acréscimo: ") + Moeda(o.valor_acrescimo);
  l << kLinha;
  // The heading adds up to the paper width: 17 characters of text, 10 - d spaces and 21 for the
  // value titles make 48, or 40 when d is 8. Changing a title means adjusting the 10.
  l << QStringLiteral("Descrição do item") + RepetirCaractere(QLatin1Char(' '), 10 - d) +
           QStringLiteral("Valor  Qtde.    Total");
  l << kLinha;
  for (const ItemOrcamentoImpressao& i : o.itens) {
    // The three numbers take 9 + 7 + 9 = 25 columns, which with the 23 of the description make 48.
    // These are minimum widths: a value of 1000000.00 needs 10 characters and pushes the line past
    // its width.
    const QString sufixo = txt::Format(QStringLiteral("%9.2f%7.3f%9.2f"), {i.valor_unitario, i.quantidade, i.valor_total});
    l << FormatarTextoColunas(i.descricao, 23 - d, QString(), sufixo);
  }
  l << kLinha << QStringLiteral("Validade do orçamento: ") + Data(o.data_validade) << kLinha;
  // Notes made only of spaces are left out together with their heading and rule; others are
  // printed untrimmed.
  if (!o.observacao.trimmed().isEmpty()) l << QStringLiteral("Observações: ") << o.observacao << kLinha;
  l << QStringLiteral("</corte>");
  return l.join(kCrLf);
}

// The report counterpart of the receipt. It shows the product code and the discount of each item,
// which the receipt leaves out, and keeps the notes field even when it is empty.
rel::Relatorio MontarRelatorioOrcamento(const OrcamentoImpressao& o, const QString& nomeEmpresa, const QImage& logo) {
  rel::Relatorio r(QStringLiteral("ORÇAMENTO"));
  // The name between brackets in the page header must match this key.
  r.variaveis[QStringLiteral("sNomeEmpresa")] = nomeEmpresa;
  r.cabecalho << QStringLiteral("[sNomeEmpresa]");
  // Without a logo no image block is added, so the fields come first.
  if (!logo.isNull()) {
    auto& img = r.adicionar<rel::BlocoImagem>();
    img.imagem = logo;
  }
  auto money = [](double v) { return txt::Format(QStringLiteral("%2.2m"), {v}); };
  auto& dados = r.adicionar<rel::BlocoCampos>();
  dados.porLinha = 2;
  dados.adicionar(QStringLiteral("Nro.:"), QString::number(o.id_orcamento));
  dados.adicionar(QStringLiteral("Data:"), o.data, rel::Formato::DataHora);
  dados.adicionar(QStringLiteral("Cliente:"), o.nome_cliente);
  dados.adicionar(QStringLiteral("Vendedor:"), o.nome_vendedor);
  dados.adicionar(QStringLiteral("Valor Total:"), money(o.valor_total));
  dados.adicionar(QStringLiteral("Desconto:"), money(o.valor_desconto));
  dados.adicionar(QStringLiteral("Acréscimo:"), money(o.valor_acrescimo));

  auto& t = r.adicionar<rel::BlocoTabela>();
  t.colunas = {{QStringLiteral("Código"), QStringLiteral("codigo"), 1.2},
               {QStringLiteral("Produto"), QStringLiteral("descricao"), 3.5},
               {QStringLiteral("Qtde."), QStringLiteral("quantidade"), 1, rel::Formato::Decimal3},
               {QStringLiteral("Valor Unit."), QStringLiteral("valor_unitario"), 1.2, rel::Formato::Moeda},
               {QStringLiteral("Desconto"), QStringLiteral("valor_desconto"), 1.2, rel::Formato::Moeda},
               {QStringLiteral("Total"), QStringLiteral("valor_total"), 1.2, rel::Formato::Moeda}};
  // Values go in by position and must follow the order of t.colunas above; a new column needs its
  // value at the same place here.
  for (const ItemOrcamentoImpressao& i : o.itens)
    t.adicionarLinha({i.codigo, i.descricao, i.quantidade, i.valor_unitario, i.valor_desconto, i.valor_total});

  auto& rodape = r.adicionar<rel::BlocoCampos>();
  rodape.porLinha = 1;
  rodape.adicionar(QStringLiteral("Validade:"), Data(o.data_validade));
  rodape.adicionar(QStringLiteral("Observações:"), o.observacao);
  return r;
}
