#pragma once
// The installation's e-mail account pointed at a local SMTPS server the test
// started: the sender and login loja@exemplo.com.br, its password, the
// server's own test authority.
#include "ServidorTlsLocal.h"
#include "shell/Email.h"

namespace kvtest {

inline const char* const kRemetenteEmailTeste = "loja@exemplo.com.br";
inline const char* const kSenhaEmailTeste = "Senh@Forte1";

inline void GravarContaEmailLocal(const ServidorSmtpsLocal& servidor) {
  GravarContaEmail({.remetente = QString::fromLatin1(kRemetenteEmailTeste),
                    .host = QStringLiteral("127.0.0.1"),
                    .porta = servidor.porta(),
                    .senha = QString::fromLatin1(kSenhaEmailTeste),
                    .caFile = ServidorTlsLocal::caFile()});
}

}  // namespace kvtest
