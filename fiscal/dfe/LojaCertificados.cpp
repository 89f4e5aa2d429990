#include "fiscal/dfe/LojaCertificados.h"

#include <QDir>
#include <QFileInfo>

#include "fiscal/dfe/Excecoes.h"

namespace dfe {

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
std::unique_ptr<TDFeSSL> TLojaCertificadosPasta::abrir(const QString& arquivo) const {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->setSSLCryptLib(cryOpenSSL);
  ssl->setArquivoPFX(arquivo);
  ssl->setSenha(senha_);
  try {
    ssl->CarregarCertificado();
    return ssl;
  } catch (const EVUVeDFeException&) {
    if (senha_.isEmpty()) throw;
  }
  // The first load kept the file's bytes; only the password changes.
  ssl->setSenha(QByteArray());
  ssl->CarregarCertificado();
  return ssl;
}

TListaCertificados TLojaCertificadosPasta::Listar() {
  ilegiveis_.clear();
  TListaCertificados lista;
  for (const QString& a : arquivos()) {
    try {
      lista.Add(abrir(a)->DadosCertificado());
    } catch (const EVUVeDFeException&) {
      ilegiveis_ << a;
    }
  }
  return lista;
}

std::unique_ptr<TDFeSSL> TLojaCertificadosPasta::Carregar(const QString& numeroSerie) {
  ilegiveis_.clear();
  const QString procurado = NormalizarNumeroSerie(numeroSerie);
  for (const QString& a : arquivos()) {
    std::unique_ptr<TDFeSSL> c;
    try {
      c = abrir(a);
    } catch (const EVUVeDFeException&) {
      ilegiveis_ << a;
      continue;
    }
    if (c->DadosCertificado().NumeroSerie == procurado) return c;
  }
  throw EVUVeDFeException(QStringLiteral("Certificado Série: \"%1\", não encontrado!").arg(procurado));
}

}  // namespace dfe
