#pragma once
// Registers the printing forms in the form factory (shell/forms/FormFactory.h):
// TfrmVisualizaRelatorioTexto, created with its owner, the printer section and
// the tagged text (args: section, text), for the kitchen ticket preview of the
// main form, the cash reports, the bill of the comanda closing and the stock
// transfer.
void RegistrarFormulariosImpressao();
