#pragma once
// The two small line dialogs of the outgoing-invoice editor (the shared line
// dialogs of fiscal/emission/forms/TfrmDetalheNotaLinhas.h over nota_saida): the
// referenced fiscal documents (TfrmDetalheNotaSaidaDocReferenciado) and the
// duplicates (TfrmDetalheNotaSaidaDuplicata). Registered by name with
// {id_nota, id_tabela} (id_tabela 0: a new line numbered after the invoice's last).
#include "fiscal/emission/forms/TfrmDetalheNotaLinhas.h"

class TfrmDetalheNotaSaidaDocReferenciado : public TfrmDetalheNotaDocReferenciado {
  Q_OBJECT
 public:
  TfrmDetalheNotaSaidaDocReferenciado(QWidget* owner, int id_nota, int id_tabela);
};

class TfrmDetalheNotaSaidaDuplicata : public TfrmDetalheNotaDuplicata {
  Q_OBJECT
 public:
  TfrmDetalheNotaSaidaDuplicata(QWidget* owner, int id_nota, int id_tabela);
};
