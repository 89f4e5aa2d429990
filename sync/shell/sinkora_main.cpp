// Sinkora: the companion that imports online orders and backs the database up.
#include "platform/app/Clock.h"
#include "platform/app/Localidade.h"
#include "sync/shell/ProgramaSinkora.h"

int main(int argc, char** argv) {
  app::fixarZonaLocal();  // before any thread: one reading of the zone file
  AplicacaoSinkora aplicacao(argc, argv);
  app::fixarLocalidadeBrasileira();
  return ExecutarSinkora();
}
