#pragma once
// The fiscal documents a closing asks for: the NFC-e (GerarNFCe) and the SAT
// CF-e (GerarCFe) of a sale, and the text of a SAT return code
// (TextoRetornoSAT).
//
// A closing creates one generator per operation, sets imprimirNota, calls
// Autorizar with no database transaction open and reads codigoRet and mensagem
// before it lets the generator go.
//
// The NFC-e is built here too (GeradorNFCe.cpp, AutorizarNFCe.h): the sale
// read, numbered, sent (or signed offline in contingency), written back in one
// transaction, printed after. Tests of the closings may install a back-end in
// its place (DefinirAutorizadorNFCe); an empty one gives the emission back.
//
// The CF-e is built here (GeradorSAT.cpp): the sale read from the database,
// the request handed to the SAT facade, the answer written back. Tests of the
// closings may still install a back-end in its place (DefinirAutorizadorCFe).
//
// A back-end returns true when the document was authorised (or signed in
// contingency) and written back to the sale; false with codigoRet and mensagem
// set for a refusal; it may raise (std::exception) for a failure it cannot
// describe otherwise. Everything runs on the GUI thread.
#include <QString>
#include <functional>

// What the closing hands to the NFC-e back-end.
struct PedidoNFCe {
  int pk_venda = 0;
  int id_empresa = 0;
  bool em_contingencia = false;
  bool modoDelivery = false;
  int pIdEmpEmissao = -1;  // below 2: the sale's company issues
  bool imprimirNota = true;
  bool Antecipado = false;
  // The closing of a delivery's finalise dialog: the document fits its first
  // payment to the document total.
  bool bFinalizacaoDelivery = false;
};

// bFinalizacaoDelivery and FinalizacaoDeliveryAtiva: the next NFC-e request
// takes the switch into its PedidoNFCe and clears it, so it never reaches
// another sale's document.
#include "fiscal/emission/FinalizacaoDelivery.h"

class GerarNFCe {
 public:
  GerarNFCe() = default;  // imprimirNota true, Antecipado false

  bool imprimirNota = true;
  bool Antecipado = false;
  int codigoRet = 0;  // of the last failure (the authority's status, -1 a local failure)
  QString mensagem;   // of the last failure

  bool Autorizar(int pk_venda, int id_empresa, bool em_contingencia, bool modoDelivery, int pIdEmpEmissao);

  // After issuing (NFCeAposEmissao.cpp): the resend of a document signed
  // offline, cancellation, number-range voiding, reprint and PDF. Each makes
  // its own TNFCe; results as Autorizar's (-1 a local failure, 999 no stored XML).
  bool TransmitirContingencia(int id_venda, int id_empresa);
  bool Cancelar(int pk_venda, int id_empresa, const QString& justificativa, const QString& pChaveAcesso);
  bool Inutilizar(const QString& justificativa, int ano, int modelo, int serie, int numero_inicial, int numero_final,
                  QString& pNomeXML);
  bool Imprimir(int id_venda, int id_empresa, bool imprimir_pdf, const QString& caminho_pdf);
  bool ImprimirPDF(int id_venda, int id_empresa, const QString& pPathPdf);

 private:
  int id_venda_ = 0;
  int id_empresa_ = 0;
};

using AutorizadorNFCe = std::function<bool(const PedidoNFCe& pedido, int& codigoRet, QString& mensagem)>;
// Installs an NFC-e back-end in place of the emission (empty: the emission
// itself) and returns the previous one.
AutorizadorNFCe DefinirAutorizadorNFCe(AutorizadorNFCe autorizador);

// What the closing hands to a CF-e back-end installed in place of the SAT.
struct PedidoCFe {
  int Ven_001 = 0;
  int Emp_001 = 0;
  bool imprimirNota = true;
};

// The subtotal adjustment of a CF-e: a discount and an addition both above 0
// go as their difference on the larger side; otherwise both as they are.
struct SubtotalCFe {
  double desconto = 0;
  double acrescimo = 0;
};
SubtotalCFe CompensarSubtotalCFe(double desconto, double acrescimo);

// The approximate-tax text of a CF-e's additional information (two decimals,
// comma separator).
QString TextoTributosCFe(double total, double federal, double estadual, double municipal);

// The CF-e of a sale on this terminal's SAT device.
//
// Autorizar reads the sale (header, items, payments, receivables), sends it
// and, when the device accepts (6000), writes key, number, session, serial,
// XML and taxes back to VENDA, ENCERRAVENDA, VENDAITEM and ENCERRAVENDAITEM
// in one transaction of its own on the main connection. The device holds the
// sale from its answer on, so a failed write-back is never a failed
// document: it is undone whole, logged with the sale, the key and the XML,
// shown, and the result stays true. A refusal writes nothing (false, codigoRet
// and mensagem set); database errors while reading and errors of the facade
// (the library not loading) raise to the caller.
//
// Cancelar cancels the sale's CF-e (7000): the cancellation's key, session,
// serial and XML go to the sale; the sale's state is the caller's. Consultar
// asks the device about the sale's session and shows the code and the text.
class GerarCFe {
 public:
  GerarCFe() = default;  // imprimirNota true

  int iVen_001 = 0;
  int iEmp_001 = 0;
  QString mensagem;   // answer text of the last operation
  int codigoRet = 0;  // SAT return code of the last operation (6000 / 7000 accepted, -1 no answer)
  bool imprimirNota = true;

  bool Autorizar(int Ven_001, int Emp_001);
  bool Cancelar(int Ven_001, int Emp_001);
  bool Consultar(int Ven_001, int Emp_001);

  // The ICMS of an item: 0 unless the code is 00, 20, 90 or 101; 20 and 90
  // reduce the base by `reducao` percent first; a value above 0 and below a
  // cent becomes one cent. Two decimals, halves away from zero.
  static double CalcularICMS(const QString& codigo, double aliquota, double base, double reducao);
  // PIS and COFINS: the base is the net value, the value rate / 100 x net
  // rounded as above; the code does not change them.
  static double CalcularPIS(const QString& codigo, double aliquota, double valorLiquido, double& base);
  static double CalcularCOFINS(const QString& codigo, double aliquota, double valorLiquido, double& base);
};

using AutorizadorCFe = std::function<bool(const PedidoCFe& pedido, int& codigoRet, QString& mensagem)>;
// Installs a CF-e back-end in place of the SAT (empty: the SAT itself) and
// returns the previous one.
AutorizadorCFe DefinirAutorizadorCFe(AutorizadorCFe autorizador);

// The description of a SAT or MF-e return code, from the device's table of
// return codes (empty for a code it does not list).
QString TextoRetornoSAT(int codigo);
using DescricaoRetornoSAT = std::function<QString(int codigo)>;
// Replaces the table (empty: the table again) and returns the previous one.
DescricaoRetornoSAT DefinirTextoRetornoSAT(DescricaoRetornoSAT descricao);

// The text for an NFC-e that cannot be issued on this system at all.
QString MensagemNFCeIndisponivel();
