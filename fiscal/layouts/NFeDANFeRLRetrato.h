#pragma once
// The portrait A4 DANFE: receipt stub, emitter and identification (on every
// page), recipient, pickup and delivery places, invoice, duplicates,
// payments, tax totals and carrier (first page), status and contingency
// marks, the item table over as many pages as it needs, the continuation of
// the additional data, and on the first page the ISSQN and additional-data
// blocks at the foot.
//
// The preparation (RLNFeBeforePrint) fills the model (texts, visibility,
// positions) in a fixed order; the band handlers apply the page rules; the
// engine lays the pages out. What a test reads is the engine's text dump
// (rpt::DespejoTexto) or the PDF's text.
#include <QColor>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "fiscal/layouts/NFeDANFeRL.h"

namespace vvnLayouts {

namespace desenho {
struct CamposDadosAdicionais;
}

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
 public:
  TfrlDANFeRLRetrato();
  ~TfrlDANFeRLRetrato() override;

  // Bands
  rpt::TRLBand* rlbCanhoto = nullptr;
  rpt::TRLBand* rlbCanhotoBarra = nullptr;
  rpt::TRLBand* rlbDivisaoRecibo = nullptr;
  rpt::TRLBand* rlbEmitente = nullptr;
  rpt::TRLBand* rlbDestinatario = nullptr;
  rpt::TRLBand* rlbRetirada = nullptr;
  rpt::TRLBand* rlbEntrega = nullptr;
  rpt::TRLBand* rlbFatura = nullptr;
  rpt::TRLBand* rlbDuplicatas = nullptr;
  rpt::TRLBand* rlbPagamento = nullptr;
  rpt::TRLBand* rlbImposto = nullptr;
  rpt::TRLBand* rlbTransportadora = nullptr;
  rpt::TRLBand* rlbCancelada = nullptr;
  rpt::TRLBand* rlbAvisoContingencia = nullptr;
  rpt::TRLBand* rlbCabecalhoItens = nullptr;
  rpt::TRLSubDetail* subItens = nullptr;
  rpt::TRLBand* rlbItens = nullptr;
  rpt::TRLBand* rlbInformacoesAdicionais = nullptr;
  rpt::TRLBand* rlbContinuacaoInformacoesComplementares = nullptr;
  rpt::TRLBand* rlbISSQN = nullptr;
  rpt::TRLBand* rlbDadosAdicionais = nullptr;

  // Stub
  rpt::TRLLabel* rllRecebemosDe = nullptr;
  rpt::TRLLabel* rllResumo = nullptr;
  rpt::TRLLabel* rllDataRecebimento = nullptr;
  rpt::TRLLabel* rllIdentificacao = nullptr;
  rpt::TRLDraw* rliCanhoto1 = nullptr;   // the line over the lower boxes
  rpt::TRLDraw* rliCanhoto2 = nullptr;   // the divider between the lower boxes
  rpt::TRLLabel* rllNFe = nullptr;
  rpt::TRLLabel* rllNumNF0 = nullptr;
  rpt::TRLLabel* rllSERIE0 = nullptr;
  rpt::TRLLabel* rllRecebemosDeBarra = nullptr;
  rpt::TRLLabel* rllResumoBarra = nullptr;
  rpt::TRLBarcode* rlbCodigoBarrasCanhoto = nullptr;
  rpt::TRLLabel* rllNFeBarra = nullptr;

  // Emitter and identification
  rpt::TRLImage* rliLogo = nullptr;
  rpt::TRLMemo* rlmEmitente = nullptr;
  rpt::TRLMemo* rlmEndereco = nullptr;
  rpt::TRLLabel* rllTituloEmitente = nullptr;
  rpt::TRLLabel* rllDANFE = nullptr;
  rpt::TRLLabel* rllDocumento1 = nullptr;
  rpt::TRLLabel* rllDocumento2 = nullptr;
  rpt::TRLLabel* rllTipoEntrada = nullptr;
  rpt::TRLLabel* rllTipoSaida = nullptr;
  rpt::TRLDraw* rliTipoEntrada = nullptr;
  rpt::TRLLabel* rllEntradaSaida = nullptr;
  rpt::TRLLabel* rllNumNF1 = nullptr;
  rpt::TRLLabel* rllSERIE1 = nullptr;
  rpt::TRLSystemInfo* rliPagina = nullptr;
  rpt::TRLSystemInfo* rliUltimaPagina = nullptr;
  rpt::TRLBarcode* rlbCodigoBarras = nullptr;
  rpt::TRLLabel* rllStatus = nullptr;
  rpt::TRLLabel* rllChave = nullptr;
  rpt::TRLLabel* rllChaveAcesso = nullptr;
  rpt::TRLLabel* rllConsulta1 = nullptr;
  rpt::TRLLabel* rllConsulta2 = nullptr;
  rpt::TRLLabel* rllConsulta3 = nullptr;
  rpt::TRLBarcode* rlbCodigoBarrasFS_DA = nullptr;
  rpt::TRLLabel* rllDadosVariaveis3_Descricao = nullptr;
  rpt::TRLLabel* rllDadosVariaveis3 = nullptr;
  rpt::TRLLabel* rllNatOperacao = nullptr;
  rpt::TRLLabel* rllInscricaoEstadual = nullptr;
  rpt::TRLLabel* rllInscrEstSubst = nullptr;
  rpt::TRLLabel* rllCNPJ = nullptr;
  std::vector<rpt::TRLDraw*> fLinhasChave;  // the key box's lines (pre-printed on continuous forms)

  // Marks
  rpt::TRLLabel* rllCancelada = nullptr;
  rpt::TRLLabel* rllContingencia = nullptr;
  rpt::TRLLabel* rllDadosContingencia = nullptr;

  // Items
  rpt::TRLLabel* rllTituloItens = nullptr;
  rpt::TRLImage* rliMarcaDagua = nullptr;

  // Additional data
  rpt::TRLMemo* rlmDadosAdicionais = nullptr;
  rpt::TRLMemo* rlmDadosAdicionaisAuxiliar = nullptr;
  rpt::TRLMemo* rlmReservadoFisco = nullptr;
  rpt::TRLLabel* rllMsgTeste = nullptr;
  rpt::TRLLabel* rllUsuario = nullptr;
  rpt::TRLLabel* rllSistema = nullptr;
  rpt::TRLMemo* rlmContinuacaoDadosAdicionais = nullptr;

  // Routines of the preparation (public: the layouts that follow this one reuse them).
  // (Virtual where the landscape layout has its own.)
  void PrepararRelatorio();
  virtual void DefinirMarcasStatus();
  virtual void AjustarColunasItens();
  void AplicarFontes();
  void AjustarAlturaLinhas();
  void MontarDadosAdicionais();
  void DividirDadosAdicionais();
  virtual void PreencherCabecalho();
  void PreencherEmitente();
  void PreencherDestinatario();
  virtual void PreencherImpostos();
  void PreencherISSQN();
  void PreencherTransporte();
  void PreencherEntrega();
  void PreencherRetirada();
  virtual void PreencherFatura();
  virtual void PreencherDuplicatas();
  virtual void PreencherPagamentos();
  virtual void AjustarCabecalhoCST();
  virtual void PosicionarCanhoto();
  void AjustarContinuacao();
  virtual void ExpandirDadosAdicionais();
  static int CalcularAlturaQuadro(int AQuantidade);

  // The totals' values (the layouts place their columns themselves).
  void PreencherValoresImpostos();
  // Fills the first duplicates (number, due date, value) into that many
  // slots, blanking the others; returns how many were filled.
  int PreencherVagasDuplicatas(int AVagas);
  // The same for the payments (slots counted from 0).
  int PreencherVagasPagamentos(int AVagas);

 protected:
  // For the layouts that draw their own design on these routines.
  struct SemDesenho {};
  explicit TfrlDANFeRLRetrato(SemDesenho);

  void RLNFeBeforePrint(bool& PrintIt) override;

  // The preparation's start: the counters, the margins, the cancelled band
  // hidden until the status marks decide, the logo loaded; whether there is one.
  bool IniciarPreparacao();
  // What the preparation of both orientations shares, after each placed its
  // own stub, logo, columns and marks: on continuous forms the pre-printed
  // parts off, the expanded logo (placed by `logoExpandido`), the fonts, the
  // line heights, the additional data and every block's texts.
  void PreencherBlocos(const std::function<void(rpt::TRLImage&)>& logoExpandido);
  // Its end: the continuation's frame, the item count and the growing
  // additional data.
  void ConcluirPreparacao();
  // The fonts of the orientation's controls (AplicarFontes runs it between
  // the company name's and the address's sizes).
  virtual void AplicarFontesControles(const TFonte& f);
  // The frame of `quantidade` slots, `porLinha` a row `passo` pixels apart.
  static int AlturaQuadroVagas(int quantidade, int porLinha, int passo);

  // One caption over its value, in a row of a framed grid.
  struct Celula {
    rpt::TRLLabel* titulo = nullptr;
    rpt::TRLLabel* valor = nullptr;
    rpt::TRLDraw* divisor = nullptr;  // the line at its left edge (none at 0)
    int linha = 0;
    double esquerda = 0, direita = 740;
  };
  // A frame of rows of cells; the line height places them (PosicionarGrade).
  struct Grade {
    rpt::TRLBand* banda = nullptr;
    double topo = 0;
    int linhas = 1;
    double extra = 0;           // rows added below (further volumes)
    double largura = 740;       // the frame's width
    double inicioLinhas = 0;    // where the lines between the rows start
    double folgaQuadro = 0;     // the frame's height beyond its lines
    double folgaBanda = 2;      // the band's height beyond the frame
    std::vector<rpt::TRLLabel*> titulos;  // rotated block titles beside the frame
    rpt::TRLDraw* quadro = nullptr;
    std::vector<rpt::TRLDraw*> separadores;  // between the rows
    std::vector<Celula> celulas;

    Celula& Adicionar(const QString& idTitulo, const QString& idValor, const QString& titulo, int linha, double esq,
                      double dir);
    Celula* Achar(const QString& idValor);
  };
  Grade& NovaGrade(rpt::TRLBand& b, const QString& prefixo, double topo, int linhas, double largura = 740,
                   double inicioLinhas = 0);

  // ----- the blocks both orientations draw through one routine each; an
  // orientation frames a block its way (AbrirBloco) and gives its geometry.
  // A block's frame: its band's height, its title (portrait: one line over
  // the block; landscape: one or two lines turned in the frame's title
  // column), in landscape the frame's and the band's room under the rows and
  // what it draws on the band before the grid or before the title.
  struct MolduraBloco {
    double altura = 0;
    QString titulo = {}, titulo2 = {};
    double folgaQuadro = 0, folgaBanda = 2;
    std::function<void(rpt::TRLBand&)> antesDaGrade = {}, antesDoTitulo = {};
  };
  // A block's cells row by row, each the id its caption (rlt<id>) and value
  // (rll<id>) end in.
  using LinhasBloco = std::vector<std::vector<const char*>>;
  // A block's frame and the edges between its cells: one after each cell but
  // the last of its row (the rows run from the grid's left edge to its right
  // one); the places' arrangement, which differs; the tax captions in full.
  struct GeometriaBloco {
    MolduraBloco moldura;
    std::vector<double> bordas;
    LinhasBloco linhas = {};
    bool titulosLongos = false;
  };
  // The band of a block (named `nome`) and its framed grid (`grade`); its
  // title label is rllTitulo<idTitulo>.
  virtual Grade& AbrirBloco(rpt::TRLBand*& banda, const QString& nome, rpt::TRLBandType tipo, const QString& grade,
                            const QString& idTitulo, int linhas, const MolduraBloco& m);
  // The cells of `linhas` (their ids after `prefixo`) between the edges.
  void ColocarCelulas(Grade& g, const QString& prefixo, const LinhasBloco& linhas, const std::vector<double>& bordas,
                      bool longos = false);
  void DesenharDestinatario(const GeometriaBloco& g);
  // A place of pickup or delivery (`p`: "Retirada", "Entrega").
  void DesenharLocal(rpt::TRLBand*& banda, const QString& p, const GeometriaBloco& g);
  void DesenharFatura(const GeometriaBloco& g);
  void DesenharImposto(const GeometriaBloco& g);
  void DesenharTransportadora(const GeometriaBloco& g);
  void DesenharISSQN(const GeometriaBloco& g);
  // The slots of duplicates or payments: their groups side by side between
  // `bordas` (the groups' left edges and the last right edge), the captions
  // of each group, the dividers between the groups and the slots row by row.
  // (The geometries are given in the order of their fields.)
  struct GeometriaVagas {
    std::vector<double> bordas;
    double topoTitulos, topoDivisor, fimDivisor, topoValores, passo;
    double margem;       // the number's (the description's) left edge in its group
    double vencimento;   // the due date's
    double tituloValor;  // the value caption's
    double valorDuplicata, valorPagamento;  // the values' left edges
    double larguraNumero, larguraVencimento;
    int tag;
  };
  void DesenharVagas(rpt::TRLBand& b, const QString& p, int vagas, int base, bool comVencimento, const GeometriaVagas& g);
  // The cancelled and contingency marks: the bands' heights, the labels' tops
  // and font sizes across `largura`; the cancelled mark in `texto`, and both
  // in it on `fundo` when `comFundo`.
  struct GeometriaMarcas {
    double alturaCancelada, topoCancelada, pixelsCancelada;
    double alturaContingencia, topoContingencia, pixelsContingencia, topoDados;
    double largura;
    QColor texto, fundo = {};
    bool comFundo = false;
  };
  void DesenharMarcas(const GeometriaMarcas& g);
  // The DANFE box of the emitter band: its frame (left edge, width, height),
  // the tops of "DANFE", of the two lines of the document's name, of the
  // entry and exit lines, of the box of the kind and of its digit, of the
  // number, of the series and of the page; the entry and exit lines' left
  // edge and size, the kind box's left edge; the series in bold; the page's
  // caption, size, left edges of the page and of the last page, the page's
  // width and whether both fit their text.
  struct GeometriaCaixaDANFE {
    double esquerda, largura, altura;
    double topoDANFE, topoDocumento1, topoDocumento2, topoEntrada, topoSaida, topoCaixa, topoTipo, topoNumero,
        topoSerie, topoPagina;
    double esquerdaTipo, pixelsTipo, esquerdaCaixa;
    bool serieNegrito;
    QString paginaTexto;
    double pixelsPagina, esquerdaPagina, esquerdaUltima, larguraPagina;
    bool paginaAutoSize;
  };
  void DesenharCaixaDANFE(rpt::TRLBand& b, const GeometriaCaixaDANFE& g);
  void PosicionarGrade(Grade& g);
  Grade* GradeDaBanda(const rpt::TRLBand* b) const;
  rpt::TRLLabel* Valor(const QString& ANome) const;
  // The emitter grid's protocol caption and values, which the fill reads by name.
  void LigarGradeEmitente(Grade& g);
  // The additional-data controls both layouts draw (DesenhoDANFe.h) into this form's fields.
  void LigarCamposDadosAdicionais(const desenho::CamposDadosAdicionais& ACampos);
  // The additional-data memo grown to its text, its frame (AFolga below the
  // text) and middle line with it, the footer lines under it; returns the frame.
  rpt::TRLCustomControl& CrescerDadosAdicionais(double AFolga);
  // The tax totals' cells placed between consecutive edges (one more edge
  // than cells), the approximate taxes' cell shown only when they print;
  // returns that cell.
  Celula* ColocarCelulasImpostos(Grade& g, std::initializer_list<const char*> AIds, const double* ABordas,
                                 bool ATributos);
  void CarregarMarcaDagua();
  // The system and user lines under the additional data.
  void PreencherLinhasRodape();
  // The stub's summary line: the setting's text, else emission, recipient and total.
  QString ResumoCanhoto() const;
  // The summary line shown and filled when the setting asks for it; whether it shows.
  bool MostrarResumoCanhoto();
  // On continuous forms the stub, the frames and the emitter's and key's
  // captions come pre-printed: those controls stay off.
  void OcultarPreImpressos();
  void DesenharInformacoesItem(double ALargura);
  // The item printing now (fpItemAtual) and the controls of its row by id
  // (rll<id>), for the row's fill.
  struct ItemImpresso {
    const vvnNFe::TNFe& n;
    const TVUVeNFeDANFeRL& c;
    int i;
    const vvnNFe::TDetCollectionItem& it;
    const vvnNFe::TProd& p;
    rpt::TRLBand& banda;
    rpt::TRLMemo* memo(const char* id) const;
    rpt::TRLLabel* rot(const char* id) const;
  };
  ItemImpresso ItemAtual() const;
  // The band carrying on the additional data that did not fit page 1.
  void DesenharContinuacao(double ALargura, double ALarguraMemo);
  void PrepararInformacoesItem(bool& PrintIt);
  // The emitter band's hook, at every page: counts it and from page 2 on
  // leaves the page-1 blocks off and titles the items as continued; whether
  // it is such a later page.
  bool AplicarRegrasDaPagina();
  // Shows or hides the consultation lines together (the layouts have two or three).
  void MostrarConsulta(bool AVisivel);
  // From the page's top to the item titles' band on the page printing now
  // (the footers' height below the items in ARodape).
  double AlturaAcimaDosItens(double* ARodape = nullptr) const;
  // Quantity, unit value and total sharing the room of a missing discount column.
  static double LarguraRepartida(double AInicio, double AFim);
  // Those three columns placed by AColocar (id, left edge, width) in that
  // room, four pixels apart, the total taking what is left; their widths back.
  static void RepartirValores(double AInicio, double AFim,
                              const std::function<void(const char*, double, double)>& AColocar, double& ALargQtd,
                              double& ALargUnit, double& ALargTotal);
  // With the discount column: quantity, unit value, total and discount at
  // their edges and widths; without it the first three share the room from
  // the quantity's edge to `fim` (RepartirValores). Their widths back.
  struct ColunasValores {
    double quantidade, unitario, total, desconto, fim;
    double larguraQuantidade, larguraUnitario, larguraTotal, larguraDesconto;
  };
  static void ColocarColunasValores(bool ADesconto, const ColunasValores& AColunas,
                                    const std::function<void(const char*, double, double)>& AColocar, double& ALargQtd,
                                    double& ALargUnit, double& ALargTotal);
  // Their titles by the width they get.
  static void TitulosPorLargura(rpt::TRLMemo& AQuantidade, double ALargQtd, rpt::TRLMemo& AUnitario, double ALargUnit,
                                rpt::TRLMemo& ATotal, double ALargTotal);
  // An item's unit, quantity and unit value as the setting picks them
  // (commercial, taxable, or both where the units differ).
  struct TextosUnidade {
    QString unidade, quantidade, valorUnitario;
  };
  static TextosUnidade TextosUnidadeItem(const TVUVeNFeDANFeRL& c, const vvnNFe::TProd& p);
  // The code and description titles by their width (two lines when narrow).
  static QString TituloCodigoProduto(double ALargura);
  static QString TituloDescricaoProduto(double ALargura);

  std::vector<std::unique_ptr<Grade>> fGrades;
  int fNumItem = 0;
  int fPagina = 0;
  QString fRecebemoDe;
  double fLinha = 30;
  // What the shared routines read of the design.
  double fDireitaChave = 740;          // the key box's right edge
  double fAlturaCaixasEmitente = 112;  // the boxes above the operation's lines
  QString fSeparadorCEP = QStringLiteral(" - CEP:");

 private:
  void Desenhar();
  void DesenharCanhoto();
  void DesenharEmitente();
  void DesenharItens();
  void DesenharRodape();
  void PosicionarBandaCanhoto(rpt::TRLBand& ACanhoto);
  void PreencherItem();
  void PosicionarMarcaDagua();

  std::vector<rpt::TRLLabel*> fVolumesExtras;
};

}  // namespace vvnLayouts
