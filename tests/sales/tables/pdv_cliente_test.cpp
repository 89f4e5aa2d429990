// The sale customer dialog against the real server: the required mode, blocked
// customers (at construction and at confirmation), the receivables warning of
// the session's company, the search and the record form filling the customer,
// and the CPF and name the caller gave or the operator typed.
#include <gtest/gtest.h>

#include "dialogos_apoio.h"
#include "platform/ui/db/Acao.h"
#include "sales/tables/TfrmPDVCliente.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "support/CadastroClienteTeste.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"

namespace {

const QString kBloqueio = QStringLiteral(
    "Não é possível abrir a venda para este cliente pois o mesmo encontra-se BLOQUEADO! Motivo do bloqueio:\n"
    "CHEQUE SEM FUNDO");

class PDVClienteTest : public kvtest::DialogoVendaTest {
 protected:
  void SetUp() override {
    DialogoVendaTest::SetUp();
    ExecutaSQLTexto(QStringLiteral(
        "delete from creceber; delete from clientes; delete from empresas where emp_001 = 2;"
        "insert into empresas (emp_001, emp_002, emp_004) values (2, 'FILIAL', '12345678000271');"
        "insert into clientes (cli_001, emp_001, cli_002, cli_004, cli_012, cep_004, cli_008, cep_003, cidade_desc,"
        "                      cid_001, sit_001, obs_bloqueio) values"
        " (301, 1, 'MARIA SOUZA', '111.444.777-35', '1133334444', 'RUA A', '10', 'CENTRO', 'SANTOS', 3, 4, null),"
        " (302, 1, 'JOAO DEVEDOR', '222', null, null, null, null, null, null, 5, 'CHEQUE SEM FUNDO'),"
        " (303, 1, 'PEDRO LIMA', '333', '1155556666', null, null, null, '', 2, 4, null),"
        " (304, 1, 'MARIA INATIVA', '444', null, null, null, null, null, null, 3, null),"
        " (301, 2, 'MARIA DA FILIAL', '555', null, null, null, null, null, null, 4, null);"
        "insert into creceber (id_empresa, id_cliente, id_situacao, status, valor) values"
        " (1, 301, 4, 0, 10), (1, 301, 4, 0, 20), (1, 301, 4, null, 30),"  // no status: not counted
        " (1, 301, 4, 0, 40), (1, 301, 7, 0, 50), (1, 301, 4, 2, 60),"
        " (2, 301, 4, 0, 70), (2, 301, 4, 0, 80);"));
  }

  // The dialog as the caller makes it, shown (FormShow) and ready.
  static std::unique_ptr<TfrmPDVCliente> abrir(int id = 0, const QString& cpf = {}, const QString& nome = {},
                                               bool obrigatorio = false) {
    auto d = CriarFormulario(QStringLiteral("TfrmPDVCliente"), nullptr, {id, cpf, nome});
    std::unique_ptr<TfrmPDVCliente> f(dynamic_cast<TfrmPDVCliente*>(d.release()));
    f->setProperty("Obrigatorio", obrigatorio);
    f->FormShow();
    return f;
  }
  static void codigo(TfrmPDVCliente& f, int id) {
    f.edIDCliente->setText(QString::number(id));
    f.edIDClienteExit();
  }
};

TEST_F(PDVClienteTest, RequiredModeAcceptsACpfOrANameAloneAndRefusesTheReservedNames) {
  struct Caso {
    bool obrigatorio;
    const char* cpf;
    const char* nome;
    bool aceito;
  } casos[] = {
      {true, "123.456.789-09", "", true},
      {true, "", "Maria", true},
      {true, "", "CONSUMIDOR FINAL", false},
      {true, "", "NAO IDENTIFICADO", false},
      {true, "", "  ", false},
      {false, "", "", true},  // not required: nothing needed
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.cpf) + "/" + c.nome);
    auto f = abrir(0, {}, {}, c.obrigatorio);
    f->edCPF->setText(QString::fromUtf8(c.cpf));
    f->edNomeCliente->setText(QString::fromUtf8(c.nome));
    ScriptedDialogs d;
    if (!c.aceito) d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cliente é obrigatório, verifique..."));
    f->btConfirmaClick();
    EXPECT_EQ(f->Fechado(), c.aceito);
    EXPECT_EQ(f->property("Tag").toInt(), c.aceito ? 1 : 0);
    if (c.aceito) {
      EXPECT_EQ(f->property("id_cliente").toInt(), 0);
      EXPECT_EQ(f->property("cpf").toString(), QString::fromUtf8(c.cpf));
      EXPECT_EQ(f->property("nome_cliente").toString(), QString::fromUtf8(c.nome));
    }
  }
}

TEST_F(PDVClienteTest, ABlockedCustomerIsRefusedAtCreationAndAtConfirmation) {
  kvtest::ModalScript modal([](QDialog&) { return 1; });
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), kBloqueio);
    bool continuou = false;
    dbui::ExecutarAcao([&] {
      auto f = CriarFormulario(QStringLiteral("TfrmPDVCliente"), nullptr, {302, QString(), QString()});
      continuou = true;
    });
    EXPECT_FALSE(continuou);  // no dialog, the caller's handler ended quietly
  }
  EXPECT_TRUE(modal.shown().isEmpty());

  // Looked up in the dialog: the lookup stops with the message, the customer stays loaded ...
  auto f = abrir(0, {}, {}, true);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), kBloqueio).times(2);
  EXPECT_EQ(f->PesquisarCliente(), TfrmPDVCliente::Busca::Vazio);
  codigo(*f, 302);
  EXPECT_EQ(f->id_cliente, 302);
  // ... and the confirmation of a required customer refuses him.
  f->btConfirmaClick();
  EXPECT_FALSE(f->Fechado());
  EXPECT_EQ(f->Tag, 0);
}

TEST_F(PDVClienteTest, TheReceivablesLabelCountsTheSessionCompanysReceivables) {
  struct Caso {
    int empresa, cliente;
    const char* rotulo;
  } casos[] = {
      {1, 301, "Existem 3 contas pendentes."},
      {2, 301, "Existem 2 contas pendentes."},  // the same code in the other company
      {1, 303, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.empresa * 1000 + c.cliente);
    Projeto.iEmp = c.empresa;
    auto f = abrir();
    codigo(*f, c.cliente);
    EXPECT_EQ(f->id_cliente, c.cliente);
    EXPECT_EQ(f->LblClienteReceber->text(), QString::fromLatin1(c.rotulo));
  }
  // Given by the caller, the customer is looked up at once; showing empties the label.
  Projeto.iEmp = 1;
  auto d = CriarFormulario(QStringLiteral("TfrmPDVCliente"), nullptr, {301, QString(), QString()});
  auto& f = dynamic_cast<TfrmPDVCliente&>(*d);
  EXPECT_EQ(f.LblClienteReceber->text(), QStringLiteral("Existem 3 contas pendentes."));
  f.FormShow();
  EXPECT_TRUE(f.LblClienteReceber->text().isEmpty());
}

TEST_F(PDVClienteTest, TheSearchFillsTheCustomer) {
  kvtest::ModalScript modal([](QDialog& d) {
    auto& busca = dynamic_cast<TfrmBuscaRegistro&>(d);
    auto& q = *busca.qrBusca;
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next())
      linhas << q.FieldByName(QStringLiteral("cli_002")).AsString() + QStringLiteral(" / ") +
                    q.FieldByName(QStringLiteral("cidade")).AsString();
    // Active customers of the company, the city from the text or else from the city table.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("MARIA SOUZA / SANTOS"), QStringLiteral("PEDRO LIMA / CAMPINAS")}));
    EXPECT_EQ(busca.cbCampoFiltro->currentText(), QStringLiteral("Nome"));
    busca.cbCampoFiltro->setCurrentIndex(2);  // by city
    busca.edBusca->setText(QStringLiteral("CAMP"));
    busca.btPesquisarClick();
    EXPECT_EQ(q.RecordCount(), 1);
    busca.btConfirmaClick();
    return busca.result();
  });
  auto f = abrir();
  int f2 = Qt::Key_F2;
  f->FormKeyDown(f2, Qt::NoModifier);
  EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmBuscaRegistro")});
  EXPECT_EQ(f->edIDCliente->text(), QStringLiteral("303"));
  EXPECT_EQ(f->edNomeCliente->text(), QStringLiteral("PEDRO LIMA"));
  EXPECT_EQ(f->edCPF->text(), QStringLiteral("333"));
  f->btConfirmaClick();
  EXPECT_EQ(f->id_cliente, 303);
  EXPECT_EQ(f->cpf, QStringLiteral("333"));
}

TEST_F(PDVClienteTest, TheRecordFormFillsTheCustomerItSaved) {
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmDetalheCliente"),
                                       [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                                         EXPECT_EQ(args.value(0).toInt(), 0);  // a new customer
                                         return kvtest::CadastroClienteTeste::Criar(owner, args);
                                       });
  bool salvar = false;
  kvtest::ModalScript modal([&](QDialog& d) {
    auto& cadastro = dynamic_cast<TfrmModeloCadastroSimples&>(d);
    if (!salvar) {
      cadastro.btCancelarClick();
      return 0;
    }
    cadastro.qrCadastro->FieldByName(QStringLiteral("cli_002")).setAsString(QStringLiteral("CLIENTE NOVO"));
    cadastro.qrCadastro->FieldByName(QStringLiteral("cli_004")).setAsString(QStringLiteral("777"));
    cadastro.btSalvarClick();
    return 1;
  });
  auto f = abrir();
  f->btCadastrarClick();  // closed without saving: nothing changes
  EXPECT_TRUE(f->edIDCliente->text().isEmpty());
  EXPECT_EQ(f->id_cliente, 0);

  salvar = true;
  f->btCadastrarClick();
  EXPECT_EQ(modal.shown().size(), 2);
  int novo = 0;
  ASSERT_TRUE(BuscarInteiro(novo, QStringLiteral("select cli_001 from clientes where cli_002 = 'CLIENTE NOVO'")));
  EXPECT_EQ(f->edIDCliente->text(), QString::number(novo));
  EXPECT_EQ(f->edNomeCliente->text(), QStringLiteral("CLIENTE NOVO"));
  EXPECT_EQ(f->edCPF->text(), QStringLiteral("777"));
  f->btConfirmaClick();
  EXPECT_EQ(f->id_cliente, novo);
  SubstituirFormulario(QStringLiteral("TfrmDetalheCliente"), anterior);
}

TEST_F(PDVClienteTest, ACpfGivenOrTypedIsKeptWhenTheCustomersOwnDiffers) {
  // Given with the customer: the CPF and the name given stay.
  auto f = abrir(301, QStringLiteral("999.999.999-99"), QStringLiteral("FULANO"));
  EXPECT_EQ(f->id_cliente, 301);
  EXPECT_EQ(f->edCPF->text(), QStringLiteral("999.999.999-99"));
  EXPECT_EQ(f->edNomeCliente->text(), QStringLiteral("FULANO"));
  EXPECT_EQ(f->edEndereco->text(), QStringLiteral("RUA A"));
  f->btConfirmaClick();
  EXPECT_EQ(f->property("id_cliente").toInt(), 301);
  EXPECT_EQ(f->property("cpf").toString(), QStringLiteral("999.999.999-99"));
  EXPECT_EQ(f->property("nome_cliente").toString(), QStringLiteral("FULANO"));

  // Without a CPF the customer's own fill both fields; another customer looked
  // up then replaces what the dialog filled in, but not what was typed.
  auto g = abrir(301);
  EXPECT_EQ(g->edCPF->text(), QStringLiteral("111.444.777-35"));
  EXPECT_EQ(g->edNomeCliente->text(), QStringLiteral("MARIA SOUZA"));
  codigo(*g, 303);
  EXPECT_EQ(g->edCPF->text(), QStringLiteral("333"));
  EXPECT_EQ(g->edNomeCliente->text(), QStringLiteral("PEDRO LIMA"));
  g->edCPF->setText(QStringLiteral("12.345.678/0001-95"));
  codigo(*g, 301);
  EXPECT_EQ(g->edCPF->text(), QStringLiteral("12.345.678/0001-95"));
  EXPECT_EQ(g->edNomeCliente->text(), QStringLiteral("PEDRO LIMA"));
  EXPECT_EQ(g->id_cliente, 301);
}

TEST_F(PDVClienteTest, AnUnknownCodeClearsTheCustomer) {
  auto f = abrir(301);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cliente não encontrado!"));
  for (int id : {999, 304}) {  // no such customer; an inactive one is still found by code
    SCOPED_TRACE(id);
    codigo(*f, id);
  }
  EXPECT_EQ(f->id_cliente, 304);
  EXPECT_EQ(d.shown().size(), 1u);
  codigo(*f, 301);
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cliente não encontrado!"));
  codigo(*f, 999);
  EXPECT_EQ(f->id_cliente, 0);
  EXPECT_TRUE(f->edIDCliente->text().isEmpty());
  // What the dialog had filled in from the customer goes with him.
  EXPECT_TRUE(f->edCPF->text().isEmpty());
  f->btConfirmaClick();
  EXPECT_EQ(f->id_cliente, 0);
  EXPECT_EQ(f->Tag, 1);
}

TEST_F(PDVClienteTest, ACodeTypedAndConfirmedIsLookedUpFirst) {
  auto f = abrir();
  f->edIDCliente->setText(QStringLiteral("301"));
  f->btConfirmaClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(f->id_cliente, 301);
  EXPECT_EQ(f->nome_cliente, QStringLiteral("MARIA SOUZA"));
  f->edIDCliente->setText(QStringLiteral("303"));
  f->edIDClienteExit();  // the focus leaving a closed dialog looks nothing up
  EXPECT_EQ(f->id_cliente, 301);

  auto g = abrir();
  g->edIDCliente->setText(QStringLiteral("999"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cliente não encontrado!"));
  g->btConfirmaClick();  // stays open on the message
  EXPECT_FALSE(g->Fechado());
  g->btConfirmaClick();  // now without a customer
  EXPECT_EQ(g->Tag, 1);
  EXPECT_EQ(g->id_cliente, 0);
}

}  // namespace
