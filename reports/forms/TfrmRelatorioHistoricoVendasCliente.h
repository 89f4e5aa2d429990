#pragma once
// "Lista de vendas": the closed sales of a period, by default only those
// without a fiscal document, so that the NFC-e of a sale closed without one
// can be issued afterwards ("Emitir NFC-e", once the consumer's CPF/CNPJ is
// settled). A double click opens the sale's detail (TfrmItensVendaHist);
// "Importar Pedidos" runs one pass of the online-menu import. Filters: the
// days with a start and an end time, the sale number and "Notas Emitidas".
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioHistoricoVendasCliente : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioHistoricoVendasCliente(QWidget* owner = nullptr);
  ~TfrmRelatorioHistoricoVendasCliente() override;

  QDateEdit* dtInicio;
  QLineEdit* edHoraInicio;
  QDateEdit* dtFim;
  QLineEdit* edHoraFim;
  QLineEdit* edVenda;
  QCheckBox* chkNotasEmitidas;
  QLabel* lbVendas;
  QLabel* lbTotal;
  TBotaoPainel* btEmitirNFCe;
  TBotaoPainel* btImportarPedidos;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void FormKeyPress(int& Key) override;
  void btFiltrarClick() override;
  void cxGridDblClick();
  void btEmitirNFCeClick();
  void btImportarPedidosClick();

  // The consumer of the sale settled before its document: a customer without
  // CPF is asked for one; a sale without customer opens the customer dialog.
  // The updates are committed when this returns.
  void AcertarConsumidor(int venda);
};
