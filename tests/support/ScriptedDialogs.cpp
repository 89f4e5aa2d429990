/*
 * Answers the program's dialogs from a queue of expectations while recording each one shown. The
 * expect methods append entries through one helper, and the chained setters then refine the queued
 * entry in place. Each dialog override turns its request into a common record, lets the matcher
 * compare that with the front of the queue, and translates the decision into its own kind of
 * result. One mutex guards the queue, the record and the permissive flag. Expectations must be
 * complete before the code under test opens the dialog.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/QtDialogs.h"

namespace {

std::string str(const QString& s) { return s.toStdString(); }

const char* kindName(ScriptedDialogs::Kind kind) {
  switch (kind) {
    case ScriptedDialogs::Kind::Message: return "message";
    case ScriptedDialogs::Kind::Input: return "input";
    case ScriptedDialogs::Kind::File: return "file";
    case ScriptedDialogs::Kind::PrintSetup: return "print setup";
    case ScriptedDialogs::Kind::Preview: return "preview";
  }
  return "?";
}

std::string describe(const ScriptedDialogs::Shown& s) {
  std::string out = std::string(kindName(s.kind)) + " \"" + str(s.caption) + "\": \"" + str(s.text) + "\"";
  if (s.kind == ScriptedDialogs::Kind::Message) {
    out += " (buttons " + std::to_string(s.buttons) + ", default " + std::to_string(s.defaultButton) + ")";
  }
  return out;
}

}  // namespace

// GoogleTest finds this overload through the argument's type and uses it to print a record when an
// assertion on it fails.
void PrintTo(const ScriptedDialogs::Shown& shown, std::ostream* os) { *os << describe(shown); }

// ---- Expectation ----

ScriptedDialogs::Expectation& ScriptedDialogs::Expectation::containing(const QString& part) {
  match = Match::Contains;
  text = part;
  return *this;
}

ScriptedDialogs::Expectation& ScriptedDialogs::Expectation::answer(int pressed) {
  if (target == Target::File) {
    // The failure is reported at the line that created the expectation and does not stop the
    // chain, so the test carries on.
    ADD_FAILURE_AT(where.file_name(), where.line()) << "a file dialog is answered with a path or cancel()";
  }
  button = pressed;
  return *this;
}

// Accepted for prompts, file dialogs and print setup, the kinds that can hand a text back to the
// program.
ScriptedDialogs::Expectation& ScriptedDialogs::Expectation::answer(const QString& typed) {
  if (target == Target::Message || target == Target::Question || target == Target::Preview) {
    ADD_FAILURE_AT(where.file_name(), where.line()) << "a message box is answered with a button, not a text";
  }
  hasValue = true;
  value = typed;
  return *this;
}

ScriptedDialogs::Expectation& ScriptedDialogs::Expectation::cancel() {
  cancelled = true;
  return *this;
}

ScriptedDialogs::Expectation& ScriptedDialogs::Expectation::times(int n) {
  remaining = n;
  return *this;
}

// Builds the wording used in failure messages, for example: question containing "excluir". A
// caption appears only when it takes part in the match.
QString ScriptedDialogs::Expectation::describe() const {
  QString out;
  switch (target) {
    case Target::Message: out = QStringLiteral("message"); break;
    case Target::Question: out = QStringLiteral("question"); break;
    case Target::Input: out = QStringLiteral("input"); break;
    case Target::File: out = QStringLiteral("file"); break;
    case Target::PrintSetup: out = QStringLiteral("print setup"); break;
    case Target::Preview: out = QStringLiteral("preview"); break;
  }
  if (matchCaption) out += QStringLiteral(" \"%1\"").arg(caption);
  switch (match) {
    case Match::Any: break;
    case Match::Exact: out += QStringLiteral(": \"%1\"").arg(text); break;
    case Match::Contains: out += QStringLiteral(" containing \"%1\"").arg(text); break;
  }
  return out;
}

// ---- ScriptedDialogs ----

ScriptedDialogs::ScriptedDialogs() { previous_ = ui::setDialogs(this); }

// Restores the earlier service, then reports each leftover at the line that scripted it. An entry
// made with times(3) and shown once still has 2 remaining, so the message adds "(2 more times)".
ScriptedDialogs::~ScriptedDialogs() {
  ui::setDialogs(previous_);
  for (const Expectation& e : script_) {
    ADD_FAILURE_AT(e.where.file_name(), e.where.line())
        << "expected dialog never shown: " << str(e.describe())
        << (e.remaining > 1 ? " (" + std::to_string(e.remaining) + " more times)" : std::string());
  }
}

ScriptedDialogs::Expectation& ScriptedDialogs::add(Expectation::Target target, const QString* caption,
                                                   const QString* text, std::source_location where) {
  std::lock_guard guard(lock_);
  // A std::list keeps its elements in place when others are added or removed, so the returned
  // reference stays valid until this entry is used up and popped.
  Expectation& e = script_.emplace_back();
  e.target = target;
  if (caption) {
    e.matchCaption = true;
    e.caption = *caption;
  }
  if (text) {
    e.match = Expectation::Match::Exact;
    e.text = *text;
  }
  e.where = where;
  return e;
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectMessage(const QString& caption, std::source_location where) {
  return add(Expectation::Target::Message, &caption, nullptr, where);
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectMessage(const QString& caption, const QString& text,
                                                             std::source_location where) {
  return add(Expectation::Target::Message, &caption, &text, where);
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectQuestion(std::source_location where) {
  return add(Expectation::Target::Question, nullptr, nullptr, where);
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectQuestion(const QString& text, std::source_location where) {
  return add(Expectation::Target::Question, nullptr, &text, where);
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectInput(const QString& caption, std::source_location where) {
  return add(Expectation::Target::Input, &caption, nullptr, where);
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectFile(std::source_location where) {
  return add(Expectation::Target::File, nullptr, nullptr, where);
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectFile(const QString& caption, std::source_location where) {
  return add(Expectation::Target::File, &caption, nullptr, where);
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectPrintSetup(std::source_location where) {
  return add(Expectation::Target::PrintSetup, nullptr, nullptr, where);
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectPreview(std::source_location where) {
  return add(Expectation::Target::Preview, nullptr, nullptr, where);
}

void ScriptedDialogs::allowAll(bool allow) {
  std::lock_guard guard(lock_);
  allowAll_ = allow;
}

std::vector<ScriptedDialogs::Shown> ScriptedDialogs::shown() const {
  std::lock_guard guard(lock_);
  // Returns a copy made under the lock, so the caller can inspect it while further dialogs are
  // being recorded.
  return shown_;
}

QStringList ScriptedDialogs::texts() const {
  std::lock_guard guard(lock_);
  QStringList out;
  for (const Shown& s : shown_) out << s.text;
  return out;
}

void ScriptedDialogs::clearShown() {
  std::lock_guard guard(lock_);
  shown_.clear();
}

// Only the front of the queue is considered; a later entry that would match is never searched for,
// which is what enforces the scripted order.
ScriptedDialogs::Decision ScriptedDialogs::decide(const Shown& shown) {
  std::lock_guard guard(lock_);
  // Recorded before matching, so refused and unscripted dialogs also show up in the record.
  shown_.push_back(shown);

  if (!script_.empty()) {
    Expectation& next = script_.front();
    bool kindMatches = false;
    switch (next.target) {
      case Expectation::Target::Message: kindMatches = shown.kind == Kind::Message; break;
      case Expectation::Target::Question:
        // A question is a message box that has Yes among its buttons; such a box can equally
        // satisfy a plain message expectation with its caption.
        kindMatches = shown.kind == Kind::Message && (shown.buttons & ui::Yes);
        break;
      case Expectation::Target::Input: kindMatches = shown.kind == Kind::Input; break;
      case Expectation::Target::File: kindMatches = shown.kind == Kind::File; break;
      case Expectation::Target::PrintSetup: kindMatches = shown.kind == Kind::PrintSetup; break;
      case Expectation::Target::Preview: kindMatches = shown.kind == Kind::Preview; break;
    }
    const bool captionMatches = !next.matchCaption || next.caption == shown.caption;
    bool textMatches = true;
    switch (next.match) {
      case Expectation::Match::Any: break;
      case Expectation::Match::Exact: textMatches = shown.text == next.text; break;
      case Expectation::Match::Contains: textMatches = shown.text.contains(next.text); break;
    }
    if (kindMatches && captionMatches && textMatches) {
      // Copied before the pop below destroys the entry, so the answer can be read after the lock
      // is released.
      Decision d{How::Scripted, next};
      // With times(3) the count goes 3, 2, 1, 0 and the entry leaves the queue at the third match.
      if (--next.remaining <= 0) script_.pop_front();
      return d;
    }
    // When unscripted dialogs are allowed, a mismatch leaves the front entry in place, still
    // waiting for its own dialog.
    if (!allowAll_) {
      ADD_FAILURE() << "unexpected dialog: " << describe(shown) << "\n  next expected: " << str(next.describe());
      return {How::Refuse, {}};
    }
  } else if (!allowAll_) {
    ADD_FAILURE() << "unexpected dialog: " << describe(shown);
    return {How::Refuse, {}};
  }
  return {How::Default, {}};
}

int ScriptedDialogs::message(const ui::MessageRequest& request) {
  Shown s{Kind::Message, request.caption, request.text, request.icon, request.buttons, request.defaultButton};
  const Decision d = decide(s);
  const int escape = ui::escapeButton(request.buttons);
  // The requested default counts only if the box really offers that button; otherwise the escape
  // button stands in for it.
  const int byDefault = (request.buttons & request.defaultButton) ? request.defaultButton : escape;
  switch (d.how) {
    case How::Refuse: return escape;
    case How::Default: return byDefault;
    case How::Scripted: break;
  }
  const Expectation& e = d.expectation;
  // Checked first, so cancel() wins over any answer given in the same chain.
  if (e.cancelled) return escape;
  if (!e.button) return byDefault;
  // Buttons are bit flags. Answering Yes to a box that offers only Ok and Cancel gives no common
  // bit, so the test fails at the scripted line and the box is escaped.
  if (!(request.buttons & *e.button) || *e.button == ui::NoButton) {
    ADD_FAILURE_AT(e.where.file_name(), e.where.line())
        << "scripted answer " << *e.button << " is not a button of " << describe(s);
    return escape;
  }
  return *e.button;
}

// The caller's value is written only when the prompt is accepted; on refusal or cancellation it
// keeps what it held.
bool ScriptedDialogs::input(const ui::InputRequest& request, QString& value) {
  Shown s{Kind::Input, request.caption, request.prompt, ui::Icon::None, ui::Ok | ui::Cancel, ui::Ok};
  const Decision d = decide(s);
  switch (d.how) {
    case How::Refuse: return false;
    case How::Default: value = request.value; return true;
    case How::Scripted: break;
  }
  const Expectation& e = d.expectation;
  // Any scripted button other than Ok counts as cancelling the prompt.
  if (e.cancelled || (e.button && *e.button != ui::Ok)) return false;
  value = e.hasValue ? e.value : request.value;
  return true;
}

QString ScriptedDialogs::file(const ui::FileRequest& request) {
  Shown s{Kind::File, request.caption, request.fileName, ui::Icon::None, ui::Ok | ui::Cancel, ui::Ok};
  const Decision d = decide(s);
  // An empty string means no file was chosen. Unscripted dialogs end here too, even when allowed,
  // because there is no default path to offer.
  if (d.how != How::Scripted || d.expectation.cancelled || !d.expectation.hasValue) return QString();
  return d.expectation.value;
}

bool ScriptedDialogs::printSetup(ui::PrintSetupRequest& request) {
  Shown s{Kind::PrintSetup, request.caption, request.printer, ui::Icon::None, ui::Ok | ui::Cancel, ui::Ok};
  const Decision d = decide(s);
  switch (d.how) {
    case How::Refuse: return false;
    case How::Default: return true;
    case How::Scripted: break;
  }
  const Expectation& e = d.expectation;
  if (e.cancelled || (e.button && *e.button != ui::Ok)) return false;
  // The request doubles as the result: a scripted text replaces the proposed printer, and without
  // one the proposal stands.
  if (e.hasValue) request.printer = e.value;
  return true;
}

int ScriptedDialogs::preview(const ui::PreviewRequest& request) {
  // The page count travels as text, so an expectation on the text of a 3-page report is compared
  // with "3".
  Shown s{Kind::Preview, request.caption, QString::number(request.pageCount), ui::Icon::None, ui::Ok | ui::Cancel,
          ui::Cancel};
  const Decision d = decide(s);
  // Without a scripted button the preview is closed, whether it was refused, allowed or merely
  // expected.
  if (d.how != How::Scripted || d.expectation.cancelled || !d.expectation.button) return ui::Cancel;
  return *d.expectation.button == ui::Ok ? ui::Ok : ui::Cancel;
}
