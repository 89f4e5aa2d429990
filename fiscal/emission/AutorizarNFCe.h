#pragma once
// The NFC-e of a closed sale: the document builder and sender behind
// GerarNFCe::Autorizar (GeradoresFiscais.h), and the small rules it applies,
// public so their tables are tested alone.
//
// GerarNFCe reads the sale, fills one AutorizarNFCe (emitter, consumer,
// delivery place, items with their taxes, totals, payments) and calls
// transmitir, which:
//   - takes the document number with one committed statement before anything
//     is sent (the company's counter, or this terminal's when the NFC-e is
//     numbered per terminal), so two terminals never send the same number;
//   - builds the document in a fresh TNFCe, balances it, writes the unsigned
//     text to NFCE.XML of the program folder, and either signs it for the
//     offline contingency or sends it (no database transaction open);
//   - never loses nor reuses a number: a refusal gives it back while it is
//     still the last one taken, else it is recorded to be voided
//     (NumerosPendentesNFCe.h); an attempt that never reached the authority
//     records it for the sale's next NFC-e (its contingency document), which
//     takes it first; a lost answer asks for the key's protocol and adopts an
//     authorised document, else records the number; a denial (110, 301, 302)
//     keeps it used and fails; a duplicate number (539 or "Duplicidade") is
//     sent once more with the next number;
//   - hands back the key, the authorised nfeProc (the signed document in
//     contingency), the code and the message. Printing is the caller's, after
//     the write-back (Imprimir).
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "fiscal/nfe/ConversaoNFeItens.h"
#include "platform/money/Currency.h"

class TNFCe;
namespace vvnNFe {
struct TNFe;
struct TpagCollection;
}  // namespace vvnNFe

// One item as the sale gives it.
struct ProdutoNFCe {
  int nItem = 0;  // VENDAITEM.ITE_001 of the sale's row
  QString codigo, EAN, descricao, NCM, CEST, CFOP, unidade;
  dfe::Currency quantidade, unitario, descto, total_item, vTrib12741;
  QString ICMS_Origem, ICMS_CSTCSOSN;
  dfe::Currency ICMS_vBC, ICMS_Perc, ICMS_Valor;
  QString PIS_CST;
  dfe::Currency PIS_vBC, PIS_Perc, PIS_Valor;
  QString COFINS_CST;
  dfe::Currency COFINS_vBC, COFINS_Perc, COFINS_Valor;
  double RedBc = 0, RedBcSt = 0;
  int Modalidade = 0;
};

// One payment row of the sale.
struct PagamentoNFCe {
  int formaPagto = 0;  // FORMAPGTO.SFI_CODIGO
  dfe::Currency valor;
  int admCartao = 999;
  int IdForma = 0;  // FORMAPGTO.FOR_001
  int nPagto = 0;   // ENCERRAVENDAITEM.ITE_001
};

// What a send leaves behind.
struct ResultadoNFCe {
  int codigoRetorno = -1;
  QString mensagem;
  QString chave;      // the 44 digits
  QString xml;        // authorised nfeProc, or the signed document in contingency
  int numero = 0;     // nNF
  int serie = 0;
  int crt = 0;        // the document's CRT ordinal (TvvnCRT)
  QString arquivo;    // the copy the component filed (NFCe/NFCeVenda/...), empty when none
  QDateTime emissao;
};

class AutorizarNFCe {
 public:
  AutorizarNFCe();
  ~AutorizarNFCe();
  AutorizarNFCe(const AutorizarNFCe&) = delete;
  AutorizarNFCe& operator=(const AutorizarNFCe&) = delete;

  // Empty origin and code: the fiscal data of a plain sale item (5102,
  // 21069090, 1710100, origin 0, 102, PIS and COFINS 49, amounts 0).
  void addProduto(ProdutoNFCe p);
  void addFormasPagto(const PagamentoNFCe& p) { aPagto.push_back(p); }
  void addTotais(dfe::Currency desc, dfe::Currency acresc, dfe::Currency lei12741, dfe::Currency total,
                 dfe::Currency estadual, dfe::Currency federal, dfe::Currency municipal, bool modoDelivery);
  // An address missing its street, number, district, city or state is no address.
  void addLocalEntrega(const QString& logradouro, const QString& numero, const QString& complemento,
                       const QString& bairro, const QString& municipio, const QString& estado,
                       const QString& cod_municipio);
  dfe::Currency TotalProdutos() const;

  // Builds, numbers and signs or sends (see the file's head). Raises with the
  // authority's or the component's text on a failure; a PIS or COFINS code
  // the layout does not list raises its message before anything is taken.
  ResultadoNFCe transmitir(bool em_contingencia, bool pModuloMesas, double pValorDescontoTotal, int pIdVenda,
                           int pIdEmpEmissao, bool& finalizacaoDelivery);

  // Prints the receipt of the document just issued: `vias` copies.
  void Imprimir(int vias);
  int ViasImpressao() const;

  std::vector<ProdutoNFCe> aProdutos;
  std::vector<PagamentoNFCe> aPagto;
  dfe::Currency descSubtotal, acrescSubtotal, vLei12741, vTribEst, vTribFed, vTribMun, totalVenda, totalNota,
      totalTroco;
  bool imprimirNota = true;
  QString emit_CNPJ, emit_uf, emit_cod_municip, emit_InscMun, emit_InscEst, emit_razao_social, emit_fantasia,
      emit_fone;
  int emit_RegTrib = 0;
  int numero_nfce = 0, serie_nfce = 0;
  QString emit_cep, emit_logradouro, emit_numero, emit_complemento, emit_bairro, emit_cidade;
  QString dest_CNPJCPF, dest_Nome;
  QString logradouro, numero, complemento, bairro, municipio, cod_municipio, estado;
  int numeroCaixa = 1;
  QString ambiente = QStringLiteral("P");
  QString infAdicCFe;

 private:
  void Preencher(vvnNFe::TNFe& nfe, bool em_contingencia, int pIdVenda, int pIdEmpEmissao);
  std::unique_ptr<TNFCe> FVUVeNFe;
};

// ---- the rules, alone

// The item's barcode: a text of exactly 13 characters, else "SEM GTIN".
QString GTINNFCe(const QString& ean);
// The payment kind of a method's fiscal code (FORMAPGTO.SFI_CODIGO).
vvnNFe::TvvnFormaPagamento FormaPagamentoNFCe(int formaPagto);
// The card brand of a method's brand index (BuscarBandeiraFormaPagamento).
vvnNFe::TvvnBandeiraCartao BandeiraNFCe(int indice);
// Fills the document's payments from the sale's and sets the change: a cash
// payment carries the recorded change on top; without recorded change a cash
// amount above the document's total is cut to it, the rest being change.
void PagamentosNFCe(vvnNFe::TNFe& nfe, const std::vector<PagamentoNFCe>& pagamentos, dfe::Currency totalTroco,
                    const std::function<int(int idForma)>& bandeira);
// The ICMS of an item (halves to even): only 00, 20, 90, 0 and 101 carry a
// value; 20 and 90 reduce the base first; a value under a cent is one cent.
double CalcularICMSNFCe(const QString& cst, double aliquota, double base, double reducao);

// Takes the next NFC-e number with one committed statement on that
// connection: this terminal's counter (and series, when it has one) when a
// terminal is named, else the company's. A second connection running it
// meanwhile waits for the first and gets the following number.
namespace db {
class Connection;
}
int TomarNumeroNFCe(db::Connection& conexao, int empresa, const QString& terminal, int& serie);


// The NFC-e of a sale as GerarNFCe::Autorizar asks for it when no other
// back-end is installed: read, built, sent, written back, printed.
struct PedidoNFCe;
bool AutorizarNFCeVenda(const PedidoNFCe& pedido, int& codigoRet, QString& mensagem);
