/*
 * Gathers the form registration of the subsystems into one call, which must have run before a form
 * is looked up by its class name.
 */
#include "app/RegistroFormularios.h"

#include "admin/RegistroFormularios.h"
#include "admin/printers/RegistroFormularios.h"
#include "catalog/RegistroFormularios.h"
#include "delivery/RegistroFormularios.h"
#include "finance/RegistroFormularios.h"
#include "fiscal/emission/RegistroFormularios.h"
#include "printing/RegistroFormularios.h"
#include "reports/RegistroFormularios.h"
#include "sales/closing/RegistroFormularios.h"
#include "sales/entry/RegistroFormularios.h"
#include "sales/tables/RegistroFormularios.h"
#include "stock/RegistroFormularios.h"

// A subsystem with forms adds its registration routine here.
void RegistrarFormulariosKestrova() {
  // These calls only fill the factory by name: AbrirCaixaAberturaFechamento, for one, later asks
  // for "TfrmCaixaAberturaFechamento" as text, so a routine left out shows up at run time and not
  // when compiling.
  RegistrarFormulariosAdmin();
  RegistrarFormulariosCatalogo();
  RegistrarFormulariosEstoque();
  RegistrarFormulariosFinanceiro();
  RegistrarFormulariosLancamentoVenda();
  RegistrarFormulariosMesas();
  RegistrarFormulariosFechamento();
  RegistrarFormulariosImpressoras();
  RegistrarFormulariosImpressao();
  RegistrarFormulariosDelivery();
  RegistrarFormulariosRelatorios();
  RegistrarFormulariosEmissaoFiscal();
}
