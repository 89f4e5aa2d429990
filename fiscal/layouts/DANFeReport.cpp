/*
 * Turns the data of an electronic invoice into the texts and amounts for its printed form. The
 * text methods format one field each, steered by option members of the object, and ManterXProd
 * joins several of them into the product description. Methods that take an item index go through
 * Item and return an empty text or zero when the index is invalid. The print methods here end in
 * an exception; the one for cancelled invoices first sets a flag and then calls ImprimirDANFE.
 * MontarCaminhoPDF works out the PDF folder from the current document and the configuration.
 */
#include "fiscal/layouts/DANFeReport.h"

#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/dfe/FormatacaoDocumentos.h"
#include "fiscal/nfe/ConversaoNFeItens.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/app/Clock.h"
#include "platform/text/Format.h"

namespace vvnLayouts {

using namespace vvnNFe;

namespace {

// Dots between the thousands of the integer part of "1234567,89".
QString ComMilhares(const QString& texto) {
  // The sign is left out of the grouping, otherwise a dot could follow it directly. "-123456,00"
  // gives "-123.456,00": the dot goes in at position 4, and the next position, 1, is no longer
  // greater than inicio.
  const bool negativo = texto.startsWith(QLatin1Char('-'));
  const qsizetype inicio = negativo ? 1 : 0;
  qsizetype fim = texto.indexOf(QLatin1Char(','));
  // Without a comma the whole text is the integer part.
  if (fim < 0) fim = texto.size();
  QString r = texto;
  // Works from right to left, so an inserted dot does not move the positions still to come.
  // "1234567,89" gets dots at 4 and then 1, giving "1.234.567,89".
  for (qsizetype i = fim - 3; i > inicio; i -= 3) r.insert(i, QLatin1Char('.'));
  return r;
}

}  // namespace

QString FormatarValor(const Currency& valor, int casas) { return ComMilhares(valor.Texto(casas, QLatin1Char(','))); }

QString FormatarValor(double valor, int casas) {
  // Going through Currency gives doubles the same output as money values. DeDouble throws for a
  // number it cannot hold, and the double is then formatted directly with a mask for the same
  // number of decimals.
  try {
    return FormatarValor(Currency::DeDouble(valor), casas);
  } catch (const std::exception&) {
    // Past the range of the money type (a percentage over a zero-like base).
    return txt::FormatFloat(dfe::MascaraCasasDecimais(casas), valor);
  }
}

QString FormatarData(const dfe::DataHora& data) { return data.Formatar(QStringLiteral("dd/MM/yyyy")); }

QString FormatarDataHora(const dfe::DataHora& dataHora) {
  return dataHora.Formatar(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

TVUVeDFeDANFeReport::TVUVeDFeDANFeReport(QObject* AOwner) : TImpressaoDANFe(AOwner) {}

TVUVeDFeDANFeReport::~TVUVeDFeDANFeReport() = default;

void TVUVeDFeDANFeReport::SetTipoDANFE(dfe::TvvnTipoImpressao Value) {
  if (Value != FTipoDANFE) FTipoDANFE = Value;
}

// ------------------------------------------------------------------ printing

void TVUVeDFeDANFeReport::ErroNaoImplementado(const QString& AOperacao) const {
  // The class name in the message tells which report class was asked for the operation.
  throw EVUVeNFeException(AOperacao + QStringLiteral(" não implementado em: ") + ClassName());
}

void TVUVeDFeDANFeReport::ImprimirDANFE(const TNFe*) { ErroNaoImplementado(QStringLiteral("ImprimirDANFE")); }

void TVUVeDFeDANFeReport::ImprimirDANFECancelado(const TNFe* ANFe) {
  // The destructor clears the flag on every way out, also when ImprimirDANFE throws, so the next
  // invoice is not printed as cancelled. It sets false and does not restore an earlier value.
  struct Restaura {
    bool& cancelada;
    ~Restaura() { cancelada = false; }
  } restaura{Cancelada};
  Cancelada = true;
  ImprimirDANFE(ANFe);
}

void TVUVeDFeDANFeReport::ImprimirDANFEResumido(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirDANFEResumido"));
}
void TVUVeDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) { ErroNaoImplementado(QStringLiteral("ImprimirDANFEPDF")); }
void TVUVeDFeDANFeReport::ImprimirDANFEPDF(QIODevice&, const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirDANFEPDF"));
}
void TVUVeDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF"));
}
void TVUVeDFeDANFeReport::ImprimirDANFEResumidoPDF(QIODevice&, const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF"));
}
void TVUVeDFeDANFeReport::ImprimirEVENTO(const TNFe*) { ErroNaoImplementado(QStringLiteral("ImprimirEVENTO")); }
void TVUVeDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) { ErroNaoImplementado(QStringLiteral("ImprimirEVENTOPDF")); }
void TVUVeDFeDANFeReport::ImprimirEVENTOPDF(QIODevice&, const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirEVENTOPDF"));
}
void TVUVeDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirINUTILIZACAO"));
}
void TVUVeDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF"));
}
void TVUVeDFeDANFeReport::ImprimirINUTILIZACAOPDF(QIODevice&, const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF"));
}

// ------------------------------------------------------------------ texts

const TDetCollectionItem* TVUVeDFeDANFeReport::Item(const TNFe& ANFe, int inItem) {
  // Indexes count from 0: with three items, 2 is the last valid one and 3 gives null. The pointer
  // refers into ANFe and must not be kept longer than the invoice.
  if (inItem < 0 || inItem >= ANFe.Det.Count()) return nullptr;
  return &ANFe.Det.Items(inItem);
}

QString TVUVeDFeDANFeReport::SeparadorDetalhamentos() const {
  // The same separator starts an appended detail and replaces each ";" inside it, so one option
  // changes the whole description between separate lines and a single running line.
  return QuebraLinhaEmDetalhamentos ? QString::fromUtf16(kQuebraLinha) : QStringLiteral(" - ");
}

QString TVUVeDFeDANFeReport::ManterCodigo(const QString& scEAN, const QString& scProd) const {
  const QString ean = scEAN.trimmed();
  // "SEM GTIN" is the standard's text for a product without a barcode, so it counts as no code and
  // the seller's own product code is used.
  if (ImprimeCodigoEan && !ean.isEmpty() && ean != QLatin1String("SEM GTIN")) return ean;
  return scProd.trimmed();
}

QString TVUVeDFeDANFeReport::ManterNomeImpresso(const QString& sXNome, const QString& sXFant) const {
  // An issuer without a trade name falls back to the registered name even when the option is on.
  return ImprimeNomeFantasia && !sXFant.isEmpty() ? sXFant : sXNome;
}

QString TVUVeDFeDANFeReport::ManterUnidades(const QString& sUCom, const QString& sUTrib) const {
  QString r = sUCom.trimmed();
  // Unit, quantity and unit value all put the commercial figure on the first line and the taxable
  // one on the second, so the table columns line up. Here an empty unit drops the second line; in
  // the other two a value of zero does.
  if (!sUTrib.trimmed().isEmpty()) r += QString::fromUtf16(kQuebraLinha) + sUTrib.trimmed();
  return r;
}

QString TVUVeDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib) const {
  QString r = FormatarQuantidade(dQCom, true);
  if (dQTrib > 0) r += QString::fromUtf16(kQuebraLinha) + FormatarQuantidade(dQTrib, true);
  return r;
}

QString TVUVeDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib) const {
  QString r = FormatarValorUnitario(dVCom);
  if (dVTrib > 0) r += QString::fromUtf16(kQuebraLinha) + FormatarValorUnitario(dVTrib);
  return r;
}

QString TVUVeDFeDANFeReport::ManterInfAdFisco(const TNFe& ANFe) const {
  const QString& fisco = ANFe.InfAdic.infAdFisco;
  // The separator is needed only when a complementary text exists besides this one. In that case
  // "A" becomes "A; ", while "A;" stays as it is.
  if (fisco.isEmpty() || ANFe.InfAdic.infCpl.isEmpty()) return fisco;
  return fisco.endsWith(QLatin1Char(';')) ? fisco : fisco + QStringLiteral("; ");
}

QString TVUVeDFeDANFeReport::TrataDocumento(const QString& sCNPJCPF) const {
  if (sCNPJCPF.isEmpty()) return QString();
  // The length decides the label: 14 characters mean CNPJ, anything else CPF. The number must
  // arrive without punctuation, since a formatted CNPJ has 18 characters. The leading blank lets
  // the result follow other text.
  return (sCNPJCPF.size() == 14 ? QStringLiteral(" CNPJ: ") : QStringLiteral(" CPF: ")) +
         dfe::FormatarCNPJouCPF(sCNPJCPF);
}

QString TVUVeDFeDANFeReport::ManterinfAdProd(const TNFe& aNFE, int inItem) const {
  const TDetCollectionItem* item = Item(aNFE, inItem);
  // The additional information joins the description only in the infDescricao mode.
  if (ExibeInforAdicProduto != infDescricao || !item) return QString();
  QString r = item->infAdProd.trimmed();
  r.replace(QLatin1Char(';'), SeparadorDetalhamentos());
  // With line breaks off, "lote 5;val 10" becomes " - lote 5 - val 10". An empty text gets no
  // separator.
  return r.isEmpty() ? r : SeparadorDetalhamentos() + r;
}

QString TVUVeDFeDANFeReport::ManterXPedNItemPed(const TNFe& aNFE, int inItem) const {
  const TDetCollectionItem* item = Item(aNFE, inItem);
  if (!ImprimeXPedNItemPed || !item) return QString();
  const TProd& p = item->Prod;
  if (p.xPed.isEmpty() && p.nItemPed.isEmpty()) return QString();
  // The leading ";" is turned into the separator by the replace below. Order 77, item 2 gives " -
  // N.Pedido = 77  N.Item = 2" when line breaks are off.
  QString r = QStringLiteral(";N.Pedido = ") + p.xPed + QStringLiteral("  N.Item = ") + p.nItemPed;
  r.replace(QLatin1Char(';'), SeparadorDetalhamentos());
  return r;
}

QString TVUVeDFeDANFeReport::ManterXProd(const TNFe& aNFE, int inItem) const {
  const TDetCollectionItem* item = Item(aNFE, inItem);
  if (!item) return QString();
  // Both additions are either empty or begin with their own separator, so they can simply be
  // joined.
  return item->Prod.xProd + ManterinfAdProd(aNFE, inItem) + ManterXPedNItemPed(aNFE, inItem);
}

QString TVUVeDFeDANFeReport::ManterInfCompl(const TNFe& ANFe) const { return ANFe.InfAdic.infCpl; }

namespace {

// "campo: texto" entries joined by ";", closed by "; "; empty without entries.
QString Observacoes(const TobsContCollection& lista) {
  if (lista.Count() == 0) return QString();
  QStringList partes;
  for (const TobsItem& o : lista) partes << o.xCampo + QStringLiteral(": ") + o.xTexto;
  // Two entries a/x and b/y give "a: x;b: y; ". The closing "; " lets another text follow
  // directly.
  return partes.join(QLatin1Char(';')) + QStringLiteral("; ");
}

}  // namespace

QString TVUVeDFeDANFeReport::ManterInfContr(const TNFe& ANFe) const {
  return ImprimeInfContr ? Observacoes(ANFe.InfAdic.obsCont) : QString();
}

// No option hides these entries, unlike those of ManterInfContr.
QString TVUVeDFeDANFeReport::ManterObsFisco(const TNFe& ANFe) const { return Observacoes(ANFe.InfAdic.obsFisco); }

QString TVUVeDFeDANFeReport::ManterProcreferenciado(const TNFe& ANFe) const {
  if (ANFe.InfAdic.procRef.Count() == 0) return QString();
  QStringList partes;
  for (const TprocRefCollectionItem& p : ANFe.InfAdic.procRef)
    partes << QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: ") + p.nProc + QStringLiteral(" - ORIGEM: ") +
                  IndicadorProcessoToDescricao(p.indProc);
  // Ends in the same way as Observacoes, so the texts can be put one after the other.
  return partes.join(QLatin1Char(';')) + QStringLiteral("; ");
}

QString TVUVeDFeDANFeReport::ManterVprod(const Currency& dVProd, const Currency& dvDesc) const {
  // With the option on, a product value of 100 and a discount of 10 print as 90; otherwise 100 is
  // printed.
  return FormatarValor(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

QString TVUVeDFeDANFeReport::ManterCst(TvvnCRT dCRT, dfe::TvvnCSOSNIcms dCSOSN, dfe::TvvnCSTIcms dCST) const {
  const bool simples = dCRT == crtSimplesNacional || dCRT == crtMEI;
  // Issuers under the Simples regime normally show the CSOSN, but these four codes belong to
  // single-phase fuel taxation and are shown as CST for every regime. An MEI issuer with cst61
  // therefore prints the CST.
  const bool monofasico = dCST == dfe::cst02 || dCST == dfe::cst15 || dCST == dfe::cst53 || dCST == dfe::cst61;
  return simples && !monofasico ? dfe::CSOSNIcmsToStr(dCSOSN) : dfe::CSTIcmsToStr(dCST);
}

QString TVUVeDFeDANFeReport::ManterdvTotTrib(const Currency& dvTotTrib) const {
  // With the option off the result is a formatted zero, not an empty text.
  return FormatarValor(ExibeTotalTributosItem ? dvTotTrib : Currency());
}

// ------------------------------------------------------------------ values

Currency TVUVeDFeDANFeReport::CalcularValorDescontoItem(const TNFe& ANFE, int ANItem) const {
  const TDetCollectionItem* item = Item(ANFE, ANItem);
  if (!item) return Currency();
  Currency r = item->Prod.vDesc;
  // The relieved ICMS counts as a discount only with this option. CalcularValorDescontoTotal
  // follows the same rule, so items and total use one definition.
  if (ExibeICMSDesoneradoComoDesconto) r += item->Imposto.ICMS.vICMSDeson;
  return r;
}

Currency TVUVeDFeDANFeReport::CalcularValorDescontoTotal(const TNFe& ANFE) const {
  // Taken from the invoice's own totals, not summed over the items.
  Currency r = ANFE.Total.ICMSTot.vDesc;
  if (ExibeICMSDesoneradoComoDesconto) r += ANFE.Total.ICMSTot.vICMSDeson;
  return r;
}

Currency TVUVeDFeDANFeReport::CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem,
                                                        TValorLiquidoFlag ATipoCalculo) const {
  const TDetCollectionItem* item = Item(ANFE, ANItem);
  if (!item) return Currency();
  const TProd& p = item->Prod;
  // Starts from the gross value and applies only the parts asked for. With value 100, discount 10,
  // other costs 5, freight 8 and insurance 2, all flags give 105, TVLFrete alone gives 110 and an
  // empty set gives 100.
  Currency r = p.vProd;
  if (ATipoCalculo.contains(TVLDesconto)) r -= CalcularValorDescontoItem(ANFE, ANItem);
  if (ATipoCalculo.contains(TVLOutros)) r += p.vOutro;
  // Freight and insurance go together: either flag brings both.
  if (ATipoCalculo.contains(TVLFrete) || ATipoCalculo.contains(TVLSeguros)) r += p.vFrete + p.vSeg;
  return r;
}

Currency TVUVeDFeDANFeReport::CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem) const {
  return CalcularValorLiquidoItem(ANFE, ANItem, {TVLFrete, TVLDesconto, TVLOutros, TVLSeguros});
}

// ------------------------------------------------------------------ PDF folder

QString TVUVeDFeDANFeReport::MontarCaminhoPDF(const QString& APath) const {
  TVUVeNFe* nfe = VUVeNFe();
  // Whenever no document can be determined, the given path is returned unchanged.
  if (!nfe || nfe->QuantidadeDocumentos() <= 0) return APath;
  int indice = FIndexImpressaoIndividual;
  // The report-template printouts count their documents from 1.
  if (const TImpressaoDANFe* danfe = nfe->DANFE();
      danfe && (danfe->ClassName() == QLatin1String("TVUVeNFeDANFCEFR") ||
                danfe->ClassName() == QLatin1String("TVUVeNFeDANFEFR")))
    --indice;
  // For those two classes index 1 becomes document 0, and index 0 becomes -1, which finds no
  // document. The range test guards the access in both ways of counting.
  const TNFe* documento = indice >= 0 && indice < nfe->QuantidadeDocumentos() ? nfe->Documento(indice) : nullptr;
  if (!documento) return APath;
  TArquivosConfNFe& arquivos = nfe->Configuracoes().Arquivos();
  // The configuration decides whether the folder follows the issue date of the invoice or the
  // current date.
  const dfe::DataHora data =
      arquivos.EmissaoPathNFe ? documento->Ide.dEmi : dfe::DataHora::DeQDateTime(app::agora());
  // Models other than 55, 65 and 0 leave this empty. For 0, a document without a model yet, the
  // component's configured model name is used.
  QString modelo;
  if (documento->Ide.modelo == 55)
    modelo = QStringLiteral("NFe");
  else if (documento->Ide.modelo == 65)
    modelo = QStringLiteral("NFCe");
  else if (documento->Ide.modelo == 0)
    modelo = nfe->GetNomeModeloDFe();
  const QString literal = arquivos.AdicionarLiteral ? modelo : QString();
  // The model name is always passed last; the literal repeats it only when AdicionarLiteral is on.
  return arquivos.GetPath(APath, literal, documento->Emit.CNPJCPF, documento->Emit.IE, data, modelo);
}

QString TVUVeDFeDANFeReport::CompletarPathPDF(const QString& APathBase) const { return MontarCaminhoPDF(APathBase); }

}  // namespace vvnLayouts
