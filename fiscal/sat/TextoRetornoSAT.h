#pragma once
// The message of each SAT and MF-e return code, as the closing screens show it
// when the fiscal document of a sale fails. Codes come in families of one
// thousand per command (4xxx activation ... 18xxx activation-code change);
// xx98 is a busy device and xx99 an error the device does not name.
#include <QString>
#include <vector>

namespace vvnSAT {

struct TextoRetornoSATLinha {
  const char* texto;  // UTF-8, exactly as the device documentation words it
  std::vector<int> codigos;
};

// The table itself: one line per text, every code that shows it.
const std::vector<TextoRetornoSATLinha>& TabelaTextoRetornoSAT();

// The text of a listed code; empty for any other.
QString TextoRetornoSAT(int codigo);

}  // namespace vvnSAT
