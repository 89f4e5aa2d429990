// The reader against the writer: every document of the writer's tests
// (NFC-e 4.00, NF-e 4.00 and 3.10, the base document with each product
// detail group in 2.00, 3.00, 3.10 and 4.00, signed and with its protocol)
// read into a new document and written again gives the same text, and the
// document read equals the one written on every field the writer writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "apoio_nfe_documentos.h"
#include "fiscal/nfe/NFeR.h"

using namespace vvnNFe;
using namespace kvtest;
using namespace kvtest::documentos;

namespace {

// One document to write and read back. The version is the layout times one hundred, so 400 is
// 4.00. The name becomes part of the test's name, which allows only letters, digits and
// underscores. Cases without a product detail leave detalhe null.
struct CasoIdaVolta {
  std::string nome;
  int versao;
  void (*preencher)(TNFe&, int);
  void (*detalhe)(TProd&, int) = nullptr;
};

// Fills in a signature and a protocol with fixed texts; nothing is computed, since the round trip
// only asks that they come back the same. The protocol's digest repeats the signature's, as in a
// real authorisation.
void Assinar(TNFe& doc) {
  doc.signature.DigestValue = u8("q5bBxU0z3XkGBpFn4lU+o1vT0Jg=");
  doc.signature.SignatureValue = u8("Zm9vYmFyYmF6cXV4");
  doc.signature.X509Certificate = u8("MIIBkTCB+wIJAKHHIGAA");
  doc.procNFe.tpAmb = dfe::taHomologacao;
  doc.procNFe.verAplic = u8("SP_NFE_PL009_V4");
  doc.procNFe.dhRecbto = DataHora(2024, 5, 31, 14, 5, 9);
  doc.procNFe.nProt = u8("135240000000001");
  doc.procNFe.digVal = doc.signature.DigestValue;
  doc.procNFe.cStat = 100;
  doc.procNFe.xMotivo = u8("Autorizado o uso da NF-e");
}

// Takes the document by non-const reference, so a test that still needs the original passes a
// copy. No time zone is set here, which the time zone tests depend on.
QString Escrever(TNFe& doc) {
  Escritor e(doc);
  // The signature is written only for a signed document, so the ICMS cases, which are never
  // signed, can use the same function.
  e.w.Opcoes.GerarTagAssinatura = dfe::taSomenteSeAssinada;
  e.w.GerarXml();
  return e.w.Gerador.ArquivoFormatoXML;
}


// The ICMS amounts by tag: a layout that has no tag for one leaves it unwritten.
const std::pair<const char*, Currency TICMS::*> kValoresICMS[] = {
    {"pRedBC", &TICMS::pRedBC},
    {"vBC", &TICMS::vBC},
    {"pICMS", &TICMS::pICMS},
    {"vICMS", &TICMS::vICMS},
    {"pMVAST", &TICMS::pMVAST},
    {"pRedBCST", &TICMS::pRedBCST},
    {"vBCST", &TICMS::vBCST},
    {"pICMSST", &TICMS::pICMSST},
    {"vICMSST", &TICMS::vICMSST},
    {"pBCOp", &TICMS::pBCOp},
    {"vBCSTRet", &TICMS::vBCSTRet},
    {"vICMSSTRet", &TICMS::vICMSSTRet},
    {"pCredSN", &TICMS::pCredSN},
    {"vCredICMSSN", &TICMS::vCredICMSSN},
    {"vBCSTDest", &TICMS::vBCSTDest},
    {"vICMSSTDest", &TICMS::vICMSSTDest},
    {"vICMSDeson", &TICMS::vICMSDeson},
    {"vICMSOp", &TICMS::vICMSOp},
    {"pDif", &TICMS::pDif},
    {"vICMSDif", &TICMS::vICMSDif},
    {"vBCFCP", &TICMS::vBCFCP},
    {"pFCP", &TICMS::pFCP},
    {"vFCP", &TICMS::vFCP},
    {"vBCFCPST", &TICMS::vBCFCPST},
    {"pFCPST", &TICMS::pFCPST},
    {"vFCPST", &TICMS::vFCPST},
    {"vBCFCPSTRet", &TICMS::vBCFCPSTRet},
    {"pFCPSTRet", &TICMS::pFCPSTRet},
    {"vFCPSTRet", &TICMS::vFCPSTRet},
    {"pST", &TICMS::pST},
    {"pRedBCEfet", &TICMS::pRedBCEfet},
    {"vBCEfet", &TICMS::vBCEfet},
    {"pICMSEfet", &TICMS::pICMSEfet},
    {"vICMSEfet", &TICMS::vICMSEfet},
    {"vICMSSubstituto", &TICMS::vICMSSubstituto},
    {"vICMSSTDeson", &TICMS::vICMSSTDeson},
    {"pFCPDif", &TICMS::pFCPDif},
    {"vFCPDif", &TICMS::vFCPDif},
    {"vFCPEfet", &TICMS::vFCPEfet},
    {"adRemICMS", &TICMS::adRemICMS},
    {"vICMSMono", &TICMS::vICMSMono},
    {"qBCMono", &TICMS::qBCMono},
    {"adRemICMSReten", &TICMS::adRemICMSReten},
    {"vICMSMonoReten", &TICMS::vICMSMonoReten},
    {"qBCMonoReten", &TICMS::qBCMonoReten},
    {"pRedAdRem", &TICMS::pRedAdRem},
    {"vICMSMonoOp", &TICMS::vICMSMonoOp},
    {"vICMSMonoDif", &TICMS::vICMSMonoDif},
    {"adRemICMSRet", &TICMS::adRemICMSRet},
    {"vICMSMonoRet", &TICMS::vICMSMonoRet},
    {"qBCMonoRet", &TICMS::qBCMonoRet}};

// The same pairing of tag and member for the group of the destination state, which has its own
// element and is therefore looked up in its own text.
const std::pair<const char*, Currency TICMSUFDest::*> kValoresICMSUFDest[] = {
    {"vBCUFDest", &TICMSUFDest::vBCUFDest},
    {"vBCFCPUFDest", &TICMSUFDest::vBCFCPUFDest},
    {"pFCPUFDest", &TICMSUFDest::pFCPUFDest},
    {"pICMSUFDest", &TICMSUFDest::pICMSUFDest},
    {"pICMSInter", &TICMSUFDest::pICMSInter},
    {"pICMSInterPart", &TICMSUFDest::pICMSInterPart},
    {"vFCPUFDest", &TICMSUFDest::vFCPUFDest},
    {"vICMSUFDest", &TICMSUFDest::vICMSUFDest},
    {"vICMSUFRemet", &TICMSUFDest::vICMSUFRemet}};

// A field whose tag the text lacks is as a new document has it.
template <class G, class M>
void SeAusente(const QString& texto, const char* tag, G& g, M G::*campo) {
  // The tag is matched with both its brackets, so "<vBCST>" does not pass for "<vBC>". A missing
  // tag resets the member to what a value-initialised group has.
  if (!texto.contains(u8("<") + u8(tag) + u8(">"))) g.*campo = G{}.*campo;
}

// The product detail groups and fields a layout has no place for.
void ProdutoComoEscrito(TProd& p, const QString& prod) {
  // Whether a group belongs to a layout is read from the text and not from a version table, so the
  // expectation follows the writer when a layout changes.
  if (!prod.contains(u8("<gCred>"))) p.CredPresumido.Clear();
  if (!prod.contains(u8("<rastro>"))) p.rastro.Clear();
  // These fields come and go with the layout. Where the text has no <cProdANVISA>, for example,
  // the expected document has that field as new, because the reader had nothing to take it from.
  for (TmedCollectionItem& m : p.med) {
    const QString med = Grupo(prod, u8("med"));
    SeAusente(med, "cProdANVISA", m, &TmedCollectionItem::cProdANVISA);
    SeAusente(med, "xMotivoIsencao", m, &TmedCollectionItem::xMotivoIsencao);
    SeAusente(med, "nLote", m, &TmedCollectionItem::nLote);
    SeAusente(med, "qLote", m, &TmedCollectionItem::qLote);
    SeAusente(med, "dFab", m, &TmedCollectionItem::dFab);
    SeAusente(med, "dVal", m, &TmedCollectionItem::dVal);
  }
  // The import declaration is treated like the medicine group: fields the layout did not write are
  // emptied one at a time, and the others keep their values.
  for (TDICollectionItem& di : p.DI) {
    const QString d = Grupo(prod, u8("DI"));
    SeAusente(d, "vAFRMM", di, &TDICollectionItem::vAFRMM);
    SeAusente(d, "tpIntermedio", di, &TDICollectionItem::tpIntermedio);
    SeAusente(d, "CNPJ", di, &TDICollectionItem::CNPJ);
    SeAusente(d, "UFTerceiro", di, &TDICollectionItem::UFTerceiro);
  }
  const QString comb = Grupo(prod, u8("comb"));
  // Without a comb group in the text the fuel data are left as they are, so a document that has
  // none compares as new.
  if (!comb.isEmpty()) {
    SeAusente(comb, "descANP", p.comb, &TComb::descANP);
    SeAusente(comb, "pGLP", p.comb, &TComb::pGLP);
    SeAusente(comb, "vPart", p.comb, &TComb::vPart);
    p.comb.ICMSCons.UFcons = p.comb.UFcons;  // the reader takes the one UFCons for both
  }
}

// The offset a date-time of the text carries ("-03:00"), empty without it.
QString FusoEscrito(const QString& xml, const char* tag) {
  const QString abre = u8("<") + u8(tag) + u8(">");
  const qsizetype ini = xml.indexOf(abre);
  // Date-times that are optional, or that a layout does not have, give an empty offset.
  if (ini < 0) return QString();
  const QString valor = xml.mid(ini + abre.size(), xml.indexOf(u8("</") + u8(tag), ini) - ini - abre.size());
  // A full date-time such as 2024-05-31T14:05:09-03:00 has 25 characters, and the last six are the
  // offset. A date alone has 10 and one without an offset 19, so both give an empty string.
  return valor.size() == 25 ? valor.right(6) : QString();
}

// The offsets the reader keeps, as the text writes them.
void FusosComoEscritos(TNFe& e, const QString& xml) {
  // The document built by the test need not name its offsets, but the reader keeps those it finds.
  // They are taken from the text here, or the comparison would fail on them.
  e.Ide.FusoEmi = FusoEscrito(xml, "dhEmi");
  e.Ide.FusoSaiEnt = FusoEscrito(xml, "dhSaiEnt");
  e.Ide.FusoCont = FusoEscrito(xml, "dhCont");
  e.procNFe.FusoRecbto = FusoEscrito(xml, "dhRecbto");
}

// Reduces a formatted number to its digits, so "(11) 3333-4444" becomes "1133334444". A text with
// no digits becomes empty.
QString Digitos(const QString& s) {
  QString r;
  for (const QChar c : s)
    if (c.isDigit()) r += c;
  return r;
}

// The document as its text holds it: the phone numbers and the issuer's
// registration as the digits the writer writes, an unwritten group as a new
// document has it, and each enumerated field whose tag the writer left out
// as the reader's value for an absent tag.
TNFe Esperado(const TNFe& doc, const QString& xml) {
  // Works on a copy and leaves the caller's document as it was. What is expected is decided by
  // which tags the text has, so the same steps serve all versions.
  TNFe e = doc;
  FusosComoEscritos(e, xml);
  e.Emit.IE = Digitos(e.Emit.IE);
  e.Emit.EnderEmit.fone = Digitos(e.Emit.EnderEmit.fone);
  e.Dest.EnderDest.fone = Digitos(e.Dest.EnderDest.fone);
  for (TDetCollectionItem& d : e.Det) d.Prod.CEST = Digitos(d.Prod.CEST);
  // An absent tag is read as ipNenhum, which is set by name here instead of being taken from a new
  // TIde.
  if (!xml.contains(u8("<indPag>"))) e.Ide.indPag = ipNenhum;
  if (!xml.contains(u8("<dhEmi>"))) {  // before 3.00: dates without their time, no destination or presence
    // Only the date part is kept, because a date without a time is all the reader can recover from
    // these layouts.
    e.Ide.dEmi = DataHora(e.Ide.dEmi.Data());
    e.Ide.dSaiEnt = DataHora(e.Ide.dSaiEnt.Data());
    e.Ide.idDest = TIde{}.idDest;
    e.Ide.indFinal = TIde{}.indFinal;
    e.Ide.indPres = TIde{}.indPres;
  }
  // Without a dest group the recipient is a new one, except for indIEDest, where the reader
  // settles on non-contributor.
  if (!xml.contains(u8("<dest>"))) {
    e.Dest = TDest{};
    e.Dest.indIEDest = dfe::inNaoContribuinte;
  }
  // The position moves past each item, so the nth item of the document is held against the nth det
  // element. This relies on the writer keeping the items in order.
  qsizetype pos = 0;
  for (TDetCollectionItem& d : e.Det) {
    const qsizetype ini = xml.indexOf(u8("<det nItem="), pos);
    pos = xml.indexOf(u8("</det>"), ini);
    // The cut stops before the closing tag, so a group found in it belongs to this item and to no
    // other.
    const QString item = xml.mid(ini, pos - ini);
    ProdutoComoEscrito(d.Prod, Grupo(item, u8("prod")));
    const QString icms = Grupo(item, u8("ICMS"));
    const QString uf = Grupo(item, u8("ICMSUFDest"));
    // Each amount is judged by its own tag: one that was not written is expected as zero, even if
    // the document had a value.
    for (const auto& [tag, valor] : kValoresICMSUFDest)
      if (!uf.contains(u8("<") + u8(tag) + u8(">"))) d.Imposto.ICMSUFDest.*valor = Currency();
    // Looks inside the ICMS group alone. Tags such as vBC also occur in the other taxes and in the
    // totals, and a search of the whole item would take those for this group's.
    auto ausente = [&](const char* tag) { return !icms.contains(u8("<") + u8(tag) + u8(">")); };
    TICMS& i = d.Imposto.ICMS;
    // With no group at all the whole tax is as new. The continue matters: the values for absent
    // tags set further down hold only when the reader did find a group.
    if (icms.isEmpty()) {
      i = TICMS{};
      continue;
    }
    // A case may fill far more amounts than its group has tags for. Those the writer passed over
    // are set to zero here, as the reader cannot know them.
    for (const auto& [tag, valor] : kValoresICMS)
      if (ausente(tag)) i.*valor = Currency();
    SeAusente(icms, "UFST", i, &TICMS::UFST);
    SeAusente(icms, "cBenefRBC", i, &TICMS::cBenefRBC);
    SeAusente(icms, "motRedAdRem", i, &TICMS::motRedAdRem);
    SeAusente(icms, "indDeduzDeson", i, &TICMS::indDeduzDeson);
    // For the enumerated fields the reader marks an absent tag with an empty value of the type.
    // These are set by name because zeroing would pick the first real code or whatever a new group
    // starts with.
    if (ausente("orig")) i.orig = dfe::oeVazio;
    if (ausente("CST")) i.CST = dfe::cstVazio;
    if (ausente("CSOSN")) i.CSOSN = dfe::csosnVazio;
    if (ausente("modBC")) i.modBC = dbiNenhum;
    if (ausente("modBCST")) i.modBCST = dbisNenhum;
    if (ausente("motDesICMS")) i.motDesICMS = mdiNenhum;
    if (ausente("motDesICMSST")) i.motDesICMSST = mdiNenhum;
  }
  return e;
}

// These three bring the fillers to the one signature the cases need. NFCe ignores the version, so
// it is listed only with 400.
void NFCe(TNFe& d, int) { PreencherNFCeRestaurante(d); }
void RegimeNormal(TNFe& d, int v) { PreencherNFeRegimeNormal(d, v); }
// A model 55 document with one plain item taxed under CST 00. It is kept small so that a
// difference in a detail case points to the detail group added to it.
void Base(TNFe& d, int v) {
  PreencherDocumentoBase(d, v, 55);
  d.Emit.CRT = crtRegimeNormal;
  TDetCollectionItem& item = AdicionarItemSimples(d);
  item.Imposto.ICMS.CST = dfe::cst00;
}

// Builds 43 cases: three complete documents, then ten product details in each of four layouts. The
// older layouts are kept even where they have no place for a group, as leaving it out is also
// behaviour to check.
std::vector<CasoIdaVolta> casos() {
  std::vector<CasoIdaVolta> r = {{"NFCeRestaurante400", 400, NFCe},
                                 {"NFeRegimeNormal400", 400, RegimeNormal},
                                 {"NFeRegimeNormal310", 310, RegimeNormal}};
  // The first text goes into the test's name together with the version, as in "DI_310".
  const std::pair<const char*, void (*)(TProd&, int)> grupos[] = {
      {"NVE", ComNVE},         {"gCred", ComCredito}, {"DI", ComDI},   {"detExport", ComExportacao},
      {"rastro", ComRastro},   {"veicProd", ComVeiculo}, {"med", ComMedicamento}, {"arma", ComArma},
      {"comb", ComCombustivel}, {"GLP", ComGLP}};
  for (const int v : {200, 300, 310, 400})
    for (const auto& [nome, f] : grupos) r.push_back({std::string(nome) + "_" + std::to_string(v), v, Base, f});
  return r;
}

class IdaVoltaNFeR : public ::testing::TestWithParam<CasoIdaVolta> {};

// The document is filled, signed, written, read and written again. The equal text shows that the
// reader lost nothing the writer puts out, and the field comparison shows that each value landed
// in the right member.
TEST_P(IdaVoltaNFeR, MesmoTextoEMesmoDocumento) {
  const CasoIdaVolta& caso = GetParam();
  TNFe doc;
  caso.preencher(doc, caso.versao);
  if (caso.detalhe) caso.detalhe(doc.Det.Items(0).Prod, caso.versao);
  Assinar(doc);
  const QString xml = Escrever(doc);
  // Without this check a writer that left the protocol out would still pass, with the protocol
  // never read.
  ASSERT_TRUE(xml.contains(u8("<protNFe"))) << xml.toStdString();

  // KV_CORPUS_NFE=<folder> keeps each document there: the fuzz driver's seeds.
  if (const QString pasta = qEnvironmentVariable("KV_CORPUS_NFE"); !pasta.isEmpty()) {
    QFile f(QDir(pasta).filePath(QString::fromStdString(caso.nome) + u8(".xml")));
    // A folder that does not exist or cannot be written to fails the case here instead of leaving
    // the corpus incomplete without notice.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
  }

  TNFe lido = LerNFe(xml);
  // The second writing gets its own copy, so whatever the writer changes in it cannot reach the
  // document compared below.
  TNFe copia = lido;
  EXPECT_EQ(Escrever(copia), xml);

  // Field by field, group by group, so a difference names its group.
  const TNFe esperado = Esperado(doc, xml);
  EXPECT_EQ(lido.infNFe, esperado.infNFe);
  EXPECT_EQ(lido.Ide, esperado.Ide);
  EXPECT_EQ(lido.Emit, esperado.Emit);
  EXPECT_EQ(lido.Dest, esperado.Dest);
  // The counts must agree before the loop, which takes its bounds from one document and indexes
  // both.
  ASSERT_EQ(lido.Det.Count(), esperado.Det.Count());
  for (int i = 0; i < esperado.Det.Count(); ++i) {
    const TDetCollectionItem& a = lido.Det.Items(i);
    const TDetCollectionItem& b = esperado.Det.Items(i);
    EXPECT_EQ(a.Prod, b.Prod) << "item " << i + 1;
    // Goes from the narrow to the wide: the ICMS group, then all the taxes, then the item. The
    // first line to fail shows how deep the difference lies.
    EXPECT_EQ(a.Imposto.ICMS, b.Imposto.ICMS) << "item " << i + 1;
    EXPECT_EQ(a.Imposto, b.Imposto) << "item " << i + 1;
    EXPECT_EQ(a, b) << "item " << i + 1;
  }
  EXPECT_EQ(lido.Total, esperado.Total);
  EXPECT_EQ(lido.Transp, esperado.Transp);
  EXPECT_EQ(lido.pag, esperado.pag);
  EXPECT_EQ(lido.infNFeSupl, esperado.infNFeSupl);
  EXPECT_EQ(lido.signature, esperado.signature);
  EXPECT_EQ(lido.procNFe, esperado.procNFe);
  // The comparison of the whole document covers the groups that were not compared by name.
  EXPECT_EQ(lido, esperado);
}

INSTANTIATE_TEST_SUITE_P(Documentos, IdaVoltaNFeR, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<CasoIdaVolta>& p) { return p.param.nome; });

// ----------------------------------------------------------------- time zones

// A document of another state's issuer (its own offset) read here, at
// -03:00, and written again keeps every date-time at the offset it was read
// with: the same text, field by field the same document.
struct CasoFuso {
  std::string nome;
  int versao;
  void (*preencher)(TNFe&, int);
  const char* fuso;
};

// Twelve cases: four offsets for each of three documents. None of them is -03:00, so an offset
// replaced by the local one is bound to show.
std::vector<CasoFuso> casosFuso() {
  std::vector<CasoFuso> r;
  const std::pair<const char*, const char*> fusos[] = {
      {"Menos2", "-02:00"}, {"Menos4", "-04:00"}, {"Menos5", "-05:00"}, {"Utc", "+00:00"}};
  for (const auto& [nome, fuso] : fusos) {
    r.push_back({std::string("NFCe400_") + nome, 400, NFCe, fuso});  // discounts, retained ICMS-ST
    r.push_back({std::string("NFe400_") + nome, 400, RegimeNormal, fuso});  // ICMS-ST, exit date
    r.push_back({std::string("NFe310_") + nome, 310, RegimeNormal, fuso});
  }
  return r;
}

class IdaVoltaFuso : public ::testing::TestWithParam<CasoFuso> {};

// The issuer writes at its own offset, and the reader must keep that offset beside the clock time.
// The second writing, which is told no time zone, must then reproduce it.
TEST_P(IdaVoltaFuso, CadaDataHoraVoltaNoFusoEmQueFoiLida) {
  const CasoFuso& caso = GetParam();
  const QString fuso = u8(caso.fuso);
  TNFe doc;
  caso.preencher(doc, caso.versao);
  // Only model 55 gets an exit date, and the check on dhSaiEnt below has the same condition.
  if (doc.Ide.modelo == 55) doc.Ide.dSaiEnt = DataHora(2024, 5, 31, 16, 0, 0);
  // The contingency date and its reason are filled in so that the text has one more date-time to
  // carry the offset.
  doc.Ide.dhCont = DataHora(2024, 5, 31, 13, 0, 0);
  doc.Ide.xJust = u8("Falha de comunicacao com a SEFAZ autorizadora");
  Assinar(doc);
  // Written by the issuer at its own offset.
  QString original;
  {
    // A writer of its own is used in place of Escrever because the time zone has to be set before
    // the text is generated.
    Escritor e(doc);
    e.w.TimeZoneConf.setTimeZoneStr(fuso);
    e.w.Opcoes.GerarTagAssinatura = dfe::taSomenteSeAssinada;
    e.w.GerarXml();
    original = e.w.Gerador.ArquivoFormatoXML;
  }
  // Makes sure that the text really carries the issuer's offset. If it did not, the comparisons
  // that follow would prove nothing about time zones.
  for (const char* tag : {"dhEmi", "dhCont", "dhRecbto"}) EXPECT_EQ(FusoEscrito(original, tag), fuso) << tag;
  if (doc.Ide.modelo == 55) {
    EXPECT_EQ(FusoEscrito(original, "dhSaiEnt"), fuso);
  }

  TNFe lido = LerNFe(original);
  // The offset is kept apart from the time. A receipt at 14:05:09 with -05:00 is read as 14:05:09
  // and "-05:00", and not turned into 16:05:09 at -03:00.
  EXPECT_EQ(lido.Ide.FusoEmi, fuso);
  EXPECT_EQ(lido.Ide.dEmi, doc.Ide.dEmi);  // the wall clock as written, not moved
  EXPECT_EQ(lido.procNFe.FusoRecbto, fuso);
  // Here, at -03:00: the text comes back unchanged.
  TNFe copia = lido;
  // Since Escrever sets no offset, the one in the new text can come only from the document that
  // was read.
  const QString deNovo = Escrever(copia);
  EXPECT_EQ(deNovo, original);
  // And read again, the same document on every field.
  const TNFe relido = LerNFe(deNovo);
  EXPECT_EQ(relido.Ide, lido.Ide);
  EXPECT_EQ(relido.procNFe, lido.procNFe);
  // Reading, writing and reading again changes nothing, so a document can pass through here any
  // number of times.
  EXPECT_EQ(relido, lido);
  // The expected document takes its offsets from the original text, as doc itself was never given
  // them.
  const TNFe esperado = Esperado(doc, original);
  EXPECT_EQ(lido.Ide, esperado.Ide);
  ASSERT_EQ(lido.Det.Count(), esperado.Det.Count());
  for (int i = 0; i < esperado.Det.Count(); ++i) EXPECT_EQ(lido.Det.Items(i), esperado.Det.Items(i)) << "item " << i + 1;
  EXPECT_EQ(lido.Total, esperado.Total);
  EXPECT_EQ(lido, esperado);
}

INSTANTIATE_TEST_SUITE_P(Fusos, IdaVoltaFuso, ::testing::ValuesIn(casosFuso()),
                         [](const ::testing::TestParamInfo<CasoFuso>& p) { return p.param.nome; });

// ----------------------------------------------------------------- every ICMS group

struct CasoICMS {
  // Each case uses one of the two codes and leaves the other empty: CST under the normal regime,
  // CSOSN under the simplified one.
  std::string nome;
  int versao;
  TvvnCRT crt;
  dfe::TvvnCSTIcms cst;
  dfe::TvvnCSOSNIcms csosn;
};

// Gives 53 cases: 14 CSTs in 3.10, all 19 in 4.00, and the ten CSOSNs in both.
std::vector<CasoICMS> casosICMS() {
  using namespace dfe;
  std::vector<CasoICMS> r;
  const std::pair<const char*, TvvnCSTIcms> csts[] = {
      {"00", cst00},   {"10", cst10},   {"20", cst20}, {"30", cst30},         {"40", cst40},         {"41", cst41},
      {"50", cst50},   {"51", cst51},   {"60", cst60}, {"70", cst70},         {"90", cst90},         {"Part10", cstPart10},
      {"Part90", cstPart90}, {"Rep41", cstRep41}, {"Rep60", cstRep60}, {"02", cst02}, {"15", cst15}, {"53", cst53},
      {"61", cst61}};
  const std::pair<const char*, TvvnCSOSNIcms> csosns[] = {{"101", csosn101}, {"102", csosn102}, {"103", csosn103},
                                                         {"201", csosn201}, {"202", csosn202}, {"203", csosn203},
                                                         {"300", csosn300}, {"400", csosn400}, {"500", csosn500},
                                                         {"900", csosn900}};
  for (const int v : {310, 400}) {
    // Before 4.00 the single-phase CSTs have no group, and a 60 by
    // repetition is written as a plain 60: the text cannot tell it apart.
    for (const auto& [nome, cst] : csts)
      if (v >= 400 || (cst != cst02 && cst != cst15 && cst != cst53 && cst != cst61 && cst != cstRep60))
        r.push_back({std::string("CST") + nome + "_" + std::to_string(v), v, crtRegimeNormal, cst, csosnVazio});
    // The CSOSNs need no exception, so each runs in both layouts.
    for (const auto& [nome, csosn] : csosns)
      r.push_back({std::string("CSOSN") + nome + "_" + std::to_string(v), v, crtSimplesNacional, cstVazio, csosn});
  }
  return r;
}

class IdaVoltaICMS : public ::testing::TestWithParam<CasoICMS> {};

// The item has its ICMS data filled broadly and the code then decides which group is written. The
// test thus shows for each code that the tags of its group are read back, and that nothing else
// turns up.
TEST_P(IdaVoltaICMS, MesmoTextoEMesmoGrupo) {
  const CasoICMS& caso = GetParam();
  TNFe doc;
  PreencherDocumentoBase(doc, caso.versao, 55);
  doc.Emit.CRT = caso.crt;
  TICMS& i = AdicionarItemSimples(doc).Imposto.ICMS;
  PreencherICMSTudo(i);
  // The codes are set after the filling, so the case's choice is the one that stands.
  i.CST = caso.cst;
  i.CSOSN = caso.csosn;
  const QString xml = Escrever(doc);
  TNFe lido = LerNFe(xml);
  TNFe copia = lido;
  EXPECT_EQ(Escrever(copia), xml);
  const TNFe esperado = Esperado(doc, xml);
  // The ICMS group is compared first and its text is printed on failure, as the whole document
  // would bury the few tags that matter.
  EXPECT_EQ(lido.Det.Items(0).Imposto.ICMS, esperado.Det.Items(0).Imposto.ICMS) << Grupo(xml, u8("ICMS")).toStdString();
  EXPECT_EQ(lido, esperado);
}

INSTANTIATE_TEST_SUITE_P(Grupos, IdaVoltaICMS, ::testing::ValuesIn(casosICMS()),
                         [](const ::testing::TestParamInfo<CasoICMS>& p) { return p.param.nome; });

}  // namespace
