#include "fiscal/dfe/Certificados.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "fiscal/dfe/Excecoes.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"

namespace dfe {

namespace {

const char* nomeDigest(TSSLDgst d) {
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

// "Error: <code> - <text>" of the oldest queued OpenSSL error (code 0 when none).
QString DescricaoErroOpenSSL() {
  const unsigned long codigo = ERR_get_error();
  char texto[1024] = {};
  ERR_error_string_n(codigo, texto, sizeof texto);
  ERR_clear_error();
  return QStringLiteral("Error: %1 - %2").arg(codigo).arg(QString::fromLatin1(texto));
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
  const QString t = utf8(bytes);
  return utf8.hasError() ? txt::FromCp1252(bytes) : t;
}

QString NomeX509ParaTexto(const X509_NAME* nome) {
  BIO* bio = BIO_new(BIO_s_mem());
  X509_NAME_print_ex(bio, nome, 0, XN_FLAG_SEP_CPLUS_SPC);
  const QByteArray bytes = lerBio(bio);
  BIO_free(bio);
  return texto8Bits(bytes);
}

// An ASN.1 time as this computer's wall clock: digits only, a UTCTime takes the
// century of today's date, the UTC value moved by the offset now in force.
DataHora DataValidadeX509(const ASN1_TIME* t) {
  if (!t) return DataHora();
  QString digitos;
  for (QChar c : QString::fromLatin1(reinterpret_cast<const char*>(ASN1_STRING_get0_data(t)), ASN1_STRING_length(t)))
    if (c.isDigit()) digitos += c;
  const QDateTime agora = app::agora();
  if (ASN1_STRING_type(t) == V_ASN1_UTCTIME) digitos.prepend(QString::number(agora.date().year()).left(2));
  auto parte = [&](int inicio, int n) { return digitos.mid(inicio, n).toInt(); };
  const QDate d(parte(0, 4), parte(4, 2), parte(6, 2));
  const QTime h(parte(8, 2), parte(10, 2), parte(12, 2));
  DataHora utc = d.isValid() && h.isValid() && digitos.size() >= 14 ? DataHora(d, h) : DataHora();
  return utc.AdicionarSegundos(qint64(agora.offsetFromUtc() / 60) * 60);
}

// The value after `padrao` in the octets of the first extension that holds it:
// a one-octet length L, then L octets; an OCTET STRING (04) — or another
// string type — inside is read without its tag and length.
QByteArray BuscarValorExtensao(X509* cert, const QByteArray& padrao) {
  for (int i = 0;; ++i) {
    X509_EXTENSION* ext = X509_get_ext(cert, i);
    if (!ext) return {};
    const ASN1_OCTET_STRING* dados = X509_EXTENSION_get_data(ext);
    const QByteArray octetos(reinterpret_cast<const char*>(ASN1_STRING_get0_data(dados)), ASN1_STRING_length(dados));
    const qsizetype pos = octetos.indexOf(padrao);
    if (pos < 0) continue;
    qsizetype p = pos + padrao.size();
    if (p >= octetos.size()) return {};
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
  if (!v.isEmpty()) return v.mid(8, 11);
  return QString();
}

void PreencherDadosCertificado(TDadosCertificado& d, X509* cert) {
  d.Clear();
  const ASN1_INTEGER* serie = X509_get_serialNumber(cert);
  d.NumeroSerie = hexa(ASN1_STRING_get0_data(serie), ASN1_STRING_length(serie));
  unsigned char sha1[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (X509_digest(cert, EVP_sha1(), sha1, &n)) d.ThumbPrint = hexa(sha1, static_cast<int>(n));
  d.setSubjectName(NomeX509ParaTexto(X509_get_subject_name(cert)));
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

QByteArray lerArquivo(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.exists()) throw EVUVeDFeException(QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" não encontrado"));
  if (!f.open(QIODevice::ReadOnly))
    throw EVUVeDFeException(QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" não pode ser lido: ") +
                            f.errorString());
  return f.readAll();
}

}  // namespace

// ---------------------------------------------------------------- facts

void TDadosCertificado::setSubjectName(const QString& subject) {
  if (subject == SubjectName) return;
  SubjectName = subject;
  RazaoSocial.clear();
  CNPJ.clear();
  const qsizetype cn = subject.indexOf(QLatin1String("CN="));
  if (cn < 0) return;
  const qsizetype inicio = cn + 3;
  const qsizetype doisPontos = subject.indexOf(QLatin1Char(':'), inicio);
  qsizetype fim = doisPontos;
  if (fim < 0) fim = subject.indexOf(QLatin1Char(','), inicio);
  RazaoSocial = fim < 0 ? subject.mid(inicio) : subject.mid(inicio, fim - inicio);
  if (doisPontos < 0) return;
  const QString digitos = txt::ApenasDigitos(subject.mid(doisPontos + 1, 14));
  if (txt::CNPJValido(digitos) || txt::CPFValido(digitos)) CNPJ = digitos;
}

void TDadosCertificado::setIssuerName(const QString& issuer) {
  if (issuer == IssuerName) return;
  IssuerName = issuer;
  Certificadora.clear();
  const qsizetype cn = issuer.indexOf(QLatin1String("CN="));
  if (cn < 0) return;
  const qsizetype inicio = cn + 3;
  qsizetype fim = issuer.indexOf(QLatin1String("RFB"), inicio);
  if (fim < 0) fim = issuer.indexOf(QLatin1Char(','), inicio);
  Certificadora = (fim < 0 ? issuer.mid(inicio) : issuer.mid(inicio, fim - inicio)).trimmed();
}

QString NormalizarNumeroSerie(const QString& numeroSerie) {
  QString s = numeroSerie;
  s.remove(QLatin1Char(' '));
  return s.trimmed().toUpper();
}

// ---------------------------------------------------------------- one certificate

struct TCertificadoA1::Chaves {
  EVP_PKEY* chave = nullptr;
  X509* cert = nullptr;
  ~Chaves() {
    EVP_PKEY_free(chave);
    X509_free(cert);
  }
};

TCertificadoA1::TCertificadoA1(const QByteArray& dadosPFX, const QByteArray& senha) : chaves_(std::make_unique<Chaves>()) {
  ERR_clear_error();
  BIO* bio = BIO_new_mem_buf(dadosPFX.constData(), static_cast<int>(dadosPFX.size()));
  PKCS12* p12 = bio ? d2i_PKCS12_bio(bio, nullptr) : nullptr;
  bool aberto = false;
  if (p12) {
    STACK_OF(X509)* cadeia = nullptr;
    const QByteArray s = senha;  // never a null pointer: an empty text for no password
    aberto = PKCS12_parse(p12, s.constData(), &chaves_->chave, &chaves_->cert, &cadeia) > 0 && chaves_->cert;
    sk_X509_pop_free(cadeia, X509_free);
    PKCS12_free(p12);
  }
  BIO_free(bio);
  if (!aberto)
    throw EVUVeDFeException(QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada") +
                            QStringLiteral("\r\n") + DescricaoErroOpenSSL());
  PreencherDadosCertificado(dados_, chaves_->cert);
}

TCertificadoA1::~TCertificadoA1() = default;

std::unique_ptr<TCertificadoA1> TCertificadoA1::DeArquivo(const QString& arquivo, const QByteArray& senha) {
  return std::make_unique<TCertificadoA1>(lerArquivo(arquivo), senha);
}

namespace {
// The library's digest of that name; raises when it has none.
const EVP_MD* digestOpenSSL(const char* nome) {
  const EVP_MD* md = EVP_get_digestbyname(nome);
  if (!md)
    throw EVUVeDFeException(QStringLiteral("Erro ao carregar Digest: ") + QLatin1String(nome) + QStringLiteral("\r\n") +
                            DescricaoErroOpenSSL());
  return md;
}
}  // namespace

QByteArray TCertificadoA1::CalcHash(const QByteArray& dados, TSSLDgst digest, bool assina) const {
  if (dados.isEmpty()) throw EVUVeDFeException(QStringLiteral("Stream vazio"));
  const char* nome = nomeDigest(digest);
  const EVP_MD* md = digestOpenSSL(nome);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  QByteArray saida;
  bool ok = false;
  if (assina) {
    if (!chaves_->chave) throw EVUVeDFeException(QStringLiteral("Certificado sem chave privada"));
    size_t n = 0;
    ok = EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, chaves_->chave) == 1 &&
         EVP_DigestSignUpdate(ctx.get(), dados.constData(), static_cast<size_t>(dados.size())) == 1 &&
         EVP_DigestSignFinal(ctx.get(), nullptr, &n) == 1;
    if (ok) {
      saida.resize(static_cast<qsizetype>(n));
      ok = EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(saida.data()), &n) == 1;
      saida.resize(static_cast<qsizetype>(n));
    }
  } else {
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    ok = EVP_DigestInit_ex(ctx.get(), md, nullptr) == 1 &&
         EVP_DigestUpdate(ctx.get(), dados.constData(), static_cast<size_t>(dados.size())) == 1 &&
         EVP_DigestFinal_ex(ctx.get(), bytes, &n) == 1;
    saida = QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n));
  }
  if (!ok)
    throw EVUVeDFeException(QStringLiteral("Erro ao carregar Digest: ") + QLatin1String(nome) + QStringLiteral("\r\n") +
                            DescricaoErroOpenSSL());
  return saida;
}

QString TCertificadoA1::CalcHash(const QByteArray& dados, TSSLDgst digest, TSSLHashOutput saida, bool assina) const {
  const QByteArray bruto = CalcHash(dados, digest, assina);
  switch (saida) {
    case outHexa: return QString::fromLatin1(bruto.toHex().toUpper());
    case outBase64: return QString::fromLatin1(bruto.toBase64()).trimmed();
    case outBinary: return QString::fromLatin1(bruto);
  }
  return QString();
}

bool TCertificadoA1::ValidarHash(const QByteArray& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) const {
  if (dados.isEmpty()) throw EVUVeDFeException(QStringLiteral("Stream vazio"));
  if (hash.isEmpty()) throw EVUVeDFeException(QStringLiteral("Hash vazio"));
  if (!assinado) return hash.contains(CalcHash(dados, digest, false));
  const char* nome = nomeDigest(digest);
  const EVP_MD* md = digestOpenSSL(nome);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_PKEY* publica = X509_get0_pubkey(chaves_->cert);
  const bool ok =
      publica && EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, publica) == 1 &&
      EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(hash.constData()),
                       static_cast<size_t>(hash.size()), reinterpret_cast<const unsigned char*>(dados.constData()),
                       static_cast<size_t>(dados.size())) == 1;
  ERR_clear_error();
  return ok;
}

QString TCertificadoA1::VersaoOpenSSL() { return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)); }

// ---------------------------------------------------------------- the folder store

TLojaCertificadosPasta::TLojaCertificadosPasta(const QString& pasta, const QByteArray& senha)
    : pasta_(pasta), senha_(senha) {}

QStringList TLojaCertificadosPasta::arquivos() const {
  QDir d(pasta_);
  QStringList lista;
  for (const QFileInfo& f : d.entryInfoList(QDir::Files, QDir::Name)) {
    const QString ext = f.suffix().toLower();
    if (ext == QLatin1String("pfx") || ext == QLatin1String("p12")) lista << f.absoluteFilePath();
  }
  return lista;
}

// The file opened with the store's password, then with none.
std::unique_ptr<TCertificadoA1> TLojaCertificadosPasta::abrir(const QString& arquivo) const {
  try {
    return TCertificadoA1::DeArquivo(arquivo, senha_);
  } catch (const EVUVeDFeException&) {
    if (senha_.isEmpty()) throw;
  }
  return TCertificadoA1::DeArquivo(arquivo, QByteArray());
}

TListaCertificados TLojaCertificadosPasta::Listar() {
  ilegiveis_.clear();
  TListaCertificados lista;
  for (const QString& a : arquivos()) {
    try {
      lista << abrir(a)->Dados();
    } catch (const EVUVeDFeException&) {
      ilegiveis_ << a;
    }
  }
  return lista;
}

std::unique_ptr<TCertificadoA1> TLojaCertificadosPasta::Carregar(const QString& numeroSerie) {
  ilegiveis_.clear();
  const QString procurado = NormalizarNumeroSerie(numeroSerie);
  for (const QString& a : arquivos()) {
    std::unique_ptr<TCertificadoA1> c;
    try {
      c = abrir(a);
    } catch (const EVUVeDFeException&) {
      ilegiveis_ << a;
      continue;
    }
    if (c->Dados().NumeroSerie == procurado) return c;
  }
  throw EVUVeDFeException(QStringLiteral("Certificado Série: \"%1\", não encontrado!").arg(procurado));
}

}  // namespace dfe
