#pragma once
// A stand-in for the authorities' NF-e web services, on the HTTPS test
// server: 127.0.0.1, a certificate of the test authority, a client
// certificate of that authority required. It routes by path, records every
// request (its SOAP action read from the Content-Type's action parameter or
// the SOAPAction header) and answers each path with a SOAP 1.2 envelope
// built from the service's answer template, or with one of the faults the
// clients must survive.
//
//   kvtest::SefazTeste sefaz;
//   sefaz.status("/sp/NFeStatusServico4", {{"cStat", "107"}, {"xMotivo", "Serviço em Operação"}});
//   ... the client talks to sefaz.endereco() + "/sp/NFeStatusServico4"
//
// Later services add their own template and method.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <vector>

#include "ServidorTlsLocal.h"

namespace kvtest {

class SefazTeste {
 public:
  // How the answer document travels in the SOAP body.
  enum class Variante {
    Normal,      // <nfeResultMsg xmlns="..."><retConsStatServ ...
    Prefixada,   // <ns2:nfeResultMsg xmlns:ns2="...">
    Escapada,    // the document escaped as text (&lt;retConsStatServ ...)
    CorpoVazio,  // HTTP 200 with an empty body
    Falha500,    // HTTP 500 with a SOAP fault
    Segurar,     // never answers (until the client gives up)
    Fechar,      // closes the connection without answering
    SemResultado // a SOAP answer without any result element
  };

  SefazTeste();
  explicit SefazTeste(const OpcoesHttps& opcoes);

  QString endereco() const { return servidor_.endereco(); }
  ServidorHttpsLocal& servidor() { return servidor_; }

  // The status answer (retConsStatServ 4.00) at a path. Fields not given
  // take the template's: tpAmb 2, verAplic, cStat 107, xMotivo, cUF 35,
  // dhRecbto, tMed 1; dhRetorno and xObs only when given.
  void status(const QByteArray& caminho, const QMap<QString, QString>& campos = {},
              Variante variante = Variante::Normal);
  // The answer document the template makes (for schema checks).
  static QByteArray documentoStatus(const QMap<QString, QString>& campos = {});

  // ---- the batch authorisation, its receipt and the protocol query
  // What the authoriser does with the next batches.
  struct CenarioLote {
    int processando = 0;                   // answers 105 before the 104 of a receipt
    QMap<QString, int> cStatChave;         // key -> protocol code (100 when absent)
    QMap<QString, QString> digValChave;    // key -> digest answered (the request's when absent)
    bool segurar = false;                  // authorises the batch, answers nothing within 1.5 s
    bool perder = false;                   // keeps nothing of the batch, answers nothing within 1.5 s
    int segurarMs = 1500;                  // how long it holds (-1: until the client gives up)
    // Refusals (code, reason) given in turn to the next documents, whatever their key.
    QList<QPair<int, QByteArray>> recusas;
  };
  // What the protocol query answers for a key the authoriser holds.
  enum class Situacao { Conforme, CanceladaInfCanc, CanceladaEvento, Desconhecida };

  // enviNFe at `envio` (synchronous or not, zipped or not; a key already
  // authorised is answered 204), consReciNFe at `recibo`, consSitNFe at `consulta`.
  void autorizacao(const QByteArray& envio, const QByteArray& recibo, const QByteArray& consulta);
  void cenario(const CenarioLote& c);
  void situacao(const QString& chave, Situacao s);
  // The enviNFe of the last batch, inflated when it came zipped.
  QByteArray ultimoLote() const;
  // Every enviNFe received, in order (inflated).
  QList<QByteArray> lotes() const;
  int consultasRecibo() const;
  // The protNFe the authoriser holds for a key (empty when none).
  QByteArray protocolo(const QString& chave) const;

  // ---- the event reception (envEvento, SefazTesteEvento.cpp)
  struct CenarioEvento {
    int cStatLote = 128;            // the batch's code; any other answers no result
    QList<int> cStatEventos;        // each event's code in request order (135 when absent)
    bool resultadosSoPelaChave = false;  // results without tpEvento and nSeqEvento
    bool ordemInversa = false;      // results in the reverse of the request's order
  };
  // envEvento at a path: one result per event, echoing key, type and
  // sequence, a protocol for each registered event.
  void evento(const QByteArray& caminho);
  void cenarioEvento(const CenarioEvento& c);
  // The envEvento of the last request, as it came.
  QByteArray ultimoEvento() const;
  // ---- number-range voiding, registry query, CSC administration (SefazTesteServicos.cpp)
  // inutNFe at `caminho`: the answer echoes the request's infInut with this
  // code (102 approved with a protocol, 563 a range already voided, any
  // other a refusal).
  void inutilizacao(const QByteArray& caminho, int cStat = 102);
  // ConsCad at `caminho`: `registros` (field -> text; "ender.xLgr" and the
  // like for the address) as infCad records; cStat 0 answers 111 for one
  // record, 112 for more and 259 for none. `resultado` names the result element.
  void cadastro(const QByteArray& caminho, const QList<QMap<QString, QString>>& registros, int cStat = 0,
                const QByteArray& resultado = "nfeResultMsg");
  // admCscNFCe at `caminho` (result element admCscNFCeResult) holding these
  // codes (id -> code): consulting answers 150 with them, a new code 151
  // (`novoCodigo`, added), revoking a held id and code 152 (removed), any
  // other revocation 462; cStat other than 0 answers that code instead.
  void csc(const QByteArray& caminho, const QMap<int, QString>& codigos, const QString& novoCodigo = {},
           int cStat = 0);

  // ---- document distribution (distDFeInt, SefazTesteDistribuicao.cpp)
  enum class Compressao { GZip, ZLib, Zip };
  struct DocumentoDistribuido {
    QByteArray nsu;              // 15 digits
    QByteArray schema;           // "resNFe_v1.01.xsd" ...
    QByteArray xml;              // the document, compressed and in Base64 when answered
    Compressao compressao = Compressao::GZip;
    QByteArray conteudo;         // when set: the docZip text as it goes (damaged data)
  };
  struct CenarioDistribuicao {
    int cStat = 0;               // 0: 138 with documents, 137 without
    QByteArray xMotivo;          // empty: the code's own text
    QByteArray ultNSU;           // empty: the last document's NSU (the request's without documents)
    QByteArray maxNSU = "000000000000999";
    QList<DocumentoDistribuido> documentos;
  };
  // distDFeInt at `caminho` (result element nfeDistDFeInteresseResult): the
  // documents of the scenario, each compressed as it says.
  void distribuicao(const QByteArray& caminho, const CenarioDistribuicao& c);
  // The answer document the scenario makes (for schema checks).
  static QByteArray documentoDistribuicao(const CenarioDistribuicao& c, const QByteArray& ultNSUPedido = {});

  std::vector<PedidoHttps> pedidos() const { return servidor_.pedidos(); }
  // The SOAP action of a request: Content-Type's action="..." or SOAPAction.
  static QByteArray acao(const PedidoHttp& pedido);

 private:
  void responder(const QByteArray& caminho, const QByteArray& documento, const QByteArray& servico,
                 Variante variante);
  ServidorHttpsLocal servidor_;
  struct Estado;
  std::shared_ptr<Estado> estado_;
  struct EstadoEvento;
  std::shared_ptr<EstadoEvento> estadoEvento_;
};

// A service-address table for the tests: the file's text with every
// "https://<name>sefaz.teste" host replaced by the given address, written to `arquivo`.
QString GravarTabelaServicosTeste(const QString& origem, const QString& arquivo, const QString& endereco);

}  // namespace kvtest
