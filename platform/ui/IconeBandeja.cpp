/*
 * Supplies tray icons through a replaceable factory, falling back to a Qt icon that passes desktop
 * clicks on to clicar().
 */
#include "platform/ui/IconeBandeja.h"

#include <QSystemTrayIcon>

namespace ui {

namespace {

class IconeBandejaQt : public IconeBandeja {
 public:
  IconeBandejaQt(const QIcon& icone, const QString& dica) : icone_(icone) {
    icone_.setToolTip(dica);
    QObject::connect(&icone_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason motivo) {
      // Other activation reasons, such as the context menu or a middle click, do not run OnClick.
      if (motivo == QSystemTrayIcon::Trigger || motivo == QSystemTrayIcon::DoubleClick) clicar();
    });
  }
  void setVisible(bool visivel) override {
    // Recorded before the desktop is asked, so Visible() reports what was requested even where no
    // tray exists.
    visivel_ = visivel;
    if (QSystemTrayIcon::isSystemTrayAvailable()) icone_.setVisible(visivel);
  }
  bool Visible() const override { return visivel_; }

 private:
  QSystemTrayIcon icone_;
  bool visivel_ = false;
};

FabricaIconeBandeja& fabrica() {
  static FabricaIconeBandeja f;
  return f;
}

}  // namespace

std::unique_ptr<IconeBandeja> CriarIconeBandeja(const QIcon& icone, const QString& dica) {
  if (fabrica()) return fabrica()(icone, dica);
  return std::make_unique<IconeBandejaQt>(icone, dica);
}

FabricaIconeBandeja DefinirFabricaIconeBandeja(FabricaIconeBandeja nova) {
  // The old factory is moved out before the slot is overwritten, so the caller can reinstall it
  // later.
  FabricaIconeBandeja anterior = std::move(fabrica());
  fabrica() = std::move(nova);
  return anterior;
}

}  // namespace ui
