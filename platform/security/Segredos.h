#pragma once
// Secrets kept at rest: passwords of services, API keys and tokens that the
// settings hold (certificate and proxy passwords, the CSC token, gateway keys,
// channel credentials ...).
//
// A secret is stored as "enc1:" followed by the Base64 of a random 12-byte
// nonce, the AES-256-GCM cipher text and its 16-byte tag, under the
// installation key: 32 random bytes in the file "chave_instalacao.key" of the
// program folder (mode 0600, created on first use). Kestrova and Sinkora share
// the folder and so the key. Values written before secrets were kept this way
// hold the secret in clear; they are still read as they are and are stored in
// the new form at their next save.
//
// Nothing here logs or shows a secret, and error texts never carry one.
#include <QByteArray>
#include <QString>

namespace seg {

// Prefix of the stored form.
inline constexpr const char* kPrefixoSegredo = "enc1:";

// The stored form of a secret (a fresh nonce each time, so equal secrets are
// stored differently). An empty secret stays empty. Raises std::runtime_error
// when the installation key cannot be read or created.
QString GuardarSegredo(const QString& claro);

// The secret of a stored value: a value in the stored form is deciphered, any
// other value is an older clear value and comes back as it is. False (and an
// empty result) when a stored form does not decipher (damaged, or written under
// another installation's key).
bool AbrirSegredo(const QString& armazenado, QString& claro);

// Same, empty when it does not decipher.
QString LerSegredo(const QString& armazenado);

// A keyed digest under the installation: HMAC-SHA256 of the message with a
// key of its own for each purpose ("liberacao-script" ...), derived from the
// installation key, so the digests of one purpose tell nothing of another's
// or of the key. Raises like GuardarSegredo when the key cannot be read.
QByteArray ResumoInstalacao(const QByteArray& finalidade, const QByteArray& mensagem);

// True when the value is in the stored form.
bool EhSegredoGuardado(const QString& valor);

// The installation key file (default: chave_instalacao.key in the program
// folder). Tests point it elsewhere; an empty path restores the default.
QString ArquivoChaveInstalacao();
void DefinirArquivoChaveInstalacao(const QString& caminho);

}  // namespace seg
