// The portrait A4 DANFE: fixture NF-e documents to PDF compared page by page
// with golden texts (status marks, contingency, places, volumes, services,
// Simples Nacional, payments, many pages), the layout model read through the
// engine's dump (column edges and titles, stub positions, frames, fonts, the
// PDF narrowing), the bar codes read back, and the component's operations:
// one job for several documents, one PDF per document, streams and names.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <functional>

#include "fiscal/layouts/NFeDANFeRL.h"
#include "fiscal/layouts/NFeDANFeRLPaisagem.h"
#include "fiscal/layouts/NFeDANFeRLRetrato.h"
#include "fiscal/layouts/NFeDANFeRLSimplificado.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/report/Saidas.h"
#include "support/FerramentasTeste.h"
#include "support/PdfTexto.h"
#include "support/QtApp.h"
#include "support/Referencia.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "apoio_danfe.h"
#include "notas_danfe.h"

using dfe::Currency;
using dfe::DataHora;
using vvnLayouts::TfrlDANFeRLRetrato;
using vvnLayouts::TVUVeNFeDANFeRL;
using vvnNFe::TNFe;

namespace {

using kvtest::danfe::Autorizada;
using kvtest::danfe::C;
using kvtest::danfe::Caso;
using kvtest::danfe::Despejo;
using kvtest::danfe::Elemento;
using kvtest::danfe::Item;
using kvtest::danfe::kChave;


// Fills a note so that it overflows one page in three ways at once: 90 item rows, ten installments
// and a long free text. The layout tests count on exactly three pages when this is applied to
// Autorizada(), and the multi-document tests on the same count, so changing a loop bound here
// moves golden texts and page numbers elsewhere.
void MuitosItens(TNFe& n) {
  for (int i = 0; i < 90; ++i)
    Item(n, QString::number(200 + i), QStringLiteral("PRODUTO DE TESTE NUMERO %1").arg(i + 1), 1 + i % 3, 9.9);
  // Installment numbers are padded to three digits, "001" to "010". With ten of them the month 1 +
  // i % 12 runs from January to October 2027 and does not wrap.
  for (int i = 0; i < 10; ++i) {
    auto& d = n.Cobr.Dup.Add();
    d.nDup = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
    d.dVenc = DataHora(2027, 1 + i % 12, 10);
    d.vDup = C(33.55);
  }
  // Sixty numbered sentences, so a test can look for "Linha 60" to prove that the end of the text
  // was printed.
  QString longo;
  for (int i = 0; i < 60; ++i) longo += QStringLiteral("Linha %1 das informacoes complementares do pedido. ").arg(i + 1);
  n.InfAdic.infCpl = longo;
}

// The table shared by the golden comparison and the text checks. Each entry has a name, a change
// to the document and, where needed, a change to the component. The name is also the golden's name
// and the key the text checks look up, so renaming an entry means renaming both. Entries without a
// component change still have ajustes called on them, so Caso has to supply a callable default.
const std::vector<Caso>& Casos() {
  static const std::vector<Caso> casos = {
      {"autorizada_poucos_itens", [](TNFe&) {}},
      {"muitos_itens_tres_paginas", MuitosItens},
      {"cancelada_por_status", [](TNFe& n) { n.procNFe.cStat = 101; }},
      {"cancelada_pelo_componente", [](TNFe&) {}, [](TVUVeNFeDANFeRL& d) { d.Cancelada = true; }},
      {"denegada", [](TNFe& n) { n.procNFe.cStat = 110; }},
      {"outra_recusa",
       [](TNFe& n) {
         // A status that is neither authorized, cancelled nor denied: the page shows xMotivo
         // itself, and the authorization protocol heading must disappear.
         n.procNFe.cStat = 539;
         n.procNFe.xMotivo = QStringLiteral("Rejeicao: Duplicidade de NF-e");
       }},
      {"nao_enviada",
       [](TNFe& n) {
         // Replacing the whole protocol with an empty one removes status, number and date
         // together, which is how a note that was not sent looks to the layout.
         n.procNFe = vvnNFe::TProcNFe();
       }},
      {"homologacao", [](TNFe& n) { n.Ide.tpAmb = dfe::taHomologacao; }},
      {"fsda",
       [](TNFe& n) {
         // Contingency on security paper: the entry time and the reason are filled and the
         // protocol is emptied. The reason comes out after "Motivo contingência:".
         n.Ide.tpEmis = dfe::teFSDA;
         n.Ide.dhCont = DataHora(2026, 12, 18, 10, 0, 0);
         n.Ide.xJust = QStringLiteral("SEFAZ FORA DO AR");
         n.procNFe = vvnNFe::TProcNFe();
       }},
      {"dpec_antes_do_registro",
       [](TNFe& n) {
         // Without a protocol in the document, the registration number printed is the one given to
         // the component in Protocolo. The next case keeps the document's own protocol, and then
         // that one is printed and the DPEC wording goes away.
         n.Ide.tpEmis = dfe::teDPEC;
         n.procNFe = vvnNFe::TProcNFe();
       },
       [](TVUVeNFeDANFeRL& d) { d.Protocolo = QStringLiteral("335260000000099"); }},
      {"dpec_registrada", [](TNFe& n) { n.Ide.tpEmis = dfe::teDPEC; }},
      {"retirada_e_entrega",
       [](TNFe& n) {
         // Both address boxes appear once their groups are filled. The delivery address has a
         // complement to show how the parts are joined: "RUA DA COZINHA", "12" and "FUNDOS" become
         // "RUA DA COZINHA, 12 - FUNDOS".
         n.Retirada.xLgr = QStringLiteral("RUA DO DEPOSITO");
         n.Retirada.nro = QStringLiteral("0");
         n.Retirada.xNome = QStringLiteral("DEPOSITO CENTRAL");
         n.Retirada.CNPJCPF = QStringLiteral("12345678000276");
         n.Retirada.xMun = QStringLiteral("OSASCO");
         n.Retirada.UF = QStringLiteral("SP");
         n.Entrega.xLgr = QStringLiteral("RUA DA COZINHA");
         n.Entrega.nro = QStringLiteral("12");
         n.Entrega.xCpl = QStringLiteral("FUNDOS");
         n.Entrega.xNome = QStringLiteral("PIZZARIA BELLA NAPOLI - FILIAL");
         n.Entrega.xMun = QStringLiteral("SAO PAULO");
         n.Entrega.UF = QStringLiteral("SP");
       }},
      {"tres_volumes",
       [](TNFe& n) {
         for (int i = 0; i < 2; ++i) {
           auto& v = n.Transp.Vol.Add();
           v.qVol = 3 + i;
           v.esp = QStringLiteral("FARDO");
           v.marca = QStringLiteral("KV");
           v.pesoB = C(7.25 + i);
         }
       }},
      {"item_de_servico",
       [](TNFe& n) {
         Item(n, QStringLiteral("900"), QStringLiteral("SERVICO DE ENTREGA"), 1, 25);
         // Autorizada() brings two items, so the one just added has index 2. The service list code
         // is what makes the layout treat it as a service; the ISSQN totals and the municipal
         // registration feed the ISSQN box.
         n.Det.Items(2).Imposto.ISSQN.cListServ = QStringLiteral("16.02");
         n.Emit.IM = QStringLiteral("998877");
         // The service totals agree with each other: 5% of 25.00 is 1.25.
         n.Total.ISSQNtot.vServ = C(25);
         n.Total.ISSQNtot.vBC = C(25);
         n.Total.ISSQNtot.vISS = C(1.25);
       }},
      {"simples_nacional",
       [](TNFe& n) {
         // The regime is set on the issuer and the CSOSN on every item, since the item rows take
         // their code from the item while the column title changes to CSOSN.
         n.Emit.CRT = vvnNFe::crtSimplesNacional;
         for (int i = 0; i < n.Det.Count(); ++i) n.Det.Items(i).Imposto.ICMS.CSOSN = dfe::csosn102;
       }},
      {"pagamentos_no_quadro",
       [](TNFe& n) {
         // The two payments add up to the note's total: 100.00 + 235.50 = 335.50. The text check
         // looks for "235,50", which the total "335,50" cannot satisfy by accident. The payments
         // box also has to be switched on in the component.
         auto& p1 = n.pag.Add();
         p1.tPag = vvnNFe::fpDinheiro;
         p1.vPag = C(100);
         auto& p2 = n.pag.Add();
         p2.tPag = vvnNFe::fpCartaoCredito;
         p2.vPag = C(235.5);
       },
       [](TVUVeNFeDANFeRL& d) { d.ExibeCampoDePagamento = vvnLayouts::eipQuadro; }},
  };
  // The vector is static, so pointers to its entries stay valid after the call; the text checks
  // keep one.
  return casos;
}

class DANFeRetrato : public kvtest::ProgramDirTest {
 protected:
  // The Qt application must exist before anything measures fonts or draws. The PDF folder is
  // derived from programDir(), so it is set after the base class has prepared that directory.
  void SetUp() override {
    kvtest::ensureQApplication();
    ProgramDirTest::SetUp();
    pastaPdf = QDir(programDir()).filePath(QStringLiteral("pdf"));
  }

  // A plain static function, so it can be handed to the shared DANFE helpers as the setup they
  // apply to each component they create.
  static void Padrao(TVUVeNFeDANFeRL& d) { kvtest::danfe::PadraoA4(d); }

  static QString Pasta() { return kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/layouts/data/danfe")); }

  QString pastaPdf;
};

// Prints each case to a PDF file and compares the extracted text with the golden of the same name.
// The ASSERT ends the whole test at the first missing file, since there would be no text to
// compare.
TEST_F(DANFeRetrato, DocumentosIguaisAoOuroPaginaAPagina) {
  for (const Caso& c : Casos()) {
    SCOPED_TRACE(c.nome);
    const QString arquivo = kvtest::danfe::ImprimirCasoPDF(c, Padrao, pastaPdf);
    ASSERT_TRUE(QFileInfo(arquivo).isFile()) << arquivo.toStdString();
    kvtest::ConferirReferencia(kvtest::TextoPdf(arquivo), Pasta(), QString::fromLatin1(c.nome));
  }
}

// States the few texts that give each case its meaning, apart from the goldens, so these
// expectations still hold when a golden is regenerated. It runs the same case table but prints to
// memory.
TEST_F(DANFeRetrato, TextosQueOsCasosPedem) {
  struct Esperado {
    const char* caso;
    std::vector<const char*> presentes;
    // Texts that must not be on the page, such as the cancelled mark on an authorized note.
    std::vector<const char*> ausentes;
  };
  const std::vector<Esperado> tabela = {
      {"autorizada_poucos_itens", {"135260001234567 18/12/2026 10:31:05", "fl. 1/1"}, {"NF-e CANCELADA", "NÃO ENVIADA"}},
      {"cancelada_por_status", {"NF-e CANCELADA"}, {}},
      {"cancelada_pelo_componente", {"NF-e CANCELADA"}, {}},
      {"denegada", {"NF-e DENEGADA"}, {}},
      {"outra_recusa", {"Rejeicao: Duplicidade de NF-e"}, {"PROTOCOLO DE AUTORIZAÇÃO DE USO"}},
      {"nao_enviada", {"NF-E NÃO ENVIADA PARA SEFAZ", "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL"}, {}},
      {"homologacao", {"AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"}, {}},
      {"fsda", {"DADOS DA NF-E", "Motivo contingência: SEFAZ FORA DO AR"}, {}},
      {"dpec_antes_do_registro", {"NÚMERO DE REGISTRO DO EPEC", "335260000000099", "DPEC regularmente recebida"}, {}},
      {"dpec_registrada", {"135260001234567 18/12/2026 10:31:05"}, {"DPEC regularmente recebida"}},
      {"retirada_e_entrega", {"INFORMAÇÕES DO LOCAL DE RETIRADA", "INFORMAÇÕES DO LOCAL DE ENTREGA", "RUA DA COZINHA, 12 - FUNDOS"}, {}},
      {"item_de_servico", {"CÁLCULO DO ISSQN", "998877"}, {}},
      {"simples_nacional", {"CSOSN"}, {}},
      {"pagamentos_no_quadro", {"235,50"}, {}},
  };
  for (const Esperado& e : tabela) {
    SCOPED_TRACE(e.caso);
    const Caso* caso = nullptr;
    // Finds the case by name; the ASSERT after the loop turns a misspelled or renamed entry into a
    // failure instead of a null dereference.
    for (const Caso& c : Casos())
      if (QString::fromLatin1(c.nome) == QString::fromLatin1(e.caso)) caso = &c;
    ASSERT_NE(caso, nullptr);
    // A fresh document and component for each row, so no setting leaks from one case into the
    // next. The case's adjustment comes after Padrao, otherwise the defaults could overwrite it.
    TNFe n = Autorizada();
    caso->documento(n);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    caso->ajustes(d);
    QBuffer buf;
    // The buffer has to be open before printing: a closed one is refused with an exception, as
    // FluxoGuardaOUltimoEFluxoAusente checks.
    buf.open(QIODevice::ReadWrite);
    d.ImprimirDANFEPDF(buf, &n);
    const QString texto = kvtest::TextoPdfSimples(buf.data());
    // The expected texts carry accents, hence fromUtf8; read as Latin-1 they would not match the
    // page.
    for (const char* p : e.presentes) EXPECT_TRUE(texto.contains(QString::fromUtf8(p))) << p;
    for (const char* a : e.ausentes) EXPECT_FALSE(texto.contains(QString::fromUtf8(a))) << a;
  }
}

// Checks what repeats and what changes from page to page, on the layout model and without writing
// a PDF: the stub and the recipient box belong to page 1, while the item table goes on under a
// continuation title.
TEST_F(DANFeRetrato, DocumentoLongoContinuaNasPaginasSeguintes) {
  TNFe n = Autorizada();
  MuitosItens(n);
  TVUVeNFeDANFeRL d;
  Padrao(d);
  const rpt::TRLDocumento doc = d.PrepararDocumento(n);
  // An ASSERT because the pages are indexed right below.
  ASSERT_EQ(doc.paginas.size(), 3u);
  // Wraps a single page in a document of its own so the dump covers that page alone; a search over
  // the whole dump could not tell on which page a text stands.
  const QString p1 = rpt::DespejoTexto({doc.titulo, {doc.paginas[0]}});
  const QString p2 = rpt::DespejoTexto({doc.titulo, {doc.paginas[1]}});
  // The quotation marks are part of the search: the dump quotes each text, so the first-page title
  // is not confused with the continuation title, which ends in the same words.
  EXPECT_TRUE(p1.contains(QStringLiteral("\"DADOS DO PRODUTO / SERVIÇOS\"")));
  EXPECT_TRUE(p1.contains(QStringLiteral("rllRecebemosDe")));
  EXPECT_FALSE(p2.contains(QStringLiteral("rllRecebemosDe")));
  EXPECT_FALSE(p2.contains(QStringLiteral("DESTINATÁRIO / REMETENTE")));
  EXPECT_TRUE(p2.contains(QStringLiteral("\"CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS\"")));
  // In the model the page number and the page total are two separate elements, "fl. 1" and "/3";
  // only in the PDF text do they read as one, like "fl. 1/1".
  EXPECT_TRUE(p1.contains(QStringLiteral("\"fl. 1\"")));
  EXPECT_TRUE(p1.contains(QStringLiteral("\"/3\"")));
  // The additional data cut at a blank: the continuation starts with a whole word.
  const QString tudo = rpt::DespejoTexto(doc);
  EXPECT_TRUE(tudo.contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));
  EXPECT_FALSE(p1.contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));

  // With automatic expansion the box grows to take the whole text. The continuation title has to
  // vanish and the last sentence, number 60, must still be there, so the text is not simply cut
  // off.
  d.ExpandirDadosAdicionaisAuto = true;
  const QString expandido = rpt::DespejoTexto(d.PrepararDocumento(n));
  EXPECT_FALSE(expandido.contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));
  EXPECT_TRUE(expandido.contains(QStringLiteral("Linha 60 das informacoes")));
}

// Exercises the split of the additional data between the box on the first page and the
// continuation band. It runs the form's own handler and reads the two memos, so the cut can be
// examined without going through rendered pages.
TEST_F(DANFeRetrato, DadosAdicionaisCortadosNoUltimoEspaco) {
  struct Texto {
    const char* nome;
    QString texto;
    bool continua;
  };
  // Three kinds of text: one that fits, one of 3000 characters with no blank to cut at, and 400
  // numbered words. The last is trimmed so that it ends exactly at "palavra399".
  QString semEspaco(3000, QLatin1Char('X'));
  QString palavras;
  for (int i = 0; i < 400; ++i) palavras += QStringLiteral("palavra%1 ").arg(i);
  const std::vector<Texto> casos = {{"curto", QStringLiteral("TEXTO CURTO"), false},
                                {"sem_espaco", semEspaco, true},
                                {"palavras", palavras.trimmed(), true}};
  for (const Texto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = Autorizada();
    n.InfAdic.infCpl = c.texto;
    TVUVeNFeDANFeRL d;
    Padrao(d);
    // The form works on pointers to the note and the component, and both must be set before the
    // handler runs. They are declared before the form so that they outlive it.
    TfrlDANFeRLRetrato f;
    f.fpNFe = &n;
    f.fpDANFe = &d;
    bool imprimir = true;
    f.RLNFe.BeforePrint(imprimir);
    // The continuation band is visible exactly when some text is left over.
    EXPECT_EQ(f.rlbContinuacaoInformacoesComplementares->Visible, c.continua);
    const QString visivel = f.rlmDadosAdicionais->Text();
    const QString resto = f.rlmContinuacaoDadosAdicionais->Text();
    if (!c.continua) {
      EXPECT_TRUE(resto.isEmpty());
      continue;
    }
    if (QString::fromLatin1(c.nome) == QStringLiteral("sem_espaco")) {
      // Nowhere to cut: everything continues.
      EXPECT_TRUE(visivel.trimmed().isEmpty());
      EXPECT_TRUE(resto.contains(semEspaco));
    } else {
      EXPECT_FALSE(visivel.isEmpty());
      EXPECT_FALSE(resto.startsWith(QLatin1Char(' ')));
      // Nothing lost and nothing repeated at the cut.
      const QString junto = QString(visivel + QLatin1Char(' ') + resto).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
      EXPECT_TRUE(junto.contains(QStringLiteral("palavra0 ")));
      EXPECT_TRUE(junto.contains(QStringLiteral("palavra399")));
      EXPECT_TRUE(QRegularExpression(QStringLiteral("palavra\\d+$")).match(visivel).hasMatch());
    }
  }
}

// Column edges and titles depend on the product code width and on whether the discount column is
// shown. The document is the same for all cases, so differences between the goldens come from
// these two settings alone.
TEST_F(DANFeRetrato, ColunasDosItensPorLarguraEDesconto) {
  struct Colunas {
    const char* nome;
    vvnLayouts::TvvnImprimeDescAcrescItem desconto;
    int larguraCod;
  };
  // Each later entry differs from the first in one setting: the discount mode, then a code width
  // of 100, then of 120.
  const std::vector<Colunas> casos = {{"colunas_com_desconto", vvnLayouts::idaiSempre, 54},
                                {"colunas_sem_desconto", vvnLayouts::idaiComValor, 54},
                                {"colunas_codigo_100", vvnLayouts::idaiSempre, 100},
                                {"colunas_codigo_120", vvnLayouts::idaiSempre, 120}};
  for (const Colunas& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = Autorizada();
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.ImprimeDescAcrescItem = c.desconto;
    d.LarguraCodProd = c.larguraCod;
    // The pattern limits the dump to the title row and some item cells, so changes in other boxes
    // of the page leave these goldens alone.
    kvtest::ConferirReferencia(Despejo(d.PrepararDocumento(n), QStringLiteral("rlsTit\\w+|rliTit\\w+|rll(Codigo|Descricao|Quantidade|ValorUnitario|ValorTotal|Desconto)")),
                               Pasta(), QString::fromLatin1(c.nome));
  }
}

// The unit and quantity cells show the commercial pair, the taxable pair, or both on two lines.
// When both are asked for and the units are equal, one line is enough: CX with CX gives "CX" and
// "2,00", while CX with KG gives "CX", "KG" and "2,00", "8,00".
TEST_F(DANFeRetrato, UnidadesEValoresPorImprimeValor) {
  struct Modo {
    vvnLayouts::TImprimirUnidQtdeValor modo;
    QString uTrib;
    QString unidade;
    QString quantidade;
  };
  const std::vector<Modo> casos = {
      {vvnLayouts::iuComercial, QStringLiteral("KG"), QStringLiteral("CX"), QStringLiteral("2,00")},
      {vvnLayouts::iuTributavel, QStringLiteral("KG"), QStringLiteral("KG"), QStringLiteral("8,00")},
      {vvnLayouts::iuComercialETributavel, QStringLiteral("KG"), QStringLiteral("CX\r\nKG"), QStringLiteral("2,00\r\n8,00")},
      {vvnLayouts::iuComercialETributavel, QStringLiteral("CX"), QStringLiteral("CX"), QStringLiteral("2,00")},
  };
  for (const Modo& c : casos) {
    SCOPED_TRACE(c.unidade.toStdString());
    TNFe n = Autorizada();
    auto& p = n.Det.Items(0).Prod;
    p.uCom = QStringLiteral("CX");
    p.uTrib = c.uTrib;
    // The taxable quantity follows the unit: 8 when it is KG, and 2, the same as the commercial
    // quantity, when it is CX.
    p.qTrib = C(c.uTrib == QStringLiteral("KG") ? 8 : 2);
    p.vUnTrib = 30.125;
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.ImprimeValor = c.modo;
    TfrlDANFeRLRetrato f;
    f.fpNFe = &n;
    f.fpDANFe = &d;
    bool imprimir = true;
    // Order matters: the report's handler prepares the form first, then the current item is
    // chosen, and then the band's handler fills the cells from it. Item 0 is the one changed
    // above.
    f.RLNFe.BeforePrint(imprimir);
    f.fpItemAtual = 0;
    bool pi = true;
    f.rlbItens->BeforePrint(pi);
    // Controle finds a control by name, and the cast to TRLMemo is unchecked, so both cells have
    // to remain memos; they may hold two lines.
    EXPECT_EQ(static_cast<rpt::TRLMemo*>(f.Controle(QStringLiteral("rllUnidade")))->Text(), c.unidade);
    EXPECT_EQ(static_cast<rpt::TRLMemo*>(f.Controle(QStringLiteral("rllQuantidade")))->Text(), c.quantidade);
  }
}

// Four items: the two of Autorizada(), then a service at index 2 and goods at index 3. Only index
// 2 gets a service list code, and that code alone takes the CST away.
TEST_F(DANFeRetrato, ItemDeServicoSemCSTECoresAlternadas) {
  TNFe n = Autorizada();
  Item(n, QStringLiteral("900"), QStringLiteral("SERVICO"), 1, 25);
  Item(n, QStringLiteral("901"), QStringLiteral("OUTRO"), 1, 5);
  n.Det.Items(2).Imposto.ISSQN.cListServ = QStringLiteral("16.02");
  TVUVeNFeDANFeRL d;
  Padrao(d);
  d.AlternaCoresProdutos = true;
  const rpt::TRLDocumento doc = d.PrepararDocumento(n);
  std::vector<QString> cst;
  int fundos = 0;
  // Counts by the name of the control each drawn element came from. An empty CST cell still leaves
  // an element, which is why four entries are expected and the third has no text.
  for (const auto& e : doc.paginas[0].elementos) {
    if (e.origem == QStringLiteral("rllCST")) cst.push_back(e.texto);
    if (e.origem == QStringLiteral("rlsFundoItem")) ++fundos;
  }
  // Goods: origin digit and CST; the service: nothing (an empty label draws no text).
  ASSERT_EQ(cst.size(), 4u);
  EXPECT_EQ(cst[0], QStringLiteral("000"));
  EXPECT_EQ(cst[2], QString());
  EXPECT_EQ(cst[3], QStringLiteral("000"));
  // The second and fourth items: two backgrounds for four items.
  EXPECT_EQ(fundos, 2);
}

// Covers the receipt stub at the top, at the foot, without its summary and in the bar code layout.
// The first case is the base and each of the others changes one setting from it.
TEST_F(DANFeRetrato, CanhotoEmCadaPosicao) {
  struct Canhoto {
    const char* nome;
    vvnLayouts::TPosRecibo pos;
    vvnLayouts::TPosReciboLayout layout;
    bool resumo;
  };
  const std::vector<Canhoto> casos = {{"canhoto_cabecalho", vvnLayouts::prCabecalho, vvnLayouts::prlPadrao, true},
                                {"canhoto_rodape", vvnLayouts::prRodape, vvnLayouts::prlPadrao, true},
                                {"canhoto_sem_resumo", vvnLayouts::prCabecalho, vvnLayouts::prlPadrao, false},
                                {"canhoto_barra", vvnLayouts::prCabecalho, vvnLayouts::prlBarra, true}};
  for (const Canhoto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = Autorizada();
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.PosCanhoto = c.pos;
    d.PosCanhotoLayout = c.layout;
    d.ExibeResumoCanhoto = c.resumo;
    // Besides the stub's own controls, the pattern takes the titles of the issuer and additional
    // data boxes, so the goldens also record how the rest of the page moves when the stub does.
    kvtest::ConferirReferencia(
        Despejo(d.PrepararDocumento(n),
                QStringLiteral("rli(Canhoto\\w*|Divisao)|rll(RecebemosDe|Resumo|DataRecebimento|Identificacao|NFe|NumNF0|SERIE0)\\w*|rlbCodigoBarrasCanhoto|rllTituloDadosAdicionais|rllTituloEmitente")),
        Pasta(), QString::fromLatin1(c.nome));
  }
}

// Installments go four to a row. One row takes 27 pixels and each further row 13 more, so 4 stay
// at 27 and 5 need 40. Sixty make 15 rows: 27 + 13 * 14 = 209.
TEST_F(DANFeRetrato, QuadrosDeDuplicatasEVolumes) {
  EXPECT_EQ(TfrlDANFeRLRetrato::CalcularAlturaQuadro(1), 27);
  EXPECT_EQ(TfrlDANFeRLRetrato::CalcularAlturaQuadro(4), 27);
  EXPECT_EQ(TfrlDANFeRLRetrato::CalcularAlturaQuadro(5), 40);
  EXPECT_EQ(TfrlDANFeRLRetrato::CalcularAlturaQuadro(60), 27 + 13 * 14);

  TNFe n = Autorizada();
  // One more than the box takes: the sixty-first is left out and the box stays at the 209 pixels
  // of sixty, which the dump shows as "x209.0".
  for (int i = 0; i < 61; ++i) {
    auto& dp = n.Cobr.Dup.Add();
    dp.nDup = QStringLiteral("D%1").arg(i + 1);
    dp.vDup = C(1);
  }
  TVUVeNFeDANFeRL d;
  Padrao(d);
  const QString dump = rpt::DespejoTexto(d.PrepararDocumento(n));
  EXPECT_TRUE(dump.contains(QStringLiteral("\"D60\"")));
  EXPECT_FALSE(dump.contains(QStringLiteral("\"D61\"")));
  EXPECT_TRUE(dump.contains(QStringLiteral("x209.0 rlsQuadroDuplicatas")));
}

TEST_F(DANFeRetrato, CodigosDeBarrasLidosDeVolta) {
  kvtest::danfe::ConferirCodigosDeBarrasDaChave(Padrao);
}

// The second argument of PrepararDocumento chooses between PDF and paper. The same note is
// prepared both ways to show that the recipient name is 10 pixels narrower for the PDF, while the
// component's font and bold setting reach it.
TEST_F(DANFeRetrato, FontesPorPapelENarrowingDoPDF) {
  TNFe n = Autorizada();
  TVUVeNFeDANFeRL d;
  Padrao(d);
  d.Fonte()->Nome = vvnLayouts::nfCourierNew;
  d.Fonte()->Negrito = true;
  const rpt::TRLDocumento pdf = d.PrepararDocumento(n, true);
  const rpt::TRLDocumento papel = d.PrepararDocumento(n, false);
  // Elemento gives a pointer into the page, so the two documents are kept in named variables for
  // as long as these pointers are used. A control that was not drawn gives null, caught by the
  // ASSERT.
  const rpt::TRLElemento* nomePdf = Elemento(pdf.paginas[0], QStringLiteral("rllDestNome"));
  const rpt::TRLElemento* nomePapel = Elemento(papel.paginas[0], QStringLiteral("rllDestNome"));
  ASSERT_TRUE(nomePdf && nomePapel);
  EXPECT_EQ(nomePdf->fonte.Name, QStringLiteral("Courier New"));
  EXPECT_TRUE(nomePdf->fonte.Bold);
  EXPECT_DOUBLE_EQ(nomePdf->fonte.Size, 7);  // eight points less the one Courier takes off
  EXPECT_DOUBLE_EQ(nomePapel->rect.width() - nomePdf->rect.width(), 10);
  // Item rows keep their designed font.
  const rpt::TRLElemento* item = Elemento(pdf.paginas[0], QStringLiteral("rllNCM"));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->fonte.Name, QStringLiteral("Arial"));
  // The key keeps 10 pixels from the right edge of its box, in every font.
  for (auto nome : {vvnLayouts::nfTimesNewRoman, vvnLayouts::nfArial, vvnLayouts::nfCourierNew}) {
    TVUVeNFeDANFeRL k;
    Padrao(k);
    k.Fonte()->Nome = nome;
    const rpt::TRLDocumento dk = k.PrepararDocumento(n);
    const rpt::TRLElemento* chave = Elemento(dk.paginas[0], QStringLiteral("rllChaveAcesso"));
    const rpt::TRLElemento* caixa = Elemento(dk.paginas[0], QStringLiteral("rliChave"));
    ASSERT_TRUE(chave && caixa);
    // The key is centred in its rectangle, so where its text really ends is the centre plus half
    // the measured width; the rectangle's own edge would say nothing about the font.
    const double direita = chave->rect.center().x() + rpt::LarguraTexto(chave->fonte, chave->texto) / 2;
    // The two limits together bound the font size: the text must end between 10 and 40 pixels
    // short of the box's right edge, so it neither touches the edge nor becomes needlessly small.
    EXPECT_LE(direita, caixa->rect.right() - 10) << static_cast<int>(nome);
    EXPECT_GT(direita, caixa->rect.right() - 40) << "shrunk too far";
    EXPECT_EQ(chave->texto, QStringLiteral("3526 1212 3456 7800 0195 5500 1000 0012 3410 0001 2348"));
  }
  // Right-aligned values are not narrowed.
  EXPECT_DOUBLE_EQ(Elemento(papel.paginas[0], QStringLiteral("rllTotalNF"))->rect.right(),
                   Elemento(pdf.paginas[0], QStringLiteral("rllTotalNF"))->rect.right());
}

// Grows several boxes at once and compares their edges, dividers and texts with goldens, for a
// line height of 30 with a fixed additional data box and a line height of 24 with an expanding
// one.
TEST_F(DANFeRetrato, AlturasDosQuadrosIguaisAoOuro) {
  struct Quadros {
    const char* nome;
    int linha;
    bool expandir;
  };
  const std::vector<Quadros> casos = {{"quadros_linha_30", 30, false}, {"quadros_linha_24_expandidos", 24, true}};
  for (const Quadros& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = Autorizada();
    for (int i = 0; i < 2; ++i) n.Transp.Vol.Add().qVol = 1 + i;
    // Five installments are the smallest number that needs a second row in their box.
    for (int i = 0; i < 5; ++i) {
      auto& dp = n.Cobr.Dup.Add();
      dp.nDup = QString::number(i + 1);
      dp.vDup = C(10);
    }
    for (int i = 0; i < 3; ++i) n.pag.Add().vPag = C(1);
    QString longo;
    for (int i = 0; i < 30; ++i) longo += QStringLiteral("Observacao %1 do pedido. ").arg(i + 1);
    n.InfAdic.infCpl = longo;
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.AltLinhaComun = c.linha;
    d.ExpandirDadosAdicionaisAuto = c.expandir;
    // Without this the three payments above would have no box to appear in.
    d.ExibeCampoDePagamento = vvnLayouts::eipQuadro;
    kvtest::ConferirReferencia(
        Despejo(d.PrepararDocumento(n),
                QStringLiteral("rls\\w+_Quadro|rlsQuadro\\w+|rli\\w+Divisor\\d|rliContinuacao|rliDadosAdicionais1?|rllUsuario|rllSistema|rllTrans(QTDE|PesoBruto)(_\\d)?")),
        Pasta(), QString::fromLatin1(c.nome));
  }
}

// Printing behind a preview depends on the user's answer: the first preview is not accepted and no
// job may come out, the second is answered with Ok and gives one job, titled with the access key.
TEST_F(DANFeRetrato, PreviewPeloServicoDeDialogos) {
  ScriptedDialogs dialogos;
  TNFe n = Autorizada();
  TVUVeNFeDANFeRL d;
  Padrao(d);
  d.MostraPreview = true;
  std::vector<rpt::TRLDocumento> trabalhos;
  // Replaces the report output with a collector and keeps the previous handler. The collector
  // refers to a local vector, so the handler is put back before the ASSERT, which could leave the
  // function early.
  auto anterior = rpt::DefinirImpressaoRelatorio(
      [&](const rpt::TRLDocumento& doc, const rpt::TRLTrabalhoImpressao&) { trabalhos.push_back(doc); });
  dialogos.expectPreview();
  d.ImprimirDANFE(&n);
  EXPECT_TRUE(trabalhos.empty());
  dialogos.expectPreview().answer(ui::Ok);
  d.ImprimirDANFE(&n);
  rpt::DefinirImpressaoRelatorio(std::move(anterior));
  ASSERT_EQ(trabalhos.size(), 1u);
  EXPECT_EQ(trabalhos[0].titulo, kChave);
}

// Checks which controls are drawn for each page option, then where the watermark stands. The image
// is saved first because the options take a file path.
TEST_F(DANFeRetrato, FormularioContinuoLogoEMarcaDagua) {
  QImage img(327, 234, QImage::Format_RGB32);  // the watermark's own proportions
  img.fill(Qt::darkBlue);
  const QString imagem = QDir(programDir()).filePath(QStringLiteral("logo.png"));
  ASSERT_TRUE(img.save(imagem));
  // Each entry lists a setting, the controls that must appear and those that must not. The
  // continuous form drops titles, issuer and stub but keeps the values; an expanded logo takes the
  // place of the issuer's name and address; a watermark file that does not exist just leaves the
  // watermark out.
  const std::vector<kvtest::danfe::Presenca> casos = {
      {"padrao", [](TVUVeNFeDANFeRL&) {}, {"rllDANFE", "rlmEmitente", "rllChave"}, {"rliLogo", "rliMarcaDagua"}},
      {"formulario_continuo", [](TVUVeNFeDANFeRL& d) { d.FormularioContinuo = true; },
       {"rllNatOperacao", "rllChaveAcesso", "rllNumNF1"}, {"rllDANFE", "rlmEmitente", "rllChave", "rliCanhoto", "rliDivisao"}},
      {"logo", [&](TVUVeNFeDANFeRL& d) { d.Logo = imagem; }, {"rliLogo", "rlmEmitente"}, {}},
      {"logo_expandido",
       [&](TVUVeNFeDANFeRL& d) {
         d.Logo = imagem;
         d.ExpandeLogoMarca = true;
       },
       {"rliLogo"}, {"rlmEmitente", "rlmEndereco"}},
      {"marca_dagua", [&](TVUVeNFeDANFeRL& d) { d.MarcadAgua = imagem; }, {"rliMarcaDagua"}, {}},
      {"marca_dagua_ausente", [&](TVUVeNFeDANFeRL& d) { d.MarcadAgua = imagem + QStringLiteral(".nao"); }, {},
       {"rliMarcaDagua"}},
  };
  kvtest::danfe::ConferirPresencas(casos, Padrao);

  // The watermark: on page 1 halfway between the item titles and the
  // additional data; from page 2 on, 300 pixels from the top of the page.
  TNFe n = Autorizada();
  // The long note is needed here because the second page is read below, and a short note has a
  // single page.
  MuitosItens(n);
  TVUVeNFeDANFeRL d;
  Padrao(d);
  d.MarcadAgua = imagem;
  const rpt::TRLDocumento doc = d.PrepararDocumento(n);
  const auto* marca = Elemento(doc.paginas[0], QStringLiteral("rliMarcaDagua"));
  const auto* titulos = Elemento(doc.paginas[0], QStringLiteral("rllTituloItens"));
  const auto* dados = Elemento(doc.paginas[0], QStringLiteral("rllTituloDadosAdicionais"));
  ASSERT_TRUE(marca && titulos && dados);
  // Compares the image's centre with the midpoint between the tops of the two titles, allowing 1.5
  // pixels for rounding.
  EXPECT_NEAR(marca->rect.center().y(), (titulos->rect.top() + dados->rect.top()) / 2, 1.5);
  const auto* marca2 = Elemento(doc.paginas[1], QStringLiteral("rliMarcaDagua"));
  ASSERT_TRUE(marca2);
  EXPECT_NEAR(marca2->rect.top(), 300, 0.5);
}

// ---------------------------------------------------------------- the component's operations

class DANFeRLOperacoes : public DANFeRetrato {
 protected:
  // Prepares three notes numbered 1234, 1235 and 1236 in one component. The middle one is long and
  // takes three pages, so the totals expected below are 1 + 3 + 1.
  void SetUp() override {
    DANFeRetrato::SetUp();
    for (int i = 0; i < 3; ++i) {
      TNFe n = Autorizada();
      n.Ide.nNF = 1234 + i;
      n.infNFe.ID = QStringLiteral("NFe3526121234567800019555001000001%1100001234%2").arg(234 + i).arg(8);
      if (i == 1) MuitosItens(n);
      componente.documentos.push_back(n);
    }
    Padrao(danfe);
    danfe.setPathPDF(pastaPdf + QLatin1Char('/'));
    // This link lets the print calls without a note find the component's documents; a layout
    // without it throws, as FluxoGuardaOUltimoEFluxoAusente checks.
    componente.setDANFE(&danfe);
  }
  kvtest::NFeComDocumentos componente;
  TVUVeNFeDANFeRL danfe;
};

// Printing without naming a note sends all the component's documents as one job. The report index
// tells the notes apart, counting from 0, while the page number starts again at 1 for each note.
TEST_F(DANFeRLOperacoes, TresDocumentosNumUnicoTrabalho) {
  std::vector<rpt::TRLDocumento> trabalhos;
  auto anterior = rpt::DefinirImpressaoRelatorio(
      [&](const rpt::TRLDocumento& doc, const rpt::TRLTrabalhoImpressao&) { trabalhos.push_back(doc); });
  danfe.ImprimirDANFE();
  rpt::DefinirImpressaoRelatorio(std::move(anterior));
  ASSERT_EQ(trabalhos.size(), 1u);
  const auto& pgs = trabalhos[0].paginas;
  ASSERT_EQ(pgs.size(), 5u);  // 1 + 3 + 1
  std::vector<std::pair<int, int>> numeros;
  for (const auto& p : pgs) numeros.emplace_back(p.relatorio, p.numero);
  EXPECT_EQ(numeros, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 1}}));

  // Cancelled for this print only.
  trabalhos.clear();
  anterior = rpt::DefinirImpressaoRelatorio(
      [&](const rpt::TRLDocumento& doc, const rpt::TRLTrabalhoImpressao&) { trabalhos.push_back(doc); });
  // The cancelled mark is turned on for this call alone: the page carries it, yet the component's
  // flag is false again afterwards.
  danfe.ImprimirDANFECancelado(componente.Documento(0));
  rpt::DefinirImpressaoRelatorio(std::move(anterior));
  EXPECT_FALSE(danfe.Cancelada);
  ASSERT_EQ(trabalhos.size(), 1u);
  EXPECT_TRUE(rpt::DespejoTexto(trabalhos[0]).contains(QStringLiteral("rllCancelada")));
}

// To files, each note gets its own PDF. A leftover individual index of 2 must not limit the run to
// one note, and it is back at 0 when the run ends.
TEST_F(DANFeRLOperacoes, UmPdfPorDocumentoENomes) {
  danfe.FIndexImpressaoIndividual = 2;
  danfe.ImprimirDANFEPDF();
  // ArquivoPDF lists every path of the last run, separated by line breaks, in the order of the
  // documents.
  const QStringList arquivos = danfe.ArquivoPDF().split(QStringLiteral("\r\n"));
  ASSERT_EQ(arquivos.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(QFileInfo(arquivos[i]).isFile());
    EXPECT_EQ(QFileInfo(arquivos[i]).fileName(), vvnLayouts::NomeArquivoPDFNFe(*componente.Documento(i)));
  }
  EXPECT_EQ(danfe.FIndexImpressaoIndividual, 0);

  struct N {
    QString nome;
    QString esperado;
  };
  const QString outra = QDir(programDir()).filePath(QStringLiteral("outra"));
  // How a given name becomes a path: "NOTA" gets the extension, "NOTA.pdf" does not get it twice,
  // and a name with its own folder ignores the PDF path. The folder "outra" is not created by the
  // test, so printing has to do it.
  const std::vector<N> nomes = {{QStringLiteral("NOTA"), pastaPdf + QStringLiteral("/NOTA.pdf")},
                                {QStringLiteral("NOTA.pdf"), pastaPdf + QStringLiteral("/NOTA.pdf")},
                                {outra + QStringLiteral("/nota_x"), outra + QStringLiteral("/nota_x.pdf")}};
  for (const N& n : nomes) {
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.setPathPDF(pastaPdf + QLatin1Char('/'));
    d.setNomeDocumento(n.nome);
    d.ImprimirDANFEPDF(componente.Documento(0));
    // Both sides are normalized first, so a difference in separators does not count as a different
    // path.
    EXPECT_EQ(QDir::cleanPath(d.ArquivoPDF()), QDir::cleanPath(n.esperado)) << n.nome.toStdString();
    EXPECT_TRUE(QFileInfo(n.esperado).isFile());
  }
}

// A stream holds a single PDF, so of three notes the last one, 1236, is what remains. The second
// half covers the two refusals: no component linked and a stream that is not open.
TEST_F(DANFeRLOperacoes, FluxoGuardaOUltimoEFluxoAusente) {
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  // The filler leaves the write position at the end and is meant to be replaced: the result has to
  // begin with "%PDF", so printing starts over at position 0.
  buf.write(QByteArray(200000, 'x'));  // what was there before goes
  danfe.ImprimirDANFEPDF(buf);
  const QString texto = kvtest::TextoPdfSimples(buf.data());
  EXPECT_TRUE(texto.contains(QStringLiteral("Nº 000.001.236")));
  EXPECT_FALSE(texto.contains(QStringLiteral("Nº 000.001.234")));
  EXPECT_TRUE(buf.data().startsWith("%PDF"));

  TVUVeNFeDANFeRL solto;
  Padrao(solto);
  // Both operations run through the same check. ADD_FAILURE records a missing exception without
  // leaving the loop, so the second operation is tried as well.
  for (auto op : std::vector<std::function<void()>>{[&] { solto.ImprimirDANFE(); }, [&] { solto.ImprimirDANFEPDF(); }}) {
    try {
      op();
      ADD_FAILURE() << "sem exceção";
    } catch (const vvnNFe::EVUVeNFeException& e) {
      EXPECT_STREQ(e.what(), "Componente VUVeNFe não atribuído");
    }
  }

  // Left unopened on purpose: a buffer that cannot be written counts as an undefined stream.
  QBuffer fechado;
  try {
    danfe.ImprimirDANFEPDF(fechado);
    FAIL() << "sem exceção";
  } catch (const vvnNFe::EVUVeNFeException& e) {
    EXPECT_STREQ(e.what(), "AStream precisa estar definido");
  }
}

// The PDF's title and keywords keep Brazilian formatting whatever the default locale is. German
// writes dates with dots, so "18/12/2026" shows that the date does not follow it.
TEST_F(DANFeRLOperacoes, TituloEPalavrasChaveDoPdf) {
  // A default-constructed QLocale is a copy of the current default, which is put back right after
  // printing and before the checks.
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::German));
  danfe.ImprimirDANFEPDF(componente.Documento(0));
  QLocale::setDefault(antes);
  const QString info = kvtest::InfoPdf(danfe.ArquivoPDF());
  EXPECT_TRUE(info.contains(QStringLiteral("DANFE - Nota fiscal nº 000.001.234"))) << info.toStdString();
  const QString meta = kvtest::InfoPdf(danfe.ArquivoPDF(), true);
  EXPECT_TRUE(meta.contains(QStringLiteral("Número:000.001.234; Data de emissão: 18/12/2026; Destinatário: PIZZARIA "
                                           "BELLA NAPOLI LTDA; CNPJ: 98765432000198; Valor total: 335,50")))
      << meta.toStdString();
}

// FormularioDANFe returns the factory registered for a type, and calling that factory builds the
// form. The table is shared by the whole program, so each replacement below is undone before the
// test ends.
TEST_F(DANFeRLOperacoes, TabelaDeFormularios) {
  // The types without a layout of their own print the portrait form.
  for (auto t : {dfe::tiRetrato, dfe::tiNFCe, dfe::tiSemGeracao, dfe::tiMsgEletronica}) {
    auto f = vvnLayouts::FormularioDANFe(t)();
    EXPECT_NE(dynamic_cast<TfrlDANFeRLRetrato*>(f.get()), nullptr);
  }
  // The landscape and simplified layouts have their own forms; a type whose
  // form is taken out of the table says so.
  EXPECT_NE(dynamic_cast<vvnLayouts::TfrlDANFeRLPaisagem*>(vvnLayouts::FormularioDANFe(dfe::tiPaisagem)().get()),
            nullptr);
  EXPECT_NE(dynamic_cast<vvnLayouts::TfrlDANFeRLSimplificado*>(
                vvnLayouts::FormularioDANFe(dfe::tiSimplificado)().get()),
            nullptr);
  {
    // Registering an empty factory removes the entry and returns the old one, which goes back
    // after the check.
    auto real = vvnLayouts::RegistrarFormularioDANFe(dfe::tiSimplificado, {});
    EXPECT_THROW(vvnLayouts::FormularioDANFe(dfe::tiSimplificado), vvnNFe::EVUVeNFeException);
    vvnLayouts::RegistrarFormularioDANFe(dfe::tiSimplificado, real);
  }
  int criados = 0;
  // The temporary factory counts its calls and builds a portrait form under the landscape type,
  // which proves that printing goes through the table; one note means one form. It refers to a
  // local counter and so must not stay registered.
  auto anterior = vvnLayouts::RegistrarFormularioDANFe(dfe::tiPaisagem, [&] {
    ++criados;
    return std::unique_ptr<vvnLayouts::TfrlDANFeRL>(new TfrlDANFeRLRetrato());
  });
  danfe.SetTipoDANFE(dfe::tiPaisagem);
  danfe.ImprimirDANFEPDF(componente.Documento(0));
  EXPECT_EQ(criados, 1);
  vvnLayouts::RegistrarFormularioDANFe(dfe::tiPaisagem, anterior);

  // The EAN column belongs to the landscape layout only.
  danfe.SetExibeEAN(true);
  EXPECT_TRUE(danfe.ExibeEAN());
  danfe.SetTipoDANFE(dfe::tiRetrato);
  EXPECT_FALSE(danfe.ExibeEAN());
  danfe.SetExibeEAN(true);
  EXPECT_FALSE(danfe.ExibeEAN());
}

}  // namespace
