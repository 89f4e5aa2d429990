#pragma once
// Customers (CLIENTES of the session company): the record form, its
// current-account dialog and the list.
//
// Callers (the delivery panel and its address dialogs, the counter and
// checkout customer prompts, the outgoing NF-e form, the search dialog's
// "Cad. Cliente") create TfrmDetalheCliente with an id (0: a new customer),
// may set cli_002 and cli_012 of qrDetalhe before showing it, show it modally
// and read qrDetalhe's cli_001 afterwards: 0 when nothing was saved, otherwise
// the code the saved row has in the database.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVector>
#include <QPair>
#include <QVariant>
#include <memory>

#include "common/ConsultaCep.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

// The columns and values every new customer of the register starts with, in
// the order the record form sets them (its type rule then turns sexo 'N' into
// 'F' for a person). The record form and the customer importer both use them.
const QVector<QPair<QString, QVariant>>& PadroesNovoCliente();
// The city code of CIDADES named `nome` in the state `uf` (0: none), as a
// customer's save resolves its city.
int CidadePeloNome(db::Connection& conexao, const QString& nome, const QString& uf);

class TfrmDetalheCliente : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  // Refused (quietly, after "Acesso negado para o usuário ...!") without the
  // right b_acesso_clientes: no form is made.
  TfrmDetalheCliente(QWidget* owner, int id_cliente);
  ~TfrmDetalheCliente() override;

  db::Query* const qrDetalhe;  // the customer row (the record form's query)

  QTabWidget* pgcCliente;        // "Dados", "Avançado", "Adicionais", "Financeiro"
  // ----- "Dados"
  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edNome;
  dbui::DBRadioGroup* rgTipoPessoa;
  dbui::DBComboBox* cbSituacaoIE;
  dbui::DBComboBox* cbSexo;
  dbui::DBEdit* edCpfCnpj;
  dbui::DBEdit* edRgIe;
  dbui::DBEdit* edCep;
  QPushButton* btBuscaCep;
  dbui::DBEdit* edEndereco;
  dbui::DBEdit* edNumero;
  dbui::DBEdit* edComplemento;
  dbui::DBEdit* edReferencia;
  dbui::DBEdit* edBairro;        // district code, or a registered district typed by name
  QPushButton* btBuscaBairro;
  QPushButton* btIncluirBairro;
  QPushButton* btEditarBairro;
  dbui::DBEdit* edNomeBairro;    // cep_003, read-only
  dbui::DBEdit* edCidade;        // city code
  QPushButton* btBuscaCidade;
  dbui::DBEdit* edNomeCidade;    // cidade_desc, not typed
  dbui::DBEdit* edUf;
  dbui::DBEdit* edTelefone1;
  dbui::DBEdit* edTelefone2;
  dbui::DBEdit* edTelefone3;     // celular2
  dbui::DBEdit* edFidelidade;
  dbui::DBEdit* edDataNascimento;
  dbui::DBEdit* edDataCadastro;
  dbui::DBEdit* edEmail;
  dbui::DBText* lbStatus;        // "STATUS"
  QPushButton* btAtivar = nullptr;  // "Ativar Cliente" / "Desativar Cliente"
  // ----- current account and points
  dbui::DBEdit* edSaldo;
  dbui::DBCurrencyEdit* edLimite;
  dbui::DBCheckBox* ckLimiteFiado;
  dbui::DBEdit* edSaldoDevolucao;
  QPushButton* btLancarCredito;
  QPushButton* btLancarDebito;
  dbui::DBEdit* edPontos;
  QPushButton* btPontosMais;
  QPushButton* btPontosMenos;
  // ----- "Avançado"
  dbui::DBEdit* edCelular1;      // "CELULAR 1 (PARA SMS)"
  dbui::DBEdit* edCelular2;      // "CELULAR ( 2 )", the same column as "Telefone 3"
  dbui::DBEdit* edCelular3;      // "CELULAR ( 3 )"
  dbui::DBMemo* mmObservacao;
  QPushButton* btBloquear;       // "Bloquear cliente"
  QPushButton* btDesbloquear;    // "Desbloquear cliente"
  dbui::DBText* lbMotivoBloqueio;
  // ----- "Adicionais"
  dbui::DBMemo* mmObservacoes;
  // ----- "Financeiro"
  QTabWidget* pgcFinanceiro;     // "Histórico", "Produtos"
  QTabWidget* pgcContas;         // "Contas a receber", "Contas recebidas"
  std::shared_ptr<db::Query> qrHistorico, qrProdutos, qrContasReceber, qrContasRecebidas;
  dbui::DBGrid* grdHistorico;
  dbui::DBGrid* grdProdutos;
  dbui::DBGrid* grdContasReceber;
  dbui::DBGrid* grdContasRecebidas;
  QLabel* lbTotal;               // "R$ 0,00"

  TVUVeCEP VUVeCEP1;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
  void qrCadastroAfterOpen() override;
  void dsCadastroStateChange() override;
  void btNovoClick() override;
  void btSalvarClick() override;
  void btExcluirClick() override;

  void btAtivarClick();
  void btBloquearClick();
  void btDesbloquearClick();
  void btPontosMaisClick();
  void btPontosMenosClick();
  void btLancarCreditoClick();
  void btLancarDebitoClick();
  // The web postal-code lookup (the button, or Enter in the postal-code field).
  void btBuscaCepClick();
  void btBuscaBairroClick();
  void btIncluirBairroClick();
  void btEditarBairroClick();
  void btBuscaCidadeClick();

  // Field rules (the fields' OnChange).
  void NomeChange();
  void CpfCnpjChange();
  void BairroChange();
  void CidadeChange();
  void CepChange();
  void TipoPessoaChange();
  void SituacaoChange();

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void montarDados(QWidget* pagina);
  void montarAvancado(QWidget* pagina);
  void montarFinanceiro(QWidget* pagina);
  void abrirListas();
  void lancarMovimento(const QString& movimento);
  void verificarNome();
  // The city code of CIDADES named cidade_desc in the state uf (0: none).
  int cidadePeloNome() const;
  db::Field& campo(const char* nome) const;
};

// "Cliente - Movimento de Conta": a manual credit ("C") or debit ("D") of the
// customer's current account. Tag 1 when a movement was written.
class TfrmDetalheClienteMovimentoConta : public TfrmModelo {
  Q_OBJECT
 public:
  TfrmDetalheClienteMovimentoConta(QWidget* owner, const QString& movimento, int id_cliente);

  QString FMovimento;  // "C" or "D"
  int FIdCliente;
  TCampoValor* edValor;  // two decimals, never negative
  QLineEdit* edObservacao;
  QRadioButton* rbDebito;
  QRadioButton* rbCredito;
  TBotaoPainel* btConfirma;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btConfirmaClick();
  void btCancelarClick();
};

class TfrmConsCliente : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  // As the main menu opens it: the customers of the session company.
  explicit TfrmConsCliente(QWidget* owner);

  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};
