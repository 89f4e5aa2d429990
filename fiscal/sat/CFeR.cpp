/*
 * Fills a CF-e document from its XML text, replacing it or merging into what it already holds.
 * LerXml takes one pass from infCFe to the signature through a shared cursor, Leitor: rExtrai
 * narrows the current group to an element, and field reads then look inside that group. The order
 * matters, because the layout version read first decides which later fields are taken, and the
 * item loop moves the cursor onto each item's own text, which must be put back before the totals.
 * Where a group is absent, its part of the document is left as it was.
 */
#include "fiscal/sat/CFeR.h"

#include <stdexcept>

#include "fiscal/dfe/TextoXML.h"
#include "fiscal/sat/CFeRApoio.h"
#include "fiscal/sat/ConversaoCFe.h"

namespace vvnCFe {

using namespace dfe;

namespace {

// Bruto() is the amount times 10000, so version 0.07 is 700 and the comparisons are between exact
// integers. The document's own version counts, even when the XML gave none.
constexpr std::int64_t kVersao007 = 700;  // Currency ten-thousandths
constexpr std::int64_t kVersao008 = 800;
constexpr std::int64_t kVersao009 = 900;

// A code into its enumeration: an empty code gives the enumeration's first
// value, any other the conversion's answer (its table's first row when the
// code is not listed).
template <typename E>
E codigo(const QString& texto, E (*conversao)(bool&, const QString&)) {
  // The first value is returned without calling the conversion, so blank and unlisted codes take
  // separate paths. Callers that must keep an existing value on a missing code test for it before
  // calling.
  if (TrimControle(texto).isEmpty()) return static_cast<E>(0);
  bool ok = false;
  return conversao(ok, TrimControle(texto));
}

}  // namespace

using leituraCFe::Campos;

bool TCFeR::LerXml() {
  const QString texto = Leitor.Arquivo;
  // LerItem needs the quote character to cut the item number out of the raw text; it is picked
  // once, from how the versao attribute is quoted.
  FAspas = texto.contains(QLatin1String("versao='")) ? QLatin1Char('\'') : QLatin1Char('"');
  // A CF-e the device issued replaces the whole document.
  if (texto.contains(QLatin1String("<nserieSAT>"))) CFe.Clear();

  LerInfCFe();
  LerIde();
  LerEmit();
  LerDest();
  LerEntrega();
  LerDet(texto);
  // LerItem leaves the cursor on the last item's element, so without this the totals, payments and
  // additional information would be searched for inside that item.
  Leitor.Arquivo = texto;
  Leitor.Grupo = texto;
  LerTotal();
  LerPagto();
  LerInfAdic();
  // From 0.08 the observations stand at document level, so they are read at level 1 with no second
  // list to copy to. LerInfAdic covers versions up to 0.07, and no version meets both conditions.
  if (CFe.infCFe.versao.Bruto() >= kVersao008) LerObsFisco(1, CFe.obsFisco, nullptr);
  CFe.signature.LerXML(texto);
  return true;
}

void TCFeR::LerInfCFe() {
  const QString grupo = Leitor.rExtrai(1, QStringLiteral("infCFe"));
  if (grupo.isEmpty()) return;
  // The attributes of the element's own start tag.
  const qsizetype fim = grupo.indexOf(QLatin1Char('>'));
  // Narrowed to the start tag so that an attribute of the same name on an inner element can't be
  // picked up; the whole group is put back at the end.
  Leitor.Grupo = fim < 0 ? grupo : grupo.left(fim + 1);
  // Upper-casing first lets one removal cover any spelling of the prefix: "CFe3518" becomes
  // "CFE3518", then "3518".
  CFe.infCFe.ID = Leitor.rAtributo(QStringLiteral("Id")).toUpper().remove(QStringLiteral("CFE"));
  Currency versao;
  // A version that doesn't convert leaves the document's value standing, and that value then
  // governs the version checks further on.
  if (Currency::TentarDeTexto(TrimControle(Leitor.rAtributo(QStringLiteral("versao"))), versao)) CFe.infCFe.versao = versao;
  bool ok = false;
  const int versaoSB = TrimControle(Leitor.rAtributo(QStringLiteral("versaoSB"))).toInt(&ok);
  if (ok) CFe.infCFe.versaoSB = versaoSB;
  if (Currency::TentarDeTexto(TrimControle(Leitor.rAtributo(QStringLiteral("versaoDadosEnt"))), versao))
    CFe.infCFe.versaoDadosEnt = versao;
  Leitor.Grupo = grupo;
}

void TCFeR::LerIde() {
  if (Leitor.rExtrai(1, QStringLiteral("ide")).isEmpty()) return;
  leituraCFe::LerIde(Leitor, CFe.ide);
  CFe.ide.tpAmb = codigo(Campos{Leitor}.texto("tpAmb"), StrToTipoAmbiente);
}

void TCFeR::LerEmit() {
  if (Leitor.rExtrai(1, QStringLiteral("emit")).isEmpty()) return;
  Campos c{Leitor};
  TEmit& e = CFe.Emit;
  // What the application's text lacks (names, address) stays as the document had it.
  auto seInformado = [](QString& destino, const QString& valor) {
    if (!TrimControle(valor).isEmpty()) destino = valor;
  };
  seInformado(e.CNPJ, Leitor.rCampoCNPJCPF());
  seInformado(e.xNome, c.texto("xNome"));
  seInformado(e.xFant, c.texto("xFant"));
  seInformado(e.IE, c.texto("IE"));
  seInformado(e.IM, c.texto("IM"));
  // A missing code is skipped here because codigo would turn it into the enumeration's first value
  // and overwrite what the document had.
  if (const QString s = c.texto("cRegTrib"); !s.isEmpty()) e.cRegTrib = codigo(s, StrToRegTrib);
  if (const QString s = c.texto("cRegTribISSQN"); !s.isEmpty()) e.cRegTribISSQN = codigo(s, StrToRegTribISSQN);
  if (const QString s = c.texto("indRatISSQN"); !s.isEmpty()) e.indRatISSQN = codigo(s, StrToindRatISSQN);

  if (!Leitor.rExtrai(2, QStringLiteral("enderEmit")).isEmpty()) leituraCFe::LerEnderEmit(Leitor, e.EnderEmit);
}

void TCFeR::LerDest() {
  if (Leitor.rExtrai(1, QStringLiteral("dest")).isEmpty()) return;
  // Unlike the issuer's fields, these are assigned as read, so an empty one replaces the
  // document's value once the group is present.
  CFe.Dest.CNPJCPF = Leitor.rCampoCNPJCPF();
  CFe.Dest.xNome = Campos{Leitor}.texto("xNome");
}

void TCFeR::LerEntrega() {
  if (Leitor.rExtrai(1, QStringLiteral("entrega")).isEmpty()) return;
  Campos c{Leitor};
  TEntrega& en = CFe.Entrega;
  en.xLgr = c.texto("xLgr");
  en.nro = c.texto("nro");
  en.xCpl = c.texto("xCpl");
  en.xBairro = c.texto("xBairro");
  en.xMun = c.texto("xMun");
  en.UF = c.texto("UF");
}

// ------------------------------------------------------------------ items

void TCFeR::LerDet(const QString& texto) {
  static const QString kInicio = QStringLiteral("<det nItem=");
  static const QString kFim = QStringLiteral("</det>");
  const qsizetype inicio = texto.indexOf(kInicio);
  const qsizetype total = texto.indexOf(QLatin1String("<total"));
  // Items are looked for only between the first item and the totals. With no totals after it,
  // indexOf gives -1 or a smaller position and no item is read.
  if (inicio < 0 || total < inicio) return;
  const QString trecho = texto.mid(inicio, total - inicio);
  qsizetype de = 0;
  while ((de = trecho.indexOf(kInicio, de)) >= 0) {
    const qsizetype ate = trecho.indexOf(kFim, de);
    if (ate < 0) break;
    // The slice includes the closing tag: with the item at 0 and "</det>" at 114, it takes 120
    // characters and the search resumes at 120. An item that is never closed ends the loop.
    LerItem(trecho.mid(de, ate + kFim.size() - de));
    de = ate + kFim.size();
  }
}

void TCFeR::LerItem(const QString& elemento) {
  // The number between the quotes after "nItem=".
  const qsizetype sinal = elemento.indexOf(QLatin1String("nItem="));
  const qsizetype abre = elemento.indexOf(FAspas, sinal);
  const qsizetype fecha = abre < 0 ? -1 : elemento.indexOf(FAspas, abre + 1);
  const QString numero = fecha < 0 ? QString() : elemento.mid(abre + 1, fecha - abre - 1);
  bool ok = false;
  const int nItem = numero.trimmed().toInt(&ok);
  // Checked before the item is created, so a bad number adds no half-filled item; those read
  // earlier stay in the document. A missing quote leaves the number empty and ends here too.
  if (!ok) {
    throw std::invalid_argument(
        QStringLiteral("'%1' não é um número inteiro válido (nItem)").arg(numero).toStdString());
  }

  // With the item as the whole text, level 1 is this det and the deeper levels can't reach a
  // neighbouring item.
  Leitor.Arquivo = elemento;
  Leitor.rExtrai(1, QStringLiteral("det"));
  Campos c{Leitor};
  TDetCollectionItem& item = CFe.Det.New();
  item.nItem = nItem;
  // Read while the group is still the whole det, before prod narrows it.
  item.infAdProd = c.texto("infAdProd");

  const bool desde008 = CFe.infCFe.versao.Bruto() >= kVersao008;
  if (!Leitor.rExtrai(2, QStringLiteral("prod")).isEmpty()) {
    TProd& p = item.Prod;
    p.cProd = c.texto("cProd");
    p.cEAN = c.texto("cEAN");
    p.xProd = c.texto("xProd");
    p.NCM = c.texto("NCM");
    if (desde008) p.CEST = c.texto("CEST");
    p.CFOP = Leitor.rCampo(tcEsp, QStringLiteral("CFOP")).AsString();
    p.uCom = c.texto("uCom");
    p.qCom = c.real(tcDe4, "qCom");
    // Currency holds four decimals, so a unit price with up to ten is read as a real number
    // instead.
    p.vUnCom = c.real(tcDe10, "vUnCom");
    p.vProd = c.moeda("vProd");
    p.indRegra = codigo(c.texto("indRegra"), StrToindRegra);
    p.vDesc = c.moeda("vDesc");
    p.vOutro = c.moeda("vOutro");
    p.vItem = c.moeda("vItem");
    p.vRatDesc = c.moeda("vRatDesc");
    p.vRatAcr = c.moeda("vRatAcr");
    p.EhCombustivel = p.indRegra == irTruncamento;
    p.cANP = static_cast<int>(Leitor.rCampo(tcInt64, QStringLiteral("cANP")).AsInt64());
    // Occurrences are numbered from 1 and the first empty one ends the loop, as with the payments
    // in LerPagto.
    for (int n = 1; !Leitor.rExtrai(3, QStringLiteral("obsFiscoDet"), QString(), n).isEmpty(); ++n) {
      TobsFiscoDetCollectionItem& obs = p.obsFiscoDet.New();
      obs.xCampoDet = Leitor.rAtributo(QStringLiteral("xCampoDet"));
      obs.xTextoDet = c.texto("xTextoDet");
    }
  }
  if (!Leitor.rExtrai(2, QStringLiteral("imposto")).isEmpty()) LerImposto(item.Imposto);
}

void TCFeR::LerImposto(TImposto& i) {
  Campos c{Leitor};
  i.vItem12741 = c.moeda("vItem12741");
  // Each tax's fields wherever they stand inside it, whichever inner group holds them.
  if (!Leitor.rExtrai(3, QStringLiteral("ICMS")).isEmpty()) {
    i.ICMS.orig = codigo(c.texto("Orig"), StrToOrigemMercadoria);
    i.ICMS.CST = codigo(c.texto("CST"), StrToCSTIcmsCFe);
    // Passing through an integer drops leading zeros, so "0102" is looked up as "102". The text is
    // then never empty, and the conversion decides the result even for a missing code.
    i.ICMS.CSOSN = codigo(QString::number(c.inteiro("CSOSN")), StrToCSOSNIcms);
    i.ICMS.pICMS = c.moeda("pICMS");
    i.ICMS.vICMS = c.moeda("vICMS");
  }
  if (!Leitor.rExtrai(3, QStringLiteral("PIS")).isEmpty()) {
    i.PIS.CST = codigo(c.texto("CST"), StrToCstPis);
    i.PIS.vBC = c.moeda("vBC");
    i.PIS.pPIS = c.moeda("pPIS");
    i.PIS.vPIS = c.moeda("vPIS");
    i.PIS.qBCProd = c.moeda("qBCProd");
    i.PIS.vAliqProd = c.moeda("vAliqProd");
  }
  if (!Leitor.rExtrai(3, QStringLiteral("PISST")).isEmpty()) {
    i.PISST.vBc = c.moeda("vBC");
    i.PISST.pPis = c.moeda("pPIS");
    i.PISST.qBCProd = c.moeda("qBCProd");
    i.PISST.vAliqProd = c.moeda("vAliqProd");
    i.PISST.vPIS = c.moeda("vPIS");
  }
  if (!Leitor.rExtrai(3, QStringLiteral("COFINS")).isEmpty()) {
    i.COFINS.CST = codigo(c.texto("CST"), StrToCstCofins);
    i.COFINS.vBC = c.moeda("vBC");
    i.COFINS.pCOFINS = c.moeda("pCOFINS");
    i.COFINS.qBCProd = c.moeda("qBCProd");
    i.COFINS.vAliqProd = c.moeda("vAliqProd");
    i.COFINS.vCOFINS = c.moeda("vCOFINS");
  }
  if (!Leitor.rExtrai(3, QStringLiteral("COFINSST")).isEmpty()) {
    i.COFINSST.vBC = c.moeda("vBC");
    i.COFINSST.pCOFINS = c.moeda("pCOFINS");
    i.COFINSST.qBCProd = c.moeda("qBCProd");
    i.COFINSST.vAliqProd = c.moeda("vAliqProd");
    i.COFINSST.vCOFINS = c.moeda("vCOFINS");
  }
  if (!Leitor.rExtrai(3, QStringLiteral("ISSQN")).isEmpty()) {
    TISSQN& s = i.ISSQN;
    s.vDeducISSQN = c.moeda("vDeducISSQN");
    s.vBC = c.moeda("vBC");
    s.vAliq = c.moeda("vAliq");
    s.vISSQN = c.moeda("vISSQN");
    s.cMunFG = c.inteiro("cMunFG");
    s.cListServ = c.texto("cListServ");
    s.cServTribMun = c.texto("cServTribMun");
    s.cNatOp = c.inteiro("cNatOp");
    s.indIncFisc = codigo(QString::number(c.inteiro("indIncFisc")), StrToindIncentivo);
  }
}

// ------------------------------------------------------------------ after the items

void TCFeR::LerTotal() {
  if (Leitor.rExtrai(1, QStringLiteral("total")).isEmpty()) return;
  Campos c{Leitor};
  TTotal& t = CFe.Total;
  // The two document-wide amounts are read before the group narrows to ICMSTot.
  t.vCFe = c.moeda("vCFe");
  t.vCFeLei12741 = c.moeda("vCFeLei12741");
  if (!Leitor.rExtrai(2, QStringLiteral("ICMSTot")).isEmpty()) {
    TICMSTot& i = t.ICMSTot;
    i.vICMS = c.moeda("vICMS");
    i.vProd = c.moeda("vProd");
    i.vDesc = c.moeda("vDesc");
    i.vPIS = c.moeda("vPIS");
    i.vCOFINS = c.moeda("vCOFINS");
    i.vPISST = c.moeda("vPISST");
    i.vCOFINSST = c.moeda("vCOFINSST");
    i.vOutro = c.moeda("vOutro");
  }
  // This group repeats names such as vPIS and vCOFINS from ICMSTot; narrowing to it first keeps
  // the two sets apart.
  if (!Leitor.rExtrai(2, QStringLiteral("ISSQNtot")).isEmpty()) {
    TISSQNtot& s = t.ISSQNtot;
    s.vBC = c.moeda("vBC");
    s.vISS = c.moeda("vISS");
    s.vPIS = c.moeda("vPIS");
    s.vCOFINS = c.moeda("vCOFINS");
    s.vPISST = c.moeda("vPISST");
    s.vCOFINSST = c.moeda("vCOFINSST");
  }
  if (!Leitor.rExtrai(2, QStringLiteral("DescAcrEntr")).isEmpty()) {
    t.DescAcrEntr.vDescSubtot = c.moeda("vDescSubtot");
    t.DescAcrEntr.vAcresSubtot = c.moeda("vAcresSubtot");
  }
}

void TCFeR::LerPagto() {
  if (Leitor.rExtrai(1, QStringLiteral("pgto")).isEmpty()) return;
  Campos c{Leitor};
  // The change belongs to the payment group as a whole, so it is read before the loop narrows to
  // single payments.
  CFe.Pagto.vTroco = c.moeda("vTroco");
  const bool desde009 = CFe.infCFe.versao.Bruto() >= kVersao009;
  for (int n = 1; !Leitor.rExtrai(2, QStringLiteral("MP"), QString(), n).isEmpty(); ++n) {
    TMPCollectionItem& mp = CFe.Pagto.New();
    mp.cMP = codigo(c.texto("cMP"), StrToCodigoMP);
    mp.vMP = c.moeda("vMP");
    mp.cAdmC = c.inteiro("cAdmC");
    if (desde009) mp.cAut = c.texto("cAut");
  }
}

void TCFeR::LerInfAdic() {
  if (Leitor.rExtrai(1, QStringLiteral("infAdic")).isEmpty()) return;
  CFe.InfAdic.infCpl = Campos{Leitor}.texto("infCpl");
  // Up to 0.07 the observations stood here; the document-level list gets them too.
  if (CFe.infCFe.versao.Bruto() <= kVersao007) LerObsFisco(2, CFe.InfAdic.obsFisco, &CFe.obsFisco);
}

void TCFeR::LerObsFisco(int nivel, TobsFiscoCollection& lista, TobsFiscoCollection* copia) {
  // Only entries added by this call are copied: with 2 already in the list and 3 read, indexes 2
  // to 4 go to the copy. Starting from 0 would copy the earlier ones again.
  const int antes = lista.Count();
  leituraCFe::LerObsFisco(Leitor, nivel, lista);
  if (copia)
    for (int i = antes; i < lista.Count(); ++i) copia->New() = lista.Items(i);
}

}  // namespace vvnCFe
