#pragma once
// The two small line dialogs of the incoming-invoice editor (the shared line
// dialogs of fiscal/emission/forms/TfrmDetalheNotaLinhas.h over nota_entrada):
// the referenced fiscal documents (TfrmDetalheNotaEntradaDocReferenciado) and
// the instalments (TfrmDetalheNotaEntradaDuplicata). Registered by name with
// {id_nota, id_tabela} (id_tabela 0: a new line numbered after the invoice's last).
#include "fiscal/emission/forms/TfrmDetalheNotaLinhas.h"

class TfrmDetalheNotaEntradaDocReferenciado : public TfrmDetalheNotaDocReferenciado {
  Q_OBJECT
 public:
  TfrmDetalheNotaEntradaDocReferenciado(QWidget* owner, int id_nota, int id_tabela);
};

class TfrmDetalheNotaEntradaDuplicata : public TfrmDetalheNotaDuplicata {
  Q_OBJECT
 public:
  TfrmDetalheNotaEntradaDuplicata(QWidget* owner, int id_nota, int id_tabela);
};
