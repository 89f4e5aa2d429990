#pragma once
// "Now" of this computer, behind a replaceable service so tests can fix it.
// The database server's clock is read with DataHoraServidor.
#include <QDateTime>
#include <functional>

namespace app {

// The computer's current local date and time.
QDateTime agora();

// Replaces the clock (tests). An empty function restores the real clock.
void setClock(std::function<QDateTime()> clock);

}  // namespace app
