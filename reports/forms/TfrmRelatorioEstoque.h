#pragma once
// "Relatórios de estoque": eight stock and purchase listings behind one choice
// list (the menu passes its index), each previewed as a list report or saved
// as a spreadsheet. No grid: "Imprimir" builds the chosen listing's query.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <memory>

#include "platform/db/Query.h"
#include "reports/FormularioRelatorio.h"
#include "reports/Relatorio.h"
#include "shell/forms/GrupoOpcoes.h"
#include "shell/forms/TfrmModelo.h"

class TfrmRelatorioEstoque : public TfrmModelo {
  Q_OBJECT
 public:
  enum Listagem {
    EstoqueAtual = 0,
    MovimentoEstoque = 1,
    MovimentoEstoqueDetalhado = 2,
    EstoqueIngredientes = 3,
    InformacoesFiscais = 4,
    EstoqueResumido = 5,
    EstoqueMinimo = 6,
    NotasEntrada = 7,
  };

  TfrmRelatorioEstoque(QWidget* owner, int indiceRelatorio);
  ~TfrmRelatorioEstoque() override;

  int cod_fornecedor_filtro = 0;

  TGrupoOpcoes* rgTipoGeracao;  // "Impressão" / "Arquivo Excel"
  QComboBox* cbRelatorio;
  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  QGroupBox* gbCategoria;
  QRadioButton* rbTodas;
  QRadioButton* rbCategoria;
  QComboBox* cbCategoria;  // each item's data: cat_001
  QGroupBox* gbMovimento;
  TGrupoOpcoes* rgTipoMovimento;  // "Todos" / "Entrada" / "Saída"
  rel::TLookupCodigo* lkFornecedor;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btCancelar;
  std::shared_ptr<db::Query> qrRelatorio;

  void cbRelatorioChange();
  void edFornecedorExit();
  void btConfirmaClick();

  // The chosen listing's query, built and opened.
  void AbrirListagem();
  // The listing's template over the open query.
  rel::Relatorio MontarRelatorio();
  static QString SqlListagem(int indice);

 private:
  void LerCodigoFornecedor();
};
