#pragma once
// "Log Aparelho SAT": the log the settings screen has just extracted from the
// SAT device into logSAT.txt (program folder, Windows-1252), scrolled to its
// end, and "Copiar Tudo" to the clipboard. A missing or unreadable file shows
// an empty log.
#include <QPlainTextEdit>

#include "shell/forms/TfrmPadrao.h"

class TfrmLogAparelho : public TfrmPadrao {
  Q_OBJECT
 public:
  explicit TfrmLogAparelho(QWidget* owner = nullptr);

  QPlainTextEdit* Memo1 = nullptr;
  QAction* btnCopiar = nullptr;  // "Copiar Tudo"
  QAction* btnSair = nullptr;    // "Sair"

  void FormShow() override;
  void btnCopiarClick();
  void btnSairClick();
};
