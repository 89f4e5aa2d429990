#pragma once
// Enumerations shared by the fiscal documents (NF-e, NFC-e, CF-e ...) with the
// code texts of their XML layouts, and the conversions both ways. Conversions
// never raise: a text missing from its table gives the table's first value with
// ok false, and a value without a code gives an empty text.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "fiscal/dfe/TabelaCodigos.h"

namespace dfe {

// ----- enumerations without codes

// Field types of the XML generator and reader.
enum TvvnTipoCampo : uint8_t {
  tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6, tcDe7, tcDe8, tcDe10, tcHor,
  tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr, tcInt64, tcDe1, tcDatBol
};
// Whether a writer emits the signature element.
enum TvvnTagAssinatura : uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
// Position of the receipt stub on a printout, and its layout.
enum TPosRecibo : uint8_t { prCabecalho, prRodape, prEsquerda };
enum TPosReciboLayout : uint8_t { prlPadrao, prlBarra };

// ----- code tables whose rows follow the declaration order

#define DFE_TIPO_IMPRESSAO(X)                                                                  \
  X(tiSemGeracao, "0") X(tiRetrato, "1") X(tiPaisagem, "2") X(tiSimplificado, "3") X(tiNFCe, "4") \
  X(tiMsgEletronica, "5")
#define DFE_TIPO_EMISSAO(X)                                                                           \
  X(teNormal, "1") X(teContingencia, "2") X(teSCAN, "3") X(teDPEC, "4") X(teFSDA, "5") X(teSVCAN, "6") \
  X(teSVCRS, "7") X(teSVCSP, "8") X(teOffLine, "9")
#define DFE_TIPO_AMBIENTE(X) X(taProducao, "1") X(taHomologacao, "2")
#define DFE_PROCESSO_EMISSAO(X)                                                        \
  X(peAplicativoContribuinte, "0") X(peAvulsaFisco, "1") X(peAvulsaContribuinte, "2") \
  X(peContribuinteAplicativoFisco, "3")
#define DFE_TIPO_NFE(X) X(tnEntrada, "0") X(tnSaida, "1")
#define DFE_SITUACAO_DFE(X) X(snAutorizado, "1") X(snDenegado, "2") X(snCancelado, "3") X(snEncerrado, "4")
#define DFE_MODAL(X)                                                                                          \
  X(mdRodoviario, "01") X(mdAereo, "02") X(mdAquaviario, "03") X(mdFerroviario, "04") X(mdDutoviario, "05") \
  X(mdMultimodal, "06")
#define DFE_TP_INTEGRA(X) X(tiNaoInformado, "") X(tiPagIntegrado, "1") X(tiPagNaoIntegrado, "2")
#define DFE_INDICADOR_EX(X) X(tieNenhum, "") X(tieSim, "1") X(tieNao, "0")

enum TvvnTipoImpressao : uint8_t { DFE_TIPO_IMPRESSAO(DFE_ENUM_VALOR) };
enum TvvnTipoEmissao : uint8_t { DFE_TIPO_EMISSAO(DFE_ENUM_VALOR) };
enum TvvnTipoAmbiente : uint8_t { DFE_TIPO_AMBIENTE(DFE_ENUM_VALOR) };
enum TvvnProcessoEmissao : uint8_t { DFE_PROCESSO_EMISSAO(DFE_ENUM_VALOR) };
enum TvvnTipoNFe : uint8_t { DFE_TIPO_NFE(DFE_ENUM_VALOR) };
enum TSituacaoDFe : uint8_t { DFE_SITUACAO_DFE(DFE_ENUM_VALOR) };
enum TpcteModal : uint8_t { DFE_MODAL(DFE_ENUM_VALOR) };
enum TtpIntegra : uint8_t { DFE_TP_INTEGRA(DFE_ENUM_VALOR) };
enum TIndicadorEx : uint8_t { DFE_INDICADOR_EX(DFE_ENUM_VALOR) };

inline constexpr CodigoEnum<TvvnTipoImpressao> tabTipoImpressao[] = {DFE_TIPO_IMPRESSAO(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnTipoEmissao> tabTipoEmissao[] = {DFE_TIPO_EMISSAO(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnTipoAmbiente> tabTipoAmbiente[] = {DFE_TIPO_AMBIENTE(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnProcessoEmissao> tabProcessoEmissao[] = {DFE_PROCESSO_EMISSAO(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnTipoNFe> tabTipoNFe[] = {DFE_TIPO_NFE(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TSituacaoDFe> tabSituacaoDFe[] = {DFE_SITUACAO_DFE(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TpcteModal> tabModal[] = {DFE_MODAL(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TtpIntegra> tabtpIntegra[] = {DFE_TP_INTEGRA(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TIndicadorEx> tabIndicadorEx[] = {DFE_INDICADOR_EX(DFE_ENUM_CODIGO)};

inline QString TipoImpressaoToStr(TvvnTipoImpressao v) { return EnumeradoToStr(v, tabTipoImpressao); }
inline TvvnTipoImpressao StrToTipoImpressao(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabTipoImpressao); }
inline QString TipoEmissaoToStr(TvvnTipoEmissao v) { return EnumeradoToStr(v, tabTipoEmissao); }
inline TvvnTipoEmissao StrToTipoEmissao(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabTipoEmissao); }
inline QString TipoAmbienteToStr(TvvnTipoAmbiente v) { return EnumeradoToStr(v, tabTipoAmbiente); }
inline TvvnTipoAmbiente StrToTipoAmbiente(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabTipoAmbiente); }
inline QString ProcessoEmissaoToStr(TvvnProcessoEmissao v) { return EnumeradoToStr(v, tabProcessoEmissao); }
inline TvvnProcessoEmissao StrToProcessoEmissao(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabProcessoEmissao); }
inline QString TipoNFeToStr(TvvnTipoNFe v) { return EnumeradoToStr(v, tabTipoNFe); }
inline TvvnTipoNFe StrToTipoNFe(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabTipoNFe); }
inline TSituacaoDFe StrToSituacaoDFe(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabSituacaoDFe); }
inline TpcteModal StrToModal(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabModal); }
inline QString tpIntegraToStr(TtpIntegra v) { return EnumeradoToStr(v, tabtpIntegra); }
inline TtpIntegra StrTotpIntegra(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabtpIntegra); }
inline QString IndicadorExToStr(TIndicadorEx v) { return EnumeradoToStr(v, tabIndicadorEx); }
inline TIndicadorEx StrToIndicadorEx(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabIndicadorEx); }

// ----- states

struct UFCodigo {
  const char* sigla;
  int codigo;
};
// The 27 states with their IBGE codes.
inline constexpr UFCodigo tabUF[] = {
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
    {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
    {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};

// The IBGE code of a state abbreviation (exact, upper case); -1 when it is none.
int SiglaUFToCodigoUF(const QString& sigla);
// The abbreviation of an IBGE state code; empty when it is none.
QString CodigoUFToSiglaUF(int codigo);

// ----- schemas of the documents returned by the distribution service

#define DFE_SCHEMA_DFE(X)                                                                              \
  X(schresNFe) X(schresEvento) X(schprocNFe) X(schprocEventoNFe) X(schresCTe) X(schprocCTe) X(schprocCTeOS) \
  X(schprocEventoCTe) X(schresMDFe) X(schprocMDFe) X(schprocEventoMDFe) X(schresBPe) X(schprocBPe)          \
  X(schprocEventoBPe) X(schprocGTVe)
#define DFE_SCHEMA_VALOR(valor) valor,
#define DFE_SCHEMA_NOME(valor) {#valor, valor},

enum TSchemaDFe : uint8_t { DFE_SCHEMA_DFE(DFE_SCHEMA_VALOR) };
inline constexpr CodigoEnum<TSchemaDFe> tabSchemaDFe[] = {DFE_SCHEMA_DFE(DFE_SCHEMA_NOME)};

// The schema of a schema file name: the part before the first "_", with "sch"
// in front unless it starts with it (resNFe_v1.01.xsd gives schresNFe). A name
// that is no schema raises EVUVeDFeException.
TSchemaDFe StrToSchemaDFe(const QString& s);

// ----- event types of every document kind
//
// EV(value, code): the event's name is the value's name without "te";
// EVN(value, code, name): the name is given (empty for events without one).
// Several codes belong to more than one value: code to value is done by the
// converter each document kind registers (below).
#define DFE_TP_EVENTO(EV, EVN) \
  EV(teNaoMapeado, "-99999") \
  EV(teCCe, "110110") \
  EV(teCancelamento, "110111") \
  EV(teManifDestConfirmacao, "210200") \
  EV(teManifDestCiencia, "210210") \
  EV(teManifDestDesconhecimento, "210220") \
  EV(teManifDestOperNaoRealizada, "210240") \
  EV(teEncerramento, "110112") \
  EV(teEPEC, "110113") \
  EV(teInclusaoCondutor, "110114") \
  EV(teMultiModal, "110160") \
  EV(teRegistroPassagem, "310620") \
  EV(teRegistroPassagemBRId, "510620") \
  EV(teEPECNFe, "110140") \
  EV(teRegistroCTe, "610600") \
  EV(teRegistroPassagemNFeCancelado, "610501") \
  EV(teRegistroPassagemNFeRFID, "610550") \
  EV(teCTeCancelado, "610601") \
  EV(teMDFeCancelado, "610611") \
  EV(teVistoriaSuframa, "990900") \
  EV(tePedProrrog1, "111500") \
  EV(tePedProrrog2, "111501") \
  EV(teCanPedProrrog1, "111502") \
  EV(teCanPedProrrog2, "111503") \
  EV(teEventoFiscoPP1, "411500") \
  EV(teEventoFiscoPP2, "411501") \
  EV(teEventoFiscoCPP1, "411502") \
  EV(teEventoFiscoCPP2, "411503") \
  EV(teRegistroPassagemNFe, "610500") \
  EV(teConfInternalizacao, "990910") \
  EV(teCTeAutorizado, "000000") \
  EV(teMDFeAutorizado, "610610") \
  EV(tePrestDesacordo, "610110") \
  EV(teGTV, "110170") \
  EV(teMDFeAutorizado2, "310610") \
  EV(teNaoEmbarque, "110115") \
  EV(teMDFeCancelado2, "310611") \
  EV(teMDFeAutorizadoComCTe, "610614") \
  EV(teRegPasNfeProMDFe, "610510") \
  EV(teRegPasNfeProMDFeCte, "610514") \
  EV(teRegPasAutMDFeComCte, "610554") \
  EV(teCancelamentoMDFeAutComCTe, "610615") \
  EV(teAverbacaoExportacao, "790700") \
  EV(teAutCteComplementar, "240130") \
  EV(teCancCteComplementar, "240131") \
  EV(teCTeSubstituicao, "240140") \
  EV(teCTeAnulacao, "240150") \
  EV(teLiberacaoEPEC, "240160") \
  EV(teLiberacaoPrazoCanc, "240170") \
  EV(teAutorizadoRedespacho, "440130") \
  EVN(teautorizadoRedespIntermed, "440140", "AutorizadoRedespIntermed") \
  EV(teAutorizadoSubcontratacao, "440150") \
  EVN(teautorizadoServMultimodal, "440160", "AutorizadoServMultimodal") \
  EVN(teCancSubst, "110112", "CancelamentoPorSubstituicao") \
  EV(teAlteracaoPoltrona, "110116") \
  EVN(teComprEntrega, "110180", "") \
  EVN(teCancComprEntrega, "110181", "") \
  EVN(teInclusaoDFe, "110115", "") \
  EVN(teAutorizadoSubstituicao, "240140", "") \
  EVN(teAutorizadoAjuste, "240150", "") \
  EVN(teLiberacaoPrazoCancelado, "240170", "") \
  EVN(tePagamentoOperacao, "110116", "") \
  EV(teExcessoBagagem, "110117") \
  EV(teEncerramentoFisco, "310112") \
  EV(teComprEntregaNFe, "110130") \
  EV(teCancComprEntregaNFe, "110131") \
  EV(teAtorInteressadoNFe, "110150") \
  EV(teComprEntregaCTe, "610130") \
  EV(teCancComprEntregaCTe, "610131") \
  EVN(teConfirmaServMDFe, "110117", "") \
  EVN(teAlteracaoPagtoServMDFe, "110118", "") \
  EV(teCancPrestDesacordo, "610111") \
  EV(teInsucessoEntregaCTe, "110190") \
  EV(teCancInsucessoEntregaCTe, "110191") \
  EVN(teInsucessoEntregaNFe, "110192", "") \
  EVN(teCancInsucessoEntregaNFe, "110193", "") \
  EV(teConcFinanceira, "110750") \
  EV(teCancConcFinanceira, "110751")

#define DFE_EVENTO_VALOR(valor, ...) valor,
#define DFE_EVENTO_CODIGO(valor, codigo, ...) {codigo, valor},
#define DFE_EVENTO_NOME_PADRAO(valor, codigo) {&#valor[2], valor},
#define DFE_EVENTO_NOME(valor, codigo, nome) {nome, valor},

enum TvvnTpEvento : uint8_t { DFE_TP_EVENTO(DFE_EVENTO_VALOR, DFE_EVENTO_VALOR) };
inline constexpr CodigoEnum<TvvnTpEvento> tabTpEventoCodigo[] = {DFE_TP_EVENTO(DFE_EVENTO_CODIGO, DFE_EVENTO_CODIGO)};
inline constexpr CodigoEnum<TvvnTpEvento> tabTpEventoNome[] = {DFE_TP_EVENTO(DFE_EVENTO_NOME_PADRAO, DFE_EVENTO_NOME)};

// The tpEvento code of the value.
QString TpEventoToStr(TvvnTpEvento v);
// The name of the event (the folder the NF-e component files it under).
inline QString TpEventoToNome(TvvnTpEvento v) { return EnumeradoToStr(v, tabTpEventoNome); }

// ----- event converters by document kind

// Turns an event code of one document kind into its value.
using TStrToTpEvento = std::function<TvvnTpEvento(bool& ok, const QString& s)>;

struct TStrToTpEventoDFe {
  QString NomeDFe;  // upper case
  TStrToTpEvento StrToTpEventoMethod;
};

// The converters of the document kinds. The program fills it while it starts
// (each document kind's registration routine), before any thread reads it.
class TRegistroEventosDFe {
 public:
  // The first registration of a kind (letter case ignored) stays; later ones are ignored.
  void Registrar(const TStrToTpEvento& conversor, const QString& nomeDFe);
  // The result of the kind's converter; teNaoMapeado, ok untouched, when none is registered.
  TvvnTpEvento Converter(bool& ok, const QString& s, const QString& nomeDFe) const;

 private:
  std::vector<TStrToTpEventoDFe> lista_;
};

// The program's registry, and the two routines that use it.
TRegistroEventosDFe& RegistroEventosDFe();
void RegistrarStrToTpEventoDFe(const TStrToTpEvento& conversor, const QString& nomeDFe);
TvvnTpEvento StrToTpEventoDFe(bool& ok, const QString& s, const QString& nomeDFe);

}  // namespace dfe
