// The event printout and the number-range voiding printout: fixture events
// and voidings to PDF compared with golden texts, the layout read through the
// engine's dump (band visibility and watermark per event type, the font
// face and sizes), the key's bar code read back, the PDF properties, and the
// DANFE component's operations that pair events with documents and name
// the files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <functional>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/layouts/NFeDAInutRLRetrato.h"
#include "fiscal/layouts/NFeDANFeEventoRLRetrato.h"
#include "fiscal/layouts/NFeDANFeRL.h"
#include "fiscal/nfe/EnvEvento.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "platform/app/Clock.h"
#include "platform/report/Saidas.h"
#include "platform/text/CheckDigits.h"
#include "shell/Projeto.h"
#include "support/FerramentasTeste.h"
#include "support/PdfTexto.h"
#include "support/QtApp.h"
#include "support/Referencia.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "apoio_danfe.h"

using dfe::Currency;
using dfe::DataHora;
using vvnLayouts::TfrlDANFeEventoRLRetrato;
using vvnLayouts::TfrmNFeDAInutRL;
using vvnLayouts::TfrmNFeDAInutRLRetrato;
using vvnLayouts::TVUVeNFeDANFeRL;
using vvnNFe::TInfEventoCollectionItem;
using vvnNFe::TNFe;

namespace {

// The digits from offset 25 on, nine of them, are the document number: 000004567 here and
// 000004568 in the other key. All else but the trailing code and check digit is equal, so tests
// that pair by key cannot succeed on issuer or series.
const QString kChave = QStringLiteral("35261212345678000195550010000045671000045675");
const QString kChaveOutra = QStringLiteral("35261212345678000195550010000045681000045680");

Currency C(double v) { return Currency::DeDouble(v); }

// The NF-e of a food distributor to a pizzeria the events refer to.
TNFe Nota(const QString& chave = kChave) {
  TNFe n;
  // The identifier carries the key after a three-letter prefix. It is through the key that an
  // event later finds its document.
  n.infNFe.ID = QStringLiteral("NFe") + chave;
  // Taken from the key and not written again, so the printed number agrees with whatever key is
  // passed in: "000004567" becomes 4567 and prints as 000.004.567.
  n.Ide.nNF = chave.mid(25, 9).toInt();
  n.Ide.dEmi = DataHora(2026, 12, 15, 9, 0, 0);
  kvtest::EmitenteEDestinatario(n);
  // Eleven digits, which the printout must show in the form (11)98765-4321.
  n.Dest.EnderDest.fone = QStringLiteral("11987654321");
  n.Total.ICMSTot.vNF = C(335.5);
  return n;
}

// A registered event of the type on the key.
TInfEventoCollectionItem Evento(dfe::TvvnTpEvento tipo, const QString& chave = kChave) {
  TInfEventoCollectionItem e;
  e.InfEvento.tpEvento = tipo;
  e.InfEvento.chNFe = chave;
  e.InfEvento.tpAmb = dfe::taProducao;
  // The event happens at 14:05:09 and is registered at 14:05:31. The difference lets a text search
  // tell which of the two dates was printed.
  e.InfEvento.dhEvento = DataHora(2026, 12, 16, 14, 5, 9);
  e.InfEvento.nSeqEvento = 1;
  e.InfEvento.versaoEvento = QStringLiteral("1.00");
  // TipoEvento() depends on tpEvento, so the type is set first. A cancellation gives "ID110111",
  // the key and "01", and the PDF's default file name is made from the same parts.
  e.InfEvento.id = QStringLiteral("ID") + e.InfEvento.TipoEvento() + chave + QStringLiteral("01");
  e.RetInfEvento.cStat = 135;
  e.RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
  e.RetInfEvento.nProt = QStringLiteral("135260000111222");
  e.RetInfEvento.dhRegEvento = DataHora(2026, 12, 16, 14, 5, 31);
  return e;
}

// One event to print: its type, whether the document goes with it, and the fields that type needs.
// The name links the case to its golden text and to the table in TextosQueOsTiposPedem.
struct CasoEvento {
  const char* nome;
  dfe::TvvnTpEvento tipo;
  bool comNota;
  // The default does nothing, so a case without an edit can still be called; an empty
  // std::function would raise when called.
  std::function<void(TInfEventoCollectionItem&)> ajuste = [](TInfEventoCollectionItem&) {};
};

// Shared by the golden comparison and the text table. A new case needs a golden text of the same
// name, and a row in the table if its words are to be checked too.
const std::vector<CasoEvento>& CasosEvento() {
  static const std::vector<CasoEvento> casos = {
      {"cancelamento_com_nfe", dfe::teCancelamento, true,
       [](TInfEventoCollectionItem& e) {
         e.InfEvento.detEvento.xJust = QStringLiteral("PEDIDO CANCELADO PELO CLIENTE ANTES DA ENTREGA");
       }},
      {"cancelamento_sem_nfe", dfe::teCancelamento, false,
       [](TInfEventoCollectionItem& e) {
         e.InfEvento.detEvento.xJust = QStringLiteral("PEDIDO CANCELADO PELO CLIENTE ANTES DA ENTREGA");
       }},
      {"carta_correcao", dfe::teCCe, true,
       [](TInfEventoCollectionItem& e) {
         // An empty text is passed on purpose: the printout must still show the numbered clauses
         // of the conditions of use, as the text table checks.
         e.InfEvento.detEvento.setxCondUso(QString());
         e.InfEvento.detEvento.xCorrecao =
             QStringLiteral("ONDE SE LE MUSSARELA 4KG LEIA-SE MUSSARELA 5KG;PESO BRUTO CORRIGIDO PARA 16 KG");
       }},
      {"epec", dfe::teEPECNFe, false,
       [](TInfEventoCollectionItem& e) {
         e.InfEvento.detEvento.dest.CNPJCPF = QStringLiteral("98765432000198");
         // Chosen with two thousands groups and one decimal, so that 1234567.8 must come out as
         // 1.234.567,80.
         e.InfEvento.detEvento.vNF = C(1234567.8);
         e.InfEvento.detEvento.vICMS = C(222222.2);
         // A zero amount is still printed, as 0,00, and not left out.
         e.InfEvento.detEvento.vST = C(0);
       }},
      {"cancelamento_pedido_prorrogacao", dfe::teCanPedProrrog1, false,
       [](TInfEventoCollectionItem& e) {
         e.InfEvento.detEvento.idPedidoCancelado = QStringLiteral("ID1115003526121234567800019555001000004567100004567501");
       }},
      {"cancelamento_substituicao", dfe::teCancSubst, true,
       [](TInfEventoCollectionItem& e) {
         e.InfEvento.detEvento.xJust = QStringLiteral("NFC-E EMITIDA EM DUPLICIDADE NO CAIXA 2");
         // The key of the document that takes the cancelled one's place; it must appear in the
         // text beside the cancelled key.
         e.InfEvento.detEvento.chNFeRef = kChaveOutra;
       }},
      {"comprovante_entrega", dfe::teComprEntregaNFe, false,
       [](TInfEventoCollectionItem& e) {
         e.InfEvento.detEvento.xNome = QStringLiteral("JOAO DA SILVA");
         // Single digits in hour, minute and second check the padding. This date prints in its XML
         // form, 2026-12-17T08:07:06, unlike the header dates.
         e.InfEvento.detEvento.dhEntrega = DataHora(2026, 12, 17, 8, 7, 6);
         e.InfEvento.detEvento.nDoc = QStringLiteral("12345678909");
       }},
      {"ator_interessado", dfe::teAtorInteressadoNFe, false,
       [](TInfEventoCollectionItem& e) {
         // The collection is filled locally and moved in whole. Two entries are needed to see that
         // the printout lists more than the first.
         vvnNFe::evento::TautXMLCollection atores;
         atores.Add().CNPJCPF = QStringLiteral("11222333000181");
         atores.Add().CNPJCPF = QStringLiteral("12345678909");
         e.InfEvento.detEvento.autXML = std::move(atores);
       }},
      {"insucesso_entrega", dfe::teInsucessoEntregaNFe, false,
       [](TInfEventoCollectionItem& e) {
         e.InfEvento.detEvento.xJustMotivo = QStringLiteral("ESTABELECIMENTO FECHADO NO HORARIO DA ENTREGA");
       }},
      {"cancelamento_insucesso_entrega", dfe::teCancInsucessoEntregaNFe, false,
       [](TInfEventoCollectionItem& e) {
         e.InfEvento.detEvento.xJustMotivo = QStringLiteral("TENTATIVA REGISTRADA POR ENGANO");
       }},
      {"tipo_desconhecido", dfe::teVistoriaSuframa, false},
      {"status_zero_sem_registro", dfe::teManifDestCiencia, false,
       [](TInfEventoCollectionItem& e) {
         // A status of 0 and no registration date stand for an event without an answer from the
         // authority. The status line and the date must then be missing, not printed as "0 -",
         // while the protocol number still appears.
         e.RetInfEvento.cStat = 0;
         e.RetInfEvento.dhRegEvento = DataHora();
         e.InfEvento.tpAmb = dfe::taHomologacao;
       }},
  };
  return casos;
}

// The print time is part of the page, so it is fixed here; with the real clock the golden texts
// would differ on every run.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(21, 40, 12));

// Base of all the event and voiding tests. It replaces the clock and the developer's site, both
// global, and its helpers either write PDFs or lay out the event form in memory.
class ImpressaoEventos : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    ProgramDirTest::SetUp();
    app::setClock([] { return kAgora; });
    pastaPdf = QDir(programDir()).filePath(QStringLiteral("pdf"));
    // The site ends up in the voiding's default credit. The old value is kept so that TearDown can
    // put it back for other tests.
    siteAntes = Projeto.sSiteDevSistema;
    Projeto.sSiteDevSistema = QStringLiteral("https://kestrova.com.br");
  }
  // Global state is restored before the program folder is given up by the base class.
  void TearDown() override {
    Projeto.sSiteDevSistema = siteAntes;
    app::setClock(nullptr);
    ProgramDirTest::TearDown();
  }

  static void Padrao(TVUVeNFeDANFeRL& d) {
    d.MostraPreview = false;
    d.MostraStatus = false;
    d.Sistema = QStringLiteral("Kestrova");
    d.Usuario = QStringLiteral("CAIXA 1");
    // Positions checked further on count from this margin, converted with MmParaPixels(7); a
    // change here has to be followed there.
    d.MargemSuperior = d.MargemInferior = d.MargemEsquerda = d.MargemDireita = 7;
  }

  static QString Pasta(const char* sub) {
    return kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/layouts/data/") + QString::fromLatin1(sub));
  }

  // The laid-out pages of the event form for one event.
  static rpt::TRLDocumento PaginasEvento(TVUVeNFeDANFeRL& d, const TInfEventoCollectionItem& e, const TNFe* n) {
    // The form and the event pair live only for this call, which is enough because Prepare returns
    // a document of its own. The event and the document belong to the caller, and a null document
    // prints without the issuer and recipient bands.
    TfrlDANFeEventoRLRetrato f;
    vvnLayouts::TEventoImpresso ev{&e.InfEvento, &e.RetInfEvento};
    f.fpDANFe = &d;
    f.fpEventoNFe = &ev;
    f.fpNFe = n;
    return f.RLEvento.Prepare();
  }

  // Finds the first printed element that came from the named control. Null means the control did
  // not reach the page, which is how the tests detect hidden ones. The result points into the
  // document passed in, so that must be kept in a variable and not be a temporary.
  static const rpt::TRLElemento* Elemento(const rpt::TRLDocumento& doc, const QString& origem) {
    for (const auto& p : doc.paginas)
      for (const auto& e : p.elementos)
        if (e.origem == origem) return &e;
    return nullptr;
  }

  // The dump lines of the named controls (a regular expression on the name).
  static QString Despejo(const rpt::TRLDocumento& doc, const QString& nomes) {
    // A dump line starts with one capital letter and two fields, followed by the control's name.
    // The blank or line end after the name keeps "rllTitulo" from matching "rllTituloEmitente",
    // unless the pattern itself allows more letters.
    const QRegularExpression re(QStringLiteral("^[A-Z] \\S+ \\S+ (%1)( |$)").arg(nomes));
    QStringList r;
    for (const QString& l : rpt::DespejoTexto(doc).split(QLatin1Char('\n')))
      if (re.match(l).hasMatch()) r << l;
    return r.join(QLatin1Char('\n')) + QLatin1Char('\n');
  }

  // Writes the same small file again on each call, so a test may ask for the path inside a loop.
  QString MarcaDagua() {
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(QColor(200, 200, 255));
    const QString arq = QDir(programDir()).filePath(QStringLiteral("marca.png"));
    img.save(arq);
    return arq;
  }

  QString pastaPdf;
  QString siteAntes;
};

// Compares whole printouts, so any change of text shows up here. TextosQueOsTiposPedem then states
// which words matter for which type.
TEST_F(ImpressaoEventos, EventosIguaisAoOuro) {
  for (const CasoEvento& c : CasosEvento()) {
    SCOPED_TRACE(c.nome);
    TInfEventoCollectionItem e = Evento(c.tipo);
    c.ajuste(e);
    // The document is built for every case, but it is passed only when the case asks for it.
    const TNFe n = Nota();
    TVUVeNFeDANFeRL d;
    Padrao(d);
    vvnLayouts::TEventoImpresso ev{&e.InfEvento, &e.RetInfEvento};
    const QString arq = QDir(pastaPdf).filePath(QString::fromLatin1(c.nome) + QStringLiteral(".pdf"));
    vvnLayouts::TfrlDANFeEventoRL::SalvarPDF(vvnLayouts::FormularioEvento(), d, ev, c.comNota ? &n : nullptr, arq);
    kvtest::ConferirReferencia(kvtest::TextoPdf(arq), Pasta("evento"), QString::fromLatin1(c.nome));
  }
}

// Looks cases up by name, prints them to a stream and searches for texts that must or must not
// appear. The absent list matters as much as the present one: a correction letter must have no
// justification, and a printout without the document must not name the issuer.
TEST_F(ImpressaoEventos, TextosQueOsTiposPedem) {
  struct Esperado {
    const char* caso;
    std::vector<const char*> presentes;
    std::vector<const char*> ausentes;
  };
  const std::vector<Esperado> tabela = {
      {"cancelamento_com_nfe",
       {"CANCELAMENTO DE NF-E", "JUSTIFICATIVA", "PEDIDO CANCELADO PELO CLIENTE", "EMITENTE", "DESTINATÁRIO / REMETENTE",
        "DISTRIBUIDORA DE ALIMENTOS KESTROVA LTDA", "12.345.678/0001-95", "AV PAULISTA, 1500 LOJA 2", "01311-200", "(11)98765-4321",
        "135 - Evento registrado e vinculado a NF-e", "16/12/2026 14:05:31", "16/12/2026 14:05:09", "110111",
        "Cancelamento", "55", "001", "000.004.567", "12/26"},
       {"CONDIÇÕES DE USO", "CORREÇÃO"}},
      {"cancelamento_sem_nfe", {"CANCELAMENTO DE NF-E", "JUSTIFICATIVA"}, {"EMITENTE", "DESTINATÁRIO", "DISTRIBUIDORA"}},
      {"carta_correcao",
       {"CARTA DE CORREÇÃO ELETRÔNICA", "CONDIÇÕES DE USO", "CORREÇÃO", "relacionado com:", "I - as variaveis",
        "II - a correcao", "III - a data", "LEIA-SE MUSSARELA 5KG", "PESO BRUTO CORRIGIDO"},
       {"JUSTIFICATIVA"}},
      {"epec",
       {"EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC", "DESCRIÇÃO", "Destinatário : 98765432000198",
        "Valor da Nota : 1.234.567,80", "Valor do ICMS : 222.222,20", "Valor do ICMS ST: 0,00"},
       {"CORREÇÃO", "JUSTIFICATIVA", "CONDIÇÕES DE USO"}},
      {"cancelamento_pedido_prorrogacao",
       {"EVENTO DE CANCELAMENTO DO PEDIDO DE PRORROGAÇÃO", "Identificação do Pedido Cancelado",
        "ID1115003526121234567800019555001000004567100004567501"},
       {}},
      {"cancelamento_substituicao", {"CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO", "NFC-E EMITIDA EM DUPLICIDADE", "35261212345678000195550010000045681000045680"}, {}},
      {"comprovante_entrega",
       {"EVENTO DE COMPROVANTE DE ENTREGA", "Destinatário: JOAO DA SILVA", "Data/Hora : 2026-12-17T08:07:06",
        "Num. Doc. : 12345678909"},
       {}},
      {"ator_interessado", {"EVENTO DE ATOR INTERESSADO", "ATOR", "CNPJ/CPF: 11222333000181", "CNPJ/CPF: 12345678909"}, {}},
      {"insucesso_entrega", {"INSUCESSO DE ENTREGA DE NFE", "ESTABELECIMENTO FECHADO"}, {"CONDIÇÕES DE USO", "CORREÇÃO"}},
      {"cancelamento_insucesso_entrega", {"CANCELAMENTO DE INSUCESSO DE ENTREGA DE NFE", "TENTATIVA REGISTRADA"}, {"CONDIÇÕES DE USO"}},
      {"tipo_desconhecido", {"NOME DO EVENTO", "JUSTIFICATIVA", "CONDIÇÕES DE USO", "CORREÇÃO"}, {}},
      {"status_zero_sem_registro",
       {"CIÊNCIA DA EMISSÃO/OPERAÇÃO", "HOMOLOGAÇÃO - SEM VALOR FISCAL", "135260000111222"},
       {"135 -", "0 -", "PRODUÇÃO"}},
  };
  // Money and dates in the Brazilian form whatever the locale.
  const QLocale antes;
  // The variable above took a copy of the default locale before this line changes it; the last
  // statement of the test puts it back.
  QLocale::setDefault(QLocale(QLocale::German));
  for (const Esperado& t : tabela) {
    SCOPED_TRACE(t.caso);
    const CasoEvento* caso = nullptr;
    for (const CasoEvento& c : CasosEvento())
      if (QString::fromLatin1(c.nome) == QString::fromLatin1(t.caso)) caso = &c;
    ASSERT_NE(caso, nullptr);
    TInfEventoCollectionItem e = Evento(caso->tipo);
    caso->ajuste(e);
    const TNFe n = Nota();
    TVUVeNFeDANFeRL d;
    Padrao(d);
    vvnLayouts::TEventoImpresso ev{&e.InfEvento, &e.RetInfEvento};
    QBuffer buf;
    // The device has to be open before the export writes to it. Its bytes are then read from the
    // buffer directly, without going through a file.
    buf.open(QIODevice::ReadWrite);
    vvnLayouts::TfrlDANFeEventoRL::SalvarPDF(vvnLayouts::FormularioEvento(), d, ev, caso->comNota ? &n : nullptr, buf);
    const QString texto = kvtest::TextoPdfSimples(buf.data());
    for (const char* p : t.presentes) EXPECT_TRUE(texto.contains(QString::fromUtf8(p))) << p << "\n" << texto.toStdString();
    for (const char* a : t.ausentes) EXPECT_FALSE(texto.contains(QString::fromUtf8(a))) << a;
    if (QString::fromLatin1(t.caso) == QStringLiteral("status_zero_sem_registro")) {
      // Registration was cleared in this case, so the time that the other events print must not
      // show up from anywhere.
      EXPECT_FALSE(texto.contains(QStringLiteral("16/12/2026 14:05:31")));
    }
  }
  QLocale::setDefault(antes);
}

// The system and user lines are independent of each other, and one with an empty text is not
// printed at all. The four combinations show that neither affects the other.
TEST_F(ImpressaoEventos, CreditoELinhaDoUsuario) {
  struct Caso {
    const char* sistema;
    const char* usuario;
  };
  for (const Caso& c : {Caso{"", ""}, Caso{"Kestrova", ""}, Caso{"", "CAIXA 1"}, Caso{"Kestrova", "CAIXA 1"}}) {
    SCOPED_TRACE(std::string(c.sistema) + "/" + c.usuario);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.Sistema = QString::fromUtf8(c.sistema);
    d.Usuario = QString::fromUtf8(c.usuario);
    const auto doc = PaginasEvento(d, Evento(dfe::teCancelamento), nullptr);
    const rpt::TRLElemento* sistema = Elemento(doc, QStringLiteral("rllSistema"));
    const rpt::TRLElemento* usuario = Elemento(doc, QStringLiteral("rllUsuario"));
    EXPECT_EQ(sistema != nullptr, *c.sistema != 0);
    if (sistema) {
      EXPECT_EQ(sistema->texto, QStringLiteral("Kestrova"));
    }
    EXPECT_EQ(usuario != nullptr, *c.usuario != 0);
    if (usuario) {
      // The time is the fixed clock's, and the user follows it after a dash.
      EXPECT_EQ(usuario->texto, QStringLiteral("DATA / HORA DA IMPRESSÃO: 19/12/2026 21:40:12 - CAIXA 1"));
    }
  }
}

// Which bands each type shows and where the watermark sits, as the dump has them.
TEST_F(ImpressaoEventos, BandasEMarcaDaguaPorTipo) {
  // Types that differ in the bands they show, each printed below with and without the document,
  // because the document's bands push the others down the page.
  const std::vector<std::pair<const char*, dfe::TvvnTpEvento>> tipos = {
      {"teCCe", dfe::teCCe},
      {"teCancelamento", dfe::teCancelamento},
      {"teManifDestConfirmacao", dfe::teManifDestConfirmacao},
      {"teManifDestOperNaoRealizada", dfe::teManifDestOperNaoRealizada},
      {"teEPECNFe", dfe::teEPECNFe},
      {"teInsucessoEntregaNFe", dfe::teInsucessoEntregaNFe},
      {"teAtorInteressadoNFe", dfe::teAtorInteressadoNFe},
  };
  // All combinations are collected in one text and compared once, so a single golden text shows
  // side by side how the types differ.
  QString saida;
  for (const auto& [nome, tipo] : tipos) {
    for (bool comNota : {false, true}) {
      TVUVeNFeDANFeRL d;
      Padrao(d);
      // The watermark needs a real image file; its position is part of the lines picked out below.
      d.MarcadAgua = MarcaDagua();
      const TNFe n = Nota();
      saida += QStringLiteral("# %1 %2\n").arg(QString::fromLatin1(nome), comNota ? QStringLiteral("com NF-e")
                                                                                  : QStringLiteral("sem NF-e"));
      saida += Despejo(PaginasEvento(d, Evento(tipo), comNota ? &n : nullptr),
                       QStringLiteral("rliMarcaDagua1|rlb\\w+|rllTitulo\\w+|RLLabel21|rllCorrecao|rlsCondUso"));
    }
  }
  kvtest::ConferirReferencia(saida, Pasta("evento"), QStringLiteral("layout_por_tipo"));
}

TEST_F(ImpressaoEventos, FonteDaConfiguracao) {
  const TNFe n = Nota();
  TInfEventoCollectionItem e = Evento(dfe::teCancelamento);
  e.InfEvento.detEvento.xJust = QStringLiteral("JUSTIFICATIVA DO CANCELAMENTO");
  // Each call uses a component of its own, so one font choice cannot carry over to the next. The
  // event and the document are shared, which leaves the font as the only difference.
  auto paginas = [&](vvnLayouts::TNomeFonte nome, bool negrito) {
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.Fonte()->Nome = nome;
    d.Fonte()->Negrito = negrito;
    return PaginasEvento(d, e, &n);
  };
  const auto arial = paginas(vvnLayouts::nfArial, false);
  // The only variant with Negrito on, so this one checks both the smaller size and the bold data
  // values.
  const auto courier = paginas(vvnLayouts::nfCourierNew, true);
  const auto times = paginas(vvnLayouts::nfTimesNewRoman, false);
  struct Controle {
    const char* nome;
    bool valor;  // a data value: bold with Negrito
  };
  for (const Controle& c : {Controle{"rllTitulo", false}, Controle{"rllLinha1", false},
                            Controle{"rllTipoAmbiente_Titulo", false}, Controle{"rllTituloEmitente", false},
                            Controle{"rllStatus", true}, Controle{"rllEmitRazaoSocial", true},
                            Controle{"rlmJustificativa", true}, Controle{"rllUsuario", false}}) {
    SCOPED_TRACE(c.nome);
    const auto* a = Elemento(arial, QString::fromLatin1(c.nome));
    const auto* k = Elemento(courier, QString::fromLatin1(c.nome));
    const auto* t = Elemento(times, QString::fromLatin1(c.nome));
    // Needed before the comparisons, which dereference all three; a control that was not printed
    // would give null.
    ASSERT_TRUE(a && k && t);
    EXPECT_EQ(a->fonte.Name, QStringLiteral("Arial"));
    EXPECT_EQ(t->fonte.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(k->fonte.Name, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(k->fonte.Size, a->fonte.Size - 1);
    EXPECT_DOUBLE_EQ(t->fonte.Size, a->fonte.Size);
    // Negrito makes data values bold. Titles and labels keep the weight they have in the Arial
    // variant, which was made without it.
    EXPECT_EQ(k->fonte.Bold, c.valor || a->fonte.Bold);
    if (c.valor) {
      EXPECT_FALSE(a->fonte.Bold);
    }
  }
}

TEST_F(ImpressaoEventos, CodigoDeBarrasLidoDeVolta) {
  TVUVeNFeDANFeRL d;
  Padrao(d);
  const auto doc = PaginasEvento(d, Evento(dfe::teCCe), nullptr);
  const rpt::TRLElemento* e = Elemento(doc, QStringLiteral("rlbCodigoBarras"));
  ASSERT_NE(e, nullptr);
  constexpr double escala = 3;
  // Drawn at three times the page's units, so that narrow bars get enough pixels to be told apart
  // by the decoder.
  const QImage pagina = rpt::ImagemDaPagina(doc.paginas.at(0), escala);
  // The blank strip on both sides is taken along, since a bar code reader needs a quiet zone to
  // find the start and the end.
  const QRectF r = e->rect.adjusted(-20, -8, 20, 8);
  // Element rectangles are in page units while the image is enlarged, so corner and size are both
  // multiplied by the scale before cutting.
  EXPECT_EQ(kvtest::DecodificarSimbolo(pagina.copy(QRectF(r.topLeft() * escala, r.size() * escala).toRect())),
            kChave.toLatin1());
}

TEST_F(ImpressaoEventos, LogoEstreitaAsLinhasDoCabecalho) {
  QImage img(80, 50, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  const QString logo = QDir(programDir()).filePath(QStringLiteral("logo.png"));
  img.save(logo);
  // A path that does not exist must behave just like no logo at all: no error and the wide header.
  for (const QString& l : {logo, QStringLiteral("/nao/existe/logo.png"), QString()}) {
    SCOPED_TRACE(l.toStdString());
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.Logo = l;
    const auto doc = PaginasEvento(d, Evento(dfe::teCCe), nullptr);
    const bool comLogo = l == logo;
    EXPECT_EQ(Elemento(doc, QStringLiteral("rliLogo")) != nullptr, comLogo);
    const rpt::TRLElemento* t = Elemento(doc, QStringLiteral("rllLinha2"));
    ASSERT_NE(t, nullptr);
    const double margem = rpt::MmParaPixels(7);
    // Counted from the margin, the text starts at 8 without a logo and at 88 with one.
    EXPECT_NEAR(t->rect.left() - margem, comLogo ? 88 : 8, 0.01);
    // The 80 pixels gained on the left are taken from the width, 730 to 650, so the right edge
    // stays at 738 in both cases.
    EXPECT_NEAR(t->rect.width(), comLogo ? 650 : 730, 0.01);
  }
}

// Form released when the PDF cannot be written.
struct Contador {
  int criados = 0;
  int liberados = 0;
};

// A real event form that also counts its creation and destruction. The counter is held by
// reference and must outlive the form.
class EventoContado : public TfrlDANFeEventoRLRetrato {
 public:
  explicit EventoContado(Contador& c) : c_(c) { ++c_.criados; }
  ~EventoContado() override { ++c_.liberados; }

 private:
  Contador& c_;
};

// The same counting for the voiding form, so that both export paths can be checked with one
// counter.
class InutContada : public TfrmNFeDAInutRLRetrato {
 public:
  explicit InutContada(Contador& c) : c_(c) { ++c_.criados; }
  ~InutContada() override { ++c_.liberados; }

 private:
  Contador& c_;
};

// Both exports receive a factory and create the form themselves, so they also have to release it
// when the file name or folder turns out to be unusable.
TEST_F(ImpressaoEventos, PdfSemNomeOuSemPastaLiberaOFormulario) {
  QFile arquivo(QDir(programDir()).filePath(QStringLiteral("ocupado")));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  // An empty plain file now occupies the name, so no folder can be created below it.
  arquivo.close();
  const QString pastaImpossivel = QDir(programDir()).filePath(QStringLiteral("ocupado/sub"));
  const std::vector<std::pair<QString, QString>> casos = {
      {QStringLiteral("  "), QStringLiteral("Erro ao gerar PDF. Arquivo não informado")},
      {pastaImpossivel + QStringLiteral("/evento.pdf"),
       QStringLiteral("Erro ao gerar PDF. Diretório: %1 não pode ser criado").arg(pastaImpossivel)},
  };
  const TInfEventoCollectionItem e = Evento(dfe::teCancelamento);
  vvnLayouts::TEventoImpresso ev{&e.InfEvento, &e.RetInfEvento};
  vvnNFe::TinutNFe inut;
  for (const auto& [nome, mensagem] : casos) {
    SCOPED_TRACE(nome.toStdString());
    TVUVeNFeDANFeRL d;
    Padrao(d);
    // A fresh counter for each bad name; the event and the voiding add one form each.
    Contador c;
    try {
      vvnLayouts::TfrlDANFeEventoRL::SalvarPDF(
          [&c] { return std::unique_ptr<vvnLayouts::TfrlDANFeEventoRL>(new EventoContado(c)); }, d, ev, nullptr, nome);
      ADD_FAILURE() << "sem exceção";
    } catch (const dfe::EVUVeDFeException& x) {
      EXPECT_EQ(QString::fromUtf8(x.what()), mensagem);
    }
    try {
      TfrmNFeDAInutRL::SalvarPDF([&c] { return std::unique_ptr<TfrmNFeDAInutRL>(new InutContada(c)); }, d, inut,
                                 nullptr, nome);
      ADD_FAILURE() << "sem exceção";
    } catch (const dfe::EVUVeDFeException& x) {
      EXPECT_EQ(QString::fromUtf8(x.what()), mensagem);
    }
    // Two forms were created although neither file could be written, so the forms already exist
    // when the error is raised. Equal counts below show that the exception does not leave one
    // behind.
    EXPECT_EQ(c.criados, 2);
    EXPECT_EQ(c.liberados, 2);
  }
}

// The settings' own scale replaces the screen's; without it the event form
// keeps its designed size and the voiding form follows the screen.
TEST_F(ImpressaoEventos, EscalaDaConfiguracao) {
  // Copied inside BeforePrint, at the moment the printout is about to be laid out, because the
  // form is gone once the export returns.
  struct Visto {
    bool escalado = false;
    double escala = 0;
  };
  const TInfEventoCollectionItem e = Evento(dfe::teCancelamento);
  vvnLayouts::TEventoImpresso ev{&e.InfEvento, &e.RetInfEvento};
  vvnNFe::TinutNFe inut;
  for (bool propria : {false, true}) {
    SCOPED_TRACE(propria);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    d.AlterarEscalaPadrao = propria;
    // Set in both rounds, but it may take effect only when AlterarEscalaPadrao is on. The first
    // round shows that the value alone changes nothing.
    d.NovaEscala = 192;
    Visto evento, inutilizacao;
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    vvnLayouts::TfrlDANFeEventoRL::SalvarPDF(
        [&] {
          auto f = std::make_unique<TfrlDANFeEventoRLRetrato>();
          // The raw pointer is taken before the unique_ptr is moved out. Moving transfers
          // ownership and leaves the form where it is, so the pointer is still good when the hook
          // runs.
          f->RLEvento.BeforePrint = [&, p = f.get()](bool&) { evento = {p->Escalado, p->Escala}; };
          return std::unique_ptr<vvnLayouts::TfrlDANFeEventoRL>(std::move(f));
        },
        d, ev, nullptr, buf);
    TfrmNFeDAInutRL::Preparar(
        [&] {
          auto f = std::make_unique<TfrmNFeDAInutRLRetrato>();
          // The same probe on the voiding form, which differs in following the screen when no
          // scale of its own is set.
          f->RLNFeInut.BeforePrint = [&, p = f.get()](bool&) { inutilizacao = {p->Escalado, p->Escala}; };
          return std::unique_ptr<TfrmNFeDAInutRL>(std::move(f));
        },
        d, inut, nullptr, true);
    // The scale is relative to the screen's resolution, with 96 used when there is no screen. At
    // 96 a setting of 192 gives 192 / 96 = 2.
    const double dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInch() : 96;
    EXPECT_FALSE(evento.escalado);
    // Escalado tells whether the form follows the screen, so the voiding form drops it as soon as
    // the settings bring their own scale. The event form has it off in both rounds.
    EXPECT_EQ(inutilizacao.escalado, !propria);
    EXPECT_DOUBLE_EQ(evento.escala, propria ? 192 / dpi : 1.0);
    EXPECT_DOUBLE_EQ(inutilizacao.escala, propria ? 192 / dpi : 1.0);
  }
}

// ----- the voiding

// A voided range as the authority answered it.
void Inutilizacao(vvnNFe::TinutNFe& i, dfe::TvvnTipoAmbiente amb = dfe::taProducao, int ini = 45, int fim = 52) {
  // Fills request and answer with the same range, so the printout agrees whichever of the two it
  // reads. The defaults, 45 to 52, are what later tests look for as "45 a 52".
  i.tpAmb = amb;
  i.cUF = 35;
  i.ano = 26;
  i.CNPJ = QStringLiteral("12345678000195");
  i.modelo = 55;
  i.serie = 1;
  i.nNFIni = ini;
  i.nNFFin = fim;
  i.xJust = QStringLiteral("NUMERACAO PULADA POR FALHA NO SISTEMA DE EMISSAO");
  // Called after the fields above, which make up the identifier. ArquivoDaInutilizacao expects its
  // digits in the file name.
  i.ID = i.MontarID();
  // A reference to the answer inside the same object, so filling it completes the voiding that the
  // caller passed in.
  vvnNFe::TRetInutNFe& r = i.RetInutNFe();
  r.tpAmb = amb;
  r.cUF = 35;
  r.ano = 26;
  r.CNPJ = i.CNPJ;
  r.Modelo = 55;
  r.Serie = 1;
  r.nNFIni = ini;
  r.nNFFin = fim;
  r.cStat = 102;
  r.xMotivo = QStringLiteral("Inutilizacao de numero homologado");
  r.xJust = i.xJust;
  r.dhRecbto = DataHora(2026, 12, 18, 16, 2, 33);
  r.nProt = QStringLiteral("135260000333444");
}

// Adds nothing but a suite name; clock, site, folders and helpers come from the event fixture.
class ImpressaoInutilizacao : public ImpressaoEventos {};

TEST_F(ImpressaoInutilizacao, InutilizacoesIguaisAoOuro) {
  struct Caso {
    const char* nome;
    dfe::TvvnTipoAmbiente amb;
    int ini, fim;
    const char* sistema;
    const char* usuario;
  };
  // Covers both environments, a range of one number (7 to 7) and the four ways in which the credit
  // can be made up. The blanks around one system name check that it is trimmed.
  const std::vector<Caso> casos = {
      {"producao", dfe::taProducao, 45, 52, "Kestrova", "CAIXA 1"},
      {"homologacao", dfe::taHomologacao, 45, 52, "Kestrova", "CAIXA 1"},
      {"numero_unico", dfe::taProducao, 7, 7, "Kestrova", "CAIXA 1"},
      {"credito_so_sistema", dfe::taProducao, 45, 52, "  Kestrova  ", ""},
      {"credito_so_usuario", dfe::taProducao, 45, 52, "", "CAIXA 1"},
      {"credito_padrao", dfe::taProducao, 45, 52, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    vvnNFe::TinutNFe inut;
    Inutilizacao(inut, c.amb, c.ini, c.fim);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    // Overrides the two names that Padrao has just set, so the order of these calls matters.
    d.Sistema = QString::fromUtf8(c.sistema);
    d.Usuario = QString::fromUtf8(c.usuario);
    const QString arq = QDir(pastaPdf).filePath(QString::fromLatin1(c.nome) + QStringLiteral(".pdf"));
    TfrmNFeDAInutRL::SalvarPDF(vvnLayouts::FormularioInutilizacao(), d, inut, nullptr, arq);
    kvtest::ConferirReferencia(kvtest::TextoPdf(arq), Pasta("inutilizacao"), QString::fromLatin1(c.nome));
  }
}

// Both parts are trimmed first, and the dash appears only when both remain; a name of blanks
// counts as empty. With neither, the default credit ends in the site that SetUp put in place.
TEST_F(ImpressaoInutilizacao, CreditoPorSistemaEUsuario) {
  struct Caso {
    const char* sistema;
    const char* usuario;
    const char* credito;
  };
  for (const Caso& c : {Caso{"Kestrova", "CAIXA 1", "Kestrova - CAIXA 1"}, Caso{" Kestrova ", "", "Kestrova"},
                        Caso{"", "CAIXA 1", "CAIXA 1"}, Caso{"  ", "CAIXA 1", "CAIXA 1"},
                        Caso{"", "", "Desenvolvido por Projeto VUVe - https://kestrova.com.br"}}) {
    SCOPED_TRACE(c.credito);
    EXPECT_EQ(TfrmNFeDAInutRLRetrato::Credito(QString::fromUtf8(c.sistema), QString::fromUtf8(c.usuario)),
              QString::fromUtf8(c.credito));
  }
}

// Number and issue date in the PDF's properties come from the document, so without one the title
// stays empty and no keywords are written.
TEST_F(ImpressaoInutilizacao, TituloEPalavrasChaveSoComNota) {
  vvnNFe::TinutNFe inut;
  Inutilizacao(inut);
  const TNFe n = Nota();
  for (bool comNota : {true, false}) {
    SCOPED_TRACE(comNota);
    TVUVeNFeDANFeRL d;
    Padrao(d);
    const QString arq = QDir(pastaPdf).filePath(comNota ? QStringLiteral("com.pdf") : QStringLiteral("sem.pdf"));
    const QLocale antes;
    // The German locale is in force only during the export, so the dot masks and the date with
    // slashes must come from the printout itself.
    QLocale::setDefault(QLocale(QLocale::German));
    TfrmNFeDAInutRL::SalvarPDF(vvnLayouts::FormularioInutilizacao(), d, inut, comNota ? &n : nullptr, arq);
    QLocale::setDefault(antes);
    const QString info = kvtest::InfoPdf(arq);
    const QString meta = kvtest::InfoPdf(arq, true);
    // Only blanks and tabs are skipped after the colon. Skipping line breaks as well would make an
    // empty title capture the following line.
    const QRegularExpression titulo(QStringLiteral("^Title:[ \\t]*(.*)$"), QRegularExpression::MultilineOption);
    // A missing title line gives an empty capture too, so absent and blank are treated alike.
    const QString valorTitulo = titulo.match(info).captured(1).trimmed();
    if (comNota) {
      EXPECT_EQ(valorTitulo, QStringLiteral("Inutilização - Nota fiscal nº 000.004.567")) << info.toStdString();
      EXPECT_TRUE(meta.contains(QStringLiteral("Número:000.004.567; Data de emissão: 15/12/2026; Destinatário: "
                                               "PIZZARIA BELLA NAPOLI LTDA; CNPJ: 98765432000198")))
          << meta.toStdString();
    } else {
      EXPECT_TRUE(valorTitulo.isEmpty()) << info.toStdString();
      EXPECT_FALSE(meta.contains(QStringLiteral("Keywords"))) << meta.toStdString();
    }
  }
}

// One form is prepared several times while the settings change in between. The margins must be
// read on each preparation and not only when the form is created.
TEST_F(ImpressaoInutilizacao, MargensDaConfiguracaoEmCadaImpressao) {
  vvnNFe::TinutNFe inut;
  Inutilizacao(inut);
  TVUVeNFeDANFeRL d;
  Padrao(d);
  TfrmNFeDAInutRLRetrato f;
  f.fpDANFe = &d;
  f.fpInutNFe = &inut;
  for (double m : {7.0, 20.0, 3.5}) {
    SCOPED_TRACE(m);
    d.MargemEsquerda = m;
    // One more than the left margin, so that a mix-up of the two sides would be seen.
    d.MargemSuperior = m + 1;
    const rpt::TRLDocumento doc = f.RLNFeInut.Prepare();
    EXPECT_DOUBLE_EQ(f.RLNFeInut.MarginLeft, m);
    EXPECT_DOUBLE_EQ(f.RLNFeInut.MarginTop, m + 1);
    const rpt::TRLElemento* e = Elemento(doc, QStringLiteral("rllOrgao"));
    ASSERT_NE(e, nullptr);
    // The position on the page moves along with the margin: the control sits 3 pixels inside it.
    EXPECT_NEAR(e->rect.left(), rpt::MmParaPixels(m) + 3, 0.01);
  }
}

TEST_F(ImpressaoInutilizacao, FonteEEspessuraDosRetangulos) {
  vvnNFe::TinutNFe inut;
  Inutilizacao(inut);
  // Makes a form whose drawn shapes all start with a pen of 3, so a change made during preparation
  // becomes visible. It is a factory because Preparar creates its form itself.
  auto grossa = [] {
    auto f = std::make_unique<TfrmNFeDAInutRLRetrato>();
    // Not every entry of the report holds a band, hence the check before its controls are visited.
    for (auto& i : f->RLNFeInut.Itens)
      if (i.banda)
        for (auto& c : i.banda->Controls)
          if (auto* r = dynamic_cast<rpt::TRLDraw*>(c.get())) r->PenWidth = 3;
    return std::unique_ptr<TfrmNFeDAInutRL>(std::move(f));
  };
  TVUVeNFeDANFeRL d;
  Padrao(d);
  // For a PDF the rectangles are thinned to 1; for the printer they keep the 3 given above.
  for (bool pdf : {true, false}) {
    SCOPED_TRACE(pdf);
    const rpt::TRLDocumento doc = TfrmNFeDAInutRL::Preparar(grossa, d, inut, nullptr, pdf);
    // Counted so that the loop cannot pass just because no rectangle matched the name.
    int retangulos = 0;
    for (const auto& e : doc.paginas.at(0).elementos) {
      if (e.tipo == rpt::TRLElemento::Retangulo && e.origem.endsWith(QStringLiteral("_Quadro"))) {
        ++retangulos;
        EXPECT_DOUBLE_EQ(e.espessura, pdf ? 1 : 3) << e.origem.toStdString();
      }
      // Lines keep their width.
      if (e.tipo == rpt::TRLElemento::Linha && e.origem == QStringLiteral("rliRodape")) {
        EXPECT_DOUBLE_EQ(e.espessura, 3);
      }
    }
    EXPECT_GT(retangulos, 0);
  }
  // The face of every control, Courier one point smaller.
  for (auto nome : {vvnLayouts::nfArial, vvnLayouts::nfCourierNew}) {
    // The component is reused, so the choice made here stays in force until the next round
    // replaces it.
    d.Fonte()->Nome = nome;
    const rpt::TRLDocumento doc = TfrmNFeDAInutRL::Preparar(vvnLayouts::FormularioInutilizacao(), d, inut, nullptr, true);
    const rpt::TRLElemento* titulo = Elemento(doc, QStringLiteral("rllTitulo"));
    const rpt::TRLElemento* valor = Elemento(doc, QStringLiteral("rllNumeracao"));
    ASSERT_TRUE(titulo && valor);
    // Design sizes are in pixels at 96 an inch and fonts in points at 72: 16 pixels are 12 points
    // and 13 are 9.75. In Courier New that leaves 11 and 8.75.
    const double pts16 = 16 * 72.0 / 96, pts13 = 13 * 72.0 / 96;
    if (nome == vvnLayouts::nfArial) {
      EXPECT_EQ(titulo->fonte.Name, QStringLiteral("Arial"));
      EXPECT_DOUBLE_EQ(titulo->fonte.Size, pts16);
      EXPECT_DOUBLE_EQ(valor->fonte.Size, pts13);
    } else {
      EXPECT_EQ(valor->fonte.Name, QStringLiteral("Courier New"));
      EXPECT_DOUBLE_EQ(titulo->fonte.Size, pts16 - 1);
      EXPECT_DOUBLE_EQ(valor->fonte.Size, pts13 - 1);
    }
  }
}

// ----- the component's operations

class OperacoesEventos : public ImpressaoEventos {
 protected:
  // Extends the base set-up: two documents are loaded, the printout component gets its PDF folder
  // and the two are linked. The operations take events and voiding from the linked component.
  void SetUp() override {
    ImpressaoEventos::SetUp();
    componente.Inicializar();  // the event batch and the voiding
    componente.documentos.push_back(Nota());
    componente.documentos.push_back(Nota(kChaveOutra));
    Padrao(danfe);
    danfe.setPathPDF(pastaPdf + QLatin1Char('/'));
    componente.setDANFE(&danfe);
  }
  // Appends cancellations in the given order without clearing earlier ones. The justification ends
  // in the last four digits of the key, such as "CLIENTE 5675", so a printed page can be traced to
  // its event.
  void Eventos(const std::vector<QString>& chaves) {
    for (const QString& k : chaves) {
      TInfEventoCollectionItem e = Evento(dfe::teCancelamento, k);
      e.InfEvento.detEvento.xJust = QStringLiteral("CANCELADA A PEDIDO DO CLIENTE ") + k.right(4);
      componente.EventoNFe().Evento().New() = e;
    }
  }
  kvtest::NFeComDocumentos componente;
  TVUVeNFeDANFeRL danfe;
};

// Document number 9999, which none of the loaded documents has, so an event on this key finds no
// partner.
const QString kChaveSemNota = QStringLiteral("35261212345678000195550010000099991000099990");

TEST_F(OperacoesEventos, UmPdfPorEventoComANotaDaMesmaChave) {
  // The event without a document stands in the middle. Pairing by position would give it the
  // second document and leave the third event with none.
  Eventos({kChave, kChaveSemNota, kChaveOutra});
  danfe.ImprimirEVENTOPDF();
  // The operation reports all files written as one text, in the order of the events and separated
  // by line breaks.
  const QStringList arquivos = danfe.ArquivoPDF().split(QStringLiteral("\r\n"));
  // The loop below indexes three paths, so a different count has to end the test here.
  ASSERT_EQ(arquivos.size(), 3);
  const std::vector<std::pair<QString, bool>> esperado = {{kChave, true}, {kChaveSemNota, false}, {kChaveOutra, true}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The event's identifier without its "ID" prefix: type 110111, key and sequence 01, followed
    // by a fixed suffix.
    EXPECT_EQ(QFileInfo(arquivos[i]).fileName(),
              QStringLiteral("110111") + esperado[i].first + QStringLiteral("01-procEventoNFe.pdf"));
    EXPECT_EQ(QFileInfo(arquivos[i]).absolutePath(), QFileInfo(pastaPdf).absoluteFilePath());
    const QString texto = kvtest::TextoPdf(arquivos[i]);
    // The issuer's name is known only from the document, so its presence shows whether a document
    // was paired with the event.
    EXPECT_EQ(texto.contains(QStringLiteral("DISTRIBUIDORA DE ALIMENTOS KESTROVA LTDA")), esperado[i].second);
    EXPECT_TRUE(texto.contains(QStringLiteral("CLIENTE ") + esperado[i].first.right(4)));
  }
  // A document handed in prints with every event.
  danfe.ImprimirEVENTOPDF(&componente.documentos[0]);
  for (const QString& a : danfe.ArquivoPDF().split(QStringLiteral("\r\n")))
    EXPECT_TRUE(kvtest::TextoPdf(a).contains(QStringLiteral("DISTRIBUIDORA DE ALIMENTOS KESTROVA LTDA"))) << a.toStdString();
  // NomeDocumento in place of the event's name.
  danfe.setNomeDocumento(QStringLiteral("EVENTO"));
  // Eventos only appends, and with a fixed name several events would share one file name, so the
  // list is reduced to one.
  componente.EventoNFe().Evento().Clear();
  Eventos({kChave});
  danfe.ImprimirEVENTOPDF();
  EXPECT_EQ(danfe.ArquivoPDF(), QDir(pastaPdf).filePath(QStringLiteral("EVENTO.pdf")));
  EXPECT_TRUE(QFileInfo(danfe.ArquivoPDF()).isFile());
}

// A stream takes a single event: the one on the key of the document handed in, otherwise the first
// in the list. In the second case no event matches, so the first is printed and the given
// document's data stays out of it.
TEST_F(OperacoesEventos, StreamComOEventoDaNota) {
  struct Caso {
    const char* nome;
    std::vector<QString> eventos;
    bool carregadas;
    int nota;  // the document handed in: -1 none
    std::vector<const char*> presentes;
    std::vector<const char*> ausentes;
  };
  const std::vector<Caso> casos = {
      {"nota_dada_com_evento", {kChaveSemNota, kChaveOutra}, true, 1, {"CLIENTE 5680", "DISTRIBUIDORA"}, {"CLIENTE 9990"}},
      {"nota_dada_sem_evento", {kChaveSemNota}, true, 0, {"CLIENTE 9990"}, {"DISTRIBUIDORA"}},
      {"sem_notas_carregadas", {kChave, kChaveOutra}, false, -1, {"CLIENTE 5675"}, {"DISTRIBUIDORA", "CLIENTE 5680"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    componente.EventoNFe().Evento().Clear();
    Eventos(c.eventos);
    // A copy of the list, because the third case empties it and the later ones need it back.
    const auto guardadas = componente.documentos;
    // Also a copy, so the document passed in is not an element of the component's own list and can
    // be matched only by its key.
    const TNFe dada = c.nota >= 0 ? guardadas[static_cast<size_t>(c.nota)] : TNFe();
    if (!c.carregadas) componente.documentos.clear();
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    danfe.ImprimirEVENTOPDF(buf, c.nota >= 0 ? &dada : nullptr);
    // Restored before the checks, so that the next case starts with both documents loaded.
    componente.documentos = guardadas;
    const QString texto = kvtest::TextoPdfSimples(buf.data());
    for (const char* p : c.presentes) EXPECT_TRUE(texto.contains(QString::fromUtf8(p))) << p;
    for (const char* a : c.ausentes) EXPECT_FALSE(texto.contains(QString::fromUtf8(a))) << a;
  }
  // No events: nothing written.
  componente.EventoNFe().Evento().Clear();
  QBuffer vazio;
  vazio.open(QIODevice::ReadWrite);
  danfe.ImprimirEVENTOPDF(vazio);
  EXPECT_TRUE(vazio.data().isEmpty());
}

TEST_F(OperacoesEventos, ImpressaoUmTrabalhoPorEventoEInutilizacao) {
  Eventos({kChave, kChaveSemNota});
  std::vector<rpt::TRLDocumento> trabalhos;
  // The print function is global. It is replaced by one that collects the laid-out documents, and
  // the former one is returned and kept so that it can be put back.
  auto anterior = rpt::DefinirImpressaoRelatorio(
      [&](const rpt::TRLDocumento& doc, const rpt::TRLTrabalhoImpressao&) { trabalhos.push_back(doc); });
  danfe.ImprimirEVENTO();
  Inutilizacao(componente.InutNFe());
  danfe.ImprimirINUTILIZACAO();
  // Put back before the assertions, since a failing ASSERT leaves the test at once and the
  // replacement refers to a local list.
  rpt::DefinirImpressaoRelatorio(std::move(anterior));
  // Two events give two jobs and the voiding a third, in the order of the calls. Only the first
  // event has a loaded document, so only that job names the issuer.
  ASSERT_EQ(trabalhos.size(), 3u);
  EXPECT_TRUE(rpt::DespejoTexto(trabalhos[0]).contains(QStringLiteral("DISTRIBUIDORA DE ALIMENTOS KESTROVA LTDA")));
  EXPECT_FALSE(rpt::DespejoTexto(trabalhos[1]).contains(QStringLiteral("DISTRIBUIDORA DE ALIMENTOS KESTROVA LTDA")));
  EXPECT_TRUE(rpt::DespejoTexto(trabalhos[2]).contains(QStringLiteral("\"45 a 52\"")));
}

// With MostraPreview both printouts open the preview (nothing printed unless
// its print button is pressed), without it they print at once.
TEST_F(OperacoesEventos, VisualizacaoAntesDeImprimir) {
  Eventos({kChave});
  Inutilizacao(componente.InutNFe());
  std::vector<rpt::TRLTrabalhoImpressao> trabalhos;
  auto anterior = rpt::DefinirImpressaoRelatorio(
      [&](const rpt::TRLDocumento&, const rpt::TRLTrabalhoImpressao& t) { trabalhos.push_back(t); });
  ScriptedDialogs dialogos;
  danfe.MostraPreview = true;
  // The first preview is opened without pressing its print button, so the event must not reach the
  // printer.
  dialogos.expectPreview();
  danfe.ImprimirEVENTO();
  // Here the scripted answer presses print, which makes the first job; the direct print further
  // down makes the second.
  dialogos.expectPreview().answer(ui::Ok);
  danfe.ImprimirINUTILIZACAO();
  danfe.MostraPreview = false;
  danfe.ImprimirINUTILIZACAO();
  rpt::DefinirImpressaoRelatorio(std::move(anterior));
  ASSERT_EQ(dialogos.shown().size(), 2u);
  EXPECT_EQ(dialogos.shown()[0].kind, ScriptedDialogs::Kind::Preview);
  EXPECT_EQ(dialogos.shown()[1].kind, ScriptedDialogs::Kind::Preview);
  ASSERT_EQ(trabalhos.size(), 2u);
  // The first job is already the voiding, which confirms that the event was shown but not printed.
  EXPECT_EQ(trabalhos[0].titulo, QStringLiteral("Inutilização"));
}

TEST_F(OperacoesEventos, ArquivoDaInutilizacao) {
  Inutilizacao(componente.InutNFe());
  danfe.ImprimirINUTILIZACAOPDF();
  // By default the file is named after the digits of the voiding's identifier, without its
  // letters, plus a fixed suffix.
  const QString esperado = QDir(pastaPdf).filePath(txt::ApenasDigitos(componente.InutNFe().ID) +
                                                   QStringLiteral("-procInutNFe.pdf"));
  EXPECT_EQ(danfe.ArquivoPDF(), esperado);
  EXPECT_TRUE(kvtest::TextoPdf(esperado).contains(QStringLiteral("45 a 52")));
  // A given document name replaces the whole default name, suffix included; only the extension is
  // added.
  danfe.setNomeDocumento(QStringLiteral("INUTILIZACAO"));
  danfe.ImprimirINUTILIZACAOPDF();
  EXPECT_EQ(danfe.ArquivoPDF(), QDir(pastaPdf).filePath(QStringLiteral("INUTILIZACAO.pdf")));
  EXPECT_TRUE(QFileInfo(danfe.ArquivoPDF()).isFile());
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  danfe.ImprimirINUTILIZACAOPDF(buf);
  EXPECT_TRUE(kvtest::TextoPdfSimples(buf.data()).contains(QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E")));
  // This buffer is deliberately not opened. Both stream operations must refuse such a device with
  // an exception instead of returning without output.
  QBuffer fechado;
  EXPECT_THROW(danfe.ImprimirINUTILIZACAOPDF(fechado), vvnNFe::EVUVeNFeException);
  EXPECT_THROW(danfe.ImprimirEVENTOPDF(fechado), vvnNFe::EVUVeNFeException);
  // Without a linked NF-e component there is nothing to print.
  TVUVeNFeDANFeRL solto;
  EXPECT_THROW(solto.ImprimirINUTILIZACAOPDF(), vvnNFe::EVUVeNFeException);
  EXPECT_THROW(solto.ImprimirEVENTO(), vvnNFe::EVUVeNFeException);
}

}  // namespace
