#pragma once
// The fiscal emission's forms, registered by class name.
void RegistrarFormulariosEmissaoFiscal();
