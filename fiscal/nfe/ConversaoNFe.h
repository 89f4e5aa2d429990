#pragma once
// Enumerations of the NF-e and NFC-e as whole documents: model, layout and
// QR-code versions, purpose and indicators of the identification group, the
// tax regime, the web services and their schemas, and the settings of the
// NF-e component and its printouts. Every conversion goes through the code
// tables of the fiscal lane (fiscal/dfe/TabelaCodigos.h) and never raises.
#include <QString>
#include <cstdint>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/TabelaCodigos.h"

namespace vvnNFe {

using dfe::CodigoEnum;

// ----- code tables whose rows follow the declaration order

#define NFE_MODELO_DF(X) X(moNFe, "55") X(moNFCe, "65")
#define NFE_VERSAO_DF(X) X(ve200, "2.00") X(ve300, "3.00") X(ve310, "3.10") X(ve400, "4.00")
#define NFE_VERSAO_QRCODE(X) X(veqr000, "0") X(veqr100, "1") X(veqr200, "2")
#define NFE_FINALIDADE(X) X(fnNormal, "1") X(fnComplementar, "2") X(fnAjuste, "3") X(fnDevolucao, "4")
#define NFE_INDICADOR_PAGAMENTO(X) X(ipVista, "0") X(ipPrazo, "1") X(ipOutras, "2") X(ipNenhum, "")
#define NFE_DESTINO_OPERACAO(X) X(doInterna, "1") X(doInterestadual, "2") X(doExterior, "3")
#define NFE_CONSUMIDOR_FINAL(X) X(cfNao, "0") X(cfConsumidorFinal, "1")
#define NFE_PRESENCA_COMPRADOR(X)                                                                  \
  X(pcNao, "0") X(pcPresencial, "1") X(pcInternet, "2") X(pcTeleatendimento, "3")                 \
  X(pcEntregaDomicilio, "4") X(pcPresencialForaEstabelecimento, "5") X(pcOutros, "9")
#define NFE_IND_INTERMED(X) X(iiSemOperacao, "") X(iiOperacaoSemIntermediador, "0") X(iiOperacaoComIntermediador, "1")
#define NFE_ECF_MOD_REF(X) X(ECFModRefVazio, "") X(ECFModRef2B, "2B") X(ECFModRef2C, "2C") X(ECFModRef2D, "2D")
#define NFE_TIPO_AUTOR(X)                                                                          \
  X(taEmpresaEmitente, "1") X(taEmpresaDestinataria, "2") X(taEmpresa, "3") X(taFisco, "5") X(taRFB, "6") \
  X(taOutros, "9")
#define NFE_IND_OPERACAO(X) X(ioConsultaCSC, "1") X(ioNovoCSC, "2") X(ioRevogaCSC, "3")
#define NFE_AUTORIZACAO(X) X(taNaoPermite, "0") X(taPermite, "1") X(taNaoInformar, "")
#define NFE_TP_MOTIVO(X) X(tmNaoEncontrado, "1") X(tmRecusa, "2") X(tmInexistente, "3") X(tmOutro, "4")

enum TvvnModeloDF : uint8_t { NFE_MODELO_DF(DFE_ENUM_VALOR) };
enum TvvnVersaoDF : uint8_t { NFE_VERSAO_DF(DFE_ENUM_VALOR) };
enum TvvnVersaoQrCode : uint8_t { NFE_VERSAO_QRCODE(DFE_ENUM_VALOR) };
enum TvvnFinalidadeNFe : uint8_t { NFE_FINALIDADE(DFE_ENUM_VALOR) };
enum TvvnIndicadorPagamento : uint8_t { NFE_INDICADOR_PAGAMENTO(DFE_ENUM_VALOR) };
enum TvvnDestinoOperacao : uint8_t { NFE_DESTINO_OPERACAO(DFE_ENUM_VALOR) };
enum TvvnConsumidorFinal : uint8_t { NFE_CONSUMIDOR_FINAL(DFE_ENUM_VALOR) };
enum TvvnPresencaComprador : uint8_t { NFE_PRESENCA_COMPRADOR(DFE_ENUM_VALOR) };
enum TindIntermed : uint8_t { NFE_IND_INTERMED(DFE_ENUM_VALOR) };
enum TvvnECFModRef : uint8_t { NFE_ECF_MOD_REF(DFE_ENUM_VALOR) };
enum TvvnTipoAutor : uint8_t { NFE_TIPO_AUTOR(DFE_ENUM_VALOR) };
enum TvvnIndOperacao : uint8_t { NFE_IND_OPERACAO(DFE_ENUM_VALOR) };
enum TAutorizacao : uint8_t { NFE_AUTORIZACAO(DFE_ENUM_VALOR) };
enum TtpMotivo : uint8_t { NFE_TP_MOTIVO(DFE_ENUM_VALOR) };

inline constexpr CodigoEnum<TvvnModeloDF> tabModeloDF[] = {NFE_MODELO_DF(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnVersaoDF> tabVersaoDF[] = {NFE_VERSAO_DF(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnVersaoQrCode> tabVersaoQrCode[] = {NFE_VERSAO_QRCODE(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnFinalidadeNFe> tabFinalidadeNFe[] = {NFE_FINALIDADE(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnIndicadorPagamento> tabIndicadorPagamento[] = {NFE_INDICADOR_PAGAMENTO(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnDestinoOperacao> tabDestinoOperacao[] = {NFE_DESTINO_OPERACAO(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnConsumidorFinal> tabConsumidorFinal[] = {NFE_CONSUMIDOR_FINAL(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnPresencaComprador> tabPresencaComprador[] = {NFE_PRESENCA_COMPRADOR(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TindIntermed> tabIndIntermed[] = {NFE_IND_INTERMED(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnECFModRef> tabECFModRef[] = {NFE_ECF_MOD_REF(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnTipoAutor> tabTipoAutor[] = {NFE_TIPO_AUTOR(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnIndOperacao> tabIndOperacao[] = {NFE_IND_OPERACAO(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TAutorizacao> tabAutorizacao[] = {NFE_AUTORIZACAO(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TtpMotivo> tabTpMotivo[] = {NFE_TP_MOTIVO(DFE_ENUM_CODIGO)};

// ----- tables in their own order

// Tax regime of the issuer. The empty text heads the table, so a missing CRT
// reads as the normal regime with success and an unknown one with failure.
enum TvvnCRT : uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtMEI };
inline constexpr CodigoEnum<TvvnCRT> tabCRT[] = {
    {"", crtRegimeNormal}, {"1", crtSimplesNacional}, {"2", crtSimplesExcessoReceita}, {"3", crtRegimeNormal},
    {"4", crtMEI}};

// ----- web services and schema files

// Schema files; the file's base name is the value's name without "sch".
#define NFE_SCHEMA_NFE(X)                                                                                   \
  X(schErro) X(schNfe) X(schcancNFe) X(schInutNFe) X(schEnvCCe) X(schEnvEventoCancNFe) X(schEnvConfRecebto) \
  X(schEnvEPEC) X(schconsReciNFe) X(schconsSitNFe) X(schconsStatServ) X(schconsCad) X(schenvEvento)         \
  X(schconsNFeDest) X(schdownloadNFe) X(schretEnviNFe) X(schadmCscNFCe) X(schdistDFeInt) X(scheventoEPEC)   \
  X(schCancSubst) X(schPedProrrog1) X(schPedProrrog2) X(schCanPedProrrog1) X(schCanPedProrrog2)             \
  X(schManifDestConfirmacao) X(schManifDestCiencia) X(schManifDestDesconhecimento)                          \
  X(schManifDestOperNaoRealizada) X(schCompEntrega) X(schCancCompEntrega) X(schAtorInteressadoNFe)          \
  X(schInsucessoEntregaNFe) X(schCancInsucessoEntregaNFe) X(schConcFinanceira) X(schCancConcFinanceira)
#define NFE_SCHEMA_VALOR(valor) valor,
#define NFE_SCHEMA_NOME(valor) {&#valor[3], valor},

enum TSchemaNFe : uint8_t { NFE_SCHEMA_NFE(NFE_SCHEMA_VALOR) };
inline constexpr CodigoEnum<TSchemaNFe> tabSchemaNFe[] = {NFE_SCHEMA_NFE(NFE_SCHEMA_NOME)};

inline constexpr CodigoEnum<TSchemaNFe> tabSchemaEvento[] = {
    {"e110110", schEnvCCe},           {"e110111", schcancNFe},
    {"e110112", schCancSubst},        {"e110140", schEnvEPEC},
    {"e111500", schPedProrrog1},      {"e111501", schPedProrrog2},
    {"e111502", schCanPedProrrog1},   {"e111503", schCanPedProrrog2},
    {"e210200", schManifDestConfirmacao}, {"e210210", schManifDestCiencia},
    {"e210220", schManifDestDesconhecimento}, {"e210240", schManifDestOperNaoRealizada},
    {"e110130", schCompEntrega},      {"e110131", schCancCompEntrega},
    {"e110150", schAtorInteressadoNFe}, {"e110192", schInsucessoEntregaNFe},
    {"e110193", schCancInsucessoEntregaNFe}, {"e110750", schConcFinanceira},
    {"e110751", schCancConcFinanceira}};

// The web services of the NF-e family and the address kinds of the service
// table: value, service name, schema of the request.
#define NFE_LAYOUT(X)                                                                                      \
  X(LayNfeRecepcao, "NfeRecepcao", schNfe) X(LayNfeRetRecepcao, "NfeRetRecepcao", schconsReciNFe)         \
  X(LayNfeCancelamento, "NfeCancelamento", schcancNFe) X(LayNfeInutilizacao, "NfeInutilizacao", schInutNFe) \
  X(LayNfeConsulta, "NfeConsultaProtocolo", schconsSitNFe)                                                 \
  X(LayNfeStatusServico, "NfeStatusServico", schconsStatServ)                                              \
  X(LayNfeCadastro, "NfeConsultaCadastro", schconsCad) X(LayNFeCCe, "RecepcaoEvento", schenvEvento)       \
  X(LayNFeEvento, "RecepcaoEvento", schenvEvento) X(LayNFeEventoAN, "RecepcaoEvento", schenvEvento)       \
  X(LayNFeConsNFeDest, "NfeConsultaDest", schconsNFeDest) X(LayNFeDownloadNFe, "NfeDownloadNF", schdownloadNFe) \
  X(LayNfeAutorizacao, "NfeAutorizacao", schNfe) X(LayNfeRetAutorizacao, "NfeRetAutorizacao", schretEnviNFe) \
  X(LayAdministrarCSCNFCe, "AdministrarCSCNFCe", schadmCscNFCe)                                            \
  X(LayDistDFeInt, "NFeDistribuicaoDFe", schdistDFeInt) X(LayNFCeEPEC, "EventoEPEC", scheventoEPEC)       \
  X(LayNFeURLQRCode, "", schErro) X(LayURLConsultaNFe, "", schErro) X(LayURLConsultaNFCe, "", schErro)
#define NFE_LAYOUT_VALOR(valor, servico, schema) valor,
#define NFE_LAYOUT_SERVICO(valor, servico, schema) {servico, valor},
#define NFE_LAYOUT_SCHEMA(valor, servico, schema) schema,

enum TLayOut : uint8_t { NFE_LAYOUT(NFE_LAYOUT_VALOR) };
inline constexpr CodigoEnum<TLayOut> tabLayOutServico[] = {NFE_LAYOUT(NFE_LAYOUT_SERVICO)};
inline constexpr TSchemaNFe tabLayOutSchema[] = {NFE_LAYOUT(NFE_LAYOUT_SCHEMA)};

// ----- event types of an NF-e event, in the order the code table reads them

inline constexpr CodigoEnum<dfe::TvvnTpEvento> tabTpEventoNFe[] = {
    {"-99999", dfe::teNaoMapeado},
    {"110110", dfe::teCCe},
    {"110111", dfe::teCancelamento},
    {"110112", dfe::teCancSubst},
    {"110140", dfe::teEPECNFe},
    {"111500", dfe::tePedProrrog1},
    {"111501", dfe::tePedProrrog2},
    {"111502", dfe::teCanPedProrrog1},
    {"111503", dfe::teCanPedProrrog2},
    {"210200", dfe::teManifDestConfirmacao},
    {"210210", dfe::teManifDestCiencia},
    {"210220", dfe::teManifDestDesconhecimento},
    {"210240", dfe::teManifDestOperNaoRealizada},
    {"610600", dfe::teRegistroCTe},
    {"610614", dfe::teMDFeAutorizadoComCTe},
    {"790700", dfe::teAverbacaoExportacao},
    {"990900", dfe::teVistoriaSuframa},
    {"990910", dfe::teConfInternalizacao},
    {"110180", dfe::teComprEntrega},
    {"610554", dfe::teRegPasAutMDFeComCte},
    {"610510", dfe::teRegPasNfeProMDFe},
    {"610615", dfe::teCancelamentoMDFeAutComCTe},
    {"610610", dfe::teMDFeAutorizado},
    {"110130", dfe::teComprEntregaNFe},
    {"110131", dfe::teCancComprEntregaNFe},
    {"110150", dfe::teAtorInteressadoNFe},
    {"610130", dfe::teComprEntregaCTe},
    {"610131", dfe::teCancComprEntregaCTe},
    {"610601", dfe::teCTeCancelado},
    {"110192", dfe::teInsucessoEntregaNFe},
    {"110193", dfe::teCancInsucessoEntregaNFe},
    {"610514", dfe::teRegPasNfeProMDFeCte},
    {"610500", dfe::teRegistroPassagemNFe},
    {"110750", dfe::teConcFinanceira},
    {"110751", dfe::teCancConcFinanceira}};

// ----- enumerations that only carry settings of the component and its printouts

enum TStatusVUVeNFe : uint8_t {
  stIdle, stNFeStatusServico, stNFeRecepcao, stNFeRetRecepcao, stNFeConsulta, stNFeCancelamento,
  stNFeInutilizacao, stNFeRecibo, stNFeCadastro, stNFeEmail, stNFeCCe, stNFeEvento, stConsNFeDest,
  stDownloadNFe, stAdmCSCNFCe, stDistDFeInt, stEnvioWebService
};
enum TForcarGeracaoTag : uint8_t { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };
enum TvvnPercentualTributos : uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TvvnImprimeDescAcrescItem : uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum TImprimirUnidQtdeValor : uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
enum TvvnInformacoesDePagamento : uint8_t { eipNunca, eipAdicionais, eipQuadro };

// ----- converters

inline QString ModeloDFToStr(TvvnModeloDF v) { return dfe::EnumeradoToStr(v, tabModeloDF); }
inline TvvnModeloDF StrToModeloDF(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabModeloDF); }
inline QString VersaoDFToStr(TvvnVersaoDF v) { return dfe::EnumeradoToStr(v, tabVersaoDF); }
inline QString VersaoQrCodeToStr(TvvnVersaoQrCode v) { return dfe::EnumeradoToStr(v, tabVersaoQrCode); }
inline QString FinalidadeNFeToStr(TvvnFinalidadeNFe v) { return dfe::EnumeradoToStr(v, tabFinalidadeNFe); }
inline TvvnFinalidadeNFe StrToFinalidadeNFe(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabFinalidadeNFe); }
inline QString IndicadorPagamentoToStr(TvvnIndicadorPagamento v) { return dfe::EnumeradoToStr(v, tabIndicadorPagamento); }
inline TvvnIndicadorPagamento StrToIndicadorPagamento(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabIndicadorPagamento); }
inline QString DestinoOperacaoToStr(TvvnDestinoOperacao v) { return dfe::EnumeradoToStr(v, tabDestinoOperacao); }
inline TvvnDestinoOperacao StrToDestinoOperacao(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabDestinoOperacao); }
inline QString ConsumidorFinalToStr(TvvnConsumidorFinal v) { return dfe::EnumeradoToStr(v, tabConsumidorFinal); }
inline TvvnConsumidorFinal StrToConsumidorFinal(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabConsumidorFinal); }
inline QString PresencaCompradorToStr(TvvnPresencaComprador v) { return dfe::EnumeradoToStr(v, tabPresencaComprador); }
inline TvvnPresencaComprador StrToPresencaComprador(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabPresencaComprador); }
inline QString IndIntermedToStr(TindIntermed v) { return dfe::EnumeradoToStr(v, tabIndIntermed); }
inline TindIntermed StrToIndIntermed(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabIndIntermed); }
inline QString CRTToStr(TvvnCRT v) { return dfe::EnumeradoToStr(v, tabCRT); }
inline TvvnCRT StrToCRT(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabCRT); }
inline QString ECFModRefToStr(TvvnECFModRef v) { return dfe::EnumeradoToStr(v, tabECFModRef); }
inline TvvnECFModRef StrToECFModRef(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabECFModRef); }
inline QString TipoAutorToStr(TvvnTipoAutor v) { return dfe::EnumeradoToStr(v, tabTipoAutor); }
inline TvvnTipoAutor StrToTipoAutor(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabTipoAutor); }
inline QString IndOperacaoToStr(TvvnIndOperacao v) { return dfe::EnumeradoToStr(v, tabIndOperacao); }
inline TvvnIndOperacao StrToIndOperacao(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabIndOperacao); }
inline QString AutorizacaoToStr(TAutorizacao v) { return dfe::EnumeradoToStr(v, tabAutorizacao); }
inline TAutorizacao StrToAutorizacao(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabAutorizacao); }
inline QString TpMotivoToStr(TtpMotivo v) { return dfe::EnumeradoToStr(v, tabTpMotivo); }
inline TtpMotivo StrToTpMotivo(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabTpMotivo); }
inline QString LayOutToServico(TLayOut v) { return dfe::EnumeradoToStr(v, tabLayOutServico); }
inline TLayOut ServicoToLayOut(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabLayOutServico); }
// The base name of the schema file: "Nfe", "consStatServ", "Erro" ...
inline QString SchemaNFeToStr(TSchemaNFe v) { return dfe::EnumeradoToStr(v, tabSchemaNFe); }
// The event schema id ("e110111"); empty for a schema that is no event's.
inline QString SchemaEventoToStr(TSchemaNFe v) { return dfe::EnumeradoToStr(v, tabSchemaEvento); }
// An NF-e event code as a value; teNaoMapeado with ok false when it is none.
inline dfe::TvvnTpEvento StrToTpEventoNFe(bool& ok, const QString& s) { return dfe::StrToEnumerado(ok, s, tabTpEventoNFe); }

// The schema of the service's request; schErro for a value outside TLayOut.
TSchemaNFe LayOutToSchema(TLayOut v);
// "NFCe" for moNFCe, "NFe" for any other value: the model's section name in
// the service-address table and the component's model name.
QString ModeloDFToPrefixo(TvvnModeloDF v);
// 2.0, 3.0, 3.1 or 4.0; 0 for a value outside TvvnVersaoDF.
double VersaoDFToDbl(TvvnVersaoDF v);
// The layout version of a version number: below 3.0 (and a number that does
// not compare, NaN) ve200, below 3.1 ve300, below 4.0 ve310, else ve400.
// ok is always set.
TvvnVersaoDF DblToVersaoDF(bool& ok, double d);
// 0, 1 or 2; 0 for a value outside TvvnVersaoQrCode.
double VersaoQrCodeToDbl(TvvnVersaoQrCode v);

// Registers StrToTpEventoNFe as the event converter of the document kind
// "NFe" (dfe::RegistrarStrToTpEventoDFe). The program's start calls it once,
// before any thread reads the registry; calling it again changes nothing.
void RegistrarTpEventoNFe();

}  // namespace vvnNFe
