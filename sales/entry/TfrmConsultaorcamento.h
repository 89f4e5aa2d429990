#pragma once
// TfrmConsultaorcamento ("Consulta de orçamento"): the session company's quotes
// with the lines of the selected one; F2 returns the chosen quote number in
// id_orcamentoretorno (Tag 1). The caller names the list:
//   99  every quote not yet used (state other than 1), the checkout's import;
//   11  the quotes of the finishing kind tipo_finalizacao, expired ones refused
//       (the invoice's import);
//   any other value every quote (the editor's search).
// The search term always travels as a bound parameter.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmConsultaorcamento : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int id_orcamentoretorno MEMBER id_orcamentoretorno)
  Q_PROPERTY(int Tag MEMBER Tag)
 public:
  TfrmConsultaorcamento(QWidget* sender, int situacao, const QString& tipo_finalizacao);

  int situacao = 0;
  QString tipo_finalizacao;
  int id_orcamentoretorno = 0;

  std::shared_ptr<db::Query> qrConsulta;
  std::shared_ptr<db::Query> qrItens;
  dbui::DataSource* dsConsulta;
  dbui::DataSource* dsItens;

  QLabel* lbTitulo;      // "ORÇAMENTOS PENDENTES" / "ORÇAMENTOS CONCLUÍDOS"
  QLabel* lbTeclas;      // "F2| ALTERAR ORÇAMENTO" / "F2| SELECIONAR ORÇAMENTO"
  QLineEdit* edBusca;
  QComboBox* cbCampo;    // 'Código' / 'Nome'
  TBotaoPainel* btFiltrar;
  dbui::DBGrid* grdOrcamentos;
  dbui::DBGrid* grdItens;
  TBotaoPainel* btAlterar;  // "F2(ALTERAR)" / "F2(SELECIONAR)"
  TBotaoPainel* btSair;     // "F12(SAIR)"

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btFiltrarClick();
  void acAlterarExecute();
  void acSairExecute();

 private:
  // Reads the list again with the state restriction and, when given, the condition.
  void Listar(const QString& condicao, const QVariantList& valores);
  void AbrirItens();
};
