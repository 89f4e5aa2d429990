// The business-rule check before sending: the writer tests' documents, made
// consistent, pass every rule; one table of single changes over them gives
// each rejection with its exact text; the report and the document set's text.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <initializer_list>
#include <memory>
#include <vector>

#include "apoio_nfe_completa.h"
#include "apoio_nfe_documentos.h"
#include "fiscal/dfe/VUVeDFe.h"
#include "fiscal/nfe/ConfiguracoesNFe.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/RegrasNegocioNFe.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/app/Clock.h"

using namespace kvtest;
using namespace vvnNFe;
using dfe::DataHora;

namespace {

// Runs the business-rule check over five valid documents, then over each of them with one change,
// and compares the whole report text, so a missing, an extra or a misplaced rejection fails alike.
// Nova fills and generates a document inside the component's set; a case then edits the document,
// the configuration or the time, the key is rebuilt from the fields unless the case says
// otherwise, and ValidarRegrasdeNegocios runs again. The fixture installs the rules and freezes
// the clock for every test and removes both afterwards. The remaining tests cover the CFOP list,
// the layout of the report, the joined text of a set and the comparison of key and fields.
Currency m(double v) { return Currency::DeDouble(v); }

// The documents every case starts from.
enum class Doc { NFCe, NFe4, NFe3, Itens4, Itens3 };

// The issue time of every fixture document.
const DataHora kEmissao(2024, 5, 31, 14, 5, 9);

// The restaurant's NFC-e 4.00 with its numeric code, consumer and taxes total.
void NFCeValida(TNFe& d) {
  // The shared restaurant document is changed only where a rule would refuse it.
  documentos::PreencherNFCeRestaurante(d);
  d.Ide.cNF = 47114711;  // the fixtures' 12345678 is an ascending run, which keys must not carry
  // Rule 789 refuses an NFC-e whose recipient is an ICMS taxpayer.
  d.Dest.indIEDest = dfe::inNaoContribuinte;
  // Has to equal the items' approximate taxes; 6.3 is already refused by rule 685.
  d.Total.ICMSTot.vTotTrib = m(6.2);
}

// The NF-e of every frame group, its totals those of its one Simples item.
void NFeValida(TNFe& d, int versao) {
  PreencherNFeCompleta(d, versao);
  d.Ide.cNF = 47114711;
  TICMSTot& t = d.Total.ICMSTot;
  // The complete fixture fills these totals, but its single item has no amounts behind them, and
  // the rules compare every total with the items' sum.
  t.vBC = Currency();
  t.vICMS = Currency();
  t.vICMSDeson = Currency();
  t.vFCP = Currency();
  t.vTotTrib = Currency();
  d.Total.ISSQNtot.vServ = Currency();  // no service item: nothing of it enters the total
}

// The normal-regime NF-e of every tax, its totals summed by hand from its items:
// vProd without the service item (its value is vServ), vNF with ST, II, IPI,
// returned IPI, COFINS-ST (4.00 only, where it enters the total) less the relief.
void ItensValida(TNFe& d, int versao) {
  documentos::PreencherNFeRegimeNormal(d, versao);
  d.Ide.cNF = 47114711;
  // Item 4 is a service, and rule 530 refuses ISSQN without the issuer's municipal registration.
  d.Emit.IM = u8("12345678");
  TICMSTot& t = d.Total.ICMSTot;
  t.vBC = m(150.67);
  t.vICMS = m(15.72);
  t.vICMSDeson = m(9.6);
  t.vBCST = m(6.8);
  t.vST = m(0.5);
  // Products only: with the service's 20.00 it would be 1261.00, which rule 564 accepts for an
  // adjustment note and refuses here.
  t.vProd = m(1241);
  t.vII = m(140);
  t.vIPI = m(5.07);
  t.vIPIDevol = m(4);
  t.vPIS = m(22.75);
  t.vCOFINS = m(104.5);
  t.vFCP = m(2);
  d.Total.ISSQNtot.vServ = m(20);
  // 1241 + 20 + 0.50 + 140 + 5.07 + 4 - 9.60 = 1400.97. Version 4.00 adds 0.30 of COFINS-ST,
  // giving 1401.27.
  t.vNF = versao >= 400 ? m(1401.27) : m(1400.97);
  // The 4.00 payment has to follow the total, or the payment rules 865 and 866 would answer as
  // well.
  if (versao >= 400) d.pag.Items(0).vPag = t.vNF;
}

// Takes every part of the key from the fields as they are now, so it must run after the last
// change to any of them.
void Rechavear(TNFe& d) { d.infNFe.ID = QStringLiteral("NFe") + ChaveDe(d); }

class RegrasNegocioBase : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rules are installed for the whole process and not for one component, which is why
    // TearDown has to empty them again.
    InstalarRegrasNegocioNFe();
    nfe = dfe::Criar<TVUVeNFe>();
    auto& c = nfe->Configuracoes();
    // State, environment and emission form match the fixtures; rules 226, 252, 571 and 713 compare
    // the document with these settings.
    c.WebServices().setUF(QStringLiteral("SP"));
    c.WebServices().Ambiente = dfe::taProducao;
    // The rules must see the same -03:00 wall clock in which Relogio gives the time, whatever zone
    // the machine is in.
    c.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
    c.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
    c.Geral().FormaEmissao = dfe::teNormal;
    // One minute after the issue lies inside every time limit the rules check, so only a case that
    // moves the clock meets one.
    Relogio(kEmissao.AdicionarSegundos(60));
  }
  void TearDown() override {
    // The component goes first, while the rules and the clock it was working with are still in
    // place.
    nfe.reset();
    // Clock and rules outlive the fixture object; left set, they would reach whatever test runs
    // next in the process.
    app::setClock({});
    DefinirRegrasNegocioNFe({});
  }

  // This computer's clock at that wall-clock time of -03:00.
  static void Relogio(const DataHora& local) {
    // A fixed offset in seconds needs no time zone database and has no daylight saving.
    const QDateTime t(local.Data(), local.Hora(), QTimeZone(-3 * 3600));
    // The instant is captured by value because the clock outlives this call. Each reading gives
    // the same time, so a case exactly at a limit does not depend on how long the test takes.
    app::setClock([t] { return t; });
  }

  // A new document of the set, filled and generated (key, numeric code,
  // "SEM GTIN" written back by the writer).
  NotaFiscal& Nova(Doc doc) {
    // The document belongs to the set. Tests keep several of these references while adding more,
    // so they rely on Add leaving earlier documents where they are.
    NotaFiscal& n = nfe->NotasFiscais().Add();
    switch (doc) {
      case Doc::NFCe: NFCeValida(n.NFe()); break;
      case Doc::NFe4: NFeValida(n.NFe(), 400); break;
      case Doc::NFe3: NFeValida(n.NFe(), 310); break;
      case Doc::Itens4: ItensValida(n.NFe(), 400); break;
      case Doc::Itens3: ItensValida(n.NFe(), 310); break;
    }
    // Has to come before any check, since the rules read values that the writer puts back into the
    // document.
    n.GerarXML();
    return n;
  }

  // The expected report: nothing at all without messages, otherwise a heading with the note number
  // and one line for each message. Every line ends in CRLF, the last one included.
  static QString Relatorio(int nNF, const std::vector<const char*>& mensagens) {
    if (mensagens.empty()) return QString();
    QString r = u8("Erro(s) nas Regras de negócios da nota: ") + QString::number(nNF) + QStringLiteral("\r\n");
    for (const char* s : mensagens) r += u8(s) + QStringLiteral("\r\n");
    return r;
  }

  // Owns the documents that the tests hold by reference, and is made anew for each test.
  std::unique_ptr<TVUVeNFe> nfe;
};

// ----- the valid documents

void PrintTo(Doc d, std::ostream* os) { *os << static_cast<int>(d); }

// The base is a plain test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class RegrasNegocioValidas : public RegrasNegocioBase, public ::testing::WithParamInterface<Doc> {};

TEST_P(RegrasNegocioValidas, PassaEmTodasAsRegras) {
  NotaFiscal& n = Nova(GetParam());
  const bool ok = n.ValidarRegrasdeNegocios();
  // The text is compared before the result, so a failure names the rules that refused the
  // document.
  EXPECT_EQ(n.ErroRegrasdeNegocios(), QString());
  EXPECT_TRUE(ok);
}

std::string NomeDoc(const ::testing::TestParamInfo<Doc>& i) {
  // Indexed by the enumerator's value: a new Doc needs its name at the same position.
  static const char* const nomes[] = {"NFCe400", "NFe400", "NFe310", "NFeItens400", "NFeItens310"};
  return nomes[static_cast<int>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Documentos, RegrasNegocioValidas,
                         ::testing::Values(Doc::NFCe, Doc::NFe4, Doc::NFe3, Doc::Itens4, Doc::Itens3), NomeDoc);

// ----- one change, its rejections

// What a case may change besides the document.
struct Cenario {
  // A reference to the component's own settings, so a change is in force at the next check without
  // being copied back.
  TConfiguracoesNFe& conf;
  // A plain value: the test sets the clock from it only after the change has run.
  DataHora agora;  // wall-clock time at -03:00
};

struct Caso {
  const char* nome;
  Doc doc;
  // A plain function pointer, so the lambdas in the table can capture nothing and work only on
  // their two arguments.
  void (*mudar)(TNFe&, Cenario&);
  std::vector<const char*> esperadas;  // in report order; empty: passes
  // Rebuilding is the default because a change to a key field, such as the number or the emission
  // type, would otherwise add rejection 502 to the one under test.
  bool manterChave = false;            // the key stays as generated (else it is rebuilt from the fields)
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// Counts items from 1, like the nItem in the messages, while the collection counts from 0.
TDetCollectionItem& It(TNFe& d, int n) { return d.Det.Items(n - 1); }

// Gives a consistent contingency: rule 557 refuses a missing justification, 558 an entry time in
// the future and 569 one too long ago. An hour before the issue meets all three.
void Contingencia(TNFe& d, dfe::TvvnTipoEmissao t) {
  d.Ide.tpEmis = t;
  d.Ide.xJust = u8("Falha de comunicação com a SEFAZ");
  d.Ide.dhCont = kEmissao.AdicionarSegundos(-3600);
}

void Complementar(TNFe& d) {
  d.Ide.finNFe = fnComplementar;
  // The NF-e fixture comes with five references, which rule 255 refuses in a complementary note;
  // each case adds the ones it needs.
  d.Ide.NFref.Clear();
}

// Fills all that a home delivery needs, the carrier for rule 786 and the address for rule 787, so
// a case can take away one part and see only its rule.
void EntregaEmCasa(TNFe& d) {
  d.Ide.indPres = pcEntregaDomicilio;
  d.Transp.Transporta.CNPJCPF = kCnpjDestinatario;
  d.Transp.Transporta.xNome = u8("MOTOBOY EXPRESSO");
  d.Entrega.xLgr = u8("RUA DA ENTREGA");
}

void Parcelas(TNFe& d, std::initializer_list<int> diasDepois) {
  // Splits the invoice's 10.00 evenly into parcels due the given number of days after the issue.
  // Four entries make "001" to "004" of 2.50 each. The count should divide 10.00 exactly: three
  // parcels of 3.3333 would sum to 9.9999 and leave a difference for rule 872.
  d.Cobr.Dup.Clear();
  int k = 0;
  for (int dias : diasDepois) {
    TDupCollectionItem& p = d.Cobr.Dup.New();
    p.nDup = QString::number(++k).rightJustified(3, QLatin1Char('0'));
    // Built from the date alone, so the due time is midnight. A parcel due on the issue day still
    // passes, although the note was issued at 14:05:09.
    p.dVenc = DataHora(kEmissao.Data().addDays(dias));
    p.vDup = m(10.0 / diasDepois.size());
  }
}

// An item under the NF-e fuel flag's conditions: an interstate sale whose
// recipient and delivery are in the issuer's state.
void InterestadualNaMesmaUF(TNFe& d) {
  // The operation itself is left alone: the function expects a document that is already
  // interstate, as the item fixtures are. State and municipality change together, or the two would
  // contradict each other.
  d.Dest.EnderDest.UF = u8("SP");
  d.Dest.EnderDest.cMun = 3550308;
  d.Entrega.UF = u8("SP");
}

// clang-format off
const Caso kCasos[] = {
    // Every document, header.
    {"V701_VersaoAbaixoDe310", Doc::NFe3, [](TNFe& d, Cenario&) { d.infNFe.Versao = 3.0; }, {"701-Rejeição: Versão inválida"}},
    {"V502_ChaveDeOutraNota", Doc::NFe4, [](TNFe& d, Cenario&) { d.infNFe.ID = u8("NFe") + ChaveValida(55); },
     {"502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes"}, true},
    {"V502_NumeroMudouDepoisDaChave", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.nNF = 124; },
     {"502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes"}, true},
    {"V253_DigitoVerificador", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       QChar& ultimo = d.infNFe.ID[d.infNFe.ID.size() - 1];
       // Replaces the last digit by one that is certain to differ: 0 becomes 1 and any other digit
       // becomes 0. Since 502 is not expected beside 253, the comparison with the fields must
       // leave the check digit out.
       ultimo = ultimo == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
     },
     {"253-Rejeição: Digito Verificador da chave de acesso composta inválida"}, true},
    {"V897_CodigoNumericoSequencia", Doc::NFe4, [](TNFe& d, Cenario&) { d.Ide.cNF = 12345678; },
     {"897-Rejeição: Código numérico em formato inválido "}},
    {"V897_CodigoIgualAoNumero", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.cNF = 123; },
     {"897-Rejeição: Código numérico em formato inválido "}},
    {"V226_UFAutorizadora", Doc::NFe4, [](TNFe&, Cenario& s) { s.conf.WebServices().setUF(u8("RJ")); },
     {"226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"}},
    {"V703_SeisMinutosNoFuturo", Doc::NFCe, [](TNFe&, Cenario& s) { s.agora = kEmissao.AdicionarSegundos(-6 * 60); },
     {"703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"}},
    {"V703_QuatroMinutosNoFuturoPassa", Doc::NFCe, [](TNFe&, Cenario& s) { s.agora = kEmissao.AdicionarSegundos(-4 * 60); }, {}},
    {"V228_TrintaEUmDias", Doc::Itens4, [](TNFe&, Cenario& s) { s.agora = kEmissao.AdicionarSegundos(31 * 86400); },
     {"228-Rejeição: Data de Emissão muito atrasada"}},
    {"V228_TrintaDiasPassa", Doc::Itens4,
     [](TNFe&, Cenario& s) { s.agora = kEmissao.AdicionarSegundos(30 * 86400 - 6 * 60); }, {}},
    {"V270_DigitoMunicipioFatoGerador", Doc::NFe4, [](TNFe& d, Cenario&) { d.Ide.cMunFG = 3550309; },
     {"270-Rejeição: Código Município do Fato Gerador: dígito inválido"}},
    {"V271_MunicipioFatoGeradorOutraUF", Doc::NFe4, [](TNFe& d, Cenario&) { d.Ide.cMunFG = 3304557; },
     {"271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente"}},
    {"V570_SVCSemContingencia", Doc::NFe4, [](TNFe& d, Cenario&) { d.Ide.tpEmis = dfe::teSVCAN; },
     {"570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"}},
    {"V571_SCANConfigurado", Doc::NFe4, [](TNFe&, Cenario& s) { s.conf.Geral().FormaEmissao = dfe::teSCAN; },
     {"571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN"}},
    {"V713_SVCConfigurada", Doc::NFe4, [](TNFe&, Cenario& s) { s.conf.Geral().FormaEmissao = dfe::teSVCRS; },
     {"713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada"}},
    {"V713_SVCNaNotaPassa", Doc::NFe4,
     [](TNFe& d, Cenario& s) {
       // The configuration names one SVC and the note the other. Rule 713 asks only that the note
       // use one of the two, so this passes.
       s.conf.Geral().FormaEmissao = dfe::teSVCAN;
       Contingencia(d, dfe::teSVCRS);
     }, {}},
    {"V252_Ambiente", Doc::NFe4, [](TNFe&, Cenario& s) { s.conf.WebServices().Ambiente = dfe::taHomologacao; },
     {"252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do ambiente do Web Service)"}},
    {"V370_AvulsaEmContingencia", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       d.Ide.procEmi = dfe::peAvulsaFisco;
       // The justification that comes with it keeps rule 557 quiet, so 370 stands alone.
       Contingencia(d, dfe::teContingencia);
     },
     {"370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido"}},
    {"V556_JustificativaEmEmissaoNormal", Doc::NFe4, [](TNFe& d, Cenario&) { d.Ide.xJust = u8("Sem internet"); },
     {"556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal"}},
    {"V556_DataContingenciaEmEmissaoNormal", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.dhCont = kEmissao; },
     {"556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal"}},
    {"V557_FSDASemJustificativa", Doc::NFe4, [](TNFe& d, Cenario&) { d.Ide.tpEmis = dfe::teFSDA; },
     {"557-A Justificativa de entrada em contingência deve ser informada"}},
    {"V557_OffLineSemJustificativa", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.tpEmis = dfe::teOffLine; },
     {"557-A Justificativa de entrada em contingência deve ser informada"}},
    {"V558_ContingenciaNoFuturo", Doc::NFe4,
     [](TNFe& d, Cenario& s) {
       Contingencia(d, dfe::teContingencia);
       // Replaces the helper's entry time. It counts from the clock and not from the issue,
       // because rule 558 compares with the time of the check; six minutes is past its tolerance.
       d.Ide.dhCont = s.agora.AdicionarSegundos(6 * 60);
     },
     {"558-Rejeição: Data de entrada em contingência posterior a data de recebimento"}},
    {"V569_ContingenciaHaTrintaEUmDias", Doc::NFe4,
     [](TNFe& d, Cenario& s) {
       Contingencia(d, dfe::teContingencia);
       // Measured from the clock as well: 31 days is over the limit, and the next case shows 29
       // days passing.
       d.Ide.dhCont = s.agora.AdicionarSegundos(-31 * 86400);
     },
     {"569-Rejeição: Data de entrada em contingência muito atrasada"}},
    {"V569_ContingenciaHaVinteENoveDiasPassa", Doc::NFe4,
     [](TNFe& d, Cenario& s) {
       Contingencia(d, dfe::teContingencia);
       d.Ide.dhCont = s.agora.AdicionarSegundos(-29 * 86400);
     }, {}},
    {"V207_CNPJEmitente", Doc::NFe4, [](TNFe& d, Cenario&) { d.Emit.CNPJCPF = u8("11222333000182"); },
     {"253-Rejeição: Digito Verificador da chave de acesso composta inválida", "207-Rejeição: CNPJ do emitente inválido"}},
    {"V272_DigitoMunicipioEmitente", Doc::NFe4, [](TNFe& d, Cenario&) { d.Emit.EnderEmit.cMun = 3550309; },
     {"272-Rejeição: Código Município do Emitente: dígito inválido"}},
    {"V273_MunicipioEmitenteOutraUF", Doc::NFe4, [](TNFe& d, Cenario&) { d.Emit.EnderEmit.cMun = 3304557; },
     {"226-Rejeição: Código da UF do Emitente diverge da UF autorizadora", "273-Rejeição: Código Município do Emitente: difere da UF do emitente"}},
    {"V229_IEEmitenteVazia", Doc::NFe4, [](TNFe& d, Cenario&) { d.Emit.IE.clear(); },
     {"229-Rejeição: IE do emitente não informada", "209-Rejeição: IE do emitente inválida "}},
    {"V209_IEEmitente", Doc::NFe4, [](TNFe& d, Cenario&) { d.Emit.IE = u8("1"); }, {"209-Rejeição: IE do emitente inválida "}},
    {"V208_CNPJDestinatario", Doc::NFe4, [](TNFe& d, Cenario&) { d.Dest.CNPJCPF = u8("11444777000162"); },
     {"208-Rejeição: CNPJ do destinatário inválido"}},
    {"V513_RetiradaExteriorSem9999999", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       d.Retirada.UF = u8("EX");
       // One below the code required abroad, so only the exact value can satisfy the rule.
       d.Retirada.cMun = 9999998;
     },
     {"513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\""}},
    {"V513_RetiradaExteriorCom9999999Passa", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       d.Retirada.UF = u8("EX");
       // The foreign code belongs to no Brazilian state, yet neither 276 nor 277 may answer for it
       // when the state is EX.
       d.Retirada.cMun = 9999999;
     }, {}},
    {"V276_DigitoMunicipioRetirada", Doc::NFe4, [](TNFe& d, Cenario&) { d.Retirada.cMun = 3550309; },
     {"276-Rejeição: Código Município do Local de Retirada: dígito inválido"}},
    {"V277_MunicipioRetiradaOutraUF", Doc::NFe4, [](TNFe& d, Cenario&) { d.Retirada.cMun = 3304557; },
     {"277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada"}},
    {"V515_EntregaExteriorSem9999999", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       d.Entrega.UF = u8("EX");
       // The delivery place follows the same rule as the pick-up place, under its own number.
       d.Entrega.cMun = 9999998;
     },
     {"515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\""}},
    {"V278_DigitoMunicipioEntrega", Doc::NFe4, [](TNFe& d, Cenario&) { d.Entrega.cMun = 3304558; },
     {"278-Rejeição: Código Município do Local de Entrega: dígito inválido"}},
    {"V279_MunicipioEntregaOutraUF", Doc::NFe4, [](TNFe& d, Cenario&) { d.Entrega.cMun = 3550308; },
     {"279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega"}},
    {"V542_CNPJTransportador", Doc::NFe4, [](TNFe& d, Cenario&) { d.Transp.Transporta.CNPJCPF = u8("11444777000162"); },
     {"542-Rejeição: CNPJ do Transportador inválido"}},
    {"V543_CPFTransportador", Doc::NFe4, [](TNFe& d, Cenario&) { d.Transp.Transporta.CNPJCPF = u8("11144477736"); },
     {"543-Rejeição: CPF do Transportador inválido"}},
    {"V559_UFTransportadorVazia", Doc::NFe4, [](TNFe& d, Cenario&) { d.Transp.Transporta.UF = u8(" "); },
     {"559-Rejeição: UF do Transportador não informada", "544-Rejeição: IE do Transportador inválida"}},
    {"V544_IETransportador", Doc::NFe4, [](TNFe& d, Cenario&) { d.Transp.Transporta.IE = u8("1"); },
     {"544-Rejeição: IE do Transportador inválida"}},

    // NFC-e, header.
    {"V704_SeisMinutosAtras", Doc::NFCe, [](TNFe&, Cenario& s) { s.agora = kEmissao.AdicionarSegundos(6 * 60); },
     {"704-Rejeição: NFC-e com Data-Hora de emissão atrasada"}},
    {"V704_CincoMinutosAtrasPassa", Doc::NFCe, [](TNFe&, Cenario& s) { s.agora = kEmissao.AdicionarSegundos(5 * 60 - 1); }, {}},
    {"V704_SeisMinutosAtrasOffLinePassa", Doc::NFCe,
     [](TNFe& d, Cenario& s) {
       // The same six minutes that rule 704 refuses in normal emission; an off-line note is sent
       // later by its nature and is exempt.
       Contingencia(d, dfe::teOffLine);
       s.agora = kEmissao.AdicionarSegundos(6 * 60);
     }, {}},
    {"V705_DataSaida", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.dSaiEnt = kEmissao; }, {"705-Rejeição: NFC-e com data de entrada/saída"}},
    {"V706_Entrada", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.tpNF = dfe::tnEntrada; }, {"706-Rejeição: NFC-e para operação de entrada"}},
    {"V707_Interestadual", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.idDest = doInterestadual; },
     {"707-NFC-e para operação interestadual ou com o exterior"}},
    {"V709_FormatoDANFE", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.tpImp = dfe::tiRetrato; },
     {"709-Rejeição: NFC-e com formato de DANFE inválido"}},
    {"V709_MensagemEletronicaPassa", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.tpImp = dfe::tiMsgEletronica; }, {}},
    {"V782_SCAN", Doc::NFCe,
     [](TNFe& d, Cenario& s) {
       // Configuration and note both say SCAN. With only one of them changed, the mismatch rules
       // 571 or 570 would answer instead.
       s.conf.Geral().FormaEmissao = dfe::teSCAN;
       d.Ide.tpEmis = dfe::teSCAN;
     },
     {"782-Rejeição: NFC-e não é autorizada pelo SCAN"}},
    {"V783_SVC", Doc::NFCe,
     [](TNFe& d, Cenario& s) {
       // Again both sides agree, so 713 and 570 are quiet and the refusal comes from the note
       // being an NFC-e.
       s.conf.Geral().FormaEmissao = dfe::teSVCAN;
       d.Ide.tpEmis = dfe::teSVCAN;
     },
     {"783-Rejeição: NFC-e não é autorizada pela SVC"}},
    {"V715_Finalidade", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.finNFe = fnComplementar; },
     {"715-Rejeição: Rejeição: NFC-e com finalidade inválida"}},
    {"V716_NaoConsumidorFinal", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.indFinal = cfNao; },
     {"716-Rejeição: NFC-e em operação não destinada a consumidor final"}},
    {"V717_NaoPresencial", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.indPres = pcInternet; },
     {"717-Rejeição: NFC-e em operação não presencial"}},
    {"V785_EntregaNaUFDaLista", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       EntregaEmCasa(d);
       // An unknown state also upsets the checks that depend on the issuer's state, the two
       // municipality codes and the state registration, so three further rejections come before
       // 785 in report order.
       d.Emit.EnderEmit.UF = u8("XX");
     },
     {"271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente",
      "273-Rejeição: Código Município do Emitente: difere da UF do emitente", "209-Rejeição: IE do emitente inválida ",
      "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF"}},
    {"V785_EntregaEmSaoPauloPassa", Doc::NFCe, [](TNFe& d, Cenario&) { EntregaEmCasa(d); }, {}},
    {"V708_Referencia", Doc::NFCe, [](TNFe& d, Cenario&) { d.Ide.NFref.New().refNFe = ChaveValida(65); },
     {"708-Rejeição: NFC-e não pode referenciar documento fiscal"}},
    {"V718_IEST", Doc::NFCe, [](TNFe& d, Cenario&) { d.Emit.IEST = u8("123456789"); },
     {"718-Rejeição: NFC-e não deve informar IE de Substituto Tributário"}},
    {"V787_EntregaSemEndereco", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       EntregaEmCasa(d);
       // An address of blanks counts as none, and this recipient has no address of its own to fall
       // back on.
       d.Entrega.xLgr = u8("  ");
     },
     {"787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário"}},
    {"V787_EnderecoDoDestinatarioPassa", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       EntregaEmCasa(d);
       d.Entrega.xLgr.clear();
       // Either address is enough: with the delivery place empty, the recipient's own street
       // satisfies rule 787.
       d.Dest.EnderDest.xLgr = u8("RUA DO CLIENTE");
     }, {}},
    {"V789_Contribuinte", Doc::NFCe, [](TNFe& d, Cenario&) { d.Dest.indIEDest = dfe::inContribuinte; },
     {"789-Rejeição: NFC-e para destinatário contribuinte de ICMS"}},
    {"V729_IEDestinatario", Doc::NFCe, [](TNFe& d, Cenario&) { d.Dest.IE = u8("114814878119"); },
     {"729-Rejeição: NFC-e com informação da IE do destinatário"}},
    {"V730_Suframa", Doc::NFCe, [](TNFe& d, Cenario&) { d.Dest.ISUF = u8("123456789"); }, {"730-Rejeição: NFC-e com Inscrição Suframa"}},
    {"V753_Frete", Doc::NFCe, [](TNFe& d, Cenario&) { d.Transp.modFrete = mfContaEmitente; }, {"753-Rejeição: NFC-e com Frete"}},
    {"V754_Transportador", Doc::NFCe, [](TNFe& d, Cenario&) { d.Transp.Transporta.xNome = u8("TRANSPORTADORA"); },
     {"754-Rejeição: NFC-e com dados do Transportador"}},
    {"V786_EntregaSemTransportador", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       EntregaEmCasa(d);
       // Without the name the carrier counts as missing, although its document number is still
       // there.
       d.Transp.Transporta.xNome.clear();
     },
     {"786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador"}},
    {"V755_RetencaoUmaVez", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       // Three fields of the withholding group are filled and one message is expected: the rule
       // answers for the group, not for each field.
       d.Transp.retTransp.CFOP = u8("5353");
       d.Transp.retTransp.vServ = m(10);
       d.Transp.retTransp.cMunFG = 3550308;
     },
     {"755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte"}},
    {"V756_VeiculoUmaVez", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       // Plate and state both count as vehicle data, and again the group is reported once.
       d.Transp.veicTransp.placa = u8("ABC1D23");
       d.Transp.veicTransp.UF = u8("SP");
     },
     {"756-Rejeição: NFC-e com dados do veículo de Transporte"}},
    {"V757_Reboque", Doc::NFCe, [](TNFe& d, Cenario&) { d.Transp.Reboque.New(); },
     {"757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte"}},
    {"V758_Vagao", Doc::NFCe, [](TNFe& d, Cenario&) { d.Transp.vagao = u8("V1"); }, {"758-Rejeição: NFC-e com dados do Vagão de Transporte"}},
    {"V759_Balsa", Doc::NFCe, [](TNFe& d, Cenario&) { d.Transp.balsa = u8("B1"); }, {"759-Rejeição: NFC-e com dados da Balsa de Transporte"}},
    {"V760_Fatura", Doc::NFCe, [](TNFe& d, Cenario&) { d.Cobr.Fat.nFat = u8("1"); },
     {"760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"}},
    {"V760_Duplicata", Doc::NFCe, [](TNFe& d, Cenario&) { d.Cobr.Dup.New(); },
     {"760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"}},
    {"V769_NFCeSemPagamento", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       // Without payments two rules answer: the group is missing, and the sum of nothing is below
       // the total. The change is zeroed too, so that no payment data is left.
       d.pag.Clear();
       d.pag.vTroco = Currency();
     },
     {"769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento", "865-Rejeição: Total dos pagamentos menor que o total da nota"}},
    {"V762_Compra", Doc::NFCe, [](TNFe& d, Cenario&) { d.compra.xPed = u8("PED-1"); },
     {"762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)"}},
    {"V763_CanaUmaVez", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       // Harvest and a daily delivery are separate tests for the same group, which still gives a
       // single rejection.
       d.cana.safra = u8("2024");
       d.cana.fordia.New();
     },
     {"763-Rejeição: NFC-e com dados de aquisição de Cana"}},

    // NF-e, header.
    {"V504_SaidaDepoisDeTrintaDias", Doc::NFe4, [](TNFe& d, Cenario& s) { d.Ide.dSaiEnt = s.agora.AdicionarSegundos(31 * 86400); },
     {"504-Rejeição: Data de Entrada/Saída posterior ao permitido"}},
    {"V505_SaidaHaMaisDeTrintaDias", Doc::NFe4, [](TNFe&, Cenario& s) { s.agora = kEmissao.AdicionarSegundos(31 * 86400); },
     {"228-Rejeição: Data de Emissão muito atrasada", "505-Rejeição: Data de Entrada/Saída anterior ao permitido"}},
    {"V506_SaidaAntesDaEmissao", Doc::NFe4, [](TNFe& d, Cenario&) { d.Ide.dSaiEnt = kEmissao.AdicionarSegundos(-3600); },
     {"506-Rejeição: Data de Saída menor que a Data de Emissão"}},
    {"V710_FormatoNFCe", Doc::NFe4, [](TNFe& d, Cenario&) { d.Ide.tpImp = dfe::tiNFCe; }, {"710-Rejeição: NF-e com formato de DANFE inválido"}},
    {"V711_OffLine", Doc::NFe4, [](TNFe& d, Cenario&) { Contingencia(d, dfe::teOffLine); }, {"711-Rejeição: NF-e com contingência off-line"}},
    {"V254_ComplementarSemReferencia", Doc::NFe4, [](TNFe& d, Cenario&) { Complementar(d); },
     {"254-Rejeição: NF-e complementar não possui NF referenciada"}},
    {"V255_ComplementarComCincoReferencias", Doc::NFe4, [](TNFe& d, Cenario&) { d.Ide.finNFe = fnComplementar; },
     {"255-Rejeição: NF-e complementar possui mais de uma NF referenciada"}},
    {"V269_UmaVezMesmoComProdutorDiferente", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // One reference carries both an ordinary note and a rural producer's note, each with a
       // document other than the issuer's. The rule stops at one message for the pair.
       Complementar(d);
       TNFrefCollectionItem& r = d.Ide.NFref.New();
       r.RefNF.CNPJ = kCnpjDestinatario;
       r.RefNF.cUF = 35;
       r.RefNF.nNF = 10;
       r.RefNFP.CNPJCPF = kCpfOutro;
     },
     {"269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"}},
    {"V269_ProdutorRural", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       Complementar(d);
       // The producer's document alone is enough to raise 269, with no ordinary note in the
       // reference.
       d.Ide.NFref.New().RefNFP.CNPJCPF = kCpfOutro;
     },
     {"269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"}},
    {"V269_MesmoCNPJPassa", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       Complementar(d);
       // The counterpart: the reference holds the issuer's own CNPJ. Its state and number stay
       // unset, and an unset state must not be taken for a different one by rule 678.
       d.Ide.NFref.New().RefNF.CNPJ = kCnpjEmitente;
     }, {}},
    {"V678_UmaVezMesmoComProdutorDeOutraUF", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       Complementar(d);
       TNFrefCollectionItem& r = d.Ide.NFref.New();
       // The issuer's own CNPJ keeps 269 quiet, so only the states count: 33 in both references
       // against the issuer's 35, reported once.
       r.RefNF.CNPJ = kCnpjEmitente;
       r.RefNF.cUF = 33;
       r.RefNF.nNF = 10;
       r.RefNFP.cUF = 33;
       r.RefNFP.nNF = 11;
     },
     {"678-Rejeição: NF referenciada com UF diferente da NF-e complementar"}},
    {"V321_DevolucaoSemReferencia", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       d.Ide.finNFe = fnDevolucao;
       d.Ide.NFref.Clear();
       // A return may only state that nothing is paid; the fixture's own payments would each add
       // an 871.
       d.pag.Clear();
       d.pag.New().tPag = fpSemPagamento;
     },
     {"321-Rejeição: NF-e devolução não possui NF referenciada"}},
    {"V794_EntregaEmCasa", Doc::NFe4, [](TNFe& d, Cenario&) { d.Ide.indPres = pcEntregaDomicilio; },
     {"794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"}},
    {"V237_CPFDestinatario", Doc::NFe4, [](TNFe& d, Cenario&) { d.Dest.CNPJCPF = u8("111.444.777-36"); },
     {"237-Rejeição: CPF do destinatário inválido"}},
    {"V721_InterestadualSemDocumento", Doc::NFe3,
     [](TNFe& d, Cenario&) {
       // The 3.10 document is used because a 4.00 one sent interstate with the fixture's vehicle
       // would also raise 868.
       d.Ide.idDest = doInterestadual;
       d.Dest.CNPJCPF.clear();
     },
     {"721-Rejeição: Operação interestadual deve informar CNPJ ou CPF"}},
    {"V723_EstrangeiroNaoConsumidorFinal", Doc::NFe4, [](TNFe& d, Cenario&) { d.Dest.idEstrangeiro = u8("P123456"); },
     {"723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final"}},
    {"V724_SemNome", Doc::NFe4, [](TNFe& d, Cenario&) { d.Dest.xNome = u8(" "); }, {"724-Rejeição: NF-e sem o nome do destinatário"}},
    {"V726_SemEndereco", Doc::NFe4, [](TNFe& d, Cenario&) { d.Dest.EnderDest.xLgr.clear(); },
     {"726-Rejeição: NF-e sem a informação de endereço do destinatário"}},
    {"V509_ExteriorComMunicipio", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       d.Ide.idDest = doExterior;
       // State EX with the Brazilian municipality code left in place is what 509 looks for. The
       // non-taxpayer flag below keeps 790 from answering too.
       d.Dest.EnderDest.UF = u8("EX");
       d.Dest.indIEDest = dfe::inNaoContribuinte;
     },
     {"509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior"}},
    {"V727_ExteriorComUFDoBrasil", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // Only the destination is marked as foreign; the recipient's state stays Brazilian, which
       // is the contradiction 727 reports.
       d.Ide.idDest = doExterior;
       d.Dest.indIEDest = dfe::inNaoContribuinte;
     },
     {"727-Rejeição: Operação com Exterior e UF diferente de EX"}},
    {"V771_InterestadualParaEX", Doc::NFe3,
     [](TNFe& d, Cenario&) {
       // State and municipality are both set to their foreign values, so the interstate flag is
       // the one thing that does not fit. Version 3.10 again avoids rule 868.
       d.Ide.idDest = doInterestadual;
       d.Dest.EnderDest.UF = u8("EX");
       d.Dest.EnderDest.cMun = 9999999;
     },
     {"771-Rejeição: Operação Interestadual e UF de destino com EX"}},
    {"V773_InternaParaOutraUFNaoPresencial", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // The code 3304557 begins with 33 and so belongs to RJ. State and municipality agree with
       // each other, and only the internal operation contradicts them.
       d.Dest.EnderDest.UF = u8("RJ");
       d.Dest.EnderDest.cMun = 3304557;
     },
     {"773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial"}},
    {"V790_ExteriorContribuinte", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // EX and 9999999 satisfy 727 and 509. The fixture's recipient remains a taxpayer, and that
       // alone is refused.
       d.Ide.idDest = doExterior;
       d.Dest.EnderDest.UF = u8("EX");
       d.Dest.EnderDest.cMun = 9999999;
     },
     {"790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS"}},
    {"V768_PagamentoEm310", Doc::NFe3, [](TNFe& d, Cenario&) { d.pag.New().vPag = m(10); },
     {"768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"}},
    {"V769_NFeSemPagamento", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // Unlike the NFC-e case, 769 comes alone here: a missing payment group does not lead to 865
       // for an NF-e.
       d.pag.Clear();
       d.pag.vTroco = Currency();
     },
     {"769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento"}},
    {"V864_ForaDoEstabelecimentoSemReferencia", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // Sales outside the establishment must name the note that covered the goods, so the
       // fixture's references are removed.
       d.Ide.indPres = pcPresencialForaEstabelecimento;
       d.Ide.NFref.Clear();
     },
     {"864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF referenciada"}},
    {"V864_Em310Passa", Doc::NFe3,
     [](TNFe& d, Cenario&) {
       // The same change passes in version 3.10, since the rule holds from 4.00 on.
       d.Ide.indPres = pcPresencialForaEstabelecimento;
       d.Ide.NFref.Clear();
     }, {}},
    {"V868_InterestadualComVeiculoUmaVez", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // The fixture has both vehicle and trailer data. Making the operation interstate brings one
       // rejection for the two groups together.
       d.Ide.idDest = doInterestadual;
       d.Dest.EnderDest.UF = u8("RJ");
       d.Dest.EnderDest.cMun = 3304557;
     },
     {"868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados"}},
    {"V895_DescontoMaiorQueOriginal", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // The discount exceeds the original 10.00 by one. The net value follows it, 10 - 11 = -1,
       // so rule 896 finds the subtraction right and 895 stands alone.
       d.Cobr.Fat.vDesc = m(11);
       d.Cobr.Fat.vLiq = m(-1);
     },
     {"895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura"}},
    {"V896_LiquidoDifere", Doc::NFe4, [](TNFe& d, Cenario&) { d.Cobr.Fat.vLiq = m(9); },
     {"896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto"}},
    {"V896_AjustePassa", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // The net value that 896 refuses in a normal note passes in an adjustment note.
       d.Ide.finNFe = fnAjuste;
       d.Cobr.Fat.vLiq = m(9);
     }, {}},
    {"V857_ParcelaSemNumero", Doc::NFe4, [](TNFe& d, Cenario&) { d.Cobr.Dup.Items(0).nDup.clear(); },
     {"857-Rejeição: Número da parcela inválido ou não informado"}},
    {"V894_ParcelaAntesDaEmissao", Doc::NFe4, [](TNFe& d, Cenario&) { Parcelas(d, {-1}); },
     {"894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão",
      "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela anterior"}},
    {"V894_ParcelaNoDiaDaEmissaoPassa", Doc::NFe4, [](TNFe& d, Cenario&) { Parcelas(d, {0}); }, {}},
    {"V867_ParcelasForaDeOrdem", Doc::NFe4, [](TNFe& d, Cenario&) { Parcelas(d, {10, 5}); },
     {"867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela anterior"}},
    {"V867_ParcelasEmOrdemPassam", Doc::NFe4, [](TNFe& d, Cenario&) { Parcelas(d, {10, 10, 20, 20}); }, {}},
    {"V867_CadaParcelaAntesDaSeguinte", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // The second parcel falls before the issue and before the first one, and has lost its
       // number as well. Its three rejections follow in the order 857, 894, 867. A single parcel
       // due before the issue already gives the last two, as the first V894 case shows.
       Parcelas(d, {5, -1});
       d.Cobr.Dup.Items(1).nDup.clear();
     },
     {"857-Rejeição: Número da parcela inválido ou não informado",
      "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão",
      "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela anterior"}},
    {"V872_ParcelasSomamMenos", Doc::NFe4, [](TNFe& d, Cenario&) { d.Cobr.Dup.Items(0).vDup = m(9); },
     {"872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura"}},
    {"V872_SemParcelasPassa", Doc::NFe4, [](TNFe& d, Cenario&) { d.Cobr.Dup.Clear(); }, {}},
    {"V872_Em310Passa", Doc::NFe3, [](TNFe& d, Cenario&) { d.Cobr.Dup.Items(0).vDup = m(9); }, {}},

    // Authorised downloaders.
    {"V325_CPFAutorizado", Doc::NFe4, [](TNFe& d, Cenario&) { d.autXML.Items(1).CNPJCPF = u8("11144477736"); },
     {"325-Rejeição: CPF autorizado para download inválido"}},
    {"V323_CNPJAutorizadoCadaUm", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       // Two bad numbers around a good one: the rule goes on after its first failure, and two
       // equal messages both stay in the report.
       d.autXML.New().CNPJCPF = u8("11444777000162");
       d.autXML.New().CNPJCPF = kCnpjDestinatario;
       d.autXML.New().CNPJCPF = u8("11222333000182");
     },
     {"323-Rejeição: CNPJ autorizado para download inválido", "323-Rejeição: CNPJ autorizado para download inválido"}},

    // Items.
    {"V777_NCMIncompleto", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Prod.NCM = u8("2202 "); },
     {"777-Rejeição: Obrigatória a informação do NCM completo [nItem: 2]"}},
    {"V777_NCM00EServico", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       // For a service item "00" is a complete NCM, blanks around it do not count, and an empty
       // service code raises nothing.
       It(d, 4).Prod.NCM = u8(" 00 ");
       It(d, 4).Imposto.ISSQN.cListServ = u8(" ");
     }, {}},
    {"V383_CSOSN", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 1).Imposto.ICMS.CSOSN = dfe::csosn101; },
     {"383-Rejeição: NFC-e Item com CSOSN indevido [nItem: 1]"}},
    {"V766_CST", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 3).Imposto.ICMS.CST = dfe::cst30; },
     {"766-Rejeição: NFC-e Item com CST indevido [nItem: 3]"}},
    {"V774_NaoSomaNoTotal", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 3).Prod.IndTot = itNaoSomaTotalNFe; },
     {"774-Rejeição: NFC-e com indicador de item não participante do total [nItem: 3]",
      "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens",
      "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"V736_Veiculo", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 1).Prod.veicProd.chassi = u8("9BWZZZ377VT004251"); },
     {"736-Rejeição: NFC-e com grupo de Veículos novos [nItem: 1]"}},
    {"V737_Medicamento", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Prod.med.New(); },
     {"737-Rejeição: NFC-e com grupo de Medicamentos [nItem: 2]"}},
    {"V738_Arma", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Prod.arma.New(); },
     {"738-Rejeição: NFC-e com grupo de Armamentos [nItem: 2]"}},
    {"V348_RECOPI", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 1).Prod.nRECOPI = u8("12345678901234567890"); },
     {"348-Rejeição: NFC-e com grupo RECOPI [nItem: 1]"}},
    {"V740_Diferimento", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 1).Imposto.ICMS.CST = dfe::cst51; },
     {"766-Rejeição: NFC-e Item com CST indevido [nItem: 1]", "740-Rejeição: NFC-e com CST 51-Diferimento [nItem: 1]"}},
    {"V741_Partilha", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Imposto.ICMS.CST = dfe::cstPart90; },
     {"741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: 2]"}},
    {"V742_EnquadramentoIPI", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 1).Imposto.IPI.cEnq = u8("999"); },
     {"742-Rejeição: NFC-e com grupo do IPI [nItem: 1]"}},
    {"V742_AliquotaIPI", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 3).Imposto.IPI.pIPI = m(5); },
     {"742-Rejeição: NFC-e com grupo do IPI [nItem: 3]"}},
    {"V743_DespesaAduaneira", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 1).Imposto.II.vDespAdu = m(1); },
     {"743-Rejeição: NFC-e com grupo do II [nItem: 1]"}},
    {"V746_PISST", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Imposto.PISST.vBc = m(1); },
     {"746-Rejeição: NFC-e com grupo do PIS-ST [nItem: 2]"}},
    {"V749_COFINSST", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Imposto.COFINSST.qBCProd = m(1); },
     {"749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: 2]"}},
    {"V856_GLPSemValorDePartida", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       ComGLP(It(d, 1).Prod, 400);
       // Lower case is accepted as the unit, since 854 is not expected. The missing starting value
       // is then the only fault.
       It(d, 1).Prod.uTrib = u8("kg");
       It(d, 1).Prod.comb.vPart = Currency();
     },
     {"856-Rejeição: Campo valor de partida não preenchido para produto GLP [nItem: 1]"}},
    {"V856_GLPCompletoPassa", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       ComGLP(It(d, 1).Prod, 400);
       // The fixture's fuel has another unit, which alone would raise 854; with KG the complete
       // item passes.
       It(d, 1).Prod.uTrib = u8("KG");
     }, {}},
    {"V629_ValorComercialDifere", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 1).Prod.vUnCom = 45.92; },
     {"629-Rejeição: Valor do Produto difere do produto Valor Unitário de Comercialização e Quantidade Comercial [nItem: 1]"}},
    {"V629_UmCentavoPassa", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 1).Prod.vUnCom = 45.91; }, {}},
    {"V629_QuantidadeFracionadaPassa", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       TProd& p = It(d, 2).Prod;
       // 0.333 x 39.04 = 13.00032, which has to pass against the item's unchanged vProd.
       // Commercial and taxable pairs change together because rules 629 and 630 check them
       // separately.
       p.qCom = m(0.333);
       p.qTrib = m(0.333);
       p.vUnCom = 39.04;
       p.vUnTrib = 39.04;
     }, {}},
    {"V630_ValorTributavelDifere", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Prod.qTrib = m(2.01); },
     {"630-Rejeição: Valor do Produto difere do produto Valor Unitário de Tributação e Quantidade Tributável [nItem: 2]"}},
    {"V630_DevolucaoPassa", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       d.Ide.finNFe = fnDevolucao;
       // Without this swap the fixture's payments would raise 871 and hide what is tested: in a
       // return a wrong taxable unit value does not raise 630.
       d.pag.Clear();
       d.pag.New().tPag = fpSemPagamento;
       It(d, 1).Prod.vUnTrib = 20;
     }, {}},
    {"V528_ICMSDifereDaBaseVezesAliquota", Doc::Itens4, [](TNFe& d, Cenario&) { It(d, 1).Imposto.ICMS.pICMS = m(12.02); },
     {"528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: 1]"}},
    {"V528_UmCentavoPassa", Doc::Itens4, [](TNFe& d, Cenario&) { It(d, 1).Imposto.ICMS.pICMS = m(12.01); }, {}},
    {"V625_SuframaSemInscricao", Doc::Itens4, [](TNFe& d, Cenario&) { It(d, 5).Imposto.ICMS.motDesICMS = mdiSuframa; },
     {"625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: 5]"}},
    {"V530_ISSQNSemInscricaoMunicipal", Doc::Itens4, [](TNFe& d, Cenario&) { d.Emit.IM.clear(); },
     {"530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: 4]"}},
    {"V287_DigitoMunicipioISSQN", Doc::Itens3, [](TNFe& d, Cenario&) { It(d, 4).Imposto.ISSQN.cMunFG = 3550309; },
     {"287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: 4]"}},
    {"V611_GTINInvalido", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Prod.cEAN = u8("7891000315508"); },
     {"611-Rejeição: GTIN (cEAN) inválido [nItem: 2]"}},
    {"V882_PrefixoGTIN", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Prod.cEAN = u8("2000000000008"); },
     {"882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: 2]"}},
    {"V885_SemGTINTributavel", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Prod.cEANTrib = u8("SEM GTIN"); },
     {"885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: 2]"}},
    {"V612_GTINTributavelInvalido", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Prod.cEANTrib = u8("7891000315508"); },
     {"612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: 2]"}},
    {"V884_PrefixoGTINTributavel", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 2).Prod.cEANTrib = u8("2000000000008"); },
     {"884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: 2]"}},
    {"V886_SoGTINTributavel", Doc::NFCe, [](TNFe& d, Cenario&) { It(d, 1).Prod.cEANTrib = u8("7891000315507"); },
     {"886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: 1]"}},
    {"V889_SemGTIN", Doc::NFe4, [](TNFe& d, Cenario&) { It(d, 1).Prod.cEAN = u8(" "); },
     {"889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: 1]"}},
    {"V889_Em310Passa", Doc::NFe3, [](TNFe& d, Cenario&) { It(d, 1).Prod.cEAN.clear(); }, {}},
    {"V879_EscalaNaoRelevanteSemFabricante", Doc::Itens4, [](TNFe& d, Cenario&) { It(d, 2).Prod.indEscala = ieNaoRelevante; },
     {"879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante [nItem: 2]"}},
    {"V489_CNPJFabricante", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       It(d, 2).Prod.indEscala = ieNaoRelevante;
       // A manufacturer is given, which satisfies 879, but its check digits are wrong, which 489
       // reports.
       It(d, 2).Prod.CNPJFab = u8("11222333000182");
     },
     {"489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: 2]"}},
    {"V854_GLPForaDeQuilo", Doc::Itens4, [](TNFe& d, Cenario&) { ComGLP(It(d, 1).Prod, 400); },
     {"854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: 1]"}},
    {"V877_FabricacaoDepoisDaEmissao", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       ComRastro(It(d, 6).Prod, 400);
       // One minute after the issue is exactly the time of the check, so the manufacturing date is
       // held against the issue and not against the clock, whatever the message says.
       It(d, 6).Prod.rastro.Items(0).dFab = kEmissao.AdicionarSegundos(60);
     },
     {"877-Rejeição: Data de fabricação maior que a data de processamento [nItem: 6]"}},
    {"V870_ValidadeAntesDaFabricacao", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       ComRastro(It(d, 6).Prod, 400);
       // Earlier than the manufacturing date that ComRastro filled in, which itself is not after
       // the issue, so 877 stays quiet.
       It(d, 6).Prod.rastro.Items(0).dVal = DataHora(2023, 12, 31);
     },
     {"870-Rejeição: Data de validade incompatível com data de fabricação [nItem: 6]"}},
    {"V877_870_CadaLoteEmOrdem", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       ComRastro(It(d, 6).Prod, 400);
       // Called twice on purpose to give the item two batches.
       ComRastro(It(d, 6).Prod, 400);
       TRastroCollectionItem& r = It(d, 6).Prod.rastro.Items(0);
       // The first batch breaks both rules: made on 1 June, after the issue of 31 May, and
       // expiring on 1 May, before it was made. The second breaks only the expiry rule. The report
       // goes batch by batch, 877, 870, 870, and does not collect the batches under each rule.
       r.dFab = DataHora(2024, 6, 1);
       r.dVal = DataHora(2024, 5, 1);
       It(d, 6).Prod.rastro.Items(1).dVal = DataHora(2023, 1, 1);
     },
     {"877-Rejeição: Data de fabricação maior que a data de processamento [nItem: 6]",
      "870-Rejeição: Data de validade incompatível com data de fabricação [nItem: 6]",
      "870-Rejeição: Data de validade incompatível com data de fabricação [nItem: 6]"}},
    {"V873_MedicamentoSemRastro", Doc::Itens4, [](TNFe& d, Cenario&) { ComMedicamento(It(d, 7).Prod, 400); },
     {"873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade [nItem: 7]"}},
    {"V873_MedicamentoComRastroPassa", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       ComMedicamento(It(d, 7).Prod, 400);
       // The batch data is all that the previous case lacked.
       ComRastro(It(d, 7).Prod, 400);
     }, {}},
    {"V873_AmostraGratisPassa", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       ComMedicamento(It(d, 7).Prod, 400);
       // An item under CFOP 6922 needs no batch data, so the medicine passes without any.
       It(d, 7).Prod.CFOP = u8("6922");
     }, {}},
    {"V461_PercentualGLPEmOutroProduto", Doc::Itens4, [](TNFe& d, Cenario&) { It(d, 2).Prod.comb.pGNn = m(10); },
     {"461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP [nItem: 2]"}},
    {"V855_PercentuaisGLPNaoSomam100", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       ComGLP(It(d, 1).Prod, 400);
       It(d, 1).Prod.uTrib = u8("KG");
       // The smallest step the amount can hold is enough to leave the required 100, so the sum has
       // no tolerance. The unit is set to KG only to keep 854 quiet.
       It(d, 1).Prod.comb.pGNi = m(0.0001);
     },
     {"855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 [nItem: 1]"}},

    // After the items: the fuel flag and 772.
    {"V772_InterestadualNaMesmaUF", Doc::Itens4, [](TNFe& d, Cenario&) { InterestadualNaMesmaUF(d); },
     {"772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"}},
    {"V772_CombustivelDeOutraUFPassa", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       InterestadualNaMesmaUF(d);
       ComCombustivel(It(d, 1).Prod, 400);
       // A consumption state other than the issuer's SP is what sets the fuel flag and lifts rule
       // 772.
       It(d, 1).Prod.comb.UFcons = u8("RJ");
       ComCombustivel(It(d, 2).Prod, 400);  // consumed at home: the first item has set the flag
     }, {}},
    {"V772_CombustivelNoSegundoItemPassa", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       InterestadualNaMesmaUF(d);
       ComCombustivel(It(d, 2).Prod, 400);
       // The flag may come from any position in the list, not only from the first item.
       It(d, 2).Prod.comb.UFcons = u8("MG");
     }, {}},
    {"V772_CombustivelEm310NaoConta", Doc::Itens3,
     [](TNFe& d, Cenario&) {
       InterestadualNaMesmaUF(d);
       ComCombustivel(It(d, 1).Prod, 310);
       // The same fuel that lifts the rule in 4.00 has no effect here, so 772 still answers.
       It(d, 1).Prod.comb.UFcons = u8("RJ");
     },
     {"772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"}},
    {"V772_CombustivelNaUFDoEmitenteNaoConta", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       InterestadualNaMesmaUF(d);
       // The consumption state stays as the helper fills it, the issuer's own, and fuel consumed
       // at home does not lift the rule.
       ComCombustivel(It(d, 1).Prod, 400);
     },
     {"772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"}},

    // Totals against the items' sums.
    {"V531_TotalBC", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vBC = m(150.6701); },
     {"531-Rejeição: Total da BC ICMS difere do somatório dos itens"}},
    {"V531_ItemForaDoTotalNaoSoma", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       // Item 7 is worth 30.00: taken out of the total, it lowers the base from 150.67 to 120.67
       // and the products from 1241 to 1211. The note's own total can stay as it is, because this
       // import document is exempt from rule 610.
       It(d, 7).Prod.IndTot = itNaoSomaTotalNFe;
       d.Total.ICMSTot.vBC = m(120.67);
       d.Total.ICMSTot.vProd = m(1211);
     }, {}},
    {"V532_TotalICMS", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vICMS = m(15.7); },
     {"532-Rejeição: Total do ICMS difere do somatório dos itens"}},
    {"V795_TotalDesonerado", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vICMSDeson = Currency(); },
     {"795-Rejeição: Total do ICMS desonerado difere do somatório dos itens"}},
    {"V533_TotalBCST", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vBCST = m(7); },
     {"533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens"}},
    {"V534_TotalST", Doc::Itens3, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vST = m(0.51); },
     {"534-Rejeição: Total do ICMS-ST difere do somatório dos itens"}},
    {"V564_TotalProdutosUmCentavo", Doc::NFCe, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vProd = m(70.91); },
     {"564-Rejeição: Total do Produto / Serviço difere do somatório dos itens"}},
    {"V564_ToleranciaPassa", Doc::NFCe, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vProd = m(70.909); }, {}},
    {"V564_AjusteSomaServico", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       // In an adjustment note the service counts as a product: 1241 + 20 = 1261. The next case
       // gives the same total in a normal note and is refused.
       d.Ide.finNFe = fnAjuste;
       d.Total.ICMSTot.vProd = m(1261);
     }, {}},
    {"V564_ServicoForaDoTotalDeProdutos", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vProd = m(1261); },
     {"564-Rejeição: Total do Produto / Serviço difere do somatório dos itens"}},
    {"V535_TotalFrete", Doc::NFe4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vFrete = m(1); },
     {"535-Rejeição: Total do Frete difere do somatório dos itens"}},
    {"V536_TotalSeguro", Doc::NFe4, [](TNFe& d, Cenario&) { It(d, 1).Prod.vSeg = m(1); },
     {"536-Rejeição: Total do Seguro difere do somatório dos itens",
      "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"V537_TotalDesconto", Doc::NFCe, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vDesc = m(2.5); },
     {"537-Rejeição: Total do Desconto difere do somatório dos itens"}},
    {"V601_TotalII", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vII = m(14); },
     {"601-Rejeição: Total do II difere do somatório dos itens"}},
    {"V538_TotalIPI", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vIPI = m(5); },
     {"538-Rejeição: Total do IPI difere do somatório dos itens"}},
    {"V602_TotalPIS", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vPIS = m(22.75) + m(0.0001); },
     {"602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS"}},
    {"V603_TotalCOFINS", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vCOFINS = m(104.4); },
     {"603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS"}},
    {"V604_TotalOutros", Doc::NFCe, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vOutro = m(1); },
     {"604-Rejeição: Total do vOutro difere do somatório dos itens"}},
    {"V608_PISDoServico", Doc::Itens4, [](TNFe& d, Cenario&) { It(d, 4).Imposto.PIS.vPIS = m(0.13); },
     {"608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN"}},
    {"V609_COFINSDoServico", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ISSQNtot.vCOFINS = m(0.6); },
     {"609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN"}},
    {"V861_TotalFCP", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vFCP = Currency(); },
     {"861-Rejeição: Total do FCP difere do somatório dos itens"}},
    {"V862_TotalFCPST", Doc::NFe4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vFCPST = m(1); },
     {"862-Rejeição: Total do FCP ST difere do somatório dos itens"}},
    {"V862_NFCeNaoConfere", Doc::NFCe, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vFCPST = m(1); }, {}},
    {"V859_TotalFCPSTRetido", Doc::NFe4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vFCPSTRet = m(1); },
     {"859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos itens"}},
    {"V863_TotalIPIDevolvido", Doc::Itens4, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vIPIDevol = Currency(); },
     {"863-Rejeição: Total do IPI devolvido difere do somatório dos itens"}},
    {"V610_TotalDaNota", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       d.Total.ICMSTot.vNF = m(68.91);
       // The first payment rises by the same cent as the total: 50.01 + 23.90 - 68.91 leaves the
       // change at 5.00, so the payment rules have nothing to report.
       d.pag.Items(0).vPag = m(50.01);
     },
     {"610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"V610_ToleranciaPassa", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       // 0.009 above the true 68.90 is still accepted, while the full cent of the case before is
       // not.
       d.Total.ICMSTot.vNF = m(68.909);
       d.pag.Items(0).vPag = m(50.009);
     }, {}},
    {"V610_DesoneradoNaoDescontadoPassa", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // The relief stands in the item and in the total, and the note's value stays at 10.00. A
       // total without the deduction is accepted.
       It(d, 1).Imposto.ICMS.vICMSDeson = m(1);
       d.Total.ICMSTot.vICMSDeson = m(1);
     }, {}},
    {"V610_DesoneradoDescontadoPassa", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       It(d, 1).Imposto.ICMS.vICMSDeson = m(1);
       d.Total.ICMSTot.vICMSDeson = m(1);
       // The other accepted reading: 10 - 1 = 9. The second payment drops by the same amount so
       // that the change stays right.
       d.Total.ICMSTot.vNF = m(9);
       d.pag.Items(1).vPag = m(4);
     }, {}},
    {"V610_AlemDoDesonerado", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       It(d, 1).Imposto.ICMS.vICMSDeson = m(1);
       d.Total.ICMSTot.vICMSDeson = m(1);
       // 11 is neither the full 10 nor the reduced 9, so accepting two readings must not open the
       // rule to any other value.
       d.Total.ICMSTot.vNF = m(11);
       d.pag.Items(1).vPag = m(6);
     },
     {"610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"V610_ImportacaoNaoConfere", Doc::Itens4,
     [](TNFe& d, Cenario&) {
       // The items add up to 1401.27, yet a total of 1 passes: this document carries import tax,
       // and rule 610 does not check it. The payment follows the total to keep the payment rules
       // out.
       d.Total.ICMSTot.vNF = m(1);
       d.pag.Items(0).vPag = m(1);
     }, {}},
    {"V610_STFora_FaturamentoDireto", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // With direct billing the ST is not part of the note's value: item and ICMS total carry
       // 1.00, and vNF stays unchanged and passes.
       It(d, 1).Prod.veicProd.tpOP = toFaturamentoDireto;
       It(d, 1).Imposto.ICMS.vICMSST = m(1);
       d.Total.ICMSTot.vST = m(1);
     }, {}},
    {"V610_STDentroSemFaturamentoDireto", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       // The same ST without direct billing belongs in the note's value, so the unchanged vNF is
       // now 1.00 short.
       It(d, 1).Imposto.ICMS.vICMSST = m(1);
       d.Total.ICMSTot.vST = m(1);
     },
     {"610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"V685_TributosAproximados", Doc::NFCe, [](TNFe& d, Cenario&) { d.Total.ICMSTot.vTotTrib = m(6.3); },
     {"685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens"}},

    // Payments.
    {"V767_NFCe310PagamentosDiferem", Doc::NFCe, [](TNFe& d, Cenario&) { d.infNFe.Versao = 3.10; },
     {"767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal"}},
    {"V767_NFCe310PagamentosIguaisPassa", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       d.infNFe.Versao = 3.10;
       // In 3.10 the payments must equal the total with no regard to change: 45 + 23.90 = 68.90.
       // The fixture's 50.00 is over by the 5.00 of change and is refused in the case before.
       d.pag.Items(0).vPag = m(45);
     }, {}},
    {"V899_SemPagamentoUmaVez", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       // Both payments break the rule, but 899 is reported once, unlike 871, which answers for
       // each payment.
       d.pag.Items(0).tPag = fpSemPagamento;
       d.pag.Items(1).tPag = fpSemPagamento;
     },
     {"899-Rejeição: Informado incorretamente o campo meio de pagamento"}},
    {"V865_PagamentosMenores", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       d.pag.Items(0).vPag = m(40);
       // 40 + 23.90 = 63.90 stays below 68.90. The change is removed because a payment that is
       // short has none to give.
       d.pag.vTroco = Currency();
     },
     {"865-Rejeição: Total dos pagamentos menor que o total da nota"}},
    {"V866_PagamentosIguaisSemTrocoPassam", Doc::NFCe,
     [](TNFe& d, Cenario&) {
       d.pag.Items(0).vPag = m(45);
       // 45 + 23.90 meets the total of 68.90 exactly, and then no change is due and none need be
       // given.
       d.pag.vTroco = Currency();
     }, {}},
    {"V866_SemTroco", Doc::NFCe, [](TNFe& d, Cenario&) { d.pag.vTroco = Currency(); },
     {"866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota"}},
    {"V866_NFeSemTroco", Doc::NFe4, [](TNFe& d, Cenario&) { d.pag.vTroco = Currency(); },
     {"866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota"}},
    {"V869_TrocoErrado", Doc::NFCe, [](TNFe& d, Cenario&) { d.pag.vTroco = m(4.99); }, {"869-Rejeição: Valor do troco incorreto"}},
    {"V871_DevolucaoComPagamentoCadaUm", Doc::NFe4, [](TNFe& d, Cenario&) { d.Ide.finNFe = fnDevolucao; },
     {"871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento",
      "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento"}},
    {"V866_AjusteSemRegraDePagamento", Doc::NFe4,
     [](TNFe& d, Cenario&) {
       d.Ide.finNFe = fnAjuste;
       // A missing change raises 866 in a normal NF-e; an adjustment note is outside the payment
       // rules.
       d.pag.vTroco = Currency();
     }, {}},

    // Empty lists pass.
    {"ListasVaziasPassam", Doc::NFe3,
     [](TNFe& d, Cenario&) {
       d.Det.Clear();
       // The totals are reset along with the items, as sums over no items are zero and any total
       // left over would be refused.
       d.Total = TTotal();
       d.autXML.Clear();
       d.Cobr.Dup.Clear();
       d.Ide.NFref.Clear();
       d.Transp.Reboque.Clear();
     }, {}},
};
// clang-format on

class RegrasNegocioCasos : public RegrasNegocioBase, public ::testing::WithParamInterface<Caso> {};

TEST_P(RegrasNegocioCasos, RejeicoesComCodigoETexto) {
  const Caso& caso = GetParam();
  NotaFiscal& n = Nova(caso.doc);
  // The unchanged document must pass first; only then do the rejections below come from the
  // change. The second run also has to replace whatever the first one left.
  ASSERT_TRUE(n.ValidarRegrasdeNegocios()) << n.ErroRegrasdeNegocios().toStdString();
  // Starts from the time that SetUp gave the clock, so a case that leaves it alone keeps the same
  // instant.
  Cenario s{nfe->Configuracoes(), kEmissao.AdicionarSegundos(60)};
  caso.mudar(n.NFe(), s);
  // Comes after the change, so that the new key contains it. Cases that test the key itself skip
  // this step.
  if (!caso.manterChave) Rechavear(n.NFe());
  // Set only now, once the case has decided the time, and before the check reads the clock.
  Relogio(s.agora);
  const bool ok = n.ValidarRegrasdeNegocios();
  // The number is read after the change because the heading shows the note's present number, 124
  // in the case that alters it.
  EXPECT_EQ(n.ErroRegrasdeNegocios(), Relatorio(n.NFe().Ide.nNF, caso.esperadas));
  EXPECT_EQ(ok, caso.esperadas.empty());
}

INSTANTIATE_TEST_SUITE_P(Mudancas, RegrasNegocioCasos, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nome); });

// ----- the NFC-e's CFOP list

struct CasoCFOP {
  const char* nome;
  const char* cfop;
  // True when the code is on the list and the report must stay empty.
  bool passa;
};

void PrintTo(const CasoCFOP& c, std::ostream* os) { *os << c.nome; }

class RegrasNegocioCFOP : public RegrasNegocioBase, public ::testing::WithParamInterface<CasoCFOP> {};

TEST_P(RegrasNegocioCFOP, SoUmCodigoInteiroDaLista) {
  NotaFiscal& n = Nova(Doc::NFCe);
  // The CFOP is not part of the key, so the document needs no new key here.
  It(n.NFe(), 1).Prod.CFOP = u8(GetParam().cfop);
  EXPECT_EQ(n.ValidarRegrasdeNegocios(), GetParam().passa);
  EXPECT_EQ(n.ErroRegrasdeNegocios(),
            GetParam().passa ? QString() : Relatorio(123, {"725-Rejeição: NFC-e com CFOP inválido [nItem: 1]"}));
}

// The refused fragments guard against searching the list as one text: "510", "01", "5" and even
// "5101,5102" would be found inside a joined list. A dot is taken out before comparing, so "5.102"
// counts as 5102, while a comma is not.
INSTANTIATE_TEST_SUITE_P(Codigos, RegrasNegocioCFOP,
                         ::testing::Values(CasoCFOP{"Venda5102", "5102", true}, CasoCFOP{"ST5405", "5405", true},
                                           CasoCFOP{"Servico5933", "5933", true}, CasoCFOP{"Outras5949", "5949", true},
                                           CasoCFOP{"ComPonto", "5.102", true},
                                           CasoCFOP{"OutraUF6102", "6102", false},
                                           CasoCFOP{"Fragmento510", "510", false}, CasoCFOP{"Fragmento01", "01", false},
                                           CasoCFOP{"Fragmento5", "5", false}, CasoCFOP{"ComVirgula", "5101,5102", false},
                                           CasoCFOP{"Letras", "XXXX", false}, CasoCFOP{"Vazio", "", false}),
                         [](const auto& i) { return std::string(i.param.nome); });

// ----- the report, the document set

using RegrasNegocio = RegrasNegocioBase;

TEST_F(RegrasNegocio, RelatorioComCabecalhoEMensagensSeparadasPorCRLF) {
  NotaFiscal& n = Nova(Doc::NFCe);
  // A number other than the fixture's 123 proves that the heading is taken from the document. The
  // key is rebuilt at once, or 502 would join the report.
  n.NFe().Ide.nNF = 4567;
  Rechavear(n.NFe());
  // Two faults from distant parts of the document fix the order of the messages as well as the
  // separators.
  n.NFe().Ide.indFinal = cfNao;
  n.NFe().compra.xCont = u8("C-1");
  EXPECT_FALSE(n.ValidarRegrasdeNegocios());
  EXPECT_EQ(n.ErroRegrasdeNegocios(),
            u8("Erro(s) nas Regras de negócios da nota: 4567\r\n"
               "716-Rejeição: NFC-e em operação não destinada a consumidor final\r\n"
               "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)\r\n"));
  // The next run replaces the text; a pass leaves it empty.
  n.NFe().Ide.indFinal = cfConsumidorFinal;
  // A default group removes every purchase field at once.
  n.NFe().compra = TCompra();
  EXPECT_TRUE(n.ValidarRegrasdeNegocios());
  EXPECT_EQ(n.ErroRegrasdeNegocios(), QString());
}

TEST_F(RegrasNegocio, SoLeODocumentoEAConfiguracao) {
  NotaFiscal& n = Nova(Doc::Itens4);
  // A fault makes the check go through the refusing path too, where it writes its report.
  n.NFe().Total.ICMSTot.vBC = m(1);
  // A full copy, so that any field the check might alter is noticed, not just the ones a rule
  // reads.
  const TNFe antes = n.NFe();
  const QString xml = n.XMLOriginal();
  const auto conf = nfe->Configuracoes().WebServices().UF();
  EXPECT_FALSE(n.ValidarRegrasdeNegocios());
  EXPECT_TRUE(n.NFe() == antes);
  // The stored text must not be generated again: vBC was changed after Nova, and a new text would
  // show it.
  EXPECT_EQ(n.XMLOriginal(), xml);
  EXPECT_EQ(nfe->Configuracoes().WebServices().UF(), conf);
}

TEST_F(RegrasNegocio, ConjuntoJuntaCadaTextoUmaVez) {
  NotaFiscal& a = Nova(Doc::NFCe);
  NotaFiscal& b = Nova(Doc::NFCe);
  // The valid third document is not kept by reference; it is read later by its position, 2.
  Nova(Doc::NFe4);
  NotaFiscal& d = Nova(Doc::NFe4);
  a.NFe().Transp.vagao = u8("V1");
  b.NFe().Transp.vagao = u8("V1");  // the same number and fault: the same text
  d.NFe().Dest.xNome.clear();
  QString erros;
  // The set returns false when any document fails and gives the joined text through erros.
  EXPECT_FALSE(nfe->NotasFiscais().ValidarRegrasdeNegocios(erros));
  EXPECT_EQ(a.ErroRegrasdeNegocios(), b.ErroRegrasdeNegocios());
  // Each distinct report is followed by one line feed, on top of its own final CRLF. The repeated
  // report of b appears once and the valid document adds nothing.
  EXPECT_EQ(erros, a.ErroRegrasdeNegocios() + QLatin1Char('\n') + d.ErroRegrasdeNegocios() + QLatin1Char('\n'));
  EXPECT_EQ(nfe->NotasFiscais()[2].ErroRegrasdeNegocios(), QString());

  a.NFe().Transp.vagao.clear();
  b.NFe().Transp.vagao.clear();
  d.NFe().Dest.xNome = u8("CLIENTE");
  // erros still holds the text of the first run here; a run that passes has to empty it.
  EXPECT_TRUE(nfe->NotasFiscais().ValidarRegrasdeNegocios(erros));
  EXPECT_EQ(erros, QString());
}

TEST_F(RegrasNegocio, ChaveConfereComOsCampos) {
  NotaFiscal& n = Nova(Doc::NFe4);
  // The generated key must agree first, or the refusals below would prove nothing.
  EXPECT_TRUE(n.ChaveConfereComCampos());
  struct {
    const char* campo;
    // Applied one at a time to the same note. Year and month have separate rows because both come
    // from the one date field.
    void (*mudar)(TNFe&);
  } const casos[] = {
      {"cUF", [](TNFe& d) { d.Ide.cUF = 33; }},
      {"ano", [](TNFe& d) { d.Ide.dEmi = DataHora(2025, 5, 31, 14, 5, 9); }},
      {"mes", [](TNFe& d) { d.Ide.dEmi = DataHora(2024, 6, 1, 0, 0, 0); }},
      {"CNPJ", [](TNFe& d) { d.Emit.CNPJCPF = kCnpjDestinatario; }},
      {"modelo", [](TNFe& d) { d.Ide.modelo = 65; }},
      {"serie", [](TNFe& d) { d.Ide.serie = 2; }},
      {"numero", [](TNFe& d) { d.Ide.nNF = 1123; }},
      {"tpEmis", [](TNFe& d) { d.Ide.tpEmis = dfe::teContingencia; }},
      {"cNF", [](TNFe& d) { d.Ide.cNF = 47114712; }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    // The copy puts the note back after each row, so that one field differs at a time and a change
    // that went unnoticed cannot hide behind an earlier one.
    const TNFe original = n.NFe();
    c.mudar(n.NFe());
    EXPECT_FALSE(n.ChaveConfereComCampos());
    n.NFe() = original;
  }
  // Punctuation in the issuer's CNPJ and a day within the month do not matter.
  n.NFe().Emit.CNPJCPF = u8("11.222.333/0001-81");
  // The key holds only year and month, so another day of May 2024 still agrees.
  n.NFe().Ide.dEmi = DataHora(2024, 5, 1, 8, 0, 0);
  EXPECT_TRUE(n.ChaveConfereComCampos());
  // The check digit is rule 253's.
  n.NFe().infNFe.ID.chop(1);
  // Only the last digit is replaced, so the result is the same whichever digit stood there before.
  n.NFe().infNFe.ID += QLatin1Char('9');
  EXPECT_TRUE(n.ChaveConfereComCampos());
}

}  // namespace
