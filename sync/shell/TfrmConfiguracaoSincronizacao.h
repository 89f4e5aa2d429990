#pragma once
// The settings of the branch exchange: the switch of company 1 and the pairs
// of folders (empresa_sincronizacao), on the program's shared connection.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmConfiguracaoSincronizacao : public QDialog {
 public:
  explicit TfrmConfiguracaoSincronizacao(QWidget* owner);

  void FormShow();
  void ckSincronizacaoClick();
  void btAdicionarClick();
  void btEditarClick();
  void btGravarClick();
  void btRemoverClick();
  void btPastaSaidaClick();
  void btPastaEntradaClick();
  // The grid moved: the fields show the row.
  void gridPares_RowChange();
  int IdAtual() const { return FId; }
  bool Editando() const { return FEditando; }

  QLineEdit* edtDescricao = nullptr;
  QLineEdit* edtPastaSaida = nullptr;
  QLineEdit* edtPastaEntrada = nullptr;
  QPushButton* btPastaSaida = nullptr;
  QPushButton* btPastaEntrada = nullptr;
  QCheckBox* ckSincronizacao = nullptr;
  QTableWidget* gridPares = nullptr;
  QPushButton* btRemover = nullptr;
  QPushButton* btGravar = nullptr;
  QPushButton* btAdicionar = nullptr;
  QPushButton* btEditar = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void lerConfiguracao();
  void lerPares();
  void editar(bool limpar);
  void fimEdicao();
  QString escolherPasta(const QString& atual);

  bool FEditando = false;
  int FId = 0;
};
