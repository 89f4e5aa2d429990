// The stock transfer between sectors against the real server: the signing
// user, the idle and composing states, the insert checks in their order with
// their focus, one kind and each item once per list, the delete and cancel
// questions, the confirmed transfer of products and of ingredients (exit and
// entry with one timestamp, history lines, stock per sector, the ticket), a
// failure that leaves nothing, and the history page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>

#include "platform/app/Clock.h"
#include "platform/db/Errors.h"
#include "platform/ui/Dialogs.h"
#include "printing/VisualizaRelatorioTexto.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "stock/RegistroFormularios.h"
#include "stock/forms/TfrmTransferenciaestoque.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Drives the transfer form through its own click handlers against a real database, then reads the
// tables back as text to see what was written. The fixture seeds a small stock, fixes the clock,
// answers the signing dialog as user 7 and records each ticket preview. Most tests follow the
// operator's path: New, choose a destination, insert items into an in-memory list, then confirm or
// cancel; the database changes only on confirm. The history and concurrency tests call
// GravarTransferenciaEstoque directly. Expected dialogs are queued before the click that opens
// them.
const QString kAlerta = QStringLiteral("ALERTA");
// The quarter second is deliberate: it shows where the clock's time is kept in full, as in the
// history lines, and where it is shortened.
const QDateTime kAgora(QDate(2026, 3, 14), QTime(14, 30, 15, 250));

// Reads a single text value, which is why the queries below fold whole tables into one string with
// string_agg. Each of those needs an order by inside the aggregate, since the row order is
// otherwise undefined.
QString texto(const QString& sql) {
  QString s;
  BuscarTexto(s, sql);
  return s;
}

// Gives each test the same stock, user and time. Sector 1 is ESTOQUE GERAL, 2 BAR and 3 COZINHA,
// and they sit in the form's lists in that order, so list index 1 means BAR and 2 means COZINHA.
class TransferenciaEstoqueTest : public kvtest::DbTest {
 protected:
  // The QApplication has to exist before a test builds a widget, and the forms must be registered
  // before CriarFormulario can find them by name.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosEstoque();
    Projeto.iUsuario = 1;
    Projeto.iEmp = 1;
    app::setClock([] { return kAgora; });
    // Each odd row serves a refusal or a filter: sector 4 is inactive, sector 5 and product 9
    // belong to company 2, product 4 has no stock row and ingredient 6 has no unit. Sector 1 is
    // kept by the delete, and the stock rows refer to it. The drop with cascade also removes the
    // trigger that the failure test attaches to movimentoestoque.
    ExecutaSQLTexto(QStringLiteral(
        "drop function if exists falha_transferencia() cascade;"
        " delete from materiais; delete from composicao; delete from setor_estoque_material;"
        " delete from setor_estoque_composicao; delete from movimentoestoque; delete from movimento_estoque_composicao;"
        " delete from historico_estoque; delete from setor_estoque where id_setor > 1;"
        " insert into usuarios (usu_001, usu_002, usu_003) values (7, 'MARIA', 'maria');"
        " insert into setor_estoque (id_setor, id_empresa, descricao, id_situacao) values"
        "  (2, 1, 'BAR', 4), (3, 1, 'COZINHA', 4), (4, 1, 'DEPÓSITO ANTIGO', 3), (5, 2, 'OUTRA EMPRESA', 4);"
        " insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_012, id_setor, sit_001) values"
        "  (1, 1, 'REFRIGERANTE', '111', 2.5, 1, 4), (2, 1, 'AGUA', '222', 1, 1, 4), (3, 1, 'CERVEJA', '333', 4, 1, 4),"
        "  (4, 1, 'SEM ESTOQUE NO SETOR', '444', 1, 1, 4), (9, 2, 'DE OUTRA EMPRESA', '999', 1, 1, 4);"
        " insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values"
        "  (1, 1, 1, 10), (2, 1, 1, 4), (3, 1, 1, 5), (3, 2, 1, 1), (9, 1, 2, 50);"
        // Ingredient 1 shares its id with product 1; ingredient 5's reference code is '1'.
        " insert into composicao (id_composicao, id_empresa, descricao, valor_custo, id_unidade, codigo_ref, id_setor,"
        "   id_situacao) values (1, 1, 'FARINHA', 4, 2, 'FAR', 1, 4), (2, 1, 'OVO', 0.5, 1, 'OVO', 1, 4),"
        "   (5, 1, 'SAL', 2, 2, '1', 1, 4), (6, 1, 'SEM UNIDADE', 1, null, 'SU', 1, 4);"
        " insert into setor_estoque_composicao (id_composicao, id_setor, id_empresa, quantidade) values"
        "  (1, 1, 1, 10), (2, 1, 1, 6), (5, 1, 1, 3), (6, 1, 1, 9);"));
    // Takes the place of the signing dialog: it notes which permission was asked for and signs as
    // user 7, or refuses with id 0 when confirma_ is false. The lambda holds this, so TearDown has
    // to put the previous dialog back before the fixture is gone.
    anterior_ = DefinirDialogoIdentificacao([this](QWidget*, const QString& campo, int& id) {
      pedidos_ << campo;
      id = confirma_ ? 7 : 0;
      return confirma_;
    });
    dialogos_ = std::make_unique<ScriptedDialogs>();
    // The preview is modal and opens inside the confirm click, so its script must be in place
    // beforehand. It stores the printer name and the text as "printer|text" and then cancels the
    // preview.
    previa_ = kvtest::ModalScript::of<TfrmVisualizaRelatorioTexto>([this](TfrmVisualizaRelatorioTexto& v) {
      previas_ << v.impressora() + QLatin1Char('|') + v.textoImpressao();
      v.btCancelarClick();  // the movements stay: they were written before
      return 0;
    });
  }
  // The process-wide hooks are undone before the base class tears down, so neither the fixed clock
  // nor a lambda pointing at this fixture reaches the next test.
  void TearDown() override {
    previa_.reset();
    dialogos_.reset();
    DefinirDialogoIdentificacao(anterior_);
    app::setClock({});
    DbTest::TearDown();
  }

  // Returns a form that is already composing. New leaves origin and destination both on ESTOQUE
  // GERAL, so a test has to pick another destination before an insert can succeed.
  std::unique_ptr<TfrmTransferenciaestoque> novaForm() {
    auto f = std::make_unique<TfrmTransferenciaestoque>(nullptr);
    f->show();
    f->btNovoClick();
    return f;
  }
  // One item into the list as the operator does it.
  void inserir(TfrmTransferenciaestoque& f, const QString& codigo, double quantidade) {
    // Setting the text already filters the origin list and fills the description. The quantity is
    // set directly, without entering the field, so the proposal of 1 plays no part.
    f.edCodigo->setText(codigo);
    f.edQuantidade->setValue(quantidade);
    f.btInserirClick();
  }
  // The kind takes effect when the origin is chosen again.
  void tipo(TfrmTransferenciaestoque& f, const QString& t) {
    // Changing the combo box alone does not reload the origin list; the call to the change handler
    // does.
    f.cbTipoEstoque->setCurrentText(t);
    f.cbSetorOrigemChange();
  }
  // Writes each listed item as code|description|origin>destination|quantity|total|kind and id.
  // Four AGUA at a cost of 1 give "222|AGUA|ESTOQUE GERAL>BAR|4|4|M2", where M2 is product 2 and a
  // C would mark an ingredient. The walk leaves the table's cursor at the end, so a test that
  // needs a current row must position it again.
  QStringList lista(TfrmTransferenciaestoque& f) {
    QStringList l;
    db::MemTable& t = *f.cdsTransferencia;
    for (t.First(); !t.Eof(); t.Next())
      l << QStringLiteral("%1|%2|%3>%4|%5|%6|%7%8")
               .arg(t.FieldByName(QStringLiteral("codigo")).AsString(), t.FieldByName(QStringLiteral("descricao")).AsString(),
                    t.FieldByName(QStringLiteral("estoque_origem")).AsString(),
                    t.FieldByName(QStringLiteral("estoque_destino")).AsString(),
                    t.FieldByName(QStringLiteral("qtd_estoque_transferido")).AsString(),
                    t.FieldByName(QStringLiteral("valor_total_produto")).AsString(),
                    t.FieldByName(QStringLiteral("tipo_material")).AsString(),
                    t.FieldByName(QStringLiteral("id_produto")).AsString());
    return l;
  }
  // Idle means that New is the one way forward: the composing controls are disabled and the kind
  // is back on PRODUTOS, whatever was chosen before.
  void esperarIdle(TfrmTransferenciaestoque& f) {
    EXPECT_TRUE(f.btNovo->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{f.cbSetorOrigem, f.cbSetorDestino, f.cbTipoEstoque, f.edCodigo,
                                                      f.btInserir, f.btConfirmarTransferencia, f.btCancelarTransferencia,
                                                      f.edData, f.edHora})
      EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_EQ(f.cbTipoEstoque->currentText(), QStringLiteral("PRODUTOS"));
  }

  DialogoIdentificacao anterior_;
  // Set to false, the next signing request is refused.
  bool confirma_ = true;
  // The permission names asked for, in order, one entry per request.
  QStringList pedidos_;
  std::unique_ptr<ScriptedDialogs> dialogos_;
  // The script answers previews for as long as this object lives, so it is held for the whole test
  // and released first in TearDown.
  std::unique_ptr<kvtest::ModalScript> previa_;
  // Stays empty when no ticket was produced, which is how the failure tests see that nothing was
  // printed.
  QStringList previas_;
};

TEST_F(TransferenciaEstoqueTest, OpensOnlyForAUserWhoSignsAndStartsIdle) {
  // A refused signature must stop the form from being created at all, not just leave it disabled.
  confirma_ = false;
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmTransferenciaestoque"), nullptr), ui::AbortException);
  confirma_ = true;
  auto form = CriarFormulario(QStringLiteral("TfrmTransferenciaestoque"), nullptr);
  auto& f = dynamic_cast<TfrmTransferenciaestoque&>(*form);
  // One request for each of the two creations, the refused one included, and both for the same
  // permission.
  EXPECT_EQ(pedidos_, QStringList(2, QStringLiteral("b_permite_transferencia_estoque")));
  EXPECT_EQ(f.id_usuario, 7);
  EXPECT_EQ(f.nome_usuario, QStringLiteral("MARIA"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Transferência de Estoque"));
  EXPECT_EQ(f.pgPrincipal->currentWidget(), f.tsTransferencia);
  // The fallback width, and the one the ticket of a confirmed transfer is compared at further
  // down.
  EXPECT_EQ(f.numero_colunas_impressora, 48);
  esperarIdle(f);
  EXPECT_EQ(f.edData->date(), kAgora.date());
  // The active sectors of the company, in both lists.
  for (QComboBox* c : {f.cbSetorOrigem, f.cbSetorDestino, f.cbSetorHistorico}) {
    QStringList itens;
    for (int i = 0; i < c->count(); ++i) itens << c->itemText(i);
    EXPECT_EQ(itens, (QStringList{QStringLiteral("ESTOQUE GERAL"), QStringLiteral("BAR"), QStringLiteral("COZINHA")}));
  }

  f.show();
  f.btNovoClick();
  EXPECT_FALSE(f.btNovo->isEnabled());
  // Confirm stays disabled in the composing state until the list holds an item.
  EXPECT_FALSE(f.btConfirmarTransferencia->isEnabled());
  for (QWidget* w : std::initializer_list<QWidget*>{f.cbSetorOrigem, f.cbSetorDestino, f.cbTipoEstoque, f.edCodigo,
                                                    f.btInserir, f.btCancelarTransferencia, f.edData, f.edHora})
    EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(f.cbSetorOrigem->currentText(), QStringLiteral("ESTOQUE GERAL"));
  EXPECT_EQ(f.cbSetorDestino->currentText(), QStringLiteral("ESTOQUE GERAL"));
  EXPECT_EQ(f.edHora->time(), kAgora.time());
  EXPECT_EQ(f.focusWidget(), f.edCodigo);
  // The origin list: the company's products with a row in the sector.
  QStringList origem;
  for (f.qrEstoqueOrigem->First(); !f.qrEstoqueOrigem->Eof(); f.qrEstoqueOrigem->Next())
    origem << f.qrEstoqueOrigem->FieldByName(QStringLiteral("codigo")).AsString() + QLatin1Char('=') +
                  f.qrEstoqueOrigem->FieldByName(QStringLiteral("quantidade")).AsString();
  // Sorted by description, AGUA, CERVEJA, REFRIGERANTE, and not by code. Product 4 is absent for
  // lack of a stock row in the sector, product 9 because of its company.
  EXPECT_EQ(origem, (QStringList{QStringLiteral("222=4"), QStringLiteral("333=5"), QStringLiteral("111=10")}));
  // The code filters it, the description beside the field follows.
  f.edCodigo->setText(QStringLiteral("333"));
  // The filter reacts to the text itself; no key press or leaving of the field is needed.
  EXPECT_EQ(f.qrEstoqueOrigem->RecordCount(), 1);
  EXPECT_EQ(f.lbDescricao->text(), QStringLiteral("CERVEJA"));
  f.edCodigo->clear();
  EXPECT_EQ(f.qrEstoqueOrigem->RecordCount(), 3);
  EXPECT_TRUE(f.lbDescricao->text().isEmpty());
  // Entering the quantity proposes 1.
  QFocusEvent entrada(QEvent::FocusIn);
  // The event is sent straight to the field because real keyboard focus depends on the window
  // being active, which a test run cannot count on.
  QApplication::sendEvent(f.edQuantidade, &entrada);
  EXPECT_DOUBLE_EQ(f.edQuantidade->value(), 1);
}

// Each case starts from an entry that would be accepted and spoils one or two things. The cases
// with two faults fix the order of the checks: kind before origin, origin before quantity,
// quantity before code, and equal sectors before the code lookup.
TEST_F(TransferenciaEstoqueTest, TheInsertChecksRefuseInTheirOrderWithTheFocusOnTheOffendingControl) {
  auto f = novaForm();
  struct Caso {
    const char* nome;
    // Receives the form with a valid entry, one AGUA from ESTOQUE GERAL to BAR, and breaks it.
    std::function<void(TfrmTransferenciaestoque&)> preparar;
    QString mensagem;
    // A function and not a widget pointer, so that the table can be written without tying it to
    // one form.
    std::function<QWidget*(TfrmTransferenciaestoque&)> foco;
  };
  const QString vazio = QStringLiteral("CAMPO PRODUTO OU INGREDIENTE NÃO PODE SER VAZIO");
  const QString semOrigem = QStringLiteral("POR FAVOR PREENCHER O CAMPO SETOR ORIGEM!");
  const QString semDestino = QStringLiteral("POR FAVOR PREENCHER O CAMPO SETOR DESTINO!");
  const QString quantidade = QStringLiteral("QUANTIDADE INVÁLIDA!");
  const QString semCodigo = QStringLiteral("PRODUTO NÃO ENCONTRADO, POR FAVOR INFORME UM PRODUTO!");
  const QString mesmo =
      QStringLiteral("O SETOR ORIGEM NÃO PODE SER O MESMO DO SETOR DESTINO, POR FAVOR VERIFIQUE OS SETORES");
  const QString naoEncontrado = QStringLiteral("PRODUTO NÃO ENCONTRADO!");
  const QString maior = QStringLiteral("A QUANTIDADE A SER TRANSFERIDA É MAIOR QUE O ESTOQUE ATUAL DO PRODUTO!");
  using F = TfrmTransferenciaestoque;
  // Three different causes share the message for a product that is not found: an unknown code, a
  // product without a stock row in the origin and a product of another company. The last two cases
  // show that the limit is exact to the thousandth: 4.001 is already more than 4.
  const std::vector<Caso> casos = {
      {"no kind", [](F& t) { t.cbTipoEstoque->setCurrentIndex(-1); }, vazio, [](F& t) -> QWidget* { return t.cbTipoEstoque; }},
      {"no kind and no origin", [](F& t) { t.cbTipoEstoque->setCurrentIndex(-1); t.cbSetorOrigem->setCurrentIndex(-1); },
       vazio, [](F& t) -> QWidget* { return t.cbTipoEstoque; }},
      {"no origin", [](F& t) { t.cbSetorOrigem->setCurrentIndex(-1); }, semOrigem,
       [](F& t) -> QWidget* { return t.cbSetorOrigem; }},
      {"no origin, no quantity", [](F& t) { t.cbSetorOrigem->setCurrentIndex(-1); t.edQuantidade->setValue(0); },
       semOrigem, [](F& t) -> QWidget* { return t.cbSetorOrigem; }},
      {"no destination", [](F& t) { t.cbSetorDestino->setCurrentIndex(-1); }, semDestino,
       [](F& t) -> QWidget* { return t.cbSetorDestino; }},
      {"no quantity", [](F& t) { t.edQuantidade->setValue(0); }, quantidade,
       [](F& t) -> QWidget* { return t.edQuantidade; }},
      {"no quantity, no code", [](F& t) { t.edQuantidade->setValue(0); t.edCodigo->clear(); }, quantidade,
       [](F& t) -> QWidget* { return t.edQuantidade; }},
      {"blank code", [](F& t) { t.edCodigo->setText(QStringLiteral("  ")); }, semCodigo,
       [](F& t) -> QWidget* { return t.edCodigo; }},
      {"same sectors", [](F& t) { t.cbSetorDestino->setCurrentIndex(0); }, mesmo,
       [](F& t) -> QWidget* { return t.cbSetorDestino; }},
      {"same sectors, unknown code", [](F& t) { t.cbSetorDestino->setCurrentIndex(0); t.edCodigo->setText(QStringLiteral("000")); },
       mesmo, [](F& t) -> QWidget* { return t.cbSetorDestino; }},
      {"unknown code", [](F& t) { t.edCodigo->setText(QStringLiteral("000")); }, naoEncontrado,
       [](F& t) -> QWidget* { return t.edCodigo; }},
      {"no stock row in the origin", [](F& t) { t.edCodigo->setText(QStringLiteral("444")); }, naoEncontrado,
       [](F& t) -> QWidget* { return t.edCodigo; }},
      {"another company's product", [](F& t) { t.edCodigo->setText(QStringLiteral("999")); }, naoEncontrado,
       [](F& t) -> QWidget* { return t.edCodigo; }},
      {"5 of a stock of 4", [](F& t) { t.edQuantidade->setValue(5); }, maior,
       [](F& t) -> QWidget* { return t.edQuantidade; }},
      {"4.001 of a stock of 4", [](F& t) { t.edQuantidade->setValue(4.001); }, maior,
       [](F& t) -> QWidget* { return t.edQuantidade; }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Cancel followed by New wipes what the previous case left in the fields. No question appears,
    // because a refused insert never reaches the list and it is therefore still empty.
    f->btCancelarTransferenciaClick();
    f->btNovoClick();
    f->cbSetorDestino->setCurrentIndex(1);  // BAR
    f->edCodigo->setText(QStringLiteral("222"));
    f->edQuantidade->setValue(1);
    c.preparar(*f);
    dialogos_->expectMessage(kAlerta, c.mensagem);
    // The refusal shows its message and then aborts, so the code after the failed check does not
    // run.
    EXPECT_THROW(f->btInserirClick(), ui::AbortException);
    // The focus goes to the control of the check that fired first, so this also tells apart the
    // cases that share a message.
    EXPECT_EQ(f->focusWidget(), c.foco(*f));
    EXPECT_TRUE(f->cdsTransferencia->IsEmpty());
    EXPECT_FALSE(f->btConfirmarTransferencia->isEnabled());
  }
  // The whole stock of the origin is accepted.
  f->btCancelarTransferenciaClick();
  f->btNovoClick();
  f->cbSetorDestino->setCurrentIndex(1);
  // Four out of four passes: the check refuses more than the stock, not an amount equal to it.
  inserir(*f, QStringLiteral("222"), 4);
  EXPECT_EQ(lista(*f), QStringList{QStringLiteral("222|AGUA|ESTOQUE GERAL>BAR|4|4|M2")});
  // After a successful insert the entry fields are emptied and the focus returns to the code,
  // ready for the next item, while the sectors stay as chosen.
  EXPECT_TRUE(f->edCodigo->text().isEmpty());
  EXPECT_DOUBLE_EQ(f->edQuantidade->value(), 0);
  EXPECT_TRUE(f->lbDescricao->text().isEmpty());
  EXPECT_EQ(f->focusWidget(), f->edCodigo);
  EXPECT_TRUE(f->btConfirmarTransferencia->isEnabled());
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentoestoque")), QStringLiteral("0"));  // memory only
}

// The kind of a transfer is set by the items already listed. The sequence mixes a stale combo box,
// a reloaded list and a repeated product to show which of them decides whether an insert is taken.
TEST_F(TransferenciaEstoqueTest, OneKindPerTransferAndEachItemOnce) {
  auto f = novaForm();
  f->cbSetorDestino->setCurrentIndex(1);
  // The product search lists the active products with stock in the origin and puts the barcode into the code.
  {
    // The search dialog blocks inside btPesquisarClick, so the script has to exist before the
    // click; the enclosing block ends it right afterwards.
    auto busca = kvtest::ModalScript::of<TfrmBuscaRegistro>([](TfrmBuscaRegistro& b) {
      EXPECT_EQ(b.qrBusca->RecordCount(), 3);
      // The row is chosen by its id, 1, yet the code field receives the barcode, 111.
      EXPECT_TRUE(b.qrBusca->Locate(QStringLiteral("mat_001"), 1));
      b.btConfirmaClick();
      return 1;
    });
    f->btPesquisarClick();
  }
  EXPECT_EQ(f->edCodigo->text(), QStringLiteral("111"));
  EXPECT_EQ(f->lbDescricao->text(), QStringLiteral("REFRIGERANTE"));
  EXPECT_EQ(f->focusWidget(), f->edQuantidade);
  inserir(*f, QStringLiteral("111"), 2);
  // Switching the kind without choosing the origin again leaves the product list in place.
  f->cbTipoEstoque->setCurrentText(QStringLiteral("INGREDIENTES"));
  // The combo box says INGREDIENTES but the product list is still loaded, so CERVEJA goes in as a
  // product; the M3 in the final list confirms it.
  inserir(*f, QStringLiteral("333"), 1);
  // Chosen again, the origin lists the ingredients: one of them is refused in a list of products.
  tipo(*f, QStringLiteral("INGREDIENTES"));
  f->edCodigo->setText(QStringLiteral("FAR"));
  // The description proves that the ingredient was found, so the refusal that follows comes from
  // its kind and not from the lookup.
  EXPECT_EQ(f->lbDescricao->text(), QStringLiteral("FARINHA"));
  f->edQuantidade->setValue(1);
  dialogos_->expectMessage(kAlerta,
                           QStringLiteral("O TIPO DE PRODUTO QUE VOCÊ ESTA TENTANDO INSERIR, É DIFERENTE DOS PRODUTOS JÁ"
                                          " SELECIONADAS PARA TRANSFERÊNCIA\r\nSÓ É POSSÍVEL INSERIR UM TIPO DE"
                                          " MATERIAL POR TRANSFERÊNCIA!"));
  EXPECT_THROW(f->btInserirClick(), ui::AbortException);
  EXPECT_EQ(f->focusWidget(), f->edCodigo);
  // A product already listed: refused, and the code, quantity and description cleared.
  tipo(*f, QStringLiteral("PRODUTOS"));
  // 2 listed plus 1 more would still fit the stock of 10. The repeat is refused all the same, and
  // the quantities are not added together.
  f->edCodigo->setText(QStringLiteral("111"));
  f->edQuantidade->setValue(1);
  dialogos_->expectMessage(kAlerta, QStringLiteral("ESSE PRODUTO JÁ FOI TRANSFERIDO, POR FAVOR INSIRA OUTRO PRODUTO!"));
  EXPECT_THROW(f->btInserirClick(), ui::AbortException);
  EXPECT_TRUE(f->edCodigo->text().isEmpty());
  EXPECT_DOUBLE_EQ(f->edQuantidade->value(), 0);
  EXPECT_TRUE(f->lbDescricao->text().isEmpty());
  // The first REFRIGERANTE line keeps its quantity of 2. Totals are quantity times cost: 2 x 2.5 =
  // 5 and 1 x 4 = 4.
  EXPECT_EQ(lista(*f), (QStringList{QStringLiteral("111|REFRIGERANTE|ESTOQUE GERAL>BAR|2|5|M1"),
                                    QStringLiteral("333|CERVEJA|ESTOQUE GERAL>BAR|1|4|M3")}));
}

// Both questions are tried with the answer that keeps the items first and the one that removes
// them second, so the second half works on what the first half left.
TEST_F(TransferenciaEstoqueTest, TheDeleteAndCancelQuestions) {
  auto f = novaForm();
  f->cbSetorDestino->setCurrentIndex(2);  // COZINHA
  inserir(*f, QStringLiteral("111"), 1);
  inserir(*f, QStringLiteral("222"), 1);
  const QString excluir = QStringLiteral("DESEJA REALMENTE EXCLUIR ESSE PRODUTO?");
  // Delete acts on the current row, so the cursor is put on REFRIGERANTE, the first item inserted.
  f->cdsTransferencia->First();
  dialogos_->expectMessage(kAlerta, excluir).answer(ui::Cancel);
  f->btExcluirItemClick();
  EXPECT_EQ(f->cdsTransferencia->RecordCount(), 2);
  dialogos_->expectMessage(kAlerta, excluir).answer(ui::Ok);
  f->btExcluirItemClick();
  EXPECT_EQ(lista(*f), QStringList{QStringLiteral("222|AGUA|ESTOQUE GERAL>COZINHA|1|1|M2")});
  EXPECT_EQ(f->focusWidget(), f->edCodigo);

  const QString descartar = QStringLiteral("DESEJA DESCARTAR A TRANSFERÊNCIA DOS ITENS SELECIONADOS?");
  // Answering No keeps the items but still ends the composing state, so an idle form may hold a
  // list that is not empty.
  dialogos_->expectMessage(QStringLiteral("ATENÇÃO"), descartar).answer(ui::No);
  f->btCancelarTransferenciaClick();
  EXPECT_EQ(f->cdsTransferencia->RecordCount(), 1);  // kept, but the form is idle
  esperarIdle(*f);
  f->btNovoClick();
  // The question comes up again after New, which shows that New did not drop the item kept
  // earlier.
  dialogos_->expectMessage(QStringLiteral("ATENÇÃO"), descartar).answer(ui::Yes);
  f->btCancelarTransferenciaClick();
  EXPECT_TRUE(f->cdsTransferencia->IsEmpty());
  esperarIdle(*f);
  // An empty list: no question.
  f->btNovoClick();
  // No answer is queued here, since an empty list has to cancel without asking.
  f->btCancelarTransferenciaClick();
  esperarIdle(*f);
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentoestoque")), QStringLiteral("0"));
}

// Follows one confirmed transfer through all it touches: movements, history lines, stock per
// sector, ticket, origin list and the history page. The form's date is set to the day before the
// clock's, so each stored time shows which of the two it came from.
TEST_F(TransferenciaEstoqueTest, ATransferOfTwoProductsWritesExitAndEntryPairsWithOneTimestamp) {
  auto f = novaForm();
  f->cbTipoHistorico->setCurrentIndex(0);
  f->cbSetorHistorico->setCurrentIndex(0);
  f->btFiltrarClick();  // the history is open: it is read again after the transfer
  EXPECT_TRUE(f->qrTransferencias->IsEmpty());
  f->cbSetorDestino->setCurrentIndex(1);
  // Three of 10 leaves a remainder and four of 4 empties the origin, so both outcomes show up in
  // the stock below.
  inserir(*f, QStringLiteral("111"), 3);
  inserir(*f, QStringLiteral("222"), 4);
  f->edData->setDate(QDate(2026, 3, 13));
  // The milliseconds are there to show that the movements keep the form's time in full.
  f->edHora->setTime(QTime(14, 30, 0, 125));
  dialogos_->expectMessage(kAlerta, QStringLiteral("PRODUTOS TRANSFERIDOS COM SUCESSO!"));
  f->btConfirmarTransferenciaClick();

  // Each item leaves its origin (recording the destination) and enters the
  // destination, in the name of the user who signed.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat_ws('|', id_material, tipo_movimento, quantidade, id_setor,"
                                 " coalesce(id_setor_destino, 0), id_usuario, valor_custo, valor_venda,"
                                 " to_char(data, 'YYYY-MM-DD HH24:MI:SS.MS')), ',' order by id_movimento)"
                                 " from movimentoestoque")),
            QStringLiteral("1|S|3|1|2|7|0|0|2026-03-13 14:30:00.125,1|E|3|2|0|7|0|0|2026-03-13 14:30:00.125,"
                           "2|S|4|1|2|7|0|0|2026-03-13 14:30:00.125,2|E|4|2|0|7|0|0|2026-03-13 14:30:00.125"));
  // Sorting the type in descending order puts SAIDA ahead of ENTRADA. The empty string in place of
  // a null note matters because concat_ws skips nulls; it is what leaves the closing bar on each
  // line.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat_ws('|', tipo, modulo, id_produto, qtde, total, custo,"
                                 " fornecedor, id_venda, id_vendaitem, usuario, coalesce(obs, '')), ',' order by id_produto, tipo desc)"
                                 " from historico_estoque")),
            QStringLiteral("SAIDA|TRANSFERENCIA|1|3|0|0|-1|-1|-1|7|,ENTRADA|TRANSFERENCIA|1|3|0|0|-1|-1|-1|7|,"
                           "SAIDA|TRANSFERENCIA|2|4|0|0|-1|-1|-1|7|,ENTRADA|TRANSFERENCIA|2|4|0|0|-1|-1|-1|7|"));
  // All four history lines carry the clock's time, not the date typed in the form. PostgreSQL
  // drops the trailing zero, hence .25 for 250 milliseconds.
  EXPECT_EQ(texto(QStringLiteral("select count(distinct data) || ' ' || min(data) from historico_estoque")),
            QStringLiteral("1 2026-03-14 14:30:15.25"));
  // REFRIGERANTE goes from 10 to 7 with 3 in BAR, AGUA from 4 to 0 with 4 in BAR. BAR had no row
  // for either, so the entry creates one, and the emptied origin row stays at 0 and is not
  // removed.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat(id_material, ':', id_setor, '=', quantidade), ','"
                                 " order by id_material, id_setor) from setor_estoque_material where id_empresa = 1")),
            QStringLiteral("1:1=7,1:2=3,2:1=0,2:2=4,3:1=5,3:2=1"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimento_estoque_composicao")), QStringLiteral("0"));

  // The ticket for the cashier printer, signed by MARIA, then the idle state again.
  ASSERT_EQ(previas_.size(), 1);
  // Rebuilt from descriptions and quantities alone, which is all the ticket takes from an item.
  // The milliseconds of the form can be left out since the ticket stops at the minute.
  EXPECT_EQ(previas_[0],
            QStringLiteral("CAIXA|") +
                MontarTicketTransferencia(QStringLiteral("ESTOQUE GERAL"), QStringLiteral("BAR"), QStringLiteral("MARIA"),
                                          QDateTime(QDate(2026, 3, 13), QTime(14, 30)),
                                          {{.descricao = QStringLiteral("REFRIGERANTE"), .quantidade = 3},
                                           {.descricao = QStringLiteral("AGUA"), .quantidade = 4}},
                                          48));
  EXPECT_TRUE(f->cdsTransferencia->IsEmpty());
  esperarIdle(*f);
  // The origin list has been read again after the transfer: it shows 7, not the 10 it was opened
  // with.
  ASSERT_TRUE(f->qrEstoqueOrigem->Locate(QStringLiteral("codigo"), QStringLiteral("111")));
  EXPECT_DOUBLE_EQ(f->qrEstoqueOrigem->FieldByName(QStringLiteral("quantidade")).AsFloat(), 7);
  // The open history shows nothing for today: the transfer is dated the day before.
  EXPECT_TRUE(f->qrTransferencias->Active());
  f->edDataHistorico->setDate(QDate(2026, 3, 13));
  f->btFiltrarClick();
  // Four movement rows make a single transfer with two items: the history groups by the shared
  // timestamp and counts each exit and entry pair once.
  EXPECT_EQ(f->qrTransferencias->RecordCount(), 1);
  EXPECT_EQ(f->qrItensTransferidos->RecordCount(), 2);
}

// Runs a transfer of ingredients end to end. Ingredient 1 and product 1 share an id on purpose, so
// a movement sent to the wrong table would show up in the product stock.
TEST_F(TransferenciaEstoqueTest, IngredientsAreFoundByReferenceCodeOrIdAndMoveInTheirOwnTables) {
  auto f = novaForm();
  f->cbSetorDestino->setCurrentIndex(2);  // COZINHA
  tipo(*f, QStringLiteral("INGREDIENTES"));
  EXPECT_EQ(f->qrEstoqueOrigem->RecordCount(), 3);  // an ingredient without a unit is not listed
  // "1" is both the reference code of SAL and the id of FARINHA, and SAL wins. "2" is nobody's
  // reference code, so it falls through to the id of OVO. "far" finds nothing because the
  // comparison respects case, and "SU" because that ingredient has no unit.
  const struct {
    const char* codigo;
    const char* achado;  // "": none
  } casos[] = {{"FAR", "FARINHA"}, {"1", "SAL"},  // the reference code before the id
               {"2", "OVO"},       {"SU", ""}, {"99", ""}, {"far", ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    f->edCodigo->setText(QString::fromUtf8(c.codigo));
    EXPECT_EQ(f->lbDescricao->text(), QString::fromUtf8(c.achado));
  }
  inserir(*f, QStringLiteral("FAR"), 4);
  // The search puts the chosen ingredient's id into the code field.
  {
    auto busca = kvtest::ModalScript::of<TfrmBuscaRegistro>([](TfrmBuscaRegistro& b) {
      // FARINHA, OVO and SAL: the search leaves out the ingredient without a unit, just as the
      // origin list does.
      EXPECT_EQ(b.qrBusca->RecordCount(), 3);
      EXPECT_TRUE(b.qrBusca->Locate(QStringLiteral("id_composicao"), 2));
      b.btConfirmaClick();
      return 1;
    });
    f->btPesquisarClick();
  }
  EXPECT_EQ(f->edCodigo->text(), QStringLiteral("2"));
  EXPECT_EQ(f->lbDescricao->text(), QStringLiteral("OVO"));
  f->edQuantidade->setValue(6);
  f->btInserirClick();
  // OVO was entered by its id, 2, but is listed under its reference code. The totals are 4 x 4 =
  // 16 and 6 x 0.5 = 3.
  EXPECT_EQ(lista(*f), (QStringList{QStringLiteral("FAR|FARINHA|ESTOQUE GERAL>COZINHA|4|16|C1"),
                                    QStringLiteral("OVO|OVO|ESTOQUE GERAL>COZINHA|6|3|C2")}));
  dialogos_->expectMessage(kAlerta, QStringLiteral("PRODUTOS TRANSFERIDOS COM SUCESSO!"));
  f->btConfirmarTransferenciaClick();
  // Same pairs as for products, an exit that names the destination followed by an entry without
  // one, but in the ingredients' own movement table.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat_ws('|', id_composicao, tipo_movimento, quantidade, id_setor,"
                                 " coalesce(id_setor_destino, 0), id_usuario), ',' order by id_movimento)"
                                 " from movimento_estoque_composicao")),
            QStringLiteral("1|S|4|1|3|7,1|E|4|3|0|7,2|S|6|1|3|7,2|E|6|3|0|7"));
  // FARINHA splits 10 into 6 and 4, and OVO moves all its 6 and leaves a 0 behind. SAL and the
  // ingredient without a unit keep their 3 and 9.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat(id_composicao, ':', id_setor, '=', quantidade), ','"
                                 " order by id_composicao, id_setor) from setor_estoque_composicao")),
            QStringLiteral("1:1=6,1:3=4,2:1=0,2:3=6,5:1=3,6:1=9"));
  // Products and ingredients share this history table, and the ingredient's id goes into
  // id_produto.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(tipo || id_produto, ',' order by id_produto, tipo desc) from historico_estoque")),
            QStringLiteral("SAIDA1,ENTRADA1,SAIDA2,ENTRADA2"));
  // Product 1, which shares its id with ingredient 1, did not move.
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentoestoque")), QStringLiteral("0"));
  EXPECT_EQ(texto(QStringLiteral("select quantidade from setor_estoque_material where id_material = 1 and id_setor = 1")),
            QStringLiteral("10"));
}

// The first item is written without trouble and the second one fails, so an empty movement table
// afterwards can only mean that the whole transfer was rolled back.
TEST_F(TransferenciaEstoqueTest, AFailureAtTheSecondRowLeavesNoMovementAndTheListToConfirmAgain) {
  // The trigger rejects product 2 on insert. It stays in the database after this test, and the
  // next SetUp drops it together with its function.
  ExecutaSQLTexto(QStringLiteral(
      "create function falha_transferencia() returns trigger language plpgsql as $$"
      " begin if new.id_material = 2 then raise exception 'falha no segundo item'; end if; return new; end $$;"
      " create trigger tg_falha_transferencia before insert on movimentoestoque for each row"
      "   execute function falha_transferencia();"));
  auto f = novaForm();
  f->cbSetorDestino->setCurrentIndex(1);
  inserir(*f, QStringLiteral("111"), 3);
  // AGUA has to be the second item: if it came first, nothing would have been written yet and the
  // rollback would go unseen.
  inserir(*f, QStringLiteral("222"), 1);
  // The database error reaches the caller as it is, and no success message is queued because none
  // may appear.
  EXPECT_THROW(f->btConfirmarTransferenciaClick(), db::Error);
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentoestoque")), QStringLiteral("0"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from historico_estoque")), QStringLiteral("0"));
  // The starting quantities, without a row for products 1 or 2 in BAR: the stock changes were
  // undone along with the movements.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat(id_material, ':', id_setor, '=', quantidade), ','"
                                 " order by id_material, id_setor) from setor_estoque_material where id_empresa = 1")),
            QStringLiteral("1:1=10,2:1=4,3:1=5,3:2=1"));
  EXPECT_TRUE(previas_.isEmpty());  // no ticket for what was not written
  // The items survive the failure and Confirm remains enabled, so the operator can try again
  // without typing them in once more.
  EXPECT_EQ(f->cdsTransferencia->RecordCount(), 2);
  EXPECT_TRUE(f->btConfirmarTransferencia->isEnabled());
}

// Takes one list through three refusals and then confirms it. Each refusal has to leave the list
// as it was, because the final confirm works with the item inserted near the start.
TEST_F(TransferenciaEstoqueTest, ConfirmRefusesAnEmptyListMidnightAndAnOriginThatNoLongerHoldsTheQuantity) {
  auto f = novaForm();
  f->cbSetorDestino->setCurrentIndex(1);
  dialogos_->expectMessage(kAlerta, QStringLiteral("NÃO EXISTE PRODUTOS A SEREM TRANSFERIDOS"));
  // The button is disabled while the list is empty, so the handler is called directly to reach its
  // own check.
  EXPECT_THROW(f->btConfirmarTransferenciaClick(), ui::AbortException);
  inserir(*f, QStringLiteral("222"), 4);
  // Midnight exactly counts as a time that was not filled in.
  f->edHora->setTime(QTime(0, 0));
  dialogos_->expectMessage(kAlerta, QStringLiteral("O CAMPO HORARIO NÃO PODE SER VAZIO,POR FAVOR PREENCHA O HORÁRIO DA"
                                                   " TRANSFERÊNCIA"));
  EXPECT_THROW(f->btConfirmarTransferenciaClick(), ui::AbortException);
  EXPECT_EQ(f->focusWidget(), f->edHora);
  // Another terminal sold one meanwhile: the origin holds 3 of the 4 listed.
  f->edHora->setTime(QTime(0, 0, 1));
  // The change bypasses the form, whose own check at insert time passed with 4 in stock. The
  // refusal therefore shows that confirming looks at the stock again; its message adds the name of
  // the item on a second line.
  ExecutaSQLTexto(QStringLiteral("update setor_estoque_material set quantidade = 3 where id_material = 2 and id_setor = 1"));
  dialogos_->expectMessage(kAlerta, QStringLiteral("A QUANTIDADE A SER TRANSFERIDA É MAIOR QUE O ESTOQUE ATUAL DO"
                                                   " PRODUTO!\r\nAGUA"));
  EXPECT_THROW(f->btConfirmarTransferenciaClick(), ui::AbortException);
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentoestoque")), QStringLiteral("0"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from historico_estoque")), QStringLiteral("0"));
  EXPECT_TRUE(previas_.isEmpty());
  // One second past midnight is a time.
  ExecutaSQLTexto(QStringLiteral("update setor_estoque_material set quantidade = 4 where id_material = 2 and id_setor = 1"));
  // With the stock back at 4 the same list goes through without being entered again.
  dialogos_->expectMessage(kAlerta, QStringLiteral("PRODUTOS TRANSFERIDOS COM SUCESSO!"));
  f->btConfirmarTransferenciaClick();
  // Exit and entry share the time, so the distinct values collapse into one.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(distinct to_char(data, 'HH24:MI:SS'), ',') from movimentoestoque")),
            QStringLiteral("00:00:01"));
}

// Writes five transfers that differ in sector, day, hour and kind, and checks which of them each
// filter brings up. The items shown belong to the transfer under the cursor, so the order in which
// the two lists are read matters.
TEST_F(TransferenciaEstoqueTest, TheHistoryPageFiltersBySectorDayAndKind) {
  // Skips the form and its checks, so the timestamp is whatever the test passes; 7 is MARIA, who
  // appears as the user in the expected lines.
  auto lancar = [](QVector<ItemTransferencia> itens, const QDateTime& quando) {
    GravarTransferenciaEstoque(ConexaoPrincipal(), itens, quando, 7);
  };
  const QDate dia(2026, 3, 14);
  // Two items in one call form one transfer, as both get the same timestamp. An item without a
  // kind counts as a product; only the ingredient below has to say "C".
  lancar({{.idProduto = 1, .descricao = "", .idSetorOrigem = 1, .idSetorDestino = 2, .quantidade = 2},
          {.idProduto = 2, .descricao = "", .idSetorOrigem = 1, .idSetorDestino = 2, .quantidade = 1.5}},
         QDateTime(dia, QTime(14, 30)));
  lancar({{.idProduto = 3, .idSetorOrigem = 2, .idSetorDestino = 3, .quantidade = 1}}, QDateTime(dia, QTime(16, 0)));
  lancar({{.idProduto = 1, .tipoMaterial = "C", .idSetorOrigem = 1, .idSetorDestino = 3, .quantidade = 2}},
         QDateTime(dia, QTime(15, 0)));
  // Five seconds into the next day, so a day filter that reached past midnight would pick it up by
  // mistake.
  lancar({{.idProduto = 3, .idSetorOrigem = 1, .idSetorDestino = 3, .quantidade = 1}},
         QDateTime(dia.addDays(1), QTime(0, 0, 5)));

  TfrmTransferenciaestoque f(nullptr);
  f.pgPrincipal->setCurrentWidget(f.tsItensTransferidos);
  EXPECT_EQ(f.edDataHistorico->date(), dia);
  // Without a sector the filter refuses to run, so the history queries have not been opened by it.
  f.cbSetorHistorico->setCurrentIndex(-1);
  dialogos_->expectMessage(kAlerta, QStringLiteral("SETOR NÃO INFORMADO!"));
  EXPECT_THROW(f.btFiltrarClick(), ui::AbortException);

  // Lists the transfers found, or nothing while the query is closed. Walking the query moves the
  // current transfer, and with it the items, to the last one.
  auto transferencias = [&] {
    QStringList l;
    db::Query& q = *f.qrTransferencias;
    if (!q.Active()) return l;
    for (q.First(); !q.Eof(); q.Next())
      l << QStringLiteral("%1 %2 %3>%4 %5")
               .arg(q.FieldByName(QStringLiteral("data_transferencia")).DisplayText(),
                    q.FieldByName(QStringLiteral("horario")).AsString(),
                    q.FieldByName(QStringLiteral("estoque_origem")).AsString(),
                    q.FieldByName(QStringLiteral("estoque_destino")).AsString(),
                    q.FieldByName(QStringLiteral("usuario")).AsString());
    return l;
  };
  // Lists the items of the current transfer, with quantity and total as the form displays them: 2
  // REFRIGERANTE at 2.5 read "2,000 5,00".
  auto itens = [&] {
    QStringList l;
    db::Query& q = *f.qrItensTransferidos;
    if (!q.Active()) return l;
    for (q.First(); !q.Eof(); q.Next())
      l << QStringLiteral("%1 %2 %3 %4")
               .arg(q.FieldByName(QStringLiteral("codigo")).AsString(), q.FieldByName(QStringLiteral("descricao")).AsString(),
                    q.FieldByName(QStringLiteral("quantidade")).DisplayText(),
                    q.FieldByName(QStringLiteral("valor_total")).DisplayText());
    return l;
  };
  // The sector filter looks at the origin: COZINHA only ever receives, so its case is empty
  // although transfers went there that day. On the 14th ESTOQUE GERAL shows the 14:30 transfer
  // under PRODUTOS and the 15:00 one under INGREDIENTES, never both.
  const struct {
    int setor;  // index in the list
    QDate data;
    const char* tipo;
    QStringList transferencias;
    QStringList itensDaPrimeira;
  } casos[] = {
      {0, dia, "PRODUTOS", {"14/03/2026 14:30 ESTOQUE GERAL>BAR MARIA"}, {"111 REFRIGERANTE 2,000 5,00", "222 AGUA 1,500 1,50"}},
      {1, dia, "PRODUTOS", {"14/03/2026 16:00 BAR>COZINHA MARIA"}, {"333 CERVEJA 1,000 4,00"}},
      {2, dia, "PRODUTOS", {}, {}},
      {0, dia, "INGREDIENTES", {"14/03/2026 15:00 ESTOQUE GERAL>COZINHA MARIA"}, {"FAR FARINHA 2,000 8,00"}},
      {0, dia.addDays(1), "PRODUTOS", {"15/03/2026 00:00 ESTOQUE GERAL>COZINHA MARIA"}, {"333 CERVEJA 1,000 4,00"}},
      {0, dia.addDays(-1), "PRODUTOS", {}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.setor << " " << c.data.toString().toStdString() << " " << c.tipo);
    f.cbSetorHistorico->setCurrentIndex(c.setor);
    f.edDataHistorico->setDate(c.data);
    f.cbTipoHistorico->setCurrentText(QString::fromUtf8(c.tipo));
    f.btFiltrarClick();
    // Has to come before the list of transfers, which would move the cursor away from the first
    // one.
    EXPECT_EQ(itens(), c.itensDaPrimeira);  // those of the first transfer, the current one after filtering
    EXPECT_EQ(transferencias(), c.transferencias);
  }
  // Two transfers of one sector and day, each with its own items.
  lancar({{.idProduto = 3, .idSetorOrigem = 1, .idSetorDestino = 2, .quantidade = 2}}, QDateTime(dia, QTime(9, 15, 30)));
  f.cbSetorHistorico->setCurrentIndex(0);
  f.edDataHistorico->setDate(dia);
  f.cbTipoHistorico->setCurrentText(QStringLiteral("PRODUTOS"));
  f.btFiltrarClick();
  // This transfer was written last but comes first, because the list is sorted by time and 09:15
  // precedes 14:30.
  EXPECT_EQ(itens(), QStringList{"333 CERVEJA 2,000 8,00"});
  EXPECT_EQ(transferencias(), (QStringList{"14/03/2026 09:15 ESTOQUE GERAL>BAR MARIA",
                                           "14/03/2026 14:30 ESTOQUE GERAL>BAR MARIA"}));
  // The cursor was left at the end by the listing above, so it goes back to the first transfer and
  // one step on. The items follow the move without another filter click.
  f.qrTransferencias->First();
  f.qrTransferencias->Next();
  EXPECT_EQ(itens(), (QStringList{"111 REFRIGERANTE 2,000 5,00", "222 AGUA 1,500 1,50"}));
}

// Checks that the stock is read after waiting for the other sale's lock. The sale leaves 4 - 3 =
// 1, so a transfer of 4 must be refused; a check made before the wait would still have seen 4 and
// taken the stock below zero.
TEST_F(TransferenciaEstoqueTest, ATransferWaitsForASaleOfTheSameStockAndThenSeesWhatIsLeft) {
  // Three sessions are needed: this one sells, the next one watches, and conn() makes the
  // transfer. A session never waits for its own row locks, so the sale cannot share the connection
  // of the transfer.
  auto outra = database().connect();
  auto observador = database().connect();
  // Another terminal is selling 3 of the 4 in the origin and has not committed yet.
  outra->StartTransaction();
  // The open transaction keeps the AGUA row of the origin locked until the Commit below.
  outra->execScript(QStringLiteral(
      "update setor_estoque_material set quantidade = quantidade - 3 where id_material = 2 and id_setor = 1"));
  // Product 1 is free and has enough stock, so it shows whether an item that could have moved is
  // held back with the refused one. Only AGUA needs a description, as that is what the exception
  // is read for.
  const QVector<ItemTransferencia> itens = {
      {.idProduto = 1, .idSetorOrigem = 1, .idSetorDestino = 2, .quantidade = 1},
      {.idProduto = 2, .descricao = QStringLiteral("AGUA"), .idSetorOrigem = 1, .idSetorDestino = 2, .quantidade = 4}};
  QString recusado;
  // The first function runs into the lock held by the sale, and the second one commits the sale so
  // that it can go on.
  const QString erro = kvtest::ConcorrerComBloqueio(
      *observador, conn(),
      [&] {
        try {
          GravarTransferenciaEstoque(conn(), itens, kAgora, 7);
        } catch (const EstoqueInsuficienteTransferencia& e) {
          // The exception carries the item that fell short, which is how a caller can name it in a
          // message.
          recusado = e.item.descricao;
        }
      },
      [&] { outra->Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_EQ(recusado, QStringLiteral("AGUA"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentoestoque")), QStringLiteral("0"));
  // AGUA shows the sale alone, 1 left, and REFRIGERANTE still has its 10 with no row in BAR: the
  // refusal covers the whole transfer.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat(id_material, ':', id_setor, '=', quantidade), ','"
                                 " order by id_material, id_setor) from setor_estoque_material where id_material < 3")),
            QStringLiteral("1:1=10,2:1=1"));
  // What is left can be moved.
  GravarTransferenciaEstoque(conn(), {itens[0], {.idProduto = 2, .idSetorOrigem = 1, .idSetorDestino = 2, .quantidade = 1}},
                             kAgora, 7);
  // One of each moves: 10 becomes 9 and 1, and the last AGUA leaves a 0 in the origin. The refused
  // attempt has left nothing on the connection that gets in the way of a new transfer.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat(id_material, ':', id_setor, '=', quantidade), ','"
                                 " order by id_material, id_setor) from setor_estoque_material where id_material < 3")),
            QStringLiteral("1:1=9,1:2=1,2:1=0,2:2=1"));
}

}  // namespace
