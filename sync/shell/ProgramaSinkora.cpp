#include "sync/shell/ProgramaSinkora.h"

#include <QDir>
#include <cstdio>
#include <memory>

#include "common/FuncoesIFood.h"
#include "common/PosAPIIFood.h"
#include "common/TDM.h"
#include "platform/app/AppPaths.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/forms/AjusteTexto.h"
#include "shell/forms/FormFactory.h"
#include "shell/Utilidades.h"
#include "shell/InstanciaUnica.h"
#include "sync/shell/OperacoesPrograma.h"
#include "sync/shell/RegistroFormulariosSinkora.h"
#include "sync/shell/SomMultimedia.h"
#include "sync/shell/TfrmPrincipal.h"

bool ExecutarProtegido(const std::function<void()>& codigo) {
  try {
    codigo();
    return true;
  } catch (const ui::AbortException&) {
  } catch (const db::Error& e) {
    TfrmPrincipal::ApplicationEvents1Exception(e.message());
  } catch (const std::exception& e) {
    TfrmPrincipal::ApplicationEvents1Exception(QString::fromUtf8(e.what()));
  } catch (...) {
    TfrmPrincipal::ApplicationEvents1Exception(QStringLiteral("Erro desconhecido"));
  }
  return false;
}

AplicacaoSinkora::AplicacaoSinkora(int& argc, char** argv) : QApplication(argc, argv) {
  aparencia::InstalarAjusteTexto();  // captions wrap or shrink to fit their controls
}

bool AplicacaoSinkora::notify(QObject* receiver, QEvent* event) {
  bool tratado = false;
  ExecutarProtegido([&] { tratado = QApplication::notify(receiver, event); });
  return tratado;
}

int ExecutarSinkora() {
  QCoreApplication::setApplicationName(QStringLiteral("Sinkora"));
  QCoreApplication::setApplicationVersion(VersaoProgramaAtual());
  // Its logs, order copies, backups and DropBox.ini live in the program
  // folder however it was started (Kestrova starts it there; a shell or a
  // desktop entry may not).
  if (!QDir::setCurrent(app::programDir()))
    std::fprintf(stderr, "sinkora: não foi possível entrar na pasta do programa %s\n", qPrintable(app::programDir()));
  InstalarLogArquivosArea();
  // The window spends its life hidden in the tray: closing a message box then
  // must not end the program; only closing the window does.
  QApplication::setQuitOnLastWindowClosed(false);

  TInstanciaUnica instancia(app::programDir());
  if (!instancia.Adquirir()) {
    TInstanciaUnica::PedirParaMostrar(app::programDir());
    return 0;
  }
  TFuncoesIFood::TraduzirMsgDialog();
  ServicoSomMultimedia som;
  media::setServicoSom(&som);

  // Without the data module the window still comes up (it logs why nothing
  // works); the connection stays unconnected then.
  std::unique_ptr<TDM> dm;
  ExecutarProtegido([&] { dm = std::make_unique<TDM>(); });
  db::Connection semBanco;
  db::Connection& conexao = dm ? dm->Conexao() : semBanco;
  MenuServices::instance().setConexao(&conexao);

  int codigo = 0;
  OperacoesSinkoraPrograma operacoes;
  DefinirOperacoesSinkora(&operacoes);
  // The companion is the program that writes iFood orders (of both APIs) as sales.
  DefinirGravadorPedidoIFood(std::make_shared<TGravadorPedidoIFoodCompanheiro>());
  DefinirRegistroFormularios(RegistrarFormulariosSinkora);
  {
    TfrmPrincipal janela(conexao);
    janela.setInstancia(&instancia);
    instancia.OnOutraInstancia = [&janela] { janela.OutraInstancia(); };
    ExecutarProtegido([&] { janela.FormCreate(); });
    janela.MostrarSemFoco();
    codigo = QApplication::exec();
    instancia.OnOutraInstancia = nullptr;
  }
  DefinirGravadorPedidoIFood(nullptr);
  DefinirOperacoesSinkora(nullptr);
  MenuServices::instance().setConexao(nullptr);
  media::setServicoSom(nullptr);
  return codigo;
}
