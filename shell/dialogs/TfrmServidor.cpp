/*
 * Asks for the database server name and keeps it in a small one-row data packet on disk. Buttons
 * and keys meet in the same two handlers, which set ModalResult and close the dialog with the same
 * code, so exec() and ModalResult agree. Confirming writes the file before closing. The static
 * reader and writer share the path and the field name and need no open dialog.
 */
#include "shell/dialogs/TfrmServidor.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/app/AppPaths.h"
#include "platform/db/CdsXml.h"
#include "platform/ui/Dialogs.h"

namespace {

const QString kArquivoServidor = QStringLiteral("CONF\\SERVER.XML");

// The layout of the packet written. The reader looks the field up by this name, so a rename here
// must be made there too.
QVector<db::FieldDef> camposServidor() {
  db::FieldDef f;
  f.name = QStringLiteral("SERVER");
  f.type = db::FieldType::String;
  f.size = 256;
  return {f};
}

}  // namespace

TfrmServidor::TfrmServidor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmServidor"));
  setWindowTitle(QStringLiteral("Informe o Servidor"));
  setModal(true);

  lblOps = new QLabel(QStringLiteral("Ops..."), this);
  QFont grande = lblOps->font();
  grande.setPointSize(16);
  grande.setBold(true);
  lblOps->setFont(grande);
  lblTitulo = new QLabel(QStringLiteral("Digite o caminho do Servidor"), this);
  edServidor = new QLineEdit(this);
  edServidor->setObjectName(QStringLiteral("edServidor"));
  lblDica = new QLabel(QStringLiteral("Dica"), this);
  QFont negrito = lblDica->font();
  negrito.setBold(true);
  lblDica->setFont(negrito);
  lblDicaServidor = new QLabel(QStringLiteral("Se este computador for <b>SERVIDOR</b> digite <b>localhost</b>"), this);
  lblDicaTerminal = new QLabel(QStringLiteral("Se este computador for <b>TERMINAL</b> digite <b>servidor</b>"), this);
  btConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
  btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  // An auto-default button would take Enter as a click when focused. With this off, Enter is left
  // to keyPressEvent.
  btConfirmar->setAutoDefault(false);
  btCancelar->setAutoDefault(false);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btConfirmar);
  botoes->addWidget(btCancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblOps);
  layout->addWidget(lblTitulo);
  layout->addWidget(edServidor);
  layout->addSpacing(8);
  layout->addWidget(lblDica);
  layout->addWidget(lblDicaServidor);
  layout->addWidget(lblDicaTerminal);
  layout->addSpacing(8);
  layout->addLayout(botoes);
  resize(420, 220);

  connect(btConfirmar, &QPushButton::clicked, this, [this] { btConfirmarClick(); });
  connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });
}

void TfrmServidor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window. They must not reset the result or move the focus.
  if (!event->spontaneous()) FormShow();
}

void TfrmServidor::FormShow() {
  // Clears the result of an earlier showing; the text typed then stays in the edit.
  ModalResult = 0;
  edServidor->setFocus();
}

void TfrmServidor::keyPressEvent(QKeyEvent* event) {
  // Enter confirms only from the edit. Elsewhere it is swallowed, so QDialog never handles it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (edServidor->hasFocus()) btConfirmarClick();
    return;
  }
  // QDialog's own Escape handling would close with 0 and leave ModalResult untouched; this way it
  // ends with 2 like the button.
  if (event->key() == Qt::Key_Escape) {
    btCancelarClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmServidor::btConfirmarClick() {
  if (edServidor->text().trimmed().isEmpty()) {
    ui::Aviso(QStringLiteral("É necessário informar um Servidor."));
    edServidor->setFocus();
    return;
  }
  // Written before the result is set: if the write raises, ModalResult stays 0 and done is not
  // reached.
  GravarArquivoServidor(edServidor->text());
  ModalResult = 1;
  done(1);
}

void TfrmServidor::btCancelarClick() {
  ModalResult = 2;
  // 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0), so a caller should compare with
  // the number.
  done(2);
}

void TfrmServidor::GravarArquivoServidor(const QString& servidor) {
  const QString caminho = app::resolve(kArquivoServidor);
  // A first start has no CONF folder yet: the prompt is exactly what such a computer sees.
  QDir().mkpath(QFileInfo(caminho).absolutePath());
  db::writeCdsPacket(caminho, camposServidor(), {{QVariant(servidor)}});
}

QString TfrmServidor::LerArquivoServidor() {
  const QString caminho = app::resolve(kArquivoServidor);
  if (!QFileInfo::exists(caminho)) return QString();
  const db::CdsPacket p = db::readCdsPacket(caminho);
  // The field is found by name, in any letter case, not by position; -1 means the packet has no
  // such field.
  qsizetype campo = -1;
  for (qsizetype i = 0; i < p.fields.size(); ++i)
    if (p.fields[i].name.compare(QLatin1String("SERVER"), Qt::CaseInsensitive) == 0) campo = i;
  if (campo < 0 || p.rows.isEmpty()) return QString();
  return p.rows.first().value(campo).toString();
}
