#pragma once
// Registers the printer settings forms in the form factory
// (shell/forms/FormFactory.h): TfrmConfiguracaoImpressoras, created with its
// owner and the page argument (-1) by the main menu and the settings screen.
void RegistrarFormulariosImpressoras();
