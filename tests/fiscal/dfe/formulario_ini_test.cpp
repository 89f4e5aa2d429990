// The rules every INI form shares: loading text or file, the escapes, and
// how decimals, date-times and states read.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

#include "apoio_dfe.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/FormularioIni.h"
#include "platform/app/AppPaths.h"
#include "platform/text/Cp1252.h"

using namespace dfe;
using kvtest::mensagem;

namespace {

TEST(CarregarIni, TextoIniComEscapesENomesSemCaixa) {
  ini::IniMemoria ini;
  // The doubled backslashes put the escapes into the INI text itself. \xE9 reads as é and \x41\x42
  // as AB, while \xZZ is not hexadecimal and becomes one space, hence the two spaces before "fim".
  // Line ends are mixed on purpose: both CRLF and LF must split lines.
  CarregarIni(QStringLiteral("[Emitente]\r\nxNome=Caf\\xE9 \\x41\\x42 \\xZZfim\nVazia=\n[emitente]\nOutra=1"), ini);
  EXPECT_EQ(ini.ReadString(QStringLiteral("EMITENTE"), QStringLiteral("XNOME"), QString()), QStringLiteral("Café AB  fim"));
  // Present although empty; the repeated section is the same one.
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("emitente"), QStringLiteral("vazia")));
  // Tells a missing key from an empty one, which ReadString with an empty default could not do.
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("emitente"), QStringLiteral("Ausente")));
  // Outra stands under the second, lower-case heading, so reading it through Emitente proves that
  // the two sections were merged.
  EXPECT_EQ(ini.ReadString(QStringLiteral("Emitente"), QStringLiteral("Outra"), QString()), QStringLiteral("1"));
}

TEST(CarregarIni, ArquivoEmUtf8OuWindows1252) {
  kvtest::PastaProgramaTeste programa;
  QTemporaryDir& pasta = programa.pasta;
  const QString utf8 = pasta.filePath(QStringLiteral("a.ini"));
  const QString cp = pasta.filePath(QStringLiteral("b.ini"));
  // The same text in two encodings. In Windows-1252 "çã" is the bytes E7 E3, which are not valid
  // UTF-8, so that file cannot be read as the first one is.
  for (const auto& [nome, bytes] : {std::pair{utf8, QStringLiteral("[S]\nx=ação").toUtf8()},
                                    std::pair{cp, txt::ToCp1252(QStringLiteral("[S]\r\nx=ação"))}}) {
    // The file closes when f leaves scope at the end of each pass, so its bytes are on disk before
    // the loads below.
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // By its full name or by its name in the program folder.
  for (const QString& nome : {utf8, cp, QStringLiteral("a.ini")}) {
    // A new object for each name, so a value left by the previous file cannot satisfy the check.
    ini::IniMemoria ini;
    CarregarIni(nome, ini);
    EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("X"), QString()), QStringLiteral("ação"));
  }
}

TEST(CarregarIni, RecusasComSeusTextos) {
  kvtest::PastaProgramaTeste programa;
  // A file outside the program folder is never read, however it is named.
  QTemporaryDir fora;
  const QString alheio = fora.filePath(QStringLiteral("alheio.ini"));
  {
    // The file exists and holds a valid section, so its refusal can only come from where it lies.
    QFile f(alheio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[S]\nsegredo=1\n");
  }
  // The folder must exist so that the sub/evento.ini row fails for the missing file alone.
  QDir(programa.pasta.path()).mkpath(QStringLiteral("sub"));
  const QString invalida = QStringLiteral("String INI informada não é válida.");
  // Paths outside the program folder get the same text as unusable content, whether or not the
  // file exists. For a program folder /tmp/abc, the row with sub/../../ leads to /tmp/abcx/a.ini,
  // which a plain comparison of leading characters would take as inside. A missing file within the
  // folder is named just as the caller wrote it.
  const struct {
    QString argumento, texto;
  } casos[] = {
      {QString(), invalida},
      {QStringLiteral("<NFe>sem ini</NFe>"), invalida},
      {QString(255, QLatin1Char('a')), invalida},
      {alheio, invalida},
      {QStringLiteral("/etc/passwd"), invalida},
      {QStringLiteral("sub/../../") + QFileInfo(programa.pasta.path()).fileName() + QStringLiteral("x/a.ini"), invalida},
      {QStringLiteral("evento.ini"), QStringLiteral("Arquivo: evento.ini não encontrado.")},
      {programa.pasta.filePath(QStringLiteral("sub/evento.ini")),
       QStringLiteral("Arquivo: ") + programa.pasta.filePath(QStringLiteral("sub/evento.ini")) +
           QStringLiteral(" não encontrado.")},
  };
  for (const auto& c : casos) {
    ini::IniMemoria ini;
    EXPECT_EQ(mensagem([&] { CarregarIni(c.argumento, ini); }), c.texto) << c.argumento.toStdString();
  }
}

TEST(FormularioIni, TextoParaDecimal) {
  // When both separators appear, the last one marks the decimals, so 1.234,56 and 1,234.56 are the
  // same number. A separator that repeats groups thousands. The default answers for empty and
  // unreadable text.
  const struct {
    const char* texto;
    double padrao, esperado;
  } casos[] = {
      {"1,5", 0, 1.5},         {" 2.25 ", 0, 2.25},    {"1.234,56", 0, 1234.56}, {"1,234.56", 0, 1234.56},
      {"1.234.567,8", 0, 1234567.8}, {"", 7, 7},       {"abc", 3, 3},            {"-0,75", 0, -0.75},
  };
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(TextoParaDecimal(QString::fromUtf8(c.texto), c.padrao), c.esperado) << c.texto;
}

TEST(FormularioIni, TextoParaValorIsExactToFourDecimals) {
  const struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"1,5", "1.5"},
      {"1.234,5678", "1234.5678"},
      {"1,234.5", "1234.5"},
      {"0.00005", "0.0001"},  // the fifth decimal rounds half away from zero
      {"-0,75", "-0.75"},
      // Beyond a double's digits, still exact.
      {"922337203685477.5807", "922337203685477.5807"},
      {"123456789012345.6789", "123456789012345.6789"},
      {"1e3", "1000"},
      {"2.5E-2", "0.025"},
      {"", "7"},
      {"abc", "7"},
  };
  // Compared as text, since going through a double would lose the last digits of the long rows.
  for (const auto& c : casos)
    EXPECT_EQ(dfe::TextoParaValor(QString::fromUtf8(c.texto), dfe::Currency::DeInteiro(7)).ToString(),
              QString::fromUtf8(c.esperado))
        << c.texto;
  // Four decimals are kept in 64 bits: 922337203685478 times 10000 passes 9223372036854775807.
  // Such a number must throw and not fall back to the default, as unreadable text does.
  for (const char* grande : {"922337203685478", "1e30", "-1e300"})
    EXPECT_THROW(dfe::TextoParaValor(QString::fromUtf8(grande)), std::overflow_error) << grande;
}

TEST(FormularioIni, TextoParaDataHora) {
  // Missing time parts read as zero. An offset or a fraction of a second is dropped without moving
  // the clock, so 14:30:05-03:00 stays 14:30:05.
  const struct {
    const char* texto;
    DataHora esperado;
  } casos[] = {
      {"", DataHora()},
      {"0", DataHora()},
      {"19/12/2026", DataHora(2026, 12, 19)},
      {"19-12-2026 14:30:05", DataHora(2026, 12, 19, 14, 30, 5)},
      {"19.12.2026 14:30", DataHora(2026, 12, 19, 14, 30, 0)},
      {"2026-12-19T14:30:05-03:00", DataHora(2026, 12, 19, 14, 30, 5)},
      {"2026-12-19 14:30:05.123", DataHora(2026, 12, 19, 14, 30, 5)},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoParaDataHora(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
  // 31/02/2026 has the right shape but is no real day, and 19/12 lacks the year. Only the presence
  // of a message is checked, not its words.
  for (const char* ruim : {"amanhã", "31/02/2026", "19/12"})
    EXPECT_FALSE(mensagem([&] { TextoParaDataHora(QString::fromUtf8(ruim)); }).isEmpty()) << ruim;
}

TEST(FormularioIni, FormatarDataHoraEUF) {
  // Every part but the year is a different single digit, so lost padding or swapped parts would
  // show.
  const DataHora d(2026, 3, 7, 8, 5, 9);
  EXPECT_EQ(FormatarDataHora(QString(), d), QStringLiteral("07/03/2026 08:05:09"));
  // In this mask mm is the month, unlike in Qt's own formats, where it would give the minutes, 05.
  EXPECT_EQ(FormatarDataHora(QStringLiteral("yyyy-mm-dd"), d), QStringLiteral("2026-03-07"));
  // Zero means no such state. The match is exact: lower case fails, and SPX is not cut down to SP.
  const struct {
    const char* sigla;
    int codigo;
  } ufs[] = {{"SP", 35}, {"AC", 12}, {"TO", 17}, {"DF", 53}, {"sp", 0}, {"EX", 0}, {"", 0}, {"SPX", 0}};
  for (const auto& u : ufs) EXPECT_EQ(SiglaUFParaCodigo(QString::fromLatin1(u.sigla)), u.codigo) << u.sigla;
  EXPECT_EQ(ApenasDigitos(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
}

}  // namespace
