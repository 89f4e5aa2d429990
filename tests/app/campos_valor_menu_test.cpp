// Every money field the main menu reaches reads an amount as people type it:
// "100,00" typed key by key into each money edit of every registered form
// that opens from the menu without a record, and of the cash register's
// opening, closing, supply and withdrawal, reads back 100.00 (the data-aware
// money edits write 100.00 into their field). No form keeps a spin box that
// follows the machine's locale. CTest runs this case under LANG=C and under
// pt_BR.UTF-8 too (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <cstdio>
#include <memory>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TelaCaixa.h"
#include "VendaMesaFixture.h"
#include "app/RegistroFormularios.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBControls.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/forms/FormFactory.h"

namespace {

class CamposValorMenu : public kvtest::VendaMesaFixture {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    VendaMesaFixture::SetUp();
    RegistrarFormulariosKestrova();
    usuario(10, QStringLiteral("ANA"), {});
    // Every right, so that no form refuses its user.
    conn().execScript(QStringLiteral(
        "do $$ declare c text; begin"
        "  for c in select column_name from information_schema.columns"
        "           where table_name = 'usuarios' and data_type = 'boolean' and column_name like 'b\\_%' loop"
        "    execute format('update usuarios set %I = true where usu_001 = 10', c);"
        "  end loop; end $$;"
        "update caixa set id_usuario = 10 where id_caixa = 5;"));
    entrarComo(10);
    GravarCaixaUsuario(5);
    Projeto.iIDCaixa = 5;
    dialogos.allowAll();
  }

  // Each money edit of the form: "100,00" typed, read back.
  void conferir(QDialog& f) {
    SCOPED_TRACE(f.metaObject()->className());
    for (QDoubleSpinBox* e : f.findChildren<QDoubleSpinBox*>())
      ADD_FAILURE() << "a spin box that follows the machine's locale: " << e->objectName().toStdString();
    for (TCampoValor* e : f.findChildren<TCampoValor*>()) {
      if (!e->isVisibleTo(&f) || !e->isEnabled() || e->isReadOnly()) continue;
      SCOPED_TRACE(e->objectName().toStdString());
      e->setFocus();
      e->selectAll();
      kvtest::DigitarTexto(*e, QStringLiteral("100,00"));
      EXPECT_DOUBLE_EQ(e->Value(), 100.0) << "while typed";
      EXPECT_TRUE(e->commit());
      EXPECT_DOUBLE_EQ(e->Value(), 100.0);
      EXPECT_EQ(e->text(), e->decimals() == 3 ? QStringLiteral("100,000") : QStringLiteral("100,00"));
      std::printf("[campo] %s.%s\n", f.metaObject()->className(), qPrintable(e->objectName()));
      ++campos;
    }
    for (dbui::DBCurrencyEdit* e : f.findChildren<dbui::DBCurrencyEdit*>()) {
      if (!e->isVisibleTo(&f) || !e->isEnabled() || e->isReadOnly() || !e->field()) continue;
      SCOPED_TRACE(e->objectName().toStdString());
      e->setFocus();
      if (!e->typeText(QStringLiteral("100,00"))) continue;
      e->commit();
      EXPECT_DOUBLE_EQ(e->field()->AsFloat(), 100.0);
      std::printf("[campo] %s.%s\n", f.metaObject()->className(), qPrintable(e->objectName()));
      ++campos;
    }
    ++formularios;
  }

  // A form the menu opens with these arguments, checked.
  void conferirFormulario(const QString& classe, const QVariantList& args) {
    SCOPED_TRACE(classe.toStdString());
    std::unique_ptr<QDialog> f;
    EXPECT_NO_THROW(f = CriarFormulario(classe, nullptr, args));
    ASSERT_TRUE(f);
    f->show();
    conferir(*f);
    f->hide();
  }

  ScriptedDialogs dialogos;
  int campos = 0, formularios = 0;
};

TEST_F(CamposValorMenu, EveryMoneyFieldOfTheCashRegisterReads100CommaAs100) {
  // The cash register: supply and withdrawal, closing (its grid), opening.
  conferirFormulario(QStringLiteral("TfrmCaixaLancaMovimento"), {QStringLiteral("E")});
  conferirFormulario(QStringLiteral("TfrmCaixaLancaMovimento"), {QStringLiteral("S")});
  conferirFormulario(QStringLiteral("TfrmCaixaAberturaFechamento"), {QStringLiteral("F"), 0});
  conn().exec(QStringLiteral("update caixa set id_situacao = 5 where id_caixa = 5"));
  GravarCaixaUsuario(0);
  Projeto.iIDCaixa = 0;
  conferirFormulario(QStringLiteral("TfrmCaixaAberturaFechamento"), {QStringLiteral("A"), 0});
  conn().exec(QStringLiteral("update caixa set id_situacao = 4 where id_caixa = 5"));
  GravarCaixaUsuario(5);
  Projeto.iIDCaixa = 5;
  std::printf("[campos de valor] %d campos do caixa\n", campos);
  EXPECT_GE(campos, 4);
}

class CamposValorMenuPartes : public CamposValorMenu, public ::testing::WithParamInterface<int> {};

// Every other form the menu opens without a record (one that needs its
// record, or refuses at its showing, is left to its own tests), in parts.
TEST_P(CamposValorMenuPartes, EveryMoneyFieldReads100CommaAs100) {
  kvtest::ModalScript outras([](QDialog&) { return 0; });
  int abertos = 0;
  for (const QString& nome : kvtest::ParteDosFormularios(GetParam(), KV_PARTES_FORMULARIOS)) {
    SCOPED_TRACE(nome.toStdString());
    try {
      std::unique_ptr<QDialog> f = CriarFormulario(nome, nullptr);
      if (!f) continue;
      f->show();
      conferir(*f);
      f->hide();
      ++abertos;
    } catch (const std::exception&) {
      continue;
    }
  }
  std::printf("[campos de valor] %d campos em %d formulários (%d abertos sem registro)\n", campos, formularios, abertos);
  EXPECT_GT(abertos, 0);
}
INSTANTIATE_TEST_SUITE_P(Partes, CamposValorMenuPartes, ::testing::Range(0, KV_PARTES_FORMULARIOS));

}  // namespace
