#pragma once
// Registers the forms of the sale entry screens in the form factory.
void RegistrarFormulariosLancamentoVenda();
