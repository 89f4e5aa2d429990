#pragma once
// One weight read of the serial scale as the sale screens do it: the scale is
// switched on (again), read within the time-out and switched off. The reading
// itself arrives through the scale's OnLePeso as usual.
#include <QString>

namespace dev {
class Balanca;
}

// False when the scale could not be used; `erro` then holds the error box's
// text: "Erro ao obter o peso da balança! ..." , a line break and the reason.
bool LerBalancaUmaVez(dev::Balanca& balanca, int timeoutMs, QString& erro);
