#pragma once
// The two small line dialogs of the outgoing-invoice editor, over one line of
// their table keyed by the invoice and the line number (id_tabela 0: a new
// line numbered after the invoice's last): the referenced fiscal documents
// (TfrmDetalheNotaSaidaDocReferenciado) and the duplicates
// (TfrmDetalheNotaSaidaDuplicata). Registered by name with {id_nota, id_tabela}.
#include "shell/forms/TfrmModeloCadastroSimples.h"

// What the two dialogs share: the line's query, keys and new-line defaults.
class TfrmDetalheNotaSaidaLinha : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  TfrmDetalheNotaSaidaLinha(QWidget* owner, int id_nota, const QString& tabela, const QString& colunas);
  int id_nota_saida = 0;
  void qrCadastroNewRecord() override;
  void FormKeyPress(int& Key) override;

 protected:
  // Opens the line (new or in edit mode); the child calls it after its controls.
  void abrir(int id_tabela);
  QString tabela_;
};

class TfrmDetalheNotaSaidaDocReferenciado : public TfrmDetalheNotaSaidaLinha {
  Q_OBJECT
 public:
  TfrmDetalheNotaSaidaDocReferenciado(QWidget* owner, int id_nota, int id_tabela);
  dbui::DBComboBox* cbTipoDoc;
  dbui::DBEdit* edChaveNFe;
  dbui::DBEdit* edNumeroECF;
  dbui::DBEdit* edNumeroCupom;
  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
};

class TfrmDetalheNotaSaidaDuplicata : public TfrmDetalheNotaSaidaLinha {
  Q_OBJECT
 public:
  TfrmDetalheNotaSaidaDuplicata(QWidget* owner, int id_nota, int id_tabela);
  dbui::DBEdit* edNumeroDuplicata;
  dbui::DBEdit* edValor;
  dbui::DBEdit* edDataVencimento;
  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
};
