// Secrets at rest: what is stored never shows the secret, reads back under the
// same installation key only, and older clear values keep working.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "platform/security/Segredos.h"

namespace {

// Gives each test its own temporary directory, and so its own key file. The key file path is state
// shared through the seg functions, not held by the fixture, so it is set before each test and
// cleared after it.
class SegredosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Only the path is set here. The file does not exist yet, so the first call that needs a key
    // has to create it.
    seg::DefinirArquivoChaveInstalacao(chave());
  }
  void TearDown() override { seg::DefinirArquivoChaveInstalacao(QString()); }
  QString chave() const { return dir_.filePath("chave_instalacao.key"); }
  // Returns the nine permission bits. st starts zeroed, so a failed stat gives 0, which can't pass
  // for the expected 0600.
  static int modo(const QString& caminho) {
    struct stat st {};
    ::stat(QFile::encodeName(caminho).constData(), &st);
    return st.st_mode & 0777;
  }
  QTemporaryDir dir_;
};

TEST_F(SegredosTest, RoundTripNeverShowsTheSecret) {
  for (const QString& segredo : {QStringLiteral("s3nh@"), QStringLiteral("Ação çãõ €"), QStringLiteral("x"),
                                 QString(300, QChar('k'))}) {
    const QString guardado = seg::GuardarSegredo(segredo);
    EXPECT_TRUE(seg::EhSegredoGuardado(guardado));
    if (segredo.size() > 3) {
      EXPECT_FALSE(guardado.contains(segredo));  // one letter may well be in the Base64
    }
    EXPECT_NE(guardado, seg::GuardarSegredo(segredo));  // a fresh nonce each time
    EXPECT_EQ(seg::LerSegredo(guardado), segredo);
  }
  // An empty secret is stored as empty text, with no marker and nothing encrypted.
  EXPECT_EQ(seg::GuardarSegredo(QString()), QString());
  EXPECT_EQ(modo(chave()), 0600);
}

TEST_F(SegredosTest, OlderClearValuesReadAsTheyAre) {
  for (const QString& v : {QStringLiteral("senha antiga"), QString(), QStringLiteral("enc0:nao")}) {
    // The filler shows that the output is really written, which matters for the empty value.
    QString claro = "lixo";
    EXPECT_TRUE(seg::AbrirSegredo(v, claro));
    EXPECT_EQ(claro, v);
  }
}

TEST_F(SegredosTest, DamagedOrForeignValuesDoNotOpen) {
  const QString guardado = seg::GuardarSegredo("token-do-ifood");
  QString adulterado = guardado;
  // Swapping to 'B' when the character is 'A', and to 'A' otherwise, always changes it while
  // keeping the length.
  adulterado[adulterado.size() - 3] = adulterado[adulterado.size() - 3] == 'A' ? 'B' : 'A';
  QTemporaryDir outra;
  struct Caso {
    const char* nome;
    QString valor;
    QString arquivoChave;
  } casos[] = {
      {"adulterado", adulterado, chave()},
      {"curto demais", "enc1:AAAA", chave()},
      {"base64 invalido", "enc1:!!!", chave()},
      {"outra instalacao", guardado, outra.filePath("chave_instalacao.key")},
  };
  for (const Caso& c : casos) {
    seg::DefinirArquivoChaveInstalacao(c.arquivoChave);
    QString claro = "lixo";
    EXPECT_FALSE(seg::AbrirSegredo(c.valor, claro)) << c.nome;
    // A failed opening must clear the output and not leave the old "lixo" in it.
    EXPECT_TRUE(claro.isEmpty()) << c.nome;
    EXPECT_TRUE(seg::LerSegredo(c.valor).isEmpty()) << c.nome;
  }
}

TEST_F(SegredosTest, KeyFileIsTightenedAndADamagedOneRefused) {
  const QString guardado = seg::GuardarSegredo("abc");
  // Opens the file to other users (0604). The next read must still work and bring it back to 0600.
  QFile::setPermissions(chave(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  EXPECT_EQ(seg::LerSegredo(guardado), "abc");
  EXPECT_EQ(modo(chave()), 0600);

  QFile f(chave());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("curta");
  f.close();
  // A try block is used because the message is checked too: it has to name the key without
  // repeating the secret.
  try {
    seg::GuardarSegredo("segredo-nao-pode-aparecer");
    FAIL() << "a damaged key was used";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).find("segredo-nao-pode-aparecer"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("chave de instalação"), std::string::npos);
  }
  // With a damaged key, reading gives an empty text where storing throws.
  EXPECT_TRUE(seg::LerSegredo(guardado).isEmpty());
}

// No key file exists when the threads start. If two of them made different keys, values stored
// under the replaced one would not read back.
TEST_F(SegredosTest, FirstUseFromManyThreadsMakesOneKey) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so each writes its own element and nothing is reallocated.
  std::vector<QString> guardados(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] { guardados[static_cast<size_t>(i)] = seg::GuardarSegredo(QString::number(i)); });
  for (auto& t : threads) t.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(seg::LerSegredo(guardados[static_cast<size_t>(i)]), QString::number(i));
}

}  // namespace

namespace {

TEST_F(SegredosTest, KeyedDigestsDependOnPurposeMessageAndInstallation) {
  const QByteArray a = seg::ResumoInstalacao("liberacao-script", "01/03/2025");
  EXPECT_EQ(a.size(), 32);
  EXPECT_EQ(a, seg::ResumoInstalacao("liberacao-script", "01/03/2025"));
  EXPECT_NE(a, seg::ResumoInstalacao("liberacao-script", "02/03/2025"));
  EXPECT_NE(a, seg::ResumoInstalacao("outra-finalidade", "01/03/2025"));
  QTemporaryDir outra;
  // Purpose and message stay the same here, so only the new key can change the digest.
  seg::DefinirArquivoChaveInstalacao(outra.filePath("chave_instalacao.key"));
  EXPECT_NE(a, seg::ResumoInstalacao("liberacao-script", "01/03/2025"));
}

}  // namespace
