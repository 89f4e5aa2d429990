/*
 * Draws the NF-e printout on a landscape A4 page, on top of the portrait form's fields and fill
 * routines. The constructor lays out the bands once; before the report prints, RLNFeBeforePrint
 * fills them from the document and the settings in the order PrepararRelatorio gives. While pages
 * print, band hooks fill the item rows, place the watermark and, at the end of page 1, hide the
 * receipt stub and widen blocks into its room. The right-hand item columns are kept as offsets in
 * fGrupoDireito, which PosicionarGrupoDireito turns into positions from fLarguraGrupoEsquerdo, so
 * a change to an offset or to that width takes effect only when it runs again.
 */
#include "fiscal/layouts/NFeDANFeRLPaisagem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/layouts/DFeReportFortes.h"
#include "fiscal/layouts/DesenhoDANFe.h"
#include "platform/text/CheckDigits.h"

namespace vvnLayouts {

using namespace desenho;

namespace {

// The page 1 width, beside the stub. AlargarSemCanhoto later adds the stub's width to the controls
// themselves, so this constant does not describe the blocks it has widened.
constexpr double kQuadro = 997;        // frames across the band
constexpr double kColunaTitulo = 32;   // the rotated titles' column
constexpr double kAlturaCaixas = 105;  // the emitter, DANFE and key boxes
// The group's last edge: the last column, AliqIPI, runs from 608 to 634. It has to grow with any
// column added to kColunas.
constexpr double kGrupoDireito = 634;  // the item columns right of the description
// Five slots fit in a row, so fifteen make three rows.
constexpr int kVagas = 15;             // duplicate and payment slots
const QColor kCinzaClaro(0xE8, 0xE8, 0xE8);
const QColor kCinza(0x80, 0x80, 0x80);

// A frame whose pen and brush share one colour, which makes it a plain strip. Controls added later
// are drawn over it, so a strip has to be added before the captions it lies under.
rpt::TRLDraw& Faixa(rpt::TRLBand& b, const QString& nome, double esq, double topo, double larg, double alt) {
  auto& d = Quadro(b, nome, esq, topo, larg, alt);
  d.PenColor = kCinzaClaro;
  d.BrushColor = kCinzaClaro;
  return d;
}

// Item columns right of the description, left edges in the group.
const std::vector<ColunaItem> kColunas =
    ColunasItens({{"NCM", 0}, {"CST", 48}, {"CFOP", 72}, {"Unidade", 97}, {"Quantidade", 128}, {"ValorUnitario", 182},
                  {"ValorTotal", 247}, {"Desconto", 295}, {"BaseICMS", 351}, {"ValorICMS", 409}, {"BaseICMSST", 449},
                  {"ValorICMSST", 501}, {"ValorIPI", 543}, {"AliqICMS", 582}, {"AliqIPI", 608}});
// Must stay below kColunas: objects of one source file are initialised in the order they are
// defined, and above it the size would be read from a vector not yet built.
const int kNumColunas = static_cast<int>(kColunas.size());

}  // namespace

// ==================================================================== design

TfrlDANFeRLPaisagem::TfrlDANFeRLPaisagem() : TfrlDANFeRLRetrato(SemDesenho{}) {
  // A4 on its side at 96 pixels per inch: 297 mm gives 1123 and 210 mm gives 794. The base was
  // built with SemDesenho, so the drawing is left to this constructor. The page size and the
  // fields below are set before Desenhar, so the inherited drawing routines it calls find this
  // layout's values.
  RLNFe.PageWidth = 1123;
  RLNFe.PageHeight = 794;
  fDireitaChave = kQuadro;
  fAlturaCaixasEmitente = kAlturaCaixas;
  fSeparadorCEP = QStringLiteral(" CEP:");
  Desenhar();
  LigarRelatorio();
}

TfrlDANFeRLPaisagem::~TfrlDANFeRLPaisagem() = default;

// A rotated label has its sides swapped: the width given here is the height of one text line, and
// the text runs along the label's Height. The caller or the grid has to give that Height; only the
// left edge is settled here.
rpt::TRLLabel& TfrlDANFeRLPaisagem::RotuloRotacionado(rpt::TRLBand& b, const QString& nome, const QString& texto,
                                                       double esquerda) {
  auto& l = Rotulo(b, nome, texto, esquerda, 1, Fonte(8, true), 0, rpt::taCenter, AlturaFonte(Fonte(8, true)));
  l.Rotacionado = true;
  l.RotacaoAltaQualidade = true;
  return l;
}

void TfrlDANFeRLPaisagem::TituloRotacionado(Grade& g, const QString& prefixo, const QString& linha1,
                                             const QString& linha2) {
  // Centres one or two rotated lines in the 32-pixel column. With a line height of 12, one line
  // starts at 10, and two start at 4 and 16. Both labels join g.titulos, so the grid can reach
  // them when its height changes.
  const double h = AlturaFonte(Fonte(8, true));
  const double linhas = linha2.isEmpty() ? 1 : 2;
  const double esq = (kColunaTitulo - linhas * h) / 2;
  g.titulos.push_back(&RotuloRotacionado(*g.banda, QStringLiteral("rllTitulo") + prefixo, linha1, esq));
  if (!linha2.isEmpty())
    g.titulos.push_back(&RotuloRotacionado(*g.banda, QStringLiteral("rllTitulo") + prefixo + QStringLiteral("2"),
                                           linha2, esq + h));
}

// Opens a grid as wide as the page's frames, with its cells starting right of the title column.
// The two slacks are kept in the grid, which needs them whenever its frame and band heights are
// worked out.
TfrlDANFeRLRetrato::Grade& TfrlDANFeRLPaisagem::NovaGradePaisagem(rpt::TRLBand& b, const QString& prefixo, double topo,
                                                                   int linhas, double folgaQuadro, double folgaBanda,
                                                                   int tagValores) {
  Grade& g = NovaGrade(b, prefixo, topo, linhas, kQuadro, kColunaTitulo);
  g.folgaQuadro = folgaQuadro;
  g.folgaBanda = folgaBanda;
  (void)tagValores;
  return g;
}

// The drawing order matters inside a band, where later controls lie over earlier ones. The loop
// over fGrades comes after all blocks are drawn because it changes the cells they have added; a
// grid added after it would keep the font and tag it was created with.
void TfrlDANFeRLPaisagem::Desenhar() {
  DesenharCanhoto();
  DesenharEmitente();
  DesenharBlocos();
  DesenharItens();
  DesenharRodape();
  // The grids' values are data values in bold 9 pixels before the font settings apply.
  for (auto& g : fGrades) {
    // The pick-up and delivery places get kTagValor, so AplicarFontesControles does not treat them
    // as ordinary data values: it neither resizes them by the settings nor narrows them for a PDF.
    // At its end they take the recipient's name font instead.
    const int tag = g->banda == rlbRetirada || g->banda == rlbEntrega ? kTagValor : kTagDado;
    for (Celula& c : g->celulas) {
      c.valor->Font = Fonte(9, true);
      c.valor->Tag = tag;
    }
  }
  // The stub and the divider stand at the left edge as designed, so the other bands start after
  // both. PosicionarCanhoto sets this again when the settings are known.
  ColocarBandas(kLarguraCanhoto + kLarguraDivisao);
}

void TfrlDANFeRLPaisagem::DesenharCanhoto() {
  // The page height less 7 mm at the top and 7 mm at the bottom. The stub's lower parts are
  // measured back from this value, so the date box stays 138 pixels long.
  const double alto = 794 - 2 * rpt::MmParaPixels(7);
  rlbCanhoto = &RLNFe.AddBand(QStringLiteral("rlbCanhoto"), rpt::btHeader, 0);
  rlbCanhoto->Paginas = rpt::pbSomentePrimeira;
  auto& b = *rlbCanhoto;
  Quadro(b, QStringLiteral("rliCanhoto"), 0, 0, kLarguraCanhoto, alto);
  // Builds a label read upwards. The text's length goes into Height and its line height into the
  // width, so "comprimento" is the room the text has along the page's height.
  auto rot = [&](const QString& nome, const QString& texto, double esq, double topo, double comprimento,
                 const rpt::TRLFont& f, int tag, rpt::TRLAlignment a) -> rpt::TRLLabel& {
    auto& l = Rotulo(b, nome, texto, esq, topo, f, tag, a, AlturaFonte(f));
    l.Height = comprimento;
    l.Rotacionado = true;
    l.RotacaoAltaQualidade = true;
    return l;
  };
  // The top part: "NF-e", number and series, read upwards.
  rllNFe = &rot(QStringLiteral("rllNFe"), QStringLiteral("NF-e"), 2, 2, 134, Fonte(13), 0, rpt::taCenter);
  rllNumNF0 = &rot(QStringLiteral("rllNumNF0"), QString(), 19, 2, 134, Fonte(13, true), 0, rpt::taCenter);
  rllSERIE0 = &rot(QStringLiteral("rllSERIE0"), QString(), 36, 2, 134, Fonte(13), 0, rpt::taCenter);
  // A second name for the same label: what is written through either pointer shows in one place.
  rllSerieCanhoto = rllSERIE0;
  Linha(b, QStringLiteral("rliCanhotoCruz"), 0, 138, kLarguraCanhoto, 138);
  rllRecebemosDe = &rot(QStringLiteral("rllRecebemosDe"),
                        QStringLiteral("RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO"),
                        2, 140, alto - 142, Fonte(7), kTagCanhoto, rpt::taLeftJustify);
  rllResumo = &rot(QStringLiteral("rllResumo"), QString(), 12, 140, alto - 142, Fonte(8), kTagCanhoto,
                   rpt::taLeftJustify);
  // The line between the text of the stub and its signature part. Its place at 25 leaves room for
  // the summary; PrepararRelatorio moves it, with the labels right of it, to 15 when there is no
  // summary.
  rliCanhoto2 = &Linha(b, QStringLiteral("rliCanhoto2"), 25, 138, 25, alto);
  rllIdentificacao = &rot(QStringLiteral("rllIdentificacao"), QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"),
                          28, 140, alto - 282, Fonte(7), kTagCanhoto, rpt::taLeftJustify);
  rliCanhoto3 = &Linha(b, QStringLiteral("rliCanhoto3"), 25, alto - 138, kLarguraCanhoto, alto - 138);
  // Both pointers name one line, so moving it through either moves it for both.
  rliCanhoto1 = rliCanhoto3;
  rllDataRecebimento = &rot(QStringLiteral("rllDataRecebimento"), QStringLiteral("DATA DE RECEBIMENTO"), 28,
                            alto - 136, 134, Fonte(7), kTagCanhoto, rpt::taLeftJustify);

  rlbDivisaoRecibo = &RLNFe.AddBand(QStringLiteral("rlbDivisaoRecibo"), rpt::btHeader, 0);
  rlbDivisaoRecibo->Paginas = rpt::pbSomentePrimeira;
  // The dotted line runs down the middle of its own narrow band, so placing the band is enough to
  // move the cut line.
  rliDivisao = &Linha(*rlbDivisaoRecibo, QStringLiteral("rliDivisao"), kLarguraDivisao / 2, 0, kLarguraDivisao / 2, alto);
  rliDivisao->PenStyle = Qt::DotLine;
  rliDivisao->PenColor = kCinza;
}

void TfrlDANFeRLPaisagem::DesenharEmitente() {
  // The upper boxes take the first 105 pixels of the band and the two-row grid follows them.
  // Across, the emitter ends at 465, the DANFE box adds 171 to reach 636, and the key box adds 361
  // to reach 997, the width of the frames.
  rlbEmitente = &RLNFe.AddBand(QStringLiteral("rlbEmitente"), rpt::btHeader, 170);
  auto& b = *rlbEmitente;
  Quadro(b, QStringLiteral("rliEmitente"), 0, 0, 465, kAlturaCaixas);
  rllTituloEmitente = &Rotulo(b, QStringLiteral("rllTituloEmitente"), QStringLiteral("IDENTIFICAÇAO DO EMITENTE"), 3, 1,
                              Fonte(7), kTagTitulo);
  rliLogo = &b.Add<rpt::TRLImage>(QStringLiteral("rliLogo"));
  rliLogo->SetBounds(8, 16, 89, 81);
  rliLogo->Scaled = true;
  rliLogo->Center = true;
  rlmEmitente = &Memo(b, QStringLiteral("rlmEmitente"), 116, 12, 342, 26, Fonte(13, true), kTagRazaoSocial, rpt::taCenter);
  rlmEmitente->AutoSize = false;
  rlmEndereco = &Memo(b, QStringLiteral("rlmEndereco"), 116, 38, 342, 60, Fonte(11, true), kTagEndereco, rpt::taCenter);
  rlmEndereco->AutoSize = false;

  DesenharCaixaDANFE(b, {465, 171, kAlturaCaixas, 3, 22, 32, 45, 57, 45, 48, 71, 83, 95, 490, 11, 580, false,
                         QStringLiteral("FL. "), 9, 465, 550, 85, false});

  // The key frame and its two lines are collected in fLinhasChave because AlargarSemCanhoto has to
  // lengthen them together when the stub goes.
  fLinhasChave.push_back(&Quadro(b, QStringLiteral("rliChave"), 636, 0, 361, kAlturaCaixas));
  rllStatus = &Rotulo(b, QStringLiteral("rllStatus"), QString(), 636, 12, Fonte(12, true), 0, rpt::taCenter, 361);
  rllStatus->Font.Color = Qt::red;
  rlbCodigoBarras = &b.Add<rpt::TRLBarcode>(QStringLiteral("rlbCodigoBarras"));
  rlbCodigoBarras->BarcodeType = rpt::TRLBarcode::bcCode128C;
  // Centred in the key box: 300 of 361 pixels leave 30.5 on each side.
  rlbCodigoBarras->SetBounds(636 + (361 - 300) / 2.0, 4, 300, 34);
  fLinhasChave.push_back(&Linha(b, QStringLiteral("rliChave1"), 636, 40, kQuadro, 40));
  rllChave = &Rotulo(b, QStringLiteral("rllChave"), QStringLiteral("CHAVE DE ACESSO"), 636, 41, Fonte(7), kTagTitulo,
                     rpt::taCenter, 361);
  rllChaveAcesso = &Rotulo(b, QStringLiteral("rllChaveAcesso"), QString(), 636, 50, Fonte(11, true), 0, rpt::taCenter, 361);
  fLinhasChave.push_back(&Linha(b, QStringLiteral("rliChave2"), 636, 64, kQuadro, 64));
  rllConsulta1 = &Rotulo(b, QStringLiteral("rllConsulta1"),
                         QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"), 636, 70, Fonte(9),
                         0, rpt::taCenter, 361);
  rllConsulta2 = &Rotulo(b, QStringLiteral("rllConsulta2"),
                         QStringLiteral("www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora"), 636, 84,
                         Fonte(9), 0, rpt::taCenter, 361);
  // This layout has two lookup lines, so the third pointer is null and code that uses it must test
  // it first.
  rllConsulta3 = nullptr;
  rlbCodigoBarrasFS_DA = &b.Add<rpt::TRLBarcode>(QStringLiteral("rlbCodigoBarrasFS_DA"));
  rlbCodigoBarrasFS_DA->BarcodeType = rpt::TRLBarcode::bcCode128C;
  rlbCodigoBarrasFS_DA->SetBounds(636 + (361 - 300) / 2.0, 68, 300, 34);
  // This bar code covers the room of the two lookup lines (from 68 down to 102, with the lines at
  // 70 and 84), so it starts hidden and the two must not show together.
  rlbCodigoBarrasFS_DA->Visible = false;

  Grade& g = NovaGrade(b, QStringLiteral("rlsEmitente"), kAlturaCaixas, 2, kQuadro);
  g.folgaQuadro = 1;
  // The numbers are row, left edge and right edge. Row 0 splits at 636, under the edge of the key
  // box; row 1 has three cells of about a third each.
  g.Adicionar("rltNatOperacao", "rllNatOperacao", QStringLiteral("NATUREZA DE OPERAÇÃO"), 0, 0, 636);
  g.Adicionar("rllDadosVariaveis3_Descricao", "rllDadosVariaveis3", QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"),
              0, 636, kQuadro);
  g.Adicionar("rltInscricaoEstadual", "rllInscricaoEstadual", QStringLiteral("INSCRIÇÃO ESTADUAL"), 1, 0, 332);
  g.Adicionar("rltInscrEstSubst", "rllInscrEstSubst", QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIB."), 1, 332, 664);
  g.Adicionar("rltCNPJ", "rllCNPJ", QStringLiteral("CNPJ"), 1, 664, kQuadro);
  LigarGradeEmitente(g);

  rlbEmitente->BeforePrint = [this](bool&) {
    // The key's bar code drawn over the status label.
    auto& cs = rlbEmitente->Controls;
    auto it = std::find_if(cs.begin(), cs.end(), [&](const auto& c) { return c.get() == rlbCodigoBarras; });
    // Rotating from the bar code to the end makes it the last control and keeps the order of the
    // others. The list holds smart pointers, so the controls do not move in memory and the form's
    // own pointers stay good. On later pages it is last already and nothing changes.
    if (it != cs.end()) std::rotate(it, it + 1, cs.end());
    // The item titles without the page-1 room above them.
    if (AplicarRegrasDaPagina()) rlbCabecalhoItens->Height = 35;
  };
}

// Creates the band and its grid and gives the band back through the first parameter, so a form
// field passed there is set by this call. The two callbacks fix what lies under what: antesDaGrade
// draws beneath the grid's frame, antesDoTitulo above the frame but beneath the title and whatever
// the caller adds to the returned grid.
TfrlDANFeRLRetrato::Grade& TfrlDANFeRLPaisagem::AbrirBloco(rpt::TRLBand*& banda, const QString& nome,
                                                           rpt::TRLBandType tipo, const QString& grade,
                                                           const QString& idTitulo, int linhas, const MolduraBloco& m) {
  banda = &RLNFe.AddBand(nome, tipo, m.altura);
  if (m.antesDaGrade) m.antesDaGrade(*banda);
  Grade& g = NovaGradePaisagem(*banda, grade, 0, linhas, m.folgaQuadro, m.folgaBanda, kTagDado);
  if (m.antesDoTitulo) m.antesDoTitulo(*banda);
  TituloRotacionado(g, idTitulo, m.titulo, m.titulo2);
  return g;
}

void TfrlDANFeRLPaisagem::DesenharBlocos() {
  // The bordas lists hold the inner column edges of the rows, one row after another. Within a row
  // they have to rise, as each edge closes one cell and opens the next.
  DesenharDestinatario(
      {.moldura = {.altura = 94, .titulo = QStringLiteral("DESTINATÁRIO"), .titulo2 = QStringLiteral("/ REMETENTE"), .folgaQuadro = 1},
       .bordas = {738, 879, 586, 790, 879, 500, 681, 738, 879}});
  const LinhasBloco locais = {{"Nome", "CNPJ", "IE", "Fone"}, {"Endereco", "Bairro", "CEP", "Cidade", "UF"}};
  // The tuple carries the addresses of the form's band fields, so that *banda is the field itself
  // and DesenharLocal can set it. Both places share one geometry; only the names and the second
  // title line differ.
  for (const auto& [banda, p, titulo] : {std::tuple{&rlbRetirada, "Retirada", "DE RETIRADA"},
                                         std::tuple{&rlbEntrega, "Entrega", "DE ENTREGA"}})
    DesenharLocal(*banda, QString::fromLatin1(p),
                  {.moldura = {.altura = 64, .titulo = QStringLiteral("INFORMAÇÕES"), .titulo2 = QString::fromLatin1(titulo),
                               .folgaQuadro = 1},
                   .bordas = {720, 810, 908, 480, 647, 710, 968},
                   .linhas = locais});
  // The invoice's captions on a light grey strip.
  DesenharFatura({.moldura = {.altura = 40,
                              .titulo = QStringLiteral("FATURA"),
                              .folgaQuadro = 4,
                              .antesDaGrade =
                                  [](rpt::TRLBand& b) {
                                    // Starts one pixel inside the title column's line and ends one
                                    // pixel before the right border, so the strip does not cover
                                    // either: 33 to 996.
                                    Faixa(b, QStringLiteral("rlsFaixaFatura"), kColunaTitulo + 1, 1,
                                          kQuadro - kColunaTitulo - 2, 9);
                                  }},
                  .bordas = {300, 500, 665, 830}});

  // Duplicates and payments: fifteen slots, five per row.
  const GeometriaVagas vagas{{kColunaTitulo, 225, 418, 611, 804, kQuadro},
                             1, 0, 27, 11, 12, 3, 78, 150, 128, 125, 73, 60, kTagDado};
  rlbDuplicatas = &RLNFe.AddBand(QStringLiteral("rlbDuplicatas"), rpt::btTitle, 28);
  // The frame, strip and title line are designed 27 pixels high and the band 28.
  // AjustarQuadroVagas later finds the frame and the title line by these names and does not test
  // for null, so the names must match the ones it builds.
  Quadro(*rlbDuplicatas, QStringLiteral("rlsQuadroDuplicatas"), 0, 0, kQuadro, 27);
  Faixa(*rlbDuplicatas, QStringLiteral("rlsFaixaDuplicatas"), kColunaTitulo + 1, 1, kQuadro - kColunaTitulo - 2, 9);
  Linha(*rlbDuplicatas, QStringLiteral("rliDupTitulo"), kColunaTitulo, 0, kColunaTitulo, 27);
  rllTituloDuplicatas = &RotuloRotacionado(*rlbDuplicatas, QStringLiteral("rllTituloDuplicatas"),
                                           QStringLiteral("DUPLICATA"), (kColunaTitulo - AlturaFonte(Fonte(8, true))) / 2);
  DesenharVagas(*rlbDuplicatas, QStringLiteral("Dup"), kVagas, 1, true, vagas);
  rlbPagamento = &RLNFe.AddBand(QStringLiteral("rlbPagamento"), rpt::btTitle, 28);
  Quadro(*rlbPagamento, QStringLiteral("rlsQuadroPagamento"), 0, 0, kQuadro, 27);
  Faixa(*rlbPagamento, QStringLiteral("rlsFaixaPagamento"), kColunaTitulo + 1, 1, kQuadro - kColunaTitulo - 2, 9);
  Linha(*rlbPagamento, QStringLiteral("rliPagTitulo"), kColunaTitulo, 0, kColunaTitulo, 27);
  rllTituloPagamento = &RotuloRotacionado(*rlbPagamento, QStringLiteral("rllTituloPagamento"),
                                          QStringLiteral("PAGAMENTO"), (kColunaTitulo - AlturaFonte(Fonte(8, true))) / 2);
  DesenharVagas(*rlbPagamento, QStringLiteral("Pag"), kVagas, 0, false, vagas);

  // The note's total on a light grey field (drawn under its caption and value).
  DesenharImposto({.moldura = {.altura = 62,
                               .titulo = QStringLiteral("CÁLCULO"),
                               .titulo2 = QStringLiteral("DO IMPOSTO"),
                               .folgaQuadro = 1,
                               .folgaBanda = 1,
                               .antesDoTitulo =
                                   [](rpt::TRLBand& b) {
                                     // The field fills the lower right cell from 790 to 996,
                                     // between the edge at 789 and the frame's right border at
                                     // 997. The antesDoTitulo callback puts it above the grid's
                                     // frame, which could otherwise hide it.
                                     Faixa(b, QStringLiteral("rlsFundoTotalNF"), 790, 31, kQuadro - 791, 29);
                                   }},
                   .bordas = {182, 334, 486, 638, 789, 182, 334, 486, 638, 789},
                   .titulosLongos = true});
  DesenharTransportadora({.moldura = {.altura = 94,
                                      .titulo = QStringLiteral("TRANSPORTADOR"),
                                      .titulo2 = QStringLiteral("VOL. TRANSP."),
                                      .folgaQuadro = 2},
                          .bordas = {500, 616, 693, 773, 806, 500, 773, 806, 123, 290, 500, 615, 806}});
  DesenharMarcas({30, 4, 16, 28, 1, 13, 17, kQuadro, Qt::white, kCinza, true});
}

void TfrlDANFeRLPaisagem::DesenharItens() {
  // The titles' band is 35 high: the block's caption above, then the strip from 11 to 34. The
  // positions of titles and lines further down count from that 11.
  rlbCabecalhoItens = &RLNFe.AddBand(QStringLiteral("rlbCabecalhoItens"), rpt::btColumnHeader, 35);
  auto& h = *rlbCabecalhoItens;
  rllTituloItens = &Rotulo(h, QStringLiteral("rllTituloItens"), QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"), 0, 0,
                           Fonte(8, true), kTagBloco);
  // The watermark belongs to the titles' band but is placed far below its bottom, at 300, so that
  // it falls over the item rows. It stays hidden in the design, and the band's BeforePrint works
  // out the place for the page when it shows.
  rliMarcaDagua = &h.Add<rpt::TRLImage>(QStringLiteral("rliMarcaDagua"));
  rliMarcaDagua->SetBounds((kQuadro - 336) / 2, 300, 336, 234);
  rliMarcaDagua->Scaled = true;
  rliMarcaDagua->Center = true;
  rliMarcaDagua->Visible = false;
  Faixa(h, QStringLiteral("rlsFaixaItens"), 0, 11, kQuadro, 23);
  Quadro(h, QStringLiteral("rliCabecalhoItens"), 0, 11, kQuadro, 23);

  subItens = &RLNFe.AddSubDetail(QStringLiteral("subItens"));
  rlbItens = &subItens->AddBand(QStringLiteral("rlbItens"), rpt::btDetail, 11);
  auto& d = *rlbItens;
  // Two backgrounds, one for each column group, added before the texts so that they lie under
  // them. They are hidden here and PreencherItemPaisagem shows them row by row. The right one
  // joins the group at offset 0, so it moves along with its columns.
  auto& fundoEsq = Quadro(d, QStringLiteral("rlsFundoItemEsquerdo"), 0, 0, fLarguraGrupoEsquerdo, 11);
  auto& fundoDir = Quadro(d, QStringLiteral("rlsFundoItemDireito"), fLarguraGrupoEsquerdo + 1, 0, kGrupoDireito, 11);
  for (rpt::TRLDraw* f : {&fundoEsq, &fundoDir}) {
    f->PenColor = fpCorDestaqueProdutos;
    f->BrushColor = fpCorDestaqueProdutos;
    f->Visible = false;
  }
  fGrupoDireito.push_back({&fundoDir, 0});

  // Left group: code, EAN and description (placed by AjustarColunasCodigoEAN).
  auto titulo = [&](const QString& id, const QString& texto, double esq, double larg) -> rpt::TRLMemo& {
    auto& t = Memo(h, QStringLiteral("rlsTit") + id, esq, 14, larg, 14, Fonte(7), 0, rpt::taCenter);
    t.AutoSize = false;
    t.WordWrap = false;
    t.SetText(texto);
    return t;
  };
  titulo(QStringLiteral("Codigo"), TituloCodigoProduto(54), 1, 54);
  titulo(QStringLiteral("EAN"), QStringLiteral("EAN"), 58, 70);
  titulo(QStringLiteral("Descricao"), QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"), 58, 302);
  Linha(h, QStringLiteral("rliTitEAN"), 56, 11, 56, 34);
  Linha(h, QStringLiteral("rliTitDescricao"), 130, 11, 130, 34);
  Memo(d, QStringLiteral("rllCodigo"), 1, 0, 54, 10, Fonte(8), kTagItem);
  Memo(d, QStringLiteral("rllEAN"), 58, 0, 70, 10, Fonte(8), kTagItem);
  Memo(d, QStringLiteral("rllDescricao"), 58, 0, 280, 10, Fonte(8), kTagItem);
  Linha(d, QStringLiteral("rliEAN"), 56, 0, 56, 11);
  Linha(d, QStringLiteral("rliDescricao"), 130, 0, 130, 11);

  // Right group: the columns at their edges within the group.
  for (int i = 0; i < kNumColunas; ++i) {
    // Each column ends where the next begins, the last one at the group's edge. NCM runs from 0 to
    // 48, so its title is 46 wide and its value 45; AliqIPI runs from 608 to 634 and gets 24 and
    // 23. The controls are created at 0 and take their place from the offset stored here, so one
    // left out of fGrupoDireito would stay at the band's left edge.
    const auto& c = kColunas[i];
    const QString id = QString::fromLatin1(c.id);
    const double esq = c.esquerda;
    const double dir = i + 1 < kNumColunas ? kColunas[i + 1].esquerda : kGrupoDireito;
    auto& t = Memo(h, QStringLiteral("rlsTit") + id, 0, 13, dir - esq - 2, 20, Fonte(7), 0, rpt::taCenter);
    t.AutoSize = false;
    t.WordWrap = false;
    t.SetText(QString::fromUtf8(c.titulo));
    fGrupoDireito.push_back({&t, esq + 1});
    auto& lt = Linha(h, QStringLiteral("rliTit") + id, 0, 11, 0, 34);
    fGrupoDireito.push_back({&lt, esq});
    auto& li = Linha(d, QStringLiteral("rli") + id, 0, 0, 0, 11);
    fGrupoDireito.push_back({&li, esq});
    auto& v = Rotulo(d, QStringLiteral("rll") + id, QString(), 0, 0, Fonte(8), kTagItem, c.alinhamento, dir - esq - 3);
    fGrupoDireito.push_back({&v, esq + 1});
  }
  // One caption above both rate columns: from 582 to the group's edge at 634, which is 52 pixels.
  auto& aliq = Rotulo(h, QStringLiteral("rlsTitAliquotas"), QStringLiteral("ALÍQUOTAS"), 0, 13, Fonte(7), 0,
                      rpt::taCenter, kGrupoDireito - 582);
  fGrupoDireito.push_back({&aliq, 582});
  // The left border stays at 0 and is not part of the group; the right border is, at offset 634,
  // so it follows the columns when the left group widens.
  Linha(d, QStringLiteral("rliItemEsquerda"), 0, 0, 0, 11);
  auto& dirItem = Linha(d, QStringLiteral("rliItemDireita"), 0, 0, 0, 11);
  fGrupoDireito.push_back({&dirItem, kGrupoDireito});
  Linha(d, QStringLiteral("rliItemBase"), 0, 11, kQuadro, 11);
  PosicionarGrupoDireito(fLarguraGrupoEsquerdo);

  DesenharInformacoesItem(kQuadro);
  rlbItens->BeforePrint = [this](bool&) { PreencherItemPaisagem(); };
  rlbInformacoesAdicionais->BeforePrint = [this](bool& PrintIt) {
    auto* base = rlbInformacoesAdicionais->FindControl(QStringLiteral("rliInfAdBase"));
    auto* direita = rlbInformacoesAdicionais->FindControl(QStringLiteral("rliInfAdDireita"));
    // While the stub shows, the line's width is remembered; once it is hidden
    // the line spans the widened band.
    if (fAlargamento <= 0) {
      // The width is set from the remembered value and not added to the current one, so the hook
      // can run for any number of items without the line growing each time. The information text
      // is kept 6 pixels narrower than the line.
      fTamanhoBandInf = base->Width;
    } else {
      base->Width = fTamanhoBandInf + fAlargamento;
      direita->Left = base->Width;
      rlbInformacoesAdicionais->FindControl(QStringLiteral("rlmInfAdProd"))->Width = base->Width - 6;
    }
    PrepararInformacoesItem(PrintIt);
  };

  // Item titles: the right group one pixel after the left group.
  rlbCabecalhoItens->BeforePrint = [this](bool&) {
    // Done again each time the titles print, because the left group's width changes when the stub
    // goes.
    PosicionarGrupoDireito(fLarguraGrupoEsquerdo);
    if (rliMarcaDagua->Visible) {
      // The target is measured on the page, 427 on the first and 300 on later ones, while Top
      // counts from the band. Taking off the height above the items converts one into the other: a
      // target of 300 with 180 above gives 120. The left edge centres the image over both column
      // groups at their current width.
      const double alvo = fPagina <= 1 ? 427 : 300;
      rliMarcaDagua->Top = alvo - AlturaAcimaDosItens();
      rliMarcaDagua->Left = (fLarguraGrupoEsquerdo + 1 + kGrupoDireito - rliMarcaDagua->Width) / 2;
    }
  };

  DesenharContinuacao(kQuadro, 683);
}

void TfrlDANFeRLPaisagem::DesenharRodape() {
  DesenharISSQN({.moldura = {.altura = 34, .titulo = QStringLiteral("ISSQN"), .folgaQuadro = 1}, .bordas = {273, 514, 756}});

  rlbDadosAdicionais = &RLNFe.AddBand(QStringLiteral("rlbDadosAdicionais"), rpt::btFooter, 118);
  // Shown on page 1 only, and the hook below depends on it: that is what makes this band's
  // BeforePrint mark the end of the first page.
  rlbDadosAdicionais->Paginas = rpt::pbSomentePrimeira;
  rlbDadosAdicionais->AlignToBottom = true;
  auto& b = *rlbDadosAdicionais;
  Quadro(b, QStringLiteral("rliDadosAdicionais"), 0, 0, kQuadro, 105);
  Linha(b, QStringLiteral("rliDadosAdicionaisTitulo"), kColunaTitulo, 0, kColunaTitulo, 105);
  Linha(b, QStringLiteral("rliDadosAdicionais1"), 724, 0, 724, 105);
  const double h = AlturaFonte(Fonte(8, true));
  // Two rotated lines centred as a pair in the title column, the second one line height to the
  // right of the first. This band has no grid to size its titles, so the loop below gives them
  // their Top and Height, 1 and 102 within the frame of 105.
  rllTituloDadosAdicionais1 = &RotuloRotacionado(b, QStringLiteral("rllTituloDadosAdicionais"), QStringLiteral("DADOS"),
                                                 (kColunaTitulo - 2 * h) / 2);
  rllTituloDadosAdicionais2 = &RotuloRotacionado(b, QStringLiteral("rllTituloDadosAdicionais2"),
                                                 QStringLiteral("ADICIONAIS"), (kColunaTitulo - 2 * h) / 2 + h);
  for (rpt::TRLLabel* t : {rllTituloDadosAdicionais1, rllTituloDadosAdicionais2}) {
    t->Top = 1;
    t->Height = 105 - 3;
  }
  LigarCamposDadosAdicionais(DesenharCamposDadosAdicionais(b, {1, 11, 92, 35, 683, 727, 262, 42, 19, kQuadro, 107, 597, 400}));
  // The last thing page 1 prints: from here on the blocks take the stub's room.
  rlbDadosAdicionais->BeforePrint = [this](bool&) { AlargarSemCanhoto(); };
}

// Sets absolute positions, so it can be called as often as needed without drift. With a left group
// of 300, the control at offset 0 goes to 301 and one at 49 to 350.
void TfrlDANFeRLPaisagem::PosicionarGrupoDireito(double AEsquerdaGrupo) {
  for (const ColunaDireita& c : fGrupoDireito) c.controle->Left = AEsquerdaGrupo + 1 + c.deslocamento;
}

// Moves the report's bands and those of its sub-details to one left edge. The stub and the divider
// are skipped because PosicionarCanhoto places them on its own.
void TfrlDANFeRLPaisagem::ColocarBandas(double AEsquerda) {
  for (auto& i : RLNFe.Itens) {
    if (i.banda && i.banda.get() != rlbCanhoto && i.banda.get() != rlbDivisaoRecibo) i.banda->Left = AEsquerda;
    if (i.sub)
      for (auto& b : i.sub->Bands) b->Left = AEsquerda;
  }
}

// ==================================================================== page events

void TfrlDANFeRLPaisagem::AlargarSemCanhoto() {
  // fAlargamento is both the flag and the amount. The widths below are added to the current ones,
  // so a second run would widen the blocks twice; this test makes the step happen once per form.
  if (fAlargamento > 0) return;
  const double w = kLarguraCanhoto + kLarguraDivisao;
  rlbCanhoto->Visible = false;
  rlbDivisaoRecibo->Visible = false;
  // Set before the blocks change, as the hooks that print later rows read it to know that the
  // stub's room is free.
  fAlargamento = w;
  // The footers of page 1 are placed after this hook: they keep their place.
  const double esquerdaRodapes = rlbDadosAdicionais->Left;
  ColocarBandas(0);
  // ColocarBandas has just moved these two as well, so the place saved above is put back. With the
  // stub on the right side that place is 0 already and this changes nothing.
  rlbISSQN->Left = rlbDadosAdicionais->Left = esquerdaRodapes;
  auto crescer = [&](rpt::TRLCustomControl* c) {
    if (c) c->Width += w;
  };
  auto mover = [&](rpt::TRLCustomControl* c, double dx) {
    if (c) c->Left += dx;
  };
  // The key frame and its lines, the operation's frame and line.
  for (rpt::TRLDraw* l : fLinhasChave) crescer(l);
  if (Grade* g = GradeDaBanda(rlbEmitente)) {
    crescer(g->quadro);
    for (rpt::TRLDraw* s : g->separadores) crescer(s);
    // The grid's own width has to follow its frame, or a later layout of the cells would still
    // work with the old one.
    g->largura += w;
  }
  // The continuation frame (its top, bottom and right lines), the item titles' border and strip.
  crescer(rlbContinuacaoInformacoesComplementares->FindControl(QStringLiteral("rliContinuacao")));
  crescer(rlbCabecalhoItens->FindControl(QStringLiteral("rliCabecalhoItens")));
  crescer(rlbCabecalhoItens->FindControl(QStringLiteral("rlsFaixaItens")));
  // The left title group and the description title; the right group moves with it.
  fLarguraGrupoEsquerdo += w;
  crescer(Controle(QStringLiteral("rlsTitDescricao")));
  crescer(rlbItens->FindControl(QStringLiteral("rllDescricao")));
  crescer(rlbItens->FindControl(QStringLiteral("rlsFundoItemEsquerdo")));
  crescer(rlbItens->FindControl(QStringLiteral("rliItemBase")));
  PosicionarGrupoDireito(fLarguraGrupoEsquerdo);
  // What is centred in the key box stays centred.
  for (rpt::TRLCustomControl* c : std::initializer_list<rpt::TRLCustomControl*>{
           rllConsulta1, rllConsulta2, rlbCodigoBarras, rllStatus})
    mover(c, w / 2);
}

// ==================================================================== preparation

int TfrlDANFeRLPaisagem::CalcularAlturaQuadro(int AQuantidade) { return AlturaQuadroVagas(AQuantidade, 5, 12); }

// The least height of an item row: 10 pixels with Courier New, 11 with the other fonts. The
// spacing setting replaces it only when it exceeds that by more than 2. For the 11-pixel base, 7
// and 13 both give 11, while 14 gives 14.
int TfrlDANFeRLPaisagem::AlturaLinhaItem() const {
  const int base = fpDANFe->Fonte()->Nome == nfCourierNew ? 10 : 11;
  return fpDANFe->EspacoEntreProdutos > base + 2 ? fpDANFe->EspacoEntreProdutos : base;
}

void TfrlDANFeRLPaisagem::RLNFeBeforePrint(bool& PrintIt) {
  // Without a document or settings the report is refused here, so the routines called from
  // PrepararRelatorio can use both pointers without a test.
  PrintIt = fpNFe && fpDANFe;
  if (!PrintIt) return;
  PrepararRelatorio();
  RLNFe.Title = txt::ApenasDigitos(fpNFe->infNFe.ID);
}

// The steps depend on each other. The margins come before PosicionarCanhoto, which reads
// MarginLeft. The status marks come before the blocks, since PreencherCabecalho corrects a caption
// again after them. The row height needs only the settings.
void TfrlDANFeRLPaisagem::PrepararRelatorio() {
  // 1. margins, marks, logo, watermark, stub summary, footer lines, homologation
  if (!IniciarPreparacao()) {
    // When the first step returns false, the address takes the left edge and width of the name
    // above it, so the two stay in one column.
    rlmEndereco->Left = rlmEmitente->Left;
    rlmEndereco->Width = rlmEmitente->Width;
  }
  CarregarMarcaDagua();
  // With a summary the line stands at 25, without it at 15, and the signature and date captions
  // start 3 pixels after it, at 28 or 18. The date box's line is shortened from the left so that
  // it still ends at the stub's edge.
  const double linhaCanhoto = MostrarResumoCanhoto() ? 25 : 15;
  rliCanhoto2->Left = linhaCanhoto;
  rliCanhoto3->Left = linhaCanhoto;
  rliCanhoto3->Width = kLarguraCanhoto - linhaCanhoto;
  rllIdentificacao->Left = linhaCanhoto + 3;
  rllDataRecebimento->Left = linhaCanhoto + 3;
  PreencherLinhasRodape();
  // 2. status marks
  DefinirMarcasStatus();
  // 3. code and EAN columns; 4. the value columns; 5. row height
  AjustarColunasCodigoEAN();
  AjustarColunasItens();
  rlbItens->Height = AlturaLinhaItem();
  // 6. stub side
  PosicionarCanhoto();
  // 7. continuous forms, the expanded logo, fonts, line heights, additional data, the blocks
  PreencherBlocos([](rpt::TRLImage& logo) { logo.Width = 450; });
  ConcluirPreparacao();
}

void TfrlDANFeRLPaisagem::DefinirMarcasStatus() {
  // The portrait form's marks are set first and the cases below then change what differs here;
  // called the other way round, the base would undo them.
  TfrlDANFeRLRetrato::DefinirMarcasStatus();
  const vvnNFe::TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  const int cStat = n.procNFe.cStat;
  // Four status codes count as cancelled even when the Cancelada setting is off. The setting
  // decides about the band, the status about the protocol's caption.
  if (!c.Cancelada && (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155)) {
    // The status alone marks the red label; the grey band needs Cancelada.
    rlbCancelada->Visible = false;
    rllDadosVariaveis3_Descricao->Caption = QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
  }
  // A status of 0 or less means there is no answer from the authority yet. Only the normal and
  // SCAN emission types come here; the contingency types keep the notice the base form gave them.
  if (!c.Cancelada && cStat <= 0 && (n.Ide.tpEmis == dfe::teNormal || n.Ide.tpEmis == dfe::teSCAN)) {
    // Not sent: no footer notice but the test environment's.
    rllMsgTeste->Visible = n.Ide.tpAmb == dfe::taHomologacao;
    rllMsgTeste->Caption = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");
  }
}

void TfrlDANFeRLPaisagem::PreencherCabecalho() {
  TfrlDANFeRLRetrato::PreencherCabecalho();
  const vvnNFe::TNFe& n = *fpNFe;
  // The same text goes to the stub and to the DANFE box, so a series 1 reads "SÉRIE 1" in both.
  rllSERIE0->Caption = rllSERIE1->Caption = QStringLiteral("SÉRIE ") + QString::number(n.Ide.serie);
  // The cancellation's protocol caption outlives the identification's reset.
  const int cStat = n.procNFe.cStat;
  // The condition of DefinirMarcasStatus is repeated because the base call above writes the
  // caption anew. The three contingency types are left out, so what the base wrote for them stays.
  if (!fpDANFe->Cancelada && (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) &&
      n.Ide.tpEmis != dfe::teContingencia && n.Ide.tpEmis != dfe::teFSDA && n.Ide.tpEmis != dfe::teDPEC)
    rllDadosVariaveis3_Descricao->Caption = QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
  // Not sent to the authority: no protocol box.
  if (cStat <= 0 && (n.Ide.tpEmis == dfe::teNormal || n.Ide.tpEmis == dfe::teSCAN)) {
    // Caption and value are hidden together, so no empty caption is left in the box. The cell's
    // frame stays.
    rllDadosVariaveis3_Descricao->Visible = false;
    rllDadosVariaveis3->Visible = false;
  }
}

void TfrlDANFeRLPaisagem::PreencherFatura() {
  // The text is written by the base form, so the accent is put in after it. Only the exact text is
  // replaced; any other payment caption passes unchanged.
  TfrlDANFeRLRetrato::PreencherFatura();
  auto* pag = Valor(QStringLiteral("rllFatPagamento"));
  if (pag->Caption == QStringLiteral("PAGAMENTO A VISTA")) pag->Caption = QStringLiteral("PAGAMENTO À VISTA");
}

void TfrlDANFeRLPaisagem::PreencherImpostos() {
  PreencherValoresImpostos();
  const auto& t = fpNFe->Total.ICMSTot;
  // The tax total column shows only for an amount above zero and with the normal setting, so a
  // zero total gives its room to the other columns.
  const bool tributos = t.vTotTrib > dfe::Currency() && fpDANFe->ImprimeTributos == trbNormal;
  // Both lists hold six edges for the five cells of the upper row. With the tax total the cells
  // are about 151 wide. Without it the first four take about 190 each and the fifth runs from 789
  // to 789, with no width. Both end at 789, so the grey total field beside them never moves.
  const double com[] = {kColunaTitulo, 182, 334, 486, 638, 789};
  const double sem[] = {kColunaTitulo, 219, 409, 599, 789, 789};
  ColocarCelulasImpostos(*GradeDaBanda(rlbImposto),
                         {"rllBaseICMS", "rllValorICMS", "rllBaseICMSST", "rllValorICMSST", "rllTotalTributos"},
                         tributos ? com : sem, tributos);
}

// A block of slots: the short title for one row, the frame and its lines by
// the count, the band one pixel higher, the title centred in it.
void TfrlDANFeRLPaisagem::AjustarQuadroVagas(rpt::TRLBand& ABanda, const QString& AQuadro, const QString& APrefixo,
                                            rpt::TRLLabel& ATitulo, int AQuantidade, const QString& ACurto,
                                            const QString& ALongo) {
  // Five slots fill one row, where there is only height for the short title; from six on there are
  // at least two rows and the full word fits.
  ATitulo.Caption = AQuantidade <= 5 ? ACurto : ALongo;
  const int alt = CalcularAlturaQuadro(AQuantidade);
  // The frame and title line must exist under these names. The four dividers between the five
  // columns are tested, so a block may lack some of them.
  ABanda.FindControl(AQuadro)->Height = alt;
  ABanda.FindControl(QStringLiteral("rli%1Titulo").arg(APrefixo))->Height = alt;
  for (int gi = 1; gi < 5; ++gi)
    if (auto* d = ABanda.FindControl(QStringLiteral("rli%1Divisor%2").arg(APrefixo).arg(gi))) d->Height = alt;
  // One pixel more than the frame, so that its bottom line is inside the band. The rotated title
  // then takes the whole band height and centres itself in it.
  ABanda.Height = alt + 1;
  ATitulo.Top = 0;
  ATitulo.Height = ABanda.Height;
}

void TfrlDANFeRLPaisagem::PreencherDuplicatas() {
  // The slots are filled while the arguments are evaluated, so the count of slots used is known
  // before the frame is sized.
  AjustarQuadroVagas(*rlbDuplicatas, QStringLiteral("rlsQuadroDuplicatas"), QStringLiteral("Dup"), *rllTituloDuplicatas,
                     PreencherVagasDuplicatas(kVagas), QStringLiteral("DUPL"), QStringLiteral("DUPLICATA"));
}

void TfrlDANFeRLPaisagem::PreencherPagamentos() {
  AjustarQuadroVagas(*rlbPagamento, QStringLiteral("rlsQuadroPagamento"), QStringLiteral("Pag"), *rllTituloPagamento,
                     PreencherVagasPagamentos(kVagas), QStringLiteral("PAGT"), QStringLiteral("PAGAMENTO"));
}

void TfrlDANFeRLPaisagem::AjustarColunasCodigoEAN() {
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  auto tit = [&](const char* id) { return static_cast<rpt::TRLMemo*>(Controle(QStringLiteral("rlsTit") + id)); };
  auto val = [&](const char* id) { return rlbItens->FindControl(QStringLiteral("rll") + QString::fromLatin1(id)); };
  auto linhaTit = [&](const char* id) { return rlbCabecalhoItens->FindControl(QStringLiteral("rliTit") + id); };
  auto linhaItem = [&](const char* id) { return rlbItens->FindControl(QStringLiteral("rli") + QString::fromLatin1(id)); };
  // With the default width of 54 the line after the code stands at 56. With the EAN shown, its
  // text starts at 58, its line stands at 130 and the description starts at 132; without it the
  // description starts at 58.
  const double cod = c.LarguraCodProd;
  tit("Codigo")->Width = val("Codigo")->Width = cod;
  const double linhaCodigo = cod + 2;
  double inicioDescricao = linhaCodigo + 2;
  const bool ean = c.ExibeEAN();
  // Hiding the EAN also hides the line after it. The line named for the EAN stays, as it is then
  // the one between code and description.
  for (auto* x : {static_cast<rpt::TRLCustomControl*>(tit("EAN")), val("EAN"), linhaTit("Descricao"), linhaItem("Descricao")})
    x->Visible = ean;
  linhaTit("EAN")->Left = linhaItem("EAN")->Left = linhaCodigo;
  if (ean) {
    tit("EAN")->Left = val("EAN")->Left = linhaCodigo + 2;
    const double linhaEAN = linhaCodigo + 2 + 70 + 2;
    linhaTit("Descricao")->Left = linhaItem("Descricao")->Left = linhaEAN;
    inicioDescricao = linhaEAN + 2;
  }
  // The left edge of the right group, where the NCM column begins. The description's title ends 3
  // pixels before it and its value 24 before it. The value is never narrower than 10, so a very
  // wide code column cannot give it a negative width.
  const double ncm = fLarguraGrupoEsquerdo + 1;
  tit("Descricao")->Left = inicioDescricao;
  tit("Descricao")->Width = ncm - 3 - inicioDescricao;
  val("Descricao")->Left = inicioDescricao;
  val("Descricao")->Width = std::max(10.0, ncm - 24 - inicioDescricao);
  // Titles: two lines when narrow.
  const QString tc = TituloCodigoProduto(cod);
  tit("Codigo")->SetText(tc);
  // Two lines high up to 90 pixels, one above (a line as tall as the font draws it).
  const double linha = AlturaFonte(tit("Codigo")->Font);
  tit("Codigo")->Top = 11 + 3;
  tit("Codigo")->Height = (cod <= 90 ? 2 : 1) * linha;
  // The text and the position depend on the same width: up to 128 pixels the title gets two lines
  // and starts at 14, above that one line starting at 19. This has to come after the width is set
  // above.
  const double dl = tit("Descricao")->Width;
  tit("Descricao")->SetText(TituloDescricaoProduto(dl));
  tit("Descricao")->Top = 11 + (dl <= 128 ? 3 : 8);
  tit("Descricao")->Height = (dl <= 128 ? 2 : 1) * linha;
}

void TfrlDANFeRLPaisagem::AjustarColunasItens() {
  const vvnNFe::TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // Looks a control up in the right group. Null, for a missing control or one outside the group,
  // makes colocar skip that part.
  auto achar = [&](rpt::TRLCustomControl* ctl) -> ColunaDireita* {
    for (ColunaDireita& cd : fGrupoDireito)
      if (cd.controle == ctl) return &cd;
    return nullptr;
  };
  // A column: its title, values and lines, by offset and width in the group.
  auto colocar = [&](const char* id, double esq, double larg) {
    const QString s = QString::fromLatin1(id);
    if (auto* t = achar(Controle(QStringLiteral("rlsTit") + s))) {
      t->deslocamento = esq;
      t->controle->Width = larg;
    }
    if (auto* v = achar(rlbItens->FindControl(QStringLiteral("rll") + s))) {
      v->deslocamento = esq;
      v->controle->Width = larg;
    }
    if (auto* l = achar(rlbCabecalhoItens->FindControl(QStringLiteral("rliTit") + s))) l->deslocamento = esq - 2;
    if (auto* l = achar(rlbItens->FindControl(QStringLiteral("rli") + s))) l->deslocamento = esq - 2;
  };
  auto mostrar = [&](const char* id, bool v) {
    const QString s = QString::fromLatin1(id);
    for (rpt::TRLCustomControl* x : {Controle(QStringLiteral("rlsTit") + s), rlbItens->FindControl(QStringLiteral("rll") + s),
                                     rlbCabecalhoItens->FindControl(QStringLiteral("rliTit") + s),
                                     rlbItens->FindControl(QStringLiteral("rli") + s)})
      if (x) x->Visible = v;
  };
  // The column is hidden or shown with its title and lines, as a line left alone would cut through
  // the neighbour that takes its room.
  const bool desconto = c.ManterColunaDesconto(n.Total.ICMSTot.vDesc.ToDouble());
  mostrar("Desconto", desconto);
  double qtdLarg, vunLarg, totLarg;
  // Places the quantity, unit value, total and discount columns through colocar and returns the
  // three widths, which are then used to choose the titles' line breaks. The first four numbers
  // are the left edges these columns have in kColunas, so the two places must change together.
  ColocarColunasValores(desconto, {128, 182, 247, 295, 349, 51, 62, 43, 349 - 295 - 2}, colocar, qtdLarg, vunLarg, totLarg);
  auto memo = [&](const char* id) { return static_cast<rpt::TRLMemo*>(Controle(QStringLiteral("rlsTit") + id)); };
  TitulosPorLargura(*memo("Quantidade"), qtdLarg, *memo("ValorUnitario"), vunLarg, *memo("ValorTotal"), totLarg);
  // Two-line titles: the second line 10 pixels from the top; one-line titles at 8.
  for (int i = 0; i < kNumColunas; ++i) {
    auto* t = memo(kColunas[i].id);
    // With a line height of 9, a two-line title starts at 13 and its second line at 22; a title of
    // one line starts at 19. The titles then end on nearly the same level. It runs after the texts
    // are chosen, since they decide the number of lines.
    t->Top = t->Lines.size() > 1 ? 11 + 10 - AlturaFonte(t->Font) + 1 : 11 + 8;
  }
  PosicionarGrupoDireito(fLarguraGrupoEsquerdo);
}

void TfrlDANFeRLPaisagem::AjustarCabecalhoCST() {
  TVUVeNFeDANFeRL& c = *fpDANFe;
  auto memo = [&](const char* id) { return static_cast<rpt::TRLMemo*>(Controle(QStringLiteral("rlsTit") + id)); };
  const auto crt = fpNFe->Emit.CRT;
  auto* cst = memo("CST");
  // Under these two tax regimes items may carry a CSOSN, so the title names both codes. It needs
  // two lines and a smaller font to fit the 24 pixels between CST and CFOP.
  if (crt == vvnNFe::crtSimplesNacional || crt == vvnNFe::crtMEI) {
    cst->SetText(QStringLiteral("CSOSN\n/ CST"));
    cst->Font.Size = 4;
  } else {
    cst->SetText(QStringLiteral("CST"));
    cst->Font.Size = 5;
  }
  // Worked out again because both the number of lines and the font size have just changed.
  cst->Top = cst->Lines.size() > 1 ? 11 + 10 - AlturaFonte(cst->Font) + 1 : 11 + 8;
  auto* desc = memo("Desconto");
  if (c.ImprimeDescPorPercentual) {
    desc->SetText(QStringLiteral("PERC.(%)\nDESCONTO"));
    // A percentage is no amount to take off the total.
    c.ImprimeTotalLiquido = false;
  } else {
    desc->SetText(QStringLiteral("VALOR\nDESCONTO"));
  }
  if (c.ImprimeTotalLiquido) {
    // With the net total chosen, the two columns swap their meaning: the total column carries the
    // discount and the discount column the net value. PreencherItemPaisagem fills them by the same
    // setting, so the titles and the values must be changed together.
    memo("ValorTotal")->SetText(QStringLiteral("VALOR\nDESCONTO"));
    desc->SetText(QStringLiteral("VALOR\nLÍQUIDO"));
  }
}

void TfrlDANFeRLPaisagem::PreencherItemPaisagem() {
  // Runs before each item row prints. The controls are reused from row to row, so each text has to
  // be written every time, or the previous item's value would show.
  const ItemImpresso item = ItemAtual();
  const auto& [n, c, i, it, p, banda] = item;
  item.memo("Codigo")->SetText(p.cProd);
  item.memo("EAN")->SetText(p.cEAN);
  item.memo("Descricao")->SetText(c.ManterXProd(n, i));
  item.rot("NCM")->Caption = p.NCM;
  // Services too: the origin and the tax situation.
  item.rot("CST")->Caption = dfe::OrigemMercadoriaToStr(it.Imposto.ICMS.orig) +
                        c.ManterCst(n.Emit.CRT, it.Imposto.ICMS.CSOSN, it.Imposto.ICMS.CST);
  item.rot("CFOP")->Caption = p.CFOP;
  const TextosUnidade u = TextosUnidadeItem(c, p);
  item.rot("Unidade")->Caption = u.unidade;
  item.rot("Quantidade")->Caption = u.quantidade;
  item.rot("ValorUnitario")->Caption = u.valorUnitario;
  const double desconto = c.ManterVDesc(p.vDesc.ToDouble(), p.vUnCom, p.qCom.ToDouble());
  // An item of 100.00 with a discount of 10.00 prints 10.00 and 90.00 when the net total is
  // chosen, and 100.00 and 10.00 when it is not. The subtraction is done in Currency, so the net
  // value carries no binary rounding.
  if (c.ImprimeTotalLiquido) {
    item.rot("ValorTotal")->Caption = FormatarValor(desconto);
    item.rot("Desconto")->Caption = FormatarValor(p.vProd - dfe::Currency::DeDouble(desconto));
  } else {
    item.rot("ValorTotal")->Caption = FormatarValor(p.vProd);
    item.rot("Desconto")->Caption = FormatarValor(desconto);
  }
  item.rot("BaseICMS")->Caption = FormatarValor(it.Imposto.ICMS.vBC);
  item.rot("ValorICMS")->Caption = FormatarValor(it.Imposto.ICMS.vICMS);
  item.rot("BaseICMSST")->Caption = FormatarValor(it.Imposto.ICMS.vBCST);
  item.rot("ValorICMSST")->Caption = FormatarValor(it.Imposto.ICMS.vICMSST);
  item.rot("ValorIPI")->Caption = FormatarValor(it.Imposto.IPI.vIPI);
  item.rot("AliqICMS")->Caption = FormatarValor(it.Imposto.ICMS.pICMS);
  item.rot("AliqIPI")->Caption = FormatarValor(it.Imposto.IPI.pIPI);
  // Every value at the row's top; the row as high as its tallest text.
  const double alt = EstenderLinhaItem(*rlbItens, AlturaLinhaItem(), 0);
  // The even items on the highlight colour.
  const bool fundo = c.AlternaCoresProdutos && (i % 2) == 1;
  rlbItens->FindControl(QStringLiteral("rlsFundoItemEsquerdo"))->Visible = fundo;
  rlbItens->FindControl(QStringLiteral("rlsFundoItemDireito"))->Visible = fundo;
  PosicionarGrupoDireito(fLarguraGrupoEsquerdo);
  rlbItens->Height = alt;
}

void TfrlDANFeRLPaisagem::AplicarFontesControles(const TFonte& f) {
  // One more than the setting, so the default of 8 gives 9, the size the grids' values are
  // designed with.
  const double valores = f.TamanhoFonteDemaisCampos + 1;
  // Sets the face and takes one point off where needed. Courier New reaches every control, and
  // makes the untagged ones and the address smaller; the other two faces leave the additional
  // data's face as designed and reduce only the address. The size never falls below 1.
  auto face = [&](rpt::TRLFont& fonte, int tag) {
    if (f.Nome == nfCourierNew) {
      fonte.Name = QStringLiteral("Courier New");
      if (tag == 0 || tag == kTagEndereco) fonte.Size = std::max(1.0, fonte.Size - 1);
    } else if (tag != kTagDadosAdicionais) {
      fonte.Name = f.Nome == nfArial ? QStringLiteral("Arial") : QStringLiteral("Times New Roman");
      if (tag == kTagEndereco) fonte.Size = std::max(1.0, fonte.Size - 1);
    }
  };
  for (const auto& item : RLNFe.Itens) {
    if (item.sub) {
      // The item rows take the face only.
      for (const auto& b : item.sub->Bands)
        for (const auto& ctl : b->Controls)
          if (rpt::TRLFont* fonte = FonteDe(ctl.get())) face(*fonte, -1);
      continue;
    }
    if (!item.banda) continue;
    rpt::TRLBand* banda = item.banda.get();
    for (const auto& ctl : banda->Controls) {
      rpt::TRLAlignment alinhamento = rpt::taLeftJustify;
      rpt::TRLFont* fonte = FonteDe(ctl.get(), &alinhamento);
      if (!fonte) continue;
      const int tag = ctl->Tag;
      const bool valor = tag == kTagEndereco || tag == kTagDado;
      // Values tagged as data or address take the set size whatever their own was. In the
      // duplicates band the other texts are changed too, but only when they are larger than that,
      // so small captions stay small.
      if (valor || (banda == rlbDuplicatas && fonte->Size > valores)) {
        fonte->Bold = f.Negrito;
        fonte->Italic = fonte->Underline = false;
        fonte->Size = valores;
      }
      if (tag == kTagDadosAdicionais) fonte->Size = f.TamanhoFonteInformacoesComplementares;
      // Has to come after the sizes are set, as it reduces the current one: an address set to 9
      // ends at 8. Called before, the reduction would be lost when the size is assigned.
      face(*fonte, tag);
      // A PDF draws left-aligned values that much narrower.
      if (valor && alinhamento == rpt::taLeftJustify) ctl->Width -= fpAuxDiferencaPDF;
    }
  }
  if (f.Nome == nfCourierNew) {
    // Done after the loop, on top of the reduction by tag; the label goes down one pixel as its
    // text gets smaller.
    rllNumNF1->Font.Size = std::max(1.0, rllNumNF1->Font.Size - 2);
    rllNumNF1->Top += 1;
  }
  // The places' values in the recipient's name font.
  const rpt::TRLFont nome = Valor(QStringLiteral("rllDestNome"))->Font;
  for (const QString& p : {QStringLiteral("Retirada"), QStringLiteral("Entrega")})
    for (const char* id : {"Nome", "CNPJ", "IE", "Endereco", "Bairro", "CEP", "Cidade", "UF", "Fone"})
      if (auto* l = Valor(QStringLiteral("rll%1%2").arg(p, QString::fromLatin1(id)))) l->Font = nome;
}

void TfrlDANFeRLPaisagem::PosicionarCanhoto() {
  const TPosRecibo pos = fpDANFe->PosCanhoto;
  const double faixas = kLarguraCanhoto + kLarguraDivisao;
  if (pos == prRodape) {
    // The divider at the page's right part, the stub after it.
    const double largura = 1024 - rpt::MmParaPixels(RLNFe.MarginLeft);
    rlbDivisaoRecibo->Left = largura;
    rlbCanhoto->Left = largura + kLarguraDivisao;
    ColocarBandas(0);
    return;
  }
  rlbCanhoto->Left = 0;
  rlbDivisaoRecibo->Left = kLarguraCanhoto;
  // With the stub on the left, the blocks start after the stub and the divider. AlargarSemCanhoto
  // gives this room back once page 1 is done.
  ColocarBandas(faixas);
}

void TfrlDANFeRLPaisagem::ExpandirDadosAdicionais() {
  // The frame is returned after it has grown, so the sizes read from it below are the new ones.
  // The reference is to the control itself, not to a copy.
  const rpt::TRLCustomControl& q = CrescerDadosAdicionais(2);
  // The title column and its rotated title follow the frame.
  rlbDadosAdicionais->FindControl(QStringLiteral("rliDadosAdicionaisTitulo"))->Height = q.Height;
  // Shortened so that the second title line fits. Both titles keep 2 pixels from the frame at the
  // top and at the bottom: a frame of 60 gives them 56.
  rllTituloDadosAdicionais2->Caption = QStringLiteral("ADIC.");
  for (rpt::TRLLabel* t : {rllTituloDadosAdicionais1, rllTituloDadosAdicionais2}) {
    t->Top = q.Top + 2;
    t->Height = q.Height - 4;
  }
}

}  // namespace vvnLayouts
