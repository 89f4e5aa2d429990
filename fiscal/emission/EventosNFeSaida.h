#pragma once
// What the outgoing NF-e form does with an invoice after or around its
// authorisation: cancellation (event 110111), correction letter (CC-e, event
// 110110), the e-mail of DANFE and XML, the import of a quote into a new
// invoice, and the stock posting that authorisation and cancellation trigger.
//
// The form (TfrmNFe) keeps the list and the component; these routines take
// the current row's id and read what they need themselves, so the form's
// handlers only call them and list again afterwards.
#include <QString>

class QWidget;
class TNFeSaida;

namespace db {
class Connection;
}
namespace vvnNFe {
class TVUVeNFe;
}

namespace nfesaida {

struct AcaoNFe {
  QWidget* dono = nullptr;   // parent of the boxes and dialogs
  TNFeSaida& nfe;            // the form's component, as ConfiguraVUVENFE left it
  db::Connection& c;         // the main connection
  bool configOk = false;     // b_config_nfe_ok
  int idNota = 0;            // id_nota_saida of the current row; 0 without a row
};

void CancelarNFeSaida(const AcaoNFe& a);       // "Cancelar"
void CartaCorrecaoNFeSaida(const AcaoNFe& a);  // "Carta de correção"
void EnviarEmailNFeSaida(const AcaoNFe& a);    // "Email"

// "Importar Orçamento": the new invoice's id, 0 when nothing was imported.
int ImportarOrcamentoNFeSaida(QWidget* dono, db::Connection& c);

// The import itself, without the search and the boxes: the quote's lines
// become a new invoice in state 0 with its taxes and totals calculated as the
// editors calculate them and its total brought to the quote's, all in one
// transaction under the company's invoice-numbering lock (the number is
// taken there, the id comes from the insert). `cfopPadrao` is the invoice's
// CFOP and that of lines whose product has none. A quote without lines gives
// id 0; one an invoice already refers to gives id 0 and that invoice's number.
struct ImportacaoOrcamento {
  int idNota = 0;
  QString notaExistente;
};
ImportacaoOrcamento GravarImportacaoOrcamento(db::Connection& c, int idOrcamento, const QString& cfopPadrao);

// Posts the invoice's items to stock: movement "S" an exit, "E" an entry.
// Fits LancamentoEstoqueNFe, the stock step of AutorizaNFE.
void LancarEstoqueNFeSaida(db::Connection& c, int idNota, const QString& movimento);

// The authority's protocol query for the key: true when it answers 100
// (authorised). The component's failure raises.
bool NFeAutorizadaNaSefaz(vvnNFe::TVUVeNFe& nfe, const QString& chave);

}  // namespace nfesaida
