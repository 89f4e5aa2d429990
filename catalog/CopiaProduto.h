#pragma once
// What the two forms that make a new product from an existing one share: the
// variant of a grid product (TfrmProdutoGrade) and the duplicate
// (TfrmProdutoDuplicar).
//
// The source is read through the product record (catalog/RegistroProduto.h),
// created without a form, so its access check runs first and a user without the
// right gets no form; a product that is not the session company's is refused
// with "Produto não encontrado!". The new row is written through the record's
// select and insert statements (qrMaterialInsercao): every column copied from
// the source, then the form's values. Its id is the company's next code, taken
// under the table-and-key lock, and the row, its technical sheet (the source's
// materiais_composicao rows) and its stock row in the source's sector are
// written in one transaction: a failure leaves no product.
#include <QGridLayout>
#include <QLineEdit>
#include <memory>

#include "catalog/RegistroProduto.h"
#include "platform/ui/CampoValor.h"
#include "shell/forms/TfrmModelo.h"

class TfrmCopiaProduto : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmCopiaProduto(QWidget* owner, int id_material);
  ~TfrmCopiaProduto() override;

  int FIdMaterialOrig = 0;
  std::unique_ptr<TRegistroProduto> registro;      // the source product
  std::shared_ptr<db::Query> qrMaterialInsercao;  // the record's statements; the new row

  QLineEdit* edCodigo;
  QLineEdit* edDescricao;       // upper case
  TCampoValor* edValorVenda;  // not below 0
  TCampoValor* edValorCusto;  // hidden
  TCampoValor* edQtdeEstoque;

  // The id of the product written by the last confirmation (0 before).
  int IdProdutoGerado = 0;

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

 protected:
  // The values of the new row beyond the copy of the source.
  struct NovoProduto {
    QString codigo;  // mat_004
    QString descricao;
    double custo = 0, venda = 0, prazo = 0, margem = 0, atacado = 0, estoque = 0;
    QVariant discriminacao{};  // invalid: the source's
    bool variante = false;   // PRODUTO_GRADE_PK points to the source
  };

  QGridLayout* grade;
  // A labelled control in the data area.
  void colocar(QWidget* controle, const QString& rotulo, int linha, int coluna, int colunas = 1);
  // The refusals of an empty code or description ("Código não informado!",
  // "Descrição não informada!"): message, focus, quiet cancellation.
  void RecusarVazios();
  // True when a product of the session company carries that barcode; its name into `nome`.
  static bool ProdutoComCodigo(const QString& codigo, QString& nome);
  // "Este código já foi cadastrado para o produto: " with a line break and the
  // name; the focus goes to the code and the confirmation ends.
  void RecusarCodigo(const QString& produto);
  // Writes the new product (see above) and closes the form. A code that
  // another terminal gave its product meanwhile is refused, nothing written.
  void GravarCopia(const NovoProduto& novo);
  // Enter in this control confirms (elsewhere it moves to the next control).
  virtual bool EnterConfirma(QWidget* foco) const {
    (void)foco;
    return false;
  }
  virtual void Confirmar() = 0;
};
