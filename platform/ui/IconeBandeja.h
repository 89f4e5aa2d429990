#pragma once
// An icon in the desktop's notification area. The program uses Qt's
// QSystemTrayIcon; tests install a factory of fakes (no desktop offscreen) and
// click them through clicar().
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace ui {

class IconeBandeja {
 public:
  virtual ~IconeBandeja() = default;
  virtual void setVisible(bool visivel) = 0;
  virtual bool Visible() const = 0;
  // What a click on the icon runs (the owner sets it).
  std::function<void()> OnClick;
  // A click, as the desktop gives it.
  void clicar() {
    if (OnClick) OnClick();
  }
};

using FabricaIconeBandeja = std::function<std::unique_ptr<IconeBandeja>(const QIcon& icone, const QString& dica)>;

// A new icon (hidden). Without a desktop notification area the Qt icon only
// keeps its state.
std::unique_ptr<IconeBandeja> CriarIconeBandeja(const QIcon& icone, const QString& dica);
// Installs the factory (empty: the Qt one) and returns the previous one.
FabricaIconeBandeja DefinirFabricaIconeBandeja(FabricaIconeBandeja fabrica);

}  // namespace ui
