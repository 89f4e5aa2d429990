/*
 * Builds the portrait DANFE's bands and controls once, at construction, and fills them from fpNFe
 * and fpDANFe just before the report prints. Drawing gives the controls names, and the filling
 * code looks most of them up by those names, so a name changed on one side only fails at run time.
 * Boxed fields belong to Grade records that keep each cell's line and edges; PosicionarGrade turns
 * these into coordinates once fonts and line height are known. The preparation therefore runs in a
 * fixed order: fonts, line heights, texts, then the split of the additional data. During printing
 * the emitter band's hook counts the pages, and the item hooks fill one row for each record that
 * OnNeedData hands out.
 */
#include "fiscal/layouts/NFeDANFeRLRetrato.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/dfe/FormatacaoDocumentos.h"
#include "fiscal/layouts/DFeReportFortes.h"
#include "fiscal/layouts/DesenhoDANFe.h"
#include "fiscal/layouts/DesenhoFormulario.h"
#include "fiscal/nfe/ConversaoNFeItens.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/text/CheckDigits.h"
#include "platform/app/Clock.h"

namespace vvnLayouts {

using vvnNFe::TNFe;
using namespace desenho;

namespace {

constexpr double kLargura = 740;  // the frames across the page, inside the margins
const QColor kCinza(0xDD, 0xDD, 0xDD);

QString Money(const dfe::Currency& v) { return FormatarValor(v); }

// Sits in the top strip of the band; the blocks drawn with it start their frame at 11, so a larger
// title font would run into the frame.
rpt::TRLLabel& TituloBloco(rpt::TRLBand& b, const QString& nome, const QString& texto) {
  return Rotulo(b, nome, texto, 0, 0, Fonte(8, true), kTagBloco);
}

// A street with its number (left out when "0") and complement.
QString Endereco(const QString& xLgr, const QString& nro, const QString& xCpl, const QString& sepCpl) {
  // "Rua A", "12", "Sala 2" with the separator " - " gives "Rua A, 12 - Sala 2"; with the number
  // "0" it gives "Rua A - Sala 2".
  QString r = xLgr.trimmed();
  if (nro.trimmed() != QStringLiteral("0")) r += QStringLiteral(", ") + nro.trimmed();
  if (!xCpl.trimmed().isEmpty()) r += sepCpl + xCpl.trimmed();
  return r;
}

}  // namespace

// Only the horizontal places given here are final. The tops, the value's height and the divider's
// length are placeholders until PosicionarGrade runs. The value's name is the key under which
// Achar finds the cell later.
TfrlDANFeRLRetrato::Celula& TfrlDANFeRLRetrato::Grade::Adicionar(const QString& idTitulo, const QString& idValor,
                                                                 const QString& titulo, int linha, double esq,
                                                                 double dir) {
  Celula c;
  c.linha = linha;
  c.esquerda = esq;
  c.direita = dir;
  c.titulo = &Rotulo(*banda, idTitulo, titulo, esq + 2, 0, Fonte(7), kTagTitulo);
  // Keeps three pixels free on both sides: a cell from 0 to 420 gets a value 414 wide, from 3 to
  // 417. The floor of 4 keeps the width positive in a very narrow cell.
  c.valor = &Rotulo(*banda, idValor, QString(), esq + 3, 0, Fonte(11, true), kTagValor, rpt::taLeftJustify,
                    std::max(4.0, dir - esq - 6));
  // A cell draws only its left edge, so two neighbours share one line. A cell that starts at 0
  // needs none, because the frame's own side is there, and its divisor stays unset; code that
  // moves dividers has to test for that.
  if (esq > 0) c.divisor = &Linha(*banda, idValor + QStringLiteral("_Divisor"), esq, 0, esq, 10);
  celulas.push_back(c);
  return celulas.back();
}

// Compares with the name of the value label ("rll..."), not with that of the title. The result is
// null for an unknown name, and most callers use it without a test, so the cell must have been
// added to this very grid.
TfrlDANFeRLRetrato::Celula* TfrlDANFeRLRetrato::Grade::Achar(const QString& idValor) {
  for (Celula& c : celulas)
    if (c.valor->Name == idValor) return &c;
  return nullptr;
}

// Creates the frame and the lines between rows with provisional sizes. The grid is held through a
// unique_ptr, so the returned reference stays good when fGrades grows with later blocks.
TfrlDANFeRLRetrato::Grade& TfrlDANFeRLRetrato::NovaGrade(rpt::TRLBand& b, const QString& prefixo, double topo,
                                                         int linhas, double largura, double inicioLinhas) {
  auto g = std::make_unique<Grade>();
  g->banda = &b;
  g->topo = topo;
  g->linhas = linhas;
  g->largura = largura;
  g->inicioLinhas = inicioLinhas;
  g->quadro = &Quadro(b, prefixo + QStringLiteral("_Quadro"), 0, topo, largura, 10);
  // One separator fewer than there are lines: three lines get _Linha1 and _Linha2. The frame
  // itself closes the top and the bottom.
  for (int k = 1; k < linhas; ++k)
    g->separadores.push_back(
        &Linha(b, prefixo + QStringLiteral("_Linha%1").arg(k), inicioLinhas, 0, largura, 0));
  fGrades.push_back(std::move(g));
  return *fGrades.back();
}

// Every line fLinha high: captions one pixel under the top of their line,
// values on its bottom; the frame, dividers and the band follow.
void TfrlDANFeRLRetrato::PosicionarGrade(Grade& g) {
  // Traced with a line height of 30, a top of 11 and three lines: the second line starts at 41,
  // its caption at 42, and a value 12 high starts at 41 + 30 - 12 = 59.
  const double L = fLinha;
  // extra is room under the last line, used by the carrier block for further volumes. It lengthens
  // the frame and the band but moves no separator and no cell.
  const double alturaQuadro = g.linhas * L + g.extra + g.folgaQuadro;
  g.quadro->SetBounds(g.quadro->Left, g.topo, g.quadro->Width, alturaQuadro);
  for (size_t k = 0; k < g.separadores.size(); ++k)
    g.separadores[k]->SetBounds(g.separadores[k]->Left, g.topo + (k + 1) * L, g.separadores[k]->Width, 0);
  // Rotated titles: one pixel under the frame's top, three shorter than it.
  for (rpt::TRLLabel* t : g.titulos) {
    t->Top = g.topo + 1;
    t->Height = alturaQuadro - 3;
  }
  for (Celula& c : g.celulas) {
    const double topoLinha = g.topo + c.linha * L;
    c.titulo->Top = topoLinha + 1;
    c.titulo->Left = c.esquerda + 2;
    // The height comes from the current font, and the next line aligns the value to the bottom of
    // its row with it. Fonts must be set before this runs, or the values sit too high or too low.
    c.valor->Height = AlturaFonte(c.valor->Font);
    c.valor->Top = topoLinha + L - c.valor->Height;
    // Puts the value back at the plain three-pixel indent. The tax block uses a wider one, which
    // is why PreencherImpostos has to come after the grids are positioned.
    c.valor->Left = c.esquerda + 3;
    if (c.divisor) {
      c.divisor->SetBounds(c.esquerda, topoLinha, 0, L);
    }
  }
  // The emitter's band also holds the boxes above its grid; AjustarAlturaLinhas works out that
  // height separately.
  if (g.banda != rlbEmitente) g.banda->Height = g.topo + alturaQuadro + g.folgaBanda;
}

// Gives the first grid whose band matches, or null for a band without one.
TfrlDANFeRLRetrato::Grade* TfrlDANFeRLRetrato::GradeDaBanda(const rpt::TRLBand* b) const {
  for (const auto& g : fGrades)
    if (g->banda == b) return g.get();
  return nullptr;
}

// Any of the three labels may be null in a layout that does not draw it, hence the test.
void TfrlDANFeRLRetrato::MostrarConsulta(bool AVisivel) {
  for (rpt::TRLLabel* l : {rllConsulta1, rllConsulta2, rllConsulta3})
    if (l) l->Visible = AVisivel;
}

// Null when no control has this name or when it is not a label, a memo for example. The filling
// routines dereference the result directly, so the names they pass must have been drawn as labels.
rpt::TRLLabel* TfrlDANFeRLRetrato::Valor(const QString& ANome) const {
  return dynamic_cast<rpt::TRLLabel*>(Controle(ANome));
}

// Caches the emitter cells that the filling routines use as members. It must run after the cells
// have been added, since each lookup is dereferenced at once.
void TfrlDANFeRLRetrato::LigarGradeEmitente(Grade& g) {
  rllDadosVariaveis3_Descricao = g.Achar(QStringLiteral("rllDadosVariaveis3"))->titulo;
  rllDadosVariaveis3 = g.Achar(QStringLiteral("rllDadosVariaveis3"))->valor;
  rllNatOperacao = g.Achar(QStringLiteral("rllNatOperacao"))->valor;
  rllInscricaoEstadual = g.Achar(QStringLiteral("rllInscricaoEstadual"))->valor;
  rllInscrEstSubst = g.Achar(QStringLiteral("rllInscrEstSubst"))->valor;
  rllCNPJ = g.Achar(QStringLiteral("rllCNPJ"))->valor;
}

// ==================================================================== blocks

namespace {

// The captions of the blocks' cells by their ids (the tax block's in full
// where the landscape has the room).
struct TituloCelula {
  // The id without "rll" or "rlt" and without a block's prefix, so "Nome" serves both the pickup
  // and the delivery block.
  const char* id;
  const char* titulo;
  // Null where there is no longer wording; titulo is then used even if the long form is asked for.
  const char* longo;
};
const TituloCelula kTitulosCelulas[] = {
    {"DestNome", "NOME / RAZÃO SOCIAL", nullptr},
    {"DestCNPJ", "CNPJ / CPF", nullptr},
    {"Emissao", "DATA DA EMISSÃO", nullptr},
    {"DestEndereco", "ENDEREÇO", nullptr},
    {"DestBairro", "BAIRRO / DISTRITO", nullptr},
    {"DestCEP", "CEP", nullptr},
    {"Saida", "DATA SAÍDA / ENTRADA", nullptr},
    {"DestCidade", "MUNICÍPIO", nullptr},
    {"DestFone", "FONE / FAX", nullptr},
    {"DestUF", "UF", nullptr},
    {"DestIE", "INSCRIÇÃO ESTADUAL", nullptr},
    {"HoraSaida", "HORA DA SAÍDA", nullptr},
    {"Nome", "NOME / RAZÃO SOCIAL", nullptr},
    {"CNPJ", "CNPJ / CPF", nullptr},
    {"IE", "INSCRIÇÃO ESTADUAL", nullptr},
    {"Endereco", "ENDEREÇO", nullptr},
    {"Bairro", "BAIRRO / DISTRITO", nullptr},
    {"CEP", "CEP", nullptr},
    {"Cidade", "MUNICÍPIO", nullptr},
    {"UF", "UF", nullptr},
    {"Fone", "TELEFONE / FAX", nullptr},
    {"FatPagamento", "PAGAMENTO", nullptr},
    {"FatNumero", "NÚMERO", nullptr},
    {"FatValorOriginal", "VALOR ORIGINAL", nullptr},
    {"FatValorDesconto", "VALOR DESCONTO", nullptr},
    {"FatValorLiquido", "VALOR LÍQUIDO", nullptr},
    {"BaseICMS", "BASE DE CÁLCULO DO ICMS", nullptr},
    {"ValorICMS", "VALOR DO ICMS", nullptr},
    {"BaseICMSST", "BASE CÁLC. ICMS SUBST.", "BASE CÁLC. ICMS SUBSTITUIÇÃO"},
    {"ValorICMSST", "VALOR DO ICMS SUBST.", "VALOR DO ICMS SUBSTITUIÇÃO"},
    {"TotalTributos", "VALOR APROX. DOS TRIBUTOS", "VALOR APROXIMADO DOS TRIBUTOS"},
    {"TotalProdutos", "VALOR TOTAL DOS PRODUTOS", nullptr},
    {"ValorFrete", "VALOR DO FRETE", nullptr},
    {"ValorSeguro", "VALOR DO SEGURO", nullptr},
    {"Descontos", "DESCONTO", nullptr},
    {"Acessorias", "OUTRAS DESP. ACESS.", "OUTRAS DESPESAS ACESSÓRIAS"},
    {"ValorIPI", "VALOR DO IPI", nullptr},
    {"TotalNF", "VALOR TOTAL DA NOTA", nullptr},
    {"TransNome", "RAZÃO SOCIAL", nullptr},
    {"TransModFrete", "FRETE POR CONTA", nullptr},
    {"TransCodigoANTT", "CÓDIGO ANTT", nullptr},
    {"TransPlaca", "PLACA DO VEÍCULO", nullptr},
    {"TransUFPlaca", "UF", nullptr},
    {"TransCNPJ", "CNPJ / CPF", nullptr},
    {"TransEndereco", "ENDEREÇO", nullptr},
    {"TransCidade", "MUNICÍPIO", nullptr},
    {"TransUF", "UF", nullptr},
    {"TransIE", "INSCRIÇÃO ESTADUAL", nullptr},
    {"TransQTDE", "QUANTIDADE", nullptr},
    {"TransEspecie", "ESPÉCIE", nullptr},
    {"TransMarca", "MARCA", nullptr},
    {"TransNumeracao", "NUMERAÇÃO", nullptr},
    {"TransPesoBruto", "PESO BRUTO", nullptr},
    {"TransPesoLiq", "PESO LÍQUIDO", nullptr},
    {"ISSQNInscricao", "INSCRIÇÃO MUNICIPAL", nullptr},
    {"ISSQNValorServicos", "VALOR TOTAL DOS SERVIÇOS", nullptr},
    {"ISSQNBaseCalculo", "BASE DE CÁLCULO DO ISSQN", nullptr},
    {"ISSQNValorISSQN", "VALOR DO ISSQN", nullptr},
};

// An id that is not in the table gives an empty caption rather than an error, so a new cell also
// needs an entry above.
QString TituloDaCelula(const char* id, bool longo) {
  for (const TituloCelula& t : kTitulosCelulas)
    if (qstrcmp(t.id, id) == 0) return QString::fromUtf8(longo && t.longo ? t.longo : t.titulo);
  return QString();
}

}  // namespace

// Sets the caller's band pointer as well as returning the grid, so a routine can use its member
// band right after this call. A layout that overrides it changes the frame and title of the blocks
// drawn below without copying their lists of cells.
TfrlDANFeRLRetrato::Grade& TfrlDANFeRLRetrato::AbrirBloco(rpt::TRLBand*& banda, const QString& nome,
                                                          rpt::TRLBandType tipo, const QString& grade,
                                                          const QString& idTitulo, int linhas, const MolduraBloco& m) {
  banda = &RLNFe.AddBand(nome, tipo, m.altura);
  TituloBloco(*banda, QStringLiteral("rllTitulo") + idTitulo, m.titulo);
  return NovaGrade(*banda, grade, 11, linhas);
}

// bordas is one flat list with only the inner edges, row after row; a row of n cells uses n - 1 of
// them. The recipient's rows of 3, 4 and 5 cells thus need 2 + 3 + 4 = 9 edges, and its second row
// takes 380, 540 and 620, giving cells 0-380, 380-540, 540-620 and 620-740.
void TfrlDANFeRLRetrato::ColocarCelulas(Grade& g, const QString& prefixo, const LinhasBloco& linhas,
                                        const std::vector<double>& bordas, bool longos) {
  // Runs on across the rows and is not reset, so one edge missing in an early row shifts the edges
  // of the rows after it.
  size_t borda = 0;
  for (size_t l = 0; l < linhas.size(); ++l) {
    double esq = g.inicioLinhas;
    for (size_t k = 0; k < linhas[l].size(); ++k) {
      const bool ultima = k + 1 == linhas[l].size();
      // The last cell of a row reaches the grid's right side and uses up no edge. With too few
      // edges at() throws; surplus ones are ignored.
      const double dir = ultima ? g.largura : bordas.at(borda++);
      // The prefix goes into the control names only. The caption is looked up with the bare id,
      // which lets two blocks share captions without sharing names.
      const QString id = prefixo + QString::fromLatin1(linhas[l][k]);
      g.Adicionar(QStringLiteral("rlt") + id, QStringLiteral("rll") + id, TituloDaCelula(linhas[l][k], longos),
                  static_cast<int>(l), esq, dir);
      esq = dir;
    }
  }
}

void TfrlDANFeRLRetrato::DesenharDestinatario(const GeometriaBloco& g) {
  const LinhasBloco linhas = {{"DestNome", "DestCNPJ", "Emissao"},
                              {"DestEndereco", "DestBairro", "DestCEP", "Saida"},
                              {"DestCidade", "DestFone", "DestUF", "DestIE", "HoraSaida"}};
  Grade& grade = AbrirBloco(rlbDestinatario, QStringLiteral("rlbDestinatario"), rpt::btTitle, QStringLiteral("rlsDest"),
                            QStringLiteral("Destinatario"), 3, g.moldura);
  ColocarCelulas(grade, QString(), linhas, g.bordas);
}

// p goes into the names of the band, the frame, the title and the cells. PreencherLocal builds the
// same names from the same word, so both calls must pass it with the same spelling.
void TfrlDANFeRLRetrato::DesenharLocal(rpt::TRLBand*& banda, const QString& p, const GeometriaBloco& g) {
  Grade& grade = AbrirBloco(banda, QStringLiteral("rlb") + p, rpt::btTitle, QStringLiteral("rls") + p, p,
                            static_cast<int>(g.linhas.size()), g.moldura);
  ColocarCelulas(grade, p, g.linhas, g.bordas);
}

void TfrlDANFeRLRetrato::DesenharFatura(const GeometriaBloco& g) {
  Grade& grade = AbrirBloco(rlbFatura, QStringLiteral("rlbFatura"), rpt::btTitle, QStringLiteral("rlsFatura"),
                            QStringLiteral("Fatura"), 1, g.moldura);
  ColocarCelulas(grade, QString(),
                 {{"FatPagamento", "FatNumero", "FatValorOriginal", "FatValorDesconto", "FatValorLiquido"}}, g.bordas);
}

void TfrlDANFeRLRetrato::DesenharImposto(const GeometriaBloco& g) {
  Grade& grade = AbrirBloco(rlbImposto, QStringLiteral("rlbImposto"), rpt::btTitle, QStringLiteral("rlsImposto"),
                            QStringLiteral("Imposto"), 2, g.moldura);
  ColocarCelulas(grade, QString(),
                 {{"BaseICMS", "ValorICMS", "BaseICMSST", "ValorICMSST", "TotalTributos", "TotalProdutos"},
                  {"ValorFrete", "ValorSeguro", "Descontos", "Acessorias", "ValorIPI", "TotalNF"}},
                 g.bordas, g.titulosLongos);
  // Besides the look, this matters to AplicarFontesControles, which narrows only left-aligned
  // values.
  for (Celula& c : grade.celulas) c.valor->Alignment = rpt::taRightJustify;
}

void TfrlDANFeRLRetrato::DesenharTransportadora(const GeometriaBloco& g) {
  Grade& grade = AbrirBloco(rlbTransportadora, QStringLiteral("rlbTransportadora"), rpt::btTitle,
                            QStringLiteral("rlsTransp"), QStringLiteral("Transportadora"), 3, g.moldura);
  ColocarCelulas(grade, QString(),
                 {{"TransNome", "TransModFrete", "TransCodigoANTT", "TransPlaca", "TransUFPlaca", "TransCNPJ"},
                  {"TransEndereco", "TransCidade", "TransUF", "TransIE"},
                  {"TransQTDE", "TransEspecie", "TransMarca", "TransNumeracao", "TransPesoBruto", "TransPesoLiq"}},
                 g.bordas);
  // The labels that PreencherTransporte adds for further volumes copy their alignment from these,
  // so setting it here covers those rows too.
  for (const char* n : {"rllTransQTDE", "rllTransPesoBruto", "rllTransPesoLiq"})
    grade.Achar(QString::fromLatin1(n))->valor->Alignment = rpt::taRightJustify;
}

void TfrlDANFeRLRetrato::DesenharISSQN(const GeometriaBloco& g) {
  Grade& grade = AbrirBloco(rlbISSQN, QStringLiteral("rlbISSQN"), rpt::btFooter, QStringLiteral("rlsISSQN"),
                            QStringLiteral("ISSQN"), 1, g.moldura);
  // Page 1 only; the page rules also switch the band off from page 2 on.
  rlbISSQN->Paginas = rpt::pbSomentePrimeira;
  ColocarCelulas(grade, QString(), {{"ISSQNInscricao", "ISSQNValorServicos", "ISSQNBaseCalculo", "ISSQNValorISSQN"}},
                 g.bordas);
  // Starts at 1 because the first cell holds the municipal registration, a text, while the others
  // are amounts.
  for (size_t k = 1; k < grade.celulas.size(); ++k) grade.celulas[k].valor->Alignment = rpt::taRightJustify;
}

// Slots run left to right and then down. base is the number in the first slot's names: duplicates
// start at 1 and payments at 0, and the filling loops count the same way. With four groups and
// base 1, slot s = 5 falls in group 1 of the second row and is named rllNumDup6.
void TfrlDANFeRLRetrato::DesenharVagas(rpt::TRLBand& b, const QString& p, int vagas, int base, bool comVencimento,
                                       const GeometriaVagas& g) {
  // The edges enclose the groups, so five edges make four groups.
  const int grupos = static_cast<int>(g.bordas.size()) - 1;
  for (int gi = 0; gi < grupos; ++gi) {
    const double x = g.bordas[gi];
    if (comVencimento) {
      Rotulo(b, QStringLiteral("rltNumDup%1").arg(gi), QStringLiteral("Nº DUPLICATA"), x + g.margem, g.topoTitulos,
             Fonte(7), kTagTitulo);
      Rotulo(b, QStringLiteral("rltVencDup%1").arg(gi), QStringLiteral("VENC."), x + g.vencimento, g.topoTitulos,
             Fonte(7), kTagTitulo);
      Rotulo(b, QStringLiteral("rltValorDup%1").arg(gi), QStringLiteral("VALOR"), x + g.tituloValor, g.topoTitulos,
             Fonte(7), kTagTitulo);
    } else {
      Rotulo(b, QStringLiteral("rltFormaPag%1").arg(gi), QStringLiteral("DESCRIÇÃO"), x + g.margem, g.topoTitulos,
             Fonte(7), kTagTitulo);
      Rotulo(b, QStringLiteral("rltValorPag%1").arg(gi), QStringLiteral("VALOR"), x + g.tituloValor, g.topoTitulos,
             Fonte(7), kTagTitulo);
    }
    // Dividers are numbered from 1, as the first group has none. AjustarQuadroSlots looks for them
    // under these numbers when the frame grows.
    if (gi > 0) Linha(b, QStringLiteral("rli%1Divisor%2").arg(p).arg(gi), x, g.topoDivisor, x, g.fimDivisor);
  }
  // Each value ends three pixels before its group's right edge.
  for (int s = 0; s < vagas; ++s) {
    const int gi = s % grupos;
    const double x = g.bordas[gi];
    // The value's width is worked out back from this point, so right-aligned amounts end here
    // whatever their left offset. For a first group from 0 to 185 that is 182.
    const double fim = g.bordas[gi + 1] - 3;
    // The integer division gives the row: slots 0 to 3 stay on the first one, slots 4 to 7 go one
    // passo lower.
    const double y = g.topoValores + g.passo * (s / grupos);
    const int n = s + base;
    if (comVencimento) {
      Rotulo(b, QStringLiteral("rllNumDup%1").arg(n), QString(), x + g.margem, y, Fonte(9, true), g.tag,
             rpt::taLeftJustify, g.larguraNumero);
      Rotulo(b, QStringLiteral("rllVencDup%1").arg(n), QString(), x + g.vencimento, y, Fonte(9, true), g.tag,
             rpt::taLeftJustify, g.larguraVencimento);
      Rotulo(b, QStringLiteral("rllValorDup%1").arg(n), QString(), x + g.valorDuplicata, y, Fonte(9, true), g.tag,
             rpt::taRightJustify, fim - x - g.valorDuplicata);
    } else {
      Rotulo(b, QStringLiteral("rllFormaPag%1").arg(n), QString(), x + g.margem, y, Fonte(9, true), g.tag,
             rpt::taLeftJustify, 120);
      Rotulo(b, QStringLiteral("rllValorPag%1").arg(n), QString(), x + g.valorPagamento, y, Fonte(9, true), g.tag,
             rpt::taRightJustify, fim - x - g.valorPagamento);
    }
  }
}

// The boxes differ between layouts only in the numbers of g; the controls and their names are the
// same, so the filling code need not know which layout drew them.
void TfrlDANFeRLRetrato::DesenharCaixaDANFE(rpt::TRLBand& b, const GeometriaCaixaDANFE& g) {
  Quadro(b, QStringLiteral("rliDANFE"), g.esquerda, 0, g.largura, g.altura);
  rllDANFE = &Rotulo(b, QStringLiteral("rllDANFE"), QStringLiteral("DANFE"), g.esquerda, g.topoDANFE, Fonte(16, true), 0,
                     rpt::taCenter, g.largura);
  rllDocumento1 = &Rotulo(b, QStringLiteral("rllDocumento1"), QStringLiteral("DOCUMENTO AUXILIAR DA"), g.esquerda,
                          g.topoDocumento1, Fonte(9, true), 0, rpt::taCenter, g.largura);
  rllDocumento2 = &Rotulo(b, QStringLiteral("rllDocumento2"), QStringLiteral("NOTA FISCAL ELETRÔNICA"), g.esquerda,
                          g.topoDocumento2, Fonte(9, true), 0, rpt::taCenter, g.largura);
  rllTipoEntrada = &Rotulo(b, QStringLiteral("rllTipoEntrada"), QStringLiteral("0 - ENTRADA"), g.esquerdaTipo,
                           g.topoEntrada, Fonte(g.pixelsTipo), 0);
  rllTipoSaida = &Rotulo(b, QStringLiteral("rllTipoSaida"), QStringLiteral("1 - SAÍDA"), g.esquerdaTipo, g.topoSaida,
                         Fonte(g.pixelsTipo), 0);
  rliTipoEntrada = &Quadro(b, QStringLiteral("rliTipoEntrada"), g.esquerdaCaixa, g.topoCaixa, 25, 25);
  // As wide as the box drawn just above and centred, so the digit 0 or 1 lands in the middle of
  // it.
  rllEntradaSaida = &Rotulo(b, QStringLiteral("rllEntradaSaida"), QString(), g.esquerdaCaixa, g.topoTipo,
                            Fonte(16, true), 0, rpt::taCenter, 25);
  rllNumNF1 = &Rotulo(b, QStringLiteral("rllNumNF1"), QString(), g.esquerda, g.topoNumero, Fonte(12, true), 0,
                      rpt::taCenter, g.largura);
  rllSERIE1 = &Rotulo(b, QStringLiteral("rllSERIE1"), QString(), g.esquerda, g.topoSerie, Fonte(12, g.serieNegrito), 0,
                      rpt::taCenter, g.largura);
  rliPagina = &b.Add<rpt::TRLSystemInfo>(QStringLiteral("rliPagina"));
  rliPagina->Caption = g.paginaTexto;
  rliPagina->Info = rpt::itPageNumber;
  rliPagina->Font = Fonte(g.pixelsPagina, true);
  // Right-justified so that the current page number ends next to the last-page control, and the
  // two read as one text.
  rliPagina->Alignment = rpt::taRightJustify;
  if (g.paginaAutoSize) rliPagina->AutoSize = true;
  rliPagina->SetBounds(g.esquerdaPagina, g.topoPagina, g.larguraPagina, AlturaFonte(rliPagina->Font));
  rliUltimaPagina = &b.Add<rpt::TRLSystemInfo>(QStringLiteral("rliUltimaPagina"));
  rliUltimaPagina->Caption = QStringLiteral("/");
  rliUltimaPagina->Info = rpt::itLastPageNumber;
  rliUltimaPagina->Font = Fonte(g.pixelsPagina, true);
  if (g.paginaAutoSize) rliUltimaPagina->AutoSize = true;
  rliUltimaPagina->SetBounds(g.esquerdaUltima, g.topoPagina, 40, AlturaFonte(rliUltimaPagina->Font));
}

// Both bands are column headers and therefore print above the items. AlturaAcimaDosItens counts
// them while they are visible, so showing one also moves the watermark.
void TfrlDANFeRLRetrato::DesenharMarcas(const GeometriaMarcas& g) {
  rlbCancelada = &RLNFe.AddBand(QStringLiteral("rlbCancelada"), rpt::btColumnHeader, g.alturaCancelada);
  rllCancelada = &Rotulo(*rlbCancelada, QStringLiteral("rllCancelada"), QStringLiteral("NF-e CANCELADA"), 0,
                         g.topoCancelada, Fonte(g.pixelsCancelada, true), 0, rpt::taCenter, g.largura);
  // The cancelled text takes the given colour in both cases. The contingency text takes it only
  // together with a background and otherwise keeps the colour of its font.
  rllCancelada->Font.Color = g.texto;
  if (g.comFundo) rllCancelada->Color = g.fundo;
  rlbAvisoContingencia = &RLNFe.AddBand(QStringLiteral("rlbAvisoContingencia"), rpt::btColumnHeader, g.alturaContingencia);
  rllContingencia = &Rotulo(*rlbAvisoContingencia, QStringLiteral("rllContingencia"), QString(), 0, g.topoContingencia,
                            Fonte(g.pixelsContingencia, true), 0, rpt::taCenter, g.largura);
  if (g.comFundo) {
    rllContingencia->Font.Color = g.texto;
    rllContingencia->Color = g.fundo;
  }
  // The caption is a placeholder; PreencherCabecalho replaces it when the document carries both a
  // contingency time and a reason.
  rllDadosContingencia =
      &Rotulo(*rlbAvisoContingencia, QStringLiteral("rllDadosContingencia"),
              QStringLiteral("Data / Hora da entrada em contingência: 00/00/0000 00:00:00  Motivo: "), 0, g.topoDados,
              Fonte(9), 0, rpt::taCenter, g.largura);
}

// Item columns: their ids, titles and default left edges.
const std::vector<ColunaItem> kColunasItens =
    ColunasItens({{"Codigo", 3}, {"Descricao", 56}, {"NCM", 244}, {"CST", 284}, {"CFOP", 308}, {"Unidade", 331},
                  {"Quantidade", 359}, {"ValorUnitario", 405}, {"ValorTotal", 455}, {"Desconto", 509, "DESCONTO"},
                  {"BaseICMS", 556}, {"ValorICMS", 611}, {"ValorIPI", 652}, {"AliqICMS", 692}, {"AliqIPI", 716}});
// Defined after kColunasItens on purpose: within one source file such objects are initialised from
// top to bottom, and the size must be read from the finished list.
const int kNumColunas = static_cast<int>(kColunasItens.size());

// ==================================================================== design

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato() {
  // While a base constructor runs, virtual calls reach the base versions, so this path draws the
  // portrait's own blocks whatever the final type is.
  Desenhar();
  LigarRelatorio();
}

// For derived layouts. It draws nothing, so a derived constructor can do the drawing at a point
// where its own overrides are in force.
TfrlDANFeRLRetrato::TfrlDANFeRLRetrato(SemDesenho) {}

TfrlDANFeRLRetrato::~TfrlDANFeRLRetrato() = default;

// Each call appends its bands to RLNFe.Itens. Footers print in that order, so DesenharRodape
// adding the ISSQN block before the additional data decides which of the two stands higher.
void TfrlDANFeRLRetrato::Desenhar() {
  DesenharCanhoto();
  DesenharEmitente();

  DesenharDestinatario({.moldura = {.altura = 104, .titulo = QStringLiteral("DESTINATÁRIO / REMETENTE")},
                        .bordas = {470, 620, 380, 540, 620, 300, 440, 470, 620}});
  const LinhasBloco locais = {{"Nome", "CNPJ", "IE"}, {"Endereco", "Bairro", "CEP"}, {"Cidade", "UF", "Fone"}};
  // The tuples hold the addresses of the band members because the drawing has to write the new
  // band into them; they are still null at this point.
  for (const auto& [banda, p, titulo] :
       {std::tuple{&rlbRetirada, "Retirada", "INFORMAÇÕES DO LOCAL DE RETIRADA"},
        std::tuple{&rlbEntrega, "Entrega", "INFORMAÇÕES DO LOCAL DE ENTREGA"}})
    DesenharLocal(*banda, QString::fromLatin1(p),
                  {.moldura = {.altura = 104, .titulo = QString::fromUtf8(titulo)},
                   .bordas = {470, 620, 380, 620, 470, 520},
                   .linhas = locais});
  DesenharFatura({.moldura = {.altura = 44, .titulo = QStringLiteral("FATURA")}, .bordas = {262, 437, 539, 650}});

  // Duplicates and payments: slots of four per row.
  const GeometriaVagas vagas{{0, kLargura / 4, kLargura / 2, 3 * kLargura / 4, kLargura},
                             12, 11, 38, 21, 13, 2, 70, 145, 134, 124, 66, 64, kTagValor};
  // Drawn for a single row of slots: a frame of 27 in a band of 44. AjustarQuadroSlots enlarges
  // both to the number of rows in use.
  rlbDuplicatas = &RLNFe.AddBand(QStringLiteral("rlbDuplicatas"), rpt::btTitle, 44);
  TituloBloco(*rlbDuplicatas, QStringLiteral("rllTituloDuplicatas"), QStringLiteral("DUPLICATAS"));
  Quadro(*rlbDuplicatas, QStringLiteral("rlsQuadroDuplicatas"), 0, 11, kLargura, 27);
  // Sixty slots make fifteen rows of four, numbered from 1. PreencherDuplicatas passes the same 60
  // and looks up each name, so the two numbers must change together.
  DesenharVagas(*rlbDuplicatas, QStringLiteral("Dup"), 60, 1, true, vagas);
  rlbPagamento = &RLNFe.AddBand(QStringLiteral("rlbPagamento"), rpt::btTitle, 44);
  TituloBloco(*rlbPagamento, QStringLiteral("rllTituloPagamento"), QStringLiteral("PAGAMENTO"));
  Quadro(*rlbPagamento, QStringLiteral("rlsQuadroPagamento"), 0, 11, kLargura, 27);
  // Sixteen slots in four rows, numbered from 0; the count must match the one in
  // PreencherPagamentos.
  DesenharVagas(*rlbPagamento, QStringLiteral("Pag"), 16, 0, false, vagas);

  DesenharImposto({.moldura = {.altura = 74, .titulo = QStringLiteral("CÁLCULO DO IMPOSTO")},
                   .bordas = {112, 228, 344, 460, 600, 124, 248, 372, 496, 620}});
  DesenharTransportadora({.moldura = {.altura = 104, .titulo = QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS")},
                          .bordas = {260, 390, 480, 560, 590, 340, 560, 590, 80, 220, 360, 480, 610}});
  DesenharMarcas({34, 2, 26, 28, 2, 11, 15, kLargura, QColor(0x80, 0x80, 0x80)});

  DesenharItens();
  DesenharRodape();
}

// Draws two alternative stubs, the plain one and the one with a bar code, and the divider that
// goes with either. PosicionarCanhoto later shows one of them and moves it where the settings say.
void TfrlDANFeRLRetrato::DesenharCanhoto() {
  rlbCanhoto = &RLNFe.AddBand(QStringLiteral("rlbCanhoto"), rpt::btHeader, 52);
  rlbCanhoto->Paginas = rpt::pbSomentePrimeira;
  auto& b = *rlbCanhoto;
  Quadro(b, QStringLiteral("rliCanhoto"), 0, 0, kLargura, 50);
  // The %s is a marker that PreencherEmitente replaces with the emitter's name; without it the
  // name would not appear in the receipt text.
  rllRecebemosDe = &Rotulo(b, QStringLiteral("rllRecebemosDe"),
                           QStringLiteral("RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO"),
                           3, 2, Fonte(7), kTagCanhoto, rpt::taLeftJustify, 604);
  rllResumo = &Rotulo(b, QStringLiteral("rllResumo"), QString(), 3, 13, Fonte(7, true), 0, rpt::taLeftJustify, 604);
  // This line and the three controls after it assume a summary line above them. PrepararRelatorio
  // moves them up by ten pixels when the summary is off.
  rliCanhoto1 = &Linha(b, QStringLiteral("rliCanhoto1"), 0, 25, 610, 25);
  rliCanhoto2 = &Linha(b, QStringLiteral("rliCanhoto2"), 120, 25, 120, 50);
  rllDataRecebimento = &Rotulo(b, QStringLiteral("rllDataRecebimento"), QStringLiteral("DATA DE RECEBIMENTO"), 3, 26,
                               Fonte(7), kTagTitulo);
  rllIdentificacao = &Rotulo(b, QStringLiteral("rllIdentificacao"),
                             QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), 123, 26, Fonte(7), kTagTitulo);
  Linha(b, QStringLiteral("rliCanhoto3"), 610, 0, 610, 50);
  rllNFe = &Rotulo(b, QStringLiteral("rllNFe"), QStringLiteral("NF-e"), 610, 4, Fonte(14, true), 0, rpt::taCenter,
                   130);
  rllNumNF0 = &Rotulo(b, QStringLiteral("rllNumNF0"), QString(), 610, 22, Fonte(10, true), 0, rpt::taCenter, 130);
  rllSERIE0 = &Rotulo(b, QStringLiteral("rllSERIE0"), QString(), 610, 35, Fonte(10, true), 0, rpt::taCenter, 130);

  rlbCanhotoBarra = &RLNFe.AddBand(QStringLiteral("rlbCanhotoBarra"), rpt::btHeader, 85);
  rlbCanhotoBarra->Paginas = rpt::pbSomentePrimeira;
  auto& cb = *rlbCanhotoBarra;
  Quadro(cb, QStringLiteral("rliCanhotoBarra"), 0, 0, kLargura, 83);
  // The tag gives the texts of this stub the size set for the additional data. For this label and
  // the summary PosicionarCanhoto afterwards copies the fonts of the plain stub.
  rllRecebemosDeBarra = &Rotulo(cb, QStringLiteral("rllRecebemosDeBarra"), QString(), 3, 2, Fonte(7),
                                kTagDadosAdicionais, rpt::taLeftJustify, 734);
  rllResumoBarra = &Rotulo(cb, QStringLiteral("rllResumoBarra"), QString(), 3, 13, Fonte(7, true), kTagDadosAdicionais,
                           rpt::taLeftJustify, 734);
  rlbCodigoBarrasCanhoto = &cb.Add<rpt::TRLBarcode>(QStringLiteral("rlbCodigoBarrasCanhoto"));
  rlbCodigoBarrasCanhoto->BarcodeType = rpt::TRLBarcode::bcCode128C;
  rlbCodigoBarrasCanhoto->SetBounds(3, 26, 300, 34);
  rllNFeBarra = &Rotulo(cb, QStringLiteral("rllNFeBarra"), QString(), 320, 30, Fonte(11, true), kTagDadosAdicionais,
                        rpt::taLeftJustify, 410);
  Rotulo(cb, QStringLiteral("rllDataRecebimentoBarra"), QStringLiteral("DATA DE RECEBIMENTO"), 320, 50, Fonte(7),
         kTagDadosAdicionais);
  Rotulo(cb, QStringLiteral("rllIdentificacaoBarra"), QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), 450,
         50, Fonte(7), kTagDadosAdicionais);
  // Off until PosicionarCanhoto picks this stub, so that two are not printed.
  rlbCanhotoBarra->Visible = false;

  // A band of its own, so that it can follow whichever stub is used to the head or the foot of the
  // page.
  rlbDivisaoRecibo = &RLNFe.AddBand(QStringLiteral("rlbDivisaoRecibo"), rpt::btHeader, 12);
  rlbDivisaoRecibo->Paginas = rpt::pbSomentePrimeira;
  auto& div = Linha(*rlbDivisaoRecibo, QStringLiteral("rliDivisao"), 0, 6, kLargura, 6);
  div.PenColor = QColor(0x80, 0x80, 0x80);
}

void TfrlDANFeRLRetrato::DesenharEmitente() {
  rlbEmitente = &RLNFe.AddBand(QStringLiteral("rlbEmitente"), rpt::btHeader, 176);
  auto& b = *rlbEmitente;
  Quadro(b, QStringLiteral("rliEmitente"), 0, 0, 300, 112);
  rllTituloEmitente = &Rotulo(b, QStringLiteral("rllTituloEmitente"), QStringLiteral("IDENTIFICAÇAO DO EMITENTE"), 3,
                              1, Fonte(7), kTagTitulo);
  rliLogo = &b.Add<rpt::TRLImage>(QStringLiteral("rliLogo"));
  rliLogo->SetBounds(4, 14, 92, 92);
  rliLogo->Scaled = true;
  rliLogo->Center = true;
  rlmEmitente = &Memo(b, QStringLiteral("rlmEmitente"), 100, 14, 196, 26, Fonte(13, true), kTagRazaoSocial,
                      rpt::taCenter);
  // The height is set by code: PreencherEmitente places the address by this memo's top and height.
  rlmEmitente->AutoSize = false;
  rlmEndereco = &Memo(b, QStringLiteral("rlmEndereco"), 100, 42, 196, 55, Fonte(9), 0, rpt::taCenter);
  rlmEndereco->AutoSize = false;

  DesenharCaixaDANFE(b, {300, 120, 112, 4, 24, 34, 48, 59, 47, 50, 75, 88, 99, 308, 9, 384, true,
                         QStringLiteral("fl. "), 10, 300, 360, 60, true});

  // The key box's frame and its two rules are kept in a list, because OcultarPreImpressos switches
  // them off through it rather than by name.
  fLinhasChave.push_back(&Quadro(b, QStringLiteral("rliChave"), 420, 0, 320, 112));
  // The bar code is drawn over the red status label.
  rllStatus = &Rotulo(b, QStringLiteral("rllStatus"), QString(), 420, 12, Fonte(12, true), 0, rpt::taCenter, 320);
  rllStatus->Font.Color = Qt::red;
  rlbCodigoBarras = &b.Add<rpt::TRLBarcode>(QStringLiteral("rlbCodigoBarras"));
  rlbCodigoBarras->BarcodeType = rpt::TRLBarcode::bcCode128C;
  rlbCodigoBarras->SetBounds(440, 4, 280, 34);
  fLinhasChave.push_back(&Linha(b, QStringLiteral("rliChave1"), 420, 40, kLargura, 40));
  rllChave = &Rotulo(b, QStringLiteral("rllChave"), QStringLiteral("CHAVE DE ACESSO"), 423, 41, Fonte(7), kTagTitulo);
  rllChaveAcesso = &Rotulo(b, QStringLiteral("rllChaveAcesso"), QString(), 420, 50, Fonte(11, true), 0, rpt::taCenter, 320);
  fLinhasChave.push_back(&Linha(b, QStringLiteral("rliChave2"), 420, 64, kLargura, 64));
  rllConsulta1 = &Rotulo(b, QStringLiteral("rllConsulta1"),
                         QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"), 420, 68, Fonte(9),
                         kTagConsulta, rpt::taCenter, 320);
  rllConsulta2 = &Rotulo(b, QStringLiteral("rllConsulta2"), QStringLiteral("www.nfe.fazenda.gov.br/portal"), 420, 80,
                         Fonte(9), kTagConsulta, rpt::taCenter, 320);
  rllConsulta3 = &Rotulo(b, QStringLiteral("rllConsulta3"), QStringLiteral("ou no site da Sefaz Autorizadora"), 420, 92,
                         Fonte(9), kTagConsulta, rpt::taCenter, 320);
  // Takes up the same area as the three consultation lines. PreencherCabecalho shows it only for
  // the two emission types in which those lines stay hidden.
  rlbCodigoBarrasFS_DA = &b.Add<rpt::TRLBarcode>(QStringLiteral("rlbCodigoBarrasFS_DA"));
  rlbCodigoBarrasFS_DA->BarcodeType = rpt::TRLBarcode::bcCode128C;
  rlbCodigoBarrasFS_DA->SetBounds(440, 70, 280, 38);
  rlbCodigoBarrasFS_DA->Visible = false;

  // Starts at 112, the bottom of the boxes above, with no title strip between them.
  Grade& g = NovaGrade(b, QStringLiteral("rlsEmitente"), 112, 2);
  g.Adicionar("rltNatOperacao", "rllNatOperacao", QStringLiteral("NATUREZA DE OPERAÇÃO"), 0, 0, 420);
  g.Adicionar("rllDadosVariaveis3_Descricao", "rllDadosVariaveis3", QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"),
              0, 420, kLargura);
  g.Adicionar("rltInscricaoEstadual", "rllInscricaoEstadual", QStringLiteral("INSCRIÇÃO ESTADUAL"), 1, 0, 247);
  g.Adicionar("rltInscrEstSubst", "rllInscrEstSubst", QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIB."), 1, 247,
              494);
  g.Adicionar("rltCNPJ", "rllCNPJ", QStringLiteral("CNPJ / CPF"), 1, 494, kLargura);
  // Must follow the last Adicionar, since it looks up the cells added above.
  LigarGradeEmitente(g);

  // Page rules: from page 2 on the blocks of the first page stay off and the
  // item titles say they continue.
  rlbEmitente->BeforePrint = [this](bool&) { AplicarRegrasDaPagina(); };
}

// Counts pages by the printing of the emitter band, a header on each page, so that band must keep
// this hook. IniciarPreparacao sets the counter to 0: the first call makes it 1 and returns false,
// later calls return true, which lets a caller add rules of its own for the following pages.
bool TfrlDANFeRLRetrato::AplicarRegrasDaPagina() {
  ++fPagina;
  if (fPagina <= 1) return false;
  rlbISSQN->Visible = false;
  rlbDadosAdicionais->Visible = false;
  // Without items there is nothing to continue, so a page that holds only the additional data's
  // continuation gets no item titles.
  rlbCabecalhoItens->Visible = fpQuantItens > 0;
  rllTituloItens->Caption = QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
  return true;
}

// The watermark sits in the item titles' band: on page 1 its middle halfway
// between those titles and the additional data at the foot, later 300
// pixels from the top of the page.
double TfrlDANFeRLRetrato::AlturaAcimaDosItens(double* ARodape) const {
  // A hidden band takes no room on the page and counts as 0, so visibility has to be settled
  // before this is called.
  auto altura = [](const rpt::TRLBand* b) { return b && b->Visible ? b->AlturaMedida() : 0.0; };
  const bool primeira = fPagina <= 1;
  // Adds up from the top edge of the paper, so the result is a position on the page and not only a
  // sum of bands.
  double acima = rpt::MmParaPixels(RLNFe.MarginTop);
  double rodape = 0;
  for (const auto& i : RLNFe.Itens) {
    const rpt::TRLBand* b = i.banda.get();
    // The item titles' own band is left out: the result is where that band begins, and its
    // children are placed from there.
    if (!b || b == rlbCabecalhoItens) continue;
    // A first-page band passes on page 1 (true == true) and fails later (true == false). A band
    // that is for neither all pages nor the first passes only from page 2 on.
    const bool nestaPagina = b->Paginas == rpt::pbTodas || (b->Paginas == rpt::pbSomentePrimeira) == primeira;
    if (!nestaPagina) continue;
    // Title bands print once, at the start of the report, so they push the items down on page 1
    // only.
    if (b->BandType == rpt::btHeader || b->BandType == rpt::btColumnHeader ||
        (primeira && b->BandType == rpt::btTitle))
      acima += altura(b);
    else if (b->BandType == rpt::btFooter)
      rodape += altura(b);
  }
  // The footer total is optional; a caller interested only in the height above can leave the
  // pointer null.
  if (ARodape) *ARodape = rodape;
  return acima;
}

// Top counts from the item titles' band, which starts at a different height on each kind of page,
// so page positions are turned into band positions by subtracting acima.
void TfrlDANFeRLRetrato::PosicionarMarcaDagua() {
  const bool primeira = fPagina <= 1;
  double rodape = 0;
  const double acima = AlturaAcimaDosItens(&rodape);
  if (!primeira) {
    // With 180 pixels of bands above the titles the picture gets Top 120, which is 300 on the
    // page.
    rliMarcaDagua->Top = 300 - acima;
    return;
  }
  // The lower limit of the items' area: the page without its bottom margin and the footers.
  const double fundo = RLNFe.PageHeight - rpt::MmParaPixels(RLNFe.MarginBottom) - rodape;
  // With fundo 1000, acima 400 and the picture 234 high this gives 300 - 117 = 183: on the page it
  // covers 583 to 817, and its middle is at 700, halfway between 400 and 1000.
  rliMarcaDagua->Top = (fundo - acima) / 2 - rliMarcaDagua->Height / 2;
}

void TfrlDANFeRLRetrato::DesenharItens() {
  rlbCabecalhoItens = &RLNFe.AddBand(QStringLiteral("rlbCabecalhoItens"), rpt::btColumnHeader, 34);
  auto& h = *rlbCabecalhoItens;
  rllTituloItens = &TituloBloco(h, QStringLiteral("rllTituloItens"), QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"));
  rliMarcaDagua = &h.Add<rpt::TRLImage>(QStringLiteral("rliMarcaDagua"));
  rliMarcaDagua->SetBounds((kLargura - 327) / 2, 200, 327, 234);
  rliMarcaDagua->Scaled = true;
  rliMarcaDagua->Center = true;
  rliMarcaDagua->Visible = false;
  // Placed anew each time the band prints, because the heights above it change after page 1. The
  // emitter header has by then advanced fPagina for this page.
  rlbCabecalhoItens->BeforePrint = [this](bool&) {
    if (rliMarcaDagua->Visible) PosicionarMarcaDagua();
  };
  auto& faixa = Quadro(h, QStringLiteral("rlsFaixaItens"), 0, 11, kLargura, 22);
  faixa.BrushColor = kCinza;

  subItens = &RLNFe.AddSubDetail(QStringLiteral("subItens"));
  rlbItens = &subItens->AddBand(QStringLiteral("rlbItens"), rpt::btDetail, 12);
  auto& d = *rlbItens;
  // The background for alternate rows, the first control of the row so that lines and texts come
  // after it. PreencherItem switches it on row by row.
  auto& fundo = Quadro(d, QStringLiteral("rlsFundoItem"), 0, 0, kLargura, 12);
  fundo.PenColor = fpCorDestaqueProdutos;
  fundo.BrushColor = fpCorDestaqueProdutos;
  fundo.Visible = false;

  // One pass draws the title, the value and the left line of a column in both bands, so they start
  // out aligned. AjustarColunasItens later moves them together by the same names.
  for (int i = 0; i < kNumColunas; ++i) {
    const auto& c = kColunasItens[i];
    const QString id = QString::fromLatin1(c.id);
    const double esq = c.esquerda;
    // A column ends two pixels before the next one's text, exactly where the next one's line
    // stands. "Codigo" starts at 3 and "Descricao" at 56, so the first ends at 54 with a title 50
    // and a value 49 wide.
    const double dir = i + 1 < kNumColunas ? kColunasItens[i + 1].esquerda - 2 : kLargura;
    auto& t = Memo(h, QStringLiteral("rlsTit") + id, esq, 12, dir - esq - 1, 21, Fonte(7), 0, rpt::taCenter);
    t.AutoSize = false;
    t.WordWrap = false;  // titles break where their text says
    t.SetText(QString::fromUtf8(c.titulo));
    // The first column gets no line of its own; rliTitEsquerda and rliItemEsquerda close the left
    // side. Lookups of its line therefore find nothing, and the code that moves columns tests for
    // that.
    if (i > 0) {
      Linha(h, QStringLiteral("rliTit") + id, esq - 2, 11, esq - 2, 33);
      Linha(d, QStringLiteral("rli") + id, esq - 2, 0, esq - 2, 12);
    }
    // Code, description, unit, quantity and unit value grow with their text.
    const bool cresce = i <= 1 || (i >= 5 && i <= 7);
    rpt::TRLCustomControl* v;
    // Growing columns are memos and the others labels. PreencherItem must ask for each with memo()
    // or rot() to match, because those use an unchecked cast.
    if (cresce) {
      auto& m = Memo(d, QStringLiteral("rll") + id, esq, 1, dir - esq - 2, 10, Fonte(8), kTagItem, c.alinhamento);
      v = &m;
    } else {
      v = &Rotulo(d, QStringLiteral("rll") + id, QString(), esq, 1, Fonte(8), kTagItem, c.alinhamento,
                  dir - esq - 2);
    }
    (void)v;
  }
  Linha(d, QStringLiteral("rliItemEsquerda"), 0, 0, 0, 12);
  Linha(d, QStringLiteral("rliItemDireita"), kLargura, 0, kLargura, 12);
  Linha(d, QStringLiteral("rliItemBase"), 0, 12, kLargura, 12);
  Linha(h, QStringLiteral("rliTitEsquerda"), 0, 11, 0, 33);
  // One caption over both rates.
  Rotulo(h, QStringLiteral("rlsTitAliquotas"), QStringLiteral("ALÍQUOTAS"), 690, 13, Fonte(7), 0, rpt::taCenter, 50);

  DesenharInformacoesItem(kLargura);
  // Runs before each row prints and reads fpItemAtual, which OnNeedData has just set.
  rlbItens->BeforePrint = [this](bool&) { PreencherItem(); };
  rlbInformacoesAdicionais->BeforePrint = [this](bool& PrintIt) { PrepararInformacoesItem(PrintIt); };

  DesenharContinuacao(kLargura, 673);
}

// The band is a summary, so it comes after the last item. The widths are parameters so that a
// wider layout can use the same drawing.
void TfrlDANFeRLRetrato::DesenharContinuacao(double ALargura, double ALarguraMemo) {
  rlbContinuacaoInformacoesComplementares =
      &RLNFe.AddBand(QStringLiteral("rlbContinuacaoInformacoesComplementares"), rpt::btSummary, 40);
  rlmContinuacaoDadosAdicionais =
      &DesenharContinuacaoDadosAdicionais(*rlbContinuacaoInformacoesComplementares, ALargura, ALarguraMemo);
}

void TfrlDANFeRLRetrato::DesenharRodape() {
  DesenharISSQN({.moldura = {.altura = 44, .titulo = QStringLiteral("CÁLCULO DO ISSQN")}, .bordas = {185, 370, 555}});

  rlbDadosAdicionais = &RLNFe.AddBand(QStringLiteral("rlbDadosAdicionais"), rpt::btFooter, 160);
  rlbDadosAdicionais->Paginas = rpt::pbSomentePrimeira;
  // Keeps the block at the foot of the page even when the items end far above it.
  rlbDadosAdicionais->AlignToBottom = true;
  auto& b = *rlbDadosAdicionais;
  TituloBloco(b, QStringLiteral("rllTituloDadosAdicionais"), QStringLiteral("DADOS ADICIONAIS"));
  Quadro(b, QStringLiteral("rliDadosAdicionais"), 0, 11, kLargura, 134);
  // Runs from 11 to 145, the top and bottom of the frame. CrescerDadosAdicionais keeps the two
  // equal when the frame grows.
  Linha(b, QStringLiteral("rliDadosAdicionais1"), 465, 11, 465, 145);
  LigarCamposDadosAdicionais(DesenharCamposDadosAdicionais(b, {12, 22, 120, 3, 458, 468, 261, 60, 18, kLargura, 147, 440, 300}));
}

void TfrlDANFeRLRetrato::LigarCamposDadosAdicionais(const CamposDadosAdicionais& ACampos) {
  rlmDadosAdicionais = ACampos.dados;
  rlmDadosAdicionaisAuxiliar = ACampos.auxiliar;
  rlmReservadoFisco = ACampos.fisco;
  rllMsgTeste = ACampos.msgTeste;
  rllUsuario = ACampos.usuario;
  rllSistema = ACampos.sistema;
}

// The line of the item's additional information under its row, and the
// items' record loop.
void TfrlDANFeRLRetrato::DesenharInformacoesItem(double ALargura) {
  // Belongs to the same subdetail as the item row, so each record prints its row and then, if the
  // hook allows it, this text.
  rlbInformacoesAdicionais = &subItens->AddBand(QStringLiteral("rlbInformacoesAdicionais"), rpt::btDetail, 12);
  auto& ia = *rlbInformacoesAdicionais;
  Memo(ia, QStringLiteral("rlmInfAdProd"), 3, 1, ALargura - 6, 10, Fonte(8), kTagItem);
  Linha(ia, QStringLiteral("rliInfAdEsquerda"), 0, 0, 0, 12);
  Linha(ia, QStringLiteral("rliInfAdDireita"), ALargura, 0, ALargura, 12);
  Linha(ia, QStringLiteral("rliInfAdBase"), 0, 12, ALargura, 12);
  // Hands out the records. With two items it sets fpItemAtual to 0, then to 1, then returns false
  // and leaves it at 1. fpQuantItens is set at the end of the preparation; before that the loop
  // has no valid count.
  subItens->OnNeedData = [this] {
    if (fNumItem >= fpQuantItens) return false;
    // fNumItem is the next record and fpItemAtual the one being printed; the row hooks must use
    // the latter.
    fpItemAtual = fNumItem++;
    return true;
  };
}

// The item's additional information, when it prints apart; the band and its
// lines as high as the text.
void TfrlDANFeRLRetrato::PrepararInformacoesItem(bool& PrintIt) {
  auto* m = static_cast<rpt::TRLMemo*>(rlbInformacoesAdicionais->FindControl(QStringLiteral("rlmInfAdProd")));
  QString t;
  // The index is checked so that a hook running without a document or beyond the last item prints
  // an empty text.
  if (fpNFe && fpItemAtual < fpNFe->Det.Count())
    t = fpNFe->Det.Items(fpItemAtual).infAdProd.trimmed().replace(QLatin1Char(';'), QString::fromUtf16(kQuebraLinha));
  m->SetText(t);
  // The text prints here only in the mode that sets it apart from the description. An empty one
  // suppresses the band, so the item leaves no blank line.
  PrintIt = !t.isEmpty() && fpDANFe->ExibeInforAdicProduto == infSeparadamente;
  // Measured after SetText, since the height depends on how the new text wraps. The two extra
  // pixels keep the base line clear of the letters.
  const double alt = m->AlturaMedida() + 2;
  for (const char* n : {"rliInfAdEsquerda", "rliInfAdDireita"})
    rlbInformacoesAdicionais->FindControl(QString::fromLatin1(n))->Height = alt;
  rlbInformacoesAdicionais->FindControl(QStringLiteral("rliInfAdBase"))->Top = alt;
  rlbInformacoesAdicionais->Height = alt;
}

// ==================================================================== preparation

int TfrlDANFeRLRetrato::AlturaQuadroVagas(int quantidade, int porLinha, int passo) {
  // Division rounded up, with at least one row: 5 slots at 4 per row give (5 + 3) / 4 = 2 rows,
  // and 0 slots count as 1.
  const int linhas = (std::max(quantidade, 1) + porLinha - 1) / porLinha;
  // 27 holds the captions and the first row, and each further row adds the step: two rows 13 apart
  // give 40, the full fifteen rows give 209.
  return 27 + passo * (linhas - 1);
}

int TfrlDANFeRLRetrato::CalcularAlturaQuadro(int AQuantidade) { return AlturaQuadroVagas(AQuantidade, 4, 13); }

// Setting PrintIt to false stops the report when the document or the settings are missing. The
// routines called from here rely on that and use both pointers without a test.
void TfrlDANFeRLRetrato::RLNFeBeforePrint(bool& PrintIt) {
  PrintIt = fpNFe && fpDANFe;
  if (!PrintIt) return;
  PrepararRelatorio();
  RLNFe.Title = txt::ApenasDigitos(fpNFe->infNFe.ID);
  // Has to follow the preparation, which also sets the places of the name and address.
  // PreencherEmitente leaves the address where it is in this mode, and these bounds then put logo,
  // name and address below one another.
  if (fpDANFe->LogoemCima) {
    rliLogo->SetBounds(8, 16, 258, 42);
    rlmEmitente->SetBounds(8, 58, 255, 28);
    rlmEndereco->SetBounds(8, 80, 255, 25);
  }
}

// Puts both counters back to zero, so that a new preparation starts at the first item and the
// first page. The result tells whether a logo was loaded.
bool TfrlDANFeRLRetrato::IniciarPreparacao() {
  fNumItem = 0;
  fPagina = 0;
  TDFeReportFortes::AjustarMargem(RLNFe, *fpDANFe);
  rlbCancelada->Visible = false;
  const bool temLogo = TDFeReportFortes::CarregarLogo(*rliLogo, fpDANFe->Logo);
  rliLogo->Visible = temLogo;
  return temLogo;
}

// The numbered steps depend on each other. The status marks go before the header, which places the
// status label only if it is still visible; the stub goes after the blocks, because it copies
// their finished captions.
void TfrlDANFeRLRetrato::PrepararRelatorio() {
  TVUVeNFeDANFeRL& c = *fpDANFe;
  // 1. margins, the cancelled band hidden until the status marks decide, the logo
  const bool temLogo = IniciarPreparacao();
  // 2. item band height
  rlbItens->Height = c.EspacoEntreProdutos < 13 ? 12 : c.EspacoEntreProdutos;
  // 3. without a logo the company's name and address take its room
  if (!temLogo) {
    // From 4 to 296, inside the box of 300, instead of beginning at 100 to the right of the
    // picture.
    rlmEmitente->Left = 4;
    rlmEmitente->Width = 292;
    rlmEndereco->Left = rlmEmitente->Left;
    rlmEndereco->Width = rlmEmitente->Width;
  }
  // 4. watermark
  CarregarMarcaDagua();
  // 5. stub summary
  if (!MostrarResumoCanhoto()) {
    // The summary's row of ten pixels closes up: the cross line rises from 25 to 15, and the line
    // below it grows to 35 so that it still ends at 50, the frame's bottom.
    rliCanhoto1->Top = 15;
    rliCanhoto2->Top = 15;
    rliCanhoto2->Height = 35;
    rllDataRecebimento->Top = 16;
    rllIdentificacao->Top = 16;
  }
  // 6. footer lines
  PreencherLinhasRodape();
  // 7. status marks
  DefinirMarcasStatus();
  // 8. item columns
  AjustarColunasItens();
  // 9. continuous forms, the expanded logo, fonts, line heights, additional data, the blocks
  PreencherBlocos([](rpt::TRLImage& logo) { logo.SetBounds(2, 14, 268, 101); });
  // Needs the number, series and receipt text filled by PreencherBlocos, and the fonts set there,
  // for the bar-code stub.
  PosicionarCanhoto();
  // Comes last because it measures the continuation text and may enlarge the additional data, both
  // of which need the final texts and fonts.
  ConcluirPreparacao();
}

// The order matters throughout. Fonts come first because the line heights measure them, the grids
// are placed before the tax and carrier routines adjust them, and the additional data is loaded
// whole before it is divided. The logo's size comes as a function because each layout has its own
// room for it.
void TfrlDANFeRLRetrato::PreencherBlocos(const std::function<void(rpt::TRLImage&)>& logoExpandido) {
  TVUVeNFeDANFeRL& c = *fpDANFe;
  // Continuous forms: what is pre-printed stays off.
  if (c.FormularioContinuo) OcultarPreImpressos();
  if (c.ExpandeLogoMarca) {
    // The enlarged logo takes the place of the name and address. PreencherEmitente still writes
    // their texts but skips placing an address that is not visible.
    rlmEmitente->Visible = false;
    rlmEndereco->Visible = false;
    logoExpandido(*rliLogo);
    TDFeReportFortes::AjustarLogo(*rliLogo, *c.ExpandeLogoMarcaConfig());
  }
  AplicarFontes();
  // Sets fLinha, which PreencherTransporte needs when it positions its grid again, and brings the
  // tax values back to the indent that PreencherImpostos then replaces.
  AjustarAlturaLinhas();
  MontarDadosAdicionais();
  PreencherCabecalho();
  PreencherEmitente();
  PreencherDestinatario();
  PreencherImpostos();
  PreencherISSQN();
  PreencherTransporte();
  PreencherEntrega();
  PreencherRetirada();
  PreencherFatura();
  PreencherDuplicatas();
  PreencherPagamentos();
  AjustarCabecalhoCST();
  // Works on the text loaded by MontarDadosAdicionais and compares heights, so it needs the fonts
  // applied above.
  DividirDadosAdicionais();
}

void TfrlDANFeRLRetrato::ConcluirPreparacao() {
  // The continuation's text is final only after the division; its frame and band are measured from
  // it here.
  AjustarContinuacao();
  // OnNeedData stops at this count, so without it no item would print.
  fpQuantItens = fpNFe->Det.Count();
  rlbCabecalhoItens->Visible = fpQuantItens > 0;
  // By now the memo holds the whole text, because DividirDadosAdicionais does not cut it when this
  // setting is on.
  if (fpDANFe->ExpandirDadosAdicionaisAuto) ExpandirDadosAdicionais();
}

// A watermark file that does not exist (or is no picture) is ignored.
void TfrlDANFeRLRetrato::CarregarMarcaDagua() {
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // Made visible only after a successful load, because the item titles' hook positions the picture
  // whenever it is visible.
  rliMarcaDagua->Visible = false;
  if (!c.MarcadAgua.isEmpty() && QFileInfo(c.MarcadAgua).isFile()) {
    try {
      rliMarcaDagua->LoadFromFile(c.MarcadAgua);
      rliMarcaDagua->Visible = true;
    } catch (const std::exception&) {
      rliMarcaDagua->Visible = false;
    }
  }
}

void TfrlDANFeRLRetrato::PreencherLinhasRodape() {
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  rllSistema->Caption = c.Sistema;
  rllSistema->Visible = !c.Sistema.isEmpty();
  // The time is taken when the report is prepared, not page by page. It shares the label with the
  // user's name, so without a user neither is printed.
  rllUsuario->Caption = QStringLiteral("DATA / HORA DA IMPRESSÃO: ") +
                        FormatarDataHora(dfe::DataHora::DeQDateTime(app::agora())) + QStringLiteral(" - ") + c.Usuario;
  rllUsuario->Visible = !c.Usuario.isEmpty();
}

QString TfrlDANFeRLRetrato::ResumoCanhoto() const {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // A text from the settings replaces the whole summary; it is not combined with the date,
  // recipient and total.
  if (!c.TextoResumoCanhoto.isEmpty()) return c.TextoResumoCanhoto;
  return QStringLiteral("EMISSÃO: ") + FormatarData(n.Ide.dEmi) + QStringLiteral("  -  ") +
         QStringLiteral("DEST. / REM.: ") + n.Dest.xNome + QStringLiteral("  -  ") + QStringLiteral("VALOR TOTAL: R$ ") +
         Money(n.Total.ICMSTot.vNF);
}

// The cancelled setting wins over the status code, the code wins over the emission type, and only
// then comes the test environment. All marks that a branch can change are first put into a known
// state, so that nothing is left from an earlier document.
void TfrlDANFeRLRetrato::DefinirMarcasStatus() {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  rllDadosVariaveis3_Descricao->Visible = true;
  rllDadosVariaveis3->Visible = true;
  // Valid only for the time being: PreencherCabecalho shows the bar code again in each case, and
  // the status text then lies beneath it.
  rlbCodigoBarras->Visible = false;
  rllStatus->Visible = true;
  rllStatus->Caption.clear();
  rlbCancelada->Visible = c.Cancelada;
  rllMsgTeste->Visible = false;
  const int cStat = n.procNFe.cStat;
  if (c.Cancelada) {
    rllStatus->Caption = QStringLiteral("NF-e CANCELADA");
    rllCancelada->Caption = QStringLiteral("NF-e CANCELADA");
  } else if (cStat == 100) {
    // 100 is the authorised document: it needs no status text, and the cancelled band stays off.
    rlbCodigoBarras->Visible = true;
    rllStatus->Visible = false;
  } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
    // Codes for a cancelled document. The result is the same as with the setting, so a
    // cancellation known only from the protocol is marked too.
    rllStatus->Caption = QStringLiteral("NF-e CANCELADA");
    rllCancelada->Caption = QStringLiteral("NF-e CANCELADA");
    rlbCancelada->Visible = true;
  } else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302) {
    // Codes for a denied document. The cancelled band is used again with another text, which is
    // why each branch sets the caption.
    rllStatus->Caption = QStringLiteral("NF-e DENEGADA");
    rllCancelada->Caption = QStringLiteral("NF-e DENEGADA");
    rlbCancelada->Visible = true;
  } else if (cStat > 0) {
    // Any other answer, such as a rejection: its reason is printed, and the protocol cell is
    // hidden because no authorisation can be shown.
    rllStatus->Caption = n.procNFe.xMotivo;
    rllDadosVariaveis3_Descricao->Visible = false;
    rllDadosVariaveis3->Visible = false;
  } else if (n.Ide.tpEmis == dfe::teNormal || n.Ide.tpEmis == dfe::teSCAN) {
    // No answer at all in an online emission type. The contingency types do not come here: they
    // keep an empty status and a visible protocol cell, which PreencherCabecalho uses for other
    // data.
    rllStatus->Caption = QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ");
    rllDadosVariaveis3_Descricao->Visible = false;
    rllDadosVariaveis3->Visible = false;
    rllMsgTeste->Caption = QStringLiteral("NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL");
    rllMsgTeste->Visible = true;
  }
  // There is one label for both warnings, and the one about the missing protocol has priority, so
  // the test environment is named only when that label is still free.
  if (n.Ide.tpAmb == dfe::taHomologacao && !rllMsgTeste->Visible) {
    rllMsgTeste->Caption = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");
    rllMsgTeste->Visible = true;
  }
  // The contingency types without an answer reach this point with no text.
  if (rllStatus->Caption.isEmpty()) rllStatus->Visible = false;
}

void TfrlDANFeRLRetrato::PreencherCabecalho() {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // The Id in the document has letters before the 44 digits ("NFe..."); the bar code and the
  // formatted key need the digits alone.
  const QString chave = txt::ApenasDigitos(n.infNFe.ID);
  // 1. the key, its font shrunk until it keeps 10 pixels from the box's right edge
  rllChaveAcesso->Caption = dfe::FormatarChaveAcesso(chave);
  // The text is centred in its label, so half of its width lies on each side of this point.
  const double centro = rllChaveAcesso->Left + rllChaveAcesso->Width / 2;
  // With the label from 420 to 740 the centre is 580; if fDireitaChave is 740, the half width may
  // reach 150, so a key up to 300 wide keeps its size. Stopping at size 1 guarantees that the loop
  // ends.
  while (rllChaveAcesso->Font.Size > 1 &&
         centro + rpt::LarguraTexto(rllChaveAcesso->Font, rllChaveAcesso->Caption) / 2 > fDireitaChave - 10)
    rllChaveAcesso->Font.Size -= 1;
  // 2. the key's bar code, drawn over the status label
  rlbCodigoBarras->Caption = chave;
  // Undoes the hiding in DefinirMarcasStatus, which has already run. Moving the two steps would
  // change what is visible.
  rlbCodigoBarras->Visible = true;
  if (rllStatus->Visible) rllStatus->Top = 12;
  // 3. number and series, also in the stub
  const QString numero = c.FormatarNumeroDocumento ? dfe::FormatarNumeroDocumento(QString::number(n.Ide.nNF))
                                                   : QString::number(n.Ide.nNF);
  rllNumNF0->Caption = rllNumNF1->Caption = QStringLiteral("Nº ") + numero;
  // Padded to three digits: series 1 prints as "SÉRIE 001", while a longer number is not cut.
  rllSERIE0->Caption = rllSERIE1->Caption =
      QStringLiteral("SÉRIE ") + QStringLiteral("%1").arg(n.Ide.serie, 3, 10, QLatin1Char('0'));
  // 4. operation, entry or exit, dates
  rllNatOperacao->Caption = n.Ide.natOp;
  rllEntradaSaida->Caption = n.Ide.tpNF == dfe::tnEntrada ? QStringLiteral("0") : QStringLiteral("1");
  Valor(QStringLiteral("rllEmissao"))->Caption = FormatarData(n.Ide.dEmi);
  // The date of exit is optional and stays blank when it is missing.
  Valor(QStringLiteral("rllSaida"))->Caption = n.Ide.dSaiEnt.EhZero() ? QString() : FormatarData(n.Ide.dSaiEnt);
  QString hora;
  // Only layout 2.00 has the time in a field of its own; the range avoids comparing a
  // floating-point number for equality. In the other versions the time is part of dSaiEnt, and
  // midnight there counts as no time given.
  if (n.infNFe.Versao > 1.99 && n.infNFe.Versao < 2.01)
    hora = n.Ide.hSaiEnt.EhZero() ? QString() : n.Ide.hSaiEnt.Hora().toString(QStringLiteral("hh:mm:ss"));
  else if (n.Ide.dSaiEnt.Hora() != QTime(0, 0))
    hora = n.Ide.dSaiEnt.Hora().toString(QStringLiteral("hh:mm:ss"));
  Valor(QStringLiteral("rllHoraSaida"))->Caption = hora;
  // 5. protocol caption, contingency marks
  rllDadosVariaveis3_Descricao->Caption = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
  rlbCodigoBarrasFS_DA->Visible = n.Ide.tpEmis == dfe::teContingencia || n.Ide.tpEmis == dfe::teFSDA;
  // True for every type but the normal one, the alternative servers included. The DPEC branch
  // below decides again for itself.
  rlbAvisoContingencia->Visible = n.Ide.tpEmis != dfe::teNormal;
  rllContingencia->Caption = QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos");
  // Hidden first, so that the branches only have to show the lines where they apply.
  MostrarConsulta(false);
  // A protocol from the settings replaces the one in the document. Otherwise the number is
  // followed by the time of receipt, if there is one.
  auto protocolo = [&] {
    if (!c.Protocolo.isEmpty()) return c.Protocolo;
    QString p = n.procNFe.nProt;
    if (!n.procNFe.dhRecbto.EhZero()) p += QLatin1Char(' ') + FormatarDataHora(n.procNFe.dhRecbto);
    return p;
  };
  // 6. by emission type
  switch (n.Ide.tpEmis) {
    // These two types have no protocol when they are printed. The cell shows the additional
    // contingency data instead, as text here and as the second bar code.
    case dfe::teContingencia:
    case dfe::teFSDA: {
      rllDadosVariaveis3_Descricao->Caption = QStringLiteral("DADOS DA NF-E");
      const QString dados = vvnNFe::TVUVeNFe::GerarChaveContingencia(n);
      rlbCodigoBarrasFS_DA->Caption = dados;
      rllDadosVariaveis3->Caption = dfe::FormatarChaveAcesso(dados);
      break;
    }
    case dfe::teDPEC:
      MostrarConsulta(true);
      if (rllConsulta3) rllConsulta3->Visible = false;
      // The notice is needed only while the document has no protocol. Once it has one, the cell
      // shows number and time as in a normal emission.
      rlbAvisoContingencia->Visible = n.procNFe.nProt.isEmpty();
      if (rlbAvisoContingencia->Visible) {
        rllContingencia->Caption =
            QStringLiteral("DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
        rllDadosVariaveis3_Descricao->Caption = QStringLiteral("NÚMERO DE REGISTRO DO EPEC");
        // Assigned only if the settings carry a registration number; the label otherwise keeps the
        // text it had.
        if (!c.Protocolo.isEmpty()) rllDadosVariaveis3->Caption = c.Protocolo;
      } else {
        QString p = n.procNFe.nProt;
        if (!n.procNFe.dhRecbto.EhZero()) p += QLatin1Char(' ') + FormatarDataHora(n.procNFe.dhRecbto);
        rllDadosVariaveis3->Caption = p;
      }
      break;
    case dfe::teNormal:
    case dfe::teSCAN:
    case dfe::teSVCAN:
    case dfe::teSVCRS:
    case dfe::teSVCSP:
      // The consultation lines appear only once the authority has answered; before that there is
      // nothing to look up.
      if (n.procNFe.cStat > 0) MostrarConsulta(true);
      rllDadosVariaveis3->Caption = protocolo();
      break;
    // Keeps the captions set before the switch and writes nothing to the protocol value.
    case dfe::teOffLine: break;
  }
  // 7. the contingency's entry and reason
  if (!n.Ide.dhCont.EhZero() && !n.Ide.xJust.isEmpty())
    rllDadosContingencia->Caption = QStringLiteral("Data / Hora da entrada em contingência: ") +
                                    FormatarDataHora(n.Ide.dhCont) + QStringLiteral(" Motivo contingência: ") +
                                    n.Ide.xJust;
  // 8. the key sits under its bar code
  rllChaveAcesso->Top = rlbCodigoBarras->Top + rlbCodigoBarras->Height + 12;
}

void TfrlDANFeRLRetrato::PreencherEmitente() {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // Saves the text with its %s marker the first time. A second preparation then starts from the
  // marker again and not from a text that already contains a name.
  if (fRecebemoDe.isEmpty()) fRecebemoDe = rllRecebemosDe->Caption;
  rllRecebemosDe->Caption = QString(fRecebemoDe).replace(QStringLiteral("%s"), n.Emit.xNome);
  rllInscricaoEstadual->Caption = n.Emit.IE;
  rllInscrEstSubst->Caption = n.Emit.IEST;
  rllCNPJ->Caption = dfe::FormatarCNPJouCPF(n.Emit.CNPJCPF);
  rlmEmitente->SetText(c.ManterNomeImpresso(n.Emit.xNome, n.Emit.xFant));
  const auto& e = n.Emit.EnderEmit;
  QString linha = e.xLgr.trimmed();
  if (e.nro.trimmed() != QStringLiteral("0")) linha += QStringLiteral(", ") + e.nro.trimmed();
  // For example "Rua A, 12 Sala 2 - Centro", then fSeparadorCEP, the postal code, the city and the
  // state. The separator is a member so that a layout can choose whether the line breaks there.
  linha += QLatin1Char(' ') + e.xCpl.trimmed() + QStringLiteral(" - ") + e.xBairro.trimmed() + fSeparadorCEP +
           dfe::FormatarCEP(e.CEP) + QStringLiteral(" - ") + e.xMun + QStringLiteral(" - ") + e.UF;
  QStringList linhas{linha, QStringLiteral("TEL: ") + dfe::FormatarFone(e.fone)};
  if (!c.Site.isEmpty()) linhas << c.Site;
  if (!c.Email.isEmpty()) linhas << c.Email;
  rlmEndereco->Lines = linhas;
  // Skipped with the logo on top, where RLNFeBeforePrint sets fixed bounds, and with the expanded
  // logo, where the address is hidden.
  if (rlmEndereco->Visible && !c.LogoemCima) {
    rlmEndereco->Top = rlmEmitente->Top + rlmEmitente->Height;
    // Takes what is left of the box above a reserve of 15: with boxes 112 high and the name ending
    // at 40 that is 57. The floor of 10 keeps one line when the name is tall.
    rlmEndereco->Height = std::max(10.0, fAlturaCaixasEmitente - 15 - rlmEndereco->Top);
  }
}

void TfrlDANFeRLRetrato::PreencherDestinatario() {
  const TNFe& n = *fpNFe;
  const auto& d = n.Dest;
  // A foreign recipient's identification is printed as it stands and goes before the CNPJ or CPF,
  // whose formatting would not suit it.
  Valor(QStringLiteral("rllDestCNPJ"))->Caption =
      !d.idEstrangeiro.isEmpty() ? d.idEstrangeiro : dfe::FormatarCNPJouCPF(d.CNPJCPF);
  Valor(QStringLiteral("rllDestIE"))->Caption = d.IE;
  Valor(QStringLiteral("rllDestNome"))->Caption = d.xNome;
  const auto& e = d.EnderDest;
  Valor(QStringLiteral("rllDestEndereco"))->Caption = Endereco(e.xLgr, e.nro, e.xCpl, QStringLiteral(" "));
  Valor(QStringLiteral("rllDestBairro"))->Caption = e.xBairro;
  Valor(QStringLiteral("rllDestCidade"))->Caption = e.xMun;
  Valor(QStringLiteral("rllDestUF"))->Caption = e.UF;
  // A postal code of 0 means that none was given, and it prints as blank instead of zeros.
  Valor(QStringLiteral("rllDestCEP"))->Caption = e.CEP > 0 ? dfe::FormatarCEP(e.CEP) : QString();
  Valor(QStringLiteral("rllDestFone"))->Caption = dfe::FormatarFone(e.fone);
}

namespace {

// A template because pickup and delivery are separate members of the document; any type with the
// fields used below will do.
template <class Local>
void PreencherLocal(TfrlDANFeRLRetrato& f, rpt::TRLBand& banda, const QString& p, const Local& l) {
  // The street decides whether the place counts as given. Without one the band is hidden and its
  // labels are not touched.
  banda.Visible = !l.xLgr.trimmed().isEmpty();
  if (!banda.Visible) return;
  auto set = [&](const QString& id, const QString& v) {
    // An unchecked cast, relying on DesenharLocal having drawn labels with these names under the
    // same p.
    static_cast<rpt::TRLLabel*>(f.Controle(QStringLiteral("rll%1%2").arg(p, id)))->Caption = v;
  };
  set(QStringLiteral("Nome"), l.xNome);
  set(QStringLiteral("CNPJ"), dfe::FormatarCNPJouCPF(l.CNPJCPF));
  set(QStringLiteral("IE"), l.IE);
  set(QStringLiteral("Endereco"), Endereco(l.xLgr, l.nro, l.xCpl, QStringLiteral(" - ")));
  set(QStringLiteral("Bairro"), l.xBairro);
  set(QStringLiteral("CEP"), l.CEP > 0 ? dfe::FormatarCEP(l.CEP) : QString());
  set(QStringLiteral("Cidade"), l.xMun);
  set(QStringLiteral("UF"), l.UF);
  set(QStringLiteral("Fone"), dfe::FormatarFone(l.fone));
}

}  // namespace

void TfrlDANFeRLRetrato::PreencherEntrega() {
  PreencherLocal(*this, *rlbEntrega, QStringLiteral("Entrega"), fpNFe->Entrega);
}

void TfrlDANFeRLRetrato::PreencherRetirada() {
  PreencherLocal(*this, *rlbRetirada, QStringLiteral("Retirada"), fpNFe->Retirada);
}

void TfrlDANFeRLRetrato::PreencherValoresImpostos() {
  const auto& t = fpNFe->Total.ICMSTot;
  auto set = [&](const char* id, const dfe::Currency& v) { Valor(QString::fromLatin1(id))->Caption = Money(v); };
  set("rllBaseICMS", t.vBC);
  set("rllValorICMS", t.vICMS);
  set("rllBaseICMSST", t.vBCST);
  set("rllValorICMSST", t.vST);
  set("rllTotalProdutos", t.vProd);
  set("rllValorFrete", t.vFrete);
  set("rllValorSeguro", t.vSeg);
  set("rllDescontos", t.vDesc);
  set("rllAcessorias", t.vOutro);
  set("rllValorIPI", t.vIPI);
  set("rllTotalNF", t.vNF);
  set("rllTotalTributos", t.vTotTrib);
}

void TfrlDANFeRLRetrato::PreencherImpostos() {
  PreencherValoresImpostos();
  const auto& t = fpNFe->Total.ICMSTot;
  // With the approximate taxes their column sits at 460; without them the
  // three columns before it share its room.
  const bool tributos = t.vTotTrib > dfe::Currency() && fpDANFe->ImprimeTributos == trbNormal;
  // Looked up by band rather than kept as a member; the block is drawn at construction, so it is
  // always found here.
  Grade* g = nullptr;
  for (auto& gr : fGrades)
    if (gr->banda == rlbImposto) g = gr.get();
  // Five edges for the four cells named below. With the taxes the cells are 112-228, 228-344,
  // 344-460 and 460-600.
  const double bordas[] = {112, 228, 344, 460, 600};
  // Without them the first three are 112-256, 256-400 and 400-600, and the tax cell shrinks to
  // nothing at 600, where it is also hidden. The total of the products begins at 600 in both cases
  // and need not move.
  const double semTrib[] = {112, 256, 400, 600, 600};
  Celula* trib = ColocarCelulasImpostos(*g, {"rllValorICMS", "rllBaseICMSST", "rllValorICMSST", "rllTotalTributos"},
                                         tributos ? bordas : semTrib, tributos);
  for (Celula& c : g->celulas) {
    // The tax cell was already handled, and hidden ones need no place. The rest get the same
    // indents, so that the amounts of both rows line up.
    if (c.valor == trib->valor || !c.valor->Visible) continue;
    c.valor->Left = c.esquerda + 7;
    // Left at +7 and a width of 17 less leave ten pixels on the right: the cell from 0 to 112 gets
    // a value from 7 to 102.
    c.valor->Width = std::max(4.0, c.direita - c.esquerda - 17);
    c.titulo->Left = c.esquerda + 3;
  }
}

// ABordas must hold one edge more than there are ids, since each cell ends where the next begins;
// the pointer carries no length to check. The ids must exist in the grid and stand in the order of
// the edges.
TfrlDANFeRLRetrato::Celula* TfrlDANFeRLRetrato::ColocarCelulasImpostos(Grade& g, std::initializer_list<const char*> AIds,
                                                                       const double* ABordas, bool ATributos) {
  int k = 0;
  for (const char* id : AIds) {
    Celula* c = g.Achar(QString::fromLatin1(id));
    c->esquerda = ABordas[k];
    c->direita = ABordas[k + 1];
    c->valor->Width = std::max(4.0, c->direita - c->esquerda - 17);
    c->valor->Left = c->esquerda + 7;
    c->titulo->Left = c->esquerda + 3;
    if (c->divisor) c->divisor->Left = c->esquerda;
    ++k;
  }
  // Returned so that the caller can tell this cell from the others when it sets the indents.
  Celula* trib = g.Achar(QStringLiteral("rllTotalTributos"));
  trib->titulo->Visible = trib->valor->Visible = ATributos;
  if (trib->divisor) trib->divisor->Visible = ATributos;
  return trib;
}

// The visibility set here is read again by PosicionarCanhoto, which sizes the bar-code stub by it.
// The result lets each layout close the gap in its own way.
bool TfrlDANFeRLRetrato::MostrarResumoCanhoto() {
  rllResumo->Visible = fpDANFe->ExibeResumoCanhoto;
  if (rllResumo->Visible) rllResumo->Caption = ResumoCanhoto();
  return rllResumo->Visible;
}

// Called after the logo has been loaded and made visible, or the logo would appear again. Only
// visibility changes, so the data keep their places for the printed form.
void TfrlDANFeRLRetrato::OcultarPreImpressos() {
  // The names of both A4 layouts (the portrait's stub line rliCanhoto1, the
  // landscape's rliCanhotoCruz); a name a layout lacks is passed over.
  for (const char* nome : {"rliCanhoto", "rllRecebemosDe", "rllResumo", "rliCanhoto1", "rliCanhotoCruz", "rliCanhoto2",
                           "rliCanhoto3", "rllDataRecebimento", "rllIdentificacao", "rllNFe", "rliDivisao", "rllDANFE",
                           "rllDocumento1", "rllDocumento2", "rllTipoEntrada", "rllTipoSaida", "rliTipoEntrada",
                           "rllTituloEmitente", "rliLogo", "rlmEmitente", "rlmEndereco", "rliEmitente", "rllChave"})
    if (auto* ctl = Controle(QString::fromLatin1(nome))) ctl->Visible = false;
  for (rpt::TRLDraw* l : fLinhasChave) l->Visible = false;
}

void TfrlDANFeRLRetrato::PreencherISSQN() {
  const TNFe& n = *fpNFe;
  const auto& s = n.Total.ISSQNtot;
  // The block shows when the settings demand it, or when there is any service amount and the
  // emitter has a municipal registration. The values are filled in either case, because the band
  // alone decides about printing.
  rlbISSQN->Visible = fpDANFe->ExibeDadosISSQN ||
                      ((s.vServ + s.vBC + s.vISS) > dfe::Currency() && !n.Emit.IM.trimmed().isEmpty());
  Valor(QStringLiteral("rllISSQNInscricao"))->Caption = n.Emit.IM;
  Valor(QStringLiteral("rllISSQNValorServicos"))->Caption = Money(s.vServ);
  Valor(QStringLiteral("rllISSQNBaseCalculo"))->Caption = Money(s.vBC);
  Valor(QStringLiteral("rllISSQNValorISSQN"))->Caption = Money(s.vISS);
}

void TfrlDANFeRLRetrato::PreencherTransporte() {
  const TNFe& n = *fpNFe;
  const auto& t = n.Transp;
  bool ok = false;
  vvnNFe::TvvnVersaoDF versao = vvnNFe::DblToVersaoDF(ok, n.infNFe.Versao);
  // The wording of the freight mode depends on the layout version; a version that is not
  // recognised is treated as 4.00.
  if (!ok) versao = vvnNFe::ve400;
  Valor(QStringLiteral("rllTransModFrete"))->Caption = vvnNFe::ModalidadeFreteToDescricao(t.modFrete, versao);
  Valor(QStringLiteral("rllTransCNPJ"))->Caption = dfe::FormatarCNPJouCPF(t.Transporta.CNPJCPF);
  Valor(QStringLiteral("rllTransNome"))->Caption = t.Transporta.xNome;
  Valor(QStringLiteral("rllTransIE"))->Caption = t.Transporta.IE;
  Valor(QStringLiteral("rllTransEndereco"))->Caption = t.Transporta.xEnder;
  Valor(QStringLiteral("rllTransCidade"))->Caption = t.Transporta.xMun;
  Valor(QStringLiteral("rllTransUF"))->Caption = t.Transporta.UF;
  Valor(QStringLiteral("rllTransCodigoANTT"))->Caption = t.veicTransp.RNTC;
  Valor(QStringLiteral("rllTransPlaca"))->Caption = t.veicTransp.placa;
  Valor(QStringLiteral("rllTransUFPlaca"))->Caption = t.veicTransp.UF;

  // The order must be that of the list built in textos. Net weight comes before gross weight here,
  // although the block shows them the other way round.
  const char* ids[] = {"rllTransQTDE", "rllTransEspecie", "rllTransMarca",
                       "rllTransNumeracao", "rllTransPesoLiq", "rllTransPesoBruto"};
  auto textos = [&](int i) {
    const auto& v = t.Vol.Items(i);
    // Quantities and weights of zero count as not given and print as blanks; weights have three
    // decimals.
    return QStringList{v.qVol > 0 ? QString::number(v.qVol) : QString(),
                       v.esp,
                       v.marca,
                       v.nVol,
                       v.pesoL > dfe::Currency() ? FormatarValor(v.pesoL, 3) : QString(),
                       v.pesoB > dfe::Currency() ? FormatarValor(v.pesoB, 3) : QString()};
  };
  // Labels added for an earlier document stay in the band. They are hidden here, since this one
  // may have fewer volumes.
  for (rpt::TRLLabel* l : fVolumesExtras) l->Visible = false;
  Grade* g = nullptr;
  for (auto& gr : fGrades)
    if (gr->banda == rlbTransportadora) g = gr.get();
  // Cleared first, so that the extra height of an earlier document does not remain when there are
  // no further volumes.
  g->extra = 0;
  if (t.Vol.Count() == 0) {
    for (const char* id : ids) Valor(QString::fromLatin1(id))->Caption.clear();
  } else {
    const QStringList primeiro = textos(0);
    for (int k = 0; k < 6; ++k) Valor(QString::fromLatin1(ids[k]))->Caption = primeiro[k];
    // The step between rows is the height of one value label, which the grid has already set from
    // the font; that is why fonts and grids go first.
    const double altura = Valor(QStringLiteral("rllTransQTDE"))->Height;
    // Each further volume: a row of labels like the first one's, one label height lower.
    for (int i = 1; i < t.Vol.Count(); ++i) {
      const QStringList vt = textos(i);
      for (int k = 0; k < 6; ++k) {
        const rpt::TRLLabel* base = Valor(QString::fromLatin1(ids[k]));
        // Numbered by volume, so the second one (i = 1) gets rllTransQTDE_2 and the names stay
        // distinct from those of the first row.
        auto& l = rlbTransportadora->Add<rpt::TRLLabel>(QStringLiteral("%1_%2").arg(QString::fromLatin1(ids[k])).arg(i + 1));
        l.Font = base->Font;
        l.Alignment = base->Alignment;
        l.AutoSize = base->AutoSize;
        l.Tag = base->Tag;
        // Every row is measured from the first: with a height of 12 the second volume is 12 lower
        // and the third 24 lower, and extra becomes 24.
        l.SetBounds(base->Left, base->Top + altura * i, base->Width, base->Height);
        l.Caption = vt[k];
        fVolumesExtras.push_back(&l);
      }
    }
    g->extra = altura * (t.Vol.Count() - 1);
  }
  // Makes the frame, the side titles and the band as high as extra requires. The first volume's
  // values keep their tops, so the added labels still line up with them.
  PosicionarGrade(*g);
  // The volume values sit on the third line; the extra rows hang under it.
}

void TfrlDANFeRLRetrato::PreencherFatura() {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  auto* pag = Valor(QStringLiteral("rllFatPagamento"));
  auto* tPag = static_cast<rpt::TRLLabel*>(Controle(QStringLiteral("rltFatPagamento")));
  const bool temFatura = !n.Cobr.Fat.nFat.trimmed().isEmpty();
  // Before version 4.00 the document states the payment terms in its identification, and the cell
  // prints them. From 4.00 on, or without a version, the cell is only a heading for the invoice.
  if (n.infNFe.Versao > 0 && n.infNFe.Versao < 4.0) {
    switch (n.Ide.indPag) {
      case vvnNFe::ipVista: pag->Caption = QStringLiteral("PAGAMENTO A VISTA"); break;
      case vvnNFe::ipPrazo: pag->Caption = QStringLiteral("PAGAMENTO A PRAZO"); break;
      default: pag->Caption = QStringLiteral("OUTROS"); break;
    }
    // In the older versions the block has a use without an invoice, as the terms alone are worth
    // printing; only "OUTROS" with no invoice leaves nothing to say.
    rlbFatura->Visible = c.ExibeCampoFatura && (pag->Caption != QStringLiteral("OUTROS") || temFatura);
  } else {
    tPag->Caption.clear();
    pag->Caption = QStringLiteral("DADOS DA FATURA");
    rlbFatura->Visible = temFatura && c.ExibeCampoFatura;
  }
  const char* titulos[] = {"rltFatNumero", "rltFatValorOriginal", "rltFatValorDesconto", "rltFatValorLiquido"};
  const char* valores[] = {"rllFatNumero", "rllFatValorOriginal", "rllFatValorDesconto", "rllFatValorLiquido"};
  const QString tt[] = {QStringLiteral("NÚMERO"), QStringLiteral("VALOR ORIGINAL"), QStringLiteral("VALOR DESCONTO"),
                        QStringLiteral("VALOR LÍQUIDO")};
  const QString vv[] = {n.Cobr.Fat.nFat, Money(n.Cobr.Fat.vOrig), Money(n.Cobr.Fat.vDesc), Money(n.Cobr.Fat.vLiq)};
  // Titles and values are emptied together when there is no invoice, because the block may still
  // print for the payment terms.
  for (int k = 0; k < 4; ++k) {
    static_cast<rpt::TRLLabel*>(Controle(QString::fromLatin1(titulos[k])))->Caption = temFatura ? tt[k] : QString();
    Valor(QString::fromLatin1(valores[k]))->Caption = temFatura ? vv[k] : QString();
  }
}

namespace {

// A block of slots: the frame's height by its count, the dividers with it.
void AjustarQuadroSlots(rpt::TRLBand& b, const QString& quadro, const QString& p, int quantos) {
  // Always the portrait's rule of four slots per row and 13 pixels per row, in keeping with the
  // dividers 1 to 3 below.
  const int alt = TfrlDANFeRLRetrato::CalcularAlturaQuadro(quantos);
  rpt::TRLCustomControl* q = b.FindControl(quadro);
  q->Height = alt;
  for (int gi = 1; gi < 4; ++gi)
    if (auto* d = b.FindControl(QStringLiteral("rli%1Divisor%2").arg(p).arg(gi))) {
      // The drawn dividers cover one row only; they are stretched over the whole frame so that
      // they reach the last row.
      d->Top = q->Top;
      d->Height = alt;
    }
  // 11 pixels of title above the frame and 6 of space below it: 27 + 17 is the 44 drawn at first.
  b.Height = alt + 17;
}

}  // namespace

// Returns the number of slots filled, from which the callers derive the frame's height. Duplicates
// beyond AVagas are not printed.
int TfrlDANFeRLRetrato::PreencherVagasDuplicatas(int AVagas) {
  const auto& dups = fpNFe->Cobr.Dup;
  rlbDuplicatas->Visible = dups.Count() > 0;
  // Clears all slots first, so that a shorter list does not leave entries of an earlier document.
  // AVagas may not exceed the slots drawn, or a name is not found.
  for (int s = 1; s <= AVagas; ++s)
    for (const char* p : {"rllNumDup", "rllVencDup", "rllValorDup"})
      Valor(QString::fromLatin1(p) + QString::number(s))->Caption.clear();
  const int n = std::min(dups.Count(), AVagas);
  for (int i = 0; i < n; ++i) {
    const auto& d = dups.Items(i);
    // The list counts from 0 and the slot names from 1.
    Valor(QStringLiteral("rllNumDup%1").arg(i + 1))->Caption = d.nDup;
    Valor(QStringLiteral("rllVencDup%1").arg(i + 1))->Caption = FormatarData(d.dVenc);
    Valor(QStringLiteral("rllValorDup%1").arg(i + 1))->Caption = Money(d.vDup);
  }
  return n;
}

void TfrlDANFeRLRetrato::PreencherDuplicatas() {
  const int n = PreencherVagasDuplicatas(60);
  AjustarQuadroSlots(*rlbDuplicatas, QStringLiteral("rlsQuadroDuplicatas"), QStringLiteral("Dup"), n);
}

int TfrlDANFeRLRetrato::PreencherVagasPagamentos(int AVagas) {
  const auto& pags = fpNFe->pag;
  // The block needs both the setting that asks for a frame and at least one payment. The slots are
  // filled regardless.
  rlbPagamento->Visible = fpDANFe->ExibeCampoDePagamento == eipQuadro && pags.Count() > 0;
  for (int s = 0; s < AVagas; ++s) {
    Valor(QStringLiteral("rllFormaPag%1").arg(s))->Caption.clear();
    Valor(QStringLiteral("rllValorPag%1").arg(s))->Caption.clear();
  }
  const int n = std::min(pags.Count(), AVagas);
  for (int i = 0; i < n; ++i) {
    const auto& p = pags.Items(i);
    // Unlike the duplicates, the payment names count from 0, so the index needs no shift.
    Valor(QStringLiteral("rllFormaPag%1").arg(i))->Caption = vvnNFe::FormaPagamentoToDescricao(p.tPag, p.xPag);
    Valor(QStringLiteral("rllValorPag%1").arg(i))->Caption = Money(p.vPag);
  }
  return n;
}

void TfrlDANFeRLRetrato::PreencherPagamentos() {
  const int n = PreencherVagasPagamentos(16);
  AjustarQuadroSlots(*rlbPagamento, QStringLiteral("rlsQuadroPagamento"), QStringLiteral("Pag"), n);
}

// Emitters under the Simples regime, MEI included, use CSOSN codes, so their heading names both.
// The line break is needed because these titles do not wrap by themselves.
void TfrlDANFeRLRetrato::AjustarCabecalhoCST() {
  auto* t = static_cast<rpt::TRLMemo*>(Controle(QStringLiteral("rlsTitCST")));
  const auto crt = fpNFe->Emit.CRT;
  t->SetText(crt == vvnNFe::crtSimplesNacional || crt == vvnNFe::crtMEI ? QStringLiteral("CSOSN\n/ CST")
                                                                          : QStringLiteral("CST"));
}

void TfrlDANFeRLRetrato::AjustarColunasItens() {
  const TNFe& n = *fpNFe;
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  // Casts without a check: the item titles are drawn as memos, while valor returns the common base
  // class because a value may be a memo or a label.
  auto titulo = [&](const char* id) { return static_cast<rpt::TRLMemo*>(Controle(QStringLiteral("rlsTit") + id)); };
  auto valor = [&](const char* id) { return Controle(QStringLiteral("rll") + QString::fromLatin1(id)); };
  auto linhaTit = [&](const char* id) { return Controle(QStringLiteral("rliTit") + QString::fromLatin1(id)); };
  auto linhaItem = [&](const char* id) { return rlbItens->FindControl(QStringLiteral("rli") + QString::fromLatin1(id)); };
  // A column: its title, values and the line at its left edge.
  auto colocar = [&](const char* id, double esq, double larg) {
    titulo(id)->Left = esq;
    titulo(id)->Width = larg;
    valor(id)->Left = esq;
    valor(id)->Width = larg;
    // The line stands two pixels left of the text, as when drawn. The test is for the first
    // column, which has no line.
    if (auto* l = linhaTit(id)) l->Left = esq - 2;
    if (auto* l = linhaItem(id)) l->Left = esq - 2;
  };
  auto mostrar = [&](const char* id, bool v) {
    titulo(id)->Visible = v;
    valor(id)->Visible = v;
    if (auto* l = linhaTit(id)) l->Visible = v;
    if (auto* l = linhaItem(id)) l->Visible = v;
  };
  // 1. the discount column
  const bool desconto = c.ManterColunaDesconto(n.Total.ICMSTot.vDesc.ToDouble());
  // Hides the title, the value and both lines. The column's room is not freed by this; the next
  // step gives it to its neighbours.
  mostrar("Desconto", desconto);
  // 2. and 3. (without it quantity, unit value and total share the discount's room)
  double qtdLarg, vunLarg, totLarg;
  // Returns the three widths because the wording of the titles depends on them. With the discount
  // they are 45, 50 and 52, which selects the short or broken forms for all three.
  ColocarColunasValores(desconto, {359, 405, 455, 509, 554, 45, 50, 52, 45}, colocar, qtdLarg, vunLarg, totLarg);
  // 4. titles by width
  TitulosPorLargura(*titulo("Quantidade"), qtdLarg, *titulo("ValorUnitario"), vunLarg, *titulo("ValorTotal"), totLarg);
  titulo("Desconto")->SetText(QStringLiteral("DESCONTO"));
  // 5. code and description from the code's width
  const double cod = c.LarguraCodProd;
  titulo("Codigo")->Left = 1;
  titulo("Codigo")->Width = cod;
  valor("Codigo")->Left = 1;
  valor("Codigo")->Width = cod;
  // With a code width of 52 the line goes to 54, the title of the description to 55 and its value
  // to 56.
  linhaTit("Descricao")->Left = cod + 2;
  linhaItem("Descricao")->Left = cod + 2;
  // The NCM column does not move here, so its line is the fixed right limit, and the description
  // gains or loses whatever the code gives or takes.
  const double ncm = linhaTit("NCM")->Left;
  titulo("Descricao")->Left = cod + 3;
  // With the limit at 242 and a code width of 52: 242 - 3 - 55 = 184.
  titulo("Descricao")->Width = ncm - 3 - (cod + 3);
  valor("Descricao")->Left = cod + 4;
  // Narrower than the title, 162 in the same example, so descriptions wrap before they come near
  // the NCM line.
  valor("Descricao")->Width = ncm - 24 - (cod + 4);
  titulo("Codigo")->SetText(TituloCodigoProduto(cod));
  // Reads the width assigned just above, so it has to stay after that.
  titulo("Descricao")->SetText(TituloDescricaoProduto(titulo("Descricao")->Width));
}

double TfrlDANFeRLRetrato::LarguraRepartida(double AInicio, double AFim) {
  // Of the 12 pixels, 8 are the two gaps of four between the columns and the other 4 go to the
  // total. From 359 to 554 the result is (195 - 12) / 3 = 61.
  return std::round((AFim - AInicio - 12) / 3.0);
}

// The three widths are results in both branches. The placing itself is left to AColocar, so that
// each layout moves its own controls with the same rules.
void TfrlDANFeRLRetrato::ColocarColunasValores(bool ADesconto, const ColunasValores& g,
                                               const std::function<void(const char*, double, double)>& AColocar,
                                               double& ALargQtd, double& ALargUnit, double& ALargTotal) {
  if (!ADesconto) {
    RepartirValores(g.quantidade, g.fim, AColocar, ALargQtd, ALargUnit, ALargTotal);
    return;
  }
  ALargQtd = g.larguraQuantidade;
  ALargUnit = g.larguraUnitario;
  ALargTotal = g.larguraTotal;
  AColocar("Quantidade", g.quantidade, ALargQtd);
  AColocar("ValorUnitario", g.unitario, ALargUnit);
  AColocar("ValorTotal", g.total, ALargTotal);
  AColocar("Desconto", g.desconto, g.larguraDesconto);
}

void TfrlDANFeRLRetrato::RepartirValores(double AInicio, double AFim,
                                         const std::function<void(const char*, double, double)>& AColocar,
                                         double& ALargQtd, double& ALargUnit, double& ALargTotal) {
  const double cada = LarguraRepartida(AInicio, AFim);
  ALargQtd = ALargUnit = cada;
  AColocar("Quantidade", AInicio, cada);
  AColocar("ValorUnitario", AInicio + cada + 4, cada);
  // Continuing the example with 61: the unit value starts at 424 and the total at 489.
  const double totEsq = AInicio + 2 * (cada + 4);
  // The total takes what remains, 65 in the example, so that rounding leaves neither a gap nor an
  // overlap at the right end.
  ALargTotal = AFim - totEsq;
  AColocar("ValorTotal", totEsq, ALargTotal);
}

void TfrlDANFeRLRetrato::TitulosPorLargura(rpt::TRLMemo& AQuantidade, double ALargQtd, rpt::TRLMemo& AUnitario,
                                           double ALargUnit, rpt::TRLMemo& ATotal, double ALargTotal) {
  // The limits are the room each wording needs. Widths of 61, 61 and 65 give "QUANTIDADE", a
  // broken "VALOR / UNITÁRIO" (61 is under 62) and "VALOR TOTAL" on one line.
  AQuantidade.SetText(ALargQtd < 48 ? QStringLiteral("QUANT.") : QStringLiteral("QUANTIDADE"));
  AUnitario.SetText(ALargUnit < 62 ? QStringLiteral("VALOR\nUNITÁRIO") : QStringLiteral("VALOR UNITÁRIO"));
  ATotal.SetText(ALargTotal < 53 ? QStringLiteral("VALOR\nTOTAL") : QStringLiteral("VALOR TOTAL"));
}

QString TfrlDANFeRLRetrato::TituloCodigoProduto(double ALargura) {
  const QString t =
      ALargura < 114 ? QStringLiteral("CÓDIGO DO PROD. / SERV.") : QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO");
  // The two limits work separately: 52 gives the short wording on two lines, 100 the short one on
  // a single line, and 114 or more the long one.
  return ALargura <= 90 ? QString(t).replace(QStringLiteral(" / "), QStringLiteral(" /\n")) : t;
}

QString TfrlDANFeRLRetrato::TituloDescricaoProduto(double ALargura) {
  const QString t =
      ALargura < 73 ? QStringLiteral("DESCR. PROD. / SERV.") : QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO");
  // Here the break also applies to the long wording: 100 gives it on two lines, 184 on one, and
  // below 73 the short wording is broken in two.
  return ALargura <= 128 ? QString(t).replace(QStringLiteral(" / "), QStringLiteral(" /\n")) : t;
}

TfrlDANFeRLRetrato::TextosUnidade TfrlDANFeRLRetrato::TextosUnidadeItem(const TVUVeNFeDANFeRL& c,
                                                                         const vvnNFe::TProd& p) {
  TextosUnidade u;
  // Fills the three texts from the same source, so that unit, quantity and price belong together
  // in each mode.
  switch (c.ImprimeValor) {
    case iuTributavel:
      u.unidade = p.uTrib;
      u.quantidade = c.FormatarQuantidade(p.qTrib.ToDouble(), true);
      u.valorUnitario = c.FormatarValorUnitario(p.vUnTrib);
      break;
    case iuComercialETributavel:
      // Both units are printed only if they differ. If they are equal, the case falls through to
      // the commercial values, and the item does not show the same figures twice.
      if (p.uCom != p.uTrib) {
        u.unidade = c.ManterUnidades(p.uCom, p.uTrib);
        u.quantidade = c.ManterQuantidades(p.qCom.ToDouble(), p.qTrib.ToDouble());
        u.valorUnitario = c.ManterValoresUnitarios(p.vUnCom, p.vUnTrib);
        break;
      }
      [[fallthrough]];
    case iuComercial:
      u.unidade = p.uCom;
      u.quantidade = c.FormatarQuantidade(p.qCom.ToDouble(), true);
      u.valorUnitario = c.FormatarValorUnitario(p.vUnCom);
      break;
  }
  return u;
}

// The cast is not checked: memo() is for the columns drawn as memos and rot() for those drawn as
// labels. The wrong one compiles but is undefined behaviour.
rpt::TRLMemo* TfrlDANFeRLRetrato::ItemImpresso::memo(const char* id) const {
  return static_cast<rpt::TRLMemo*>(banda.FindControl(QStringLiteral("rll") + QLatin1String(id)));
}

rpt::TRLLabel* TfrlDANFeRLRetrato::ItemImpresso::rot(const char* id) const {
  return static_cast<rpt::TRLLabel*>(banda.FindControl(QStringLiteral("rll") + QLatin1String(id)));
}

// Bundles references to the document, the settings and the row band. It describes the record in
// fpItemAtual at this moment, so it should not be kept for the next row.
TfrlDANFeRLRetrato::ItemImpresso TfrlDANFeRLRetrato::ItemAtual() const {
  const auto& it = fpNFe->Det.Items(fpItemAtual);
  return {*fpNFe, *fpDANFe, fpItemAtual, it, it.Prod, *rlbItens};
}

void TfrlDANFeRLRetrato::PreencherItem() {
  const ItemImpresso item = ItemAtual();
  // The names follow the order of the members in ItemImpresso; reordering the struct would
  // silently change what they mean where the types allow it.
  const auto& [n, c, i, it, p, banda] = item;
  item.memo("Codigo")->SetText(c.ManterCodigo(p.cEAN, p.cProd));
  item.memo("Descricao")->SetText(c.ManterXProd(n, i));
  item.rot("NCM")->Caption = p.NCM;
  // A service code in the ISSQN group marks the item as a service. It has no ICMS situation, so
  // the CST cell stays blank.
  const bool servico = !it.Imposto.ISSQN.cListServ.isEmpty();
  item.rot("CST")->Caption = servico ? QString()
                                : dfe::OrigemMercadoriaToStr(it.Imposto.ICMS.orig) +
                                      c.ManterCst(n.Emit.CRT, it.Imposto.ICMS.CSOSN, it.Imposto.ICMS.CST);
  item.rot("CFOP")->Caption = p.CFOP;
  const TextosUnidade u = TextosUnidadeItem(c, p);
  item.memo("Unidade")->SetText(u.unidade);
  item.memo("Quantidade")->SetText(u.quantidade);
  item.memo("ValorUnitario")->SetText(u.valorUnitario);
  item.rot("ValorTotal")->Caption = Money(p.vProd);
  item.rot("Desconto")->Caption = Money(p.vDesc);
  item.rot("BaseICMS")->Caption = Money(it.Imposto.ICMS.vBC);
  item.rot("ValorICMS")->Caption = Money(it.Imposto.ICMS.vICMS);
  item.rot("ValorIPI")->Caption = Money(it.Imposto.IPI.vIPI);
  // The rates use the money format as well, so they print with the same decimals and separators as
  // the amounts.
  item.rot("AliqICMS")->Caption = Money(it.Imposto.ICMS.pICMS);
  item.rot("AliqIPI")->Caption = Money(it.Imposto.IPI.pIPI);
  // The row is as high as its tallest text; the lines and the background follow.
  const double alt = EstenderLinhaItem(*rlbItens, c.EspacoEntreProdutos < 13 ? 12 : c.EspacoEntreProdutos, 1);
  auto* fundo = rlbItens->FindControl(QStringLiteral("rlsFundoItem"));
  // i counts from 0, so the second, fourth and later even rows get the colour.
  fundo->Visible = c.AlternaCoresProdutos && (i % 2) == 1;
  // Set for each row, as the hook runs before the row is placed; otherwise a tall row's height
  // would carry over to the next.
  rlbItens->Height = alt;
}

// The address size is set after the common pass, which would reduce it by one with Courier New
// because the memo has tag 0. A size of zero or less in the settings means 7.
void TfrlDANFeRLRetrato::AplicarFontes() {
  const TFonte& f = *fpDANFe->Fonte();
  rlmEmitente->Font.Size = f.TamanhoFonteRazaoSocial;
  AplicarFontesControles(f);
  rlmEndereco->Font.Size = f.TamanhoFonteEndereco <= 0 ? 7 : f.TamanhoFonteEndereco;
}

// The tag given at drawing time decides the treatment, so a new control must carry the right one
// to follow the settings. The pass covers the bands listed in RLNFe.Itens.
void TfrlDANFeRLRetrato::AplicarFontesControles(const TFonte& f) {
  for (const auto& item : RLNFe.Itens) {
    if (!item.banda) continue;
    for (const auto& ctl : item.banda->Controls) {
      rpt::TRLAlignment alinhamento = rpt::taLeftJustify;
      rpt::TRLFont* fonte = FonteDe(ctl.get(), &alinhamento);
      // Lines, frames and pictures have no font and are left alone.
      if (!fonte) continue;
      const int tag = ctl->Tag;
      if (tag == kTagValor) {
        fonte->Bold = f.Negrito;
        fonte->Size = f.TamanhoFonteDemaisCampos;
      }
      // Outside the value branch because this group has its own size setting; with the other
      // typefaces it also keeps the font name it has.
      if (tag == kTagDadosAdicionais) fonte->Size = f.TamanhoFonteInformacoesComplementares;
      if (f.Nome == nfCourierNew) {
        fonte->Name = QStringLiteral("Courier New");
        // Courier New is wider than the others at the same size, so the texts go down by one, but
        // never below 1.
        if (tag == 0 || (tag >= kTagValor && tag <= kTagItem)) fonte->Size = std::max(1.0, fonte->Size - 1);
        if (tag == kTagItem) ctl->Top -= 1;
      } else if (tag != kTagDadosAdicionais) {
        fonte->Name = f.Nome == nfArial ? QStringLiteral("Arial") : QStringLiteral("Times New Roman");
      }
      // A PDF draws left-aligned values that much narrower.
      if (tag == kTagValor && alinhamento == rpt::taLeftJustify) ctl->Width -= fpAuxDiferencaPDF;
    }
  }
  if (f.Nome == nfCourierNew) {
    // The number and the key have the least room to spare, so they shrink further; the shift of
    // one pixel moves the smaller number back towards the middle of its line.
    rllNumNF1->Font.Size = std::max(1.0, rllNumNF1->Font.Size - 3);
    rllNumNF1->Top += 1;
    rllChaveAcesso->Font.Size = std::max(1.0, rllChaveAcesso->Font.Size - 1);
  }
}

void TfrlDANFeRLRetrato::AjustarAlturaLinhas() {
  // A line of less than 12 would have no room for a caption and a value, so smaller settings are
  // raised to it.
  fLinha = std::max(12, fpDANFe->AltLinhaComun);
  for (auto& g : fGrades) PosicionarGrade(*g);
  // The emitter band: the boxes on top, then its two lines.
  const Grade* g = GradeDaBanda(rlbEmitente);
  // Boxes, two lines, the frame's own allowance and two pixels of space: with boxes of 112 and
  // lines of 30 and no allowance that is 174.
  rlbEmitente->Height = fAlturaCaixasEmitente + 2 * fLinha + (g ? g->folgaQuadro : 0) + 2;
}

void TfrlDANFeRLRetrato::MontarDadosAdicionais() {
  const QString texto = fpDANFe->ManterInformacoesDadosAdicionais(*fpNFe);
  // The auxiliary memo serves for measuring, so that trial texts do not disturb the one that
  // prints; both start with the whole text.
  rlmDadosAdicionaisAuxiliar->SetText(texto);
  rlmDadosAdicionais->SetText(texto);
  rlmContinuacaoDadosAdicionais->Lines.clear();
}

// Splits the text between the box on page 1 and the continuation band. It needs the final fonts
// and the box's final height, and it leaves the whole text in the auxiliary memo in the end.
void TfrlDANFeRLRetrato::DividirDadosAdicionais() {
  const QString completo = rlmDadosAdicionaisAuxiliar->Text();
  auto cabe = [&](const QString& t) {
    // Each trial overwrites the auxiliary memo, which is why the full text is kept in completo and
    // put back afterwards.
    rlmDadosAdicionaisAuxiliar->SetText(t);
    return rlmDadosAdicionaisAuxiliar->AlturaMedida() <= rlmDadosAdicionais->Height;
  };
  rlmReservadoFisco->SetText(fpNFe->procNFe.xMsg);
  // With automatic expansion the box is enlarged later, so the text stays whole even if it does
  // not fit now.
  if (fpDANFe->ExpandirDadosAdicionaisAuto || cabe(completo)) {
    rlbContinuacaoInformacoesComplementares->Visible = false;
    rlmDadosAdicionaisAuxiliar->SetText(completo);
    rlmDadosAdicionais->SetText(completo);
    return;
  }
  rlbContinuacaoInformacoesComplementares->Visible = true;
  // Words come off the end, at the last blank or line break, until the rest fits.
  QString mantido = completo;
  qsizetype corte = completo.size();
  // If only "AB CD" of "AB CD EF" fits, the last blank is at 5: "AB CD" is kept, corte is 5, and
  // the rest " EF" loses its blank below. Each turn makes mantido shorter, so the loop ends.
  while (!mantido.isEmpty() && !cabe(mantido)) {
    qsizetype p = -1;
    for (qsizetype k = mantido.size() - 1; k >= 0; --k) {
      const QChar ch = mantido.at(k);
      if (ch == QLatin1Char(' ') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
        p = k;
        break;
      }
    }
    // Not even the first word fits: nothing stays in the box and the whole text goes to the
    // continuation, rather than cutting a word.
    if (p < 0) {
      corte = 0;
      mantido.clear();
      break;
    }
    corte = p;
    mantido = completo.left(p);
    // A CR LF pair is one break.
    if (mantido.endsWith(QLatin1Char('\r'))) {
      // The cut moves back to the CR, so that the pair stays whole in the rest and is removed
      // there as one break.
      corte = p - 1;
      mantido.chop(1);
    }
  }
  QString resto = completo.mid(corte);
  // Removes only the separator at the cut. Further blanks or empty lines belong to the text and
  // are kept.
  if (resto.startsWith(QStringLiteral("\r\n")))
    resto = resto.mid(2);
  else if (!resto.isEmpty() && (resto.at(0) == QLatin1Char(' ') || resto.at(0) == QLatin1Char('\n') || resto.at(0) == QLatin1Char('\r')))
    resto = resto.mid(1);
  rlmDadosAdicionaisAuxiliar->SetText(completo);
  rlmDadosAdicionais->SetText(mantido);
  rlmContinuacaoDadosAdicionais->SetText(resto);
}

void TfrlDANFeRLRetrato::AjustarContinuacao() {
  auto& s = *rlbContinuacaoInformacoesComplementares;
  // The setting asks for the continuation on the first page, the report property for a new page,
  // hence the negation.
  s.NovaPaginaNaPrimeira = !fpDANFe->ImprimeContinuacaoDadosAdicionaisPrimeiraPagina;
  const double alt = rlmContinuacaoDadosAdicionais->AlturaMedida();
  auto* q = s.FindControl(QStringLiteral("rliContinuacao"));
  // Encloses the space above the memo, the text and two pixels. With the frame at 0, the memo at
  // 14 and a text 40 high, the frame is 56 and the band 58.
  q->Height = rlmContinuacaoDadosAdicionais->Top - q->Top + alt + 2;
  s.Height = q->Top + q->Height + 2;
}

void TfrlDANFeRLRetrato::ExpandirDadosAdicionais() { CrescerDadosAdicionais(10); }

// Makes the box as high as its text and moves what depends on it. AFolga is the space under the
// text inside the frame. The frame is returned so that a layout with more parts, such as a turned
// title, can fit them to it.
rpt::TRLCustomControl& TfrlDANFeRLRetrato::CrescerDadosAdicionais(double AFolga) {
  auto& b = *rlbDadosAdicionais;
  rlmDadosAdicionais->AutoSize = true;
  // The larger of the two heights, so a short text does not make the box smaller than drawn.
  const double alt = std::max(rlmDadosAdicionais->Height, rlmDadosAdicionais->AlturaMedida());
  // Switched off again before the height is assigned, so that the assigned value holds.
  rlmDadosAdicionais->AutoSize = false;
  rlmDadosAdicionais->Height = alt;
  auto* q = b.FindControl(QStringLiteral("rliDadosAdicionais"));
  // With the memo at 22, a text 200 high, AFolga 10 and the frame at 11, this gives 221, so the
  // frame ends at 232.
  q->Height = rlmDadosAdicionais->Top + alt + AFolga - q->Top;
  b.FindControl(QStringLiteral("rliDadosAdicionais1"))->Height = q->Height;
  // Both footer labels share one line, two pixels under the frame, and the band's height is then
  // taken from it.
  rllUsuario->Top = rllSistema->Top = q->Top + q->Height + 2;
  b.Height = rllUsuario->Top + rllUsuario->Height + 2;
  return *q;
}

// Shows exactly one of the two stubs and passes that one on to be placed.
void TfrlDANFeRLRetrato::PosicionarCanhoto() {
  const TVUVeNFeDANFeRL& c = *fpDANFe;
  if (c.PosCanhotoLayout == prlPadrao) {
    rlbCanhotoBarra->Visible = false;
    rlbCanhoto->Visible = true;
    PosicionarBandaCanhoto(*rlbCanhoto);
    return;
  }
  rlbCanhoto->Visible = false;
  rlbCanhotoBarra->Visible = true;
  // The bar-code stub: the receipt text and summary in the standard stub's fonts.
  rlbCanhotoBarra->Height = rllResumo->Visible ? 85 : 65;
  // Copied instead of built again, so both stubs say the same; PreencherEmitente and the font pass
  // must have run before.
  rllRecebemosDeBarra->Caption = rllRecebemosDe->Caption;
  rllRecebemosDeBarra->Font = rllRecebemosDe->Font;
  rllResumoBarra->Caption = rllResumo->Caption;
  rllResumoBarra->Font = rllResumo->Font;
  rllResumoBarra->Visible = rllResumo->Visible;
  rlbCodigoBarrasCanhoto->Caption = txt::ApenasDigitos(fpNFe->infNFe.ID);
  rlbCodigoBarrasCanhoto->Height = rlbCodigoBarras->Height;
  // Without a summary the bar code moves up into its row, in step with the 20 pixels by which the
  // band is lower.
  rlbCodigoBarrasCanhoto->Top = rllResumo->Visible ? 28 : 16;
  rllNFeBarra->Caption = QStringLiteral("NF-e ") + rllNumNF1->Caption + QLatin1Char(' ') + rllSERIE1->Caption;
  rllNFeBarra->Font.Bold = true;
  // Two pixels less than the band, which leaves a small space below the frame, as at drawing time.
  rlbCanhotoBarra->FindControl(QStringLiteral("rliCanhotoBarra"))->Height = rlbCanhotoBarra->Height - 2;
  PosicionarBandaCanhoto(*rlbCanhotoBarra);
}

void TfrlDANFeRLRetrato::PosicionarBandaCanhoto(rpt::TRLBand& ACanhoto) {
  const TPosRecibo pos = fpDANFe->PosCanhoto;
  // In this position the bands stay as they were drawn.
  if (pos == prEsquerda) return;
  // Moves a band's entry to the end (footers print in design order).
  auto paraOFim = [&](rpt::TRLBand* b) {
    auto it = std::find_if(RLNFe.Itens.begin(), RLNFe.Itens.end(),
                           [&](const rpt::TRLReport::Item& i) { return i.banda.get() == b; });
    if (it == RLNFe.Itens.end()) return;
    // The entry is moved out before the erase, because it owns the band. The band object itself
    // stays where it is in memory, so the members that point to it remain valid.
    rpt::TRLReport::Item item = std::move(*it);
    RLNFe.Itens.erase(it);
    RLNFe.Itens.push_back(std::move(item));
  };
  if (pos == prCabecalho) {
    // Both bands get the type again explicitly, which also brings them back if an earlier
    // preparation had put them at the foot.
    ACanhoto.BandType = rpt::btHeader;
    rlbDivisaoRecibo->BandType = rpt::btHeader;
    return;
  }
  // At the foot: under the additional data the divider, then the stub.
  ACanhoto.BandType = rpt::btFooter;
  rlbDivisaoRecibo->BandType = rpt::btFooter;
  // The divider goes to the end first and the stub after it, so the stub is the last footer and
  // the divider lies between it and the additional data.
  paraOFim(rlbDivisaoRecibo);
  paraOFim(&ACanhoto);
}

}  // namespace vvnLayouts
