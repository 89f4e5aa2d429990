#pragma once
// TNotaFiscal: the one way the sale path drives the SAT device. It takes one
// JSON request (sale, cancellation or session query; ComunicadorServerSAT.h
// writes them), sets a fresh SAT component up for this terminal, checks that
// the device's clock shows today's date, sends the request through the
// manufacturer's library (loaded for this operation and released after it),
// keeps the XML files and answers with one JSON object. Every step goes to the
// daily log Logs/ServerSAT_<ddmmyyyy>.log.
//
//   nlohmann::ordered_json resposta = TNotaFiscal::Transmitir(opAutorizar, pedido);
//
// The answer starts with "tipo_fiscal", then either the failure form
// (numeroSessao, codigoDeRetorno and Chave null, mensagem, serieSAT, XML null)
// or the device's form (numeroSessao, codigoDeRetorno, mensagem, serieSAT,
// XML, XML_Aut for an accepted cancellation, Chave).
//
// What outlives an operation (the device's serial number, the folders, the
// network settings, the activation code and the software house's signature)
// is the process's SAT record, vvnSAT::ConfiguracaoSAT(). Neither secret is
// ever written to a log or to an answer's text.
#include <QDate>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

namespace vvnSAT {
class TVUVeSAT;
class TVUVeSATResposta;
}  // namespace vvnSAT

enum Enum_Operacao { opAutorizar = 0, opCancelar = 1, opConsultar = 2 };

using JsonSAT = nlohmann::ordered_json;

// The message text of a device answer: its fourth field when it has four or
// more, otherwise every field followed by CR LF.
QString TextoRespostaSAT(const vvnSAT::TVUVeSATResposta& resposta);

// The text of an error raised below (the SAT component's own message, else what()).
QString TextoErroSAT(const std::exception& e);
// The program's folder the SAT files go under, with a trailing separator.
QString PastaProgramaSAT();

class TNotaFiscal {
 public:
  // One operation on an instance of its own. A library that cannot be loaded
  // raises (vvnSAT::EVUVeSATErro) out of here; every other failure is an answer.
  static JsonSAT Transmitir(int operacao, const JsonSAT& dadosNota);

  // Sets the component up, loads the library and asks the device's status.
  TNotaFiscal();
  ~TNotaFiscal();
  TNotaFiscal(const TNotaFiscal&) = delete;
  TNotaFiscal& operator=(const TNotaFiscal&) = delete;

  // The three operations; each catches every error and answers with the failure form.
  JsonSAT autorizarSAT(const JsonSAT& dadosNota);
  JsonSAT cancelarSAT(const JsonSAT& dadosNota);
  JsonSAT consultarSessaoSAT(const JsonSAT& dadosNota);

  const QDate& dataSAT() const { return dataSAT_; }
  const QString& caminhoAut() const { return caminhoAut_; }
  const QString& caminhoCanc() const { return caminhoCanc_; }

  // The text of a request field: empty for a missing field or a null; numbers
  // as their JSON text.
  static QString LerValor(const JsonSAT& dados, const char* campo);
  // A JSON number as such (a decimal point whatever the locale); a text is read
  // with a point; missing, null or anything else: 0.
  static double LerNumero(const JsonSAT& dados, const char* campo);
  // An integer, 0 when the value is not one.
  static int LerInteiro(const JsonSAT& dados, const char* campo);

 private:
  QString ValidarObrigatorio(const QString& valor, const QString& campo) const;
  void ConfigurarSAT();
  void ConfigurarRede();
  JsonSAT MontarRetorno(bool respostaDispositivo);
  JsonSAT operacao(const QString& nome, const std::function<void()>& corpo);
  void log(const QString& texto) const;
  void logRetornoExtendido(const QString& texto) const;
  QString semSegredos(const QString& texto) const;
  QString xmlVendaAutorizada(const QString& chCanc) const;

  std::unique_ptr<vvnSAT::TVUVeSAT> FVUVeSat;
  QString mensagemErro;
  QString caminhoAut_;
  QString caminhoCanc_;
  QDate dataSAT_;
};
