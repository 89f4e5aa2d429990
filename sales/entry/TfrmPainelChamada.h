#pragma once
// "PAINEL CHAMADA": the cashier's control of the order calls. It lists
// today's counter orders (and delivery orders collected at the counter) that
// wait ("PENDENTES") or were called ("CHAMADOS"), calls the current one (the
// external panel program reads the flags), restarts that program and resets
// the call numbering. "Today" is this computer's day.
//
// The list is refreshed every 10 s by Timer1 (an app::TTimer whose handler
// tests call); the program restart is the main form's hook
// ReiniciarPainelChamada. Created by class name without arguments.
#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "platform/app/Timers.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "shell/forms/TfrmModelo.h"

class TfrmPainelChamada : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmPainelChamada(QWidget* owner = nullptr);

  std::shared_ptr<db::Query> qrPedidos;  // ven_001, IdPedido, Nome_Cliente, ven_004, Status
  dbui::DBGrid* grdPedidos;              // "Pedido", "Cliente", "Status"
  QComboBox* CbbFiltro;                  // "PENDENTES", "CHAMADOS"
  QLineEdit* edtPedido;                  // numbers only
  TBotaoPainel* btnCancel;               // "ESC - Cancelar"
  TBotaoPainel* btnEntrar;               // "F5 - Chamar TremolinPainel"
  TBotaoPainel* cxButton1;               // "F6 - Chamar"
  TBotaoPainel* btZerarNumero;           // "F7 - Zerar Numeração"
  app::TTimer* Timer1;                   // 10000 ms

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void Timer1Timer();
  void CbbFiltroChange();
  void cxButton1Click();
  void edtPedidoKeyDown(int& Key);
  void btnEntrarClick();
  void btZerarNumeroClick();
  void btnCancelClick();
  void CarregarPedidos();

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
};
