// The landscape A4 DANFE: fixture NF-e documents to PDF compared page by
// page with golden texts (the stub at either side of page 1 and none after,
// a second page of items, slots of duplicates and payments, status marks,
// Simples Nacional, the EAN column, percentage discounts and net totals),
// the layout model read through the engine's dump (the widening of page 2,
// the rotated titles, the frames by count, the row heights by font) and the
// key's bar code read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

#include "fiscal/layouts/NFeDANFeRL.h"
#include "fiscal/layouts/NFeDANFeRLPaisagem.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/report/Saidas.h"
#include "support/FerramentasTeste.h"
#include "support/PdfTexto.h"
#include "support/QtApp.h"
#include "support/Referencia.h"
#include "support/TestDatabase.h"
#include "apoio_danfe.h"
#include "notas_danfe.h"

using kvtest::danfe::Autorizada;
using kvtest::danfe::C;
using kvtest::danfe::Caso;
using kvtest::danfe::Despejo;
using kvtest::danfe::Elemento;
using kvtest::danfe::Item;
using kvtest::danfe::kChave;
using vvnLayouts::TfrlDANFeRLPaisagem;
using vvnLayouts::TVUVeNFeDANFeRL;
using vvnNFe::TNFe;

namespace {

void Duplicatas(TNFe& n, int quantas) { kvtest::danfe::AdicionarDuplicatas(n, quantas, 10, 100); }

// Cash and credit card alternate, starting with cash, and each value equals the payment's
// position: the first is 1.00, the fifteenth 15.00. The frames test relies on this to tell from
// the printed amount which payments made it to the page.
void Pagamentos(TNFe& n, int quantos) {
  for (int i = 0; i < quantos; ++i) {
    auto& p = n.pag.Add();
    p.tPag = i % 2 ? vvnNFe::fpCartaoCredito : vvnNFe::fpDinheiro;
    p.vPag = C(1 + i);
  }
}

// Appends forty items with codes 300 to 339, enough to push the item table onto a second page; the
// tests that call this on an authorised note assert two pages. Quantities cycle through 1 to 4.
void MuitosItens(TNFe& n) {
  for (int i = 0; i < 40; ++i)
    Item(n, QString::number(300 + i), QStringLiteral("INSUMO DE COZINHA NUMERO %1").arg(i + 1), 1 + i % 4, 4.5);
}


// Each entry holds a name, a change to the note and, where needed, a change to the settings. The
// name is also the golden text's name and the key for Achar, so renaming a case means renaming
// both. The table is built once, on the first call, and lives until the program ends, which is why
// references into it can be handed out.
const std::vector<Caso>& Casos() {
  static const std::vector<Caso> casos = {
      {"autorizada_canhoto_esquerda", [](TNFe&) {}},
      {"canhoto_direita", [](TNFe&) {}, [](TVUVeNFeDANFeRL& d) { d.PosCanhoto = vvnLayouts::prRodape; }},
      {"segunda_pagina_de_itens", MuitosItens},
      {"poucas_duplicatas_e_pagamentos",
       [](TNFe& n) {
         // Three and two stay within the five slots of the lowest frame, the one with the
         // shortened captions.
         Duplicatas(n, 3);
         Pagamentos(n, 2);
       },
       [](TVUVeNFeDANFeRL& d) { d.ExibeCampoDePagamento = vvnLayouts::eipQuadro; }},
      {"muitas_duplicatas_e_pagamentos",
       [](TNFe& n) {
         // Both counts go past the fifteen slots that are printed, so the golden text also covers
         // what is left out.
         Duplicatas(n, 17);
         Pagamentos(n, 16);
       },
       [](TVUVeNFeDANFeRL& d) { d.ExibeCampoDePagamento = vvnLayouts::eipQuadro; }},
      {"cancelada_por_status", [](TNFe& n) { n.procNFe.cStat = 101; }},
      {"cancelada_pelo_componente", [](TNFe&) {}, [](TVUVeNFeDANFeRL& d) { d.Cancelada = true; }},
      {"denegada", [](TNFe& n) { n.procNFe.cStat = 110; }},
      {"nao_enviada", [](TNFe& n) { n.procNFe = vvnNFe::TProcNFe(); }},
      {"simples_nacional",
       [](TNFe& n) {
         n.Emit.CRT = vvnNFe::crtSimplesNacional;
         // The loop runs before the service item is added, so csosn102 reaches just the items the
         // fixture note came with. Index 2 below is the new item as long as Autorizada() starts
         // with two; a third item there would shift it.
         for (int i = 0; i < n.Det.Count(); ++i) n.Det.Items(i).Imposto.ICMS.CSOSN = dfe::csosn102;
         Item(n, QStringLiteral("900"), QStringLiteral("SERVICO DE ENTREGA"), 1, 25);
         n.Det.Items(2).Imposto.ISSQN.cListServ = QStringLiteral("16.02");
         n.Det.Items(2).Imposto.ICMS.CSOSN = dfe::csosn400;
       }},
      {"coluna_ean",
       [](TNFe& n) { n.Det.Items(0).Prod.cEAN = QStringLiteral("7891234567895"); },
       [](TVUVeNFeDANFeRL& d) { d.SetExibeEAN(true); }},
      {"desconto_percentual_e_total_liquido",
       [](TNFe& n) {
         n.Det.Items(0).Prod.vDesc = C(24.1);
         n.Total.ICMSTot.vDesc = C(24.1);
         // The net value has to agree with the discount: 335.50 less 24.10 is 311.40. The same
         // 24.10 is set on the item and in the totals.
         n.Total.ICMSTot.vNF = C(311.4);
         n.Det.Items(1).Imposto.ICMS.vBCST = C(94.5);
         // 5.67 is 6% of the 94.50 base set on the line above.
         n.Det.Items(1).Imposto.ICMS.vICMSST = C(5.67);
       },
       [](TVUVeNFeDANFeRL& d) {
         // Both options are on deliberately. The percentage wins and the net totals are switched
         // off while the form prepares itself, so this golden text differs from that of
         // total_liquido, which has the same discount without the percentage.
         d.ImprimeDescPorPercentual = true;
         d.ImprimeTotalLiquido = true;
       }},
      {"total_liquido",
       [](TNFe& n) {
         n.Det.Items(0).Prod.vDesc = C(24.1);
         n.Total.ICMSTot.vDesc = C(24.1);
         n.Total.ICMSTot.vNF = C(311.4);
       },
       [](TVUVeNFeDANFeRL& d) { d.ImprimeTotalLiquido = true; }},
  };
  return casos;
}

// Fixture for the tests that read the layout model. Padrao and Pasta are public and static because
// the locale suite, which derives from another base, uses the same settings and golden folder.
class DANFePaisagem : public kvtest::ProgramDirTest {
 public:
  static void Padrao(TVUVeNFeDANFeRL& d) {
    kvtest::danfe::PadraoA4(d);
    // Set after the shared A4 settings so that landscape is the type that stands, whatever those
    // settings choose.
    d.SetTipoDANFE(dfe::tiPaisagem);
  }

  static QString Pasta() { return kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/layouts/data/danfe_paisagem")); }

 protected:
  void SetUp() override {
    // Qt needs the application object before fonts and text can be measured, so it is created
    // before anything else in the set-up.
    kvtest::ensureQApplication();
    ProgramDirTest::SetUp();
    pastaPdf = QDir(programDir()).filePath(QStringLiteral("pdf"));
  }

  // Finds a case by name with a linear search. The returned reference points into the static
  // table, so it stays valid for the whole run.
  static const Caso& Achar(const char* nome) {
    for (const Caso& c : Casos())
      if (QString::fromLatin1(c.nome) == QString::fromLatin1(nome)) return c;
    // An unknown name throws instead of returning a reference to nothing; GoogleTest reports the
    // exception as a failure that carries the name.
    throw std::runtime_error(nome);
  }

  QString pastaPdf;
};

// The golden texts under the C and a German locale: no text may follow the process's.
class DANFePaisagemLocalidades : public kvtest::LocalidadeDANFeTest {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    LocalidadeDANFeTest::SetUp();
  }
};

// Every case runs once per locale against the same golden text, so a number or date formatted by
// the process's locale shows up as a difference under one of them.
TEST_P(DANFePaisagemLocalidades, DocumentosIguaisAoOuroPaginaAPagina) {
  const QString pastaPdf = QDir(programDir()).filePath(QStringLiteral("pdf"));
  for (const Caso& c : Casos()) {
    SCOPED_TRACE(c.nome);
    const QString arquivo = kvtest::danfe::ImprimirCasoPDF(c, DANFePaisagem::Padrao, pastaPdf);
    // A missing file ends the whole test here, so the cases after it are not compared in that run.
    ASSERT_TRUE(QFileInfo(arquivo).isFile()) << arquivo.toStdString();
    // Blanks collapsed: the rotated texts spread pdftotext's columns across the page.
    QFile pdf(arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    kvtest::ConferirReferencia(kvtest::TextoPdfSimples(pdf.readAll()), DANFePaisagem::Pasta(), QString::fromLatin1(c.nome));
  }
}

KV_LOCALIDADES_DANFE(DANFePaisagemLocalidades);

// Checks the marks on page 1 in the layout model, not in a PDF. Elemento gives null when the page
// has no element from that control, which is how a hidden control is recognised.
TEST_F(DANFePaisagem, MarcasDeStatusDiferentesDoRetrato) {
  struct Esperado {
    const char* caso;
    bool faixaCinza;
    const char* rotuloVermelho;  // empty: hidden
    const char* tituloProtocolo;  // empty: hidden
    bool avisoRodape;
  };
  // Cancelling by status and cancelling by the component look different. Status 101 gives the red
  // label and the cancellation title but no grey band; the component's flag gives the band and the
  // label and leaves the authorisation title in place. The footer notice is expected in none of
  // the rows.
  const std::vector<Esperado> tabela = {
      {"autorizada_canhoto_esquerda", false, "", "PROTOCOLO DE AUTORIZAÇÃO DE USO", false},
      {"cancelada_por_status", false, "NF-e CANCELADA", "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO", false},
      {"cancelada_pelo_componente", true, "NF-e CANCELADA", "PROTOCOLO DE AUTORIZAÇÃO DE USO", false},
      {"denegada", true, "NF-e DENEGADA", "PROTOCOLO DE AUTORIZAÇÃO DE USO", false},
      {"nao_enviada", false, "NF-E NÃO ENVIADA PARA SEFAZ", "", false},
  };
  for (const Esperado& e : tabela) {
    SCOPED_TRACE(e.caso);
    const Caso& caso = Achar(e.caso);
    TNFe n = Autorizada();
    caso.documento(n);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    // Applied after Padrao so that the case's own settings override the defaults.
    caso.ajustes(d);
    // The page is copied because the prepared document is a temporary. The element pointers below
    // lead into this copy; with a reference they would dangle.
    const rpt::TRLPagina p = d.PrepararDocumento(n).paginas.at(0);
    const rpt::TRLElemento* faixa = Elemento(p, QStringLiteral("rllCancelada"));
    EXPECT_EQ(faixa != nullptr, e.faixaCinza);
    const rpt::TRLElemento* status = Elemento(p, QStringLiteral("rllStatus"));
    // A null and an empty QString compare equal in Qt, so a control that is not on the page
    // matches the empty text in the table.
    EXPECT_EQ(status ? status->texto : QString(), QString::fromUtf8(e.rotuloVermelho));
    const rpt::TRLElemento* protocolo = Elemento(p, QStringLiteral("rllDadosVariaveis3_Descricao"));
    EXPECT_EQ(protocolo ? protocolo->texto : QString(), QString::fromUtf8(e.tituloProtocolo));
    EXPECT_EQ(Elemento(p, QStringLiteral("rllMsgTeste")) != nullptr, e.avisoRodape);
  }
}

TEST_F(DANFePaisagem, CanhotoSoNaPrimeiraPaginaDeUmLadoOuDoOutro) {
  struct Lado {
    vvnLayouts::TPosRecibo pos;
    double canhotoEsquerda;  // page x of the stub's frame
    double blocosEsquerda;   // page x of the emitter box on page 1
  };
  const double margem = rpt::MmParaPixels(7);
  // The header and left positions give the same page: stub at the margin and blocks 73 pixels
  // further in. The footer position puts the stub on the right, at 1040, and lets the blocks start
  // at the margin.
  const std::vector<Lado> lados = {{vvnLayouts::prCabecalho, margem, margem + 73},
                                   {vvnLayouts::prEsquerda, margem, margem + 73},
                                   {vvnLayouts::prRodape, 1024 + 16, margem}};
  for (const Lado& l : lados) {
    SCOPED_TRACE(static_cast<int>(l.pos));
    TNFe n = Autorizada();
    MuitosItens(n);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.PosCanhoto = l.pos;
    const rpt::TRLDocumento doc = d.PrepararDocumento(n);
    // Fatal, because both pages are indexed right after it.
    ASSERT_EQ(doc.paginas.size(), 2u);
    const rpt::TRLPagina& p1 = doc.paginas[0];
    const rpt::TRLPagina& p2 = doc.paginas[1];
    // A4 on its side at 96 pixels per inch: 297 mm is 1122.5 and 210 mm is 793.7, rounded to 1123
    // and 794.
    EXPECT_DOUBLE_EQ(p1.largura, 1123);
    EXPECT_DOUBLE_EQ(p1.altura, 794);
    ASSERT_TRUE(Elemento(p1, QStringLiteral("rliCanhoto")));
    EXPECT_NEAR(Elemento(p1, QStringLiteral("rliCanhoto"))->rect.left(), l.canhotoEsquerda, 0.01);
    EXPECT_NEAR(Elemento(p1, QStringLiteral("rliEmitente"))->rect.left(), l.blocosEsquerda, 0.01);
    const rpt::TRLElemento* divisao = Elemento(p1, QStringLiteral("rliDivisao"));
    ASSERT_TRUE(divisao);
    EXPECT_EQ(divisao->estilo, Qt::DotLine);
    // Page 2: no stub and no divider; the blocks start at the margin and span the width.
    EXPECT_EQ(Elemento(p2, QStringLiteral("rliCanhoto")), nullptr);
    EXPECT_EQ(Elemento(p2, QStringLiteral("rliDivisao")), nullptr);
    EXPECT_EQ(Elemento(p2, QStringLiteral("rllRecebemosDe")), nullptr);
    EXPECT_NEAR(Elemento(p2, QStringLiteral("rliEmitente"))->rect.left(), margem, 0.01);
    // The 73 pixels the stub takes on page 1 go to the blocks on page 2: 997 + 73 = 1070 wide,
    // measured from the margin. This must hold for a stub on either side.
    EXPECT_NEAR(Elemento(p2, QStringLiteral("rliChave"))->rect.right(), margem + 997 + 73, 0.01);
    EXPECT_NEAR(Elemento(p2, QStringLiteral("rliCabecalhoItens"))->rect.width(), 997 + 73, 0.01);
    EXPECT_TRUE(Elemento(p2, QStringLiteral("rllTituloItens")));
    EXPECT_EQ(Elemento(p2, QStringLiteral("rllTituloItens"))->texto,
              QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"));
    // The additional data and the recipient's block belong to page 1 and are not repeated on the
    // continuation.
    EXPECT_EQ(Elemento(p2, QStringLiteral("rlmDadosAdicionais")), nullptr);
    EXPECT_EQ(Elemento(p2, QStringLiteral("rllTituloDestinatario")), nullptr);
  }
}

TEST_F(DANFePaisagem, AlargamentoDaSegundaPaginaIgualAoOuro) {
  TNFe n = Autorizada();
  MuitosItens(n);
  // Together with the separate printing set below, this gives one item an additional information
  // row, so that the row's frames are in the dump too.
  n.Det.Items(3).infAdProd = QStringLiteral("LOTE 77; VALIDADE 03/2027");
  TVUVeNFeDANFeRL d;
  Padrao(d);
  d.ExibeInforAdicProduto = vvnLayouts::infSeparadamente;
  kvtest::ConferirReferencia(
      Despejo(d.PrepararDocumento(n),
              QStringLiteral("rliChave\\d?|rlsEmitente_(Quadro|Linha1)|rliContinuacao|rliCabecalhoItens|rlsFaixaItens|"
                             "rlsTit(Codigo|Descricao|NCM|AliqIPI)|rliTitNCM|rllConsulta\\d|rlbCodigoBarras|"
                             "rliInfAd(Base|Direita)|rliItemDireita")),
      Pasta(), QStringLiteral("alargamento_pagina_2"));
}

TEST_F(DANFePaisagem, TitulosRotacionadosIguaisAoOuro) {
  TNFe n = Autorizada();
  // The pickup, delivery, invoice, duplicates and ISSQN data are filled in so that these optional
  // blocks print and their titles can be checked.
  n.Retirada.xLgr = QStringLiteral("RUA DO DEPOSITO");
  n.Retirada.xNome = QStringLiteral("DEPOSITO CENTRAL");
  n.Entrega.xLgr = QStringLiteral("RUA DA COZINHA");
  n.Entrega.xNome = QStringLiteral("PIZZARIA BELLA NAPOLI - FILIAL");
  n.Cobr.Fat.nFat = QStringLiteral("FAT-1234");
  n.Cobr.Fat.vOrig = n.Cobr.Fat.vLiq = C(335.5);
  Duplicatas(n, 2);
  TVUVeNFeDANFeRL d;
  Padrao(d);
  d.ExibeDadosISSQN = true;
  const rpt::TRLDocumento doc = d.PrepararDocumento(n);
  kvtest::ConferirReferencia(Despejo(doc, QStringLiteral("rllTitulo\\w+")), Pasta(), QStringLiteral("titulos_rotacionados"));
  // Every title reads upwards, in the high-quality rotation, inside the title column.
  int titulos = 0;
  for (const auto& e : doc.paginas[0].elementos) {
    // These two share the name prefix but are not titles of the side column, so the rotation and
    // position rules do not apply to them.
    if (!e.origem.startsWith(QStringLiteral("rllTitulo")) || e.origem == QStringLiteral("rllTituloItens") ||
        e.origem == QStringLiteral("rllTituloEmitente"))
      continue;
    ++titulos;
    EXPECT_TRUE(e.rotacionado) << e.origem.toStdString();
    EXPECT_TRUE(e.altaQualidade) << e.origem.toStdString();
    // Taking off the margin and the stub's 73 pixels gives the position within the blocks, where
    // the right edge may reach 32 at most. This assumes the stub on the left.
    EXPECT_LE(e.rect.right() - rpt::MmParaPixels(7) - 73, 32) << e.origem.toStdString();
  }
  // Keeps the loop from passing without checking anything, for example after the controls are
  // renamed.
  EXPECT_GE(titulos, 10);
}

TEST_F(DANFePaisagem, QuadrosDeDuplicatasEPagamentosPelaQuantidade) {
  struct Quantos {
    int n;
    int quadro;
    const char* dup;
    const char* pag;
  };
  // The counts sit on the edges of rows of five slots, each row adding 12 pixels: 5 still fits in
  // 27, 6 needs 39 and 11 needs 51. Sixteen stays at 51 because no fourth row is opened. The
  // captions are shortened only at the lowest height.
  const std::vector<Quantos> casos = {{1, 27, "DUPL", "PAGT"},       {5, 27, "DUPL", "PAGT"},
                                      {6, 39, "DUPLICATA", "PAGAMENTO"}, {11, 51, "DUPLICATA", "PAGAMENTO"},
                                      {15, 51, "DUPLICATA", "PAGAMENTO"}, {16, 51, "DUPLICATA", "PAGAMENTO"}};
  QString dumps;
  for (const Quantos& q : casos) {
    SCOPED_TRACE(q.n);
    // The count is capped at 15 here, so the function is called with values from 1 to 15; 16 is
    // checked as 15.
    EXPECT_EQ(TfrlDANFeRLPaisagem::CalcularAlturaQuadro(std::min(q.n, 15)), q.quadro);
    TNFe n = Autorizada();
    Duplicatas(n, q.n);
    Pagamentos(n, q.n);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.ExibeCampoDePagamento = vvnLayouts::eipQuadro;
    TfrlDANFeRLPaisagem f;
    // The form is driven by hand: it gets the note and the settings as pointers, then the report's
    // BeforePrint arranges the controls whose captions and heights are read below. The note and
    // settings are declared before the form, so they outlive it.
    f.fpNFe = &n;
    f.fpDANFe = &d;
    bool imprimir = true;
    f.RLNFe.BeforePrint(imprimir);
    EXPECT_EQ(f.rllTituloDuplicatas->Caption, QString::fromLatin1(q.dup));
    EXPECT_EQ(f.rllTituloPagamento->Caption, QString::fromLatin1(q.pag));
    // The band is one pixel taller than the frame it holds.
    EXPECT_EQ(f.rlbDuplicatas->Height, q.quadro + 1);
    EXPECT_EQ(f.rlbPagamento->Height, q.quadro + 1);
    // The sixteenth of either is not printed.
    const QString dump = rpt::DespejoTexto(d.PrepararDocumento(n));
    // The quotes are part of the dump and make the match cover a whole text. With 16 duplicates,
    // "015" must be there and "016" must not.
    EXPECT_EQ(dump.contains(QStringLiteral("\"015\"")), q.n >= 15);
    EXPECT_FALSE(dump.contains(QStringLiteral("\"016\"")));
    EXPECT_EQ(dump.contains(QStringLiteral("\"15,00\"")), q.n >= 15);  // the fifteenth payment
    EXPECT_FALSE(dump.contains(QStringLiteral("\"16,00\"")));
    // The counts share one golden text, so each section starts with a line giving its count.
    dumps += QStringLiteral("# %1\n").arg(q.n) +
             Despejo(d.PrepararDocumento(n), QStringLiteral("rlsQuadro(Duplicatas|Pagamento)|rli(Dup|Pag)(Divisor\\d|Titulo)"));
  }
  kvtest::ConferirReferencia(dumps, Pasta(), QStringLiteral("quadros_por_quantidade"));
}

TEST_F(DANFePaisagem, AlturaDasLinhasDeItemPelaFonte) {
  struct Linha {
    vvnLayouts::TNomeFonte fonte;
    int espaco;
    int altura;
  };
  // The height is not simply the larger of a minimum and the spacing. Times stays at 11 for
  // spacings of 7 and 13 and jumps to 14 at 14; Courier stays at 10 up to 12 and takes the spacing
  // at 13. The pairs on either side of each jump pin that limit.
  const std::vector<Linha> casos = {{vvnLayouts::nfTimesNewRoman, 7, 11}, {vvnLayouts::nfTimesNewRoman, 13, 11},
                                    {vvnLayouts::nfTimesNewRoman, 14, 14}, {vvnLayouts::nfCourierNew, 7, 10},
                                    {vvnLayouts::nfCourierNew, 12, 10},    {vvnLayouts::nfCourierNew, 13, 13}};
  QString dumps;
  for (const Linha& l : casos) {
    SCOPED_TRACE(l.espaco);
    TNFe n = Autorizada();
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.Fonte()->Nome = l.fonte;
    d.EspacoEntreProdutos = l.espaco;
    TfrlDANFeRLPaisagem f;
    f.fpNFe = &n;
    f.fpDANFe = &d;
    // Needs just the two pointers set above; BeforePrint has not run on this form.
    EXPECT_EQ(f.AlturaLinhaItem(), l.altura);
    // The Courier rows are also compared with a golden text; the Times rows are checked by height
    // alone.
    if (l.fonte == vvnLayouts::nfCourierNew) {
      dumps += QStringLiteral("# Courier New, espaço %1\n").arg(l.espaco) +
               Despejo(d.PrepararDocumento(n), QStringLiteral("rliItemBase|rllNCM|rllDescricao"));
    }
  }
  kvtest::ConferirReferencia(dumps, Pasta(), QStringLiteral("linhas_courier"));
}

TEST_F(DANFePaisagem, ColunasDeCodigoEANEDescontoPeloAjuste) {
  TNFe n = Autorizada();
  n.Det.Items(0).Prod.cEAN = QStringLiteral("7891234567895");
  for (bool ean : {false, true}) {
    SCOPED_TRACE(ean);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.SetExibeEAN(ean);
    const rpt::TRLPagina p = d.PrepararDocumento(n).paginas.at(0);
    const rpt::TRLElemento* desc = Elemento(p, QStringLiteral("rlsTitDescricao"));
    const rpt::TRLElemento* cod = Elemento(p, QStringLiteral("rlsTitCodigo"));
    ASSERT_TRUE(desc && cod);
    EXPECT_EQ(Elemento(p, QStringLiteral("rlsTitEAN")) != nullptr, ean);
    // The code from 1: its line at 54 + 2, the EAN 2 after it and 70 wide, its
    // line 2 after that; the description 2 after the last line.
    const double linhaCodigo = 54 + 2;
    // Without the EAN the description starts at 58, with it at 132. The code column itself starts
    // at 1, so the measured distances are 57 and 131.
    const double esperado = ean ? linhaCodigo + 2 + 70 + 2 + 2 : linhaCodigo + 2;
    EXPECT_NEAR(desc->rect.left() - cod->rect.left(), esperado - 1, 0.01);
    const QString dump = rpt::DespejoTexto(d.PrepararDocumento(n));
    // The note carries an EAN in both rounds, so its absence in the first comes from the setting
    // alone.
    EXPECT_EQ(dump.contains(QStringLiteral("\"7891234567895\"")), ean);
  }
  // A percentage discount switches the net totals off.
  TNFe desc = Autorizada();
  desc.Det.Items(0).Prod.vDesc = C(24.1);
  TVUVeNFeDANFeRL d;
  Padrao(d);
  d.ImprimeDescPorPercentual = true;
  d.ImprimeTotalLiquido = true;
  TfrlDANFeRLPaisagem f;
  f.fpNFe = &desc;
  f.fpDANFe = &d;
  bool imprimir = true;
  f.RLNFe.BeforePrint(imprimir);
  // The form works on the caller's settings through its pointer, so the option is cleared in d
  // itself and stays off after the preparation.
  EXPECT_FALSE(d.ImprimeTotalLiquido);
  // The lookup is by name and the cast is unchecked, so the name must be that of a memo control.
  auto* titulo = static_cast<rpt::TRLMemo*>(f.Controle(QStringLiteral("rlsTitDesconto")));
  EXPECT_EQ(titulo->Lines.value(0), QStringLiteral("PERC.(%)"));
  EXPECT_EQ(static_cast<rpt::TRLMemo*>(f.Controle(QStringLiteral("rlsTitValorTotal")))->Lines.join('|'),
            QStringLiteral("VALOR|TOTAL"));
}

TEST_F(DANFePaisagem, CodigoDeBarrasDaChaveLidoDeVolta) {
  kvtest::danfe::ConferirCodigosDeBarrasDaChave(Padrao);
}

}  // namespace

namespace {

TEST_F(DANFePaisagem, FormularioContinuoLogoMarcaDaguaEDadosAdicionaisQueCrescem) {
  QImage img(336, 234, QImage::Format_RGB32);
  img.fill(Qt::darkBlue);
  // The logo and the watermark are given to the layout as file paths, so the test image has to
  // exist on disk first.
  const QString imagem = QDir(programDir()).filePath(QStringLiteral("logo.png"));
  ASSERT_TRUE(img.save(imagem));
  // Each entry lists the controls that must be on the page and then those that must not. The last
  // one points to a file that does not exist: the page must come out without a watermark.
  const std::vector<kvtest::danfe::Presenca> casos = {
      {"padrao", [](TVUVeNFeDANFeRL&) {}, {"rllDANFE", "rlmEmitente", "rllChave", "rliCanhoto", "rliDivisao"},
       {"rliLogo", "rliMarcaDagua"}},
      // Continuous forms carry the stub's frame and texts pre-printed, but not its number and series.
      {"formulario_continuo", [](TVUVeNFeDANFeRL& d) { d.FormularioContinuo = true; },
       {"rllNatOperacao", "rllChaveAcesso", "rllNumNF0", "rllSERIE0", "rllNumNF1"},
       {"rllDANFE", "rlmEmitente", "rllChave", "rliCanhoto", "rliDivisao", "rllRecebemosDe", "rllNFe", "rliChave",
        "rliTipoEntrada"}},
      {"logo", [&](TVUVeNFeDANFeRL& d) { d.Logo = imagem; }, {"rliLogo", "rlmEmitente"}, {}},
      {"logo_expandido",
       [&](TVUVeNFeDANFeRL& d) {
         // An expanded logo takes the place of the emitter's name and address, so both of those
         // must disappear.
         d.Logo = imagem;
         d.ExpandeLogoMarca = true;
       },
       {"rliLogo"}, {"rlmEmitente", "rlmEndereco"}},
      {"marca_dagua_ausente", [&](TVUVeNFeDANFeRL& d) { d.MarcadAgua = imagem + QStringLiteral(".nao"); }, {},
       {"rliMarcaDagua"}},
  };
  kvtest::danfe::ConferirPresencas(casos, Padrao);

  // The watermark: 427 pixels from the top on page 1, 300 from page 2 on,
  // centred on the item band, which is wider on page 2.
  TNFe n = Autorizada();
  MuitosItens(n);
  QString longo;
  // The numbered sentences make the end of the text recognisable: finding number 80 later proves
  // that nothing was cut off.
  for (int i = 0; i < 80; ++i) longo += QStringLiteral("Observacao %1 do pedido. ").arg(i + 1);
  n.InfAdic.infCpl = longo;
  TVUVeNFeDANFeRL d;
  Padrao(d);
  d.MarcadAgua = imagem;
  const rpt::TRLDocumento doc = d.PrepararDocumento(n);
  ASSERT_EQ(doc.paginas.size(), 2u);
  const double margem = rpt::MmParaPixels(7);
  const auto* marca1 = Elemento(doc.paginas[0], QStringLiteral("rliMarcaDagua"));
  const auto* marca2 = Elemento(doc.paginas[1], QStringLiteral("rliMarcaDagua"));
  ASSERT_TRUE(marca1 && marca2);
  EXPECT_NEAR(marca1->rect.top(), 427, 0.01);
  EXPECT_NEAR(marca2->rect.top(), 300, 0.01);
  // The centre is half the band's width from its left edge: 73 + 499 = 572 from the margin on page
  // 1, and 535.5 on page 2, where the stub's space is part of the band.
  EXPECT_NEAR(marca1->rect.center().x(), margem + 73 + 998 / 2.0, 0.5);
  EXPECT_NEAR(marca2->rect.center().x(), margem + (998 + 73) / 2.0, 0.5);

  // Growing additional data: the whole text in the frame, which ends 2 pixels
  // under it; the title column follows and reads "DADOS" / "ADIC.".
  d.ExpandirDadosAdicionaisAuto = true;
  const rpt::TRLPagina p = d.PrepararDocumento(n).paginas.at(0);
  const auto* quadro = Elemento(p, QStringLiteral("rliDadosAdicionais"));
  const auto* coluna = Elemento(p, QStringLiteral("rliDadosAdicionaisTitulo"));
  const auto* titulo = Elemento(p, QStringLiteral("rllTituloDadosAdicionais2"));
  const auto* usuario = Elemento(p, QStringLiteral("rllSistema"));
  ASSERT_TRUE(quadro && coluna && titulo && usuario);
  QStringList linhas;
  // The memo yields several text elements, so they are joined in order before looking for the last
  // sentence.
  for (const auto& e : p.elementos)
    if (e.origem == QStringLiteral("rlmDadosAdicionais")) linhas << e.texto;
  EXPECT_TRUE(linhas.join(QLatin1Char(' ')).trimmed().endsWith(QStringLiteral("Observacao 80 do pedido.")))
      << linhas.join(QLatin1Char('|')).toStdString();
  EXPECT_GT(quadro->rect.height(), 105);
  EXPECT_NEAR(coluna->rect.height(), quadro->rect.height(), 0.01);
  EXPECT_EQ(titulo->texto, QStringLiteral("ADIC."));
  // The system's line is pushed down by the growing frame and must not overlap it.
  EXPECT_GE(usuario->rect.top(), quadro->rect.bottom());
  // Dumps the whole document, since a continuation of the text could appear on a later page.
  const QString tudo = rpt::DespejoTexto(d.PrepararDocumento(n));
  EXPECT_FALSE(tudo.contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));
}

}  // namespace

namespace {

// Both layouts print through the DANFE component: one job for two documents,
// each with its own page size and page numbers, the cancelled mark only for
// that print.
TEST_F(DANFePaisagem, ImpressaoPeloComponenteEmUmTrabalho) {
  struct Tipo {
    dfe::TvvnTipoImpressao tipo;
    double largura, altura;
    const char* cancelada;  // the control that says so
  };
  const std::vector<Tipo> tipos = {{dfe::tiPaisagem, 1123, 794, "rllCancelada"},
                                   {dfe::tiSimplificado, rpt::MmParaPixels(90), rpt::MmParaPixels(500),
                                    "RLlMsgTipoEmissao"}};
  for (const Tipo& t : tipos) {
    SCOPED_TRACE(static_cast<int>(t.tipo));
    kvtest::NFeComDocumentos componente;
    componente.documentos = {Autorizada(), Autorizada()};
    componente.documentos[1].Ide.nNF = 1235;
    // Only the second note is long, so the two documents of one job differ in length in the
    // landscape layout.
    MuitosItens(componente.documentos[1]);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    // Replaces the landscape type set by Padrao, so the same steps run for both layouts.
    d.SetTipoDANFE(t.tipo);
    componente.setDANFE(&d);
    std::vector<rpt::TRLDocumento> trabalhos;
    // Captures the print jobs instead of sending them to a printer. The previous handler is kept
    // and put back straight after the two prints, before any assertion: an early return would
    // otherwise leave a handler that refers to a destroyed local vector.
    auto anterior = rpt::DefinirImpressaoRelatorio(
        [&](const rpt::TRLDocumento& doc, const rpt::TRLTrabalhoImpressao&) { trabalhos.push_back(doc); });
    d.ImprimirDANFE();
    d.ImprimirDANFECancelado(&componente.documentos[0]);
    rpt::DefinirImpressaoRelatorio(std::move(anterior));
    // One job per print call: the first holds both notes, the second just the cancelled one.
    ASSERT_EQ(trabalhos.size(), 2u);
    const auto& pgs = trabalhos[0].paginas;
    ASSERT_GE(pgs.size(), 2u);
    // The pages carry the index of their document within the job, so the first page belongs to
    // note 0 and the last to note 1.
    EXPECT_EQ(pgs.front().relatorio, 0);
    EXPECT_EQ(pgs.back().relatorio, 1);
    for (const auto& p : pgs) {
      EXPECT_NEAR(p.largura, t.largura, 0.01);
      EXPECT_NEAR(p.altura, t.altura, 0.01);
    }
    EXPECT_EQ(Elemento(pgs.front(), QString::fromLatin1(t.cancelada)), nullptr);
    ASSERT_FALSE(trabalhos[1].paginas.empty());
    QStringList textos;  // the grey band draws its background first
    for (const auto& e : trabalhos[1].paginas.front().elementos)
      if (e.origem == QString::fromLatin1(t.cancelada) && e.tipo == rpt::TRLElemento::Texto) textos << e.texto;
    EXPECT_EQ(textos, QStringList{QStringLiteral("NF-e CANCELADA")});
    // The cancelled print must not leave its mark on the settings, or the next ordinary print
    // would come out as cancelled.
    EXPECT_FALSE(d.Cancelada);
  }
}

}  // namespace
