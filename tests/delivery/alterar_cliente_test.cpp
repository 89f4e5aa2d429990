// The delivery customer picker: the phone and name searches (one routine with
// the panel's), registering a customer through a stand-in record form, the
// close question, and the panel's "Alterar Cliente" through it.
#include "delivery/BuscaClienteDelivery.h"
#include "delivery/TfrmAlterarCliente.h"
#include "delivery_apoio.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "support/CadastroClienteTeste.h"

namespace kvtest {
namespace {

// The customer record form as far as the picker relies on it.

class AlterarClienteTest : public DeliveryFixture {
 protected:
  void SetUp() override {
    DeliveryFixture::SetUp();
    ExecutaSQLTexto(QStringLiteral(
        "insert into clientes (cli_001, emp_001, cli_002, cli_012, cli_013, cli_014, celular1, cep_004, cli_008,"
        " sit_001) values"
        " (1, 1, 'MARIA SOUZA', '(11) 9876-5432', null, null, null, 'RUA A', '10', 4),"
        " (2, 1, 'MARCOS BLOQUEADO', null, '11 3333 4444', null, null, 'RUA B', '2', 5),"
        " (3, 2, 'MARTA DA FILIAL', null, null, '98765-4321', null, 'RUA C', '3', 4),"
        " (4, 1, 'MARINA INATIVA', '1198765432', null, null, null, null, null, 3),"
        " (5, 1, 'ANA 50%', null, null, null, '998877665', null, null, 4),"
        " (6, 1, 'ABEL', '(11) 99876-5432', null, null, null, null, null, 4);"));
    anterior_ = SubstituirFormulario(QStringLiteral("TfrmDetalheCliente"), &CadastroClienteTeste::Criar);
  }
  void TearDown() override {
    SubstituirFormulario(QStringLiteral("TfrmDetalheCliente"), anterior_);
    DeliveryFixture::TearDown();
  }

  static QStringList nomes(TfrmAlterarCliente& f) {
    QStringList r;
    auto& q = *f.qrClientes;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QStringLiteral("nome")).AsString();
    q.First();
    return r;
  }
  static void digitar(TfrmAlterarCliente& f, const QString& texto) {
    f.edFiltro->setText(texto);
    f.edFiltroChange();
  }
  static void enter(TfrmAlterarCliente& f) {
    int k = Qt::Key_Return;
    f.edFiltroKeyDown(k, Qt::NoModifier);
  }
  std::unique_ptr<TfrmAlterarCliente> abrir(const QString& atual = QStringLiteral("CLIENTE ATUAL")) {
    auto f = std::make_unique<TfrmAlterarCliente>(nullptr);
    f->setProperty("ClienteSelecionado", atual);
    f->FormShow();
    f->edFiltroEnter();
    return f;
  }

  CriadorFormulario anterior_;
};

TEST_F(AlterarClienteTest, ThePhoneSearchRoutine) {
  struct Caso {
    const char* digitado;
    const char* procurado;
  } casos[] = {
      {"99876-5432", "98765432"},          // nine characters once cleaned: the leading 9 goes
      {"(11) 98765-4321", "11 987654321"},  // brackets and hyphens go, the blank stays
      {"33334444", "33334444"},
      {"123456789", "23456789"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(NumeroBuscaTelefone(QString::fromLatin1(c.digitado)), QString::fromLatin1(c.procurado)) << c.digitado;
  const FiltroBuscaCliente cadastro = MontarBuscaTelefone(QStringLiteral("998765432"), ColunasTelefone::Cadastro);
  EXPECT_EQ(cadastro.filtro, QStringLiteral("%98765432%"));
  EXPECT_TRUE(cadastro.condicao.contains(QStringLiteral("cli_014")));
  EXPECT_FALSE(cadastro.condicao.contains(QStringLiteral("celular1")));
  const FiltroBuscaCliente painel = MontarBuscaTelefone(QStringLiteral("998765432"), ColunasTelefone::Celulares);
  EXPECT_TRUE(painel.condicao.contains(QStringLiteral("celular2")));
  EXPECT_EQ(MontarBuscaNome(QStringLiteral("50%")).filtro, QStringLiteral("50\\%%"));

  // On the server: the picker compares the three phones, the panel's search the mobiles too.
  const auto achados = [](const FiltroBuscaCliente& b) {
    QStringList r;
    auto q = AbrirConsulta(QStringLiteral("select cli_002 from clientes where sit_001 in (4, 5) %1 order by cli_002")
                               .arg(b.condicao),
                           {QVariant(b.filtro)});
    for (q->First(); !q->Eof(); q->Next()) r << q->Fields(0).AsString();
    return r;
  };
  EXPECT_TRUE(achados(MontarBuscaTelefone(QStringLiteral("98877665"), ColunasTelefone::Cadastro)).isEmpty());
  EXPECT_EQ(achados(MontarBuscaTelefone(QStringLiteral("98877665"), ColunasTelefone::Celulares)),
            QStringList{QStringLiteral("ANA 50%")});
  EXPECT_EQ(achados(MontarBuscaTelefone(QStringLiteral("(11) 3333-4444"), ColunasTelefone::Cadastro)),
            QStringList{});  // the blank left inside does not read as the stored number
  EXPECT_EQ(achados(MontarBuscaTelefone(QStringLiteral("3333-4444"), ColunasTelefone::Cadastro)),
            QStringList{QStringLiteral("MARCOS BLOQUEADO")});
}

TEST_F(AlterarClienteTest, AMatchingPhoneTakesTheFirstByNameAndConfirmsAtOnce) {
  ScriptedDialogs d;
  auto f = abrir();
  EXPECT_EQ(f->lbSelecionado->text(), QStringLiteral("SELECIONADO: CLIENTE ATUAL"));
  EXPECT_EQ(f->FIdClienteSelecionado, -1);
  EXPECT_FALSE(f->cxGridClientes->isVisibleTo(f.get()));
  // 99876-5432 is searched as 98765432 inside the stored phones, brackets,
  // blanks and hyphens ignored: ABEL, MARIA SOUZA and MARTA (another company);
  // the inactive customer is not listed.
  f->edFiltro->setText(QStringLiteral("99876-5432"));
  enter(*f);
  EXPECT_EQ(nomes(*f), (QStringList{QStringLiteral("ABEL"), QStringLiteral("MARIA SOUZA"),
                                    QStringLiteral("MARTA DA FILIAL")}));
  EXPECT_TRUE(f->Fechado());
  EXPECT_TRUE(f->FConfirmouAlteracao);
  EXPECT_EQ(f->FIdClienteSelecionado, 6);
  EXPECT_EQ(f->FClienteSelecionado, QStringLiteral("ABEL"));
  EXPECT_EQ(f->edFiltro->text(), QStringLiteral("NOME: ABEL"));

  // Another length is searched whole, also in the second phone; blocked customers are found.
  auto g = abrir();
  g->edFiltro->setText(QStringLiteral("33334444"));
  enter(*g);
  EXPECT_EQ(g->FIdClienteSelecionado, 2);
  EXPECT_TRUE(g->FConfirmouAlteracao);
}

TEST_F(AlterarClienteTest, TheNameSearchListsAsTypedAndEnterTakesTheRow) {
  ScriptedDialogs d;
  auto f = abrir();
  digitar(*f, QStringLiteral("MAR"));
  EXPECT_TRUE(f->cxGridClientes->isVisibleTo(f.get()));
  EXPECT_EQ(nomes(*f), (QStringList{QStringLiteral("MARCOS BLOQUEADO"), QStringLiteral("MARIA SOUZA"),
                                    QStringLiteral("MARTA DA FILIAL")}));
  EXPECT_FALSE(f->Fechado());
  // A number typed does not search by name; an empty box hides the list.
  digitar(*f, QStringLiteral("1133"));
  EXPECT_EQ(nomes(*f).size(), 3);
  digitar(*f, QString());
  EXPECT_FALSE(f->cxGridClientes->isVisibleTo(f.get()));
  // Wildcards typed are searched for.
  digitar(*f, QStringLiteral("ANA 50%"));
  EXPECT_EQ(nomes(*f), QStringList{QStringLiteral("ANA 50%")});
  digitar(*f, QStringLiteral("%"));
  EXPECT_TRUE(nomes(*f).isEmpty());
  // Enter with rows takes the current row and confirms.
  digitar(*f, QStringLiteral("MAR"));
  ASSERT_TRUE(f->qrClientes->Locate(QStringLiteral("cli_001"), 2));
  enter(*f);
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(f->FIdClienteSelecionado, 2);
  EXPECT_EQ(f->FClienteSelecionado, QStringLiteral("MARCOS BLOQUEADO"));
  EXPECT_TRUE(f->FConfirmouAlteracao);
}

TEST_F(AlterarClienteTest, AnUnknownPhoneRegistersTheCustomerThroughTheRecordForm) {
  ScriptedDialogs d;
  QString telefoneRecebido;
  ModalScript modal([&](QDialog& dlg) {
    auto& c = dynamic_cast<TfrmModeloCadastroSimples&>(dlg);
    telefoneRecebido = c.qrCadastro->FieldByName(QStringLiteral("cli_012")).AsString();
    c.qrCadastro->FieldByName(QStringLiteral("cli_002")).setAsString(QStringLiteral("NOVA CLIENTE"));
    c.btSalvarClick();
    return 1;
  });
  auto f = abrir();
  d.expectQuestion(QStringLiteral("Telefone não encontrado, gostaria de cadastrar?")).answer(ui::Yes);
  f->edFiltro->setText(QStringLiteral("1155550000"));
  enter(*f);
  EXPECT_EQ(modal.shown().size(), 1);
  EXPECT_EQ(telefoneRecebido, QStringLiteral("1155550000"));
  int novo = 0;
  ASSERT_TRUE(BuscarInteiro(novo, QStringLiteral("select cli_001 from clientes where cli_002 = 'NOVA CLIENTE'"
                                                 " and cli_012 = '1155550000'")));
  EXPECT_EQ(f->FIdClienteSelecionado, novo);
  EXPECT_EQ(f->FClienteSelecionado, QStringLiteral("NOVA CLIENTE"));
  EXPECT_TRUE(f->FConfirmouAlteracao);
  EXPECT_TRUE(f->Fechado());

  // The record form closed without saving: nothing is chosen and the dialog stays open
  // (then the same Enter asks the close question, answered No).
  modal.setHandler([](QDialog& dlg) {
    dynamic_cast<TfrmModeloCadastroSimples&>(dlg).btCancelarClick();
    return 0;
  });
  auto g = abrir();
  d.expectQuestion(QStringLiteral("Telefone não encontrado, gostaria de cadastrar?")).answer(ui::Yes);
  d.expectQuestion(QStringLiteral("Nenhum cliente foi selecionado, deseja fechar esta tela?")).answer(ui::No);
  g->edFiltro->setText(QStringLiteral("1155551111"));
  enter(*g);
  EXPECT_FALSE(g->Fechado());
  EXPECT_EQ(g->FIdClienteSelecionado, -1);
}

TEST_F(AlterarClienteTest, AnUnknownNameOffersTheRegistrationWithTheNameAndTheCloseQuestion) {
  ScriptedDialogs d;
  QString nomeRecebido, telefoneRecebido;
  ModalScript modal([&](QDialog& dlg) {
    auto& c = dynamic_cast<TfrmModeloCadastroSimples&>(dlg);
    nomeRecebido = c.qrCadastro->FieldByName(QStringLiteral("cli_002")).AsString();
    telefoneRecebido = c.qrCadastro->FieldByName(QStringLiteral("cli_012")).AsString();
    c.btCancelarClick();
    return 0;
  });
  auto f = abrir();
  digitar(*f, QStringLiteral("ZULMIRA"));
  d.expectQuestion(QStringLiteral("Nome não encontrado, gostaria de cadastrar?")).answer(ui::Yes);
  d.expectMessage(QStringLiteral("ZandriFood - Pergunta"),
                  QStringLiteral("Nenhum cliente foi selecionado, deseja fechar esta tela?"))
      .answer(ui::Yes);
  enter(*f);
  // A typed name goes to the new customer's name, not to its phone.
  EXPECT_EQ(nomeRecebido, QStringLiteral("ZULMIRA"));
  EXPECT_TRUE(telefoneRecebido.isEmpty());
  EXPECT_TRUE(f->Fechado());
  EXPECT_FALSE(f->FConfirmouAlteracao);

  // "Confirmar" with nothing chosen, answered No, keeps the dialog; Esc closes without a choice.
  auto g = abrir();
  d.expectQuestion(QStringLiteral("Nenhum cliente foi selecionado, deseja fechar esta tela?")).answer(ui::No);
  g->btConfirmarClick();
  EXPECT_FALSE(g->Fechado());
  int esc = Qt::Key_Escape;
  g->edFiltroKeyDown(esc, Qt::NoModifier);
  EXPECT_TRUE(g->Fechado());
  EXPECT_FALSE(g->FConfirmouAlteracao);
}

TEST_F(AlterarClienteTest, ThePanelWritesTheConfirmedCustomerIntoTheOrder) {
  pedido({.id = 300, .minutos = 5});
  ScriptedDialogs d;
  auto painel = abrirPainel();
  ASSERT_TRUE(painel->FCdsDelivery->Locate(QStringLiteral("ID_VENDA"), 300));
  QString atual;
  auto modal = ModalScript::of<TfrmAlterarCliente>([&](TfrmAlterarCliente& f) {
    atual = f.lbSelecionado->text();
    EXPECT_FALSE(painel->Timer1->Enabled());
    f.edFiltro->setText(QStringLiteral("33334444"));
    int k = Qt::Key_Return;
    f.edFiltroKeyDown(k, Qt::NoModifier);
    return 1;
  });
  painel->AlterarClienteClick();
  EXPECT_EQ(atual, QStringLiteral("SELECIONADO: MARIA SOUZA"));
  int cliente = 0;
  BuscarInteiro(cliente, QStringLiteral("select cli_001 from venda where ven_001 = 300"));
  EXPECT_EQ(cliente, 2);
  EXPECT_TRUE(painel->Timer1->Enabled());
  ASSERT_TRUE(painel->FCdsDelivery->Locate(QStringLiteral("ID_VENDA"), 300));
  EXPECT_EQ(painel->FCdsDelivery->FieldByName(QStringLiteral("NOME_CLIENTE")).AsString(),
            QStringLiteral("MARCOS BLOQUEADO"));
}

}  // namespace
}  // namespace kvtest
