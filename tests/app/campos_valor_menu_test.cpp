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
#include <cmath>
#include <cstdio>
#include <memory>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TelaCaixa.h"
#include "VendaMesaFixture.h"
#include "app/RegistroFormularios.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBControls.h"
#include "sales/closing/TfrmDescontoSeparado.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/TfrmCancelarItem.h"
#include "sales/tables/TfrmControleMesaItensAcoes.h"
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

  // "100,00" typed key by key into the edit reads back 100.00.
  void digitarCem(QDialog& f, TCampoValor& e) {
    e.setFocus();
    e.selectAll();
    kvtest::DigitarTexto(e, QStringLiteral("100,00"));
    EXPECT_DOUBLE_EQ(e.Value(), 100.0) << "while typed";
    EXPECT_TRUE(e.commit());
    EXPECT_DOUBLE_EQ(e.Value(), 100.0);
    EXPECT_EQ(e.text(), e.decimals() == 3 ? QStringLiteral("100,000") : QStringLiteral("100,00"));
    std::printf("[campo] %s.%s\n", f.metaObject()->className(), qPrintable(e.objectName()));
    ++campos;
  }

  // Each money edit of the form: "100,00" typed, read back.
  void conferir(QDialog& f) {
    SCOPED_TRACE(f.metaObject()->className());
    for (QDoubleSpinBox* e : f.findChildren<QDoubleSpinBox*>())
      ADD_FAILURE() << "a spin box that follows the machine's locale: " << e->objectName().toStdString();
    for (TCampoValor* e : f.findChildren<TCampoValor*>()) {
      if (!e->isVisibleTo(&f) || !e->isEnabled() || e->isReadOnly()) continue;
      SCOPED_TRACE(e->objectName().toStdString());
      digitarCem(f, *e);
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

  // The named money and quantity boxes of a sale or closing screen: each a
  // money edit, "100,00" typed key by key reads 100.00. A box the screen keeps
  // disabled or read-only until a product is chosen is opened first.
  void conferirCampos(QDialog& f, const QStringList& nomes) {
    SCOPED_TRACE(f.metaObject()->className());
    for (const QString& nome : nomes) {
      SCOPED_TRACE(nome.toStdString());
      TCampoValor* e = f.findChild<TCampoValor*>(nome);
      ASSERT_NE(e, nullptr) << "not a money edit";
      e->setEnabled(true);
      e->setReadOnly(false);
      digitarCem(f, *e);
      // The thousands point (a percentage stays within its 100) and a text that is no amount.
      const bool milhar = e->maximum() >= 1234.5;
      e->selectAll();
      kvtest::DigitarTexto(*e, milhar ? QStringLiteral("1.234,5") : QStringLiteral("99,5"));
      const double esperado = milhar ? 1234.5 : 99.5;
      EXPECT_DOUBLE_EQ(e->ValorConfirmado(), esperado);
      e->selectAll();
      kvtest::DigitarTexto(*e, QStringLiteral("12abc"));
      dialogos.expectMessage(QStringLiteral("Atenção"),
                             QStringLiteral("'12abc' não é um valor válido. Digite o valor como em %1.")
                                 .arg(e->decimals() == 3 ? QStringLiteral("1.234,500") : QStringLiteral("1.234,50")));
      EXPECT_TRUE(std::isnan(e->ValorConfirmado()));
      EXPECT_DOUBLE_EQ(e->Value(), esperado);
    }
  }
  void conferirTela(const QString& classe, const QVariantList& args, const QStringList& nomes) {
    SCOPED_TRACE(classe.toStdString());
    std::unique_ptr<QDialog> f;
    ASSERT_NO_THROW(f = CriarFormulario(classe, nullptr, args));
    ASSERT_TRUE(f);
    f->show();
    conferirCampos(*f, nomes);
    f->hide();
  }

  ScriptedDialogs dialogos;
  int campos = 0, formularios = 0;
};

// The discount dialog's owner, as the counter and delivery closings are.
struct DonoDesconto : DonoDescontoSeparado {
  void aplicaDesconto(int tipo, double valor) override {
    if (tipo == 1) percentual = valor;
    else percentual = valor / 90 * 100;
  }
  double desconto() const override { return percentual * 90 / 100; }
  double desconto_percent() const override { return percentual; }
  double percentual = 0;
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

namespace {

// The sale and closing screens, opened on an open table sale (700, table 3,
// 90,00), as the table map, the counter and the checkout open them: their
// payment value, discount, service charge, advance payment, item-cancel
// quantity and quantity and unit-price boxes, and the settings screen's
// number edits.
TEST_F(CamposValorMenu, TheSaleAndClosingScreensReadTheirAmountsAsPeopleTypeThem) {
  mesa({.id = 3, .numero = 3});
  produto({.id = 9301, .nome = QStringLiteral("PRATO"), .preco = 90, .codigo = QStringLiteral("9301")});
  venda({.id = 700, .mesa = 3, .total = 90});
  item({.venda = 700, .item = 1, .produto = 9301, .qtde = 1});
  kvtest::ModalScript outras([](QDialog&) { return 0; });
  conferirTela(QStringLiteral("TfrmControleMesaFechamento"), {700, false, true}, {QStringLiteral("edValorPagamento")});
  conferirTela(QStringLiteral("TfrmControleBalcaoFechamento"), {}, {QStringLiteral("edtValor")});
  conferirTela(QStringLiteral("TfrmPDVFechamento"), {700, false, 0.0},
               {QStringLiteral("edValorPag1"), QStringLiteral("edValorPag2"), QStringLiteral("edValorPag3"),
                QStringLiteral("edAcrescimo")});
  conferirTela(QStringLiteral("TfrmControleDeliveryFechamento"), {700, false}, {QStringLiteral("edValorPagamento")});
  conferirTela(QStringLiteral("TfrmDescontoTotal"), {}, {QStringLiteral("edValor"), QStringLiteral("edPorcentagem")});
  conferirTela(QStringLiteral("TfrmDescontoTotalPdv"), {}, {QStringLiteral("edtValor"), QStringLiteral("edtPorcentagem")});
  conferirTela(QStringLiteral("TfrmControleMesaItensAcoes"), {700, 10, int(TfrmControleMesaItensAcoes::mDesconto), false, false},
               {QStringLiteral("edDescontoPerc"), QStringLiteral("edDescontoValor")});
  conferirTela(QStringLiteral("TfrmComissao"), {}, {QStringLiteral("edTotal")});
  conferirTela(QStringLiteral("TfrmControleMesaPagamentoAntecipadoNovo"), {700, 10, 90.0, false},
               {QStringLiteral("edValor")});
  conferirTela(QStringLiteral("TfrmMontaComandaProdutos"), {},
               {QStringLiteral("edQuantidade"), QStringLiteral("edValorUnitario")});
  conferirTela(QStringLiteral("TfrmMontarItensMesa"),
               ArgumentosMontarItensMesa{.FMesaPK = 3, .nroMesa = 3, .FIdVenda = 700, .FTipoTela = ttMesas, .Status = 8}
                   .Argumentos(),
               {QStringLiteral("edQuantidade"), QStringLiteral("edValorUnitario")});
  conferirTela(QStringLiteral("TfrmVendaBalcaoTouch"), {},
               {QStringLiteral("edtQuantidade"), QStringLiteral("edtValorUnitario")});
  conferirTela(QStringLiteral("TfrmPDV"), {}, {QStringLiteral("edtQuantidade"), QStringLiteral("edtValorUnitario")});
  conferirTela(QStringLiteral("TfrmVendaTouchInsercao"), {700, 10}, {QStringLiteral("edQuantidade")});
  conferirTela(QStringLiteral("TfrmItensVenda"), {700, 0, QStringLiteral("D"), false, false},
               {QStringLiteral("edQuantidade"), QStringLiteral("edValorUnit")});
  conferirTela(QStringLiteral("TfrmVendaItemFracionado"), {false, false, false}, {QStringLiteral("edValorUnit")});
  conferirTela(QStringLiteral("TfrmQuantidadeAlterar"), {}, {QStringLiteral("edtQtde")});
  {
    TfrmCancelarItem f;
    f.edtQtde->setValue(3);
    conferirCampos(f, {QStringLiteral("edtQtde")});
  }
  {
    DonoDesconto dono;
    TfrmDescontoSeparado f;
    f.FormBalcao = &dono;
    conferirCampos(f, {QStringLiteral("edDescontoPercent"), QStringLiteral("edDescontoValor")});
  }
  // The settings screen: every number edit of its catalogue.
  std::unique_ptr<QDialog> config;
  ASSERT_NO_THROW(config = CriarFormulario(QStringLiteral("TfrmConfiguracao"), nullptr, {}));
  QStringList numeros;
  for (TCampoValor* e : config->findChildren<TCampoValor*>())
    if (e->inherits("TEditNumero")) numeros << e->objectName();
  EXPECT_GE(numeros.size(), 8);
  conferirCampos(*config, numeros);
  std::printf("[campos de valor] %d campos das telas de venda e fechamento\n", campos);
}

}  // namespace
