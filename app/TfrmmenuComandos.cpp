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
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"

namespace {

const QColor kCorBarra(25, 75, 79);
const QColor kCorDestaque(242, 153, 74);
constexpr int kAlturaBarra = 50;
constexpr int kTagBarraBotao = 1;  // the underline closes with the menus

// An entry of the side menus: its caption on the left, a light band under the pointer.
class TEntradaMenu : public QToolButton {
 public:
  explicit TEntradaMenu(QWidget* pai) : QToolButton(pai) {
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(38);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (underMouse() || hasFocus()) p.fillRect(rect(), QColor(226, 238, 238));
    p.setPen(kCorBarra);
    p.setFont(font());
    p.drawText(rect().adjusted(18, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
  }
};

// The program file of a companion program: the setting's path when it is
// absolute, else the name in the program's folder (letter case ignored).
QString arquivoPrograma(ProgramaExterno programa) {
  const QString nome = ExecutavelPrograma(programa);
  return QDir::isAbsolutePath(nome) ? nome : app::resolve(nome);
}

bool existeArquivo(const QString& caminho) { return QFileInfo(caminho).isFile(); }

void abrirTela(const QString& classe, QWidget* dono, const QVariantList& args,
               const std::function<void(QDialog&)>& antes) {
  auto f = CriarFormulario(classe, dono, args);
  if (antes) antes(*f);
  ExibirModal(*f);
}

// A report right: the signed-in user's, or a supervisor's who identifies.
bool permissaoRelatorio(const QString& direito) {
  if (VerificaPermissao(direito)) return true;
  ui::Aviso(QStringLiteral("Usuário sem permissão para acessar este relatório!"));
  return false;
}

// The maker's web portal: an installation setting.
QString enderecoPortalWeb() {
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
  setStyleSheet(QStringLiteral("QFrame#%1 { background-color: rgb(240, 245, 245); border-radius: 14px; }")
                    .arg(QLatin1String(nome)));
  Imagem = new QLabel(this);
  Imagem->setObjectName(QLatin1String(nome) + QStringLiteral("Imagem"));
  Imagem->setPixmap(imagem);
  Imagem->setAlignment(Qt::AlignCenter);
  Legenda = new QLabel(legenda, this);
  Legenda->setObjectName(QLatin1String(nome) + QStringLiteral("Legenda"));
  Legenda->setAlignment(Qt::AlignCenter);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(14);
  f.setBold(true);
  Legenda->setFont(f);
  Legenda->setStyleSheet(QStringLiteral("color: rgb(25, 75, 79); background: transparent;"));
  Imagem->setStyleSheet(QStringLiteral("background: transparent;"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(8, 16, 8, 12);
  l->addWidget(Imagem, 1);
  l->addWidget(Legenda);
  Imagem->installEventFilter(this);
  Legenda->installEventFilter(this);
}

void TPainelAtalho::ImagemClick() {
  if (OnImagemClick) OnImagemClick();
}

void TPainelAtalho::LegendaClick() {
  if (OnLegendaClick) OnLegendaClick();
}

bool TPainelAtalho::eventFilter(QObject* alvo, QEvent* evento) {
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
  QFont fonteMarca(QStringLiteral("Tahoma"));
  fonteMarca.setPixelSize(20);
  fonteMarca.setBold(true);
  marca->setFont(fonteMarca);
  marca->setStyleSheet(QStringLiteral("color: white;"));
  barra->addWidget(marca);
  barra->addSpacing(28);

  QFont fonteBotao(QStringLiteral("Tahoma"));
  fonteBotao.setPixelSize(15);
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
  // Only "Cadastros" is offered; the other menus stay for their commands.
  for (QToolButton* b : {btRelatorios, btFinanceiro, btModulos, btAtualizar}) b->setVisible(false);
  barra->addStretch(1);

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
  setMenuWidget(Panel6);
  Panel6->installEventFilter(this);

  // The underline and the marker of the pointed menu button, and the focus band.
  pnl_barra_botao = new QFrame(this);
  pnl_barra_botao->setObjectName(QStringLiteral("pnl_barra_botao"));
  pnl_barra_botao->setStyleSheet(QStringLiteral("background-color: rgb(242, 153, 74);"));
  pnl_barra_botao->setProperty("Tag", kTagBarraBotao);
  paineisComTag_.emplace_back(pnl_barra_botao, kTagBarraBotao);
  badge = new QFrame(this);
  badge->setObjectName(QStringLiteral("badge"));
  badge->setStyleSheet(QStringLiteral("background-color: rgb(242, 153, 74);"));
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  pnl_foco = new QFrame(this);
  pnl_foco->setObjectName(QStringLiteral("pnl_foco"));
  for (QFrame* f : {pnl_barra_botao, badge, pnl_foco}) f->hide();
  pnl_barra_botao->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFrame* Tfrmmenu::novoPainel(const char* nome, int tag, int largura) {
  auto* p = new QFrame(this);
  p->setObjectName(QLatin1String(nome));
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
  l->setSizeConstraint(QLayout::SetFixedSize);
  p->hide();
  paineisComTag_.emplace_back(p, tag);
  return p;
}

QToolButton* Tfrmmenu::entrada(QFrame* painel, const QString& texto, const Operacao& op, const char* nome) {
  auto* b = new TEntradaMenu(painel);
  b->setText(texto);
  b->setFixedWidth(painel->width() - 2);
  if (nome) b->setObjectName(QLatin1String(nome));
  b->setProperty("Tag", 0);
  painel->layout()->addWidget(b);
  connect(b, &QToolButton::clicked, this, [this, op] { executar(op); });
  b->installEventFilter(this);
  return b;
}

QToolButton* Tfrmmenu::entradaSubmenu(QFrame* painel, const QString& texto, QFrame* segundoNivel) {
  auto* b = new TEntradaMenu(painel);
  b->setText(texto);
  b->setFixedWidth(painel->width() - 2);
  b->setProperty("Tag", segundoNivel->property("Tag"));
  painel->layout()->addWidget(b);
  connect(b, &QToolButton::clicked, this, [this, b] { EntradaMenuMouseEnter(b); });
  b->installEventFilter(this);
  return b;
}

QAction* Tfrmmenu::item(QMenu* grupo, const QString& texto, const Operacao& op, const char* nome) {
  auto* a = grupo->addAction(texto);
  if (nome) a->setObjectName(QLatin1String(nome));
  connect(a, &QAction::triggered, this, [this, op] { executar(op); });
  return a;
}

QAction* Tfrmmenu::comandoBarra(const char* nome, const QString& texto, const QKeySequence& tecla, const Operacao& op) {
  auto* a = new QAction(texto, this);
  a->setObjectName(QLatin1String(nome));
  if (!tecla.isEmpty()) {
    a->setShortcut(tecla);
    comandosTeclado_.push_back(a);
  }
  dxBarManager1Bar1->addAction(a);
  connect(a, &QAction::triggered, this, [this, op] { executar(op); });
  return a;
}

void Tfrmmenu::montarMenus() {
  // ----- the operations, each offered on the surfaces below
  const auto doJanela = [this](const char* classe, const QVariantList& args = {}) {
    return tela(QLatin1String(classe), true, args);
  };
  const auto semDono = [this](const char* classe, const QVariantList& args = {}) {
    return tela(QLatin1String(classe), false, args);
  };
  const Operacao mesa = [this] { btMesaClick(); };
  const Operacao delivery = [this] { btDeliveryClick(); };
  const Operacao balcao = [this] { btBalcaoClick(); };
  const Operacao pdv = [this] { btPdvClick(); };
  const Operacao nfe = semDono("TfrmNFe");
  const Operacao nfce = semDono("TfrmConsVendaSAT");
  const Operacao consulta = doJanela("TfrmRelatorioHistoricoVendasCliente");
  const Operacao empresa = [] { frmmenu().ganchos().AbrirDadosEmpresa(-1); };
  const Operacao produtos = semDono("TfrmConsultarProdutos");
  const Operacao revenda = [this] { abrirSeIdentificado(QStringLiteral("TfrmConfiguracaoRevenda"), {-1}); };
  const Operacao configuracoes = [this] { ImgConfigClick(); };
  const Operacao atualizacao = [this] { ImgUpdateClick(); };
  const Operacao sair = [this] { ConfirmarSaida(); };
  const Operacao resetarSync = [this] { ResetarSyncClick(); };
  const Operacao backup = [] { frmmenu().ganchos().GerarBackupBanco(true); };
  const Operacao abrirCaixa = [] { btAbrirCaixaClick(); };
  const Operacao fecharCaixa = [] { btFecharCaixaClick(); };
  const Operacao sangria = [] { btSangriaClick(); };
  const Operacao suprimento = [] { btSuprimentoClick(); };
  const Operacao alternarCaixa = [] { BtnSelecionarCaixaClick(); };
  const Operacao porGarcom = relatorio("relatorio_pessoas_garcom", [] {
    abrirTela(LerFlagComissaoPersonalizadaGarcom() ? QStringLiteral("TfrmRelatorioVendasGarconsPersonalizada")
                                                   : QStringLiteral("TfrmRelatorioVendasGarcons"),
              nullptr, {}, {});
  });
  const auto rel = [this](const char* direito, const Operacao& op) { return relatorio(direito, op); };
  const auto grafico = [doJanela](int tipo) { return doJanela("TfrmGraficoVendas", {tipo}); };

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

  // "Cadastros", the menu the top bar offers.
  entrada(pnCadastros, QStringLiteral("Dados Empresa"), empresa);
  entradaSubmenu(pnCadastros, QStringLiteral("Localidades >"), SubMCadEntidades);
  entradaSubmenu(pnCadastros, QStringLiteral("Financeiro >"), SubMCadFinanceiro);
  entradaSubmenu(pnCadastros, QStringLiteral("Pessoas >"), SumMCadPessoas);
  entradaSubmenu(pnCadastros, QStringLiteral("Produtos >"), SubMCadastros);
  entradaSubmenu(pnCadastros, QStringLiteral("Sistema >"), pnCadDados)->setVisible(false);
  entrada(SubMCadEntidades, QStringLiteral("Cidades"), doJanela("TfrmConsCidade"));
  entrada(SubMCadEntidades, QStringLiteral("Bairros"), doJanela("TfrmConsBairro"));
  entrada(SubMCadFinanceiro, QStringLiteral("Formas de Pagamento"), doJanela("TfrmConsFormaPgto"));
  const QList<std::pair<QString, Operacao>> cadFinanceiroOcultos = {
      {QStringLiteral("Plano de Contas"), doJanela("TfrmConsConta")},
      {QStringLiteral("Conta Corrente"), doJanela("TfrmConsContaCorrente")},
      {QStringLiteral("Condições de Pagamento"), doJanela("TfrmConsCondicaoPagamento")},
  };
  for (const auto& [texto, op] : cadFinanceiroOcultos) entrada(SubMCadFinanceiro, texto, op)->setVisible(false);
  entrada(SumMCadPessoas, QStringLiteral("Terceiros"), doJanela("TfrmConsultaUsuariosTerceiros"));
  entrada(SumMCadPessoas, QStringLiteral("Fornecedores"), doJanela("TfrmConsFornecedor"));
  entrada(SumMCadPessoas, QStringLiteral("Clientes"), doJanela("TfrmConsCliente"));
  entrada(SumMCadPessoas, QStringLiteral("Usuários"), doJanela("TfrmConsultaUsuarios"));
  entrada(SubMCadastros, QStringLiteral("Categorias"), doJanela("TfrmConsCategoria"));
  entrada(SubMCadastros, QStringLiteral("Produtos"), produtos);
  const QList<std::pair<QString, Operacao>> cadProdutosOcultos = {
      {QStringLiteral("Ingredientes"), semDono("TfrmConsComposicao")},
      {QStringLiteral("Opcionais"), semDono("TfrmConsOpcionais")},
      {QStringLiteral("Unidades"), semDono("TfrmConsUnidade")},
      {QStringLiteral("Setor de Estoque"), semDono("TfrmConsSetor")},
      {QStringLiteral("Promoções"), semDono("TfrmConsPromocao")},
      {QStringLiteral("KIT"), semDono("TfrmCadastrarKIT")},
      {QStringLiteral("Pacotes"), semDono("TfrmPacote")},
      {QStringLiteral("Atualizar NCM´s"), semDono("TfrmIBPT")},
  };
  for (const auto& [texto, op] : cadProdutosOcultos) entrada(SubMCadastros, texto, op)->setVisible(false);
  entrada(pnCadDados, QStringLiteral("Mesas"), semDono("TfrmCadastrarMesa"));
  entrada(pnCadDados, QStringLiteral("Terminais"), semDono("TfrmCadastroTerminal"));
  entrada(pnCadDados, QStringLiteral("Empresa"), empresa);
  entrada(pnCadDados, QStringLiteral("Revenda"), revenda);

  // "Módulos": the sales.
  entrada(pnVendas, QStringLiteral("Mesas"), mesa);
  entrada(pnVendas, QStringLiteral("Delivery"), delivery);
  entrada(pnVendas, QStringLiteral("Balcão"), balcao);
  entrada(pnVendas, QStringLiteral("PDV"), pdv);
  entrada(pnVendas, QStringLiteral("NFe"), nfe);
  entrada(pnVendas, QStringLiteral("NFCe"), nfce);
  entrada(pnVendas, QStringLiteral("Reimprimir"), consulta);
  entrada(pnVendas, QStringLiteral("Cancelar"), doJanela("TfrmReimpressaoCupom", {QStringLiteral("C")}));
  entrada(pnVendas, QStringLiteral("Orçamento"), doJanela("TfrmOrcamento", {0}));
  entrada(pnVendas, QStringLiteral("Touch"), doJanela("TfrmVendaTouch"));

  // Operations on stock and products.
  entradaSubmenu(pnOperacoes, QStringLiteral("Estoque >"), SubMOpEstoque);
  entradaSubmenu(pnOperacoes, QStringLiteral("Produtos >"), SubMOpProdutos);
  const Operacao movimentacao = doJanela("TfrmMovimentoEstoque", {QStringLiteral("M"), 0});
  const Operacao transferencia = semDono("TfrmTransferenciaestoque");
  const Operacao ajuste = rel("relatorio_estoque_ajuste", semDono("TfrmAjusteestoque"));
  const Operacao nfeEntrada = semDono("TfrmControleNotaFiscalEntrada");
  entrada(SubMOpEstoque, QStringLiteral("Movimentação"), movimentacao);
  entrada(SubMOpEstoque, QStringLiteral("Transferência"), transferencia);
  entrada(SubMOpEstoque, QStringLiteral("Ajuste"), ajuste);
  entrada(SubMOpEstoque, QStringLiteral("NFe Entrada (Compras)"), nfeEntrada);
  const Operacao reajuste = doJanela("TfrmProdutoReajustePreco");
  const Operacao ajusteNcm = semDono("TfrmAtualizarNCM_Produtos");
  const Operacao ajusteFiscal = semDono("TfrmAtualizarFiscal");
  entrada(SubMOpProdutos, QStringLiteral("Reajuste de Preços"), reajuste);
  entrada(SubMOpProdutos, QStringLiteral("Ajuste NCM/CEST"), ajusteNcm);
  entrada(SubMOpProdutos, QStringLiteral("Ajuste Informações Fiscal"), ajusteFiscal);

  // Finance and the cash register.
  const Operacao vales = semDono("TfrmVales");
  const Operacao contasPagar = doJanela("TfrmControleContasPagar");
  const Operacao contasReceber = doJanela("TfrmControleContasReceberFiado");
  entradaSubmenu(pnFinanceiro, QStringLiteral("Caixa >"), pnCaixaSM);
  btVales = entrada(pnFinanceiro, QStringLiteral("Vales"), vales, "btVales");
  entrada(pnFinanceiro, QStringLiteral("Contas a Pagar"), contasPagar);
  entrada(pnFinanceiro, QStringLiteral("Contas a Receber"), contasReceber);
  entrada(pnCaixaSM, QStringLiteral("Abrir"), abrirCaixa);
  entrada(pnCaixaSM, QStringLiteral("Fechar"), fecharCaixa);
  entrada(pnCaixaSM, QStringLiteral("Suprimento"), suprimento);
  entrada(pnCaixaSM, QStringLiteral("Sangria / Suprimento"), sangria);
  entrada(pnCaixaSM, QStringLiteral("Alternar"), alternarCaixa);

  // Reports (each behind its right) and charts.
  for (const auto& [texto, sub] : {std::pair{"Produtos >", SubMRelProdutos}, std::pair{"Clientes >", SubMClientes},
                                   std::pair{"Vendas >", SubMVendas}, std::pair{"Estoque >", SubMEstoque},
                                   std::pair{"Financeiro >", SubMFinanceiro}, std::pair{"Fiscal >", SubMFiscal},
                                   std::pair{"Entregas >", SubMEntregas}, std::pair{"Registros >", SubMRegistros},
                                   std::pair{"Gráficos de Vendas >", SubMGVendas},
                                   std::pair{"Gráficos de Clientes >", SubMGClientes}})
    entradaSubmenu(pnRelatorios, QString::fromUtf8(texto), sub);

  // One report command: its caption in the side panel and in the classic menu.
  struct Relatorio {
    const char* painel;
    const char* menu;
    Operacao op;
  };
  const std::vector<Relatorio> relProdutos = {
      {"Vendidos", "Vendidos", rel("relatorio_produtos_vendidos", semDono("TfrmRelatorioProdutosVendidos"))},
      {"Inventário", "Inventário", rel("relatorio_produtos_inventario", semDono("TfrmRelatorioInventario"))},
      {"Etiqueta", "Etiqueta", semDono("TfrmEtiquetaProduto")},
  };
  const std::vector<Relatorio> relClientes = {
      {"Aniversariantes", "Aniversariantes",
       rel("relatorio_clientes_aniversariantes", doJanela("TfrmRelatorioAniversariantes"))},
      {"Crédito", "Crédito", rel("relatorio_clientes_credito", doJanela("TfrmRelatorioMovimentoContaCliente"))},
  };
  const std::vector<Relatorio> relVendas = {
      {"Encomendas", "Encomendas", rel("relatorio_vendas_encomendas", semDono("TfrmRelatorioEncomendas"))},
      {"Mensal", "Mensal", rel("relatorio_vendas_mensal", semDono("TfrmRelatorioVendasAnual"))},
      {"Diárias", "Diárias", rel("relatorio_vendas_diarias", semDono("TfrmRelatorioVendasDiaria"))},
      {"Histórico", "Histórico", rel("relatorio_vendas_historico", doJanela("TfrmRelatorioHistoricoVendasCliente"))},
      {"Por Guia", "Por Guia", [] { RelatorioVendasGuia(); }},
      {"Por Entregador", "Por Entregador", rel("relatorio_pessoas_entregador", semDono("TfrmRelatorioEntregador"))},
      {"Por Garçom", "Por Garçom", porGarcom},
      {"Por Vendedores", "Por Vendedores", rel("relatorio_pessoas_vendedores", semDono("TfrmRelatorioVendasVendedores"))},
      {"Por Clientes", "Por Clientes", rel("relatorio_pessoas_clientes", semDono("TfrmRelatorioVendasClientes"))},
      {"Diversos", "Diversos", rel("relatorio_vendas_diversos", doJanela("TfrmRelatorioVendas", {19}))},
      {"Taxa e Serviço", "Taxa e Serviços", rel("relatorio_taxa_servico", doJanela("TfrmRelatorioVendas", {4}))},
  };
  const std::vector<Relatorio> relEstoque = {
      {"Atual", "Atual", rel("relatorio_estoque_atual", doJanela("TfrmRelatorioEstoque", {0}))},
      {"Mínimo", "Mínimo", rel("relatorio_estoque_minimo", doJanela("TfrmRelatorioEstoque", {6}))},
      {"Listagem", "Listagem", rel("relatorio_estoque_listagem", doJanela("TfrmRelatorioEstoque", {0}))},
      {"Histórico", "Histórico", rel("relatorio_estoque_historico", semDono("TfrmRelatorioHistoricoEstoque"))},
      {"Listagem est. Mínimo", "Listagem est. Mínimo", semDono("TfrmRelatorioEstoqueMinimo")},
  };
  const Operacao relSangria = rel("relatorio_sangria", semDono("TfrmRelatorioSangriaSuprimento"));
  const std::vector<Relatorio> relFinanceiro = {
      {"Total por Pagamento", "Total por Pagamento",
       rel("relatorio_listagem_pagamentos", semDono("TfrmRelatorioListagemPagamentos"))},
      {"Detalhe de Pagamentos ", "Detalhe de Pagamentos ", rel("relatorio_pagamentos", semDono("TfrmRelatorioCaixaItem"))},
      {"Sangria", "Sangria / Suprimento", relSangria},
      {"Suprimento", "Suprimento", rel("relatorio_suprimento", semDono("TfrmRelatorioSangriaSuprimento"))},
      {"Movimento de Caixa", "Caixa", rel("relatorio_movimentacao_caixa", semDono("TfrmRelatorioCaixa"))},
      {"Curva ABC", "Curva ABC", rel("relatorio_curva", doJanela("TfrmRelatorioABC"))},
      {"ABC de Pagamentos", "ABC de Pagamentos", rel("relatorio_abc_pagamentos", doJanela("TfrmRelatorioABCPagamentos"))},
      {"Detalhamento Recebimentos à Prazo", "Detalhamento Recebimentos à Prazo", semDono("TfrmRelatorioRecebimentosFiado")},
  };
  const std::vector<Relatorio> relFiscal = {
      {"Envio de XML", "Envio de XML", rel("relatorio_envio_xml", doJanela("TfrmEnvioCFe"))},
      {"Notas Emitidas", "Notas Emitidas", rel("relatorio_notas_emitidas", doJanela("TfrmRelatorioVendas", {7}))},
      {"Canceladas", "Canceladas", rel("relatorio_canceladas", doJanela("TfrmRelatorioVendas", {8}))},
      {"NFe", "NFe", rel("relatorio_nfe", [] {})},
  };
  const std::vector<Relatorio> relEntregas = {
      {"Por Entregador", "Por Entregador",
       rel("relatorio_entregas_entregador", semDono("TfrmRelatorioEntregasPorEntregador"))},
  };
  const std::vector<Relatorio> relRegistros = {
      {"Scripts", "Scripts", rel("relatorio_registro_comissao", semDono("TfrmRelatorioScripts"))},
      {"Comissão", "Comissão", rel("relatorio_registro_comissao", semDono("TfrmRelatorioComissoes"))},
      {"Descontos", "Descontos", rel("relatorio_registro_descontos", semDono("TfrmRelatorioDescontos"))},
      {"Transf. Itens", "Transf. Itens", rel("relatorio_registro_trans_item", semDono("TfrmRelatorioHistoricoTransfItem"))},
      {"Trans. Mesas", "Transf. Mesas",
       rel("relatorio_registro_trans_mesas", semDono("TfrmRelatorioHistoricoTransfMesas"))},
      {"Lançamentos", "Lançamentos", rel("relatorio_registro_lancamentos", semDono("TfrmRelatorioPedidos"))},
      {"Cancelamento", "Cancelamentos",
       rel("relatorio_registro_cancelamento", semDono("TfrmRelatorioProdutosCancelados"))},
  };
  const std::vector<Relatorio> grafVendas = {
      {"Produtos Mais Vendidos", "Produtos Mais Vendidos", grafico(0)},
      {"Produtos Menos Vendidos", "Produtos Menos Vendidos", grafico(1)},
      {"Lucro de Produtos", "Lucro de Produtos", grafico(3)},
  };
  const std::vector<Relatorio> grafClientes = {{"Melhores Clientes", "Melhores Clientes", grafico(2)}};

  // The side panel's entries of a list, by caption (for the members that name them).
  std::vector<std::pair<QString, QToolButton*>> entradasRelatorio;
  auto preencher = [&](QFrame* painel, const std::vector<Relatorio>& lista) {
    for (const Relatorio& r : lista)
      entradasRelatorio.emplace_back(painel->objectName() + QLatin1Char('|') + QString::fromUtf8(r.painel),
                                     entrada(painel, QString::fromUtf8(r.painel), r.op));
  };
  preencher(SubMRelProdutos, relProdutos);
  preencher(SubMClientes, relClientes);
  preencher(SubMVendas, relVendas);
  preencher(SubMEstoque, relEstoque);
  preencher(SubMFinanceiro, relFinanceiro);
  preencher(SubMFiscal, relFiscal);
  preencher(SubMEntregas, relEntregas);
  preencher(SubMRegistros, relRegistros);
  preencher(SubMGVendas, grafVendas);
  preencher(SubMGClientes, grafClientes);
  auto entradaRelatorio = [&](const char* chave) {
    const QString k = QString::fromUtf8(chave);
    for (const auto& [nome, b] : entradasRelatorio)
      if (nome == k) return b;
    return static_cast<QToolButton*>(nullptr);
  };
  btRelatorioInventario = entradaRelatorio("SubMRelProdutos|Inventário");
  btRelatorioEtiqueta = entradaRelatorio("SubMRelProdutos|Etiqueta");
  btVendasVendedor = entradaRelatorio("SubMVendas|Por Vendedores");
  btVendasGuia = entradaRelatorio("SubMVendas|Por Guia");
  btRelatorioInventario->setObjectName(QStringLiteral("btRelatorioInventario"));
  btRelatorioEtiqueta->setObjectName(QStringLiteral("btRelatorioEtiqueta"));
  btVendasVendedor->setObjectName(QStringLiteral("btVendasVendedor"));
  btVendasGuia->setObjectName(QStringLiteral("btVendasGuia"));
  for (QToolButton* b : {btVales, btVendasVendedor, btVendasGuia}) b->hide();

  // Settings and tools.
  const Operacao impressoras = [this] {
    AbrirTela(QStringLiteral("TfrmConfiguracaoImpressoras"), this, {-1},
              [](QDialog& f) { f.setProperty("ModoImpressora", true); });
  };
  const Operacao reindexar = [] { frmmenu().ganchos().ReindexaTabelasVenda(); };
  const Operacao meuIp = semDono("TfrmInfoPc");
  const Operacao executarScript = [this] { abrirSeIdentificado(QStringLiteral("TfrmExecutarScript"), {}); };
  const Operacao ligacaoIfood = semDono("TfrmLigacaoIfood");
  const Operacao configNfce = [this] {
    AbrirTela(QStringLiteral("TfrmConfigNFCE"), nullptr, {}, [](QDialog& f) {
      if (QObject* topo = f.findChild<QObject*>(QStringLiteral("pnTopo")))
        topo->setProperty("text", QStringLiteral("MICRO: ") + NomeTerminal());
    });
  };
  const Operacao painelChamada = semDono("TfrmPainelChamada");
  const Operacao appPainel = [] { frmmenu().ganchos().ReiniciarPainelChamada(); };
  const Operacao painelSenha = [this] {
    // Shown without waiting; the main window owns it.
    QDialog* painel = CriarFormulario(QStringLiteral("TfrmPainel"), this).release();
    painel->setAttribute(Qt::WA_DeleteOnClose);
    painel->show();
  };
  const Operacao balancaToledo = [] { ExportaArquivoBalanca(QStringLiteral("T")); };
  const Operacao balancaFilizola = [] { ExportaArquivoBalanca(QStringLiteral("F")); };
  const Operacao importarProdutos = semDono("TfrmImportarProdutosMarvesk");
  const Operacao importarClientes = semDono("TfrmImportadorClientes");
  const Operacao registrarDlls = [this] { RegistrarDllsClick(); };
  entrada(pnParametros, QStringLiteral("Configurações"), configuracoes);
  entrada(pnParametros, QStringLiteral("Impressoras"), impressoras);
  entrada(pnParametros, QStringLiteral("Realizar Backup"), backup);
  entrada(pnParametros, QStringLiteral("Reindexar Base"), reindexar);
  entrada(pnParametros, QStringLiteral("Resetar Sync"), resetarSync);
  entrada(pnParametros, QStringLiteral("Meu IP"), meuIp);
  entrada(pnParametros, QStringLiteral("Executar Script"), executarScript);
  entrada(pnParametros, QStringLiteral("Ligação Pagamentos IFOOD"), ligacaoIfood);
  entrada(pnParametros, QStringLiteral("Configuração NFC-E"), configNfce);
  entrada(pnUtilitarios, QStringLiteral("Painel de Chamada"), painelChamada);
  entrada(pnUtilitarios, QStringLiteral("Aplicativo Painel de Chamada"), appPainel);
  entrada(pnUtilitarios, QStringLiteral("Painel de Senha"), painelSenha);
  entrada(pnUtilitarios, QStringLiteral("Exportar Balança TOLEDO"), balancaToledo);
  entrada(pnUtilitarios, QStringLiteral("Exportar Balança FILIZOLA"), balancaFilizola);
  entrada(pnUtilitarios, QStringLiteral("Importação de Produtos"), importarProdutos);
  entrada(pnUtilitarios, QStringLiteral("Importação de Clientes"), importarClientes);
  entrada(pnUtilitarios, QStringLiteral("Forçar Atualização"), atualizacao);
  entrada(pnUtilitarios, QStringLiteral("Registrar Dlls"), registrarDlls);

  // ----- the classic main menu: its groups hold the same commands
  Menu = new QMenu(this);
  Menu->setObjectName(QStringLiteral("Menu"));
  auto grupo = [this](QMenu* dono, const char* nome, const QString& titulo) {
    QMenu* g = dono->addMenu(titulo);
    g->setObjectName(QLatin1String(nome));
    return g;
  };
  Caixa1 = grupo(Menu, "Caixa1", QStringLiteral("Caixa"));
  Vendas1 = grupo(Menu, "Vendas1", QStringLiteral("Vendas"));
  Operacoes1 = grupo(Menu, "Operacoes1", QStringLiteral("Operações"));
  Financeiro1 = grupo(Menu, "Financeiro1", QStringLiteral("Financeiro"));
  Cadastros1 = grupo(Menu, "Cadastros1", QStringLiteral("Cadastros"));
  Relatorios1 = grupo(Menu, "Relatorios1", QStringLiteral("Relatórios"));
  Graficos1 = grupo(Menu, "Graficos1", QStringLiteral("Gráficos"));
  Parametros1 = grupo(Menu, "Parametros1", QStringLiteral("Parâmetros"));
  Utilitarios1 = grupo(Menu, "Utilitarios1", QStringLiteral("Utilitários"));
  Sair1 = grupo(Menu, "Sair1", QStringLiteral("Sair"));

  item(Caixa1, QStringLiteral("Abertura"), abrirCaixa);
  item(Caixa1, QStringLiteral("Fechamento"), fecharCaixa);
  item(Caixa1, QStringLiteral("Suprimento"), suprimento);
  item(Caixa1, QStringLiteral("Sangria"), sangria);
  item(Caixa1, QStringLiteral("Selecionar Caixa"), alternarCaixa);

  M1 = item(Vendas1, QStringLiteral("Mesas"), mesa, "M1");
  item(Vendas1, QStringLiteral("Delivery"), delivery);
  B1 = item(Vendas1, QStringLiteral("Balcão"), balcao, "B1");
  item(Vendas1, QStringLiteral("PDV"), pdv);
  item(Vendas1, QStringLiteral("NFe"), nfe);
  item(Vendas1, QStringLiteral("NFCe"), nfce);
  item(Vendas1, QStringLiteral("Reimprimir"), consulta);
  item(Vendas1, QStringLiteral("Cancelar"), doJanela("TfrmReimpressaoCupom", {QStringLiteral("C")}));
  item(Vendas1, QStringLiteral("Orçamento"), doJanela("TfrmOrcamento", {0}));
  item(Vendas1, QStringLiteral("Touch"), doJanela("TfrmVendaTouch"));

  QMenu* opEstoque = grupo(Operacoes1, "Estoque1", QStringLiteral("Estoque"));
  item(opEstoque, QStringLiteral("Movimentação"), movimentacao);
  item(opEstoque, QStringLiteral("Transferência"), transferencia);
  item(opEstoque, QStringLiteral("Ajuste"), ajuste);
  item(opEstoque, QStringLiteral("NFe Entrada"), nfeEntrada);
  QMenu* opProdutos = grupo(Operacoes1, "Produtos1", QStringLiteral("Produtos"));
  item(opProdutos, QStringLiteral("Reajuste de Preços"), reajuste);
  item(opProdutos, QStringLiteral("Ajuste NCM/CEST"), ajusteNcm);
  item(opProdutos, QStringLiteral("Ajuste Informações Fiscal"), ajusteFiscal);

  item(Financeiro1, QStringLiteral("Vales"), vales);
  item(Financeiro1, QStringLiteral("Contas a Pagar"), contasPagar);
  item(Financeiro1, QStringLiteral("Contas a Receber"), contasReceber);

  item(Cadastros1, QStringLiteral("Categorias"), doJanela("TfrmConsCategoria"));
  item(Cadastros1, QStringLiteral("Produtos"), produtos);
  I1 = item(Cadastros1, QStringLiteral("Ingredientes"), semDono("TfrmConsComposicao"), "I1");
  O2 = item(Cadastros1, QStringLiteral("Opcionais"), semDono("TfrmConsOpcionais"), "O2");
  for (const auto& [texto, op] : cadProdutosOcultos)
    if (texto != QLatin1String("Ingredientes") && texto != QLatin1String("Opcionais")) item(Cadastros1, texto, op);
  item(Cadastros1, QStringLiteral("Clientes"), doJanela("TfrmConsCliente"));
  item(Cadastros1, QStringLiteral("Fornecedores"), doJanela("TfrmConsFornecedor"));
  item(Cadastros1, QStringLiteral("Usuários"), doJanela("TfrmConsultaUsuarios"));
  item(Cadastros1, QStringLiteral("Terceiros"), doJanela("TfrmConsultaUsuariosTerceiros"));
  item(Cadastros1, QStringLiteral("Cidades"), doJanela("TfrmConsCidade"));
  item(Cadastros1, QStringLiteral("Bairros"), doJanela("TfrmConsBairro"));
  item(Cadastros1, QStringLiteral("Formas de Pagamento"), doJanela("TfrmConsFormaPgto"));
  for (const auto& [texto, op] : cadFinanceiroOcultos) item(Cadastros1, texto, op);
  M4 = item(Cadastros1, QStringLiteral("Mesas"), semDono("TfrmCadastrarMesa"), "M4");
  item(Cadastros1, QStringLiteral("Terminais"), semDono("TfrmCadastroTerminal"));
  item(Cadastros1, QStringLiteral("Empresa"), empresa);
  item(Cadastros1, QStringLiteral("Revenda"), revenda);

  auto itensRelatorio = [&](QMenu* g, const std::vector<Relatorio>& lista) {
    for (const Relatorio& r : lista) item(g, QString::fromUtf8(r.menu), r.op);
  };
  itensRelatorio(grupo(Relatorios1, "RelProdutos1", QStringLiteral("Produtos")), relProdutos);
  itensRelatorio(grupo(Relatorios1, "RelClientes1", QStringLiteral("Clientes")), relClientes);
  QMenu* relVendas1 = grupo(Relatorios1, "RelVendas1", QStringLiteral("Vendas"));
  itensRelatorio(relVendas1, relVendas);
  itensRelatorio(grupo(Relatorios1, "RelEstoque1", QStringLiteral("Estoque")), relEstoque);
  itensRelatorio(grupo(Relatorios1, "RelFinanceiro1", QStringLiteral("Financeiro")), relFinanceiro);
  itensRelatorio(grupo(Relatorios1, "RelFiscal1", QStringLiteral("Fiscal")), relFiscal);
  itensRelatorio(grupo(Relatorios1, "RelEntregas1", QStringLiteral("Entregas")), relEntregas);
  QMenu* relRegistros1 = grupo(Relatorios1, "RelRegistros1", QStringLiteral("Registros"));
  itensRelatorio(relRegistros1, relRegistros);
  itensRelatorio(Graficos1, grafVendas);
  itensRelatorio(Graficos1, grafClientes);
  auto itemDoGrupo = [](QMenu* g, const QString& texto) {
    const QList<QAction*> itens = g->actions();
    const auto it = std::find_if(itens.begin(), itens.end(), [&](QAction* a) { return a->text() == texto; });
    return it == itens.end() ? nullptr : *it;
  };
  G2 = itemDoGrupo(relVendas1, QStringLiteral("Por Garçom"));
  H2 = itemDoGrupo(relRegistros1, QStringLiteral("Transf. Mesas"));
  H3 = itemDoGrupo(relRegistros1, QStringLiteral("Transf. Itens"));
  G2->setObjectName(QStringLiteral("G2"));
  H2->setObjectName(QStringLiteral("H2"));
  H3->setObjectName(QStringLiteral("H3"));

  item(Parametros1, QStringLiteral("Configurações"), configuracoes);
  item(Parametros1, QStringLiteral("Impressoras"), impressoras);
  item(Parametros1, QStringLiteral("Realizar Backup"), backup);
  item(Parametros1, QStringLiteral("Reindexar Base"), reindexar);
  item(Parametros1, QStringLiteral("Reiniciar TremolinServer"), resetarSync);
  item(Parametros1, QStringLiteral("Meu IP"), meuIp);
  item(Parametros1, QStringLiteral("Executar Script"), executarScript);
  item(Parametros1, QStringLiteral("Ligação Pagamentos IFOOD"), ligacaoIfood);
  item(Parametros1, QStringLiteral("Configuração NFC-E"), configNfce);

  item(Utilitarios1, QStringLiteral("Painel de Chamada"), painelChamada);
  item(Utilitarios1, QStringLiteral("Aplicativo Painel de Chamada"), appPainel);
  item(Utilitarios1, QStringLiteral("Painel de Senha"), painelSenha);
  item(Utilitarios1, QStringLiteral("Exportar Balança TOLEDO"), balancaToledo);
  item(Utilitarios1, QStringLiteral("Exportar Balança FILIZOLA"), balancaFilizola);
  item(Utilitarios1, QStringLiteral("Importação de Produtos"), importarProdutos);
  item(Utilitarios1, QStringLiteral("Importação de Clientes"), importarClientes);
  item(Utilitarios1, QStringLiteral("Forçar Atualização"), atualizacao);
  item(Utilitarios1, QStringLiteral("Registrar Dlls"), registrarDlls);

  item(Sair1, QStringLiteral("Finalizar Sistema"), sair);

  // ----- the command bar: never shown, its visible commands keep their keys
  dxBarManager1Bar1 = new QToolBar(this);
  dxBarManager1Bar1->setObjectName(QStringLiteral("dxBarManager1Bar1"));
  dxBarManager1Bar1->hide();
  btMesa = comandoBarra("btMesa", QStringLiteral("Mesas"), QKeySequence(Qt::Key_F2), mesa);
  btDelivery = comandoBarra("btDelivery", QStringLiteral("Delivery"), QKeySequence(Qt::Key_F3), delivery);
  btBalcao = comandoBarra("btBalcao", QStringLiteral("Balcão"), QKeySequence(Qt::Key_F4), balcao);
  btPdv = comandoBarra("btPdv", QStringLiteral("PDV"), QKeySequence(Qt::Key_F5), pdv);
  btTouch = comandoBarra("btTouch", QStringLiteral("Touch"), QKeySequence(), doJanela("TfrmVendaTouch"));
  btNfe = comandoBarra("btNfe", QStringLiteral("NFe"), QKeySequence(), nfe);
  btProdutos = comandoBarra("btProdutos", QStringLiteral("Produtos"), QKeySequence(), produtos);
  btLogOff = comandoBarra("btLogOff", QStringLiteral("LogOff"), QKeySequence(), [] { btLogOffClick(); });
  btSuporte = comandoBarra("btSuporte", QStringLiteral("Suporte"), QKeySequence(), [this] { SuporteClick(); });
  acAbrirGaveta = new QAction(QStringLiteral("Abrir Gaveta"), this);
  acAbrirGaveta->setObjectName(QStringLiteral("acAbrirGaveta"));
  acAbrirGaveta->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(acAbrirGaveta, &QAction::triggered, this, [this] { executar([this] { acAbrirGavetaExecute(); }); });
  comandosTeclado_.push_back(acAbrirGaveta);
}

void Tfrmmenu::montarAcessoRapido() {
  auto* linha = new QHBoxLayout;
  linha->setSpacing(18);
  linha->setContentsMargins(0, 20, 0, 0);
  const QColor cor = kCorBarra;
  auto painel = [&](TPainelAtalho*& membro, const char* nome, const QString& legenda, IconeMenu icone,
                    const Operacao& op) {
    membro = new TPainelAtalho(pnl_central, nome, legenda, DesenharIcone(icone, 56, cor));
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
  teclas_ = new PreVisualizacaoTeclas(this, [this](QObject*, int& Key, Qt::KeyboardModifiers Shift, bool pressionada) {
    if (pressionada) FormKeyDown(Key, Shift);
  });
}

// ================================================================ menus and quick access

void Tfrmmenu::OcultarMenuItens(QMenu* menu, bool ocultar) {
  if (!menu) return;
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
  for (TPainelAtalho* p : {PnlVenda, PnlMesa, PnlDelivery, PnlPdv, PnlNfe, PnlNfce, PnlConsulta, PnlZandriWeb}) p->hide();
  const bool nfe = LerUtilizaNFe();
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
  }
}

// ================================================================ side-menu mechanics

QFrame* Tfrmmenu::PainelSegundoNivel(int Tag) const {
  switch (Tag) {
    case 901: return SubMRelProdutos;
    case 902: return SubMClientes;
    case 903: return SubMVendas;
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
  for (const auto& [painel, tag] : paineisComTag_)
    if (tag > 900) painel->hide();
  if (QFrame* p = PainelSegundoNivel(Tag)) prc_focar(p);
}

void Tfrmmenu::OcultarPaineis() {
  for (const auto& [painel, tag] : paineisComTag_)
    if (tag != 0) painel->hide();
  badge->hide();
}

void Tfrmmenu::prc_focar(QWidget* painel) {
  painel->show();
  painel->raise();
}

void Tfrmmenu::prc_focar_botao(QToolButton* Botao) {
  const QPoint origem = Botao->mapTo(this, QPoint(0, 0));
  pnl_barra_botao->setGeometry(origem.x(), origem.y() + Botao->height() - 4, Botao->width(), 4);
  prc_focar(pnl_barra_botao);
  badge->setGeometry(origem.x(), origem.y(), 4, Botao->height());
  prc_focar(badge);
  QFont f = Botao->font();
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
    if (t != tag) {
      painel->hide();
      continue;
    }
    painel->adjustSize();
    painel->move(origem.x(), origem.y() + kAlturaBarra);
    prc_focar(painel);
  }
  prc_focar_botao(Botao);
}

void Tfrmmenu::SpeedButton25MouseEnter(QToolButton* Botao) { prc_controlar_menu(Botao, true); }

void Tfrmmenu::SpeedButton25MouseLeave(QToolButton* Botao) {
  QFont f = Botao->font();
  f.setBold(false);
  Botao->setFont(f);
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
    segundo->move(painel->x() + painel->width(), entrada->y() + 65);
  }
  OcultaMenus(tag);
}

bool Tfrmmenu::eventFilter(QObject* alvo, QEvent* evento) {
  const QEvent::Type tipo = evento->type();
  if (tipo != QEvent::Enter && tipo != QEvent::Leave) return QMainWindow::eventFilter(alvo, evento);
  auto* botao = qobject_cast<QToolButton*>(alvo);
  const bool botaoMenu = botao && std::find(botoesMenu_.begin(), botoesMenu_.end(), botao) != botoesMenu_.end();
  if (tipo == QEvent::Enter) {
    if (alvo == this)
      FormMouseEnter();
    else if (alvo == PnlPrincipal || alvo == pnl_central || alvo == Panel6)
      PnlPrincipalMouseEnter();
    else if (botaoMenu)
      SpeedButton25MouseEnter(botao);
    else if (botao)
      EntradaMenuMouseEnter(botao);
  } else if (botaoMenu) {
    SpeedButton25MouseLeave(botao);
    // Leaving a menu button for the bar itself is pointing at the top bar.
    const QPoint aqui = Panel6->mapFromGlobal(QCursor::pos());
    if (Panel6->rect().contains(aqui) && !Panel6->childAt(aqui)) PnlPrincipalMouseEnter();
  }
  return QMainWindow::eventFilter(alvo, evento);
}

// ================================================================ keys

void Tfrmmenu::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  const Qt::KeyboardModifiers mods = Shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const QKeySequence tecla(QKeyCombination(mods, Qt::Key(Key)));
  for (QAction* a : comandosTeclado_) {
    if (a->shortcut() != tecla) continue;
    if (a->isVisible()) {
      Key = 0;
      a->trigger();
    }
    return;
  }
  if (mods == Qt::ControlModifier && Key == Qt::Key_R) {
    Key = 0;
    bordaRedimensionavel_ = true;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    statusBar()->setSizeGripEnabled(true);
    return;
  }
  if (mods == Qt::NoModifier && (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Escape)) {
    const bool avancar = Key != Qt::Key_Escape;
    Key = 0;
    focusNextPrevChild(avancar);
  }
}

// ================================================================ commands

void Tfrmmenu::executar(const Operacao& op) {
  OcultarPaineis();
  ExecutarProtegido(op);
}

Tfrmmenu::Operacao Tfrmmenu::tela(const QString& classe, bool doJanela, const QVariantList& args) {
  return [this, classe, doJanela, args] { AbrirTela(classe, doJanela ? this : nullptr, args); };
}

Tfrmmenu::Operacao Tfrmmenu::relatorio(const char* direito, const Operacao& op) {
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
  if (!IdentificarUsuario(QStringLiteral("b_acesso_configuracao"), identificado)) return;
  AbrirTela(classe, nullptr, args);
}

void Tfrmmenu::VerificaPermissaoAcesso(bool flag) { ::VerificaPermissaoAcesso(flag); }

void Tfrmmenu::abrirVenda(const QString& classe) {
  carregaCaixaUsuario();
  VerificaCaixaAberto();
  if (Projeto.iIDCaixa > 0) AbrirTela(classe, nullptr);
}

void Tfrmmenu::btMesaClick() {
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
  if (senha.ShowModal() != 1) return;
  AbrirTela(QStringLiteral("TfrmConfiguracao"), nullptr, {-1});
  // What the settings may have changed.
  MenuServices& menu = frmmenu();
  menu.ReabrirEmpresa();
  AlternaLojaRestaurante();
  carregaCaixaUsuario();
  menu.ganchos().AtualizarBarraStatus();
  Projeto.ConfigTamanhoGrid = LerTamanhoGradeMesas();
  ConfigurarAtalhosPrincipais();
}

void Tfrmmenu::ImgUpdateClick() {
  auto pergunta = CriarFormulario(QStringLiteral("TfrmOpcaoAtualizacao"), nullptr);
  ExibirModal(*pergunta);
  // FOpcao 0: the user chose "SIM".
  const QVariant opcao = pergunta->property("FOpcao");
  if (opcao.isValid() && opcao.toInt() == 0) frmmenu().ganchos().AtualizarVersao(false);
}

void Tfrmmenu::Image3Click() {
  if (Pergunta(QStringLiteral("Confirma a geração do Backup?"))) frmmenu().ganchos().GerarBackupBanco(true);
}

void Tfrmmenu::Image2Click() { setWindowState(windowState() | Qt::WindowMinimized); }

void Tfrmmenu::Image4Click() { ConfirmarSaida(); }

void Tfrmmenu::Image5Click() {
  const QString endereco = enderecoPortalWeb();
  const QUrl url(endereco, QUrl::StrictMode);
  // Only a web address is handed to the browser.
  if (!url.isValid() || url.host().isEmpty() ||
      (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
    ui::Aviso(QStringLiteral("Endereço do portal inválido: \"%1\". Verifique config.ini [INSTALACAO] PORTAL_WEB.")
                  .arg(endereco));
    return;
  }
  IniciarPrograma(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

void Tfrmmenu::ResetarSyncClick() {
  const QString arquivo = arquivoPrograma(ProgramaExterno::Sincronizador);
  EncerrarProcesso(QFileInfo(arquivo).fileName());
  if (existeArquivo(arquivo)) IniciarPrograma(arquivo);
}

void Tfrmmenu::SuporteClick() {
  const QString arquivo = arquivoPrograma(ProgramaExterno::Suporte);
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
  if (!permissaoRelatorio(QStringLiteral("relatorio_pessoas_guia"))) return;
  abrirTela(LerMesasGuiaComissaoPerso() ? QStringLiteral("TfrmRelatorioVendasGuiaPersonalizado")
                                        : QStringLiteral("TfrmRelatorioVendasGuia"),
            nullptr, {}, {});
}
