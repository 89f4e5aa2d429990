/*
 * Fills the product of an item one detail group at a time, over a base item such as the one
 * AdicionarItemSimples makes. The fillers share one signature, product and layout version in
 * hundredths, so tests can call them interchangeably; ComCombustivel alone reads the version. List
 * groups gain a new entry on each call, while the vehicle and fuel fillers write into a single
 * group of the product. ComDI and ComExportacao also replace the CFOP, so they must run after the
 * item's basic fields are set.
 */
#pragma once
// The product detail groups of the item tests, each filled with values the
// layout accepts, for the schema documents and the golden texts alike.
#include "apoio_nfe_w.h"

namespace kvtest {

inline dfe::Currency moeda(double v) { return dfe::Currency::DeDouble(v); }

inline void ComNVE(vvnNFe::TProd& p, int) {
  p.NVE.New().NVE = u8("AB1234");
  p.NVE.New().NVE = u8("CD5678");
}

inline void ComCredito(vvnNFe::TProd& p, int) {
  auto& c = p.CredPresumido.New();
  c.cCredPresumido = u8("SP000001");
  c.pCredPresumido = 2.5;
  c.vCredPresumido = 0.25;
}

inline void ComDI(vvnNFe::TProd& p, int) {
  using namespace vvnNFe;
  p.CFOP = u8("3102");
  TDICollectionItem& di = p.DI.New();
  di.nDi = u8("2412345678");
  di.dDi = DataHora(2024, 5, 2);
  di.xLocDesemb = u8("PORTO DE SANTOS");
  di.UFDesemb = u8("SP");
  di.dDesemb = DataHora(2024, 5, 10);
  di.tpViaTransp = tvMaritima;
  di.vAFRMM = moeda(12.5);
  di.tpIntermedio = tiContaOrdem;
  di.CNPJ = kCnpjDestinatario;
  di.UFTerceiro = u8("RJ");
  di.cExportador = u8("EXP-001");
  // Both entries belong to addition 1 and differ by sequence, 1 and 2. The first carries a
  // discount of 1.50 and the second zero, so one document covers both cases.
  for (int k = 1; k <= 2; ++k) {
    TAdiCollectionItem& a = di.adi.New();
    a.nAdicao = 1;
    a.nSeqAdi = k;
    a.cFabricante = u8("FABRICANTE ") + QString::number(k);
    a.vDescDI = moeda(k == 1 ? 1.5 : 0);
  }
}

inline void ComExportacao(vvnNFe::TProd& p, int) {
  p.CFOP = u8("7101");
  auto& e = p.detExport.New();
  e.nRE = u8("000000000000");
  // The key comes from a separate model 55 document built by ChaveValida, so its check digit
  // agrees with its fields.
  e.chNFe = ChaveValida(55);
  e.qExport = moeda(2);
  p.detExport.New();  // a direct export: no exportInd
}

inline void ComRastro(vvnNFe::TProd& p, int) {
  auto& r = p.rastro.New();
  r.nLote = u8("L2024-01");
  r.qLote = moeda(12.5);
  r.dFab = dfe::DataHora(2024, 1, 15);
  r.dVal = dfe::DataHora(2025, 1, 15);
  r.cAgreg = u8("AGR1");
}

inline void ComVeiculo(vvnNFe::TProd& p, int) {
  vvnNFe::TveicProd& v = p.veicProd;
  v.tpOP = vvnNFe::toVendaConcessionaria;
  v.chassi = u8("9BWZZZ377VT004251");
  v.cCor = u8("0001");
  v.xCor = u8("BRANCA");
  v.pot = u8("100");
  v.Cilin = u8("1000");
  v.pesoL = u8("1000");
  v.pesoB = u8("1200");
  v.nSerie = u8("123456789");
  v.tpComb = u8("16");
  v.nMotor = u8("MOTOR123456");
  v.CMT = u8("1.5000");
  v.dist = u8("2500");
  v.anoMod = 2024;
  v.anoFab = 2024;
  v.tpPint = u8("S");
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = u8("N");
  v.condVeic = vvnNFe::cvAcabado;
  v.cMod = u8("123456");
  v.cCorDENATRAN = u8("04");
  v.lota = 5;
  v.tpRest = 0;
}

inline void ComMedicamento(vvnNFe::TProd& p, int) {
  auto& m = p.med.New();
  m.cProdANVISA = u8("1234567890123");
  m.nLote = u8("LOTE1");
  m.qLote = moeda(10);
  m.dFab = dfe::DataHora(2024, 1, 1);
  m.dVal = dfe::DataHora(2026, 1, 1);
  m.vPMC = moeda(35.9);
}

inline void ComArma(vvnNFe::TProd& p, int) {
  auto& a = p.arma.New();
  a.tpArma = vvnNFe::taUsoRestrito;
  a.nSerie = u8("SER123");
  a.nCano = u8("CANO456");
  a.descr = u8("PISTOLA CALIBRE .380");
}

inline void ComCombustivel(vvnNFe::TProd& p, int versao) {
  vvnNFe::TComb& c = p.comb;
  c.cProdANP = 320102001;
  c.descANP = u8("GASOLINA C COMUM");
  c.pMixGN = moeda(0);
  c.CODIF = u8("123456789");
  c.qTemp = moeda(40.5);
  c.UFcons = u8("SP");
  // The numbers agree with each other: 40 at 0.10 gives the 4.00 of vCIDE, and the meter below
  // runs from 1000 to 1040.5, the 40.5 of qTemp.
  c.CIDE.qBCProd = moeda(40);
  c.CIDE.vAliqProd = moeda(0.1);
  c.CIDE.vCIDE = moeda(4);
  c.encerrante.nBico = 1;
  c.encerrante.nBomba = 2;
  c.encerrante.nTanque = 3;
  c.encerrante.vEncIni = moeda(1000);
  c.encerrante.vEncFin = moeda(1040.5);
  // These fields are filled from layout 4.00 on (versao 400); with 310 they keep their initial
  // values.
  if (versao >= 400) {
    c.pBio = moeda(12);
    auto& o = c.origComb.New();
    o.indImport = vvnNFe::iiImportado;
    o.cUFOrig = 35;
    o.pOrig = moeda(100);
  }
}

inline void ComGLP(vvnNFe::TProd& p, int) {
  // This is the same group ComCombustivel fills, so applying both to one product would mix their
  // values.
  vvnNFe::TComb& c = p.comb;
  c.cProdANP = 210203001;
  c.descANP = u8("GLP");
  c.pGLP = moeda(100);
  c.pGNn = moeda(0);
  c.pGNi = moeda(0);
  c.vPart = moeda(5.5);
  c.UFcons = u8("SP");
}

}  // namespace kvtest
