#pragma once
// The fiscal documents a closing asks for: the NFC-e (GerarNFCe) and the SAT
// CF-e (GerarCFe) of a sale, and the text of a SAT return code
// (TextoRetornoSAT).
//
// A closing creates one generator per operation, sets imprimirNota, calls
// Autorizar with no database transaction open and reads codigoRet and mensagem
// before it lets the generator go. The generator does its work through a
// replaceable back-end: the fiscal emission installs the real one; until then
// the default back-ends refuse with a plain message, so a closing that asks for
// a document ends as a failed document and is rolled back, never half done.
// Tests install back-ends that authorise (writing the sale's key), refuse or
// raise.
//
// A back-end returns true when the document was authorised (or signed in
// contingency) and written back to the sale; false with codigoRet and mensagem
// set for a refusal; it may raise (std::exception) for a failure it cannot
// describe otherwise. Back-ends run on the GUI thread.
#include <QString>
#include <functional>

// bFinalizacaoDelivery and FinalizacaoDeliveryAtiva: the next NFC-e request
// takes the switch into its PedidoNFCe and clears it.
#include "fiscal/emission/FinalizacaoDelivery.h"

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

class GerarNFCe {
 public:
  GerarNFCe() = default;  // imprimirNota true, Antecipado false

  bool imprimirNota = true;
  bool Antecipado = false;
  int codigoRet = 0;  // of the last failure (the authority's status, -1 a local failure)
  QString mensagem;   // of the last failure

  bool Autorizar(int pk_venda, int id_empresa, bool em_contingencia, bool modoDelivery, int pIdEmpEmissao);
};

using AutorizadorNFCe = std::function<bool(const PedidoNFCe& pedido, int& codigoRet, QString& mensagem)>;
// Installs the NFC-e back-end (empty: the default refusal) and returns the previous one.
AutorizadorNFCe DefinirAutorizadorNFCe(AutorizadorNFCe autorizador);

// What the closing hands to the CF-e back-end.
struct PedidoCFe {
  int Ven_001 = 0;
  int Emp_001 = 0;
  bool imprimirNota = true;
};

class GerarCFe {
 public:
  GerarCFe() = default;  // imprimirNota true

  bool imprimirNota = true;
  int codigoRet = 0;  // SAT return code of the last operation (6000 accepted)
  QString mensagem;

  bool Autorizar(int Ven_001, int Emp_001);
};

using AutorizadorCFe = std::function<bool(const PedidoCFe& pedido, int& codigoRet, QString& mensagem)>;
AutorizadorCFe DefinirAutorizadorCFe(AutorizadorCFe autorizador);

// The description of a SAT or MF-e return code.
QString TextoRetornoSAT(int codigo);
using DescricaoRetornoSAT = std::function<QString(int codigo)>;
DescricaoRetornoSAT DefinirTextoRetornoSAT(DescricaoRetornoSAT descricao);

// The texts of the default back-ends.
QString MensagemNFCeIndisponivel();
QString MensagemCFeIndisponivel();
QString MensagemRetornoSATIndisponivel();
