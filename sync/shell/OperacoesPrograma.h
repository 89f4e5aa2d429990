#pragma once
// What Sinkora's timers and menu run, as the program installs it
// (DefinirOperacoesSinkora): the backups, the iFood cycle, the online menu.
#include "sync/shell/TfrmPrincipal.h"

class OperacoesSinkoraPrograma : public OperacoesSinkora {
 public:
  // The FTP scheduler's step; nothing while another backup runs.
  void BkpFTP(TfrmPrincipal& janela) override;
  // One FTP backup now (the menu's): false when another backup runs or no
  // FTP account is configured.
  static bool FazerBkpEnviarFTP(TfrmPrincipal& janela);
  // The Dropbox backup after a closing (manual: without the closing).
  void BackupDropBox(TfrmPrincipal& janela, bool manual) override;

  // ---- iFood: the window's cycle and manual test
  void PedidoIFoodVersaoMerchant(TfrmPrincipal& janela) override;
  void TesteIntegracaoIFood(TfrmPrincipal& janela) override;

  // ---- online menu
  // One import pass with the companion's window, memoLogSite as its view;
  // its errors end in its own message box.
  void BuscarPedidosComandaWeb(TfrmPrincipal& janela) override;
  // The queued status commands (sync/shell/EventosComandaWeb.h).
  void ComandaWeb_Eventos(TfrmPrincipal& janela) override;
};
