#pragma once
// The forms of the administration screens that others open by class name.
//
// "TfrmConfiguracao" (args: the inner page of "Módulos" to show, -1 for all).
void RegistrarFormulariosAdmin();
