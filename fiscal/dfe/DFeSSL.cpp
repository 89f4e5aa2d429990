#include "fiscal/dfe/DFeSSL.h"

#include <QBuffer>
#include <QFile>
#include <QTime>

#include "fiscal/dfe/Assinatura.h"
#include "fiscal/dfe/DFeOpenSSL.h"
#include "fiscal/dfe/DFeSSLCrypt.h"
#include "fiscal/dfe/DFeSSLHttp.h"
#include "fiscal/dfe/DFeSSLProvedores.h"
#include "fiscal/dfe/DFeSSLXmlSign.h"
#include "fiscal/dfe/Excecoes.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"

namespace dfe {

namespace {

template <class Base>
std::unique_ptr<Base> criarProvedor(TipoProvedorSSL tipo, int valor, TDFeSSL& ssl) {
  return std::unique_ptr<Base>(static_cast<Base*>(CriarProvedorSSL(tipo, valor, ssl).release()));
}

QByteArray formatar(const QByteArray& bruto, TSSLHashOutput saida) {
  switch (saida) {
    case outHexa: return bruto.toHex().toUpper();
    case outBase64: return bruto.toBase64().trimmed();
    case outBinary: return bruto;
  }
  return bruto;
}

QByteArray linhasCp1252(const QStringList& linhas) {
  QByteArray b;
  for (const QString& l : linhas) b += txt::ToCp1252(l) + "\r\n";
  return b;
}

void verificarStream(QIODevice* dados) {
  if (!dados || !dados->isReadable()) throw EVUVeDFeException(QStringLiteral("Stream inválido"));
  if (dados->size() == 0) throw EVUVeDFeException(QStringLiteral("Stream vazio"));
}

}  // namespace

TDFeSSL::TDFeSSL() { Clear(); }

TDFeSSL::~TDFeSSL() {
  // Abandoned send threads were told to abort; their providers were made for
  // this facade, so it waits for them to end.
  FHttpSendCriticalSection->AguardarTrabalhadores();
  if (FSSLCryptClass) DescarregarCertificado();
}

void TTravaEnvio::Entrar() {
  std::lock_guard<std::mutex> l(m_);
  ++trabalhadores_;
}

void TTravaEnvio::Sair() {
  std::lock_guard<std::mutex> l(m_);
  if (--trabalhadores_ == 0) cv_.notify_all();
}

void TTravaEnvio::AguardarTrabalhadores() {
  std::unique_lock<std::mutex> l(m_);
  cv_.wait(l, [this] { return trabalhadores_ == 0; });
}

void TDFeSSL::Clear() {
  FArquivoPFX.clear();
  FDadosPFX.clear();
  FURLPFX.clear();
  FNumeroSerie.clear();
  FProxyHost.clear();
  FProxyPort.clear();
  FProxyUser.clear();
  FProxyPass.clear();
  FSenha.clear();
  FK.clear();
  FNameSpaceURI.clear();
  FSSLType = LT_TLSv1_2;
  FSSLDgst = dgstSHA1;
  FStoreLocation = slCurrentUser;
  FStoreName = QStringLiteral("My");
  FTimeOut = 5000;
  FTimeOutPorThread = false;
  FArquivoCA.clear();
  FPastaCA.clear();
  FUseCertificateHTTP = true;
  FSSLCryptLib = cryNone;
  FSSLHttpLib = httpNone;
  FSSLXmlSignLib = xsNone;
  FSSLCryptClass.reset();
  FSSLCryptClass = criarProvedor<TDFeSSLCryptClass>(TipoProvedorSSL::Crypt, cryNone, *this);
  FSSLHttpClass.reset();
  FSSLHttpClass = criarProvedor<TDFeSSLHttpClass>(TipoProvedorSSL::Http, httpNone, *this);
  FSSLXmlSignClass.reset();
  FSSLXmlSignClass = criarProvedor<TDFeSSLXmlSignClass>(TipoProvedorSSL::XmlSign, xsNone, *this);
}

// ---------------------------------------------------------------- providers

void TDFeSSL::setSSLCryptLib(TSSLCryptLib v) {
  if (v == FSSLCryptLib) return;
  VerificarProvedorSSL(TipoProvedorSSL::Crypt, v);
  FSSLCryptClass.reset();  // drops the loaded certificate
  FSSLCryptClass = criarProvedor<TDFeSSLCryptClass>(TipoProvedorSSL::Crypt, v, *this);
  FSSLCryptLib = v;
}

void TDFeSSL::setSSLHttpLib(TSSLHttpLib v) {
  if (v == FSSLHttpLib) return;
  VerificarProvedorSSL(TipoProvedorSSL::Http, v);
  // Stored first: a provider may read the setting while it is created.
  const TSSLHttpLib anterior = FSSLHttpLib;
  FSSLHttpLib = v;
  try {
    FSSLHttpClass.reset();
    FSSLHttpClass = criarProvedor<TDFeSSLHttpClass>(TipoProvedorSSL::Http, v, *this);
  } catch (...) {
    FSSLHttpLib = anterior;
    FSSLHttpClass = criarProvedor<TDFeSSLHttpClass>(TipoProvedorSSL::Http, anterior, *this);
    throw;
  }
}

void TDFeSSL::setSSLXmlSignLib(TSSLXmlSignLib v) {
  if (v == FSSLXmlSignLib) return;
  VerificarProvedorSSL(TipoProvedorSSL::XmlSign, v);
  FSSLXmlSignClass.reset();
  FSSLXmlSignClass = criarProvedor<TDFeSSLXmlSignClass>(TipoProvedorSSL::XmlSign, v, *this);
  FSSLXmlSignLib = v;
}

void TDFeSSL::SubstituirSSLHttpClass(std::unique_ptr<TDFeSSLHttpClass> provedor) {
  if (provedor) FSSLHttpClass = std::move(provedor);
}

// ---------------------------------------------------------------- certificate sources

void TDFeSSL::descarregarSeLido() { FSSLCryptClass->DescarregarCertificado(); }

void TDFeSSL::setArquivoPFX(const QString& v) {
  if (v == FArquivoPFX) return;
  FArquivoPFX = v;
  if (v.isEmpty()) return;
  FNumeroSerie.clear();
  FDadosPFX.clear();
  descarregarSeLido();
}

void TDFeSSL::setDadosPFX(const QByteArray& v) {
  if (v == FDadosPFX) return;
  FDadosPFX = v;
  if (v.isEmpty()) return;
  FArquivoPFX.clear();
  FURLPFX.clear();
  FNumeroSerie.clear();
  descarregarSeLido();
}

void TDFeSSL::setURLPFX(const QString& v) {
  if (v == FURLPFX) return;
  FURLPFX = v;
  if (v.isEmpty()) return;
  FNumeroSerie.clear();
  FDadosPFX.clear();
  descarregarSeLido();
}

void TDFeSSL::setNumeroSerie(const QString& v) {
  if (v == FNumeroSerie) return;
  FNumeroSerie = NormalizarNumeroSerie(v);
  if (FNumeroSerie.isEmpty()) return;
  FArquivoPFX.clear();
  FDadosPFX.clear();
  FURLPFX.clear();
  descarregarSeLido();
}

QByteArray Embaralhar(const QByteArray& texto, const QByteArray& chave) {
  if (chave.isEmpty()) return texto;
  QByteArray r = texto;
  for (qsizetype i = 0; i < r.size(); ++i) {
    const char c = chave[i % chave.size()];
    if (r[i] != c) r[i] = static_cast<char>(r[i] ^ c);
  }
  return r;
}

QByteArray TDFeSSL::Senha() const { return Embaralhar(FSenha, FK.toLatin1()); }

void TDFeSSL::setSenha(const QByteArray& v) {
  if (!FK.isEmpty() && Embaralhar(v, FK.toLatin1()) == FSenha) return;
  FK = app::agora().time().toString(QStringLiteral("hhmmsszzz"));
  FSenha = Embaralhar(v, FK.toLatin1());
  descarregarSeLido();
}

// ---------------------------------------------------------------- the certificate

bool TDFeSSL::CertificadoLido() const { return FSSLCryptClass->CertificadoLido(); }
void TDFeSSL::CarregarCertificado() { FSSLCryptClass->CarregarCertificado(); }
void TDFeSSL::CarregarCertificadoSeNecessario() { FSSLCryptClass->CarregarCertificadoSeNecessario(); }
void TDFeSSL::DescarregarCertificado() { FSSLCryptClass->DescarregarCertificado(); }
void TDFeSSL::LerCertificadosStore() { FSSLCryptClass->LerCertificadosStore(); }

QString TDFeSSL::SelecionarCertificado() {
  const QString serie = FSSLCryptClass->SelecionarCertificado();
  if (!serie.isEmpty()) CarregarCertificado();
  return serie;
}

bool TDFeSSL::CarregarCertificadoPublico(const QByteArray& dadosX509Base64) {
  DescarregarCertificado();
  if (dadosX509Base64.isEmpty()) return false;
  return FSSLCryptClass->CarregarCertificadoPublico(dadosX509Base64);
}

void TDFeSSL::ValidarCNPJCertificado(const QString& cnpjDocumento) {
  const QString documento = txt::ApenasDigitos(cnpjDocumento);
  if (documento.size() != 14) return;  // a person's document, or none
  const QString certificado = txt::ApenasDigitos(CertCNPJ());
  if (certificado.size() != 14) return;  // a person's certificate
  if (!txt::CNPJValido(documento))
    throw EVUVeDFeException(QStringLiteral("Erro CNPJ Documento: ") + QStringLiteral("CNPJ inválido"));
  if (documento.left(8) != certificado.left(8))
    throw EVUVeDFeException(QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

void* TDFeSSL::CertContextWinApi() {
  CarregarCertificadoSeNecessario();
  return FSSLCryptClass->CertContextWinApi();
}

QString TDFeSSL::CertNumeroSerie() { return FSSLCryptClass->CertNumeroSerie(); }
QString TDFeSSL::CertSubjectName() { return FSSLCryptClass->CertSubjectName(); }
QString TDFeSSL::CertRazaoSocial() { return FSSLCryptClass->CertRazaoSocial(); }
QString TDFeSSL::CertCNPJ() { return FSSLCryptClass->CertCNPJ(); }
QString TDFeSSL::CertIssuerName() { return FSSLCryptClass->CertIssuerName(); }
QString TDFeSSL::CertCertificadora() { return FSSLCryptClass->CertCertificadora(); }
DataHora TDFeSSL::CertDataVenc() { return FSSLCryptClass->CertDataVenc(); }
TSSLTipoCertificado TDFeSSL::CertTipo() { return FSSLCryptClass->CertTipo(); }
TDadosCertificado& TDFeSSL::DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
TListaCertificados& TDFeSSL::ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }

// ---------------------------------------------------------------- digests

QByteArray TDFeSSL::CalcHash(QIODevice* dados, TSSLDgst digest, TSSLHashOutput saida, bool assina) {
  verificarStream(dados);
  return formatar(FSSLCryptClass->CalcHash(*dados, digest, assina), saida);
}

QByteArray TDFeSSL::CalcHash(const QByteArray& dados, TSSLDgst digest, TSSLHashOutput saida, bool assina) {
  QByteArray copia = dados;
  QBuffer b(&copia);
  b.open(QIODevice::ReadOnly);
  return CalcHash(&b, digest, saida, assina);
}

QByteArray TDFeSSL::CalcHash(const QStringList& linhas, TSSLDgst digest, TSSLHashOutput saida, bool assina) {
  return CalcHash(linhasCp1252(linhas), digest, saida, assina);
}

QByteArray TDFeSSL::CalcHashArquivo(const QString& arquivo, TSSLDgst digest, TSSLHashOutput saida, bool assina) {
  QFile f(arquivo);
  AbrirArquivoDFe(f);
  return CalcHash(&f, digest, saida, assina);
}

bool TDFeSSL::ValidarHash(QIODevice* dados, TSSLDgst digest, const QByteArray& hash, bool assinado) {
  verificarStream(dados);
  if (hash.isEmpty()) throw EVUVeDFeException(QStringLiteral("Hash vazio"));
  return FSSLCryptClass->ValidarHash(*dados, digest, hash, assinado);
}

bool TDFeSSL::ValidarHash(const QByteArray& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) {
  QByteArray copia = dados;
  QBuffer b(&copia);
  b.open(QIODevice::ReadOnly);
  return ValidarHash(&b, digest, hash, assinado);
}

bool TDFeSSL::ValidarHash(const QStringList& linhas, TSSLDgst digest, const QByteArray& hash, bool assinado) {
  return ValidarHash(linhasCp1252(linhas), digest, hash, assinado);
}

QByteArray TDFeSSL::CalcHMAC(const QByteArray& dados, const QByteArray& chave, TSSLDgst digest) {
  return CalcHMACOpenSSL(dados, chave, digest);
}

// ---------------------------------------------------------------- HTTP

QByteArray TDFeSSL::Enviar(const QByteArray& conteudo, const QString& url, const QString& soapAction,
                           const QString& mimeType, const QString& authorizationHeader, bool validarRetorno) {
  if (FUseCertificateHTTP) CarregarCertificadoSeNecessario();
  const QString mime = mimeType.isEmpty() ? QStringLiteral("application/soap+xml; charset=utf-8") : mimeType;
  if (!FTimeOutPorThread) {
    std::lock_guard<std::mutex> envio(FHttpSendCriticalSection->envio);
    return FSSLHttpClass->Enviar(conteudo, url, soapAction, mime, authorizationHeader, validarRetorno);
  }
  // The worker sends the caller's request as given; the deadline is the
  // time-out itself, to the millisecond.
  const QDateTime limite = app::agora().addMSecs(FTimeOut);
  auto thread = std::make_unique<TDFeSendThread>(this, *FSSLHttpClass, conteudo, url, soapAction, mime,
                                                 authorizationHeader, validarRetorno);
  QByteArray resposta;
  QString erro;
  try {
    while (!thread->Done() && app::agora() < limite) app::esperar(50);
  } catch (...) {
  }
  resposta = thread->Response();
  erro = thread->ExceptMessage();
  if (thread->Done())
    thread.reset();
  else
    thread->Abort();
  if (!erro.isEmpty()) throw EVUVeDFeException(QStringLiteral("Erro na thread de envio: ") + erro);
  if (resposta.isEmpty()) throw EVUVeDFeException(QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
  return resposta;
}

QByteArray TDFeSSL::HTTPPost(const QByteArray& dados, const QString& url) {
  FSSLHttpClass->Clear();
  FSSLHttpClass->DataReq = dados;
  FSSLHttpClass->HTTPMethod(QStringLiteral("POST"), url);
  return FSSLHttpClass->DataResp;
}

void TDFeSSL::HTTPMethod(const QString& metodo, const QString& url) { FSSLHttpClass->HTTPMethod(metodo, url); }

QByteArray TDFeSSL::HTTPGet(const QString& url) {
  FSSLHttpClass->Clear();
  FSSLHttpClass->HTTPMethod(QStringLiteral("GET"), url);
  return FSSLHttpClass->DataResp;
}

int TDFeSSL::HTTPResultCode() const { return FSSLHttpClass->HTTPResultCode; }
int TDFeSSL::InternalErrorCode() const { return FSSLHttpClass->InternalErrorCode; }

}  // namespace dfe

namespace dfe {

// ---------------------------------------------------------------- XML signature

QString TDFeSSL::Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                         const QString& SignatureNode, const QString& SelectionNamespaces,
                         const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue) {
  const QString declaracao = DeclaracaoUtf8(ConteudoXML);
  if (AntesDeAssinar) {
    QString texto = ConteudoXML;
    AntesDeAssinar(texto, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
    if (texto != ConteudoXML) return texto;
  }
  QString r = FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                        IdSignature, IdAttr, IdSignatureValue);
  if (declaracao.isEmpty()) return r;
  const qsizetype ini = r.indexOf(QStringLiteral("<?xml"));
  const qsizetype fim = ini < 0 ? -1 : r.indexOf(QStringLiteral("?>"), ini);
  if (fim < 0) return declaracao + r;
  if (r.mid(ini, fim + 2 - ini) != declaracao) r.replace(ini, fim + 2 - ini, declaracao);
  return r;
}

bool TDFeSSL::Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) {
  MsgErro.clear();
  if (ArqSchema.isEmpty()) throw EVUVeDFeException(QStringLiteral("Arquivo de Schema não especificado"));
  if (!QFile::exists(ArqSchema))
    throw EVUVeDFeException(QStringLiteral("Arquivo \r\n") + ArqSchema + QStringLiteral("\r\nNão encontrado"));
  return FSSLXmlSignClass->Validar(ConteudoXML, ArqSchema, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                                  const QString& SignatureNode, const QString& SelectionNamespaces,
                                  const QString& IdSignature, const QString& IdAttr) {
  MsgErro.clear();
  return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode,
                                               SelectionNamespaces, IdSignature, IdAttr);
}

}  // namespace dfe
