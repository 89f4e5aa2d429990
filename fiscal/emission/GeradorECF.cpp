/*
 * Issues and cancels a sale's coupon on a fiscal printer, taking card payments through a TEF
 * client. Emitir reads the sale into member lists with LerVenda, prints it with EmitirECF, then
 * stores the coupon number that Cancelar later compares with the printer's. TECF and TTEF wrap the
 * two devices and take their settings from the stored configuration. While a card payment runs,
 * control passes to the TEF client, which drives the same printer through the event handlers bound
 * in the GerarECF constructor and ComandosTEFNoECF. Both sides therefore share one printer state,
 * so several steps read that state again before acting.
 */
#include "fiscal/emission/GeradorECF.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <cmath>

#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// These four readers differ only in type. Each passes an empty second argument and a default, so a
// key that needs another scope has to call LerConfiguracao directly.
QString texto(const char* chave, const QString& padrao = QString()) {
  return LerConfiguracaoTexto(QString::fromLatin1(chave), QString(), padrao);
}
int inteiro(const char* chave, int padrao) { return LerConfiguracaoInteiro(QString::fromLatin1(chave), QString(), padrao); }
double decimal(const char* chave, double padrao) {
  return LerConfiguracaoDecimal(QString::fromLatin1(chave), QString(), padrao);
}
bool logico(const char* chave, bool padrao) { return LerConfiguracaoBoolean(QString::fromLatin1(chave), QString(), padrao); }

QString valor2(double v) { return txt::FormatFloat(QStringLiteral("0.00"), v); }

bool emVendaOuPagamento(dev::EstadoECF e) { return e == dev::EstadoECF::estVenda || e == dev::EstadoECF::estPagamento; }

// The printer's state, or "unknown" when even that cannot be read.
dev::EstadoECF estadoSeguro(dev::ECF& ecf) {
  // Callers are already dealing with a failure or a cancellation, so a second exception here would
  // escape them. The unknown state matches neither emVendaOuPagamento nor a named case in
  // TefAntesCancelarTransacao, so no corrective command goes to a printer that cannot be read.
  try {
    return ecf.Estado();
  } catch (const std::exception&) {
    return dev::EstadoECF::estDesconhecido;
  }
}

// A card transaction that was not approved: the emission stops here.
struct TEFCancelado : std::runtime_error {
  // The text "tef" is not shown to the operator: EmitirECF catches this type ahead of
  // std::exception and reports MensagemTEFCancelado instead. With the handlers swapped, the
  // general one would take it, because this type derives from runtime_error.
  TEFCancelado() : std::runtime_error("tef") {}
};

QString MensagemTEFCancelado() { return QStringLiteral("Operação TEF cancelada!"); }

// These two clients are treated apart in two places: InfoECF may answer for an unreachable
// printer, and TefAguardaResp offers the ESC prompt for them instead of the waiting text.
bool clienteDeArquivo23(int gp) { return gp == dev::gpCliSiTef || gp == dev::gpVeSPague; }

}  // namespace

// ---------------------------------------------------------------- TECF / TTEF

dev::ConfiguracaoECF TECF::ConfiguracaoTerminal(bool paraMenuFiscal) {
  dev::ConfiguracaoECF c;
  c.porta = texto("CBECFPORTA");
  c.modelo = inteiro("CBECFMODELO", 0);
  // For the fiscal menu the serial line settings are not read and keep the defaults of
  // ConfiguracaoECF; port and model are read in both cases.
  if (!paraMenuFiscal) {
    c.baud = texto("CBECFBAUD", QStringLiteral("9600"));
    c.dataBits = texto("CBECFDATABITS", QStringLiteral("8"));
    c.paridade = inteiro("CBECFPARITY", 0);
    c.stopBits = inteiro("CBECFSTOPBITS", 0);
    c.handshake = inteiro("CBECFHANDSHAKING", 0);
  }
  c.tentarNovamente = logico("CKECFTENTARNOVAMENTE", false);
  // The mouse and keyboard lock can be on only for the fiscal menu. During emission it is false
  // whatever the stored setting says, and the setting is not even read.
  c.bloqueiaMouseTeclado = paraMenuFiscal && logico("ckECFBloqueiaMouseTeclado", false);
  c.exibeMsgAguarde = logico("ckECFExibeMsg", false);
  c.arredondaPorQtd = logico("ckECFArredondaPorQtd", false);
  c.arredondamentoItemMFD = logico("ckECFArredondamentoItemMFD", false);
  c.timeOut = inteiro("edECFTimeOut", 0);
  c.intervaloAposComando = inteiro("edECFIntervaloAposComando", 0);
  c.linhasBuffer = inteiro("edECFLinBuf", 0);
  c.paginaCodigo = inteiro("edECFPaginaCodigo", 0);
  c.msgTrabalhando = texto("edECFMsgTrabalhando");
  c.msgAguarde = texto("edECFMsgAguarde");
  return c;
}

TECF::TECF() : ecf_(dev::CriarECF()) {
  // The settings have to be in place before Ativar opens the connection with them. If Ativar
  // throws, the constructor fails and ~TECF does not run, so an existing TECF has been activated
  // at least once.
  ecf_->Configuracao = ConfiguracaoTerminal(false);
  forma_pag_duas_casas = logico("ckECFindiceFormaPagDuasCasas", false);
  ecf_->Ativar();
}

TECF::~TECF() {
  try {
    // An exception leaving a destructor would end the program, so both the state query and the
    // disconnection stay inside the try.
    if (ecf_->Ativo()) ecf_->Desativar();
  } catch (const std::exception&) {
    // a printer that fails while letting go has nothing left to keep
  }
}

dev::ConfiguracaoTEF TTEF::ConfiguracaoTerminal(bool paraMenuFiscal) {
  dev::ConfiguracaoTEF c;
  c.tipo = inteiro("cbTEFGP", 1);
  c.multiplosCartoes = true;
  c.autoAtivarGP = true;
  c.chqEmGerencial = true;
  // EmitirECF does not call EfetuaPagamento for card payments either. Their registration on the
  // printer is left to ComandaECFPagamento, which runs when the client raises the matching event.
  c.autoEfetuarPagamento = false;
  c.esperaSleep = inteiro("edTEFEsperaSleep", 250);
  c.esperaSTS = inteiro("edTEFEsperaSTS", 7);
  c.valorMaxSaque = decimal("edTEFValorMaxSaque", 0);
  if (!paraMenuFiscal) {
    c.suportaSaque = logico("ckTEFSuportaSaque", true);
    c.suportaDesconto = logico("ckTEFSuportaDesconto", true);
    // There may be no active window, or one without a title; both cases fall through to the
    // application name.
    if (auto* w = QApplication::activeWindow()) c.nomeAplicacao = w->windowTitle();
    if (c.nomeAplicacao.isEmpty()) c.nomeAplicacao = QCoreApplication::applicationName();
    c.razaoSocial = Projeto.sEmp;
    c.softwareHouse = Projeto.sSoftwareHouse;
    c.versaoAplicacao = VersaoExecutavel(QCoreApplication::applicationFilePath());
  }
  return c;
}

TTEF::TTEF(bool paraMenuFiscal) : tef_(dev::CriarTEF()) {
  tef_->Configuracao = ConfiguracaoTerminal(paraMenuFiscal);
  // EmitirECF passes this copy to Inicializado and Inicializar. The client is only configured here
  // and is started at the first card payment.
  tipo_tef = tef_->Configuracao.tipo;
}

// ---------------------------------------------------------------- shared TEF commands

void ComandosTEFNoECF::ComandaECF(dev::OperacaoECF operacao, int& retorno) {
  // Logged before the command runs, so a command that fails still leaves its trace. In all the
  // Comanda methods the outcome travels in retorno, 1 for done and 0 for any standard exception,
  // and the error text itself is dropped.
  log->append(QStringLiteral("ComandaECF: ") + dev::NomeOperacaoECF(operacao));
  try {
    const QString obs = Projeto.sInfoDevSistema1;
    switch (operacao) {
      case dev::OperacaoECF::opeAbreGerencial: ecf->AbreRelatorioGerencial(); break;
      case dev::OperacaoECF::opePulaLinhas:
        // The feed comes before the cut so that the blank gap ends up on the piece being cut off.
        // The short wait then lets the cut finish before the next command.
        ecf->PulaLinhas(ecf->LinhasEntreCupons());
        ecf->CortaPapel();
        app::esperar(200);
        break;
      case dev::OperacaoECF::opeSubTotalizaCupom:
        // The client sends one operation for both kinds of coupon, so the printer's current state
        // chooses between the fiscal and the non-fiscal command. Subtotal, payment, closing and
        // cancelling all follow this pattern.
        if (ecf->Estado() == dev::EstadoECF::estNaoFiscal)
          ecf->SubtotalizaNaoFiscal(0, obs);
        else
          ecf->SubtotalizaCupom(0, obs);
        break;
      case dev::OperacaoECF::opeFechaCupom:
        if (ecf->Estado() == dev::EstadoECF::estNaoFiscal)
          ecf->FechaNaoFiscal(obs);
        else
          ecf->FechaCupom(obs);
        break;
      case dev::OperacaoECF::opeCancelaCupom:
        if (ecf->Estado() == dev::EstadoECF::estNaoFiscal)
          ecf->CancelaNaoFiscal();
        else
          ecf->CancelaCupom();
        break;
      case dev::OperacaoECF::opeFechaGerencial:
      case dev::OperacaoECF::opeFechaVinculado: ecf->FechaRelatorio(); break;
      // Nothing is printed for this operation, yet it still counts as done and sets retorno to 1.
      case dev::OperacaoECF::opeImprimePagamentos: break;
    }
    retorno = 1;
  } catch (const std::exception&) {
    retorno = 0;
  }
}

void ComandosTEFNoECF::ComandaECFSubtotaliza(double descontoAcrescimo, int& retorno) {
  log->append(QStringLiteral("ComandaECFSubtotaliza: DescAcre: ") + valor2(descontoAcrescimo));
  try {
    // This path uses the text that the owner placed in observacaoSubtotaliza, while
    // opeSubTotalizaCupom above passes a zero adjustment and sInfoDevSistema1.
    ecf->SubtotalizaCupom(descontoAcrescimo, observacaoSubtotaliza);
    retorno = 1;
  } catch (const std::exception&) {
    retorno = 0;
  }
}

void ComandosTEFNoECF::ComandaECFPagamento(const QString& indiceECF, double valor, int& retorno) {
  log->append(QStringLiteral("ComandaECFPagamento, IndiceECF: ") + indiceECF + QStringLiteral(" Valor: ") + valor2(valor));
  try {
    if (ecf->Estado() == dev::EstadoECF::estNaoFiscal)
      ecf->EfetuaPagamentoNaoFiscal(indiceECF, valor, QString());
    else
      ecf->EfetuaPagamento(indiceECF, valor, QString());
    retorno = 1;
  } catch (const std::exception&) {
    retorno = 0;
  }
}

void ComandosTEFNoECF::ComandaECFAbreVinculado(const QString& coo, const QString& indiceECF, double valor,
                                               int& retorno) {
  log->append(QStringLiteral("VUVeTEFD1ComandaECFAbreVinculado, COO:") + coo + QStringLiteral(" IndiceECF: ") +
              indiceECF + QStringLiteral(" Valor: ") + valor2(valor));
  try {
    ecf->AbreCupomVinculado(coo, indiceECF, valor);
    retorno = 1;
  } catch (const std::exception&) {
    retorno = 0;
  }
}

void ComandosTEFNoECF::ComandaECFImprimeVia(dev::TipoRelatorioTEF tipo, int via, const QStringList& linhas,
                                            int& retorno) {
  const bool gerencial = tipo == dev::TipoRelatorioTEF::trGerencial;
  log->append(QStringLiteral("VUVeTEFD1ComandaECFImprimeVia, Tipo: ") +
              (gerencial ? QStringLiteral("trGerencial") : QStringLiteral("trVinculado")) + QStringLiteral(" Via: ") +
              QString::number(via));
  log->append(linhas);
  try {
    // The whole receipt copy goes to the printer in one call, so retorno covers the copy as a unit
    // and does not tell which line failed.
    const QString texto = linhas.join(QLatin1Char('\n'));
    if (gerencial)
      ecf->LinhaRelatorioGerencial(texto);
    else
      ecf->LinhaCupomVinculado(texto);
    retorno = 1;
  } catch (const std::exception&) {
    retorno = 0;
  }
}

void ComandosTEFNoECF::InfoECF(dev::InfoECF operacao, QString& resposta) {
  // A dropped connection is reopened on demand. There is no retorno here, so apart from the one
  // case below a failure reaches the client as the original exception.
  if (!ecf->Ativo()) {
    try {
      ecf->Ativar();
    } catch (const std::exception&) {
      // Before any client starts, these clients ask the printer's state while
      // looking for pending transactions: answered as a printer in a report,
      // so nothing is confirmed against a printer that is not there.
      const int gp = tef->GPAtual();
      // All three conditions must hold: the client has not started, it asks for the state and
      // nothing else, and it is one of the two special clients. A subtotal request, or the same
      // question after start-up, still raises the error.
      if (!tef->Inicializado(gp) && operacao == dev::InfoECF::ineEstadoECF && clienteDeArquivo23(gp)) {
        resposta = QStringLiteral("R");
        return;
      }
      throw;
    }
  }
  switch (operacao) {
    case dev::InfoECF::ineSubTotal:
      // Gives what is still to be paid, not the coupon total: a subtotal of 100.00 with 30.00
      // already paid answers "70.00". QString::number writes a decimal point whatever the system
      // locale is.
      resposta = QString::number(txt::ArredondarMoeda(ecf->Subtotal() - ecf->TotalPago()), 'f', 2);
      break;
    case dev::InfoECF::ineEstadoECF:
      switch (ecf->Estado()) {
        case dev::EstadoECF::estLivre: resposta = QStringLiteral("L"); break;
        case dev::EstadoECF::estVenda: resposta = QStringLiteral("V"); break;
        case dev::EstadoECF::estPagamento: resposta = QStringLiteral("P"); break;
        case dev::EstadoECF::estRelatorio: resposta = QStringLiteral("R"); break;
        case dev::EstadoECF::estNaoFiscal: resposta = QStringLiteral("N"); break;
        // Every other state, including blocked, pending X or Z report and unknown, is reported
        // under this single letter.
        default: resposta = QStringLiteral("O"); break;
      }
      break;
    case dev::InfoECF::ineTotalAPagar: resposta = QStringLiteral("0"); break;
  }
}

QString PerguntaOutrasFormasTEF() {
  // ResponderCaixaTEF compares this text for exact equality, so the accent, the "(s)" and the
  // space before the question mark all count. Any change makes the question appear to the operator
  // instead of being answered automatically.
  return QStringLiteral("Gostaria de continuar a transação com outra(s) forma(s) de pagamento ?");
}

bool ResponderCaixaTEF(dev::OperacaoMensagem operacao, const QString& texto, int& resposta) {
  // A true result means that resposta has been filled in. For other operations the function
  // returns false and leaves resposta untouched, and the caller decides where the text is shown.
  if (operacao == dev::OperacaoMensagem::opmOK) {
    ui::Informacao(texto);
    resposta = ui::Ok;
    return true;
  }
  if (operacao == dev::OperacaoMensagem::opmYesNo) {
    // Going on with other payment forms is refused without asking, because the payments of the
    // sale are already fixed in the database before emission begins.
    if (texto == PerguntaOutrasFormasTEF())
      resposta = ui::No;
    else
      resposta = ui::Pergunta(texto) ? ui::Yes : ui::No;
    return true;
  }
  return false;
}

QString TextoErroECF(const std::exception& e) {
  // A printer error carries its text in mensagem(), so it is preferred over what(). The pointer
  // form of dynamic_cast gives null for other exceptions instead of throwing.
  if (const auto* x = dynamic_cast<const dev::ECFErro*>(&e)) return x->mensagem();
  return QString::fromStdString(e.what());
}

void RepetirDestaqueVia(const std::function<void(int segundosRestantes)>& mostrar) {
  constexpr int kTotal = 3000;
  constexpr int kPausa = 200;
  const QDateTime inicio = app::agora();
  int decorrido = 0;
  // The countdown starts at 3 at once, before the first pause, so the message is visible without
  // delay.
  mostrar(kTotal / 1000);
  for (;;) {
    app::esperar(kPausa);
    decorrido += kPausa;
    QCoreApplication::processEvents();
    // Two limits end the loop. The counted pauses stop it after 15 rounds even if the system clock
    // is set back, and the clock stops it sooner when event handling makes the rounds longer than
    // 200 ms.
    if (decorrido >= kTotal || inicio.msecsTo(app::agora()) >= kTotal) break;
    // Rounds up to whole seconds. After 200 ms, 2800 left plus 999 gives 3; after 1000 ms, 2000
    // left gives 2; after 2800 ms, 200 left gives 1. Zero is not shown, because the loop ends
    // first.
    mostrar((kTotal - decorrido + 999) / 1000);
  }
}

// ---------------------------------------------------------------- GerarECF

GerarECF::GerarECF() {
  ecf_ = std::make_unique<TECF>();  // raises when the printer cannot be connected
  tef_ = std::make_unique<TTEF>();
  // comandos_ keeps plain pointers into ecf_ and tef_, and the handlers below capture this. The
  // two devices must not be replaced while events can arrive, and the object has to stay at the
  // same address after construction.
  comandos_.ecf = &ecf_->ecf();
  comandos_.tef = &tef_->tef();
  comandos_.log = &tef_->log;
  comandos_.observacaoSubtotaliza = Projeto.sInfoDevSistema2;
  dev::TEF& t = tef_->tef();
  t.OnComandaECF = [this](dev::OperacaoECF o, dev::RespostaTEF* r, int& ret) { TefComandaECF(o, r, ret); };
  t.OnComandaECFSubtotaliza = [this](double v, int& ret) { TefComandaECFSubtotaliza(v, ret); };
  t.OnComandaECFPagamento = [this](const QString& i, double v, int& ret) { TefComandaECFPagamento(i, v, ret); };
  t.OnComandaECFAbreVinculado = [this](const QString& coo, const QString& i, double v, int& ret) {
    TefComandaECFAbreVinculado(coo, i, v, ret);
  };
  t.OnComandaECFImprimeVia = [this](dev::TipoRelatorioTEF tp, int via, const QStringList& l, int& ret) {
    TefComandaECFImprimeVia(tp, via, l, ret);
  };
  t.OnInfoECF = [this](dev::InfoECF o, QString& r) { TefInfoECF(o, r); };
  t.OnExibeMsg = [this](dev::OperacaoMensagem o, const QString& m, int& r) { TefExibeMsg(o, m, r); };
  t.OnAguardaResp = [this](const QString& a, int s, bool& i) { TefAguardaResp(a, s, i); };
  t.OnAntesCancelarTransacao = [this](const dev::RespostaTEF& r) { TefAntesCancelarTransacao(r); };
  t.OnAntesFinalizarRequisicao = [this](const dev::RequisicaoTEF& r) { TefAntesFinalizarRequisicao(r); };
  t.OnDepoisConfirmarTransacoes = [this](const std::vector<dev::RespostaTEF>& r) { TefDepoisConfirmarTransacoes(r); };
  t.OnMudaEstadoReq = [this](const QString& e) { TefMudaEstado(e); };
  t.OnMudaEstadoResp = [this](const QString& e) { TefMudaEstado(e); };
  t.OnBloqueiaMouseTeclado = [](bool, bool& tratado) { tratado = false; };
  t.OnRestauraFocoAplicacao = [](bool& tratado) {
    if (auto* w = QApplication::activeWindow()) {
      w->raise();
      w->activateWindow();
    }
    tratado = false;
  };
}

GerarECF::~GerarECF() = default;

bool GerarECF::addProduto(const Produto& p) {
  aProdutos.push_back(p);
  return true;
}

bool GerarECF::addFormasPagto(int formaPagto, double valor, const QString& codigoECF, const QString& descricao,
                              bool usa_tef, int numero_pag) {
  aPagto.push_back(Pagamento{formaPagto, valor, codigoECF, descricao, usa_tef, numero_pag});
  return true;
}

// The second rounding removes the binary residue that adding many already rounded item totals can
// leave.
double GerarECF::TotalProdutos() const {
  double t = 0;
  for (const auto& p : aProdutos) t += p.total_item;
  return txt::ArredondarMoeda(t);
}

namespace {

bool semAliquota(const QString& cst) {
  // This list has to hold the same codes that AliquotaItemECF turns into letters. A code found
  // only here would be sold with a rate that nobody compared with the printer; a code found only
  // there could block the sale over a rate that is not used.
  static const QStringList isentos{QStringLiteral("40"),  QStringLiteral("41"),  QStringLiteral("60"),
                                   QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("500")};
  return isentos.contains(cst);
}

}  // namespace

QString AliquotaItemECF(const QString& cstCsosn, double aliquota) {
  // Codes are compared as text. "40" gives "II" and "60" gives "FF" whatever the rate is, while
  // "00" with a rate of 18 falls through to the rate written with two decimals.
  if (cstCsosn == QLatin1String("40") || cstCsosn == QLatin1String("400")) return QStringLiteral("II");
  if (cstCsosn == QLatin1String("41") || cstCsosn == QLatin1String("300")) return QStringLiteral("NN");
  if (cstCsosn == QLatin1String("60") || cstCsosn == QLatin1String("500")) return QStringLiteral("FF");
  return txt::Format(QStringLiteral("%.2f"), {aliquota});
}

bool GerarECF::VerificaAliquotasCadastradas(QString& msg) {
  msg.clear();
  // The printer's table is read once, before the loop, and every product is compared with that one
  // copy.
  const auto aliquotas = ecf_->ecf().Aliquotas();
  bool ok = true;
  for (const auto& p : aProdutos) {
    if (semAliquota(p.ICMS_CSTCSOSN)) continue;
    bool achou = false;
    // Rates are doubles from two sources, so they are matched within 0.001 and not by equality.
    // Rates that differ by 0.01, such as 18.00 and 18.01, still count as different.
    for (const auto& a : aliquotas)
      if (std::abs(a.aliquota - p.ICMS_Perc) < 0.001) achou = true;
    if (!achou) {
      // Earlier lines are put in front of the new one, so the operator sees all the missing rates
      // in one message instead of one per attempt.
      msg = txt::Format(QStringLiteral("%sAliquota %.2f do produto %s não encontrada no ECF!"),
                        {msg.isEmpty() ? QString() : msg + QLatin1Char('\n'), p.ICMS_Perc, p.descricao});
      ok = false;
    }
  }
  return ok;
}

bool GerarECF::VerificaFormasPagamentoCadastradas(QString& msg) {
  msg.clear();
  const auto formas = ecf_->ecf().FormasPagamento();
  bool ok = true;
  for (const auto& p : aPagto) {
    // Indices are compared as text, so "1" does not match "01". The width that LerVenda chose
    // through forma_pag_duas_casas must agree with the form the printer reports. An empty payment
    // list passes.
    bool achou = false;
    for (const auto& f : formas)
      if (f.indice == p.codigoECF) achou = true;
    if (!achou) {
      msg = txt::Format(QStringLiteral("%sÍndice %s da forma de pagamento %s não encontrada no ECF!"),
                        {msg.isEmpty() ? QString() : msg + QLatin1Char('\n'), p.codigoECF, p.descricao});
      ok = false;
    }
  }
  return ok;
}

bool GerarECF::EmitirECF(int& codigoRetorno, QString& Mensagem) {
  dev::ECF& ecf = ecf_->ecf();
  TTEF& tef = *tef_;
  codigoRetorno = 0;
  Mensagem.clear();
  try {
    ecf.TestaPodeAbrirCupom();
    QString mAliq, mPag;
    // Both checks run before either result is tested, so one attempt reports rates and payment
    // forms together. They come before AbreCupom, so a refusal leaves no open coupon to cancel.
    const bool aliqOk = VerificaAliquotasCadastradas(mAliq);
    const bool pagOk = VerificaFormasPagamentoCadastradas(mPag);
    if (!aliqOk || !pagOk) {
      QStringList partes;
      if (!aliqOk) partes << mAliq;
      if (!pagOk) partes << mPag;
      Mensagem = partes.join(QLatin1Char('\n'));
      codigoRetorno = -1;
      return false;
    }

    // The consumer is identified only when there is a document. A name or address without one is
    // not sent, and an address without a street is left blank.
    if (!dest_CNPJCPF.trimmed().isEmpty()) {
      QString endereco;
      if (!logradouro.trimmed().isEmpty())
        endereco = txt::Format(QStringLiteral("%s %s, %s, %s, %s"), {logradouro, numero, bairro, municipio, estado})
                       .trimmed();
      ecf.AbreCupom(dest_CNPJCPF.trimmed(), dest_Nome, endereco);
    } else {
      ecf.AbreCupom(QString(), QString(), QString());
    }

    for (const auto& p : aProdutos) {
      // An item carries one adjustment at most: a discount wins over a surcharge, and with neither
      // the item goes as a discount of zero. LerVenda fills neither field, so discounts stored
      // with the sale's closing reach the printer in the subtotal below.
      QString tipo = QStringLiteral("D");
      double valor = 0;
      if (p.descto > 0) {
        valor = p.descto;
      } else if (p.outros > 0) {
        tipo = QStringLiteral("A");
        valor = p.outros;
      }
      ecf.VendeItem(p.codigo, p.descricao, AliquotaItemECF(p.ICMS_CSTCSOSN, p.ICMS_Perc), p.quantidade, p.unitario,
                    valor, p.unidade, tipo, QStringLiteral("$"), -1);
    }

    // One signed value carries either case: a discount of 5.00 becomes -5.00 and a surcharge of
    // 2.50 stays 2.50. LerVenda has already netted the two, so at most one of them is above zero.
    double descAcre = 0;
    if (totalDesconto > 0)
      descAcre = -totalDesconto;
    else if (totalAcrescimo > 0)
      descAcre = totalAcrescimo;

    // The footer goes with the coupon's closing, which the card client may do
    // itself: it is set before the subtotal.
    dev::RodapeCupomECF r;
    // The state of the issuing company turns on one of these four options at most. When the state
    // is empty or another one, all four stay off.
    r.cupomMania = emit_uf == QLatin1String("RJ");
    r.minasLegal = emit_uf == QLatin1String("MG");
    r.paraibaLegal = emit_uf == QLatin1String("PB");
    r.notaLegalDF = emit_uf == QLatin1String("DF");
    r.tributosFederal = lr_TotalFederal;
    r.tributosEstadual = lr_TotalEstadual;
    r.tributosMunicipal = lr_TotalMunicipal;
    r.fonteTributos = QStringLiteral("IBPT/FECOMERCIO (zXh3V4)");
    r.modoCompacto = true;
    r.imprimeTextoNF = false;
    ecf.DefinirRodape(r);
    ecf.SubtotalizaCupom(descAcre, Projeto.sInfoDevSistema2);

    bool usouTef = false;
    int indiceTef = 0;
    cds_transacoes_tef.clear();
    for (const auto& p : aPagto) {
      if (p.usa_tef) {
        usouTef = true;
        // The client is started only when a card payment is reached, so a sale without cards does
        // not depend on it.
        if (!tef->Inicializado(tef.tipo_tef)) tef->Inicializar(tef.tipo_tef);
        tef.b_cancelado = false;
        tef.numero_pagamento_atual = p.numero_pagamento;
        // The index counts card payments alone. With payment 1 in cash and 2 and 3 by card, the
        // pairs are (2, 0) and (3, 1). The pair is stored before CRT so that
        // TefDepoisConfirmarTransacoes finds it if the confirmation arrives during that call.
        cds_transacoes_tef.push_back(TransacaoTEF{p.numero_pagamento, indiceTef++});
        const int coo = ecf.NumCupom();
        if (!tef->CRT(p.valor, p.codigoECF, coo)) {
          // Earlier cards of the same sale may already have been approved, so the pending
          // transactions are cancelled before the operator is told and the exception leaves the
          // payment loop.
          tef->CancelarTransacoesPendentes();
          ui::Aviso(MensagemTEFCancelado());
          throw TEFCancelado();
        }
      } else {
        ecf.EfetuaPagamento(p.codigoECF, p.valor, QString());
      }
    }
    // With a card payment the closing arrives as opeFechaCupom through ComandaECF, with the same
    // text. Closing here as well would send a second close for the same coupon.
    if (!usouTef) ecf.FechaCupom(Projeto.sInfoDevSistema1);

    numero_cupom = ecf.NumCupom();
    return true;
  } catch (const TEFCancelado&) {
    codigoRetorno = -1;
    Mensagem = MensagemTEFCancelado();
    try {
      // TefAntesCancelarTransacao may already have cancelled the coupon, so the state is read
      // again and the command is sent only if a sale is still open. A failure here is dropped,
      // which keeps the message set above.
      if (emVendaOuPagamento(estadoSeguro(ecf))) ecf.CancelaCupom();
    } catch (const std::exception&) {
    }
    return false;
  } catch (const std::exception& e) {
    const QString erro = TextoErroECF(e);
    // The state is read before the cancellation below, so the message shows how the printer stood
    // when the error occurred.
    const dev::EstadoECF est = estadoSeguro(ecf);
    codigoRetorno = -1;
    Mensagem = QStringLiteral("Erro : ") + erro + QLatin1Char('\n') + QStringLiteral("Status do ECF: ") +
               dev::NomeEstadoECF(est);
    try {
      if (emVendaOuPagamento(est)) ecf.CancelaCupom();
    } catch (const std::exception&) {
    }
    return false;
  }
}

// Products, payments, tax totals and change are added to what the members already hold, so Emitir
// must clear them first. The header fields are simply overwritten. Throws when the sale has no
// header row.
void GerarECF::LerVenda(int id_venda, int id_empresa) {
  const QVariantList params{id_venda, id_empresa};
  // A sale may have several closing rows, so they are summed to one row first: discounts of 3.00
  // and 2.00 arrive as 5.00. The consumer document given at closing wins over the registered
  // customer's. The inner join means a sale without a closing row is reported as not found.
  auto cab = AbrirConsulta(
      QStringLiteral(
          "select coalesce(nullif(trim(ev.ven_cpfconsum), ''), c.cli_004) as CpfCnpjCliente,"
          " coalesce(v.nome_cliente, c.cli_002) as Cliente, est.est_003 as EMIT_UF,"
          " coalesce(em.crt_codigo, 0) as Regime, c.cep_004 as logradouro, c.cli_008 as numero,"
          " c.cli_009 as complemento, c.cep_003 as bairro, c.cidade_desc as municipio, c.uf as estado,"
          " coalesce(ev.descto, 0) as Descto, coalesce(ev.acresc, 0) as Acresc,"
          " fn_total_itens_venda(v.ven_001, v.emp_001) as total_venda"
          " from venda v"
          " join (select ven_001, emp_001, max(ven_cpfconsum) as ven_cpfconsum, sum(enc_007) as descto,"
          "       sum(enc_006) as acresc from encerravenda where ven_001 = :VENDA and emp_001 = :EMPRESA"
          "       group by ven_001, emp_001) ev on ev.ven_001 = v.ven_001 and ev.emp_001 = v.emp_001"
          " join empresas em on em.emp_001 = v.emp_001"
          " left join cidades cid on cid.cid_001 = em.cid_001"
          " left join estados est on est.est_001 = cid.est_001"
          " left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001"
          " where v.ven_001 = :VENDA and v.emp_001 = :EMPRESA"),
      params);
  if (cab->IsEmpty()) throw std::runtime_error("Venda não encontrada para emissão do cupom fiscal.");
  dest_CNPJCPF = cab->FieldByName("CpfCnpjCliente").AsString();
  dest_Nome = cab->FieldByName("Cliente").AsString();
  emit_uf = cab->FieldByName("EMIT_UF").AsString();
  logradouro = cab->FieldByName("logradouro").AsString();
  numero = cab->FieldByName("numero").AsString();
  complemento = cab->FieldByName("complemento").AsString();
  bairro = cab->FieldByName("bairro").AsString();
  municipio = cab->FieldByName("municipio").AsString();
  estado = cab->FieldByName("estado").AsString();
  const int regime = cab->FieldByName("Regime").AsInteger();
  totalNota = cab->FieldByName("total_venda").AsFloat();
  totalDesconto = txt::ArredondarMoeda(cab->FieldByName("Descto").AsFloat());
  totalAcrescimo = txt::ArredondarMoeda(cab->FieldByName("Acresc").AsFloat());
  // The printer's subtotal takes a single adjustment, so the two are set against each other. A
  // discount of 10.00 with a surcharge of 3.00 leaves a discount of 7.00; 4.00 with 6.00 leaves a
  // surcharge of 2.00; equal amounts leave both at zero.
  if (totalDesconto > 0 && totalAcrescimo > 0) {
    if (totalDesconto >= totalAcrescimo) {
      totalDesconto = txt::ArredondarMoeda(totalDesconto - totalAcrescimo);
      totalAcrescimo = 0;
    } else {
      totalAcrescimo = txt::ArredondarMoeda(totalAcrescimo - totalDesconto);
      totalDesconto = 0;
    }
  }

  // The approximate-tax rate: the product's NCM in the IBPT table, else the company's default.
  const auto aliq = [](const char* col, const char* padrao) {
    // An NCM can have several rows, and the one with the lowest ex is used. The fallback also
    // applies when that row exists but its rate is null, and 0 is the last resort.
    return QStringLiteral("coalesce((select b.%1 from ibpt b where b.ncm = m.ncm order by b.ex limit 1), e.%2, 0)")
        .arg(QLatin1String(col), QLatin1String(padrao));
  };
  // The unit price is derived from the line total, and nullif turns a zero quantity into a null
  // price instead of a division error. Rows whose sit_001 is null are left out too, since NOT IN
  // is not true for null.
  auto itens = AbrirConsulta(
      QStringLiteral("select m.mat_001 as codigo, m.mat_003 as descricao, m.ncm, m.cest, m.cfop_consumidor as CFOP,"
                     " u.uni_003 as Unidade, i.ite_002 as Quant,"
                     " round((i.ite_005 / nullif(i.ite_002, 0))::numeric, 3) as Unitario,"
                     " m.orm_codigo as ICMS_Origem, m.cst_consumidor as ICMS_CST, m.cso_codigo as ICMS_CSOSN,"
                     " coalesce(m.icms, 0) as ICMS_Perc, m.pis_codigo_saida as PIS_CST, coalesce(m.pis, 0) as PIS_Perc,"
                     " m.cof_codigo_saida as COFINS_CST, coalesce(m.cofins, 0) as COFINS_Perc,"
                     " %1 as ALIQMUNICIPAL, %2 as ALIQESTADUAL, %3 as ALIQFEDERAL"
                     " from vendaitem i"
                     " join empresas e on e.emp_001 = i.emp_001"
                     " join materiais m on m.mat_001 = i.mat_001 and m.emp_001 = i.emp_001"
                     " left join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"
                     " where i.ven_001 = :VENDA and i.emp_001 = :EMPRESA and i.sit_001 not in (0, 1, 2, 3)"
                     " order by i.ite_001")
          .arg(aliq("aliqmunicipal", "aliqmunicipalpadrao"), aliq("aliqestadual", "aliqestadualpadrao"),
               aliq("aliqfednacional", "aliqfednacionalpadrao")),
      params);
  for (itens->First(); !itens->Eof(); itens->Next()) {
    Produto p;
    p.codigo = itens->FieldByName("codigo").AsString();
    p.descricao = itens->FieldByName("descricao").AsString();
    p.NCM = itens->FieldByName("ncm").AsString();
    p.CEST = itens->FieldByName("cest").AsString();
    p.CFOP = itens->FieldByName("CFOP").AsString();
    p.unidade = itens->FieldByName("Unidade").AsString();
    p.quantidade = itens->FieldByName("Quant").AsFloat();
    // A line of 10.00 for 3 units comes from the query as 3.333 and becomes 3.33, so total_item is
    // 9.99. The total is computed again from the same quantity and price that VendeItem receives,
    // and the tax amounts below follow it.
    p.unitario = txt::Arredondar(itens->FieldByName("Unitario").AsFloat(), 2);
    p.total_item = txt::ArredondarMoeda(p.quantidade * p.unitario);
    // Each share is rounded per item before it is summed, so the footer totals agree with the item
    // amounts. A rate of 18 on 9.99 gives 1.7982, which is kept as 1.80.
    const double est = txt::ArredondarMoeda(itens->FieldByName("ALIQESTADUAL").AsFloat() * p.total_item / 100);
    const double mun = txt::ArredondarMoeda(itens->FieldByName("ALIQMUNICIPAL").AsFloat() * p.total_item / 100);
    const double fed = txt::ArredondarMoeda(itens->FieldByName("ALIQFEDERAL").AsFloat() * p.total_item / 100);
    lr_TotalEstadual += est;
    lr_TotalMunicipal += mun;
    lr_TotalFederal += fed;
    p.vTrib12741 = txt::ArredondarMoeda(est + mun + fed);
    p.ICMS_Origem = itens->FieldByName("ICMS_Origem").AsString();
    // Regime 3 uses the CST padded to two digits, so 0 becomes "00"; other regimes use the CSOSN
    // as stored. The padding matters because semAliquota and AliquotaItemECF compare these codes
    // as text.
    p.ICMS_CSTCSOSN = regime == 3 ? txt::Format(QStringLiteral("%.2d"), {itens->FieldByName("ICMS_CST").AsInteger()})
                                  : itens->FieldByName("ICMS_CSOSN").AsString();
    p.ICMS_Perc = txt::ArredondarMoeda(itens->FieldByName("ICMS_Perc").AsFloat());
    p.PIS_CST = itens->FieldByName("PIS_CST").AsString();
    p.PIS_Perc = itens->FieldByName("PIS_Perc").AsFloat();
    p.COFINS_CST = itens->FieldByName("COFINS_CST").AsString();
    p.COFINS_Perc = itens->FieldByName("COFINS_Perc").AsFloat();
    addProduto(p);
  }
  lr_TotalEstadual = txt::ArredondarMoeda(lr_TotalEstadual);
  lr_TotalMunicipal = txt::ArredondarMoeda(lr_TotalMunicipal);
  lr_TotalFederal = txt::ArredondarMoeda(lr_TotalFederal);

  // Change is added back to the payment, so 50.00 with 5.00 of change is registered as 55.00.
  // False sorts before true, so payments without TEF reach the printer first and the card payments
  // come last.
  auto pag = AbrirConsulta(
      QStringLiteral("select f.sfi_codigo as formaPagto, p.ite_003 + coalesce(p.troco_dinheiro, 0) as Valor,"
                     " coalesce(p.troco_dinheiro, 0) as troco, p.ite_001 as nPagto, f.codigo_ecf,"
                     " f.for_002 as descricao_forma, coalesce(f.b_tef, false) as b_tef"
                     " from encerravenda ev"
                     " join encerravendaitem p on p.enc_001 = ev.enc_001 and p.emp_001 = ev.emp_001"
                     " join formapgto f on f.for_001 = p.id_formapgto"
                     " where ev.ven_001 = :VENDA and ev.emp_001 = :EMPRESA"
                     " order by coalesce(f.b_tef, false), ev.enc_001, p.ite_001"),
      params);
  for (pag->First(); !pag->Eof(); pag->Next()) {
    const int cod = pag->FieldByName("codigo_ecf").AsInteger();
    // Code 1 becomes "01" or "1" according to the printer setting. This text is both looked up in
    // the printer's table and sent with the payment.
    const QString codigoECF =
        ecf_->forma_pag_duas_casas ? txt::Format(QStringLiteral("%.2d"), {cod}) : QString::number(cod);
    addFormasPagto(pag->FieldByName("formaPagto").AsInteger(), txt::ArredondarMoeda(pag->FieldByName("Valor").AsFloat()),
                   codigoECF, pag->FieldByName("descricao_forma").AsString(), pag->FieldByName("b_tef").AsBoolean(),
                   pag->FieldByName("nPagto").AsInteger());
    totalTroco += pag->FieldByName("troco").AsFloat();
  }
}

bool GerarECF::Emitir(int id_venda, int id_empresa) {
  // The confirmation event carries no sale, so TefDepoisConfirmarTransacoes takes these two ids
  // from the object. They must be set before EmitirECF can raise events.
  id_venda_ = id_venda;
  id_empresa_ = id_empresa;
  aProdutos.clear();
  aPagto.clear();
  cds_transacoes_tef.clear();
  lr_TotalEstadual = lr_TotalMunicipal = lr_TotalFederal = totalTroco = 0;
  try {
    LerVenda(id_venda, id_empresa);
  } catch (const std::exception& e) {
    codigoRet = -1;
    mensagem = QStringLiteral("Erro : ") + QString::fromStdString(e.what());
    return false;
  }
  if (!EmitirECF(codigoRet, mensagem)) return false;
  // Runs only after the coupon was issued. A refused or failed emission leaves the sale's coupon
  // number as it was, and Cancelar relies on that number.
  ExecutarSQLParametros(QStringLiteral("update venda set numero_cupom = :CUPOM, tipofiscal = 'ECF', ven_038 = :TEXTO,"
                                       " ven_037 = localtimestamp where ven_001 = :VENDA and emp_001 = :EMPRESA"),
                        QVariantList{numero_cupom, QString::number(numero_cupom), id_venda, id_empresa});
  return true;
}

bool GerarECF::Cancelar(int id_venda, int id_empresa) {
  int cupomVenda = 0;
  BuscarInteiro(ConexaoPrincipal(), cupomVenda,
                QStringLiteral("select coalesce(numero_cupom, 0) from venda where ven_001 = :VENDA and emp_001 = :EMPRESA"),
                QVariantList{id_venda, id_empresa});
  int cupomEcf = 0;
  try {
    cupomEcf = ecf_->ecf().NumCupom();
  } catch (const std::exception&) {
    // An unreadable printer ends up in the refusal below, because 0 cannot equal a positive coupon
    // number.
    cupomEcf = 0;
  }
  // A sale without a coupon number matches nothing on the printer: it must
  // not cancel whatever coupon the printer issued last.
  if (cupomVenda <= 0 || cupomVenda != cupomEcf) {
    codigoRet = -1;
    mensagem = QStringLiteral(
        "Não é possível cancelar pois o ECF permite apenas o cancelamento do último cupom emitido, porém, esta venda "
        "não foi o último movimento no ECF.");
    return false;
  }
  try {
    ecf_->ecf().CancelaCupom();
  } catch (const dev::ECFErro& e) {
    codigoRet = -1;
    mensagem = e.mensagem();
    return false;
  }
  // The cancelled number is recorded in ven_034 only after the printer accepted the command, and
  // numero_cupom is left unchanged.
  ExecutarSQLParametros(QStringLiteral("update venda set ven_034 = :CUPOM where ven_001 = :VENDA and emp_001 = :EMPRESA"),
                        QVariantList{QString::number(cupomVenda), id_venda, id_empresa});
  return true;
}

// ---------------------------------------------------------------- TEF events

void GerarECF::TefComandaECF(dev::OperacaoECF operacao, dev::RespostaTEF*, int& retorno) {
  comandos_.ComandaECF(operacao, retorno);
}
void GerarECF::TefComandaECFSubtotaliza(double v, int& retorno) { comandos_.ComandaECFSubtotaliza(v, retorno); }
void GerarECF::TefComandaECFPagamento(const QString& i, double v, int& retorno) {
  comandos_.ComandaECFPagamento(i, v, retorno);
}
void GerarECF::TefComandaECFAbreVinculado(const QString& coo, const QString& i, double v, int& retorno) {
  comandos_.ComandaECFAbreVinculado(coo, i, v, retorno);
}
void GerarECF::TefComandaECFImprimeVia(dev::TipoRelatorioTEF tipo, int via, const QStringList& linhas, int& retorno) {
  comandos_.ComandaECFImprimeVia(tipo, via, linhas, retorno);
}
void GerarECF::TefInfoECF(dev::InfoECF operacao, QString& resposta) { comandos_.InfoECF(operacao, resposta); }

void GerarECF::TefExibeMsg(dev::OperacaoMensagem operacao, const QString& texto, int& resposta) {
  TTEF& t = *tef_;
  using O = dev::OperacaoMensagem;
  // Confirmations and questions are fully answered by the call itself, so this branch has nothing
  // to do. The other branches only show or log text and leave resposta as the client set it.
  if (ResponderCaixaTEF(operacao, texto, resposta)) {
  } else if (operacao == O::opmExibirMsgCliente || operacao == O::opmRemoverMsgCliente) {
    t.log_cliente.append(QStringLiteral("Mensagem: ") + texto);
  } else if (operacao == O::opmDestaqueVia) {
    t.log_operador.append(texto);
    // Holds the handler for about three seconds and rewrites the status with the seconds left.
    // Events are processed meanwhile, so the window can repaint the countdown.
    RepetirDestaqueVia([&](int segundos) {
      t.msg_status = QStringLiteral("Mensagem: ") + texto + QLatin1Char(' ') + QString::number(segundos);
    });
  } else {
    t.log_operador.append(texto);
  }
  QCoreApplication::processEvents();
}

void GerarECF::TefAguardaResp(const QString& arquivo, int segundos, bool& interromper) {
  TTEF& t = *tef_;
  // This handler does not interrupt the wait by itself; it only updates the status and lets
  // pending events run.
  interromper = false;
  if (!clienteDeArquivo23(t->GPAtual())) {
    t.msg_status = QStringLiteral("Aguardando: ") + arquivo + QLatin1Char(' ') + QString::number(segundos);
  } else if (arquivo == QLatin1String("23")) {
    // The prompt asks for a key, so a lock on mouse and keyboard has to be lifted first. The
    // cancel flag is cleared so that an earlier cancellation does not carry over into this wait.
    if (t->MouseTecladoBloqueados()) t->BloquearMouseTeclado(false);
    t.msg_status = QStringLiteral("Tecle \"ESC\" para cancelar.");
    t.b_cancelado = false;
  }
  QCoreApplication::processEvents();
}

void GerarECF::TefAntesCancelarTransacao(const dev::RespostaTEF&) {
  dev::ECF& ecf = ecf_->ecf();
  // Brings the printer out of whatever it was doing before the transaction is undone: an open sale
  // is cancelled, a report is closed, and blocked, pending or non-fiscal states go through error
  // correction. A free or unreadable printer gets no command.
  switch (estadoSeguro(ecf)) {
    case dev::EstadoECF::estVenda:
    case dev::EstadoECF::estPagamento: ecf.CancelaCupom(); break;
    case dev::EstadoECF::estRelatorio: ecf.FechaRelatorio(); break;
    case dev::EstadoECF::estBloqueada:
    case dev::EstadoECF::estRequerZ:
    case dev::EstadoECF::estRequerX:
    case dev::EstadoECF::estNaoFiscal: ecf.CorrigeEstadoErro(); break;
    default: break;
  }
}

void GerarECF::TefAntesFinalizarRequisicao(const dev::RequisicaoTEF& r) {
  tef_->log.append(QStringLiteral("Enviando: ") + r.header + QStringLiteral(" ID: ") + QString::number(r.id));
}

void GerarECF::TefDepoisConfirmarTransacoes(const std::vector<dev::RespostaTEF>& confirmadas) {
  TTEF& t = *tef_;
  for (int i = 0; i < int(confirmadas.size()); ++i) {
    const dev::RespostaTEF& r = confirmadas[i];
    const QString confirmacao = r.header + QStringLiteral(" ID: ") + QString::number(r.id);
    t.log.append(QStringLiteral("Confirmado: ") + confirmacao);
    t.log.append(QStringLiteral("Rede: ") + r.rede + QStringLiteral("NSU: ") + r.nsu + QStringLiteral("Valor: ") +
                 txt::FormatFloat(QStringLiteral("###,###,##0.00"), r.valorTotal));
    t.log.append(QStringLiteral("Campo 11: ") + r.informacao11);
    // Position i among the confirmations is matched with the index that EmitirECF gave each card
    // payment. With pairs (2, 0) and (3, 1), the second confirmation goes to payment 3. This needs
    // the client to list confirmations in the order of the CRT calls.
    for (const auto& tr : cds_transacoes_tef) {
      if (tr.indice_tef != i) continue;
      // The payment number alone does not identify a row, so the subquery limits the update to the
      // closing rows of the sale being issued.
      ExecutarSQLParametros(
          QStringLiteral("update encerravendaitem set tef_transacao = :NSU, tef_confirmacao = :CONFIRMACAO,"
                         " tef_rede = :REDE, tef_campo_11 = :CAMPO11"
                         " where ite_001 = :PAGTO and (emp_001, enc_001) in"
                         " (select emp_001, enc_001 from encerravenda where ven_001 = :VENDA and emp_001 = :EMPRESA)"),
          QVariantList{r.nsu, confirmacao, r.rede, r.informacao11, tr.npagto, id_venda_, id_empresa_});
    }
  }
}

void GerarECF::TefMudaEstado(const QString& estado) {
  tef_->log.append(estado);
  // Every change of request or response state begins a new stage, so an earlier cancellation no
  // longer applies.
  tef_->b_cancelado = false;
}

bool CancelarCupomECF(int id_venda, int id_empresa, QString& mensagem) {
  // Constructing GerarECF already connects to the printer, so construction sits inside the try and
  // a connection error becomes the message. The pointer lets the object outlive that block, and
  // the printer is released when the function returns.
  std::unique_ptr<GerarECF> g;
  try {
    g = std::make_unique<GerarECF>();
  } catch (const dev::ECFErro& e) {
    mensagem = e.mensagem();
    return false;
  }
  const bool ok = g->Cancelar(id_venda, id_empresa);
  mensagem = g->mensagem;
  return ok;
}
