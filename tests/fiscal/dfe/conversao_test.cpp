// Code tables of the fiscal layouts: the edge cases of each converter family,
// one generic check over every table, states, schemas and the event registry.
#include "fiscal/dfe/Conversao.h"

#include <gtest/gtest.h>

#include "ImpressaoTeste.h"
#include "VerificarTabela.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/dfe/Excecoes.h"

using namespace dfe;
using kvtest::ler;

namespace {

// The literals are decoded as UTF-8 because some expected texts hold accents, such as "Pagamento
// Instantâneo (PIX)"; read as Latin-1, the "â" would become two characters and the comparison
// would fail.
QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// A table gets the generic check by being listed here, so a new table needs its own line. tabUF is
// not in the list; the states test below walks it instead.
TEST(TabelasCodigos, EveryTableFollowsTheGenericRules) {
  VERIFICAR(tabTipoImpressao);
  VERIFICAR(tabTipoEmissao);
  VERIFICAR(tabTipoAmbiente);
  VERIFICAR(tabProcessoEmissao);
  VERIFICAR(tabTipoNFe);
  VERIFICAR(tabSituacaoDFe);
  VERIFICAR(tabModal);
  VERIFICAR(tabtpIntegra);
  VERIFICAR(tabIndicadorEx);
  VERIFICAR(tabSchemaDFe);
  VERIFICAR(tabTpEventoCodigo);
  VERIFICAR(tabTpEventoNome);
  VERIFICAR(tabOrigemMercadoria);
  VERIFICAR(tabCSOSNIcms);
  VERIFICAR(tabCstPis);
  VERIFICAR(tabCstCofins);
  VERIFICAR(tabindRatISSQN);
  VERIFICAR(tabindRegra);
  VERIFICAR(tabindIEDest);
  VERIFICAR(tabindIncentivo);
  VERIFICAR(tabCodigoMP);
  VERIFICAR(tabCodigoMPDescricao);
  VERIFICAR(tabRegTribISSQN);
  VERIFICAR(tabRegTrib);
  VERIFICAR(tabCSTIcmsEscrita);
  VERIFICAR(tabCSTIcmsLeitura);
  VERIFICAR(tabCSTIcmsIdGrupo);
  VERIFICAR(tabCSOSNIcmsGrupo);
  VERIFICAR(tabCSOSNIcmsIdGrupo);
}

// ler pairs the converted value with the success flag. A refused text still yields an
// ordinary-looking value, as "0" gives teNormal with false, so the flag alone tells a real code
// from a fallback.
TEST(TabelasCodigos, DocumentConvertersEdgeCases) {
  EXPECT_EQ(ler(StrToTipoEmissao, "9"), std::pair(teOffLine, true));
  EXPECT_EQ(ler(StrToTipoEmissao, "0"), std::pair(teNormal, false));
  EXPECT_EQ(ler(StrToTipoAmbiente, "3"), std::pair(taProducao, false));
  // Empty text is a valid reading here: it succeeds and means "not informed", unlike the refused
  // codes above.
  EXPECT_EQ(ler(StrTotpIntegra, ""), std::pair(tiNaoInformado, true));
  EXPECT_EQ(ler(StrToTipoImpressao, "4"), std::pair(tiNFCe, true));
  EXPECT_EQ(ler(StrToSituacaoDFe, "3"), std::pair(snCancelado, true));
  // Codes are compared as text with their leading zero, not as numbers: "06" is found and "6" is
  // refused.
  EXPECT_EQ(ler(StrToModal, "06"), std::pair(mdMultimodal, true));
  EXPECT_EQ(ler(StrToModal, "6"), std::pair(mdRodoviario, false));
  EXPECT_EQ(TipoAmbienteToStr(taHomologacao), u("2"));
  EXPECT_EQ(IndicadorExToStr(tieNao), u("0"));
  EXPECT_EQ(IndicadorExToStr(tieNenhum), u(""));
  EXPECT_EQ(ProcessoEmissaoToStr(peContribuinteAplicativoFisco), u("3"));
  EXPECT_EQ(TipoNFeToStr(tnSaida), u("1"));
}

TEST(TabelasCodigos, TaxConvertersEdgeCases) {
  // Letter suffixes match in either case ("10PART", "90part"). Empty text and the unknown "99"
  // both give cstVazio, so just the flag separates them.
  const std::pair<const char*, std::pair<TvvnCSTIcms, bool>> csts[] = {
      {"91", {cstICMSOutraUF, true}}, {"10PART", {cstPart10, true}}, {"90part", {cstPart90, true}},
      {"41rep", {cstRep41, true}},    {"60REP", {cstRep60, true}},   {"sn", {cstICMSSN, true}},
      {"", {cstVazio, true}},         {"99", {cstVazio, false}},     {"10", {cst10, true}}};
  for (const auto& [texto, esperado] : csts) EXPECT_EQ(ler(StrToCSTIcms, texto), esperado) << texto;
  // Writing is not the inverse of reading. cstPart10 is written "10", which reads back as cst10,
  // and "91" reads as cstICMSOutraUF, which is written "90". The group id keeps partition and
  // repasse forms apart: "10a" and "10b".
  const struct {
    TvvnCSTIcms cst;
    const char* escrito;
    const char* idGrupo;
  } escritas[] = {{cstICMSOutraUF, "90", ""}, {cst21, "", ""},   {cst50, "50", "06"},      {cst90, "90", "10"},
                  {cst80, "80", "10"},        {cst45, "45", ""}, {cstPart10, "10", "10a"}, {cstRep60, "60", "10b"},
                  {cst61, "61", "16"},        {cstVazio, "", ""}};
  for (const auto& e : escritas) {
    EXPECT_EQ(CSTIcmsToStr(e.cst), u(e.escrito)) << int(e.cst);
    EXPECT_EQ(CSTIcmsToIdGrupo(e.cst), u(e.idGrupo)) << int(e.cst);
  }

  EXPECT_EQ(ler(StrToOrigemMercadoria, ""), std::pair(oeVazio, true));
  EXPECT_EQ(ler(StrToOrigemMercadoria, "X"), std::pair(oeNacional, false));
  // Two texts, "0" and "3", read as RTRegimeNormal, and writing it gives "3". The refused "2"
  // carries the same value with false.
  EXPECT_EQ(ler(StrToRegTrib, "0"), std::pair(RTRegimeNormal, true));
  EXPECT_EQ(ler(StrToRegTrib, "3"), std::pair(RTRegimeNormal, true));
  EXPECT_EQ(ler(StrToRegTrib, "2"), std::pair(RTRegimeNormal, false));
  EXPECT_EQ(ler(StrToRegTribISSQN, "7"), std::pair(RTISSNenhum, false));
  EXPECT_EQ(ler(StrToindRegra, "t"), std::pair(irTruncamento, true));
  EXPECT_EQ(ler(StrToCstPis, "75"), std::pair(pis75, true));
  EXPECT_EQ(ler(StrToCodigoMP, "17"), std::pair(mpPagamentoInstantaneo, true));
  EXPECT_EQ(RegTribToStr(RTRegimeNormal), u("3"));
  EXPECT_EQ(RegTribToStr(RTSimplesNacional), u("1"));
  EXPECT_EQ(RegTribISSQNToStr(RTISSNenhum), u("0"));
  EXPECT_EQ(CstCofinsToStr(cof98), u("98"));
  // Several CSOSN codes share one group: csosn400 is filed under "102" and csosn203 under "202",
  // so the group cannot serve to recover the code.
  EXPECT_EQ(CSOSNIcmsToGrupo(csosn400), u("102"));
  EXPECT_EQ(CSOSNIcmsToIdGrupo(csosn400), u("10d"));
  EXPECT_EQ(CSOSNIcmsToGrupo(csosn203), u("202"));
  EXPECT_EQ(CSOSNIcmsToIdGrupo(csosnVazio), u(""));
  EXPECT_EQ(CodigoMPToDescricao(mpPagamentoInstantaneo), u("Pagamento Instantâneo (PIX)"));
  EXPECT_EQ(CodigoMPToStr(mpSemPagamento), u("90"));
}

TEST(TabelasCodigos, StatesAreExactAbbreviations) {
  EXPECT_EQ(SiglaUFToCodigoUF(u("SP")), 35);
  EXPECT_EQ(SiglaUFToCodigoUF(u("sp")), -1);
  EXPECT_EQ(SiglaUFToCodigoUF(u("EX")), -1);
  EXPECT_EQ(CodigoUFToSiglaUF(53), u("DF"));
  EXPECT_EQ(CodigoUFToSiglaUF(17), u("TO"));
  EXPECT_EQ(CodigoUFToSiglaUF(99), u(""));
  // Going from abbreviation to code and back also exposes a duplicated code: the reverse search
  // would give one abbreviation for both states and the other state would fail.
  for (const UFCodigo& uf : tabUF)
    EXPECT_EQ(CodigoUFToSiglaUF(SiglaUFToCodigoUF(QString::fromLatin1(uf.sigla))), u(uf.sigla));
}

TEST(TabelasCodigos, EventCodesAndNames) {
  EXPECT_EQ(TpEventoToStr(teCancelamento), u("110111"));
  EXPECT_EQ(TpEventoToStr(teNaoMapeado), u("-99999"));
  EXPECT_EQ(TpEventoToStr(teCancConcFinanceira), u("110751"));
  EXPECT_EQ(TpEventoToStr(teCancSubst), u("110112"));
  EXPECT_EQ(TpEventoToNome(teCancSubst), u("CancelamentoPorSubstituicao"));
  EXPECT_EQ(TpEventoToNome(teautorizadoRedespIntermed), u("AutorizadoRedespIntermed"));
  EXPECT_EQ(TpEventoToNome(teCCe), u("CCe"));
  EXPECT_EQ(TpEventoToNome(teManifDestCiencia), u("ManifDestCiencia"));
  // An event may have no name: the result is then empty text, while the delivery failure of the
  // CTe, a close relative, has one.
  EXPECT_EQ(TpEventoToNome(teInsucessoEntregaNFe), u(""));
  EXPECT_EQ(TpEventoToNome(tePagamentoOperacao), u(""));
  EXPECT_EQ(TpEventoToNome(teInsucessoEntregaCTe), u("InsucessoEntregaCTe"));
}

TEST(TabelasCodigos, SchemaFromFileName) {
  EXPECT_EQ(StrToSchemaDFe(u("resNFe_v1.01.xsd")), schresNFe);
  EXPECT_EQ(StrToSchemaDFe(u("resEvento_v1.01.xsd")), schresEvento);
  EXPECT_EQ(StrToSchemaDFe(u("procEventoNFe_v1.00.xsd")), schprocEventoNFe);
  EXPECT_EQ(StrToSchemaDFe(u("schprocGTVe")), schprocGTVe);
  try {
    StrToSchemaDFe(u("xyz"));
    // Reached when the unknown name is accepted without an exception; without this line the test
    // would then pass in silence.
    FAIL() << "sem exceção";
  } catch (const EVUVeDFeException& e) {
    EXPECT_EQ(e.Message(), u("\"schxyz\" não é um valor TSchemaDFe válido."));
  }
  EXPECT_THROW(StrToSchemaDFe(u("resnfe_v1.01.xsd")), EVUVeDFeException);
}

TEST(TabelasCodigos, EventConvertersByDocumentKind) {
  // A registry of its own, so nothing registered here reaches other tests. Document kinds match in
  // any letter case: "NFE" collides with "NFe", and "nfe" finds it.
  TRegistroEventosDFe registro;
  int chamadasNFe = 0;
  registro.Registrar(
      [&](bool& ok, const QString& s) {
        ++chamadasNFe;
        ok = s == u("110111");
        return ok ? teCancelamento : teNaoMapeado;
      },
      u("NFe"));
  registro.Registrar(
      [](bool& ok, const QString&) {
        ok = true;
        return teCCe;
      },
      u("NFE"));  // the first stays

  bool ok = false;
  EXPECT_EQ(registro.Converter(ok, u("110111"), u("nfe")), teCancelamento);
  EXPECT_TRUE(ok);
  EXPECT_EQ(chamadasNFe, 1);
  EXPECT_EQ(registro.Converter(ok, u("999999"), u("NFe")), teNaoMapeado);
  EXPECT_FALSE(ok);

  // Set to true beforehand, because after the failed conversion above a false would not show
  // whether the call had left the flag alone.
  ok = true;
  EXPECT_EQ(registro.Converter(ok, u("110111"), u("CTe")), teNaoMapeado);
  EXPECT_TRUE(ok);  // untouched when no converter is registered
  EXPECT_EQ(chamadasNFe, 2);
}

TEST(TabelasCodigos, ProgramRegistryServesTheFreeRoutines) {
  // This registration goes to program-wide state and is not undone at the end of the test, hence a
  // document kind that no real converter uses.
  RegistrarStrToTpEventoDFe(
      [](bool& ok, const QString&) {
        ok = true;
        return teEPEC;
      },
      u("TesteRegistro"));
  bool ok = false;
  EXPECT_EQ(StrToTpEventoDFe(ok, u("110113"), u("TESTEREGISTRO")), teEPEC);
  EXPECT_TRUE(ok);
}
