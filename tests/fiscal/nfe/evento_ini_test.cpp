// The event batch from the INI form and from saved event files.
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "../dfe/apoio_dfe.h"
#include "apoio_eventos_nfe.h"
#include "fiscal/nfe/EnvEvento.h"

using namespace vvnNFe;
using namespace kvtest::eventos;

namespace {

// SecaoEvento writes this 44-digit key into its sections. The FIM case builds its section by hand
// because it needs another value in chNFe.
const QString kChaveIni = QStringLiteral("35241211222333000181550010000012341000012346");

// The closing newline lets sections be joined with + without the next header running into the last
// line. The lines passed in therefore need newlines between them but none at the end.
QString Secao(const QString& nome, const QString& linhas) {
  return QLatin1Char('[') + nome + QStringLiteral("]\n") + linhas + QLatin1Char('\n');
}
// The number is padded to three digits, so 1 gives [EVENTO001]. Passing a number out of sequence,
// as the gap case does with 1 and 3, leaves a hole in the list.
QString SecaoEvento(int n, const QString& linhas) {
  return Secao(QStringLiteral("EVENTO%1").arg(n, 3, 10, QLatin1Char('0')),
               QStringLiteral("chNFe=") + kChaveIni + QLatin1Char('\n') + linhas);
}

TEST(EventoIni, CasosDoFormulario) {
  struct Caso {
    // Shown by SCOPED_TRACE, so a failure names the form case it came from.
    const char* nome;
    QString ini;
    bool cce;
    // Gets the loaded batch as const and holds the expectations. An ASSERT inside it leaves this
    // function alone, so the loop still goes on to the later cases.
    std::function<void(const TEventoNFe&)> conferir;
  };
  // Numbered sections are read in sequence until one is missing. With EVENTO001 and EVENTO003 the
  // search stops at the absent EVENTO002, so the batch holds one event and the cancellation in 001
  // is the one kept.
  const Caso casos[] = {
      {"FIM no primeiro evento dá lote vazio",
       Secao(QStringLiteral("EVENTO"), QStringLiteral("idLote=15")) +
           Secao(QStringLiteral("EVENTO001"), QStringLiteral("chNFe=FIM\ntpEvento=110111")),
       false,
       [](const TEventoNFe& e) {
         // FIM in chNFe ends the list before the event is added, although the section also gives a
         // tpEvento. The batch number is still taken from the EVENTO section.
         EXPECT_EQ(e.Evento().Count(), 0);
         EXPECT_EQ(e.idLote, 15);
       }},
      {"uma lacuna termina a lista",
       SecaoEvento(1, QStringLiteral("tpEvento=110111")) + SecaoEvento(3, QStringLiteral("tpEvento=110110")), false,
       [](const TEventoNFe& e) { EXPECT_EQ(e.Evento().Count(), 1); }},
      {"CCe força a carta e o lote vem da seção CCE",
       Secao(QStringLiteral("CCE"), QStringLiteral("idLote=88")) +
           SecaoEvento(1, QStringLiteral("tpEvento=110111\nxCorrecao=Corrige o endereco de entrega\nxCondUso=")),
       true,
       [](const TEventoNFe& e) {
         ASSERT_EQ(e.Evento().Count(), 1);
         const TInfEvento& ev = e.Evento().Items(0).InfEvento;
         // The section says 110111, a cancellation, but the load was called with cce true, which
         // wins over the code in the text.
         EXPECT_EQ(ev.tpEvento, dfe::teCCe);
         EXPECT_EQ(ev.detEvento.xCorrecao, QStringLiteral("Corrige o endereco de entrega"));
         // The line xCondUso= is present but empty, and the empty value is replaced by the
         // standard conditions text.
         EXPECT_EQ(ev.detEvento.xCondUso(), QString::fromLatin1(kCondicoesUsoCCe));
         EXPECT_EQ(e.idLote, 88);
       }},
      {"valores padrão do evento e do insucesso",
       SecaoEvento(1, QStringLiteral("tpEvento=110192\ndhTentativaEntrega=19/12/2026 10:30")) +
           SecaoEvento(2, QStringLiteral("tpEvento=110130\nnSeqEvento=x")),
       false,
       [](const TEventoNFe& e) {
         ASSERT_EQ(e.Evento().Count(), 2);
         const TInfEvento& a = e.Evento().Items(0).InfEvento;
         // No cOrgaoAutor is given, and the default depends on the event type: 92 for 110192 here,
         // 0 for 110130 in the second event.
         EXPECT_EQ(a.detEvento.cOrgaoAutor, 92);
         EXPECT_EQ(a.detEvento.nTentativa, 1);
         EXPECT_EQ(a.detEvento.tpMotivo, tmNaoEncontrado);
         EXPECT_EQ(a.detEvento.dhTentativaEntrega, dfe::DataHora(2026, 12, 19, 10, 30));
         EXPECT_EQ(a.nSeqEvento, 1);
         EXPECT_EQ(a.versaoEvento, QStringLiteral("1.00"));
         EXPECT_EQ(a.detEvento.verAplic, QStringLiteral("1.0"));
         // A missing dhEvento stays zero; the load does not fill in the current time.
         EXPECT_TRUE(a.dhEvento.EhZero());
         const TInfEvento& b = e.Evento().Items(1).InfEvento;
         EXPECT_EQ(b.tpEvento, dfe::teComprEntregaNFe);
         EXPECT_EQ(b.detEvento.cOrgaoAutor, 0);
         EXPECT_EQ(b.detEvento.tpAutor, taEmpresaEmitente);
         // The text nSeqEvento=x is not a number and falls back to 1, the same value the first
         // event gets with the line left out.
         EXPECT_EQ(b.nSeqEvento, 1);
       }},
      {"itens do pedido de prorrogação",
       SecaoEvento(1, QStringLiteral("tpEvento=111500\nnProt=135240000004321")) +
           Secao(QStringLiteral("itemPedido001"), QStringLiteral("qtdeItem=2,5\nnumItem=3")) +
           Secao(QStringLiteral("itemPedido002"), QStringLiteral("qtdeItem=\nnumItem=4")) +
           Secao(QStringLiteral("itemPedido003"), QStringLiteral("qtdeItem=1\nnumItem=5")),
       false,
       [](const TEventoNFe& e) {
         const TDetEvento& d = e.Evento().Items(0).InfEvento.detEvento;
         // itemPedido002 has an empty qtdeItem, which ends the list. itemPedido003 is complete but
         // comes after that end, so one item remains.
         ASSERT_EQ(d.itemPedido.Count(), 1);
         // The decimal separator in the form is a comma: 2,5 is read as 2.5.
         EXPECT_EQ(d.itemPedido.Items(0).qtdeItem, Currency::DeDouble(2.5));
         EXPECT_EQ(d.itemPedido.Items(0).numItem, 3);
         EXPECT_EQ(d.nProt, QStringLiteral("135240000004321"));
       }},
      {"pagamentos da conciliação em dePag",
       SecaoEvento(1, QStringLiteral("tpEvento=110750")) +
           Secao(QStringLiteral("dePag001"), QStringLiteral("vPag=1.234,50\nindPag=1\ntBand=02\ndPag=18/12/2026\nCNPJIF=99888777000166")) +
           Secao(QStringLiteral("detPag002"), QStringLiteral("vPag=5")),
       false,
       [](const TEventoNFe& e) {
         const TDetEvento& d = e.Evento().Items(0).InfEvento.detEvento;
         // The payment comes from dePag001. The section detPag002 adds nothing to the list that
         // started under the other name.
         ASSERT_EQ(d.detPag.Count(), 1);
         const auto& p = d.detPag.Items(0);
         // The point groups thousands and the comma marks decimals, so 1.234,50 becomes 1234.5.
         EXPECT_EQ(p.vPag, Currency::DeDouble(1234.5));
         EXPECT_EQ(p.indPag, ipPrazo);
         // The section has no tPag line, so this is the default payment form.
         EXPECT_EQ(p.tPag, fpDinheiro);
         EXPECT_EQ(p.tBand, bcMasterCard);
         EXPECT_EQ(p.dPag, dfe::DataHora(2026, 12, 18));
         EXPECT_EQ(p.CNPJIF, QStringLiteral("99888777000166"));
       }},
      {"autorizados em seções de dois dígitos",
       SecaoEvento(1, QStringLiteral("tpEvento=110150\ntpAutorizacao=1")) +
           Secao(QStringLiteral("autXML01"), QStringLiteral("CNPJCPF=11.222.333/0001-81")) +
           Secao(QStringLiteral("autXML02"), QStringLiteral("CNPJCPF=123.456.789-09")) +
           Secao(QStringLiteral("autXML003"), QStringLiteral("CNPJCPF=99888777000166")),
       false,
       [](const TEventoNFe& e) {
         const TDetEvento& d = e.Evento().Items(0).InfEvento.detEvento;
         // Authorised parties use two-digit section names. After autXML01 and autXML02 the section
         // autXML003 does not continue the sequence, so its CNPJ is left out.
         ASSERT_EQ(d.autXML.Count(), 2);
         // Punctuation is removed on reading: 11.222.333/0001-81 is stored as its 14 digits, and
         // the CPF below as its 11.
         EXPECT_EQ(d.autXML.Items(0).CNPJCPF, QStringLiteral("11222333000181"));
         EXPECT_EQ(d.autXML.Items(1).CNPJCPF, QStringLiteral("12345678909"));
         EXPECT_EQ(d.tpAutorizacao, taPermite);
       }},
      {"EPEC com o destinatário da seção DEST",
       SecaoEvento(1, QStringLiteral("tpEvento=110140\ncOrgaoAutor=35\nIE=110042490114\nvNF=1534,70\nvICMS=x\n"
                                "dhEmi=10/12/2024 13:55:20\ntpNF=0\nxJust=nao lido")) +
           Secao(QStringLiteral("DEST"), QStringLiteral("DestUF=RJ\nDestCNPJCPF=99888777000166\nDestIE=81263474")),
       false,
       [](const TEventoNFe& e) {
         const TDetEvento& d = e.Evento().Items(0).InfEvento.detEvento;
         EXPECT_EQ(d.cOrgaoAutor, 35);
         EXPECT_EQ(d.tpAutor, taEmpresaEmitente);
         EXPECT_EQ(d.tpNF, dfe::tnEntrada);
         EXPECT_EQ(d.vNF, Currency::DeDouble(1534.7));
         // An amount that cannot be parsed, here x, becomes zero and does not make the load fail.
         EXPECT_EQ(d.vICMS, Currency());
         EXPECT_EQ(d.dhEmi, dfe::DataHora(2024, 12, 10, 13, 55, 20));
         // The recipient is read from a section of its own, under keys prefixed with Dest, and not
         // from the event section.
         EXPECT_EQ(d.dest.UF, QStringLiteral("RJ"));
         EXPECT_EQ(d.dest.CNPJCPF, QStringLiteral("99888777000166"));
         EXPECT_EQ(d.dest.IE, QStringLiteral("81263474"));
         // The section does contain an xJust line, but this event type does not take it, so the
         // field stays empty.
         EXPECT_TRUE(d.xJust.isEmpty());
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TEventoNFe e;
    e.Evento().New();  // cleared by the load
    // This ASSERT is in the test body, so a load that returns false ends the whole test before
    // conferir sees a half-filled batch.
    ASSERT_TRUE(e.LerFromIni(c.ini, c.cce));
    c.conferir(e);
  }
}

TEST(EventoIni, ArquivoIniERecusasDoCarregador) {
  kvtest::PastaProgramaTeste pasta;  // files are read from the program folder only
  const QString nome = pasta.filePath(QStringLiteral("eventos.ini"));
  QFile f(nome);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The doubled backslash puts the characters \xE7 in the file as plain text, not the letter they
  // would stand for as an escape.
  f.write(SecaoEvento(1, QStringLiteral("tpEvento=110111\nxJust=Pedido lan\\xE7ado em duplicidade")).toUtf8());
  // Closing flushes the buffered text, which must be on disk before LerFromIni opens the file by
  // name.
  f.close();
  TEventoNFe e;
  ASSERT_TRUE(e.LerFromIni(nome));
  ASSERT_EQ(e.Evento().Count(), 1);
  // Escapes belong to INI text; a file's lines are read as they are.
  EXPECT_EQ(e.Evento().Items(0).InfEvento.detEvento.xJust, QStringLiteral("Pedido lan\\xE7ado em duplicidade"));
  // A name ending in .ini that does not exist is reported as a missing file, with its full path,
  // and not as invalid INI text.
  EXPECT_EQ(kvtest::mensagem([&] { e.LerFromIni(pasta.filePath(QStringLiteral("outro.ini"))); }),
            QStringLiteral("Arquivo: ") + pasta.filePath(QStringLiteral("outro.ini")) + QStringLiteral(" não encontrado."));
  EXPECT_EQ(kvtest::mensagem([&] { e.LerFromIni(QStringLiteral("<evento/>")); }),
            QStringLiteral("String INI informada não é válida."));
}

// The signer is created once for the suite and shared by its tests, while the temporary folder
// belongs to one test and is deleted with it. Tests should leave the signer unchanged, since their
// order may vary.
class EventosSalvos : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { assinante_ = new Assinante; }
  static void TearDownTestSuite() {
    delete assinante_;
    assinante_ = nullptr;
  }
  // Returns the full path so that the call can be nested directly in LerXML.
  QString gravar(const QString& nome, const QString& texto) {
    const QString caminho = pasta.filePath(nome);
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly)) f.write(texto.toUtf8());
    return caminho;
  }
  QTemporaryDir pasta;
  static Assinante* assinante_;
};
Assinante* EventosSalvos::assinante_ = nullptr;

TEST_F(EventosSalvos, ProcEventoEEventoAssinadoSaoAcrescentados) {
  Evento canc;
  canc.tpEvento = QStringLiteral("110111");
  canc.detEvento = DetCancelamento();
  Resultado r;
  r.tpEvento = QStringLiteral("110111");
  r.xEvento = QStringLiteral("Cancelamento registrado");
  r.nProt = QStringLiteral("135240000009999");
  const QString proc = ProcEventoNFe(assinante_->Assinado(canc), r);
  // Checks the fixture against the schema first, so a later failure points to the reader and not
  // to a malformed sample. An empty list means no schema errors.
  ASSERT_EQ(kvtest::ErrosEsquema(proc, QStringLiteral("procEventoNFe_v1.00.xsd")), QStringList());
  Evento cce;
  // Differs from the 1 that a default would give, so the value checked below must have come from
  // the file.
  cce.nSeqEvento = 2;
  cce.detEvento = DetCCe();
  const QString assinado = assinante_->Assinado(cce);

  TEventoNFe e;
  ASSERT_TRUE(e.LerXML(gravar(QStringLiteral("proc.xml"), proc)));
  // LerXML appends to the batch, unlike LerFromIni, which clears it first. Two loads therefore
  // leave two events, in loading order.
  ASSERT_TRUE(e.LerXML(gravar(QStringLiteral("cce.xml"), assinado)));
  ASSERT_EQ(e.Evento().Count(), 2);

  const TInfEventoCollectionItem& a = e.Evento().Items(0);
  EXPECT_EQ(a.InfEvento.id, IdEvento(canc));
  EXPECT_EQ(a.InfEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(a.InfEvento.cOrgao(), 35);
  EXPECT_EQ(a.InfEvento.detEvento.nProt, QStringLiteral("135240000004321"));
  EXPECT_EQ(a.InfEvento.detEvento.xJust, QStringLiteral("Pedido lancado em duplicidade no caixa"));
  EXPECT_EQ(a.RetInfEvento.cStat, 135);
  // Two protocol numbers must not be mixed up: the one in detEvento, ending in 4321, belongs to
  // the event's request, and this one, ending in 9999, to the reply.
  EXPECT_EQ(a.RetInfEvento.nProt, QStringLiteral("135240000009999"));
  EXPECT_EQ(a.RetInfEvento.dhRegEvento, dfe::DataHora(2024, 12, 10, 14, 30, 5));
  // For an event wrapped in procEventoNFe the signature fields are left empty; the signed event
  // read on its own, below, fills them.
  EXPECT_TRUE(a.signature.URI.isEmpty());
  EXPECT_TRUE(QString::fromUtf8(a.XML).contains(QStringLiteral("<procEventoNFe")));

  const TInfEventoCollectionItem& b = e.Evento().Items(1);
  EXPECT_EQ(b.InfEvento.tpEvento, dfe::teCCe);
  EXPECT_EQ(b.InfEvento.nSeqEvento, 2);
  EXPECT_EQ(b.signature.URI, QStringLiteral("#") + IdEvento(cce));
  EXPECT_FALSE(b.signature.SignatureValue.isEmpty());
  EXPECT_FALSE(b.signature.X509Certificate.isEmpty());
  // The file held no reply, so this part must equal a freshly built one.
  EXPECT_EQ(b.RetInfEvento, TRetInfEvento());

  // Written back with the signature it was read with: still verifies.
  TEventoNFe reescrito;
  reescrito.Versao = QStringLiteral("1.00");
  reescrito.TimeZoneConf.setModoDeteccao(dfe::tzManual);
  // A fixed offset keeps the written event time independent of the time zone of the machine
  // running the test.
  reescrito.TimeZoneConf.setTimeZoneStr(QStringLiteral("-03:00"));
  // New adds an empty item and returns a reference to it; the assignment copies the event together
  // with the signature it was read with.
  reescrito.Evento().New() = b;
  reescrito.GerarXml();
  EXPECT_TRUE(reescrito.XmlEnvio.contains(b.signature.SignatureValue));
}

TEST_F(EventosSalvos, TextoIlegivelAcrescentaEventoEDaFalso) {
  TEventoNFe e;
  EXPECT_FALSE(e.LerXMLFromString(QStringLiteral("<procEventoNFe versao=\"1.00\"><retEvento>")));
  // The item is added even though the load returned false, and it keeps the raw bytes. Code that
  // counts events must therefore look at the return value too.
  ASSERT_EQ(e.Evento().Count(), 1);
  EXPECT_EQ(e.Evento().Items(0).XML, QByteArray("<procEventoNFe versao=\"1.00\"><retEvento>"));
}

}  // namespace
