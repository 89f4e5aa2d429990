// Incoming invoices against the real server: child-row numbering and
// renumbering, the plate-state check, the list's filter, the posting (stock,
// history, payables, state, all or nothing, once for two terminals, the
// payables account asked before anything is written) and the deletion.
#include <gtest/gtest.h>

#include <QDialog>

#include "linhas_sql.h"
#include "admin/forms/TfrmSenhaConfig.h"
#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "stock/NotaEntrada.h"
#include "stock/RegistroFormularios.h"
#include "stock/forms/TfrmControleNotaFiscalEntrada.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Posts, deletes and lists invoices on a test database, partly through the stock functions
// themselves and partly through the list form. Invoices are built by nota() and notaCompleta()
// with plain SQL and the real numbering function. A test then calls LancarNotaEntrada or
// ExcluirNotaEntrada and compares stock, movements, history and payables with the values seeded in
// SetUp or with an earlier rastro(). The clock is held at this moment, which also fixes the month
// the list shows at first. Dialogs are let through and recorded, and handlers replaced by a test
// are put back by it or by TearDown.
const QDateTime kAgora(QDate(2026, 5, 20), QTime(10, 15, 0));
const QString kAtencao = QStringLiteral("Atenção");
// Shown when instalments need an account and none is found, just before the settings screen opens.
// The second message follows only if the account is still missing after that screen.
const QString kSemConta = QStringLiteral(
    "Não foi definida nas configurações a conta padrão para lançamento das contas a pagar, as duplicatas dessa nota "
    "não foram lançadas!");
const QString kContaNaoConfigurada = QStringLiteral("Configuração da conta padrão não realizada!");

// The tests share the connection, Projeto, the clock, the dialog script and the settings opener.
// SetUp and TearDown set or clear these, so a test can change them freely.
class NotaEntradaTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosEstoque();
    Projeto.iUsuario = 1;
    Projeto.iEmp = 1;
    app::setClock([] { return kAgora; });
    // The function is dropped first because two tests hang triggers on it: cascade takes the
    // triggers along, and one left over would make later inserts or updates fail. Stock starts at
    // 10 for product 5, 0 for product 6 and 1 for ingredient 5. Account 60, COMPRAS, is the one
    // postings use while the company has no default account.
    conn().execScript(QStringLiteral(
        "drop function if exists falha_cpagar() cascade;"
        "delete from nota_entrada; delete from nota_entrada_item; delete from nota_entrada_duplicata;"
        "delete from nota_entrada_doc_referenciado; delete from cpagar; delete from conta;"
        "delete from materiais; delete from composicao; delete from setor_estoque_material;"
        "delete from setor_estoque_composicao; delete from movimentoestoque; delete from movimento_estoque_composicao;"
        "delete from historico_estoque; delete from fornecedor;"
        "update empresas set id_conta_padrao_cpagar_nfe = null;"
        "insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, razao_social, tipo_pessoa, id_situacao, "
        "  data_cadastro, id_usuario_cadastro) values"
        "  (30, 1, 'DISTRIB', 'DISTRIBUIDORA LTDA', 'J', 4, now(), 1), (31, 1, 'ATACADO', 'ATACADO SA', 'J', 4, now(), 1);"
        "insert into conta (id_conta, id_empresa, descricao, b_pagar, b_receber, id_situacao) values"
        "  (60, 1, 'COMPRAS', true, false, 4);"
        // Product 5 and ingredient 5 share an id: each lives in its own tables.
        "insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_012, id_setor, sit_001) values"
        "  (5, 1, 'REFRIGERANTE', '555', 2, 1, 4), (6, 1, 'AGUA', '666', 1, 1, 4);"
        "insert into composicao (id_composicao, id_empresa, descricao, valor_custo, id_setor, id_situacao) values"
        "  (5, 1, 'FARINHA', 3, 2, 4);"
        "insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values"
        "  (5, 1, 1, 10), (6, 1, 1, 0);"
        "insert into setor_estoque_composicao (id_composicao, id_setor, id_empresa, quantidade) values (5, 1, 1, 1);"));
    dialogos_ = std::make_unique<ScriptedDialogs>();
    // Dialogs without an expectation do not fail the test. Their texts are kept, so tests compare
    // the recorded list, and an empty list proves that nothing was asked.
    dialogos_->allowAll();
  }
  void TearDown() override {
    // Tests install openers that capture their local variables by reference, so an opener must not
    // outlive its test.
    DefinirAbridorConfiguracoes({});
    dialogos_.reset();
    app::setClock({});
    DbTest::TearDown();
  }

  // The first column of the first row; queries that may return more rows go through linhas().
  QVariant valor(const QString& sql) { return conn().exec(sql)->value(0, 0); }
  QStringList linhas(const QString& sql) { return kvtest::LinhasSql(conn(), sql); }
  // Reads sector 1 only, where the postings of these tests put their stock.
  double estoqueProduto(int id) {
    return valor(QStringLiteral("select quantidade from setor_estoque_material where id_material = %1 and id_setor = 1")
                     .arg(id))
        .toDouble();
  }
  double estoqueIngrediente(int id) {
    return valor(QStringLiteral("select quantidade from setor_estoque_composicao where id_composicao = %1 "
                                "and id_setor = 1").arg(id))
        .toDouble();
  }
  // A table name cannot be a bound parameter, so it is joined into the text. The tests pass fixed
  // names.
  int contar(const QString& tabela) { return valor(QStringLiteral("select count(*) from ") + tabela).toInt(); }

  // An invoice of supplier 30: items (kind, id, quantity, unit price, active),
  // instalments (number, due, amount). Returns its id.
  struct Item {
    // "M" sends id to id_material; the other kind used here, "C", sends it to id_composicao.
    const char* tipo;
    int id;
    double qtde;
    double preco;
    // An active item is written with state 4, an inactive one with state 3.
    bool ativo = true;
  };
  struct Parcela {
    const char* numero;
    QDate vencimento;
    double valor;
  };
  // Writes the invoice row, then its items and instalments. The state is only stored: passing 1
  // gives an invoice that counts as posted without any stock, history or payable behind it.
  // valor_total is fixed at 150 whatever the items add up to.
  int nota(int numero, const std::vector<Item>& itens, const std::vector<Parcela>& parcelas, int fornecedor = 30,
           int situacao = 0) {
    const int id = valor(QStringLiteral("insert into nota_entrada (id_empresa, id_fornecedor, id_usuario, id_situacao, "
                                        "  numero, data_emissao, data_entrada, cfop, valor_total) "
                                        "values (1, %1, 1, %2, %3, '2026-05-19', '2026-05-20', '5102', 150) "
                                        "returning id_nota_entrada")
                                 .arg(fornecedor)
                                 .arg(situacao)
                                 .arg(numero))
                       .toInt();
    // InserirItemNotaEntrada works out the next number within the invoice and hands it to the
    // callback, which writes the row. Three items therefore get 1, 2 and 3 in the order of the
    // vector.
    for (const Item& i : itens)
      InserirItemNotaEntrada(conn(), QStringLiteral("nota_entrada_item"), id, [&](int item) {
        const bool produto = QLatin1String(i.tipo) == QLatin1String("M");
        // The values follow the order of the placeholders. An invalid QVariant goes in as null, so
        // a row carries just the id of its own kind, and the sale price is twice the unit price.
        ExecutarSQLParametros(conn(),
                              QStringLiteral("insert into nota_entrada_item (id_nota_entrada, id_empresa, item, tipo_item, "
                                             "  id_material, id_composicao, descricao_fornecedor, unidade, quantidade, "
                                             "  valor_unitario, valor_venda, id_situacao) "
                                             "values (:id, 1, :item, :tipo, :mat, :comp, 'X', 'UN', :q, :p, :v, :sit)"),
                              {id, item, QString::fromLatin1(i.tipo), produto ? QVariant(i.id) : QVariant(),
                               produto ? QVariant() : QVariant(i.id), i.qtde, i.preco, i.preco * 2, i.ativo ? 4 : 3});
      });
    for (const Parcela& p : parcelas)
      InserirItemNotaEntrada(conn(), QStringLiteral("nota_entrada_duplicata"), id, [&](int item) {
        ExecutarSQLParametros(conn(),
                              QStringLiteral("insert into nota_entrada_duplicata (id_nota_entrada, id_empresa, item, "
                                             "  numero_duplicata, data_vencimento, valor, id_situacao) "
                                             "values (:id, 1, :item, :n, :d, :v, 4)"),
                              {id, item, QString::fromLatin1(p.numero), p.vencimento, p.valor});
      });
    return id;
  }
  // The invoice most posting tests use. Posting it must bring product 5 from 10 to 13 and
  // ingredient 5 from 1 to 3, leave product 6 at 0 because its item is inactive, and create three
  // payables of 50, which make up the total of 150.
  int notaCompleta(int numero = 1234) {
    return nota(numero, {{"M", 5, 3, 2.5}, {"C", 5, 2, 4}, {"M", 6, 1, 1, false}},
                {{"A", QDate(2026, 6, 1), 50}, {"B", QDate(2026, 7, 1), 50}, {"C", QDate(2026, 8, 1), 50}});
  }
  QString situacao(int id) {
    return valor(QStringLiteral("select id_situacao from nota_entrada where id_nota_entrada = %1").arg(id)).toString();
  }
  // Stock, movements, history and payables: what a posting writes.
  QStringList rastro() {
    // Tests take this before and after an operation and compare the two, so that a refusal or
    // rollback is checked in the four places at once. Product 6 is not part of it.
    return {QStringLiteral("produto %1 ingrediente %2").arg(estoqueProduto(5)).arg(estoqueIngrediente(5)),
            QStringLiteral("movimentos %1+%2").arg(contar(QStringLiteral("movimentoestoque")))
                .arg(contar(QStringLiteral("movimento_estoque_composicao"))),
            QStringLiteral("historico %1").arg(contar(QStringLiteral("historico_estoque"))),
            QStringLiteral("pagar %1").arg(contar(QStringLiteral("cpagar")))};
  }

  std::unique_ptr<ScriptedDialogs> dialogos_;
};

// ----- numbering

TEST_F(NotaEntradaTest, ChildRowsAreNumberedFromOneAndRenumberedWithoutGapsAfterARemoval) {
  const int id = nota(1, {{"M", 5, 1, 1}, {"M", 6, 1, 1}, {"C", 5, 1, 1}}, {});
  // The second invoice is there to show that numbering and renumbering stay within one invoice.
  const int outra = nota(2, {{"M", 6, 1, 1}}, {});
  EXPECT_EQ(linhas(QStringLiteral("select item, tipo_item from nota_entrada_item where id_nota_entrada = %1 order by item")
                       .arg(id)),
            (QStringList{"1|M", "2|M", "3|C"}));
  conn().exec(QStringLiteral("delete from nota_entrada_item where id_nota_entrada = %1 and item = 2").arg(id));
  // The upper-case name shows that the table is recognised in either case.
  RenumerarItensNotaEntrada(conn(), QStringLiteral("NOTA_ENTRADA_ITEM"), id);
  // The former item 3 takes number 2 and keeps its kind and ingredient. The empty last column of
  // the first row is a null id_composicao.
  EXPECT_EQ(linhas(QStringLiteral("select item, tipo_item, id_composicao from nota_entrada_item "
                                  "where id_nota_entrada = %1 order by item").arg(id)),
            (QStringList{"1|M|", "2|C|5"}));
  EXPECT_EQ(valor(QStringLiteral("select item from nota_entrada_item where id_nota_entrada = %1").arg(outra)).toInt(), 1)
      << "another invoice keeps its numbers";
  // The next row continues after the renumbered ones; a first instalment is 1.
  EXPECT_EQ(InserirItemNotaEntrada(conn(), QStringLiteral("nota_entrada_item"), id, [](int) {}), 3);
  // The empty callback writes nothing, so only the number handed out is tested: two items remain,
  // which gives 3, and no instalment exists, which gives 1.
  EXPECT_EQ(InserirItemNotaEntrada(conn(), QStringLiteral("nota_entrada_duplicata"), id, [](int) {}), 1);
}

TEST_F(NotaEntradaTest, RenumberingIsWholeOrNothingAndOnlyForTheChildTables) {
  const int id = nota(1, {{"M", 5, 1, 1}, {"M", 6, 1, 1}, {"M", 5, 1, 1}}, {});
  // Items 2 and 3 are left, to become 1 and 2. The trigger below refuses number 2, so the
  // renumbering fails on the way. The trigger function borrows the name falha_cpagar so that the
  // drop at the start of SetUp removes it as well.
  conn().exec(QStringLiteral("delete from nota_entrada_item where item = 1"));
  // A row the renumbering cannot write (a trigger refuses the final numbers).
  conn().execScript(QStringLiteral(
      "create function falha_cpagar() returns trigger language plpgsql as $$ begin "
      "  if new.item = 2 then raise exception 'falha'; end if; return new; end $$;"
      "create trigger falha_item before update on nota_entrada_item for each row execute function falha_cpagar();"));
  EXPECT_ANY_THROW(RenumerarItensNotaEntrada(conn(), QStringLiteral("nota_entrada_item"), id));
  // The old numbers are back, so whatever was renumbered before the failure was undone with it.
  EXPECT_EQ(linhas(QStringLiteral("select item from nota_entrada_item order by item")), (QStringList{"2", "3"}));
  // The table name becomes part of the SQL text, so a name other than a child table's is refused
  // with invalid_argument.
  EXPECT_THROW(RenumerarItensNotaEntrada(conn(), QStringLiteral("nota_entrada; drop table cpagar"), id),
               std::invalid_argument);
}

TEST_F(NotaEntradaTest, PlateStates) {
  // An empty state is accepted, and so is lower case. "S" must fail although SP begins with it, so
  // the whole code has to match and not a part of it.
  const struct {
    const char* uf;
    bool aceita;
  } casos[] = {{"", true}, {"EX", true}, {"SP", true}, {"rs", true}, {"DF", true}, {"TO", true},
               {"XX", false}, {"BR", false}, {"S", false}, {"SPX", false}, {"E X", false}};
  for (const auto& c : casos) EXPECT_EQ(UfPlacaValida(QString::fromLatin1(c.uf)), c.aceita) << c.uf;
  EXPECT_EQ(TextoSituacaoNotaEntrada(0), QStringLiteral("EM DIGITAÇÃO"));
  EXPECT_EQ(TextoSituacaoNotaEntrada(1), QStringLiteral("LANÇADA"));
}

// ----- the list's filter

TEST_F(NotaEntradaTest, TheFilterByDateKindWholeEndDaySupplierStateAndCfop) {
  // The doubled quote in the SQL stores the CFOP of invoice 104 as 5'1. Invoice 105 has dates
  // inside the period but belongs to company 2, and no case expects it.
  conn().execScript(QStringLiteral(
      "insert into nota_entrada (id_empresa, id_fornecedor, id_usuario, id_situacao, numero, data_emissao, data_entrada, "
      "  cfop) values"
      "  (1, 30, 1, 0, 101, '2026-04-28', '2026-05-02', '5102'),"
      "  (1, 30, 1, 1, 102, '2026-05-03', '2026-05-31', '5102'),"
      "  (1, 31, 1, 0, 103, '2026-05-10', '2026-06-01', '6102'),"
      "  (1, 31, 1, 1, 104, '2026-05-31', '2026-05-31', '5''1'),"
      "  (2, 30, 1, 0, 105, '2026-05-10', '2026-05-10', '5102');"));
  // data_entrada is a date; a timestamp column would hold times in the last day.
  const QDate inicio(2026, 5, 1), fim(2026, 5, 31);
  const auto entrada = TipoDataNotaEntrada::Entrada;
  const auto emissao = TipoDataNotaEntrada::Emissao;
  // Supplier 0, state -1 and an empty CFOP each mean no condition. State needs -1 because 0 is a
  // real state, that of an invoice being typed. By entry date, 1 to 31 May takes 101, 102 and 104;
  // by issue date, 101 (28 April) drops out and 103 (10 May) comes in.
  const struct {
    const char* nome;
    TipoDataNotaEntrada tipo;
    QDate inicio, fim;
    int fornecedor, situacao;
    const char* cfop;
    QStringList numeros;
  } casos[] = {
      {"entrada, the 31st whole", entrada, inicio, fim, 0, -1, "", {"101", "102", "104"}},
      {"emissão", emissao, inicio, fim, 0, -1, "", {"102", "103", "104"}},
      {"one day", entrada, fim, fim, 0, -1, "", {"102", "104"}},
      {"supplier", emissao, inicio, fim, 31, -1, "", {"103", "104"}},
      {"being typed", emissao, inicio, fim, 0, 0, "", {"103"}},
      {"posted", emissao, inicio, fim, 0, 1, "", {"102", "104"}},
      {"cfop exactly", emissao, inicio, fim, 0, -1, " 5102 ", {"102"}},
      {"cfop with a quote", emissao, inicio, fim, 0, -1, "5'1", {"104"}},
      {"a quote that would end the text", emissao, inicio, fim, 0, -1, "' or ''='", {}},
  };
  for (const auto& c : casos) {
    const CondicaoNotaEntrada cond = MontarFiltroNotaEntrada(
        {c.tipo, c.inicio, c.fim, c.fornecedor, c.situacao, QString::fromUtf8(c.cfop)});
    QString sql = SqlListaNotaEntrada();
    // The list's SQL carries this marker where the condition goes. The text must match it letter
    // for letter: replace() changes nothing when it finds no match, and the parameters set below
    // would then have no place in the query.
    sql.replace(QStringLiteral("where true -- Linha reservada para aplicar o filtro where não remover"), cond.where);
    auto q = NovaQuery(conn());
    DefinirSQL(*q, sql);
    // Values travel as named parameters and not inside the SQL text, which is why a CFOP holding a
    // quote finds 104, or nothing, and does not break the query.
    for (auto it = cond.parametros.cbegin(); it != cond.parametros.cend(); ++it)
      q->ParamByName(it.key()).setValue(it.value());
    q->Open();
    QStringList numeros;
    for (; !q->Eof(); q->Next()) numeros << q->FieldByName(QStringLiteral("numero")).AsString();
    // The order of the list is not under test. The numbers all have three digits, so sorting them
    // as text gives the numeric order.
    numeros.sort();
    EXPECT_EQ(numeros, c.numeros) << c.nome;
  }
}

TEST_F(NotaEntradaTest, TheListAsksForTheRightAndFiltersTheCurrentMonthWithStateTexts) {
  conn().execScript(QStringLiteral(
      "insert into nota_entrada (id_empresa, id_fornecedor, id_usuario, id_situacao, numero, data_emissao, data_entrada, "
      "  cfop) values (1, 30, 1, 0, 201, '2026-05-01', '2026-05-01', '5102'),"
      "  (1, 31, 1, 1, 202, '2026-05-20', '2026-05-20', '5102'), (1, 30, 1, 0, 203, '2026-04-30', '2026-04-30', '5102')"));
  QStringList pedidos;
  bool confirma = false;
  // Stands in for the identification dialog. It notes which right was asked for, refuses while
  // confirma is false and otherwise answers as user 7. The former dialog is returned and put back
  // once the form exists.
  auto anterior = DefinirDialogoIdentificacao([&](QWidget*, const QString& campo, int& id) {
    pedidos << campo;
    id = confirma ? 7 : 0;
    return confirma;
  });
  // A refused identification aborts the creation, so no list is opened.
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmControleNotaFiscalEntrada"), nullptr), ui::AbortException);
  confirma = true;
  auto form = CriarFormulario(QStringLiteral("TfrmControleNotaFiscalEntrada"), nullptr);
  DefinirDialogoIdentificacao(anterior);
  auto& f = dynamic_cast<TfrmControleNotaFiscalEntrada&>(*form);
  // One request for each of the two creations, both for the same right.
  EXPECT_EQ(pedidos, (QStringList{"b_acesso_nfe", "b_acesso_nfe"}));
  EXPECT_EQ(f.id_usuario_nota, 7);
  // The first filter runs from the first day of the clock's month to the clock's day, here 1 to 20
  // May. Invoice 203, of 30 April, is therefore left out below.
  EXPECT_EQ(f.edDataInicio->date(), QDate(2026, 5, 1));
  EXPECT_EQ(f.edDataFim->date(), QDate(2026, 5, 20));
  QStringList l;
  for (f.qrNotas->First(); !f.qrNotas->Eof(); f.qrNotas->Next())
    l << f.qrNotas->FieldByName(QStringLiteral("numero")).AsString() + QLatin1Char('|') +
             f.qrNotas->FieldByName(QStringLiteral("nome_fornecedor")).AsString() + QLatin1Char('|') +
             f.qrNotas->FieldByName(QStringLiteral("situacao")).AsString();
  EXPECT_EQ(l, (QStringList{"201|DISTRIBUIDORA LTDA|EM DIGITAÇÃO", "202|ATACADO SA|LANÇADA"}));
  // A supplier code and a CFOP that exist narrow the list; one that does not clears itself.
  f.edFornecedor->setText(QStringLiteral("31"));
  f.edFornecedorExit();
  EXPECT_EQ(f.lbNomeFornecedor->text(), QStringLiteral("ATACADO SA"));
  f.btFiltrarClick();
  EXPECT_EQ(f.qrNotas->RecordCount(), 1);
  f.edFornecedor->setText(QStringLiteral("99"));
  // An unknown code resets the stored supplier to 0, which stands for no supplier, and empties the
  // name, so the earlier 31 does not go on filtering unseen.
  f.edFornecedorExit();
  EXPECT_EQ(f.cod_fornecedor_filtro, 0);
  EXPECT_TRUE(f.lbNomeFornecedor->text().isEmpty());
}

// ----- posting

TEST_F(NotaEntradaTest, PostingEntersActiveItemsIntoTheirTablesWritesOnePayablePerInstalmentAndTheState) {
  const int id = notaCompleta();
  // Ids left behind by a change of kind: each row moves by the id of its kind.
  conn().exec(QStringLiteral("update nota_entrada_item set id_material = 6 where tipo_item = 'C'"));
  // Ingredient 9 does not exist and product 6 is a real product. A posting that picked the id
  // column without looking at the kind would move product 6 or fail to find its item.
  conn().exec(QStringLiteral("update nota_entrada_item set id_composicao = 9 where tipo_item = 'M'"));
  // Payables are dated by the database server and not by the fixed clock, so the expected date is
  // asked from the server.
  const QString hoje = valor(QStringLiteral("select current_date::text")).toString();
  ASSERT_TRUE(LancarNotaEntrada(conn(), id, 9));
  EXPECT_EQ(situacao(id), "1");
  EXPECT_DOUBLE_EQ(estoqueProduto(5), 13);
  EXPECT_DOUBLE_EQ(estoqueIngrediente(5), 3) << "the ingredient in its own table, product 5 untouched by it";
  EXPECT_DOUBLE_EQ(estoqueProduto(6), 0) << "an inactive item is not posted";
  // A single row, since the inactive item leaves no movement. The observation and id_nota_entrada
  // both name the invoice by its id, not by its number 1234.
  EXPECT_EQ(linhas(QStringLiteral("select id_material, quantidade, tipo_movimento, observacao, id_usuario, id_fornecedor, "
                                  "  valor_custo, id_setor, id_nota_entrada from movimentoestoque")),
            (QStringList{QStringLiteral("5|3|E|Nota: %1|9|30|2.5|1|%1").arg(id)}));
  // The ingredient record names sector 2, yet the movement goes to sector 1. A sector taken from
  // the ingredient would show up here.
  EXPECT_EQ(linhas(QStringLiteral("select id_composicao, quantidade, tipo_movimento, id_usuario, id_fornecedor, "
                                  "  valor_custo, id_setor, id_nota_entrada from movimento_estoque_composicao")),
            (QStringList{QStringLiteral("5|2|E|9|30|4|1|%1").arg(id)}));
  // Both lines carry 5 as id_produto, one for the product and one for the ingredient, so ordering
  // by cost (2.5, then 4) keeps them in a fixed order.
  EXPECT_EQ(linhas(QStringLiteral("select tipo, modulo, id_produto, qtde, total, custo, fornecedor, id_venda, "
                                  "  id_vendaitem, usuario from historico_estoque order by custo")),
            (QStringList{"ENTRADA|NOTA ENTRADA|5|3|0|2.5|30|-1|-1|9", "ENTRADA|NOTA ENTRADA|5|2|0|4|30|-1|-1|9"}));
  // The document is the invoice number and the instalment's position, 1234/1 to 1234/3, while the
  // supplier's own instalment number (A, B, C) goes into the description. valor_nota repeats the
  // invoice total of 150 on each payable of 50.
  EXPECT_EQ(linhas(QStringLiteral("select id_empresa, id_fornecedor, data, id_conta, nota, descricao, valor_nota, valor, "
                                  "  data_vencimento, documento, parcela_nota, id_usuario, id_situacao "
                                  "from cpagar order by parcela_nota")),
            (QStringList{"1|30|" + hoje +
                             "|60|1234|Fatura do fornecedor: A|150|50|2026-06-01|1234/1|1|9|4",
                         "1|30|" + hoje +
                             "|60|1234|Fatura do fornecedor: B|150|50|2026-07-01|1234/2|2|9|4",
                         "1|30|" + hoje +
                             "|60|1234|Fatura do fornecedor: C|150|50|2026-08-01|1234/3|3|9|4"}));
  EXPECT_TRUE(dialogos_->texts().isEmpty());
}

TEST_F(NotaEntradaTest, WithoutInstalmentsNoAccountIsAskedFor) {
  // With no account at all, a posting that looked for one before checking for instalments would
  // open the settings screen.
  conn().exec(QStringLiteral("delete from conta"));
  int aberturas = 0;
  DefinirAbridorConfiguracoes([&] { ++aberturas; });
  const int id = nota(7, {{"M", 5, 1, 1}}, {});
  ASSERT_TRUE(LancarNotaEntrada(conn(), id, 1));
  EXPECT_EQ(aberturas, 0);
  EXPECT_TRUE(dialogos_->texts().isEmpty());
  EXPECT_EQ(situacao(id), "1");
  EXPECT_EQ(contar(QStringLiteral("cpagar")), 0);
}

TEST_F(NotaEntradaTest, WithoutAnAccountTheSettingsScreenIsOpenedBeforeAnythingIsWritten) {
  // The COMPRAS account is still there but no longer takes payables, so it must not be picked.
  conn().exec(QStringLiteral("update conta set b_pagar = false"));  // a COMPRAS account that does not pay
  const struct {
    const char* nome;
    bool preenche;
  } casos[] = {{"the settings fill the default account", true}, {"nothing is set", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The first case leaves 61 as default account and one payable behind; the second has to start
    // without either.
    conn().execScript(QStringLiteral("update empresas set id_conta_padrao_cpagar_nfe = null; delete from cpagar;"));
    const int id = nota(1234, {{"M", 5, 1, 1}}, {{"A", QDate(2026, 6, 1), 10}});
    // Stock and history of the first case remain, so the second is compared with this snapshot and
    // not with the seeded values.
    const QStringList antes = rastro();
    QStringList durante;
    DefinirAbridorConfiguracoes([&] {
      durante = rastro();  // the screen comes before the first write
      // Fills in what the user would set on the screen. The posting reads the default account
      // again afterwards and puts 61 on the payable.
      if (c.preenche) conn().exec(QStringLiteral("update empresas set id_conta_padrao_cpagar_nfe = 61 where emp_001 = 1"));
    });
    dialogos_->clearShown();
    const bool lancou = LancarNotaEntrada(conn(), id, 1);
    EXPECT_EQ(lancou, c.preenche);
    EXPECT_EQ(durante, antes);
    // The first message comes in both cases, before the screen opens. The second is added only
    // when the screen closed without an account, and the posting is then given up.
    QStringList esperadas{kSemConta};
    if (!c.preenche) esperadas << kContaNaoConfigurada;
    EXPECT_EQ(dialogos_->texts(), esperadas);
    EXPECT_EQ(situacao(id), c.preenche ? "1" : "0");
    if (c.preenche)
      EXPECT_EQ(linhas(QStringLiteral("select id_conta, documento from cpagar")), (QStringList{"61|1234/1"}));
    else
      EXPECT_EQ(rastro(), antes);
  }
}

TEST_F(NotaEntradaTest, TheDefaultSettingsOpenerAsksForTheAccessCodeFirst) {
  conn().exec(QStringLiteral("delete from conta"));
  // Records the order in which the prompt and the screen appear.
  QStringList abertas;
  // The screen is a stand-in closed at once; the access prompt is scripted on top.
  auto tela = std::make_unique<kvtest::ModalScript>([](QDialog&) { return 1; });
  auto senha = kvtest::ModalScript::of<TfrmSenhaConfig>([&](TfrmSenhaConfig& s) {
    abertas << QStringLiteral("senha");
    s.Tag = 1;
    return 1;
  });
  // The replacement creator saves the default account as it is called, as if the user had done so,
  // and hands back an empty dialog for the script above to close.
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmConfiguracao"), [&](QWidget*, const QVariantList& args) {
    abertas << QStringLiteral("configuracao %1").arg(args.value(0).toInt());
    conn().exec(QStringLiteral("update empresas set id_conta_padrao_cpagar_nfe = 62 where emp_001 = 1"));
    return std::make_unique<QDialog>();
  });
  const int id = nota(1, {{"M", 5, 1, 1}}, {{"A", QDate(2026, 6, 1), 10}});
  EXPECT_TRUE(LancarNotaEntrada(conn(), id, 1));
  SubstituirFormulario(QStringLiteral("TfrmConfiguracao"), anterior);
  // The prompt comes before the screen is even created, and the screen is opened with -1 as its
  // first argument.
  EXPECT_EQ(abertas, (QStringList{"senha", "configuracao -1"}));
  EXPECT_EQ(valor(QStringLiteral("select id_conta from cpagar")).toInt(), 62);
}

TEST_F(NotaEntradaTest, PostedInvoicesAndInvoicesWithoutActiveItemsAreRefused) {
  const struct {
    const char* nome;
    std::vector<Item> itens;
    int situacao;
    QString mensagem;
  } casos[] = {
      {"posted", {{"M", 5, 1, 1}}, 1, QStringLiteral("Esta nota já foi lançada!")},
      {"every item inactive", {{"M", 5, 1, 1, false}}, 0, QStringLiteral("Esta nota não possui itens!")},
      {"no items", {}, 0, QStringLiteral("Esta nota não possui itens!")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The posted case only has its state set to 1, so its stock and payables are untouched and any
    // change in rastro() would come from the refused call.
    const int id = nota(1, c.itens, {{"A", QDate(2026, 6, 1), 10}}, 30, c.situacao);
    const QStringList antes = rastro();
    dialogos_->clearShown();
    EXPECT_FALSE(LancarNotaEntrada(conn(), id, 1));
    EXPECT_EQ(dialogos_->texts(), QStringList{c.mensagem});
    EXPECT_EQ(dialogos_->shown().front().caption, kAtencao);
    EXPECT_EQ(rastro(), antes);
    EXPECT_EQ(situacao(id), QString::number(c.situacao));
  }
  EXPECT_FALSE(LancarNotaEntrada(conn(), 999999, 1)) << "no such invoice";
}

TEST_F(NotaEntradaTest, AFailureAtAPayableLeavesNoStockHistoryOrPayable) {
  // Instalment 1 passes the trigger and instalment 2 is refused, so the posting breaks among the
  // payables and not at the first write.
  conn().execScript(QStringLiteral(
      "create function falha_cpagar() returns trigger language plpgsql as $$ begin "
      "  if new.parcela_nota = 2 then raise exception 'falha na parcela'; end if; return new; end $$;"
      "create trigger falha_cpagar before insert on cpagar for each row execute function falha_cpagar();"));
  const int id = notaCompleta();
  const QStringList antes = rastro();
  EXPECT_ANY_THROW(LancarNotaEntrada(conn(), id, 1));
  EXPECT_EQ(rastro(), antes);
  EXPECT_EQ(situacao(id), "0");
  // Cascade removes the trigger together with its function, and the same invoice can then be
  // posted.
  conn().exec(QStringLiteral("drop function falha_cpagar() cascade"));
  EXPECT_TRUE(LancarNotaEntrada(conn(), id, 1)) << "it can be posted again";
  // Three and not more, so the failed attempt left no payable behind.
  EXPECT_EQ(contar(QStringLiteral("cpagar")), 3);
}

TEST_F(NotaEntradaTest, TwoTerminalsPostingOneInvoiceGiveOnePosting) {
  const int id = notaCompleta();
  // Three connections are needed: one for the terminal that posts first, conn() for the second,
  // and one that can watch while the second is held up by the first.
  auto outra = database().connect();
  auto observador = database().connect();
  // The other terminal has posted and not yet committed.
  outra->StartTransaction();
  ASSERT_TRUE(LancarNotaEntrada(*outra, id, 2));
  bool lancou = true;
  // The second posting starts while the first is uncommitted and has to wait for it. The commit in
  // the last argument lets it go on, and it must then see the invoice as posted. If it had decided
  // on the state read before waiting, both would post.
  const QString erro = kvtest::ConcorrerComBloqueio(
      *observador, conn(), [&] { lancou = LancarNotaEntrada(conn(), id, 1); }, [&] { outra->Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_FALSE(lancou);
  EXPECT_EQ(dialogos_->texts(), QStringList{QStringLiteral("Esta nota já foi lançada!")});
  // The effect of one posting: 10 + 3 and 1 + 2 in stock, one movement in each table, two history
  // lines and three payables.
  EXPECT_EQ(rastro(), (QStringList{"produto 13 ingrediente 3", "movimentos 1+1", "historico 2", "pagar 3"}));
}

TEST_F(NotaEntradaTest, TheListConfirmsPostsAndRefreshes) {
  const int id = notaCompleta();
  auto anterior = DefinirDialogoIdentificacao([](QWidget*, const QString&, int& u) {
    u = 8;
    return true;
  });
  TfrmControleNotaFiscalEntrada f(nullptr);
  DefinirDialogoIdentificacao(anterior);
  // The invoice is entered on 20 May, the last day of the list's first period, so it is listed and
  // becomes the current row.
  ASSERT_EQ(f.qrNotas->RecordCount(), 1);
  dialogos_->expectQuestion(QStringLiteral("Confirma o lançamento dos itens em estoque e contas a pagar da nota 1234?"))
      .answer(ui::No);
  f.btLancarNotaClick();
  EXPECT_EQ(situacao(id), "0");
  dialogos_->expectQuestion().answer(ui::Yes);
  // No text is given to the second expectation, as the wording was already checked with the
  // refusal.
  f.btLancarNotaClick();
  EXPECT_EQ(situacao(id), "1");
  EXPECT_EQ(dialogos_->texts().last(), QStringLiteral("Nota itens em estoque e contas a pagar lançados com sucesso!"));
  // The test does not filter again, so the new state shows that the list was reread after posting.
  EXPECT_EQ(f.qrNotas->FieldByName(QStringLiteral("situacao")).AsString(), QStringLiteral("LANÇADA"));
  EXPECT_EQ(valor(QStringLiteral("select distinct id_usuario from cpagar")).toInt(), 8) << "the list's user";
  f.btLancarNotaClick();
  EXPECT_EQ(dialogos_->texts().last(), QStringLiteral("Esta nota já foi lançada!"));
}

// ----- deletion

TEST_F(NotaEntradaTest, DeletingAnUnpostedInvoiceLeavesStockAndOtherPayablesAlone) {
  const int lancada = notaCompleta(1234);
  ASSERT_TRUE(LancarNotaEntrada(conn(), lancada, 1));
  // A second invoice of the same supplier and number, never posted.
  const int aberta = notaCompleta(1234);
  const QStringList antes = rastro();
  ASSERT_TRUE(ExcluirNotaEntrada(conn(), aberta));
  EXPECT_EQ(rastro(), antes);
  EXPECT_EQ(contar(QStringLiteral("nota_entrada")), 1);
  // The items go with the invoice and are not left without a parent.
  EXPECT_EQ(valor(QStringLiteral("select count(*) from nota_entrada_item where id_nota_entrada = %1").arg(aberta)).toInt(), 0);
}

TEST_F(NotaEntradaTest, DeletingAPostedInvoiceReversesProductsAndIngredientsAndRemovesOnlyItsOpenPayables) {
  const int id = notaCompleta(1234);
  // As in the posting test, the ingredient row carries a product id left over from another kind.
  // Posting and reversal must both ignore it, or product 6 would move.
  conn().exec(QStringLiteral("update nota_entrada_item set id_material = 6 where tipo_item = 'C'"));
  ASSERT_TRUE(LancarNotaEntrada(conn(), id, 1));
  // Another supplier's invoice with the same number, and a payable typed by hand.
  conn().exec(QStringLiteral("update conta set b_pagar = false"));
  // The second invoice's payable now falls on account 61, while the first invoice's are on 60.
  conn().exec(QStringLiteral("update empresas set id_conta_padrao_cpagar_nfe = 61"));
  const int outra = nota(1234, {{"M", 6, 4, 1}}, {{"X", QDate(2026, 6, 1), 10}}, 31);
  ASSERT_TRUE(LancarNotaEntrada(conn(), outra, 1));
  // Same supplier, number and account as the first invoice's payables. Only the document, AVULSA,
  // tells it apart here, and it has to survive the deletion.
  conn().exec(QStringLiteral("insert into cpagar (id_empresa, id_fornecedor, id_conta, nota, documento, valor, id_situacao) "
                             "values (1, 30, 60, 1234, 'AVULSA', 5, 4)"));
  ASSERT_TRUE(ExcluirNotaEntrada(conn(), id));
  // Product 5 goes back from 13 to 10, and ingredient 5 from 3 to 1.
  EXPECT_DOUBLE_EQ(estoqueProduto(5), 10);
  EXPECT_DOUBLE_EQ(estoqueIngrediente(5), 1);
  EXPECT_DOUBLE_EQ(estoqueProduto(6), 4) << "the other invoice's stock stays";
  EXPECT_EQ(linhas(QStringLiteral("select id_fornecedor, documento from cpagar order by id_fornecedor, documento")),
            (QStringList{"30|AVULSA", "31|1234/1"}));
  // The trail keeps the entries and shows their reversal, with its history lines.
  const QString nota = QString::number(id);
  // From here on the local text nota hides the fixture's nota() method, so no further invoice can
  // be built under that plain name in this test.
  for (const char* tabela : {"movimentoestoque", "movimento_estoque_composicao"}) {
    const QString chave = QString::fromLatin1(tabela) == QLatin1String("movimentoestoque") ? QStringLiteral("id_material")
                                                                                          : QStringLiteral("id_composicao");
    const QString qtde = chave == QLatin1String("id_material") ? QStringLiteral("3") : QStringLiteral("2");
    // Deleting the invoice does not delete its movements: the entry stays and an exit of the same
    // quantity is added, linked to the same invoice id. The expected quantity is 3 in the product
    // table and 2 in the ingredient table.
    EXPECT_EQ(linhas(QStringLiteral("select tipo_movimento, %1, quantidade, id_setor, observacao from %2 "
                                    "where id_nota_entrada = %3 order by tipo_movimento")
                         .arg(chave, QString::fromLatin1(tabela), nota)),
              (QStringList{QStringLiteral("E|5|%1|1|Nota: %2").arg(qtde, nota),
                           QStringLiteral("S|5|%1|1|Exclusão da nota: %2").arg(qtde, nota)}))
        << tabela;
  }
  EXPECT_EQ(linhas(QStringLiteral("select tipo, modulo, id_produto, qtde from historico_estoque "
                                  "where tipo = 'SAIDA' order by qtde desc")),
            (QStringList{"SAIDA|NOTA ENTRADA|5|3", "SAIDA|NOTA ENTRADA|5|2"}));
  // The reversal does not touch the product's cost (the entry's 2.50 stays).
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select mat_012 from materiais where mat_001 = 5 and emp_001 = 1")).toDouble(), 2.5);
  // The other invoice's payables sit on the default account and are its own.
  ASSERT_TRUE(ExcluirNotaEntrada(conn(), outra));
  EXPECT_EQ(linhas(QStringLiteral("select documento from cpagar")), (QStringList{"AVULSA"}));
  // 4 - 4 = 0: the second invoice's own deletion takes its stock back.
  EXPECT_DOUBLE_EQ(estoqueProduto(6), 0);
}

TEST_F(NotaEntradaTest, APaidPayableRefusesTheDeletion) {
  const int id = notaCompleta(1234);
  ASSERT_TRUE(LancarNotaEntrada(conn(), id, 1));
  // Only instalment 2 is paid. Instalments 1 and 3 are still open, yet the whole deletion is
  // refused and none of them is removed.
  conn().exec(QStringLiteral("update cpagar set id_situacao = 7, valor_pago = 50, data_pagamento = now() "
                             "where parcela_nota = 2"));
  const QStringList antes = rastro();
  EXPECT_FALSE(ExcluirNotaEntrada(conn(), id));
  EXPECT_EQ(dialogos_->texts(),
            QStringList{QStringLiteral("Esta nota possui contas a pagar já pagas e não pode ser excluída!")});
  EXPECT_EQ(rastro(), antes);
  EXPECT_EQ(situacao(id), "1");
}

TEST_F(NotaEntradaTest, TheListAsksBeforeDeleting) {
  nota(55, {{"M", 5, 1, 1}}, {});
  auto anterior = DefinirDialogoIdentificacao([](QWidget*, const QString&, int& u) {
    u = 8;
    return true;
  });
  TfrmControleNotaFiscalEntrada f(nullptr);
  DefinirDialogoIdentificacao(anterior);
  dialogos_->expectQuestion(QStringLiteral("Confirma a exclusão da nota 55?")).answer(ui::No);
  f.btExcluirClick();
  EXPECT_EQ(contar(QStringLiteral("nota_entrada")), 1);
  dialogos_->expectQuestion().answer(ui::Yes);
  f.btExcluirClick();
  EXPECT_EQ(contar(QStringLiteral("nota_entrada")), 0);
  EXPECT_EQ(dialogos_->texts().last(), QStringLiteral("Nota excluída com sucesso!"));
  EXPECT_EQ(f.qrNotas->RecordCount(), 0);
  // The list is empty after the deletion, so the click must stop at a message instead of working
  // on a row that is not there.
  f.btExcluirClick();
  EXPECT_EQ(dialogos_->texts().last(), QStringLiteral("Nenhuma nota selecionada!"));
}

}  // namespace

namespace {

// The editor and the import are other forms reached by name: they get the
// list's user (and the invoice), and the list is read again when they close.
TEST_F(NotaEntradaTest, TheEditorAndTheImportOpenByNameWithTheListsUserAndTheListIsReadAgain) {
  auto anterior = DefinirDialogoIdentificacao([](QWidget*, const QString&, int& u) {
    u = 8;
    return true;
  });
  TfrmControleNotaFiscalEntrada f(nullptr);
  DefinirDialogoIdentificacao(anterior);
  QStringList abertos;
  // Keeps the real creators so that they can be put back; the replacements refer to local
  // variables and must not stay registered.
  std::vector<std::pair<QString, CriadorFormulario>> anteriores;
  for (const char* classe : {"TfrmDetalheNotaFiscalEntrada", "TfrmControleNotaFiscalEntradaImportacao"})
    anteriores.emplace_back(QString::fromLatin1(classe),
                            SubstituirFormulario(QString::fromLatin1(classe), [&, classe](QWidget*, const QVariantList& a) {
                              QStringList args;
                              for (const QVariant& v : a) args << v.toString();
                              abertos << QString::fromLatin1(classe) + QLatin1Char(' ') + args.join(QLatin1Char(','));
                              return std::make_unique<QDialog>();
                            }));
  // The stand-in editor "saves" an invoice while it is open.
  kvtest::ModalScript modal([this](QDialog&) {
    // Runs on each modal opening, so each form that opens leaves one more invoice in the current
    // period.
    nota(77, {{"M", 5, 1, 1}}, {});
    return 1;
  });
  // The list is still empty here: editing needs a current row and opens nothing, while including
  // does not need one.
  f.btAlterarClick();
  EXPECT_EQ(dialogos_->texts(), QStringList{QStringLiteral("Nenhuma nota selecionada!")});
  f.btIncluirClick();
  ASSERT_EQ(f.qrNotas->RecordCount(), 1);
  const QString id = f.qrNotas->FieldByName(QStringLiteral("id_nota_entrada")).AsString();
  f.cxGrid1DblClick();
  f.btImportarXMLClick();
  for (auto& [classe, criador] : anteriores) SubstituirFormulario(classe, criador);
  // A new invoice is opened with the user and 0, an existing one with the user and its id, and the
  // import with the user alone.
  EXPECT_EQ(abertos, (QStringList{"TfrmDetalheNotaFiscalEntrada 8,0", "TfrmDetalheNotaFiscalEntrada 8," + id,
                                  "TfrmControleNotaFiscalEntradaImportacao 8"}));
  // Three forms were opened and each saved one invoice. Seeing three rows means that the list was
  // read again after the import too.
  EXPECT_EQ(f.qrNotas->RecordCount(), 3);
}

TEST_F(NotaEntradaTest, TheCfopEditFiltersByTheCodeItFound) {
  conn().execScript(QStringLiteral(
      "insert into nota_entrada (id_empresa, id_fornecedor, id_usuario, id_situacao, numero, data_emissao, data_entrada, "
      "  cfop) values (1, 30, 1, 0, 301, '2026-05-01', '2026-05-02', '5102'), "
      "  (1, 30, 1, 0, 302, '2026-05-01', '2026-05-02', '6102')"));
  auto anterior = DefinirDialogoIdentificacao([](QWidget*, const QString&, int& u) {
    u = 8;
    return true;
  });
  TfrmControleNotaFiscalEntrada f(nullptr);
  DefinirDialogoIdentificacao(anterior);
  // The expected description is read from the cfop table itself. The check after it stops the test
  // if the code is not there, since two empty texts would otherwise compare as equal.
  const QString descricao = valor(QStringLiteral("select cfop_descricao from cfop where cfop_codigo = '6102'")).toString();
  ASSERT_FALSE(descricao.isEmpty());
  f.edCfop->setText(QStringLiteral("6102"));
  f.edCfopExit();
  EXPECT_EQ(f.lbDescricaoCfop->text(), descricao);
  f.btFiltrarClick();
  ASSERT_EQ(f.qrNotas->RecordCount(), 1);
  EXPECT_EQ(f.qrNotas->FieldByName(QStringLiteral("numero")).AsInteger(), 302);
  // A code with no CFOP behind it filters nothing.
  f.edCfop->setText(QStringLiteral("9999"));
  f.edCfopExit();
  // The unknown code drops the earlier 6102 as well, so filtering again brings back both invoices.
  EXPECT_EQ(f.cfop_filtro, 0);
  f.btFiltrarClick();
  EXPECT_EQ(f.qrNotas->RecordCount(), 2);
}

}  // namespace
