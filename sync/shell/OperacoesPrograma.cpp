#include "sync/shell/OperacoesPrograma.h"

#include "common/FuncoesIFood.h"
#include "common/IntegracaoComandaWeb.h"
#include "platform/app/Clock.h"
#include "sync/shell/BackupDropBox.h"
#include "sync/shell/BackupFtp.h"
#include "sync/shell/EventosComandaWeb.h"

void OperacoesSinkoraPrograma::BkpFTP(TfrmPrincipal& janela) {
  if (bkp::ExecucaoBackup::EmAndamento()) return;
  bkp::PassoAgendador(janela.FConfigBKP, janela.Fcontador, janela.FBKPAtivo, app::agora().time(),
                      [&janela] { FazerBkpEnviarFTP(janela); });
}

bool OperacoesSinkoraPrograma::FazerBkpEnviarFTP(TfrmPrincipal& janela) {
  bkp::ExecucaoBackup execucao;
  if (!execucao.Tomada()) return false;
  const ftp::ConfigFtp conta = bkp::LerConfigFtp();
  if (!bkp::FtpConfigurado(conta)) {
    TFuncoesIFood::GravarLog(QStringLiteral("Backup FTP: a conta do FTP não está configurada (Cadastros > Configurações)."),
                             QStringLiteral("BKP\\"));
    return false;
  }
  bkp::TBackupFtp backup(janela.Conexao(), conta);
  backup.Execute();
  return true;
}

void OperacoesSinkoraPrograma::BackupDropBox(TfrmPrincipal& janela, bool manual) { bkp::BackupDropBox(janela.Conexao(), manual); }

// ------------------------------------------------------------------ iFood

void OperacoesSinkoraPrograma::PedidoIFoodVersaoMerchant(TfrmPrincipal& janela) { janela.PedidoIFoodVersaoMerchant(); }

void OperacoesSinkoraPrograma::TesteIntegracaoIFood(TfrmPrincipal& janela) { janela.TesteIntegracaoIFood(); }

// ------------------------------------------------------------------ online menu

void OperacoesSinkoraPrograma::BuscarPedidosComandaWeb(TfrmPrincipal& janela) {
  TIntegracaoComandaWeb cliente(janela.Conexao(), PoliticaPesquisaComandaWeb::Sinkora());
  cliente.memo = janela.memoLogSite;
  cliente.BuscarPedidos();
}

void OperacoesSinkoraPrograma::ComandaWeb_Eventos(TfrmPrincipal& janela) {
  ExecutarEventosComandaWeb(janela.Conexao(), janela.memoLogSite);
}
