#pragma once
// Widgets in tests: one QApplication for the test program (offscreen), and a
// stand-in for modal showing that drives the form instead of waiting for a user.
//
//   kvtest::ensureQApplication();
//   kvtest::ModalScript modal([&](QDialog& f) {          // every ExibirModal in scope
//     auto& cad = dynamic_cast<TfrmDetalheCategoria&>(f);  // its FormShow has run
//     ...; cad.btSalvarClick();
//     return 1;
//   });
//   auto so = kvtest::ModalScript::of<TfrmServidor>([&](TfrmServidor& s) { ...; return 1; });
//                                                         // only that class; others go on to the script before
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

#include "shell/forms/FormFactory.h"

namespace kvtest {

// Creates the process's QApplication the first time (QT_QPA_PLATFORM=offscreen
// unless the environment says otherwise).
void ensureQApplication();

// Replaces modal showing (the form factory's ExibirModal) while it lives and
// records the class of every form it drove. With a filter it drives only the
// forms the filter accepts and hands every other one to the showing installed
// before it (a form nobody takes is answered 0).
class ModalScript {
 public:
  explicit ModalScript(std::function<int(QDialog&)> handler = {});
  ModalScript(std::function<bool(QDialog&)> accepts, std::function<int(QDialog&)> handler);
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // A script for the forms of one class.
  template <class Form, class Handler>
  static std::unique_ptr<ModalScript> of(Handler handler) {
    return std::make_unique<ModalScript>([](QDialog& f) { return dynamic_cast<Form*>(&f) != nullptr; },
                                         [h = std::move(handler)](QDialog& f) mutable {
                                           return h(dynamic_cast<Form&>(f));
                                         });
  }

  void setHandler(std::function<int(QDialog&)> handler) { handler_ = std::move(handler); }
  const QStringList& shown() const { return shown_; }

 private:
  std::function<bool(QDialog&)> accepts_;
  std::function<int(QDialog&)> handler_;
  ExibidorModal previous_;
  QStringList shown_;
};

}  // namespace kvtest
