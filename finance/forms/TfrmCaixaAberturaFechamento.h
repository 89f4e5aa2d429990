#pragma once
// "Abertura e Fechamento de Caixa": opens a cash session for the user (mode
// "A"), closes the user's session with the amounts counted per payment method
// (mode "F"), or corrects the counted amounts of a closed session (any other
// letter, "R").
//
//   auto f = CriarFormulario("TfrmCaixaAberturaFechamento", owner, {"F", 0});
//   ExibirModal(*f);           // Tag 1 after "Confirmar"
//
// Every check runs in the constructor: a refusal shows its message and ends
// the creation quietly (ui::AbortException), so the caller gets no form.
//
// Each confirmation writes in one transaction: the opening under the company's
// cash-session lock (re-checked there, id taken inside the insert, first
// movement numbered by InserirItemCaixa); the closing and the correction with
// the closing totals, the closed row and the correction log. config.ini, the
// drawer, the ticket, the reports and the e-mail come after the commit; none
// of them undoes what was written.
#include <QString>
#include <memory>

#include "platform/db/MemTable.h"
#include "shell/forms/TfrmModelo.h"

class TCampoValor;
class QLabel;
class TfrmCaixaStatus;
namespace db {
class Connection;
}
namespace dbui {
class DBCurrencyEdit;
class DBGrid;
class DataSource;
}

class TfrmCaixaAberturaFechamento : public TfrmModelo {
  Q_OBJECT

 public:
  TfrmCaixaAberturaFechamento(QWidget* sender, const QString& pTipoMovimento, int pIdCaixa);
  ~TfrmCaixaAberturaFechamento() override;

  // ----- state
  QString tmovimento;             // "A", "F" or another letter (correction)
  int vIdCaixa = 0;               // the session closed or corrected (mode R: the one given)
  int id_usuario_caixa = 0;       // Projeto.iUsuario at creation: opener (A) or closer (F, R)
  QString nome_usuario_caixa;
  bool bFechamentoCaixaEmail = false;  // CKFECHAMENTOCAIXAEMAIL
  QString sEmailFechamentoCaixa;       // EDEMAILFECHAMENTOCAIXA
  int periodo = 0;                     // 0 morning, 1 afternoon, 2 night (the clock at creation)
  QDateTime criacao;                   // this computer's clock at creation
  // Company switches.
  bool bPermiteFechamentoVendaAberta = false;
  bool bPermiteFechamentoOutroUsuario = false;
  bool bPermiteFechamentoPagAntecipado = false;
  bool bBuscarValoresFechamento = false;
  // Mode R: the counted amounts as they were when the form was prepared.
  double edValorDinheiroAnterior = 0, edValorCartaoAnterior = 0, edValorDebitoAnterior = 0,
         edValorChequeAnterior = 0, edValorOutrosAnterior = 0, edValorTransferenciasAnterior = 0,
         edValorOnlineAnterior = 0, edValorFiadoNovoAnterior = 0;

  // ----- controls
  QLabel* lbUsuarioData = nullptr;   // "USUÁRIO: <name> - DATA: <dd/mm/yyyy hh:nn>"
  QLabel* lbEntrada = nullptr;       // "Entrada:"
  // The counted amounts, one per payment kind; only Dinheiro is shown (mode A).
  TCampoValor* edValorDinheiro = nullptr;
  TCampoValor* edValorCartao = nullptr;
  TCampoValor* edValorDebito = nullptr;
  TCampoValor* edValorCheque = nullptr;
  TCampoValor* edValorOutros = nullptr;
  TCampoValor* edValorTransferencias = nullptr;
  TCampoValor* edValorOnline = nullptr;
  TCampoValor* edValorFiadoNovo = nullptr;
  // The closing grid: one row per payment method, its total typed in edTotalForma.
  std::shared_ptr<db::MemTable> cdsMovimentosForma;
  dbui::DataSource* dsMovimentosForma = nullptr;
  dbui::DBGrid* grdMovimentosForma = nullptr;
  dbui::DBCurrencyEdit* edTotalForma = nullptr;
  TBotaoPainel* btConfirmar = nullptr;
  TBotaoPainel* btCancelar = nullptr;
  TBotaoPainel* btAbrirGaveta = nullptr;  // visible with CKUTILIZAGAVETA
  TBotaoPainel* btSangria = nullptr;      // always hidden
  TBotaoPainel* btSuprimento = nullptr;   // always hidden

  // ----- handlers
  void FormShow() override;
  void btConfirmarClick();
  void btCancelarClick();
  void btAbrirGavetaClick();
  void FormClick();  // a click on the background cancels
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  // ----- steps
  // The closing grid of a session: its payment methods with their totals
  // (prefilled or 0 as b_buscar_valores_fechamento_caixa says), then every
  // other active payment method at 0; then the eight amounts.
  void CarregarMovimentosForma(int idCaixa);
  // The grid's totals summed into the eight amounts (courtesy, code 19, nowhere).
  void SomarValoresInformados();
  // The closing totals of the session (ConsultasCaixa.h), on the main connection.
  void GravarTotaisFechamento(int idCaixa);
  // The hidden status form that the closing reports use.
  TfrmCaixaStatus& frmCaixaStatus() const { return *frmCaixaStatus_; }

  // The opening on the connection, in one transaction under the company's
  // cash-session lock: the re-check that no session is open (shared mode: any;
  // per user: the user's), the session row with the id the insert takes and
  // returns, its first movement. The new id, or 0 with the refusal in `recusa`.
  struct Abertura {
    int idEmpresa = 0;
    int idUsuario = 0;
    bool coletivo = false;  // one shared session for every terminal
    double valorInicial = 0;
    int periodo = 0;
    QString terminal{};
  };
  static int GravarAbertura(db::Connection& conexao, const Abertura& abertura, QString& recusa);

  // The period of an hour: 0 from 6 to 11, 1 from 13 to 18, 2 otherwise.
  static int PeriodoDoHorario(const QTime& hora);
  // The opening ticket in the printer tag language: the narrow layout for 32
  // columns (COLUNAS 42 counts as 32), the wide one, as wide as the printer's
  // columns, otherwise.
  struct ValoresTicket {
    double dinheiro = 0, cartao = 0, cheque = 0, outros = 0, prazo = 0, transferencias = 0, online = 0;
  };
  static QString MontarTicketAbertura(int colunas, const QDateTime& agora, const QString& usuarioAbertura,
                                      const QString& usuarioFechamento, const QString& terminal,
                                      const ValoresTicket& valores);

 protected:
  // After a closing: the WhatsApp send of the summary PDF, and the start of
  // the closing e-mail (TEnvioEmailThread) with the session PDF attached.
  // Tests replace them.
  virtual void EnviarRelatorioCaixaWhats(int idCaixa);
  virtual void IniciarEnvioEmailFechamento(const QString& remetente, const QString& destino, const QString& assunto,
                                           const QString& mensagem, const QString& anexo, bool deletaanexo);

  void mousePressEvent(QMouseEvent* e) override;

 private:
  void prepararFechamento(bool permiteVendaAberta);
  void recusar(const QString& mensagem);
  void confirmarAbertura();
  void confirmarFechamento(bool correcao);
  void depoisDoFechamento(int idCaixa, const QDate& abertura);
  void enviarEmailFechamento(int idCaixa, const QDate& abertura);
  void imprimirTicketAbertura(int idCaixa);
  void concluir();
  bool carregandoGrade_ = false;
  std::unique_ptr<QDialog> statusForm_;
  TfrmCaixaStatus* frmCaixaStatus_ = nullptr;
};
