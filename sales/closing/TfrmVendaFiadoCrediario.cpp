/*
 * Provides the common part of the on-account dialog, namely the customer box and the empty
 * instalment table, plus the reader that turns the table into plain values for the closings.
 */
#include "sales/closing/TfrmVendaFiadoCrediario.h"

#include <QLineEdit>
#include <QVBoxLayout>

TfrmVendaFiadoCrediario::TfrmVendaFiadoCrediario(QWidget* sender, int venda, int cliente, double fiado)
    : TfrmModelo(sender), id_venda(venda), id_cliente(cliente), valor_fiado(fiado) {
  setObjectName(QStringLiteral("frmVendaFiadoCrediario"));
  setCaption(QStringLiteral("Controle de à Prazo / Crediário"));
  setTitulo(QStringLiteral("Crediário à Prazo"));
  edCodCliente = new QLineEdit(PnlDados);
  edCodCliente->setObjectName(QStringLiteral("edCodCliente"));
  edCodCliente->setMaxLength(10);
  if (cliente > 0) edCodCliente->setText(QString::number(cliente));
  // The box accepts input only when the sale came without a customer.
  edCodCliente->setEnabled(cliente <= 0);
  auto* layout = new QVBoxLayout(PnlDados);
  layout->addWidget(edCodCliente);
  layout->addStretch(1);

  cdsParcelasFiado.addField(QStringLiteral("documento"), db::FieldType::String, 50);
  cdsParcelasFiado.addField(QStringLiteral("vencimento"), db::FieldType::Date);
  cdsParcelasFiado.addField(QStringLiteral("valor"), db::FieldType::Float);
  cdsParcelasFiado.addField(QStringLiteral("parcela_saldo_cliente"), db::FieldType::Boolean);
  // The table is open from here on, so a derived constructor can already reach its fields.
  cdsParcelasFiado.CreateDataSet();
}

TfrmVendaFiadoCrediario::~TfrmVendaFiadoCrediario() = default;

QVector<ParcelaFiado> LerParcelasFiado(TfrmVendaFiadoCrediario& dialogo) {
  QVector<ParcelaFiado> parcelas;
  db::MemTable& t = dialogo.cdsParcelasFiado;
  // Moves the table's cursor and leaves it past the last row. The customer-balance row is
  // included; callers tell it apart by parcela_saldo_cliente.
  for (t.First(); !t.Eof(); t.Next()) {
    parcelas.push_back({t.FieldByName(QStringLiteral("documento")).AsString(),
                        t.FieldByName(QStringLiteral("vencimento")).AsDate(),
                        t.FieldByName(QStringLiteral("valor")).AsFloat(),
                        t.FieldByName(QStringLiteral("parcela_saldo_cliente")).AsBoolean()});
  }
  return parcelas;
}
