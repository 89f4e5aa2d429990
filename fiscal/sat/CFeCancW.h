#pragma once
// The cancellation XML writer: one TCFeCanc becomes the SAT layout's
// cancellation XML, in one of two modes chosen per run. Application mode
// writes what the point of sale supplies to cancel the last sale (the key
// being cancelled, the software house, its signature, the cash desk, the
// buyer up to layout 0.06); full mode writes the whole cancellation CF-e as
// the device issues it.
//
// Every field goes through the generator's field rule; a broken rule is an
// alert, never a stop, and GerarXml answers whether the alert list stayed
// empty. The writer starts its text with the UTF-8 declaration.
//
// A run writes back into the document the signature's URI when the block is
// written.
#include <QString>

#include "fiscal/dfe/Gerador.h"
#include "fiscal/sat/CFeCanc.h"
#include "fiscal/sat/CFeW.h"

namespace vvnCFe {

class TCFeCancW {
 public:
  // Bound to the document for its lifetime; the document stays its owner's.
  explicit TCFeCancW(TCFeCanc& AOwner);

  dfe::TGerador Gerador;
  TCFeCanc& CFeCanc;
  // The writer's options, the sale writer's set: only AjustarTagNro and
  // GerarTagAssinatura act on a cancellation.
  TGeradorOpcoes Opcoes;
  bool ApenasTagsAplicacao = false;  // the mode of the current run

  // The document's text filters and indentation into the generator (what
  // TCFeCanc::GerarXML sets up).
  void AplicarOpcoesDoDocumento();
  // One run into Gerador.ArquivoFormatoXML; true when no alert was raised.
  bool GerarXml(bool ApenasTagsAplicacao);
  // The digits of infCFe.ID followed by "-can-cfe.xml".
  QString ObterNomeArquivo() const;

 private:
  // The occurrence of a row written only in full mode (-1 skips it).
  std::int16_t Completo(std::int16_t ocorrencias) const { return ApenasTagsAplicacao ? -1 : ocorrencias; }

  void GerarInfCFe();
  void GerarIde();
  void GerarEmit();
  void GerarDest();
  void GerarTotal();
  void GerarInfAdic();
};

}  // namespace vvnCFe
