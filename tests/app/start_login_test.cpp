// The program's own start: the main window signs the user in before it shows.
#include <gtest/gtest.h>

#include <QLabel>

#include "admin/sessao_apoio.h"
#include "app/Instalacao.h"
#include "app/ProgramStart.h"
#include "app/Sessao.h"
#include "app/Tfrmmenu.h"
#include "platform/security/PasswordHash.h"
#include "ScriptedDialogs.h"
#include "shell/start_apoio.h"

namespace {

using starttest::InicioTest;

class InicioComLoginTest : public InicioTest {};

TEST_F(InicioComLoginTest, OUsuarioEntraAntesDaJanelaAparecer) {
  kvtest::TestDatabase banco;
  configurarBanco(QStringLiteral("127.0.0.1"), banco.name());
  auto c = banco.connect();
  c->exec(QStringLiteral("update usuarios set usu_004 = $1 where usu_001 = 1"), {QVariant(seg::HashSenha(QStringLiteral("s3nh@")))});
  ScriptedDialogs d;
  d.allowAll();
  // first a wrong password, then the right one
  sessaotest::RoteiroIdentificacao login({{1, QStringLiteral("errada")}, {1, QStringLiteral("s3nh@")}});
  ProgramStart inicio;
  inicio.aoCriarJanela = InstalarKestrova;  // as the program entry does
  ASSERT_TRUE(inicio.Iniciar());
  ASSERT_EQ(login.exibicoes().size(), 1u);
  EXPECT_EQ(login.exibicoes()[0].fechadoApos, (std::vector<bool>{false, true}));
  EXPECT_EQ(Projeto.iUsuario, 1);
  EXPECT_FALSE(Projeto.sUsuario.isEmpty());
  EXPECT_TRUE(inicio.frmmenu()->isVisible());
  EXPECT_TRUE(inicio.frmmenu()->lblVersao->text().contains(QStringLiteral("Operador: ") + Projeto.sUsuario));
}

TEST_F(InicioComLoginTest, SairDoLoginEncerraOInicio) {
  kvtest::TestDatabase banco;
  configurarBanco(QStringLiteral("127.0.0.1"), banco.name());
  ScriptedDialogs d;
  d.allowAll();
  sessaotest::RoteiroIdentificacao login;  // no attempt: the dialog is left with SAIR
  ProgramStart inicio;
  inicio.aoCriarJanela = InstalarKestrova;  // as the program entry does
  EXPECT_FALSE(inicio.Iniciar());
  EXPECT_TRUE(frmmenu().encerrando());
  EXPECT_EQ(Projeto.iUsuario, 0);
}

}  // namespace
