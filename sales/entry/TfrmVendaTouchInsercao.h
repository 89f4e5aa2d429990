#pragma once
// "Inserir Itens": the touch screen where a waiter collects the new items of
// one open table or order-slip sale (categories and product tiles, a code
// field that reads scale labels and "quantity*code", quantity keys, the
// scale, add-on tiles, an observation memo with the on-screen keyboard, and
// fractioned items through TfrmVendaItemFracionadoTouch). Writes nothing:
// when Tag is 1 the caller writes cdsItensInseridos and cdsOpcionaisInseridos
// (also Qt properties holding a db::DataSet*) into the sale, for the waiter
// id_garcom.
//
// Registered as (sender, id_venda, id_garcom). The switches are read with the
// suffix of the sale type: MESA for a table sale, COMANDA otherwise.
#include <QLabel>
#include <memory>

#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "sales/entry/CatalogoTouch.h"
#include "sales/entry/CodigoPDV.h"

namespace dev {
class Balanca;
}

class TfrmVendaTouchInsercao : public TfrmCatalogoTouch {
  Q_OBJECT
  Q_PROPERTY(QVariant cdsItensInseridos READ conjuntoItens)
  Q_PROPERTY(QVariant cdsOpcionaisInseridos READ conjuntoOpcionais)
  Q_PROPERTY(int id_garcom MEMBER id_garcom)
 public:
  TfrmVendaTouchInsercao(QWidget* sender, int id_venda, int id_garcom);
  ~TfrmVendaTouchInsercao() override;

  int id_venda;
  int id_garcom;
  double total_opcionais = 0;  // the chosen tiles' total for the product being composed
  int item_atual = 1;          // the next `item`

  // ----- settings
  bool bFracionadoMaiorValor = false;  // CKFACIONADOMAIORVALOR...
  bool bExigir70pc = false;            // CKEXIGIR70PCVALORUNIT...
  bool bFracionado70pcCategoria = false;  // CKFRACIONADO70PCCATDIFF...
  bool bNaoAlterarQuantidade = false;  // CKNAOPERMITIRALTERARQTD...TOUCH
  bool bUtilizaBalanca = false;        // CKUTILIZABALANCA
  int iTimeOutBalanca = 0;             // EDBALANCATIMEOUT
  LayoutCodigoBalanca layoutEtiqueta;  // EDBALANCALARGURA..., EDBALANCACODIGOBARRASDIGITOINICIAL

  std::shared_ptr<db::MemTable> cdsItensInseridos;
  std::shared_ptr<db::MemTable> cdsOpcionaisInseridos;  // item, descricao, id_opcional

  QLabel* lbMesa;                 // the table or "COMANDA n"
  QLabel* lbGarcom;
  QLabel* lbProdutosLocalizados;  // "PRODUTOS LOCALIZADOS (%d)"
  QLabel* lbProduto;              // the loaded product's name
  TCampoValor* edQuantidade;  // three decimals
  QPushButton* btMais;            // "+"
  QPushButton* btMenos;           // "-"
  QPushButton* btMeio;            // "1/2"
  QPushButton* btTerco;           // "1/3"
  QPushButton* btQuarto;          // "1/4"
  QLabel* lbValorUnitario;
  QLabel* lbValorTotal;
  QPushButton* btAdicionar;       // "Adicionar Produto"
  QPushButton* btInserirFracionado;  // "Inserir Fracionado"
  dbui::DBGrid* grdItens;
  dbui::DBGrid* grdOpcionais;     // the add-ons of the current row
  QPushButton* btExcluir;         // the row's glyph button
  QLabel* lbTotalParcial;         // "TOTAL PARCIAL DESTE PEDIDO"
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // ----- the system's routines
  void InsereItem(int item, int id_material, int cod_impressora, const QString& descricao,
                  const QString& cod_referencia, const QString& observacao, const QString& tamanho,
                  const QString& tamanho_descricao, double quantidade, double valor_unitario, double valor_total,
                  double valor_acrescimo, bool b_venda_tamanho, int item_fracionado, int id_categoria,
                  bool b_exige_70pc_valor_unit);
  void PressionaTecla(const QString& tecla) override;
  void PressionaTeclaQuantidade(const QString& tecla);

  // ----- handlers
  void btBuscarClick();  // also Enter in the code field
  void btMaisClick();
  void btMenosClick();
  void btFracaoClick(double quantidade);  // "1/2", "1/3", "1/4"
  void btAdicionarClick();
  void btInserirFracionadoClick();
  void btExcluirClick();
  void btConfirmarClick();
  void btCancelarClick();
  void btConfirmaClick() override { btConfirmarClick(); }
  void btCancelaClick() override { btCancelarClick(); }
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  // The quantity of the loaded product (0 when the field holds none) and its
  // change (the minimum 70 % charge applied).
  double Quantidade() const { return quantidade_; }
  // `reescrever` false: the field keeps the text being typed.
  void AlterarQuantidade(double q, bool reescrever = true);
  double ValorUnitario() const { return valorUnit_; }
  dev::Balanca* Balanca() const { return balanca_.get(); }

  QVariant conjuntoItens() const;
  QVariant conjuntoOpcionais() const;

 protected:
  void TocarProduto() override;
  void ProdutosAbertos() override;
  void OpcionaisAlterados() override;
  void ProdutoDuploToque() override { btAdicionarClick(); }
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void lerConfiguracoes(const QString& tipoVenda);
  void mostrarProduto();
  void mostrarTotal();
  void renumerar();
  void inserirOpcionais(int item, db::DataSet& tiles);
  void VUVeBAL1LePeso(double peso);
  bool buscando_ = false;
  double quantidade_ = 0;    // kept whole (1/3 stays 1/3 whatever the field shows)
  double valorUnit_ = 0;     // the loaded product's unit value
  double valorUnitRef_ = 0;  // its full price (of its size)
  std::unique_ptr<dev::Balanca> balanca_;
};
