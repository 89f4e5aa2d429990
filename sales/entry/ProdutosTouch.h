#pragma once
// The product list of the touch sale screens (the table order entry, the
// counter sale): the session company's active products that are neither of
// type 2 nor fraction parts, with their unit, the size captions and prices,
// the production printer, the weight, package and kit flags. The caller
// appends its filter line (a category or a search, " and ...") and the order;
// :EMP is the company. With `ativos` false every product of the company is
// listed, whatever its status or kind (a lookup by exact code).
// Besides: valor_unit_old (mat_008), b_exige_70pc_valor_unit and the
// company's size captions alone, legenda_p ... legenda_extra.
#include <QString>

#include "platform/db/DataSet.h"

QString SqlProdutosTouch(bool ativos = true);

// The current product of such a list in the size chosen: 'P', 'M', 'G', 'GG'
// or 'E' give its size caption as the name and that size's price; any other
// size gives its own name (descricao_old) and leaves the price.
void AplicarTamanhoProduto(db::DataSet& produtos, const QString& tamanho, QString& descricao, double& preco);

// The company's caption of the size code (empty for none or another code).
QString LegendaTamanho(db::DataSet& produtos, const QString& tamanho);

class QWidget;
// The size picker (TfrmVendaSelecaoTamanho, by class name) for the product;
// true with the chosen code, false when cancelled (or the picker is missing).
bool EscolherTamanhoProduto(QWidget* owner, int id_material, QString& tamanho);

class QPushButton;
// The picture of a category or product tile: the file `arquivo` as the
// button's icon, at most 64 pixels wide; nothing when it is empty, missing or
// no picture. True when a picture was put.
bool ColocarImagemBotao(QPushButton* botao, const QString& arquivo);
