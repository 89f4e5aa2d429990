/*
 * Separates Qt's default locale, set to Brazilian, from the C library's number format.
 */
#include "platform/app/Localidade.h"

#include <QLocale>
#include <clocale>

namespace app {

void fixarLocalidadeBrasileira() {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace app
