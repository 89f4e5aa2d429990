#include "app/RegistroFormularios.h"

#include "admin/RegistroFormularios.h"
#include "catalog/RegistroFormularios.h"
#include "sales/entry/RegistroFormularios.h"
#include "sales/tables/RegistroFormularios.h"

// A subsystem with forms adds its registration routine here.
void RegistrarFormulariosKestrova() {
  RegistrarFormulariosAdmin();
  RegistrarFormulariosCatalogo();
  RegistrarFormulariosLancamentoVenda();
  RegistrarFormulariosMesas();
}
