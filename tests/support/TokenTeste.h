#pragma once
// An A3 token for the tests: a SoftHSM2 token made in a folder of the test
// (SOFTHSM2_CONF points there for the rest of the process), holding a test
// certificate's key and the certificate under one id, logged in with `pin`.
// Reached through SoftHSM2's own module (kModuloSoftHSM) or a module that
// wraps it.
#include <QByteArray>
#include <QString>

#include "CertificadoTeste.h"

namespace kvtest {

inline const QString kModuloSoftHSM = QStringLiteral("/usr/lib/softhsm/libsofthsm2.so");

// Fails the calling test (and returns false) when a SoftHSM2 or opensc tool does not run.
bool CriarTokenTeste(const QString& pasta, const CertificadoTeste& certificado, const QByteArray& pin,
                     const QString& rotulo = QStringLiteral("kvtest"));

}  // namespace kvtest
