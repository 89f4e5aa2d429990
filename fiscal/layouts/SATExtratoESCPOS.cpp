// The CF-e receipt in the printer tag language.
#include "fiscal/layouts/SATExtratoESCPOS.h"

#include <algorithm>
#include <cmath>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/dfe/FormatacaoDocumentos.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "fiscal/sat/SATClass.h"
#include "platform/devices/PosPrinter.h"
#include "platform/text/Ajuste.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

namespace vvnSAT {

namespace {

// Wrapped text is joined with this and stored as a single entry, so one element of `linhas` may
// hold several printed lines; the entry count is not the line count.
const QString kCRLF = QStringLiteral("\r\n");
const QString kNegrito = QStringLiteral("<n>");

// A text of the documents inside the layout: it prints as written and can
// never open a tag.
QString dado(const QString& texto) { return dev::EscaparTagsPos(texto); }

QString dinheiro(dfe::Currency v) { return txt::FormatFloat(QStringLiteral(",0.00"), v.ToDouble()); }
QString mascara(const QString& m, double v) { return txt::FormatFloat(m, v); }
QString mascara(const QString& m, dfe::Currency v) { return txt::FormatFloat(m, v.ToDouble()); }

// The mask pads with zeros to nine digits in groups of three, so 1234 gives the groups 000, 001
// and 234.
QString serieSAT(int nserie) { return txt::FormatFloat(QStringLiteral("000,000,000"), nserie); }
QString dataHoraEmissao(const dfe::DataHora& dh) { return dh.Formatar(QStringLiteral("dd/MM/yyyy - HH:mm:ss")); }

QString apenasDigitos(const QString& s) {
  QString r;
  for (QChar c : s)
    if (c.isDigit()) r += c;
  return r;
}

QString juntar(const QStringList& l) { return l.join(kCRLF); }

// The regions of page mode sit side by side: the left one ends at x = 290, where the right one
// starts with a width of 325. Both lateral blocks rely on that shared edge, so a change to the
// left width moves the right region too.
constexpr int LARGURA_REGIAO_ESQUERDA = 290;
constexpr int LARGURA_REGIAO_DIREITA = 325;
constexpr int ALTURA_MINIMA_LOGO = 230;

}  // namespace

// Column counts, flags and the tag list are copied here, so a later change to the printer does not
// reach the description. The three functions differ: they query the printer at the moment the
// composer calls them.
DescricaoImpressoraExtrato DescreverImpressora(const dev::PosPrinter& impressora) {
  DescricaoImpressoraExtrato d;
  d.ColunasFonteNormal = impressora.ColunasFonteNormal;
  d.ColunasFonteCondensada = impressora.ColunasFonteCondensada();
  d.ColunasFonteExpandida = impressora.ColunasFonteExpandida();
  d.TagsNaoSuportadas = impressora.TagsNaoSuportadas();
  d.IgnorarLogo = impressora.ConfigLogo.IgnorarLogo;
  d.CortaPapel = impressora.CortaPapel;
  // The lambdas capture this pointer by value; capturing the local by reference would leave them
  // dangling once the function returns.
  const dev::PosPrinter* p = &impressora;
  d.CalcularAlturaTexto = [p](int linhas) { return p->CalcularAlturaTexto(linhas); };
  d.CalcularAlturaQRCodeAlfaNumM = [p](const QString& dados) { return p->CalcularAlturaQRCodeAlfaNumM(dados); };
  d.ConfigurarRegiaoModoPagina = [p](int e, int t, int a, int l, int dir) {
    return p->ConfigurarRegiaoModoPagina(e, t, a, l, dir);
  };
  return d;
}

// ----- the blocks

MontadorExtratoESCPOS::MontadorExtratoESCPOS(const TVUVeSATExtratoESCPOS& extrato,
                                             const DescricaoImpressoraExtrato& impressora)
    : e_(extrato), imp_(impressora), Cn_(impressora.ColunasFonteCondensada), Nn_(impressora.ColunasFonteNormal) {}

// The tag list is a deny list: a model counts as having page mode unless "<mp>" appears in it.
// When this returns false, GerarCabecalho falls back to the centred header.
bool MontadorExtratoESCPOS::LogoLateral() const {
  return e_.ImprimeLogoLateral && !imp_.IgnorarLogo && !imp_.TagsNaoSuportadas.contains(QStringLiteral("<mp>"));
}

// Several blocks ask this and must agree: the header drops the consumer, the contributor notes
// drop the tax legend, and the footer then composes the text beside the QR code. Turning
// ImprimeQRCode off also turns the lateral form off.
bool MontadorExtratoESCPOS::QRCodeLateral() const {
  return e_.ImprimeQRCode && e_.ImprimeQRCodeLateral && !imp_.TagsNaoSuportadas.contains(QStringLiteral("<mp>"));
}

QStringList MontadorExtratoESCPOS::Montar(TVUVeSATExtratoLayOut layOut) {
  linhas.clear();
  const bool cancelamento = layOut == lCancelamento;
  GerarCabecalho(cancelamento);
  if (cancelamento) {
    GerarTotais(true);
    GerarRodape(true);
    GerarDadosCancelamento();
  } else {
    if (layOut == lCompleto) GerarItens();
    GerarTotais(false);
    GerarPagamentos();
    GerarObsFisco();
    GerarDadosEntrega();
    // A summary has no item lines, so the flag suppresses the legend that explains the asterisk in
    // the item heading.
    GerarObsContribuinte(layOut == lResumido);
    GerarRodape(false);
  }
  GerarFechamento();
  return linhas;
}

// Blank parts are left out together with their separators: "Rua A", "10", no complement, "Centro"
// and "Campinas" give "Rua A, 10 Centro Campinas-", followed by the state and the CEP. The state
// comes from the code in the document's ide group, not from the address. The whole line is escaped
// once at the end, so callers must not escape it again.
QString MontadorExtratoESCPOS::linhaEnderecoEmitente() const {
  const vvnCFe::TenderEmit& en = e_.CFe->Emit.EnderEmit;
  QString s = en.xLgr.trimmed();
  if (!en.nro.trimmed().isEmpty()) s += QStringLiteral(", ") + en.nro.trimmed();
  s += QLatin1Char(' ');
  if (!en.xCpl.trimmed().isEmpty()) s += en.xCpl.trimmed() + QLatin1Char(' ');
  if (!en.xBairro.trimmed().isEmpty()) s += en.xBairro.trimmed() + QLatin1Char(' ');
  s += en.xMun.trimmed() + QLatin1Char('-') + dfe::CodigoUFToSiglaUF(e_.CFe->ide.cUF) + QLatin1Char(' ') +
       dfe::FormatarCEP(en.CEP);
  return dado(s);
}

void MontadorExtratoESCPOS::GerarCabecalho(bool cancelamento) {
  const vvnCFe::TCFe& cfe = *e_.CFe;
  const QString xFant = dado(cfe.Emit.xFant);
  const QString xNome = dado(cfe.Emit.xNome);
  if (LogoLateral()) {
    QString texto;
    if (!cfe.Emit.xFant.trimmed().isEmpty()) texto += xFant + kCRLF;
    texto += xNome + kCRLF + linhaEnderecoEmitente();
    // Half the condensed columns less a margin of two: 64 columns leave 30 for the text beside the
    // logo.
    const QStringList quebradas = txt::QuebrarLinhas(texto, Cn_ / 2 - 2);
    // The bold goes to whichever name opens the text: the trade name or, when that is blank, the
    // company name. Tagging comes after wrapping, so the tag characters take up no columns.
    const QString lado = TVUVeSATExtratoESCPOS::EnvolverTextoComTag(juntar(quebradas), cfe.Emit.xFant.trimmed().isEmpty() ? xNome : xFant, kNegrito);
    const int L = static_cast<int>(quebradas.size());
    // Both regions get the same height, which grows with the text but does not fall below the room
    // kept for the logo.
    const int H = std::max(imp_.CalcularAlturaTexto(L), ALTURA_MINIMA_LOGO);
    QString ajuste;
    // One line feed fewer than there are text lines: five lines of text put four feeds before the
    // logo.
    if (e_.AjusteDeAlturaLogoLateral)
      for (int i = 0; i < L - 1; ++i) ajuste += kCRLF;
    // This entry opens page mode and the next one closes it, so nothing may be inserted between
    // the two.
    linhas << QStringLiteral("</zera><mp>") + imp_.ConfigurarRegiaoModoPagina(0, 0, H, LARGURA_REGIAO_ESQUERDA, 0) +
                  ajuste + QStringLiteral("</logo>");
    linhas << imp_.ConfigurarRegiaoModoPagina(LARGURA_REGIAO_ESQUERDA, 0, H, LARGURA_REGIAO_DIREITA, 0) +
                  QStringLiteral("</ae><c>") + lado + QStringLiteral("</mp>");
  } else {
    linhas << QStringLiteral("</zera></ce></logo>");
    linhas << QStringLiteral("<n>") + xFant + QStringLiteral("</n>");
    linhas << QStringLiteral("<c>") + xNome;
    linhas << txt::QuebrarLinhas(linhaEnderecoEmitente(), Cn_);
  }

  QString ident = QStringLiteral("</ce><c>CNPJ:") + dfe::FormatarCNPJ(cfe.Emit.CNPJ) + QStringLiteral(" IE:") +
                  dado(cfe.Emit.IE.trimmed());
  const QString im = cfe.Emit.IM.trimmed();
  // A municipal registration of "0" is treated like a blank one and is not printed.
  if (!im.isEmpty() && im != QStringLiteral("0")) ident += QStringLiteral(" IM:") + dado(im);
  linhas << ident;

  const bool homologacao = cfe.ide.tpAmb == dfe::taHomologacao;
  // A cancellation receipt carries the number of the cancelling document; without one loaded it
  // falls back to the number of the sale.
  const int nCFe = cancelamento && e_.CFeCanc ? e_.CFeCanc->ide.nCFe : cfe.ide.nCFe;
  // Zero-padded to six digits, so 123 prints as 000123; a longer number is not cut. In the test
  // environment the real number is replaced by zeros.
  const QString numero = homologacao ? QStringLiteral("000000") : QStringLiteral("%1").arg(nCFe, 6, 10, QLatin1Char('0'));
  linhas << QStringLiteral("</ce><c><n>EXTRATO No. <e>") + numero + QStringLiteral("</e>") +
                QStringLiteral(" do CUPOM FISCAL ELETRÔNICO - SAT</n>");

  if (cancelamento) {
    linhas << QStringLiteral("</ce></fn><n>CANCELAMENTO</n>");
    linhas << QStringLiteral("<c><n>DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO</n>");
  }
  if (homologacao) {
    linhas << QStringLiteral("</ce></fn>") << QStringLiteral(" = T E S T E =") << QStringLiteral(" ");
    // Each of the three rows fills the paper in the normal font, hence Nn_ and not Cn_.
    for (int i = 0; i < 3; ++i) linhas << QString(Nn_, QLatin1Char('>'));
    linhas << QStringLiteral(" ");
  }

  if (QRCodeLateral()) return;  // the consumer prints beside the QR code
  bool consumidor = false;
  const QString doc = cfe.Dest.CNPJCPF.trimmed();
  // Without a CPF or CNPJ the block still prints when ImprimeCPFNaoInformado is set, stating that
  // the consumer is not identified.
  if (e_.ImprimeCPFNaoInformado || !doc.isEmpty()) {
    linhas << QStringLiteral("</ae><c></linha_simples>");
    linhas << (doc.isEmpty() ? QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO")
                             : QStringLiteral("CPF/CNPJ do Consumidor: ") + dado(dfe::FormatarCNPJouCPF(doc)));
    consumidor = true;
  }
  if (!cfe.Dest.xNome.trimmed().isEmpty()) {
    linhas << QStringLiteral("Razão Social/Nome: ") + dado(cfe.Dest.xNome);
    consumidor = true;
  }
  if (consumidor && !cancelamento) linhas << QStringLiteral("</linha_simples>");
}

// Composes one or two main lines per item plus optional adjustment lines, all in the condensed
// font. The pipe marks where EspalharColunas may put filling space to reach Cn_ columns.
void MontadorExtratoESCPOS::GerarItens() {
  const vvnCFe::TCFe& cfe = *e_.CFe;
  linhas << QStringLiteral("</ae><c>") +
                txt::EspalharColunas(QStringLiteral("#|COD|DESC|QTD|UN|VL UN R$|(VL TR R$)*|VL ITEM R$"), Cn_);
  linhas << QStringLiteral("</linha_simples>");

  const auto* casas = e_.CasasDecimais();
  const QString prefixo = QStringLiteral("</ae><c>");
  const int total = cfe.Det.Count();
  for (int i = 0; i < total; ++i) {
    const vvnCFe::TDetCollectionItem& item = cfe.Det.Items(i);
    const vvnCFe::TProd& p = item.Prod;
    const QString N = QStringLiteral("%1").arg(item.nItem, 3, 10, QLatin1Char('0'));
    // The EAN replaces the internal code only when it is both asked for and present, so an item
    // without an EAN still shows its own code.
    const QString C = dado(e_.ImprimeCodigoEan && !p.cEAN.trimmed().isEmpty() ? p.cEAN.trimmed() : p.cProd.trimmed());
    // Kept unescaped here because the one-line form must first fit it to a width; each branch
    // below escapes it when adding it.
    const QString D = p.xProd.trimmed();
    // A whole quantity prints without decimals, so 2.0 becomes "2"; a fraction such as 1.5 goes
    // through the configured mask.
    const QString Q = p.qCom == std::trunc(p.qCom) ? QString::number(static_cast<qint64>(p.qCom))
                                                   : mascara(casas->MaskqCom(), p.qCom);
    const QString U = dado(p.uCom.trimmed());
    // Fuel uses three decimals whatever mask is configured for the unit price.
    const QString P = mascara(p.EhCombustivel ? QStringLiteral(",0.000") : casas->MaskvUnCom(), p.vUnCom);
    const dfe::Currency trib = item.Imposto.vItem12741;
    // The text brings its own surrounding spaces, so the unit price and the item total stay apart
    // whether or not there is a tax amount.
    const QString X = trib > dfe::Currency() ? QStringLiteral(" (") + dinheiro(trib) + QStringLiteral(") ")
                                             : QStringLiteral(" ");
    const QString T = dinheiro(p.vProd);

    if (e_.ImprimeEmUmaLinha) {
      // The marker holds the place of the description while the rest of the line is measured.
      const QString marca = QStringLiteral("[DesProd]");
      QString linha = N + QLatin1Char(' ') + C + QLatin1Char(' ') + marca + QLatin1Char(' ') + Q + QLatin1Char(' ') +
                      U + QStringLiteral(" X ") + P + X + T;
      // The description gets the columns the other fields leave free. With 64 columns and a line
      // of 35 characters including the 9 of the marker, W = 64 - 35 + 9 = 38, and 26 + 38 fills
      // the line exactly. The lower bound of 0 covers fields that already exceed the paper width.
      const int W = std::max(0, Cn_ - static_cast<int>(linha.size()) + static_cast<int>(marca.size()));
      // Fitting comes before escaping, so characters added by the escape do not use up the
      // description's columns.
      linha.replace(marca, dado(txt::PreencherDireita(D, W)));
      linhas << prefixo + linha;
    } else {
      linhas << prefixo + N + QLatin1Char(' ') + C + QLatin1Char(' ') + dado(D);
      // Narrow paper lets the pieces spread freely. From 48 columns on, fixed widths line the
      // fields up from item to item: 15 + 1 + 6 + 3 + 13 = 38 columns on the left, which leaves 10
      // on 48-column paper for the tax and the total.
      const QString segunda = Cn_ < 48 ? Q + QLatin1Char('|') + U + QStringLiteral(" X ") + P + QLatin1Char('|') + X + T
                                       : txt::PreencherDireita(Q, 15) + QLatin1Char(' ') + txt::PreencherDireita(U, 6) +
                                             QStringLiteral(" X ") + txt::PreencherDireita(P, 13) + QLatin1Char('|') +
                                             X + T;
      linhas << prefixo + txt::EspalharColunas(segunda, Cn_);
    }

    bool extras = false;
    // Besides adding the line, it records that the item has details, which decides the blank
    // separator at the end of the loop.
    auto extra = [&](const QString& rotulo, const QString& valor) {
      linhas << prefixo + txt::EspalharColunas(rotulo + QLatin1Char('|') + valor, Cn_);
      extras = true;
    };
    const dfe::Currency zero;
    if (e_.ImprimeDescAcrescItem) {
      // The stored amounts are positive; the sign comes from the mask, minus for discounts and
      // plus for surcharges.
      if (p.vDesc > zero) extra(QStringLiteral("desconto sobre item"), mascara(QStringLiteral("-,0.00"), p.vDesc));
      if (p.vOutro > zero) extra(QStringLiteral("acréscimo sobre item"), mascara(QStringLiteral("+,0.00"), p.vOutro));
      if (p.vRatDesc > zero)
        extra(QStringLiteral("rateio de desconto sobre subtotal"), mascara(QStringLiteral("-,0.00"), p.vRatDesc));
      if (p.vRatAcr > zero)
        extra(QStringLiteral("rateio de acréscimo sobre subtotal"), mascara(QStringLiteral("+,0.00"), p.vRatAcr));
    }
    const vvnCFe::TISSQN& iss = item.Imposto.ISSQN;
    // This does not depend on ImprimeDescAcrescItem. The ISSQN base appears only along with a
    // deduction, since it is the deduction that makes it differ from the item value.
    if (iss.vDeducISSQN > zero) {
      extra(QStringLiteral("dedução para ISSQN"), mascara(QStringLiteral("-,0.00"), iss.vDeducISSQN));
      extra(QStringLiteral("base de cálculo ISSQN"), dinheiro(iss.vBC));
    }
    // A blank line separates an item with details from the next one; the last item needs none.
    if (extras && i < total - 1) linhas << QStringLiteral(" ");
  }
}

// A cancellation shows just the final amount. Otherwise the adjustments that lead to it come
// first, in condensed columns, and the total follows in the expanded font with that font's own
// column count.
void MontadorExtratoESCPOS::GerarTotais(bool cancelamento) {
  const vvnCFe::TTotal& t = e_.CFe->Total;
  if (cancelamento) {
    linhas << QStringLiteral("</ae></fn><n>TOTAL R$</n> ") + dinheiro(t.vCFe);
    return;
  }
  const dfe::Currency zero;
  // Item surcharges and discounts are netted into one signed figure: 2.00 of surcharge and 5.00 of
  // discount give -3.00. When they cancel out, the line for item adjustments is not printed.
  const dfe::Currency D = t.ICMSTot.vOutro - t.ICMSTot.vDesc;
  linhas << QStringLiteral("</ae><c> ");
  // The gross total appears only when some adjustment makes it worth comparing with the final
  // total.
  if (!D.Zero() || !t.DescAcrEntr.vDescSubtot.Zero() || !t.DescAcrEntr.vAcresSubtot.Zero())
    linhas << txt::EspalharColunas(QStringLiteral("Total Bruto de Itens|") + dinheiro(t.ICMSTot.vProd), Cn_);
  if (!D.Zero())
    linhas << txt::EspalharColunas(
        QStringLiteral("Total de descontos/acréscimos sobre item|") +
            mascara(D < zero ? QStringLiteral("-,0.00") : QStringLiteral("+,0.00"), D < zero ? -D : D),
        Cn_);
  if (t.DescAcrEntr.vDescSubtot > zero)
    linhas << txt::EspalharColunas(
        QStringLiteral("Desconto sobre subtotal|") + mascara(QStringLiteral("-,0.00"), t.DescAcrEntr.vDescSubtot), Cn_);
  if (t.DescAcrEntr.vAcresSubtot > zero)
    linhas << txt::EspalharColunas(
        QStringLiteral("Acréscimo sobre subtotal|") + mascara(QStringLiteral("+,0.00"), t.DescAcrEntr.vAcresSubtot),
        Cn_);
  linhas << QStringLiteral("</ae></fn><e>") +
                txt::EspalharColunas(QStringLiteral("TOTAL R$|") + dinheiro(t.vCFe), imp_.ColunasFonteExpandida) +
                QStringLiteral("</e>");
}

// Spread over Nn_ because the opening tags go back to the normal font; the change line appears
// only for an amount above zero.
void MontadorExtratoESCPOS::GerarPagamentos() {
  const vvnCFe::TMPCollection& pg = e_.CFe->Pagto;
  linhas << QStringLiteral("</ae></fn> ");
  for (int i = 0; i < pg.Count(); ++i)
    linhas << txt::EspalharColunas(dfe::CodigoMPToDescricao(pg.Items(i).cMP) + QLatin1Char('|') + dinheiro(pg.Items(i).vMP), Nn_);
  if (pg.vTroco > dfe::Currency())
    linhas << txt::EspalharColunas(QStringLiteral("Troco R$|") + dinheiro(pg.vTroco), Nn_);
}

void MontadorExtratoESCPOS::GerarObsFisco() {
  const vvnCFe::TCFe& cfe = *e_.CFe;
  const bool simples = cfe.Emit.cRegTrib == dfe::RTSimplesNacional;
  // The observations print from the document's list (which also holds those
  // of the older layouts' infAdic), so their heading depends on that list too.
  if (cfe.obsFisco.Count() > 0 || cfe.InfAdic.obsFisco.Count() > 0 || simples) linhas << QStringLiteral("</ae><c> ");
  if (simples) linhas << QStringLiteral("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional");
  // Field name and text are joined first and escaped together, giving "field-text".
  for (int i = 0; i < cfe.obsFisco.Count(); ++i)
    linhas << dado(cfe.obsFisco.Items(i).xCampo + QLatin1Char('-') + cfe.obsFisco.Items(i).xTexto);
}

void MontadorExtratoESCPOS::GerarDadosEntrega() {
  const vvnCFe::TEntrega& en = e_.CFe->Entrega;
  const QString xLgr = en.xLgr.trimmed(), nro = en.nro.trimmed(), xCpl = en.xCpl.trimmed(),
                xBairro = en.xBairro.trimmed(), xMun = en.xMun.trimmed();
  // The state alone does not count as an address: with the other five fields blank the block is
  // left out entirely.
  if (xLgr.isEmpty() && nro.isEmpty() && xCpl.isEmpty() && xBairro.isEmpty() && xMun.isEmpty()) return;
  const QString rotulo = QStringLiteral("ENDEREÇO DE ENTREGA:");
  QString s = xLgr + QLatin1Char(' ');
  if (!nro.isEmpty()) s += QStringLiteral(", ") + nro;
  s += QLatin1Char(' ');
  if (!xCpl.isEmpty()) s += xCpl + QLatin1Char(' ');
  if (!xBairro.isEmpty()) s += xBairro + QLatin1Char(' ');
  s += xMun + QLatin1Char('-') + en.UF;
  // The heading is wrapped together with the address so that both share the first line. The bold
  // is applied afterwards, which keeps its tag out of the column count.
  const QString texto = TVUVeSATExtratoESCPOS::EnvolverTextoComTag(
      juntar(txt::QuebrarLinhas(rotulo + QLatin1Char(' ') + dado(s), Cn_)), rotulo, kNegrito);
  linhas << QStringLiteral("</ae><c> ") << texto;
}

void MontadorExtratoESCPOS::GerarObsContribuinte(bool resumido) {
  const vvnCFe::TCFe& cfe = *e_.CFe;
  const QString infCpl = cfe.InfAdic.infCpl.trimmed();
  const dfe::Currency lei = cfe.Total.vCFeLei12741;
  const bool tributos = e_.ImprimeMsgOlhoNoImposto && lei > dfe::Currency();
  // Nothing is printed, not even the heading, unless there is free text or a tax total that was
  // asked for.
  if (infCpl.isEmpty() && !tributos) return;
  linhas << QStringLiteral("</ae></fn> ") << QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE");
  if (!infCpl.isEmpty()) {
    QString t = dado(infCpl);
    // A semicolon in the free text marks a line break; it is converted before wrapping so that
    // each part is wrapped as a line of its own.
    t.replace(QLatin1Char(';'), kCRLF);
    linhas << QStringLiteral("<c>") + juntar(txt::QuebrarLinhas(t, Cn_));
  }
  // With the lateral QR code, GerarRodape takes care of this legend and puts it beside the code,
  // so it must not print here as well.
  if (!resumido && !QRCodeLateral()) linhas << QStringLiteral("<c>*Valor aproximado dos tributos do item");
  if (tributos) {
    linhas << QStringLiteral("<c>") + txt::EspalharColunas(QStringLiteral("Valor aproximado dos tributos deste cupom R$|<n>") +
                                                              dinheiro(lei) + QStringLiteral("</n>"),
                                                          Cn_);
    linhas << QStringLiteral("(conforme Lei Fed. 12.741/2012)");
  }
}

// Prefers the formatted key and drops its separators when it is wider than the condensed line. The
// bare digits may still be too wide, as 44 digits are on 42 columns, so a caller that needs one
// line has to check the size again.
QString MontadorExtratoESCPOS::textoChave(const QString& ID) const {
  QString chave = dfe::FormatarChaveAcesso(ID);
  if (chave.size() > Cn_) chave = apenasDigitos(chave);
  return chave;
}

// Returns the name without angle brackets, because it is used for both the opening and the closing
// tag and is also compared to learn whether Code 128 C is available.
QString MontadorExtratoESCPOS::tagCodigoBarras() const {
  return imp_.TagsNaoSuportadas.contains(QStringLiteral("<code128c>")) ? QStringLiteral("code128")
                                                                       : QStringLiteral("code128c");
}

void MontadorExtratoESCPOS::adicionarCodigoBarras(const QString& ID, bool umaLinha) {
  const QString tag = tagCodigoBarras();
  auto barras = [&](const QString& d) {
    return QLatin1Char('<') + tag + QLatin1Char('>') + d + QStringLiteral("</") + tag + QLatin1Char('>');
  };
  if (umaLinha) {
    linhas << barras(ID);
  } else {
    // The halves are characters 0 to 21 and 22 to 43 of the key. Code 128 C encodes digits in
    // pairs, so each half must keep an even length.
    linhas << barras(ID.mid(0, 22)) << barras(ID.mid(22, 22));
  }
}

// The content is inserted as it is, without escaping; both callers pass the result of
// CalcularConteudoQRCode.
QString MontadorExtratoESCPOS::tagsQRCode(const QString& conteudo) const {
  return QStringLiteral("<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode>") + conteudo +
         QStringLiteral("</qrcode>");
}

// Page-mode block with the QR code on the left and text on the right. Each text is wrapped
// separately to half the condensed width, so an entry of textoLateral starts on a new line.
void MontadorExtratoESCPOS::adicionarQRCodeLateral(const QString& conteudo, const QStringList& textoLateral) {
  QStringList lado;
  for (const QString& t : textoLateral) lado << txt::QuebrarLinhas(t, Cn_ / 2 - 2);
  QString lateral = juntar(lado);
  lateral = TVUVeSATExtratoESCPOS::EnvolverTextoComTag(lateral, QStringLiteral("Consumidor:"), kNegrito);
  lateral = TVUVeSATExtratoESCPOS::EnvolverTextoComTag(lateral, QStringLiteral("No.Série do SAT:"), kNegrito);
  const int Q = imp_.CalcularAlturaQRCodeAlfaNumM(conteudo);
  // `lado` holds one entry per wrapped line, so its size gives the text height; the taller of text
  // and code sets the height of both regions.
  const int H = std::max(imp_.CalcularAlturaTexto(static_cast<int>(lado.size())), Q);
  // Left margin for the code, smaller as the code grows: Q = 200 gives (290 - 100) / 2 = 95 and a
  // region 195 wide, while from Q = 580 on the margin is 0. The region's right edge stays at 290
  // in every case.
  const int E = std::max(0, LARGURA_REGIAO_ESQUERDA - Q / 2) / 2;
  linhas << QStringLiteral("<mp>") + imp_.ConfigurarRegiaoModoPagina(E, 0, H, LARGURA_REGIAO_ESQUERDA - E, 0) +
                tagsQRCode(conteudo);
  linhas << imp_.ConfigurarRegiaoModoPagina(LARGURA_REGIAO_ESQUERDA, 0, H, LARGURA_REGIAO_DIREITA, 0) +
                QStringLiteral("</ce><c>") + lateral + QStringLiteral("</mp>");
}

// Prints the sale's identification, also on a cancellation receipt. With the lateral QR code, the
// serial number, issue time and consumer move beside the code instead of standing above the key.
void MontadorExtratoESCPOS::GerarRodape(bool cancelamento) {
  const vvnCFe::TCFe& cfe = *e_.CFe;
  const bool lateral = QRCodeLateral();
  const QString serie = serieSAT(cfe.ide.nserieSAT);
  const QString emissao = dataHoraEmissao(cfe.ide.dhEmi);
  if (lateral) {
    linhas << QStringLiteral(" ");
  } else {
    if (!cancelamento) linhas << QStringLiteral("</fn></linha_simples>");
    linhas << QStringLiteral("</ce></fn>SAT No. <n>") + serie + QStringLiteral("</n>");
    linhas << emissao;
  }

  const QString& ID = cfe.infCFe.ID;
  const QString chave = textoChave(ID);
  // Even the bare digits do not fit, so the key is split into the same halves as the two-part
  // barcode.
  if (chave.size() > Cn_) {
    linhas << ID.mid(0, 22) << ID.mid(22, 22);
  } else {
    linhas << QStringLiteral("</ce><c>") + chave;
  }
  const bool c128c = tagCodigoBarras() == QStringLiteral("code128c");
  // rAuto needs Code 128 C and two spare columns beyond the key: 48 columns give 46 >= 44 and one
  // barcode, while 42 give 40 and two halves. rSim skips both checks and rNao leads to the halves.
  const bool umaLinha = e_.ImprimeChaveEmUmaLinha == rSim ||
                        (e_.ImprimeChaveEmUmaLinha == rAuto && c128c && Nn_ - 2 >= ID.size());
  adicionarCodigoBarras(ID, umaLinha);

  if (!e_.ImprimeQRCode) return;
  const QString doc = cfe.Dest.CNPJCPF.trimmed();
  const QString qr = TVUVeSATExtratoClass::CalcularConteudoQRCode(ID, cfe.ide.dhEmi, cfe.Total.vCFe, doc,
                                                                 cfe.ide.assinaturaQRCODE);
  if (!lateral) {
    linhas << tagsQRCode(qr);
    if (!cancelamento && !e_.MsgAppQRCode.isEmpty())
      linhas << QStringLiteral("</ce><c>") + juntar(txt::QuebrarLinhas(e_.MsgAppQRCode, Cn_));
    return;
  }
  QString nome = cfe.Dest.xNome.trimmed();
  // Stands in for the consumer line that GerarCabecalho skips in lateral mode, under the same
  // ImprimeCPFNaoInformado option.
  if (nome.isEmpty() && e_.ImprimeCPFNaoInformado && doc.isEmpty()) nome = QStringLiteral("NÃO IDENTIFICADO");
  QStringList lado;
  if (!doc.isEmpty() || !nome.isEmpty())
    lado << QStringLiteral("Consumidor: ") + dado(dfe::FormatarCNPJouCPF(doc)) +
                (!doc.isEmpty() && !nome.isEmpty() ? QStringLiteral(" - ") : QString()) + dado(nome);
  lado << QStringLiteral("No.Série do SAT:") + serie << emissao;
  if (!e_.MsgAppQRCode.isEmpty()) lado << QString() << e_.MsgAppQRCode;
  if (!cancelamento && e_.ImprimeMsgOlhoNoImposto) lado << QString() << QStringLiteral("*Valor aproximado dos tributos do item");
  adicionarQRCodeLateral(qr, lado);
}

// Describes the cancelling document below the sale's footer. With none loaded the block is omitted
// and the rest of the receipt still prints.
void MontadorExtratoESCPOS::GerarDadosCancelamento() {
  if (!e_.CFeCanc) return;
  const vvnCFe::TCFeCanc& canc = *e_.CFeCanc;
  const bool lateral = QRCodeLateral();
  const QString serie = serieSAT(canc.ide.nserieSAT);
  const QString emissao = dataHoraEmissao(canc.ide.dhEmi);
  linhas << QStringLiteral("</fn></linha_simples>");
  linhas << QStringLiteral("</ce><n>DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO</n>");
  if (!lateral) linhas << QStringLiteral("SAT No. <n>") + serie + QStringLiteral("</n>") << emissao;
  const QString& ID = canc.infCFe.ID;
  linhas << QStringLiteral("<c>") + textoChave(ID);
  const bool c128c = tagCodigoBarras() == QStringLiteral("code128c");
  adicionarCodigoBarras(ID, e_.ImprimeChaveEmUmaLinha == rSim || (e_.ImprimeChaveEmUmaLinha == rAuto && c128c));
  if (!e_.ImprimeQRCode) return;
  // Date, total, consumer and signature all come from the cancellation, so this code differs from
  // the sale's code printed above it.
  const QString qr = TVUVeSATExtratoClass::CalcularConteudoQRCode(ID, canc.ide.dhEmi, canc.Total.vCFe,
                                                                 canc.Dest.CNPJCPF.trimmed(), canc.ide.assinaturaQRCODE);
  if (lateral) {
    adicionarQRCodeLateral(qr, {QStringLiteral("No.Série do SAT:") + serie, emissao});
  } else {
    linhas << tagsQRCode(qr);
    if (!e_.MsgAppQRCode.isEmpty()) linhas << QStringLiteral("</ce><c>") + juntar(txt::QuebrarLinhas(e_.MsgAppQRCode, Cn_));
  }
}

// Must stay the last block: paper is cut or fed here and the printer state is reset, so later
// lines would land beyond the cut. The credit line appears if either the system name or the site
// is filled, with a dash only between two filled values.
void MontadorExtratoESCPOS::GerarFechamento() {
  const QString sistema = e_.Sistema.trimmed();
  const QString site = e_.Site.trimmed();
  if (!sistema.isEmpty() || !site.isEmpty()) {
    linhas << QStringLiteral("</linha_simples>");
    const QString credito = sistema + (!sistema.isEmpty() && !site.isEmpty() ? QStringLiteral(" - ") : QString()) + site;
    linhas << QStringLiteral("</ce><c>") + juntar(txt::QuebrarLinhas(dado(credito), Cn_));
  }
  linhas << (imp_.CortaPapel ? QStringLiteral("</corte>") : QStringLiteral("</pular_linhas>"));
  linhas << QStringLiteral("</reset>");
}

// ----- the component

TVUVeSATExtratoESCPOS::TVUVeSATExtratoESCPOS(QObject* AOwner) : TVUVeSATExtratoClass(AOwner) {}

TVUVeSATExtratoESCPOS::~TVUVeSATExtratoESCPOS() = default;

// The weak pointer tells whether the printer still exists, so the raw pointer is not returned
// after its destruction. A default weak_ptr counts as expired, which also covers a component that
// was never linked.
dev::PosPrinter* TVUVeSATExtratoESCPOS::PosPrinter() const {
  return FVidaPosPrinter.expired() ? nullptr : FPosPrinter;
}

void TVUVeSATExtratoESCPOS::setPosPrinter(dev::PosPrinter* AValue) {
  // Compared with the live link and not with FPosPrinter: a new printer created at the address of
  // a destroyed one must still be linked, or its lifetime would not be tracked.
  if (AValue == PosPrinter()) return;
  FPosPrinter = AValue;
  FVidaPosPrinter = AValue ? AValue->Vida() : std::weak_ptr<const void>();
}

dev::PosPrinter& TVUVeSATExtratoESCPOS::exigirImpressora() const {
  dev::PosPrinter* p = PosPrinter();
  if (!p) throw EVUVeSATErro(QStringLiteral("Componente PosPrinter não associado"));
  return *p;
}

// The printer is required and activated before anything is composed, so a missing link or a
// failing port ends the call with the buffer untouched. The copy count goes to the printer, so the
// receipt is composed once however many copies are wanted.
void TVUVeSATExtratoESCPOS::imprimir(TVUVeSATExtratoLayOut layOut) {
  dev::PosPrinter& p = exigirImpressora();
  p.Ativar();
  // Composed whole first: a failure while composing leaves nothing in the
  // buffer for the next print to carry.
  const DescricaoImpressoraExtrato d = DescreverImpressora(p);
  MontadorExtratoESCPOS m(*this, d);
  const QStringList linhas = m.Montar(layOut);
  p.Buffer += linhas;
  p.Imprimir(QString(), false, true, true, NumCopias());
}

// The base call comes first because it takes the document; imprimir receives just the layout, and
// the composer reads the documents from this component's members.
void TVUVeSATExtratoESCPOS::ImprimirExtrato(vvnCFe::TCFe* ACFe) {
  TVUVeSATExtratoClass::ImprimirExtrato(ACFe);
  imprimir(lCompleto);
}

void TVUVeSATExtratoESCPOS::ImprimirExtratoResumido(vvnCFe::TCFe* ACFe) {
  TVUVeSATExtratoClass::ImprimirExtratoResumido(ACFe);
  imprimir(lResumido);
}

void TVUVeSATExtratoESCPOS::ImprimirExtratoCancelamento(vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc) {
  TVUVeSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
  imprimir(lCancelamento);
}

namespace {
[[noreturn]] void semStream() {
  throw EVUVeSATErro(QStringLiteral("Este componente de impressão não da suporte a impressão em Stream"));
}
}  // namespace

void TVUVeSATExtratoESCPOS::ImprimirExtrato(QIODevice*, vvnCFe::TCFe*) { semStream(); }
void TVUVeSATExtratoESCPOS::ImprimirExtratoResumido(QIODevice*, vvnCFe::TCFe*) { semStream(); }
void TVUVeSATExtratoESCPOS::ImprimirExtratoCancelamento(QIODevice*, vvnCFe::TCFe*, vvnCFe::TCFeCanc*) { semStream(); }

namespace {
// Every span from the last "<" before a ">" up to that ">".
QString semTags(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto) {
    if (c == QLatin1Char('>')) {
      const qsizetype abre = r.lastIndexOf(QLatin1Char('<'));
      if (abre >= 0) {
        r.truncate(abre);
        continue;
      }
    }
    r += c;
  }
  r.remove(QChar(dev::SEPARADOR_TAG_POS));
  return r;
}
}  // namespace

// Composes the full layout just as printing does, then strips the tags, so changes to the blocks
// show up in this text too. The printer is neither activated nor written to; it supplies only its
// description.
QString TVUVeSATExtratoESCPOS::GerarImpressaoFiscalMFe(vvnCFe::TCFe* ACFe) {
  const QString semCFe = QStringLiteral("Nenhum CFe carregado na memória");
  if (!ACFe && !VUVeSAT()) throw EVUVeSATErro(semCFe);
  TVUVeSATExtratoClass::ImprimirExtrato(ACFe);
  if (!CFe || CFe->infCFe.ID.isEmpty()) throw EVUVeSATErro(semCFe);

  // The destructor puts the old value back on every way out, including the exceptions thrown
  // below. The value must be saved before the flag is changed.
  struct RestaurarQRCode {
    bool& alvo;
    bool antes;
    ~RestaurarQRCode() { alvo = antes; }
  } restaurar{ImprimeQRCode, ImprimeQRCode};
  // With the flag off, QRCodeLateral() is false as well, so the consumer, serial number and issue
  // time go into the ordinary lines and are not lost with the QR code.
  ImprimeQRCode = false;

  dev::PosPrinter& p = exigirImpressora();
  const DescricaoImpressoraExtrato d = DescreverImpressora(p);
  MontadorExtratoESCPOS m(*this, d);
  const QStringList linhas = m.Montar(lCompleto);
  const QString texto = linhas.join(kCRLF) + kCRLF;
  return semTags(txt::FromCp1252(txt::ToCp1252(texto)));
}

}  // namespace vvnSAT
