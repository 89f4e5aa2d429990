#pragma once
// The cities (CIDADES: name, IBGE code, state) that companies, customers,
// suppliers and postal codes point to: the search list and the record form.
// The table has no company column: every company shares its rows and codes.
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

class TfrmConsCidade : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  explicit TfrmConsCidade(QWidget* owner);
  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};

class TfrmDetalheCidade : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  TfrmDetalheCidade(QWidget* owner, int id);

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edCidade;
  dbui::DBEdit* edIBGE;
  dbui::DBLookupComboBox* cbUF;

  std::shared_ptr<db::Query> qrEstados;
  dbui::DataSource* dsEstados;

  void qrCadastroNewRecord() override;
  // Deletes the city unless something points to it; no inactivation (the
  // table has no status).
  void btExcluirClick() override;
  void FormShow() override;
  void FormKeyPress(int& Key) override;
};

// The state a new city proposes: the state of the company's own city, 26 when
// the company has none.
int EstadoPadraoNovaCidade(int empresa);
