/*
 * Drives a password confirmation form through its handlers against a test database and checks who
 * may confirm. A right's name, or the word true, goes in at construction; FormShow fills the user
 * list, an attempt sets user and password, and the outcome is read from Fechado, Tag and
 * id_usuario_retorno. Refusals come as message boxes, so the expected message has to be queued
 * before the attempt that raises it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "admin/forms/TfrmConfirmacaoSenha.h"
#include "admin/sessao_apoio.h"
#include "ScriptedDialogs.h"
#include "shell/DireitosUsuario.h"
#include "shell/Projeto.h"
#include "TestDatabase.h"

namespace {

// Users 10 to 13 differ so that a refusal has one cause: 10 lacks the NFe right, 11 holds it, 12
// is inactive, 13 holds it but carries a deletion date.
class ConfirmacaoSenha : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    sessaotest::garantirQApplication();
    conn().execScript(QStringLiteral("delete from usuarios where usu_001 >= 10;"));
    sessaotest::criarUsuario(conn(), 10, QStringLiteral("CAIXA"), QStringLiteral("1111"), {QStringLiteral("b_acesso_nfe = false")});
    sessaotest::criarUsuario(conn(), 11, QStringLiteral("VENDEDOR"), QStringLiteral("2222"),
                             {QStringLiteral("b_funcionario = false"), QStringLiteral("b_funcao_vendedor = true"),
                              QStringLiteral("b_acesso_nfe = true")});
    sessaotest::criarUsuario(conn(), 12, QStringLiteral("INATIVO"), QStringLiteral("3333"), {QStringLiteral("sit_001 = 3")});
    sessaotest::criarUsuario(conn(), 13, QStringLiteral("EXCLUIDO"), QStringLiteral("4444"),
                             {QStringLiteral("dat_001_3 = now()"), QStringLiteral("b_acesso_nfe = true")});
    // User 10 is the signed-in one, which the "true" mode reads from here.
    Projeto.iUsuario = 10;
    Projeto.sUsuario = QStringLiteral("CAIXA");
  }

  std::vector<int> listados(TfrmConfirmacaoSenha& f) {
    std::vector<int> ids;
    for (int i = 0; i < f.DBLookupComboBox1->count(); ++i) ids.push_back(f.DBLookupComboBox1->itemData(i).toInt());
    return ids;
  }

  // Calls the confirm handler directly, so the result can be read as soon as this returns.
  void tentar(TfrmConfirmacaoSenha& f, int usuario, const char* senha) {
    f.setKeyValue(usuario);
    f.edSenha->setText(QString::fromLatin1(senha));
    f.btConfirmaClick();
  }

  ScriptedDialogs dialogos;
};

TEST_F(ConfirmacaoSenha, RightNameMustComeFromTheCatalogue) {
  EXPECT_THROW(TfrmConfirmacaoSenha(nullptr, QStringLiteral("usu_004")), direitos::DireitoDesconhecido);
  EXPECT_THROW(TfrmConfirmacaoSenha(nullptr, QStringLiteral("true or 1=1")), direitos::DireitoDesconhecido);
  EXPECT_THROW(TfrmConfirmacaoSenha(nullptr, QString()), direitos::DireitoDesconhecido);
  // The word true, in any of these spellings, is no right: it asks for the signed-in user to
  // confirm.
  for (const char* campo : {"true", "TRUE", "True"}) {
    TfrmConfirmacaoSenha f(nullptr, QString::fromLatin1(campo));
    EXPECT_TRUE(f.UsuarioAtual()) << campo;
  }
  // Right names ignore case as well; the tests below pass the same right in lower case.
  TfrmConfirmacaoSenha f(nullptr, QStringLiteral("B_ACESSO_NFE"));
  EXPECT_FALSE(f.UsuarioAtual());
  EXPECT_FALSE(f.Login());
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Identifique-se para continuar"));
  EXPECT_EQ(f.edSenha->maxLength(), 30);
  EXPECT_EQ(f.edSenha->echoMode(), QLineEdit::Password);
}

TEST_F(ConfirmacaoSenha, SupervisorWithoutTheRightMayBeFollowedByAnother) {
  TfrmConfirmacaoSenha f(nullptr, QStringLiteral("b_acesso_nfe"));
  f.FormShow();
  EXPECT_EQ(listados(f), (std::vector<int>{1, 10, 11, 13}));  // active staff; 12 is inactive
  EXPECT_EQ(f.KeyValue(), 0);  // nobody chosen yet

  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Usuário CAIXA não permitido!"));
  // The password is correct, so the message names the user instead of blaming the login.
  tentar(f, 10, "1111");
  EXPECT_FALSE(f.Fechado());
  EXPECT_EQ(f.Tag, 0);
  EXPECT_EQ(f.id_usuario_retorno, 0);

  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Usuário ou senha inválidos!"));
  tentar(f, 13, "4444");  // listed, holds the right, but deleted
  EXPECT_FALSE(f.Fechado());

  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Usuário ou senha inválidos!"));
  tentar(f, 11, "2223");
  EXPECT_FALSE(f.Fechado());

  // The same form accepts user 11 after three refusals: a failed attempt leaves it usable.
  tentar(f, 11, "2222");
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(f.id_usuario_retorno, 11);
}

TEST_F(ConfirmacaoSenha, CurrentUserModeStartsAtTheSignedInUser) {
  TfrmConfirmacaoSenha f(nullptr, QStringLiteral("true"));
  f.FormShow();
  EXPECT_EQ(f.KeyValue(), 10);
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Usuário ou senha inválidos!"));
  tentar(f, 11, "2222");  // right password, other user
  EXPECT_FALSE(f.Fechado());
  tentar(f, 10, "1111");
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(f.id_usuario_retorno, 10);
}

TEST_F(ConfirmacaoSenha, KeysOfTheForm) {
  {
    TfrmConfirmacaoSenha f(nullptr, QStringLiteral("b_acesso_nfe"));
    f.FormShow();
    // The key handler gets the focused control as its second argument, and Return acts differently
    // by it.
    f.setKeyValue(11);
    f.edSenha->setText(QStringLiteral("2222"));
    f.FormKeyDown(Qt::Key_Return, f.DBLookupComboBox1);  // moves to the password, confirms nothing
    EXPECT_FALSE(f.Fechado());
    f.FormKeyDown(Qt::Key_Return, f.edSenha);  // confirms
    EXPECT_TRUE(f.Fechado());
    EXPECT_EQ(f.Tag, 1);
  }
  TfrmConfirmacaoSenha f(nullptr, QStringLiteral("b_acesso_nfe"));
  f.FormShow();
  // Set by hand so that the reset done by Escape shows; a new form's Tag is 0 anyway.
  f.Tag = 1;
  f.FormKeyDown(Qt::Key_Escape, f.DBLookupComboBox1);
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(f.Tag, 0);
}

}  // namespace
