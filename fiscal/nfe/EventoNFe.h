#pragma once
// The events registered on an authorised NF-e or NFC-e (correction letter,
// cancellation, the recipient's manifestations, EPEC, delivery proofs ...)
// and their results as the tax authority returned them. The request writer
// turns TInfEvento into the envEvento message; the sending service and the
// answer reader (RetEnvEvento.h) fill TRetInfEvento.
//
// Like the document model (ModeloBase.h) the classes are data: member
// initialisers are the initial values (numbers 0, texts empty, dates the zero
// date, enumerations at their first value), copies are deep and == compares
// everything. Two properties carry a rule and so have a getter and a setter:
// TInfEvento::cOrgao (falls back to the key's state) and
// TDetEvento::xCondUso (an empty text becomes the correction letter's
// conditions of use).
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <iterator>
#include <stdexcept>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/ConversaoNFeItens.h"
#include "fiscal/nfe/ModeloBase.h"

namespace vvnNFe {

// ----- the event types

// One row per event type that has texts here: its tpEvento code (the same as
// dfe::TpEventoToStr), the descEvento text written in the request, the
// description printed on the event's printout, and whether the NF-e request
// writer sends it. Types that are not here have no descEvento and print
// "Não Definido".
//
// teCancSubst and teEncerramento share "110112": reading an NF-e event goes
// through StrToTpEventoNFe, which gives teCancSubst.
#define NFE_TIPOS_EVENTO(X)                                                                                          \
  X(teCCe, "110110", "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA", true)                                     \
  X(teCancelamento, "110111", "Cancelamento", "CANCELAMENTO DE NF-e", true)                                          \
  X(teManifDestConfirmacao, "210200", "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO", true)                    \
  X(teManifDestCiencia, "210210", "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO", true)                                \
  X(teManifDestDesconhecimento, "210220", "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO", true)         \
  X(teManifDestOperNaoRealizada, "210240", "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA", true)                 \
  X(teEncerramento, "110112", "Encerramento", "ENCERRAMENTO", false)                                                 \
  X(teEPEC, "110113", "EPEC", "EPEC", false)                                                                         \
  X(teInclusaoCondutor, "110114", "Inclusao Condutor", "INCLUSAO CONDUTOR", false)                                   \
  X(teMultiModal, "110160", "Registro Multimodal", "REGISTRO MULTIMODAL", false)                                     \
  X(teRegistroPassagem, "310620", "Registro de Passagem", "REGISTRO DE PASSAGEM", false)                             \
  X(teRegistroPassagemBRId, "510620", "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId", false)               \
  X(teEPECNFe, "110140", "EPEC", "EPEC", true)                                                                       \
  X(teRegistroCTe, "610600", "CT-e Autorizado para NF-e", "CT-e Autorizado para NF-e", false)                        \
  X(teRegistroPassagemNFeCancelado, "610501", "Registro de Passagem para NF-e Cancelado",                            \
    "Registro de Passagem para NF-e Cancelado", false)                                                               \
  X(teRegistroPassagemNFeRFID, "610550", "Registro de Passagem para NF-e RFID", "Registro de Passagem para NF-e RFID", \
    false)                                                                                                           \
  X(teCTeCancelado, "610601", "CT-e Cancelado", "CT-e Cancelado", false)                                             \
  X(teMDFeCancelado, "610611", "MDF-e Cancelado", "MDF-e Cancelado", false)                                          \
  X(teVistoriaSuframa, "990900", "Vistoria SUFRAMA", "Vistoria SUFRAMA", false)                                      \
  X(tePedProrrog1, "111500", "Pedido de Prorrogacao", "Pedido de Prorrogacao", true)                                 \
  X(tePedProrrog2, "111501", "Pedido de Prorrogacao", "Pedido de Prorrogacao", true)                                 \
  X(teCanPedProrrog1, "111502", "Cancelamento de Pedido de Prorrogacao", "Cancelamento de Pedido de Prorrogacao", true) \
  X(teCanPedProrrog2, "111503", "Cancelamento de Pedido de Prorrogacao", "Cancelamento de Pedido de Prorrogacao", true) \
  X(teEventoFiscoPP1, "411500", "Evento Fisco", "Evento Fisco", false)                                               \
  X(teEventoFiscoPP2, "411501", "Evento Fisco", "Evento Fisco", false)                                               \
  X(teEventoFiscoCPP1, "411502", "Evento Fisco", "Evento Fisco", false)                                              \
  X(teEventoFiscoCPP2, "411503", "Evento Fisco", "Evento Fisco", false)                                              \
  X(teRegistroPassagemNFe, "610500", "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e", false)                \
  X(teConfInternalizacao, "990910", "Confirmacao de Internalizacao da Mercadoria na SUFRAMA",                        \
    "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", false)                                                 \
  X(teCTeAutorizado, "000000", "CT-e Autorizado", "CT-e Autorizado", false)                                          \
  X(teMDFeAutorizado, "610610", "MDF-e Autorizado", "MDF-e Autorizado", false)                                       \
  X(teMDFeAutorizado2, "310610", "MDF-e Autorizado", "MDF-e Autorizado", false)                                      \
  X(teMDFeCancelado2, "310611", "MDF-e Cancelado", "MDF-e Cancelado", false)                                         \
  X(teCancSubst, "110112", "Cancelamento por substituicao", "Cancelamento por substituicao", true)                   \
  X(teComprEntrega, "110180", "Comprovante de Entrega do CT-e", "Comprovante de Entrega do CT-e", false)             \
  X(teComprEntregaNFe, "110130", "Comprovante de Entrega da NF-e", "Comprovante de Entrega da NF-e", true)           \
  X(teCancComprEntregaNFe, "110131", "Cancelamento Comprovante de Entrega da NF-e",                                  \
    "Cancelamento Comprovante de Entrega da NF-e", true)                                                             \
  X(teAtorInteressadoNFe, "110150", "Ator interessado na NF-e", "Ator interessado na NF-e", true)                    \
  X(teInsucessoEntregaNFe, "110192", "Insucesso na Entrega da NF-e", "Insucesso na Entrega da NF-e", true)           \
  X(teCancInsucessoEntregaNFe, "110193", "Cancelamento Insucesso na Entrega da NF-e",                                \
    "Cancelamento Insucesso na Entrega da NF-e", true)                                                               \
  X(teConcFinanceira, "110750", "ECONF", "ECONF", true)                                                              \
  X(teCancConcFinanceira, "110751", "Cancelamento Conciliação Financeira", "Cancelamento Conciliação Financeira", true)

struct TipoEventoNFe {
  dfe::TvvnTpEvento tipo;
  const char* codigo;     // tpEvento
  const char* descEvento;  // UTF-8
  const char* descricao;   // UTF-8, the printed description
  bool enviavelNFe;        // the NF-e request writer sends it
};

#define NFE_TIPO_EVENTO_LINHA(tipo, codigo, desc, descricao, enviavel) {dfe::tipo, codigo, desc, descricao, enviavel},
#define NFE_TIPO_EVENTO_DESC(tipo, codigo, desc, descricao, enviavel) {desc, dfe::tipo},
#define NFE_TIPO_EVENTO_DESCRICAO(tipo, codigo, desc, descricao, enviavel) {descricao, dfe::tipo},

inline constexpr TipoEventoNFe tabTiposEventoNFe[] = {NFE_TIPOS_EVENTO(NFE_TIPO_EVENTO_LINHA)};
inline constexpr CodigoEnum<dfe::TvvnTpEvento> tabDescEvento[] = {NFE_TIPOS_EVENTO(NFE_TIPO_EVENTO_DESC)};
inline constexpr CodigoEnum<dfe::TvvnTpEvento> tabDescricaoTipoEvento[] = {NFE_TIPOS_EVENTO(NFE_TIPO_EVENTO_DESCRICAO)};

namespace detalhe {
constexpr bool textosIguais(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}
constexpr bool codigosConferem() {
  for (const TipoEventoNFe& t : tabTiposEventoNFe)
    if (t.tipo >= std::size(dfe::tabTpEventoCodigo) || !textosIguais(t.codigo, dfe::tabTpEventoCodigo[t.tipo].texto))
      return false;
  return true;
}
}  // namespace detalhe
// The code column says what TpEventoToStr says: one list of codes, checked here.
static_assert(detalhe::codigosConferem(), "tpEvento code of an event type differs from dfe::tabTpEventoCodigo");

// The descEvento text of the type; empty for a type without one.
inline QString DescEventoNFe(dfe::TvvnTpEvento t) { return dfe::EnumeradoToStr(t, tabDescEvento); }
// The printed description of the type; "Não Definido" for a type without one.
QString DescricaoTipoEventoNFe(dfe::TvvnTpEvento t);
// Whether the NF-e request writer sends events of the type.
bool TipoEventoEnviavelNFe(dfe::TvvnTpEvento t);

// ----- the event

// The recipient of an EPEC.
struct TDestinatario : TGrupo<TDestinatario> {
  QString UF;  // "EX" abroad
  QString CNPJCPF;
  QString idEstrangeiro;
  QString IE;

  bool operator==(const TDestinatario&) const = default;
};

// An item of an extension request.
struct TitemPedidoCollectionItem : TGrupo<TitemPedidoCollectionItem> {
  Currency qtdeItem;
  int numItem = 0;  // the item's number in the NF-e

  bool operator==(const TitemPedidoCollectionItem&) const = default;
};
using TitemPedidoCollection = TListaObjetos<TitemPedidoCollectionItem, Atribuicao::Posse>;

// The interested actor's document. Its own pair of classes, not the NF-e
// document's autXML list of the same names (NFe.h): the two models change
// apart.
namespace evento {
struct TautXMLCollectionItem : TGrupo<TautXMLCollectionItem> {
  QString CNPJCPF;

  bool operator==(const TautXMLCollectionItem&) const = default;
};
using TautXMLCollection = TListaObjetos<TautXMLCollectionItem, Atribuicao::Posse>;
}  // namespace evento

// A payment of a financial reconciliation.
struct TdetPagCollectionItem : TGrupo<TdetPagCollectionItem> {
  TvvnIndicadorPagamento indPag = ipVista;
  TvvnFormaPagamento tPag = fpDinheiro;
  QString xPag;
  Currency vPag;
  DataHora dPag;
  QString CNPJPag;
  QString UFPag;
  QString CNPJIF;
  TvvnBandeiraCartao tBand = bcVisa;
  QString cAut;
  QString CNPJReceb;
  QString UFReceb;

  bool operator==(const TdetPagCollectionItem&) const = default;
};
using TdetPagCollection = TListaObjetos<TdetPagCollectionItem, Atribuicao::Posse>;

// The conditions of use the correction letter carries (525 characters, no
// accents: the authorities compare the text as written).
extern const char* const kCondicoesUsoCCe;

// The details of an event; each type fills the fields it uses. The three
// lists take a list moved into them (det.autXML = std::move(lista)).
class TDetEvento : public TGrupo<TDetEvento> {
 public:
  QString versao;      // kept; the writer does not read it
  QString descEvento;  // kept; the writer writes the type's descEvento
  QString xCorrecao;
  QString nProt;
  QString xJust;
  int cOrgaoAutor = 0;
  TvvnTipoAutor tpAutor = taEmpresaEmitente;
  QString verAplic;
  DataHora dhEmi;
  dfe::TvvnTipoNFe tpNF = dfe::tnEntrada;
  QString IE;
  TDestinatario dest;
  Currency vNF;
  Currency vICMS;
  Currency vST;
  TitemPedidoCollection itemPedido;
  QString idPedidoCancelado;
  QString chNFeRef;
  DataHora dhEntrega;
  QString nDoc;
  QString xNome;
  double latGPS = 0;
  double longGPS = 0;
  QString hashComprovante;
  DataHora dhHashComprovante;
  QString nProtEvento;
  evento::TautXMLCollection autXML;
  TAutorizacao tpAutorizacao = taNaoPermite;
  DataHora dhTentativaEntrega;
  int nTentativa = 0;
  TtpMotivo tpMotivo = tmNaoEncontrado;
  QString xJustMotivo;
  QString hashTentativaEntrega;
  DataHora dhHashTentativaEntrega;
  QString UF;
  TdetPagCollection detPag;

  // Empty until written.
  const QString& xCondUso() const { return xCondUso_; }
  // Stores the text; an empty one becomes kCondicoesUsoCCe.
  void setxCondUso(const QString& v);

  bool operator==(const TDetEvento&) const = default;

 private:
  QString xCondUso_;
};

// One event.
class TInfEvento : public TGrupo<TInfEvento> {
 public:
  QString id;  // "ID" + code + key + sequence, built by the request writer
  dfe::TvvnTipoAmbiente tpAmb = dfe::taProducao;
  QString CNPJ;  // the author's CNPJ or CPF, punctuated or not
  QString chNFe;
  DataHora dhEvento;
  dfe::TvvnTpEvento tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  QString versaoEvento;  // kept; the writer writes the request's version
  TDetEvento detEvento;

  // The stored body when it is not 0; otherwise the issuer state's code, the
  // first two characters of chNFe, or 0 when they are no number.
  int cOrgao() const;
  void setcOrgao(int v) { cOrgao_ = v; }

  // The descEvento text of tpEvento.
  QString DescEvento() const { return DescEventoNFe(tpEvento); }
  // The six-digit code of tpEvento; empty when the type has none.
  QString TipoEvento() const { return dfe::TpEventoToStr(tpEvento); }
  // The printed description of a type ("Não Definido" for the others).
  QString DescricaoTipoEvento(dfe::TvvnTpEvento TipoEvento) const { return DescricaoTipoEventoNFe(TipoEvento); }

  bool operator==(const TInfEvento&) const = default;

 private:
  int cOrgao_ = 0;
};

// ----- the result

struct TRetchNFePendCollectionItem : TGrupo<TRetchNFePendCollectionItem> {
  QString ChavePend;  // a key still pending

  bool operator==(const TRetchNFePendCollectionItem&) const = default;
};
using TRetchNFePendCollection = TListaObjetos<TRetchNFePendCollectionItem>;

// One event's result.
struct TRetInfEvento : TGrupo<TRetInfEvento> {
  QString Id;
  QString NomeArquivo;  // full name of the saved procEventoNFe file
  dfe::TvvnTipoAmbiente tpAmb = dfe::taProducao;
  QString verAplic;
  int cOrgao = 0;
  int cStat = 0;
  QString xMotivo;
  QString chNFe;
  dfe::TvvnTpEvento tpEvento = dfe::teNaoMapeado;
  QString xEvento;
  int nSeqEvento = 0;
  QString CNPJDest;  // a CPF when the answer carries CPFDest
  QString emailDest;
  int cOrgaoAutor = 0;
  DataHora dhRegEvento;
  QString nProt;
  TRetchNFePendCollection chNFePend;
  QByteArray XML;  // the result's infEvento element, UTF-8

  bool operator==(const TRetInfEvento&) const = default;
};

// Raised by the naming of event files.
class EventoException : public std::runtime_error {
 public:
  explicit EventoException(const QString& msg) : std::runtime_error(msg.toStdString()), message_(msg) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

}  // namespace vvnNFe
