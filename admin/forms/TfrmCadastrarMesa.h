#pragma once
// TfrmCadastrarMesa ("Cadastrar Mesa"): the restaurant tables of MESA — code,
// description and table number. Codes and numbers are unique over every
// company; a new table belongs to the session's company.
//
// Editing a table keeps the row being edited (its code and company): the save
// writes the typed code, description and number into that row, so a changed
// code moves the table to the new code instead of updating nothing.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"

class TfrmCadastrarMesa : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCadastrarMesa(QWidget* owner = nullptr);
  ~TfrmCadastrarMesa() override;

  std::shared_ptr<db::Query> qrMesa;
  dbui::DataSource* dsMesa;
  dbui::DBGrid* cxGridMesa;
  QLineEdit* edCodigo;
  QLineEdit* edDescricao;
  QLineEdit* edNumero;
  QPushButton* btSalvar;
  QPushButton* btNovo;
  QPushButton* btEditar;   // the edit button of the current row
  QPushButton* btExcluir;  // the delete button of the current row
  QPushButton* btCancelar;

  bool FEditar = false;  // the edits hold an existing table

  void FormShow();
  void btNovoClick();
  void btSalvarClick();
  void btEditarClick();
  void btExcluirClick();
  void cxGridMesaDblClick();
  void btCancelarClick();

  int ShowModal();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QString ProximoCodigoMesa();
  bool CodigoMesaExiste(int codigo);
  bool NumeroMesaExiste(int numero);
  // Whether the table being edited holds a sale (its open sale names it by its code).
  bool MesaEditadaOcupada();
  void IncluirMesa(int codigo, const QString& descricao, int numero);
  int AlterarMesa(int codigo, const QString& descricao, int numero);
  void abrirLista();

  // The row being edited.
  int editadoCodigo_ = 0;
  int editadoEmpresa_ = 0;
  bool mostrado_ = false;
};
