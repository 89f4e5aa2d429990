#include "app/RegistroFormularios.h"

#include "catalog/RegistroFormularios.h"
#include "finance/RegistroFormularios.h"

// A subsystem with forms adds its registration routine here.
void RegistrarFormulariosKestrova() {
  RegistrarFormulariosCatalogo();
  RegistrarFormulariosFinanceiro();
}
