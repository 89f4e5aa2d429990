#pragma once
// TfrmEtiquetaProduto ("Etiqueta"): price labels for products. The operator
// lists products (one barcode, or every active product of the session company
// when the field is empty) with a label price and a number of copies, ticks the
// rows to print, picks a label template of the folder Relatorios/Etiquetas of
// the program folder (catalog/LayoutEtiqueta.h) and gets the labels as a PDF in
// the preview (TfrmVisualizaEtiqueta), from which they go to a printer.
// "Editar" opens the chosen template in the system's editor.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "catalog/LayoutEtiqueta.h"
#include "platform/db/MemTable.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmEtiquetaProduto : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmEtiquetaProduto(QWidget* owner);
  ~TfrmEtiquetaProduto() override;

  // The template folder: Relatorios/Etiquetas of the program folder.
  static QString PastaModelos();

  QString NomedoFR3;  // the chosen template file (full path), empty until one is clicked
  QString ArquivoPdf;  // where "Imprimir" writes the labels

  QLineEdit* edCodProduto;
  QPushButton* btPesquisarProduto;
  QLabel* lbNomeProduto;
  QLineEdit* edCopias;     // whole number, 1 to 1000
  TCampoValor* edtPreco;
  TBotaoPainel* btInserir;
  dbui::DBGrid* cxGrid;
  QGroupBox* gbFormato;    // " Formato de Etiqueta "
  QListWidget* lbModelos;  // the template files
  TBotaoPainel* btMarcar;
  TBotaoPainel* btDesmarcar;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btLimpar;
  TBotaoPainel* btEditar;
  TBotaoPainel* btSair;

  std::shared_ptr<db::MemTable> CdsProdutos;  // "marcado": the tick column
  std::shared_ptr<db::MemTable> cdsEtiqueta;  // one record per printed label
  dbui::DataSource* dsProdutos;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void edCodProdutoExit();
  void btPesquisarProdutoClick();
  void btInserirClick();
  void lbModelosClick();
  void btMarcarClick();
  void btDesmarcarClick();
  void btLimparClick();
  void btEditarClick();
  void btImprimirClick();
  void btSairClick();
  // The template list read again from the folder.
  void AtualizarModelos();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void criarTabelas();
  void marcar(bool marcado);
  DadosEtiqueta dadosEmpresa() const;
};
