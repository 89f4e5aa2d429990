#pragma once
// The start-up splash: "Carregando Sistema, aguarde ... " on the program's
// purple while the main window and the data module are created.
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

class TfrmCarregandoSistema : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmCarregandoSistema(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QFrame* PnlTopo = nullptr;
  QFrame* PnlRodape = nullptr;
  QFrame* PnlEsquerda = nullptr;
  QFrame* PnlDireita = nullptr;

  // Shows the splash centred on the screen and paints it at once.
  void Exibir();
};
