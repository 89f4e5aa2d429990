#pragma once
// Form helpers that screens of several subsystems share: the product record
// form opened by name for the company's line of business, and the reference
// lists shown in plain combo boxes.
#include <QDialog>
#include <QVariant>
#include <memory>

#include "platform/db/DataSet.h"

class QComboBox;
class QWidget;

// The product record form of the company's line of business: TfrmCadProdutoLoja
// when EmpresaEhMercado, else TfrmDetalheProduto, created through the form
// factory for the product (0: a new product), not yet shown.
std::unique_ptr<QDialog> CriarCadastroProduto(QWidget* dono, int idMaterial);

// ----- reference lists in plain combo boxes
// The rows of an open list query (key "codigo", text "descricao") as the
// combo's items, the key as item data; nothing chosen afterwards.
void PreencherLista(QComboBox* combo, db::DataSet& lista);
// The key of the chosen item (invalid when none is chosen or it has no key).
QVariant CodigoEscolhido(const QComboBox* combo);
