/*
 * Drives a fiscal printer and a card client from a small menu of buttons. The constructor builds
 * the widgets and ends in FormCreate, which creates both devices and routes the card client's
 * events back into this form. The printer buttons pass their command as a lambda to ComandoECF,
 * while the card button calls the card client directly. Its events are then either forwarded to
 * comandos_, which works on the same printer, or shown as messages. comandos_ keeps plain pointers
 * to the two devices and to log_tef, so these must exist before an event fires and stay in place
 * afterwards.
 */
#include "fiscal/emission/forms/TfrmPDVMenuFiscalECF.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Settings.h"

TfrmPDVMenuFiscalECF::TfrmPDVMenuFiscalECF(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Menu Fiscal"));
  resize(560, 420);
  auto* l = new QVBoxLayout(PnlDados);
  auto* grade = new QGridLayout;
  l->addLayout(grade);
  // The click lambda copies h, because this parameter is gone by the time the button is pressed.
  // Passing the form as context object ends the connection when the form is destroyed.
  const auto botao = [this](const QString& caption, const char* nome, void (TfrmPDVMenuFiscalECF::*h)()) {
    auto* b = new TBotaoPainel(caption, PnlDados);
    b->setObjectName(QString::fromLatin1(nome));
    b->setMinimumHeight(48);
    connect(b, &TBotaoPainel::clicked, this, [this, h] { executar([this, h] { (this->*h)(); }); });
    return b;
  };
  btLeituraX = botao(QStringLiteral("Leitura X"), "btLeituraX", &TfrmPDVMenuFiscalECF::btLeituraXClick);
  btLeituraMF = botao(QStringLiteral("Leitura MF"), "btLeituraMF", &TfrmPDVMenuFiscalECF::btLeituraMFClick);
  btReducaoZ = botao(QStringLiteral("Redução Z"), "btReducaoZ", &TfrmPDVMenuFiscalECF::btReducaoZClick);
  btLeituraMFS = botao(QStringLiteral("Leitura MFS"), "btLeituraMFS", &TfrmPDVMenuFiscalECF::btLeituraMFSClick);
  btTransacoesADMTEF = botao(QStringLiteral("Ações Administrativas TEF"), "btTransacoesADMTEF",
                             &TfrmPDVMenuFiscalECF::btTransacoesADMTEFClick);
  grade->addWidget(btLeituraX, 0, 0);
  grade->addWidget(btLeituraMF, 0, 1);
  grade->addWidget(btReducaoZ, 1, 0);
  grade->addWidget(btLeituraMFS, 1, 1);
  grade->addWidget(btTransacoesADMTEF, 2, 0, 1, 2);

  // The range in this group serves both fiscal-memory buttons. The X reading and the Z reduction
  // ignore it.
  gbIntervalo = new QGroupBox(QStringLiteral("Intervalo para leitura de Memória Fiscal"), PnlDados);
  gbIntervalo->setObjectName(QStringLiteral("gbIntervalo"));
  auto* g = new QGridLayout(gbIntervalo);
  rbIntervaloData = new QRadioButton(QStringLiteral("Emissão por intervalo de data"), gbIntervalo);
  rbIntervaloData->setObjectName(QStringLiteral("rbIntervaloData"));
  rbIntervaloCOO = new QRadioButton(QStringLiteral("Emissão por intervalo de COO"), gbIntervalo);
  rbIntervaloCOO->setObjectName(QStringLiteral("rbIntervaloCOO"));
  // Radio buttons with the same parent exclude each other, so one of the two is checked from here
  // on. LeituraMemoriaFiscal relies on that and tests just this one.
  rbIntervaloData->setChecked(true);
  edtDtInicial = new QDateEdit(gbIntervalo);
  edtDtInicial->setObjectName(QStringLiteral("edtDtInicial"));
  edtDtFinal = new QDateEdit(gbIntervalo);
  edtDtFinal->setObjectName(QStringLiteral("edtDtFinal"));
  for (auto* d : {edtDtInicial, edtDtFinal}) {
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
  }
  edtCOOInicial = new QSpinBox(gbIntervalo);
  edtCOOInicial->setObjectName(QStringLiteral("edtCOOInicial"));
  edtCOOFinal = new QSpinBox(gbIntervalo);
  edtCOOFinal->setObjectName(QStringLiteral("edtCOOFinal"));
  for (auto* s : {edtCOOInicial, edtCOOFinal}) {
    // The range is set before the value because a QSpinBox starts with 0 to 99 and clamps what
    // lies outside. Counter 0 cannot be entered.
    s->setRange(1, 999999);
    s->setValue(1);
  }
  g->addWidget(rbIntervaloData, 0, 0, 1, 4);
  g->addWidget(new QLabel(QStringLiteral("De:"), gbIntervalo), 1, 0);
  g->addWidget(edtDtInicial, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Até:"), gbIntervalo), 1, 2);
  g->addWidget(edtDtFinal, 1, 3);
  g->addWidget(rbIntervaloCOO, 2, 0, 1, 4);
  g->addWidget(new QLabel(QStringLiteral("De:"), gbIntervalo), 3, 0);
  g->addWidget(edtCOOInicial, 3, 1);
  g->addWidget(new QLabel(QStringLiteral("Até:"), gbIntervalo), 3, 2);
  g->addWidget(edtCOOFinal, 3, 3);
  l->addWidget(gbIntervalo);
  l->addStretch(1);

  btCancelar = adicionarBotao(QStringLiteral("Sair"), [this] { btCancelarClick(); });
  btCancelar->setObjectName(QStringLiteral("btCancelar"));
  // Must come after the widgets are built, since it writes the default dates into them.
  FormCreate();
}

TfrmPDVMenuFiscalECF::~TfrmPDVMenuFiscalECF() {
  // An exception that leaves a destructor ends the program, so a failing disconnect is swallowed
  // here.
  try {
    if (VUVeECF1 && VUVeECF1->Ativo()) VUVeECF1->Desativar();
  } catch (const std::exception&) {
  }
}

void TfrmPDVMenuFiscalECF::FormCreate() {
  VUVeECF1 = dev::CriarECF();
  VUVeECF1->Configuracao = TECF::ConfiguracaoTerminal(true);
  const QDate hoje = app::agora().date();
  // The default range is the month so far: opened on 17 March, it runs from 1 March to 17 March.
  edtDtInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
  edtDtFinal->setDate(hoje);

  VUVeTEFD1 = dev::CriarTEF();
  VUVeTEFD1->Configuracao = TTEF::ConfiguracaoTerminal(true);
  // Replaces the default from the class declaration. The administrative button later passes this
  // value to each card client call.
  tipo_tef = VUVeTEFD1->Configuracao.tipo;
  log_tef.clear();

  // These pointers do not own anything; the unique_ptr members do. Code that replaces VUVeECF1 or
  // VUVeTEFD1 has to set them again.
  comandos_.ecf = VUVeECF1.get();
  comandos_.tef = VUVeTEFD1.get();
  comandos_.log = &log_tef;
  comandos_.observacaoSubtotaliza.clear();
  // Each handler answers through its reference parameter (ret, r), so the value written by the
  // form's method is what the card client gets back.
  dev::TEF& t = *VUVeTEFD1;
  t.OnComandaECF = [this](dev::OperacaoECF o, dev::RespostaTEF* r, int& ret) { VUVeTEFD1ComandaECF(o, r, ret); };
  t.OnComandaECFSubtotaliza = [this](double v, int& ret) { VUVeTEFD1ComandaECFSubtotaliza(v, ret); };
  t.OnComandaECFAbreVinculado = [this](const QString& coo, const QString& i, double v, int& ret) {
    VUVeTEFD1ComandaECFAbreVinculado(coo, i, v, ret);
  };
  t.OnComandaECFImprimeVia = [this](dev::TipoRelatorioTEF tp, int via, const QStringList& l, int& ret) {
    VUVeTEFD1ComandaECFImprimeVia(tp, via, l, ret);
  };
  t.OnInfoECF = [this](dev::InfoECF o, QString& r) { VUVeTEFD1InfoECF(o, r); };
  t.OnExibeMsg = [this](dev::OperacaoMensagem o, const QString& m, int& r) { VUVeTEFD1ExibeMsg(o, m, r); };
}

// The connection is opened inside the try, so a printer that refuses to connect is reported in the
// same way as a command that fails.
void TfrmPDVMenuFiscalECF::ComandoECF(const std::function<void()>& comando) {
  try {
    VUVeECF1->Ativar();
    comando();
  } catch (const std::exception& e) {
    // The text of the first error is kept before disconnecting. Desativar may fail as well, and
    // its exception is dropped so that the operator sees the original cause.
    const QString texto = TextoErroECF(e);
    try {
      VUVeECF1->Desativar();
    } catch (const std::exception&) {
    }
    // Shown after the disconnect, so the printer is not held while the message waits for the
    // operator.
    ui::Aviso(QStringLiteral("Erro ao completar o procedimento:") + QLatin1Char('\n') + texto);
    return;
  }
  // Reached only after a successful command, because the error path has already disconnected and
  // returned.
  VUVeECF1->Desativar();
}

void TfrmPDVMenuFiscalECF::btLeituraXClick() {
  ComandoECF([this] { VUVeECF1->LeituraX(); });
}

void TfrmPDVMenuFiscalECF::LeituraMemoriaFiscal(bool simplificada) {
  // The argument types choose the overload: two dates or two integer counters. simplificada is
  // false for the MF button and true for the MFS button.
  ComandoECF([this, simplificada] {
    if (rbIntervaloData->isChecked())
      VUVeECF1->LeituraMemoriaFiscal(edtDtInicial->date(), edtDtFinal->date(), simplificada);
    else
      VUVeECF1->LeituraMemoriaFiscal(edtCOOInicial->value(), edtCOOFinal->value(), simplificada);
  });
}

void TfrmPDVMenuFiscalECF::btLeituraMFClick() { LeituraMemoriaFiscal(false); }
void TfrmPDVMenuFiscalECF::btLeituraMFSClick() { LeituraMemoriaFiscal(true); }

void TfrmPDVMenuFiscalECF::btReducaoZClick() {
  ComandoECF([this] {
    // When the printer already requires the reduction, the left side is true and the question is
    // skipped. If the operator declines, nothing is sent and ComandoECF still disconnects.
    if (VUVeECF1->Estado() == dev::EstadoECF::estRequerZ ||
        ui::Pergunta(QStringLiteral("A Redução Z vai bloquear o ECF até o próximo dia útil. Confirma a geração da "
                                    "Redução Z?")))
      VUVeECF1->ReducaoZ();
  });
}

void TfrmPDVMenuFiscalECF::btTransacoesADMTEFClick() {
  try {
    // The client is initialized on the first use, and again only if it no longer reports itself as
    // initialized.
    if (!VUVeTEFD1->Inicializado(tipo_tef)) VUVeTEFD1->Inicializar(tipo_tef);
    VUVeTEFD1->ADM(tipo_tef);
  } catch (const dev::ECFErro& e) {
    ui::Aviso(QStringLiteral("Erro ao completar o procedimento:") + QLatin1Char('\n') + e.mensagem());
  }
}

void TfrmPDVMenuFiscalECF::btCancelarClick() { Close(); }

// This and the next four handlers only forward to comandos_, which writes the result into the
// reference parameter. The response object is not used here.
void TfrmPDVMenuFiscalECF::VUVeTEFD1ComandaECF(dev::OperacaoECF operacao, dev::RespostaTEF*, int& retorno) {
  comandos_.ComandaECF(operacao, retorno);
}
void TfrmPDVMenuFiscalECF::VUVeTEFD1ComandaECFSubtotaliza(double v, int& retorno) {
  comandos_.ComandaECFSubtotaliza(v, retorno);
}
void TfrmPDVMenuFiscalECF::VUVeTEFD1ComandaECFAbreVinculado(const QString& coo, const QString& i, double v,
                                                            int& retorno) {
  comandos_.ComandaECFAbreVinculado(coo, i, v, retorno);
}
void TfrmPDVMenuFiscalECF::VUVeTEFD1ComandaECFImprimeVia(dev::TipoRelatorioTEF tipo, int via, const QStringList& linhas,
                                                         int& retorno) {
  comandos_.ComandaECFImprimeVia(tipo, via, linhas, retorno);
}
void TfrmPDVMenuFiscalECF::VUVeTEFD1InfoECF(dev::InfoECF operacao, QString& resposta) {
  comandos_.InfoECF(operacao, resposta);
}

void TfrmPDVMenuFiscalECF::VUVeTEFD1ExibeMsg(dev::OperacaoMensagem operacao, const QString& texto, int& resposta) {
  // ResponderCaixaTEF gets the message first. When it returns true the message is dealt with and
  // nothing more is shown, hence the empty branch.
  if (ResponderCaixaTEF(operacao, texto, resposta)) {
  } else if (operacao == dev::OperacaoMensagem::opmDestaqueVia) {
    // The callback ignores the number it receives and shows the same text on each call.
    RepetirDestaqueVia([&](int) { ui::Informacao(texto); });
  } else if (!texto.isEmpty()) {
    ui::Informacao(texto);  // operator and client messages; a removal without text shows nothing
  }
  // Runs after every kind of message so that the window can repaint while the card client is still
  // working. It also delivers waiting clicks, so handlers may run in the middle of a card
  // operation.
  QCoreApplication::processEvents();
}
