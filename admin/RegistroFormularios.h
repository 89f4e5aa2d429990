#pragma once
// Registers the forms of the settings and login subsystem that others open by
// class name (shell/forms/FormFactory.h): "TfrmMensagem" with the text to show
// as its first argument; "TfrmConfiguracao" with the inner page of "Módulos" to
// show (-1, the default: all); "TfrmConfiguracaoEmpresa" with the tab index
// (-1); "TfrmCadastroTerminal", "TfrmCadastrarMesa" and "TfrmExecutarScript"
// with nothing.
void RegistrarFormulariosAdmin();
