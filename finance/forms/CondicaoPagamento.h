#pragma once
// Payment terms (CONDICAOPAGAMENTO): a named instalment plan, its instalments'
// day offsets in CONDICAOPAGAMENTOPARCELA. The list over the company's terms
// and the record form, which generates the offsets ("Gerar parcelas"), lets
// them be changed by hand and saves the term with its instalment rows in one
// transaction (a new term's code taken again under the code lock inside it).
#include <memory>

#include "platform/db/MemTable.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

namespace db {
class Connection;
}

class TfrmConsCondicaoPagamento : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  explicit TfrmConsCondicaoPagamento(QWidget* owner);
  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};

class TfrmDetalheCondicaoPagamento : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  // id 0: a new term.
  TfrmDetalheCondicaoPagamento(QWidget* owner, int id);

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edDescricao;
  dbui::DBEdit* edNumeroParcelas;
  dbui::DBEdit* edPeriodicidade;
  dbui::DBCheckBox* ckPossuiEntrada;
  TBotaoPainel* btGerarParcelas;  // "Gerar parcelas"
  dbui::DBGrid* grdParcelas;      // "Dias de prazo"
  dbui::DBEdit* edDiasPrazo;      // the current instalment's offset

  // The term's instalments: nro_parcela, dias_prazo.
  std::shared_ptr<db::MemTable> cdsParcelas;
  dbui::DataSource* dsParcelas;

  void btGerarParcelasClick();
  void btSalvarClick() override;
  void btCancelarClick() override;
  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
  void qrCadastroAfterOpen() override;
  void dsCadastroStateChange() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  // Replaces the instalment rows of the term on the connection (inside the
  // caller's transaction): the rows of `parcelas` (nro_parcela, dias_prazo).
  static void GravarParcelas(db::Connection& conexao, int idCondicao, int idEmpresa, db::DataSet& parcelas);

 private:
  void carregarParcelas();
  bool restaurando_ = false;
};
