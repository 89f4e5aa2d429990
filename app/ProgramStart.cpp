/*
 * Builds the splash, main window, data module and document prompt in a fixed order.
 * ExecutarProtegido is the shared guard: notify runs events through it, and Iniciar runs
 * FormCreate, the TDM and FormShow through it. A step asks for the end through MenuServices, so
 * Iniciar tests encerrando() instead of the guard's result.
 */
#include "app/ProgramStart.h"

#include "admin/dialogs/TfrmCarregandoSistema.h"
#include "app/Tfrmmenu.h"
#include "common/TDM.h"
#include "platform/ui/Dialogs.h"
#include "sales/closing/TfrmCpfVenda.h"
#include "shell/MenuServices.h"
#include "shell/forms/AjusteTexto.h"

bool ExecutarProtegido(const std::function<void()>& codigo) {
  try {
    codigo();
    return true;
  } catch (const ui::AbortException&) {
  } catch (const std::exception& e) {
    MenuServices::instance().ApplicationEvents1Exception(e);
  } catch (...) {
    MenuServices::instance().ApplicationEvents1Exception(QStringLiteral("Erro desconhecido"));
  }
  return false;
}

AplicacaoKestrova::AplicacaoKestrova(int& argc, char** argv) : QApplication(argc, argv) {
  aparencia::InstalarAjusteTexto();  // captions wrap or shrink to fit their controls
}

bool AplicacaoKestrova::notify(QObject* receiver, QEvent* event) {
  bool tratado = false;
  // When a handler throws, tratado keeps its false and Qt is told the event was not handled.
  ExecutarProtegido([&] { tratado = QApplication::notify(receiver, event); });
  return tratado;
}

ProgramStart::ProgramStart() = default;

ProgramStart::~ProgramStart() {
  fecharSplash();
  frmCpfVenda_.reset();
  dm_.reset();
  frmmenu_.reset();
}

TfrmCarregandoSistema* ProgramStart::frmCarregandoSistema() const { return splash_.data(); }

int ProgramStart::codigoSaida() const { return MenuServices::instance().codigoSaida(); }

void ProgramStart::fecharSplash() {
  // The QPointer turns null with the delete, so the second call, from Iniciar after FormShow's,
  // returns here.
  if (!splash_) return;
  splash_->close();
  delete splash_.data();
}

bool ProgramStart::Iniciar() {
  MenuServices& menu = MenuServices::instance();

  splash_ = new TfrmCarregandoSistema;
  splash_->Exibir();
  menu.setTituloAplicacao(QStringLiteral("Vabro Food"));

  frmmenu_ = std::make_unique<Tfrmmenu>();
  frmmenu_->FecharSplash = [this] { fecharSplash(); };
  if (aoCriarJanela) aoCriarJanela(frmmenu_.get());
  ExecutarProtegido([this] { frmmenu_->FormCreate(); });
  if (menu.encerrando()) {
    fecharSplash();
    return false;
  }
  // If TDM throws, dm_ stays null, DM() returns null and the start still goes on.
  ExecutarProtegido([this] { dm_ = std::make_unique<TDM>(); });
  frmCpfVenda_ = std::make_unique<TfrmCpfVenda>();

  ExecutarProtegido([this] { frmmenu_->FormShow(); });
  // The splash goes with the first showing, also when the showing failed on its way.
  fecharSplash();
  if (menu.encerrando()) return false;
  frmmenu_->show();
  return true;
}
