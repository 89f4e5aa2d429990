#pragma once
// Prepayments of an open table or order-slip sale ("Pagamento Parcial").
//
// TfrmControleMesaPagamentoAntecipado ("Controle Mesa - Pagamento Antecipado")
// lists the sale's active prepayments, opens the entry dialog and deletes one.
// TfrmControleMesaPagamentoAntecipadoNovo ("Controle de mesa - Pagamento
// antecipado") records one: the cash movement (an advance entry 'E'/'V' of the
// session's cash session), VENDA.TOTAL_PGTO_ANTECIPADO and the
// VENDA_PAG_ANTECIPADO row with the movement's number, in one transaction,
// while the cash session is open; the receipt question and the receipt come
// after the commit. Deleting removes exactly the movement the row names, in the
// same transaction as the row and the sale's running total, and only while that
// movement's cash session is open; a row that names no movement, or one of a
// closed session, is refused and nothing changes.
//
// The receipt is a report (reports/) printed on the cashier's printer queue
// CAMIMPCAIXA; its header comes from the pre-bill instance of the map that
// hosts the screen (THospedeMesa::PreConta), or from a pre-bill of its own.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "reports/Relatorio.h"
#include "sales/entry/DialogoVenda.h"
#include "sales/tables/PreConta.h"

class THospedeMesa;

// The receipt of a prepayment (pure: the header, the method's name, the value
// and the time it is printed).
rel::Relatorio ReciboPagamentoAntecipado(const CabecalhoPreConta& cabecalho, const QString& formaPagamento,
                                         double valor, const QDateTime& agora);

class TfrmControleMesaPagamentoAntecipadoNovo : public TfrmDialogoVenda {
  Q_OBJECT
 public:
  TfrmControleMesaPagamentoAntecipadoNovo(QWidget* sender, int id_venda, int id_usuario, double valor_maximo,
                                          bool modo_touch, THospedeMesa* hospede = nullptr);

  int FIdVenda = 0;
  int FIdUsuario = 0;
  double FValorMaximo = 0;  // what the table owes (0: not given); far beyond it is refused
  bool FModoTouch = false;
  bool bNovo = true;  // the row is new until it is recorded
  THospedeMesa* hospede = nullptr;
  QString sDescricaoVenda;

  QLabel* lbDescricao;
  QComboBox* cbFormaPagamento;  // data: FOR_001
  TCampoValor* edValor;
  QLineEdit* edObservacao;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void edValorChange();  // a minus sign typed is dropped
  void btConfirmaClick() override;
  // Prints the receipt of the recorded payment (the question's Yes).
  void ImprimirRecibo(int idFormaPgto, double valor);

 protected:
  bool EnterConfirma(QWidget*) const override { return false; }
};

class TfrmControleMesaPagamentoAntecipado : public TfrmDialogoVenda {
  Q_OBJECT
 public:
  TfrmControleMesaPagamentoAntecipado(QWidget* sender, int id_venda, bool modo_touch, double VlrTotalVenda,
                                      THospedeMesa* hospede = nullptr);

  int FIdVenda = 0;
  bool FModoTouch = false;
  double FValorTotalVenda = 0;  // "Valor: "
  double FValorAntecipado = 0;  // "Antecipado: "
  THospedeMesa* hospede = nullptr;

  std::shared_ptr<db::Query> qrPagamentos;  // the active prepayments, in id order
  dbui::DBGrid* grdPagamentos;
  QLabel* lbMesa;
  QLabel* lbValor;
  QLabel* lbAntecipado;
  TBotaoPainel* btNovo;     // "Novo Pagamento"
  TBotaoPainel* btExcluir;  // "Excluir"
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void AtualizaSoma(bool pNovoPgto);
  void AbrirPagamentos();
  void btNovoClick();
  void btExcluirClick();

 private:
  void mostrarValores();
};
