#pragma once
// Registers the forms of the settings and login subsystem that others open by
// class name (shell/forms/FormFactory.h): "TfrmMensagem" with the text to show
// as its first argument.
void RegistrarFormulariosAdmin();
