/*
 * Packs the arguments of the convenience calls into request objects and hands them to the current
 * dialog service. That service is looked up anew for each dialog, so a replacement takes effect
 * from the next one.
 */
#include "platform/ui/Dialogs.h"

#include <atomic>

#include "platform/ui/QtDialogs.h"

namespace ui {
namespace {

std::atomic<DialogService*> g_installed{nullptr};

// Built on first use, so a program that installs its own service beforehand need not create the Qt
// one.
DialogService& qtService() {
  static QtDialogService service;
  return service;
}

const QString& atencao() {
  static const QString caption = QStringLiteral("Atenção");
  return caption;
}

int show(const QString& text, const QString& caption, int buttons, Icon icon, int defaultButton) {
  MessageRequest request;
  request.caption = caption;
  request.text = text;
  request.icon = icon;
  request.buttons = buttons;
  request.defaultButton = defaultButton;
  return dialogs().message(request);
}

}  // namespace

// The request is left as proposed, so the caller prints with the printer and copies it asked for.
bool DialogService::printSetup(PrintSetupRequest&) { return true; }

int DialogService::preview(const PreviewRequest&) { return Cancel; }

DialogService& dialogs() {
  DialogService* installed = g_installed.load();
  return installed ? *installed : qtService();
}

// The result is null when the Qt service was in use; passing it back later restores that state.
// The installed object must outlive its use here.
DialogService* setDialogs(DialogService* service) { return g_installed.exchange(service); }

void Aviso(const QString& text) { show(text, atencao(), Ok, Icon::Warning, Ok); }

void Informacao(const QString& text) { show(text, atencao(), Ok, Icon::Information, Ok); }

void Erro(const QString& text) { show(text, QStringLiteral("Erro"), Ok, Icon::Error, Ok); }

int Mensagem(const QString& text, const QString& caption, int buttons, Icon icon, int defaultButton) {
  return show(text, caption, buttons, icon, defaultButton);
}

// Only an explicit Yes counts, so a closed box, reported as No, declines.
bool Pergunta(const QString& text) { return show(text, atencao(), Yes | No, Icon::Question, No) == Yes; }

bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) {
  InputRequest request;
  request.caption = caption;
  request.prompt = prompt;
  request.value = value;
  request.password = password;
  // The service writes to a copy, so the caller's value survives a cancelled prompt whatever the
  // service did to it.
  QString typed = value;
  if (!dialogs().input(request, typed)) return false;
  value = typed;
  return true;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& def) {
  QString value = def;
  return InputQuery(caption, prompt, value) ? value : def;
}

void Abort() { throw AbortException(); }

}  // namespace ui
