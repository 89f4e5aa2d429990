/*
 * Both dialogs only hand the shared line forms the table prefix nota_saida, the keys id_nota and
 * id_tabela, and their own texts, so what they do when loading or saving lies in those base
 * classes.
 */
#include "fiscal/emission/forms/TfrmDetalheNotaSaidaLinhas.h"

TfrmDetalheNotaSaidaDocReferenciado::TfrmDetalheNotaSaidaDocReferenciado(QWidget* owner, int id_nota, int id_tabela)
    : TfrmDetalheNotaDocReferenciado(owner, QStringLiteral("nota_saida"), id_nota, id_tabela,
                                     QStringLiteral("Nota Fiscal de Saída - Documento Referenciado"),
                                     QStringLiteral("Tipo")) {}

// The three labels are passed by position, so their order has to stay number, value, due date.
TfrmDetalheNotaSaidaDuplicata::TfrmDetalheNotaSaidaDuplicata(QWidget* owner, int id_nota, int id_tabela)
    : TfrmDetalheNotaDuplicata(owner, QStringLiteral("nota_saida"), id_nota, id_tabela,
                               QStringLiteral("Nota Fiscal de Saída - Duplicata"),
                               {QStringLiteral("Número Duplicata"), QStringLiteral("Valor"), QStringLiteral("Vencimento")}) {}
