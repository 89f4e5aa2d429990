#pragma once
// "Caixa - Status" ("RESUMO DE CAIXA"): the company's cash sessions opened in
// a date range, the figures of the selected one, the counts of its sales per
// type, and its reports: the lists printed on the Windows printer named by
// CAMIMPCAIXA (through the preview), the session sheet, and the thermal and
// summary closing reports.
//
// The main menu shows it; the opening and closing form keeps a hidden one for
// the reports of the session it closes (CarregarCaixa).
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <memory>

#include "finance/ConsultasCaixa.h"
#include "finance/TextosCaixa.h"
#include "reports/Relatorio.h"
#include "shell/forms/TfrmModelo.h"

struct DadosFechamentoCaixa;

class QDateEdit;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QToolButton;
namespace db {
class Query;
}
namespace dbui {
class DBGrid;
class DataSource;
}

class TfrmCaixaStatus : public TfrmModelo {
  Q_OBJECT

 public:
  // Refuses a user without b_acesso_caixa (the access-denied message, and no
  // form). The range is the current month with pRelatorioCaixa, else
  // yesterday and today; pFiltraCaixa lists the sessions at once.
  TfrmCaixaStatus(QWidget* sender, bool pFiltraCaixa, bool pRelatorioCaixa);
  ~TfrmCaixaStatus() override;

  // ----- data
  std::shared_ptr<db::Query> qrCaixa;         // the listed sessions (or the one of CarregarCaixa)
  std::shared_ptr<db::Query> qrCaixaTotais;   // stored closing totals of a session
  std::shared_ptr<db::Query> qrQuantidades;   // sales of the current session per type
  std::shared_ptr<db::Query> qrRelatorio;     // rows of the report being opened
  dbui::DataSource* dsCaixa = nullptr;

  QString sCamImpCaixa;               // printer of the list reports (CAMIMPCAIXA)
  int numero_colunas_impressora = 48; // columns of the thermal printer CAIXA

  // ----- controls
  QDateEdit* dtInicial = nullptr;
  QDateEdit* dtFinal = nullptr;
  dbui::DBGrid* grdCaixa = nullptr;
  QPlainTextEdit* mmObservacao = nullptr;
  QToolButton* btRetiradas = nullptr;           // "Retiradas / Sangrias"
  QToolButton* btSangria = nullptr;             // " Sangria (-)"
  QToolButton* btSuprimentos = nullptr;         // "Suprimentos (+)"
  QToolButton* btDescontoVendas = nullptr;      // "Desconto de Vendas" (menu)
  QToolButton* btDescontoItens = nullptr;       // "Desconto nos Itens"
  QToolButton* btCancelamentos = nullptr;       // "Cancelamentos de Produtos"
  QToolButton* btProdutosVendidos = nullptr;    // "Produtos Vendidos"
  QToolButton* btLucroVenda = nullptr;          // "Lucro de Venda"
  QToolButton* btProdutosDevolvidos = nullptr;  // "Produtos Devolvidos"
  QToolButton* btTotalizador = nullptr;         // "Totalizador p/Forma de Pagamento"
  QToolButton* btResumoTaxas = nullptr;         // "Resumo de delivery e taxa de serviço"
  QToolButton* btDetalhamentoEntregas = nullptr;  // "Detalhamento entregas Delivery e taxa de serviço"
  QToolButton* btTaxaCouvert = nullptr;         // "Taxa de Couvert"
  QToolButton* btDetalhamentoVendas = nullptr;  // "Detalhamento de vendas" (menu)
  QToolButton* btCFE = nullptr;                 // "CFE (Cupom Fiscal)"
  QToolButton* btVendasFiado = nullptr;         // "Vendas Fiado"
  QToolButton* btImprimir = nullptr;            // "Imprimir" (menu "Detalhado", "Resumido")

  // ----- list and figures
  // Reopens the list for the two dates and the company, moves to its last
  // session and shows its figures and counts.
  void FiltraCaixaData();
  // Loads one session of the company into qrCaixa (the single-session query).
  void CarregarCaixa(int idCaixa);
  // The shown text of a figure by its caption ("SALDO ATUAL", "MESA" ...).
  QString Figura(const QString& rotulo) const;
  // The stored totals of the current session into qrCaixaTotais.
  void AbrirCaixaTotais();
  int IdCaixaAtual() const;
  // For the forms that reach this one by class name (the cash session report):
  // the SQL text of one of its session queries ("qrCaixa", "qrCaixa2",
  // "qrCaixa3"), and qrCaixa reopened with a text and its named values.
  Q_INVOKABLE QString TextoConsulta(const QString& nome) const;
  Q_INVOKABLE void AbrirCaixaSql(const QString& sql, const QVariantMap& valores);

  // ----- reports
  void btRetiradasClick();
  void btSangriaClick();
  void btSuprimentosClick();
  void ImprimeNomeCliente1Click();     // sale discounts with the customer's name
  void NaoImprimeNomeCliente1Click();  // ... without it
  void btDescontoItensClick();
  void btCancelamentosClick();
  void btProdutosVendidosClick();
  void btLucroVendaClick();
  void btProdutosDevolvidosClick();
  void btTotalizadorClick();
  void btResumoTaxasClick();
  void btDetalhamentoEntregasClick();
  void btTaxaCouvertClick();
  void Delivery1Click();          // sale detail, delivery with delivery fee
  void DeliveryRetirada1Click();  // ... picked up at the counter (no fee)
  void btCFEClick();
  void btVendasFiadoClick();
  void Detalhado1Click();
  void Resumido1Click();

  // The session sheet repCaixa of the current session, and its PDF (no dialog).
  rel::Relatorio repCaixa() const;
  void ExportarRepCaixaPdf(const QString& arquivo);

  // The thermal closing reports on the cashier printer (CAIXA, its COLUNAS
  // read each time into numero_colunas_impressora), through the text preview:
  // the detailed one of the current session (the list empty: session
  // pIdCaixa, loaded first), printed at once; the summary of the current row
  // (nothing when the list is empty), shown first, printed by its "Confirmar".
  Q_INVOKABLE virtual void ImprimeRelatorioDetalhadoCaixa(int pIdCaixa);
  virtual void ImprimeRelatorioResumidoCaixa();
  // What the detailed report prints of the current session.
  DadosRelatorioCaixa DadosRelatorio();
  // The closing summary of the current session. Until it is provided it only
  // logs that it is not available.
  Q_INVOKABLE virtual void RelatorioFechamentoWhats(bool pGerarPdf);
  // The closing's result of the loaded session on screen: expected, counted
  // and difference per payment kind (its "Imprimir" prints on CAMIMPCAIXA).
  Q_INVOKABLE virtual void VisualizarResultadoFechamento();

 private:
  struct Definicao;
  void abrirRelatorio(RelatorioCaixa consulta, const Definicao& definicao, bool opcao = true);
  void detalhamentoVendas(bool comTaxaEntrega);
  void qrCaixaAfterScroll();
  void atualizarFiguras();
  // What the closing summary and the closing's result show of the current session.
  DadosFechamentoCaixa dadosFechamento();
  QStringList cabecalhoRelatorio() const;
  QToolButton* botao(const QString& caption, std::function<void()> handler);

  QVector<QLabel*> valores_;  // one per figure, in the order of the figures' table
  QVector<QLabel*> quantidades_;
};
