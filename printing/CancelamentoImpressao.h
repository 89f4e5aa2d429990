#pragma once
// The cancellation tickets: when a sale or an item is cancelled the audit row
// is always written, and the ticket is printed only on computers set to print
// cancellations (configuracao.ini [GERAL] IMPRIMIR_CANCELAMENTOS).
//
// The ticket texts are not composed yet: the print step below checks the
// setting and then prints nothing (see ImprimirTicketCancelamentoVenda).
#include <QString>

// Records the sale cancellation (RegistrarCancelamentoVenda with the same sale,
// justification and total) and then prints its ticket on the printer of the
// named sector ("CAIXA" for a sale). Database errors reach the caller.
void ImprimeCancelamentoVenda(int idVenda, const QString& sJustificativa, const QString& sImpressora, double dValor);

// Records the item cancellation (RegistrarCancelamentoItem) and then prints its
// ticket on the production printer of the product. sOrigem is the table (or
// the screen) the item was cancelled on.
void ImprimeCancelamentoItem(int idVenda, int iItem, int idMaterial, const QString& sOrigem, const QString& sDescricao,
                             const QString& sJustificativa, double dValor, double dQtde);

// The print steps alone, for callers that record the audit row inside their
// own transaction and print after it committed. True when this computer prints
// cancellations, that is when a ticket is due.
bool ImprimirTicketCancelamentoVenda(int idVenda, const QString& sJustificativa, const QString& sImpressora,
                                     double dValor);
bool ImprimirTicketCancelamentoItem(int idVenda, int iItem, int idMaterial, const QString& sOrigem,
                                    const QString& sDescricao, const QString& sJustificativa, double dValor,
                                    double dQtde);
