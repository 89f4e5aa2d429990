#pragma once
// The product list of the touch sale screens (the table order entry, the
// counter sale): the session company's active products that are neither of
// type 2 nor fraction parts, with their unit, the size captions and prices,
// the production printer, the weight, package and kit flags. The caller
// appends its filter line (a category or a search, " and ...") and the order;
// :EMP is the company.
#include <QString>

QString SqlProdutosTouch();
