#pragma once
// Registers the outgoing-invoice editor and its line dialogs by class name:
// TfrmDetalheNotaSaida {id_usuario_nota, id_nota_saida},
// TfrmDetalheNotaSaidaItem, TfrmDetalheNotaSaidaDocReferenciado and
// TfrmDetalheNotaSaidaDuplicata {id_nota, id_tabela}; and the outgoing NF-e
// list TfrmNFe (no arguments).
void RegistrarFormulariosNotaSaida();
