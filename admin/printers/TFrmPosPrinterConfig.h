#pragma once
// "Configuração de impressora ESC/POS": the detailed ESC/POS options of one
// printer sector (impressoras.ini section) and a test bench for that printer
// (sample texts in the tag language, a print of them, a line-by-line print,
// status, information, cash drawer). TfrConfiguraSerial edits the serial line
// of the form's printer.
//
//   auto f = CriarFormulario("TFrmPosPrinterConfig", owner, {"COZINHA"});  // blank name: ui::Abort
//   f->setProperty("Modelo", 1);
//   f->setProperty("Porta", EnderecoImpressora(1, "CAIXA01", "EPSON"));
//   ExibirModal(*f);                        // every close writes the twenty option keys
//
// MODELO, COLUNAS, SERVIDOR and IMPRESSORA are never written here, and
// "Colunas" only changes the test output.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "platform/devices/PosPrinter.h"

// The font sample page of the printer's current column counts.
QStringList PaginaTesteFontes(const dev::PosPrinter& impressora);
// The sample page as the line-by-line test prints it.
QStringList PaginaTesteFontesLinhaALinha(const dev::PosPrinter& impressora);
// "Nennhum Erro encontrado", or the names of the set flags each followed by ", ".
QString TextoStatusImpressora(int status);

class TFrmPosPrinterConfig : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int Modelo MEMBER Modelo)
  Q_PROPERTY(QString Porta MEMBER Porta)

 public:
  TFrmPosPrinterConfig(QWidget* sender, const QString& nome_impressora);
  ~TFrmPosPrinterConfig() override;

  // ----- fields
  QString nome_impressora;
  int Modelo = 0;
  QString Porta;

  // ----- components
  dev::PosPrinter VUVePosPrinter1;
  QSpinBox* seColunas = nullptr;       // "Colunas" (not stored)
  QSpinBox* seEspacos = nullptr;       // ESPACOENTRELINHAS
  QComboBox* cbxPagCodigo = nullptr;   // PAGINADECODIGO
  QSpinBox* seBuffer = nullptr;        // LINHASBUFFER
  QSpinBox* seLinhasPular = nullptr;   // LINHASPULAR
  QCheckBox* cbTraduzirTags = nullptr;
  QCheckBox* cbIgnorarTags = nullptr;
  QCheckBox* cbControlePorta = nullptr;
  QCheckBox* cbImp58 = nullptr;
  QCheckBox* cbCorteParcial = nullptr;
  QSpinBox* seBarrasLargura = nullptr;  // LARGURA
  QSpinBox* seBarrasAltura = nullptr;   // ALTURA
  QCheckBox* cbHRI = nullptr;
  QSpinBox* seQRCodeTipo = nullptr;
  QSpinBox* seQRCodeLarguraModulo = nullptr;
  QSpinBox* seQRCodeErrorLevel = nullptr;
  QSpinBox* seLogoKC1 = nullptr;
  QSpinBox* seLogoKC2 = nullptr;
  QSpinBox* seLogoFatorX = nullptr;
  QSpinBox* seLogoFatorY = nullptr;
  QLineEdit* edLog = nullptr;          // ARQLOG (not shown)
  QComboBox* cbxPorta = nullptr;       // the serial port list (not shown)
  QTabWidget* pgLog = nullptr;
  QWidget* tsImprimir = nullptr;       // "Texto a Imprimir"
  QWidget* tsLog = nullptr;            // "Eventos Log"
  QPlainTextEdit* mImp = nullptr;
  QPlainTextEdit* mLog = nullptr;
  QPushButton* bGravar = nullptr;
  QPushButton* bImprimir = nullptr;
  QPushButton* bLimpar = nullptr;
  QPushButton* bTagsFormatacao = nullptr;
  QPushButton* bTagsAlinhamento = nullptr;
  QPushButton* bTagQRCode = nullptr;
  QPushButton* bTagsCodBarras = nullptr;
  QPushButton* bTagsTestInvalidas = nullptr;
  QPushButton* bTagsTestPageCod = nullptr;
  QPushButton* bImpLinhaALinha = nullptr;
  QPushButton* bTagLogo = nullptr;
  QPushButton* bTagsTestHelp = nullptr;
  QPushButton* bLeituraStatus = nullptr;
  QPushButton* bLeituraInfo = nullptr;
  QPushButton* bAbrirGaveta = nullptr;
  QPushButton* btConfiguraPorta = nullptr;  // "Configura Porta" (not shown)

  // ----- the steps
  void CarregarOpcoesPOS();
  void AplicarOpcoesPOS();
  void GravarOpcoesPOS();

  // ----- handlers
  void bGravarClick();
  void bImprimirClick();
  void bLimparClick();
  void bTagsFormatacaoClick();
  void bTagsAlinhamentoClick();
  void bTagQRCodeClick();
  void bTagsCodBarrasClick();
  void bTagsTestInvalidasClick();
  void bTagsTestPageCodClick();
  void bImpLinhaALinhaClick();
  void bTagLogoClick();
  void bTagsTestHelpClick();
  void bLeituraStatusClick();
  void bLeituraInfoClick();
  void bAbrirGavetaClick();
  void btConfiguraPortaClick();
  // Every close writes the options; false (the error raised) keeps the form open.
  void FormClose();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void done(int r) override;

 private:
  void acrescentar(const QStringList& linhas);
  bool fechando_ = false;
};

// "Porta Serial": the serial parameters of a device, each change applied to
// `Device` at once. OK (accept) or Cancelar (reject).
class TfrConfiguraSerial : public QDialog {
  Q_OBJECT
 public:
  explicit TfrConfiguraSerial(QWidget* owner = nullptr);

  dev::TParametrosSerial Device;
  QString Porta;  // the device's port

  QComboBox* cmbPortaSerial = nullptr;
  QComboBox* cmbBaudRate = nullptr;
  QComboBox* cmbDataBits = nullptr;
  QComboBox* cmbParity = nullptr;
  QComboBox* cmbStopBits = nullptr;
  QComboBox* cmbHandShaking = nullptr;
  QCheckBox* chHard = nullptr;
  QCheckBox* chSoft = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancelar = nullptr;

  void FormShow();
  void AtualizarControlesFluxo();
  void btOkClick() { accept(); }
  void btCancelarClick() { reject(); }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool carregando_ = false;
};
