/*
 * Pairs a list dialog with a record dialog that can also be opened by itself through its static
 * Exibir. The event handlers are public, so callers can drive a form without clicks. In both
 * classes showEvent leads to FormShow, which prepares the private objects the other methods use.
 */
#pragma once
// The production-printer registry: the list form and the record form of the
// IMPRESSORA rows, on the program's shared connection.
#include <QDialog>
#include <memory>

#include "sync/shell/Impressora.h"
#include "sync/shell/ORM.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
namespace dev {
// Incomplete here, which is why the record form's destructor is defined in the .cpp.
class PosPrinter;
}

class TfrmCadastrarImpressora : public QDialog {
 public:
  // pIdentificador -1 (or 0) for a new printer.
  explicit TfrmCadastrarImpressora(QWidget* owner, int pIdentificador = -1);
  ~TfrmCadastrarImpressora() override;

  static void Exibir(int pIdentificador);
  static void Exibir() { Exibir(-1); }

  void FormShow();
  void FormClose();
  void btGravarClick();
  // After a first save of a new printer this is the id of the row written.
  int Identificador() const { return FIdentificador; }

  QGroupBox* gbConfiguracao = nullptr;
  QLineEdit* edtNome = nullptr;
  QComboBox* cbxModelo = nullptr;
  QComboBox* cbxPorta = nullptr;
  QSpinBox* seColunas = nullptr;
  QSpinBox* seEspacos = nullptr;
  QComboBox* cbxPagCodigo = nullptr;
  QSpinBox* seBuffer = nullptr;
  QSpinBox* seLinhasPular = nullptr;
  QCheckBox* cbTraduzirTags = nullptr;
  QCheckBox* cbIgnorarTags = nullptr;
  QCheckBox* cbControlePorta = nullptr;
  QCheckBox* cbCortarPapel = nullptr;
  QPushButton* btTestar = nullptr;
  QPushButton* btGravar = nullptr;
  QPushButton* btCancelar = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  // Zero or less until the printer has a row.
  int FIdentificador;
  // Lives from FormShow to FormClose; null outside that span.
  std::unique_ptr<dev::PosPrinter> VUVePosPrinter1;
};

class TfrmListagemImpressora : public QDialog {
 public:
  explicit TfrmListagemImpressora(QWidget* owner);
  ~TfrmListagemImpressora() override;

  static void Exibir();

  void FormShow();
  void btnNovoClick();
  void btnEditarClick();
  // Reads the list again.
  void Atualizar();

  QTabWidget* rbArquivo = nullptr;  // the "Arquivo" tab of the ribbon
  QPushButton* btnNovo = nullptr;
  QPushButton* btnEditar = nullptr;
  QTableWidget* gridImpressoras = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Null until FormShow has run.
  std::unique_ptr<TDAO<TImpressora>> FDAO;
};
