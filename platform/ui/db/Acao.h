#pragma once
// Running a user action from a widget signal (a click, a key, leaving a field).
// Exceptions must not cross the Qt event loop: the quiet cancellation
// (ui::AbortException) ends the action without a message, any other error is
// shown in the error box and the action ends there.
#include <functional>

namespace db {
class ConnectionLost;
}

namespace dbui {

void ExecutarAcao(const std::function<void()>& acao);

// Who tells the user that an action met a lost connection (the program: its
// reconnection question and one message in Portuguese). None: the error box
// with the error's text. Returns the one it replaces.
using TratadorConexaoPerdida = std::function<void(const db::ConnectionLost&)>;
TratadorConexaoPerdida DefinirTratadorConexaoPerdida(TratadorConexaoPerdida tratador);

}  // namespace dbui
