/*
 * Encrypts short texts with AES-256-GCM for storage, opens them again, and derives keyed digests
 * from the same 32-byte key file. Sealing, opening and digesting fetch the key through
 * chaveInstalacao, which reads the file afresh on each call and creates it when it does not exist.
 * g_lock guards the configured path and the read-or-create step between threads, while link()
 * settles the race between processes. Pointing the path at another file changes the key, so values
 * sealed earlier no longer open.
 */
#include "platform/security/Segredos.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/app/AppPaths.h"

namespace seg {

namespace {

// These sizes fix the layout of stored values (nonce, cipher text, tag); changing one makes the
// values already stored unreadable.
constexpr int kTamanhoChave = 32;
constexpr int kTamanhoNonce = 12;
constexpr int kTamanhoTag = 16;

// Not recursive: chaveInstalacao holds it and so works out the path itself instead of calling
// ArquivoChaveInstalacao, which would lock again and hang.
std::mutex g_lock;
QString g_arquivo;  // empty: the default

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// Asks for one byte more than a key, so a file that is too long yields 33 bytes and fails the
// caller's size check. An unopenable file yields an empty array.
QByteArray lerArquivoChave(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.read(kTamanhoChave + 1);
}

// Creates the key file atomically: written under a temporary name and linked
// into place, so a second process either sees no file or the whole key.
void criarArquivoChave(const QString& caminho) {
  unsigned char chave[kTamanhoChave];
  if (RAND_bytes(chave, kTamanhoChave) != 1)
    throw std::runtime_error("Não foi possível gerar a chave de instalação (sem fonte de números aleatórios).");
  const QByteArray destino = QFile::encodeName(caminho);
  // The temporary file sits beside the target because link() cannot cross file systems.
  QByteArray temporario = destino + ".XXXXXX";
  const int fd = ::mkstemp(temporario.data());
  if (fd < 0) throw std::runtime_error("Não foi possível criar o arquivo da chave de instalação.");
  ::fchmod(fd, S_IRUSR | S_IWUSR);
  // The data is flushed to disk before the final name exists, so a crash cannot leave that name on
  // an unwritten key.
  const bool escreveu = ::write(fd, chave, kTamanhoChave) == kTamanhoChave && ::fsync(fd) == 0;
  ::close(fd);
  if (escreveu) {
    // link() fails when another process created the key first: its key wins.
    (void)::link(temporario.constData(), destino.constData());
  }
  ::unlink(temporario.constData());
  // Raised after the unlink, so a failed write leaves no temporary file behind.
  if (!escreveu) throw std::runtime_error("Não foi possível gravar o arquivo da chave de instalação.");
}

QByteArray chaveInstalacao() {
  std::lock_guard<std::mutex> l(g_lock);
  const QString caminho = g_arquivo.isEmpty() ? app::resolve(QStringLiteral("chave_instalacao.key")) : g_arquivo;
  QByteArray chave = lerArquivoChave(caminho);
  // A key is created only where no file exists. An empty or unreadable file is left alone and ends
  // in the exception below, since a new key would make the stored values undecipherable.
  if (chave.isEmpty() && !QFileInfo::exists(caminho)) {
    criarArquivoChave(caminho);
    // Read back instead of reusing the generated bytes: another process may have linked its own
    // key first.
    chave = lerArquivoChave(caminho);
  }
  if (chave.size() != kTamanhoChave)
    throw std::runtime_error("A chave de instalação (chave_instalacao.key) está ausente ou danificada.");
  // Only the owner may read it, whatever mode it was copied with.
  QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return chave;
}

}  // namespace

QString ArquivoChaveInstalacao() {
  std::lock_guard<std::mutex> l(g_lock);
  return g_arquivo.isEmpty() ? app::resolve(QStringLiteral("chave_instalacao.key")) : g_arquivo;
}

void DefinirArquivoChaveInstalacao(const QString& caminho) {
  std::lock_guard<std::mutex> l(g_lock);
  // Takes effect at the next use of the key, because no key is cached.
  g_arquivo = caminho;
}

// Looks at the prefix alone; a damaged stored value still counts as stored.
bool EhSegredoGuardado(const QString& valor) { return valor.startsWith(QLatin1String(kPrefixoSegredo)); }

QString GuardarSegredo(const QString& claro) {
  if (claro.isEmpty()) return QString();
  const QByteArray chave = chaveInstalacao();
  const QByteArray texto = claro.toUtf8();
  // GCM adds no padding, so the cipher text is as long as the UTF-8 text: 5 bytes give 12 + 5 + 16
  // = 33 bytes, or 44 Base64 characters after the prefix.
  QByteArray saida(kTamanhoNonce + texto.size() + kTamanhoTag, '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(saida.data());
  auto* cifra = nonce + kTamanhoNonce;
  if (RAND_bytes(nonce, kTamanhoNonce) != 1)
    throw std::runtime_error("Não foi possível guardar o segredo (sem fonte de números aleatórios).");
  Ctx ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  int fim = 0;
  // The order matters: cipher first, then the nonce length, then key and nonce. The tag can be
  // fetched only after the final step.
  const bool ok =
      ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kTamanhoNonce, nullptr) == 1 &&
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(chave.constData()),
                         nonce) == 1 &&
      EVP_EncryptUpdate(ctx.get(), cifra, &n, reinterpret_cast<const unsigned char*>(texto.constData()),
                        static_cast<int>(texto.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), cifra + n, &fim) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTamanhoTag, cifra + texto.size()) == 1;
  if (!ok) throw std::runtime_error("Não foi possível guardar o segredo.");
  return QLatin1String(kPrefixoSegredo) + QString::fromLatin1(saida.toBase64());
}

bool AbrirSegredo(const QString& armazenado, QString& claro) {
  claro.clear();
  if (!EhSegredoGuardado(armazenado)) {
    claro = armazenado;
    return true;
  }
  const QByteArray dados =
      QByteArray::fromBase64(armazenado.mid(static_cast<qsizetype>(strlen(kPrefixoSegredo))).toLatin1());
  // Exactly 28 bytes is a valid value holding an empty text; anything shorter cannot contain both
  // nonce and tag.
  if (dados.size() < kTamanhoNonce + kTamanhoTag) return false;
  QByteArray chave;
  // An unusable key is reported as false, like a damaged value, so callers need not handle
  // exceptions from it.
  try {
    chave = chaveInstalacao();
  } catch (const std::exception&) {
    return false;
  }
  const auto* nonce = reinterpret_cast<const unsigned char*>(dados.constData());
  const auto* cifra = nonce + kTamanhoNonce;
  const int tamanho = static_cast<int>(dados.size()) - kTamanhoNonce - kTamanhoTag;
  QByteArray texto(tamanho, '\0');
  QByteArray tag = dados.right(kTamanhoTag);
  Ctx ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  int fim = 0;
  // The tag must be set before the final step, which is the one that compares it.
  const bool ok =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kTamanhoNonce, nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(chave.constData()),
                         nonce) == 1 &&
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(texto.data()), &n, cifra, tamanho) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTamanhoTag, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(texto.data()) + n, &fim) == 1;
  // texto is already filled when the tag check fails, so claro is assigned only past this point.
  if (!ok) return false;
  claro = QString::fromUtf8(texto);
  return true;
}

QByteArray ResumoInstalacao(const QByteArray& finalidade, const QByteArray& mensagem) {
  auto hmac = [](const QByteArray& chave, const QByteArray& dados) {
    unsigned char saida[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (!HMAC(EVP_sha256(), chave.constData(), static_cast<int>(chave.size()),
              reinterpret_cast<const unsigned char*>(dados.constData()), static_cast<size_t>(dados.size()), saida,
              &tamanho))
      throw std::runtime_error("Não foi possível calcular o resumo da instalação.");
    return QByteArray(reinterpret_cast<const char*>(saida), static_cast<qsizetype>(tamanho));
  };
  // The inner HMAC turns the purpose into a 32-byte key and the outer one digests the message with
  // it. The result is 32 raw bytes, not text.
  return hmac(hmac(chaveInstalacao(), "kestrova:" + finalidade), mensagem);
}

QString LerSegredo(const QString& armazenado) {
  QString claro;
  // An empty result can mean an empty secret or one that did not open; AbrirSegredo tells them
  // apart.
  return AbrirSegredo(armazenado, claro) ? claro : QString();
}

}  // namespace seg
