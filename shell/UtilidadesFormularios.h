#pragma once
// Window helpers shared by the screens: the loading window and the opening of
// a form that may already be open.
#include <QString>
#include <QWidget>
#include <exception>

#include "platform/ui/Dialogs.h"

class QLabel;
namespace db {
class Field;
}

// The shared loading window: caption "Processamento", the message in PnlMsg.
// The caller creates it, shows texts with MostrarMensagemCarregando and frees it.
class TfrmCarregando : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmCarregando(QWidget* parent = nullptr);
  QLabel* PnlMsg = nullptr;
};

// With a loading window: shows the text in it, shows it in front, lets pending
// window events run and waits 300 ms. Without one: nothing.
void MostrarMensagemCarregando(const QString& texto, TfrmCarregando* janela);

// Moves the focus to the data-aware control showing that field (the first one
// found among the program's widgets). Never raises.
void FocarCampo(db::Field& campo);

// The open top-level form of that class (its class name, "TfrmClientes") with
// that object name, or nullptr.
QWidget* FormularioAberto(const char* classe, const QString& nome);

namespace detail {
QString nomeClasseErro(const std::exception& e);
[[noreturn]] void falhaAbrirFormulario(const QString& classe, const QString& mensagem);
}  // namespace detail

// When a form of class T named nome is open, brings the referenced form (or the
// one found, when the reference is empty) to the front; otherwise creates a new
// T without parent into the reference (named nome when it names itself no
// other way). A failure while creating shows "ERROR: " + the error's class +
// " - " + its message and ends the user's action quietly.
template <class T>
void AbrirFormulario(T*& formulario, const QString& nome) {
  if (QWidget* aberto = FormularioAberto(T::staticMetaObject.className(), nome)) {
    QWidget* alvo = formulario ? static_cast<QWidget*>(formulario) : aberto;
    alvo->show();
    alvo->raise();
    alvo->activateWindow();
    return;
  }
  try {
    formulario = new T(nullptr);
    if (formulario->objectName().isEmpty()) formulario->setObjectName(nome);
  } catch (const ui::AbortException&) {
    throw;
  } catch (const std::exception& e) {
    detail::falhaAbrirFormulario(detail::nomeClasseErro(e), QString::fromUtf8(e.what()));
  }
}
