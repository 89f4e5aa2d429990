#pragma once
// The web postal-code lookup: the addresses of a CEP, asked of the postal-code
// web service (the "República Virtual" CEP service and its JSON answer).
//
// The base address is a setting of this installation, configuracao.ini
// [GERAL] URL_CONSULTA_CEP (default https://cep.republicavirtual.com.br); the
// lookup sends GET <base>/web_cep.php?cep=<8 digits>&formato=json through the
// program's HTTP client (platform/http, verified TLS). It blocks for at most
// TimeOutMs and never raises for network trouble: no answer, an HTTP error or
// an unreadable body just finds no address (UltimoErro says why).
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
};

class TVUVeCEP {
 public:
  static constexpr const char* CHAVE_URL = "URL_CONSULTA_CEP";
  static QString URLBasePadrao();
  // The base address of the setting (its default when the key is missing or blank).
  static QString URLBaseConfigurada();

  QString URLBase;  // empty: the setting
  int TimeOutMs = 15000;
  QVector<TVUVeCEPEndereco> Enderecos;
  QString UltimoErro;

  // Looks the CEP up (punctuation ignored) and returns the number of addresses
  // found, kept in Enderecos. A CEP without exactly 8 digits sends nothing.
  int BuscarPorCEP(const QString& cep);
};
