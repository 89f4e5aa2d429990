#pragma once
// TfrmOrcamento ("Orçamentos"): the quote editor. The header is a one-row
// editable view of ORCAMENTO (seller, customer, validity, observation and the
// totals); its lines are written one by one to ORCAMENTO_ITEM as they are
// typed and are read back from the database, never held in memory. The
// closing dialog (TfrmOrcamentofechaorcamento) closes a quote as a quote or
// for sale; the search (TfrmConsultaorcamento) brings one back; the printouts
// go to the A4 preview or to the receipt printer "CAIXA".
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "sales/entry/ImpressaoOrcamento.h"
#include "shell/forms/TfrmModelo.h"

class TfrmOrcamento : public TfrmModelo {
  Q_OBJECT
 public:
  // Asks for a user holding b_permite_acesso_orcamento (always); nobody
  // identified ends the creation quietly (ui::Abort). Then opens the header on
  // the quote (0: no row) of the session company.
  TfrmOrcamento(QWidget* sender, int id_orcamento);
  ~TfrmOrcamento() override;

  // ----- form fields
  int id_usuario_orcamento = 0;
  bool escolher_numero_vias = false;
  bool imprimir_fantasia = false;
  bool permite_desconto = false;
  bool permite_alterar_valor_unitario = false;
  int dias_validade = 30;
  int id_material = 0;

  // ----- views
  std::shared_ptr<db::Query> qrOrcamento;  // header
  std::shared_ptr<db::Query> qrItens;      // lines of the header's quote
  dbui::DataSource* dsOrcamento;
  dbui::DataSource* dsItens;

  // ----- controls
  dbui::DBEdit* edVendedor;          // id_usuario
  QToolButton* btBuscaVendedor;
  QLineEdit* edNomeVendedor;
  dbui::DBEdit* edCliente;           // id_cliente
  QToolButton* btBuscaCliente;
  QLineEdit* edNomeCliente;
  QLabel* lbLimiteCredito;
  QLineEdit* edCodigoProduto;
  QToolButton* btBuscaProduto;
  QLineEdit* edDescricao;
  TCampoValor* edQuantidade;
  TCampoValor* edValorUnitario;
  TCampoValor* edDesconto;
  TCampoValor* edValorTotal;
  QPushButton* btInserirItem;        // hint "Inserir item"
  QGroupBox* rgTabelaPreco;          // "Tabela de preço"
  QRadioButton* rbAVista;
  QRadioButton* rbAPrazo;
  QRadioButton* rbAtacado;
  QLineEdit* edNumeroOrcamento;
  QLineEdit* edQtdeItens;
  dbui::DBEdit* edTotal;             // valor_total
  dbui::DBEdit* edDescontoTotal;     // valor_desconto
  dbui::DBEdit* edAcrescimoTotal;    // valor_acrescimo
  dbui::DBEdit* edValidade;          // data_validade
  dbui::DBMemo* mmObservacao;        // observacao
  dbui::DBGrid* grdItens;
  QMenu* pmImprimir;

  QAction* acIncluir;            // F2
  QAction* acExcluir;            // F3, the current line
  QAction* acEditar;             // F4
  QAction* acFecharcomovenda;    // F5
  QAction* acFinalizarorcamento; // F6
  QAction* acLocalizar;          // F7
  QAction* acExcluirorcamento;   // F8
  QAction* AcCancelar;           // F9
  QAction* acImprimir;           // F10
  QAction* acSair;
  QAction* acSalvar;             // no key, no button

  // ----- handlers
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void acIncluirExecute();
  void acExcluirExecute();
  void acEditarExecute();
  void acFecharcomovendaExecute();
  void acFinalizarorcamentoExecute();
  void acLocalizarExecute();
  void acExcluirorcamentoExecute();
  void AcCancelarExecute();
  void acImprimirExecute();
  void acSairExecute();
  // Saves the header with its checks; false when a check stopped it.
  bool acSalvarExecute();
  void btBuscaVendedorClick();
  void btBuscaClienteClick();
  void btBuscaProdutoClick();
  void edCodigoProdutoExit();  // the product lookup
  void CalcularTotalItem();    // leaving quantity, price or discount
  void btInserirItemClick();
  void rgTabelaPrecoClick();
  void dsOrcamentoStateChange();

  // 'G' the A4 report, anything else the receipt printer.
  void ImprimirOrcamento(const QString& modo_impressao);
  void atualiza_totais();

  // 0 'À Vista', 1 'À Prazo', 2 'Atacado'.
  int TabelaPreco() const;
  void setTabelaPreco(int indice);
  int IdOrcamentoAtual() const;

  // The quote as the printouts read it (header and line views as they are).
  OrcamentoImpressao DadosImpressao();

 private:
  void FecharOrcamento(const QString& tipo);
  void AbrirCabecalho(int id_orcamento);
  void AbrirItens();
  void AtualizarNomeVendedor();
  void AtualizarNomeCliente();
  void CodigoNaoCadastrado(db::Field& campo, bool& mudando, const QString& mensagem, QWidget* edit);
  void LimparCamposItem();
  // The active product of the session company with that code: false when none.
  struct ProdutoOrcamento {
    int id_material = 0;
    QString descricao, codigo;
    double preco = 0, preco_prazo = 0, preco_atacado = 0;
    double PrecoTabela(int tabela) const;
  };
  bool LocalizarProduto(const QString& codigo, ProdutoOrcamento& p);
  void AplicarProduto(const ProdutoOrcamento& p);
  int NumeroVias();
  QString MontarCupom();
  void Habilitar(bool sim, std::initializer_list<QWidget*> controles);

  bool mudandoVendedor_ = false;
  bool mudandoCliente_ = false;
};
