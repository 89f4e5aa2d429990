// The generic search dialog against the real server: the 1000-row list, the
// partial-term switch, spaces as wildcards, literal quotes and percent signs,
// the on-account mode's phone search, confirm and cancel.
#include <gtest/gtest.h>

#include "platform/ini/IniFile.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// The column order is part of the setup: the index list and captions given to the dialog count
// positions in this select. celular1 sits at position 3 and gets no caption, yet the on-account
// search still has to find MARIA JOAO through it.
const QString kSql = QStringLiteral("select cli_001, cli_002, cli_012, celular1 from clientes");

// Positions 0, 1 and 2 pair one to one with the three captions. The tests expect a confirm to
// return cli_001 and a text search to run on cli_002 unless the filter box is moved. The filter
// keeps company 2 out of each list.
std::unique_ptr<TfrmBuscaRegistro> clientes(const QString& filtro = QStringLiteral("emp_001 = 1"), bool fiado = false,
                                            int largura = 0) {
  return std::make_unique<TfrmBuscaRegistro>(
      nullptr, kSql, QVector<int>{0, 1, 2}, QStringList{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Telefone")},
      0, 1, filtro, largura, 0, false, QString(), fiado);
}

// Walks the dialog's own query and leaves its cursor at the end. The names come back in query
// order, unsorted, so a comparison with a list checks the order as well as the rows.
QStringList nomes(TfrmBuscaRegistro& f) {
  QStringList out;
  auto& q = *f.qrBusca;
  for (q.First(); !q.Eof(); q.Next()) out << q.FieldByName(QStringLiteral("cli_002")).AsString();
  return out;
}

class BuscaRegistroTest : public kvtest::DbTest {
 protected:
  // Each row has a part to play: 102 has only a mobile number, 201 repeats the phone of 101 in
  // another company, and 106 would also match 100% if the percent sign acted as a wildcard. The
  // doubled quote in the SQL stores ZE'S with one. The QApplication must exist before a test
  // builds a widget.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    ExecutaSQLTexto(QStringLiteral(
        "delete from clientes where cli_001 >= 100;"
        "insert into clientes (cli_001, emp_001, cli_002, cli_012, celular1) values"
        " (101, 1, 'JOAO SILVA', '1133334444', null),"
        " (102, 1, 'MARIA JOAO', null, '11988887777'),"
        " (103, 1, 'JOAO PEDRO SILVA', null, null),"
        " (104, 1, 'BAR DO ZE''S', null, null),"
        " (105, 1, '100% NATURAL', null, null),"
        " (106, 1, '1000 SABORES', null, null),"
        " (201, 2, 'OUTRA EMPRESA', '1133334444', '1133334444');"));
  }
};

TEST_F(BuscaRegistroTest, PartialTermAndSpacesAsWildcards) {
  // With parcial off the term has to start the name, so JOAO leaves out MARIA JOAO; with it on,
  // the term may stand anywhere. The space in JOAO SILVA also spans the PEDRO between the two
  // words.
  struct Case {
    const char* texto;
    bool parcial;
    QStringList achados;
  } cases[] = {
      {"JOAO", false, {QStringLiteral("JOAO PEDRO SILVA"), QStringLiteral("JOAO SILVA")}},
      {"JOAO", true, {QStringLiteral("JOAO PEDRO SILVA"), QStringLiteral("JOAO SILVA"), QStringLiteral("MARIA JOAO")}},
      {"JOAO SILVA", false, {QStringLiteral("JOAO PEDRO SILVA"), QStringLiteral("JOAO SILVA")}},
      {"ZE'S", true, {QStringLiteral("BAR DO ZE'S")}},
      {"100%", false, {QStringLiteral("100% NATURAL")}},
  };
  auto f = clientes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texto);
    // The second case repeats the text of the first and differs only in this box, so its result
    // depends on the explicit search click below.
    f->ckTermoParcialBusca->setChecked(c.parcial);
    f->edBusca->setText(QString::fromUtf8(c.texto));
    f->btPesquisarClick();  // the box alone does not search again
    EXPECT_EQ(nomes(*f), c.achados);  // ordered by the searched column
  }
}

TEST_F(BuscaRegistroTest, PesquisarKeepsSpacesAsTyped) {
  auto f = clientes();
  f->ckTermoParcialBusca->setChecked(false);
  // Blocked signals keep the text change from starting a search, so the direct Pesquisar call
  // alone decides the result. There the space stays a space and JOAO PEDRO SILVA drops out, unlike
  // a search by btPesquisarClick.
  f->edBusca->blockSignals(true);
  f->edBusca->setText(QStringLiteral("JOAO SILVA"));
  f->edBusca->blockSignals(false);
  f->Pesquisar();
  EXPECT_EQ(nomes(*f), QStringList{QStringLiteral("JOAO SILVA")});
}

TEST_F(BuscaRegistroTest, OnAccountPhonesMatchOnlyWithinTheCallersCondition) {
  auto f = clientes(QStringLiteral("emp_001 = 1"), true);
  f->ckTermoParcialBusca->setChecked(true);
  // 3333 lies inside 1133334444, held by 101 and by 201. If the phone alternatives were joined by
  // OR without being grouped, emp_001 = 1 would bind to just one of them and OUTRA EMPRESA would
  // appear. No click is needed, since changing the text searches.
  f->edBusca->setText(QStringLiteral("3333"));
  // The other company's customer has the same phone: the caller's condition still applies.
  EXPECT_EQ(nomes(*f), QStringList{QStringLiteral("JOAO SILVA")});
  f->edBusca->setText(QStringLiteral("98888"));
  EXPECT_EQ(nomes(*f), QStringList{QStringLiteral("MARIA JOAO")});
}

TEST_F(BuscaRegistroTest, ConfirmReturnsTheValueAndRemembersThePartialTerm) {
  auto f = clientes();
  EXPECT_FALSE(f->ckTermoParcialBusca->isChecked());  // the setting's default
  f->ckTermoParcialBusca->setChecked(true);
  f->edBusca->setText(QStringLiteral("MARIA"));
  // Confirming does two things that are checked below: it hands back the code of the current row,
  // here 102 as the only match, and it stores the state of the partial-term box. Tag tells the
  // caller the outcome, 1 for confirmed and 0 for cancelled.
  f->btConfirmaClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(f->valor_retorno.toInt(), 102);
  EXPECT_TRUE(LerConfiguracaoBoolean(QStringLiteral("PRE_CKTERMOPARCIALBUSCA"), QString(), false));

  // The next dialog starts ticked; a cancel there changes nothing.
  auto g = clientes();
  EXPECT_TRUE(g->ckTermoParcialBusca->isChecked());
  g->ckTermoParcialBusca->setChecked(false);
  g->btCancelaClick();
  EXPECT_EQ(g->Tag, 0);
  EXPECT_TRUE(g->Fechado());
  EXPECT_TRUE(LerConfiguracaoBoolean(QStringLiteral("PRE_CKTERMOPARCIALBUSCA"), QString(), false));
}

TEST_F(BuscaRegistroTest, ConfirmOnAnEmptyListKeepsTheDialogOpen) {
  auto f = clientes();
  f->edBusca->setText(QStringLiteral("NINGUEM ASSIM"));
  // An ASSERT, because the checks after it mean nothing if a row was found.
  ASSERT_TRUE(f->qrBusca->IsEmpty());
  f->btConfirmaClick();
  EXPECT_EQ(f->Tag, 0);
  EXPECT_FALSE(f->Fechado());
  // Enter released with an empty list only moves on.
  int key = Qt::Key_Return;
  f->FormKeyUp(key, Qt::NoModifier);
  EXPECT_FALSE(f->Fechado());
}

TEST_F(BuscaRegistroTest, NumericColumnTakesOnlyNumbers) {
  auto f = clientes();
  f->cbCampoFiltro->setCurrentIndex(0);  // Código
  f->edBusca->setText(QStringLiteral("104"));
  EXPECT_EQ(nomes(*f), QStringList{QStringLiteral("BAR DO ZE'S")});
  // The row of 104 must still be listed afterwards: text that is no number keeps the previous
  // result instead of emptying the list.
  f->edBusca->setText(QStringLiteral("abc"));  // ignored
  EXPECT_EQ(nomes(*f), QStringList{QStringLiteral("BAR DO ZE'S")});
}

TEST_F(BuscaRegistroTest, WidthBelowTheMinimumKeepsTheDesignedWidth) {
  EXPECT_EQ(clientes(QStringLiteral("emp_001 = 1"), false, 500)->width(), TfrmBuscaRegistro::LarguraPadrao);
  EXPECT_EQ(clientes(QStringLiteral("emp_001 = 1"), false, 900)->width(), 900);
}

TEST_F(BuscaRegistroTest, StaffModeHidesTheFilterAndTheCodeColumn) {
  auto f = clientes();
  // The mode is set after construction, so it takes effect only through FormShow. The checks use
  // isHidden because the window itself is never shown, and isVisible would be false for every
  // child.
  f->ConsultaGarcom = true;
  f->FormShow();
  EXPECT_TRUE(f->cbCampoFiltro->isHidden());
  EXPECT_TRUE(f->ckTermoParcialBusca->isHidden());
  EXPECT_FALSE(f->BtnCadastrarGuiaGarcom->isHidden());
  EXPECT_TRUE(f->btCadastrarCliente->isHidden());
  EXPECT_FALSE(f->cxGrid1->gridModel()->columnShown(0));
  EXPECT_EQ(f->cbCampoFiltro->currentIndex(), 1);
}

TEST_F(BuscaRegistroTest, NewCustomerButtonOpensTheCustomerFormAndRefreshesTheSearch) {
  // The customer record form comes from the form factory: a stand-in here.
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmDetalheCliente"),
                                       [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                                         EXPECT_EQ(args.value(0).toInt(), 0);  // a new customer
                                         return std::make_unique<QDialog>(owner);
                                       });
  // The script plays the user inside the modal form: it inserts customer 150 while the dialog is
  // open and ends it with 1. The row therefore appears between the two counts below, and only a
  // repeated search can see it.
  kvtest::ModalScript modal([](QDialog&) {
    ExecutaSQLTexto(QStringLiteral("insert into clientes (cli_001, emp_001, cli_002) values (150, 1, 'JOAO NOVO')"));
    return 1;
  });
  auto f = clientes(QStringLiteral("emp_001 = 1"), true);
  f->FormShow();
  EXPECT_FALSE(f->btCadastrarCliente->isHidden());
  EXPECT_TRUE(f->cbCampoFiltro->isHidden());
  f->edBusca->setText(QStringLiteral("JOAO"));
  const int antes = f->qrBusca->RecordCount();
  f->btCadastrarClienteClick();
  EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("QDialog")});
  EXPECT_EQ(f->qrBusca->RecordCount(), antes + 1);  // still the search for JOAO
  EXPECT_TRUE(nomes(*f).contains(QStringLiteral("JOAO NOVO")));
  SubstituirFormulario(QStringLiteral("TfrmDetalheCliente"), anterior);
}

class BuscaRegistroGrandeTest : public kvtest::DbTest {
 protected:
  // Adds 5000 numbered customers and one whose name sorts after them all, so ZULMIRA falls outside
  // the first 1000 rows by name.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    ExecutaSQLTexto(QStringLiteral(
        "insert into clientes (cli_001, emp_001, cli_002) select g, 1, 'CLIENTE ' || g from generate_series(1000, 5999) g;"
        "insert into clientes (cli_001, emp_001, cli_002) values (9000, 1, 'ZULMIRA')"));
  }
};

TEST_F(BuscaRegistroGrandeTest, ListsAtMost1000AndSearchesTheWholeTable) {
  auto f = clientes();
  EXPECT_EQ(f->qrBusca->RecordCount(), 1000);
  // Found only if the search goes back to the server; filtering the 1000 loaded rows would miss
  // it. The limit holds for searches too: CLIENTE matches 5000 rows and lists 1000.
  f->edBusca->setText(QStringLiteral("ZULMIRA"));  // beyond the first thousand
  EXPECT_EQ(nomes(*f), QStringList{QStringLiteral("ZULMIRA")});
  f->edBusca->setText(QStringLiteral("CLIENTE"));
  EXPECT_EQ(f->qrBusca->RecordCount(), 1000);
}

}  // namespace
