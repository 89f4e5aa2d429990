#pragma once
// TfrmModeloConsulta: the search list. A top panel with the search text, the
// filter-field combo and "Filtrar"; the grid over the read-only query
// qrConsulta with the record count below it; "Abrir" and "Novo" in the button
// strip. Esc closes; double click or Enter on the grid clicks "Abrir".
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmModeloConsulta : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmModeloConsulta(QWidget* owner = nullptr);
  ~TfrmModeloConsulta() override;

  TBotaoPainel* btAbrirRegistro;
  TBotaoPainel* btNovo;
  QFrame* PnlTopoInfo;
  QLabel* lbTermoBusca;   // "Termo de busca:"
  QLineEdit* edBusca;
  QLabel* lbBuscandoPor;  // "Buscando por:"
  QComboBox* cbCampoFiltro;
  TBotaoPainel* btPesquisar;  // "Filtrar"
  dbui::DBGrid* cxGrid1;
  QLabel* lbReg;

  std::shared_ptr<db::Query> qrConsulta;
  dbui::DataSource* dsConsulta;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void cxGrid1DBTableView1DblClick();
  bool IsGridFocused() const;

  // "Abrir" and "Novo": each search form opens its record form here.
  virtual void btAbrirRegistroClick();
  virtual void btNovoClick();
  // "Filtrar".
  virtual void btPesquisarClick();

 protected:
  // A check box in the top panel, left of "Filtrar" ("Mostrar INATIVOS" ...).
  QCheckBox* adicionarOpcaoBusca(const QString& texto);

 private:
  QHBoxLayout* linhaBusca_;
};
