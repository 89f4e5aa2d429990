#pragma once
// The POS printers of this terminal: the address of a printer, the printer of
// a production sector, and the print session every ticket, receipt, bill and
// slip is printed through.
//
// A print session sets one printer sector (an impressoras.ini section) up,
// prints, and deactivates the printer, all under the process-wide print lock,
// so two prints never mix on a printer and the main form's one printer object
// is never set up by two callers at once:
//
//   {
//     SessaoImpressao s(ImpressoraDoSetor({.setor = ite_013}));  // waits for a print in progress
//     if (s.Configurada()) s.Imprimir(texto, vias);                // every copy a whole job
//   }                                                              // deactivated here, whatever happened
//
//   ImprimirNoSetor(QStringLiteral("CAIXA"), texto, vias);        // the same in one call
//
// On the GUI thread a session uses the main form's printer (VUVePosPrinter1,
// PosPrinterPrincipal); on any other thread it uses a printer of its own (or
// the one its caller passes), so a worker never touches the main form's object.
// A printer that cannot be set up prints nothing: the session shows "Erro
// Impressora POS: " and the reason in the main form's status bar and tells its
// caller (Configurada() false, Erro()); nothing is retried. An error while
// printing raises to the caller after the printer has been deactivated.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/devices/PosPrinter.h"

// ----- printer address and sector printers

// The address handed to the POS printer component: `impressora` alone for the
// text model (0 or below), the share "\\" + servidor + "\" + impressora for any
// model above 0. An empty `servidor` gives "\\\" + impressora, which the port
// layer reads as the bare address (device, host:port, queue): a printer wired
// to this computer or on the network is set with the model and the printer
// name alone.
QString EnderecoImpressora(int modelo, const QString& servidor, const QString& impressora);

// What chooses the printer of a production ticket (or a cancellation ticket).
struct SetorImpressao {
  int setor = 0;             // VENDAITEM.ite_013, MATERIAIS.mat_021
  QString impressao2{};      // a second-printer ticket: MATERIAIS.impressao2 (not empty: it decides)
  bool timerProducao = false;  // the kitchen timer's tickets: MOBILE_ sections while IMPMOBILE_ATIVO is on
};

// The printer (impressoras.ini section) of a sector:
//   - a second printer: impressao2 trimmed and upper-cased;
//   - 1 to 5: PIZZA, COZINHA, BAR, ESPETOS, OUTROS; for the kitchen timer's
//     tickets MOBILE_PIZZA ... MOBILE_OUTROS while IMPMOBILE_ATIVO is on;
//   - 6 and above: NomeSetorImpressao(setor), the extra printer's name as typed;
//   - 0 or below, or a number past the extra printers: empty (no printer; the
//     cancellation ticket of such a product goes to COZINHA by its own rule).
// Sectors 6 and above count the non-empty extra names IMP1 to IMP10 in order:
// sector 6 is the first name that is not empty, wherever it stands. Clearing
// or filling an earlier slot moves every later extra printer to another number,
// and products and items keep the number they stored: after such a change the
// products of the extra printers must be set to their sectors again.
QString ImpressoraDoSetor(const SetorImpressao& origem);

// The sections of the five fixed production sectors, in sector order.
const QStringList& SecoesProducao();

// ----- the main form's printer (VUVePosPrinter1)

// Print on it only inside a print session.
dev::PosPrinter& PosPrinterPrincipal();
// Puts another printer in its place (tests: one with a capture port); nullptr
// brings the main form's own printer back. The printer is not owned.
void DefinirPosPrinterPrincipal(dev::PosPrinter* impressora);

// How a session off the GUI thread makes its printer when its caller passes
// none (empty: a plain dev::PosPrinter; tests: printers with capture ports).
using FabricaImpressoraTrabalho = std::function<std::unique_ptr<dev::PosPrinter>()>;
void DefinirFabricaImpressoraTrabalho(FabricaImpressoraTrabalho fabrica);
// A printer of a worker's own, made the way such a session makes it (a worker
// run that prints many tickets keeps one for the whole run).
std::unique_ptr<dev::PosPrinter> NovaImpressoraTrabalho();

// ----- the status bar

// The main window shows these texts in the status panel of the user name
// ("Erro Impressora POS: ..."). Without a receiver the text is dropped. Texts
// from other threads reach the receiver on the GUI thread.
void DefinirAvisoBarraStatus(std::function<void(const QString&)> receptor);
void AvisoBarraStatus(const QString& texto);

// ----- set-up of one printer object (impressoras.ini)

// Sets the printer up for the printer section `impressora` (matched in capitals)
// and activates it. False when the set-up or the activation fails; `erro` then
// holds the reason. Writes the cut type to the daily log. It takes no lock:
// print through a session.
bool ConfigurarImpressoraPOS(dev::PosPrinter& impressora, const QString& nomeImpressora, QString* erro = nullptr);

// ----- the print lock

// The process-wide print lock: while one lives, every other print (of any
// thread, on any printer object) waits. Sessions and the cash drawer take it;
// a form that prints on a printer object of its own with a set-up of its own
// (the printer tests) takes it around its print. The same thread may take it
// again inside (it does not wait for itself), but a session inside another on
// the main form's printer sets that printer up again: do not nest them.
class TravaImpressao {
 public:
  TravaImpressao();
  ~TravaImpressao();
  TravaImpressao(const TravaImpressao&) = delete;
  TravaImpressao& operator=(const TravaImpressao&) = delete;
};

// ----- the print session

class SessaoImpressao {
 public:
  // The printer of this thread (the main form's on the GUI thread, one of the
  // session's own elsewhere), set up for the section `setor`.
  explicit SessaoImpressao(const QString& setor);
  // The caller's printer (a worker's own), set up for `setor`.
  SessaoImpressao(dev::PosPrinter& impressora, const QString& setor);
  // Deactivates the printer and releases the lock.
  ~SessaoImpressao();
  SessaoImpressao(const SessaoImpressao&) = delete;
  SessaoImpressao& operator=(const SessaoImpressao&) = delete;

  // The printer was set up and activated.
  bool Configurada() const { return configurada_; }
  // Why it was not ("Porta da impressora não informada" ...).
  const QString& Erro() const { return erro_; }
  const QString& Setor() const { return setor_; }
  dev::PosPrinter& Impressora() { return *impressora_; }

  // Prints the text `copias` times, each copy one job of its own: the text as
  // the system's 8-bit string (Windows-1252), no line feed added, tags decoded,
  // code page converted. Nothing when the printer was not set up (false).
  // Raises dev::PosPrinterErro when a job fails; the session still deactivates.
  bool Imprimir(const QString& texto, int copias = 1);

 private:
  void configurar();

  TravaImpressao trava_;
  std::unique_ptr<dev::PosPrinter> propria_;
  dev::PosPrinter* impressora_ = nullptr;
  QString setor_;
  QString erro_;
  bool configurada_ = false;
};

// One session: sets the sector up, prints the text `copias` times and
// deactivates. False when the printer could not be set up (nothing printed,
// the reason in the status bar). Print errors raise after the deactivation.
bool ImprimirNoSetor(const QString& setor, const QString& texto, int copias = 1);
bool ImprimirNoSetor(dev::PosPrinter& impressora, const QString& setor, const QString& texto, int copias = 1);

// The text as the system's 8-bit string (what the older program handed the printer).
QString TextoImpressora(const QString& texto);

// ----- cash drawer

// Opens drawer 1 of the drawer printer (CBMODELOIMPGAVETA, CBPORTAIMPGAVETA) when
// CKUTILIZAGAVETA is on, on the main form's printer under the print lock. A
// failure shows a warning; with abortar_a_erro the caller's action then ends
// quietly (ui::Abort).
void AbrirGaveta(bool abortar_a_erro);
