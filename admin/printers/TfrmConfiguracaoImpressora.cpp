/*
 * Edits one printer's section of the printers ini file and can print a font sample from values not
 * yet saved. Showing the dialog loads the section named by FNomeImpressora into the widgets, so
 * that name has to be set first. Confirming writes the widgets back, while the test button sets up
 * VUVePosPrinter1 straight from them and leaves the file alone. Loading also keeps the stored
 * model number in modeloLido_, which saving falls back on when the list has no selection.
 */
#include "admin/printers/TfrmConfiguracaoImpressora.h"

#include <QFormLayout>
#include <QShowEvent>
#include <QHBoxLayout>

#include "admin/printers/TFrmPosPrinterConfig.h"
#include "admin/printers/TfrmConfiguracaoImpressoras.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/db/Acao.h"
#include "printing/ColunasCupom.h"
#include "printing/ImpressoraPOS.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"

TfrmConfiguracaoImpressora::TfrmConfiguracaoImpressora(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Configuração de Impressoras"));
  auto* form = new QFormLayout(this);
  cbModelo = new QComboBox(this);
  cbModelo->addItems({QStringLiteral("TEXTO"), QStringLiteral("EPSON"), QStringLiteral("BEMATECH")});
  form->addRow(QStringLiteral("Modelo"), cbModelo);
  edServidor = new QLineEdit(this);
  form->addRow(QStringLiteral("NOME PC IMPRESSORA"), edServidor);
  edImpressora = new QLineEdit(this);
  form->addRow(QStringLiteral("NOME DA IMPRESSORA"), edImpressora);
  seColunas = new QSpinBox(this);
  // A QSpinBox stops at 99 by default, so without this range a stored width of 120 would load as
  // 99 and be saved that way.
  seColunas->setRange(1, 999);
  seColunas->setValue(48);
  form->addRow(QStringLiteral("Colunas"), seColunas);
  cbImp58 = new QCheckBox(QStringLiteral("Imp 58 mm"), this);
  form->addRow(cbImp58);
  btCancela = new QPushButton(QStringLiteral("Cancelar"), this);
  cxButton1 = new QPushButton(QStringLiteral("Confirmar"), this);
  cxButton2 = new QPushButton(QStringLiteral("Testar Impressão"), this);
  auto* b = new QHBoxLayout;
  for (QPushButton* bt : {btCancela, cxButton1, cxButton2}) b->addWidget(bt);
  form->addRow(b);
  connect(btCancela, &QPushButton::clicked, this, [this] { dbui::ExecutarAcao([this] { btCancelaClick(); }); });
  connect(cxButton1, &QPushButton::clicked, this, [this] { dbui::ExecutarAcao([this] { cxButton1Click(); }); });
  connect(cxButton2, &QPushButton::clicked, this, [this] { dbui::ExecutarAcao([this] { cxButton2Click(); }); });
}

void TfrmConfiguracaoImpressora::showEvent(QShowEvent* e) {
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window. Reloading then would discard edits not yet confirmed.
  if (!e->spontaneous()) FormShow();
  QDialog::showEvent(e);
}

void TfrmConfiguracaoImpressora::FormShow() {
  setWindowTitle(QStringLiteral("Configuração de Impressora: ") + FNomeImpressora);
  CarregarConfiguracaoImpressora();
}

void TfrmConfiguracaoImpressora::CarregarConfiguracaoImpressora() {
  const ini::IniFile f(ArquivoImpressoras());
  const QString& s = FNomeImpressora;
  modeloLido_ = f.ReadInteger(s, QStringLiteral("MODELO"), 0);
  // With three entries, a stored 1 selects EPSON, while a stored 7 gives index -1 and stays in
  // modeloLido_, from where ModeloEscolhido() returns it.
  cbModelo->setCurrentIndex(modeloLido_ >= 0 && modeloLido_ < cbModelo->count() ? modeloLido_ : -1);
  seColunas->setValue(f.ReadInteger(s, QStringLiteral("COLUNAS"), 48));  // brought into 1 to 999
  // Off unless stored, as every other reader of the key takes it.
  cbImp58->setChecked(f.ReadBool(s, QStringLiteral("IMP_58"), false));
  edServidor->setText(f.ReadString(s, QStringLiteral("SERVIDOR"), QString()));
  edImpressora->setText(f.ReadString(s, QStringLiteral("IMPRESSORA"), QString()));
}

int TfrmConfiguracaoImpressora::ModeloEscolhido() const {
  return cbModelo->currentIndex() >= 0 ? cbModelo->currentIndex() : modeloLido_;
}

void TfrmConfiguracaoImpressora::GravarConfiguracaoImpressora() {
  ini::IniFile f(ArquivoImpressoras());
  const QString& s = FNomeImpressora;
  f.WriteInteger(s, QStringLiteral("MODELO"), ModeloEscolhido());
  f.WriteInteger(s, QStringLiteral("COLUNAS"), seColunas->value());
  f.WriteBool(s, QStringLiteral("IMP_58"), cbImp58->isChecked());
  f.WriteString(s, QStringLiteral("SERVIDOR"), edServidor->text());
  f.WriteString(s, QStringLiteral("IMPRESSORA"), edImpressora->text());
  f.UpdateFile();
}

void TfrmConfiguracaoImpressora::cxButton1Click() {
  // Declining leaves the dialog open with the edits intact and nothing written.
  if (!Pergunta(QStringLiteral("Confirma alterações para a impressora [%1]?").arg(FNomeImpressora))) return;
  GravarConfiguracaoImpressora();
  // Reached only once the write has returned; an exception there skips it, so the dialog is not
  // accepted.
  accept();
}

void TfrmConfiguracaoImpressora::btCancelaClick() { reject(); }

void TfrmConfiguracaoImpressora::AplicarConfiguracaoImpressora() {
  // Unlike saving, the test does not fall back on modeloLido_: with no entry selected, index -1
  // becomes 0 and the test runs as TEXTO. The same number goes into the address, keeping both
  // consistent.
  const int modelo = std::max(cbModelo->currentIndex(), 0);
  TfrmConfiguracaoImpressoras::PrepararImpressoraTeste(
      VUVePosPrinter1, modelo, EnderecoImpressora(modelo, edServidor->text(), edImpressora->text()), seColunas->value());
  VUVePosPrinter1.Ativar();
}

void TfrmConfiguracaoImpressora::cxButton2Click() {
  TfrmConfiguracaoImpressoras::ImprimirTeste(
      VUVePosPrinter1,
      [this](QString* erro) {
        // Failures in setup or activation become a false result with the text in *erro, so neither
        // exception type leaves this callback. The page is a second callback because
        // PaginaTesteFontes reads the printer's column counts, which depend on the setup done
        // here.
        try {
          AplicarConfiguracaoImpressora();
          return true;
        } catch (const dev::PosPrinterErro& e) {
          *erro = e.message();
        } catch (const std::exception& e) {
          *erro = QString::fromUtf8(e.what());
        }
        return false;
      },
      [this] { return PaginaTesteFontes(VUVePosPrinter1).join(cupom::CRLF); });
}
