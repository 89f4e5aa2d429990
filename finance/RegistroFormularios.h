#pragma once
// Registers the cash register's forms in the form factory (shell/forms/FormFactory.h):
//   "TfrmCaixaAberturaFechamento"  args: the mode ("A", "F" or "R") and, for "R", the session id
//   "TfrmCaixaStatus"              args: pFiltraCaixa and pRelatorioCaixa (the main menu's
//                                  true and false when none are given)
//   "TfrmConsCondicaoPagamento"    the payment terms (owner only)
//   "TfrmDetalheCondicaoPagamento" args: the term's id (0: a new one)
//   "TfrmContasareceberinclusao"   the receivable entry (owner only)
//   "TfrmControleContasReceberFiado" the receivables control (owner only)
//   "TfrmContasReceberFiadoPagamento" args: the receivable ids (a list) and the caller's user
//   "TfrmListaProdutosReceber"     args: the sale id
//   "TfrmListaPgtoReceber"         args: the receivable id
void RegistrarFormulariosFinanceiro();
