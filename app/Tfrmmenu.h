#pragma once
// The main window of Kestrova. It lives for the whole process; what it offers
// the rest of the program (connection, company query, settings stores,
// exception hook ...) is held by MenuServices (frmmenu()), to which it
// delegates. Creating it (FormCreate) connects, upgrades the schema, checks the
// company data, moves the older settings stores, registers the terminal and
// signs the user in; showing it (FormShow) loads the company and the cash
// session, writes the information line and arranges the screen.
//
// The window is a launcher: every screen of the program is opened from it.
// Its command surfaces:
//   - the top bar (Panel6): the menu buttons, of which only "Cadastros" is
//     shown, and the icons update, backup, settings, minimise, exit and web portal;
//   - the drop-down panels, one per menu button (the panel whose tag is the
//     button's), and the second-level panels (tags 901 to 920) that an entry
//     ending in " >" opens beside its menu; pointing at a menu button opens its
//     panel, pointing at the window background or the top bar closes them all;
//   - the quick access (pnl_central, "Acesso Rápido"), arranged by line of
//     business and CKUTILIZANFE;
//   - the classic main menu (Menu) and the command bar, never shown: their
//     commands run when reached, and the command bar's keep their keys
//     (F2 "Mesas", F3 "Delivery", F4 "Balcão", F5 "PDV"; Ctrl+G the drawer).
// A command is the same operation wherever it is offered. A screen opens by
// its class name through the form factory (CriarFormulario + ExibirModal); a
// class nobody registered yet says "Formulário ... não disponível". Routines
// of other parts of the program run through the main form's hooks. Every
// command runs as a handler of the message loop does (ExecutarProtegido): a
// refusal ends it quietly, any other error reaches the exception hook.
#include <QFrame>
#include <QMainWindow>
#include <QVariantList>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QDialog;
class QKeySequence;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class PreVisualizacaoTeclas;
namespace vvnSAT {
class TVUVeSATExtratoFR;
}

// A quick-access panel: an image with its caption under it. A click on either
// runs the panel's command (the two may differ: "Vabro Menu").
class TPainelAtalho : public QFrame {
 public:
  TPainelAtalho(QWidget* pai, const char* nome, const QString& legenda, const QPixmap& imagem);

  QLabel* Imagem = nullptr;
  QLabel* Legenda = nullptr;
  std::function<void()> OnImagemClick;
  std::function<void()> OnLegendaClick;

  void ImagemClick();
  void LegendaClick();

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;
};

class Tfrmmenu : public QMainWindow {
  Q_OBJECT
 public:
  explicit Tfrmmenu(QWidget* parent = nullptr);
  ~Tfrmmenu() override;

  // ----- the classic main menu (never shown; its items keep their state)
  QMenu* Menu = nullptr;
  // Its nine groups and "Sair" (CarregarDadosUsuario hides the nine).
  QMenu* Caixa1 = nullptr;
  QMenu* Vendas1 = nullptr;
  QMenu* Operacoes1 = nullptr;
  QMenu* Financeiro1 = nullptr;
  QMenu* Cadastros1 = nullptr;
  QMenu* Relatorios1 = nullptr;
  QMenu* Graficos1 = nullptr;
  QMenu* Parametros1 = nullptr;
  QMenu* Utilitarios1 = nullptr;
  QMenu* Sair1 = nullptr;
  QAction* M1 = nullptr;  // "Mesas" (Vendas)
  QAction* M4 = nullptr;  // "Mesas" (Cadastros)
  QAction* B1 = nullptr;  // "Balcão"
  QAction* I1 = nullptr;  // "Ingredientes"
  QAction* O2 = nullptr;  // "Opcionais"
  QAction* G2 = nullptr;  // "Por Garçom"
  QAction* H2 = nullptr;  // "Transf. Mesas"
  QAction* H3 = nullptr;  // "Transf. Itens"

  // ----- the command bar (never shown; visible commands keep their keys)
  QToolBar* dxBarManager1Bar1 = nullptr;
  QAction* btMesa = nullptr;      // F2
  QAction* btDelivery = nullptr;  // F3
  QAction* btBalcao = nullptr;    // F4
  QAction* btPdv = nullptr;       // F5
  QAction* btTouch = nullptr;
  QAction* btNfe = nullptr;
  QAction* btProdutos = nullptr;
  QAction* btLogOff = nullptr;
  QAction* btSuporte = nullptr;
  QAction* acAbrirGaveta = nullptr;  // Ctrl+G

  // The template CF-e receipt the main form owns (no template, no SAT
  // component linked; the sale paths print through their own receipts).
  vvnSAT::TVUVeSATExtratoFR* VUVeSATExtrato = nullptr;

  // ----- top bar
  QFrame* Panel6 = nullptr;
  QToolButton* btModulos = nullptr;     // "Módulos" (tag 2, not shown)
  QToolButton* btFinanceiro = nullptr;  // "Financeiro" (tag 4, not shown)
  QToolButton* btCadastros = nullptr;   // "Cadastros" (tag 5)
  QToolButton* btRelatorios = nullptr;  // "Relatórios" (tag 6, not shown)
  QToolButton* btAtualizar = nullptr;   // "Atualizar" (tag 8, not shown)
  QToolButton* ImgUpdate = nullptr;     // "Forçar Atualização"
  QToolButton* Image3 = nullptr;        // backup
  QToolButton* ImgConfig = nullptr;     // "Configurações"
  QToolButton* Image2 = nullptr;        // minimise
  QToolButton* Image4 = nullptr;        // exit
  QToolButton* Image5 = nullptr;        // web portal
  QFrame* pnl_barra_botao = nullptr;    // the underline of the pointed menu button
  QFrame* badge = nullptr;              // the marker over it
  QFrame* pnl_foco = nullptr;

  // ----- drop-down panels (tag: the top-bar button's)
  QFrame* pnVendas = nullptr;       // 2
  QFrame* pnOperacoes = nullptr;    // 3
  QFrame* pnFinanceiro = nullptr;   // 4
  QFrame* pnCadastros = nullptr;    // 5
  QFrame* pnRelatorios = nullptr;   // 6
  QFrame* pnParametros = nullptr;   // 8
  QFrame* pnUtilitarios = nullptr;  // 9

  // ----- second-level panels (tags 901 to 920, OcultaMenus)
  QFrame* SubMRelProdutos = nullptr;    // 901
  QFrame* SubMClientes = nullptr;       // 902
  QFrame* SubMVendas = nullptr;         // 903
  QFrame* SubMEstoque = nullptr;        // 904 and 906
  QFrame* SubMFinanceiro = nullptr;     // 907
  QFrame* SubMFiscal = nullptr;         // 908
  QFrame* SubMEntregas = nullptr;       // 909
  QFrame* SubMRegistros = nullptr;      // 910
  QFrame* SubMOpEstoque = nullptr;      // 911
  QFrame* SubMOpProdutos = nullptr;     // 912
  QFrame* SubMGVendas = nullptr;        // 913
  QFrame* SubMGClientes = nullptr;      // 914
  QFrame* SubMCadastros = nullptr;      // 915 ("Produtos >")
  QFrame* pnCaixaSM = nullptr;          // 916
  QFrame* SumMCadPessoas = nullptr;     // 917 ("Pessoas >")
  QFrame* SubMCadFinanceiro = nullptr;  // 918 ("Financeiro >")
  QFrame* SubMCadEntidades = nullptr;   // 919 ("Localidades >")
  QFrame* pnCadDados = nullptr;         // 920

  // ----- side-menu entries shown by line of business and settings
  QToolButton* btRelatorioInventario = nullptr;  // "Inventário"
  QToolButton* btRelatorioEtiqueta = nullptr;    // "Etiqueta"
  QToolButton* btVales = nullptr;                // "Vales"
  QToolButton* btVendasVendedor = nullptr;       // "Por Vendedores"
  QToolButton* btVendasGuia = nullptr;           // "Por Guia"
  // The side-panel entries of the table and counter commands a shop does not
  // offer (its classic-menu items and keys are hidden alike).
  QToolButton* btPainelMesas = nullptr;           // "Módulos", "Mesas"
  QToolButton* btPainelBalcao = nullptr;          // "Módulos", "Balcão"
  QToolButton* btPainelTouch = nullptr;           // "Módulos", "Touch"
  QToolButton* btPainelCadastroMesas = nullptr;   // "Cadastros", "Sistema >", "Mesas"
  QToolButton* btPainelGarcom = nullptr;          // "Relatórios", "Vendas >", "Por Garçom"
  QToolButton* btPainelTransfItens = nullptr;     // "Relatórios", "Registros >", "Transf. Itens"
  QToolButton* btPainelTransfMesas = nullptr;     // "Relatórios", "Registros >", "Trans. Mesas"

  // ----- main area and quick access
  QWidget* PnlPrincipal = nullptr;
  QFrame* pnl_central = nullptr;  // "Acesso Rápido"
  QLabel* lblAcessoRapido = nullptr;
  TPainelAtalho* PnlVenda = nullptr;      // "Venda Direta"
  TPainelAtalho* PnlMesa = nullptr;       // "Mesa"
  TPainelAtalho* PnlDelivery = nullptr;   // "Delivery"
  TPainelAtalho* PnlPdv = nullptr;        // "PDV"
  TPainelAtalho* PnlNfe = nullptr;        // "NFe"
  TPainelAtalho* PnlNfce = nullptr;       // "NFCe"
  TPainelAtalho* PnlConsulta = nullptr;   // "Consulta"
  TPainelAtalho* PnlZandriWeb = nullptr;  // "Vabro Menu"

  // ----- footer
  QFrame* pnl_rodape = nullptr;
  QLabel* lblAjuda = nullptr;    // "Precisa de ajuda?"
  QLabel* lblContato = nullptr;  // "Fale conosco no número " + support telephone
  QLabel* lblVersao = nullptr;   // the information line
  QLabel* lblBKP = nullptr;      // backup warning

  // Closes the start-up splash at its place in the first showing; the start
  // that owns the splash sets it (empty: there is none).
  std::function<void()> FecharSplash;

  // ----- life cycle
  void FormCreate();
  void FormShow();
  // Asks "Deseja realmente sair do sistema?" (Pergunta, "ZandriFood - Pergunta");
  // Yes ends the program (and the other running instances of it). True when
  // the program ends.
  bool ConfirmarSaida();

  // ----- delegated to MenuServices
  bool Conectar();
  void AbreXMLCFG(bool computadorNovo = false);
  void ApplicationEvents1Exception(const std::exception& E);
  void ConexaoConnectionLost();

  // Shop (ramo_atividade other than 0) or restaurant look of the main screen.
  void AlternaLojaRestaurante();

  // "IP: <ip>    Versão: <versão>         <empresa>     Cnpj: <cnpj>     Operador: <usuário>     PC: SERVIDOR|TERMINAL"
  static QString LinhaInformacao(const QString& ip, const QString& versao, const QString& empresa, const QString& cnpj,
                                 const QString& operador, bool servidor);

  // ----- menus and quick access (the hooks OcultarMenuItens,
  // CarregarDadosUsuario and ConfigurarAtalhosPrincipais call these)
  // Shows or hides every second-level item of the menu (visible = not ocultar).
  void OcultarMenuItens(QMenu* menu, bool ocultar);
  // Hides the nine groups of the classic main menu.
  void CarregarDadosUsuario();
  // The quick-access panels of the line of business, left to right without gaps.
  void ConfigurarAtalhosPrincipais();

  // ----- side-menu mechanics
  // Hides every second-level panel and shows the one of the tag (904 and 906:
  // SubMEstoque; 905 and tags outside 901 to 920 leave all hidden).
  void OcultaMenus(int Tag);
  // The second-level panel of a tag (nullptr for none).
  QFrame* PainelSegundoNivel(int Tag) const;
  // With ativar: the menu of the top-bar button shown at the button's left
  // edge, 50 pixels below its top, in front, every other tagged panel hidden;
  // then the underline and the marker on the button (prc_focar_botao).
  void prc_controlar_menu(QToolButton* Botao, bool ativar);
  void prc_focar(QWidget* painel);
  void prc_focar_botao(QToolButton* Botao);
  // Pointing at a top-bar menu button, and leaving it.
  void SpeedButton25MouseEnter(QToolButton* Botao);
  void SpeedButton25MouseLeave(QToolButton* Botao);
  // Pointing at the window background or the top bar: every tagged panel hidden.
  void FormMouseEnter();
  void PnlPrincipalMouseEnter();
  // Pointing at an entry of a drop-down menu: an entry ending in " >" shows its
  // second-level panel beside the menu (left at the menu's right edge, 65
  // pixels below the entry's top); any entry then calls OcultaMenus with its tag.
  void EntradaMenuMouseEnter(QToolButton* entrada);
  // Every panel whose tag is not 0 hidden (menus, second levels, underline, marker).
  void OcultarPaineis();

  // ----- keys (the window sees them first)
  // F2 to F5 and Ctrl+G run the command of that key when it is visible;
  // Ctrl+R makes the frame sizeable; Enter and Escape move the focus forward
  // and back. A handled key is set to 0.
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  bool BordaRedimensionavel() const { return bordaRedimensionavel_; }

  // ----- access checks offered to every form
  // Tfrmmenu.VerificaPermissaoAcesso: "Acesso negado para o usuário %s!" and
  // the quiet cancellation when flag is false.
  void VerificaPermissaoAcesso(bool flag);

  // ----- commands with their own steps
  // "Mesa": the user's table right (b_acesso_venda_mesa) or the warning, then
  // the sale screen; "Delivery", "PDV" and "Balcão": the sale screen, each
  // after loading the cash session and opening one when none is current.
  void btMesaClick();
  void btDeliveryClick();
  void btPdvClick();
  void btBalcaoClick();
  // "Configurações": the settings access prompt, the settings screen, then the
  // company, the look, the cash session, the status texts, the table-map grid
  // size and the quick access read again.
  void ImgConfigClick();
  // "Forçar Atualização": the update question, then the updater in the foreground.
  void ImgUpdateClick();
  // Backup icon: "Confirma a geração do Backup?", then the backup.
  void Image3Click();
  void Image2Click();  // minimise
  void Image4Click();  // exit (ConfirmarSaida)
  // The maker's web portal (config.ini [INSTALACAO] PORTAL_WEB) in the browser.
  void Image5Click();
  // "Resetar Sync" / "Reiniciar TremolinServer": the sync program ended and
  // started again from the program's folder when its file is there.
  void ResetarSyncClick();
  // "Suporte": the remote-support program, when its file is in the program's folder.
  void SuporteClick();
  // "Registrar Dlls": the check for midas.dll and the messages; on this
  // system nothing is written or run.
  void RegistrarDllsClick();
  // Ctrl+G: the cash drawer (nothing unless CKUTILIZAGAVETA is on).
  void acAbrirGavetaExecute();

  // Opens a screen by class name (owner: this window or none), modally.
  // `antes` sets the form up before it is shown.
  void AbrirTela(const QString& classe, QWidget* dono, const QVariantList& args = {},
                 const std::function<void(QDialog&)>& antes = {});

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  using Operacao = std::function<void()>;

  void montarTela();
  void montarBarraSuperior();
  void montarMenus();
  void montarAcessoRapido();
  void arredondarRodape();

  // A panel of the side menus: a drop-down (first level) or a second level.
  QFrame* novoPainel(const char* nome, int tag, int largura);
  // An entry of a panel (its tag: the second level it opens, or 0); an entry
  // that runs a command; an entry that opens a second-level panel.
  QToolButton* novaEntrada(QFrame* painel, const QString& texto, int tag);
  QToolButton* entrada(QFrame* painel, const QString& texto, const Operacao& op);
  QToolButton* entradaSubmenu(QFrame* painel, const QString& texto, QFrame* segundoNivel);
  QAction* item(QMenu* grupo, const QString& texto, const Operacao& op);
  QAction* comandoBarra(const char* nome, const QString& texto, const QKeySequence& tecla, const Operacao& op);
  // Runs a command: the side panels close, then the operation as a handler.
  void executar(const Operacao& op);

  // Operations: a screen; a report behind its right; a sale screen.
  Operacao tela(const QString& classe, bool doJanela, const QVariantList& args = {});
  Operacao relatorio(const char* direito, const Operacao& op);
  void abrirVenda(const QString& classe);
  void abrirSeIdentificado(const QString& classe, const QVariantList& args);

  std::vector<std::pair<QWidget*, int>> paineisComTag_;
  std::vector<QToolButton*> botoesMenu_;
  std::vector<QAction*> comandosTeclado_;
  PreVisualizacaoTeclas* teclas_ = nullptr;
  bool bordaRedimensionavel_ = false;
};

// The guide sales report ("Por Guia"): its right, then the personalised
// report when MESAS_GUIA_COMISSAO_PERSO is on, the standard one otherwise.
// The table map runs it too (Ctrl+R).
void RelatorioVendasGuia();
