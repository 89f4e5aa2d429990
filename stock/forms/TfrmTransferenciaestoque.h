#pragma once
// TfrmTransferenciaestoque ("Transferência de Estoque"): moves quantities of
// products, or of ingredients, from one stock sector of the company to another.
// Opened only after a user holding b_permite_transferencia_estoque identified
// himself; that user signs the ticket and is recorded on every movement.
//
// "Novo" starts composing a list in memory (nothing is written before
// "Confirmar Transferência"); each insert takes the origin list's row of the
// typed code with its quantity, after ten checks. Confirming writes every
// row's exit and entry together (stock/TransferenciaEstoque.h), then shows the
// ticket in the text preview for the cashier printer. The page "Itens
// Transferidos" lists past transfers of a sector and day with their items.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"
#include "stock/TransferenciaEstoque.h"

class TfrmTransferenciaestoque : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmTransferenciaestoque(QWidget* owner);
  ~TfrmTransferenciaestoque() override;

  int id_usuario = 0;
  QString nome_usuario;
  int numero_colunas_impressora = 48;

  QTabWidget* pgPrincipal;
  QWidget* tsTransferencia;     // "Transferência"
  QWidget* tsItensTransferidos; // "Itens Transferidos"

  // ----- composing
  TBotaoPainel* btNovo;                   // "Novo"
  TBotaoPainel* btConfirmarTransferencia; // "Confirmar Transferência"
  TBotaoPainel* btCancelarTransferencia;  // "Cancelar Transferência"
  QDateEdit* edData;
  QTimeEdit* edHora;
  QComboBox* cbSetorOrigem;
  QComboBox* cbSetorDestino;
  QComboBox* cbTipoEstoque;  // "TIPO ESTOQUE": "PRODUTOS", "INGREDIENTES"
  QLineEdit* edCodigo;
  QPushButton* btPesquisar;
  QLabel* lbDescricao;
  TCampoValor* edQuantidade;
  QPushButton* btInserir;
  dbui::DBGrid* grdEstoqueOrigem;
  dbui::DBGrid* grdTransferencia;

  std::shared_ptr<db::Query> qrSetorOrigem;
  std::shared_ptr<db::Query> qrSetorDestino;
  std::shared_ptr<db::Query> qrEstoqueOrigem;
  std::shared_ptr<db::MemTable> cdsTransferencia;
  dbui::DataSource* dsEstoqueOrigem;
  dbui::DataSource* dsTransferencia;

  // ----- history
  QComboBox* cbSetorHistorico;  // "SETOR DE ORIGEM"
  QDateEdit* edDataHistorico;   // "DATA"
  QComboBox* cbTipoHistorico;   // "TIPO ESTOQUE"
  QPushButton* btFiltrar;
  dbui::DBGrid* grdTransferencias;
  dbui::DBGrid* grdItensTransferidos;
  std::shared_ptr<db::Query> qrSetorHistorico;
  std::shared_ptr<db::Query> qrTransferencias;
  std::shared_ptr<db::Query> qrItensTransferidos;
  dbui::DataSource* dsTransferencias;
  dbui::DataSource* dsItensTransferidos;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btNovoClick();
  void cbSetorOrigemChange();
  void edCodigoChange();
  void btPesquisarClick();
  void edQuantidadeEnter();
  void btInserirClick();
  // The delete button of the list's current row.
  void btExcluirItemClick();
  void btCancelarTransferenciaClick();
  void btConfirmarTransferenciaClick();
  void btFiltrarClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ingredientes() const;
  void estadoOcioso();
  void abrirEstoqueOrigem();
  void aplicarFiltroCodigo();
  void limparItem();
  void abrirItensTransferidos();
  QVector<ItemTransferencia> itensDaLista();

  bool origemIngredientes_ = false;  // the kind the origin list was loaded with
  bool filtroPorId_ = false;  // an ingredient code that is its id, not a reference code
};
