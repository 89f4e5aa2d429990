#include "sync/shell/TfrmPrincipal.h"

#include "common/IfoodVincularAPP.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "common/IFoodConfig.h"
#include "common/IntegracaoComandaWeb.h"
#include "common/IntegracaoEcommerce.h"
#include "sync/shell/Dashboard.h"
#include "sync/shell/IntegracaoEcommerceSinkora.h"
#include "common/MerchantIfood.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/db/Query.h"
#include "platform/media/Som.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/IconeBandeja.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "sync/shell/DataBase.h"
#include "sync/shell/FilaTrabalhos.h"
#include "sync/shell/SincronizacaoDataBase.h"
#include "sync/shell/TfrmConfiguracaoBackup.h"
#include "sync/channels/CicloIFood.h"
#include "shell/Settings.h"
#include "platform/ini/IniFile.h"
#include "shell/InstanciaUnica.h"

namespace {

OperacoesSinkora* g_operacoes = nullptr;
TfrmPrincipal* g_janela = nullptr;

OperacoesSinkora& operacoesPadrao() {
  static OperacoesSinkora nenhuma;
  return nenhuma;
}

constexpr int kLargura = 882;
constexpr int kAltura = 582;
constexpr int kTagCadastros = 1;

const char* const kEstiloBarra = "background-color: #1f2530; color: white;";
const char* const kEstiloBotaoBarra = "QPushButton { background: transparent; color: #d0d4da; border: none; padding: 4px 10px; }";
const char* const kEstiloBotaoFocado =
    "QPushButton { background: transparent; color: white; font-weight: bold; border: none;"
    " border-bottom: 2px solid #3a8ee6; border-left: 4px solid #3a8ee6; padding: 4px 10px; }";

constexpr int kLinhasLog = 2000;

// The log views show the newest line on top; past their size the oldest (at
// the bottom) go.
void inserirNoTopo(QPlainTextEdit* memo, const QString& linha) {
  QTextDocument* d = memo->document();
  QTextCursor c(d);
  c.movePosition(QTextCursor::Start);
  c.insertText(d->isEmpty() ? linha : linha + QLatin1Char('\n'));
  while (d->blockCount() > kLinhasLog) {
    QTextCursor fim(d->lastBlock());
    fim.select(QTextCursor::BlockUnderCursor);
    fim.removeSelectedText();
  }
}

}  // namespace

void DefinirOperacoesSinkora(OperacoesSinkora* operacoes) { g_operacoes = operacoes; }

OperacoesSinkora& operacoesSinkora() { return g_operacoes ? *g_operacoes : operacoesPadrao(); }

TfrmPrincipal* TfrmPrincipal::Instancia() { return g_janela; }

TfrmPrincipal::TfrmPrincipal(db::Connection& conexao, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window), conexao_(conexao), fila_(new TFilaTrabalhos(this)) {
  setObjectName(QStringLiteral("frmPrincipal"));
  fila_->setTratadorErro([](const QString& m) { ApplicationEvents1Exception(m); });

  auto timer = [this](const char* nome, int ms, bool ligado, void (TfrmPrincipal::*h)()) {
    auto* t = new app::TTimer(this, ms);
    t->setObjectName(QString::fromLatin1(nome));
    t->OnTimer = [this, h] { (this->*h)(); };
    t->setEnabled(ligado);
    return t;
  };
  Timer3 = timer("Timer3", 5000, true, &TfrmPrincipal::Timer3Timer);
  tmrIFoodSite = timer("tmrIFoodSite", 30000, true, &TfrmPrincipal::tmrIFoodSiteTimer);
  TmrTocaPedidos = timer("TmrTocaPedidos", 10000, true, &TfrmPrincipal::TmrTocaPedidosTimer);
  tmrEnvioBkpFtp = timer("tmrEnvioBkpFtp", 10000, true, &TfrmPrincipal::tmrEnvioBkpFtpTimer);
  TmrComandaWeb = timer("TmrComandaWeb", 7000, false, &TfrmPrincipal::TmrComandaWebTimer);
  TmrComandaWeb_Eventos = timer("TmrComandaWeb_Eventos", 20000, false, &TfrmPrincipal::TmrComandaWeb_EventosTimer);

  TrayIcon1 = ui::CriarIconeBandeja(QApplication::windowIcon(), QStringLiteral("ZandriSync"));
  TrayIcon1->OnClick = [this] { TrayIcon1Click(); };
  TrayIcon1->setVisible(true);

  montarTela();
  g_janela = this;
}

TfrmPrincipal::~TfrmPrincipal() {
  FormDestroy();
  if (g_janela == this) g_janela = nullptr;
}

// ------------------------------------------------------------------ layout

QPushButton* TfrmPrincipal::itemMenu(const char* nome, const QString& texto, bool visivel, void (TfrmPrincipal::*handler)()) {
  auto* b = new QPushButton(texto, SubMCadastros);
  b->setObjectName(QString::fromLatin1(nome));
  b->setFlat(true);
  b->setMinimumHeight(34);
  b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 12px; border: none; color: #20252d; }"
                                  "QPushButton:hover { background-color: #e8eef6; }"));
  b->setVisible(visivel);
  connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  SubMCadastros->layout()->addWidget(b);
  return b;
}

void TfrmPrincipal::montarTela() {
  resize(kLargura, kAltura);
  setFixedSize(kLargura, kAltura);
  setWindowTitle(QStringLiteral("ZandriSync"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  // Top bar: the menu button, the version, minimise and close.
  auto* barra = new QFrame(this);
  barra->setObjectName(QStringLiteral("pnlTopo"));
  barra->setFixedHeight(50);
  barra->setStyleSheet(QString::fromLatin1(kEstiloBarra));
  auto* lb = new QHBoxLayout(barra);
  lb->setContentsMargins(8, 0, 8, 0);
  btnCadastros = new QPushButton(QStringLiteral("   Cadastros"), barra);
  btnCadastros->setObjectName(QStringLiteral("btnCadastros"));
  btnCadastros->setProperty("Tag", kTagCadastros);
  btnCadastros->setStyleSheet(QString::fromLatin1(kEstiloBotaoBarra));
  btnCadastros->installEventFilter(this);
  lb->addWidget(btnCadastros);
  lb->addStretch();
  lblVersao = new QLabel(barra);
  lblVersao->setObjectName(QStringLiteral("lblVersao"));
  lblVersao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lb->addWidget(lblVersao);
  btnMinimizar = new QPushButton(QStringLiteral("—"), barra);
  btnMinimizar->setObjectName(QStringLiteral("imgMinimizar"));
  btnMinimizar->setStyleSheet(QString::fromLatin1(kEstiloBotaoBarra));
  btnMinimizar->setToolTip(QStringLiteral("Minimizar"));
  connect(btnMinimizar, &QPushButton::clicked, this, [this] { ApplicationEvents1Minimize(); });
  lb->addWidget(btnMinimizar);
  btnFechar = new QPushButton(QStringLiteral("✕"), barra);
  btnFechar->setObjectName(QStringLiteral("imgFechar"));
  btnFechar->setStyleSheet(QString::fromLatin1(kEstiloBotaoBarra));
  btnFechar->setToolTip(QStringLiteral("Fechar"));
  connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
  lb->addWidget(btnFechar);
  raiz->addWidget(barra);

  // The central area with the two log panels ("Ifood" hidden).
  pnlPrincipal = new QFrame(this);
  pnlPrincipal->setObjectName(QStringLiteral("pnlPrincipal"));
  pnlPrincipal->setStyleSheet(QStringLiteral("QFrame#pnlPrincipal { background-color: #eef1f5; }"));
  auto* lc = new QHBoxLayout(pnlPrincipal);
  lc->setContentsMargins(12, 12, 12, 12);
  auto painelLog = [this, lc](const char* nome, const QString& titulo, QPlainTextEdit*& memo, const char* nomeMemo) {
    auto* p = new QFrame(pnlPrincipal);
    p->setObjectName(QString::fromLatin1(nome));
    p->setStyleSheet(QStringLiteral("QFrame { background-color: white; }"));
    auto* l = new QVBoxLayout(p);
    auto* t = new QLabel(titulo, p);
    t->setStyleSheet(QStringLiteral("font-weight: bold;"));
    l->addWidget(t);
    memo = new QPlainTextEdit(p);
    memo->setObjectName(QString::fromLatin1(nomeMemo));
    memo->setReadOnly(true);
    l->addWidget(memo);
    lc->addWidget(p);
    return p;
  };
  pnlIfood = painelLog("pnlIfood", QStringLiteral("Ifood"), memoLogIfood, "memoLogIfood");
  pnlIfood->setVisible(false);
  pnlSite = painelLog("pnlSite", QStringLiteral("Sinkora"), memoLogSite, "memoLogSite");
  raiz->addWidget(pnlPrincipal, 1);

  // The iFood orders set aside, with their errors and the retry.
  pnlPedidosComFalha = new QFrame(this);
  pnlPedidosComFalha->setObjectName(QStringLiteral("pnlPedidosComFalha"));
  pnlPedidosComFalha->setStyleSheet(QStringLiteral("QFrame#pnlPedidosComFalha { background-color: #fff4e5; }"));
  pnlPedidosComFalha->setFixedHeight(130);
  auto* lf = new QVBoxLayout(pnlPedidosComFalha);
  lf->setContentsMargins(12, 6, 12, 6);
  auto* tf = new QLabel(QStringLiteral("Pedidos iFood com erro"), pnlPedidosComFalha);
  tf->setStyleSheet(QStringLiteral("font-weight: bold;"));
  lf->addWidget(tf);
  auto* hf = new QHBoxLayout;
  lstPedidosComFalha = new QListWidget(pnlPedidosComFalha);
  lstPedidosComFalha->setObjectName(QStringLiteral("lstPedidosComFalha"));
  hf->addWidget(lstPedidosComFalha, 1);
  btnIntegrarNovamente = new QPushButton(QStringLiteral("Integrar novamente"), pnlPedidosComFalha);
  btnIntegrarNovamente->setObjectName(QStringLiteral("btnIntegrarNovamente"));
  connect(btnIntegrarNovamente, &QPushButton::clicked, this, [this] { btnIntegrarNovamenteClick(); });
  hf->addWidget(btnIntegrarNovamente, 0, Qt::AlignTop);
  lf->addLayout(hf);
  raiz->addWidget(pnlPedidosComFalha);
  pnlPedidosComFalha->setVisible(false);
  FPedidosComFalha.AoMudar = [this] { MostrarPedidosComFalha(); };

  // Bottom bar.
  auto* rodape = new QFrame(this);
  rodape->setObjectName(QStringLiteral("pnlRodape"));
  rodape->setFixedHeight(48);
  rodape->setStyleSheet(QString::fromLatin1(kEstiloBarra));
  auto* lr = new QHBoxLayout(rodape);
  lr->addStretch();
  btnIntegracao = new QPushButton(QStringLiteral("Integração"), rodape);
  btnIntegracao->setObjectName(QStringLiteral("btnIntegracao"));
  connect(btnIntegracao, &QPushButton::clicked, this, [this] { dxBarLargeButton9Click(); });
  lr->addWidget(btnIntegracao);
  raiz->addWidget(rodape);

  // The drop-down of "   Cadastros", over everything else.
  SubMCadastros = new QFrame(this);
  SubMCadastros->setObjectName(QStringLiteral("SubMCadastros"));
  SubMCadastros->setProperty("Tag", kTagCadastros);
  SubMCadastros->setStyleSheet(QStringLiteral("QFrame#SubMCadastros { background-color: white; border: 1px solid #c8ced6; }"));
  SubMCadastros->setFixedWidth(240);
  auto* lm = new QVBoxLayout(SubMCadastros);
  lm->setContentsMargins(0, 4, 0, 0);
  lm->setSpacing(0);
  dxBarLargeButton2 = itemMenu("dxBarLargeButton2", QStringLiteral("Vincular app - Ifood"), false,
                               &TfrmPrincipal::dxBarLargeButton2Click);
  btnIniciarAuto = itemMenu("btnIniciarAuto", QStringLiteral("Iniciar Automaticamente"), true,
                            &TfrmPrincipal::dxBarLargeButton7Click);
  dxbrlrgbtn1 = itemMenu("dxbrlrgbtn1", QStringLiteral("Reiniciar"), true, &TfrmPrincipal::dxbrlrgbtn1Click);
  dxbrlrgbtn4 = itemMenu("dxbrlrgbtn4", QStringLiteral("Teste Ifood"), false, &TfrmPrincipal::dxbrlrgbtn4Click);
  dxBarLargeButton9 = itemMenu("dxBarLargeButton9", QStringLiteral("Integração Manual"), true,
                               &TfrmPrincipal::dxBarLargeButton9Click);
  SpeedButton2 = itemMenu("SpeedButton2", QStringLiteral("Teste Eventos"), true, &TfrmPrincipal::SpeedButton2Click);
  SpeedButton114 = itemMenu("SpeedButton114", QStringLiteral("Fazer Backup DropBox"), true,
                            &TfrmPrincipal::SpeedButton114Click);
  btnConfiguracoes = itemMenu("btnConfiguracoes", QStringLiteral("Configurações"), true,
                              &TfrmPrincipal::btnConfiguracoesClick);
  btnCadastroImpressoraProducao = itemMenu("btnCadastroImpressoraProducao", QStringLiteral("Impressoras"), false,
                                           &TfrmPrincipal::btnCadastroImpressoraProducaoClick);
  auto* pe = new QLabel(QStringLiteral("Sinkora"), SubMCadastros);
  pe->setObjectName(QStringLiteral("pnlRodapeMenu"));
  pe->setEnabled(false);
  pe->setAlignment(Qt::AlignCenter);
  pe->setMinimumHeight(24);
  pe->setStyleSheet(QStringLiteral("background-color: #1f2530; color: #9aa3ad;"));
  lm->addWidget(pe);
  SubMCadastros->adjustSize();
  SubMCadastros->hide();
  SubMCadastros->installEventFilter(this);
  pe->installEventFilter(this);
}

void TfrmPrincipal::prcArredondaPainel(QWidget* painel, int canto) {
  if (!painel || painel->width() <= 0 || painel->height() <= 0) return;
  QPainterPath caminho;
  caminho.addRoundedRect(QRectF(0, 0, painel->width(), painel->height()), canto, canto);
  painel->setMask(QRegion(caminho.toFillPolygon().toPolygon()));
}

void TfrmPrincipal::prc_controlar_menu(QWidget* botao) {
  const int tag = botao ? botao->property("Tag").toInt() : 0;
  for (QFrame* p : findChildren<QFrame*>()) {
    const int t = p->property("Tag").toInt();
    if (t == 0) continue;
    if (t == tag) {
      const QPoint canto = botao->mapTo(this, QPoint(0, 0));
      p->move(canto.x(), canto.y() + 50);
      p->show();
      p->raise();
    } else {
      p->hide();
    }
  }
}

void TfrmPrincipal::prc_focar(QWidget* botao, bool foco) {
  if (auto* b = qobject_cast<QPushButton*>(botao)) b->setStyleSheet(QString::fromLatin1(foco ? kEstiloBotaoFocado : kEstiloBotaoBarra));
}

void TfrmPrincipal::prc_focar_botao(QWidget* botao, bool foco) { prc_focar(botao, foco); }

bool TfrmPrincipal::eventFilter(QObject* objeto, QEvent* event) {
  if (objeto == btnCadastros) {
    if (event->type() == QEvent::Enter) {
      prc_controlar_menu(btnCadastros);
      prc_focar_botao(btnCadastros, true);
    } else if (event->type() == QEvent::Leave) {
      prc_focar_botao(btnCadastros, false);
      // The pointer on its way into the drop-down keeps it open.
      if (!SubMCadastros->geometry().contains(mapFromGlobal(QCursor::pos()))) SubMCadastros->hide();
    } else if (event->type() == QEvent::MouseButtonRelease) {
      prc_controlar_menu(btnCadastros);  // a click opens it too (touch screens give no hover)
    }
  } else if (event->type() == QEvent::MouseButtonPress && objeto != btnCadastros &&
             (objeto == SubMCadastros || objeto->objectName() == QLatin1String("pnlRodapeMenu"))) {
    SubMCadastros->hide();
  }
  return QWidget::eventFilter(objeto, event);
}

void TfrmPrincipal::mousePressEvent(QMouseEvent* event) {
  SubMCadastros->hide();
  QWidget::mousePressEvent(event);
}

// ------------------------------------------------------------------ life

QString TfrmPrincipal::GetFileVersion() const { return VersaoProgramaAtual().trimmed(); }

QString TfrmPrincipal::ArquivoInicializacao() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/autostart/ZandriSync.desktop");
}

void TfrmPrincipal::AdicionarLog(QPlainTextEdit* memo, const QString& texto) {
  if (!memo) return;
  inserirNoTopo(memo, app::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" : ") + texto);
}

void TfrmPrincipal::FormCreate() {
  {
    TDataBase base(conexao_);
    base.ExecutarQuerys();
  }
  const QString versao = GetFileVersion();
  lblVersao->setText(QStringLiteral("Versão : ") + versao);
  btnIniciarAuto->setText(QString::fromUtf8(QFileInfo::exists(ArquivoInicializacao()) ? kCaptionRemover : kCaptionIniciar));

  // The merchant API, whatever the company row names.
  FConfig = std::make_unique<TIFoodConfig>(conexao_, QString::fromLatin1(TIFoodConfig::kVersaoMerchant));
  // Which application credential this start uses (never its values).
  TFuncoesIFood::GravarLog(QStringLiteral("iFood: credencial do aplicativo de ") + NomeParClienteIFood(FConfig->ParCliente),
                           QStringLiteral("IFOOD\\"));
  FMerchantIntegracaoPedido = std::make_unique<TMerchantIfood>(conexao_);
  FMerchantIntegracaoPedido->setMemo([this](const QString& linha) {
    inserirNoTopo(memoLogIfood, linha);
  });
  FEcommerce = std::make_unique<TIntegracaoEcommerceSinkora>(conexao_, fila_);
  FSincronizacaoDataBase = std::make_unique<TSincronizacaoDataBase>();
  FEcommerce->Fmemo = [this](const QString& linha) {
    inserirNoTopo(memoLogSite, linha);
  };
  FECommerceConf = std::make_unique<TConfigECommerce>();

  setWindowTitle(QStringLiteral("ZandriSync: ") + versao);
  TFuncoesIFood::GravarLog(QStringLiteral("Inicializando a aplicação - ") + windowTitle());

  // Every company row carries the version (the statement has no condition).
  ExecutarSQLParametros(conexao_, QStringLiteral("UPDATE EMPRESAS SET VERSAOSERVER = :VERSAO"), QVariantList{versao});

  auto q = NovaQuery(conexao_);
  AbrirSQL(*q, QStringLiteral("select IntegrarProdutosJuntoComAsVendas, horario_bkp, TEMPO_ENVIAR_VENDA from empresas "
                              "where emp_001 = 1"));
  Fhorarios = q->Eof() ? QString() : q->FieldByName(QStringLiteral("horario_bkp")).AsString();
  if (!Fhorarios.isEmpty()) {
    FConfigBKP = TBackupFtpConfig::FromJsonString(Fhorarios);
    FBKPAtivo = false;
    Fcontador = 0;
  }

  for (const char* area : {"LOGS/IFOOD", "LOGS/MOTOBOY"})
    TFuncoesIFood::DeleteFileOld(app::resolveIn(app::workDir(), QString::fromLatin1(area)) + QLatin1Char('/'), 10,
                                 QStringLiteral("txt"));

  TmrComandaWeb_Eventos->setEnabled(ComandaWebAtivada());
  TmrComandaWeb->setEnabled(TmrComandaWeb_Eventos->Enabled());
}

void TfrmPrincipal::FormShow() {
  prcArredondaPainel(pnlPrincipal, 12);
  prcArredondaPainel(pnlIfood, 12);
  prcArredondaPainel(pnlSite, 12);
}

void TfrmPrincipal::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mostrado_) return;
  mostrado_ = true;
  if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
  FormShow();
}

void TfrmPrincipal::FormDestroy() {
  FConfig.reset();
  FMerchantIntegracaoPedido.reset();
  FEcommerce.reset();
  FECommerceConf.reset();
  FConfigBKP.reset();
  FSincronizacaoDataBase.reset();
}

void TfrmPrincipal::closeEvent(QCloseEvent* event) {
  // Closing the window ends the program, without a question.
  event->accept();
  QCoreApplication::quit();
}

// ------------------------------------------------------------------ alert

bool TfrmPrincipal::TemPedidosEmAprovacao() {
  auto q = NovaQuery(conexao_);
  return AbrirSQL(*q, QStringLiteral("Select 1 from venda where canal in(1,2) and SIT_001 <> 2 and confirmou_ifood = false "
                                     "and cast(ven_004 as date) = current_date and cancelou_sistema = false limit 1")) &&
         !q->Eof();
}

void TfrmPrincipal::ToqueIfood() {
  const QString arquivo = app::resolve(QStringLiteral("toque_ifood.mp3"));
  if (!QFileInfo(arquivo).isFile()) return;
  media::servicoSom().Tocar(arquivo);
}

// ------------------------------------------------------------------ start at log-on

void TfrmPrincipal::IniciarAutomaticamente() {
  const QString arquivo = ArquivoInicializacao();
  if (btnIniciarAuto->text() == QString::fromUtf8(kCaptionRemover)) {
    QFile::remove(arquivo);
    btnIniciarAuto->setText(QString::fromUtf8(kCaptionIniciar));
    return;
  }
  try {
    FFuncao.CreateShortcut(QCoreApplication::applicationFilePath(), QString(), QString(), QStringLiteral("ZandriSync"),
                           QFileInfo(arquivo).absolutePath());
  } catch (const std::exception& e) {
    ui::Erro(QString::fromUtf8(e.what()));
    return;
  }
  btnIniciarAuto->setText(QString::fromUtf8(kCaptionRemover));
}

// ------------------------------------------------------------------ exceptions, tray

void TfrmPrincipal::ApplicationEvents1Exception(const QString& mensagem) {
  TFuncoesIFood::GravarLog(QStringLiteral("Erro de integração: ") + mensagem);
  TfrmPrincipal* j = g_janela;
  if (j && !j->aguardandoPasso_.contains(j->tmrIFoodSite)) j->tmrIFoodSite->setEnabled(true);
}

void TfrmPrincipal::ApplicationEvents1Minimize() {
  SubMCadastros->hide();
  hide();
  setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
  TrayIcon1->setVisible(true);
}

void TfrmPrincipal::MostrarSemFoco() {
  // Started with the session or by Kestrova: it comes up without taking the
  // keyboard from the program in use (and goes to the tray as before).
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  show();
}

void TfrmPrincipal::TrayIcon1Click() {
  TrayIcon1->setVisible(false);
  setWindowState(windowState() & ~Qt::WindowMinimized);
  // Asked for: shown in front, with the focus.
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  show();
  raise();
  activateWindow();
}

void TfrmPrincipal::OutraInstancia() {
  TrayIcon1Click();
  TFuncoesIFood::GravarLog(QStringLiteral("Nova inicialização do programa: janela exibida"));
}

void TfrmPrincipal::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Minimised from the taskbar: to the notification area, after the change.
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && isVisible())
    QMetaObject::invokeMethod(this, [this] { ApplicationEvents1Minimize(); }, Qt::QueuedConnection);
}

// ------------------------------------------------------------------ timers

void TfrmPrincipal::passoAutoDesligado(app::TTimer* timer, std::function<void()> trabalho) {
  timer->setEnabled(false);
  if (!aguardandoPasso_.contains(timer)) aguardandoPasso_ << timer;
  fila_->Postar([this, timer, t = std::move(trabalho)] {
    struct Religa {
      TfrmPrincipal* j;
      app::TTimer* t;
      ~Religa() {
        j->aguardandoPasso_.removeAll(t);
        t->setEnabled(true);
      }
    } religa{this, timer};
    t();
  });
}

void TfrmPrincipal::Timer3Timer() {
  Timer3->setEnabled(false);
  ApplicationEvents1Minimize();
}

void TfrmPrincipal::tmrIFoodSiteTimer() {
  passoAutoDesligado(tmrIFoodSite, [this] {
    operacoesSinkora().BkpFTP(*this);
    operacoesSinkora().PedidoIFoodVersaoMerchant(*this);
  });
}

void TfrmPrincipal::TmrTocaPedidosTimer() {
  passoAutoDesligado(TmrTocaPedidos, [this] {
    if (TemPedidosEmAprovacao()) ToqueIfood();
  });
}

void TfrmPrincipal::tmrEnvioBkpFtpTimer() {
  passoAutoDesligado(tmrEnvioBkpFtp, [this] { operacoesSinkora().BackupDropBox(*this, false); });
}

void TfrmPrincipal::entregarPasso(app::TTimer* timer, const QString& fonte, int esperaMs, void (TfrmPrincipal::*passo)()) {
  // The timer goes on ticking on its period (a run by hand, "Teste Eventos",
  // leaves it as it was); the run follows the wait.
  const bool ligado = timer->Enabled();
  timer->setEnabled(false);
  fila_->Entregar(fonte, esperaMs, [this, passo] { (this->*passo)(); });
  timer->setEnabled(ligado);
}

void TfrmPrincipal::TmrComandaWebTimer() {
  entregarPasso(TmrComandaWeb, QStringLiteral("ComandaWeb_Pedidos"), 5000, &TfrmPrincipal::ComandaWeb_Pedidos);
}

void TfrmPrincipal::TmrComandaWeb_EventosTimer() {
  entregarPasso(TmrComandaWeb_Eventos, QStringLiteral("ComandaWeb_Eventos"), 1000, &TfrmPrincipal::ComandaWeb_Eventos);
}

// ------------------------------------------------------------------ iFood

namespace {

TCicloIFood cicloIFood(TfrmPrincipal& j) {
  return TCicloIFood(
      *j.FConfig, *j.FMerchantIntegracaoPedido,
      [&j](const QString& fonte, int esperaMs, std::function<void()> trabalho) {
        j.Fila().Entregar(fonte, esperaMs, std::move(trabalho));
      },
      &j.FPedidosComFalha);
}

}  // namespace

void TfrmPrincipal::MostrarPedidosComFalha() {
  const QString atual = lstPedidosComFalha->currentItem()
                            ? lstPedidosComFalha->currentItem()->data(Qt::UserRole).toString()
                            : QString();
  lstPedidosComFalha->clear();
  for (const TPedidosComFalha::Pedido& p : FPedidosComFalha.PostosDeLado()) {
    auto* linha = new QListWidgetItem(QStringLiteral("Pedido %1 (%2): %3").arg(p.numero, p.id, p.erro),
                                      lstPedidosComFalha);
    linha->setData(Qt::UserRole, p.id);
    if (p.id == atual) lstPedidosComFalha->setCurrentItem(linha);
  }
  if (!lstPedidosComFalha->currentItem() && lstPedidosComFalha->count() > 0) lstPedidosComFalha->setCurrentRow(0);
  pnlPedidosComFalha->setVisible(lstPedidosComFalha->count() > 0);
}

void TfrmPrincipal::btnIntegrarNovamenteClick() {
  QListWidgetItem* linha = lstPedidosComFalha->currentItem();
  if (!linha || !FPedidosComFalha.TentarNovamente(linha->data(Qt::UserRole).toString())) return;
  passoAutoDesligado(tmrIFoodSite, [this] { operacoesSinkora().PedidoIFoodVersaoMerchant(*this); });
}

void TfrmPrincipal::PedidoIFoodVersaoMerchant() {
  if (!FConfig || !FMerchantIntegracaoPedido) return;
  cicloIFood(*this).PedidoIFoodVersaoMerchant();
}

void TfrmPrincipal::VerificarPedido(bool pAux) {
  if (!FConfig || !FMerchantIntegracaoPedido) return;
  cicloIFood(*this).VerificarPedido(pAux);
}

QString TfrmPrincipal::ArquivoTesteIFood() {
  const QString nome = ini::IniFile(ArquivoConfig())
                           .ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("IFOOD_ARQUIVO_TESTE"), QString())
                           .trimmed();
  if (nome.isEmpty()) return app::resolve(QStringLiteral("teste.txt"));
  return QDir::isAbsolutePath(nome) ? nome : app::resolve(nome);
}

void TfrmPrincipal::TesteIntegracaoIFood() {
  tmrIFoodSite->setEnabled(false);
  Timer3->setEnabled(false);
  TmrTocaPedidos->setEnabled(false);
  // The test stops the timers while it imports; afterwards everything runs
  // again, the waiting-order alert included (an order it left unconfirmed
  // rings as any other would).
  struct Religa {
    TfrmPrincipal* j;
    ~Religa() {
      j->tmrIFoodSite->setEnabled(true);
      j->Timer3->setEnabled(true);
      if (!j->aguardandoPasso_.contains(j->TmrTocaPedidos)) j->TmrTocaPedidos->setEnabled(true);
    }
  } religa{this};
  QFile f(ArquivoTesteIFood());
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error("arquivo de teste do iFood não encontrado: " + f.fileName().toStdString());
  QString texto = QString::fromUtf8(f.readAll());
  texto.remove(QLatin1Char('\r'));
  texto.remove(QLatin1Char('\n'));
  TesteMerchant(texto);
}

void TfrmPrincipal::TesteMerchant(const QString& texto) {
  if (!FConfig || !FMerchantIntegracaoPedido) return;
  cicloIFood(*this).TesteMerchant(texto);
}

void TfrmPrincipal::TesteEnvento() {
  AdicionarLog(memoLogSite, QStringLiteral("Teste Eventos Zandri Web."));
  TmrComandaWeb_EventosTimer();
  SubMCadastros->hide();
}

// ------------------------------------------------------------------ online menu

bool TfrmPrincipal::ComandaWebAtivada() { return TConfigComandaWeb(conexao_).IntegracaoAtiva; }

void TfrmPrincipal::ComandaWeb_Pedidos() { operacoesSinkora().BuscarPedidosComandaWeb(*this); }

void TfrmPrincipal::ComandaWeb_Eventos() { operacoesSinkora().ComandaWeb_Eventos(*this); }

// ------------------------------------------------------------------ menu

void TfrmPrincipal::executarItem(std::function<void()> trabalho) {
  SubMCadastros->hide();
  fila_->Postar(std::move(trabalho));
}

void TfrmPrincipal::dxBarLargeButton2Click() {
  executarItem([this] { VincularApp(); });
}

void TfrmPrincipal::VincularApp() {
  TIfoodVincularAPP vincular(conexao_, [this](const QString& linha) { inserirNoTopo(memoLogIfood, linha); });
  vincular.GerarUserCode();
}

void TfrmPrincipal::dxBarLargeButton7Click() {
  executarItem([this] { IniciarAutomaticamente(); });
}

void TfrmPrincipal::dxbrlrgbtn1Click() {
  executarItem([this] {
    // The new instance must find the guard free, or it would end at once and
    // leave none running.
    if (instancia_) instancia_->Liberar();
    if (!TFuncoesIFood::ReiniciarAplicacao() && instancia_) instancia_->Adquirir();
  });
}

void TfrmPrincipal::dxbrlrgbtn4Click() {
  executarItem([this] { operacoesSinkora().TesteIntegracaoIFood(*this); });
}

void TfrmPrincipal::dxBarLargeButton9Click() {
  executarItem([this] {
    // Whether or not the channel is switched on.
    try {
      operacoesSinkora().BuscarPedidosComandaWeb(*this);
    } catch (const db::Error& e) {
      AdicionarLog(memoLogSite, QStringLiteral("Erro Integração: ") + e.message());
    } catch (const std::exception& e) {
      AdicionarLog(memoLogSite, QStringLiteral("Erro Integração: ") + QString::fromUtf8(e.what()));
    }
  });
}

void TfrmPrincipal::SpeedButton2Click() {
  executarItem([this] { TesteEnvento(); });
}

void TfrmPrincipal::SpeedButton114Click() {
  executarItem([this] { operacoesSinkora().BackupDropBox(*this, true); });
}

void TfrmPrincipal::btnConfiguracoesClick() {
  executarItem([this] {
    // Inside the item's job: the linking runs at once, from the form.
    TfrmConfiguracaoBackup f(this, [this] { VincularApp(); });
    ExibirModal(f);
  });
}

void TfrmPrincipal::btnCadastroImpressoraProducaoClick() {
  executarItem([this] {
    const QString classe = QStringLiteral("TfrmListagemImpressora");
    if (!FormularioRegistrado(classe)) return;
    auto f = CriarFormulario(classe, this);
    ExibirModal(*f);
  });
}

void TfrmPrincipal::IntegrarProdutos() {
  TProdutosIntegrar produtos(conexao_);
  produtos.Executar();
}
