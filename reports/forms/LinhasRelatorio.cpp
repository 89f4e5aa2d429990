/*
 * Runs a callback on each record, leaving an inactive or empty data set untouched.
 */
#include "reports/forms/LinhasRelatorio.h"

namespace rel {

void PercorrerLinhas(db::DataSet& dados, const std::function<void(db::DataSet&)>& linha) {
  if (!dados.Active() || dados.IsEmpty()) return;
  const int atual = dados.RecNo();
  dados.DisableControls();
  try {
    for (dados.First(); !dados.Eof(); dados.Next()) linha(dados);
  } catch (...) {
    // A throwing callback still gets the position and controls restored before the exception goes
    // on.
    dados.setRecNo(atual);
    dados.EnableControls();
    throw;
  }
  dados.setRecNo(atual);
  dados.EnableControls();
}

}  // namespace rel
