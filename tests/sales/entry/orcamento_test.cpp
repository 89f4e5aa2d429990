// The quote editor against the real server: a new quote's number and
// validity, the header and line checks in their order, line numbers (after
// deletions and with a second terminal inserting at the same moment), the
// price-table switch, deleting lines and quotes, the enabling by state, the
// lookups, the closing through the dialog and the printouts.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <atomic>
#include <chrono>
#include <thread>

#include "PdfTexto.h"
#include "orcamento_apoio.h"
#include "platform/app/AppPaths.h"
#include "platform/devices/PosPrinter.h"
#include "platform/ini/IniFile.h"
#include "printing/ImpressoraPOS.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"
#include "sales/entry/TfrmConsultaorcamento.h"
#include "sales/entry/TfrmOrcamentofechaorcamento.h"
#include "shell/Projeto.h"

using kvtest::kAtencao;

class OrcamentoTest : public kvtest::OrcamentoFixture {
 protected:
  // Writes through the dataset field, so the quote must already be in editing.
  static void mudarObservacao(TfrmOrcamento& f, const QString& texto) {
    f.qrOrcamento->FieldByName(QStringLiteral("observacao")).setAsString(texto);
  }
};

// ================================================================== a new quote

TEST_F(OrcamentoTest, CreationNeedsSomeoneIdentifiedWithTheQuoteRight) {
  // With no reply queued nobody identifies, and the constructor aborts instead of leaving a
  // half-open editor.
  identificacao->respostas = {};
  EXPECT_THROW(TfrmOrcamento(nullptr, 0), ui::AbortException);
  ASSERT_FALSE(identificacao->pedidos.isEmpty());
  // The right asked for is the one SetUp gives to user 40, which is why the next opening succeeds.
  EXPECT_EQ(identificacao->pedidos.last(), QStringLiteral("b_permite_acesso_orcamento"));
  auto f = abrir();
  EXPECT_EQ(f->id_usuario_orcamento, 40);
}

TEST_F(OrcamentoTest, NewQuoteTakesTheSequenceNumberItsValidityAndStateZero) {
  struct Caso {
    int dias;  // 0: the setting missing
    // From 10/05/2026, a missing setting counts 30 days, to 09/06, and a setting of 10 leads to
    // 20/05.
    QDate validade;
  } const casos[] = {{0, QDate(2026, 6, 9)}, {10, QDate(2026, 5, 20)}};
  // The case without the setting runs first, since nothing removes the setting once it is written.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.dias);
    if (c.dias) GravarGeralInteiro(QStringLiteral("EDORCAMENTODIASVALIDADE"), c.dias);
    // Opened again in each round, after the setting has been written.
    auto f = abrir();
    novo(*f);
    EXPECT_EQ(f->qrOrcamento->State(), db::DataSetState::Insert);
    EXPECT_EQ(f->qrOrcamento->FieldByName(QStringLiteral("data_validade")).AsDate(), c.validade);
    // 0 stands for a quote that has no number yet; the real one appears after the save.
    EXPECT_EQ(f->edNumeroOrcamento->text(), QStringLiteral("0"));
    // Nothing is written before the first save.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from orcamento")), 0);
    ASSERT_TRUE(f->acSalvarExecute());
    const int id = f->IdOrcamentoAtual();
    // Compares with the sequence's last value, so the editor must show the number the database
    // gave and not one it worked out itself.
    EXPECT_EQ(id, inteiro(QStringLiteral("select last_value from orcamento_id_orcamento_seq")));
    EXPECT_EQ(f->edNumeroOrcamento->text(), QString::number(id));
    // The row also shows the defaults of a new quote: state 0, kind 'P', one instalment, total 0.
    // The timestamp is that of the fixture's fixed clock.
    EXPECT_EQ(linha(QStringLiteral("select id_empresa, id_usuario, id_cliente, id_situacao, tipo_fechamento, parcelas,"
                                   " data_validade, to_char(data, 'DD/MM/YYYY HH24:MI:SS'), valor_total from orcamento where id_orcamento = %1")
                        .arg(id)),
              QStringLiteral("1|40|70|0|P|1|%1|10/05/2026 21:30:00|0").arg(c.validade.toString("yyyy-MM-dd")));
    EXPECT_EQ(f->qrOrcamento->State(), db::DataSetState::Browse);
    // Leaves the table empty for the next round, which again expects a count of zero before
    // saving.
    ExecutarSQL(QStringLiteral("delete from orcamento"));
  }
}

TEST_F(OrcamentoTest, AbandoningANewQuoteWritesNothing) {
  auto f = abrir();
  novo(*f);
  // Cancelling returns to browsing and frees the new quote action, so another quote can be started
  // in the same editor.
  f->AcCancelarExecute();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from orcamento")), 0);
  EXPECT_EQ(f->qrOrcamento->State(), db::DataSetState::Browse);
  EXPECT_TRUE(f->acIncluir->isEnabled());
}

// ================================================================== checks

TEST_F(OrcamentoTest, HeaderChecksComeFirstThenTheLineChecksInTheirOrder) {
  auto f = abrir();
  // The first line of a new quote stops at the header's own checks.
  novo(*f, 0, 0);
  // The quantity passed is 0, which would fail a line check as well. That the seller's message
  // comes instead shows the header is checked first.
  dialogos->expectMessage(kAtencao, QStringLiteral("Por favor informe o vendedor"));
  lancar(*f, QStringLiteral("1001"), 0);
  // With the seller in place the same attempt gets one step further, to the customer.
  f->qrOrcamento->FieldByName(QStringLiteral("id_usuario")).setAsInteger(40);
  dialogos->expectMessage(kAtencao, QStringLiteral("Por favor informe o cliente"));
  lancar(*f, QStringLiteral("1001"), 0);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from orcamento")), 0);
  // From here the header is valid, so the next attempt saves it before the line is looked at.
  f->qrOrcamento->FieldByName(QStringLiteral("id_cliente")).setAsInteger(70);

  // Then the line checks, each stopping before the next.
  struct Caso {
    QString codigo;
    // Several values are wrong at once on purpose. With quantity 0, price 0 and discount 9 the
    // quantity alone is reported; with quantity 2 the price is next. In the last case 8.51 is
    // refused against the unit price of 8.5, although the line is worth 25.5.
    double quantidade, preco, desconto;
    QString mensagem;
  } const casos[] = {
      {QString(), 1, 8.5, 0, QStringLiteral("Produto não selecionado, Por favor informe o produto")},
      {QStringLiteral("1001"), 0, 0, 9, QStringLiteral("Quantidade não selecionado, Por favor informe a quantidade")},
      {QStringLiteral("1001"), 2, 0, 9, QStringLiteral("Preço não selecionado, Por favor informe o preço do produto")},
      {QStringLiteral("1001"), 3, 8.5, 8.51,
       QStringLiteral("O valor do desconto permitido é maior que o valor do produto, Por favor informe um valor "
                      "permitido!")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem.toStdString());
    f->edCodigoProduto->setText(c.codigo);
    // The lookup comes before the figures, because it brings the table price that the case then
    // overwrites.
    f->edCodigoProdutoExit();
    f->edQuantidade->setValue(c.quantidade);
    f->edValorUnitario->setValue(c.preco);
    f->edDesconto->setValue(c.desconto);
    dialogos->expectMessage(kAtencao, c.mensagem);
    f->btInserirItemClick();
  }
  // The header was saved by the first attempt; no line went in.
  const int id = f->IdOrcamentoAtual();
  ASSERT_GT(id, 0);
  // After that save the quote goes back to editing, so the operator can carry on adding lines.
  EXPECT_EQ(f->qrOrcamento->State(), db::DataSetState::Edit);
  EXPECT_EQ(itens(id), QStringLiteral("-"));

  // A discount equal to the price is accepted, whatever the quantity.
  lancar(*f, QStringLiteral("1001"), 3, 8.5);
  // 3 x 8.5 - 8.5 = 17: the discount is taken once from the line, not from each unit.
  EXPECT_EQ(linha(QStringLiteral("select item, id_material, quantidade, valor_unitario, valor_desconto, valor_total,"
                                 " valor_acrescimo from orcamento_item where id_orcamento = %1")
                      .arg(id)),
            QStringLiteral("1|9501|3|8.5|8.5|17|0"));
  // A successful insertion clears the product field for the next line. After a refusal the typed
  // line would still be there.
  EXPECT_EQ(f->edCodigoProduto->text(), QString());
  EXPECT_EQ(f->edQtdeItens->text(), QStringLiteral("1"));

  // The header's checks come last for a saved quote.
  f->qrOrcamento->FieldByName(QStringLiteral("id_cliente")).Clear();
  // The product and quantity are valid this time, so the missing customer is what stops the line.
  dialogos->expectMessage(kAtencao, QStringLiteral("Por favor informe o cliente"));
  lancar(*f, QStringLiteral("1001"), 1);
  EXPECT_EQ(itens(id), QStringLiteral("1"));
}

TEST_F(OrcamentoTest, PriceFieldFollowsTheSettingAndTheTablePriceIsUsed) {
  for (bool permite : {false, true}) {
    SCOPED_TRACE(permite);
    // Both settings are switched together and before the editor opens; the product lookup then
    // shows them on the price and discount fields.
    GravarGeralBoolean(QStringLiteral("CKPERMITEALTERARVALORUNITARIOORCAMENTO"), permite);
    GravarGeralBoolean(QStringLiteral("CKPERMITEDESCONTOITEMORCAMENTO"), permite);
    auto f = abrir();
    novo(*f);
    f->edCodigoProduto->setText(QStringLiteral("1001"));
    f->edCodigoProdutoExit();
    EXPECT_EQ(f->edValorUnitario->isEnabled(), permite);
    EXPECT_EQ(f->edDesconto->isEnabled(), permite);
    // The price comes from the table in both rounds, so a locked field is still filled. The
    // quantity starts at 1.
    EXPECT_DOUBLE_EQ(f->edValorUnitario->Value(), 8.5);
    EXPECT_DOUBLE_EQ(f->edQuantidade->Value(), 1);
    EXPECT_EQ(f->edDescricao->text(), QStringLiteral("FEIJAO CARIOCA"));
    EXPECT_EQ(f->id_material, 9501);
  }
}

TEST_F(OrcamentoTest, UnknownProductSellerAndCustomerAreClearedWithTheirMessages) {
  auto f = abrir();
  novo(*f);
  // Setting the ids in novo() was enough to fetch both names; no exit handler is called.
  EXPECT_EQ(f->edNomeVendedor->text(), QStringLiteral("JOAO VENDEDOR"));
  EXPECT_EQ(f->edNomeCliente->text(), QStringLiteral("MARIA SILVA"));
  EXPECT_EQ(f->lbLimiteCredito->text(), QStringLiteral("Limite de crédito: R$150,50"));
  // A customer of another company is found by its id alone.
  f->qrOrcamento->FieldByName(QStringLiteral("id_cliente")).setAsInteger(79);
  EXPECT_EQ(f->edNomeCliente->text(), QStringLiteral("OUTRA LOJA"));
  EXPECT_EQ(f->lbLimiteCredito->text(), QStringLiteral("Limite de crédito: R$75,00"));

  // The message appears during the assignment itself, so it must be scripted before the field is
  // set.
  dialogos->expectMessage(kAtencao, QStringLiteral("Vendedor não cadastrado"));
  f->qrOrcamento->FieldByName(QStringLiteral("id_usuario")).setAsInteger(999);
  // The unknown id is also removed from the dataset, which keeps it from being saved later with
  // the quote.
  EXPECT_TRUE(f->qrOrcamento->FieldByName(QStringLiteral("id_usuario")).IsNull());
  EXPECT_EQ(f->edNomeVendedor->text(), QString());

  dialogos->expectMessage(kAtencao, QStringLiteral("Cliente não cadastrado"));
  f->qrOrcamento->FieldByName(QStringLiteral("id_cliente")).setAsInteger(998);
  EXPECT_TRUE(f->qrOrcamento->FieldByName(QStringLiteral("id_cliente")).IsNull());
  EXPECT_EQ(f->lbLimiteCredito->text(), QStringLiteral("Limite de crédito:0.00"));

  // An inactive or unknown code clears the line.
  ExecutarSQL(QStringLiteral("update materiais set sit_001 = 3 where mat_001 = 9503"));
  // 1003 exists but was just made inactive, while XYZ does not exist at all. Both must end in the
  // same way, with no product id or price left behind that an insertion could use.
  for (const char* codigo : {"1003", "XYZ"}) {
    SCOPED_TRACE(codigo);
    f->edCodigoProduto->setText(QString::fromLatin1(codigo));
    dialogos->expectMessage(QStringLiteral("Alerta"), QStringLiteral("Produto não encontrado"));
    f->edCodigoProdutoExit();
    EXPECT_EQ(f->edCodigoProduto->text(), QString());
    EXPECT_EQ(f->id_material, 0);
    EXPECT_DOUBLE_EQ(f->edValorUnitario->Value(), 0);
  }
}

// ================================================================== line numbers

TEST_F(OrcamentoTest, LineNumbersFollowTheHighestAfterDeletions) {
  auto f = abrir();
  novo(*f);
  for (const char* c : {"1001", "1002", "1003"}) lancar(*f, QString::fromLatin1(c), 1);
  const int id = f->IdOrcamentoAtual();
  ASSERT_EQ(itens(id), QStringLiteral("1,2,3"));
  // The action deletes the current line, so the middle one has to be selected first.
  ASSERT_TRUE(f->qrItens->Locate(QStringLiteral("item"), 2));
  dialogos->expectQuestion(QStringLiteral("Deseja realmente excluir esse item?")).answer(ui::Yes);
  f->acExcluirExecute();
  // The highest number left is 3, so the new line gets 4 and the gap at 2 is not filled. Numbering
  // by the count of lines would give 3 again and clash.
  lancar(*f, QStringLiteral("1002"), 2);
  EXPECT_EQ(itens(id), QStringLiteral("1,3,4"));
  // The field shows how many lines there are, not the highest number.
  EXPECT_EQ(f->edQtdeItens->text(), QStringLiteral("3"));
}

TEST_F(OrcamentoTest, ASecondTerminalInsertingAtTheSameMomentNeverTakesTheSameNumber) {
  auto f = abrir();
  novo(*f);
  lancar(*f, QStringLiteral("1001"), 1);
  const int id = f->IdOrcamentoAtual();
  // Two more connections are needed: one holds the lock inside its transaction, the other watches
  // the server from outside that transaction.
  auto outro = database().connect();
  auto observador = database().connect();
  // Atomic because both threads use them. The first says the lock is held and the line inserted,
  // the second that the editor was seen waiting.
  std::atomic<bool> bloqueou{false};
  std::atomic<bool> viuEspera{false};
  // The other terminal takes the quote's lock, inserts its line and commits
  // only once this terminal waits for the lock.
  std::thread terminal([&] {
    // The lock and the insert share this transaction, so the line stays invisible to the editor
    // until the commit below.
    db::TransactionScope tx(*outro);
    // The same table and key that the editor must lock before it numbers a line; without this
    // common lock both could read the same highest number.
    BloquearTabelaChave(*outro, QStringLiteral("orcamento_item"), id);
    ExecutarSQLParametros(*outro,
                          QStringLiteral("insert into orcamento_item (id_orcamento, item, id_empresa, id_material,"
                                         " quantidade, valor_unitario, valor_total, valor_desconto, valor_acrescimo)"
                                         " select :ORC, coalesce(max(item), 0) + 1, 1, 9502, 1, 20, 20, 0, 0"
                                         " from orcamento_item where id_orcamento = :ORC"),
                          ArrayDeVariant(id));
    // Raised after the insert, so the editor starts when the number 2 is already taken but not yet
    // committed.
    bloqueou = true;
    // Up to 1000 turns of 10 ms, about ten seconds. If the editor never waits, the loop ends, the
    // transaction commits and the check on viuEspera fails, instead of the test hanging.
    for (int i = 0; i < 1000 && !viuEspera; ++i) {
      int esperando = 0;
      // Advisory lock waits show up in the server's activity view, which makes it possible to
      // commit exactly when the editor is blocked rather than after a guessed delay.
      BuscarInteiro(*observador, esperando,
                    QStringLiteral("select count(*) from pg_stat_activity where datname = current_database()"
                                   " and wait_event_type = 'Lock' and wait_event = 'advisory'"));
      if (esperando > 0) viuEspera = true;
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    tx.commit();
  });
  while (!bloqueou) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Blocks in this thread until the other one commits. The highest number must be read after the
  // lock is granted: it is then 2, and this line gets 3.
  lancar(*f, QStringLiteral("1003"), 1);
  terminal.join();
  // Proves the two really met. Without it the numbers could be right just because one finished
  // before the other began.
  EXPECT_TRUE(viuEspera);
  EXPECT_EQ(itens(id), QStringLiteral("1,2,3"));
  EXPECT_EQ(valor(QStringLiteral("select id_material from orcamento_item where id_orcamento = %1 and item = 3").arg(id)),
            QStringLiteral("9503"));
}

TEST_F(OrcamentoTest, ALineIsNotAddedToAQuoteAnotherTerminalDeleted) {
  auto f = abrir();
  novo(*f);
  lancar(*f, QStringLiteral("1001"), 1);
  const int id = f->IdOrcamentoAtual();
  // Done behind the editor's back, which still holds the quote in memory as if it existed.
  ExecutarSQLParametros(QStringLiteral("delete from orcamento_item where id_orcamento = :ID"), ArrayDeVariant(id));
  ExecutarSQLParametros(QStringLiteral("delete from orcamento where id_orcamento = :ID"), ArrayDeVariant(id));
  // The check covers part of the text, so wording around it does not matter.
  dialogos->expectMessage(kAtencao).containing(QStringLiteral("Orçamento não encontrado!"));
  lancar(*f, QStringLiteral("1002"), 1);
  // No orphan line may be left for a quote that is gone.
  EXPECT_EQ(itens(id), QStringLiteral("-"));
  // The typed line stays for the operator.
  EXPECT_EQ(f->edCodigoProduto->text(), QStringLiteral("1002"));
}

TEST_F(OrcamentoTest, SavingAQuoteAnotherTerminalDeletedDoesNotPretendItWasSaved) {
  orcamento(33);
  auto f = abrir(33);
  f->acEditarExecute();
  mudarObservacao(*f, QStringLiteral("urgente"));
  // Deleted after editing began, so the save's update finds no row to change.
  ExecutarSQL(QStringLiteral("delete from orcamento_item where id_orcamento = 33; delete from orcamento where id_orcamento = 33"));
  dialogos->expectMessage(kAtencao).containing(QStringLiteral("Orçamento não encontrado!"));
  // The false result matters to callers that save first and then go on with the quote.
  EXPECT_FALSE(f->acSalvarExecute());
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from orcamento")), 0);
  // The lost quote is dropped from the editor and the number goes back to 0, so nothing more can
  // be done to it.
  EXPECT_TRUE(f->qrOrcamento->IsEmpty());
  EXPECT_EQ(f->edNumeroOrcamento->text(), QStringLiteral("0"));
  // A quote that is there saves its changes.
  orcamento(34);
  // The counterpart: the same steps on an existing row must return true and store the text.
  auto g = abrir(34);
  g->acEditarExecute();
  mudarObservacao(*g, QStringLiteral("urgente"));
  EXPECT_TRUE(g->acSalvarExecute());
  EXPECT_EQ(valor(QStringLiteral("select observacao from orcamento where id_orcamento = 34")), QStringLiteral("urgente"));
}

// ================================================================== price tables

TEST_F(OrcamentoTest, SwitchingThePriceTableRepricesOnlyLinesWithAPriceThere) {
  auto f = abrir();
  novo(*f);
  lancar(*f, QStringLiteral("1001"), 3, 1);  // 8,5: wholesale 7,333
  lancar(*f, QStringLiteral("1002"), 2);     // 20: no wholesale price
  const int id = f->IdOrcamentoAtual();
  // Looked up but not inserted, so the switch also has to deal with a line that is still being
  // typed.
  f->edCodigoProduto->setText(QStringLiteral("1003"));
  f->edCodigoProdutoExit();

  f->setTabelaPreco(2);  // 'Atacado'
  // Reads the lines from the database, so the new prices must have been written at once. Six
  // decimals make any rounding visible.
  auto precos = [&] {
    return valor(QStringLiteral("select string_agg(valor_unitario::numeric(20, 6) || '/' || valor_total::numeric(20, 6), ' ' order by item)"
                                " from orcamento_item where id_orcamento = %1")
                     .arg(id));
  };
  // No rounding: 7,333 x 3 - 1.
  EXPECT_EQ(precos(), QStringLiteral("7.333000/20.999000 20.000000/40.000000"));
  // 20.999 + 40 = 60.999. The line without a wholesale price keeps its 20 and still counts in the
  // total.
  EXPECT_DOUBLE_EQ(f->qrOrcamento->FieldByName(QStringLiteral("valor_total")).AsFloat(), 7.333 * 3 - 1 + 40);
  // The product being typed takes its price in the new table.
  EXPECT_DOUBLE_EQ(f->edValorUnitario->Value(), 5);

  f->setTabelaPreco(1);  // 'À Prazo': both have one
  // 9 x 3 - 1 = 26 and 22 x 2 = 44. The line's discount of 1 survives each change of price.
  EXPECT_EQ(precos(), QStringLiteral("9.000000/26.000000 22.000000/44.000000"));
  EXPECT_DOUBLE_EQ(f->qrOrcamento->FieldByName(QStringLiteral("valor_total")).AsFloat(), 70);

  // A product no longer active keeps its price; outside editing nothing happens.
  ExecutarSQL(QStringLiteral("update materiais set sit_001 = 3 where mat_001 = 9502"));
  // Back to the first table: 9501 returns to 8.5 x 3 - 1 = 24.5, while the inactive 9502 keeps the
  // 22 of the previous table and not its original 20.
  f->setTabelaPreco(0);
  EXPECT_EQ(precos(), QStringLiteral("8.500000/24.500000 22.000000/44.000000"));
  ASSERT_TRUE(f->acSalvarExecute());
  // 24.5 + 44 = 68.5, now in the stored header as well.
  EXPECT_EQ(valor(QStringLiteral("select valor_total from orcamento where id_orcamento = %1").arg(id)),
            QStringLiteral("68.5"));
  // After the save the quote is no longer being edited, so choosing a table must leave its lines
  // alone.
  f->setTabelaPreco(1);
  EXPECT_EQ(precos(), QStringLiteral("8.500000/24.500000 22.000000/44.000000"));
}

// ================================================================== deleting

TEST_F(OrcamentoTest, DeletingALineUpdatesTheTotal) {
  auto f = abrir();
  novo(*f);
  lancar(*f, QStringLiteral("1001"), 2);
  lancar(*f, QStringLiteral("1002"), 1);
  // 2 x 8.5 + 20 = 37, kept current in the header without a save by the test.
  EXPECT_DOUBLE_EQ(f->qrOrcamento->FieldByName(QStringLiteral("valor_total")).AsFloat(), 37);
  f->qrItens->First();
  dialogos->expectQuestion(QStringLiteral("Deseja realmente excluir esse item?")).answer(ui::No);
  f->acExcluirExecute();
  EXPECT_EQ(f->qrItens->RecordCount(), 2);
  dialogos->expectQuestion(QStringLiteral("Deseja realmente excluir esse item?")).answer(ui::Yes);
  f->acExcluirExecute();
  // The remaining line keeps its number 2; deleting does not renumber.
  EXPECT_EQ(itens(f->IdOrcamentoAtual()), QStringLiteral("2"));
  EXPECT_DOUBLE_EQ(f->qrOrcamento->FieldByName(QStringLiteral("valor_total")).AsFloat(), 20);
  f->qrItens->First();
  dialogos->expectQuestion(QStringLiteral("Deseja realmente excluir esse item?")).answer(ui::Yes);
  f->acExcluirExecute();
  // With no line left the operator gets this message in place of the question.
  dialogos->expectMessage(kAtencao, QStringLiteral("Não existe item para ser excluído!"));
  f->acExcluirExecute();
  EXPECT_DOUBLE_EQ(f->qrOrcamento->FieldByName(QStringLiteral("valor_total")).AsFloat(), 0);
}

TEST_F(OrcamentoTest, DeletingAQuoteTakesItsLinesAndTheSalesLoseTheReference) {
  // State 11, so this also covers deleting a quote that has already been closed. It has two lines,
  // and both must go.
  orcamento(31, 11, QStringLiteral("P"), QDate(), {{9501, 1, 10}, {9502, 2, 20}});
  orcamento(32);
  venda({.id = 900, .situacao = 0, .tipo = QStringLiteral("P")});
  venda({.id = 901, .situacao = 0, .tipo = QStringLiteral("P")});
  // One sale for each quote: 900 must lose its reference and 901 must keep it, which catches a
  // delete or update with too wide a condition.
  ExecutarSQL(QStringLiteral("update venda set id_orcamento = 31 where ven_001 = 900;"
                             "update venda set id_orcamento = 32 where ven_001 = 901"));
  auto f = abrir(31);
  EXPECT_EQ(f->edQtdeItens->text(), QStringLiteral("2"));
  // The delete action is enabled in editing, not while browsing.
  f->acEditarExecute();
  dialogos->expectQuestion(QStringLiteral("Deseja realmente excluir esse orçamento?")).answer(ui::No);
  f->acExcluirorcamentoExecute();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from orcamento where id_orcamento = 31")), 1);

  dialogos->expectQuestion(QStringLiteral("Deseja realmente excluir esse orçamento?")).answer(ui::Yes);
  f->acExcluirorcamentoExecute();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from orcamento where id_orcamento = 31")), 0);
  // The lines go with the header, although the test deletes nothing itself.
  EXPECT_EQ(itens(31), QStringLiteral("-"));
  EXPECT_EQ(valor(QStringLiteral("select coalesce(id_orcamento::text, '-') from venda where ven_001 = 900")),
            QStringLiteral("-"));
  // Another quote and its sale are untouched.
  EXPECT_EQ(itens(32), QStringLiteral("1"));
  EXPECT_EQ(valor(QStringLiteral("select id_orcamento from venda where ven_001 = 901")), QStringLiteral("32"));
  // The editor falls back to its empty state: number 0, no lines, no row and the customer's label
  // reset.
  EXPECT_EQ(f->edNumeroOrcamento->text(), QStringLiteral("0"));
  EXPECT_EQ(f->edQtdeItens->text(), QStringLiteral("0"));
  EXPECT_TRUE(f->qrOrcamento->IsEmpty());
  EXPECT_EQ(f->lbLimiteCredito->text(), QStringLiteral("Limite disponível:        0,00"));
  // With no quote loaded the action must stop at a message and ask nothing.
  dialogos->expectMessage(kAtencao, QStringLiteral("Não existe orcamento para ser excluído!"));
  f->acExcluirorcamentoExecute();
}

// ================================================================== enabling

TEST_F(OrcamentoTest, ControlsAndActionsFollowTheHeaderState) {
  // Written before the editor opens but not loaded by it, so the first state checked is browsing
  // without a row.
  orcamento(40);
  auto f = abrir();
  // The flags follow the groups that change together. codigo is kept apart from entrada, so the
  // product field is checked by itself.
  struct Esperado {
    bool novoPesquisar, editar, gravar, imprimir, entrada, codigo;
  };
  // Compares the whole set each time, so an action left enabled from an earlier state is noticed.
  auto confere = [&](const Esperado& e) {
    EXPECT_EQ(f->acIncluir->isEnabled(), e.novoPesquisar);
    EXPECT_EQ(f->acLocalizar->isEnabled(), e.novoPesquisar);
    EXPECT_EQ(f->acEditar->isEnabled(), e.editar);
    // These six need a quote in editing. The action's text is added to the failure, since the loop
    // would not otherwise say which one is wrong.
    for (QAction* a : {f->acExcluir, f->acFecharcomovenda, f->acFinalizarorcamento, f->acExcluirorcamento,
                       f->AcCancelar, f->acSalvar})
      EXPECT_EQ(a->isEnabled(), e.gravar) << a->text().toStdString();
    EXPECT_EQ(f->acImprimir->isEnabled(), e.imprimir);
    for (QWidget* w : {static_cast<QWidget*>(f->edVendedor), static_cast<QWidget*>(f->edCliente),
                       static_cast<QWidget*>(f->btInserirItem), static_cast<QWidget*>(f->mmObservacao),
                       static_cast<QWidget*>(f->edQuantidade)})
      EXPECT_EQ(w->isEnabled(), e.entrada);
    EXPECT_EQ(f->edCodigoProduto->isEnabled(), e.codigo);
  };
  {
    SCOPED_TRACE("browsing, no row");
    confere({true, false, false, false, false, false});
  }
  f->acIncluirExecute();
  {
    SCOPED_TRACE("inserting");
    confere({false, false, true, true, true, true});
  }
  f->AcCancelarExecute();
  // The search brings quote 40 back: browsing with a row.
  auto modal = kvtest::ModalScript::of<TfrmConsultaorcamento>([](TfrmConsultaorcamento& c) {
    EXPECT_TRUE(c.qrConsulta->Locate(QStringLiteral("id_orcamento"), 40));
    c.acAlterarExecute();
    // The search's Tag goes back as the dialog's result, and the editor loads the chosen quote
    // because it is 1.
    return c.Tag;
  });
  f->acLocalizarExecute();
  EXPECT_EQ(f->IdOrcamentoAtual(), 40);
  EXPECT_EQ(f->edNomeCliente->text(), QStringLiteral("MARIA SILVA"));
  {
    SCOPED_TRACE("browsing a quote");
    // With a row but no editing, a quote can be edited or printed, a new one started or another
    // looked up, while the entry fields stay locked.
    confere({true, true, false, true, false, false});
  }
  f->acEditarExecute();
  {
    SCOPED_TRACE("editing");
    confere({false, false, true, true, true, true});
  }
  // Acts on the dataset directly and not through the editor's actions, so the controls must be
  // following the dataset's own state.
  f->qrOrcamento->Cancel();
  f->qrOrcamento->Close();
  {
    SCOPED_TRACE("closed");
    confere({true, false, false, false, false, false});
    // The customer's name is cleared as well, so nothing of the closed quote stays on screen.
    EXPECT_EQ(f->edNomeCliente->text(), QString());
  }
}

// ================================================================== closing

TEST_F(OrcamentoTest, ClosingThroughTheDialogReturnsTheEditorToItsEmptyState) {
  auto f = abrir();
  novo(*f);
  // A new quote with no lines is refused before the dialog opens and before its header is saved.
  dialogos->expectMessage(kAtencao, QStringLiteral("Não existe orçamento para fechar!"));
  f->acFecharcomovendaExecute();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from orcamento")), 0);

  // This first line saves the header, which gives the quote the number the dialog needs.
  lancar(*f, QStringLiteral("1001"), 2);
  const int id = f->IdOrcamentoAtual();
  struct Caso {
    bool confirma;
    // A pointer to the action, so that both closing commands go through the same steps.
    void (TfrmOrcamento::*acao)();
    QString tipo;
  } const casos[] = {{false, &TfrmOrcamento::acFinalizarorcamentoExecute, QStringLiteral("O")},
                     {true, &TfrmOrcamento::acFecharcomovendaExecute, QStringLiteral("V")}};
  // Both rounds use the same quote. The first cancels and must leave it open in the editor,
  // otherwise the second would have nothing to close.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo.toStdString());
    QStringList vistos;
    auto modal = kvtest::ModalScript::of<TfrmOrcamentofechaorcamento>([&](TfrmOrcamentofechaorcamento& d) {
      // Notes the id and kind the dialog was given; 'O' and 'V' are what tells the two commands
      // apart.
      vistos << QStringLiteral("%1 %2").arg(d.id_orcamento).arg(d.tipo_fechamento);
      c.confirma ? d.btConfirmaClick() : d.btCancelaClick();
      return d.Tag;
    });
    (f.get()->*c.acao)();
    // A single entry also shows that the dialog opened exactly once.
    EXPECT_EQ(vistos, QStringList{QStringLiteral("%1 %2").arg(id).arg(c.tipo)});
  }
  // Saved before the dialog, then closed as a sale.
  EXPECT_EQ(linha(QStringLiteral("select id_situacao, valor_total from orcamento where id_orcamento = %1").arg(id)),
            QStringLiteral("11|17"));
  // After the confirmed closing both datasets are closed, not just emptied, so a new quote has to
  // open them again.
  EXPECT_FALSE(f->qrOrcamento->Active());
  EXPECT_FALSE(f->qrItens->Active());
  EXPECT_EQ(f->edNumeroOrcamento->text(), QStringLiteral("0"));
  EXPECT_TRUE(f->acIncluir->isEnabled());
  EXPECT_TRUE(f->acLocalizar->isEnabled());
  EXPECT_FALSE(f->edCodigoProduto->isEnabled());
  // F2 works from there.
  f->acIncluirExecute();
  EXPECT_EQ(f->qrOrcamento->State(), db::DataSetState::Insert);
}

// ================================================================== printing

class OrcamentoImpressaoTest : public kvtest::OrcamentoFixture {
 protected:
  void SetUp() override {
    OrcamentoFixture::SetUp();
    // Replaces the real port with one that records each job. The lambda holds its own copy of the
    // shared pointer, so the capture lives as long as the factory needs it.
    p.setFabricaPorta([c = cap](const QString& e) { return std::make_unique<dev::PortaCaptura>(c, e); });
    DefinirPosPrinterPrincipal(&p);
    // The cash printer must be configured for a print to be sent to it. The device path is not
    // opened, since the factory above supplies the port.
    ini::IniFile i(app::resolve(QStringLiteral("impressoras.ini")));
    i.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), 0);
    i.WriteString(QStringLiteral("CAIXA"), QStringLiteral("IMPRESSORA"), QStringLiteral("/dev/usb/lp0"));
    // 2 x 8.5 = 17 and 1.5 x 27 = 40.5. The fractional quantity and the long product name test the
    // layout of the printed columns.
    orcamento(50, 0, QStringLiteral("P"), QDate(2026, 6, 9), {{9501, 2, 8.5}, {9502, 1.5, 27}});
  }
  void TearDown() override {
    // The global pointer refers to the member p, which dies with the fixture, so it is cleared
    // first.
    DefinirPosPrinterPrincipal(nullptr);
    OrcamentoFixture::TearDown();
  }
  QStringList impressos() const {
    QStringList l;
    for (const QByteArray& j : cap->jobs) l << QString::fromLatin1(j);
    return l;
  }
  dev::PosPrinter p;
  // Shared by the test and the ports, so the jobs can still be read after a port has been
  // destroyed.
  std::shared_ptr<dev::CapturaImpressao> cap = std::make_shared<dev::CapturaImpressao>();
};

TEST_F(OrcamentoImpressaoTest, ThermalPrintGoesToTheCashPrinterWithTheQuotesLines) {
  auto f = abrir(50);
  // Lower case here and upper case in the other tests: the mode is accepted in either.
  f->ImprimirOrcamento(QStringLiteral("p"));
  ASSERT_EQ(impressos().size(), 1);
  const QString t = impressos()[0];
  EXPECT_TRUE(t.contains(QStringLiteral("Nro.: 50 Data: 10/05/2026"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("Cliente: MARIA SILVA")));
  EXPECT_TRUE(t.contains(QStringLiteral("Vendedor: JOAO VENDEDOR")));
  EXPECT_TRUE(t.contains(QStringLiteral("FEIJAO CARIOCA              8,50  2,000    17,00")));
  // The name is cut to 23 characters, so a long one cannot push the price, quantity and total out
  // of their columns.
  EXPECT_TRUE(t.contains(QStringLiteral("ARROZ INTEGRAL PARBOILI    27,00  1,500    40,50")));
  // The customer has no phone number, and the label must not be printed without one.
  EXPECT_FALSE(t.contains(QStringLiteral("FONE: ")));
}

TEST_F(OrcamentoImpressaoTest, CopiesPromptAsksAgainUntilOneToThreeAndCancelPrintsOnce) {
  // Without this setting the number of copies is not asked, as in the previous test.
  GravarGeralBoolean(QStringLiteral("CKIMPRIMIRVARIASVIASCUPOMORCAMENTO"), true);
  auto f = abrir(50);
  const QString invalido = QStringLiteral("Valor inválido! A quantidade de impressão deve ser de 1 até 3 vias!");
  // Above the range, below it, not a number, and blank. Each answer brings the error and then the
  // same question again.
  for (const char* resposta : {"4", "0", "x", " "}) {
    dialogos->expectInput(QStringLiteral("Informe o número de vias a imprimir")).answer(resposta);
    dialogos->expectMessage(kAtencao, invalido);
  }
  dialogos->expectInput(QStringLiteral("Informe o número de vias a imprimir")).answer(" 3 ");
  // This one call goes through all the scripted answers, up to " 3 ", which is accepted despite
  // its spaces.
  f->ImprimirOrcamento(QStringLiteral("P"));
  // Each copy is a separate job at the printer.
  EXPECT_EQ(impressos().size(), 3);
  // Forgets the three copies, so the next count shows the cancelled prompt alone.
  cap->jobs.clear();
  // Cancelling gives up choosing a number, not the printing: one copy still comes out.
  dialogos->expectInput(QStringLiteral("Informe o número de vias a imprimir")).cancel();
  f->ImprimirOrcamento(QStringLiteral("P"));
  EXPECT_EQ(impressos().size(), 1);
}

TEST_F(OrcamentoImpressaoTest, AQuoteWithoutLinesPrintsNothing) {
  auto f = abrir();
  novo(*f);
  // Thermal and A4 share this check, so neither opens a preview or sends a job.
  for (const char* modo : {"P", "G"}) {
    dialogos->expectMessage(kAtencao, QStringLiteral("Não existem itens neste orçamento!"));
    f->ImprimirOrcamento(QString::fromLatin1(modo));
  }
  EXPECT_TRUE(impressos().isEmpty());
  // Printing saved the new header first and kept it in editing.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from orcamento where id_orcamento <> 50")), 1);
  EXPECT_EQ(f->qrOrcamento->State(), db::DataSetState::Edit);
}

TEST_F(OrcamentoImpressaoTest, A4ReportShowsTheLogoAndTheCompanyWhenAsked) {
  GravarGeralBoolean(QStringLiteral("CKIMPRIMIRFANTASIAORCAMENTO"), true);
  // A name set by the test, so that finding it in the report can only mean it was read from the
  // company's row.
  ExecutarSQL(QStringLiteral("update empresas set emp_003 = 'PADARIA BOM GOSTO' where emp_001 = 1"));
  struct Caso {
    bool logo;
  } const casos[] = {{false}, {true}};
  // The round without a logo has to come first, because the image file stays on disk once it is
  // saved.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.logo);
    if (c.logo) {
      // The folder is created first, as saving the image would fail without it.
      QDir().mkpath(app::resolve(QStringLiteral("imagens")));
      QImage img(30, 10, QImage::Format_RGB32);
      img.fill(Qt::blue);
      ASSERT_TRUE(img.save(app::resolve(QStringLiteral("imagens/logoOrcamento.png"))));
    }
    auto f = abrir(50);
    QString texto;
    bool comLogo = false;
    auto modal = kvtest::ModalScript::of<TfrmVisualizaRelatorio>([&](TfrmVisualizaRelatorio& v) {
      // The text is taken while the preview is open, since the report is reached through that
      // form.
      texto = kvtest::TextoPdf(rel::PdfDoRelatorio(v.relatorio()));
      // Looks for an image block in the report itself, because a picture leaves no trace in the
      // extracted text.
      comLogo = v.relatorio().primeiro<rel::BlocoImagem>() != nullptr;
      return 0;
    });
    f->ImprimirOrcamento(QStringLiteral("g"));
    EXPECT_EQ(comLogo, c.logo);
    // One sample for each part: title, company, customer, seller, product name, product code and
    // validity. The strings are decoded as UTF-8 because of the accented title.
    for (const char* s : {"ORÇAMENTO", "PADARIA BOM GOSTO", "MARIA SILVA", "JOAO VENDEDOR", "FEIJAO CARIOCA",
                          "1002", "09/06/2026"})
      EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    // The A4 mode must send nothing to the thermal printer.
    EXPECT_TRUE(impressos().isEmpty());
  }
}
