#pragma once
#include <functional>
// The NF-e component set up for consumer receipts (NFC-e, model 65) from this
// terminal's settings (configuracao.ini [GERAL]) and company 1's certificate.
//
// Every NFC-e operation (issuing, the contingency resend, cancellation,
// number-range voiding, printing) makes its own TNFCe, uses it once and lets
// it go: the settings are read only here, so a change in the settings screen
// counts from the next operation on. It needs no form.
//
//   TNFCe nfce;                          // raises when a step of the set-up fails
//   nfce.AplicarPerfilAutorizacao();     // issuing and resending only
//   nfce.NotasFiscais().Add() ...
//
// The work folders live under NFCe/ in the program folder; the receipt
// printout (TVUVeNFeDANFCeFortes) belongs to the component and is linked as
// its DANFE. Passwords and the CSC are read through the secret module and are
// never written to a log or a message.
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

#include "fiscal/nfe/EventoNFe.h"
#include "fiscal/nfe/VUVeNFe.h"

namespace vvnLayouts {
class TVUVeNFeDANFCeFortes;
}

class TNFCe : public vvnNFe::TVUVeNFe {
 public:
  // The set-up, in order: folders, receipt printout, certificate and CSC,
  // general settings, web services, files, own fields. Raises what a step
  // raises (a folder that cannot be made ends quietly after its message,
  // ui::AbortException; a timing text that is no number, a provider the
  // platform does not have).
  TNFCe();
  ~TNFCe() override;
  TNFCe(const TNFCe&) = delete;
  TNFCe& operator=(const TNFCe&) = delete;

  // The profile the issuing and the contingency resend put over the settings
  // before they build a document: NFC-e 4.00, TLS 1.2, the certificate store
  // of this computer, libcurl, libxml2 signing, requests saved, QR code 2.00.
  void AplicarPerfilAutorizacao();

  vvnLayouts::TVUVeNFeDANFCeFortes& DanfeFortes() const { return *FDanfeFortes; }

  int iAmbiente = 0;          // 0 production, 1 homologation (the settings' index)
  QString path_cancelamento;  // NFCe/NFCeCancelamento/
  QString path_contingencia;  // NFCe/NFCeContingencia/: documents issued offline
  QString justificativa_contingencia;
  int numero_vias_impressao = 1;  // copies of an authorised receipt, at least 1

  // The contingency reason a setting of fewer than 15 characters gives.
  static QString JustificativaContingenciaPadrao();

 private:
  std::unique_ptr<vvnLayouts::TVUVeNFeDANFCeFortes> FDanfeFortes;
};

// The folder of the NFC-e files below the program folder ("NFCe\\NFCeVenda"
// ...), with a trailing "/".
QString PastaNFCe(const QString& subpasta);
// A timing setting in milliseconds: blank gives the default text; 1000 or
// more is taken as milliseconds, less as seconds, below 0 as 0. A text that
// is no whole number raises std::invalid_argument with the conversion's message.
int TempoNFCeMilissegundos(const QString& texto, const QString& padrao);

// Every NFC-e operation's component goes through this preparation after its
// set-up (tests point it at their stand-in authority, service table and
// schemas; empty: nothing). Returns the previous one.
using PreparoNFCe = std::function<void(TNFCe&)>;
PreparoNFCe DefinirPreparoNFCe(PreparoNFCe preparo);
void AplicarPreparoNFCe(TNFCe& nfce);

// What the NFC-e set-up of the issuing company and this terminal lacks before
// a sale: the certificate (an A1 file or the serial number of an A1 or A3
// certificate), the CSC identifier and the CSC, the state of the web
// services, the series. One Portuguese line per missing piece, naming where
// the settings screen takes it; empty when the set-up is complete.
QStringList PendenciasConfiguracaoNFCe(int empresa);
// The lines as one message ("A configuração da NFC-e está incompleta: ...").
QString MensagemConfiguracaoNFCe(const QStringList& pendencias);
// Raised by the NFC-e of a sale when the set-up is incomplete: no number is
// taken, nothing is signed, and contingency would not help either.
class ExcecaoConfiguracaoNFCe : public std::runtime_error {
 public:
  explicit ExcecaoConfiguracaoNFCe(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

// Queries the protocol of the component's first document: true when the
// authority holds it authorised (100, or 150 out of time; the document then
// carries its protocol). A denied document (110, 301, 302) is no
// authorisation. `cStat`, when given, receives the document's status as
// answered (0 when the authority does not know the key). Its failures raise.
bool ConsultarAutorizadaNFCe(TNFCe& nfce, int* cStat = nullptr);
// The document's status is an authorisation (100, 150), or a denial of use
// (110, 301, 302: the number is used, the document is worth nothing).
bool AutorizadaNFCe(int cStat);
bool DenegadaNFCe(int cStat);
// Whether a send that failed with that transport code never reached the
// authority (no connection, name unknown, TLS refused before the request):
// its document cannot be at the authority.
bool EnvioNaoChegouNFCe(int codigoInterno);
// The web-service settings the NFC-e and the outgoing NF-e share (state,
// environment of RGNFCETIPOAMB, viewing and saving, the three timing texts,
// the proxy with its password through the secret module). Raises
// std::invalid_argument for a timing text that is no whole number.
void AplicarWebServicesTerminal(dfe::TWebServicesConf& ws);

// The authorities the fiscal web services trust besides the system's: the
// file and the folder of the settings (EDNFCEARQUIVOCA, EDNFCEPASTACA: the
// ICP-Brasil chain, any certificate files, PEM or DER), and, when no folder
// is set, the folder ICP-Brasil of the program folder where it exists.
// Relative paths are read from the program folder.
void AplicarAutoridadesTerminal(dfe::TDFeSSL& ssl);

// The work folders the file settings point at.
struct PastasTerminal {
  QString logs, schemas, documentos, inutilizacao, eventos;
};
// The file settings both components use: everything saved, documents by the
// month of their emission, no literal, CNPJ or model folder, events saved.
void AplicarArquivosTerminal(vvnNFe::TArquivosConfNFe& arq, const PastasTerminal& pastas);

// Files a registered event's saved procEventoNFe under `pasta`/yyyymm of its
// registration time (created when missing): copied there under its own name,
// then the saved file removed. The filed name; empty when the component saved
// no file or the copy failed (the saved file then stays where it is).
QString ArquivarEventoNoMes(const vvnNFe::TRetInfEvento& registro, const QString& pasta);
