// The items of the NF-e writer: det, the product group with its detail
// groups, and the imposto header. Each group writer mirrors its layout table,
// one generator call per row (see NFeW.cpp).
#include <QRegularExpression>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Validacoes.h"
#include "fiscal/nfe/NFeW.h"
#include "fiscal/nfe/NFeWApoio.h"

namespace vvnNFe {

using namespace dfe;
using namespace escrita;

namespace {

// This one text both fills blank barcodes from layout 4.00 on and is what GerarDetProdGTIN
// compares against to skip the checks. A different spelling in either place would send the filler
// text through the GTIN checks and raise an alert.
const QString kSemGTIN = QStringLiteral("SEM GTIN");
const QString kNumeroItem = QStringLiteral("Numero do item");
// Takes the place of xProd in the first item of a model 65 document issued in homologation. The
// model's own description is left untouched.
const QString kHomologacaoNFCe = QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
// The cProdANP value that turns on the pGLP, pGNn, pGNi and vPart fields in GerarDetProdComb.
constexpr int kProdutoGLP = 210203001;

// The message of a barcode that fails the GTIN checks; empty when it passes.
QString ErroGTIN(const QString& gtin) {
  // Compiled once and reused for each barcode of each item. The shape is tested before the check
  // digit and the prefix, and the first failure decides the message: a code of 11 digits gets the
  // length message and the later checks do not run.
  static const QRegularExpression formato(QStringLiteral("^(\\d{8}|\\d{12,14})$"));
  if (!formato.match(gtin).hasMatch()) return QStringLiteral("GTIN deve ter 8, 12, 13 ou 14 dígitos");
  if (!ValidarGTIN(gtin)) return QStringLiteral("Dígito verificador do GTIN inválido");
  if (!ValidarPrefixoGTIN(gtin)) return QStringLiteral("Prefixo do GTIN inválido");
  return QString();
}

}  // namespace

// Writes one det group per item in list order. The number comes from Prod.nItem and not from the
// loop index, so whoever fills the model has to number the items first; nothing is renumbered
// here.
void TNFeW::GerarDet() {
  TGerador& g = Gerador;
  for (int i = 0; i < NFe.Det.Count(); ++i) {
    TDetCollectionItem& det = NFe.Det.Items(i);
    // The attribute is part of the name given to wGrupo, which is why the closing call names only
    // /det. The number is then passed again through gtCampo, because in this form nItem is not a
    // field of its own.
    g.wGrupo(QStringLiteral("det nItem=\"") + QString::number(det.Prod.nItem) + QLatin1Char('"'), QStringLiteral("H01"));
    g.gtCampo(QStringLiteral("nItem"), QString::number(det.Prod.nItem));
    GerarDetProd(i);
    GerarDetImposto(i);
    // Written after GerarDetImposto has closed imposto, so the returned-tax group is a sibling of
    // imposto inside det and not a child. A pDevol of zero leaves it out.
    if (positivo(det.pDevol)) GerarDetImpostoDevol(i);
    g.IDNivel = QStringLiteral("H01");  // infAdProd belongs to the H record
    g.wCampo(tcStr, "V01", "infAdProd", 1, 500, 0, det.infAdProd, "Informações adicionais do Produto");
    GerarDetObsItem(i);
    g.wGrupo(QStringLiteral("/det"));
  }
  // The count is checked after the loop, so a list beyond 990 is still written in full and the
  // excess is only reported. The other AlertaLista calls below work the same way.
  AlertaLista("H02", "nItem", kNumeroItem, NFe.Det.Count(), 990);
}

// Shared by cEAN and cEANTrib. An empty code or the SEM GTIN text is a legitimate absence of a
// barcode and skips the checks. For a code that passes, wAlerta is still called, with an empty
// message.
void TNFeW::GerarDetProdGTIN(const QString& gtin, const QString& ID, const QString& TAG, const QString& Descricao) {
  if (gtin.isEmpty() || gtin == kSemGTIN) return;
  Gerador.wAlerta(ID, TAG, Descricao, ErroGTIN(gtin));
}

// Writes the prod group. The order of the calls is the order of the elements in the document, so a
// new field has to go in at its layout position and not at the end. The item is taken by non-const
// reference because blank barcodes are filled in below.
void TNFeW::GerarDetProd(int i) {
  TGerador& g = Gerador;
  TProd& p = NFe.Det.Items(i).Prod;
  if (VersaoDesde(400)) {
    // Kept in the model: the caller sees what the document says.
    if (emBranco(p.cEAN)) p.cEAN = kSemGTIN;
    // Both barcodes are filled before any field is written, so the fields and the checks further
    // down see the same text. Before 4.00 a blank code stays blank, which the minimum size of 0 in
    // both rows allows for.
    if (emBranco(p.cEANTrib)) p.cEANTrib = kSemGTIN;
  }
  // The test looks at the item number and not at the position in the list, so the replaced
  // description follows the item numbered 1 wherever it stands.
  const bool homologacaoNFCe = NFe.Ide.modelo == 65 && NFe.Ide.tpAmb == taHomologacao && p.nItem == 1;
  // Digits only, used for the size test of the NCM row: 8471.30.12 becomes 84713012 and counts as
  // 8. The row itself is given p.NCM.
  const QString ncm = digitos(p.NCM);
  const QString cest = digitos(p.CEST);
  // Gates the whole CEST block from 4.00 on: without a CEST, neither indEscala nor CNPJFab is
  // written, even when the model has values for them.
  const bool comCEST = VersaoDesde(400) && !cest.isEmpty();

  g.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
  g.wCampo(tcStr, "I02", "cProd", 1, 60, 1, p.cProd, "Código do produto ou serviço");
  g.wCampo(tcStr, "I03", "cEAN", 0, 14, 1, p.cEAN, "Código de Barra do Item");
  GerarDetProdGTIN(p.cEAN, "I03", "cEAN", "Código de Barra do Item");
  g.wCampo(tcStr, "I03a", "cBarra", 3, 30, 0, p.cBarra, "Código de Barras próprio ou de terceiros");
  g.wCampo(tcStr, "I04", "xProd", 1, 120, 1, homologacaoNFCe ? kHomologacaoNFCe : p.xProd, "Descrição do Produto ou Serviço");
  // NCM is required from 2.00 on and optional before. The last argument is the result of the
  // content check: 2 or 8 digits pass, any other count does not.
  wCampoConferido(tcStr, "I05", "NCM", 2, 8, VersaoDesde(200) ? 1 : 0, p.NCM, "Código NCM", ncm.size() == 2 || ncm.size() == 8);
  for (const TNVECollectionItem& n : p.NVE) {
    g.gtNivel(QStringLiteral("I05A"));  // the TXT form gives each NVE a record of its own
    wCampoConferido(tcStr, "I05a", "NVE", 6, 6, 0, n.NVE, "Nomenclatura de Valor Aduaneiro e Estatística", ValidarNVE(n.NVE));
  }
  AlertaLista("I05a", "NVE", kNumeroItem, p.NVE.Count(), 8);
  // Undoes the I05A level set in the NVE loop. It stands outside the loop because CEST needs the
  // item's level whether there were several NVE entries or none.
  g.IDNivel = QStringLiteral("I01");
  // The same tag has two table rows, I05w for layouts before 4.00 and I05c from 4.00 on. Their
  // conditions must stay mutually exclusive, or CEST would be written twice.
  g.wCampo(tcStr, "I05w", "CEST", 7, 7, Antes(400, 0), cest, "Código Identificador da Substitução Tributária");
  g.wCampo(tcStr, "I05c", "CEST", 7, 7, se(comCEST, 1), cest, "Código Identificador da Substitução Tributária");
  g.wCampo(tcStr, "I05d", "indEscala", 1, 1, se(comCEST, 0), IndEscalaToStr(p.indEscala), "Indicador de Escala de Produção");
  g.wCampo(tcStr, "I05e", "CNPJFab", 14, 14, se(comCEST, 0), p.CNPJFab, "CNPJ do Fabricante da Mercadoria");
  g.wCampo(tcStr, "I05f", "cBenef", 8, 10, Desde(400, 0), p.cBenef, "Código de Benefício Fiscal na UF aplicado ao item");
  if (VersaoDesde(400)) GerarDetProdgCred(p);
  g.IDNivel = QStringLiteral("I01");  // the fields after a nested group belong to the I record again
  g.wCampo(tcStr, "I06", "EXTIPI", 2, 3, 0, p.EXTIPI, "EX_TIPI");
  // Punctuation is dropped before the size is checked, so a CFOP kept as 5.102 is written as 5102
  // and fits the fixed size of 4.
  g.wCampo(tcEsp, "I08", "CFOP", 4, 4, 1, digitos(p.CFOP), "CFOP");
  g.wCampo(tcStr, "I09", "uCom", 1, 6, 1, p.uCom, "Unidade Comercial");
  g.wCampo(tcDe4, "I10", "qCom", 0, 15, 1, p.qCom, "Quantidade Comercial");
  g.wCampo(FormatoValor10ou4, "I10a", "vUnCom", 0, 21, 1, p.vUnCom, "Valor Unitário de Comercialização");
  g.wCampo(tcDe2, "I11", "vProd", 0, 15, 1, p.vProd, "Valor Total Bruto dos Produtos ou Serviços");
  g.wCampo(tcStr, "I12", "cEANTrib", 0, 14, 1, p.cEANTrib, "Código de Barra do Item Tributação");
  GerarDetProdGTIN(p.cEANTrib, "I12", "cEANTrib", "Código de Barra do Item Tributação");
  g.wCampo(tcStr, "I12a", "cBarraTrib", 3, 30, 0, p.cBarraTrib, "Código de Barras próprio ou de terceiros (Tributação)");
  g.wCampo(tcStr, "I13", "uTrib", 1, 6, 1, p.uTrib, "Unidade Tributável");
  g.wCampo(tcDe4, "I14", "qTrib", 0, 15, 1, p.qTrib, "Quantidade Tributável");
  g.wCampo(FormatoValor10ou4, "I14a", "vUnTrib", 0, 21, 1, p.vUnTrib, "Valor unitário de Tributação");
  g.wCampo(tcDe2, "I15", "vFrete", 0, 15, 0, p.vFrete, "Valor Total do Frete");
  g.wCampo(tcDe2, "I16", "vSeg", 0, 15, 0, p.vSeg, "Valor Total do Seguro");
  g.wCampo(tcDe2, "I17", "vDesc", 0, 15, 0, p.vDesc, "Valor do desconto");
  g.wCampo(tcDe2, "I17a", "vOutro", 0, 15, 0, p.vOutro, "Outras Despesas Acessórias");
  g.wCampo(tcStr, "I17b", "indTot", 1, 1, Desde(200, 1), IndicadorTotalToStr(p.IndTot), "Indicador de soma no total da NFe");
  GerarDetProdDI(p);
  GerarDetProddetExport(p);
  // The import and export groups just written leave their own record level behind, so it is set
  // back before xPed, nItemPed and nFCI.
  g.IDNivel = QStringLiteral("I01");
  g.wCampo(tcStr, "I30", "xPed", 1, 15, 0, p.xPed, "Pedido");
  g.wCampo(tcStr, "I31", "nItemPed", 1, 6, 0, digitos(p.nItemPed), "Item do Pedido de Compra da DI – adição");
  g.wCampo(tcStr, "I70", "nFCI", 36, 36, 0, p.nFCI, "Número de Controle da FCI");
  // From 4.00 on the batch data of a product is written here. In earlier layouts the same kind of
  // data sits inside med, so this condition and the Antes(400, ...) rows of GerarDetProdMed belong
  // together and have to change together.
  if (VersaoDesde(400)) GerarDetProdRastro(p);
  // These four writers are called for every item and decide for themselves whether there is
  // anything to write: a blank chassi, an empty med or arma list, or a cProdANP of zero or less
  // produces no group. Nothing here stops an item from carrying more than one of them.
  GerarDetProdVeicProd(p);
  GerarDetProdMed(p);
  GerarDetProdArma(p);
  GerarDetProdComb(p);
  g.IDNivel = QStringLiteral("I01");  // nRECOPI is the item's, after its nested groups
  // The field is optional, so a blank value counts as valid and the validator runs only on text
  // that is there. The nDraw rows of DI and detExport use the same pattern.
  wCampoConferido(tcStr, "L109", "nRECOPI", 20, 20, 0, p.nRECOPI, "Número do RECOPI", emBranco(p.nRECOPI) || ValidarNRECOPI(p.nRECOPI));
  g.wGrupo(QStringLiteral("/prod"));
}

// The lambda writes only the fields of one entry. The gCred group around them, its I05g identifier
// and the limit of 4 are handed to GerarLista. GerarDetProddetExport and GerarDetProdRastro are
// built the same way.
void TNFeW::GerarDetProdgCred(const TProd& p) {
  TGerador& g = Gerador;
  GerarLista(p.CredPresumido, QStringLiteral("gCred"), QStringLiteral("I05g"), kNumeroItem, 4, [&](const TCredPresumidoCollectionItem& c) {
    g.wCampo(tcStr, "I05h", "cCredPresumido", 8, 10, 1, c.cCredPresumido, "Código de Benefício Fiscal de Crédito Presumido na UF aplicado ao item");
    g.wCampo(FormatoValor4ou2, "I05i", "pCredPresumido", 1, 7, 1, c.pCredPresumido, "Percentual do Crédito Presumido");
    g.wCampo(tcDe2, "I05j", "vCredPresumido", 1, 15, 1, c.vCredPresumido, "Valor do Crédito Presumido");
  });
}

// Writes each import declaration with its additions nested inside. No declaration means no DI
// group, since the loop body is the only place that opens one.
void TNFeW::GerarDetProdDI(const TProd& p) {
  TGerador& g = Gerador;
  for (const TDICollectionItem& di : p.DI) {
    g.wGrupo(QStringLiteral("DI"), QStringLiteral("I18"));
    g.wCampo(tcStr, "I19", "nDI", 1, 15, 1, di.nDi, "Numero do Documento de Importação DI/DSI/DA");
    g.wCampo(tcDat, "I20", "dDI", 10, 10, 1, di.dDi, "Data de registro da DI/DSI/DA");
    g.wCampo(tcStr, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb, "Local de Desembaraço");
    g.wCampo(tcStr, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, "Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
    // The alert comes on top of the field, which has already been written with the text as given.
    // UFDesemb is required, so an empty value goes to the validator too, unlike UFTerceiro below.
    if (!ValidarUF(di.UFDesemb))
      g.wAlerta("I22", "UFDesemb", "Sigla da UF onde ocorreu o Desembaraço Aduaneiro", kConteudoInvalido);
    g.wCampo(tcDat, "I23", "dDesemb", 10, 10, 1, di.dDesemb, "Data do Desembaraço Aduaneiro");
    g.wCampo(tcStr, "I23a", "tpViaTransp", 1, 2, Desde(300, 1), TipoViaTranspToStr(di.tpViaTransp), "Via de Transporte Internacional");
    // From 3.00 on the value is required for sea transport and optional for the other routes. With
    // tvMaritima and a value of zero the occurrence is 1, while the same zero with another route
    // has occurrence 0.
    g.wCampo(tcDe2, "I23b", "vAFRMM", 0, 15, Desde(300, di.tpViaTransp == tvMaritima ? 1 : 0), di.vAFRMM, "Valor da AFRMM");
    g.wCampo(tcStr, "I23c", "tpIntermedio", 1, 1, Desde(300, 1), TipoIntermedioToStr(di.tpIntermedio), "Forma de Importação");
    // This call is given no occurrence, so the version test that the neighbouring rows make
    // through Desde has to stand around it as an if.
    if (VersaoDesde(300)) g.wCampoCNPJCPF("I23d", "I23d1", di.CNPJ, false, true);
    g.wCampo(tcStr, "I23e", "UFTerceiro", 2, 2, Desde(300, 0), di.UFTerceiro, "Sigla da UF");
    // UFTerceiro is optional, so only a filled value is validated, and only in the layouts that
    // write the field. Without the version test an older layout would raise an alert for a field
    // it does not contain.
    if (VersaoDesde(300) && !di.UFTerceiro.isEmpty() && !ValidarUF(di.UFTerceiro))
      g.wAlerta("I23e", "UFTerceiro", "Sigla da UF", kConteudoInvalido);
    g.wCampo(tcStr, "I24", "cExportador", 1, 60, 1, di.cExportador, "Código do exportador");
    for (const TAdiCollectionItem& a : di.adi) {
      g.wGrupo(QStringLiteral("adi"), QStringLiteral("I25"));
      g.wCampo(tcInt, "I26", "nAdicao", 1, 3, 0, a.nAdicao, "Numero da Adição");
      g.wCampo(tcInt, "I27", "nSeqAdic", 1, 5, 1, a.nSeqAdi, "Numero seqüencial do item dentro da adição");
      g.wCampo(tcStr, "I28", "cFabricante", 1, 60, 1, a.cFabricante, "Fabricante");
      g.wCampo(tcDe2, "I29", "vDescDI", 0, 15, 0, a.vDescDI, "Valor do desconto do item da DI – adição");
      wCampoConferido(tcStr, "I29a", "nDraw", 1, 20, 0, a.nDraw, "Número do Drawback", emBranco(a.nDraw) || ValidarNDraw(a.nDraw));
      g.wGrupo(QStringLiteral("/adi"));
    }
    // Counted inside the DI loop, so the limit of 999 additions applies to each declaration
    // separately. The limit of 100 after the loop applies to the declarations of the item.
    AlertaLista("I25", "adi", kNumeroItem, di.adi.Count(), 999);
    g.wGrupo(QStringLiteral("/DI"));
  }
  AlertaLista("I18", "DI", kNumeroItem, p.DI.Count(), 100);
}

void TNFeW::GerarDetProddetExport(const TProd& p) {
  TGerador& g = Gerador;
  GerarLista(p.detExport, QStringLiteral("detExport"), QStringLiteral("I50"), kNumeroItem, 500, [&](const TdetExportCollectionItem& e) {
    wCampoConferido(tcStr, "I51", "nDraw", 1, 20, 0, e.nDraw, "Número do Drawback", emBranco(e.nDraw) || ValidarNDraw(e.nDraw));
    // Either identifier opens exportInd, and once it is open both are required and both are
    // validated. With only chNFe filled, nRE is still written as a required field and checked
    // while empty. A qExport on its own does not open the group.
    if (!e.nRE.isEmpty() || !e.chNFe.isEmpty()) {
      g.wGrupo(QStringLiteral("exportInd"), QStringLiteral("I52"));
      wCampoConferido(tcStr, "I53", "nRE", 0, 12, 1, e.nRE, "Número do Registro de Exportação", ValidarNRE(e.nRE));
      wCampoConferido(tcEsp, "I54", "chNFe", 44, 44, 1, digitos(e.chNFe), "Chave de acesso das NF-e referenciadas", ValidarChaveAcesso(e.chNFe));
      g.wCampo(tcDe4, "I55", "qExport", 0, 15, 1, e.qExport, "Qtde Exportada");
      g.wGrupo(QStringLiteral("/exportInd"));
    }
  });
}

void TNFeW::GerarDetProdRastro(const TProd& p) {
  TGerador& g = Gerador;
  GerarLista(p.rastro, QStringLiteral("rastro"), QStringLiteral("I80"), kNumeroItem, 500, [&](const TRastroCollectionItem& r) {
    g.wCampo(tcStr, "I81", "nLote", 1, 20, 1, r.nLote, "Número do Lote do medicamento");
    g.wCampo(tcDe3, "I82", "qLote", 0, 11, 1, r.qLote, "Quantidade de produto no Lote do medicamento");
    g.wCampo(tcDat, "I83", "dFab", 10, 10, 1, r.dFab, "Data de fabricação");
    g.wCampo(tcDat, "I84", "dVal", 10, 10, 1, r.dVal, "Data de validade");
    g.wCampo(tcStr, "I85", "cAgreg", 1, 20, 0, r.cAgreg, "Código de Agregação");
  });
}

// The chassi decides whether the item is a vehicle: when it is blank the other vehicle data is
// ignored, even if filled in.
void TNFeW::GerarDetProdVeicProd(const TProd& p) {
  TGerador& g = Gerador;
  const TveicProd& v = p.veicProd;
  if (emBranco(v.chassi)) return;
  g.wGrupo(QStringLiteral("veicProd"), QStringLiteral("J01"));
  g.wCampo(tcStr, "J02", "tpOp", 1, 1, 1, TipoOperacaoToStr(v.tpOP), "Tipo da operação");
  g.wCampo(tcStr, "J03", "chassi", 17, 17, 1, v.chassi, "Número do chassi");
  g.wCampo(tcStr, "J04", "cCor", 1, 4, 1, v.cCor, "Cor do Veículo");
  g.wCampo(tcStr, "J05", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor");
  g.wCampo(tcStr, "J06", "pot", 1, 4, 1, v.pot, "Potência Motor");
  // One model value, Cilin, feeds two tags: CM3 with a fixed size of 4 before 2.00, and cilin with
  // 1 to 4 characters from then on. CMT further down follows the same pattern, as CMKG with
  // exactly 9 characters and then CMT with 1 to 9. Exactly one row of each pair may apply to a
  // version.
  g.wCampo(tcStr, "J07", "CM3", 4, 4, Antes(200, 1), v.Cilin, "Cilindradas");
  g.wCampo(tcStr, "J07", "cilin", 1, 4, Desde(200, 1), v.Cilin, "Cilindradas");
  g.wCampo(tcStr, "J08", "pesoL", 0, 9, 1, v.pesoL, "Peso Líquido (em kg)");
  g.wCampo(tcStr, "J09", "pesoB", 0, 9, 1, v.pesoB, "Peso Bruto (em kg)");
  g.wCampo(tcStr, "J10", "nSerie", 0, 9, 1, v.nSerie, "Número de série");
  g.wCampo(tcStr, "J11", "tpComb", 1, 2, 1, v.tpComb, "Tipo de combustível");
  g.wCampo(tcStr, "J12", "nMotor", 0, 21, 1, v.nMotor, "Número de Motor");
  g.wCampo(tcStr, "J13", "CMKG", 9, 9, Antes(200, 1), v.CMT, "Capacidade Máxima de Tração");
  g.wCampo(tcStr, "J13", "CMT", 1, 9, Desde(200, 1), v.CMT, "Capacidade Máxima de Tração");
  g.wCampo(tcStr, "J14", "dist", 0, 4, 1, v.dist, "Distância entre os eixos");
  g.wCampo(tcInt, "J16", "anoMod", 0, 4, 1, v.anoMod, "Ano do Modelo de Fabricação");
  g.wCampo(tcInt, "J17", "anoFab", 0, 4, 1, v.anoFab, "Ano de Fabricação");
  g.wCampo(tcStr, "J18", "tpPint", 0, 1, 1, v.tpPint, "Tipo de Pintura");
  g.wCampo(tcInt, "J19", "tpVeic", 0, 2, 1, v.tpVeic, "Tipo de Veículo");
  g.wCampo(tcInt, "J20", "espVeic", 0, 1, 1, v.espVeic, "Espécie de veículo");
  g.wCampo(tcStr, "J21", "VIN", 0, 1, 1, v.VIN, "Condição do VIN");
  g.wCampo(tcStr, "J22", "condVeic", 0, 1, 1, CondicaoVeiculoToStr(v.condVeic), "Condições do Veículo");
  g.wCampo(tcStr, "J23", "cMod", 0, 6, 1, v.cMod, "Modelo do Veículo");
  g.wCampo(tcStr, "J24", "cCorDENATRAN", 0, 2, Desde(200, 1), v.cCorDENATRAN, "Código da Cor DENATRAN");
  g.wCampo(tcInt, "J25", "lota", 1, 3, Desde(200, 1), v.lota, "Indicador de lotação");
  g.wCampo(tcInt, "J26", "tpRest", 1, 1, Desde(200, 1), v.tpRest, "Restrição");
  g.wGrupo(QStringLiteral("/veicProd"));
}

// Serves two shapes of the group. Before 4.00 med describes a batch with its quantity and dates;
// from 4.00 on it carries the ANVISA code and, when there is one, the reason for exemption, while
// the batches move to rastro. The maximum price belongs to both.
void TNFeW::GerarDetProdMed(const TProd& p) {
  TGerador& g = Gerador;
  for (const TmedCollectionItem& m : p.med) {
    g.wGrupo(QStringLiteral("med"), QStringLiteral("K01"));
    g.wCampo(tcStr, "K01a", "cProdANVISA", 6, 13, Desde(400, 1), m.cProdANVISA, "Código de Produto da ANVISA");
    // The minimum size of 6 exists for the word ISENTO, which has six letters. Another text of
    // that length, such as 123456, passes the size check of the row and is caught here.
    if (VersaoDesde(400) && m.cProdANVISA.size() == 6 && m.cProdANVISA != QStringLiteral("ISENTO"))
      g.wAlerta("K01a", "cProdANVISA", "Código de Produto da ANVISA", "Valor inválido.");
    g.wCampo(tcStr, "K01b", "xMotivoIsencao", 1, 255, Desde(400, 0), m.xMotivoIsencao);
    g.wCampo(tcStr, "K02", "nLote", 1, 20, Antes(400, 1), m.nLote, "Número do Lote do medicamento");
    g.wCampo(tcDe3, "K03", "qLote", 0, 11, Antes(400, 1), m.qLote, "Quantidade de produto no Lote do medicamento");
    g.wCampo(tcDat, "K04", "dFab", 10, 10, Antes(400, 1), m.dFab, "Data de fabricação");
    g.wCampo(tcDat, "K05", "dVal", 10, 10, Antes(400, 1), m.dVal, "Data de validade");
    g.wCampo(tcDe2, "K06", "vPMC", 0, 15, 1, m.vPMC, "Preço Máximo ao Consumidor");
    g.wGrupo(QStringLiteral("/med"));
  }
  // One entry per item from 4.00 on, since the repeating batch data is no longer part of med; up
  // to 500 before that.
  AlertaLista("K01", "med", kNumeroItem, p.med.Count(), VersaoDesde(400) ? 1 : 500);
}

void TNFeW::GerarDetProdArma(const TProd& p) {
  TGerador& g = Gerador;
  for (const TarmaCollectionItem& a : p.arma) {
    g.wGrupo(QStringLiteral("arma"), QStringLiteral("L01"));
    g.wCampo(tcStr, "L02", "tpArma", 1, 1, 1, TipoArmaToStr(a.tpArma), "Indicador do tipo de arma de fogo");
    g.wCampo(tcStr, "L03", "nSerie", 1, 15, 1, a.nSerie, "Número de série");
    g.wCampo(tcStr, "L04", "nCano", 1, 15, 1, a.nCano, "Numero de série do cano");
    g.wCampo(tcStr, "L05", "descr", 1, 256, 1, a.descr, "Descrição completa");
    g.wGrupo(QStringLiteral("/arma"));
  }
  AlertaLista("L01", "arma", kNumeroItem, p.arma.Count(), 500);
}

// Writes the fuel group when the item has an ANP product code. After the common fields it takes
// one of two layouts: the current one, or the one before 2.00 with ICMS values inside comb. The
// two also place UFCons and CIDE in a different order.
void TNFeW::GerarDetProdComb(const TProd& p) {
  TGerador& g = Gerador;
  const TComb& c = p.comb;
  if (c.cProdANP <= 0) return;
  const bool glp = VersaoDesde(400) && c.cProdANP == kProdutoGLP;
  // A share of exactly 100 % is written with two decimals and may be left out.
  const Currency cem = Currency::DeDouble(100);
  const auto formatoGLP = [&](Currency v) { return v == cem ? tcDe2 : tcDe4; };
  // For the GLP product a share of 60 gets four decimals and occurrence 1, and so does a share of
  // 0, which has to appear explicitly. A share of 100 gets two decimals and occurrence 0. For
  // other products, or before 4.00, the glp condition fails whatever the share is.
  const auto ocorrenciaGLP = [&](Currency v) -> int16_t { return se(glp, v == cem ? 0 : 1); };
  g.wGrupo(QStringLiteral("comb"), QStringLiteral("L01"));
  g.wCampo(tcInt, "L102", "cProdANP", 9, 9, 1, c.cProdANP, "Código do produto ANP");
  g.wCampo(tcDe4, "L102a", "pMixGN", 0, 6, Antes(400, 0), c.pMixGN, "Percentual de Gás Natural");
  g.wCampo(tcStr, "LA03", "descANP", 2, 95, Desde(400, 1), c.descANP, "Descrição do produto conforme ANP");
  g.wCampo(formatoGLP(c.pGLP), "LA03a", "pGLP", 1, 7, ocorrenciaGLP(c.pGLP), c.pGLP, "Percentual do GLP derivado do petróleo no produto GLP");
  g.wCampo(formatoGLP(c.pGNn), "LA03b", "pGNn", 1, 7, ocorrenciaGLP(c.pGNn), c.pGNn, "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
  g.wCampo(formatoGLP(c.pGNi), "LA03c", "pGNi", 1, 7, ocorrenciaGLP(c.pGNi), c.pGNi, "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
  g.wCampo(tcDe2, "LA03d", "vPart", 1, 15, se(glp, 1), c.vPart, "Valor de partida");
  g.wCampo(tcEsp, "L103", "CODIF", 0, 21, se(!emBranco(c.CODIF), 1), c.CODIF, "Código de autorização / registro do CODIF");
  // The comparison is with zero, not with positivo, so a negative quantity is written as well and
  // not silently dropped.
  g.wCampo(tcDe4, "L104", "qTemp", 1, 16, se(c.qTemp != Currency(), 1), c.qTemp, "Quantidade de combustível faturada à temperatura ambiente.");
  // True when at least one of the eight ICMS amounts of the old fuel layout is positive. UFcons of
  // ICMSCons is not part of the test, so a state alone does not select the old layout.
  const bool valoresAntigos = positivo(c.ICMS.vBCICMS) || positivo(c.ICMS.vICMS) || positivo(c.ICMS.vBCICMSST) ||
                              positivo(c.ICMS.vICMSST) || positivo(c.ICMSInter.vBCICMSSTDest) ||
                              positivo(c.ICMSInter.vICMSSTDest) || positivo(c.ICMSCons.vBCICMSSTCons) ||
                              positivo(c.ICMSCons.vICMSSTCons);
  // From 2.00 on the old amounts are ignored even if filled in. Before 2.00 they choose the
  // layout: with one positive amount the else branch runs, and with none this branch does.
  if (VersaoDesde(200) || !valoresAntigos) {
    GerarDetProdCombUFCons(c.UFcons);
    GerarDetProdCombCIDE(c);
    // A nozzle number of zero means there is no pump reading. Once the group is written, nBico,
    // nTanque and both readings are required, and only nBomba stays optional.
    if (c.encerrante.nBico > 0) {
      const Tencerrante& e = c.encerrante;
      g.wGrupo(QStringLiteral("encerrante"), QStringLiteral("LA11"));
      g.wCampo(tcInt, "LA12", "nBico", 1, 3, 1, e.nBico, "Número de identificação do bico");
      g.wCampo(tcInt, "LA13", "nBomba", 1, 3, 0, e.nBomba, "Número de identificação da bomba");
      g.wCampo(tcInt, "LA14", "nTanque", 1, 3, 1, e.nTanque, "Número de identificação do tanque");
      g.wCampo(tcDe3, "LA15", "vEncIni", 1, 15, 1, e.vEncIni, "Valor do Encerrante no início do abastecimento");
      g.wCampo(tcDe3, "LA16", "vEncFin", 1, 15, 1, e.vEncFin, "Valor do Encerrante no final do abastecimento");
      g.wGrupo(QStringLiteral("/encerrante"));
    }
    g.wCampo(tcDe4, "LA17", "pBio", 1, 7, 0, c.pBio, "Percentual do índice de mistura do Biodiesel");
    for (const TorigCombCollectionItem& o : c.origComb) {
      g.wGrupo(QStringLiteral("origComb"), QStringLiteral("LA18"));
      g.wCampo(tcStr, "LA19", "indImport", 1, 1, 1, IndImportToStr(o.indImport), "indicador de importação");
      g.wCampo(tcInt, "LA20", "cUFOrig", 2, 2, 1, o.cUFOrig, "Código IBGE da UF");
      g.wCampo(tcDe4, "LA21", "pOrig", 1, 7, 1, o.pOrig, "Percentual originário para a UF");
      g.wGrupo(QStringLiteral("/origComb"));
    }
    AlertaLista("LA18", "origComb", kNumeroItem, c.origComb.Count(), 30);
  } else {
    GerarDetProdCombCIDE(c);
    // Written for each document that reaches this branch, even if its own four amounts are zero.
    // With only vICMSSTDest at 12.50, ICMSComb comes out with required fields holding zeros and
    // ICMSInter follows it.
    g.wGrupo(QStringLiteral("ICMSComb"), QStringLiteral("L109"));
    g.wCampo(tcDe2, "L110", "vBCICMS", 1, 15, 1, c.ICMS.vBCICMS, "BC do ICMS");
    g.wCampo(tcDe2, "L111", "vICMS", 1, 15, 1, c.ICMS.vICMS, "Valor do ICMS");
    g.wCampo(tcDe2, "L112", "vBCICMSST", 1, 15, 1, c.ICMS.vBCICMSST, "BC do ICMS ST retido");
    g.wCampo(tcDe2, "L113", "vICMSST", 1, 15, 1, c.ICMS.vICMSST, "Valor do ICMS Substituição Tributaria");
    g.wGrupo(QStringLiteral("/ICMSComb"));
    if (positivo(c.ICMSInter.vBCICMSSTDest) || positivo(c.ICMSInter.vICMSSTDest)) {
      g.wGrupo(QStringLiteral("ICMSInter"), QStringLiteral("L114"));
      g.wCampo(tcDe2, "L115", "vBCICMSSTDest", 1, 15, 1, c.ICMSInter.vBCICMSSTDest, "BC do ICMS ST da UF de destino");
      g.wCampo(tcDe2, "L116", "vICMSSTDest", 1, 15, 1, c.ICMSInter.vICMSSTDest, "Valor do ICMS Substituição Tributaria da UF de Destino");
      g.wGrupo(QStringLiteral("/ICMSInter"));
    }
    const TICMSCons& cons = c.ICMSCons;
    // Here a filled state is enough to open the group, besides the two amounts. UFCons is then
    // taken from ICMSCons and not from comb, as the other branch does.
    if (positivo(cons.vBCICMSSTCons) || positivo(cons.vICMSSTCons) || !emBranco(cons.UFcons)) {
      g.wGrupo(QStringLiteral("ICMSCons"), QStringLiteral("L117"));
      g.wCampo(tcDe2, "L118", "vBCICMSSTCons", 1, 15, 1, cons.vBCICMSSTCons, "Valor do ICMS ST da UF de consumo");
      g.wCampo(tcDe2, "L119", "vICMSSTCons", 1, 15, 1, cons.vICMSSTCons, "Valor do ICMS Substituição Tributaria da UF de Consumo");
      GerarDetProdCombUFCons(cons.UFcons);
      g.wGrupo(QStringLiteral("/ICMSCons"));
    }
  }
  g.wGrupo(QStringLiteral("/comb"));
}

// Used by both fuel layouts, each passing the state from its own part of the model. The field is
// required, so an empty state is validated like any other text.
void TNFeW::GerarDetProdCombUFCons(const QString& UFcons) {
  Gerador.wCampo(tcStr, "L120", "UFCons", 2, 2, 1, UFcons, "Sigla da UF de consumo");
  if (!ValidarUF(UFcons)) Gerador.wAlerta("L120", "UFCons", "Sigla da UF de consumo", kConteudoInvalido);
}

void TNFeW::GerarDetProdCombCIDE(const TComb& c) {
  TGerador& g = Gerador;
  const TCIDE& cide = c.CIDE;
  // One positive value is enough for the whole group, and then all three fields are required: a
  // vCIDE of 5.00 alone also brings out qBCProd and vAliqProd as zeros.
  if (!positivo(cide.qBCProd) && !positivo(cide.vAliqProd) && !positivo(cide.vCIDE)) return;
  g.wGrupo(QStringLiteral("CIDE"), QStringLiteral("L105"));
  g.wCampo(tcDe4, "L106", "qBCProd", 1, 16, 1, cide.qBCProd, "BC da CIDE");
  g.wCampo(tcDe4, "L107", "vAliqProd", 1, 15, 1, cide.vAliqProd, "Valor da alíquota (em reais)");
  g.wCampo(tcDe2, "L108", "vCIDE", 1, 15, 1, cide.vCIDE, "Valor da CIDE");
  g.wGrupo(QStringLiteral("/CIDE"));
}

// Writes the taxes of one item, as a service or as a product. With the ISSQN status unset and
// cListServ filled, an item is a service in 4.00 but a product in 3.00, so the same model data can
// give different groups depending on the version.
void TNFeW::GerarDetImposto(int i) {
  TGerador& g = Gerador;
  const TImposto& imp = NFe.Det.Items(i).Imposto;
  // Up to and including 3.00 only the ISSQN status makes a service item.
  const bool servico = imp.ISSQN.cSitTrib != ISSQNcSitTribVazio || (VersaoDesde(310) && !imp.ISSQN.cListServ.isEmpty());
  g.wGrupo(QStringLiteral("imposto"), QStringLiteral("M01"));
  g.wCampo(tcDe2, "M02", "vTotTrib", 1, 15, 0, imp.vTotTrib, "Valor Aproximado Total de Tributos");
  // A service gets ISSQN and, from 3.00 on, IPI before it; ICMS and II are left out. A product
  // gets ICMS, IPI and II. The order inside each branch is the element order of the output.
  if (servico) {
    if (VersaoDesde(300)) GerarDetImpostoIPI(i);
    GerarDetImpostoISSQN(i);
  } else {
    GerarDetImpostoICMS(i);
    GerarDetImpostoIPI(i);
    GerarDetImpostoII(i);
  }
  // PIS and COFINS share one pair of writers. The descriptor and the values in a call must name
  // the same tax, since they are passed as independent arguments. These groups are written for
  // services and products alike.
  GerarDetImpostoPISCOFINS(DescritorPIS(), ValoresDe(imp.PIS));
  GerarDetImpostoPISCOFINSST(DescritorPISST(), ValoresDe(imp.PISST));
  GerarDetImpostoPISCOFINS(DescritorCOFINS(), ValoresDe(imp.COFINS));
  GerarDetImpostoPISCOFINSST(DescritorCOFINSST(), ValoresDe(imp.COFINSST));
  // Only the sharing percentage decides. The other values of the group do not bring it out on
  // their own, and the kind of item plays no part.
  if (positivo(imp.ICMSUFDest.pICMSInterPart)) GerarDetImpostoICMSUFDest(i);
  g.wGrupo(QStringLiteral("/imposto"));
}

}  // namespace vvnNFe
