#pragma once
// The NFC-e of a sale that was closed without one, as the sale list asks for
// it. The generator lives with the sale closing, above the reports: the
// program installs it here (app/Instalacao.cpp) and tests put a stand-in in
// its place. The emitter runs on the GUI thread with no transaction open;
// it returns true when the document was authorised and written to the sale,
// false for a refusal it has already reported, and may raise.
#include <functional>

struct PedidoNFCeVenda {
  int venda = 0;
  int empresa = 0;
  bool imprimirNota = false;
  bool Antecipado = false;  // an online order: its payments are the advance payments
  int empresaEmissao = -1;
};

using EmissorNFCeVenda = std::function<bool(const PedidoNFCeVenda& pedido)>;
// Installs the emitter and returns the previous one (empty: none).
EmissorNFCeVenda DefinirEmissorNFCeVenda(EmissorNFCeVenda emissor);
// Runs the installed emitter; without one raises std::runtime_error.
bool EmitirNFCeVenda(const PedidoNFCeVenda& pedido);
