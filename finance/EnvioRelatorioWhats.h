#pragma once
// Sending a closed session's summary PDF to the owner's WhatsApp through the
// company's gateway, and the EVENTOS_WHATS row that records the outcome (a
// send the gateway did not take stays queued with the file, for the main
// form's queue sender to retry).
#include <QString>

namespace db {
class Connection;
}

// The owner's telephone as the closing sends to it: trimmed, without the
// characters ' * - ( ) [ ] { } " / (blanks inside are kept), with "55" in front
// when anything is left.
QString ContatoWhatsCaixa(const QString& telefoneProprietario);

// What became of a send.
enum class ResultadoEnvioWhats {
  Ignorado,  // the contact number is not 13 characters long: nothing sent, nothing written, the file kept
  Enviado,   // the gateway answered 200: a sent row, the file deleted
  Enfileirado,  // another answer or none: an unsent row holding the file, the file deleted
};

// Sends `arquivo` for the company `idEmpresa` and writes its queue row as
// `idUsuario`. Returns the row's ID in `idEvento` (0 when none was written).
ResultadoEnvioWhats EnviarArquivoRelatorioCaixaWhats(db::Connection& conexao, int idEmpresa, int idUsuario,
                                                     const QString& arquivo, int* idEvento = nullptr);
