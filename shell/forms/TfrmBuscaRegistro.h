#pragma once
// TfrmBuscaRegistro ("Busca de registros"): the dialog where the user picks one
// row of some table. The caller passes a SELECT (ending before any WHERE), the
// field numbers to show with their captions, the field whose value is
// returned, the default search column, a WHERE condition, the window size and
// the ORDER BY; shows it modally (ExibirModal) and reads valor_retorno when
// Tag is 1. At most 1000 rows are listed; typing searches the chosen column
// (texts as bound parameters, their wildcards searched for literally).
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>
#include <QVector>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class TfrmBuscaRegistro : public TfrmModelo {
  Q_OBJECT
 public:
  // CreateForm of the dialog.
  TfrmBuscaRegistro(QWidget* sender, const QString& sql_consulta, const QVector<int>& campos_visiveis_grid,
                    const QStringList& descricao_campos, int indice_campo_retorno, int indice_padrao_filtro,
                    const QString& filtro_where, int largura_janela, int altura_janela, bool modo_touch = false,
                    const QString& order_by = QString(), bool pClienteFiado = false);
  ~TfrmBuscaRegistro() override;

  QLineEdit* edBusca;
  QLabel* lbBuscandoPor;
  QComboBox* cbCampoFiltro;
  QCheckBox* ckTermoParcialBusca;
  TBotaoPainel* btPesquisar;  // "Filtrar"
  dbui::DBGrid* cxGrid1;
  TBotaoPainel* btCadastrarCliente;      // "Cad. Cliente"
  TBotaoPainel* BtnCadastrarGuiaGarcom;  // "Cad. Garçom / Guia"
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  std::shared_ptr<db::Query> qrBusca;
  dbui::DataSource* dsBusca;

  QString sql, filtro, order_by;
  QVector<int> campos_visiveis;
  QStringList caption_campos;
  QStringList nomesdb_campos;
  int iretorno = 0;
  int i_where = 0, i_orderby = 0;
  bool f_exec1 = true;

  QVariant valor_retorno;
  bool ClienteFiado = false;
  bool ConsultaInsumo = false;
  bool ConsultaGarcom = false;
  bool ConsultaGuia = false;

  static constexpr int LarguraPadrao = 660;
  static constexpr int AlturaPadrao = 420;

  void Pesquisar();
  void MontaConsulta();
  void AtualizaCaptionsColunas();
  bool IsGridFocused() const;

  void btConfirmaClick();
  void btCancelaClick();
  void btPesquisarClick();
  void edBuscaChange();
  void edBuscaKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  void edBuscaKeyUp(int& Key, Qt::KeyboardModifiers Shift);
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void FormKeyUp(int& Key, Qt::KeyboardModifiers Shift) override;
  void FormShow() override;
  void cxGrid1DBTableView1CellDblClick();
  void qrBuscaAfterOpen();
  void btCadastrarClienteClick();
  void BtnCadastrarGuiaGarcomClick();

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  void ControlKeyUp(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  // The search of "Filtrar" and of Pesquisar (completo: spaces as wildcards,
  // the phone columns of the on-account mode, caret and widths).
  void buscar(bool completo);
  void larguraColuna(int mostrada, int largura);
  int colunaMostrada(int k) const;
  void focarProximo();
  // Reads the list again with the current search (after a record form added a row).
  void atualizar();
};

// The search dialog over the cities ("Cidade", "Estado", "Pais"), the one of
// every address form; true with the chosen city's code.
bool PesquisarCidade(QWidget* dono, QVariant& codigo);
