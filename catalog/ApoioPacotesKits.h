#pragma once
// What the package and kit registers share: the product field of their items
// (the typed barcode or exact name looked up in MATERIAIS, the search dialog
// over the company's active products), the name prompt of a copy and their
// read-only lists.
#include <QString>
#include <QVector>
#include <optional>
#include <utility>

#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"

class QLineEdit;
class QPushButton;
class QWidget;

struct ProdutoDigitado {
  int id = -1;        // mat_001
  QString nome;       // mat_003
  double preco = 0.0;  // mat_008, the default price inside a package
};

// The product whose barcode (mat_004) or name (mat_003) is exactly the typed
// text, the text bound as a parameter; any company and status, the session
// company's first. Nothing for an empty text or when no product matches.
std::optional<ProdutoDigitado> LocalizarProdutoDigitado(const QString& texto);

// The generic search dialog over the session company's active products, the
// typed text already in its search box. The chosen product's barcode (empty
// when it has none); nothing when cancelled.
std::optional<QString> PesquisarProdutoItem(QWidget* dono, const QString& texto);

// The name of a copy: an input box with the caption and prompt and an empty
// default. An empty answer (or cancel) shows "É necessário informar o nome do
// pacote" and gives nothing.
std::optional<QString> PerguntarNomeCopia(const QString& caption, const QString& prompt);

// A read-only list over the source: the columns (field, caption) in this order,
// no sorting, no text over an empty list, the double click given.
dbui::DBGrid* CriarListaSomenteLeitura(QWidget* pai, dbui::DataSource* fonte,
                                       const QVector<std::pair<QString, QString>>& colunas);

// The product field of an item (upper case) with its search button beside it,
// in one widget.
QWidget* CriarCampoProduto(QWidget* pai, QLineEdit*& campo, QPushButton*& botaoBusca);
