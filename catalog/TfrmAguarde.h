#pragma once
// "Aguarde...": the borderless wait window a long task shows without blocking
// while it runs on the GUI thread (the CSV importers). The task shows it,
// lets it repaint between its steps and closes it when it ends.
#include <QWidget>

class QLabel;
class QProgressBar;

class TfrmAguarde : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmAguarde(QWidget* parent = nullptr);

  QProgressBar* imgAnimacao = nullptr;  // the moving bar above the text
  QLabel* lbAguarde = nullptr;          // "Aguarde..."

  // Shows the window in front and paints it at once.
  void Exibir();
  // Lets the window repaint (and its bar move) between two steps of the task;
  // the user's clicks and keys wait until the task ends.
  void Atualizar();
};
