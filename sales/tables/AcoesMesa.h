#pragma once
// The registration of the order entry's action dialogs (prepayments, total
// discount, service charge) and of the pre-bill forms, and the bill's mark on
// the sale that every pre-bill caller writes after a print.
#include <QString>

// Registers TfrmControleMesaPagamentoAntecipado (sender, id_venda, modo_touch,
// VlrTotalVenda, host), TfrmControleMesaPagamentoAntecipadoNovo (sender,
// id_venda, id_usuario, valor_maximo, modo_touch, host), TfrmDescontoTotal and
// TfrmComissao (owner only), and installs the pre-bill forms (RegistrarPreContas).
void RegistrarFormulariosAcoesMesa();

// After a printed bill, in one transaction: state 21 (MarcarVendaConta), the
// user who asked for it (ID_USUARIO_CONTA) and the upload mark. A sale that is
// no longer open (closed or cancelled on another terminal since the print was
// asked for) is not touched: false.
bool MarcarContaImpressa(int idVenda);

// The table commands that change a sale (its order entry, the bill) act only
// on an open sale (any state but 1, 2, 3 and 15). A paid sale still linked to its table (state
// 15, waiting to be released) or one closed or cancelled on another terminal
// gets the message below and stays as it is. `situacao` is the state as the
// map shows it (15 for a closed sale waiting for its release).
bool VendaMesaAberta(int situacao);
// The sale's state as the map shows it, read now (-1 when there is none).
int SituacaoVendaMesa(int idVenda);
void AvisarVendaMesaEncerrada(int situacao);
