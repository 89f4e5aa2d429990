// Kestrova: the point-of-sale program.
#include "app/Instalacao.h"
#include "app/ProgramStart.h"
#include "fiscal/sat/ConfiguracaoSAT.h"
#include "fiscal/sat/DocumentosSATPadrao.h"
#include "platform/app/Clock.h"
#include "platform/app/Localidade.h"
#include "shell/MenuServices.h"
#include "shell/Utilidades.h"

int main(int argc, char** argv) {
  app::fixarZonaLocal();  // before any thread: one reading of the zone file
  AplicacaoKestrova app(argc, argv);
  app::fixarLocalidadeBrasileira();
  QCoreApplication::setApplicationName(QStringLiteral("Kestrova"));
  QCoreApplication::setApplicationVersion(VersaoProgramaAtual());
  // The program ends only through the main window's exit question, a failed
  // connection or a refused reconnection, never because a window closed.
  QApplication::setQuitOnLastWindowClosed(false);

  // The terminal's SAT / MF-e settings and work folders, before any screen
  // that issues or configures a CF-e.
  vvnSAT::IniciarConfiguracaoSAT();
  vvnSAT::RegistrarDocumentosSATPadrao();

  int codigo = 0;
  {
    ProgramStart inicio;
    inicio.aoCriarJanela = InstalarKestrova;
    if (inicio.Iniciar()) {
      MenuServices::instance().setLacoMensagens(true);
      codigo = QApplication::exec();
      MenuServices::instance().setLacoMensagens(false);
    } else
      codigo = inicio.codigoSaida();
  }
  MenuServices::instance().reiniciar();
  return codigo;
}
