#pragma once
// The ground of the touch composers of a package (TfrmFracionadoTouch) and of
// a kit (TfrmMontaKIT): a title for the current step, a search field, the
// step's options as buttons in a scroll area (every option, however many), the
// chosen rows in a grid with their observation and delete buttons, and
// "Voltar", "Avançar", "Confirmar" and "Cancelar". The composers fill the
// buttons and answer their taps.
//
// The answer: SelecionouFracionados and the rows of cdsItens, also as Qt
// properties ("cdsItens" holds a db::DataSet*), for callers in folders above.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <functional>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/entry/DialogoVenda.h"

class TfrmComposicaoTouch : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(bool SelecionouFracionados MEMBER SelecionouFracionados)
 public:
  struct Coluna {
    QString campo, titulo, formato;
  };
  TfrmComposicaoTouch(QWidget* owner, const QString& caption, const QString& tituloGrade);

  bool SelecionouFracionados = false;
  std::shared_ptr<db::MemTable> cdsItens;

  QLabel* lblTitulo;        // the current step's title
  QLineEdit* edtPesquisa;   // upper case
  QScrollArea* sbOpcoes;
  QVector<QPushButton*> Botoes;  // the current step's options (property "id": the product)
  dbui::DataSource* dsItens;
  dbui::DBGrid* grdItens;
  QPushButton* btObservacao;
  QPushButton* btExcluir;
  QHBoxLayout* pnAcoes;  // the row buttons under the grid
  TBotaoPainel* btVoltar;
  TBotaoPainel* btAvancar;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // The option button of the product in the current step (nullptr when not shown).
  QPushButton* Botao(int idProduto) const;
  // A tap on the option.
  virtual void BotaoClick(int idProduto) = 0;
  virtual void btVoltarClick() = 0;
  virtual void btAvancarClick() = 0;
  virtual void btConfirmarClick() = 0;
  virtual void btCancelarClick() = 0;
  virtual void btExcluirClick() = 0;
  void btObservacaoClick();
  virtual void edtPesquisaChange() = 0;

  void btConfirmaClick() override { btConfirmarClick(); }
  void btCancelaClick() override { btCancelarClick(); }
  // The close image cancels, as "Cancelar" does (the stock goes back).
  void cxImage1Click() override { btCancelarClick(); }
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void reject() override;

 protected:
  // The chosen rows and the grid's columns (the derived form's constructor).
  void DefinirItens(std::shared_ptr<db::MemTable> itens, const QVector<Coluna>& colunas);
  // Rebuilds the buttons from the query's rows (mat_001), captioned by `legenda`.
  void MontarBotoes(db::Query& q, const std::function<QString(db::Query&)>& legenda);
  void LimparBotoes();
  // "Deseja excluir " (Yes/No); true on Yes.
  static bool ConfirmarExclusao();
  // The search text, cleared without rebuilding twice.
  void LimparPesquisa();
  // Shows "Voltar" and "Avançar" for step i of n.
  void MostrarNavegacao(int i, int n);
  void resizeEvent(QResizeEvent* e) override;

 private:
  void dispor();
  bool limpando_ = false;
};
