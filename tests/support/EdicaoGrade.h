#pragma once
// Editing a grid cell as a user does: the cell's editor opened in place, the
// text typed (or the list entry chosen, or the date set) and Enter pressed,
// so the grid's delegate writes it into the record.
//
//   kvtest::EditarCelula(*f.grdParcelas, 0, "valor", "30,00");
#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/db/DBGrid.h"

namespace kvtest {

// The column of a field in the grid; -1 when it has none.
inline int ColunaDaGrade(dbui::DBGrid& g, const QString& campo) {
  for (int c = 0; c < g.gridModel()->ColumnCount(); ++c)
    if (g.gridModel()->Columns(c).FieldName.compare(campo, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

// Whether the grid lets the user edit that cell.
inline bool CelulaEditavel(dbui::DBGrid& g, int linha, const QString& campo) {
  const QModelIndex idx = g.gridModel()->index(linha, ColunaDaGrade(g, campo));
  return idx.isValid() && (g.gridModel()->flags(idx) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
}

// Opens the cell's editor, puts `texto` into it and presses Enter. False when
// no editor opened. A list takes the entry of that text, a date box "dd/MM/yyyy".
inline bool EditarCelula(dbui::DBGrid& g, int linha, const QString& campo, const QString& texto) {
  const QModelIndex idx = g.gridModel()->index(linha, ColunaDaGrade(g, campo));
  if (!idx.isValid()) return false;
  g.setCurrentIndex(idx);
  // The editor is the viewport's new child (closed editors wait for their deletion).
  const QList<QWidget*> antes = g.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  g.edit(idx);
  QWidget* editor = nullptr;
  for (QWidget* w : g.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!antes.contains(w) && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w)))
      editor = w;
  if (!editor) return false;
  if (auto* cb = qobject_cast<QComboBox*>(editor))
    cb->setCurrentIndex(cb->findText(texto));
  else if (auto* de = qobject_cast<QDateEdit*>(editor))
    de->setDate(QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")));
  else
    qobject_cast<QLineEdit*>(editor)->setText(texto);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(editor, &enter);
  // The delegate commits and closes the editor through a queued call.
  QCoreApplication::sendPostedEvents(g.itemDelegate(), QEvent::MetaCall);
  return true;
}

}  // namespace kvtest
