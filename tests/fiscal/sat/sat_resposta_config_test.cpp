// What the SAT component and its drivers share: the device's answer split into
// its fields, the document folders, the code page of the answers and the
// status texts.
#include <gtest/gtest.h>

#include <QDir>

#include "fiscal/sat/SATClass.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/app/Clock.h"
#include "support/TestDatabase.h"

using namespace vvnSAT;

namespace {

// Fields are counted from 0. In the first row field 2 is "0000", four digits, so it is the error
// code, and the message, the tax code and the tax message are fields 3, 4 and 5. In the row
// starting "9|10000|" field 2 is text, so the same three are fields 2, 3 and 4.
TEST(SATResposta, TheAnswerSplitsIntoItsFields) {
  // The numbers are expected as plain integers, so "06000" in the text is 6000 here. The last
  // column is the expected size of RetornoLst, which counts empty fields too.
  struct Caso {
    const char* texto;
    int sessao, retorno, erro, sefaz;
    const char* mensagem;
    const char* mensagemSefaz;
    int campos;
  } casos[] = {
      // A sale: the four-digit error code moves the message to field 3.
      {"123|06000|0000|Emitido com sucesso|0||PENGZT4=", 123, 6000, 0, 0, "Emitido com sucesso", "", 7},
      {"5|06010|1999| Erro de validação |  |", 5, 6010, 1999, 0, "Erro de validação", "", 6},
      // One field short of the tax authority's message: the whole text.
      {"5|06010|1999|Erro|0", 5, 6010, 1999, 0, "5|06010|1999|Erro|0", "", 5},
      // A text in field 2, two more fields: the message is field 2.
      {"9|10000|Resposta com Sucesso.|123|Autorizado|900004019", 9, 10000, 0, 123, "Resposta com Sucesso.",
       "Autorizado", 6},
      // Field 2 with three or five digits is a message, not an error code.
      {"9|08000|123|0|x", 9, 8000, 0, 0, "123", "x", 5},
      {"9|08000|12345|0|x", 9, 8000, 0, 0, "12345", "x", 5},
      // Just two fields: session and code, the whole text as the message.
      {"77|08000", 77, 8000, 0, 0, "77|08000", "", 2},
      // No "|": nothing but the message.
      {"Erro interno da biblioteca", 0, 0, 0, 0, "Erro interno da biblioteca", "", 1},
      {"", 0, 0, 0, 0, "", "", 1},
      // A trailing "|" is one more, empty, field.
      {"1|08000|SAT em operação||", 1, 8000, 0, 0, "SAT em operação", "", 5},
      {"1|08000|SAT em operação|||", 1, 8000, 0, 0, "SAT em operação", "", 6},
      // Numbers that do not read are 0.
      {"abc|x6000|msg|zz|s", 0, 0, 0, 0, "msg", "s", 5},
      {" 12 | 06000 | 0001 |m|7|s", 12, 6000, 1, 7, "m", "s", 6},
  };
  // One record takes the rows in turn, so a value left over from the row before is noticed: after
  // "77|08000" the row without "|" must bring the session and the code back to 0.
  TVUVeSATResposta r;
  for (const Caso& c : casos) {
    r.setRetornoStr(QString::fromUtf8(c.texto));
    EXPECT_EQ(r.numeroSessao, c.sessao) << c.texto;
    EXPECT_EQ(r.codigoDeRetorno, c.retorno) << c.texto;
    EXPECT_EQ(r.codigoDeErro, c.erro) << c.texto;
    EXPECT_EQ(r.codigoSEFAZ, c.sefaz) << c.texto;
    // The message comes out without its outer blanks: " Erro de validação " in the second row is
    // expected as "Erro de validação".
    EXPECT_EQ(r.mensagemRetorno, QString::fromUtf8(c.mensagem)) << c.texto;
    EXPECT_EQ(r.mensagemSEFAZ, QString::fromUtf8(c.mensagemSefaz)) << c.texto;
    EXPECT_EQ(r.RetornoLst.size(), c.campos) << c.texto;
    // The raw text is kept exactly as received, blanks and trailing "|" included, even where the
    // split fields were trimmed or read as 0.
    EXPECT_EQ(r.RetornoStr(), QString::fromUtf8(c.texto));
  }
  // Clear is not the same as reading an empty text: setRetornoStr("") leaves a list of one empty
  // field, while Clear leaves a list of none.
  r.Clear();
  EXPECT_TRUE(r.RetornoLst.isEmpty());
  EXPECT_TRUE(r.RetornoStr().isEmpty());
  EXPECT_EQ(r.codigoDeRetorno, 0);
}

// EhUTF8 has no value of its own to test: it is true exactly when PaginaDeCodigo is 65001, so
// reading and writing it are both checked through the code page.
TEST(SATConfig, EhUTF8FollowsTheCodePage) {
  struct Caso {
    quint16 antes;
    bool escrito;
    quint16 depois;
  } casos[] = {
      {0, true, 65001}, {1252, true, 65001}, {65001, true, 65001},
      {65001, false, 0}, {1252, false, 1252}, {850, false, 850}, {0, false, 0},
  };
  for (const Caso& c : casos) {
    TVUVeSATConfig cfg;
    cfg.PaginaDeCodigo = c.antes;
    // Writing true puts 65001 over whatever was there. Writing false only takes 65001 away, giving
    // 0; another page such as 1252 or 850 survives it.
    cfg.setEhUTF8(c.escrito);
    EXPECT_EQ(cfg.PaginaDeCodigo, c.depois) << c.antes << " " << c.escrito;
    EXPECT_EQ(cfg.EhUTF8(), c.depois == 65001);
  }
  // Clear brings the defaults back and keeps the code page.
  TVUVeSATConfig cfg;
  // The values written here differ from the ones expected after Clear, so a field that Clear
  // passed over would show. The code page is the exception: 1252 has to come through.
  cfg.PaginaDeCodigo = 1252;
  cfg.infCFe_versaoDadosEnt = 0.08;
  cfg.emit_CNPJ = QStringLiteral("11111111111111");
  cfg.ArqSchema = QStringLiteral("CFe.xsd");
  cfg.setXmlSignLib(dfe::xsLibXml2);
  cfg.Clear();
  EXPECT_EQ(cfg.PaginaDeCodigo, 1252);
  EXPECT_DOUBLE_EQ(cfg.infCFe_versaoDadosEnt, 0.07);
  EXPECT_TRUE(cfg.emit_CNPJ.isEmpty());
  EXPECT_TRUE(cfg.ArqSchema.isEmpty());
  EXPECT_EQ(cfg.XmlSignLib(), dfe::xsNone);
  EXPECT_EQ(cfg.ide_tpAmb, dfe::taHomologacao);
}

// The loops walk the component's own tables, so a row added there is tested in both directions
// without touching this test.
TEST(SATStatus, TheTextsGoBothWays) {
  for (const auto& linha : tabStatusLan) {
    // The flag is not checked in this loop because StrToStatusLan leaves it alone; the two loops
    // below start it at false and require true.
    bool ok = true;
    EXPECT_EQ(TVUVeSATStatus::StatusLanToStr(linha.valor), QString::fromUtf8(linha.texto));
    // The text is lowered before it is read back, so the reader has to accept the network texts in
    // another case. The battery texts are tried the same way, the operation states only as the
    // table spells them.
    EXPECT_EQ(TVUVeSATStatus::StrToStatusLan(ok, QString::fromUtf8(linha.texto).toLower()), linha.valor);
  }
  for (const auto& linha : tabNivelBateria) {
    bool ok = false;
    EXPECT_EQ(TVUVeSATStatus::NivelBateriaToStr(linha.valor), QString::fromUtf8(linha.texto));
    EXPECT_EQ(TVUVeSATStatus::StrToNivelBateria(ok, QString::fromUtf8(linha.texto).toLower()), linha.valor);
    EXPECT_TRUE(ok);
  }
  for (const auto& linha : tabEstadoOperacao) {
    bool ok = false;
    EXPECT_EQ(TVUVeSATStatus::EstadoOperacaoToStr(linha.valor), QString::fromUtf8(linha.texto));
    EXPECT_EQ(TVUVeSATStatus::StrToEstadoOperacao(ok, QString::fromUtf8(linha.texto)), linha.valor);
    EXPECT_TRUE(ok);
  }
  // The loops take their expected texts from the tables and would accept a misspelt row. These two
  // literals tie the spelling down independently.
  EXPECT_EQ(TVUVeSATStatus::EstadoOperacaoToStr(opBLOQUEIO_DESATIVACAO), QStringLiteral("BLOQUEIO_DESATIVACAO"));
  EXPECT_EQ(TVUVeSATStatus::NivelBateriaToStr(batBAIXO), QStringLiteral("BAIXO"));
  // Values outside the tables and texts of none of them.
  EXPECT_TRUE(TVUVeSATStatus::EstadoOperacaoToStr(static_cast<TVUVeSATEstadoOperacao>(9)).isEmpty());
  // A value without a table row gives an empty string, so a caller sees no text instead of an
  // error.
  EXPECT_TRUE(TVUVeSATStatus::StatusLanToStr(static_cast<TVUVeSATStatusLan>(2)).isEmpty());
  bool ok = true;
  // An unknown text still returns a usable value, here batALTO, and only ok tells it apart from a
  // real "ALTO". The flag is set to true beforehand so that the false can only come from the call.
  EXPECT_EQ(TVUVeSATStatus::StrToNivelBateria(ok, QStringLiteral("CHEIO")), batALTO);
  EXPECT_FALSE(ok);
  ok = true;
  // "BLOQUEADO" resembles the texts of the table but equals none, so it falls back to
  // opDESBLOQUEADO. A caller that ignores ok would take the device for unblocked.
  EXPECT_EQ(TVUVeSATStatus::StrToEstadoOperacao(ok, QStringLiteral("BLOQUEADO")), opDESBLOQUEADO);
  EXPECT_FALSE(ok);
  // The network state knows only "CONECTADO"; anything else is the other one, ok untouched.
  ok = false;
  // The flag is tried with both starting values, false here and true below, since one of them
  // alone could not show that the call leaves it untouched.
  EXPECT_EQ(TVUVeSATStatus::StrToStatusLan(ok, QStringLiteral("DESLIGADO")), lanNAO_CONECTADO);
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_EQ(TVUVeSATStatus::StrToStatusLan(ok, QStringLiteral("")), lanNAO_CONECTADO);
  EXPECT_TRUE(ok);

  TVUVeSATStatus s;
  // The battery and the state get values other than their cleared ones, batALTO and
  // opDESBLOQUEADO; otherwise the checks after Clear would pass even if it did nothing.
  s.NSERIE = QStringLiteral("900004019");
  s.NIVEL_BATERIA = batBAIXO;
  s.DH_ATUAL = QDateTime(QDate(2024, 3, 12), QTime(10, 0));
  s.ESTADO_OPERACAO = opBLOQUEIO_SEFAZ;
  s.Clear();
  EXPECT_TRUE(s.NSERIE.isEmpty());
  EXPECT_EQ(s.NIVEL_BATERIA, batALTO);
  EXPECT_FALSE(s.DH_ATUAL.isValid());
  EXPECT_EQ(s.ESTADO_OPERACAO, opDESBLOQUEADO);
}

// The folder defaults hang below programDir(), which the base fixture supplies. This class adds
// only the clean-up of the clock that some of its tests fix.
class SATConfigArquivosTest : public kvtest::ProgramDirTest {
 protected:
  // The clock is set through a free function, so a fixed time would outlive the test that set it.
  // Resetting it here works even when an assertion ends the test early, and the base clean-up must
  // be called by hand because this override replaces it.
  void TearDown() override {
    app::setClock({});
    kvtest::ProgramDirTest::TearDown();
  }
};

TEST_F(SATConfigArquivosTest, TheFoldersReadTheirDefaultsAndAreWrittenWithoutTrailingSeparators) {
  TVUVeSATConfigArquivos a;
  // Nothing has been written to the object yet, so these are the folders of an untouched
  // configuration.
  EXPECT_EQ(a.PastaCFeVenda(), programDir() + QStringLiteral("/Vendas"));
  EXPECT_EQ(a.PastaCFeCancelamento(), programDir() + QStringLiteral("/Cancelamentos"));
  EXPECT_EQ(a.PastaEnvio(), programDir() + QStringLiteral("/Enviado"));
  // Both kinds of slash are removed from the end, however many there are. In the second row the
  // outer blanks must go first: the blank after the last backslash would otherwise hide it from
  // the stripping, and the result would keep the separator.
  struct Caso {
    const char* escrito;
    const char* lido;
  } casos[] = {
      {"/srv/sat/vendas\\\\/", "/srv/sat/vendas"}, {"  C:\\SAT\\Vendas\\ ", "C:\\SAT\\Vendas"},
      {"/srv/sat", "/srv/sat"},                    {"/srv/sat///", "/srv/sat"},
  };
  for (const Caso& c : casos) {
    // The same text goes through all three setters, so a folder whose setter followed another rule
    // would fail on its own line.
    a.setPastaCFeVenda(QString::fromUtf8(c.escrito));
    a.setPastaCFeCancelamento(QString::fromUtf8(c.escrito));
    a.setPastaEnvio(QString::fromUtf8(c.escrito));
    EXPECT_EQ(a.PastaCFeVenda(), QString::fromUtf8(c.lido)) << c.escrito;
    EXPECT_EQ(a.PastaCFeCancelamento(), QString::fromUtf8(c.lido)) << c.escrito;
    EXPECT_EQ(a.PastaEnvio(), QString::fromUtf8(c.lido)) << c.escrito;
  }
  // Written empty: the default again.
  a.setPastaCFeVenda(QStringLiteral("  "));
  EXPECT_EQ(a.PastaCFeVenda(), programDir() + QStringLiteral("/Vendas"));

  // Per day implies per month; no month means no day.
  a.setSepararPorDia(true);
  EXPECT_TRUE(a.SepararPorMes());
  a.setSepararPorMes(false);
  EXPECT_FALSE(a.SepararPorDia());
  a.setSepararPorMes(true);
  EXPECT_FALSE(a.SepararPorDia());
  a.setSepararPorDia(false);
  EXPECT_TRUE(a.SepararPorMes());

  // Clear: the switches, prefixes and the two document folders; the sending
  // folder and the per-year switch stay.
  a.SalvarCFe = a.SalvarCFeCanc = a.SalvarEnvio = a.SepararPorCNPJ = a.SepararPorModelo = a.SepararPorAno = true;
  // This switches the month on as well, so both switches checked after Clear really were set
  // before it.
  a.setSepararPorDia(true);
  a.PrefixoArqCFe = QStringLiteral("X");
  a.setPastaCFeCancelamento(QStringLiteral("/srv/c"));
  a.setPastaEnvio(QStringLiteral("/srv/e"));
  a.Clear();
  EXPECT_FALSE(a.SalvarCFe || a.SalvarCFeCanc || a.SalvarEnvio || a.SepararPorCNPJ || a.SepararPorModelo);
  EXPECT_FALSE(a.SepararPorMes() || a.SepararPorDia());
  EXPECT_TRUE(a.SepararPorAno);
  EXPECT_EQ(a.PrefixoArqCFe, QStringLiteral("AD"));
  EXPECT_EQ(a.PrefixoArqCFeCanc, QStringLiteral("ADC"));
  // The folder had been moved to "/srv/c", so the default path shows that Clear dropped the
  // written value. "/srv/e" on the next line is the counterpart that has to survive.
  EXPECT_EQ(a.PastaCFeCancelamento(), programDir() + QStringLiteral("/Cancelamentos"));
  EXPECT_EQ(a.PastaEnvio(), QStringLiteral("/srv/e"));
}

// The levels come in a fixed order: CNPJ, model, year, month, day. The month's name depends on the
// year switch: March 2024 is "03" below a "2024" folder, but "202403" when there is no year level
// to hold it.
TEST_F(SATConfigArquivosTest, CalcPathBuildsTheLevelsThatAreSwitchedOn) {
  // The clock stands in July 2025 and the date passed in is in March 2024, so the expected path
  // shows which of the two was used.
  app::setClock([] { return QDateTime(QDate(2025, 7, 9), QTime(8, 30)); });
  const QDateTime marco(QDate(2024, 3, 12), QTime(14, 0));
  // An empty pasta stands for the sales folder set on the component, and an empty cnpjDado for the
  // issuer in its settings. Rows without a usable date expect the fixed clock's date.
  struct Caso {
    const char* como;
    bool cnpj, modelo, ano, mes, dia;
    const char* pasta;
    const char* cnpjDado;
    QDateTime data;
    const char* esperado;  // below the base folder
  } casos[] = {
      {"nothing switched on", false, false, false, false, false, "", "", marco, ""},
      {"the CNPJ's digits", true, false, false, false, false, "", "14.200.166/0001-66", marco, "14200166000166/"},
      {"no CNPJ: the settings' issuer", true, false, false, false, false, "", "", marco, "99888777000166/"},
      {"the model", false, true, false, false, false, "", "", marco, "CFe/"},
      {"year", false, false, true, false, false, "", "", marco, "2024/"},
      {"month without year", false, false, false, true, false, "", "", marco, "202403/"},
      {"month and day without year", false, false, false, true, true, "", "", marco, "202403/12/"},
      {"year, month, day", false, false, true, true, true, "", "", marco, "2024/03/12/"},
      {"a null date is now", false, false, true, true, false, "", "", QDateTime(), "2025/07/"},
      {"the older program's zero date is now", false, false, false, true, true, "", "",
       QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "202507/09/"},
      {"everything, in order", true, true, true, true, true, "", "1", marco, "1/CFe/2024/03/12/"},
      {"a folder given", true, false, false, true, false, "/srv/outra\\", "2", marco, "#/srv/outra\\2/202403/"},
  };
  for (const Caso& c : casos) {
    // A new component for each row keeps the switches of one row from reaching the next.
    TVUVeSAT sat;
    // The issuer is written with punctuation on purpose: the folder is expected as
    // "99888777000166", so the settings' value is reduced to digits just like a CNPJ that is
    // passed in.
    sat.Config.emit_CNPJ = QStringLiteral("99.888.777/0001-66");
    TVUVeSATConfigArquivos& a = sat.ConfigArquivos;
    a.setPastaCFeVenda(programDir() + QStringLiteral("/Vendas"));
    a.SepararPorCNPJ = c.cnpj;
    a.SepararPorModelo = c.modelo;
    a.SepararPorAno = c.ano;
    // The month goes first and the day second. No row asks for a day without a month, because
    // switching the day on would switch the month on too.
    a.setSepararPorMes(c.mes);
    a.setSepararPorDia(c.dia);
    const QString esperado = QString::fromUtf8(c.esperado);
    // A leading "#" marks an expected path that is complete in itself; without it the text is
    // appended to the sales folder.
    const QString completo = esperado.startsWith(QLatin1Char('#'))
                                 ? esperado.mid(1)
                                 : programDir() + QStringLiteral("/Vendas/") + esperado;
    // The result ends in a separator even with no level switched on. In the last row the given
    // folder already ends in a backslash, which counts as one, so no slash is put between it and
    // the "2".
    EXPECT_EQ(a.CalcPath(QString::fromUtf8(c.pasta), QString::fromUtf8(c.cnpjDado), c.data), completo) << c.como;
  }
}

// The hook runs after the levels have been put together and before the final separator is added.
// What it writes into pasta replaces the whole path, not just the base folder.
TEST_F(SATConfigArquivosTest, TheComponentsHookSeesTheCNPJAndDateAndMayChangeTheFolder) {
  TVUVeSAT sat;
  sat.Config.emit_CNPJ = QStringLiteral("99888777000166");
  sat.ConfigArquivos.SepararPorCNPJ = true;
  sat.ConfigArquivos.setSepararPorMes(true);
  // The model level takes its name from this prefix, so the path below has "MFe" where the other
  // tests have "CFe".
  sat.PrefixoCFe = QStringLiteral("MFe");
  sat.ConfigArquivos.SepararPorModelo = true;
  QString vistoPasta, vistoCnpj;
  QDateTime vistaData;
  // The folder arrives by reference and is the only argument the hook can change. The other two
  // are copied out so that the test can see what was passed.
  sat.OnCalcPath = [&](QString& pasta, const QString& cnpj, const QDateTime& data) {
    vistoPasta = pasta;
    vistoCnpj = cnpj;
    vistaData = data;
    pasta = QStringLiteral("/srv/sat/") + cnpj;
  };
  app::setClock([] { return QDateTime(QDate(2025, 7, 9), QTime(8, 30)); });
  // The hook returns "/srv/sat/99888777000166" and the caller gets it with a slash at the end: the
  // separator is added to the hook's result too.
  EXPECT_EQ(sat.ConfigArquivos.CalcPath(QStringLiteral("/base"), QString(), QDateTime()),
            QStringLiteral("/srv/sat/99888777000166/"));
  // The hook sees the finished path without a trailing separator: base, CNPJ, model, then "202507"
  // because the year level is off.
  EXPECT_EQ(vistoPasta, QStringLiteral("/base/99888777000166/MFe/202507"));
  EXPECT_EQ(vistoCnpj, QStringLiteral("99888777000166"));
  // The null date has already been replaced by the clock's time when the hook is called, so a hook
  // need not deal with a missing date.
  EXPECT_EQ(vistaData, QDateTime(QDate(2025, 7, 9), QTime(8, 30)));
  // Without per-CNPJ separation the hook gets the CNPJ as it was given.
  sat.ConfigArquivos.SepararPorCNPJ = false;
  // The returned path is of no interest here; the call is made only for what the hook records.
  sat.ConfigArquivos.CalcPath(QStringLiteral("/base"), QStringLiteral("14.200.166/0001-66"), QDateTime());
  EXPECT_EQ(vistoCnpj, QStringLiteral("14.200.166/0001-66"));

  // Settings assigned from another component keep their own component.
  TVUVeSAT outro;
  outro.Config.emit_CNPJ = QStringLiteral("11222333000181");
  // The assignment brings the switches over, which is why they are set again below. The expected
  // path has outro's issuer 11222333000181 and not the one of sat, and sat's hook, which would
  // have returned a folder below "/srv/sat", is not called.
  outro.ConfigArquivos = sat.ConfigArquivos;
  outro.ConfigArquivos.SepararPorCNPJ = true;
  outro.ConfigArquivos.SepararPorModelo = false;
  outro.ConfigArquivos.setSepararPorMes(false);
  EXPECT_EQ(outro.ConfigArquivos.CalcPath(QStringLiteral("/base"), QString(), QDateTime()),
            QStringLiteral("/base/11222333000181/"));
}

}  // namespace
