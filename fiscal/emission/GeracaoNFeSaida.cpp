/*
 * Builds the invoice in a fixed sequence of helpers, each writing its own part of the TNFe in
 * place and some reading what earlier ones set. identificacao settles the destination of the
 * operation and emitente the tax regime; item needs both to decide whether the interstate
 * difference applies. Acumulados carries the per-item tax sums from item and difal to totais,
 * which takes the other totals from the invoice header. difal can also change the final-consumer
 * mark, so totais has to follow the last item. An exception on the way leaves the document partly
 * filled.
 */
#include "fiscal/emission/GeracaoNFeSaida.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/emission/CodigoNumerico.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/ConversaoNFeItens.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"

using namespace vvnNFe;

namespace {

Currency valor(double v) { return Currency::DeDouble(v); }

// Rounded to cents, half away from zero.
Currency centavos(Currency c) {
  // Bruto counts ten-thousandths, so a cent is 100 of them and adding 50 before the integer
  // division rounds. 1.2350 is 12350, gives 12400 and so 1.24. Negatives are mirrored because
  // integer division truncates toward zero: -12350 gives -12400.
  const std::int64_t b = c.Bruto();
  const std::int64_t r = b >= 0 ? (b + 50) / 100 * 100 : -((-b + 50) / 100 * 100);
  return Currency::DeBruto(r);
}

// A whole number the layout needs; anything else raises like the conversion it is.
qint64 inteiro(const QString& texto) {
  // Surrounding blanks are accepted, but an empty text or one such as "12a" fails the conversion
  // and raises with the original text in the message.
  bool ok = false;
  const qint64 v = texto.trimmed().toLongLong(&ok);
  if (!ok) throw std::invalid_argument(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto).toStdString());
  return v;
}

// These lists are checked before the library's converters are called, so a code outside them gets
// a message and leaves the model's default. That is why ok is not read after those conversions.
const QStringList kCstIcms = {"00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81", "90"};
const QStringList kCsosn = {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
const QStringList kCstPisCofins = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
                                   "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                                   "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};

// The origins for which difal takes 4% as the interstate rate instead of the rate of the state
// pair.
bool origemImportada(dfe::TvvnOrigemMercadoria o) {
  return o == dfe::oeEstrangeiraImportacaoDireta || o == dfe::oeEstrangeiraAdquiridaBrasil ||
         o == dfe::oeEstrangeiraImportacaoDiretaSemSimilar || o == dfe::oeEstrangeiraAdquiridaBrasilSemSimilar;
}

void identificacao(TNFe& nfe, const DadosNFeSaida& d) {
  const NotaNFeSaida& n = d.nota;
  TIde& ide = nfe.Ide;
  // Direction and purpose are both derived from finalidade, here and at finNFe: 7 is an incoming
  // return, 8 an incoming normal invoice, 0 and 9 outgoing normal ones, and the remaining values
  // outgoing returns. A new value has to be placed in both conditions.
  ide.tpNF = n.finalidade == 7 || n.finalidade == 8 ? dfe::tnEntrada : dfe::tnSaida;
  const qint64 numero = inteiro(n.numero);
  ide.cNF = CodigoNumericoDocumento(d.agora.date(), numero);
  ide.natOp = n.cfop_descricao.left(60);
  ide.indPag = n.tipo_pagamento == 0 ? ipVista : n.tipo_pagamento == 1 ? ipPrazo : ipOutras;
  ide.modelo = 55;
  ide.serie = n.serie;
  ide.nNF = static_cast<int>(numero);
  ide.dEmi = dfe::DataHora::DeQDateTime(d.agora);
  ide.dSaiEnt = dfe::DataHora::DeQDateTime(n.data_saida);
  ide.hSaiEnt = dfe::DataHora::DeQDateTime(d.agora);
  // Clamping keeps the cast inside the enumeration: -1 becomes 0, and an index past teOffLine
  // becomes teOffLine.
  ide.tpEmis = static_cast<dfe::TvvnTipoEmissao>(std::clamp(d.iFormaEmissao, 0, static_cast<int>(dfe::teOffLine)));
  ide.tpAmb = d.iAmbiente == 1 ? dfe::taHomologacao : dfe::taProducao;
  ide.verProc = d.verProc;
  ide.cUF = dfe::SiglaUFToCodigoUF(d.empresa.emit_uf);
  ide.cMunFG = static_cast<int>(inteiro(d.empresa.emit_codmunicip_ibge));
  ide.finNFe = n.finalidade == 0 || n.finalidade == 8 || n.finalidade == 9 ? fnNormal : fnDevolucao;
  ide.tpImp = dfe::tiRetrato;
  ide.indFinal = n.tipo_consumidor == QLatin1String("SIM") ? cfConsumidorFinal : cfNao;
  // Values other than 0 and 1 leave indPres as the model has it.
  if (n.ind_pres == 0) ide.indPres = pcPresencial;
  else if (n.ind_pres == 1) ide.indPres = pcNao;
  const QString ufCliente = n.estado_cliente.value_or(QString()).toUpper();
  // The result steers the rest of the run: doInterestadual makes item call difal and lets totais
  // fill the sharing totals. The comparison ignores case. A customer without a state lands in the
  // last branch, but destinatario then ends the generation before an item is read.
  if (d.empresa.emit_uf.toUpper() == ufCliente) ide.idDest = doInterna;
  else if (ufCliente == QLatin1String("EX")) ide.idDest = doExterior;
  else ide.idDest = doInterestadual;
}

void emitente(TNFe& nfe, const EmpresaNFeSaida& e) {
  // The check comes first because regime - 1 is cast straight to TvvnCRT below: 1 to 4 become
  // ordinals 0 to 3, and an unset regime of 0 would become -1.
  if (e.regime < 1 || e.regime > 4)
    throw std::invalid_argument("Regime tributário (CRT) da empresa não informado ou inválido.");
  TEmit& em = nfe.Emit;
  em.CNPJCPF = e.cnpj;
  em.IE = e.ie;
  em.xNome = e.razao_social;
  em.xFant = e.nome_fantasia;
  em.EnderEmit.fone = e.telefone;
  em.EnderEmit.CEP = static_cast<int>(inteiro(e.emit_cep));
  em.EnderEmit.xLgr = e.emit_logradouro;
  em.EnderEmit.nro = e.emit_end_numero;
  em.EnderEmit.xCpl = e.emit_end_complemento;
  em.EnderEmit.xBairro = e.emit_bairro;
  em.EnderEmit.cMun = static_cast<int>(inteiro(e.emit_codmunicip_ibge));
  em.EnderEmit.xMun = e.emit_cidade;
  em.EnderEmit.UF = e.emit_uf;
  em.EnderEmit.cPais = 1058;
  em.EnderEmit.xPais = QStringLiteral("BRASIL");
  em.IEST.clear();
  em.IM.clear();
  em.CNAE.clear();
  em.CRT = static_cast<TvvnCRT>(e.regime - 1);
}

// A null column and one holding only blanks count as missing alike.
bool faltando(const std::optional<QString>& v) { return !v || v->trimmed().isEmpty(); }

void destinatario(TNFe& nfe, const DadosNFeSaida& d) {
  const NotaNFeSaida& n = d.nota;
  TDest& dest = nfe.Dest;
  const bool mesmaUF = n.estado_cliente.value_or(QString()).toUpper() == d.empresa.emit_uf.toUpper();
  // Only situation C sends the state registration; the other situations clear it, even when the
  // row holds one.
  if (n.situacao_ie == QLatin1String("C")) {
    dest.IE = n.ie;
    dest.indIEDest = mesmaUF ? dfe::inContribuinte : dfe::inNaoContribuinte;
  } else if (n.situacao_ie == QLatin1String("I")) {
    dest.IE.clear();
    dest.indIEDest = dfe::inIsento;
  } else {
    dest.IE.clear();
    dest.indIEDest = dfe::inNaoContribuinte;
  }
  dest.CNPJCPF = n.CpfCnpj_cliente;
  dest.ISUF.clear();
  dest.xNome = n.nome_cliente;
  dest.EnderDest.fone.clear();

  QString faltas;
  // Gathers the gaps instead of stopping at the first, so the user sees the full list in one
  // message.
  const auto conferir = [&faltas](const std::optional<QString>& v, const char* linha) {
    if (faltando(v)) faltas += QString::fromUtf8(linha) + QLatin1Char('\n');
  };
  conferir(n.logradouro_cliente, "- Logradouro não informado");
  conferir(n.numero_end_cliente, "- Número não informado");
  conferir(n.bairro_cliente, "- Bairro não informado");
  conferir(n.codmunicip_ibge_cliente, "- Código IBGE do municio não informado");
  conferir(n.municipio_cliente, "- Município não informado");
  conferir(n.estado_cliente, "- Estado não informado");
  if (!faltas.isEmpty()) {
    ui::Informacao(QStringLiteral("Dados de endereço do cliente inválidos ou insuficientes:\n") + faltas);
    // Raises, so the lines below run only with all six values present. They dereference the
    // optionals unchecked; a field dropped from the checks above would need its own test there.
    ui::Abort();
  }
  TenderDest& end = dest.EnderDest;
  end.xLgr = *n.logradouro_cliente;
  end.nro = *n.numero_end_cliente;
  end.xCpl = n.complemento_end_cliente;
  end.xBairro = *n.bairro_cliente;
  end.cMun = static_cast<int>(inteiro(*n.codmunicip_ibge_cliente));
  end.xMun = *n.municipio_cliente;
  end.UF = *n.estado_cliente;
  end.cPais = 1058;
  end.xPais = QStringLiteral("BRASIL");
  bool ok = false;
  // Unlike the company's CEP, one that is no number does not raise but becomes 0. The hyphen is
  // removed first and the integer drops leading zeros: "01310-100" becomes 1310100.
  const int cep = QString(n.cep_cliente).remove(QLatin1Char('-')).trimmed().toInt(&ok);
  end.CEP = ok ? cep : 0;
}

// One instance lives for the whole document and is passed by reference to each item. difal records
// that at least one item was shared, which the closing text depends on.
struct Acumulados {
  Currency totTrib, fcpUFDest, icmsUFDest;
  bool difal = false;
};

// Works out the destination state's share for one item. With 2 units at 50.00, freight 10.00 and
// discount 10.00 the base is 100.00; with rates of 18 internal, 12 interstate and 2 FCP the
// difference is 6.00 and the FCP 2.00. It reads the origin and product amounts, so item must have
// set them already.
void difal(TDetCollectionItem& det, const DadosNFeSaida& d, const BuscaPartilhaICMS& partilha, TNFe& nfe,
           Acumulados& acc) {
  // Overrides what identificacao took from tipo_consumidor, for the whole document; totais tests
  // this mark before it writes the sharing totals.
  nfe.Ide.indFinal = cfConsumidorFinal;
  const QString ufDestino = d.nota.estado_cliente.value_or(QString());
  // An empty lookup function is treated like a state pair without a row, so both end in the
  // refusal below.
  const std::optional<PartilhaICMS> p = partilha ? partilha(d.empresa.emit_uf, ufDestino) : std::nullopt;
  // Without the state pair's rates the difference would come out negative: refused.
  if (!p) throw std::runtime_error(MensagemSemPartilhaICMS(d.empresa.emit_uf, ufDestino).toStdString());
  // An imported origin takes 4% whatever the table says. Otherwise the table's rate counts, and a
  // rate of 0 there is replaced by 12%, since 0 would charge the full internal rate as the
  // difference.
  double inter = origemImportada(det.Imposto.ICMS.orig) ? 4.0 : p->interestadual;
  if (inter == 0) inter = 12.0;
  const TProd& prod = det.Prod;
  const Currency base =
      valor(prod.qTrib.ToDouble() * prod.vUnTrib) + prod.vFrete + prod.vSeg + prod.vOutro - prod.vDesc;
  const Currency diferenca = valor(base.ToDouble() * (p->interna - inter) / 100.0);
  const Currency fcp = valor(base.ToDouble() * p->fcp / 100.0);
  TICMSUFDest& uf = det.Imposto.ICMSUFDest;
  uf.vBCUFDest = base;
  uf.vBCFCPUFDest = base;
  uf.pFCPUFDest = valor(p->fcp);
  uf.pICMSUFDest = valor(p->interna);
  uf.pICMSInter = valor(inter);
  // The whole difference goes to the destination state, so the sender's share below is zero.
  uf.pICMSInterPart = valor(100.0);
  // The destination state's share is of the difference alone: the FCP goes
  // in its own field, and the GNRE pays each once.
  uf.vFCPUFDest = fcp;
  uf.vICMSUFDest = valor(diferenca.ToDouble() * uf.pICMSInterPart.ToDouble() / 100.0);
  uf.vICMSUFRemet = Currency();
  // Each item is rounded to cents before it is added, while its own fields keep four decimals.
  // Three items of 0.3333 therefore total 0.99, not 1.00.
  acc.fcpUFDest += centavos(uf.vFCPUFDest);
  acc.icmsUFDest += centavos(uf.vICMSUFDest);
  acc.difal = true;
}

// Adds one product line with its taxes to the document. Unknown tax codes only show a message and
// the line is still added, whereas missing sharing rates raise and end the generation.
void item(TNFe& nfe, const ItemNFeSaida& i, const DadosNFeSaida& d, const BuscaPartilhaICMS& partilha,
          Acumulados& acc) {
  TDetCollectionItem& det = nfe.Det.New();
  TProd& prod = det.Prod;
  prod.nItem = i.item;
  prod.cProd = i.codigo_material;
  // The material code serves as barcode when it is 13 characters long; other lengths are sent as
  // SEM GTIN.
  prod.cEAN = i.codigo_material.size() == 13 ? i.codigo_material : QStringLiteral("SEM GTIN");
  prod.cEANTrib = prod.cEAN;
  prod.xProd = i.descricao_material;
  prod.NCM = i.ncm;
  prod.EXTIPI.clear();
  prod.SetCFOP(i.cfop);
  prod.uCom = i.unidade;
  prod.uTrib = i.unidade;
  prod.qCom = valor(i.quantidade);
  prod.qTrib = prod.qCom;
  // The unit price is assigned without going through valor, unlike the amounts around it, and
  // difal multiplies this same value by the quantity.
  prod.vUnCom = i.valor_unitario;
  prod.vUnTrib = i.valor_unitario;
  // the gross value, before the discount and the expenses
  prod.vProd = valor(i.valor_total) - valor(i.valor_despesas) + valor(i.valor_desconto);
  prod.vFrete = valor(i.valor_frete);
  prod.vSeg = valor(i.valor_seguro);
  prod.vDesc = valor(i.valor_desconto);
  prod.vOutro = valor(i.valor_despesas);
  prod.CEST = i.cest;
  det.infAdProd = i.complemento_descricao;

  TICMS& icms = det.Imposto.ICMS;
  const QString origem = i.icms_origem.trimmed();
  bool ok = false;
  // Accepts exactly one digit from 0 to 8. This has to precede the difal call, which picks the
  // interstate rate by origin.
  if (origem.size() == 1 && origem[0] >= QLatin1Char('0') && origem[0] <= QLatin1Char('8'))
    icms.orig = dfe::StrToOrigemMercadoria(ok, origem);
  else
    ui::Informacao(QStringLiteral("Origem do Produto não cadastrada [") + i.icms_origem + QStringLiteral("]."));

  // Regime 3 takes the numeric cst padded to two digits, so 0 becomes "00"; the other regimes take
  // csosn as text. The two lists share no code, because one holds two-digit and the other
  // three-digit entries, so at most one of CST and CSOSN is set.
  const QString situacao = d.empresa.regime == 3 ? QStringLiteral("%1").arg(i.cst, 2, 10, QLatin1Char('0')) : i.csosn;
  if (kCstIcms.contains(situacao)) icms.CST = dfe::StrToCSTIcms(ok, situacao);
  else if (kCsosn.contains(situacao)) icms.CSOSN = dfe::StrToCSOSNIcms(ok, situacao);
  else ui::Informacao(QStringLiteral("CST/CSOSN do Produto não cadastrado [") + situacao + QStringLiteral("]."));
  icms.modBC = dbiValorOperacao;
  icms.pRedBC = valor(i.icms_aliq_reducao);
  icms.vBC = valor(i.valor_base_icms);
  icms.pICMS = valor(i.icms_aliq);
  icms.vICMS = valor(i.valor_icms);
  icms.modBCST = dbisMargemValorAgregado;
  icms.pMVAST = valor(i.mvast);
  icms.pRedBCST = Currency();
  icms.vBCST = valor(i.valor_base_icms_sub);
  icms.pICMSST = valor(i.icms_aliq_sub);
  icms.vICMSST = valor(i.valor_icms_sub);

  // Needs idDest from identificacao and CRT from emitente, and comes after the product and ICMS
  // fields it calculates from.
  if (nfe.Ide.idDest == doInterestadual && nfe.Emit.CRT != crtSimplesNacional) difal(det, d, partilha, nfe, acc);

  TPIS& pis = det.Imposto.PIS;
  // The text is compared as stored, without trimming, so a code has to match its two digits
  // exactly. The same holds for COFINS below.
  if (kCstPisCofins.contains(i.cst_pis)) pis.CST = dfe::StrToCstPis(ok, i.cst_pis);
  else ui::Informacao(QStringLiteral("PIS CST do Produto não cadastrado [") + i.cst_pis + QStringLiteral("]."));
  pis.vBC = valor(i.valor_base_pis_cofins);
  pis.pPIS = valor(i.pis_aliq);
  pis.vPIS = valor(i.valor_pis);
  pis.qBCProd = Currency();
  pis.vAliqProd = Currency();
  det.Imposto.PISST = TPISST();

  TCOFINS& cofins = det.Imposto.COFINS;
  if (kCstPisCofins.contains(i.cst_cofins)) cofins.CST = dfe::StrToCstCofins(ok, i.cst_cofins);
  else ui::Informacao(QStringLiteral("COFINS CST do Produto não cadastrado [") + i.cst_cofins + QStringLiteral("]."));
  cofins.vBC = valor(i.valor_base_pis_cofins);
  cofins.pCOFINS = valor(i.cofins_aliq);
  cofins.vCOFINS = valor(i.valor_cofins);
  cofins.qBCProd = Currency();
  cofins.vAliqProd = Currency();
  det.Imposto.COFINSST = TCOFINSST();

  // The three amounts are rounded one by one, so 0.124 three times gives 0.36 rather than 0.37.
  det.Imposto.vTotTrib =
      centavos(valor(i.aliqmunicipal)) + centavos(valor(i.aliqestadual)) + centavos(valor(i.aliqfederal));
  acc.totTrib += det.Imposto.vTotTrib;

  const QString anp = i.codigo_anp.trimmed();
  if (!anp.isEmpty()) {
    // ok is reused here and overwritten by toInt, so earlier conversions have no influence on
    // whether the fuel group is filled.
    const int codigo = anp.toInt(&ok);
    if (ok) {  // a code that is no number is left out, as the layout would refuse it
      prod.comb.cProdANP = codigo;
      prod.comb.UFcons = d.nota.estado_cliente.value_or(QString());
    }
  }
}

// Most totals are copied from the invoice header and not checked against the items. The
// approximate taxes and the destination state's sharing amounts are the ones summed from the
// items.
void totais(TNFe& nfe, const DadosNFeSaida& d, const Acumulados& acc) {
  const NotaNFeSaida& n = d.nota;
  TICMSTot& t = nfe.Total.ICMSTot;
  t.vBC = nfe.Emit.CRT != crtSimplesNacional ? valor(n.valor_base_icms) : Currency();
  t.vICMS = valor(n.valor_icms);
  t.vBCST = valor(n.valor_base_icms_sub);
  t.vST = valor(n.valor_icms_sub);
  t.vProd = valor(n.valor_produtos);
  t.vFrete = valor(n.valor_frete);
  t.vSeg = valor(n.valor_seguro);
  t.vDesc = valor(n.valor_desconto);
  t.vII = Currency();
  t.vIPI = valor(n.valor_ipi);
  t.vPIS = valor(n.valor_pis);
  t.vCOFINS = valor(n.valor_cofins);
  t.vOutro = valor(n.valor_despesas);
  t.vNF = valor(n.valor_total);
  Currency somaItens;
  for (int k = 0; k < nfe.Det.Count(); ++k) somaItens += nfe.Det.Items(k).Imposto.vTotTrib;
  t.vTotTrib = acc.totTrib == centavos(somaItens) ? acc.totTrib : centavos(somaItens);
  // An interstate sale to a final consumer where no item was shared also enters here, and then
  // writes zeros because the sums in acc were never raised.
  if (nfe.Ide.indFinal == cfConsumidorFinal && nfe.Ide.idDest == doInterestadual) {
    t.vFCPUFDest = acc.fcpUFDest;
    t.vICMSUFDest = acc.icmsUFDest;
    t.vICMSUFRemet = Currency();
  }
}

void referencias(TNFe& nfe, const DadosNFeSaida& d) {
  for (const DocumentoReferenciadoNFeSaida& r : d.referencias) {
    TNFrefCollectionItem& ref = nfe.Ide.NFref.New();
    // A reference of type NFE is given by its access key; other types are written as a fiscal
    // coupon, identified by printer number and coupon number.
    if (r.tipo_doc == QLatin1String("NFE")) {
      ref.refNFe = r.chave_nfe;
    } else {
      ref.RefECF.modelo = ECFModRef2D;
      ref.RefECF.nECF = r.numero_ecf;
      ref.RefECF.nCOO = r.numero_cupom_ecf;
    }
  }
}

void transporte(TNFe& nfe, const NotaNFeSaida& n) {
  TTransp& t = nfe.Transp;
  // Codes outside 0 to 2, including the header's initial 9, mean no freight. The carrier fields
  // are copied in those cases too.
  switch (n.transp_modalidade) {
    case 0: t.modFrete = mfContaEmitente; break;
    case 1: t.modFrete = mfContaDestinatario; break;
    case 2: t.modFrete = mfContaTerceiros; break;
    default: t.modFrete = mfSemFrete; break;
  }
  t.Transporta.CNPJCPF = n.transp_cnpj;
  t.Transporta.xNome = n.transp_nome;
  t.Transporta.IE = n.transp_ie;
  t.Transporta.xEnder = n.transp_endereco;
  t.Transporta.xMun = n.transp_cidade;
  t.Transporta.UF = n.transp_uf;
  // One volume group is added to every invoice, even with a quantity of 0.
  TVolCollectionItem& vol = t.Vol.New();
  vol.qVol = n.transp_quantidade_volumes;
  vol.esp = n.transp_especie;
  vol.marca = n.transp_marca;
  vol.nVol = n.transp_numero_volumes;
  vol.pesoL = valor(n.transp_peso_liquido);
  vol.pesoB = valor(n.transp_peso_bruto);
  t.veicTransp.placa = n.transp_placa_numero;
  t.veicTransp.UF = n.transp_placa_uf;
  t.veicTransp.RNTC = n.transp_rntc;
}

void cobranca(TNFe& nfe, const DadosNFeSaida& d) {
  const NotaNFeSaida& n = d.nota;
  // The bill group depends on the invoice having a bill number, but the instalments below are
  // written with or without it. As no discount is given here, the original and net amounts are
  // equal.
  if (n.numero_fatura) {
    nfe.Cobr.Fat.nFat = *n.numero_fatura;
    nfe.Cobr.Fat.vOrig = valor(n.valor_total);
    nfe.Cobr.Fat.vDesc = Currency();
    nfe.Cobr.Fat.vLiq = valor(n.valor_total);
  }
  for (const DuplicataNFeSaida& dup : d.duplicatas) {
    TDupCollectionItem& item = nfe.Cobr.Dup.New();
    item.nDup = dup.numero_duplicata;
    item.dVenc = dfe::DataHora(dup.data_vencimento);
    item.vDup = valor(dup.valor);
  }
}

void pagamento(TNFe& nfe, const NotaNFeSaida& n) {
  TpagCollectionItem& pag = nfe.pag.New();
  // ind_pag is used as the index, so the order of this table is the meaning of the stored codes: 2
  // is credit card, 6 no payment, 7 instant payment. New forms can only be appended. An index
  // outside the table leaves the model's default.
  static const TvvnFormaPagamento kFormas[] = {fpDinheiro,           fpCheque, fpCartaoCredito, fpCartaoDebito,
                                               fpDuplicataMercantil, fpOutro,  fpSemPagamento,  fpPagamentoInstantaneo};
  if (n.ind_pag >= 0 && n.ind_pag < static_cast<int>(std::size(kFormas))) pag.tPag = kFormas[n.ind_pag];
  // Without payment the amount must be zero; otherwise a single payment covers the whole invoice,
  // even when it has several instalments.
  pag.vPag = pag.tPag == fpSemPagamento ? Currency() : centavos(valor(n.valor_total));
}

}  // namespace

QString MensagemSemPartilhaICMS(const QString& ufEmpresa, const QString& ufDestino) {
  return QStringLiteral("Não há alíquotas de partilha do ICMS cadastradas para a operação de %1 para %2. "
                        "Cadastre-as antes de enviar a nota.")
      .arg(ufEmpresa, ufDestino);
}

void GerarDocumentoNFeSaida(TNFe& nfe, const DadosNFeSaida& d, const BuscaPartilhaICMS& partilha) {
  identificacao(nfe, d);
  nfe.infRespTec.CNPJ = d.empresa.resptec_cnpj;
  nfe.infRespTec.xContato = d.empresa.resptec_contato;
  nfe.infRespTec.email = d.empresa.resptec_email;
  nfe.infRespTec.fone = d.empresa.resptec_fone;
  emitente(nfe, d.empresa);
  destinatario(nfe, d);
  Acumulados acc;
  // Items are added in the order of the rows, and acc grows with each one; it has to be complete
  // before totais reads it.
  for (const ItemNFeSaida& i : d.itens) item(nfe, i, d, partilha, acc);
  totais(nfe, d, acc);
  referencias(nfe, d);
  transporte(nfe, d.nota);
  cobranca(nfe, d);
  pagamento(nfe, d.nota);

  // The interstate sharing line goes on every invoice, with zeros when no item shared.
  const TICMSTot& t = nfe.Total.ICMSTot;
  // Taken from the totals rather than from acc, so the text repeats the amounts the document
  // itself carries. This must stay after totais.
  const Currency destino = acc.difal ? t.vICMSUFDest : Currency();
  const Currency fcp = acc.difal ? t.vFCPUFDest : Currency();
  nfe.InfAdic.infAdFisco.clear();
  // The company's own complementary text comes first and the sharing line is appended to it. The
  // percentage shown is 100 when an item was shared and 0 otherwise, matching the full share that
  // difal assigns.
  nfe.InfAdic.infCpl = d.nota.info_complementar + QStringLiteral(";** EC 87/2015 DIFAL ") +
                       QStringLiteral("valor GNRE UF destinatário ") +
                       txt::FormatFloat(QStringLiteral("#0.00"), acc.difal ? 100.0 : 0.0) + QStringLiteral("% R$ ") +
                       txt::FormatFloat(QStringLiteral("####,##0.00"), destino.ToDouble()) + QStringLiteral(", ") +
                       QStringLiteral("valor FCP R$ ") +
                       txt::FormatFloat(QStringLiteral("####,##0.00"), fcp.ToDouble()) + QStringLiteral(" **");
  nfe.exporta.UFSaidaPais.clear();
  nfe.exporta.xLocExporta.clear();
  nfe.compra = TCompra();
}
