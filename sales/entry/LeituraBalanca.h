#pragma once
// One weight read of the serial scale as the sale screens do it: the scale is
// switched on (again), read within the time-out and switched off. The reading
// itself arrives through the scale's OnLePeso as usual.
#include <QString>
#include <memory>

namespace dev {
class Balanca;
}

// False when the scale could not be used; `erro` then holds the error box's
// text: "Erro ao obter o peso da balança! ..." , a line break and the reason.
bool LerBalancaUmaVez(dev::Balanca& balanca, int timeoutMs, QString& erro);

// The terminal's scale as the settings describe it (CBBALANCA..., the log file
// of the day in Log/Balanca); a setting that cannot be used is shown ("Ocorreu
// um erro na leitura dos dados da balança, verifique. Detalhe: ...") and the
// scale keeps its defaults.
std::unique_ptr<dev::Balanca> CriarBalancaConfigurada();
