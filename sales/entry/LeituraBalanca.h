#pragma once
// One reading of the serial scale by a sale screen: the scale is switched
// off and on, read once (its OnLePeso sets the screen's weight while it reads)
// and switched off again. A scale that cannot be switched on or read shows
// "Erro ao obter o peso da balança! ..." with the reason and answers false.
namespace dev {
class Balanca;
}

bool LerBalancaUmaVez(dev::Balanca& balanca, int timeoutMs);
