#pragma once
// What the two package dialogs share: the touch composer (TfrmFracionadoTouch)
// and the wizard (TfrmPacoteNovo) walk the steps of one package product, pick
// options within each step's limits, price them by the step's function and
// take their stock as they go. This class is that work without widgets.
//
//   TSelecaoPacote s;
//   s.Carregar(idPacoteProduto);                 // the steps, an empty cdsItens
//   s.Inserir(s.passos[0].id, 31, owner);        // messages on refusal; stock out
//   s.Excluir(nroItem);                          // stock back
//   if (s.PassosSemMinimo().isEmpty()) s.Confirmar(2);   // two packages: the rest out
//   s.Cancelar();                                // or: everything back
//
// Stock: every option leaves its sector when it is picked (movement 'S' with
// its technical sheet). A "Fracionado" step's options share one unit, 1/k each;
// when k changes, the difference of every other row of the step is posted in
// the same transaction, so each row's `qtde_estoque` (what left for it) always
// equals its quantity. The confirmation takes the rest for the package
// quantity: afterwards `qtde_estoque` = quantity x package quantity, exactly
// what the caller sells; a deletion, a cancel and the caller's give-back
// return `qtde_estoque`. Each pick, deletion, cancel and confirmation is one
// short transaction on the main connection.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

class QWidget;

// ---------------------------------------------------------------- the price function

// PACOTE.TIPO and PACOTE.FUNCAO.
enum TTipoPacote { tpInteiro = 0, tpFracionado = 1 };
enum TFuncaoPacote { fpMinimo = 0, fpMedia = 1, fpMaximo = 2, fpSoma = 3 };

struct LinhaPassoPacote {
  double valorOriginal = 0;  // the option's own price
  double quantidade = 0;     // as chosen (whole steps keep it)
};
struct PrecoLinhaPacote {
  double valorUnit = 0;
  double valorFracionado = 0;  // the step price / (k + 1); 0 with "Soma"
  double quantidade = 0;
};
// Prices and quantities of the k rows of one step, in row order, from each
// row's own price: "Mínimo" the lowest (from the first row), "Média" the mean,
// "Máximo" the highest, "Soma" each its own; a "Fracionado" step gives every
// row 1/k, an "Inteiro" step keeps the quantities.
QVector<PrecoLinhaPacote> CalcularPassoPacote(int tipo, int funcao, const QVector<LinhaPassoPacote>& linhas);

// ---------------------------------------------------------------- the selection

struct PassoPacote {
  int id = 0;
  QString descricao{};
  int tipo = tpInteiro;
  int funcao = fpSoma;
  int min = 0;
  int max = 0;
};

class TSelecaoPacote {
 public:
  TSelecaoPacote();

  // One row per chosen option: nro_item, id_material, quantidade, descricao,
  // valor_unit, tamanho_desc, tamanho, valor_fracionado, cod_impressora,
  // observacao, cod_ref, id_categoria, valor_unit_ref, b_70pc_valor_unit,
  // pacote, DescPacote, calcula_comissao, valor_original, id_setor and
  // qtde_estoque (what left stock for the row).
  std::shared_ptr<db::MemTable> cdsItens;
  QVector<PassoPacote> passos;  // in ORDEM order

  double ValorProdutoSelecionado = 0;  // added to every option price
  int idVenda = 0;                     // the sale the movements name (0: none)

  // Empties the rows and loads the steps of the package product.
  void Carregar(int produto);
  const PassoPacote* Passo(int idPasso) const;
  int Indice(int idPasso) const;  // -1 when not a step
  int LinhasDoPasso(int idPasso) const;
  double QuantidadeDoPasso(int idPasso) const;

  // The options of the step, by name, optionally narrowed by the typed text
  // (name containing it, or id equal to it read as a number): mat_001,
  // mat_003, mat_004, mat_021, cat_001, calcula_comissao, id_setor, preco, max.
  std::unique_ptr<db::Query> Opcoes(int idPasso, const QString& texto) const;

  enum class Escolha { Inserida, JaInserida, PassoCompleto, Recusada };
  // Picks the product in the step: the refusals show their message; asks the
  // quantity (TfrmQuantidadePacote, owner `owner`) where the step allows one.
  Escolha Inserir(int idPasso, int idProduto, QWidget* owner);
  // Deletes the row, giving its stock back; false when there is none.
  bool Excluir(int nroItem);
  // Gives every row's stock back and empties the rows.
  void Cancelar();
  // The descriptions of the steps short of their MIN (every step when the
  // product has none: the whole list is then "missing").
  QStringList PassosSemMinimo() const;
  bool PodeConfirmar() const { return !passos.isEmpty() && PassosSemMinimo().isEmpty(); }
  // Takes the rest of the stock for `quantidade` packages; cursor on the first
  // row. False (with the message, nothing taken) when the company forbids
  // selling without stock and an option has not enough for them.
  bool Confirmar(double quantidade);
  // Sum of quantidade x valor_unit.
  double Total() const;

 private:
  // The quantity of the option (1, or asked); -1 when none may be added.
  int SolicitarQuantidadePacote(const PassoPacote& passo, int maxOpcao, QWidget* owner) const;
  // Runs the step's function over its rows and posts the stock difference of
  // every row whose quantity changed (inside the caller's transaction).
  void RecalcularValoresPacote(int idPasso);
  void movimentar(int idMaterial, int idSetor, double quantidade, const QString& observacao);
};

// "Existe pacote(s) (...) sem seleção de item, verifique...": the steps or
// groups short of their minimum, joined by " | ".
void AvisarPacotesSemSelecao(const QStringList& faltam);

// Narrows a product list to the typed text: the name (m.mat_003) containing
// it, upper case, its wildcards escaped, or the id (m.mat_001) equal to it read
// as a whole number (0 when it is not one); both bound. Nothing for no text.
void FiltrarNomeOuCodigo(QString& sql, QVariantList& valores, const QString& texto);

// ---------------------------------------------------------------- cards

class QScrollArea;
class QFrame;
// Lays the widgets out left to right, top to bottom, in cells of the given
// step from the margin, as many across as fit the area's width (at least
// one); the area's widget grows to hold them all, so any number of options
// shows and scrolls.
void DisporEmGrade(QScrollArea* area, const QVector<QWidget*>& itens, int largura, int altura, int passoX, int passoY,
                   int margem);
// The mouse wheel over `origem` runs `rolar` with the notches turned (up positive).
void RolarPorRoda(QWidget* origem, std::function<void(int entalhes)> rolar);
// Scrolls the area by `pixels` a notch, down for negative notches.
void RolarArea(QScrollArea* area, int entalhes, int pixels);
