#pragma once
// Registers the forms of the delivery desk in the form factory: the panel
// TfrmControleDelivery, the customer picker TfrmAlterarCliente, the address
// chooser TfrmSelecionaEndereco, the address editor TfrmClienteEnderecos
// (customer id, label text) and the district list TfrmConsBairro. The later
// delivery forms add theirs here.
void RegistrarFormulariosDelivery();
