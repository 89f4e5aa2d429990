/*
 * Opens the product form by class name and fills combo boxes whose item data carries each row's
 * key, which CodigoEscolhido reads back.
 */
#include "shell/forms/ApoioFormularios.h"

#include <QComboBox>

#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"

std::unique_ptr<QDialog> CriarCadastroProduto(QWidget* dono, int idMaterial) {
  return CriarFormulario(EmpresaEhMercado() ? QStringLiteral("TfrmCadProdutoLoja") : QStringLiteral("TfrmDetalheProduto"),
                         dono, {idMaterial});
}

void PreencherLista(QComboBox* combo, db::DataSet& lista) {
  combo->clear();
  for (lista.First(); !lista.Eof(); lista.Next())
    combo->addItem(lista.FieldByName(QStringLiteral("descricao")).AsString(),
                   lista.FieldByName(QStringLiteral("codigo")).Value());
  // Qt selects the first item added to an empty combo by itself, so the choice is cleared after
  // the loop.
  combo->setCurrentIndex(-1);
}

QVariant CodigoEscolhido(const QComboBox* combo) {
  const int i = combo->currentIndex();
  if (i < 0) return QVariant();
  const QVariant v = combo->itemData(i);
  return v.isNull() ? QVariant() : v;
}
