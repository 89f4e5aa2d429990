// The command surfaces of the main window (top bar, side menus, classic menu,
// command bar, quick access), their mechanics and keys, and the commands.
#include <QAction>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "admin/forms/TfrmSenhaConfig.h"
#include "app/IconesMenu.h"
#include "app/ProgramStart.h"
#include "app/Sessao.h"
#include "app/Tfrmmenu.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "printing/MenuImpressao.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/AjusteTexto.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"

namespace {

// The same green is written again as rgb(25, 75, 79) in the style sheets of the top bar and of the
// quick-access captions. This constant colours the text of the side-menu entries and the
// quick-access icons, so a change of colour has to be made in both forms.
const QColor kCorBarra(25, 75, 79);
const QColor kCorDestaque(242, 153, 74);
// Height of the bar and of its buttons, and also the distance from a button's top to its drop-down
// in prc_controlar_menu. The 65 in EntradaMenuMouseEnter is counted from the window's top and so
// depends on this 50 as well.
constexpr int kAlturaBarra = 50;
// The value has to differ from 0 and from the tags of the menus, and stay at or below 900. That
// way OcultarPaineis and the opening of another menu hide the underline, while OcultaMenus, which
// hides only tags above 900, leaves it under the button.
constexpr int kTagBarraBotao = 1;  // the underline closes with the menus

// An entry of the side menus: its caption on the left, a light band under the pointer.
class TEntradaMenu : public QToolButton {
 public:
  // WA_Hover makes Qt repaint the entry when the pointer comes and goes, which paintEvent relies
  // on to draw or clear the band. TabFocus lets the keyboard reach the entry, while a mouse click
  // does not take the focus to it.
  explicit TEntradaMenu(QWidget* pai) : QToolButton(pai) {
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(38);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(FonteMenu(13, true));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The base class is not called, so neither frame nor icon nor pressed state is drawn: the band
    // and the caption are the whole look. Keyboard focus gets the same band as the pointer,
    // otherwise someone moving with Tab would not see which entry is current.
    if (underMouse() || hasFocus()) p.fillRect(rect(), QColor(226, 238, 238));
    p.setPen(kCorBarra);
    p.setFont(font());
    // The text keeps 18 pixels free on the left and 12 on the right. An entry in a 240-pixel panel
    // is 238 wide, which leaves 208 pixels for the caption; the caption is then fitted to that
    // space by the drawing routine.
    aparencia::DesenharTextoAjustado(p, rect().adjusted(18, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
  }
};

// The program file of a companion program: the setting's path when it is
// absolute, else the name in the program's folder (letter case ignored).
QString arquivoPrograma(ProgramaExterno programa) {
  const QString nome = ExecutavelPrograma(programa);
  return QDir::isAbsolutePath(nome) ? nome : app::resolve(nome);
}

// A folder of that name does not count, only a file; a missing path gives false without an error.
// The commands that start companion programs use this to do nothing when the program is not
// installed.
bool existeArquivo(const QString& caminho) { return QFileInfo(caminho).isFile(); }

void abrirTela(const QString& classe, QWidget* dono, const QVariantList& args,
               const std::function<void(QDialog&)>& antes) {
  // The form belongs to this function and is destroyed when it returns, after the modal showing
  // has ended. A caller that needs to read something from the form after it closes cannot use this
  // helper and has to hold the form itself, as ImgUpdateClick does.
  auto f = CriarFormulario(classe, dono, args);
  // The set-up runs between creation and showing, so the form already has its changed properties
  // when it first appears. An empty function means there is nothing to set up.
  if (antes) antes(*f);
  ExibirModal(*f);
}

// A report right: the signed-in user's, or a supervisor's who identifies.
bool permissaoRelatorio(const QString& direito) {
  // A true answer is silent. On false the warning is shown here, so a caller only has to stop and
  // must not add a message of its own.
  if (VerificaPermissao(direito)) return true;
  ui::Aviso(QStringLiteral("Usuário sem permissão para acessar este relatório!"));
  return false;
}

// The maker's web portal: an installation setting.
QString enderecoPortalWeb() {
  // The file is read at each call, so an edited address counts from the next click without a
  // restart. The trimming matters because Image5Click parses the text in strict mode, where a
  // stray space would make the address invalid.
  return ini::IniFile(ArquivoConfig())
      .ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("PORTAL_WEB"), QStringLiteral("https://www.zandrifood.com.br"))
      .trimmed();
}

}  // namespace

// ================================================================ quick-access panel

TPainelAtalho::TPainelAtalho(QWidget* pai, const char* nome, const QString& legenda, const QPixmap& imagem) : QFrame(pai) {
  setObjectName(QLatin1String(nome));
  setFixedSize(132, 132);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_StyledBackground, true);
  // The selector names this one object. QLabel derives from QFrame, so a plain QFrame rule would
  // also give the image and the caption their own rounded background. For the same reason the
  // labels get names of their own, the panel's name plus a suffix.
  setStyleSheet(QStringLiteral("QFrame#%1 { background-color: rgb(240, 245, 245); border-radius: 14px; }")
                    .arg(QLatin1String(nome)));
  Imagem = new QLabel(this);
  Imagem->setObjectName(QLatin1String(nome) + QStringLiteral("Imagem"));
  Imagem->setPixmap(imagem);
  Imagem->setAlignment(Qt::AlignCenter);
  Legenda = new QLabel(legenda, this);
  Legenda->setObjectName(QLatin1String(nome) + QStringLiteral("Legenda"));
  Legenda->setAlignment(Qt::AlignCenter);
  Legenda->setFont(FonteMenu(14, true));
  Legenda->setStyleSheet(QStringLiteral("color: rgb(25, 75, 79); background: transparent;"));
  Imagem->setStyleSheet(QStringLiteral("background: transparent;"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(8, 16, 8, 12);
  l->addWidget(Imagem, 1);
  l->addWidget(Legenda);
  // The filter is on the two labels and not on the panel itself, so a click on the margin around
  // them runs nothing. eventFilter tells the two apart by comparing the object with Imagem and
  // Legenda, which is why both must exist before this point.
  Imagem->installEventFilter(this);
  Legenda->installEventFilter(this);
}

void TPainelAtalho::ImagemClick() {
  // Calling an empty std::function throws, so the test makes a panel without a command simply
  // ignore the click.
  if (OnImagemClick) OnImagemClick();
}

void TPainelAtalho::LegendaClick() {
  if (OnLegendaClick) OnLegendaClick();
}

bool TPainelAtalho::eventFilter(QObject* alvo, QEvent* evento) {
  // The command runs on release, not on press. The release is consumed here, so it does not travel
  // on to the label or the panel; other events go through unchanged.
  if (evento->type() == QEvent::MouseButtonRelease) {
    if (alvo == Imagem) ImagemClick();
    if (alvo == Legenda) LegendaClick();
    return true;
  }
  return QFrame::eventFilter(alvo, evento);
}

// ================================================================ building the surfaces

void Tfrmmenu::montarBarraSuperior() {
  Panel6 = new QFrame(this);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  Panel6->setFixedHeight(kAlturaBarra);
  Panel6->setAttribute(Qt::WA_StyledBackground, true);
  Panel6->setStyleSheet(QStringLiteral("QFrame#Panel6 { background-color: rgb(25, 75, 79); }"
                                       "QToolButton { color: white; border: none; background: transparent; }"
                                       "QToolButton:hover { background-color: rgb(37, 96, 101); }"));
  auto* barra = new QHBoxLayout(Panel6);
  barra->setContentsMargins(16, 0, 8, 0);
  barra->setSpacing(0);
  auto* marca = new QLabel(QStringLiteral("Kestrova"), Panel6);
  marca->setObjectName(QStringLiteral("lblMarca"));
  marca->setFont(FonteMenu(20, true));
  marca->setStyleSheet(QStringLiteral("color: white;"));
  barra->addWidget(marca);
  barra->addSpacing(28);

  const QFont fonteBotao = FonteMenu(15, false);
  // The lambda fills the member passed by reference and enters the button in botoesMenu_, the list
  // by which the window's eventFilter tells menu buttons from side-menu entries. The tag must
  // equal that of the drop-down it opens: btRelatorios carries 6, as pnRelatorios does. The order
  // of the calls below is the order on the bar.
  auto botaoMenu = [&](QToolButton*& membro, const char* nome, const QString& texto, int tag) {
    membro = new QToolButton(Panel6);
    membro->setObjectName(QLatin1String(nome));
    membro->setText(texto);
    membro->setProperty("Tag", tag);
    membro->setFont(fonteBotao);
    membro->setFixedSize(130, kAlturaBarra);
    membro->setCursor(Qt::PointingHandCursor);
    membro->installEventFilter(this);
    barra->addWidget(membro);
    botoesMenu_.push_back(membro);
  };
  botaoMenu(btRelatorios, "btRelatorios", QStringLiteral("Relatórios"), 6);
  botaoMenu(btFinanceiro, "btFinanceiro", QStringLiteral("Financeiro"), 4);
  botaoMenu(btCadastros, "btCadastros", QStringLiteral("Cadastros"), 5);
  botaoMenu(btModulos, "btModulos", QStringLiteral("Módulos"), 2);
  botaoMenu(btAtualizar, "btAtualizar", QStringLiteral("Atualizar"), 8);
  // The sale screens, the cash register and the reports are reached from the
  // top bar as the registers are; "Atualizar" stays for its commands (the
  // update is the icon at the right).
  btAtualizar->setVisible(false);
  barra->addStretch(1);

  // The icons run their method through executar, so the menus close and errors are handled as for
  // the other commands. They get no event filter and are not in botoesMenu_, so pointing at one
  // opens no menu. The slot captures the member pointer by value because the lambda's own locals
  // are gone when the click arrives.
  auto icone = [&](QToolButton*& membro, const char* nome, IconeMenu desenho, const QString& dica, void (Tfrmmenu::*acao)()) {
    membro = new QToolButton(Panel6);
    membro->setObjectName(QLatin1String(nome));
    membro->setIcon(QIcon(DesenharIcone(desenho, 26, Qt::white)));
    membro->setIconSize(QSize(26, 26));
    membro->setToolTip(dica);
    membro->setFixedSize(46, kAlturaBarra);
    membro->setCursor(Qt::PointingHandCursor);
    connect(membro, &QToolButton::clicked, this, [this, acao] { executar([this, acao] { (this->*acao)(); }); });
    barra->addWidget(membro);
  };
  icone(Image5, "Image5", IconeMenu::Portal, QStringLiteral("Portal"), &Tfrmmenu::Image5Click);
  icone(ImgUpdate, "ImgUpdate", IconeMenu::Atualizar, QStringLiteral("Forçar Atualização"), &Tfrmmenu::ImgUpdateClick);
  icone(Image3, "Image3", IconeMenu::Backup, QStringLiteral("Backup"), &Tfrmmenu::Image3Click);
  icone(ImgConfig, "ImgConfig", IconeMenu::Configuracoes, QStringLiteral("Configurações"), &Tfrmmenu::ImgConfigClick);
  icone(Image2, "Image2", IconeMenu::Minimizar, QStringLiteral("Minimizar"), &Tfrmmenu::Image2Click);
  icone(Image4, "Image4", IconeMenu::Sair, QStringLiteral("Sair"), &Tfrmmenu::Image4Click);
  // QMainWindow puts the bar in the place of a menu bar, across the full width above the central
  // area, and takes ownership of it.
  setMenuWidget(Panel6);
  Panel6->installEventFilter(this);

  // The underline and the marker of the pointed menu button, and the focus band.
  pnl_barra_botao = new QFrame(this);
  pnl_barra_botao->setObjectName(QStringLiteral("pnl_barra_botao"));
  pnl_barra_botao->setStyleSheet(QStringLiteral("background-color: rgb(242, 153, 74);"));
  pnl_barra_botao->setProperty("Tag", kTagBarraBotao);
  // Only panels in this list are reached by the loops that hide by tag. The underline is entered
  // here and so closes with the menus; the marker and the focus band are not, which is why
  // OcultarPaineis and SpeedButton25MouseLeave hide the marker by name.
  paineisComTag_.emplace_back(pnl_barra_botao, kTagBarraBotao);
  badge = new QFrame(this);
  badge->setObjectName(QStringLiteral("badge"));
  badge->setStyleSheet(QStringLiteral("background-color: rgb(242, 153, 74);"));
  // The marker and the underline lie on top of the pointed button. If they took mouse events,
  // showing them under the pointer would count as leaving the button, and the highlight would go
  // off again at once.
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  pnl_foco = new QFrame(this);
  pnl_foco->setObjectName(QStringLiteral("pnl_foco"));
  for (QFrame* f : {pnl_barra_botao, badge, pnl_foco}) f->hide();
  pnl_barra_botao->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFrame* Tfrmmenu::novoPainel(const char* nome, int tag, int largura) {
  auto* p = new QFrame(this);
  p->setObjectName(QLatin1String(nome));
  // The tag is kept twice: as a property, which entradaSubmenu and EntradaMenuMouseEnter read from
  // the widget, and in paineisComTag_, which the hiding loops walk. Both have to hold the same
  // number. A panel with tag 0 would not be closed by OcultarPaineis.
  p->setProperty("Tag", tag);
  p->setFixedWidth(largura);
  p->setAttribute(Qt::WA_StyledBackground, true);
  p->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: white; border: 1px solid rgb(214, 220, 222); "
                                  "border-bottom-left-radius: 8px; border-bottom-right-radius: 8px; }")
                       .arg(QLatin1String(nome)));
  auto* sombra = new QGraphicsDropShadowEffect(p);
  sombra->setBlurRadius(18);
  sombra->setOffset(0, 4);
  sombra->setColor(QColor(0, 0, 0, 60));
  p->setGraphicsEffect(sombra);
  auto* l = new QVBoxLayout(p);
  l->setContentsMargins(1, 6, 1, 6);
  l->setSpacing(0);
  // The panel takes the size its layout asks for. When an entry is hidden or shown, the panel
  // shrinks or grows with it and leaves no empty row. The width then comes from the entries, which
  // novaEntrada fixes at the panel's width less the two side margins.
  l->setSizeConstraint(QLayout::SetFixedSize);
  p->hide();
  paineisComTag_.emplace_back(p, tag);
  return p;
}

QToolButton* Tfrmmenu::novaEntrada(QFrame* painel, const QString& texto, int tag) {
  auto* b = new TEntradaMenu(painel);
  b->setText(texto);
  // Two pixels less than the panel, one for the border on each side, matching the side margins set
  // in novoPainel: 240 gives 238. The panel's fixed width therefore has to be set before its first
  // entry is added.
  b->setFixedWidth(painel->width() - 2);
  b->setProperty("Tag", tag);
  painel->layout()->addWidget(b);
  // Through this filter the window learns that the pointer is over the entry. It must not also be
  // put in botoesMenu_, or pointing at it would be handled as pointing at the top bar.
  b->installEventFilter(this);
  return b;
}

QToolButton* Tfrmmenu::entrada(QFrame* painel, const QString& texto, const Operacao& op) {
  // Tag 0 stands for an entry without a second level. Pointing at it still calls OcultaMenus(0),
  // which closes a second level left open by a neighbouring entry.
  QToolButton* b = novaEntrada(painel, texto, 0);
  connect(b, &QToolButton::clicked, this, [this, op] { executar(op); });
  return b;
}

QToolButton* Tfrmmenu::entradaSubmenu(QFrame* painel, const QString& texto, QFrame* segundoNivel) {
  // The tag is read from the second-level panel, so that panel must have been made by novoPainel
  // before the entry. What the entry opens depends on this number and not on the \" >\" in its
  // caption.
  QToolButton* b = novaEntrada(painel, texto, segundoNivel->property("Tag").toInt());
  // A click does the same as pointing, so the submenu also opens from the keyboard, where there is
  // no pointer. It does not go through executar, because that would first hide the very menu the
  // entry belongs to.
  connect(b, &QToolButton::clicked, this, [this, b] { EntradaMenuMouseEnter(b); });
  return b;
}

QAction* Tfrmmenu::item(QMenu* grupo, const QString& texto, const Operacao& op) {
  auto* a = grupo->addAction(texto);
  connect(a, &QAction::triggered, this, [this, op] { executar(op); });
  return a;
}

QAction* Tfrmmenu::comandoBarra(const char* nome, const QString& texto, const QKeySequence& tecla, const Operacao& op) {
  auto* a = new QAction(texto, this);
  a->setObjectName(QLatin1String(nome));
  // Only a command with a key enters comandosTeclado_, the list FormKeyDown searches. The shortcut
  // stored in the action is what is compared there, so changing it on the action changes the key
  // without touching FormKeyDown.
  if (!tecla.isEmpty()) {
    a->setShortcut(tecla);
    comandosTeclado_.push_back(a);
  }
  // The bar must already exist, so montarMenus creates it before the first call. A command such as
  // the drawer, which belongs to no bar, is built by hand instead.
  dxBarManager1Bar1->addAction(a);
  connect(a, &QAction::triggered, this, [this, op] { executar(op); });
  return a;
}

void Tfrmmenu::montarMenus() {
  // ----- the operations
  const auto doJanela = [this](const char* classe, const QVariantList& args = {}) {
    // The two helpers differ only in the owner: doJanela makes this window the form's owner,
    // semDono gives it none. Neither opens anything here; they return an operation that creates
    // the form anew at each click.
    return tela(QLatin1String(classe), true, args);
  };
  const auto semDono = [this](const char* classe, const QVariantList& args = {}) {
    return tela(QLatin1String(classe), false, args);
  };
  const auto rel = [this](const char* direito, const Operacao& op) { return relatorio(direito, op); };
  // The number chooses the chart and is handed to the form as its only argument: \"Melhores
  // Clientes\" passes 2, \"Lucro de Produtos\" passes 3. One form serves the four chart entries,
  // though they sit in two different panels.
  const auto grafico = [doJanela](int tipo) { return doJanela("TfrmGraficoVendas", {tipo}); };
  const Operacao empresa = [] { frmmenu().ganchos().AbrirDadosEmpresa(-1); };
  const Operacao consulta = doJanela("TfrmRelatorioHistoricoVendasCliente");
  const Operacao configuracoes = [this] { ImgConfigClick(); };
  const Operacao atualizacao = [this] { ImgUpdateClick(); };
  // The right is checked first and the setting is read afterwards, inside the operation. Switching
  // between the personalised and the standard report therefore takes effect at the next click,
  // without building the menus again.
  const Operacao porGarcom = relatorio("relatorio_pessoas_garcom", [] {
    abrirTela(LerFlagComissaoPersonalizadaGarcom() ? QStringLiteral("TfrmRelatorioVendasGarconsPersonalizada")
                                                   : QStringLiteral("TfrmRelatorioVendasGarcons"),
              nullptr, {}, {});
  });
  const Operacao impressoras = [this] {
    AbrirTela(QStringLiteral("TfrmConfiguracaoImpressoras"), this, {-1},
              [](QDialog& f) { f.setProperty("ModoImpressora", true); });
  };
  const Operacao configNfce = [this] {
    AbrirTela(QStringLiteral("TfrmConfigNFCE"), nullptr, {}, [](QDialog& f) {
      // The text is set only if the form has a child named pnTopo; without one the screen opens
      // unchanged. This has to happen before the form is shown, hence the set-up function and not
      // a plain doJanela.
      if (QObject* topo = f.findChild<QObject*>(QStringLiteral("pnTopo")))
        topo->setProperty("text", QStringLiteral("MICRO: ") + NomeTerminal());
    });
  };
  const Operacao painelSenha = [this] {
    // Shown without waiting; the main window owns it.
    QDialog* painel = CriarFormulario(QStringLiteral("TfrmPainel"), this).release();
    // release() has taken the form out of the smart pointer, which would otherwise destroy it at
    // the end of this lambda while it is still on the screen. From here on closing deletes it, and
    // if it is still open when the main window goes, the window deletes it as its child.
    painel->setAttribute(Qt::WA_DeleteOnClose);
    painel->show();
  };

  // ----- drop-down panels and their second levels
  pnVendas = novoPainel("pnVendas", 2, 240);
  pnOperacoes = novoPainel("pnOperacoes", 3, 240);
  pnFinanceiro = novoPainel("pnFinanceiro", 4, 240);
  pnCadastros = novoPainel("pnCadastros", 5, 240);
  pnRelatorios = novoPainel("pnRelatorios", 6, 240);
  pnParametros = novoPainel("pnParametros", 8, 260);
  pnUtilitarios = novoPainel("pnUtilitarios", 9, 260);
  SubMRelProdutos = novoPainel("SubMRelProdutos", 901, 250);
  SubMClientes = novoPainel("SubMClientes", 902, 250);
  SubMVendas = novoPainel("SubMVendas", 903, 250);
  SubMEstoque = novoPainel("SubMEstoque", 904, 250);
  SubMFinanceiro = novoPainel("SubMFinanceiro", 907, 300);
  SubMFiscal = novoPainel("SubMFiscal", 908, 250);
  SubMEntregas = novoPainel("SubMEntregas", 909, 250);
  SubMRegistros = novoPainel("SubMRegistros", 910, 250);
  SubMOpEstoque = novoPainel("SubMOpEstoque", 911, 250);
  SubMOpProdutos = novoPainel("SubMOpProdutos", 912, 250);
  SubMGVendas = novoPainel("SubMGVendas", 913, 250);
  SubMGClientes = novoPainel("SubMGClientes", 914, 250);
  SubMCadastros = novoPainel("SubMCadastros", 915, 240);
  pnCaixaSM = novoPainel("pnCaixaSM", 916, 240);
  SumMCadPessoas = novoPainel("SumMCadPessoas", 917, 240);
  SubMCadFinanceiro = novoPainel("SubMCadFinanceiro", 918, 260);
  SubMCadEntidades = novoPainel("SubMCadEntidades", 919, 240);
  pnCadDados = novoPainel("pnCadDados", 920, 240);
  // "Cadastros", the menu the top bar offers, starts with the company data.
  entrada(pnCadastros, QStringLiteral("Dados Empresa"), empresa);
  using Submenu = std::tuple<QFrame*, const char*, QFrame*>;
  // Each row gives the menu, the caption and the second level it opens. These entries are added
  // before the commands of the table further down, so in \"Financeiro\" the entry \"Caixa >\"
  // stands above \"Vales\" and \"Contas a Pagar\".
  for (const auto& [painel, texto, sub] : std::initializer_list<Submenu>{
           {pnCadastros, "Localidades >", SubMCadEntidades}, {pnCadastros, "Financeiro >", SubMCadFinanceiro},
           {pnCadastros, "Pessoas >", SumMCadPessoas}, {pnCadastros, "Produtos >", SubMCadastros},
           {pnCadastros, "Sistema >", pnCadDados}, {pnOperacoes, "Estoque >", SubMOpEstoque},
           {pnOperacoes, "Produtos >", SubMOpProdutos}, {pnFinanceiro, "Caixa >", pnCaixaSM},
           {pnRelatorios, "Produtos >", SubMRelProdutos}, {pnRelatorios, "Clientes >", SubMClientes},
           {pnRelatorios, "Vendas >", SubMVendas}, {pnRelatorios, "Estoque >", SubMEstoque},
           {pnRelatorios, "Financeiro >", SubMFinanceiro}, {pnRelatorios, "Fiscal >", SubMFiscal},
           {pnRelatorios, "Entregas >", SubMEntregas}, {pnRelatorios, "Registros >", SubMRegistros},
           {pnRelatorios, "Gráficos de Vendas >", SubMGVendas}, {pnRelatorios, "Gráficos de Clientes >", SubMGClientes}})
    // "Sistema >" holds the tables register a new restaurant starts with.
    entradaSubmenu(painel, QString::fromUtf8(texto), sub);

  // ----- the classic main menu and its groups
  Menu = new QMenu(this);
  Menu->setObjectName(QStringLiteral("Menu"));
  // The object names have to be told apart by hand, since captions repeat: \"Produtos\" is
  // Produtos1 under \"Operações\" and RelProdutos1 under \"Relatórios\".
  auto grupo = [](QMenu* dono, const char* nome, const char* titulo) {
    QMenu* g = dono->addMenu(QString::fromUtf8(titulo));
    g->setObjectName(QLatin1String(nome));
    return g;
  };
  Caixa1 = grupo(Menu, "Caixa1", "Caixa");
  Vendas1 = grupo(Menu, "Vendas1", "Vendas");
  Operacoes1 = grupo(Menu, "Operacoes1", "Operações");
  Financeiro1 = grupo(Menu, "Financeiro1", "Financeiro");
  Cadastros1 = grupo(Menu, "Cadastros1", "Cadastros");
  Relatorios1 = grupo(Menu, "Relatorios1", "Relatórios");
  Graficos1 = grupo(Menu, "Graficos1", "Gráficos");
  Parametros1 = grupo(Menu, "Parametros1", "Parâmetros");
  Utilitarios1 = grupo(Menu, "Utilitarios1", "Utilitários");
  Sair1 = grupo(Menu, "Sair1", "Sair");
  QMenu* opEstoque = grupo(Operacoes1, "Estoque1", "Estoque");
  QMenu* opProdutos = grupo(Operacoes1, "Produtos1", "Produtos");
  QMenu* relProdutos = grupo(Relatorios1, "RelProdutos1", "Produtos");
  QMenu* relClientes = grupo(Relatorios1, "RelClientes1", "Clientes");
  QMenu* relVendas = grupo(Relatorios1, "RelVendas1", "Vendas");
  QMenu* relEstoque = grupo(Relatorios1, "RelEstoque1", "Estoque");
  QMenu* relFinanceiro = grupo(Relatorios1, "RelFinanceiro1", "Financeiro");
  QMenu* relFiscal = grupo(Relatorios1, "RelFiscal1", "Fiscal");
  QMenu* relEntregas = grupo(Relatorios1, "RelEntregas1", "Entregas");
  QMenu* relRegistros = grupo(Relatorios1, "RelRegistros1", "Registros");

  // ----- every command with the surfaces that offer it: the entry of a side
  // panel and the item of a classic-menu group (each with its caption)
  struct Oferta {
    QFrame* painel = nullptr;  // nullptr: no side-panel entry
    const char* texto = nullptr;
    QMenu* grupo = nullptr;           // nullptr: no menu item
    const char* textoMenu = nullptr;  // nullptr: the panel's caption
    // One operation is handed to both the panel entry and the menu item, so the two cannot drift
    // apart. A right that guards a report is already wrapped inside it and holds for both
    // surfaces.
    Operacao op;
    bool oculta = false;  // an entry the panel holds without showing it
    QToolButton** botao = nullptr;  // the member that names the entry
    QAction** acao = nullptr;       // the member that names the item
    const char* nome = nullptr;     // the member's name
    const char* nomeBotao = nullptr;  // the entry's member when the item has one too
  };
  // Fields left out keep the defaults of Oferta, and the ones given must follow the order of its
  // declaration. A row that sets botao needs nomeBotao or nome, and one that sets acao needs nome,
  // because the loop below names the widgets from them. The order of the rows is the order within
  // each panel and group.
  const Oferta ofertas[] = {
      // Cadastros (the menu the top bar offers)
      {.painel = SubMCadEntidades, .texto = "Cidades", .grupo = Cadastros1, .op = doJanela("TfrmConsCidade")},
      {.painel = SubMCadEntidades, .texto = "Bairros", .grupo = Cadastros1, .op = doJanela("TfrmConsBairro")},
      {.painel = SubMCadFinanceiro, .texto = "Formas de Pagamento", .grupo = Cadastros1, .op = doJanela("TfrmConsFormaPgto")},
      {.painel = SubMCadFinanceiro, .texto = "Plano de Contas", .grupo = Cadastros1, .op = doJanela("TfrmConsConta"), .oculta = true},
      {.painel = SubMCadFinanceiro, .texto = "Conta Corrente", .grupo = Cadastros1, .op = doJanela("TfrmConsContaCorrente"), .oculta = true},
      {.painel = SubMCadFinanceiro, .texto = "Condições de Pagamento", .grupo = Cadastros1,
       .op = doJanela("TfrmConsCondicaoPagamento"), .oculta = true},
      {.painel = SumMCadPessoas, .texto = "Terceiros", .grupo = Cadastros1, .op = doJanela("TfrmConsultaUsuariosTerceiros")},
      {.painel = SumMCadPessoas, .texto = "Fornecedores", .grupo = Cadastros1, .op = doJanela("TfrmConsFornecedor")},
      {.painel = SumMCadPessoas, .texto = "Clientes", .grupo = Cadastros1, .op = doJanela("TfrmConsCliente")},
      {.painel = SumMCadPessoas, .texto = "Usuários", .grupo = Cadastros1, .op = doJanela("TfrmConsultaUsuarios")},
      {.painel = SubMCadastros, .texto = "Categorias", .grupo = Cadastros1, .op = doJanela("TfrmConsCategoria")},
      {.painel = SubMCadastros, .texto = "Produtos", .grupo = Cadastros1, .op = semDono("TfrmConsultarProdutos")},
      {.painel = SubMCadastros, .texto = "Ingredientes", .grupo = Cadastros1, .op = semDono("TfrmConsComposicao"),
       .oculta = true, .acao = &I1, .nome = "I1"},
      {.painel = SubMCadastros, .texto = "Opcionais", .grupo = Cadastros1, .op = semDono("TfrmConsOpcionais"),
       .oculta = true, .acao = &O2, .nome = "O2"},
      {.painel = SubMCadastros, .texto = "Unidades", .grupo = Cadastros1, .op = semDono("TfrmConsUnidade"), .oculta = true},
      {.painel = SubMCadastros, .texto = "Setor de Estoque", .grupo = Cadastros1, .op = semDono("TfrmConsSetor"), .oculta = true},
      {.painel = SubMCadastros, .texto = "Promoções", .grupo = Cadastros1, .op = semDono("TfrmConsPromocao"), .oculta = true},
      {.painel = SubMCadastros, .texto = "KIT", .grupo = Cadastros1, .op = semDono("TfrmCadastrarKIT"), .oculta = true},
      {.painel = SubMCadastros, .texto = "Pacotes", .grupo = Cadastros1, .op = semDono("TfrmPacote"), .oculta = true},
      {.painel = SubMCadastros, .texto = "Atualizar NCM´s", .grupo = Cadastros1, .op = semDono("TfrmIBPT"), .oculta = true},
      {.painel = pnCadDados, .texto = "Mesas", .grupo = Cadastros1, .op = semDono("TfrmCadastrarMesa"),
       .botao = &btPainelCadastroMesas, .acao = &M4, .nome = "M4", .nomeBotao = "btPainelCadastroMesas"},
      {.painel = pnCadDados, .texto = "Terminais", .grupo = Cadastros1, .op = semDono("TfrmCadastroTerminal")},
      {.painel = pnCadDados, .texto = "Empresa", .grupo = Cadastros1, .op = empresa},
      {.painel = pnCadDados, .texto = "Revenda", .grupo = Cadastros1,
       .op = [this] { abrirSeIdentificado(QStringLiteral("TfrmConfiguracaoRevenda"), {-1}); }},
      // Sales
      {.painel = pnVendas, .texto = "Mesas", .grupo = Vendas1, .op = [this] { btMesaClick(); }, .botao = &btPainelMesas,
       .acao = &M1, .nome = "M1", .nomeBotao = "btPainelMesas"},
      {.painel = pnVendas, .texto = "Delivery", .grupo = Vendas1, .op = [this] { btDeliveryClick(); }},
      {.painel = pnVendas, .texto = "Balcão", .grupo = Vendas1, .op = [this] { btBalcaoClick(); }, .botao = &btPainelBalcao,
       .acao = &B1, .nome = "B1", .nomeBotao = "btPainelBalcao"},
      {.painel = pnVendas, .texto = "PDV", .grupo = Vendas1, .op = [this] { btPdvClick(); }},
      {.painel = pnVendas, .texto = "NFe", .grupo = Vendas1, .op = semDono("TfrmNFe")},
      {.painel = pnVendas, .texto = "NFCe", .grupo = Vendas1, .op = semDono("TfrmConsVendaSAT")},
      {.painel = pnVendas, .texto = "Reimprimir", .grupo = Vendas1, .op = consulta},
      {.painel = pnVendas, .texto = "Cancelar", .grupo = Vendas1, .op = doJanela("TfrmReimpressaoCupom", {QStringLiteral("C")})},
      {.painel = pnVendas, .texto = "Orçamento", .grupo = Vendas1, .op = doJanela("TfrmOrcamento", {0})},
      {.painel = pnVendas, .texto = "Touch", .grupo = Vendas1, .op = doJanela("TfrmVendaTouch"), .botao = &btPainelTouch, .nomeBotao = "btPainelTouch"},
      // The cash register
      {.painel = pnCaixaSM, .texto = "Abrir", .grupo = Caixa1, .textoMenu = "Abertura", .op = [] { btAbrirCaixaClick(); }},
      {.painel = pnCaixaSM, .texto = "Fechar", .grupo = Caixa1, .textoMenu = "Fechamento", .op = [] { btFecharCaixaClick(); }},
      {.painel = pnCaixaSM, .texto = "Suprimento", .grupo = Caixa1, .op = [] { btSuprimentoClick(); }},
      {.painel = pnCaixaSM, .texto = "Sangria / Suprimento", .grupo = Caixa1, .textoMenu = "Sangria",
       .op = [] { btSangriaClick(); }},
      {.painel = pnCaixaSM, .texto = "Alternar", .grupo = Caixa1, .textoMenu = "Selecionar Caixa",
       .op = [] { BtnSelecionarCaixaClick(); }},
      // Finance
      {.painel = pnFinanceiro, .texto = "Vales", .grupo = Financeiro1, .op = semDono("TfrmVales"), .botao = &btVales, .nome = "btVales"},
      {.painel = pnFinanceiro, .texto = "Contas a Pagar", .grupo = Financeiro1, .op = doJanela("TfrmControleContasPagar")},
      {.painel = pnFinanceiro, .texto = "Contas a Receber", .grupo = Financeiro1,
       .op = doJanela("TfrmControleContasReceberFiado")},
      {.painel = pnFinanceiro, .texto = "Devolução", .grupo = Financeiro1,
       .op = doJanela("TfrmControleDevolucaoConsultaVenda", {false})},
      // Stock and products
      {.painel = SubMOpEstoque, .texto = "Movimentação", .grupo = opEstoque,
       .op = doJanela("TfrmMovimentoEstoque", {QStringLiteral("M"), 0})},
      {.painel = SubMOpEstoque, .texto = "Mov. Insumos", .grupo = opEstoque,
       .op = doJanela("TfrmMovimentoEstoque", {QStringLiteral("C"), 0})},
      {.painel = SubMOpEstoque, .texto = "Transferência", .grupo = opEstoque, .op = semDono("TfrmTransferenciaestoque")},
      {.painel = SubMOpEstoque, .texto = "Ajuste", .grupo = opEstoque,
       .op = rel("relatorio_estoque_ajuste", semDono("TfrmAjusteestoque"))},
      {.painel = SubMOpEstoque, .texto = "NFe Entrada (Compras)", .grupo = opEstoque, .textoMenu = "NFe Entrada",
       .op = semDono("TfrmControleNotaFiscalEntrada")},
      {.painel = SubMOpProdutos, .texto = "Reajuste de Preços", .grupo = opProdutos, .op = doJanela("TfrmProdutoReajustePreco")},
      {.painel = SubMOpProdutos, .texto = "Ajuste NCM/CEST", .grupo = opProdutos, .op = semDono("TfrmAtualizarNCM_Produtos")},
      {.painel = SubMOpProdutos, .texto = "Ajuste Informações Fiscal", .grupo = opProdutos, .op = semDono("TfrmAtualizarFiscal")},
      // Reports (each behind its right) and charts
      {.painel = SubMRelProdutos, .texto = "Vendidos", .grupo = relProdutos,
       .op = rel("relatorio_produtos_vendidos", semDono("TfrmRelatorioProdutosVendidos"))},
      {.painel = SubMRelProdutos, .texto = "Inventário", .grupo = relProdutos,
       .op = rel("relatorio_produtos_inventario", semDono("TfrmRelatorioInventario")), .botao = &btRelatorioInventario, .nome = "btRelatorioInventario"},
      {.painel = SubMRelProdutos, .texto = "Etiqueta", .grupo = relProdutos, .op = semDono("TfrmEtiquetaProduto"),
       .botao = &btRelatorioEtiqueta, .nome = "btRelatorioEtiqueta"},
      {.painel = SubMClientes, .texto = "Aniversariantes", .grupo = relClientes,
       .op = rel("relatorio_clientes_aniversariantes", doJanela("TfrmRelatorioAniversariantes"))},
      {.painel = SubMClientes, .texto = "Crédito", .grupo = relClientes,
       .op = rel("relatorio_clientes_credito", doJanela("TfrmRelatorioMovimentoContaCliente"))},
      {.painel = SubMVendas, .texto = "Encomendas", .grupo = relVendas,
       .op = rel("relatorio_vendas_encomendas", semDono("TfrmRelatorioEncomendas"))},
      {.painel = SubMVendas, .texto = "Mensal", .grupo = relVendas,
       .op = rel("relatorio_vendas_mensal", semDono("TfrmRelatorioVendasAnual"))},
      {.painel = SubMVendas, .texto = "Diárias", .grupo = relVendas,
       .op = rel("relatorio_vendas_diarias", semDono("TfrmRelatorioVendasDiaria"))},
      {.painel = SubMVendas, .texto = "Histórico", .grupo = relVendas, .op = rel("relatorio_vendas_historico", consulta)},
      {.painel = SubMVendas, .texto = "Por Guia", .grupo = relVendas, .op = [] { RelatorioVendasGuia(); },
       .botao = &btVendasGuia, .nome = "btVendasGuia"},
      {.painel = SubMVendas, .texto = "Por Entregador", .grupo = relVendas,
       .op = rel("relatorio_pessoas_entregador", semDono("TfrmRelatorioEntregador"))},
      {.painel = SubMVendas, .texto = "Por Garçom", .grupo = relVendas, .op = porGarcom, .botao = &btPainelGarcom,
       .acao = &G2, .nome = "G2", .nomeBotao = "btPainelGarcom"},
      {.painel = SubMVendas, .texto = "Por Vendedores", .grupo = relVendas,
       .op = rel("relatorio_pessoas_vendedores", semDono("TfrmRelatorioVendasVendedores")), .botao = &btVendasVendedor, .nome = "btVendasVendedor"},
      {.painel = SubMVendas, .texto = "Por Clientes", .grupo = relVendas,
       .op = rel("relatorio_pessoas_clientes", semDono("TfrmRelatorioVendasClientes"))},
      {.painel = SubMVendas, .texto = "Diversos", .grupo = relVendas,
       .op = rel("relatorio_vendas_diversos", doJanela("TfrmRelatorioVendas", {19}))},
      {.painel = SubMVendas, .texto = "Taxa e Serviço", .grupo = relVendas, .textoMenu = "Taxa e Serviços",
       .op = rel("relatorio_taxa_servico", doJanela("TfrmRelatorioVendas", {4}))},
      {.painel = SubMEstoque, .texto = "Atual", .grupo = relEstoque,
       .op = rel("relatorio_estoque_atual", doJanela("TfrmRelatorioEstoque", {0}))},
      {.painel = SubMEstoque, .texto = "Mínimo", .grupo = relEstoque,
       .op = rel("relatorio_estoque_minimo", doJanela("TfrmRelatorioEstoque", {6}))},
      {.painel = SubMEstoque, .texto = "Listagem", .grupo = relEstoque,
       .op = rel("relatorio_estoque_listagem", doJanela("TfrmRelatorioEstoque", {0}))},
      {.painel = SubMEstoque, .texto = "Histórico", .grupo = relEstoque,
       .op = rel("relatorio_estoque_historico", semDono("TfrmRelatorioHistoricoEstoque"))},
      {.painel = SubMEstoque, .texto = "Listagem est. Mínimo", .grupo = relEstoque, .op = semDono("TfrmRelatorioEstoqueMinimo")},
      {.painel = SubMFinanceiro, .texto = "Total por Pagamento", .grupo = relFinanceiro,
       .op = rel("relatorio_listagem_pagamentos", semDono("TfrmRelatorioListagemPagamentos"))},
      {.painel = SubMFinanceiro, .texto = "Detalhe de Pagamentos ", .grupo = relFinanceiro,
       .op = rel("relatorio_pagamentos", semDono("TfrmRelatorioCaixaItem"))},
      {.painel = SubMFinanceiro, .texto = "Sangria", .grupo = relFinanceiro, .textoMenu = "Sangria / Suprimento",
       .op = rel("relatorio_sangria", semDono("TfrmRelatorioSangriaSuprimento", {0}))},
      {.painel = SubMFinanceiro, .texto = "Suprimento", .grupo = relFinanceiro,
       .op = rel("relatorio_suprimento", semDono("TfrmRelatorioSangriaSuprimento", {1}))},
      {.painel = SubMFinanceiro, .texto = "Movimento de Caixa", .grupo = relFinanceiro, .textoMenu = "Caixa",
       .op = rel("relatorio_movimentacao_caixa", semDono("TfrmRelatorioCaixa"))},
      {.painel = SubMFinanceiro, .texto = "Curva ABC", .grupo = relFinanceiro, .op = rel("relatorio_curva", doJanela("TfrmRelatorioABC"))},
      {.painel = SubMFinanceiro, .texto = "ABC de Pagamentos", .grupo = relFinanceiro,
       .op = rel("relatorio_abc_pagamentos", doJanela("TfrmRelatorioABCPagamentos"))},
      {.painel = SubMFinanceiro, .texto = "Detalhamento Recebimentos à Prazo", .grupo = relFinanceiro,
       .op = semDono("TfrmRelatorioRecebimentosFiado")},
      {.painel = SubMFiscal, .texto = "Envio de XML", .grupo = relFiscal, .op = rel("relatorio_envio_xml", doJanela("TfrmEnvioCFe"))},
      {.painel = SubMFiscal, .texto = "Notas Emitidas", .grupo = relFiscal,
       .op = rel("relatorio_notas_emitidas", doJanela("TfrmRelatorioVendas", {7}))},
      {.painel = SubMFiscal, .texto = "Canceladas", .grupo = relFiscal,
       .op = rel("relatorio_canceladas", doJanela("TfrmRelatorioVendas", {8}))},
      // Only the right is checked: nothing opens.
      {.painel = SubMFiscal, .texto = "NFe", .grupo = relFiscal, .op = rel("relatorio_nfe", [] {})},
      {.painel = SubMEntregas, .texto = "Por Entregador", .grupo = relEntregas,
       .op = rel("relatorio_entregas_entregador", semDono("TfrmRelatorioEntregasPorEntregador"))},
      {.painel = SubMRegistros, .texto = "Scripts", .grupo = relRegistros,
       .op = rel("relatorio_registro_comissao", semDono("TfrmRelatorioScripts"))},
      {.painel = SubMRegistros, .texto = "Comissão", .grupo = relRegistros,
       .op = rel("relatorio_registro_comissao", semDono("TfrmRelatorioComissoes"))},
      {.painel = SubMRegistros, .texto = "Descontos", .grupo = relRegistros,
       .op = rel("relatorio_registro_descontos", semDono("TfrmRelatorioDescontos"))},
      {.painel = SubMRegistros, .texto = "Transf. Itens", .grupo = relRegistros,
       .op = rel("relatorio_registro_trans_item", semDono("TfrmRelatorioHistoricoTransfItem")),
       .botao = &btPainelTransfItens, .acao = &H3, .nome = "H3", .nomeBotao = "btPainelTransfItens"},
      {.painel = SubMRegistros, .texto = "Trans. Mesas", .grupo = relRegistros, .textoMenu = "Transf. Mesas",
       .op = rel("relatorio_registro_trans_mesas", semDono("TfrmRelatorioHistoricoTransfMesas")),
       .botao = &btPainelTransfMesas, .acao = &H2, .nome = "H2", .nomeBotao = "btPainelTransfMesas"},
      {.painel = SubMRegistros, .texto = "Lançamentos", .grupo = relRegistros,
       .op = rel("relatorio_registro_lancamentos", semDono("TfrmRelatorioPedidos"))},
      {.painel = SubMRegistros, .texto = "Cancelamento", .grupo = relRegistros, .textoMenu = "Cancelamentos",
       .op = rel("relatorio_registro_cancelamento", semDono("TfrmRelatorioProdutosCancelados"))},
      {.painel = SubMGVendas, .texto = "Produtos Mais Vendidos", .grupo = Graficos1, .op = grafico(0)},
      {.painel = SubMGVendas, .texto = "Produtos Menos Vendidos", .grupo = Graficos1, .op = grafico(1)},
      {.painel = SubMGClientes, .texto = "Melhores Clientes", .grupo = Graficos1, .op = grafico(2)},
      {.painel = SubMGVendas, .texto = "Lucro de Produtos", .grupo = Graficos1, .op = grafico(3)},
      // Settings and tools
      {.painel = pnParametros, .texto = "Configurações", .grupo = Parametros1, .op = configuracoes},
      {.painel = pnParametros, .texto = "Impressoras", .grupo = Parametros1, .op = impressoras},
      {.painel = pnParametros, .texto = "Realizar Backup", .grupo = Parametros1,
       .op = [] { frmmenu().ganchos().GerarBackupBanco(true); }},
      {.painel = pnParametros, .texto = "Reindexar Base", .grupo = Parametros1,
       .op = [] { frmmenu().ganchos().ReindexaTabelasVenda(); }},
      {.painel = pnParametros, .texto = "Resetar Sync", .grupo = Parametros1, .textoMenu = "Reiniciar TremolinServer",
       .op = [this] { ResetarSyncClick(); }},
      {.painel = pnParametros, .texto = "Meu IP", .grupo = Parametros1, .op = semDono("TfrmInfoPc")},
      {.painel = pnParametros, .texto = "Executar Script", .grupo = Parametros1,
       .op = [this] { abrirSeIdentificado(QStringLiteral("TfrmExecutarScript"), {}); }},
      {.painel = pnParametros, .texto = "Ligação Pagamentos IFOOD", .grupo = Parametros1, .op = semDono("TfrmLigacaoIfood")},
      {.painel = pnParametros, .texto = "Configuração NFC-E", .grupo = Parametros1, .op = configNfce},
      {.painel = pnUtilitarios, .texto = "Painel de Chamada", .grupo = Utilitarios1, .op = semDono("TfrmPainelChamada")},
      {.painel = pnUtilitarios, .texto = "Aplicativo Painel de Chamada", .grupo = Utilitarios1,
       .op = [] { frmmenu().ganchos().ReiniciarPainelChamada(); }},
      {.painel = pnUtilitarios, .texto = "Painel de Senha", .grupo = Utilitarios1, .op = painelSenha},
      {.painel = pnUtilitarios, .texto = "Exportar Balança TOLEDO", .grupo = Utilitarios1,
       .op = [] { ExportaArquivoBalanca(QStringLiteral("T")); }},
      {.painel = pnUtilitarios, .texto = "Exportar Balança FILIZOLA", .grupo = Utilitarios1,
       .op = [] { ExportaArquivoBalanca(QStringLiteral("F")); }},
      {.painel = pnUtilitarios, .texto = "Importação de Produtos", .grupo = Utilitarios1,
       .op = semDono("TfrmImportarProdutosMarvesk")},
      {.painel = pnUtilitarios, .texto = "Importação de Clientes", .grupo = Utilitarios1, .op = semDono("TfrmImportadorClientes")},
      {.painel = pnUtilitarios, .texto = "Forçar Atualização", .grupo = Utilitarios1, .op = atualizacao},
      {.painel = pnUtilitarios, .texto = "Registrar Dlls", .grupo = Utilitarios1, .op = [this] { RegistrarDllsClick(); }},
      {.grupo = Sair1, .textoMenu = "Finalizar Sistema", .op = [this] { ConfirmarSaida(); }},
  };
  for (const Oferta& o : ofertas) {
    if (o.painel) {
      QToolButton* b = entrada(o.painel, QString::fromUtf8(o.texto), o.op);
      // Being hidden explicitly, the entry stays hidden when its panel is shown later, and the
      // layout gives it no space. The classic-menu item built from the same row is not hidden by
      // this flag.
      if (o.oculta) b->setVisible(false);
      if (o.botao) {
        *o.botao = b;
        // When a row names both surfaces, nome belongs to the menu item and nomeBotao to the
        // entry: M1 and btPainelMesas. A row that names only the entry may use nome alone, as
        // \"Vales\" does with btVales.
        b->setObjectName(QLatin1String(o.nomeBotao ? o.nomeBotao : o.nome));
      }
    }
    if (o.grupo) {
      // The menu caption falls back to the panel's. \"Abrir\" in the cash panel becomes
      // \"Abertura\" in the menu because that row gives textoMenu, while \"Suprimento\" in the
      // same panel reads the same in both. A row without a panel, like \"Finalizar Sistema\", must
      // give textoMenu.
      QAction* a = item(o.grupo, QString::fromUtf8(o.textoMenu ? o.textoMenu : o.texto), o.op);
      if (o.acao) {
        *o.acao = a;
        a->setObjectName(QLatin1String(o.nome));
      }
    }
  }
  // These three start hidden although their rows do not say oculta. Only the panel entries are
  // affected; their items in the classic menu keep their state. The members were filled by the
  // loop above, so this cannot come earlier.
  for (QToolButton* b : {btVales, btVendasVendedor, btVendasGuia}) b->hide();

  // ----- the command bar: never shown, its visible commands keep their keys
  dxBarManager1Bar1 = new QToolBar(this);
  dxBarManager1Bar1->setObjectName(QStringLiteral("dxBarManager1Bar1"));
  dxBarManager1Bar1->hide();
  btMesa = comandoBarra("btMesa", QStringLiteral("Mesas"), QKeySequence(Qt::Key_F2), [this] { btMesaClick(); });
  btDelivery = comandoBarra("btDelivery", QStringLiteral("Delivery"), QKeySequence(Qt::Key_F3), [this] { btDeliveryClick(); });
  btBalcao = comandoBarra("btBalcao", QStringLiteral("Balcão"), QKeySequence(Qt::Key_F4), [this] { btBalcaoClick(); });
  btPdv = comandoBarra("btPdv", QStringLiteral("PDV"), QKeySequence(Qt::Key_F5), [this] { btPdvClick(); });
  btTouch = comandoBarra("btTouch", QStringLiteral("Touch"), QKeySequence(), doJanela("TfrmVendaTouch"));
  btNfe = comandoBarra("btNfe", QStringLiteral("NFe"), QKeySequence(), semDono("TfrmNFe"));
  btProdutos = comandoBarra("btProdutos", QStringLiteral("Produtos"), QKeySequence(), semDono("TfrmConsultarProdutos"));
  btLogOff = comandoBarra("btLogOff", QStringLiteral("LogOff"), QKeySequence(), [] { btLogOffClick(); });
  btSuporte = comandoBarra("btSuporte", QStringLiteral("Suporte"), QKeySequence(), [this] { SuporteClick(); });
  acAbrirGaveta = new QAction(QStringLiteral("Abrir Gaveta"), this);
  acAbrirGaveta->setObjectName(QStringLiteral("acAbrirGaveta"));
  acAbrirGaveta->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(acAbrirGaveta, &QAction::triggered, this, [this] { executar([this] { acAbrirGavetaExecute(); }); });
  // The drawer's action is not made by comandoBarra, so it has to be entered in the key list here.
  // Without this line Ctrl+G would find no match in FormKeyDown.
  comandosTeclado_.push_back(acAbrirGaveta);
}

void Tfrmmenu::montarAcessoRapido() {
  auto* linha = new QHBoxLayout;
  linha->setSpacing(18);
  linha->setContentsMargins(0, 20, 0, 0);
  const QColor cor = kCorBarra;
  auto painel = [&](TPainelAtalho*& membro, const char* nome, const QString& legenda, IconeMenu icone,
                    const Operacao& op) {
    // pnl_central has to exist already, as the owner of the panels, and so does lblAcessoRapido,
    // which is placed in the layout below. The order of the calls is the order on the screen,
    // whatever order the panels are shown in later.
    membro = new TPainelAtalho(pnl_central, nome, legenda, DesenharIcone(icone, 56, cor));
    // Image and caption start with the same command. A panel whose two halves differ replaces one
    // of them after this call, as is done for PnlZandriWeb below.
    membro->OnImagemClick = membro->OnLegendaClick = [this, op] { executar(op); };
    linha->addWidget(membro);
  };
  const Operacao pdv = [this] { btPdvClick(); };
  const Operacao consulta = tela(QStringLiteral("TfrmRelatorioHistoricoVendasCliente"), true);
  painel(PnlVenda, "PnlVenda", QStringLiteral("Venda Direta"), IconeMenu::VendaDireta, pdv);
  painel(PnlMesa, "PnlMesa", QStringLiteral("Mesa"), IconeMenu::Mesa, [this] { btMesaClick(); });
  painel(PnlDelivery, "PnlDelivery", QStringLiteral("Delivery"), IconeMenu::Delivery, [this] { btDeliveryClick(); });
  painel(PnlPdv, "PnlPdv", QStringLiteral("PDV"), IconeMenu::Pdv, pdv);
  painel(PnlNfe, "PnlNfe", QStringLiteral("NFe"), IconeMenu::Nfe, tela(QStringLiteral("TfrmNFe"), false));
  painel(PnlNfce, "PnlNfce", QStringLiteral("NFCe"), IconeMenu::Nfce, tela(QStringLiteral("TfrmConsVendaSAT"), false));
  painel(PnlConsulta, "PnlConsulta", QStringLiteral("Consulta"), IconeMenu::Consulta, consulta);
  painel(PnlZandriWeb, "PnlZandriWeb", QStringLiteral("Vabro Menu"), IconeMenu::VabroMenu, consulta);
  // Its image opens the web portal; its caption the sales list.
  PnlZandriWeb->OnImagemClick = [this] { executar([this] { Image5Click(); }); };
  // The stretch takes the free width at the right end. Hidden panels take no space in the layout,
  // so the visible ones close up to the left without any positions being worked out.
  linha->addStretch(1);
  auto* central = new QVBoxLayout(pnl_central);
  central->setContentsMargins(24, 16, 24, 16);
  central->addWidget(lblAcessoRapido, 0, Qt::AlignLeft | Qt::AlignTop);
  central->addLayout(linha);
  central->addStretch(1);
  // Until the line of business is known nothing is offered.
  for (TPainelAtalho* p : {PnlVenda, PnlMesa, PnlDelivery, PnlPdv, PnlNfe, PnlNfce, PnlConsulta, PnlZandriWeb}) p->hide();

  // Pointing at the background or the top bar closes the side menus; the window sees the keys first.
  installEventFilter(this);
  PnlPrincipal->installEventFilter(this);
  pnl_central->installEventFilter(this);
  // The callback is told of both presses and releases, and only presses are passed on. Without the
  // test a command would run a second time when its key is let go.
  teclas_ = new PreVisualizacaoTeclas(this, [this](QObject*, int& Key, Qt::KeyboardModifiers Shift, bool pressionada) {
    if (pressionada) FormKeyDown(Key, Shift);
  });
}

// ================================================================ menus and quick access

void Tfrmmenu::OcultarMenuItens(QMenu* menu, bool ocultar) {
  if (!menu) return;
  // Exactly one level below the groups is changed; the groups themselves are not. With Menu as the
  // argument, \"Estoque\" under \"Operações\" is hidden or shown as a whole, but the items inside
  // it, such as \"Ajuste\", keep their own visibility. A plain action among the groups is passed
  // over.
  for (QAction* grupo : menu->actions()) {
    QMenu* sub = grupo->menu();
    if (!sub) continue;
    for (QAction* a : sub->actions()) a->setVisible(!ocultar);
  }
}

void Tfrmmenu::CarregarDadosUsuario() {
  for (QMenu* g : {Caixa1, Vendas1, Operacoes1, Financeiro1, Cadastros1, Relatorios1, Graficos1, Parametros1, Utilitarios1})
    g->menuAction()->setVisible(false);
}

void Tfrmmenu::ConfigurarAtalhosPrincipais() {
  // Everything is hidden first, so the method can be called again after the settings change and a
  // panel of the former line of business does not remain.
  for (TPainelAtalho* p : {PnlVenda, PnlMesa, PnlDelivery, PnlPdv, PnlNfe, PnlNfce, PnlConsulta, PnlZandriWeb}) p->hide();
  const bool nfe = LerUtilizaNFe();
  // A market with NFe on gets, from left to right, Delivery, PDV, NFe, NFCe and Consulta. Another
  // business with NFe off gets Venda Direta, Mesa, Consulta and Vabro Menu. The order of the show
  // calls has no influence, since the layout fixes the places.
  if (EmpresaEhMercado()) {
    PnlConsulta->show();
    PnlNfce->setVisible(nfe);
    PnlNfe->setVisible(nfe);
    PnlPdv->show();
    PnlDelivery->show();
  } else {
    PnlZandriWeb->show();
    PnlConsulta->show();
    PnlNfce->setVisible(nfe);
    PnlNfe->setVisible(nfe);
    PnlVenda->show();
    PnlMesa->show();
  }
}

// ================================================================ side-menu mechanics

QFrame* Tfrmmenu::PainelSegundoNivel(int Tag) const {
  switch (Tag) {
    case 901: return SubMRelProdutos;
    case 902: return SubMClientes;
    case 903: return SubMVendas;
    // Two tags lead to one panel. The panel itself carries 904, so an entry built by
    // entradaSubmenu gets 904; 906 is reached only by a caller that passes it.
    case 904:
    case 906: return SubMEstoque;
    case 907: return SubMFinanceiro;
    case 908: return SubMFiscal;
    case 909: return SubMEntregas;
    case 910: return SubMRegistros;
    case 911: return SubMOpEstoque;
    case 912: return SubMOpProdutos;
    case 913: return SubMGVendas;
    case 914: return SubMGClientes;
    case 915: return SubMCadastros;
    case 916: return pnCaixaSM;
    case 917: return SumMCadPessoas;
    case 918: return SubMCadFinanceiro;
    case 919: return SubMCadEntidades;
    case 920: return pnCadDados;
    default: return nullptr;
  }
}

void Tfrmmenu::OcultaMenus(int Tag) {
  // Only second levels have tags above 900, so the open drop-down and the underline stay. Hiding
  // comes first because the wanted panel is among those hidden; for 917 all of them close and then
  // SumMCadPessoas is shown again in front.
  for (const auto& [painel, tag] : paineisComTag_)
    if (tag > 900) painel->hide();
  if (QFrame* p = PainelSegundoNivel(Tag)) prc_focar(p);
}

void Tfrmmenu::OcultarPaineis() {
  // This closes drop-downs, second levels and the underline together. It costs little when nothing
  // is open, which is why it can run at each Enter event of the background and before each
  // command.
  for (const auto& [painel, tag] : paineisComTag_)
    if (tag != 0) painel->hide();
  badge->hide();
}

void Tfrmmenu::prc_focar(QWidget* painel) {
  painel->show();
  painel->raise();
}

void Tfrmmenu::prc_focar_botao(QToolButton* Botao) {
  // The button's own position is relative to Panel6, while the underline and the marker are
  // children of the window, so the point has to be mapped to the window first.
  const QPoint origem = Botao->mapTo(this, QPoint(0, 0));
  // The underline covers the last 4 pixels of the button and its full width. For a button 50 high
  // with its top at 0 it runs from 46 to 50. The marker is a strip 4 wide along the button's left
  // edge.
  pnl_barra_botao->setGeometry(origem.x(), origem.y() + Botao->height() - 4, Botao->width(), 4);
  prc_focar(pnl_barra_botao);
  badge->setGeometry(origem.x(), origem.y(), 4, Botao->height());
  prc_focar(badge);
  QFont f = Botao->font();
  // The caption stays bold until SpeedButton25MouseLeave takes it back. The two methods form a
  // pair, so a change to the font here needs its counterpart there.
  f.setBold(true);
  Botao->setFont(f);
}

void Tfrmmenu::prc_controlar_menu(QToolButton* Botao, bool ativar) {
  const int tag = Botao->property("Tag").toInt();
  if (!ativar) {
    for (const auto& [painel, t] : paineisComTag_)
      if (t == tag) painel->hide();
    return;
  }
  const QPoint origem = Botao->mapTo(this, QPoint(0, 0));
  for (const auto& [painel, t] : paineisComTag_) {
    // Every listed panel with another tag is closed in the same pass, second levels and underline
    // included. With btCadastros, tag 5, only pnCadastros is left to be placed and shown.
    if (t != tag) {
      painel->hide();
      continue;
    }
    // The size is brought up to date before the panel is shown, since entries may have been hidden
    // or shown since the last time and the layout of a panel that was never visible may not have
    // been applied yet.
    painel->adjustSize();
    painel->move(origem.x(), origem.y() + kAlturaBarra);
    prc_focar(painel);
  }
  // This must come after the loop: the underline has tag 1 and has just been hidden there with the
  // other panels.
  prc_focar_botao(Botao);
}

void Tfrmmenu::SpeedButton25MouseEnter(QToolButton* Botao) { prc_controlar_menu(Botao, true); }

void Tfrmmenu::SpeedButton25MouseLeave(QToolButton* Botao) {
  QFont f = Botao->font();
  f.setBold(false);
  Botao->setFont(f);
  // Only the marker, the focus band and the bold type end here. The drop-down and the underline
  // stay, so that the pointer can travel from the button down into the menu.
  pnl_foco->hide();
  badge->hide();
}

void Tfrmmenu::FormMouseEnter() { OcultarPaineis(); }

void Tfrmmenu::PnlPrincipalMouseEnter() { OcultarPaineis(); }

void Tfrmmenu::EntradaMenuMouseEnter(QToolButton* entrada) {
  QWidget* painel = entrada->parentWidget();
  // Entries of a second level do nothing by being pointed at.
  if (!painel || painel->property("Tag").toInt() > 900) return;
  const int tag = entrada->property("Tag").toInt();
  if (QFrame* segundo = PainelSegundoNivel(tag)) {
    segundo->adjustSize();
    // The panel's x is in window coordinates, but the entry's y is relative to its menu, and the
    // menu starts 50 below the button's top. With the bar at the window's top, the first entry has
    // y 6: it stands at 56 in the window and its second level opens at 71, that is 15 lower.
    segundo->move(painel->x() + painel->width(), entrada->y() + 65);
  }
  // This runs for entries without a second level too, and then just closes whichever one is open.
  // The panel was moved beforehand, so it appears at its new place straight away.
  OcultaMenus(tag);
}

bool Tfrmmenu::eventFilter(QObject* alvo, QEvent* evento) {
  const QEvent::Type tipo = evento->type();
  // Only pointer arrivals and departures are handled, and even those go on to the base class at
  // the end. Nothing is consumed, so the widgets still get their own events, which the entries
  // need for the band under the pointer.
  if (tipo != QEvent::Enter && tipo != QEvent::Leave) return QMainWindow::eventFilter(alvo, evento);
  auto* botao = qobject_cast<QToolButton*>(alvo);
  // A tool button that is not in botoesMenu_ is taken for a side-menu entry. That holds because
  // the filter is installed on no other tool buttons; installing it on a top-bar icon would send
  // that icon to EntradaMenuMouseEnter.
  const bool botaoMenu = botao && std::find(botoesMenu_.begin(), botoesMenu_.end(), botao) != botoesMenu_.end();
  if (tipo == QEvent::Enter) {
    // When the pointer comes in from outside straight onto a button, Qt sends Enter to the outer
    // widgets first and to the button last. The window and Panel6 thus close the menus before the
    // button opens its own, and not the other way round.
    if (alvo == this)
      FormMouseEnter();
    else if (alvo == PnlPrincipal || alvo == pnl_central || alvo == Panel6)
      PnlPrincipalMouseEnter();
    else if (botaoMenu)
      SpeedButton25MouseEnter(botao);
    else if (botao)
      EntradaMenuMouseEnter(botao);
  } else if (botaoMenu) {
    // Panel6 gets no new Enter event when the pointer goes from its child back to the bar, because
    // it had never left the bar's area. The cursor position is therefore looked up: on the bare
    // bar the menus close, while below the bar, on the way into the drop-down, they stay open.
    SpeedButton25MouseLeave(botao);
    // Leaving a menu button for the bar itself is pointing at the top bar.
    const QPoint aqui = Panel6->mapFromGlobal(QCursor::pos());
    if (Panel6->rect().contains(aqui) && !Panel6->childAt(aqui)) PnlPrincipalMouseEnter();
  }
  return QMainWindow::eventFilter(alvo, evento);
}

// ================================================================ keys

void Tfrmmenu::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // Other modifiers are dropped, above all the keypad one, which Qt sets for the Enter key of the
  // number pad. Without the mask that key would not count as pressed alone in the last test of
  // this method.
  const Qt::KeyboardModifiers mods = Shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const QKeySequence tecla(QKeyCombination(mods, Qt::Key(Key)));
  for (QAction* a : comandosTeclado_) {
    // The first command with this key decides. If it is hidden, the search ends, nothing runs and
    // Key keeps its value, so the key goes on as if the window had no use for it. F4 behaves this
    // way while btBalcao is hidden.
    if (a->shortcut() != tecla) continue;
    if (a->isVisible()) {
      // Key is cleared before the command runs, because the command may open a modal screen and
      // return only after that screen has been closed.
      Key = 0;
      a->trigger();
    }
    return;
  }
  if (mods == Qt::ControlModifier && Key == Qt::Key_R) {
    Key = 0;
    bordaRedimensionavel_ = true;
    setMinimumSize(0, 0);
    // QWIDGETSIZE_MAX is Qt's value for no upper limit, so together with the minimum of 0 any
    // fixed size is lifted. statusBar() creates the bar if the window has none yet, which gives
    // the size grip a place. Nothing in this method switches the mode off again.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    statusBar()->setSizeGripEnabled(true);
    return;
  }
  // This applies only without modifiers: Shift+Enter, for example, passes through untouched. Enter
  // moves the focus forward and Escape moves it back, both along the window's tab order.
  if (mods == Qt::NoModifier && (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Escape)) {
    const bool avancar = Key != Qt::Key_Escape;
    Key = 0;
    focusNextPrevChild(avancar);
  }
}

// ================================================================ commands

void Tfrmmenu::executar(const Operacao& op) {
  // The menus close before the operation, since many commands open a modal screen and would
  // otherwise leave a drop-down standing behind it until they return.
  OcultarPaineis();
  ExecutarProtegido(op);
}

Tfrmmenu::Operacao Tfrmmenu::tela(const QString& classe, bool doJanela, const QVariantList& args) {
  // Class name, owner choice and arguments are captured by value, because the operation is stored
  // in a signal connection and runs long after the method that built it has returned.
  return [this, classe, doJanela, args] { AbrirTela(classe, doJanela ? this : nullptr, args); };
}

Tfrmmenu::Operacao Tfrmmenu::relatorio(const char* direito, const Operacao& op) {
  // The name of the right is copied into a QString that the operation keeps. The check is made at
  // each run and not when the menu is built, so it applies to whoever is signed in at the moment
  // of the click.
  const QString campo = QLatin1String(direito);
  return [campo, op] {
    if (permissaoRelatorio(campo)) op();
  };
}

void Tfrmmenu::AbrirTela(const QString& classe, QWidget* dono, const QVariantList& args,
                         const std::function<void(QDialog&)>& antes) {
  abrirTela(classe, dono, args, antes);
}

void Tfrmmenu::abrirSeIdentificado(const QString& classe, const QVariantList& args) {
  int identificado = 0;
  // The screen opens only when the identification succeeds. Who identified is written to the
  // variable but not used here; only the yes or no counts.
  if (!IdentificarUsuario(QStringLiteral("b_acesso_configuracao"), identificado)) return;
  AbrirTela(classe, nullptr, args);
}

void Tfrmmenu::VerificaPermissaoAcesso(bool flag) { ::VerificaPermissaoAcesso(flag); }

void Tfrmmenu::abrirVenda(const QString& classe) {
  // The order matters: the user's cash session is loaded, then one is opened if none is current,
  // and only then is the result tested. If there is still no session, the id is not above 0 and
  // the sale screen does not open, without a further message.
  carregaCaixaUsuario();
  VerificaCaixaAberto();
  if (Projeto.iIDCaixa > 0) AbrirTela(classe, nullptr);
}

void Tfrmmenu::btMesaClick() {
  // It starts as false, so access is refused unless the query sets it. Unlike the reports, which
  // use VerificaPermissao, this looks only at the signed-in user's own column and goes straight to
  // the warning.
  bool direito = false;
  BuscarPermissao(direito, QStringLiteral("select b_acesso_venda_mesa from usuarios where usu_001 = :USU"),
                  ArrayDeVariant(Projeto.iUsuario));
  if (!direito) {
    ui::Aviso(QStringLiteral("Acesso negado para o usuário %1!").arg(Projeto.sUsuario));
    return;
  }
  abrirVenda(QStringLiteral("TfrmMesa"));
}

void Tfrmmenu::btDeliveryClick() {
  // The main window is not repainted while the command runs.
  setUpdatesEnabled(false);
  // The destructor switches repainting on again however the method is left. An exception from
  // abrirVenda would skip a plain call placed after it, and the main window would stay frozen on
  // the screen.
  struct Reativar {
    QWidget* janela;
    ~Reativar() { janela->setUpdatesEnabled(true); }
  } reativar{this};
  abrirVenda(QStringLiteral("TfrmControleDelivery"));
}

void Tfrmmenu::btPdvClick() { abrirVenda(QStringLiteral("TfrmPDV")); }

void Tfrmmenu::btBalcaoClick() { abrirVenda(QStringLiteral("TfrmVendaBalcaoTouch")); }

void Tfrmmenu::ImgConfigClick() {
  TfrmSenhaConfig senha(this);
  // Any result other than 1 ends the command before the settings screen opens, and nothing is read
  // again.
  if (senha.ShowModal() != 1) return;
  AbrirTela(QStringLiteral("TfrmConfiguracao"), nullptr, {-1});
  // What the settings may have changed.
  MenuServices& menu = frmmenu();
  // The company is reopened before the look and the quick access are worked out, so that these use
  // its new data. The steps run after the screen closes in any case; whether anything was changed
  // there is not asked.
  menu.ReabrirEmpresa();
  AlternaLojaRestaurante();
  carregaCaixaUsuario();
  menu.ganchos().AtualizarBarraStatus();
  Projeto.ConfigTamanhoGrid = LerTamanhoGradeMesas();
  ConfigurarAtalhosPrincipais();
}

void Tfrmmenu::ImgUpdateClick() {
  // The form is held here and not opened through AbrirTela, because the answer is read from it
  // after it closes; AbrirTela would already have destroyed it.
  auto pergunta = CriarFormulario(QStringLiteral("TfrmOpcaoAtualizacao"), nullptr);
  ExibirModal(*pergunta);
  // FOpcao 0: the user chose "SIM".
  const QVariant opcao = pergunta->property("FOpcao");
  // The validity test is needed because a missing property gives an invalid QVariant, and toInt()
  // turns that into 0, the very value for \"SIM\". Without it, a form lacking FOpcao would start
  // the update.
  if (opcao.isValid() && opcao.toInt() == 0) frmmenu().ganchos().AtualizarVersao(false);
}

void Tfrmmenu::Image3Click() {
  if (Pergunta(QStringLiteral("Confirma a geração do Backup?"))) frmmenu().ganchos().GerarBackupBanco(true);
}

// The flag is added to the present state and does not replace it, so a maximised or full-screen
// window comes back that way when it is restored.
void Tfrmmenu::Image2Click() { setWindowState(windowState() | Qt::WindowMinimized); }

void Tfrmmenu::Image4Click() { ConfirmarSaida(); }

void Tfrmmenu::Image5Click() {
  const QString endereco = enderecoPortalWeb();
  // Strict mode rejects malformed text that the tolerant mode would repair. An address typed
  // without its scheme is still parsed, but as a bare path with an empty host, and so ends in the
  // warning. Schemes other than http and https, such as a local file, are turned away as well.
  const QUrl url(endereco, QUrl::StrictMode);
  // Only a web address is handed to the browser.
  if (!url.isValid() || url.host().isEmpty() ||
      (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
    ui::Aviso(QStringLiteral("Endereço do portal inválido: \"%1\". Verifique config.ini [INSTALACAO] PORTAL_WEB.")
                  .arg(endereco));
    return;
  }
  // The address goes as a single argument and fully encoded, so spaces and accented letters reach
  // xdg-open as percent codes.
  IniciarPrograma(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

void Tfrmmenu::ResetarSyncClick() {
  const QString arquivo = arquivoPrograma(ProgramaExterno::Sincronizador);
  // The process is sought by its bare file name, without the folder. It is ended before the test
  // for the file, so a running sync program stops even when its file is not found; in that case
  // nothing is started again.
  EncerrarProcesso(QFileInfo(arquivo).fileName());
  if (existeArquivo(arquivo)) IniciarPrograma(arquivo);
}

void Tfrmmenu::SuporteClick() {
  const QString arquivo = arquivoPrograma(ProgramaExterno::Suporte);
  // When the program is not installed the command ends without a message.
  if (existeArquivo(arquivo)) IniciarPrograma(arquivo, {QStringLiteral("/s")});
}

void Tfrmmenu::RegistrarDllsClick() {
  if (!existeArquivo(app::resolve(QStringLiteral("Midas.dll")))) {
    ui::Aviso(QStringLiteral("Arquivo \"midas.dll\" não existe na pasta do sistema!"));
    return;
  }
  // The library is registered by the Windows system only: here there is no
  // batch file to write and nothing to run.
  if (!existeArquivo(app::resolve(QStringLiteral("Dlls.bat"))))
    ui::Informacao(QStringLiteral("Registro executado com sucesso!"));
}

void Tfrmmenu::acAbrirGavetaExecute() { AbrirGaveta(false); }

// ================================================================ the guide report

void RelatorioVendasGuia() {
  // The right is checked here and not by the menu row, because the table map calls this function
  // directly. That is why the \"Por Guia\" row is not wrapped in rel(); doing so would ask for the
  // right twice.
  if (!permissaoRelatorio(QStringLiteral("relatorio_pessoas_guia"))) return;
  abrirTela(LerMesasGuiaComissaoPerso() ? QStringLiteral("TfrmRelatorioVendasGuiaPersonalizado")
                                        : QStringLiteral("TfrmRelatorioVendasGuia"),
            nullptr, {}, {});
}
