// The simplified DANFE: fixture documents to PDF compared with golden texts
// under the C and a German locale (a normal document, the label, many
// duplicates, contingency, homologation with a cancellation, a protocol
// override, an address with number "0" and empty parts, a layout 4.00
// document without an invoice number), the message line's precedence, the
// band heights, the number masks and the key's bar code read back.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <functional>

#include "fiscal/layouts/NFeDANFeRL.h"
#include "fiscal/layouts/NFeDANFeRLSimplificado.h"
#include "platform/report/Saidas.h"
#include "support/FerramentasTeste.h"
#include "support/PdfTexto.h"
#include "support/QtApp.h"
#include "support/Referencia.h"
#include "apoio_danfe.h"
#include "notas_danfe.h"

using kvtest::danfe::Autorizada;
using kvtest::danfe::C;
using kvtest::danfe::Caso;
using kvtest::danfe::kChave;
using vvnLayouts::TfrlDANFeRLSimplificado;
using vvnLayouts::TVUVeNFeDANFeRL;
using vvnNFe::TNFe;

namespace {

// The two fixed arguments are the same in every call, so documents made here differ only in how
// many duplicates they hold.
void Duplicatas(TNFe& n, int quantas) { kvtest::danfe::AdicionarDuplicatas(n, quantas, 5, 1000.5); }


// The name of a case is also the name of its golden text, so renaming one means renaming the
// other. The second function edits the document and the optional third one edits the component.
const std::vector<Caso>& Casos() {
  static const std::vector<Caso> casos = {
      {"normal",
       [](TNFe& n) {
         n.Cobr.Fat.nFat = QStringLiteral("FAT-1234");
         // The amounts agree with each other: 1335.50 less the discount of 10.00 leaves 1325.50.
         n.Cobr.Fat.vOrig = C(1335.5);
         n.Cobr.Fat.vDesc = C(10);
         n.Cobr.Fat.vLiq = C(1325.5);
         Duplicatas(n, 2);
         n.Total.ICMSTot.vTotTrib = C(48.1);
         n.Det.Items(0).infAdProd = QStringLiteral("LOTE 77");
       }},
      {"etiqueta", [](TNFe& n) { Duplicatas(n, 2); }, [](TVUVeNFeDANFeRL& d) { d.Etiqueta = true; }},
      {"muitas_duplicatas", [](TNFe& n) { Duplicatas(n, 20); }},
      {"contingencia",
       [](TNFe& n) {
         n.Ide.tpEmis = dfe::teFSDA;
         n.Ide.tpAmb = dfe::taHomologacao;
         // Autorizada() brings a protocol, so it is replaced whole by an empty one to get a
         // document issued in contingency and not yet authorized.
         n.procNFe = vvnNFe::TProcNFe();
       }},
      {"homologacao_cancelada",
       [](TNFe& n) {
         n.Ide.tpAmb = dfe::taHomologacao;
         n.procNFe.cStat = 101;
         n.procNFe.xMotivo = QStringLiteral("Cancelamento de NF-e homologado");
       }},
      {"protocolo_substituido", [](TNFe&) {},
       [](TVUVeNFeDANFeRL& d) { d.Protocolo = QStringLiteral("PROTOCOLO 999 INFORMADO") ; }},
      {"endereco_numero_zero",
       [](TNFe& n) {
         // A number of "0" counts as no number and is left out of the address line, as
         // LinhaDeEndereco checks. The recipient also loses its complement and district, so no
         // doubled commas may remain.
         n.Emit.EnderEmit.nro = QStringLiteral("0");
         n.Dest.EnderDest.nro = QStringLiteral("0");
         n.Dest.EnderDest.xCpl.clear();
         n.Dest.EnderDest.xBairro.clear();
       }},
      {"versao_400_sem_fatura",
       [](TNFe& n) {
         // An original amount and a payment form but no nFat: the combination in which the invoice
         // band depends on the layout version, see FaturaPelaVersaoEPelaForma.
         n.Cobr.Fat.vOrig = C(335.5);
         n.Ide.indPag = vvnNFe::ipPrazo;
       },
       [](TVUVeNFeDANFeRL& d) { d.FormatarNumeroDocumento = false; }},
  };
  return casos;
}

// A parameterized fixture: its tests run once per locale given by the instantiation at the end.
// Captions, masks and golden texts must therefore come out the same under each of them.
class DANFeSimplificado : public kvtest::LocalidadeDANFeTest {
 protected:
  // The application object comes first because fonts and painting in Qt need it. The PDF folder is
  // derived from programDir(), so it is set after the base fixture is ready.
  void SetUp() override {
    kvtest::ensureQApplication();
    LocalidadeDANFeTest::SetUp();
    pastaPdf = QDir(programDir()).filePath(QStringLiteral("pdf"));
  }

  // No preview and no status window, so the tests run unattended. The type tiSimplificado is what
  // makes the component choose this layout when a test goes through it and not through the form.
  static void Padrao(TVUVeNFeDANFeRL& d) {
    d.MostraPreview = false;
    d.MostraStatus = false;
    d.SetTipoDANFE(dfe::tiSimplificado);
  }

  static QString Pasta() {
    return kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/layouts/data/danfe_simplificado"));
  }

  // The form with its report prepared for the document (its hooks run by the pages).
  struct Preparado {
    // Held by pointer so that the form keeps its address when a Preparado is moved; whatever
    // refers to the form or its controls stays valid.
    std::unique_ptr<TfrlDANFeRLSimplificado> f = std::make_unique<TfrlDANFeRLSimplificado>();
    rpt::TRLDocumento doc;
  };
  // Builds the form by hand, without the component's print path, so that Visible and Caption of
  // its controls can be read afterwards. The form keeps plain pointers to both arguments: they
  // must outlive the result, and a temporary must not be passed and then prepared again.
  static Preparado Preparar(const TNFe& n, TVUVeNFeDANFeRL& d) {
    Preparado p;
    p.f->fpNFe = &n;
    p.f->fpDANFe = &d;
    // The hooks run inside Prepare, so both pointers have to be set before it and the controls
    // have their final state only after it.
    p.doc = p.f->RLNFe.Prepare();
    return p;
  }

  QString pastaPdf;
};

TEST_P(DANFeSimplificado, DocumentosIguaisAoOuro) {
  for (const Caso& c : Casos()) {
    SCOPED_TRACE(c.nome);
    const QString arquivo = kvtest::danfe::ImprimirCasoPDF(c, Padrao, pastaPdf);
    // An assertion and not an expectation, since the text and page size below cannot be read from
    // a file that was not written.
    ASSERT_TRUE(QFileInfo(arquivo).isFile());
    const QString info = kvtest::InfoPdf(arquivo);
    // At 72 points an inch, 90 mm is 255.1 points and 500 mm is 1417.3, which are reported
    // rounded.
    EXPECT_TRUE(info.contains(QStringLiteral("255 x 1417 pts"))) << info.toStdString();  // 90 x 500 mm
    kvtest::ConferirReferencia(kvtest::TextoPdf(arquivo), Pasta(), QString::fromLatin1(c.nome));
  }
}

// The single message line is decided in steps and a later one overwrites an earlier one: first the
// test environment, then cancellation, denial or rejection, then contingency. So a cancelled test
// document reads as cancelled, and a cancelled contingency document shows the contingency text.
TEST_P(DANFeSimplificado, LinhaDeMensagemOUltimoQueSeAplicaVence) {
  struct Mensagem {
    const char* nome;
    std::function<void(TNFe&)> documento;
    bool cancelada;
    const char* esperada;  // empty: hidden
  };
  const std::vector<Mensagem> casos = {
      {"autorizada", [](TNFe&) {}, false, ""},
      {"homologacao", [](TNFe& n) { n.Ide.tpAmb = dfe::taHomologacao; }, false, "HOMOLOGAÇÂO - SEM VALOR FISCAL"},
      {"homologacao_sem_protocolo",
       [](TNFe& n) {
         n.Ide.tpAmb = dfe::taHomologacao;
         n.procNFe = vvnNFe::TProcNFe();
       },
       false, "HOMOLOGAÇÂO - SEM VALOR FISCAL"},
      {"homologacao_cancelada",
       [](TNFe& n) {
         n.Ide.tpAmb = dfe::taHomologacao;
         // Status 151 counts as a cancellation just as 101 does in the last case.
         n.procNFe.cStat = 151;
       },
       false, "NF-e CANCELADA"},
      {"cancelada_pelo_componente", [](TNFe&) {}, true, "NF-e CANCELADA"},
      {"denegada", [](TNFe& n) { n.procNFe.cStat = 110; }, false, "NF-e DENEGADA"},
      {"rejeitada",
       [](TNFe& n) {
         n.procNFe.cStat = 539;
         n.procNFe.xMotivo = QStringLiteral("Rejeicao: Duplicidade de NF-e");
       },
       false, "Rejeicao: Duplicidade de NF-e"},
      {"contingencia_cancelada",
       [](TNFe& n) {
         n.Ide.tpEmis = dfe::teContingencia;
         n.procNFe.cStat = 101;
       },
       false, "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos"},
  };
  for (const Mensagem& m : casos) {
    SCOPED_TRACE(m.nome);
    TNFe n = Autorizada();
    m.documento(n);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.Cancelada = m.cancelada;
    Preparado p = Preparar(n, d);
    // An empty expected text has the terminator as its first character, so the comparison yields
    // false and the line must be hidden.
    EXPECT_EQ(p.f->RLlMsgTipoEmissao->Visible, *m.esperada != 0);
    if (*m.esperada) {
      EXPECT_EQ(p.f->RLlMsgTipoEmissao->Caption, QString::fromUtf8(m.esperada));
    }
  }
}

// The title follows the protocol status: 100 authorization, 101 and 155 cancellation, 110 denial.
// With FSDA emission or another status such as 539 the title with the trailing colon stays. The
// line below it joins the protocol number and the receipt date unless the component supplies its
// own text.
TEST_P(DANFeSimplificado, ProtocoloEOSeuTitulo) {
  struct Protocolo {
    int cStat;
    dfe::TvvnTipoEmissao tpEmis;
    QString dado;     // the component's Protocolo
    bool semRecibo;   // no receipt date
    const char* titulo;
    const char* linha;
  };
  const std::vector<Protocolo> casos = {
      {100, dfe::teNormal, QString(), false, "Protocolo de Autorização", "135260001234567 18/12/2026 10:31:05"},
      {101, dfe::teNormal, QString(), false, "Protocolo de Homologação de Cancelamento", "135260001234567 18/12/2026 10:31:05"},
      {155, dfe::teSCAN, QString(), false, "Protocolo de Homologação de Cancelamento", "135260001234567 18/12/2026 10:31:05"},
      {110, dfe::teNormal, QString(), true, "Protocolo de Denegação de Uso", "135260001234567 "},
      {100, dfe::teFSDA, QString(), false, "Protocolo de Autorização:", "135260001234567 18/12/2026 10:31:05"},
      {539, dfe::teNormal, QString(), false, "Protocolo de Autorização:", "135260001234567 18/12/2026 10:31:05"},
      {100, dfe::teNormal, QStringLiteral("PROTOCOLO INFORMADO"), false, "Protocolo de Autorização",
       "PROTOCOLO INFORMADO"},
  };
  for (const Protocolo& c : casos) {
    SCOPED_TRACE(c.cStat);
    TNFe n = Autorizada();
    n.procNFe.cStat = c.cStat;
    n.Ide.tpEmis = c.tpEmis;
    // An empty date prints as nothing, but the blank after the number remains, hence
    // "135260001234567 " with its trailing space.
    if (c.semRecibo) n.procNFe.dhRecbto = dfe::DataHora();
    TVUVeNFeDANFeRL d;
    Padrao(d);
    Preparado p = Preparar(n, d);
    if (!c.dado.isEmpty()) {
      p.f->ProtocoloNFE(c.dado);
      EXPECT_EQ(d.Protocolo, c.dado);
      // ProtocoloNFE only stores the text in the component. The first preparation ran without it,
      // so the report is prepared again to bring it into the captions.
      p.doc = p.f->RLNFe.Prepare();
    }
    EXPECT_EQ(p.f->rllTituloProtocolo->Caption, QString::fromUtf8(c.titulo));
    EXPECT_EQ(p.f->rllProtocolo->Caption, QString::fromUtf8(c.linha));
  }
}

// Number, complement and district each bring their own comma only when they have content. "RUA A",
// "0" and two empty parts give "RUA A, SAO PAULO/ SP", a complement of one blank is dropped too,
// and "S/N" is kept as a number.
TEST_P(DANFeSimplificado, LinhaDeEndereco) {
  struct Endereco {
    const char *lgr, *nro, *cpl, *bairro, *esperado;
  };
  const std::vector<Endereco> casos = {
      {"AV PAULISTA", "1500", "LOJA 2", "BELA VISTA", "AV PAULISTA, 1500, LOJA 2, BELA VISTA, SAO PAULO/ SP"},
      {"AV PAULISTA", "0", "LOJA 2", "BELA VISTA", "AV PAULISTA, LOJA 2, BELA VISTA, SAO PAULO/ SP"},
      {"RUA A", "0", "", "", "RUA A, SAO PAULO/ SP"},
      {"RUA A", "10", " ", "CENTRO", "RUA A, 10, CENTRO, SAO PAULO/ SP"},
      {"RUA A", "S/N", "", "", "RUA A, S/N, SAO PAULO/ SP"},
  };
  for (const Endereco& e : casos) {
    SCOPED_TRACE(e.esperado);
    EXPECT_EQ(TfrlDANFeRLSimplificado::LinhaEndereco(QString::fromUtf8(e.lgr), QString::fromUtf8(e.nro),
                                                     QString::fromUtf8(e.cpl), QString::fromUtf8(e.bairro),
                                                     QStringLiteral("SAO PAULO"), QStringLiteral("SP")),
              QString::fromUtf8(e.esperado));
  }
}

// Three rows give 3 x 22 = 66 pixels and fifteen give 330. Twenty also give 330 because the rows
// stop at fifteen, and a single row gets 37, not 22. In label mode the band is hidden however many
// duplicates there are.
TEST_P(DANFeSimplificado, BandasPorModoEQuantidade) {
  struct Bandas {
    const char* nome;
    int duplicatas;
    bool etiqueta;
    double alturaDuplicatas;  // 0: hidden
  };
  // 22 pixels a row, never less than the rows take.
  const std::vector<Bandas> casos = {{"uma", 1, false, 37},     {"tres", 3, false, 66},   {"quinze", 15, false, 330},
                                     {"vinte", 20, false, 330}, {"etiqueta", 20, true, 0}, {"nenhuma", 0, false, 0}};
  for (const Bandas& b : casos) {
    SCOPED_TRACE(b.nome);
    TNFe n = Autorizada();
    Duplicatas(n, b.duplicatas);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.Etiqueta = b.etiqueta;
    Preparado p = Preparar(n, d);
    EXPECT_EQ(p.f->rlbFatura->Visible, b.alturaDuplicatas > 0);
    if (b.alturaDuplicatas > 0) {
      EXPECT_DOUBLE_EQ(p.f->rlbFatura->Height, b.alturaDuplicatas);
    }
    const QString dump = rpt::DespejoTexto(p.doc);
    // The quotes belong to the dump's form of a text, so the search matches a control that holds
    // exactly this number and not digits inside a longer text.
    EXPECT_EQ(dump.contains(QStringLiteral("\"015\"")), b.duplicatas >= 15 && !b.etiqueta);
    EXPECT_FALSE(dump.contains(QStringLiteral("\"016\"")));
    // The label: no items, no invoice or tax line, the total line instead of the totals.
    EXPECT_EQ(dump.contains(QStringLiteral("MUSSARELA PECA 4KG")), !b.etiqueta);
    EXPECT_EQ(dump.contains(QStringLiteral("\"VALOR TOTAL DA NOTA FISCAL:\"")), b.etiqueta);
    EXPECT_EQ(dump.contains(QStringLiteral("\"Qtde Total de Itens\"")), !b.etiqueta);
    EXPECT_EQ(dump.contains(QStringLiteral("Valor aprox. dos tributos")), !b.etiqueta);
    EXPECT_EQ(dump.contains(QStringLiteral("\"DANFE Simplificado - Etiqueta\"")), b.etiqueta);
    EXPECT_TRUE(dump.contains(QStringLiteral("\"Informações Adicionais:\"")));
  }
}

// In layout 3.10 the caption comes from the payment form, and the band shows for cash or term
// payment even without a number. In 4.00 the caption is plain "Fatura" and only an invoice number
// makes the band visible.
TEST_P(DANFeSimplificado, FaturaPelaVersaoEPelaForma) {
  struct Fatura {
    double versao;
    vvnNFe::TvvnIndicadorPagamento indPag;
    bool numero;
    bool visivel;
    const char* pagamento;
  };
  const std::vector<Fatura> casos = {
      {3.10, vvnNFe::ipVista, false, true, "PAGAMENTO A VISTA"},
      {3.10, vvnNFe::ipPrazo, true, true, "PAGAMENTO A PRAZO"},
      {3.10, vvnNFe::ipOutras, false, false, "OUTROS"},
      {3.10, vvnNFe::ipOutras, true, true, "OUTROS"},
      {4.00, vvnNFe::ipVista, false, false, "Fatura"},
      {4.00, vvnNFe::ipVista, true, true, "Fatura"},
  };
  for (const Fatura& c : casos) {
    SCOPED_TRACE(c.pagamento);
    TNFe n = Autorizada();
    n.infNFe.Versao = c.versao;
    n.Ide.indPag = c.indPag;
    // Both amounts are set even in the rows without a number, so the blank captions checked below
    // come from the missing number and not from a zero amount.
    n.Cobr.Fat.vOrig = n.Cobr.Fat.vLiq = C(335.5);
    if (c.numero) n.Cobr.Fat.nFat = QStringLiteral("F-9");
    TVUVeNFeDANFeRL d;
    Padrao(d);
    Preparado p = Preparar(n, d);
    EXPECT_EQ(p.f->rlbFaturaReal->Visible, c.visivel);
    EXPECT_EQ(p.f->rllFatPagamento->Caption, QString::fromUtf8(c.pagamento));
    // Without a number, the number and amounts are blank.
    EXPECT_EQ(p.f->rllFatValor->Caption, c.numero ? QStringLiteral("335,50") : QString());
    EXPECT_EQ(p.f->rllFatNumero->Caption, c.numero ? QStringLiteral("F-9") : QString());
    // Switching the field off hides the band whatever the version, payment form or number. A fresh
    // form is prepared, because the first one was laid out with the field still on.
    d.ExibeCampoFatura = false;
    EXPECT_FALSE(Preparar(n, d).f->rlbFaturaReal->Visible);
  }
}

// With formatting on, 1234 is padded to nine digits in groups of three, "000.001.234", with a dot
// that does not come from the locale. With it off the number is printed plain, while the series
// keeps its three digits either way.
TEST_P(DANFeSimplificado, MascarasDeNumeroComPontoEmQualquerLocalidade) {
  struct Numero {
    int nNF;
    int serie;
    bool formatar;
    const char* titulo;
    const char* linha;
  };
  const std::vector<Numero> casos = {
      {1234, 1, true, "NF-e: 000.001.234", "Número: 000.001.234 - Série: 001"},
      {123456789, 12, true, "NF-e: 123.456.789", "Número: 123.456.789 - Série: 012"},
      {1234, 999, false, "NF-e: 1234", "Número: 1234 - Série: 999"},
  };
  for (const Numero& c : casos) {
    SCOPED_TRACE(c.titulo);
    TNFe n = Autorizada();
    n.Ide.nNF = c.nNF;
    n.Ide.serie = c.serie;
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.FormatarNumeroDocumento = c.formatar;
    Preparado p = Preparar(n, d);
    EXPECT_EQ(p.f->RLNFe.Title, QString::fromUtf8(c.titulo));
    // The job carries it from the start (the spooler's name of the print).
    EXPECT_EQ(d.PrepararDocumento(n).titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(p.f->rllNumeroSerie->Caption, QString::fromUtf8(c.linha));
  }
}

TEST_P(DANFeSimplificado, CodigoDeBarrasDaChaveLidoDeVolta) {
  TNFe n = Autorizada();
  TVUVeNFeDANFeRL d;
  Padrao(d);
  // Goes through the component, so this also checks that the type set in Padrao leads to this
  // layout.
  const rpt::TRLDocumento doc = d.PrepararDocumento(n);
  const rpt::TRLPagina& p = doc.paginas.at(0);
  const rpt::TRLElemento* e = kvtest::danfe::Elemento(p, QStringLiteral("rlbCodigoBarras"));
  ASSERT_TRUE(e);
  EXPECT_NEAR(e->rect.width(), 260, 0.5);
  EXPECT_NEAR(e->rect.height(), 34, 0.5);
  // Reading the symbol from the drawn page shows that the bars themselves encode the whole key,
  // which comparing captions could not show.
  EXPECT_EQ(kvtest::danfe::LerSimbolo(p, QStringLiteral("rlbCodigoBarras")), kChave.toLatin1());
}

// Supplies the locales to the parameterized tests above; without an instantiation they would have
// no parameter to run with.
KV_LOCALIDADES_DANFE(DANFeSimplificado);

}  // namespace
