#pragma once
// The fiscal registers opened from the main menu: the cities, the bulk NCM and
// CEST update, the IBPT table import and this computer's NFC-e numbering.
void RegistrarFormulariosCadastrosFiscais();
