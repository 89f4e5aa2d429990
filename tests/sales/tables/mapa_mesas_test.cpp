// The table map headless against the real server: opening a table by number
// and from the grid (with and without a required customer, with the sale's
// columns, the occupancy and the daily-log lines), the opening cases (a sale
// taken again, a closed sale replaced, reserved, unknown and hidden tables),
// the actions with their rights, supervisor fallback and messages (a refusal
// leaves the database as it was), the counters, the info panel, the kept
// selection, the timers, the host given to the order entry and the title.
#include <gtest/gtest.h>

#include <QTableView>

#include "ScriptedDialogs.h"
#include "mapa_apoio.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/PrinterPorts.h"
#include "platform/ini/IniFile.h"
#include "platform/app/AppPaths.h"
#include "printing/MenuImpressao.h"
#include "sales/tables/TfrmControleMesaRenomear.h"
#include "sales/tables/TfrmPDVCliente.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

using kvtest::FormularioTeste;

// Compared as whole text with what the map shows, so a change of wording in the program has to be
// made here as well.
const QString kSemPermissao =
    QStringLiteral("Usuário não tem permissão para este processo, verifique o cadastro do usuário!");
const QString kAbrir = QStringLiteral("A mesa ainda não foi aberta, gostaria de abri-la?");

// Company 1: table 1 free; 2 open (sale 201, two beers by waiter 20, titled
// "ANA"); 3 bill printed (202); 4 reserved for CAIO; 5 free; 6 open without
// items (203); 7 holds a sale closed with its release pending (204). Company 2
// has tables of its own (one billed, one open) that the map never shows.
class MapaMesasTest : public kvtest::MapaMesasFixture {
 protected:
  // Tables are inserted before the sales that refer to them, and sales before their items. The
  // tests rely on these ids: company 1 ends at sale 204 and company 2 holds 900 and 901, so a
  // query that forgets the company gives a visibly different result.
  void SetUp() override {
    MapaMesasFixture::SetUp();
    GravarGeralBoolean(QStringLiteral("MESAS_LIVRES"), true);  // the free tables show too
    produto(9301, QStringLiteral("CERVEJA"), 10);
    usuario(20, QStringLiteral("JOAO"), {QStringLiteral("b_funcao_garcom")});
    for (int m : {1, 2, 3, 5, 6, 7}) mesa({.id = m});
    mesa({.id = 4, .situacao = 19, .reserva = QStringLiteral(" CAIO ")});
    // Sale 201 carries a value for most things the info panel shows: title, two people, an advance
    // of 5 and, through its item, waiter 20. Its total of 20 matches the item, 2 x 10.
    venda({.id = 201, .mesa = 2, .abertura = kAgora.addSecs(-90 * 60), .total = 20, .titulo = QStringLiteral("ANA"),
           .pessoas = 2, .antecipado = 5});
    item({.venda = 201, .item = 1, .qtde = 2, .preco = 10, .garcom = 20});
    venda({.id = 202, .mesa = 3, .situacao = 21, .total = 30});
    item({.venda = 202, .item = 1, .qtde = 3, .preco = 10});
    venda({.id = 203, .mesa = 6});
    venda({.id = 204, .mesa = 7, .situacao = 1, .total = 15, .liberacao = 1});
    mesa({.id = 1, .empresa = 2});
    mesa({.id = 8, .empresa = 2});
    venda({.id = 900, .mesa = 1, .situacao = 21, .empresa = 2});
    venda({.id = 901, .mesa = 8, .situacao = 8, .empresa = 2});
    // New sales get 1000, 1001 and so on, clear of the ids inserted above, so tests can name the
    // next sale in advance.
    conn().exec(QStringLiteral("alter sequence seq_venda_id restart 1000"));
  }

  // The order entry, a stand-in that keeps what it was given and runs `naEntrada` while it is open.
  void registrarEntrada(std::function<void(const ArgumentosMontarItensMesa&)> naEntrada = {}) {
    // The cast relies on the fixture having registered a FormularioTeste for this class. The
    // arguments are stored before naEntrada runs, and naEntrada is copied into the action;
    // whatever it captures by reference must still be alive when the form opens.
    aoExibir[QStringLiteral("TfrmMontarItensMesa")] = [this, naEntrada](QDialog& d) {
      entradas.push_back(ArgumentosMontarItensMesa::DeArgumentos(static_cast<FormularioTeste&>(d).args));
      if (naEntrada) naEntrada(entradas.back());
      return 0;
    };
  }
  std::vector<ArgumentosMontarItensMesa> entradas;

  // Joins state, billing user and upload mark, as in "21|1|0". A missing user reads 0, while a
  // missing mark reads -1 so that it differs from a mark of 0.
  QString estadoVenda(int id) {
    return linha(QStringLiteral("select sit_001, coalesce(id_usuario_conta, 0), coalesce(status_integracao, -1)"
                                " from venda where ven_001 = %1")
                     .arg(id));
  }
  // Gives 0 when the table holds no sale. The company is fixed to 1 because company 2 also has a
  // table 1.
  int vendaDaMesa(int mesa) {
    return inteiro(QStringLiteral("select coalesce(id_venda, 0) from mesa where mes_001 = %1 and emp_001 = 1").arg(mesa));
  }
  // The rows a refusal must leave as they were.
  QString retrato() {
    // Puts sales, tables and items into one comparable text, ordered by key so that the physical
    // row order plays no part. Both companies are included, so a write to the wrong one shows too.
    // Stock movements are compared by their count alone.
    return linha(QStringLiteral(
        "select (select string_agg(concat_ws(':', ven_001, emp_001, sit_001, ven_027, id_usuario_conta,"
        "   status_integracao), ',' order by emp_001, ven_001) from venda),"
        " (select string_agg(concat_ws(':', mes_001, emp_001, id_venda, sit_001, nome_reserva), ','"
        "   order by emp_001, mes_001) from mesa),"
        " (select string_agg(concat_ws(':', ven_001, ite_001, sit_001, ite_008, ite_011), ',' order by ven_001, ite_001)"
        "   from vendaitem),"
        " (select count(*) from movimentoestoque)"));
  }
};

// ---------------------------------------------------------------- opening

TEST_F(MapaMesasTest, OpensAFreeTableByNumberAndFromTheGrid) {
  // One row for each way of opening a table. Both run on the same map and database, so the second
  // row's expected numbers build on what the first one wrote.
  struct Caso {
    const char* nome;
    bool peloNumero;
    int mesa;
    int novaMesa;  // added while the order entry is open
    int idVenda;
    int numeroVenda;  // VEN_029: the company's highest id plus one
  };
  // The sale number is the highest id in company 1 plus one: 204 + 1 = 205 at first, then 1000 + 1
  // = 1001 once sale 1000 exists. Sale 901 of company 2 does not count, or the first number would
  // be 902.
  auto mapa = abrirMapa();
  for (const Caso& c : {Caso{"typed number", true, 5, 9, 1000, 205}, Caso{"grid", false, 1, 10, 1001, 1001}}) {
    SCOPED_TRACE(c.nome);
    entradas.clear();
    const int linhasAntes = mapa->qrVendaMesa->RecordCount();
    // Starts at -1, which no row count can equal, so the later comparison also fails if the order
    // entry did not open.
    int linhasDuranteEntrada = -1;
    registrarEntrada([&](const ArgumentosMontarItensMesa&) {
      // While the order entry is open the refresh does nothing.
      EXPECT_TRUE(mapa->bLancandoItens);
      mesa({.id = c.novaMesa});
      // The timer is switched on and fired by hand to attempt a refresh with the new table already
      // in the database. The row count read next shows whether bLancandoItens held it back.
      mapa->Timer1->setEnabled(true);
      mapa->Timer1->Disparar();
      linhasDuranteEntrada = mapa->qrVendaMesa->RecordCount();
    });
    // The log grows through the whole test, so its length is noted here and just the lines added
    // by this case are compared below.
    const int linhasLogAntes = linhasLog().size();
    ScriptedDialogs d;
    d.expectQuestion(kAbrir).answer(ui::Yes);
    if (c.peloNumero) {
      digitar(*mapa, QString::number(c.mesa));
    } else {
      // The grid path has two steps: select the row, then press the details button. The typed path
      // does both through the number box.
      ASSERT_TRUE(mapa->SelecionarMesaPorNumero(c.mesa));
      mapa->btDetalhesClick();
    }
    EXPECT_EQ(d.shown().front().caption, QStringLiteral("Mesas"));
    ASSERT_EQ(entradas.size(), 1u);
    const ArgumentosMontarItensMesa& e = entradas.front();
    EXPECT_EQ(e.FIdVenda, c.idVenda);
    EXPECT_EQ(e.FMesaPK, c.mesa);
    EXPECT_EQ(e.nroMesa, c.mesa);
    EXPECT_EQ(e.FTipoTela, ttMesas);
    EXPECT_EQ(e.Status, 8);
    EXPECT_EQ(e.FGuiaId, -1);
    EXPECT_EQ(e.FIdUltimoGarcom, -1);
    // The map hands itself over as the host. The cast gives the THospedeMesa part of the object,
    // the pointer the order entry received.
    EXPECT_EQ(e.hospede, static_cast<THospedeMesa*>(mapa.get()));
    EXPECT_EQ(linhasDuranteEntrada, linhasAntes);
    // For the first case this reads "1|5|8|M|0|205|1|5|0": company 1, table 5, open, type M, no
    // customer, number 205, user 1, cash session 5 and upload mark 0.
    EXPECT_EQ(linha(QStringLiteral("select emp_001, ven_025, sit_001, ven_024, cli_001, ven_029, usu_001_1,"
                                   " id_caixa_abertura, status_integracao from venda where ven_001 = %1")
                        .arg(c.idVenda)),
              QStringLiteral("1|%1|8|M|0|%2|1|5|0").arg(c.mesa).arg(c.numeroVenda));
    EXPECT_EQ(vendaDaMesa(c.mesa), c.idVenda);
    EXPECT_EQ(mapa->FMesaPK, QString::number(c.mesa));
    // Back from the order entry: refreshed (the new table shows), the refresh running again.
    EXPECT_FALSE(mapa->bLancandoItens);
    // Exactly one more row: the table added during the order entry. The opened table was listed
    // before as a free one.
    EXPECT_EQ(mapa->qrVendaMesa->RecordCount(), linhasAntes + 1);
    EXPECT_TRUE(mapa->Timer1->Enabled());
    EXPECT_TRUE(mapa->edMesa->text().isEmpty());
    // The whole sequence is compared, order included. Step 7 is absent here because neither a
    // required customer nor an earlier sale is involved; other tests look for it.
    EXPECT_EQ(linhasLog().mid(linhasLogAntes),
              (QStringList{QStringLiteral("[AbrirMesa].Etapa1"), QStringLiteral("[AbrirMesa].Etapa2 - Usuário com acesso."),
                           QStringLiteral("[AbrirMesa].Etapa3 - Valida se mesa %1 está reservada Usuário com acesso.")
                               .arg(c.mesa),
                           QStringLiteral("[AbrirMesa].Etapa4 - Teste se existe ID VENDA na tabela MESA."),
                           QStringLiteral("[AbrirMesa].Etapa5 - Não tem ID VENDA na tabela MESA (Segue para abrir a "
                                          "mesa)."),
                           QStringLiteral("[AbrirMesa].Etapa6 - Processo de abertura efetiva da mesa."),
                           QStringLiteral("[AbrirMesa].Etapa8 - Localiza proximo ID VENDA: %1").arg(c.idVenda),
                           QStringLiteral("[AbrirMesa].Etapa9 - Venda aberta com sucesso.")}));
  }
}

// The customer form comes after the question about opening and before any write. Leaving it
// without a customer must abandon the opening.
TEST_F(MapaMesasTest, ARequiredCustomerIsChosenBeforeTheTableOpens) {
  GravarGeralBoolean(QStringLiteral("MESA_CLIENTE"), true);
  // Any customer 12 already there is removed first so that the insert cannot collide with it. The
  // apostrophe in the name has to survive into the sale.
  conn().exec(QStringLiteral("delete from clientes where cli_001 = 12; insert into clientes (cli_001, emp_001, cli_002,"
                             " cli_004, sit_001) values (12, 1, 'MARIA D''ÁVILA', '12345678909', 4)"));
  registrarEntrada();
  struct Caso {
    const char* nome;
    std::function<int(TfrmPDVCliente&)> cliente;
    QString mensagem;  // shown by the map
    bool abre;
  };
  const std::vector<Caso> casos = {
      {"cancelled", [](TfrmPDVCliente& c) { c.btCancelaClick(); return 0; }, QString(), false},
      {"confirmed with a CPF only",
       [](TfrmPDVCliente& c) {
         // The form accepts a CPF without a customer and closes as confirmed, so the refusal has
         // to come from the map, which wants a customer id.
         c.edCPF->setText(QStringLiteral("98765432100"));
         c.btConfirmaClick();
         return c.Tag;
       },
       QStringLiteral("Para abrir a mesa um cliente deve ser selecionado, verifique..."), false},
      {"confirmed with a customer",
       [](TfrmPDVCliente& c) {
         EXPECT_TRUE(c.Obrigatorio);
         c.edIDCliente->setText(QStringLiteral("12"));
         c.btConfirmaClick();
         return c.Tag;
       },
       QString(), true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    entradas.clear();
    auto mapa = abrirMapa();
    ScriptedDialogs d;
    d.expectQuestion(kAbrir).answer(ui::Yes);
    if (!c.mensagem.isEmpty()) d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    // Registered anew for each case, because the action refers to the current row. The cast to a
    // reference throws if another kind of form arrives under this name.
    aoExibir[QStringLiteral("TfrmPDVCliente")] = [&](QDialog& f) { return c.cliente(dynamic_cast<TfrmPDVCliente&>(f)); };
    const QString antes = retrato();
    digitar(*mapa, QStringLiteral("1"));
    // The two refusals come first and must leave table 1 free, since the last case opens that same
    // table.
    if (!c.abre) {
      EXPECT_TRUE(entradas.empty());
      EXPECT_EQ(retrato(), antes);
      continue;
    }
    ASSERT_EQ(entradas.size(), 1u);
    // Id 1000 also shows that the two refusals took nothing from the sequence, whose values do not
    // come back once drawn. The sale number equals the id here, where the opening without a
    // customer got 205.
    EXPECT_EQ(linha(QStringLiteral("select ven_029, cli_001, cpf_cliente, nome_cliente from venda where ven_001 = 1000")),
              QStringLiteral("1000|12|12345678909|MARIA D'ÁVILA"));
    EXPECT_EQ(vendaDaMesa(1), 1000);
    EXPECT_TRUE(linhasLog().contains(QStringLiteral("[AbrirMesa].Etapa7 - Clinte obrigatório.")));
  }
}

TEST_F(MapaMesasTest, OpeningTakesTheTablesSaleAgainOrReplacesAClosedOne) {
  registrarEntrada();
  auto mapa = abrirMapa();
  {
    // Another terminal opened table 1 after the map's last refresh: its sale is taken.
    venda({.id = 300, .mesa = 1, .abertura = kAgora.addSecs(-47 * 3600)});
    // The sale inserted above began 47 hours ago, just short of two full days, and must still
    // count as within one day. The map has not refreshed since, so it still shows the table as
    // free and asks before opening.
    ScriptedDialogs d;
    d.expectQuestion(kAbrir).answer(ui::Yes);
    digitar(*mapa, QStringLiteral("1"));
    ASSERT_EQ(entradas.size(), 1u);
    EXPECT_EQ(entradas.back().FIdVenda, 300);
    // Five sales are the four from the set-up plus 300. A sixth would mean a new sale was created
    // instead of taking 300 again.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda where emp_001 = 1")), 5);
    EXPECT_TRUE(linhasLog().contains(QStringLiteral("[AbrirMesa].Etapa7 - Venda localizada dentro de 1 dia, vai "
                                                   "continuar com a adição de itens nesta venda.")));
  }
  {
    // Table 7 shows state 15 (closed, release pending): it is opened at once with a new sale.
    ScriptedDialogs d;
    // No question is scripted for this table: the map goes straight to the opening.
    digitar(*mapa, QStringLiteral("7"));
    ASSERT_EQ(entradas.size(), 2u);
    // Sale 300 was inserted with its own id and then reused, so the first number of the sequence
    // is still unspent here.
    EXPECT_EQ(entradas.back().FIdVenda, 1000);
    EXPECT_EQ(vendaDaMesa(7), 1000);
    // Replacing the sale changes which one the table points to; the closed sale 204 keeps its
    // state 1.
    EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 204")), 1);
    const QStringList log = linhasLog();
    EXPECT_TRUE(log.contains(QStringLiteral("[AbrirMesa].Etapa5 - Existe ID VENDA 204")));
    EXPECT_TRUE(log.contains(QStringLiteral("[AbrirMesa].Etapa6 - Validar a data da venda [AbrirMesa].Etapa6 - Data: "
                                            "10/05/2026 21:30   |  Status: 1")));
    EXPECT_TRUE(log.contains(QStringLiteral("[AbrirMesa].Etapa7 - Data da venda mais que um dia, vai forçar a "
                                            "abertura de uma nova venda.")));
  }
}

TEST_F(MapaMesasTest, ReservedTablesAskFirstAndUnknownOrHiddenOnesAreFound) {
  registrarEntrada();
  auto mapa = abrirMapa();
  {
    // Enter on a reserved table does nothing; "Detalhes" opens it after the question.
    ScriptedDialogs d;
    // Enter is expected to stop at the reservation without any question, unlike the details button
    // used below.
    digitar(*mapa, QStringLiteral("4"));
    EXPECT_TRUE(entradas.empty());
    ASSERT_TRUE(mapa->SelecionarMesaPorNumero(4));
    d.expectQuestion(QStringLiteral("A mesa está reservada, gostaria de abrir mesmo assim?")).answer(ui::No);
    // The snapshot comes before the answer "no", which must keep the reservation. The same
    // question is then scripted a second time for "yes".
    const QString antes = retrato();
    mapa->btDetalhesClick();
    EXPECT_EQ(retrato(), antes);
    d.expectQuestion(QStringLiteral("A mesa está reservada, gostaria de abrir mesmo assim?")).answer(ui::Yes);
    mapa->btDetalhesClick();
    ASSERT_EQ(entradas.size(), 1u);
    // Opening uses up the reservation: the table points to sale 1000, its own state goes from 19
    // to 4 and the reserved name becomes null, printed as "-".
    EXPECT_EQ(linha(QStringLiteral("select id_venda, sit_001, coalesce(nome_reserva, '-') from mesa where mes_001 = 4"
                                   " and emp_001 = 1")),
              QStringLiteral("1000|4|-"));
  }
  // Only the occupied tables: free ones are found by their number, others are unknown.
  GravarGeralBoolean(QStringLiteral("MESAS_LIVRES"), false);
  // A second map is opened so that it reads the changed setting.
  auto ocupadas = abrirMapa();
  QList<int> listadas;
  for (int r = 0; r < ocupadas->qrVendaMesa->RecordCount(); ++r)
    listadas << ocupadas->qrVendaMesa->valueAt(r, ocupadas->qrVendaMesa->FieldByName(QStringLiteral("nro_mesa")).Index())
                    .toInt();
  // Tables 1 and 5 are free and drop out. The list keeps table 4, opened above, and table 7, whose
  // closed sale still awaits its release.
  EXPECT_EQ(listadas, (QList<int>{2, 3, 4, 6, 7}));
  for (const char* numero : {"99", "8"}) {  // none, and company 2's table 8
    SCOPED_TRACE(numero);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Mesa inexistente!"));
    digitar(*ocupadas, QString::fromLatin1(numero));
  }
  ScriptedDialogs d;
  // Table 5 is not among the listed rows, yet its number leads to the opening question. Answering
  // "no" must write nothing; the second try opens it.
  d.expectQuestion(kAbrir).answer(ui::No);
  const QString antes = retrato();
  digitar(*ocupadas, QStringLiteral("5"));
  EXPECT_EQ(retrato(), antes);
  d.expectQuestion(kAbrir).answer(ui::Yes);
  digitar(*ocupadas, QStringLiteral("5"));
  ASSERT_EQ(entradas.size(), 2u);
  EXPECT_EQ(entradas.back().FMesaPK, 5);
  EXPECT_EQ(vendaDaMesa(5), entradas.back().FIdVenda);
}

// Opening a table and entering items are checked separately. User 30 has neither right, so each
// step needs somebody else to identify.
TEST_F(MapaMesasTest, OpeningAndTheOrderEntryNeedTheirRights) {
  usuario(30, QStringLiteral("BETO"), {});
  entrarComo(30);
  registrarEntrada();
  auto mapa = abrirMapa();
  const QString antes = retrato();
  {
    // Nobody identifies for the right: refused, nothing written.
    ScriptedDialogs d;
    d.expectQuestion(kAbrir).answer(ui::Yes);
    d.expectMessage(QStringLiteral("Atenção"), kSemPermissao);
    digitar(*mapa, QStringLiteral("5"));
    // The question comes first and the right is checked after the "yes". With no scripted answer
    // the identification fails, and the name of the requested right is recorded.
    EXPECT_EQ(identificacao->pedidos, QStringList{QStringLiteral("mesas_abrir")});
    EXPECT_EQ(retrato(), antes);
    EXPECT_TRUE(linhasLog().contains(QStringLiteral("[AbrirMesa].Etapa2 - ERRO: Usuário não tem permissão")));
  }
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), kSemPermissao);
    // Table 2 is already open, so no opening is involved: this refusal belongs to the order
    // entry's own right.
    digitar(*mapa, QStringLiteral("2"));
    EXPECT_TRUE(entradas.empty());
  }
  {
    // A supervisor identifies: the table opens and the order entry shows.
    identificacao->respostas = {1, 1};
    ScriptedDialogs d;
    d.expectQuestion(kAbrir).answer(ui::Yes);
    digitar(*mapa, QStringLiteral("5"));
    ASSERT_EQ(entradas.size(), 1u);
    // The sale keeps the session user 30 as the one who opened it, not user 1 who authorised it.
    EXPECT_EQ(inteiro(QStringLiteral("select usu_001_1 from venda where ven_001 = 1000")), 30);
  }
}

TEST_F(MapaMesasTest, TheLastWaiterIsPreselectedWhenAskedFor) {
  GravarGeralBoolean(QStringLiteral("MESA_ULTGARCOM"), true);
  registrarEntrada();
  auto mapa = abrirMapa();
  ScriptedDialogs d;
  // Sale 201 has an item by waiter 20, so that waiter is proposed. Sale 203 on table 6 has no
  // items, which gives -1.
  digitar(*mapa, QStringLiteral("2"));
  digitar(*mapa, QStringLiteral("6"));
  ASSERT_EQ(entradas.size(), 2u);
  EXPECT_EQ(entradas[0].FIdUltimoGarcom, 20);
  EXPECT_EQ(entradas[1].FIdUltimoGarcom, -1);
}

// ---------------------------------------------------------------- actions

// A user without rights and a supervisor (user 40) who may authorise.
class AcoesMapaTest : public MapaMesasTest {
 protected:
  // Neither user is given a right here. Tests bring user 40 in through identificacao->respostas,
  // as the id of the person who identifies.
  void SetUp() override {
    MapaMesasTest::SetUp();
    usuario(30, QStringLiteral("BETO"), {});
    usuario(40, QStringLiteral("GERENTE"), {});
  }
  // The session user, or user 30 without any right.
  void comoUsuario(bool temTudo) { entrarComo(temTudo ? 1 : 30); }
};

// Runs each case on a fresh database and compares the sale's final state, the rights asked for and
// the messages.
TEST_F(AcoesMapaTest, ReabrirOnlyReopensABilledTable) {
  struct Caso {
    const char* nome;
    int mesa;
    bool temDireito;
    bool senhaExigida;  // CKEXIGIRSENHAREABRIRMESA
    QVector<int> identificacoes;
    bool pergunta;      // the question is shown (answered `resposta`)
    bool resposta;
    bool mensagemDireito;
    int situacaoFinal;  // of the table's sale
    QStringList pedidos;
  };
  // The order of the checks differs. Without the right, the identification comes before the
  // question, so a failure shows the message and asks nothing. With the password setting on, the
  // question comes first, and a failed identification after "yes" leaves the bill at 21 without a
  // message.
  const std::vector<Caso> casos = {
      {"billed, yes", 3, true, false, {}, true, true, false, 8, {}},
      {"billed, no", 3, true, false, {}, true, false, false, 21, {}},
      {"open: nothing", 2, true, false, {}, false, false, false, 8, {}},
      {"no right, nobody identifies", 3, false, false, {}, false, false, true, 21,
       {QStringLiteral("b_reabrir_mesa_comanda")}},
      {"no right, a supervisor identifies", 3, false, false, {40}, true, true, false, 8,
       {QStringLiteral("b_reabrir_mesa_comanda")}},
      {"password asked, refused", 3, true, true, {}, true, true, false, 21, {QStringLiteral("b_reabrir_mesa_comanda")}},
      {"password asked, given", 3, true, true, {40}, true, true, false, 8, {QStringLiteral("b_reabrir_mesa_comanda")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Sets everything up again, since an earlier case may have reopened sale 202. The base fixture
    // allows this because it saves the previous services once.
    SetUp();
    GravarGeralBoolean(QStringLiteral("CKEXIGIRSENHAREABRIRMESA"), c.senhaExigida);
    comoUsuario(c.temDireito);
    identificacao->respostas = c.identificacoes;
    auto mapa = abrirMapa();
    ASSERT_TRUE(mapa->SelecionarMesaPorNumero(c.mesa));
    const int venda = vendaDaMesa(c.mesa);
    ScriptedDialogs d;
    if (c.mensagemDireito) d.expectMessage(QStringLiteral("Atenção"), kSemPermissao);
    if (c.pergunta)
      d.expectQuestion(QStringLiteral("A mesa encontra-se fechada, deseja reabrir a mesa selecionada?"))
          .answer(c.resposta ? ui::Yes : ui::No);
    const QString antes = retrato();
    mapa->btReabrirClick();
    EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(venda)), c.situacaoFinal);
    // Table 3 ending at 8 is the one outcome that writes. Table 2 also ends at 8, but it began
    // there, so its snapshot must match like the refusals.
    if (c.situacaoFinal != 8 || c.mesa != 3) {
      EXPECT_EQ(retrato(), antes);
    }
    EXPECT_EQ(identificacao->pedidos, c.pedidos);
    EXPECT_TRUE(mapa->Timer1->Enabled());
  }
}

// The bill prints through the pre-bill seam; the state, the user who asked for
// it and the upload mark change only after it printed.
TEST_F(AcoesMapaTest, ContaBillsTheSaleOnlyAfterTheBillPrinted) {
  // The pre-bill as a capture printer on the cashier's section prints it; a refusing port does not.
  dev::PosPrinter impressora;
  // Shared between the test and each port the factory makes, so the test can read the printed jobs
  // and switch on a refusal.
  auto captura = std::make_shared<dev::CapturaImpressao>();
  impressora.setFabricaPorta([captura](const QString& e) { return std::make_unique<dev::PortaCaptura>(captura, e); });
  DefinirPosPrinterPrincipal(&impressora);
  {
    // The block ends the file object before any case configures the printer from the CAIXA
    // section.
    ini::IniFile f(app::resolve(QStringLiteral("impressoras.ini")));
    f.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), 1);
    f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("SERVIDOR"), QStringLiteral("CAIXA01"));
    f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("IMPRESSORA"), QStringLiteral("EPSON"));
  }
  // If the printer cannot be set up, this returns false before anything is printed, with the
  // reason in erro. The map is expected to show that reason and leave the sale open.
  imprimir = [](const PedidoPreConta& p, QString& erro) {
    if (!ConfigurarImpressoraPOS(PosPrinterPrincipal(), QStringLiteral("CAIXA"), &erro)) return false;
    PosPrinterPrincipal().Imprimir(QStringLiteral("CONTA %1\r\n").arg(p.id_venda));
    PosPrinterPrincipal().Desativar();
    return true;
  };
  conn().exec(QStringLiteral("update venda set valor_comissao = 2.5 where ven_001 = 201"));
  // Just the first prepayment counts. The pre-bill must ask for 20 - 5 = 15; counting the second
  // as well would give 12.
  prepagamento(201, 5);
  prepagamento(201, 3, 2);

  struct Caso {
    const char* nome;
    int mesa;
    bool temDireito;
    bool senhaExigida;  // CKEXIGIRSENHAPREFECHAMENTOMESA
    QVector<int> identificacoes;
    bool recusar;       // the printer's port refuses
    QString mensagem;   // "" none; "*" the printer's error
    bool imprime;
  };
  // A free table and a table whose sale has no items give the same message. As with reopening,
  // missing the right shows a message, while a refused password ends silently.
  const std::vector<Caso> casos = {
      {"printed", 2, true, false, {}, false, QString(), true},
      {"the printer refuses", 2, true, false, {}, true, QStringLiteral("*"), false},
      {"a sale without items", 6, true, false, {}, false, QStringLiteral("Venda sem itens!"), false},
      {"a free table", 1, true, false, {}, false, QStringLiteral("Venda sem itens!"), false},
      {"no right", 2, false, false, {}, false, kSemPermissao, false},
      {"no right, a supervisor", 2, false, false, {40}, false, QString(), true},
      {"password asked, refused", 2, true, true, {}, false, QString(), false},
      {"password asked, given", 2, true, true, {40}, false, QString(), true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The cases share one database, so both sales are put back to open. The upload mark is set to
    // 1 so that a successful billing, which writes 0, can be told from no write at all.
    conn().exec(QStringLiteral("update venda set sit_001 = 8, id_usuario_conta = null, status_integracao = 1"
                               " where ven_001 in (201, 203)"));
    preContas.clear();
    captura->jobs.clear();
    captura->recusar = c.recusar;
    GravarGeralBoolean(QStringLiteral("CKEXIGIRSENHAPREFECHAMENTOMESA"), c.senhaExigida);
    entrarComo(c.temDireito ? 1 : 30);
    identificacao->respostas = c.identificacoes;
    auto mapa = abrirMapa();
    ASSERT_TRUE(mapa->SelecionarMesaPorNumero(c.mesa));
    ScriptedDialogs d;
    // For "*" it is enough that the message contains the port's refusal; the other messages are
    // compared whole.
    if (c.mensagem == QLatin1String("*"))
      d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Conexão recusada"));
    else if (!c.mensagem.isEmpty())
      d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    const QString antes = retrato();
    mapa->btContaClick();
    // The flag must be clear after success and refusal alike, or the next press of the button
    // would do nothing.
    EXPECT_FALSE(mapa->FClicouConta);
    EXPECT_EQ(captura->jobs.size(), c.imprime ? 1 : 0);
    if (c.imprime) {
      ASSERT_EQ(preContas.size(), 1u);
      const PreContaPedida& p = preContas.front();
      EXPECT_EQ(p.classe, kPreContaMesa);
      EXPECT_EQ(p.pedido.id_venda, 201);
      EXPECT_TRUE(p.pedido.Conta);
      EXPECT_FALSE(p.pedido.pre_visualizar);
      EXPECT_FALSE(p.pedido.pImpMobile);
      EXPECT_DOUBLE_EQ(p.pedido.VlrComissao, 2.5);
      EXPECT_DOUBLE_EQ(p.pedido.VlrTotalVenda, 15);  // 20 minus the prepayment in force
      // The user stored is the one who asked for the bill: "21|30|0" when user 40 authorised it
      // for user 30.
      EXPECT_EQ(estadoVenda(201), QStringLiteral("21|%1|0").arg(c.temDireito ? 1 : 30));
      // The selected row already shows 21, so the map has refreshed itself after billing.
      EXPECT_EQ(mapa->qrVendaMesa->FieldByName(QStringLiteral("status")).AsInteger(), 21);
      EXPECT_TRUE(linhasLog().endsWith(QStringLiteral("PRE CONTA: Enviado comando de impressão.")));
    } else {
      EXPECT_EQ(retrato(), antes);
    }
  }
  // The main printer points at a local object, so it is cleared before that object goes out of
  // scope.
  DefinirPosPrinterPrincipal(nullptr);
}

TEST_F(AcoesMapaTest, ASecondContaWhileTheBillPrintsDoesNothing) {
  auto mapa = abrirMapa();
  ASSERT_TRUE(mapa->SelecionarMesaPorNumero(2));
  int dentro = 0;
  // The callback runs while the first click is still printing and clicks again. If the second
  // click got through, it would call this again and raise the counter.
  imprimir = [&](const PedidoPreConta&, QString&) {
    ++dentro;
    mapa->btContaClick();
    return true;
  };
  ScriptedDialogs d;
  mapa->btContaClick();
  EXPECT_EQ(dentro, 1);
  EXPECT_EQ(preContas.size(), 1u);
  // Both clicks reach the log, but the second stops before asking for a print.
  EXPECT_EQ(linhasLog().count(QStringLiteral("Clicou em PRE CONTA.")), 2);
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 201")), 21);
}

TEST_F(AcoesMapaTest, TheProductionReprintMarksWhatPrintsAgain) {
  // The second item is already printed to production (ite_008 is S) and keeps S/S in each case,
  // which shows that only pending items are touched.
  item({.venda = 201, .item = 2, .ite008 = QStringLiteral("S"), .ite011 = QStringLiteral("S")});
  std::vector<std::pair<int, bool>> impressas;
  int ciclos = 0;
  struct Caso {
    const char* nome;
    bool instalado;
    bool temDireito;
    bool pergunta;  // PERGUNTA_IMPRIMIR_PROD
    bool resposta;
    QString itens;  // ite_011/ite_008 of items 1 and 2 afterwards
    bool imprime;
    QString mensagem;
  };
  // Each pair is ite_011/ite_008. Printing turns item 1 from S/N into D/N. Answering "no" gives
  // N/S, which marks it as printed without any paper.
  const QString intactos = QStringLiteral("S/N,S/S");
  const std::vector<Caso> casos = {
      {"printed", true, true, false, false, QStringLiteral("D/N,S/S"), true, QString()},
      {"asked, yes", true, true, true, true, QStringLiteral("D/N,S/S"), true, QString()},
      {"asked, no: the pending items count as printed", true, true, true, false, QStringLiteral("N/S,S/S"), false,
       QString()},
      {"no right", true, false, false, false, intactos, false, kSemPermissao},
      {"the production print is not there yet", false, true, false, false, intactos, false,
       QStringLiteral("A impressão de produção ainda não está disponível neste sistema.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Puts back item 1 alone, since item 2 is expected to stay unchanged throughout.
    conn().exec(QStringLiteral("update vendaitem set ite_011 = 'S', ite_008 = 'N' where ven_001 = 201 and ite_001 = 1"));
    impressas.clear();
    ciclos = 0;
    abertos.clear();
    // Left empty when the case has no production print. The map must then say so and leave the
    // items as they are, rather than mark them.
    ServicosMapaMesas servicos;
    if (c.instalado) {
      servicos.ImprimirProducao = [&](int v, bool r) { impressas.push_back({v, r}); };
      servicos.CicloImpressaoMobile = [&] { ++ciclos; };
    }
    DefinirServicosMapaMesas(servicos);
    GravarGeralBoolean(QStringLiteral("PERGUNTA_IMPRIMIR_PROD"), c.pergunta);
    entrarComo(c.temDireito ? 1 : 30);
    auto mapa = abrirMapa();
    ASSERT_TRUE(mapa->SelecionarMesaPorNumero(2));
    ScriptedDialogs d;
    if (!c.mensagem.isEmpty()) d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    if (c.pergunta)
      d.expectQuestion(QStringLiteral("Deseja imprimir as vias de PRODUÇÃO?")).answer(c.resposta ? ui::Yes : ui::No);
    mapa->ImgReimprimirCozinhaClick();
    EXPECT_EQ(valor(QStringLiteral("select string_agg(ite_011 || '/' || ite_008, ',' order by ite_001) from vendaitem"
                                   " where ven_001 = 201")),
              c.itens);
    const std::vector<std::pair<int, bool>> esperadas =
        c.imprime ? std::vector<std::pair<int, bool>>{{201, true}} : std::vector<std::pair<int, bool>>{};
    EXPECT_EQ(impressas, esperadas);
    // The right is checked before the kitchen form opens, so without it no form is expected. With
    // it the form opens even when the print itself turns out not to be there.
    if (c.temDireito) {
      ASSERT_FALSE(abertos.empty());
      EXPECT_EQ(abertos.front().classe, QStringLiteral("TfrmControleMesaImpressaoCozinha"));
      EXPECT_EQ(abertos.front().args, (QVariantList{201, false}));
    }
    // The mobile print cycle also runs when the user answers "no" to the production copies; what
    // it needs is the right and an installed service.
    EXPECT_EQ(ciclos, c.instalado && c.temDireito ? 1 : 0);
  }
}

// A sale with items is kept as cancelled, with a ticket; one without items is deleted. The two
// paths run in turn on the same database.
TEST_F(AcoesMapaTest, CancelarCancelsDeletesOrRefuses) {
  // Sale 203 (no items) took and gave back stock: its movements go with it.
  conn().exec(QStringLiteral("insert into movimentoestoque (id_empresa, id_material, quantidade, tipo_movimento, id_venda)"
                             " values (1, 9301, 1, 'S', 203), (1, 9301, 1, 'E', 203), (2, 9301, 1, 'S', 203)"));
  const QString justificativa = QStringLiteral("CLIENTE DESISTIU");
  // Fills in and confirms the justification prompt. The returned Tag carries the form's own result
  // back to the map.
  aoExibir[QStringLiteral("TfrmMemo")] = [&](QDialog& f) {
    auto& m = dynamic_cast<TfrmMemo&>(f);
    m.Memo1->setPlainText(justificativa);
    m.btConfirmaClick();
    return m.Tag;
  };
  // Confirmed, the cancellation says so and the table shows free.
  auto cancelar = [&](int numero) {
    // Opens a map of its own, so the second cancellation starts from rows read after the first.
    // Afterwards the table must point to no sale and show state 4, free.
    auto mapa = abrirMapa();
    ASSERT_TRUE(mapa->SelecionarMesaPorNumero(numero));
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Deseja cancelar a Mesa %1 ?").arg(numero)).answer(ui::Yes);
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda cancelada com sucesso!"));
    mapa->ImgCancelarMesaClick();
    EXPECT_EQ(vendaDaMesa(numero), 0);
    EXPECT_EQ(mapa->qrVendaMesa->FieldByName(QStringLiteral("status")).AsInteger(), 4);
  };
  {
    SCOPED_TRACE("with items: the shared cancellation");
    cancelar(2);
    // State 2 marks the cancelled sale, which stays in the database.
    EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 201")), 2);
    EXPECT_EQ(ticketsCancelamento, std::vector<int>{201});
  }
  {
    SCOPED_TRACE("without items: deleted with its movements");
    cancelar(6);
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda where ven_001 = 203")), 0);
    // Of the three movements inserted for sale 203, the two of company 1 are gone. The ticket list
    // still holds just 201, so the deletion printed none.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from movimentoestoque where id_venda = 203")), 1);  // company 2's
    EXPECT_EQ(ticketsCancelamento, std::vector<int>{201});
  }
}

// The justification prompt has no action here, so the fixture reports a failure if it opens. Each
// refusal therefore has to come before that prompt.
TEST_F(AcoesMapaTest, CancelarRefusalsLeaveEverythingAsItWas) {
  // Gives sale 202 on table 3 a payment, which blocks its cancellation even for a user with both
  // rights.
  prepagamento(202, 10);
  struct Caso {
    const char* nome;
    int mesa;
    bool temDireitoMesa;       // mesas_cancelar
    bool cancelamentoProprio;  // b_cancelamento_mesa
    QStringList mensagens;
    int resposta;  // to "Deseja cancelar ...": ui::NoButton when not asked
    QStringList pedidos;
  };
  // The cases follow the order of the checks. A payment, a missing mesas_cancelar or a pending
  // release stops before the question. A missing b_cancelamento_mesa is noticed after the "yes"
  // and ends without a message.
  const std::vector<Caso> casos = {
      {"a prepayment", 3, true, true, {QStringLiteral("A venda não pode ser cancelada pois já recebeu pagamento!")},
       ui::NoButton, {}},
      {"no mesas_cancelar, nobody identifies", 2, false, false, {kSemPermissao}, ui::NoButton,
       {QStringLiteral("mesas_cancelar")}},
      {"no b_cancelamento_mesa, nobody identifies", 2, true, false, {}, ui::Yes,
       {QStringLiteral("b_cancelamento_mesa")}},
      {"answered no", 2, true, true, {}, ui::No, {}},
      {"closed with the release pending", 7, true, true, {}, ui::NoButton, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // One fixture serves all the cases, so the recorded requests are emptied and user 50 is
    // created again with the rights of the current row.
    identificacao->pedidos.clear();
    conn().exec(QStringLiteral("delete from usuarios where usu_001 = 50"));
    QStringList direitos;
    if (c.temDireitoMesa) direitos << QStringLiteral("mesas_cancelar");
    if (c.cancelamentoProprio) direitos << QStringLiteral("b_cancelamento_mesa");
    usuario(50, QStringLiteral("CAIXA"), direitos);
    entrarComo(50);
    auto mapa = abrirMapa();
    ASSERT_TRUE(mapa->SelecionarMesaPorNumero(c.mesa));
    ScriptedDialogs d;
    for (const QString& m : c.mensagens) d.expectMessage(QStringLiteral("Atenção"), m);
    if (c.resposta != ui::NoButton)
      d.expectQuestion(QStringLiteral("Deseja cancelar a Mesa %1 ?").arg(c.mesa)).answer(c.resposta);
    const QString antes = retrato();
    mapa->ImgCancelarMesaClick();
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(identificacao->pedidos, c.pedidos);
    EXPECT_TRUE(ticketsCancelamento.empty());
  }
}

TEST_F(AcoesMapaTest, TheOrderEntryActsOnTheMapThroughItsHost) {
  aoExibir[QStringLiteral("TfrmMemo")] = [](QDialog& f) {
    auto& m = dynamic_cast<TfrmMemo&>(f);
    m.Memo1->setPlainText(QStringLiteral("ERRO DE LANCAMENTO"));
    m.btConfirmaClick();
    return m.Tag;
  };
  std::vector<std::pair<int, bool>> impressas;
  ServicosMapaMesas servicos;
  servicos.ImprimirProducao = [&](int v, bool r) { impressas.push_back({v, r}); };
  DefinirServicosMapaMesas(servicos);
  auto mapa = abrirMapa();
  ScriptedDialogs d;
  // Runs while the order entry is open, as the items view would call back. The dialogs it will
  // cause are scripted from inside, on an object that lives outside the callback.
  registrarEntrada([&](const ArgumentosMontarItensMesa& e) {
    ASSERT_NE(e.hospede, nullptr);
    // The selection of the map moved meanwhile: the host acts on the sale it is given.
    mapa->SelecionarMesaPorNumero(3);
    e.hospede->ReimprimirProducao(e.FIdVenda);
    d.expectQuestion(QStringLiteral("Deseja cancelar a Mesa 2 ?")).answer(ui::Yes);
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda cancelada com sucesso!"));
    EXPECT_TRUE(e.hospede->CancelarMesa(e.FIdVenda));
    // Compares addresses: the order entry must share the map's pre-bill object instead of getting
    // another one.
    EXPECT_EQ(&e.hospede->PreConta(), &mapa->PreConta());
    // The items view lets the map refresh at once.
    mesa({.id = 11});
    // Asking for the refresh lifts the block that the open order entry put on it. The map then
    // shows eight rows, the seven of the set-up and table 11.
    e.hospede->AtualizarMapa();
    EXPECT_FALSE(mapa->bLancandoItens);
    EXPECT_EQ(mapa->qrVendaMesa->RecordCount(), 8);
  });
  digitar(*mapa, QStringLiteral("2"));
  EXPECT_EQ(impressas, (std::vector<std::pair<int, bool>>{{201, true}}));
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 201")), 2);
  // Sale 202 was the one selected during the callback. Its unchanged state 21 shows that the
  // cancellation followed the given id and not the selection.
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 202")), 21);
}

TEST_F(AcoesMapaTest, MoveAndJoinHandTheirDialogsTheSaleAndMarkItForUpload) {
  GravarGeralBoolean(QStringLiteral("CKEXIGIRSENHATRANSFMESA"), true);
  auto mapa = abrirMapa();
  ScriptedDialogs d;
  // Move: the supervisor who identified is the acting user; the map follows the sale to table 5.
  identificacao->respostas = {40};
  // The substitute does the move itself in the database, then reports the target table and a
  // confirmed Tag through properties, which is where the map reads them.
  aoExibir[QStringLiteral("TfrmControleMesaJuntarTransferir")] = [&](QDialog& f) {
    conn().exec(QStringLiteral("update mesa set id_venda = null where mes_001 = 2;"
                               "update mesa set id_venda = 201 where mes_001 = 5"));
    f.setProperty("id_mesa_destino", 5);
    f.setProperty("Tag", 1);
    return 1;
  };
  ASSERT_TRUE(mapa->SelecionarMesaPorNumero(2));
  mapa->btTransferirClick();
  // The first two arguments are sale 201 and table 2, and the last is user 40, who identified.
  EXPECT_EQ(abertos.back().args, (QVariantList{201, 2, 1, 40}));
  EXPECT_EQ(identificacao->pedidos, QStringList{QStringLiteral("b_transferencia_mesa")});
  EXPECT_EQ(mapa->numeroAtual(), 5);
  EXPECT_EQ(mapa->nroMesaSelecionada, 5);
  // Still open, no billing user, and the upload mark written as 0.
  EXPECT_EQ(estadoVenda(201), QStringLiteral("8|0|0"));
  // Join: the sale, its type, its name and value; confirmed, the total is computed again.
  conn().exec(QStringLiteral("update venda set status_integracao = 1, ven_009 = 0 where ven_001 = 201"));
  aoExibir[QStringLiteral("TfrmControleMesaJuntar")] = [](QDialog& f) {
    f.setProperty("Tag", 1);
    return 1;
  };
  mapa->btJuntarClick();
  // The value as the map showed it at its last refresh.
  EXPECT_EQ(abertos.back().args.mid(0, 3), (QVariantList{201, QStringLiteral("M"), QStringLiteral("ANA")}));
  // Still 20, although the database now holds 0: the map passes on its own row without reading the
  // sale again.
  EXPECT_DOUBLE_EQ(abertos.back().args.value(3).toDouble(), 20.0);
  EXPECT_EQ(estadoVenda(201), QStringLiteral("8|0|0"));
  // Computed again from the item, 2 x 10 = 20, and not kept at the 0 written above.
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = 201")).toDouble(), 20);
}

TEST_F(AcoesMapaTest, AButtonWhoseFormIsNotThereYetSaysSo) {
  // An empty factory takes each substitute away, so the map finds no form for these classes.
  for (const QString& classe : kSubstitutos) SubstituirFormulario(classe, {});
  auto mapa = abrirMapa();
  ASSERT_TRUE(mapa->SelecionarMesaPorNumero(2));
  struct Caso {
    std::function<void()> acao;
    QString mensagem;
  };
  // Each entry pairs a button with its message. The snapshot afterwards shows that none of the
  // buttons wrote anything before finding its form missing.
  const std::vector<Caso> casos = {
      {[&] { mapa->btDetalhesClick(); }, QStringLiteral("O lançamento de itens da mesa ainda não está disponível neste sistema.")},
      {[&] { mapa->btTransferirClick(); }, QStringLiteral("A transferência de mesa ainda não está disponível neste sistema.")},
      {[&] { mapa->btJuntarClick(); }, QStringLiteral("A junção de mesas ainda não está disponível neste sistema.")},
      {[&] { mapa->ImgReimprimirCozinhaClick(); },
       QStringLiteral("A reimpressão para a cozinha ainda não está disponível neste sistema.")},
      {[&] { mapa->btGuiaMesasClick(); },
       QStringLiteral("O vínculo de guia em várias mesas ainda não está disponível neste sistema.")},
      {[&] { mapa->btDeliveryClick(); }, QStringLiteral("O painel de delivery ainda não está disponível neste sistema.")},
      {[&] { mapa->btVendaRapidaClick(); },
       QStringLiteral("A venda rápida de balcão ainda não está disponível neste sistema.")},
  };
  const QString antes = retrato();
  for (const Caso& c : casos) {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    c.acao();
    // The refresh timer has to run again after each message, or the map would stop following the
    // other terminals.
    EXPECT_TRUE(mapa->Timer1->Enabled());
  }
  EXPECT_EQ(retrato(), antes);
  EXPECT_TRUE(abertos.empty());
}

// ---------------------------------------------------------------- what the map shows

TEST_F(MapaMesasTest, CountersInfoPanelAndColoursCountOnlyTheSessionCompany) {
  GravarGeralBoolean(QStringLiteral("HABILITAR_GUIA_MESA"), true);
  usuario(60, QStringLiteral("GUIA TUR"), {QStringLiteral("b_guia")});
  conn().exec(QStringLiteral("update venda set id_guia = 60 where ven_001 = 201"));
  auto mapa = abrirMapa();
  // Company 1 has one billed sale, 202. Sales 900 and 901 of company 2, one billed and one open,
  // would raise these counts if the company were not filtered.
  EXPECT_EQ(mapa->lbFechamento->text(), QStringLiteral("Fechamento: (1)"));
  EXPECT_EQ(mapa->lbOcupadas->text(), QStringLiteral("Ocupadas: (3)"));
  // Sales 203 and 204 are the two of company 1 without items.
  EXPECT_EQ(mapa->lbSemConsumo->text(), QStringLiteral("Sem Consumo: (2)"));
  ASSERT_TRUE(mapa->SelecionarMesaPorNumero(2));
  EXPECT_EQ(mapa->lbPessoas->text(), QStringLiteral("Pessoas: 2"));
  EXPECT_EQ(mapa->lbVenda->text(), QStringLiteral("Venda: 201"));
  EXPECT_EQ(mapa->lbGarcom->text(), QStringLiteral("Garçom: JOAO"));
  EXPECT_EQ(mapa->lbAntecipado->text(), QStringLiteral("Antecipado: R$ 5,00"));
  EXPECT_EQ(mapa->lbGuia->text(), QStringLiteral("Guia: GUIA TUR"));
  // A reference to the map's live query: each read below gives the field of the row selected last.
  db::Query& q = *mapa->qrVendaMesa;
  EXPECT_EQ(q.FieldByName(QStringLiteral("nro_nome_mesa")).AsString(), QStringLiteral("ANA"));
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("valor_venda")).AsFloat(), 20);
  EXPECT_EQ(q.FieldByName(QStringLiteral("cod_venda")).AsInteger(), 201);
  ASSERT_TRUE(mapa->SelecionarMesaPorNumero(4));
  EXPECT_EQ(q.FieldByName(QStringLiteral("status")).AsInteger(), 19);
  // The reserved name was stored as " CAIO " and is shown trimmed. Without a sale, cod_venda is -1
  // and the sale label stays empty.
  EXPECT_EQ(q.FieldByName(QStringLiteral("nro_nome_mesa")).AsString(), QStringLiteral("CAIO"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("cod_venda")).AsInteger(), -1);
  EXPECT_EQ(mapa->lbVenda->text(), QStringLiteral("Venda: "));
  ASSERT_TRUE(mapa->SelecionarMesaPorNumero(7));
  // The sale itself is in state 1; the map shows 15 for a closed sale whose release is pending.
  EXPECT_EQ(q.FieldByName(QStringLiteral("status")).AsInteger(), 15);
  // The service fee of the company is in the amount.
  conn().exec(QStringLiteral("update empresas set taxa_comissao = true where emp_001 = 1;"
                             "update materiais set calcula_comissao = true where mat_001 = 9301"));
  ASSERT_TRUE(mapa->SelecionarMesaPorNumero(2));
  // The fee was switched on directly in the database, so a refresh is needed before the amount can
  // include it.
  mapa->Timer1Timer();
  const double comissao = valor(QStringLiteral("select fn_total_itens_comissao(201, 1)")).toDouble();
  // The expected amount is the 20 of the items plus a tenth of what the database function returns
  // as the base for the fee.
  EXPECT_DOUBLE_EQ(mapa->qrVendaMesa->FieldByName(QStringLiteral("valor_venda")).AsFloat(), 20 + 0.1 * comissao);
}

TEST_F(MapaMesasTest, TheSelectionStaysOnItsTableAcrossARefresh) {
  app::setTimersManuais(true);
  auto mapa = abrirMapa();
  EXPECT_EQ(mapa->Timer1->Interval(), 5000);
  EXPECT_TRUE(mapa->Timer1->Enabled());
  EXPECT_EQ(mapa->TimerRelogio->Interval(), 1000);
  EXPECT_EQ(mapa->lbRelogio->text(), QStringLiteral("21:30"));
  // Moving the clock is not enough: the label changes when the clock timer fires, here by hand.
  app::setClock([] { return kAgora.addSecs(60); });
  mapa->TimerRelogio->Disparar();
  EXPECT_EQ(mapa->lbRelogio->text(), QStringLiteral("21:31"));

  // Typing selects as the text changes.
  mapa->edMesa->setText(QStringLiteral("6"));
  EXPECT_EQ(mapa->numeroAtual(), 6);
  // Emptying the box must not move the selection, which the checks below expect on table 6.
  mapa->edMesa->clear();
  // A table ahead of it appears and the state of the selected one changes: still on table 6.
  mesa({.id = 0, .numero = 30});
  // The selected row changes its position and its state in the same refresh, so the selection
  // cannot be kept by row number or by content.
  conn().exec(QStringLiteral("update venda set sit_001 = 21 where ven_001 = 203"));
  mapa->Timer1->Disparar();
  EXPECT_EQ(mapa->qrVendaMesa->RecordCount(), 8);
  EXPECT_EQ(mapa->numeroAtual(), 6);
  EXPECT_EQ(mapa->qrVendaMesa->FieldByName(QStringLiteral("status")).AsInteger(), 21);
  // The grid cell carries the state under the role after Qt::UserRole, and it must agree with the
  // query field.
  EXPECT_EQ(mapa->cxGridMesas->currentIndex().data(Qt::UserRole + 1).toInt(), 21);
  EXPECT_EQ(mapa->lbFechamento->text(), QStringLiteral("Fechamento: (2)"));
  // A failing refresh leaves the map as it was, for the next tick.
  conn().exec(QStringLiteral("alter table mesa rename column mes_003 to mes_003_x"));
  EXPECT_NO_THROW(mapa->Timer1->Disparar());
  EXPECT_EQ(mapa->qrVendaMesa->RecordCount(), 8);
  EXPECT_EQ(mapa->numeroAtual(), 6);
  // With the column back, the next tick succeeds and brings the ninth row, so the failure did not
  // stop the refresh for good.
  conn().exec(QStringLiteral("alter table mesa rename column mes_003_x to mes_003"));
  mesa({.id = 40});
  mapa->Timer1->Disparar();
  EXPECT_EQ(mapa->qrVendaMesa->RecordCount(), 9);
  EXPECT_EQ(mapa->numeroAtual(), 6);
}

TEST_F(MapaMesasTest, KeysOfTheMap) {
  registrarEntrada();
  auto mapa = abrirMapa();
  ScriptedDialogs d;
  auto tecla = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    // FormKeyDown takes the key by reference and sets it to 0 once handled, so a result of 0 means
    // the map used the key.
    int key = k;
    mapa->FormKeyDown(key, m);
    return key;
  };
  // Digits typed anywhere go to the table box.
  mapa->cxGridMesas->setFocus();
  EXPECT_EQ(tecla(Qt::Key_2), 0);
  EXPECT_EQ(mapa->edMesa->text(), QStringLiteral("2"));
  EXPECT_EQ(mapa->numeroAtual(), 2);
  EXPECT_EQ(tecla(Qt::Key_F10), 0);  // Detalhes of table 2
  ASSERT_EQ(entradas.size(), 1u);
  EXPECT_EQ(entradas.back().FIdVenda, 201);
  // The shortcuts window is a real form without a substitute, so it needs an action; otherwise the
  // fixture would report it as unexpected.
  aoExibir[QStringLiteral("TfrmAtalhos")] = [](QDialog&) { return 0; };
  EXPECT_EQ(tecla(Qt::Key_F1), 0);
  EXPECT_EQ(abertos.back().classe, QStringLiteral("TfrmAtalhos"));
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O relatório de vendas por guia ainda não está disponível "
                                                           "neste sistema."));
  EXPECT_EQ(tecla(Qt::Key_R, Qt::ControlModifier), 0);
  EXPECT_EQ(tecla(Qt::Key_Escape), 0);
  EXPECT_TRUE(mapa->Fechado());
}

TEST_F(MapaMesasTest, AUserWithoutTableOrSlipAccessIsRefused) {
  usuario(70, QStringLiteral("ZE"), {});
  // Both kinds of access are taken away because either one is enough, as the last step shows with
  // the slip access alone.
  conn().exec(QStringLiteral("update usuarios set b_acesso_venda_mesa = false, b_acesso_venda_comanda = false"
                             " where usu_001 = 70"));
  entrarComo(70);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Acesso negado para o usuário ZE!"));
  // The refusal happens while the form is being created: the message is shown, then the abort
  // exception leaves the factory and no form is returned.
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmMesa"), nullptr), ui::AbortException);
  conn().exec(QStringLiteral("update usuarios set b_acesso_venda_comanda = true where usu_001 = 70"));
  EXPECT_NO_THROW(CriarFormulario(QStringLiteral("TfrmMesa"), nullptr));
}

// ---------------------------------------------------------------- the title

TEST_F(MapaMesasTest, TheTitleIsTrimmedAndKeepsApostrophes) {
  struct Caso {
    QString digitado;
    QString gravado;  // "-" NULL
    bool confirma;
  };
  const std::vector<Caso> casos = {
      {QStringLiteral("  D'ÁVILA & CIA  "), QStringLiteral("D'ÁVILA & CIA"), true},
      {QStringLiteral("   "), QString(), true},
      {QStringLiteral("OUTRO"), QString(), false},
  };
  auto mapa = abrirMapa();
  // The cases build on each other: "ANA" becomes "D'ÁVILA & CIA", then blanks clear the title, and
  // the cancelled change leaves it empty. The previous title is therefore read again each time.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado.toStdString());
    const QString antes = valor(QStringLiteral("select ven_027 from venda where ven_001 = 201"));
    aoExibir[QStringLiteral("TfrmControleMesaRenomear")] = [&](QDialog& f) {
      auto& r = dynamic_cast<TfrmControleMesaRenomear&>(f);
      EXPECT_EQ(r.lbMesa->text(), QStringLiteral("2"));
      EXPECT_EQ(r.lbValor->text(), QStringLiteral("20,00"));
      EXPECT_FALSE(r.lbStatus->text().isEmpty());
      EXPECT_EQ(r.edTitulo->text(), antes);
      r.edTitulo->setText(c.digitado);
      // Kept in a variable because FormKeyDown changes the key it is given. Return confirms the
      // new title and Escape leaves the old one.
      int enter = c.confirma ? Qt::Key_Return : Qt::Key_Escape;
      r.FormKeyDown(enter, Qt::NoModifier);
      return r.Tag;
    };
    ASSERT_TRUE(mapa->SelecionarMesaPorNumero(2));
    mapa->AlterarTituloMesaClick();
    EXPECT_EQ(valor(QStringLiteral("select ven_027 from venda where ven_001 = 201")), c.confirma ? c.gravado : antes);
  }
  // The map shows the table's id when the title is empty.
  EXPECT_EQ(mapa->qrVendaMesa->FieldByName(QStringLiteral("nro_nome_mesa")).AsString(), QStringLiteral("2"));
  // Another company's sale is not found.
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda não encontrada!"));
  // Sale 900 does exist, but in company 2, so this refusal depends on the company filter and not
  // on a missing row.
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmControleMesaRenomear"), nullptr, {900}), ui::AbortException);
}

}  // namespace

namespace {

// A paid sale is protected whether the map already shows it as closed or still shows it as open.
// The second case needs the current state read from the database when the button is pressed.
TEST_F(AcoesMapaTest, APaidSaleStillOnItsTableIsNeverReopenedNorBilled) {
  // Registered so that an order entry opened by mistake would be counted in entradas.
  registrarEntrada();
  // Sale 204 had no items. Without this one the bill could be refused as "Venda sem itens!" before
  // the check on the payment is reached.
  item({.venda = 204, .item = 1, .produto = 9301, .qtde = 1, .preco = 15});
  item({.venda = 201, .item = 9, .produto = 9301, .qtde = 1, .preco = 20});
  const QString pago = QStringLiteral(
      "A venda desta mesa já foi paga e a mesa aguarda liberação. A venda não pode ser alterada nem reaberta.");
  // A separate connection plays the other terminal, so the change does not pass through the map's
  // own.
  auto outra = database().connect();
  struct Caso {
    const char* nome;
    int mesa;
    const char* outro;  // what another terminal did after the map was read
  };
  const Caso casos[] = {
      {"closed, waiting for its release (15)", 7, ""},
      {"closed on another terminal after the map was read", 2,
       "update venda set sit_001 = 1, ven_015 = 1 where ven_001 = 201"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto mapa = abrirMapa();
    ASSERT_TRUE(mapa->SelecionarMesaPorNumero(c.mesa));
    // Runs after the map has read its rows, which leaves table 2 shown as open while its sale is
    // closed. The snapshot is taken after this change, so it covers just what the map does.
    if (*c.outro) outra->execScript(QString::fromUtf8(c.outro));
    const QString antes = retrato();
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), pago);
    mapa->btDetalhesClick();  // also F10 and the double click
    // Selected again because the first button may have refreshed the map, and the bill must be
    // asked for the same table.
    ASSERT_TRUE(mapa->SelecionarMesaPorNumero(c.mesa));
    d.expectMessage(QStringLiteral("Atenção"), pago);
    mapa->btContaClick();  // also F7
    EXPECT_TRUE(entradas.empty());
    EXPECT_TRUE(preContas.empty());
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(valor(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(c.mesa == 7 ? 204 : 201)),
              QStringLiteral("1"));
  }
}

}  // namespace
