#pragma once
// The two small line dialogs of an invoice editor, over one line of their
// table keyed by the invoice and the line number (id_tabela 0: a new line
// numbered after the invoice's last, active): the referenced fiscal
// documents and the instalments. One pair of classes serves every invoice
// kind: `nota` names the header table ("nota_entrada"), whose key column is
// id_<nota> and whose line tables are <nota>_doc_referenciado and
// <nota>_duplicata.
//
// Each invoice kind has its pair (stock/forms/TfrmDetalheNotaEntradaLinhas.h,
// fiscal/emission/forms/TfrmDetalheNotaSaidaLinhas.h), registered by name with
// {id_nota, id_tabela}.
#include "shell/forms/TfrmModeloCadastroSimples.h"

class TfrmDetalheNotaLinha : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  TfrmDetalheNotaLinha(QWidget* owner, const QString& nota, int id_nota, const QString& tabela, const QString& colunas);
  int id_nota = 0;
  void qrCadastroNewRecord() override;
  void FormKeyPress(int& Key) override;

 protected:
  // Opens the line (new or in edit mode); the child calls it after its controls.
  void abrir(int id_tabela);
  QString nota_, chave_, tabela_;
};

class TfrmDetalheNotaDocReferenciado : public TfrmDetalheNotaLinha {
  Q_OBJECT
 public:
  // rotulo_tipo: the label of the type field (empty: the column's name).
  TfrmDetalheNotaDocReferenciado(QWidget* owner, const QString& nota, int id_nota, int id_tabela, const QString& titulo,
                                 const QString& rotulo_tipo);
  dbui::DBEdit* edItem;
  dbui::DBComboBox* cbTipoDoc;
  dbui::DBEdit* edChaveNFe;
  dbui::DBEdit* edNumeroECF;
  dbui::DBEdit* edNumeroCupom;
  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
};

class TfrmDetalheNotaDuplicata : public TfrmDetalheNotaLinha {
  Q_OBJECT
 public:
  // rotulos: the labels of number, amount and due date in the required-field
  // message (empty: the columns' names).
  TfrmDetalheNotaDuplicata(QWidget* owner, const QString& nota, int id_nota, int id_tabela, const QString& titulo,
                           const QStringList& rotulos);
  dbui::DBEdit* edItem;
  dbui::DBEdit* edNumeroDuplicata;
  dbui::DBEdit* edValor;
  dbui::DBEdit* edDataVencimento;
  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
};
