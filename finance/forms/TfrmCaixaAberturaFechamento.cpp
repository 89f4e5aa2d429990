/*
 * Opens, closes and corrects cash sessions in one dialog, whose mode is the text given to the
 * constructor: "A" opens a session, "F" closes the current one, and other text corrects the
 * session passed by id. The constructor loads the user, the company switches and the current
 * session and runs the checks of the mode; a refusal shows a message and aborts the construction.
 * For a closing or correction, the counted amounts go from the grid's in-memory table into eight
 * hidden amount fields, and confirming writes those fields to the session row. Database work is
 * done under a lock inside one transaction, while printing, messaging and e-mail come after the
 * commit. The hidden status form lives until the dialog is cancelled or finished, so the reports
 * must run before that.
 */
#include "finance/forms/TfrmCaixaAberturaFechamento.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <stdexcept>

#include "finance/ConsultasCaixa.h"
#include "finance/EnvioRelatorioWhats.h"
#include "finance/TEnvioEmailThread.h"
#include "finance/forms/TfrmCaixaStatus.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/devices/PosPrinterTags.h"
#include "platform/text/Format.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "printing/MenuImpressao.h"
#include "shell/Caixa.h"
#include "shell/DailyLog.h"
#include "shell/LayoutTexto.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"

namespace {

// Shared by the constructor's check, the repeated check on confirming and the refusal for a shared
// session, so the three show the same text. It holds raw bytes and has to pass through u() before
// it is shown.
const char* const JA_ABERTO = "O caixa já encontra-se aberto para este usuário, verifique...";

// Reads the bytes as UTF-8, which keeps the accents of the plain char texts. The labels and column
// names held as const char* in the tables further down go through it too.
QString u(const char* t) { return QString::fromUtf8(t); }

// Two decimals and no currency sign. The correction log stores the old and new amounts as this
// text, so a change of format here also changes what is logged.
QString valor2(double v) { return txt::Format(QStringLiteral("%.2f"), {v}); }

// The payment kind of a payment code, as the counted amounts gather them.
enum class Especie { Dinheiro, Cartao, Debito, Cheque, Outros, Transferencias, Online, FiadoNovo, Nenhuma };
// The order of the enum above matters: SomarValoresInformados uses each value as an index into two
// arrays of eight, and Nenhuma, being the ninth, must stay last and be skipped there. A code with
// no case of its own, such as 0 or 99, falls into Outros, so its amount is still counted.
Especie especieDoCodigo(int sfi) {
  switch (sfi) {
    case 1: return Especie::Dinheiro;
    case 3: return Especie::Cartao;
    case 4: return Especie::Debito;
    case 2: return Especie::Cheque;
    case 17: return Especie::Transferencias;
    case 12: return Especie::Online;
    case 5: return Especie::FiadoNovo;
    case 19: return Especie::Nenhuma;  // courtesy is never counted
    default: return Especie::Outros;
  }
}

// Creates the field hidden; the constructor shows just the cash field, and only when opening. The
// others serve as storage for the sums of the grid. With negativo false the range starts at 0,
// which is the case for cash alone; the other seven kinds accept a negative total.
TCampoValor* novoValor(QWidget* pai, const QString& nome, bool negativo) {
  auto* e = new TCampoValor(pai);
  e->setObjectName(nome);
  e->setDecimals(2);
  e->setRange(negativo ? -1e12 : 0.0, 1e12);
  e->setAlignment(Qt::AlignRight);
  e->setVisible(false);
  return e;
}

}  // namespace

// ------------------------------------------------------------------ preparation

TfrmCaixaAberturaFechamento::TfrmCaixaAberturaFechamento(QWidget* sender, const QString& pTipoMovimento, int pIdCaixa)
    : TfrmModelo(sender) {
  // Later tests compare with capital "A" and "F", so a lower case argument has to be raised first.
  // Text that is neither of the two is handled as a correction.
  tmovimento = pTipoMovimento.toUpper();
  // Taken once, when the dialog is built. The period and the date in the top label come from it,
  // while the time written to the session is read again on confirming.
  criacao = app::agora();
  setCaption(QStringLiteral("Abertura e Fechamento de Caixa"));

  // 1. The hidden status form of the closing reports (it checks the user's access).
  statusForm_ = CriarFormulario(QStringLiteral("TfrmCaixaStatus"), nullptr, {false, false});
  // The factory returns a general form, so the cast checks that it really is the status form and
  // stops the construction if not. statusForm_ owns the object and frmCaixaStatus_ only points
  // into it, which is why both are always cleared together.
  frmCaixaStatus_ = dynamic_cast<TfrmCaixaStatus*>(statusForm_.get());
  if (!frmCaixaStatus_) throw std::runtime_error("TfrmCaixaStatus não disponível");

  // 2. The user and the company switches.
  id_usuario_caixa = Projeto.iUsuario;
  db::Connection& c = frmmenu().Conexao();
  {
    db::Query q(&c);
    q.SQL.setText(QStringLiteral(
        "select coalesce(b_permite_fechamento_caixa_venda_aberta, false), "
        "       coalesce(b_permite_fechamento_caixa_outro_usuario, false), "
        "       coalesce(b_permite_fechamento_caixa_venda_pag_antecipado, false), "
        "       coalesce(b_buscar_valores_fechamento_caixa, false) "
        "  from empresas where emp_001 = :emp"));
    q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
    q.Open();
    // Null switches arrive as false through the coalesce. When the company has no row, the four
    // members keep the values they already had.
    if (!q.IsEmpty()) {
      bPermiteFechamentoVendaAberta = q.Fields(0).AsBoolean();
      bPermiteFechamentoOutroUsuario = q.Fields(1).AsBoolean();
      bPermiteFechamentoPagAntecipado = q.Fields(2).AsBoolean();
      bBuscarValoresFechamento = q.Fields(3).AsBoolean();
    }
    q.Close();
    q.SQL.setText(QStringLiteral("select usu_002 from usuarios where usu_001 = :usuario"));
    q.ParamByName(QStringLiteral("usuario")).setAsInteger(id_usuario_caixa);
    q.Open();
    nome_usuario_caixa = q.IsEmpty() ? QString() : q.Fields(0).AsString();
  }

  // 4. The user's session as it is now.
  carregaCaixaUsuario();

  // 3. Open sales do not block the closing while another session of the company
  // is open (taken after the reload, so a stale current session never counts as
  // another one).
  bool permiteVendaAberta = bPermiteFechamentoVendaAberta;
  // Suppose sessions 7 and 9 are open, 7 is the current one and the company switch is off. Closing
  // 7 finds 9 still open, so open sales do not stop it; closing 9 afterwards finds no other
  // session and the sales block it. With the switch on, the query is not needed.
  if (!permiteVendaAberta) {
    db::Query q(&c);
    q.SQL.setText(QStringLiteral("select 1 from caixa where id_empresa = :emp and id_caixa <> :caixa "
                                 "and id_situacao = 4 and data_fechamento is null limit 1"));
    q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
    q.ParamByName(QStringLiteral("caixa")).setAsInteger(Projeto.iIDCaixa);
    q.Open();
    permiteVendaAberta = !q.IsEmpty();
  }

  // ----- controls
  auto* dados = new QVBoxLayout(PnlDados);
  lbUsuarioData = new QLabel(PnlDados);
  lbUsuarioData->setObjectName(QStringLiteral("lbUsuarioData"));
  lbUsuarioData->setStyleSheet(QStringLiteral("font-weight: bold;"));
  dados->addWidget(lbUsuarioData);
  lbEntrada = new QLabel(QStringLiteral("Entrada:"), PnlDados);
  // Only the cash field joins the layout. The other seven are never shown: they carry the totals
  // per payment kind from the grid to confirmarFechamento.
  edValorDinheiro = novoValor(PnlDados, QStringLiteral("edValorDinheiro"), false);
  edValorCartao = novoValor(PnlDados, QStringLiteral("edValorCartao"), true);
  edValorDebito = novoValor(PnlDados, QStringLiteral("edValorDebito"), true);
  edValorCheque = novoValor(PnlDados, QStringLiteral("edValorCheque"), true);
  edValorOutros = novoValor(PnlDados, QStringLiteral("edValorOutros"), true);
  edValorTransferencias = novoValor(PnlDados, QStringLiteral("edValorTransferencias"), true);
  edValorOnline = novoValor(PnlDados, QStringLiteral("edValorOnline"), true);
  edValorFiadoNovo = novoValor(PnlDados, QStringLiteral("edValorFiadoNovo"), true);
  auto* entrada = new QHBoxLayout;
  entrada->addWidget(lbEntrada);
  entrada->addWidget(edValorDinheiro, 1);
  dados->addLayout(entrada);

  // This table feeds the grid and the edit below it. total_forma is the amount the user may change
  // and total_forma_db the one loaded beside it; desc_forma holds 40 characters, the length to
  // which CarregarMovimentosForma cuts the name. The index on id_forma keeps the rows in that
  // order however they were added.
  cdsMovimentosForma = std::make_shared<db::MemTable>();
  cdsMovimentosForma->addField(QStringLiteral("total_forma"), db::FieldType::Float);
  cdsMovimentosForma->addField(QStringLiteral("desc_forma"), db::FieldType::String, 40);
  cdsMovimentosForma->addField(QStringLiteral("sfi_codigo"), db::FieldType::Integer);
  cdsMovimentosForma->addField(QStringLiteral("id_forma"), db::FieldType::Integer);
  cdsMovimentosForma->addField(QStringLiteral("id_caixa"), db::FieldType::Integer);
  cdsMovimentosForma->addField(QStringLiteral("id_empresa"), db::FieldType::Integer);
  cdsMovimentosForma->addField(QStringLiteral("total_forma_db"), db::FieldType::Float);
  cdsMovimentosForma->CreateDataSet();
  cdsMovimentosForma->setIndexFieldNames(QStringLiteral("id_forma"));
  cdsMovimentosForma->FieldByName(QStringLiteral("total_forma")).DisplayLabel = QStringLiteral("Total");
  cdsMovimentosForma->FieldByName(QStringLiteral("total_forma")).DisplayFormat = QStringLiteral("###,###,##0.00");
  cdsMovimentosForma->FieldByName(QStringLiteral("desc_forma")).DisplayLabel = QStringLiteral("Forma");
  cdsMovimentosForma->FieldByName(QStringLiteral("desc_forma")).ReadOnly = true;
  // The grid holds one row per payment method: none is added or removed by hand.
  cdsMovimentosForma->BeforeInsert = [this](db::DataSet&) {
    // Only CarregarMovimentosForma raises the flag, so its own appends pass while an insert from
    // the grid is aborted.
    if (!carregandoGrade_) ui::Abort();
  };
  cdsMovimentosForma->BeforeDelete = [](db::DataSet&) { ui::Abort(); };
  cdsMovimentosForma->AfterPost = [this](db::DataSet&) {
    // Keeps the eight amount fields in step with each row the user posts. While the grid loads,
    // the sum would run once per row over an incomplete table, so the loader makes one call itself
    // at the end.
    if (!carregandoGrade_) SomarValoresInformados();
  };
  dsMovimentosForma = new dbui::DataSource(cdsMovimentosForma, this);
  grdMovimentosForma = new dbui::DBGrid(PnlDados);
  grdMovimentosForma->setObjectName(QStringLiteral("grdMovimentosForma"));
  grdMovimentosForma->setDataSource(dsMovimentosForma);
  grdMovimentosForma->gridModel()->addColumn(QStringLiteral("desc_forma"), QStringLiteral("Forma"));
  grdMovimentosForma->gridModel()->addColumn(QStringLiteral("total_forma"), QStringLiteral("Total"));
  grdMovimentosForma->gridModel()->columnsChanged();
  // Bound to the same data source as the grid, so it always edits the total of the row at the
  // cursor.
  edTotalForma = new dbui::DBCurrencyEdit(dsMovimentosForma, QStringLiteral("total_forma"), PnlDados);
  edTotalForma->setObjectName(QStringLiteral("edTotalForma"));
  dados->addWidget(grdMovimentosForma, 1);
  dados->addWidget(edTotalForma);
  dados->addStretch();

  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btAbrirGaveta = adicionarBotao(QStringLiteral("Abrir Gaveta"), [this] { btAbrirGavetaClick(); });
  btSangria = adicionarBotao(QStringLiteral("Sangria"), [] {});
  btSuprimento = adicionarBotao(QStringLiteral("Suprimento"), [] {});
  btSangria->setVisible(false);
  btSuprimento->setVisible(false);
  btAbrirGaveta->setVisible(LerUtilizaGaveta());

  // 5. and 6. The checks of the mode.
  if (tmovimento == QLatin1String("A")) {
    setTitulo(QStringLiteral("ABERTURA DE CAIXA"));
    // recusar does not return: it throws through ui::Abort, so the construction ends here and
    // nothing below runs.
    if (Projeto.iIDCaixa > 0) recusar(u(JA_ABERTO));
    // An early check that spares the user typing an amount in vain. It holds no lock, so another
    // terminal may still open a session after it; the deciding test is the one GravarAbertura
    // repeats under its lock.
    db::Query q(&c);
    q.SQL.setText(QStringLiteral("select terminal from caixa where id_empresa = :emp and id_situacao = 4 "
                                 "and id_usuario = :usuario order by id_caixa desc limit 1"));
    q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
    q.ParamByName(QStringLiteral("usuario")).setAsInteger(id_usuario_caixa);
    q.Open();
    if (!q.IsEmpty()) recusar(QStringLiteral("O usuário já possui um caixa aberto no terminal %1 !").arg(q.Fields(0).AsString()));
    lbEntrada->setVisible(true);
    edValorDinheiro->setVisible(true);
    grdMovimentosForma->setVisible(false);
    edTotalForma->setVisible(false);
    resize(500, 300);
  } else {
    setTitulo(QStringLiteral("FECHAMENTO DE CAIXA"));
    // A closing works on the user's current session, a correction on the one the caller names. It
    // must be set before prepararFechamento, which uses it for the opener test and for loading the
    // grid.
    vIdCaixa = tmovimento == QLatin1String("F") ? Projeto.iIDCaixa : pIdCaixa;
    lbEntrada->setVisible(false);
    edValorDinheiro->setVisible(false);
    resize(460, 520);
    // Comes after the controls are built, since it fills the grid's table and the eight amount
    // fields. It may abort the construction.
    prepararFechamento(permiteVendaAberta);
  }

  // 7. Period, settings, the top label.
  periodo = PeriodoDoHorario(criacao.time());
  // Both this flag and a non-empty address are needed before depoisDoFechamento sends the e-mail.
  // They are read once here, so a setting changed while the dialog is open has no effect on it.
  bFechamentoCaixaEmail =
      LerConfiguracaoBoolean(QStringLiteral("CKFECHAMENTOCAIXAEMAIL"), frmmenu().ArquivoCFG(), false);
  sEmailFechamentoCaixa =
      LerConfiguracaoTexto(QStringLiteral("EDEMAILFECHAMENTOCAIXA"), frmmenu().ArquivoCFG(), QString());
  lbUsuarioData->setText(QStringLiteral("USUÁRIO: %1 - DATA: %2")
                             .arg(nome_usuario_caixa, txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), criacao)));
}

TfrmCaixaAberturaFechamento::~TfrmCaixaAberturaFechamento() = default;

// Callers rely on this never returning, and put no return after it. It waits on a message box, so
// it must not be called while a transaction holds a lock; confirmarFechamento therefore keeps its
// text in a variable and calls this after the transaction has ended.
void TfrmCaixaAberturaFechamento::recusar(const QString& mensagem) {
  ui::Informacao(mensagem);
  ui::Abort();
}

// Runs the checks one after the other, each ending the construction when it fails, and loads the
// grid only when all have passed. The tests of sales apply to a closing and a correction alike;
// those of the current session and of its opener apply to a closing only.
void TfrmCaixaAberturaFechamento::prepararFechamento(bool permiteVendaAberta) {
  db::Connection& c = frmmenu().Conexao();
  const bool fechamento = tmovimento == QLatin1String("F");

  // 6.1 Sales put aside (state 21) wait to be sold or cancelled.
  if (!permiteVendaAberta) {
    db::Query q(&c);
    q.SQL.setText(QStringLiteral("select ven_024, ven_009, ven_004 from venda where emp_001 = :emp and sit_001 = 21 "
                                 "order by ven_001"));
    q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
    q.Open();
    if (!q.IsEmpty()) {
      QString texto = QStringLiteral("Existem Vendas salvas no sistema, \r\npara fechar o caixa é preciso vender ou cancelar.\r\n\r\n");
      for (q.First(); !q.Eof(); q.Next()) {
        const QString tipo = q.Fields(0).AsString();
        // Types other than M, D and P all show as BALCAO.
        const QString modulo = tipo == QLatin1String("M")   ? QStringLiteral("MESAS")
                               : tipo == QLatin1String("D") ? QStringLiteral("DELIVERY")
                               : tipo == QLatin1String("P") ? QStringLiteral("PDV")
                                                            : QStringLiteral("BALCAO");
        texto += QStringLiteral("MODULO: %1   VALOR R$ %2   DATA: %3\r\n")
                     .arg(modulo, valor2(q.Fields(1).AsFloat()),
                          txt::FormatDateTime(QStringLiteral("DD/MM/YY HH:NN:SS"), q.Fields(2).AsDateTime()));
      }
      frmmenu().MostrarMensagem(texto);
      ui::Abort();
    }
  }

  // 6.2 The user must have a session.
  if (fechamento && Projeto.iIDCaixa == 0)
    recusar(QStringLiteral("Não existe caixa aberto para o usuário ") + Projeto.sUsuario + QStringLiteral("!"));

  // 6.3 Only its opener closes a session, unless the company allows anyone. A
  // correction needs none of this: its caller required b_estornar_fechamento,
  // and a closed session never passes the test of open sessions.
  if (fechamento && !bPermiteFechamentoOutroUsuario) {
    db::Query q(&c);
    q.SQL.setText(QStringLiteral("select 1 from caixa where id_empresa = :emp and id_caixa = :caixa "
                                 "and id_situacao = 4 and id_usuario = :usuario"));
    q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
    q.ParamByName(QStringLiteral("caixa")).setAsInteger(vIdCaixa);
    q.ParamByName(QStringLiteral("usuario")).setAsInteger(id_usuario_caixa);
    q.Open();
    if (q.IsEmpty())
      recusar(QStringLiteral("Não é possível fechar o caixa, somente o usuário de abertura tem permissão para "
                             "fechar!\r\nUsuário de abertura: %1")
                  .arg(Projeto.sUsuarioCaixa));
  }

  // 6.4 Open sales.
  {
    db::Query q(&c);
    // The prepayments are summed in a subselect, so a sale stays one row however many it has; a
    // plain join would repeat the sale in the list. Only prepayments with id_situacao 4 count, and
    // a sale without any gives 0 rather than null.
    q.SQL.setText(QStringLiteral(
        "select v.ven_001, v.ven_024, v.ven_009, coalesce(u.usu_002, '') as responsavel, "
        "       case v.ven_024 when 'M' then 'Mesa' when 'B' then 'Balcão' when 'C' then 'Comanda' "
        "                      when 'D' then 'Delivery' else 'Outro' end as tipo, "
        "       coalesce((select sum(p.valor) from venda_pag_antecipado p where p.id_venda = v.ven_001 "
        "                   and p.id_empresa = v.emp_001 and p.id_situacao = 4), 0) as pag_antecipado "
        "  from venda v left join usuarios u on u.usu_001 = v.usu_001_1 "
        " where v.emp_001 = :emp and v.sit_001 not in (0, 1, 2, 3) and v.ven_009 is not null "
        "   and v.ven_024 <> 'B' and not coalesce(v.finalizou_encomenda, false) "
        " order by v.ven_001"));
    q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
    q.Open();
    bool antecipado = false;
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next()) {
      const double valor = q.FieldByName(QStringLiteral("ven_009")).AsFloat();
      const double pago = q.FieldByName(QStringLiteral("pag_antecipado")).AsFloat();
      // Raised before the filter below, so a sale with a prepayment counts even when it gets no
      // line in the message.
      if (pago > 0) antecipado = true;
      const bool mesa = q.FieldByName(QStringLiteral("ven_024")).AsString() == QLatin1String("M");
      // Chooses which sales get a line in the message. A table with value 0 and nothing paid is
      // left out, but one with value 0 and 20.00 already paid is listed. For the other types the
      // value alone decides, and 0 or less leaves the sale out.
      if ((mesa && valor == 0 && pago == 0) || (!mesa && valor <= 0)) continue;
      // The number is filled in first and the three texts together in one call. Qt replaces them
      // in a single pass, so a percent sign followed by a digit inside a user's name is not taken
      // for a placeholder.
      linhas << QStringLiteral("Venda: %1 | Resp.: %2 | Tipo: %3 | Valor: R$ %4 ")
                    .arg(q.FieldByName(QStringLiteral("ven_001")).AsInteger())
                    .arg(q.FieldByName(QStringLiteral("responsavel")).AsString(),
                         q.FieldByName(QStringLiteral("tipo")).AsString(), valor2(valor));
    }
    // A prepayment is stricter than an open sale: it blocks the closing even when open sales are
    // allowed. Only this switch lifts that. With open sales allowed, one prepaid sale refuses the
    // closing while the switch is off and lets it pass while it is on.
    if (bPermiteFechamentoPagAntecipado) antecipado = false;
    if ((!permiteVendaAberta || antecipado) && !q.IsEmpty())
      recusar(QStringLiteral("Não é possivel fechar este caixa pois existem vendas em aberto ") +
              (antecipado ? QStringLiteral("que já receberam pagamento (pagamento parcial)") : QString()) +
              QStringLiteral(":\r\n") + linhas.join(QStringLiteral("\r\n")));
  }

  // 6.5 The grid and the amounts; 6.6 a correction keeps them as they were.
  CarregarMovimentosForma(vIdCaixa);
  if (!fechamento) {
    // Must follow CarregarMovimentosForma, which fills the fields, and come before the user edits
    // anything. confirmarFechamento compares against these copies to decide what goes into the
    // correction log.
    edValorDinheiroAnterior = edValorDinheiro->value();
    edValorCartaoAnterior = edValorCartao->value();
    edValorDebitoAnterior = edValorDebito->value();
    edValorChequeAnterior = edValorCheque->value();
    edValorOutrosAnterior = edValorOutros->value();
    edValorTransferenciasAnterior = edValorTransferencias->value();
    edValorOnlineAnterior = edValorOnline->value();
    edValorFiadoNovoAnterior = edValorFiadoNovo->value();
  }
}

// The minutes play no part: 06:00 to 11:59 gives 0, 13:00 to 18:59 gives 1, and every other hour,
// 12 included, gives 2.
int TfrmCaixaAberturaFechamento::PeriodoDoHorario(const QTime& hora) {
  const int h = hora.hour();
  if (h >= 6 && h <= 11) return 0;
  if (h >= 13 && h <= 18) return 1;
  return 2;
}

// ------------------------------------------------------------------ closing grid

void TfrmCaixaAberturaFechamento::CarregarMovimentosForma(int idCaixa) {
  db::MemTable& cds = *cdsMovimentosForma;
  carregandoGrade_ = true;
  // Lowers the flag however the method ends. If a failing query left it raised, the grid would
  // accept rows inserted by hand and posts would no longer refresh the sums.
  struct Fim {
    bool& flag;
    ~Fim() { flag = false; }
  } fim{carregandoGrade_};
  cds.EmptyDataSet();
  db::Connection& c = frmmenu().Conexao();
  db::Query q(&c);
  q.SQL.setText(SqlMovimentosForma());
  q.ParamByName(QStringLiteral("flag_mostrar_pagamentos")).setAsInteger(bBuscarValoresFechamento ? 1 : 0);
  q.ParamByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
  q.ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  q.Open();
  // Adds one row through Append and Post, so the table's events fire for it; that is why the
  // loading flag has to be up. The name is cut to the 40 characters the field holds.
  auto linha = [&](int idForma, const QString& descricao, int sfi, double total, double totalDb) {
    cds.Append();
    cds.FieldByName(QStringLiteral("id_forma")).setAsInteger(idForma);
    cds.FieldByName(QStringLiteral("desc_forma")).setAsString(descricao.left(40));
    cds.FieldByName(QStringLiteral("sfi_codigo")).setAsInteger(sfi);
    cds.FieldByName(QStringLiteral("id_caixa")).setAsInteger(idCaixa);
    cds.FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
    cds.FieldByName(QStringLiteral("total_forma")).setAsFloat(total);
    cds.FieldByName(QStringLiteral("total_forma_db")).setAsFloat(totalDb);
    cds.Post();
  };
  // Locate keeps the rule of one row per payment method: when the query returns the same id_forma
  // again, the first row stays and the later one is not added.
  for (q.First(); !q.Eof(); q.Next())
    if (!cds.Locate(QStringLiteral("id_forma"), q.FieldByName(QStringLiteral("id_forma")).AsInteger()))
      linha(q.FieldByName(QStringLiteral("id_forma")).AsInteger(), q.FieldByName(QStringLiteral("desc_forma")).AsString(),
            q.FieldByName(QStringLiteral("sfi_codigo")).AsInteger(), q.FieldByName(QStringLiteral("total_forma")).AsFloat(),
            q.FieldByName(QStringLiteral("total_forma_db")).AsFloat());
  q.Close();
  q.SQL.setText(QStringLiteral("select for_001, for_002, sfi_codigo from formapgto where emp_001 = :emp and sit_001 = 4 "
                               "order by for_001"));
  q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q.Open();
  // Adds the methods without a row yet, at zero, so the user can enter a count for them too. If
  // the first query gave methods 1 and 3 and the company also has 2, the row for 2 is added here
  // and the index places it between the other two.
  for (q.First(); !q.Eof(); q.Next())
    if (!cds.Locate(QStringLiteral("id_forma"), q.Fields(0).AsInteger()))
      linha(q.Fields(0).AsInteger(), q.Fields(1).AsString(), q.Fields(2).AsInteger(), 0.0, 0.0);
  // The appends leave the cursor on the last row they added, and the edit below the grid follows
  // the cursor, so it goes back to the top. An empty table has no row to go to.
  if (!cds.IsEmpty()) cds.First();
  SomarValoresInformados();
}

void TfrmCaixaAberturaFechamento::SomarValoresInformados() {
  // One sum per payment kind, in the order of the enum. Two card methods that both have code 3,
  // with 100.00 and 50.25, end up as 150.25 in edValorCartao.
  double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  db::MemTable& cds = *cdsMovimentosForma;
  const int fTotal = cds.FieldByName(QStringLiteral("total_forma")).Index();
  const int fSfi = cds.FieldByName(QStringLiteral("sfi_codigo")).Index();
  // Reads by row number instead of moving the cursor, so the user's current row stays put when
  // this runs after a post.
  for (int i = 0; i < cds.RecordCount(); ++i) {
    // Courtesy rows are skipped; their value would also point past the end of the array.
    const Especie e = especieDoCodigo(cds.valueAt(i, fSfi).toInt());
    if (e != Especie::Nenhuma) v[static_cast<int>(e)] += cds.valueAt(i, fTotal).toDouble();
  }
  // The order here must match the enum, since position i receives sum i. A swapped pair would
  // write one kind's total into another kind's column without an error.
  TCampoValor* campos[8] = {edValorDinheiro, edValorCartao, edValorDebito, edValorCheque,
                               edValorOutros, edValorTransferencias, edValorOnline, edValorFiadoNovo};
  // Rounding removes the residue of binary addition, so that 0.10 plus 0.20 is stored as 0.30 and
  // an unchanged amount compares as equal when a correction is logged.
  for (int i = 0; i < 8; ++i) campos[i]->setValue(txt::ArredondarMoeda(v[i]));
}

// Hands over to the free function of the same name; without the leading colons the lookup would
// stop at this member. confirmarFechamento calls it inside its transaction, with the session row
// already locked.
void TfrmCaixaAberturaFechamento::GravarTotaisFechamento(int idCaixa) {
  ::GravarTotaisFechamento(frmmenu().Conexao(), Projeto.iEmp, idCaixa);
}

// ------------------------------------------------------------------ handlers

void TfrmCaixaAberturaFechamento::FormShow() {
  TfrmModelo::FormShow();
  // The cash field is hidden outside opening and the grid is hidden during it, so the focus goes
  // to the one that can receive input.
  if (tmovimento == QLatin1String("A"))
    edValorDinheiro->setFocus();
  else
    grdMovimentosForma->setFocus();
}

// Setting Key to 0 marks the key as handled. Escape cancels from anywhere. Enter depends on the
// focus: it confirms from the cash field, only stores the row from the grid or its edit, and
// otherwise moves to the next control, so Enter in the grid never closes a session by itself.
void TfrmCaixaAberturaFechamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelarClick();
  } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    QWidget* foco = focusWidget();
    Key = 0;
    if (foco == edValorDinheiro) {
      btConfirmarClick();
    } else if (foco == edTotalForma || foco == grdMovimentosForma) {
      // The commit moves the typed text into the table's row and the Post then stores the row,
      // which refreshes the sums. In the reverse order the row would be posted without the new
      // amount.
      if (edTotalForma->pendingChange()) edTotalForma->commit();
      if (cdsMovimentosForma->State() == db::DataSetState::Edit) cdsMovimentosForma->Post();
    } else {
      focusNextChild();
    }
  }
}

// Qt passes a click up to the form when no child control accepts it, so pressing the empty area of
// the dialog works as a cancel.
void TfrmCaixaAberturaFechamento::mousePressEvent(QMouseEvent* e) {
  TfrmModelo::mousePressEvent(e);
  executar([this] { FormClick(); });
}

void TfrmCaixaAberturaFechamento::FormClick() { btCancelarClick(); }

void TfrmCaixaAberturaFechamento::btAbrirGavetaClick() { AbrirGaveta(false); }

// Tag is set before Close: 0 here for a cancelled dialog, 1 in concluir for a finished one. The
// status form is destroyed afterwards and the plain pointer cleared with it, so that it does not
// point to a deleted object.
void TfrmCaixaAberturaFechamento::btCancelarClick() {
  Tag = 0;
  Close();
  statusForm_.reset();
  frmCaixaStatus_ = nullptr;
}

// A row still being edited is posted first; otherwise the last amount typed would be missing from
// the totals about to be written. In opening mode the table is never loaded, so this does nothing
// there.
void TfrmCaixaAberturaFechamento::btConfirmarClick() {
  if (cdsMovimentosForma->State() == db::DataSetState::Edit) cdsMovimentosForma->Post();
  if (tmovimento == QLatin1String("A"))
    confirmarAbertura();
  else
    confirmarFechamento(tmovimento != QLatin1String("F"));
}

// ------------------------------------------------------------------ opening

void TfrmCaixaAberturaFechamento::confirmarAbertura() {
  // Tested again because the current session may have changed since the dialog was built. Unlike
  // the constructor, this returns without aborting, and the dialog stays open.
  if (Projeto.iIDCaixa > 0) {
    ui::Informacao(u(JA_ABERTO));
    return;
  }
  QString recusa;
  const int idCaixa = GravarAbertura(frmmenu().Conexao(),
                                     {.idEmpresa = Projeto.iEmp,
                                      .idUsuario = id_usuario_caixa,
                                      .coletivo = PdvColetivo(),
                                      .valorInicial = edValorDinheiro->value(),
                                      .periodo = periodo,
                                      .terminal = NomeComputador()},
                                     recusa);
  // New ids start at 1, which leaves 0 free to mean a refusal, with the reason in recusa. The
  // amount typed stays in the dialog.
  if (idCaixa == 0) {
    ui::Informacao(recusa);
    return;
  }
  // From here on the session is already committed, so a failure of the drawer or the printer
  // cannot take it back. The program's current session is set first and loaded again, and only
  // then come the drawer and the ticket.
  Projeto.iIDCaixa = idCaixa;
  ::GravarCaixaUsuario(idCaixa);
  carregaCaixaUsuario();
  if (LerUtilizaGaveta()) AbrirGaveta(false);
  imprimirTicketAbertura(idCaixa);
  concluir();
}

// Checks, numbers and writes a new session in one transaction and returns its id, or 0 with the
// reason in recusa. What it needs from the dialog comes in as arguments; the lock has to come
// before the check, and the check before the insert. The early return leaves the transaction
// without a commit, before any row was written.
int TfrmCaixaAberturaFechamento::GravarAbertura(db::Connection& c, const Abertura& a, QString& recusa) {
  db::TransactionScope tx(c);
  // The lock of every new cash session of the company (AbrirCaixaAutomatico
  // takes it too): a second terminal waits here until this one committed, and
  // then sees the session it opened.
  BloquearTabelaChave(c, QStringLiteral("caixa"), a.idEmpresa);
  db::Query q(&c);
  q.SQL.setText(QStringLiteral(
      "select terminal from caixa "
      " where id_empresa = :emp and id_situacao = 4 and (id_usuario = :usuario or :coletivo) "
      " order by id_caixa desc limit 1"));
  q.ParamByName(QStringLiteral("usuario")).setAsInteger(a.idUsuario);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(a.idEmpresa);
  q.ParamByName(QStringLiteral("coletivo")).setAsBoolean(a.coletivo);
  q.Open();
  if (!q.IsEmpty()) {
    // One shared session serves everybody; otherwise one open session per user.
    recusa = a.coletivo ? u(JA_ABERTO)
                        : QStringLiteral("O usuário já possui um caixa aberto no terminal %1 !").arg(q.Fields(0).AsString());
    return 0;
  }
  // Outside shared mode the shift is always 1. In shared mode it is one more than the highest of
  // the day: after shifts 1 and 2 the next is 3, and on a day without sessions the coalesce gives
  // 0, so the first is 1.
  int turno = 1;
  if (a.coletivo) {
    const QDate hoje = app::agora().date();
    db::Query t(&c);
    t.SQL.setText(QStringLiteral("select coalesce(max(turno), 0) + 1 from caixa where data_abertura between :inicio and :fim"));
    t.ParamByName(QStringLiteral("inicio")).setAsDateTime(QDateTime(hoje, QTime(0, 0)));
    t.ParamByName(QStringLiteral("fim")).setAsDateTime(QDateTime(hoje, QTime(23, 59, 59, 999)));
    t.Open();
    turno = t.Fields(0).AsInteger();
  }
  // A single reading fills both the date and the hour column, so the two cannot fall on different
  // sides of midnight.
  const QDateTime agora = AgoraServidor(c);
  db::Query ins(&c);
  // The id is counted per company, not taken from a serial: after 41 comes 42, and a company's
  // first session gets 1. Two inserts at the same moment would compute the same number, which the
  // lock taken above prevents. The returning clause hands the id back, so the statement is opened
  // like a query.
  ins.SQL.setText(QStringLiteral(
      "insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, valor_inicial, id_usuario, "
      "                   id_situacao, periodo_abertura, terminal, turno, integrado) "
      "values ((select coalesce(max(id_caixa), 0) + 1 from caixa where id_empresa = :emp), :emp, :data, :hora, "
      "        :valor, :usuario, 4, :periodo, :terminal, :turno, false) "
      "returning id_caixa"));
  ins.ParamByName(QStringLiteral("emp")).setAsInteger(a.idEmpresa);
  ins.ParamByName(QStringLiteral("data")).setAsDateTime(agora);
  ins.ParamByName(QStringLiteral("hora")).setAsTime(agora.time());
  ins.ParamByName(QStringLiteral("valor")).setAsFloat(a.valorInicial);
  ins.ParamByName(QStringLiteral("usuario")).setAsInteger(a.idUsuario);
  ins.ParamByName(QStringLiteral("periodo")).setAsInteger(a.periodo);
  ins.ParamByName(QStringLiteral("terminal")).setAsString(a.terminal);
  ins.ParamByName(QStringLiteral("turno")).setAsInteger(turno);
  ins.Open();
  const int idCaixa = ins.Fields(0).AsInteger();
  // The opening amount is also recorded as the session's first movement, of type "E", even when it
  // is 0. Being in the same transaction, the session and this movement are stored together or not
  // at all.
  InserirItemCaixa(c, a.idEmpresa, {.idCaixa = idCaixa, .sTipoMovimento = QStringLiteral("E"), .dValor = a.valorInicial});
  tx.commit();
  return idCaixa;
}

// Builds the text from its arguments alone, without reading the database or the printer, so the
// result depends only on what is passed in. The tag that starts the text and the one that ends it
// are meant for the printer and must stay at those places.
QString TfrmCaixaAberturaFechamento::MontarTicketAbertura(int colunas, const QDateTime& agora,
                                                          const QString& usuarioAbertura,
                                                          const QString& usuarioFechamento, const QString& terminal,
                                                          const ValoresTicket& valores) {
  // A 42-column printer gets the narrow layout. So 42 and 32 both give lines of 32, a smaller
  // number is also set as 32, and 48 gives the wide layout with lines of 48.
  if (colunas == 42) colunas = 32;
  const bool estreito = colunas <= 32;
  // The wide layout spans the printer's columns (48 on a 48-column printer).
  const int largura = estreito ? 32 : colunas;
  const QString fim = QStringLiteral("\r\n");
  const QString tracos = QString(largura, QLatin1Char('-')) + fim;
  const QString data = txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), agora);
  QString t = QStringLiteral("</zera>");
  t += (estreito ? AlinharTexto(QStringLiteral("ABERTURA DE CAIXA"), QStringLiteral("E"), 32)
                 : AlinharTexto(QStringLiteral("ABERTURA DE CAIXA"), QStringLiteral("C"), largura)) +
       fim;
  t += tracos;
  // The short label keeps the line within the narrow paper: its 10 characters and the 16 of the
  // date make 26, while the long label would need 36 of the 32 columns.
  t += (estreito ? QStringLiteral("ABERTURA: ") : QStringLiteral("DATA/HORA ABERTURA: ")) + data + fim;
  // Names come from data: their tags print as text (dev::EscaparTagsPos).
  t += QStringLiteral("USUARIO ABERTURA:   ") + dev::EscaparTagsPos(usuarioAbertura) + fim;
  t += QStringLiteral("USUARIO FECHAMENTO: ") + dev::EscaparTagsPos(usuarioFechamento) + fim;
  t += QStringLiteral("TERMINAL:           ") + dev::EscaparTagsPos(terminal) + fim;
  t += tracos;
  t += (estreito ? QStringLiteral("        VALOR INFORMADO         ")
                 : AlinharTexto(QStringLiteral("VALOR INFORMADO"), QStringLiteral("C"), largura)) +
       fim;
  t += tracos;
  // The table fixes the order of the lines. The flag applies to the wide layout only; in the
  // narrow one each amount follows its label directly.
  const struct {
    const char* rotulo;
    double valor;
    bool alinhado;  // the wide layout puts the first four in 18 columns
  } linhas[] = {{"DINHEIRO: ", valores.dinheiro, true}, {"CARTAO: ", valores.cartao, true},
                {"CHEQUE: ", valores.cheque, true},     {"OUTROS: ", valores.outros, true},
                {"PRAZO: ", valores.prazo, false},      {"TRANSFERENCIAS: ", valores.transferencias, false},
                {"ONLINE: ", valores.online, false}};
  for (const auto& l : linhas) {
    // Only amounts above zero get a line. An opening ticket carries just the opening cash, so it
    // shows the DINHEIRO line alone, or no line when the session was opened with 0.
    if (l.valor <= 0) continue;
    const QString v = valor2(l.valor);
    t += u(l.rotulo) + (!estreito && l.alinhado ? AlinharTexto(v, QStringLiteral("D"), 18) : v) + fim;
  }
  return t + QStringLiteral("</corte>");
}

// Reads the session back from the database, so the ticket shows the stored amount and user. The
// left joins keep the row when there is no closing user, as in a session just opened, and that
// name then prints blank. The remaining amounts keep their defaults.
void TfrmCaixaAberturaFechamento::imprimirTicketAbertura(int idCaixa) {
  db::Query q(&frmmenu().Conexao());
  q.SQL.setText(QStringLiteral(
      "select coalesce(u.usu_002, '') as abertura, coalesce(uf.usu_002, '') as fechamento, c.valor_inicial "
      "  from caixa c left join usuarios u on u.usu_001 = c.id_usuario "
      "  left join usuarios uf on uf.usu_001 = c.id_usuario_fechamento "
      " where c.id_caixa = :caixa and c.id_empresa = :emp"));
  q.ParamByName(QStringLiteral("caixa")).setAsInteger(idCaixa);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q.Open();
  ValoresTicket valores;
  valores.dinheiro = q.FieldByName(QStringLiteral("valor_inicial")).AsFloat();
  // The column count is read for the same printing sector, CAIXA, to which the text is sent, so
  // the layout fits that printer.
  const QString texto =
      MontarTicketAbertura(LerColunasImpressora(QStringLiteral("CAIXA")), app::agora(),
                           q.FieldByName(QStringLiteral("abertura")).AsString(),
                           q.FieldByName(QStringLiteral("fechamento")).AsString(), NomeComputador(), valores);
  ImprimirNoSetor(QStringLiteral("CAIXA"), texto);
}

// ------------------------------------------------------------------ closing and correction

void TfrmCaixaAberturaFechamento::confirmarFechamento(bool correcao) {
  const int idCaixa = vIdCaixa;
  // Copied now because the program's session data is cleared after the commit, while the name of
  // the e-mail attachment still needs the opening date.
  const QDate abertura = Projeto.dCaixaDataAbertura.date();
  // Each row ties a database column to its log name, its field and the amount before the
  // correction. The update, its parameters and the log all loop over this table, so a kind added
  // here reaches all three. The earlier amounts are used by a correction only.
  const struct {
    const char* campo;
    const char* log;
    TCampoValor* atual;
    double anterior;
  } valores[] = {
      {"valor_informado_dinheiro", "DINHEIRO", edValorDinheiro, edValorDinheiroAnterior},
      {"valor_informado_cartao", "CARTAO", edValorCartao, edValorCartaoAnterior},
      {"valor_informado_debito", "DEBITO", edValorDebito, edValorDebitoAnterior},
      {"valor_informado_cheque", "CHEQUE", edValorCheque, edValorChequeAnterior},
      {"valor_informado_outros", "OUTROS", edValorOutros, edValorOutrosAnterior},
      {"total_informado_transferencias", "TRANSFERENCIAS", edValorTransferencias, edValorTransferenciasAnterior},
      {"total_informado_online", "ONLINE", edValorOnline, edValorOnlineAnterior},
      {"total_informado_fiado_novo", "PRAZO", edValorFiadoNovo, edValorFiadoNovoAnterior},
  };
  db::Connection& c = frmmenu().Conexao();
  QString recusa;
  // The loop runs once; it exists so that a break can leave the transaction without committing.
  // The lock is then released before the refusal is shown, and other terminals do not wait on an
  // open message box.
  do {
    db::TransactionScope tx(c);
    // First the session's row: postings in flight finish before the totals are
    // read, later ones find the session closed. A session another terminal
    // closed (or reopened) meanwhile is left as it is.
    if (BloquearCaixaParaFechamento(c, Projeto.iEmp, idCaixa) != (correcao ? 1 : 4)) {
      // The locked row must still be in the state this operation starts from: 4, as GravarAbertura
      // writes it, for a closing, and 1, as the update below writes it, for a correction.
      recusa = correcao ? u("O caixa %1 não está mais fechado; a correção não foi gravada.").arg(idCaixa)
                        : u("O caixa %1 já foi fechado em outro terminal.").arg(idCaixa);
      break;
    }
    // A closing stopped inside its fiscal step left its movements here; they
    // are finished or undone first, so no later step changes a closed session.
    if (!correcao) {
      // Checked under the lock, so the list still holds when the session is closed a few lines
      // later. A correction skips it, as its session is already closed.
      const QStringList pendentes = VendasComFechamentoPendente(c, Projeto.iEmp, idCaixa);
      if (!pendentes.isEmpty()) {
        recusa = u("Existem vendas com o fechamento pendente neste caixa (o documento fiscal não foi concluído).\r\n"
                   "Conclua ou desfaça o fechamento de cada uma antes de fechar o caixa.\r\n\r\n") +
                 pendentes.join(u("\r\n"));
        break;
      }
    }
    GravarTotaisFechamento(idCaixa);
    const QDateTime agora = AgoraServidor(c);
    QStringList colunas;
    // Yields pieces such as "valor_informado_cartao = :valor_informado_cartao". Only the fixed
    // names of the table become part of the SQL text; the amounts go in as parameters.
    for (const auto& v : valores) colunas << QStringLiteral("%1 = :%1").arg(u(v.campo));
    db::Query q(&c);
    // A closing and a correction share this statement, so a correction also renews the balance,
    // the closing date and hour, the period and the closing user, and sets integrado back to
    // false. The state stays 1 in that case.
    q.SQL.setText(QStringLiteral(
                      "update caixa set id_situacao = 1, "
                      "       valor_total = cast(fn_saldo_caixa(:caixa, :emp) as double precision), "
                      "       data_fechamento = :data, hora_fechamento = :hora, %1, "
                      "       periodo_fechamento = :periodo, id_usuario_fechamento = :usuario, integrado = false "
                      " where id_caixa = :caixa and id_empresa = :emp")
                      .arg(colunas.join(QStringLiteral(", "))));
    q.ParamByName(QStringLiteral("caixa")).setAsInteger(idCaixa);
    q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
    q.ParamByName(QStringLiteral("data")).setAsDateTime(agora);
    q.ParamByName(QStringLiteral("hora")).setAsTime(agora.time());
    for (const auto& v : valores) q.ParamByName(u(v.campo)).setAsFloat(v.atual->value());
    q.ParamByName(QStringLiteral("periodo")).setAsInteger(periodo);
    q.ParamByName(QStringLiteral("usuario")).setAsInteger(id_usuario_caixa);
    q.ExecSQL();
    if (correcao) {
      db::Query log(&c);
      log.SQL.setText(QStringLiteral(
          "insert into log_estorno_fechamento (id_caixa, id_usuario, data_hora, campo, valor_anterior, valor_atual) "
          "values (:caixa, :usuario, :data, :campo, :anterior, :atual)"));
      for (const auto& v : valores) {
        // Only changed amounts are logged. Raising cash from 100 to 120 and touching nothing else
        // writes one DINHEIRO row and none for the other seven. The log is part of the same
        // transaction, so a correction is never stored without it.
        if (txt::MesmoValor(v.atual->value(), v.anterior)) continue;
        log.ParamByName(QStringLiteral("caixa")).setAsInteger(idCaixa);
        log.ParamByName(QStringLiteral("usuario")).setAsInteger(Projeto.iUsuario);
        log.ParamByName(QStringLiteral("data")).setAsDateTime(app::agora());
        log.ParamByName(QStringLiteral("campo")).setAsString(u(v.log));
        log.ParamByName(QStringLiteral("anterior")).setAsString(valor2(v.anterior));
        log.ParamByName(QStringLiteral("atual")).setAsString(valor2(v.atual->value()));
        log.ExecSQL();
      }
    }
    tx.commit();
  } while (false);
  // Shown once the row is no longer locked: nothing was written.
  if (!recusa.isEmpty()) recusar(recusa);
  // A correction ends here: the reports, the messages and the e-mail belong to a first closing
  // only.
  if (correcao) {
    carregaCaixaUsuario();
    concluir();
    return;
  }
  // The session is closed: the program no longer works in it.
  LimparCaixaUsuario();
  // Must come before concluir, which destroys the status form that these steps use for the
  // reports.
  depoisDoFechamento(idCaixa, abertura);
  carregaCaixaUsuario();
  concluir();
}

// Runs the follow-up work of a closing that is already committed. Each step is wrapped on its own,
// so a printer that fails does not stop the message or the e-mail after it.
void TfrmCaixaAberturaFechamento::depoisDoFechamento(int idCaixa, const QDate& abertura) {
  // Each step reports its own failure; the closing stays as written.
  auto passo = [](const QString& descricao, const std::function<void()>& acao) {
    QString erro;
    // An abort means the step was stopped on purpose, so it leaves the text empty and nothing is
    // reported. Other failures go to the daily log first and then to the screen, so the log entry
    // does not wait for the user to answer.
    try {
      acao();
    } catch (const ui::AbortException&) {
    } catch (const db::Error& e) {
      erro = e.message();
    } catch (const std::exception& e) {
      erro = QString::fromUtf8(e.what());
    }
    if (erro.isEmpty()) return;
    GravarLogDiario(descricao + QStringLiteral(" Detalhes do erro: ") + erro, 1);
    ui::Erro(descricao + QStringLiteral(" Detalhes do erro: ") + erro);
  };
  // Comes first because later steps, such as the WhatsApp report and the result on screen, are
  // called without a session id and rely on the session loaded here.
  passo(QStringLiteral("Erro ao carregar o caixa fechado."), [&] { frmCaixaStatus().CarregarCaixa(idCaixa); });
  if (LerCaixaImprimirFechamento())
    passo(QStringLiteral("Erro ao imprimir o relatório detalhado do caixa."),
          [&] { frmCaixaStatus().ImprimeRelatorioDetalhadoCaixa(idCaixa); });
  if (LerEnviarRelatorioCxWhats())
    passo(QStringLiteral("Erro ao enviar o relatório de fechamento do caixa por WhatsApp."), [&] {
      frmCaixaStatus().RelatorioFechamentoWhats(true);
      // Sends only if the report file is there; for session 12 it is RelatorioCaixa12.PDF.
      // EnviarRelatorioCaixaWhats builds the same name again, so the two must be changed together.
      if (QFile::exists(app::resolve(QStringLiteral("RelatorioCaixa%1.PDF").arg(idCaixa)))) EnviarRelatorioCaixaWhats(idCaixa);
    });
  if (bFechamentoCaixaEmail && !sEmailFechamentoCaixa.isEmpty())
    passo(QStringLiteral("Erro ao enviar o e-mail de fechamento de caixa."), [&] { enviarEmailFechamento(idCaixa, abertura); });
  // The closing never ends silently. Who may see the closing report is
  // offered its result on screen; for everybody else the count stays blind.
  const QString fechado = QStringLiteral("Caixa %1 fechado com sucesso!").arg(idCaixa);
  // A user without this right is told only that the session was closed, with no expected amounts
  // or differences.
  if (!UsuarioTemDireito(QStringLiteral("b_imprime_caixa"))) {
    ui::Informacao(fechado);
    return;
  }
  if (Pergunta(fechado + QStringLiteral("\r\n\r\nDeseja ver o resultado do fechamento (esperado, informado e "
                                            "diferença por forma de pagamento)?")))
    passo(QStringLiteral("Erro ao mostrar o resultado do fechamento do caixa."),
          [&] { frmCaixaStatus().VisualizarResultadoFechamento(); });
}

void TfrmCaixaAberturaFechamento::enviarEmailFechamento(int idCaixa, const QDate& abertura) {
  const QString pasta = app::programDir() + QStringLiteral("/tmp");
  // mkpath also creates missing parent folders and succeeds when the folder already exists. The
  // exception ends up in the step wrapper of depoisDoFechamento, which logs and shows it.
  if (!QDir().mkpath(pasta))
    throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta).toStdString());
  // The date is that of the opening, so a session closed after midnight keeps the day it began.
  // The id in the name separates two sessions opened on the same day.
  const QString arquivo = QStringLiteral("%1/Caixa%2(cod-%3).pdf")
                              .arg(pasta, txt::FormatDateTime(QStringLiteral("dd-mm-yyyy"), QDateTime(abertura, QTime(0, 0))))
                              .arg(idCaixa);
  frmCaixaStatus().ExportarRepCaixaPdf(arquivo);
  // The PDF must be finished before this call, because the thread takes over its path. The last
  // argument is passed on as deletaanexo, so nothing here may count on the file afterwards.
  IniciarEnvioEmailFechamento(QStringLiteral("ZandriTech"), sEmailFechamentoCaixa, QStringLiteral("Fechamento de caixa"),
                              Projeto.sEmp + QStringLiteral(" - Fechamento de caixa (mensagem automática)"), arquivo, true);
}

void TfrmCaixaAberturaFechamento::EnviarRelatorioCaixaWhats(int idCaixa) {
  EnviarArquivoRelatorioCaixaWhats(frmmenu().Conexao(), Projeto.iEmp, Projeto.iUsuario,
                                   app::resolve(QStringLiteral("RelatorioCaixa%1.PDF").arg(idCaixa)));
}

// The sending itself happens in the thread, so its failure does not come back to the step wrapper;
// only an error in creating the thread does.
void TfrmCaixaAberturaFechamento::IniciarEnvioEmailFechamento(const QString& remetente, const QString& destino,
                                                              const QString& assunto, const QString& mensagem,
                                                              const QString& anexo, bool deletaanexo) {
  // Frees itself when done; nobody waits for it.
  new TEnvioEmailThread(remetente, destino, assunto, mensagem, anexo, deletaanexo, false);
}

// The common end of opening, closing and correction. Callers reload the current session first, so
// the status bar is refreshed with the new state. The hook may be unset and is tested before the
// call.
void TfrmCaixaAberturaFechamento::concluir() {
  Tag = 1;
  Close();
  if (const auto& atualizar = frmmenu().ganchos().AtualizarBarraStatus) atualizar();
  statusForm_.reset();
  frmCaixaStatus_ = nullptr;
}
