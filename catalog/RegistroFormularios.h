#pragma once
// Registers the catalogue's forms in the form factory (shell/forms/FormFactory.h):
// the search lists by class name with the main menu's arguments, the record
// forms with their id as the first argument (0: a new record).
void RegistrarFormulariosCatalogo();
