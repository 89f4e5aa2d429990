// Joining order slips on the closing ground of FechamentoFixture: slip 10
// (sale 800) is the main slip, slip 11 (sale 801) and slip 12 (sale 802) are
// added to it; slip 13 is closed and slip 14 is a table sale. The dialogs of
// other screens are stand-ins that record how they were opened.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QMap>
#include <QPushButton>

#include "FechamentoFixture.h"
#include "VendaMesaFixture.h"
#include "platform/ini/IniFile.h"
#include "printing/VisualizaRelatorioTexto.h"
#include "printing/impressoras_teste.h"
#include "sales/closing/RegistroFormularios.h"
#include "sales/closing/TfrmJuncaoefechamentocomanda.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/entry/RegistroFormularios.h"
#include "sales/entry/TfrmVendaTouchInsercao.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"

namespace kvtest {
namespace {

// The source literals are UTF-8, so accented dialog texts and SQL must be decoded this way; a
// Latin-1 conversion would break "Atenção" into wrong characters and the exact message comparisons
// would fail.
QString u(const char* s) { return QString::fromUtf8(s); }
const QString kAtencao = QStringLiteral("Atenção");
const QString kPergunta = QStringLiteral("ZandriFood - Pergunta");

// Writes straight to the program's configuration file rather than to a form, so the tests set an
// option before they call abrir().
void opcao(const char* chave, bool valor) {
  ini::IniFile(ArquivoConfiguracao()).WriteBool(u("GERAL"), QString::fromLatin1(chave), valor);
}

// Gives each test the same five sales, the form under test and helpers that reduce its state, or
// the database's, to short strings. Dialogs opened by the form are answered by `standins`, which
// looks them up by object name at the moment they are shown, so a test may register one at any
// time before the action.
class JuncaoTest : public FechamentoTest {
 protected:
  void SetUp() override {
    FechamentoTest::SetUp();
    // The stored totals (ven_009) are the sums of the items that are not cancelled: 40 + 16 = 56
    // for sale 800, 15 + 10 + 8 = 33 for 801, whose item 3 is cancelled (state 2). Discounts,
    // surcharges and add-ons are not in them. Slips 11 and 12 both use fraction group 3 on
    // purpose, so a join must renumber them. Of the two cash rows of sale 801 only the first is an
    // advance payment. Tables let go of their sale before the sales are deleted.
    conn().execScript(u(R"SQL(
      update empresas set b_pdv_coletivo = true, emp_003 = 'KESTROVA BAR', cep_004 = 'RUA DAS FLORES',
        emp_007 = '120', cep_003 = 'CENTRO', emp_013 = '8533334444';
      update usuarios set b_acesso_venda_comanda = true where usu_001 = 1;
      delete from materiais where mat_001 in (101, 102, 103, 104, 105) and emp_001 = 1;
      insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, sit_001) values
        (101, 1, 'PRATO', '101', 40, 4), (102, 1, 'PIZZA CALABRESA GRANDE', '102', 30, 4),
        (103, 1, 'PIZZA MUSSARELA', '103', 20, 4), (104, 1, 'CERVEJA', '104', 8, 4), (105, 1, 'BACON', '105', 3, 4);
      update mesa set id_venda = null; delete from vendaitem; delete from venda;
      insert into venda (ven_001, emp_001, ven_024, sit_001, ven_029, ven_026, ven_009, id_caixa_abertura) values
        (800, 1, 'C', 8, 40, 10, 56, 5), (801, 1, 'C', 21, 41, 11, 33, 5), (802, 1, 'C', 8, 42, 12, 40, 5),
        (803, 1, 'C', 1, 43, 13, 8, 5), (804, 1, 'M', 8, 44, 14, 8, 5);
      insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012,
        item_fracionado, desconto, acrescimo, gar_001, ite_013, ite_011, ite_008, quantidade_impressao, numero_pedido,
        b_producao, b_entregue) values
        (800, 1, 1, 101, 1, 40, 40, 4, 'N', 1, 0, 0, 2, 2, 'N', 'S', 0, 1, true, false),
        (800, 1, 2, 104, 2, 8, 16, 4, 'N', null, 1.5, 0, 2, 3, 'N', 'S', 0, 1, true, false),
        (801, 1, 1, 102, 0.5, 30, 15, 4, 'N', 3, 0, 0, 2, 1, 'N', 'S', 0, 1, true, false),
        (801, 1, 2, 103, 0.5, 20, 10, 4, 'N', 3, 0, 0, 2, 1, 'N', 'S', 0, 1, true, false),
        (801, 1, 3, 104, 1, 8, 8, 2, 'N', null, 0, 0, 2, 3, 'N', 'S', 0, 2, true, false),
        (801, 1, 4, 104, 1, 8, 8, 4, 'N', 0, 0, 3, 2, 3, 'S', 'N', 1, 2, true, false),
        (802, 1, 1, 101, 1, 40, 40, 4, 'N', 3, 0, 0, 2, 2, 'N', 'S', 0, 1, true, false),
        (803, 1, 1, 104, 1, 8, 8, 4, 'S', null, 0, 0, 2, 3, 'N', 'S', 0, 1, true, false),
        (804, 1, 1, 104, 1, 8, 8, 4, 'N', null, 0, 0, 2, 3, 'N', 'S', 0, 1, true, false);
      insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor) values
        (801, 1, 4, 105, 1, 3), (802, 1, 1, 105, 2, 3);
      insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor, id_caixa, id_situacao)
        values (801, 1, 1, 5, 5, 4);
      insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda, classificacao,
        antecipado) values (5, 1, 1, 'E', 5, 1, 801, 'V', true), (5, 1, 2, 'E', 7, 1, 801, 'V', false);
    )SQL"));
    // This text and the service charge message written below both end up in the footer of the
    // conference slip, where the expected texts look for them.
    Projeto.sInfoDevSistema2 = u("Zandri Tech");
    opcao("TAXAADICIONALCOMANDA", true);
    ini::IniFile(ArquivoConfiguracao()).WriteString(u("GERAL"), u("EDMENSAGEMTXSERVICOCOMANDA"),
                                                    u("Taxa de serviço não obrigatória"));
    RegistrarFormulariosFechamento();
    // Both lambdas read `aoExibir` through `this` when a dialog appears. A dialog whose name is
    // not in the map is left to other scripts, which is how a test can drive a real dialog or the
    // print preview beside these.
    standins = std::make_unique<ModalScript>(
        [this](QDialog& d) { return aoExibir.contains(d.objectName()); },
        [this](QDialog& d) { return aoExibir[d.objectName()](d); });
  }
  // The script goes first because it refers to members of this fixture. Then the original creators
  // are put back, since the form registry outlives the test and the replacements capture `this`.
  void TearDown() override {
    standins.reset();
    for (auto it = anteriores.begin(); it != anteriores.end(); ++it) SubstituirFormulario(it.key(), it.value());
    FechamentoTest::TearDown();
  }

  // A stand-in for a dialog of another screen: a plain dialog named after the
  // class, its arguments recorded, shown through `exibir`.
  void substituir(const QString& classe, std::function<int(QDialog&)> exibir) {
    // Replacing the handler of a class that is already registered is allowed; the last one given
    // wins.
    aoExibir[classe] = std::move(exibir);
    // The creator records the arguments of the latest opening only, so a test that opens a dialog
    // several times reads or clears them in between.
    auto anterior = SubstituirFormulario(classe, [this, classe](QWidget* owner, const QVariantList& a) {
      argumentos[classe] = a;
      // The dialog has a Qt parent and a unique_ptr at once. That works because the pointer
      // destroys it first and a destroyed QObject removes itself from its parent.
      auto d = std::make_unique<QDialog>(owner);
      d->setObjectName(classe);
      if (classe == QLatin1String("TfrmVendaTouchInsercao")) {
        d->setProperty("cdsItensInseridos", ArgumentoConjunto(&itensInseridos));
        d->setProperty("cdsOpcionaisInseridos", ArgumentoConjunto(&opcionaisInseridos));
      }
      return std::unique_ptr<QDialog>(std::move(d));
    });
    if (!anteriores.contains(classe)) anteriores[classe] = anterior;
  }

  // Builds the form directly instead of through the registry and calls its show handler by hand,
  // so settings and rows must be in place before this call.
  std::unique_ptr<TfrmJuncaoefechamentocomanda> abrir() {
    auto f = std::make_unique<TfrmJuncaoefechamentocomanda>(nullptr);
    f->FormShow();
    return f;
  }
  // Sets the field and calls its handler directly, as the user's input would. The handler may ask
  // or refuse, so a test that expects a dialog has to create its ScriptedDialogs first.
  static void carregar(TfrmJuncaoefechamentocomanda& f, const char* numero) {
    f.edComanda1->setText(QString::fromLatin1(numero));
    f.edComanda1Enter();
  }
  // The same for the field of the slip to add; it needs a main slip loaded, otherwise the form
  // refuses.
  static void juntar(TfrmJuncaoefechamentocomanda& f, const char* numero) {
    f.edComanda2->setText(QString::fromLatin1(numero));
    f.edComanda2Enter();
  }
  // "sale:item" of the list rows, in order.
  static QString lista(TfrmJuncaoefechamentocomanda& f) {
    // Reads the form's own table and not the grid, so cancelled items appear here too. The walk
    // leaves the table's cursor past the last row.
    QStringList r;
    db::MemTable& t = f.cdsVendaitem;
    for (t.First(); !t.Eof(); t.Next())
      r << QString::number(t.FieldByName(u("id_venda")).AsInteger()) + u(":") +
               QString::number(t.FieldByName(u("id_vendaitem")).AsInteger());
    return r.join(u(" "));
  }
  // Which of F2 F3 F4 F5 F6 F7 are enabled.
  static QString acoes(TfrmJuncaoefechamentocomanda& f) {
    // One digit per button in the order F2 to F7. "111010" means that all but F5 and F7 can be
    // used, the state with a main slip alone; "000101" means only F5 and F7, the state once
    // another slip is added.
    QString r;
    for (QPushButton* b : {f.AcPesquisaproduto, f.acExcluiritem, f.AcTransferenciaproduto, f.acSolicitacaoconta,
                           f.acFecharconta, f.acGravarVenda})
      r += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return r;
  }
  QString tabela(const char* sql) { return texto(u(sql)); }
  // Every row the join writes, as text.
  QString retratoJuncao() {
    // Rows are sorted by their own text, so two snapshots are equal whenever the contents are,
    // whatever order the database returns. Comparing one taken before an action with one taken
    // after shows that nothing was written.
    QStringList partes;
    for (const char* t : {"venda", "vendaitem", "vendaitemopcional", "venda_pag_antecipado", "caixaitem"})
      partes << texto(QStringLiteral("select string_agg(t::text, E'\\n' order by t::text) from %1 t").arg(QString::fromLatin1(t)));
    return partes.join(u("\n--\n"));
  }
  // The items of a sale: "item:product:qty:group:state".
  QString itensVenda(int venda) {
    // The group is the one column replaced by "-" when null: in SQL a null makes the whole
    // concatenation null, and string_agg would then silently drop the item from the result.
    return texto(QStringLiteral("select string_agg(ite_001 || ':' || mat_001 || ':' || ite_002 || ':' || "
                                "coalesce(item_fracionado::text, '-') || ':' || sit_001, ' ' order by ite_001) "
                                "from vendaitem where ven_001 = %1").arg(venda));
  }
  // Makes the database itself reject a chosen row, so the failure comes in the middle of a save.
  // `condicao` is a trigger condition on `new`. The trigger name is fixed, so a second call on the
  // same table fails while the first trigger exists.
  void falharAoInserir(const char* tabela, const char* condicao) {
    conn().execScript(QStringLiteral(
        "create or replace function falha_teste() returns trigger language plpgsql as "
        "$$ begin raise exception 'falha injetada'; end $$;"
        "create trigger falha_teste after insert on %1 for each row when (%2) execute function falha_teste();")
                          .arg(QString::fromLatin1(tabela), QString::fromLatin1(condicao)));
  }

  QMap<QString, std::function<int(QDialog&)>> aoExibir;
  // Keyed by class name: the arguments of the last opening. A missing key means the dialog was
  // never created since the map was last cleared.
  QMap<QString, QVariantList> argumentos;
  // The creators that TearDown puts back, one for each class replaced.
  QMap<QString, CriadorFormulario> anteriores;
  std::unique_ptr<ModalScript> standins;
  db::MemTable itensInseridos;
  db::MemTable opcionaisInseridos;
};

// ----------------------------------------------------------------- opening, loading and adding

TEST_F(JuncaoTest, WithoutTheRightNoFormExists) {
  // The right is taken from user 1, the one whose name the message shows. The form is requested by
  // class name, as the program does it, and the refusal must come as an AbortException and not as
  // an empty result.
  conn().execScript(u("update usuarios set b_acesso_venda_comanda = false where usu_001 = 1"));
  ScriptedDialogs d;
  d.expectMessage(kAtencao, u("Acesso negado para o usuário administrador!"));
  EXPECT_THROW(CriarFormulario(u("TfrmJuncaoefechamentocomanda"), nullptr), ui::AbortException);
}

// Follows the buttons and totals from the empty form to a main slip alone and then to a join,
// where the item actions and closing give way to the conference slip and saving.
TEST_F(JuncaoTest, LoadingTheMainSlipAndAddingOthersSetsTheActionsAndTotals) {
  auto f = abrir();
  EXPECT_EQ(acoes(*f), u("000000"));
  carregar(*f, "10");
  EXPECT_EQ(f->venda_principal, 800);
  EXPECT_EQ(lista(*f), u("800:1 800:2"));
  EXPECT_EQ(acoes(*f), u("111010"));
  // The charge is taken on the full 56,00: 5,60 more gives 61,60. The 1,50 discount of item 2 is
  // not subtracted.
  EXPECT_EQ(f->lbTotal->text(), u("R$ 61,60"));  // 56 + 10 %
  juntar(*f, "11");
  EXPECT_EQ(lista(*f), u("800:1 800:2 801:1 801:2 801:3 801:4"));
  EXPECT_EQ(acoes(*f), u("000101"));
  // The cancelled item is listed but neither shown nor counted.
  EXPECT_EQ(f->cxGrid1->rowCount(), 5);
  // 56 from slip 10 plus 33 from slip 11. The cancelled beer, 801:3, would have made it 97, and it
  // is also why the grid has five rows for six listed items.
  EXPECT_EQ(f->lbProdutos->text(), u("R$ 89,00"));
  EXPECT_EQ(f->lbServicos->text(), u("R$ 8,90"));
  EXPECT_EQ(f->lbDescontos->text(), u("R$ 1,50"));
  // 89,00 + 8,90. The discount is shown in its own label but does not lower the total.
  EXPECT_EQ(f->lbTotal->text(), u("R$ 97,90"));
}

// Each case is a refusal that must leave the list as it was; the message titles differ between the
// two fields and are compared letter by letter.
TEST_F(JuncaoTest, EachRefusalOfLoadingAndAdding) {
  struct Caso {
    const char* nome;
    const char* principal;  // loaded first (null: none)
    const char* campo;      // "1" the main field, "2" the field to add
    const char* numero;
    const char* titulo;
    const char* mensagem;
    // The main field after the refusal: emptied when no slip was loaded, or still the number of
    // the loaded slip.
    const char* campo1Depois;
  };
  const Caso casos[] = {
      {"sem consumo", nullptr, "1", "99", "Atenção", "Essa comanda não possui consumo!", ""},
      {"comanda fechada", nullptr, "1", "13", "Atenção", "Essa comanda não possui consumo!", ""},
      {"venda de mesa", nullptr, "1", "14", "Atenção", "Essa comanda não possui consumo!", ""},
      {"a mesma principal", "10", "1", "10", "Alerta", "Comanda já informada!", "10"},
      {"juntar sem principal", nullptr, "2", "11", "ALERTA", "POR FAVOR INFORME A COMANDA ANTES DE JUNTAR ,", ""},
      {"juntar sem consumo", "10", "2", "13", "ALERTA", "ESSA COMANDA NÃO POSSUI CONSUMO!", "10"},
      {"juntar a principal", "10", "2", "10", "ALERTA", "COMANDA JÁ SELECIONADA", "10"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new form for every case, so no slip loaded by an earlier one can change the refusal.
    auto f = abrir();
    if (c.principal) carregar(*f, c.principal);
    const QString antes = lista(*f);
    // Created only after the main slip is loaded, so the expected message belongs to the refused
    // step.
    ScriptedDialogs d;
    d.expectMessage(u(c.titulo), u(c.mensagem));
    if (*c.campo == '1')
      carregar(*f, c.numero);
    else
      juntar(*f, c.numero);
    EXPECT_EQ(lista(*f), antes);
    EXPECT_EQ(f->edComanda1->text(), u(c.campo1Depois));
    // With a main slip loaded, a refused number is also cleared from the second field. Without
    // one, the content of that field is not checked.
    if (*c.campo == '2' && c.principal) {
      EXPECT_EQ(f->edComanda2->text(), QString());
    }
  }
  // A number that is no integer loads nothing.
  auto f = abrir();
  // Here the handler does not just return after the message, it throws; the sale number must stay
  // at 0, which stands for no slip loaded.
  ScriptedDialogs d;
  d.expectMessage(kAtencao).containing(u("número"));
  EXPECT_THROW(carregar(*f, "1a"), ui::AbortException);
  EXPECT_EQ(f->venda_principal, 0);
}

TEST_F(JuncaoTest, AnotherMainSlipReplacesTheListOnlyAfterYes) {
  auto f = abrir();
  carregar(*f, "10");
  juntar(*f, "11");
  {
    // The inner block ends this script before the second one is created, so the No and the Yes
    // each belong to their own attempt.
    ScriptedDialogs d;
    d.expectMessage(kPergunta, u("Já existe uma venda ativa! Gostaria de de carregar a comanda informada?")).answer(ui::No);
    carregar(*f, "12");
  }
  EXPECT_EQ(f->venda_principal, 800);
  ScriptedDialogs d;
  d.expectMessage(kPergunta, u("Já existe uma venda ativa! Gostaria de de carregar a comanda informada?")).answer(ui::Yes);
  carregar(*f, "12");
  EXPECT_EQ(f->venda_principal, 802);
  // Yes drops the whole list, the added slip 11 included, and not only the items of the old main
  // slip.
  EXPECT_EQ(lista(*f), u("802:1"));
}

// ----------------------------------------------------------------- the conference slip

TEST_F(JuncaoTest, TheConferenceSlipGroupsTheItemsPerSlipAtTheCashierPrintersWidth) {
  // The bar before each line break makes trailing blanks visible, and they count in the
  // comparison. The cancelled beer is missing, so slip 11 shows 15 + 10 + 8 = 33. @VERSAO@ is
  // filled in at run time, so a new program version does not change the expected text.
  const char* const kConferencia48 =
      "</zera>|\n"
      "</ce><n>*** CUPOM PARA SIMPLES CONFERENCIA ***|\n"
      "</ce>*** NAO É DOCUMENTO FISCAL *** </n>|\n"
      "</ae>KESTROVA BAR|\n"
      "RUA DAS FLORES                          120     |\n"
      "CENTRO                                          |\n"
      "FONE: 8533334444                              |\n"
      "</linha_simples>|\n"
      "Descrição do item          Valor  Qtde.    Total|\n"
      "</linha_simples>|\n"
      "</ce><n>*** COMANDA 10 ***</n>|\n"
      "</ae>PRATO                      40,00  1,000    40,00|\n"
      "CERVEJA                     8,00  2,000    16,00|\n"
      "Total comanda..........................    56,00|\n"
      "</ce><n>*** COMANDA 11 ***</n>|\n"
      "</ae>PIZZA CALABRESA GRANDE     30,00  0,500    15,00|\n"
      "PIZZA MUSSARELA            20,00  0,500    10,00|\n"
      "CERVEJA                     8,00  1,000     8,00|\n"
      "Total comanda..........................    33,00|\n"
      "</linha_simples>|\n"
      "Sub total..............................    89,00|\n"
      "    Desconto nos itens: 1,50|\n"
      "Taxa de serviço (+)....................     8,90|\n"
      "<n><e>TOTAL    R$ 97,90</e></n>|\n"
      "</linha_simples>|\n"
      "Qtde. de itens: 5|\n"
      "</linha_simples>|\n"
      "</ce><n>Taxa de serviço não obrigatória</n>|\n"
      "</linha_simples>|\n"
      "</ce>Zandri Tech|\n"
      "Versão @VERSAO@|\n"
      "</linha_simples>|\n"
      "|\n"
      "</corte>|";
  // The eight columns are taken from the item name, which has 27 places before the price at 48
  // columns and 19 here. "PIZZA MUSSARELA", 15 characters, still fits on one line, while "PIZZA
  // CALABRESA GRANDE" is cut after 15 and the rest, with its leading blank, gets a line of its
  // own.
  const char* const kConferencia40 =
      "</zera>|\n"
      "</ce><n>*** CUPOM PARA SIMPLES CONFERENCIA ***|\n"
      "</ce>*** NAO É DOCUMENTO FISCAL *** </n>|\n"
      "</ae>KESTROVA BAR|\n"
      "RUA DAS FLORES                  120     |\n"
      "CENTRO                                  |\n"
      "FONE: 8533334444                      |\n"
      "</linha_simples>|\n"
      "Descrição do item          Valor  Qtde.    Total|\n"
      "</linha_simples>|\n"
      "</ce><n>*** COMANDA 10 ***</n>|\n"
      "</ae>PRATO              40,00  1,000    40,00|\n"
      "CERVEJA             8,00  2,000    16,00|\n"
      "Total comanda..................    56,00|\n"
      "</ce><n>*** COMANDA 11 ***</n>|\n"
      "</ae>PIZZA CALABRESA    30,00  0,500    15,00|\n"
      " GRANDE                                 |\n"
      "PIZZA MUSSARELA    20,00  0,500    10,00|\n"
      "CERVEJA             8,00  1,000     8,00|\n"
      "Total comanda..................    33,00|\n"
      "</linha_simples>|\n"
      "Sub total......................    89,00|\n"
      "    Desconto nos itens: 1,50|\n"
      "Taxa de serviço (+)............     8,90|\n"
      "<n><e>TOTAL    R$ 97,90</e></n>|\n"
      "</linha_simples>|\n"
      "Qtde. de itens: 5|\n"
      "</linha_simples>|\n"
      "</ce><n>Taxa de serviço não obrigatória</n>|\n"
      "</linha_simples>|\n"
      "</ce>Zandri Tech|\n"
      "Versão @VERSAO@|\n"
      "</linha_simples>|\n"
      "|\n"
      "</corte>|";
  struct Caso {
    int colunas;
    const char* ouro;
  };
  for (const Caso& c : {Caso{48, kConferencia48}, Caso{40, kConferencia40}}) {
    SCOPED_TRACE(c.colunas);
    // Must come before abrir(): the form already holds the printer's width when the show handler
    // has run, as the check below demands.
    imptest::SecaoImpressora(u("CAIXA"), c.colunas);
    auto f = abrir();
    EXPECT_EQ(f->numero_colunas_impressora, c.colunas);
    carregar(*f, "10");
    juntar(*f, "11");
    QString mostrado, impressora;
    // Catches the preview that F5 opens, recognised by its C++ type, and copies its text and
    // printer name while the dialog still exists. They cannot be read afterwards.
    ModalScript previa([](QDialog& d) { return dynamic_cast<TfrmVisualizaRelatorioTexto*>(&d) != nullptr; },
                       [&](QDialog& d) {
                         auto& p = dynamic_cast<TfrmVisualizaRelatorioTexto&>(d);
                         mostrado = p.textoImpressao();
                         impressora = p.impressora();
                         return 0;
                       });
    // F5 is enabled only when a slip has been added to the main one, hence the join above.
    int k = Qt::Key_F5;
    f->FormKeyDown(k, Qt::NoModifier);
    const QString ouro = imptest::Ouro(c.ouro).replace(u("@VERSAO@"), VersaoProgramaAtual());
    EXPECT_EQ(mostrado, ouro) << imptest::Diferenca(mostrado, ouro);
    EXPECT_EQ(impressora, u("CAIXA"));
  }
}

TEST_F(JuncaoTest, DataTextsCannotBecomePrinterCommands) {
  // "</corte>" is one of the control marks of the slip text. A product name that contains it must
  // not arrive there unchanged.
  conn().execScript(u("update materiais set mat_003 = 'PRATO</corte>' where mat_001 = 101"));
  auto f = abrir();
  carregar(*f, "10");
  // Calls the builder directly, because with a main slip alone the F5 button is disabled. Only the
  // absence of the raw mark is checked, not what replaces it.
  EXPECT_FALSE(f->MontarCupomConferencia().contains(u("PRATO</corte>")));
}

// ----------------------------------------------------------------- saving the join (F7)

TEST_F(JuncaoTest, SavingMovesEverythingOfTheAddedSlipsAndTheyAreGone) {
  auto f = abrir();
  carregar(*f, "10");
  juntar(*f, "11");
  juntar(*f, "12");
  {
    ScriptedDialogs d;
    d.expectMessage(kPergunta, u("Deseja gravar esta venda?")).answer(ui::Yes);
    int k = Qt::Key_F7;
    f->FormKeyDown(k, Qt::NoModifier);
  }
  // Consecutive numbers after the main sale's; each group of each slip the
  // next group of the main sale (it had 1); a group of 0 is no group.
  EXPECT_EQ(itensVenda(800), u("1:101:1:1:4 2:104:2:-:4 3:102:0.5:2:4 4:103:0.5:2:4 5:104:1:-:2 6:104:1:-:4 "
                               "7:101:1:3:4"));
  // Add-ons follow their item to its new number: item 4 of sale 801 became 6, and item 1 of sale
  // 802 became 7.
  EXPECT_EQ(tabela("select string_agg(id_venda || ':' || id_vendaitem || ':' || id_opcional || ':' || qtde, ' ' "
                   "order by id_venda, id_vendaitem) from vendaitemopcional"),
            u("800:6:105:1 800:7:105:2"));
  // Copied as they were, the closing mark cleared.
  EXPECT_EQ(tabela("select ite_011 || ite_008 || ite_012 || ':' || quantidade_impressao || ':' || numero_pedido || ':' "
                   "|| acrescimo || ':' || gar_001 || ':' || ite_013 from vendaitem where ven_001 = 800 and ite_001 = 6"),
            u("SNN:1:2:3:2:3"));
  EXPECT_EQ(tabela("select string_agg(id_venda::text, ' ') from venda_pag_antecipado"), u("800"));
  // Only the advance payment's cash row changes sale. Row 2, not marked as one, keeps 801 although
  // that sale is deleted.
  EXPECT_EQ(tabela("select string_agg(item || ':' || id_venda, ' ' order by item) from caixaitem"), u("1:800 2:801"));
  EXPECT_EQ(tabela("select string_agg(ven_001::text, ' ' order by ven_001) from venda"), u("800 803 804"));
  EXPECT_EQ(tabela("select count(*)::text from vendaitem where ven_001 in (801, 802)"), u("0"));
  // 56 + 33 + 40 = 129; the cancelled beer moved as item 5 but is not counted.
  EXPECT_EQ(tabela("select ven_009::text from venda where ven_001 = 800"), u("129"));
  // The form holds the main slip alone again.
  EXPECT_EQ(f->venda_principal, 800);
  // The list is loaded again from the database, now with the new item numbers, and the buttons
  // return to the state of a single slip.
  EXPECT_EQ(lista(*f), u("800:1 800:2 800:3 800:4 800:5 800:6 800:7"));
  EXPECT_EQ(acoes(*f), u("111010"));
}

TEST_F(JuncaoTest, SavingAsksFirstAndANoWritesNothing) {
  auto f = abrir();
  carregar(*f, "10");
  juntar(*f, "11");
  // Taken after loading and adding, so it also covers the time in which the join exists only in
  // the form.
  const QString antes = retratoJuncao();
  ScriptedDialogs d;
  d.expectMessage(kPergunta, u("Deseja gravar esta venda?")).answer(ui::No);
  f->acGravarVendaExecute();
  EXPECT_EQ(retratoJuncao(), antes);
}

TEST_F(JuncaoTest, AFailureWhileSavingLeavesEverySaleAsItWas) {
  // The condition matches the row only after it has been moved to sale 800, when slip 11 has
  // already been written, so the test fails unless the whole save is undone together.
  falharAoInserir("vendaitemopcional", "new.id_venda = 800 and new.qtde = 2");  // slip 12's add-on, the last write
  auto f = abrir();
  carregar(*f, "10");
  juntar(*f, "11");
  juntar(*f, "12");
  const QString antes = retratoJuncao();
  {
    ScriptedDialogs d;
    d.expectMessage(kPergunta, u("Deseja gravar esta venda?")).answer(ui::Yes);
    EXPECT_THROW(f->acGravarVendaExecute(), std::exception);
  }
  EXPECT_EQ(retratoJuncao(), antes);
  // The form keeps the join as well, with F5 and F7 enabled, so the user can try to save again
  // without entering the slips anew.
  EXPECT_EQ(lista(*f), u("800:1 800:2 801:1 801:2 801:3 801:4 802:1"));
  EXPECT_EQ(acoes(*f), u("000101"));
}

TEST_F(JuncaoTest, ASlipClosedMeanwhileStopsTheJoin) {
  auto f = abrir();
  carregar(*f, "10");
  juntar(*f, "11");
  // Closes sale 801 behind the form's back, as another till could. The list in memory still looks
  // valid, so the save has to check the state in the database again.
  conn().execScript(u("update venda set sit_001 = 1 where ven_001 = 801"));
  // Taken after that update, so the closing itself does not count as a difference.
  const QString antes = retratoJuncao();
  ScriptedDialogs d;
  d.expectMessage(kPergunta, u("Deseja gravar esta venda?")).answer(ui::Yes);
  // This comes after the Yes: the check is made when saving starts, and one closed slip stops the
  // join of all of them.
  d.expectMessage(kAtencao, u("A comanda 11 não está mais em aberto! Nada foi gravado."));
  f->acGravarVendaExecute();
  EXPECT_EQ(retratoJuncao(), antes);
}

// ----------------------------------------------------------------- adding products (F2)

class JuncaoInsercaoTest : public JuncaoTest {
 protected:
  void SetUp() override {
    JuncaoTest::SetUp();
    for (const char* c : {"item", "id_material", "cod_impressora", "item_fracionado"})
      itensInseridos.addField(u(c), db::FieldType::Integer);
    for (const char* c : {"quantidade", "valor_unitario", "valor_total", "desconto"})
      itensInseridos.addField(u(c), db::FieldType::Float);
    for (const char* c : {"observacao", "tamanho"}) itensInseridos.addField(u(c), db::FieldType::String);
    for (const char* c : {"b_venda_tamanho", "b_exige_70pc_valor_unit"})
      itensInseridos.addField(u(c), db::FieldType::Boolean);
    // The fields must all be defined before the table is created; rows can be added only after it.
    itensInseridos.CreateDataSet();
    opcionaisInseridos.addField(u("item"), db::FieldType::Integer);
    opcionaisInseridos.addField(u("id_opcional"), db::FieldType::Integer);
    opcionaisInseridos.CreateDataSet();
    // The result is reported twice, as the property FTag and as the dialog's return value.
    // `confirma` is read at each showing, so a test can cancel first and confirm later on the same
    // form.
    substituir(u("TfrmVendaTouchInsercao"), [this](QDialog& d) {
      d.setProperty("FTag", confirma ? 1 : 0);
      return confirma ? 1 : 0;
    });
  }
  // Queues one product. `item` is the number within the dialog, not the one it will get in the
  // sale, and the total is derived: 0.5 x 30 = 15. Printer code and note are the same for every
  // choice.
  void escolher(int item, int produto, double qtd, double preco, int grupo = 0) {
    itensInseridos.Append();
    itensInseridos.FieldByName(u("item")).setAsInteger(item);
    itensInseridos.FieldByName(u("id_material")).setAsInteger(produto);
    itensInseridos.FieldByName(u("quantidade")).setAsFloat(qtd);
    itensInseridos.FieldByName(u("valor_unitario")).setAsFloat(preco);
    itensInseridos.FieldByName(u("valor_total")).setAsFloat(qtd * preco);
    itensInseridos.FieldByName(u("desconto")).setAsFloat(0);
    itensInseridos.FieldByName(u("cod_impressora")).setAsInteger(3);
    itensInseridos.FieldByName(u("observacao")).setAsString(u("GELADA"));
    itensInseridos.FieldByName(u("tamanho")).setAsString(QString());
    itensInseridos.FieldByName(u("b_venda_tamanho")).setAsBoolean(false);
    itensInseridos.FieldByName(u("b_exige_70pc_valor_unit")).setAsBoolean(false);
    // Without a group the field stays null instead of 0, like a product that is not sold in
    // fractions.
    if (grupo > 0) itensInseridos.FieldByName(u("item_fracionado")).setAsInteger(grupo);
    itensInseridos.Post();
  }
  // `item` must be the number given to escolher() for the product this add-on belongs to.
  void opcional(int item, int id) {
    opcionaisInseridos.Append();
    opcionaisInseridos.FieldByName(u("item")).setAsInteger(item);
    opcionaisInseridos.FieldByName(u("id_opcional")).setAsInteger(id);
    opcionaisInseridos.Post();
  }
  bool confirma = true;
};

TEST_F(JuncaoInsercaoTest, AddingProductsInsertsTheChosenItemsWithOneOrderNumber) {
  // The main slip's beer without its discount: an equal chosen beer may add to it.
  conn().execScript(u("update vendaitem set desconto = 0 where ven_001 = 800 and ite_001 = 2"));
  // Choices 2 and 3 are two halves sharing the dialog's group 7. The sale has group 1 already, so
  // both must end up in group 2.
  escolher(1, 104, 1, 8);
  escolher(2, 102, 0.5, 30, 7);
  escolher(3, 103, 0.5, 20, 7);
  escolher(4, 101, 1, 40);
  opcional(4, 105);
  struct Caso {
    bool agrupar;
    const char* itens;
  };
  // Ungrouped, the four choices become items 3 to 6. Grouped, the beer is added to item 2, whose
  // quantity goes from 2 to 3, and only three new items follow, numbered 3 to 5.
  for (const Caso& c : {Caso{false, "1:101:1:1:4 2:104:2:-:4 3:104:1:-:4 4:102:0.5:2:4 5:103:0.5:2:4 6:101:1:-:4"},
                        Caso{true, "1:101:1:1:4 2:104:3:-:4 3:102:0.5:2:4 4:103:0.5:2:4 5:101:1:-:4"}}) {
    SCOPED_TRACE(c.agrupar);
    // Both cases use the same sale: this removes what the previous one added and gives item 2 back
    // the values that grouping changes.
    conn().execScript(u("delete from vendaitem where ven_001 = 800 and ite_001 > 2; delete from vendaitemopcional "
                        "where id_venda = 800; update vendaitem set ite_002 = 2, ite_005 = 16, "
                        "quantidade_impressao = 0, ite_011 = 'N', ite_008 = 'S' where ven_001 = 800 and ite_001 = 2"));
    opcao("CKAGRUPARITENSIGUAISCOMANDA", c.agrupar);
    auto f = abrir();
    carregar(*f, "10");
    int k = Qt::Key_F2;
    f->FormKeyDown(k, Qt::NoModifier);
    // The dialog gets the sale and the current user, in this order.
    EXPECT_EQ(argumentos[u("TfrmVendaTouchInsercao")], (QVariantList{800, Projeto.iUsuario}));
    EXPECT_EQ(itensVenda(800), u(c.itens));
    // The pasta plate is not special here: choice 4 is simply the last inserted, so its new number
    // depends on whether the beer took one.
    const int ultimo = c.agrupar ? 5 : 6;
    EXPECT_EQ(tabela("select string_agg(id_vendaitem || ':' || id_opcional, ' ') from vendaitemopcional "
                     "where id_venda = 800"),
              QString::number(ultimo) + u(":105"));
    // The order number is 2 because the sale's items had order 1. Printer code 3 and the note come
    // from the chosen row.
    EXPECT_EQ(texto(QStringLiteral("select ite_011 || ite_008 || ':' || numero_pedido || ':' || gar_001 || ':' || "
                                   "ite_013 || ':' || ite_006 || ':' || b_producao from vendaitem "
                                   "where ven_001 = 800 and ite_001 = %1").arg(ultimo)),
              u("SN:2:1:3:GELADA:true"));
    if (c.agrupar) {
      // One beer more: quantity 2 + 1 = 3 and total 16 + 8 = 24. The print count goes up from 0 to
      // 1 and ite_008 turns from S to N.
      EXPECT_EQ(tabela("select ite_002 || ':' || ite_005 || ':' || quantidade_impressao || ':' || ite_011 || ite_008 "
                       "from vendaitem where ven_001 = 800 and ite_001 = 2"),
                u("3:24:1:NN"));
    }
    // 56 + 8 + 15 + 10 + 40 = 129, the same whether the beer is grouped or not.
    EXPECT_EQ(tabela("select ven_009::text from venda where ven_001 = 800"), u("129"));
    EXPECT_EQ(f->cxGrid1->rowCount(), c.agrupar ? 5 : 6);
  }
}

TEST_F(JuncaoInsercaoTest, NothingIsAddedWhenTheDialogIsCancelledOrAWriteFails) {
  escolher(1, 104, 1, 8);
  escolher(2, 101, 1, 40);
  // Add-on 666 is there for the trigger to recognise; it belongs to the second choice, so the
  // failure comes after there is something to undo.
  opcional(2, 666);
  auto f = abrir();
  carregar(*f, "10");
  const QString antes = retratoJuncao();
  // The tables still hold the chosen rows, so this shows that the dialog's result decides and not
  // the presence of rows.
  confirma = false;
  f->AcPesquisaprodutoExecute();
  EXPECT_EQ(retratoJuncao(), antes);
  confirma = true;
  falharAoInserir("vendaitemopcional", "new.id_opcional = 666");
  EXPECT_THROW(f->AcPesquisaprodutoExecute(), std::exception);
  EXPECT_EQ(retratoJuncao(), antes);
  EXPECT_EQ(lista(*f), u("800:1 800:2"));
  // Without a main slip.
  auto g = abrir();
  ScriptedDialogs d;
  d.expectMessage(kAtencao, u("Venda não carregada!"));
  g->AcPesquisaprodutoExecute();
}

// ----------------------------------------------------------------- cancelling, transferring, closing

TEST_F(JuncaoTest, CancellingItemsOpensTheItemActionsWithTheSupervisorWhenRequired) {
  substituir(u("TfrmControleMesaItensAcoes"), [this](QDialog&) {
    conn().execScript(u("update vendaitem set sit_001 = 2 where ven_001 = 800 and ite_001 = 2"));
    return 1;
  });
  struct Caso {
    bool exige;
    // What the supervisor prompt answers, in order: 0 for nobody identified, otherwise the user's
    // number.
    QVector<int> respostas;
    bool abre;
    // The user passed on to the dialog: user 1 when no password is required, the identified
    // supervisor when one is.
    int usuario;
  };
  for (const Caso& c : {Caso{false, {}, true, 1}, Caso{true, {0}, false, 0}, Caso{true, {2}, true, 2}}) {
    SCOPED_TRACE(c.exige);
    // Undoes the previous case's cancellation and total; without it the later cases would start
    // with a single item.
    conn().execScript(u("update vendaitem set sit_001 = 4 where ven_001 = 800; update venda set ven_009 = 56 "
                        "where ven_001 = 800"));
    // The check for an opened dialog only looks for the key, so the entry of the first case would
    // make the refused case look opened.
    argumentos.clear();
    opcao("CKEXIGIRSENHACANCELAMENTOITENSCOMANDA", c.exige);
    IdentificacaoTeste identificacao;
    identificacao.respostas = c.respostas;
    auto f = abrir();
    carregar(*f, "10");
    int k = Qt::Key_F3;
    f->FormKeyDown(k, Qt::NoModifier);
    EXPECT_EQ(identificacao.pedidos, c.exige ? QStringList{u("b_cancelamento_mesa")} : QStringList{});
    EXPECT_EQ(argumentos.contains(u("TfrmControleMesaItensAcoes")), c.abre);
    if (!c.abre) continue;
    EXPECT_EQ(argumentos[u("TfrmControleMesaItensAcoes")], (QVariantList{800, c.usuario, 3, false, false}));
    EXPECT_EQ(tabela("select ven_009::text from venda where ven_001 = 800"), u("40"));
    EXPECT_EQ(f->cxGrid1->rowCount(), 1);
  }
}

TEST_F(JuncaoTest, TransferringItemsNeedsASupervisorAndRecomputesBothSales) {
  substituir(u("TfrmTransferenciaitem"), [this](QDialog& d) {
    // The moved beer becomes item 2 of sale 802, because item 1 is taken there.
    conn().execScript(u("update vendaitem set ven_001 = 802, ite_001 = 2 where ven_001 = 800 and ite_001 = 2"));
    d.setProperty("FTag", 1);
    // The form learns the other sale only from this property and needs it to recompute that total
    // too.
    d.setProperty("id_venda_destino", 802);
    return 1;
  });
  auto f = abrir();
  carregar(*f, "10");
  {
    // No answers are queued, so the identification fails. The block ends this object before the
    // next one takes over the prompt.
    IdentificacaoTeste identificacao;  // nobody identified: nothing opens
    f->AcTransferenciaprodutoExecute();
    EXPECT_EQ(identificacao.pedidos, QStringList{u("b_permite_transferencia_item")});
    EXPECT_FALSE(argumentos.contains(u("TfrmTransferenciaitem")));
  }
  IdentificacaoTeste identificacao;
  identificacao.respostas = {2};
  int k = Qt::Key_F4;
  f->FormKeyDown(k, Qt::NoModifier);
  EXPECT_EQ(argumentos[u("TfrmTransferenciaitem")], (QVariantList{800, 0}));
  // The 16 of the beer moves across: 56 - 16 = 40 for sale 800 and 40 + 16 = 56 for sale 802.
  EXPECT_EQ(tabela("select string_agg(ven_001 || ':' || ven_009, ' ' order by ven_001) from venda "
                   "where ven_001 in (800, 802)"),
            u("800:40 802:56"));
  EXPECT_EQ(lista(*f), u("800:1"));
}

TEST_F(JuncaoTest, ClosingOpensTheTableClosingAndClearsTheFormAfterASuccess) {
  int tag = 0;
  substituir(u("TfrmControleMesaFechamento"), [&](QDialog& d) {
    d.setProperty("Tag", tag);
    return tag;
  });
  auto f = abrir();
  carregar(*f, "10");
  // A wrong total on purpose: only a recomputation from the items, 40 + 16, can bring back the 56
  // expected below.
  conn().execScript(u("update venda set ven_009 = 0 where ven_001 = 800"));
  int k = Qt::Key_F6;
  f->FormKeyDown(k, Qt::NoModifier);
  EXPECT_EQ(argumentos[u("TfrmControleMesaFechamento")], (QVariantList{800, true, false}));
  EXPECT_EQ(tabela("select ven_009::text from venda where ven_001 = 800"), u("56"));  // recomputed first
  EXPECT_EQ(f->venda_principal, 800);  // not closed: kept
  tag = 1;
  // The second attempt reports success, and only then does the form drop the slip, its list, the
  // totals and the enabled buttons.
  f->acFecharcontaExecute();
  EXPECT_EQ(f->venda_principal, 0);
  EXPECT_EQ(f->cdsVendaitem.RecordCount(), 0);
  EXPECT_EQ(f->edComanda1->text(), QString());
  EXPECT_EQ(f->lbTotal->text(), u("R$ 0,00"));
  EXPECT_EQ(acoes(*f), u("000000"));
}

TEST_F(JuncaoTest, LeavingWithASlipLoadedAsksFirst) {
  auto f = abrir();
  f->acSairExecute();  // nothing loaded: closes at once
  EXPECT_TRUE(f->Fechado());
  auto g = abrir();
  // Loading alone is enough to bring the question; nothing has been changed on this slip.
  carregar(*g, "10");
  ScriptedDialogs d;
  d.expectMessage(kPergunta, u("Deseja mesmo sair? Todas as alterações não salvas serão perdidas!")).answer(ui::No);
  g->acSairExecute();
  EXPECT_FALSE(g->Fechado());
}

// F2 with the real insertion dialog: what the waiter picks there reaches the slip.
TEST_F(JuncaoTest, F2InsertsWhatTheRealInsertionDialogCollects) {
  // Registers the real dialog and makes no substitution, so the fixture's script ignores that
  // class and the one below drives it.
  RegistrarFormulariosLancamentoVenda();
  auto insercao = ModalScript::of<TfrmVendaTouchInsercao>([](TfrmVendaTouchInsercao& d) {
    EXPECT_EQ(d.lbMesa->text(), u("COMANDA 10"));
    // Quantity and product code in one entry: 2 of product 104. The search has to come before the
    // note and the add button, and only the confirmation hands the choice to the form.
    d.edCodigo->setText(u("2*104"));
    d.btBuscarClick();
    d.edObservacao->setPlainText(u("GELADA"));
    d.btAdicionarClick();
    d.btConfirmarClick();
    return 1;
  });
  auto f = abrir();
  carregar(*f, "10");
  int k = Qt::Key_F2;
  f->FormKeyDown(k, Qt::NoModifier);
  EXPECT_EQ(insercao->shown(), QStringList{u("TfrmVendaTouchInsercao")});
  // The beers arrive as a new item 3, while item 2, the discounted beer already on the slip, keeps
  // its quantity of 2.
  EXPECT_EQ(itensVenda(800), u("1:101:1:1:4 2:104:2:-:4 3:104:2:-:4"));
  EXPECT_EQ(texto(u("select ite_003 || ':' || ite_005 || ':' || ite_006 from vendaitem where ven_001 = 800 and ite_001 = 3")),
            u("8:16:GELADA"));
}

}  // namespace
}  // namespace kvtest
