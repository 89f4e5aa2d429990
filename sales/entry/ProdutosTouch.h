#pragma once
// The product list of the touch sale screens (the table order entry, the
// counter sale): the session company's active products that are neither of
// type 2 nor fraction parts, with their unit, the size captions and prices,
// the production printer, the weight, package and kit flags. The caller
// appends its filter line (a category or a search, " and ...") and the order;
// :EMP is the company.
#include <QString>

#include "platform/db/DataSet.h"

QString SqlProdutosTouch();

// The current product of such a list in the size chosen: 'P', 'M', 'G', 'GG'
// or 'E' give its size caption as the name and that size's price; any other
// size gives its own name (descricao_old) and leaves the price.
void AplicarTamanhoProduto(db::DataSet& produtos, const QString& tamanho, QString& descricao, double& preco);
