// The list-report level: tables with groups and sums, labelled values, page
// breaks with the column captions repeated, and the three outputs (PDF,
// printer queue, preview).
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "PdfTexto.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "platform/app/Clock.h"
#include "platform/db/MemTable.h"
#include "reports/Relatorio.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"

namespace {

using rel::Formato;

class RelatorioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    app::setClock([] { return QDateTime(QDate(2026, 12, 18), QTime(14, 5)); });
  }
  void TearDown() override { app::setClock({}); }

  // Movements of two kinds, ordered by kind.
  static void movimentos(db::MemTable& t, int n) {
    t.addField(QStringLiteral("tipo"), db::FieldType::String, 20);
    t.addField(QStringLiteral("obs"), db::FieldType::String, 100);
    t.addField(QStringLiteral("data"), db::FieldType::DateTime);
    t.addField(QStringLiteral("valor"), db::FieldType::Float);
    t.CreateDataSet();
    for (int i = 0; i < n; ++i) {
      t.Append();
      t.FieldByName(QStringLiteral("tipo")).setAsString(i < n / 2 ? QStringLiteral("Retirada/Sangria") : QStringLiteral("Outro Débito"));
      t.FieldByName(QStringLiteral("obs")).setAsString(QStringLiteral("Pagamento %1").arg(i + 1));
      t.FieldByName(QStringLiteral("data")).setAsDateTime(QDateTime(QDate(2026, 12, 18), QTime(8, 0).addSecs(60 * i)));
      t.FieldByName(QStringLiteral("valor")).setAsFloat(1000.5 + i);
      t.Post();
    }
  }
  static QVector<rel::Coluna> colunas() {
    return {{QStringLiteral("Data"), QStringLiteral("data"), 2, Formato::DataHora},
            {QStringLiteral("Observação"), QStringLiteral("obs"), 4},
            {QStringLiteral("Valor"), QStringLiteral("valor"), 1.5, Formato::Moeda, true}};
  }
};

TEST_F(RelatorioTest, ValueFormats) {
  struct Caso {
    QVariant valor;
    Formato formato;
    const char* esperado;
  } casos[] = {
      {1234567.891, Formato::Moeda, "1.234.567,89"},
      {-5.5, Formato::Moeda, "-5,50"},
      {QVariant(), Formato::Moeda, "0,00"},
      {2.5, Formato::Decimal3, "2,500"},
      {7.0, Formato::Inteiro, "7"},
      {QDateTime(QDate(2026, 1, 2), QTime(3, 4)), Formato::DataHora, "02/01/2026 03:04"},
      {QDateTime(QDate(2026, 1, 2), QTime(3, 4)), Formato::Data, "02/01/2026"},
      {QTime(9, 7), Formato::Hora, "09:07"},
      {QVariant(), Formato::Data, ""},
      {1.5, Formato::Texto, "1,5"},
  };
  for (const Caso& c : casos) EXPECT_EQ(rel::FormatarValor(c.valor, c.formato), QString::fromUtf8(c.esperado)) << c.esperado;
}

TEST_F(RelatorioTest, GroupedTableWithSumsReadsBackFromThePdf) {
  db::MemTable t;
  movimentos(t, 4);
  rel::Relatorio r = rel::RelatorioLista(QStringLiteral("RELATÓRIO DE RETIRADAS"), {QStringLiteral("Caixa: 5")}, colunas(), t,
                                         QStringLiteral("tipo"), QStringLiteral("Tipo"));
  auto& campos = r.adicionar<rel::BlocoCampos>();
  campos.titulo = QStringLiteral("Caixa");
  campos.adicionar(QStringLiteral("Dinheiro"), 12.5, Formato::Moeda);
  campos.adicionar(QStringLiteral("Crédito"), 3.0, Formato::Moeda);
  campos.adicionar(QStringLiteral("Débito"), QVariant(), Formato::Moeda);
  auto& vazio = r.adicionar<rel::BlocoTabela>();
  vazio.titulo = QStringLiteral("Produtos Cancelados");
  vazio.colunas = colunas();

  const auto* tabela = r.primeiro<rel::BlocoTabela>();
  ASSERT_NE(tabela, nullptr);
  ASSERT_EQ(tabela->quantidadeLinhas(), 4);
  EXPECT_EQ(tabela->textos()[2], (QStringList{QStringLiteral("18/12/2026 08:02"), QStringLiteral("Pagamento 3"),
                                              QStringLiteral("1.002,50")}));
  EXPECT_DOUBLE_EQ(tabela->soma(2), 4008.0);

  const QString texto = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(r));
  for (const char* parte : {"RELATÓRIO DE RETIRADAS Emitido em: 18/12/2026 14:05", "Caixa: 5", "Data Observação Valor",
                            "Tipo: Retirada/Sangria", "18/12/2026 08:00 Pagamento 1 1.000,50",
                            "18/12/2026 08:01 Pagamento 2 1.001,50", "Subtotal 2.002,00", "Tipo: Outro Débito",
                            "Subtotal 2.006,00", "Total 4.008,00", "Dinheiro 12,50 Crédito 3,00", "Débito 0,00",
                            "Produtos Cancelados", "Nenhum registro.", "Página 1 de 1"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
  // The order of the groups is the order of the rows.
  EXPECT_LT(texto.indexOf(QStringLiteral("Retirada/Sangria")), texto.indexOf(QStringLiteral("Outro Débito")));
}

TEST_F(RelatorioTest, LongListsBreakPagesWithTheCaptionsOnEveryPage) {
  db::MemTable t;
  movimentos(t, 240);
  rel::Relatorio r = rel::RelatorioLista(QStringLiteral("LISTA"), {}, colunas(), t, QStringLiteral("tipo"),
                                         QStringLiteral("Tipo"));
  const rel::Montagem m = rel::Montar(r);
  ASSERT_GE(m.paginas.size(), 3);
  for (int i = 0; i < m.paginas.size(); ++i) {
    const auto& pos = m.paginas[i].posicoes;
    ASSERT_FALSE(pos.isEmpty());
    // Continued pages open with the captions drawn again.
    EXPECT_TRUE(i == 0 ? !pos.first().repetida : pos.first().repetida) << "page " << i;
    // No heading is left alone at the foot of a page.
    if (i + 1 < m.paginas.size()) {
      EXPECT_FALSE(m.faixa(pos.last()).manterComProxima) << "page " << i;
    }
    // Bands stay inside the text area.
    const auto& ultima = pos.last();
    EXPECT_LE(ultima.topo + m.faixa(ultima).altura, rel::kAlturaA4 - r.estilo.margem);
  }
  const QString texto = kvtest::TextoPdf(rel::PdfDoRelatorio(r));
  const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(paginas.size(), m.paginas.size());
  for (int i = 0; i < paginas.size(); ++i) {
    EXPECT_TRUE(paginas[i].contains(QStringLiteral("Observação"))) << "page " << i;
    EXPECT_TRUE(paginas[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size()))) << "page " << i;
  }
  EXPECT_TRUE(texto.contains(QStringLiteral("Pagamento 240")));
  EXPECT_EQ(texto.count(QStringLiteral("Pagamento ")), 240);
}

TEST_F(RelatorioTest, FilePrinterQueueAndPreview) {
  db::MemTable t;
  movimentos(t, 2);
  const rel::Relatorio r = rel::RelatorioLista(QStringLiteral("SUPRIMENTOS"), {}, colunas(), t);

  QTemporaryDir dir;
  const QString arquivo = dir.filePath(QStringLiteral("rel.pdf"));
  rel::GerarPdf(r, arquivo);
  rel::GerarPdf(r, arquivo);  // replaced without a question
  EXPECT_TRUE(kvtest::TextoPdf(arquivo).contains(QStringLiteral("SUPRIMENTOS")));
  try {
    rel::GerarPdf(r, dir.filePath(QStringLiteral("falta/rel.pdf")));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Não foi possível gravar o arquivo ") + dir.filePath(QStringLiteral("falta/rel.pdf")));
  }

  QStringList filas, titulos;
  auto anterior = rel::DefinirImpressao([&](const rel::Relatorio& rr, const QString& fila) {
    filas << fila;
    titulos << rr.titulo;
  });
  rel::Imprimir(r, QStringLiteral("EPSON_CAIXA"));
  ScriptedDialogs dialogos;
  dialogos.expectPrintSetup();  // accepted as proposed: the queue it was opened for
  int paginas = -1;
  kvtest::ModalScript modal([&](QDialog& f) {
    auto& v = dynamic_cast<TfrmVisualizaRelatorio&>(f);
    paginas = v.quantidadePaginas();
    EXPECT_EQ(v.relatorio().primeiro<rel::BlocoTabela>()->quantidadeLinhas(), 2);
    v.btImprimirClick();
    v.btFecharClick();
    return 0;
  });
  rel::Visualizar(r, QStringLiteral("HP_ESCRITORIO"));
  rel::DefinirImpressao(anterior);
  EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmVisualizaRelatorio")});
  EXPECT_EQ(paginas, 1);
  EXPECT_EQ(filas, (QStringList{QStringLiteral("EPSON_CAIXA"), QStringLiteral("HP_ESCRITORIO")}));
  EXPECT_EQ(titulos, (QStringList{QStringLiteral("SUPRIMENTOS"), QStringLiteral("SUPRIMENTOS")}));
}

}  // namespace
