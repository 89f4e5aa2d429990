#pragma once
// One replaceable service for every message box, question, input prompt and
// file dialog of the program. The program installs the Qt implementation; tests
// install a scripted one (tests/support/ScriptedDialogs.h) so nothing blocks on
// a modal window. Only the GUI thread may call it.
#include <QImage>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace ui {

enum class Icon { None, Information, Warning, Error, Question };

// Buttons, combinable; the pressed one is returned (Delphi's mrXxx / IDXXX as flags).
enum Button : int {
  NoButton = 0,
  Ok = 1,
  Cancel = 2,
  Yes = 4,
  No = 8,
  AbortButton = 16,
  Retry = 32,
  Ignore = 64,
};

struct MessageRequest {
  QString caption;
  QString text;
  Icon icon = Icon::None;
  int buttons = Ok;
  int defaultButton = Ok;
};

struct InputRequest {
  QString caption;
  QString prompt;
  QString value;          // initial value
  bool password = false;  // typed text is masked
};

struct FileRequest {
  enum Kind { Open, Save, Directory } kind = Open;
  QString caption;
  QString directory;
  QString fileName;
  QString filter;  // Qt filter text: "Arquivos XML (*.xml);;Todos (*)"
  // Save: added to a name typed without one, before the overwrite question.
  QString defaultSuffix;
};

// The print dialog of a report: the printer and the copies, changed by the user.
struct PrintSetupRequest {
  QString caption;  // the document's title
  QString printer;  // proposed; on OK the chosen one
  int copies = 1;
  int pageCount = 0;
};

// The preview of a laid-out report: its pages drawn on request.
struct PreviewRequest {
  QString caption;
  int pageCount = 0;
  // The page (0-based) drawn at `scale` times its size in report pixels.
  std::function<QImage(int page, double scale)> page;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Shows a message box and returns the pressed button (Cancel/No when closed).
  virtual int message(const MessageRequest& request) = 0;
  // An input prompt; false when cancelled, otherwise `value` holds the text.
  virtual bool input(const InputRequest& request, QString& value) = 0;
  // A file or folder dialog; the chosen path, or empty when cancelled.
  virtual QString file(const FileRequest& request) = 0;
  // The print dialog; false when cancelled, otherwise the request holds the choice.
  // Services without one accept what is proposed.
  virtual bool printSetup(PrintSetupRequest& request);
  // The modal preview; Ok when the user asked to print the report, Cancel when
  // it was closed. Services without one close it at once.
  virtual int preview(const PreviewRequest& request);
};

// The process-wide service. Until one is installed, a Qt implementation is used.
DialogService& dialogs();
// Installs a service (not owned; nullptr restores the Qt one). Returns the previous one.
DialogService* setDialogs(DialogService* service);

// Convenience wrappers used everywhere.
// Warning box captioned "Atenção" with an OK button.
void Aviso(const QString& text);
// Information box captioned "Atenção" with an OK button.
void Informacao(const QString& text);
// Error box captioned "Erro" with an OK button.
void Erro(const QString& text);
// Windows MessageBox with explicit caption, buttons, icon and default button.
int Mensagem(const QString& text, const QString& caption, int buttons, Icon icon, int defaultButton);
// Yes/No question captioned "Atenção" with No as default; true for Yes.
bool Pergunta(const QString& text);
// Input prompt (Delphi InputQuery): false when cancelled.
bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password = false);
// Delphi InputBox: the typed text, or the default when cancelled.
QString InputBox(const QString& caption, const QString& prompt, const QString& def);

// The platform's quiet cancellation: ends the user's action without a message.
// The top-level handler swallows it.
class AbortException : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};
[[noreturn]] void Abort();

}  // namespace ui
