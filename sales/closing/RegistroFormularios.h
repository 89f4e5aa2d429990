#pragma once
// The forms of the sale closing that other layers open by class name.
void RegistrarFormulariosFechamento();
