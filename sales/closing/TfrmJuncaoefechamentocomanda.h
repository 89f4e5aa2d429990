#pragma once
// "JUNÇÃO DE COMANDAS": several order slips paid together. A main slip is
// loaded ("Número Comanda"), further slips are added ("Junção Comanda"), the
// conference slip of all of them is shown (F5), and F7 moves the items of the
// added slips into the main sale. On the main sale alone: F2 adds items
// through the insertion dialog, F3 cancels items through the per-item actions
// dialog, F4 transfers items, F6 opens the table closing form.
//
// Registered as "TfrmJuncaoefechamentocomanda" (owner only). The constructor
// checks the user's right b_acesso_venda_comanda (message and ui::Abort()) and
// makes sure a cash session is open.
//
// F7 and F2 each write in one transaction under the main sale's item lock
// (BloquearTabelaChave(c, "vendaitem", sale)); a failure leaves every sale as
// it was, and the list is read again only after the commit. F7 moves what the
// added slips hold in the database at that moment (items, their add-ons,
// advance payments and their movements), then deletes the slips' add-ons,
// items and sales; a slip closed or cancelled meanwhile stops the join.
// Fraction groups: a group of 0 counts as no group; each group of each added
// slip gets the next group number of the main sale.
//
// The dialogs of other layers open by class name: "TfrmVendaTouchInsercao"
// (id_venda, id_garcom; FTag, data set properties cdsItensInseridos and
// cdsOpcionaisInseridos), "TfrmControleMesaItensAcoes" (sale, user, 3, false,
// false), "TfrmTransferenciaitem" (sale, 0; FTag, id_venda_destino),
// "TfrmControleMesaFechamento" (sale, true, false; Tag).
#include <QString>

#include "platform/db/MemTable.h"
#include "shell/forms/TfrmModelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmJuncaoefechamentocomanda : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int Tag MEMBER Tag)

 public:
  explicit TfrmJuncaoefechamentocomanda(QWidget* owner);
  ~TfrmJuncaoefechamentocomanda() override;

  int venda_principal = 0;
  // The items of the loaded slips, in the order they were read (every state;
  // the grid and the totals show the active ones, id_situacao 4).
  db::MemTable cdsVendaitem;

  bool b_taxa_adicional_comanda = false;
  bool b_agrupar_itens_iguais = false;
  bool b_exige_senha_cancelamento_item_comanda = false;
  QString mensagem_taxa_cupom;
  int numero_colunas_impressora = 48;

  // Totals of the active rows.
  double total_produtos = 0.0;
  double total_servicos = 0.0;
  double total_descontos = 0.0;
  double total_geral = 0.0;

  QLineEdit* edComanda1;  // "Número Comanda"
  QLineEdit* edComanda2;  // "Junção Comanda"
  QTableWidget* cxGrid1;
  QLabel* lbProdutos;
  QLabel* lbServicos;
  QLabel* lbDescontos;
  QLabel* lbTotal;
  QPushButton* AcPesquisaproduto;        // F2
  QPushButton* acExcluiritem;            // F3
  QPushButton* AcTransferenciaproduto;  // F4
  QPushButton* acSolicitacaoconta;       // F5
  QPushButton* acFecharconta;            // F6
  QPushButton* acGravarVenda;            // F7
  QPushButton* acSair;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  // Enter in the two number fields.
  void edComanda1Enter();
  void edComanda2Enter();

  void AcPesquisaprodutoExecute();
  void acExcluiritemExecute();
  void AcTransferenciaprodutoExecute();
  void acSolicitacaocontaExecute();
  void acFecharcontaExecute();
  void acGravarVendaExecute();
  void acSairExecute();

  void ValidaStatusVenda();
  void AtualizaTotalVendaDB(int id_venda);
  void RecarregaVendaPrincipal();
  void LimpaVenda();
  void CalculaTotais();

  // The conference slip in the printer tag language, for the list as it stands.
  QString MontarCupomConferencia();

  // Active rows of the list.
  int ItensAtivos();

 protected:
  void reject() override;

 private:
  // The slip's rows (sale in state 8 or 21, type "C"); false when the number
  // is no integer or the slip has no rows. id_venda of the first row in `venda`.
  bool consultarComanda(const QString& numero, db::MemTable& linhas);
  void copiarLinhas(db::MemTable& linhas);
  bool vendaNaLista(int idVenda);
  void mostrarItens();
  void gravarJuncao();
  void inserirItensEscolhidos(QDialog& dialogo);
  bool semItens();

  int idVendaDe(db::MemTable& linhas);
};
