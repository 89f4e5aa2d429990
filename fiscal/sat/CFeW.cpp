/*
 * Turns one TCFe into the XML of a CF-e. GerarXml restarts the generator, opens CFe and infCFe and
 * calls the group writers one after another; they all append to the same Gerador, so the order of
 * the calls is the order of the tags. The mode it stores in ApenasTagsAplicacao is read by the
 * group writers, which skip single rows through Completo or leave out whole groups. Broken rules
 * gather in the generator's alert list, and the result is whether that list is empty. The
 * functions in escritaCFe at the end take the generator as a parameter, so the cancellation's
 * writer can use them as well.
 */
#include "fiscal/sat/CFeW.h"

#include "fiscal/dfe/Signature.h"
#include "fiscal/dfe/TextoXML.h"
#include "fiscal/dfe/Validacoes.h"
#include "fiscal/sat/CFeWApoio.h"

// Every group writer below mirrors its layout table: one generator call per
// row, in the row's order, with its id, tag, type, sizes, occurrence and
// description. A row written only in full mode, from or up to a layout
// version, or under a condition, gets the occurrence -1 otherwise (the
// generator skips it), so the condition stays on the row's own line.

namespace vvnCFe {

using namespace dfe;
using namespace escritaCFe;

// Holds a reference to the document, so AOwner must outlive the writer. Nothing is read from it
// here: each run sees the document as it is at that moment.
TCFeW::TCFeW(TCFe& AOwner) : CFe(AOwner) {
  Gerador.FIgnorarTagNivel = QStringLiteral("|?xml version|CFe xmlns|infCFe versao|obsCont|obsFisco|");
}

// An ID made of "CFe" and the key gives the same name as the key alone, since only digits are
// kept. An ID without digits gives just "-cfe.xml".
QString TCFeW::ObterNomeArquivo() const { return digitos(CFe.infCFe.ID) + QStringLiteral("-cfe.xml"); }

// Copies the options as they are now; a later change in the document reaches the writer only
// through another call. GerarXml does not call this, so it has to come before the run.
void TCFeW::AplicarOpcoesDoDocumento() {
  AplicarOpcoesTexto(Gerador, CFe);
  Opcoes.AjustarTagNro = CFe.AjustarTagNro;
}

// The tag doubles as the description of the alert.
void TCFeW::AlertaLista(const QString& ID, const QString& TAG, int quantidade, int maximo) {
  AlertarMaximo(Gerador, ID, TAG, TAG, quantidade, maximo);
}

// The mode goes into the member first, because Completo and the group writers read it from there
// and not from the parameter. It keeps its value after the run, until the next one sets it.
bool TCFeW::GerarXml(bool apenasTagsAplicacao) {
  ApenasTagsAplicacao = apenasTagsAplicacao;
  TGerador& g = Gerador;
  g.LayoutArquivoTXT.clear();
  g.Reiniciar();

  // The device's element id is "CFe" and the key, and its signature refers
  // to it; the model keeps the key's digits alone (what the reader leaves).
  const QString chave = digitos(CFe.infCFe.ID);
  // Without a key the id stays empty instead of becoming a bare "CFe", and the signature's
  // reference further down then stays empty too instead of becoming "#CFe".
  const QString id = chave.isEmpty() ? QString() : QStringLiteral("CFe") + chave;

  // Each attribute begins with its own space, because the text is joined directly to the tag name
  // infCFe. Only versaoDadosEnt is written in both modes; it is also the version that VersaoDesde
  // and VersaoAte compare, so it must be set before any run.
  QString atributos;
  if (!ApenasTagsAplicacao) atributos += QStringLiteral(" versao=\"") + CFe.infCFe.versao.Texto(2) + QLatin1Char('"');
  atributos += QStringLiteral(" versaoDadosEnt=\"") + CFe.infCFe.versaoDadosEnt.Texto(2) + QLatin1Char('"');
  if (!ApenasTagsAplicacao) {
    atributos += QStringLiteral(" versaoSB=\"") + PreencherComZeros(CFe.infCFe.versaoSB, 6) + QLatin1Char('"');
    atributos += QStringLiteral(" Id=\"") + EscaparXML(id) + QLatin1Char('"');
  }

  g.wGrupo(QStringLiteral("CFe"));
  // The attributes travel inside the tag text when the group is opened; it is closed further down
  // by its bare name.
  g.wGrupo(QStringLiteral("infCFe") + atributos, QStringLiteral("A01"));
  GerarIde();
  GerarEmit();
  GerarDest();
  GerarEntrega();
  GerarDet();
  GerarTotal();
  GerarPagto();
  GerarInfAdic();
  // From data layout 0.08 on, the observations are a part of infCFe itself and come from the
  // document's own list. Up to 0.07 GerarInfAdic writes them inside infAdic, from the list kept
  // there. The two version tests exclude each other, so at most one of the lists is written.
  if (VersaoDesde(kVersao008) && !ApenasTagsAplicacao) GerarObsFisco(CFe.obsFisco, "ZA01", "ZA02", "ZA03");
  g.wGrupo(QStringLiteral("/infCFe"));
  // The reference has to repeat the Id attribute with "#" in front, or the signature would not
  // point at infCFe. The block stands after infCFe is closed and before CFe is, and the option
  // decides whether it is written.
  GerarTagAssinatura(g, CFe.signature, Opcoes.GerarTagAssinatura, id.isEmpty() ? QString() : QLatin1Char('#') + id);
  g.wGrupo(QStringLiteral("/CFe"));
  // False does not mean that there is no XML: every group has been through the generator by now,
  // with or without alerts.
  return g.ListaDeAlertas.isEmpty();
}

// ------------------------------------------------------------------ ide

void TCFeW::GerarIde() {
  // In application mode three rows remain: CNPJ, signAC and numeroCaixa. The others pass through
  // Completo and are skipped, as the device fills them in.
  TGerador& g = Gerador;
  const Tide& ide = CFe.ide;
  g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
  g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, Completo(0), ide.cUF, QStringLiteral("Código IBGE da UF"));
  // The row's sizes can only tell that the code has two digits; this lookup tells whether it
  // belongs to a state. 35 is São Paulo and passes, 99 belongs to none. Application mode does
  // without the check because cUF is not written there.
  if (!ApenasTagsAplicacao && CodigoUFToSiglaUF(ide.cUF).isEmpty())
    g.wAlerta(QStringLiteral("B02"), QStringLiteral("cUF"), QStringLiteral("Código IBGE da UF"), kConteudoInvalido);
  g.wCampo(tcInt, QStringLiteral("B03"), QStringLiteral("cNF"), 6, 6, Completo(0), ide.cNF, QStringLiteral("Código numérico"));
  g.wCampo(tcInt, QStringLiteral("B04"), QStringLiteral("mod"), 2, 2, Completo(0), ide.modelo, QStringLiteral("Modelo"));
  g.wCampo(tcInt, QStringLiteral("B05"), QStringLiteral("nserieSAT"), 9, 9, Completo(0), ide.nserieSAT, QStringLiteral("Número de série do SAT"));
  g.wCampo(tcInt, QStringLiteral("B06"), QStringLiteral("nCFe"), 6, 6, Completo(0), ide.nCFe, QStringLiteral("Número do CF-e"));
  // The document keeps one date and time; the layout wants two rows. The reader does the reverse
  // and joins dEmi and hEmi into dhEmi.
  g.wCampo(tcDatCFe, QStringLiteral("B07"), QStringLiteral("dEmi"), 8, 8, Completo(0), ide.dEmi(), QStringLiteral("Data de emissão"));
  g.wCampo(tcHorCFe, QStringLiteral("B08"), QStringLiteral("hEmi"), 6, 6, Completo(0), ide.hEmi(), QStringLiteral("Hora de emissão"));
  g.wCampo(tcInt, QStringLiteral("B09"), QStringLiteral("cDV"), 1, 1, Completo(0), ide.cDV, QStringLiteral("Dígito verificador"));
  g.wCampo(tcStr, QStringLiteral("B10"), QStringLiteral("tpAmb"), 1, 1, Completo(0), TipoAmbienteToStr(ide.tpAmb), QStringLiteral("Tipo de ambiente"));
  g.wCampoCNPJCPF(QStringLiteral("B11"), QStringLiteral("B11"), ide.CNPJ, true, true);
  g.wCampo(tcStr, QStringLiteral("B12"), QStringLiteral("signAC"), 1, 344, 1, ide.signAC, QStringLiteral("Assinatura do aplicativo comercial"));
  g.wCampo(tcStr, QStringLiteral("B13"), QStringLiteral("assinaturaQRCODE"), 344, 344, Completo(0), ide.assinaturaQRCODE, QStringLiteral("Assinatura do QR Code"));
  g.wCampo(tcInt, QStringLiteral("B14"), QStringLiteral("numeroCaixa"), 3, 3, 1, ide.numeroCaixa, QStringLiteral("Número do caixa"));
  g.wGrupo(QStringLiteral("/ide"));
}

// ------------------------------------------------------------------ emit

void TCFeW::GerarEmit() {
  TGerador& g = Gerador;
  const TEmit& e = CFe.Emit;
  // Governs two rows: IM itself and cRegTribISSQN, which is written only for an issuer with a
  // municipal registration and a regime other than RTISSNenhum.
  const bool comIM = !emBranco(e.IM);
  g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
  g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02"), e.CNPJ, true, true);
  g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 1, 60, Completo(0), e.xNome, QStringLiteral("Razão social"));
  g.wCampo(tcStr, QStringLiteral("C04"), QStringLiteral("xFant"), 1, 60, Completo(0), e.xFant, QStringLiteral("Nome fantasia"));
  // The issuer's address is left to the device, so application mode drops the whole group here and
  // the rows of GerarEnderEmit need no condition of their own.
  if (!ApenasTagsAplicacao) GerarEnderEmit();
  // The device takes the registration as its digits in a field of twelve.
  QString ie = digitos(e.IE);
  // Pads on the right and does not cut: "123.456.78" is reduced to 12345678 and gets four spaces,
  // while a registration of twelve digits or more stays as it is. One without digits becomes
  // twelve spaces. The padding is part of the value and has to reach the XML, so keep the row's
  // type tcStrOrig.
  if (ie.size() < 12) ie = ie.leftJustified(12, QLatin1Char(' '));
  g.wCampo(tcStrOrig, QStringLiteral("C12"), QStringLiteral("IE"), 2, 14, 1, ie, QStringLiteral("Inscrição estadual"), false);
  g.wCampo(tcStr, QStringLiteral("C13"), QStringLiteral("IM"), 1, 15, se(comIM, 1), e.IM, QStringLiteral("Inscrição municipal"));
  // Application mode skips this row, but the regime still has to be set in the document:
  // GerarDetImpostoICMS reads it in both modes to choose between CST and CSOSN.
  g.wCampo(tcInt, QStringLiteral("C14"), QStringLiteral("cRegTrib"), 1, 1, Completo(1), RegTribToStr(e.cRegTrib), QStringLiteral("Regime tributário"));
  g.wCampo(tcInt, QStringLiteral("C15"), QStringLiteral("cRegTribISSQN"), 1, 1, se(comIM && e.cRegTribISSQN != RTISSNenhum, 1),
           RegTribISSQNToStr(e.cRegTribISSQN), QStringLiteral("Regime especial de tributação do ISSQN"));
  g.wCampo(tcStr, QStringLiteral("C16"), QStringLiteral("indRatISSQN"), 1, 1, 1, indRatISSQNToStr(e.indRatISSQN), QStringLiteral("Indicador de rateio do ISSQN"));
  g.wGrupo(QStringLiteral("/emit"));
}

void TCFeW::GerarEnderEmit() {
  TGerador& g = Gerador;
  const TenderEmit& a = CFe.Emit.EnderEmit;
  g.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
  g.wCampo(tcStr, QStringLiteral("C06"), QStringLiteral("xLgr"), 2, 60, 0, a.xLgr, QStringLiteral("Logradouro"));
  // AjustarTagNro acts on this number and on the one of the delivery address, so both follow the
  // same option.
  g.wCampo(tcStr, QStringLiteral("C07"), QStringLiteral("nro"), 1, 60, 0, AjustarNumeroEndereco(Opcoes.AjustarTagNro, a.nro), QStringLiteral("Número"));
  g.wCampo(tcStr, QStringLiteral("C08"), QStringLiteral("xCpl"), 1, 60, 0, a.xCpl, QStringLiteral("Complemento"));
  g.wCampo(tcStr, QStringLiteral("C09"), QStringLiteral("xBairro"), 2, 60, 0, a.xBairro, QStringLiteral("Bairro"));
  g.wCampo(tcStr, QStringLiteral("C10"), QStringLiteral("xMun"), 2, 60, 0, a.xMun, QStringLiteral("Município"));
  g.wCampo(tcInt, QStringLiteral("C11"), QStringLiteral("CEP"), 8, 8, 0, a.CEP, QStringLiteral("CEP"));
  g.wGrupo(QStringLiteral("/enderEmit"));
}

// ------------------------------------------------------------------ dest, entrega

void TCFeW::GerarDest() {
  // There is no test for content here: a sale without an identified buyer still gets its dest
  // group, whereas entrega is left out when it is blank.
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("dest"), QStringLiteral("E01"));
  g.wCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), CFe.Dest.CNPJCPF, false, true);
  g.wCampo(tcStr, QStringLiteral("E04"), QStringLiteral("xNome"), 1, 60, 0, CFe.Dest.xNome, QStringLiteral("Nome do destinatário"));
  g.wGrupo(QStringLiteral("/dest"));
}

void TCFeW::GerarEntrega() {
  const TEntrega& en = CFe.Entrega;
  // The group is left out only when all six fields are blank. A single filled one, say the UF,
  // opens it, and then street, number, district, city and UF are all required rows; xCpl alone
  // stays optional. The return comes before the group is opened, so nothing is left to close.
  if (emBranco(en.xLgr) && emBranco(en.nro) && emBranco(en.xCpl) && emBranco(en.xBairro) && emBranco(en.xMun) &&
      emBranco(en.UF))
    return;
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("entrega"), QStringLiteral("G01"));
  g.wCampo(tcStr, QStringLiteral("G02"), QStringLiteral("xLgr"), 2, 60, 1, en.xLgr, QStringLiteral("Logradouro"));
  g.wCampo(tcStr, QStringLiteral("G03"), QStringLiteral("nro"), 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro, en.nro), QStringLiteral("Número"));
  g.wCampo(tcStr, QStringLiteral("G04"), QStringLiteral("xCpl"), 1, 60, 0, en.xCpl, QStringLiteral("Complemento"));
  g.wCampo(tcStr, QStringLiteral("G05"), QStringLiteral("xBairro"), 1, 60, 1, en.xBairro, QStringLiteral("Bairro"));
  g.wCampo(tcStr, QStringLiteral("G06"), QStringLiteral("xMun"), 2, 60, 1, en.xMun, QStringLiteral("Município"));
  g.wCampo(tcStr, QStringLiteral("G07"), QStringLiteral("UF"), 2, 2, 1, en.UF, QStringLiteral("Sigla da UF"));
  // Two letters satisfy the row's sizes without being a state, so the lookup is made as well; a
  // result below 0 means that no state has these letters.
  if (SiglaUFToCodigoUF(TrimControle(en.UF)) < 0)
    g.wAlerta(QStringLiteral("G07"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"), kConteudoInvalido);
  g.wGrupo(QStringLiteral("/entrega"));
}

// ------------------------------------------------------------------ total, pgto

void TCFeW::GerarTotal() {
  TGerador& g = Gerador;
  const TTotal& t = CFe.Total;
  g.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));

  const TICMSTot& i = t.ICMSTot;
  // The group is written complete or not at all. One total above zero is enough to bring all eight
  // rows, zeros included, since each has occurrence 1: with only vProd at 10.00, the other seven
  // are written as zero. A negative total does not open the group.
  const bool comICMSTot = positivo(i.vICMS) || positivo(i.vProd) || positivo(i.vDesc) || positivo(i.vPIS) ||
                          positivo(i.vCOFINS) || positivo(i.vPISST) || positivo(i.vCOFINSST) || positivo(i.vOutro);
  if (!ApenasTagsAplicacao && comICMSTot) {
    g.wGrupo(QStringLiteral("ICMSTot"), QStringLiteral("W02"));
    g.wCampo(tcDe2, QStringLiteral("W03"), QStringLiteral("vICMS"), 3, 15, 1, i.vICMS, QStringLiteral("Valor total do ICMS"));
    g.wCampo(tcDe2, QStringLiteral("W04"), QStringLiteral("vProd"), 3, 15, 1, i.vProd, QStringLiteral("Valor total dos produtos"));
    g.wCampo(tcDe2, QStringLiteral("W05"), QStringLiteral("vDesc"), 3, 15, 1, i.vDesc, QStringLiteral("Valor total dos descontos"));
    g.wCampo(tcDe2, QStringLiteral("W06"), QStringLiteral("vPIS"), 3, 15, 1, i.vPIS, QStringLiteral("Valor total do PIS"));
    g.wCampo(tcDe2, QStringLiteral("W07"), QStringLiteral("vCOFINS"), 3, 15, 1, i.vCOFINS, QStringLiteral("Valor total da COFINS"));
    g.wCampo(tcDe2, QStringLiteral("W08"), QStringLiteral("vPISST"), 3, 15, 1, i.vPISST, QStringLiteral("Valor total do PIS ST"));
    g.wCampo(tcDe2, QStringLiteral("W09"), QStringLiteral("vCOFINSST"), 3, 15, 1, i.vCOFINSST, QStringLiteral("Valor total da COFINS ST"));
    g.wCampo(tcDe2, QStringLiteral("W10"), QStringLiteral("vOutro"), 3, 15, 1, i.vOutro, QStringLiteral("Outras despesas"));
    g.wGrupo(QStringLiteral("/ICMSTot"));
  }
  // Belongs to total itself and stands between the two groups of totals, so it does not depend on
  // either of them being written.
  g.wCampo(tcDe2, QStringLiteral("W11"), QStringLiteral("vCFe"), 3, 15, Completo(1), t.vCFe, QStringLiteral("Valor total do CF-e"));

  const TISSQNtot& s = t.ISSQNtot;
  // The same rule as for ICMSTot: a sale of goods alone, with all service totals at zero, has no
  // ISSQNtot.
  const bool comISSQNtot = positivo(s.vBC) || positivo(s.vISS) || positivo(s.vPIS) || positivo(s.vCOFINS) ||
                           positivo(s.vPISST) || positivo(s.vCOFINSST);
  if (!ApenasTagsAplicacao && comISSQNtot) {
    g.wGrupo(QStringLiteral("ISSQNtot"), QStringLiteral("W12"));
    g.wCampo(tcDe2, QStringLiteral("W13"), QStringLiteral("vBC"), 3, 15, 1, s.vBC, QStringLiteral("Base de cálculo do ISSQN"));
    g.wCampo(tcDe2, QStringLiteral("W14"), QStringLiteral("vISS"), 3, 15, 1, s.vISS, QStringLiteral("Valor total do ISSQN"));
    g.wCampo(tcDe2, QStringLiteral("W15"), QStringLiteral("vPIS"), 3, 15, 1, s.vPIS, QStringLiteral("Valor do PIS sobre serviços"));
    g.wCampo(tcDe2, QStringLiteral("W16"), QStringLiteral("vCOFINS"), 3, 15, 1, s.vCOFINS, QStringLiteral("Valor da COFINS sobre serviços"));
    g.wCampo(tcDe2, QStringLiteral("W17"), QStringLiteral("vPISST"), 3, 15, 1, s.vPISST, QStringLiteral("Valor do PIS ST sobre serviços"));
    g.wCampo(tcDe2, QStringLiteral("W18"), QStringLiteral("vCOFINSST"), 3, 15, 1, s.vCOFINSST, QStringLiteral("Valor da COFINS ST sobre serviços"));
    g.wGrupo(QStringLiteral("/ISSQNtot"));
  }

  const TDescAcrEntr& d = t.DescAcrEntr;
  // These are the point of sale's own figures, so the group appears in both modes. Its rows are
  // optional: a discount of 5.00 with no surcharge gives a group with vDescSubtot alone.
  if (positivo(d.vDescSubtot) || positivo(d.vAcresSubtot)) {
    g.wGrupo(QStringLiteral("DescAcrEntr"), QStringLiteral("W19"));
    g.wCampo(tcDe2, QStringLiteral("W20"), QStringLiteral("vDescSubtot"), 3, 15, 0, d.vDescSubtot, QStringLiteral("Desconto sobre o subtotal"));
    g.wCampo(tcDe2, QStringLiteral("W21"), QStringLiteral("vAcresSubtot"), 3, 15, 0, d.vAcresSubtot, QStringLiteral("Acréscimo sobre o subtotal"));
    g.wGrupo(QStringLiteral("/DescAcrEntr"));
  }
  // Required in both modes, so a zero is written too, unlike vItem12741 of an item, which is
  // optional.
  g.wCampo(tcDe2, QStringLiteral("W22"), QStringLiteral("vCFeLei12741"), 3, 15, 1, t.vCFeLei12741, QStringLiteral("Tributos aproximados do CF-e"));
  g.wGrupo(QStringLiteral("/total"));
}

void TCFeW::GerarPagto() {
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("pgto"), QStringLiteral("WA01"));
  // The limit is reported, not enforced: an eleventh payment raises the alert and is still written
  // by the loop below.
  AlertaLista(QStringLiteral("WA02"), QStringLiteral("MP"), CFe.Pagto.Count(), 10);
  for (const TMPCollectionItem& mp : CFe.Pagto) {
    g.wGrupo(QStringLiteral("MP"), QStringLiteral("WA02"));
    g.wCampo(tcStr, QStringLiteral("WA03"), QStringLiteral("cMP"), 2, 2, 0, CodigoMPToStr(mp.cMP), QStringLiteral("Código do meio de pagamento"));
    g.wCampo(tcDe2, QStringLiteral("WA04"), QStringLiteral("vMP"), 3, 15, 1, mp.vMP, QStringLiteral("Valor do meio de pagamento"));
    g.wCampo(tcInt, QStringLiteral("WA05"), QStringLiteral("cAdmC"), 3, 3, 0, mp.cAdmC, QStringLiteral("Credenciadora do cartão"));
    // Comes before vTroco in spite of its higher id, because it belongs to each MP while vTroco
    // belongs to pgto. Below layout 0.09 the row is skipped.
    g.wCampo(tcStr, QStringLiteral("WA07"), QStringLiteral("cAut"), 1, 20, se(VersaoDesde(kVersao009), 0), mp.cAut, QStringLiteral("Código de autorização"));
    g.wGrupo(QStringLiteral("/MP"));
  }
  g.wCampo(tcDe2, QStringLiteral("WA06"), QStringLiteral("vTroco"), 3, 15, Completo(1), CFe.Pagto.vTroco, QStringLiteral("Troco"));
  g.wGrupo(QStringLiteral("/pgto"));
}

// ------------------------------------------------------------------ infAdic, obsFisco

void TCFeW::GerarInfAdic() {
  const TInfAdic& a = CFe.InfAdic;
  // A blank infCpl alone is no reason to leave: up to layout 0.07 the observations are written
  // inside this group too.
  if (emBranco(a.infCpl) && a.obsFisco.Count() == 0) return;
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
  {
    // The consumer's text keeps its own spacing.
    struct Restaura {
      // The destructor puts the option back when the block ends, also when wCampo throws. Without
      // it, the fields written later would go on keeping their spacing. The old value is taken
      // when restaura is built, so that has to stay above the assignment, and the block has to end
      // before the observations are written.
      TGerador& g;
      bool antes;
      ~Restaura() { g.Opcoes.RetirarEspacos = antes; }
    } restaura{g, g.Opcoes.RetirarEspacos};
    g.Opcoes.RetirarEspacos = false;
    g.wCampo(tcStr, QStringLiteral("Z02"), QStringLiteral("infCpl"), 1, 5000, 0, a.infCpl, QStringLiteral("Informações complementares"));
  }
  if (VersaoAte(kVersao007) && !ApenasTagsAplicacao) GerarObsFisco(a.obsFisco, "Z03", "Z04", "Z05");
  g.wGrupo(QStringLiteral("/infAdic"));
}

// Adds the sale's fixed descriptions to the ids. Only the ids differ between the list in infAdic
// (Z03 to Z05) and the one in infCFe (ZA01 to ZA03).
void TCFeW::GerarObsFisco(const TobsFiscoCollection& lista, const char* idLista, const char* idGrupo,
                          const char* idTexto) {
  EscreverObsFisco(Gerador, lista,
                   {idLista, "obsFisco", idGrupo, "Identificação do campo", idTexto, "Conteúdo do campo"});
}

// ------------------------------------------------------------------ shared with the cancellation

namespace escritaCFe {

// A count equal to the maximum passes. With 11 entries against 10 the message ends in "Máximo 10".
void AlertarMaximo(TGerador& g, const QString& ID, const QString& TAG, const QString& descricao, int quantidade,
                   int maximo) {
  if (quantidade > maximo) g.wAlerta(ID, TAG, descricao, kMaximoOcorrencias + QString::number(maximo));
}

void EscreverObsFisco(TGerador& g, const TobsFiscoCollection& lista, const TextosObsFisco& t) {
  const QString grupo = QString::fromUtf8(t.idGrupo);
  const QString descricaoCampo = QString::fromUtf8(t.descricaoCampo);
  // Raised once for the list, before its entries; those beyond the tenth are written like the
  // others.
  AlertarMaximo(g, QString::fromUtf8(t.idLista), QStringLiteral("obsFisco"), QString::fromUtf8(t.descricaoLista),
                lista.Count(), 10);
  for (const TobsFiscoCollectionItem& obs : lista) {
    // Trimmed before it is measured, so surrounding blanks do not count and a name made only of
    // blanks is taken as empty. The size is that of the unescaped text: "A&B" counts as three
    // characters even though the ampersand grows when written.
    const QString campo = TrimControle(obs.xCampo);
    g.wGrupo(QStringLiteral("obsFisco xCampo=\"") + EscaparXML(campo) + QLatin1Char('"'), grupo);
    // An attribute is part of the group's tag and does not pass through wCampo, so its size limits
    // have to be checked by hand. The name is written uncut in either case.
    if (campo.size() > 20)
      g.wAlerta(grupo, QStringLiteral("xCampo"), descricaoCampo, QStringLiteral("Tamanho maior que o máximo permitido"));
    if (campo.isEmpty())
      g.wAlerta(grupo, QStringLiteral("xCampo"), descricaoCampo, QStringLiteral("Nenhum valor informado"));
    g.wCampo(tcStr, t.idTexto, QStringLiteral("xTexto"), 1, 60, 1, obs.xTexto, t.descricaoTexto);
    g.wGrupo(QStringLiteral("/obsFisco"));
  }
}

}  // namespace escritaCFe

}  // namespace vvnCFe
