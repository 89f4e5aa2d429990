#pragma once
// Widgets in tests: one QApplication for the test program (offscreen), and a
// stand-in for modal showing that drives the form instead of waiting for a user.
//
//   kvtest::ensureQApplication();
//   kvtest::ModalScript modal([&](QDialog& f) {          // every ExibirModal in scope
//     auto& cad = dynamic_cast<TfrmDetalheCategoria&>(f);
//     ...; cad.btSalvarClick();
//     return 1;
//   });
#include <QDialog>
#include <QStringList>
#include <functional>

#include "shell/forms/FormFactory.h"

namespace kvtest {

// Creates the process's QApplication the first time (QT_QPA_PLATFORM=offscreen
// unless the environment says otherwise).
void ensureQApplication();

// Replaces modal showing while it lives; records the class of every form shown.
class ModalScript {
 public:
  explicit ModalScript(std::function<int(QDialog&)> handler = {});
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  void setHandler(std::function<int(QDialog&)> handler) { handler_ = std::move(handler); }
  const QStringList& shown() const { return shown_; }

 private:
  std::function<int(QDialog&)> handler_;
  ExibidorModal previous_;
  QStringList shown_;
};

}  // namespace kvtest
