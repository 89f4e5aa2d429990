#include "QtApp.h"

#include <QApplication>
#include <cstdlib>

namespace kvtest {

void ensureQApplication() {
  if (QApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "kestrova-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

ModalScript::ModalScript(std::function<int(QDialog&)> handler) : handler_(std::move(handler)) {
  previous_ = DefinirExibidorModal([this](QDialog& f) {
    shown_ << QString::fromLatin1(f.metaObject()->className());
    return handler_ ? handler_(f) : 0;
  });
}

ModalScript::~ModalScript() { DefinirExibidorModal(previous_); }

}  // namespace kvtest
