/*
 * Checks the form where a user picks which open cash session to work in, against rows written
 * straight into the caixa table. The caption is tested alone with fixed values; the other tests
 * show the form, read the session numbers from its buttons and call the click and key handlers
 * directly. Picking a session passes through a scripted question and ends in the global Projeto
 * and in the configuration file, so the assertions look at both. FormShow builds the buttons, so
 * it comes before a click.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "admin/sessao_apoio.h"
#include "finance/forms/TfrmSelecionaCaixa.h"
#include "platform/ini/IniFile.h"
#include "ScriptedDialogs.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "TestDatabase.h"

namespace {

// The number is padded to four digits and a longer one stays whole: 7 gives 0007, 12345 is
// unchanged. The user's name stops at 20 characters, so the 30 given in the last case end at T.
TEST(SelecionaCaixaLegenda, ButtonCaption) {
  const QDateTime abertura(QDate(2024, 5, 2), QTime(9, 30, 15));
  struct Caso {
    int id;
    const char* usuario;
    const char* esperado;
  } casos[] = {
      {7, "ANA", "CAIXA: 0007\nUSUÁRIO: ANA\nDATA: 02/05/2024 09:30:15"},
      {12345, "ANA", "CAIXA: 12345\nUSUÁRIO: ANA\nDATA: 02/05/2024 09:30:15"},
      {1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "CAIXA: 0001\nUSUÁRIO: ABCDEFGHIJKLMNOPQRST\nDATA: 02/05/2024 09:30:15"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TfrmSelecionaCaixa::LegendaCaixa(c.id, QString::fromUtf8(c.usuario), abertura), QString::fromUtf8(c.esperado));
}

class SelecionaCaixa : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    sessaotest::garantirQApplication();
    setAcoesMenuSessao({});
    // Sessions 1, 2 and 6 are the ones to be listed: company 1, situation 4 and no closing date.
    // Session 4 has the open situation and a closing date, so a filter on the situation alone
    // would let it in.
    conn().execScript(QStringLiteral(
        "delete from usuarios where usu_001 >= 10; delete from caixa;"
        "insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, id_usuario, id_situacao, data_fechamento) values "
        "(1, 1, '2024-05-01 08:00:00', '08:00', 10, 4, null),"
        "(2, 1, '2024-05-03 07:15:00', '07:15', 11, 4, null),"
        "(3, 1, '2024-05-04 08:00:00', '08:00', 10, 1, '2024-05-04 18:00'),"   // closed
        "(4, 1, '2024-05-05 08:00:00', '08:00', 10, 4, '2024-05-05 18:00'),"   // closing date set
        "(5, 2, '2024-05-06 08:00:00', '08:00', 10, 4, null),"                 // other company
        "(6, 1, '2024-05-02 10:00:00', '10:00', 99, 4, null);"));               // opener without a row
    // User 99 is not created, so session 6 would vanish from a list that joined the opener
    // strictly.
    sessaotest::criarUsuario(conn(), 10, QStringLiteral("ANA"), QStringLiteral("x"));
    sessaotest::criarUsuario(conn(), 11, QStringLiteral("BETO"), QStringLiteral("x"));
    Projeto.iUsuario = 10;
    Projeto.sUsuario = QStringLiteral("ANA");
  }
  void TearDown() override {
    // NewSessionAndCancel installs an action that refers to a list local to that test; emptying
    // the actions here drops the reference before another test can call it.
    setAcoesMenuSessao({});
    DbTest::TearDown();
  }

  static std::vector<int> ids(const TfrmSelecionaCaixa& f) {
    std::vector<int> v;
    for (QPushButton* b : f.BotoesCaixa) v.push_back(b->property("Tag").toInt());
    return v;
  }

  ScriptedDialogs dialogos;
};

TEST_F(SelecionaCaixa, ListsTheOpenSessionsOfTheCompanyNewestFirst) {
  TfrmSelecionaCaixa f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleção de Caixa"));
  f.FormShow();
  // Ordered by opening date, 3, 2 and 1 May, which the numbers do not follow.
  EXPECT_EQ(ids(f), (std::vector<int>{2, 6, 1}));
  EXPECT_EQ(f.BotoesCaixa[0]->text(), QStringLiteral("CAIXA: 0002\nUSUÁRIO: BETO\nDATA: 03/05/2024 07:15:00"));
  EXPECT_EQ(f.BotoesCaixa[0]->height(), 55);
  f.FormShow();  // shown again: the list is rebuilt, not doubled
  EXPECT_EQ(f.BotoesCaixa.size(), 3);
}

TEST_F(SelecionaCaixa, ChoosingASessionBindsItAndRemembersItPerUser) {
  TfrmSelecionaCaixa f;
  f.FormShow();
  dialogos.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Confirma seleção deste caixa?")).answer(ui::No);
  // Button 0 is session 2, the newest. Answering No must leave the form open, no session bound and
  // no section for ANA in the file.
  f.btonclick(f.BotoesCaixa[0]);
  EXPECT_FALSE(f.Fechado());
  EXPECT_EQ(Projeto.iIDCaixa, 0);
  EXPECT_FALSE(ini::IniFile(ArquivoConfig()).SectionExists(QStringLiteral("ANA")));

  dialogos.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Confirma seleção deste caixa?")).answer(ui::Yes);
  f.btonclick(f.BotoesCaixa[0]);
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(Projeto.iIDCaixa, 2);
  EXPECT_EQ(Projeto.sUsuarioCaixa, QStringLiteral("BETO"));
  EXPECT_EQ(Projeto.dCaixaDataAbertura, QDateTime(QDate(2024, 5, 3), QTime(7, 15)));
  EXPECT_EQ(Projeto.dCaixaHoraAbertura.time(), QTime(7, 15));

  // BETO picks the same session on this computer: one key per user.
  Projeto.sUsuario = QStringLiteral("BETO");
  TfrmSelecionaCaixa g;
  g.FormShow();
  dialogos.expectQuestion().answer(ui::Yes);
  g.btonclick(g.BotoesCaixa[0]);
  ini::IniFile cfg(ArquivoConfig());
  EXPECT_EQ(cfg.ReadString(QStringLiteral("ANA"), QStringLiteral("CAIXA"), QString()), QStringLiteral("2"));
  EXPECT_EQ(cfg.ReadString(QStringLiteral("BETO"), QStringLiteral("CAIXA"), QString()), QStringLiteral("2"));
}

TEST_F(SelecionaCaixa, NewSessionAndCancel) {
  conn().exec(QStringLiteral("update caixa set id_situacao = 1"));
  QStringList formas;
  AcoesMenuSessao acoes;
  acoes.AbrirCaixaAberturaFechamento = [&](const QString& tipo) { formas << tipo; };
  setAcoesMenuSessao(acoes);
  {
    TfrmSelecionaCaixa f;
    f.FormShow();
    EXPECT_TRUE(f.BotoesCaixa.isEmpty());  // "Novo Caixa" remains
    f.btNovoCaixaClick();
    EXPECT_TRUE(f.Fechado());
    EXPECT_EQ(formas, QStringList{QStringLiteral("A")});
  }
  for (bool escape : {false, true}) {
    TfrmSelecionaCaixa f;
    f.FormShow();
    if (escape)
      f.FormKeyDown(Qt::Key_Escape);
    else
      f.btCancelarClick();
    EXPECT_TRUE(f.Fechado());
  }
  // Still the one entry of the new session: neither cancelling nor Escape opens the cash form.
  EXPECT_EQ(formas.size(), 1);
  EXPECT_EQ(Projeto.iIDCaixa, 0);
  EXPECT_FALSE(ini::IniFile(ArquivoConfig()).SectionExists(QStringLiteral("ANA")));
}

}  // namespace
