#pragma once
// TfrmAtualizarFiscal ("Alteracao de Informacoes Fiscais"): writes the same
// fiscal data into many products at once. The list is the product browse's
// search over the session company's products (every situation); "Confirmar"
// writes only the fields filled or chosen (origin and ICMS CST also when the
// code is 0; CSOSN, PIS, COFINS, CFOP, the rates when above 0; NCM and CEST
// when typed; "(Nenhum)" or an empty field leaves the column as it is) into
// every listed product of the session company, all of them or none.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmAtualizarFiscal : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmAtualizarFiscal(QWidget* owner = nullptr);
  ~TfrmAtualizarFiscal() override;

  QLineEdit* edPesquisa;
  QComboBox* cbCategoria;
  dbui::DBGrid* cxGrid1;
  QLabel* lbTotal;
  QComboBox* cbOrigem;
  QComboBox* cbCstIcms;
  QComboBox* cbCsosn;
  QComboBox* cbCstPis;
  QComboBox* cbCstCofins;
  QComboBox* cbCfop;
  TCampoValor* edAliqIcms;
  TCampoValor* edAliqPis;
  TCampoValor* edAliqCofins;
  QLineEdit* edNcm;   // digits only
  QLineEdit* edCest;  // digits only
  TBotaoPainel* btConfirmar;

  std::shared_ptr<db::Query> qrProdutos;
  std::shared_ptr<db::Query> qrCategorias;
  std::shared_ptr<db::Query> qrOrigem, qrCstIcms, qrCsosn, qrCstPis, qrCstCofins, qrCfop;
  dbui::DataSource* dsProdutos;

  void Pesquisar();
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void edPesquisaChange();
  void cbCategoriaClick();
  void cxGrid1DblClick();
  void btConfirmarClick();

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
};
