// Users and their rights, couriers and guides: the identification before the
// user form, the default rights, the save's checks and the stored password,
// copying rights, the administrator's protections, the lists.
#include <gtest/gtest.h>

#include "admin/RegistroFormularios.h"
#include "admin/Usuarios.h"
#include "admin/dialogs/TfrmMensagem.h"
#include "admin/sessao_apoio.h"
#include "catalog/RegistroFormularios.h"
#include "catalog/Usuarios.h"
#include "catalog/UsuariosTerceiros.h"
#include "platform/db/Errors.h"
#include "platform/security/PasswordHash.h"
#include "platform/ui/Dialogs.h"
#include "shell/DireitosUsuario.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

using direitos::PadraoNovo;
using sessaotest::RoteiroIdentificacao;

// Gives the value of a one-value query as text. The string starts empty, so that is what comes
// back when BuscarTexto leaves it untouched.
QString texto(const QString& sql) {
  QString s;
  BuscarTexto(s, sql);
  return s;
}

// The rows of a list as "field/field" texts joined by commas, in the list's order.
QString linhas(db::DataSet& lista, const char* campo1, const char* campo2) {
  QStringList l;
  for (lista.First(); !lista.Eof(); lista.Next())
    l << lista.FieldByName(QLatin1String(campo1)).AsString() + QLatin1Char('/') +
             lista.FieldByName(QLatin1String(campo2)).AsString();
  // Leaves the list on its first row. A caller that next acts on the current row depends on this:
  // in the couriers' list test the open button gets user 42, the first one listed.
  lista.First();
  return l.join(QLatin1Char(','));
}

// The stored form of the password "1234" (made once: hashing takes a while).
const QString& senha1234() {
  static const QString hash = seg::HashSenha(QStringLiteral("1234"));
  return hash;
}

// Fixture for the staff form, the couriers' form and their lists. It installs the identification
// dialog and leaves users 1, 20, 21, 30 and 31, so the next new user is 32, a number several tests
// expect. The session belongs to user 20.
class UsuarioTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosAdmin();
    RegistrarFormulariosCatalogo();
    // The identification dialog, as the program installs it.
    dialogoAnterior_ = DefinirDialogoIdentificacao([](QWidget* dono, const QString& campo, int& idUsuario) {
      // The user id is handed back whether or not the dialog was confirmed; the returned flag,
      // true when Tag is 1, is what says that the identification succeeded.
      TfrmConfirmacaoSenha f(dono, campo);
      f.ShowModal();
      idUsuario = f.id_usuario_retorno;
      return f.Tag == 1;
    });
    // User 1 stays because the tests of the administrator's protections need him; the others go so
    // that the ids and the rows listed are known.
    conn().execScript(QStringLiteral("delete from usuarios where usu_001 <> 1;"));
    // 20 may edit users, 21 may not; 30 is a courier, 31 an inactive waiter.
    sessaotest::criarUsuario(conn(), 20, QStringLiteral("GERENTE"), senha1234(), {QStringLiteral("b_acesso_usuarios = true")});
    sessaotest::criarUsuario(conn(), 21, QStringLiteral("CAIXA"), senha1234(), {QStringLiteral("b_acesso_usuarios = false")});
    sessaotest::criarUsuario(conn(), 30, QStringLiteral("MOTOBOY"), senha1234(),
                             {QStringLiteral("b_funcionario = false"), QStringLiteral("b_funcao_entregador = true"),
                              QStringLiteral("b_guia = true"), QStringLiteral("celular = '41999'"),
                              QStringLiteral("mesas_abrir = true")});
    // Inactive (sit_001 3), with a role, two rights and a commission, so the tests can check that
    // his login stays taken, that the lists hide him and that opening him fills the role and the
    // commission.
    sessaotest::criarUsuario(conn(), 31, QStringLiteral("ANTIGO"), senha1234(),
                             {QStringLiteral("sit_001 = 3"), QStringLiteral("b_funcionario = false"),
                              QStringLiteral("b_funcao_garcom = true"), QStringLiteral("b_imprime_caixa = true"),
                              QStringLiteral("b_desconto_pdv = true"), QStringLiteral("perc_comissao_vendedor = 5")});
    Projeto.iUsuario = 20;
    Projeto.sUsuario = QStringLiteral("GERENTE");
  }
  // The user form as a holder of b_acesso_usuarios opens it, shown.
  static std::unique_ptr<TfrmDetalheUsuario> abrir(int id) {
    // The script must exist before the form is built, because the constructor itself asks for the
    // identification. It ends with this function, so the form handed back no longer has a scripted
    // answer behind it.
    RoteiroIdentificacao gerente({{20, QStringLiteral("1234")}});
    auto f = std::make_unique<TfrmDetalheUsuario>(nullptr, id);
    f->FormShow();
    return f;
  }
  void TearDown() override {
    // The dialog is global to the process, so the one found in SetUp is put back; otherwise the
    // next test would start with this one.
    DefinirDialogoIdentificacao(std::move(dialogoAnterior_));
    DbTest::TearDown();
  }
  static db::Field& campo(TfrmModeloCadastroSimples& f, const char* nome) {
    return f.qrCadastro->FieldByName(QLatin1String(nome));
  }
  DialogoIdentificacao dialogoAnterior_;
};

// Each case scripts the answers and then builds the form for user 30. A refusal shows as an
// AbortException from the constructor, so no form exists after it. User 21 gives the right
// password but lacks the right, which separates the two reasons for refusal.
TEST_F(UsuarioTest, TheFormOpensOnlyAfterAHolderOfTheRightIdentified) {
  struct Caso {
    const char* nome;
    std::vector<RoteiroIdentificacao::Tentativa> tentativas;
    bool abre;
  } casos[] = {
      {"gerente", {{20, QStringLiteral("1234")}}, true},
      {"cancelado", {}, false},
      {"sem o direito", {{21, QStringLiteral("1234")}}, false},
      {"senha errada", {{20, QStringLiteral("999")}}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ScriptedDialogs d;
    d.allowAll();  // the identification dialog's own refusals
    RoteiroIdentificacao roteiro(c.tentativas);
    if (c.abre) {
      TfrmDetalheUsuario f(nullptr, 30);
      EXPECT_EQ(campo(f, "usu_002").AsString(), QStringLiteral("MOTOBOY"));
    } else {
      EXPECT_THROW(TfrmDetalheUsuario(nullptr, 30), ui::AbortException);
    }
    // One showing in every case: a wrong password or a missing right ends the attempt without
    // asking again. The dialog must also have been asked for b_acesso_usuarios and no other right.
    ASSERT_EQ(roteiro.exibicoes().size(), 1u);
    EXPECT_EQ(roteiro.exibicoes()[0].campo, QStringLiteral("b_acesso_usuarios"));
  }
}

// There are two ways to a new user and they give different defaults: opening the form with id 0
// follows novoUsuario, while the Novo button inside it follows novo. Both are checked against the
// catalogue of rights, so a right added there is covered without changing this test.
TEST_F(UsuarioTest, ANewUserHasTheRightsOfTheCatalogue) {
  auto f = abrir(0);
  EXPECT_EQ(f->qrCadastro->State(), db::DataSetState::Insert);
  EXPECT_EQ(campo(*f, "usu_001").AsInteger(), 32);
  EXPECT_EQ(campo(*f, "sit_001").AsInteger(), 4);
  EXPECT_TRUE(f->ckAtivo->isChecked());
  EXPECT_EQ(f->cbFuncoes->currentText(), QStringLiteral("Funcionário"));
  for (const direitos::DireitoUsuario& d : direitos::DireitosUsuario()) {
    const db::Field& c = campo(*f, d.coluna);
    // With id 0 each right must hold true or false; a null would read as false through AsBoolean
    // and pass the next check unnoticed.
    EXPECT_FALSE(c.IsNull()) << d.coluna;
    EXPECT_EQ(c.AsBoolean(), d.novoUsuario) << d.coluna;
    // Rights that are hidden or have no legend need no check box, so the box is looked up for the
    // others alone.
    if (d.visivel && d.legenda) {
      ASSERT_NE(f->ckDireito(d.Coluna()), nullptr) << d.coluna;
      EXPECT_EQ(f->ckDireito(d.Coluna())->text(), d.Legenda());
      EXPECT_EQ(f->ckDireito(d.Coluna())->isChecked(), d.novoUsuario) << d.coluna;
    }
  }
  // "Novo" inside the form: the standard set only, the other columns empty.
  f->btCancelarClick();
  // The form opened with id 0 is already inserting, so that insert is cancelled before Novo starts
  // another.
  f->btNovoClick();
  for (const direitos::DireitoUsuario& d : direitos::DireitosUsuario()) {
    const db::Field& c = campo(*f, d.coluna);
    // Null counts as a third value here: Falso demands a stored false, Vazio demands no value, and
    // AsBoolean alone could not tell them apart.
    switch (d.novo) {
      case PadraoNovo::Verdadeiro: EXPECT_TRUE(!c.IsNull() && c.AsBoolean()) << d.coluna; break;
      case PadraoNovo::Falso: EXPECT_TRUE(!c.IsNull() && !c.AsBoolean()) << d.coluna; break;
      case PadraoNovo::Vazio: EXPECT_TRUE(c.IsNull()) << d.coluna; break;
    }
  }
  EXPECT_EQ(campo(*f, "sit_001").AsInteger(), 4);
  EXPECT_TRUE(campo(*f, "usu_002").IsNull());
  EXPECT_TRUE(f->btCopiarPermissoes->isEnabled());
  EXPECT_FALSE(f->btNovo->isEnabled());
}

// The refused steps run on one form, one after the other, and then a valid login is saved on it.
// This shows that a refusal leaves the insert open and loses nothing already typed, such as the
// name JOANA.
TEST_F(UsuarioTest, TheSaveChecksPasswordThenLoginAndStoresTheHash) {
  auto f = abrir(0);
  campo(*f, "usu_002").setAsString(QStringLiteral("JOANA"));
  struct Passo {
    const char* nome;
    QString login, senha;
    QString mensagem;
  } passos[] = {
      // The password is asked for before the login.
      {"sem senha nem login", QString(), QString(), QStringLiteral("O campo senha deve ser preenchido!")},
      {"sem login", QStringLiteral("   "), QStringLiteral("abc"), QStringLiteral("O campo login deve ser preenchido!")},
      {"login de outro, outra caixa", QStringLiteral(" Gerente "), QStringLiteral("abc"),
       QStringLiteral("Já existe usuário com o login informado!")},
      {"login de um inativo", QStringLiteral("ANTIGO"), QStringLiteral("abc"),
       QStringLiteral("Já existe usuário com o login informado!")},
  };
  for (const Passo& p : passos) {
    SCOPED_TRACE(p.nome);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), p.mensagem);
    // A null QString becomes an empty QVariant, so the first step tests a login that was never
    // filled in, while the second tests one made of spaces. Both count as missing.
    campo(*f, "usu_003").setValue(p.login.isNull() ? QVariant() : QVariant(p.login));
    f->edSenha->setText(p.senha);
    EXPECT_THROW(f->btSalvarClick(), ui::AbortException);
    // Still inserting after the abort, which the next step needs in order to change the login and
    // save again.
    EXPECT_EQ(f->qrCadastro->State(), db::DataSetState::Insert);
  }
  campo(*f, "usu_003").setAsString(QStringLiteral("joana"));
  f->edSenha->setText(QStringLiteral("segredo"));
  f->btSalvarClick();
  EXPECT_EQ(f->qrCadastro->State(), db::DataSetState::Browse);  // stays open
  EXPECT_EQ(campo(*f, "usu_001").AsInteger(), 32);
  const QString gravada = sessaotest::senhaGravada(conn(), 32);
  // Stored as the current hash of the password module, never as the text.
  EXPECT_FALSE(gravada.contains(QStringLiteral("segredo")));
  EXPECT_FALSE(seg::SenhaPrecisaRehash(gravada)) << qPrintable(gravada);
  EXPECT_TRUE(seg::VerificaSenha(QStringLiteral("segredo"), gravada));
  // The box is emptied after the save. An empty box on a stored user means that the password
  // stays, which the second save below relies on; on a new user it is refused.
  EXPECT_TRUE(f->edSenha->text().isEmpty());
  // Logs in with what was just saved, which also replaces the session's user: sUsuario was GERENTE
  // and becomes JOANA, the name and not the login.
  EXPECT_TRUE(CarregaPermissoesUsuario(32, QStringLiteral("joana"), QStringLiteral("segredo")));
  EXPECT_EQ(Projeto.sUsuario, QStringLiteral("JOANA"));
  // In PostgreSQL || gives null as soon as one part is null, so the full text also proves that
  // none of the three flags was left empty.
  EXPECT_EQ(texto(QStringLiteral("select b_imprime_caixa || '|' || b_funcionario || '|' || b_funcao_garcom from usuarios"
                                 " where usu_001 = 32")),
            QStringLiteral("true|true|false"));

  // Edited again with its own login and the password untouched: both stay.
  f->btEditarClick();
  campo(*f, "celular").setAsString(QStringLiteral("41988887777"));
  f->btSalvarClick();
  EXPECT_EQ(sessaotest::senhaGravada(conn(), 32), gravada);
  EXPECT_EQ(texto(QStringLiteral("select celular from usuarios where usu_001 = 32")), QStringLiteral("41988887777"));
}

// User 30 has a role that the staff form does not offer, so nothing is selected until the test
// picks one. Saving then sets the chosen flag and clears the others, including the courier and
// guide flags he had.
TEST_F(UsuarioTest, TheRoleDecidesTheFlagsAndAnOpenedUserIsActive) {
  auto f = abrir(30);  // a courier and guide
  EXPECT_EQ(f->qrCadastro->State(), db::DataSetState::Edit);
  EXPECT_EQ(f->cbFuncoes->currentIndex(), -1);
  f->btEditarClick();
  // Called twice on purpose: the count of 3 shows that entering edit again does not add the roles
  // to the box a second time.
  f->btEditarClick();
  EXPECT_EQ(f->cbFuncoes->count(), 3);
  f->cbFuncoes->setCurrentIndex(1);  // Garçom
  f->btSalvarClick();
  EXPECT_EQ(texto(QStringLiteral("select b_funcao_garcom || '|' || b_funcao_entregador || '|' || b_guia || '|' ||"
                                 " b_funcionario || '|' || b_funcao_vendedor from usuarios where usu_001 = 30")),
            QStringLiteral("true|false|false|false|false"));

  auto inativo = abrir(31);
  // Stored as inactive (3), yet the box comes up ticked, so a plain open and save brings him back
  // to 4. Staying inactive takes clearing the box before the save.
  EXPECT_TRUE(inativo->ckAtivo->isChecked());
  EXPECT_EQ(inativo->cbFuncoes->currentText(), QStringLiteral("Garçom"));
  EXPECT_EQ(inativo->edComissao->text(), QStringLiteral("5,00%"));
  inativo->btSalvarClick();
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from usuarios where usu_001 = 31")), QStringLiteral("4"));
  // Cleared again: inactive.
  inativo->btEditarClick();
  ASSERT_TRUE(inativo->ckAtivo->choose(false));
  inativo->btSalvarClick();
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from usuarios where usu_001 = 31")), QStringLiteral("3"));
}

// Values are set on both sides so that a copy can be told from a coincidence: the source has
// b_imprime_caixa true while the new user's box is cleared, and the name, login, commission and
// password typed beforehand must survive.
TEST_F(UsuarioTest, CopyingRightsTakesTheBooleansOnly) {
  auto f = abrir(0);
  campo(*f, "usu_002").setAsString(QStringLiteral("NOVATO"));
  campo(*f, "usu_003").setAsString(QStringLiteral("novato"));
  campo(*f, "perc_comissao_vendedor").setAsFloat(2);
  f->edSenha->setText(QStringLiteral("x"));
  // The source gets one false, one true and one null right, so each of the three possible values
  // has to be carried over.
  conn().execScript(
      QStringLiteral("update usuarios set b_desconto_pdv = false, b_imprime_caixa = true, mesas_abrir = null where usu_001 = 21"));
  ASSERT_TRUE(f->ckDireito(QStringLiteral("b_imprime_caixa"))->choose(false));
  ScriptedDialogs d;
  d.expectQuestion(QStringLiteral("Deseja copiar as permissões do usuário CAIXA?")).answer(ui::Yes);
  // Runs while the search form is open. The row found by Locate becomes the chosen one, and so the
  // question names CAIXA. The question and this script are set up before the button is clicked,
  // because both appear during that click.
  kvtest::ModalScript modal([](QDialog& dialogo) {
    auto& busca = dynamic_cast<TfrmBuscaRegistro&>(dialogo);
    EXPECT_FALSE(busca.qrBusca->Locate(QStringLiteral("usu_001"), 31));  // inactive users are not offered
    EXPECT_TRUE(busca.qrBusca->Locate(QStringLiteral("usu_001"), 21));
    busca.btConfirmaClick();
    return 1;
  });
  f->btCopiarPermissoesClick();
  EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmBuscaRegistro")});
  EXPECT_FALSE(campo(*f, "b_desconto_pdv").AsBoolean());
  EXPECT_TRUE(campo(*f, "mesas_abrir").IsNull());  // as the other user has it
  EXPECT_TRUE(f->ckDireito(QStringLiteral("b_imprime_caixa"))->isChecked());
  EXPECT_EQ(campo(*f, "usu_002").AsString(), QStringLiteral("NOVATO"));
  EXPECT_EQ(campo(*f, "usu_003").AsString(), QStringLiteral("novato"));
  EXPECT_DOUBLE_EQ(campo(*f, "perc_comissao_vendedor").AsFloat(), 2.0);
  EXPECT_EQ(f->edSenha->text(), QStringLiteral("x"));
  f->btSalvarClick();
  // The null right is turned into '-' because a null part would make the whole joined text null
  // and hide the other two values.
  EXPECT_EQ(texto(QStringLiteral("select b_imprime_caixa || '|' || b_desconto_pdv || '|' || coalesce(mesas_abrir::text, '-')"
                                 " from usuarios where usu_001 = 32")),
            QStringLiteral("true|false|-"));
}

// The name is compared without regard to case or to a space at its end, and both the staff form
// and the couriers' form refuse it. After three rounds the stored name is still MOTOBOY.
TEST_F(UsuarioTest, TheAdministratorsNameIsReserved) {
  for (const char* nome : {"ADMINISTRADOR", "administrador", "Administrador "}) {
    SCOPED_TRACE(nome);
    auto f = abrir(30);
    campo(*f, "usu_002").setAsString(QString::fromUtf8(nome));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O nome ADMINISTRADOR é reservado ao administrador do sistema!"));
    EXPECT_THROW(f->btSalvarClick(), ui::AbortException);
    // Built directly, with no identification script in place, unlike the staff form, which abrir
    // opens under the manager's identification.
    TfrmDetalheUsuariosTerceiros t(nullptr, 30);
    t.FormShow();
    campo(t, "usu_002").setAsString(QString::fromUtf8(nome));
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O nome ADMINISTRADOR é reservado ao administrador do sistema!"));
    EXPECT_THROW(t.btSalvarClick(), ui::AbortException);
  }
  EXPECT_EQ(texto(QStringLiteral("select usu_002 from usuarios where usu_001 = 30")), QStringLiteral("MOTOBOY"));
  // The administrator himself keeps his name.
  auto adm = abrir(1);
  adm->btSalvarClick();
  EXPECT_EQ(texto(QStringLiteral("select usu_002 from usuarios where usu_001 = 1")), QStringLiteral("administrador"));
}

// Walks through the list's filters, then its buttons. User 40 bears the administrator's name under
// another id, which shows that the list protects user 1 and not a name.
TEST_F(UsuarioTest, TheListProtectsTheAdministratorAndReloadsOnesOwnUser) {
  conn().execScript(QStringLiteral(
      "insert into usuarios (usu_001, usu_002, usu_003, sit_001, b_funcionario) values (40, 'ADMINISTRADOR', 'adm2', 4, true)"));
  TfrmConsultaUsuarios lista(nullptr);
  lista.FormShow();
  auto mostrar = [&] { return linhas(*lista.qrConsulta, "usu_002", "funcoes"); };
  // Users 1 (no role flag) and the courier are left out; the inactive waiter too.
  EXPECT_EQ(mostrar(), QStringLiteral("GERENTE/Funcionário,CAIXA/Funcionário,ADMINISTRADOR/Funcionário"));
  lista.ckMostrarInativos->setChecked(true);
  // In the list the waiter is entry 2, against entry 1 in the user form; entry 0, used again
  // below, brings back the staff of every role.
  lista.cmbFuncao->setCurrentIndex(2);  // Garçom
  lista.btPesquisarClick();
  EXPECT_EQ(mostrar(), QStringLiteral("ANTIGO/Garçom"));
  // The situation's text is searched like a column, with the filters of the last search.
  lista.cbCampoFiltro->setCurrentIndex(lista.cbCampoFiltro->findText(QStringLiteral("Status ")));
  lista.edBusca->setText(QStringLiteral("inativ"));
  EXPECT_EQ(mostrar(), QStringLiteral("ANTIGO/Garçom"));
  lista.edBusca->clear();
  lista.cmbFuncao->setCurrentIndex(0);
  lista.ckMostrarInativos->setChecked(false);
  lista.btPesquisarClick();

  QStringList formularios;
  // One script serves both forms that can open. The message is recognised first; anything else is
  // cast to the user form by reference, so an unexpected form throws bad_cast instead of passing
  // unnoticed.
  kvtest::ModalScript modal([&](QDialog& d) {
    formularios << QString::fromLatin1(d.metaObject()->className());
    if (auto* m = dynamic_cast<TfrmMensagem*>(&d)) {
      EXPECT_EQ(m->Msg(), QStringLiteral("Não é permitido alteração deste usuário."));
      return 1;
    }
    auto& f = dynamic_cast<TfrmDetalheUsuario&>(d);
    f.qrCadastro->FieldByName(QStringLiteral("usu_002")).setAsString(QStringLiteral("GERENTE GERAL"));
    f.btSalvarClick();
    return 1;
  });
  // A single answer is enough: the administrator's row stops at the message before any
  // identification, so user 20's row is the one that uses it.
  RoteiroIdentificacao gerente({{20, QStringLiteral("1234")}});
  // The administrator's row: only the message.
  conn().execScript(QStringLiteral("update usuarios set b_funcionario = true where usu_001 = 1"));
  lista.btPesquisarClick();
  ASSERT_TRUE(lista.qrConsulta->Locate(QStringLiteral("usu_001"), 1));
  lista.btAbrirRegistroClick();
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Função bloqueada para o administrador!"));
    lista.btInativarClick();
  }
  // One's own row: edited, and the session follows.
  ASSERT_TRUE(lista.qrConsulta->Locate(QStringLiteral("usu_001"), 20));
  // The session belongs to user 20, so renaming that user in the form must also change sUsuario to
  // GERENTE GERAL without a new login.
  lista.btAbrirRegistroClick();
  EXPECT_EQ(formularios, (QStringList{QStringLiteral("TfrmMensagem"), QStringLiteral("TfrmDetalheUsuario")}));
  EXPECT_EQ(Projeto.sUsuario, QStringLiteral("GERENTE GERAL"));
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from usuarios where usu_001 = 1")), QStringLiteral("4"));

  // A user named ADMINISTRADOR in upper case is no administrator for the list.
  ASSERT_TRUE(lista.qrConsulta->Locate(QStringLiteral("usu_001"), 40));
  lista.btInativarClick();
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from usuarios where usu_001 = 40")), QStringLiteral("3"));
  // The list has reloaded with inactive users hidden, so the row just inactivated can no longer be
  // found.
  EXPECT_FALSE(lista.qrConsulta->Locate(QStringLiteral("usu_001"), 40));
}

TEST_F(UsuarioTest, ExcluirInactivatesTheUser) {
  auto f = abrir(21);
  // The form opens in edit state; the edit is cancelled first so that the exclusion starts from a
  // stored row.
  f->btCancelarClick();
  ScriptedDialogs d;
  d.expectQuestion(QStringLiteral("Confirma a exclusão do registro? Esta ação não pode ser desfeita")).answer(ui::Yes);
  f->btExcluirClick();
  // The record is closed in the form, but its row remains in the table with sit_001 3, so whatever
  // refers to the user still finds him.
  EXPECT_FALSE(f->qrCadastro->Active());
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from usuarios where usu_001 = 21")), QStringLiteral("3"));
}

// ---------------------------------------------------------------- couriers and guides

using TerceiroTest = UsuarioTest;

// Stored codes must come up as the right entries: PIX type 3 as Aleatória and commission type 1 as
// Personalizado. On saving, entry 2 of the PIX box is stored as 2, and mesas_abrir, a right given
// by the fixture, stays true although this form changed the role.
TEST_F(TerceiroTest, TheRoleFlagsPixAndCommission) {
  conn().execScript(QStringLiteral(
      "update usuarios set tipo_chave_pix = 3, chave_pix = 'ABC-123', tipo_comissionamento = 1, comissao_guia = 12.5,"
      " cpf = '11144477735' where usu_001 = 30"));
  TfrmDetalheUsuariosTerceiros f(nullptr, 30);
  f.FormShow();
  f.btEditarClick();
  EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Edit);
  EXPECT_EQ(f.cbFuncoes->count(), 2);
  EXPECT_EQ(f.cbFuncoes->currentText(), QStringLiteral("Entregador"));
  EXPECT_EQ(f.cbTipoChavePix->currentText(), QStringLiteral("Aleatória"));
  EXPECT_EQ(f.cbTipoComissionamento->currentText(), QStringLiteral("Personalizado"));
  EXPECT_EQ(f.edComissaoGuia->text(), QStringLiteral("12,50 %"));
  f.cbFuncoes->setCurrentIndex(1);  // Guia
  f.cbTipoChavePix->setCurrentIndex(2);
  f.btSalvarClick();
  EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Browse);
  EXPECT_EQ(texto(QStringLiteral("select b_funcao_entregador || '|' || b_guia || '|' || tipo_chave_pix || '|' ||"
                                 " tipo_comissionamento || '|' || chave_pix || '|' || b_funcionario || '|' ||"
                                 " mesas_abrir from usuarios where usu_001 = 30")),
            QStringLiteral("false|true|2|1|ABC-123|false|true"));

  // No role chosen keeps the flags; an empty PIX type selects the first entry.
  TfrmDetalheUsuariosTerceiros g(nullptr, 0);
  g.FormShow();
  EXPECT_EQ(g.cbFuncoes->currentIndex(), -1);
  EXPECT_EQ(g.cbTipoChavePix->currentIndex(), 0);
  // Without a name the data layer refuses the row.
  EXPECT_THROW(g.btSalvarClick(), db::Error);
  EXPECT_EQ(g.qrCadastro->State(), db::DataSetState::Insert);
  g.qrCadastro->FieldByName(QStringLiteral("usu_002")).setAsString(QStringLiteral("GUIA NOVO"));
  g.btSalvarClick();
  // Unlike the staff form, this one gives no default rights: the guide flag and b_acesso_caixa are
  // still null and show as '-', while the situation is 4.
  EXPECT_EQ(texto(QStringLiteral("select usu_001 || '|' || coalesce(b_guia::text, '-') || '|' || sit_001 || '|' ||"
                                 " coalesce(b_acesso_caixa::text, '-') from usuarios where usu_002 = 'GUIA NOVO'")),
            QStringLiteral("32|-|4|-"));
}

// User 41 is an active courier named ADM, so nothing but the name keeps him out; 43 is an inactive
// guide who must wait for the inactive users to be shown.
TEST_F(TerceiroTest, TheListLeavesOutAdmAndFiltersByRole) {
  conn().execScript(QStringLiteral(
      "insert into usuarios (usu_001, usu_002, sit_001, b_funcao_entregador, b_guia) values"
      " (41, 'ADM', 4, true, false), (42, 'GUIA', 4, false, true), (43, 'EX GUIA', 3, false, true)"));
  TfrmConsultaUsuariosTerceiros lista(nullptr);
  lista.FormShow();
  auto nomes = [&] { return linhas(*lista.qrConsulta, "usu_002", "funcoes"); };
  EXPECT_EQ(nomes(), QStringLiteral("MOTOBOY/Entregador,GUIA/Guia"));
  lista.cmbFuncao->setCurrentIndex(2);  // Guia
  lista.ckMostrarInativos->setChecked(true);
  lista.btPesquisarClick();
  // MOTOBOY is both courier and guide: the guide filter finds him, but the funcoes column shows
  // Entregador, which takes precedence over Guia.
  EXPECT_EQ(nomes(), QStringLiteral("MOTOBOY/Entregador,GUIA/Guia,EX GUIA/Guia"));
  // Typing searches with the filters of the last search.
  lista.edBusca->setText(QStringLiteral("gui"));
  EXPECT_EQ(nomes(), QStringLiteral("GUIA/Guia,EX GUIA/Guia"));

  QVector<int> abertos;
  // Returns 0, so each form closes without a save; the script only notes which id it was opened
  // for.
  kvtest::ModalScript modal([&](QDialog& d) {
    abertos << dynamic_cast<TfrmDetalheUsuariosTerceiros&>(d).qrCadastro->FieldByName(QStringLiteral("usu_001")).AsInteger();
    return 0;
  });
  lista.btAbrirRegistroClick();
  lista.btNovoClick();
  // 42 is the current row left by the last listing, and 44 is the id proposed for a new user, one
  // above 43, the highest inserted here.
  EXPECT_EQ(abertos, (QVector<int>{42, 44}));
  ASSERT_TRUE(lista.qrConsulta->Locate(QStringLiteral("usu_001"), 42));
  lista.btInativarClick();
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from usuarios where usu_001 = 42")), QStringLiteral("3"));
}

}  // namespace
