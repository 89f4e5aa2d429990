// The NF-e reader: one table of rows per group, walked by LerCampos.
#include "fiscal/nfe/NFeR.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <stdexcept>

#include <QBuffer>
#include <QRegularExpression>

#include "fiscal/dfe/Excecoes.h"

namespace vvnNFe {

using namespace dfe;

namespace {

// How a row's text becomes its field.
enum class Forma : std::uint8_t {
  Natural,  // by the field's type: text decoded, int digits, decimals, date-time
  Bruto,    // the content as written, entities not decoded
  Data,     // year-month-day
  Hora,     // hh:mm:ss
  Numero,   // an enumeration read as an integer and converted from its decimal text
};

// One field of a group: its tag, the layout window it is read in (whole
// hundredths; 0 = no bound) and what reading it does.
template <class G>
struct Campo {
  // Held as a bare pointer, so the text must outlive the row; the tables below pass string
  // literals.
  const char* tag;
  // Type erasure lets rows over members of different types sit in one initializer_list. The target
  // object comes in as an argument when LerCampos runs the row, so a row holds no object and one
  // table can fill several, as the vehicle rows in LerTransp do.
  std::function<void(G&, TLeitor&, const QString& tag)> ler;
  // First layout that has the tag, inclusive: 300 admits 300 and up.
  int desde = 0;
  // First layout that no longer has the tag, exclusive: 300 admits 299 and rejects 300.
  int antes = 0;
};

// Picks the reader's conversion from the member's type at compile time. forma matters for text
// (Bruto) and for date-times (Data, Hora); for int, double and Currency it is ignored, so setting
// it on such a row changes nothing. The member is assigned whether or not the tag is there, so a
// row overwrites an earlier value.
template <class M>
void lerMembro(M& m, TLeitor& l, const QString& tag, Forma forma) {
  if constexpr (std::is_same_v<M, QString>) {
    m = l.rCampo(forma == Forma::Bruto ? tcEsp : tcStr, tag).AsString();
  } else if constexpr (std::is_same_v<M, int>) {
    m = l.rCampo(tcInt, tag).AsInteger();
  } else if constexpr (std::is_same_v<M, double>) {
    m = l.rCampo(tcDe10, tag).AsFloat();
  } else if constexpr (std::is_same_v<M, Currency>) {
    // Kept outside the try because the handler needs the text again for its message. The
    // conversion alone is guarded: an error raised while fetching the tag passes through
    // unchanged.
    const Valor v = l.rCampo(tcDe10, tag);
    try {
      m = v.AsCurrency();
    } catch (const std::invalid_argument&) {
      // The conversion error does not know which tag it came from, so it is raised again with the
      // tag and the offending text. The type stays std::invalid_argument, so callers that catch it
      // need no change.
      throw std::invalid_argument(
          QStringLiteral("Tag <%1> com valor inválido: %2").arg(tag, v.AsString()).toStdString());
    }
  } else if constexpr (std::is_same_v<M, DataHora>) {
    const TvvnTipoCampo t = forma == Forma::Data ? tcDat : forma == Forma::Hora ? tcHor : tcDatHor;
    m = l.rCampo(t, tag).AsDataHora();
  } else {
    // The condition depends on M, so it fires when a row names a member of an unsupported type and
    // not when the template is merely parsed. A new field type needs its own branch above.
    static_assert(sizeof(M) == 0, "field type without a reading");
  }
}

// A plain field (text, integer, decimal, date-time).
template <class G, class M>
Campo<G> C(const char* tag, M G::*membro, Forma forma = Forma::Natural, int desde = 0, int antes = 0) {
  // The lambda captures the pointer to member and the form by value, so the row stays valid after
  // this function returns. With desde and antes left at 0 the field is read in every layout.
  return {tag, [membro, forma](G& g, TLeitor& l, const QString& t) { lerMembro(g.*membro, l, t, forma); }, desde,
          antes};
}
template <class G, class M>
Campo<G> CDesde(int desde, const char* tag, M G::*membro, Forma forma = Forma::Natural) {
  // Shorthand for a row with a lower bound and no upper one. The bound comes first here, while C
  // takes it after the form.
  return C(tag, membro, forma, desde, 0);
}

// The warnings of the document being read on this thread (TNFeR::LerXml
// points it at its list for the run).
thread_local QStringList* tAvisos = nullptr;

// A code the table does not know: the field keeps the table's fallback, and
// the reader says so instead of storing it silently.
void AvisarCodigo(const QString& tag, const QString& codigo) {
  // The pointer is null outside a LerXml run, and then the warning is dropped; the field has its
  // fallback either way.
  if (tAvisos)
    tAvisos->append(QStringLiteral("Código \"%1\" desconhecido em <%2>: lido com o valor padrão.").arg(codigo, tag));
}

// An enumerated field through its StrTo table: an unlisted code takes the
// table's fallback, with a warning (an absent or empty tag is no code).
template <class G, class E>
Campo<G> E_(const char* tag, E G::*membro, E (*conv)(bool&, const QString&), Forma forma = Forma::Natural,
            int desde = 0, int antes = 0) {
  // conv is a plain function pointer, so a table function must have exactly this signature; it
  // reports an unlisted code through its bool and still returns a value. That value is stored in
  // any case, so an absent tag also sets the field, to whatever the table gives for the text it
  // receives.
  return {tag,
          [membro, conv, forma](G& g, TLeitor& l, const QString& t) {
            bool ok = false;
            const QString bruto = l.rCampo(tcStr, t).AsString();
            // Numero normalises the code before the lookup: a tag holding 01 is read as the
            // integer 1 and looked up as "1". The raw text is kept apart for the checks and the
            // warning below.
            const QString texto = forma == Forma::Numero ? QString::number(l.rCampo(tcInt, t).AsInteger()) : bruto;
            g.*membro = conv(ok, texto);
            bool numero = true;
            // Checks the raw text by itself, because the integer reading may turn a malformed text
            // into a number the table does know. Then ok is true and this flag is what still
            // raises the warning.
            if (forma == Forma::Numero) bruto.trimmed().toLongLong(&numero);
            // Blank text fails the integer check too, so the emptiness test is what keeps a
            // missing optional tag from producing a warning.
            if ((!ok || !numero) && !bruto.trimmed().isEmpty()) AvisarCodigo(t, bruto.trimmed());
          },
          desde, antes};
}

// The UTC offset a date-time text ends with ("-02:00"; "Z" is "+00:00");
// empty when it carries none.
QString FusoDoTexto(const QString& texto) {
  // Anchored at the end and asking for sign, two digits, colon, two digits, so the hyphens of the
  // date do not match: 2024-05-10T08:00:00-03:00 gives -03:00, and the same text without its
  // offset gives nothing. Static, so the pattern is built once.
  static const QRegularExpression fuso(QStringLiteral("([+-]\\d{2}:\\d{2})$"));
  // Trimmed first because both tests look at the very end of the text; a trailing line break would
  // hide the offset.
  const QString t = texto.trimmed();
  if (t.endsWith(QLatin1Char('Z'))) return QStringLiteral("+00:00");
  const QRegularExpressionMatch m = fuso.match(t);
  return m.hasMatch() ? m.captured(1) : QString();
}

// A date-time with its offset: the wall clock into the field and the offset
// as written into its companion, so the document is written back as it came.
template <class G>
Campo<G> CFuso(const char* tag, DataHora G::*membro, QString G::*fuso, int desde = 0) {
  return {tag,
          [membro, fuso](G& g, TLeitor& l, const QString& t) {
            // The same tag is read twice, as a date-time for the clock and as text for the offset.
            // For 2024-05-10T08:00:00-03:00 the companion gets -03:00. A text without an offset
            // empties the companion, so no offset survives from an earlier read.
            g.*membro = l.rCampo(tcDatHor, t).AsDataHora();
            g.*fuso = FusoDoTexto(l.rCampo(tcStr, t).AsString());
          },
          desde, 0};
}

// CNPJ or CPF into one field.
template <class G>
Campo<G> CNPJCPF(QString G::*membro) {
  // The tag in this row is just a label: the lambda ignores it and leaves the choice between the
  // two tags to rCampoCNPJCPF. The row has no layout window.
  return {"CNPJ", [membro](G& g, TLeitor& l, const QString&) { g.*membro = l.rCampoCNPJCPF(); }};
}

// The one walker: the rows of the group that hold in this layout, in order,
// read from the tag reader's current group.
template <class G>
void LerCampos(TLeitor& l, G& g, std::initializer_list<Campo<G>> campos, int versao100) {
  // Rows run in the order they are listed, and some tables depend on it: a row may look at a field
  // that an earlier row has filled, as motRedAdRem does in LerImposto. Keep such pairs in order
  // when editing a table.
  for (const Campo<G>& c : campos) {
    // With layout 3.10 (310) a row from 300 is read and a row before 300 is skipped; with 2.00
    // (200) it is the other way round. Two rows with opposite bounds can therefore share one
    // member, as dEmi and dhEmi do. A skipped row leaves its field untouched.
    if (c.desde && versao100 < c.desde) continue;
    if (c.antes && versao100 >= c.antes) continue;
    c.ler(g, l, QString::fromLatin1(c.tag));
  }
}

// Turns the tags held as C strings into the QString the tag reader takes.
QString Q(const char* s) { return QString::fromLatin1(s); }

// A repeated group: the n-th occurrence at `nivel` for n = 1, 2 ... until
// one is missing; each occurrence found is a new entry.
template <class Lista, class F>
void LerRepetido(TLeitor& l, int nivel, const char* tag, Lista& lista, F&& preencher) {
  // Emptied before the search, so reading into a used list replaces its entries, and a group with
  // no occurrence leaves the list empty.
  lista.Clear();
  // The rExtrai in the condition does two jobs: it tells whether the n-th occurrence exists and
  // makes it the current group, so preencher can read its fields straight away. preencher may go
  // to deeper levels, as DI does for adi; the next turn asks for occurrence n + 1 at this level
  // again. An occurrence whose extracted text is empty ends the loop.
  for (int n = 1; !l.rExtrai(nivel, Q(tag), QString(), n).isEmpty(); ++n) preencher(lista.New(), n);
}

// A number written as text: empty is 0, anything else must be an integer
// (the conversion error otherwise).
int Inteiro(const QString& texto) { return texto.trimmed().isEmpty() ? 0 : Valor(texto).AsInteger(); }

// A version in whole hundredths: 4.00 is 400, 3.1 is 310 (kept within
// the layouts' reach, so an absurd number still compares).
int Centesimos(double versao) { return static_cast<int>(std::lround(std::clamp(versao, -1e6, 1e6) * 100)); }

}  // namespace

// ----------------------------------------------------------------- the run

bool TNFeR::LerXml() {
  // Reads the whole document into NFe and returns true; a document it cannot accept ends in an
  // exception, with the groups read up to that point already stored. Groups that are absent mostly
  // leave their part of NFe as it was, so a reused NFe can keep values from an earlier document.
  Avisos.clear();
  // Points the thread's warning list at Avisos for this run and puts the previous pointer back in
  // the destructor. That happens on an exception as well, so the pointer never outlasts the run,
  // and a run started inside another one on the same thread gives the outer run its list back.
  struct Coleta {
    QStringList* antes;
    explicit Coleta(QStringList& lista) : antes(tAvisos) { tAvisos = &lista; }
    ~Coleta() { tAvisos = antes; }
  } coleta(Avisos);
  TLeitor& l = Leitor;
  l.Grupo = l.Arquivo;
  // The quote style is taken from the versao attribute and assumed for the whole document. LerDet
  // needs it to cut the item number out of the det tag and to rebuild that tag exactly as written.
  FAspas = l.Arquivo.contains(QStringLiteral("versao=\"")) ? QLatin1Char('"') : QLatin1Char('\'');

  NFe.infNFe.ID = l.rAtributo(QStringLiteral("Id="), QStringLiteral("infNFe"));
  // The attribute counts as found when it holds at least one digit. A bare prefix with no key
  // behind it is refused just like a missing Id.
  bool temDigito = false;
  for (const QChar ch : NFe.infNFe.ID) temDigito = temDigito || ch.isDigit();
  if (!temDigito) throw EVUVeDFeException(QStringLiteral("Não encontrei o atributo: Id"));

  QString versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("infNFe")).trimmed();
  // A decimal comma is accepted: 4,00 becomes 4.00 before the conversion, which knows only the
  // point.
  versao.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = versao.toDouble(&ok);
  if (versao.isEmpty() || !ok || !std::isfinite(v)) throw EVUVeDFeException(QStringLiteral("Não encontrei o atributo: versao"));
  NFe.infNFe.Versao = v;
  // Every layout test compares these whole hundredths instead of the double. Rounding matters:
  // 4.35 times 100 falls just below 435 in binary and would be cut to 434. This must be set before
  // the first group is read, since each reader takes its layout from it.
  FVersao100 = Centesimos(v);

  // The order carries meaning in one place at least: LerIde runs before LerDet because the IPI
  // default of an item depends on the document's tpNF.
  LerIde();
  LerPartes();
  LerDet();
  LerTotal();
  LerTransp();
  LerCobr();
  LerPag();
  LerFechamento();
  LerAssinatura();
  LerProtNFe();
  return true;
}

// ----------------------------------------------------------------- head groups

void TNFeR::LerIde() {
  TLeitor& l = Leitor;
  const int v = FVersao100;
  // rExtrai is both the test and the move: a non-empty result means that ide exists and is now the
  // current group. Without ide everything in this method is skipped, the NFref list included.
  if (l.rExtrai(1, QStringLiteral("ide")).isEmpty()) return;
  TIde& ide = NFe.Ide;
  // dEmi and dhEmi fill the same member, as do dSaiEnt and dhSaiEnt; their windows meet at 300
  // without overlapping, so one of each pair is read. If both ran, the later row would overwrite
  // the earlier one with the result of a missing tag. dhCont has no window and is read in every
  // layout.
  LerCampos<TIde>(l, ide,
                  {C("cUF", &TIde::cUF), C("cNF", &TIde::cNF), C("natOp", &TIde::natOp),
                   E_("indPag", &TIde::indPag, StrToIndicadorPagamento), C("mod", &TIde::modelo),
                   C("serie", &TIde::serie), C("nNF", &TIde::nNF),
                   C("dEmi", &TIde::dEmi, Forma::Data, 0, 300), C("dSaiEnt", &TIde::dSaiEnt, Forma::Data, 0, 300),
                   C("hSaiEnt", &TIde::hSaiEnt, Forma::Hora, 0, 300), CFuso("dhEmi", &TIde::dEmi, &TIde::FusoEmi, 300),
                   CFuso("dhSaiEnt", &TIde::dSaiEnt, &TIde::FusoSaiEnt, 300), E_("tpNF", &TIde::tpNF, StrToTipoNFe),
                   E_("idDest", &TIde::idDest, StrToDestinoOperacao, Forma::Natural, 300),
                   C("cMunFG", &TIde::cMunFG), E_("tpImp", &TIde::tpImp, StrToTipoImpressao),
                   E_("tpEmis", &TIde::tpEmis, StrToTipoEmissao), C("cDV", &TIde::cDV),
                   E_("tpAmb", &TIde::tpAmb, StrToTipoAmbiente), E_("finNFe", &TIde::finNFe, StrToFinalidadeNFe),
                   E_("indFinal", &TIde::indFinal, StrToConsumidorFinal, Forma::Natural, 300),
                   E_("indPres", &TIde::indPres, StrToPresencaComprador, Forma::Natural, 300),
                   E_("indIntermed", &TIde::indIntermed, StrToIndIntermed, Forma::Natural, 400),
                   E_("procEmi", &TIde::procEmi, StrToProcessoEmissao), C("verProc", &TIde::verProc),
                   CFuso("dhCont", &TIde::dhCont, &TIde::FusoCont), C("xJust", &TIde::xJust)},
                  v);
  // A zero code read back must stay zero: the key builder draws a random
  // code for 0 but takes any code below -1 as the code zero.
  if (ide.cNF == 0) ide.cNF = -2;

  // The kinds of reference share one entry type. Simple ones are copied as text, while refNF and
  // refNFP are groups, filled when their content is not blank.
  LerRepetido(l, 2, "NFref", ide.NFref, [&](TNFrefCollectionItem& r, int) {
    r.refNFe = l.rCampo(tcEsp, QStringLiteral("refNFe")).AsString();
    r.refNFeSig = l.rCampo(tcEsp, QStringLiteral("refNFeSig")).AsString();
    // Used purely as a presence test; the text itself is thrown away. The guard also keeps the
    // shared tags apart: cUF, serie and nNF occur in both refNF and refNFP, and without it the
    // fields of one would be copied into the other.
    if (!l.rCampo(tcEsp, QStringLiteral("refNF")).AsString().trimmed().isEmpty()) {
      LerCampos<TRefNF>(l, r.RefNF,
                        {C("cUF", &TRefNF::cUF), C("AAMM", &TRefNF::AAMM, Forma::Bruto),
                         C("CNPJ", &TRefNF::CNPJ, Forma::Bruto), C("mod", &TRefNF::modelo),
                         C("serie", &TRefNF::serie), C("nNF", &TRefNF::nNF)},
                        v);
    }
    if (!l.rCampo(tcEsp, QStringLiteral("refNFP")).AsString().trimmed().isEmpty()) {
      LerCampos<TRefNFP>(l, r.RefNFP,
                         {C("cUF", &TRefNFP::cUF), C("AAMM", &TRefNFP::AAMM, Forma::Bruto),
                          CNPJCPF(&TRefNFP::CNPJCPF), C("IE", &TRefNFP::IE, Forma::Bruto), C("serie", &TRefNFP::serie),
                          C("nNF", &TRefNFP::nNF)},
                         v);
      // The model is text here; the writer pads it back to two digits.
      r.RefNFP.modelo = QString::number(l.rCampo(tcInt, QStringLiteral("mod")).AsInteger());
    }
    r.refCTe = l.rCampo(tcEsp, QStringLiteral("refCTe")).AsString();
    // Read for every entry: the mod of a paper invoice is no ECF model code,
    // so an entry without refECF gets the empty model.
    LerCampos<TRefECF>(l, r.RefECF,
                       {E_("mod", &TRefECF::modelo, StrToECFModRef), C("nECF", &TRefECF::nECF),
                        C("nCOO", &TRefECF::nCOO)},
                       v);
  });
}

void TNFeR::LerPartes() {
  TLeitor& l = Leitor;
  const int v = FVersao100;
  if (!l.rExtrai(1, QStringLiteral("emit")).isEmpty()) {
    LerCampos<TEmit>(l, NFe.Emit,
                     {CNPJCPF(&TEmit::CNPJCPF), C("xNome", &TEmit::xNome), C("xFant", &TEmit::xFant),
                      C("IE", &TEmit::IE), C("IEST", &TEmit::IEST), C("IM", &TEmit::IM), C("CNAE", &TEmit::CNAE),
                      E_("CRT", &TEmit::CRT, StrToCRT)},
                     v);
    // emit is selected again so that the level 2 search for its address starts from emit.
    l.rExtrai(1, QStringLiteral("emit"));
    LerEndereco(QStringLiteral("enderEmit"), NFe.Emit.EnderEmit);
  }
  // Optional group; when it is missing, NFe.Avulsa keeps what it had.
  if (!l.rExtrai(1, QStringLiteral("avulsa")).isEmpty()) {
    LerCampos<TAvulsa>(l, NFe.Avulsa,
                       {C("CNPJ", &TAvulsa::CNPJ), C("xOrgao", &TAvulsa::xOrgao), C("matr", &TAvulsa::matr),
                        C("xAgente", &TAvulsa::xAgente), C("fone", &TAvulsa::fone), C("UF", &TAvulsa::UF),
                        C("nDAR", &TAvulsa::nDAR), C("dEmi", &TAvulsa::dEmi, Forma::Data), C("vDAR", &TAvulsa::vDAR),
                        C("repEmi", &TAvulsa::repEmi), C("dPag", &TAvulsa::dPag, Forma::Data)},
                       v);
  }
  if (l.rExtrai(1, QStringLiteral("dest")).isEmpty()) {
    // Set by hand because no row runs without a dest group. When dest exists, the field is filled
    // from 3.00 on by its row, and below that it keeps its earlier value.
    NFe.Dest.indIEDest = inNaoContribuinte;  // no recipient: no taxpayer either
  } else {
    LerCampos<TDest>(l, NFe.Dest,
                     {CNPJCPF(&TDest::CNPJCPF), CDesde(300, "idEstrangeiro", &TDest::idEstrangeiro),
                      C("xNome", &TDest::xNome), E_("indIEDest", &TDest::indIEDest, StrToindIEDest, Forma::Natural, 300),
                      C("IE", &TDest::IE), C("ISUF", &TDest::ISUF), CDesde(300, "IM", &TDest::IM),
                      C("email", &TDest::Email)},
                     v);
    l.rExtrai(1, QStringLiteral("dest"));
    LerEndereco(QStringLiteral("enderDest"), NFe.Dest.EnderDest);
  }
  LerLocal(QStringLiteral("retirada"), NFe.Retirada);
  LerLocal(QStringLiteral("entrega"), NFe.Entrega);

  // Back to the whole document: LerLocal may have left the reader inside the delivery group, and
  // autXML is not part of it.
  l.Grupo = l.Arquivo;
  LerRepetido(l, 1, "autXML", NFe.autXML, [&](TautXMLCollectionItem& a, int) { a.CNPJCPF = l.rCampoCNPJCPF(); });
}

void TNFeR::LerEndereco(const QString& grupo, TenderEmit& e) {
  TLeitor& l = Leitor;
  // The caller must have its level 1 group selected, since the address is searched one level below
  // it. A missing address returns here, before the country defaults, and so stays as it was.
  if (l.rExtrai(2, grupo).isEmpty()) return;
  LerCampos<TenderEmit>(l, e,
                        {C("xLgr", &TenderEmit::xLgr), C("nro", &TenderEmit::nro), C("xCpl", &TenderEmit::xCpl),
                         C("xBairro", &TenderEmit::xBairro), C("cMun", &TenderEmit::cMun),
                         C("xMun", &TenderEmit::xMun), C("UF", &TenderEmit::UF), C("CEP", &TenderEmit::CEP),
                         C("cPais", &TenderEmit::cPais), C("xPais", &TenderEmit::xPais), C("fone", &TenderEmit::fone)},
                        FVersao100);
  // An address without its country is in Brazil.
  if (e.cPais == 0) e.cPais = 1058;
  if (e.xPais.isEmpty()) e.xPais = QStringLiteral("BRASIL");
}

void TNFeR::LerLocal(const QString& grupo, TRetirada& local) {
  TLeitor& l = Leitor;
  // Starts from the whole document, so the two calls in LerPartes do not depend on what was read
  // before them.
  l.Grupo = l.Arquivo;
  if (l.rExtrai(1, grupo).isEmpty()) return;
  // The same kind of address fields as LerEndereco, but with the party's own data in the same
  // group and without the country defaults: a place with no cPais keeps 0.
  LerCampos<TRetirada>(l, local,
                       {CNPJCPF(&TRetirada::CNPJCPF), C("xNome", &TRetirada::xNome), C("xLgr", &TRetirada::xLgr),
                        C("nro", &TRetirada::nro), C("xCpl", &TRetirada::xCpl), C("xBairro", &TRetirada::xBairro),
                        C("cMun", &TRetirada::cMun), C("xMun", &TRetirada::xMun), C("UF", &TRetirada::UF),
                        C("CEP", &TRetirada::CEP), C("cPais", &TRetirada::cPais), C("xPais", &TRetirada::xPais),
                        C("fone", &TRetirada::fone), C("email", &TRetirada::Email), C("IE", &TRetirada::IE)},
                       FVersao100);
}

// ----------------------------------------------------------------- items

void TNFeR::LerDet() {
  TLeitor& l = Leitor;
  // The reader's text is swapped for one item at a time below, so the whole document is kept here
  // and put back at the end.
  const QString inteiro = l.Arquivo;
  NFe.Det.Clear();
  const QString marca = QStringLiteral("<det nItem=");
  const qsizetype ini = inteiro.indexOf(marca);
  // The items are taken as the stretch from the first det tag up to the first total tag. If either
  // is missing, the method returns with an empty list, as Det has already been cleared, and with
  // the reader's text not yet touched.
  const qsizetype fim = inteiro.indexOf(QStringLiteral("<total"));
  if (ini < 0 || fim < 0) return;
  // Each item is read from a text holding it alone; a field inside an item
  // never keeps a CR LF pair.
  QString itens = inteiro.mid(ini, fim - ini);
  itens.remove(QStringLiteral("\r\n"));
  const QString fecho = QStringLiteral("</det>");
  while (true) {
    const qsizetype p = itens.indexOf(marca);
    if (p < 0) break;
    const qsizetype f = itens.indexOf(fecho, p);
    // An item runs up to and including its closing tag; one that is never closed takes all the
    // remaining text and is therefore the last.
    const QString item = f < 0 ? itens.mid(p) : itens.mid(p, f + fecho.size() - p);
    // Cuts the number out of the opening tag: in <det nItem="12"> the search starts just behind
    // the equals sign, a is the first quote, b the second, and the text between them is 12. With a
    // quote missing the number is empty.
    const qsizetype a = item.indexOf(FAspas, marca.size());
    const qsizetype b = a < 0 ? -1 : item.indexOf(FAspas, a + 1);
    const QString numero = a < 0 || b < 0 ? QString() : item.mid(a + 1, b - a - 1);
    // An empty number gives 0; a text that is no integer raises the conversion error and ends the
    // read.
    const int nItem = Inteiro(numero);
    // Removes exactly what was copied, so each turn shortens the text by at least the length of
    // the marker and the loop must end. item is a copy and is not affected.
    itens.remove(p, item.size());
    // Both the full text and the current group become this one item, so searches made while
    // reading it cannot reach a neighbouring item.
    l.Arquivo = item;
    l.Grupo = item;
    // The opening tag is rebuilt with its attribute and the document's own quote character, while
    // the closing name is passed separately because a closing tag has no attributes.
    l.rExtrai(1, QStringLiteral("det nItem=") + FAspas + numero + FAspas, QStringLiteral("det"));
    TDetCollectionItem& d = NFe.Det.New();
    d.Prod.nItem = nItem;
    LerItem(d);
  }
  // The groups after the items are searched in Arquivo again, so the document has to be back in
  // place before LerTotal and the rest run.
  l.Arquivo = inteiro;
  l.Grupo = inteiro;
}

void TNFeR::LerItem(TDetCollectionItem& d) {
  TLeitor& l = Leitor;
  // Read first, while the whole item is still the current group; the rExtrai calls below move the
  // reader into child groups.
  d.infAdProd = l.rCampo(tcStr, QStringLiteral("infAdProd")).AsString();
  if (!l.rExtrai(2, QStringLiteral("prod")).isEmpty()) LerProd(d.Prod);
  LerImposto(d);
  // pDevol sits in the group itself and is read before going down to its IPI child. This IPI is
  // found under impostoDevol and fills vIPIDevol; it is not the tax group that LerImposto reads.
  if (!l.rExtrai(2, QStringLiteral("impostoDevol")).isEmpty()) {
    d.pDevol = l.rCampo(tcDe10, QStringLiteral("pDevol")).AsCurrency();
    if (!l.rExtrai(3, QStringLiteral("IPI")).isEmpty()) d.vIPIDevol = l.rCampo(tcDe10, QStringLiteral("vIPIDevol")).AsCurrency();
  }
  if (!l.rExtrai(2, QStringLiteral("obsItem")).isEmpty()) {
    // The pairs hold pointers to the two members, so one loop body fills either; storing the
    // members themselves would fill copies. A missing note is skipped without affecting the other.
    for (auto [tag, obs] : {std::pair{"obsCont", &d.obsCont}, std::pair{"obsFisco", &d.obsFisco}}) {
      if (l.rExtrai(3, Q(tag)).isEmpty()) continue;
      obs->xCampo = l.rAtributo(QStringLiteral("xCampo"));
      obs->xTexto = l.rCampo(tcStr, QStringLiteral("xTexto")).AsString();
    }
  }
}

void TNFeR::LerProd(TProd& p) {
  TLeitor& l = Leitor;
  const int v = FVersao100;
  // The fields of prod are read in two tables because the credit groups are read between them and
  // move the reader away from prod.
  LerCampos<TProd>(l, p,
                   {C("cProd", &TProd::cProd), C("cEAN", &TProd::cEAN), C("cBarra", &TProd::cBarra),
                    C("xProd", &TProd::xProd), C("NCM", &TProd::NCM), C("CEST", &TProd::CEST),
                    E_("indEscala", &TProd::indEscala, StrToIndEscala, Forma::Natural, 400),
                    CDesde(400, "CNPJFab", &TProd::CNPJFab), CDesde(400, "cBenef", &TProd::cBenef)},
                   v);
  if (v >= 400) {
    const QString item = l.rExtrai(1, QStringLiteral("det"));  // the whole item: its n-th pCredPresumido
    p.CredPresumido.Clear();
    // The loop is written out instead of using LerRepetido because the body needs n to find the
    // matching rates in the item.
    for (int n = 1; !l.rExtrai(2, QStringLiteral("gCred"), QString(), n).isEmpty(); ++n) {
      TCredPresumidoCollectionItem& c = p.CredPresumido.New();
      c.cCredPresumido = l.rCampo(tcStr, QStringLiteral("cCredPresumido")).AsString();
      // A second reader over the whole item, so that looking up the n-th rate does not move l away
      // from the current gCred. With n = 2 it takes the second pCredPresumido and the second
      // vCredPresumido of the item; a missing one gives 0.
      TLeitor sub;
      sub.Arquivo = item;
      sub.Grupo = item;
      c.pCredPresumido = sub.rExtrai(1, QStringLiteral("pCredPresumido"), QString(), n).isEmpty()
                             ? 0
                             : sub.rCampo(tcDe10, QStringLiteral("pCredPresumido")).AsFloat();
      // The search for pCredPresumido has moved sub into that tag, so it goes back to the whole
      // item before the next search.
      sub.Grupo = item;
      c.vCredPresumido = sub.rExtrai(1, QStringLiteral("vCredPresumido"), QString(), n).isEmpty()
                             ? 0
                             : sub.rCampo(tcDe10, QStringLiteral("vCredPresumido")).AsFloat();
    }
  }
  // Back to prod after the credits. Below 4.00 nothing has moved the reader and this selects the
  // same group once more.
  l.rExtrai(2, QStringLiteral("prod"));
  // CFOP is the one row here that goes through a setter, SetCFOP, instead of writing the member,
  // so it needs its own lambda. indTot is looked up by its number, so 01 and 1 mean the same.
  LerCampos<TProd>(
      l, p,
      {C("EXTIPI", &TProd::EXTIPI),
       {"CFOP", [](TProd& x, TLeitor& r, const QString& t) { x.SetCFOP(r.rCampo(tcEsp, t).AsString()); }},
       C("uCom", &TProd::uCom), C("qCom", &TProd::qCom), C("vUnCom", &TProd::vUnCom), C("vProd", &TProd::vProd),
       C("cEANTrib", &TProd::cEANTrib), C("cBarraTrib", &TProd::cBarraTrib), C("uTrib", &TProd::uTrib),
       C("qTrib", &TProd::qTrib), C("vUnTrib", &TProd::vUnTrib), C("vFrete", &TProd::vFrete),
       C("vSeg", &TProd::vSeg), C("vDesc", &TProd::vDesc), C("vOutro", &TProd::vOutro),
       E_("indTot", &TProd::IndTot, StrToIndicadorTotal, Forma::Numero), C("xPed", &TProd::xPed),
       C("nItemPed", &TProd::nItemPed), C("nRECOPI", &TProd::nRECOPI), C("nFCI", &TProd::nFCI)},
      v);

  LerRepetido(l, 3, "NVE", p.NVE, [&](TNVECollectionItem& n, int) { n.NVE = l.rCampo(tcStr, QStringLiteral("NVE")).AsString(); });
  // A nested repetition: each DI fills its own adi list one level deeper. The fields of DI are
  // read before the inner loop, while DI itself is the current group.
  LerRepetido(l, 3, "DI", p.DI, [&](TDICollectionItem& di, int) {
    LerCampos<TDICollectionItem>(
        l, di,
        {C("nDI", &TDICollectionItem::nDi), C("dDI", &TDICollectionItem::dDi, Forma::Data),
         C("xLocDesemb", &TDICollectionItem::xLocDesemb), C("UFDesemb", &TDICollectionItem::UFDesemb),
         C("dDesemb", &TDICollectionItem::dDesemb, Forma::Data),
         E_("tpViaTransp", &TDICollectionItem::tpViaTransp, StrToTipoViaTransp, Forma::Numero),
         C("vAFRMM", &TDICollectionItem::vAFRMM),
         E_("tpIntermedio", &TDICollectionItem::tpIntermedio, StrToTipoIntermedio, Forma::Numero),
         CNPJCPF(&TDICollectionItem::CNPJ), C("UFTerceiro", &TDICollectionItem::UFTerceiro),
         C("cExportador", &TDICollectionItem::cExportador)},
        v);
    LerRepetido(l, 4, "adi", di.adi, [&](TAdiCollectionItem& a, int) {
      LerCampos<TAdiCollectionItem>(l, a,
                                    {C("nAdicao", &TAdiCollectionItem::nAdicao),
                                     C("nSeqAdic", &TAdiCollectionItem::nSeqAdi),
                                     C("cFabricante", &TAdiCollectionItem::cFabricante),
                                     C("vDescDI", &TAdiCollectionItem::vDescDI), C("nDraw", &TAdiCollectionItem::nDraw)},
                                    v);
    });
  });
  LerRepetido(l, 3, "detExport", p.detExport, [&](TdetExportCollectionItem& e, int) {
    // nDraw belongs to detExport itself and is read before the move into exportInd.
    e.nDraw = l.rCampo(tcStr, QStringLiteral("nDraw")).AsString();
    l.rExtrai(4, QStringLiteral("exportInd"));  // without it the three read empty
    LerCampos<TdetExportCollectionItem>(l, e,
                                        {C("nRE", &TdetExportCollectionItem::nRE),
                                         C("chNFe", &TdetExportCollectionItem::chNFe),
                                         C("qExport", &TdetExportCollectionItem::qExport)},
                                        v);
  });
  LerRepetido(l, 3, "rastro", p.rastro, [&](TRastroCollectionItem& r, int) {
    LerCampos<TRastroCollectionItem>(l, r,
                                     {C("nLote", &TRastroCollectionItem::nLote), C("qLote", &TRastroCollectionItem::qLote),
                                      C("dFab", &TRastroCollectionItem::dFab, Forma::Data),
                                      C("dVal", &TRastroCollectionItem::dVal, Forma::Data),
                                      C("cAgreg", &TRastroCollectionItem::cAgreg)},
                                     v);
  });
  // The repeated groups above leave the reader at their last search, so prod is selected again
  // before the single groups at level 3.
  l.rExtrai(2, QStringLiteral("prod"));
  if (!l.rExtrai(3, QStringLiteral("veicProd")).isEmpty()) {
    LerCampos<TveicProd>(
        l, p.veicProd,
        {E_("tpOp", &TveicProd::tpOP, StrToTipoOperacao), C("chassi", &TveicProd::chassi), C("cCor", &TveicProd::cCor),
         C("xCor", &TveicProd::xCor), C("pot", &TveicProd::pot), C("cilin", &TveicProd::Cilin),
         C("pesoL", &TveicProd::pesoL), C("pesoB", &TveicProd::pesoB), C("nSerie", &TveicProd::nSerie),
         C("tpComb", &TveicProd::tpComb), C("nMotor", &TveicProd::nMotor), C("CMT", &TveicProd::CMT),
         C("dist", &TveicProd::dist), C("anoMod", &TveicProd::anoMod), C("anoFab", &TveicProd::anoFab),
         C("tpPint", &TveicProd::tpPint), C("tpVeic", &TveicProd::tpVeic), C("espVeic", &TveicProd::espVeic),
         C("VIN", &TveicProd::VIN), E_("condVeic", &TveicProd::condVeic, StrToCondicaoVeiculo),
         C("cMod", &TveicProd::cMod), C("cCorDENATRAN", &TveicProd::cCorDENATRAN), C("lota", &TveicProd::lota),
         C("tpRest", &TveicProd::tpRest)},
        v);
  }
  LerRepetido(l, 3, "med", p.med, [&](TmedCollectionItem& m, int) {
    LerCampos<TmedCollectionItem>(l, m,
                                  {C("cProdANVISA", &TmedCollectionItem::cProdANVISA),
                                   C("xMotivoIsencao", &TmedCollectionItem::xMotivoIsencao),
                                   C("nLote", &TmedCollectionItem::nLote), C("qLote", &TmedCollectionItem::qLote),
                                   C("dFab", &TmedCollectionItem::dFab, Forma::Data),
                                   C("dVal", &TmedCollectionItem::dVal, Forma::Data), C("vPMC", &TmedCollectionItem::vPMC)},
                                  v);
  });
  LerRepetido(l, 3, "arma", p.arma, [&](TarmaCollectionItem& a, int) {
    LerCampos<TarmaCollectionItem>(l, a,
                                   {E_("tpArma", &TarmaCollectionItem::tpArma, StrToTipoArma),
                                    C("nSerie", &TarmaCollectionItem::nSerie), C("nCano", &TarmaCollectionItem::nCano),
                                    C("descr", &TarmaCollectionItem::descr)},
                                   v);
  });
  if (!l.rExtrai(3, QStringLiteral("comb")).isEmpty()) {
    TComb& c = p.comb;
    LerCampos<TComb>(l, c,
                     {C("cProdANP", &TComb::cProdANP), C("pMixGN", &TComb::pMixGN), C("descANP", &TComb::descANP),
                      C("pGLP", &TComb::pGLP), C("pGNn", &TComb::pGNn), C("pGNi", &TComb::pGNi),
                      C("vPart", &TComb::vPart), C("CODIF", &TComb::CODIF, Forma::Bruto), C("qTemp", &TComb::qTemp),
                      C("UFCons", &TComb::UFcons), C("pBio", &TComb::pBio)},
                     v);
    // A default taken from the fuel group: when there is no ICMSCons group, its state is the
    // consumption state. When the group exists, its own UFCons row runs later and replaces this
    // value, so this line must stay ahead of that read.
    c.ICMSCons.UFcons = c.UFcons;
    LerRepetido(l, 4, "origComb", c.origComb, [&](TorigCombCollectionItem& o, int) {
      LerCampos<TorigCombCollectionItem>(l, o,
                                         {E_("indImport", &TorigCombCollectionItem::indImport, StrToIndImport),
                                          C("cUFOrig", &TorigCombCollectionItem::cUFOrig),
                                          C("pOrig", &TorigCombCollectionItem::pOrig)},
                                         v);
    });
    // The child groups from here on are independent and optional; each is searched at level 4
    // under comb, and a missing one leaves its structure as it was.
    if (!l.rExtrai(4, QStringLiteral("CIDE")).isEmpty())
      LerCampos<TCIDE>(l, c.CIDE, {C("qBCProd", &TCIDE::qBCProd), C("vAliqProd", &TCIDE::vAliqProd), C("vCIDE", &TCIDE::vCIDE)}, v);
    if (!l.rExtrai(4, QStringLiteral("encerrante")).isEmpty())
      LerCampos<Tencerrante>(l, c.encerrante,
                             {C("nBico", &Tencerrante::nBico), C("nBomba", &Tencerrante::nBomba),
                              C("nTanque", &Tencerrante::nTanque), C("vEncIni", &Tencerrante::vEncIni),
                              C("vEncFin", &Tencerrante::vEncFin)},
                             v);
    if (!l.rExtrai(4, QStringLiteral("ICMSComb")).isEmpty())
      LerCampos<TICMSComb>(l, c.ICMS,
                           {C("vBCICMS", &TICMSComb::vBCICMS), C("vICMS", &TICMSComb::vICMS),
                            C("vBCICMSST", &TICMSComb::vBCICMSST), C("vICMSST", &TICMSComb::vICMSST)},
                           v);
    if (!l.rExtrai(4, QStringLiteral("ICMSInter")).isEmpty())
      LerCampos<TICMSInter>(l, c.ICMSInter,
                            {C("vBCICMSSTDest", &TICMSInter::vBCICMSSTDest), C("vICMSSTDest", &TICMSInter::vICMSSTDest)}, v);
    if (!l.rExtrai(4, QStringLiteral("ICMSCons")).isEmpty())
      LerCampos<TICMSCons>(l, c.ICMSCons,
                           {C("vBCICMSSTCons", &TICMSCons::vBCICMSSTCons), C("vICMSSTCons", &TICMSCons::vICMSSTCons),
                            C("UFCons", &TICMSCons::UFcons)},
                           v);
  }
}

// ----------------------------------------------------------------- item taxes

void TNFeR::LerImposto(TDetCollectionItem& d) {
  TLeitor& l = Leitor;
  const int v = FVersao100;
  // An item without imposto keeps its tax structure as it was, the IPI default included.
  if (l.rExtrai(2, QStringLiteral("imposto")).isEmpty()) return;
  TImposto& im = d.Imposto;
  im.vTotTrib = l.rCampo(tcDe10, QStringLiteral("vTotTrib")).AsCurrency();

  // Each tax group is read whole, whatever child group it holds.
  const QString icms = l.rExtrai(3, QStringLiteral("ICMS"));
  if (!icms.isEmpty()) {
    TICMS& i = im.ICMS;
    LerCampos<TICMS>(
        l, i,
        {E_("orig", &TICMS::orig, StrToOrigemMercadoria), E_("CST", &TICMS::CST, StrToCSTIcms),
         E_("CSOSN", &TICMS::CSOSN, StrToCSOSNIcms, Forma::Numero),
         E_("modBC", &TICMS::modBC, StrToDeterminacaoBaseIcms), C("pRedBC", &TICMS::pRedBC), C("vBC", &TICMS::vBC),
         C("pICMS", &TICMS::pICMS), C("vICMSOp", &TICMS::vICMSOp), C("pDif", &TICMS::pDif),
         C("vICMSDif", &TICMS::vICMSDif), C("vICMS", &TICMS::vICMS), C("vBCFCP", &TICMS::vBCFCP),
         C("pFCP", &TICMS::pFCP), C("vFCP", &TICMS::vFCP), E_("modBCST", &TICMS::modBCST, StrToDeterminacaoBaseIcmsST),
         C("pMVAST", &TICMS::pMVAST), C("pRedBCST", &TICMS::pRedBCST), C("vBCST", &TICMS::vBCST),
         C("pICMSST", &TICMS::pICMSST), C("vICMSST", &TICMS::vICMSST), C("vBCFCPST", &TICMS::vBCFCPST),
         C("pFCPST", &TICMS::pFCPST), C("vFCPST", &TICMS::vFCPST), C("UFST", &TICMS::UFST), C("pBCOp", &TICMS::pBCOp),
         C("vBCSTRet", &TICMS::vBCSTRet), C("vICMSSTRet", &TICMS::vICMSSTRet), C("vICMSDeson", &TICMS::vICMSDeson),
         C("vBCFCPSTRet", &TICMS::vBCFCPSTRet), C("pFCPSTRet", &TICMS::pFCPSTRet), C("vFCPSTRet", &TICMS::vFCPSTRet),
         C("pST", &TICMS::pST), E_("motDesICMS", &TICMS::motDesICMS, StrToMotivoDesoneracaoICMS),
         C("pCredSN", &TICMS::pCredSN), C("vCredICMSSN", &TICMS::vCredICMSSN), C("vBCSTDest", &TICMS::vBCSTDest),
         C("vICMSSTDest", &TICMS::vICMSSTDest), C("pRedBCEfet", &TICMS::pRedBCEfet), C("vBCEfet", &TICMS::vBCEfet),
         C("pICMSEfet", &TICMS::pICMSEfet), C("vICMSEfet", &TICMS::vICMSEfet), C("vICMSSTDeson", &TICMS::vICMSSTDeson),
         E_("motDesICMSST", &TICMS::motDesICMSST, StrToMotivoDesoneracaoICMS), C("pFCPDif", &TICMS::pFCPDif),
         C("vFCPDif", &TICMS::vFCPDif), C("vFCPEfet", &TICMS::vFCPEfet), C("adRemICMS", &TICMS::adRemICMS),
         C("vICMSMono", &TICMS::vICMSMono), C("adRemICMSReten", &TICMS::adRemICMSReten),
         C("vICMSMonoReten", &TICMS::vICMSMonoReten), C("vICMSMonoDif", &TICMS::vICMSMonoDif),
         C("adRemICMSRet", &TICMS::adRemICMSRet), C("vICMSMonoRet", &TICMS::vICMSMonoRet), C("qBCMono", &TICMS::qBCMono),
         C("qBCMonoReten", &TICMS::qBCMonoReten), C("pRedAdRem", &TICMS::pRedAdRem),
         {"motRedAdRem",
          [](TICMS& x, TLeitor& r, const QString& t) {
            bool ok = false;
            // Depends on the pRedAdRem row just before it in the table: the reason is read when
            // the reduction is not zero. Moving this row ahead of it would test a value not yet
            // read. On zero the member is left as it was.
            if (x.pRedAdRem.Zero()) return;
            const QString s = r.rCampo(tcStr, t).AsString();
            x.motRedAdRem = StrToMotRedAdRem(ok, s);
            // A hand-written row has to give its own warning; this follows the rule of E_, where a
            // blank text is no code.
            if (!ok && !s.trimmed().isEmpty()) AvisarCodigo(t, s.trimmed());
          }},
         C("qBCMonoRet", &TICMS::qBCMonoRet), C("vICMSMonoOp", &TICMS::vICMSMonoOp),
         C("vICMSSubstituto", &TICMS::vICMSSubstituto),
         {"indDeduzDeson",
          [](TICMS& x, TLeitor& r, const QString& t) {
            // Three states: 1 is yes, 0 is no, and anything else, an absent tag included, is
            // tieNenhum, so not stated remains distinct from no. The match is exact and an odd
            // text gives no warning.
            const QString s = r.rCampo(tcStr, t).AsString();
            x.indDeduzDeson = s == QLatin1String("1") ? tieSim : s == QLatin1String("0") ? tieNao : tieNenhum;
          }},
         C("cBenefRBC", &TICMS::cBenefRBC)},
        v);
    // The child group tells the CSTs that share a code apart.
    if (icms.contains(QStringLiteral("<ICMSPart"))) {
      if (i.CST == cst10) i.CST = cstPart10;
      if (i.CST == cst90) i.CST = cstPart90;
    } else if (icms.contains(QStringLiteral("<ICMSST"))) {
      if (i.CST == cst41) i.CST = cstRep41;
      if (i.CST == cst60) i.CST = cstRep60;
    }
  }
  // ICMSUFDest lies beside ICMS and not inside it, so the reader returns to imposto first.
  l.rExtrai(2, QStringLiteral("imposto"));
  if (!l.rExtrai(3, QStringLiteral("ICMSUFDest")).isEmpty()) {
    LerCampos<TICMSUFDest>(l, im.ICMSUFDest,
                           {C("vBCUFDest", &TICMSUFDest::vBCUFDest), C("vBCFCPUFDest", &TICMSUFDest::vBCFCPUFDest),
                            C("pFCPUFDest", &TICMSUFDest::pFCPUFDest), C("pICMSUFDest", &TICMSUFDest::pICMSUFDest),
                            C("pICMSInter", &TICMSUFDest::pICMSInter), C("pICMSInterPart", &TICMSUFDest::pICMSInterPart),
                            C("vFCPUFDest", &TICMSUFDest::vFCPUFDest), C("vICMSUFDest", &TICMSUFDest::vICMSUFDest),
                            C("vICMSUFRemet", &TICMSUFDest::vICMSUFRemet)},
                           v);
  }
  if (!l.rExtrai(3, QStringLiteral("IPI")).isEmpty()) {
    TIPI& ipi = im.IPI;
    LerCampos<TIPI>(l, ipi,
                    {C("clEnq", &TIPI::clEnq), C("CNPJProd", &TIPI::CNPJProd), C("cSelo", &TIPI::cSelo),
                     C("qSelo", &TIPI::qSelo), C("cEnq", &TIPI::cEnq)},
                    v);
    // Not taxed unless a child says otherwise: 53 on an entry, 03 on an exit.
    if (NFe.Ide.tpNF == tnEntrada) ipi.CST = ipi53;
    else if (NFe.Ide.tpNF == tnSaida) ipi.CST = ipi03;
    if (!l.rExtrai(4, QStringLiteral("IPITrib")).isEmpty()) {
      LerCampos<TIPI>(l, ipi,
                      {E_("CST", &TIPI::CST, StrToCSTIPI), C("vBC", &TIPI::vBC), C("qUnid", &TIPI::qUnid),
                       C("vUnid", &TIPI::vUnid), C("pIPI", &TIPI::pIPI), C("vIPI", &TIPI::vIPI)},
                      v);
    }
    // IPITrib and IPINT are siblings, so IPI is selected again before the second is searched.
    l.rExtrai(3, QStringLiteral("IPI"));
    if (!l.rExtrai(4, QStringLiteral("IPINT")).isEmpty()) LerCampos<TIPI>(l, ipi, {E_("CST", &TIPI::CST, StrToCSTIPI)}, v);
  }
  // Back from the children of IPI to imposto for the remaining taxes, each of them searched at
  // level 3.
  l.rExtrai(2, QStringLiteral("imposto"));
  if (!l.rExtrai(3, QStringLiteral("II")).isEmpty()) {
    LerCampos<TII>(l, im.II,
                   {C("vBC", &TII::vBc), C("vDespAdu", &TII::vDespAdu), C("vII", &TII::vII), C("vIOF", &TII::vIOF)}, v);
  }
  if (!l.rExtrai(3, QStringLiteral("PIS")).isEmpty()) {
    // The table covers both ways of charging, by rate and by quantity; the child group present
    // decides which tags hold a value.
    LerCampos<TPIS>(l, im.PIS,
                    {E_("CST", &TPIS::CST, StrToCstPis), C("vBC", &TPIS::vBC), C("pPIS", &TPIS::pPIS),
                     C("vPIS", &TPIS::vPIS), C("qBCProd", &TPIS::qBCProd), C("vAliqProd", &TPIS::vAliqProd)},
                    v);
  }
  if (!l.rExtrai(3, QStringLiteral("PISST")).isEmpty()) {
    // The substitution group has its own structure and no CST, but a flag telling whether it
    // counts in the total.
    LerCampos<TPISST>(l, im.PISST,
                      {C("vBC", &TPISST::vBc), C("pPIS", &TPISST::pPis), C("qBCProd", &TPISST::qBCProd),
                       C("vAliqProd", &TPISST::vAliqProd), C("vPIS", &TPISST::vPIS),
                       E_("indSomaPISST", &TPISST::indSomaPISST, StrToIndSomaPISST)},
                      v);
  }
  if (!l.rExtrai(3, QStringLiteral("COFINS")).isEmpty()) {
    LerCampos<TCOFINS>(l, im.COFINS,
                       {E_("CST", &TCOFINS::CST, StrToCstCofins), C("vBC", &TCOFINS::vBC),
                        C("pCOFINS", &TCOFINS::pCOFINS), C("qBCProd", &TCOFINS::qBCProd),
                        C("vAliqProd", &TCOFINS::vAliqProd), C("vCOFINS", &TCOFINS::vCOFINS)},
                       v);
  }
  if (!l.rExtrai(3, QStringLiteral("COFINSST")).isEmpty()) {
    // Mirrors PISST: no CST, and the same kind of flag at the end of the table.
    LerCampos<TCOFINSST>(l, im.COFINSST,
                         {C("vBC", &TCOFINSST::vBC), C("pCOFINS", &TCOFINSST::pCOFINS), C("qBCProd", &TCOFINSST::qBCProd),
                          C("vAliqProd", &TCOFINSST::vAliqProd), C("vCOFINS", &TCOFINSST::vCOFINS),
                          E_("indSomaCOFINSST", &TCOFINSST::indSomaCOFINSST, StrToIndSomaCOFINSST)},
                         v);
  }
  if (!l.rExtrai(3, QStringLiteral("ISSQN")).isEmpty()) {
    // The tags of both layouts are read in every version.
    LerCampos<TISSQN>(l, im.ISSQN,
                      {C("vBC", &TISSQN::vBC), C("vAliq", &TISSQN::vAliq), C("vISSQN", &TISSQN::vISSQN),
                       C("cMunFG", &TISSQN::cMunFG), C("cListServ", &TISSQN::cListServ),
                       E_("cSitTrib", &TISSQN::cSitTrib, StrToISSQNcSitTrib), C("vDeducao", &TISSQN::vDeducao),
                       C("vOutro", &TISSQN::vOutro), C("vDescIncond", &TISSQN::vDescIncond),
                       C("vDescCond", &TISSQN::vDescCond), C("vISSRet", &TISSQN::vISSRet),
                       E_("indISS", &TISSQN::indISS, StrToIndISS), C("cServico", &TISSQN::cServico),
                       C("cMun", &TISSQN::cMun), C("cPais", &TISSQN::cPais), C("nProcesso", &TISSQN::nProcesso),
                       E_("indIncentivo", &TISSQN::indIncentivo, StrToindIncentivo)},
                      v);
  }
}

// ----------------------------------------------------------------- closing groups

void TNFeR::LerTotal() {
  TLeitor& l = Leitor;
  const int v = FVersao100;
  l.Grupo = l.Arquivo;
  // Without total neither the sums nor the withheld taxes are read.
  if (l.rExtrai(1, QStringLiteral("total")).isEmpty()) return;
  TTotal& t = NFe.Total;
  if (!l.rExtrai(2, QStringLiteral("ICMSTot")).isEmpty()) {
    LerCampos<TICMSTot>(
        l, t.ICMSTot,
        {C("vBC", &TICMSTot::vBC), C("vICMS", &TICMSTot::vICMS), C("vICMSDeson", &TICMSTot::vICMSDeson),
         C("vFCPUFDest", &TICMSTot::vFCPUFDest), C("vICMSUFDest", &TICMSTot::vICMSUFDest),
         C("vICMSUFRemet", &TICMSTot::vICMSUFRemet), C("vFCP", &TICMSTot::vFCP), C("vBCST", &TICMSTot::vBCST),
         C("vST", &TICMSTot::vST), C("vFCPST", &TICMSTot::vFCPST), C("vFCPSTRet", &TICMSTot::vFCPSTRet),
         C("qBCMono", &TICMSTot::qBCMono), C("vICMSMono", &TICMSTot::vICMSMono),
         C("qBCMonoReten", &TICMSTot::qBCMonoReten), C("vICMSMonoReten", &TICMSTot::vICMSMonoReten),
         C("qBCMonoRet", &TICMSTot::qBCMonoRet), C("vICMSMonoRet", &TICMSTot::vICMSMonoRet),
         C("vProd", &TICMSTot::vProd), C("vFrete", &TICMSTot::vFrete), C("vSeg", &TICMSTot::vSeg),
         C("vDesc", &TICMSTot::vDesc), C("vII", &TICMSTot::vII), C("vIPI", &TICMSTot::vIPI),
         C("vIPIDevol", &TICMSTot::vIPIDevol), C("vPIS", &TICMSTot::vPIS), C("vCOFINS", &TICMSTot::vCOFINS),
         C("vOutro", &TICMSTot::vOutro), C("vNF", &TICMSTot::vNF), C("vTotTrib", &TICMSTot::vTotTrib)},
        v);
  }
  if (!l.rExtrai(2, QStringLiteral("ISSQNtot")).isEmpty()) {
    LerCampos<TISSQNtot>(
        l, t.ISSQNtot,
        {C("vServ", &TISSQNtot::vServ), C("vBC", &TISSQNtot::vBC), C("vISS", &TISSQNtot::vISS),
         C("vPIS", &TISSQNtot::vPIS), C("vCOFINS", &TISSQNtot::vCOFINS),
         CDesde(300, "dCompet", &TISSQNtot::dCompet, Forma::Data), CDesde(300, "vDeducao", &TISSQNtot::vDeducao),
         CDesde(300, "vOutro", &TISSQNtot::vOutro), CDesde(300, "vDescIncond", &TISSQNtot::vDescIncond),
         CDesde(300, "vDescCond", &TISSQNtot::vDescCond), CDesde(300, "vISSRet", &TISSQNtot::vISSRet),
         {"cRegTrib",
          [](TISSQNtot& x, TLeitor& r, const QString& tag) {
            // Set first so that an absent or empty tag ends as none. Unlike in E_, an empty text
            // does not reach the conversion table here. Below 3.00 the row is skipped, and not
            // even this assignment happens.
            x.cRegTrib = RTISSNenhum;
            const QString s = r.rCampo(tcStr, tag).AsString();
            bool ok = false;
            if (s.isEmpty()) return;
            x.cRegTrib = StrToRegTribISSQN(ok, s);
            if (!ok) AvisarCodigo(tag, s.trimmed());
          },
          300}},
        v);
  }
  // retTrib is a sibling of the two totals above, so total is selected again before looking for
  // it.
  l.rExtrai(1, QStringLiteral("total"));
  if (!l.rExtrai(2, QStringLiteral("retTrib")).isEmpty()) {
    LerCampos<TretTrib>(l, t.retTrib,
                        {C("vRetPIS", &TretTrib::vRetPIS), C("vRetCOFINS", &TretTrib::vRetCOFINS),
                         C("vRetCSLL", &TretTrib::vRetCSLL), C("vBCIRRF", &TretTrib::vBCIRRF), C("vIRRF", &TretTrib::vIRRF),
                         C("vBCRetPrev", &TretTrib::vBCRetPrev), C("vRetPrev", &TretTrib::vRetPrev)},
                        v);
  }
}

void TNFeR::LerTransp() {
  TLeitor& l = Leitor;
  const int v = FVersao100;
  l.Grupo = l.Arquivo;
  if (l.rExtrai(1, QStringLiteral("transp")).isEmpty()) return;
  TTransp& t = NFe.Transp;
  // Read while transp is the current group, before the moves into its children.
  LerCampos<TTransp>(l, t,
                     {E_("modFrete", &TTransp::modFrete, StrToModalidadeFrete), C("vagao", &TTransp::vagao),
                      C("balsa", &TTransp::balsa)},
                     v);
  if (!l.rExtrai(2, QStringLiteral("transporta")).isEmpty()) {
    LerCampos<TTransporta>(l, t.Transporta,
                           {CNPJCPF(&TTransporta::CNPJCPF), C("xNome", &TTransporta::xNome), C("IE", &TTransporta::IE),
                            C("xEnder", &TTransporta::xEnder), C("xMun", &TTransporta::xMun), C("UF", &TTransporta::UF)},
                           v);
  }
  if (!l.rExtrai(2, QStringLiteral("retTransp")).isEmpty()) {
    LerCampos<TretTransp>(l, t.retTransp,
                          {C("vServ", &TretTransp::vServ), C("vBCRet", &TretTransp::vBCRet),
                           C("pICMSRet", &TretTransp::pICMSRet), C("vICMSRet", &TretTransp::vICMSRet),
                           C("CFOP", &TretTransp::CFOP, Forma::Bruto),
                           {"cMunFG",
                            [](TretTransp& x, TLeitor& r, const QString& tag) {
                              // Read as text and converted by Inteiro, so a missing code is 0 and
                              // a malformed one raises the conversion error.
                              x.cMunFG = Inteiro(r.rCampo(tcStr, tag).AsString());
                            }}},
                          v);
  }
  // One table for the towing vehicle and the trailers. The named list keeps its rows alive to the
  // end of the method, which the trailer callback needs because it captures the list by reference.
  const std::initializer_list<Campo<TveicTransp>> veiculo = {
      C("placa", &TveicTransp::placa), C("UF", &TveicTransp::UF), C("RNTC", &TveicTransp::RNTC)};
  if (!l.rExtrai(2, QStringLiteral("veicTransp")).isEmpty()) LerCampos(l, t.veicTransp, veiculo, v);
  LerRepetido(l, 2, "reboque", t.Reboque, [&](TreboqueCollectionItem& r, int) { LerCampos(l, r, veiculo, v); });
  LerRepetido(l, 2, "vol", t.Vol, [&](TVolCollectionItem& vol, int) {
    LerCampos<TVolCollectionItem>(l, vol,
                                  {C("qVol", &TVolCollectionItem::qVol), C("esp", &TVolCollectionItem::esp),
                                   C("marca", &TVolCollectionItem::marca), C("nVol", &TVolCollectionItem::nVol),
                                   C("pesoL", &TVolCollectionItem::pesoL), C("pesoB", &TVolCollectionItem::pesoB)},
                                  v);
    // The seals belong to the volume just read: the inner search runs one level deeper, inside the
    // current vol.
    LerRepetido(l, 3, "lacres", vol.Lacres,
                [&](TLacresCollectionItem& x, int) { x.nLacre = l.rCampo(tcStr, QStringLiteral("nLacre")).AsString(); });
  });
}

void TNFeR::LerCobr() {
  TLeitor& l = Leitor;
  const int v = FVersao100;
  l.Grupo = l.Arquivo;
  // cobr acts as the gate: without it the invoice is not read and the Dup list is not cleared
  // either.
  if (l.rExtrai(1, QStringLiteral("cobr")).isEmpty()) return;
  // fat and dup are searched at level 1, the same level as cobr, not at level 2 like the children
  // of most other groups.
  if (!l.rExtrai(1, QStringLiteral("fat")).isEmpty()) {
    LerCampos<TFat>(l, NFe.Cobr.Fat,
                    {C("nFat", &TFat::nFat), C("vOrig", &TFat::vOrig), C("vDesc", &TFat::vDesc), C("vLiq", &TFat::vLiq)}, v);
  }
  LerRepetido(l, 1, "dup", NFe.Cobr.Dup, [&](TDupCollectionItem& d, int) {
    LerCampos<TDupCollectionItem>(l, d,
                                  {C("nDup", &TDupCollectionItem::nDup),
                                   C("dVenc", &TDupCollectionItem::dVenc, Forma::Data),
                                   C("vDup", &TDupCollectionItem::vDup)},
                                  v);
  });
}

void TNFeR::LerPag() {
  TLeitor& l = Leitor;
  const int v = FVersao100;
  if (v < 300) return;  // no payments before 3.00: the list stays as it was
  l.Grupo = l.Arquivo;
  // Cleared once the layout is known to have payments, so a document from 3.00 on with none ends
  // with an empty list.
  NFe.pag.Clear();
  // The repeated tag depends on the layout: in 3.10 each pag is one payment, while from 4.00 a
  // single pag holds one detPag for each payment.
  const char* entrada = "pag";
  if (v >= 400) {
    entrada = "detPag";
    // vTroco is stored when its tag is really there; otherwise the member is not assigned here. It
    // lies in pag beside the payments, so it is read once and not for each entry.
    if (!l.rExtrai(1, QStringLiteral("pag")).isEmpty() && l.Grupo.contains(QStringLiteral("<vTroco>")))
      NFe.pag.vTroco = l.rCampo(tcDe10, QStringLiteral("vTroco")).AsCurrency();
    // Leaves pag again, so the search for detPag at level 1 starts from the whole document.
    l.Grupo = l.Arquivo;
  }
  // The cast hands over the plain list beneath NFe.pag, so LerRepetido works with the list type's
  // Clear and New.
  LerRepetido(l, 1, entrada, static_cast<TListaObjetos<TpagCollectionItem>&>(NFe.pag), [&](TpagCollectionItem& p, int) {
    LerCampos<TpagCollectionItem>(
        l, p,
        {E_("indPag", &TpagCollectionItem::indPag, StrToIndicadorPagamento),
         E_("tPag", &TpagCollectionItem::tPag, StrToFormaPagamento), C("xPag", &TpagCollectionItem::xPag),
         C("vPag", &TpagCollectionItem::vPag), C("dPag", &TpagCollectionItem::dPag, Forma::Data),
         C("CNPJPag", &TpagCollectionItem::CNPJPag), C("UFPag", &TpagCollectionItem::UFPag)},
        v);
    if (!l.rExtrai(2, QStringLiteral("card")).isEmpty()) {
      // The card data goes into the same payment entry, not into a structure of its own. These
      // rows run with card as the current group, so the CNPJ read here is the one inside card.
      LerCampos<TpagCollectionItem>(
          l, p,
          {E_("tpIntegra", &TpagCollectionItem::tpIntegra, StrTotpIntegra), C("CNPJ", &TpagCollectionItem::CNPJ),
           E_("tBand", &TpagCollectionItem::tBand, StrToBandeiraCartao), C("cAut", &TpagCollectionItem::cAut),
           C("CNPJReceb", &TpagCollectionItem::CNPJReceb), C("idTermPag", &TpagCollectionItem::idTermPag)},
          v);
    }
  });
}

void TNFeR::LerFechamento() {
  TLeitor& l = Leitor;
  const int v = FVersao100;
  // Each group below is optional and independent; one that is missing leaves its structure as it
  // was.
  l.Grupo = l.Arquivo;
  if (!l.rExtrai(1, QStringLiteral("infIntermed")).isEmpty()) {
    LerCampos<TinfIntermed>(l, NFe.infIntermed,
                            {C("CNPJ", &TinfIntermed::CNPJ), C("idCadIntTran", &TinfIntermed::idCadIntTran)}, v);
  }
  if (!l.rExtrai(1, QStringLiteral("infAdic")).isEmpty()) {
    TInfAdic& a = NFe.InfAdic;
    LerCampos<TInfAdic>(l, a, {C("infAdFisco", &TInfAdic::infAdFisco), C("infCpl", &TInfAdic::infCpl)}, v);
    // Pointers to both lists again, so one loop serves the taxpayer's notes and the tax office's.
    for (auto [tag, lista] : {std::pair{"obsCont", &a.obsCont}, std::pair{"obsFisco", &a.obsFisco}}) {
      LerRepetido(l, 2, tag, *lista, [&](TobsItem& o, int) {
        // The field name is an attribute of the note's own tag and the text a child tag, hence the
        // two different calls.
        o.xCampo = l.rAtributo(QStringLiteral("xCampo"));
        o.xTexto = l.rCampo(tcStr, QStringLiteral("xTexto")).AsString();
      });
    }
    LerRepetido(l, 2, "procRef", a.procRef, [&](TprocRefCollectionItem& p, int) {
      LerCampos<TprocRefCollectionItem>(l, p,
                                        {C("nProc", &TprocRefCollectionItem::nProc),
                                         E_("indProc", &TprocRefCollectionItem::indProc, StrToIndicadorProcesso),
                                         E_("tpAto", &TprocRefCollectionItem::tpAto, StrToTpAto)},
                                        v);
    });
  }
  if (!l.rExtrai(1, QStringLiteral("exporta")).isEmpty()) {
    LerCampos<TExporta>(l, NFe.exporta,
                        {C("UFEmbarq", &TExporta::UFembarq), C("xLocEmbarq", &TExporta::xLocEmbarq),
                         C("UFSaidaPais", &TExporta::UFSaidaPais), C("xLocExporta", &TExporta::xLocExporta),
                         C("xLocDespacho", &TExporta::xLocDespacho)},
                        v);
  }
  if (!l.rExtrai(1, QStringLiteral("compra")).isEmpty()) {
    LerCampos<TCompra>(l, NFe.compra,
                       {C("xNEmp", &TCompra::xNEmp), C("xPed", &TCompra::xPed), C("xCont", &TCompra::xCont)}, v);
  }
  if (!l.rExtrai(1, QStringLiteral("cana")).isEmpty()) {
    TCana& c = NFe.cana;
    LerCampos<TCana>(l, c,
                     {C("safra", &TCana::safra), C("ref", &TCana::ref), C("qTotMes", &TCana::qTotMes),
                      C("qTotAnt", &TCana::qTotAnt), C("qTotGer", &TCana::qTotGer), C("vFor", &TCana::vFor),
                      C("vTotDed", &TCana::vTotDed), C("vLiqFor", &TCana::vLiqFor)},
                     v);
    LerRepetido(l, 2, "forDia", c.fordia, [&](TForDiaCollectionItem& f, int) {
      // The day is an attribute, read as text and converted by Inteiro: forDia dia="5" gives 5, a
      // missing day 0, and a day that is no number raises the conversion error.
      f.dia = Inteiro(l.rAtributo(QStringLiteral("dia")));
      f.qtde = l.rCampo(tcDe10, QStringLiteral("qtde")).AsCurrency();
    });
    LerRepetido(l, 2, "deduc", c.deduc, [&](TDeducCollectionItem& d, int) {
      d.xDed = l.rCampo(tcStr, QStringLiteral("xDed")).AsString();
      d.vDed = l.rCampo(tcDe10, QStringLiteral("vDed")).AsCurrency();
    });
  }
  if (!l.rExtrai(1, QStringLiteral("infRespTec")).isEmpty()) {
    LerCampos<TinfRespTec>(l, NFe.infRespTec,
                           {C("CNPJ", &TinfRespTec::CNPJ), C("xContato", &TinfRespTec::xContato),
                            C("email", &TinfRespTec::email), C("fone", &TinfRespTec::fone),
                            C("idCSRT", &TinfRespTec::idCSRT), C("hashCSRT", &TinfRespTec::hashCSRT)},
                           v);
  }
}

// ----------------------------------------------------------------- signature, supplement, protocol

void TNFeR::LerAssinatura() {
  TLeitor& l = Leitor;
  l.Grupo = l.Arquivo;
  // The signature has its own reader, which is handed the whole document and not the current
  // group.
  NFe.signature.LerXML(l.Arquivo);
  if (!l.rExtrai(1, QStringLiteral("infNFeSupl")).isEmpty()) {
    QString qr = l.rCampo(tcStr, QStringLiteral("qrCode")).AsString();
    // The address may come wrapped in a CDATA section, whose marks must not become part of it:
    // <![CDATA[abc]]> is stored as abc. The 9 and the 3 are the lengths of the two marks. Text
    // without them passes unchanged.
    const qsizetype ini = qr.indexOf(QStringLiteral("<![CDATA["));
    if (ini >= 0) qr.remove(ini, 9);
    // Searched after the opening mark has been removed, so the position fits the shortened text.
    const qsizetype fim = qr.indexOf(QStringLiteral("]]>"));
    if (fim >= 0) qr.remove(fim, 3);
    NFe.infNFeSupl.qrCode = qr;
    NFe.infNFeSupl.urlChave = l.rCampo(tcStr, QStringLiteral("urlChave")).AsString();
  }
}

void TNFeR::LerProtNFe() {
  TLeitor& l = Leitor;
  l.Grupo = l.Arquivo;
  // A document not yet authorised has no protocol; that is no error, and procNFe stays as it was.
  if (l.rExtrai(1, QStringLiteral("protNFe")).isEmpty()) return;
  LerCampos<TProcNFe>(l, NFe.procNFe,
                      {E_("tpAmb", &TProcNFe::tpAmb, StrToTipoAmbiente), C("verAplic", &TProcNFe::verAplic),
                       C("chNFe", &TProcNFe::chNFe), CFuso("dhRecbto", &TProcNFe::dhRecbto, &TProcNFe::FusoRecbto), C("nProt", &TProcNFe::nProt),
                       C("digVal", &TProcNFe::digVal), C("cStat", &TProcNFe::cStat), C("xMotivo", &TProcNFe::xMotivo),
                       C("cMsg", &TProcNFe::cMsg), C("xMsg", &TProcNFe::xMsg)},
                      FVersao100);
}

// ----------------------------------------------------------------- the document's own entry

void TNFe::SetXMLString(const QByteArray& AValue) {
  // The reader is bound to this object, so LerXml fills it in place. Its exceptions reach the
  // caller, and by then the object may be partly filled.
  TNFeR leitor(*this);
  // QBuffer works on a QByteArray that can be changed while the argument is const, hence the copy.
  // It is declared before the buffer and so outlives it.
  QByteArray bytes = AValue;
  QBuffer buffer(&bytes);
  // Opened read-only before being handed over, since a device must be open to be read.
  buffer.open(QIODevice::ReadOnly);
  // Decoded as a file is: its declared encoding, UTF-8 by default, and
  // Windows-1252 only for a text that is no valid UTF-8.
  leitor.Leitor.CarregarArquivo(buffer);
  // The result is always true and is ignored; failures come as exceptions. The warnings gathered
  // in Avisos are not passed on from here, so a caller who wants the unknown codes has to run
  // TNFeR directly.
  leitor.LerXml();
}

}  // namespace vvnNFe
