// The item taxes of the NF-e writer: the ICMS family walked from its tables
// (TabelasImpostoNFeW.h), IPI, II, PIS / COFINS and their substitution
// groups over one descriptor each, ISSQN, ICMSUFDest, impostoDevol and
// obsItem.
#include "fiscal/dfe/Validacoes.h"
#include "fiscal/nfe/NFeW.h"
#include "fiscal/nfe/NFeWApoio.h"

namespace vvnNFe {

using namespace dfe;
using namespace escrita;

namespace {

// Zero and negative amounts both count as absent, so {0, -5, 0} gives false and {0, 0, 0.01} gives
// true. The group conditions and the early returns below rely on this to decide whether a tax
// holds any data.
bool algumPositivo(std::initializer_list<Currency> valores) {
  for (const Currency v : valores)
    if (positivo(v)) return true;
  return false;
}

}  // namespace

// ----------------------------------------------------------------- ICMS

bool TNFeW::CondicaoICMSVale(CondicaoICMS condicao, const TICMS& i) const {
  using Q = CondicaoICMS;
  // There is no default case: a condition added to the enumeration without a case here ends at the
  // final return, and every step or block that depends on it is silently left out.
  switch (condicao) {
    case Q::Sempre: return true;
    case Q::FCP: return algumPositivo({i.vBCFCP, i.pFCP, i.vFCP});
    // The base is left out of this test, so a document that holds only vBCFCP satisfies FCP but
    // not FCPSemBase.
    case Q::FCPSemBase: return algumPositivo({i.pFCP, i.vFCP});
    case Q::FCPST: return algumPositivo({i.vBCFCPST, i.pFCPST, i.vFCPST});
    case Q::FCPDiferido: return algumPositivo({i.pFCPDif, i.vFCPDif, i.vFCPEfet});
    case Q::Desoneracao: return positivo(i.vICMSDeson);
    case Q::DesoneracaoST: return positivo(i.vICMSSTDeson);
    // The forcing rule is joined by "or", so it opens the group even when all four amounts are
    // zero. The same rule turns Regra938 fields into required ones in GerarCampoICMS, so both
    // places must keep asking the same method.
    case Q::STRetido: return algumPositivo({i.vBCSTRet, i.pST, i.vICMSSubstituto, i.vICMSSTRet}) || ForcarGerarTagRejeicao938();
    case Q::FCPSTRetido: return algumPositivo({i.vBCFCPSTRet, i.pFCPSTRet, i.vFCPSTRet});
    case Q::Efetivo: return algumPositivo({i.pRedBCEfet, i.vBCEfet, i.pICMSEfet, i.vICMSEfet}) || ForcarGerarTagRejeicao906();
    // One of the two is enough. The percentage is compared with zero rather than tested as
    // positive, so a negative pBCOp also meets the condition, unlike the amounts tested above.
    case Q::Partilha: return !i.UFST.isEmpty() || i.pBCOp != Currency();
    case Q::BaseOuValor: return algumPositivo({i.vBC, i.vICMS});
    case Q::BaseOuValorST: return algumPositivo({i.vBCST, i.vICMSST});
    case Q::ComModBC: return i.modBC != dbiNenhum;
    case Q::ComVICMS: return positivo(i.vICMS);
    case Q::ComPCredSN: return positivo(i.pCredSN);
    case Q::ComRedAdRem: return i.pRedAdRem != Currency();
  }
  return false;
}

// Writes one ICMS field from its general definition, overridden by the group's adjustment for that
// field, if there is one. An adjustment may set just some of the properties; the ones it leaves
// unset keep the definition's value. Tag and value source come from the definition alone, so an
// adjustment can't redirect a field to other data.
void TNFeW::GerarCampoICMS(CampoICMS campo, const std::vector<AjusteCampoICMS>& ajustes, const TICMS& icms) {
  const CampoICMSDef& def = CampoICMSDe(campo);
  const AjusteCampoICMS* ajuste = nullptr;
  // The search doesn't stop at the first match: if a list names the same field twice, the later
  // entry wins as a whole and the earlier one is ignored, not merged.
  for (const AjusteCampoICMS& a : ajustes)
    if (a.campo == campo) ajuste = &a;
  const FormatoICMS formato = ajuste && ajuste->formato ? *ajuste->formato : def.formato;
  int16_t min = def.min;
  int16_t max = def.max;
  TvvnTipoCampo tipo = tcStr;
  switch (formato) {
    case FormatoICMS::Texto: tipo = tcStr; break;
    case FormatoICMS::De2: tipo = tcDe2; break;
    case FormatoICMS::De4: tipo = tcDe4; break;
    // Rates follow the run's format, so the sizes in the definition are replaced here: at most 7
    // when Usar_tcDe4 is on, 5 otherwise.
    case FormatoICMS::Percentual:
      tipo = FormatoValor4ou2;
      min = 1;
      max = TamanhoPercentual();
      break;
  }
  // Sizes of an adjustment are applied after the format has chosen its own, so they also override
  // the rate sizes. A negative size means "not adjusted"; zero is a real value and replaces the
  // minimum.
  if (ajuste && ajuste->min >= 0) min = ajuste->min;
  if (ajuste && ajuste->max >= 0) max = ajuste->max;
  // An occurrence of 0 makes the field optional and 1 makes it required. Regra938 is settled at
  // run time: required while the forcing rule holds, optional otherwise.
  const OcorrenciaICMS ocorrencia = ajuste && ajuste->ocorrencia ? *ajuste->ocorrencia : def.ocorrencia;
  int16_t occ = 1;
  switch (ocorrencia) {
    case OcorrenciaICMS::Opcional: occ = 0; break;
    case OcorrenciaICMS::Obrigatoria: occ = 1; break;
    case OcorrenciaICMS::Regra938: occ = ForcarGerarTagRejeicao938() ? 1 : 0; break;
  }
  const char* id = ajuste && ajuste->id ? ajuste->id : def.id;
  const char* descricao = ajuste && ajuste->descricao ? ajuste->descricao : def.descricao;
  Gerador.wCampo(tipo, QString::fromUtf8(id), QString::fromUtf8(def.tag), min, max, occ, def.valor(icms), QString::fromUtf8(descricao));
}

// Walks the steps of a group in table order, which becomes the order of the fields in the XML. A
// step is either a single field or a reusable block of fields, and it is passed over when its
// version range or its condition doesn't hold. The group tag is written even if every step is
// passed over.
void TNFeW::GerarGrupoICMS(const GrupoICMSDef& grupo, const TICMS& icms) {
  const QString tag = QString::fromUtf8(grupo.tag);
  Gerador.wGrupo(tag, QString::fromUtf8(grupo.id));
  for (const PassoICMS& passo : grupo.passos) {
    // The upper limit is exclusive: a step with antes 400 is written in layout 3.10 and dropped in
    // 4.00. Zero means no limit, and it has to be tested first because VersaoDesde(0) would be
    // true and drop the step.
    if (passo.antes != 0 && VersaoDesde(passo.antes)) continue;
    if (!CondicaoICMSVale(passo.condicao, icms)) continue;
    if (!passo.bloco) {
      if (passo.desde == 0 || VersaoDesde(passo.desde)) GerarCampoICMS(passo.campo, passo.ajustes, icms);
      continue;
    }
    const BlocoICMSDef& bloco = BlocoICMSDe(*passo.bloco);
    // The step's own starting version replaces the block's, even when it is lower. With 310 in the
    // step and 400 in the block, the block is considered from 3.10 on, though a field inside it
    // marked 400 still waits for 4.00.
    const int desde = passo.desde != 0 ? passo.desde : bloco.desde;
    if (desde != 0 && !VersaoDesde(desde)) continue;
    // The block's condition is added to the step's, not replaced by it: both must hold before any
    // field of the block is written.
    if (!CondicaoICMSVale(bloco.condicao, icms)) continue;
    // The step's adjustments are handed to each field of the block, which lets one block serve
    // several groups with different ids, sizes or occurrences.
    for (const CampoDoBloco& c : bloco.campos)
      if (c.desde == 0 || VersaoDesde(c.desde)) GerarCampoICMS(c.campo, passo.ajustes, icms);
  }
  Gerador.wGrupo(QLatin1Char('/') + tag);
}

void TNFeW::GerarDetImpostoICMS(int i) {
  const TICMS& icms = NFe.Det.Items(i).Imposto.ICMS;
  Gerador.wGrupo(QStringLiteral("ICMS"), QStringLiteral("N01"));
  // The single-phase codes are tested before the tax regime, so an issuer under Simples Nacional
  // or MEI that carries one of them gets the CST group and not the CSOSN one. Moving this test
  // below the regime test would lose that.
  if (CSTMonofasico(icms.CST))
    GerarGrupoICMS(GrupoICMSDoCST(icms.CST, FVersao100), icms);
  else if (NFe.Emit.CRT == crtSimplesNacional || NFe.Emit.CRT == crtMEI)
    GerarGrupoICMS(GrupoICMSDoCSOSN(icms.CSOSN), icms);
  else
    GerarGrupoICMS(GrupoICMSDoCST(icms.CST, FVersao100), icms);
  Gerador.wGrupo(QStringLiteral("/ICMS"));
}

// ----------------------------------------------------------------- IPI and II

void TNFeW::GerarDetImpostoIPI(int i) {
  // The group belongs to model 55 alone; an NFC-e item leaves here before its cEnq can be filled
  // in.
  if (NFe.Ide.modelo != 55) return;
  TGerador& g = Gerador;
  TIPI& ipi = NFe.Det.Items(i).Imposto.IPI;
  const Currency zero;
  // An untouched IPI is recognised by an empty cEnq, the code ipi00 and zero amounts together. The
  // test has to come before cEnq is filled with "999" below, or no item would look untouched. An
  // item with ipi00 and a cEnq is still written, with zero amounts.
  if (ipi.cEnq.isEmpty() && ipi.CST == ipi00 && ipi.vBC == zero && ipi.qUnid == zero && ipi.vUnid == zero &&
      ipi.pIPI == zero && ipi.vIPI == zero) {
    return;
  }
  // Every code after ipi99 in the enumeration is a non-taxed one.
  const bool naoTributado = ipi.CST > ipi99;
  g.wGrupo(QStringLiteral("IPI"), QStringLiteral("O01"));
  // Antes(400, 0) makes the row optional up to 3.10 and gives -1 from 4.00 on, which skips it.
  g.wCampo(tcStr, "O02", "clEnq", 1, 5, Antes(400, 0), ipi.clEnq, "Classe de enquadramento do IPI para Cigarros e Bebidas");
  g.wCampo(tcStr, "O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd, "CNPJ do produtor da mercadoria, quando diferente do emitente");
  g.wCampo(tcStr, "O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo");
  g.wCampo(tcInt, "O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle");
  // Kept in the model: the caller sees the code the document carries.
  if (ipi.cEnq.isEmpty()) ipi.cEnq = QStringLiteral("999");
  g.wCampo(tcStr, "O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de Enquadramento Legal do IPI");
  if (naoTributado && Opcoes.GerarTagIPIparaNaoTributado()) {
    g.wGrupo(QStringLiteral("IPINT"), QStringLiteral("O08"));
    g.wCampo(tcStr, "O09", "CST", 2, 2, 1, CSTIPIToStr(ipi.CST), "Código da situação tributária ");
    g.wGrupo(QStringLiteral("/IPINT"));
  } else {
    // Adding the two means either one is enough: a base of 100.00 with a zero rate still counts as
    // taxation by rate. The same goes for quantity and unit value on the next line.
    const bool porAliquota = positivo(ipi.pIPI + ipi.vBC);
    const bool porUnidade = positivo(ipi.vUnid + ipi.qUnid);
    if (porAliquota && porUnidade)
      g.wAlerta("O07", "IPITrib", "IPI Tributável",
                "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>");
    g.wGrupo(QStringLiteral("IPITrib"), QStringLiteral("O07"));
    g.wCampo(tcStr, "O09", "CST", 2, 2, 1, CSTIPIToStr(ipi.CST), "Código da situação tributária ");
    // Each pair of rows is required or skipped, never optional. With data of both forms the unit
    // pair is written and the base and rate are dropped, after the alert. With data of neither,
    // the base and rate are written as zeros.
    g.wCampo(tcDe2, "O10", "vBC", 1, 15, se(!porUnidade, 1), ipi.vBC, "Valor da BC do ICMS");
    g.wCampo(FormatoValor4ou2, "O13", "pIPI", 1, TamanhoPercentual(), se(!porUnidade, 1), ipi.pIPI, "Alíquota do IPI");
    g.wCampo(tcDe4, "O11", "qUnid", 1, 16, se(porUnidade, 1), ipi.qUnid, "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)");
    g.wCampo(tcDe4, "O12", "vUnid", 1, 15, se(porUnidade, 1), ipi.vUnid, "Valor por Unidade Tributável");
    g.wCampo(tcDe2, "O14", "vIPI", 1, 15, 1, ipi.vIPI, "Valor do Imposto sobre Produtos Industrializados");
    g.wGrupo(QStringLiteral("/IPITrib"));
  }
  g.wGrupo(QStringLiteral("/IPI"));
}

// A CFOP starting with 3, an entry from abroad, brings the group out even when all four amounts
// are zero; with any other CFOP at least one amount must be positive.
void TNFeW::GerarDetImpostoII(int i) {
  const TDetCollectionItem& det = NFe.Det.Items(i);
  const TII& ii = det.Imposto.II;
  if (!algumPositivo({ii.vBc, ii.vDespAdu, ii.vII, ii.vIOF}) && !det.Prod.CFOP.startsWith(QLatin1Char('3'))) return;
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("II"), QStringLiteral("P01"));
  g.wCampo(tcDe2, "P02", "vBC", 1, 15, 1, ii.vBc, "Valor da BC do ICMS");
  g.wCampo(tcDe2, "P03", "vDespAdu", 1, 15, 1, ii.vDespAdu, "Valor das despesas aduaneiras");
  g.wCampo(tcDe2, "P04", "vII", 1, 15, 1, ii.vII, "Valor do Imposto de Importação");
  g.wCampo(tcDe2, "P05", "vIOF", 1, 15, 1, ii.vIOF, "Valor do Imposto sobre operações Financeiras");
  g.wGrupo(QStringLiteral("/II"));
}

// ----------------------------------------------------------------- PIS and COFINS

void TNFeW::GerarDetImpostoPISCOFINS(const DescritorPISCOFINS& d, const ValoresPISCOFINS& v) {
  TGerador& g = Gerador;
  // An empty or non-numeric code becomes 0, which matches none of the named ranges and so ends in
  // the "Outr" group. The text itself, not this number, is what goes into the CST field.
  const int cst = v.CST.toInt();
  const Currency zero;
  // Compared with zero rather than tested as positive, so a negative amount counts as a value and
  // keeps the group.
  const bool semValores = v.vBC == zero && v.aliquota == zero && v.valor == zero && v.qBCProd == zero && v.vAliqProd == zero;
  // The non-taxed and other-operation codes an NFC-e still carries.
  const bool cstMantido = (cst >= 4 && cst <= 9) || cst == 49 || cst == 99;
  // Applies outside model 55 only. An NFC-e item with CST 01 and zero amounts gets no group, while
  // one with 07 or 99 gets it even without amounts. In model 55 the group is written in every
  // case.
  if (NFe.Ide.modelo != 55 && semValores && !cstMantido) return;
  const QString pct = QString::fromUtf8(d.descricaoAliquota);
  const QString val = QString::fromUtf8(d.descricaoValor);
  const QString grupo = QString::fromUtf8(d.grupo);
  const int16_t maxPct = TamanhoPercentual();
  const auto escreverCST = [&] {
    g.wCampo(tcStr, d.idCST, "CST", 2, 2, 1, v.CST, "Código da situação tributária ");
  };
  // The two forms below end with the same value field and differ in what precedes it: base and
  // rate, or quantity and rate in money. Each expects the inner group to be open and the CST
  // already written.
  const auto formaAliquota = [&] {
    g.wCampo(tcDe2, d.idvBC, "vBC", 1, 15, 1, v.vBC, "Valor da BC do ICMS");
    g.wCampo(FormatoValor4ou2, d.idAliquota, d.tagAliquota, 1, maxPct, 1, v.aliquota, pct);
    g.wCampo(tcDe2, d.idValor, d.tagValor, 1, 15, 1, v.valor, val);
  };
  const auto formaQuantidade = [&] {
    g.wCampo(tcDe4, d.idqBCProd, "qBCProd", 1, 16, 1, v.qBCProd, "BC da CIDE");
    g.wCampo(tcDe4, d.idvAliqProd, "vAliqProd", 1, 15, 1, v.vAliqProd, "Valor da alíquota (em reais)");
    g.wCampo(tcDe2, d.idValor, d.tagValor, 1, 15, 1, v.valor, val);
  };
  g.wGrupo(grupo, d.id);
  // Holds the name of the inner group that was opened, such as "PISAliq" when the descriptor's
  // group is "PIS", so that the single closing line at the end fits every branch.
  QString interno;
  if (cst == 1 || cst == 2) {
    interno = grupo + QStringLiteral("Aliq");
    g.wGrupo(interno, d.idAliq);
    escreverCST();
    formaAliquota();
  } else if (cst == 3) {
    interno = grupo + QStringLiteral("Qtde");
    g.wGrupo(interno, d.idQtde);
    escreverCST();
    formaQuantidade();
  } else if (cst >= 4 && cst <= 9) {
    interno = grupo + QStringLiteral("NT");
    g.wGrupo(interno, d.idNT);
    escreverCST();
  } else {
    interno = grupo + QStringLiteral("Outr");
    g.wGrupo(interno, d.idOutr);
    // Only this branch has to deduce the form from the data; for codes 1 to 3 the code itself
    // decides. If both forms hold data the alert is raised and the quantity form is written; if
    // neither does, the rate form goes out with zeros.
    const bool porAliquota = positivo(v.aliquota + v.vBC);
    const bool porQuantidade = positivo(v.vAliqProd + v.qBCProd);
    if (porAliquota && porQuantidade)
      g.wAlerta(d.idOutr, interno, QString::fromUtf8(d.descricaoOutr), QString::fromUtf8(d.mensagemExclusao));
    escreverCST();
    if (porQuantidade) formaQuantidade();
    else formaAliquota();
  }
  g.wGrupo(QLatin1Char('/') + interno);
  g.wGrupo(QLatin1Char('/') + grupo);
}

// Writes one complete substitution group in the form asked for. It makes no check of its own:
// GerarDetImpostoPISCOFINSST decides which forms have data and may call it twice for the same
// item.
void TNFeW::GerarPISCOFINSSTForma(const DescritorPISCOFINSST& d, const ValoresPISCOFINSST& v, bool porAliquota) {
  TGerador& g = Gerador;
  const QString grupo = QString::fromUtf8(d.grupo);
  g.wGrupo(grupo, d.id);
  if (porAliquota) {
    g.wCampo(tcDe2, d.idvBC, "vBC", 1, 15, 1, v.vBC, "Valor da BC do ICMS");
    g.wCampo(FormatoValor4ou2, d.idAliquota, d.tagAliquota, 1, TamanhoPercentual(), 1, v.aliquota, QString::fromUtf8(d.descricaoAliquota));
  } else {
    g.wCampo(tcDe4, d.idqBCProd, "qBCProd", 1, 16, 1, v.qBCProd, "BC da CIDE");
    g.wCampo(tcDe4, d.idvAliqProd, "vAliqProd", 1, 15, 1, v.vAliqProd, "Valor da alíquota (em reais)");
  }
  g.wCampo(tcDe2, d.idValor, d.tagValor, 1, 15, 1, v.valor, QString::fromUtf8(d.descricaoValor));
  // Two conditions are nested: an empty indicator gives -1, and so does a layout before 4.00. The
  // field is written, as required, only from 4.00 on and with an indicator present.
  g.wCampo(tcStr, d.idIndSoma, d.tagIndSoma, 1, 1, Desde(400, se(!v.indSoma.isEmpty(), 1)), v.indSoma, QString::fromUtf8(d.descricaoIndSoma));
  g.wGrupo(QLatin1Char('/') + grupo);
}

void TNFeW::GerarDetImpostoPISCOFINSST(const DescritorPISCOFINSST& d, const ValoresPISCOFINSST& v) {
  if (!algumPositivo({v.vBC, v.aliquota, v.qBCProd, v.vAliqProd, v.valor})) return;
  const bool porAliquota = positivo(v.aliquota + v.vBC);
  const bool porQuantidade = positivo(v.vAliqProd + v.qBCProd);
  // The alert reports that the two forms exclude each other but does not choose between them,
  // unlike the "Outr" group of the ordinary PIS and COFINS, where quantity wins.
  if (porAliquota && porQuantidade)
    Gerador.wAlerta(d.id, d.grupo, QString::fromUtf8(d.descricaoGrupo), QString::fromUtf8(d.mensagemExclusao));
  // Data of both forms give both groups, one after the other.
  if (porAliquota) GerarPISCOFINSSTForma(d, v, true);
  if (porQuantidade) GerarPISCOFINSSTForma(d, v, false);
}

// ----------------------------------------------------------------- ISSQN, ICMSUFDest, returned goods, observations

void TNFeW::GerarDetImpostoISSQN(int i) {
  const TISSQN& iss = NFe.Det.Items(i).Imposto.ISSQN;
  // Any one of a positive amount, a municipality code or a service code is enough to write the
  // group, so a service with no tax due still appears when it is identified.
  if (!algumPositivo({iss.vBC, iss.vAliq, iss.vISSQN}) && iss.cMunFG <= 0 && iss.cListServ.isEmpty()) return;
  TGerador& g = Gerador;
  const bool desde310 = VersaoDesde(310);
  g.wGrupo(QStringLiteral("ISSQN"), QStringLiteral("U01"));
  g.wCampo(tcDe2, "U02", "vBC", 1, 15, 1, iss.vBC, "Valor da Base de Cálculo do ISSQN");
  g.wCampo(FormatoValor4ou2, "U03", "vAliq", 1, TamanhoPercentual(), 1, iss.vAliq, "Alíquota");
  g.wCampo(tcDe2, "U04", "vISSQN", 1, 15, 1, iss.vISSQN, "Valor do Imposto sobre Serviço de Qualquer Natureza");
  // An invalid municipality code is still written, with a "content invalid" alert beside it.
  wCampoConferido(tcInt, "U05", "cMunFG", 7, 7, 1, iss.cMunFG, "Código do Município FG", ValidarMunicipio(iss.cMunFG));
  // The service code must have exactly 5 characters from 3.10 on, as in "14.01", and 3 or 4 before
  // that, as in "1401".
  g.wCampo(tcStr, "U06", "cListServ", desde310 ? 5 : 3, desde310 ? 5 : 4, 1, iss.cListServ, "Lista Prestação de Serviços");
  // Restricted to layouts from 2.00 up to but not including 3.00. The next row has the same id U07
  // but starts at 3.10, so the two never appear together.
  g.wCampo(tcStr, "U07", "cSitTrib", 1, 1, se(VersaoDesde(200) && !VersaoDesde(300), 1), ISSQNcSitTribToStr(iss.cSitTrib), "Código de Tributação do ISSQN");
  g.wCampo(tcDe2, "U07", "vDeducao", 1, 15, Desde(310, 0), iss.vDeducao, "Valor da Dedução");
  g.wCampo(tcDe2, "U08", "vOutro", 1, 15, Desde(310, 0), iss.vOutro, "Valor Outras Deduções");
  g.wCampo(tcDe2, "U09", "vDescIncond", 1, 15, Desde(310, 0), iss.vDescIncond, "Valor Desconto Incondicionado");
  g.wCampo(tcDe2, "U10", "vDescCond", 1, 15, Desde(310, 0), iss.vDescCond, "Valor Desconto Condicionado");
  g.wCampo(tcDe2, "U12", "vISSRet", 1, 15, Desde(310, 0), iss.vISSRet, "Valor Retenção ISS");
  g.wCampo(tcStr, "U13", "indISS", 1, 1, Desde(310, 1), IndISSToStr(iss.indISS), "Indicador da Exigibilidade do ISS");
  g.wCampo(tcStr, "U14", "cServico", 1, 20, Desde(310, 0), iss.cServico, "Código do Serviço");
  g.wCampo(tcInt, "U15", "cMun", 1, 7, Desde(310, 0), iss.cMun, "Código IBGE do município");
  g.wCampo(tcInt, "U16", "cPais", 1, 4, Desde(310, 0), iss.cPais, "Código do País");
  g.wCampo(tcStr, "U17", "nProcesso", 1, 30, Desde(310, 0), iss.nProcesso, "Número do Processo");
  g.wCampo(tcStr, "U18", "indIncentivo", 1, 1, Desde(310, 1), indIncentivoToStr(iss.indIncentivo), "Indicador de Incentivo Fiscal");
  g.wGrupo(QStringLiteral("/ISSQN"));
}

// There is no test for empty data here: each call writes the group, with its fields required, even
// if all amounts are zero. Whether an item should have it must be settled before the call.
void TNFeW::GerarDetImpostoICMSUFDest(int i) {
  const TICMSUFDest& u = NFe.Det.Items(i).Imposto.ICMSUFDest;
  TGerador& g = Gerador;
  const int16_t maxPct = TamanhoPercentual();
  g.wGrupo(QStringLiteral("ICMSUFDest"), QStringLiteral("NA01"));
  g.wCampo(tcDe2, "NA03", "vBCUFDest", 1, 15, 1, u.vBCUFDest, "Valor da BC do ICMS na UF do destinatário");
  g.wCampo(tcDe2, "NA04", "vBCFCPUFDest", 1, 15, Desde(400, 1), u.vBCFCPUFDest, "Valor da BC do ICMS na UF do destinatário");
  g.wCampo(FormatoValor4ou2, "NA05", "pFCPUFDest", 1, maxPct, 1, u.pFCPUFDest, "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
  g.wCampo(FormatoValor4ou2, "NA07", "pICMSUFDest", 1, maxPct, 1, u.pICMSUFDest, "Alíquota interna da UF do destinatário");
  // The interstate rate keeps two decimals and a size of 5 in every run, while the other rates of
  // this group follow FormatoValor4ou2.
  g.wCampo(tcDe2, "NA09", "pICMSInter", 1, 5, 1, u.pICMSInter, "Alíquota interestadual das UF envolvidas");
  g.wCampo(FormatoValor4ou2, "NA11", "pICMSInterPart", 1, maxPct, 1, u.pICMSInterPart, "Percentual provisório de partilha entre os Estados");
  g.wCampo(tcDe2, "NA13", "vFCPUFDest", 1, 15, 1, u.vFCPUFDest, "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
  g.wCampo(tcDe2, "NA15", "vICMSUFDest", 1, 15, 1, u.vICMSUFDest, "Valor do ICMS de partilha para a UF do destinatário");
  g.wCampo(tcDe2, "NA17", "vICMSUFRemet", 1, 15, 1, u.vICMSUFRemet, "Valor do ICMS de partilha para a UF do remetente");
  g.wGrupo(QStringLiteral("/ICMSUFDest"));
}

// Like ICMSUFDest, this writes the group on every call without looking at the amounts. The inner
// IPI group shares its tag with the item's ordinary IPI but sits inside impostoDevol and holds
// just the returned value.
void TNFeW::GerarDetImpostoDevol(int i) {
  const TDetCollectionItem& det = NFe.Det.Items(i);
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("impostoDevol"), QStringLiteral("U50"));
  g.wCampo(tcDe2, "U51", "pDevol", 1, 5, 1, det.pDevol, "Percentual da Mercadoria Devolvida");
  g.wGrupo(QStringLiteral("IPI"), QStringLiteral("U60"));
  g.wCampo(tcDe2, "U61", "vIPIDevol", 1, 15, 1, det.vIPIDevol, "Valor do IPI Devolvido");
  g.wGrupo(QStringLiteral("/IPI"));
  g.wGrupo(QStringLiteral("/impostoDevol"));
}

void TNFeW::GerarDetObsItem(int i) {
  const TDetCollectionItem& det = NFe.Det.Items(i);
  // The text decides, not the field name: an observation with xCampo filled and xTexto empty is
  // left out, and with both texts empty the enclosing group is not opened, so no empty obsItem is
  // produced.
  if (det.obsCont.xTexto.isEmpty() && det.obsFisco.xTexto.isEmpty()) return;
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("obsItem"), QStringLiteral("VA01"));
  // The field names go untrimmed into the attribute, escaped as attribute
  // values so that a quote, an ampersand or a "<" cannot break the document.
  if (!det.obsCont.xTexto.isEmpty()) GerarObs(det.obsCont, "obsCont", "VA02", "VA03", "VA04", det.obsCont.xCampo);
  if (!det.obsFisco.xTexto.isEmpty()) GerarObs(det.obsFisco, "obsFisco", "VA05", "VA06", "VA07", det.obsFisco.xCampo);
  g.wGrupo(QStringLiteral("/obsItem"));
}

}  // namespace vvnNFe
