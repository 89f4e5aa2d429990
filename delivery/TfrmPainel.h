#pragma once
// TfrmPainel ("Painel de Chamada"): the latest closed sales with their call
// state, refreshed every 5 seconds. "Chamar" marks the current sale as called
// (VENDA.situacao_entrega = 1) and announces it aloud with the chosen voice:
// the slip name followed by ", seu pedido está pronto!", or without a name the
// order number. Shown without waiting; several may be open.
#include <QComboBox>
#include <memory>

#include "platform/app/Timers.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmPainel : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmPainel(QWidget* owner = nullptr);
  ~TfrmPainel() override;

  // At most this many sales are listed, newest first.
  static constexpr int kLimiteLista = 100;

  dbui::DBGrid* gridPainel;
  QComboBox* cbVozes;  // the installed voices, by description
  TBotaoPainel* btChamar;
  TBotaoPainel* btFechar;
  app::TTimer* Timer1;  // 5000 ms, running from creation

  std::shared_ptr<db::Query> qrPainel;
  dbui::DataSource* dsPainel;

  void FormShow() override;
  void btChamarClick();
  void btFecharClick();
  void Timer1Timer();
  // Reopens the list, keeping the current sale when it is still listed.
  void AbrirLista();
  // Fills the voice list from the speech service.
  void CarregarVozes();

  // What is said for a sale: the name with ", seu pedido está pronto!", or,
  // without a name, "O Pedido Número " with the number and "está pronto!".
  static QString FraseChamada(const QString& nomeCliente, const QString& nroVenda);
};
