#pragma once
// "Reimprimir Cupom / Cancelar Venda": the closed sales of the current cash
// session that carry no fiscal access key, one row per sale. The operator
// prints the sale receipt again (the checkout closing's hidden-form
// contract), cancels the sale, or issues its NFC-e afterwards (asking for the
// customer when the sale has none). Created with (mode); every mode shows the
// same list.
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class QComboBox;
class QLineEdit;

class TfrmReimpressaoCupom : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmReimpressaoCupom(QWidget* sender, const QString& Modo);

  QComboBox* CbbSituacao;  // "Todas", "Emitidas", "Canceladas"
  QComboBox* cbbTipo;      // "Todos", "Balcão", "Mesa", "Delivery", "Pdv"
  QLineEdit* edtNroVenda;
  TBotaoPainel* btPesquisar;
  dbui::DBGrid* cxGrid1DBTableView1;
  TBotaoPainel* btSair;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btCancelarVenda;
  TBotaoPainel* btnEmitirNFCE;

  std::shared_ptr<db::Query> qrVendas;
  dbui::DataSource* dsVendas;
  QString Modo;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btPesquisarClick();
  void btSairClick();
  void btImprimirClick();
  void btCancelarVendaClick();
  void btnEmitirNFCEClick();

 private:
  void Abrir(const QString& filtros, const QVariantList& extra);
  void Reabrir();
};
