// The PKCS#12 certificate: its facts, digests and signatures, and the folder
// store that finds a certificate by its serial number.
#include "fiscal/dfe/LojaCertificados.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "fiscal/dfe/Excecoes.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"
#include "support/CertificadoTeste.h"
#include "support/TestDatabase.h"

using namespace dfe;

namespace {

const QByteArray SENHA = "s3nh@ Teste";
// The common name joins company name and CNPJ with a colon; the reader splits it there into
// RazaoSocial "EMPRESA TESTE LTDA" and CNPJ "11222333000181".
const QString SUBJECT = QStringLiteral("/C=BR/O=ICP-Brasil/OU=Teste/CN=EMPRESA TESTE LTDA:11222333000181");

// Shares one generated certificate among its tests, which read it and do not change it.
class Certificados : public ::testing::Test {
 protected:
  // Runs once before the first test. The folder has to exist first because the certificate is
  // created inside it.
  static void SetUpTestSuite() {
    pasta_ = new QTemporaryDir;
    cert_ = new kvtest::CertificadoTeste(
        kvtest::CriarCertificadoTeste(pasta_->path(), QStringLiteral("empresa"), SENHA, QStringLiteral("0100A3"), SUBJECT));
  }
  // Deleting the QTemporaryDir also removes the folder with the certificate file, so no test may
  // use the path after this.
  static void TearDownTestSuite() {
    delete cert_;
    delete pasta_;
  }
  static QTemporaryDir* pasta_;
  static kvtest::CertificadoTeste* cert_;
};
QTemporaryDir* Certificados::pasta_ = nullptr;

// A facade over OpenSSL holding the file with that password.
std::unique_ptr<TDFeSSL> abrir(const QString& pfx, const QByteArray& senha) {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->setSSLCryptLib(cryOpenSSL);
  ssl->setArquivoPFX(pfx);
  ssl->setSenha(senha);
  // Reads the certificate with what was set above, so library, file and password have to come
  // first. Its exceptions pass through to the caller, which the test of the absent file relies on.
  ssl->CarregarCertificado();
  return ssl;
}
kvtest::CertificadoTeste* Certificados::cert_ = nullptr;

TEST_F(Certificados, TheFactsOfTheCertificateAreRead) {
  auto c = abrir(cert_->pfx, SENHA);
  const TDadosCertificado& d = c->DadosCertificado();
  EXPECT_EQ(d.NumeroSerie, QStringLiteral("0100A3"));
  EXPECT_EQ(d.CNPJ, QStringLiteral("11222333000181"));
  EXPECT_EQ(d.RazaoSocial, QStringLiteral("EMPRESA TESTE LTDA"));
  EXPECT_TRUE(d.SubjectName().contains(QStringLiteral("CN=EMPRESA TESTE LTDA:11222333000181"))) << d.SubjectName().toStdString();
  const QDate hoje = QDate::currentDate();
  // The certificate is expected to last 365 days; one day of slack on each side absorbs a run
  // across midnight or a time-zone shift.
  EXPECT_GE(d.DataVenc.Data(), hoje.addDays(364));
  EXPECT_LE(d.DataVenc.Data(), hoje.addDays(366));
  EXPECT_FALSE(d.DERBase64.isEmpty());
}

TEST_F(Certificados, Sha256AloneAndSignedWithTheKey) {
  auto c = abrir(cert_->pfx, SENHA);
  // These bytes are Latin-1 and not valid UTF-8, so a digest taken after a round trip through
  // UTF-8 text would differ from the one Qt computes on the raw bytes.
  const QByteArray texto = "Teste de assinatura \xE7\xE3o";  // 8-bit text
  // Unsigned: the plain digest.
  EXPECT_EQ(c->CalcHash(texto, dgstSHA256, outBase64, false),
            QCryptographicHash::hash(texto, QCryptographicHash::Sha256).toBase64());
  // The hexadecimal form comes in upper case, whereas toHex() gives lower case.
  EXPECT_EQ(c->CalcHash(texto, dgstSHA256, outHexa, false),
            QCryptographicHash::hash(texto, QCryptographicHash::Sha256).toHex().toUpper());
  // Signed: an RSA signature that openssl verifies against the certificate.
  const QByteArray assinada = c->CalcHash(texto, dgstSHA256, outBase64, true);
  // Both verifications below take the raw signature, not its Base64 text.
  const QByteArray bruta = QByteArray::fromBase64(assinada);
  // An RSA signature is as long as the modulus: 256 bytes for a 2048-bit key.
  EXPECT_EQ(bruta.size(), 256);
  EXPECT_TRUE(kvtest::AssinaturaConfere(*cert_, texto, bruta));
  // One extra character has to break the signature; this shows that the check above does not
  // accept just anything.
  EXPECT_FALSE(kvtest::AssinaturaConfere(*cert_, texto + "x", bruta));
  EXPECT_TRUE(c->ValidarHash(texto, dgstSHA256, bruta, true));
  // Signing nothing raises an exception instead of returning a signature of empty data.
  EXPECT_THROW(c->CalcHash(QByteArray(), dgstSHA256, outBase64, true), EVUVeDFeException);
}

TEST_F(Certificados, AWrongPasswordOrNoPkcs12IsRefused) {
  struct Caso {
    QByteArray dados;
    QByteArray senha;
    // Default for the cases that give no text of their own. What follows "Error: " varies with the
    // cause, so the messages are compared by their beginning.
    QString inicio = QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\nError: ");
  };
  QFile f(cert_->pfx);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pfx = f.readAll();
  // A wrong password, an empty one and bytes that are no PKCS#12 all end in the same message,
  // since the file cannot be opened in any of them. With no data at all the complaint is about the
  // source that was not given.
  const Caso casos[] = {{pfx, "Xq9#incorreta"}, {pfx, ""}, {"isto nao e um pkcs12", SENHA}, 
                        {QByteArray(), SENHA, QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !")}};
  for (const Caso& c : casos) {
    // A new facade for each case, so nothing set by the one before can influence the result.
    TDFeSSL ssl;
    try {
      ssl.setSSLCryptLib(cryOpenSSL);
      ssl.setDadosPFX(c.dados);
      ssl.setSenha(c.senha);
      ssl.CarregarCertificado();
      ADD_FAILURE() << "opened with " << c.senha.toStdString();
    } catch (const EVUVeDFeException& e) {
      EXPECT_TRUE(e.Message().startsWith(c.inicio)) << e.Message().toStdString();
      EXPECT_FALSE(ssl.CertificadoLido());
      // The message never carries the password.
      if (!c.senha.isEmpty()) {
        // contains() is true for an empty text, which is why the case with the empty password is
        // skipped.
        EXPECT_FALSE(e.Message().contains(QString::fromLatin1(c.senha)));
      }
    }
  }
  // A path that does not exist is reported by name, apart from the password message.
  const QString nenhum = pasta_->filePath(QStringLiteral("nenhum.pfx"));
  try {
    abrir(nenhum, SENHA);
    ADD_FAILURE();
  } catch (const EVUVeDFeException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Arquivo: ") + nenhum + QStringLiteral(" não encontrado"));
  }
}

TEST_F(Certificados, TheFolderStoreFindsTheCertificateBySerial) {
  QTemporaryDir loja;
  // Two certificates with the store's password (one with an upper-case
  // extension), one with another password and a file that is no certificate.
  const auto a = kvtest::CriarCertificadoTeste(loja.path(), QStringLiteral("a"), SENHA, QStringLiteral("0A0B"), SUBJECT);
  // Another name than certificate "a", so the name of a loaded certificate tells which file was
  // picked.
  const auto b = kvtest::CriarCertificadoTeste(loja.path(), QStringLiteral("b"), SENHA, QStringLiteral("7F01"),
                                               QStringLiteral("/C=BR/CN=FULANO DE TAL:12345678909"));
  // From here on b.pfx is a stale path; the file is known by its new name.
  QFile::rename(b.pfx, loja.filePath(QStringLiteral("B.P12")));
  kvtest::CriarCertificadoTeste(loja.path(), QStringLiteral("c"), "outra", QStringLiteral("0C"), SUBJECT);
  // A file exported without a password opens too.
  kvtest::CriarCertificadoTeste(loja.path(), QStringLiteral("d"), QByteArray(), QStringLiteral("0D0E"), SUBJECT);
  QFile lixo(loja.filePath(QStringLiteral("leia-me.txt")));
  ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
  lixo.write("x");
  // Closed before the store looks at the folder, so the content is on disk by then.
  lixo.close();

  TLojaCertificadosPasta l(loja.path(), SENHA);
  const TListaCertificados lista = l.Listar();
  QStringList series;
  for (const TDadosCertificado& d : lista) series << d.NumeroSerie;
  // The order of the listing is not part of what is tested, hence the sort.
  series.sort();
  EXPECT_EQ(series, (QStringList{"0A0B", "0D0E", "7F01"}));
  // The one unreadable file is "c", with the other password; the text file is not counted.
  EXPECT_EQ(l.Ilegiveis().size(), 1);

  // Typed serials match without regard to spaces and case: " 7f 01 " finds 7F01. Serial 0C does
  // exist in the folder, but its file cannot be opened with this password, so it is reported like
  // the unknown FFFF.
  struct Caso {
    const char* digitado;
    const char* razao;  // nullptr: not found
  } casos[] = {{"7F01", "FULANO DE TAL"}, {" 7f 01 ", "FULANO DE TAL"}, {"0a0b", "EMPRESA TESTE LTDA"}, {"0d0e", "EMPRESA TESTE LTDA"},
               {"0C", nullptr},
               {"FFFF", nullptr}};
  for (const Caso& c : casos) {
    if (c.razao) {
      EXPECT_EQ(l.Carregar(QString::fromLatin1(c.digitado))->CertRazaoSocial(), QString::fromLatin1(c.razao)) << c.digitado;
    } else {
      try {
        l.Carregar(QString::fromLatin1(c.digitado));
        ADD_FAILURE() << c.digitado;
      } catch (const EVUVeDFeException& e) {
        // Beginning and end are checked apart, leaving open how the serial is shown between the
        // quotes.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Certificado Série: \""))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("\", não encontrado!")));
      }
    }
  }
}

class CertificadosConfigurados : public kvtest::ProgramDirTest {};

TEST_F(CertificadosConfigurados, TheFolderIsAnInstallationSettingAndThePasswordASecret) {
  // With nothing configured the folder is Certificados under the program folder.
  EXPECT_EQ(PastaCertificados(), programDir() + QStringLiteral("/Certificados"));
  // A relative path is resolved against the program folder. The next call already sees the new
  // value, so the setting is read again rather than kept from the first call.
  ini::IniFile(ArquivoConfig()).WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("PASTA_CERTIFICADOS"), QStringLiteral("certs/a1"));
  EXPECT_EQ(PastaCertificados(), programDir() + QStringLiteral("/certs/a1"));

  kvtest::CriarCertificadoTeste(programDir() + QStringLiteral("/certs/a1"), QStringLiteral("empresa"), SENHA,
                                QStringLiteral("0100A3"), SUBJECT);
  GravarSegredoConfiguracao(QStringLiteral("EDNFCESENHACERTIFICADO"), QString::fromLatin1(SENHA));
  // Goes through the whole chain: folder from the ini, password from the stored secret, then the
  // certificate by serial. Either one left unset would make the lookup fail.
  EXPECT_EQ(LojaCertificadosConfigurada()->Carregar(QStringLiteral("0100A3"))->CertCNPJ(), QStringLiteral("11222333000181"));
}

}  // namespace
