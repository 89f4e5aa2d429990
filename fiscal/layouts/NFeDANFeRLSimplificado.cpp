/*
 * Builds a report strip for one NF-e as a stack of bands and fills it from the document and the
 * DANFE settings. Desenhar creates the bands and controls once, in the constructor, and hangs
 * handlers on them. For each print, RLNFeBeforePrint checks that document and settings are
 * present, resets the item counters and lets Configurar decide widths, captions and which bands
 * are visible. The band handlers then write the document's values into the controls just before
 * their band prints, and several of them also set the band height from the content. The item loop
 * shares fRegistro and FNumItem: the data callback advances them and the item handler reads
 * FNumItem.
 */
#include "fiscal/layouts/NFeDANFeRLSimplificado.h"

#include <algorithm>
#include <QRegularExpression>
#include <cmath>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/dfe/FormatacaoDocumentos.h"
#include "fiscal/layouts/DFeReportFortes.h"
#include "fiscal/layouts/MontagemRolo.h"
#include "platform/text/CheckDigits.h"

namespace vvnLayouts {

using vvnNFe::TNFe;
using namespace rolo;

namespace {

// Centred controls and memo widths are computed from this value, but the column positions in
// Desenhar are literals that add up to 264, so changing it means recalculating those as well.
constexpr double kLargura = 264;  // every band
// Desenhar creates this many numbered label rows and ConfigurarDuplicatas looks them up by number,
// so both loops must use the same bound.
constexpr int kVagasDuplicatas = 15;
constexpr double kAlturaPorDuplicata = 22;

rpt::TRLFont Times(double pixels, bool negrito = false) {
  return Fonte(pixels, negrito, QStringLiteral("Times New Roman"));
}

QString Money(const dfe::Currency& v) { return FormatarValor(v); }

void ReguaNoTopo(rpt::TRLBand& b) { b.Borders.DrawTop = true; }
void ReguaNaBase(rpt::TRLBand& b) { b.Borders.DrawBottom = true; }

// Spans the full width at top 0. That top is provisional: the handlers place these labels later,
// mostly through Ajustar.
rpt::TRLLabel& Centrado(rpt::TRLBand& b, const QString& nome, const rpt::TRLFont& f, const QString& texto = QString()) {
  return NovoRotulo(b, nome, f, 0, 0, kLargura, rpt::taCenter, texto);
}

// The band takes the height of its stacked controls.
void Ajustar(rpt::TRLBand& b, std::initializer_list<rpt::TRLCustomControl*> controles, double topo = 2) {
  // The stack starts at topo and 2 pixels stay free below it. Call this only after the captions
  // are set, so that the stack is measured with the text that will print.
  b.Height = topo + Empilhar(controles, topo) + 2;
}

}  // namespace

// Shared by emitter and recipient. Every part is trimmed, and complement and district bring their
// own comma only when they have text. "Rua A", "10", no complement, "Centro", "Recife", "PE" gives
// "Rua A, 10, Centro, Recife/ PE".
QString TfrlDANFeRLSimplificado::LinhaEndereco(const QString& xLgr, const QString& nro, const QString& xCpl,
                                               const QString& xBairro, const QString& xMun, const QString& UF) {
  QString r = xLgr.trimmed();
  // Only the exact text "0" after trimming drops the number; "00" or "S/N" is printed.
  if (nro.trimmed() != QStringLiteral("0")) r += QStringLiteral(", ") + nro.trimmed();
  if (!xCpl.trimmed().isEmpty()) r += QStringLiteral(", ") + xCpl.trimmed();
  if (!xBairro.trimmed().isEmpty()) r += QStringLiteral(", ") + xBairro.trimmed();
  return r + QStringLiteral(", ") + xMun.trimmed() + QStringLiteral("/ ") + UF.trimmed();
}

// ==================================================================== design

TfrlDANFeRLSimplificado::TfrlDANFeRLSimplificado() {
  // Page size comes first and Desenhar runs before LigarRelatorio, so the band and control
  // pointers are already set when the report is connected.
  RLNFe.PageWidth = rpt::MmParaPixels(90);
  RLNFe.PageHeight = rpt::MmParaPixels(500);
  Desenhar();
  LigarRelatorio();
}

TfrlDANFeRLSimplificado::~TfrlDANFeRLSimplificado() = default;

// The text goes to the DANFE component, not to this form, so the component must be attached
// beforehand; without one the call does nothing. An empty text makes rlb01_ChaveBeforePrint fall
// back to the document's own protocol.
void TfrlDANFeRLSimplificado::ProtocoloNFE(const QString& sProtocolo) {
  if (fpDANFe) fpDANFe->Protocolo = sProtocolo;
}

// Runs once per form. The members keep plain pointers to controls created through the report and
// its bands, and nothing here deletes them. The handlers capture this, so they stay bound to this
// very object. Control names matter too: Configurar, ConfigurarFatura and ConfigurarDuplicatas
// find some of the controls by name.
void TfrlDANFeRLSimplificado::Desenhar() {
  // 1. key and protocol
  rlb01_Chave = &RLNFe.AddBand(QStringLiteral("rlb01_Chave"), rpt::btTitle, 120);
  rlb01_Chave->Paginas = rpt::pbSomentePrimeira;
  {
    auto& b = *rlb01_Chave;
    rllTitulo = &Centrado(b, QStringLiteral("rllTitulo"), Times(13, true), QStringLiteral("DANFE Simplificado da NF-e"));
    rlbCodigoBarras = &b.Add<rpt::TRLBarcode>(QStringLiteral("rlbCodigoBarras"));
    // Code 128 set C packs two digits into each symbol, so the 44 digits of an access key take 22
    // symbols. It can encode digits only, which is why the handler strips everything else from the
    // key.
    rlbCodigoBarras->BarcodeType = rpt::TRLBarcode::bcCode128C;
    rlbCodigoBarras->SetBounds((kLargura - 260) / 2, 0, 260, 34);
    rllTituloChave = &Centrado(b, QStringLiteral("rllTituloChave"), Times(13, true), QStringLiteral("CHAVE DE ACESSO"));
    rllChave = &Centrado(b, QStringLiteral("rllChave"), Times(9));
    rllTituloProtocolo =
        &Centrado(b, QStringLiteral("rllTituloProtocolo"), Times(13), QStringLiteral("Protocolo de Autorização:"));
    rllProtocolo = &Centrado(b, QStringLiteral("rllProtocolo"), Times(13));
    b.BeforePrint = [this](bool&) { rlb01_ChaveBeforePrint(); };
  }

  // 2. emitter
  RLb02_Emitente = &RLNFe.AddBand(QStringLiteral("RLb02_Emitente"), rpt::btTitle, 145);
  ReguaNoTopo(*RLb02_Emitente);
  {
    auto& b = *RLb02_Emitente;
    RLiLogo = &b.Add<rpt::TRLImage>(QStringLiteral("RLiLogo"));
    RLiLogo->SetBounds((kLargura - 88) / 2, 2, 88, 65);
    RLiLogo->Center = true;
    RLiLogo->Stretch = true;
    RLmEmitente = &NovoMemo(b, QStringLiteral("RLmEmitente"), Times(11), kLargura);
    RLmEmitente->Top = 70;
    b.BeforePrint = [this](bool&) { RLb02_EmitenteBeforePrint(); };
  }

  // 3. document data
  RLb03_DadosGerais = &RLNFe.AddBand(QStringLiteral("RLb03_DadosGerais"), rpt::btColumnHeader, 80);
  ReguaNoTopo(*RLb03_DadosGerais);
  {
    auto& b = *RLb03_DadosGerais;
    rllTipoEmissao = &Centrado(b, QStringLiteral("rllTipoEmissao"), Times(16), QStringLiteral("EMISSÃO NORMAL"));
    rliEntradaSaida = &b.Add<rpt::TRLDraw>(QStringLiteral("rliEntradaSaida"));
    // The square and the code label share left 60 and width 22, so the digit is centred inside the
    // box. Their tops are worked out in RLb03_DadosGeraisBeforePrint.
    rliEntradaSaida->SetBounds(60, 0, 22, 22);
    rllEntradaSaida = &NovoRotulo(b, QStringLiteral("rllEntradaSaida"), Times(11, true), 60, 0, 22, rpt::taCenter);
    rllTituloEntradaSaida = &NovoRotulo(b, QStringLiteral("rllTituloEntradaSaida"), Times(9), 88, 0, 150,
                                        rpt::taLeftJustify, QStringLiteral("0 - ENTRADA / 1 - SAÍDA"));
    rllNumeroSerie = &Centrado(b, QStringLiteral("rllNumeroSerie"), Times(13));
    rllEmissao = &Centrado(b, QStringLiteral("rllEmissao"), Times(13));
    b.BeforePrint = [this](bool&) { RLb03_DadosGeraisBeforePrint(); };
  }

  // 4. recipient
  RLb04_Destinatario = &RLNFe.AddBand(QStringLiteral("RLb04_Destinatario"), rpt::btColumnHeader, 60);
  ReguaNoTopo(*RLb04_Destinatario);
  {
    auto& b = *RLb04_Destinatario;
    rllTituloDestinatario =
        &Centrado(b, QStringLiteral("rllTituloDestinatario"), Times(13, true), QStringLiteral("DESTINATÁRIO"));
    RLlMsgTipoEmissao = &Centrado(b, QStringLiteral("RLlMsgTipoEmissao"), Times(13));
    RLlMsgTipoEmissao->WordWrap = true;
    RLlMsgTipoEmissao->AutoSize = true;
    // Starts hidden; RLb04_DestinatarioBeforePrint shows it when there is a message to print.
    RLlMsgTipoEmissao->Visible = false;
    RLmDestinatario = &NovoMemo(b, QStringLiteral("RLmDestinatario"), Times(11), kLargura);
    b.BeforePrint = [this](bool&) { RLb04_DestinatarioBeforePrint(); };
  }

  // 5. item captions, two rows
  rlb05a_Cab_Itens = &RLNFe.AddBand(QStringLiteral("rlb05a_Cab_Itens"), rpt::btColumnHeader, 30);
  ReguaNoTopo(*rlb05a_Cab_Itens);
  ReguaNaBase(*rlb05a_Cab_Itens);
  {
    auto& b = *rlb05a_Cab_Itens;
    const rpt::TRLFont f = Times(11);
    // The second caption row repeats the lefts and widths of the labels in rlb05b_Desc_Itens_Cont
    // (0, 30, 76, 122, 150, 206), so move both together. In the first row the code and description
    // captions are only starting values, because Configurar resizes them by name.
    NovoRotulo(b, QStringLiteral("rllTitItem"), f, 0, 2, 24, rpt::taLeftJustify, QStringLiteral("Item"));
    NovoRotulo(b, QStringLiteral("rllTitCodigo"), f, 26, 2, 54, rpt::taLeftJustify, QStringLiteral("Codigo"));
    NovoRotulo(b, QStringLiteral("rllTitDescricao"), f, 82, 2, kLargura - 82, rpt::taLeftJustify,
               QStringLiteral("Descrição do Produto"));
    NovoRotulo(b, QStringLiteral("rllTitCfop"), f, 0, 15, 30, rpt::taLeftJustify, QStringLiteral("Cfop"));
    rllTitCst = &NovoRotulo(b, QStringLiteral("rllTitCst"), f, 30, 15, 46, rpt::taLeftJustify, QStringLiteral("Cst"));
    NovoRotulo(b, QStringLiteral("rllTitQtd"), f, 76, 15, 44, rpt::taRightJustify, QStringLiteral("Qtd"));
    NovoRotulo(b, QStringLiteral("rllTitUnd"), f, 122, 15, 28, rpt::taCenter, QStringLiteral("Und"));
    NovoRotulo(b, QStringLiteral("rllTitVUnit"), f, 150, 15, 56, rpt::taRightJustify, QStringLiteral("V.Unit. (R$)"));
    NovoRotulo(b, QStringLiteral("rllTitVItem"), f, 206, 15, 58, rpt::taRightJustify, QStringLiteral("V.Item (R$)"));
  }

  // 6. one block per item
  subItens = &RLNFe.AddSubDetail(QStringLiteral("subItens"));
  // An item takes two detail bands: this one grows with the description, the next holds a single
  // row of figures at a fixed height. Only this band has a handler, and it fills the labels of
  // both.
  rlb05b_Desc_Itens = &subItens->AddBand(QStringLiteral("rlb05b_Desc_Itens"), rpt::btDetail, 14);
  {
    auto& b = *rlb05b_Desc_Itens;
    const rpt::TRLFont f = Times(11);
    rllItem = &NovoRotulo(b, QStringLiteral("rllItem"), f, 0, 1, 24);
    rllCodigo = &NovoRotulo(b, QStringLiteral("rllCodigo"), f, 26, 1, 54);
    rlmDescricao = &NovoMemo(b, QStringLiteral("rlmDescricao"), f, kLargura - 82, rpt::taLeftJustify, 82);
    rlmDescricao->Top = 1;
    b.BeforePrint = [this](bool&) { rlb05b_Desc_ItensBeforePrint(); };
  }
  rlb05b_Desc_Itens_Cont = &subItens->AddBand(QStringLiteral("rlb05b_Desc_Itens_Cont"), rpt::btDetail, 15);
  ReguaNaBase(*rlb05b_Desc_Itens_Cont);
  {
    auto& b = *rlb05b_Desc_Itens_Cont;
    const rpt::TRLFont f = Times(11);
    rllCFOP = &NovoRotulo(b, QStringLiteral("rllCFOP"), f, 0, 1, 30);
    rllCST = &NovoRotulo(b, QStringLiteral("rllCST"), f, 30, 1, 46);
    rllQuantidade = &NovoRotulo(b, QStringLiteral("rllQuantidade"), f, 76, 1, 44, rpt::taRightJustify);
    rllUnidade = &NovoRotulo(b, QStringLiteral("rllUnidade"), f, 122, 1, 28, rpt::taCenter);
    rllValorUnitario = &NovoRotulo(b, QStringLiteral("rllValorUnitario"), f, 150, 1, 56, rpt::taRightJustify);
    rllValorTotal = &NovoRotulo(b, QStringLiteral("rllValorTotal"), f, 206, 1, 58, rpt::taRightJustify);
  }
  // Called once per item wanted. With three items fRegistro goes 1, 2, 3 and FNumItem 0, 1, 2; the
  // fourth call makes fRegistro 4 and returns false, leaving FNumItem on the last valid index.
  subItens->OnNeedData = [this] {
    // The record number passing the items ends the loop.
    ++fRegistro;
    if (!fpNFe || fRegistro > fpNFe->Det.Count()) return false;
    FNumItem = fRegistro - 1;
    return true;
  };

  // 7. summaries
  rlb06a_Totais = &RLNFe.AddBand(QStringLiteral("rlb06a_Totais"), rpt::btSummary, 50);
  ReguaNaBase(*rlb06a_Totais);
  {
    auto& b = *rlb06a_Totais;
    rlmTotaisTitulos = &NovoMemo(b, QStringLiteral("rlmTotaisTitulos"), Times(13), kLargura / 2, rpt::taLeftJustify);
    rlmTotaisTitulos->Top = 2;
    rlmTotaisValores =
        &NovoMemo(b, QStringLiteral("rlmTotaisValores"), Times(13), kLargura / 2, rpt::taRightJustify, kLargura / 2);
    rlmTotaisValores->Top = 2;
    b.BeforePrint = [this](bool&) {
      const auto& t = fpNFe->Total.ICMSTot;
      // Titles and values sit in two memos side by side and pair up by line, so both lists need
      // the same length and order. The height is measured on the titles alone.
      rlmTotaisTitulos->Lines = {QStringLiteral("Qtde Total de Itens"), QStringLiteral("Desconto"),
                                 QStringLiteral("Valor Total")};
      // The count is the number of item lines, not the sum of their quantities.
      rlmTotaisValores->Lines = {QString::number(fpNFe->Det.Count()), Money(t.vDesc), Money(t.vNF)};
      rlb06a_Totais->Height = rlmTotaisTitulos->AlturaMedida() + 4;
    };
  }

  rlbFaturaReal = &RLNFe.AddBand(QStringLiteral("rlbFaturaReal"), rpt::btSummary, 40);
  ReguaNaBase(*rlbFaturaReal);
  {
    auto& b = *rlbFaturaReal;
    NovoRotulo(b, QStringLiteral("rllTituloFaturaReal"), Fonte(8, true), 0, 1, kLargura, rpt::taCenter,
               QStringLiteral("FATURA"));
    // Five columns: caption over value.
    struct Coluna {
      const char* titulo;
      const char* nomeTitulo;
      const char* nomeValor;
      rpt::TRLLabel** valor;
    };
    const Coluna colunas[] = {{"PAGAMENTO", "rltFatPagamento", "rllFatPagamento", &rllFatPagamento},
                              {"NÚMERO", "rltFatNumero", "rllFatNumero", &rllFatNumero},
                              {"Valor", "rltFatValor", "rllFatValor", &rllFatValor},
                              {"Desconto", "rltFatDesconto", "rllFatDesconto", &rllFatDesconto},
                              {"Valor Liquido", "rltFatLiquido", "rllFatLiquido", &rllFatLiquido}};
    // The widths add up to 264. The running x puts the columns at 0, 72, 124, 170 and 214.
    const double larguras[] = {72, 52, 46, 44, 50};
    double x = 0;
    for (int k = 0; k < 5; ++k) {
      const auto a = k == 0 ? rpt::taLeftJustify : rpt::taRightJustify;
      NovoRotulo(b, QString::fromLatin1(colunas[k].nomeTitulo), Fonte(7), x, 13, larguras[k], a,
                 QString::fromUtf8(colunas[k].titulo));
      *colunas[k].valor = &NovoRotulo(b, QString::fromLatin1(colunas[k].nomeValor), Fonte(9), x, 23, larguras[k], a);
      x += larguras[k];
    }
  }

  rlbFatura = &RLNFe.AddBand(QStringLiteral("rlbFatura"), rpt::btSummary, kAlturaPorDuplicata);
  {
    auto& b = *rlbFatura;
    NovoRotulo(b, QStringLiteral("rllTituloDuplicatas"), Fonte(8, true), 0, 1, kLargura, rpt::taCenter,
               QStringLiteral("DUPLICATAS"));
    NovoRotulo(b, QStringLiteral("rltFatNum"), Fonte(7), 0, 12, 100, rpt::taLeftJustify, QStringLiteral("Nº DUPLICATA"));
    NovoRotulo(b, QStringLiteral("rltFatData"), Fonte(7), 100, 12, 84, rpt::taRightJustify, QStringLiteral("VENC."));
    NovoRotulo(b, QStringLiteral("rltFatValor"), Fonte(7), 184, 12, 80, rpt::taRightJustify, QStringLiteral("VALOR"));
    auto& regua = NovaLinha(b, QStringLiteral("rliFatura"), kLargura);
    regua.Top = 22;
    for (int k = 1; k <= kVagasDuplicatas; ++k) {
      // Rows are 13 pixels apart below the rule at 22: row 1 starts at 24, row 15 at 206. The
      // suffix in the control names runs from 1, not 0.
      const double y = 24 + 13 * (k - 1);
      NovoRotulo(b, QStringLiteral("rllFatNum%1").arg(k), Fonte(9), 0, y, 100);
      NovoRotulo(b, QStringLiteral("rllFatData%1").arg(k), Fonte(9), 100, y, 84, rpt::taRightJustify);
      NovoRotulo(b, QStringLiteral("rllFatValor%1").arg(k), Fonte(9), 184, y, 80, rpt::taRightJustify);
    }
  }

  rlb06b_Tributos = &RLNFe.AddBand(QStringLiteral("rlb06b_Tributos"), rpt::btSummary, 18);
  ReguaNoTopo(*rlb06b_Tributos);
  rllTributos = &NovoRotulo(*rlb06b_Tributos, QStringLiteral("rllTributos"), Times(11), 0, 3, kLargura);
  rllTributos->WordWrap = true;
  rllTributos->AutoSize = true;
  rlb06b_Tributos->BeforePrint = [this](bool&) { RLb06b_TributosBeforePrint(); };

  rlb06a_Totais_Etiqueta = &RLNFe.AddBand(QStringLiteral("rlb06a_Totais_Etiqueta"), rpt::btSummary, 20);
  ReguaNoTopo(*rlb06a_Totais_Etiqueta);
  NovoRotulo(*rlb06a_Totais_Etiqueta, QStringLiteral("rltTotalEtiqueta"), Times(13), 0, 3, 180, rpt::taLeftJustify,
             QStringLiteral("VALOR TOTAL DA NOTA FISCAL:"));
  rllTotalEtiqueta = &NovoRotulo(*rlb06a_Totais_Etiqueta, QStringLiteral("rllTotalEtiqueta"), Times(13), 180, 3,
                                 kLargura - 180, rpt::taRightJustify);
  rlb06a_Totais_Etiqueta->BeforePrint = [this](bool&) {
    rllTotalEtiqueta->Caption = Money(fpNFe->Total.ICMSTot.vNF);
  };

  RLBand1 = &RLNFe.AddBand(QStringLiteral("RLBand1"), rpt::btSummary, 20);
  ReguaNoTopo(*RLBand1);
  rlmDadosAdicionais = &NovoMemo(*RLBand1, QStringLiteral("rlmDadosAdicionais"), Times(13), kLargura, rpt::taLeftJustify);
  rlmDadosAdicionais->Top = 3;
  RLBand1->BeforePrint = [this](bool&) {
    rlmDadosAdicionais->Lines = QStringList{QStringLiteral("Informações Adicionais:")} +
                                fpNFe->InfAdic.infCpl.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  };

  // 8. the rule at the foot of every page
  RLb05c_Lin_Itens = &RLNFe.AddBand(QStringLiteral("RLb05c_Lin_Itens"), rpt::btFooter, 4);
  NovaLinha(*RLb05c_Lin_Itens, QStringLiteral("rliLinItens"), kLargura).Top = 1;
}

// ==================================================================== preparation

void TfrlDANFeRLSimplificado::RLNFeBeforePrint(bool& PrintIt) {
  // The handlers of the bands dereference fpNFe and fpDANFe without testing them, so this is where
  // a print lacking either one is refused.
  PrintIt = fpNFe && fpDANFe;
  if (!PrintIt) return;
  // Needed for a second print with the same form: after three items fRegistro stands at 4, and
  // without the reset the item loop would end on its first call.
  fRegistro = 0;
  FNumItem = 0;
  RLNFe.Title = TituloRelatorio();
  TDFeReportFortes::AjustarMargem(RLNFe, *fpDANFe);
  Configurar();
}

QString TfrlDANFeRLSimplificado::TituloRelatorio() const {
  // Tests the pointers itself, so asking for the title before a document is attached gives an
  // empty string.
  if (!fpNFe || !fpDANFe) return QString();
  return QStringLiteral("NF-e: ") + TextoNumeroDocumentoPDF(fpNFe->Ide.nNF, fpDANFe->FormatarNumeroDocumento);
}

void TfrlDANFeRLSimplificado::Configurar() {
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // The code column as wide as the setting; the description after it.
  const double cod = std::max(10, c.LarguraCodProd);
  rllCodigo->Width = cod;
  rlmDescricao->Left = rllCodigo->Left + cod + 2;
  rlmDescricao->Width = std::max(10.0, kLargura - rlmDescricao->Left);
  if (auto* t = Controle(QStringLiteral("rllTitCodigo"))) t->Width = cod;
  if (auto* t = Controle(QStringLiteral("rllTitDescricao"))) {
    t->Left = rlmDescricao->Left;
    t->Width = rlmDescricao->Width;
  }
  const auto crt = fpNFe->Emit.CRT;
  // The heading follows the same CRT test that rlb05b_Desc_ItensBeforePrint uses to choose between
  // CSOSN and CST; keep the two in step.
  rllTitCst->Caption = crt == vvnNFe::crtSimplesNacional || crt == vvnNFe::crtMEI ? QStringLiteral("Csosn/Cst")
                                                                                   : QStringLiteral("Cst");
  const bool etiqueta = c.Etiqueta;
  rllTitulo->Caption = etiqueta ? QStringLiteral("DANFE Simplificado - Etiqueta") : QStringLiteral("DANFE Simplificado da NF-e");
  // Visibility is assigned in both directions on every print, so one form can serve a label and
  // then a full DANFE. The two totals bands exclude each other. Key, emitter, document data,
  // recipient and additional information are not switched here and remain on the label.
  rlb06a_Totais->Visible = !etiqueta;
  rlb06a_Totais_Etiqueta->Visible = etiqueta;
  rlb05a_Cab_Itens->Visible = !etiqueta;
  subItens->Visible = !etiqueta;
  RLb05c_Lin_Itens->Visible = !etiqueta;
  ConfigurarFatura();
  ConfigurarDuplicatas();
  rlb06b_Tributos->Visible = !etiqueta;
}

void TfrlDANFeRLSimplificado::ConfigurarFatura() {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  const bool temFatura = !n.Cobr.Fat.nFat.trimmed().isEmpty();
  bool mostrar = c.ExibeCampoFatura && !c.Etiqueta;
  // Up to layout 4.0 the payment kind comes from indPag. A version of 0, meaning none is set,
  // takes the other branch together with 4.0 and later.
  if (n.infNFe.Versao > 0 && n.infNFe.Versao < 4.0) {
    switch (n.Ide.indPag) {
      case vvnNFe::ipVista: rllFatPagamento->Caption = QStringLiteral("PAGAMENTO A VISTA"); break;
      case vvnNFe::ipPrazo: rllFatPagamento->Caption = QStringLiteral("PAGAMENTO A PRAZO"); break;
      default:
        rllFatPagamento->Caption = QStringLiteral("OUTROS");
        // Cash and term payments show the band even without an invoice number, since the payment
        // caption alone says something. The remaining cases need an invoice.
        mostrar = mostrar && temFatura;
        break;
    }
  } else {
    rllFatPagamento->Caption = QStringLiteral("Fatura");
    mostrar = mostrar && temFatura;
  }
  rlbFaturaReal->Visible = mostrar;
  // These captions were created in Desenhar and the lookup result is used untested, so the names
  // must match there. They are blanked because the band may print with only the payment kind in
  // it.
  const char* titulos[] = {"rltFatNumero", "rltFatValor", "rltFatLiquido"};
  const QString textos[] = {QStringLiteral("NÚMERO"), QStringLiteral("Valor"), QStringLiteral("Valor Liquido")};
  for (int k = 0; k < 3; ++k)
    static_cast<rpt::TRLLabel*>(Controle(QString::fromLatin1(titulos[k])))->Caption = temFatura ? textos[k] : QString();
  const auto& f = n.Cobr.Fat;
  rllFatNumero->Caption = temFatura ? f.nFat : QString();
  rllFatValor->Caption = temFatura ? Money(f.vOrig) : QString();
  rllFatDesconto->Caption = temFatura ? Money(f.vDesc) : QString();
  rllFatLiquido->Caption = temFatura ? Money(f.vLiq) : QString();
}

void TfrlDANFeRLSimplificado::ConfigurarDuplicatas() {
  const auto& dups = fpNFe->Cobr.Dup;
  // With no duplicates the band is hidden and the method stops, leaving old captions in place but
  // unprinted.
  rlbFatura->Visible = dups.Count() > 0 && !fpDANFe->Etiqueta;
  if (dups.Count() == 0) return;
  auto rot = [&](const QString& nome) { return static_cast<rpt::TRLLabel*>(rlbFatura->FindControl(nome)); };
  // Clears all 15 rows before filling. If the form printed five duplicates earlier and now has
  // two, rows 3 to 5 would otherwise keep the former values.
  for (int k = 1; k <= kVagasDuplicatas; ++k)
    for (const char* p : {"rllFatNum", "rllFatData", "rllFatValor"})
      rot(QString::fromLatin1(p) + QString::number(k))->Caption.clear();
  rot(QStringLiteral("rllFatNum1"))->AutoSize = true;
  // Only as many duplicates are printed as there are label rows; those after the fifteenth do not
  // appear.
  const int linhas = std::min(dups.Count(), kVagasDuplicatas);
  for (int i = 0; i < linhas; ++i) {
    const auto& d = dups.Items(i);
    rot(QStringLiteral("rllFatNum%1").arg(i + 1))->Caption = d.nDup;
    rot(QStringLiteral("rllFatData%1").arg(i + 1))->Caption = FormatarData(d.dVenc);
    rot(QStringLiteral("rllFatValor%1").arg(i + 1))->Caption = Money(d.vDup);
  }
  // 22 pixels a row, but never less than the rows themselves take: with one
  // or two duplicates that rule alone would print them over the next band.
  const rpt::TRLCustomControl* ultima = rot(QStringLiteral("rllFatValor%1").arg(linhas));
  // For one duplicate the 22 pixels end above its row, which starts at 24, so the bottom of the
  // row decides. For 15 duplicates the rule gives 330, well past the last row's top at 206.
  rlbFatura->Height = std::max(kAlturaPorDuplicata * linhas, ultima->Top + ultima->Height + 2);
}

void TfrlDANFeRLSimplificado::rlb01_ChaveBeforePrint() {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // The Id of an NF-e carries letters before the digits of the key. Bar code and printed key both
  // start from the digits alone.
  const QString chave = txt::ApenasDigitos(n.infNFe.ID);
  rlbCodigoBarras->Caption = chave;
  rllChave->Caption = dfe::FormatarChaveAcesso(chave);
  // The general title is restored first, because the switch below changes it only for certain
  // statuses and the label would otherwise keep the title of the document printed before.
  rllTituloProtocolo->Caption = QStringLiteral("Protocolo de Autorização:");
  // Only normal and SCAN emission take their title from the status: 100 authorised, 101, 151 and
  // 155 cancelled, 110 denied. Other emission kinds and other statuses keep the general title.
  if (n.Ide.tpEmis == dfe::teNormal || n.Ide.tpEmis == dfe::teSCAN) {
    switch (n.procNFe.cStat) {
      case 100: rllTituloProtocolo->Caption = QStringLiteral("Protocolo de Autorização"); break;
      case 101:
      case 151:
      case 155: rllTituloProtocolo->Caption = QStringLiteral("Protocolo de Homologação de Cancelamento"); break;
      case 110: rllTituloProtocolo->Caption = QStringLiteral("Protocolo de Denegação de Uso"); break;
      default: break;
    }
  }
  // A protocol text set on the component replaces both number and date. Otherwise the document's
  // number is printed, followed by the receipt time when there is one.
  if (!c.Protocolo.isEmpty()) {
    rllProtocolo->Caption = c.Protocolo;
  } else {
    rllProtocolo->Caption = n.procNFe.nProt + QLatin1Char(' ');
    if (!n.procNFe.dhRecbto.EhZero()) rllProtocolo->Caption += FormatarDataHora(n.procNFe.dhRecbto);
  }
  Ajustar(*rlb01_Chave, {rllTitulo, rlbCodigoBarras, rllTituloChave, rllChave, rllTituloProtocolo, rllProtocolo});
}

void TfrlDANFeRLSimplificado::RLb02_EmitenteBeforePrint() {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // Height and logo bounds go back to their defaults on each print, since the branches below
  // overwrite them. The band ends up 145 high with the normal logo, 188 with the expanded one and
  // 80 without a logo.
  RLb02_Emitente->Height = 145;
  RLiLogo->SetBounds((kLargura - 88) / 2, 2, 88, 65);
  double topoMemo = RLiLogo->Top + RLiLogo->Height + 3;
  if (c.ExpandeLogoMarca) {
    RLiLogo->SetBounds(2, 13, 284, 108);
    TDFeReportFortes::AjustarLogo(*RLiLogo, *c.ExpandeLogoMarcaConfig());
    RLb02_Emitente->Height = 188;
    // Computed again after AjustarLogo, as the logo's bounds have changed. In the normal layout
    // the same sum gives 2 + 65 + 3 = 70.
    topoMemo = RLiLogo->Top + RLiLogo->Height + 3;
  }
  const bool logo = TDFeReportFortes::CarregarLogo(*RLiLogo, c.Logo);
  RLiLogo->Visible = logo;
  if (!logo) {
    RLb02_Emitente->Height = 80;
    // Without a logo the text moves up to where the image would have started.
    topoMemo = RLiLogo->Top;
  }
  RLmEmitente->Top = topoMemo;
  const auto& e = n.Emit.EnderEmit;
  RLmEmitente->Lines = {c.ManterNomeImpresso(n.Emit.xNome, n.Emit.xFant),
                        LinhaEndereco(e.xLgr, e.nro, e.xCpl, e.xBairro, e.xMun, e.UF),
                        QStringLiteral("CNPJ: ") + dfe::FormatarCNPJouCPF(n.Emit.CNPJCPF) + QStringLiteral(" IE: ") +
                            n.Emit.IE};
}

void TfrlDANFeRLSimplificado::RLb03_DadosGeraisBeforePrint() {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  rllTipoEmissao->Caption = n.Ide.tpEmis == dfe::teContingencia || n.Ide.tpEmis == dfe::teFSDA
                                ? QStringLiteral("CONTINGENCIA FS-DA")
                                : QStringLiteral("EMISSÃO NORMAL");
  // Anything other than an entry prints as 1.
  rllEntradaSaida->Caption = n.Ide.tpNF == dfe::tnEntrada ? QStringLiteral("0") : QStringLiteral("1");
  rllNumeroSerie->Caption = QStringLiteral("Número: ") + TextoNumeroDocumentoPDF(n.Ide.nNF, c.FormatarNumeroDocumento) +
                            QStringLiteral(" - Série: ") + QStringLiteral("%1").arg(n.Ide.serie, 3, 10, QLatin1Char('0'));
  rllEmissao->Caption = QStringLiteral("Emissão: ") + FormatarDataHora(n.Ide.dEmi);
  // The code's square and its caption side by side, under the emission kind.
  const double topoCaixa = 2 + rllTipoEmissao->Height + 2;
  rliEntradaSaida->Top = topoCaixa;
  rllEntradaSaida->Top = topoCaixa + (22 - rllEntradaSaida->Height) / 2;
  rllTituloEntradaSaida->Top = topoCaixa + (22 - rllTituloEntradaSaida->Height) / 2;
  Ajustar(*RLb03_DadosGerais, {rllNumeroSerie, rllEmissao}, topoCaixa + 22 + 2);
  // Set by hand because this label is not in the list given to Ajustar.
  rllTipoEmissao->Top = 2;
}

void TfrlDANFeRLSimplificado::RLb04_DestinatarioBeforePrint() {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  const auto& d = n.Dest;
  const auto& e = d.EnderDest;
  RLmDestinatario->Lines = {d.xNome, LinhaEndereco(e.xLgr, e.nro, e.xCpl, e.xBairro, e.xMun, e.UF),
                            QStringLiteral("CPF/CNPJ: ") + dfe::FormatarCNPJouCPF(d.CNPJCPF) + QStringLiteral(" IE: ") +
                                d.IE};
  // Each message that applies replaces the one before it.
  QString msg;
  if (n.Ide.tpAmb == dfe::taHomologacao) msg = QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL");
  const int cStat = n.procNFe.cStat;
  if (cStat > 0) {
    if (c.Cancelada || cStat == 101 || cStat == 151 || cStat == 155) msg = QStringLiteral("NF-e CANCELADA");
    if (cStat == 110) msg = QStringLiteral("NF-e DENEGADA");
    if (cStat != 100 && cStat != 101 && cStat != 110 && cStat != 151 && cStat != 155) msg = n.procNFe.xMotivo;
  }
  if (n.Ide.tpEmis == dfe::teContingencia || n.Ide.tpEmis == dfe::teFSDA)
    msg = QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");
  RLlMsgTipoEmissao->Caption = msg;
  // Caption and visibility are settled before Ajustar, which sizes the band from the final
  // content.
  RLlMsgTipoEmissao->Visible = !msg.isEmpty();
  Ajustar(*RLb04_Destinatario, {rllTituloDestinatario, RLlMsgTipoEmissao, RLmDestinatario});
}

void TfrlDANFeRLSimplificado::rlb05b_Desc_ItensBeforePrint() {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // FNumItem is the zero-based index left by the subItens callback, which keeps it below
  // Det.Count(). The printed item number is one higher, so index 0 shows as "001".
  const auto& it = n.Det.Items(FNumItem);
  const auto& p = it.Prod;
  rllItem->Caption = QStringLiteral("%1").arg(FNumItem + 1, 3, 10, QLatin1Char('0'));
  rllCodigo->Caption = c.ManterCodigo(p.cEAN, p.cProd);
  QString desc = p.xProd;
  const QString infAd = c.ManterinfAdProd(n, FNumItem);
  if (!infAd.isEmpty()) desc += QString::fromUtf16(kQuebraLinha) + QString::fromUtf16(kQuebraLinha) + QStringLiteral(" InfAd: ") + infAd;
  rlmDescricao->SetText(desc);
  // Must follow SetText, because the measured height depends on the description and any additional
  // product information appended to it.
  rlb05b_Desc_Itens->Height = rlmDescricao->Top + rlmDescricao->AlturaMedida() + 1;
  // From here on, labels of the second item band are filled too, which works because that band
  // prints after this one.
  rllQuantidade->Caption = c.FormatarQuantidade(p.qCom.ToDouble(), true);
  rllCFOP->Caption = p.CFOP;
  rllUnidade->Caption = p.uCom;
  rllValorUnitario->Caption = c.FormatarValorUnitario(p.vUnCom);
  rllValorTotal->Caption = Money(p.vProd);
  const auto crt = n.Emit.CRT;
  const bool simples = crt == vvnNFe::crtSimplesNacional || crt == vvnNFe::crtMEI;
  // The goods origin is put in front of the tax code in one cell: origin "0" with CSOSN "102"
  // reads "0102". Simples Nacional and MEI emitters use the CSOSN, the others the CST.
  rllCST->Caption = dfe::OrigemMercadoriaToStr(it.Imposto.ICMS.orig) +
                    (simples ? dfe::CSOSNIcmsToStr(it.Imposto.ICMS.CSOSN) : dfe::CSTIcmsToStr(it.Imposto.ICMS.CST));
}

void TfrlDANFeRLSimplificado::RLb06b_TributosBeforePrint() {
  const auto& t = fpNFe->Total.ICMSTot;
  // The test for a total above zero avoids dividing by zero; such a note shows 0 percent. Taxes of
  // 30 on a total of 200 give 15.
  const double perc = t.vNF > dfe::Currency() ? t.vTotTrib.ToDouble() / t.vNF.ToDouble() * 100 : 0;
  rllTributos->Caption = QStringLiteral("Valor aprox. dos tributos: ") + Money(t.vTotTrib) + QStringLiteral("(") +
                         FormatarValor(perc) + QStringLiteral("%)(Fonte: IBPT)");
}

}  // namespace vvnLayouts
