#pragma once
// "Relatórios": the report selector. One plain dialog offers 27 listings in a
// drop-down (product sales, fees, consumer and outgoing fiscal documents,
// commissions, partial payments, financial listings); the user picks one, a
// period and the filters that listing reads, and "Imprimir" runs it: an A4
// preview, or a roll template printed on the CAMIMPCAIXA printer.
//
// The positions of the list are fixed: the menu opens the dialog on one of
// them (its argument), and the fiscal subsystem creates the dialog without
// showing it and calls GeraRelatorioCFe to write the monthly document lists
// as PDF files. The caller owns the dialog; there is no shared instance.
//
// Each position is one row of Posicoes(): its caption, how its data is opened
// (the query builders of reports/ConsultasRelatorioVendas.h, every value
// bound), its template and its "no data" message. Which filter boxes a
// position reads is rel::FiltrosHabilitados.
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "reports/ConsultasRelatorioVendas.h"
#include "reports/FormularioRelatorio.h"
#include "reports/Relatorio.h"
#include "shell/forms/GrupoOpcoes.h"

class TfrmRelatorioVendas : public QDialog {
  Q_OBJECT
 public:
  TfrmRelatorioVendas(QWidget* owner, int i_relatorio);
  ~TfrmRelatorioVendas() override;

  // How a position produces its output.
  enum class Saida {
    A4,           // the A4 template, previewed
    A4OuBobina,   // "Impressora": the A4 preview or the roll printed on CAMIMPCAIXA
    Fiscal,       // a document list through GeraRelatorioCFe
  };
  struct Posicao {
    QString legenda;
    Saida saida = Saida::A4;
    // Opens the position's data set(s); false when there is no row.
    bool (TfrmRelatorioVendas::*abrir)() = nullptr;
    // The template over the open data (roll: the thermal layout).
    rel::Relatorio (TfrmRelatorioVendas::*modelo)(bool bobina) const = nullptr;
    QString semDados;
    QString tipoFiscal;  // fiscal positions: the document kind of the title
  };
  // Sets a list's labels and groups before its rows are read.
  using Ajuste = std::function<void(rel::BlocoTabela&)>;
  // The 27 positions in list order.
  static const QVector<Posicao>& Posicoes();

  QComboBox* cbRelatorio;
  QDateEdit* dtpDataInicial;
  QDateEdit* dtpDataFinal;
  TGrupoOpcoes* rgFiltro;      // "Todos", "Mesa", "Delivery", "Balcão", "Comanda", "PDV"
  TGrupoOpcoes* rgImpressora;  // "Gráfica A4", "Térmica (bobina)"
  QLabel* lbCategoria;
  QComboBox* cbFiltroCategoria;  // "(TODAS)" (no value), then the company's categories
  QGroupBox* gbFiltroNFe;
  rel::TLookupCodigo* lkCliente;  // its edit is edCodCliente
  rel::TLookupCodigo* lkCFOP;     // its edit is edCFOP
  QLineEdit* edCodCliente;
  QLineEdit* edCFOP;
  QGroupBox* gbFornecedor;
  QLineEdit* edCodigofornecedor;
  QPushButton* btPesquisaFornecedor;
  QLabel* lbNomeFornecedor;
  QPushButton* btImprimir;
  QPushButton* btSair;

  // The report's data: one query per kind of list, the item totals of the
  // consumer documents and the financial summary's in-memory table.
  std::shared_ptr<db::Query> qrDados;
  std::shared_ptr<db::Query> qrCFeItens;
  std::shared_ptr<db::MemTable> cdsResumoFinanceiro;
  // Line of the reserved filter line of the outgoing NF-e query.
  int i_where_nfe = 0;

  void FormShow();
  void cbRelatorioChange();
  void btImprimirClick();
  void edCodigofornecedorExit();
  void btPesquisaFornecedorClick();

  // Closes the query, binds emp, dtini (start) and dtfim (end plus one day), opens it.
  bool PreparaQuery(db::Query& query);
  void MontaSqlProdVendidos();
  void MontaSqlProdVendidosAgrupado();
  void MontaSqlProdCancelados();
  // The fiscal document list of a position (6 to 11, 23, 24: consumer
  // documents; any other: outgoing NF-e) for the days from data_inicial to
  // data_final: previewed, or written to caminho_pdf (folders made, a file
  // there replaced) without any dialog. False, with nothing shown or written,
  // when the list is empty. cfop_rep "0": every CFOP.
  bool GeraRelatorioCFe(int indice_rel, const QDate& data_inicial, const QDate& data_final, const QString& tipo_fiscal,
                        bool exporta_pdf, const QString& caminho_pdf, const QString& cfop_rep);
  // Position 19's data: the summary query copied into cdsResumoFinanceiro with
  // the running balance filled in.
  bool GeraRelatorioResumoFinanceiro();

  // The data set a position's template reads (after its opening).
  db::DataSet& DadosPosicao(int posicao);
  // Opens a position's data as "Imprimir" does (fiscal positions: the list of
  // the dialog's period and filters), without output.
  bool AbrirPosicao(int posicao);
  rel::Relatorio ModeloPosicao(int posicao, bool bobina = false) const;
  // The consumer-document or NF-e list of a fiscal position, opened for the period.
  bool AbrirListaFiscal(int indice_rel, const QDate& data_inicial, const QDate& data_final, const QString& cfop_rep);
  rel::Relatorio ModeloListaFiscal(int indice_rel, const QString& tipo_fiscal) const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  rel::FiltroVendas Filtro() const;
  void ValoresPeriodo(db::Query& q, const char* ini, const char* fim) const;
  void AbrirProdutos(const QString& sql);
  bool AbrirProdutosVendidos();
  bool AbrirProdutosAgrupado();
  bool AbrirProdutosCancelados();
  bool AbrirProdutosFornecedor();
  bool AbrirTaxas();
  bool AbrirCouvert();
  bool AbrirCaixinha();
  bool AbrirComissao();
  bool AbrirComissaoDetalhado();
  bool AbrirPagamentosParciais();
  bool AbrirListaProdutos();
  bool AbrirSangria();
  bool AbrirEntradaForma();
  bool AbrirContasPagar();
  bool AbrirNotasCompra();
  bool AbrirFiscalDoDialogo();

  rel::Relatorio ModeloProdutos(bool bobina) const;
  rel::Relatorio ModeloProdutosFornecedor(bool bobina) const;
  rel::Relatorio ModeloTaxas(bool bobina) const;
  rel::Relatorio ModeloCaixinha(bool bobina) const;
  rel::Relatorio ModeloComissao(bool bobina) const;
  rel::Relatorio ModeloComissaoDetalhado(bool bobina) const;
  rel::Relatorio ModeloPagamentosParciais(bool bobina) const;
  rel::Relatorio ModeloResumoFinanceiro(bool bobina) const;
  rel::Relatorio ModeloListaProdutos(bool bobina) const;
  rel::Relatorio ModeloSangria(bool bobina) const;
  rel::Relatorio ModeloEntradaForma(bool bobina) const;
  rel::Relatorio ModeloContasPagar(bool bobina) const;
  rel::Relatorio ModeloNotasCompra(bool bobina) const;
  rel::Relatorio ModeloFiscalDoDialogo(bool bobina) const;
  // The page header and one list over the data set.
  rel::Relatorio Lista(const QString& titulo, QVector<rel::Coluna> colunas, db::DataSet& dados,
                       const QString& campoGrupo = QString(), const Ajuste& ajustar = {}) const;
  QString CfopEscolhido() const;
  QString TextoPeriodoDialogo() const;

  int posicaoAberta_ = -1;   // the position whose data is open
  bool listaNFe_ = false;    // the open fiscal list is the NF-e one
  QString sTituloRep_;
  QString cfopAberto_ = QStringLiteral("0");
  QDate inicioAberto_;
  QDate fimAberto_;
};
