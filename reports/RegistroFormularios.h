#pragma once
// Registers the management report forms in the form factory (the main menu
// opens them by class name, without owner, after checking the report's right):
// TfrmRelatorioEntregasPorEntregador and TfrmRelatorioEntregador.
void RegistrarFormulariosRelatorios();
