#pragma once
// Registers the forms of the table service and of the sale dialogs it shares
// with the other sale screens in the form factory.
void RegistrarFormulariosMesas();
