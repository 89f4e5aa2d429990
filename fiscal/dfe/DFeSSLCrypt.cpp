#include "fiscal/dfe/DFeSSLCrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/Excecoes.h"
#include "platform/app/Clock.h"

namespace dfe {

void TDFeSSLProvedor::NaoSuportado(const char* operacao) const {
  throw EVUVeDFeException(QLatin1Char('"') + QLatin1String(operacao) + QStringLiteral("\" não suportado em: ") +
                          ClassName());
}

void TDFeSSLProvedor::NaoImplementado(const char* operacao) const {
  throw EVUVeDFeException(QLatin1Char('"') + QLatin1String(operacao) + QStringLiteral("\" não implementado em: ") +
                          ClassName());
}

void AbrirArquivoDFe(QFile& f) {
  const QString arquivo = f.fileName();
  if (!f.exists()) throw EVUVeDFeException(QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" não encontrado"));
  if (!f.open(QIODevice::ReadOnly))
    throw EVUVeDFeException(QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" não pode ser lido: ") +
                            f.errorString());
}

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ssl) : TDFeSSLProvedor(ssl) {}

QByteArray TDFeSSLCryptClass::CertPFXData() { return FpDFeSSL().DadosPFX(); }

void TDFeSSLCryptClass::Clear() {
  FDadosCertificado.Clear();
  FListaCertificados.clear();
}

void TDFeSSLCryptClass::DescarregarCertificado() {
  Clear();
  FCertificadoLido = false;
}

void TDFeSSLCryptClass::CarregarCertificado() {
  DescarregarCertificado();
  Clear();
  TDFeSSL& ssl = FpDFeSSL();
  try {
    if (!ssl.URLPFX().isEmpty())
      CarregarCertificadoDeURLPFX();
    else if (!ssl.DadosPFX().isEmpty())
      CarregarCertificadoDeDadosPFX();
    else if (!ssl.ArquivoPFX().isEmpty())
      CarregarCertificadoDeArquivoPFX();
    else if (!ssl.NumeroSerie().isEmpty())
      CarregarCertificadoDeNumeroSerie();
    else
      throw EVUVeDFeException(QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
    LerInfoCertificadoCarregado();
  } catch (...) {
    DescarregarCertificado();
    throw;
  }
  FCertificadoLido = true;
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario() {
  if (!FCertificadoLido) CarregarCertificado();
}

void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX() {
  QFile f(FpDFeSSL().ArquivoPFX());
  AbrirArquivoDFe(f);
  FpDFeSSL().setDadosPFX(f.readAll());
  CarregarCertificadoDeDadosPFX();
}

// Loads the cached download and tells whether it may stand: while the
// certificate has more than 15 days left, and within the last 15 days only on
// the day the file was written (so an expiring certificate is fetched again
// once a day, in case it was renewed).
bool TDFeSSLCryptClass::carregarCacheValido(const QString& cache) {
  CarregarCertificadoDeArquivoPFX();
  LerInfoCertificadoCarregado();
  const QDate hoje = app::agora().date();
  const qint64 diasRestantes = CertDataVenc().Data().toJulianDay() - hoje.toJulianDay();
  if (diasRestantes > 15) return true;
  return QFileInfo(cache).lastModified().date() >= hoje;
}

void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX() {
  TDFeSSL& ssl = FpDFeSSL();
  const QString cache = ssl.ArquivoPFX();
  const QString url = ssl.URLPFX();
  // A failed load puts the sources back as they were, so the next load tries
  // the address again instead of using what half a load left in DadosPFX.
  auto restaurar = [&] {
    ssl.setArquivoPFX(cache);
    ssl.setURLPFX(url);
  };
  try {
    QString cnpjAnterior;
    if (!cache.isEmpty() && QFileInfo::exists(cache)) {
      if (carregarCacheValido(cache)) return;
      cnpjAnterior = CertCNPJ();
    }

    const bool usarCertificado = ssl.UseCertificateHTTP();
    ssl.setUseCertificateHTTP(false);  // the certificate is not presented while fetching itself
    QByteArray corpo;
    try {
      corpo = ssl.HTTPGet(url);
    } catch (...) {
      ssl.setUseCertificateHTTP(usarCertificado);
      throw;
    }
    ssl.setUseCertificateHTTP(usarCertificado);

    const int status = ssl.HTTPResultCode();
    if (status < 200 || status > 202)
      throw EVUVeDFeException(QStringLiteral("Http erro %1, baixando Certificado de %2").arg(status).arg(url));
    const QString invalido = QStringLiteral("Certificado obtido de %1 é inválido").arg(url);
    if (corpo.isEmpty()) throw EVUVeDFeException(invalido);
    try {
      ssl.setDadosPFX(corpo);
      DescarregarCertificado();
      CarregarCertificadoDeDadosPFX();
    } catch (const EVUVeDFeException&) {
      throw EVUVeDFeException(invalido);
    }
    if (!cnpjAnterior.isEmpty() && CertCNPJ() != cnpjAnterior)
      throw EVUVeDFeException(QStringLiteral("CNPJ do Certificado obtido de %1 é diferente do CNPJ atual").arg(url));

    if (!cache.isEmpty()) {
      // The file holds the private key: only its owner may read it. It is
      // replaced whole or not at all; a cache that cannot be written leaves
      // the loaded certificate as it is (the next load downloads again).
      QDir().mkpath(QFileInfo(cache).absolutePath());
      QSaveFile f(cache);
      if (f.open(QIODevice::WriteOnly)) {
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (f.write(corpo) == corpo.size()) f.commit();
      }
    }
  } catch (...) {
    restaurar();
    throw;
  }
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() { NaoImplementado("CarregarCertificadoDeDadosPFX"); }
void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() { NaoSuportado("CarregarCertificadoDeNumeroSerie"); }

QByteArray TDFeSSLCryptClass::CalcHash(QIODevice&, TSSLDgst, bool) { NaoSuportado("CalcHash"); }
bool TDFeSSLCryptClass::ValidarHash(QIODevice&, TSSLDgst, const QByteArray&, bool) { NaoSuportado("ValidarHash"); }
QString TDFeSSLCryptClass::SelecionarCertificado() { NaoSuportado("SelecionarCertificado"); }
void TDFeSSLCryptClass::LerCertificadosStore() { NaoSuportado("LerCertificadosStore"); }
bool TDFeSSLCryptClass::CarregarCertificadoPublico(const QByteArray&) { NaoSuportado("CarregarCertificadoPublico"); }

const TDadosCertificado& TDFeSSLCryptClass::dadosCarregados() {
  if (FDadosCertificado.NumeroSerie.isEmpty()) CarregarCertificadoSeNecessario();
  return FDadosCertificado;
}

QString TDFeSSLCryptClass::CertNumeroSerie() { return dadosCarregados().NumeroSerie; }
QString TDFeSSLCryptClass::CertSubjectName() { return dadosCarregados().SubjectName(); }
QString TDFeSSLCryptClass::CertRazaoSocial() { return dadosCarregados().RazaoSocial; }
QString TDFeSSLCryptClass::CertCNPJ() { return dadosCarregados().CNPJ; }
QString TDFeSSLCryptClass::CertIssuerName() { return dadosCarregados().IssuerName(); }
QString TDFeSSLCryptClass::CertCertificadora() { return dadosCarregados().Certificadora; }
DataHora TDFeSSLCryptClass::CertDataVenc() { return dadosCarregados().DataVenc; }
TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() { return dadosCarregados().Tipo; }

}  // namespace dfe
