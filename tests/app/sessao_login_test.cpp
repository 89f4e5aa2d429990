/*
 * Covers signing in, logging off and reloading the signed-in user. Each test works on five users
 * that differ in password form, status or role, and signs in through CarregaPermissoesUsuario
 * directly or through the scripted identification dialog. An accepted sign-in shows up in the
 * global Projeto; a refused or cancelled one must leave the values set by SetUp untouched. Old
 * password forms are replaced by a hash on acceptance, so tests that repeat a sign-in write the
 * stored value again first. Log-off is observed through hooks that record their calls.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <QStringList>

#include "admin/sessao_apoio.h"
#include "admin/Usuarios.h"
#include "app/Sessao.h"
#include "platform/ini/IniFile.h"
#include "platform/security/PasswordHash.h"
#include "ScriptedDialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "TestDatabase.h"

namespace {

using sessaotest::RoteiroIdentificacao;

class SessaoLogin : public kvtest::DbTest {
 protected:
  static void SetUpTestSuite() {
    kvtest::DbTest::SetUpTestSuite();
    // Computed once for the suite and used for four of the users. It also serves as the reference
    // when a test checks that a current hash is not rewritten.
    hash1234_ = new QString(seg::HashSenha(QStringLiteral("1234")));
  }
  static void TearDownTestSuite() {
    delete hash1234_;
    hash1234_ = nullptr;
    kvtest::DbTest::TearDownTestSuite();
  }

  void TearDown() override {
    // The log-off test installs hooks that refer to its local list, so they must be gone before
    // another test runs.
    frmmenu().restaurarGanchos();
    DbTest::TearDown();
  }

  void SetUp() override {
    DbTest::SetUp();
    setAcoesMenuSessao({});
    frmmenu().restaurarGanchos();
    conn().execScript(QStringLiteral("delete from usuarios where usu_001 >= 10; delete from caixa;"));
    sessaotest::criarUsuario(conn(), 10, QStringLiteral("CARLA"), *hash1234_);
    // The one user stored with a plain text password. He has no staff flag but is a waiter, which
    // is enough to appear in the login list.
    sessaotest::criarUsuario(conn(), 11, QStringLiteral("GARCOM JOAO"), QStringLiteral("4321"),
                             {QStringLiteral("b_funcionario = null"), QStringLiteral("b_funcao_garcom = true")});
    sessaotest::criarUsuario(conn(), 12, QStringLiteral("INATIVO"), *hash1234_, {QStringLiteral("sit_001 = 3")});
    sessaotest::criarUsuario(conn(), 13, QStringLiteral("EXCLUIDO"), *hash1234_, {QStringLiteral("dat_001_3 = now()")});
    // Explicitly not staff, and a courier only, so he has to be missing from the login list.
    sessaotest::criarUsuario(conn(), 14, QStringLiteral("ENTREGADOR"), *hash1234_,
                             {QStringLiteral("b_funcionario = false"), QStringLiteral("b_funcao_entregador = true")});
    // The sign-in reads this number from config.ini into Projeto.sInfoDevSistema2.
    ini::IniFile(ArquivoConfig()).WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("FONE_SUPORTE"),
                                              QStringLiteral("(11) 4000-1234"));
    // User 77 is not among the users created here, so finding 77 and ANTES afterwards proves that
    // the session was left alone.
    Projeto.iUsuario = 77;
    Projeto.sUsuario = QStringLiteral("ANTES");
  }

  static QString* hash1234_;
  ScriptedDialogs dialogos;  // any dialog not scripted fails the test instead of blocking
};
QString* SessaoLogin::hash1234_ = nullptr;

TEST_F(SessaoLogin, LoaderChecksUserAndPassword) {
  // The fourth row adds a trailing space to the right password and is refused: the typed text is
  // compared as it stands.
  struct Caso {
    int usuario;
    const char* senha;
    bool aceito;
  } casos[] = {
      {10, "1234", true},
      {10, "12345", false},
      {10, "", false},
      {10, "1234 ", false},
      {11, "4321", true},  // row saved before hashing: compared as text
      {11, "432", false},
      {12, "1234", false},  // inactive
      {13, "1234", false},  // deleted
      {99, "1234", false},  // no such user
  };
  // The session fields are set again for each row, because an accepted row replaces them and would
  // hide a change made by a later refusal.
  for (const Caso& c : casos) {
    Projeto.iUsuario = 77;
    Projeto.sUsuario = QStringLiteral("ANTES");
    Projeto.sLoginUsuario.clear();
    EXPECT_EQ(CarregaPermissoesUsuario(c.usuario, QStringLiteral("login-digitado"), QString::fromLatin1(c.senha)), c.aceito)
        << c.usuario << " " << c.senha;
    if (c.aceito) {
      EXPECT_EQ(Projeto.iUsuario, c.usuario);
      EXPECT_EQ(Projeto.sLoginUsuario, QStringLiteral("login-digitado"));
    } else {
      EXPECT_EQ(Projeto.iUsuario, 77) << c.usuario;
      EXPECT_EQ(Projeto.sUsuario, QStringLiteral("ANTES")) << c.usuario;
    }
    // A legacy row was re-hashed at the first accepted sign-in: put it back for the next cases.
    conn().exec(QStringLiteral("update usuarios set usu_004 = '4321' where usu_001 = 11"));
  }
  // The last row of the table was a refusal, so a fresh sign-in is needed before the loaded fields
  // can be checked.
  ASSERT_TRUE(CarregaPermissoesUsuario(10, QStringLiteral("carla"), QStringLiteral("1234")));
  EXPECT_EQ(Projeto.sUsuario, QStringLiteral("CARLA"));
  EXPECT_EQ(Projeto.sInfoDevSistema1, QStringLiteral("Zandri Food"));
  EXPECT_EQ(Projeto.sInfoDevSistema2, QStringLiteral("Zandri Food\r\nFones: (11) 4000-1234"));
  EXPECT_EQ(Projeto.sSoftwareHouse, QStringLiteral("Zandri Food"));
}

TEST_F(SessaoLogin, LegacyPasswordIsHashedAtTheNextSignIn) {
  // Plain text, and the PBKDF2 form (120000 rounds) stored before Argon2id.
  const QByteArray sal("0123456789abcdef");
  QByteArray pbkdf2(32, '\0');
  // The arguments are the password with its length 4, the 16 salt bytes, 120000 rounds and a
  // 32-byte result; OpenSSL returns 1 on success. The salt and the result are then stored in
  // Base64, separated by dollar signs.
  ASSERT_EQ(PKCS5_PBKDF2_HMAC("4321", 4, reinterpret_cast<const unsigned char*>(sal.constData()), 16, 120000,
                              EVP_sha256(), 32, reinterpret_cast<unsigned char*>(pbkdf2.data())),
            1);
  const QString antigas[] = {QStringLiteral("4321"), QStringLiteral("pbkdf2_sha256$120000$") +
                                                         QString::fromLatin1(sal.toBase64()) + QLatin1Char('$') +
                                                         QString::fromLatin1(pbkdf2.toBase64())};
  for (const QString& antiga : antigas) {
    SCOPED_TRACE(antiga.toStdString());
    // Puts the old form back for this pass, since the previous one ended with a new hash in the
    // row.
    conn().exec(QStringLiteral("update usuarios set usu_004 = $1 where usu_001 = 11"), {QVariant(antiga)});
    EXPECT_FALSE(CarregaPermissoesUsuario(11, QStringLiteral("garcom"), QStringLiteral("errada")));
    EXPECT_EQ(sessaotest::senhaGravada(conn(), 11), antiga);  // a failed try changes nothing

    // The stored form cannot be turned into the new one by itself: the typed password is needed,
    // and it is known to be right only once the sign-in is accepted.
    ASSERT_TRUE(CarregaPermissoesUsuario(11, QStringLiteral("garcom"), QStringLiteral("4321")));
    const QString gravada = sessaotest::senhaGravada(conn(), 11);
    EXPECT_TRUE(gravada.startsWith(QStringLiteral("$argon2id$"))) << qPrintable(gravada);
    EXPECT_FALSE(gravada.contains(QStringLiteral("4321")));
    EXPECT_TRUE(seg::VerificaSenha(QStringLiteral("4321"), gravada));
    // If this still asked for a new hash, the row would be rewritten at each sign-in.
    EXPECT_FALSE(seg::SenhaPrecisaRehash(gravada));

    // Signing in again works and keeps the hash.
    EXPECT_TRUE(CarregaPermissoesUsuario(11, QStringLiteral("garcom"), QStringLiteral("4321")));
    EXPECT_EQ(sessaotest::senhaGravada(conn(), 11), gravada);
  }
  conn().exec(QStringLiteral("update usuarios set usu_004 = '4321' where usu_001 = 11"));
  // A current hash is left alone.
  EXPECT_TRUE(CarregaPermissoesUsuario(10, QStringLiteral("carla"), QStringLiteral("1234")));
  EXPECT_EQ(sessaotest::senhaGravada(conn(), 10), *hash1234_);
}

TEST_F(SessaoLogin, WrongPasswordKeepsTheLoginDialogOpen) {
  // A wrong password and an inactive user give the same message, so the first two attempts below
  // account for the two expected showings.
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Usuário ou senha inválidos!")).times(2);
  RoteiroIdentificacao roteiro({{10, QStringLiteral("0000")}, {12, QStringLiteral("1234")}, {10, QStringLiteral("1234")}});
  ASSERT_TRUE(Logar());
  ASSERT_EQ(roteiro.exibicoes().size(), 1u);
  const auto& e = roteiro.exibicoes()[0];
  EXPECT_TRUE(e.login);
  // One entry per attempt: the two refusals leave the dialog open and the third attempt closes it.
  // That is why a single display was recorded for three tries.
  EXPECT_EQ(e.fechadoApos, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Projeto.iEmp, 1);
  EXPECT_FALSE(Projeto.sEmp.isEmpty());
  EXPECT_EQ(Projeto.iUsuario, 10);
  EXPECT_EQ(Projeto.sUsuario, QStringLiteral("CARLA"));
  EXPECT_EQ(Projeto.sLoginUsuario, QStringLiteral("carla"));  // the login of the chosen user
}

TEST_F(SessaoLogin, LoginListShowsActiveStaffAndTheAdministrator) {
  RoteiroIdentificacao roteiro;  // cancels
  EXPECT_FALSE(Logar());
  ASSERT_EQ(roteiro.exibicoes().size(), 1u);
  // 12 is inactive and 14 is only a courier; 13 is listed but refused at CONFIRMAR.
  EXPECT_EQ(roteiro.exibicoes()[0].listados, (std::vector<int>{1, 10, 11, 13}));
  // No user is selected beforehand, although Projeto still names user 77.
  EXPECT_EQ(roteiro.exibicoes()[0].preselecionado, 0);
  EXPECT_EQ(Projeto.iUsuario, 77);
  EXPECT_EQ(Projeto.sUsuario, QStringLiteral("ANTES"));
}

TEST_F(SessaoLogin, LogOffSignsInAgainAndReloadsTheMainWindow) {
  QStringList chamadas;
  GanchosMenu& g = frmmenu().ganchos();
  // Both hooks record a value of Projeto at the time of the call, which shows that the new user is
  // already loaded when the main window is refreshed.
  g.AtualizarBarraStatus = [&] { chamadas << QStringLiteral("status:") + QString::number(Projeto.iUsuario); };
  g.CarregarDadosUsuario = [&] { chamadas << QStringLiteral("dados:") + Projeto.sUsuario; };
  g.Encerrar = [&](int codigo) { chamadas << QStringLiteral("encerrar:") + QString::number(codigo); };
  // In shared mode the open session is found whoever opened it. Session 5 was opened by user 10
  // and is still loaded after user 11 signs in, with CARLA as its opener.
  conn().exec(QStringLiteral("update empresas set b_pdv_coletivo = true where emp_001 = 1"));
  conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, id_usuario, id_situacao) "
                             "values (5, 1, '2024-05-01 08:00', '08:00', 10, 4)"));
  {
    RoteiroIdentificacao roteiro({{11, QStringLiteral("4321")}});
    btLogOffClick();
  }
  EXPECT_EQ(chamadas, (QStringList{QStringLiteral("status:11"), QStringLiteral("dados:GARCOM JOAO")}));
  EXPECT_EQ(Projeto.iIDCaixa, 5);  // the cash session found again for the new user
  EXPECT_EQ(Projeto.sUsuarioCaixa, QStringLiteral("CARLA"));

  chamadas.clear();
  {
    RoteiroIdentificacao roteiro;  // cancelled
    btLogOffClick();
  }
  // Cancelling the new sign-in ends the program with code 0, and neither refresh hook is called.
  EXPECT_EQ(chamadas, QStringList{QStringLiteral("encerrar:0")});
}

TEST_F(SessaoLogin, ReloadTakesTheEditedUserWithoutPassword) {
  // RecarregaPermissoesUsuario takes no user and works on the one in Projeto, so someone has to be
  // signed in first.
  ASSERT_TRUE(CarregaPermissoesUsuario(10, QStringLiteral("carla"), QStringLiteral("1234")));
  conn().exec(QStringLiteral("update usuarios set usu_002 = 'CARLA SOUZA', usu_003 = 'csouza' where usu_001 = 10"));
  EXPECT_TRUE(RecarregaPermissoesUsuario());
  EXPECT_EQ(Projeto.sUsuario, QStringLiteral("CARLA SOUZA"));
  EXPECT_EQ(Projeto.sLoginUsuario, QStringLiteral("csouza"));
  // An inactive user can no longer be reloaded. The call reports false and the name loaded before
  // stays, so a caller has to look at the result.
  conn().exec(QStringLiteral("update usuarios set sit_001 = 3 where usu_001 = 10"));
  EXPECT_FALSE(RecarregaPermissoesUsuario());
  EXPECT_EQ(Projeto.sUsuario, QStringLiteral("CARLA SOUZA"));
}

}  // namespace
