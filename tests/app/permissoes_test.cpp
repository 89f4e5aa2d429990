/*
 * Runs the permission checks and the justification prompt against a test database with scripted
 * dialogs. Each permission test starts from four new users and a session signed in as user 10,
 * calls a check, then compares the result, Projeto.iUsuarioRetornado and the identification
 * dialogs recorded by RoteiroIdentificacao. Projeto is global, so SetUp rewrites the session
 * fields and some tests overwrite them to act as another user. Expected messages have to be queued
 * in ScriptedDialogs before the call that shows them. The Justificativa tests use no database and
 * drive TfrmMemo directly or through a modal script.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>

#include "admin/sessao_apoio.h"
#include "app/Instalacao.h"
#include "platform/security/PasswordHash.h"
#include "ScriptedDialogs.h"
#include "shell/DireitosUsuario.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "TestDatabase.h"

namespace {

using sessaotest::RoteiroIdentificacao;

// The password hash is computed once per suite and shared through a static pointer, which keeps
// the slow hashing out of each SetUp. Users are created again for each test, so a test may change
// their rows.
class Permissoes : public kvtest::DbTest {
 protected:
  static void SetUpTestSuite() {
    kvtest::DbTest::SetUpTestSuite();
    hash_ = new QString(seg::HashSenha(QStringLiteral("1234")));
  }
  static void TearDownTestSuite() {
    delete hash_;
    hash_ = nullptr;
    kvtest::DbTest::TearDownTestSuite();
  }

  void SetUp() override {
    DbTest::SetUp();
    InstalarKestrova(nullptr);  // what the program installs when its window is created
    sessaotest::garantirQApplication();
    // Ids from 10 up belong to the tests. Removing them first lets the inserts below reuse the
    // same ids, while lower ids such as 1 stay in the table.
    conn().execScript(QStringLiteral("delete from usuarios where usu_001 >= 10;"));
    // 10: the operator without the rights; 20: a supervisor with them; 21: a
    // supervisor without them; 22: a deleted supervisor.
    sessaotest::criarUsuario(conn(), 10, QStringLiteral("OPERADOR"), *hash_,
                             {QStringLiteral("b_cancelamento_pdv = false"), QStringLiteral("mesas_desconto = null"),
                              QStringLiteral("b_logoff_pagar = true")});
    // Stored as plain text, unlike the other three, so that MissingRightAsksForASupervisor can see
    // the row turn into a hash after an accepted identification.
    sessaotest::criarUsuario(conn(), 20, QStringLiteral("GERENTE"), QStringLiteral("9999"),
                             {QStringLiteral("b_cancelamento_pdv = true"), QStringLiteral("mesas_desconto = true")});
    sessaotest::criarUsuario(conn(), 21, QStringLiteral("SUBGERENTE"), *hash_,
                             {QStringLiteral("b_cancelamento_pdv = false"), QStringLiteral("mesas_desconto = false")});
    // Holds the cancellation right and a usable password, so a refusal can come only from the
    // deletion date in dat_001_3.
    sessaotest::criarUsuario(conn(), 22, QStringLiteral("ANTIGO"), *hash_,
                             {QStringLiteral("b_cancelamento_pdv = true"), QStringLiteral("dat_001_3 = now()")});
    Projeto.iUsuario = 10;
    Projeto.sUsuario = QStringLiteral("OPERADOR");
    // -1 is neither a user id nor the 0 left by a cancelled check, so it shows whether a call
    // wrote the field at all.
    Projeto.iUsuarioRetornado = -1;
  }

  static QString* hash_;
  ScriptedDialogs dialogos;
};
QString* Permissoes::hash_ = nullptr;

TEST_F(Permissoes, AdministratorIsAllowedWithoutQueryOrDialog) {
  EXPECT_TRUE(UsuarioAdministrador(1, QStringLiteral("qualquer")));
  // Id 1 passes whatever its name. For the other ids the whole name is compared without regard to
  // case: 98 passes with mixed capitals, 97 fails because of its suffix and 96 because the word is
  // cut short.
  struct Caso {
    int id;
    const char* nome;
    bool administrador;
  } casos[] = {{1, "ADM", true}, {99, "Administrador", true}, {98, "aDmInIsTrAdOr", true}, {97, "ADMINISTRADOR 2", false},
               {96, "ADMIN", false}};
  for (const Caso& c : casos) {
    EXPECT_EQ(UsuarioAdministrador(c.id, QString::fromUtf8(c.nome)), c.administrador) << c.nome;
    if (!c.administrador) continue;
    // Users 96 to 99 have no row: a query would find no right and open the dialog.
    RoteiroIdentificacao roteiro;
    Projeto.iUsuario = c.id;
    Projeto.sUsuario = QString::fromUtf8(c.nome);
    Projeto.iUsuarioRetornado = -1;
    EXPECT_TRUE(VerificaPermissao(QStringLiteral("b_cancelamento_pdv"))) << c.nome;
    EXPECT_EQ(Projeto.iUsuarioRetornado, c.id);
    EXPECT_TRUE(roteiro.exibicoes().empty()) << c.nome;
  }
}

TEST_F(Permissoes, UserHoldingTheRightIsAllowedAtOnce) {
  Projeto.iUsuario = 20;
  Projeto.sUsuario = QStringLiteral("GERENTE");
  RoteiroIdentificacao roteiro;
  // The right is spelled in capitals here and in lower case in the other tests: the lookup ignores
  // case.
  EXPECT_TRUE(VerificaPermissao(QStringLiteral("B_CANCELAMENTO_PDV")));
  EXPECT_EQ(Projeto.iUsuarioRetornado, 20);
  EXPECT_TRUE(roteiro.exibicoes().empty());
}

TEST_F(Permissoes, MissingRightAsksForASupervisor) {
  // Each row gives the attempts made inside a single dialog, the messages they raise and the
  // outcome; when no attempt is accepted the dialog ends as cancelled. In the fifth row user 21
  // signs in correctly but lacks the right, the dialog stays open, and user 20 then settles it,
  // leaving 20 in iUsuarioRetornado.
  struct Caso {
    const char* descricao;
    const char* direito;
    std::vector<RoteiroIdentificacao::Tentativa> tentativas;
    QStringList mensagens;
    bool permitido;
    int retornado;
  } casos[] = {
      {"cancelled", "b_cancelamento_pdv", {}, {}, false, 0},
      {"supervisor", "b_cancelamento_pdv", {{20, QStringLiteral("9999")}}, {}, true, 20},
      {"null right of the user", "mesas_desconto", {{20, QStringLiteral("9999")}}, {}, true, 20},
      {"wrong password, then cancelled", "b_cancelamento_pdv", {{20, QStringLiteral("1234")}},
       {QStringLiteral("Usuário ou senha inválidos!")}, false, 0},
      {"supervisor without the right, then one with it", "b_cancelamento_pdv",
       {{21, QStringLiteral("1234")}, {20, QStringLiteral("9999")}},
       {QStringLiteral("Usuário SUBGERENTE não permitido!")}, true, 20},
      {"deleted supervisor", "b_cancelamento_pdv", {{22, QStringLiteral("1234")}},
       {QStringLiteral("Usuário ou senha inválidos!")}, false, 0},
  };
  // SetUp runs once for the whole table, so the rows depend on their order: the second one
  // converts the password of user 20, and the later ones are checked against the new hash.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao);
    for (const QString& m : c.mensagens) dialogos.expectMessage(QStringLiteral("Atenção"), m);
    RoteiroIdentificacao roteiro(c.tentativas);
    Projeto.iUsuarioRetornado = -1;
    EXPECT_EQ(VerificaPermissao(QString::fromLatin1(c.direito)), c.permitido);
    EXPECT_EQ(Projeto.iUsuarioRetornado, c.retornado);
    // ASSERT, because the next lines index element 0. Two attempts still count as one display.
    ASSERT_EQ(roteiro.exibicoes().size(), 1u);
    EXPECT_EQ(roteiro.exibicoes()[0].campo, QString::fromLatin1(c.direito));
    EXPECT_FALSE(roteiro.exibicoes()[0].login);
  }
  // The supervisor's legacy password was hashed at his identification.
  EXPECT_TRUE(sessaotest::senhaGravada(conn(), 20).startsWith(QStringLiteral("$argon2id$")));
}

TEST_F(Permissoes, IdentificationAlwaysAsksAndLeavesTheSessionAlone) {
  Projeto.iUsuario = 20;  // holds the right himself
  Projeto.sUsuario = QStringLiteral("GERENTE");
  RoteiroIdentificacao roteiro({{20, QStringLiteral("9999")}});
  int id = -1;
  EXPECT_TRUE(IdentificarUsuario(QStringLiteral("b_cancelamento_pdv"), id));
  EXPECT_EQ(id, 20);
  // The identified user comes back through the out parameter alone; VerificaPermissao is the one
  // that writes iUsuarioRetornado.
  EXPECT_EQ(Projeto.iUsuarioRetornado, -1);
  EXPECT_EQ(roteiro.exibicoes().size(), 1u);

  RoteiroIdentificacao cancelado;
  EXPECT_FALSE(IdentificarUsuario(QStringLiteral("b_cancelamento_pdv"), id));
  // The variable still held 20 from the first call, so 0 proves that cancelling overwrites it.
  EXPECT_EQ(id, 0);
}

TEST_F(Permissoes, CurrentUserConfirmsOnlyWithHisOwnPassword) {
  {
    // Another user's correct password does not count.
    dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Usuário ou senha inválidos!"));
    RoteiroIdentificacao roteiro({{20, QStringLiteral("9999")}});
    EXPECT_FALSE(ConfirmarSenhaUsuarioAtual());
    ASSERT_EQ(roteiro.exibicoes().size(), 1u);
    EXPECT_EQ(roteiro.exibicoes()[0].preselecionado, 10);  // the list starts at the signed-in user
  }
  // The block above has ended the first script before this one is set up.
  RoteiroIdentificacao roteiro({{10, QStringLiteral("1234")}});
  EXPECT_TRUE(ConfirmarSenhaUsuarioAtual());
  EXPECT_EQ(roteiro.exibicoes()[0].idRetorno, 10);
}

TEST_F(Permissoes, UnknownRightIsRefusedBeforeAnyQuery) {
  RoteiroIdentificacao roteiro;
  int id = 0;
  // The names are a real column that is not a right, text that continues with a second SQL
  // statement, a bare SQL literal and an empty name. Both entry points throw for each one, so the
  // name has to be a known right before it can take part in a query.
  for (const char* nome : {"usu_004", "b_acesso_caixa from usuarios; delete from usuarios; --", "true", ""}) {
    EXPECT_THROW(VerificaPermissao(QString::fromLatin1(nome)), direitos::DireitoDesconhecido) << nome;
    EXPECT_THROW(IdentificarUsuario(QString::fromLatin1(nome), id), direitos::DireitoDesconhecido) << nome;
  }
  Projeto.iUsuario = 1;  // not even for the administrator
  EXPECT_THROW(VerificaPermissao(QStringLiteral("usu_004")), direitos::DireitoDesconhecido);
  EXPECT_TRUE(roteiro.exibicoes().empty());
  // 4 is the number of users created in SetUp (10, 20, 21 and 22), so no row was deleted by the
  // second name.
  EXPECT_EQ(conn().exec(QStringLiteral("select count(*) from usuarios where usu_001 >= 10"))->value(0, 0).toInt(), 4);
}

TEST_F(Permissoes, AccessRefusalWarnsAndCancelsQuietly) {
  VerificaPermissaoAcesso(true);
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Acesso negado para o usuário OPERADOR!"));
  // The refusal leaves by exception after the warning, so the statements that follow the check in
  // a caller do not run.
  EXPECT_THROW(VerificaPermissaoAcesso(false), ui::AbortException);
}

TEST_F(Permissoes, LogoffAfterPayingReadsTheRowWithoutDialog) {
  RoteiroIdentificacao roteiro;
  EXPECT_TRUE(PermiteLogoffPagar());
  // SetUp gives user 21 no value for b_logoff_pagar, and the answer is false, as it is for a user
  // without a row.
  Projeto.iUsuario = 21;
  EXPECT_FALSE(PermiteLogoffPagar());
  Projeto.iUsuario = 500;  // no row
  EXPECT_FALSE(PermiteLogoffPagar());
  EXPECT_TRUE(roteiro.exibicoes().empty());
}

// ----- justification prompt

class Justificativa : public ::testing::Test {
 protected:
  // Qt widgets cannot be created before a QApplication exists.
  void SetUp() override { sessaotest::garantirQApplication(); }
  ScriptedDialogs dialogos;
};

TEST_F(Justificativa, PromptReturnsTheTypedTextOrNothing) {
  // In the last row the blank text is refused once, then " item errado " is accepted and returned
  // with its outer spaces: blanks are ignored when testing for emptiness but not cut from the
  // result.
  struct Caso {
    std::vector<QString> digitados;  // typed before each "Confirmar"; the last try is followed by "Cancelar"
    bool confirmar;
    int recusas;
    QString esperado;
  } casos[] = {
      {{}, false, 0, QString()},
      {{QStringLiteral("   ")}, false, 1, QString()},
      {{QStringLiteral("  \n "), QStringLiteral(" item errado ")}, true, 1, QStringLiteral(" item errado ")},
  };
  for (const Caso& c : casos) {
    for (int i = 0; i < c.recusas; ++i)
      dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("É necessário informar uma justificativa."));
    std::vector<bool> abertoApos;
    // A non-empty start value makes it visible that cancelling clears the caller's text.
    QString texto = QStringLiteral("antes");
    {
      auto modal = kvtest::ModalScript::of<TfrmMemo>([&](TfrmMemo& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cancelamento"));
        EXPECT_EQ(f.lbObs->text(), QStringLiteral("Justificativa"));
        EXPECT_EQ(f.Label6->text(), QStringLiteral("N° MESA: 12"));
        for (const QString& t : c.digitados) {
          f.Memo1->setPlainText(t);
          f.btConfirmaClick();
          // Read right after the click, giving one entry per attempt; a refusal must leave true
          // here.
          abertoApos.push_back(!f.Fechado());
        }
        if (!c.confirmar) f.btCancelaClick();
        return f.Tag;
      });
      SolicitarJustificativa(QStringLiteral("Cancelamento"), QStringLiteral("Item"), QStringLiteral("COCA-COLA"), 12,
                             texto);
    }
    EXPECT_EQ(texto, c.esperado);
    ASSERT_EQ(abertoApos.size(), c.digitados.size());
    for (int i = 0; i < c.recusas; ++i) EXPECT_TRUE(abertoApos[i]);  // refused: the dialog stays open
    if (c.confirmar) {
      EXPECT_FALSE(abertoApos.back());
    }
  }
}

TEST_F(Justificativa, HistoryAndCounter) {
  auto f = TfrmMemo::Criar_Historico(QStringLiteral("Histórico da mesa"), QStringLiteral("Mesa"), QStringLiteral("5"),
                                     QStringLiteral("  aberta às 10h  "));
  EXPECT_EQ(f->lbObs->text(), QStringLiteral("Histórico"));
  EXPECT_TRUE(f->Memo1->isReadOnly());
  f->Memo1Click();
  // The text has 17 characters, but the two spaces at each end are not counted: 17 - 4 = 13.
  EXPECT_EQ(f->lbNumCaracteres->text(), QStringLiteral("13 Caracter(es)"));
  EXPECT_EQ(f->Label6->text(), QStringLiteral("Histórico da mesa"));
  f->btConfirmaClick();
  EXPECT_EQ(f->Tag, 1);
  // Table number 0 stands for no table. With 12, as in the test above, the strip reads "N° MESA:
  // 12"; with 0 there is no number to show.
  auto semMesa = TfrmMemo::Criar_Justificativa(QStringLiteral("J"), QStringLiteral("T"), QStringLiteral("C"), 0);
  EXPECT_EQ(semMesa->Label6->text(), QStringLiteral("J"));  // the title strip keeps the caption
}

}  // namespace
