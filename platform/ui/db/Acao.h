#pragma once
// Running a user action from a widget signal (a click, a key, leaving a field).
// Exceptions must not cross the Qt event loop: the quiet cancellation
// (ui::AbortException) ends the action without a message, any other error is
// shown in the error box and the action ends there.
#include <functional>

namespace dbui {

void ExecutarAcao(const std::function<void()>& acao);

}  // namespace dbui
