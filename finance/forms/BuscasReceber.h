#pragma once
// The searches of the receivable forms, over the search dialog
// (TfrmBuscaRegistro): each shows it modally and returns the chosen code, or
// an invalid value when the search was cancelled.
#include <QVariant>

class QWidget;

// Active customers of the session company: code, name, corporate name,
// person kind, CPF and phone.
QVariant BuscarClienteReceber(QWidget* owner);
// Active accounts (b_pagar) of the session company with their status.
QVariant BuscarContaReceber(QWidget* owner);
// Active customers with a name, code and name only, in the dialog's
// on-account mode (the receivables control's customer filter).
QVariant BuscarClienteFiado(QWidget* owner);
// Customers of the session company with their phones and status (the credit
// dialog's customer).
QVariant BuscarClienteCrediario(QWidget* owner);
