/*
 * Supplies widget tests with one application and a chain of modal handlers, where each script
 * keeps the handler it replaced and puts it back on destruction.
 */
#include "QtApp.h"

#include <QApplication>
#include <cstdlib>

#include "platform/app/Localidade.h"
#include "shell/forms/AjusteTexto.h"

namespace kvtest {

void ensureQApplication() {
  if (QApplication::instance()) return;
  // Has to precede the constructor, which reads the variable; the 0 keeps a value already set in
  // the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static because QApplication keeps referring to argc and argv after construction.
  static int argc = 1;
  static char name[] = "kestrova-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  app::fixarLocalidadeBrasileira();  // the application took the machine's locale for the C library
  aparencia::InstalarAjusteTexto();  // the programs' style: captions fit their controls
}

ModalScript::ModalScript(std::function<int(QDialog&)> handler) : ModalScript({}, std::move(handler)) {}

ModalScript::ModalScript(std::function<bool(QDialog&)> accepts, std::function<int(QDialog&)> handler)
    : accepts_(std::move(accepts)), handler_(std::move(handler)) {
  previous_ = DefinirExibidorModal([this](QDialog& f) {
    // A declined form is not added to the record.
    if (accepts_ && !accepts_(f)) return previous_ ? previous_(f) : 0;
    shown_ << QString::fromLatin1(f.metaObject()->className());
    return handler_ ? handler_(f) : 0;
  });
}

ModalScript::~ModalScript() { DefinirExibidorModal(previous_); }

}  // namespace kvtest
