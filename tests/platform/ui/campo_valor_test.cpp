// The money and quantity edit: an amount typed as people type it in Brazil is
// read as that amount whatever the machine's locale (CTest runs these cases
// under LANG=C and pt_BR.UTF-8 too), a text that is not an amount is refused
// with its message and the last value stays, and the data-aware money edit
// reads through the same rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <cmath>

#include "platform/db/MemTable.h"
#include "platform/text/Format.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBControls.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TelaCaixa.h"

namespace {

// The comma is the decimal mark and points group thousands, but a lone point is read by the digits
// after it: "1.234" is 1234, while "10.5" is 10.5. Groups of the wrong size ("12.34,5", "1.2.3")
// are refused, not guessed at. An empty text counts as zero, but a lone minus sign is refused.
TEST(CampoValorLeitura, ReadsAmountsAsTypedInBrazil) {
  struct Caso {
    const char* texto;
    // Decimals taken by the edit: "1,500" with 3 is 1.5, while "2,5" with 0 is refused.
    int casas;
    bool aceito;
    double valor;
  } const casos[] = {
      {"100,00", 2, true, 100},       {"20,00", 2, true, 20},          {"1.234,56", 2, true, 1234.56},
      {"1234,56", 2, true, 1234.56},  {"1.234.567,8", 2, true, 1234567.8}, {"100", 2, true, 100},
      {"1.234", 2, true, 1234},       {"10.5", 2, true, 10.5},         {"0,5", 2, true, 0.5},
      {",5", 2, true, 0.5},           {"100,", 2, true, 100},          {"-3,5", 2, true, -3.5},
      {"R$ 10,00", 2, true, 10},      {" 7,25 ", 2, true, 7.25},       {"", 2, true, 0},
      {"1,500", 3, true, 1.5},        {"1,000", 3, true, 1},           {"2", 0, true, 2},
      {"abc", 2, false, 0},           {"10,5x", 2, false, 0},          {"1,2,3", 2, false, 0},
      {"12.34,5", 2, false, 0},       {"1.2.3", 2, false, 0},          {"10,555", 2, false, 0},
      {"1e5", 2, false, 0},           {"-", 2, false, 0},              {"2,5", 0, false, 0},
      // The amounts the system takes end at 9.999.999.999.999,99 either way.
      {"9.999.999.999.999,99", 2, true, 9999999999999.99}, {"-9999999999999,99", 2, true, -9999999999999.99},
      {"10.000.000.000.000,00", 2, false, 0}, {"999999999999999999999", 2, false, 0},
      {"-100000000000000000000,00", 2, false, 0}, {"nan", 2, false, 0}, {"inf", 2, false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    // No row expects -1, so a reader that accepts a text without writing the amount fails the
    // comparison below.
    double valor = -1;
    QString motivo;
    EXPECT_EQ(ui::LerValorDigitado(QString::fromUtf8(c.texto), ui::FormatoValor{c.casas}, valor, motivo), c.aceito);
    if (c.aceito) {
      EXPECT_DOUBLE_EQ(valor, c.valor);
      EXPECT_TRUE(motivo.isEmpty());
    } else {
      // A refusal opens with the text as typed, trimmed and in single quotes, whichever reason
      // follows.
      EXPECT_TRUE(motivo.startsWith(QLatin1Char('\'') + QString::fromUtf8(c.texto).trimmed() + QLatin1Char('\'')))
          << motivo.toStdString();
    }
  }
  // One message for each kind of refusal: not a number, too many decimals, too large. The default
  // format takes 2 decimals, so the third 5 of "10,555" is what gets it refused.
  QString motivo;
  double v = 0;
  ui::LerValorDigitado(QStringLiteral("abc"), {}, v, motivo);
  EXPECT_EQ(motivo, QStringLiteral("'abc' não é um valor válido. Digite o valor como em 1.234,50."));
  ui::LerValorDigitado(QStringLiteral("10,555"), {}, v, motivo);
  EXPECT_EQ(motivo, QStringLiteral("'10,555' não é um valor válido: informe no máximo 2 casas decimais."));
  ui::LerValorDigitado(QStringLiteral("100000000000000000000"), {}, v, motivo);
  EXPECT_EQ(motivo, QStringLiteral("'100000000000000000000' não é um valor válido: o maior valor aceito é "
                                   "9.999.999.999.999,99."));
}

// What outside documents carry as a number: NaN and the infinities, however
// spelled, are no number, and neither is anything past the amounts taken.
TEST(CampoValorLeitura, OutsideNumbersAreFiniteAndWithinTheRange) {
  // Here the point is the decimal mark and exponents are taken, the reverse of typed text: "25,9"
  // is refused and " 1e3 " gives 1000. Empty text is refused too, where the typed reader gives 0.
  struct Caso {
    const char* texto;
    bool aceito;
    double valor;
  } const casos[] = {
      {"25.9", true, 25.9},  {"-3", true, -3},      {" 1e3 ", true, 1000}, {"+0.5", true, 0.5},
      {".5", true, 0.5},     {"7.", true, 7},       {"NaN", false, 0},     {"nan", false, 0},
      {"inf", false, 0},     {"-inf", false, 0},    {"Infinity", false, 0}, {"-Infinity", false, 0},
      {"1e400", false, 0},   {"1e20", false, 0},    {"0x10", false, 0},    {"25,9", false, 0},
      {"", false, 0},        {"1e", false, 0},      {"--1", false, 0},     {"9999999999999.99", true, 9999999999999.99},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    double v = -1;
    EXPECT_EQ(txt::LerNumeroExterno(QString::fromUtf8(c.texto), v), c.aceito);
    if (c.aceito) {
      EXPECT_DOUBLE_EQ(v, c.valor);
    }
  }
  // Meant as a number but none the system takes (a reader taking unreadable
  // text as 0 refuses these), against text that is no number at all.
  for (const char* t : {"NaN", "-nan", "inf", "+Infinity", "INF", "1e20", "1e400", "-1e14"})
    EXPECT_TRUE(txt::NumeroForaDaFaixa(QString::fromUtf8(t))) << t;
  // "1e-400" is too small for a double, not too large, so it does not count as out of range.
  for (const char* t : {"", "abc", "25,9", "1e-400", "12.5", "null"})
    EXPECT_FALSE(txt::NumeroForaDaFaixa(QString::fromUtf8(t))) << t;
  // NaN compares false with everything, so a test for "below the minimum or above the maximum"
  // alone would let it through.
  EXPECT_FALSE(txt::ValorNaFaixa(std::nan("")));
  EXPECT_FALSE(txt::ValorNaFaixa(-1e14));
  EXPECT_EQ(txt::MotivoValorForaDaFaixa(1e20),
            QStringLiteral("O valor 1e+20 está fora da faixa aceita (até 9.999.999.999.999,99)."));
}

// Widgets need a QApplication before they are built, hence SetUp. The scripted dialogs are in
// place for the whole test: a message nobody scripted fails it, and so does a scripted one that
// never comes.
class CampoValorTest : public ::testing::Test {
 protected:
  void SetUp() override { kvtest::ensureQApplication(); }
  ScriptedDialogs dialogos;
};

TEST_F(CampoValorTest, TheProgramsLocaleIsBrazilianWhateverTheMachines) {
  EXPECT_EQ(QLocale().name(), QStringLiteral("pt_BR"));
  EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
  // The C library keeps the point for what the libraries write for files and peers.
  char texto[16];
  // snprintf takes its decimal mark from the C locale, so this would print "1,50" if LC_NUMERIC
  // had become Brazilian along with QLocale.
  std::snprintf(texto, sizeof texto, "%.2f", 1.5);
  EXPECT_STREQ(texto, "1.50");
}

TEST_F(CampoValorTest, ShowsAndReadsWithTheDecimalComma) {
  TCampoValor dinheiro;
  EXPECT_EQ(dinheiro.text(), QStringLiteral("0,00"));
  dinheiro.setValue(1234.5);
  EXPECT_EQ(dinheiro.text(), QStringLiteral("1.234,50"));
  // The arguments after the parent are the lowest value, the highest value and the decimals shown.
  TCampoValor quantidade(nullptr, 0, 1e9, 3);
  quantidade.setValue(1);
  EXPECT_EQ(quantidade.text(), QStringLiteral("1,000"));

  double avisado = -1;
  // Keeps the last value signalled, to compare with the one read.
  QObject::connect(&dinheiro, &TCampoValor::valueChanged, [&](double v) { avisado = v; });
  for (const char* texto : {"100,00", "1.234,56", "20"}) {
    SCOPED_TRACE(texto);
    // With everything selected the typed text replaces the old amount; otherwise it would be
    // inserted into it.
    dinheiro.selectAll();
    kvtest::DigitarTexto(dinheiro, QString::fromUtf8(texto));
    double esperado = 0;
    QString motivo;
    // The expected amount comes from the reader itself, so this checks that the edit agrees with
    // it; the table in the first test pins the amounts.
    ASSERT_TRUE(ui::LerValorDigitado(QString::fromUtf8(texto), {}, esperado, motivo));
    EXPECT_DOUBLE_EQ(dinheiro.Value(), esperado) << "read while it is typed";
    EXPECT_TRUE(dinheiro.commit());
    EXPECT_DOUBLE_EQ(dinheiro.Value(), esperado);
    EXPECT_DOUBLE_EQ(avisado, esperado);
  }
  EXPECT_EQ(dinheiro.text(), QStringLiteral("20,00"));
}

TEST_F(CampoValorTest, ATextThatIsNotAnAmountIsRefusedAndTheValueStays) {
  TCampoValor e;
  e.setValue(50);
  e.selectAll();
  kvtest::DigitarTexto(e, QStringLiteral("cem"));
  EXPECT_DOUBLE_EQ(e.Value(), 50) << "while typed, the last value";
  // Scripted before commit(), because the message is shown inside that call.
  dialogos.expectMessage(QStringLiteral("Atenção"),
                         QStringLiteral("'cem' não é um valor válido. Digite o valor como em 1.234,50."));
  // After the message commit() returns false, and the text goes back to the last value, formatted.
  EXPECT_FALSE(e.commit());
  EXPECT_DOUBLE_EQ(e.Value(), 50);
  EXPECT_EQ(e.text(), QStringLiteral("50,00"));
  // Enter reads it too.
  e.selectAll();
  kvtest::DigitarTexto(e, QStringLiteral("1,2,3"));
  // Only the caption is given, so the wording is left open here.
  dialogos.expectMessage(QStringLiteral("Atenção"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the value can be checked at once.
  QApplication::sendEvent(&e, &enter);
  EXPECT_DOUBLE_EQ(e.Value(), 50);
}

TEST_F(CampoValorTest, ValuesAreHeldWithinTheRangeAndKeptExact) {
  TCampoValor e(nullptr, 0, 1000);
  e.setValue(-5);
  EXPECT_DOUBLE_EQ(e.Value(), 0);
  e.setValue(12.345);  // a computed price is not rounded by the edit
  EXPECT_DOUBLE_EQ(e.Value(), 12.345);
  // Only the text is rounded. Reading the value back from it would turn 12.345 into 12.35.
  EXPECT_EQ(e.text(), QStringLiteral("12,35"));
  e.selectAll();
  kvtest::DigitarTexto(e, QStringLiteral("2.000,00"));
  // An amount beyond the range is not refused: 2000 is held at 1000, commit() succeeds and no
  // message is scripted.
  EXPECT_TRUE(e.commit());
  EXPECT_DOUBLE_EQ(e.Value(), 1000);
  // Narrowing the range pulls the current value in at once, from 1000 to 10, without a commit.
  e.setRange(-10, 10);
  EXPECT_DOUBLE_EQ(e.Value(), 10);
}

TEST_F(CampoValorTest, TheDataAwareMoneyEditReadsTheSameWay) {
  auto t = std::make_shared<db::MemTable>();
  t->addField(QStringLiteral("VALOR"), db::FieldType::Float);
  t->CreateDataSet();
  // The new record is never posted: each commit writes the field of the record still being added.
  t->Append();
  dbui::DataSource fonte(t);
  dbui::DBCurrencyEdit e(&fonte, QStringLiteral("VALOR"));
  for (const auto& [texto, valor] : {std::pair{"100,00", 100.0}, std::pair{"1.234,56", 1234.56}, std::pair{"7", 7.0}}) {
    SCOPED_TRACE(texto);
    ASSERT_TRUE(e.typeText(QString::fromUtf8(texto)));
    e.commit();
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("VALOR")).AsFloat(), valor);
  }
  ASSERT_TRUE(e.typeText(QStringLiteral("abc")));
  // Unlike TCampoValor, which shows a message and returns false, this edit throws to its caller.
  // The field keeps the 7 written last.
  EXPECT_THROW(e.commit(), std::invalid_argument);
  EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("VALOR")).AsFloat(), 7.0);
}

}  // namespace
