#pragma once
// The CF-e XML writer: one TCFe becomes the SAT layout's XML, in one of two
// modes chosen per run. Application mode writes only what the point of sale
// supplies (what the SAT device takes as sale data; the device completes
// keys, numbers, dates, names and computed values, and signs); full mode
// writes the whole CF-e as the device issues it.
//
// Every field goes through the generator's field rule (id, tag, type, sizes,
// occurrence, description); a broken rule is an alert, never a stop, and
// GerarXml answers whether the alert list stayed empty. The writer puts no
// XML declaration in front: TCFe::GerarXML does, with the encoding.
//
// A run writes back into the document each item's indRegra (from
// EhCombustivel) and the signature's URI when the block is written.
#include <QString>
#include <cstdint>

#include "fiscal/dfe/Gerador.h"
#include "fiscal/sat/CFe.h"

namespace vvnCFe {

// The writer's own options (not the generator's of the same name). The CF-e
// writer consults AjustarTagNro, GerarTagAssinatura and ValidarListaServicos;
// the others belong to the option set every document writer carries.
class TGeradorOpcoes {
 public:
  bool AjustarTagNro = true;
  bool GerarTagIPIparaNaoTributado = true;
  bool GerarTXTSimultaneamente = false;
  bool NormatizarMunicipios = false;
  dfe::TvvnTagAssinatura GerarTagAssinatura = dfe::taSomenteSeAssinada;
  QString PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
};

// The PIS / COFINS tables of the item writer (CFeWItens.cpp).
struct DescritorPISCOFINSCFe;
struct ValoresPISCOFINSCFe;
struct DescritorPISCOFINSSTCFe;
struct ValoresPISCOFINSSTCFe;

class TCFeW {
 public:
  // Bound to the document for its lifetime; the document stays its owner's.
  explicit TCFeW(TCFe& AOwner);

  dfe::TGerador Gerador;
  TCFe& CFe;
  TGeradorOpcoes Opcoes;
  bool ApenasTagsAplicacao = false;  // the mode of the current run

  // The document's writer options: its text filters and indentation into the
  // generator, AjustarTagNro into Opcoes (what TCFe::GerarXML sets up).
  void AplicarOpcoesDoDocumento();
  // One run into Gerador.ArquivoFormatoXML; true when no alert was raised.
  bool GerarXml(bool ApenasTagsAplicacao);
  // The digits of infCFe.ID followed by "-cfe.xml".
  QString ObterNomeArquivo() const;

 private:
  // Layout thresholds on infCFe.versaoDadosEnt, in ten-thousandths (0.08 is 800).
  bool VersaoDesde(std::int64_t bruto) const { return CFe.infCFe.versaoDadosEnt.Bruto() >= bruto; }
  bool VersaoAte(std::int64_t bruto) const { return CFe.infCFe.versaoDadosEnt.Bruto() <= bruto; }
  // The occurrence of a row written only in full mode (-1 skips it).
  std::int16_t Completo(std::int16_t ocorrencias) const { return ApenasTagsAplicacao ? -1 : ocorrencias; }
  void AlertaLista(const QString& ID, const QString& TAG, int quantidade, int maximo);

  void GerarIde();
  void GerarEmit();
  void GerarEnderEmit();
  void GerarDest();
  void GerarEntrega();
  void GerarTotal();
  void GerarPagto();
  void GerarInfAdic();
  void GerarObsFisco(const TobsFiscoCollection& lista, const char* idLista, const char* idGrupo, const char* idTexto);

  // The items and their taxes (CFeWItens.cpp).
  void GerarDet();
  void GerarDetProd(TDetCollectionItem& item);
  void GerarDetObsFiscoDet(const TProd& prod);
  void GerarDetImposto(const TDetCollectionItem& item);
  void GerarDetImpostoICMS(const TICMS& icms, int nItem);
  void GerarDetImpostoPISCOFINS(const DescritorPISCOFINSCFe& d, const ValoresPISCOFINSCFe& v);
  void GerarDetImpostoPISCOFINSST(const DescritorPISCOFINSSTCFe& d, const ValoresPISCOFINSSTCFe& v);
  void GerarDetImpostoISSQN(const TISSQN& issqn);
};

}  // namespace vvnCFe
