// The main menu's "Abrir" and "Fechar" and the cash selection's "Novo Caixa"
// reach the cash opening and closing form, "Sangria" and "Suprimento" the
// withdrawal and supply form, through the session's actions that the program
// installs; a refused form leaves nothing shown.
#include <gtest/gtest.h>

#include "admin/sessao_apoio.h"
#include "app/Instalacao.h"
#include "app/Sessao.h"
#include "finance/forms/TfrmCaixaAberturaFechamento.h"
#include "finance/forms/TfrmCaixaLancaMovimento.h"
#include "finance/forms/TfrmSelecionaCaixa.h"
#include "platform/ini/IniFile.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "TestDatabase.h"

namespace {

class CaixaMenu : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    sessaotest::garantirQApplication();
    setAcoesMenuSessao({});
    InstalarKestrova(nullptr);
    frmmenu().restaurarGanchos();
    conn().execScript(QStringLiteral("delete from usuarios where usu_001 >= 10; delete from caixa; delete from venda;"
                                     "update empresas set b_pdv_coletivo = false;"));
    sessaotest::criarUsuario(conn(), 10, QStringLiteral("ANA"), QStringLiteral("x"), {QStringLiteral("b_acesso_caixa = true")});
    Projeto.iUsuario = 10;
    Projeto.sUsuario = QStringLiteral("ANA");
    Projeto.iIDCaixa = 0;
  }
  void TearDown() override {
    setAcoesMenuSessao({});
    frmmenu().restaurarGanchos();
    DbTest::TearDown();
  }
  ScriptedDialogs dialogos;
};

TEST_F(CaixaMenu, AbrirFecharAndNovoCaixaOpenTheCashForm) {
  QStringList modos;
  auto modal = kvtest::ModalScript::of<TfrmCaixaAberturaFechamento>([&](TfrmCaixaAberturaFechamento& f) {
    modos << f.tmovimento;
    f.btCancelarClick();
    return 0;
  });
  btAbrirCaixaClick();
  conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, id_usuario, id_situacao, terminal) values (1, 1, 10, 4, 'T1')"));
  GravarCaixaUsuario(1);
  CarregarCaixaAberto();
  btFecharCaixaClick();
  // With the session open, "Abrir" is refused by the form itself: nothing is shown.
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O caixa já encontra-se aberto para este usuário, verifique..."));
  btAbrirCaixaClick();
  conn().exec(QStringLiteral("update caixa set id_situacao = 1"));
  TfrmSelecionaCaixa selecao;
  selecao.btNovoCaixaClick();
  EXPECT_EQ(modos, (QStringList{QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("A")}));
}

TEST_F(CaixaMenu, SangriaAndSuprimentoOpenTheMovementFormOnlyWithAnOpenSession) {
  QStringList tipos;
  auto modal = kvtest::ModalScript::of<TfrmCaixaLancaMovimento>([&](TfrmCaixaLancaMovimento& f) {
    tipos << (f.Sangria() ? QStringLiteral("sangria") : QStringLiteral("suprimento"));
    f.btCancelarClick();
    return 0;
  });
  // No session: the form refuses with its message, nothing is shown.
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não existe caixa aberto para o usuário ANA!"));
  btSangriaClick();
  EXPECT_TRUE(tipos.isEmpty());
  conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, id_usuario, id_situacao, terminal) values (1, 1, 10, 4, 'T1')"));
  GravarCaixaUsuario(1);
  CarregarCaixaAberto();
  btSangriaClick();
  btSuprimentoClick();
  EXPECT_EQ(tipos, (QStringList{QStringLiteral("sangria"), QStringLiteral("suprimento")}));
}

}  // namespace
