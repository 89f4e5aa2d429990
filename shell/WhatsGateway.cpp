// The WhatsApp gateway (see WhatsGateway.h).
#include "shell/WhatsGateway.h"

#include <nlohmann/json.hpp>

#include "platform/http/HttpClient.h"
#include "platform/security/Segredos.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

using Json = nlohmann::ordered_json;

std::string u8(const QString& s) { return s.toStdString(); }

// The members every message starts with.
Json Inicio(const GatewayWhats& g, const QString& idMensagem, const char* tipo) {
  // The JSON type keeps insertion order, so these five members come first in the text and whatever
  // a caller adds follows them.
  Json j;
  j["apikey"] = u8(g.chave);
  j["phone_number"] = u8(g.remetente);
  j["contact_phone_number"] = u8(g.destinatario);
  j["message_custom_id"] = u8(idMensagem);
  j["message_type"] = tipo;
  return j;
}

QByteArray Texto(const Json& j) { return QByteArray::fromStdString(j.dump()); }

}  // namespace

QString DestinatarioWhats(const QString& telefone) {
  const QString digitos = SomenteDigitos(telefone);
  // For example "(11) 98765-4321" becomes "5511987654321". Without a digit the result stays empty
  // instead of a bare "55".
  return digitos.isEmpty() ? QString() : QStringLiteral("55") + digitos;
}

GatewayWhats LerGatewayWhats(db::Connection& conexao, int idEmpresa) {
  GatewayWhats g;
  g.url = LerUrlGatewayWhats();
  auto q = AbrirConsulta(conexao,
                         QStringLiteral("select telefone_proprietario, TOKEN_WHATS, TELEFONE_WHATS from empresas "
                                        "where emp_001 = :EMP"),
                         ArrayDeVariant(idEmpresa));
  // Without a row for the company the recipient and the owner's telephone stay empty, while key
  // and sender still come from the settings below.
  if (!q->IsEmpty()) {
    g.telefoneProprietario = q->FieldByName(QStringLiteral("telefone_proprietario")).AsString();
    g.destinatario = DestinatarioWhats(g.telefoneProprietario);
    g.chave = seg::LerSegredo(q->FieldByName(QStringLiteral("TOKEN_WHATS")).AsString().trimmed());
    g.remetente = q->FieldByName(QStringLiteral("TELEFONE_WHATS")).AsString().trimmed();
  }
  // Key and sender fall back separately: a company with its own key but no telephone sends with
  // that key and the installation's number.
  if (g.chave.isEmpty()) g.chave = LerChavePadraoWhats();
  if (g.remetente.isEmpty()) g.remetente = LerTelefonePadraoWhats();
  return g;
}

GatewayWhats LerGatewayWhatsCaixa(db::Connection& conexao, int idEmpresa) {
  GatewayWhats g = LerGatewayWhats(conexao, idEmpresa);
  // Starts again from the telephone as typed, because the recipient set by LerGatewayWhats has
  // already lost its blanks. "11 98765-4321" gives "55" and "11 987654321", 14 characters, where
  // the other form gives 13.
  g.destinatario = ContatoWhatsProprietario(g.telefoneProprietario);
  return g;
}

QByteArray CorpoTextoWhats(const GatewayWhats& gateway, const QString& idMensagem, const QString& texto) {
  Json j = Inicio(gateway, idMensagem, "text");
  j["message_body"] = u8(texto);
  j["check_status"] = "1";
  return Texto(j);
}

QByteArray CorpoDocumentoWhats(const GatewayWhats& gateway, const QString& idMensagem, const QString& base64,
                               const QString& nomeArquivo) {
  Json j = Inicio(gateway, idMensagem, "document");
  // The file goes in as the caller encoded it, so the encoding without line breaks has to be done
  // before this call.
  j["message_body"] = u8(base64);
  j["download"] = "1";
  // The type is fixed, so the document must be a PDF whatever name is passed.
  j["message_body_mimetype"] = "application/pdf";
  j["message_body_filename"] = u8(nomeArquivo);
  return Texto(j);
}

QString ContatoWhatsProprietario(const QString& telefoneProprietario) {
  const QString numero = RemoverCaracteresEspeciais(telefoneProprietario.trimmed());
  return numero.isEmpty() ? QString() : QStringLiteral("55") + numero;
}

RespostaWhats EnviarWhatsResposta(const GatewayWhats& gateway, const QByteArray& corpo) {
  RespostaWhats resposta;
  QString base = gateway.url.trimmed();
  if (base.isEmpty()) {
    // No request is made here: status stays 0 and only erro tells this from a post that got no
    // answer.
    resposta.erro = QStringLiteral("Endereço do gateway do WhatsApp não configurado.");
    return resposta;
  }
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const http::Response r =
      http::post(base + QStringLiteral("/api/WhatsGw/Send"), corpo, QByteArrayLiteral("application/json"));
  resposta.status = r.status();
  resposta.texto = QString::fromUtf8(r.body());
  // erro is about a missing answer only. A refusal such as status 500 leaves it empty, with the
  // reason, if any, in texto.
  if (!r.answered()) resposta.erro = r.error();
  return resposta;
}

int EnviarWhats(const GatewayWhats& gateway, const QByteArray& corpo) { return EnviarWhatsResposta(gateway, corpo).status; }
