#pragma once
// The product line of the screens that collect pending items (the table order
// entry, the delivery item picker): the product list of a category or of a
// search, the current product prepared for sale (size, weight from the scale
// or the weight dialog, promotional price, package, kit and optional products)
// and the checks of its insertion. It owns no widget: the screen hands it its
// search, quantity and price boxes and the pending items the line goes into.
//
//   TLinhaProdutoPedido produto({.dono = this, .edPesquisa = ..., .edQuantidade = ..., .edValorUnitario = ...},
//                               *itens);
//   produto.AdicionarLinha = [this](double q, double p, const QVector<OpcionalPendente>& o) { ... };
//   produto.InserirItem = [this] { InserirItem(); };
//   produto.ListarProdutosCategoria(7);
//   if (produto.Preparar(false) == TLinhaProdutoPedido::Preparo::Seguir) ...   // a click on a product
//   double q, p;
//   if (produto.ValidarInsercao(q, p)) produto.AdicionarLinha(q, p, {});      // Enter in the quantity box
//
// A package or kit adds its product (the stock it takes, once) and then its
// parts into the pending items; the optional products add the product with
// its add-ons; both through AdicionarLinha, so the screen's own steps after an
// addition run. The scale is read when the terminal uses one
// (CKUTILIZABALANCA), else the weight dialog is opened.
#include <QLineEdit>
#include <QString>
#include <QVector>
#include <array>
#include <initializer_list>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "sales/tables/ItensPendentes.h"

namespace dev {
class Balanca;
}

class TLinhaProdutoPedido;
namespace dbui {
class DBGrid;
}

// A read-only grid over the data set with the columns given (field, caption, display format).
dbui::DBGrid* GradePedido(QWidget* pai, const std::shared_ptr<db::DataSet>& ds, const QString& nome,
                          std::initializer_list<std::array<const char*, 3>> colunas);

// The quantity (three decimals) and unit-price boxes of a product line, named
// edQuantidade and edValorUnitario with their placeholders: money edits that
// leave the line's own limits ("Quantidade inválida!", "Valor unitário
// inválido!") to ValidarInsercao.
void CriarCaixasLinhaProduto(QWidget* pai, TCampoValor*& quantidade, TCampoValor*& preco);

class TLinhaProdutoPedido {
 public:
  struct Controles {
    QWidget* dono = nullptr;  // owner of the dialogs opened
    QLineEdit* edPesquisa = nullptr;
    TCampoValor* edQuantidade = nullptr;     // three decimals
    TCampoValor* edValorUnitario = nullptr;
    std::shared_ptr<db::Query> qrBuscaItem{};  // the screen's product list (null: one of its own)
  };

  // The current product once prepared: with the size, weight, price and add-ons chosen for it.
  struct Linha {
    int idMaterial = 0;
    QString descricao;
    QString tamanho;
    double valorUnitario = 0;
    bool vendaTamanho = false;
    bool pesoBalanca = false;
    int idCategoria = 0;
    double qtdeAtacado = 0;
    double valorAtacado = 0;
    bool calculaComissao = false;
    int idSetor = 0;
    double pesoLido = 0;  // the weight the scale read (the quantity box shows it with three decimals)
  };

  enum class Preparo { Seguir, Parar, Adicionado };

  TLinhaProdutoPedido(const Controles& controles, TItensPendentes& itens);
  ~TLinhaProdutoPedido();
  TLinhaProdutoPedido(const TLinhaProdutoPedido&) = delete;
  TLinhaProdutoPedido& operator=(const TLinhaProdutoPedido&) = delete;

  std::shared_ptr<db::Query> qrBuscaItem;    // the product list; its current row is the product
  std::shared_ptr<db::MemTable> cdsOpcNovo;  // add-ons of the product line
  std::optional<Linha> linha;

  // Settings read at creation.
  bool bAlterarValorUnitario = false;  // CKALTERARVALORUNITARIOBALCAO
  bool bUtilizaBalanca = false;        // CKUTILIZABALANCA

  // What the screen does to add the line (quantity, unit price, add-ons) and to insert it as typed.
  std::function<void(double, double, const QVector<OpcionalPendente>&)> AdicionarLinha;
  std::function<void()> InserirItem;
  // What Enter in the search box runs (the screen's click on the product).
  std::function<void()> Selecionar;

  // Lists the products of a category, or of a search text (name or code) over all of them.
  void ListarProdutosCategoria(int idCategoria);
  void ListarProdutosBusca(const QString& texto);
  // Moves the current product by `passo` rows; false when there is no list.
  bool Mover(int passo);

  // The preparation of the current product (a click on it). fracionadoMaiorValor:
  // the highest-part flag the package dialogs get.
  Preparo Preparar(bool fracionadoMaiorValor);
  // The checks of the insertion: quantity, price, stock; the wholesale price
  // when the quantity reaches it. False (after the message; silently when no
  // list is open) when the line is not to be added.
  bool ValidarInsercao(double& quantidade, double& preco);
  // The waiter the parts of packages and kits carry.
  int GarcomPadrao();

  // ----- what both screens do the same way around the line
  // A click on a product: the preparation, then the insertion of a weighed
  // product read from the scale, else quantity 1 in the quantity box.
  void SelecionarProduto(bool fracionadoMaiorValor);
  // The search box's keys: Enter selects the current product, Left and Right
  // move one product, Up and Down seven; `sincronizar` puts the grid on the
  // current row. False for any other key (left as it was).
  bool TeclaPesquisa(int& Key, const std::function<void()>& sincronizar);
  // Typing in the search box: three letters or more list what they find.
  void PesquisaAlterada();
  // The prepared line as a pending item with the note and waiter given; its number.
  int AdicionarPendente(double quantidade, double preco, const QVector<OpcionalPendente>& opcionais,
                        const QString& observacao, int idGarcom);
  // The current pending item: removed after the question; its note edited.
  bool ExcluirItemAtual();
  void ObservacaoItemAtual();
  // The company's active categories that have active products, by name.
  static void AbrirCategorias(db::Query& qrCategorias);

 private:
  Linha linhaAtual() const;
  void mostrarLinha();
  bool LerBalanca(double& quantidade);

  Controles c_;
  TItensPendentes& itens_;
  std::unique_ptr<dev::Balanca> balanca_;
  int garcomPadrao_ = -1;
};
