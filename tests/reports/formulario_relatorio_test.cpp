// What the report forms share, without the database: period boundaries at the
// edges of the day, placeholders (filled and unused), the reserved filter line,
// typed numbers, the slip layout and its width by setting, and
// the variables and page texts of the list level.
#include <gtest/gtest.h>

#include <QLocale>

#include "PdfTexto.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/db/MemTable.h"
#include "platform/ini/IniFile.h"
#include "reports/FormularioRelatorio.h"
#include "reports/Saida.h"
#include "reports/Slip.h"
#include "shell/Settings.h"

namespace {

// Each mode returns the limits in the type its query expects. FimExclusivo gives the day after the
// end, to be compared with "less than", so 31/12/2026 becomes 01/01/2027. The text modes close the
// last second down to microseconds, while the DataHora mode stops at 999 ms, the finest step of
// QTime.
TEST(PeriodoRelatorio, FourEncodingsAtTheEdgesOfTheDay) {
  const QDate ini(2026, 2, 28), fim(2026, 12, 31);
  struct Caso {
    rel::Periodo modo;
    // Empty hours stand for the whole day. With 18:00 as the end, the limit is 18:00:59.999999, so
    // sales within that minute still count.
    rel::HorasPeriodo horas;
    QVariant inicio, fim;
  } casos[] = {
      {rel::Periodo::FimExclusivo, {}, QDate(2026, 2, 28), QDate(2027, 1, 1)},
      // An end that names a second or a minute takes in the whole of it.
      {rel::Periodo::TextoHora, {}, QStringLiteral("2026-02-28 00:00:00"), QStringLiteral("2026-12-31 23:59:59.999999")},
      {rel::Periodo::TextoDiaMes, {}, QStringLiteral("28/02/2026 00:00:00"), QStringLiteral("31/12/2026 23:59:59.999999")},
      {rel::Periodo::TextoDiaMes,
       {QStringLiteral("08:30"), QStringLiteral("18:00")},
       QStringLiteral("28/02/2026 08:30:00"),
       QStringLiteral("31/12/2026 18:00:59.999999")},
      {rel::Periodo::DataHora, {}, QDateTime(ini, QTime(0, 0)), QDateTime(fim, QTime(23, 59, 59, 999))},
  };
  for (const Caso& c : casos) {
    const auto p = rel::LimitesPeriodo(c.modo, ini, fim, c.horas);
    EXPECT_EQ(p.inicio, c.inicio) << static_cast<int>(c.modo);
    EXPECT_EQ(p.fim, c.fim) << static_cast<int>(c.modo);
  }
  // A leap day's end: the day after is the first of March.
  EXPECT_EQ(rel::LimitesPeriodo(rel::Periodo::FimExclusivo, QDate(2028, 2, 29), QDate(2028, 2, 29)).fim,
            QVariant(QDate(2028, 3, 1)));
}

// The first placeholder occurs twice and in different case, and both places must be filled. A
// filter that is off becomes a single blank, not an empty text, so the words on either side stay
// apart: "a b c d".
TEST(MarcadoresSql, EveryOccurrenceIgnoringCaseAndUnusedFiltersToo) {
  const QString sql = QStringLiteral("a[WHERE1]b[where2]c[Where1]d");
  struct Caso {
    bool caixa, entregador;
    const char* esperado;
  } casos[] = {
      {false, false, "a b c d"},
      {true, false, "a and c = :c b c and c = :c d"},
      {false, true, "a b and e = :e c d"},
      {true, true, "a and c = :c b and e = :e c and c = :c d"},
  };
  for (const Caso& c : casos) {
    const QString r = rel::PreencherMarcadores(
        sql, {{QStringLiteral("[WHERE1]"), rel::Condicao(c.caixa, QStringLiteral(" and c = :c "))},
              {QStringLiteral("[WHERE2]"), rel::Condicao(c.entregador, QStringLiteral(" and e = :e "))}});
    EXPECT_EQ(r, QString::fromUtf8(c.esperado));
    EXPECT_FALSE(r.contains(QLatin1Char('[')));
  }
}

TEST(MarcadoresSql, APlaceholderNobodyFilledNeverReachesTheServer) {
  // [SIT_TIPO] has no value in the list, so the call throws a logic error at once, naming a
  // programming mistake instead of sending broken SQL.
  EXPECT_THROW(rel::PreencherMarcadores(QStringLiteral("select 1 where true [WHERE1] [SIT_TIPO]"),
                                        {{QStringLiteral("[WHERE1]"), QStringLiteral(" ")}}),
               std::logic_error);
  // Brackets that are no placeholder (an array subscript) stay.
  EXPECT_EQ(rel::PreencherMarcadores(QStringLiteral("select (array[1,2])[1]"), {}), QStringLiteral("select (array[1,2])[1]"));
}

TEST(MarcadoresSql, ReservedLineIsTheSecondFromTheEnd) {
  const QStringList sql{QStringLiteral("select * from venda v"), QStringLiteral("where true -- não remover esta linha"),
                        QStringLiteral("order by v.ven_004")};
  // The comment on the reserved line gives way to the filter, while "where true" stays so that the
  // filter can start with "and". Position matters: exactly one line, here the order by, must
  // follow it.
  EXPECT_EQ(rel::SubstituirLinhaReservada(sql, QStringLiteral(" and v.sit_001 = 1")),
            (QStringList{sql[0], QStringLiteral("where true and v.sit_001 = 1"), sql[2]}));
  // Here the second line from the end is "select 1", which is not reserved, so the call must
  // refuse instead of overwriting part of the query.
  EXPECT_THROW(rel::SubstituirLinhaReservada({QStringLiteral("select 1"), QStringLiteral("order by 1")}, QString()),
               std::logic_error);
}

TEST(NumeroDigitadoTest, WholeNumbersOnly) {
  kvtest::ensureQApplication();
  QLineEdit e;
  // An empty field counts as 0, blanks around the number are dropped and leading zeros are
  // accepted. Nine digits are the longest number taken.
  for (auto [texto, numero] : {std::pair{"", 0}, {"0", 0}, {" 42 ", 42}, {"000123", 123}, {"999999999", 999999999}}) {
    e.setText(QString::fromUtf8(texto));
    EXPECT_EQ(rel::NumeroDigitado(&e), numero) << texto;
  }
  ScriptedDialogs d;
  // Text is refused as a whole and never read up to the first wrong character, so "3 or 1=1" does
  // not become 3. The ten digits of 1234567890 would still fit a 32-bit integer but are over the
  // length limit.
  for (const char* ruim : {"1.5", "12a", "-3", "1234567890", "3 or 1=1"}) {
    e.setText(QString::fromUtf8(ruim));
    // The message has to be scripted before the call, which shows it first and then throws
    // AbortException to end the action that asked for the number.
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Número inválido: ") + QString::fromUtf8(ruim).trimmed());
    EXPECT_THROW(rel::NumeroDigitado(&e), ui::AbortException) << ruim;
  }
}

class LarguraSlipTest : public kvtest::ProgramDirTest {};

// Without a file, or without the key in section CAIXA, the width is 48. Only 32 and 42 lead to the
// narrow layout among the values tried; 0 and 56 fall back to the wide one.
TEST_F(LarguraSlipTest, ThePrinterWidthPicksTheLayout) {
  EXPECT_EQ(rel::LarguraSlipCaixa(), 48);  // no impressoras.ini
  ini::IniFile(ArquivoImpressoras()).WriteString(QStringLiteral("OUTRA"), QStringLiteral("COLUNAS"), QStringLiteral("32"));
  EXPECT_EQ(rel::LarguraSlipCaixa(), 48);  // a section without the key
  for (auto [colunas, layout] : {std::pair{32, 32}, {42, 32}, {40, 48}, {48, 48}, {56, 48}, {0, 48}}) {
    // Each round rewrites the setting and expects the new width at once, so the value must not be
    // cached between calls.
    ini::IniFile(ArquivoImpressoras()).WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("COLUNAS"), colunas);
    EXPECT_EQ(rel::LarguraSlipCaixa(), layout) << colunas;
    EXPECT_EQ(rel::LarguraSlip(colunas), layout) << colunas;
  }
}

TEST(SlipTest, NumbersInBrazilianFormWhateverTheLocale) {
  const QLocale antes;
  // An American default locale would give "1,234.50" if the functions used it. The expected
  // "1234,50" has a decimal comma and no thousands separator.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(rel::NumeroSlip(1234.5), QStringLiteral("1234,50"));
  EXPECT_EQ(rel::MoedaSlip(0.005), QStringLiteral("R$ 0,01"));
  EXPECT_EQ(rel::MoedaSlip(-2), QStringLiteral("R$ -2,00"));
  // The default locale is valid for the whole process, so the former one is put back for the tests
  // that follow.
  QLocale::setDefault(antes);
}

TEST(SlipTest, LongCompanyNameIsCutAndAShortOneCentredWithTheOddBlankRight) {
  rel::Slip s;
  s.colunas = 32;
  s.agora = QDateTime(QDate(2026, 12, 19), QTime(9, 7));
  s.inicio = s.fim = QDate(2026, 12, 19);
  s.empresa = QStringLiteral("PIZZARIA E RESTAURANTE BELLA NAPOLI LTDA");
  QStringList l = rel::ComporSlip(s).split(QStringLiteral("\r\n"));
  // The name has 40 characters and is cut to the 32 of the slip. The printer tags before it take
  // up no paper and do not count towards the width.
  EXPECT_EQ(l[0], QStringLiteral("</zera></ae>PIZZARIA E RESTAURANTE BELLA NAP"));
  s.empresa = QStringLiteral("BAR");
  l = rel::ComporSlip(s).split(QStringLiteral("\r\n"));
  // 32 - 3 = 29 blanks are left for BAR, 14 before it and 15 after.
  EXPECT_EQ(l[0], QStringLiteral("</zera></ae>") + QString(14, QLatin1Char(' ')) + QStringLiteral("BAR") +
                      QString(15, QLatin1Char(' ')));
  EXPECT_TRUE(rel::ComporSlip(s).endsWith(QStringLiteral("</corte>\r\n")));
}

// The list level's variables and page texts, read back from the PDF.
TEST(RelatorioVariaveis, PageTextsShowTheVariablesQuotesIncluded) {
  kvtest::ensureQApplication();
  rel::Relatorio r(QStringLiteral("Teste"));
  r.variaveis[QStringLiteral("sCliente")] = QStringLiteral("Bar do Zé D'Ávila");
  // The bar after [sNaoDefinida] is plain text. It shows in the PDF that an undefined variable
  // leaves nothing behind, not even its brackets.
  r.cabecalho << QStringLiteral("Cliente: [sCliente]") << QStringLiteral("Vazio: [sNaoDefinida]|");
  r.rodape = QStringLiteral("Rodapé [sCliente]");
  // Variable names are case sensitive: [scliente] is not [sCliente] and expands to nothing.
  EXPECT_EQ(r.expandir(QStringLiteral("[sCliente] e [scliente]")), QStringLiteral("Bar do Zé D'Ávila e "));
  const QString texto = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(r));
  EXPECT_TRUE(texto.contains(QStringLiteral("Cliente: Bar do Zé D'Ávila"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("Vazio: |"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("Rodapé Bar do Zé D'Ávila"))) << texto.toStdString();
}

class PdfSemDialogoTest : public kvtest::ProgramDirTest {};

TEST_F(PdfSemDialogoTest, TheFolderIsCreatedAndAnOldFileReplaced) {
  kvtest::ensureQApplication();
  ScriptedDialogs d;  // no dialog at all
  rel::Relatorio r(QStringLiteral("Lista de Notas"));
  // None of the folders under the fresh program folder exists yet, so the export has to create the
  // whole path. The second export to the same name must replace the file without asking.
  const QString arquivo = programDir() + QStringLiteral("/PDF/2026/12/notas.pdf");
  rel::ExportarPdf(r, arquivo);
  EXPECT_TRUE(kvtest::TextoPdf(arquivo).contains(QStringLiteral("Lista de Notas")));
  r.titulo = QStringLiteral("Segunda");
  rel::ExportarPdf(r, arquivo);
  EXPECT_TRUE(kvtest::TextoPdf(arquivo).contains(QStringLiteral("Segunda")));
  EXPECT_TRUE(d.shown().empty());
}

class BobinaTest : public kvtest::ProgramDirTest {};

TEST_F(BobinaTest, ARollTemplateIsOneLongNarrowPageOnTheCashierQueue) {
  kvtest::ensureQApplication();
  // This setting names the print queue of the cashier, which the roll report is expected to use at
  // the end of the test.
  GravarGeralTexto(QStringLiteral("CAMIMPCAIXA"), QStringLiteral("EPSON_CAIXA"));
  db::MemTable t;
  t.addField(QStringLiteral("nome"), db::FieldType::String, 40);
  t.addField(QStringLiteral("valor"), db::FieldType::Float);
  t.CreateDataSet();
  // 150 rows are more than an A4 page holds, so the two formats must differ in their page count.
  // The values 1 to 150 add up to 150 * 151 / 2 = 11325, the total looked for below.
  for (int i = 1; i <= 150; ++i) {
    t.Append();
    t.FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("Item %1").arg(i));
    t.FieldByName(QStringLiteral("valor")).setAsFloat(i);
    t.Post();
  }
  const QVector<rel::Coluna> colunas{{QStringLiteral("Item"), QStringLiteral("nome"), 2},
                                     {QStringLiteral("Valor"), QStringLiteral("valor"), 1, rel::Formato::Moeda, true}};
  rel::Relatorio a4 = rel::RelatorioLista(QStringLiteral("Lista"), {}, colunas, t);
  // The roll is made from a copy, so a4 keeps its own format and both can be laid out from the
  // same rows.
  rel::Relatorio rolo = a4;
  rolo.FormatoBobina();

  const rel::Montagem ma4 = rel::Montar(a4), mrolo = rel::Montar(rolo);
  EXPECT_GT(ma4.paginas.size(), 1);
  EXPECT_EQ(ma4.altura, rel::kAlturaA4);
  ASSERT_EQ(mrolo.paginas.size(), 1);
  EXPECT_EQ(mrolo.largura, rel::kLarguraBobina);
  // The roll page grows with its content instead of breaking, so it ends up taller than A4.
  EXPECT_GT(mrolo.altura, rel::kAlturaA4);
  const QString texto = kvtest::TextoPdf(rel::PdfDoRelatorio(rolo));
  // The text taken from the PDF has one form feed per page, so their number is the page count.
  EXPECT_EQ(texto.count(QLatin1Char('\f')), 1) << "one page";
  EXPECT_TRUE(texto.contains(QStringLiteral("Item 150")));
  EXPECT_TRUE(texto.contains(QStringLiteral("11.325,00")));  // the total

  QStringList filas;
  // Replaces the print routine with one that just notes the queue name, and keeps the former one.
  // The lambda holds a reference to filas, so it must be taken out again before the test ends.
  auto anterior = rel::DefinirImpressao([&](const rel::Relatorio&, const QString& fila) { filas << fila; });
  rel::ImprimirRelatorio(rolo);
  rel::ImprimirRelatorio(a4);
  rel::DefinirImpressao(anterior);
  // The roll goes to the cashier queue from the settings, while the A4 report passes an empty
  // queue name.
  EXPECT_EQ(filas, (QStringList{QStringLiteral("EPSON_CAIXA"), QString()}));
}

}  // namespace
