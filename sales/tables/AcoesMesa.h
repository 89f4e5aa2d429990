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
// user who asked for it (ID_USUARIO_CONTA) and the upload mark.
void MarcarContaImpressa(int idVenda);
