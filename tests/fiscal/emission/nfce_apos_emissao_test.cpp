// An NFC-e after issuing, against the SEFAZ stand-in over HTTPS and fixture
// sales in PostgreSQL: the resend of a document signed offline (at once,
// after each correctable refusal, beyond the attempt bound, refused for
// good, already authorised, without stored XML), the cancellation, the
// voiding of a range, the reprint and the PDF.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "SefazTeste.h"
#include "ServidorTlsLocal.h"
#include "TestDatabase.h"
#include "apoio_cancelamento_venda.h"
#include "apoio_sefaz_nfce.h"
#include "fiscal/emission/GeradoresFiscais.h"
#include "fiscal/emission/forms/TfrmConsVendaSAT.h"
#include "platform/app/ServicoSistema.h"
#include "shell/forms/FormFactory.h"
#include "fiscal/emission/NFCe.h"
#include "fiscal/emission/NFCeAposEmissao.h"
#include "fiscal/layouts/NFeDANFCeFortes.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/apoio_nfe_https.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/report/RLReport.h"
#include "platform/report/Saidas.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

using kvtest::SefazTeste;
using namespace vvnNFe;

// Gives empty bytes when the file cannot be opened, the same result as for an empty file, so a
// check such as startsWith("%PDF") fails as an ordinary expectation when the PDF was not written.
QByteArray lerArquivo(const QString& nome) {
  QFile f(nome);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class NFCeAposEmissaoTest : public kvtest::DbTest {
 protected:
  // The clock is fixed at 19/12/2026 10:00, and later expectations are derived from it: the dhEmi
  // of the data704 case, the 202612 month folders and the name of the transmission log. The empty
  // wait callback makes pauses between attempts return at once.
  void SetUp() override {
    kvtest::ensureQApplication();
    DbTest::SetUp();
    writeFile(QStringLiteral("configuracao.ini"), "[GERAL]\nCBNFCEUF=SP\n");  // the terminal's state
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); });
    app::setEspera([](int) {});
    sefaz.autorizacao("/sp-nfce/NFeAutorizacao4", "/sp-nfce/NFeRetAutorizacao4", "/sp-nfce/NFeConsultaProtocolo4");
    sefaz.evento("/sp-nfce/NFeRecepcaoEvento4");
    // Without the service table the components have no addresses to call. A fatal failure here
    // also keeps the test body from running.
    ASSERT_FALSE(tabela.isEmpty());
    // Product 77 is the registered one: CFOP 5403 and CSOSN 103 in this row are the values the two
    // item-level refusal cases expect to find in the second batch. A row that is already there is
    // left as it is.
    conn().execScript(QStringLiteral(
        "insert into materiais (mat_001, emp_001, cfop_consumidor, ncm, cso_codigo) values (77, 1, '5403', "
        "'22021000', 103) on conflict do nothing;"));
  }
  // The clock and the wait are set through free functions of app, outside the fixture object, so
  // they have to be put back here or the next test would run with them.
  void TearDown() override {
    app::resetEspera();
    app::setClock({});
    DbTest::TearDown();
  }

  // A document signed offline for sale `venda`: its key; the sale holds it in XML_NFCE.
  // Its items carry CFOP 5405 and the product code `produto` (77 is registered).
  QString vendaContingencia(int venda, int numero, bool comXml = true, const char* produto = "001",
                            bool pagamentoOutros = false) {
    auto nfe = kvtest::ComponenteHttps(true, tabela, pasta);
    NotaFiscal& n = kvtest::NovaNotaHttps(*nfe, true, numero);
    // The emission type, the contingency time and its reason must be set before Assinar, because
    // the signature covers them. The emission type is also one of the digits of the 44-digit key,
    // which is why the key is read only after signing.
    n.NFe().Ide.tpEmis = dfe::teOffLine;
    n.NFe().Ide.dhCont = n.NFe().Ide.dEmi;
    n.NFe().Ide.xJust = QStringLiteral("Sem comunicação com a SEFAZ no momento da venda");
    // Each item gets CFOP 5405, a value that none of the corrections produces, so a corrected 5102
    // or 5403 in a later batch can only come from the correction.
    for (auto& d : n.NFe().Det) {
      d.Prod.cProd = QString::fromLatin1(produto);
      d.Prod.CFOP = QStringLiteral("5405");
    }
    // Payment kind "other" with its description blanked is the state that refusal 441 complains
    // about; the correction then has to fill in xPag.
    if (pagamentoOutros) {
      n.NFe().pag.Items(0).tPag = fpOutro;
      n.NFe().pag.Items(0).xPag.clear();
    }
    n.Assinar();
    const QString chave = n.NumID();
    // The row is a pending contingency sale: nfce_contingencia true and nfce_contingencia_enviada
    // false. With comXml false the XML is stored as null while the key stays, which is how the
    // tests reach the paths that have no document to read.
    ExecutarSQLParametros(conn(),
                          QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, ven_038, xml_nfce, "
                                         "nfce_contingencia, nfce_contingencia_enviada, justificativa_contingencia, "
                                         "numero_cupom, tipofiscal) values (:V, 1, 'B', 1, :C, :X, true, false, "
                                         "'sem rede', :N, 'NFCE')"),
                          {venda, chave, comXml ? QVariant(n.XMLOriginal().toUtf8()) : QVariant(), numero});
    // The closing row of the sale carries 10, the same amount the pagamento610 case looks for in
    // vPag.
    ExecutarSQLParametros(conn(),
                          QStringLiteral("insert into encerravenda (enc_001, emp_001, ven_001, enc_003, sit_001) "
                                         "values (:V, 1, :V2, 10, 1)"),
                          {venda, venda});
    return chave;
  }

  // The cast to text lets one helper read flags, numbers and strings, so booleans are compared as
  // "true" and "false". QString treats null and empty as equal in comparisons, so a check against
  // QString() accepts either. The column name goes straight into the SQL and must be a literal
  // from the test.
  QString coluna(int venda, const char* nome) {
    QString v;
    BuscarTexto(conn(), v, QStringLiteral("select %1::text from venda where ven_001 = :V").arg(QLatin1String(nome)),
                {venda});
    return v;
  }
  // Reads the field as bytes instead of through the text cast of coluna, so that searches such as
  // contains("<nfeProc") run on the stored XML itself.
  QByteArray xmlVenda(int venda, const char* nome = "xml_nfce") {
    auto q = NovaQuery(conn());
    q->SQL.setText(QStringLiteral("select %1 as x from venda where ven_001 = :V").arg(QLatin1String(nome)));
    q->ParamByName(QStringLiteral("V")).setAsInteger(venda);
    q->Open();
    return q->FieldByName(QStringLiteral("x")).AsBytes();
  }
  // The XML work files left in the program folder.
  std::string arquivosDoPrograma() {
    // Looks at the top level of the program folder alone; documents filed under NFCe/ do not
    // count. An empty string means no work file was left behind, and otherwise the joined names
    // show in the failure which ones were.
    return QDir(programDir())
        .entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files)
        .join(QLatin1Char(' '))
        .toStdString();
  }

  // Must stay the first of these members: the references below are bound to its fields during
  // construction, in declaration order, and the tests use them as shorthand for the same objects.
  kvtest::SefazNFCeLocal local;
  QTemporaryDir& pasta = local.pasta;
  SefazTeste& sefaz = local.sefaz;
  QString &origem = local.origem, &tabela = local.tabela;
};

// The plain path of a resend: one batch, status 100 (use authorised), and the sale turned from
// pending into an ordinary authorised one.
TEST_F(NFCeAposEmissaoTest, ContingencyDocumentResentAtOnceBecomesTheAuthorisedSale) {
  const QString chave = vendaContingencia(10, 601);
  GerarNFCe g;
  ASSERT_TRUE(g.TransmitirContingencia(10, 1)) << g.mensagem.toStdString();
  EXPECT_EQ(g.codigoRet, 100);
  EXPECT_TRUE(g.mensagem.startsWith(QStringLiteral("Motivo: Autorizado o uso da NF-e\r\nMensagem: "))) << g.mensagem.toStdString();
  EXPECT_EQ(sefaz.lotes().size(), 1);

  // The two flags swap, the contingency reason is cleared and the receipt number 601 stays, so the
  // sale keeps its number through the resend.
  EXPECT_EQ(coluna(10, "nfce_contingencia"), QStringLiteral("false"));
  EXPECT_EQ(coluna(10, "nfce_contingencia_enviada"), QStringLiteral("true"));
  EXPECT_EQ(coluna(10, "justificativa_contingencia"), QString());
  EXPECT_EQ(coluna(10, "numero_cupom"), QStringLiteral("601"));
  const QString nova = coluna(10, "ven_038");
  EXPECT_EQ(nova.size(), 44);
  EXPECT_FALSE(coluna(10, "ven_027").isEmpty());
  EXPECT_EQ(QByteArray(sefaz.protocolo(nova)).isEmpty(), false);
  const QByteArray xml = xmlVenda(10);
  // nfeProc is the envelope that joins the signed document to its protocol. The nProt inside it
  // has to equal ven_027, so that the column and the stored XML tell of the same authorisation.
  EXPECT_TRUE(xml.contains("<nfeProc")) << xml.left(200).toStdString();
  EXPECT_TRUE(xml.contains("<nProt>" + coluna(10, "ven_027").toUtf8() + "</nProt>"));
  EXPECT_EQ(arquivosDoPrograma(), "");
  (void)chave;
}

// One refusal and the correction it must lead to. The 999 cases share their code, so cStat does
// not tell them apart; the motive text does, and it also carries the item number in the form
// [nItem:1].
struct CasoRecusa {
  // Becomes part of the generated test's name, so it may hold only characters that are valid in an
  // identifier and must differ from case to case.
  const char* nome;
  int cStat;
  const char* motivo;
  const char* esperadoNoLote;  // what the second batch carries after the correction
  const char* produto;
  // When false, nothing is claimed about the first batch, since the expected text may already be
  // in it.
  bool soDepois;               // the first batch does not carry it yet
  bool pagamentoOutros = false;
};

class RecusaCorrigida : public NFCeAposEmissaoTest, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaCorrigida, TheDocumentIsCorrectedAndSentAgain) {
  const CasoRecusa& k = GetParam();
  vendaContingencia(20, 602, true, k.produto, k.pagamentoOutros);
  SefazTeste::CenarioLote cen;
  // One queued refusal answers the first batch and the second one is accepted, hence exactly two
  // batches. In cfop386, for instance, the first carries CFOP 5405 and is refused, and the second
  // carries 5102 and goes through.
  cen.recusas.append(qMakePair(k.cStat, QByteArray(k.motivo)));
  sefaz.cenario(cen);
  GerarNFCe g;
  ASSERT_TRUE(g.TransmitirContingencia(20, 1)) << g.mensagem.toStdString();
  const QList<QByteArray> lotes = sefaz.lotes();
  ASSERT_EQ(lotes.size(), 2);
  EXPECT_TRUE(lotes[1].contains(k.esperadoNoLote)) << lotes[1].toStdString();
  // Shows that the text came from the correction and was not in the document from the start.
  if (k.soDepois) {
    EXPECT_FALSE(lotes[0].contains(k.esperadoNoLote));
  }
  EXPECT_EQ(coluna(20, "nfce_contingencia_enviada"), QStringLiteral("true"));
  // the sale keeps the authorised document of the attempt that went through
  const QByteArray guardado = xmlVenda(20);
  EXPECT_TRUE(guardado.contains("<nfeProc"));
  EXPECT_TRUE(guardado.contains(k.esperadoNoLote));
  EXPECT_TRUE(guardado.contains("<nProt>" + coluna(20, "ven_027").toUtf8() + "</nProt>"));
  EXPECT_EQ(arquivosDoPrograma(), "");
}

// The last two cases use product 77 because their corrections read the registered values 5403 and
// 103. In outros441 the final true blanks the payment description before signing, so that there is
// something to fill in.
INSTANTIATE_TEST_SUITE_P(
    Recusas, RecusaCorrigida,
    ::testing::Values(
        CasoRecusa{"cfop386", 386, "Rejeicao: CFOP de operacao incompativel", "<CFOP>5102</CFOP>", "001", true},
        CasoRecusa{"data704", 704, "Rejeicao: NFC-e com data-hora de emissao atrasada",
                   "<dhEmi>2026-12-19T10:00:00-03:00</dhEmi>", "001", false},
        CasoRecusa{"outros441", 441, "Rejeicao: Descricao do meio de pagamento nao informada",
                   "<xPag>Outros</xPag>", "001", true, true},
        // the payments keep their kind: the card stays a card
        CasoRecusa{"pagamento610", 610, "Rejeicao: Total da NF difere do somatorio dos Valores",
                   "<tPag>03</tPag><vPag>10.00</vPag>", "001", false},
        CasoRecusa{"cfopNaoPermitidoItem", 999, "Rejeicao: CFOP nao permitido [nItem:1]", "<CFOP>5403</CFOP>", "77",
                   false},
        CasoRecusa{"cfopInvalidoItem", 999, "Rejeicao: CFOP invalido para o CSOSN informado [nItem:1]",
                   "<CSOSN>103</CSOSN>", "77", false}),
    [](const ::testing::TestParamInfo<CasoRecusa>& i) { return std::string(i.param.nome); });

// The item comes back only for a CFOP refusal with a numeric [nItem:n]. Here "[nItem:123]" gives
// 123, while a missing item, a letter in place of the number, or another kind of error with a
// valid item all give -1.
TEST_F(NFCeAposEmissaoTest, ItemNumberIsReadFromTheRefusalText) {
  struct {
    const char* texto;
    int item;
  } casos[] = {{"CFOP nao permitido [nItem:3]", 3},   {"CFOP invalido [nItem:12]", 12},
               {"CFOP invalido [nItem:123]", 123},    {"CFOP invalido sem item", -1},
               {"Outro erro [nItem:3]", -1},          {"CFOP nao permitido [nItem:x]", -1}};
  for (const auto& c : casos) EXPECT_EQ(ItemDaRecusaNFCe(QString::fromUtf8(c.texto)), c.item) << c.texto;
}

// Code 999 with a CFOP text but no item number leaves no item to correct, so the resend ends after
// one batch and the sale stays pending for a later try.
TEST_F(NFCeAposEmissaoTest, RefusalWithoutCorrectionEndsWithItsTextAndWritesNothing) {
  vendaContingencia(30, 603);
  SefazTeste::CenarioLote cen;
  cen.recusas.append(qMakePair(999, QByteArray("Rejeicao: CFOP invalido sem item")));
  sefaz.cenario(cen);
  GerarNFCe g;
  EXPECT_FALSE(g.TransmitirContingencia(30, 1));
  // The refusal's own code 999 is not passed on by the resend; the caller sees -1 and finds the
  // cause in mensagem.
  EXPECT_EQ(g.codigoRet, -1);
  EXPECT_TRUE(g.mensagem.contains(QStringLiteral("CFOP invalido sem item"))) << g.mensagem.toStdString();
  EXPECT_EQ(sefaz.lotes().size(), 1);
  EXPECT_EQ(coluna(30, "nfce_contingencia"), QStringLiteral("true"));
  EXPECT_EQ(arquivosDoPrograma(), "");
}

TEST_F(NFCeAposEmissaoTest, RefusedBeyondTheBoundStopsAfterFiveAttempts) {
  vendaContingencia(40, 604);
  SefazTeste::CenarioLote cen;
  // Eight refusals are queued for a bound of five, so a sixth or seventh send would be refused as
  // well and would show in the batch count instead of ending in success.
  for (int i = 0; i < 8; ++i) cen.recusas.append(qMakePair(386, QByteArray("Rejeicao: CFOP incompativel")));
  sefaz.cenario(cen);
  ScriptedDialogs d;
  d.allowAll();
  GerarNFCe g;
  EXPECT_FALSE(g.TransmitirContingencia(40, 1));
  // The operator gets one message at the end, not one for each attempt, and the sale is still in
  // contingency afterwards.
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_TRUE(d.shown()[0].text.startsWith(
      QStringLiteral("Ocorreram 5 tentativas de envio da Contingência sem sucesso. Erro: ")))
      << d.shown()[0].text.toStdString();
  EXPECT_EQ(sefaz.lotes().size(), 5);
  EXPECT_EQ(coluna(40, "nfce_contingencia"), QStringLiteral("true"));
}

TEST_F(NFCeAposEmissaoTest, AnAlreadyAuthorisedDocumentIsAdoptedFromItsProtocol) {
  vendaContingencia(50, 605);
  {
    // The inner block ends the first generator before the second sale exists, so nothing it holds
    // can reach the second resend.
    GerarNFCe primeiro;
    ASSERT_TRUE(primeiro.TransmitirContingencia(50, 1)) << primeiro.mensagem.toStdString();
  }
  // the answer was lost: the sale still holds the offline document
  const QString chave = vendaContingencia(51, 605);
  // Leaves 51 as the one sale with number 605, as if its first answer had not arrived. The resend
  // must then end with the protocol and the nfeProc in sale 51, although that number was
  // authorised before.
  ExecutarSQLParametros(conn(), QStringLiteral("delete from venda where ven_001 = 50"), QVariantList{});
  GerarNFCe g;
  ASSERT_TRUE(g.TransmitirContingencia(51, 1)) << g.mensagem.toStdString();
  EXPECT_EQ(coluna(51, "nfce_contingencia_enviada"), QStringLiteral("true"));
  EXPECT_TRUE(xmlVenda(51).contains("<nfeProc"));
  EXPECT_FALSE(coluna(51, "ven_027").isEmpty());
  (void)chave;
}

// A sale whose XML is null fails before anything goes over the network. The message ends with an
// empty path here, while the cancellation test without XML expects the archive path to be named.
TEST_F(NFCeAposEmissaoTest, SaleWithoutStoredXmlReportsTheMissingFile) {
  vendaContingencia(60, 606, false);
  GerarNFCe g;
  EXPECT_FALSE(g.TransmitirContingencia(60, 1));
  EXPECT_EQ(g.codigoRet, -1);
  EXPECT_EQ(g.mensagem, QStringLiteral("Arquivo XML não encontrado! Caminho: "));
  EXPECT_TRUE(sefaz.lotes().isEmpty());
}

// ---------------------------------------------------------------- cancellation

class NFCeCancelamentoTest : public NFCeAposEmissaoTest {
 protected:
  // An authorised sale (resent): its key.
  QString vendaAutorizada(int venda, int numero) {
    vendaContingencia(venda, numero);
    GerarNFCe g;
    EXPECT_TRUE(g.TransmitirContingencia(venda, 1)) << g.mensagem.toStdString();
    // Sets the issue time to one hour before the test clock, and ven_036 to '1' so that a test can
    // see whether the cancellation cleared it (sale 70) or left it alone (sale 71).
    ExecutarSQLParametros(conn(), QStringLiteral("update venda set ven_037 = :D, ven_036 = '1' where ven_001 = :V"),
                          {QDateTime(QDate(2026, 12, 19), QTime(9, 0, 0)), venda});
    // Read back from the sale because the resend writes this column; callers must use this key and
    // not the one made at signing.
    return coluna(venda, "ven_038");
  }
  // Lists exactly one level of subfolders, as "202612/name.xml". Files lying directly in the base
  // folder are not reported, and a base that does not exist gives an empty list.
  QStringList arquivosSob(const QString& relativo) {
    QStringList r;
    QDir base(programDir() + QLatin1Char('/') + relativo);
    for (const QString& sub : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      for (const QString& f : QDir(base.filePath(sub)).entryList(QDir::Files)) r << sub + QLatin1Char('/') + f;
    return r;
  }
  // At 35 characters it is above the 15 that the layout demands of a cancellation reason, so the
  // refusals in these tests come from the scenario and not from the text.
  const QString kJust = QStringLiteral("Cliente desistiu da compra no caixa");
};

TEST_F(NFCeCancelamentoTest, RegisteredCancellationIsWrittenAndFiledInItsMonth) {
  const QString chave = vendaAutorizada(70, 701);
  ScriptedDialogs d;
  d.allowAll();
  std::vector<QString> impressos;
  // The hook takes the place of real printing and notes the queue of each job. It refers to the
  // local vector, so it must not outlive this test.
  auto impressao = rpt::DefinirImpressaoRelatorio(
      [&impressos](const rpt::TRLDocumento&, const rpt::TRLTrabalhoImpressao& t) { impressos.push_back(t.fila); });
  GerarNFCe g;
  const bool ok = g.Cancelar(70, 1, kJust, chave);
  // Put back before the ASSERT below: a failing ASSERT leaves the function at once and would
  // otherwise keep a hook pointing at a destroyed vector.
  rpt::DefinirImpressaoRelatorio(std::move(impressao));
  ASSERT_TRUE(ok) << g.codigoRet << " " << g.mensagem.toStdString();
  // 135 is the status for an event registered and linked to its document; 110111 below is the
  // event type of a cancellation.
  EXPECT_EQ(g.codigoRet, 135);
  EXPECT_EQ(impressos.size(), 1u);  // the cancellation receipt
  const QByteArray evento = sefaz.ultimoEvento();
  EXPECT_TRUE(evento.contains("<tpEvento>110111</tpEvento>"));
  EXPECT_TRUE(evento.contains(("<chNFe>" + chave + "</chNFe>").toUtf8()));
  EXPECT_TRUE(evento.contains(kJust.toUtf8()));
  const QString protocolo = coluna(70, "ven_034");
  EXPECT_FALSE(protocolo.isEmpty());
  EXPECT_EQ(coluna(70, "ven_036"), QString());
  // The answer is filed once, under the month 202612 in the cancellation folder, and no copy goes
  // to the general event folder. The same protocol must then appear in ven_034 and in the stored
  // XML.
  const QStringList filed = arquivosSob(QStringLiteral("NFCe/NFCeCancelamento"));
  ASSERT_EQ(filed.size(), 1) << filed.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(filed[0].startsWith(QStringLiteral("202612/")));
  EXPECT_TRUE(filed[0].endsWith(QStringLiteral("-procEventoNFe.xml")));
  EXPECT_TRUE(arquivosSob(QStringLiteral("NFCe/NFCeEvento")).isEmpty());
  const QByteArray gravado = xmlVenda(70, "xml_nfce_cancelamento");
  EXPECT_TRUE(gravado.contains("procEventoNFe"));
  EXPECT_TRUE(gravado.contains(protocolo.toUtf8()));
  EXPECT_EQ(arquivosDoPrograma(), "");
}

// Covers the gap between the two writes: the authority has registered the cancellation, but the
// database refuses the update. The event cannot be taken back, so the later call has to finish the
// sale from the filed answer.
TEST_F(NFCeCancelamentoTest, ARegisteredCancellationTheSaleCouldNotTakeFailsAndIsWrittenNextTimeWithoutASecondSend) {
  const QString chave = vendaAutorizada(74, 705);
  // The trigger raises only when ven_034 changes, and "is distinct from" also counts a change from
  // null. Other updates of the sale still pass, so the failure falls exactly on the write of the
  // protocol.
  conn().execScript(QStringLiteral(
      "create function kv_teste_recusa() returns trigger language plpgsql as $$ begin"
      "  if new.ven_034 is distinct from old.ven_034 then raise exception 'venda bloqueada'; end if;"
      "  return new; end $$;"
      "create trigger kv_teste_recusa before update on venda for each row execute function kv_teste_recusa();"));
  // Baseline for the request count. The failed call adds one request, and the repeated call must
  // leave the total at that same number.
  const size_t pedidos = sefaz.pedidos().size();
  {
    ScriptedDialogs d;
    d.allowAll();
    GerarNFCe g;
    EXPECT_FALSE(g.Cancelar(74, 1, kJust, chave)) << "a cancellation the sale does not hold is no success";
    EXPECT_EQ(g.codigoRet, -1);
    EXPECT_TRUE(g.mensagem.contains(QStringLiteral("venda bloqueada"))) << g.mensagem.toStdString();
    // The message has to give both the database error and the protocol, because at this moment the
    // sale itself does not show that the document is cancelled.
    EXPECT_TRUE(g.mensagem.contains(QStringLiteral("O cancelamento foi registrado pela SEFAZ (protocolo ")));
  }
  EXPECT_EQ(coluna(74, "ven_034"), QString());
  EXPECT_EQ(sefaz.pedidos().size(), pedidos + 1);
  // The obstacle is removed so that the second call can write; the filed answer from the first
  // call stays on disk and is what that call works from.
  conn().execScript(QStringLiteral("drop trigger kv_teste_recusa on venda; drop function kv_teste_recusa();"));
  // The next attempt writes the authority's filed answer and sends nothing.
  GerarNFCe g;
  ASSERT_TRUE(g.Cancelar(74, 1, kJust, chave)) << g.mensagem.toStdString();
  EXPECT_EQ(g.codigoRet, 135);
  EXPECT_EQ(sefaz.pedidos().size(), pedidos + 1);
  const QString protocolo = coluna(74, "ven_034");
  EXPECT_FALSE(protocolo.isEmpty());
  const QByteArray gravado = xmlVenda(74, "xml_nfce_cancelamento");
  EXPECT_TRUE(gravado.contains("procEventoNFe"));
  EXPECT_TRUE(gravado.contains(protocolo.toUtf8()));
}

// Unlike the resend, the cancellation hands the authority's refusal code through, so codigoRet is
// 573 and not -1. Everything the success test sees changed must be as before: no protocol, ven_036
// still '1', no stored event and no file.
TEST_F(NFCeCancelamentoTest, RefusedCancellationWritesNothing) {
  const QString chave = vendaAutorizada(71, 702);
  SefazTeste::CenarioEvento cen;
  cen.cStatEventos = {573};
  sefaz.cenarioEvento(cen);
  GerarNFCe g;
  EXPECT_FALSE(g.Cancelar(71, 1, kJust, chave));
  EXPECT_EQ(g.codigoRet, 573);
  EXPECT_FALSE(g.mensagem.isEmpty());
  EXPECT_EQ(coluna(71, "ven_034"), QString());
  EXPECT_EQ(coluna(71, "ven_036"), QStringLiteral("1"));
  EXPECT_TRUE(xmlVenda(71, "xml_nfce_cancelamento").isEmpty());
  EXPECT_TRUE(arquivosSob(QStringLiteral("NFCe/NFCeCancelamento")).isEmpty());
}

TEST_F(NFCeCancelamentoTest, WithoutServiceTheOperatorSeesTheError) {
  const QString chave = vendaAutorizada(72, 703);
  // A service table that sends the calls to port 1 of the local machine, where the connection
  // fails, so the test gets a transport error and not an answer with a refusal.
  const QString morta = kvtest::GravarTabelaServicosTeste(origem, pasta.filePath(QStringLiteral("morta.ini")),
                                                          QStringLiteral("https://127.0.0.1:1"));
  const QString t = morta;
  // Setting an empty preparation returns the one in force, which the new one then wraps.
  PreparoNFCe normal = DefinirPreparoNFCe({});
  DefinirPreparoNFCe([normal, t](TNFCe& n) {
    // The usual preparation runs first and the dead table is set after it; in the other order the
    // usual one could put the working addresses back.
    normal(n);
    n.Configuracoes().Arquivos().setIniServicos(t);
  });
  ScriptedDialogs d;
  d.allowAll();
  GerarNFCe g;
  EXPECT_FALSE(g.Cancelar(72, 1, kJust, chave));
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_TRUE(d.shown()[0].text.startsWith(QStringLiteral("Erro ao cancelar NFCE. Detalhe: ")));
  EXPECT_EQ(coluna(72, "ven_034"), QString());
  // Put back by hand, since the preparation is set through a free function and does not go away
  // with the test's objects.
  DefinirPreparoNFCe(normal);
}

TEST_F(NFCeCancelamentoTest, WithoutStoredXmlTheArchiveIsUsedAndKept) {
  const QString chave = vendaAutorizada(73, 704);
  // The document is copied before the column is set to null, because the archive file below is
  // written from these bytes.
  const QByteArray proc = xmlVenda(73);
  ExecutarSQLParametros(conn(), QStringLiteral("update venda set xml_nfce = null where ven_001 = 73"), QVariantList{});
  const QString pastaArquivo = programDir() + QStringLiteral("/NFCe/NFCeVenda/202612");
  ASSERT_TRUE(QDir().mkpath(pastaArquivo));
  // The archive name is built from the month folder and the key:
  // NFCe/NFCeVenda/202612/<key>-nfe.xml. The cancellation has to find the file by that rule, as
  // nothing else points to it.
  const QString arquivo = pastaArquivo + QLatin1Char('/') + chave + QStringLiteral("-nfe.xml");
  {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(proc);
  }
  GerarNFCe g;
  ASSERT_TRUE(g.Cancelar(73, 1, kJust, chave)) << g.mensagem.toStdString();
  EXPECT_FALSE(coluna(73, "ven_034").isEmpty());
  // This file is the shop's archive and not a work file, so the clean-up after the cancellation
  // must leave it in place.
  EXPECT_TRUE(QFile::exists(arquivo));

  // For the second half each source is taken away: the archived document here and the filed
  // cancellation below. With the latter still there, the call could finish from it without the
  // XML, as it does for sale 74.
  QFile::remove(arquivo);
  // Nor is the registered cancellation filed any more.
  QDir(programDir() + QStringLiteral("/NFCe/NFCeCancelamento")).removeRecursively();
  GerarNFCe semNada;
  EXPECT_FALSE(semNada.Cancelar(73, 1, kJust, chave));
  EXPECT_EQ(semNada.codigoRet, -1);
  EXPECT_EQ(semNada.mensagem, QStringLiteral("Arquivo XML não encontrado! Caminho: ") + arquivo);
}

// ---------------------------------------------------------------- voiding

TEST_F(NFCeAposEmissaoTest, VoidingARangeFilesTheAnswerAndARefusalReportsItsText) {
  // 102 is the status for an accepted voiding. Setting the same path again further down with 241
  // changes the answer for the second call.
  sefaz.inutilizacao("/sp-nfce/NFeInutilizacao4", 102);
  ExecutarSQLParametros(conn(), QStringLiteral("update empresas set emp_004 = :C where emp_001 = 1"),
                        QVariantList{QStringLiteral("11222333000181")});
  const int empresa = Projeto.iEmp;
  // Inutilizar takes no company argument, so the current company is set to the one whose CNPJ was
  // just written.
  Projeto.iEmp = 1;
  GerarNFCe g;
  QString nome;
  // Year 26, model 65 (NFC-e), series 1, numbers 10 to 12. The last argument is filled with the
  // full name of the filed answer, which must lie in the voiding folder and exist.
  ASSERT_TRUE(g.Inutilizar(QStringLiteral("Numeracao pulada por falha no sistema"), 26, 65, 1, 10, 12, nome))
      << g.mensagem.toStdString();
  EXPECT_TRUE(nome.contains(QStringLiteral("NFCe/NFCeInutilizacao"))) << nome.toStdString();
  EXPECT_TRUE(QFile::exists(nome)) << nome.toStdString();

  sefaz.inutilizacao("/sp-nfce/NFeInutilizacao4", 241);
  GerarNFCe recusa;
  QString outro;
  EXPECT_FALSE(recusa.Inutilizar(QStringLiteral("Numeracao pulada por falha no sistema"), 26, 65, 1, 13, 14, outro));
  // A refused voiding reports -1 in place of 241, with the reason in mensagem.
  EXPECT_EQ(recusa.codigoRet, -1);
  EXPECT_FALSE(recusa.mensagem.isEmpty());
  Projeto.iEmp = empresa;
}

// ---------------------------------------------------------------- reprint and PDF

TEST_F(NFCeCancelamentoTest, ReprintShowsThePreviewAndPdfGoesToTheRequestedPath) {
  const QString chave = vendaAutorizada(80, 801);
  {
    // The block ends the scripted dialogs before the PDF part, so the preview is expected of the
    // first call alone.
    ScriptedDialogs d;
    d.expectPreview();
    GerarNFCe g;
    EXPECT_TRUE(g.Imprimir(80, 1, false, QString())) << g.mensagem.toStdString();
    EXPECT_EQ(g.codigoRet, 1);
  }
  const QString destino = programDir() + QStringLiteral("/saida/recibo.pdf");
  ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/saida")));
  GerarNFCe pdf;
  // With the third argument true the same method writes a PDF to the fourth argument, taken as a
  // complete file name. No second file named after the key may appear beside it.
  ASSERT_TRUE(pdf.Imprimir(80, 1, true, destino)) << pdf.mensagem.toStdString();
  EXPECT_TRUE(lerArquivo(destino).startsWith("%PDF"));
  EXPECT_FALSE(QFile::exists(programDir() + QStringLiteral("/saida/") + chave + QStringLiteral("-nfe.pdf")));
  EXPECT_EQ(arquivosDoPrograma(), "");

  struct {
    const char* caminho;
    const char* esperado;
  } casos[] = {{"/saida/", "/saida/%1.PDF"}, {"/saida", "/saida%1.PDF"}};
  // ImprimirPDF joins the path, the key and ".PDF" without adding a separator. "/saida/" therefore
  // gives a file inside the folder, while "/saida" gives "saida<key>.PDF" next to it in the
  // program folder.
  for (const auto& c : casos) {
    GerarNFCe g;
    ASSERT_TRUE(g.ImprimirPDF(80, 1, programDir() + QString::fromLatin1(c.caminho))) << g.mensagem.toStdString();
    const QString esperado = programDir() + QString::fromLatin1(c.esperado).arg(chave);
    EXPECT_TRUE(lerArquivo(esperado).startsWith("%PDF")) << esperado.toStdString();
  }
}

TEST_F(NFCeAposEmissaoTest, WithoutStoredXmlPrintingAndPdfReportTheirCodes) {
  vendaContingencia(90, 901, false);
  GerarNFCe g;
  EXPECT_FALSE(g.Imprimir(90, 1, false, QString()));
  // 999 means there is no XML in the database, both for printing and for the PDF; further down,
  // XML that is there but cannot be read gives -1 with a different message.
  EXPECT_EQ(g.codigoRet, 999);
  EXPECT_EQ(g.mensagem, QStringLiteral("XML não encontrado no banco de dados, verifique..."));
  GerarNFCe p;
  EXPECT_FALSE(p.ImprimirPDF(90, 1, programDir() + QLatin1Char('/')));
  EXPECT_EQ(p.codigoRet, 999);

  ExecutarSQLParametros(conn(), QStringLiteral("update venda set xml_nfce = :X where ven_001 = 90"),
                        QVariantList{QByteArray("<isto nao e uma nota")});
  GerarNFCe ruim;
  EXPECT_FALSE(ruim.ImprimirPDF(90, 1, programDir() + QLatin1Char('/')));
  EXPECT_EQ(ruim.codigoRet, -1);
  EXPECT_TRUE(ruim.mensagem.startsWith(QStringLiteral("Erro ao abrir o arquivo XML! Caminho: ")));
}

// ---------------------------------------------------------------- through the fiscal-document browser

// The browser's NFC-e actions on the generator itself, against the SEFAZ
// stand-in; the sales are paid in the open cash session of today.
class NavegadorNFCeTest : public NFCeCancelamentoTest, protected kvtest::CancelamentoVendaAssistido {
 protected:
  // The sale fixture comes first because the rest needs its database and clock. The cancellation
  // support then supplies the operator's answers, and justificativa is the reason the event is
  // expected to carry.
  void SetUp() override {
    NFCeCancelamentoTest::SetUp();
    IniciarCancelamento();
    justificativa = kJust;
    dialogos = std::make_unique<ScriptedDialogs>();
    impressao_ = rpt::DefinirImpressaoRelatorio(
        [this](const rpt::TRLDocumento& d, const rpt::TRLTrabalhoImpressao&) { impressos << d.titulo; });
    // Leaves a single cash session, number 5 in situation 4, and noCaixa attaches its sales to
    // exactly that number.
    conn().execScript(QStringLiteral(
        "delete from caixaitem; delete from caixa; insert into caixa (id_caixa, id_empresa, id_situacao) values (5, 1, 4)"));
  }
  // Undoes SetUp in reverse order. The print hook captures this object and goes first, before the
  // members it writes to are destroyed.
  void TearDown() override {
    rpt::DefinirImpressaoRelatorio(std::move(impressao_));
    dialogos.reset();
    EncerrarCancelamento();
    NFCeCancelamentoTest::TearDown();
  }
  // Issued this morning (one second apart, in sale order) and paid in the open session.
  void noCaixa(int venda) {
    // The sale number is used as an offset in seconds: sale 90 gets 09:01:30 and sale 91 gets
    // 09:01:31. This fixes their order by time, on which the transmit-all test depends.
    ExecutarSQLParametros(conn(), QStringLiteral("update venda set ven_037 = :D where ven_001 = :V"),
                          {QDateTime(QDate(2026, 12, 19), QTime(9, 0).addSecs(venda)), venda});
    ExecutarSQLParametros(conn(),
                          QStringLiteral("insert into caixaitem (id_caixa, id_empresa, item, id_venda, valor) "
                                         "values (5, 1, :I, :V, 10)"),
                          {venda, venda});
  }
  // Follows the operator's path: show the form, search, then stand on the wanted row. The buttons
  // work on the current row, so the Locate at the end decides which sale an action meets.
  std::unique_ptr<TfrmConsVendaSAT> navegador(int atual) {
    auto f = std::make_unique<TfrmConsVendaSAT>();
    f->FormShow();
    f->btPesquisarClick();
    EXPECT_TRUE(f->qrVendasSAT->Locate(QStringLiteral("id_venda"), atual));
    return f;
  }
  // Locate moves the current row, so after this call the form stands on the sale asked about; -1
  // means the sale is not in the list. The tests see 2 for an authorised sale, 3 for a pending one
  // and 5 for a cancelled one.
  int estado(TfrmConsVendaSAT& f, int venda) {
    return f.qrVendasSAT->Locate(QStringLiteral("id_venda"), venda)
               ? f.qrVendasSAT->FieldByName(QStringLiteral("status_envio_sefaz")).AsInteger()
               : -1;
  }

  std::unique_ptr<ScriptedDialogs> dialogos;
  QStringList impressos;

 private:
  rpt::ImpressaoRelatorio impressao_;
};

TEST_F(NavegadorNFCeTest, CancelSendsTheEventThenCancelsTheSale) {
  const QString chave = vendaAutorizada(80, 801);
  noCaixa(80);
  auto f = navegador(80);
  EXPECT_EQ(estado(*f, 80), 2);
  dialogos->allowAll();
  f->btExcluirClick();
  const QByteArray evento = sefaz.ultimoEvento();
  EXPECT_TRUE(evento.contains(("<chNFe>" + chave + "</chNFe>").toUtf8())) << evento.toStdString();
  EXPECT_TRUE(evento.contains(kJust.toUtf8()));
  EXPECT_FALSE(coluna(80, "ven_034").isEmpty());
  // The sale's own situation goes from 1 to 2 in addition to the registered event, so both the
  // document and the sale end up cancelled.
  EXPECT_EQ(coluna(80, "sit_001"), QStringLiteral("2"));
  // The whole list is compared, so asking for a further permission, or for the same one twice,
  // would fail the test.
  EXPECT_EQ(direitos, QStringList{QStringLiteral("b_cancelamento_balcao")});
  EXPECT_TRUE(dialogos->texts().contains(QStringLiteral("Venda cancelada com sucesso!")))
      << dialogos->texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(impressos.size(), 1) << "the cancellation receipt";
  // Read without a new search by the test, so the form itself must have refreshed its list after
  // the cancellation.
  EXPECT_EQ(estado(*f, 80), 5);
  EXPECT_EQ(arquivosDoPrograma(), "");
}

TEST_F(NavegadorNFCeTest, PrintShowsThePreviewAndMailAttachesTheReceiptsPdf) {
  vendaAutorizada(81, 811);
  noCaixa(81);
  auto f = navegador(81);
  dialogos->expectPreview().answer(ui::Ok);
  f->btImprimirClick();
  EXPECT_EQ(impressos.size(), 1);

  QByteArray anexo;
  // The mail form is replaced by an empty dialog. The attachment, argument 3, has to be read
  // inside this callback, because by the end of the action the temporary PDF is gone, as checked
  // below.
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmEnvioEmail"), [&](QWidget*, const QVariantList& a) {
    anexo = lerArquivo(a.value(3).toString());
    return std::make_unique<QDialog>();
  });
  // Answers the modal dialog with 0 so that the click returns without an operator.
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  f->btEnviarEmailClick();
  SubstituirFormulario(QStringLiteral("TfrmEnvioEmail"), anterior);
  EXPECT_TRUE(anexo.startsWith("%PDF"));
  EXPECT_FALSE(QFile::exists(programDir() + QStringLiteral("/tmp/cupom.pdf")));
  EXPECT_EQ(arquivosDoPrograma(), "");
}

TEST_F(NavegadorNFCeTest, TransmitAllSendsEachPendingDocumentAndLogsTheRefusedOne) {
  const QString recusada = vendaContingencia(90, 901);
  const QString aceita = vendaContingencia(91, 902);
  noCaixa(90);
  noCaixa(91);
  SefazTeste::CenarioLote cen;
  // The single refusal meets whichever batch comes first. Sale 90 was issued a second before 91,
  // so 90 is refused and 91 accepted; the refusal without an item number allows no correction and
  // no second attempt.
  cen.recusas.append(qMakePair(999, QByteArray("Rejeicao: CFOP invalido sem item")));
  sefaz.cenario(cen);
  QStringList abertos;
  // Records requests to open a file. The question about the errors is answered with No, so the
  // list must stay empty although the log exists.
  auto abridor = app::DefinirAbridorArquivo([&](const QString& a) {
    abertos << a;
    return true;
  });
  auto f = navegador(90);
  // The name comes from the fixed clock, 19/12/2026 10:00, with day, month, year, hour and minute
  // joined by underscores.
  const QString log = programDir() + QStringLiteral("/NFCe/NFCeContingencia/log_transmissao19_12_2026_10_00.txt");
  dialogos->expectQuestion(QString::fromUtf8("Confirma o envio desta NFCe em contingência à SEFAZ?")).answer(ui::Yes);
  dialogos->expectQuestion().containing(QStringLiteral("Erros ao transmitir NFCe's.")).answer(ui::No);
  f->btEnviarNFCEContingenciaClick();
  app::DefinirAbridorArquivo(abridor);
  EXPECT_TRUE(abertos.isEmpty());
  const QStringList linhas = QString::fromUtf8(lerArquivo(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // One line for each document sent, in sending order. A refused document does not stop the run:
  // its line carries the reason, and the next sale is still transmitted.
  ASSERT_EQ(linhas.size(), 2) << log.toStdString();
  EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("Venda 90, Chave %1 . Erro : ").arg(recusada))) << linhas[0].toStdString();
  EXPECT_TRUE(linhas[0].contains(QStringLiteral("CFOP invalido sem item")));
  // The log names the key the sale had before sending, as returned by vendaContingencia.
  EXPECT_EQ(linhas[1], QStringLiteral("Venda 91, Chave %1 . OK!").arg(aceita));
  EXPECT_EQ(coluna(90, "nfce_contingencia_enviada"), QStringLiteral("false"));
  EXPECT_EQ(coluna(91, "nfce_contingencia_enviada"), QStringLiteral("true"));
  EXPECT_EQ(estado(*f, 90), 3);
  EXPECT_NE(estado(*f, 91), 3) << "no longer pending";
}

}  // namespace
