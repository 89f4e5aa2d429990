#pragma once
// Registers the stock forms in the form factory (shell/forms/FormFactory.h).
// TfrmMovimentoEstoque takes (product or ingredient id, kind "M" or "C"); the
// main menu's order (kind, id) is taken too. TfrmTransferenciaestoque takes
// no argument.
void RegistrarFormulariosEstoque();
