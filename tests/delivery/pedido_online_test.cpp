// A new order from the panel's name-or-phone box (the searches, registering
// a customer through a stand-in record form, a blocked customer, the
// open-order question), and online orders: opened awaiting acceptance with
// their flags, linked, accepted (stock taken once, the 'A' row), cancelled
// from the order entry, and the panel's follow-up that confirms the order with
// a local iFood stand-in and prints production on the capture printer.
#include <QCoreApplication>
#include <QTimer>
#include <atomic>

#include "acoes_painel_apoio.h"
#include "delivery/PedidoDelivery.h"
#include "delivery/TfrmItensVenda.h"
#include "shell/Estoque.h"
#include "support/CadastroClienteTeste.h"

namespace kvtest {
namespace {

// ---------------------------------------------------------------- the customer box

class NovoPedidoPainelTest : public AcoesPainelFixture {
 protected:
  void SetUp() override {
    AcoesPainelFixture::SetUp();
    // The rows differ in which phone column is filled and in sit_001: 4 is a customer who can
    // order, 5 a blocked one with its reason, 3 an inactive one. Changing a number or a state here
    // changes what the searches below find.
    ExecutaSQLTexto(QStringLiteral(
        "insert into clientes (cli_001, emp_001, cli_002, cli_012, cli_013, celular1, cep_004, cli_008, cep_003,"
        " sit_001, obs_bloqueio) values"
        " (3, 1, 'ANA LUCIA', '(11) 9876-5432', null, null, 'RUA X', '5', 'CENTRO', 4, null),"
        " (4, 1, 'ANATALIA', null, null, '9 8877-6655', 'RUA Y', '6', null, 4, null),"
        " (5, 1, 'BRUNO', null, '3333-4444', null, null, null, null, 5, 'DEVE 3 PEDIDOS'),"
        " (6, 1, 'CARLOS INATIVO', '1144445555', null, null, null, null, null, 3, null);"));
    // The entry form is only recorded here and never worked with, so these tests check the
    // arguments the panel opens it with.
    substituto(QStringLiteral("TfrmItensVenda"));
    // The address chooser confirms the main address.
    aoExibir[QStringLiteral("TfrmSelecionaEndereco")] = [](QDialog& d) {
      // The chooser hands its answer back through these properties. Address key 0 stands for the
      // main address and reappears as the middle field of the expected 3|0|false.
      d.setProperty("FSelecionouEndereco", true);
      d.setProperty("FPkClienteEndereco", 0);
      return 1;
    };
  }
  // Runs the change handler by hand after setting the text, so the customer search has seen the
  // text before a test presses Enter.
  static void digitar(TfrmControleDelivery& f, const QString& texto) {
    f.edNomeCliente->setText(texto);
    f.edNomeClienteChange();
  }
  // The entry forms opened, as "customer|address|name mode".
  QStringList pedidosAbertos() const {
    QStringList r;
    // Other recorded forms, such as the address chooser, are passed over, so the result lists new
    // orders only.
    for (const Aberto& a : abertos)
      if (a.classe == QLatin1String("TfrmItensVenda"))
        r << QStringLiteral("%1|%2|%3")
                 .arg(a.args.value(1).toInt())
                 .arg(a.props.value(QStringLiteral("ClienteEndereco")).toInt())
                 .arg(a.args.value(4).toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    return r;
  }
};

TEST_F(NovoPedidoPainelTest, ThePhoneOrNameBoxFindsTheCustomerAndOpensTheOrder) {
  // In the first case 99876-5432 is reduced to 98765432, which is contained in the stored (11)
  // 9876-5432 once that is cleaned to 1198765432. The last field of pedido is false for a customer
  // found by phone.
  struct Caso {
    const char* digitado;
    QStringList abertos;  // classes opened
    QString pedido;       // customer|address|name mode of the new order (empty: none)
    bool perguntaNome;    // "Nome não encontrado..." (answered No)
  } casos[] = {
      // Nine characters once cleaned: the leading 9 goes, the stored brackets and hyphen are ignored.
      {"99876-5432", {QStringLiteral("TfrmSelecionaEndereco"), QStringLiteral("TfrmItensVenda")}, QStringLiteral("3|0|false"), false},
      // A mobile stored with its leading 9 and blanks.
      {"8877-6655", {QStringLiteral("TfrmSelecionaEndereco"), QStringLiteral("TfrmItensVenda")}, QStringLiteral("4|0|false"), false},
      // A blank inside: a name, and nobody is called that.
      {"11 99876", {}, QString(), true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    abertos.clear();
    auto f = abrirPainel();
    digitar(*f, QString::fromLatin1(c.digitado));
    if (c.perguntaNome)
      dialogos->expectQuestion(QStringLiteral("Nome não encontrado, gostaria de cadastrar?")).answer(ui::No);
    // The question appears inside this call, so its answer has to be queued beforehand.
    f->edNomeClienteKeyEnter();
    // The order of the classes counts: the address is chosen first and the entry form opens after
    // it.
    EXPECT_EQ(classes(), c.abertos);
    EXPECT_EQ(pedidosAbertos(), c.pedido.isEmpty() ? QStringList{} : QStringList{c.pedido});
    if (!c.pedido.isEmpty()) {
      // The chooser got the customer's main address text; the box is cleared after the order.
      EXPECT_EQ(abertos[0].props.value(QStringLiteral("FPkCliente")).toInt(), c.pedido.section(u'|', 0, 0).toInt());
      EXPECT_TRUE(f->edNomeCliente->text().isEmpty());
    }
  }
  // A name: fewer than three characters show nothing, three list who begins with them (upper case).
  abertos.clear();
  auto f = abrirPainel();
  digitar(*f, QStringLiteral("an"));
  EXPECT_FALSE(f->cxGridClientes->isVisibleTo(f.get()));
  digitar(*f, QStringLiteral("ana"));
  // isVisibleTo tells whether the grid would show together with its form, so the check does not
  // depend on the form being on the screen.
  EXPECT_TRUE(f->cxGridClientes->isVisibleTo(f.get()));
  QStringList nomes;
  for (f->qrClientes->First(); !f->qrClientes->Eof(); f->qrClientes->Next())
    nomes << f->qrClientes->FieldByName(QStringLiteral("nome")).AsString();
  EXPECT_EQ(nomes, (QStringList{QStringLiteral("ANA LUCIA"), QStringLiteral("ANATALIA")}));
  // Moves to the second match, so an order for customer 4 proves that the chosen row is used and
  // not simply the first one.
  f->qrClientes->Locate(QStringLiteral("id"), 4);
  f->cxGridClientesEscolher();
  EXPECT_EQ(pedidosAbertos(), QStringList{QStringLiteral("4|0|true")});
  EXPECT_FALSE(f->cxGridClientes->isVisibleTo(f.get()));
}

TEST_F(NovoPedidoPainelTest, AnUnknownNameOrPhoneIsRegisteredThroughTheCustomerForm) {
  // Puts a working record form in place of the recorded one, because this test needs the customer
  // really saved and its new key returned.
  substituir(QStringLiteral("TfrmDetalheCliente"), &CadastroClienteTeste::Criar);
  QStringList recebidos;
  bool salvar = true;
  // One script serves every opening of the form. It notes the name and first phone before touching
  // them, so recebidos shows exactly what the panel filled in. It holds salvar by reference, so
  // changing that variable later makes the same script cancel.
  auto cadastro = ModalScript::of<TfrmModeloCadastroSimples>([&](TfrmModeloCadastroSimples& c) {
    recebidos << c.qrCadastro->FieldByName(QStringLiteral("cli_002")).AsString() + QLatin1Char('|') +
                     c.qrCadastro->FieldByName(QStringLiteral("cli_012")).AsString();
    if (!salvar) {
      c.btCancelarClick();
      return 0;
    }
    // Only the registration by phone arrives without a name; the one by name keeps what was typed.
    if (c.qrCadastro->FieldByName(QStringLiteral("cli_002")).AsString().isEmpty())
      c.qrCadastro->FieldByName(QStringLiteral("cli_002")).setAsString(QStringLiteral("NOVO DO TELEFONE"));
    c.btSalvarClick();
    return 1;
  });
  auto f = abrirPainel();
  // By name.
  digitar(*f, QStringLiteral("ZECA PAGODINHO"));
  dialogos->expectQuestion(QStringLiteral("Nome não encontrado, gostaria de cadastrar?")).answer(ui::Yes);
  f->edNomeClienteKeyEnter();
  // The key is generated on saving, so it is read back by name and then expected in the order that
  // was opened.
  const int zeca = inteiro(QStringLiteral("select cli_001 from clientes where cli_002 = 'ZECA PAGODINHO'"));
  ASSERT_GT(zeca, 0);
  // By phone: the typed text is its first phone and the name starts empty.
  digitar(*f, QStringLiteral("11-5555-0000"));
  dialogos->expectQuestion(QStringLiteral("Telefone não encontrado, gostaria de cadastrar?")).answer(ui::Yes);
  f->edNomeClienteKeyEnter();
  const int novo = inteiro(QStringLiteral("select cli_001 from clientes where cli_012 = '11-5555-0000'"));
  ASSERT_GT(novo, 0);
  // Each entry is name|phone. The typed text lands in one field only, and the other stays empty.
  EXPECT_EQ(recebidos, (QStringList{QStringLiteral("ZECA PAGODINHO|"), QStringLiteral("|11-5555-0000")}));
  EXPECT_EQ(pedidosAbertos(), (QStringList{QStringLiteral("%1|0|true").arg(zeca), QStringLiteral("%1|0|true").arg(novo)}));
  // Not saved: no order, the search runs again (and asks again, answered No).
  abertos.clear();
  salvar = false;
  digitar(*f, QStringLiteral("1166660000"));
  dialogos->expectQuestion(QStringLiteral("Telefone não encontrado, gostaria de cadastrar?")).answer(ui::Yes);
  dialogos->expectQuestion(QStringLiteral("Telefone não encontrado, gostaria de cadastrar?")).answer(ui::No);
  f->edNomeClienteKeyEnter();
  EXPECT_TRUE(pedidosAbertos().isEmpty());
}

TEST_F(NovoPedidoPainelTest, ABlockedCustomerIsRefusedWithTheReason) {
  auto f = abrirPainel();
  // This number is stored in cli_013 and not in cli_012, so the case also shows that the search
  // covers the second phone.
  digitar(*f, QStringLiteral("3333-4444"));
  dialogos->expectMessage(QStringLiteral("Atenção"),
                          QStringLiteral("Não é possível abrir a venda para este cliente pois o mesmo encontra-se "
                                         "BLOQUEADO! Motivo do bloqueio:\r\nDEVE 3 PEDIDOS"));
  f->edNomeClienteKeyEnter();
  EXPECT_TRUE(pedidosAbertos().isEmpty());
  // The inactive customer is not found at all.
  digitar(*f, QStringLiteral("1144445555"));
  // The number matches customer 6 digit for digit, so only its state keeps it out and the panel
  // offers to register it as new.
  dialogos->expectQuestion(QStringLiteral("Telefone não encontrado, gostaria de cadastrar?")).answer(ui::No);
  f->edNomeClienteKeyEnter();
  EXPECT_TRUE(pedidosAbertos().isEmpty());
}

TEST_F(NovoPedidoPainelTest, AnOpenOrderOfTheCustomerAsksBeforeANewOne) {
  // States 8 and 6 always ask, whatever their date. State 19 asks for tomorrow but not for
  // yesterday, and a closed sale in state 1 does not ask.
  struct Caso {
    const char* nome;
    int sit;
    int diasAgendamento;  // from today (the fixture's clock), for state 19
    QString pergunta;     // empty: no question
  } casos[] = {
      {"em processo", 8, 0, QStringLiteral("Já existe uma venda em processo para o cliente ANA LUCIA, gostaria de abrir uma "
                                           "nova venda mesmo assim?")},
      {"em trânsito", 6, 0, QStringLiteral("Já existe uma venda em trânsito para o cliente ANA LUCIA, gostaria de abrir "
                                           "uma nova venda mesmo assim?")},
      {"scheduled tomorrow", 19, 1, QStringLiteral("Já existe uma venda agendada para o cliente ANA LUCIA, gostaria de "
                                                  "abrir uma nova venda mesmo assim?")},
      {"scheduled for a past day", 19, -1, QString()},
      {"closed", 1, 0, QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Every case reuses sale 930, so the previous one is removed first and the customer has just
    // one earlier order.
    conn().execScript(QStringLiteral("delete from venda where ven_001 = 930"));
    ExecutarSQLParametros(QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, cli_001, ven_004,"
                                         " data_agendamento, hora_agendamento) values (930, 1, 'D', :sit, 3, :data,"
                                         " :ag, '10:00')"),
                          ArrayDeVariant(c.sit, agora.addSecs(-3600), agora.date().addDays(c.diasAgendamento)));
    // Each question is answered No and then Yes. A case without a question has nothing to refuse,
    // so its No round is skipped and the order must simply open.
    for (bool sim : {false, true}) {
      if (c.pergunta.isEmpty() && !sim) continue;
      abertos.clear();
      auto f = abrirPainel();
      // With the blank and the L, only ANA LUCIA matches; "ana" alone would also find ANATALIA.
      digitar(*f, QStringLiteral("ana l"));
      if (!c.pergunta.isEmpty()) dialogos->expectQuestion(c.pergunta).answer(sim ? ui::Yes : ui::No);
      f->edNomeClienteKeyEnter();
      EXPECT_EQ(pedidosAbertos(), sim ? QStringList{QStringLiteral("3|0|true")} : QStringList{});
    }
  }
}

TEST_F(NovoPedidoPainelTest, ANewOrderWithoutCustomer) {
  auto f = abrirPainel();
  dialogos->expectQuestion(QStringLiteral("Deseja criar o pedido sem o cliente?")).answer(ui::No);
  f->btNovoSemClienteClick();
  EXPECT_TRUE(pedidosAbertos().isEmpty());
  dialogos->expectQuestion(QStringLiteral("Deseja criar o pedido sem o cliente?")).answer(ui::Yes);
  f->btNovoSemClienteClick();
  // Customer 0 with address -99 is how the entry form is told that the order has no customer. No
  // address chooser is needed on this path.
  EXPECT_EQ(pedidosAbertos(), QStringList{QStringLiteral("0|-99|false")});
  // Timer1 has to be running after the order form closes, or the panel would stop refreshing
  // itself.
  EXPECT_TRUE(f->Timer1->Enabled());
}

// ---------------------------------------------------------------- online orders in the entry form

class PedidoOnlineTest : public AcoesPainelFixture {
 protected:
  void SetUp() override {
    AcoesPainelFixture::SetUp();
    // Bacon and sachet are the options of the orders below. They differ in tipo, and only the
    // bacon is taken from stock when an order is accepted.
    produto({.id = 9503, .nome = QStringLiteral("BACON"), .preco = 3, .tipo = 0});
    produto({.id = 9504, .nome = QStringLiteral("SACHE"), .preco = 0, .tipo = 1});
    produto({.id = 9590, .nome = QStringLiteral("PIZZA DO APP"), .preco = 45});
    // Ten of each in sector 1, so every expected stock figure reads as 10 less what was taken.
    for (int p : {9501, 9502, 9503, 9504}) estoque(p, 1, 10);
    // 920 iFood, 921 online menu, both awaiting acceptance; item 3 of 920 is unlinked.
    pedido({.id = 920, .sit = 8, .entregador = 0, .canal = 1, .pedido_ifood = "IF-920"});
    pedido({.id = 921, .sit = 8, .entregador = 0, .canal = 2, .pedido_ifood = "CW-921"});
    // Item 3 of order 920 points at the placeholder product 9590. Options left by the base fixture
    // are deleted first, so the only ones are two bacons and a sachet on item 1 of 920 and one
    // bacon on item 1 of 921.
    conn().execScript(QStringLiteral(
        "update venda set confirmou_ifood = false, id_ifood_novo = '4711', ven_023 = 'N' where ven_001 in (920, 921);"
        "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_008,"
        " item_nao_vinculado) values (920, 1, 3, 9590, 1, 45, 45, 4, 'N', true);"
        "update vendaitem set ite_008 = 'N' where ven_001 in (920, 921);"
        "delete from vendaitemopcional;"
        "insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor) values"
        " (920, 1, 1, 9503, 2, 6), (920, 1, 1, 9504, 1, 0), (921, 1, 1, 9503, 1, 3);"));
  }
  // Prepares the entry form as its opener would: exactly one of the two origin flags is set, then
  // the mode, and FormShow comes last so that it finds them all in place.
  std::unique_ptr<TfrmItensVenda> abrirEntrada(int venda, bool visualizar, bool ifood) {
    auto f = std::make_unique<TfrmItensVenda>(nullptr, venda, 1, QStringLiteral("D"), visualizar, false);
    f->FClienteEndereco = 0;
    (ifood ? f->FPedidoIfood : f->FPedidoSite) = true;
    f->FIdIfood = QStringLiteral("4711");
    if (!visualizar) {
      f->FModoAlterar = true;
      f->btEditarClick();
    }
    f->FormShow();
    return f;
  }
  // Stock of the sector-1 products 9501, 9502, 9503, 9504.
  QString estoques() {
    QStringList r;
    // The positions are fixed, so 8,8,8,10 reads as pizza, soft drink, bacon and sachet.
    for (int p : {9501, 9502, 9503, 9504}) r << QString::number(quantidadeSetor(p, 1));
    return r.join(u',');
  }
  // The link's product search: picks the product, notes the text it was preset with.
  void escolherProduto(int produto) {
    // The product is captured by value because the function runs later, when the search form opens
    // and this call has long returned. The cast to a reference throws if another kind of form
    // turns up.
    aoExibir[QStringLiteral("TfrmBuscaRegistro")] = [this, produto](QDialog& d) {
      auto& b = dynamic_cast<TfrmBuscaRegistro&>(d);
      buscaPreenchida << b.edBusca->text();
      b.valor_retorno = produto;
      b.Tag = 1;
      return 1;
    };
  }
  QStringList buscaPreenchida;
};

TEST_F(PedidoOnlineTest, AcceptanceWaitsForEveryItemToBeLinkedThenTakesTheStockOnce) {
  auto f = abrirEntrada(920, true, true);
  EXPECT_TRUE(f->pnIfood->isVisibleTo(f.get()));
  EXPECT_EQ(f->lbIdIfood->text(), QStringLiteral("ID: 4711"));
  // The unlinked row is red and only it offers the link.
  auto* m = f->cxGridItens->gridModel();
  // The link button depends on the current item, so the test moves the row and then runs the
  // update by hand.
  ASSERT_TRUE(f->qrItens->Locate(QStringLiteral("nro_item"), 3));
  f->AtualizarVincularProduto();
  EXPECT_TRUE(f->btVincularProduto->isVisibleTo(f.get()));
  // Grid rows count from 0, so item 3 is row 2 and item 1 is row 0.
  EXPECT_EQ(m->data(m->index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_NE(m->data(m->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  f->qrItens->Locate(QStringLiteral("nro_item"), 1);
  f->AtualizarVincularProduto();
  EXPECT_FALSE(f->btVincularProduto->isVisibleTo(f.get()));

  dialogos->expectMessage(QStringLiteral("Atenção"),
                          QStringLiteral("Para aceitar o pedido é necessário corrigir todos os itens NÃO VINCULADOS ao "
                                         "sistema, verifique..."));
  // Refused as a whole: the form stays open for the item to be linked, and no stock leaves for the
  // items that were already linked.
  f->btAceitarPedidoClick();
  EXPECT_FALSE(f->FAceitouPedido);
  EXPECT_FALSE(f->Fechado());
  EXPECT_EQ(estoques(), QStringLiteral("10,10,10,10"));

  // Linked (in view mode too): the row is no longer red and the link is gone.
  ASSERT_TRUE(f->qrItens->Locate(QStringLiteral("nro_item"), 3));
  escolherProduto(9501);
  f->btVincularProdutoClick();
  // The search starts with the placeholder's name, which tells the user which product the channel
  // sent.
  EXPECT_EQ(buscaPreenchida, QStringList{QStringLiteral("PIZZA DO APP")});
  EXPECT_EQ(linha(QStringLiteral("select mat_001, item_nao_vinculado from vendaitem where ven_001 = 920 and ite_001 = 3")),
            QStringLiteral("9501|false"));
  EXPECT_FALSE(f->btVincularProduto->isVisibleTo(f.get()));
  EXPECT_NE(m->data(m->index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

  // The picker had already taken one soft drink of item 2 (of two).
  LancarMovimentoEstoque(conn(), {.idMaterial = 9502, .sTipoMovimento = QStringLiteral("S"), .dQuantidade = 1,
                                  .idVenda = 920, .idVendaItem = 2, .idSetor = 1});
  f->btAceitarPedidoClick();
  EXPECT_TRUE(f->FAceitouPedido);
  EXPECT_TRUE(f->Fechado());
  // Pizzas 1 + 1 (the linked item), drinks 2 (one by the picker), bacon 2; the sachet is no stock product.
  EXPECT_EQ(estoques(), QStringLiteral("8,8,8,10"));
  // Each entry is product:quantity:item. Item 2 sells two drinks but shows 9502:1:2, because the
  // unit the picker had taken is subtracted. The picker's own movement was not posted under
  // DELIVERY, so the filter leaves it out.
  EXPECT_EQ(lista(QStringLiteral("select string_agg(id_produto || ':' || qtde || ':' || id_vendaitem, ' '"
                                 " order by id_vendaitem, id_produto) from historico_estoque"
                                 " where id_venda = 920 and tipo = 'SAIDA' and modulo = 'DELIVERY'")),
            QStringLiteral("9501:1:1 9503:2:1 9502:1:2 9501:1:3"));
  // The channel-1 order writes no command row; the sale's state is not changed.
  EXPECT_EQ(eventos(), QString());
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 920")), 8);

  // Accepted a second time (after a failed confirmation): nothing leaves again.
  auto g = abrirEntrada(920, false, true);
  // The stock step compares what each item needs with what has already left for it. Everything is
  // covered now, so the order counts as accepted and no movement is added.
  g->btAceitarPedidoClick();
  EXPECT_TRUE(g->FAceitouPedido);
  EXPECT_EQ(estoques(), QStringLiteral("8,8,8,10"));
}

TEST_F(PedidoOnlineTest, AnOrderCancelledOnAnotherTerminalIsNotAccepted) {
  auto f = abrirEntrada(921, true, false);
  // A separate connection plays the other terminal. The form was opened while the sale was still
  // in state 8, so acceptance has to read the state again and not rely on what was loaded.
  auto outro = database().connect();
  outro->execScript(QStringLiteral("update venda set sit_001 = 2 where ven_001 = 921"));
  dialogos->expectMessage(QStringLiteral("Atenção"),
                          QStringLiteral("A venda 921 não está mais em aberto (já foi fechada ou cancelada)!"));
  f->btAceitarPedidoClick();
  EXPECT_FALSE(f->FAceitouPedido);
  // Unlike the refusal for unlinked items, this one closes the form, since nothing the user does
  // in it could make the sale acceptable.
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(estoques(), QStringLiteral("10,10,10,10"));
  EXPECT_EQ(eventos(), QString());
}

TEST_F(PedidoOnlineTest, TheOnlineMenuOrderQueuesItsAcceptance) {
  auto f = abrirEntrada(921, false, false);
  f->btAceitarPedidoClick();
  EXPECT_TRUE(f->FAceitouPedido);
  // The channel-2 order leaves an 'A' row with its order code for the online menu, where the iFood
  // order above left none.
  EXPECT_EQ(eventos(), QStringLiteral("A:CW-921:false"));
  // One pizza, two drinks and one bacon leave 9,8,9,10. No picker has been here, so both drinks go
  // out now.
  EXPECT_EQ(estoques(), QStringLiteral("9,8,9,10"));
}

TEST_F(PedidoOnlineTest, LinkingDeletesThePlaceholderOnlyWhenNoItemUsesIt) {
  // The qualified name picks the pedido that takes two numbers; the one used in SetUp takes a
  // struct.
  ItensVendaFixture::pedido(922, 1);
  conn().execScript(QStringLiteral(
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, item_nao_vinculado)"
      " values (922, 1, 1, 9590, 1, 45, 45, 4, true)"));
  // Orders 920 and 922 both use placeholder 9590. Linking the item of 920 must keep the product
  // because 922 still points at it.
  auto f = abrirEntrada(920, false, true);
  ASSERT_TRUE(f->qrItens->Locate(QStringLiteral("nro_item"), 3));
  escolherProduto(9502);
  f->btVincularProdutoClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais where mat_001 = 9590")), 1);
  f.reset();
  auto g = abrirEntrada(922, true, true);
  ASSERT_TRUE(g->qrItens->Locate(QStringLiteral("nro_item"), 1));
  escolherProduto(9501);
  g->btVincularProdutoClick();
  // The last item using the placeholder has been linked, so the product itself goes as well.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais where mat_001 = 9590")), 0);
  EXPECT_EQ(valor(QStringLiteral("select mat_001 from vendaitem where ven_001 = 922")), QStringLiteral("9501"));
}

TEST_F(PedidoOnlineTest, CancellingFromTheEntryTellsTheChannelOnlyWhenTheSaleWasCancelled) {
  // The order of the cases matters, as both use sale 921: without a reason it stays in state 8,
  // which leaves it open for the second case to cancel.
  struct Caso {
    QString motivo;
    int sit;
    QString eventos;
  } casos[] = {{QString(), 8, QString()}, {QStringLiteral("CLIENTE DESISTIU"), 2, QStringLiteral("C:CW-921:false")}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sit);
    auto f = abrirEntrada(921, true, false);
    justificativa(c.motivo);
    dialogos->expectQuestion(QStringLiteral("Deseja cancelar este pedido?")).answer(ui::Yes);
    dialogos->expectMessage(QStringLiteral("Atenção"), c.motivo.isEmpty() ? QStringLiteral("É necessário uma justificativa!")
                                                                          : QStringLiteral("Venda cancelada com sucesso!"));
    f->btCancelarPedidoClick();
    // The form closes in both cases, even when the missing reason kept the sale open, so a closed
    // form does not mean a cancelled sale.
    EXPECT_TRUE(f->Fechado());
    EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 921")), c.sit);
    EXPECT_EQ(eventos(), c.eventos);
  }
  // It never took stock: nothing came back.
  EXPECT_EQ(estoques(), QStringLiteral("10,10,10,10"));
  // Answered No: nothing at all.
  auto f = abrirEntrada(920, true, true);
  // Declining the first question stops everything: no reason is asked for and the form stays open.
  dialogos->expectQuestion(QStringLiteral("Deseja cancelar este pedido?")).answer(ui::No);
  f->btCancelarPedidoClick();
  EXPECT_FALSE(f->Fechado());
}

// ---------------------------------------------------------------- the panel's follow-up

class AceitePainelTest : public PedidoOnlineTest {
 protected:
  void SetUp() override {
    PedidoOnlineTest::SetUp();
    ifoodLocal();
    // Links item 3 directly in the table, because an unlinked item would make the form refuse the
    // acceptance these tests build on.
    conn().execScript(QStringLiteral("update vendaitem set item_nao_vinculado = false, mat_001 = 9501 where ven_001 = 920 and ite_001 = 3"));
    // The entry form accepts the order as soon as it is shown.
    aoExibir[QStringLiteral("TfrmItensVenda")] = [this](QDialog& d) {
      auto& e = dynamic_cast<TfrmItensVenda&>(d);
      const auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
      // Noted before the acceptance, so flags shows what the panel itself set on the form, in the
      // order iFood, online menu, iFood id and view mode.
      flags << QStringLiteral("%1|%2|%3|%4").arg(b(e.FPedidoIfood), b(e.FPedidoSite), e.FIdIfood, b(e.Visualizar()));
      e.btAceitarPedidoClick();
      // The form returns 0 although the order was accepted, so the panel's follow-up cannot be
      // depending on the dialog result.
      return 0;
    };
  }
  // Goes the user's way: production list, the order's row, then the edit button. The entry form
  // opens and closes inside that click, and the confirmation and printing are finished when it
  // returns.
  void aceitar(int venda) {
    auto f = abrirPainel();
    irPara(*f, f->rbProducao, venda);
    f->btAlterarClick();
  }
  QStringList flags;
};

TEST_F(AceitePainelTest, TheConfirmationIsRetriedUpToItsLimitThenTheMessage) {
  servidor->rota("POST", "/ifood/order/v1.0/orders/IF-920/confirm", 500, "{\"erro\":\"fora do ar\"}");
  dialogos->expectMessage(QStringLiteral("Atenção"))
      .containing(QStringLiteral("Ocorreu um erro na confirmação do IFOOD ["));
  aceitar(920);
  EXPECT_EQ(flags, QStringList{QStringLiteral("true|false|4711|false")});
  // The server refuses every attempt, so one acceptance sends six requests before the panel gives
  // up and shows a single message.
  EXPECT_EQ(servidor->pedidos().size(), 6u);
  EXPECT_EQ(valor(QStringLiteral("select confirmou_ifood from venda where ven_001 = 920")), QStringLiteral("false"));
  // Nothing printed; the stock left once with the acceptance in the form.
  EXPECT_TRUE(impressoras->jobs.empty());
  EXPECT_EQ(estoques(), QStringLiteral("8,8,8,10"));

  // Accepted again, iFood answers at the third attempt: confirmed, production printed, stock unchanged.
  std::atomic<int> n{0};
  // Replaces the failing route. Attempts one and two get 503 and the third gets 202, so n must
  // stop at 3; a fourth request would mean the panel went on after success.
  servidor->rota("POST", "/ifood/order/v1.0/orders/IF-920/confirm", [&n](const PedidoHttp&) {
    return RespostaHttp{++n < 3 ? 503 : 202, {}, {}};
  });
  // The order was accepted in the form before, but its confirmation failed. It must be possible to
  // accept it again, and the stock may not go down a second time.
  aceitar(920);
  EXPECT_EQ(n.load(), 3);
  EXPECT_EQ(valor(QStringLiteral("select confirmou_ifood from venda where ven_001 = 920")), QStringLiteral("true"));
  EXPECT_EQ(impressoras->textos(QStringLiteral("COZINHA")).size(), 1);
  EXPECT_EQ(estoques(), QStringLiteral("8,8,8,10"));
}

TEST_F(AceitePainelTest, ProductionFollowsTheQuestionSetting) {
  servidor->rota("POST", "/ifood/order/v1.0/orders/IF-920/confirm", 202, "");
  // Answering No prints no ticket but still marks all three items 'S', so they do not stay waiting
  // for production.
  struct Caso {
    const char* nome;
    bool perguntar;
    int resposta;
    int tickets;
    QString marcas;  // ite_008 of the items afterwards
  } casos[] = {
      {"no question", false, 0, 1, QStringLiteral("S,S,S")},
      {"asked, yes", true, ui::Yes, 1, QStringLiteral("S,S,S")},
      {"asked, no", true, ui::No, 0, QStringLiteral("S,S,S")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // All cases accept the same order, so the item marks and the confirmation are put back first;
    // otherwise the items would already count as sent.
    conn().execScript(QStringLiteral("update vendaitem set ite_008 = 'N', ite_011 = 'N' where ven_001 = 920;"
                                     "update venda set confirmou_ifood = false where ven_001 = 920"));
    impressoras->jobs.clear();
    GravarGeralBoolean(QStringLiteral("PERGUNTA_IMPRIMIR_PROD"), c.perguntar);
    if (c.perguntar)
      dialogos->expectQuestion(QStringLiteral("Deseja imprimir as vias de PRODUÇÃO?")).answer(c.resposta);
    aceitar(920);
    EXPECT_EQ(impressoras->textos(QStringLiteral("COZINHA")).size(), c.tickets);
    EXPECT_EQ(lista(QStringLiteral("select string_agg(ite_008, ',' order by ite_001) from vendaitem where ven_001 = 920")),
              c.marcas);
    EXPECT_EQ(valor(QStringLiteral("select confirmou_ifood from venda where ven_001 = 920")), QStringLiteral("true"));
  }
}

TEST_F(AceitePainelTest, AnEventPostedDuringASlowAnswerIsProcessedWhileTheTimersStayStopped) {
  // iFood answers only once the check below has run in the wait (a minute at
  // the most): however slow the machine, the check falls inside the wait.
  std::atomic<bool> visto_pronto{false};
  servidor->rota("POST", "/ifood/order/v1.0/orders/IF-920/confirm", [&](const PedidoHttp&) {
    RespostaHttp r{202, {}, {}};
    r.atrasoMs = 60000;
    r.soltarQuando = [&] { return visto_pronto.load(); };
    return r;
  });
  // Has to be set before the panel opens, as the iFood timer is expected to be running right after
  // that.
  conn().execScript(QStringLiteral("update empresas set ifood_ativo = true"));
  auto f = abrirPainel();
  ASSERT_TRUE(f->TmrAtualizaPedidosIfood->Enabled());
  irPara(*f, f->rbProducao, 920);
  QString visto;
  aoExibir[QStringLiteral("TfrmItensVenda")] = [&](QDialog& d) {
    dynamic_cast<TfrmItensVenda&>(d).btAceitarPedidoClick();
    // Runs in the wait for iFood's answer, once the request has gone out:
    // nothing is confirmed yet.
    auto* vigia = new QTimer(qApp);
    // The timer pointer is captured by value because it is a local of the enclosing function,
    // which returns before the first tick. The other variables belong to the test and live until
    // the click has finished.
    QObject::connect(vigia, &QTimer::timeout, qApp, [&, vigia] {
      // Ticks before the request reaches the server are ignored, so the values are read during the
      // wait and not ahead of it.
      if (servidor->pedidos().empty()) return;
      vigia->stop();
      vigia->deleteLater();
      visto = QStringLiteral("%1|%2|%3")
                  .arg(servidor->pedidos().size())
                  .arg(valor(QStringLiteral("select confirmou_ifood from venda where ven_001 = 920")))
                  .arg(f->Timer1->Enabled() || f->TmrAtualizaPedidosIfood->Enabled() ? QStringLiteral("on")
                                                                                       : QStringLiteral("off"));
      // Set last, since it releases the server's answer: any earlier and the confirmation could be
      // stored before the values above were read.
      visto_pronto = true;
    });
    vigia->start(10);
    return 0;
  };
  f->btAlterarClick();
  // One request sent, the sale not yet confirmed, and both panel timers off. This shows that
  // events are processed during the wait while no refresh can start in the middle of it.
  EXPECT_EQ(visto, QStringLiteral("1|false|off"));
  // The timers were stopped only for the wait and must both be back afterwards.
  EXPECT_TRUE(f->TmrAtualizaPedidosIfood->Enabled());
  EXPECT_EQ(valor(QStringLiteral("select confirmou_ifood from venda where ven_001 = 920")), QStringLiteral("true"));
  EXPECT_TRUE(f->Timer1->Enabled());
}

TEST_F(AceitePainelTest, TheOnlineMenuOrderIsAcceptedWithoutIFood) {
  aceitar(921);
  EXPECT_EQ(flags, QStringList{QStringLiteral("false|true|4711|false")});
  // Not a single request reaches the iFood server; the online menu learns of the acceptance from
  // the queued row alone.
  EXPECT_TRUE(servidor->pedidos().empty());
  EXPECT_EQ(eventos(), QStringLiteral("A:CW-921:false"));
  EXPECT_EQ(impressoras->textos(QStringLiteral("COZINHA")).size(), 1);
  // With the default settings only production is printed, and the courier slip stays out.
  EXPECT_TRUE(impressoras->textos(QStringLiteral("DELIVERY")).isEmpty());
}

TEST_F(AceitePainelTest, TheCourierSlipFollowsWhenImportedOrdersPrintIt) {
  // The same order as in the test before, so this setting alone accounts for the extra slip on the
  // DELIVERY printer.
  GravarConfiguracaoBoolean(QStringLiteral("INTEGRACAO_IMP_MOTOBOY"), true);
  aceitar(921);
  EXPECT_EQ(impressoras->textos(QStringLiteral("COZINHA")).size(), 1);
  EXPECT_EQ(impressoras->textos(QStringLiteral("DELIVERY")).size(), 1);
}

}  // namespace
}  // namespace kvtest
