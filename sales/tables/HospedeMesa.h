#pragma once
// What the table map (TfrmMesa) lends the screens it opens, and what the
// program lends the map.
//
// The map hosts the screens opened from it: the order entry gets a
// THospedeMesa with the map's own table actions (cancel the table, reprint its
// production), its refresh and the pre-bill instance it owns, instead of
// looking the open map up. The order entry hands the same host on to the
// dialogs it opens (the items view refreshes the map, the prepayment receipt
// prints through the map's pre-bill instance). Screens opened without a map
// (the touch map, the delivery panel) get none and do without.
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

class TImpressoraPreConta;

class THospedeMesa {
 public:
  virtual ~THospedeMesa() = default;
  // The map's cancellation of the table that holds the sale (TfrmMesa
  // ImgCancelarMesaClick for it): asks, checks the rights, cancels or deletes
  // the sale and frees the table. True when the sale was cancelled or deleted.
  virtual bool CancelarMesa(int idVenda) = 0;
  // The map's production reprint of the sale (ImgReimprimirCozinhaClick for it).
  virtual void ReimprimirProducao(int idVenda) = 0;
  // Lets the map refresh again (clears bLancandoItens) and refreshes it now (Timer1Timer).
  virtual void AtualizarMapa() = 0;
  // The pre-bill printer (TfrmControleMesaRelatorios) the map owns while it is open.
  virtual TImpressoraPreConta& PreConta() = 0;
};
Q_DECLARE_METATYPE(THospedeMesa*)

// The host as an argument of the form factory, and back (null when none).
inline QVariant ArgumentoHospede(THospedeMesa* hospede) { return QVariant::fromValue(hospede); }
inline THospedeMesa* HospedeDoArgumento(const QVariant& v) {
  return v.canConvert<THospedeMesa*>() ? v.value<THospedeMesa*>() : nullptr;
}

// ----- the order entry (TfrmMontarItensMesa)

// Which kind of sale the order entry shows (TTipoMontagemTela).
enum TTipoMontagemTela { ttMesas = 0, ttComanda = 1, ttDelivery = 2 };

// The input fields the caller sets before showing the order entry. The map
// creates it as CriarFormulario("TfrmMontarItensMesa", map, args.Argumentos())
// and its registration reads them back with DeArgumentos.
struct ArgumentosMontarItensMesa {
  int FMesaPK = -1;         // the table (MES_001, as the map holds it)
  int nroMesa = -1;         // its number (MES_003), for what the screen shows
  int FIdVenda = 0;         // the sale
  int FTipoTela = ttDelivery;
  int FGuiaId = -1;         // VENDA.ID_GUIA
  int Status = 0;           // the sale's state as the map showed it
  int FIdUltimoGarcom = -1; // waiter to preselect (MESA_ULTGARCOM)
  THospedeMesa* hospede = nullptr;

  QVariantList Argumentos() const {
    return {FMesaPK, nroMesa, FIdVenda, FTipoTela, FGuiaId, Status, FIdUltimoGarcom, ArgumentoHospede(hospede)};
  }
  static ArgumentosMontarItensMesa DeArgumentos(const QVariantList& a) {
    return {.FMesaPK = a.value(0, -1).toInt(),
            .nroMesa = a.value(1, -1).toInt(),
            .FIdVenda = a.value(2, 0).toInt(),
            .FTipoTela = a.value(3, int(ttDelivery)).toInt(),
            .FGuiaId = a.value(4, -1).toInt(),
            .Status = a.value(5, 0).toInt(),
            .FIdUltimoGarcom = a.value(6, -1).toInt(),
            .hospede = HospedeDoArgumento(a.value(7))};
  }
};

// ----- what the program lends the map
//
// Services of the parts of the program the map cannot include: the production
// print of a sale, the main form's print cycle, its guide sales report and its
// log-off (the order entry uses the print and the log-off too). The
// program installs them (app/Instalacao.cpp) as they exist; until then the map
// says the function is not available yet (production print) or leaves the
// step out (the print cycle).
struct ServicosMapaMesas {
  // ImprimePedidoProducaoDiretaNovo(sale, reprint, old note ""): the sale's
  // items marked 'D' and not yet printed, one ticket per production printer.
  std::function<void(int idVenda, bool reimpressao)> ImprimirProducao;
  // Tfrmmenu.TmImpMobileTimer: one cycle of the main form's production and mobile print.
  std::function<void()> CicloImpressaoMobile;
  // Tfrmmenu.P11Click: the guide sales report (Ctrl+R on the map).
  std::function<void()> RelatorioVendasGuia;
  // Tfrmmenu.btLogOffClick: a new sign-in (after a confirmation with MESAS_LOGOFF).
  std::function<void()> LogOff;
};
// Installs the services and returns the ones they replace.
ServicosMapaMesas DefinirServicosMapaMesas(ServicosMapaMesas servicos);
const ServicosMapaMesas& ServicosMapa();
