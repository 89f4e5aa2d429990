#pragma once
// The program's dialog service: Qt message boxes, input prompts and file
// dialogs with Portuguese button texts. Installed by default (ui::dialogs()).
#include "platform/ui/Dialogs.h"

namespace ui {

class QtDialogService : public DialogService {
 public:
  int message(const MessageRequest& request) override;
  bool input(const InputRequest& request, QString& value) override;
  QString file(const FileRequest& request) override;
  bool printSetup(PrintSetupRequest& request) override;
  int preview(const PreviewRequest& request) override;
};

// The button a message box answers when closed with Esc or the title bar:
// Cancel when offered, else No, else OK, else the first button offered.
int escapeButton(int buttons);

// Throws std::logic_error (and asserts in debug builds) unless called on the
// thread of the running QApplication: modal windows belong to the GUI thread.
void requireGuiThread(const char* what);

}  // namespace ui
