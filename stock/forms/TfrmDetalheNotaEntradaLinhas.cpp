/*
 * Binds the shared dialogs for referenced documents and instalments to the nota_entrada tables:
 * each constructor hands the base class only that table name, the ids and a title, and all
 * behaviour stays there.
 */
#include "stock/forms/TfrmDetalheNotaEntradaLinhas.h"

TfrmDetalheNotaEntradaDocReferenciado::TfrmDetalheNotaEntradaDocReferenciado(QWidget* owner, int id_nota_, int id_tabela)
    : TfrmDetalheNotaDocReferenciado(owner, QStringLiteral("nota_entrada"), id_nota_, id_tabela,
                                     QStringLiteral("Nota Fiscal de Entrada - Documento Referenciado"), QString()) {}

TfrmDetalheNotaEntradaDuplicata::TfrmDetalheNotaEntradaDuplicata(QWidget* owner, int id_nota_, int id_tabela)
    : TfrmDetalheNotaDuplicata(owner, QStringLiteral("nota_entrada"), id_nota_, id_tabela,
                               QStringLiteral("Nota Fiscal de Entrada - Duplicata"), {}) {}
