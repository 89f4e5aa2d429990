#pragma once
// "Delivery - Seleção de Entregador" ("Despachar"): the operator hands the
// orders ticked in the delivery panel to a courier. Created with
// (sender, id_venda) — the sale ids joined by "," as the panel builds them —
// and by class name with the same argument; the caller sets FCanal (the
// channel of the panel's current order), shows it modally and reads FTag: 1
// after a confirmed dispatch, 0 after "Cancelar".
//
// "Confirmar" writes everything of the dispatch in one transaction
// (DespachoDelivery.h), then prints one delivery slip run for the listed sales
// when "Imprimir recibo de entrega" is ticked (a print failure is shown; the
// dispatch stays) and remembers that tick (configuracao.ini [IMPRIMIR]
// DESPACHAR). "Pronto Retirada" (only while iFood is on) sends iFood's
// ready-for-pickup command for each listed sale with a channel id, through
// the client of the company's iFood version; only an answer of 200 or 202
// writes the sale.
#include <QCheckBox>
#include <QLineEdit>
#include <QVector>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmControleDeliverySelecaoEntregador : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int FCanal MEMBER FCanal)
  Q_PROPERTY(int FTag MEMBER FTag)
 public:
  TfrmControleDeliverySelecaoEntregador(QWidget* sender, const QString& id_venda);
  ~TfrmControleDeliverySelecaoEntregador() override;

  int FCanal = 0;
  int FTag = 0;
  QString id_venda;  // the list as given

  QLineEdit* edPesquisa;  // "Pesquisa"
  // The couriers: id_usuario, nome; the current row is the chosen courier.
  std::shared_ptr<db::Query> qrEntregador;
  dbui::DataSource* dsEntregador;
  dbui::DBGrid* cxGridEntregador;
  QCheckBox* ckImprimir;  // "Imprimir recibo de entrega"
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;
  TBotaoPainel* btProntoRetirada;

  // The couriers whose name, upper-cased and without accents, contains the
  // search text as typed.
  void CarregarEntregadores();
  void edPesquisaChange();
  void btConfirmarClick();
  void btCancelarClick();
  void btProntoRetiradaClick();

  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
};
