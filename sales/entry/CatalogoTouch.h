#pragma once
// The ground of the two touch item screens (the fraction composer and the
// item insertion): category tiles, product tiles of the chosen category or of
// a code search, the company's add-on tiles, the code field with "Buscar" and
// "Limpar", the observation memo and the on-screen keyboard.
//
// The product list qrBuscaItem is SqlProdutosTouch with the screen's filter
// line and the order by name; the add-on tiles are the in-memory rows
// cdsOpcional (id_opcional, descricao, valor, descricao_valor,
// flag_selecionado) of the company's active OPCIONAL rows.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "sales/entry/DialogoVenda.h"
#include "sales/entry/TecladoTouch.h"

class TfrmCatalogoTouch : public TfrmDialogoVenda {
  Q_OBJECT
 public:
  TfrmCatalogoTouch(QWidget* sender, const QString& caption, int categoriasVisiveis);

  std::shared_ptr<db::Query> qrCategoria;
  std::shared_ptr<db::Query> qrBuscaItem;
  std::shared_ptr<db::MemTable> cdsOpcional;

  QScrollArea* sbCategorias;
  QVector<QPushButton*> btCategorias;  // property "id"
  QPushButton* btCategoriaAnterior;
  QPushButton* btCategoriaProxima;
  QScrollArea* sbProdutos;
  QVector<QPushButton*> btProdutos;    // property "id"
  QScrollArea* sbOpcionais;            // "LISTA DE COMPLEMENTOS"
  QVector<QPushButton*> btOpcionais;   // property "id"
  QLineEdit* edCodigo;
  QPushButton* btBuscar;               // "Buscar"
  QPushButton* btLimpar;               // "Limpar"
  QPlainTextEdit* edObservacao;
  TTecladoTouch* grKeyboard3;
  QVBoxLayout* pnCentro;               // the screen's own controls, beside the product tiles
  QVBoxLayout* pnDireita;              // under the add-on tiles

  // A tap on the category: the code field cleared and its products listed.
  void CategoriaClick(int id_categoria);
  // The two page buttons: the category cursor 10 rows back or forward.
  void btCategoriaAnteriorClick();
  void btCategoriaProximaClick();
  // A tap on a product tile (the list's row is made current first).
  void ProdutoClick(int id_material);
  // A tap on an add-on tile: its flag toggles, then OpcionaisAlterados.
  void OpcionalClick(int id_opcional);
  // The chosen add-ons' total; every tile cleared.
  double SomaOpcionais() const;
  void DesmarcaOpcionais();
  // An on-screen key for the focused control (see TecladoTouch.h).
  virtual void PressionaTecla(const QString& tecla);
  void btLimparClick() { edCodigo->clear(); }

  bool ProdutoCarregado() const { return qrBuscaItem->Active() && !qrBuscaItem->IsEmpty(); }

 protected:
  // Lists the products of the filter line (" and ...", its parameters after :EMP).
  void AbrirProdutos(const QString& filtro, const QVariantList& valores);
  virtual void ProdutosAbertos() {}
  virtual void TocarProduto() = 0;
  // A double tap on a product tile (after its tap).
  virtual void ProdutoDuploToque() {}
  virtual void OpcionaisAlterados() {}
  // The tile of the current product (or category) in bold.
  void MarcarSelecionado(const QVector<QPushButton*>& botoes, int id);
  void MostrarOpcionais();
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void abrirCategorias();
  void abrirOpcionais();
  void mostrarProdutos();
  int categoriasVisiveis_;
};
