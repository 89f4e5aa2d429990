// NF-e code tables: the generic rules over every table, then each family's
// edge cases (table order, the value 255, versions, printed texts, events).
#include "fiscal/nfe/ConversaoNFe.h"

#include <gtest/gtest.h>

#include <limits>

#include "../dfe/ImpressaoTeste.h"
#include "../dfe/VerificarTabela.h"
#include "fiscal/nfe/ConversaoNFeItens.h"

using namespace vvnNFe;
using kvtest::ler;

namespace {

// Expected texts hold accents, as in "JUSTIÇA FEDERAL" and "PIX - Dinâmico", so they are decoded
// as UTF-8 before being compared with the QString a converter returns.
QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// Tables are listed by hand, so a new one gets no generic check until it has a line here. Codes
// and printed texts are separate tables and each needs its own line; freight has three, one for
// the codes and two for the texts around layout 4.00.
TEST(TabelasNFe, EveryTableFollowsTheGenericRules) {
  VERIFICAR(tabModeloDF);
  VERIFICAR(tabVersaoDF);
  VERIFICAR(tabVersaoQrCode);
  VERIFICAR(tabFinalidadeNFe);
  VERIFICAR(tabIndicadorPagamento);
  VERIFICAR(tabDestinoOperacao);
  VERIFICAR(tabConsumidorFinal);
  VERIFICAR(tabPresencaComprador);
  VERIFICAR(tabIndIntermed);
  VERIFICAR(tabCRT);
  VERIFICAR(tabECFModRef);
  VERIFICAR(tabTipoAutor);
  VERIFICAR(tabIndOperacao);
  VERIFICAR(tabAutorizacao);
  VERIFICAR(tabTpMotivo);
  VERIFICAR(tabSchemaNFe);
  VERIFICAR(tabSchemaEvento);
  VERIFICAR(tabLayOutServico);
  VERIFICAR(tabTpEventoNFe);
  VERIFICAR(tabDeterminacaoBaseIcms);
  VERIFICAR(tabDeterminacaoBaseIcmsST);
  VERIFICAR(tabCSTIPI);
  VERIFICAR(tabIndImport);
  VERIFICAR(tabMotRedAdRem);
  VERIFICAR(tabMotivoDesoneracaoICMS);
  VERIFICAR(tabIndEscala);
  VERIFICAR(tabTipoViaTransp);
  VERIFICAR(tabTipoIntermedio);
  VERIFICAR(tabISSQNcSitTrib);
  VERIFICAR(tabIndISS);
  VERIFICAR(tabIndSomaPISST);
  VERIFICAR(tabIndSomaCOFINSST);
  VERIFICAR(tabTpAto);
  VERIFICAR(tabIndicadorTotal);
  VERIFICAR(tabIndicadorProcesso);
  VERIFICAR(tabIndicadorProcessoDescricao);
  VERIFICAR(tabTipoOperacao);
  VERIFICAR(tabTipoOperacaoDescricao);
  VERIFICAR(tabCondicaoVeiculo);
  VERIFICAR(tabCondicaoVeiculoDescricao);
  VERIFICAR(tabTipoArma);
  VERIFICAR(tabTipoArmaDescricao);
  VERIFICAR(tabFormaPagamento);
  VERIFICAR(tabFormaPagamentoDescricao);
  VERIFICAR(tabBandeiraCartao);
  VERIFICAR(tabBandeiraCartaoDescricao);
  VERIFICAR(tabModalidadeFrete);
  VERIFICAR(tabModalidadeFreteAntes400);
  VERIFICAR(tabModalidadeFreteDesde400);
}

// ler returns the value paired with the ok flag, because the value alone can't show a refusal:
// StrToCRT gives crtRegimeNormal for both "" and "7", with true for the first and false for the
// second.
TEST(TabelasNFe, DocumentTablesInTheirOwnOrder) {
  EXPECT_EQ(CRTToStr(crtRegimeNormal), u("3"));
  EXPECT_EQ(ler(StrToCRT, ""), std::pair(crtRegimeNormal, true));
  EXPECT_EQ(ler(StrToCRT, "7"), std::pair(crtRegimeNormal, false));
  EXPECT_EQ(ler(StrToCRT, "4"), std::pair(crtMEI, true));
  EXPECT_EQ(ler(StrToECFModRef, "2b"), std::pair(ECFModRef2B, true));
  EXPECT_EQ(ler(StrToIndicadorPagamento, ""), std::pair(ipNenhum, true));
  // An unknown code falls back to ipVista, not to ipNenhum, so a caller that ignores the flag
  // would take "5" for a real payment indicator. Empty text is different: it reads as ipNenhum
  // with ok true.
  EXPECT_EQ(ler(StrToIndicadorPagamento, "5"), std::pair(ipVista, false));
  EXPECT_EQ(IndicadorPagamentoToStr(ipNenhum), u(""));
  EXPECT_EQ(ler(StrToIndIntermed, ""), std::pair(iiSemOperacao, true));
  EXPECT_EQ(ler(StrToPresencaComprador, "9"), std::pair(pcOutros, true));
  EXPECT_EQ(ler(StrToAutorizacao, ""), std::pair(taNaoInformar, true));
  EXPECT_EQ(TipoAutorToStr(taRFB), u("6"));
  EXPECT_EQ(ModeloDFToStr(moNFCe), u("65"));

  // Services and schemas, as the component looks a schema up by service name.
  bool ok = false;
  // RecepcaoEvento is shared by more than one layout. The name leads to LayNFeEventoAN, yet
  // LayNFeCCe also gives that name further down, so going from layout to service and back need not
  // return the same layout.
  EXPECT_EQ(ServicoToLayOut(ok, u("RecepcaoEvento")), LayNFeEventoAN);
  EXPECT_TRUE(ok);
  EXPECT_EQ(SchemaNFeToStr(LayOutToSchema(ServicoToLayOut(ok, u("NfeStatusServico")))), u("consStatServ"));
  // A refused name still returns a usable layout, LayNfeRecepcao. The flag was true after the
  // first lookup, so finding it false here shows that the converter clears it.
  EXPECT_EQ(ServicoToLayOut(ok, u("NfeInexistente")), LayNfeRecepcao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(LayOutToServico(LayNFeURLQRCode), u(""));
  EXPECT_EQ(LayOutToServico(LayNFeCCe), u("RecepcaoEvento"));
  EXPECT_EQ(LayOutToSchema(LayNFeURLQRCode), schErro);
  EXPECT_EQ(LayOutToSchema(LayNfeRetAutorizacao), schretEnviNFe);
  // A value outside the table gives schErro, the same answer as LayNFeURLQRCode, which is a named
  // layout without a schema. The result doesn't tell the two cases apart.
  EXPECT_EQ(LayOutToSchema(static_cast<TLayOut>(200)), schErro);
  EXPECT_EQ(SchemaNFeToStr(schErro), u("Erro"));
  EXPECT_EQ(SchemaNFeToStr(schNfe), u("Nfe"));
  EXPECT_EQ(SchemaNFeToStr(schenvEvento), u("envEvento"));
  // The event converter covers fewer schemas than SchemaNFeToStr: schNfe prints "Nfe" there and
  // nothing here. Event schemas print as "e" plus the event code, so schCancSubst gives e110112.
  EXPECT_EQ(SchemaEventoToStr(schNfe), u(""));
  EXPECT_EQ(SchemaEventoToStr(schCancSubst), u("e110112"));
  EXPECT_EQ(SchemaEventoToStr(schCancConcFinanceira), u("e110751"));

  EXPECT_EQ(ModeloDFToPrefixo(moNFCe), u("NFCe"));
  EXPECT_EQ(ModeloDFToPrefixo(moNFe), u("NFe"));
  // The prefix has no failure result: the unlisted model 9 gets "NFe", just like moNFe.
  EXPECT_EQ(ModeloDFToPrefixo(static_cast<TvvnModeloDF>(9)), u("NFe"));
}

TEST(TabelasNFe, VersionsAndTheirNumbers) {
  const struct {
    double numero;
    TvvnVersaoDF versao;
  } casos[] = {{1.0, ve200},  {2.0, ve200},  {2.99, ve200}, {3.0, ve300}, {3.05, ve300}, {3.1, ve310},
               {3.99, ve310}, {4.0, ve400},  {4.5, ve400},  {-1, ve200},  {std::numeric_limits<double>::quiet_NaN(), ve200},
               {u("3.10").toDouble(), ve310}};
  for (const auto& c : casos) {
    // Starting from false makes the check below prove that the converter sets the flag itself.
    bool ok = false;
    EXPECT_EQ(DblToVersaoDF(ok, c.numero), c.versao) << c.numero;
    EXPECT_TRUE(ok);
  }
  // The round trip depends on the exact lower bounds: if VersaoDFToDbl(ve310) came out slightly
  // below 3.1, the way back would give ve300.
  for (TvvnVersaoDF v : {ve200, ve300, ve310, ve400}) {
    bool ok = false;
    EXPECT_EQ(DblToVersaoDF(ok, VersaoDFToDbl(v)), v);
  }
  EXPECT_EQ(VersaoDFToDbl(ve310), 3.1);
  // There is no flag in this direction, so an unlisted version shows only as 0.
  EXPECT_EQ(VersaoDFToDbl(static_cast<TvvnVersaoDF>(4)), 0);
  EXPECT_EQ(VersaoDFToStr(ve400), u("4.00"));
  EXPECT_EQ(VersaoQrCodeToStr(veqr200), u("2"));
  EXPECT_EQ(VersaoQrCodeToDbl(veqr100), 1);
  EXPECT_EQ(VersaoQrCodeToDbl(static_cast<TvvnVersaoQrCode>(3)), 0);
}

// The not-given members must be exactly 255, print as empty text and be read back from empty text
// with ok true. An unknown code doesn't become not given: "7" falls back to dbisPrecoTabelado and
// "28" to bcVisa, both with ok false.
TEST(TabelasNFe, NotGivenValue255RoundTrips) {
  EXPECT_EQ(dbisNenhum, 255);
  EXPECT_EQ(mdiNenhum, 255);
  EXPECT_EQ(bcNenhum, 255);
  EXPECT_EQ(DeterminacaoBaseIcmsSTToStr(dbisNenhum), u(""));
  EXPECT_EQ(ler(StrToDeterminacaoBaseIcmsST, ""), std::pair(dbisNenhum, true));
  EXPECT_EQ(ler(StrToDeterminacaoBaseIcmsST, "7"), std::pair(dbisPrecoTabelado, false));
  EXPECT_EQ(MotivoDesoneracaoICMSToStr(mdiNenhum), u(""));
  EXPECT_EQ(ler(StrToMotivoDesoneracaoICMS, ""), std::pair(mdiNenhum, true));
  EXPECT_EQ(ler(StrToMotivoDesoneracaoICMS, "16"), std::pair(mdiOlimpiadaRio2016, true));
  EXPECT_EQ(MotivoDesoneracaoICMSToStr(mdiSolicitadoFisco), u("90"));
  EXPECT_EQ(BandeiraCartaoToStr(bcNenhum), u(""));
  EXPECT_EQ(BandeiraCartaoToDescricao(bcNenhum), u(""));
  EXPECT_EQ(ler(StrToBandeiraCartao, ""), std::pair(bcNenhum, true));
  EXPECT_EQ(ler(StrToBandeiraCartao, "99"), std::pair(bcOutros, true));
  EXPECT_EQ(ler(StrToBandeiraCartao, "28"), std::pair(bcVisa, false));
  EXPECT_EQ(BandeiraCartaoToStr(bcOutros), u("99"));
  EXPECT_EQ(BandeiraCartaoToDescricao(bcDinersClub), u("Diners Club"));
}

TEST(TabelasNFe, ItemAndTaxTablesInTheirOwnOrder) {
  EXPECT_EQ(ler(StrToDeterminacaoBaseIcms, ""), std::pair(dbiNenhum, true));
  EXPECT_EQ(ler(StrToDeterminacaoBaseIcms, "7"), std::pair(dbiMargemValorAgregado, false));
  EXPECT_EQ(IndicadorTotalToStr(itSomaTotalNFe), u("1"));
  EXPECT_EQ(IndicadorTotalToStr(itNaoSomaTotalNFe), u("0"));
  EXPECT_EQ(ler(StrToIndicadorTotal, "2"), std::pair(itNaoSomaTotalNFe, false));
  // This family has no not-given member, so empty text is refused just like "2". For
  // StrToDeterminacaoBaseIcms above, empty text is a valid dbiNenhum.
  EXPECT_EQ(ler(StrToIndicadorTotal, ""), std::pair(itNaoSomaTotalNFe, false));
  // A lower-case letter is accepted here and by StrToISSQNcSitTrib below, but not by
  // VINToDescricao, where "r" is undefined.
  EXPECT_EQ(ler(StrToIndEscala, "s"), std::pair(ieRelevante, true));
  EXPECT_EQ(ler(StrToCSTIPI, "03"), std::pair(ipi03, true));
  EXPECT_EQ(CSTIPIToStr(ipi99), u("99"));
  EXPECT_EQ(ler(StrToTipoViaTransp, "13"), std::pair(tvPorReboque, true));
  EXPECT_EQ(ler(StrToISSQNcSitTrib, "i"), std::pair(ISSQNcSitTribISENTA, true));
  EXPECT_EQ(ler(StrToIndSomaPISST, ""), std::pair(ispNenhum, true));
  EXPECT_EQ(ler(StrToIndSomaCOFINSST, "1"), std::pair(iscCOFINSSTCompoe, true));
  EXPECT_EQ(ler(StrToTpAto, "8"), std::pair(taNenhum, false));
  EXPECT_EQ(ler(StrToTipoOperacao, "0"), std::pair(toOutros, true));
  EXPECT_EQ(TipoOperacaoToDescricao(toFaturamentoDireto), u("2-FAT. DIRETO CONS. FINAL"));
  EXPECT_EQ(CondicaoVeiculoToDescricao(cvSemiAcabado), u("3-SEMI-ACABADO"));
  EXPECT_EQ(TipoArmaToDescricao(taUsoRestrito), u("1-USO RESTRITO"));
  EXPECT_EQ(IndicadorProcessoToDescricao(ipJusticaFederal), u("JUSTIÇA FEDERAL"));
  // An unlisted value prints as empty text, with no error.
  EXPECT_EQ(IndicadorProcessoToDescricao(static_cast<TvvnIndicadorProcesso>(40)), u(""));
}

TEST(TabelasNFe, FreightTextsByLayoutVersion) {
  // The wording changes at ve400: code 0 goes from EMITENTE to REMETENTE and code 1 from DEST/REM
  // to DESTINATARIO. The last two rows show that an unlisted version or an unlisted mode is enough
  // to give empty text.
  const struct {
    TvvnModalidadeFrete valor;
    TvvnVersaoDF versao;
    const char* texto;
  } casos[] = {{mfContaEmitente, ve310, "0 - EMITENTE"},
               {mfContaEmitente, ve200, "0 - EMITENTE"},
               {mfContaEmitente, ve400, "0 - REMETENTE"},
               {mfContaDestinatario, ve300, "1 - DEST/REM"},
               {mfContaDestinatario, ve400, "1 - DESTINATARIO"},
               {mfSemFrete, ve400, "9 - SEM FRETE"},
               {mfContaEmitente, static_cast<TvvnVersaoDF>(4), ""},
               {static_cast<TvvnModalidadeFrete>(6), ve400, ""}};
  for (const auto& c : casos)
    EXPECT_EQ(ModalidadeFreteToDescricao(c.valor, c.versao), u(c.texto)) << int(c.valor) << " " << int(c.versao);
  EXPECT_EQ(ModalidadeFreteToStr(mfSemFrete), u("9"));
}

TEST(TabelasNFe, PaymentTextsWithTheEntryDescription) {
  // The entry's own description replaces the table text only for fpOutro, and only when it isn't
  // empty. fpCheque ignores it, and so does the unlisted value 60, which stays empty even with
  // "x".
  EXPECT_EQ(FormaPagamentoToDescricao(fpOutro, u("Vale da casa")), u("Vale da casa"));
  EXPECT_EQ(FormaPagamentoToDescricao(fpOutro, u("")), u("Outro"));
  EXPECT_EQ(FormaPagamentoToDescricao(fpCheque, u("Vale da casa")), u("Cheque"));
  EXPECT_EQ(FormaPagamentoToDescricao(fpPagamentoInstantaneo), u("PIX - Dinâmico"));
  EXPECT_EQ(FormaPagamentoToDescricao(static_cast<TvvnFormaPagamento>(60), u("x")), u(""));
  EXPECT_EQ(ler(StrToFormaPagamento, "20"), std::pair(fpPagamentoInstantaneoEstatico, true));
  // The short form "1" is refused, although the value returned is fpDinheiro. Colour codes are
  // more lenient: there "5" is read as "05".
  EXPECT_EQ(ler(StrToFormaPagamento, "1"), std::pair(fpDinheiro, false));
  EXPECT_EQ(FormaPagamentoToStr(fpFalhaHardware), u("22"));
}

TEST(TabelasNFe, RawVehicleCodeTexts) {
  // An unknown number is echoed as given, without padding or hyphen: 7 becomes "7NÃO DEFINIDO" and
  // -3 becomes "-3NÃO DEFINIDO". A known species is padded to two digits, so 5 prints "05-TRAÇÃO".
  const struct {
    QString (*rotina)(int);
    int codigo;
    const char* texto;
  } numeros[] = {{RestricaoVeiculoToDescricao, 0, "0-NÃO HÁ"},
                 {RestricaoVeiculoToDescricao, 7, "7NÃO DEFINIDO"},
                 {RestricaoVeiculoToDescricao, 9, "9-OUTRAS"},
                 {EspecieVeiculoToDescricao, 5, "05-TRAÇÃO"},
                 {EspecieVeiculoToDescricao, 0, "0NÃO DEFINIDA"},
                 {TipoVeiculoToDescricao, 26, "26-MOTOR-CASA"},
                 {TipoVeiculoToDescricao, -3, "-3NÃO DEFINIDO"}};
  for (const auto& c : numeros) EXPECT_EQ(c.rotina(c.codigo), u(c.texto)) << c.codigo;

  // Unknown colour and fuel codes are echoed before the text, as in "ABNÃO DEFINIDA", but an
  // unknown VIN code is dropped and leaves just "NÃO DEFINIDA".
  const struct {
    QString (*rotina)(const QString&);
    const char* codigo;
    const char* texto;
  } textos[] = {{CorDENATRANToDescricao, "05", "05-CINZA"},
                {CorDENATRANToDescricao, "5", "05-CINZA"},
                {CorDENATRANToDescricao, "AB", "ABNÃO DEFINIDA"},
                {CorDENATRANToDescricao, "", "NÃO DEFINIDA"},
                {TipoCombustivelToDescricao, "02", "02-GASOLINA"},
                {TipoCombustivelToDescricao, "17", "17-GASOLINA/ÁLCOOL/GNV"},
                {TipoCombustivelToDescricao, "99", "99NÃO DEFINIDO"},
                {TipoCombustivelToDescricao, "0", "0NÃO DEFINIDO"},
                {VINToDescricao, "R", "R-REMARCADO"},
                {VINToDescricao, "N", "N-NORMAL"},
                {VINToDescricao, "r", "NÃO DEFINIDA"},
                {VINToDescricao, "", "NÃO DEFINIDA"}};
  for (const auto& c : textos) EXPECT_EQ(c.rotina(u(c.codigo)), u(c.texto)) << c.codigo;
}

TEST(TabelasNFe, EventCodesOfAnNFeAndTheirRegistration) {
  EXPECT_EQ(ler(StrToTpEventoNFe, "110111"), std::pair(dfe::teCancelamento, true));
  EXPECT_EQ(ler(StrToTpEventoNFe, "110112"), std::pair(dfe::teCancSubst, true));
  EXPECT_EQ(ler(StrToTpEventoNFe, "610610"), std::pair(dfe::teMDFeAutorizado, true));
  EXPECT_EQ(ler(StrToTpEventoNFe, "999999"), std::pair(dfe::teNaoMapeado, false));

  // Nothing registers the converter by itself; the start's call does, once.
  bool ok = true;
  // This needs a process in which nothing has registered the NF-e converter yet. Without a
  // converter the answer is teNaoMapeado with ok true, so ok alone doesn't mean that the code was
  // recognised.
  EXPECT_EQ(dfe::StrToTpEventoDFe(ok, u("110111"), u("nfe")), dfe::teNaoMapeado);
  EXPECT_TRUE(ok);
  // The second call checks that repeating the registration does no harm.
  RegistrarTpEventoNFe();
  RegistrarTpEventoNFe();
  ok = false;
  EXPECT_EQ(dfe::StrToTpEventoDFe(ok, u("110111"), u("nfe")), dfe::teCancelamento);
  EXPECT_TRUE(ok);
  EXPECT_EQ(dfe::StrToTpEventoDFe(ok, u("110140"), u("NFe")), dfe::teEPECNFe);
  // The family name matches in whatever case: nfe, NFe and NFE all reach the converter. The false
  // flag proves it for NFE, since an unregistered family would have left ok true.
  EXPECT_EQ(dfe::StrToTpEventoDFe(ok, u("123"), u("NFE")), dfe::teNaoMapeado);
  EXPECT_FALSE(ok);
}
