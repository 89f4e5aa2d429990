/*
 * Writes a batch of NF-e events as XML. GerarXml clears the document and alerts, creates
 * envEvento, and appends one evento from GerarEvento for each entry. The fields are described in
 * constant tables of Linha rows, which EscreverLinhas walks in order with a Contexto as the source
 * of values; passoDetEvento picks the detail table by event type from kDetalhes. Invalid keys,
 * documents and counts add alerts to the writer and do not stop the output. The accent option on
 * the writer is shared state that each event's detail sets.
 */
#include "fiscal/nfe/EnvEvento.h"

#include <span>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/Validacoes.h"
#include "platform/text/CheckDigits.h"

namespace vvnNFe {
namespace {

using TC = TVUVeXmlTipoCampo;
using int16 = TVUVeXmlWriter::int16;

const QString kConteudoInvalido = QStringLiteral("Conteúdo inválido");

// What a row reads from: the writer (for the zones and the version), the
// event, and the entry of a repeated group the row belongs to.
struct Contexto {
  const TEventoNFe& w;
  const TInfEvento& inf;
  // Set only while the rows of that repeated group are written. The rows of kItemPedido and
  // kDetPag use these pointers without a test, so those tables must be run from passoItensPedido
  // and passoPagamentos.
  const TitemPedidoCollectionItem* item = nullptr;
  const TdetPagCollectionItem* pag = nullptr;
  const TDetEvento& det() const { return inf.detEvento; }
};

using Fonte = dfe::Valor (*)(const Contexto&);
using Condicao = bool (*)(const Contexto&);
using Passo = void (*)(TEventoNFe&, TVUVeXmlNode& pai, const Contexto&);

// One row of a layout table: a field (tag, alert id, kind, lengths,
// occurrence, where the value comes from, description), written only when
// its condition holds; or a step that writes a group or adds a check.
struct Linha {
  // A row needs either fonte or passo. When passo is set the field columns are ignored; when it is
  // not, fonte is called without a test, so it must not stay null.
  const char* tag = "";
  const char* id = "";
  TC tipo = TC::tcStr;
  int16 min = 0, max = 0, ocorrencias = 1;
  Fonte fonte = nullptr;
  const char* descricao = "";
  Condicao condicao = nullptr;
  Passo passo = nullptr;
};

// Fonte and Condicao are plain function pointers, so the lambdas in the tables cannot capture
// anything; whatever a row needs has to reach it through Contexto.
constexpr Linha campo(const char* tag, const char* id, TC tipo, int16 min, int16 max, int16 ocorrencias, Fonte fonte,
                      const char* descricao = "") {
  return Linha{tag, id, tipo, min, max, ocorrencias, fonte, descricao, nullptr, nullptr};
}
constexpr Linha texto(const char* tag, const char* id, int16 min, int16 max, Fonte fonte, const char* descricao = "") {
  return campo(tag, id, TC::tcStr, min, max, 1, fonte, descricao);
}
// Differs from texto only in passing 0 instead of 1 as the occurrence.
constexpr Linha opcional(const char* tag, const char* id, int16 min, int16 max, Fonte fonte, const char* descricao = "") {
  return campo(tag, id, TC::tcStr, min, max, 0, fonte, descricao);
}
// Takes the row by value and returns the changed copy. A row holds one condition, so wrapping it
// twice keeps only the outer one; combined tests belong in a single function.
constexpr Linha se(Condicao condicao, Linha l) {
  l.condicao = condicao;
  return l;
}
constexpr Linha passo(Passo p) {
  Linha l;
  l.passo = p;
  return l;
}

// The descriptions contain accented letters, so the literals have to be read as UTF-8.
QString u8(const char* s) { return QString::fromUtf8(s); }

// The one routine every table goes through.
void EscreverLinhas(TEventoNFe& w, TVUVeXmlNode& pai, std::span<const Linha> linhas, const Contexto& c) {
  // The order of the rows is the order of the elements in the XML, which the schema's sequences
  // fix. Moving a row changes the message.
  for (const Linha& l : linhas) {
    // Tested before the value is fetched, so a source may rely on its row's condition. A skipped
    // row leaves neither an element nor an alert.
    if (l.condicao && !l.condicao(c)) continue;
    if (l.passo) {
      l.passo(w, pai, c);
      continue;
    }
    pai.AppendChild(w.AdicionarCampo(l.tipo, u8(l.id), u8(l.tag), l.min, l.max, l.ocorrencias, l.fonte(c),
                                     u8(l.descricao)));
  }
}

// The maximum itself is allowed: with a limit of 20, twenty entries pass and the twenty-first
// brings the alert. Callers run this after writing the entries, so nothing is cut off.
void AlertaOcorrencias(TEventoNFe& w, const QString& tag, int maximo, int quantidade) {
  if (quantidade <= maximo) return;
  w.AdicionarAlerta(QStringLiteral("#1"), tag, QString(),
                    QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ") +
                        QString::number(maximo));
}

// CNPJ for 14 digits, CPF for any other count, each with its check digits.
void EscreverDocumento(TEventoNFe& w, TVUVeXmlNode& pai, const QString& numero, const QString& idCnpj,
                       const QString& idCpf) {
  // Expects digits only, since the length alone decides. A number of 12 digits, say, goes to the
  // CPF branch. In both branches the field is written first and the check digits can only add an
  // alert.
  if (numero.size() == 14) {
    const QString descricao = QStringLiteral("CNPJ(MF)");
    pai.AppendChild(w.AdicionarCampo(TC::tcStr, idCnpj, QStringLiteral("CNPJ"), 14, 14, 1, numero, descricao));
    if (!dfe::ValidarCNPJ(numero)) w.AdicionarAlerta(idCnpj, QStringLiteral("CNPJ"), descricao, kConteudoInvalido);
  } else {
    const QString descricao = QStringLiteral("CPF");
    pai.AppendChild(w.AdicionarCampo(TC::tcStr, idCpf, QStringLiteral("CPF"), 11, 11, 1, numero, descricao));
    if (!dfe::ValidarCPF(numero)) w.AdicionarAlerta(idCpf, QStringLiteral("CPF"), descricao, kConteudoInvalido);
  }
}

// The four answers a recipient can give about an NF-e. passoAutor uses this to leave their
// author's number whole.
bool manifestacaoDestinatario(dfe::TvvnTpEvento t) {
  return t == dfe::teManifDestConfirmacao || t == dfe::teManifDestCiencia || t == dfe::teManifDestDesconhecimento ||
         t == dfe::teManifDestOperNaoRealizada;
}

// The state of the detail's author body, used for the offset of the times inside the detail. The
// event's own time goes by cOrgao instead.
QString UFAutor(const Contexto& c) { return SiglaUFOrgao(c.det().cOrgaoAutor); }

// ----- infEvento

void passoAutor(TEventoNFe& w, TVUVeXmlNode& pai, const Contexto& c) {
  QString autor = txt::ApenasDigitos(c.inf.CNPJ);
  // Without an author in the event, the issuer's number in the key is used.
  if (autor.isEmpty()) autor = dfe::ExtrairCNPJCPFChaveAcesso(c.inf.chNFe);
  // An issuer without a CNPJ issues on series 910 to 969 with its CPF in the
  // key's 14-digit field; the recipient's manifestations keep all 14.
  const int serie = dfe::ExtrairSerieChaveAcesso(c.inf.chNFe);
  // The CPF is right-aligned in the 14-digit field, so dropping the first three characters leaves
  // 11 digits and EscreverDocumento takes the CPF branch. An author already given with 11 digits
  // fails the size test and is not cut again.
  if (autor.size() == 14 && serie >= 910 && serie <= 969 && !manifestacaoDestinatario(c.inf.tpEvento))
    autor = autor.mid(3);
  EscreverDocumento(w, pai, autor, QStringLiteral("HP10"), QStringLiteral("HP11"));
}

// Only adds an alert; the element comes from the chNFe row just before this step in kInfEvento.
void passoConferirChave(TEventoNFe& w, TVUVeXmlNode&, const Contexto& c) {
  if (!dfe::ValidarChaveAcesso(c.inf.chNFe))
    w.AdicionarAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QString(), QStringLiteral("Chave de NFe inválida"));
}

// Declared ahead because kInfEvento refers to it, while its body needs kDetalhes, which can only
// follow all the detail tables.
void passoDetEvento(TEventoNFe& w, TVUVeXmlNode& pai, const Contexto& c);

// The common part of every event. cOrgao serves twice, as a field and as the source of the time
// zone of dhEvento, and verEvento repeats the version of the batch. The detail comes last.
const Linha kInfEvento[] = {
    campo("cOrgao", "HP08", TC::tcInt, 1, 2, 1, [](const Contexto& c) -> dfe::Valor { return c.inf.cOrgao(); }),
    texto("tpAmb", "HP09", 1, 1, [](const Contexto& c) -> dfe::Valor { return dfe::TipoAmbienteToStr(c.inf.tpAmb); },
          "Identificação do Ambiente"),
    passo(passoAutor),
    texto("chNFe", "HP12", 44, 44, [](const Contexto& c) -> dfe::Valor { return c.inf.chNFe; }, "Chave do DFe"),
    passo(passoConferirChave),
    texto("dhEvento", "HP13", 1, 50,
          [](const Contexto& c) -> dfe::Valor { return c.w.DataHoraComFuso(c.inf.dhEvento, SiglaUFOrgao(c.inf.cOrgao())); }),
    campo("tpEvento", "HP14", TC::tcInt, 6, 6, 1, [](const Contexto& c) -> dfe::Valor { return c.inf.TipoEvento(); }),
    campo("nSeqEvento", "HP15", TC::tcInt, 1, 2, 1, [](const Contexto& c) -> dfe::Valor { return c.inf.nSeqEvento; }),
    texto("verEvento", "HP16", 1, 4, [](const Contexto& c) -> dfe::Valor { return c.w.Versao; }),
    passo(passoDetEvento),
};

// ----- rows several details share

constexpr Linha cOrgaoAutor(const char* id) {
  // The alert id is a parameter in these shared rows because the same tag has a different position
  // in each detail: cOrgaoAutor is HP20 in most tables and P20 in the failed-delivery ones.
  return campo("cOrgaoAutor", id, TC::tcInt, 1, 2, 1, [](const Contexto& c) -> dfe::Valor { return c.det().cOrgaoAutor; });
}
// The author type is fixed at 1 here. kAtorInteressado has its own row, because there the type
// comes from the detail.
constexpr Linha tpAutorEmitente(const char* id) {
  return texto("tpAutor", id, 1, 1, [](const Contexto&) -> dfe::Valor { return QStringLiteral("1"); });
}
constexpr Linha verAplic(const char* id) {
  return texto("verAplic", id, 1, 20, [](const Contexto& c) -> dfe::Valor { return c.det().verAplic; });
}
constexpr Linha nProt(const char* id) {
  return texto("nProt", id, 15, 15, [](const Contexto& c) -> dfe::Valor { return c.det().nProt; });
}
constexpr Linha xJust(const char* id) {
  return texto("xJust", id, 15, 255, [](const Contexto& c) -> dfe::Valor { return c.det().xJust; });
}
// Reads nProtEvento of the detail, a field apart from the nProt used by the row above.
constexpr Linha nProtEvento(const char* id) {
  return texto("nProtEvento", id, 15, 15, [](const Contexto& c) -> dfe::Valor { return c.det().nProtEvento; });
}
constexpr Linha latGPS(const char* id) {
  return campo("latGPS", id, TC::tcDe6, 1, 10, 0, [](const Contexto& c) -> dfe::Valor { return c.det().latGPS; });
}
constexpr Linha longGPS(const char* id) {
  return campo("longGPS", id, TC::tcDe6, 1, 11, 0, [](const Contexto& c) -> dfe::Valor { return c.det().longGPS; });
}

// ----- EPEC: the recipient and the totals, by the key's model

bool modelo55(const Contexto& c) { return dfe::ExtrairModeloChaveAcesso(c.inf.chNFe) == QLatin1String("55"); }
// Either sign is enough, so a recipient with UF EX counts as foreign even while idEstrangeiro is
// empty.
bool destEstrangeiro(const Contexto& c) {
  return !c.det().dest.idEstrangeiro.isEmpty() || c.det().dest.UF == QLatin1String("EX");
}

// An NFC-e whose consumer gave no document (no CNPJ, CPF or foreign id).
bool nfceSemDocumento(const Contexto& c) {
  const TDestinatario& d = c.det().dest;
  return !modelo55(c) && !destEstrangeiro(c) && txt::ApenasDigitos(d.CNPJCPF).isEmpty();
}

void passoDocumentoDest(TEventoNFe& w, TVUVeXmlNode& pai, const Contexto& c) {
  EscreverDocumento(w, pai, txt::ApenasDigitos(c.det().dest.CNPJCPF), QStringLiteral("HP28"), QStringLiteral("HP29"));
}

// The published NFC-e schema requires the recipient with one of CNPJ, CPF or
// idEstrangeiro; the empty foreign id is the form it allows for a consumer
// who gave no document.
void passoSemDocumento(TEventoNFe& w, TVUVeXmlNode& pai, const Contexto&) {
  // Created directly as an empty element, since the HP30 row asks for 5 to 20 characters.
  pai.AppendChild(w.CriarElemento(QStringLiteral("idEstrangeiro")));
}

// The recipient's state; an NFC-e's consumer without one is at the counter,
// in the issuer's state (the key's).
dfe::Valor ufDestinoEPEC(const Contexto& c) {
  // An NF-e gets its UF back even when empty, so the gap is not filled in. For an NFC-e without
  // one, a key that starts with 35 gives SP.
  const QString uf = c.det().dest.UF;
  if (!uf.isEmpty() || modelo55(c)) return uf;
  return dfe::CodigoUFToSiglaUF(dfe::ExtrairUFChaveAcesso(c.inf.chNFe));
}

// Exactly one of the three middle rows applies: the foreign id, the empty foreign id, or CNPJ/CPF.
// The last condition is the negation of the other two, so a change to either must keep them
// exclusive. An NF-e without any document falls to the last one.
const Linha kDestEPEC[] = {
    texto("UF", "HP27", 2, 2, ufDestinoEPEC),
    se(destEstrangeiro,
       texto("idEstrangeiro", "HP30", 5, 20, [](const Contexto& c) -> dfe::Valor { return c.det().dest.idEstrangeiro; })),
    se(nfceSemDocumento, passo(passoSemDocumento)),
    se([](const Contexto& c) { return !destEstrangeiro(c) && !nfceSemDocumento(c); }, passo(passoDocumentoDest)),
    se(modelo55, opcional("IE", "HP31", 2, 14, [](const Contexto& c) -> dfe::Valor { return c.det().dest.IE; })),
};

// The substitution tax total is written for model 55 only; an NFC-e ends at vICMS.
const Linha kTotaisEPEC[] = {
    campo("vNF", "HP32", TC::tcDe2, 1, 15, 1, [](const Contexto& c) -> dfe::Valor { return c.det().vNF; },
          "Valor Total do DF-e"),
    campo("vICMS", "HP33", TC::tcDe2, 1, 15, 1, [](const Contexto& c) -> dfe::Valor { return c.det().vICMS; },
          "Valor do ICMS"),
    se(modelo55, campo("vST", "HP34", TC::tcDe2, 1, 15, 1, [](const Contexto& c) -> dfe::Valor { return c.det().vST; },
                       "Valor TOTAL Icms substituição Tributária")),
};

// Both models name their recipient, as their schemas require: an NF-e's
// totals go inside it, an NFC-e carries them in the detail.
void passoDestinatarioEPEC(TEventoNFe& w, TVUVeXmlNode& det, const Contexto& c) {
  // AppendChild returns a pointer to the node inside the tree, which owns it, so the element is
  // placed first and filled afterwards.
  TVUVeXmlNode* dest = det.AppendChild(w.CriarElemento(QStringLiteral("dest")));
  EscreverLinhas(w, *dest, kDestEPEC, c);
  EscreverLinhas(w, modelo55(c) ? *dest : det, kTotaisEPEC, c);
}

// ----- extension request items, reconciliation payments, downloaders

const Linha kItemPedido[] = {
    campo("qtdeItem", "HP22", TC::tcDe2, 1, 15, 1, [](const Contexto& c) -> dfe::Valor { return c.item->qtdeItem; }),
};

void passoItensPedido(TEventoNFe& w, TVUVeXmlNode& det, const Contexto& c) {
  for (const TitemPedidoCollectionItem& item : c.det().itemPedido) {
    TVUVeXmlNode* no = det.AppendChild(w.CriarElemento(QStringLiteral("itemPedido")));
    no->SetAttribute(QStringLiteral("numItem"), QString::number(item.numItem));
    // The context is copied for each item, so the caller's keeps its null pointer. The address
    // taken is that of the list entry, which outlives the call.
    Contexto ci = c;
    ci.item = &item;
    EscreverLinhas(w, *no, kItemPedido, ci);
  }
  // Items beyond the 990th are written all the same and the alert reports the excess.
  AlertaOcorrencias(w, QStringLiteral("itemPedido"), 990, c.det().itemPedido.Count());
}

// Either field opens the payer's part. CNPJPag and UFPag are then both written as required fields,
// so a payer with only one of them does not pass as absent. The receiver below works the same way.
bool temPagador(const Contexto& c) { return !c.pag->CNPJPag.isEmpty() || !c.pag->UFPag.isEmpty(); }
bool temRecebedor(const Contexto& c) { return !c.pag->CNPJReceb.isEmpty() || !c.pag->UFReceb.isEmpty(); }

// The payer's rows include CNPJIF, tBand and cAut, so these are written only together with a
// payer. Payer and receiver are independent: a payment may carry both, one or neither.
const Linha kDetPag[] = {
    opcional("indPag", "P22", 1, 1, [](const Contexto& c) -> dfe::Valor { return IndicadorPagamentoToStr(c.pag->indPag); },
             "Indicador da forma de pagamento"),
    texto("tPag", "P23", 2, 2, [](const Contexto& c) -> dfe::Valor { return FormaPagamentoToStr(c.pag->tPag); },
          "Forma de Pagamento"),
    opcional("xPag", "P24", 2, 60, [](const Contexto& c) -> dfe::Valor { return c.pag->xPag; },
             "Descrição da forma de Pagamento"),
    campo("vPag", "P25", TC::tcDe2, 1, 15, 1, [](const Contexto& c) -> dfe::Valor { return c.pag->vPag; },
          "Valor do Pagamento"),
    campo("dPag", "P26", TC::tcDat, 10, 10, 1, [](const Contexto& c) -> dfe::Valor { return c.pag->dPag; },
          "Data de pagamento do Documento de Arrecadação"),
    se(temPagador, texto("CNPJPag", "P28", 14, 14, [](const Contexto& c) -> dfe::Valor { return c.pag->CNPJPag; },
                         "CNPJ Transacional do Pagamento")),
    se(temPagador, texto("UFPag", "P29", 2, 2, [](const Contexto& c) -> dfe::Valor { return c.pag->UFPag; },
                         "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido")),
    se(temPagador, opcional("CNPJIF", "P30", 14, 14, [](const Contexto& c) -> dfe::Valor { return c.pag->CNPJIF; },
                            "CNPJ da instituição financeira, de pagamento, adquirente ou subadquirente.")),
    se(temPagador,
       opcional("tBand", "P31", 2, 2, [](const Contexto& c) -> dfe::Valor { return BandeiraCartaoToStr(c.pag->tBand); },
                "Bandeira da Operadora de Cartão")),
    se(temPagador, opcional("cAut", "P32", 1, 128, [](const Contexto& c) -> dfe::Valor { return c.pag->cAut; },
                            "Número da Autorização")),
    se(temRecebedor, texto("CNPJReceb", "P28", 14, 14, [](const Contexto& c) -> dfe::Valor { return c.pag->CNPJReceb; },
                           "CNPJ do beneficiário do pagamento")),
    se(temRecebedor, texto("UFReceb", "P29", 2, 2, [](const Contexto& c) -> dfe::Valor { return c.pag->UFReceb; },
                           "UF do CNPJ do estabelecimento beneficiário do pagamento.")),
};

// Works like passoItensPedido, with the payment in the copied context and a limit of 100.
void passoPagamentos(TEventoNFe& w, TVUVeXmlNode& det, const Contexto& c) {
  for (const TdetPagCollectionItem& pag : c.det().detPag) {
    TVUVeXmlNode* no = det.AppendChild(w.CriarElemento(QStringLiteral("detPag")));
    Contexto cp = c;
    cp.pag = &pag;
    EscreverLinhas(w, *no, kDetPag, cp);
  }
  AlertaOcorrencias(w, QStringLiteral("detPag"), 100, c.det().detPag.Count());
}

// Each entry gets its own autXML element, and a second one already brings the alert.
void passoAutorizados(TEventoNFe& w, TVUVeXmlNode& det, const Contexto& c) {
  for (const evento::TautXMLCollectionItem& aut : c.det().autXML) {
    TVUVeXmlNode* no = det.AppendChild(w.CriarElemento(QStringLiteral("autXML")));
    no->AppendChild(w.AdicionarCampoCNPJCPF(QStringLiteral("HP24"), QStringLiteral("HP25"), aut.CNPJCPF, true, true));
  }
  AlertaOcorrencias(w, QStringLiteral("autXML"), 1, c.det().autXML.Count());
}

// Checks the key of the other NF-e named by the cancellation, under the id HP31, while its field
// is written as HP25.
void passoConferirChaveRef(TEventoNFe& w, TVUVeXmlNode&, const Contexto& c) {
  if (!dfe::ValidarChaveAcesso(c.det().chNFeRef))
    w.AdicionarAlerta(QStringLiteral("HP31"), QStringLiteral("chNFeRef"), QString(),
                      QStringLiteral("Chave de NFe Refenciada inválida"));
}

// The interested actor's authorisation to pass the download on.
const char* const kCondUsoAtorInteressado =
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e";

// ----- the details, one table per type

const Linha kCCe[] = {
    texto("xCorrecao", "HP20", 15, 1000, [](const Contexto& c) -> dfe::Valor { return c.det().xCorrecao; }),
    texto("xCondUso", "HP20a", 1, 5000, [](const Contexto& c) -> dfe::Valor { return c.det().xCondUso(); }),
};

const Linha kCancelamento[] = {nProt("HP20"), xJust("HP21")};

const Linha kOperNaoRealizada[] = {xJust("HP20")};

// The emission time takes the offset of the author body's state. The recipient step comes last
// because it adds both dest and the totals, whose place depends on the model.
const Linha kEPEC[] = {
    cOrgaoAutor("HP20"),
    tpAutorEmitente("HP21"),
    verAplic("HP22"),
    texto("dhEmi", "HP23", 1, 50, [](const Contexto& c) -> dfe::Valor { return c.w.DataHoraComFuso(c.det().dhEmi, UFAutor(c)); }),
    texto("tpNF", "HP24", 1, 1, [](const Contexto& c) -> dfe::Valor { return dfe::TipoNFeToStr(c.det().tpNF); }),
    texto("IE", "HP25", 2, 14, [](const Contexto& c) -> dfe::Valor { return c.det().IE; }),
    passo(passoDestinatarioEPEC),
};

// Shared by the first and second extension requests, which differ in their type and description
// but not in their detail.
const Linha kPedProrrog[] = {nProt("HP20"), passo(passoItensPedido)};

// The cancelled request is named by its event Id, whose 54 characters are those GerarEvento
// builds.
const Linha kCanPedProrrog[] = {
    texto("idPedidoCancelado", "HP20", 54, 54, [](const Contexto& c) -> dfe::Valor { return c.det().idPedidoCancelado; }),
    nProt("HP21"),
};

// The check step follows the field it refers to, as the chNFe check does in kInfEvento.
const Linha kCancSubst[] = {
    cOrgaoAutor("HP20"),
    tpAutorEmitente("HP21"),
    verAplic("HP22"),
    nProt("HP23"),
    xJust("HP24"),
    texto("chNFeRef", "HP25", 44, 44, [](const Contexto& c) -> dfe::Valor { return c.det().chNFeRef; }, "Chave do DFe"),
    passo(passoConferirChaveRef),
};

// The length of 25 for the times is exact: 19 characters of date and time and 6 of offset, as in
// -03:00.
const Linha kComprEntrega[] = {
    cOrgaoAutor("HP20"),
    tpAutorEmitente("HP21"),
    verAplic("HP22"),
    texto("dhEntrega", "HP23", 25, 25,
          [](const Contexto& c) -> dfe::Valor { return c.w.DataHoraComFuso(c.det().dhEntrega, UFAutor(c)); },
          "Data de emissão"),
    texto("nDoc", "HP24", 2, 20, [](const Contexto& c) -> dfe::Valor { return c.det().nDoc; }),
    texto("xNome", "HP25", 2, 60, [](const Contexto& c) -> dfe::Valor { return c.det().xNome; }),
    latGPS("HP26"),
    longGPS("HP27"),
    texto("hashComprovante", "HP28", 28, 28, [](const Contexto& c) -> dfe::Valor { return c.det().hashComprovante; }),
    texto("dhHashComprovante", "HP29", 25, 25,
          [](const Contexto& c) -> dfe::Valor { return c.w.DataHoraComFuso(c.det().dhHashComprovante, UFAutor(c)); },
          "Data de emissão"),
};

// The cancellation points to the delivery event through nProtEvento, not to the NF-e's own
// protocol.
const Linha kCancComprEntrega[] = {cOrgaoAutor("HP20"), tpAutorEmitente("HP21"), verAplic("HP22"), nProtEvento("HP23")};

// The conditions text accompanies only the value taPermite. It is a fixed text with accents, which
// passoDetEvento therefore leaves in place for this type.
const Linha kAtorInteressado[] = {
    cOrgaoAutor("HP20"),
    texto("tpAutor", "HP21", 1, 1, [](const Contexto& c) -> dfe::Valor { return TipoAutorToStr(c.det().tpAutor); }),
    verAplic("HP22"),
    passo(passoAutorizados),
    opcional("tpAutorizacao", "HP27", 1, 1,
             [](const Contexto& c) -> dfe::Valor { return AutorizacaoToStr(c.det().tpAutorizacao); }),
    se([](const Contexto& c) { return c.det().tpAutorizacao == taPermite; },
       texto("xCondUso", "HP28", 1, 255, [](const Contexto&) -> dfe::Valor { return u8(kCondUsoAtorInteressado); })),
};

// The times here take their offset from the detail's own UF, not from cOrgaoAutor as in
// kComprEntrega. The free explanation is written only with the reason tmOutro.
const Linha kInsucessoEntrega[] = {
    cOrgaoAutor("P20"),
    verAplic("P21"),
    texto("dhTentativaEntrega", "P30", 1, 50,
          [](const Contexto& c) -> dfe::Valor { return c.w.DataHoraComFuso(c.det().dhTentativaEntrega, c.det().UF); }),
    campo("nTentativa", "P31", TC::tcInt, 3, 3, 0, [](const Contexto& c) -> dfe::Valor { return c.det().nTentativa; }),
    texto("tpMotivo", "P32", 1, 1, [](const Contexto& c) -> dfe::Valor { return TpMotivoToStr(c.det().tpMotivo); }),
    se([](const Contexto& c) { return c.det().tpMotivo == tmOutro; },
       opcional("xJustMotivo", "P33", 25, 250, [](const Contexto& c) -> dfe::Valor { return c.det().xJustMotivo; })),
    latGPS("P34"),
    longGPS("P35"),
    texto("hashTentativaEntrega", "P36", 28, 28,
          [](const Contexto& c) -> dfe::Valor { return c.det().hashTentativaEntrega; }),
    opcional("dhHashTentativaEntrega", "P37", 25, 25,
             [](const Contexto& c) -> dfe::Valor { return c.w.DataHoraComFuso(c.det().dhHashTentativaEntrega, c.det().UF); }),
};

const Linha kCancInsucessoEntrega[] = {cOrgaoAutor("P20"), verAplic("P21"), nProtEvento("HP23")};

// Neither reconciliation table carries cOrgaoAutor; the detail starts with verAplic straight after
// the description.
const Linha kConcFinanceira[] = {verAplic("P20"), passo(passoPagamentos)};

const Linha kCancConcFinanceira[] = {
    verAplic("P22"),
    texto("nProtEvento", "P23", 15, 15, [](const Contexto& c) -> dfe::Valor { return c.det().nProtEvento; }),
};

// The span does not own its rows, so it must point to a table that lives as long as the program,
// as the constant arrays above do.
struct DetalheTipo {
  dfe::TvvnTpEvento tipo;
  const char* idDescEvento;
  std::span<const Linha> linhas;
};

// An empty list of rows means a detail with nothing but descEvento, as for three of the
// recipient's answers. An event type needs its row here to get a detEvento.
const DetalheTipo kDetalhes[] = {
    {dfe::teCCe, "HP19", kCCe},
    {dfe::teCancelamento, "HP19", kCancelamento},
    {dfe::teManifDestConfirmacao, "HP19", {}},
    {dfe::teManifDestCiencia, "HP19", {}},
    {dfe::teManifDestDesconhecimento, "HP19", {}},
    {dfe::teManifDestOperNaoRealizada, "HP19", kOperNaoRealizada},
    {dfe::teEPECNFe, "HP19", kEPEC},
    {dfe::tePedProrrog1, "HP19", kPedProrrog},
    {dfe::tePedProrrog2, "HP19", kPedProrrog},
    {dfe::teCanPedProrrog1, "HP19", kCanPedProrrog},
    {dfe::teCanPedProrrog2, "HP19", kCanPedProrrog},
    {dfe::teCancSubst, "HP19", kCancSubst},
    {dfe::teComprEntregaNFe, "HP19", kComprEntrega},
    {dfe::teCancComprEntregaNFe, "HP19", kCancComprEntrega},
    {dfe::teAtorInteressadoNFe, "HP19", kAtorInteressado},
    {dfe::teInsucessoEntregaNFe, "HP19", kInsucessoEntrega},
    {dfe::teCancInsucessoEntregaNFe, "HP19", kCancInsucessoEntrega},
    {dfe::teConcFinanceira, "P19", kConcFinanceira},
    {dfe::teCancConcFinanceira, "P19", kCancConcFinanceira},
};

void passoDetEvento(TEventoNFe& w, TVUVeXmlNode& pai, const Contexto& c) {
  // The accent option is set before descEvento and the detail's fields are written, so it covers
  // them. The infEvento fields before this step were written under the previous setting.
  const dfe::TvvnTpEvento tipo = c.inf.tpEvento;
  // The interested actor's conditions and the reconciliation's cancellation
  // text are compared as written, accents and all. The option stays as the
  // last event set it.
  w.Opcoes().RetirarAcentos = tipo != dfe::teAtorInteressadoNFe && tipo != dfe::teCancConcFinanceira;
  for (const DetalheTipo& d : kDetalhes) {
    if (d.tipo != tipo) continue;
    TVUVeXmlNode* det = pai.AppendChild(w.CriarElemento(QStringLiteral("detEvento")));
    det->SetAttribute(QStringLiteral("versao"), w.Versao);
    // The description is common to all types and comes before the rows of the table; only its
    // alert id varies, HP19 or P19.
    det->AppendChild(w.AdicionarCampo(TC::tcStr, u8(d.idDescEvento), QStringLiteral("descEvento"), 4, 60, 1,
                                      c.inf.DescEvento()));
    EscreverLinhas(w, *det, d.linhas, c);
    return;
  }
}

}  // namespace

// The codes 90 and 91 are answered as DF before the state lookup, so events addressed to them
// still get a time zone. Other codes go to the table, where 35 gives SP.
QString SiglaUFOrgao(int cOrgao) {
  if (cOrgao == 90 || cOrgao == 91) return QStringLiteral("DF");
  return dfe::CodigoUFToSiglaUF(cOrgao);
}

QString TEventoNFe::DataHoraComFuso(const dfe::DataHora& d, const QString& uf) const {
  // A date that was not filled in gives an empty text instead of an offset standing alone.
  if (d.EhZero()) return QString();
  // The date is passed along with the state, since an offset can depend on the day as well as on
  // the place.
  return d.Formatar(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + dfe::OffsetUTCTexto(TimeZoneConf, uf, d);
}

std::unique_ptr<TVUVeXmlNode> TEventoNFe::GerarEvento(TInfEventoCollectionItem& item) {
  TInfEvento& inf = item.InfEvento;
  // Two letters, 6 digits of type, 44 of key and 2 of sequence make 54 characters: type 110111
  // with sequence 1 gives ID110111, the key and 01. The result is stored in the item, replacing
  // any earlier id.
  inf.id = QStringLiteral("ID") + inf.TipoEvento() + txt::ApenasDigitos(inf.chNFe) +
           QString::number(inf.nSeqEvento).rightJustified(2, QLatin1Char('0'));
  // Catches a key with missing digits: an empty one leaves only 10 characters. The event is
  // generated even so.
  if (inf.id.size() < 54)
    AdicionarAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), QString(), QStringLiteral("ID de Evento inválido"));

  std::unique_ptr<TVUVeXmlNode> evento = CriarElemento(QStringLiteral("evento"), kNamespaceNFe);
  evento->SetAttribute(QStringLiteral("versao"), Versao);
  TVUVeXmlNode* infEvento = evento->AppendChild(CriarElemento(QStringLiteral("infEvento")));
  infEvento->SetAttribute(QStringLiteral("Id"), inf.id);
  EscreverLinhas(*this, *infEvento, kInfEvento, Contexto{*this, inf});
  // The signature is added only once its URI is filled in, and after infEvento, so the same method
  // serves before and after signing.
  if (!item.signature.URI.isEmpty()) evento->AppendChild(GerarAssinatura(item.signature));
  return evento;
}

bool TEventoNFe::GerarXml() {
  // Alerts and document are emptied first, so a repeated call does not pile up on the previous
  // result.
  ListaDeAlertas.clear();
  Document().Clear();
  std::unique_ptr<TVUVeXmlNode> envEvento = CriarElemento(QStringLiteral("envEvento"), kNamespaceNFe);
  envEvento->SetAttribute(QStringLiteral("versao"), Versao);
  // The document takes ownership of the root here; envEvento is empty after the move and raiz is
  // the way to reach the node.
  TVUVeXmlNode* raiz = Document().setRoot(std::move(envEvento));
  raiz->AppendChild(AdicionarCampo(TC::tcInt64, QStringLiteral("#1"), QStringLiteral("idLote"), 1, 15, 1, idLote,
                                   QStringLiteral("Numero do Lote")));
  for (TInfEventoCollectionItem& item : FEvento) raiz->AppendChild(GerarEvento(item));
  AlertaOcorrencias(*this, QStringLiteral("evento"), 20, FEvento.Count());

  // The result is true whatever was found, so a caller has to look at ListaDeAlertas to learn
  // about problems.
  XmlEnvio = Document().Xml();
  // Removes line breaks from the whole text, also inside field values, so the message is a single
  // line.
  XmlEnvio.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  return true;
}

// Some types are named after the batch number and others after the key of the event. With batch
// 12, a correction letter gives 12-cce.xml.
QString TEventoNFe::ObterNomeArquivo(dfe::TvvnTpEvento tpEvento) const {
  const auto porLote = [this](const char* sufixo) { return QString::number(idLote) + QLatin1String(sufixo); };
  // Uses the key of the first event only, however many the batch holds. An empty batch raises an
  // exception, because there is no first entry to read.
  const auto porChave = [this](const char* sufixo) {
    if (FEvento.Count() == 0)
      throw EventoException(QStringLiteral("Lote de eventos vazio: não há chave para o nome do arquivo."));
    return FEvento.Items(0).InfEvento.chNFe + QLatin1String(sufixo);
  };
  switch (tpEvento) {
    case dfe::teCCe: return porLote("-cce.xml");
    case dfe::teCancelamento:
    // Cancellation by substitution shares the suffix of the ordinary one, so both give the same
    // name for the same batch number.
    case dfe::teCancSubst: return porLote("-can-eve.xml");
    case dfe::teManifDestConfirmacao:
    case dfe::teManifDestCiencia:
    case dfe::teManifDestDesconhecimento:
    case dfe::teManifDestOperNaoRealizada: return porLote("-man-des.xml");
    case dfe::teEPECNFe: return porChave("-ped-epec.xml");
    case dfe::tePedProrrog1:
    case dfe::tePedProrrog2: return porChave("-ped-prorr.xml");
    case dfe::teCanPedProrrog1:
    case dfe::teCanPedProrrog2: return porChave("-can-prorr.xml");
    case dfe::teComprEntregaNFe: return porChave("-comp-entr.xml");
    case dfe::teCancComprEntregaNFe: return porChave("-can-entr.xml");
    case dfe::teAtorInteressadoNFe: return porChave("-ator-inter.xml");
    // A type without a case raises an exception instead of returning a general name, so a caller
    // must be ready for it.
    default: throw EventoException(QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));
  }
}

}  // namespace vvnNFe
