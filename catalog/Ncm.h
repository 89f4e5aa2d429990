#pragma once
// The NCM code register (NCM): one standalone form, opened empty, with its own
// five buttons and their states.
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmDetalhencm : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmDetalhencm(QWidget* owner = nullptr);

  TBotaoPainel* btNovo;
  TBotaoPainel* btEditar;
  TBotaoPainel* btExcluir;
  TBotaoPainel* btSalvar;
  TBotaoPainel* btCancelar;
  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edDescricao;

  std::shared_ptr<db::Query> qrNcm;
  dbui::DataSource* dsNcm;

  void FormShow() override;
  void btNovoClick();
  void btEditarClick();
  void btExcluirClick();
  void btSalvarClick();
  void btCancelarClick();

 private:
  void estado(bool novo, bool editar, bool excluir, bool salvar, bool cancelar, bool campos);
  static void alerta(const QString& texto);
};
