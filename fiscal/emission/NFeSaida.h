#pragma once
// The NF-e component of the outgoing invoices (model 55) and its A4 DANFE,
// set up from this terminal's settings (configuracao.ini [GERAL]).
//
// The outgoing NF-e form owns one TNFeSaida and calls ConfiguraVUVENFE once,
// when it is created; every later send, print, cancellation, correction
// letter and e-mail uses that configuration. It shares most keys with the
// NFC-e set-up (fiscal/emission/NFCe.h), but takes the certificate from the
// terminal's settings and lets the emission form be chosen.
//
//   TNFeSaida nfe;
//   if (!nfe.ConfiguraVUVENFE()) ...   // the failure was shown; guarded actions refuse
//   nfe.NFe().NotasFiscais().Add() ...
//
// The work folders live under NFe/ in the program folder; PDFs go to NFe/PDF/.
#include <QString>
#include <memory>

#include "fiscal/nfe/VUVeNFe.h"

namespace vvnLayouts {
class TVUVeNFeDANFeRL;
}

class TNFeSaida {
 public:
  TNFeSaida();
  ~TNFeSaida();
  TNFeSaida(const TNFeSaida&) = delete;
  TNFeSaida& operator=(const TNFeSaida&) = delete;

  // Folders, DANFE, certificate, general, web-service and file settings.
  // False after the warning "Erro ao carregar parâmetros da NFE! ..." when a
  // step raised. Only when it succeeded the company certificate's expiry is
  // checked against app::agora() (a failure of that check is not reported).
  bool ConfiguraVUVENFE();

  vvnNFe::TVUVeNFe& NFe() const { return *FNFe; }
  vvnLayouts::TVUVeNFeDANFeRL& DANFe() const { return *FDANFe; }

  QString path_cancelamento;  // NFe/NFeCancelamento/
  QString path_correcao;      // NFe/NFeCorrecao/
  QString path_pdf;           // NFe/PDF/
  int iAmbiente = 0;          // RGNFCETIPOAMB: 0 production, 1 homologation
  int iFormaEmissao = 0;      // CBNFCEFORMAEMISSAO: index of dfe::TvvnTipoEmissao

  // The warning of the set-up's failure, with the error's message.
  static QString MensagemFalhaConfiguracao(const QString& detalhe);

 private:
  void AplicarConfiguracao();
  void VerificarValidadeCertificado();

  std::unique_ptr<vvnNFe::TVUVeNFe> FNFe;
  std::unique_ptr<vvnLayouts::TVUVeNFeDANFeRL> FDANFe;
};

// The folder of the NF-e files below the program folder ("NFe\\NFeVenda"
// ...), with a trailing "/".
QString PastaNFe(const QString& subpasta);
