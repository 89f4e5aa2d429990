#pragma once
// The authorities' rejection rules an NF-e or NFC-e is checked against before
// it is sent. Each rule carries the authority's rejection code and text; all
// of them run, every failure adds its text (CR LF after each), and the report
// is "Erro(s) nas Regras de negócios da nota: <nNF>" CR LF and the texts.
//
//   vvnNFe::InstalarRegrasNegocioNFe();        // once, at the program's start
//   if (!nota.ValidarRegrasdeNegocios()) mostrar(nota.ErroRegrasdeNegocios());
//
// The rules are one table (RegrasNegocioNFe.cpp): code, scope (model, layout
// window, finalities), the list it runs over (none, instalments, authorised
// downloaders, items, an item's batches or medicines, payments), the failing
// condition and the text, in the authorities' order; one runner walks it.
// The check reads the document and the component's configuration only.
#include <QString>

namespace vvnNFe {

class NotaFiscal;

// The check of one document: true when no rule failed; Erros gets the report
// (empty when all passed).
bool ValidarRegrasNegocioNFe(NotaFiscal& nota, QString& Erros);

// Puts ValidarRegrasNegocioNFe behind NotaFiscal::ValidarRegrasdeNegocios.
void InstalarRegrasNegocioNFe();

}  // namespace vvnNFe
