#pragma once
// The part set of the fraction composers (touch and keyboard): the in-memory
// rows `cdsItens` of one fractioned item, the item's size, the two switches
// and the price rules of RegrasFracionado.h applied to the rows.
//
// cdsItens: nro_item, id_material, quantidade, descricao, valor_unit,
// tamanho_desc, tamanho, valor_fracionado, cod_impressora, observacao, cod_ref,
// id_categoria, valor_unit_ref, b_70pc_valor_unit (at most four rows).
#include <QString>
#include <memory>

#include "platform/db/MemTable.h"

class QWidget;

class TPartesFracionadas {
 public:
  TPartesFracionadas(bool b_item_maior_valor, bool b_70pc_categoria_diferente);

  std::shared_ptr<db::MemTable> cdsItens;
  QString tamanho;       // the size of every part (code), empty until a sized product is picked
  QString tamanho_desc;  // its caption
  bool b_item_maior_valor;
  bool b_70pc_categoria_diferente;
  bool flag_rateio = true;  // false while a recalculation runs
  double valor_item = 0;    // the item value of the last recalculation

  // The whole recalculation from the parts' reference prices (with S, the
  // 70 % rule included). Without parts the size is cleared. Nothing while one
  // runs already.
  void rateiaValores();
  // The 70 % rule alone over the current parts (the recalculation applies it too).
  void valida70pc();

  struct NovaParte {
    int id_material = 0;
    QString descricao;
    QString cod_ref;
    bool precoInformado = true;  // false: the price field was empty
    double valor_unit = 0;
    int cod_impressora = 0;
    int id_categoria = 0;
    QString observacao;
  };
  // The part as a new row and the recalculation; the refusal's message
  // ("Valor unitário inválido!", "Item já informado!", "Não é possível
  // informar mais itens!") and nothing added otherwise.
  QString Adicionar(const NovaParte& p);
  // Deletes the current row and recalculates (nothing without parts).
  void ExcluirAtual();
  // The price of a product row of SqlProdutosTouch for this item: its plain
  // price, or for a product sold by size its price in the item's size. The
  // size picker opens when the item has no size yet (and, with
  // `perguntarSemPartes`, also while it has no parts); the chosen size becomes
  // the item's. False when the picker was cancelled and the item has no size.
  bool PrecoNoTamanho(QWidget* owner, db::DataSet& produto, bool perguntarSemPartes, double& preco);
  int Quantidade() const { return cdsItens->RecordCount(); }
  bool Contem(int id_material) const;
};

// A product row of SqlProdutosTouch (at its current valor_unit) as a new part.
TPartesFracionadas::NovaParte ParteDoProduto(db::DataSet& produto);
// Whether the composer's product list has a product to add: false, saying
// nothing, while no list is open; false after "Não foi informado nenhum item a
// adicionar!" when it is empty.
bool ProdutoParaParte(db::DataSet& lista);
// "Confirmar": with fewer than two parts "É necessário informar pelo menos
// dois itens!" and `foco` takes the focus; otherwise Tag 1 and the form closes.
class TfrmModelo;
void ConfirmarFracionado(TfrmModelo& composer, const TPartesFracionadas& p, QWidget* foco);

namespace dbui {
class DBGrid;
}
// The parts' grid (Item, Produto, Tamanho, Qtde, Valor Unit., Valor).
dbui::DBGrid* GradePartes(QWidget* pai, TPartesFracionadas& p);
