#pragma once
// The process's time zone for one test: TZ as given (or left as it is, with
// nullptr), and as it was when the test began once the object goes (Qt's local
// time and the C library's follow TZ).
#include <time.h>

#include <QByteArray>
#include <QtGlobal>

namespace kvtest {

class ZonaDoTeste {
 public:
  explicit ZonaDoTeste(const char* zona = nullptr) : antes_(qgetenv("TZ")), tinha_(qEnvironmentVariableIsSet("TZ")) {
    if (zona) {
      qputenv("TZ", zona);
      tzset();
    }
  }
  ~ZonaDoTeste() {
    if (tinha_)
      qputenv("TZ", antes_);
    else
      qunsetenv("TZ");
    tzset();
  }
  ZonaDoTeste(const ZonaDoTeste&) = delete;
  ZonaDoTeste& operator=(const ZonaDoTeste&) = delete;

 private:
  QByteArray antes_;
  bool tinha_;
};

}  // namespace kvtest
