// The terminal's SAT / MF-e settings as the program loads them at start, over
// a temporary program folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "fiscal/sat/ConfiguracaoSAT.h"
#include "shell/Settings.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

using namespace vvnSAT;

namespace {

class CarregarConfiguracaoSATTest : public kvtest::ProgramDirTest {
 protected:
  void TearDown() override {
    ConfiguracaoSAT() = ConfiguracaoSATProcesso{};
    ProgramDirTest::TearDown();
  }
  QString pasta(const char* relativa) const { return programDir() + QLatin1Char('/') + QLatin1String(relativa) + QLatin1Char('/'); }

  // Every key of the terminal, the secrets through the secret module.
  static void gravarChaves() {
    GravarConfiguracaoInteiro(QStringLiteral("RGSATREDETIPOINTER"), 1);
    GravarConfiguracaoTexto(QStringLiteral("EDSATREDESSID"), QStringLiteral("Cozinha"));
    GravarConfiguracaoInteiro(QStringLiteral("CBSATREDESEG"), 2);
    GravarConfiguracaoInteiro(QStringLiteral("RGSATREDETIPOLAN"), 1);
    GravarConfiguracaoTexto(QStringLiteral("EDSATREDEIP"), QStringLiteral("192.168.0.50"));
    GravarConfiguracaoTexto(QStringLiteral("EDSATREDEMASK"), QStringLiteral("255.255.255.0"));
    GravarConfiguracaoTexto(QStringLiteral("EDSATREDEGW"), QStringLiteral("192.168.0.1"));
    GravarConfiguracaoTexto(QStringLiteral("EDSATREDEDNS1"), QStringLiteral("8.8.8.8"));
    GravarConfiguracaoTexto(QStringLiteral("EDSATREDEDNS2"), QStringLiteral("8.8.4.4"));
    GravarConfiguracaoTexto(QStringLiteral("EDSATREDEUSUARIO"), QStringLiteral("caixa"));
    GravarConfiguracaoInteiro(QStringLiteral("CBSATREDEPROXY"), 1);
    GravarConfiguracaoTexto(QStringLiteral("EDSATREDEPROXYIP"), QStringLiteral("10.0.0.9"));
    GravarConfiguracaoInteiro(QStringLiteral("EDSATREDEPROXYPORTA"), 3128);
    GravarConfiguracaoTexto(QStringLiteral("EDSATREDEPROXYUSER"), QStringLiteral("proxyuser"));
    for (const auto& [chave, valor] : segredos()) GravarSegredoConfiguracao(QLatin1String(chave), QLatin1String(valor));
  }
  static std::vector<std::pair<const char*, const char*>> segredos() {
    return {{"EDSATCODATIVACAO", "ativacao-0192"},
            {"EDASSSWH", "assinaturaSWH-QkFTRTY0"},
            {"EDSATREDECODIGO", "chave-wifi-77"},
            {"EDSATREDESENHA", "senha-rede-88"},
            {"EDSATREDEPROXYSENHA", "senha-proxy-99"}};
  }
  static void conferirChaves(const ConfiguracaoSATProcesso& c) {
    EXPECT_EQ(c.SATRedeTipoInter, 1);
    EXPECT_EQ(c.SATRedeSSID, QStringLiteral("Cozinha"));
    EXPECT_EQ(c.SATRedeSeg, 2);
    EXPECT_EQ(c.SATRedeTipoLan, 1);
    EXPECT_EQ(c.SATRedeIP, QStringLiteral("192.168.0.50"));
    EXPECT_EQ(c.SATRedeMask, QStringLiteral("255.255.255.0"));
    EXPECT_EQ(c.SATRedeGW, QStringLiteral("192.168.0.1"));
    EXPECT_EQ(c.SATRedeDNS1, QStringLiteral("8.8.8.8"));
    EXPECT_EQ(c.SATRedeDNS2, QStringLiteral("8.8.4.4"));
    EXPECT_EQ(c.SATRedeUsuario, QStringLiteral("caixa"));
    EXPECT_EQ(c.SATRedeProxy, 1);
    EXPECT_EQ(c.SATRedeProxyIP, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(c.SATRedeProxyPorta, 3128);
    EXPECT_EQ(c.SATRedeProxyUser, QStringLiteral("proxyuser"));
    EXPECT_EQ(c.SATCodigoAtivacao, QStringLiteral("ativacao-0192"));
    EXPECT_EQ(c.SATAssinaturaSWH, QStringLiteral("assinaturaSWH-QkFTRTY0"));
    EXPECT_EQ(c.SATRedeCodigo, QStringLiteral("chave-wifi-77"));
    EXPECT_EQ(c.SATRedeSenha, QStringLiteral("senha-rede-88"));
    EXPECT_EQ(c.SATRedeProxySenha, QStringLiteral("senha-proxy-99"));
  }
};

TEST_F(CarregarConfiguracaoSATTest, TheKeysReadTheSameWithAndWithoutTheOlderStore) {
  gravarChaves();
  for (bool comXML : {false, true}) {
    SCOPED_TRACE(comXML ? "CONF/CONFIGURACAO.XML present" : "absent");
    if (comXML) writeFile(QStringLiteral("CONF/CONFIGURACAO.XML"), "<?xml version=\"1.0\"?><CONFIGURACAO/>");
    ConfiguracaoSAT() = ConfiguracaoSATProcesso{};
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
  ConfiguracaoSAT().SATRedeSSID = QStringLiteral("de antes");
  ConfiguracaoSAT().SATRedeProxyPorta = 8080;
  IniciarConfiguracaoSAT();
  const ConfiguracaoSATProcesso& c = ConfiguracaoSAT();
  EXPECT_TRUE(c.SATRedeSSID.isEmpty());
  EXPECT_EQ(c.SATRedeProxyPorta, 0);
  EXPECT_TRUE(c.SATCodigoAtivacao.isEmpty());
  EXPECT_TRUE(c.SATRedeProxySenha.isEmpty());
  EXPECT_EQ(c.SATTipoSistema, 0);
}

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
  conferirChaves(ConfiguracaoSAT());
  // Neither the settings file nor any file the loading wrote holds a secret as typed.
  QStringList arquivos;
  std::function<void(const QString&)> listar = [&](const QString& d) {
    for (const QFileInfo& f : QDir(d).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
      f.isDir() ? listar(f.filePath()) : arquivos.append(f.filePath());
  };
  listar(programDir());
  ASSERT_FALSE(arquivos.isEmpty());
  for (const QString& arquivo : arquivos) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    for (const auto& [chave, valor] : segredos())
      EXPECT_FALSE(bytes.contains(valor)) << chave << " in clear in " << arquivo.toStdString();
  }
}

TEST_F(CarregarConfiguracaoSATTest, AFolderThatCannotBeMadeIsToldTwiceAndGivesFalse) {
  // A file where the log folder should be: Log/SAT cannot be created.
  writeFile(QStringLiteral("Log"), "not a folder");
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Diretório \"%1\" não encontrado.").arg(programDir() + QStringLiteral("/Log/SAT")));
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Operation aborted"));
  IniciarConfiguracaoSAT();
  const ConfiguracaoSATProcesso& c = ConfiguracaoSAT();
  // The values are kept, each with its separator.
  EXPECT_EQ(c.PastaLogSAT, pasta("Log/SAT"));
  EXPECT_EQ(c.PastaVendaSAT, pasta("CFeVenda"));
  EXPECT_EQ(c.PastaLogVuve, pasta("Log/LogVuve"));

  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("não encontrado"));
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Operation aborted"));
  EXPECT_FALSE(CriarPastasSAT());
  EXPECT_EQ(c.PastaLogSAT, pasta("Log/SAT"));  // no second separator

  QFile::remove(programDir() + QStringLiteral("/Log"));
  EXPECT_TRUE(CriarPastasSAT());
}

}  // namespace
