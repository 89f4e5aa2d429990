// The settings of the A4 DANFE and of the NFC-e receipt and the texts they
// compose: item details (approximate taxes, vehicle, medicine, weapon, fuel,
// batch), referenced documents, protocol, SUFRAMA, payments, contingency and
// the whole additional data. Every case runs under the C and a German locale.
#include <gtest/gtest.h>

#include "apoio_danfe.h"
#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/layouts/NFeDANFEClass.h"
#include "fiscal/nfe/ConversaoNFeItens.h"

using namespace vvnLayouts;
using kvtest::Cur;
using vvnNFe::TNFe;

namespace {

// Adds nothing to the fixture; a suite of its own lets it be instantiated for each locale.
// Expected texts such as "1.234,56" look like German numbers, so the run under C is the one that
// catches formatting borrowed from the process locale.
class DANFeClasse : public kvtest::LocalidadeDANFeTest {};
// Supplies the locale names as parameters; a TEST_P suite has nothing to run without them.
KV_LOCALIDADES_DANFE(DANFeClasse);

// The expected texts hold accents, so they are converted explicitly from UTF-8.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// ------------------------------------------------------------------ settings

TEST_P(DANFeClasse, StartsWithTheDefaultsOfEachPrintout) {
  TVUVeNFeDANFEClass d;
  EXPECT_EQ(d.ImprimeValor, iuComercial);
  EXPECT_FALSE(d.ImprimeDescPorPercentual);
  EXPECT_TRUE(d.ImprimeDetalhamentoEspecifico);
  EXPECT_EQ(d.ImprimeDescAcrescItem, idaiSempre);
  EXPECT_EQ(d.PosCanhoto, prCabecalho);
  EXPECT_EQ(d.PosCanhotoLayout, prlPadrao);
  EXPECT_TRUE(d.ExibeResumoCanhoto);
  EXPECT_TRUE(d.ExibeCampoFatura);
  EXPECT_FALSE(d.ExibeDadosISSQN);
  EXPECT_TRUE(d.ExibeDadosDocReferenciados);
  EXPECT_TRUE(d.ExibeDadosInscricaoSuframa);
  // The operation type, the VIN mark, the DENATRAN colour and the restriction are not in the
  // default set; the vehicle test switches those on by hand.
  EXPECT_EQ(d.DetVeiculos, (TDetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab}));
  EXPECT_EQ(d.DetMedicamentos, (TDetMedicamentos{dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC}));
  EXPECT_EQ(d.DetArmamentos, (TDetArmamentos{da_tpArma, da_nSerie, da_nCano, da_descr}));
  // dc_CIDE stands in the set next to the three values of its group. The fuel test shows that
  // choosing it alone prints none of them.
  EXPECT_EQ(d.DetCombustiveis, (TDetCombustiveis{dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd,
                                                 dc_vAliqProd, dc_vCIDE}));
  EXPECT_EQ(d.DetRastros, (TDetRastros{dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg}));
  EXPECT_EQ(d.TributosPercentual(), ptValorProdutos);
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
  EXPECT_FALSE(d.ExpandirDadosAdicionaisAuto);
  // Payments stay out of the additional data until this is changed, which is why the payment tests
  // set it explicitly.
  EXPECT_EQ(d.ExibeCampoDePagamento, eipNunca);
  EXPECT_FALSE(d.FormularioContinuo);
  EXPECT_FALSE(d.Etiqueta);
  EXPECT_TRUE(d.FormatarNumeroDocumento);

  // The receipt's class is a separate one with defaults of its own.
  TVUVeNFeDANFCEClass c;
  EXPECT_EQ(c.LarguraBobina, 302);
  EXPECT_TRUE(c.ImprimeDescAcrescItem);
  EXPECT_TRUE(c.ImprimeItens);
  EXPECT_FALSE(c.ImprimeQRCodeLateral);
  EXPECT_FALSE(c.ImprimeLogoLateral);
  EXPECT_EQ(c.EspacoFinal, 38);
  // The authorisation code is left out by default and has to be asked for.
  EXPECT_EQ(c.DescricaoPagamentos, (TDescricaoPagamentos{icaTipo, icaBandeira}));
  EXPECT_FALSE(c.ImprimeEmUmaLinha());
  EXPECT_FALSE(c.ImprimeEmDuasLinhas());
  EXPECT_FALSE(c.FormularioContinuo);
  EXPECT_TRUE(c.FormatarNumeroDocumento);
  EXPECT_TRUE(c.vTroco.Zero());
  EXPECT_FALSE(c.ViaConsumidor);
}

// The order of calls matters: the base has to be ptPersonalizado before the percentage is given,
// or the value is ignored.
TEST_P(DANFeClasse, TheCustomPercentageLivesOnlyWithItsBase) {
  TVUVeNFeDANFEClass d;
  d.SetTributosPercentualPersonalizado(7.5);  // not the custom base yet
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
  d.SetTributosPercentual(ptPersonalizado);
  d.SetTributosPercentualPersonalizado(7.5);
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 7.5);
  d.SetTributosPercentual(ptPersonalizado);  // the same base keeps it
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 7.5);
  // Leaving the custom base drops the percentage at once, not merely while another base is active.
  d.SetTributosPercentual(ptValorNF);
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
  // Coming back to the custom base therefore starts again from 0 instead of recalling 7.5.
  d.SetTributosPercentual(ptPersonalizado);
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
}

// Turning one mode on turns the other off, while turning one off leaves the other alone: from
// two-line mode, SetImprimeEmUmaLinha(false) must still end in two-line mode.
TEST_P(DANFeClasse, OneLineAndTwoLineItemsExcludeEachOther) {
  const struct {
    bool uma;  // which setter
    bool valor;
    // The state before the call under test, reached through the same setters; no row starts with
    // both on, because the two exclude each other.
    bool umaAntes, duasAntes;
    bool umaDepois, duasDepois;
  } casos[] = {
      {true, true, false, true, true, false},   {false, true, true, false, false, true},
      {true, false, true, false, false, false}, {false, false, false, true, false, false},
      {true, true, true, false, true, false},   {true, false, false, true, false, true},
  };
  for (const auto& c : casos) {
    TVUVeNFeDANFCEClass d;
    if (c.umaAntes) d.SetImprimeEmUmaLinha(true);
    if (c.duasAntes) d.SetImprimeEmDuasLinhas(true);
    if (c.uma)
      d.SetImprimeEmUmaLinha(c.valor);
    else
      d.SetImprimeEmDuasLinhas(c.valor);
    // Both getters are read in each row, since the side effect on the other mode is the point of
    // the test.
    EXPECT_EQ(d.ImprimeEmUmaLinha(), c.umaDepois);
    EXPECT_EQ(d.ImprimeEmDuasLinhas(), c.duasDepois);
  }
}

// ------------------------------------------------------------------ approximate taxes

TEST_P(DANFeClasse, ApproximateTaxesPerBase) {
  // The percentage is 30 / 200 = 15,00% on the product value and 30 / 250 = 12,00% on the invoice
  // value. A product value of 0 leaves the percentage out but keeps the amount; a tax of 0 or the
  // setting turned off empties the whole text.
  const struct {
    TvvnPercentualTributos base;
    bool exibe;
    // Chooses what opens the text: a line break or " - ".
    bool quebra;
    double vProd, vTotTrib;
    const char* esperado;
  } casos[] = {
      {ptValorProdutos, true, true, 200, 30, "\r\nVal Aprox Tributos: 30,00 (15,00%)"},
      {ptValorNF, true, true, 200, 30, "\r\nVal Aprox Tributos: 30,00 (12,00%)"},
      {ptPersonalizado, true, false, 200, 30, " - Val Aprox Tributos: 30,00 (15,00%)"},
      {ptValorProdutos, true, true, 0, 30, "\r\nVal Aprox Tributos: 30,00"},
      {ptValorProdutos, true, true, 3000, 1234.56, "\r\nVal Aprox Tributos: 1.234,56 (41,15%)"},
      {ptValorProdutos, false, true, 200, 30, ""},
      {ptValorNF, true, true, 200, 0, ""},
  };
  for (const auto& c : casos) {
    TNFe nfe = kvtest::DocumentoComItem();
    auto& item = nfe.Det.Items(0);
    item.Prod.vProd = Cur(c.vProd);
    // These make the item's share of the invoice for ptValorNF: 200 + 10 freight + 5 other + 5
    // insurance + 20 IPI + 10 ICMS-ST = 250.
    item.Prod.vFrete = Cur(10);
    item.Prod.vOutro = Cur(5);
    item.Prod.vSeg = Cur(5);
    item.Imposto.IPI.vIPI = Cur(20);
    item.Imposto.ICMS.vICMSST = Cur(10);
    item.Imposto.vTotTrib = Cur(c.vTotTrib);
    TVUVeNFeDANFEClass d;
    d.SetTributosPercentual(c.base);
    d.ExibeTotalTributosItem = c.exibe;
    d.QuebraLinhaEmDetalhamentos = c.quebra;
    EXPECT_EQ(d.ManterValAprox(nfe, 0), U(c.esperado)) << c.esperado;
    // The document has one item, so index 1 is past the end; the answer is an empty text, not an
    // error.
    EXPECT_TRUE(d.ManterValAprox(nfe, 1).isEmpty());
  }
}

// ------------------------------------------------------------------ item details

TNFe ItemVeiculo() {
  // A vehicle with all that the default set prints, plus the VIN mark, colour code and
  // restriction. The operation type is not filled in, so it keeps the value a new document has.
  TNFe nfe = kvtest::DocumentoComItem();
  vvnNFe::TveicProd& v = nfe.Det.Items(0).Prod.veicProd;
  v.chassi = QStringLiteral("9BWZZZ377VT004251");
  v.xCor = QStringLiteral("PRATA");
  v.nSerie = QStringLiteral("123");
  v.tpComb = QStringLiteral("2");
  v.nMotor = QStringLiteral("M1");
  v.anoMod = 2024;
  v.anoFab = 2023;
  v.VIN = QStringLiteral("R");
  v.cCorDENATRAN = QStringLiteral("5");
  v.tpRest = 0;
  return nfe;
}

// The fields come out in the order of the enumeration, whatever order the set is written in.
TEST_P(DANFeClasse, VehicleDetailsInEnumerationOrder) {
  const TNFe nfe = ItemVeiculo();
  const vvnNFe::TveicProd& v = nfe.Det.Items(0).Prod.veicProd;
  TVUVeNFeDANFEClass d;
  // Codes gain two digits and a description, so fuel "2" becomes "02-GASOLINA". The text opens
  // with a break and closes each field with one.
  EXPECT_EQ(d.ManterVeiculos(nfe, 0), U("\r\nCHASSI: 9BWZZZ377VT004251\r\nNOME DA COR: PRATA\r\nNÚMERO DE SÉRIE: 123\r\n"
                                         "COMBUSTÍVEL: 02-GASOLINA\r\nNÚMERO DO MOTOR: M1\r\nANO DO MODELO: 2024\r\n"
                                         "ANO DE FABRICAÇÃO: 2023\r\n"));
  d.QuebraLinhaEmDetalhamentos = false;
  // Written with the restriction first on purpose; the output below still starts with the
  // operation type and ends with the restriction.
  d.DetVeiculos = {dv_tpRest, dv_cCorDENATRAN, dv_VIN, dv_tpOp};
  // The restriction's wording is taken from the conversion function, so the test checks its place
  // and not its text.
  EXPECT_EQ(d.ManterVeiculos(nfe, 0), U(" - TIPO DA OPERAÇÃO: 1-VENDA CONCESSIONÁRIA - VIN (CHASSI): R-REMARCADO"
                                         " - CÓDIGO COR DENATRAN: 05-CINZA - RESTRIÇÃO: ") +
                                           vvnNFe::RestricaoVeiculoToDescricao(v.tpRest) + U(" - "));
  // With no field chosen the opening separator still remains, because the vehicle itself is there.
  d.DetVeiculos = {};
  EXPECT_EQ(d.ManterVeiculos(nfe, 0), U(" - "));
  TNFe semChassi = ItemVeiculo();
  // The chassis decides whether there is a vehicle at all: without it, the other filled fields
  // print nothing.
  semChassi.Det.Items(0).Prod.veicProd.chassi.clear();
  EXPECT_TRUE(d.ManterVeiculos(semChassi, 0).isEmpty());
  EXPECT_TRUE(d.ManterVeiculos(nfe, 3).isEmpty());
}

// Fills the batch fields as well as the ANVISA registration, so that the layout version alone
// decides which of them are printed.
TNFe ItemMedicamento(double versao, double vPMC) {
  TNFe nfe = kvtest::DocumentoComItem();
  nfe.infNFe.Versao = versao;
  auto& m = nfe.Det.Items(0).Prod.med.Add();
  m.cProdANVISA = QStringLiteral("1234567890123");
  m.nLote = QStringLiteral("L1");
  m.qLote = Cur(10.5);
  m.dFab = dfe::DataHora(2025, 1, 2);
  m.dVal = dfe::DataHora(2027, 1, 2);
  m.vPMC = Cur(vPMC);
  return nfe;
}

TEST_P(DANFeClasse, MedicineDetailsBeforeAndFromLayout400) {
  // Before 4.00 the chosen batch fields are printed. From 4.00 the registration is printed even
  // when it was not asked for, and lot, quantity and dates are left out. The maximum price needs
  // to be both chosen and above 0 in either layout, and version 0 counts as an old one.
  const struct {
    double versao;
    double vPMC;
    // Ate(x) gives the set from the first field up to x, which here means all of them.
    TDetMedicamentos campos;
    const char* esperado;
  } casos[] = {
      {3.10, 1234.3, TDetMedicamentos::Ate(dm_vPMC),
       "\r\nLOTE: L1\r\nQTD: 10,500\r\nFAB: 02/01/2025\r\nVAL: 02/01/2027\r\nPMC: R$1.234,30\r\n"},
      {3.10, 12.3, {dm_qLote, dm_dVal}, "\r\nQTD: 10,500\r\nVAL: 02/01/2027\r\n"},
      {0, 0, TDetMedicamentos::Ate(dm_vPMC), "\r\nLOTE: L1\r\nQTD: 10,500\r\nFAB: 02/01/2025\r\nVAL: 02/01/2027\r\n"},
      {4.0, 12.3, TDetMedicamentos::Ate(dm_vPMC), "\r\nRegistro ANVISA 1234567890123\r\nPMC: R$12,30\r\n"},
      {4.0, 12.3, {dm_nLote}, "\r\nRegistro ANVISA 1234567890123\r\n"},
      {4.0, 0, TDetMedicamentos::Ate(dm_vPMC), "\r\nRegistro ANVISA 1234567890123\r\n"},
  };
  for (const auto& c : casos) {
    TVUVeNFeDANFEClass d;
    d.DetMedicamentos = c.campos;
    EXPECT_EQ(d.ManterMedicamentos(ItemMedicamento(c.versao, c.vPMC), 0), U(c.esperado)) << c.esperado;
  }
  TVUVeNFeDANFEClass d;
  TNFe duas = ItemMedicamento(4.0, 0);
  // Each further medicine adds its own line, with no second opening break before it.
  duas.Det.Items(0).Prod.med.Add().cProdANVISA = QStringLiteral("999");
  EXPECT_EQ(d.ManterMedicamentos(duas, 0), U("\r\nRegistro ANVISA 1234567890123\r\nRegistro ANVISA 999\r\n"));
  // An item without medicines gives no text, not even a separator.
  EXPECT_TRUE(d.ManterMedicamentos(kvtest::DocumentoComItem(), 0).isEmpty());
}

TEST_P(DANFeClasse, WeaponDetails) {
  TNFe nfe = kvtest::DocumentoComItem();
  auto& a = nfe.Det.Items(0).Prod.arma.Add();
  a.tpArma = vvnNFe::taUsoRestrito;
  a.nSerie = QStringLiteral("S1");
  a.nCano = QStringLiteral("C1");
  a.descr = QStringLiteral("PISTOLA");
  // With " - " as the separator, a chosen field stands between two of them. With none chosen just
  // the opening one is left, as for vehicles.
  const struct {
    TDetArmamentos campos;
    bool quebra;
    const char* esperado;
  } casos[] = {
      {TDetArmamentos::Ate(da_descr), true,
       "\r\nTIPO DE ARMA: 1-USO RESTRITO\r\nNo. SÉRIE ARMA: S1\r\nNo. SÉRIE CANO: C1\r\nDESCRIÇÃO ARMA: PISTOLA\r\n"},
      {{da_nCano}, false, " - No. SÉRIE CANO: C1 - "},
      {{}, false, " - "},
  };
  for (const auto& c : casos) {
    TVUVeNFeDANFEClass d;
    d.DetArmamentos = c.campos;
    d.QuebraLinhaEmDetalhamentos = c.quebra;
    EXPECT_EQ(d.ManterArma(nfe, 0), U(c.esperado));
  }
  TVUVeNFeDANFEClass d;
  // The opening separator depends on there being a weapon; an item without one gives an empty
  // text.
  EXPECT_TRUE(d.ManterArma(kvtest::DocumentoComItem(), 0).isEmpty());
}

// The parameters are the switches the fuel text depends on: a product code of 0 means no fuel, a
// nozzle of 0 means no meter group, a pump of 0 drops just its line, and a base of 0 drops the
// CIDE lines.
TNFe ItemCombustivel(int cProdANP, int nBico, double qBCProd, int nBomba = 0) {
  TNFe nfe = kvtest::DocumentoComItem();
  vvnNFe::TComb& c = nfe.Det.Items(0).Prod.comb;
  c.cProdANP = cProdANP;
  c.CODIF = QStringLiteral("CF1");
  c.qTemp = Cur(1.5);
  c.UFcons = QStringLiteral("SP");
  c.CIDE.qBCProd = Cur(qBCProd);
  c.CIDE.vAliqProd = Cur(0.1);
  c.CIDE.vCIDE = Cur(10);
  c.encerrante.nBico = nBico;
  c.encerrante.nBomba = nBomba;
  c.encerrante.nTanque = 2;
  // The meter readings are printed with three decimals, so 1000.5 must come out as 1.000,500.
  c.encerrante.vEncIni = Cur(1000.5);
  c.encerrante.vEncFin = Cur(1020.125);
  return nfe;
}

TEST_P(DANFeClasse, FuelDetailsWithAndWithoutTheMeterGroup) {
  // Quantities, base and rate take four decimals while the CIDE amount takes two, so 0.1 reads
  // 0,1000 and 10 reads 10,00.
  const char* completo =
      "\r\nCÓD. PRODUTO ANP: 210203001\r\nAUTORIZAÇÃO/CODIF: CF1\r\nQTD. FATURADA TEMP. AMBIENTE: 1,5000\r\n"
      "UF DE CONSUMO: SP\r\nBASE DE CÁLCULO CIDE: 100,0000\r\nALÍQUOTA CIDE: 0,1000\r\nVALOR CIDE: 10,00\r\n";
  // No pump line here, because the pump number is left at 0.
  const char* encerrante = "ENCERRANTE\r\nBICO: 3\r\nTANQUE: 2\r\nNO INÍCIO: 1.000,500\r\nNO FINAL: 1.020,125\r\n";
  // The meter group follows the nozzle number and not the chosen fields: the row with a pump asks
  // only for the state and still gets the whole group. Without a product code nothing is printed,
  // although that row has a nozzle.
  const struct {
    const char* nome;
    TNFe nfe;
    TDetCombustiveis campos;
    // A QString and not a literal, because one row joins the two blocks above.
    QString esperado;
  } casos[] = {
      {"sem encerrante", ItemCombustivel(210203001, 0, 100), TDetCombustiveis::Ate(dc_vCIDE), U(completo)},
      {"com encerrante", ItemCombustivel(210203001, 3, 100), TDetCombustiveis::Ate(dc_vCIDE),
       U(completo) + U(encerrante)},
      {"com bomba", ItemCombustivel(210203001, 3, 0, 4), {dc_UFCons},
       U("\r\nUF DE CONSUMO: SP\r\nENCERRANTE\r\nBICO: 3\r\nBOMBA: 4\r\nTANQUE: 2\r\nNO INÍCIO: 1.000,500\r\n"
         "NO FINAL: 1.020,125\r\n")},
      {"CIDE sem base", ItemCombustivel(210203001, 0, 0), TDetCombustiveis::Ate(dc_vCIDE),
       U("\r\nCÓD. PRODUTO ANP: 210203001\r\nAUTORIZAÇÃO/CODIF: CF1\r\nQTD. FATURADA TEMP. AMBIENTE: 1,5000\r\n"
         "UF DE CONSUMO: SP\r\n")},
      {"CIDE sozinho nada escolhe", ItemCombustivel(210203001, 0, 100), {dc_CIDE}, U("\r\n")},
      {"sem código ANP", ItemCombustivel(0, 3, 100), TDetCombustiveis::Ate(dc_vCIDE), QString()},
  };
  for (const auto& c : casos) {
    TVUVeNFeDANFEClass d;
    d.DetCombustiveis = c.campos;
    EXPECT_EQ(d.ManterCombustivel(c.nfe, 0), c.esperado) << c.nome;
  }
}

// Each batch repeats the chosen fields in turn, after a single opening break.
TEST_P(DANFeClasse, BatchDetails) {
  TNFe nfe = kvtest::DocumentoComItem();
  auto& l = nfe.Det.Items(0).Prod.rastro.Add();
  l.nLote = QStringLiteral("R1");
  l.qLote = Cur(2.5);
  l.dFab = dfe::DataHora(2025, 5, 1);
  l.dVal = dfe::DataHora(2026, 5, 1);
  l.cAgreg = QStringLiteral("AG");
  // The second batch has neither dates nor aggregation code. The code's line is skipped, while
  // both dates still print, as 30/12/1899.
  auto& l2 = nfe.Det.Items(0).Prod.rastro.Add();
  l2.nLote = QStringLiteral("R2");
  l2.qLote = Cur(1000);
  // Choosing no field gives an entirely empty text, unlike vehicles and weapons, where the opening
  // separator stays.
  const struct {
    TDetRastros campos;
    const char* esperado;
  } casos[] = {
      {TDetRastros::Ate(dr_cAgreg),
       "\r\nLOTE: R1\r\nQTD: 2,50\r\nFAB: 01/05/2025\r\nVAL: 01/05/2026\r\nC.AGREGAÇÃO: AG\r\n"
       "LOTE: R2\r\nQTD: 1.000,00\r\nFAB: 30/12/1899\r\nVAL: 30/12/1899\r\n"},
      {{dr_nLote, dr_dVal}, "\r\nLOTE: R1\r\nVAL: 01/05/2026\r\nLOTE: R2\r\nVAL: 30/12/1899\r\n"},
      {{}, ""},
  };
  for (const auto& c : casos) {
    TVUVeNFeDANFEClass d;
    d.DetRastros = c.campos;
    EXPECT_EQ(d.ManterRastro(nfe, 0), U(c.esperado)) << c.esperado;
  }
  TVUVeNFeDANFEClass d;
  EXPECT_TRUE(d.ManterRastro(kvtest::DocumentoComItem(), 0).isEmpty());
}

// Puts all kinds of detail on one item to fix the order in which the composed text joins them.
TEST_P(DANFeClasse, TheItemTextAppendsEveryDetailInItsOrder) {
  TNFe nfe = ItemVeiculo();
  auto& item = nfe.Det.Items(0);
  item.infAdProd = QStringLiteral("OBS");
  item.Prod.vProd = Cur(100);
  item.Imposto.vTotTrib = Cur(10);
  // The groups are copied out of documents made by the other helpers, so each detail reads the
  // same as in its own test.
  item.Prod.med = ItemMedicamento(4.0, 0).Det.Items(0).Prod.med;
  // No nozzle and no base: the meter and CIDE lines stay out of this text.
  item.Prod.comb = ItemCombustivel(210203001, 0, 0).Det.Items(0).Prod.comb;
  auto& l = item.Prod.rastro.Add();
  l.nLote = QStringLiteral("R1");
  l.cAgreg = QStringLiteral("AG");
  item.Prod.arma.Add().descr = QStringLiteral("PISTOLA");

  TVUVeNFeDANFEClass d;
  // Needed for the approximate taxes to appear; 10 on a product value of 100 gives 10,00%.
  d.ExibeTotalTributosItem = true;
  const QString texto = d.ManterinfAdProd(nfe, 0);
  const QStringList ordem = {U("\r\nOBS"), U("Val Aprox Tributos: 10,00 (10,00%)"), U("CHASSI:"),
                             U("Registro ANVISA"), U("C.AGREGAÇÃO: AG"), U("DESCRIÇÃO ARMA: PISTOLA"),
                             U("CÓD. PRODUTO ANP")};
  // Starts at -1 so that a part found at position 0 passes, while a missing part, for which
  // indexOf() returns -1, fails even when it is the first.
  qsizetype antes = -1;
  for (const QString& parte : ordem) {
    const qsizetype aqui = texto.indexOf(parte);
    EXPECT_GT(aqui, antes) << parte.toStdString();
    antes = aqui;
  }
  // The product description is the name followed directly by the same details; the break that
  // opens them separates the two.
  EXPECT_EQ(d.ManterXProd(nfe, 0), U("PRODUTO") + texto);

  // Drops the vehicle, medicine, batch, weapon and fuel texts together; the free note and the
  // taxes are not specific details and stay.
  d.ImprimeDetalhamentoEspecifico = false;
  EXPECT_EQ(d.ManterinfAdProd(nfe, 0), U("\r\nOBS\r\nVal Aprox Tributos: 10,00 (10,00%)"));
  d.ExibeInforAdicProduto = infSeparadamente;  // only the approximate taxes stay in the description
  EXPECT_EQ(d.ManterinfAdProd(nfe, 0), U("\r\nVal Aprox Tributos: 10,00 (10,00%)"));
  EXPECT_TRUE(d.ManterinfAdProd(nfe, 1).isEmpty());
}

// ------------------------------------------------------------------ values

TEST_P(DANFeClasse, DiscountTaxPercentageAndDiscountColumn) {
  // As a percentage, a discount of 5 on 2 units at 10 is 5 / 20 = 25. A zero price or quantity
  // gives 0 instead of a division by zero, and with the setting off the discount passes through
  // unchanged.
  const struct {
    bool percentual;
    double desc, vUn, q, esperado;
  } descontos[] = {
      {false, 5, 10, 2, 5}, {true, 5, 10, 2, 25}, {true, 0, 10, 2, 0}, {true, 5, 0, 2, 0}, {true, 5, 10, 0, 0},
      {false, 0, 0, 0, 0},
  };
  for (const auto& c : descontos) {
    TVUVeNFeDANFEClass d;
    d.ImprimeDescPorPercentual = c.percentual;
    EXPECT_DOUBLE_EQ(d.ManterVDesc(c.desc, c.vUn, c.q), c.esperado);
  }
  // 30 on products of 200 is 15, and on an invoice of 250 it is 12. A base of 0 or below gives 0,
  // which the row with -1 checks, and the custom base returns its own 7.5 without looking at the
  // amounts.
  const struct {
    TvvnPercentualTributos base;
    double personalizado, trib, prod, nf, esperado;
  } percentuais[] = {
      {ptValorProdutos, 0, 30, 200, 250, 15}, {ptValorNF, 0, 30, 200, 250, 12}, {ptValorProdutos, 0, 30, 0, 250, 0},
      {ptValorNF, 0, 30, 200, -1, 0},         {ptPersonalizado, 7.5, 30, 200, 250, 7.5},
  };
  for (const auto& c : percentuais) {
    TVUVeNFeDANFEClass d;
    d.SetTributosPercentual(c.base);
    // Comes after the base, because the setter ignores the value under another base.
    d.SetTributosPercentualPersonalizado(c.personalizado);
    EXPECT_DOUBLE_EQ(d.ManterVTribPerc(c.trib, c.prod, c.nf), c.esperado);
  }
  // idaiComValor shows the column only for a value above 0, with 0.01 as the smallest one tried;
  // the other two settings ignore the value.
  const struct {
    TvvnImprimeDescAcrescItem quando;
    double valor;
    bool esperado;
  } colunas[] = {{idaiSempre, 0, true}, {idaiNunca, 5, false}, {idaiComValor, 0, false}, {idaiComValor, 0.01, true}};
  for (const auto& c : colunas) {
    TVUVeNFeDANFEClass d;
    d.ImprimeDescAcrescItem = c.quando;
    EXPECT_EQ(d.ManterColunaDesconto(c.valor), c.esperado);
  }
}

// ------------------------------------------------------------------ references

// A key of the model given, the model at its 21st and 22nd digits.
QString Chave(const char* modelo, const char* numero) {
  // State, month and CNPJ take the first 20 digits, which puts the model at 21 and 22. The model
  // must have two digits and the number nine for the key to reach 44. The last digit is fixed and
  // not worked out for each number, so these keys serve for labels and formatting, not for
  // checking digits.
  return QStringLiteral("35") + QStringLiteral("2503") + QStringLiteral("12345678000195") + QLatin1String(modelo) +
         QStringLiteral("001") + QLatin1String(numero) + QStringLiteral("1") + QStringLiteral("00000123") +
         QStringLiteral("4");
}

// A kind's label is written the first time it turns up; later references of that kind get only
// their parentheses, even with another kind in between. NFe, CTe, NFe therefore gives the labels
// NFe and CTe, then a bare key.
TEST_P(DANFeClasse, ReferencedDocumentsOfEveryKindAndTheLabelRule) {
  const QString nfe1 = Chave("55", "000000001"), nfe2 = Chave("55", "000000002"), cte = Chave("57", "000000003");
  // These two are handed in through refNFe like the NF-e keys, so their labels can only come from
  // the model digits inside the key.
  const QString nfce = Chave("65", "000000004"), sat = Chave("59", "000000005");
  // Uses the library's own grouping of the key, so the cases check labels and order and not the
  // spacing of the digits.
  const auto f = [](const QString& k) { return dfe::FormatarChaveAcesso(k); };
  using Preencher = std::function<void(vvnNFe::TNFrefCollectionItem&)>;
  // The key is captured by value because the returned function outlives the parameter.
  const auto chave = [](QString k) -> Preencher { return [k](auto& r) { r.refNFe = k; }; };
  const auto chaveCTe = [](QString k) -> Preencher { return [k](auto& r) { r.refCTe = k; }; };
  const Preencher ecf = [](auto& r) {
    r.RefECF.modelo = vvnNFe::ECFModRef2D;
    r.RefECF.nECF = QStringLiteral("001");
    r.RefECF.nCOO = QStringLiteral("000123");
  };
  const Preencher nf = [](auto& r) {
    r.RefNF.CNPJ = QStringLiteral("12345678000195");
    r.RefNF.serie = 1;
    r.RefNF.nNF = 55;
    r.RefNF.modelo = 1;
  };
  // The state code 35 must come out as SP, and the 11-digit document must take the CPF format,
  // where the 14 digits of the plain NF take that of the CNPJ.
  const Preencher nfp = [](auto& r) {
    r.RefNFP.cUF = 35;
    r.RefNFP.CNPJCPF = QStringLiteral("12345678909");
    r.RefNFP.IE = QStringLiteral("ISENTO");
    r.RefNFP.modelo = QStringLiteral("04");
    r.RefNFP.serie = 2;
    r.RefNFP.nNF = 77;
  };
  // The separator comes once, at the end, and only if something was written: an empty entry or an
  // empty list gives no text at all.
  const struct {
    const char* nome;
    std::vector<Preencher> refs;
    bool quebra;
    QString esperado;
  } casos[] = {
      {"duas NF-e e um CT-e", {chave(nfe1), chave(nfe2), chaveCTe(cte)}, true,
       "NFe Ref.:(" + f(nfe1) + "), (" + f(nfe2) + "), CTe Ref.:(" + f(cte) + ")\r\n"},
      {"NFC-e e CF-e", {chave(nfce), chave(sat)}, false,
       "NFCe Ref.:(" + f(nfce) + "), CFe-SAT Ref.:(" + f(sat) + ") - "},
      {"a repetida vai ao fim", {chave(nfe1), chaveCTe(cte), chave(nfe2)}, true,
       "NFe Ref.:(" + f(nfe1) + "), CTe Ref.:(" + f(cte) + "), (" + f(nfe2) + ")\r\n"},
      {"ECF", {ecf}, true, U("ECF Ref.:(modelo: 2D ECF: 001 COO: 000123)\r\n")},
      {"NF modelo 1", {nf}, true, U("NF Ref.:(série: 1 número: 55 emit: 12.345.678/0001-95 modelo: 1)\r\n")},
      {"NF de produtor", {nfp}, true,
       U("NFP Ref.:(série: 2 número: 77 modelo: 04 emit: 123.456.789-09 IE: ISENTO UF: SP)\r\n")},
      {"várias espécies numa entrada",
       {[&](auto& r) {
         // One entry may fill several kinds, and each is printed. The capture by reference is
         // sound because the table and the functions live in the same scope.
         chave(nfe1)(r);
         ecf(r);
         nf(r);
       }},
       true,
       "NFe Ref.:(" + f(nfe1) + U("), ECF Ref.:(modelo: 2D ECF: 001 COO: 000123), NF Ref.:(série: 1 número: 55 "
                                  "emit: 12.345.678/0001-95 modelo: 1)\r\n")},
      {"entrada vazia", {[](auto&) {}}, true, QString()},
      {"sem referências", {}, true, QString()},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    // Each function receives a newly added entry, so the number of functions is the number of
    // references.
    for (const Preencher& p : c.refs) p(nfe.Ide.NFref.Add());
    TVUVeNFeDANFEClass d;
    d.QuebraLinhaEmDetalhamentos = c.quebra;
    EXPECT_EQ(d.ManterDocreferenciados(nfe), c.esperado) << c.nome;
    // Asked of the same document again, so an empty answer can only come from the setting.
    d.ExibeDadosDocReferenciados = false;
    EXPECT_TRUE(d.ManterDocreferenciados(nfe).isEmpty()) << c.nome;
  }
}

// ------------------------------------------------------------------ additional data

TEST_P(DANFeClasse, ProtocolAndContingencyByEmissionType) {
  // These texts end their parts with a semicolon, which ManterInformacoesDadosAdicionais() later
  // turns into a line break.
  const QString tecnicos = U("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;");
  const QString protocolo = U("PROTOCOLO DE AUTORIZAÇÃO DE USO: 135250000000001 10/03/2025 14:05:06;");
  const struct {
    dfe::TvvnTipoEmissao tipo;
    int cStat;
    QString protocolo;
    QString contingencia;
  } casos[] = {
      {dfe::teNormal, 100, QString(), QString()},
      {dfe::teContingencia, 100, protocolo, tecnicos},
      {dfe::teContingencia, 110, QString(), tecnicos},
      {dfe::teFSDA, 100, protocolo, tecnicos},
      {dfe::teSCAN, 100, QString(), tecnicos},
      {dfe::teSVCAN, 100, QString(), tecnicos},
      {dfe::teSVCRS, 100, QString(), tecnicos},
      {dfe::teSVCSP, 100, QString(), tecnicos},
      {dfe::teOffLine, 100, QString(), tecnicos},
      {dfe::teDPEC, 100, QString(),
       U("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL;"
         "DATA/HORA INÍCIO: 09/03/2025 22:00:00;MOTIVO CONTINGÊNCIA: SEFAZ FORA DO AR;")},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    nfe.Ide.tpEmis = c.tipo;
    // Set in each row, although only the DPEC notice prints the start and the reason.
    nfe.Ide.dhCont = dfe::DataHora(2025, 3, 9, 22);
    nfe.Ide.xJust = QStringLiteral("SEFAZ FORA DO AR");
    nfe.procNFe.cStat = c.cStat;
    nfe.procNFe.nProt = QStringLiteral("135250000000001");
    nfe.procNFe.dhRecbto = dfe::DataHora(2025, 3, 10, 14, 5, 6);
    TVUVeNFeDANFEClass d;
    EXPECT_EQ(d.ManterProtocolo(nfe), c.protocolo) << static_cast<int>(c.tipo);
    EXPECT_EQ(d.ManterContingencia(nfe), c.contingencia) << static_cast<int>(c.tipo);
  }
  // A DPEC notice without start or reason keeps a blank in their place.
  TNFe dpec;
  // Each missing value leaves one blank between the label's space and the semicolon, which is why
  // two blanks are expected.
  dpec.Ide.tpEmis = dfe::teDPEC;
  TVUVeNFeDANFEClass d;
  EXPECT_EQ(d.ManterContingencia(dpec),
            U("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL;"
              "DATA/HORA INÍCIO:  ;MOTIVO CONTINGÊNCIA:  ;"));
}

TEST_P(DANFeClasse, SuframaAndPayments) {
  TNFe nfe;
  TVUVeNFeDANFEClass d;
  // Asked before the registration is filled in: with no number there is no label either.
  EXPECT_TRUE(d.ManterSuframa(nfe).isEmpty());
  nfe.Dest.ISUF = QStringLiteral("123456789");
  EXPECT_EQ(d.ManterSuframa(nfe), U("INSCRIÇÃO SUFRAMA: 123456789;"));
  d.ExibeDadosInscricaoSuframa = false;
  EXPECT_TRUE(d.ManterSuframa(nfe).isEmpty());

  auto& p1 = nfe.pag.Add();
  p1.tPag = vvnNFe::fpDinheiro;
  p1.vPag = Cur(50);
  auto& p2 = nfe.pag.Add();
  p2.tPag = vvnNFe::fpCartaoCredito;
  p2.vPag = Cur(1234.5);
  auto& p3 = nfe.pag.Add();
  p3.tPag = vvnNFe::fpOutro;
  // For the type "other" the document's own description is printed in place of a fixed name.
  p3.xPag = QStringLiteral("VALE DA CASA");
  p3.vPag = Cur(0.5);
  // Only eipAdicionais writes the payments into this text; eipQuadro means they are shown
  // elsewhere, so it returns nothing here just as eipNunca does.
  const struct {
    TvvnInformacoesDePagamento onde;
    bool quebra;
    const char* esperado;
  } casos[] = {
      {eipNunca, true, ""},
      {eipQuadro, true, ""},
      {eipAdicionais, true,
       "Pagamento(s): (Dinheiro R$50,00, Cartão de Crédito R$1.234,50, VALE DA CASA R$0,50)\r\n"},
      {eipAdicionais, false,
       "Pagamento(s): (Dinheiro R$50,00, Cartão de Crédito R$1.234,50, VALE DA CASA R$0,50) - "},
  };
  for (const auto& c : casos) {
    d.ExibeCampoDePagamento = c.onde;
    d.QuebraLinhaEmDetalhamentos = c.quebra;
    EXPECT_EQ(d.ManterPagamentos(nfe), U(c.esperado));
  }
  // The last row left eipAdicionais on, so this empty text is due to the document having no
  // payments.
  EXPECT_TRUE(d.ManterPagamentos(TNFe()).isEmpty());
}

// Fixes the order of the parts: SUFRAMA, payments, references, the tax office's text and notes,
// processes, the taxpayer's notes, the complement and last the contingency notice.
TEST_P(DANFeClasse, TheWholeAdditionalDataHoldsNoSemicolon) {
  TNFe nfe;
  nfe.Ide.tpEmis = dfe::teDPEC;
  nfe.Dest.ISUF = QStringLiteral("999");
  // The type is not set, and the expected text shows that a new payment counts as cash.
  auto& p = nfe.pag.Add();
  p.vPag = Cur(10);
  const QString chave = Chave("55", "000000001");
  nfe.Ide.NFref.Add().refNFe = chave;
  // Semicolons inside the free texts must also become line breaks: "FISCO A;B" is expected on two
  // lines.
  nfe.InfAdic.infAdFisco = QStringLiteral("FISCO A;B");
  nfe.InfAdic.infCpl = QStringLiteral("COMPL;FIM");
  auto& fisco = nfe.InfAdic.obsFisco.Add();
  fisco.xCampo = QStringLiteral("X");
  fisco.xTexto = QStringLiteral("1");
  auto& proc = nfe.InfAdic.procRef.Add();
  proc.nProc = QStringLiteral("P1");
  proc.indProc = vvnNFe::ipOutros;
  auto& cont = nfe.InfAdic.obsCont.Add();
  cont.xCampo = QStringLiteral("C");
  cont.xTexto = QStringLiteral("2;3");

  TVUVeNFeDANFEClass d;
  d.ExibeCampoDePagamento = eipAdicionais;
  const QString texto = d.ManterInformacoesDadosAdicionais(nfe);
  // Checked apart from the full comparison, so that a stray semicolon is reported as such.
  EXPECT_FALSE(texto.contains(QLatin1Char(';')));
  EXPECT_EQ(texto, U("INSCRIÇÃO SUFRAMA: 999\r\nPagamento(s): (Dinheiro R$10,00)\r\nNFe Ref.:(") +
                       dfe::FormatarChaveAcesso(chave) +
                       U(")\r\nFISCO A\r\nB\r\n X: 1\r\n PROCESSO OU ATO CONCESSÓRIO Nº: P1 - ORIGEM: OUTROS\r\n "
                         "C: 2\r\n3\r\n COMPL\r\nFIMDANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA "
                         "RECEITA FEDERAL DO BRASIL\r\nDATA/HORA INÍCIO:  \r\nMOTIVO CONTINGÊNCIA:  \r\n"));

  // Under FS-DA with an authorised protocol the protocol comes first; with
  // the taxpayer's observations off they go.
  nfe.Ide.tpEmis = dfe::teFSDA;
  // Status 100 is needed for the protocol to appear; the type alone does not bring it.
  nfe.procNFe.cStat = 100;
  nfe.procNFe.nProt = QStringLiteral("1");
  nfe.procNFe.dhRecbto = dfe::DataHora(2025, 3, 10, 1, 2, 3);
  // Takes away the taxpayer's notes but not the complement, whose "COMPL" is still expected near
  // the end.
  d.ImprimeInfContr = false;
  // Affects only the separators that the details choose for themselves; semicolons still become
  // line breaks, as the start expected below shows.
  d.QuebraLinhaEmDetalhamentos = false;
  const QString fsda = d.ManterInformacoesDadosAdicionais(nfe);
  EXPECT_FALSE(fsda.contains(QLatin1Char(';')));
  EXPECT_TRUE(fsda.startsWith(U("PROTOCOLO DE AUTORIZAÇÃO DE USO: 1 10/03/2025 01:02:03\r\nINSCRIÇÃO SUFRAMA: 999\r\n")));
  EXPECT_FALSE(fsda.contains(U("C: 2")));
  EXPECT_TRUE(fsda.endsWith(U("COMPL\r\nFIMDANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS\r\n")));
  // A document with nothing filled in gives an empty text, without stray separators or labels.
  EXPECT_TRUE(d.ManterInformacoesDadosAdicionais(TNFe()).isEmpty());
}

// ------------------------------------------------------------------ NFC-e payments

TEST_P(DANFeClasse, NFCePaymentDescriptionsBySettings) {
  vvnNFe::TpagCollectionItem p;
  p.tPag = vvnNFe::fpCartaoCredito;
  p.tBand = vvnNFe::bcVisa;
  p.cAut = QStringLiteral("A1");
  // A copy that differs only in its empty authorisation; asking for the code then adds nothing,
  // not even the dash.
  vvnNFe::TpagCollectionItem semAut = p;
  semAut.cAut.clear();
  // Left as created, which the expected text shows to be a cash payment.
  vvnNFe::TpagCollectionItem dinheiro;
  const struct {
    TDescricaoPagamentos campos;
    // Points at the payments above, which live as long as the table does.
    const vvnNFe::TpagCollectionItem* pag;
    const char* esperado;
  } casos[] = {
      {{icaTipo, icaBandeira}, &p, "Cartão de Crédito Visa "},
      {{icaTipo, icaBandeira, icaAutorizacao}, &p, "Cartão de Crédito Visa - Aut: A1"},
      {{icaAutorizacao}, &p, "- Aut: A1"},
      {{icaTipo, icaBandeira, icaAutorizacao}, &semAut, "Cartão de Crédito Visa "},
      {{icaTipo}, &dinheiro, "Dinheiro "},
      {{}, &p, ""},
  };
  for (const auto& c : casos) {
    TVUVeNFeDANFCEClass d;
    d.DescricaoPagamentos = c.campos;
    EXPECT_EQ(d.ManterDescricaoPagamentos(*c.pag), U(c.esperado)) << c.esperado;
  }
}

}  // namespace
