/*
 * Replaces the dialogs and services around the table map with scripted ones, so a test drives the
 * map without a user. SetUp registers substitute forms, a modal script and service callbacks;
 * these write what the map asked for into fixture fields that the tests read afterwards. The modal
 * script looks up its answer in aoExibir by class name, and the pre-bill answers through imprimir.
 * TearDown puts the earlier services back, so it depends on SetUp having saved them.
 */
#include "mapa_apoio.h"

#include <QDirIterator>
#include <QFile>

#include "platform/app/Timers.h"
#include "platform/text/Cp1252.h"
#include "sales/tables/RegistroFormularios.h"
#include "sales/tables/TMesaExecute.h"
#include "shell/Permissoes.h"
#include "shell/forms/FormFactory.h"

namespace kvtest {

const QStringList MapaMesasFixture::kSubstitutos = {
    QStringLiteral("TfrmMontarItensMesa"),     QStringLiteral("TfrmControleMesaImpressaoCozinha"),
    QStringLiteral("TfrmControleMesaJuntarTransferir"), QStringLiteral("TfrmControleMesaJuntar"),
    QStringLiteral("TfrmGuiaVariasMesas"),     QStringLiteral("TfrmControleDelivery"),
    QStringLiteral("TfrmVendaBalcaoTouch")};

namespace {

class PreContaTeste : public TImpressoraPreConta {
 public:
  explicit PreContaTeste(std::function<bool(const PedidoPreConta&, QString&)> f) : f_(std::move(f)) {}
  bool ImprimeVenda(const PedidoPreConta& pedido, QString& erro) override { return f_(pedido, erro); }

 private:
  std::function<bool(const PedidoPreConta&, QString&)> f_;
};

}  // namespace

// May run again inside one test. The old modal script is dropped before the base class resets, and
// the recorded calls start empty.
void MapaMesasFixture::SetUp() {
  modal_.reset();
  VendaMesaFixture::SetUp();
  ensureQApplication();
  app::setTimersManuais(true);
  RegistrarFormulariosMesas();
  for (const QString& classe : kSubstitutos)
    SubstituirFormulario(classe, [classe](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
      return std::make_unique<FormularioTeste>(classe, args, owner);
    });
  aoExibir.clear();
  abertos.clear();
  preContas.clear();
  imprimir = nullptr;
  ticketsCancelamento.clear();
  modal_ = std::make_unique<ModalScript>([this](QDialog& d) -> int {
    auto* substituto = dynamic_cast<FormularioTeste*>(&d);
    // The justification prompt has no meta-object of its own.
    const QString classe = substituto                           ? substituto->classe
                           : dynamic_cast<TfrmMemo*>(&d) != nullptr ? QStringLiteral("TfrmMemo")
                                                                    : QString::fromLatin1(d.metaObject()->className());
    // Recorded before the action runs, so abertos.back() inside an action is its own form, and
    // nested forms follow in opening order.
    abertos.push_back({classe, substituto ? substituto->args : QVariantList()});
    const auto acao = aoExibir.find(classe);
    // Without an action a substitute closes with 0, while a real form fails the test as
    // unexpected.
    if (acao != aoExibir.end()) return acao->second(d);
    if (!substituto) ADD_FAILURE() << "janela inesperada: " << classe.toStdString();
    return 0;
  });
  // A case that sets up again keeps what was there before the first set-up.
  const ServicosCancelamento cancelamento = DefinirServicosCancelamento({
      .LiberarMesa = [](int idEmpresa, int idVenda) { TMesaExecute::LiberarMesaPeloIdVenda(idEmpresa, idVenda); },
      .DialogoCancelarItem = [](double, double&, QString&) { return false; },
      .ImprimirTicketVenda = [this](int idVenda, const QString&, const QString&,
                                    double) { ticketsCancelamento.push_back(idVenda); },
      .ImprimirTicketItem = [](int, int, int, const QString&, const QString&, const QString&, double, double) {},
      .AvisarLojaCancelamento = [](int) {},
  });
  const CriadorPreConta preConta = DefinirCriadorPreConta([this](const QString& classe) -> std::unique_ptr<TImpressoraPreConta> {
    return std::make_unique<PreContaTeste>([this, classe](const PedidoPreConta& p, QString& erro) {
      // The request is stored before imprimir answers, so a refused print is recorded too.
      preContas.push_back({classe, p});
      return imprimir ? imprimir(p, erro) : true;
    });
  });
  const ServicosMapaMesas servicos = DefinirServicosMapaMesas({});
  // The Definir calls return what was installed before. On a second run that is this fixture's own
  // callbacks, which must not overwrite the saved ones.
  if (!instalado_) {
    cancelamentoAnterior_ = cancelamento;
    preContaAnterior_ = preConta;
    servicosAnteriores_ = servicos;
    instalado_ = true;
  }
}

void MapaMesasFixture::TearDown() {
  modal_.reset();
  for (const QString& classe : kSubstitutos) SubstituirFormulario(classe, {});
  DefinirServicosCancelamento(cancelamentoAnterior_);
  DefinirCriadorPreConta(preContaAnterior_);
  DefinirServicosMapaMesas(servicosAnteriores_);
  instalado_ = false;
  app::setTimersManuais(false);
  VendaMesaFixture::TearDown();
}

std::unique_ptr<TfrmMesa> MapaMesasFixture::abrirMapa() {
  auto mapa = std::make_unique<TfrmMesa>();
  mapa->FormShow();
  return mapa;
}

// Setting the text already moves the map's selection; the Enter handler then acts on the number.
void MapaMesasFixture::digitar(TfrmMesa& mapa, const QString& numero) {
  mapa.edMesa->setText(numero);
  mapa.edMesaKeyEnter();
}

QStringList MapaMesasFixture::linhasLog() const {
  QStringList linhas;
  QDirIterator it(programDir() + QStringLiteral("/Logs"), {QStringLiteral("ZandriFood.log")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QString& l : txt::FromCp1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
      // Cuts after the first "]: ", three characters long, so text behind a date and level
      // remains. A line without that mark is kept whole.
      const int tag = l.indexOf(QStringLiteral("]: "));
      linhas << (tag >= 0 ? l.mid(tag + 3) : l);
    }
  }
  return linhas;
}

}  // namespace kvtest
