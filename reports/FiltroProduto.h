#pragma once
// The product lookup of every report, and the product filter of the stock and
// sales reports: a code edit with a search button. What the user typed is
// resolved to one product of the company (LocalizarProduto). When nothing is
// found, the typed text still filters, as a word inside the name (blanks
// around it), so a name no product has lists nothing.
//
//   rel::TFiltroProduto* filtro = new rel::TFiltroProduto(painel);
//   filtro->LocalizarProduto();          // on leaving the edit and before each load
//   auto c = filtro->Condicao(QStringLiteral("m"));
//   sql = PreencherMarcadores(sql, {{"[WHERE1]", c.texto}});
//   if (c.usado) valores.push_back(c.valor);
#include <QLineEdit>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

class QPushButton;

namespace rel {

// The product of the session company that the typed text names, -1 when
// none: text of digits only is tried as a barcode (mat_004, an EAN-13 too),
// then as the product's code (mat_001, when it fits one), then as a part of
// the name like any other text (mat_003: the first product, by code, whose
// name contains it). Every value is bound.
int LocalizarProduto(const QString& texto);

class TFiltroProduto : public QObject {
  Q_OBJECT
 public:
  explicit TFiltroProduto(QWidget* parent);

  QLineEdit* edCodProduto;
  QPushButton* btPesquisaProduto;
  int FIdProdutoLocalizado = -1;
  // Off: the typed text is not resolved to a product on leaving the edit (it
  // filters as a word of the name); only the search chooses a product, and
  // editing the text afterwards lets it go.
  void setResolverTexto(bool resolver) { resolverTexto_ = resolver; }

  // Resolves the typed text to a product of the session company (-1 when the
  // edit is empty or nothing matches).
  void edCodProdutoExit();
  // The search list; the chosen product's barcode goes into the edit and is resolved.
  void btPesquisaProdutoClick();

  // The condition on the products' alias: the product found, else the typed
  // text as a blank-delimited part of the name, else nothing (a blank). The
  // value is bound to the parameter `:id_produto` or `:nome_produto`.
  struct CondicaoProduto {
    QString texto;
    bool usado = false;
    QPair<QString, QVariant> valor;
  };
  CondicaoProduto Condicao(const QString& alias) const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool resolverTexto_ = true;
};

}  // namespace rel
