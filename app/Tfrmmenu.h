#pragma once
// The main window of Kestrova. It lives for the whole process; what it offers
// the rest of the program (connection, company query, settings stores,
// exception hook ...) is held by MenuServices (frmmenu()), to which it
// delegates. Creating it (FormCreate) connects, upgrades the schema, checks the
// company data, moves the older settings stores, registers the terminal and
// signs the user in; showing it (FormShow) loads the company and the cash
// session, writes the information line and arranges the screen.
//
// The command surfaces (menus, side panels, quick access) are filled by the
// main menu; this window holds the commands whose visibility the start and the
// line of business decide.
#include <QMainWindow>
#include <exception>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

class Tfrmmenu : public QMainWindow {
  Q_OBJECT
 public:
  explicit Tfrmmenu(QWidget* parent = nullptr);
  ~Tfrmmenu() override;

  // ----- the classic main menu (never shown; its items keep their state)
  QMenu* Menu = nullptr;
  QAction* M1 = nullptr;  // "Mesas" (Vendas)
  QAction* M4 = nullptr;  // "Mesas" (Cadastros)
  QAction* B1 = nullptr;  // "Balcão"
  QAction* I1 = nullptr;  // "Ingredientes"
  QAction* O2 = nullptr;  // "Opcionais"
  QAction* G2 = nullptr;  // "Por Garçom"
  QAction* H2 = nullptr;  // "Transf. Mesas"
  QAction* H3 = nullptr;  // "Transf. Itens"

  // ----- commands of the command bar (never shown; visible ones keep their keys)
  QAction* btMesa = nullptr;
  QAction* btBalcao = nullptr;
  QAction* btTouch = nullptr;
  QAction* btDelivery = nullptr;
  QAction* btPdv = nullptr;
  QAction* btNfe = nullptr;

  // ----- side-menu buttons shown by line of business and settings
  QWidget* pnSideMenus = nullptr;
  QToolButton* btRelatorioInventario = nullptr;  // "Inventário"
  QToolButton* btRelatorioEtiqueta = nullptr;    // "Etiqueta"
  QToolButton* btVales = nullptr;                // "Vales"
  QToolButton* btVendasVendedor = nullptr;       // "Por Vendedores"
  QToolButton* btVendasGuia = nullptr;           // "Por Guia"

  // ----- main area and footer
  QFrame* pnl_central = nullptr;  // "Acesso Rápido"
  QLabel* lblAcessoRapido = nullptr;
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
  // Asks "Deseja realmente sair do sistema?"; Yes ends the program (and the
  // other running instances of it). True when the program ends.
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

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void montarTela();
  void arredondarRodape();
};
