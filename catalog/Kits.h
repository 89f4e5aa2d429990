#pragma once
// TfrmCadastrarKIT ("Montagem de KIT"): the kit register. A kit (KIT, shared by
// all companies) is made of groups of options (KIT_FUNCOES, "OPÇÕES DO KIT":
// the units a group takes and how many choices the customer makes in it), each
// with the products offered for it (KIT_PRODUTOS). A product sold as a kit
// names it in MATERIAIS.ID_KIT (the product record); the sale screens' kit
// composer walks its groups.
//
// A copy and a delete each run in one transaction; new kits and groups take
// their ids from their own inserts. A group needs a kit, a product a group and
// a product looked up.
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

#include "catalog/ApoioPacotesKits.h"

class TfrmCadastrarKIT : public TfrmCadastroItensProduto {
  Q_OBJECT
 public:
  explicit TfrmCadastrarKIT(QWidget* owner);
  ~TfrmCadastrarKIT() override;

  // ----- state
  int FCodPacote = -1;  // the kit whose groups are listed (and edited in the kit fields)
  int FCodFuncao = -1;  // the group in the group fields (the product field's product: FCodItem)

  // ----- "DADOS DO KIT"
  std::shared_ptr<db::Query> QryPacotes;
  dbui::DataSource* dsPacotes;
  dbui::DBGrid* DBGridKits;
  QLineEdit* edtDescricao;
  QPushButton* btnSalvarKit;
  QPushButton* btnNovoKit;
  QPushButton* btnDuplicar;
  QPushButton* btnExcluirKit;  // "Excuir"

  // ----- "OPÇÕES DO KIT"
  std::shared_ptr<db::Query> qrFuncoes;
  dbui::DataSource* dsFuncoes;
  dbui::DBGrid* DBGridFuncoes;
  QLineEdit* edtDescFuncao;
  QSpinBox* edtMaxFuncao;  // "Unidades"
  QSpinBox* edtOpcoes;     // "Opções"
  QPushButton* btnSalvarFuncao;
  QPushButton* btnNovoFuncao;
  QPushButton* btnExcluirFuncao;  // "Excuir"

  // ----- "PRODUTOS VINCULADOS AS OPÇÕES DO KIT"
  std::shared_ptr<db::Query> QryItens;
  dbui::DataSource* dsItens;
  dbui::DBGrid* DBGridItens;
  QPushButton* btnSalvarItem;
  QPushButton* btnNovoItem;
  QPushButton* btnExcluirItem;

  void LimparKit();
  void LimparFuncao();
  void LimparItem();
  void CarregarFuncoes();
  void CarregarItens();
  // Double clicks: the current row into its fields.
  void CarregarKit();
  void CarregarFuncao();
  void CarregarItem();
  // Copies the current list row's kit, under the name, with its groups and their products.
  void DuplicarKit(const QString& nome);
  bool ItemExiste();

  void btnSalvarKitClick();
  void btnNovoKitClick();
  void btnDuplicarClick();
  void btnExcluirKitClick();
  void btnSalvarFuncaoClick();
  void btnNovoFuncaoClick();
  void btnExcluirFuncaoClick();
  void btnSalvarItemClick();
  void btnNovoItemClick();
  void btnExcluirItemClick();

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

 protected:
  // A product not found: the field keeps the focus.
  void ProdutoLocalizado(const ProdutoDigitado* produto) override;

 private:
  void atualizarKits(int idAtual);
  void atualizarFuncoes(int idAtual);
};
