#pragma once
// A dialog service for tests: every message box, question, input prompt and
// file dialog is answered from a script instead of opening a window.
//
//   ScriptedDialogs d;                                   // installs itself
//   d.expectMessage("Atenção", "Cidade não encontrada(o)!");   // answered with its default
//   d.expectQuestion().containing("excluir").answer(ui::Yes);
//   d.expectInput("Senha").answer("1234");
//   d.expectFile().answer("/tmp/nota.xml");
//   form.salvar();
//   EXPECT_EQ(d.shown().size(), 4u);
//
// Dialogs must come in the scripted order. A dialog that is not the next
// expected one fails the test (ADD_FAILURE with its caption and text) and is
// answered Cancel/No/empty, so the code under test never blocks. With
// allowAll() such dialogs are answered with their default button instead.
// Expectations still pending when the object is destroyed fail the test.
#include <QString>
#include <QStringList>
#include <list>
#include <mutex>
#include <optional>
#include <ostream>
#include <source_location>
#include <vector>

#include "platform/ui/Dialogs.h"

class ScriptedDialogs : public ui::DialogService {
 public:
  enum class Kind { Message, Input, File, PrintSetup, Preview };

  // One dialog as the code asked for it. For input prompts `text` is the
  // prompt; for file dialogs it is the proposed file name; for print dialogs
  // the proposed printer; for previews the number of pages.
  struct Shown {
    Kind kind = Kind::Message;
    QString caption;
    QString text;
    ui::Icon icon = ui::Icon::None;
    int buttons = ui::NoButton;
    int defaultButton = ui::NoButton;
    bool operator==(const Shown&) const = default;
  };

  class Expectation {
   public:
    // Match the text by substring instead of exactly.
    Expectation& containing(const QString& part);
    // Message boxes: the button pressed. Input prompts: Ok accepts the
    // initial value, Cancel cancels.
    Expectation& answer(int button);
    // Input prompts: the typed text. File dialogs: the chosen path.
    Expectation& answer(const QString& value);
    Expectation& answer(const char* value) { return answer(QString::fromUtf8(value)); }
    // Closes the dialog: Cancel/No for a message box, cancelled prompt, no file.
    Expectation& cancel();
    // The same dialog, n times in a row.
    Expectation& times(int n);

   private:
    friend class ScriptedDialogs;
    enum class Match { Any, Exact, Contains };
    enum class Target { Message, Question, Input, File, PrintSetup, Preview };
    Target target = Target::Message;
    bool matchCaption = false;
    QString caption;
    Match match = Match::Any;
    QString text;
    std::optional<int> button;
    bool hasValue = false;
    QString value;
    bool cancelled = false;
    int remaining = 1;
    std::source_location where;
    QString describe() const;
  };

  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // A message box with this caption (and this exact text, when given).
  // Without an answer it is answered with its default button.
  Expectation& expectMessage(const QString& caption, std::source_location where = std::source_location::current());
  Expectation& expectMessage(const QString& caption, const QString& text,
                             std::source_location where = std::source_location::current());
  // A message box offering Yes (any caption). Without an answer: its default button.
  Expectation& expectQuestion(std::source_location where = std::source_location::current());
  Expectation& expectQuestion(const QString& text, std::source_location where = std::source_location::current());
  // An input prompt with this caption. Without an answer the initial value is accepted.
  Expectation& expectInput(const QString& caption, std::source_location where = std::source_location::current());
  // A file or folder dialog (with this caption, when given). Without an answer it is cancelled.
  Expectation& expectFile(std::source_location where = std::source_location::current());
  Expectation& expectFile(const QString& caption, std::source_location where = std::source_location::current());

  // A report's print dialog. Without an answer it is accepted as proposed;
  // answer(printer) chooses a printer, cancel() cancels.
  Expectation& expectPrintSetup(std::source_location where = std::source_location::current());
  // A report's preview. Without an answer it is closed; answer(ui::Ok) presses its print button.
  Expectation& expectPreview(std::source_location where = std::source_location::current());

  // Dialogs that are not scripted are answered with their default button
  // (prompts accept their initial value, file dialogs are cancelled) instead of failing.
  void allowAll(bool allow = true);

  // Every dialog shown so far, in order.
  std::vector<Shown> shown() const;
  // The texts of the dialogs shown so far.
  QStringList texts() const;
  // Forgets the dialogs shown so far (the script is kept).
  void clearShown();

  int message(const ui::MessageRequest& request) override;
  bool input(const ui::InputRequest& request, QString& value) override;
  QString file(const ui::FileRequest& request) override;
  bool printSetup(ui::PrintSetupRequest& request) override;
  int preview(const ui::PreviewRequest& request) override;

 private:
  // caption and text may be null: any caption / any text.
  Expectation& add(Expectation::Target target, const QString* caption, const QString* text,
                   std::source_location where);
  enum class How { Scripted, Default, Refuse };
  struct Decision {
    How how = How::Refuse;
    Expectation expectation;
  };
  // Records the dialog and decides how to answer it.
  Decision decide(const Shown& shown);

  ui::DialogService* previous_ = nullptr;
  mutable std::mutex lock_;
  std::list<Expectation> script_;
  std::vector<Shown> shown_;
  bool allowAll_ = false;
};

void PrintTo(const ScriptedDialogs::Shown& shown, std::ostream* os);
