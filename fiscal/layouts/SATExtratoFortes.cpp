// The CF-e receipt on the band report engine.
#include "fiscal/layouts/SATExtratoFortes.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <memory>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/dfe/FormatacaoDocumentos.h"
#include "fiscal/layouts/DFeReportFortes.h"
#include "fiscal/layouts/MontagemRolo.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "platform/text/Ajuste.h"
#include "platform/text/Format.h"

namespace vvnSAT {

using namespace vvnLayouts::rolo;
using dfe::Currency;
using vvnLayouts::TDFeReportFortes;

namespace {

QString mascara(const QString& m, double v) { return txt::FormatFloat(m, v); }
QString mascara(const QString& m, Currency v) { return txt::FormatFloat(m, v.ToDouble()); }
QString dinheiro(Currency v) { return mascara(QStringLiteral(",0.00"), v); }
// The sign is literal text in the mask, so v must already be a magnitude; the totals band turns a
// negative net round before it calls this.
QString menos(Currency v) { return mascara(QStringLiteral("-,0.00"), v); }
QString mais(Currency v) { return mascara(QStringLiteral("+,0.00"), v); }
QString serieSAT(int n) { return txt::FormatFloat(QStringLiteral("000,000,000"), n); }
QString dataHora(const dfe::DataHora& dh) { return dh.Formatar(QStringLiteral("dd/MM/yyyy - HH:mm:ss")); }
bool positivo(Currency v) { return v > Currency(); }
QString comQuebras(QString s) { return s.replace(QLatin1Char(';'), QStringLiteral("\r\n")); }

// The key in groups of four with "_" for the blanks: the job title and file name.
QString tituloChave(const QString& prefixo, const QString& ID) {
  // The title doubles as the default file name in Executar, so it holds no blanks: prefix CFe and
  // a key starting 12345678 give CFe-1234_5678 and so on.
  return prefixo + QLatin1Char('-') + dfe::FormatarChaveAcesso(ID).replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString documentoFormatado(const QString& doc) { return dfe::FormatarCNPJouCPF(doc.trimmed()); }

// Two lines: street, number and complement, then district, city and CEP. A missing part takes its
// separator with it, and a CEP of 0 counts as not given.
QString enderecoEmitente(const vvnCFe::TenderEmit& e) {
  QString r = e.xLgr;
  if (!e.nro.isEmpty()) r += QStringLiteral(", ") + e.nro;
  if (!e.xCpl.isEmpty()) r += QStringLiteral(" - ") + e.xCpl;
  r += QStringLiteral("\r\n");
  if (!e.xBairro.isEmpty()) r += e.xBairro;
  if (!e.xMun.isEmpty()) r += QStringLiteral(" - ") + e.xMun;
  if (e.CEP != 0) r += QStringLiteral(" - ") + dfe::FormatarCEP(e.CEP);
  return r;
}

QString linhaCNPJ(const vvnCFe::TEmit& e) {
  QString s = QStringLiteral("CNPJ:") + e.CNPJ;
  if (!e.IE.isEmpty()) s += QStringLiteral(" IE:") + e.IE;
  if (!e.IM.isEmpty()) s += QStringLiteral(" IM:") + e.IM;
  return s;
}

QString numeroExtrato(bool homologacao, int nCFe, bool comZeros) {
  if (homologacao) return QStringLiteral("000000");
  return comZeros ? QStringLiteral("%1").arg(nCFe, 6, 10, QLatin1Char('0')) : QString::number(nCFe);
}

QString textoNumero(const QString& numero) {
  return QStringLiteral("EXTRATO N° <NUMERO> do CUPOM FISCAL ELETRÔNICO - SAT")
      .replace(QStringLiteral("<NUMERO>"), numero);
}

const QString kAsterisco = QStringLiteral("* Valor Aproximado dos Tributos dos Itens");

// The emitter's controls of either layout: logo, names, address, CNPJ line.
void CriarEmitente(rpt::TRLBand& b, const QString& s, double LW, rpt::TRLImage*& img, rpt::TRLMemo*& fant,
                   rpt::TRLMemo*& nome, rpt::TRLMemo*& end, rpt::TRLMemo*& cnpj) {
  // The controls belong to the band and the pointers only refer to them, so that the caller can
  // fill the texts at print time. The suffix s keeps the names of the sale and the cancellation
  // apart.
  img = &b.Add<rpt::TRLImage>(QStringLiteral("imgLogo") + s);
  fant = &NovoMemo(b, QStringLiteral("lNomeFantasia") + s, Fonte(16, true), LW);
  nome = &NovoMemo(b, QStringLiteral("lRazaoSocial") + s, Fonte(9), LW);
  end = &NovoMemo(b, QStringLiteral("lEndereco") + s, Fonte(9), LW);
  cnpj = &NovoMemo(b, QStringLiteral("lEmitCNPJ_IE_IM") + s, Fonte(11), LW);
}

// The homologation band: "= T E S T E =" over three lines of ">", printed
// only for a document of the test environment.
void CriarTeste(rpt::TRLBand& b, const QString& s, double LW, bool comEspacos, std::function<bool()> homologacao) {
  auto& t = NovoMemo(b, QStringLiteral("lTeste") + s, Fonte(9, true), LW);
  t.SetText(QStringLiteral("= T E S T E ="));
  auto& g1 = NovoEspaco(b, QStringLiteral("pGapTeste1") + s, comEspacos ? 9 : 0);
  auto& m = NovoMemo(b, QStringLiteral("lMaiorQue") + s, Fonte(9), LW);
  m.WordWrap = false;
  // Three fixed lines of 45 characters; with wrapping off, a narrow roll does not break them into
  // more lines.
  m.Lines = QStringList{QString(45, QLatin1Char('>')), QString(45, QLatin1Char('>')), QString(45, QLatin1Char('>'))};
  auto& g2 = NovoEspaco(b, QStringLiteral("pGapTeste2") + s, comEspacos ? 9 : 4);
  // The captured references name controls owned by the band, so they stay valid after this
  // function returns; homologacao is a parameter and is therefore copied. The environment is asked
  // at print time, not when the form is built.
  b.BeforePrint = [&b, &t, &g1, &m, &g2, homologacao](bool& p) {
    p = homologacao();
    if (p) b.Height = Empilhar({&t, &g1, &m, &g2});
  };
}

}  // namespace

// ==================================================================== base

TVUVeSATExtratoReportClass::TVUVeSATExtratoReportClass(QObject* AOwner) : TVUVeSATExtratoClass(AOwner) {
  // Margins are in millimetres. The template-driven receipt inherits them, and it replaces a
  // template's margins by values above zero, so these defaults apply there too until they are set
  // to 0.
  MargemInferior = 4;
  MargemSuperior = 2;
  MargemEsquerda = 2;
  MargemDireita = 2;
}

TVUVeSATExtratoReportClass::~TVUVeSATExtratoReportClass() = default;

// ==================================================================== form

TVUVeSATExtratoFortesFr::TVUVeSATExtratoFortesFr(TVUVeSATExtratoFortes* AOwner)
    : QObject(AOwner), FVUVeSATExtratoFortes(AOwner) {
  RLPDFFilter1.DocumentInfo.Creator = QStringLiteral("Projeto VUVe");
  const auto& c = Config();
  // The usable width is the roll in pixels less both side margins, converted from millimetres. It
  // is fixed before the Montar calls because they build control positions from it; the floor of 60
  // keeps it from reaching zero or below on a narrow roll. A later change of roll or margins needs
  // a new form, which Imprimir and PrepararDocumento create on each call.
  FLargura = c.LarguraBobina - rpt::MmParaPixels(c.MargemEsquerda + c.MargemDireita);
  if (FLargura < 60) FLargura = 60;
  FLogo = CarregarLogo();
  MontarVenda();
  MontarCancelamento();
}

TVUVeSATExtratoFortesFr::~TVUVeSATExtratoFortesFr() = default;

// The result says whether MontarEmitente draws a logo. A Logo file that loads replaces the
// component's PictureLogo; otherwise a picture already set there is used, so a missing file does
// not remove it. LogoVisible off skips both.
bool TVUVeSATExtratoFortesFr::CarregarLogo() {
  TVUVeSATExtratoFortes& c = *FVUVeSATExtratoFortes;
  if (!c.LogoVisible) return false;
  bool carregou = false;
  if (!c.Logo.isEmpty() && QFileInfo(c.Logo).isFile()) {
    QImage img;
    // A file that does not load only leaves the logo out.
    if (img.load(c.Logo)) {
      c.setPictureLogo(img);
      carregou = true;
    }
  }
  if (!carregou) {
    const QImage& p = c.PictureLogo();
    carregou = !p.isNull() && p.width() + p.height() > 0;
  }
  return carregou;
}

// Creates the controls; PreencherBloco places and fills them later. It serves the sale footer once
// and the cancellation footer twice, so the suffix has to differ between calls on the same band.
void TVUVeSATExtratoFortesFr::MontarBlocoChave(rpt::TRLBand& b, const QString& s, BlocoChave& k) {
  const double LW = FLargura;
  k.lTitSAT = &NovoRotulo(b, QStringLiteral("lTitSAT") + s, Fonte(11), 0, 0, std::trunc(LW / 2) - 16,
                          rpt::taRightJustify, QStringLiteral("SAT N°: "));
  k.lNumSAT = &NovoRotulo(b, QStringLiteral("lNumSAT") + s, Fonte(11, true), std::trunc(LW / 2) - 16, 0,
                          LW - (std::trunc(LW / 2) - 16));
  k.lDataHora = &NovoMemo(b, QStringLiteral("lDataHora") + s, Fonte(11), LW);
  k.lChaveAcesso = &NovoMemo(b, QStringLiteral("lChaveAcesso") + s, Fonte(9), LW);
  auto barra = [&](const QString& nome) {
    auto& bc = b.Add<rpt::TRLBarcode>(nome);
    // Code 128 C encodes digits in pairs, so a caption must hold an even number of them.
    bc.BarcodeType = rpt::TRLBarcode::bcCode128C;
    bc.Margins = true;
    bc.SetBounds(0, 0, LW, 26);
    return &bc;
  };
  k.bcChaveAcesso1 = barra(QStringLiteral("bcChaveAcesso1") + s);
  k.bcChaveAcesso2 = barra(QStringLiteral("bcChaveAcesso2") + s);
  k.pGapQR = &NovoEspaco(b, QStringLiteral("pGapQR") + s, 9);
  k.imgQRCode = &b.Add<rpt::TRLQRCode>(QStringLiteral("imgQRCode") + s);
  k.imgQRCode->MarcaOrdemBytes = true;
  const double meio = std::trunc(LW / 2);
  k.lConsumidorLat = &NovoMemo(b, QStringLiteral("lConsumidorLat") + s, Fonte(9), meio, rpt::taCenter, meio);
  k.lSerieLat = &NovoMemo(b, QStringLiteral("lSerieLat") + s, Fonte(9), meio, rpt::taCenter, meio);
  k.lDataHoraLat = &NovoMemo(b, QStringLiteral("lDataHoraLat") + s, Fonte(9), meio, rpt::taCenter, meio);
  k.lMsgAppLat = &NovoMemo(b, QStringLiteral("lMsgAppLat") + s, Fonte(7), meio, rpt::taCenter, meio);
  k.lTributosLat = &NovoMemo(b, QStringLiteral("lTributosLat") + s, Fonte(7), meio, rpt::taCenter, meio);
}

// Builds the sale report once; the handlers installed here run at print time and read the document
// through Config(). Bands print in the order they are added, so moving an AddBand moves a part of
// the receipt. The full and the summary receipt share this report, and Resumido, set by
// AjustarRelatorio, hides the legend and the items.
void TVUVeSATExtratoFortesFr::MontarVenda() {
  const double LW = FLargura;
  const rpt::TRLFont f9 = Fonte(9), f11 = Fonte(11), f13b = Fonte(13, true);

  // ---- header: one record
  auto& cab = rlVenda.AddSubDetail(QStringLiteral("subCabecalho"));
  auto& bEmit = cab.AddBand(QStringLiteral("rlbDadosCliche"), rpt::btDetail, 0);
  CriarEmitente(bEmit, QString(), LW, imgLogo, lNomeFantasia, lRazaoSocial, lEndereco, lEmitCNPJ_IE_IM);
  bEmit.BeforePrint = [this, &bEmit](bool&) {
    bEmit.Height = MontarEmitente(*imgLogo, *lNomeFantasia, *lRazaoSocial, *lEndereco, *lEmitCNPJ_IE_IM);
  };

  auto& bNum = cab.AddBand(QStringLiteral("rlbNumeroExtrato"), rpt::btDetail, 0);
  lNumeroExtrato = &NovoMemo(bNum, QStringLiteral("lNumeroExtrato"), Fonte(9, true), LW);
  bNum.BeforePrint = [this, &bNum](bool&) {
    const vvnCFe::TCFe& cfe = *Config().CFe;
    // The size is put back before shrinking: a font reduced for an earlier run would otherwise
    // stay small.
    lNumeroExtrato->Font = Fonte(9, true);
    lNumeroExtrato->SetText(textoNumero(numeroExtrato(cfe.ide.tpAmb == dfe::taHomologacao, cfe.ide.nCFe, true)));
    TDFeReportFortes::DiminuirFonteSeNecessario(*lNumeroExtrato, 6);
    // Empilhar starts at 7 and returns the height it used, so adding 14 leaves 7 pixels above and
    // 7 below.
    bNum.Height = Empilhar({lNumeroExtrato}, 7) + 14;
  };

  auto homologacao = [this] { return Config().CFe->ide.tpAmb == dfe::taHomologacao; };
  CriarTeste(cab.AddBand(QStringLiteral("rlbTeste"), rpt::btDetail, 0), QString(), LW, true, homologacao);

  auto& bCons = cab.AddBand(QStringLiteral("rlbConsumidor"), rpt::btDetail, 0);
  auto& dc1 = NovaLinha(bCons, QStringLiteral("rlDivConsumidor1"), LW);
  lCPF_CNPJ = &NovoMemo(bCons, QStringLiteral("lCPF_CNPJ"), f9, LW);
  lRazaoSocialNome = &NovoMemo(bCons, QStringLiteral("lRazaoSocialNome"), f9, LW);
  auto& dc2 = NovaLinha(bCons, QStringLiteral("rlDivConsumidor2"), LW);
  bCons.BeforePrint = [this, &bCons, &dc1, &dc2](bool& p) {
    const auto& c = Config();
    const vvnCFe::TCFe& cfe = *c.CFe;
    const QString doc = cfe.Dest.CNPJCPF.trimmed();
    // In the lateral layout the customer is printed beside the QR code, so this band stays out.
    // Otherwise it prints when there is a document number, or when ImprimeCPFNaoInformado asks for
    // the "not identified" text.
    p = !c.ImprimeQRCodeLateral && (!doc.isEmpty() || c.ImprimeCPFNaoInformado);
    if (!p) return;
    lCPF_CNPJ->SetText(QStringLiteral("CPF/CNPJ Consumidor: <CPF_CNPJ>")
                           .replace(QStringLiteral("<CPF_CNPJ>"), doc.isEmpty()
                                                                      ? QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO")
                                                                      : documentoFormatado(doc)));
    lRazaoSocialNome->SetText(QStringLiteral("Razão Social/Nome: <xNome>").replace(QStringLiteral("<xNome>"), cfe.Dest.xNome));
    lRazaoSocialNome->Visible = !cfe.Dest.xNome.trimmed().isEmpty();
    bCons.Height = Empilhar({&dc1, lCPF_CNPJ, lRazaoSocialNome, &dc2});
  };

  auto& bLeg = cab.AddBand(QStringLiteral("rlbLegenda"), rpt::btDetail, 0);
  lLegenda = &NovoRotulo(bLeg, QStringLiteral("lLegenda"), f9, 0, 0, LW, rpt::taCenter,
                         QStringLiteral("#|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$"));
  auto& dl = NovaLinha(bLeg, QStringLiteral("rlDivLegenda"), LW);
  bLeg.BeforePrint = [this, &bLeg, &dl](bool& p) {
    p = !Resumido;
    if (p) bLeg.Height = Empilhar({lLegenda, &dl});
  };

  // ---- items
  auto& itens = rlVenda.AddSubDetail(QStringLiteral("subItens"));
  // Tests the position without moving it; FNumItem goes on in rlbProximoItem, after the item's
  // other bands.
  itens.OnNeedData = [this] { return FNumItem < Config().CFe->Det.Count(); };
  auto item = [this]() -> const vvnCFe::TDetCollectionItem& { return Config().CFe->Det.Items(FNumItem); };
  auto& bItem = itens.AddBand(QStringLiteral("rlbItem"), rpt::btDetail, 0);
  lSequencia = &NovoRotulo(bItem, QStringLiteral("lSequencia"), f9, 0, 0, 18);
  mLinhaItem = &NovoMemo(bItem, QStringLiteral("mLinhaItem"), f9, LW - 18 - 44, rpt::taLeftJustify, 18);
  lTotalItem = &NovoRotulo(bItem, QStringLiteral("lTotalItem"), f9, LW - 44, 0, 44, rpt::taRightJustify);
  bItem.BeforePrint = [this, item, &bItem](bool& p) {
    p = !Resumido;
    if (!p) return;
    const auto& c = Config();
    const vvnCFe::TDetCollectionItem& it = item();
    const vvnCFe::TProd& pr = it.Prod;
    lSequencia->Caption = QStringLiteral("%1").arg(it.nItem, 3, 10, QLatin1Char('0'));
    lTotalItem->Caption = dinheiro(pr.vProd);
    // How many "*" the memo holds in its font: the width of a line in characters.
    QString estrelas;
    while (rpt::LarguraTexto(mLinhaItem->Font, estrelas) < mLinhaItem->Width) estrelas += QLatin1Char('*');
    // The loop stops at the first row of stars that is not narrower than the memo. Taking 2 off
    // leaves a spare character: at 5 pixels a star and a width of 218 it stops at 44 stars (220
    // pixels), so A is 42 although 43 would fit.
    const int A = static_cast<int>(estrelas.size()) - 2;
    const QString C = c.ImprimeCodigoEan && !pr.cEAN.trimmed().isEmpty() ? pr.cEAN.trimmed() : pr.cProd.trimmed();
    const QString P = mascara(pr.EhCombustivel ? QStringLiteral(",0.000") : c.CasasDecimais()->MaskvUnCom(), pr.vUnCom);
    const QString X = positivo(it.Imposto.vItem12741)
                          ? QStringLiteral(" (") + dinheiro(it.Imposto.vItem12741) + QStringLiteral(") ")
                          : QString();
    const QString Q = c.FormatarQuantidade(pr.qCom, false);
    const QString U = pr.uCom.trimmed();
    if (c.ImprimeEmUmaLinha) {
      QString linha = C + QStringLiteral(" [DesProd] ") + Q + QLatin1Char(' ') + U + QStringLiteral(" X ") + P + X;
      // The description gets what is left of the A characters. linha still contains the nine
      // characters of the placeholder, and they are counted: with A 48 and 30 characters so far,
      // 18 go to the description and the finished line has 39. The floor of 0 matters because
      // QString::left with a negative count returns the whole text.
      const int A2 = qMax(0, A - static_cast<int>(linha.size()));
      linha.replace(QStringLiteral("[DesProd]"), txt::PreencherDireita(pr.xProd.trimmed().left(A2), A2));
      mLinhaItem->SetText(linha);
    } else {
      QString l1 = C + QLatin1Char(' ') + pr.xProd.trimmed();
      if (!it.infAdProd.trimmed().isEmpty()) l1 += QLatin1Char('-') + comQuebras(it.infAdProd);
      const QString l2 = txt::EspalharColunas(
          Q + QLatin1Char('|') + U + QStringLiteral(" X ") + P + QLatin1Char('|') + X + QStringLiteral("||"), A);
      mLinhaItem->SetText(l1 + QStringLiteral("\r\n") + l2);
    }
    // The memo may wrap to several lines, so the taller of the two controls sets the height.
    bItem.Height = qMax(lTotalItem->Height, mLinhaItem->AlturaMedida());
  };

  // Builds one optional line under an item, title on the left and amount on the right. item,
  // imprime and texto are copied into the handler because they are locals and parameters here,
  // while the handler runs at print time.
  auto linhaValor = [&](const QString& banda, const QString& nome, const QString& titulo, rpt::TRLLabel*& valor,
                        std::function<bool(const vvnCFe::TDetCollectionItem&)> imprime,
                        std::function<QString(const vvnCFe::TDetCollectionItem&)> texto) -> rpt::TRLBand& {
    auto& b = itens.AddBand(banda, rpt::btDetail, 0);
    auto& t = NovoRotulo(b, QStringLiteral("lTit") + nome, f9, 18, 0, LW * 0.7, rpt::taLeftJustify, titulo);
    valor = &NovoRotulo(b, QStringLiteral("l") + nome, f9, LW * 0.5, 0, LW * 0.5, rpt::taRightJustify);
    b.Height = t.Height;
    rpt::TRLLabel* v = valor;
    b.BeforePrint = [this, item, imprime, texto, v](bool& p) {
      p = !Resumido && imprime(item());
      if (p) v->Caption = texto(item());
    };
    return b;
  };
  // Returns the test for one amount of the product, named by a member pointer, so four bands share
  // it: ImprimeDescAcrescItem is on and the amount is above zero.
  auto ajuste = [this](Currency vvnCFe::TProd::*campo) {
    return [this, campo](const vvnCFe::TDetCollectionItem& i) {
      return Config().ImprimeDescAcrescItem && positivo(i.Prod.*campo);
    };
  };
  linhaValor(QStringLiteral("rlbDescItem"), QStringLiteral("DescItem"), QStringLiteral("desconto sobre item"),
             lDescItem, ajuste(&vvnCFe::TProd::vDesc), [](const auto& i) { return menos(i.Prod.vDesc); });
  linhaValor(QStringLiteral("rlbAcresItem"), QStringLiteral("AcresItem"), QStringLiteral("acréscimo sobre item"),
             lAcresItem, ajuste(&vvnCFe::TProd::vOutro), [](const auto& i) { return mais(i.Prod.vOutro); });
  linhaValor(QStringLiteral("rlbRatDesc"), QStringLiteral("RatDesc"), QStringLiteral("rateio de desconto sobre subtotal"),
             lRatDesc, ajuste(&vvnCFe::TProd::vRatDesc), [](const auto& i) { return menos(i.Prod.vRatDesc); });
  linhaValor(QStringLiteral("rlbRatAcr"), QStringLiteral("RatAcr"), QStringLiteral("rateio de acréscimo sobre subtotal"),
             lRatAcr, ajuste(&vvnCFe::TProd::vRatAcr), [](const auto& i) { return mais(i.Prod.vRatAcr); });
  // The deduction decides both ISSQN lines; an item with a base but no deduction prints neither.
  // ImprimeDescAcrescItem has no say here.
  auto deducao = [](const vvnCFe::TDetCollectionItem& i) { return positivo(i.Imposto.ISSQN.vDeducISSQN); };
  linhaValor(QStringLiteral("rlbDeducISSQN"), QStringLiteral("DeducISSQN"), QStringLiteral("Dedução para ISSQN"),
             lDeducISSQN, deducao, [](const auto& i) { return menos(i.Imposto.ISSQN.vDeducISSQN); });
  linhaValor(QStringLiteral("rlbBaseCalcISSQN"), QStringLiteral("BaseCalcISSQN"), QStringLiteral("Base de cálculo ISSQN"),
             lBaseCalcISSQN, deducao, [](const auto& i) { return dinheiro(i.Imposto.ISSQN.vBC); });
  // A gap follows an item that printed one of the lines above, except after the last item: with
  // three items it can come after positions 0 and 1. The test relies on FNumItem still pointing at
  // this item, so the band has to stay before rlbProximoItem.
  auto& gap = itens.AddBand(QStringLiteral("rlbGapItem"), rpt::btDetail, 6);
  gap.BeforePrint = [this, item](bool& p) {
    const auto& c = Config();
    const vvnCFe::TDetCollectionItem& i = item();
    const vvnCFe::TProd& pr = i.Prod;
    const bool ajustes = c.ImprimeDescAcrescItem && (positivo(pr.vDesc) || positivo(pr.vOutro) ||
                                                     positivo(pr.vRatDesc) || positivo(pr.vRatAcr));
    p = !Resumido && FNumItem < c.CFe->Det.Count() - 1 && (ajustes || positivo(i.Imposto.ISSQN.vDeducISSQN));
  };
  // The next record once every band of this one printed.
  auto& prox = itens.AddBand(QStringLiteral("rlbProximoItem"), rpt::btDetail, 0);
  // Prints nothing; its BeforePrint is the step to the next item. It must stay the last band,
  // since the others read FNumItem. It steps in the summary too, where OnNeedData would otherwise
  // keep answering true for the first hidden item.
  prox.BeforePrint = [this](bool& p) {
    ++FNumItem;
    p = false;
  };

  // ---- totals: one record
  auto& tot = rlVenda.AddSubDetail(QStringLiteral("subTotais"));
  auto& bTot = tot.AddBand(QStringLiteral("rlbTotal"), rpt::btDetail, 0);
  auto& gTot = NovoEspaco(bTot, QStringLiteral("pGapTotal"), 7);
  // Title and value boxes overlap between 40% and 75% of the width; opposite alignment keeps the
  // texts apart unless both are long. The first of the pair is the title, the second the value.
  auto linhaTotal = [&](const QString& nome, const QString& titulo, const rpt::TRLFont& f) {
    auto& t = NovoRotulo(bTot, QStringLiteral("lTit") + nome, f, 0, 0, LW * 0.75, rpt::taLeftJustify, titulo);
    auto& v = NovoRotulo(bTot, QStringLiteral("l") + nome, f, LW * 0.4, 0, LW * 0.6, rpt::taRightJustify);
    return std::pair<rpt::TRLLabel*, rpt::TRLLabel*>(&t, &v);
  };
  auto bruto = linhaTotal(QStringLiteral("TotalBruto"), QStringLiteral("Total Bruto de Itens"), f11);
  auto descAcr = linhaTotal(QStringLiteral("DescAcresItens"), QStringLiteral("Total de descontos / acréscimos sobre item"), f11);
  auto descSub = linhaTotal(QStringLiteral("DescSubtot"), QStringLiteral("Desconto sobre subtotal"), f11);
  auto acrSub = linhaTotal(QStringLiteral("AcresSubtot"), QStringLiteral("Acréscimo sobre subtotal"), f11);
  auto total = linhaTotal(QStringLiteral("Total"), QStringLiteral("TOTAL R$"), f13b);
  lTotalBruto = bruto.second;
  lDescAcresItens = descAcr.second;
  lDescSubtot = descSub.second;
  lAcresSubtot = acrSub.second;
  lTotal = total.second;
  bTot.BeforePrint = [this, &bTot, &gTot, bruto, descAcr, descSub, acrSub, total](bool&) {
    const vvnCFe::TCFe& cfe = *Config().CFe;
    // D nets surcharges and discounts on the items: 2.00 less 5.00 gives -3.00, printed as a
    // discount of 3.00. When the two cancel out, the line is hidden.
    const Currency D = cfe.Total.ICMSTot.vOutro - cfe.Total.ICMSTot.vDesc;
    const Currency vDescSub = cfe.Total.DescAcrEntr.vDescSubtot, vAcresSub = cfe.Total.DescAcrEntr.vAcresSubtot;
    const Currency zero;
    auto mostrar = [](std::pair<rpt::TRLLabel*, rpt::TRLLabel*> l, bool v) { l.first->Visible = l.second->Visible = v; };
    gTot.Visible = !Resumido;
    // The gross total gets a line when an adjustment lies between it and TOTAL R$; without one it
    // is left out.
    mostrar(bruto, D != zero || vDescSub != zero || vAcresSub != zero);
    bruto.second->Caption = dinheiro(cfe.Total.ICMSTot.vProd);
    mostrar(descAcr, D != zero);
    const Currency absD = D < zero ? zero - D : D;
    descAcr.second->Caption = D < zero ? menos(absD) : mais(absD);
    mostrar(descSub, positivo(vDescSub));
    descSub.second->Caption = menos(vDescSub);
    mostrar(acrSub, positivo(vAcresSub));
    acrSub.second->Caption = mais(vAcresSub);
    total.second->Caption = dinheiro(cfe.Total.vCFe);
    // Stacked by hand because title and value share a row; hidden rows are skipped and the visible
    // ones close up.
    double y = gTot.Visible ? gTot.Height : 0;
    for (auto l : {bruto, descAcr, descSub, acrSub, total}) {
      if (!l.first->Visible) continue;
      l.first->Top = l.second->Top = y;
      y += l.second->Height;
    }
    bTot.Height = y;
  };

  // ---- payments
  auto& pag = rlVenda.AddSubDetail(QStringLiteral("subPagamentos"));
  // Here the detail band itself advances FNumPagto, which works because a payment has a single
  // detail band.
  pag.OnNeedData = [this] { return FNumPagto < Config().CFe->Pagto.Count(); };
  pag.AddBand(QStringLiteral("rlbGapPagamento"), rpt::btHeader, 6);
  auto& bPag = pag.AddBand(QStringLiteral("rlbPagamento"), rpt::btDetail, 0);
  lMeioPagamento = &NovoRotulo(bPag, QStringLiteral("lMeioPagamento"), f11, 0, 0, LW * 0.7);
  lValorPagamento = &NovoRotulo(bPag, QStringLiteral("lValorPagamento"), f11, LW * 0.5, 0, LW * 0.5, rpt::taRightJustify);
  bPag.Height = lMeioPagamento->Height;
  bPag.BeforePrint = [this](bool&) {
    const vvnCFe::TMPCollectionItem& mp = Config().CFe->Pagto.Items(FNumPagto);
    lMeioPagamento->Caption = dfe::CodigoMPToDescricao(mp.cMP);
    lValorPagamento->Caption = dinheiro(mp.vMP);
    ++FNumPagto;
  };
  auto& bTroco = pag.AddBand(QStringLiteral("rlbTroco"), rpt::btSummary, 0);
  NovoRotulo(bTroco, QStringLiteral("lTitTroco"), Fonte(13), 0, 0, LW * 0.7, rpt::taLeftJustify, QStringLiteral("Troco R$"));
  lTroco = &NovoRotulo(bTroco, QStringLiteral("lTroco"), Fonte(13), LW * 0.5, 0, LW * 0.5, rpt::taRightJustify);
  bTroco.Height = lTroco->Height;
  bTroco.BeforePrint = [this](bool& p) {
    const Currency t = Config().CFe->Pagto.vTroco;
    p = positivo(t);
    lTroco->Caption = dinheiro(t);
  };

  // ---- the tax authority's observations
  auto& obs = rlVenda.AddSubDetail(QStringLiteral("subObsFisco"));
  // FObsFisco is filled by the report's BeforePrint in AjustarRelatorio, before the bands ask for
  // records; the detail band advances FNumObs.
  obs.OnNeedData = [this] { return FNumObs < FObsFisco.size(); };
  auto& gObs = obs.AddBand(QStringLiteral("rlbGapObsFisco"), rpt::btHeader, 6);
  gObs.BeforePrint = [this](bool& p) { p = !FObsFisco.isEmpty(); };
  auto& bObs = obs.AddBand(QStringLiteral("rlbObsFisco"), rpt::btDetail, 0);
  mObsFisco = &NovoMemo(bObs, QStringLiteral("mObsFisco"), f9, LW, rpt::taLeftJustify);
  bObs.BeforePrint = [this, &bObs](bool&) {
    mObsFisco->SetText(FObsFisco.value(FNumObs));
    bObs.Height = mObsFisco->AlturaMedida();
    ++FNumObs;
  };

  // ---- delivery address, the contributor's observations, footer
  auto& bEnt = rlVenda.AddBand(QStringLiteral("rlbDadosEntrega"), rpt::btSummary, 0);
  auto& gEnt = NovoEspaco(bEnt, QStringLiteral("pGapEntrega"), 6);
  mEntrega = &NovoMemo(bEnt, QStringLiteral("mEntrega"), f9, LW, rpt::taLeftJustify);
  bEnt.BeforePrint = [this, &bEnt, &gEnt](bool& p) {
    const vvnCFe::TEntrega& e = Config().CFe->Entrega;
    // Street, number, complement, district or city is enough to print; the state alone is not, and
    // it is written only together with the city.
    p = !(e.xLgr.trimmed().isEmpty() && e.nro.trimmed().isEmpty() && e.xCpl.trimmed().isEmpty() &&
          e.xBairro.trimmed().isEmpty() && e.xMun.trimmed().isEmpty());
    if (!p) return;
    QString s = QStringLiteral("ENDEREÇO DE ENTREGA: ") + e.xLgr;
    if (!e.nro.trimmed().isEmpty()) s += QStringLiteral(", ") + e.nro;
    if (!e.xCpl.trimmed().isEmpty()) s += QLatin1Char(' ') + e.xCpl;
    if (!e.xBairro.trimmed().isEmpty()) s += QLatin1Char(' ') + e.xBairro;
    if (!e.xMun.trimmed().isEmpty()) s += QLatin1Char(' ') + e.xMun + QLatin1Char('-') + e.UF;
    mEntrega->SetText(s);
    bEnt.Height = Empilhar({&gEnt, mEntrega});
  };

  auto& bCon = rlVenda.AddBand(QStringLiteral("rlbObsContrib"), rpt::btSummary, 0);
  auto& gCon = NovoEspaco(bCon, QStringLiteral("pGapObsContrib"), 6);
  auto& tCon = NovoMemo(bCon, QStringLiteral("lTitObsContrib"), f9, LW, rpt::taLeftJustify);
  tCon.SetText(QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE"));
  mObsContrib = &NovoMemo(bCon, QStringLiteral("mObsContrib"), Fonte(9, true, QStringLiteral("Courier New")), LW,
                          rpt::taLeftJustify);
  auto& tLei1 = NovoRotulo(bCon, QStringLiteral("lTitLei12741"), f9, 0, 0, LW * 0.7, rpt::taLeftJustify,
                           QStringLiteral("Valor aproximado dos Tributos deste Cupom"));
  auto& tLei2 = NovoRotulo(bCon, QStringLiteral("lTitLei12741b"), f9, 0, 0, LW * 0.7, rpt::taLeftJustify,
                           QStringLiteral("(Conforme Lei Fed. 12.741/2012)"));
  lValLei12741 = &NovoRotulo(bCon, QStringLiteral("lValLei12741"), Fonte(9, true), LW * 0.6, 0, LW * 0.4,
                             rpt::taRightJustify);
  lAsterisco = &NovoMemo(bCon, QStringLiteral("lAsterisco"), f9, LW, rpt::taLeftJustify);
  lAsterisco->SetText(kAsterisco);
  bCon.BeforePrint = [this, &bCon, &gCon, &tCon, &tLei1, &tLei2](bool& p) {
    const auto& c = Config();
    const vvnCFe::TCFe& cfe = *c.CFe;
    const bool lei = positivo(cfe.Total.vCFeLei12741);
    // Contributor text prints the band on its own; without it, the tax total does when
    // ImprimeMsgOlhoNoImposto is on. Inside the band the tax lines go by the total alone, so they
    // also appear under contributor text with that setting off.
    p = !cfe.InfAdic.infCpl.isEmpty() || (c.ImprimeMsgOlhoNoImposto && lei);
    if (!p) return;
    DefinirTexto(*mObsContrib, comQuebras(cfe.InfAdic.infCpl));
    tLei1.Visible = tLei2.Visible = lValLei12741->Visible = lei;
    lValLei12741->Caption = dinheiro(cfe.Total.vCFeLei12741);
    // The summary has no item lines for the note to refer to; the lateral layout prints it beside
    // the QR code.
    lAsterisco->Visible = !Resumido && !c.ImprimeQRCodeLateral;
    // Stacked in two steps because the amount shares the row of tLei1: its Top is known after the
    // first step, and the second goes on from y.
    double y = Empilhar({&gCon, &tCon, mObsContrib, &tLei1});
    lValLei12741->Top = tLei1.Top;
    y += Empilhar({&tLei2, lAsterisco}, y);
    bCon.Height = y;
  };

  auto& bRod = rlVenda.AddBand(QStringLiteral("rlbRodape"), rpt::btSummary, 0);
  MontarBlocoChave(bRod, QString(), bVenda);
  auto& dRod = NovaLinha(bRod, QStringLiteral("rlDivRodape"), LW);
  mMsgAppQRCode = &NovoMemo(bRod, QStringLiteral("mMsgAppQRCode"), f9, LW);
  mSistema = &NovoMemo(bRod, QStringLiteral("mSistema"), Fonte(8, false, QStringLiteral("Courier New")), LW);
  pEspacoFinal = &bRod.Add<rpt::TRLDraw>(QStringLiteral("pEspacoFinal"));
  pEspacoFinal->DrawKind = rpt::TRLDraw::dkRectangle;
  pEspacoFinal->PenColor = QColor();
  pEspacoFinal->SetBounds(0, 0, LW, 0);
  bRod.BeforePrint = [this, &bRod, &dRod](bool&) { bRod.Height = PreencherRodape(bRod, dRod, false); };
}

// A report of its own with plain detail bands, so no record counter is involved. It prints the
// emitter, the cancelled sale and then the cancellation document.
void TVUVeSATExtratoFortesFr::MontarCancelamento() {
  const double LW = FLargura;
  const rpt::TRLFont f9 = Fonte(9), f11 = Fonte(11);

  auto& bCab = rlCancelamento.AddBand(QStringLiteral("rlbCabecalhoCan"), rpt::btDetail, 0);
  CriarEmitente(bCab, QStringLiteral("Can"), LW, imgLogoCan, lNomeFantasiaCan, lRazaoSocialCan, lEnderecoCan,
                lEmitCNPJ_IE_IMCan);
  auto& g1 = NovoEspaco(bCab, QStringLiteral("pGapNumeroCan1"), 7);
  lNumeroExtratoCan = &NovoMemo(bCab, QStringLiteral("lNumeroExtratoCan"), Fonte(9, true), LW);
  auto& g2 = NovoEspaco(bCab, QStringLiteral("pGapNumeroCan2"), 7);
  auto& lCanc = NovoMemo(bCab, QStringLiteral("lCancelamento"), Fonte(11, true), LW);
  lCanc.SetText(QStringLiteral("CANCELAMENTO"));
  bCab.BeforePrint = [this, &bCab, &g1, &g2, &lCanc](bool&) {
    const auto& c = Config();
    double y = MontarEmitente(*imgLogoCan, *lNomeFantasiaCan, *lRazaoSocialCan, *lEnderecoCan, *lEmitCNPJ_IE_IMCan);
    lNumeroExtratoCan->Font = Fonte(9, true);
    // With no cancellation document the number falls back to 0. It is the cancellation's number,
    // not the sale's, but the sale's environment decides whether zeros replace it.
    const int n = c.CFeCanc ? c.CFeCanc->ide.nCFe : 0;
    lNumeroExtratoCan->SetText(textoNumero(numeroExtrato(c.CFe->ide.tpAmb == dfe::taHomologacao, n, false)));
    TDFeReportFortes::DiminuirFonteSeNecessario(*lNumeroExtratoCan, 6);
    // Empilhar goes on from y but returns just the height it added, so y has to be added for the
    // whole band.
    bCab.Height = y + Empilhar({&g1, lNumeroExtratoCan, &g2, &lCanc}, y);
  };

  CriarTeste(rlCancelamento.AddBand(QStringLiteral("rlbTesteCan"), rpt::btDetail, 0), QStringLiteral("Can"), LW, false,
             [this] { return Config().CFe->ide.tpAmb == dfe::taHomologacao; });

  auto& bDoc = rlCancelamento.AddBand(QStringLiteral("rlbDadosCancelado"), rpt::btDetail, 0);
  auto& tit = NovoMemo(bDoc, QStringLiteral("lTitCancelado"), Fonte(9, true), LW);
  tit.SetText(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO"));
  auto& gc = NovoEspaco(bDoc, QStringLiteral("pGapConsumidorCan"), 7);
  lCPF_CNPJCan = &NovoMemo(bDoc, QStringLiteral("lCPF_CNPJCan"), f9, LW);
  auto& tTot = NovoRotulo(bDoc, QStringLiteral("lTitTotalCan"), f11, 0, 0, std::trunc(LW / 2), rpt::taRightJustify,
                          QStringLiteral("TOTAL R$   "));
  lTotalCan = &NovoRotulo(bDoc, QStringLiteral("lTotalCan"), Fonte(11, true), std::trunc(LW / 2), 0,
                          LW - std::trunc(LW / 2), rpt::taLeftJustify);
  bDoc.BeforePrint = [this, &bDoc, &tit, &gc, &tTot](bool&) {
    const auto& c = Config();
    const vvnCFe::TCFe& cfe = *c.CFe;
    const QString doc = cfe.Dest.CNPJCPF.trimmed();
    const bool cons = !c.ImprimeQRCodeLateral && (!doc.isEmpty() || c.ImprimeCPFNaoInformado);
    // These two controls disappear, not the band, because the total below is printed in either
    // case.
    gc.Visible = lCPF_CNPJCan->Visible = cons;
    lCPF_CNPJCan->SetText(QStringLiteral("CPF/CNPJ Consumidor: <CPF_CNPJ>")
                              .replace(QStringLiteral("<CPF_CNPJ>"), doc.isEmpty()
                                                                         ? QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO")
                                                                         : documentoFormatado(doc)));
    lTotalCan->Caption = dinheiro(cfe.Total.vCFe);
    const double y = Empilhar({&tit, &gc, lCPF_CNPJCan});
    // Title and amount share the row under the stack, so they are placed by hand and their height
    // is counted once.
    tTot.Top = lTotalCan->Top = y;
    bDoc.Height = y + lTotalCan->Height;
  };

  auto& bRod = rlCancelamento.AddBand(QStringLiteral("rlbRodapeCan"), rpt::btDetail, 0);
  MontarBlocoChave(bRod, QStringLiteral("Cancelado"), bCancelado);
  // rlDivCancelado, lTitCancelamento and rlDivRodapeCan are kept in no member;
  // PreencherRodapeCancelamento looks them up by these names, so both places must change together.
  NovaLinha(bRod, QStringLiteral("rlDivCancelado"), LW);
  NovoMemo(bRod, QStringLiteral("lTitCancelamento"), Fonte(8, true), LW)
      .SetText(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"));
  MontarBlocoChave(bRod, QStringLiteral("Cancelamento"), bCancelamento);
  NovaLinha(bRod, QStringLiteral("rlDivRodapeCan"), LW);
  mMsgAppQRCodeCan = &NovoMemo(bRod, QStringLiteral("mMsgAppQRCodeCan"), f9, LW);
  mSistemaCan = &NovoMemo(bRod, QStringLiteral("mSistemaCan"), Fonte(8, false, QStringLiteral("Courier New")), LW);
  pEspacoFinalCan = &NovaLinha(bRod, QStringLiteral("pEspacoFinalCan"), LW);
  bRod.BeforePrint = [this, &bRod](bool&) { bRod.Height = PreencherRodapeCancelamento(bRod); };
}

// ----- shared pieces

double TVUVeSATExtratoFortesFr::MontarEmitente(rpt::TRLImage& img, rpt::TRLMemo& fant, rpt::TRLMemo& nome,
                                               rpt::TRLMemo& end, rpt::TRLMemo& cnpj) {
  // Fills the emitter's controls and returns the height they take, logo included. Texts are set
  // before measuring because they decide the heights.
  const auto& c = Config();
  const vvnCFe::TCFe& cfe = *c.CFe;
  const double LW = FLargura;
  const double margem = rpt::MmParaPixels(1);
  fant.SetText(cfe.Emit.xFant);
  nome.SetText(cfe.Emit.xNome);
  end.SetText(enderecoEmitente(cfe.Emit.EnderEmit));
  img.Visible = FLogo;
  double esquerda = margem, topo = 0, alturaLogo = 0;
  if (FLogo) {
    img.Picture = c.PictureLogo();
    img.Scaled = c.LogoAutoSize && !c.LogoStretch;
    img.Stretch = c.LogoStretch;
    img.Center = c.LogoCenter;
    // A lateral logo pushes the texts to the right and sets a minimum height; a logo on top pushes
    // them down. With LogoWidth 80 and a lateral logo, the texts begin at 80 plus one millimetre.
    // alturaLogo stays 0 for a logo on top, as topo already counts it.
    if (c.ImprimeLogoLateral) {
      img.SetBounds(0, 0, c.LogoWidth, c.LogoHeigth);
      esquerda = c.LogoWidth + margem;
      alturaLogo = c.LogoHeigth;
    } else {
      img.SetBounds(c.LogoCenter ? (LW - c.LogoWidth) / 2 : 0, 0, c.LogoWidth, c.LogoHeigth);
      topo = c.LogoHeigth;
    }
  }
  for (rpt::TRLMemo* m : {&fant, &nome, &end}) {
    m->Left = esquerda;
    // At least 10 pixels, so that a logo nearly as wide as the roll does not leave a zero or
    // negative width.
    m->Width = qMax(10.0, LW - esquerda - margem);
  }
  double y = topo + Empilhar({&fant, &nome, &end}, topo);
  // A tall lateral logo keeps the CNPJ line below it, where that line has the roll's width less
  // its margins.
  y = qMax(y, alturaLogo);
  cnpj.Font = Fonte(11);
  cnpj.Left = margem;
  cnpj.Width = LW - 2 * margem;
  cnpj.SetText(linhaCNPJ(cfe.Emit));
  TDFeReportFortes::DiminuirFonteSeNecessario(cnpj, 6);
  return y + Empilhar({&cnpj}, y);
}

// Number and name are joined by a dash; either alone is printed as it is. With neither,
// ImprimeCPFNaoInformado gives the "not identified" text; otherwise the result is empty, which
// hides the memo.
QString TVUVeSATExtratoFortesFr::TextoConsumidorLateral() const {
  const auto& c = Config();
  const vvnCFe::TCFe& cfe = *c.CFe;
  const QString doc = cfe.Dest.CNPJCPF.trimmed();
  QString nome = cfe.Dest.xNome.trimmed();
  if (nome.isEmpty() && c.ImprimeCPFNaoInformado && doc.isEmpty()) nome = QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
  if (!doc.isEmpty()) return documentoFormatado(doc) + (nome.isEmpty() ? QString() : QStringLiteral(" - ") + nome);
  return nome;
}

// Places one block from y downwards and returns the position under it, so that blocks can be
// chained. gapSerie is the space around the serial and date lines, gapQR the one above the QR
// code.
double TVUVeSATExtratoFortesFr::PreencherBloco(BlocoChave& k, const DadosBloco& d, double y, double gapSerie,
                                               double gapQR) {
  const auto& c = Config();
  const double LW = FLargura;
  const bool lateral = c.ImprimeQRCodeLateral;
  // Serial and time (beside the QR code instead with the lateral QR code).
  k.lTitSAT->Visible = k.lNumSAT->Visible = k.lDataHora->Visible = !lateral;
  k.lNumSAT->Caption = d.serie;
  k.lDataHora->SetText(d.dataHora);
  // gapSerie is used twice, above the serial line and under the date; the lateral layout skips
  // both, as these texts stand beside the QR code there.
  if (!lateral) {
    y += gapSerie;
    k.lTitSAT->Top = k.lNumSAT->Top = y;
    y += k.lNumSAT->Height;
    k.lDataHora->Top = y;
    y += k.lDataHora->AlturaMedida() + gapSerie;
  }
  k.lChaveAcesso->SetText(dfe::FormatarChaveAcesso(d.ID));
  // A key of 44 digits is split into digits 1 to 22 and 23 to 44, eleven pairs for each barcode.
  // This relies on ID being the bare key.
  k.bcChaveAcesso1->Caption = d.ID.left(22);
  k.bcChaveAcesso2->Caption = d.ID.mid(22, 22);
  y += Empilhar({k.lChaveAcesso, k.bcChaveAcesso1, k.bcChaveAcesso2}, y);
  k.pGapQR->Height = gapQR;
  y += gapQR;
  // The QR panel.
  const double alturaQR = 135;
  k.imgQRCode->Visible = c.ImprimeQRCode;
  k.imgQRCode->Text = d.qr;
  for (rpt::TRLMemo* m : {k.lConsumidorLat, k.lSerieLat, k.lDataHoraLat, k.lMsgAppLat, k.lTributosLat})
    m->Visible = false;
  if (!lateral) {
    // The code is centred: at a width of 280 its left edge is 72.5. When ImprimeQRCode is off, no
    // height is reserved for it.
    k.imgQRCode->SetBounds((LW - alturaQR) / 2, y, alturaQR, alturaQR);
    return c.ImprimeQRCode ? y + alturaQR : y;
  }
  const double meio = std::trunc(LW / 2);
  // The code shrinks when the half is narrower than 135: at a width of 280 the half is 140, the
  // side 135 and the left 2.5; at 200 the side is 100 and the left 0.
  k.imgQRCode->SetBounds(qMax(0.0, (meio - alturaQR) / 2), y, qMin(meio, alturaQR), qMin(meio, alturaQR));
  if (d.consumidor) {
    const QString texto = TextoConsumidorLateral();
    k.lConsumidorLat->Font = Fonte(9, true);
    k.lConsumidorLat->Lines = texto.isEmpty() ? QStringList() : QStringList{QStringLiteral("Consumidor"), texto};
    k.lConsumidorLat->Visible = !texto.isEmpty();
  }
  k.lSerieLat->Font = Fonte(9, true);
  k.lSerieLat->SetText(QStringLiteral("N° Série SAT ") + d.serie);
  k.lSerieLat->Visible = true;
  k.lDataHoraLat->SetText(d.dataHora);
  k.lDataHoraLat->Visible = true;
  if (d.msgApp) DefinirTexto(*k.lMsgAppLat, c.MsgAppQRCode);
  if (d.tributos) DefinirTexto(*k.lTributosLat, kAsterisco);
  const double h =
      Empilhar({k.lConsumidorLat, k.lSerieLat, k.lDataHoraLat, k.lMsgAppLat, k.lTributosLat}, y);
  // The side texts start at the same y as the code, so the taller of the two counts; 135 is kept
  // even for a code that was shrunk or is hidden.
  return y + qMax(alturaQR, h);
}

double TVUVeSATExtratoFortesFr::Fechamento(rpt::TRLMemo& msgApp, rpt::TRLMemo& sistema, rpt::TRLDraw& espaco,
                                           double y) {
  const auto& c = Config();
  msgApp.SetText(c.MsgAppQRCode);
  msgApp.Visible = !c.ImprimeQRCodeLateral && !c.MsgAppQRCode.isEmpty();
  QStringList s;
  if (!c.Sistema.isEmpty()) s << c.Sistema;
  if (!c.Site.isEmpty()) s << c.Site;
  sistema.Lines = s;
  sistema.Visible = !s.isEmpty();
  y += Empilhar({&msgApp, &sistema}, y);
  // The end space and the rule at its foot.
  espaco.Top = y + c.EspacoFinal;
  // The extra pixel gives the rule itself room at the foot: with y at 500 and EspacoFinal 38 it is
  // drawn at 538 and the band is 539 high.
  return espaco.Top + 1;
}

double TVUVeSATExtratoFortesFr::PreencherRodape(rpt::TRLBand& b, rpt::TRLDraw& divisao, bool) {
  const vvnCFe::TCFe& cfe = *Config().CFe;
  DadosBloco d;
  d.ID = cfe.infCFe.ID;
  d.serie = serieSAT(cfe.ide.nserieSAT);
  d.dataHora = dataHora(cfe.ide.dhEmi);
  d.qr = TVUVeSATExtratoFortes::TextoQRCode(cfe);
  d.consumidor = d.msgApp = d.tributos = true;
  double y = PreencherBloco(bVenda, d, 0, 0, 9);
  y += Empilhar({&divisao}, y);
  (void)b;
  // The drawing was created as a rectangle with no pen; here it becomes the black closing line.
  pEspacoFinal->DrawKind = rpt::TRLDraw::dkLine;
  pEspacoFinal->PenColor = Qt::black;
  return Fechamento(*mMsgAppQRCode, *mSistema, *pEspacoFinal, y);
}

double TVUVeSATExtratoFortesFr::PreencherRodapeCancelamento(rpt::TRLBand& b) {
  const auto& c = Config();
  const vvnCFe::TCFe& cfe = *c.CFe;
  DadosBloco d;
  d.ID = cfe.infCFe.ID;
  d.serie = serieSAT(cfe.ide.nserieSAT);
  d.dataHora = dataHora(cfe.ide.dhEmi);
  d.qr = TVUVeSATExtratoFortes::TextoQRCode(cfe);
  d.consumidor = d.msgApp = true;
  double y = PreencherBloco(bCancelado, d, 0, 7, 10);
  y += Empilhar({b.FindControl(QStringLiteral("rlDivCancelado")), b.FindControl(QStringLiteral("lTitCancelamento"))}, y);
  if (c.CFeCanc) {
    const vvnCFe::TCFeCanc& canc = *c.CFeCanc;
    DadosBloco k;
    k.ID = canc.infCFe.ID;
    k.serie = serieSAT(canc.ide.nserieSAT);
    k.dataHora = dataHora(canc.ide.dhEmi);
    k.qr = TVUVeSATExtratoFortes::TextoQRCode(canc);
    // The result replaces y instead of being added to it, because PreencherBloco returns a
    // position while Empilhar returns a height.
    y = PreencherBloco(bCancelamento, k, y, 0, 10);
  }
  y += Empilhar({b.FindControl(QStringLiteral("rlDivRodapeCan"))}, y);
  return Fechamento(*mMsgAppQRCodeCan, *mSistemaCan, *pEspacoFinalCan, y);
}

// ----- the run

rpt::TRLReport& TVUVeSATExtratoFortesFr::Relatorio() {
  return Config().LayOut() == lCancelamento ? rlCancelamento : rlVenda;
}

// Has to run before Prepare, Preview or Print: it sets Resumido, which the band handlers read, the
// title, the page size and the handler that rewinds the counters.
void TVUVeSATExtratoFortesFr::AjustarRelatorio(rpt::TRLReport& r) {
  const auto& c = Config();
  Resumido = c.LayOut() == lResumido;
  if (&r == &rlCancelamento)
    r.Title = tituloChave(QStringLiteral("CFeCan"), c.CFeCanc ? c.CFeCanc->infCFe.ID : QString());
  else
    r.Title = tituloChave(QStringLiteral("CFe"), c.CFe->infCFe.ID);
  TDFeReportFortes::AjustarReport(r, c);
  r.PageWidth = c.LarguraBobina;
  TDFeReportFortes::AjustarMargem(r, c);
  // A roll: never broken into pages; as tall as its content.
  r.AlturaPagina = c.FormularioContinuo ? rpt::apConteudo : rpt::apIlimitada;
  // The counters are rewound when the report starts, not when the form is built, so a second pass
  // over the same report begins again at the first item. The observations are rebuilt too, with
  // the Simples Nacional notice ahead of the document's own.
  r.BeforePrint = [this](bool&) {
    FNumItem = FNumPagto = FNumObs = 0;
    const vvnCFe::TCFe& cfe = *Config().CFe;
    FObsFisco.clear();
    if (cfe.Emit.cRegTrib == dfe::RTSimplesNacional)
      FObsFisco << QStringLiteral("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional");
    for (const vvnCFe::TobsFiscoCollectionItem& o : cfe.obsFisco) FObsFisco << o.xCampo + QLatin1Char('-') + o.xTexto;
  };
}

rpt::TRLDocumento TVUVeSATExtratoFortesFr::Preparar() {
  rpt::TRLReport& r = Relatorio();
  AjustarRelatorio(r);
  return r.Prepare();
}

void TVUVeSATExtratoFortesFr::Executar() {
  TVUVeSATExtratoFortes& c = *FVUVeSATExtratoFortes;
  rpt::TRLReport& r = Relatorio();
  if (c.Filtro == fiNenhum) {
    AjustarRelatorio(r);
    r.PrintDialog = c.MostraSetup;
    if (!c.Impressora.isEmpty()) r.Printer.SelectPrinter(c.Impressora);
    if (c.MostraPreview)
      r.Preview();
    else
      r.Print();
    return;
  }
  // A filter run: ArquivoPDF names only a file this run wrote.
  c.DefinirArquivoPDF(QString());
  // SVG and PNG end here with nothing written and ArquivoPDF already emptied, unlike the
  // template-driven receipt, which asks for a PDF for them.
  if (c.Filtro != fiPDF && c.Filtro != fiHTML) return;
  rpt::TRLDocumento doc;
  try {
    doc = Preparar();
  } catch (const std::exception&) {
    return;  // preparation failed: nothing written
  }
  if (doc.paginas.empty()) return;
  // Stream is looked at before the format, so a stream gets PDF even with fiHTML, and ArquivoPDF
  // stays empty because no file is written.
  if (c.Stream) {
    RLPDFFilter1.ShowProgress = r.ShowProgress;
    RLPDFFilter1.DocumentInfo.Title = r.Title;
    RLPDFFilter1.FilterPages(doc, *c.Stream);
    return;
  }
  const QString extensao = c.Filtro == fiPDF ? QStringLiteral(".pdf") : QStringLiteral(".html");
  QString nome = c.NomeDocumento().isEmpty() ? r.Title : c.NomeDocumento();
  // Backslashes are turned first, so that the folder test and QFileInfo also understand Windows
  // paths on other platforms.
  nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!nome.contains(QLatin1Char('/'))) nome = c.PathPDF() + nome;
  const QFileInfo fi(nome);
  // A given suffix is replaced and a missing one added: saida/cupom.xml becomes saida/cupom.pdf,
  // and a title such as CFe-1234_5678 has no suffix to lose.
  const QString arquivo = fi.path() + QLatin1Char('/') + (fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName()) +
                          extensao;
  if (c.Filtro == fiPDF) {
    TDFeReportFortes::AjustarFiltroPDF(RLPDFFilter1, c, arquivo);  // makes the folder
    RLPDFFilter1.DocumentInfo.Title = r.Title;
    RLPDFFilter1.FilterPages(doc);
    // Read back from the filter after the pages are written, so ArquivoPDF does not name a file
    // whose writing threw.
    c.DefinirArquivoPDF(RLPDFFilter1.FileName);
  } else {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    RLHTMLFilter1.ShowProgress = c.MostraStatus;
    RLHTMLFilter1.FileName = arquivo;
    RLHTMLFilter1.FilterPages(doc);
    c.DefinirArquivoPDF(arquivo);
  }
}

// ==================================================================== component

QString TVUVeSATExtratoFortes::TextoQRCode(const vvnCFe::TCFe& ACFe) { return CalcularConteudoQRCode(ACFe); }

// The cancellation's code is built from its own key, time, total, customer and signature; the
// template-driven receipt passes the same five values.
QString TVUVeSATExtratoFortes::TextoQRCode(const vvnCFe::TCFeCanc& c) {
  return CalcularConteudoQRCode(c.infCFe.ID, c.ide.dhEmi, c.Total.vCFe, c.Dest.CNPJCPF.trimmed(),
                                c.ide.assinaturaQRCODE);
}

void TVUVeSATExtratoFortes::Imprimir() {
  // The form lives for this run only; the stream is forgotten whatever happens.
  struct Esquecer {
    TVUVeSATExtratoFortes* e;
    ~Esquecer() { e->Stream = nullptr; }
  } esquecer{this};
  std::unique_ptr<TVUVeSATExtratoFortesFr> fr(new TVUVeSATExtratoFortesFr(this));
  // The constructor makes the component the QObject parent; clearing it leaves the unique_ptr as
  // the single owner. A fresh form per run also picks up the current roll width, margins and logo.
  fr->setParent(nullptr);
  fr->Executar();
}

// Runs a stream print: Filtro is forced to PDF for this one call and put back afterwards, also
// after an exception. The guard clears Stream as Imprimir does, which covers a selecionar that
// throws before Imprimir starts.
void TVUVeSATExtratoFortes::ImprimirFluxo(const std::function<void()>& selecionar) {
  const TVUVeSATExtratoFiltro filtro = Filtro;
  struct Restaurar {
    TVUVeSATExtratoFortes* e;
    TVUVeSATExtratoFiltro f;
    ~Restaurar() {
      e->Filtro = f;
      e->Stream = nullptr;
    }
  } restaurar{this, filtro};
  Filtro = fiPDF;
  selecionar();
  Imprimir();
}

// Prepares a document without printing it. The base calls are qualified, so they make the
// selection without running this class's overrides, which would print. The form is created after
// them because it works on that selection.
rpt::TRLDocumento TVUVeSATExtratoFortes::PrepararDocumento(vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc,
                                                           TVUVeSATExtratoLayOut ALayOut) {
  if (ALayOut == lCancelamento)
    TVUVeSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
  else if (ALayOut == lResumido)
    TVUVeSATExtratoClass::ImprimirExtratoResumido(ACFe);
  else
    TVUVeSATExtratoClass::ImprimirExtrato(ACFe);
  std::unique_ptr<TVUVeSATExtratoFortesFr> fr(new TVUVeSATExtratoFortesFr(this));
  fr->setParent(nullptr);
  return fr->Preparar();
}

// The base call selects the document, then Imprimir prints what is selected; in the reverse order
// the previous selection would be printed.
void TVUVeSATExtratoFortes::ImprimirExtrato(vvnCFe::TCFe* ACFe) {
  TVUVeSATExtratoClass::ImprimirExtrato(ACFe);
  Imprimir();
}

void TVUVeSATExtratoFortes::ImprimirExtratoResumido(vvnCFe::TCFe* ACFe) {
  TVUVeSATExtratoClass::ImprimirExtratoResumido(ACFe);
  Imprimir();
}

void TVUVeSATExtratoFortes::ImprimirExtratoCancelamento(vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc) {
  TVUVeSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
  Imprimir();
}

void TVUVeSATExtratoFortes::ImprimirExtrato(QIODevice* AStream, vvnCFe::TCFe* ACFe) {
  ImprimirFluxo([&] { TVUVeSATExtratoClass::ImprimirExtrato(AStream, ACFe); });
}

void TVUVeSATExtratoFortes::ImprimirExtratoResumido(QIODevice* AStream, vvnCFe::TCFe* ACFe) {
  ImprimirFluxo([&] { TVUVeSATExtratoClass::ImprimirExtratoResumido(AStream, ACFe); });
}

void TVUVeSATExtratoFortes::ImprimirExtratoCancelamento(QIODevice* AStream, vvnCFe::TCFe* ACFe,
                                                        vvnCFe::TCFeCanc* ACFeCanc) {
  ImprimirFluxo([&] { TVUVeSATExtratoClass::ImprimirExtratoCancelamento(AStream, ACFe, ACFeCanc); });
}

}  // namespace vvnSAT
