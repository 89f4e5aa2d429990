#pragma once
// The cancellation tickets: when a sale or an item is cancelled the audit row
// is always written, and the ticket is printed only on computers set to print
// cancellations (configuracao.ini [GERAL] IMPRIMIR_CANCELAMENTOS): the sale's
// on the printer its caller names ("CAIXA"), an item's on the production
// printer of its product (MATERIAIS.MAT_021; COZINHA for a product without
// one), so the kitchen or bar stops making it.
//
// Width: the printer's COLUNAS (48 when missing), texts centred in it; the
// rule is 32 hyphens on a printer of 32 or 42 columns, 48 on any other.
#include <QDateTime>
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
// cancellations, that is when a ticket is due. A printer that cannot be set up
// prints nothing (the status bar says why); a print error is written to the
// daily log and shown, and does not reach the caller: the cancellation stands.
bool ImprimirTicketCancelamentoVenda(int idVenda, const QString& sJustificativa, const QString& sImpressora,
                                     double dValor);
bool ImprimirTicketCancelamentoItem(int idVenda, int iItem, int idMaterial, const QString& sOrigem,
                                    const QString& sDescricao, const QString& sJustificativa, double dValor,
                                    double dQtde);

// ----- the ticket texts (no database, no settings)

// The printer of an item's ticket: the product's sector printer, COZINHA when
// the product has none (sector 0 or less, or an extra printer that no longer exists).
QString ImpressoraCancelamentoItem(int idMaterial);
// The rule of a cancellation ticket for the printer's columns, without line break.
QString RegraCancelamento(int colunas);

struct DadosCancelamento {
  int colunas = 48;     // COLUNAS of the printer
  QDateTime agora{};    // the computer's date and time
  QString usuario{};    // the session user's name
};
QString MontarTicketCancelamentoVenda(const DadosCancelamento& d, int idVenda, const QString& sJustificativa,
                                      double dValor);
QString MontarTicketCancelamentoItem(const DadosCancelamento& d, int idVenda, int iItem, const QString& sOrigem,
                                     const QString& sDescricao, double dQtde);
