#pragma once
// The fiscal emission's forms, registered by class name: the ECF menu, the
// fiscal registers and the outgoing invoice editors.
void RegistrarFormulariosEmissaoFiscal();
