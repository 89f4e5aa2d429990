// The terminal's SAT / MF-e settings as the program loads them at start, over
// a temporary program folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "fiscal/sat/ConfiguracaoSAT.h"
#include "fiscal/sat/VFPe.h"
#include "fiscal/sat/VUVeDiviveviri.h"
#include "shell/Settings.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

using namespace vvnSAT;

namespace {

// Fixture whose tests share one process-wide object, the one ConfiguracaoSAT() returns. The three
// tables below drive both the writing of the keys and the checking of the fields, so a new key
// needs just one more row to be covered by the tests that loop over them.
class CarregarConfiguracaoSATTest : public kvtest::ProgramDirTest {
 protected:
  // The settings outlive a test, so they go back to their defaults here; otherwise the folders and
  // values of one test would still be there when the next one starts.
  void TearDown() override {
    ConfiguracaoSAT() = ConfiguracaoSATProcesso{};
    ProgramDirTest::TearDown();
  }
  // Absolute form of a folder under the program folder, closed by one separator as the loaded
  // settings hold it: pasta("CFeVenda") gives programDir() + "/CFeVenda/". Pass the name without a
  // slash at either end.
  QString pasta(const char* relativa) const { return programDir() + QLatin1Char('/') + QLatin1String(relativa) + QLatin1Char('/'); }

  // Every key of the terminal with the value it holds and the value it fills.
  struct Texto {
    const char* chave;
    const char* valor;
    // A pointer to member, so one loop can fill or check a different field on each row with
    // c.*t.campo.
    QString ConfiguracaoSATProcesso::*campo;
  };
  struct Inteiro {
    const char* chave;
    int valor;
    int ConfiguracaoSATProcesso::*campo;
  };
  using C = ConfiguracaoSATProcesso;
  // No two rows share a value, so a key loaded into the wrong text field shows up as a mismatch.
  static std::vector<Texto> textos() {
    return {{"EDSATREDESSID", "Cozinha", &C::SATRedeSSID},
            {"EDSATREDEIP", "192.168.0.50", &C::SATRedeIP},
            {"EDSATREDEMASK", "255.255.255.0", &C::SATRedeMask},
            {"EDSATREDEGW", "192.168.0.1", &C::SATRedeGW},
            {"EDSATREDEDNS1", "8.8.8.8", &C::SATRedeDNS1},
            {"EDSATREDEDNS2", "8.8.4.4", &C::SATRedeDNS2},
            {"EDSATREDEUSUARIO", "caixa", &C::SATRedeUsuario},
            {"EDSATREDEPROXYIP", "10.0.0.9", &C::SATRedeProxyIP},
            {"EDSATREDEPROXYUSER", "proxyuser", &C::SATRedeProxyUser}};
  }
  // Each value differs from 0, the result for a missing key, so a key that isn't read cannot pass
  // for one that is.
  static std::vector<Inteiro> inteiros() {
    return {{"RGSATREDETIPOINTER", 1, &C::SATRedeTipoInter},
            {"CBSATREDESEG", 2, &C::SATRedeSeg},
            {"RGSATREDETIPOLAN", 1, &C::SATRedeTipoLan},
            {"CBSATREDEPROXY", 1, &C::SATRedeProxy},
            {"EDSATREDEPROXYPORTA", 3128, &C::SATRedeProxyPorta}};
  }
  // Kept through the secret module, never in clear.
  static std::vector<Texto> segredos() {
    // These values are also searched for as raw bytes in the files of the program folder. Keep
    // them distinctive: a short or common word could turn up there by chance.
    return {{"EDSATCODATIVACAO", "ativacao-0192", &C::SATCodigoAtivacao},
            {"EDASSSWH", "assinaturaSWH-QkFTRTY0", &C::SATAssinaturaSWH},
            {"EDSATREDECODIGO", "chave-wifi-77", &C::SATRedeCodigo},
            {"EDSATREDESENHA", "senha-rede-88", &C::SATRedeSenha},
            {"EDSATREDEPROXYSENHA", "senha-proxy-99", &C::SATRedeProxySenha}};
  }
  // Only stores the keys, each table through its own writer. The fields stay as they were until a
  // test runs the loading.
  static void gravarChaves() {
    for (const Texto& t : textos()) GravarConfiguracaoTexto(QLatin1String(t.chave), QLatin1String(t.valor));
    for (const Inteiro& i : inteiros()) GravarConfiguracaoInteiro(QLatin1String(i.chave), i.valor);
    for (const Texto& t : segredos()) GravarSegredoConfiguracao(QLatin1String(t.chave), QLatin1String(t.valor));
  }
  // EXPECT rather than ASSERT, so one wrong field doesn't hide the others; the key streamed after
  // each check tells which row failed.
  static void conferirChaves(const ConfiguracaoSATProcesso& c) {
    for (const Texto& t : textos()) EXPECT_EQ(c.*t.campo, QLatin1String(t.valor)) << t.chave;
    for (const Texto& t : segredos()) EXPECT_EQ(c.*t.campo, QLatin1String(t.valor)) << t.chave;
    for (const Inteiro& i : inteiros()) EXPECT_EQ(c.*i.campo, i.valor) << i.chave;
  }
};

TEST_F(CarregarConfiguracaoSATTest, TheKeysReadTheSameWithAndWithoutTheOlderStore) {
  gravarChaves();
  // The pass without the XML file has to come first, since the file written by the second pass is
  // not removed in the loop. The keys are stored once and serve both passes.
  for (bool comXML : {false, true}) {
    SCOPED_TRACE(comXML ? "CONF/CONFIGURACAO.XML present" : "absent");
    if (comXML) writeFile(QStringLiteral("CONF/CONFIGURACAO.XML"), "<?xml version=\"1.0\"?><CONFIGURACAO/>");
    // Without this reset the second pass could succeed on values left by the first.
    ConfiguracaoSAT() = ConfiguracaoSATProcesso{};
    // The loading must drop this number: no key in the tables supplies it, and it is expected
    // empty below.
    ConfiguracaoSAT().NumeroSerieSAT = QStringLiteral("900004019");  // learnt in an earlier run
    IniciarConfiguracaoSAT();
    const ConfiguracaoSATProcesso& c = ConfiguracaoSAT();
    conferirChaves(c);
    EXPECT_TRUE(c.NumeroSerieSAT.isEmpty());
    EXPECT_EQ(c.CaminhoSistema, programDir() + QLatin1Char('/'));
    EXPECT_EQ(QDir::cleanPath(c.ArquivoConfiguracaoXML), programDir() + QStringLiteral("/CONF/CONFIGURACAO.XML"));
    EXPECT_EQ(c.PastaVendaSAT, pasta("CFeVenda"));
  }
}

TEST_F(CarregarConfiguracaoSATTest, MissingKeysGiveEmptyTextsAndZero) {
  // Values of an earlier loading, from keys removed since.
  for (const Texto& t : textos()) ConfiguracaoSAT().*t.campo = QStringLiteral("de antes");
  for (const Texto& t : segredos()) ConfiguracaoSAT().*t.campo = QStringLiteral("de antes");
  // Any value but 0 would do; it shows that a missing key overwrites the field instead of leaving
  // it alone.
  for (const Inteiro& i : inteiros()) ConfiguracaoSAT().*i.campo = 7;
  ConfiguracaoSAT().SATTipoSistema = 1;
  IniciarConfiguracaoSAT();
  const ConfiguracaoSATProcesso& c = ConfiguracaoSAT();
  for (const Texto& t : textos()) EXPECT_TRUE((c.*t.campo).isEmpty()) << t.chave;
  for (const Texto& t : segredos()) EXPECT_TRUE((c.*t.campo).isEmpty()) << t.chave;
  for (const Inteiro& i : inteiros()) EXPECT_EQ(c.*i.campo, 0) << i.chave;
  EXPECT_EQ(c.SATTipoSistema, 0);
}

// Only "1" selects the MFE folders; "0", "2" and a missing key all give the SAT ones. The LogVuve
// folder is the same in every case.
TEST_F(CarregarConfiguracaoSATTest, TheSystemKindChoosesTheFoldersAndEachEndsWithASeparator) {
  struct Caso {
    const char* tipo;  // null: the key is missing
    const char* venda;
    const char* cancelamento;
    const char* log;
  } casos[] = {
      {"1", "MFE/MFEVenda", "MFE/MFECancelamento", "Log/MFE"},
      {"0", "CFeVenda", "CFeCanc", "Log/SAT"},
      {"2", "CFeVenda", "CFeCanc", "Log/SAT"},
      {nullptr, "CFeVenda", "CFeCanc", "Log/SAT"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.tipo ? caso.tipo : "missing");
    // Starts each row from an empty settings file. Otherwise the last row, which writes no key,
    // would still read the "2" of the row before it and the missing key would go untested.
    QFile::remove(programDir() + QStringLiteral("/configuracao.ini"));
    if (caso.tipo) GravarConfiguracaoTexto(QStringLiteral("RGTIPOSISSAT"), QLatin1String(caso.tipo));
    IniciarConfiguracaoSAT();
    const ConfiguracaoSATProcesso& c = ConfiguracaoSAT();
    EXPECT_EQ(c.PastaVendaSAT, pasta(caso.venda));
    EXPECT_EQ(c.PastaCancelamentoSAT, pasta(caso.cancelamento));
    EXPECT_EQ(c.PastaLogSAT, pasta(caso.log));
    EXPECT_EQ(c.PastaLogVuve, pasta("Log/LogVuve"));
    for (const QString& p : {c.PastaVendaSAT, c.PastaCancelamentoSAT, c.PastaLogSAT, c.PastaLogVuve})
      EXPECT_TRUE(QDir(p).exists()) << p.toStdString();
  }
}

TEST_F(CarregarConfiguracaoSATTest, TheSecretsComeFromTheSecretModuleAndAreNowhereInClear) {
  gravarChaves();
  IniciarConfiguracaoSAT();
  // Shows first that the secrets were stored and can be read back; without that, finding none of
  // them in the files would prove nothing.
  conferirChaves(ConfiguracaoSAT());
  // Neither the settings file nor any file the loading wrote holds a secret as typed.
  QStringList arquivos;
  // A std::function because the lambda calls itself for each subfolder. Hidden entries are listed
  // too, so a secret in a hidden file is also found.
  std::function<void(const QString&)> listar = [&](const QString& d) {
    for (const QFileInfo& f : QDir(d).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
      f.isDir() ? listar(f.filePath()) : arquivos.append(f.filePath());
  };
  listar(programDir());
  // With an empty list the loop below would check nothing and still pass.
  ASSERT_FALSE(arquivos.isEmpty());
  for (const QString& arquivo : arquivos) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    for (const Texto& t : segredos())
      EXPECT_FALSE(bytes.contains(t.valor)) << t.chave << " in clear in " << arquivo.toStdString();
  }
}

TEST_F(CarregarConfiguracaoSATTest, AFolderThatCannotBeMadeIsToldTwiceAndGivesFalse) {
  // A file where the log folder should be: Log/SAT cannot be created.
  writeFile(QStringLiteral("Log"), "not a folder");
  // The messages are scripted before the call that shows them, in the order they are expected.
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Diretório \"%1\" não encontrado.").arg(programDir() + QStringLiteral("/Log/SAT")));
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Operation aborted"));
  IniciarConfiguracaoSAT();
  // A reference to the process-wide settings, not a copy, so the check after CriarPastasSAT() sees
  // what that call left in them.
  const ConfiguracaoSATProcesso& c = ConfiguracaoSAT();
  // The values are kept, each with its separator.
  EXPECT_EQ(c.PastaLogSAT, pasta("Log/SAT"));
  EXPECT_EQ(c.PastaVendaSAT, pasta("CFeVenda"));
  // Log/LogVuve cannot be made either while Log is a file, yet just one pair of messages is
  // scripted for each call: the first folder that fails ends the attempt.
  EXPECT_EQ(c.PastaLogVuve, pasta("Log/LogVuve"));

  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("não encontrado"));
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Operation aborted"));
  // Works on the folders already loaded, with no new reading of the keys. A repeated call must
  // leave the paths as they are.
  EXPECT_FALSE(CriarPastasSAT());
  EXPECT_EQ(c.PastaLogSAT, pasta("Log/SAT"));  // no second separator

  // With the file gone, the same values are enough to make the folders, so the call succeeds with
  // no message scripted.
  QFile::remove(programDir() + QStringLiteral("/Log"));
  EXPECT_TRUE(CriarPastasSAT());
}

// The rows fix the path rules. Empty gives the default folder; a drive letter is dropped and the
// rest put under the program folder, so "D:\\Diviveviri\\Saida" becomes Diviveviri/Saida/ there;
// an absolute path stays, trimmed and with one closing separator. A time-out that is empty, not a
// number or negative gives 30.
TEST_F(CarregarConfiguracaoSATTest, TheMiddlewareFoldersAndTimeOutComeFromTheKeys) {
  // The keys say MFE\Entrada, but the expected path is mfe/entrada: a folder already on disk is
  // matched whatever its letter case, and its own spelling is used.
  QDir(programDir()).mkpath(QStringLiteral("mfe/entrada"));  // an existing folder, in other letter case
  const struct {
    const char* nome;
    const char* entrada;
    const char* saida;
    const char* timeout;
    QString pastaEntrada, pastaSaida;
    int segundos;
  } casos[] = {
      {"vazias", "", "", "", pasta("Diviveviri/Input"), pasta("Diviveviri/Output"), 30},
      {"com letra de unidade", "C:\\MFE\\Entrada\\", "D:\\Diviveviri\\Saida", "45", pasta("mfe/entrada"),
       pasta("Diviveviri/Saida"), 45},
      {"caminho absoluto", "/srv/mfe/in", "  /srv/mfe/out/ ", "abc", QStringLiteral("/srv/mfe/in/"),
       QStringLiteral("/srv/mfe/out/"), 30},
      {"relativas", "MFE\\Entrada", "Saida", "-3", pasta("mfe/entrada"), pasta("Saida"), 30},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    GravarConfiguracaoTexto(QStringLiteral("EDMFEINPUT"), QString::fromUtf8(c.entrada));
    GravarConfiguracaoTexto(QStringLiteral("EDMFEOUTPUT"), QString::fromUtf8(c.saida));
    GravarConfiguracaoTexto(QStringLiteral("EDMFETIMEOUT"), QString::fromUtf8(c.timeout));
    // Each row loads over the values of the previous one, so the 30 of the third row also shows
    // that the earlier 45 doesn't linger.
    CarregarConfiguracaoSAT();
    EXPECT_EQ(ConfiguracaoSAT().MFEPastaInput, c.pastaEntrada);
    EXPECT_EQ(ConfiguracaoSAT().MFEPastaOutput, c.pastaSaida);
    EXPECT_EQ(ConfiguracaoSAT().MFETimeout, c.segundos);
    TVUVeDiviveviri mfe;
    // A fresh component receives the folders and time-out from the process-wide settings, so this
    // must follow the loading.
    ConfigurarDiviveviri(mfe);
    EXPECT_EQ(mfe.PastaInput(), c.pastaEntrada);
    EXPECT_EQ(mfe.PastaOutput(), c.pastaSaida);
    EXPECT_EQ(mfe.Timeout(), c.segundos);
  }
}

// Blanks around the key are trimmed. The empty row comes last on purpose: it must replace the key
// of the rows before it, and the payment check after the loop relies on that empty setting.
TEST_F(CarregarConfiguracaoSATTest, TheValidatorsFixedKeyComesFromItsKeyAndIsEmptyByDefault) {
  const struct {
    const char* nome;
    const char* valor;
    const char* esperado;
  } casos[] = {
      {"definida", "8D3F2A1B-5698-4E65-9C56-A65478231456", "8D3F2A1B-5698-4E65-9C56-A65478231456"},
      {"com brancos", "  8D3F2A1B-5698-4E65-9C56-A65478231456 ", "8D3F2A1B-5698-4E65-9C56-A65478231456"},
      {"vazia", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    GravarConfiguracaoTexto(QStringLiteral("EDMFECHAVEVALIDADOR"), QString::fromUtf8(c.valor));
    CarregarConfiguracaoSAT();
    EXPECT_EQ(ChaveAcessoValidadorFixa(), QString::fromUtf8(c.esperado));
  }
  // An empty setting matches no key, not even an empty one.
  TEnviarPagamento p;
  // No access key is set on p, so both it and the setting are empty here. The amount must still be
  // written as given, with two decimals: 10.5 becomes 10.50.
  p.ValorTotalVenda = 10.5;
  EXPECT_TRUE(p.AsXMLString().contains("<Nome>ValorTotalVenda</Nome><Valor>10.50</Valor>"));
}

}  // namespace

namespace {

// The network settings the facade hands its component: each choice by its
// position on the settings screen, a position outside the list the first value.
struct CasoRede {
  int tipoInter, seg, tipoLan;
  vvnRede::TTipoInterface interface;
  vvnRede::TSegSemFio seguranca;
  vvnRede::TTipoLan lan;
};

// Needs no program folder and no reset: the settings are a local object handed to
// RedeDaConfiguracaoSAT(), and the process-wide ones are not touched.
class RedeDaConfiguracaoTest : public ::testing::TestWithParam<CasoRede> {};

TEST_P(RedeDaConfiguracaoTest, EscolhasETextos) {
  ConfiguracaoSATProcesso c;
  c.SATRedeTipoInter = GetParam().tipoInter;
  c.SATRedeSeg = GetParam().seg;
  c.SATRedeTipoLan = GetParam().tipoLan;
  c.SATRedeSSID = QStringLiteral("Cozinha");
  // The Wi-Fi code, the network password and the proxy password each get their own text, so
  // swapping two of them in the conversion would be noticed.
  c.SATRedeCodigo = QStringLiteral("chave-wifi");
  c.SATRedeIP = QStringLiteral("192.168.0.50");
  c.SATRedeSenha = QStringLiteral("pppoe");
  c.SATRedeProxy = 1;
  c.SATRedeProxyPorta = 3128;
  c.SATRedeProxySenha = QStringLiteral("proxy");
  const vvnRede::TRede r = RedeDaConfiguracaoSAT(c);
  EXPECT_EQ(r.tipoInter, GetParam().interface);
  EXPECT_EQ(r.seg, GetParam().seguranca);
  EXPECT_EQ(r.tipoLan, GetParam().lan);
  EXPECT_EQ(r.SSID, QStringLiteral("Cozinha"));
  EXPECT_EQ(r.codigo, QStringLiteral("chave-wifi"));
  EXPECT_EQ(r.lanIP, QStringLiteral("192.168.0.50"));
  EXPECT_EQ(r.senha, QStringLiteral("pppoe"));
  EXPECT_EQ(r.proxy, 1);
  EXPECT_EQ(r.proxy_porta, 3128);
  EXPECT_EQ(r.proxy_senha, QStringLiteral("proxy"));
}

// The last row holds positions outside the lists, one of them negative: 7, -1 and 3 fall back to
// infETHE, segNONE and lanDHCP, the same result as 0, 0, 0. The two middle rows cover LAN
// positions 2 and 1, fixed IP and PPPoE.
INSTANTIATE_TEST_SUITE_P(Casos, RedeDaConfiguracaoTest,
                         ::testing::Values(CasoRede{0, 0, 0, vvnRede::infETHE, vvnRede::segNONE, vvnRede::lanDHCP},
                                           CasoRede{1, 3, 2, vvnRede::infWIFI, vvnRede::segWPA2, vvnRede::lanIPFIX},
                                           CasoRede{1, 5, 1, vvnRede::infWIFI, vvnRede::segWPA_ENTERPRISE,
                                                    vvnRede::lanPPPoE},
                                           CasoRede{7, -1, 3, vvnRede::infETHE, vvnRede::segNONE, vvnRede::lanDHCP}));

}  // namespace
