#pragma once
// Registers the cash register's forms in the form factory (shell/forms/FormFactory.h):
//   "TfrmCaixaAberturaFechamento"  args: the mode ("A", "F" or "R") and, for "R", the session id
//   "TfrmCaixaStatus"              args: pFiltraCaixa and pRelatorioCaixa (the main menu's
//                                  true and false when none are given)
void RegistrarFormulariosFinanceiro();
