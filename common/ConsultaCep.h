#pragma once
// The web postal-code lookup: the addresses of a CEP, asked of a postal-code
// web service. Two services are spoken:
//  - RepublicaVirtual (the address forms): GET <base>/web_cep.php?cep=<8 digits>&formato=json,
//    base configuracao.ini [GERAL] URL_CONSULTA_CEP (default
//    https://cep.republicavirtual.com.br);
//  - ViaCep (the imported orders, which need the IBGE code of the city):
//    GET <base>/ws/<8 digits>/json/, base configuracao.ini [GERAL]
//    URL_CONSULTA_VIACEP (default https://viacep.com.br).
// Requests go through the program's HTTP client (platform/http, verified TLS).
// A lookup blocks for at most TimeOutMs and never raises for network trouble:
// no answer, an HTTP error or an unreadable body just finds no address
// (UltimoErro says why).
#include <QString>
#include <QVector>

struct TVUVeCEPEndereco {
  QString CEP;              // the CEP asked for, 8 digits
  QString Tipo_Logradouro;  // "Rua", "Avenida" ...
  QString Logradouro;
  QString Complemento;
  QString Bairro;
  QString Municipio;
  QString UF;
  QString IBGE;  // the city's IBGE code (7 digits), ViaCep only
};

class TVUVeCEP {
 public:
  enum class Servico { RepublicaVirtual, ViaCep };
  static constexpr const char* CHAVE_URL = "URL_CONSULTA_CEP";
  static constexpr const char* CHAVE_URL_VIACEP = "URL_CONSULTA_VIACEP";
  static QString URLBasePadrao(Servico servico = Servico::RepublicaVirtual);
  // The base address of the service's setting (its default when the key is missing or blank).
  static QString URLBaseConfigurada(Servico servico = Servico::RepublicaVirtual);

  Servico WebService = Servico::RepublicaVirtual;
  QString URLBase;  // empty: the setting
  int TimeOutMs = 15000;
  QVector<TVUVeCEPEndereco> Enderecos;
  QString UltimoErro;

  // Looks the CEP up (punctuation ignored) and returns the number of addresses
  // found, kept in Enderecos. A CEP without exactly 8 digits sends nothing.
  int BuscarPorCEP(const QString& cep);
};
