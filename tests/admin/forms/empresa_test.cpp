// The company data screen: load, unlock, postal code and city look-ups, the
// public CNPJ lookup and the save of company 1.
#include <gtest/gtest.h>

#include "admin/RegistroFormularios.h"
#include "admin/forms/TfrmConfiguracaoEmpresa.h"
#include "admin/forms/TfrmSenhaConfig.h"
#include "platform/ini/IniFile.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Terminal.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/ServidorHttpLocal.h"
#include "support/TestDatabase.h"

namespace {

const QString SENHA_CONFIG = QStringLiteral("739158");  // the delivered settings access code

// Runs the screen against company 1. The tests change and even empty empresas, so the table is
// copied aside before each test and put back after it.
class EmpresaTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    Projeto.iEmp = 1;
    // Dropping the copy first covers a run that ended before its TearDown. The rows added serve
    // single cases: postal code 901 is stored with a hyphen and 902 without, and city 990 has a
    // null cid_003 to bring up the IBGE warning.
    conn().execScript(QStringLiteral(
        "drop table if exists empresas_copia; create table empresas_copia as select * from empresas; "
        "delete from ceps where cep_001 in (901, 902); "
        "insert into ceps (cep_001, cep_002, cep_003, cep_004, cid_001) values "
        " (901, '13015-904', 'CENTRO', 'RUA BARAO DE JAGUARA', 2), (902, '01001000', 'SE', 'PRACA DA SE', 1); "
        "delete from cidades where cid_001 = 990; "
        "insert into cidades (cid_001, cid_002, cid_003, est_001) values (990, 'VILA SEM CODIGO', null, 42); "
        "update empresas set chave_pix = 'pix@kestrova.com.br', mensagem_fiscal = 'Tributos aprox.', "
        " token_whats = 'tok', telefone_whats = '11999990000' where emp_001 = 1"));
  }
  // Deleting all rows before refilling also removes a company inserted by a test. The copy is
  // dropped last, once its rows are back.
  void TearDown() override {
    conn().execScript(QStringLiteral(
        "delete from empresas; insert into empresas select * from empresas_copia; drop table empresas_copia"));
    DbTest::TearDown();
  }
  // Reads the stored row instead of the form's dataset, so it shows what was really saved. A null
  // comes back as '<nulo>' and stays distinct from an empty text. The name is pasted into the SQL,
  // so it has to be a column of empresas.
  QString coluna(const QString& c) {
    QString v;
    BuscarTexto(conn(), v, QStringLiteral("select coalesce(%1::text, '<nulo>') from empresas where emp_001 = 1").arg(c));
    return v;
  }
  // FormShow is called by hand because loading the company happens there; the tests find the
  // dataset filled and in edit or insert state right after it.
  std::unique_ptr<TfrmConfiguracaoEmpresa> abrir() {
    auto f = std::make_unique<TfrmConfiguracaoEmpresa>(nullptr, -1);
    f->FormShow();
    return f;
  }
  // The lock, answered with the access code as typed.
  void desbloquear(TfrmConfiguracaoEmpresa& f, const QString& senha) {
    // Image1Click opens the prompt modally and does not return until it is closed, so the script
    // that answers it has to be in place before the click and stay alive through it.
    auto prompt = kvtest::ModalScript::of<TfrmSenhaConfig>([&](TfrmSenhaConfig& s) {
      s.edSenha->setText(senha);
      s.btConfirmaClick();
      return s.Tag;
    });
    // A wrong code raises a message inside that modal run, hence it is queued before the click
    // too.
    if (senha != SENHA_CONFIG) dialogos.expectMessage(frmmenu().TituloAplicacao(), QStringLiteral("Senha inválida!"));
    f.Image1Click();
    // A refused code leaves the prompt open: it is left with its close.
  }
  // Writing through the returned field acts like input on the screen: a new cep_002 or cid_001
  // starts its look-up at once.
  db::Field& campo(TfrmConfiguracaoEmpresa& f, const char* nome) { return f.qrEmpresa->FieldByName(QLatin1String(nome)); }

  ScriptedDialogs dialogos;
};

TEST_F(EmpresaTest, ShowsCompanyOneLockedUntilTheSettingsCodeIsGiven) {
  auto f = abrir();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Configurações  Empresa"));
  // The dataset is already in edit state on opening, which is why the other tests can assign
  // fields without a call to start editing.
  EXPECT_EQ(f->qrEmpresa->State(), db::DataSetState::Edit);
  EXPECT_EQ(f->dbeRazaoSocial->text(), QStringLiteral("KESTROVA COMERCIO DE ALIMENTOS LTDA"));
  EXPECT_EQ(f->edCidade->text(), QStringLiteral("SÃO PAULO"));
  EXPECT_EQ(f->edUF->text(), QStringLiteral("SP"));
  EXPECT_EQ(f->edPais->text(), QStringLiteral("BRASIL"));
  EXPECT_EQ(f->edIBGE->text(), QStringLiteral("3550308"));
  EXPECT_EQ(f->edtChavePix->text(), QStringLiteral("pix@kestrova.com.br"));
  EXPECT_EQ(f->edtEmpMsgFiscal->text(), QStringLiteral("Tributos aprox."));
  EXPECT_EQ(f->edtFoneWhats->text(), QStringLiteral("11999990000"));
  EXPECT_EQ(f->MascaraDocumento(), QStringLiteral("99.999.999/9999-99"));
  EXPECT_FALSE(f->edtCnpj->isEnabled());
  EXPECT_FALSE(f->DBLookupComboBox1->isEnabled());

  {
    // The wrong code goes first, while the form is still locked, to show that a refusal leaves it
    // locked.
    desbloquear(*f, QStringLiteral("000000"));
    EXPECT_FALSE(f->Desbloqueado());
    EXPECT_FALSE(f->edtCnpj->isEnabled());
  }
  {
    desbloquear(*f, SENHA_CONFIG);
    EXPECT_TRUE(f->Desbloqueado());
    EXPECT_TRUE(f->edtCnpj->isEnabled());
    EXPECT_TRUE(f->DBLookupComboBox1->isEnabled());
  }
}

TEST_F(EmpresaTest, TheDocumentKindSetsTheMask) {
  auto f = abrir();
  // emp_012 selects the mask: 1 gives the 14-digit company form, 2 the 11-digit personal form, and
  // the other values tried, 3 and 0, give no mask.
  const std::pair<int, QString> casos[] = {
      {1, QStringLiteral("99.999.999/9999-99")}, {2, QStringLiteral("999.999.999-99")}, {3, QString()}, {0, QString()}};
  for (const auto& [tipo, mascara] : casos) {
    // The mask follows the field without a reload, so one open form serves all four cases.
    campo(*f, "emp_012").setAsInteger(tipo);
    EXPECT_EQ(f->MascaraDocumento(), mascara) << tipo;
  }
}

TEST_F(EmpresaTest, PostalCodeAndCityFillTheAddress) {
  auto f = abrir();
  // A known postal code brings city and street.
  campo(*f, "cep_002").setAsString(QStringLiteral("13015-904"));
  // The look-ups chain: 13015-904 finds row 901, whose cid_001 is 2, and city 2 then supplies
  // CAMPINAS, SP and its IBGE code.
  EXPECT_EQ(campo(*f, "cid_001").AsInteger(), 2);
  EXPECT_EQ(campo(*f, "cid_002").AsString(), QStringLiteral("CAMPINAS"));
  EXPECT_EQ(campo(*f, "cep_004").AsString(), QStringLiteral("RUA BARAO DE JAGUARA"));
  EXPECT_EQ(campo(*f, "est_003").AsString(), QStringLiteral("SP"));
  EXPECT_EQ(campo(*f, "cod_ibge").AsString(), QStringLiteral("3509502"));
  // An unknown one changes nothing else.
  campo(*f, "cep_002").setAsString(QStringLiteral("99999-999"));
  EXPECT_EQ(campo(*f, "cid_001").AsInteger(), 2);
  EXPECT_EQ(campo(*f, "cep_004").AsString(), QStringLiteral("RUA BARAO DE JAGUARA"));

  // A city brings state, country and IBGE code.
  campo(*f, "cid_001").setAsInteger(7);
  EXPECT_EQ(campo(*f, "cid_002").AsString(), QStringLiteral("CURITIBA"));
  EXPECT_EQ(campo(*f, "est_003").AsString(), QStringLiteral("PR"));
  EXPECT_EQ(campo(*f, "pai_002").AsString(), QStringLiteral("BRASIL"));
  EXPECT_EQ(campo(*f, "cod_ibge").AsString(), QStringLiteral("4106902"));

  // A city without IBGE code: filled, with the warning.
  dialogos.expectMessage(QStringLiteral("Atenção"),
                         QStringLiteral("A cidade selecionada não possui código de IBGE. Este é um campo obrigatório para SAT e NFCe!"));
  campo(*f, "cid_001").setAsInteger(990);
  EXPECT_EQ(campo(*f, "est_003").AsString(), QStringLiteral("SC"));
  EXPECT_EQ(campo(*f, "pai_002").AsString(), QStringLiteral("BRASIL"));
  EXPECT_TRUE(campo(*f, "cod_ibge").AsString().isEmpty());

  // A missing city is reported and emptied; an empty one clears the rest.
  dialogos.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("não encontrada(o)!"));
  // The form still shows SC and the name of city 990 here, so the empty values below prove that
  // they were cleared and not just left unfilled.
  campo(*f, "cid_001").setAsInteger(123456);
  EXPECT_TRUE(campo(*f, "cid_001").IsNull());
  EXPECT_TRUE(campo(*f, "est_003").AsString().isEmpty());
  EXPECT_TRUE(campo(*f, "cid_002").AsString().isEmpty());
}

TEST_F(EmpresaTest, TheSearchDialogsFillPostalCodeAndCity) {
  auto f = abrir();
  // Answers are taken in order, the postal code for the first dialog and the city id for the
  // second, so the two button clicks below must keep this order.
  QStringList retornos = {QStringLiteral("01001000"), QStringLiteral("5")};
  kvtest::ModalScript modal([&](QDialog& d) {
    // A cast to a reference throws if some other dialog opens, so a wrong dialog cannot pass
    // unnoticed.
    auto& busca = dynamic_cast<TfrmBuscaRegistro&>(d);
    busca.valor_retorno = retornos.takeFirst();
    // Tag 1 marks a record as picked; valor_retorno then goes through the same look-up as a typed
    // value.
    busca.Tag = 1;
    return 1;
  });
  f->edIdCepButtonClick();
  EXPECT_EQ(campo(*f, "cep_002").AsString(), QStringLiteral("01001000"));
  EXPECT_EQ(campo(*f, "cep_004").AsString(), QStringLiteral("PRACA DA SE"));
  f->edIdCidadeButtonClick();
  // The dialog hands back the text "5", and the city look-up turns it into the name and the state.
  EXPECT_EQ(campo(*f, "cid_002").AsString(), QStringLiteral("RIO DE JANEIRO"));
  EXPECT_EQ(campo(*f, "est_003").AsString(), QStringLiteral("RJ"));
}

TEST_F(EmpresaTest, ThePublicCnpjLookupFillsTheFieldsOrKeepsThemOnARefusal) {
  kvtest::ServidorHttpLocal servidor;
  // The service address is written to the settings file before the form opens, which sends the
  // query to the local server instead of the public one.
  ini::IniFile(ArquivoConfig())
      .WriteString(QStringLiteral("INSTALACAO"), QLatin1String(TfrmConfiguracaoEmpresa::CHAVE_URL_CNPJ), servidor.endereco() + "/");
  auto f = abrir();
  desbloquear(*f, SENHA_CONFIG);
  // Entered with its punctuation on purpose; the request checked further down must carry digits
  // alone.
  campo(*f, "emp_004").setAsString(QStringLiteral("11.222.333/0001-81"));

  // Refused: the message with the service's detail, nothing changed.
  servidor.responder(200, R"({"status":"ERROR","message":"CNPJ inválido"})");
  dialogos.expectMessage(QStringLiteral("Atenção"),
                         QStringLiteral("Ocorreu um erro na consulta do CNPJ, detalhe: CNPJ inválido"));
  // The HTTP status is 200 here, so the refusal has to be read from the status value in the body.
  f->btnPesquisaReceitaClick();
  EXPECT_EQ(campo(*f, "emp_002").AsString(), QStringLiteral("KESTROVA COMERCIO DE ALIMENTOS LTDA"));
  EXPECT_EQ(campo(*f, "cep_004").AsString(), QStringLiteral("AVENIDA PAULISTA"));
  // Not JSON at all: refused the same way.
  servidor.responder(502, "<html>Bad gateway</html>");
  dialogos.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Ocorreu um erro na consulta do CNPJ"));
  f->btnPesquisaReceitaClick();
  EXPECT_EQ(campo(*f, "emp_002").AsString(), QStringLiteral("KESTROVA COMERCIO DE ALIMENTOS LTDA"));

  // Answered: every field the answer carries; an empty trade name takes the corporate name.
  servidor.responder(200, R"({"status":"OK","nome":"NOVA RAZAO LTDA","fantasia":"","cep":"13.015-904",
      "logradouro":"RUA NOVA","numero":"55","complemento":"SALA 2","bairro":"CAMBUI","telefone":"(19) 3232-0000",
      "email":"contato@nova.com.br"})");
  f->btnPesquisaReceitaClick();
  // Three queries have been sent by now, and the last entry is the one that was answered with
  // data.
  const auto pedidos = servidor.pedidos();
  ASSERT_FALSE(pedidos.empty());
  // 11.222.333/0001-81 becomes 11222333000181 in the path. The blank that closes the expected text
  // makes sure nothing follows the number.
  EXPECT_TRUE(pedidos.back().linha.startsWith("GET /v1/cnpj/11222333000181 ")) << pedidos.back().linha.toStdString();
  EXPECT_EQ(campo(*f, "emp_002").AsString(), QStringLiteral("NOVA RAZAO LTDA"));
  EXPECT_EQ(campo(*f, "emp_003").AsString(), QStringLiteral("NOVA RAZAO LTDA"));
  // 13.015-904 is cut down to its eight digits. Writing cep_002 starts the postal code look-up,
  // which can fill the street, so the street of the answer has to be written after it or it could
  // be overwritten.
  EXPECT_EQ(campo(*f, "cep_002").AsString(), QStringLiteral("13015904"));
  EXPECT_EQ(campo(*f, "emp_007").AsString(), QStringLiteral("55"));
  EXPECT_EQ(campo(*f, "emp_008").AsString(), QStringLiteral("SALA 2"));
  EXPECT_EQ(campo(*f, "cep_003").AsString(), QStringLiteral("CAMBUI"));
  EXPECT_EQ(campo(*f, "emp_014").AsString(), QStringLiteral("contato@nova.com.br"));
  // The street of the answer, after the postal code's own.
  EXPECT_EQ(campo(*f, "cep_004").AsString(), QStringLiteral("RUA NOVA"));
}

TEST_F(EmpresaTest, SavesOnlyAfterTheQuestion) {
  auto f = abrir();
  // The trade name is changed through the dataset and the Pix key through its edit. A save has to
  // store both, and a refused question neither.
  campo(*f, "emp_003").setAsString(QStringLiteral("NOVO NOME FANTASIA"));
  f->edtChavePix->setText(QStringLiteral("nova-chave-pix"));

  dialogos.expectQuestion(QStringLiteral("Confirma as alterações?")).answer(ui::No);
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 0);
  EXPECT_EQ(coluna(QStringLiteral("emp_003")), QStringLiteral("RESTAURANTE KESTROVA"));
  EXPECT_EQ(coluna(QStringLiteral("chave_pix")), QStringLiteral("pix@kestrova.com.br"));

  // Nothing is typed again: the changes survived the No and are stored by this second click.
  dialogos.expectQuestion(QStringLiteral("Confirma as alterações?")).answer(ui::Yes);
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(coluna(QStringLiteral("emp_003")), QStringLiteral("NOVO NOME FANTASIA"));
  EXPECT_EQ(coluna(QStringLiteral("chave_pix")), QStringLiteral("nova-chave-pix"));
  EXPECT_EQ(coluna(QStringLiteral("mensagem_fiscal")), QStringLiteral("Tributos aprox."));
  EXPECT_EQ(coluna(QStringLiteral("token_whats")), QStringLiteral("tok"));  // loaded only
  // The save also renews the company data kept in Projeto, so code reading it sees the new name
  // without a restart.
  EXPECT_EQ(Projeto.sEmpFantasia, QStringLiteral("NOVO NOME FANTASIA"));
  EXPECT_EQ(Projeto.sEmp, QStringLiteral("KESTROVA COMERCIO DE ALIMENTOS LTDA"));
}

TEST_F(EmpresaTest, ACompanyRowLockedByAnotherTerminalFailsTheSaveWithTheFormOpen) {
  // A second connection holds the row lock in its own open transaction. Plain reads are not
  // blocked by it, so the form still loads, but an update of the row is.
  auto outra = database().connect();
  outra->exec(QStringLiteral("begin"));
  outra->exec(QStringLiteral("select * from empresas where emp_001 = 1 for update"));
  auto f = abrir();
  campo(*f, "emp_003").setAsString(QStringLiteral("NAO GRAVA"));
  dialogos.expectQuestion(QStringLiteral("Confirma as alterações?")).answer(ui::Yes);
  // The lock is released further down on this same thread, so a save that simply waited for it
  // would hang the test; it has to end in an exception instead.
  EXPECT_ANY_THROW(f->btConfirmarClick());
  EXPECT_EQ(f->Tag, 0);
  // The lock must be gone before TearDown, whose delete on empresas would otherwise run into it.
  outra->exec(QStringLiteral("rollback"));
  EXPECT_EQ(coluna(QStringLiteral("emp_003")), QStringLiteral("RESTAURANTE KESTROVA"));
}

TEST_F(EmpresaTest, ADatabaseWithoutCompanyGetsCompanyOneFromTheStartCheck) {
  conn().exec(QStringLiteral("delete from empresas"));
  // Default hooks and form registrations come first, so that the start check can open the company
  // form.
  frmmenu().ganchos() = GanchosMenu::padrao();
  RegistrarFormulariosAdmin();
  Projeto.iEmp = 1;
  int abertos = 0;
  // This runs inside VerificaDadosEmpresa, while the form is modal. With no row to edit, the
  // dataset opens in insert state, and the returned Tag is 1 once the save went through.
  auto roteiro = kvtest::ModalScript::of<TfrmConfiguracaoEmpresa>([&](TfrmConfiguracaoEmpresa& f) {
    ++abertos;
    EXPECT_EQ(f.qrEmpresa->State(), db::DataSetState::Insert);
    f.qrEmpresa->FieldByName(QStringLiteral("emp_002")).setAsString(QStringLiteral("PRIMEIRA EMPRESA LTDA"));
    f.qrEmpresa->FieldByName(QStringLiteral("emp_003")).setAsString(QStringLiteral("PRIMEIRA"));
    f.qrEmpresa->FieldByName(QStringLiteral("emp_004")).setAsString(QStringLiteral("11222333000181"));
    f.qrEmpresa->FieldByName(QStringLiteral("cep_003")).setAsString(QStringLiteral("CENTRO"));
    f.qrEmpresa->FieldByName(QStringLiteral("cep_004")).setAsString(QStringLiteral("RUA UM"));
    f.edtChavePix->setText(QStringLiteral("chave"));
    dialogos.expectQuestion(QStringLiteral("Confirma as alterações?")).answer(ui::Yes);
    f.btConfirmarClick();
    return f.Tag;
  });
  VerificaDadosEmpresa();
  // Without this count, a check that opened no form would skip the expectations in the script
  // without failing them.
  EXPECT_EQ(abertos, 1);
  int empresas = 0;
  BuscarInteiro(conn(), empresas, QStringLiteral("select count(*) from empresas"));
  EXPECT_EQ(empresas, 1);
  EXPECT_EQ(coluna(QStringLiteral("emp_002")), QStringLiteral("PRIMEIRA EMPRESA LTDA"));
  // The script leaves emp_012 unset, and the new row must hold 0 there, not null.
  EXPECT_EQ(coluna(QStringLiteral("emp_012")), QStringLiteral("0"));
  EXPECT_EQ(coluna(QStringLiteral("chave_pix")), QStringLiteral("chave"));
  EXPECT_EQ(Projeto.iEmp, 1);
  EXPECT_EQ(Projeto.sEmp, QStringLiteral("PRIMEIRA EMPRESA LTDA"));
}

}  // namespace
