#pragma once
// TfrmConsultarProdutos ("Consulta de Produtos"): the catalogue's entry screen.
// A live search over the session company's products (by name, id or barcode,
// with "Somente ativos", "Mostrar Desconhecidos" and a category), from which
// the record of a product opens (the form of the company's line of business),
// a product is created or replicated, and the bulk fiscal update, the labels
// and the scale files of a shop are reached. Deleted products show in red.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class QMenu;

class TfrmConsultarProdutos : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmConsultarProdutos(QWidget* owner);
  ~TfrmConsultarProdutos() override;

  int IdCategoriaDesconhecido = 0;  // the category of products made for unknown items of imported orders

  QComboBox* DBLookupComboBoxCategoria;
  QCheckBox* ckSomenteAtivos;
  QCheckBox* ckMostrarDesconhecidos;
  QLineEdit* edBusca;
  TBotaoPainel* btFiltrar;
  dbui::DBGrid* cxGrid1;
  QLabel* lbTotal;
  TBotaoPainel* btNovo;
  TBotaoPainel* btReplicar;
  TBotaoPainel* btTributacao;
  TBotaoPainel* btMovimento;  // the manual stock movement of the current product
  TBotaoPainel* btCompra;     // the incoming invoices (purchases)
  TBotaoPainel* btEtiqueta;  // shop only
  TBotaoPainel* btBalanca;   // shop only: "Filizola", "Toledo"
  QMenu* pmBalanca;

  std::shared_ptr<db::Query> qrConsulta;
  std::shared_ptr<db::Query> qrCategoria;
  dbui::DataSource* dsConsulta;

  // Builds and opens the search.
  void Pesquisar();
  // The search's statement and values on a query (not opened): the typed text
  // as a name fragment (accents ignored), an id or a barcode, among the session
  // company's products; the category when given, active ones only when asked,
  // with the CEST column when asked. The bulk fiscal update lists the same.
  static void PrepararPesquisa(db::Query& q, const QString& texto, std::optional<int> categoria, bool somenteAtivos,
                               bool comCest);
  // The grid of that list ("Código", "EAN", "Produto", "Categoria", "Preço",
  // "NCM" and a last column), zebra rows, deleted products in red.
  static dbui::DBGrid* NovaGradeProdutos(QWidget* pai, dbui::DataSource* fonte, const QString& campoFinal,
                                         const QString& legendaFinal);
  // The chosen category (0: none).
  int CategoriaEscolhida() const;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void edBuscaChange();
  void btFiltrarClick();
  void DBLookupComboBoxCategoriaClick();
  // Delete clears the chosen category without searching.
  void DBLookupComboBoxCategoriaKeyDown(int& Key);
  void ckMostrarDesconhecidosClick();
  void cxGrid1DblClick();
  void btNovoClick();
  void btReplicarClick();
  void btTributacaoClick();
  void btMovimentoClick();
  void btCompraClick();
  void btEtiquetaClick();
  void Filizola1Click();
  void Toledo1Click();

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  // Opens a form modally, searches again and goes back to the product it was on.
  void abrirEVoltar(const std::function<std::unique_ptr<QDialog>(int idMaterial)>& criar, bool voltar);
};
