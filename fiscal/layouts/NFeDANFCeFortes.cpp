/*
 * Prints the NFC-e receipt and its cancelled version on a paper roll, to the printer, a preview,
 * PDF or HTML. The component selects the document and creates a form for that one run; the form
 * builds both reports with their bands and hooks, and then prepares the one asked for. While the
 * pages are made, two counters walk the items and payments, and the band hooks decide whether a
 * band prints, fill its texts, stack its visible controls and set its height. The access key band
 * also fills lines that later bands print, so it has to come before them.
 */
#include "fiscal/layouts/NFeDANFCeFortes.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <initializer_list>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/FormatacaoDocumentos.h"
#include "fiscal/layouts/DFeReportFortes.h"
#include "fiscal/layouts/MontagemRolo.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/VUVeNFe.h"

namespace vvnLayouts {

using vvnNFe::TNFe;
using namespace rolo;

namespace {

const QColor kPrata(192, 192, 192);

// Keeps the digits and drops everything else, so an ID such as "NFe3512" becomes "3512". The
// access key, the consumer's document and the default title go through here.
QString Digitos(const QString& s) {
  QString r;
  for (QChar c : s)
    if (c.isDigit()) r += c;
  return r;
}

QString Money(const Currency& v) { return FormatarValor(v); }

// Every ";" of a text as a carriage return.
QString ComRetornos(QString s) { return s.replace(QLatin1Char(';'), QChar(13)); }

}  // namespace

// ==================================================================== form

TVUVeNFeDANFCeFortesFr::TVUVeNFeDANFCeFortesFr(TVUVeNFeDANFCeFortes* AOwner)
    : QObject(AOwner), FVUVeNFeDANFCeFortes(AOwner) {
  RLPDFFilter1.DocumentInfo.Creator = QStringLiteral("Projeto VUVe");
  RLPDFFilter1.DisplayName = QStringLiteral("Documento PDF");
  RLHTMLFilter1.DisplayName = QStringLiteral("HTML");
  const auto& c = Config();
  // The roll's width less both margins, which are in millimetres and converted first. It is taken
  // once, when the form is created, and the controls are placed by it, so later changes to the
  // settings do not move them.
  FLargura = c.LarguraBobina - rpt::MmParaPixels(c.MargemEsquerda + c.MargemDireita);
  if (FLargura < 40) FLargura = 40;
  // Both reports are built whichever one will run, so the control pointers used by either set of
  // hooks are set before any printing starts.
  MontarVenda();
  MontarCancelamento();
}

TVUVeNFeDANFCeFortesFr::~TVUVeNFeDANFCeFortesFr() = default;

// Dereferences the component's current document without a test: SelecionarDocumento must have set
// it before anything on the form asks for data.
const TNFe& TVUVeNFeDANFCeFortesFr::NFe() const { return *FVUVeNFeDANFCeFortes->FpNFe; }

void TVUVeNFeDANFCeFortesFr::MontarVenda() {
  const double LW = FLargura;
  const rpt::TRLFont f9 = Fonte(9), f9b = Fonte(9, true), f8 = Fonte(8), f8b = Fonte(8, true);
  const rpt::TRLFont& fItem = Config().FonteLinhaItem;
  // Turns a member function into the callback a band expects. The callback keeps the form's
  // address, so the form must stay where it is, and alive, while its reports are used.
  auto hook = [this](void (TVUVeNFeDANFCeFortesFr::*m)(bool&)) { return [this, m](bool& p) { (this->*m)(p); }; };

  // ---- header: emitter, title, contingency, legend
  auto& cab = rlVenda.AddSubDetail(QStringLiteral("subCabecalho"));
  // A band created with height 0 here gets its real height later, either in its hook once the
  // texts are known or a few lines below when its text is fixed.
  auto& bEmit = cab.AddBand(QStringLiteral("rlbDadosEmitente"), rpt::btDetail, 0);
  imgLogo = &bEmit.Add<rpt::TRLImage>(QStringLiteral("imgLogo"));
  lNomeFantasia = &NovoMemo(bEmit, QStringLiteral("lNomeFantasia"), Fonte(12, true), LW);
  lRazaoSocial = &NovoMemo(bEmit, QStringLiteral("lRazaoSocial"), f9, LW);
  lEndereco = &NovoMemo(bEmit, QStringLiteral("lEndereco"), f9, LW);
  bEmit.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbDadosEmitenteBeforePrint);

  auto& msg = cab.AddBand(QStringLiteral("rlbMsgDANFCe"), rpt::btDetail, 12);
  lMsgDANFCe = &NovoRotulo(msg, QStringLiteral("lMsgDANFCe"), Fonte(7, true), 0, 1, LW, rpt::taCenter,
                           QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"));
  // This band has fixed text and no hook, so its height is settled here once: the label plus one
  // pixel above and one below.
  msg.Height = lMsgDANFCe->Height + 2;

  auto& cont = cab.AddBand(QStringLiteral("rlbMsgContingencia"), rpt::btDetail, 0);
  cont.Color = kPrata;
  mMsgContingencia = &NovoMemo(cont, QStringLiteral("mMsgContingencia"), f9b, LW);
  cont.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbMsgContingenciaBeforePrint);

  auto& leg = cab.AddBand(QStringLiteral("rlbLegenda"), rpt::btDetail, 0);
  lCabItem = &NovoRotulo(leg, QStringLiteral("lCabItem"), f9b, 0, 1, LW, rpt::taRightJustify);
  leg.Height = lCabItem->Height + 2;
  leg.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbLegendaBeforePrint);

  // ---- items
  auto& itens = rlVenda.AddSubDetail(QStringLiteral("subItens"));
  // Only tells whether there is an item left and does not advance. It may therefore be asked more
  // than once for the same record; the counter moves in rlbProximoItem.
  itens.OnNeedData = [this] {
    if (FNumItem >= NFe().Det.Count()) return false;
    return true;
  };
  auto& item = itens.AddBand(QStringLiteral("rlbItem"), rpt::btDetail, 0);
  mLinhaItem = &NovoMemo(item, QStringLiteral("mLinhaItem"), fItem, LW, rpt::taLeftJustify);
  // The second line of an item shares the width with its total: with 280 available, the memo takes
  // 236 and the total the last 44, right aligned.
  mLinhaTotalItem = &NovoMemo(item, QStringLiteral("mLinhaTotalItem"), fItem, LW - 44, rpt::taLeftJustify);
  lTotalItem = &NovoRotulo(item, QStringLiteral("lTotalItem"), fItem, LW - 44, 0, 44, rpt::taRightJustify);
  item.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbItemBeforePrint);

  const double recuo = rpt::MmParaPixels(3);
  // Builds the two lines of an item adjustment: its value at the top and the net value 12 below,
  // together the 24 of the band. The labels are returned through the pointer references, so each
  // caller passes its own four members, and ValorLiquido later shows or hides the second line.
  auto linhasValor = [&](rpt::TRLBand& b, const QString& sufixo, const rpt::TRLFont& f, const QString& titulo,
                         rpt::TRLLabel*& lTit, rpt::TRLLabel*& lVal, rpt::TRLLabel*& lTitLiq, rpt::TRLLabel*& lLiq) {
    lTit = &NovoRotulo(b, QStringLiteral("lTit") + sufixo, f, recuo, 0, LW / 2, rpt::taLeftJustify, titulo);
    lVal = &NovoRotulo(b, QStringLiteral("l") + sufixo, f, LW / 2, 0, LW / 2, rpt::taRightJustify);
    lTitLiq = &NovoRotulo(b, QStringLiteral("lTit") + sufixo + QStringLiteral("ValLiq"), f, recuo, 12, LW / 2,
                          rpt::taLeftJustify, QStringLiteral("Valor Líquido"));
    lLiq = &NovoRotulo(b, QStringLiteral("l") + sufixo + QStringLiteral("ValLiq"), f, LW / 2, 12, LW / 2,
                       rpt::taRightJustify);
  };
  auto& desc = itens.AddBand(QStringLiteral("rlbDescItem"), rpt::btDetail, 24);
  linhasValor(desc, QStringLiteral("Desconto"), fItem, QStringLiteral("Desconto"), lTitDesconto, lDesconto,
              lTitDescValLiq, lDescValLiq);
  // The helper would have named this pair lTitDescontoValLiq and lDescontoValLiq; the shorter
  // names are set afterwards, as is done for the surcharge pair.
  lTitDescValLiq->Name = QStringLiteral("lTitDescValLiq");
  lDescValLiq->Name = QStringLiteral("lDescValLiq");
  desc.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbDescItemBeforePrint);
  auto& frete = itens.AddBand(QStringLiteral("rlbFreteItem"), rpt::btDetail, 24);
  linhasValor(frete, QStringLiteral("Frete"), f9, QStringLiteral("Frete"), lTitFrete, lFrete, lTitFreteValLiq,
              lFreteValLiq);
  frete.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbFreteItemBeforePrint);
  auto& outro = itens.AddBand(QStringLiteral("rlbOutroItem"), rpt::btDetail, 24);
  linhasValor(outro, QStringLiteral("Acrescimo"), fItem, QStringLiteral("Acréscimo"), lTitAcrescimo, lAcrescimo,
              lTitAcrescValLiq, lAcrescValLiq);
  lTitAcrescValLiq->Name = QStringLiteral("lTitAcrescValLiq");
  lAcrescValLiq->Name = QStringLiteral("lAcrescValLiq");
  outro.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbOutroItemBeforePrint);
  // The next record once every band of this one printed.
  auto& prox = itens.AddBand(QStringLiteral("rlbProximoItem"), rpt::btDetail, 0);
  // This band never prints; its hook exists only to move the counter. It must stay the last detail
  // band of the group: placed earlier, the discount, freight and surcharge bands would read the
  // following item, and after the last item they would read past the end of the list.
  prox.BeforePrint = [this](bool& p) {
    ++FNumItem;
    p = false;
  };
  itens.AddBand(QStringLiteral("rlbGap"), rpt::btSummary, 2);

  // ---- totals and payments
  auto& pag = rlVenda.AddSubDetail(QStringLiteral("subPagamentos"));
  // As with the items, this only tests the counter. The payment band's own hook advances it.
  pag.OnNeedData = [this] { return FNumPagto < NFe().pag.Count(); };
  // Builds one title and value row as a header band and returns the band so that a caller can
  // still change it. The title's name comes from the value's without its first letter:
  // "lDescontos" gives "lTitDescontos". The title takes 65% of the width and the value the right
  // half, so they share a strip in the middle; this works because one is left aligned and the
  // other right aligned.
  auto linhaTotal = [&](const QString& banda, const QString& titulo, const rpt::TRLFont& ft, const rpt::TRLFont& fv,
                        const QString& nomeValor, rpt::TRLLabel*& valor,
                        void (TVUVeNFeDANFCeFortesFr::*m)(bool&)) -> rpt::TRLBand& {
    auto& b = pag.AddBand(banda, rpt::btHeader, 0);
    auto& t = NovoRotulo(b, QStringLiteral("lTit") + nomeValor.mid(1), ft, 0, 0, LW * 0.65, rpt::taLeftJustify, titulo);
    valor = &NovoRotulo(b, nomeValor, fv, LW * 0.5, 0, LW * 0.5, rpt::taRightJustify);
    b.Height = qMax(t.Height, valor->Height) + 1;
    if (m) b.BeforePrint = hook(m);
    return b;
  };
  auto& tot = pag.AddBand(QStringLiteral("rlbTotal"), rpt::btHeader, 0);
  auto& tq = NovoRotulo(tot, QStringLiteral("lTitQtdItens"), f9b, 0, 0, LW * 0.7, rpt::taLeftJustify,
                        QStringLiteral("QTD. TOTAL DE ITENS"));
  lQtdItens = &NovoRotulo(tot, QStringLiteral("lQtdItens"), f9b, LW * 0.6, 0, LW * 0.4, rpt::taRightJustify);
  NovoRotulo(tot, QStringLiteral("lTitTotal"), f9b, 0, tq.Height, LW * 0.7, rpt::taLeftJustify,
             QStringLiteral("VALOR TOTAL R$"));
  lTotal = &NovoRotulo(tot, QStringLiteral("lTotal"), f9b, LW * 0.5, tq.Height, LW * 0.5, rpt::taRightJustify);
  // Two rows in one band: the second pair of labels starts at the height of the first, and the
  // band is twice that height plus one.
  tot.Height = 2 * tq.Height + 1;
  tot.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbTotalBeforePrint);
  linhaTotal(QStringLiteral("rlbDescontos"), QStringLiteral("Descontos R$"), f9, f9b, QStringLiteral("lDescontos"),
             lDescontos, &TVUVeNFeDANFCeFortesFr::rlbDescontosBeforePrint);
  linhaTotal(QStringLiteral("rlbFrete"), QStringLiteral("Frete R$"), f9, f9b, QStringLiteral("lFreteTotal"),
             lFreteTotal, &TVUVeNFeDANFCeFortesFr::rlbFreteBeforePrint);
  linhaTotal(QStringLiteral("rlbAcrescimos"), QStringLiteral("Acréscimos R$"), f9, f9b, QStringLiteral("lAcrescimos"),
             lAcrescimos, &TVUVeNFeDANFCeFortesFr::rlbAcrescimosBeforePrint);
  linhaTotal(QStringLiteral("rlbTotalAPagar"), QStringLiteral("VALOR A PAGAR R$"), f9b, f9b,
             QStringLiteral("lTotalAPagar"), lTotalAPagar, &TVUVeNFeDANFCeFortesFr::rlbTotalAPagarBeforePrint);
  auto& titPag = pag.AddBand(QStringLiteral("rlbPagamentoTitulo"), rpt::btHeader, 0);
  auto& tp = NovoRotulo(titPag, QStringLiteral("lTitFormaPagto"), f9b, 0, 0, LW * 0.7, rpt::taLeftJustify,
                        QStringLiteral("FORMA DE PAGAMENTO"));
  NovoRotulo(titPag, QStringLiteral("lTitValorPago"), f9b, LW * 0.5, 0, LW * 0.5, rpt::taRightJustify,
             QStringLiteral("Valor Pago"));
  titPag.Height = tp.Height + 1;
  auto& pgto = pag.AddBand(QStringLiteral("rlbPagamento"), rpt::btDetail, 0);
  lPagamento = &NovoRotulo(pgto, QStringLiteral("lPagamento"), f9, 0, 0, LW * 0.72, rpt::taLeftJustify);
  lPagamentoValor = &NovoRotulo(pgto, QStringLiteral("lPagamentoValor"), f9, LW * 0.6, 0, LW * 0.4, rpt::taRightJustify);
  pgto.Height = lPagamento->Height + 1;
  pgto.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbPagamentoBeforePrint);
  // The helper makes headers, which come before the payments. Changing the type to footer puts the
  // change after the last payment.
  linhaTotal(QStringLiteral("rlbTroco"), QStringLiteral("Troco R$"), f9, f9b, QStringLiteral("lTroco"), lTroco,
             &TVUVeNFeDANFCeFortesFr::rlbTrocoBeforePrint)
      .BandType = rpt::btFooter;

  // ---- summary bands
  auto& chave = rlVenda.AddBand(QStringLiteral("rlbChaveDeAcesso"), rpt::btSummary, 0);
  lTitConsulteChave = &NovoRotulo(chave, QStringLiteral("lTitConsulteChave"), f9b, 0, 2, LW, rpt::taCenter,
                                  QStringLiteral("Consulte pela Chave de Acesso em"));
  lURLConsulta = &NovoMemo(chave, QStringLiteral("lURLConsulta"), Fonte(13), LW);
  lChaveDeAcesso = &NovoRotulo(chave, QStringLiteral("lChaveDeAcesso"), f9, 0, 0, LW, rpt::taCenter);
  // Besides its own three controls, this hook fills the consumer, document and message lines of
  // the bands added below.
  chave.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbChaveDeAcessoBeforePrint);

  auto& cons = rlVenda.AddBand(QStringLiteral("rlbConsumidor"), rpt::btSummary, 0);
  lConsumidor = &NovoMemo(cons, QStringLiteral("lConsumidor"), f9b, LW);
  lNomeConsumidor = &NovoMemo(cons, QStringLiteral("lNomeConsumidor"), f9, LW);
  lEnderecoConsumidor = &NovoMemo(cons, QStringLiteral("lEnderecoConsumidor"), f9, LW);
  lNumeroSerie = &NovoMemo(cons, QStringLiteral("lNumeroSerie"), f9b, LW);
  lProtocolo = &NovoMemo(cons, QStringLiteral("lProtocolo"), f9, LW);
  lDataAutorizacao = &NovoMemo(cons, QStringLiteral("lDataAutorizacao"), f9, LW);
  mMsgContingenciaConsumidor = &NovoMemo(cons, QStringLiteral("mMsgContingenciaConsumidor"), f9b, LW);
  cons.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbConsumidorBeforePrint);

  auto& fisc = rlVenda.AddBand(QStringLiteral("rlbMensagemFiscal"), rpt::btSummary, 0);
  lCancelada = &NovoRotulo(fisc, QStringLiteral("lCancelada"), Fonte(12, true), 0, 0, LW, rpt::taCenter,
                           QStringLiteral("NFC-e CANCELADA"));
  mMsgFiscal = &NovoMemo(fisc, QStringLiteral("mMsgFiscal"), f9, LW);
  fisc.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbMensagemFiscalBeforePrint);

  auto& qr = rlVenda.AddBand(QStringLiteral("rlbQRCode"), rpt::btSummary, 141);
  imgQRCode = &qr.Add<rpt::TRLQRCode>(QStringLiteral("imgQRCode"));
  // Centred in the usable width: with 280 available the code starts at (280 - 137) / 2 = 71.5.
  imgQRCode->SetBounds((LW - 137) / 2, 2, 137, 137);
  qr.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbQRCodeBeforePrint);

  auto& lat = rlVenda.AddBand(QStringLiteral("rlbQRLateral"), rpt::btSummary, 120);
  imgQRCodeLateral = &lat.Add<rpt::TRLQRCode>(QStringLiteral("imgQRCodeLateral"));
  imgQRCodeLateral->SetBounds(12, 0, 120, 120);
  // The code ends at 12 + 120 = 132 and the text starts at 144, leaving a gap of 12. With 280
  // available the text column is 136 wide; on a very narrow roll it is held at 10, so the width
  // never becomes zero or negative.
  const double wl = qMax(10.0, LW - 144);
  lConsumidor1 = &NovoMemo(lat, QStringLiteral("lConsumidor1"), f8b, wl, rpt::taCenter, 144);
  lNomeConsumidor1 = &NovoMemo(lat, QStringLiteral("lNomeConsumidor1"), f8b, wl, rpt::taCenter, 144);
  lEnderecoConsumidor1 = &NovoMemo(lat, QStringLiteral("lEnderecoConsumidor1"), f8, wl, rpt::taCenter, 144);
  lNumeroSerie1 = &NovoMemo(lat, QStringLiteral("lNumeroSerie1"), f8b, wl, rpt::taCenter, 144);
  lProtocolo1 = &NovoMemo(lat, QStringLiteral("lProtocolo1"), f8b, wl, rpt::taCenter, 144);
  lDataAutorizacao1 = &NovoMemo(lat, QStringLiteral("lDataAutorizacao1"), f8b, wl, rpt::taCenter, 144);
  mMsgContingencia1 = &NovoMemo(lat, QStringLiteral("mMsgContingencia1"), f8b, wl, rpt::taCenter, 144);
  mMsgFiscal1 = &NovoMemo(lat, QStringLiteral("mMsgFiscal1"), f8, wl, rpt::taCenter, 144);
  lat.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbQRLateralBeforePrint);

  auto& rod = rlVenda.AddBand(QStringLiteral("rlbRodape"), rpt::btSummary, 0);
  lObservacoes = &NovoMemo(rod, QStringLiteral("lObservacoes"), f8, LW);
  lTributos = &NovoMemo(rod, QStringLiteral("lTributos"), f8, LW);
  rpt::TRLFont fs = Fonte(8, true);
  fs.Italic = true;
  lSistema = &NovoRotulo(rod, QStringLiteral("lSistema"), fs, 0, 0, LW, rpt::taRightJustify,
                         QStringLiteral("Projeto VUVe  "));
  rod.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbRodapeBeforePrint);
}

// Builds the cancelled receipt with the same pattern as the sale: empty controls now, texts and
// heights in the hooks. It has no item or payment group, so neither counter is used by its bands.
void TVUVeNFeDANFCeFortesFr::MontarCancelamento() {
  const double LW = FLargura;
  const rpt::TRLFont f9 = Fonte(9), f8 = Fonte(8), f8b = Fonte(8, true), f11b = Fonte(11, true);
  auto hook = [this](void (TVUVeNFeDANFCeFortesFr::*m)(bool&)) { return [this, m](bool& p) { (this->*m)(p); }; };

  auto& cab = rlCancelamento.AddSubDetail(QStringLiteral("subCabecalhoCanc"));
  auto& bEmit = cab.AddBand(QStringLiteral("rlbDadosEmitenteCanc"), rpt::btDetail, 0);
  lNomeFantasiaCanc = &NovoMemo(bEmit, QStringLiteral("lNomeFantasiaCanc"), Fonte(15, true), LW);
  lRazaoSocialCanc = &NovoMemo(bEmit, QStringLiteral("lRazaoSocialCanc"), f9, LW);
  lEmitCNPJ_IE_IM = &NovoMemo(bEmit, QStringLiteral("lEmitCNPJ_IE_IM"), f9, LW);
  lEnderecoCanc = &NovoMemo(bEmit, QStringLiteral("lEnderecoCanc"), f9, LW);
  // No member keeps this rule; the band's hook finds it again by name. The same holds for the
  // other rules and fixed titles of this report, so a name changed here must be changed in the
  // hook as well.
  NovaLinha(bEmit, QStringLiteral("rldEmitenteCanc"), LW, 2);
  bEmit.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbCabecalhoCancBeforePrint);

  auto& tit = cab.AddBand(QStringLiteral("rlbTituloCanc"), rpt::btDetail, 0);
  auto& t1 = NovoRotulo(tit, QStringLiteral("lTitulo1Canc"), f11b, 0, 0, LW, rpt::taCenter,
                        QStringLiteral("DANFE NFC-e - Documento Auxiliar"));
  NovoRotulo(tit, QStringLiteral("lTitulo2Canc"), f11b, 0, t1.Height, LW, rpt::taCenter,
             QStringLiteral("da Nota Fiscal Eletrônica para Consumidor Final"));
  NovoRotulo(tit, QStringLiteral("lTitulo3Canc"), f11b, 0, 2 * t1.Height, LW, rpt::taCenter,
             QStringLiteral("DOCUMENTO CANCELADO"));
  // Three fixed lines stacked by the height of the first; with no hook on this band, the height is
  // final here.
  tit.Height = 3 * t1.Height + 2;

  auto& sep = cab.AddBand(QStringLiteral("rlbSeparadorCanc"), rpt::btDetail, 4);
  NovaLinha(sep, QStringLiteral("rldSeparadorCanc"), LW, 2).Top = 1;
  // Resumido is read when the band is about to print, not now, because it is set only in Preparar.
  // The cancelled runs started by the component below ask for the summarised form, which leaves
  // this separator out.
  sep.BeforePrint = [this](bool& p) { p = !Resumido; };

  auto& contr = rlCancelamento.AddBand(QStringLiteral("rlbMensagemContribuinteCanc"), rpt::btSummary, 0);
  NovaLinha(contr, QStringLiteral("rldContribuinteCanc"), LW);
  NovoMemo(contr, QStringLiteral("lTitMensagemContribuinte"), f8b, LW)
      .SetText(QStringLiteral("AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"));
  lMensagemContribuinte = &NovoMemo(contr, QStringLiteral("lMensagemContribuinte"), f8, LW);
  contr.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbMensagemContribuinteBeforePrint);

  auto& cons = rlCancelamento.AddBand(QStringLiteral("rlbConsumidorCanc"), rpt::btSummary, 0);
  NovaLinha(cons, QStringLiteral("rldConsumidorCanc"), LW);
  NovoMemo(cons, QStringLiteral("lTitConsumidorCanc"), f8b, LW).SetText(QStringLiteral("CONSUMIDOR"));
  lConsumidorCanc = &NovoMemo(cons, QStringLiteral("lConsumidorCanc"), f8, LW);
  lEnderecoConsumidorCanc = &NovoMemo(cons, QStringLiteral("lEnderecoConsumidorCanc"), f8, LW);
  cons.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbConsumidorCancBeforePrint);

  auto& fisc = rlCancelamento.AddBand(QStringLiteral("rlbMensagemFiscalCanc"), rpt::btSummary, 0);
  NovaLinha(fisc, QStringLiteral("rldMensagemFiscalCanc"), LW);
  lMensagemFiscalCanc = &NovoMemo(fisc, QStringLiteral("lMensagemFiscalCanc"), f8b, LW);
  lNumeroSerieCanc = &NovoMemo(fisc, QStringLiteral("lNumeroSerieCanc"), f8, LW);
  lEmissaoViaCanc = &NovoMemo(fisc, QStringLiteral("lEmissaoViaCanc"), f8, LW);
  NovaLinha(fisc, QStringLiteral("rldChaveCanc"), LW);
  lURLConsultaCanc = &NovoMemo(fisc, QStringLiteral("lURLConsultaCanc"), f8, LW);
  NovoMemo(fisc, QStringLiteral("lTitChaveAcessoCanc"), f8b, LW).SetText(QStringLiteral("CHAVE DE ACESSO"));
  lChaveDeAcessoCanc = &NovoRotulo(fisc, QStringLiteral("lChaveDeAcessoCanc"), f8, 0, 0, LW, rpt::taCenter);
  lCanceladaCanc = &NovoRotulo(fisc, QStringLiteral("lCanceladaCanc"), Fonte(12, true), 0, 0, LW, rpt::taCenter,
                               QStringLiteral("NFC-e CANCELADA"));
  lMsgProtocoloCanc = &NovoMemo(fisc, QStringLiteral("lMsgProtocoloCanc"), f8, LW);
  fisc.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbMensagemFiscalCancBeforePrint);

  auto& rod = rlCancelamento.AddBand(QStringLiteral("rlbRodapeCanc"), rpt::btSummary, 0);
  NovaLinha(rod, QStringLiteral("rldRodapeCanc"), LW);
  NovoMemo(rod, QStringLiteral("lTitQRCodeCanc"), f8, LW).SetText(QStringLiteral("Consulta via leitor de QR Code"));
  imgQRCodeCanc = &rod.Add<rpt::TRLQRCode>(QStringLiteral("imgQRCodeCanc"));
  // The top of 0 is provisional: the footer's hook stacks the code under its title.
  imgQRCodeCanc->SetBounds((LW - 137) / 2, 0, 137, 137);
  lProtocoloCanc = &NovoMemo(rod, QStringLiteral("lProtocoloCanc"), f8b, LW);
  rpt::TRLFont fs = Fonte(8, true);
  fs.Italic = true;
  lSistemaCanc = &NovoRotulo(rod, QStringLiteral("lSistemaCanc"), fs, 0, 0, LW, rpt::taRightJustify,
                             QStringLiteral("Projeto VUVe"));
  rod.BeforePrint = hook(&TVUVeNFeDANFCeFortesFr::rlbRodapeCancBeforePrint);
}

// ----- shared pieces

QString TVUVeNFeDANFCeFortesFr::TextoNumero() const {
  // With the setting on, the number is padded to nine digits: 1234 prints as "000001234",
  // otherwise as "1234".
  const int n = NFe().Ide.nNF;
  return Config().FormatarNumeroDocumento ? QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')) : QString::number(n);
}

// Padded to three digits: series 5 prints as "005".
QString TVUVeNFeDANFCeFortesFr::TextoSerie() const {
  return QStringLiteral("%1").arg(NFe().Ide.serie, 3, 10, QLatin1Char('0'));
}

// An authorised document shows no copy name. The text begins with a blank so that it can be
// appended straight to the date; the layout beside the QR code puts it on its own line and trims
// it.
QString TVUVeNFeDANFCeFortesFr::TextoViaConsumidor() const {
  if (!NFe().procNFe.nProt.isEmpty()) return QString();
  return QStringLiteral(" Via ") + (Config().ViaConsumidor ? QStringLiteral("Consumidor") : QStringLiteral("Empresa"));
}

namespace {

// Each part brings its own separator and is skipped when empty, so no separator is left behind by
// a missing part. Street "Rua A", number 10, district "Centro", city "Santos" and state SP give
// "Rua A, 10 Centro - Santos - SP". The postal code is a number, with zero meaning none.
QString EnderecoEmitente(const TNFe& n) {
  const vvnNFe::TenderEmit& e = n.Emit.EnderEmit;
  QString r = e.xLgr;
  if (!e.nro.isEmpty()) r += QStringLiteral(", ") + e.nro;
  if (!e.xCpl.isEmpty()) r += QLatin1Char(' ') + e.xCpl;
  if (!e.xBairro.isEmpty()) r += QLatin1Char(' ') + e.xBairro;
  if (!e.xMun.isEmpty()) r += QStringLiteral(" - ") + e.xMun;
  if (!e.UF.isEmpty()) r += QStringLiteral(" - ") + e.UF;
  if (e.CEP > 0) r += QLatin1Char(' ') + dfe::FormatarCEP(e.CEP);
  if (!e.fone.isEmpty()) r += QStringLiteral(" Fone: ") + dfe::FormatarFone(e.fone);
  if (!n.Emit.IE.isEmpty()) r += QStringLiteral(" I.E.: ") + dfe::FormatarIE(n.Emit.IE, e.UF);
  return r;
}

// Blank parts are dropped and the rest joined by single blanks, without state or postal code. When
// nothing remains the result is empty, which lets DefinirTexto hide the line.
QString EnderecoConsumidor(const TNFe& n) {
  const vvnNFe::TenderDest& e = n.Dest.EnderDest;
  QStringList partes;
  for (const QString& s : {e.xLgr, e.nro, e.xCpl, e.xBairro, e.xMun})
    if (!s.trimmed().isEmpty()) partes << s.trimmed();
  return partes.join(QLatin1Char(' '));
}

// Only a document identifies the consumer: with a name but neither a foreign id nor a CPF or CNPJ,
// the receipt still says that the consumer is not identified.
bool SemConsumidor(const TNFe& n) { return n.Dest.idEstrangeiro.isEmpty() && n.Dest.CNPJCPF.isEmpty(); }

QString DocumentoConsumidor(const TNFe& n, const QString& rotuloEstrangeiro) {
  // A foreign id wins over the CPF or CNPJ when both are filled. The label comes from the caller,
  // since the two receipts word it differently.
  if (!n.Dest.idEstrangeiro.isEmpty()) return QStringLiteral("CONSUMIDOR ") + rotuloEstrangeiro + n.Dest.idEstrangeiro;
  const QString doc = n.Dest.CNPJCPF.trimmed();
  // The kind is told by length alone: a CPF has 11 digits and a CNPJ 14, so anything under 12 is
  // treated as a CPF. The field is expected to hold the bare number, because punctuation would
  // count towards the length.
  if (doc.size() < 12) return QStringLiteral("CONSUMIDOR CPF: ") + dfe::FormatarCPF(doc);
  return QStringLiteral("CONSUMIDOR CNPJ: ") + dfe::FormatarCNPJ(doc);
}

QString ChaveFormatada(const TNFe& n) { return dfe::FormatarChaveAcesso(Digitos(n.infNFe.ID)); }

bool Homologacao(const TNFe& n) { return n.Ide.tpAmb == dfe::taHomologacao; }
// Every emission type other than the normal one counts as contingency.
bool Contingencia(const TNFe& n) { return n.Ide.tpEmis != dfe::teNormal; }

}  // namespace

// Writes into the three memos it is given, so the same rules serve the full-width band and the
// column beside the QR code. The address is filled in both cases: an unidentified consumer can
// still have one, for example for a delivery. Lines without text are hidden and take no room when
// the band is stacked.
void TVUVeNFeDANFCeFortesFr::PreencherConsumidor(rpt::TRLMemo& AConsumidor, rpt::TRLMemo& ANome,
                                                 rpt::TRLMemo& AEndereco) {
  const TNFe& n = NFe();
  if (SemConsumidor(n)) {
    DefinirTexto(AConsumidor, QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"));
    ANome.Visible = false;
  } else {
    DefinirTexto(AConsumidor, DocumentoConsumidor(n, QStringLiteral("Id. Estrangeiro: ")));
    DefinirTexto(ANome, n.Dest.xNome);
  }
  DefinirTexto(AEndereco, EnderecoConsumidor(n));
}

// Fills a contingency memo and a fiscal memo from the same document. The authority's message is
// added to the list even when empty, so visibility is judged on the joined and trimmed text rather
// than on the number of lines: in production with no message the list holds one empty string and
// the memo is hidden.
void TVUVeNFeDANFCeFortesFr::PreencherMensagens(rpt::TRLMemo& AContingencia, rpt::TRLMemo& AFiscal) {
  const TNFe& n = NFe();
  QStringList fiscal, cont;
  if (Homologacao(n)) fiscal << QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") << QStringLiteral("SEM VALOR FISCAL");
  fiscal << n.procNFe.xMsg;
  // The pending notice belongs to a document issued in contingency that has no protocol yet; once
  // a protocol is stored it disappears.
  if (Contingencia(n) && n.procNFe.nProt.isEmpty())
    cont << QStringLiteral("EMITIDA EM CONTINGÊNCIA") << QStringLiteral("Pendente de Autorização");
  AContingencia.Lines = cont;
  AContingencia.Visible = !cont.join(QString()).trimmed().isEmpty();
  AFiscal.Lines = fiscal;
  AFiscal.Visible = !fiscal.join(QString()).trimmed().isEmpty();
}

// ----- rlVenda handlers

void TVUVeNFeDANFCeFortesFr::rlbDadosEmitenteBeforePrint(bool&) {
  const TNFe& n = NFe();
  const auto& c = Config();
  lNomeFantasia->SetText(n.Emit.xFant);
  lNomeFantasia->Visible = c.ImprimeNomeFantasia;
  lRazaoSocial->SetText(QStringLiteral("CNPJ: ") + dfe::FormatarCNPJouCPF(n.Emit.CNPJCPF) + QLatin1Char(' ') +
                        n.Emit.xNome);
  lEndereco->SetText(EnderecoEmitente(n));
  bool logo = false;
  // A logo that cannot be loaded must not stop the sale's receipt: the error is swallowed and the
  // header is laid out as if no logo were configured.
  try {
    logo = TDFeReportFortes::CarregarLogo(*imgLogo, c.Logo);
  } catch (const std::exception&) {
    logo = false;
  }
  imgLogo->Visible = logo;
  const rpt::TRLAlignment a = logo && c.ImprimeLogoLateral ? rpt::taLeftJustify : rpt::taCenter;
  for (rpt::TRLMemo* m : {lNomeFantasia, lRazaoSocial, lEndereco}) m->Alignment = a;
  double topoTexto = 0, esquerdaTexto = 0;
  if (logo) {
    imgLogo->Scaled = !c.ExpandeLogoMarca;
    imgLogo->Stretch = c.ExpandeLogoMarca;
    imgLogo->Center = true;
    // With a width of 280 and a logo of 80 by 60, the lateral layout moves the texts to 82 and
    // narrows them to 198, while the other one centres the logo at 100 and starts the texts at 62.
    // Only one of the two offsets is ever set.
    if (c.ImprimeLogoLateral) {
      imgLogo->SetBounds(0, 0, c.TamanhoLogoWidth, c.TamanhoLogoHeight);
      esquerdaTexto = c.TamanhoLogoWidth + 2;
    } else {
      imgLogo->SetBounds((FLargura - c.TamanhoLogoWidth) / 2, 0, c.TamanhoLogoWidth, c.TamanhoLogoHeight);
      topoTexto = c.TamanhoLogoHeight + 2;
    }
  }
  // Widths come before heights: the memos wrap to the width set here, and the stacking below
  // measures the wrapped lines.
  for (rpt::TRLMemo* m : {lNomeFantasia, lRazaoSocial, lEndereco}) {
    m->Left = esquerdaTexto;
    m->Width = FLargura - esquerdaTexto;
  }
  // Empilhar returns the height without its starting offset, so the offset is added back: texts of
  // 40 under a logo of 60 give 40 + 62 = 102. Beside the logo the offset is 0, and the band is
  // instead kept at least as tall as the logo.
  double h = Empilhar({lNomeFantasia, lRazaoSocial, lEndereco}, topoTexto) + topoTexto;
  if (logo && c.ImprimeLogoLateral) h = qMax(h, static_cast<double>(c.TamanhoLogoHeight));
  auto* b = rlVenda.FindBand(QStringLiteral("rlbDadosEmitente"));
  b->Height = h + 2;
}

void TVUVeNFeDANFCeFortesFr::rlbMsgContingenciaBeforePrint(bool& PrintIt) {
  const TNFe& n = NFe();
  // Test documents carry this band too, not only those issued in contingency. An ordinary
  // production receipt has no such band at all.
  PrintIt = Contingencia(n) || Homologacao(n);
  if (!PrintIt) return;
  QStringList l;
  if (Homologacao(n)) l << QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") << QStringLiteral("SEM VALOR FISCAL");
  if (Contingencia(n) && n.procNFe.nProt.isEmpty())
    l << QStringLiteral("EMITIDA EM CONTINGÊNCIA") << QStringLiteral("Pendente de Autorização");
  mMsgContingencia->Lines = l;
  mMsgContingencia->Top = 1;
  rlVenda.FindBand(QStringLiteral("rlbMsgContingencia"))->Height = mMsgContingencia->AlturaMedida() + 2;
}

void TVUVeNFeDANFCeFortesFr::rlbLegendaBeforePrint(bool& PrintIt) {
  // The column legend makes sense only above item lines, so it goes away with them in a summarised
  // run.
  PrintIt = !Resumido;
  if (!PrintIt) return;
  lCabItem->Caption = TDFeReportFortes::EspacejarTextoGrafico(QStringLiteral("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total"),
                                                              static_cast<int>(lCabItem->Width - 10), lCabItem->Font);
}

void TVUVeNFeDANFCeFortesFr::rlbItemBeforePrint(bool& PrintIt) {
  PrintIt = !Resumido;
  if (!PrintIt) return;
  const TNFe& n = NFe();
  const auto& c = Config();
  // The counter still points at this record while the adjustment bands run, so all of them read
  // the same product as this one.
  const vvnNFe::TProd& p = n.Det.Items(FNumItem).Prod;
  const QString N = QStringLiteral("%1").arg(p.nItem, 3, 10, QLatin1Char('0'));
  const QString C = c.ManterCodigo(p.cEAN, p.cProd);
  const QString Q = c.FormatarQuantidade(p.qCom.ToDouble(), true);
  const QString U = p.uCom.trimmed();
  const QString P = c.FormatarValorUnitario(p.vUnCom);
  const QString T = Money(p.vProd);

  // "[DesProd]" becomes the description cut or padded to the first length
  // whose line reaches the memo's width less 40 pixels.
  auto ajustar = [&](const QString& modelo) -> QString {
    const double alvo = mLinhaItem->Width - 40;
    // Without this exit, a memo of 40 pixels or less would be satisfied by the very first try,
    // whatever its length.
    if (alvo <= 0) return QString();
    const QString desc = p.xProd.trimmed();
    QString linha;
    // Tries growing lengths from 10 characters on and measures the whole line each time. A
    // description of "Arroz" is padded with blanks, while "Café torrado em grãos" is first cut to
    // "Café torra" and then grows. The line kept may pass the target by about one character, which
    // the 40 pixels held back absorb. The upper bound ends the search if the target is never
    // reached.
    for (int len = 10; len < 2000; ++len) {
      linha = QString(modelo).replace(QStringLiteral("[DesProd]"), desc.leftJustified(len, QLatin1Char(' '), true));
      if (rpt::LarguraTexto(mLinhaItem->Font, linha) >= alvo) break;
    }
    return linha;
  };

  const bool umaLinha = c.ImprimeEmUmaLinha();
  // In one line the description sits in the middle, so padding or cutting it is what pushes
  // quantity, price and total towards the right edge.
  if (umaLinha) {
    mLinhaItem->SetText(ajustar(N + QLatin1Char(' ') + C + QLatin1Char(' ') + QStringLiteral("[DesProd] ") + Q +
                                QLatin1Char(' ') + U + QStringLiteral(" X ") + P + QLatin1Char(' ') + T));
  } else if (c.ImprimeEmDuasLinhas()) {
    // In two lines only the code and the description share the first one, so the description may
    // use all the width that is left.
    mLinhaItem->SetText(ajustar(N + QLatin1Char(' ') + C + QLatin1Char(' ') + QStringLiteral("[DesProd]")));
  } else {
    QString t = N + QLatin1Char(' ') + C + QLatin1Char(' ') + p.xProd.trimmed();
    // In the full layout the description is neither cut nor padded; together with the additional
    // product information it wraps over as many lines as the memo needs.
    const QString inf = c.ManterinfAdProd(n, FNumItem);
    if (!inf.trimmed().isEmpty()) t += inf;
    mLinhaItem->SetText(t);
  }
  mLinhaTotalItem->Visible = !umaLinha;
  lTotalItem->Visible = !umaLinha;
  // Measured after the text is set, and before the second line, which starts at this height.
  double h = Empilhar({mLinhaItem});
  if (!umaLinha) {
    mLinhaTotalItem->SetText(TDFeReportFortes::EspacejarTextoGrafico(
        QStringLiteral("| ") + Q + QStringLiteral("|") + U + QStringLiteral(" X ") + P + QStringLiteral("|"),
        static_cast<int>(mLinhaTotalItem->Width - 10), mLinhaTotalItem->Font));
    lTotalItem->Caption = T;
    mLinhaTotalItem->Top = h;
    const double hl = mLinhaTotalItem->AlturaMedida();
    // The total is aligned with the bottom line of the memo, even if that one wraps: with a first
    // part of 24, a memo of 24 and a label of 12, the label goes to 24 + 24 - 12 = 36.
    lTotalItem->Top = h + hl - lTotalItem->Height;
    h += hl;
  }
  rlVenda.FindBand(QStringLiteral("rlbItem"))->Height = h;
}

namespace {

// Sets the net value line of an adjustment band and the band's height with it: 24 with the line
// and 12 without. The height is assigned both ways because the same band is used for one item
// after another and would otherwise keep the height of the previous one.
void ValorLiquido(rpt::TRLBand& b, rpt::TRLLabel& tit, rpt::TRLLabel& val, bool mostrar, const Currency& v) {
  tit.Visible = mostrar;
  val.Visible = mostrar;
  val.Caption = FormatarValor(v);
  b.Height = mostrar ? 24 : 12;
}

}  // namespace

// Of the adjustment bands of an item, only the last one that prints shows the net value. The
// discount therefore shows it only when the item has no freight, insurance or other charges;
// otherwise a later band does, with this discount taken into account as well.
void TVUVeNFeDANFCeFortesFr::rlbDescItemBeforePrint(bool& PrintIt) {
  const auto& c = Config();
  const TNFe& n = NFe();
  const Currency d = c.CalcularValorDescontoItem(n, FNumItem);
  PrintIt = !Resumido && c.ImprimeDescAcrescItem && d > Currency();
  if (!PrintIt) return;
  const vvnNFe::TProd& p = n.Det.Items(FNumItem).Prod;
  lDesconto->Caption = QStringLiteral("-") + Money(d);
  ValorLiquido(*rlVenda.FindBand(QStringLiteral("rlbDescItem")), *lTitDescValLiq, *lDescValLiq,
               !(p.vFrete + p.vSeg + p.vOutro > Currency()), c.CalcularValorLiquidoItem(n, FNumItem, {TVLDesconto}));
}

void TVUVeNFeDANFCeFortesFr::rlbFreteItemBeforePrint(bool& PrintIt) {
  const auto& c = Config();
  const TNFe& n = NFe();
  const vvnNFe::TProd& p = n.Det.Items(FNumItem).Prod;
  PrintIt = !Resumido && c.ImprimeDescAcrescItem && p.vFrete > Currency();
  if (!PrintIt) return;
  lFrete->Caption = QStringLiteral("+") + Money(p.vFrete);
  // Freight carries the net value unless insurance or other charges follow. For an item with a
  // discount and freight only, the discount band is 12 high and this one is 24, with the net value
  // after both.
  ValorLiquido(*rlVenda.FindBand(QStringLiteral("rlbFreteItem")), *lTitFreteValLiq, *lFreteValLiq,
               !(p.vSeg + p.vOutro > Currency()), c.CalcularValorLiquidoItem(n, FNumItem, {TVLFrete, TVLDesconto}));
}

void TVUVeNFeDANFCeFortesFr::rlbOutroItemBeforePrint(bool& PrintIt) {
  const auto& c = Config();
  const TNFe& n = NFe();
  const vvnNFe::TProd& p = n.Det.Items(FNumItem).Prod;
  PrintIt = !Resumido && c.ImprimeDescAcrescItem && p.vSeg + p.vOutro > Currency();
  if (!PrintIt) return;
  lAcrescimo->Caption = QStringLiteral("+") + Money(p.vSeg + p.vOutro);
  // Nothing follows this band within the item, so it always shows the net value, with the
  // discount, freight and other charges all considered.
  ValorLiquido(*rlVenda.FindBand(QStringLiteral("rlbOutroItem")), *lTitAcrescValLiq, *lAcrescValLiq, true,
               c.CalcularValorLiquidoItem(n, FNumItem, {TVLFrete, TVLDesconto, TVLOutros}));
}

void TVUVeNFeDANFCeFortesFr::rlbTotalBeforePrint(bool&) {
  const TNFe& n = NFe();
  // Counts the item lines, not the quantities sold: two lines of ten units each print as "002".
  lQtdItens->Caption = QStringLiteral("%1").arg(n.Det.Count(), 3, 10, QLatin1Char('0'));
  // The total before discounts and charges, with products and services added together. The amount
  // really due has its own band below.
  lTotal->Caption = Money(n.Total.ICMSTot.vProd + n.Total.ISSQNtot.vServ);
}

void TVUVeNFeDANFCeFortesFr::rlbDescontosBeforePrint(bool& PrintIt) {
  const Currency d = Config().CalcularValorDescontoTotal(NFe());
  PrintIt = d > Currency();
  lDescontos->Caption = QStringLiteral("-") + Money(d);
}

void TVUVeNFeDANFCeFortesFr::rlbFreteBeforePrint(bool& PrintIt) {
  const Currency f = NFe().Total.ICMSTot.vFrete;
  PrintIt = f > Currency();
  lFreteTotal->Caption = QStringLiteral("+") + Money(f);
}

void TVUVeNFeDANFCeFortesFr::rlbAcrescimosBeforePrint(bool& PrintIt) {
  const auto& t = NFe().Total.ICMSTot;
  PrintIt = t.vSeg + t.vOutro > Currency();
  lAcrescimos->Caption = QStringLiteral("+") + Money(t.vSeg + t.vOutro);
}

void TVUVeNFeDANFCeFortesFr::rlbTotalAPagarBeforePrint(bool& PrintIt) {
  const auto& t = NFe().Total.ICMSTot;
  // The amount to pay is repeated only when a charge or a discount makes it worth showing apart
  // from the total above.
  PrintIt = t.vFrete + t.vSeg + t.vOutro > Currency() || t.vDesc > Currency();
  lTotalAPagar->Caption = Money(t.vNF);
}

void TVUVeNFeDANFCeFortesFr::rlbPagamentoBeforePrint(bool&) {
  const vvnNFe::TpagCollectionItem& p = NFe().pag.Items(FNumPagto);
  lPagamento->Caption = Config().ManterDescricaoPagamentos(p);
  lPagamentoValor->Caption = Money(p.vPag);
  // Advancing at the end of this hook is enough here because a payment has a single detail band,
  // unlike an item. The index used above is in range because the group's data test has just been
  // passed.
  ++FNumPagto;
}

void TVUVeNFeDANFCeFortesFr::rlbTrocoBeforePrint(bool& PrintIt) {
  Currency troco = NFe().pag.vTroco;
  // The change stored in the document comes first; the value in the settings is used only when
  // that is zero. If neither is positive, the band is left out.
  if (troco.Zero()) troco = Config().vTroco;
  PrintIt = troco > Currency();
  lTroco->Caption = Money(troco);
}

void TVUVeNFeDANFCeFortesFr::rlbChaveDeAcessoBeforePrint(bool&) {
  const TNFe& n = NFe();
  const auto& c = Config();
  lURLConsulta->SetText(c.URLConsulta(n));
  // The call below shrinks the font in place, so the designed size is restored first; otherwise a
  // second pass would start from the already reduced one.
  lURLConsulta->Font.Size = Fonte(13).Size;
  TDFeReportFortes::DiminuirFonteSeNecessario(*lURLConsulta, 5);
  // A status of zero means that no answer has been recorded. A normal document then shows a red
  // notice in place of its key, but one issued in contingency shows the key, since it is handed
  // over before being sent. The colour is set in both branches so that red does not remain from an
  // earlier pass.
  if (!Contingencia(n) && n.procNFe.cStat == 0) {
    lChaveDeAcesso->Caption = QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ");
    lChaveDeAcesso->Font.Color = Qt::red;
  } else {
    lChaveDeAcesso->Caption = ChaveFormatada(n);
    lChaveDeAcesso->Font.Color = Qt::black;
  }
  // Stacking starts 2 pixels down and the result leaves that offset out, so the 4 added below are
  // 2 above and 2 under the controls.
  const double h = Empilhar({lTitConsulteChave, lURLConsulta, lChaveDeAcesso}, 2);
  rlVenda.FindBand(QStringLiteral("rlbChaveDeAcesso"))->Height = h + 4;

  // The consumer, document and message lines: the lateral copies beside the
  // QR code, else the bands below.
  const bool lateral = c.ImprimeQRCodeLateral;
  rpt::TRLMemo& cons = lateral ? *lConsumidor1 : *lConsumidor;
  rpt::TRLMemo& nome = lateral ? *lNomeConsumidor1 : *lNomeConsumidor;
  rpt::TRLMemo& end = lateral ? *lEnderecoConsumidor1 : *lEnderecoConsumidor;
  rpt::TRLMemo& num = lateral ? *lNumeroSerie1 : *lNumeroSerie;
  rpt::TRLMemo& prot = lateral ? *lProtocolo1 : *lProtocolo;
  rpt::TRLMemo& data = lateral ? *lDataAutorizacao1 : *lDataAutorizacao;
  // The memos are filled here and only stacked by the hooks of their own bands. Of the two sets,
  // just the chosen one receives text; the band of the other refuses to print.
  PreencherConsumidor(cons, nome, end);
  if (lateral) {
    // The narrow column beside the code gets number, series, date and copy on lines of their own,
    // while the full-width version joins them in one text. An authorised document has no copy
    // name, and the empty last line is removed so that it takes no room.
    num.Lines = {QStringLiteral("NFC-e nº ") + TextoNumero() + QLatin1Char(' '),
                 QStringLiteral("Série ") + TextoSerie() + QLatin1Char(' '), FormatarDataHora(n.Ide.dEmi),
                 TextoViaConsumidor().trimmed()};
    if (num.Lines.last().isEmpty()) num.Lines.removeLast();
  } else {
    num.SetText(QStringLiteral("NFC-e nº ") + TextoNumero() + QStringLiteral(" Série ") + TextoSerie() +
                QLatin1Char(' ') + FormatarDataHora(n.Ide.dEmi) + TextoViaConsumidor());
  }
  num.Visible = true;
  if (n.procNFe.nProt.trimmed().isEmpty()) {
    prot.Lines.clear();
    data.Lines.clear();
    prot.Visible = false;
    data.Visible = false;
  } else {
    DefinirTexto(prot, QStringLiteral("Protocolo de Autorização: ") + n.procNFe.nProt);
    data.SetText(QStringLiteral("Data de Autorização ") + FormatarDataHora(n.procNFe.dhRecbto));
    // A protocol without a receipt date prints alone: a zero date hides its line instead of
    // printing a meaningless one.
    data.Visible = !n.procNFe.dhRecbto.EhZero();
  }
  // Both fiscal memos are emptied first, so the one not chosen cannot keep text from an earlier
  // pass.
  mMsgFiscal->Lines.clear();
  mMsgFiscal1->Lines.clear();
  PreencherMensagens(lateral ? *mMsgContingencia1 : *mMsgContingenciaConsumidor, lateral ? *mMsgFiscal1 : *mMsgFiscal);
  // The fiscal message band prints in both layouts, because it also carries the cancelled notice.
  // In the lateral layout the message is already beside the code, so the full-width copy is hidden
  // here.
  if (lateral) mMsgFiscal->Visible = false;
}

void TVUVeNFeDANFCeFortesFr::rlbConsumidorBeforePrint(bool& PrintIt) {
  PrintIt = !Config().ImprimeQRCodeLateral;
  if (!PrintIt) return;
  // Hidden lines are skipped when stacking, so a document without name, address or protocol gives
  // a shorter band without gaps.
  const double h = Empilhar({lConsumidor, lNomeConsumidor, lEnderecoConsumidor, lNumeroSerie, lProtocolo,
                             lDataAutorizacao, mMsgContingenciaConsumidor},
                            2);
  rlVenda.FindBand(QStringLiteral("rlbConsumidor"))->Height = h + 4;
}

void TVUVeNFeDANFCeFortesFr::rlbMensagemFiscalBeforePrint(bool&) {
  lCancelada->Visible = Config().Cancelada;
  // When the document is not cancelled and has no message, both controls are hidden and the band
  // shrinks to height 0.
  const double h = Empilhar({lCancelada, mMsgFiscal});
  rlVenda.FindBand(QStringLiteral("rlbMensagemFiscal"))->Height = h;
}

void TVUVeNFeDANFCeFortesFr::rlbQRCodeBeforePrint(bool& PrintIt) {
  // This test and the one in rlbQRLateralBeforePrint are opposites, so a receipt carries the QR
  // code in exactly one of the two bands. The text is requested only for the band that prints.
  PrintIt = !Config().ImprimeQRCodeLateral;
  if (PrintIt) imgQRCode->Text = Config().TextoQRCode(NFe());
}

void TVUVeNFeDANFCeFortesFr::rlbQRLateralBeforePrint(bool& PrintIt) {
  PrintIt = Config().ImprimeQRCodeLateral;
  if (!PrintIt) return;
  imgQRCodeLateral->Text = Config().TextoQRCode(NFe());
  const double h = Empilhar({lConsumidor1, lNomeConsumidor1, lEnderecoConsumidor1, lNumeroSerie1, lProtocolo1,
                             lDataAutorizacao1, mMsgContingencia1, mMsgFiscal1});
  // The band is never shorter than the code's 120, but grows with the text beside it: lines adding
  // up to 150 make it 150.
  rlVenda.FindBand(QStringLiteral("rlbQRLateral"))->Height = qMax(120.0, h);
}

namespace {

QString TextoTributos(const TVUVeNFeDANFCeFortes& c, const TNFe& n) {
  if (c.ImprimeTributos == trbNenhum) return QString();
  // Separate taxes need the amounts in the settings: 3 federal, 2 state and 1 municipal print with
  // a total of 6. If they add up to zero, the text falls back to the document's own tax total, and
  // if that is zero as well the result is empty and the line is hidden.
  const Currency soma = c.vTribFed + c.vTribEst + c.vTribMun;
  if (c.ImprimeTributos == trbSeparadamente && soma > Currency())
    return QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ %1 Federal R$ %2 Estadual R$ %3 "
                          "Municipal R$ %4")
        .arg(FormatarValor(soma), FormatarValor(c.vTribFed), FormatarValor(c.vTribEst), FormatarValor(c.vTribMun));
  if (n.Total.ICMSTot.vTotTrib > Currency())
    return QStringLiteral("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ %1")
        .arg(FormatarValor(n.Total.ICMSTot.vTotTrib));
  return QString();
}

}  // namespace

void TVUVeNFeDANFCeFortesFr::rlbRodapeBeforePrint(bool&) {
  const TNFe& n = NFe();
  const auto& c = Config();
  QStringList obs;
  // The setting governs only the contributor's observations, printed as name and text; the
  // complementary information below is added whenever it is filled. In both, a semicolon starts a
  // new line.
  if (c.ImprimeInfContr)
    for (const vvnNFe::TobsItem& o : n.InfAdic.obsCont) obs << ComRetornos(o.xCampo + QStringLiteral(": ") + o.xTexto);
  if (!n.InfAdic.infCpl.isEmpty()) obs << ComRetornos(n.InfAdic.infCpl);
  lObservacoes->SetText(obs.join(QStringLiteral("\r\n")));
  lObservacoes->Visible = !obs.isEmpty();
  DefinirTexto(*lTributos, TextoTributos(c, n));
  lSistema->Caption = c.Sistema.isEmpty() ? QStringLiteral("Projeto VUVe  ") : c.Sistema + QString(8, QLatin1Char(' '));
  const double h = Empilhar({lObservacoes, lTributos, lSistema}, 2);
  // The final space from the settings is added under the last line, as blank paper at the end of
  // the roll.
  rlVenda.FindBand(QStringLiteral("rlbRodape"))->Height = h + 2 + c.EspacoFinal;
}

// ----- rlCancelamento handlers

void TVUVeNFeDANFCeFortesFr::rlbCabecalhoCancBeforePrint(bool&) {
  const TNFe& n = NFe();
  lNomeFantasiaCanc->SetText(n.Emit.xFant);
  lRazaoSocialCanc->SetText(n.Emit.xNome);
  // The number is printed as stored here, without the punctuation used on the sale's receipt;
  // state and municipal registrations appear only when filled.
  QString doc = QStringLiteral("CNPJ:") + n.Emit.CNPJCPF;
  if (!n.Emit.IE.isEmpty()) doc += QStringLiteral(" IE:") + n.Emit.IE;
  if (!n.Emit.IM.isEmpty()) doc += QStringLiteral(" IM:") + n.Emit.IM;
  lEmitCNPJ_IE_IM->SetText(doc);
  lEnderecoCanc->SetText(EnderecoEmitente(n));
  auto* b = rlCancelamento.FindBand(QStringLiteral("rlbDadosEmitenteCanc"));
  // The rule comes last in the list, so it lands under the address however many lines that takes.
  b->Height = Empilhar({lNomeFantasiaCanc, lRazaoSocialCanc, lEmitCNPJ_IE_IM, lEnderecoCanc,
                        b->FindControl(QStringLiteral("rldEmitenteCanc"))});
}

void TVUVeNFeDANFCeFortesFr::rlbMensagemContribuinteBeforePrint(bool& PrintIt) {
  const QString inf = NFe().InfAdic.infCpl;
  // The message area is printed only with complementary information. Without it the rule and the
  // title go too, since they belong to the same band.
  PrintIt = !inf.isEmpty();
  if (!PrintIt) return;
  lMensagemContribuinte->SetText(ComRetornos(inf));
  auto* b = rlCancelamento.FindBand(QStringLiteral("rlbMensagemContribuinteCanc"));
  b->Height = Empilhar({b->FindControl(QStringLiteral("rldContribuinteCanc")),
                        b->FindControl(QStringLiteral("lTitMensagemContribuinte")), lMensagemContribuinte}) +
              2;
}

void TVUVeNFeDANFCeFortesFr::rlbConsumidorCancBeforePrint(bool&) {
  const TNFe& n = NFe();
  // Document and name share one memo on this receipt, whereas the sale keeps the name on a line of
  // its own.
  lConsumidorCanc->SetText(SemConsumidor(n) ? QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO")
                                            : DocumentoConsumidor(n, QStringLiteral("ID Estrangeiro: ")) +
                                                  QLatin1Char(' ') + n.Dest.xNome);
  lEnderecoConsumidorCanc->SetText(EnderecoConsumidor(n));
  auto* b = rlCancelamento.FindBand(QStringLiteral("rlbConsumidorCanc"));
  const double h = Empilhar({b->FindControl(QStringLiteral("rldConsumidorCanc")),
                             b->FindControl(QStringLiteral("lTitConsumidorCanc")), lConsumidorCanc});
  lEnderecoConsumidorCanc->Top = h;
  // The address line keeps its place even when blank.
  b->Height = h + qMax(lEnderecoConsumidorCanc->AlturaMedida(), std::ceil(rpt::Metricas(lEnderecoConsumidorCanc->Font).height())) + 2;
}

void TVUVeNFeDANFCeFortesFr::rlbMensagemFiscalCancBeforePrint(bool&) {
  const TNFe& n = NFe();
  const auto& c = Config();
  QString msg;
  // Only one notice fits this line, and the test environment takes precedence: a homologation
  // document issued in contingency shows just the homologation text.
  if (Homologacao(n))
    msg = QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
  else if (Contingencia(n))
    msg = QStringLiteral("EMITIDA EM CONTINGÊNCIA");
  DefinirTexto(*lMensagemFiscalCanc, msg);
  lNumeroSerieCanc->SetText(QStringLiteral("Número ") + TextoNumero() + QStringLiteral(" - ") + QStringLiteral("Série ") +
                            TextoSerie());
  lEmissaoViaCanc->SetText(QStringLiteral("Emissão ") + FormatarDataHora(n.Ide.dEmi) + QStringLiteral(" - ") +
                           QStringLiteral("Via ") +
                           (c.ViaConsumidor ? QStringLiteral("Consumidor") : QStringLiteral("Estabelecimento")));
  lURLConsultaCanc->SetText(QStringLiteral("Consulte pela Chave de Acesso em ") + c.URLConsulta(n));
  // The size is restored before shrinking, for the same reason as on the sale's receipt.
  lURLConsultaCanc->Font.Size = Fonte(8).Size;
  TDFeReportFortes::DiminuirFonteSeNecessario(*lURLConsultaCanc, 5);
  // Here the emission type is not considered: with no status recorded, a contingency document also
  // gets the red notice instead of its key.
  if (n.procNFe.cStat == 0) {
    lChaveDeAcessoCanc->Caption = QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ");
    lChaveDeAcessoCanc->Font.Color = Qt::red;
  } else {
    lChaveDeAcessoCanc->Caption = ChaveFormatada(n);
    lChaveDeAcessoCanc->Font.Color = Qt::black;
  }
  lCanceladaCanc->Visible = c.Cancelada;
  DefinirTexto(*lMsgProtocoloCanc, n.procNFe.xMsg);
  auto* b = rlCancelamento.FindBand(QStringLiteral("rlbMensagemFiscalCanc"));
  // This list decides the print order from top to bottom. A visible control added to the band but
  // not listed here would stay at its initial position and be drawn over the first lines.
  b->Height = Empilhar({b->FindControl(QStringLiteral("rldMensagemFiscalCanc")), lMensagemFiscalCanc, lNumeroSerieCanc,
                        lEmissaoViaCanc, b->FindControl(QStringLiteral("rldChaveCanc")), lURLConsultaCanc,
                        b->FindControl(QStringLiteral("lTitChaveAcessoCanc")), lChaveDeAcessoCanc, lCanceladaCanc,
                        lMsgProtocoloCanc}) +
              2;
}

void TVUVeNFeDANFCeFortesFr::rlbRodapeCancBeforePrint(bool&) {
  const TNFe& n = NFe();
  const auto& c = Config();
  imgQRCodeCanc->Text = c.TextoQRCode(n);
  QString prot = QStringLiteral("Protocolo de Autorização: ") + n.procNFe.nProt + QLatin1Char(' ');
  // The protocol label prints even when there is no number; only the date is left out when it is
  // zero.
  if (!n.procNFe.dhRecbto.EhZero()) prot += FormatarDataHora(n.procNFe.dhRecbto);
  lProtocoloCanc->SetText(prot);
  lSistemaCanc->Caption = c.Sistema.isEmpty() ? QStringLiteral("Projeto VUVe") : c.Sistema + QString(8, QLatin1Char(' '));
  auto* b = rlCancelamento.FindBand(QStringLiteral("rlbRodapeCanc"));
  b->Height = Empilhar({b->FindControl(QStringLiteral("rldRodapeCanc")), b->FindControl(QStringLiteral("lTitQRCodeCanc")),
                        imgQRCodeCanc, lProtocoloCanc, lSistemaCanc}) +
              c.EspacoFinal;
}

// ----- the run

rpt::TRLDocumento TVUVeNFeDANFCeFortesFr::Preparar(rpt::TRLReport& ARLReport, bool AResumido) {
  const auto& c = Config();
  // Switching item printing off in the settings has the same effect as asking for the summarised
  // receipt.
  Resumido = AResumido || !c.ImprimeItens;
  FNumItem = 0;
  FNumPagto = 0;
  // The counters are reset again at the start of each pass. Executar calls Preview or Print after
  // this method has already prepared the report once, and a further pass over the data would
  // otherwise find both counters at the end and print neither items nor payments.
  ARLReport.BeforePrint = [this](bool&) {
    FNumItem = 0;
    FNumPagto = 0;
  };
  TDFeReportFortes::AjustarReport(ARLReport, c);
  const TNFe& n = NFe();
  QString titulo = c.NomeDocumento();
  // Without a configured name the title is built from the access key: digits "3512" give
  // "3512-nfe.xml", or "3512-cancelado-nfe.xml" for the cancelled receipt. The names of the PDF
  // and HTML files are derived from it.
  if (titulo.isEmpty())
    titulo = Digitos(n.infNFe.ID) + (&ARLReport == &rlCancelamento ? QStringLiteral("-cancelado") : QString()) +
             QStringLiteral("-nfe.xml");
  ARLReport.Title = titulo;
  // Set after the general adjustment, so that the roll's width is the one that remains.
  ARLReport.PageWidth = c.LarguraBobina;
  TDFeReportFortes::AjustarMargem(ARLReport, c);
  // A roll: one page as tall as its content, never broken.
  ARLReport.AlturaPagina = rpt::apConteudo;
  // Finds the item group by position: it is the second block added in MontarVenda. A block
  // inserted before it there would make a summarised run hide the wrong one. The test of the
  // report keeps the cancelled receipt untouched.
  if (auto* s = ARLReport.Itens.size() > 1 ? ARLReport.Itens[1].sub.get() : nullptr; s && &ARLReport == &rlVenda)
    s->Visible = !Resumido;
  return ARLReport.Prepare();
}

// Serves two kinds of run. To the printer or the preview, errors reach the caller; to a filter, a
// failed preparation ends quietly with no output. The stream is used only by the filter runs, and
// a null one means a file in the PDF folder.
void TVUVeNFeDANFCeFortesFr::Executar(rpt::TRLReport& ARLReport, bool AResumido, TVUVeNFeDANFCeFiltro AFiltro,
                                      QIODevice* AStream) {
  TVUVeNFeDANFCeFortes& c = *FVUVeNFeDANFCeFortes;
  Filtro = AFiltro;
  if (AFiltro == fiNenhum) {
    Preparar(ARLReport, AResumido);  // settings and title on the report
    if (c.MostraPreview)
      ARLReport.Preview();
    else
      ARLReport.Print();
    return;
  }
  // A filter run: ArquivoPDF names only a file this run wrote.
  c.DefinirArquivoPDF(QString());
  rpt::TRLDocumento doc;
  try {
    doc = Preparar(ARLReport, AResumido);
  } catch (const std::exception&) {
    return;  // preparation failed: nothing written
  }
  // A report without pages also writes nothing. For a PDF file run, the caller can tell from
  // ArquivoPDF, which stays empty.
  if (doc.paginas.empty()) return;
  // The PDF folder (trimmed, with its separator) and the job title with the extension.
  auto arquivoNaPasta = [&](const QString& extensao) {
    QString pasta = c.PathPDF().trimmed();
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\'))) pasta += QLatin1Char('/');
    // Only the last extension of the title is replaced: folder "pdf" and title "3512-nfe.xml" give
    // "pdf/3512-nfe.pdf", and a title "a.b.xml" would keep "a.b".
    return pasta + QFileInfo(ARLReport.Title).completeBaseName() + extensao;
  };
  if (AFiltro == fiPDF) {
    RLPDFFilter1.ShowProgress = c.MostraStatus;
    RLPDFFilter1.DocumentInfo.Title = ARLReport.Title;
    // Output to a stream has no file name, so ArquivoPDF stays empty on this route.
    if (AStream) {
      TDFeReportFortes::AjustarFiltroStream(RLPDFFilter1, c);
      RLPDFFilter1.FilterPages(doc, *AStream);
      return;
    }
    TDFeReportFortes::AjustarFiltroPDF(RLPDFFilter1, c, arquivoNaPasta(QStringLiteral(".pdf")));
    RLPDFFilter1.FilterPages(doc);
    // Recorded only after the pages were written; if writing throws, the name remains empty.
    c.DefinirArquivoPDF(RLPDFFilter1.FileName);
  } else if (AFiltro == fiHTML) {
    RLHTMLFilter1.ShowProgress = c.MostraStatus;
    if (AStream) {
      RLHTMLFilter1.FilterPages(doc, *AStream);
      return;
    }
    RLHTMLFilter1.FileName = arquivoNaPasta(QStringLiteral(".html"));
    // The folder is created here because an HTML run does not go through AjustarFiltroPDF. The
    // file's name is not recorded in ArquivoPDF, which speaks of PDFs only.
    QDir().mkpath(QFileInfo(RLHTMLFilter1.FileName).absolutePath());
    RLHTMLFilter1.FilterPages(doc);
  }
}

// ==================================================================== component

TVUVeNFeDANFCeFortes::TVUVeNFeDANFCeFortes(QObject* AOwner) : TVUVeNFeDANFCEClass(AOwner) {}

TVUVeNFeDANFCeFortes::~TVUVeNFeDANFCeFortes() = default;

// Each public operation calls this first. The document is kept as a pointer, not copied, so it
// must stay alive until the run ends.
void TVUVeNFeDANFCeFortes::SelecionarDocumento(const TNFe* NFE) {
  if (NFE) {
    FpNFe = NFE;
    return;
  }
  vvnNFe::TVUVeNFe* nfe = VUVeNFe();
  // Without a document given, the first one loaded in the attached component is used and any
  // others are ignored. With no component, or an empty one, the run stops with an exception before
  // a form is created.
  const TNFe* primeiro = nfe && nfe->QuantidadeDocumentos() > 0 ? nfe->Documento(0) : nullptr;
  if (!primeiro) throw vvnNFe::EVUVeNFeException(QStringLiteral("Componente VUVeNFe não atribuído"));
  FpNFe = primeiro;
}

void TVUVeNFeDANFCeFortes::Imprimir(bool ACancelamento, bool AResumido, TVUVeNFeDANFCeFiltro AFiltro,
                                    QIODevice* AStream) {
  // The form lives for this run only, freed also on an exception.
  std::unique_ptr<TVUVeNFeDANFCeFortesFr> fr(new TVUVeNFeDANFCeFortesFr(this));
  // The constructor makes the component the form's Qt parent; detaching it leaves the unique_ptr
  // as the only owner. The form keeps its own pointer to the component, so its settings remain
  // reachable.
  fr->setParent(nullptr);
  fr->Executar(ACancelamento ? fr->rlCancelamento : fr->rlVenda, AResumido, AFiltro, AStream);
}

// Returns the pages without printing or writing anything, and leaves ArquivoPDF as it was. A
// cancelled receipt is prepared in the summarised form whatever the caller asks, as in the printed
// runs.
rpt::TRLDocumento TVUVeNFeDANFCeFortes::PrepararDocumento(const TNFe* NFE, bool ACancelamento, bool AResumido) {
  SelecionarDocumento(NFE);
  std::unique_ptr<TVUVeNFeDANFCeFortesFr> fr(new TVUVeNFeDANFCeFortesFr(this));
  fr->setParent(nullptr);
  return fr->Preparar(ACancelamento ? fr->rlCancelamento : fr->rlVenda, ACancelamento || AResumido);
}

void TVUVeNFeDANFCeFortes::ImprimirDANFE(const TNFe* NFE) {
  SelecionarDocumento(NFE);
  Imprimir(false, false, fiNenhum, nullptr);
}

void TVUVeNFeDANFCeFortes::ImprimirDANFECancelado(const TNFe* NFE) {
  SelecionarDocumento(NFE);
  // The first flag picks the cancellation report and the second the summarised form; the
  // cancellation operations set both.
  Imprimir(true, true, fiNenhum, nullptr);
}

void TVUVeNFeDANFCeFortes::ImprimirDANFEResumido(const TNFe* NFE) {
  SelecionarDocumento(NFE);
  Imprimir(false, true, fiNenhum, nullptr);
}

void TVUVeNFeDANFCeFortes::ImprimirDANFEPDF(const TNFe* NFE) {
  SelecionarDocumento(NFE);
  Imprimir(false, false, fiPDF, nullptr);
}

void TVUVeNFeDANFCeFortes::ImprimirDANFEPDF(QIODevice& AStream, const TNFe* ANFe) {
  SelecionarDocumento(ANFe);
  // Passing the stream's address is what keeps this run from writing a file; the same PDF route is
  // used otherwise.
  Imprimir(false, false, fiPDF, &AStream);
}

void TVUVeNFeDANFCeFortes::ImprimirDANFEResumidoPDF(const TNFe* NFE) {
  SelecionarDocumento(NFE);
  Imprimir(false, true, fiPDF, nullptr);
}

void TVUVeNFeDANFCeFortes::ImprimirDANFEResumidoPDF(QIODevice& AStream, const TNFe* ANFe) {
  SelecionarDocumento(ANFe);
  Imprimir(false, true, fiPDF, &AStream);
}

// For this receipt an event printout is the cancelled receipt, so printing goes through the same
// operation and the PDF versions use the same flags.
void TVUVeNFeDANFCeFortes::ImprimirEVENTO(const TNFe* NFE) { ImprimirDANFECancelado(NFE); }

void TVUVeNFeDANFCeFortes::ImprimirEVENTOPDF(const TNFe* NFE) {
  SelecionarDocumento(NFE);
  Imprimir(true, true, fiPDF, nullptr);
}

void TVUVeNFeDANFCeFortes::ImprimirEVENTOPDF(QIODevice& AStream, const TNFe* NFE) {
  SelecionarDocumento(NFE);
  Imprimir(true, true, fiPDF, &AStream);
}

void TVUVeNFeDANFCeFortes::ImprimirDANFEHTML(const TNFe* NFE) {
  SelecionarDocumento(NFE);
  Imprimir(false, false, fiHTML, nullptr);
}

QString TVUVeNFeDANFCeFortes::TextoQRCode(const TNFe& n) const {
  // A QR code text already stored in the document wins, so the printed code matches the one in its
  // XML. Only without it is the address built from the document's data, which needs the attached
  // component; with neither, the text is empty.
  if (!n.infNFeSupl.qrCode.trimmed().isEmpty()) return n.infNFeSupl.qrCode.trimmed();
  vvnNFe::TVUVeNFe* nfe = VUVeNFe();
  if (!nfe) return QString();
  // The foreign id is passed as it stands, while a CPF or CNPJ is reduced to digits. For an
  // unidentified consumer the result is empty.
  const QString dest = !n.Dest.idEstrangeiro.isEmpty() ? n.Dest.idEstrangeiro : Digitos(n.Dest.CNPJCPF);
  return nfe->GetURLQRCode(n.Ide.cUF, n.Ide.tpAmb, Digitos(n.infNFe.ID), dest, n.Ide.dEmi, n.Total.ICMSTot.vNF,
                           n.Total.ICMSTot.vICMS, n.signature.DigestValue, n.infNFe.Versao, n.Ide.FusoEmi);
}

// Follows the same order as the QR code: the address stored in the document, then the one the
// component gives for the state, environment and layout version, and an empty text when no
// component is attached.
QString TVUVeNFeDANFCeFortes::URLConsulta(const TNFe& n) const {
  if (!n.infNFeSupl.urlChave.isEmpty()) return n.infNFeSupl.urlChave;
  vvnNFe::TVUVeNFe* nfe = VUVeNFe();
  return nfe ? nfe->GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb, n.infNFe.Versao) : QString();
}

}  // namespace vvnLayouts
