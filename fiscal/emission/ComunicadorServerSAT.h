#pragma once
// The three request builders of the SAT path: AutorizarCFe (a sale),
// CancelarCFe (the cancellation of a sale's CF-e) and ConsultarCFe (the query
// of a session). Each holds the values its caller sets, writes them as the
// JSON request (field order and number form fixed: amounts are held with four
// decimals and written as value / 10000, 15.5 as 15.5 and 12 as 12), hands it
// to TNotaFiscal::Transmitir and reads the answer back into out-parameters.
//
//   AutorizarCFe venda;
//   venda.addGeral(1, "H", "");
//   venda.addEmitente(cnpj, ie, im, 1);
//   venda.addProduto({.codigo = "10", ...});
//   venda.addFormasPagto(1, dfe::Currency::DeDouble(15.5), 0);
//   venda.addTotais({}, {}, {}, dfe::Currency::DeDouble(15.5));
//   if (venda.transmitir(sessao, codigo, mensagem, chave, serie, numero, emissao, xml, tipo)) ...
//
// The sale and the cancellation print the receipt of an accepted document:
// the sale's on the report layer, on the Windows printer CAMIMPCAIXA, only
// with imprimirNota; the cancellation's always, as printer tag text on the
// "CAIXA" printer. A print failure after the device accepted never undoes the
// document: transmitir still returns true, with the failure in Mensagem.
// Errors below (the library not loading, a file not written) raise out of
// transmitir.
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "fiscal/emission/Comunicador.h"
#include "platform/money/Currency.h"

namespace dev {
class PosPrinter;
}
namespace vvnSAT {
class TVUVeSAT;
class TVUVeSATExtratoClass;
}  // namespace vvnSAT

// ----- the two CF-e receipts, made by the layouts that draw them

// The receipt on the report layer (its Impressora a Windows printer).
using FabricaExtratoCFe = std::function<std::unique_ptr<vvnSAT::TVUVeSATExtratoClass>()>;
// The receipt as printer tag text on the given POS printer (set up for the sector).
using FabricaExtratoCFePOS = std::function<std::unique_ptr<vvnSAT::TVUVeSATExtratoClass>(dev::PosPrinter& impressora)>;
// Installed once by the program (and by tests); without one the print of that
// receipt fails with "Nenhum componente "VUVeSATExtrato" associado".
void DefinirExtratosCFe(FabricaExtratoCFe relatorio, FabricaExtratoCFePOS pos);

// The paper of a sale's report-layer receipt: margins top 2, bottom 20, left
// 0 and right 2 mm.
void AjustarMargensExtratoCFe(vvnSAT::TVUVeSATExtratoClass& extrato);
// Those margins, the QR code with the state's app hint, the developer's site
// and system lines, and the cashier's Windows printer (CAMIMPCAIXA).
void AjustarExtratoCFeVenda(vvnSAT::TVUVeSATExtratoClass& extrato);

// The message when the cashier's POS printer cannot be set up.
QString MensagemImpressoraCaixaIndisponivel();

using Currency = dfe::Currency;

// One item of a sale, its values in the order the request writes them.
struct ProdutoCFe {
  QString codigo, EAN, descricao, NCM, CFOP, unidade;
  Currency quantidade, unitario;
  QString arredTrunc;
  Currency descto, outros, vTrib12741;
  QString infAdic, ICMS_Origem, ICMS_CSTCSOSN;
  Currency ICMS_Perc, ICMS_Valor;
  QString PIS_CST;
  Currency PIS_vBC, PIS_Perc, PIS_Valor, PIS_qBC, PIS_vAliqProd;
  Currency PISST_vBC, PISST_Perc, PISST_Valor, PISST_qBC, PISST_vAliqProd;
  QString COFINS_CST;
  Currency COFINS_vBC, COFINS_Perc, COFINS_Valor, COFINS_qBC, COFINS_vBCProd, COFINS_vAliqProd;
  Currency COFINSST_vBC, COFINSST_Perc, COFINSST_Valor, COFINSST_qBC, COFINSST_vAliqProd;
  QString codigo_anp;
};

struct PagamentoCFe {
  int formaPagto = 0;
  Currency valor;
  int admCartao = 0;
};

// An amount of four decimals as a JSON number: whole values as integers.
JsonSAT NumeroJsonSAT(Currency valor);

class AutorizarCFe {
 public:
  AutorizarCFe();
  ~AutorizarCFe();
  AutorizarCFe(const AutorizarCFe&) = delete;
  AutorizarCFe& operator=(const AutorizarCFe&) = delete;

  bool addGeral(int numCaixa, const QString& ambiente, const QString& infAdic);
  bool addDestinatario(const QString& cpfCnpj, const QString& nome);
  bool addEmitente(const QString& cpfCnpj, const QString& inscEstadual, const QString& inscMunicipal, int regimeTrib);
  // All six when street, number, district, city and state are filled (the
  // complement may be blank); otherwise all six cleared.
  bool addLocalEntrega(const QString& logradouro, const QString& numero, const QString& complemento,
                       const QString& bairro, const QString& municipio, const QString& estado);
  bool addProduto(const ProdutoCFe& produto);
  bool addTotais(Currency descSubtotal, Currency acrescSubtotal, Currency vLei12741, Currency totalVenda);
  bool addFormasPagto(int formaPagto, Currency valor, int admCartao);
  void clear();

  // Builds the sale request into objJson.
  void gerarJson();
  // True only for an accepted sale (6000).
  bool transmitir(int& numeroSessao, int& codigoRetorno, QString& Mensagem, QString& Chave, QString& serieSAT,
                  int& numCFe, QDateTime& DataHoraEmissao, QString& XML, QString& tipo_fiscal);
  void PrepararImpressao();

  JsonSAT objJson;
  bool imprimirNota = false;
  QString tipo_fiscal;

 private:
  std::unique_ptr<vvnSAT::TVUVeSAT> FVuveSAT;
  std::unique_ptr<vvnSAT::TVUVeSATExtratoClass> FExtrato;
  int numeroCaixa = 0;
  QString ambiente, infAdicCFe, emit_CNPJ, emit_InscMun, emit_InscEst;
  int emit_RegTrib = 0;
  QString dest_CNPJCPF, dest_Nome, logradouro, numero, complemento, bairro, municipio, estado;
  Currency descSubtotal, acrescSubtotal, vLei12741, totalVenda;
  std::vector<ProdutoCFe> aProdutos;
  std::vector<PagamentoCFe> aPagto;
};

class CancelarCFe {
 public:
  CancelarCFe();
  ~CancelarCFe();
  CancelarCFe(const CancelarCFe&) = delete;
  CancelarCFe& operator=(const CancelarCFe&) = delete;

  // The date and time is kept as "dd/mm/yyyy hh:nn:ss"; the consumer only when given.
  bool addGeral(int numCaixa, const QString& ambiente, const QString& Emit_CNPJ, const QDateTime& DataHoraEmissao,
                const QString& ChaveAut, const QString& Dest_CNPJCPF);
  void clear();
  void gerarJson();
  // True only for an accepted cancellation (7000).
  bool transmitir(int& numeroSessao, int& codigoRetorno, QString& Mensagem, QString& Chave, QString& serieSAT);

  JsonSAT objJson;
  // The cancellation CF-e of the last accepted answer (empty otherwise).
  QString XML;

 private:
  std::unique_ptr<vvnSAT::TVUVeSAT> FVuveSAT;
  std::unique_ptr<vvnSAT::TVUVeSATExtratoClass> FExtratoPOS;
  QString Ambiente;
  int NumeroCaixa = 0;
  QString Emit_CNPJ, DataHoraEmissao, ChaveAut, Dest_CNPJCPF;
};

class ConsultarCFe {
 public:
  ConsultarCFe();
  // Stores both; false, as the older callers expect.
  bool addGeral(const QString& ambiente, int numSessao);
  void clear();
  void gerarJson();
  // True once the answer was read.
  bool transmitir(int& numeroSessao, int& codigoRetorno, QString& Mensagem, QString& Chave, QString& serieSAT);

  JsonSAT objJson;

 private:
  QString Ambiente;
  int numSessao = 0;
};
