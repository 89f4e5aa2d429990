#pragma once
// The NFC-e numbers taken by an attempt that left no document the authority
// holds (table nfce_numero_pendente): an attempt that never reached it, an
// answer lost and the key unknown to the authority, a refused document whose
// number could not go back because a later one was already taken. Each waits
// to be voided from the voiding form; one whose attempt never reached the
// authority (reaproveitavel) is taken again by the next NFC-e of the same
// sale, usually its contingency document. A number is so never lost and never
// issued twice.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Connection;
}

struct NumeroPendenteNFCe {
  int id = 0;
  int empresa = 0;
  QString terminal;  // the terminal whose counter took it; empty: the company's
  int serie = 0;
  int numero = 0;
  int venda = 0;
  QString motivo;
  QDateTime data;
  bool reaproveitavel = false;
};

// Records a number to void (again, when the sale had taken it back). Never
// raises: a failure goes to the day's log with the number, the series and the
// reason, so the operator still finds it.
void RegistrarNumeroPendenteNFCe(db::Connection& c, const NumeroPendenteNFCe& n);
// Takes back the number a failed attempt of that sale left on that counter
// (empresa, terminal) when its attempt never reached the authority; false
// when there is none. The row is marked taken under its lock, so two closings
// never take the same one.
bool TomarNumeroPendenteDaVenda(db::Connection& c, int empresa, const QString& terminal, int venda,
                                NumeroPendenteNFCe& n);
// The numbers of that company and series waiting to be voided, in order.
QList<NumeroPendenteNFCe> NumerosPendentesNFCe(db::Connection& c, int empresa, int serie);
// Marks the waiting numbers first..last of that company and series voided.
void MarcarNumerosInutilizadosNFCe(db::Connection& c, int empresa, int serie, int primeiro, int ultimo);
// The numbers as runs of consecutive ones (first, last), in order.
QList<QPair<int, int>> FaixasConsecutivas(QList<int> numeros);
