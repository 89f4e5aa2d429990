/*
 * Composes the texts and figures of the NF-e and NFC-e printouts from a document and the settings
 * held in the two classes. Two methods gather the rest: ManterinfAdProd joins the detail texts of
 * one item, and ManterInformacoesDadosAdicionais joins those of the whole document. The pieces
 * they join return an empty string when their data or setting is absent, so they are concatenated
 * without checks. The text methods are const and share nothing but the settings, so those must be
 * set before a text is requested. The setters near the top and the bottom keep dependent settings
 * consistent with each other.
 */
#include "fiscal/layouts/NFeDANFEClass.h"

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/FormatacaoDocumentos.h"
#include "fiscal/nfe/ConversaoNFeItens.h"

namespace vvnLayouts {

using namespace vvnNFe;

TVUVeNFeDANFEClass::TVUVeNFeDANFEClass(QObject* AOwner) : TVUVeDFeDANFeReport(AOwner) {}

void TVUVeNFeDANFEClass::SetTributosPercentual(TvvnPercentualTributos Value) {
  FTributosPercentual = Value;
  // A percentage typed earlier must not survive under another base, since switching back to
  // ptPersonalizado would silently bring it into use again.
  if (Value != ptPersonalizado) FTributosPercentualPersonalizado = 0;
}

void TVUVeNFeDANFEClass::SetTributosPercentualPersonalizado(double Value) {
  // The base has to be chosen first. Passing 12.5 while the base is still ptValorProdutos stores
  // 0, and a later switch to ptPersonalizado does not recover the 12.5.
  FTributosPercentualPersonalizado = FTributosPercentual == ptPersonalizado ? Value : 0;
}

// ------------------------------------------------------------------ item details

QString TVUVeNFeDANFEClass::ManterinfAdProd(const TNFe& aNFE, int inItem) const {
  // The base text and the approximate taxes do not depend on ImprimeDetalhamentoEspecifico; taxes
  // have their own switch, ExibeTotalTributosItem.
  QString r = TVUVeDFeDANFeReport::ManterinfAdProd(aNFE, inItem) + ManterValAprox(aNFE, inItem);
  if (ImprimeDetalhamentoEspecifico)
    r += ManterVeiculos(aNFE, inItem) + ManterMedicamentos(aNFE, inItem) + ManterRastro(aNFE, inItem) +
         ManterArma(aNFE, inItem) + ManterCombustivel(aNFE, inItem);
  return r;
}

// Gives the item's approximate tax as an amount followed by its share of a base. With a tax of 18
// on a product value of 100 the share is 18; under ptValorNF, with freight 10 and IPI 10 added,
// the base is 120 and the share 15.
QString TVUVeNFeDANFEClass::ManterValAprox(const TNFe& aNFE, int inItem) const {
  const TDetCollectionItem* item = Item(aNFE, inItem);
  // The item lookup can yield null, so it is tested before any field is read; a zero tax prints
  // nothing instead of a 0% line.
  if (!ExibeTotalTributosItem || !item || item->Imposto.vTotTrib.Zero()) return QString();
  const TProd& p = item->Prod;
  Currency base = p.vProd;
  // Only ptValorNF widens the base with freight, other charges, insurance, IPI and ICMS-ST; the
  // other settings keep the product value alone.
  if (TributosPercentual() == ptValorNF)
    base = p.vProd + p.vFrete + p.vOutro + p.vSeg + item->Imposto.IPI.vIPI + item->Imposto.ICMS.vICMSST;
  const Currency vTotTrib = item->Imposto.vTotTrib;
  QString r = SeparadorDetalhamentos() + QStringLiteral("Val Aprox Tributos: ") + FormatarValor(vTotTrib);
  // Guards the division: an item with a zero base still shows the amount, only without the
  // percentage.
  if (!base.Zero())
    r += QStringLiteral(" (") + FormatarValor(vTotTrib.ToDouble() * 100 / base.ToDouble()) + QStringLiteral("%)");
  return r;
}

QString TVUVeNFeDANFEClass::ManterVeiculos(const TNFe& aNFE, int inItem) const {
  const TDetCollectionItem* item = Item(aNFE, inItem);
  // A filled chassis number is what marks the item as a vehicle; without it the other vehicle
  // fields are ignored.
  if (!item || item->Prod.veicProd.chassi.isEmpty()) return QString();
  const TveicProd& v = item->Prod.veicProd;
  const QString sep = SeparadorDetalhamentos();
  // The table fixes the printing order, whatever order DetVeiculos was filled in. A new
  // TDetVeiculo value prints only once it has a row here.
  const struct {
    TDetVeiculo campo;
    const char* rotulo;
    QString valor;
  } campos[] = {
      {dv_tpOp, "TIPO DA OPERAÇÃO: ", TipoOperacaoToDescricao(v.tpOP)},
      {dv_chassi, "CHASSI: ", v.chassi},
      {dv_cCor, "CÓDIGO DA COR: ", v.cCor},
      {dv_xCor, "NOME DA COR: ", v.xCor},
      {dv_pot, "POTÊNCIA DO MOTOR: ", v.pot},
      {dv_cilin, "CILINDRADAS: ", v.Cilin},
      {dv_pesoL, "PESO LÍQUIDO: ", v.pesoL},
      {dv_pesoB, "PESO BRUTO: ", v.pesoB},
      {dv_nSerie, "NÚMERO DE SÉRIE: ", v.nSerie},
      {dv_tpComb, "COMBUSTÍVEL: ", TipoCombustivelToDescricao(v.tpComb)},
      {dv_nMotor, "NÚMERO DO MOTOR: ", v.nMotor},
      {dv_CMT, "CAP. MÁX. TRAÇÃO: ", v.CMT},
      {dv_dist, "DISTÂNCIA ENTRE EIXOS: ", v.dist},
      {dv_anoMod, "ANO DO MODELO: ", QString::number(v.anoMod)},
      {dv_anoFab, "ANO DE FABRICAÇÃO: ", QString::number(v.anoFab)},
      {dv_tpPint, "TIPO DE PINTURA: ", v.tpPint},
      {dv_tpVeic, "TIPO DE VEÍCULO: ", TipoVeiculoToDescricao(v.tpVeic)},
      {dv_espVeic, "ESPÉCIE DO VEÍCULO: ", EspecieVeiculoToDescricao(v.espVeic)},
      {dv_VIN, "VIN (CHASSI): ", VINToDescricao(v.VIN)},
      {dv_condVeic, "CONDIÇÃO DO VEÍCULO: ", CondicaoVeiculoToDescricao(v.condVeic)},
      {dv_cMod, "CÓDIGO MARCA MODELO: ", v.cMod},
      {dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: ", CorDENATRANToDescricao(v.cCorDENATRAN)},
      {dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: ", QString::number(v.lota)},
      {dv_tpRest, "RESTRIÇÃO: ", RestricaoVeiculoToDescricao(v.tpRest)},
  };
  QString r = sep;
  // Selection depends on the setting alone, so a chosen field with an empty value still prints its
  // label. The labels hold accented UTF-8 bytes, hence the explicit fromUtf8.
  for (const auto& c : campos)
    if (DetVeiculos.contains(c.campo)) r += QString::fromUtf8(c.rotulo) + c.valor + sep;
  return r;
}

QString TVUVeNFeDANFEClass::ManterMedicamentos(const TNFe& aNFE, int inItem) const {
  const TDetCollectionItem* item = Item(aNFE, inItem);
  if (!item || item->Prod.med.Count() == 0) return QString();
  const QString sep = SeparadorDetalhamentos();
  // Layout 4.00 replaced the batch fields of a medicine by the ANVISA
  // registration (the batch went to the traceability group).
  const bool leiaute400 = aNFE.infNFe.Versao >= 4.0;
  QString r = sep;
  // An item may carry several medicine entries; their lines follow one another in the same text,
  // with the single leading separator added before the loop.
  for (const TmedCollectionItem& m : item->Prod.med) {
    if (!leiaute400) {
      if (DetMedicamentos.contains(dm_nLote)) r += QStringLiteral("LOTE: ") + m.nLote + sep;
      if (DetMedicamentos.contains(dm_qLote)) r += QStringLiteral("QTD: ") + FormatarValor(m.qLote, 3) + sep;
      if (DetMedicamentos.contains(dm_dFab)) r += QStringLiteral("FAB: ") + FormatarData(m.dFab) + sep;
      if (DetMedicamentos.contains(dm_dVal)) r += QStringLiteral("VAL: ") + FormatarData(m.dVal) + sep;
    } else {
      // The registration is printed whatever DetMedicamentos holds; from layout 4.00 on, that set
      // only decides the maximum price below.
      r += QStringLiteral("Registro ANVISA ") + m.cProdANVISA + sep;
    }
    // Applies to both layouts, and a price of zero is left out even when the field is selected.
    if (DetMedicamentos.contains(dm_vPMC) && m.vPMC > Currency())
      r += QStringLiteral("PMC: R$") + FormatarValor(m.vPMC) + sep;
  }
  return r;
}

QString TVUVeNFeDANFEClass::ManterArma(const TNFe& aNFE, int inItem) const {
  const TDetCollectionItem* item = Item(aNFE, inItem);
  // Having at least one weapon entry is the condition here; each entry then adds its own selected
  // lines.
  if (!item || item->Prod.arma.Count() == 0) return QString();
  const QString sep = SeparadorDetalhamentos();
  QString r = sep;
  for (const TarmaCollectionItem& a : item->Prod.arma) {
    if (DetArmamentos.contains(da_tpArma)) r += QStringLiteral("TIPO DE ARMA: ") + TipoArmaToDescricao(a.tpArma) + sep;
    if (DetArmamentos.contains(da_nSerie)) r += QStringLiteral("No. SÉRIE ARMA: ") + a.nSerie + sep;
    if (DetArmamentos.contains(da_nCano)) r += QStringLiteral("No. SÉRIE CANO: ") + a.nCano + sep;
    if (DetArmamentos.contains(da_descr)) r += QStringLiteral("DESCRIÇÃO ARMA: ") + a.descr + sep;
  }
  return r;
}

QString TVUVeNFeDANFEClass::ManterCombustivel(const TNFe& aNFE, int inItem) const {
  const TDetCollectionItem* item = Item(aNFE, inItem);
  // A positive ANP product code marks the item as fuel; without it neither the CIDE nor the pump
  // meter lines are reached.
  if (!item || item->Prod.comb.cProdANP <= 0) return QString();
  const TComb& c = item->Prod.comb;
  const QString sep = SeparadorDetalhamentos();
  QString r = sep;
  if (DetCombustiveis.contains(dc_cProdANP)) r += QStringLiteral("CÓD. PRODUTO ANP: ") + QString::number(c.cProdANP) + sep;
  if (DetCombustiveis.contains(dc_CODIF) && !c.CODIF.isEmpty())
    r += QStringLiteral("AUTORIZAÇÃO/CODIF: ") + c.CODIF + sep;
  if (DetCombustiveis.contains(dc_qTemp) && c.qTemp > Currency())
    r += QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: ") + FormatarValor(c.qTemp, 4) + sep;
  if (DetCombustiveis.contains(dc_UFCons)) r += QStringLiteral("UF DE CONSUMO: ") + c.UFcons + sep;
  // A positive CIDE base quantity opens the three tax lines together; the settings then filter
  // them one by one.
  if (c.CIDE.qBCProd > Currency()) {
    if (DetCombustiveis.contains(dc_qBCProd))
      r += QStringLiteral("BASE DE CÁLCULO CIDE: ") + FormatarValor(c.CIDE.qBCProd, 4) + sep;
    if (DetCombustiveis.contains(dc_vAliqProd))
      r += QStringLiteral("ALÍQUOTA CIDE: ") + FormatarValor(c.CIDE.vAliqProd, 4) + sep;
    if (DetCombustiveis.contains(dc_vCIDE)) r += QStringLiteral("VALOR CIDE: ") + FormatarValor(c.CIDE.vCIDE) + sep;
  }
  const Tencerrante& e = c.encerrante;
  // The pump meter block ignores DetCombustiveis and depends only on a nozzle number above zero.
  // The pump number is optional, while the tank and both readings are printed whenever the block
  // is.
  if (e.nBico > 0) {
    r += QStringLiteral("ENCERRANTE") + sep;
    r += QStringLiteral("BICO: ") + QString::number(e.nBico) + sep;
    if (e.nBomba > 0) r += QStringLiteral("BOMBA: ") + QString::number(e.nBomba) + sep;
    r += QStringLiteral("TANQUE: ") + QString::number(e.nTanque) + sep;
    r += QStringLiteral("NO INÍCIO: ") + FormatarValor(e.vEncIni, 3) + sep;
    r += QStringLiteral("NO FINAL: ") + FormatarValor(e.vEncFin, 3) + sep;
  }
  return r;
}

QString TVUVeNFeDANFEClass::ManterRastro(const TNFe& aNFE, int inItem) const {
  const TDetCollectionItem* item = Item(aNFE, inItem);
  // An empty DetRastros ends here too, so that an item with batches does not contribute a lone
  // separator.
  if (!item || DetRastros.empty() || item->Prod.rastro.Count() == 0) return QString();
  const QString sep = SeparadorDetalhamentos();
  QString r = sep;
  for (const TRastroCollectionItem& l : item->Prod.rastro) {
    if (DetRastros.contains(dr_nLote)) r += QStringLiteral("LOTE: ") + l.nLote + sep;
    if (DetRastros.contains(dr_qLote)) r += QStringLiteral("QTD: ") + FormatarValor(l.qLote) + sep;
    if (DetRastros.contains(dr_dFab)) r += QStringLiteral("FAB: ") + FormatarData(l.dFab) + sep;
    if (DetRastros.contains(dr_dVal)) r += QStringLiteral("VAL: ") + FormatarData(l.dVal) + sep;
    // Of the batch fields only the aggregation code is skipped when empty; the others print their
    // label once selected.
    if (DetRastros.contains(dr_cAgreg) && !l.cAgreg.isEmpty()) r += QStringLiteral("C.AGREGAÇÃO: ") + l.cAgreg + sep;
  }
  return r;
}

// ------------------------------------------------------------------ values

double TVUVeNFeDANFEClass::ManterVDesc(double dvDesc, double dVUnCom, double dQCom) const {
  if (!ImprimeDescPorPercentual) return dvDesc;
  // The percentage is taken over unit price times quantity: a discount of 5 on 4 units at 10 gives
  // 5 * 100 / 40 = 12.5. Requiring all three to be positive also rules out a division by zero.
  if (dvDesc > 0 && dVUnCom > 0 && dQCom > 0) return dvDesc * 100 / (dVUnCom * dQCom);
  return 0;
}

// A tax of 30 gives 15 over products worth 200 and 12 over an invoice of 250. The custom setting
// returns the stored percentage and ignores all three arguments; a base that is not positive gives
// 0.
double TVUVeNFeDANFEClass::ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF) const {
  switch (TributosPercentual()) {
    case ptValorProdutos: return dVProd > 0 ? dVTotTrib * 100 / dVProd : 0;
    case ptValorNF: return dVNF > 0 ? dVTotTrib * 100 / dVNF : 0;
    case ptPersonalizado: return TributosPercentualPersonalizado();
  }
  return 0;
}

// Decides whether a discount is shown: the first two settings ignore the value, and idaiComValor
// needs it to be above zero.
bool TVUVeNFeDANFEClass::ManterColunaDesconto(double Value) const {
  switch (ImprimeDescAcrescItem) {
    case idaiSempre: return true;
    case idaiNunca: return false;
    case idaiComValor: return Value > 0;
  }
  return false;
}

// ------------------------------------------------------------------ additional data

QString TVUVeNFeDANFEClass::ManterProtocolo(const TNFe& aNFE) const {
  const dfe::TvvnTipoEmissao tipo = aNFE.Ide.tpEmis;
  // Status 100 is the tax office's "use authorised". The line is limited to the two contingency
  // types tested here, so other emission types get no protocol text from this method.
  if ((tipo != dfe::teContingencia && tipo != dfe::teFSDA) || aNFE.procNFe.cStat != 100) return QString();
  return QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + aNFE.procNFe.nProt + QLatin1Char(' ') +
         FormatarDataHora(aNFE.procNFe.dhRecbto) + QLatin1Char(';');
}

QString TVUVeNFeDANFEClass::ManterSuframa(const TNFe& aNFE) const {
  if (aNFE.Dest.ISUF.isEmpty() || !ExibeDadosInscricaoSuframa) return QString();
  return QStringLiteral("INSCRIÇÃO SUFRAMA: ") + aNFE.Dest.ISUF + QLatin1Char(';');
}

QString TVUVeNFeDANFEClass::ManterPagamentos(const TNFe& aNFE) const {
  // Only eipAdicionais puts payments in the additional data; eipQuadro and eipNunca both give an
  // empty text here.
  if (ExibeCampoDePagamento != eipAdicionais || aNFE.pag.Count() == 0) return QString();
  QStringList partes;
  for (const TpagCollectionItem& p : aNFE.pag)
    partes << FormaPagamentoToDescricao(p.tPag, p.xPag) + QStringLiteral(" R$") + FormatarValor(p.vPag);
  return QStringLiteral("Pagamento(s): (") + partes.join(QStringLiteral(", ")) + QLatin1Char(')') +
         SeparadorDetalhamentos();
}

QString TVUVeNFeDANFEClass::ManterDocreferenciados(const TNFe& aNFE) const {
  if (!ExibeDadosDocReferenciados || aNFE.Ide.NFref.Count() == 0) return QString();
  QString texto;
  // One label per kind; a later reference of a kind already named only adds
  // its value in parentheses.
  const auto acrescentar = [&texto](const QString& rotulo, const QString& valor) {
    // Two NF-e references come out as "NFe Ref.:(key1), (key2)". The label doubles as the search
    // key in the text built so far, so a new label must not be contained in an existing one.
    const QString entre = QLatin1Char('(') + valor + QLatin1Char(')');
    if (texto.isEmpty())
      texto = rotulo + entre;
    else if (texto.contains(rotulo))
      texto += QStringLiteral(", ") + entre;
    else
      texto += QStringLiteral(", ") + rotulo + entre;
  };
  for (const TNFrefCollectionItem& ref : aNFE.Ide.NFref) {
    if (!ref.refNFe.isEmpty()) {
      // In the 44-digit access key the document model follows the state (2 digits), year and month
      // (4) and CNPJ (14), hence offset 20. Model 65 is an NFC-e and 59 a CF-e SAT; whatever else
      // is found is labelled NFe.
      const QString modelo = ref.refNFe.mid(20, 2);
      const QString rotulo = modelo == QLatin1String("59")   ? QStringLiteral("CFe-SAT Ref.:")
                             : modelo == QLatin1String("65") ? QStringLiteral("NFCe Ref.:")
                                                             : QStringLiteral("NFe Ref.:");
      acrescentar(rotulo, dfe::FormatarChaveAcesso(ref.refNFe));
    }
    if (!ref.refCTe.isEmpty()) acrescentar(QStringLiteral("CTe Ref.:"), dfe::FormatarChaveAcesso(ref.refCTe));
    // The tests in this loop are independent, not alternatives: a reference entry with more than
    // one group filled adds one piece for each.
    if (ref.RefECF.modelo != ECFModRefVazio)
      acrescentar(QStringLiteral("ECF Ref.:"), QStringLiteral("modelo: ") + ECFModRefToStr(ref.RefECF.modelo) +
                                                   QStringLiteral(" ECF: ") + ref.RefECF.nECF +
                                                   QStringLiteral(" COO: ") + ref.RefECF.nCOO);
    if (!ref.RefNF.CNPJ.isEmpty())
      acrescentar(QStringLiteral("NF Ref.:"),
                  QStringLiteral("série: ") + QString::number(ref.RefNF.serie) + QStringLiteral(" número: ") +
                      QString::number(ref.RefNF.nNF) + QStringLiteral(" emit: ") +
                      dfe::FormatarCNPJouCPF(ref.RefNF.CNPJ) + QStringLiteral(" modelo: ") +
                      QString::number(ref.RefNF.modelo));
    if (ref.RefNFP.nNF > 0)
      acrescentar(QStringLiteral("NFP Ref.:"),
                  QStringLiteral("série: ") + QString::number(ref.RefNFP.serie) + QStringLiteral(" número: ") +
                      QString::number(ref.RefNFP.nNF) + QStringLiteral(" modelo: ") + ref.RefNFP.modelo +
                      QStringLiteral(" emit: ") + dfe::FormatarCNPJouCPF(ref.RefNFP.CNPJCPF) +
                      QStringLiteral(" IE: ") + ref.RefNFP.IE + QStringLiteral(" UF: ") +
                      dfe::CodigoUFToSiglaUF(ref.RefNFP.cUF));
  }
  // The closing separator is added only when something was found, keeping an empty result truly
  // empty for the caller's concatenation.
  return texto.isEmpty() ? texto : texto + SeparadorDetalhamentos();
}

QString TVUVeNFeDANFEClass::ManterContingencia(const TNFe& aNFE) const {
  static const QString tecnicos =
      QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;");
  switch (aNFE.Ide.tpEmis) {
    case dfe::teNormal: return QString();
    case dfe::teDPEC: {
      // A missing start time or reason becomes a single space, so the labels and the semicolons
      // around them stay in place.
      const QString inicio = aNFE.Ide.dhCont.EhZero() ? QStringLiteral(" ") : FormatarDataHora(aNFE.Ide.dhCont);
      const QString motivo = aNFE.Ide.xJust.isEmpty() ? QStringLiteral(" ") : aNFE.Ide.xJust;
      return QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO "
                            "BRASIL;DATA/HORA INÍCIO: ") +
             inicio + QStringLiteral(";MOTIVO CONTINGÊNCIA: ") + motivo + QLatin1Char(';');
    }
    // Every emission type other than normal and DPEC gets the same general notice, including any
    // type added to the enum later.
    default: return tecnicos;
  }
}

QString TVUVeNFeDANFEClass::ManterInformacoesDadosAdicionais(const TNFe& aNFE) const {
  // The order of this sum is the order on paper, with the contingency notice last.
  QString r = ManterProtocolo(aNFE) + ManterSuframa(aNFE) + ManterPagamentos(aNFE) + ManterDocreferenciados(aNFE) +
              ManterInfAdFisco(aNFE) + ManterObsFisco(aNFE) + ManterProcreferenciado(aNFE) + ManterInfContr(aNFE) +
              ManterInfCompl(aNFE) + ManterContingencia(aNFE);
  // The replacement runs once, on the joined text, so the pieces can end their lines with a plain
  // semicolon. It also means that a semicolon typed inside a taxpayer's own text becomes a line
  // break.
  r.replace(QLatin1Char(';'), QString::fromUtf16(kQuebraLinha));
  return r;
}

// ------------------------------------------------------------------ NFC-e receipt

TVUVeNFeDANFCEClass::TVUVeNFeDANFCEClass(QObject* AOwner) : TVUVeDFeDANFeReport(AOwner) {}

void TVUVeNFeDANFCEClass::SetImprimeEmUmaLinha(bool Value) {
  if (Value == FImprimeEmUmaLinha) return;
  FImprimeEmUmaLinha = Value;
  // Only turning one mode on touches the other. Clearing this one leaves the two-line flag as it
  // was, so both may be false but never both true.
  if (Value) FImprimeEmDuasLinhas = false;
}

void TVUVeNFeDANFCEClass::SetImprimeEmDuasLinhas(bool Value) {
  if (Value == FImprimeEmDuasLinhas) return;
  FImprimeEmDuasLinhas = Value;
  if (Value) FImprimeEmUmaLinha = false;
}

QString TVUVeNFeDANFCEClass::ManterDescricaoPagamentos(const TpagCollectionItem& aPagto) const {
  // Worked out before the try block because the handler returns it; an exception raised by this
  // conversion itself therefore reaches the caller.
  const QString forma = FormaPagamentoToDescricao(aPagto.tPag, aPagto.xPag) + QLatin1Char(' ');
  try {
    QString r;
    if (DescricaoPagamentos.contains(icaTipo)) r += forma;
    if (DescricaoPagamentos.contains(icaBandeira)) r += BandeiraCartaoToDescricao(aPagto.tBand) + QLatin1Char(' ');
    // The authorisation code is added only when present, so no empty "- Aut: " is left on the
    // receipt.
    if (DescricaoPagamentos.contains(icaAutorizacao) && !aPagto.cAut.isEmpty())
      r += QStringLiteral("- Aut: ") + aPagto.cAut;
    return r;
  } catch (const std::exception&) {
    // If composing fails, for instance on the card brand, the partial text is dropped and the
    // payment form alone is returned, even when icaTipo is not selected.
    return forma;
  }
}

}  // namespace vvnLayouts
