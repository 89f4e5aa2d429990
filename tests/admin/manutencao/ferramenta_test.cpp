// The support commands of kv_dbtool for an installation's folder: the SQL
// console's release code, the sender account of the system's e-mail and the
// iFood application credentials, the web store's token prefix and the
// companion's backup accounts (their secrets taken from the standard input,
// stored only in the secret form).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "QtApp.h"
#include "TestDatabase.h"
#include "admin/manutencao/ScriptSql.h"
#include "common/ContasBackup.h"
#include "common/IFoodConfig.h"
#include "common/IntegracaoEcommerce.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/Email.h"
#include "shell/Settings.h"

namespace {

// The tool runs as a separate process on the test's folder, and the results are read back through
// the program's own readers. Tool and program must therefore agree on the file, the keys and the
// secret form.
class FerramentaTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
  }
  // Runs the tool with the arguments and the standard input; its exit code.
  int dbtool(const QStringList& argumentos, const QByteArray& entrada = {}, QByteArray* saida = nullptr) {
    QProcess p;
    // The tool is expected beside the test executable, whatever the current folder is.
    p.start(QCoreApplication::applicationDirPath() + "/kv_dbtool", argumentos);
    EXPECT_TRUE(p.waitForStarted(30000));
    p.write(entrada);
    // Ends the standard input. A tool that reads to the end would otherwise wait until the
    // timeout.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    if (saida) *saida = p.readAllStandardOutput();
    // A crash gives -1, which matches neither the 0 nor the 2 the tests expect, so it cannot pass
    // for a refusal.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
};

TEST_F(FerramentaTest, TheReleaseCodeOfTheInstallationsKey) {
  // Has to come first: the tool computes its code from the same key, and a folder without one is
  // answered with exit code 2.
  const QString codigo = CodigoLiberacaoDia(QDate(2025, 3, 1));  // creates the folder's key
  QByteArray saida;
  EXPECT_EQ(dbtool({"--release-code", programDir(), "--date", "2025-03-01"}, {}, &saida), 0);
  EXPECT_EQ(saida.trimmed(), codigo.toLatin1());
  EXPECT_EQ(dbtool({"--release-code", programDir() + "/sem-chave"}), 2);
  // The date is accepted as year-month-day; the day-first form is refused, not reinterpreted.
  EXPECT_EQ(dbtool({"--release-code", programDir(), "--date", "01/03/2025"}), 2);
}

TEST_F(FerramentaTest, TheEmailAccountIsStoredWithItsPasswordInTheSecretForm) {
  // The symbol and the inner space must survive the trip, while the "\r\n" sent after the password
  // must not become part of it.
  const QByteArray senha = "Senh@-Do-SMTP 1";
  ASSERT_EQ(dbtool({"--email-account", programDir(), "--from", "caixa@loja.com.br", "--host", "smtp.loja.com.br", "--port",
                    "2465", "--ca", "certs/ca.pem"},
                   senha + "\r\n"),
            0);
  EXPECT_FALSE(readFile("config.ini").contains(senha));
  // The search for the password would also succeed on an empty or missing file; this shows that
  // something was stored.
  EXPECT_FALSE(readFile("config.ini").isEmpty());
  const ContaEmail conta = LerContaEmail();
  EXPECT_EQ(conta.remetente, "caixa@loja.com.br");
  EXPECT_EQ(conta.host, "smtp.loja.com.br");
  EXPECT_EQ(conta.porta, 2465);
  EXPECT_EQ(conta.senha, QString::fromUtf8(senha));
  // The certificate path was given relative, so only its ending is compared.
  EXPECT_TRUE(conta.caFile.endsWith("certs/ca.pem"));

  // All of these end with exit code 2. A password line is supplied each time, so the refusal comes
  // from the arguments: a missing sender or server, port 0, an option without its value, an option
  // the tool does not take, or a folder that is not there.
  struct Caso {
    const char* nome;
    QStringList argumentos;
  } recusados[] = {
      {"sem remetente", {"--email-account", programDir(), "--host", "smtp.loja.com.br"}},
      {"sem servidor", {"--email-account", programDir(), "--from", "caixa@loja.com.br"}},
      {"porta inválida", {"--email-account", programDir(), "--from", "a@b.c", "--host", "h", "--port", "0"}},
      {"opção sem valor", {"--email-account", programDir(), "--from", "a@b.c", "--host"}},
      {"senha na linha de comando", {"--email-account", programDir(), "--from", "a@b.c", "--host", "h", "--password", "x"}},
      {"pasta que não existe", {"--email-account", programDir() + "/nao-existe", "--from", "a@b.c", "--host", "h"}},
  };
  for (const Caso& c : recusados) EXPECT_EQ(dbtool(c.argumentos, "x\n"), 2) << c.nome;
  EXPECT_EQ(LerContaEmail().remetente, "caixa@loja.com.br");  // left as it was
}

TEST_F(FerramentaTest, AnIFoodCredentialIsStoredWithItsSecretInTheSecretForm) {
  const QByteArray segredo = "abc123segredo";
  ASSERT_EQ(dbtool({"--ifood-credential", programDir(), "--api", "merchant", "--client-id", "id-merchant", "--url",
                    "https://127.0.0.1:9/ifood"},
                   segredo + "\n"),
            0);
  // The second API is stored without --url, and the checks that follow show both credentials side
  // by side: neither overwrites the other.
  ASSERT_EQ(dbtool({"--ifood-credential", programDir(), "--api", "pos-api", "--client-id", "abcdefghij"}, "pos\n"), 0);
  EXPECT_FALSE(readFile("config.ini").contains(segredo));
  const CredencialIFood merchant = LerCredencialIFood(false);
  // The address was given without its last slash and is read back with one.
  EXPECT_EQ(merchant.url, "https://127.0.0.1:9/ifood/");
  EXPECT_EQ(merchant.clientId, "id-merchant");
  EXPECT_EQ(merchant.clientSecret, QString::fromUtf8(segredo));
  const CredencialIFood pos = LerCredencialIFood(true);
  // Without an address of its own, this API reads back the default one.
  EXPECT_EQ(pos.url, QString::fromLatin1(TIFoodConfig::kUrlPosPadrao));
  EXPECT_EQ(pos.clientSecret, "pos");
  for (const QStringList& recusado :
       {QStringList{"--ifood-credential", programDir(), "--api", "outra", "--client-id", "x"},
        QStringList{"--ifood-credential", programDir(), "--api", "merchant"},
        QStringList{"--ifood-credential", programDir(), "--api", "merchant", "--client-id", "x", "--secret", "s"}})
    EXPECT_EQ(dbtool(recusado, "x\n"), 2) << recusado.join(' ').toStdString();
  // The refused calls carried the client id "x"; the earlier one must still be in place.
  EXPECT_EQ(LerCredencialIFood(false).clientId, "id-merchant");

  // The homologation pairs of the merchant API: each its own keys, the
  // production pair and the address untouched.
  struct Par {
    const char* nome;
    ParClienteIFood par;
  } pares[] = {{"homologacao", ParClienteIFood::Homologacao}, {"HOMOLOGACAO_JAN", ParClienteIFood::HomologacaoJan}};
  // Each round stores an id and a secret derived from the pair's name, so a mix-up between pairs
  // would show in the values. The first round gives "id-homologacao" and "segredo-homologacao".
  for (const Par& p : pares) {
    ASSERT_EQ(dbtool({"--ifood-credential", programDir(), "--api", "merchant", "--client-id",
                      QStringLiteral("id-") + QString::fromLatin1(p.nome), "--par", p.nome},
                     "segredo-" + QByteArray(p.nome) + "\n"),
              0)
        << p.nome;
    const CredencialIFood h = LerCredencialIFood(false, p.par);
    EXPECT_EQ(h.clientId, QStringLiteral("id-") + QString::fromLatin1(p.nome));
    EXPECT_EQ(h.clientSecret, "segredo-" + QString::fromLatin1(p.nome));
    // The pairs share the merchant address stored at the start, since this call passes no --url.
    EXPECT_EQ(h.url, "https://127.0.0.1:9/ifood/");
    EXPECT_FALSE(readFile("config.ini").contains("segredo-" + QByteArray(p.nome)));
  }
  EXPECT_EQ(LerCredencialIFood(false).clientId, "id-merchant");
  EXPECT_EQ(LerCredencialIFood(false).clientSecret, QString::fromUtf8(segredo));
  // An unknown pair name is refused, and so is a pair for pos-api, even though the same name is
  // valid for merchant.
  for (const QStringList& recusado :
       {QStringList{"--ifood-credential", programDir(), "--api", "merchant", "--client-id", "x", "--par", "teste"},
        QStringList{"--ifood-credential", programDir(), "--api", "pos-api", "--client-id", "x", "--par", "homologacao"}})
    EXPECT_EQ(dbtool(recusado, "x\n"), 2) << recusado.join(' ').toStdString();
  EXPECT_EQ(LerCredencialIFood(false, ParClienteIFood::Homologacao).clientId, "id-homologacao");
}

TEST_F(FerramentaTest, TheStoreTokenPrefixIsStoredInTheSecretForm) {
  ASSERT_EQ(dbtool({"--ecommerce-store", programDir(), "--url", "https://127.0.0.1:9/gerente1/", "--dashboard",
                    "https://127.0.0.1:9"},
                   "K7x2Pq9LmZ\n"),
            0);
  EXPECT_FALSE(readFile("IntegracaoLoja.ini").contains("K7x2Pq9LmZ"));
  const ini::IniFile ini(TConfigECommerce::ArquivoIntegracaoLoja());
  // The last slash of the store's address is dropped here, unlike the iFood address, which gains
  // one.
  EXPECT_EQ(ini.ReadString(QStringLiteral("INTEGRACAO"), QStringLiteral("URL"), QString()),
            QStringLiteral("https://127.0.0.1:9/gerente1"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("INTEGRACAO"), QStringLiteral("URL_DASHBOARD"), QString()),
            QStringLiteral("https://127.0.0.1:9"));
  // Opens the file anew on each call, because the tool rewrites it from another process and an
  // earlier IniFile may hold what it read before.
  const auto prefixo = [] {
    return seg::LerSegredo(ini::IniFile(TConfigECommerce::ArquivoIntegracaoLoja())
                               .ReadString(QStringLiteral("INTEGRACAO"), QStringLiteral("PREFIXO_TOKEN"), QString()));
  };
  EXPECT_EQ(prefixo(), QStringLiteral("K7x2Pq9LmZ"));
  // Only the prefix again: the addresses stay.
  ASSERT_EQ(dbtool({"--ecommerce-store", programDir()}, "ABCDEFGHIJ\n"), 0);
  EXPECT_EQ(ini::IniFile(TConfigECommerce::ArquivoIntegracaoLoja())
                .ReadString(QStringLiteral("INTEGRACAO"), QStringLiteral("URL"), QString()),
            QStringLiteral("https://127.0.0.1:9/gerente1"));
  EXPECT_EQ(prefixo(), QStringLiteral("ABCDEFGHIJ"));
  // The accepted prefixes have 10 characters. "curto" has 5 and "onze-letras" 11, so both are
  // refused; the last row has a valid prefix but an option the tool does not know.
  for (const auto& [args, entrada] :
       std::vector<std::pair<QStringList, QByteArray>>{{{"--ecommerce-store", programDir()}, "curto\n"},
                                                       {{"--ecommerce-store", programDir()}, "onze-letras\n"},
                                                       {{"--ecommerce-store", programDir(), "--prefixo", "x"}, "ABCDEFGHIJ\n"}})
    EXPECT_EQ(dbtool(args, entrada), 2) << args.join(' ').toStdString() << entrada.toStdString();
  // The refused calls must leave the last accepted prefix in place, including the one that sent
  // the very same text.
  EXPECT_EQ(prefixo(), QStringLiteral("ABCDEFGHIJ"));
}

TEST_F(FerramentaTest, TheBackupAccountsAreStoredWithTheirSecretsInTheSecretForm) {
  ASSERT_EQ(dbtool({"--ftp-backup", programDir(), "--server", "ftp.loja.exemplo", "--user", "loja", "--port", "990"},
                   "senha-ftp-33\n"),
            0);
  // Two secrets arrive on the standard input, one per line and in this order: the client secret,
  // then the refresh token.
  ASSERT_EQ(dbtool({"--dropbox-backup", programDir(), "--client-id", "app-chave"}, "dbx-segredo\ndbx-refresh\n"), 0);
  // The file is read once after both calls, so one search covers the three secrets.
  const QByteArray ini = readFile("config.ini");
  for (const char* segredo : {"senha-ftp-33", "dbx-segredo", "dbx-refresh"}) EXPECT_FALSE(ini.contains(segredo)) << segredo;
  const ftp::ConfigFtp ftp = bkp::LerConfigFtp();
  EXPECT_EQ(ftp.servidor, "ftp.loja.exemplo");
  EXPECT_EQ(ftp.usuario, "loja");
  EXPECT_EQ(ftp.porta, 990);
  EXPECT_EQ(ftp.senha, "senha-ftp-33");
  EXPECT_TRUE(ftp.tls) << "TLS unless --tls 0";
  const bkp::ConfigDropBox dropbox = bkp::LerConfigDropBox();
  EXPECT_EQ(dropbox.clientId, "app-chave");
  EXPECT_EQ(dropbox.clientSecret, "dbx-segredo");
  EXPECT_EQ(dropbox.refreshToken, "dbx-refresh");
  // Storing again replaces the account, and --tls 0 is what turns TLS off. This server, "ftp.x",
  // is the one the last check expects.
  ASSERT_EQ(dbtool({"--ftp-backup", programDir(), "--server", "ftp.x", "--user", "u", "--tls", "0"}, "s\n"), 0);
  EXPECT_FALSE(bkp::LerConfigFtp().tls);
  // Refused in turn: no user, a --tls value that is a word, a password on the command line, no
  // client id, and one line of input where two secrets are needed.
  for (const auto& [args, entrada] : std::vector<std::pair<QStringList, QByteArray>>{
           {{"--ftp-backup", programDir(), "--server", "ftp.x"}, "s\n"},
           {{"--ftp-backup", programDir(), "--server", "ftp.x", "--user", "u", "--tls", "sim"}, "s\n"},
           {{"--ftp-backup", programDir(), "--server", "ftp.x", "--user", "u", "--password", "s"}, "s\n"},
           {{"--dropbox-backup", programDir()}, "a\nb\n"},
           {{"--dropbox-backup", programDir(), "--client-id", "outra"}, "so-uma-linha\n"}})
    EXPECT_EQ(dbtool(args, entrada), 2) << args.join(' ').toStdString();
  // The last refused call had a new client id but lacked its second secret. Nothing of it may be
  // stored, or the new id would be paired with the old secrets.
  EXPECT_EQ(bkp::LerConfigDropBox().clientId, "app-chave");
  EXPECT_EQ(bkp::LerConfigFtp().servidor, "ftp.x");
}

}  // namespace
