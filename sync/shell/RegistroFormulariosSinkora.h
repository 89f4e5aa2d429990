#pragma once
// The forms of the companion program that are opened by class name.
void RegistrarFormulariosSinkora();
