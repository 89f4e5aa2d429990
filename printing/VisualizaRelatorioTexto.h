#pragma once
// "Visualização do relatório": a receipt or report composed in the printer tag
// language, shown as plain text before it is printed. "Confirmar" prints the
// text on the printer section it was made for; "Cancelar" closes.
//
//   TfrmVisualizaRelatorioTexto frm(this, "CAIXA", texto);
//   frm.ShowModal();
#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

class TfrmVisualizaRelatorioTexto : public QDialog {
 public:
  TfrmVisualizaRelatorioTexto(QWidget* sender, const QString& impressora, const QString& str_impressao);

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* btConfirma = nullptr;
  QPushButton* btCancelar = nullptr;

  // Prints the received text on the printer and closes (also when the printer
  // cannot be set up).
  void btConfirmaClick();
  void btCancelarClick();

  // The preview text: rules as lines of "-" and "=" of the line width, every
  // other "<" ... ">" removed.
  QString removeTagsVUVE(const QString& str_imp) const;

  const QString& impressora() const { return impressora_; }
  const QString& textoImpressao() const { return str_impressao_; }
  int numero_colunas() const { return numero_colunas_; }

  // Shows the form modally (ExibirModal) and returns the dialog result.
  int ShowModal();

 private:
  QString str_impressao_;
  QString impressora_;
  int numero_colunas_ = 48;
};
