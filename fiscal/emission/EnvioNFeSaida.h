#pragma once
// Sending one outgoing invoice to the authority and recording the answer.
//
// No transaction is open while the component signs, sends and polls; the
// authorisation is recorded (AutorizaNFE) only once the answer holds a
// protocol, and the DANFE is printed after that, so a printing failure never
// undoes an authorised invoice. A failure after the authority authorised
// (the record, the print) keeps the archived document. An attempt that got
// no answer about its document keeps the signed document with the invoice,
// and the next send sends that same document again (key, dhEmi and numeric
// code unchanged); a duplicate answer (204) then fetches the protocol and
// stores the nfeProc. A document the authority refused is made anew.
#include <QString>

#include "fiscal/emission/NFeSaidaDados.h"

namespace vvnNFe {
class TVUVeNFe;
struct TNFe;
}

struct OpcoesEnvioNFeSaida {
  int idEmpresa = 0;
  int iAmbiente = 0;
  int iFormaEmissao = 0;
  QString verProc;
  bool imprimir = true;  // the DANFE of an authorised invoice
  LancamentoEstoqueNFe lancarEstoque;
};

// An emitter in Bahia names the accountant of the setting CONTADOR_CPF as an
// authorised downloader of the document (autXML); none without the setting.
void AdicionarContadorBahia(vvnNFe::TNFe& nfe);

// True when the invoice ends authorised and recorded. Every refusal and
// failure is shown with its message.
bool EnviarNFeSaida(vvnNFe::TVUVeNFe& nfe, db::Connection& c, int idNota, const OpcoesEnvioNFeSaida& o);
