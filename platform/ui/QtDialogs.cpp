/*
 * Shows the program's dialogs as modal Qt windows with Portuguese button captions. Each service
 * method first checks the thread, then builds its window over the active one, runs it and
 * translates the outcome into the program's own flags or the request's fields. One button table
 * serves message boxes both ways, from flags to Qt buttons and from the clicked button back to its
 * flag.
 */
#include "platform/ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>

namespace ui {
namespace {

// Ties a program flag to its Qt button and caption. A flag without a row would never be shown, nor
// returned from a click.
struct ButtonSpec {
  Button button;
  QMessageBox::StandardButton standard;
  const char16_t* text;
};

// In the order the buttons are added; QMessageBox lays them out by role.
const ButtonSpec kButtons[] = {
    {Ok, QMessageBox::Ok, u"OK"},           {Yes, QMessageBox::Yes, u"Sim"},
    {No, QMessageBox::No, u"Não"},          {AbortButton, QMessageBox::Abort, u"Abortar"},
    {Retry, QMessageBox::Retry, u"Repetir"}, {Ignore, QMessageBox::Ignore, u"Ignorar"},
    {Cancel, QMessageBox::Cancel, u"Cancelar"},
};

QMessageBox::Icon toQt(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* parentWindow() { return QApplication::activeWindow(); }

}  // namespace

// Picks the answer that a closed box stands for: Cancel, then No, then Ok, otherwise the lowest
// flag present. Abort, Retry and Ignore together (16 + 32 + 64) give AbortButton; no flags at all
// give Cancel.
int escapeButton(int buttons) {
  if (buttons & Cancel) return Cancel;
  if (buttons & No) return No;
  if (buttons & Ok) return Ok;
  for (int b = 1; b <= Ignore; b <<= 1) {
    if (buttons & b) return b;
  }
  return Cancel;
}

// The assertion stops debug builds at the spot; the exception keeps the rule where assertions are
// compiled out. A missing application object counts as the wrong thread, since widgets cannot
// exist without one.
void requireGuiThread(const char* what) {
  QCoreApplication* app = QCoreApplication::instance();
  const bool onGuiThread = app != nullptr && QThread::currentThread() == app->thread();
  Q_ASSERT_X(onGuiThread, what, "dialogs must be shown on the GUI thread of a running QApplication");
  if (!onGuiThread) {
    throw std::logic_error(std::string(what) + ": dialogs must be shown on the GUI thread of a running QApplication");
  }
}

int QtDialogService::message(const MessageRequest& request) {
  requireGuiThread("ui::QtDialogService::message");
  // A request without buttons gets an OK.
  const int buttons = request.buttons == NoButton ? int(Ok) : request.buttons;

  QMessageBox box(parentWindow());
  box.setWindowTitle(request.caption);
  box.setText(request.text);
  box.setIcon(toQt(request.icon));

  QAbstractButton* escape = nullptr;
  QPushButton* fallbackDefault = nullptr;
  const int escapeId = escapeButton(buttons);
  for (const ButtonSpec& botao : kButtons) {
    if (!(buttons & botao.button)) continue;
    QPushButton* b = box.addButton(botao.standard);
    // Replaces the caption Qt would take from its own translations, so the wording does not depend
    // on the installed language.
    b->setText(QString::fromUtf16(botao.text));
    if (!fallbackDefault) fallbackDefault = b;
    if (botao.button == request.defaultButton) box.setDefaultButton(b);
    if (botao.button == escapeId) escape = b;
  }
  // When the requested default is not among the buttons, the first one added takes its place: Yes
  // | No with a default of Ok ends up on "Sim", because that row comes before "Não".
  if (!(buttons & request.defaultButton) && fallbackDefault) box.setDefaultButton(fallbackDefault);
  // Esc and the window's close box now act as the button chosen by escapeButton, instead of
  // leaving Qt to work one out.
  if (escape) box.setEscapeButton(escape);

  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked) {
    // The standard identity, not the caption, leads back to the flag, so captions can change
    // freely.
    const QMessageBox::StandardButton standard = box.standardButton(clicked);
    for (const ButtonSpec& botao : kButtons) {
      if (botao.standard == standard) return botao.button;
    }
  }
  // Reached when no listed button was clicked; the caller gets the same answer as for Esc.
  return escapeId;
}

bool QtDialogService::input(const InputRequest& request, QString& value) {
  requireGuiThread("ui::QtDialogService::input");
  QInputDialog dialog(parentWindow());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(request.caption);
  dialog.setLabelText(request.prompt);
  dialog.setTextValue(request.value);
  dialog.setTextEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Cancelar"));
  // value is written only on acceptance, and an accepted empty text still returns true.
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}

QString QtDialogService::file(const FileRequest& request) {
  requireGuiThread("ui::QtDialogService::file");
  QString start = request.directory;
  // Folder and name are joined when both are given; either one alone is used as it stands, and
  // with neither Qt chooses where to start.
  if (!request.fileName.isEmpty()) {
    start = start.isEmpty() ? request.fileName : QDir(start).filePath(request.fileName);
  }
  switch (request.kind) {
    case FileRequest::Open:
      return QFileDialog::getOpenFileName(parentWindow(), request.caption, start, request.filter);
    case FileRequest::Save: {
      // The static call takes no default suffix, so a dialog object is needed only when one was
      // asked for.
      if (request.defaultSuffix.isEmpty())
        return QFileDialog::getSaveFileName(parentWindow(), request.caption, start, request.filter);
      QFileDialog d(parentWindow(), request.caption, start, request.filter);
      d.setAcceptMode(QFileDialog::AcceptSave);
      d.setDefaultSuffix(request.defaultSuffix);
      return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().constFirst() : QString();
    }
    case FileRequest::Directory:
      return QFileDialog::getExistingDirectory(parentWindow(), request.caption, start);
  }
  return QString();
}

bool QtDialogService::printSetup(PrintSetupRequest& request) {
  requireGuiThread("ui::QtDialogService::printSetup");
  QPrinter printer;
  // With no name proposed, the printer stays the one QPrinter selects by itself.
  if (!request.printer.isEmpty()) printer.setPrinterName(request.printer);
  // Zero or negative copies are raised to 1 before the dialog shows them.
  printer.setCopyCount(qMax(1, request.copies));
  printer.setDocName(request.caption);
  QPrintDialog d(&printer, parentWindow());
  d.setWindowTitle(QStringLiteral("Imprimir"));
  if (request.pageCount > 0) d.setMinMax(1, request.pageCount);
  if (d.exec() != QDialog::Accepted) return false;
  // Copied back only after acceptance, so a cancelled dialog leaves the request as it came.
  request.printer = printer.printerName();
  request.copies = printer.copyCount();
  return true;
}

int QtDialogService::preview(const PreviewRequest& request) {
  requireGuiThread("ui::QtDialogService::preview");
  QDialog d(parentWindow());
  d.setWindowTitle(request.caption.isEmpty() ? QStringLiteral("Visualização") : request.caption);
  // Fits a 1366 x 768 screen; the pages scroll.
  d.resize(900, 700);
  auto* layout = new QVBoxLayout(&d);
  auto* area = new QScrollArea(&d);
  auto* paginas = new QWidget;
  auto* coluna = new QVBoxLayout(paginas);
  // All pages are drawn at scale 1.0 before the window opens, so a long report spends its time and
  // memory here. An empty page function skips the loop and gives a blank preview.
  for (int i = 0; i < request.pageCount && request.page; ++i) {
    auto* l = new QLabel;
    l->setPixmap(QPixmap::fromImage(request.page(i, 1.0)));
    l->setFrameShape(QFrame::Box);
    coluna->addWidget(l, 0, Qt::AlignHCenter);
  }
  // Called after the labels are in the layout, because the scroll area takes the widget's size at
  // this point. It also takes ownership of paginas, which was created without a parent.
  area->setWidget(paginas);
  // Keeps the pages at their own size, so a larger page scrolls instead of being squeezed into the
  // window.
  area->setWidgetResizable(false);
  layout->addWidget(area);
  auto* botoes = new QDialogButtonBox(&d);
  QPushButton* imprimir = botoes->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::AcceptRole);
  botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
  QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  imprimir->setDefault(true);
  layout->addWidget(botoes);
  // "Imprimir" accepts the dialog and gives Ok; "Fechar", Esc and closing the window all give
  // Cancel. Nothing is printed here: the caller acts on the result.
  return d.exec() == QDialog::Accepted ? Ok : Cancel;
}

}  // namespace ui
