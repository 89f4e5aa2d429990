#pragma once
// "Relatório de Suprimento / Sangria": the cash withdrawals (SANGRIA) or the
// cash supplies (SUPRIMENTO) of a period with their total, their slip on the
// cashier's printer and the cancelling of one by a user holding
// PERMITIR_EXCLUIR_SANGRIA. The menu says which of the two it opens.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QVector>

#include "platform/ui/CampoValor.h"
#include "reports/SlipTexto.h"
#include "reports/forms/TfrmRelatorioModelo.h"

enum TTipoOperacao { toSangria = 0, toSuprimento = 1 };

namespace rel {

// One listed withdrawal or supply, as the slip prints it.
struct MovimentoSlip {
  QDateTime data;
  QString motivo;
  double valor = 0;
};
// The 48-column slip of the listed movements (pure: no database, clock or printer).
QString SlipSangriaSuprimento(const CabecalhoSlip& cabecalho, TTipoOperacao tipo, const QVector<MovimentoSlip>& linhas);

}  // namespace rel

class TfrmRelatorioSangriaSuprimento : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioSangriaSuprimento(QWidget* owner = nullptr, TTipoOperacao tipo = toSangria);
  ~TfrmRelatorioSangriaSuprimento() override;

  TTipoOperacao FTipoRelatorio;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  QLineEdit* edCaixa;
  rel::TLookupLista* lkUsuario;
  TCampoValor* edValor;
  QCheckBox* chkCancelados;
  QComboBox* cbTipo;
  QLabel* lbTotal;
  TBotaoPainel* btExcluir;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void btFiltrarClick() override;
  void FiltrarMovimentos();
  // Asks, then cancels the current row in one transaction: the cancelling user
  // and the moment are recorded; a row of a session that is closed is refused.
  void btExcluirClick();
  // The cancellation itself: false, nothing written, when the row's session
  // is not open.
  static bool CancelarMovimento(db::Connection& c, TTipoOperacao tipo, int id, int usuario);
  void btImprimirClick() { ImprimirMovimentos(); }
  void ImprimirMovimentos();

  // The table of a kind: the name comes from the kind alone, never from text.
  static QString NomeTabela(TTipoOperacao tipo);
  // The SQL text with its placeholders filled for the current filters.
  QString MontarSqlMovimentos() const;
  // The slip of the listed rows.
  QString MontarSlip() const;

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  double ValorDigitado() const;
};
