#pragma once
// What the two product record forms share (TfrmDetalheProduto for restaurants,
// TfrmCadProdutoLoja for shops): the window of the base forms over one product
// record (catalog/RegistroProduto.h), the record's buttons and their states,
// the situation box, the search and quick-add buttons, the fiscal presets, the
// stock field's question and the keyboard (Enter moves on, Esc closes, the
// minus key is ignored in the numeric edits).
//
// Both forms are created with (owner, product id, 0 for a new product); the
// access check of the record runs first, so a user without the right gets no
// form. Callers that offer both forms use CriarCadastroProduto
// (shell/forms/ApoioFormularios.h).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSet>
#include <memory>

#include "catalog/RegistroProduto.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/ApoioFormularios.h"
#include "shell/forms/TfrmModelo.h"

class QGridLayout;

class TfrmCadastroProdutoBase : public TfrmModelo, public TRegistroProduto {
  Q_OBJECT
 public:
  TfrmCadastroProdutoBase(QWidget* owner, RamoProduto ramo, int id_material);
  ~TfrmCadastroProdutoBase() override;

  dbui::DataSource* dsDetalhe;
  dbui::DataSource* dsTamanho;

  TBotaoPainel* btNovo;
  TBotaoPainel* btEditar;
  TBotaoPainel* btExcluir;
  TBotaoPainel* btSalvar;    // "Confirmar" (restaurant), "Salvar" (shop)
  TBotaoPainel* btCancelar;

  // The controls both forms show (each form lays them out).
  dbui::DBEdit* edId;            // mat_001, read only
  dbui::DBEdit* edCodigo;        // mat_004
  dbui::DBEdit* edDescricao;     // mat_003
  dbui::DBEdit* edDiscriminacao;
  QCheckBox* ckSituacao;
  dbui::DBLookupComboBox* cbCategoria;
  QPushButton* btIncluirCategoria;
  dbui::DBLookupComboBox* cbSetor;
  dbui::DBLookupComboBox* cbUnidade;
  QPushButton* btIncluirUnidade;
  dbui::DBEdit* edEstoqueMinimo;
  dbui::DBEdit* edEstoqueMaximo;
  dbui::DBEdit* edEstoque;       // estoque, the quantity in the product's sector
  dbui::DBEdit* edQtdeAtacado;
  dbui::DBEdit* edCusto;
  dbui::DBEdit* edLucro;
  dbui::DBEdit* edValorVenda;
  dbui::DBEdit* edValorPrazo;
  dbui::DBEdit* edValorAtacado;
  dbui::DBEdit* edNcm;
  QPushButton* btPesquisarNcm;
  dbui::DBEdit* edCest;
  QPushButton* btPesquisarCest;
  dbui::DBEdit* edIcms;
  dbui::DBEdit* edPis;
  dbui::DBEdit* edCofins;
  dbui::DBLookupComboBox* cbCstIcms;
  dbui::DBLookupComboBox* cbCsosn;
  dbui::DBLookupComboBox* cbCstPis;
  dbui::DBLookupComboBox* cbCstCofins;
  dbui::DBLookupComboBox* cbCfopVenda;
  dbui::DBLookupComboBox* cbCfopVendaOutraUf;
  QPushButton* btDefinirIsento;
  QPushButton* btDefinirTributado;
  QPushButton* btDefinirST;
  QGroupBox* gbBalanca;          // "Balança"
  dbui::DBCheckBox* ckPesoBalanca;
  dbui::DBCheckBox* ckExportaPesoBalanca;
  dbui::DBEdit* edTara;

  // ----- handlers
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  virtual void btNovoClick();
  virtual void btEditarClick();
  virtual void btExcluirClick();
  virtual void btCancelarClick();
  virtual void btSalvarClick() = 0;
  void ckSituacaoClick();
  void btPesquisarNcmClick();
  void btPesquisarCestClick();
  void btIncluirCategoriaClick();
  void btIncluirUnidadeClick();
  void btDefinirIsentoClick();
  void btDefinirTributadoClick();
  void btDefinirSTClick();
  // Leaving "Estoque no Setor": the stock question.
  void edEstoqueExit();
  // Button states of the record's state (closed, browsing, editing or inserting).
  virtual void ValidaBotoes();

 protected:
  // ----- building the controls
  static QGridLayout* novaGrade(QWidget* w);
  // A group box with its grid.
  static QGridLayout* novoGrupo(QGroupBox*& grupo, const QString& titulo);
  // A labelled control in a grid (label above it).
  void colocar(QGridLayout* grade, QWidget* controle, const QString& rotulo, int linha, int coluna, int colunas = 1);
  dbui::DBEdit* editar(const QString& campo, dbui::DataSource* fonte = nullptr);
  dbui::DBEdit* editarMaiusculas(const QString& campo);
  // A numeric edit in which the minus key is ignored.
  dbui::DBEdit* editarNumero(const QString& campo, dbui::DataSource* fonte = nullptr);
  // A money edit (no minus): shows and reads amounts as "1.234,56".
  dbui::DBEdit* editarValor(const QString& campo);
  dbui::DBLookupComboBox* lista(const QString& campo, const std::shared_ptr<db::Query>& consulta);
  dbui::DBCheckBox* marcar(const QString& campo, const QString& texto);
  QPushButton* botao(const QString& texto, QWidget* pai, void (TfrmCadastroProdutoBase::*acao)());
  // A button that runs a handler of the derived form.
  QPushButton* botao(const QString& texto, QWidget* pai, std::function<void()> acao);
  // The widget holding an edit and its buttons side by side.
  QWidget* comBotoes(QWidget* controle, std::initializer_list<QWidget*> botoes);
  // Ticks the situation box and names it after sit_001 (4 active, 3 inactive).
  void AtualizarSituacao();
  // The saved form closes with Tag 1.
  void FecharGravado();

  bool FArredondar = true;  // the main panels get rounded corners when shown

  // Hooks of the record.
  void FocarCampo(const QString& campo) override;

  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Edits whose leaving runs a handler (code, description, stock).
  void aoSair(QWidget* controle, std::function<void()> acao);
  void aoEntrar(QWidget* controle, std::function<void()> acao);

 private:
  QSet<QObject*> semMenos_;
  QHash<QObject*, std::function<void()>> aoSair_;
  QHash<QObject*, std::function<void()>> aoEntrar_;
};

// The record of a product form (its import fields and data query).
TRegistroProduto& RegistroDoCadastro(QDialog& formulario);
