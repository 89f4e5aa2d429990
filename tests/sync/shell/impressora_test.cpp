// The production-printer registry: new ids, the statements of the mapper, the
// record form's load and save, and the list form opening it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

#include "QtApp.h"
#include "TestDatabase.h"
#include "apoio_catalogo.h"
#include "apoio_sinkora.h"
#include "sync/shell/FilaTrabalhos.h"
#include "shell/forms/FormFactory.h"
#include "sync/shell/FormulariosImpressora.h"
#include "sync/shell/ORM.h"
#include "sync/shell/RegistroFormulariosSinkora.h"

namespace {

// Drives the printer classes against the test database and compares what ends up in the impressora
// table, read back as JSON text, with literal expectations. Each ImpressoraTest case starts on an
// emptied table, so ids are predictable: the first insert gets 1, and other ids are placed by
// plain SQL. The form tests call the forms' handlers directly, and a script answers the record
// form that the list opens. The last test starts higher up, at the main window's menu handler, and
// goes through its job queue to the list form.
class ImpressoraTest : public kvtest::DbTest {
 protected:
  // The base SetUp runs before conn() is used, and the QApplication must exist before a test
  // builds its first widget. The registration is what lets a test create the list form from its
  // class name.
  void SetUp() override {
    kvtest::DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosSinkora();
    ExecutaSQLTexto(conn(), "DELETE FROM impressora");
  }
  // The ORDER BY keeps comparisons stable: PostgreSQL promises no row order without it, and an
  // UPDATE can move a row.
  QStringList linhas() { return kvtest::LinhasComoTexto(conn(), "SELECT * FROM impressora ORDER BY id"); }
};

// A new id is the highest one plus 1, and gaps are not filled. Before the second insert the table
// holds 1 and 4, so the result is 5, not 2 (the first gap) or 3 (the row count plus 1).
TEST_F(ImpressoraTest, IdNovoNaTabelaVaziaEDepoisDeLacunas) {
  TDAO<TImpressora> dao(conn());
  TImpressora a;
  a.Descricao = "COZINHA";
  // Insert writes the id it chose back into the object, which is why it can be read without
  // another query.
  dao.Insert(a);
  EXPECT_EQ(a.Id, 1);
  ExecutaSQLTexto(conn(), "UPDATE impressora SET id = 4");
  ExecutaSQLTexto(conn(), "INSERT INTO impressora (id, descricao) VALUES (1, 'BAR')");
  TImpressora b;
  dao.Insert(b);
  EXPECT_EQ(b.Id, 5);
}

TEST_F(ImpressoraTest, UpdateEscreveTodasAsColunasEAChave) {
  TImpressora m;
  m.Id = 3;
  m.Descricao = "Copa d'Ouro";
  m.Modelo = 1;
  m.Porta = "/dev/usb/lp0";
  m.Colunas = 48;
  m.EspacoEntreLinhas = 2;
  m.LinhasBuffer = 10;
  m.LinhasPular = 4;
  m.CortarPapel = 1;
  m.ControlePort = 0;
  m.TraduzirTags = 1;
  m.IgnorarTags = 0;
  m.PaginaDeCodigo = 2;
  // Every column is written, also the untouched DeviceParams as an empty text, and the key appears
  // both in SET and in WHERE. The apostrophe in d'Ouro must come out doubled, or it would end the
  // SQL text early.
  const InstrucaoMapeada u = TORMSQL<TImpressora>(conn()).UpDate(m);
  EXPECT_EQ(u.texto,
            "UPDATE IMPRESSORA SET Id=3,Descricao='Copa d''Ouro',Modelo=1,Porta='/dev/usb/lp0',DeviceParams='',Colunas=48,"
            "EspacoEntreLinhas=2,LinhasBuffer=10,LinhasPular=4,CortarPapel=1,ControlePort=0,TraduzirTags=1,IgnorarTags=0,"
            "PaginaDeCodigo=2 WHERE Id = 3");
  // The stored row starts with another description and 40 columns, so the comparison below passes
  // only if Update replaced the old values.
  ExecutaSQLTexto(conn(), "INSERT INTO impressora (id, descricao, colunas) VALUES (3, 'VELHA', 40)");
  TDAO<TImpressora>(conn()).Update(m);
  EXPECT_EQ(linhas(), QStringList{R"({"id":3,"descricao":"Copa d'Ouro","modelo":1,"porta":"/dev/usb/lp0",)"
                                  R"("deviceparams":"","colunas":48,"espacoentrelinhas":2,"linhasbuffer":10,)"
                                  R"("linhaspular":4,"cortarpapel":1,"controleport":0,"traduzirtags":1,)"
                                  R"("ignorartags":0,"paginadecodigo":2})"});
  TImpressora lida;
  TDAO<TImpressora>(conn()).Find(3, lida);
  EXPECT_EQ(lida.Descricao, "Copa d'Ouro");
  EXPECT_EQ(lida.PaginaDeCodigo, 2);
}

// The record form: a new printer saved twice is one row; a hand-typed port
// and the code page come back as they were chosen.
TEST_F(ImpressoraTest, FormularioGravaERelê) {
  // The id -1 stands for a printer not saved yet. FormShow is called by hand because the form is
  // never shown here.
  TfrmCadastrarImpressora f(nullptr, -1);
  f.FormShow();
  EXPECT_EQ(f.cbxModelo->itemText(0), "ppTexto");
  EXPECT_EQ(f.cbxModelo->itemText(13), "ppExterno");
  EXPECT_EQ(f.cbxPagCodigo->count(), 7);
  EXPECT_GE(f.cbxPorta->findText("LPT1"), 0);
  EXPECT_GE(f.cbxPorta->findText("TCP:192.168.0.31:9100"), 0);
  EXPECT_EQ(f.seColunas->value(), 1);  // a new printer reads 0, the spin's minimum is 1
  EXPECT_FALSE(f.cbCortarPapel->isChecked());

  // The apostrophe takes the insert path through the same quoting that the mapper test checks for
  // an update.
  f.edtNome->setText("Forno O'Brien");
  f.cbxModelo->setCurrentIndex(f.cbxModelo->findText("ppEscBematech"));
  f.cbxPorta->setEditText("tcp:10.0.0.9:9100");
  f.cbxPagCodigo->setCurrentIndex(f.cbxPagCodigo->findText("pc850"));
  f.seColunas->setValue(42);
  f.seLinhasPular->setValue(3);
  f.cbCortarPapel->setChecked(true);
  f.cbIgnorarTags->setChecked(true);
  f.btGravarClick();
  // The form keeps the id its first save received. Without it the second save would insert again
  // and the table would hold two rows.
  EXPECT_EQ(f.Identificador(), 1);
  f.edtNome->setText("Forno 2");
  f.btGravarClick();  // the second save updates the row the first one wrote
  const QStringList r = linhas();
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0], R"({"id":1,"descricao":"Forno 2","modelo":2,"porta":"tcp:10.0.0.9:9100","deviceparams":"",)"
                  R"("colunas":42,"espacoentrelinhas":0,"linhasbuffer":0,"linhaspular":3,"cortarpapel":1,)"
                  R"("controleport":0,"traduzirtags":0,"ignorartags":1,"paginadecodigo":2})");

  // A fresh form proves that the values come from the row and not from widgets left filled. The
  // stored port is none of the offered ones, so loading has to append it before the combo can show
  // it.
  TfrmCadastrarImpressora g(nullptr, 1);
  g.FormShow();
  EXPECT_EQ(g.edtNome->text(), "Forno 2");
  EXPECT_EQ(g.cbxModelo->currentText(), "ppEscBematech");
  EXPECT_EQ(g.cbxPorta->currentText(), "tcp:10.0.0.9:9100");
  EXPECT_EQ(g.cbxPorta->findText("tcp:10.0.0.9:9100"), g.cbxPorta->count() - 1);  // added to the list
  EXPECT_EQ(g.cbxPagCodigo->currentText(), "pc850");
  EXPECT_EQ(g.seColunas->value(), 42);
  EXPECT_TRUE(g.cbCortarPapel->isChecked());
  EXPECT_TRUE(g.cbIgnorarTags->isChecked());
  EXPECT_FALSE(g.cbTraduzirTags->isChecked());
}

// "Novo" and "Editar" open the record form for a new printer and for the
// current row, and the list is read again after each.
TEST_F(ImpressoraTest, ListagemAbreOCadastro) {
  ExecutaSQLTexto(conn(), "INSERT INTO impressora (id, descricao, modelo, porta) VALUES (7, 'BAR', 1, 'LPT1')");
  QList<int> abertos;
  // The id is noted before the save, because saving gives a new printer its number; that is why
  // the first entry is -1 and not 8.
  auto script = kvtest::ModalScript::of<TfrmCadastrarImpressora>([&](TfrmCadastrarImpressora& f) {
    abertos << f.Identificador();
    f.edtNome->setText(f.Identificador() > 0 ? "BAR NOVO" : "CAIXA");
    f.btGravarClick();
    return 0;
  });
  auto lista = CriarFormulario("TfrmListagemImpressora", nullptr);
  auto* l = dynamic_cast<TfrmListagemImpressora*>(lista.get());
  ASSERT_NE(l, nullptr);
  l->FormShow();
  ASSERT_EQ(l->gridImpressoras->rowCount(), 1);
  EXPECT_EQ(l->gridImpressoras->item(0, 1)->text(), "BAR");
  l->btnNovoClick();
  EXPECT_EQ(l->gridImpressoras->rowCount(), 2);
  // "Editar" works on the current row, so row 0, the printer with id 7, is selected explicitly
  // after the list was filled again.
  l->gridImpressoras->setCurrentCell(0, 0);
  l->btnEditarClick();
  EXPECT_EQ(abertos, (QList<int>{-1, 7}));
  EXPECT_EQ(l->gridImpressoras->item(0, 1)->text(), "BAR NOVO");
  EXPECT_EQ(l->gridImpressoras->item(1, 1)->text(), "CAIXA");
  EXPECT_EQ(l->gridImpressoras->item(1, 0)->text(), "8");
}

}  // namespace

namespace {

class ImpressoraJanelaTest : public kvtest::SinkoraTest {};

// The window's hidden item reaches the registered list form.
TEST_F(ImpressoraJanelaTest, ItemDaJanelaAbreAListagem) {
  // This fixture registers no forms itself, so the window is given the function that does it.
  DefinirRegistroFormularios(RegistrarFormulariosSinkora);
  TfrmPrincipal j(conn());
  QStringList abertos;
  auto script = kvtest::ModalScript::of<TfrmListagemImpressora>([&](TfrmListagemImpressora& f) {
    abertos << f.windowTitle();
    return 0;
  });
  j.btnCadastroImpressoraProducaoClick();
  // The click only posts a job. No event loop runs here, so the queue is processed by hand; before
  // that no form has opened.
  j.Fila().Processar();
  EXPECT_EQ(abertos, QStringList{"Listagem de Impressora"});
}

}  // namespace
