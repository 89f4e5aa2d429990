/*
 * Supplies certificates, digests and signatures to the facade through OpenSSL, with keys from
 * PKCS#12 data or a token. TDFeWinCrypt holds at most one loaded certificate in FpCertContext,
 * taken from the facade's bytes or, by serial number, from the store that AbrirStore gathers.
 * TCertContextWinApi hides where the key lives, and code that needs the key borrows it through
 * ComChave. CalcHash for signing and ValidarHash for checking a signature load a certificate if
 * none is there, and DescarregarCertificado undoes the load. The list of serials with a PIN and
 * the certificate selector are shared by the whole process, each under its own mutex.
 */
#include "fiscal/dfe/DFeWinCrypt.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <QFile>
#include <QIODevice>
#include <mutex>

#include "fiscal/dfe/DFeOpenSSL.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/LojaCertificados.h"
#include "fiscal/dfe/TokenPKCS11.h"

#ifndef KV_LIBP11_VERSAO
#define KV_LIBP11_VERSAO ""
#endif

namespace dfe {

namespace {

// Keeps the low 32 bits and pads to eight digits, so 0x101 reads 00000101.
QString hex8(unsigned long codigo) {
  return QStringLiteral("%1").arg(static_cast<qulonglong>(codigo & 0xFFFFFFFFul), 8, 16, QLatin1Char('0')).toUpper();
}

// The code of the last OpenSSL failure, as the messages show it.
QString ultimoErro() { return hex8(ERR_peek_last_error()); }

// The key-provider texts of the codes a store reports.
constexpr unsigned long NTE_KEYSET_NOT_DEF = 0x80090019;
constexpr unsigned long NTE_BAD_KEYSET = 0x80090016;
constexpr unsigned long NTE_KEYSET_ENTRY_BAD = 0x8009001A;

QString TextoErroProvedorCripto(unsigned long codigo) {
  switch (codigo) {
    case NTE_KEYSET_NOT_DEF:
      return QStringLiteral("Provedor de Criptografia não encontrado. Verifique a configuração do Certificado");
    case NTE_BAD_KEYSET: return QStringLiteral("O recipiente da chave não pôde ser aberto");
    case NTE_KEYSET_ENTRY_BAD:
      return QStringLiteral("Estrutura de Chave obtida no Provedor de Criptografia está corrompida");
    default: return QStringLiteral("Falha em obter Provedor de Criptografia do Certificado. Erro: ") + hex8(codigo);
  }
}

struct LinhaDigest {
  TSSLDgst digest;
  const char* nome;     // the value's name, as the messages show it
  const char* openssl;  // nullptr: not offered by this provider
};
// Two values share sha1. A TSSLDgst value without a row here is refused by linhaDigest.
constexpr LinhaDigest DIGESTS[] = {
    {dgstMD2, "dgstMD2", "md2"},          {dgstMD4, "dgstMD4", "md4"},
    {dgstMD5, "dgstMD5", "md5"},          {dgstRMD160, "dgstRMD160", nullptr},
    {dgstSHA, "dgstSHA", "sha1"},         {dgstSHA1, "dgstSHA1", "sha1"},
    {dgstSHA256, "dgstSHA256", "sha256"}, {dgstSHA512, "dgstSHA512", "sha512"},
};

// A listed digest without a library name is refused by its name, a value outside the table by its
// number. Both callers run this outside comCodigoErro, so these messages carry no library code.
const LinhaDigest& linhaDigest(TSSLDgst d, const QString& classe) {
  for (const LinhaDigest& l : DIGESTS)
    if (l.digest == d) {
      if (!l.openssl)
        throw EVUVeDFeException(QStringLiteral("Digest ") + QLatin1String(l.nome) + QStringLiteral(" não suportado em ") +
                                classe);
      return l;
    }
  throw EVUVeDFeException(QStringLiteral("Digest %1 não suportado em ").arg(int(d)) + classe);
}

// The digest as the library offers it now; one it lacks (md2, md4 on OpenSSL
// 3) is the provider not supporting the algorithm.
struct Md {
  EVP_MD* md = nullptr;
  explicit Md(const LinhaDigest& l) {
    // The fetch returns a counted object that the destructor gives back. Copying is deleted
    // because two owners would release the same reference.
    md = EVP_MD_fetch(nullptr, l.openssl, nullptr);
    if (!md)
      throw EVUVeDFeException(QStringLiteral("O Provedor de Criptografia não suporta o algoritmo: ") +
                              QLatin1String(l.nome));
  }
  ~Md() { EVP_MD_free(md); }
  Md(const Md&) = delete;
  Md& operator=(const Md&) = delete;
};

// Failures of a digest or signature carry the library's last code.
template <class F>
auto comCodigoErro(F f) -> decltype(f()) {
  try {
    return f();
  } catch (const EVUVeDFeExceptionNoPrivateKey&) {
    // Passed on untouched so that callers can still tell a missing private key by its type; the
    // handler below would rebuild it as a plain EVUVeDFeException.
    throw;
  } catch (const EVUVeDFeException& e) {
    // Read before the queue is emptied, or the code would be lost. If the library queued nothing,
    // the message ends in "$00000000".
    const QString codigo = ultimoErro();
    ERR_clear_error();
    throw EVUVeDFeException(e.Message() + QStringLiteral(" , erro: $") + codigo);
  }
}

void preencher(TDadosCertificado& d, const TCertContextWinApi& c, bool detectarTipo) {
  PreencherDadosCertificadoX509(d, c.Certificado());
  // The context is asked about hardware only when the caller wants the type; serieDe needs just
  // the serial and leaves it unknown.
  d.Tipo = !detectarTipo ? tpcDesconhecido : c.ChavePrivadaEmHardware() ? tpcA3 : tpcA1;
}

QString serieDe(const TCertContextWinApi& c) {
  TDadosCertificado d;
  preencher(d, c, false);
  return d.NumeroSerie;
}

// ---- the PIN bookkeeping of the process
std::mutex travaPIN;
QString seriesComPIN;  // each serial followed by ","

// Call it with travaPIN held. Whole entries are compared, so serial 12 is not found in a list that
// holds only 123, and an empty serial does not count as present.
bool pinDefinido(const QString& serie) {
  return !serie.isEmpty() && seriesComPIN.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(serie);
}

constexpr unsigned long CKR_USUARIO_NAO_CONECTADO = 0x101;  // CKR_USER_NOT_LOGGED_IN
constexpr unsigned long CKR_SEM_TOKEN = 0xE0;               // CKR_TOKEN_NOT_PRESENT

// Not being logged in and having no token present pass as success. The PIN codes raise whatever
// the flag says; other codes raise only with raiseOnOther, which loading leaves off.
void VerificarErroPIN(unsigned long codigo, bool raiseOnOther) {
  switch (codigo) {
    case 0:
    case CKR_USUARIO_NAO_CONECTADO:
    case CKR_SEM_TOKEN: return;
    case CKR_PIN_INCORRETO:
    case CKR_PIN_INVALIDO:
    case CKR_PIN_TAMANHO:
      throw EVUVeDFeException(QStringLiteral("O cartão não pode ser acessado porque o PIN errado foi apresentado."));
    case CKR_PIN_BLOQUEADO:
      throw EVUVeDFeException(QStringLiteral(
          "O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido"));
    default:
      if (raiseOnOther)
        throw EVUVeDFeException(QStringLiteral("Falha ao Definir PIN do Certificado. Erro: ") + hex8(codigo));
  }
}

std::mutex travaSeletor;
SeletorCertificado seletor;

}  // namespace

// ---------------------------------------------------------------- the context

TCertContextWinApi::TCertContextWinApi(X509* cert, EVP_PKEY* chave, const QByteArray& pfx)
    : cert_(cert), chave_(chave), pfx_(pfx) {}

TCertContextWinApi::TCertContextWinApi(std::unique_ptr<TCertificadoToken> token) : token_(std::move(token)) {}

TCertContextWinApi::TCertContextWinApi(X509* cert) : cert_(cert) {}

// The constructors take over the references they are given, so their callers must not free them.
// Both functions ignore null.
TCertContextWinApi::~TCertContextWinApi() {
  EVP_PKEY_free(chave_);
  X509_free(cert_);
}

X509* TCertContextWinApi::Certificado() const { return token_ ? token_->Certificado() : cert_; }

// The key is only lent for the duration of the callback, whose result is returned. A key in memory
// is passed as it is, so the callback must be ready for null.
bool TCertContextWinApi::ComChave(const std::function<bool(EVP_PKEY*)>& usar) const {
  return token_ ? token_->ComChave(usar) : usar(chave_);
}

// ---------------------------------------------------------------- class-less routines

std::unique_ptr<TCertContextWinApi> PFXDataToCertContextWinApi(const QByteArray& dados, const QByteArray& senha) {
  // Empties what earlier calls left in this thread's error queue, so that a code reported below
  // belongs to this import.
  ERR_clear_error();
  BIO* bio = BIO_new_mem_buf(dados.constData(), static_cast<int>(dados.size()));
  PKCS12* p12 = bio && !dados.isEmpty() ? d2i_PKCS12_bio(bio, nullptr) : nullptr;
  BIO_free(bio);
  if (!p12) {
    ERR_clear_error();
    throw EVUVeDFeException(QStringLiteral("PFXDataToCertContextWinApi: DadosPFX informado não são válidos"));
  }
  std::unique_ptr<PKCS12, decltype(&PKCS12_free)> guarda(p12, PKCS12_free);

  // An empty password may have been written as none or as an empty text.
  const char* senhaUsada = senha.constData();
  // Checking the MAC first gives a wrong password its own message instead of the general failure
  // below. A file without a MAC skips this, and its password is tried only by PKCS12_parse.
  if (PKCS12_mac_present(p12)) {
    bool confere = false;
    if (senha.isEmpty()) {
      // PKCS#12 derives different keys from no password and from an empty one. The form that
      // matches is kept in senhaUsada, since the parse must use the same one.
      if (PKCS12_verify_mac(p12, nullptr, 0)) {
        senhaUsada = nullptr;
        confere = true;
      } else {
        confere = PKCS12_verify_mac(p12, "", 0);
      }
    } else {
      confere = PKCS12_verify_mac(p12, senha.constData(), static_cast<int>(senha.size()));
    }
    if (!confere) {
      ERR_clear_error();
      throw EVUVeDFeException(QStringLiteral("PFXDataToCertContextWinApi: Senha informada está errada"));
    }
  }

  EVP_PKEY* chave = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* outros = nullptr;
  if (!PKCS12_parse(p12, senhaUsada, &chave, &cert, &outros)) {
    const QString codigo = ultimoErro();
    ERR_clear_error();
    throw EVUVeDFeException(QStringLiteral("PFXDataToCertContextWinApi: Falha em \"PFXImportCertStore\" Erro: ") +
                            codigo);
  }
  // The certificate that goes with the key, wherever the file put it.
  if (chave && !(cert && X509_check_private_key(cert, chave) == 1)) {
    X509_free(cert);
    cert = nullptr;
    // Reached when the parse gave no certificate that fits the key. For a null stack sk_X509_num
    // returns -1, so the loop does not run.
    for (int i = 0; i < sk_X509_num(outros) && !cert; ++i) {
      X509* c = sk_X509_value(outros, i);
      // The extra reference keeps the chosen certificate alive when the whole stack is freed
      // below.
      if (X509_check_private_key(c, chave) == 1 && X509_up_ref(c)) cert = c;
    }
  }
  sk_X509_pop_free(outros, X509_free);
  // Key comparisons that did not match also queue errors; they are dropped so that a later message
  // does not report them.
  ERR_clear_error();
  if (!chave || !cert) {
    EVP_PKEY_free(chave);
    X509_free(cert);
    throw EVUVeDFeException(
        QStringLiteral("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada."));
  }
  // Both references pass to the context. The original bytes go along so that CertPFXData can hand
  // them out again.
  return std::make_unique<TCertContextWinApi>(cert, chave, dados);
}

void DefinirPINCertificado(const TCertContextWinApi& contexto, const QByteArray& pin, bool raiseOnOther) {
  if (!contexto.Token()) return;  // a key in memory takes no PIN
  VerificarErroPIN(contexto.Token()->DefinirPIN(pin), raiseOnOther);
}

QString SeriesComPINDefinido() {
  std::lock_guard<std::mutex> l(travaPIN);
  return seriesComPIN;
}

// Returns the selector that was in place, so a caller can put it back later with a second call.
SeletorCertificado SubstituirSeletorCertificado(SeletorCertificado novo) {
  std::lock_guard<std::mutex> l(travaSeletor);
  std::swap(seletor, novo);
  return novo;
}

// ---------------------------------------------------------------- the provider

TDFeWinCrypt::TDFeWinCrypt(TDFeSSL& ssl) : TDFeSSLCryptClass(ssl) { Clear(); }

TDFeWinCrypt::~TDFeWinCrypt() { TDFeWinCrypt::DescarregarCertificado(); }

QString TDFeWinCrypt::Versao() {
  return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)) + QStringLiteral(", libp11 ") +
         QStringLiteral(KV_LIBP11_VERSAO);
}

void* TDFeWinCrypt::CertContextWinApi() {
  CarregarCertificadoSeNecessario();
  // The pointer is borrowed: it ends with the next unload or when another certificate is loaded.
  return FpCertContext.get();
}

QByteArray TDFeWinCrypt::CertPFXData() {
  // Cached until the certificate is unloaded. The sources are tried in order: the facade's own
  // bytes, the bytes kept by the context, then a new PKCS#12 built from its key. A token context
  // keeps no bytes, so it ends in the missing-key error.
  if (FpPFXData.isEmpty()) {
    CarregarCertificadoSeNecessario();
    const QByteArray dadosFachada = FpDFeSSL().DadosPFX();
    if (!dadosFachada.isEmpty()) {
      FpPFXData = dadosFachada;
    } else {
      const TCertContextWinApi* c = FpCertContext.get();
      if (!c || c->DadosPFX().isEmpty())
        throw EVUVeDFeExceptionNoPrivateKey(QStringLiteral("Certificado não permite Exportar Chave Privada."));
      if (c->AbertoComSenhaDaFachada) {
        FpPFXData = c->DadosPFX();
      } else {
        // The transport opens the bytes with the facade's password.
        const QByteArray senha = FpDFeSSL().Senha();
        c->ComChave([&](EVP_PKEY* chave) {
          PKCS12* p12 = PKCS12_create(senha.constData(), nullptr, chave, c->Certificado(), nullptr, 0, 0, 0, 0, 0);
          unsigned char* der = nullptr;
          const int n = p12 ? i2d_PKCS12(p12, &der) : 0;
          // The bytes are copied before der is freed. If nothing was produced FpPFXData stays
          // empty, which is what the check after the callback tests.
          if (n > 0) FpPFXData = QByteArray(reinterpret_cast<const char*>(der), n);
          OPENSSL_free(der);
          PKCS12_free(p12);
          return n > 0;
        });
        if (FpPFXData.isEmpty())
          throw EVUVeDFeException(QStringLiteral("ExportCertStoreToPFXData: Falha em \"PFXExportCertStoreEx\" Erro: ") +
                                  ultimoErro());
      }
    }
  }
  return FpPFXData;
}

void TDFeWinCrypt::AbrirStore() {
  if (FpStoreAberta) return;
  TDFeSSL& ssl = FpDFeSSL();
  if (ssl.StoreName().compare(QLatin1String("My"), Qt::CaseInsensitive) != 0)
    throw EVUVeDFeException(QStringLiteral("TDFeWinCrypt. Erro ao abrir StoreName: ") + ssl.StoreName() +
                            QStringLiteral(" Location: ") + QString::number(int(ssl.StoreLocation())));
  // Each file with the facade's password, the store's, then none.
  QList<QByteArray> senhas{ssl.Senha()};
  // Repeated passwords are dropped, but index 0 is still the facade's. If the facade's is empty,
  // the list is the empty one followed by the store's.
  for (const QByteArray& s : {SenhaLojaCertificados(), QByteArray()})
    if (!senhas.contains(s)) senhas << s;
  // Gathered in a local list, so an error half way leaves FpStore and FpStoreAberta as they were
  // and the next call starts again.
  std::vector<std::unique_ptr<TCertContextWinApi>> store;
  for (const QString& arquivo : ArquivosCertificados(PastaCertificados())) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = f.readAll();
    for (qsizetype i = 0; i < senhas.size(); ++i) {
      try {
        store.push_back(PFXDataToCertContextWinApi(bytes, senhas[i]));
        // CertPFXData relies on this mark: bytes opened with another password must be packed again
        // before the transport can use the facade's.
        store.back()->AbertoComSenhaDaFachada = i == 0;
        break;
      } catch (const EVUVeDFeException&) {
        // another password, or a file the store cannot open: left out
      }
    }
  }
  // Token certificates come after the files, so a serial present in both is found in the file
  // first.
  for (auto& t : CertificadosDoToken(ModuloTokenPKCS11()))
    store.push_back(std::make_unique<TCertContextWinApi>(std::move(t)));
  FpStore = std::move(store);
  FpStoreAberta = true;
}

void TDFeWinCrypt::FecharStore() {
  FpStore.clear();
  FpStoreAberta = false;
}

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX() {
  FpCertContext = PFXDataToCertContextWinApi(FpDFeSSL().DadosPFX(), FpDFeSSL().Senha());
}

void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie() {
  AbrirStore();
  const QString serie = FpDFeSSL().NumeroSerie();
  for (auto it = FpStore.begin(); it != FpStore.end(); ++it)
    if (serieDe(**it) == serie) {
      // The context is moved out before its slot is erased, and the method returns at once because
      // erase invalidates the iterator. With equal serials the first one wins.
      FpCertContext = std::move(*it);
      FpStore.erase(it);
      return;
    }
  throw EVUVeDFeException(QStringLiteral("Certificado Série: \"") + serie + QStringLiteral("\", não encontrado!"));
}

void TDFeWinCrypt::LerInfoCertificadoCarregado() {
  if (!FpCertContext) throw EVUVeDFeException(QStringLiteral("Certificado Digital não Carregado!"));
  preencher(DadosCertificado(), *FpCertContext, true);
  FCertificadoLido = true;
  TDFeSSL& ssl = FpDFeSSL();
  const QByteArray pin = ssl.Senha();
  // Only a token certificate with a non-empty Senha goes on; for a key from a file there is no PIN
  // to hand over.
  if (DadosCertificado().Tipo != tpcA3 || pin.isEmpty()) return;
  std::exception_ptr pinRecusado;
  {
    // Checked and marked under one lock: two facades loading the same token
    // hand its PIN once.
    std::lock_guard<std::mutex> l(travaPIN);
    const QString serie = DadosCertificado().NumeroSerie;
    if (pinDefinido(serie)) return;
    try {
      DefinirPINCertificado(*FpCertContext, pin, false);
      seriesComPIN += serie + QLatin1Char(',');
    } catch (const EVUVeDFeException&) {
      // The refusal is kept and raised after the block so that setSenha runs without the lock.
      // travaPIN is not recursive and DescarregarCertificado takes it too, so an unload started
      // from there would block.
      pinRecusado = std::current_exception();
    }
  }
  if (!pinRecusado) return;
  // A refused PIN is not offered again (the token would lock).
  ssl.setSenha(QByteArray());
  std::rethrow_exception(pinRecusado);
}

void TDFeWinCrypt::DescarregarCertificado() {
  // The serial is read and the PIN withdrawn while the context still exists, since
  // DefinirPINCertificado needs its token.
  const QString serie = DadosCertificado().NumeroSerie;
  if (FpCertContext && !serie.isEmpty()) {
    std::lock_guard<std::mutex> l(travaPIN);
    if (pinDefinido(serie)) {
      try {
        DefinirPINCertificado(*FpCertContext, QByteArray(), true);
      } catch (...) {
        // the token may be gone already
      }
      seriesComPIN.replace(serie + QLatin1Char(','), QString());
    }
  }
  FpCertContext.reset();
  FecharStore();
  // These bytes hold the key of the unloaded certificate; left in place, CertPFXData would return
  // them for the next one.
  FpPFXData.clear();
  TDFeSSLCryptClass::DescarregarCertificado();
}

QString TDFeWinCrypt::SelecionarCertificado() {
  SeletorCertificado escolher;
  {
    std::lock_guard<std::mutex> l(travaSeletor);
    // Copied under the lock and called without it, so a selector that waits for the user does not
    // block other threads and may itself call SubstituirSeletorCertificado.
    escolher = seletor;
  }
  if (!escolher) NaoSuportado("SelecionarCertificado");
  // Unloading also closes the store, so AbrirStore reads the files and the token afresh instead of
  // returning early.
  DescarregarCertificado();
  AbrirStore();
  TListaCertificados lista;
  for (const auto& c : FpStore) preencher(lista.New(), *c, true);
  // The answer is normalised before it reaches the facade. An empty one means no choice: the
  // facade's serial is not set, but the earlier certificate is already unloaded.
  const QString serie = NormalizarNumeroSerie(escolher(
      lista, QStringLiteral("Selecione um Certificado"), QStringLiteral("Selecione o Certificado que deseja utilizar:")));
  DescarregarCertificado();
  // The facade loads it by serial.
  if (!serie.isEmpty()) FpDFeSSL().setNumeroSerie(serie);
  return serie;
}

void TDFeWinCrypt::LerCertificadosStore() {
  ListaCertificados().clear();
  // The store is left as it was found, on errors too: one opened only for this listing is closed
  // again, while one already open stays open.
  const bool aberta = FpStoreAberta;
  try {
    AbrirStore();
    for (const auto& c : FpStore) preencher(ListaCertificados().New(), *c, true);
  } catch (...) {
    if (!aberta) FecharStore();
    throw;
  }
  if (!aberta) FecharStore();
}

bool TDFeWinCrypt::CarregarCertificadoPublico(const QByteArray& dadosX509Base64) {
  DescarregarCertificado();
  X509* cert = X509DeBase64(dadosX509Base64);
  if (!cert) return false;
  // This context is built without a private key. ValidarHash can check signatures with it, but
  // CalcHash cannot sign.
  FpCertContext = std::make_unique<TCertContextWinApi>(cert);
  preencher(DadosCertificado(), *FpCertContext, false);
  return !DadosCertificado().SubjectName().isEmpty();
}

QByteArray TDFeWinCrypt::CalcHash(QIODevice& dados, TSSLDgst digest, bool assina) {
  const LinhaDigest& linha = linhaDigest(digest, ClassName());
  return comCodigoErro([&] {
    const Md md(linha);
    QByteArray saida;
    // A plain digest returns before any certificate is loaded, so it works without one.
    if (!assina) {
      if (!DigestEVP(dados, md.md, saida)) throw EVUVeDFeException(QStringLiteral("CryptHashData"));
      return saida;
    }
    CarregarCertificadoSeNecessario();
    if (!FpCertContext)
      throw EVUVeDFeException(QStringLiteral("Certificado não pode ser carregado po MS CryptoAPI"));
    // Tells a key that could not be reached from a signature that failed. It stays false both when
    // the callback gets null and when it is not called at all.
    bool temChave = false;
    const bool assinado = FpCertContext->ComChave([&](EVP_PKEY* chave) {
      temChave = chave != nullptr;
      return temChave && AssinarEVP(dados, md.md, chave, saida);
    });
    // A token that does not show the key: no PIN handed, or a wrong one.
    if (!temChave) throw EVUVeDFeException(TextoErroProvedorCripto(NTE_BAD_KEYSET));
    if (!assinado) throw EVUVeDFeException(QStringLiteral("CryptSignHash"));
    return saida;
  });
}

bool TDFeWinCrypt::ValidarHash(QIODevice& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) {
  const LinhaDigest& linha = linhaDigest(digest, ClassName());
  return comCodigoErro([&] {
    // A certificate already loaded is used as it is, including one from
    // CarregarCertificadoPublico, so a signature can be checked against someone else's
    // certificate.
    if (assinado && !FpCertContext) FpDFeSSL().CarregarCertificado();
    const Md md(linha);
    // If there is still no certificate after loading, the result is false rather than an error.
    // Without assinado, hash is taken as a bare digest and compared with one computed from the
    // data.
    if (assinado)
      return FpCertContext && VerificarAssinaturaEVP(dados, md.md, X509_get0_pubkey(FpCertContext->Certificado()), hash);
    QByteArray calculado;
    if (!DigestEVP(dados, md.md, calculado)) throw EVUVeDFeException(QStringLiteral("CryptHashData"));
    return DigestConfere(calculado, hash);
  });
}

}  // namespace dfe
