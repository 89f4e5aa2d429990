/*
 * Builds the main window and takes it through two phases. FormCreate connects, upgrades the
 * database, loads the terminal's settings and signs the user in; FormShow then fills the texts
 * that depend on that sign-in, adapts the buttons to the company and starts the timers. Both work
 * through frmmenu(), which returns the shared MenuServices object and not this window, and through
 * the hooks installed there. FormCreate has to finish before FormShow runs. Closing asks the user
 * first, unless the program is already ending.
 */
#include "app/Tfrmmenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/SchemaUpgrade.h"
#include "app/IconesMenu.h"
#include "fiscal/layouts/SATExtratoFR.h"
#include "platform/app/AppPaths.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Terminal.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"

Tfrmmenu::Tfrmmenu(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmmenu"));
  // Comes first because FormCreate and FormShow use the buttons and labels without testing them
  // for null.
  montarTela();
  VUVeSATExtrato = new vvnSAT::TVUVeSATExtratoFR(this);
  VUVeSATExtrato->setObjectName(QStringLiteral("VUVeSATExtrato"));
  // Copied once at construction: a later change of sSiteDevSistema does not reach this text.
  VUVeSATExtrato->Sistema = QStringLiteral("Projeto VUVe - ") + Projeto.sSiteDevSistema;
  // Two blanks after "aplicativo", as the receipts have always printed it.
  VUVeSATExtrato->MsgAppQRCode = QStringLiteral(
      "Consulte o QR Code pelo aplicativo  \"De olho na nota\", disponível na AppStore (Apple) e PlayStore (Android)");
}

Tfrmmenu::~Tfrmmenu() = default;

void Tfrmmenu::montarTela() {
  // Main area: the quick access on the background.
  PnlPrincipal = new QWidget(this);
  // The style sheet selector QWidget#PnlPrincipal finds the panel by this object name, here and in
  // AlternaLojaRestaurante. A new name would lose the background without any error. Selecting by
  // name also keeps the colour off the child widgets.
  PnlPrincipal->setObjectName(QStringLiteral("PnlPrincipal"));
  PnlPrincipal->setAttribute(Qt::WA_StyledBackground, true);
  PnlPrincipal->setStyleSheet(QStringLiteral("QWidget#PnlPrincipal { background-color: rgb(240, 242, 245); }"));
  pnl_central = new QFrame(PnlPrincipal);
  pnl_central->setObjectName(QStringLiteral("pnl_central"));
  pnl_central->setStyleSheet(
      QStringLiteral("QFrame#pnl_central { background-color: white; border-radius: 12px; }"));
  lblAcessoRapido = new QLabel(QStringLiteral("Acesso Rápido"), pnl_central);
  lblAcessoRapido->setObjectName(QStringLiteral("lblAcessoRapido"));
  lblAcessoRapido->setFont(FonteMenu(18, true));
  lblAcessoRapido->setStyleSheet(QStringLiteral("color: rgb(25, 75, 79);"));
  auto* principal = new QVBoxLayout(PnlPrincipal);
  principal->setContentsMargins(40, 40, 40, 24);
  principal->addWidget(pnl_central, 1);
  setCentralWidget(PnlPrincipal);

  // Footer (status bar): help line, contact line, information line; the
  // backup warning at the bottom right.
  pnl_rodape = new QFrame(this);
  pnl_rodape->setObjectName(QStringLiteral("pnl_rodape"));
  lblAjuda = new QLabel(QStringLiteral("Precisa de ajuda?"), pnl_rodape);
  lblAjuda->setObjectName(QStringLiteral("lblAjuda"));
  QFont negrito(QStringLiteral("Tahoma"));
  negrito.setBold(true);
  lblAjuda->setFont(negrito);
  lblContato = new QLabel(pnl_rodape);
  lblContato->setObjectName(QStringLiteral("lblContato"));
  lblVersao = new QLabel(pnl_rodape);
  lblVersao->setObjectName(QStringLiteral("lblVersao"));
  for (QLabel* l : {lblAjuda, lblContato, lblVersao}) l->setStyleSheet(QStringLiteral("color: white;"));
  // Help and contact on the left, one above the other; the information line on the right.
  auto* rodape = new QGridLayout(pnl_rodape);
  rodape->setContentsMargins(14, 4, 14, 4);
  rodape->setHorizontalSpacing(24);
  rodape->setVerticalSpacing(0);
  rodape->addWidget(lblAjuda, 0, 0);
  rodape->addWidget(lblContato, 1, 0);
  // The empty column 1 takes all the spare width and so pushes the information line to the right
  // edge.
  rodape->setColumnStretch(1, 1);
  rodape->addWidget(lblVersao, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
  pnl_rodape->setStyleSheet(QStringLiteral("QFrame#pnl_rodape { background-color: rgb(25, 75, 79); }"));

  lblBKP = new QLabel(QStringLiteral("ATENÇÃO: Sem Backup a mais de 3 dias"), this);
  lblBKP->setObjectName(QStringLiteral("lblBKP"));
  lblBKP->setFont(negrito);
  lblBKP->setStyleSheet(QStringLiteral("color: red;"));
  // Stays hidden until FormShow knows how many days have passed without a backup.
  lblBKP->hide();

  statusBar()->setSizeGripEnabled(true);
  statusBar()->addWidget(pnl_rodape, 1);
  // A permanent widget sits at the right end and is not covered by temporary status messages.
  statusBar()->addPermanentWidget(lblBKP);

  // The command surfaces: top bar, side menus, classic menu, command bar, quick access.
  montarBarraSuperior();
  montarMenus();
  montarAcessoRapido();

  // The size has to be set before the centring, which uses rect(). On a free area of 1920 x 1040
  // at 0,0 the centres are 959,519 and 599,359, so the window moves to 360,160. Without a primary
  // screen the position is left to the system.
  resize(1200, 720);
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    const QRect area = tela->availableGeometry();
    move(area.center() - rect().center());
  }
}

// ---------------------------------------------------------------- delegation

bool Tfrmmenu::Conectar() { return frmmenu().Conectar(); }
void Tfrmmenu::AbreXMLCFG(bool computadorNovo) { frmmenu().AbreXMLCFG(computadorNovo); }
void Tfrmmenu::ApplicationEvents1Exception(const std::exception& E) { frmmenu().ApplicationEvents1Exception(E); }
void Tfrmmenu::ConexaoConnectionLost() { frmmenu().ConexaoConnectionLost(); }

// ---------------------------------------------------------------- life cycle

void Tfrmmenu::FormCreate() {
  MenuServices& menu = frmmenu();
  GanchosMenu& g = menu.ganchos();

  g.OcultarMenuItens(true);
  // Conexao() is used only when a connection exists; one still open is closed so that Conectar
  // starts afresh.
  if (menu.temConexao()) menu.Conexao().Disconnect();

  // Session switches that hold from the start on.
  Projeto.bSalvaLayoutCons = true;
  Projeto.bUsaEntregaParcialMat = true;
  Projeto.bUsaControleEstoque = true;
  Projeto.bQualidade = false;

  // The steps below need the database, so a failed connection skips them all, the sign-in
  // included.
  if (!Conectar()) return;

  // The schema upgrade writes terminal settings of its own, so it would create
  // configuracao.ini and the older stores would never be copied: whether this
  // computer had the file is decided before the upgrade runs.
  const bool computadorNovo = !QFileInfo::exists(ArquivoConfiguracao());
  AtualizaBancoDados();
  VerificaDadosEmpresa();
  AbreXMLCFG(computadorNovo);
  menu.MigrarImpressorasXML();

  // Read after AbreXMLCFG, so that settings it copied from an older store are already seen.
  Projeto.dTEF_REQ = LerConfiguracaoTexto(QStringLiteral("TEF_REQ"), menu.ArquivoCFG(), QString());
  Projeto.dTEF_REP = LerConfiguracaoTexto(QStringLiteral("TEF_REP"), menu.ArquivoCFG(), QString());
  Projeto.dTEF_VIAS = LerConfiguracaoTexto(QStringLiteral("TEF_VIAS"), menu.ArquivoCFG(), QString());
  Projeto.dTEF_TIPO = LerConfiguracaoInteiro(QStringLiteral("CBXGP"), menu.ArquivoCFG(), 0, true);

  // The cast gives null under a plain QCoreApplication, which has no widget fonts to set. The font
  // applies to QMenu and its subclasses only.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QFont fonteMenu(QStringLiteral("Tahoma"), 8);
    fonteMenu.setBold(true);
    QApplication::setFont(fonteMenu, "QMenu");
  }

  setWindowTitle(QStringLiteral("Vabro Fiscal - ") + VersaoProgramaAtual());
  Projeto.ConfigTamanhoGrid = LerTamanhoGradeMesas();

  const bool mercado = EmpresaEhMercado();
  btRelatorioInventario->setVisible(mercado);
  btRelatorioEtiqueta->setVisible(mercado);

  // Done before the sign-in, so the terminal is registered even when the login is cancelled.
  RegistrarTerminal();
  // A cancelled login asks for the end with code 0. ProgramStart::Iniciar then finds encerrando()
  // true and creates no data module and calls no FormShow.
  if (!g.Logar()) menu.Encerrar(0);
}

void Tfrmmenu::FormShow() {
  MenuServices& menu = frmmenu();
  GanchosMenu& g = menu.ganchos();

  // Reopened so that the fields read below come from the current company row.
  menu.ReabrirEmpresa();
  Projeto.sEmpFantasia = menu.qrEmpresa().FieldByName(QStringLiteral("emp_003")).AsString();
  Projeto.bDesAberAuto = menu.qrEmpresa().FieldByName(QStringLiteral("DES_ABER_AUTO")).AsBoolean();
  GravarVersaoTerminal();
  if (!menu.temConexao() || !menu.Conexao().Connected()) {
    // A lost connection ends the program with code 1, unlike the 0 of a cancelled login, and no
    // timer has been started yet.
    menu.Encerrar(1);
    return;
  }

  g.carregaCaixaUsuario();
  g.AtualizarBarraStatus();
  AlternaLojaRestaurante();

  QString cnpj;
  BuscarTexto(cnpj, QStringLiteral("select emp_004 from empresas where emp_001 = 1"));
  // Relies on the finished sign-in, which put the company name and the user into Projeto.
  lblVersao->setText(LinhaInformacao(EnderecoIPLocal(), VersaoProgramaAtual(), Projeto.sEmp, cnpj,
                                     Projeto.sUsuario, LerTerminalServidor()));
  lblContato->setText(QStringLiteral("Fale conosco no número ") + menu.TelefoneSuporte());

  lblBKP->setVisible(g.DiasSemBackup() >= 3);
  g.MostrarUltimoBackup();
  g.CarregarDadosUsuario();
  g.AtivarTimer(QStringLiteral("TmImpMobile"));
  g.AtivarTimer(QStringLiteral("TmrPedidosIntegracao"));
  g.IniciarProgramaIntegracao();
  VerificaVersaoTerminais();
  // Computer names do not differ by letter case (the older terminals report them in upper case).
  Projeto.ModoFiscal = NomeTerminal().compare(QLatin1String("SERVIDOR"), Qt::CaseInsensitive) == 0;

  // Set by ProgramStart::Iniciar and left empty when the window is used without it. The call
  // stands after the database checks, so the splash covers them; the timers below start once it is
  // gone.
  if (FecharSplash) FecharSplash();

  g.AtivarTimer(QStringLiteral("TimerMensagens"));
  g.GravarConfigWeb();
  if (LerPainelAbrirAuto()) g.ReiniciarPainelChamada();
  arredondarRodape();

  btVales->setVisible(LerUtilizarVales());
  const bool mercado = EmpresaEhMercado();
  btVendasVendedor->setVisible(mercado);
  btVendasGuia->setVisible(LerHabilitarGuiaMesa());
  g.ConfigurarAtalhosPrincipais();
  g.AtivarTimer(QStringLiteral("TmrWhats"));
  // Replaces two earlier titles: the application's "Vabro Food" from ProgramStart::Iniciar and the
  // window's title with the version from FormCreate.
  if (mercado) {
    menu.setTituloAplicacao(QStringLiteral("Vabro Mercado"));
    setWindowTitle(QStringLiteral("Vabro Mercado"));
  }
  g.AtivarTimer(QStringLiteral("TimerAtualizacao"));
  g.AtualizarIndicadoresIntegracao();
}

void Tfrmmenu::arredondarRodape() {
  // setStyleSheet replaces the whole sheet, so the colour from montarTela must be repeated here
  // beside the radius.
  pnl_rodape->setStyleSheet(
      QStringLiteral("QFrame#pnl_rodape { background-color: rgb(25, 75, 79); border-radius: 12px; }"));
}

QString Tfrmmenu::LinhaInformacao(const QString& ip, const QString& versao, const QString& empresa, const QString& cnpj,
                                  const QString& operador, bool servidor) {
  // Uses its arguments alone, so the caller decides what is shown. With servidor true the line
  // ends in "PC: SERVIDOR", otherwise in "PC: TERMINAL".
  return QStringLiteral("IP: ") + ip + QStringLiteral("    Versão: ") + versao + QStringLiteral("         ") + empresa +
         QStringLiteral("     Cnpj: ") + cnpj + QStringLiteral("     Operador: ") + operador +
         QStringLiteral("     PC: ") + (servidor ? QStringLiteral("SERVIDOR") : QStringLiteral("TERMINAL"));
}

void Tfrmmenu::AlternaLojaRestaurante() {
  db::Query& empresa = frmmenu().qrEmpresa();
  if (!empresa.Active()) empresa.Open();
  // Only 0 means restaurant; 1, 2 or any other value is treated as a shop.
  const bool loja = empresa.FieldByName(QStringLiteral("ramo_atividade")).AsInteger() != 0;
  // The side panels follow the items: a shop sees no table or counter entries.
  for (QToolButton* b : {btPainelMesas, btPainelBalcao, btPainelTouch, btPainelCadastroMesas, btPainelGarcom,
                         btPainelTransfItens, btPainelTransfMesas})
    b->setVisible(!loja);
  if (loja) {
    for (QAction* item : {M1, M4, B1, I1, O2, G2, H2, H3}) item->setVisible(false);
    for (QAction* b : {btMesa, btBalcao, btTouch}) b->setVisible(false);
    for (QAction* b : {btDelivery, btPdv}) b->setVisible(true);
  } else {
    for (QAction* b : {btNfe, btMesa, btDelivery, btBalcao, btTouch}) b->setVisible(true);
  }
  // The background picture of the line of business, when the installation has one.
  const QString fundo = app::resolve(loja ? QStringLiteral("imagens\\fundo1.png") : QStringLiteral("imagens\\fundo.png"));
  QWidget* centro = PnlPrincipal;
  // Each branch writes the complete sheet. With a picture, the colour stays as the base and the
  // image is stretched over the panel; without one, the plain colour also removes a picture set
  // before. The quotes around %1 let the path contain blanks.
  if (QFileInfo::exists(fundo))
    centro->setStyleSheet(QStringLiteral("QWidget#PnlPrincipal { background-color: rgb(240, 242, 245); "
                                         "border-image: url(\"%1\") 0 0 0 0 stretch stretch; }")
                              .arg(fundo));
  else
    centro->setStyleSheet(QStringLiteral("QWidget#PnlPrincipal { background-color: rgb(240, 242, 245); }"));
}

bool Tfrmmenu::ConfirmarSaida() {
  if (!Pergunta(QStringLiteral("Deseja realmente sair do sistema?"))) return false;
  // Lets waiting events run, such as the repaint after the question closes, before the shutdown
  // begins.
  QCoreApplication::processEvents();
  MenuServices& menu = frmmenu();
  // Marks the program as ending first, so a further close event passes closeEvent without a second
  // question.
  menu.Encerrar(0);
  // Every running instance of this program ends, this one included.
  menu.ganchos().EncerrarProcesso(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  return true;
}

void Tfrmmenu::closeEvent(QCloseEvent* event) {
  // The order matters: when the program is already ending, the || stops at encerrando() and the
  // user is not asked.
  if (frmmenu().encerrando() || ConfirmarSaida()) {
    event->accept();
    return;
  }
  // Qt delivers a close event as accepted, so a "no" must ignore it explicitly or the window would
  // still close.
  event->ignore();
}
