#pragma once
// "Relatório de Encomendas": the delivery sales created in a period with
// their scheduled day and time, grouped by how that day stands to today
// (past, today, tomorrow, later), whether each was finished, and a simple or
// a detailed (items beneath each order) A4 report. Filters: the days, the
// sale number and the cash session.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <memory>

#include "platform/db/MemTable.h"
#include "reports/Relatorio.h"
#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioEncomendas : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioEncomendas(QWidget* owner = nullptr);
  ~TfrmRelatorioEncomendas() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  QLineEdit* edNroVenda;
  QLineEdit* edNroCaixa;
  QLabel* lbTotal;
  TBotaoPainel* btRelatorioSimples;
  TBotaoPainel* btRelatorioDetalhado;
  QTreeWidget* tvEncomendas;               // the in-memory table by group, every group expanded
  std::shared_ptr<db::MemTable> cdsEncomendas;
  std::shared_ptr<db::Query> frxItens;     // the items of the current order

  // The group of a scheduled day against today (no day: the first group).
  static QString GrupoAgendamento(const QDate& agendamento, const QDate& hoje);

  void FormShow() override;
  void btFiltrarClick() override;
  void btRelatorioSimplesClick();
  void btRelatorioDetalhadoClick();
  // The items (not cancelled) of an order into frxItens.
  void AbrirItens(int venda);

  rel::Relatorio RelatorioSimples();
  rel::Relatorio RelatorioDetalhado();

 private:
  rel::Relatorio Montar(bool detalhado);
  void Imprimir(bool detalhado);
};
