// The payables control: the status on the server's date, each filter, the
// total, the buttons' refusals, the edit dialog's checks, the cancellation
// (return credits lowering each customer's balance, a change made meanwhile on
// another terminal refusing everything), the reversal of bank and cash
// payments of this and an earlier session, and the A4 report.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <optional>

#include "../receber_apoio.h"
#include "EdicaoGrade.h"
#include "PdfTexto.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "finance/forms/TfrmContasPagarPagamento.h"
#include "finance/forms/TfrmControleContasPagar.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"
#include "shell/Permissoes.h"
#include "shell/forms/FormFactory.h"

namespace {

using Controle = TfrmControleContasPagar;

// One row of cpagar to insert. Tests build it with designated initializers, which must name fields
// in declaration order, so a new or moved field has to keep the existing calls in order. The
// defaults make a pending payable of 10.00, entered on 1 March and due on 20 March 2027, ten days
// after the server's date in these tests.
struct Conta {
  QString documento = QStringLiteral("DOC");
  double valor = 10.0;
  QDate vencimento = QDate(2027, 3, 20);
  // Codes these tests use: 4 is pending, 7 paid, 2 cancelled. A row with 9 is never listed.
  int situacao = 4;
  QDate lancamento = QDate(2027, 3, 1);
  int nota = 55;
  QString descricao = QStringLiteral("BOLETO");
  int fornecedor = 900;
  int conta = 900;
  int especie = 0;
  // It fills two columns together: above 0 sets tipo_devolucao to true and id_cliente to the
  // customer, while 0 gives false and a null customer.
  int cliente = 0;  // above 0: a return credit of that customer
};

// Shared ground for the cases: known suppliers, accounts and balances, a scripted identification
// dialog, and helpers that write payables directly or pay them through the payment form's own
// code.
class ControlePagarTest : public recebertest::ReceberTest {
 protected:
  // The base set-up runs first because the script below uses its connection.
  void SetUp() override {
    ReceberTest::SetUp();
    // The figures are baselines for later sums: the bank account starts at 500 and customers 50
    // and 51 at 50 of return credit each. Account 902 exists but has b_pagar false, so the
    // payables screens must treat it as not found.
    conn().execScript(QStringLiteral(
        "delete from cpagar; delete from movimentocontacorrente; delete from contacorrente;"
        "delete from fornecedor where id_fornecedor in (900, 901);"
        "insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, tipo_pessoa, id_situacao, data_cadastro, "
        "  id_usuario_cadastro) values (900, 1, 'DISTRIBUIDORA SUL', 'J', 4, localtimestamp, 1), "
        "  (901, 1, 'GAS NORTE', 'J', 4, localtimestamp, 1);"
        "insert into conta (id_conta, id_empresa, descricao, b_pagar, b_receber, id_situacao) values "
        "  (900, 1, 'MERCADORIAS', true, false, 4), (901, 1, 'FRETES', true, false, 4), "
        "  (902, 1, 'SO RECEBER', false, true, 4);"
        "insert into contacorrente (id_contacorrente, id_empresa, agencia, conta, banco, saldo, id_situacao) values "
        "  (1, 1, '0001', '12345-6', 'BANCO DO BRASIL', 500, 4);"
        "update clientes set saldo_devolucao = 50 where cli_001 in (50, 51);"));
    // Stands in for the identification dialog. It records the right asked for and hands back user
    // 11, different from the user 10 of the payments, so a test can tell which of the two was
    // written. The answer is read from identifica_ at call time, so a test may change it after
    // SetUp.
    anterior_ = DefinirDialogoIdentificacao([this](QWidget*, const QString& campo, int& id) {
      pedidos_ << campo;
      id = 11;
      return identifica_;
    });
  }
  // The handler captures this fixture, so the previous one must be put back before the fixture is
  // destroyed, or a later form would call into a dead object.
  void TearDown() override {
    DefinirDialogoIdentificacao(anterior_);
    ReceberTest::TearDown();
  }

  // Inserts the row with plain SQL and returns its new id. The amount goes to both valor_nota and
  // valor. A row created with situacao 7 merely carries the code: it has no payment date, cash
  // item or bank movement, so a test that reverses a payment must create it with pagarPor instead.
  int pagar(const Conta& c) {
    auto r = conn().exec(
        QStringLiteral("insert into cpagar (id_empresa, id_fornecedor, data, id_conta, nota, valor_nota, descricao, "
                       "  valor, data_vencimento, documento, especie, parcela_nota, id_usuario, valor_pago, "
                       "  valor_desconto, valor_acrescimo, id_situacao, tipo_devolucao, id_cliente) "
                       "values (1, $1, $2, $3, $4, $5, $6, $5, $7, $8, $9, 1, 10, 0, 0, 0, $10, $11, $12) "
                       "returning id_cpagar"),
        {c.fornecedor, c.lancamento, c.conta, c.nota, c.valor, c.descricao, c.vencimento, c.documento, c.especie,
         c.situacao, c.cliente > 0, c.cliente > 0 ? QVariant(c.cliente) : QVariant()});
    return r->value(0, 0).toInt();
  }
  // Calls FormShow directly, so the list is loaded without a window being shown or a modal loop
  // started. The caller owns the form.
  std::unique_ptr<Controle> abrir() {
    auto f = std::make_unique<Controle>(nullptr);
    f->FormShow();
    return f;
  }
  // Reads the document numbers in the list's own order, so comparisons with it check order as well
  // as content.
  static QStringList documentos(Controle& f) {
    QStringList l;
    for (f.cdsContas->First(); !f.cdsContas->Eof(); f.cdsContas->Next())
      l << f.cdsContas->FieldByName(QStringLiteral("documento")).AsString();
    // The walk leaves the cursor past the last row; going back to the first keeps the dataset
    // usable for the caller.
    f.cdsContas->First();
    return l;
  }
  // MarcarSelecao acts on the current row, so the row is located first. The ASSERT returns from
  // this helper alone: on a missing id nothing is ticked and the calling test goes on, already
  // marked as failed.
  static void marcar(Controle& f, int id) {
    ASSERT_TRUE(f.cdsContas->Locate(QStringLiteral("id_cpagar"), id)) << id;
    f.MarcarSelecao(true);
  }
  // Pays the payables as the payment form's confirmation does.
  void pagarPor(const QVector<int>& ids, bool caixa, int idCaixa = 5, double valor = 10.0) {
    // Built by hand and given to GravarPagamento, so the rows, movements and balances are those a
    // real payment leaves behind.
    TfrmContasPagarPagamento::Pagamento p;
    // The same amount goes to every id, so payables of different amounts need separate calls. The
    // default of 10.0 matches the default amount in Conta.
    for (int id : ids) p.linhas.push_back({id, 900, QStringLiteral("PAGO"), 0, 0, valor, agoraServidor});
    p.caixa = caixa;
    p.idCaixa = idCaixa;
    p.idFormaPgto = 3;
    // Filled for cash payments too; with caixa true the bank balance is still left alone, as the
    // reversal test checks.
    p.idContaCorrente = 1;
    p.idUsuario = 10;
    p.observacao = QStringLiteral("PAGAMENTO");
    TfrmContasPagarPagamento::GravarPagamento(conn(), p);
  }
  // The payment-related columns of one payable as a single line. Nulls read as 0, so a payable
  // with no trace of payment gives "4|0|0|0|0|true|0": pending, nothing paid, no session, no cash
  // item, no bank movement, no payment date, no payer.
  QString estado(int id) {
    return linhas(QStringLiteral("select id_situacao, coalesce(valor_pago, 0), coalesce(id_caixa, 0), "
                                 "  coalesce(itemcaixaitem, 0), coalesce(id_movimentocc, 0), data_pagamento is null, "
                                 "  coalesce(id_usuario_pagamento, 0) from cpagar where id_cpagar = %1")
                      .arg(id));
  }

  // The handler in force before SetUp, kept for TearDown.
  DialogoIdentificacao anterior_;
  // Rights requested from the identification dialog, in order of request.
  QStringList pedidos_;
  // What the scripted dialog answers; false means nobody identified himself.
  bool identifica_ = true;
};

// Goes through the factory by class name, as a refusal has to stop the creation itself. The single
// entry in pedidos_ shows that the right was asked for exactly once.
TEST_F(ControlePagarTest, NobodyIdentifiedShowsNoForm) {
  identifica_ = false;
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmControleContasPagar"), nullptr), ui::AbortException);
  EXPECT_EQ(pedidos_, QStringList{QStringLiteral("b_acesso_cpagar_creceber")});
}

TEST_F(ControlePagarTest, TheInitialFilterAndTheTotalShownOnlyAfterASearch) {
  pagar({.documento = QStringLiteral("A"), .valor = 12.5});
  // Entered more than a year before the proposed period, so finding it in the first list proves
  // that the dates shown are not applied while every date is selected.
  pagar({.documento = QStringLiteral("B"), .valor = 7.25, .lancamento = QDate(2026, 1, 1)});
  auto f = abrir();
  EXPECT_TRUE(f->rbTodasDatas->isChecked());
  EXPECT_FALSE(f->dtInicial->isEnabled());
  EXPECT_FALSE(f->cbTipoData->isEnabled());
  // The proposed period runs from the first of the server's month to the server's day, 10 March.
  EXPECT_EQ(f->dtInicial->date(), QDate(2027, 3, 1));
  EXPECT_EQ(f->dtFinal->date(), QDate(2027, 3, 10));
  EXPECT_EQ(f->cbTipoData->currentText(), QStringLiteral("Lançamento"));
  EXPECT_EQ(f->cbCampo->currentText(), QStringLiteral("Nota"));
  EXPECT_EQ(f->cbSituacao->currentText(), QStringLiteral("Todos"));
  EXPECT_EQ(f->id_usuario_contas_pagar, 11);  // who identified himself, not the signed-in user
  EXPECT_EQ(documentos(*f), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  // The rows are already loaded here, yet the total waits for the filter button. It is then 12.50
  // + 7.25 = 19.75.
  EXPECT_TRUE(f->lbTotalGeral->text().isEmpty());
  f->btFiltrarClick();
  EXPECT_EQ(f->lbTotalGeral->text(), QStringLiteral("R$ 19,75"));
  f->rbIntervaloDatas->setChecked(true);
  EXPECT_TRUE(f->dtInicial->isEnabled());
}

// In the list only the ticks change: a click on a row's box ticks it, and the
// other cells are not edited.
TEST_F(ControlePagarTest, OnlyTheTicksChangeInTheList) {
  // Row 0 of the grid is taken to be this payable below, which relies on the list showing A before
  // B.
  const int a = pagar({.documento = QStringLiteral("A")});
  pagar({.documento = QStringLiteral("B")});
  auto f = abrir();
  dbui::DBGrid& g = *f->cxGrid;
  for (const char* campo : {"data_vencimento", "nome_fornecedor", "descricao", "valor", "status_pag"})
    EXPECT_FALSE(kvtest::CelulaEditavel(g, 0, QString::fromLatin1(campo))) << campo;
  EXPECT_FALSE(kvtest::EditarCelula(g, 0, QStringLiteral("valor"), QStringLiteral("1,00")));
  const QModelIndex caixa = g.gridModel()->index(0, kvtest::ColunaDaGrade(g, QStringLiteral("selecionado")));
  // A click on a check box reaches the model as a change of Qt::CheckStateRole, so the test sends
  // that change directly. The result is read back through RegistrosSelecionados, which shows that
  // the tick reached the form and not just the cell.
  EXPECT_TRUE(g.gridModel()->setData(caixa, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(f->RegistrosSelecionados(), QVector<int>{a});
  EXPECT_TRUE(g.gridModel()->setData(caixa, Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_TRUE(f->RegistrosSelecionados().isEmpty());
}

TEST_F(ControlePagarTest, TheStatusFollowsTheServersDate) {
  // This computer's clock is two days ahead: the status must not follow it.
  agora = QDateTime(QDate(2027, 3, 12), QTime(9, 0));
  // With the server on 10 March, the days 9, 10 and 11 give overdue, due today and pending. Had
  // the local date of 12 March been used, all three would read VENCIDO. The paid and cancelled
  // rows share the 9 March due date with ONTEM, so they show that the situation is looked at
  // before the date.
  struct Caso {
    const char* documento;
    QDate vencimento;
    int situacao;
    int codigo;
    const char* texto;
  } casos[] = {{"ONTEM", QDate(2027, 3, 9), 4, 1, "VENCIDO"},     {"HOJE", QDate(2027, 3, 10), 4, 2, "VENCE HOJE"},
               {"AMANHA", QDate(2027, 3, 11), 4, 3, "PENDENTE"},  {"PAGA", QDate(2027, 3, 9), 7, 0, "PAGO"},
               {"CANCELADA", QDate(2027, 3, 9), 2, 4, "CANCELADO"}};
  for (const Caso& c : casos)
    pagar({.documento = QString::fromLatin1(c.documento), .vencimento = c.vencimento, .situacao = c.situacao});
  auto f = abrir();
  for (const Caso& c : casos) {
    // Found by document and not by position, so this test does not depend on the list's order.
    ASSERT_TRUE(f->cdsContas->Locate(QStringLiteral("documento"), QString::fromLatin1(c.documento)));
    EXPECT_EQ(f->cdsContas->FieldByName(QStringLiteral("cod_status_pag")).AsInteger(), c.codigo) << c.documento;
    EXPECT_EQ(f->cdsContas->FieldByName(QStringLiteral("status_pag")).AsString(), QString::fromUtf8(c.texto))
        << c.documento;
  }
}

TEST_F(ControlePagarTest, EachFilter) {
  // Entered on 28 February, one day before the entry-date case begins, so it must fall outside
  // that period.
  pagar({.documento = QStringLiteral("55/1"), .vencimento = QDate(2027, 3, 9), .lancamento = QDate(2027, 2, 28)});
  // Note 0 is what a non-numeric note search is expected to find. The apostrophe and percent signs
  // check that typed text is neither taken as SQL nor as a wildcard.
  pagar({.documento = QStringLiteral("A%B"), .vencimento = QDate(2027, 3, 10), .lancamento = QDate(2027, 3, 1),
         .nota = 0, .descricao = QStringLiteral("D'AGUA 100%")});
  // Its document and description differ from those of the previous row in the character where that
  // row has % or an apostrophe, so an unescaped wildcard would bring back both rows.
  pagar({.documento = QStringLiteral("AXB"), .vencimento = QDate(2027, 3, 11), .situacao = 7,
         .lancamento = QDate(2027, 3, 5), .nota = 77, .descricao = QStringLiteral("D_AGUA"), .fornecedor = 901});
  pagar({.documento = QStringLiteral("C_1"), .vencimento = QDate(2027, 4, 1), .situacao = 2,
         .lancamento = QDate(2027, 3, 6), .conta = 901});
  // In no expected list below, not even the one without filters.
  pagar({.documento = QStringLiteral("EXCLUIDA"), .situacao = 9});
  // Paid at 18:00, so a period whose last day is 6 March has to reach the end of that day and not
  // stop at its midnight.
  conn().exec(QStringLiteral("update cpagar set data_pagamento = '2027-03-06 18:00' where documento = 'AXB'"));
  // Cancelled at exactly midnight, the first instant after a period ending on 6 March. An upper
  // limit that included the next day's midnight would wrongly list it.
  conn().exec(QStringLiteral("update cpagar set data_cancelamento = '2027-03-07 00:00' where documento = 'C_1'"));
  auto f = abrir();
  // One search and the documents it must list, in order. The numbers are combo box positions.
  // Dates: 0 entry, 1 due, 2 payment, 3 cancellation. Text field: 0 note, 1 document, 2
  // description. Situation: 0 all, 1 pending, 2 overdue, 3 paid, 4 cancelled. The overdue filter
  // also takes in what falls due on the server's day, so A%B is found there although its status
  // reads VENCE HOJE. An empty text applies no text filter.
  struct Caso {
    const char* nome;
    int tipoData;  // -1: every date
    QDate inicio, fim;
    int campo;
    const char* texto;
    int situacao;
    const char* fornecedor;
    const char* conta;
    QStringList esperados;
  } casos[] = {
      {"todas", -1, {}, {}, 0, "", 0, "", "", {"55/1", "A%B", "AXB", "C_1"}},
      {"lancamento ate o fim do dia", 0, QDate(2027, 3, 1), QDate(2027, 3, 5), 0, "", 0, "", "", {"A%B", "AXB"}},
      {"vencimento", 1, QDate(2027, 3, 10), QDate(2027, 3, 31), 0, "", 0, "", "", {"A%B", "AXB"}},
      {"pagamento", 2, QDate(2027, 3, 6), QDate(2027, 3, 6), 0, "", 0, "", "", {"AXB"}},
      {"cancelamento sem o dia seguinte", 3, QDate(2027, 3, 1), QDate(2027, 3, 6), 0, "", 0, "", "", {}},
      {"cancelamento", 3, QDate(2027, 3, 7), QDate(2027, 3, 7), 0, "", 0, "", "", {"C_1"}},
      {"nota", -1, {}, {}, 0, " 77 ", 0, "", "", {"AXB"}},
      {"nota que nao e numero", -1, {}, {}, 0, "abc", 0, "", "", {"A%B"}},
      {"documento", -1, {}, {}, 1, "55/", 0, "", "", {"55/1"}},
      {"documento com curinga", -1, {}, {}, 1, "%", 0, "", "", {"A%B"}},
      {"documento com sublinhado", -1, {}, {}, 1, "_", 0, "", "", {"C_1"}},
      {"historico com aspas", -1, {}, {}, 2, "D'AGUA", 0, "", "", {"A%B"}},
      {"historico com sublinhado", -1, {}, {}, 2, "D_", 0, "", "", {"AXB"}},
      {"pendentes", -1, {}, {}, 0, "", 1, "", "", {"55/1", "A%B"}},
      {"vencidas ate agora", -1, {}, {}, 0, "", 2, "", "", {"55/1", "A%B"}},
      {"pagas", -1, {}, {}, 0, "", 3, "", "", {"AXB"}},
      {"canceladas", -1, {}, {}, 0, "", 4, "", "", {"C_1"}},
      {"fornecedor", -1, {}, {}, 0, "", 0, "901", "", {"AXB"}},
      {"conta", -1, {}, {}, 0, "", 0, "", "901", {"C_1"}},
      {"fornecedor e conta", -1, {}, {}, 0, "", 0, "900", "900", {"55/1", "A%B"}},
  };
  // The same form serves all the cases, so each one sets every control again, or a filter would
  // leak into the next. The date boxes may keep old values when every date is selected, because
  // they are then ignored.
  for (const Caso& c : casos) {
    (c.tipoData < 0 ? f->rbTodasDatas : f->rbIntervaloDatas)->setChecked(true);
    if (c.tipoData >= 0) {
      f->cbTipoData->setCurrentIndex(c.tipoData);
      f->dtInicial->setDate(c.inicio);
      f->dtFinal->setDate(c.fim);
    }
    f->cbCampo->setCurrentIndex(c.campo);
    f->edTexto->setText(QString::fromUtf8(c.texto));
    f->cbSituacao->setCurrentIndex(c.situacao);
    f->edCodFornecedor->setText(QString::fromLatin1(c.fornecedor));
    // Setting the text does not apply the code; this check turns it into the cod_fornecedor used
    // by the search. An empty text clears the filter: the "conta" case, run right after supplier
    // 901, must find C_1, which belongs to supplier 900.
    f->ChecarFornecedor();
    f->edCodConta->setText(QString::fromLatin1(c.conta));
    f->ChecarConta();
    f->btFiltrarClick();
    EXPECT_EQ(documentos(*f), c.esperados) << c.nome;
  }
  // Codes that are not found: the field and the filter cleared.
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Fornecedor não encontrada(o)!"));
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Conta não encontrada(o)!"));
    f->edCodFornecedor->setText(QStringLiteral("999"));
    f->ChecarFornecedor();
    // An existing account, but one for receivables, so it gets the same answer as a missing code.
    f->edCodConta->setText(QStringLiteral("902"));
    f->ChecarConta();
  }
  EXPECT_EQ(f->cod_fornecedor, 0);
  EXPECT_TRUE(f->edCodFornecedor->text().isEmpty());
  EXPECT_EQ(f->cod_conta, 0);
}

// In the mixed selections one unsuitable payable is enough to refuse the whole action, even with a
// suitable one ticked beside it.
TEST_F(ControlePagarTest, EachButtonsRefusalsWriteNothing) {
  const int pendente = pagar({.documento = QStringLiteral("P")});
  const int pendente2 = pagar({.documento = QStringLiteral("P2")});
  const int paga = pagar({.documento = QStringLiteral("G"), .situacao = 7});
  const int cancelada = pagar({.documento = QStringLiteral("C"), .situacao = 2});
  // A copy of the whole table as text; any column changed by a refused action would show up in the
  // comparisons below.
  const QString antes = linhas(QStringLiteral("select * from cpagar order by id_cpagar"));
  using Acao = void (Controle::*)();
  // The action is a pointer to a member function, so one loop can drive the four buttons. An empty
  // selection tests the button with nothing ticked.
  struct Caso {
    Acao acao;
    QVector<int> marcados;
    const char* mensagem;
  } casos[] = {
      {&Controle::btAlterarClick, {}, "É necessário selecionar apenas um registro para editar!"},
      {&Controle::btAlterarClick, {pendente, pendente2}, "É necessário selecionar apenas um registro para editar!"},
      {&Controle::btAlterarClick, {paga}, "Não é possivel editar conta paga!"},
      {&Controle::btAlterarClick, {cancelada}, "Não é possivel editar uma conta cancelada!"},
      {&Controle::btPagamentoClick, {pendente, paga}, "Não é possivel efetuar o pagamento pois uma conta já paga foi selecionada!"},
      {&Controle::btPagamentoClick, {cancelada}, "Não é possivel efetuar o pagamento pois uma conta cancelada foi selecionada!"},
      {&Controle::btPagamentoClick, {}, "Nenhum item selecionado!"},
      {&Controle::btCancelarClick, {pendente, paga}, "Não é possivel excluir a(s) conta(s) pois uma conta paga foi selecionada!"},
      {&Controle::btCancelarClick, {pendente, cancelada}, "Não é possivel excluir a(s) conta(s) pois uma conta já cancelada foi selecionada!"},
      {&Controle::btCancelarClick, {}, "Nenhum item selecionado!"},
      {&Controle::btEstornoClick, {paga, pendente}, "Não é possivel estornar a(s) conta(s) pois uma conta não paga foi selecionada!"},
      {&Controle::btEstornoClick, {paga, cancelada}, "Não é possivel estornar a(s) conta(s) pois uma conta cancelada foi selecionada!"},
      {&Controle::btEstornoClick, {}, "Nenhum item selecionado!"},
  };
  for (const Caso& c : casos) {
    // A fresh form for each case, so ticks from the previous one do not carry over.
    auto f = abrir();
    for (int id : c.marcados) marcar(*f, id);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    (f.get()->*c.acao)();
    // One dialog and no more: a refusal must not be followed by the confirmation question.
    EXPECT_EQ(d.shown().size(), 1u) << c.mensagem;
  }
  EXPECT_EQ(linhas(QStringLiteral("select * from cpagar order by id_cpagar")), antes);
  // Answering No to the questions writes nothing either.
  auto f = abrir();
  marcar(*f, pendente);
  {
    // This selection is valid, so the question is reached and the answer alone stops the
    // cancellation.
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma o cancelamento da(s) conta(s) selecionada(s)?")).answer(ui::No);
    f->btCancelarClick();
  }
  EXPECT_EQ(linhas(QStringLiteral("select * from cpagar order by id_cpagar")), antes);
}

TEST_F(ControlePagarTest, CancellingLowersEachReturnCreditsCustomer) {
  const int a = pagar({.documento = QStringLiteral("DEV50"), .valor = 12.0, .cliente = 50});
  const int b = pagar({.documento = QStringLiteral("DEV51"), .valor = 8.5, .cliente = 51});
  // Has no customer, so cancelling it must change no balance.
  const int c = pagar({.documento = QStringLiteral("FORN"), .valor = 30.0});
  // Belongs to customer 50 as well but stays unticked. That customer must therefore lose 12.00
  // alone, 50 - 12 = 38, and not 17. Customer 51 goes to 50 - 8.5 = 41.5.
  const int fica = pagar({.documento = QStringLiteral("FICA"), .valor = 5.0, .cliente = 50});
  auto f = abrir();
  for (int id : {a, b, c}) marcar(*f, id);
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma o cancelamento da(s) conta(s) selecionada(s)?")).answer(ui::Yes);
    f->btCancelarClick();
  }
  EXPECT_EQ(linhas(QStringLiteral("select cli_001, saldo_devolucao from clientes where cli_001 in (50, 51) "
                                  "order by cli_001")),
            QStringLiteral("50|38\n51|41.5"));
  EXPECT_EQ(linhas(QStringLiteral("select documento, id_situacao, data_cancelamento, coalesce(id_usuario_cancelamento, 0) "
                                  "from cpagar order by id_cpagar")),
            // The supervisor who identified himself (11) is recorded, not the signed-in user.
            QStringLiteral("DEV50|2|2027-03-10T10:15:30.000|11\nDEV51|2|2027-03-10T10:15:30.000|11\n"
                           "FORN|2|2027-03-10T10:15:30.000|11\nFICA|4||0"));
  // Four rows, as cancelling changes the situation and does not delete.
  EXPECT_EQ(documentos(*f).size(), 4);  // reloaded: the cancelled ones listed as such
  ASSERT_TRUE(f->cdsContas->Locate(QStringLiteral("id_cpagar"), a));
  EXPECT_EQ(f->cdsContas->FieldByName(QStringLiteral("status_pag")).AsString(), QStringLiteral("CANCELADO"));
  (void)fica;
}

TEST_F(ControlePagarTest, APaymentMadeMeanwhileRefusesTheWholeCancellation) {
  const int a = pagar({.documento = QStringLiteral("DEV50"), .valor = 12.0, .cliente = 50});
  const int b = pagar({.documento = QStringLiteral("OUTRA")});
  auto f = abrir();
  marcar(*f, a);
  marcar(*f, b);
  // Done after the form loaded and ticked both rows, so its list still shows b as pending. The
  // check on the ticked rows passes, the question is asked, and the refusal has to come from the
  // database's present state at the time of writing.
  pagarPor({b}, false);  // another terminal
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma o cancelamento da(s) conta(s) selecionada(s)?")).answer(ui::Yes);
    EXPECT_THROW(f->btCancelarClick(), std::runtime_error);
  }
  // The untouched first payable stays at 4 and its customer's balance at 50: the cancellation is
  // all or nothing, so no part of it may survive the exception.
  EXPECT_EQ(linhas(QStringLiteral("select id_situacao from cpagar order by id_cpagar")), QStringLiteral("4\n7"));
  EXPECT_EQ(linhas(QStringLiteral("select saldo_devolucao from clientes where cli_001 = 50")), QStringLiteral("50"));
}

// Three payments, three paths: one by bank, one in cash in the current session 5, one in cash in
// session 4, which has ended by the time of the reversal.
TEST_F(ControlePagarTest, ReversingBankAndCashPaymentsOfThisAndAnEarlierSession) {
  // Session 4 of the day before, closed since.
  conn().exec(QStringLiteral(
      "insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, valor_inicial, id_usuario, id_situacao, "
      "  terminal, total_recebimento_fiado, qtde_recebimento_fiado) values "
      "  (4, 1, '2027-03-09 08:00', '08:00', 0, 10, 4, 'CAIXA-1', 0, 0)"));
  const int banco = pagar({.documento = QStringLiteral("BANCO"), .valor = 40.0});
  const int atual = pagar({.documento = QStringLiteral("ATUAL"), .valor = 15.0});
  const int antiga = pagar({.documento = QStringLiteral("ANTIGA"), .valor = 25.0});
  // Separate calls because the amounts differ.
  pagarPor({banco}, false, 0, 40.0);
  pagarPor({atual}, true, 5, 15.0);
  pagarPor({antiga}, true, 4, 25.0);
  // Closed after the payment, so the cash left in a session that can no longer receive the return.
  conn().exec(QStringLiteral("update caixa set id_situacao = 7 where id_caixa = 4"));
  // Non-zero values for the reversal to clear. The returned amount must still be the 40.00 that
  // left the bank, unaffected by them.
  conn().exec(QStringLiteral("update cpagar set valor_desconto = 1, valor_acrescimo = 2 where id_cpagar = $1"), {banco});
  // 500 - 40 = 460: the two cash payments do not touch the bank balance.
  EXPECT_EQ(linhas(QStringLiteral("select saldo from contacorrente where id_contacorrente = 1")), QStringLiteral("460"));

  auto f = abrir();
  // In session 5 item 1 is the payment of ATUAL, so the two cash entries made by the reversal
  // become items 2 and 3. Session 4 must keep its single item, since both returns enter session 5.
  for (int id : {banco, atual, antiga}) marcar(*f, id);
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma o estono da(s) conta(s) selecionada(s)?")).answer(ui::Yes);
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Conta(s) estornada(s) com sucesso!"));
    f->btEstornoClick();
  }
  // Bank: the payment's exit and the reversal's entry of the same value, the balance back.
  EXPECT_EQ(linhas(QStringLiteral("select tipo_movimento, valor, coalesce(id_cpagar, 0), id_usuario, observacao, data "
                                  "from movimentocontacorrente order by id_movimento")),
            QStringLiteral("S|40|%1|10|PAGAMENTO|2027-03-10T10:15:30.000\n"
                           "E|40|%1|11|Estorno de conta a pagar BANCO|2027-03-10T10:15:30.000")
                .arg(banco));
  // 460 + 40 = 500. The original exit is kept and offset by an entry, so the statement shows both
  // movements.
  EXPECT_EQ(linhas(QStringLiteral("select saldo from contacorrente where id_contacorrente = 1")), QStringLiteral("500"));
  // Cash: this session's movement reversed in place; the earlier one's entered into this session.
  EXPECT_EQ(linhas(QStringLiteral("select id_caixa, item, tipo_movimento, classificacao, valor, id_formapgto, "
                                  "  coalesce(id_cpagar, 0), observacao from caixaitem order by id_caixa, item")),
            QStringLiteral("4|1|S|D|25|3|%2|PAGAMENTO\n"
                           "5|1|S|D|15|3|%1|PAGAMENTO\n"
                           "5|2|E|C|15|3|%1|Estorno do movimento 1\n"
                           "5|3|E|C|25|3|%2|Estorno de conta a pagar ANTIGA")
                .arg(atual)
                .arg(antiga));
  // The three ways of paying must end in the same state, with no link left to a cash item or bank
  // movement.
  for (int id : {banco, atual, antiga}) EXPECT_EQ(estado(id), QStringLiteral("4|0|0|0|0|true|0")) << id;
  EXPECT_EQ(linhas(QStringLiteral("select valor_desconto, valor_acrescimo from cpagar where id_cpagar = %1").arg(banco)),
            QStringLiteral("0|0"));
  // Pending again: they may be paid anew.
  pagarPor({banco}, false, 0, 40.0);
  // 500 - 40 once more, so the earlier reversal left nothing that blocks or distorts a new
  // payment.
  EXPECT_EQ(linhas(QStringLiteral("select saldo from contacorrente where id_contacorrente = 1")), QStringLiteral("460"));
}

TEST_F(ControlePagarTest, ACashReversalNeedsAnOpenSession) {
  const int caixa = pagar({.documento = QStringLiteral("CX")});
  const int banco = pagar({.documento = QStringLiteral("BC")});
  pagarPor({caixa}, true);
  pagarPor({banco}, false);
  // No session is open from here on. It is cleared after the payments, which were given their
  // session explicitly.
  Projeto.iIDCaixa = 0;
  const QString antes = linhas(QStringLiteral("select * from cpagar order by id_cpagar"));
  {
    auto f = abrir();
    marcar(*f, caixa);
    // A bank payment ticked together with the cash one is refused with it; the same payable is
    // reversed alone further down.
    marcar(*f, banco);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Não é possivel estornar a(s) conta(s) pois o método de pagamento selecionado de uma "
                                   "das conta foi CAIXA e não existe caixa aberto para receber o estorno!"));
    f->btEstornoClick();
  }
  EXPECT_EQ(linhas(QStringLiteral("select * from cpagar order by id_cpagar")), antes);
  // A bank payment alone needs no session.
  auto f = abrir();
  marcar(*f, banco);
  ScriptedDialogs d;
  d.expectQuestion(QStringLiteral("Confirma o estono da(s) conta(s) selecionada(s)?")).answer(ui::Yes);
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Conta(s) estornada(s) com sucesso!"));
  f->btEstornoClick();
  EXPECT_EQ(estado(banco), QStringLiteral("4|0|0|0|0|true|0"));
}

// The reversal's counterpart of the cancellation test above: the form's list is out of date, and
// the whole batch must fail.
TEST_F(ControlePagarTest, AReversalMadeMeanwhileRefusesTheWholeReversal) {
  const int a = pagar({.documento = QStringLiteral("A")});
  const int b = pagar({.documento = QStringLiteral("B")});
  pagarPor({a, b}, true);
  auto f = abrir();
  marcar(*f, a);
  marcar(*f, b);
  // Calls the form's static write routine directly, reversing b behind the open form, whose list
  // still shows it as paid.
  Controle::Estornar(conn(), {b}, 10, 5);  // another terminal
  // Taken after the other terminal's reversal, so the comparison isolates what the failing attempt
  // might have left behind.
  const QString caixa = linhas(QStringLiteral("select * from caixaitem order by item"));
  ScriptedDialogs d;
  d.expectQuestion(QStringLiteral("Confirma o estono da(s) conta(s) selecionada(s)?")).answer(ui::Yes);
  EXPECT_THROW(f->btEstornoClick(), std::runtime_error);
  EXPECT_EQ(linhas(QStringLiteral("select * from caixaitem order by item")), caixa);
  // Payable a was still reversible, yet it stays paid, because b in the same batch was not.
  EXPECT_EQ(linhas(QStringLiteral("select id_situacao from cpagar where id_cpagar = %1").arg(a)), QStringLiteral("7"));
}

TEST_F(ControlePagarTest, TheEditDialogsChecksAndSave) {
  const int id = pagar({.documento = QStringLiteral("ED"), .valor = 20.0, .vencimento = QDate(2027, 3, 20),
                        .lancamento = QDate(2027, 3, 1)});
  // One field changed to an unacceptable value and the message expected for it. The due date of 28
  // February is a single day before the entry date, and account 902 exists but is not meant for
  // payables.
  struct Recusa {
    const char* campo;
    QVariant valor;
    const char* mensagem;
  } recusas[] = {
      {"valor", 0.0, "Valor inválido!"},
      {"valor", -3.0, "Valor inválido!"},
      {"data_vencimento", QDate(2027, 2, 28), "A data de vencimento não pode ser inferior à data do lançamento da conta!"},
      {"id_fornecedor", QVariant(), "É necessário informar um fornecedor!"},
      {"id_fornecedor", 999, "Fornecedor não encontrada(o)!"},
      {"id_conta", QVariant(), "É necessário informar uma conta!"},
      {"id_conta", 902, "Conta não encontrada(o)!"},
  };
  for (const Recusa& r : recusas) {
    // A new dialog for each refusal starts from the valid stored row, so the changed field alone
    // can cause the message.
    TfrmControleContasPagarEditar e(nullptr, id);
    EXPECT_TRUE(e.btSalvar->isEnabled());
    EXPECT_TRUE(e.btNovo->isHidden() && e.btEditar->isHidden() && e.btExcluir->isHidden());
    // The value goes straight into the record, so the check on saving is tested without relying on
    // what the input controls let through.
    e.qrCadastro->FieldByName(QString::fromLatin1(r.campo)).setValue(r.valor);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(r.mensagem));
    EXPECT_THROW(e.btSalvarClick(), ui::AbortException) << r.campo;
  }
  // No where clause is needed, as the table holds this one payable. It still has its original
  // values after all the refusals.
  EXPECT_EQ(linhas(QStringLiteral("select valor, data_vencimento, id_fornecedor, id_conta from cpagar")),
            QStringLiteral("20|2027-03-20|900|900"));
  // Opened on the unchanged row; the name labels must already be filled before any edit.
  TfrmControleContasPagarEditar e(nullptr, id);
  EXPECT_EQ(e.lbFornecedor->text(), QStringLiteral("DISTRIBUIDORA SUL"));
  EXPECT_EQ(e.lbConta->text(), QStringLiteral("MERCADORIAS"));
  // Returns a reference to the dialog's own field, so the setters below change the record being
  // edited.
  auto campo = [&](const char* n) -> db::Field& { return e.qrCadastro->FieldByName(QString::fromLatin1(n)); };
  campo("valor").setAsFloat(33.3);
  campo("data_vencimento").setValue(QDate(2027, 3, 1));  // the entry date itself is allowed
  campo("id_fornecedor").setAsInteger(901);
  campo("id_conta").setAsInteger(901);
  // The names follow the codes as soon as the fields change, before anything is saved.
  EXPECT_EQ(e.lbFornecedor->text(), QStringLiteral("GAS NORTE"));
  EXPECT_EQ(e.lbConta->text(), QStringLiteral("FRETES"));
  campo("descricao").setAsString(QStringLiteral("D'AGUA"));
  campo("especie").setAsInteger(7);
  e.btSalvarClick();
  // The dialog's mark that the save went through.
  EXPECT_EQ(e.Tag, 1);
  EXPECT_EQ(linhas(QStringLiteral("select valor, data_vencimento, id_fornecedor, id_conta, descricao, especie, "
                                  "  id_situacao from cpagar")),
            QStringLiteral("33.3|2027-03-01|901|901|D'AGUA|7|4"));
}

TEST_F(ControlePagarTest, TheButtonsOpenTheirFormsByName) {
  const int id = pagar({.documento = QStringLiteral("X")});
  auto f = abrir();
  QStringList abertos;
  // Notes the class of each form opened and returns 0, the value of QDialog::Rejected, so nothing
  // is filled in or confirmed.
  kvtest::ModalScript modal([&](QDialog& d) {
    abertos << QString::fromLatin1(d.metaObject()->className());
    return 0;
  });
  f->btIncluirClick();
  marcar(*f, id);
  f->btPagamentoClick();
  // Ticked again so that the edit button finds its one selected row whatever the previous button
  // did to the ticks.
  marcar(*f, id);
  f->btAlterarClick();
  EXPECT_EQ(abertos, (QStringList{QStringLiteral("TfrmContasPagarInclusao"), QStringLiteral("TfrmContasPagarPagamento"),
                                  QStringLiteral("TfrmControleContasPagarEditar")}));
}

TEST_F(ControlePagarTest, TheA4Report) {
  auto f = abrir();
  {
    ScriptedDialogs d;
    // The table is still empty here, so the report must stop at this message.
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Sem dados para exibir no relatório!"));
    f->btRelatorioClick();
  }
  pagar({.documento = QStringLiteral("NF-10"), .valor = 30.0, .vencimento = QDate(2027, 3, 15), .nota = 10});
  const int paga = pagar({.documento = QStringLiteral("NF-11"), .valor = 40.5, .vencimento = QDate(2027, 3, 16),
                          .nota = 11, .fornecedor = 901});
  // Gives the second row a payment date, the server's 10 March, which the report text must
  // contain.
  pagarPor({paga}, false, 0, 40.5);
  f->rbIntervaloDatas->setChecked(true);
  f->cbTipoData->setCurrentIndex(1);
  f->dtInicial->setDate(QDate(2027, 3, 1));
  f->dtFinal->setDate(QDate(2027, 3, 31));
  // The rows were added after the form loaded, so a new search is needed before they can be
  // reported.
  f->btFiltrarClick();
  EXPECT_EQ(f->LinhaFiltro(), QStringLiteral("Situação: Todos | Período de Vencimento: 01/03/2027 a 31/03/2027"));
  // Stays empty if the preview never opens, and the ASSERT below then stops the test before the
  // value is used.
  std::optional<rel::Relatorio> visto;
  auto modal = kvtest::ModalScript::of<TfrmVisualizaRelatorio>([&](TfrmVisualizaRelatorio& v) {
    // Keeps the report for use after the preview has closed.
    visto = v.relatorio();
    return 0;
  });
  f->btRelatorioClick();
  ASSERT_TRUE(visto.has_value());
  // The report is rendered to PDF and its text read back, so the checks cover what is printed and
  // not just the data. The total expected there is 30.00 + 40.50 = 70.50.
  const QString texto = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(*visto));
  for (const char* esperado :
       {"RELATÓRIO DE CONTAS A PAGAR", "Situação: Todos | Período de Vencimento: 01/03/2027 a 31/03/2027", "VENCIMENTO",
        "NOTA", "VALOR", "DOC.", "EMISSAO", "FORNECEDOR", "VL. PAGO", "PAGAMENTO", "15/03/2027", "NF-10",
        "DISTRIBUIDORA SUL", "GAS NORTE", "30,00", "40,50", "70,50", "10/03/2027", "TOTAL", "Página 1 / 1"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  // The footer as the layout gives it, not the engine's own.
  EXPECT_FALSE(texto.contains(QStringLiteral("Página 1 de 1"))) << texto.toStdString();
  // The comparison is case-sensitive: the layout's own line reads TOTAL, which this does not
  // match.
  EXPECT_FALSE(texto.contains(QStringLiteral("Total "))) << texto.toStdString();
  f->rbTodasDatas->setChecked(true);
  f->cbSituacao->setCurrentIndex(3);
  // No search is run after the two changes above, so the line is built from the controls as they
  // stand at the time of the call.
  EXPECT_EQ(f->LinhaFiltro(), QStringLiteral("Situação: Pagas | Período de Vencimento: TODOS"));
}

}  // namespace
