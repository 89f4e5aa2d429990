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

// Called by each program's main before any other thread starts. Without TZ,
// the C library checks the zone file (/etc/localtime) on every local-time
// conversion, which makes each date read from the server cost a system call;
// TZ=":/etc/localtime" names the same zone (for the C library and for Qt) and
// has it read once. A TZ already set is left as it is. The running program
// then keeps the zone it started with, as it keeps every other setting.
void fixarZonaLocal();

}  // namespace app
