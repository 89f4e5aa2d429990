/*
 * Implements the facade's cryptography with OpenSSL: opening the PKCS#12, reading certificate
 * data, hashing, signing and verifying. The provider loads the key and certificate into FPrivKey
 * and FCert, and CalcHash and ValidarHash pass them to free functions that stream a QIODevice
 * through an EVP context. Failures are described from OpenSSL's error queue, so the queue is
 * cleared before an operation whose error will be reported, and read before other work can change
 * it. Certificate and key are owned by the provider until DescarregarCertificado.
 */
#include "fiscal/dfe/DFeOpenSSL.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QIODevice>
#include <QTimeZone>
#include <QStringDecoder>
#include <ctime>
#include <memory>

#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/DFeWinCrypt.h"
#include "fiscal/dfe/Excecoes.h"
#include "platform/app/Clock.h"
#include "platform/text/Cp1252.h"

namespace dfe {

const char* NomeDigestOpenSSL(TSSLDgst d) {
  switch (d) {
    case dgstMD2: return "md2";
    case dgstMD4: return "md4";
    case dgstMD5: return "md5";
    case dgstRMD160: return "rmd160";
    case dgstSHA: return "sha";
    case dgstSHA1: return "sha1";
    case dgstSHA256: return "sha256";
    case dgstSHA512: return "sha512";
  }
  return "";
}

namespace {

// "Error: <code> - <text>" of the oldest queued OpenSSL error (code 0 when none).
QString DescricaoErroOpenSSL() {
  // ERR_get_error takes the oldest entry off the queue, usually the root cause; the rest is
  // dropped so it cannot show up in a later message.
  const unsigned long codigo = ERR_get_error();
  char texto[1024] = {};
  ERR_error_string_n(codigo, texto, sizeof texto);
  ERR_clear_error();
  return QStringLiteral("Error: %1 - %2").arg(codigo).arg(QString::fromLatin1(texto));
}

// The digest as the library offers it now: fetched, so that one only a
// provider that is not loaded implements (md4, md2, SHA-0) is refused here
// rather than failing half-way.
struct Digest {
  EVP_MD* md = nullptr;
  explicit Digest(TSSLDgst d) {
    // The message quotes the oldest queued error, so leftovers from earlier calls have to go
    // before the fetch.
    ERR_clear_error();
    const char* nome = NomeDigestOpenSSL(d);
    md = EVP_MD_fetch(nullptr, nome, nullptr);
    if (!md)
      throw EVUVeDFeException(QStringLiteral("Erro ao carregar Digest: ") + QLatin1String(nome) + QStringLiteral("\r\n") +
                              DescricaoErroOpenSSL());
  }
  ~Digest() { EVP_MD_free(md); }
  // The object owns the fetched digest and frees it once; a copy would free it a second time.
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;
};

// For a digest that was fetched but then failed while hashing, signing or computing an HMAC; the
// message has the same form as a failed fetch.
[[noreturn]] void falhaDigest(TSSLDgst d) {
  throw EVUVeDFeException(QStringLiteral("Erro ao carregar Digest: ") + QLatin1String(NomeDigestOpenSSL(d)) +
                          QStringLiteral("\r\n") + DescricaoErroOpenSSL());
}

using CtxDigest = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Feeds the whole device, from its start, in 32 KiB pieces.
template <class Alimentar>
bool lerStream(QIODevice& dados, Alimentar alimentar) {
  // The device must be seekable and know its size. With full reads, 70000 bytes are fed as 32768,
  // 32768 and 4464; an empty device feeds nothing and returns true, which gives the digest of
  // empty input.
  dados.seek(0);
  QByteArray pedaco(32768, Qt::Uninitialized);
  qint64 lidos = 0;
  const qint64 tamanho = dados.size();
  while (lidos < tamanho) {
    const qint64 n = dados.read(pedaco.data(), pedaco.size());
    if (n <= 0) break;
    if (!alimentar(pedaco.constData(), static_cast<size_t>(n))) return false;
    lidos += n;
  }
  return true;
}

QString hexa(const unsigned char* bytes, int n) {
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), n).toHex().toUpper());
}

QByteArray lerBio(BIO* bio) {
  QByteArray saida;
  char pedaco[1024];
  int lidos = 0;
  while ((lidos = BIO_read(bio, pedaco, sizeof pedaco)) > 0) saida.append(pedaco, lidos);
  return saida;
}

// Names are printed as the subjects read ("C=BR, O=..., CN=..."). Their bytes
// are UTF-8 in current certificates; older ones may carry Windows-1252.
QString texto8Bits(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoder works lazily: converting to QString is what runs it, so hasError has a meaning
  // only after this line. A byte E7 followed by "a" is not valid UTF-8, and the whole text is then
  // read as Windows-1252.
  const QString t = utf8(bytes);
  return utf8.hasError() ? txt::FromCp1252(bytes) : t;
}

QString NomeX509ParaTexto(const X509_NAME* nome) {
  BIO* bio = BIO_new(BIO_s_mem());
  // These flags only choose the separators; nothing is escaped or converted, so the name's bytes
  // come out as the certificate holds them and texto8Bits can decide their encoding.
  X509_NAME_print_ex(bio, nome, 0, XN_FLAG_SEP_CPLUS_SPC);
  const QByteArray bytes = lerBio(bio);
  BIO_free(bio);
  return texto8Bits(bytes);
}

// The value after `padrao` in the octets of the first extension that holds it:
// a one-octet length L, then L octets; an OCTET STRING (04) — or another
// string type — inside is read without its tag and length.
QByteArray BuscarValorExtensao(X509* cert, const QByteArray& padrao) {
  for (int i = 0;; ++i) {
    X509_EXTENSION* ext = X509_get_ext(cert, i);
    // X509_get_ext gives null past the last extension, which is what ends the loop.
    if (!ext) return {};
    const ASN1_OCTET_STRING* dados = X509_EXTENSION_get_data(ext);
    const QByteArray octetos(reinterpret_cast<const char*>(ASN1_STRING_get0_data(dados)), ASN1_STRING_length(dados));
    const qsizetype pos = octetos.indexOf(padrao);
    if (pos < 0) continue;
    qsizetype p = pos + padrao.size();
    // A pattern that ends the octets has no length after it; the search stops there without trying
    // later extensions.
    if (p >= octetos.size()) return {};
    // For octets 10 04 0E and 14 digits after the pattern, L is 16, the content starts with tag
    // 04, and the 14 characters after its two-byte header are returned. mid() cuts a length that
    // runs past the end.
    const int l = static_cast<unsigned char>(octetos[p]);
    const QByteArray conteudo = octetos.mid(p + 1, l);
    static const QByteArray tiposTexto = QByteArray::fromHex("040c131416");
    if (conteudo.size() >= 2 && tiposTexto.contains(conteudo[0]))
      return conteudo.mid(2, static_cast<unsigned char>(conteudo[1]));
    return conteudo;
  }
}

// The CNPJ of the ICP-Brasil extension (OID 2.16.76.1.3.3), else the CPF of the
// holder's data (2.16.76.1.3.1: birth date in 8 digits, then the CPF).
QString CNPJouCPFDaExtensao(X509* cert) {
  QString v = QString::fromLatin1(BuscarValorExtensao(cert, QByteArray::fromHex("010303a0"))).trimmed();
  if (!v.isEmpty()) return v.left(14);
  v = QString::fromLatin1(BuscarValorExtensao(cert, QByteArray::fromHex("010301a0"))).trimmed();
  // Skips the 8 digits of the birth date: "0101198012345678901" gives "12345678901". A value of 8
  // characters or fewer gives an empty text.
  if (!v.isEmpty()) return v.mid(8, 11);
  return QString();
}

}  // namespace

DataHora DataValidadeX509(const ASN1_TIME* t) {
  if (!t) return DataHora();
  const QDateTime agora = app::agora();
  // OpenSSL reads the time as RFC 5280 says: a UTCTime's two-digit year is
  // 1950 to 2049, and the time's own zone (Z or an offset) gives the UTC moment.
  std::tm tm{};
  // An unreadable time gives the default DataHora moved by the clock's offset, cut to whole
  // minutes: -11188 seconds becomes -186 minutes, or -11160 seconds.
  if (ASN1_TIME_to_tm(t, &tm) != 1) return DataHora().AdicionarSegundos(qint64(agora.offsetFromUtc() / 60) * 60);
  // std::tm counts years from 1900 and months from 0, so 125 and 0 mean January 2025.
  const QDateTime utc(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                      QTimeZone::utc());
  // The wall clock of this computer's zone at that moment, with the offset in
  // force then (a date of another daylight-saving season keeps its own).
  switch (agora.timeSpec()) {
    case Qt::LocalTime: return DataHora::DeQDateTime(utc.toLocalTime());
    case Qt::UTC: return DataHora::DeQDateTime(utc);
    case Qt::OffsetFromUTC: return DataHora::DeQDateTime(utc.toOffsetFromUtc(agora.offsetFromUtc()));
    case Qt::TimeZone: return DataHora::DeQDateTime(utc.toTimeZone(agora.timeZone()));
  }
  return DataHora::DeQDateTime(utc.toLocalTime());
}

// Fills every field from the certificate, which stays the caller's. The record is cleared first,
// so nothing of a previous certificate remains.
void PreencherDadosCertificadoX509(TDadosCertificado& d, X509* cert) {
  d.Clear();
  const ASN1_INTEGER* serie = X509_get_serialNumber(cert);
  d.NumeroSerie = hexa(ASN1_STRING_get0_data(serie), ASN1_STRING_length(serie));
  unsigned char sha1[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // The thumbprint is the SHA-1 of the certificate's whole DER encoding, in upper-case
  // hexadecimal.
  if (X509_digest(cert, EVP_sha1(), sha1, &n)) d.ThumbPrint = hexa(sha1, static_cast<int>(n));
  d.setSubjectName(NomeX509ParaTexto(X509_get_subject_name(cert)));
  // Must come after setSubjectName: the extensions are searched only if CNPJ is still empty by
  // then.
  if (d.CNPJ.isEmpty()) d.CNPJ = CNPJouCPFDaExtensao(cert);
  d.DataVenc = DataValidadeX509(X509_get0_notAfter(cert));
  d.DataInicioValidade = DataValidadeX509(X509_get0_notBefore(cert));
  d.setIssuerName(NomeX509ParaTexto(X509_get_issuer_name(cert)));
  BIO* bio = BIO_new(BIO_s_mem());
  i2d_X509_bio(bio, cert);
  d.DERBase64 = QString::fromLatin1(lerBio(bio).toBase64());
  BIO_free(bio);
  d.Tipo = tpcA1;
}

// The steps are chained so that the first failure skips the others. On failure the output is empty
// and the error queue is left untouched for the caller's message.
bool DigestEVP(QIODevice& dados, const EVP_MD* md, QByteArray& saida) {
  CtxDigest ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned char bytes[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  const bool ok = EVP_DigestInit_ex(ctx.get(), md, nullptr) == 1 &&
                  lerStream(dados, [&](const char* p, size_t k) { return EVP_DigestUpdate(ctx.get(), p, k) == 1; }) &&
                  EVP_DigestFinal_ex(ctx.get(), bytes, &n) == 1;
  saida = ok ? QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n)) : QByteArray();
  return ok;
}

bool AssinarEVP(QIODevice& dados, const EVP_MD* md, EVP_PKEY* chave, QByteArray& saida) {
  CtxDigest ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  size_t n = 0;
  bool ok = chave && EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, chave) == 1 &&
            lerStream(dados, [&](const char* p, size_t k) { return EVP_DigestSignUpdate(ctx.get(), p, k) == 1; }) &&
            EVP_DigestSignFinal(ctx.get(), nullptr, &n) == 1;
  saida.clear();
  if (ok) {
    saida.resize(static_cast<qsizetype>(n));
    // The second call writes the signature and sets n to its real length, which for ECDSA may be
    // below the maximum; the array is then cut to it.
    ok = EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(saida.data()), &n) == 1;
    saida.resize(ok ? static_cast<qsizetype>(n) : 0);
  }
  return ok;
}

bool VerificarAssinaturaEVP(QIODevice& dados, const EVP_MD* md, EVP_PKEY* publica, const QByteArray& assinatura) {
  CtxDigest ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  const bool ok =
      publica && EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, publica) == 1 &&
      lerStream(dados, [&](const char* p, size_t k) { return EVP_DigestVerifyUpdate(ctx.get(), p, k) == 1; }) &&
      EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura.constData()),
                            static_cast<size_t>(assinatura.size())) == 1;
  // A signature that does not match is an ordinary answer here, so what it queued is removed
  // rather than left for a later error message.
  ERR_clear_error();
  return ok;
}

// The digest itself, compared in constant time: a longer value that merely
// contains it is not the digest.
bool DigestConfere(const QByteArray& calculado, const QByteArray& informado) {
  // An empty computed digest matches nothing, not even an empty value given, and sizes are
  // compared first so that CRYPTO_memcmp reads within both arrays.
  return !calculado.isEmpty() && informado.size() == calculado.size() &&
         CRYPTO_memcmp(informado.constData(), calculado.constData(), static_cast<size_t>(calculado.size())) == 0;
}

// Returns a certificate the caller must free with X509_free, or null for empty data, bad base64 or
// bad DER. Decoding is strict: blanks around the text are trimmed, but a line break inside it is
// refused.
X509* X509DeBase64(const QByteArray& dadosX509Base64) {
  const auto decodificado =
      QByteArray::fromBase64Encoding(dadosX509Base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
  const QByteArray& der = *decodificado;
  if (!decodificado || der.isEmpty()) return nullptr;
  // The memory BIO reads der in place without copying, so the decoded bytes have to outlive it.
  BIO* bio = BIO_new_mem_buf(der.constData(), static_cast<int>(der.size()));
  X509* cert = bio ? d2i_X509_bio(bio, nullptr) : nullptr;
  BIO_free(bio);
  ERR_clear_error();
  return cert;
}

// ---------------------------------------------------------------- the provider

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ssl) : TDFeSSLCryptClass(ssl) { Clear(); }

TDFeOpenSSL::~TDFeOpenSSL() { DescarregarCertificado(); }

void TDFeOpenSSL::Clear() {
  TDFeSSLCryptClass::Clear();
  FVersion.clear();
  FOldVersion = false;
}

// Loads the certificate if needed and builds the Windows context from the same PFX and password on
// first use. It is kept until DescarregarCertificado; callers get a borrowed pointer and must not
// free it.
void* TDFeOpenSSL::CertContextWinApi() {
  CarregarCertificadoSeNecessario();
  if (!FCertContext) FCertContext = PFXDataToCertContextWinApi(FpDFeSSL().DadosPFX(), FpDFeSSL().Senha());
  return FCertContext.get();
}

void TDFeOpenSSL::DescarregarCertificado() {
  FCertContext.reset();
  EVP_PKEY_free(FPrivKey);
  // The pointers are nulled after being freed because the destructor, a reload and a failed load
  // all come through here, possibly one after another.
  FPrivKey = nullptr;
  X509_free(FCert);
  FCert = nullptr;
  TDFeSSLCryptClass::DescarregarCertificado();
}

// Replaces the loaded key and certificate with those of the container. Returns false with the
// cause still in the error queue, which CarregarCertificadoDeDadosPFX reads.
bool TDFeOpenSSL::AbrirPKCS12(const QByteArray& dados) {
  EVP_PKEY_free(FPrivKey);
  FPrivKey = nullptr;
  ERR_clear_error();
  BIO* bio = BIO_new_mem_buf(dados.constData(), static_cast<int>(dados.size()));
  PKCS12* p12 = bio ? d2i_PKCS12_bio(bio, nullptr) : nullptr;
  bool aberto = false;
  if (p12) {
    X509_free(FCert);
    FCert = nullptr;
    STACK_OF(X509)* cadeia = nullptr;
    const QByteArray senha = FpDFeSSL().Senha();  // never a null pointer: an empty text for no password
    // PKCS12_parse can succeed without finding a certificate for the key, so FCert is tested as
    // well.
    aberto = PKCS12_parse(p12, senha.constData(), &FPrivKey, &FCert, &cadeia) > 0 && FCert;
    if (aberto) PreencherDadosCertificadoX509(DadosCertificado(), FCert);
    // The container's other certificates are not kept; only the holder's own stays in FCert.
    sk_X509_pop_free(cadeia, X509_free);
    PKCS12_free(p12);
  }
  BIO_free(bio);
  return aberto;
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX() {
  if (AbrirPKCS12(FpDFeSSL().DadosPFX())) return;
  // Taken before unloading, while the queue still holds the reason the container did not open.
  const QString erro = DescricaoErroOpenSSL();
  DescarregarCertificado();
  throw EVUVeDFeException(QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada") +
                          QStringLiteral("\r\n") + erro);
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const QByteArray& dadosX509Base64) {
  // The previous certificate goes even if the new one turns out unreadable. Afterwards FPrivKey is
  // null: verification works with FCert, while signing makes CalcHash call CarregarCertificado.
  DescarregarCertificado();
  FCert = X509DeBase64(dadosX509Base64);
  if (!FCert) return false;
  PreencherDadosCertificadoX509(DadosCertificado(), FCert);
  return true;
}

QByteArray TDFeOpenSSL::CalcHash(QIODevice& dados, TSSLDgst digest, bool assina) {
  // Loading is tried only when signing without a key at hand; a plain hash needs no certificate.
  // If there is still no key afterwards, an exception is raised before any data is read.
  if (assina && !FPrivKey) CarregarCertificado();
  if (assina && !FPrivKey) throw EVUVeDFeException(QStringLiteral("Certificado sem chave privada"));
  const Digest md(digest);
  QByteArray saida;
  const bool ok = assina ? AssinarEVP(dados, md.md, FPrivKey, saida) : DigestEVP(dados, md.md, saida);
  if (!ok) falhaDigest(digest);
  return saida;
}

// Without a signature the digest is recomputed and compared; with one, the certificate's public
// key checks it. A mismatch returns false, whereas a digest the library does not offer raises.
bool TDFeOpenSSL::ValidarHash(QIODevice& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) {
  if (assinado && !FCert) CarregarCertificado();
  if (!assinado) return DigestConfere(CalcHash(dados, digest, false), hash);
  const Digest md(digest);
  // X509_get0_pubkey lends the key that belongs to FCert, so it is not freed here.
  return VerificarAssinaturaEVP(dados, md.md, X509_get0_pubkey(FCert), hash);
}

QString TDFeOpenSSL::OpenSSLVersion() {
  // Called for its effect of filling FVersion and FOldVersion; the result is not needed.
  OpenSSLOldVersion();
  return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION));
}

bool TDFeOpenSSL::OpenSSLOldVersion() {
  // Worked out once and kept until Clear() empties FVersion.
  if (FVersion.isEmpty()) {
    const unsigned long numero = OpenSSL_version_num();
    if (numero > 0) {
      const QString h = QStringLiteral("%1").arg(numero, 9, 16, QLatin1Char('0')).toUpper();
      FVersion = h.mid(0, 2) + QLatin1Char('.') + h.mid(2, 2) + QLatin1Char('.') + h.mid(4, 2) + QLatin1Char('.') +
                 h.mid(6, 3);
    } else {
      const QString texto = QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION));
      const qsizetype branco = texto.indexOf(QLatin1Char(' '));
      if (branco >= 0) {
        // Takes the second word of the version text: "OpenSSL 1.1.1 ..." gives "1.1.1".
        const qsizetype fim = texto.indexOf(QLatin1Char(' '), branco + 1);
        FVersion = texto.mid(branco, fim < 0 ? -1 : fim - branco).trimmed();
      }
    }
    FOldVersion = CompararVersoes(FVersion, QStringLiteral("1.1.0")) < 0;
  }
  return FOldVersion;
}

// ---------------------------------------------------------------- helpers

QByteArray CalcHMACOpenSSL(const QByteArray& dados, const QByteArray& chave, TSSLDgst digest) {
  const Digest md(digest);
  unsigned char saida[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // Returns the raw code, as long as the digest (32 bytes for SHA-256), not hexadecimal. HMAC
  // gives null on failure, and falhaDigest turns that into an exception.
  if (!HMAC(md.md, chave.constData(), static_cast<int>(chave.size()),
            reinterpret_cast<const unsigned char*>(dados.constData()), static_cast<size_t>(dados.size()), saida, &n))
    falhaDigest(digest);
  return QByteArray(reinterpret_cast<const char*>(saida), static_cast<qsizetype>(n));
}

int CompararVersoes(const QString& a, const QString& b) {
  const QStringList pa = a.split(QLatin1Char('.'));
  const QStringList pb = b.split(QLatin1Char('.'));
  for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    // Missing parts count as 0, so "1.1" equals "1.1.0".
    const QString x = i < pa.size() ? pa[i] : QStringLiteral("0");
    const QString y = i < pb.size() ? pb[i] : QStringLiteral("0");
    bool okx = false, oky = false;
    const qulonglong nx = x.toULongLong(&okx), ny = y.toULongLong(&oky);
    // Parts are compared as decimal numbers, so "1.10" is above "1.9" and "01" equals "1"; if
    // either is not a number, such as "0BF", both are compared as text.
    const int c = okx && oky ? (nx < ny ? -1 : nx > ny ? 1 : 0) : x.compare(y);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  return 0;
}

}  // namespace dfe
