#pragma once
// The signing ground of the NF-e tests: a test CA and the issuer's PKCS#12
// it issues (the CNPJ of the test documents in the subject), and xmlsec1's
// verdict on a signed text with that CA trusted.
#include <QTemporaryDir>

#include "CertificadoTeste.h"
#include "apoio_nfe_w.h"

namespace kvtest {

inline const QByteArray kSenhaCertificadoNFe = "s3nh@ Teste";

struct AmbienteAssinaturaNFe {
  QTemporaryDir pasta;
  AutoridadeTeste ac;
  CertificadoTeste empresa;
  AmbienteAssinaturaNFe() {
    ac = CriarAutoridadeTeste(pasta.path(), QStringLiteral("ac"), QStringLiteral("/C=BR/O=ICP-Brasil/CN=AC TESTE KESTROVA"));
    OpcoesCertificado o;
    o.subject = QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:") + kCnpjEmitente;
    o.senha = kSenhaCertificadoNFe;
    empresa = CriarCertificadoTeste(pasta.path(), QStringLiteral("empresa"), ac, o);
  }
};

// xmlsec1's verdict: empty when it verifies the signature with the CA trusted.
inline QString ErrosXmlsec(const QString& xml, const AmbienteAssinaturaNFe& a) {
  return ErrosXmlsec(xml, QStringLiteral("infNFe"), a.ac.certificado);
}

}  // namespace kvtest
