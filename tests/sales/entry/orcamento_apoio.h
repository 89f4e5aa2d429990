/*
 * Builds the database rows and the open editor that the quote tests start from. SetUp runs the
 * base fixture first, then replaces the quotes, customers and payment methods it owns and creates
 * the dialog script. A test then either writes a quote straight into the tables with orcamento(),
 * or goes through the editor with abrir(), novo() and lancar(), in that order. Messages and
 * questions must be scripted on dialogos before the call that raises them. Results are read back
 * from the database as short strings.
 */
#pragma once
// The quote screens under test: the table service's ground (products, users,
// fixed clock 10/05/2026), the sale forms registered, a seller (40) who also
// identifies for the editor, customers of two companies, products with their
// three price tables, payment methods, and the dialogs scripted. Header only.
#include <gtest/gtest.h>

#include <QDialog>
#include <memory>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "VendaMesaFixture.h"
#include "sales/entry/RegistroFormularios.h"
#include "sales/entry/TfrmOrcamento.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace kvtest {

inline const QString kAtencao = QStringLiteral("Atenção");

// A line of a quote written directly: product, quantity, price, discount.
struct LinhaTeste {
  int produto;
  // The discount belongs to the whole line, not to each unit: 3 x 8.5 with a discount of 8.5
  // totals 17.
  double quantidade, preco, desconto = 0;
};

class OrcamentoFixture : public VendaMesaFixture {
 protected:
  void SetUp() override {
    VendaMesaFixture::SetUp();
    ensureQApplication();
    RegistrarFormulariosLancamentoVenda();
    // Lines go before quotes, and the tests that count quotes rely on the table starting empty.
    // The customers' second name column differs from the first on purpose: the quote mark and
    // NATURAL are only there, so a search for them shows which column is read.
    conn().execScript(QStringLiteral(
        "delete from orcamento_item; delete from orcamento; delete from clientes where cli_001 between 70 and 79;"
        "delete from formapgto where for_001 between 80 and 89;"
        "insert into clientes (cli_001, emp_001, cli_002, cli_003, limite_credito, sit_001) values"
        " (70, 1, 'MARIA SILVA', 'MARIA SILVA', 150.5, 4), (71, 1, 'JOSE DAVILA', 'JOSE D''AVILA', null, 4),"
        " (72, 1, 'MERCADO 100%', 'MERCADO 100% NATURAL', 0, 4), (73, 1, 'MERCADO 1000', 'MERCADO 1000 NATURAL', 0, 4),"
        " (74, 1, 'ANA PAULA', 'Ana Paula', 0, 4), (79, 2, 'OUTRA LOJA', 'OUTRA LOJA', 75, 4);"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values"
        " (82, 1, 'BOLETO', 1, 4), (81, 1, 'INATIVA', 1, 3), (83, 1, 'PIX', 1, 4), (84, 2, 'OUTRA', 1, 4);"));
    usuario(40, QStringLiteral("JOAO VENDEDOR"), {QStringLiteral("b_permite_acesso_orcamento")});
    // Wholesale prices are 7.333 for 9501 and 5 for 9503, with none given for 9502. The three
    // decimals of 7.333 make any rounding show up in a total.
    produto({.id = 9501, .nome = QStringLiteral("FEIJAO CARIOCA"), .preco = 8.5, .codigo = QStringLiteral("1001"),
             .valorAtacado = 7.333});
    produto({.id = 9502, .nome = QStringLiteral("ARROZ INTEGRAL PARBOILIZADO 5KG"), .preco = 20,
             .codigo = QStringLiteral("1002")});
    produto({.id = 9503, .nome = QStringLiteral("OLEO"), .preco = 6, .codigo = QStringLiteral("1003"), .valorAtacado = 5});
    // In the second table 9501 and 9502 have a price and 9503 has zero.
    conn().execScript(QStringLiteral(
        "update materiais set valor_tabela2 = 9 where mat_001 = 9501;"
        "update materiais set valor_tabela2 = 22 where mat_001 = 9502;"
        "update materiais set valor_tabela2 = 0 where mat_001 = 9503;"));
    dialogos = std::make_unique<ScriptedDialogs>();
  }
  void TearDown() override {
    dialogos.reset();
    VendaMesaFixture::TearDown();
  }

  // The editor, after the seller 40 identified.
  std::unique_ptr<TfrmOrcamento> abrir(int id = 0) {
    // The reply has to be queued before the editor is built, because the constructor itself asks
    // for identification and aborts without it.
    identificacao->respostas = {40};
    auto f = std::make_unique<TfrmOrcamento>(nullptr, id);
    f->FormShow();
    return f;
  }
  // F2 with the seller and the customer.
  static void novo(TfrmOrcamento& f, int vendedor = 40, int cliente = 70) {
    f.acIncluirExecute();
    // Zero leaves the field empty, which is how a test reaches the missing seller or customer
    // message. Setting a value runs the name lookup at once.
    if (vendedor) f.qrOrcamento->FieldByName(QStringLiteral("id_usuario")).setAsInteger(vendedor);
    if (cliente) f.qrOrcamento->FieldByName(QStringLiteral("id_cliente")).setAsInteger(cliente);
  }
  // A line typed: the code looked up, the quantity (and discount) typed, "Inserir item".
  static void lancar(TfrmOrcamento& f, const QString& codigo, double quantidade, double desconto = 0) {
    f.edCodigoProduto->setText(codigo);
    // The lookup runs before the figures are typed, since it fills in the unit price that
    // CalcularTotalItem needs.
    f.edCodigoProdutoExit();
    f.edQuantidade->setValue(quantidade);
    f.edDesconto->setValue(desconto);
    f.CalcularTotalItem();
    f.btInserirItemClick();
  }
  // A quote written directly: header and lines (product, quantity, price, discount).
  void orcamento(int id, int situacao = 0, const QString& tipo = QStringLiteral("P"), const QDate& validade = QDate(),
                 const QVector<LinhaTeste>& linhas = {{9501, 1, 10}}, int cliente = 70, double desconto = 0,
                 double acrescimo = 0, const QDateTime& data = QDateTime()) {
    // The header total is derived from the lines: {9501, 2, 100} with a header discount of 5 gives
    // 200 - 5 = 195.
    double soma = 0;
    for (const LinhaTeste& l : linhas) soma += l.quantidade * l.preco - l.desconto;
    // Two instalments are stored so that a dialog starting at 1 can be told from one reading the
    // row. An invalid validity is written as null, and without a date the quote is stamped id
    // seconds after the fixed clock.
    ExecutarSQLParametros(
        QStringLiteral("insert into orcamento (id_orcamento, id_empresa, id_cliente, data, id_usuario, valor_total,"
                       " valor_desconto, valor_acrescimo, id_situacao, parcelas, data_validade, tipo_fechamento)"
                       " values (:ID, 1, :CLI, :DATA, 40, :TOT, :DESC, :ACR, :SIT, 2, :VAL, :TIPO)"),
        ArrayDeVariant(id, cliente, data.isValid() ? data : kAgora.addSecs(id), soma - desconto + acrescimo, desconto,
                       acrescimo, situacao, validade.isValid() ? QVariant(validade) : QVariant(), tipo));
    int item = 0;
    for (const LinhaTeste& l : linhas)
      ExecutarSQLParametros(
          QStringLiteral("insert into orcamento_item (id_orcamento, item, id_empresa, id_material, quantidade,"
                         " valor_unitario, valor_total, valor_desconto, valor_acrescimo)"
                         " values (:ID, :ITEM, 1, :MAT, :QTD, :UNI, :TOT, :DESC, 0)"),
          ArrayDeVariant(id, ++item, l.produto, l.quantidade, l.preco, l.quantidade * l.preco - l.desconto, l.desconto));
  }
  // The quote's line numbers, in order ("1,3,4").
  QString itens(int id) {
    // With no lines the aggregate is null, and the tests see that as "-".
    return valor(QStringLiteral("select string_agg(item::text, ',' order by item) from orcamento_item"
                                " where id_orcamento = %1")
                     .arg(id));
  }

  std::unique_ptr<ScriptedDialogs> dialogos;
};

}  // namespace kvtest
