#pragma once
// The table dialogs that move items and sales between tables, join tables,
// resend to the kitchen, show a table's items and link guides, registered by
// class name (called by RegistrarFormulariosMesas).
void RegistrarFormulariosMovimentacao();
