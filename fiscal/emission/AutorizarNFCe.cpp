// AutorizarNFCe: one NFC-e built from a sale's values, numbered, signed or
// sent, and handed back.
#include "fiscal/emission/AutorizarNFCe.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/emission/BalanceamentoNFCe.h"
#include "fiscal/emission/CodigoNumerico.h"
#include "fiscal/emission/NFCe.h"
#include "fiscal/emission/NumerosPendentesNFCe.h"
#include "fiscal/layouts/NFeDANFCeFortes.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NFeRecepcao.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/WebServicesNFe.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Format.h"
#include "shell/DailyLog.h"
#include "shell/DocumentoFiscalVenda.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"

using dfe::Currency;

namespace {

Currency moeda(double v) { return Currency::DeDouble(v); }

// Keeps the digits and reads them as an int, so "01310-100" gives 1310100, without its leading
// zero. Text with no digits, or with more than an int holds, gives 0.
int numeroOuZero(const QString& t) {
  bool ok = false;
  const int v = txt::ApenasDigitos(t).toInt(&ok);
  return ok ? v : 0;
}

// The ICMS codes the document knows, with their place in the layout's tables.
bool codigoICMS(const QString& texto, dfe::TvvnCSTIcms& cst, dfe::TvvnCSOSNIcms& csosn, bool& ehCSOSN) {
  // The two lists share no code, CST having two digits and CSOSN three, so the text alone decides
  // which table applies. Only the matching output is written; the other keeps what it had, and
  // ehCSOSN tells the caller which one to read. An unlisted text returns false with all three
  // outputs untouched.
  static const char* const kCST[] = {"00", "10", "20", "30", "40", "41", "45",
                                     "50", "51", "60", "70", "80", "81", "90"};
  static const char* const kCSOSN[] = {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
  bool ok = false;
  for (const char* c : kCST)
    if (texto == QLatin1String(c)) {
      cst = dfe::StrToCSTIcms(ok, texto);
      ehCSOSN = false;
      return ok;
    }
  for (const char* c : kCSOSN)
    if (texto == QLatin1String(c)) {
      csosn = dfe::StrToCSOSNIcms(ok, texto);
      ehCSOSN = true;
      return ok;
    }
  return false;
}

// The company or the terminal whose counter numbers this document.
struct Numeracao {
  // True only when the terminal's own row exists and its counter is in use. The name below may be
  // filled while this is false, so this flag, not the name, must decide which counter is touched.
  bool terminal = false;
  QString nome;
  int empresa = 0;
};

}  // namespace

// Increment and read are a single UPDATE with RETURNING, so two stations issuing at once do not
// both read the same old number. A null counter counts as 0, which makes the first number 1. An
// empty terminal name selects the company's counter.
int TomarNumeroNFCe(db::Connection& conexao, int empresa, const QString& terminal, int& serie) {
  auto q = NovaQuery(conexao);
  if (!terminal.isEmpty()) {
    q->SQL.setText(QStringLiteral("UPDATE TERMINAL SET NUMERO_NFCE = COALESCE(NUMERO_NFCE, 0) + 1 WHERE NOME = :NOM "
                                  "RETURNING NUMERO_NFCE, SERIE_NFCE"));
    q->ParamByName(QStringLiteral("NOM")).setAsString(terminal);
  } else {
    q->SQL.setText(QStringLiteral("UPDATE EMPRESAS SET NUMERO_NFCE = COALESCE(NUMERO_NFCE, 0) + 1 "
                                  "WHERE EMP_001 = :EMP RETURNING NUMERO_NFCE, SERIE_NFCE"));
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(empresa);
  }
  q->Open();
  // No row returned means no row was updated, so nothing was taken from a counter when this
  // raises.
  if (q->IsEmpty())
    throw std::runtime_error(
        QStringLiteral("Empresa emissora %1 não encontrada para numerar a NFC-e.").arg(empresa).toStdString());
  // A null series leaves the caller's value as it was; only a filled column replaces it.
  if (!q->FieldByName(QStringLiteral("SERIE_NFCE")).IsNull())
    serie = q->FieldByName(QStringLiteral("SERIE_NFCE")).AsInteger();
  return q->FieldByName(QStringLiteral("NUMERO_NFCE")).AsInteger();
}

namespace {

int TomarNumero(const Numeracao& n, int& serie) {
  return TomarNumeroNFCe(ConexaoPrincipal(), n.empresa, n.terminal ? n.nome : QString(), serie);
}

// A number the authority refused goes back only while no later one was
// taken; true when it went back.
bool DevolverNumero(const Numeracao& n, int numero) {
  try {
    // The condition on the current number makes this a compare and set: giving back 120 writes 119
    // only while the counter still reads 120. Once another sale has taken 121 no row matches, the
    // result is false, and the caller has to record the gap instead.
    int linhas = 0;
    if (n.terminal)
      linhas = ExecutarSQLParametros(ConexaoPrincipal(),
                                     QStringLiteral("UPDATE TERMINAL SET NUMERO_NFCE = :ANTERIOR WHERE NOME = :NOM "
                                                    "AND NUMERO_NFCE = :NUMERO"),
                                     {numero - 1, n.nome, numero});
    else
      linhas = ExecutarSQLParametros(ConexaoPrincipal(),
                                     QStringLiteral("UPDATE EMPRESAS SET NUMERO_NFCE = :ANTERIOR WHERE EMP_001 = :EMP "
                                                    "AND NUMERO_NFCE = :NUMERO"),
                                     {numero - 1, n.empresa, numero});
    return linhas > 0;
  } catch (const std::exception& e) {
    // A database failure is logged and answered as "not returned", so it does not hide the error
    // that led here and the number still gets recorded by the caller.
    GravarLogDiario(QStringLiteral("NFC-e: número %1 não devolvido: %2").arg(numero).arg(QString::fromUtf8(e.what())),
                    1);
    return false;
  }
}

Numeracao NumeracaoDoEmissor(int empresa) {
  Numeracao n;
  n.empresa = empresa;
  if (LerNfceConfigTerminal()) {
    n.nome = NomeTerminal();
    auto q = NovaQuery(ConexaoPrincipal());
    q->SQL.setText(QStringLiteral("SELECT 1 FROM TERMINAL WHERE NOME = :NOM"));
    q->ParamByName(QStringLiteral("NOM")).setAsString(n.nome);
    q->Open();
    // A terminal without its row numbers by the company, never from 1 again.
    n.terminal = !q->IsEmpty();
  }
  return n;
}

QString textoResultado(const vvnNFe::TProcNFe& p) {
  return QStringLiteral("Motivo: ") + p.xMotivo + QStringLiteral("\r\nMensagem: ") + p.xMsg + QStringLiteral("(") +
         QString::number(p.cMsg) + QStringLiteral(")\r\nProtocolo: ") + p.nProt;
}

}  // namespace

// Length alone decides: 13 characters go out as they are, and anything else, an empty code
// included, becomes the layout's literal for an item without a barcode.
QString GTINNFCe(const QString& ean) { return ean.size() == 13 ? ean : QStringLiteral("SEM GTIN"); }

// Codes outside the list, such as 10, fall to fpOutro, for which PagamentosNFCe also writes a
// description. Codes 11 and 17 both become the instant payment.
vvnNFe::TvvnFormaPagamento FormaPagamentoNFCe(int formaPagto) {
  using namespace vvnNFe;
  switch (formaPagto) {
    case 1: return fpDinheiro;
    case 2: return fpCheque;
    case 3: return fpCartaoCredito;
    case 4: return fpCartaoDebito;
    case 5: return fpCreditoLoja;
    case 6: return fpValeAlimentacao;
    case 7: return fpValeRefeicao;
    case 8: return fpValePresente;
    case 9: return fpValeCombustivel;
    case 11:
    case 17: return fpPagamentoInstantaneo;
    case 19: return fpProgramaFidelidade;
    default: return fpOutro;
  }
}

vvnNFe::TvvnBandeiraCartao BandeiraNFCe(int indice) {
  using namespace vvnNFe;
  // The position is the stored index less one: 1 is bcMasterCard, 6 is bcOutros and 22 is
  // bcTicket. Inserting a brand in the middle would shift the ones after it, so new ones belong at
  // the end.
  static const TvvnBandeiraCartao kBandeiras[] = {
      bcMasterCard, bcVisa,     bcAmericanExpress, bcElo,         bcHipercard, bcOutros,  bcSorocred, bcAura,
      bcCabal,      bcAlelo,    bcBanesCard,       bcDiscover,    bcGoodCard,  bcGreenCard, bcHiper,  bcMaxVan,
      bcPolicard,   bcRedeCompras, bcSodexo,       bcValeCard,    bcVR,        bcTicket};
  // The range test also catches the -1 that PagamentosNFCe passes when it has no lookup function.
  if (indice < 1 || indice > static_cast<int>(std::size(kBandeiras))) return bcOutros;
  return kBandeiras[indice - 1];
}

void PagamentosNFCe(vvnNFe::TNFe& nfe, const std::vector<PagamentoNFCe>& pagamentos, Currency totalTroco,
                    const std::function<int(int)>& bandeira) {
  using namespace vvnNFe;
  // The group is rebuilt from nothing, so calling this twice on one note does not double the
  // payments. The note's total must already be filled in, because the cash case reads it.
  nfe.pag.Clear();
  const Currency vNF = nfe.Total.ICMSTot.vNF;
  for (const PagamentoNFCe& p : pagamentos) {
    TpagCollectionItem& pag = nfe.pag.New();
    pag.tPag = FormaPagamentoNFCe(p.formaPagto);
    pag.vPag = p.valor;
    if (pag.tPag == fpSemPagamento || pag.tPag == fpOutro) pag.xPag = QStringLiteral("Outros");
    const bool cartao = pag.tPag == fpCartaoCredito || pag.tPag == fpCartaoDebito;
    if (cartao || pag.tPag == fpPagamentoInstantaneo) pag.tpIntegra = dfe::tiPagNaoIntegrado;
    if (cartao || pag.tPag == fpValeAlimentacao || pag.tPag == fpValeRefeicao)
      pag.tBand = BandeiraNFCe(bandeira ? bandeira(p.IdForma) : -1);
    if (pag.tPag == fpDinheiro) {
      if (totalTroco > Currency()) {
        // The change handed back is added to the cash entry, because vPag is what the customer
        // gave and vTroco states the change apart: 90 kept with 10 of change goes out as vPag 100
        // and vTroco 10.
        pag.vPag = p.valor + totalTroco;
      } else if (pag.vPag > vNF) {
        totalTroco = pag.vPag - vNF;
        pag.vPag = vNF;
      }
    }
  }
  nfe.pag.vTroco = totalTroco;
}

double CalcularICMSNFCe(const QString& cst, double aliquota, double base, double reducao) {
  // Codes outside this list give 0 whatever rate and base are passed. The comparison is on the
  // exact text, so "00" and "0" are separate entries.
  static const char* const kComValor[] = {"00", "20", "90", "0", "101"};
  if (std::none_of(std::begin(kComValor), std::end(kComValor), [&](const char* c) { return cst == QLatin1String(c); }))
    return 0;
  // The reduction is a percentage and applies to these two codes alone: with "20", rate 18, base
  // 100 and reduction 10, the base becomes 90 and the result 16.20. With "00" the same call
  // ignores the reduction and gives 18.00.
  if (cst == QLatin1String("20") || cst == QLatin1String("90")) base = base * (1 - reducao / 100);
  double valor = aliquota / 100 * base;
  // A positive tax below one cent is raised to a cent before rounding: 18 percent of 0.02 is
  // 0.0036, which would otherwise round to zero.
  if (valor > 0 && valor < 0.01) valor = 0.01;
  return txt::Arredondar(valor, 2);
}

AutorizarNFCe::AutorizarNFCe() : FVUVeNFe(std::make_unique<TNFCe>()) {}

AutorizarNFCe::~AutorizarNFCe() {
  if (FVUVeNFe) FVUVeNFe->NotasFiscais().Clear();
}

void AutorizarNFCe::addProduto(ProdutoNFCe p) {
  // The defaults apply only when origin and code are both missing, and then replace the whole tax
  // block, including any CFOP, NCM and CEST the caller supplied. A product with just one of them
  // missing is stored as given, and Preencher deals with the gap.
  if (p.ICMS_Origem.isEmpty() && p.ICMS_CSTCSOSN.isEmpty()) {
    p.CFOP = QStringLiteral("5102");
    p.NCM = QStringLiteral("21069090");
    p.CEST = QStringLiteral("1710100");
    p.ICMS_Origem = QStringLiteral("0");
    p.ICMS_CSTCSOSN = QStringLiteral("102");
    p.ICMS_vBC = p.ICMS_Perc = p.ICMS_Valor = Currency();
    p.PIS_CST = p.COFINS_CST = QStringLiteral("49");
    p.PIS_vBC = p.PIS_Perc = p.PIS_Valor = Currency();
    p.COFINS_vBC = p.COFINS_Perc = p.COFINS_Valor = Currency();
  }
  aProdutos.push_back(std::move(p));
}

void AutorizarNFCe::addTotais(Currency desc, Currency acresc, Currency lei12741, Currency total, Currency estadual,
                              Currency federal, Currency municipal, bool modoDelivery) {
  descSubtotal = desc;
  acrescSubtotal = acresc;
  vLei12741 = lei12741;
  totalVenda = total;
  vTribEst = estadual;
  vTribFed = federal;
  vTribMun = municipal;
  // With a total of 100, a surcharge of 10 and a discount of 5 the note is 110, or 105 in delivery
  // mode, the only one in which the discount is taken off here. Preencher writes the discount to
  // vDesc in both.
  totalNota = totalVenda + acrescSubtotal;
  if (modoDelivery) totalNota = totalVenda + acrescSubtotal - descSubtotal;
}

void AutorizarNFCe::addLocalEntrega(const QString& logr, const QString& num, const QString& compl_,
                                    const QString& bai, const QString& mun, const QString& uf,
                                    const QString& codMun) {
  // The address is taken whole or not at all: one blank among these five fields discards the
  // others too. The complement and the city code are optional and do not count.
  const bool incompleto = logr.trimmed().isEmpty() || num.trimmed().isEmpty() || bai.trimmed().isEmpty() ||
                          mun.trimmed().isEmpty() || uf.trimmed().isEmpty();
  if (incompleto) {
    logradouro = numero = complemento = bairro = municipio = estado = cod_municipio = QString();
  } else {
    logradouro = logr;
    numero = num;
    complemento = compl_;
    bairro = bai;
    municipio = mun;
    estado = uf;
    cod_municipio = codMun;
  }
  // Applies after an incomplete address, so the state can be filled while the rest is empty. That
  // is why Preencher tests the street, not the state, before writing an address. The issuer's
  // state must be set before this call for the fallback to work.
  if (estado.isEmpty()) estado = emit_uf;
}

Currency AutorizarNFCe::TotalProdutos() const {
  Currency t;
  for (const ProdutoNFCe& p : aProdutos) t += p.total_item;
  return t;
}

// Fills one freshly added note from the values gathered by the add methods. The number and series
// must already be in numero_nfce and serie_nfce, since the random code and the identification read
// them. The items come first because their sums feed the totals, and the payments come last
// because they read the note's total.
void AutorizarNFCe::Preencher(vvnNFe::TNFe& nfe, bool em_contingencia, int pIdVenda, int pIdEmpEmissao) {
  using namespace vvnNFe;
  const QDateTime agora = app::agora();
  // The clock is read once, so the numeric code, the issue time, the exit time and the contingency
  // time agree even around midnight.
  const dfe::DataHora dh = dfe::DataHora::DeQDateTime(agora);
  TIde& ide = nfe.Ide;
  ide.cNF = GerarCodigoNumerico(agora.date().month(), agora.date().day(), numero_nfce);
  ide.natOp = QStringLiteral("VENDA");
  ide.indPag = ipVista;
  ide.modelo = 65;
  ide.serie = serie_nfce;
  ide.nNF = numero_nfce;
  ide.dEmi = dh;
  ide.dSaiEnt = dh;
  ide.tpNF = dfe::tnSaida;
  ide.indIntermed = iiSemOperacao;
  // An offline document has to state when the contingency began and why; a normal one leaves both
  // fields alone.
  if (em_contingencia) {
    ide.tpEmis = dfe::teOffLine;
    ide.dhCont = dh;
    ide.xJust = FVUVeNFe->justificativa_contingencia;
  } else {
    ide.tpEmis = dfe::teNormal;
  }
  // The value 1 selects the test environment and any other selects production. This is the reverse
  // of the layout's own numbering, where 1 is production, so the setting must not be copied into
  // tpAmb directly.
  ide.tpAmb = FVUVeNFe->iAmbiente == 1 ? dfe::taHomologacao : dfe::taProducao;
  ide.cUF = dfe::SiglaUFToCodigoUF(emit_uf);
  ide.cMunFG = numeroOuZero(emit_cod_municip);
  ide.finNFe = fnNormal;
  ide.tpImp = dfe::tiNFCe;
  ide.indFinal = cfConsumidorFinal;
  ide.indPres = pcPresencial;

  // The technical responsible: its CSRT is a secret, read deciphered and
  // handed only to the writer.
  auto& conf = FVUVeNFe->Configuracoes();
  conf.RespTec().setIdCSRT(frmmenu().LerString(QStringLiteral("RESPTEC_IDCSRT"), QString()).trimmed().toInt());
  conf.RespTec().setCSRT(LerSegredoConfiguracao(QStringLiteral("RESPTEC_HASHCSRT")).trimmed());
  {
    auto q = NovaQuery(ConexaoPrincipal());
    q->SQL.setText(QStringLiteral(
        "SELECT RESPTEC_CNPJ, RESPTEC_CONTATO, RESPTEC_EMAIL, RESPTEC_FONE FROM EMPRESAS WHERE EMP_001 = :EMP"));
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(pIdEmpEmissao);
    q->Open();
    if (!q->IsEmpty()) {
      nfe.infRespTec.CNPJ = txt::ApenasDigitos(q->FieldByName(QStringLiteral("RESPTEC_CNPJ")).AsString());
      nfe.infRespTec.xContato = q->FieldByName(QStringLiteral("RESPTEC_CONTATO")).AsString();
      nfe.infRespTec.email = q->FieldByName(QStringLiteral("RESPTEC_EMAIL")).AsString();
      nfe.infRespTec.fone = txt::ApenasDigitos(q->FieldByName(QStringLiteral("RESPTEC_FONE")).AsString());
    }
  }

  TEmit& e = nfe.Emit;
  e.CNPJCPF = txt::ApenasDigitos(emit_CNPJ);
  e.IE = txt::ApenasDigitos(emit_InscEst);
  e.IEST.clear();
  e.xNome = emit_razao_social;
  e.xFant = emit_fantasia;
  e.EnderEmit.fone = txt::ApenasDigitos(emit_fone);
  e.EnderEmit.CEP = numeroOuZero(emit_cep);
  e.EnderEmit.xLgr = emit_logradouro;
  e.EnderEmit.nro = emit_numero;
  // The layout limits the complement to 60 characters, and longer text would fail the schema
  // validation in transmitir.
  e.EnderEmit.xCpl = emit_complemento.left(60);
  e.EnderEmit.xBairro = emit_bairro;
  e.EnderEmit.cMun = numeroOuZero(emit_cod_municip);
  e.EnderEmit.xMun = emit_cidade;
  e.EnderEmit.UF = emit_uf;
  e.EnderEmit.cPais = 1058;
  e.EnderEmit.xPais = QStringLiteral("BRASIL");
  // A company without its regime issues as Simples Nacional.
  e.CRT = static_cast<TvvnCRT>(std::clamp(emit_RegTrib - 1, 0, 3));

  TDest& d = nfe.Dest;
  QString doc = dest_CNPJCPF;
  // The document typed for this note wins; the one kept with the sale is looked up only when none
  // was given.
  if (doc.isEmpty()) BuscarCpfClienteVenda(pIdVenda, doc);
  d.CNPJCPF = txt::ApenasDigitos(doc);
  d.indIEDest = dfe::inNaoContribuinte;
  d.IE.clear();
  d.ISUF.clear();
  d.xNome = dest_Nome;
  const int canal = BuscarCanalVenda(pIdVenda);
  // The consumer's address needs the consumer's document; orders of the
  // online channels carry none.
  if (canal != 1 && canal != 2 && !d.CNPJCPF.isEmpty() && !logradouro.isEmpty()) {
    d.EnderDest.fone.clear();
    d.EnderDest.xLgr = logradouro;
    d.EnderDest.nro = numero;
    d.EnderDest.xCpl = complemento.left(60);
    d.EnderDest.xBairro = bairro;
    if (!cod_municipio.isEmpty()) d.EnderDest.cMun = numeroOuZero(cod_municipio);
    d.EnderDest.xMun = municipio;
    d.EnderDest.UF = estado;
    d.EnderDest.cPais = 1058;
    d.EnderDest.xPais = QStringLiteral("BRASIL");
  }

  Currency totalBCIcms, totalIcms, totalpis, totalcofins;
  int nItem = 0;
  for (const ProdutoNFCe& p : aProdutos) {
    TDetCollectionItem& det = nfe.Det.New();
    TProd& prod = det.Prod;
    prod.nItem = ++nItem;
    prod.cProd = p.codigo;
    prod.cEAN = prod.cEANTrib = GTINNFCe(p.EAN);
    prod.xProd = p.descricao;
    prod.NCM = p.NCM;
    prod.EXTIPI.clear();
    prod.CFOP = p.CFOP;
    // The commercial and the taxable unit are treated as the same, so unit, quantity and unit
    // price are written to both sets of fields and must stay in step.
    prod.uCom = prod.uTrib = p.unidade;
    prod.qCom = prod.qTrib = p.quantidade;
    prod.vUnCom = prod.vUnTrib = p.unitario.ToDouble();
    prod.vProd = p.total_item;
    // The whole surcharge goes to the first item, so the items add up to the total's vOutro
    // without rounding remainders: 10 over three items goes out as 10, 0 and 0.
    prod.vOutro = nItem == 1 ? acrescSubtotal : Currency();
    // An item with a zero unit price carries no discount, even if one was recorded for it.
    prod.vDesc = (p.unitario != Currency() && p.descto != Currency()) ? p.descto : Currency();
    prod.CEST = p.CEST;
    det.Imposto.vTotTrib = p.vTrib12741;

    TICMS& icms = det.Imposto.ICMS;
    const QString cstTexto = p.ICMS_CSTCSOSN.isEmpty() ? QStringLiteral("102") : p.ICMS_CSTCSOSN;
    bool ok = false;
    const dfe::TvvnOrigemMercadoria orig = dfe::StrToOrigemMercadoria(ok, p.ICMS_Origem);
    static const QString kOrigens = QStringLiteral("012345678");
    // The length test is needed because contains looks for a substring: "12" and the empty text
    // would both be found in the list. An unknown origin shows a message and the build continues.
    if (ok && p.ICMS_Origem.size() == 1 && kOrigens.contains(p.ICMS_Origem))
      icms.orig = orig;
    else
      frmmenu().MostrarMensagem(QStringLiteral("Origem do Produto não cadastrado [") + p.ICMS_Origem +
                                QStringLiteral("]."));
    bool ehCSOSN = false;
    if (!codigoICMS(cstTexto, icms.CST, icms.CSOSN, ehCSOSN))
      frmmenu().MostrarMensagem(QStringLiteral("CST/CSOSN do Produto não cadastrado [") + cstTexto +
                                QStringLiteral("]."));
    icms.pICMS = p.ICMS_Perc;
    // An item without ICMS value reports a zero base. The total below adds this adjusted base, not
    // the product's own, so the note's total agrees with its items.
    icms.vBC = p.ICMS_Valor != Currency() ? p.ICMS_vBC : Currency();
    icms.vICMS = p.ICMS_Valor;
    totalBCIcms += icms.vBC;
    totalIcms += p.ICMS_Valor;

    TPIS& pis = det.Imposto.PIS;
    // The result flag is not tested for PIS and COFINS because transmitir has already refused
    // unlisted codes, before any number was taken.
    pis.CST = dfe::StrToCstPis(ok, p.PIS_CST);
    pis.vBC = p.PIS_vBC;
    pis.pPIS = p.PIS_Perc;
    pis.vPIS = p.PIS_Valor;
    totalpis += p.PIS_Valor;
    TCOFINS& cof = det.Imposto.COFINS;
    cof.CST = dfe::StrToCstCofins(ok, p.COFINS_CST);
    cof.vBC = p.COFINS_vBC;
    cof.pCOFINS = p.COFINS_Perc;
    cof.vCOFINS = p.COFINS_Valor;
    totalcofins += p.COFINS_Valor;
  }

  TICMSTot& t = nfe.Total.ICMSTot;
  t.vBC = totalBCIcms;
  t.vICMS = totalIcms;
  t.vProd = TotalProdutos();
  t.vDesc = descSubtotal;
  t.vPIS = totalpis;
  t.vCOFINS = totalcofins;
  t.vOutro = acrescSubtotal;
  t.vNF = totalNota;
  t.vTotTrib = vLei12741;
  nfe.Transp.modFrete = mfSemFrete;

  // Must stay after vNF is assigned, since the cash case compares the payment with it.
  PagamentosNFCe(nfe, aPagto, totalTroco, [](int idForma) { return BuscarBandeiraFormaPagamento(idForma); });

  QString mensagemFiscal;
  BuscarMensagemFiscal(mensagemFiscal);
  nfe.InfAdic.infCpl = infAdicCFe;
  if (!mensagemFiscal.isEmpty()) nfe.InfAdic.infCpl += QStringLiteral("\n") + mensagemFiscal;
  nfe.InfAdic.infAdFisco.clear();
  // Notes issued in this state also name the accountant among those allowed to fetch the XML. A
  // configured number of fourteen zeros is replaced by the issuer's own.
  if (emit_uf == QLatin1String("BA")) {
    QString contador = txt::ApenasDigitos(frmmenu().LerString(QStringLiteral("CONTADOR_CPF"), QString()));
    if (contador == QLatin1String("00000000000000")) contador = e.CNPJCPF;
    nfe.autXML.New().CNPJCPF = contador;
  }
}

// Checks the products, configures the component, takes a number, then builds, signs and validates
// the document. In contingency it ends there with a locally saved file; otherwise it sends and
// interprets the answer. Once a number is taken, each handled failure first settles what becomes
// of it (returned, recorded as pending, or left as used) and then raises.
ResultadoNFCe AutorizarNFCe::transmitir(bool em_contingencia, bool pModuloMesas, double pValorDescontoTotal,
                                        int pIdVenda, int pIdEmpEmissao, bool& finalizacaoDelivery) {
  using namespace vvnNFe;
  // A PIS or COFINS code the layout does not list stops before a number is taken.
  for (const ProdutoNFCe& p : aProdutos) {
    bool ok = false;
    dfe::StrToCstPis(ok, p.PIS_CST);
    if (!ok)
      throw std::runtime_error(
          (QStringLiteral("PIS CST do Produto não cadastrado [") + p.PIS_CST + QStringLiteral("].")).toStdString());
    dfe::StrToCstCofins(ok, p.COFINS_CST);
    if (!ok)
      throw std::runtime_error((QStringLiteral("COFINS CST do Produto não cadastrado [") + p.COFINS_CST +
                                QStringLiteral("].")).toStdString());
  }

  TNFCe& nfce = *FVUVeNFe;
  nfce.NotasFiscais().Clear();
  // The profile goes in first and the time zone, folder and certificate below are laid over it, so
  // these lines should not be moved above it.
  nfce.AplicarPerfilAutorizacao();
  // The offset is fixed by hand, so the times in the document do not depend on the zone detected
  // on the computer.
  nfce.Configuracoes().WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
  nfce.Configuracoes().WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
  if (em_contingencia) nfce.Configuracoes().Arquivos().PathNFe = nfce.path_contingencia;
  // Company 1 goes on with the certificate and security code already configured.
  if (pIdEmpEmissao > 1) {
    // Another company issues: its certificate and security code sign.
    QString pfx, senha, serieCert, idCSC, csc;
    CarregarCertificadoNFCe(pfx, senha, serieCert, idCSC, csc, pIdEmpEmissao);
    nfce.Configuracoes().Certificados().setArquivoPFX(pfx);
    nfce.Configuracoes().Certificados().setSenha(senha.toUtf8());
    nfce.Configuracoes().Certificados().setNumeroSerie(serieCert);
    nfce.Configuracoes().Geral().setIdCSC(idCSC);
    nfce.Configuracoes().Geral().setCSC(csc);
    // Both local texts are overwritten once handed over, so nothing below may read them.
    senha.fill(QChar(0));
    csc.fill(QChar(0));
  }
  AplicarPreparoNFCe(nfce);

  const Numeracao numeracao = NumeracaoDoEmissor(pIdEmpEmissao);
  const QString terminal = numeracao.terminal ? numeracao.nome : QString();
  ResultadoNFCe r;

  // Builds the document with the number taken, balanced, with NFCE.XML as generated.
  auto montar = [&](int numeroDocumento) -> NotaFiscal& {
    // The number has to be stored before Preencher runs, which reads it from the field. Clearing
    // the list keeps a single note in it on a second attempt, which is what the later Items(0)
    // calls count on.
    numero_nfce = numeroDocumento;
    nfce.NotasFiscais().Clear();
    NotaFiscal& n = nfce.NotasFiscais().Add();
    Preencher(n.NFe(), em_contingencia, pIdVenda, pIdEmpEmissao);
    // Balancing works on the filled note and has to come before GerarNFe, or the XML would carry
    // the figures from before the adjustment.
    BalancearNFCeAutorizacao(nfce, pIdVenda, pModuloMesas, moeda(pValorDescontoTotal), finalizacaoDelivery);
    nfce.NotasFiscais().GerarNFe();
    QFile f(app::resolve(QStringLiteral("NFCE.XML")));
    // The copy on disk is a convenience: if the file cannot be opened, the issue goes on without
    // it.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(n.XMLOriginal().toUtf8());
    return n;
  };

  // The number: the one an attempt of this sale left without reaching the
  // authority, else the next of the counter.
  NumeroPendenteNFCe retomado;
  bool deRetomada = false;
  auto tomar = [&]() {
    deRetomada = TomarNumeroPendenteDaVenda(ConexaoPrincipal(), numeracao.empresa, terminal, pIdVenda, retomado);
    if (!deRetomada) return TomarNumero(numeracao, serie_nfce);
    // A number taken again keeps the series it was first taken with, which may differ from the
    // counter's present one. The counter itself does not move.
    serie_nfce = retomado.serie;
    GravarLogDiario(QStringLiteral("NFC-e: a venda %1 usa de novo o número %2 da série %3, que não chegou à SEFAZ.")
                        .arg(pIdVenda)
                        .arg(retomado.numero)
                        .arg(retomado.serie),
                    0);
    return retomado.numero;
  };
  // A number that gives no document: back to the counter while it is still
  // the last one taken (or, taken again, back to its list), else recorded to
  // be voided. `livre` says the authority holds no document of that number,
  // so the sale's next NFC-e may take it.
  auto semDocumento = [&](int numero, const QString& motivo, bool devolver, bool livre) {
    // If 120 fails and the counter still reads 120, it returns to 119 and nothing is recorded. If
    // 121 is already out, 120 is registered with its reason instead. A number that came from the
    // pending list skips the counter and goes back to that list.
    if (devolver && !deRetomada && DevolverNumero(numeracao, numero)) return;
    NumeroPendenteNFCe p;
    p.empresa = numeracao.empresa;
    p.terminal = terminal;
    p.serie = serie_nfce;
    p.numero = numero;
    p.venda = pIdVenda;
    p.motivo = motivo;
    p.reaproveitavel = livre;
    RegistrarNumeroPendenteNFCe(ConexaoPrincipal(), p);
  };
  auto erroDe = [](const std::exception& e) { return QString::fromUtf8(e.what()); };

  int numeroDocumento = tomar();
  if (em_contingencia) {
    // Nothing is sent here: the document is signed, checked and saved locally. Any failure in
    // these steps releases the number as free for this sale, then passes the original exception
    // on.
    try {
      NotaFiscal& n = montar(numeroDocumento);
      nfce.NotasFiscais().Assinar();
      nfce.NotasFiscais().Validar();
      n.GravarXML();
      r.xml = n.XMLAssinado();
      r.chave = n.NumID();
    } catch (const std::exception& e) {
      semDocumento(numeroDocumento, QStringLiteral("documento não emitido: ") + erroDe(e), true, true);
      throw;
    }
    r.codigoRetorno = 0;
    r.mensagem = QStringLiteral("NFC-e emitida em contingência.");
  } else {
    bool reenviado = false;
    // Runs at most twice: the single continue below requires reenviado to be false and sets it
    // first. Leaving by break means the document is authorised.
    for (;;) {
      // A document that cannot be signed or fails its schema never left this
      // computer: its number goes back.
      try {
        montar(numeroDocumento);
        nfce.NotasFiscais().Assinar();
        nfce.NotasFiscais().Validar();
      } catch (const std::exception& e) {
        semDocumento(numeroDocumento, QStringLiteral("documento não emitido: ") + erroDe(e), true, true);
        throw;
      }
      NotaFiscal& n = nfce.NotasFiscais().Items(0);
      QString falha;
      // An exception here does not settle the outcome, because it may come after the authority has
      // answered. Its text is kept and the status codes below decide.
      try {
        nfce.Enviar(QStringLiteral("1"), false, true, false);
      } catch (const std::exception& e) {
        falha = erroDe(e);
      }
      // The note's own status is preferred and the service's is the fallback; zero or less from
      // both means there was no usable answer.
      const int cStat = n.cStat() > 0 ? n.cStat() : nfce.WebServices().Enviar().cStat();
      // Tested before the failure text, so an authorised document is accepted even if the send
      // raised afterwards.
      if (AutorizadaNFCe(cStat)) break;
      if (falha.isEmpty()) falha = n.Msg().isEmpty() ? QStringLiteral("NFC-e não autorizada.") : n.Msg();
      const QString chave = n.NumID();
      GravarLogDiario(QStringLiteral("NFC-e %1 (chave %2) não autorizada: %3").arg(numeroDocumento).arg(chave, falha),
                      1);
      r.codigoRetorno = cStat > 0 ? cStat : -1;
      if (DenegadaNFCe(cStat)) {
        // The authority registered the document as denied: its number is used.
        GravarLogDiario(QStringLiteral("NFC-e %1 denegada (%2): o número fica usado.").arg(numeroDocumento).arg(cStat),
                        1);
        throw std::runtime_error(falha.toStdString());
      }
      // The rejection is recognised by code or by message, with and without accents, since the
      // text can arrive in either spelling.
      const bool duplicado = cStat == 539 || falha.contains(QLatin1String("Rejeicao: Duplicidade")) ||
                             falha.contains(QLatin1String("Rejeição: Duplicidade"));
      // Status 204 says the authority already holds this document, typically from an earlier send
      // whose answer was lost. It is handled before the duplicate case below, which would
      // otherwise issue a second document for the same sale.
      if (cStat <= 0 || cStat == 204) {
        if (EnvioNaoChegouNFCe(nfce.WebServices().Enviar().InternalErrorCode())) {
          // Nothing reached the authority: the number waits for this sale's
          // next NFC-e (its contingency document), else to be voided.
          semDocumento(numeroDocumento, QStringLiteral("o envio não chegou à SEFAZ: ") + falha.left(200), false, true);
          throw std::runtime_error(falha.toStdString());
        }
        // The answer was lost after the document may have reached the
        // authority: its protocol decides before anything else, and an
        // authorised document is never issued again.
        int situacao = 0;
        bool autorizada = false;
        QString consulta;
        // A failing query leaves autorizada false and only keeps its text. The number is then
        // recorded with that reason, because the document's fate is unknown.
        try {
          autorizada = ConsultarAutorizadaNFCe(nfce, &situacao);
        } catch (const std::exception& e) {
          consulta = erroDe(e);
        }
        if (autorizada) break;
        if (DenegadaNFCe(situacao)) {
          GravarLogDiario(QStringLiteral("NFC-e %1 denegada (%2): o número fica usado.").arg(numeroDocumento).arg(situacao),
                          1);
          r.codigoRetorno = situacao;
          throw std::runtime_error(falha.toStdString());
        }
        // Neither flag is set: the number does not return to the counter and is not offered to
        // this sale again, since a document may yet exist under it. It stays on record to be
        // voided.
        semDocumento(numeroDocumento,
                     consulta.isEmpty()
                         ? QStringLiteral("resposta perdida; a SEFAZ não tem a chave %1").arg(chave)
                         : QStringLiteral("resposta perdida; a consulta da chave %1 falhou: %2").arg(chave, consulta.left(150)),
                     false, false);
        throw std::runtime_error(falha.toStdString());
      }
      if (duplicado && !reenviado) {
        // The number is another document's: the next one goes out.
        reenviado = true;
        // The counter is asked directly, passing over the pending list, and the flag is cleared
        // because the new number did not come from there. Without that, semDocumento would refuse
        // to return it to the counter if this second attempt fails.
        numeroDocumento = TomarNumero(numeracao, serie_nfce);
        deRetomada = false;
        continue;
      }
      // A number another document holds stays as it is; a refusal leaves
      // the number unused at the authority.
      if (!duplicado) semDocumento(numeroDocumento, QStringLiteral("rejeição %1: %2").arg(cStat).arg(falha.left(200)), true, true);
      throw std::runtime_error(falha.toStdString());
    }
    NotaFiscal& n = nfce.NotasFiscais().Items(0);
    r.xml = n.XMLOriginal();
    r.chave = n.NumID();
    r.arquivo = n.CalcularNomeArquivoCompleto();
    r.codigoRetorno = n.cStat();
    r.mensagem = textoResultado(n.NFe().procNFe);
  }
  // Number and series are read back from the note itself, since a resend may have replaced the
  // ones first taken.
  const NotaFiscal& n = nfce.NotasFiscais().Items(0);
  r.numero = n.NFe().Ide.nNF;
  r.serie = n.NFe().Ide.serie;
  r.crt = static_cast<int>(n.NFe().Emit.CRT);
  // The clock is read again here, so this moment can be later than the issue time written in the
  // document.
  r.emissao = app::agora();
  return r;
}

// A setting of zero or less still prints one copy.
int AutorizarNFCe::ViasImpressao() const { return std::max(1, FVUVeNFe->numero_vias_impressao); }

// Prints whatever notes the component holds, so transmitir must have succeeded first. The tax
// shares come from addTotais and are passed to the report on each call, and setup and preview are
// switched off so that printing does not wait for the operator. A count of zero or less prints
// nothing.
void AutorizarNFCe::Imprimir(int vias) {
  vvnLayouts::TVUVeNFeDANFCeFortes& d = FVUVeNFe->DanfeFortes();
  d.MostraSetup = false;
  d.MostraPreview = false;
  d.vTribFed = vTribFed;
  d.vTribEst = vTribEst;
  d.vTribMun = vTribMun;
  for (int i = 0; i < vias; ++i) FVUVeNFe->NotasFiscais().Imprimir();
}
