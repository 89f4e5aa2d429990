// The rounded regions of the base form follow its size: a form that grows
// after it was shown is drawn and takes clicks over its whole area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "shell/forms/TfrmModelo.h"
#include "support/QtApp.h"

namespace {

class Crescente : public TfrmModelo {
 public:
  Crescente() {
    btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [] {});
  }
  // As the full-screen forms do: rounded at the first size, enlarged afterwards.
  void FormShow() override {
    TfrmModelo::FormShow();
    resize(760, 560);
    ArredondarFormulario(this);
  }
  TBotaoPainel* btConfirmar;
};

// The whole rectangle is inside the region but for the rounded corners.
void EsperarRegiaoInteira(const QWidget* w, const char* nome) {
  SCOPED_TRACE(nome);
  const QRegion r = w->mask();
  ASSERT_FALSE(r.isEmpty());
  EXPECT_EQ(r.boundingRect(), w->rect());
  for (const QPoint p : {QPoint(w->width() / 2, 0), QPoint(0, w->height() / 2), QPoint(w->width() - 1, w->height() / 2),
                         QPoint(w->width() / 2, w->height() - 1), QPoint(w->width() - 8, w->height() - 8)})
    EXPECT_TRUE(r.contains(p)) << p.x() << "," << p.y();
}

TEST(MascaraModelo, AFormEnlargedAfterShowIsVisibleAndClickableEverywhere) {
  kvtest::ensureQApplication();
  Crescente f;
  f.show();
  QApplication::processEvents();
  ASSERT_EQ(f.size(), QSize(760, 560));
  EsperarRegiaoInteira(&f, "formulário");
  for (QWidget* w : {static_cast<QWidget*>(f.PnlPrincipal), static_cast<QWidget*>(f.pnTopo),
                     static_cast<QWidget*>(f.pnBotoes), static_cast<QWidget*>(f.PnlDados)}) {
    EXPECT_GT(w->width(), 700);
    EsperarRegiaoInteira(w, qPrintable(w->objectName()));
  }
  // The button at the right end of the strip lies inside every region above it.
  const QPoint centro = f.btConfirmar->rect().center();
  EXPECT_TRUE(f.pnBotoes->mask().contains(f.btConfirmar->mapTo(f.pnBotoes, centro)));
  EXPECT_TRUE(f.PnlPrincipal->mask().contains(f.btConfirmar->mapTo(f.PnlPrincipal, centro)));
  EXPECT_TRUE(f.mask().contains(f.btConfirmar->mapTo(&f, centro)));
  EXPECT_EQ(QApplication::widgetAt(f.btConfirmar->mapToGlobal(centro)), f.btConfirmar);

  // Shrinking follows too, and rounding again keeps one region.
  f.resize(600, 400);
  QApplication::processEvents();
  EsperarRegiaoInteira(&f, "reduzido");
  EsperarRegiaoInteira(f.PnlDados, "dados reduzido");
  f.hide();
}

}  // namespace
