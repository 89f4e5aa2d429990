/*
 * Builds the page of one NF-e event from nine stacked bands and fills it when the report is about
 * to print. The constructor only places named controls at fixed pixel positions and keeps pointers
 * to them; the issuer and recipient boxes are found again by name instead. The report's hook
 * applies the settings and then the texts, and the second step can switch off what the first left
 * on, so their order matters. The conditions band gets its final height last, once its text is
 * known. Event, document and settings are borrowed pointers that must outlive the print.
 */
#include "fiscal/layouts/NFeDANFeEventoRLRetrato.h"

#include <QFileInfo>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/FormatacaoDocumentos.h"
#include "fiscal/layouts/DesenhoFormulario.h"
#include "fiscal/nfe/NFe.h"
#include "platform/app/Clock.h"
#include "platform/text/CheckDigits.h"

namespace vvnLayouts {

using namespace desenho;
using vvnNFe::TNFe;

namespace {

// Font roles kept in the controls' tags.
constexpr int kTagTitulo = 10;     // box captions
// Tags matter at run time only for kTagValor: AplicarConfiguracoes compares each control's Tag
// with it to decide whose weight follows the settings.
constexpr int kTagSecao = 30;      // section titles
constexpr int kTagCabecalho = 40;  // header lines
constexpr int kTagValor = 70;      // data values: bold with Fonte.Negrito

// Usable width in pixels: a 794 px page less two 7 mm margins (about 26.5 px each at 96 dpi)
// leaves some 741.
constexpr double kLargura = 740;
constexpr double kLarguraMarca = 353;
constexpr double kAlturaMarca = 245;

// Starting title of the header and of the event band. It stays on the page when the event's type
// has no case in PreencherDados.
const QString kNomeEventoPadrao = QStringLiteral("NOME DO EVENTO");

rpt::TRLFont F(double px, bool negrito = false) { return FontePorPixels(px, negrito); }

// Common look of the boxes: a small caption on top and the value 13 px below the top of a 30 px
// row. Two grids change alturaLinha on their own copy so that their rows end exactly on the edge
// of a frame or band.
EstiloGrade EstiloEvento() {
  EstiloGrade e;
  e.titulo = F(8);
  e.valor = F(12, true);
  e.tagTitulo = kTagTitulo;
  e.tagValor = kTagValor;
  e.alturaLinha = 30;
  e.topoValor = 13;
  return e;
}

// Gives back the label itself, so a caller that must change the title later can keep its address;
// the others drop the result.
rpt::TRLLabel& Secao(rpt::TRLBand& b, const QString& nome, const QString& texto, double topo = 2) {
  return Texto(b, nome, texto, 0, topo, F(13, true), kTagSecao);
}

// The boxes of the issuer and of the recipient: one layout, two prefixes.
void GradeParticipante(rpt::TRLBand& b, const QString& p) {
  // Each value label is named prefix plus field, as in "rllEmitCEP", and PreencherParticipante
  // builds the same names to find it. Renaming a field here without changing it there leaves its
  // box empty with no error. The last two numbers of a box are its left and right edges:
  // neighbours share one, and every row runs from 0 to 740.
  Grade(b, p, 0, 20, kLargura,
        {{{"NOME / RAZÃO SOCIAL", p + QStringLiteral("RazaoSocial"), 0, 594},
          {"CNPJ / CPF", p + QStringLiteral("CNPJ"), 594, 740}},
         {{"ENDEREÇO", p + QStringLiteral("Endereco"), 0, 450},
          {"BAIRRO / DISTRITO", p + QStringLiteral("Bairro"), 450, 646},
          {"CEP", p + QStringLiteral("CEP"), 646, 740}},
         {{"MUNICÍPIO", p + QStringLiteral("Municipio"), 0, 380},
          {"FONE / FAX", p + QStringLiteral("Fone"), 380, 545},
          {"UF", p + QStringLiteral("UF"), 545, 594},
          {"INSCRIÇÃO ESTADUAL", p + QStringLiteral("IE"), 594, 740}}},
        EstiloEvento());
}

// The text with every ";" a line break.
QString QuebrarPontoEVirgula(const QString& s) {
  // Works on a copy, since replace() changes the string in place and the argument is const. Only
  // the ";" goes: a space after it stays and opens the next line.
  return QString(s).replace(QLatin1Char(';'), QString::fromUtf16(kQuebraLinha));
}

}  // namespace

TfrlDANFeEventoRLRetrato::TfrlDANFeEventoRLRetrato() {
  RLEvento.Title = QStringLiteral("Danfe Retrato ");
  // Margins are in millimetres, unlike the page size and the control positions, which are in
  // pixels.
  RLEvento.MarginTop = RLEvento.MarginBottom = RLEvento.MarginLeft = RLEvento.MarginRight = 7;
  // The lambda holds this form's address, so the form has to stay alive while RLEvento prints.
  RLEvento.BeforePrint = [this](bool& PrintIt) { RLEventoBeforePrint(PrintIt); };

  // 1. header, on every page
  rlbCabecalho = &RLEvento.AddBand(QStringLiteral("rlbCabecalho"), rpt::btHeader, 98);
  {
    rpt::TRLBand& b = *rlbCabecalho;
    // The watermark is drawn first: everything else lies over it.
    rliMarcaDagua1 = &b.Add<rpt::TRLImage>(QStringLiteral("rliMarcaDagua1"));
    // At 245 px the image is much taller than its 98 px band. PosicionarMarcaDagua later moves it
    // down over the bands below; its Left is also only provisional here.
    rliMarcaDagua1->SetBounds(0, 0, kLarguraMarca, kAlturaMarca);
    rliMarcaDagua1->Center = rliMarcaDagua1->Scaled = true;
    // Hidden until PreencherDados has loaded a file into it.
    rliMarcaDagua1->Visible = false;
    Quadro(b, QStringLiteral("rlsCabecalho"), 0, 0, kLargura, 81);
    rliLogo = &b.Add<rpt::TRLImage>(QStringLiteral("rliLogo"));
    rliLogo->SetBounds(8, 8, 100, 66);
    rliLogo->Center = rliLogo->Scaled = true;
    // The left of 88 and width of 650 used for the three header lines assume a logo;
    // PreencherDados sets both again once it knows whether there is one.
    rllTitulo = &Texto(b, QStringLiteral("rllTitulo"), kNomeEventoPadrao, 88, 10, F(16, true), kTagCabecalho,
                       rpt::taCenter, 650);
    rllLinha1 = &Texto(b, QStringLiteral("rllLinha1"),
                       QStringLiteral("Não possui valor fiscal. Simples representação do evento indicado abaixo."),
                       88, 36, F(13), kTagCabecalho, rpt::taCenter, 650);
    rllLinha2 = &Texto(b, QStringLiteral("rllLinha2"),
                       QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."), 88, 56, F(13),
                       kTagCabecalho, rpt::taCenter, 650);
  }

  // 2. the NF-e
  rlbNFe = &RLEvento.AddBand(QStringLiteral("rlbNFe"), rpt::btTitle, 98);
  {
    rpt::TRLBand& b = *rlbNFe;
    Secao(b, QStringLiteral("rllTituloNFe"), QStringLiteral("NOTA FISCAL ELETRÔNICA"));
    Quadro(b, QStringLiteral("rlsNFe"), 0, 20, kLargura, 61);
    Linha(b, QStringLiteral("rlsNFeDivisor"), 430, 20, 430, 81);
    // The grid returns its value labels row by row, left to right, and the assignments below rely
    // on that order: the key, alone in the second row, is v[4]. Inserting a box shifts every index
    // after it.
    const auto v = Grade(b, QStringLiteral("rlgNFe"), 0, 20, 430,
                         {{{"MODELO", "rllModelo", 0, 98},
                           {"SÉRIE", "rllSerie", 98, 170},
                           {"NÚMERO", "rllNumNF", 170, 300},
                           {"MÊS / ANO DA EMISSÃO", "rllEmissao", 300, 430}},
                          {{"CHAVE DE ACESSO", "rllChave", 0, 430}}},
                         [] {
                           EstiloGrade e = EstiloEvento();
                           // Two rows of 30.5 fill the 61 px frame drawn around them.
                           e.alturaLinha = 30.5;
                           return e;
                         }());
    rllModelo = v[0];
    rllSerie = v[1];
    rllNumNF = v[2];
    rllEmissao = v[3];
    rllChave = v[4];
    rlbCodigoBarras = &b.Add<rpt::TRLBarcode>(QStringLiteral("rlbCodigoBarras"));
    // Set C packs two digits into each symbol, so it takes digits only, in an even count: the 44
    // digits of an access key become 22 symbols.
    rlbCodigoBarras->BarcodeType = rpt::TRLBarcode::bcCode128C;
    rlbCodigoBarras->Margins = false;
    // Runs from 445 to 725, which leaves 15 px free on either side between the divider at 430 and
    // the frame's edge at 740.
    rlbCodigoBarras->SetBounds(445, 28, 280, 45);
  }

  // 3. the event
  rlbEvento = &RLEvento.AddBand(QStringLiteral("rlbEvento"), rpt::btTitle, 111);
  {
    rpt::TRLBand& b = *rlbEvento;
    rllNomeEvento = &Secao(b, QStringLiteral("rllNomeEvento"), kNomeEventoPadrao);
    // As in the NF-e band, the labels come back in reading order: three from the first row, four
    // from the second, three from the third.
    const auto v = Grade(b, QStringLiteral("rlgEvento"), 0, 20, kLargura,
                         {{{"ORGAO", "rllOrgao", 0, 106},
                           {"AMBIENTE", "rllTipoAmbiente", 106, 550},
                           {"DATA / HORA DO EVENTO", "rllEmissaoEvento", 550, 740}},
                          {{"EVENTO", "rllTipoEvento", 0, 130},
                           {"DESCRIÇÃO DO EVENTO", "rllDescricaoEvento", 130, 470},
                           {"SEQUÊNCIA DO EVENTO", "rllSequencia", 470, 622},
                           {"VERSÃO DO EVENTO", "rllVersaoEvento", 622, 740}},
                          {{"STATUS", "rllStatus", 0, 380},
                           {"PROTOCOLO", "rllProtocolo", 380, 550},
                           {"DATA / HORA DO REGISTRO", "rllDataHoraRegistro", 550, 740}}},
                         [] {
                           EstiloGrade e = EstiloEvento();
                           // Three rows of 30.33 below the title end at 20 + 91 = 111, the height
                           // of the band.
                           e.alturaLinha = 30.33;
                           return e;
                         }());
    rllOrgao = v[0];
    rllTipoAmbiente = v[1];
    rllEmissaoEvento = v[2];
    rllTipoEvento = v[3];
    rllDescricaoEvento = v[4];
    rllSequencia = v[5];
    rllVersaoEvento = v[6];
    rllStatus = v[7];
    rllProtocolo = v[8];
    rllDataHoraRegistro = v[9];
  }

  // 4. justification
  rlbJustificativa = &RLEvento.AddBand(QStringLiteral("rlbJustificativa"), rpt::btTitle, 47);
  {
    rpt::TRLBand& b = *rlbJustificativa;
    // No top border is asked for: the event grid ends at the foot of the band placed just above,
    // and its last line closes this box.
    b.Borders.DrawLeft = b.Borders.DrawRight = b.Borders.DrawBottom = true;
    Texto(b, QStringLiteral("rllTituloJustificativa"), QStringLiteral("JUSTIFICATIVA"), 3, 2, F(8), kTagTitulo);
    rlmJustificativa = &Memo(b, QStringLiteral("rlmJustificativa"), 3, 16, 734, 26, F(12, true), kTagValor);
  }

  // 5 and 6. issuer and recipient
  rlbEmitente = &RLEvento.AddBand(QStringLiteral("rlbEmitente"), rpt::btTitle, 127);
  Secao(*rlbEmitente, QStringLiteral("rllTituloEmitente"), QStringLiteral("EMITENTE"));
  // Three rows of 30 px from 20 end at 110, so 17 px of the 127 px band separate this box from the
  // next title.
  GradeParticipante(*rlbEmitente, QStringLiteral("rllEmit"));
  rlbDestinatario = &RLEvento.AddBand(QStringLiteral("rlbDestinatario"), rpt::btTitle, 127);
  Secao(*rlbDestinatario, QStringLiteral("rllTituloDestinatario"), QStringLiteral("DESTINATÁRIO / REMETENTE"));
  GradeParticipante(*rlbDestinatario, QStringLiteral("rllDest"));

  // 7. conditions, with the correction's title at the foot
  rlbCondUso = &RLEvento.AddBand(QStringLiteral("rlbCondUso"), rpt::btTitle, 223);
  {
    rpt::TRLBand& b = *rlbCondUso;
    // Kept as a member because several event types put another heading over the same box.
    RLLabel21 = &Secao(b, QStringLiteral("RLLabel21"), QStringLiteral("CONDIÇÕES DE USO"));
    rlsCondUso = &Quadro(b, QStringLiteral("rlsCondUso"), 0, 20, kLargura, 154);
    rlmCondUso = &Memo(b, QStringLiteral("rlmCondUso"), 5, 25, 730, 144, F(12, true), kTagValor);
    // Sits in the foot of the conditions band, not in the correction band, so it can be hidden
    // separately and has to move when the frame above it grows. Its top, 205, equals the frame's
    // foot at 174 plus 31, the same gap AjustarCondicoes uses.
    rllCorrecao = &Secao(b, QStringLiteral("rllCorrecao"), QStringLiteral("CORREÇÃO"), 223 - 18);
    // Runs when this band is about to print, after the report's hook has set the memo's text;
    // measuring earlier would miss that text. The flag is left alone, so the band's own Visible
    // decides whether it prints.
    b.BeforePrint = [this](bool&) { AjustarCondicoes(); };
  }

  // 8. correction text
  rlbCorrecao = &RLEvento.AddBand(QStringLiteral("rlbCorrecao"), rpt::btSummary, 71);
  {
    rpt::TRLBand& b = *rlbCorrecao;
    b.Borders.DrawLeft = b.Borders.DrawRight = b.Borders.DrawTop = b.Borders.DrawBottom = true;
    rlmCorrecao = &Memo(b, QStringLiteral("rlmCorrecao"), 5, 5, 730, 61, F(12, true), kTagValor);
  }

  // 9. footer
  rlbUsuario = &RLEvento.AddBand(QStringLiteral("rlbUsuario"), rpt::btFooter, 12);
  rlbUsuario->AlignToBottom = true;
  // The user line starts at the left edge, while the credit is right justified in the 400 px that
  // end at 740.
  rllUsuario = &Texto(*rlbUsuario, QStringLiteral("rllUsuario"), QString(), 0, 0, F(7));
  rllSistema =
      &Texto(*rlbUsuario, QStringLiteral("rllSistema"), QString(), 340, 0, F(8), 0, rpt::taRightJustify, 400);
}

TfrlDANFeEventoRLRetrato::~TfrlDANFeEventoRLRetrato() = default;

rpt::TRLCustomControl* TfrlDANFeEventoRLRetrato::Controle(const QString& ANome) const {
  // Bands are searched in the order they were added and the first match wins, so a name must be
  // unique across the whole form.
  for (const auto& i : RLEvento.Itens)
    if (i.banda)
      if (auto* c = i.banda->FindControl(ANome)) return c;
  return nullptr;
}

// Adds up the designed heights of the bands before ABanda, hidden ones included, so the result
// doesn't depend on which bands an event shows. For the recipient band that is 98 + 98 + 111 + 47
// + 127 = 481. A band that isn't in the report yields the sum of all heights.
double TfrlDANFeEventoRLRetrato::TopoDesenho(const rpt::TRLBand& ABanda) const {
  double topo = 0;
  for (const auto& i : RLEvento.Itens) {
    if (!i.banda) continue;
    if (i.banda.get() == &ABanda) break;
    topo += i.banda->Height;
  }
  return topo;
}

void TfrlDANFeEventoRLRetrato::PosicionarMarcaDagua(const rpt::TRLBand& ABanda) {
  // Its centre at half the sum of the band's top and height.
  const double centro = (TopoDesenho(ABanda) + ABanda.Height) / 2;
  // The image belongs to the header band, which starts at 0, so a position in the design can serve
  // directly as its Top. With the recipient band the centre is (481 + 127) / 2 = 304 and Top is
  // 181.5; with the correction band they are (831 + 71) / 2 = 451 and 328.5.
  rliMarcaDagua1->Top = centro - kAlturaMarca / 2;
}

void TfrlDANFeEventoRLRetrato::RLEventoBeforePrint(bool& PrintIt) {
  // Without settings or event the page is left as the constructor drew it; fpNFe may be null, and
  // that case is handled further on. PrintIt is only read, so this hook never cancels a print.
  if (!PrintIt || !fpDANFe || !fpEventoNFe || !fpEventoNFe->InfEvento) return;
  AplicarConfiguracoes();
  PreencherDados();
}

void TfrlDANFeEventoRLRetrato::AplicarConfiguracoes() {
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // Margins come first because the watermark's Left, at the end of this method, is computed from
  // MarginLeft.
  TDFeReportFortes::AjustarMargem(RLEvento, c);
  AplicarFace(RLEvento, c.Fonte()->Nome);
  for (const auto& i : RLEvento.Itens) {
    if (!i.banda) continue;
    for (const auto& ctl : i.banda->Controls) {
      // Captions, section titles and header lines keep the weight they were designed with.
      if (ctl->Tag != kTagValor) continue;
      // Label and memo are tested one by one because each is reached through its own type; a
      // control of another kind passes both casts untouched.
      if (auto* l = dynamic_cast<rpt::TRLLabel*>(ctl.get())) l->Font.Bold = c.Fonte()->Negrito;
      if (auto* m = dynamic_cast<rpt::TRLMemo*>(ctl.get())) m->Font.Bold = c.Fonte()->Negrito;
    }
  }
  // With no document there is nothing to put in these two bands, and PreencherDados skips them by
  // the same test.
  rlbEmitente->Visible = rlbDestinatario->Visible = fpNFe != nullptr;

  // Picks the bands by event type and centres the watermark on the stretch of page in use. Types
  // without a case keep the visibility and watermark Top set by the constructor.
  switch (fpEventoNFe->InfEvento->tpEvento) {
    case dfe::teCCe:
      rlbJustificativa->Visible = false;
      rlbCondUso->Visible = rllCorrecao->Visible = rlbCorrecao->Visible = true;
      PosicionarMarcaDagua(*rlbCorrecao);
      break;
    case dfe::teCancelamento:
    case dfe::teManifDestConfirmacao:
    case dfe::teManifDestCiencia:
    case dfe::teManifDestDesconhecimento:
    case dfe::teManifDestOperNaoRealizada:
      rlbJustificativa->Visible = true;
      // rllCorrecao needs no setting here: it lies inside the conditions band and disappears with
      // it.
      rlbCondUso->Visible = rlbCorrecao->Visible = false;
      PosicionarMarcaDagua(*rlbDestinatario);
      break;
    case dfe::teEPECNFe:
      rlbJustificativa->Visible = false;
      rlbCondUso->Visible = true;
      // The conditions band stays in use for the EPEC data, so the correction title in its foot
      // must be hidden by itself.
      rllCorrecao->Visible = false;
      rlbCorrecao->Visible = false;
      PosicionarMarcaDagua(*rlbCorrecao);
      break;
    default: break;
  }
  // Centres the image on the sheet, then takes off the left margin because controls are placed
  // from the band's edge: (794 - 353) / 2 = 220.5, less about 26.5 for 7 mm, gives 194.
  rliMarcaDagua1->Left = (RLEvento.PageWidth - kLarguraMarca) / 2 - rpt::MmParaPixels(RLEvento.MarginLeft);
}

void TfrlDANFeEventoRLRetrato::PreencherParticipante(const QString& APrefixo, const QString& xNome,
                                                     const QString& CNPJCPF, const QString& xLgr, const QString& nro,
                                                     const QString& xCpl, const QString& xBairro, int CEP,
                                                     const QString& xMun, const QString& fone, const QString& UF,
                                                     const QString& IE) {
  auto valor = [&](const char* campo, const QString& texto) {
    // An unknown name, or a control that isn't a label, is skipped silently: dynamic_cast turns
    // both into null.
    if (auto* l = dynamic_cast<rpt::TRLLabel*>(Controle(APrefixo + QString::fromLatin1(campo)))) l->Caption = texto;
  };
  valor("RazaoSocial", xNome);
  // Punctuation already in the number is removed first, so the formatter gets bare digits.
  valor("CNPJ", dfe::FormatarCNPJouCPF(txt::ApenasDigitos(CNPJCPF)));
  QString endereco = xLgr + QStringLiteral(", ") + nro;
  // "Rua A", "10" and "Sala 2" become "Rua A, 10 Sala 2". A complement made only of blanks adds
  // nothing.
  if (!xCpl.trimmed().isEmpty()) endereco += QLatin1Char(' ') + xCpl;
  valor("Endereco", endereco);
  valor("Bairro", xBairro);
  valor("CEP", dfe::FormatarCEP(CEP));
  valor("Municipio", xMun);
  valor("Fone", dfe::FormatarFone(fone));
  valor("UF", UF);
  valor("IE", IE);
}

void TfrlDANFeEventoRLRetrato::PreencherDados() {
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  const vvnNFe::TInfEvento& ev = *fpEventoNFe->InfEvento;
  // Stands in for the answer of an event that has none, so the registration fields below can be
  // read without null tests. Being static, it outlives the reference bound to it.
  static const vvnNFe::TRetInfEvento semResposta;
  const vvnNFe::TRetInfEvento& ret = fpEventoNFe->RetInfEvento ? *fpEventoNFe->RetInfEvento : semResposta;
  const QString nl = QString::fromUtf16(kQuebraLinha);

  // 1. logo: the header lines take the room the logo leaves
  const bool logo = [&] {
    // A logo that can't be loaded costs only the logo: the error stops here, the image is cleared
    // and the print goes on.
    try {
      return TDFeReportFortes::CarregarLogo(*rliLogo, c.Logo);
    } catch (const std::exception&) {
      rliLogo->Clear();
      return false;
    }
  }();
  rliLogo->Visible = logo;
  for (rpt::TRLLabel* l : {rllTitulo, rllLinha1, rllLinha2}) {
    // The right edge stays at 738 either way: 88 + 650 with a logo, 8 + 730 without.
    l->Left = logo ? 88 : 8;
    l->Width = logo ? 650 : 730;
  }
  // 2. watermark: a file that does not exist is ignored
  rliMarcaDagua1->Visible = false;
  if (!c.MarcadAgua.isEmpty() && QFileInfo(c.MarcadAgua).isFile()) {
    try {
      rliMarcaDagua1->LoadFromFile(c.MarcadAgua);
      // Reached only when the load succeeded, so a broken file leaves the image cleared and
      // hidden.
      rliMarcaDagua1->Visible = true;
    } catch (const std::exception&) {
      rliMarcaDagua1->Clear();
    }
  }
  // 3. the key sliced
  const QString k = ev.chNFe;
  // The key's fields have fixed places, counted here from 0: year and month at 2, model at 20,
  // series at 22, number at 25. Digits "000001234" print as 000.001.234. mid() past the end gives
  // an empty string, so a short or empty key leaves gaps or bare separators instead of failing.
  rllModelo->Caption = k.mid(20, 2);
  rllSerie->Caption = k.mid(22, 3);
  rllNumNF->Caption = k.mid(25, 3) + QLatin1Char('.') + k.mid(28, 3) + QLatin1Char('.') + k.mid(31, 3);
  // The key holds year before month: "2405" prints as 05/24.
  rllEmissao->Caption = k.mid(4, 2) + QLatin1Char('/') + k.mid(2, 2);
  rllChave->Caption = dfe::FormatarChaveAcesso(k);
  // The bars take the bare key, not the grouped text printed beside them.
  rlbCodigoBarras->Caption = k;
  // 4. the event and its registration
  rllOrgao->Caption = QString::number(ev.cOrgao());
  // Whatever isn't production prints as homologation with no fiscal value.
  rllTipoAmbiente->Caption =
      ev.tpAmb == dfe::taProducao ? QStringLiteral("PRODUÇÃO") : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL");
  rllEmissaoEvento->Caption = FormatarDataHora(ev.dhEvento);
  rllTipoEvento->Caption = ev.TipoEvento();
  rllDescricaoEvento->Caption = ev.DescEvento();
  rllSequencia->Caption = QString::number(ev.nSeqEvento);
  rllVersaoEvento->Caption = ev.versaoEvento;
  // Code 0 means there is no answer to show and leaves the box blank; otherwise code and reason
  // are joined, as in "135 - Evento registrado".
  rllStatus->Caption = ret.cStat != 0 ? QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo : QString();
  rllProtocolo->Caption = ret.nProt;
  rllDataHoraRegistro->Caption =
      ret.dhRegEvento >= dfe::DataHora(1900, 1, 1) ? FormatarDataHora(ret.dhRegEvento) : QString();
  // 5. issuer and recipient, from the document
  if (fpNFe) {
    const TNFe& n = *fpNFe;
    const auto& e = n.Emit.EnderEmit;
    PreencherParticipante(QStringLiteral("rllEmit"), n.Emit.xNome, n.Emit.CNPJCPF, e.xLgr, e.nro, e.xCpl, e.xBairro,
                          e.CEP, e.xMun, e.fone, e.UF, n.Emit.IE);
    const auto& d = n.Dest.EnderDest;
    PreencherParticipante(QStringLiteral("rllDest"), n.Dest.xNome, n.Dest.CNPJCPF, d.xLgr, d.nro, d.xCpl, d.xBairro,
                          d.CEP, d.xMun, d.fone, d.UF, n.Dest.IE);
  }
  // 6. the conditions shown again; the correction band keeps the settings' choice
  rlsCondUso->Visible = RLLabel21->Visible = rlmCondUso->Visible = rlmCorrecao->Visible = true;
  // 7. the texts of the type
  const vvnNFe::TDetEvento& det = ev.detEvento;
  // Whatever a case below doesn't set prints as these defaults: the standard title and empty
  // texts.
  QString titulo = kNomeEventoPadrao;
  QString justificativa;
  QString condicoes;
  // Restored before the switch because several types rename this heading.
  RLLabel21->Caption = QStringLiteral("CONDIÇÕES DE USO");
  switch (ev.tpEvento) {
    case dfe::teCCe:
      titulo = QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA");
      // Breaks at each ";" first, then before an "I" that follows a colon and a space, so that the
      // numbered items start on their own line: "com: I - a; II - b" becomes three lines, "com:",
      // "I - a" and " II - b".
      condicoes = QuebrarPontoEVirgula(det.xCondUso()).replace(QStringLiteral(": I"), QLatin1Char(':') + nl + QLatin1Char('I'));
      // The correction goes straight into its memo, since no other type has text for that band.
      rlmCorrecao->SetText(QuebrarPontoEVirgula(det.xCorrecao));
      break;
    case dfe::teCancelamento:
      titulo = QStringLiteral("CANCELAMENTO DE NF-E");
      justificativa = det.xJust;
      break;
    case dfe::teManifDestConfirmacao: titulo = QStringLiteral("CONFIRMAÇÃO DA OPERAÇÃO"); break;
    case dfe::teManifDestCiencia: titulo = QStringLiteral("CIÊNCIA DA EMISSÃO/OPERAÇÃO"); break;
    case dfe::teManifDestDesconhecimento: titulo = QStringLiteral("DESCONHECIMENTO DA OPERAÇÃO"); break;
    case dfe::teManifDestOperNaoRealizada:
      titulo = QStringLiteral("OPERAÇÃO NÃO REALIZADA");
      justificativa = det.xJust;
      break;
    case dfe::teEPECNFe:
      titulo = QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC");
      // The conditions box is reused for the EPEC figures, under a heading that suits them.
      RLLabel21->Caption = QStringLiteral("DESCRIÇÃO");
      condicoes = QStringLiteral("Destinatário    : ") + det.dest.CNPJCPF + nl + QStringLiteral("Valor da Nota   : ") +
                  FormatarValor(det.vNF) + nl + QStringLiteral("Valor do ICMS   : ") + FormatarValor(det.vICMS) + nl +
                  QStringLiteral("Valor do ICMS ST: ") + FormatarValor(det.vST);
      break;
    case dfe::tePedProrrog1:
    case dfe::tePedProrrog2: titulo = QStringLiteral("EVENTO DE PEDIDO DE PRORROGAÇÃO"); break;
    case dfe::teCanPedProrrog1:
    case dfe::teCanPedProrrog2:
      titulo = QStringLiteral("EVENTO DE CANCELAMENTO DO PEDIDO DE PRORROGAÇÃO");
      RLLabel21->Caption = QStringLiteral("Identificação do Pedido Cancelado");
      condicoes = det.idPedidoCancelado;
      break;
    case dfe::teCancSubst:
      titulo = QStringLiteral("CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO");
      // The referenced key goes on a line of its own below the reason.
      justificativa = det.xJust + nl + det.chNFeRef;
      break;
    case dfe::teComprEntregaNFe:
      titulo = QStringLiteral("EVENTO DE COMPROVANTE DE ENTREGA");
      RLLabel21->Caption = QStringLiteral("DESCRIÇÃO");
      condicoes = QStringLiteral("Destinatário: ") + det.xNome + nl + QStringLiteral("Data/Hora   : ") +
                  det.dhEntrega.Formatar(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + nl +
                  QStringLiteral("Num. Doc.   : ") + det.nDoc;
      break;
    case dfe::teCancComprEntregaNFe: titulo = QStringLiteral("EVENTO DE CANCELAMENTO DO COMPROVANTE DE ENTREGA"); break;
    case dfe::teAtorInteressadoNFe: {
      titulo = QStringLiteral("EVENTO DE ATOR INTERESSADO");
      RLLabel21->Caption = QStringLiteral("ATOR");
      QStringList atores;
      for (int i = 0; i < det.autXML.Count(); ++i)
        atores << QStringLiteral("CNPJ/CPF: ") + det.autXML.Items(i).CNPJCPF;
      // One line per authorised party; an empty list gives an empty text.
      condicoes = atores.join(nl);
      break;
    }
    case dfe::teInsucessoEntregaNFe:
    case dfe::teCancInsucessoEntregaNFe:
      titulo = ev.tpEvento == dfe::teInsucessoEntregaNFe
                   ? QStringLiteral("INSUCESSO DE ENTREGA DE NFE")
                   : QStringLiteral("CANCELAMENTO DE INSUCESSO DE ENTREGA DE NFE");
      justificativa = det.xJustMotivo;
      // Undoes the visibility set just before the switch and, on the next line, whatever the
      // settings step left on. This is why the settings have to be applied before the texts.
      rlsCondUso->Visible = RLLabel21->Visible = rlmCondUso->Visible = false;
      rlbCorrecao->Visible = rllCorrecao->Visible = rlmCorrecao->Visible = false;
      break;
    default: break;
  }
  // The chosen title is printed twice, here and over the event's boxes.
  rllTitulo->Caption = titulo;
  rlmJustificativa->SetText(justificativa);
  rlmCondUso->SetText(condicoes);
  // 8. the event band's title
  rllNomeEvento->Caption = titulo;
  // 9. credit
  rllSistema->Caption = c.Sistema;
  rllSistema->Visible = !c.Sistema.isEmpty();
  // 10. user line
  rllUsuario->Caption = QStringLiteral("DATA / HORA DA IMPRESSÃO: ") +
                        FormatarDataHora(dfe::DataHora::DeQDateTime(app::agora())) + QStringLiteral(" - ") + c.Usuario;
  // The flag covers the whole line: with no user name the print time isn't shown either.
  rllUsuario->Visible = !c.Usuario.isEmpty();
}

// The conditions frame follows its memo when the text needs more lines than
// the design holds, and the correction's title stays under it.
void TfrlDANFeEventoRLRetrato::AjustarCondicoes() {
  // A hidden memo counts as 0, which gives back the designed sizes: frame 154, title at 205, band
  // 223.
  const double memo = rlmCondUso->Visible ? rlmCondUso->AlturaMedida() : 0;
  // The 10 px are 5 above and 5 below the memo, which starts 5 px inside the frame. A memo
  // measuring 200 gives a frame of 210, a title at 20 + 210 + 31 = 261 and a band of 279.
  rlsCondUso->Height = std::max(154.0, memo + 10);
  rllCorrecao->Top = rlsCondUso->Top + rlsCondUso->Height + 31;
  rlbCondUso->Height = std::max(223.0, rllCorrecao->Top + 18);
}

}  // namespace vvnLayouts
