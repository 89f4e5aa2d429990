#pragma once
// The touch counter sale ("Venda Balcão"): the cashier builds one counter sale
// (a VENDA row of type 'B') at a time by tapping categories and products;
// every item is written the moment it is added, each insertion in one
// transaction with its add-ons, stock and history (sales/entry/ItemBalcao.h).
// The sale is put on hold, taken up again (TfrmPesquisavendabalcao1), cancelled
// or handed to the counter closing (TfrmControleBalcaoFechamento), after which
// the production tickets of its items print. Every neighbour opens by class
// name; one that is not registered says "... ainda não está disponível neste
// sistema.".
//
// The open sale is the header record `cdsVenda` (TCabecalhoVendaPDV): a sale is
// open exactly while `cdsVenda.aberta`. The in-memory add-on set
// (`cdsOpcionais`) waits for the next insertion; the note set
// (`cdsObservacoes`) holds the lines shown under the items and belongs to the
// open sale: it is emptied whenever the sale leaves the screen and refilled
// from the stored notes and add-ons when a held sale is taken up.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <memory>
#include <optional>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/entry/TfrmPDV.h"
#include "shell/forms/TfrmModelo.h"

namespace dev {
class Balanca;
}

// The prepared product: the current row of the product list, with what the
// tap's dialogs changed.
struct ProdutoBalcaoTouch {
  int id_material = 0;
  QString descricao;
  QString descricao_old;
  QString tamanho_padrao;
  bool b_venda_tamanho = false;
  double valor_unit = 0;
  double valor_unit_produto = 0;  // the product's own price, before any dialog
  double quantidade = 0;
  double qtdeatacado = 0;
  double valor_atacado = 0;
  int cod_impressora = 0;
  bool b_peso_balanca = false;
  double tara_balanca = 0;
  int id_categoria = 0;
  bool b_exige_alterar_preco_venda = false;
  bool trabalha_pacote = false;
  bool trabalha_kit = false;
  int id_kit = 0;
};

class TfrmVendaBalcaoTouch : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(bool lanca_pacote MEMBER lanca_pacote)
 public:
  explicit TfrmVendaBalcaoTouch(QWidget* owner = nullptr);
  ~TfrmVendaBalcaoTouch() override;

  // ----- form state
  QString observacao_item;  // the note the next inserted item carries
  bool lanca_pacote = false;
  bool b_flag_venda_cancelada = false;
  bool bPedirClienteItem1 = false;
  bool b_flag_busca_valida = false;

  // ----- settings (read at creation) and the price right
  bool bExigeVendedor = false;          // CKEXIGEVENDEDORBALCAO
  bool bSolicitarCliente = false;       // CKSOLICITARCLIENTEVENDABALCAO
  bool bNaoImprimirCozinha = false;     // CKNAOIMPRIMIRCOZINHABALCAO
  bool bAlterarValorUnitario = false;   // CKALTERARVALORUNITARIOBALCAO
  bool bUtilizaPrecoPrazo = false;      // CKUTILIZAPRECOAPRAZOBALCAO
  bool bFracionadoMaiorValor = false;   // CKFACIONADOMAIORVALORBALCAO
  bool bUtilizaBalanca = false;         // CKUTILIZABALANCA
  int iTimeOutBalanca = 0;              // EDBALANCATIMEOUT
  bool b_alteracao_precou_venda = false;
  int iColunasProdutos = 7;             // COLUNAS_PROD
  int iLinhasProdutos = 12;             // LINHAS_PROD
  int iLinhasCategorias = 15;           // LINHAS_CAT

  // ----- data
  TCabecalhoVendaPDV cdsVenda;                 // the open sale
  std::shared_ptr<db::Query> qrCategorias;
  std::shared_ptr<db::Query> qrProdutos;       // the shown products; the prepared one is its current row
  std::shared_ptr<db::Query> qrItens;          // the item list
  std::shared_ptr<db::MemTable> cdsOpcionais;  // id_opcional, descricao, valor, qtde
  std::shared_ptr<db::MemTable> cdsObservacoes;  // nro_item, observacao
  std::optional<ProdutoBalcaoTouch> produto;   // prepared
  int id_categoria_atual = 0;

  // ----- controls
  QScrollArea* sbCategorias;
  QVector<QPushButton*> btCategorias;  // property "id": the category
  QScrollArea* sbProdutos;
  QVector<QPushButton*> btProdutos;    // property "id": the product
  QLineEdit* filtroProdutos;           // the search box
  QLabel* lbDescProduto;               // the prepared product's name
  TCampoValor* edtQuantidade;  // three decimals
  TCampoValor* edtValorUnitario;
  QLabel* lbTotalProduto;              // "TOTAL" of the prepared product
  QLineEdit* edtNomeComanda;           // the order name, under the product grid
  dbui::DBGrid* cxGridItens;
  dbui::DBGrid* grdObservacoes;        // the note lines of the current item
  QPushButton* btCancelarItem;
  QPushButton* btObservacaoItem;
  QPushButton* btSalvarVenda;          // "Salvar"
  QPushButton* btCliente;              // "Cliente"
  QPushButton* AdvGlowButton3;         // "Buscar"
  QPushButton* btPagar;                // "Pagar"
  QPushButton* cxButton3;              // "Painel"
  QLabel* lbTotalVenda;                // "Total:"

  // ----- the sale (names of the actions and handlers)
  bool NovoRegistro();
  void AtualizaTotalVenda();
  void ValidaAcoesVenda();
  void acVendaemesperaExecute();
  void btSalvarVendaClick() { acVendaemesperaExecute(); }
  void AdvGlowButton3Click();
  void acCancelarVendaExecute();
  void acFecharVendaExecute();
  bool FormClose();  // false: the screen stays
  void acAbreBuscaClienteExecute();
  void cxButton2Click();
  void cxButton3Click();
  void acAbreGavetaExecute();
  void acOpcionaisItemExecute();

  // ----- item entry
  void CarregarProdutosCategoria(int id_categoria);
  void filtroProdutosChange();
  void filtroProdutosKeyDown(int& Key);
  bool DBCtrlGridProdutoClick();  // false: the tap ended (abort)
  void lbDescProdutoClick();
  void VUVeBAL1LePeso(double Peso, const QByteArray& Resposta);
  void acAbreJanelaObsExecute();
  // Taps the product of the shown list (the product button's click).
  void TocarProduto(int id_material);

  // ----- item writing and the list
  bool btInserirClick();
  bool InsereVendaItem(int id_material, int nro_item, double qtde, double valor_unit, double valor_total,
                       const QString& tamanho, bool venda_por_tamanho, const QString& observacao, int cod_impressora,
                       int id_categoria, int item_fracionado, const ComposicaoEscolhida* partes = nullptr);
  void AbrirItensVenda();
  void cxGrid2DBTableView1Column1PropertiesButtonClick();   // cancel the current item
  void cxGridItensDBTableView1Column2PropertiesButtonClick();  // note of the current item
  void cxGridItensDBTableView1EditKeyDown(int& Key);

  // The scale (tests give it a port); null without CKUTILIZABALANCA.
  dev::Balanca* Balanca() const { return balanca_.get(); }
  double TotalProdutoPreparado() const;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void done(int r) override;

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CarregaParametrosConfig();
  void ConfigurarBalanca();
  void AbrirCategorias();
  void AbrirProdutos(const QString& condicao, const QVariantList& valores);
  void MostrarProdutos();
  void MostrarProdutoPreparado();
  void AbrirVenda(int idVenda);
  void FecharVenda();
  void AbrirClientePlano(bool completo);
  void CancelarVenda();
  void GravarLinhaObservacao(int nro_item, const QString& texto);
  void RecarregarObservacoes();
  void AtualizarNotasItemAtual();
  bool LerBalanca();
  bool InserirComposto(const ComposicaoEscolhida& c, bool assistente);
  std::unique_ptr<QDialog> Vizinho(const QString& classe, const QVariantList& args, const QString& funcao,
                                   QWidget* dono);
  bool DireitoUsuario(const QString& campo) const;
  void PrepararCampoPreco();
  // The note dialog for the current item; linhaNota: its note line follows.
  void EditarObservacaoItemAtual(bool linhaNota);
  // The limits of a quantity and a unit price; the message and the focus when outside.
  bool ValoresValidos(double qtde, double valor_unit);

  std::unique_ptr<dev::Balanca> balanca_;
};
