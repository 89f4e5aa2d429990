/*
 * Checks the access-code form by calling its handlers directly. A test writes SENHA_CONFIGURACAO
 * to config.ini, fills edSenha, triggers confirm or a key, and reads the outcome from Tag and
 * Fechado(): acceptance gives Tag 1 and a closed form, a wrong code gives Tag 0 and a form still
 * open.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "admin/forms/TfrmSenhaConfig.h"
#include "admin/sessao_apoio.h"
#include "platform/ini/IniFile.h"
#include "platform/security/PasswordHash.h"
#include "ScriptedDialogs.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "TestDatabase.h"

namespace {

class SenhaConfig : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    sessaotest::garantirQApplication();
  }
  ScriptedDialogs dialogos;
};

TEST_F(SenhaConfig, AccessCodeIsASettingOfTheInstallation) {
  struct Caso {
    const char* configurado;  // config.ini [INSTALACAO] SENHA_CONFIGURACAO; nullptr: missing
    const char* digitado;
    bool aceito;
  } casos[] = {
      {nullptr, "739158", true},
      {nullptr, "739158 ", false},  // the whole text counts
      {nullptr, " 739158", false},
      {nullptr, "", false},
      {"   ", "739158", true},  // a blank code means the delivered one
      {"   ", "", false},
      {"480213", "480213", true},
      {"480213", "739158", false},
  };
  for (const Caso& c : casos) {
    ini::IniFile cfg(ArquivoConfig());
    // The rows share one config.ini, so a code written by an earlier row would otherwise still be
    // there for a nullptr row.
    cfg.EraseSection(QStringLiteral("INSTALACAO"));
    if (c.configurado)
      cfg.WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("SENHA_CONFIGURACAO"), QString::fromLatin1(c.configurado));
    // Scripted before the click, because the message comes up while the form handles it.
    if (!c.aceito) dialogos.expectMessage(frmmenu().TituloAplicacao(), QStringLiteral("Senha inválida!"));
    TfrmSenhaConfig f;
    f.FormShow();
    f.edSenha->setText(QString::fromLatin1(c.digitado));
    f.btConfirmaClick();
    EXPECT_EQ(f.Tag, c.aceito ? 1 : 0) << (c.configurado ? c.configurado : "-") << " / '" << c.digitado << "'";
    EXPECT_EQ(f.Fechado(), c.aceito);
  }
}

TEST_F(SenhaConfig, AccessCodeMayBeKeptAsAHash) {
  ini::IniFile(ArquivoConfig())
      .WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("SENHA_CONFIGURACAO"), seg::HashSenha(QStringLiteral("120934")));
  TfrmSenhaConfig f;
  f.edSenha->setText(QStringLiteral("120934"));
  // Return in the field confirms like the button, and the typed text matches the stored hash.
  f.FormKeyDown(Qt::Key_Return, f.edSenha);
  EXPECT_EQ(f.Tag, 1);

  // Closing alone does not mean acceptance: Escape closes too, but Tag stays 0.
  TfrmSenhaConfig sair;
  sair.FormKeyDown(Qt::Key_Escape, sair.edSenha);
  EXPECT_TRUE(sair.Fechado());
  EXPECT_EQ(sair.Tag, 0);
}

}  // namespace
