#pragma once
// The authorisation protocol of an NF-e: every document keeps one (procNFe),
// filled by the reader from protNFe or by the component from the web
// services' answers, and written as the protNFe of the processed document
// (nfeProc). The protocol and the two texts it wraps are values; the
// generator is the object's own, so copying a protocol copies everything but it.
#include <QString>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/FusoHorario.h"
#include "fiscal/dfe/Gerador.h"
#include "fiscal/nfe/ModeloBase.h"

namespace vvnNFe {

struct TProcNFe : TGrupo<TProcNFe> {
  Proprio<dfe::TGerador> Gerador;  // where the processed document is written
  QString PathNFe;             // the NF-e file, used when XML_NFe and XML_prot are both empty
  QString PathRetConsReciNFe;  // a receipt-query answer (same condition)
  QString PathRetConsSitNFe;   // a situation-query answer (same condition)
  dfe::TvvnTipoAmbiente tpAmb = dfe::taProducao;
  QString verAplic;
  QString chNFe;  // 44 digits
  DataHora dhRecbto;
  QString FusoRecbto;  // the offset dhRecbto was read with; empty: the time-zone setting's
  QString nProt;
  QString digVal;
  int cStat = 0;
  QString xMotivo;
  QString Versao;  // the versao attribute of nfeProc and protNFe ("4.00")
  int cMsg = 0;
  QString xMsg;
  QString XML_NFe;   // the NF-e text to wrap
  QString XML_prot;  // the protNFe element to append

  // Builds the processed document (the declaration, nfeProc, the NFe element
  // of XML_NFe and the protNFe of XML_prot) into Gerador.ArquivoFormatoXML.
  // With both texts empty it first builds them from PathNFe and an answer
  // file or the protocol fields, dhRecbto at the offset `fuso` gives for the
  // state of the key. False, with nothing written, when an alert was raised:
  // a missing file, key or protocol, or only one of the two texts given.
  bool GerarXML(const dfe::TTimeZoneConf& fuso = {});

  bool operator==(const TProcNFe&) const = default;

 private:
  void MontarTextos(const dfe::TTimeZoneConf& fuso);
};

// The protNFe element of a protocol, on one line: infProt (with the Id
// attribute when `id` is given) and its fields in the layout's order, the
// receipt time as the caller formats it, every value escaped. The message
// pair cMsg / xMsg only when there is a message: the layout has no empty one.
QString TextoProtNFe(const TProcNFe& p, const QString& versao, const QString& dhRecbto, const QString& id = QString());

}  // namespace vvnNFe
