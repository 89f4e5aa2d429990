// The NF-e INI form: the items, their product section and sub-groups.
#include <QtMath>

#include "fiscal/nfe/NFeIniCampos.h"

namespace vvnNFe {

namespace {

using D = TDetCollectionItem;
using P = TProd;

// The label gives the list's name and the 1-based item number, so a size problem can be traced to
// its item: the NVE list of the second item is reported as "NVE do item 2". The item number is
// used only for this text.
template <class E, class Lista>
void ConferirLista(const ListaIni<E>& d, const Lista& lista, int nItem) {
  ConferirListaIni(d, lista, QStringLiteral("%1 do item %2").arg(QString::fromLatin1(d.nome)).arg(nItem));
}

// ------------------------------------------------------------ the product

const std::vector<CampoIni<D>>& CamposProduto() {
  // One table serves both directions: LerItem reads with it and GerarItem writes with it. Each row
  // gives the keys accepted on reading, the default, the key used on writing and the path to the
  // member. The nItem row accepts no key, because LerItem sets the number from the section's
  // position. Row order matters, since the taxable defaults further down look at members filled by
  // earlier rows. The table is built on the first call and then shared, so callers get a reference
  // that stays valid.
  static const std::vector<CampoIni<D>> t = {
      Ini<D>({}, "", "nItem", &D::Prod, &P::nItem),
      Ini<D>({"infAdProd"}, "", "infAdProd", &D::infAdProd),
      Ini<D>({"cProd", "Codigo"}, "", "cProd", &D::Prod, &P::cProd),
      Ini<D>({"cEAN", "EAN"}, "", "cEAN", &D::Prod, &P::cEAN).Manter(),
      Ini<D>({"cBarra"}, "", "cBarra", &D::Prod, &P::cBarra),
      Ini<D>({"xProd", "Descricao"}, "", "xProd", &D::Prod, &P::xProd),
      Ini<D>({"NCM"}, "", "NCM", &D::Prod, &P::NCM),
      Ini<D>({"CEST"}, "", "CEST", &D::Prod, &P::CEST),
      IniCodigo<D>({"indEscala"}, "", "indEscala", tabIndEscala, &D::Prod, &P::indEscala),
      Ini<D>({"CNPJFab"}, "", "CNPJFab", &D::Prod, &P::CNPJFab),
      Ini<D>({"cBenef"}, "", "cBenef", &D::Prod, &P::cBenef),
      Ini<D>({"EXTIPI"}, "", "EXTIPI", &D::Prod, &P::EXTIPI),
      Ini<D>({"CFOP"}, "", "CFOP", &D::Prod, &P::CFOP),
      Ini<D>({"uCom", "Unidade"}, "", "uCom", &D::Prod, &P::uCom),
      Ini<D>({"qCom", "Quantidade"}, "", "qCom", &D::Prod, &P::qCom),
      Ini<D>({"vUnCom", "ValorUnitario"}, "", "vUnCom", &D::Prod, &P::vUnCom),
      Ini<D>({"vProd", "ValorTotal"}, "", "vProd", &D::Prod, &P::vProd),
      Ini<D>({"cEANTrib"}, "", "cEANTrib", &D::Prod, &P::cEANTrib).Manter(),
      Ini<D>({"cBarraTrib"}, "", "cBarraTrib", &D::Prod, &P::cBarraTrib),
      // The taxable unit, quantity and price default to the commercial ones just read.
      Ini<D>({"uTrib"}, "", "uTrib", &D::Prod, &P::uTrib).PadraoDe([](const ContextoIni&, const D& d) {
        // The default is taken from the item being filled, not from the INI text, so the uCom row
        // has to stay above this one. Moved above it, the default would see a uCom that has not
        // been read yet.
        return d.Prod.uCom;
      }),
      Ini<D>({"qTrib"}, "", "qTrib", &D::Prod, &P::qTrib).PadraoDe([](const ContextoIni&, const D& d) {
        // With qCom = 10 and no qTrib key, the quantity 10 becomes the text that DecimalIni
        // produces and then goes through the same conversion as a value from the file. uTrib needs
        // no such step because uCom is already text.
        return DecimalIni(d.Prod.qCom);
      }),
      Ini<D>({"vUnTrib"}, "", "vUnTrib", &D::Prod, &P::vUnTrib).PadraoDe([](const ContextoIni&, const D& d) {
        // As with the quantity, this depends on the vUnCom row having run before it. The three
        // defaults are independent: a file may give qTrib alone and still inherit the unit and the
        // price.
        return DecimalIni(d.Prod.vUnCom);
      }),
      Ini<D>({"vFrete"}, "", "vFrete", &D::Prod, &P::vFrete),
      Ini<D>({"vSeg"}, "", "vSeg", &D::Prod, &P::vSeg),
      Ini<D>({"vDesc", "ValorDesconto"}, "", "vDesc", &D::Prod, &P::vDesc),
      Ini<D>({"vOutro"}, "", "vOutro", &D::Prod, &P::vOutro),
      IniCodigo<D>({"indTot"}, "1", "IndTot", tabIndicadorTotal, &D::Prod, &P::IndTot),
      Ini<D>({"xPed"}, "", "xPed", &D::Prod, &P::xPed),
      Ini<D>({"nItemPed"}, "", "nItemPed", &D::Prod, &P::nItemPed),
      Ini<D>({"nFCI"}, "", "nFCI", &D::Prod, &P::nFCI),
      Ini<D>({"nRECOPI"}, "", "nRECOPI", &D::Prod, &P::nRECOPI),
      Ini<D>({"pDevol"}, "", "pDevol", &D::pDevol),
      Ini<D>({"vIPIDevol"}, "", "vIPIDevol", &D::vIPIDevol),
      Ini<D>({"vTotTrib"}, "", "vTotTrib", &D::Imposto, &TImposto::vTotTrib),
  };
  return t;
}

// ------------------------------------------------------------ the item's lists

const ListaIni<TCredPresumidoCollectionItem>& ListaCredito() {
  using C = TCredPresumidoCollectionItem;
  // There is no emptiness test here, as the nullptr after EscritaLista::Todas shows: with that
  // mode each credit in the collection is written, whatever its fields hold.
  static const ListaIni<C> d{"gCred", "gCred", nullptr, "gCred", 1, FimSe({"cCredPresumido"}, false),
                             EscritaLista::Todas, nullptr,
                             {Ini<C>({"cCredPresumido"}, "", "cCredPresumido", &C::cCredPresumido),
                              Ini<C>({"pCredPresumido"}, "", "pCredPresumido", &C::pCredPresumido),
                              Ini<C>({"vCredPresumido"}, "", "vCredPresumido", &C::vCredPresumido)}};
  return d;
}

const ListaIni<TNVECollectionItem>& ListaNVE() {
  using N = TNVECollectionItem;
  // NVE is both the key that marks the end on reading and the field tested for emptiness on
  // writing. The writer stops at the first blank code, so the codes A, B, blank, C give two
  // sections. This matches a reader that also stops at the first gap.
  static const ListaIni<N> d{"NVE", "NVE", nullptr, "NVE", 3, FimSe({"NVE"}, false), EscritaLista::AtePrimeiroVazio,
                             [](const N& e) { return e.NVE.isEmpty(); }, {Ini<N>({"NVE"}, "", "NVE", &N::NVE)}};
  return d;
}

const ListaIni<TRastroCollectionItem>& ListaRastro() {
  using L = TRastroCollectionItem;
  // The batch number decides whether an entry counts. An entry with quantity and dates but an
  // empty nLote is treated as empty and ends the writing, so the entries behind it are left out
  // too.
  static const ListaIni<L> d{"rastro", "rastro", nullptr, "Rastro", 3, FimSe({"nLote"}, false),
                             EscritaLista::AtePrimeiroVazio, [](const L& e) { return e.nLote.isEmpty(); },
                             {Ini<L>({"nLote"}, "", "nLote", &L::nLote), Ini<L>({"qLote"}, "", "qLote", &L::qLote),
                              Ini<L>({"dFab"}, "", "dFab", &L::dFab), Ini<L>({"dVal"}, "", "dVal", &L::dVal),
                              Ini<L>({"cAgreg"}, "", "cAgreg", &L::cAgreg)}};
  return d;
}

const ListaIni<TAdiCollectionItem>& ListaAdicao() {
  using A = TAdiCollectionItem;
  // These entries belong to an import declaration, not directly to the item. LerItem and GerarItem
  // therefore reach this list only through the callback of ListaDI, with the declaration's number
  // as the parent number.
  static const ListaIni<A> d{
      "adi", "LADI", "adi", "LADI", 3, FimSe({"nAdicao", "NumeroAdicao"}, true), EscritaLista::Todas, nullptr,
      {Ini<A>({"nAdicao", "NumeroAdicao"}, "", "nAdicao", &A::nAdicao).Estrito(),
       Ini<A>({"nSeqAdi"}, "", "nSeqAdi", &A::nSeqAdi).PadraoDe([](const ContextoIni& c, const A&) {
         // When the file gives no nSeqAdi, the sequence comes from the position held in the
         // context: a Posicao of 2 gives "2". The element itself is not consulted, hence the
         // unnamed second parameter.
         return QString::number(c.Posicao);
       }),
       Ini<A>({"cFabricante", "CodigoFabricante"}, "", "cFabricante", &A::cFabricante),
       Ini<A>({"vDescDI", "DescontoADI"}, "", "vDescDI", &A::vDescDI), Ini<A>({"nDraw"}, "", "nDraw", &A::nDraw)}};
  return d;
}

const ListaIni<TDICollectionItem>& ListaDI() {
  using I = TDICollectionItem;
  // The conditional rows test the declaration's own fields, so tpViaTransp must stay above vAFRMM,
  // and tpIntermedio above CNPJ and UFTerceiro. For tiContaPropria both third-party conditions are
  // false; for any other tpIntermedio both hold. An entry whose nDi is empty ends the writing of
  // the list.
  static const ListaIni<I> d{
      "DI", "DI", nullptr, "DI", 3, FimSe({"NumeroDI", "nDi"}, false), EscritaLista::AtePrimeiroVazio,
      [](const I& e) { return e.nDi.isEmpty(); },
      {Ini<I>({"NumeroDI", "nDi"}, "", "nDi", &I::nDi), IniData<I>({"dDi", "DataRegistroDI"}, "dDi", &I::dDi),
       Ini<I>({"xLocDesemb", "LocalDesembaraco"}, "", "xLocDesemb", &I::xLocDesemb),
       Ini<I>({"UFDesemb", "UFDesembaraco"}, "", "UFDesemb", &I::UFDesemb),
       IniData<I>({"dDesemb", "DataDesembaraco"}, "dDesemb", &I::dDesemb),
       IniCodigo<I>({"tpViaTransp"}, "", "tpViaTransp", tabTipoViaTransp, &I::tpViaTransp),
       // The merchant-marine fee only on sea transport; the third party only
       // when the import is not on one's own account.
       Ini<I>({"vAFRMM"}, "", "vAFRMM", &I::vAFRMM).Se([](const I& e) { return e.tpViaTransp == tvMaritima; }),
       IniCodigo<I>({"tpIntermedio"}, "", "tpIntermedio", tabTipoIntermedio, &I::tpIntermedio),
       Ini<I>({"CNPJ"}, "", "CNPJ", &I::CNPJ).Se([](const I& e) { return e.tpIntermedio != tiContaPropria; }),
       Ini<I>({"UFTerceiro"}, "", "UFTerceiro", &I::UFTerceiro).Se([](const I& e) {
         return e.tpIntermedio != tiContaPropria;
       }),
       Ini<I>({"cExportador", "CodigoExportador"}, "", "cExportador", &I::cExportador)}};
  return d;
}

const ListaIni<TdetExportCollectionItem>& ListaExportacao() {
  using X = TdetExportCollectionItem;
  // An export entry may be identified by any of three keys, so the reading ends only when nRE,
  // chNFe and nDraw all report the end. A section that has just chNFe keeps the list going. This
  // is why the end test is a lambda of its own instead of FimSe.
  static const ListaIni<X> d{"detExport", "detExport", nullptr, "detExport", 3,
                             [](const SecaoIni& s) { return s.Fim({"nRE"}) && s.Fim({"chNFe"}) && s.Fim({"nDraw"}); },
                             EscritaLista::PulaVazio, [](const X& e) { return e.nDraw.isEmpty(); },
                             {Ini<X>({"nDraw"}, "", "nDraw", &X::nDraw), Ini<X>({"nRE"}, "", "nRe", &X::nRE),
                              Ini<X>({"chNFe"}, "", "chNFe", &X::chNFe), Ini<X>({"qExport"}, "", "qExport", &X::qExport)}};
  return d;
}

// The medicine keys follow the document's own layout: the ANVISA code from
// 4.00, the batch before it.
const ListaIni<TmedCollectionItem>& ListaMedicamento(bool desde400) {
  using M = TmedCollectionItem;
  // Turns a fixed flag into the kind of condition Se expects, one that receives the element and
  // ignores it. The flag is captured by value because the conditions live on in the static lists,
  // long after this call has returned.
  const auto desde = [](bool a) { return [a](const M&) { return a; }; };
  // Builds the rows for one layout. With v4 true the conditions hold for cProdANVISA and
  // xMotivoIsencao and fail for nLote, qLote, dFab and dVal; with v4 false it is the other way
  // round. vPMC has no condition and belongs to both layouts.
  const auto campos = [desde](bool v4) {
    return std::vector<CampoIni<M>>{
        Ini<M>({"cProdANVISA"}, "", "cProdANVISA", &M::cProdANVISA).Se(desde(v4)),
        Ini<M>({"xMotivoIsencao"}, "", "xMotivoIsencao", &M::xMotivoIsencao).Se(desde(v4)),
        Ini<M>({"nLote"}, "", "nLote", &M::nLote).Se(desde(!v4)),
        Ini<M>({"qLote"}, "", "qLote", &M::qLote).Se(desde(!v4)),
        IniData<M>({"dFab"}, "dFab", &M::dFab).Se(desde(!v4)),
        IniData<M>({"dVal"}, "dVal", &M::dVal).Se(desde(!v4)),
        Ini<M>({"vPMC"}, "", "vPMC", &M::vPMC),
    };
  };
  // Two statics are needed because the flag is fixed inside the rows when they are built. A single
  // static made from desde400 would keep the layout of the very first call for the rest of the
  // run, whatever version later documents have.
  static const ListaIni<M> v4{"med",          "Medicamento", "med", "Medicamento", 3, FimSe({"cProdANVISA"}, true),
                              EscritaLista::Todas, nullptr, campos(true)};
  static const ListaIni<M> antes{"med",         "Medicamento", "med", "Medicamento", 3, FimSe({"cProdANVISA"}, true),
                                 EscritaLista::Todas, nullptr, campos(false)};
  return desde400 ? v4 : antes;
}

const ListaIni<TarmaCollectionItem>& ListaArma() {
  using A = TarmaCollectionItem;
  // The serial number nSerie marks the end of the list on reading, while tpArma falls back to code
  // "0" when its key is missing.
  static const ListaIni<A> d{"Arma", "Arma", nullptr, "Arma", 3, FimSe({"nSerie"}, true), EscritaLista::Todas, nullptr,
                             {IniCodigo<A>({"tpArma"}, "0", "tpArma", tabTipoArma, &A::tpArma),
                              Ini<A>({"nSerie"}, "", "nSerie", &A::nSerie), Ini<A>({"nCano"}, "", "nCano", &A::nCano),
                              Ini<A>({"descr"}, "", "descr", &A::descr)}};
  return d;
}

const ListaIni<TorigCombCollectionItem>& ListaOrigemCombustivel() {
  using O = TorigCombCollectionItem;
  // The list belongs to the fuel group but its sections are numbered under the item, because an
  // item has only one such group. LerItem and GerarItem touch it only when that group exists.
  static const ListaIni<O> d{"origComb", "origComb", nullptr, "origComb", 2, FimSe({"cUFOrig"}, true),
                             EscritaLista::Todas, nullptr,
                             {IniCodigo<O>({"indImport"}, "0", "indImport", tabIndImport, &O::indImport),
                              Ini<O>({"cUFOrig"}, "", "cUFOrig", &O::cUFOrig), Ini<O>({"pOrig"}, "", "pOrig", &O::pOrig)}};
  return d;
}

// ------------------------------------------------------------ the item's single groups

const std::vector<CampoIni<D>>& CamposDevolucao() {
  // These rows point at the same two members as the pDevol and vIPIDevol rows of CamposProduto, so
  // the values can come from either section. LerItem reads the product section first and this one
  // after it. Changes to either member need both tables kept in step.
  static const std::vector<CampoIni<D>> t = {Ini<D>({"pDevol"}, "", "pDevol", &D::pDevol),
                                             Ini<D>({"vIPIDevol"}, "", "vIPIDevol", &D::vIPIDevol)};
  return t;
}

const std::vector<CampoIni<TveicProd>>& CamposVeiculo() {
  using V = TveicProd;
  // The Chassi key carries the whole group: LerItem skips the vehicle when it is absent, and
  // GerarItem writes the section only when the chassi member is not empty. Cilin and CMT each
  // accept a second key on reading, while the writer uses one name.
  static const std::vector<CampoIni<V>> t = {
      IniCodigo<V>({"tpOP"}, "0", "tpOP", tabTipoOperacao, &V::tpOP),
      Ini<V>({"Chassi"}, "", "Chassi", &V::chassi),
      Ini<V>({"cCor"}, "", "cCor", &V::cCor),
      Ini<V>({"xCor"}, "", "xCor", &V::xCor),
      Ini<V>({"pot"}, "", "pot", &V::pot),
      Ini<V>({"Cilin", "CM3"}, "", "Cilin", &V::Cilin),
      Ini<V>({"pesoL"}, "", "pesoL", &V::pesoL),
      Ini<V>({"pesoB"}, "", "pesoB", &V::pesoB),
      Ini<V>({"nSerie"}, "", "nSerie", &V::nSerie),
      Ini<V>({"tpComb"}, "", "tpComb", &V::tpComb),
      Ini<V>({"nMotor"}, "", "nMotor", &V::nMotor),
      Ini<V>({"CMT", "CMKG"}, "", "CMT", &V::CMT),
      Ini<V>({"dist"}, "", "dist", &V::dist),
      Ini<V>({"anoMod"}, "0", "anoMod", &V::anoMod),
      Ini<V>({"anoFab"}, "0", "anoFab", &V::anoFab),
      Ini<V>({"tpPint"}, "", "tpPint", &V::tpPint),
      Ini<V>({"tpVeic"}, "0", "tpVeic", &V::tpVeic),
      Ini<V>({"espVeic"}, "0", "espVeic", &V::espVeic),
      Ini<V>({"VIN"}, "", "VIN", &V::VIN),
      IniCodigo<V>({"condVeic"}, "1", "condVeic", tabCondicaoVeiculo, &V::condVeic),
      Ini<V>({"cMod"}, "", "cMod", &V::cMod),
      Ini<V>({"cCorDENATRAN"}, "", "cCorDENATRAN", &V::cCorDENATRAN),
      Ini<V>({"lota"}, "0", "lota", &V::lota),
      Ini<V>({"tpRest"}, "0", "tpRest", &V::tpRest),
  };
  return t;
}

const std::vector<CampoIni<TComb>>& CamposCombustivel() {
  using C = TComb;
  // The default "0" for cProdANP agrees with the test in GerarItem, where a code of 0 means that
  // the item has no fuel group.
  static const std::vector<CampoIni<C>> t = {
      Ini<C>({"cProdANP"}, "0", "cProdANP", &C::cProdANP), Ini<C>({"pMixGN"}, "", "pMixGN", &C::pMixGN),
      Ini<C>({"descANP"}, "", "descANP", &C::descANP),     Ini<C>({"pGLP"}, "", "pGLP", &C::pGLP),
      Ini<C>({"pGNn"}, "", "pGNn", &C::pGNn),              Ini<C>({"pGNi"}, "", "pGNi", &C::pGNi),
      Ini<C>({"vPart"}, "", "vPart", &C::vPart),           Ini<C>({"CODIF"}, "", "CODIF", &C::CODIF),
      Ini<C>({"qTemp"}, "", "qTemp", &C::qTemp),           Ini<C>({"UFCons"}, "", "UFCons", &C::UFcons),
      Ini<C>({"pBio"}, "", "pBio", &C::pBio),
  };
  return t;
}

const std::vector<CampoIni<TCIDE>>& CamposCIDE() {
  static const std::vector<CampoIni<TCIDE>> t = {Ini<TCIDE>({"qBCprod"}, "", "qBCprod", &TCIDE::qBCProd),
                                                 Ini<TCIDE>({"vAliqProd"}, "", "vAliqProd", &TCIDE::vAliqProd),
                                                 Ini<TCIDE>({"vCIDE"}, "", "vCIDE", &TCIDE::vCIDE)};
  return t;
}

const std::vector<CampoIni<Tencerrante>>& CamposEncerrante() {
  using E = Tencerrante;
  static const std::vector<CampoIni<E>> t = {
      Ini<E>({"nBico"}, "0", "nBico", &E::nBico),       Ini<E>({"nBomba"}, "0", "nBomba", &E::nBomba),
      Ini<E>({"nTanque"}, "0", "nTanque", &E::nTanque), Ini<E>({"vEncIni"}, "", "vEncIni", &E::vEncIni),
      Ini<E>({"vEncFin"}, "", "vEncFin", &E::vEncFin),
  };
  return t;
}

const std::vector<CampoIni<TICMSComb>>& CamposICMSComb() {
  using I = TICMSComb;
  static const std::vector<CampoIni<I>> t = {
      Ini<I>({"vBCICMS"}, "", "vBCICMS", &I::vBCICMS), Ini<I>({"vICMS"}, "", "vICMS", &I::vICMS),
      Ini<I>({"vBCICMSST"}, "", "vBCICMSST", &I::vBCICMSST), Ini<I>({"vICMSST"}, "", "vICMSST", &I::vICMSST)};
  return t;
}

const std::vector<CampoIni<TICMSInter>>& CamposICMSInter() {
  using I = TICMSInter;
  // The first row doubles as the marker of the group. vBCICMSSTDest must be present for the
  // section to be read and greater than zero for it to be written. CamposICMSCons works the same
  // way with vBCICMSSTCons.
  static const std::vector<CampoIni<I>> t = {Ini<I>({"vBCICMSSTDest"}, "", "vBCICMSSTDest", &I::vBCICMSSTDest),
                                             Ini<I>({"vICMSSTDest"}, "", "vICMSSTDest", &I::vICMSSTDest)};
  return t;
}

const std::vector<CampoIni<TICMSCons>>& CamposICMSCons() {
  using I = TICMSCons;
  static const std::vector<CampoIni<I>> t = {Ini<I>({"vBCICMSSTCons"}, "", "vBCICMSSTCons", &I::vBCICMSSTCons),
                                             Ini<I>({"vICMSSTCons"}, "", "vICMSSTCons", &I::vICMSSTCons),
                                             Ini<I>({"UFCons"}, "", "UFCons", &I::UFcons)};
  return t;
}

const std::vector<CampoIni<TobsItem>>& CamposObservacao() {
  // Shared by obsCont and obsFisco, which are both TobsItem; only the section name tells the two
  // notes apart. A row added here appears in both sections.
  static const std::vector<CampoIni<TobsItem>> t = {Ini<TobsItem>({"xCampo"}, "", "xCampo", &TobsItem::xCampo),
                                                    Ini<TobsItem>({"xTexto"}, "", "xTexto", &TobsItem::xTexto)};
  return t;
}

bool Desde400(const TNFe& nfe) { return qRound(nfe.infNFe.Versao * 100) >= 400; }

// Builds the section name for one of the item's groups. Reader and writer both go through it, and
// its width of 3 has to agree with the loop limit in LerItensIni and the size check on Det.
QString Item(const char* prefixo, int n) { return Numerada(Prefixo(prefixo), n, 3); }

// ------------------------------------------------------------ one item

void LerItem(const ini::IniAbstrato& ini, const SecaoIni& produto, D& item, int n, const ContextoIni& contexto) {
  // The number comes from the section being read, since the product table accepts no key for it.
  // It is set first so that it is already there when the rest of the item is read.
  item.Prod.nItem = n;
  LerCampos(produto, CamposProduto(), item, contexto);
  // The bare item number, without a prefix, is the parent number for the item's lists. Each list
  // adds its own section name and its own index.
  const QString numero = Numerada(QString(), n, 3);
  LerLista(ini, ListaCredito(), numero, item.Prod.CredPresumido, contexto);
  LerLista(ini, ListaNVE(), numero, item.Prod.NVE, contexto);
  LerLista(ini, ListaRastro(), numero, item.Prod.rastro, contexto);
  LerLista<TDICollectionItem>(ini, ListaDI(), numero, item.Prod.DI, contexto,
                              [&](TDICollectionItem& di, const QString& numeroDI) {
                                // Additions are looked up with numeroDI, which identifies this
                                // declaration within the item. With the plain item number, two
                                // declarations of the same item would share one set of addition
                                // sections.
                                LerLista(ini, ListaAdicao(), numeroDI, di.adi, contexto);
                              });
  LerLista(ini, ListaExportacao(), numero, item.Prod.detExport, contexto);

  const SecaoIni devolucao{ini, Item("impostoDevol", n)};
  // Runs after the product section, which can fill the same two members. Without a pDevol key
  // here, the values read from the product section stand.
  if (Presente(devolucao, "pDevol")) LerCampos(devolucao, CamposDevolucao(), item, contexto);

  // Two section names are accepted for the vehicle, as for the product and the fuel. GerarItem
  // writes only the first of each pair.
  const SecaoIni veiculo{ini, SecaoPar(ini, Item("Veiculo", n), Item("veicProd", n))};
  if (Presente(veiculo, "Chassi")) LerCampos(veiculo, CamposVeiculo(), item.Prod.veicProd, contexto);

  LerLista(ini, ListaMedicamento(true), numero, item.Prod.med, contexto);
  LerLista(ini, ListaArma(), numero, item.Prod.arma, contexto);

  // The fuel's own sections count only with the fuel group.
  const SecaoIni combustivel{ini, SecaoPar(ini, Item("Combustivel", n), Item("comb", n))};
  if (Presente(combustivel, "cProdANP")) {
    TComb& comb = item.Prod.comb;
    LerCampos(combustivel, CamposCombustivel(), comb, contexto);
    LerLista(ini, ListaOrigemCombustivel(), numero, comb.origComb, contexto);
    // CIDE, encerrante and ICMSComb are read without a presence test of their own; the fuel code
    // checked above is enough. ICMSInter and ICMSCons below have their own marker key and are
    // skipped without it.
    LerCampos(SecaoIni{ini, Item("CIDE", n)}, CamposCIDE(), comb.CIDE, contexto);
    LerCampos(SecaoIni{ini, Item("encerrante", n)}, CamposEncerrante(), comb.encerrante, contexto);
    LerCampos(SecaoIni{ini, Item("ICMSComb", n)}, CamposICMSComb(), comb.ICMS, contexto);
    const SecaoIni inter{ini, Item("ICMSInter", n)};
    if (Presente(inter, "vBCICMSSTDest")) LerCampos(inter, CamposICMSInter(), comb.ICMSInter, contexto);
    const SecaoIni cons{ini, Item("ICMSCons", n)};
    if (Presente(cons, "vBCICMSSTCons")) LerCampos(cons, CamposICMSCons(), comb.ICMSCons, contexto);
  }

  // The product table has already put vTotTrib into item.Imposto, so the tax reader receives an
  // item whose tax group is partly filled.
  LerImpostosItemIni(ini, item, n, contexto);
  LerCampos(SecaoIni{ini, Item("obsContItem", n)}, CamposObservacao(), item.obsCont, contexto);
  LerCampos(SecaoIni{ini, Item("obsFiscoItem", n)}, CamposObservacao(), item.obsFisco, contexto);
}

// Mirrors LerItem, but decides from the values in the item instead of from sections in a file: a
// group is written when its key field is filled. A new group has to be added to both methods, with
// a presence test on reading that matches the test used here.
void GerarItem(ini::IniAbstrato& ini, const TNFe& nfe, const D& item, int n) {
  const QString numero = Numerada(QString(), n, 3);
  EscreverCampos(ini, Item("Produto", n), CamposProduto(), item);
  EscreverLista(ini, ListaNVE(), numero, item.Prod.NVE);
  EscreverLista(ini, ListaRastro(), numero, item.Prod.rastro);
  EscreverLista<TDICollectionItem>(ini, ListaDI(), numero, item.Prod.DI,
                                   [&](const TDICollectionItem& di, const QString& numeroDI) {
                                     EscreverLista(ini, ListaAdicao(), numeroDI, di.adi);
                                   });
  EscreverLista(ini, ListaExportacao(), numero, item.Prod.detExport);
  // A default Currency stands for zero here, so an item with no returned percentage gets no
  // impostoDevol section.
  if (item.pDevol > Currency()) EscreverCampos(ini, Item("impostoDevol", n), CamposDevolucao(), item);
  if (!item.Prod.veicProd.chassi.isEmpty()) EscreverCampos(ini, Item("Veiculo", n), CamposVeiculo(), item.Prod.veicProd);
  // The layout follows the version of the document being written: version 4.00 selects the ANVISA
  // rows, 3.10 the batch rows.
  EscreverLista(ini, ListaMedicamento(Desde400(nfe)), numero, item.Prod.med);
  EscreverLista(ini, ListaArma(), numero, item.Prod.arma);

  const TComb& comb = item.Prod.comb;
  // The fuel code gates everything down to ICMSCons. With cProdANP at 0, origins, CIDE, pump
  // readings and the ICMS groups are not written, even if they hold values.
  if (comb.cProdANP > 0) {
    EscreverCampos(ini, Item("Combustivel", n), CamposCombustivel(), comb);
    EscreverLista(ini, ListaOrigemCombustivel(), numero, comb.origComb);
    EscreverCampos(ini, Item("CIDE", n), CamposCIDE(), comb.CIDE);
    EscreverCampos(ini, Item("encerrante", n), CamposEncerrante(), comb.encerrante);
    EscreverCampos(ini, Item("ICMSComb", n), CamposICMSComb(), comb.ICMS);
    if (comb.ICMSInter.vBCICMSSTDest > Currency())
      EscreverCampos(ini, Item("ICMSInter", n), CamposICMSInter(), comb.ICMSInter);
    if (comb.ICMSCons.vBCICMSSTCons > Currency())
      EscreverCampos(ini, Item("ICMSCons", n), CamposICMSCons(), comb.ICMSCons);
  }
  // The presumed credits are read first but written last, before the taxes.
  EscreverLista(ini, ListaCredito(), numero, item.Prod.CredPresumido);

  GerarImpostosItemIni(ini, item, n, nfe);
  // The text alone decides: a note with xCampo filled and xTexto empty is not written. The same
  // holds for obsFisco.
  if (!item.obsCont.xTexto.isEmpty()) EscreverCampos(ini, Item("obsContItem", n), CamposObservacao(), item.obsCont);
  if (!item.obsFisco.xTexto.isEmpty()) EscreverCampos(ini, Item("obsFiscoItem", n), CamposObservacao(), item.obsFisco);
}

}  // namespace

// Items are read in sequence until the first number whose product section gives neither Codigo nor
// cProd, or gives the value FIM. The numbering must have no gaps: with products 1, 2 and 4, the
// reading ends at 3 and product 4 is not read. Items already in nfe.Det are not removed first.
void LerItensIni(const ini::IniAbstrato& ini, TNFe& nfe, const ContextoIni& contexto) {
  for (int n = 1; n <= MaximoDaLargura(3); ++n) {
    const SecaoIni produto{ini, SecaoPar(ini, Item("Produto", n), Item("det", n))};
    // A missing code is turned into FIM, so absence and the explicit end mark share one test. The
    // test comes before Det.New(), so the end of the list leaves no blank item behind.
    if (produto.Primeira({"Codigo", "cProd"}).value_or(QStringLiteral("FIM")) == QLatin1String("FIM")) break;
    LerItem(ini, produto, nfe.Det.New(), n, contexto);
  }
}

// Sections are numbered by place in Det, starting at 1, not by the stored nItem. An item in second
// place goes to section number 2 even if its nItem is 7. This keeps the numbers free of gaps, as
// LerItensIni requires.
void GerarItensIni(ini::IniAbstrato& ini, const TNFe& nfe) {
  int n = 0;
  for (const D& item : nfe.Det) GerarItem(ini, nfe, item, ++n);
}

// Checks the number of items and then the size of each item's lists against the limits in the list
// descriptions. It only reads the document. GerarItensIni does not make this check itself, so it
// has to be called separately.
void ConferirListasItensIni(const TNFe& nfe) {
  ConferirTamanhoLista(QStringLiteral("Det"), nfe.Det.Count(), 3);
  int n = 0;
  for (const D& item : nfe.Det) {
    const TProd& p = item.Prod;
    ++n;
    ConferirLista(ListaCredito(), p.CredPresumido, n);
    ConferirLista(ListaNVE(), p.NVE, n);
    ConferirLista(ListaRastro(), p.rastro, n);
    ConferirLista(ListaDI(), p.DI, n);
    // Additions are counted per declaration, because each declaration starts its own numbering.
    // The label still names only the item, so two declarations of one item produce the same label.
    for (const TDICollectionItem& di : p.DI) ConferirLista(ListaAdicao(), di.adi, n);
    ConferirLista(ListaExportacao(), p.detExport, n);
    ConferirLista(ListaMedicamento(true), p.med, n);
    ConferirLista(ListaArma(), p.arma, n);
    // The fuel origins are checked whatever cProdANP holds, although GerarItem writes them only
    // when it is above 0.
    ConferirLista(ListaOrigemCombustivel(), p.comb.origComb, n);
  }
}

}  // namespace vvnNFe
