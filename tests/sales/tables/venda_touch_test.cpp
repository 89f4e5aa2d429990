// The touch table and order-slip map and its opening dialog, headless against
// the real server: the actions each state allows; the dialog's three modes
// (cover counts, password and right refusals, no users); opening a table and
// a slip (rights, the sale's columns, occupancy seen by the keyboard map and
// back, reserved tables, unknown numbers, a slip opened meanwhile, terminals
// at once); an ordering round (rows, one order number, fraction groups and
// add-ons, stock and history, grouping on and off, another terminal ordering
// meanwhile, a failure that stores nothing and keeps the round); and the
// guarded actions (pre-bill on a printing and a refusing printer, reopening,
// cancelling with and without items or with a prepayment, release).
#include <gtest/gtest.h>

#include <set>

#include "ScriptedDialogs.h"
#include "Terminais.h"
#include "mapa_apoio.h"
#include "platform/db/MemTable.h"
#include "platform/security/PasswordHash.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/TfrmControleMesaPagamentoAntecipado.h"
#include "sales/tables/TfrmControleMesaRenomear.h"
#include "sales/tables/TfrmVendaTouch.h"
#include "sales/tables/TfrmVendaTouchAbertura.h"
#include "shell/DireitosUsuario.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

using kvtest::FormularioTeste;

// The literals hold accented letters in UTF-8, so they must go through fromUtf8 to compare equal
// to the texts of the forms.
QString S(const char* t) { return QString::fromUtf8(t); }
// The caption of the map's own questions about tables and slips. Other messages come under
// "Atenção", and the tests check which of the two is used.
const QString kCaption = S("SISTEMA DE GERENCIAMENTO DE MESA");

// ----------------------------------------------------------------- the state table

TEST(AcoesVendaTouch, EnabledByTheCellsState) {
  // One row is a cell's status, its type ('M' for a table, 'C' for a slip), whether it has items,
  // and the full set of actions expected.
  struct Caso {
    int status;
    char tipo;
    bool itens;
    AcoesVendaTouch esperado;
  };
  const AcoesVendaTouch nenhuma{};
  const AcoesVendaTouch abrir{.abertura = true};
  const AcoesVendaTouch abertaSemItens{.inserir = true, .preFechamento = true, .fechar = true,
                                       .pagamentoParcial = true, .cancelarVenda = true, .alterarTitulo = true};
  // The expected sets build on each other. An open table adds moving the table to what a slip
  // allows, and items add cancelling an item; transferring items is for tables with items and
  // never for slips.
  AcoesVendaTouch mesaSemItens = abertaSemItens;
  mesaSemItens.transferirMesa = true;
  AcoesVendaTouch mesaComItens = mesaSemItens;
  mesaComItens.cancelarItem = mesaComItens.transferirItens = true;
  AcoesVendaTouch comandaComItens = abertaSemItens;
  comandaComItens.cancelarItem = true;
  // After the pre-bill no items can be added or changed; what remains is closing, reopening,
  // cancelling and the title.
  const AcoesVendaTouch conta{.fechar = true, .reabrir = true, .cancelarVenda = true, .alterarTitulo = true};
  const AcoesVendaTouch limpeza{.liberar = true};
  // The statuses as the tests below reach them: 4 is a free table, 19 a reserved one, 8 an open
  // sale, 21 a sale whose pre-bill was printed and 15 a closed sale waiting for its release. With
  // -1 nothing is allowed.
  const Caso casos[] = {
      {-1, 'M', false, nenhuma},      {4, 'M', false, abrir},         {19, 'M', false, abrir},
      {8, 'M', false, mesaSemItens},  {8, 'M', true, mesaComItens},   {8, 'C', false, abertaSemItens},
      {8, 'C', true, comandaComItens}, {21, 'M', true, conta},         {21, 'C', true, conta},
      {15, 'M', true, limpeza},       {15, 'C', false, limpeza},
  };
  // The whole set is compared at once, so an action enabled by mistake fails just as a missing one
  // does.
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.status << c.tipo << c.itens);
    EXPECT_TRUE(AcoesPorEstado(c.status, QLatin1Char(c.tipo), c.itens) == c.esperado);
  }
}

// ----------------------------------------------------------------- fixture

class VendaTouchTest : public kvtest::MapaMesasFixture {
 protected:
  // Builds the cast of the tests: two waiters, a supervisor, the session user, a free and a
  // reserved table, and products with stock.
  void SetUp() override {
    MapaMesasFixture::SetUp();
    SubstituirFormulario(S("TfrmVendaTouchInsercao"), [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
      return std::make_unique<FormularioTeste>(S("TfrmVendaTouchInsercao"), args, owner);
    });
    // The slip range ends at 500, which makes 501 the first unknown slip number. Users above 1 are
    // removed so that the waiters below are the only ones the dialogs can find.
    conn().execScript(S("update empresas set numero_comanda_inicio = 1, numero_comanda_fim = 500 where emp_001 = 1;"
                        "delete from usuarios where usu_001 > 1;"));
    garcom(20, "ANA", "1111", {"b_funcao_garcom"});
    garcom(21, "BETO", "2222", {"b_funcao_garcom", "b_cancelamento_mesa"});
    // This user holds the supervisor's rights but is no waiter, so the opening dialog offers him
    // in mode 3 and not in mode 2.
    garcom(30, "CHEFE", "9999", {"b_cancelamento_mesa", "b_reabrir_mesa_comanda",
                                 "b_permite_prefechamento_mesa_comanda"});
    // The session user may use the touch map but is given none of the guarded rights, so
    // cancelling, for example, has to ask for somebody else.
    garcom(40, "CAIXA", "4444", {"b_acesso_venda_touch"});
    entrarComo(40);
    mesa({.id = 3, .numero = 13});
    mesa({.id = 4, .numero = 14, .situacao = 19, .reserva = S("SILVA")});
    produto({.id = 9301, .nome = S("X-BURGUER"), .preco = 20, .setor = 1, .impressora = 2});
    produto({.id = 9302, .nome = S("PIZZA CALABRESA"), .preco = 40, .setor = 1});
    produto({.id = 9303, .nome = S("PIZZA MUSSARELA"), .preco = 36, .setor = 1});
    produto({.id = 9304, .nome = S("BACON"), .preco = 3, .setor = 1});
    // Ten of each in sector 1. The add-on product 9304 gets no stock row.
    for (int p : {9301, 9302, 9303}) estoque(p, 1, 10);
    // Another company holds the highest id of all; company 1's highest is 40.
    venda({.id = 40, .situacao = 1});
    venda({.id = 90, .situacao = 1, .empresa = 2});
    // The sequence stands above both existing sales, so a sale opened by a test gets an id of 120
    // or more.
    conn().exec(S("alter sequence seq_venda_id restart 120"));
  }
  // Replacements are kept by class name outside the fixture. The empty function takes this one
  // away, before the base class cleans up.
  void TearDown() override {
    SubstituirFormulario(S("TfrmVendaTouchInsercao"), {});
    MapaMesasFixture::TearDown();
  }

  void garcom(int id, const char* nome, const char* senha, const QStringList& direitos) {
    usuario(id, S(nome), direitos);
    // The stored password is the hash and not the text, because the dialog's check is the real
    // one. The values are bound in the order in which the parameters appear: :S, then :ID.
    ExecutarSQLParametros(S("update usuarios set usu_004 = :S where usu_001 = :ID"),
                          ArrayDeVariant(seg::HashSenha(S(senha)), id));
  }

  // The opening dialog answers as a user who picks `usuario` and types `senha`.
  void responderAbertura(int usuario, const char* senha, const char* homens = "0", const char* mulheres = "0") {
    // Registers what happens when the dialog is shown, so it must be called before the action that
    // opens it. A later call replaces the earlier answer. The lambda copies the pointers and not
    // the texts, so pass string literals.
    aoExibir[S("TfrmVendaTouchAbertura")] = [=](QDialog& d) {
      auto& f = static_cast<TfrmVendaTouchAbertura&>(d);
      EXPECT_TRUE(f.SelecionarUsuario(usuario));
      f.edSenha->setText(S(senha));
      f.edCouvertM->setText(S(homens));
      f.edCouvertF->setText(S(mulheres));
      // The click runs the dialog's real checks. Tag is 1 after a confirmation and 0 after a
      // refusal, and it serves as the dialog's result.
      f.btConfirmaClick();
      return f.Tag;
    };
  }

  // ANA (a waiter without the right) tries with her own password, is refused
  // by the dialog and gives up.
  void recusarComAna() {
    // This takes the place of an answer set by responderAbertura. The caller also has to expect
    // the permission message, because the refusal shows it.
    aoExibir[S("TfrmVendaTouchAbertura")] = [](QDialog& dlg) {
      auto& a = static_cast<TfrmVendaTouchAbertura&>(dlg);
      a.SelecionarUsuario(20);
      a.edSenha->setText(S("1111"));
      a.btConfirmaClick();
      // The refusal must leave the dialog unconfirmed; cancelling afterwards is what ends it.
      EXPECT_EQ(a.Tag, 0);
      a.btCancelaClick();
      return a.Tag;
    };
  }

  // The constructor checks the user's rights and can throw, and FormShow then brings the map up.
  // Settings and sales a test needs must be written before this call, or the map starts from the
  // old state.
  std::unique_ptr<TfrmVendaTouch> abrirTouch() {
    auto f = std::make_unique<TfrmVendaTouch>();
    f->FormShow();
    return f;
  }

  // The insertion dialog's answer: rows (item, product, quantity, unit value,
  // fraction group, observation) and add-ons (item, add-on).
  struct Linha {
    // The item number counts within the round and starts at 1; it is not the number the row gets
    // in the sale. A grupo of 0 means the row is no fraction part.
    int item;
    int produto;
    double qtd;
    double unitario;
    int grupo = 0;
    QString obs{};
  };
  // The tables are shared pointers because a round is copied into the dialog's answer while the
  // form receives a bare pointer to them; each copy keeps the tables alive.
  struct Rodada {
    std::shared_ptr<db::MemTable> itens = std::make_shared<db::MemTable>();
    std::shared_ptr<db::MemTable> opcionais = std::make_shared<db::MemTable>();
  };
  std::vector<Rodada> rodadas;
  // Builds the two tables the insertion dialog hands back. The result refers to an element of
  // rodadas, so a further call can make it invalid; use it at once or copy it.
  Rodada& rodada(const std::vector<Linha>& linhas, const std::vector<std::pair<int, int>>& adicionais = {}) {
    Rodada r;
    db::MemTable& t = *r.itens;
    for (auto [n, tipo] : {std::pair{"item", db::FieldType::Integer}, std::pair{"id_material", db::FieldType::Integer},
                           std::pair{"quantidade", db::FieldType::Float}, std::pair{"valor_unitario", db::FieldType::Float},
                           std::pair{"valor_total", db::FieldType::Float}, std::pair{"desconto", db::FieldType::Float},
                           std::pair{"cod_impressora", db::FieldType::Integer},
                           std::pair{"b_venda_tamanho", db::FieldType::Boolean},
                           std::pair{"item_fracionado", db::FieldType::Integer}})
      t.addField(S(n), tipo);
    t.addField(S("observacao"), db::FieldType::Memo);
    t.addField(S("tamanho"), db::FieldType::String, 2);
    // The columns have to be declared before the set is created, and rows can be added only after
    // that.
    t.CreateDataSet();
    for (const Linha& l : linhas) {
      t.Append();
      t.FieldByName(S("item")).setAsInteger(l.item);
      t.FieldByName(S("id_material")).setAsInteger(l.produto);
      t.FieldByName(S("quantidade")).setAsFloat(l.qtd);
      t.FieldByName(S("valor_unitario")).setAsFloat(l.unitario);
      // The row total follows from quantity and unit value, so half a pizza at 38 comes to 19.
      t.FieldByName(S("valor_total")).setAsFloat(l.qtd * l.unitario);
      t.FieldByName(S("desconto")).setAsFloat(0);
      t.FieldByName(S("cod_impressora")).setAsInteger(2);
      t.FieldByName(S("b_venda_tamanho")).setAsBoolean(false);
      t.FieldByName(S("item_fracionado")).setAsInteger(l.grupo);
      t.FieldByName(S("observacao")).setAsString(l.obs);
      t.FieldByName(S("tamanho")).setAsString(QString());
      t.Post();
    }
    db::MemTable& o = *r.opcionais;
    o.addField(S("item"), db::FieldType::Integer);
    o.addField(S("descricao"), db::FieldType::String, 100);
    o.addField(S("id_opcional"), db::FieldType::Integer);
    o.CreateDataSet();
    for (auto [item, opcional] : adicionais) {
      o.Append();
      // The add-on refers to its row by the round's item number and not by product, since the same
      // product can appear twice in a round.
      o.FieldByName(S("item")).setAsInteger(item);
      o.FieldByName(S("id_opcional")).setAsInteger(opcional);
      o.Post();
    }
    rodadas.push_back(r);
    return rodadas.back();
  }
  // The insertion dialog confirms with the round given.
  void inserir(const Rodada& r) {
    // The round is captured by value, so its tables outlive the caller's temporary. The map takes
    // the sets from the properties and goes on because Tag and the result are both 1.
    aoExibir[S("TfrmVendaTouchInsercao")] = [r](QDialog& d) {
      d.setProperty("cdsItensInseridos", ArgumentoConjunto(r.itens.get()));
      d.setProperty("cdsOpcionaisInseridos", ArgumentoConjunto(r.opcionais.get()));
      d.setProperty("Tag", 1);
      return 1;
    };
  }
  // Counts openings since abertos was last cleared, so in a loop clear it first or the counts of
  // earlier cases add up.
  int vezes(const QString& classe) const {
    return static_cast<int>(std::count_if(abertos.begin(), abertos.end(), [&](const Aberto& a) { return a.classe == classe; }));
  }
  int proximoDaSequencia() {
    // Looks at the sequence without using up a number, as nextval would. Right after the restart
    // is_called is false and the next number is last_value itself, 120; once a number has been
    // drawn it is last_value + 1.
    return inteiro(S("select case when is_called then last_value + 1 else last_value end from seq_venda_id"));
  }
};

// ----------------------------------------------------------------- the opening dialog

TEST_F(VendaTouchTest, DialogCoverCountsInModeOne) {
  struct Caso {
    const char* homens;
    const char* mulheres;
    bool exigeCouvert;
    int m, f, pessoas;
    bool confirma;
  };
  // An empty field counts as 0, but text that is no number sets both counts to 0: "a" and "2" give
  // 0 and 0, not 0 and 2. The number of people is the sum of both and at least 1. When the cover
  // is required, a sum of 0 is refused.
  const Caso casos[] = {
      {"", "2", false, 0, 2, 2, true},   {"0", "0", false, 0, 0, 1, true}, {"0", "0", true, 0, 0, 1, false},
      {"a", "2", false, 0, 0, 1, true},  {"3", "1", true, 3, 1, 4, true},  {"x", "2", true, 0, 0, 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.homens << "/" << c.mulheres << " " << c.exigeCouvert);
    ScriptedDialogs d;
    if (!c.confirma) d.expectMessage(S("Atenção"), S("Quantidade de couvert informada é inválida!"));
    // The arguments are the owner, whether a password is needed, whether the cover is required,
    // the mode and the right to check.
    TfrmVendaTouchAbertura f(nullptr, false, c.exigeCouvert, 1, QString());
    f.FormShow();
    // Without the password requirement the first waiter (by name) confirms without one.
    f.edCouvertM->setText(S(c.homens));
    f.edCouvertF->setText(S(c.mulheres));
    f.btConfirmaClick();
    // The counts are checked after a refusal too: they are already worked out by then, and Tag
    // alone tells that the dialog was not confirmed.
    EXPECT_EQ(f.Tag, c.confirma ? 1 : 0);
    EXPECT_EQ(f.qtd_couvert_m, c.m);
    EXPECT_EQ(f.qtd_couvert_f, c.f);
    EXPECT_EQ(f.qtd_pessoas, c.pessoas);
    if (c.confirma) {
      EXPECT_EQ(f.id_garcom, 20);
    }
  }
}

TEST_F(VendaTouchTest, DialogChecksOnlyTheChosenUsersPasswordAndRight) {
  struct Caso {
    int modo;
    int usuario;
    const char* senha;
    const char* direito;
    QString mensagem;
    int id;
  };
  // A refused row has one thing wrong, so the message shows which check caught it: user 30 has the
  // right but a wrong password, while user 20 knows the password but lacks the right.
  const Caso casos[] = {
      {2, 21, "2222", "", QString(), 21},
      {2, 21, "1111", "", S("Senha inválida!"), 0},  // another waiter's password
      {1, 20, "", "", S("Senha inválida!"), 0},      // password asked for in mode 1
      {3, 30, "9999", "b_cancelamento_mesa", QString(), 30},
      {3, 20, "1111", "b_cancelamento_mesa", S("Usuário ANA não possui esta permissão!"), 0},
      {3, 30, "0000", "b_cancelamento_mesa", S("Senha inválida!"), 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.modo << " " << c.usuario << " " << c.senha);
    ScriptedDialogs d;
    if (!c.mensagem.isEmpty()) d.expectMessage(S("Atenção"), c.mensagem);
    TfrmVendaTouchAbertura f(nullptr, true, false, c.modo, S(c.direito));
    f.FormShow();
    ASSERT_TRUE(f.SelecionarUsuario(c.usuario));
    f.edSenha->setText(S(c.senha));
    f.btConfirmaClick();
    // After a refusal the waiter id must stay 0, so a caller cannot take the chosen user for an
    // identified one.
    EXPECT_EQ(f.Tag, c.id ? 1 : 0);
    EXPECT_EQ(f.id_garcom, c.id);
    // The cover panel belongs to mode 1, where a table is opened; the other two modes just
    // identify a user.
    EXPECT_EQ(f.pnCouvert->isHidden(), c.modo != 1);
  }
}

TEST_F(VendaTouchTest, DialogListsWaitersOutsideModeThreeAndRefusesWithoutUsers) {
  {
    TfrmVendaTouchAbertura waiters(nullptr, true, false, 2, QString());
    // SelecionarUsuario returns false for a user who is not on the list, which makes it a test of
    // the list itself.
    EXPECT_FALSE(waiters.SelecionarUsuario(30)) << "a user who is no waiter is listed in mode 2";
    EXPECT_EQ(waiters.windowTitle(), S("Informe o usuário"));
    TfrmVendaTouchAbertura todos(nullptr, true, false, 3, S("b_reabrir_mesa_comanda"));
    EXPECT_TRUE(todos.SelecionarUsuario(30));
  }
  // A right that is not a column of the catalogue never reaches the query.
  EXPECT_THROW(TfrmVendaTouchAbertura(nullptr, true, false, 3, S("b_cancelamento_mesa or true")),
               direitos::DireitoDesconhecido);
  // With no waiter left the constructor shows its message and throws, so no dialog without a
  // choice ever appears.
  conn().exec(S("update usuarios set b_funcao_garcom = false"));
  ScriptedDialogs d;
  d.expectMessage(S("Atenção"), S("Não foi encontrado nenhum garçom!"));
  EXPECT_THROW(TfrmVendaTouchAbertura(nullptr, false, false, 1, QString()), ui::AbortException);
}

// ----------------------------------------------------------------- opening

TEST_F(VendaTouchTest, RightsDecideWhetherAndWhereTheMapOpens) {
  {
    // Without the touch right the constructor throws after its message, and no form exists for a
    // caller to show.
    usuario(41, S("SEMTOUCH"), {});
    entrarComo(41);
    ScriptedDialogs d;
    d.expectMessage(S("Atenção"), S("Acesso negado para o usuário SEMTOUCH!"));
    EXPECT_THROW(TfrmVendaTouch(), ui::AbortException);
  }
  {
    usuario(42, S("SOTOUCH"), {"b_acesso_venda_touch"});
    // The touch right alone is not enough: with neither tables nor slips allowed the map has
    // nothing to show and refuses as well.
    conn().exec(S("update usuarios set b_acesso_venda_mesa = false, b_acesso_venda_comanda = false where usu_001 = 42"));
    entrarComo(42);
    ScriptedDialogs d;
    d.expectMessage(S("Atenção"), S("Acesso negado para o usuário SOTOUCH!"));
    EXPECT_THROW(TfrmVendaTouch(), ui::AbortException);
  }
  // Losing just the table right still lets the map open, but on the slips.
  conn().exec(S("update usuarios set b_acesso_venda_mesa = false where usu_001 = 40"));
  entrarComo(40);
  venda({.id = 50, .situacao = 8, .tipo = S("C")});
  // The slip number is kept in ven_026. The one visible record is this slip, as the tables are out
  // of reach for this user.
  conn().exec(S("update venda set ven_026 = 7 where ven_001 = 50"));
  auto f = abrirTouch();
  EXPECT_EQ(f->lbTipo->text(), S("COMANDA"));
  EXPECT_EQ(f->RegistrosVisiveis(), 1);
  f->btTipoMesaClick();  // no table right: nothing happens
  EXPECT_EQ(f->lbTipo->text(), S("COMANDA"));
}

TEST_F(VendaTouchTest, OpeningATableWritesTheSaleThroughTheSharedRoutine) {
  auto f = abrirTouch();
  ASSERT_EQ(f->RegistrosVisiveis(), 2);
  // Two men and one woman make the 3 people expected below. The password is left empty because
  // this opening does not ask for one.
  responderAbertura(21, "", "2", "1");
  ScriptedDialogs d;
  d.expectMessage(kCaption, S("A mesa ainda não foi aberta, gostaria de abri-la?")).answer(ui::Yes);
  // Cells count from 1: table 3 is the first and the reserved table 4 the second.
  f->SelecionarCelula(1);
  const int id = f->vendaSelecionada;
  ASSERT_GT(id, 90) << "the id is taken over every company and the sequence";
  EXPECT_GE(id, 120);
  // In order: type, table, state, the number within the company, people, men, women, the waiter of
  // the dialog, the session user, the cash register and the slip number. The company number is 41
  // because company 1 stood at 40; the 90 of company 2 does not count there.
  EXPECT_EQ(linha(QStringLiteral("select ven_024, ven_025, sit_001, ven_029, nro_pessoas, nro_couvert_m, nro_couvert_f,"
                                 " id_garcom_abertura, usu_001_1, id_caixa_abertura, coalesce(ven_026::text, '-')"
                                 " from venda where ven_001 = %1").arg(id)),
            S("M|3|8|41|3|2|1|21|40|5|-"));
  EXPECT_EQ(inteiro(S("select id_venda from mesa where mes_001 = 3")), id) << "the keyboard map sees it occupied";
  // The sequence must already be past this id, or the next sale that draws from it would collide.
  EXPECT_GT(proximoDaSequencia(), id);
  // Ordering started with the dialog's waiter.
  ASSERT_EQ(vezes(S("TfrmVendaTouchInsercao")), 1);
  // The insertion form gets the new sale and waiter 21, not the session user 40.
  EXPECT_EQ(abertos.back().args, (QVariantList{id, 21}));
  EXPECT_EQ(f->StatusSelecionado(), 8);
  // Runs the keyboard map's own query as a subquery. Its company parameter is replaced by the text
  // 1 because the query runs here without bound values.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from (%1) m where status = 8 and id_mesa = 3")
                        .arg(TfrmMesa::SqlVendaMesa(false).replace(S(":id_empresa"), S("1")))),
            1);
}

TEST_F(VendaTouchTest, ATableOpenedOnTheKeyboardMapIsOccupiedHereAndNotOpenedTwice) {
  const int id = AbrirVendaMesa({.idMesa = 3}).idVenda;
  auto f = abrirTouch();
  ASSERT_TRUE(f->SelecionarMesaPorId(3));
  EXPECT_EQ(f->StatusSelecionado(), 8);
  EXPECT_EQ(f->vendaSelecionada, id);
  // Opened elsewhere after this map read it: the map moves to that sale.
  conn().execScript(QStringLiteral("update mesa set id_venda = null; delete from venda where ven_001 = %1;").arg(id));
  auto g = abrirTouch();
  // The order matters: this sale is opened after g has read its cells, so g still believes table 3
  // is free when AbrirMesa runs. It must end up on this sale, with no second one written.
  const int outro = AbrirVendaMesa({.idMesa = 3}).idVenda;
  responderAbertura(20, "");
  g->AbrirMesa(3);
  EXPECT_EQ(inteiro(S("select count(*) from venda where ven_025 = 3")), 1);
  EXPECT_EQ(g->vendaSelecionada, outro);
  // Arriving at somebody else's sale does not start an order.
  EXPECT_EQ(vezes(S("TfrmVendaTouchInsercao")), 0);
}

TEST_F(VendaTouchTest, AReservedTableAsksTwiceAndLosesItsReservation) {
  auto f = abrirTouch();
  responderAbertura(20, "");
  {
    ScriptedDialogs d;
    d.expectMessage(kCaption, S("A mesa encontra-se reservada, gostaria de abrir a mesa mesmo assim?")).answer(ui::No);
    // After the first "no" nothing is opened, the number field is emptied, and the same cell can
    // be tried again.
    f->SelecionarCelula(2);
    EXPECT_TRUE(f->edNumero->text().isEmpty());
  }
  ScriptedDialogs d;
  // A "yes" has to be given twice, in this order, before the reserved table is opened.
  d.expectMessage(kCaption, S("A mesa encontra-se reservada, gostaria de abrir a mesa mesmo assim?")).answer(ui::Yes);
  d.expectMessage(kCaption, S("A mesa está reservada, gostaria de abrir mesmo assim?")).answer(ui::Yes);
  f->SelecionarCelula(2);
  // "-4" is read as two values: no reservation name any more, and state 4, free. The table's own
  // state does not turn to "open"; the sale linked to it tells that.
  EXPECT_EQ(valor(S("select coalesce(nome_reserva, '-') || sit_001 from mesa where mes_001 = 4")), S("-4"));
  EXPECT_EQ(inteiro(S("select count(*) from venda where ven_025 = 4 and sit_001 = 8")), 1);
}

TEST_F(VendaTouchTest, TypedNumbersOpenSlipsInRangeAndRefuseUnknownOnes) {
  auto f = abrirTouch();
  {
    ScriptedDialogs d;
    d.expectMessage(kCaption, S("Mesa inexistente!"));
    f->edNumero->setText(S("99"));
    f->btOKClick();
  }
  f->btTipoComandaClick();
  {
    ScriptedDialogs d;
    d.expectMessage(kCaption, S("Comanda inexistente!"));
    // One above the end of the range set in SetUp, so this tests the upper limit itself.
    f->edNumero->setText(S("501"));
    f->btOKClick();
  }
  responderAbertura(20, "", "0", "1");
  ScriptedDialogs d;
  d.expectMessage(kCaption, S("A comanda ainda não foi aberta, gostaria de abri-la?")).answer(ui::Yes);
  f->edNumero->setText(S("77"));
  f->btOKClick();
  // A slip has type "C", no table and its own number. One woman and no men make one person, and 41
  // again follows the company's highest sale.
  EXPECT_EQ(linha(S("select ven_024, coalesce(ven_025::text, '-'), ven_026, ven_029, nro_pessoas, sit_001"
                    " from venda where ven_026 = 77")),
            S("C|-|77|41|1|8"));
  EXPECT_EQ(f->vendaSelecionada, inteiro(S("select ven_001 from venda where ven_026 = 77")));
  // The two refused numbers must not have left a sale behind. The limit of 90 leaves out the sales
  // written by SetUp.
  EXPECT_EQ(inteiro(S("select count(*) from venda where emp_001 = 1 and ven_001 > 90")), 1);
}

TEST_F(VendaTouchTest, ASlipInUseIsTakenNotOpenedAgain) {
  const int primeira = AbrirVendaComanda(77, {}).idVenda;
  // Opening an occupied number is no error: the result says Reutilizada and names the existing
  // sale, which lets several terminals work on one slip.
  const ResultadoAberturaMesa r = AbrirVendaComanda(77, {});
  EXPECT_EQ(r.desfecho, ResultadoAberturaMesa::Reutilizada);
  EXPECT_EQ(r.idVenda, primeira);
  // Closed and waiting for its release it is still in use; released, the number is free.
  conn().exec(QStringLiteral("update venda set sit_001 = 1, ven_015 = 1 where ven_001 = %1").arg(primeira));
  EXPECT_EQ(AbrirVendaComanda(77, {}).idVenda, primeira);
  conn().exec(QStringLiteral("update venda set ven_015 = 0 where ven_001 = %1").arg(primeira));
  EXPECT_NE(AbrirVendaComanda(77, {}).idVenda, primeira);
}

// One terminal: opens slip 77 and prints the sale it got.
TEST(TerminalComanda, DISABLED_Abrir) {
  auto c = kvtest::IniciarTerminal();
  ASSERT_TRUE(c) << "only run as a terminal of VendaTouchTest.TwoTerminalsOpeningOneSlipShareOneSale";
  // A new process shares no memory with the fixture, so the cash register has to be set here
  // again.
  Projeto.iIDCaixa = 5;
  QByteArray saida;
  kvtest::ImprimirNumero(saida, AbrirVendaComanda(77, {}).idVenda);
  // The number goes to standard output, which is how the parent process gets the sale id back.
  fwrite(saida.constData(), 1, static_cast<size_t>(saida.size()), stdout);
  // The global service must let go of the connection before c ends with this test.
  MenuServices::instance().setConexao(nullptr);
}

TEST_F(VendaTouchTest, TwoTerminalsOpeningOneSlipShareOneSale) {
  // Whether the terminals really meet depends on timing, so the race is run three times, starting
  // without any slip each time.
  for (int vez = 0; vez < 3; ++vez) {
    SCOPED_TRACE(vez);
    conn().exec(S("delete from venda where ven_024 = 'C'"));
    // Three empty argument lists start three terminals, and all of them ask for slip 77.
    const auto saidas =
        kvtest::RodarTerminais(database().name(), S("TerminalComanda.DISABLED_Abrir"), {{}, {}, {}});
    // Equal ids fall together in the set, so a size of 1 means they share one sale. A size of 0
    // would mean that no terminal printed a number, and that fails as well.
    std::set<int> ids;
    for (const QByteArray& s : saidas)
      for (int id : kvtest::NumerosImpressos(s)) ids.insert(id);
    ASSERT_EQ(ids.size(), 1u) << "each terminal got a slip of its own";
    EXPECT_EQ(inteiro(S("select count(*) from venda where ven_024 = 'C' and ven_026 = 77")), 1);
  }
}

// ----------------------------------------------------------------- ordering

TEST_F(VendaTouchTest, ARoundWritesItsRowsAddOnsStockAndHistoryUnderOneOrderNumber) {
  venda({.id = 60, .mesa = 3, .situacao = 8});
  item({.venda = 60, .item = 1, .produto = 9301, .qtde = 1, .preco = 20});
  // The item already there has order number 4 and fraction group 2, so the round has to continue
  // with order 5 and group 3.
  conn().exec(S("update vendaitem set numero_pedido = 4, item_fracionado = 2 where ven_001 = 60"));
  auto f = abrirTouch();
  ASSERT_TRUE(f->SelecionarMesaPorId(3));
  // The round's rows 1 to 4 become items 2 to 5 of the sale. Its group 1 turns into 3, so it
  // cannot mix with the group of the existing item, and the add-on of row 4 must move along to
  // item 5.
  inserir(rodada({{1, 9301, 2, 20},
                  {2, 9302, 0.5, 38, 1},
                  {3, 9303, 0.5, 38, 1},
                  {4, 9301, 1, 20}},
                 {{4, 9304}}));
  f->acPesquisarItemExecute();
  // One entry is item, product, quantity, fraction group, order number, the two print marks and
  // the waiter. The four rows share order number 5.
  EXPECT_EQ(valor(S("select string_agg(ite_001 || ':' || mat_001 || ':' || ite_002 || ':' || coalesce(item_fracionado, 0)"
                    " || ':' || numero_pedido || ':' || ite_011 || ite_008 || ':' || coalesce(gar_001, 0),"
                    " ' ' order by ite_001) from vendaitem where ven_001 = 60 and ite_001 > 1")),
            S("2:9301:2:0:5:SN:0 3:9302:0.5:3:5:SN:0 4:9303:0.5:3:5:SN:0 5:9301:1:0:5:SN:0"));
  EXPECT_EQ(valor(S("select string_agg(id_vendaitem || ':' || id_opcional, ' ') from vendaitemopcional where id_venda = 60")),
            S("5:9304"));
  // Two rows of the same product take 2 and 1 from the 10 in stock. The item that was in the sale
  // before is not taken out again.
  EXPECT_DOUBLE_EQ(quantidadeSetor(9301, 1), 7);
  EXPECT_DOUBLE_EQ(quantidadeSetor(9302, 1), 9.5);
  // History has one row per ordered item, so product 9301 appears twice and is not summed. The
  // add-on leaves no row.
  EXPECT_EQ(valor(S("select string_agg(tipo || ':' || modulo || ':' || id_produto || ':' || qtde, ' '"
                    " order by id_produto, qtde) from historico_estoque where id_venda = 60")),
            S("SAIDA:MESAS:9301:1 SAIDA:MESAS:9301:2 SAIDA:MESAS:9302:0.5 SAIDA:MESAS:9303:0.5"));
  // The existing item at 20, then 2 x 20, the two halves at 19 each and one more at 20: 118 in
  // all.
  EXPECT_DOUBLE_EQ(valor(S("select ven_009 from venda where ven_001 = 60")).toDouble(), 20 + 40 + 19 + 19 + 20);
  EXPECT_EQ(f->qrVendaItem->RecordCount(), 5);
}

TEST_F(VendaTouchTest, GroupingAddsOnlyPlainRowsToPlainItemsAndMarksThemForTheKitchen) {
  struct Caso {
    bool agrupar;
    Linha linha;
    std::vector<std::pair<int, int>> adicionais;
    QString esperado;  // item:qty:print qty:marks, in item order
  };
  // In the first case the existing 1 and the new 2 become 3, but just 2 are left to print. The
  // others differ from the existing item in one respect or have grouping off, and get a line of
  // their own while item 1 keeps its quantity and marks.
  const Caso casos[] = {
      {true, {1, 9301, 2, 20}, {}, S("1:3:2:SN")},
      {false, {1, 9301, 2, 20}, {}, S("1:1:1:SS 2:2:2:SN")},
      {true, {1, 9301, 2, 22}, {}, S("1:1:1:SS 2:2:2:SN")},          // another value
      {true, {1, 9301, 1, 20}, {{1, 9304}}, S("1:1:1:SS 2:1:1:SN")},  // with an add-on
      {true, {1, 9301, 1, 20, 1}, {}, S("1:1:1:SS 2:1:1:SN")},        // a fraction part
      {true, {1, 9301, 1, 20, 0, S("SEM CEBOLA")}, {}, S("1:1:1:SS 2:1:1:SN")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.agrupar << " " << c.esperado.toStdString());
    // The previous case is cleared from the outside in: the table's link to the sale, then add-ons
    // and items, and the sale last.
    conn().execScript(S("update mesa set id_venda = null; delete from vendaitemopcional; delete from vendaitem; delete from venda where ven_001 = 60;"));
    venda({.id = 60, .mesa = 3, .situacao = 8});
    // The existing item starts with the mark "S", so the merge has to set it back to "N" for the
    // added quantity to go to the kitchen.
    item({.venda = 60, .item = 1, .produto = 9301, .qtde = 1, .preco = 20, .ite008 = S("S")});
    GravarGeralBoolean(S("CKAGRUPARITENSIGUAISMESA"), c.agrupar);
    auto f = abrirTouch();
    ASSERT_TRUE(f->SelecionarMesaPorId(3));
    inserir(rodada({c.linha}, c.adicionais));
    f->acPesquisarItemExecute();
    // An item without a print quantity of its own prints its full quantity, which is what the
    // coalesce stands for.
    EXPECT_EQ(valor(S("select string_agg(ite_001 || ':' || ite_002 || ':' || coalesce(quantidade_impressao, ite_002)"
                      " || ':' || ite_011 || ite_008, ' ' order by ite_001) from vendaitem where ven_001 = 60")),
              c.esperado);
  }
}

TEST_F(VendaTouchTest, AnotherTerminalsItemsMeanwhileAreNumberedAround) {
  venda({.id = 60, .mesa = 3, .situacao = 8});
  auto f = abrirTouch();
  ASSERT_TRUE(f->SelecionarMesaPorId(3));
  auto outro = database().connect();
  // The row comes in over a second connection after the map has read the sale as empty. Item and
  // order number must therefore be worked out when the round is stored: numbers from the map's
  // memory would give 1 and 1 and clash with this row.
  outro->exec(S("insert into vendaitem (emp_001, ven_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001,"
                " numero_pedido) values (1, 60, 1, 9302, 1, 40, 40, 4, 1)"));
  inserir(rodada({{1, 9301, 1, 20}}));
  f->acPesquisarItemExecute();
  EXPECT_EQ(valor(S("select string_agg(ite_001 || ':' || mat_001 || ':' || numero_pedido, ' ' order by ite_001)"
                    " from vendaitem where ven_001 = 60")),
            S("1:9302:1 2:9301:2"));
  // 40 from the other terminal plus 20 from here: the total covers the items stored in the sale,
  // not just those this map knows.
  EXPECT_DOUBLE_EQ(valor(S("select ven_009 from venda where ven_001 = 60")).toDouble(), 60);
}

TEST_F(VendaTouchTest, AFailedRoundStoresNothingAndComesBack) {
  venda({.id = 60, .mesa = 3, .situacao = 8});
  auto f = abrirTouch();
  ASSERT_TRUE(f->SelecionarMesaPorId(3));
  // The trigger makes the database refuse the history row, a failure in the middle of storing the
  // round, so that anything written before it has to be taken back.
  conn().execScript(S(
      "create function falha_historico() returns trigger language plpgsql as $$"
      " begin raise exception 'disco cheio'; end $$;"
      "create trigger falha_historico before insert on historico_estoque for each row execute function falha_historico();"));
  Rodada r = rodada({{1, 9301, 2, 20}, {2, 9302, 1, 40}}, {{1, 9304}});
  int vez = 0;
  // The lambda works on the test's own variables by reference, so vez counts how often the form
  // was shown.
  aoExibir[S("TfrmVendaTouchInsercao")] = [&](QDialog& d) {
    ++vez;
    d.setProperty("cdsItensInseridos", ArgumentoConjunto(r.itens.get()));
    d.setProperty("cdsOpcionaisInseridos", ArgumentoConjunto(r.opcionais.get()));
    // The cause is removed while the form is open the second time, so the repeated round goes
    // through.
    if (vez == 2) conn().exec(S("drop trigger falha_historico on historico_estoque"));
    d.setProperty("Tag", 1);
    return 1;
  };
  int ciclos = 0;
  ServicosMapaMesas servicos;
  servicos.CicloImpressaoMobile = [&] { ++ciclos; };
  DefinirServicosMapaMesas(servicos);
  ScriptedDialogs d;
  d.expectMessage(S("Erro")).containing(S("disco cheio"));
  f->acPesquisarItemExecute();
  EXPECT_EQ(vez, 2) << "the round comes back after the failure";
  // Two attempts, but one print cycle: the failed one must not send anything to the kitchen.
  EXPECT_EQ(ciclos, 1);
  // Two items, one add-on and two stock movements are what a single attempt writes. With anything
  // left over from the first one these counts would be higher, and the stock would stand at 6
  // instead of 10 - 2 = 8.
  EXPECT_EQ(inteiro(S("select count(*) from vendaitem where ven_001 = 60")), 2);
  EXPECT_EQ(inteiro(S("select count(*) from vendaitemopcional where id_venda = 60")), 1);
  EXPECT_DOUBLE_EQ(quantidadeSetor(9301, 1), 8) << "the failed attempt left its stock out";
  EXPECT_EQ(inteiro(S("select count(*) from movimentoestoque where id_venda = 60")), 2);
}

TEST_F(VendaTouchTest, OrderingAsksForTheWaiterWhenTheSettingIsOn) {
  venda({.id = 60, .mesa = 3, .situacao = 8});
  conn().exec(S("update venda set id_garcom_abertura = 20 where ven_001 = 60"));
  for (bool ligado : {false, true}) {
    SCOPED_TRACE(ligado);
    abertos.clear();
    GravarGeralBoolean(S("CKEXIGIRGARCOMLANCARITEM"), ligado);
    auto f = abrirTouch();
    ASSERT_TRUE(f->SelecionarMesaPorId(3));
    responderAbertura(21, "2222");
    // The insertion form is closed without a round, so the sale stays empty and can serve both
    // passes.
    aoExibir[S("TfrmVendaTouchInsercao")] = [](QDialog&) { return 0; };
    f->acPesquisarItemExecute();
    ASSERT_FALSE(abertos.empty());
    // With the setting off the order goes to waiter 20, who opened the sale. With it on, the
    // opening dialog identifies 21 first, and he takes the order.
    EXPECT_EQ(abertos.back().args, (QVariantList{60, ligado ? 21 : 20}));
    EXPECT_EQ(vezes(S("TfrmVendaTouchAbertura")), ligado ? 1 : 0);
  }
}

// ----------------------------------------------------------------- guarded actions

TEST_F(VendaTouchTest, PreBillChangesTheStateOnlyAfterAPrint) {
  struct Caso {
    bool senha;
    int identifica;  // 0: nobody
    bool imprime;
    int estado;
  };
  // State 21 needs a print that worked and, if a password is asked for, a user with the right. A
  // printer that refuses or a user who is refused leaves the sale open at 8.
  const Caso casos[] = {{false, 0, true, 21}, {false, 0, false, 8}, {true, 30, true, 21}, {true, 20, true, 8}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.senha << " " << c.identifica << " " << c.imprime);
    conn().execScript(S("update mesa set id_venda = null; delete from vendaitem; delete from venda where ven_001 = 60;"));
    venda({.id = 60, .mesa = 3, .situacao = 8});
    item({.venda = 60, .item = 1});
    GravarGeralBoolean(S("ckExigirsenhaprefechamentomesa"), c.senha);
    // Takes the place of the printer. The error text is filled in each time, so the cases that
    // print also prove that it is ignored on success.
    imprimir = [&](const PedidoPreConta&, QString& erro) {
      erro = S("Impressora desligada");
      return c.imprime;
    };
    preContas.clear();
    auto f = abrirTouch();
    ASSERT_TRUE(f->SelecionarMesaPorId(3));
    ScriptedDialogs d;
    d.expectQuestion(S("Confirma o encerramento da venda atual?")).answer(ui::Yes);
    if (c.senha) {
      responderAbertura(c.identifica, c.identifica == 30 ? "9999" : "1111");
      // For this user the answer registered just before is replaced by the refusal, and the
      // messages are expected in the order in which they come.
      if (c.identifica == 20) {
        d.expectMessage(S("Atenção"), S("Usuário ANA não possui esta permissão!"));
        recusarComAna();
      }
    }
    if (!c.imprime) d.expectMessage(S("Atenção"), S("Impressora desligada"));
    f->acPreFechamentoImprimirExecute();
    EXPECT_EQ(inteiro(S("select sit_001 from venda where ven_001 = 60")), c.estado);
    // A refused user never gets as far as the printer, so no request is recorded. A failed print
    // is a request all the same and counts as 1.
    EXPECT_EQ(preContas.size(), c.senha && c.identifica != 30 ? 0u : 1u);
    if (!preContas.empty()) {
      EXPECT_FALSE(preContas.back().pedido.Conta);
    }
  }
}

TEST_F(VendaTouchTest, ReopeningAsksForTheRightWhenTheSettingOrTheUserSaysSo) {
  struct Caso {
    bool senha;
    bool direito;
    bool identifica;
  };
  // Identification is needed when the setting is on, even for a user who has the right, and also
  // with the setting off when the session user lacks it.
  for (const Caso& c : {Caso{false, true, false}, Caso{true, true, true}, Caso{false, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.senha << c.direito);
    conn().execScript(S("update mesa set id_venda = null; delete from venda where ven_001 = 60;"));
    venda({.id = 60, .mesa = 3, .situacao = 21});
    ExecutarSQLParametros(S("update usuarios set b_reabrir_mesa_comanda = :D where usu_001 = 40"),
                          ArrayDeVariant(c.direito));
    GravarGeralBoolean(S("CKEXIGIRSENHAREABRIRMESA"), c.senha);
    abertos.clear();
    auto f = abrirTouch();
    // The answer is registered in each case, needed or not; the count at the end tells whether the
    // dialog was opened at all.
    responderAbertura(30, "9999");
    ScriptedDialogs d;
    d.expectQuestion(S("A mesa encontra-se fechada, deseja reabrir a mesa selecionada?")).answer(ui::Yes);
    f->SelecionarCelula(1);  // a closed cell runs the reopening
    EXPECT_EQ(inteiro(S("select sit_001 from venda where ven_001 = 60")), 8);
    EXPECT_EQ(vezes(S("TfrmVendaTouchAbertura")), c.identifica ? 1 : 0);
  }
}

TEST_F(VendaTouchTest, CancellingASale) {
  {
    SCOPED_TRACE("prepayment");
    venda({.id = 60, .mesa = 3, .situacao = 8});
    prepagamento(60, 10);
    auto f = abrirTouch();
    ASSERT_TRUE(f->SelecionarMesaPorId(3));
    ScriptedDialogs d;
    // The message is the only thing expected: with a prepayment the action stops before it asks
    // whether to cancel.
    d.expectMessage(S("Atenção"), S("A venda não pode ser cancelada pois já recebeu pagamento!"));
    f->acCancelaMesaExecute();
    EXPECT_EQ(inteiro(S("select sit_001 from venda where ven_001 = 60")), 8);
  }
  // Removing the prepayment and its cash entry makes sale 60 an ordinary empty sale for the next
  // step.
  conn().execScript(S("delete from venda_pag_antecipado; delete from caixaitem;"));
  {
    SCOPED_TRACE("no items");
    auto f = abrirTouch();
    ASSERT_TRUE(f->SelecionarMesaPorId(3));
    ScriptedDialogs d;
    d.expectQuestion(S("Deseja cancelar esta venda?")).answer(ui::Yes);
    d.expectMessage(S("Atenção"), S("Venda cancelada com sucesso!"));
    f->acCancelaMesaExecute();
    // A sale without items is deleted for good, whereas the one with an item below stays in the
    // table with state 2.
    EXPECT_EQ(inteiro(S("select count(*) from venda where ven_001 = 60")), 0);
    EXPECT_EQ(valor(S("select coalesce(id_venda::text, '-') from mesa where mes_001 = 3")), S("-"));
    EXPECT_EQ(f->StatusSelecionado(), 4);
  }
  {
    SCOPED_TRACE("items, supervisor");
    venda({.id = 61, .mesa = 3, .situacao = 8});
    item({.venda = 61, .item = 1});
    auto f = abrirTouch();
    ASSERT_TRUE(f->SelecionarMesaPorId(3));
    responderAbertura(30, "9999");
    ScriptedDialogs d;
    d.expectQuestion(S("Deseja cancelar esta venda?")).answer(ui::Yes);
    d.expectMessage(S("Atenção"), S("Venda cancelada com sucesso!"));
    f->acCancelaMesaExecute();
    EXPECT_EQ(inteiro(S("select sit_001 from venda where ven_001 = 61")), 2);
    // The list of opened forms is not cleared in this test, so a count of 1 also shows that the
    // two steps before did not ask for a supervisor.
    EXPECT_EQ(vezes(S("TfrmVendaTouchAbertura")), 1) << "the session user lacks the right";
  }
}

TEST_F(VendaTouchTest, ReleasingAClosedSaleFreesItsCell) {
  venda({.id = 60, .mesa = 3, .situacao = 1, .liberacao = 1});
  venda({.id = 62, .situacao = 1, .liberacao = 1, .tipo = S("C")});
  conn().exec(S("update venda set ven_026 = 9 where ven_001 = 62"));
  auto f = abrirTouch();
  ASSERT_TRUE(f->SelecionarMesaPorId(3));
  // A closed sale whose release is pending gives status 15, where releasing is enabled and closing
  // again is not.
  EXPECT_EQ(f->StatusSelecionado(), 15);
  EXPECT_TRUE(f->acLimparMesa->isEnabled());
  EXPECT_FALSE(f->acFecharMesa->isEnabled());
  {
    ScriptedDialogs d;
    d.expectMessage(kCaption, S("Deseja liberar esta mesa?")).answer(ui::Yes);
    f->acLimparMesaExecute();
  }
  // A table exists without a sale, so its cell stays and turns free.
  EXPECT_EQ(f->StatusSelecionado(), 4);
  EXPECT_EQ(valor(S("select coalesce(id_venda::text, '-') from mesa where mes_001 = 3")), S("-"));
  f->btTipoComandaClick();
  ASSERT_TRUE(f->SelecionarNumero(9));
  ScriptedDialogs d;
  d.expectMessage(kCaption, S("Deseja liberar esta comanda?")).answer(ui::Yes);
  f->acLimparMesaExecute();
  // A slip exists only through its sale, so its cell disappears on release.
  EXPECT_EQ(f->RegistrosVisiveis(), 0);
}

}  // namespace

namespace {

TEST_F(VendaTouchTest, TheEditionsBannerNamesTheReseller) {
  conn().exec(S("update empresas set revenda_fantasia = 'PONTAVIA', revenda_telefone = '(11) 4000-1234' where emp_001 = 1"));
  // The application title is shared by the whole program, so it is kept here and put back at the
  // end. The checks between use EXPECT, which goes on after a failure, so the title is restored
  // even then.
  const QString antes = frmmenu().TituloAplicacao();
  frmmenu().setTituloAplicacao(S("Zandri Food"));
  // Whether there is a banner depends on the application title: it is empty for the first one and
  // filled with the reseller's name and phone for the second.
  EXPECT_EQ(TfrmVendaTouch::Faixa(), QString());
  frmmenu().setTituloAplicacao(S("QUELMAR - Gestão"));
  auto f = abrirTouch();
  EXPECT_EQ(f->windowTitle(), S("Quelmar RESTAURANTE  |  PONTAVIA  |  FONE: (11) 4000-1234  |  https://www.zandrifood.com.br"));
  frmmenu().setTituloAplicacao(antes);
}

}  // namespace

namespace {

// The guarded actions that open another form: with the setting off the form
// opens for the session user; on, a user holding the right identifies first
// (who goes to the form), and a refusal opens nothing.
TEST_F(VendaTouchTest, GuardsIdentifyThroughTheDialogBeforeTheirForm) {
  const QStringList formularios = {S("TfrmControleMesaItensAcoes"), S("TfrmControleMesaFechamento"),
                                   S("TfrmTransferenciaitem")};
  for (const QString& classe : formularios)
    SubstituirFormulario(classe, [classe](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
      return std::make_unique<FormularioTeste>(classe, args, owner);
    });
  // A guarded action is described by its setting, the right it needs, the method that runs it, the
  // form it opens and the arguments expected there. The arguments are a function because some
  // forms receive the user who identified.
  struct Caso {
    const char* nome;
    const char* chave;
    const char* direito;
    void (TfrmVendaTouch::*acao)();
    const char* classe;
    std::function<QVariantList(int usuario)> argumentos;
  };
  // Cancelling an item and moving a table pass the user on; transferring items and closing do not,
  // so their expected arguments ignore u. In the move, 13 is the number of the table whose id is
  // 3.
  const Caso casos[] = {
      {"item cancellation", "CKEXIGIRSENHACANCELAMENTOITENS", "b_cancelamento_mesa", &TfrmVendaTouch::acCancelaItemExecute,
       "TfrmControleMesaItensAcoes", [](int u) { return QVariantList{60, u, 3, true, false}; }},
      {"move", "CKEXIGIRSENHATRANSFMESA", "b_transferencia_mesa", &TfrmVendaTouch::acTranferenciaMesaExecute,
       "TfrmControleMesaJuntarTransferir", [](int u) { return QVariantList{60, 13, 1, u}; }},
      {"item transfer", "CKEXIGIRSENHATRANSFERIRITEM", "b_permite_transferencia_item",
       &TfrmVendaTouch::acTranferenciaItemExecute, "TfrmTransferenciaitem", [](int) { return QVariantList{60, 0}; }},
      {"closing", "ckExigirsenhafechamentomesa", "b_permite_fechamento_mesa_comanda",
       &TfrmVendaTouch::acFecharMesaExecute, "TfrmControleMesaFechamento",
       [](int) { return QVariantList{60, true, false}; }},
  };
  venda({.id = 60, .mesa = 3, .situacao = 8});
  item({.venda = 60, .item = 1});
  // This user holds the four rights but is no waiter; a right, not the waiter's role, is what
  // these dialogs ask for.
  garcom(31, "GERENTE", "3333", {"b_cancelamento_mesa", "b_transferencia_mesa", "b_permite_transferencia_item",
                                 "b_permite_fechamento_mesa_comanda"});
  for (const Caso& c : casos) {
    for (int modo = 0; modo < 3; ++modo) {  // setting off; on and a holder identifies; on and refused
      SCOPED_TRACE(testing::Message() << c.nome << " " << modo);
      GravarGeralBoolean(S(c.chave), modo > 0);
      abertos.clear();
      auto f = abrirTouch();
      ASSERT_TRUE(f->SelecionarMesaPorId(3));
      ScriptedDialogs d;
      if (modo == 2) {
        d.expectMessage(S("Atenção"), S("Usuário ANA não possui esta permissão!"));
        recusarComAna();
      } else {
        // Registered with the setting off too, where the count of openings must still be 0.
        responderAbertura(31, "3333");
      }
      (f.get()->*c.acao)();
      // Only the openings of the guarded form are collected, since the identification dialog is on
      // the same list.
      std::vector<QVariantList> args;
      for (const auto& a : abertos)
        if (a.classe == S(c.classe)) args.push_back(a.args);
      EXPECT_EQ(vezes(S("TfrmVendaTouchAbertura")), modo > 0 ? 1 : 0);
      if (modo == 2) {
        EXPECT_TRUE(args.empty());
      } else {
        ASSERT_EQ(args.size(), 1u);
        // With the setting on the form gets user 31, who identified; with it off, the session
        // user.
        EXPECT_EQ(args[0], c.argumentos(modo == 1 ? 31 : Projeto.iUsuario));
      }
    }
    // The setting is switched off again so that one guard is on at a time and a dialog can be
    // traced to its own setting.
    GravarGeralBoolean(S(c.chave), false);
  }
  for (const QString& classe : formularios) SubstituirFormulario(classe, {});
}

}  // namespace

namespace {

// "Pagamento parcial" on an open table: the prepayments list and its entry
// dialog (the real forms) record the prepayment against the selected sale,
// and the map then refuses to cancel that sale.
TEST_F(VendaTouchTest, APartialPaymentOfTheSelectedTable) {
  venda({.id = 60, .mesa = 3, .situacao = 8, .total = 50});
  item({.venda = 60, .item = 1, .produto = 9302, .qtde = 1, .preco = 50});
  // The entry dialog needs a payment method to choose. If one with this key is there already, it
  // is left as it is.
  conn().exec(S("insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, sit_001) "
                "values (1, 1, 'DINHEIRO', 1, false, 4) on conflict do nothing"));
  auto f = abrirTouch();
  ASSERT_TRUE(f->SelecionarMesaPorId(3));
  ASSERT_TRUE(f->acPagamentoAntecipado->isEnabled());
  // From here on this variable hides the fixture's venda helper, so the sales have to be written
  // before it.
  int venda = 0;
  // The two forms are nested: the list opens the entry dialog from its button, so both answers
  // must be registered before the action runs.
  aoExibir[S("TfrmControleMesaPagamentoAntecipado")] = [&](QDialog& d) {
    auto& lista = dynamic_cast<TfrmControleMesaPagamentoAntecipado&>(d);
    venda = lista.FIdVenda;
    lista.btNovoClick();
    return 1;
  };
  aoExibir[S("TfrmControleMesaPagamentoAntecipadoNovo")] = [](QDialog& d) {
    auto& novo = dynamic_cast<TfrmControleMesaPagamentoAntecipadoNovo&>(d);
    novo.edValor->setText(S("20"));
    // The change handler is called by hand, as it would run while someone types, before the value
    // is confirmed.
    novo.edValorChange();
    // The question about the receipt comes while the entry dialog is confirming, so its expected
    // answer lives inside this callback.
    ScriptedDialogs perguntas;
    perguntas.expectQuestion().containing(S("imprimir o recibo")).answer(ui::No);
    novo.btConfirmaClick();
    return novo.Tag;
  };
  f->acPagamentoAntecipadoExecute();
  EXPECT_EQ(venda, 60);
  // The same 20 must arrive in three places: the prepayment, the running sum on the sale, and an
  // incoming entry ("E") in cash register 5.
  EXPECT_EQ(linha(S("select id_venda, valor, id_situacao from venda_pag_antecipado")), S("60|20|4"));
  EXPECT_EQ(valor(S("select total_pgto_antecipado from venda where ven_001 = 60")), S("20"));
  EXPECT_EQ(linha(S("select id_caixa, tipo_movimento, valor from caixaitem where id_venda = 60")), S("5|E|20"));
  ASSERT_TRUE(f->SelecionarMesaPorId(3));  // the map was refreshed and keeps the table
  ScriptedDialogs d;
  d.expectMessage(S("Atenção"), S("A venda não pode ser cancelada pois já recebeu pagamento!"));
  // The prepayment just made now blocks cancelling, and the sale stays open.
  f->acCancelaMesaExecute();
  EXPECT_EQ(inteiro(S("select sit_001 from venda where ven_001 = 60")), 8);
}

// "Alterar nome da mesa" / "... da comanda": the real title dialog stores the
// sale's title, and the refreshed map shows it on the cell; a cancelled
// dialog changes nothing.
TEST_F(VendaTouchTest, TheTitleOfATableAndOfASlip) {
  venda({.id = 60, .mesa = 3, .situacao = 8, .total = 50});
  venda({.id = 62, .situacao = 8, .tipo = S("C")});
  conn().exec(S("update venda set ven_026 = 9 where ven_001 = 62"));
  auto f = abrirTouch();
  ASSERT_TRUE(f->SelecionarMesaPorId(3));
  EXPECT_EQ(f->acAlterarTituloMesa->text(), S("Alterar nome da mesa"));
  ASSERT_TRUE(f->acAlterarTituloMesa->isEnabled());
  aoExibir[S("TfrmControleMesaRenomear")] = [](QDialog& d) {
    auto& r = dynamic_cast<TfrmControleMesaRenomear&>(d);
    // The blanks around the title are there to show that it is stored trimmed.
    r.edTitulo->setText(S("  ANIVERSARIO DA ANA "));
    r.btConfirmaClick();
    return r.Tag;
  };
  f->acAlterarTituloMesaExecute();
  EXPECT_EQ(valor(S("select ven_027 from venda where ven_001 = 60")), S("ANIVERSARIO DA ANA"));
  ASSERT_TRUE(f->SelecionarMesaPorId(3));
  // The cell shows the table's number, 13, followed by the title. It is read after the table is
  // selected again, so it comes from the refreshed map.
  EXPECT_EQ(f->qrVendaMesa->FieldByName(S("nro_nome_mesa")).AsString(), S("13 ANIVERSARIO DA ANA"));

  aoExibir[S("TfrmControleMesaRenomear")] = [](QDialog& d) {
    auto& r = dynamic_cast<TfrmControleMesaRenomear&>(d);
    r.edTitulo->setText(S("OUTRO"));
    // The text was changed in the dialog but the confirm button was not used, so the stored title
    // must stay.
    return 0;  // closed without confirming
  };
  f->acAlterarTituloMesaExecute();
  EXPECT_EQ(valor(S("select ven_027 from venda where ven_001 = 60")), S("ANIVERSARIO DA ANA"));

  f->btTipoComandaClick();
  ASSERT_TRUE(f->SelecionarNumero(9));
  // The caption follows the kind of cell the map is showing.
  EXPECT_EQ(f->acAlterarTituloMesa->text(), S("Alterar nome da comanda"));
  aoExibir[S("TfrmControleMesaRenomear")] = [](QDialog& d) {
    auto& r = dynamic_cast<TfrmControleMesaRenomear&>(d);
    r.edTitulo->setText(S("BALCAO FUNDO"));
    r.btConfirmaClick();
    return r.Tag;
  };
  f->acAlterarTituloMesaExecute();
  // The title goes into the same column as for a table, but on the slip's sale, 62.
  EXPECT_EQ(valor(S("select ven_027 from venda where ven_001 = 62")), S("BALCAO FUNDO"));
  ASSERT_TRUE(f->SelecionarNumero(9));
  EXPECT_EQ(f->qrVendaMesa->FieldByName(S("nro_nome_mesa")).AsString(), S("9 BALCAO FUNDO"));
}

}  // namespace
