#pragma once
// Both programs run in Brazilian Portuguese whatever the machine's locale
// (a fresh server often has LANG=C): amounts and quantities show and read
// with the decimal comma, dates as dd/mm/yyyy, in every widget that follows
// the locale.

namespace app {

// Called by each program's main right after its application object is made
// (that object takes the machine's locale for the C library) and by the test
// main. Qt's default locale becomes pt_BR; the C library's number format goes
// back to "C", so that what the libraries below write and read for files,
// peers and the database (XML, JSON, SQL) keeps the decimal point.
void fixarLocalidadeBrasileira();

}  // namespace app
