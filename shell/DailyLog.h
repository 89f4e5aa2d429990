#pragma once
// The day's log file, Logs/<yyyy>/<mm>.<Mês>/<dd>/ZandriFood.log under the
// program's folder, where every part of the program writes one line per event.
#include <QString>

// Appends one entry "dd/mm/yyyy hh:nn:ss " + level tag + texto to the day's log.
// tipo: 0 "[INFORMACAO]: ", 1 "[ERRO]: ", 2 "[PERGUNTA]: ", any other value no tag.
// Never fails: when the file cannot be written the entry is lost and the caller
// goes on. Safe to call from any thread.
void GravarLogDiario(const QString& texto, int tipo);
