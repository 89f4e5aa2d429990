#pragma once
// The CF-e documents the writer and reader tests share: a Simples Nacional
// restaurant sale, a normal-regime sale, a fuel sale and a service (ISSQN)
// sale, each filled for one layout version as the point of sale would fill
// it, and the fields the SAT device adds when it issues the CF-e.
#include <QString>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "fiscal/sat/CFe.h"

namespace cfeteste {

using dfe::Currency;
using namespace vvnCFe;

inline Currency C(const char* texto) {
  Currency c;
  if (!Currency::TentarDeTexto(QString::fromLatin1(texto), c)) throw std::invalid_argument(texto);
  return c;
}

// Layout versions in Currency ten-thousandths.
inline constexpr std::int64_t v007 = 700, v008 = 800, v009 = 900, v010 = 1000;

// What the SAT component puts in from its settings.
inline void PreencherCabecalho(TCFe& doc, std::int64_t versao) {
  doc.infCFe.versaoDadosEnt = Currency::DeBruto(versao);
  doc.ide.modelo = 59;
  doc.ide.tpAmb = dfe::taHomologacao;
  doc.ide.CNPJ = QStringLiteral("11444777000161");
  doc.ide.signAC = QStringLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");
  doc.ide.numeroCaixa = 1;
  doc.Emit.CNPJ = QStringLiteral("11222333000181");
  doc.Emit.IE = QStringLiteral("111111111111");
}

inline TDetCollectionItem& NovoItem(TCFe& doc, std::int64_t versao, int n, const char* xProd, double qCom,
                                    double vUnCom) {
  TDetCollectionItem& item = doc.Det.New();
  item.nItem = n;
  TProd& p = item.Prod;
  p.cProd = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
  p.cEAN = QStringLiteral("7891000315507");
  p.xProd = QString::fromUtf8(xProd);
  p.NCM = QStringLiteral("19059090");
  if (versao >= v008) p.CEST = QStringLiteral("1706200");
  p.CFOP = QStringLiteral("5102");
  p.uCom = QStringLiteral("UN");
  p.qCom = qCom;
  p.vUnCom = vUnCom;
  return item;
}

// Observations for the tax office where the layout puts them: inside
// infAdic up to 0.07 (the reader also lists them at document level), at
// document level from 0.08.
inline void PreencherObservacoes(TCFe& doc, std::int64_t versao) {
  TobsFiscoCollectionItem obs;
  obs.xCampo = QStringLiteral("xCampo1");
  obs.xTexto = QStringLiteral("Pedido 4521");
  if (versao <= v007) doc.InfAdic.obsFisco.New() = obs;
  doc.obsFisco.New() = obs;
}

// A Simples Nacional restaurant sale: CSOSN 102 and 900, cash and card, a
// discount on the subtotal.
inline void PreencherVendaSimples(TCFe& doc, std::int64_t versao) {
  PreencherCabecalho(doc, versao);
  doc.Emit.cRegTrib = dfe::RTSimplesNacional;

  TDetCollectionItem& a = NovoItem(doc, versao, 1, "Pizza Calabresa Média", 1, 45.9);
  a.infAdProd = QStringLiteral("sem cebola");
  a.Imposto.vItem12741 = C("6.50");
  a.Imposto.ICMS.CSOSN = dfe::csosn102;
  a.Imposto.PIS.CST = dfe::pis49;
  a.Imposto.COFINS.CST = dfe::cof49;

  TDetCollectionItem& b = NovoItem(doc, versao, 2, "Refrigerante Lata", 2, 6);
  b.Prod.vDesc = C("0.50");
  TobsFiscoDetCollectionItem& obs = b.Prod.obsFiscoDet.New();
  obs.xCampoDet = QStringLiteral("Cod. Produto ANVISA");
  obs.xTextoDet = QStringLiteral("1234567890");
  b.Imposto.vItem12741 = C("1.60");
  b.Imposto.ICMS.orig = dfe::oeEstrangeiraAdquiridaBrasil;
  b.Imposto.ICMS.CSOSN = dfe::csosn900;
  b.Imposto.ICMS.pICMS = C("3.95");
  b.Imposto.PIS.CST = dfe::pis49;
  b.Imposto.COFINS.CST = dfe::cof49;

  doc.Total.DescAcrEntr.vDescSubtot = C("2.00");
  doc.Total.vCFeLei12741 = C("8.10");
  TMPCollectionItem& dinheiro = doc.Pagto.New();
  dinheiro.cMP = dfe::mpDinheiro;
  dinheiro.vMP = C("40.00");
  TMPCollectionItem& cartao = doc.Pagto.New();
  cartao.cMP = dfe::mpCartaodeCredito;
  cartao.vMP = C("20.00");
  cartao.cAdmC = 999;
  if (versao >= v009) cartao.cAut = QStringLiteral("A12345");
  doc.InfAdic.infCpl = QStringLiteral("Mesa 12  -  obrigado pela preferência");
  PreencherObservacoes(doc, versao);
}

// A normal-regime sale: the two ICMS groups of the CST (one with a code only
// the SAT layout knows), PIS and COFINS by rate, by quantity, not taxed,
// Simples and other operations in both forms, the ST groups in both forms;
// a buyer and a delivery address.
inline void PreencherVendaNormal(TCFe& doc, std::int64_t versao) {
  PreencherCabecalho(doc, versao);
  doc.Emit.cRegTrib = dfe::RTRegimeNormal;
  doc.Dest.CNPJCPF = QStringLiteral("52998224725");
  doc.Dest.xNome = QStringLiteral("Maria da Silva");
  doc.Entrega.xLgr = QStringLiteral("Rua das Flores");
  doc.Entrega.nro = QStringLiteral("123");
  doc.Entrega.xBairro = QStringLiteral("Centro");
  doc.Entrega.xMun = QStringLiteral("Campinas");
  doc.Entrega.UF = QStringLiteral("SP");

  TImposto& i1 = NovoItem(doc, versao, 1, "Vinho Tinto 750ml", 1, 89.9).Imposto;
  i1.ICMS.CST = dfe::cst00;
  i1.ICMS.pICMS = C("18.00");
  i1.PIS.CST = dfe::pis01;
  i1.PIS.vBC = C("89.90");
  i1.PIS.pPIS = C("1.65");
  i1.COFINS.CST = dfe::cof01;
  i1.COFINS.vBC = C("89.90");
  i1.COFINS.pCOFINS = C("7.60");

  TImposto& i2 = NovoItem(doc, versao, 2, "Cerveja Long Neck", 6, 7.5).Imposto;
  i2.ICMS.CST = dfe::cst60;
  i2.PIS.CST = dfe::pis03;
  i2.PIS.qBCProd = C("6");
  i2.PIS.vAliqProd = C("0.1200");
  i2.COFINS.CST = dfe::cof03;
  i2.COFINS.qBCProd = C("6");
  i2.COFINS.vAliqProd = C("0.5500");

  TImposto& i3 = NovoItem(doc, versao, 3, "Agua Mineral", 2, 3).Imposto;
  i3.ICMS.CST = dfe::cst40;
  i3.PIS.CST = dfe::pis04;
  i3.COFINS.CST = dfe::cof06;

  TImposto& i4 = NovoItem(doc, versao, 4, "Queijo Coalho", 1, 12).Imposto;
  i4.ICMS.CST = dfe::cst20;
  i4.ICMS.pICMS = C("7.00");
  i4.PIS.CST = dfe::pis99;
  i4.PIS.vBC = C("12.00");
  i4.PIS.pPIS = C("1.65");
  i4.COFINS.CST = dfe::cof99;
  i4.COFINS.qBCProd = C("1");
  i4.COFINS.vAliqProd = C("0.3000");
  i4.PISST.vBc = C("12.00");
  i4.PISST.pPis = C("1.65");
  i4.COFINSST.qBCProd = C("1");
  i4.COFINSST.vAliqProd = C("0.7600");

  TImposto& i5 = NovoItem(doc, versao, 5, "Azeite Extra Virgem", 1, 32).Imposto;
  i5.ICMS.CST = dfe::cst01;
  i5.ICMS.pICMS = C("12.00");
  i5.PIS.CST = dfe::pis49;
  i5.COFINS.CST = dfe::cof49;

  doc.Total.vCFeLei12741 = C("31.20");
  TMPCollectionItem& debito = doc.Pagto.New();
  debito.cMP = dfe::mpCartaodeDebito;
  debito.vMP = C("221.90");
  debito.cAdmC = 4;
  if (versao >= v009) debito.cAut = QStringLiteral("778899");
  PreencherObservacoes(doc, versao);
}

// A fuel sale: the truncation rule, three decimals of unit price, the ANP code.
inline void PreencherVendaCombustivel(TCFe& doc, std::int64_t versao) {
  PreencherCabecalho(doc, versao);
  TDetCollectionItem& item = NovoItem(doc, versao, 1, "Gasolina Comum", 10.5, 5.432);
  item.Prod.EhCombustivel = true;
  item.Prod.uCom = QStringLiteral("L");
  item.Prod.NCM = QStringLiteral("27101259");
  item.Prod.CFOP = QStringLiteral("5656");
  if (versao >= v010) item.Prod.cANP = 320102001;
  item.Imposto.ICMS.CSOSN = dfe::csosn500;
  item.Imposto.PIS.CST = dfe::pis49;
  item.Imposto.COFINS.CST = dfe::cof49;
  TMPCollectionItem& mp = doc.Pagto.New();
  mp.cMP = dfe::mpValeCombustivel;
  mp.vMP = C("57.04");
}

// A service sale: an item under ISSQN (no ICMS), the issuer's municipal
// registration and regime.
inline void PreencherVendaServico(TCFe& doc, std::int64_t versao) {
  PreencherCabecalho(doc, versao);
  doc.Emit.IM = QStringLiteral("12345");
  doc.Emit.cRegTribISSQN = dfe::RTISSMEEPP;
  doc.Emit.indRatISSQN = dfe::irNao;
  TDetCollectionItem& item = NovoItem(doc, versao, 1, "Taxa de Entrega", 1, 50);
  item.Prod.CFOP = QStringLiteral("5933");
  TISSQN& s = item.Imposto.ISSQN;
  s.cNatOp = 1;
  s.vAliq = C("5");
  s.cMunFG = 3550308;
  s.cListServ = QStringLiteral("16.01");
  s.cServTribMun = QStringLiteral("12345678901234567890");
  s.indIncFisc = dfe::iiNao;
  item.Imposto.PIS.CST = dfe::pis49;
  item.Imposto.COFINS.CST = dfe::cof49;
  TMPCollectionItem& mp = doc.Pagto.New();
  mp.cMP = dfe::mpPagamentoInstantaneo;
  mp.vMP = C("50.00");
}

// A 344-character Base64-looking text (the QR signature's size).
inline QString Assinatura344() {
  QString s;
  const QString base = QStringLiteral("Q2ZlU0FUK3Rlc3RlL2Fzc2luYXR1cmE9");
  while (s.size() < 344) s += base;
  return s.left(343) + QLatin1Char('=');
}

// What the device adds when it issues the CF-e: key, numbers, date, names,
// address, computed values and the signature.
inline void PreencherDispositivo(TCFe& doc) {
  doc.RetirarAcentos = false;  // the device's text keeps its accents
  doc.infCFe.versao = doc.infCFe.versaoDadosEnt;
  doc.infCFe.versaoSB = 10000;
  doc.infCFe.ID = QStringLiteral("35240511222333000181599000040190001234567897");
  doc.ide.cUF = 35;
  doc.ide.cNF = 456789;
  doc.ide.nserieSAT = 900004019;
  doc.ide.nCFe = 123;
  doc.ide.dhEmi = dfe::DataHora(2024, 5, 2, 14, 30, 15);
  doc.ide.cDV = 7;
  doc.ide.assinaturaQRCODE = Assinatura344();
  doc.Emit.xNome = QStringLiteral("Pizzaria Forno à Lenha Ltda");
  doc.Emit.xFant = QStringLiteral("Forno à Lenha");
  doc.Emit.EnderEmit.xLgr = QStringLiteral("Avenida Paulista");
  doc.Emit.EnderEmit.nro = QStringLiteral("1000");
  doc.Emit.EnderEmit.xCpl = QStringLiteral("Loja 2");
  doc.Emit.EnderEmit.xBairro = QStringLiteral("Bela Vista");
  doc.Emit.EnderEmit.xMun = QStringLiteral("São Paulo");
  doc.Emit.EnderEmit.CEP = 1310100;
  Currency total;
  for (TDetCollectionItem& item : doc.Det) {
    TProd& p = item.Prod;
    p.vProd = Currency::DeDouble(std::round(p.qCom * p.vUnCom * 100) / 100);
    p.vItem = p.vProd - p.vDesc;
    total += p.vItem;
    TImposto& i = item.Imposto;
    if (i.ICMS.pICMS > Currency()) i.ICMS.vICMS = C("1.23");
    // Only the forms that carry a value get one (49 and the untaxed codes do not).
    auto comValor = [](const QString& cst) {
      const int n = cst.toInt();
      return n == 1 || n == 2 || n == 3 || n == 5 || n >= 50;
    };
    if (comValor(dfe::CstPisToStr(i.PIS.CST))) i.PIS.vPIS = C("0.15");
    if (comValor(dfe::CstCofinsToStr(i.COFINS.CST))) i.COFINS.vCOFINS = C("0.68");
    if (i.PISST.vBc > Currency()) i.PISST.vPIS = C("0.20");
    if (i.COFINSST.qBCProd > Currency()) i.COFINSST.vCOFINS = C("0.76");
    if (i.ISSQN.cNatOp > 0) {
      i.ISSQN.vBC = p.vItem;
      i.ISSQN.vISSQN = C("2.50");
    }
  }
  if (doc.Det.Count() > 0) doc.Det.Items(0).Prod.vRatDesc = doc.Total.DescAcrEntr.vDescSubtot;
  const bool servico = doc.Det.Count() > 0 && doc.Det.Items(0).Imposto.ISSQN.cNatOp > 0;
  if (servico) {
    doc.Total.ISSQNtot.vBC = total;
    doc.Total.ISSQNtot.vISS = C("2.50");
    doc.Total.ISSQNtot.vPIS = C("1.00");
    doc.Total.ISSQNtot.vPISST = C("2.00");
  } else {
    doc.Total.ICMSTot.vICMS = C("1.23");
    doc.Total.ICMSTot.vProd = total;
    doc.Total.ICMSTot.vDesc = C("0.50");
    doc.Total.ICMSTot.vPIS = C("0.15");
    doc.Total.ICMSTot.vCOFINS = C("0.68");
  }
  doc.Total.vCFe = total - doc.Total.DescAcrEntr.vDescSubtot;
  doc.Pagto.vTroco = C("1.00");
  doc.signature.Digest = dfe::dgstSHA256;
  doc.signature.DigestValue = QStringLiteral("q1s2Ax8dZ0k9vYwLr5hC3mP7nT4eJ6uB0fK2gH8iW1o=");
  doc.signature.SignatureValue = QStringLiteral("c2lnbmF0dXJlIG9mIHRoZSBTQVQgZGV2aWNl+/==");
  doc.signature.X509Certificate = QStringLiteral("MIIBszCCAVmgAwIBAgIUZmFrZSBjZXJ0aWZpY2F0ZSBvZiB0aGUgU0FU");
}

struct Documento {
  const char* nome;
  void (*preencher)(TCFe&, std::int64_t);
};
inline constexpr Documento kDocumentos[] = {{"simples", PreencherVendaSimples},
                                            {"normal", PreencherVendaNormal},
                                            {"combustivel", PreencherVendaCombustivel},
                                            {"servico", PreencherVendaServico}};
inline constexpr std::int64_t kVersoes[] = {v007, v008, v009, v010};

}  // namespace cfeteste
