/*
 * Turns typed values into code texts and back, and into printed texts. Most enumerations start
 * from one X-macro list, expanded with different row macros into the enumerators and into
 * constexpr tables of text and value, so a row added to the list reaches all of them. An
 * enumerator's number there comes from its row position and not from its code, which makes row
 * order part of the contract. The inline converters only choose a table and pass it to
 * dfe::EnumeradoToStr or dfe::StrToEnumerado. Vehicle codes kept as raw numbers or text have no
 * enumeration and are looked up through TextoDoCodigo.
 */
#pragma once
// Enumerations of the NF-e items, item taxes, transport and payment, with
// their code texts and the printed texts the layouts show. Three of them
// pair the empty text with the value 255 ("not given"): a field read from an
// absent code holds it and writes back the empty text.
#include <QString>
#include <cstdint>

#include "fiscal/dfe/TabelaCodigos.h"
#include "fiscal/nfe/ConversaoNFe.h"

// Rows of value, code and printed text.
#define NFE_VALOR3(valor, codigo, descricao) valor,
// The text goes first because CodigoEnum rows are built as {text, value}. The closing comma
// separates the rows and lets a handwritten row such as {"", bcNenhum} follow the list directly.
#define NFE_CODIGO3(valor, codigo, descricao) {codigo, valor},
// Same row shape as NFE_CODIGO3 with the printed text in the code's place, so the descriptions are
// written by the same dfe::EnumeradoToStr as the codes.
#define NFE_DESCRICAO3(valor, codigo, descricao) {descricao, valor},

namespace vvnNFe {

// ----- code tables whose rows follow the declaration order

#define NFE_DETERMINACAO_BASE_ICMS(X)                                                              \
  X(dbiMargemValorAgregado, "0") X(dbiPauta, "1") X(dbiPrecoTabelado, "2") X(dbiValorOperacao, "3") \
  X(dbiNenhum, "")
// Values and codes coincide here, from dbisPrecoTabelado (0, "0") to dbisValordaOperacao (6, "6").
// The empty text is no row of this list: dbisNenhum is added by hand to both the enum and the
// table, and the two additions must stay in step.
#define NFE_DETERMINACAO_BASE_ICMS_ST(X)                                                                  \
  X(dbisPrecoTabelado, "0") X(dbisListaNegativa, "1") X(dbisListaPositiva, "2") X(dbisListaNeutra, "3") \
  X(dbisMargemValorAgregado, "4") X(dbisPauta, "5") X(dbisValordaOperacao, "6")
// Rows are not in code order, so the number says nothing about the code: ipi49 is 1, ipi99 is 3,
// ipi01 is 4 and ipi55 is 13. Convert through tabCSTIPI, never by a cast.
#define NFE_CST_IPI(X)                                                                                 \
  X(ipi00, "00") X(ipi49, "49") X(ipi50, "50") X(ipi99, "99") X(ipi01, "01") X(ipi02, "02") X(ipi03, "03") \
  X(ipi04, "04") X(ipi05, "05") X(ipi51, "51") X(ipi52, "52") X(ipi53, "53") X(ipi54, "54") X(ipi55, "55")
#define NFE_IND_IMPORT(X) X(iiNacional, "0") X(iiImportado, "1")
// motOutros has the value 1 and the code "9".
#define NFE_MOT_RED_AD_REM(X) X(motTranspColetivo, "1") X(motOutros, "9")
// The value is one below the code only up to mdiOrgaoFomento (11, "12"). After the gaps in the
// codes, mdiOlimpiadaRio2016 is 12 for "16" and mdiSolicitadoFisco is 13 for "90".
#define NFE_MOTIVO_DESONERACAO_ICMS(X)                                                                    \
  X(mdiTaxi, "1") X(mdiDeficienteFisico, "2") X(mdiProdutorAgropecuario, "3") X(mdiFrotistaLocadora, "4") \
  X(mdiDiplomaticoConsular, "5") X(mdiAmazoniaLivreComercio, "6") X(mdiSuframa, "7")                      \
  X(mdiVendaOrgaosPublicos, "8") X(mdiOutros, "9") X(mdiDeficienteCondutor, "10")                         \
  X(mdiDeficienteNaoCondutor, "11") X(mdiOrgaoFomento, "12") X(mdiOlimpiadaRio2016, "16")                 \
  X(mdiSolicitadoFisco, "90")
// The empty text is the last row, so ieNenhum is 2. A field left at zero means ieRelevante and
// writes "S", not "not given".
#define NFE_IND_ESCALA(X) X(ieRelevante, "S") X(ieNaoRelevante, "N") X(ieNenhum, "")
// Values run one below the codes: tvMaritima is 0 for "1" and tvPorReboque is 12 for "13".
#define NFE_TIPO_VIA_TRANSP(X)                                                                               \
  X(tvMaritima, "1") X(tvFluvial, "2") X(tvLacustre, "3") X(tvAerea, "4") X(tvPostal, "5") X(tvFerroviaria, "6") \
  X(tvRodoviaria, "7") X(tvConduto, "8") X(tvMeiosProprios, "9") X(tvEntradaSaidaFicta, "10")                \
  X(tvCourier, "11") X(tvEmMaos, "12") X(tvPorReboque, "13")
#define NFE_TIPO_INTERMEDIO(X) X(tiContaPropria, "1") X(tiContaOrdem, "2") X(tiEncomenda, "3")
// The empty text heads this list, so a zeroed field is ISSQNcSitTribVazio and writes nothing, the
// opposite of NFE_IND_ESCALA.
#define NFE_ISSQN_CSITTRIB(X)                                                                   \
  X(ISSQNcSitTribVazio, "") X(ISSQNcSitTribNORMAL, "N") X(ISSQNcSitTribRETIDA, "R")            \
  X(ISSQNcSitTribSUBSTITUTA, "S") X(ISSQNcSitTribISENTA, "I")
// Values run one below the codes, iiExigivel being 0 for "1". There is no empty row, so this list
// has no value for "not given".
#define NFE_IND_ISS(X)                                                                                  \
  X(iiExigivel, "1") X(iiNaoIncidencia, "2") X(iiIsencao, "3") X(iiExportacao, "4") X(iiImunidade, "5") \
  X(iiExigSuspDecisaoJudicial, "6") X(iiExigSuspProcessoAdm, "7")
// Three states: not given, does not enter, enters. The empty row first shifts the others by one,
// so code "0" is value 1 and code "1" is value 2; testing the value as a boolean would take "0"
// for yes.
#define NFE_IND_SOMA_PISST(X) X(ispNenhum, "") X(ispPISSTNaoCompoe, "0") X(ispPISSTCompoe, "1")
// Same order and same shift as NFE_IND_SOMA_PISST, kept as a separate type so that the two
// indicators cannot be mixed up without a cast.
#define NFE_IND_SOMA_COFINSST(X) X(iscNenhum, "") X(iscCOFINSSTNaoCompoe, "0") X(iscCOFINSSTCompoe, "1")
// The codes are two-character texts and the leading zero of "08" belongs to the code; building it
// from a number would lose it.
#define NFE_TP_ATO(X)                                                                                \
  X(taNenhum, "") X(taTermoAcordo, "08") X(taRegimeEspecial, "10") X(taAutorizacaoEspecifica, "12") \
  X(taAjusteSNIEF, "14") X(taConvenioICMS, "15")

// dbiNenhum comes from the list as its fifth row and so is 4, not the 255 that dbisNenhum has in
// the ST enumeration.
enum TvvnDeterminacaoBaseIcms : uint8_t { NFE_DETERMINACAO_BASE_ICMS(DFE_ENUM_VALOR) };
// DFE_ENUM_VALOR has to end each row with a comma, since dbisNenhum follows without one. 255 is
// the top of uint8_t, so rows added to the list do not run into it.
enum TvvnDeterminacaoBaseIcmsST : uint8_t { NFE_DETERMINACAO_BASE_ICMS_ST(DFE_ENUM_VALOR) dbisNenhum = 255 };
enum TvvnCstIpi : uint8_t { NFE_CST_IPI(DFE_ENUM_VALOR) };
enum TindImport : uint8_t { NFE_IND_IMPORT(DFE_ENUM_VALOR) };
enum TmotRedAdRem : uint8_t { NFE_MOT_RED_AD_REM(DFE_ENUM_VALOR) };
// Zero is mdiTaxi, so a field for which no reason was given has to be set to mdiNenhum explicitly.
enum TvvnMotivoDesoneracaoICMS : uint8_t { NFE_MOTIVO_DESONERACAO_ICMS(DFE_ENUM_VALOR) mdiNenhum = 255 };
enum TvvnIndEscala : uint8_t { NFE_IND_ESCALA(DFE_ENUM_VALOR) };
enum TvvnTipoViaTransp : uint8_t { NFE_TIPO_VIA_TRANSP(DFE_ENUM_VALOR) };
enum TvvnTipoIntermedio : uint8_t { NFE_TIPO_INTERMEDIO(DFE_ENUM_VALOR) };
enum TvvnISSQNcSitTrib : uint8_t { NFE_ISSQN_CSITTRIB(DFE_ENUM_VALOR) };
enum TvvnindISS : uint8_t { NFE_IND_ISS(DFE_ENUM_VALOR) };
enum TIndSomaPISST : uint8_t { NFE_IND_SOMA_PISST(DFE_ENUM_VALOR) };
enum TIndSomaCOFINSST : uint8_t { NFE_IND_SOMA_COFINSST(DFE_ENUM_VALOR) };
// These enums are unscoped, so their enumerators all share the namespace. The prefix ta is used
// here and in TvvnTipoArma, and ii in both TindImport and TvvnindISS; a new name must be unique
// across them.
enum TtpAto : uint8_t { NFE_TP_ATO(DFE_ENUM_VALOR) };
// ISS withheld; no code of its own.
enum TvvnindISSRet : uint8_t { iirSim, iirNao };

// The table comes from the same list as the enum, so the two cannot drift apart. Being inline
// constexpr, it is one object shared by every source file that includes this header.
inline constexpr CodigoEnum<TvvnDeterminacaoBaseIcms> tabDeterminacaoBaseIcms[] = {NFE_DETERMINACAO_BASE_ICMS(DFE_ENUM_CODIGO)};
// The handwritten last row gives dbisNenhum its empty text; without it the 255 value would have no
// entry in the table.
inline constexpr CodigoEnum<TvvnDeterminacaoBaseIcmsST> tabDeterminacaoBaseIcmsST[] = {
    NFE_DETERMINACAO_BASE_ICMS_ST(DFE_ENUM_CODIGO){"", dbisNenhum}};
inline constexpr CodigoEnum<TvvnCstIpi> tabCSTIPI[] = {NFE_CST_IPI(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TindImport> tabIndImport[] = {NFE_IND_IMPORT(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TmotRedAdRem> tabMotRedAdRem[] = {NFE_MOT_RED_AD_REM(DFE_ENUM_CODIGO)};
// Holds the 14 listed reasons plus the empty text, which stands last so that "1" keeps the head of
// the table.
inline constexpr CodigoEnum<TvvnMotivoDesoneracaoICMS> tabMotivoDesoneracaoICMS[] = {
    NFE_MOTIVO_DESONERACAO_ICMS(DFE_ENUM_CODIGO){"", mdiNenhum}};
inline constexpr CodigoEnum<TvvnIndEscala> tabIndEscala[] = {NFE_IND_ESCALA(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnTipoViaTransp> tabTipoViaTransp[] = {NFE_TIPO_VIA_TRANSP(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnTipoIntermedio> tabTipoIntermedio[] = {NFE_TIPO_INTERMEDIO(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnISSQNcSitTrib> tabISSQNcSitTrib[] = {NFE_ISSQN_CSITTRIB(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnindISS> tabIndISS[] = {NFE_IND_ISS(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TIndSomaPISST> tabIndSomaPISST[] = {NFE_IND_SOMA_PISST(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TIndSomaCOFINSST> tabIndSomaCOFINSST[] = {NFE_IND_SOMA_COFINSST(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TtpAto> tabTpAto[] = {NFE_TP_ATO(DFE_ENUM_CODIGO)};

// Whether the item value enters the total: "0" heads the table, so an
// unknown text reads as "does not enter" with failure.
enum TvvnIndicadorTotal : uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
// Values and codes run in opposite directions: code "0" is value 1 and code "1" is value 0. A cast
// from the digit would invert the meaning, and a zeroed field says that the item does enter the
// total.
inline constexpr CodigoEnum<TvvnIndicadorTotal> tabIndicadorTotal[] = {{"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe}};

// ----- tables with a printed text (value, code, text)

#define NFE_INDICADOR_PROCESSO(X)                                                                           \
  X(ipSEFAZ, "0", "SEFAZ") X(ipJusticaFederal, "1", "JUSTIÇA FEDERAL") X(ipJusticaEstadual, "2", "JUSTIÇA ESTADUAL") \
  X(ipSecexRFB, "3", "SECEX / RFB") X(ipCONFAZ, "4", "CONFAZ") X(ipOutros, "9", "OUTROS")
// toOutros has the code "0" but stands last with the value 3, while the value 0 is
// toVendaConcessionaria with the code "1". The printed texts already carry the code, so a layout
// need not add it.
#define NFE_TIPO_OPERACAO(X)                                                                          \
  X(toVendaConcessionaria, "1", "1-VENDA CONCESSIONÁRIA") X(toFaturamentoDireto, "2", "2-FAT. DIRETO CONS. FINAL") \
  X(toVendaDireta, "3", "3-VENDA DIRETA") X(toOutros, "0", "0-OUTROS")
// Values run one below the codes: cvAcabado is 0 for "1" and cvSemiAcabado is 2 for "3".
#define NFE_CONDICAO_VEICULO(X) \
  X(cvAcabado, "1", "1-ACABADO") X(cvInacabado, "2", "2-INACABADO") X(cvSemiAcabado, "3", "3-SEMI-ACABADO")
// One of the few lists where value and code agree, 0 and 1.
#define NFE_TIPO_ARMA(X) X(taUsoPermitido, "0", "0-USO PERMITIDO") X(taUsoRestrito, "1", "1-USO RESTRITO")
// The rows for "20" to "22" stand after "99", so fpOutro is 17 and fpPagamentoInstantaneoEstatico
// is 18. Sorting them by code, or inserting a row in the middle, would renumber the enumerators
// below it; that matters wherever the number itself is kept instead of the code.
#define NFE_FORMA_PAGAMENTO(X)                                                                              \
  X(fpDinheiro, "01", "Dinheiro") X(fpCheque, "02", "Cheque") X(fpCartaoCredito, "03", "Cartão de Crédito")  \
  X(fpCartaoDebito, "04", "Cartão de Débito") X(fpCreditoLoja, "05", "Cartão da Loja (Private Label)")      \
  X(fpValeAlimentacao, "10", "Vale Alimentação") X(fpValeRefeicao, "11", "Vale Refeição")                   \
  X(fpValePresente, "12", "Vale Presente") X(fpValeCombustivel, "13", "Vale Combustível")                   \
  X(fpDuplicataMercantil, "14", "Duplicata Mercantil") X(fpBoletoBancario, "15", "Boleto Bancário")         \
  X(fpDepositoBancario, "16", "Deposito Bancário") X(fpPagamentoInstantaneo, "17", "PIX - Dinâmico")        \
  X(fpTransfBancario, "18", "Transferência Bancária") X(fpProgramaFidelidade, "19", "Programa Fidelidade")  \
  X(fpSemPagamento, "90", "Sem Pagamento") X(fpRegimeEspecial, "98", "Regime Especial NFF")                 \
  X(fpOutro, "99", "Outro") X(fpPagamentoInstantaneoEstatico, "20", "PIX - Estático")                      \
  X(fpCreditoEmLojaPorDevolucao, "21", "Crédito em Loja")                                                   \
  X(fpFalhaHardware, "22", "Falha de hardware do sistema emissor")
// Values run one below the codes up to bcTicket (26, "27"); bcOutros then is 27 for "99". A new
// brand placed before bcOutros moves that number, but not its code.
#define NFE_BANDEIRA_CARTAO(X)                                                                               \
  X(bcVisa, "01", "Visa") X(bcMasterCard, "02", "MasterCard") X(bcAmericanExpress, "03", "AmericanExpress") \
  X(bcSorocred, "04", "Sorocred") X(bcDinersClub, "05", "Diners Club") X(bcElo, "06", "Elo")               \
  X(bcHipercard, "07", "Hipercard") X(bcAura, "08", "Aura") X(bcCabal, "09", "Cabal")                      \
  X(bcAlelo, "10", "Alelo") X(bcBanesCard, "11", "BanesCard") X(bcCalCard, "12", "CalCard")                \
  X(bcCredz, "13", "Credz") X(bcDiscover, "14", "Discover") X(bcGoodCard, "15", "GoodCard")                \
  X(bcGreenCard, "16", "GreenCard") X(bcHiper, "17", "Hiper") X(bcJcB, "18", "JcB") X(bcMais, "19", "Mais") \
  X(bcMaxVan, "20", "MaxVan") X(bcPolicard, "21", "Policard") X(bcRedeCompras, "22", "RedeCompras")        \
  X(bcSodexo, "23", "Sodexo") X(bcValeCard, "24", "ValeCard") X(bcVerocheque, "25", "Verocheque")          \
  X(bcVR, "26", "VR") X(bcTicket, "27", "Ticket") X(bcOutros, "99", "Outros")

enum TvvnIndicadorProcesso : uint8_t { NFE_INDICADOR_PROCESSO(NFE_VALOR3) };
enum TvvnTipoOperacao : uint8_t { NFE_TIPO_OPERACAO(NFE_VALOR3) };
enum TvvnCondicaoVeiculo : uint8_t { NFE_CONDICAO_VEICULO(NFE_VALOR3) };
enum TvvnTipoArma : uint8_t { NFE_TIPO_ARMA(NFE_VALOR3) };
enum TvvnFormaPagamento : uint8_t { NFE_FORMA_PAGAMENTO(NFE_VALOR3) };
// Zero is bcVisa, so a payment without a card brand must hold bcNenhum and not a zeroed field.
enum TvvnBandeiraCartao : uint8_t { NFE_BANDEIRA_CARTAO(NFE_VALOR3) bcNenhum = 255 };

inline constexpr CodigoEnum<TvvnIndicadorProcesso> tabIndicadorProcesso[] = {NFE_INDICADOR_PROCESSO(NFE_CODIGO3)};
// Pairs the same values with the printed texts: ipSecexRFB gives "3" through tabIndicadorProcesso
// and "SECEX / RFB" through this table.
inline constexpr CodigoEnum<TvvnIndicadorProcesso> tabIndicadorProcessoDescricao[] = {NFE_INDICADOR_PROCESSO(NFE_DESCRICAO3)};
inline constexpr CodigoEnum<TvvnTipoOperacao> tabTipoOperacao[] = {NFE_TIPO_OPERACAO(NFE_CODIGO3)};
inline constexpr CodigoEnum<TvvnTipoOperacao> tabTipoOperacaoDescricao[] = {NFE_TIPO_OPERACAO(NFE_DESCRICAO3)};
inline constexpr CodigoEnum<TvvnCondicaoVeiculo> tabCondicaoVeiculo[] = {NFE_CONDICAO_VEICULO(NFE_CODIGO3)};
inline constexpr CodigoEnum<TvvnCondicaoVeiculo> tabCondicaoVeiculoDescricao[] = {NFE_CONDICAO_VEICULO(NFE_DESCRICAO3)};
inline constexpr CodigoEnum<TvvnTipoArma> tabTipoArma[] = {NFE_TIPO_ARMA(NFE_CODIGO3)};
inline constexpr CodigoEnum<TvvnTipoArma> tabTipoArmaDescricao[] = {NFE_TIPO_ARMA(NFE_DESCRICAO3)};
inline constexpr CodigoEnum<TvvnFormaPagamento> tabFormaPagamento[] = {NFE_FORMA_PAGAMENTO(NFE_CODIGO3)};
// Holds the fixed texts only. FormaPagamentoToDescricao may replace the "Outro" of fpOutro with
// the entry's own description, so printing should go through that function and not read this table
// directly.
inline constexpr CodigoEnum<TvvnFormaPagamento> tabFormaPagamentoDescricao[] = {NFE_FORMA_PAGAMENTO(NFE_DESCRICAO3)};
inline constexpr CodigoEnum<TvvnBandeiraCartao> tabBandeiraCartao[] = {NFE_BANDEIRA_CARTAO(NFE_CODIGO3){"", bcNenhum}};
// The empty row is repeated here so that bcNenhum prints as nothing, just as it writes an empty
// code.
inline constexpr CodigoEnum<TvvnBandeiraCartao> tabBandeiraCartaoDescricao[] = {
    NFE_BANDEIRA_CARTAO(NFE_DESCRICAO3){"", bcNenhum}};

// Freight modality: value, code, printed text before layout 4.00, printed text from 4.00.
#define NFE_MODALIDADE_FRETE(X)                                                                         \
  X(mfContaEmitente, "0", "0 - EMITENTE", "0 - REMETENTE")                                             \
  X(mfContaDestinatario, "1", "1 - DEST/REM", "1 - DESTINATARIO")                                      \
  X(mfContaTerceiros, "2", "2 - TERCEIROS", "2 - TERCEIROS")                                            \
  X(mfProprioRemetente, "3", "3 - PROP/REMT", "3 - PROP/REMT")                                          \
  X(mfProprioDestinatario, "4", "4 - PROP/DEST", "4 - PROP/DEST") X(mfSemFrete, "9", "9 - SEM FRETE", "9 - SEM FRETE")
// The freight rows have four columns, so they need row macros of their own; each one picks the
// value and at most one of the three texts.
#define NFE_FRETE_VALOR(valor, codigo, antes400, desde400) valor,
#define NFE_FRETE_CODIGO(valor, codigo, antes400, desde400) {codigo, valor},
// Together with NFE_FRETE_DESDE_400 it makes two printed tables over the same values, which
// ModalidadeFreteToDescricao chooses between by layout version.
#define NFE_FRETE_ANTES_400(valor, codigo, antes400, desde400) {antes400, valor},
#define NFE_FRETE_DESDE_400(valor, codigo, antes400, desde400) {desde400, valor},

// Values follow the codes from 0 to 4, but mfSemFrete is 5 for "9".
enum TvvnModalidadeFrete : uint8_t { NFE_MODALIDADE_FRETE(NFE_FRETE_VALOR) };
inline constexpr CodigoEnum<TvvnModalidadeFrete> tabModalidadeFrete[] = {NFE_MODALIDADE_FRETE(NFE_FRETE_CODIGO)};
inline constexpr CodigoEnum<TvvnModalidadeFrete> tabModalidadeFreteAntes400[] = {NFE_MODALIDADE_FRETE(NFE_FRETE_ANTES_400)};
// Differs from tabModalidadeFreteAntes400 in the first two rows only: mfContaEmitente prints "0 -
// REMETENTE" instead of "0 - EMITENTE", and mfContaDestinatario "1 - DESTINATARIO" instead of "1 -
// DEST/REM".
inline constexpr CodigoEnum<TvvnModalidadeFrete> tabModalidadeFreteDesde400[] = {NFE_MODALIDADE_FRETE(NFE_FRETE_DESDE_400)};

// ----- printed texts of raw vehicle codes

struct TextoCodigo {
  // Compared as a number, so the zero padding seen in the printed texts plays no part in the
  // lookup.
  int codigo;
  // Must not be null, because a null result from TextoDoCodigo means that the code is not listed.
  const char* texto;  // UTF-8
};

// The only one of these tables with a row for 0, which here is a real code. The codes 5 to 8 are
// not listed and take the undefined text.
inline constexpr TextoCodigo tabRestricaoVeiculo[] = {
    {0, "0-NÃO HÁ"}, {1, "1-ALIENAÇÃO FIDUCIÁRIA"}, {2, "2-RESERVA DE DOMICÍLIO"}, {3, "3-RESERVA DE DOMÍNIO"},
    {4, "4-PENHOR DE VEÍCULOS"}, {9, "9-OUTRAS"}};
// Has no row for 0, so a species left at zero prints "0NÃO DEFINIDA".
inline constexpr TextoCodigo tabEspecieVeiculo[] = {
    {1, "01-PASSAGEIRO"}, {2, "02-CARGA"}, {3, "03-MISTO"}, {4, "04-CORRIDA"}, {5, "05-TRAÇÃO"},
    {6, "06-ESPECIAL"}, {7, "07-COLEÇÃO"}};
// Covers 1 to 26 without gaps. The text includes the code padded to two digits, so 5 prints
// "05-TRICICLO".
inline constexpr TextoCodigo tabTipoVeiculo[] = {
    {1, "01-BICICLETA"},        {2, "02-CICLOMOTOR"},       {3, "03-MOTONETA"},       {4, "04-MOTOCICLETA"},
    {5, "05-TRICICLO"},         {6, "06-AUTOMÓVEL"},        {7, "07-MICROONIBUS"},    {8, "08-ONIBUS"},
    {9, "09-BONDE"},            {10, "10-REBOQUE"},         {11, "11-SEMI-REBOQUE"},  {12, "12-CHARRETE"},
    {13, "13-CAMIONETA"},       {14, "14-CAMINHÃO"},        {15, "15-CARROÇA"},       {16, "16-CARRO DE MÃO"},
    {17, "17-CAMINHÃO TRATOR"}, {18, "18-TRATOR DE RODAS"}, {19, "19-TRATOR DE ESTEIRAS"}, {20, "20-TRATOR MISTO"},
    {21, "21-QUADRICICLO"},     {22, "22-CHASSI/PLATAFORMA"}, {23, "23-CAMINHONETE"}, {24, "24-SIDE-CAR"},
    {25, "25-UTILITÁRIO"},      {26, "26-MOTOR-CASA"}};
// Must not gain a row for 0: CodigoDoTexto gives 0 for text that is not an integer, and such a row
// would make empty or invalid text print as a colour.
inline constexpr TextoCodigo tabCorDENATRAN[] = {
    {1, "01-AMARELO"}, {2, "02-AZUL"},     {3, "03-BEGE"},  {4, "04-BRANCA"},   {5, "05-CINZA"},   {6, "06-DOURADA"},
    {7, "07-GRENÁ"},   {8, "08-LARANJA"},  {9, "09-MARROM"}, {10, "10-PRATA"},  {11, "11-PRETA"},  {12, "12-ROSA"},
    {13, "13-ROXA"},   {14, "14-VERDE"},   {15, "15-VERMELHA"}, {16, "16-FANTASIA"}};
// Read through CodigoDoTexto like the colours, so 0 has to stay unlisted here as well.
inline constexpr TextoCodigo tabTipoCombustivel[] = {
    {1, "01-ÁLCOOL"},          {2, "02-GASOLINA"},           {3, "03-DIESEL"},      {4, "04-GASOGÊNIO"},
    {5, "05-GÁS METANO"},      {6, "06-ELETRICO/F INTERNA"}, {7, "07-ELETRICO/F EXTERNA"}, {8, "08-GASOLINA/GNC"},
    {9, "09-ÁLCOOL/GNC"},      {10, "10-DIESEL / GNC"},      {11, "11-VIDE CAMPO OBSERVAÇÃO"}, {12, "12-ÁLCOOL/GNV"},
    {13, "13-GASOLINA/GNV"},   {14, "14-DIESEL/GNV"},        {15, "15-GÁS NATURAL VEICULAR"}, {16, "16-ÁLCOOL/GASOLINA"},
    {17, "17-GASOLINA/ÁLCOOL/GNV"}, {18, "18-GASOLINA/ELÉTRICO"}};

// The VIN condition, compared exactly (letter case counts).
struct TextoTexto {
  // Compared through QLatin1StringView, so keep it to plain ASCII; texto is read as UTF-8.
  const char* codigo;
  const char* texto;
};
// Keyed by letter, so it cannot share TextoCodigo and TextoDoCodigo; VINToDescricao walks it
// directly.
inline constexpr TextoTexto tabVIN[] = {{"R", "R-REMARCADO"}, {"N", "N-NORMAL"}};

// The text of a code in a table of printed codes; nullptr when the table does not list it.
template <std::size_t N>
const char* TextoDoCodigo(int codigo, const TextoCodigo (&tabela)[N]) {
  // A linear search in which the first match wins, so a duplicate code further down would never be
  // reached. The array is taken by reference to deduce its length, and a plain pointer will not
  // compile.
  for (const TextoCodigo& linha : tabela)
    if (linha.codigo == codigo) return linha.texto;
  // Null rather than an empty text, so that the caller can build its own fallback from the code it
  // was given.
  return nullptr;
}

// A code kept as text read as a number: 0 when it is not an integer.
int CodigoDoTexto(const QString& texto);

// ----- converters

inline QString DeterminacaoBaseIcmsToStr(TvvnDeterminacaoBaseIcms v) { return dfe::EnumeradoToStr(v, tabDeterminacaoBaseIcms); }
// The returned value alone does not show a failure, since it is an ordinary enumerator; check ok
// before relying on it. The same holds for the other StrTo converters below.
inline TvvnDeterminacaoBaseIcms StrToDeterminacaoBaseIcms(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabDeterminacaoBaseIcms); }
inline QString DeterminacaoBaseIcmsSTToStr(TvvnDeterminacaoBaseIcmsST v) { return dfe::EnumeradoToStr(v, tabDeterminacaoBaseIcmsST); }
// The empty text is a listed code here and reads as dbisNenhum, so an absent field is told apart
// from "0", dbisPrecoTabelado.
inline TvvnDeterminacaoBaseIcmsST StrToDeterminacaoBaseIcmsST(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabDeterminacaoBaseIcmsST); }
inline QString CSTIPIToStr(TvvnCstIpi v) { return dfe::EnumeradoToStr(v, tabCSTIPI); }
inline TvvnCstIpi StrToCSTIPI(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabCSTIPI); }
inline QString IndImportToStr(TindImport v) { return dfe::EnumeradoToStr(v, tabIndImport); }
inline TindImport StrToIndImport(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabIndImport); }
inline QString MotRedAdRemToStr(TmotRedAdRem v) { return dfe::EnumeradoToStr(v, tabMotRedAdRem); }
inline TmotRedAdRem StrToMotRedAdRem(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabMotRedAdRem); }
inline QString MotivoDesoneracaoICMSToStr(TvvnMotivoDesoneracaoICMS v) { return dfe::EnumeradoToStr(v, tabMotivoDesoneracaoICMS); }
// The empty text reads as mdiNenhum and MotivoDesoneracaoICMSToStr writes it back as empty, so an
// absent reason survives a round trip.
inline TvvnMotivoDesoneracaoICMS StrToMotivoDesoneracaoICMS(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabMotivoDesoneracaoICMS); }
inline QString IndicadorTotalToStr(TvvnIndicadorTotal v) { return dfe::EnumeradoToStr(v, tabIndicadorTotal); }
inline TvvnIndicadorTotal StrToIndicadorTotal(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabIndicadorTotal); }
inline QString IndEscalaToStr(TvvnIndEscala v) { return dfe::EnumeradoToStr(v, tabIndEscala); }
inline TvvnIndEscala StrToIndEscala(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabIndEscala); }
inline QString TipoViaTranspToStr(TvvnTipoViaTransp v) { return dfe::EnumeradoToStr(v, tabTipoViaTransp); }
inline TvvnTipoViaTransp StrToTipoViaTransp(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabTipoViaTransp); }
inline QString TipoIntermedioToStr(TvvnTipoIntermedio v) { return dfe::EnumeradoToStr(v, tabTipoIntermedio); }
inline TvvnTipoIntermedio StrToTipoIntermedio(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabTipoIntermedio); }
inline QString ISSQNcSitTribToStr(TvvnISSQNcSitTrib v) { return dfe::EnumeradoToStr(v, tabISSQNcSitTrib); }
inline TvvnISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabISSQNcSitTrib); }
inline QString IndISSToStr(TvvnindISS v) { return dfe::EnumeradoToStr(v, tabIndISS); }
inline TvvnindISS StrToIndISS(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabIndISS); }
inline QString IndSomaPISSTToStr(TIndSomaPISST v) { return dfe::EnumeradoToStr(v, tabIndSomaPISST); }
// Keeps "" and "0" apart: the first is ispNenhum, the second ispPISSTNaoCompoe, and each writes
// back its own text.
inline TIndSomaPISST StrToIndSomaPISST(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabIndSomaPISST); }
inline QString IndSomaCOFINSSTToStr(TIndSomaCOFINSST v) { return dfe::EnumeradoToStr(v, tabIndSomaCOFINSST); }
inline TIndSomaCOFINSST StrToIndSomaCOFINSST(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabIndSomaCOFINSST); }
inline QString TpAtoToStr(TtpAto v) { return dfe::EnumeradoToStr(v, tabTpAto); }
inline TtpAto StrToTpAto(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabTpAto); }
inline QString IndicadorProcessoToStr(TvvnIndicadorProcesso v) { return dfe::EnumeradoToStr(v, tabIndicadorProcesso); }
inline TvvnIndicadorProcesso StrToIndicadorProcesso(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabIndicadorProcesso); }
// Descriptions go one way only: this header has no converter from a printed text back to the
// value.
inline QString IndicadorProcessoToDescricao(TvvnIndicadorProcesso v) { return dfe::EnumeradoToStr(v, tabIndicadorProcessoDescricao); }
inline QString TipoOperacaoToStr(TvvnTipoOperacao v) { return dfe::EnumeradoToStr(v, tabTipoOperacao); }
inline TvvnTipoOperacao StrToTipoOperacao(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabTipoOperacao); }
inline QString TipoOperacaoToDescricao(TvvnTipoOperacao v) { return dfe::EnumeradoToStr(v, tabTipoOperacaoDescricao); }
inline QString CondicaoVeiculoToStr(TvvnCondicaoVeiculo v) { return dfe::EnumeradoToStr(v, tabCondicaoVeiculo); }
inline TvvnCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabCondicaoVeiculo); }
inline QString CondicaoVeiculoToDescricao(TvvnCondicaoVeiculo v) { return dfe::EnumeradoToStr(v, tabCondicaoVeiculoDescricao); }
inline QString TipoArmaToStr(TvvnTipoArma v) { return dfe::EnumeradoToStr(v, tabTipoArma); }
inline TvvnTipoArma StrToTipoArma(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabTipoArma); }
inline QString TipoArmaToDescricao(TvvnTipoArma v) { return dfe::EnumeradoToStr(v, tabTipoArmaDescricao); }
// The code is the same in every layout version; only the printed text changes, which is why
// ModalidadeFreteToDescricao takes a version and this does not.
inline QString ModalidadeFreteToStr(TvvnModalidadeFrete v) { return dfe::EnumeradoToStr(v, tabModalidadeFrete); }
inline TvvnModalidadeFrete StrToModalidadeFrete(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabModalidadeFrete); }
// Writes the code, so fpOutro gives "99" whatever description the entry carries.
inline QString FormaPagamentoToStr(TvvnFormaPagamento v) { return dfe::EnumeradoToStr(v, tabFormaPagamento); }
inline TvvnFormaPagamento StrToFormaPagamento(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabFormaPagamento); }
inline QString BandeiraCartaoToStr(TvvnBandeiraCartao v) { return dfe::EnumeradoToStr(v, tabBandeiraCartao); }
inline TvvnBandeiraCartao StrToBandeiraCartao(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabBandeiraCartao); }
// Gives an empty text for bcNenhum, so a layout can print it without testing for a missing brand.
inline QString BandeiraCartaoToDescricao(TvvnBandeiraCartao v) { return dfe::EnumeradoToStr(v, tabBandeiraCartaoDescricao); }

// The printed freight modality of the layout version; empty for a version
// or a value outside its enumeration.
QString ModalidadeFreteToDescricao(TvvnModalidadeFrete v, TvvnVersaoDF versao);
// The printed means of payment; for fpOutro the entry's own description
// xPag when it has one.
QString FormaPagamentoToDescricao(TvvnFormaPagamento v, const QString& xPag = QString());

// Printed vehicle codes; a code the table does not list gives the code
// (in decimal, or the text as given) followed directly by "NÃO DEFINIDO" or
// "NÃO DEFINIDA". The codes kept as text are read as integers (0 when they are none).
QString RestricaoVeiculoToDescricao(int tpRest);
// Code 2 gives "02-CARGA"; code 8 is past the table and gives "8NÃO DEFINIDA".
QString EspecieVeiculoToDescricao(int espVeic);
// Code 14 gives "14-CAMINHÃO"; code 27 gives "27NÃO DEFINIDO".
QString TipoVeiculoToDescricao(int tpVeic);
// "4" and "04" both give "04-BRANCA". An empty text reads as 0, is not listed and prints "NÃO
// DEFINIDA" with nothing in front.
QString CorDENATRANToDescricao(const QString& cCorDENATRAN);
// "16" gives "16-ÁLCOOL/GASOLINA"; "19" gives "19NÃO DEFINIDO", and "X" gives "XNÃO DEFINIDO".
QString TipoCombustivelToDescricao(const QString& tpComb);
// "R-REMARCADO" or "N-NORMAL" for exactly "R" or "N"; "NÃO DEFINIDA" otherwise.
QString VINToDescricao(const QString& VIN);

}  // namespace vvnNFe
