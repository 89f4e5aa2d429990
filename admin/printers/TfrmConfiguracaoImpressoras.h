#pragma once
// "Configurações ": the printers of this terminal, one row per printer sector
// (impressoras.ini section): model, "Nome PC" (SERVIDOR), "Nome da Impresora"
// (IMPRESSORA) and line width (COLUNAS), a test print and the detailed options
// of the printer. Three pages under "Impressão": the standard sectors, the ten
// extra production printers (names in configuracao.ini [NOVAS_IMPRESSORAS];
// the tab is not shown) and the five mobile production printers.
//
//   auto f = CriarFormulario("TfrmConfiguracaoImpressoras", owner, {-1});
//   f->setProperty("ModoImpressora", true);
//   ExibirModal(*f);                       // "Confirmar" writes, anything else writes nothing
//   bool gravou = f->property("ConfirmouConfig").toBool();
//
// Only the four row keys of a section are written; every other key stays. A
// row keeps the stored model and width of its section until its list is
// changed, so a model outside the list or a width the list does not offer
// (42 on the standard page) survives a confirm that did not touch it.
//
// This form sits in admin/ (above printing/) because it derives from the
// settings base form; the printing routines it uses are in
// printing/ImpressoraPOS.h.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <vector>

#include "shell/forms/TfrmPadrao.h"
#include "platform/devices/PosPrinter.h"
#include "shell/forms/Aparencia.h"

class TfrmConfiguracaoImpressoras : public TfrmPadrao {
  Q_OBJECT
  Q_PROPERTY(bool ModoImpressora MEMBER ModoImpressora)
  Q_PROPERTY(bool ModoSalvarImp MEMBER ModoSalvarImp)
  Q_PROPERTY(bool ConfirmouConfig MEMBER ConfirmouConfig)

 public:
  // tab_visivel is accepted and not used (callers pass -1).
  explicit TfrmConfiguracaoImpressoras(QWidget* sender = nullptr, int tab_visivel = -1);
  ~TfrmConfiguracaoImpressoras() override;

  // ----- public properties
  bool ModoImpressora = false;   // open on the printing page
  bool ModoSalvarImp = false;    // Confirmar saves without asking
  bool ConfirmouConfig = false;  // output: a confirmed save happened

  // The four keys of a section this form reads and writes.
  struct DadosSetorImpressora {
    int modelo = 0;
    int colunas = 48;
    QString servidor{};
    QString impressora{};
  };

  // One printer row.
  struct LinhaImpressora {
    QString secao;                  // the fixed section (standard and mobile rows)
    QLabel* lbTitulo = nullptr;
    QLineEdit* edNome = nullptr;    // extra printers: the name, which is the section
    QComboBox* cbModelo = nullptr;  // "TEXTO", "EPSON", "BEMATECH", "DARUMA"
    QLineEdit* edServidor = nullptr;    // "Nome PC"
    QLineEdit* edImpressora = nullptr;  // "Nome da Impresora"
    QComboBox* cbColunas = nullptr;     // standard page: "32", "48"
    QSpinBox* seColunas = nullptr;      // other pages: 1 to 999
    QPushButton* btTestar = nullptr;
    QPushButton* btConfig = nullptr;
    QPushButton* btSecao = nullptr;     // standard page, not shown: the one-printer form
    // What the section held when the form loaded it, and whether the lists were changed since.
    int modeloLido = 0;
    int colunasLidas = 48;
    bool modeloAlterado = false;
    bool colunasAlteradas = false;

    // The section of the row: the fixed one, or the extra printer's name (empty: none).
    QString Secao() const;
    // The model and width the row stands for (the stored ones while the lists are untouched).
    int Modelo() const;
    int Colunas() const;
  };

  // ----- components
  dev::PosPrinter VUVePosPrinter1;  // the tests' own printer
  QFrame* pnTopo = nullptr;
  QLabel* lbTitulo = nullptr;          // "Impressoras"
  TImagemFechar* imgFechar = nullptr;
  QTabWidget* pcPrincipal = nullptr;
  QWidget* tsImpressao = nullptr;      // "Impressão"
  QTabWidget* pcImpressao = nullptr;
  QWidget* tsImpressorasPadrao = nullptr;  // "Impressoras Padrão"
  QWidget* tsNovasImpressoras = nullptr;   // "Novas Impressoras" (tab not shown)
  QWidget* tsMobile = nullptr;             // "Mobile"
  QCheckBox* ckReplicar = nullptr;         // "Replicar"
  QCheckBox* ckTrabalharMobile = nullptr;  // "Trabalhar Impressoras MOBILE"
  std::vector<LinhaImpressora> linhasPadrao;  // PIZZA ... OUTROS, CAIXA, DELIVERY, MOBILE
  std::vector<LinhaImpressora> linhasNovas;   // Impressora 1 ... 10
  std::vector<LinhaImpressora> linhasMobile;  // MOBILE_PIZZA ... MOBILE_OUTROS
  QFrame* pnBotoes = nullptr;
  TBotaoPainel* btConfirmar = nullptr;
  TBotaoPainel* btCancela = nullptr;

  // ----- handlers
  void FormShow() override;
  void btConfirmarClick();
  void btCancelaClick();
  void btTestarClick(LinhaImpressora& linha);
  void btConfigClick(LinhaImpressora& linha);

  // ----- the steps
  void CarregarImpressoras();
  void GravarImpressoras();
  void GravarNomesNovasImpressoras();
  static DadosSetorImpressora LerSetorImpressora(const QString& secao);
  static void GravarSetorImpressora(const QString& secao, const DadosSetorImpressora& dados);
  // The test print of one row's fields.
  void TestarImpressora(const QString& secao, const QString& servidor, const QString& impressora, int modelo,
                        int colunas);
  // The form's printer set up for a test and activated; false (and the reason) when the activation fails.
  bool ConfigurarImpressoraTeste(int modelo, const QString& porta, int colunas, QString* erro);
  // The printer test of this form and of the one-printer form: `ativar` sets the
  // printer up under the print lock (false and the reason: the activation
  // message, and the test goes on), then `texto` is printed once and the printer
  // released; a failed print shows "Erro na impressão: " and the reason.
  static void ImprimirTeste(dev::PosPrinter& p, const std::function<bool(QString*)>& ativar,
                            const std::function<QString()>& texto);
  // The test settings of a printer (model index, address, normal-font columns), without activating it.
  static void PrepararImpressoraTeste(dev::PosPrinter& p, int modelo, const QString& porta, int colunas);
  // The ESC/POS options of one row (TFrmPosPrinterConfig).
  void AbrirConfiguracaoPOS(const QString& secao, int modelo, const QString& servidor, const QString& impressora);
  // The one-printer form of a section (TfrmConfiguracaoImpressora).
  void AbrirConfiguracaoImpressora(const QString& secao);

 private:
  LinhaImpressora novaLinha(QWidget* pagina, const QString& secao, const QString& titulo, bool extra, bool lista);
  void carregarLinha(LinhaImpressora& linha, const DadosSetorImpressora& dados);
  void ligarLinhas(std::vector<LinhaImpressora>& linhas);
  bool carregando_ = false;
};
