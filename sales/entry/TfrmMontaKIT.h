#pragma once
// "Montagem do KIT": the touch composer of a kit. The kit's groups are its
// steps; each offers its products, at most QTDE_OPCOES different ones and in
// all at most the group's MAX units (the quantity of each choice is asked in
// TfrmQuantidadeAlterar, proposing what is still free). The chosen rows come
// at price 0: the kit product carries the price. Kits take no stock here.
//
// The caller sets PkKit, shows the form and, when SelecionouFracionados, reads
// cdsItens.
#include "sales/entry/ComposicaoTouch.h"

class TfrmMontaKIT : public TfrmComposicaoTouch {
  Q_OBJECT
  Q_PROPERTY(int PkKit MEMBER PkKit)
  Q_PROPERTY(double QuantidadeTotalKit MEMBER QuantidadeTotalKit)
 public:
  explicit TfrmMontaKIT(QWidget* owner = nullptr);

  int PkKit = 0;
  double QuantidadeTotalKit = 0;  // still free in the current group
  int FIdFuncao = -1;
  double FQtdeMax = 0;  // the group's QTDE_OPCOES
  int FQtdeSelecao = 0;

  struct Grupo {
    int id = 0;
    QString descricao{};
    double qtdeOpcoes = 1;
    double max = 1;
  };
  QVector<Grupo> grupos;
  QPushButton* btQuantidade;

  void FormShow() override;
  void BotaoClick(int idProduto) override;
  void btVoltarClick() override;
  void btAvancarClick() override;
  void btConfirmarClick() override;
  void btCancelarClick() override;
  void btExcluirClick() override;
  void btQuantidadeClick();
  void edtPesquisaChange() override;

 private:
  int indice() const;
  void SelecionarGrupo(int i);
  void CarregarProdutos();
  double QuantidadeDoGrupo(int idFuncao) const;
  int LinhasDoGrupo(int idFuncao) const;
  void AtualizarLivre();
  // The quantity dialog: proposed, maximum; false when not confirmed.
  bool PedirQuantidade(double proposta, double maximo, double& valor);
};
