#pragma once
// The package wizard: a full-screen touch form in which a package product is
// composed. The product's steps are panels across the top (PnlCat1,
// PnlCat2 ..., one per step, however many), the current step's options are
// cards, the chosen rows are cards of their own with a delete icon, and the
// "CONFIRMAR" button shows the running total. The choosing itself, its
// prices and its stock are TSelecaoPacote's; the wizard's movements name the
// sale in IdVendaPacote.
//
// The caller sets ProdutoSelecionado (and bFracionadoMaiorValorMesa, kept
// only), shows the form and, when SelecionouFracionados, reads cdsItens
// (Quantidade is 1).
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVector>

#include "sales/entry/DialogoVenda.h"
#include "sales/entry/SelecaoPacote.h"

// The sale the wizard's stock movements name (0 until a screen sets it; the
// touch counter sets its sale before it opens the wizard).
extern int IdVendaPacote;

class TfrmPacoteNovo : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(int ProdutoSelecionado MEMBER ProdutoSelecionado)
  Q_PROPERTY(bool bFracionadoMaiorValorMesa MEMBER bFracionadoMaiorValorMesa)
  Q_PROPERTY(bool SelecionouFracionados MEMBER SelecionouFracionados)
  Q_PROPERTY(double Quantidade MEMBER Quantidade)
  Q_PROPERTY(double ValorProdutoSelecionado READ valorProdutoSelecionado WRITE setValorProdutoSelecionado)
  Q_PROPERTY(int IdVendaPacote READ idVendaPacote WRITE setIdVendaPacote)
 public:
  explicit TfrmPacoteNovo(QWidget* owner = nullptr);

  int ProdutoSelecionado = -1;
  bool bFracionadoMaiorValorMesa = false;
  bool SelecionouFracionados = false;
  double Quantidade = 0;
  TSelecaoPacote Selecao;
  std::shared_ptr<db::MemTable> cdsItens;
  int FIdPacote = -1;    // the current step
  int FQtdeSelecao = 0;  // its chosen rows

  QScrollArea* sbPacotes;        // the step panels
  QVector<QFrame*> PnlCat;       // PnlCat1 ...
  QVector<QLabel*> LblCat;       // LBLCAT1 ...
  QLineEdit* edtPesquisa;
  QScrollArea* sScrollBox1;      // the option cards
  QVector<QFrame*> Cartoes;      // property "id": the product
  QScrollArea* sbSelecionados;   // the chosen rows
  QVector<QFrame*> Selecionados; // property "nro_item"
  QPushButton* btConfirma;       // "CONFIRMAR" and the total

  double valorProdutoSelecionado() const { return Selecao.ValorProdutoSelecionado; }
  void setValorProdutoSelecionado(double v) { Selecao.ValorProdutoSelecionado = v; }
  // The process-wide IdVendaPacote, for callers below this folder.
  int idVendaPacote() const { return IdVendaPacote; }
  void setIdVendaPacote(int v) { IdVendaPacote = v; }

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  // A click on step panel or label i (0-based).
  void PnlCat1Click(int i);
  void edtPesquisaChange();
  void btonclick(int idProduto);
  void imgDeleteonclick(int nroItem);
  void btConfirmaClick() override;
  void btCancelaClick() override;
  void cxImage1Click() override { btCancelaClick(); }
  void sScrollBox1MouseWheel(int notches);
  void reject() override;

  // The card of the product among the options (nullptr when not shown).
  QFrame* Cartao(int idProduto) const;

 private:
  void CarregarPacotes();
  void CarregarProdutosPacote(const QString& texto);
  void AtualizarSelecionados();
  void AtualizarTotal();
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
};
