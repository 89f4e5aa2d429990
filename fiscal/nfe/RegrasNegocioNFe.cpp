/*
 * Checks a fiscal note against a table of business rules and collects the rejection messages of
 * those it breaks. ValidarRegrasNegocioNFe builds a Contexto around the note, and an Executor
 * walks kRegras from top to bottom, testing the scope of a row before calling its condition. Some
 * rows are steps without a message: they add up items, installments or payments in the Contexto,
 * and later rows compare those sums with the totals the note declares. The order of the rows is
 * therefore part of the logic, since a comparison placed above its step would read an unfinished
 * sum. InstalarRegrasNegocioNFe hands the check over to the code that calls it.
 */
#include "fiscal/nfe/RegrasNegocioNFe.h"

#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/FusoHorario.h"
#include "fiscal/dfe/Validacoes.h"
#include "fiscal/nfe/ConfiguracoesNFe.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "platform/text/CheckDigits.h"

namespace vvnNFe {

namespace {

using dfe::DataHora;

// The list a rule runs over; the rules of one list run for each entry before
// the next entry (an item's batches and medicines inside its item).
enum class Laco : uint8_t { Nenhum, Dup, AutXML, Item, Rastro, Med, Pag };

// Turns a finality into its own bit, so that one byte can hold a set of them: an enumerator of
// value 2 gives 4. A value above 7 would be cut to 0 by the cast, and Aplica would then refuse it
// for each scope, kTodasFinalidades included.
constexpr uint8_t bit(TvvnFinalidadeNFe f) { return static_cast<uint8_t>(1u << f); }
constexpr uint8_t kTodasFinalidades = 0xFF;
constexpr uint8_t kNormalComplementar = bit(fnNormal) | bit(fnComplementar);

// Model (0: both), layout window in whole hundredths [desde, antes), finalities.
struct Escopo {
  // The defaults put no limit on a scope, so the constants below name just the leading fields they
  // restrict. The initialisers are positional: a new field has to go at the end, or the existing
  // scopes shift their values.
  int modelo = 0;
  int desde = 0;
  // Exclusive upper bound. The default stands for layout 1000.00, far above the versions compared
  // in the table, and so works as no limit.
  int antes = 100000;
  uint8_t finalidades = kTodasFinalidades;
};
constexpr Escopo kTodos{};
constexpr Escopo kNFCe{65};
constexpr Escopo kNFe{55};
// Layout 4.00 is written 400 here. This scope takes 400 and upwards, while kNFCeAntes400 takes 0
// to 399, so a note of layout 3.10 (310) falls in the latter and no note can fall in both.
constexpr Escopo k400{0, 400};
constexpr Escopo kNFe400{55, 400};
constexpr Escopo kNFe400Cobranca{55, 400, 100000, kNormalComplementar};
constexpr Escopo kNFCeAntes400{65, 0, 400};
constexpr Escopo kNFCe400Pagamento{65, 400, 100000, kNormalComplementar};
constexpr Escopo k400Pagamento{0, 400, 100000, kNormalComplementar};
constexpr Escopo k400Devolucao{0, 400, 100000, bit(fnDevolucao)};

// Compared with the comb.cProdANP of an item. Rule 461 works on items with another code and rule
// 855 on items with this one, so both must go on using the same constant to stay complementary.
constexpr int kGLP = 210203001;

// One run's working values.
struct Contexto {
  // Holds references into the note and its configuration and copies neither, so a Contexto must
  // not outlive the NotaFiscal it was built from.
  explicit Contexto(const NotaFiscal& nf) : nota(nf), n(nf.NFe()), conf(nf.Configuracoes()) {}

  const NotaFiscal& nota;
  const TNFe& n;
  const TConfiguracoesNFe& conf;
  // The clock the date rules compare with, set to the current time plus five minutes. For a check
  // at 10:00 it holds 10:05: rule 703 accepts an emission up to 10:05, and rule 704, which goes
  // back 600 seconds from it, rejects a normal NFC-e issued before 09:55.
  DataHora recebimento;
  // Layout version in whole hundredths, the unit of Escopo. It must be set before the Executor
  // runs, because with the initial 0 rule 701 would fail and the rows for layout 4.00 would be
  // skipped.
  int versao = 0;

  // This pointer and the cursors below it point at the entry being visited and are set by the
  // Executor. A condition may read one only in a row whose Laco visits that list; in a
  // Laco::Nenhum row item is null, and prod(), imp() and icms() would dereference it.
  const TDetCollectionItem* item = nullptr;
  const TRastroCollectionItem* rastro = nullptr;
  const TmedCollectionItem* med = nullptr;
  const TDupCollectionItem* dup = nullptr;
  // Null while the first installment is checked, in which case rule 867 falls back on the day of
  // emission. SomarDup moves it forward at the end of the rows for an installment.
  const TDupCollectionItem* dupAnterior = nullptr;
  const TautXMLCollectionItem* aut = nullptr;
  const TpagCollectionItem* pag = nullptr;
  // Describes the current item and is worked out again for each one, unlike the three flags below,
  // which stay true once an item has set them.
  bool servico = false;

  // Flags of the items.
  bool faturamentoDireto = false;
  // Set by an item whose CFOP begins with 3. It switches off rule 610, the comparison of the
  // note's grand total.
  bool importacao = false;
  // Set when an item's fuel is consumed in a state other than the issuer's; it exempts the note
  // from rule 772. The step that sets it has scope k400, so for earlier layouts it stays false.
  bool combustivelOutraUF = false;

  // Sums of the items.
  Currency vBC, vICMS, vICMSDeson, vBCST, vST, vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS,
      vPISServ, vCOFINSServ, vOutro, vFCP, vFCPST, vFCPSTRet, vICMSMonoReten, vPISST, vCOFINSST, vTotTrib;
  // Filled by CalcularTotalEsperado after the items are summed and read by rule 610.
  Currency totalEsperado;
  // Grows as the installments are visited and is complete by rule 872, the first Laco::Nenhum row
  // after them.
  Currency somaDup;
  Currency somaPag;

  const TProd& prod() const { return item->Prod; }
  const TImposto& imp() const { return item->Imposto; }
  const TICMS& icms() const { return item->Imposto.ICMS; }
  const TICMSTot& tot() const { return n.Total.ICMSTot; }
};

using Condicao = bool (*)(Contexto&);

// One row of the table. The conditions are plain function pointers, so a lambda used here cannot
// capture anything: whatever it needs, or wants to leave for a later row, has to travel through
// the Contexto.
struct Regra {
  int codigo;  // 0: a step that computes working values, no rule
  Laco laco;
  Escopo escopo;
  // A null pointer here is what makes Aplicar treat the row as a step, not the 0 in codigo. A row
  // given a message has its condition's result reported.
  const char* mensagem;  // UTF-8; item texts are followed by the item number and "]"
  Condicao falha;        // for a step: the computation (its result is ignored)
};

// ----- helpers of the conditions

bool Vazio(const QString& s) { return s.trimmed().isEmpty(); }
bool Preenchido(const QString& s) { return !Vazio(s); }

QString Digitos(const QString& s) { return txt::ApenasDigitos(s); }

// The first two digits of a city code, from its decimal text.
int DoisPrimeiros(int cMun) { return QString::number(cMun).left(2).toInt(); }

// The IBGE code of a state; 0 for a text that is no state.
int CodigoUF(const QString& uf) { return std::max(0, dfe::SiglaUFToCodigoUF(uf)); }

// Days (fractions count) from b to a.
double Dias(const DataHora& a, const DataHora& b) {
  // Both moments are converted to UTC first, so a difference between their offsets does not count
  // as elapsed time. The result is negative when a comes before b; 36 hours give 1.5, so a limit
  // of 30 days is passed by the first millisecond beyond it and not by the next calendar day.
  return static_cast<double>(b.ComoUTC().msecsTo(a.ComoUTC())) / 86400000.0;
}

// True when the absolute difference, rounded to nine decimals, exceeds t.
bool DifereMaisQue(double a, double b, double t) {
  // Binary fractions leave a residue that would trip a strict comparison: 0.04 - 0.03 comes out
  // slightly above 0.01. Rounded to nine decimals it is 0.01 again, so a difference of exactly one
  // cent stays within a tolerance of 0.01.
  const double d = std::round(std::fabs(a - b) * 1e9) / 1e9;
  return d > t;
}
// Amounts are exact: the difference needs no rounding (t in ten-thousandths).
bool DifereMaisQue(Currency a, Currency b, std::int64_t t) { return std::llabs((a - b).Bruto()) > t; }

// Zero and negative amounts both count as not filled in for the rules that use this to detect
// whether a group is present.
bool Positivo(Currency v) { return v > Currency(); }

bool EmissaoNormalOuSVC(dfe::TvvnTipoEmissao t) {
  return t == dfe::teNormal || t == dfe::teSCAN || t == dfe::teSVCAN || t == dfe::teSVCRS;
}
// Home delivery turns several NFC-e rules around: 753 and 754 stop forbidding freight and carrier
// data, while 786 and 787 start demanding the carrier and an address. For an NF-e, rule 794
// rejects the indicator itself.
bool EntregaDomicilio(const Contexto& c) { return c.n.Ide.indPres == pcEntregaDomicilio; }
bool SemGTIN(const QString& s) { return s == QLatin1String("SEM GTIN"); }
// A GTIN field has three states: blank, the literal "SEM GTIN" and a code. The digit and prefix
// rules look at the third alone. Rule 889 rejects a blank cEAN but accepts the literal, while 885
// and 886 treat the literal like a blank when the other unit carries a code.
bool GTINInformado(const QString& s) { return Preenchido(s) && !SemGTIN(s); }

// The place of pick-up or delivery: abroad needs 9999999; a city's digit
// and its state.
bool ExteriorSemCodigo(const TRetirada& r) { return r.UF == QLatin1String("EX") && r.cMun != 9999999; }
// An empty city name is taken to mean that no place was given, so notes without a separate pick-up
// or delivery place pass. Places abroad are left to ExteriorSemCodigo, which demands the fixed
// code.
bool MunicipioInvalido(const TRetirada& r) {
  return r.UF != QLatin1String("EX") && !r.xMun.isEmpty() && !dfe::ValidarMunicipio(r.cMun);
}
bool MunicipioForaDaUF(const TRetirada& r) {
  // Without a state or a city code there is nothing to compare. The guard also keeps an absent
  // place, with its empty state, from being reported.
  if (r.UF.isEmpty() || r.cMun <= 0) return false;
  // Abroad the expected prefix is 99, the start of 9999999. For a place in SP it is 35, so 3550308
  // passes and a code starting with 33 fails. A state that CodigoUF does not know gives 0, which
  // no positive city code starts with, so it is reported as a mismatch.
  const int esperado = r.UF == QLatin1String("EX") ? 99 : CodigoUF(r.UF);
  return DoisPrimeiros(r.cMun) != esperado;
}

// One filled field is enough. Shared by rule 756 for the NFC-e and rule 868 for the interstate
// NF-e, so a change here alters both.
bool VeiculoInformado(const TveicTransp& v) { return Preenchido(v.placa) || Preenchido(v.UF) || Preenchido(v.RNTC); }

// The CFOPs an NFC-e may carry: the digits of the item's CFOP must be one of
// these codes, whole (a fragment of a code is no code).
bool CFOPdeNFCe(const QString& cfop) {
  static const QStringList lista = {QStringLiteral("5101"), QStringLiteral("5102"), QStringLiteral("5103"),
                                    QStringLiteral("5104"), QStringLiteral("5115"), QStringLiteral("5405"),
                                    QStringLiteral("5656"), QStringLiteral("5667"), QStringLiteral("5933"),
                                    QStringLiteral("5949")};
  // The comparison is made on the digits and on the whole code: "5.102" is accepted as 5102, while
  // "510" or an empty CFOP is rejected.
  return lista.contains(Digitos(cfop));
}

// States that forbid NFC-e home delivery: none today (the single entry is no state).
bool UFProibeEntrega(const QString& uf) { return uf == QLatin1String("XX"); }

// ----- steps

bool ContarCombustivel(Contexto& c) {
  // A step: the false it returns is ignored by Aplicar. One fuel item with a consumption state
  // other than the issuer's sets the flag, and later items cannot clear it.
  const QString& ufCons = c.prod().comb.UFcons;
  if (!c.combustivelOutraUF && Preenchido(ufCons) && ufCons != c.n.Emit.EnderEmit.UF) c.combustivelOutraUF = true;
  return false;
}

// Adds one item to the running sums. Its row is the last of the item rows, and since those run as
// a single pass over the items, the sums are complete when the first rule on totals reads them.
bool SomarItem(Contexto& c) {
  const TProd& p = c.prod();
  const TImposto& i = c.imp();
  const TICMS& icms = i.ICMS;
  // These amounts are added for each item, whether or not it is marked as part of the note's
  // total, and for goods and services alike. The block that depends on IndTot comes further down.
  c.vTotTrib += i.vTotTrib;
  c.vFrete += p.vFrete;
  c.vSeg += p.vSeg;
  c.vOutro += p.vOutro;
  c.vDesc += p.vDesc;
  c.vII += i.II.vII;
  c.vIPI += i.IPI.vIPI;
  c.vIPIDevol += c.item->vIPIDevol;
  c.vICMSDeson += icms.vICMSDeson;
  // PIS and COFINS go to one of two pairs of sums. Those of services are compared with the ISSQN
  // totals by rules 608 and 609, those of goods with the ICMS totals by 602 and 603, so an item
  // must not reach both.
  if (c.servico) {
    c.vPISServ += i.PIS.vPIS;
    c.vCOFINSServ += i.COFINS.vCOFINS;
  } else {
    c.vPIS += i.PIS.vPIS;
    c.vCOFINS += i.COFINS.vCOFINS;
  }
  // An item that does not compose the total leaves these sums unchanged. With two items of base
  // 100.00, one of them marked as not composing, the total declared for rule 531 has to be 100.00.
  if (p.IndTot == itSomaTotalNFe) {
    c.vBC += icms.vBC;
    c.vICMS += icms.vICMS;
    c.vBCST += icms.vBCST;
    c.vST += icms.vICMSST;
    c.vFCP += icms.vFCP;
    c.vFCPST += icms.vFCPST;
    c.vFCPSTRet += icms.vFCPSTRet;
    c.vICMSMonoReten += icms.vICMSMonoReten;
    // The substituted PIS enters the expected total only when the item says that it composes it;
    // the same holds for the COFINS in the next step. No rule compares these two sums on their
    // own: they serve CalcularTotalEsperado.
    if (i.PISST.indSomaPISST == ispPISSTCompoe) c.vPISST += i.PISST.vPIS;
    if (i.COFINSST.indSomaCOFINSST == iscCOFINSSTCompoe) c.vCOFINSST += i.COFINSST.vCOFINS;
    // Services are kept out of the product sum because CalcularTotalEsperado adds their value from
    // the ISSQN totals; counted here too, they would enter twice. Adjustment notes are the
    // exception and sum their service items as products.
    if (!c.servico || c.n.Ide.finNFe == fnAjuste) c.vProd += p.vProd;
  }
  // A single vehicle item with direct invoicing changes the formula of the expected total for the
  // whole note.
  if (p.veicProd.tpOP == toFaturamentoDireto) c.faturamentoDireto = true;
  if (p.CFOP.startsWith(QLatin1Char('3'))) c.importacao = true;
  return false;
}

// Builds the total that rule 610 expects, so its row has to stand between SomarItem and that rule.
// The value of the services comes from the total the note declares, not from a sum of its items.
bool CalcularTotalEsperado(Contexto& c) {
  const Currency vServ = c.n.Total.ISSQNtot.vServ;
  const Currency comum = c.vProd + c.vFrete + c.vSeg + c.vOutro + c.vII + c.vIPI + vServ + c.vPISST + c.vCOFINSST -
                         (c.vDesc + c.vICMSDeson);
  // Direct invoicing leaves out the substituted tax, its FCP, the retained single-phase ICMS and
  // the returned IPI. With products 100.00, freight 10.00, discount 5.00 and vST 8.00, the common
  // part is 105.00 and the expected total 113.00, or 105.00 with direct invoicing.
  c.totalEsperado = c.faturamentoDireto ? comum : comum + c.vST + c.vFCPST + c.vICMSMonoReten + c.vIPIDevol;
  return false;
}

// Its row must come after rule 867, which compares the current installment with dupAnterior. Run
// earlier, this step would make dupAnterior the current installment, and a due date earlier than
// the preceding one would go unnoticed.
bool SomarDup(Contexto& c) {
  c.somaDup += c.dup->vDup;
  c.dupAnterior = c.dup;
  return false;
}

bool SomarPagamentos(Contexto& c) {
  // The loop is here because the step stands in a Laco::Nenhum row, which runs once per note. A
  // note without payments leaves the sum at zero, and the rules on payments then compare with
  // that.
  for (const TpagCollectionItem& p : c.n.pag) c.somaPag += p.vPag;
  return false;
}

// ----- the rules, in the authorities' order

// clang-format off
const Regra kRegras[] = {
    // Every document, header.
    {701, Laco::Nenhum, kTodos, "701-Rejeição: Versão inválida", [](Contexto& c) { return c.versao < 310; }},
    {502, Laco::Nenhum, kTodos, "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes",
     [](Contexto& c) { return !c.nota.ChaveConfereComCampos(); }},
    {897, Laco::Nenhum, kTodos, "897-Rejeição: Código numérico em formato inválido ",
     [](Contexto& c) { return !dfe::ValidarCodigoNumerico(c.n.Ide.cNF, c.n.Ide.nNF, 8); }},
    {226, Laco::Nenhum, kTodos, "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora",
     [](Contexto& c) { return QString::number(c.n.Emit.EnderEmit.cMun).left(2) != QString::number(c.conf.WebServices().UFCodigo()); }},
    {703, Laco::Nenhum, kTodos, "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento",
     [](Contexto& c) { return c.n.Ide.dEmi > c.recebimento; }},
    {228, Laco::Nenhum, kTodos, "228-Rejeição: Data de Emissão muito atrasada",
     [](Contexto& c) { return Dias(c.recebimento, c.n.Ide.dEmi) > 30; }},
    {253, Laco::Nenhum, kTodos, "253-Rejeição: Digito Verificador da chave de acesso composta inválida",
     [](Contexto& c) { return !dfe::ValidarChaveAcesso(Digitos(c.n.infNFe.ID)); }},
    {270, Laco::Nenhum, kTodos, "270-Rejeição: Código Município do Fato Gerador: dígito inválido",
     [](Contexto& c) { return !dfe::ValidarMunicipio(c.n.Ide.cMunFG); }},
    {271, Laco::Nenhum, kTodos, "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente",
     [](Contexto& c) { return DoisPrimeiros(c.n.Ide.cMunFG) != CodigoUF(c.n.Emit.EnderEmit.UF); }},
    {570, Laco::Nenhum, kTodos, "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC",
     [](Contexto& c) {
       // One direction of the agreement between note and configuration: a note of a SCAN or SVC
       // type fails while the configuration says normal emission. Rules 571 and 713 check the
       // other direction, starting from the configuration.
       const auto t = c.n.Ide.tpEmis;
       return (t == dfe::teSCAN || t == dfe::teSVCAN || t == dfe::teSVCRS) && c.conf.Geral().FormaEmissao == dfe::teNormal;
     }},
    {571, Laco::Nenhum, kTodos, "571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN",
     [](Contexto& c) { return c.conf.Geral().FormaEmissao == dfe::teSCAN && c.n.Ide.tpEmis != dfe::teSCAN; }},
    {713, Laco::Nenhum, kTodos, "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada",
     [](Contexto& c) {
       // The two SVC types are interchangeable here: with teSVCAN configured, a note of type
       // teSVCRS passes, while a normal one fails.
       const auto f = c.conf.Geral().FormaEmissao;
       const auto t = c.n.Ide.tpEmis;
       return (f == dfe::teSVCAN || f == dfe::teSVCRS) && t != dfe::teSVCAN && t != dfe::teSVCRS;
     }},
    {252, Laco::Nenhum, kTodos, "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do ambiente do Web Service)",
     [](Contexto& c) { return c.conf.WebServices().Ambiente != c.n.Ide.tpAmb; }},
    {370, Laco::Nenhum, kTodos, "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido",
     [](Contexto& c) {
       const auto p = c.n.Ide.procEmi;
       return (p == dfe::peAvulsaFisco || p == dfe::peAvulsaContribuinte) && c.n.Ide.tpEmis != dfe::teNormal;
     }},
    {556, Laco::Nenhum, kTodos, "556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal",
     [](Contexto& c) { return c.n.Ide.tpEmis == dfe::teNormal && (!c.n.Ide.xJust.isEmpty() || !c.n.Ide.dhCont.EhZero()); }},
    {557, Laco::Nenhum, kTodos, "557-A Justificativa de entrada em contingência deve ser informada",
     [](Contexto& c) {
       // Counterpart of rule 556, which forbids a justification under normal emission. The SCAN
       // and SVC types appear in neither rule, so for them the text is optional.
       const auto t = c.n.Ide.tpEmis;
       return (t == dfe::teContingencia || t == dfe::teFSDA || t == dfe::teOffLine) && c.n.Ide.xJust.isEmpty();
     }},
    {558, Laco::Nenhum, kTodos, "558-Rejeição: Data de entrada em contingência posterior a data de recebimento",
     [](Contexto& c) { return c.n.Ide.dhCont > c.recebimento; }},
    {569, Laco::Nenhum, kTodos, "569-Rejeição: Data de entrada em contingência muito atrasada",
     [](Contexto& c) { return c.n.Ide.dhCont > DataHora() && Dias(c.recebimento, c.n.Ide.dhCont) > 30; }},
    {207, Laco::Nenhum, kTodos, "207-Rejeição: CNPJ do emitente inválido",
     [](Contexto& c) { return !dfe::ValidarCNPJouCPF(c.n.Emit.CNPJCPF); }},
    {272, Laco::Nenhum, kTodos, "272-Rejeição: Código Município do Emitente: dígito inválido",
     [](Contexto& c) { return !dfe::ValidarMunicipio(c.n.Emit.EnderEmit.cMun); }},
    {273, Laco::Nenhum, kTodos, "273-Rejeição: Código Município do Emitente: difere da UF do emitente",
     [](Contexto& c) { return DoisPrimeiros(c.n.Emit.EnderEmit.cMun) != CodigoUF(c.n.Emit.EnderEmit.UF); }},
    {229, Laco::Nenhum, kTodos, "229-Rejeição: IE do emitente não informada",
     [](Contexto& c) { return c.n.Emit.IE.isEmpty(); }},
    {209, Laco::Nenhum, kTodos, "209-Rejeição: IE do emitente inválida ",
     [](Contexto& c) { return !dfe::ValidarIE(c.n.Emit.IE, c.n.Emit.EnderEmit.UF); }},
    {208, Laco::Nenhum, kTodos, "208-Rejeição: CNPJ do destinatário inválido",
     [](Contexto& c) { return Digitos(c.n.Dest.CNPJCPF).size() > 13 && !dfe::ValidarCNPJ(c.n.Dest.CNPJCPF); }},
    {513, Laco::Nenhum, kTodos, "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\"",
     [](Contexto& c) { return ExteriorSemCodigo(c.n.Retirada); }},
    {276, Laco::Nenhum, kTodos, "276-Rejeição: Código Município do Local de Retirada: dígito inválido",
     [](Contexto& c) { return MunicipioInvalido(c.n.Retirada); }},
    {277, Laco::Nenhum, kTodos, "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada",
     [](Contexto& c) { return MunicipioForaDaUF(c.n.Retirada); }},
    {515, Laco::Nenhum, kTodos, "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\"",
     [](Contexto& c) { return ExteriorSemCodigo(c.n.Entrega); }},
    {278, Laco::Nenhum, kTodos, "278-Rejeição: Código Município do Local de Entrega: dígito inválido",
     [](Contexto& c) { return MunicipioInvalido(c.n.Entrega); }},
    {279, Laco::Nenhum, kTodos, "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega",
     [](Contexto& c) { return MunicipioForaDaUF(c.n.Entrega); }},
    {542, Laco::Nenhum, kTodos, "542-Rejeição: CNPJ do Transportador inválido",
     [](Contexto& c) {
       // The number of digits decides which check applies, so punctuation plays no part:
       // "12.345.678/0001-95" has 18 characters but 14 digits and is tested as a CNPJ. Up to 11
       // digits belong to rule 543.
       const QString& d = c.n.Transp.Transporta.CNPJCPF;
       return Preenchido(d) && Digitos(d).size() > 13 && !dfe::ValidarCNPJ(d);
     }},
    {543, Laco::Nenhum, kTodos, "543-Rejeição: CPF do Transportador inválido",
     [](Contexto& c) {
       // The blank test comes first because a missing document also has at most 11 digits and
       // would otherwise be tested as a CPF.
       const QString& d = c.n.Transp.Transporta.CNPJCPF;
       return Preenchido(d) && Digitos(d).size() <= 11 && !dfe::ValidarCPF(d);
     }},
    {559, Laco::Nenhum, kTodos, "559-Rejeição: UF do Transportador não informada",
     [](Contexto& c) { return Preenchido(c.n.Transp.Transporta.IE) && Vazio(c.n.Transp.Transporta.UF); }},
    {544, Laco::Nenhum, kTodos, "544-Rejeição: IE do Transportador inválida",
     [](Contexto& c) {
       // The registration is validated by the format of the carrier's own state, not the issuer's.
       // When that state is missing, rule 559 has already reported it in the row before.
       const TTransporta& t = c.n.Transp.Transporta;
       return Preenchido(t.IE) && !dfe::ValidarIE(t.IE, t.UF);
     }},

    // NFC-e, header.
    {704, Laco::Nenhum, kNFCe, "704-Rejeição: NFC-e com Data-Hora de emissão atrasada",
     [](Contexto& c) { return c.n.Ide.dEmi < c.recebimento.AdicionarSegundos(-600) && EmissaoNormalOuSVC(c.n.Ide.tpEmis); }},
    {705, Laco::Nenhum, kNFCe, "705-Rejeição: NFC-e com data de entrada/saída", [](Contexto& c) { return !c.n.Ide.dSaiEnt.EhZero(); }},
    {706, Laco::Nenhum, kNFCe, "706-Rejeição: NFC-e para operação de entrada", [](Contexto& c) { return c.n.Ide.tpNF == dfe::tnEntrada; }},
    {707, Laco::Nenhum, kNFCe, "707-NFC-e para operação interestadual ou com o exterior", [](Contexto& c) { return c.n.Ide.idDest != doInterna; }},
    {709, Laco::Nenhum, kNFCe, "709-Rejeição: NFC-e com formato de DANFE inválido",
     [](Contexto& c) { return c.n.Ide.tpImp != dfe::tiNFCe && c.n.Ide.tpImp != dfe::tiMsgEletronica; }},
    {782, Laco::Nenhum, kNFCe, "782-Rejeição: NFC-e não é autorizada pelo SCAN", [](Contexto& c) { return c.n.Ide.tpEmis == dfe::teSCAN; }},
    {783, Laco::Nenhum, kNFCe, "783-Rejeição: NFC-e não é autorizada pela SVC",
     [](Contexto& c) { return c.n.Ide.tpEmis == dfe::teSVCAN || c.n.Ide.tpEmis == dfe::teSVCRS; }},
    {715, Laco::Nenhum, kNFCe, "715-Rejeição: Rejeição: NFC-e com finalidade inválida", [](Contexto& c) { return c.n.Ide.finNFe != fnNormal; }},
    {716, Laco::Nenhum, kNFCe, "716-Rejeição: NFC-e em operação não destinada a consumidor final", [](Contexto& c) { return c.n.Ide.indFinal == cfNao; }},
    {717, Laco::Nenhum, kNFCe, "717-Rejeição: NFC-e em operação não presencial",
     [](Contexto& c) { return c.n.Ide.indPres != pcPresencial && c.n.Ide.indPres != pcEntregaDomicilio; }},
    {785, Laco::Nenhum, kNFCe, "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF",
     [](Contexto& c) { return EntregaDomicilio(c) && UFProibeEntrega(c.n.Emit.EnderEmit.UF); }},
    {708, Laco::Nenhum, kNFCe, "708-Rejeição: NFC-e não pode referenciar documento fiscal", [](Contexto& c) { return c.n.Ide.NFref.Count() > 0; }},
    {718, Laco::Nenhum, kNFCe, "718-Rejeição: NFC-e não deve informar IE de Substituto Tributário", [](Contexto& c) { return Preenchido(c.n.Emit.IEST); }},
    {787, Laco::Nenhum, kNFCe, "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário",
     [](Contexto& c) { return EntregaDomicilio(c) && Vazio(c.n.Entrega.xLgr) && Vazio(c.n.Dest.EnderDest.xLgr); }},
    {789, Laco::Nenhum, kNFCe, "789-Rejeição: NFC-e para destinatário contribuinte de ICMS",
     [](Contexto& c) { return c.n.Dest.indIEDest != dfe::inNaoContribuinte; }},
    {729, Laco::Nenhum, kNFCe, "729-Rejeição: NFC-e com informação da IE do destinatário", [](Contexto& c) { return Preenchido(c.n.Dest.IE); }},
    {730, Laco::Nenhum, kNFCe, "730-Rejeição: NFC-e com Inscrição Suframa", [](Contexto& c) { return Preenchido(c.n.Dest.ISUF); }},
    {753, Laco::Nenhum, kNFCe, "753-Rejeição: NFC-e com Frete",
     [](Contexto& c) { return c.n.Transp.modFrete != mfSemFrete && !EntregaDomicilio(c); }},
    {754, Laco::Nenhum, kNFCe, "754-Rejeição: NFC-e com dados do Transportador",
     [](Contexto& c) {
       // Any one of the six fields is enough to reject, unless the goods are delivered to the
       // customer's home; in that case rule 786 requires the document and the name instead.
       const TTransporta& t = c.n.Transp.Transporta;
       return !EntregaDomicilio(c) && (Preenchido(t.CNPJCPF) || Preenchido(t.xNome) || Preenchido(t.IE) ||
                                       Preenchido(t.xEnder) || Preenchido(t.xMun) || Preenchido(t.UF));
     }},
    {786, Laco::Nenhum, kNFCe, "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador",
     [](Contexto& c) { return EntregaDomicilio(c) && (Vazio(c.n.Transp.Transporta.CNPJCPF) || Vazio(c.n.Transp.Transporta.xNome)); }},
    {755, Laco::Nenhum, kNFCe, "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte",
     [](Contexto& c) {
       // A single filled field means that the group is present. Unlike the carrier's data, this
       // group gets no exemption for home delivery.
       const TretTransp& r = c.n.Transp.retTransp;
       return Positivo(r.vServ) || Positivo(r.vBCRet) || Positivo(r.pICMSRet) || Positivo(r.vICMSRet) || Preenchido(r.CFOP) ||
              r.cMunFG > 0;
     }},
    {756, Laco::Nenhum, kNFCe, "756-Rejeição: NFC-e com dados do veículo de Transporte",
     [](Contexto& c) { return VeiculoInformado(c.n.Transp.veicTransp); }},
    {757, Laco::Nenhum, kNFCe, "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte",
     [](Contexto& c) { return c.n.Transp.Reboque.Count() > 0; }},
    {758, Laco::Nenhum, kNFCe, "758-Rejeição: NFC-e com dados do Vagão de Transporte", [](Contexto& c) { return Preenchido(c.n.Transp.vagao); }},
    {759, Laco::Nenhum, kNFCe, "759-Rejeição: NFC-e com dados da Balsa de Transporte", [](Contexto& c) { return Preenchido(c.n.Transp.balsa); }},
    {760, Laco::Nenhum, kNFCe, "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)",
     [](Contexto& c) {
       // Amounts count only when positive, so an invoice group left at zero passes, while a single
       // installment is enough to reject even if its value is zero.
       const TFat& f = c.n.Cobr.Fat;
       return Preenchido(f.nFat) || Positivo(f.vOrig) || Positivo(f.vDesc) || Positivo(f.vLiq) || c.n.Cobr.Dup.Count() > 0;
     }},
    {769, Laco::Nenhum, kNFCe, "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento", [](Contexto& c) { return c.n.pag.Count() == 0; }},
    {762, Laco::Nenhum, kNFCe, "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)",
     [](Contexto& c) { return Preenchido(c.n.compra.xNEmp) || Preenchido(c.n.compra.xPed) || Preenchido(c.n.compra.xCont); }},
    {763, Laco::Nenhum, kNFCe, "763-Rejeição: NFC-e com dados de aquisição de Cana",
     [](Contexto& c) {
       // The two texts or one entry in either list mark the group as present.
       const TCana& k = c.n.cana;
       return Preenchido(k.safra) || Preenchido(k.ref) || k.fordia.Count() > 0 || k.deduc.Count() > 0;
     }},

    // NF-e, header.
    {504, Laco::Nenhum, kNFe, "504-Rejeição: Data de Entrada/Saída posterior ao permitido",
     [](Contexto& c) { return Dias(c.n.Ide.dSaiEnt, c.recebimento) > 30; }},
    {505, Laco::Nenhum, kNFe, "505-Rejeição: Data de Entrada/Saída anterior ao permitido",
     [](Contexto& c) { return !c.n.Ide.dSaiEnt.EhZero() && Dias(c.recebimento, c.n.Ide.dSaiEnt) > 30; }},
    {506, Laco::Nenhum, kNFe, "506-Rejeição: Data de Saída menor que a Data de Emissão",
     [](Contexto& c) { return !c.n.Ide.dSaiEnt.EhZero() && c.n.Ide.dSaiEnt < c.n.Ide.dEmi; }},
    {710, Laco::Nenhum, kNFe, "710-Rejeição: NF-e com formato de DANFE inválido",
     [](Contexto& c) { return c.n.Ide.tpImp == dfe::tiNFCe || c.n.Ide.tpImp == dfe::tiMsgEletronica; }},
    {711, Laco::Nenhum, kNFe, "711-Rejeição: NF-e com contingência off-line", [](Contexto& c) { return c.n.Ide.tpEmis == dfe::teOffLine; }},
    {254, Laco::Nenhum, kNFe, "254-Rejeição: NF-e complementar não possui NF referenciada",
     [](Contexto& c) { return c.n.Ide.finNFe == fnComplementar && c.n.Ide.NFref.Count() == 0; }},
    {255, Laco::Nenhum, kNFe, "255-Rejeição: NF-e complementar possui mais de uma NF referenciada",
     [](Contexto& c) { return c.n.Ide.finNFe == fnComplementar && c.n.Ide.NFref.Count() > 1; }},
    {269, Laco::Nenhum, kNFe, "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada",
     [](Contexto& c) {
       // Works on exactly one reference. None is reported by rule 254 and more than one by rule
       // 255, so leaving here avoids a second message for the same cause and guarantees that
       // Items(0) exists.
       if (c.n.Ide.finNFe != fnComplementar || c.n.Ide.NFref.Count() != 1) return false;
       const TNFrefCollectionItem& r = c.n.Ide.NFref.Items(0);
       const QString& emitente = c.n.Emit.CNPJCPF;
       // A reference may be of either kind, and the one not used has an empty document. The test
       // for a filled field keeps that empty side from counting as a different issuer.
       return (Preenchido(r.RefNF.CNPJ) && r.RefNF.CNPJ != emitente) ||
              (Preenchido(r.RefNFP.CNPJCPF) && r.RefNFP.CNPJCPF != emitente);
     }},
    {678, Laco::Nenhum, kNFe, "678-Rejeição: NF referenciada com UF diferente da NF-e complementar",
     [](Contexto& c) {
       // The same guard as in rule 269: the first reference is read only when it is the single
       // one.
       if (c.n.Ide.finNFe != fnComplementar || c.n.Ide.NFref.Count() != 1) return false;
       const TNFrefCollectionItem& r = c.n.Ide.NFref.Items(0);
       const int uf = CodigoUF(c.n.Emit.EnderEmit.UF);
       // A positive number tells which kind of reference was filled in. Without that test the
       // unused kind, whose state code was not set, would be compared with the issuer's state.
       return (r.RefNF.nNF > 0 && r.RefNF.cUF != uf) || (r.RefNFP.nNF > 0 && r.RefNFP.cUF != uf);
     }},
    {321, Laco::Nenhum, kNFe, "321-Rejeição: NF-e devolução não possui NF referenciada",
     [](Contexto& c) { return c.n.Ide.finNFe == fnDevolucao && c.n.Ide.NFref.Count() == 0; }},
    {794, Laco::Nenhum, kNFe, "794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio", [](Contexto& c) { return EntregaDomicilio(c); }},
    {237, Laco::Nenhum, kNFe, "237-Rejeição: CPF do destinatário inválido",
     [](Contexto& c) {
       // An empty document passes here, as a foreign recipient has none; a missing one in an
       // interstate sale is the concern of rule 721. The length separates CPF from CNPJ, and the
       // latter is tested by rule 208.
       const QString d = Digitos(c.n.Dest.CNPJCPF);
       return !d.isEmpty() && d.size() <= 11 && !dfe::ValidarCPF(c.n.Dest.CNPJCPF);
     }},
    {721, Laco::Nenhum, kNFe, "721-Rejeição: Operação interestadual deve informar CNPJ ou CPF",
     [](Contexto& c) { return c.n.Ide.idDest == doInterestadual && Vazio(c.n.Dest.CNPJCPF); }},
    {723, Laco::Nenhum, kNFe, "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final",
     [](Contexto& c) { return c.n.Ide.idDest == doInterna && Preenchido(c.n.Dest.idEstrangeiro) && c.n.Ide.indFinal != cfConsumidorFinal; }},
    {724, Laco::Nenhum, kNFe, "724-Rejeição: NF-e sem o nome do destinatário", [](Contexto& c) { return Vazio(c.n.Dest.xNome); }},
    {726, Laco::Nenhum, kNFe, "726-Rejeição: NF-e sem a informação de endereço do destinatário", [](Contexto& c) { return Vazio(c.n.Dest.EnderDest.xLgr); }},
    {509, Laco::Nenhum, kNFe, "509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior",
     [](Contexto& c) { return c.n.Dest.EnderDest.UF == QLatin1String("EX") && c.n.Dest.EnderDest.cMun != 9999999; }},
    {727, Laco::Nenhum, kNFe, "727-Rejeição: Operação com Exterior e UF diferente de EX",
     [](Contexto& c) { return c.n.Ide.idDest == doExterior && c.n.Dest.EnderDest.UF != QLatin1String("EX"); }},
    {771, Laco::Nenhum, kNFe, "771-Rejeição: Operação Interestadual e UF de destino com EX",
     [](Contexto& c) { return c.n.Ide.idDest == doInterestadual && c.n.Dest.EnderDest.UF == QLatin1String("EX"); }},
    {773, Laco::Nenhum, kNFe, "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial",
     [](Contexto& c) {
       // A sale made in person is exempt, so a customer living in another state can buy at the
       // counter in an internal operation.
       return c.n.Ide.idDest == doInterna && c.n.Dest.EnderDest.UF != c.n.Emit.EnderEmit.UF && c.n.Ide.indPres != pcPresencial;
     }},
    {790, Laco::Nenhum, kNFe, "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS",
     [](Contexto& c) { return c.n.Ide.idDest == doExterior && c.n.Dest.indIEDest != dfe::inNaoContribuinte; }},
    {768, Laco::Nenhum, Escopo{55, 0, 400}, "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento",
     [](Contexto& c) { return c.n.pag.Count() > 0; }},
    {769, Laco::Nenhum, kNFe400, "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento", [](Contexto& c) { return c.n.pag.Count() == 0; }},
    {864, Laco::Nenhum, kNFe400, "864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF referenciada",
     [](Contexto& c) { return c.n.Ide.indPres == pcPresencialForaEstabelecimento && c.n.Ide.NFref.Count() == 0; }},
    {868, Laco::Nenhum, kNFe400, "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados",
     [](Contexto& c) {
       // Applies to interstate notes alone; in an internal operation or one with the exterior,
       // vehicle and trailer may be given.
       return c.n.Ide.idDest == doInterestadual && (VeiculoInformado(c.n.Transp.veicTransp) || c.n.Transp.Reboque.Count() > 0);
     }},
    {895, Laco::Nenhum, kNFe400Cobranca, "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura",
     [](Contexto& c) { return c.n.Cobr.Fat.vDesc > c.n.Cobr.Fat.vOrig; }},
    {896, Laco::Nenhum, kNFe400Cobranca, "896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto",
     [](Contexto& c) { return c.n.Cobr.Fat.vLiq != c.n.Cobr.Fat.vOrig - c.n.Cobr.Fat.vDesc; }},
    {857, Laco::Dup, kNFe400Cobranca, "857-Rejeição: Número da parcela inválido ou não informado",
     [](Contexto& c) { return c.dup->nDup.isEmpty(); }},
    {894, Laco::Dup, kNFe400Cobranca, "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão",
     [](Contexto& c) { return c.dup->dVenc < DataHora(c.n.Ide.dEmi.Data()); }},
    {867, Laco::Dup, kNFe400Cobranca, "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela anterior",
     [](Contexto& c) { return c.dup->dVenc < (c.dupAnterior ? c.dupAnterior->dVenc : DataHora(c.n.Ide.dEmi.Data())); }},
    {0, Laco::Dup, kNFe400Cobranca, nullptr, SomarDup},
    {872, Laco::Nenhum, kNFe400Cobranca, "872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura",
     [](Contexto& c) {
       // Notes without installments are skipped. With vOrig 1000.00, vDesc 100.00 and vLiq 900.00,
       // installments adding up to 800.00 fail and 900.00 pass; a sum above the net value passes
       // too. The test on vLiq is dropped when that field is zero, leaving the one on original
       // value minus discount.
       const TFat& f = c.n.Cobr.Fat;
       return c.n.Cobr.Dup.Count() > 0 && ((Positivo(f.vLiq) && f.vLiq > c.somaDup) || c.somaDup < f.vOrig - f.vDesc);
     }},

    // Every document, authorised downloaders.
    {325, Laco::AutXML, kTodos, "325-Rejeição: CPF autorizado para download inválido",
     [](Contexto& c) { return Digitos(c.aut->CNPJCPF).size() <= 11 && !dfe::ValidarCPF(c.aut->CNPJCPF); }},
    {323, Laco::AutXML, kTodos, "323-Rejeição: CNPJ autorizado para download inválido",
     [](Contexto& c) { return Digitos(c.aut->CNPJCPF).size() > 11 && !dfe::ValidarCNPJ(c.aut->CNPJCPF); }},

    // Items.
    {777, Laco::Item, kTodos, "777-Rejeição: Obrigatória a informação do NCM completo [nItem: ",
     [](Contexto& c) { return !c.servico && c.prod().NCM.trimmed().size() < 8; }},
    {383, Laco::Item, kNFCe, "383-Rejeição: NFC-e Item com CSOSN indevido [nItem: ",
     [](Contexto& c) {
       const auto s = c.icms().CSOSN;
       return s == dfe::csosn101 || s == dfe::csosn201 || s == dfe::csosn202 || s == dfe::csosn203;
     }},
    {766, Laco::Item, kNFCe, "766-Rejeição: NFC-e Item com CST indevido [nItem: ",
     [](Contexto& c) {
       const auto s = c.icms().CST;
       // cst51 is also the subject of rule 740, so an NFC-e item with it gets two messages.
       return s == dfe::cst10 || s == dfe::cst30 || s == dfe::cst50 || s == dfe::cst51 || s == dfe::cst70;
     }},
    {725, Laco::Item, kNFCe, "725-Rejeição: NFC-e com CFOP inválido [nItem: ", [](Contexto& c) { return !CFOPdeNFCe(c.prod().CFOP); }},
    {774, Laco::Item, kNFCe, "774-Rejeição: NFC-e com indicador de item não participante do total [nItem: ",
     [](Contexto& c) { return c.prod().IndTot == itNaoSomaTotalNFe; }},
    {736, Laco::Item, kNFCe, "736-Rejeição: NFC-e com grupo de Veículos novos [nItem: ", [](Contexto& c) { return !c.prod().veicProd.chassi.isEmpty(); }},
    {737, Laco::Item, kNFCe, "737-Rejeição: NFC-e com grupo de Medicamentos [nItem: ", [](Contexto& c) { return c.prod().med.Count() > 0; }},
    {738, Laco::Item, kNFCe, "738-Rejeição: NFC-e com grupo de Armamentos [nItem: ", [](Contexto& c) { return c.prod().arma.Count() > 0; }},
    {348, Laco::Item, kNFCe, "348-Rejeição: NFC-e com grupo RECOPI [nItem: ", [](Contexto& c) { return !c.prod().nRECOPI.isEmpty(); }},
    {740, Laco::Item, kNFCe, "740-Rejeição: NFC-e com CST 51-Diferimento [nItem: ", [](Contexto& c) { return c.icms().CST == dfe::cst51; }},
    {741, Laco::Item, kNFCe, "741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: ",
     [](Contexto& c) { return c.icms().CST == dfe::cstPart10 || c.icms().CST == dfe::cstPart90; }},
    {742, Laco::Item, kNFCe, "742-Rejeição: NFC-e com grupo do IPI [nItem: ",
     [](Contexto& c) {
       const TIPI& i = c.imp().IPI;
       // The test is for any value other than zero, so a negative amount also reveals the group,
       // unlike the groups tested with Positivo.
       return Preenchido(i.cEnq) || !i.vBC.Zero() || !i.qUnid.Zero() || !i.vUnid.Zero() || !i.pIPI.Zero() || !i.vIPI.Zero();
     }},
    {743, Laco::Item, kNFCe, "743-Rejeição: NFC-e com grupo do II [nItem: ",
     [](Contexto& c) {
       const TII& i = c.imp().II;
       // An import CFOP, one starting with 3, counts as import data even when the tax amounts are
       // zero.
       return Positivo(i.vBc) || Positivo(i.vDespAdu) || Positivo(i.vII) || Positivo(i.vIOF) ||
              c.prod().CFOP.startsWith(QLatin1Char('3'));
     }},
    {746, Laco::Item, kNFCe, "746-Rejeição: NFC-e com grupo do PIS-ST [nItem: ",
     [](Contexto& c) {
       const TPISST& i = c.imp().PISST;
       return Positivo(i.vBc) || Positivo(i.pPis) || Positivo(i.qBCProd) || Positivo(i.vAliqProd) || Positivo(i.vPIS);
     }},
    {749, Laco::Item, kNFCe, "749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: ",
     [](Contexto& c) {
       const TCOFINSST& i = c.imp().COFINSST;
       return Positivo(i.vBC) || Positivo(i.pCOFINS) || Positivo(i.qBCProd) || Positivo(i.vAliqProd) || Positivo(i.vCOFINS);
     }},
    {856, Laco::Item, kNFe400, "856-Rejeição: Campo valor de partida não preenchido para produto GLP [nItem: ",
     [](Contexto& c) { return c.prod().comb.cProdANP == kGLP && !Positivo(c.prod().comb.vPart); }},
    {629, Laco::Item, kTodos, "629-Rejeição: Valor do Produto difere do produto Valor Unitário de Comercialização e Quantidade Comercial [nItem: ",
     [](Contexto& c) {
       const TProd& p = c.prod();
       // Unit price times quantity may differ from the item's value by one cent. Three units at
       // 3.333 make 9.999: a value of 10.00 differs by 0.001 and passes, 10.02 differs by 0.021
       // and fails. Complementary, adjustment and return notes are not tested, as their values
       // need not come from a multiplication.
       return c.n.Ide.finNFe == fnNormal && DifereMaisQue(p.vUnCom * p.qCom.ToDouble(), p.vProd.ToDouble(), 0.01);
     }},
    {630, Laco::Item, kTodos, "630-Rejeição: Valor do Produto difere do produto Valor Unitário de Tributação e Quantidade Tributável [nItem: ",
     [](Contexto& c) {
       const TProd& p = c.prod();
       // Repeats rule 629 with the taxable unit and quantity. Both products have to meet the same
       // vProd, so an item sold by the box and taxed by the unit must agree in both.
       return c.n.Ide.finNFe == fnNormal && DifereMaisQue(p.vUnTrib * p.qTrib.ToDouble(), p.vProd.ToDouble(), 0.01);
     }},
    {528, Laco::Item, kTodos, "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: ",
     [](Contexto& c) {
       const TICMS& i = c.icms();
       // Limited to these four codes; for the others the amount is not recomputed here, and an
       // item that uses CSOSN has to be judged by other rows.
       const bool cst = i.CST == dfe::cst00 || i.CST == dfe::cst10 || i.CST == dfe::cst20 || i.CST == dfe::cst70;
       // The rate is a percentage. A base of 250.00 at 18 gives 45.00, so a declared 45.01 is
       // within the cent allowed and 45.02 is rejected.
       return cst && c.n.Ide.finNFe == fnNormal &&
              DifereMaisQue(i.pICMS.ToDouble() / 100 * i.vBC.ToDouble(), i.vICMS.ToDouble(), 0.01);
     }},
    {625, Laco::Item, kTodos, "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: ",
     [](Contexto& c) { return c.icms().motDesICMS == mdiSuframa && c.n.Dest.ISUF.isEmpty(); }},
    {530, Laco::Item, kTodos, "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: ",
     [](Contexto& c) {
       // A note without the issuer's municipal registration fails as soon as one field shows that
       // the item is taxed by ISSQN. Any of the five is enough, so a service with zero amounts is
       // still found by its city or its service code.
       const TISSQN& i = c.imp().ISSQN;
       return c.n.Emit.IM.isEmpty() &&
              (Positivo(i.vBC) || Positivo(i.vAliq) || Positivo(i.vISSQN) || i.cMunFG >= 1 || !i.cListServ.isEmpty());
     }},
    {287, Laco::Item, kTodos, "287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: ",
     [](Contexto& c) { return c.imp().ISSQN.cMunFG > 0 && !dfe::ValidarMunicipio(c.imp().ISSQN.cMunFG); }},
    {611, Laco::Item, k400, "611-Rejeição: GTIN (cEAN) inválido [nItem: ",
     [](Contexto& c) { return GTINInformado(c.prod().cEAN) && !dfe::ValidarGTIN(c.prod().cEAN); }},
    {882, Laco::Item, k400, "882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: ",
     [](Contexto& c) { return GTINInformado(c.prod().cEAN) && !dfe::ValidarPrefixoGTIN(c.prod().cEAN); }},
    {885, Laco::Item, k400, "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: ",
     [](Contexto& c) { return GTINInformado(c.prod().cEAN) && (Vazio(c.prod().cEANTrib) || SemGTIN(c.prod().cEANTrib)); }},
    {612, Laco::Item, k400, "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: ",
     [](Contexto& c) { return GTINInformado(c.prod().cEANTrib) && !dfe::ValidarGTIN(c.prod().cEANTrib); }},
    {884, Laco::Item, k400, "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: ",
     [](Contexto& c) { return GTINInformado(c.prod().cEANTrib) && !dfe::ValidarPrefixoGTIN(c.prod().cEANTrib); }},
    {886, Laco::Item, k400, "886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: ",
     [](Contexto& c) { return GTINInformado(c.prod().cEANTrib) && (Vazio(c.prod().cEAN) || SemGTIN(c.prod().cEAN)); }},
    {889, Laco::Item, k400, "889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: ",
     [](Contexto& c) { return Vazio(c.prod().cEAN); }},
    {879, Laco::Item, k400, "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante [nItem: ",
     [](Contexto& c) { return c.prod().indEscala == ieNaoRelevante && c.prod().CNPJFab.isEmpty(); }},
    {489, Laco::Item, k400, "489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: ",
     [](Contexto& c) { return !c.prod().CNPJFab.isEmpty() && !dfe::ValidarCNPJ(c.prod().CNPJFab); }},
    {854, Laco::Item, k400, "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: ",
     [](Contexto& c) { return c.prod().comb.cProdANP == kGLP && c.prod().uTrib.toUpper() != QLatin1String("KG"); }},
    {0, Laco::Item, k400, nullptr, ContarCombustivel},
    {877, Laco::Rastro, k400, "877-Rejeição: Data de fabricação maior que a data de processamento [nItem: ",
     [](Contexto& c) { return c.rastro->dFab > c.n.Ide.dEmi; }},
    {870, Laco::Rastro, k400, "870-Rejeição: Data de validade incompatível com data de fabricação [nItem: ",
     [](Contexto& c) { return c.rastro->dVal < c.rastro->dFab; }},
    {873, Laco::Med, k400, "873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade [nItem: ",
     [](Contexto& c) {
       // Operations with these CFOPs are excused from batch data. The list is built on first use
       // and then kept, since the condition runs once per medicine entry.
       static const QStringList cfops = {QStringLiteral("5922"), QStringLiteral("6922"), QStringLiteral("5118"),
                                         QStringLiteral("6118"), QStringLiteral("5119"), QStringLiteral("6119"),
                                         QStringLiteral("5120"), QStringLiteral("6120")};
       const TIde& ide = c.n.Ide;
       // Everything here must hold together: a normal outgoing note, not sold by internet or
       // telephone, with a registered medicine and no batch. The row runs per medicine, so an item
       // with two such entries yields the same message twice.
       return !c.med->cProdANVISA.isEmpty() && c.prod().rastro.Count() == 0 && ide.finNFe == fnNormal &&
              ide.indPres != pcInternet && ide.indPres != pcTeleatendimento && !cfops.contains(c.prod().CFOP) &&
              ide.tpNF == dfe::tnSaida;
     }},
    {461, Laco::Item, k400, "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP [nItem: ",
     [](Contexto& c) {
       // The reverse of rule 855: shares of GLP, GNn and GNi make sense for the GLP product alone,
       // and one positive share on another product is enough to reject.
       const TComb& k = c.prod().comb;
       return k.cProdANP != kGLP && (Positivo(k.pGLP) || Positivo(k.pGNn) || Positivo(k.pGNi));
     }},
    {855, Laco::Item, k400, "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 [nItem: ",
     [](Contexto& c) {
       const TComb& k = c.prod().comb;
       // The sum is exact, with no tolerance: 60 + 30 + 10 passes, while three shares of 33.3333
       // make 99.9999 and fail, so the rounding remainder has to be put into one of the shares.
       return k.cProdANP == kGLP && k.pGLP + k.pGNn + k.pGNi != Currency::DeInteiro(100);
     }},
    {0, Laco::Item, kTodos, nullptr, SomarItem},

    // Sums and totals.
    {772, Laco::Nenhum, kTodos, "772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente",
     [](Contexto& c) {
       // All five conditions are needed to reject. The note passes when its fuel is consumed in
       // another state, when issuer and recipient have the same document, or when the delivery
       // state differs from the issuer's, which includes a blank delivery state under a filled
       // issuer's one.
       const QString& uf = c.n.Emit.EnderEmit.UF;
       return !c.combustivelOutraUF && c.n.Ide.idDest == doInterestadual && c.n.Dest.EnderDest.UF == uf &&
              c.n.Dest.CNPJCPF != c.n.Emit.CNPJCPF && c.n.Entrega.UF == uf;
     }},
    {0, Laco::Nenhum, kTodos, nullptr, CalcularTotalEsperado},
    {531, Laco::Nenhum, kTodos, "531-Rejeição: Total da BC ICMS difere do somatório dos itens", [](Contexto& c) { return c.tot().vBC != c.vBC; }},
    {532, Laco::Nenhum, kTodos, "532-Rejeição: Total do ICMS difere do somatório dos itens", [](Contexto& c) { return c.tot().vICMS != c.vICMS; }},
    {795, Laco::Nenhum, kTodos, "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens",
     [](Contexto& c) { return c.tot().vICMSDeson != c.vICMSDeson; }},
    {533, Laco::Nenhum, kTodos, "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens", [](Contexto& c) { return c.tot().vBCST != c.vBCST; }},
    {534, Laco::Nenhum, kTodos, "534-Rejeição: Total do ICMS-ST difere do somatório dos itens", [](Contexto& c) { return c.tot().vST != c.vST; }},
    {564, Laco::Nenhum, kTodos, "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens",
     [](Contexto& c) { return DifereMaisQue(c.tot().vProd, c.vProd, 90); }},
    {535, Laco::Nenhum, kTodos, "535-Rejeição: Total do Frete difere do somatório dos itens", [](Contexto& c) { return c.tot().vFrete != c.vFrete; }},
    {536, Laco::Nenhum, kTodos, "536-Rejeição: Total do Seguro difere do somatório dos itens", [](Contexto& c) { return c.tot().vSeg != c.vSeg; }},
    {537, Laco::Nenhum, kTodos, "537-Rejeição: Total do Desconto difere do somatório dos itens", [](Contexto& c) { return c.tot().vDesc != c.vDesc; }},
    {601, Laco::Nenhum, kTodos, "601-Rejeição: Total do II difere do somatório dos itens", [](Contexto& c) { return c.tot().vII != c.vII; }},
    {538, Laco::Nenhum, kTodos, "538-Rejeição: Total do IPI difere do somatório dos itens", [](Contexto& c) { return c.tot().vIPI != c.vIPI; }},
    {602, Laco::Nenhum, kTodos, "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS",
     [](Contexto& c) { return c.tot().vPIS != c.vPIS; }},
    {603, Laco::Nenhum, kTodos, "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS",
     [](Contexto& c) { return c.tot().vCOFINS != c.vCOFINS; }},
    {604, Laco::Nenhum, kTodos, "604-Rejeição: Total do vOutro difere do somatório dos itens", [](Contexto& c) { return c.tot().vOutro != c.vOutro; }},
    {608, Laco::Nenhum, kTodos, "608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN",
     [](Contexto& c) { return c.n.Total.ISSQNtot.vPIS != c.vPISServ; }},
    {609, Laco::Nenhum, kTodos, "609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN",
     [](Contexto& c) { return c.n.Total.ISSQNtot.vCOFINS != c.vCOFINSServ; }},
    {861, Laco::Nenhum, kTodos, "861-Rejeição: Total do FCP difere do somatório dos itens", [](Contexto& c) { return c.tot().vFCP != c.vFCP; }},
    {862, Laco::Nenhum, kNFe, "862-Rejeição: Total do FCP ST difere do somatório dos itens", [](Contexto& c) { return c.tot().vFCPST != c.vFCPST; }},
    {859, Laco::Nenhum, kNFe, "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos itens",
     [](Contexto& c) { return c.tot().vFCPSTRet != c.vFCPSTRet; }},
    {863, Laco::Nenhum, kNFe, "863-Rejeição: Total do IPI devolvido difere do somatório dos itens",
     [](Contexto& c) { return c.tot().vIPIDevol != c.vIPIDevol; }},
    {610, Laco::Nenhum, kTodos, "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.",
     [](Contexto& c) {
       // Tolerated also when the relieved ICMS was not taken off the total.
       const Currency vNF = c.tot().vNF;
       // The 90 is in ten-thousandths, that is 0.009, so a difference of one cent already exceeds
       // it. With an expected total of 95.00 after 5.00 of relieved ICMS was taken off, both 95.00
       // and 100.00 are accepted and 95.01 is rejected. Notes with an import item are not
       // compared.
       return !c.importacao && vNF != c.totalEsperado && DifereMaisQue(vNF, c.totalEsperado, 90) &&
              DifereMaisQue(vNF, c.totalEsperado + c.vICMSDeson, 90);
     }},
    {685, Laco::Nenhum, kTodos, "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens",
     [](Contexto& c) { return c.tot().vTotTrib != c.vTotTrib; }},

    // Payments.
    {0, Laco::Nenhum, kTodos, nullptr, SomarPagamentos},
    {767, Laco::Nenhum, kNFCeAntes400, "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal",
     [](Contexto& c) { return c.somaPag != c.tot().vNF; }},
    {899, Laco::Nenhum, kNFCe400Pagamento, "899-Rejeição: Informado incorretamente o campo meio de pagamento",
     [](Contexto& c) {
       // The loop inside one Laco::Nenhum row gives a single message however many payments use
       // that option; a Laco::Pag row would repeat it for each of them.
       for (const TpagCollectionItem& p : c.n.pag)
         if (p.tPag == fpSemPagamento) return true;
       return false;
     }},
    {865, Laco::Nenhum, kNFCe400Pagamento, "865-Rejeição: Total dos pagamentos menor que o total da nota",
     [](Contexto& c) { return c.tot().vNF > c.somaPag; }},
    {866, Laco::Nenhum, k400Pagamento, "866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota",
     [](Contexto& c) { return c.n.pag.vTroco.Zero() && c.somaPag > c.tot().vNF; }},
    {869, Laco::Nenhum, k400Pagamento, "869-Rejeição: Valor do troco incorreto",
     [](Contexto& c) { return Positivo(c.n.pag.vTroco) && c.tot().vNF != c.somaPag - c.n.pag.vTroco; }},
    {871, Laco::Pag, k400Devolucao, "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento",
     [](Contexto& c) { return c.pag->tPag != fpSemPagamento; }},
};
// clang-format on

bool Aplica(const Escopo& e, const Contexto& c) {
  // The three filters of a scope must all let the note through. Conditions can therefore rely on
  // the model, layout and finality of their row and need not test them again.
  if (e.modelo != 0 && c.n.Ide.modelo != e.modelo) return false;
  // The window is half open: 400 is inside a scope that starts at 400 and outside one that ends
  // there, so two adjoining scopes cover a version once.
  if (c.versao < e.desde || c.versao >= e.antes) return false;
  return (e.finalidades & bit(c.n.Ide.finNFe)) != 0;
}

// Names the loops that run inside the pass over the items. Rodar uses it to join their rows into
// one block and Aplicar to decide whether a message gets an item number; a new loop nested in the
// item has to be added here.
bool DoItem(Laco l) { return l == Laco::Item || l == Laco::Rastro || l == Laco::Med; }

// Runs the table over one Contexto. It moves the cursors, calls the conditions and gathers the
// text, while the knowledge of the rules stays in the rows.
class Executor {
 public:
  explicit Executor(Contexto& c) : c_(c) {}

  // Cuts the table into blocks of neighbouring rows with the same loop and runs the blocks in
  // order. Rows that need each other's results per entry, such as rule 867 and SomarDup, must stay
  // adjacent: a row of another loop between them would split the block and cause two separate
  // passes over the list.
  void Rodar(std::span<const Regra> regras) {
    for (size_t i = 0; i < regras.size();) {
      const Laco l = regras[i].laco;
      // The block is [i, j). Starting at i + 1 means that it holds at least one row, so the outer
      // loop moves forward in each round.
      size_t j = i + 1;
      while (j < regras.size() && (DoItem(l) ? DoItem(regras[j].laco) : regras[j].laco == l)) ++j;
      const auto bloco = regras.subspan(i, j - i);
      switch (l) {
        // Rows without a list run once per note, in table order; this includes the steps that
        // prepare values for the rows after them.
        case Laco::Nenhum:
          for (const Regra& r : bloco) Aplicar(r);
          break;
        case Laco::Dup:
          // The rows of the block are applied to one installment before the next, which is what
          // lets rule 867 find the preceding one in dupAnterior. An empty list applies none of
          // them, so a group that has to exist needs a Laco::Nenhum row, as rule 769 is for
          // payments.
          for (const TDupCollectionItem& d : c_.n.Cobr.Dup) {
            c_.dup = &d;
            for (const Regra& r : bloco) Aplicar(r);
          }
          break;
        case Laco::AutXML:
          for (const TautXMLCollectionItem& a : c_.n.autXML) {
            c_.aut = &a;
            for (const Regra& r : bloco) Aplicar(r);
          }
          break;
        case Laco::Pag:
          for (const TpagCollectionItem& p : c_.n.pag) {
            c_.pag = &p;
            for (const Regra& r : bloco) Aplicar(r);
          }
          break;
        case Laco::Item:
        case Laco::Rastro:
        case Laco::Med:
          // The three loops share one pass, so the messages of an item stay together, its batches
          // and medicines among them.
          for (const TDetCollectionItem& d : c_.n.Det) {
            c_.item = &d;
            // Settled before the item's rows run, because rule 777 and SomarItem depend on it. NCM
            // "00" or a filled service code makes the item a service; such an item needs no
            // eight-character NCM and its value stays out of the product sum, save in adjustment
            // notes.
            c_.servico = d.Prod.NCM.trimmed() == QLatin1String("00") || Preenchido(d.Imposto.ISSQN.cListServ);
            RodarItem(bloco);
          }
          // Ends the reach of the item cursor, so the rows on totals that follow cannot take the
          // last item for a current one.
          c_.item = nullptr;
          break;
      }
      i = j;
    }
  }

  // Messages in the order in which the rules failed, each closed by a line break. Empty after
  // Rodar means that no rule failed.
  QString erros;

 private:
  // An item's rules; a run of batch or medicine rules goes over those entries.
  void RodarItem(std::span<const Regra> regras) {
    for (size_t i = 0; i < regras.size();) {
      const Laco l = regras[i].laco;
      size_t j = i + 1;
      while (j < regras.size() && regras[j].laco == l) ++j;
      const auto bloco = regras.subspan(i, j - i);
      // An item without batches skips these rows altogether; that a medicine lacks them is
      // reported by rule 873 from the medicine side.
      if (l == Laco::Rastro) {
        for (const TRastroCollectionItem& r : c_.item->Prod.rastro) {
          c_.rastro = &r;
          for (const Regra& g : bloco) Aplicar(g);
        }
      } else if (l == Laco::Med) {
        for (const TmedCollectionItem& m : c_.item->Prod.med) {
          c_.med = &m;
          for (const Regra& g : bloco) Aplicar(g);
        }
      } else {
        for (const Regra& g : bloco) Aplicar(g);
      }
      i = j;
    }
  }

  // Applies one row to the current cursors. The scope is tested before the condition, for steps as
  // well: SomarDup does not run for an NFC-e, and somaDup then stays at zero.
  void Aplicar(const Regra& r) {
    if (!Aplica(r.escopo, c_)) return;
    // A step is run for its effect on the Contexto and adds no text, whatever it returns.
    if (!r.mensagem) {
      r.falha(c_);
      return;
    }
    if (!r.falha(c_)) return;
    erros += QString::fromUtf8(r.mensagem);
    // Completes the texts that end in "[nItem: ": for item 3 the message closes with "[nItem: 3]".
    // The item pointer is set here, because rows of these loops run only inside the pass over the
    // items.
    if (DoItem(r.laco)) erros += QString::number(c_.item->Prod.nItem) + QLatin1Char(']');
    erros += QStringLiteral("\r\n");
  }

  Contexto& c_;
};

}  // namespace

// Returns true when no rule failed. Erros is overwritten in either case and left empty on success,
// so text from an earlier call does not survive. The rules do not stop at the first failure: one
// call reports whatever they find.
bool ValidarRegrasNegocioNFe(NotaFiscal& nota, QString& Erros) {
  Contexto c(nota);
  const TConfiguracoesNFe& conf = c.conf;
  const TNFe& n = c.n;
  // The authority receives it a little after it is sent: five minutes' grace.
  c.recebimento =
      dfe::DataHoraNoFuso(conf.WebServices().TimeZoneConf(), conf.WebServices().UF()).AdicionarSegundos(5 * 60);
  // Rounding matters because a decimal version times 100 may land just below the whole number;
  // truncated, 309.9999 would become 309 and fail rule 701, whose limit is 310.
  c.versao = static_cast<int>(std::lround(n.infNFe.Versao * 100));
  Executor e(c);
  // Needs recebimento and versao to be set already. Because the sums in the Contexto start empty
  // and only grow, a second run needs a new Contexto.
  e.Rodar(kRegras);
  // The heading with the number of the note is added only when there is something to report, so an
  // empty text and a true result go together.
  Erros = e.erros.isEmpty() ? QString()
                            : QStringLiteral("Erro(s) nas Regras de negócios da nota: ") + QString::number(n.Ide.nNF) +
                                  QStringLiteral("\r\n") + e.erros;
  return e.erros.isEmpty();
}

// Registers the check through DefinirRegrasNegocioNFe, so the receiving side can call it without
// naming this function. The signature of ValidarRegrasNegocioNFe has to keep matching what is
// accepted there.
void InstalarRegrasNegocioNFe() { DefinirRegrasNegocioNFe(ValidarRegrasNegocioNFe); }

}  // namespace vvnNFe
