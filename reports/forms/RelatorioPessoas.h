#pragma once
// What the per-person sales reports (waiters, sellers, guides) share: the
// filters they start with, and walking a report's rows without losing the
// user's place.
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "platform/db/DataSet.h"
#include "reports/FormularioRelatorio.h"
#include "reports/SlipTexto.h"

namespace rel {

// The two days (today and today), the cash session number (digits only) and
// a list lookup of people with its "X" button, which clears it (key -1).
struct FiltrosPessoa {
  QDateEdit* inicio;
  QDateEdit* fim;
  QLineEdit* movimento;
  TLookupLista* pessoa;
  QPushButton* limpar;
};
FiltrosPessoa CriarFiltrosPessoa(QWidget* pai, const QString& nomeLookup);
// The same into a form's own fields (and back).
struct CamposPessoa {
  QDateEdit*& inicio;
  QDateEdit*& fim;
  QLineEdit*& movimento;
  TLookupLista*& pessoa;
  QPushButton*& limpar;
};
FiltrosPessoa CriarFiltrosPessoa(QWidget* pai, const QString& nomeLookup, const CamposPessoa& campos);
// Those filters in a report's filter panel from its first column: the days,
// the session, the person under `rotulo` and its "X".
void ColocarFiltrosPessoa(QGridLayout* grade, const FiltrosPessoa& f, const QString& rotulo);

// The heading of a slip printed now by the session's operator for the days.
CabecalhoSlip CabecalhoSessao(const QDate& inicio, const QDate& fim);

// Every record from the first with the grid's updates held, then the current
// record put back where it was (also when `linha` raises).
void PercorrerLinhas(db::DataSet& dados, const std::function<void(db::DataSet&)>& linha);

}  // namespace rel
