// The NF-e INI form: an item's tax sections and the document's closing
// groups (totals, transport, billing, payment, additional information,
// export, purchase, sugar cane, technical contact, protocol). Every section
// is a table walked by the form's one reader and writer; what follows the
// tables is only each group's presence test and writer condition.
#include "fiscal/nfe/NFeIniCampos.h"

namespace vvnNFe {

namespace {

// Item("ICMS", 7) gives "ICMS007". The item number is always three digits, and the reader and the
// writer both build their tax section names here, so the width has to change for both or for
// neither.
QString Item(const char* prefixo, int n) { return Numerada(Prefixo(prefixo), n, 3); }

// Whether the section's CST is a code the table knows; only then are the
// other keys of the section read.
template <class E, std::size_t N>
bool CodigoConhecido(const SecaoIni& s, const CodigoEnum<E> (&tabela)[N]) {
  // Only the ok flag of the lookup matters; the converted value is dropped, because LerCampos
  // converts the CST again when it reads the table. An absent CST is looked up as an empty text,
  // so the answer then depends on whether the table lists an empty code. The callers in
  // LerImpostosItemIni test Presente first and never get here without a CST.
  bool ok = false;
  dfe::StrToEnumerado(ok, s.Primeira({"CST"}).value_or(QString()), tabela);
  return ok;
}

// Reads the CST (the table's first field) and, when its code is known, the rest.
template <class T, class E, std::size_t N>
void LerComCST(const SecaoIni& s, const std::vector<CampoIni<T>>& campos, const CodigoEnum<E> (&tabela)[N], T& grupo,
               const ContextoIni& contexto) {
  // With a known code the whole table is walked, so every key the section leaves out is set to its
  // default and does not keep the value the group held before.
  if (CodigoConhecido(s, tabela)) {
    LerCampos(s, campos, grupo, contexto);
    return;
  }
  // Takes the first row by position, so a table passed here must not be empty and must keep its
  // CST row first; a row put before it would be read in its place. With an unknown code such as
  // "XX" the CST becomes the table's first value, and the group's other fields stay as the model
  // had them.
  const std::vector<CampoIni<T>> soCST(campos.begin(), campos.begin() + 1);
  LerCampos(s, soCST, grupo, contexto);
}

// ------------------------------------------------------------ item taxes

const std::vector<CampoIni<TICMS>>& CamposICMS() {
  using I = TICMS;
  // Built once, on the first call, and shared from then on. The row order is also the order in
  // which the writer writes the keys. An empty default on a decimal row means 0: a key that is
  // absent overwrites the field with 0 instead of leaving it. CST and CSOSN are separate rows,
  // both read and both written, so a section that carries just a CSOSN also sets the CST, to its
  // default "00".
  static const std::vector<CampoIni<I>> t = {
      IniCodigo<I>({"orig", "Origem"}, "0", "orig", dfe::tabOrigemMercadoria, &I::orig),
      // Written as the reader knows it: the partition and repass variants
      // keep their own codes ("10part", "41rep"), or they would come back as
      // the plain situation and lose their group.
      IniCodigo<I>({"CST"}, "00", "CST", dfe::tabCSTIcmsLeitura, &I::CST),
      IniCodigo<I>({"CSOSN"}, "", "CSOSN", dfe::tabCSOSNIcms, &I::CSOSN),
      IniCodigo<I>({"modBC", "Modalidade"}, "0", "modBC", tabDeterminacaoBaseIcms, &I::modBC),
      Ini<I>({"pRedBC", "PercentualReducao"}, "", "pRedBC", &I::pRedBC),
      Ini<I>({"cBenefRBC"}, "", "cBenefRBC", &I::cBenefRBC),
      Ini<I>({"vBC", "ValorBase"}, "", "vBC", &I::vBC),
      Ini<I>({"pICMS", "Aliquota"}, "", "pICMS", &I::pICMS),
      Ini<I>({"vICMS", "Valor"}, "", "vICMS", &I::vICMS),
      Ini<I>({"vBCFCP", "ValorBaseFCP"}, "", "vBCFCP", &I::vBCFCP),
      Ini<I>({"pFCP", "PercentualFCP"}, "", "pFCP", &I::pFCP),
      Ini<I>({"vFCP", "ValorFCP"}, "", "vFCP", &I::vFCP),
      IniCodigo<I>({"modBCST", "ModalidadeST"}, "0", "modBCST", tabDeterminacaoBaseIcmsST, &I::modBCST),
      Ini<I>({"pMVAST", "PercentualMargemST"}, "", "pMVAST", &I::pMVAST),
      Ini<I>({"pRedBCST", "PercentualReducaoST"}, "", "pRedBCST", &I::pRedBCST),
      Ini<I>({"vBCST", "ValorBaseST"}, "", "vBCST", &I::vBCST),
      Ini<I>({"pICMSST", "AliquotaST"}, "", "pICMSST", &I::pICMSST),
      Ini<I>({"vICMSST", "ValorST"}, "", "vICMSST", &I::vICMSST),
      Ini<I>({"vBCFCPST", "ValorBaseFCPST"}, "", "vBCFCPST", &I::vBCFCPST),
      Ini<I>({"pFCPST", "PercentualFCPST"}, "", "pFCPST", &I::pFCPST),
      Ini<I>({"vFCPST", "ValorFCPST"}, "", "vFCPST", &I::vFCPST),
      Ini<I>({"UFST"}, "", "UFST", &I::UFST),
      Ini<I>({"pBCOp"}, "", "pBCOp", &I::pBCOp),
      Ini<I>({"vBCSTRet"}, "", "vBCSTRet", &I::vBCSTRet),
      Ini<I>({"pST"}, "", "pST", &I::pST),
      Ini<I>({"vICMSSTRet"}, "", "vICMSSTRet", &I::vICMSSTRet),
      Ini<I>({"vBCFCPSTRet", "ValorBaseFCPSTRes"}, "", "vBCFCPSTRet", &I::vBCFCPSTRet),
      Ini<I>({"pFCPSTRet", "PercentualFCPSTRet"}, "", "pFCPSTRet", &I::pFCPSTRet),
      Ini<I>({"vFCPSTRet", "ValorFCPSTRet"}, "", "vFCPSTRet", &I::vFCPSTRet),
      IniCodigo<I>({"motDesICMS"}, "0", "motDesICMS", tabMotivoDesoneracaoICMS, &I::motDesICMS),
      Ini<I>({"pCredSN"}, "", "pCredSN", &I::pCredSN),
      Ini<I>({"vCredICMSSN"}, "", "vCredICMSSN", &I::vCredICMSSN),
      Ini<I>({"vBCSTDest"}, "", "vBCSTDest", &I::vBCSTDest),
      Ini<I>({"vICMSSTDest"}, "", "vICMSSTDest", &I::vICMSSTDest),
      Ini<I>({"vICMSDeson"}, "", "vICMSDeson", &I::vICMSDeson),
      Ini<I>({"vICMSOp"}, "", "vICMSOp", &I::vICMSOp),
      Ini<I>({"pDif"}, "", "pDif", &I::pDif),
      Ini<I>({"vICMSDif"}, "", "vICMSDif", &I::vICMSDif),
      Ini<I>({"pRedBCEfet"}, "", "pRedBCEfet", &I::pRedBCEfet),
      Ini<I>({"vBCEfet"}, "", "vBCEfet", &I::vBCEfet),
      Ini<I>({"pICMSEfet"}, "", "pICMSEfet", &I::pICMSEfet),
      Ini<I>({"vICMSEfet"}, "", "vICMSEfet", &I::vICMSEfet),
      Ini<I>({"vICMSSubstituto"}, "", "vICMSSubstituto", &I::vICMSSubstituto),
      Ini<I>({"vICMSSTDeson"}, "", "vICMSSTDeson", &I::vICMSSTDeson),
      IniCodigo<I>({"motDesICMSST"}, "0", "motDesICMSST", tabMotivoDesoneracaoICMS, &I::motDesICMSST),
      Ini<I>({"pFCPDif"}, "", "pFCPDif", &I::pFCPDif),
      Ini<I>({"vFCPDif"}, "", "vFCPDif", &I::vFCPDif),
      Ini<I>({"vFCPEfet"}, "", "vFCPEfet", &I::vFCPEfet),
      Ini<I>({"adRemICMS"}, "", "adRemICMS", &I::adRemICMS),
      Ini<I>({"vICMSMono"}, "", "vICMSMono", &I::vICMSMono),
      Ini<I>({"adRemICMSReten"}, "", "adRemICMSReten", &I::adRemICMSReten),
      Ini<I>({"vICMSMonoReten"}, "", "vICMSMonoReten", &I::vICMSMonoReten),
      Ini<I>({"vICMSMonoDif"}, "", "vICMSMonoDif", &I::vICMSMonoDif),
      Ini<I>({"adRemICMSRet"}, "", "adRemICMSRet", &I::adRemICMSRet),
      Ini<I>({"vICMSMonoRet"}, "", "vICMSMonoRet", &I::vICMSMonoRet),
      Ini<I>({"qBCMono"}, "", "qBCMono", &I::qBCMono),
      Ini<I>({"qBCMonoReten"}, "", "qBCMonoReten", &I::qBCMonoReten),
      Ini<I>({"pRedAdRem"}, "", "pRedAdRem", &I::pRedAdRem),
      IniCodigo<I>({"motRedAdRem"}, "0", "motRedAdRem", tabMotRedAdRem, &I::motRedAdRem),
      Ini<I>({"qBCMonoRet"}, "", "qBCMonoRet", &I::qBCMonoRet),
      Ini<I>({"vICMSMonoOp"}, "", "vICMSMonoOp", &I::vICMSMonoOp),
      IniCodigo<I>({"indDeduzDeson"}, "", "indDeduzDeson", dfe::tabIndicadorEx, &I::indDeduzDeson),
  };
  return t;
}

// Each row has a single key, the same for reading and writing, with no older name. The reader
// decides on vBCUFDest alone whether the group is there, so that row must go on being written for
// the group to come back.
const std::vector<CampoIni<TICMSUFDest>>& CamposICMSUFDest() {
  using U = TICMSUFDest;
  static const std::vector<CampoIni<U>> t = {
      Ini<U>({"vBCUFDest"}, "", "vBCUFDest", &U::vBCUFDest),
      Ini<U>({"vBCFCPUFDest"}, "", "vBCFCPUFDest", &U::vBCFCPUFDest),
      Ini<U>({"pICMSUFDest"}, "", "pICMSUFDest", &U::pICMSUFDest),
      Ini<U>({"pICMSInter"}, "", "pICMSInter", &U::pICMSInter),
      Ini<U>({"pICMSInterPart"}, "", "pICMSInterPart", &U::pICMSInterPart),
      Ini<U>({"vICMSUFDest"}, "", "vICMSUFDest", &U::vICMSUFDest),
      Ini<U>({"vICMSUFRemet"}, "", "vICMSUFRemet", &U::vICMSUFRemet),
      Ini<U>({"pFCPUFDest"}, "", "pFCPUFDest", &U::pFCPUFDest),
      Ini<U>({"vFCPUFDest"}, "", "vFCPUFDest", &U::vFCPUFDest),
  };
  return t;
}

// The CST comes first: the rest of the section is read only under a known code.
const std::vector<CampoIni<TIPI>>& CamposIPI() {
  using I = TIPI;
  // The base with its rate (vBC, pIPI) and the quantity with its unit value (qUnid, vUnid) are all
  // written whatever the CST is. PIS and COFINS differ here: their rows carry a writer condition
  // that depends on the code.
  static const std::vector<CampoIni<I>> t = {
      IniCodigo<I>({"CST"}, "", "CST", tabCSTIPI, &I::CST),
      Ini<I>({"cEnq", "CodigoEnquadramento"}, "", "cEnq", &I::cEnq),
      Ini<I>({"clEnq", "ClasseEnquadramento"}, "", "clEnq", &I::clEnq),
      Ini<I>({"CNPJProd", "CNPJProdutor"}, "", "CNPJProd", &I::CNPJProd),
      Ini<I>({"cSelo", "CodigoSeloIPI"}, "", "cSelo", &I::cSelo),
      Ini<I>({"qSelo", "QuantidadeSelos"}, "", "qSelo", &I::qSelo),
      Ini<I>({"vBC", "ValorBase"}, "", "vBC", &I::vBC),
      Ini<I>({"qUnid", "Quantidade"}, "", "qUnid", &I::qUnid),
      Ini<I>({"vUnid", "ValorUnidade"}, "", "vUnid", &I::vUnid),
      Ini<I>({"pIPI", "Aliquota"}, "", "pIPI", &I::pIPI),
      Ini<I>({"vIPI", "Valor"}, "", "vIPI", &I::vIPI),
  };
  return t;
}

const std::vector<CampoIni<TII>>& CamposII() {
  using I = TII;
  // The base is read as "vBC" and written as "vBc". Reading back what was written relies on the
  // INI object matching key names without regard to case, as other tables of this form do too.
  static const std::vector<CampoIni<I>> t = {
      Ini<I>({"vBC", "ValorBase"}, "", "vBc", &I::vBc),
      Ini<I>({"vDespAdu", "ValorDespAduaneiras"}, "", "vDespAdu", &I::vDespAdu),
      Ini<I>({"vII", "ValorII"}, "", "vII", &I::vII),
      Ini<I>({"vIOF", "ValorIOF"}, "", "vIOF", &I::vIOF),
  };
  return t;
}

// PIS and COFINS write, after the CST, only the keys of its way of
// computing: by rate on a base (01, 02), by quantity (03), both (99).
enum class CalculoPis { Nenhum, Aliquota, Quantidade, Ambos };

// Compares the code's text and not an enumeration value, so that one function serves both the PIS
// and the COFINS enumerations. The match is exact: "01" gives Aliquota, while "1" or "07" gives
// Nenhum, and then the CST is the one key written.
CalculoPis CalculoDoCST(const QString& cst) {
  if (cst == QLatin1String("01") || cst == QLatin1String("02")) return CalculoPis::Aliquota;
  if (cst == QLatin1String("03")) return CalculoPis::Quantidade;
  if (cst == QLatin1String("99")) return CalculoPis::Ambos;
  return CalculoPis::Nenhum;
}

// Builds the table for both TPIS and TCOFINS, which share the member names CST, vBC, qBCProd and
// vAliqProd and differ in the rate and value members, passed in as member pointers with their key
// names. The CST row must stay first, because LerComCST reads that row alone when the code is
// unknown.
template <class T, std::size_t N, class C>
std::vector<CampoIni<T>> CamposPisCofins(const CodigoEnum<C> (&tabela)[N], const char* aliquota, Currency T::*pAliq,
                                         const char* valor, Currency T::*vValor) {
  // A pointer to the array, not to its first element, keeps the size N in the type, which
  // EnumeradoToStr is given. The closures copy this pointer and outlive the call inside the
  // returned rows, so the table itself must live as long as they do; a local array would leave
  // them dangling.
  const CodigoEnum<C>(*tab)[N] = &tabela;
  const auto cst = [tab](const T& t) { return CalculoDoCST(dfe::EnumeradoToStr(t.CST, *tab)); };
  // The three conditions steer the writer alone; the reader takes every key that is present,
  // whatever the code. For PIS, "01" writes CST, vBC, pPIS and vPIS; "03" writes CST, qBCProd,
  // vAliqProd and vPIS; "99" writes all six; any code outside these four writes just the CST.
  const auto naBase = [cst](const T& t) { return cst(t) == CalculoPis::Aliquota || cst(t) == CalculoPis::Ambos; };
  const auto naQuantidade = [cst](const T& t) {
    return cst(t) == CalculoPis::Quantidade || cst(t) == CalculoPis::Ambos;
  };
  const auto comValor = [cst](const T& t) { return cst(t) != CalculoPis::Nenhum; };
  // The key name arrives as a parameter, so it is added to the row afterwards, at the front, to
  // win over the older name. For PIS the reader's keys become {"pPIS", "Aliquota"}: with both
  // present, pPIS gives the value. The value row below is built the same way.
  CampoIni<T> pAl = Ini<T>({"Aliquota"}, "", aliquota, pAliq);
  pAl.chaves.insert(pAl.chaves.begin(), aliquota);
  CampoIni<T> vVal = Ini<T>({"Valor"}, "", valor, vValor);
  vVal.chaves.insert(vVal.chaves.begin(), valor);
  return {
      IniCodigo<T>({"CST"}, "", "CST", tabela, &T::CST),
      Ini<T>({"vBC", "ValorBase"}, "", "vBC", &T::vBC).Se(naBase),
      pAl.Se(naBase),
      Ini<T>({"qBCProd", "Quantidade"}, "", "qBCProd", &T::qBCProd).Se(naQuantidade),
      Ini<T>({"vAliqProd", "ValorAliquota"}, "", "vAliqProd", &T::vAliqProd).Se(naQuantidade),
      vVal.Se(comValor),
  };
}

const std::vector<CampoIni<TPIS>>& CamposPIS() {
  // The table returned by value is kept in a static, so the closures and key vectors are built on
  // the first item read or written and not again for each item.
  static const std::vector<CampoIni<TPIS>> t =
      CamposPisCofins<TPIS>(dfe::tabCstPis, "pPIS", &TPIS::pPIS, "vPIS", &TPIS::vPIS);
  return t;
}

const std::vector<CampoIni<TCOFINS>>& CamposCOFINS() {
  static const std::vector<CampoIni<TCOFINS>> t =
      CamposPisCofins<TCOFINS>(dfe::tabCstCofins, "pCOFINS", &TCOFINS::pCOFINS, "vCOFINS", &TCOFINS::vCOFINS);
  return t;
}

const std::vector<CampoIni<TPISST>>& CamposPISST() {
  using S = TPISST;
  // Here "vBC" comes before "ValorBase", while the presence test, SubstituicaoPresente, looks at
  // the old names first. With ValorBase=100 and vBC=90 in one section, the group is found through
  // ValorBase, but the base that is read is 90.
  static const std::vector<CampoIni<S>> t = {
      Ini<S>({"vBC", "ValorBase"}, "", "vBc", &S::vBc),
      Ini<S>({"pPis", "AliquotaPerc"}, "", "pPis", &S::pPis),
      Ini<S>({"qBCProd", "Quantidade"}, "", "qBCProd", &S::qBCProd),
      Ini<S>({"vAliqProd", "AliquotaValor"}, "", "vAliqProd", &S::vAliqProd),
      Ini<S>({"vPIS", "ValorPISST"}, "", "vPIS", &S::vPIS),
      IniCodigo<S>({"indSomaPISST"}, "", "indSomaPISST", tabIndSomaPISST, &S::indSomaPISST),
  };
  return t;
}

const std::vector<CampoIni<TCOFINSST>>& CamposCOFINSST() {
  using S = TCOFINSST;
  // The base member is vBC here and vBc in TPISST, so the two substitution tables can't share one
  // template the way PIS and COFINS do without passing that member in as well.
  static const std::vector<CampoIni<S>> t = {
      Ini<S>({"vBC", "ValorBase"}, "", "vBC", &S::vBC),
      Ini<S>({"pCOFINS", "AliquotaPerc"}, "", "pCOFINS", &S::pCOFINS),
      Ini<S>({"qBCProd", "Quantidade"}, "", "qBCProd", &S::qBCProd),
      Ini<S>({"vAliqProd", "AliquotaValor"}, "", "vAliqProd", &S::vAliqProd),
      Ini<S>({"vCOFINS", "ValorCOFINSST"}, "", "vCOFINS", &S::vCOFINS),
      IniCodigo<S>({"indSomaCOFINSST"}, "", "indSomaCOFINSST", tabIndSomaCOFINSST, &S::indSomaCOFINSST),
  };
  return t;
}

// The service tax's municipality is converted strictly: a group that is read
// needs it, and a wrong one must not pass as 0.
const std::vector<CampoIni<TISSQN>>& CamposISSQN() {
  using S = TISSQN;
  // The base row puts "ValorBase" before "vBC", the reverse of the other tax tables, and the
  // presence test in LerImpostosItemIni uses the same order. The two must stay alike, or the value
  // tested could differ from the value read. An absent cPais reads as 1058.
  static const std::vector<CampoIni<S>> t = {
      Ini<S>({"ValorBase", "vBC"}, "", "vBC", &S::vBC),
      Ini<S>({"vAliq", "Aliquota"}, "", "vAliq", &S::vAliq),
      Ini<S>({"vISSQN", "ValorISSQN"}, "", "vISSQN", &S::vISSQN),
      Ini<S>({"cMunFG", "MunicipioFatoGerador"}, "", "cMunFG", &S::cMunFG).Estrito(),
      Ini<S>({"cListServ", "CodigoServico"}, "", "cListServ", &S::cListServ),
      IniCodigo<S>({"cSitTrib"}, "", "cSitTrib", tabISSQNcSitTrib, &S::cSitTrib),
      Ini<S>({"vDeducao", "ValorDeducao"}, "", "vDeducao", &S::vDeducao),
      Ini<S>({"vOutro", "ValorOutro"}, "", "vOutro", &S::vOutro),
      Ini<S>({"vDescIncond", "ValorDescontoIncondicional"}, "", "vDescIncond", &S::vDescIncond),
      Ini<S>({"vDescCond", "vDescontoCondicional"}, "", "vDescCond", &S::vDescCond),
      Ini<S>({"vISSRet", "ValorISSRetido"}, "", "vISSRet", &S::vISSRet),
      IniCodigo<S>({"indISS"}, "", "indISS", tabIndISS, &S::indISS),
      Ini<S>({"cServico"}, "", "cServico", &S::cServico),
      Ini<S>({"cMun"}, "", "cMun", &S::cMun),
      Ini<S>({"cPais"}, "1058", "cPais", &S::cPais),
      Ini<S>({"nProcesso"}, "", "nProcesso", &S::nProcesso),
      IniCodigo<S>({"indIncentivo"}, "", "indIncentivo", dfe::tabindIncentivo, &S::indIncentivo),
  };
  return t;
}

// A substitution group is there when its base or quantity is, under either
// pair of names: the old names first, the layout's when both old ones are absent.
bool SubstituicaoPresente(const SecaoIni& s) {
  // The fallbacks "F" and "IM" join into "FIM" exactly when both keys are absent, so one
  // comparison tests the pair. With Quantidade=5 alone the text is "F5", and with ValorBase=100
  // alone it is "100IM"; both mean the group is there.
  QString j = s.Primeira({"ValorBase"}).value_or(QStringLiteral("F")) +
              s.Primeira({"Quantidade"}).value_or(QStringLiteral("IM"));
  // The layout's names are tried only after the old pair came out as "FIM". One old key that is
  // present, even with an empty value, is enough to keep vBC and qBCProd from being looked at.
  if (j == QLatin1String("FIM"))
    j = s.Primeira({"vBC"}).value_or(QStringLiteral("F")) + s.Primeira({"qBCProd"}).value_or(QStringLiteral("IM"));
  // The text is empty when both keys of the pair are present without a value, and "FIM" when both
  // are absent; neither is a group. A zero base still counts: vBC=0 without a quantity gives
  // "0IM".
  return !j.isEmpty() && j != QLatin1String("FIM");
}

// ------------------------------------------------------------ totals and transport

const std::vector<CampoIni<TICMSTot>>& CamposTotal() {
  using T = TICMSTot;
  // Where a row has two names, the layout's name wins over the older one, and the writer writes
  // just the layout's. Several of these names also occur in the ISSQNtot section with another
  // meaning, so the section name is what keeps them apart.
  static const std::vector<CampoIni<T>> t = {
      Ini<T>({"vBC", "BaseICMS"}, "", "vBC", &T::vBC),
      Ini<T>({"vICMS", "ValorICMS"}, "", "vICMS", &T::vICMS),
      Ini<T>({"vICMSDeson"}, "", "vICMSDeson", &T::vICMSDeson),
      Ini<T>({"vFCP", "ValorFCP"}, "", "vFCP", &T::vFCP),
      Ini<T>({"vICMSUFDest"}, "", "vICMSUFDest", &T::vICMSUFDest),
      Ini<T>({"vICMSUFRemet"}, "", "vICMSUFRemet", &T::vICMSUFRemet),
      Ini<T>({"vFCPUFDest"}, "", "vFCPUFDest", &T::vFCPUFDest),
      Ini<T>({"vBCST", "BaseICMSSubstituicao"}, "", "vBCST", &T::vBCST),
      Ini<T>({"vST", "ValorICMSSubstituicao"}, "", "vST", &T::vST),
      Ini<T>({"vFCPST", "ValorFCPST"}, "", "vFCPST", &T::vFCPST),
      Ini<T>({"vFCPSTRet", "ValorFCPSTRet"}, "", "vFCPSTRet", &T::vFCPSTRet),
      Ini<T>({"qBCMono"}, "", "qBCMono", &T::qBCMono),
      Ini<T>({"vICMSMono"}, "", "vICMSMono", &T::vICMSMono),
      Ini<T>({"qBCMonoReten"}, "", "qBCMonoReten", &T::qBCMonoReten),
      Ini<T>({"vICMSMonoReten"}, "", "vICMSMonoReten", &T::vICMSMonoReten),
      Ini<T>({"qBCMonoRet"}, "", "qBCMonoRet", &T::qBCMonoRet),
      Ini<T>({"vICMSMonoRet"}, "", "vICMSMonoRet", &T::vICMSMonoRet),
      Ini<T>({"vProd", "ValorProduto"}, "", "vProd", &T::vProd),
      Ini<T>({"vFrete", "ValorFrete"}, "", "vFrete", &T::vFrete),
      Ini<T>({"vSeg", "ValorSeguro"}, "", "vSeg", &T::vSeg),
      Ini<T>({"vDesc", "ValorDesconto"}, "", "vDesc", &T::vDesc),
      Ini<T>({"vII", "ValorII"}, "", "vII", &T::vII),
      Ini<T>({"vIPI", "ValorIPI"}, "", "vIPI", &T::vIPI),
      Ini<T>({"vIPIDevol", "ValorIPIDevol"}, "", "vIPIDevol", &T::vIPIDevol),
      Ini<T>({"vPIS", "ValorPIS"}, "", "vPIS", &T::vPIS),
      Ini<T>({"vCOFINS", "ValorCOFINS"}, "", "vCOFINS", &T::vCOFINS),
      Ini<T>({"vOutro", "ValorOutrasDespesas"}, "", "vOutro", &T::vOutro),
      Ini<T>({"vNF", "ValorNota"}, "", "vNF", &T::vNF),
      Ini<T>({"vTotTrib"}, "", "vTotTrib", &T::vTotTrib),
  };
  return t;
}

const std::vector<CampoIni<TISSQNtot>>& CamposISSQNtot() {
  using T = TISSQNtot;
  // vBC, vPIS and vCOFINS repeat names of the Total section but fill other members, and the older
  // names carry an ISS ending to tell them apart. A row copied between the two tables must have
  // its member checked, not just its key.
  static const std::vector<CampoIni<T>> t = {
      Ini<T>({"vServ", "ValorServicos"}, "", "vServ", &T::vServ),
      Ini<T>({"vBC", "ValorBaseISS"}, "", "vBC", &T::vBC),
      Ini<T>({"vISS", "ValorISSQN"}, "", "vISS", &T::vISS),
      Ini<T>({"vPIS", "ValorPISISS"}, "", "vPIS", &T::vPIS),
      Ini<T>({"vCOFINS", "ValorCONFINSISS"}, "", "vCOFINS", &T::vCOFINS),
      Ini<T>({"dCompet"}, "", "dCompet", &T::dCompet),
      Ini<T>({"vDeducao"}, "", "vDeducao", &T::vDeducao),
      Ini<T>({"vOutro"}, "", "vOutro", &T::vOutro),
      Ini<T>({"vDescIncond"}, "", "vDescIncond", &T::vDescIncond),
      Ini<T>({"vDescCond"}, "", "vDescCond", &T::vDescCond),
      Ini<T>({"vISSRet"}, "", "vISSRet", &T::vISSRet),
      IniCodigo<T>({"cRegTrib"}, "0", "cRegTrib", dfe::tabRegTribISSQN, &T::cRegTrib),
  };
  return t;
}

const std::vector<CampoIni<TretTrib>>& CamposRetTrib() {
  using T = TretTrib;
  static const std::vector<CampoIni<T>> t = {
      Ini<T>({"vRetPIS"}, "", "vRetPIS", &T::vRetPIS),       Ini<T>({"vRetCOFINS"}, "", "vRetCOFINS", &T::vRetCOFINS),
      Ini<T>({"vRetCSLL"}, "", "vRetCSLL", &T::vRetCSLL),    Ini<T>({"vBCIRRF"}, "", "vBCIRRF", &T::vBCIRRF),
      Ini<T>({"vIRRF"}, "", "vIRRF", &T::vIRRF),             Ini<T>({"vBCRetPrev"}, "", "vBCRetPrev", &T::vBCRetPrev),
      Ini<T>({"vRetPrev"}, "", "vRetPrev", &T::vRetPrev),
  };
  return t;
}

const std::vector<CampoIni<TTransp>>& CamposTransporte() {
  using T = TTransp;
  using C = TTransporta;
  using R = TretTransp;
  using V = TveicTransp;
  // One flat section fills the carrier, the withheld tax and the vehicle: a row with two member
  // pointers is a path, so &T::Transporta, &C::xNome reaches nfe.Transp.Transporta.xNome. All rows
  // share one key space, which is why the vehicle's state needs "UFPlaca": "UF" already belongs to
  // the carrier. A new row must not reuse a key that another sub-group has.
  static const std::vector<CampoIni<T>> t = {
      IniCodigo<T>({"modFrete", "FretePorConta"}, "0", "modFrete", tabModalidadeFrete, &T::modFrete),
      Ini<T>({"CNPJCPF"}, "", "CNPJCPF", &T::Transporta, &C::CNPJCPF),
      Ini<T>({"xNome", "NomeRazao"}, "", "xNome", &T::Transporta, &C::xNome),
      Ini<T>({"IE"}, "", "IE", &T::Transporta, &C::IE),
      Ini<T>({"xEnder", "Endereco"}, "", "xEnder", &T::Transporta, &C::xEnder),
      Ini<T>({"xMun", "Cidade"}, "", "xMun", &T::Transporta, &C::xMun),
      Ini<T>({"UF"}, "", "UF", &T::Transporta, &C::UF),
      Ini<T>({"vServ", "ValorServico"}, "", "vServ", &T::retTransp, &R::vServ),
      Ini<T>({"vBCRet", "ValorBase"}, "", "vBCRet", &T::retTransp, &R::vBCRet),
      Ini<T>({"pICMSRet", "Aliquota"}, "", "pICMSRet", &T::retTransp, &R::pICMSRet),
      Ini<T>({"vICMSRet", "Valor"}, "", "vICMSRet", &T::retTransp, &R::vICMSRet),
      Ini<T>({"CFOP"}, "", "CFOP", &T::retTransp, &R::CFOP),
      Ini<T>({"cMunFG", "CidadeCod"}, "", "cMunFG", &T::retTransp, &R::cMunFG),
      Ini<T>({"Placa"}, "", "Placa", &T::veicTransp, &V::placa),
      Ini<T>({"UFPlaca"}, "", "UFPlaca", &T::veicTransp, &V::UF),
      Ini<T>({"RNTC"}, "", "RNTC", &T::veicTransp, &V::RNTC),
      Ini<T>({"vagao"}, "", "vagao", &T::vagao),
      Ini<T>({"balsa"}, "", "balsa", &T::balsa),
  };
  return t;
}

// ------------------------------------------------------------ the closing lists

const ListaIni<TreboqueCollectionItem>& ListaReboque() {
  using R = TreboqueCollectionItem;
  // The values follow the member order of ListaIni: name for messages, reader prefix, second
  // prefix, writer prefix, width, end test, writer rule, empty test, fields. With the rule Todas
  // every entry is written and the empty test is never needed, hence the null. The reader stops at
  // the first section whose plate is absent, empty or "FIM", so an entry needs a plate to be read
  // back.
  static const ListaIni<R> d{"Reboque", "Reboque", nullptr, "Reboque", 3, FimSe({"placa"}, true),
                             EscritaLista::Todas, nullptr,
                             {Ini<R>({"placa"}, "", "placa", &R::placa), Ini<R>({"UF"}, "", "UF", &R::UF),
                              Ini<R>({"RNTC"}, "", "RNTC", &R::RNTC)}};
  return d;
}

// A volume is there while any of its six values is; a section with none ends
// the volumes, later ones included.
bool FimDosVolumes(const SecaoIni& s) {
  // Answers whether the list ends here, so finding a value returns false. The test is on the text:
  // pesoL=0 still makes a volume. Within a pair the first key present counts even when empty, so
  // "qVol=" hides "Quantidade=5" and the volume must then be found by another value. The first
  // braces spell out their type so that the loop can deduce it for the rest.
  for (std::initializer_list<const char*> chaves : {std::initializer_list<const char*>{"qVol", "Quantidade"},
                                                    {"esp", "Especie"},
                                                    {"Marca"},
                                                    {"nVol", "Numeracao"},
                                                    {"pesoL", "PesoLiquido"},
                                                    {"pesoB", "PesoBruto"}})
    if (!s.Primeira(chaves).value_or(QString()).isEmpty()) return false;
  return true;
}

const ListaIni<TVolCollectionItem>& ListaVolume() {
  using V = TVolCollectionItem;
  // The reader chooses between the two prefixes for each number separately: "Volume001" when that
  // section exists, "vol001" otherwise. A text may therefore mix both styles from one volume to
  // the next. The end test is a plain function here because FimSe looks at one value, while a
  // volume may be known by any of six.
  static const ListaIni<V> d{"Volume", "Volume", "vol", "Volume", 3, FimDosVolumes, EscritaLista::Todas, nullptr,
                             {Ini<V>({"qVol", "Quantidade"}, "", "qVol", &V::qVol),
                              Ini<V>({"esp", "Especie"}, "", "esp", &V::esp),
                              Ini<V>({"Marca"}, "", "marca", &V::marca),
                              Ini<V>({"nVol", "Numeracao"}, "", "nVol", &V::nVol),
                              Ini<V>({"pesoL", "PesoLiquido"}, "", "pesoL", &V::pesoL),
                              Ini<V>({"pesoB", "PesoBruto"}, "", "pesoB", &V::pesoB)}};
  return d;
}

const ListaIni<TLacresCollectionItem>& ListaLacre() {
  using L = TLacresCollectionItem;
  // The seals of a volume are numbered under it: LerLista and EscreverLista get the volume's
  // number as the suffix, so the third seal of the second volume is written as "Lacre002003". The
  // reader looks for "lacres002003" first and for "Lacre002003" when that section does not exist.
  static const ListaIni<L> d{"Lacre", "lacres", "Lacre", "Lacre", 3, FimSe({"nLacre"}, true), EscritaLista::Todas,
                             nullptr, {Ini<L>({"nLacre"}, "", "nLacre", &L::nLacre)}};
  return d;
}

const std::vector<CampoIni<TFat>>& CamposFatura() {
  using F = TFat;
  static const std::vector<CampoIni<F>> t = {
      Ini<F>({"nFat", "Numero"}, "", "nFat", &F::nFat),
      Ini<F>({"vOrig", "ValorOriginal"}, "", "vOrig", &F::vOrig),
      Ini<F>({"vDesc", "ValorDesconto"}, "", "vDesc", &F::vDesc),
      Ini<F>({"vLiq", "ValorLiquido"}, "", "vLiq", &F::vLiq),
  };
  return t;
}

const ListaIni<TDupCollectionItem>& ListaDuplicata() {
  using U = TDupCollectionItem;
  // dVenc uses IniData, so the writer gives the day without a time. The end test takes the same
  // keys in the same order as the nDup row; keep them alike, or an entry could pass the test on
  // one key and be read from another.
  static const ListaIni<U> d{"Duplicata", "Duplicata", "dup", "Duplicata", 3, FimSe({"nDup", "Numero"}, true),
                             EscritaLista::Todas, nullptr,
                             {Ini<U>({"nDup", "Numero"}, "", "nDup", &U::nDup),
                              IniData<U>({"dVenc", "DataVencimento"}, "dVenc", &U::dVenc),
                              Ini<U>({"vDup", "Valor"}, "", "vDup", &U::vDup)}};
  return d;
}

const ListaIni<TpagCollectionItem>& ListaPagamento() {
  using G = TpagCollectionItem;
  // vTroco is left out of this table on purpose of structure: it is a member of the payment list,
  // not of an entry, and a row here can only reach members of TpagCollectionItem.
  // LerGruposFinaisIni and GerarGruposFinaisIni handle it beside the list. The end key is read as
  // "tpag" and written as "tPag", again two spellings of one name.
  static const ListaIni<G> d{"pag", "pag", nullptr, "pag", 3, FimSe({"tpag"}, true), EscritaLista::Todas, nullptr,
                             {IniCodigo<G>({"tpag"}, "", "tPag", tabFormaPagamento, &G::tPag),
                              Ini<G>({"xPag"}, "", "xPag", &G::xPag),
                              Ini<G>({"vPag"}, "", "vPag", &G::vPag),
                              IniData<G>({"dPag"}, "dPag", &G::dPag),
                              Ini<G>({"CNPJPag"}, "", "CNPJPag", &G::CNPJPag),
                              Ini<G>({"UFPag"}, "", "UFPag", &G::UFPag),
                              IniCodigo<G>({"indPag"}, "", "indPag", tabIndicadorPagamento, &G::indPag),
                              IniCodigo<G>({"tpIntegra"}, "", "tpIntegra", dfe::tabtpIntegra, &G::tpIntegra),
                              Ini<G>({"CNPJ"}, "", "CNPJ", &G::CNPJ),
                              IniCodigo<G>({"tBand"}, "", "tBand", tabBandeiraCartao, &G::tBand),
                              Ini<G>({"cAut"}, "", "cAut", &G::cAut),
                              Ini<G>({"CNPJReceb"}, "", "CNPJReceb", &G::CNPJReceb),
                              Ini<G>({"idTermPag"}, "", "idTermPag", &G::idTermPag)}};
  return d;
}

const std::vector<CampoIni<TinfIntermed>>& CamposIntermediador() {
  using I = TinfIntermed;
  static const std::vector<CampoIni<I>> t = {Ini<I>({"CNPJ"}, "", "CNPJ", &I::CNPJ),
                                             Ini<I>({"idCadIntTran"}, "", "idCadIntTran", &I::idCadIntTran)};
  return t;
}

const std::vector<CampoIni<TInfAdic>>& CamposDadosAdicionais() {
  using A = TInfAdic;
  static const std::vector<CampoIni<A>> t = {Ini<A>({"infAdFisco", "Fisco"}, "", "infAdFisco", &A::infAdFisco),
                                             Ini<A>({"infCpl", "Complemento"}, "", "infCpl", &A::infCpl)};
  return t;
}

// Returned by value because ListaObsCont and ListaObsFisco each keep their own copy inside a
// static ListaIni. A field added here appears in both lists.
std::vector<CampoIni<TobsItem>> CamposObs() {
  return {Ini<TobsItem>({"xCampo", "Campo"}, "", "xCampo", &TobsItem::xCampo),
          Ini<TobsItem>({"xTexto", "Texto"}, "", "xTexto", &TobsItem::xTexto)};
}

const ListaIni<TobsItem>& ListaObsCont() {
  // The writer uses the prefix "InfAdic", which the reader knows as its second name. The
  // three-digit number keeps "InfAdic001" apart from the unnumbered "infAdic" section, which holds
  // the general texts and is read by CamposDadosAdicionais.
  static const ListaIni<TobsItem> d{"obsCont", "obsCont", "InfAdic", "InfAdic", 3, FimSe({"xCampo", "Campo"}, true),
                                    EscritaLista::Todas, nullptr, CamposObs()};
  return d;
}

const ListaIni<TobsItem>& ListaObsFisco() {
  // There is no second prefix here: what is written as "ObsFisco001" is found as "obsFisco001", a
  // difference of case alone.
  static const ListaIni<TobsItem> d{"obsFisco", "obsFisco", nullptr, "ObsFisco", 3, FimSe({"xCampo", "Campo"}, true),
                                    EscritaLista::Todas, nullptr, CamposObs()};
  return d;
}

const ListaIni<TprocRefCollectionItem>& ListaProcesso() {
  using P = TprocRefCollectionItem;
  // nProc is the key that carries an entry. indProc falls back to the code "0" when absent, while
  // tpAto looks up an empty text and so depends on how its table treats one.
  static const ListaIni<P> d{"procRef", "procRef", nullptr, "procRef", 3, FimSe({"nProc"}, true),
                             EscritaLista::Todas, nullptr,
                             {Ini<P>({"nProc"}, "", "nProc", &P::nProc),
                              IniCodigo<P>({"indProc"}, "0", "indProc", tabIndicadorProcesso, &P::indProc),
                              IniCodigo<P>({"tpAto"}, "", "tpAto", tabTpAto, &P::tpAto)}};
  return d;
}

const std::vector<CampoIni<TExporta>>& CamposExporta() {
  using X = TExporta;
  static const std::vector<CampoIni<X>> t = {
      Ini<X>({"UFembarq"}, "", "UFembarq", &X::UFembarq),
      Ini<X>({"xLocEmbarq"}, "", "xLocEmbarq", &X::xLocEmbarq),
      Ini<X>({"UFSaidaPais"}, "", "UFSaidaPais", &X::UFSaidaPais),
      Ini<X>({"xLocExporta"}, "", "xLocExporta", &X::xLocExporta),
      Ini<X>({"xLocDespacho"}, "", "xLocDespacho", &X::xLocDespacho),
  };
  return t;
}

const std::vector<CampoIni<TCompra>>& CamposCompra() {
  using C = TCompra;
  static const std::vector<CampoIni<C>> t = {Ini<C>({"xNEmp"}, "", "xNEmp", &C::xNEmp),
                                             Ini<C>({"xPed"}, "", "xPed", &C::xPed),
                                             Ini<C>({"xCont"}, "", "xCont", &C::xCont)};
  return t;
}

const std::vector<CampoIni<TCana>>& CamposCana() {
  using C = TCana;
  static const std::vector<CampoIni<C>> t = {
      Ini<C>({"safra"}, "", "safra", &C::safra),       Ini<C>({"ref"}, "", "ref", &C::ref),
      Ini<C>({"qTotMes"}, "", "qTotMes", &C::qTotMes), Ini<C>({"qTotAnt"}, "", "qTotAnt", &C::qTotAnt),
      Ini<C>({"qTotGer"}, "", "qTotGer", &C::qTotGer), Ini<C>({"vFor"}, "", "vFor", &C::vFor),
      Ini<C>({"vTotDed"}, "", "vTotDed", &C::vTotDed), Ini<C>({"vLiqFor"}, "", "vLiqFor", &C::vLiqFor),
  };
  return t;
}

const ListaIni<TForDiaCollectionItem>& ListaForDia() {
  using F = TForDiaCollectionItem;
  // The end test runs before the conversion, so "dia=FIM" ends the list quietly, whereas "dia=5a"
  // passes the test as a non-empty value and then raises in the strict conversion. The whole
  // reading fails at that point instead of taking the day as 0.
  static const ListaIni<F> d{"forDia", "forDia", nullptr, "forDia", 3, FimSe({"dia"}, true), EscritaLista::Todas,
                             nullptr,
                             {Ini<F>({"dia"}, "", "dia", &F::dia).Estrito(), Ini<F>({"qtde"}, "", "qtde", &F::qtde)}};
  return d;
}

const ListaIni<TDeducCollectionItem>& ListaDeducao() {
  using E = TDeducCollectionItem;
  // xDed alone decides where the list ends; a section with vDed but no xDed is taken as the end,
  // and later numbers are not looked at.
  static const ListaIni<E> d{"deduc", "deduc", nullptr, "deduc", 3, FimSe({"xDed"}, true), EscritaLista::Todas,
                             nullptr,
                             {Ini<E>({"xDed"}, "", "xDed", &E::xDed), Ini<E>({"vDed"}, "", "vDed", &E::vDed)}};
  return d;
}

const std::vector<CampoIni<TinfRespTec>>& CamposRespTec() {
  using R = TinfRespTec;
  static const std::vector<CampoIni<R>> t = {
      Ini<R>({"CNPJ"}, "", "CNPJ", &R::CNPJ), Ini<R>({"xContato"}, "", "xContato", &R::xContato),
      Ini<R>({"email"}, "", "email", &R::email), Ini<R>({"fone"}, "", "fone", &R::fone)};
  return t;
}

// The protocol is written for whoever reads the text; the form never reads it
// back (it belongs to the authorisation, not to the document's content).
const std::vector<CampoIni<TProcNFe>>& CamposProtocolo() {
  using P = TProcNFe;
  // IniEscrita leaves the row without reader keys, and LerCampos skips such rows, so even passing
  // this table to the reader would change nothing in the model. A row made with Ini would break
  // that.
  static const std::vector<CampoIni<P>> t = {
      IniEscrita<P>("tpAmb", [](const P& p) { return dfe::TipoAmbienteToStr(p.tpAmb); }),
      IniEscrita<P>("verAplic", [](const P& p) { return p.verAplic; }),
      IniEscrita<P>("chNFe", [](const P& p) { return p.chNFe; }),
      IniEscrita<P>("dhRecbto", [](const P& p) { return DataHoraIni(p.dhRecbto); }),
      IniEscrita<P>("nProt", [](const P& p) { return p.nProt; }),
      IniEscrita<P>("digVal", [](const P& p) { return p.digVal; }),
      IniEscrita<P>("cStat", [](const P& p) { return QString::number(p.cStat); }),
      IniEscrita<P>("xMotivo", [](const P& p) { return p.xMotivo; }),
  };
  return t;
}

// Numero(3) gives "003". The width must stay that of ListaPagamento, since the result is joined to
// "pag" to name a section that EscreverLista has already written.
QString Numero(int m) { return Numerada(QString(), m, 3); }

}  // namespace

// ------------------------------------------------------------ item taxes

void LerImpostosItemIni(const ini::IniAbstrato& ini, TDetCollectionItem& item, int n, const ContextoIni& contexto) {
  TImposto& imp = item.Imposto;
  const SecaoIni icms{ini, Item("ICMS", n)};
  // Either code is enough: a section with an empty CST and a filled CSOSN is still read. With
  // neither, the group keeps what the model held, as happens with the other tax groups whose test
  // fails.
  if (Presente(icms, "CST") || Presente(icms, "CSOSN")) LerCampos(icms, CamposICMS(), imp.ICMS, contexto);

  const SecaoIni ufDest{ini, Item("ICMSUFDest", n)};
  // The test is for a text, not for an amount, so "vBCUFDest=0" counts as present and the whole
  // group is read.
  if (Presente(ufDest, "vBCUFDest")) LerCampos(ufDest, CamposICMSUFDest(), imp.ICMSUFDest, contexto);

  const SecaoIni ipi{ini, Item("IPI", n)};
  // Two tests in turn: a section without a CST changes nothing, and one with a CST the table does
  // not know changes the CST alone. PIS and COFINS below follow the same steps.
  if (Presente(ipi, "CST")) LerComCST(ipi, CamposIPI(), tabCSTIPI, imp.IPI, contexto);

  const SecaoIni ii{ini, Item("II", n)};
  // The first key present decides: "vBC=" with no value hides a filled ValorBase, and the group is
  // then skipped. A zero base passes here, while the writer writes the group only for a base above
  // zero.
  if (!ii.Fim({"vBC", "ValorBase"})) LerCampos(ii, CamposII(), imp.II, contexto);

  const SecaoIni pis{ini, Item("PIS", n)};
  if (Presente(pis, "CST")) LerComCST(pis, CamposPIS(), dfe::tabCstPis, imp.PIS, contexto);

  const SecaoIni pisST{ini, Item("PISST", n)};
  if (SubstituicaoPresente(pisST)) LerCampos(pisST, CamposPISST(), imp.PISST, contexto);

  const SecaoIni cofins{ini, Item("COFINS", n)};
  if (Presente(cofins, "CST")) LerComCST(cofins, CamposCOFINS(), dfe::tabCstCofins, imp.COFINS, contexto);

  const SecaoIni cofinsST{ini, Item("COFINSST", n)};
  if (SubstituicaoPresente(cofinsST)) LerCampos(cofinsST, CamposCOFINSST(), imp.COFINSST, contexto);

  // The old name of the base wins here, and a zero base is no service tax.
  const SecaoIni issqn{ini, Item("ISSQN", n)};
  // A base text that does not convert counts as 0 through the fallback, so the group is skipped.
  // The test has to come before LerCampos because the table converts cMunFG strictly: without it,
  // an item that has no service tax could raise over a municipality nobody gave.
  if (!issqn.Fim({"ValorBase", "vBC"}) &&
      dfe::TextoParaDecimal(issqn.Primeira({"ValorBase", "vBC"}).value_or(QString()), 0) > 0)
    LerCampos(issqn, CamposISSQN(), imp.ISSQN, contexto);
}

void GerarImpostosItemIni(ini::IniAbstrato& ini, const TDetCollectionItem& item, int n, const TNFe&) {
  const TImposto& imp = item.Imposto;
  // Written for every item, without a condition. CST and CSOSN both go out, and either one lets
  // the reader find the section again.
  EscreverCampos(ini, Item("ICMS", n), CamposICMS(), imp.ICMS);
  // Written as "ICMSUFDEST" and read as "ICMSUFDest": the round trip relies on section names being
  // matched without regard to case.
  EscreverCampos(ini, Item("ICMSUFDEST", n), CamposICMSUFDest(), imp.ICMSUFDest);
  // cEnq decides, not the CST: a group whose cEnq is empty is left out of the text, even when its
  // other fields are filled.
  if (!imp.IPI.cEnq.isEmpty()) EscreverCampos(ini, Item("IPI", n), CamposIPI(), imp.IPI);
  if (imp.II.vBc > Currency()) EscreverCampos(ini, Item("II", n), CamposII(), imp.II);
  // The section always appears, but the row conditions cut it down: for a code that is neither by
  // rate nor by quantity it holds the CST and nothing else.
  EscreverCampos(ini, Item("PIS", n), CamposPIS(), imp.PIS);
  // A substitution group computed by quantity has no base: it is written
  // too (the reader's joined test finds it by its quantity).
  if (imp.PISST.vBc > Currency() || imp.PISST.qBCProd > Currency())
    EscreverCampos(ini, Item("PISST", n), CamposPISST(), imp.PISST);
  EscreverCampos(ini, Item("COFINS", n), CamposCOFINS(), imp.COFINS);
  // The same rule as for PISST: with vBC 0 and qBCProd 5 the base test alone would drop the group.
  // Both keys are then written under the layout's names, and SubstituicaoPresente finds them in
  // its second pair.
  if (imp.COFINSST.vBC > Currency() || imp.COFINSST.qBCProd > Currency())
    EscreverCampos(ini, Item("COFINSST", n), CamposCOFINSST(), imp.COFINSST);
  // Mirrors the reader, which also asks for a base above zero, so a section written here is one
  // the reader accepts.
  if (imp.ISSQN.vBC > Currency()) EscreverCampos(ini, Item("ISSQN", n), CamposISSQN(), imp.ISSQN);
}

// ------------------------------------------------------------ closing groups

void LerGruposFinaisIni(const ini::IniAbstrato& ini, TNFe& nfe, const ContextoIni& contexto) {
  // Read without a presence test: when the section is missing, every key is absent and the totals
  // in the model become 0. Text that is loaded over a filled model therefore replaces its totals,
  // with or without a Total section. The same holds for the other LerCampos calls in this function
  // that stand without a condition.
  LerCampos(SecaoIni{ini, QStringLiteral("Total")}, CamposTotal(), nfe.Total.ICMSTot, contexto);
  LerCampos(SecaoIni{ini, QStringLiteral("ISSQNtot")}, CamposISSQNtot(), nfe.Total.ISSQNtot, contexto);
  LerCampos(SecaoIni{ini, QStringLiteral("retTrib")}, CamposRetTrib(), nfe.Total.retTrib, contexto);
  // The name is chosen once for the whole section. If "Transportador" exists, "transp" is not
  // consulted at all, not even for keys that the first one lacks.
  LerCampos(SecaoIni{ini, SecaoPar(ini, QStringLiteral("Transportador"), QStringLiteral("transp"))},
            CamposTransporte(), nfe.Transp, contexto);
  LerLista(ini, ListaReboque(), QString(), nfe.Transp.Reboque, contexto);
  // The entry type is named explicitly because a lambda can't be used to deduce the parameter of a
  // std::function; without it the call does not compile. The callback runs after the volume's own
  // fields are read.
  LerLista<TVolCollectionItem>(ini, ListaVolume(), QString(), nfe.Transp.Vol, contexto,
                               [&](TVolCollectionItem& vol, const QString& numero) {
                                 // numero is the volume's own number, for instance "002", and
                                 // becomes the suffix under which its seals are looked for. Each
                                 // volume starts its seals again at 001.
                                 LerLista(ini, ListaLacre(), numero, vol.Lacres, contexto);
                               });
  LerCampos(SecaoIni{ini, SecaoPar(ini, QStringLiteral("Fatura"), QStringLiteral("fat"))}, CamposFatura(),
            nfe.Cobr.Fat, contexto);
  LerLista(ini, ListaDuplicata(), QString(), nfe.Cobr.Dup, contexto);
  // The change belongs to the list: any payment section may carry it, the
  // last positive one wins and a zero leaves it as it was.
  LerLista<TpagCollectionItem>(ini, ListaPagamento(), QString(), nfe.pag, contexto,
                               [&](TpagCollectionItem&, const QString& numero) {
                                 // Rebuilds the name of the section just read. This works because
                                 // ListaPagamento reads under the prefix "pag" with no second
                                 // name; a change to that prefix has to be made here too.
                                 const SecaoIni s{ini, QStringLiteral("pag") + numero};
                                 const double troco =
                                     dfe::TextoParaDecimal(s.Primeira({"vTroco"}).value_or(QString()), 0);
                                 // With vTroco=5 in pag001 and vTroco=0 in pag002 the change stays
                                 // 5. The callback runs only for sections accepted as payments, so
                                 // a vTroco in a section without tpag is not seen.
                                 if (troco > 0) nfe.pag.vTroco = Currency::DeDouble(troco);
                               });
  LerCampos(SecaoIni{ini, QStringLiteral("infIntermed")}, CamposIntermediador(), nfe.infIntermed, contexto);
  LerCampos(SecaoIni{ini, SecaoPar(ini, QStringLiteral("DadosAdicionais"), QStringLiteral("infAdic"))},
            CamposDadosAdicionais(), nfe.InfAdic, contexto);
  // Each list appends through New() and does not empty the list first, so entries that are already
  // in the model stay before the ones read here.
  LerLista(ini, ListaObsCont(), QString(), nfe.InfAdic.obsCont, contexto);
  LerLista(ini, ListaObsFisco(), QString(), nfe.InfAdic.obsFisco, contexto);
  LerLista(ini, ListaProcesso(), QString(), nfe.InfAdic.procRef, contexto);

  // The writer writes both state keys, the older one empty in a 4.00
  // document: an empty UFembarq gives way to UFSaidaPais, or the export
  // group would be lost on every round trip.
  const SecaoIni exporta{ini, QStringLiteral("exporta")};
  // Absent and empty are treated alike, and this picks the key that the next test asks for. With
  // "UFembarq=" and UFSaidaPais=SP the group is read; with both empty, Presente fails and the
  // model's export group is left alone.
  const bool semEmbarque = exporta.Primeira({"UFembarq"}).value_or(QString()).isEmpty();
  if (semEmbarque ? Presente(exporta, "UFSaidaPais") : Presente(exporta, "UFembarq"))
    LerCampos(exporta, CamposExporta(), nfe.exporta, contexto);

  const SecaoIni compra{ini, QStringLiteral("compra")};
  // Any one of the three texts is enough to read the group. The test takes no notice of "FIM":
  // here that would be an ordinary value.
  const auto preenchida = [&](const char* chave) { return !compra.Primeira({chave}).value_or(QString()).isEmpty(); };
  if (preenchida("xNEmp") || preenchida("xPed") || preenchida("xCont"))
    LerCampos(compra, CamposCompra(), nfe.compra, contexto);

  LerCampos(SecaoIni{ini, QStringLiteral("cana")}, CamposCana(), nfe.cana, contexto);
  LerLista(ini, ListaForDia(), QString(), nfe.cana.fordia, contexto);
  LerLista(ini, ListaDeducao(), QString(), nfe.cana.deduc, contexto);

  const SecaoIni respTec{ini, QStringLiteral("infRespTec")};
  // The section's existence is the test, not a leading key: an existing section with no values
  // blanks the contact, while a missing one leaves it as the model had it.
  if (respTec.Existe()) LerCampos(respTec, CamposRespTec(), nfe.infRespTec, contexto);
}

void GerarTotaisETransporteIni(ini::IniAbstrato& ini, const TNFe& nfe) {
  // These four sections are written whatever they hold, so zero totals appear as values and not as
  // missing keys.
  EscreverCampos(ini, QStringLiteral("Total"), CamposTotal(), nfe.Total.ICMSTot);
  EscreverCampos(ini, QStringLiteral("ISSQNtot"), CamposISSQNtot(), nfe.Total.ISSQNtot);
  EscreverCampos(ini, QStringLiteral("retTrib"), CamposRetTrib(), nfe.Total.retTrib);
  // Written under the name that the reader prefers, with the carrier, withheld tax and vehicle in
  // one section. The trailers and volumes follow later, from GerarGruposFinaisIni.
  EscreverCampos(ini, QStringLiteral("Transportador"), CamposTransporte(), nfe.Transp);
}

void GerarGruposFinaisIni(ini::IniAbstrato& ini, const TNFe& nfe) {
  EscreverLista(ini, ListaReboque(), QString(), nfe.Transp.Reboque);
  // The callback runs right after each volume's own section, so the order is Volume001,
  // Lacre001001, Lacre001002, Volume002 and so on. The suffix passed on is what ties a seal to its
  // volume when it is read back.
  EscreverLista<TVolCollectionItem>(ini, ListaVolume(), QString(), nfe.Transp.Vol,
                                    [&](const TVolCollectionItem& vol, const QString& numero) {
                                      EscreverLista(ini, ListaLacre(), numero, vol.Lacres);
                                    });
  EscreverCampos(ini, QStringLiteral("Fatura"), CamposFatura(), nfe.Cobr.Fat);
  EscreverLista(ini, ListaDuplicata(), QString(), nfe.Cobr.Dup);
  EscreverLista(ini, ListaPagamento(), QString(), nfe.pag);
  // The change goes into the last payment's section: with three payments, into pag003. Count() is
  // the last number used because the rule Todas skips no entry. Without payments there is no
  // section to carry the change, and the guard also avoids naming a "pag000".
  if (nfe.pag.Count() > 0)
    ini.WriteString(QStringLiteral("pag") + Numero(nfe.pag.Count()), QStringLiteral("vTroco"),
                    DecimalIni(nfe.pag.vTroco));
  EscreverCampos(ini, QStringLiteral("infIntermed"), CamposIntermediador(), nfe.infIntermed);
  EscreverCampos(ini, QStringLiteral("DadosAdicionais"), CamposDadosAdicionais(), nfe.InfAdic);
  EscreverLista(ini, ListaObsCont(), QString(), nfe.InfAdic.obsCont);
  EscreverLista(ini, ListaObsFisco(), QString(), nfe.InfAdic.obsFisco);
  EscreverLista(ini, ListaProcesso(), QString(), nfe.InfAdic.procRef);
  // Either state is enough, which matches the reader's own choice between UFembarq and
  // UFSaidaPais. A document with just UFSaidaPais is written with an empty UFembarq and still read
  // back.
  if (!nfe.exporta.UFembarq.isEmpty() || !nfe.exporta.UFSaidaPais.isEmpty())
    EscreverCampos(ini, QStringLiteral("Exporta"), CamposExporta(), nfe.exporta);
  if (!nfe.compra.xNEmp.isEmpty()) EscreverCampos(ini, QStringLiteral("Compra"), CamposCompra(), nfe.compra);
  EscreverCampos(ini, QStringLiteral("cana"), CamposCana(), nfe.cana);
  EscreverLista(ini, ListaForDia(), QString(), nfe.cana.fordia);
  EscreverLista(ini, ListaDeducao(), QString(), nfe.cana.deduc);
  // Written even when every field is empty, since no row here has a condition or the SeNaoVazio
  // rule.
  EscreverCampos(ini, QStringLiteral("infRespTec"), CamposRespTec(), nfe.infRespTec);
  // LerGruposFinaisIni has no call for this section, so loading the text into another document
  // does not carry the protocol over.
  EscreverCampos(ini, QStringLiteral("procNFe"), CamposProtocolo(), nfe.procNFe);
}

void ConferirListasFinaisIni(const TNFe& nfe) {
  // To be run before any writing, as GerarGruposFinaisIni checks no lengths itself. Every list
  // here is three digits wide, so 999 entries pass and 1000 are refused; the reader's loop also
  // stops at 999 and would not find a further one.
  ConferirListaIni(ListaReboque(), nfe.Transp.Reboque, QStringLiteral("Reboque"));
  ConferirListaIni(ListaVolume(), nfe.Transp.Vol, QStringLiteral("Volume"));
  // Counts the volumes only to name the faulty one in the message, for example "Lacre do volume
  // 2". The limit applies to each volume's seals separately, not to their sum, because their
  // numbering starts again for every volume.
  int m = 0;
  for (const TVolCollectionItem& vol : nfe.Transp.Vol)
    ConferirListaIni(ListaLacre(), vol.Lacres, QStringLiteral("Lacre do volume %1").arg(++m));
  // Each list written by GerarGruposFinaisIni has its check in this function. A list added to the
  // writer needs one here as well, or its extra entries would be written under names the reader
  // never looks for.
  ConferirListaIni(ListaDuplicata(), nfe.Cobr.Dup, QStringLiteral("Duplicata"));
  ConferirListaIni(ListaPagamento(), nfe.pag, QStringLiteral("pag"));
  ConferirListaIni(ListaObsCont(), nfe.InfAdic.obsCont, QStringLiteral("obsCont"));
  ConferirListaIni(ListaObsFisco(), nfe.InfAdic.obsFisco, QStringLiteral("obsFisco"));
  ConferirListaIni(ListaProcesso(), nfe.InfAdic.procRef, QStringLiteral("procRef"));
  ConferirListaIni(ListaForDia(), nfe.cana.fordia, QStringLiteral("forDia"));
  ConferirListaIni(ListaDeducao(), nfe.cana.deduc, QStringLiteral("deduc"));
}

}  // namespace vvnNFe
