// The one-table search list against the real server: first listing, searches,
// typed texts as parameters, placeholders, window size and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

using Consulta = TfrmModeloConsultaTabelaUnica;

// The two index lists cover positions 0 and 1 of the select, so sit_001 is fetched but stays
// hidden. The 1 after the captions makes Descrição the field searched at the start.
std::unique_ptr<Consulta> categorias(const QString& filtro = QStringLiteral(" emp_001=1"), int largura = 0,
                                     int altura = 0) {
  return std::make_unique<Consulta>(nullptr, QStringLiteral("select cat_001, cat_002, sit_001 from categoria"),
                                    QVector<int>{0, 1}, QVector<int>{0, 1},
                                    QStringList{QStringLiteral("Código"), QStringLiteral("Descrição")}, 1, filtro,
                                    largura, altura);
}

// Sorted here, so these comparisons don't depend on the order of the query. Expected lists must
// follow QString order: SUCOS comes before SUCO_LARANJA because S has a lower code than the
// underscore.
QStringList nomes(Consulta& f) {
  QStringList out;
  auto& q = *f.qrConsulta;
  for (q.First(); !q.Eof(); q.Next()) out << q.FieldByName(QStringLiteral("cat_002")).AsString();
  out.sort();
  return out;
}

class ConsultaTest : public kvtest::DbTest {
 protected:
  // Codes run from 10 in list order, so SALGADOS is 11 and PÃO D'ÁGUA is 12, numbers used by later
  // tests. The names go in as parameters, which lets the quote through unescaped. sit_001 is left
  // to the column's default, which the placeholder test needs to be 4. SAO JOSE belongs to company
  // 2 and would show up if a search lost the company filter.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    ExecutaSQLTexto(QStringLiteral("delete from categoria where cat_001 > 1"));
    int codigo = 10;
    for (const char* nome : {"SÃO PAULO", "SALGADOS", "PÃO D'ÁGUA", "50% OFF", "500 ML", "SUCO_LARANJA", "SUCOS"}) {
      ExecutarSQLParametros(QStringLiteral("insert into categoria (cat_001, emp_001, cat_002) values (:c, 1, :n)"),
                            QVariantList{codigo++, QString::fromUtf8(nome)});
    }
    ExecutaSQLTexto(QStringLiteral("insert into categoria (cat_001, emp_001, cat_002, sit_001) values (30, 2, 'SAO JOSE', 4)"));
  }
};

TEST_F(ConsultaTest, FirstListingShowsTheCompanysRowsWithCaptionsAndTotal) {
  auto f = categorias();
  EXPECT_EQ(f->qrConsulta->RecordCount(), 8);  // GERAL and the seven above; not company 2
  EXPECT_EQ(f->lbReg->text(), QStringLiteral("Total de 8 registros localizados"));
  ASSERT_EQ(f->cbCampoFiltro->count(), 2);
  EXPECT_EQ(f->cbCampoFiltro->currentText(), QStringLiteral("Descrição"));
  auto* m = f->cxGrid1->gridModel();
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Descrição"));
  EXPECT_FALSE(m->columnShown(2));  // sit_001 is not among the shown fields
  EXPECT_EQ(f->nomesdb_campos, (QStringList{QStringLiteral("cat_001"), QStringLiteral("cat_002")}));
}

TEST_F(ConsultaTest, TextSearchIgnoresAccentsOnTheColumnAndCase) {
  auto f = categorias();
  // Accents are dropped from the column but not from the typed text. So sao meets SÃO PAULO as SAO
  // PAULO, while pão is compared with PAO D'AGUA and finds nothing.
  f->edBusca->setText(QStringLiteral("sao"));
  EXPECT_EQ(nomes(*f), QStringList{QStringLiteral("SÃO PAULO")});
  // The typed text keeps its own accents.
  f->edBusca->setText(QStringLiteral("pão"));
  EXPECT_TRUE(nomes(*f).isEmpty());
}

TEST_F(ConsultaTest, QuotesAndWildcardsInTheTextAreSearchedFor) {
  // Each text would give another result if its special characters kept their SQL meaning: 50%
  // would also match 500 ML, and SUCO_ would also match SUCOS. The text holding a drop statement
  // has to be just a string that no row contains.
  struct Case {
    const char* texto;
    QStringList achados;
  } cases[] = {
      {"D'AGUA", {QStringLiteral("PÃO D'ÁGUA")}},
      {"'; drop table categoria; --", {}},
      {"50%", {QStringLiteral("50% OFF")}},
      {"SUCO_", {QStringLiteral("SUCO_LARANJA")}},
  };
  auto f = categorias();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texto);
    f->edBusca->setText(QString::fromUtf8(c.texto));
    EXPECT_EQ(nomes(*f), c.achados);
  }
  int linhas = 0;
  ASSERT_TRUE(BuscarInteiro(linhas, QStringLiteral("select count(*) from categoria")));
  // Eight rows of company 1 and one of company 2.
  EXPECT_EQ(linhas, 9);  // nothing ran but the search
}

TEST_F(ConsultaTest, TypingSearchesFromTheThirdCharacter) {
  auto f = categorias();
  // Two rows contain SU, so the unchanged count of 8 shows that no search ran.
  f->edBusca->setText(QStringLiteral("SU"));
  EXPECT_EQ(f->qrConsulta->RecordCount(), 8);
  f->edBusca->setText(QStringLiteral("SUC"));
  EXPECT_EQ(nomes(*f), (QStringList{QStringLiteral("SUCOS"), QStringLiteral("SUCO_LARANJA")}));
  EXPECT_EQ(f->lbReg->text(), QStringLiteral("Total de 2 registros localizados"));
}

TEST_F(ConsultaTest, NumericFieldTakesOnlyNumbers) {
  auto f = categorias();
  f->cbCampoFiltro->setCurrentIndex(0);  // Código
  f->edBusca->setText(QStringLiteral("12"));
  // 12 has only two characters, too few for typing to search, so the button has to do it.
  f->btPesquisarClick();
  EXPECT_EQ(nomes(*f), QStringList{QStringLiteral("PÃO D'ÁGUA")});
  // Not a number: ignored, the list stays as it was.
  f->edBusca->setText(QStringLiteral("doze"));
  f->btPesquisarClick();
  EXPECT_EQ(nomes(*f), QStringList{QStringLiteral("PÃO D'ÁGUA")});
}

TEST_F(ConsultaTest, PlaceholdersTakeTheChildsConditions) {
  // The [SIT] mark in the filter is replaced by FAtivoInativo, which is still empty during
  // construction. The first listing therefore runs with emp_001=1 alone.
  auto f = std::make_unique<Consulta>(nullptr, QStringLiteral("select cat_001, cat_002 from categoria"),
                                      QVector<int>{0, 1}, QVector<int>{0, 1},
                                      QStringList{QStringLiteral("Código"), QStringLiteral("Descrição")}, 1,
                                      QStringLiteral(" emp_001=1 [SIT]"), 0, 0);
  EXPECT_EQ(f->qrConsulta->RecordCount(), 8);  // an empty text removes the placeholder
  ExecutaSQLTexto(QStringLiteral("update categoria set sit_001 = 3 where cat_001 = 11"));
  f->FAtivoInativo = QStringLiteral(" and sit_001 in (4)");
  f->FOutrosFiltros = QStringLiteral(" order by cat_002 desc");
  // The two texts were set after the first listing had run, so a new search is needed to apply
  // them. Row 11 now has situation 3 and drops out, 8 to 7.
  f->FormShow();  // searches at once when FOutrosFiltros is set
  EXPECT_EQ(f->qrConsulta->RecordCount(), 7);
  f->qrConsulta->First();
  EXPECT_EQ(f->qrConsulta->FieldByName(QStringLiteral("cat_001")).AsInteger(), 10);  // SÃO PAULO: last in C order, first descending
}

TEST_F(ConsultaTest, WindowSizeBelowTheLimitsKeepsTheDesignedSize) {
  struct Case {
    // The pair 501 and 281 is accepted exactly as given, while 400 and 200 both fall back to the
    // designed size. The value streamed into each check tells which case failed.
    int largura, altura, esperadaL, esperadaA;
  } cases[] = {{400, 200, Consulta::LarguraPadrao, Consulta::AlturaPadrao}, {800, 600, 800, 600}, {501, 281, 501, 281}};
  for (const Case& c : cases) {
    auto f = categorias(QStringLiteral(" emp_001=1"), c.largura, c.altura);
    EXPECT_EQ(f->width(), c.esperadaL) << c.largura;
    EXPECT_EQ(f->height(), c.esperadaA) << c.altura;
  }
}

TEST_F(ConsultaTest, EscapeClosesAndEnterInTheSearchOpens) {
  // Counts openings instead of opening a record. Enter in the search box and a double click on the
  // grid must both arrive at this one virtual method, so a child form overrides it once.
  struct Lista : Consulta {
    using Consulta::Consulta;
    int aberturas = 0;
    void btAbrirRegistroClick() override { ++aberturas; }
  };
  Lista f(nullptr, QStringLiteral("select cat_001, cat_002 from categoria"), {0, 1}, {0, 1},
          {QStringLiteral("Código"), QStringLiteral("Descrição")}, 1, QStringLiteral("emp_001=1"), 0, 0);
  int key = Qt::Key_Return;
  f.edBuscaKeyUp(key, Qt::NoModifier);
  EXPECT_EQ(f.aberturas, 1);
  f.cxGrid1DBTableView1DblClick();
  EXPECT_EQ(f.aberturas, 2);
  key = Qt::Key_Up;
  f.edBuscaKeyUp(key, Qt::NoModifier);
  // Up from the search box leaves the query on its last row.
  EXPECT_EQ(f.qrConsulta->RecNo(), f.qrConsulta->RecordCount());

  // Esc reaches the form first (key preview) and closes it.
  f.show();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers before it returns and does not take ownership, so the event can live on the
  // stack and the result can be checked at once.
  QApplication::sendEvent(&f, &esc);
  EXPECT_TRUE(f.Fechado());
}

// ---------------------------------------------------------------- the row limit

class ConsultaGrandeTest : public kvtest::DbTest {
 protected:
  // 1001 to 11100 makes 10100 rows, just above the limit. Codes already present are skipped, but
  // the search total below needs all of them inserted.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    ExecutaSQLTexto(QStringLiteral(
        "insert into categoria (cat_001, emp_001, cat_002) select g, 1, 'LISTA ' || g from generate_series(1001, 11100) g"
        " on conflict do nothing"));
  }
};

TEST_F(ConsultaGrandeTest, FirstListingStopsAt10000AndASearchLiftsTheLimit) {
  auto f = categorias();
  EXPECT_EQ(f->qrConsulta->RecordCount(), 10000);
  EXPECT_EQ(f->cxGrid1->gridModel()->rowCount(), 10000);
  // The same table now gives more than 10000 rows, so the limit belongs to the listing without a
  // search text.
  f->edBusca->setText(QStringLiteral("LISTA"));
  EXPECT_EQ(f->qrConsulta->RecordCount(), 10100);
  EXPECT_EQ(f->lbReg->text(), QStringLiteral("Total de 10100 registros localizados"));
}

}  // namespace
