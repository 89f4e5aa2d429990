// Questions, messages of shell/Utilidades.h and the helpers of shell/UtilidadesFormularios.h.
#include <cxxabi.h>

#include <QApplication>
#include <QLabel>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/os/SystemService.h"
#include "platform/ui/db/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "shell/DailyLog.h"
#include "shell/Utilidades.h"
#include "shell/UtilidadesFormularios.h"
#include "shell/forms/FormFactory.h"

bool PerguntaSimNao(const QString& texto, const QString& titulo, bool padraoNao) {
  return ui::Mensagem(texto, titulo, ui::Yes | ui::No, ui::Icon::Question, padraoNao ? ui::No : ui::Yes) == ui::Yes;
}

bool Pergunta(const QString& texto) { return PerguntaSimNao(texto, QStringLiteral("ZandriFood - Pergunta"), true); }

void ExibirMensagemInforma(const QString& texto) {
  GravarLogDiario(texto, 0);
  // The information box of the settings and login forms, opened by its name.
  auto mensagem = CriarFormulario(QStringLiteral("TfrmMensagem"), nullptr, {texto});
  ExibirModal(*mensagem);
}

// ----------------------------------------------------------------- loading window

TfrmCarregando::TfrmCarregando(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmCarregando"));
  setWindowTitle(QStringLiteral("Processamento"));
  PnlMsg = new QLabel(this);
  PnlMsg->setObjectName(QStringLiteral("PnlMsg"));
  PnlMsg->setAlignment(Qt::AlignCenter);
  PnlMsg->setWordWrap(true);
  PnlMsg->setGeometry(0, 0, 400, 80);
  resize(400, 80);
}

void MostrarMensagemCarregando(const QString& texto, TfrmCarregando* janela) {
  if (!janela) return;
  janela->PnlMsg->setText(texto);
  janela->show();
  janela->raise();
  QCoreApplication::processEvents();
  os::systemService().sleep(300);
}

// ----------------------------------------------------------------- forms

void FocarCampo(db::Field& campo) {
  try {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
      const auto* link = dynamic_cast<const dbui::DataLink*>(w);
      if (link && link->field() == &campo) {
        w->setFocus();
        return;
      }
    }
  } catch (...) {
  }
}

QWidget* FormularioAberto(const char* classe, const QString& nome) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  const QWidgetList janelas = QApplication::topLevelWidgets();
  for (QWidget* w : janelas) {
    if (qstrcmp(w->metaObject()->className(), classe) == 0 && w->objectName() == nome) return w;
  }
  return nullptr;
}

namespace detail {

QString nomeClasseErro(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> nome(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return QString::fromLatin1(status == 0 && nome ? nome.get() : mangled);
}

void falhaAbrirFormulario(const QString& classe, const QString& mensagem) {
  ui::Aviso(QStringLiteral("ERROR: ") + classe + QStringLiteral(" - ") + mensagem);
  ui::Abort();
}

}  // namespace detail
