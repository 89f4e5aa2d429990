// Kestrova: the point-of-sale program.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"

// Connects to the database before anything else is built, so a failed connection shows a message
// and ends with code 1 without opening a window. The QApplication comes first because that message
// box needs it.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrova"));

  db::Connection conexao(ConfiguracaoConexaoBanco());
  try {
    conexao.Connect();
  } catch (const db::Error&) {
    ui::Erro(QStringLiteral("Erro ao conectar no banco de dados!"));
    return 1;
  }
  MenuServices::instance().setConexao(&conexao);
  MenuServices::instance().setConnectionSettings(conexao.settings());

  QMainWindow janela;
  janela.setWindowTitle(QStringLiteral("Kestrova"));
  auto* rotulo = new QLabel(QStringLiteral("Conectado a %1 em %2").arg(conexao.settings().database, conexao.settings().server));
  rotulo->setAlignment(Qt::AlignCenter);
  janela.setCentralWidget(rotulo);
  janela.statusBar()->showMessage(QStringLiteral("Kestrova"));
  janela.resize(1024, 700);
  janela.show();
  const int rc = QApplication::exec();
  // MenuServices holds only a pointer to the local connection, so it is cleared before conexao is
  // destroyed on return.
  MenuServices::instance().setConexao(nullptr);
  return rc;
}
