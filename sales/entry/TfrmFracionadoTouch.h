#pragma once
// "Seleção Pacote XXXXX": the touch composer of a package product. It walks
// the product's steps ("Voltar", "Avançar"), offers each step's options at
// their package prices, keeps each step within its MIN and MAX (a step of MIN
// and MAX 1 moves on by itself), asks a quantity where an option allows more
// than one, prices the chosen rows by the step's function and takes their
// stock as they are chosen (TSelecaoPacote). The package quantity field says
// how many packages the choices make; the confirmation takes the stock of the
// others.
//
// The caller sets ProdutoSelecionado (and bFracionadoMaiorValorMesa, kept
// only), shows the form and, when SelecionouFracionados, reads Quantidade and
// cdsItens (each row's quantity is per package; qtde_estoque what left stock
// for it). Cancelling gives every row's stock back.
#include "sales/entry/ComposicaoTouch.h"
#include "sales/entry/SelecaoPacote.h"

class TfrmFracionadoTouch : public TfrmComposicaoTouch {
  Q_OBJECT
  Q_PROPERTY(int ProdutoSelecionado MEMBER ProdutoSelecionado)
  Q_PROPERTY(bool bFracionadoMaiorValorMesa MEMBER bFracionadoMaiorValorMesa)
  Q_PROPERTY(double Quantidade MEMBER Quantidade)
 public:
  explicit TfrmFracionadoTouch(QWidget* owner = nullptr);

  int ProdutoSelecionado = -1;
  bool bFracionadoMaiorValorMesa = false;
  double Quantidade = 0;
  TSelecaoPacote Selecao;
  int FIdPacote = -1;     // the current step
  int FQtdeSelecao = 0;   // options chosen in it
  QLineEdit* edtQuantidade;  // the package quantity

  void FormShow() override;
  void BotaoClick(int idProduto) override;
  void btVoltarClick() override;
  void btAvancarClick() override;
  void btConfirmarClick() override;
  void btCancelarClick() override;
  void btExcluirClick() override;
  void edtPesquisaChange() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void SelecionarPasso(int indice);
  void CarregarOpcoes();
  double QuantidadePacote() const;
};
