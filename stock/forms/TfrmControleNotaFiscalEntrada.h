#pragma once
// TfrmControleNotaFiscalEntrada ("Nota Fiscal de Entrada"): the company's
// incoming invoices. Filtered by period (entry or issue date), supplier,
// state and CFOP; from here an invoice is typed or changed in the invoice
// editor, imported from the supplier's XML, posted to stock and payables, or
// deleted. Created only after a user holding b_acesso_nfe identified himself;
// that user creates and posts the invoices of this list.
//
// The posting and the deletion are the routines of stock/NotaEntrada.h; the
// editor and the import are reached by class name.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"
#include "stock/NotaEntrada.h"

class TfrmControleNotaFiscalEntrada : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmControleNotaFiscalEntrada(QWidget* owner);
  ~TfrmControleNotaFiscalEntrada() override;

  int id_usuario_nota = 0;
  int id_setor_estoque = SETOR_ESTOQUE_NOTA_ENTRADA;
  int cod_fornecedor_filtro = 0;
  int cfop_filtro = 0;
  int i_where = 0;

  QLineEdit* edFornecedor;        // digits only
  QPushButton* btBuscaFornecedor;
  QLabel* lbNomeFornecedor;
  QLineEdit* edCfop;
  QPushButton* btBuscaCfop;
  QLabel* lbDescricaoCfop;
  QComboBox* cbTipoData;  // "Entrada", "Emissão"
  QDateEdit* edDataInicio;
  QDateEdit* edDataFim;
  QComboBox* cbSituacao;  // "Todas", "Em digitação", "Lançada"
  TBotaoPainel* btFiltrar;
  dbui::DBGrid* cxGrid1;
  std::shared_ptr<db::Query> qrNotas;
  dbui::DataSource* dsNotas;

  TBotaoPainel* btIncluir;
  TBotaoPainel* btAlterar;
  TBotaoPainel* btImportarXML;
  TBotaoPainel* btLancarNota;
  TBotaoPainel* btExcluir;

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btFiltrarClick();
  void edFornecedorExit();
  void btBuscaFornecedorClick();
  void edCfopExit();
  void btBuscaCfopClick();
  void btIncluirClick();
  void btAlterarClick();
  void cxGrid1DblClick();
  void btImportarXMLClick();
  void btLancarNotaClick();
  void btExcluirClick();

  // The posting of one invoice (the import calls it too): user 0 is the
  // list's user, and a list without one posts in the session user's name.
  bool LancarNota(int idNota, int idUsuario);
  void LancarEstoque(const QVector<ItemLancamentoNota>& itens, const QString& tipoMovimento, int idUsuario,
                     int idNota);

 private:
  bool temNota() const;
  void abrirEditor(int idNota);
};
