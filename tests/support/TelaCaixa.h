#pragma once
// The point-of-sale screen for form tests: a 1366x768 offscreen screen, the
// check that a form fits it with every button reachable, and the same check
// over every form a program registers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSize>
#include <QStringList>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>

#include "QtApp.h"
#include "shell/forms/AjusteTexto.h"
#include "shell/forms/FormFactory.h"

namespace kvtest {

inline const QSize kTelaCaixa(1366, 768);

// Before the application exists: the offscreen screen takes the size of a
// common point-of-sale monitor (a file of this process: the cases run at once).
inline void TelaDoCaixa() {
  if (QApplication::instance()) return;
  const QString arquivo =
      QDir::temp().filePath(QStringLiteral("kestrova-tela-1366-%1.json").arg(QCoreApplication::applicationPid()));
  QFile f(arquivo);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    f.write(R"({"screens": [{"name": "caixa", "x": 0, "y": 0, "width": 1366, "height": 768,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  f.close();
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + arquivo.toStdString()).c_str(), 1);
  ensureQApplication();
  QFile::remove(arquivo);  // read when the application was made
}

// The picture of a window; with KV_GUARDAR_TELAS=<folder> it is written there
// (docs/screens of the checkout keeps the ones the README and the notes show):
//   KV_GUARDAR_TELAS=$PWD/docs/screens KV_CTEST_ARGS="-R Telas" bash scripts/test.sh
// Three quarters of the size, palette colours: a few hundred kilobytes at most.
inline void GuardarTela(QWidget& janela, const QString& nome) {
  QApplication::processEvents();
  const QImage imagem =
      janela.grab().toImage().scaled(janela.size() * 3 / 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  EXPECT_FALSE(imagem.isNull());
  const char* pasta = std::getenv("KV_GUARDAR_TELAS");
  if (!pasta || !*pasta || !QDir(QString::fromLocal8Bit(pasta)).exists()) return;
  imagem.convertToFormat(QImage::Format_Indexed8).save(QString::fromLocal8Bit(pasta) + QLatin1Char('/') + nome, "PNG");
}

// Every visible button of the form: shown, on screen, and what a click at its centre reaches.
inline void ConferirBotoesNaTela(QWidget& janela, const QStringList& obrigatorios) {
  QApplication::processEvents();
  const QRect tela = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(tela.contains(janela.frameGeometry())) << "window " << janela.frameGeometry().width() << "x"
                                                     << janela.frameGeometry().height();
  QStringList vistos;
  for (QAbstractButton* b : janela.findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(&janela) || b->text().trimmed().isEmpty()) continue;
    SCOPED_TRACE(b->text().toStdString());
    // One in a scrolled panel is reached by scrolling to it.
    for (QWidget* w = b->parentWidget(); w && w != &janela; w = w->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(w)) {
        area->ensureWidgetVisible(b);
        QApplication::processEvents();
        break;
      }
    const QRect global(b->mapToGlobal(QPoint(0, 0)), b->size());
    EXPECT_TRUE(tela.contains(global)) << global.x() << "," << global.y() << " " << global.width();
    const QPoint centro = global.center();
    QWidget* alvo = QApplication::widgetAt(centro);
    EXPECT_TRUE(alvo == b || (alvo && b->isAncestorOf(alvo))) << "covered or cut off";
    vistos << b->text();
  }
  for (const QString& t : obrigatorios) EXPECT_TRUE(vistos.contains(t)) << t.toStdString() << " not visible";
}

// Every caption the window draws fits its control: drawn as the screen shows
// it, no text is wider than its place even wrapped and in the smallest font.
inline void ConferirTextosNaTela(QWidget& janela) {
  QApplication::processEvents();
  QStringList cortados;
  auto anterior = aparencia::DefinirAvisoTextoCortado([&](const QString& texto, const QRect& area) {
    cortados << QStringLiteral("\"%1\" em %2x%3").arg(texto).arg(area.width()).arg(area.height());
  });
  (void)janela.grab();
  aparencia::DefinirAvisoTextoCortado(anterior);
  EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QStringLiteral("; ")).toStdString();
}

// Every form the factory knows, opened as the menu opens it when it needs no
// record, shown and checked by `conferir`, then hidden. A form that cannot open
// without its record (it raises or gives none) is left to its own tests; what a
// form opens on its own is closed. Returns how many opened.
// The registered forms of one part of `partes` (every `partes`-th, from `parte`):
// the walks over every form run in parts, so that each part stays well inside
// a test's time also on a loaded, sanitized build. KV_PARTES_FORMULARIOS parts.
inline QStringList ParteDosFormularios(int parte, int partes) {
  QStringList r;
  const QStringList todos = FormulariosRegistrados();
  for (qsizetype i = parte; i < todos.size(); i += partes) r << todos[i];
  return r;
}

inline int ConferirFormulariosRegistrados(const std::function<void(QDialog&)>& conferir, int parte = 0,
                                          int partes = 1) {
  ModalScript outras([](QDialog&) { return 0; });
  int abertos = 0;
  for (const QString& nome : ParteDosFormularios(parte, partes)) {
    SCOPED_TRACE(nome.toStdString());
    std::unique_ptr<QDialog> f;
    try {
      f = CriarFormulario(nome, nullptr);
    } catch (const std::exception&) {
      continue;
    }
    if (!f) continue;
    f->show();
    conferir(*f);
    f->hide();
    ++abertos;
  }
  return abertos;
}

// Types a text into a control key by key, as the keyboard does.
inline void DigitarTexto(QWidget& controle, const QString& texto) {
  for (const QChar c : texto) {
    QKeyEvent baixo(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&controle, &baixo);
    QKeyEvent cima(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&controle, &cima);
  }
}

}  // namespace kvtest
