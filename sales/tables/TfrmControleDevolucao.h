#pragma once
// Product returns: goods of a closed sale come back to stock and are paid
// back out of the cash drawer or credited to the customer.
//
//   TfrmControleDevolucaoConsultaVenda ("Seleção de venda - Devolução"): the
//     closed sales of a period that still have something to return; created
//     with (modo_devolucao_pdv) after a user holding b_acesso_devolucao
//     identified (nobody: no form). Tag 1 after a completed return, with
//     valor_devolucao_cliente (0 when paid in cash) and id_cliente_devolucao.
//   TfrmControleDevolucaoDevolucaoItens ("Seleção de itens - Devolução"): the
//     lines to return of one sale, created with (id_usuario_dev, id_venda).
//   TfrmControleDevolucaoFechamento ("Finalizar devolução"): credit or cash,
//     the customer and the observation, created with (valor_dev, id_cliente).
//
// The confirmation's writes are one transaction (GravarDevolucao): under a lock
// on the sale the quantities are checked again against DEVOLUCAOITEM, so two
// terminals never return the same units; then the DEVOLUCAOITEM rows, the
// stock entries and their history, and the customer credit or the cash
// movement.
#include <QVector>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
namespace db {
class Connection;
}

class TfrmControleDevolucaoConsultaVenda : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int Tag READ tag WRITE setTag)
  Q_PROPERTY(double valor_devolucao_cliente MEMBER valor_devolucao_cliente)
  Q_PROPERTY(int id_cliente_devolucao MEMBER id_cliente_devolucao)
  Q_PROPERTY(int id_usuario_dev MEMBER id_usuario_dev)
 public:
  TfrmControleDevolucaoConsultaVenda(QWidget* sender, bool modo_devolucao_pdv);

  QComboBox* cbBuscandoPor;  // "Cliente", "Número da venda", "Cupom"
  QLineEdit* edBusca;
  QDateEdit* dtInicial;
  QDateEdit* dtFinal;
  TBotaoPainel* btFiltrar;
  dbui::DBGrid* cxGrid;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  std::shared_ptr<db::Query> qrVendas;
  dbui::DataSource* dsVendas;

  bool modo_devolucao_pdv = false;
  int id_usuario_dev = 0;
  double valor_devolucao_cliente = 0.0;
  int id_cliente_devolucao = 0;

  int tag() const { return Tag; }
  void setTag(int t) { Tag = t; }

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btFiltrarClick();
  void btConfirmarClick();
  void btCancelarClick();

  // The search of the form's filter (also run by the benchmark).
  static std::unique_ptr<db::Query> ConsultarVendas(db::Connection& conexao, int tipoBusca, const QString& termo,
                                                    const QDate& inicio, const QDate& fim);
};

// One line to return, as the confirmation writes it.
struct LinhaDevolucao {
  int id_vendaitem = 0;
  double quantidade_devolucao = 0.0;
  int id_material = 0;
  int id_setor = 0;
};

struct Devolucao {
  int id_venda = 0;
  int id_usuario_dev = 0;  // who authorised it: recorded on the stock history
  QVector<LinhaDevolucao> linhas;
  double valor = 0.0;
  bool credito_cliente = true;
  int id_cliente = 0;
  int id_caixa = 0;        // the current cash session
  QString observacao;
};

class TfrmControleDevolucaoDevolucaoItens : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int Tag READ tag WRITE setTag)
  Q_PROPERTY(double valor_devolucao MEMBER valor_devolucao)
  Q_PROPERTY(bool credito_cliente MEMBER credito_cliente)
  Q_PROPERTY(int id_cliente_selecionado MEMBER id_cliente_selecionado)
 public:
  TfrmControleDevolucaoDevolucaoItens(QWidget* sender, int id_usuario_dev, int id_venda);

  dbui::DBGrid* grdItens;       // the sale's items
  dbui::DBGrid* grdDevolucao;   // the lines to return
  QLabel* lbTotal;              // "Total Devolução"
  TBotaoPainel* btSelecionar;
  TBotaoPainel* btRemover;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  std::shared_ptr<db::Query> qrItens;
  std::shared_ptr<db::MemTable> cdsDevolucao;
  dbui::DataSource* dsItens;
  dbui::DataSource* dsDevolucao;

  int id_venda = 0;
  int id_usuario_dev = 0;
  int id_formapag_devolucao = 0;
  double valor_devolucao = 0.0;
  bool credito_cliente = false;
  int id_cliente_selecionado = 0;

  int tag() const { return Tag; }
  void setTag(int t) { Tag = t; }

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btSelecionarClick();
  void btRemoverClick();
  void btConfirmarClick();
  void btCancelarClick();
  // Sum of the lines' valor_total.
  double Total() const;

  // The confirmation's writes in one transaction on the connection; raises,
  // with nothing written, when a line asks for more than is left to return.
  static void GravarDevolucao(db::Connection& conexao, const Devolucao& d);

 private:
  void mostrarTotal();
  bool b_calculando = false;
};

class TfrmControleDevolucaoFechamento : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int Tag READ tag WRITE setTag)
 public:
  TfrmControleDevolucaoFechamento(QWidget* sender, double valor_dev, int id_cliente);

  QRadioButton* rbCredito;   // "Crédito ao Cliente"
  QRadioButton* rbDinheiro;  // "Retirar Dinheiro do Caixa"
  QLineEdit* edCliente;
  TBotaoPainel* btBuscaCliente;
  QLabel* lbCliente;
  QLabel* lbValor;
  QPlainTextEdit* mmObservacao;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  int id_cliente = 0;

  int tag() const { return Tag; }
  void setTag(int t) { Tag = t; }

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void rbTipoClick();
  void btBuscaClienteClick();
  // The code in the field looked up in the company's customers.
  void ChecarCliente();
  void btConfirmarClick();
  void btCancelarClick();
};
