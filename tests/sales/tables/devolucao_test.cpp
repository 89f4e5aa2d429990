// Product returns: the right with a supervisor, the refusals of the item form,
// the quantities left after earlier returns, the over-return refusal, the
// return-account question, credit and cash returns with every row they write,
// the search's filters, checkout mode's hand-back, two terminals returning
// the last units at once and a failure that leaves nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "finance/receber_apoio.h"
#include "sales/tables/RegistroFormularios.h"
#include "sales/tables/TfrmControleDevolucao.h"
#include "shell/Permissoes.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"

namespace {

using Consulta = TfrmControleDevolucaoConsultaVenda;
using Itens = TfrmControleDevolucaoDevolucaoItens;
using Fechamento = TfrmControleDevolucaoFechamento;

// Fixture shared by the return tests. User 10 is at the terminal, user 11 is the supervisor who
// authorises, and the cash session is 5. Forms are driven by calling their handlers directly, and
// each test compares the rows left in the database.
class DevolucaoTest : public recebertest::ReceberTest {
 protected:
  void SetUp() override {
    ReceberTest::SetUp();
    // CriarFormulario() finds forms by name, so the finance and the table forms both have to be
    // registered before a test asks for one.
    DefinirRegistroFormularios([] {
      RegistrarFormulariosFinanceiro();
      RegistrarFormulariosMesas();
    });
    // Sale 700 carries most tests: 3 - 1 = 2 pizzas at 4 and 2 drinks at 4.50 remain, 8 + 9 = 17
    // in all. Of the others, only 704 can be returned within March. There are two payment forms
    // for returns so that the choice between them can be checked, and saldo_devolucao starts as
    // null to cover a customer who never had credit.
    conn().execScript(QStringLiteral(
        "delete from devolucaoitem; delete from cpagar; delete from movimentoestoque; delete from historico_estoque;"
        "delete from setor_estoque_material; delete from materiais where mat_001 in (801, 802, 803);"
        "insert into materiais (mat_001, emp_001, mat_003, mat_008, id_setor, sit_001) values "
        "  (801, 1, 'PIZZA MUSSARELA', 4, 1, 4), (802, 1, 'REFRIGERANTE', 4.5, 2, 4), (803, 1, 'AGUA', 2, 1, 4);"
        "insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values "
        "  (801, 1, 1, 10), (802, 2, 1, 5);"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, b_devolucao, sit_001) values "
        "  (7, 1, 'SALDO DEVOLUCAO', 10, true, true, 4), (8, 1, 'SEGUNDA DEVOLUCAO', 10, true, true, 4);"
        "insert into conta (id_conta, id_empresa, descricao, b_pagar, b_receber, id_situacao) values "
        "  (950, 1, 'DEVOLUCOES', true, false, 4);"
        "update empresas set conta_devolucao = 950 where emp_001 = 1;"
        "update clientes set saldo_devolucao = null where cli_001 = 50;"
        // 700: of MARIA, 3 pizzas (1 returned before), 2 drinks, a cancelled item.
        "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, ven_029, numero_cupom, cli_001, "
        "  usu_001_1) values "
        "  (700, 1, 'B', 1, '2027-03-05 12:30', 21, 700, 1234, 50, 10), "
        "  (701, 1, 'P', 1, '2027-03-06 19:00', 2, 701, null, null, 10), "   // returned in full
        "  (702, 1, 'M', 8, '2027-03-07 20:00', 8, 702, null, null, 10), "   // still open
        "  (703, 1, 'D', 1, '2027-02-27 20:00', 4, 703, null, 51, 10), "     // last month
        "  (704, 1, 'C', 1, '2027-03-08 21:00', 4, 704, 99, 51, 11);"
        "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001) values "
        "  (700, 1, 1, 801, 3, 4, 12, 4), (700, 1, 2, 802, 2, 4.5, 9, 4), (700, 1, 3, 803, 1, 2, 2, 2), "
        "  (701, 1, 1, 803, 1, 2, 2, 4), (702, 1, 1, 801, 2, 4, 8, 4), (703, 1, 1, 801, 1, 4, 4, 4), "
        "  (704, 1, 1, 803, 2, 2, 4, 4);"
        "insert into devolucaoitem (id_venda, id_empresa, id_vendaitem, data, quantidade, id_usuario, id_caixa) values "
        "  (700, 1, 1, '2027-03-06 10:00', 1, 10, 5), (701, 1, 1, '2027-03-06 20:00', 1, 10, 5);"));
    conn().exec(QStringLiteral("update usuarios set b_acesso_devolucao = true where usu_001 = 11"));
    // Stands in for the identification dialog: it records which right was asked for, then answers
    // as supervisor 11 or refuses, depending on identifica_.
    anterior_ = DefinirDialogoIdentificacao([this](QWidget*, const QString& campo, int& id) {
      pedidos_ << campo;
      id = identifica_ ? 11 : 0;
      return identifica_;
    });
  }
  void TearDown() override {
    // The replacement captures this fixture, so the previous dialog has to be back before the
    // fixture is destroyed.
    DefinirDialogoIdentificacao(anterior_);
    ReceberTest::TearDown();
  }

  // The form is never shown on screen, so its show handler is called by hand to run the first
  // search.
  std::unique_ptr<Consulta> consulta(bool pdv = false) {
    auto f = std::make_unique<Consulta>(nullptr, pdv);
    f->FormShow();
    return f;
  }
  // Reads the rows in the dataset's own order, so comparing the result also checks the sorting.
  // The cursor goes back to the first row afterwards.
  static QList<int> vendas(Consulta& f) {
    QList<int> l;
    for (f.qrVendas->First(); !f.qrVendas->Eof(); f.qrVendas->Next())
      l << f.qrVendas->FieldByName(QStringLiteral("id_venda")).AsInteger();
    f.qrVendas->First();
    return l;
  }
  // A failed Locate leaves only this helper, not the test, and the button is then not pressed on a
  // wrong row.
  static void selecionar(Itens& f, int item) {
    ASSERT_TRUE(f.qrItens->Locate(QStringLiteral("item"), item));
    f.btSelecionarClick();
  }
  // The reference is to a field of the current row, so read it at once: a later call for another
  // item moves the cursor. A failed Locate is reported, but the field is still returned.
  static db::Field& linha(Itens& f, int item, const char* campo) {
    EXPECT_TRUE(f.cdsDevolucao->Locate(QStringLiteral("id_vendaitem"), item));
    return f.cdsDevolucao->FieldByName(QString::fromLatin1(campo));
  }
  // Edits the row as the grid would. The form's correction of the quantity and the new line total
  // are in place once Post() returns.
  static void quantidade(Itens& f, int item, double q) {
    ASSERT_TRUE(f.cdsDevolucao->Locate(QStringLiteral("id_vendaitem"), item));
    f.cdsDevolucao->Edit();
    f.cdsDevolucao->FieldByName(QStringLiteral("quantidade_devolucao")).setAsFloat(q);
    f.cdsDevolucao->Post();
  }
  // The finishing dialog as the operator fills it: credit (to the customer
  // given, 0 keeps the sale's) or cash, and an observation.
  static std::unique_ptr<kvtest::ModalScript> finalizar(bool credito, int cliente = 0, const QString& obs = QString(),
                                                        int* clienteMostrado = nullptr) {
    // Everything is captured by value, because the script runs later, when the dialog opens.
    // clienteMostrado is copied as a pointer, so the int behind it must outlive the script.
    // Callers keep the returned script in a local until the click is over.
    return kvtest::ModalScript::of<Fechamento>([=](Fechamento& d) {
      // Taken before anything is filled in, so it shows the customer the dialog itself proposed.
      if (clienteMostrado) *clienteMostrado = d.id_cliente;
      (credito ? d.rbCredito : d.rbDinheiro)->setChecked(true);
      if (cliente > 0) {
        // Setting the text is followed by an explicit ChecarCliente(), which looks the number up
        // and sets the dialog's customer.
        d.edCliente->setText(QString::number(cliente));
        d.ChecarCliente();
      }
      d.mmObservacao->setPlainText(obs);
      d.btConfirmarClick();
      return 0;
    });
  }
  // One line with the row counts, balances and stock that a return can change. Taken before and
  // after a refusal or a failure, two equal lines show that nothing was written.
  QString tudo() {
    return linhas(QStringLiteral(
        "select (select count(*) from devolucaoitem), (select count(*) from movimentoestoque), "
        "  (select count(*) from historico_estoque), (select count(*) from cpagar), "
        "  (select count(*) from movimentocontacliente), (select count(*) from caixaitem), "
        "  (select string_agg(cli_001 || ':' || coalesce(saldo_atual, 0) || ':' || coalesce(saldo_devolucao, 0), ',' "
        "     order by cli_001) from clientes where cli_001 in (50, 51)), "
        "  (select string_agg(quantidade::text, ',' order by id_material) from setor_estoque_material)"));
  }

  DialogoIdentificacao anterior_;
  QStringList pedidos_;
  bool identifica_ = true;
};

TEST_F(DevolucaoTest, TheSearchAsksForTheRightEvenOfAUserWhoHoldsIt) {
  // User 10 receives the right, yet both creations below still ask for identification.
  conn().exec(QStringLiteral("update usuarios set b_acesso_devolucao = true where usu_001 = 10"));
  identifica_ = false;
  // A refused identification stops the creation with an exception, so the caller never receives a
  // form.
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmControleDevolucaoConsultaVenda"), nullptr, {false}),
               ui::AbortException);
  identifica_ = true;
  auto f = CriarFormulario(QStringLiteral("TfrmControleDevolucaoConsultaVenda"), nullptr, {true});
  // The supervisor's id travels on the form as a property, and Tag 0 means that no return has been
  // made yet.
  EXPECT_EQ(f->property("id_usuario_dev").toInt(), 11);
  EXPECT_EQ(f->property("Tag").toInt(), 0);
  EXPECT_EQ(pedidos_, (QStringList{QStringLiteral("b_acesso_devolucao"), QStringLiteral("b_acesso_devolucao")}));
}

TEST_F(DevolucaoTest, TheSearchsFilters) {
  auto f = consulta();
  // The period proposed runs from the first of the month to the current day, 10 March on the
  // test's clock.
  EXPECT_EQ(f->dtInicial->date(), QDate(2027, 3, 1));
  EXPECT_EQ(f->dtFinal->date(), QDate(2027, 3, 10));
  // Closed, of the period, with something left: newest first.
  EXPECT_EQ(vendas(*f), (QList<int>{704, 700}));
  // campo is the index in the combo box: 0 customer name, 1 sale number, 2 coupon number. An empty
  // term filters by period alone, "%" is matched literally and finds nobody, and "abc" as a number
  // finds nothing instead of failing. The period from 5 to 5 March finds the sale of 12:30, so the
  // last day counts in full. Between 6 and 7 March lie just 701, returned in full, and 702, still
  // open.
  struct Caso {
    int campo;
    const char* termo;
    QDate inicio, fim;
    QList<int> esperadas;
  } casos[] = {
      {0, "maria", QDate(2027, 3, 1), QDate(2027, 3, 10), {700}},
      {0, "%", QDate(2027, 3, 1), QDate(2027, 3, 10), {}},
      {0, "", QDate(2027, 2, 1), QDate(2027, 3, 10), {704, 700, 703}},
      {1, "700", QDate(2027, 3, 1), QDate(2027, 3, 10), {700}},
      {1, "", QDate(2027, 3, 1), QDate(2027, 3, 10), {704, 700}},
      {1, "abc", QDate(2027, 3, 1), QDate(2027, 3, 10), {}},
      {2, "1234", QDate(2027, 3, 1), QDate(2027, 3, 10), {700}},
      {2, "", QDate(2027, 3, 1), QDate(2027, 3, 10), {704, 700}},
      {0, "", QDate(2027, 3, 5), QDate(2027, 3, 5), {700}},
      {0, "", QDate(2027, 3, 6), QDate(2027, 3, 7), {}},
  };
  // One form serves all cases, so each of them sets every input again.
  for (const Caso& c : casos) {
    f->cbBuscandoPor->setCurrentIndex(c.campo);
    f->edBusca->setText(QString::fromLatin1(c.termo));
    f->dtInicial->setDate(c.inicio);
    f->dtFinal->setDate(c.fim);
    f->btFiltrarClick();
    EXPECT_EQ(vendas(*f), c.esperadas) << c.campo << " " << c.termo;
  }
  // The final date is still 7 March from the last case, and sale 700, of 5 March, lies within it.
  f->cbBuscandoPor->setCurrentIndex(1);
  f->edBusca->setText(QStringLiteral("700"));
  f->dtInicial->setDate(QDate(2027, 3, 1));
  f->btFiltrarClick();
  ASSERT_TRUE(f->qrVendas->Locate(QStringLiteral("id_venda"), 700));
  EXPECT_EQ(f->qrVendas->FieldByName(QStringLiteral("tipo_venda")).AsString(), QStringLiteral("Balcão"));
  EXPECT_EQ(f->qrVendas->FieldByName(QStringLiteral("nome_cliente")).AsString(), QStringLiteral("MARIA DA SILVA"));
  EXPECT_EQ(f->qrVendas->FieldByName(QStringLiteral("responsavel")).AsString(), QStringLiteral("ANA"));
  // Nothing listed: nothing to confirm.
  f->edBusca->setText(QStringLiteral("ninguem"));
  f->cbBuscandoPor->setCurrentIndex(0);
  f->btFiltrarClick();
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhuma venda foi informada!"));
  f->btConfirmarClick();
}

TEST_F(DevolucaoTest, TheItemFormsRefusals) {
  {
    // Clears the flag on every payment form, since a single one left would satisfy the
    // constructor. Afterwards it is restored just on 7 and 8.
    conn().exec(QStringLiteral("update formapgto set b_devolucao = false"));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Forma de pagamento devolução não encontrada(o)!"));
    // The refusal happens in the constructor, so no item form is left open without a payment form
    // to use.
    EXPECT_THROW(Itens(nullptr, 11, 700), ui::AbortException);
    conn().exec(QStringLiteral("update formapgto set b_devolucao = true where for_001 in (7, 8)"));
  }
  {
    // Status 3 on the only item of 704 leaves the sale without a single item to offer, which is
    // also refused in the constructor.
    conn().exec(QStringLiteral("update vendaitem set sit_001 = 3 where ven_001 = 704"));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foram encontrados itens nesta venda!"));
    EXPECT_THROW(Itens(nullptr, 11, 704), ui::AbortException);
  }
  Itens f(nullptr, 11, 700);
  EXPECT_EQ(f.id_formapag_devolucao, 7);  // the first by id
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum item informado!"));
  f.btConfirmarClick();
}

TEST_F(DevolucaoTest, TheQuantitiesLeftAfterEarlierReturns) {
  Itens f(nullptr, 11, 700);
  // The cancelled item is not offered.
  EXPECT_EQ(f.qrItens->RecordCount(), 2);
  ASSERT_TRUE(f.qrItens->Locate(QStringLiteral("item"), 1));
  EXPECT_DOUBLE_EQ(f.qrItens->FieldByName(QStringLiteral("quantidade_devolvida")).AsFloat(), 1.0);
  EXPECT_DOUBLE_EQ(f.qrItens->FieldByName(QStringLiteral("quantidade_disponivel")).AsFloat(), 2.0);
  selecionar(f, 1);
  selecionar(f, 1);  // once per item
  selecionar(f, 2);
  EXPECT_EQ(f.cdsDevolucao->RecordCount(), 2);
  // Selecting an item proposes all that is left of it: 3 sold less 1 returned gives 2, worth 2 x 4
  // = 8. With the drinks, 2 x 4.50 = 9, the total is 17.
  EXPECT_DOUBLE_EQ(linha(f, 1, "quantidade_devolucao").AsFloat(), 2.0);
  EXPECT_DOUBLE_EQ(linha(f, 1, "quantidade_dev_anterior").AsFloat(), 1.0);
  EXPECT_DOUBLE_EQ(linha(f, 1, "valor_unitario").AsFloat(), 4.0);
  EXPECT_DOUBLE_EQ(linha(f, 1, "valor_total").AsFloat(), 8.0);
  EXPECT_DOUBLE_EQ(f.Total(), 17.0);
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total Devolução: R$ 17,00"));
  // What is typed, what stays and the line's value at 4 a unit. Zero and negative quantities go
  // back to the 2 available, while a fraction such as 1.5 is kept and gives 6.
  struct Caso {
    double digitado, fica, valor;
  } casos[] = {{1.0, 1.0, 4.0}, {0.0, 2.0, 8.0}, {1.5, 1.5, 6.0}, {-3.0, 2.0, 8.0}};
  for (const Caso& c : casos) {
    quantidade(f, 1, c.digitado);
    EXPECT_DOUBLE_EQ(linha(f, 1, "quantidade_devolucao").AsFloat(), c.fica) << c.digitado;
    EXPECT_DOUBLE_EQ(linha(f, 1, "valor_total").AsFloat(), c.valor) << c.digitado;
  }
  // More than is left: refused naming both quantities, nothing written.
  quantidade(f, 1, 2.5);
  // Unlike zero or a negative number, 2.5 is not corrected on Post(). It stays in the row until
  // the confirmation refuses it, so the message can quote it.
  const QString antes = tudo();
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Não é possível fazer a devolução do item 1 pois a quantidade informada (2,500) é "
                                   "maior que a disponível para devolução (2,000)"));
    f.btConfirmarClick();
  }
  // Tag becomes 1 when a return is completed, so 0 tells the caller that nothing happened.
  EXPECT_EQ(f.Tag, 0);
  EXPECT_EQ(tudo(), antes);
  // btRemoverClick() acts on the current row, so the cursor is placed on item 2 first.
  ASSERT_TRUE(f.cdsDevolucao->Locate(QStringLiteral("id_vendaitem"), 2));
  f.btRemoverClick();
  EXPECT_EQ(f.cdsDevolucao->RecordCount(), 1);
  // A fully returned item offers nothing.
  Itens g(nullptr, 11, 701);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Este item já foi devolvido totalmente!"));
  selecionar(g, 1);
  EXPECT_TRUE(g.cdsDevolucao->IsEmpty());
}

TEST_F(DevolucaoTest, TheReturnAccountQuestion) {
  // An account of 0 counts as not configured.
  conn().exec(QStringLiteral("update empresas set conta_devolucao = 0 where emp_001 = 1"));
  Itens f(nullptr, 11, 700);
  selecionar(f, 2);
  const QString antes = tudo();
  const QString pergunta = QStringLiteral("A conta de devolução não foi configurada, deseja realizar o procedimento agora?");
  {
    ScriptedDialogs d;
    // Answering No gives the return up before any row is written.
    d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), pergunta).answer(ui::No);
    f.btConfirmarClick();
  }
  EXPECT_EQ(tudo(), antes);
  // Yes opens the settings; still missing, the question comes again; then set.
  int configuracoes = 0;
  // A bare dialog takes the place of the settings form, so the test needs none of its contents.
  // The factory it replaces is kept to be put back at the end.
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmConfiguracao"),
                                       [](QWidget* owner, const QVariantList&) { return std::make_unique<QDialog>(owner); });
  // One script serves both dialogs that open during the confirmation. The cast recognises the
  // finishing dialog, and whatever else opens counts as a visit to the settings.
  kvtest::ModalScript modal([&](QDialog& d) {
    if (auto* fim = dynamic_cast<Fechamento*>(&d)) {
      fim->rbDinheiro->setChecked(true);
      fim->btConfirmarClick();
      return 0;
    }
    // The first visit changes nothing, so the question has to come back. The second one sets
    // account 950 and lets the return go on.
    if (++configuracoes == 2) conn().exec(QStringLiteral("update empresas set conta_devolucao = 950 where emp_001 = 1"));
    return 0;
  });
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), pergunta).answer(ui::Yes).times(2);
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Devolução efetuada com sucesso!"));
    f.btConfirmarClick();
  }
  SubstituirFormulario(QStringLiteral("TfrmConfiguracao"), anterior);
  EXPECT_EQ(configuracoes, 2);
  EXPECT_EQ(f.Tag, 1);
}

TEST_F(DevolucaoTest, ACreditReturnAndItsRows) {
  auto s = consulta();
  // The dialogs nest: the search opens the item form, whose confirmation opens the finishing
  // dialog. Both scripts therefore have to exist before the first click. The blanks around the
  // observation check that it is stored trimmed.
  auto fim = finalizar(true, 0, QStringLiteral("  troca  "));
  auto itens = kvtest::ModalScript::of<Itens>([&](Itens& f) {
    EXPECT_EQ(f.id_venda, 700);
    EXPECT_EQ(f.id_usuario_dev, 11);
    selecionar(f, 1);
    selecionar(f, 2);
    ScriptedDialogs m;
    m.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Devolução efetuada com sucesso!"));
    f.btConfirmarClick();
    return 0;
  });
  ASSERT_TRUE(s->qrVendas->Locate(QStringLiteral("id_venda"), 700));
  s->btConfirmarClick();
  EXPECT_EQ(s->Tag, 1);
  // In a credit return the search form hands its caller the amount and the customer, here the
  // sale's own, since the script named no other.
  EXPECT_DOUBLE_EQ(s->property("valor_devolucao_cliente").toDouble(), 17.0);
  EXPECT_EQ(s->property("id_cliente_devolucao").toInt(), 50);
  EXPECT_FALSE(s->Fechado());  // outside checkout mode the search stays for the next return
  EXPECT_EQ(vendas(*s), (QList<int>{704}));  // 700 returned in full now
  // The return is recorded under user 10, who is at the terminal, whereas the stock history
  // further down carries 11, who authorised it. The earlier return of item 1 stays as its own row.
  EXPECT_EQ(linhas(QStringLiteral("select id_vendaitem, quantidade, data, id_usuario, id_caixa from devolucaoitem "
                                  "where id_venda = 700 order by data, id_vendaitem")),
            QStringLiteral("1|1|2027-03-06T10:00:00.000|10|5\n"
                           "1|2|2027-03-10T10:15:30.000|10|5\n"
                           "2|2|2027-03-10T10:15:30.000|10|5"));
  // saldo_devolucao was null in SetUp(), so the 17 also shows that a null balance is counted as
  // zero.
  EXPECT_EQ(linhas(QStringLiteral("select cli_001, saldo_atual, saldo_devolucao from clientes where cli_001 = 50")),
            QStringLiteral("50|-83|17"));
  EXPECT_EQ(linhas(QStringLiteral("select tipo_movimento, valor, observacao, id_venda from movimentocontacliente")),
            QStringLiteral("E|17|troca|700"));
  // The credit also becomes an open payable on the return account, due 30 days after its date.
  EXPECT_EQ(linhas(QStringLiteral("select descricao, valor, id_situacao, id_conta, tipo_devolucao, id_cliente, "
                                  "  data_vencimento - data from cpagar")),
            QStringLiteral("Devolução de mercadoria|17|4|950|true|50|30"));
  // Each product goes back to the sector it is stocked in: 10 + 2 = 12 in sector 1 and 5 + 2 = 7
  // in sector 2.
  EXPECT_EQ(linhas(QStringLiteral("select id_material, id_setor, quantidade from setor_estoque_material "
                                  "order by id_material")),
            QStringLiteral("801|1|12\n802|2|7"));
  EXPECT_EQ(linhas(QStringLiteral("select id_material, tipo_movimento, quantidade, observacao from movimentoestoque "
                                  "order by id_material")),
            QStringLiteral("801|E|2|troca\n802|E|2|troca"));
  // These history rows carry -1 in place of the sale and the item, so they cannot be traced back
  // to sale 700 by those columns.
  EXPECT_EQ(linhas(QStringLiteral("select tipo, modulo, id_produto, qtde, total, custo, fornecedor, id_venda, "
                                  "  id_vendaitem, usuario, obs from historico_estoque order by id_produto")),
            QStringLiteral("ENTRADA|DEVOLUCAO|801|2|0|0|-1|-1|-1|11|troca\n"
                           "ENTRADA|DEVOLUCAO|802|2|0|0|-1|-1|-1|11|troca"));
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from caixaitem")), QStringLiteral("0"));
}

TEST_F(DevolucaoTest, ACashReturnInCheckoutModeHandsBackNoCredit) {
  auto s = consulta(true);
  int mostrado = -1;
  auto fim = finalizar(false, 0, QString(), &mostrado);
  auto itens = kvtest::ModalScript::of<Itens>([&](Itens& f) {
    selecionar(f, 2);
    // Lowers the proposed 2 drinks to 1, so the return is worth 4.50 and one drink remains.
    quantidade(f, 2, 1);
    ScriptedDialogs m;
    m.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Devolução efetuada com sucesso!"));
    f.btConfirmarClick();
    return 0;
  });
  ASSERT_TRUE(s->qrVendas->Locate(QStringLiteral("id_venda"), 700));
  const QString clientes = linhas(QStringLiteral("select saldo_atual, saldo_devolucao from clientes where cli_001 = 50"));
  s->btConfirmarClick();
  EXPECT_EQ(mostrado, 50);  // the sale's customer was offered
  // Tag reports a completed return, but amount and customer stay at zero: money handed over in
  // cash must not also reach checkout as credit.
  EXPECT_EQ(s->property("Tag").toInt(), 1);
  EXPECT_DOUBLE_EQ(s->property("valor_devolucao_cliente").toDouble(), 0.0);
  EXPECT_EQ(s->property("id_cliente_devolucao").toInt(), 0);
  // In checkout mode the search closes by itself after the return, so control goes back to the
  // sale being paid.
  EXPECT_TRUE(s->Fechado());
  // The cash leaves session 5 as an outgoing line. Its sale column stays null, and the number 700
  // appears in the text alone.
  EXPECT_EQ(linhas(QStringLiteral("select id_caixa, item, tipo_movimento, classificacao, id_formapgto, valor, "
                                  "  observacao, id_venda is null from caixaitem")),
            QStringLiteral("5|1|S|D|1|4.5|Devolução de itens da venda 700|true"));
  EXPECT_EQ(linhas(QStringLiteral("select saldo_atual, saldo_devolucao from clientes where cli_001 = 50")), clientes);
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from cpagar")), QStringLiteral("0"));
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from movimentocontacliente")), QStringLiteral("0"));
  EXPECT_EQ(linhas(QStringLiteral("select quantidade from setor_estoque_material where id_material = 802")),
            QStringLiteral("6"));
}

TEST_F(DevolucaoTest, TheFinishingDialog) {
  {
    // Credit is the initial choice and keeps the customer field open. Choosing cash disables it.
    Fechamento f(nullptr, 12.0, 50);
    EXPECT_EQ(f.lbValor->text(), QStringLiteral("R$ 12,00"));
    EXPECT_EQ(f.lbCliente->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_TRUE(f.rbCredito->isChecked());
    EXPECT_TRUE(f.edCliente->isEnabled());
    f.rbDinheiro->setChecked(true);
    EXPECT_FALSE(f.edCliente->isEnabled());
  }
  // A customer of another company is not this sale's customer.
  Fechamento f(nullptr, 12.0, 52);
  EXPECT_EQ(f.id_cliente, 0);
  EXPECT_TRUE(f.lbCliente->text().isEmpty());
  {
    // With credit still chosen, a missing customer blocks the confirmation and Tag stays 0.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cliente não informado!"));
    f.btConfirmarClick();
  }
  EXPECT_EQ(f.Tag, 0);
  f.edCliente->setText(QStringLiteral("51"));
  f.ChecarCliente();
  f.btConfirmarClick();
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(f.id_cliente, 51);
}

TEST_F(DevolucaoTest, TwoTerminalsReturningTheLastUnitsAtOnce) {
  // Each line holds item, quantity, product and stock sector. These are the 2 pizzas still left of
  // sale 700, worth 2 x 4 = 8.
  Devolucao d{.id_venda = 700, .id_usuario_dev = 11, .linhas = {{1, 2.0, 801, 1}}, .valor = 8.0,
              .credito_cliente = false, .id_caixa = 5, .observacao = QStringLiteral("DEV")};
  // Two more connections besides the fixture's own: one is the other terminal, the other observes
  // the wait between them.
  auto outra = database().connect();
  auto observador = database().connect();
  outra->StartTransaction();
  Itens::GravarDevolucao(*outra, d);  // the other terminal's return, not committed yet
  QString recusa;
  // The second return has to wait for the first one's transaction, which is committed meanwhile.
  // It must work out the remainder after that wait: a figure read earlier would still show 2 units
  // and let both returns through.
  const QString erro = kvtest::ConcorrerComBloqueio(
      *observador, conn(),
      [&] {
        try {
          Itens::GravarDevolucao(conn(), d);
        } catch (const std::runtime_error& e) {
          recusa = QString::fromUtf8(e.what());
        }
      },
      [&] { outra->Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_EQ(recusa, QStringLiteral("Não é possível fazer a devolução do item 1 pois a quantidade informada (2,000) é "
                                   "maior que a disponível para devolução (0,000)"));
  // 1 earlier plus 2 now makes 3, exactly what was sold. Had both returns been accepted, the sum
  // would be 5.
  EXPECT_EQ(linhas(QStringLiteral("select sum(quantidade) from devolucaoitem where id_venda = 700 and id_vendaitem = 1")),
            QStringLiteral("3"));
  EXPECT_EQ(linhas(QStringLiteral("select count(*), sum(valor) from caixaitem")), QStringLiteral("1|8"));
  EXPECT_EQ(linhas(QStringLiteral("select quantidade from setor_estoque_material where id_material = 801")),
            QStringLiteral("12"));
}

TEST_F(DevolucaoTest, AFailureOnTheWayLeavesNothing) {
  // The trigger makes the write to the stock history fail, so the return breaks off at that point
  // with a database error.
  conn().execScript(QStringLiteral(
      "create or replace function falha_historico() returns trigger language plpgsql as "
      "$$ begin raise exception 'disco cheio'; end $$;"
      "create trigger falha_historico before insert on historico_estoque for each row execute function falha_historico();"));
  const QString antes = tudo();
  // Credit and cash write to different tables, so each path has to show that it undoes its own
  // rows. The value is 2 x 4 + 1 x 4.50 = 12.50.
  for (bool credito : {true, false}) {
    Devolucao d{.id_venda = 700, .id_usuario_dev = 11, .linhas = {{1, 2.0, 801, 1}, {2, 1.0, 802, 2}}, .valor = 12.5,
                .credito_cliente = credito, .id_cliente = 50, .id_caixa = 5, .observacao = QStringLiteral("DEV")};
    EXPECT_THROW(Itens::GravarDevolucao(conn(), d), db::Error) << credito;
    // Read through the same connection that failed, so it also shows that the transaction was
    // closed and the connection can still be used.
    EXPECT_EQ(tudo(), antes) << credito;
  }
  // While it exists, the trigger refuses every insert into historico_estoque, so it must not
  // outlast this test.
  conn().execScript(QStringLiteral("drop trigger falha_historico on historico_estoque; drop function falha_historico();"));
}

}  // namespace
