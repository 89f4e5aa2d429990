/*
 * Posts the file to the gateway as base64 inside the request body, then writes one EVENTOS_WHATS
 * row that says whether it was taken. Deleting the file comes last, so an exception on the way
 * leaves it on disk.
 */
#include "finance/EnvioRelatorioWhats.h"

#include <QFile>
#include <stdexcept>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/WhatsGateway.h"

QString ContatoWhatsCaixa(const QString& telefoneProprietario) { return ContatoWhatsProprietario(telefoneProprietario); }

ResultadoEnvioWhats EnviarArquivoRelatorioCaixaWhats(db::Connection& conexao, int idEmpresa, int idUsuario,
                                                     const QString& arquivo, int* idEvento) {
  if (idEvento) *idEvento = 0;
  // The closing keeps the owner's number as typed (only punctuation removed):
  // a number written another way is not sent.
  const GatewayWhats gateway = LerGatewayWhatsCaixa(conexao, idEmpresa);
  // With "55" in front, 11 characters must be left of the typed number: 11 give 13 and pass, 10
  // give 12 and end here.
  if (gateway.destinatario.length() != 13) return ResultadoEnvioWhats::Ignorado;

  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1").arg(arquivo).toStdString());
  const QByteArray conteudo = f.readAll();
  f.close();
  const QByteArray corpo = CorpoDocumentoWhats(gateway, QStringLiteral("Zandri Food"),
                                               QString::fromLatin1(conteudo.toBase64()));
  // No answer at all (no network, time-out) is queued like a refusal.
  const bool aceito = EnviarWhats(gateway, corpo) == 200;

  // An accepted send stores the success text and a null ARQUIVO; a refused one stores the file's
  // bytes and a null TEXTO. RETURNING ID makes the insert yield a row, so the new ID needs no
  // second query.
  auto q = AbrirConsulta(
      conexao,
      QStringLiteral("INSERT INTO EVENTOS_WHATS(DATA, USUARIO, ARQUIVO, TEXTO, FLAG_ENVIADO) "
                     "VALUES(:DAT, :USU, :ARQ, :TXT, :FLA) RETURNING ID"),
      {QVariant(app::agora()), QVariant(idUsuario), aceito ? QVariant() : QVariant(conteudo),
       aceito ? QVariant(QStringLiteral("Relatorio de Caixa enviado com sucesso!")) : QVariant(), QVariant(aceito)});
  if (idEvento) *idEvento = q->FieldByName(QStringLiteral("ID")).AsInteger();
  QFile::remove(arquivo);
  return aceito ? ResultadoEnvioWhats::Enviado : ResultadoEnvioWhats::Enfileirado;
}
