#pragma once
// "Relatório de Caixa": the company's cash sessions opened in a period (only
// those with a movement the cash reports count), the totals per kind of
// payment of the current one, and its outputs: the detailed closing slip
// ("Imprimir") and the A4 closing summary ("A4") through the cash status form,
// the list of the period ("Lista"), the payment detail ("Detalhe"), the
// correction of a closed session's count (the grid's "Editar Conferência") and
// the closing summary sent to the owner's WhatsApp ("Whats"). On show, and
// before "Imprimir", open sessions get the stored totals the closing would
// write (AtualizarTotaisCaixa); a closed session's row is never written.
//
// The status form and the correction form live above the reports: they are
// created by class name (TfrmCaixaStatus: its invokable TextoConsulta,
// AbrirCaixaSql, ImprimeRelatorioDetalhadoCaixa, RelatorioFechamentoWhats).
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "reports/Relatorio.h"
#include "reports/forms/TfrmRelatorioModelo.h"
#include "shell/WhatsGateway.h"

class QMenu;

// The greeting sent before the closing summary: the session's day and the
// name of its opening user.
QString SaudacaoFechamentoCaixa(const QDate& dia, const QString& operador);

class TfrmRelatorioCaixa : public TfrmRelatorioModelo, public rel::RotulosFormas {
  Q_OBJECT
 public:
  explicit TfrmRelatorioCaixa(QWidget* owner = nullptr);
  ~TfrmRelatorioCaixa() override;

  std::shared_ptr<db::Query> qrCaixa;       // the session list (the grid's data set)
  std::shared_ptr<db::Query> qrAux2;        // the totals panel
  std::shared_ptr<db::Query> qrCaixaLista;  // the rows of "Lista"

  QDateEdit* dtInicial;
  QDateEdit* dtFinal;
  QLineEdit* edCaixa;
  QLineEdit* edTurno;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btA4;
  TBotaoPainel* btLista;
  TBotaoPainel* btDetalhe;
  TBotaoPainel* btWhats;
  QMenu* pmGrade;
  QWidget* pnDetalhes;  // "Detalhes do Caixa"
  QLabel* lbAbertura;
  QLabel* lbSuprimentos;
  QLabel* lbSangrias;
  QLabel* lbRecebimentoPrazo;
  QLabel* lbDevolucao;
  QLabel* lbTotal;

  void FormShow() override;
  void btFiltrarClick() override { FiltrarCaixas(); }
  void FiltrarCaixas();
  void ExibirTotaisCaixa();
  void cxGridCellClick() { ExibirTotaisCaixa(); }

  void btImprimirClick();
  void btA4Click();
  void btListaClick();
  void btDetalheClick();
  void EditarConferencia1Click();
  void btWhatsClick();

  // The rows of "Lista" as its report (opens qrCaixaLista).
  rel::Relatorio RelatorioLista();

  // ----- the WhatsApp delivery
  GatewayWhats CarregarDadosWhats();
  // Posts the greeting, then (when it was taken) the PDF, and writes the
  // EVENTOS_WHATS rows; the file is deleted afterwards.
  void EnviarRelatorioWhats(const GatewayWhats& gateway, const QString& arquivo);

 private:
  int IdCaixaAtual() const;
  // The status form with qrCaixa opened by the named query and its values.
  std::unique_ptr<QDialog> statusCaixa(const QString& consulta, const QVariantMap& valores);
};
