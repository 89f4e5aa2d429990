#pragma once
// "Consulta de vendas Fiscais": the fiscal documents of the sales (NFC-e,
// SAT CF-e, MF-e, ECF coupons) of the session company in a period, one row per
// sale, and what the operator does with one of them: print it again, e-mail
// it as a PDF, cancel it with its sale, send contingency NFC-e (one or all),
// turn a pending contingency into a non-fiscal sale.
//
// Every fiscal operation runs on a generator created for the call, chosen by
// the sale's tipofiscal; the form turns the results into messages and
// refreshes its list. The cash session shown per row is the one of the
// sale's cash movements, so a sale paid with several methods is still one
// row and counts once in the total.
//
// A sale whose fiscal cancellation is already recorded (cancellation key set)
// while the sale itself stayed active — the sale cancellation failed or was
// given up after the document was cancelled — is not "already cancelled":
// "Cancelar" cancels the sale again without asking the generator.
//
// The "Status" column shows the transmission state as a small picture the
// program draws (ECF, transmitted, pending contingency, cancelled), its name
// as the tooltip.
#include <QDateTime>
#include <QStringList>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class QAction;
class QDateEdit;
class QMenu;
class QDateTimeEdit;
class QLineEdit;
class QRadioButton;
class QButtonGroup;
class QGroupBox;
class QLabel;
class TfrmCarregando;

// The filters of the search, as the form's controls give them.
struct FiltroConsVendaSAT {
  QDateTime inicio;  // taken from its date at 00:00
  QDateTime fim;     // taken to the end of its date
  QString cupom;     // digits; empty: any
  int situacao = 0;  // 0 Todas, 1 Emitidas, 2 Canceladas, 3 Em Contingência
  int tipo = 0;      // 0 Todos, 1 Mesa, 2 Delivery, 3 Balcão, 4 Comanda, 5 PDV
  int tipoFiscal = 1;  // 0 Sat / MFe, 1 NFCe
};

// The user right that cancelling a sale of this type (VEN_024, any case)
// needs; empty for a type no right covers.
QString DireitoCancelamentoVenda(const QString& tipo);

// The columns of a sale's fiscal row as the list shows them, the emission
// date and time given by the caller (VENDA as v, its customer as c and the
// situation of its latest cash session as cx); and the joins that give c and
// cx, one row per sale however many cash movements it has.
QString ColunasVendaFiscal(const QString& colunasEmissao);
QString JuncoesVendaFiscal();

class TfrmConsVendaSAT : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmConsVendaSAT(QWidget* owner = nullptr);

  QDateTimeEdit* dtpDataInicial;
  QDateTimeEdit* dtpDataFinal;
  QLineEdit* edCupom;
  QGroupBox* rgFiltroSituacao;
  QGroupBox* rgFiltroTipo;
  QGroupBox* rgFiltroTipoFiscal;
  QButtonGroup* grupoSituacao;
  QButtonGroup* grupoTipo;
  QButtonGroup* grupoTipoFiscal;
  TBotaoPainel* btPesquisar;
  dbui::DBGrid* cxGrid2DBTableView1;
  // The grid's popup menu: "Trocar CONTINGÊNCIA para NÃO FISCAL" (hidden, Ctrl+N)
  // and "Manutenção XML" (Ctrl+M).
  QMenu* ppmConfig;
  QAction* T1;
  QAction* ManutencaoXML1;
  QLineEdit* edChave;  // "Dados do cupom"
  QLabel* LblTotal;
  QLabel* LblQtdeVendas;
  TBotaoPainel* btCancelar;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btExcluir;
  TBotaoPainel* btInutilizacaoNFCe;
  TBotaoPainel* btEnviarEmail;
  TBotaoPainel* btEnviarNFCEContingencia;
  TBotaoPainel* AdvGlowButton1;
  TBotaoPainel* btAlterarCPF;
  TBotaoPainel* btManutencao;
  TBotaoPainel* SpeedButton4;

  std::shared_ptr<db::Query> qrVendasSAT;
  dbui::DataSource* dsVendasSAT;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  void btPesquisarClick();
  void btCancelarClick();
  void btImprimirClick();
  void btExcluirClick();
  void btInutilizacaoNFCeClick();
  void btEnviarEmailClick();
  void btEnviarNFCEContingenciaClick();
  void AdvGlowButton1Click();
  void btAlterarCPFClick();
  void btManutencaoClick();
  void SpeedButton4Click();
  void T1Click();

  // Sends every pending contingency NFC-e of the list (see the form's notes);
  // true when none failed.
  bool EnviaNFCeContingencia(db::DataSet& dsVendas, int& qtde_notas, TfrmCarregando* pFormCarregando);

  FiltroConsVendaSAT Filtro() const;
  // The search of the filters, opened on the connection.
  static std::unique_ptr<db::Query> Pesquisar(db::Connection& conexao, const FiltroConsVendaSAT& filtro, int idEmpresa);

  // The stored XML of the sale written as <program folder><key>.XML (from
  // XML_NFCE); empty when nothing is stored.
  static QString ExtrairXML(int idVenda);
  // The contingency document's file of a sale:
  // NFCe/NFCeContingencia/<yyyymm>/<key>-nfe.xml below the program folder.
  static QString ArquivoContingencia(const QDateTime& emissao, const QString& chave);

 private:
  void Reabrir();
  bool TemLinha() const;
  int VendaAtual() const;
};
