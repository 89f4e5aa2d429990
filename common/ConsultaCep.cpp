#include "common/ConsultaCep.h"

#include <QStringDecoder>
#include <nlohmann/json.hpp>

#include "platform/http/HttpClient.h"
#include "shell/Settings.h"

namespace {

// The service has answered in UTF-8 and in Windows-1252 over the years.
std::string utf8(const QByteArray& corpo) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString texto = decoder(corpo);
  if (decoder.hasError()) texto = QString::fromLatin1(corpo);
  return texto.toStdString();
}

QString campo(const nlohmann::json& objeto, const char* nome) {
  const auto it = objeto.find(nome);
  if (it == objeto.end() || it->is_null()) return QString();
  if (it->is_string()) return QString::fromStdString(it->get<std::string>()).trimmed();
  return QString::fromStdString(it->dump()).trimmed();
}

}  // namespace

QString TVUVeCEP::URLBasePadrao(Servico servico) {
  return servico == Servico::ViaCep ? QStringLiteral("https://viacep.com.br")
                                    : QStringLiteral("https://cep.republicavirtual.com.br");
}

QString TVUVeCEP::URLBaseConfigurada(Servico servico) {
  const char* chave = servico == Servico::ViaCep ? CHAVE_URL_VIACEP : CHAVE_URL;
  const QString url = LerConfiguracaoTexto(QString::fromLatin1(chave), QString(), URLBasePadrao(servico)).trimmed();
  return url.isEmpty() ? URLBasePadrao(servico) : url;
}

int TVUVeCEP::BuscarPorCEP(const QString& cep) {
  Enderecos.clear();
  UltimoErro.clear();
  QString digitos;
  for (QChar c : cep)
    if (c.isDigit()) digitos += c;
  if (digitos.size() != 8) {
    UltimoErro = QStringLiteral("CEP inválido");
    return 0;
  }
  QString base = URLBase.trimmed().isEmpty() ? URLBaseConfigurada(WebService) : URLBase.trimmed();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const bool viaCep = WebService == Servico::ViaCep;

  http::Request pedido;
  pedido.url = viaCep ? base + QStringLiteral("/ws/") + digitos + QStringLiteral("/json/")
                      : base + QStringLiteral("/web_cep.php?cep=") + digitos + QStringLiteral("&formato=json");
  pedido.headers = {{"Accept", "application/json"}};
  pedido.connectTimeoutMs = TimeOutMs;
  pedido.timeoutMs = TimeOutMs;
  const http::Response r = http::send(pedido);
  if (!r.answered()) {
    UltimoErro = r.error();
    return 0;
  }
  if (!r.ok()) {
    UltimoErro = QStringLiteral("O serviço de CEP respondeu com o código %1").arg(r.status());
    return 0;
  }
  nlohmann::json resposta;
  try {
    resposta = nlohmann::json::parse(utf8(r.body()));
  } catch (const nlohmann::json::exception&) {
    UltimoErro = QStringLiteral("Resposta inválida do serviço de CEP");
    return 0;
  }
  if (!resposta.is_object()) {
    UltimoErro = QStringLiteral("Resposta inválida do serviço de CEP");
    return 0;
  }
  if (viaCep) {
    // Not found: {"erro": true} (or "true").
    if (resposta.contains("erro")) return 0;
    TVUVeCEPEndereco e;
    e.CEP = digitos;
    e.Logradouro = campo(resposta, "logradouro");
    e.Complemento = campo(resposta, "complemento");
    e.Bairro = campo(resposta, "bairro");
    e.Municipio = campo(resposta, "localidade");
    e.UF = campo(resposta, "uf").toUpper();
    e.IBGE = campo(resposta, "ibge");
    Enderecos << e;
    return static_cast<int>(Enderecos.size());
  }
  // resultado 1: street and district; 2: a city with one CEP (city and state only); 0: not found.
  const QString resultado = campo(resposta, "resultado");
  if (resultado != QLatin1String("1") && resultado != QLatin1String("2")) return 0;
  TVUVeCEPEndereco e;
  e.CEP = digitos;
  e.Tipo_Logradouro = campo(resposta, "tipo_logradouro");
  e.Logradouro = campo(resposta, "logradouro");
  e.Complemento = campo(resposta, "complemento");
  e.Bairro = campo(resposta, "bairro");
  e.Municipio = campo(resposta, "cidade");
  e.UF = campo(resposta, "uf").toUpper();
  Enderecos << e;
  return static_cast<int>(Enderecos.size());
}
