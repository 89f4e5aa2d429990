// The main of every test program: the locale the programs run in (pt-BR,
// whatever the machine's), then the cases.
#include <gtest/gtest.h>

#include "platform/app/Localidade.h"

int main(int argc, char** argv) {
  app::fixarLocalidadeBrasileira();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
