// The checkout as a new store runs it: sale 700 closed on the checkout's own
// closing form, the real NFC-e generator, the SEFAZ stand-in over HTTPS
// trusted only through the fiscal setting of further authorities. Online
// (schema and signature checked by xmllint and xmlsec1), off-line and resent
// later (the document the consumer holds goes out unchanged, re-dated only on
// a 704), an attempt that never reached the authority, a lost answer, a
// denial, the payments' kinds, an incomplete set-up, a server nobody trusts,
// and an A3 token (SoftHSM2) that signs and authenticates the client.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <initializer_list>
#include <utility>

#include "FechamentoFixture.h"
#include "SefazTeste.h"
#include "ServidorTlsLocal.h"
#include "TokenTeste.h"
#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/emission/CodigoNumerico.h"
#include "fiscal/emission/GeradoresFiscais.h"
#include "fiscal/emission/NFCe.h"
#include "fiscal/emission/forms/TfrmInutilizacaoNFCe.h"
#include "fiscal/nfe/apoio_nfe_servicos.h"
#include "fiscal/nfe/apoio_nfe_w.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "sales/closing/RegistroFormularios.h"
#include "sales/closing/TfrmPDVFechamento.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace kvtest {
namespace {

// PrepararEmissorNFCe stores this in SetUp; the incomplete set-up case clears nfce_token again and
// then expects the "CSC não configurado" text.
const QString kCSC = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
// Part of the keys chave() predicts, so it has to be the CNPJ of the issuing company, or no
// expected key would match the stored one. The A3 token's subject ends in the same digits.
const QString kCNPJ = QStringLiteral("11222333000181");
const QString kAtencao = QStringLiteral("Atenção");

// A file that cannot be opened reads as an empty string, which the caller cannot tell from an
// empty file.
QString lerTexto(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The NFe element of a text (a batch, a stored document).
QString documentoNFe(const QString& texto) {
  // The search is case-sensitive, so the "<nfeProc" wrapper of an authorised document is passed
  // over and the match is the signed NFe inside it.
  const qsizetype a = texto.indexOf(QLatin1String("<NFe"));
  // The closing tag is looked for from the opening one on; a missing opening tag leaves b at -1,
  // so both failures end in the empty string below.
  const qsizetype b = a < 0 ? -1 : texto.indexOf(QLatin1String("</NFe>"), a);
  // The 6 is the length of "</NFe>", which keeps the closing tag in the result: a = 10 and b = 50
  // give 46 characters, 10 to 55. Two texts without an NFe would both give an empty string and
  // compare equal, so a test must first make sure that one of them holds a document.
  return b < 0 ? QString() : texto.mid(a, b + 6 - a);
}

// Each test closes sale 700 through fecharNoCaixa, then compares three traces: the sale's row and
// XML, the company's last number with the recorded gaps, and what the server received. The
// generator is steered indirectly: the hook set in SetUp hands it the service table and time limit
// held in the fixture, and the terminal's ini file holds trust and contingency. A test therefore
// changes these before the closing that is to see them.
class PdvNFCeTest : public FechamentoTest {
 protected:
  // The base set-up runs first because the connection and folders used below come from it. The
  // server already listens as a member, so its address can go into the service table here.
  void SetUp() override {
    FechamentoTest::SetUp();
    // Waits asked for through this hook return at once, so pauses between attempts cost the tests
    // no time; TearDown puts the real wait back.
    app::setEspera([](int) {});
    sefaz.autorizacao("/sp-nfce/NFeAutorizacao4", "/sp-nfce/NFeRetAutorizacao4", "/sp-nfce/NFeConsultaProtocolo4");
    sefaz.inutilizacao("/sp-nfce/NFeInutilizacao4", 102);
    gravarTabela(sefaz.endereco());
    // The stand-in's authority is trusted through the fiscal setting only.
    configuracao(true);
    // The lambda captures the fixture, not the values: tabela and tempoLimite are read when a
    // generator is prepared, so a test may change either after SetUp. The previous hook is kept
    // because this one must not outlive the fixture it points to.
    anteriorPreparo = DefinirPreparoNFCe([this](TNFCe& n) {
      auto& c = n.Configuracoes();
      c.Arquivos().setIniServicos(tabela);
      c.Arquivos().setPathSchemas(pastaSchemasNFe());
      c.WebServices().setTimeOut(tempoLimite);
    });
    PrepararEmissorNFCe(conn(), kCSC);
    // pendentes() lists the whole table, so tests comparing its exact text need it empty at the
    // start. The sale is put back to open (sit_001 = 0) and no restaurant table points to it any
    // more.
    conn().execScript(QStringLiteral(
        "update empresas set b_permite_troco_todas_formas = false, b_pdv_coletivo = true where emp_001 = 1;"
        "delete from nfce_numero_pendente; delete from nfce_inutilizacao;"
        // Sale 700 as a checkout sale of seller JOAO.
        "update venda set ven_024 = 'P', sit_001 = 0, ven_025 = null, nome_cliente = null, id_vendedor = 2"
        "  where ven_001 = 700;"
        "update mesa set id_venda = null;"));
    GravarConfiguracaoBoolean(QStringLiteral("ckUtilizaSAT"), false);
    Projeto.iEmp = 1;
    RegistrarFormulariosFechamento();
    GravarOpcaoImprimir(QStringLiteral("PDV"), false);
  }
  // The hook goes before the fixture is destroyed, since its lambda holds this; the base class is
  // torn down last, mirroring SetUp.
  void TearDown() override {
    DefinirPreparoNFCe(anteriorPreparo);
    app::resetEspera();
    FechamentoTest::TearDown();
  }

  // The terminal's fiscal settings; with `confiar` the stand-in's authority
  // as the file of further authorities.
  void configuracao(bool confiar, const QByteArray& extra = {}) {
    // The text has a single section and ends in a line break, so the lines in `extra` fall under
    // [GERAL] too. The justification given here is the one the off-line document must carry in
    // xJust.
    QByteArray ini = "[GERAL]\nCBNFCEUF=SP\nRGNFCETIPOAMB=1\nCBNFCEVERSAODF=3\n"
                     "EDNFCEJUSTIFICATIVACONTINGENCIA=Sem internet no restaurante\n";
    // Without `confiar` the entry is left out altogether, so nothing in these settings vouches for
    // the test server's certificate.
    if (confiar) ini += "EDNFCEARQUIVOCA=" + ServidorHttpsLocal::autoridade().certificado.toUtf8() + "\n";
    writeFile(QStringLiteral("configuracao.ini"), ini + extra);
  }
  // The service table at that stand-in, with the state's voiding address.
  void gravarTabela(const QString& endereco) {
    // The voiding address is added right below the section's heading, which puts it inside that
    // section whatever follows. The result goes to a copy in the temporary folder; the table the
    // program uses is just read.
    QString texto = lerTexto(tabelaServicosNFe());
    texto.replace(QStringLiteral("[NFCe_SP_H]"),
                  QStringLiteral("[NFCe_SP_H]\nNfeInutilizacao_4.00=https://sefaz.teste/sp-nfce/NFeInutilizacao4"));
    const QString origem = pasta.filePath(QStringLiteral("origem.ini"));
    QFile o(origem);
    // ASSERT_TRUE returns from the function it stands in, which is why these helpers are void. It
    // does not stop the calling test, but the failure is recorded.
    ASSERT_TRUE(o.open(QIODevice::WriteOnly | QIODevice::Truncate));
    o.write(texto.toUtf8());
    // Closed by hand so the buffered text is on disk before GravarTabelaServicosTeste reads the
    // file by its name.
    o.close();
    tabela = GravarTabelaServicosTeste(origem, pasta.filePath(QStringLiteral("servicos.ini")), endereco);
    ASSERT_FALSE(tabela.isEmpty());
  }
  // The authorisation address of the table at a port nobody listens on.
  void autorizacaoInalcancavel() {
    QString t = lerTexto(tabela);
    // The authorisation address alone is changed, so the other services still answer; the voiding
    // after a gap depends on that. The file is rewritten under the same name, so the hook's path
    // stays valid.
    t.replace(sefaz.endereco() + QStringLiteral("/sp-nfce/NFeAutorizacao4"),
              QStringLiteral("https://127.0.0.1:1/sp-nfce/NFeAutorizacao4"));
    QFile f(tabela);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(t.toUtf8());
  }

  // The cashier pays the lines (method, amount) and confirms: the form's tag.
  int fecharNoCaixa(std::initializer_list<std::pair<int, double>> linhas) {
    // Each call opens a new form on the sale, so a second attempt starts as if the cashier had
    // opened the closing again. The tests read a Tag of 1 as closed and 0 as not closed.
    TfrmPDVFechamento f(nullptr, 700, false, 0.0);
    f.FormShow();
    int n = 1;
    for (const auto& [forma, valor] : linhas) PagarLinhaPDV(f, n++, forma, valor);
    f.btConfirmarClick();
    return f.Tag;
  }

  // Builds the expected access key independently of the stored document. The emission date and the
  // date behind the numeric code are separate because a re-dated document keeps its code:
  // chave(101, 9, 1 June, 31 May) has June's year and month in the key, but the code made from
  // month 5, day 31 and number 101. Without a second date both come from the emission.
  static QString chave(int numero, int tpEmis = 1, QDate emissao = QDate(2026, 5, 10), QDate codigo = {}) {
    // A default-made QDate is invalid, which serves here as "not given".
    if (!codigo.isValid()) codigo = emissao;
    dfe::DadosChaveAcesso d;
    // 35 is São Paulo's code and must agree with the SP in configuracao(); 65 below is the model
    // of an NFC-e.
    d.codigoUF = 35;
    d.emissao = dfe::DataHora(emissao);
    d.cnpjCpf = kCNPJ;
    d.serie = 1;
    d.numero = numero;
    d.tipoEmissao = tpEmis;
    d.codigo = GerarCodigoNumerico(codigo.month(), codigo.day(), numero);
    d.modelo = 65;
    return dfe::GerarChaveAcesso(d);
  }
  // The column holds bytes, so the database decodes them as UTF-8 before the text is compared.
  QString xmlVenda() { return texto(QStringLiteral("select convert_from(xml_nfce, 'UTF8') from venda where ven_001 = 700")); }
  // The tests count from 100: a closing that takes a number leaves 101, one stopped before that
  // leaves 100. A null would read as 0.
  int ultimoNumero() { return texto(QStringLiteral("select numero_nfce from empresas where emp_001 = 1")).toInt(); }
  // "numero:situacao:reaproveitavel" of the recorded numbers.
  QString pendentes() {
    // string_agg over no rows gives null, hence the coalesce: no recorded number reads as an empty
    // text. In the tests, situacao 0 is an open gap, 1 a number taken again by its sale and 2 a
    // voided one, so "101:0:true" is gap 101 that the sale may still use.
    return texto(QStringLiteral("select coalesce(string_agg(numero || ':' || situacao || ':' || reaproveitavel, ' ' "
                                "order by numero), '') from nfce_numero_pendente"));
  }
  QString logDoDia() {
    QString t;
    // Joins each log of this name found below the program folder, in no fixed order and without
    // looking at dates. The bytes are read as Latin-1, so searches should keep to unaccented text.
    for (QDirIterator it(programDir(), {QStringLiteral("ZandriFood.log")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly)) t += QString::fromLatin1(f.readAll());
    }
    return t;
  }
  int lotesRecebidos() const { return static_cast<int>(sefaz.lotes().size()); }
  // Empty means the signature verified. The certificate of the local authority is the anchor, so
  // it also covers the A3 token's certificate, which that authority issues.
  static QString errosAssinatura(const QString& xml) {
    return ErrosXmlsec(xml, QStringLiteral("infNFe"), ServidorHttpsLocal::autoridade().certificado);
  }

  QTemporaryDir pasta;
  SefazTeste sefaz;
  QString tabela;
  int tempoLimite = 30000;  // only the lost answers' cases wait for their own, shorter one
  PreparoNFCe anteriorPreparo;
};

// ---------------------------------------------------------------- online

TEST_F(PdvNFCeTest, OnlineTheCheckoutClosesWithAnAuthorisedValidVerifiedDocument) {
  ScriptedDialogs d;
  // Dialogs are let through here so that a failure can quote their texts; the check on shown()
  // below then demands that there were none.
  d.allowAll();
  ASSERT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 1) << d.texts().join(' ').toStdString();
  EXPECT_TRUE(d.shown().empty()) << d.texts().join(' ').toStdString();
  const QString xml = xmlVenda();
  ASSERT_TRUE(xml.contains(QLatin1String("<nfeProc"))) << xml.left(300).toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("Id=\"NFe") + chave(101) + QLatin1Char('"')));
  EXPECT_EQ(ErrosXmllint(xml, QStringLiteral("procNFe_v4.00.xsd")), QString());
  EXPECT_EQ(errosAssinatura(xml), QString());
  // In SQL a null in any part makes the whole joined text null, so this one comparison also proves
  // that status, number and key are all filled.
  EXPECT_EQ(texto(QStringLiteral("select sit_001 || '|' || numero_cupom || '|' || ven_038 from venda where ven_001 = 700")),
            QStringLiteral("1|101|") + chave(101));
  EXPECT_EQ(ultimoNumero(), 101);
  // An authorised number is used up and must leave no row among the recorded ones.
  EXPECT_EQ(pendentes(), QString());
}

// ---------------------------------------------------------------- payments

TEST_F(PdvNFCeTest, ASurplusIsChangeAndEachPaymentKeepsItsKind) {
  ScriptedDialogs d;
  d.allowAll();
  // 20 in cash and 80 on the card for 90: 10 of change.
  ASSERT_EQ(fecharNoCaixa({{kDinheiro, 20}, {kCredito, 80}}), 1) << d.texts().join(' ').toStdString();
  const QString xml = xmlVenda();
  // The payments add up to 100 against a total of 90. Both stay as paid, with the 10 shown as
  // change; the card is not cut to 70. SetUp turns off change for all payment kinds, and here the
  // 20 in cash covers it.
  EXPECT_TRUE(xml.contains(QLatin1String("<tPag>01</tPag><vPag>20.00</vPag>"))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QLatin1String("<tPag>03</tPag><vPag>80.00</vPag>")));
  EXPECT_TRUE(xml.contains(QLatin1String("<vTroco>10.00</vTroco>")));
  EXPECT_TRUE(xml.contains(QLatin1String("<vNF>90.00</vNF>")));
  EXPECT_EQ(ErrosXmllint(xml, QStringLiteral("procNFe_v4.00.xsd")), QString());
}

TEST_F(PdvNFCeTest, ARoundingDifferenceGoesOnTheLastPaymentOfItsKind) {
  // 3 x 6.667 is stored as 20.00 on the sale but declared as 3 x 6.67 = 20.01.
  conn().execScript(QStringLiteral(
      "update vendaitem set ite_002 = 3, ite_003 = 6.667, ite_005 = 20 where ven_001 = 700 and ite_001 = 3"));
  ScriptedDialogs d;
  d.allowAll();
  ASSERT_EQ(fecharNoCaixa({{kDinheiro, 40}, {kCredito, 50}}), 1) << d.texts().join(' ').toStdString();
  const QString xml = xmlVenda();
  // The cashier pays 40 + 50 = 90.00, but the declared items add up to 90.01. The missing 0.01
  // goes on the last line, so the card reads 50.01 and the cash stays at 40.00.
  EXPECT_TRUE(xml.contains(QLatin1String("<vNF>90.01</vNF>"))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QLatin1String("<tPag>01</tPag><vPag>40.00</vPag>")));
  EXPECT_TRUE(xml.contains(QLatin1String("<tPag>03</tPag><vPag>50.01</vPag>")));
  // Both forms of "no change" pass: the element left out, or present with 0.00.
  EXPECT_FALSE(xml.contains(QLatin1String("<vTroco>")) && !xml.contains(QLatin1String("<vTroco>0.00</vTroco>")));
}

// ---------------------------------------------------------------- off-line and the resend

struct CasoReenvio {
  // Becomes the last part of the test's name, so it must be unique among the cases and made of
  // letters, digits and underscores.
  const char* nome;
  QDateTime reenvio;   // when the resend runs
  bool recusa704;      // the authority first refuses the emission date
};

class PdvReenvioTest : public PdvNFCeTest, public ::testing::WithParamInterface<CasoReenvio> {};

// Closes the sale off-line, moves the clock, then resends. The stored document is the reference
// throughout: it must go out first as it is, and the authority's answer decides whether it also
// becomes the final one.
TEST_P(PdvReenvioTest, TheResendSendsTheDocumentTheConsumerHoldsAndReDatesOnlyOnA704) {
  const CasoReenvio& k = GetParam();
  // Ten minutes before the month ends, because the key holds the year and month: a resend shortly
  // after midnight would get another key if it were dated anew.
  app::setClock([] { return QDateTime(QDate(2026, 5, 31), QTime(23, 50, 5)); });
  configuracao(true, "CKNFCEEMITIREMCONTINGENCIA=1\n");
  {
    ScriptedDialogs d;
    d.allowAll();
    ASSERT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 1) << d.texts().join(' ').toStdString();
  }
  // With contingency forced by the setting, the closing must succeed without sending any batch.
  EXPECT_TRUE(sefaz.lotes().isEmpty());
  const QString impressa = chave(101, 9, QDate(2026, 5, 31));
  const QString offline = xmlVenda();
  ASSERT_TRUE(offline.contains(QStringLiteral("Id=\"NFe") + impressa)) << offline.left(400).toStdString();
  EXPECT_TRUE(offline.contains(QLatin1String("<dhEmi>2026-05-31T23:50:05-03:00</dhEmi>")));
  EXPECT_TRUE(offline.contains(QLatin1String("<xJust>Sem internet no restaurante</xJust>")));
  EXPECT_EQ(errosAssinatura(offline), QString());
  // Kept to prove later that a resend without a refusal leaves the sale's emission time alone.
  const QString emissaoGravada = texto(QStringLiteral("select ven_037 from venda where ven_001 = 700"));

  if (k.recusa704) {
    SefazTeste::CenarioLote c;
    // One refusal is queued, so the first batch gets the 704 and the second, re-dated one is
    // accepted.
    c.recusas.append(qMakePair(704, QByteArray("Rejeição: NFC-e com data-hora de emissão atrasada")));
    sefaz.cenario(c);
  }
  // Moved after the off-line closing and before the resend, so any date taken anew shows up in the
  // document. The case is captured by copy, which leaves the clock function independent of the
  // test's reference.
  app::setClock([k] { return k.reenvio; });
  // No dialog is scripted or allowed: the resend has to finish without asking the user anything.
  ScriptedDialogs nada;
  GerarNFCe g;
  ASSERT_TRUE(g.TransmitirContingencia(700, 1)) << g.mensagem.toStdString() << nada.texts().join(' ').toStdString();
  EXPECT_TRUE(nada.shown().empty());

  const QList<QByteArray> lotes = sefaz.lotes();
  // Two batches are the refused one and its re-dated successor; otherwise a single one is enough.
  ASSERT_EQ(lotes.size(), k.recusa704 ? 2 : 1);
  // The first attempt is the signed offline document, byte for byte.
  EXPECT_EQ(documentoNFe(QString::fromUtf8(lotes[0])), documentoNFe(offline));
  const QString xml = xmlVenda();
  EXPECT_TRUE(xml.contains(QLatin1String("<nfeProc")));
  EXPECT_EQ(ErrosXmllint(xml, QStringLiteral("procNFe_v4.00.xsd")), QString());
  EXPECT_EQ(errosAssinatura(xml), QString());
  EXPECT_EQ(texto(QStringLiteral("select numero_cupom from venda where ven_001 = 700")), QStringLiteral("101"));
  if (!k.recusa704) {
    EXPECT_EQ(texto(QStringLiteral("select ven_038 from venda where ven_001 = 700")), impressa);
    EXPECT_TRUE(xml.contains(QLatin1String("<dhEmi>2026-05-31T23:50:05-03:00</dhEmi>")));
    // Holds for the case past midnight too: a later clock alone must not change the document,
    // since the consumer's printed key would no longer match.
    EXPECT_EQ(documentoNFe(xml), documentoNFe(offline));
    EXPECT_EQ(texto(QStringLiteral("select ven_037 from venda where ven_001 = 700")), emissaoGravada);
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("QR Code impresso")));
  } else {
    // Dated anew: the key follows the new month, the number and code stay.
    const QString nova = chave(101, 9, k.reenvio.date(), QDate(2026, 5, 31));
    EXPECT_EQ(texto(QStringLiteral("select ven_038 from venda where ven_001 = 700")), nova);
    EXPECT_NE(nova, impressa);
    EXPECT_TRUE(xml.contains(QStringLiteral("<dhEmi>") + k.reenvio.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                             QStringLiteral("-03:00</dhEmi>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<nNF>101</nNF>")));
    EXPECT_EQ(texto(QStringLiteral("select to_char(ven_037, 'YYYY-MM-DD HH24:MI:SS') from venda where ven_001 = 700")),
              k.reenvio.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const QString log = logDoDia();
    // The text stops before the accented letter, so the search does not depend on the log's
    // encoding.
    EXPECT_TRUE(log.contains(QStringLiteral("o QR Code impresso no cupom do consumidor foi substitu"))) << log.toStdString();
    // The sale's row now holds the new key, so the log must name the one printed on the consumer's
    // receipt.
    EXPECT_TRUE(log.contains(impressa));
  }
  // Neither kind of resend may take a new number or leave a gap.
  EXPECT_EQ(ultimoNumero(), 101);
  EXPECT_EQ(pendentes(), QString());
}

// The last two cases share the same moment, 00:20 on 1 June, and differ in the refusal alone. This
// shows that the 704, not the change of month, causes the re-dating.
INSTANTIATE_TEST_SUITE_P(
    Casos, PdvReenvioTest,
    ::testing::Values(CasoReenvio{"mesmo_mes", QDateTime(QDate(2026, 5, 31), QTime(23, 59, 0)), false},
                      CasoReenvio{"virada_do_mes", QDateTime(QDate(2026, 6, 1), QTime(0, 20, 0)), false},
                      CasoReenvio{"data_recusada_704", QDateTime(QDate(2026, 6, 1), QTime(0, 20, 0)), true}),
    [](const ::testing::TestParamInfo<CasoReenvio>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- numbers

TEST_F(PdvNFCeTest, AnAttemptThatNeverReachedTheAuthorityGivesItsNumberToTheContingencyDocument) {
  autorizacaoInalcancavel();
  // This setting makes the program ask about contingency after the failed attempt, where the
  // resend cases go off-line from the start.
  configuracao(true, "CKNFCESUGERIRCONTINGENCIA=1\n");
  ScriptedDialogs d;
  d.expectQuestion().containing(QStringLiteral("Gostaria de tentar emitir em contingência?")).answer(ui::Yes);
  d.allowAll();
  ASSERT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 1) << d.texts().join(' ').toStdString();
  const QString xml = xmlVenda();
  // The same number with emission type 9: a new key for the off-line document, but no second
  // number spent.
  EXPECT_TRUE(xml.contains(QStringLiteral("Id=\"NFe") + chave(101, 9))) << xml.left(400).toStdString();
  EXPECT_TRUE(xml.contains(QLatin1String("<tpEmis>9</tpEmis>")));
  EXPECT_EQ(ultimoNumero(), 101);
  EXPECT_EQ(pendentes(), QStringLiteral("101:1:true"));  // taken again by the sale
  EXPECT_EQ(texto(QStringLiteral("select nfce_contingencia from venda where ven_001 = 700")), QStringLiteral("true"));
}

TEST_F(PdvNFCeTest, AnAttemptThatNeverReachedTheAuthorityWithoutContingencyIsAGapVoidedFromTheForm) {
  autorizacaoInalcancavel();
  configuracao(true, "CKNFCESUGERIRCONTINGENCIA=1\n");
  {
    ScriptedDialogs d;
    d.expectQuestion().containing(QStringLiteral("Gostaria de tentar emitir em contingência?")).answer(ui::No);
    d.allowAll();
    EXPECT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 0);
  }
  EXPECT_EQ(ultimoNumero(), 101);
  // Nothing arrived at the authority, so the gap is marked reusable; with the sale left open, it
  // can also be voided from the form.
  EXPECT_EQ(pendentes(), QStringLiteral("101:0:true"));
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from venda where ven_001 = 700")), QStringLiteral("0"));

  ScriptedDialogs d;
  // Created after the failed closing because its list is checked right after construction. Column
  // 0 holds the number, 2 the sale and 3 the reason for the gap.
  TfrmInutilizacaoNFCe form(nullptr, QStringLiteral("NFCE"));
  ASSERT_EQ(form.gdPendentes->rowCount(), 1);
  EXPECT_EQ(form.gdPendentes->item(0, 0)->text(), QStringLiteral("101"));
  EXPECT_EQ(form.gdPendentes->item(0, 2)->text(), QStringLiteral("700"));
  EXPECT_TRUE(form.gdPendentes->item(0, 3)->text().startsWith(QStringLiteral("o envio não chegou à SEFAZ")));
  form.edJustificativa->setText(QStringLiteral("Numero sem documento por falta de rede"));
  // Expected before the click, since the message appears while the click is being handled.
  d.expectMessage(kAtencao, QStringLiteral("Inutilização efetuada com sucesso! Números inutilizados: 101."));
  form.btInutilizarPendentesClick();
  // Voiding changes the row's state from 0 to 2 and keeps the row; the range sent is the single
  // number, 101 to 101.
  EXPECT_EQ(pendentes(), QStringLiteral("101:2:true"));
  EXPECT_EQ(texto(QStringLiteral("select numero_inicial || '-' || numero_final || '|' || modelo || '|' || serie || '|' "
                                 "|| (xml is not null) from nfce_inutilizacao")),
            QStringLiteral("101-101|65|1|true"));
}

TEST_F(PdvNFCeTest, ALostAnswerQueriesTheKeyAndAdoptsTheAuthorisedDocument) {
  SefazTeste::CenarioLote c;
  c.segurar = true;
  // Held a second past the client's limit, counted from when the request arrived:
  // the client always gives up first, and the one-connection stand-in is free
  // well before the query after it needs it.
  c.segurarMs = 9000;
  sefaz.cenario(c);
  // Set before the closing, because the hook copies it when the generator is prepared.
  tempoLimite = 8000;  // one limit for the lost send and the query after it, which must get through
  ScriptedDialogs d;
  d.allowAll();
  ASSERT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 1) << d.texts().join(' ').toStdString();
  // The document was authorised although its answer was lost, so the sale must take over number
  // 101 and that key instead of issuing again.
  EXPECT_EQ(texto(QStringLiteral("select numero_cupom || '|' || ven_038 from venda where ven_001 = 700")),
            QStringLiteral("101|") + chave(101));
  const QString xml = xmlVenda();
  EXPECT_TRUE(xml.contains(QLatin1String("<nfeProc")));
  EXPECT_EQ(ErrosXmllint(xml, QStringLiteral("procNFe_v4.00.xsd")), QString());
  // One batch shows that the lost answer led to a query by key, not to a second sending.
  EXPECT_EQ(lotesRecebidos(), 1);
  EXPECT_EQ(ultimoNumero(), 101);
  EXPECT_EQ(pendentes(), QString());
}

TEST_F(PdvNFCeTest, ALostAnswerTheAuthorityDoesNotKnowIsAGapAndTheNextAttemptTakesANewNumber) {
  SefazTeste::CenarioLote c;
  c.perder = true;
  // Held a second past the client's limit, counted from when the request arrived:
  // the client always gives up first, and the one-connection stand-in is free
  // well before the query after it needs it.
  c.segurarMs = 9000;
  sefaz.cenario(c);
  tempoLimite = 8000;  // one limit for the lost send and the query after it, which must get through
  {
    ScriptedDialogs d;
    d.allowAll();
    EXPECT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 0);
  }
  // Unlike a connection that failed, this batch did leave for the authority, so the number is
  // recorded as not reusable.
  EXPECT_EQ(pendentes(), QStringLiteral("101:0:false"));
  // A default scenario puts the server back to normal answers for the second attempt.
  sefaz.cenario(SefazTeste::CenarioLote());
  ScriptedDialogs d;
  d.allowAll();
  ASSERT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 1) << d.texts().join(' ').toStdString();
  EXPECT_EQ(texto(QStringLiteral("select numero_cupom from venda where ven_001 = 700")), QStringLiteral("102"));
  // Closing with 102 does not settle the old gap: 101 stays recorded.
  EXPECT_EQ(pendentes(), QStringLiteral("101:0:false"));
}

TEST_F(PdvNFCeTest, ADeniedDocumentKeepsItsNumberUsed) {
  SefazTeste::CenarioLote c;
  // The refusal is tied to the key predicted for number 101, so it takes effect just if the
  // program sends exactly that key.
  c.cStatChave[chave(101)] = 302;
  sefaz.cenario(c);
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao).containing(QStringLiteral("Uso Denegado"));
    d.allowAll();
    EXPECT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 0);
  }
  // The coalesce is needed because a null key would blank the whole text; "0|" means still open
  // and without a key.
  EXPECT_EQ(texto(QStringLiteral("select sit_001 || '|' || coalesce(ven_038, '') from venda where ven_001 = 700")),
            QStringLiteral("0|"));
  EXPECT_EQ(ultimoNumero(), 101);
  EXPECT_EQ(pendentes(), QString());  // used, not a gap
  sefaz.cenario(SefazTeste::CenarioLote());
  ScriptedDialogs d;
  d.allowAll();
  ASSERT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 1) << d.texts().join(' ').toStdString();
  EXPECT_EQ(texto(QStringLiteral("select numero_cupom from venda where ven_001 = 700")), QStringLiteral("102"));
}

// ---------------------------------------------------------------- the set-up

TEST_F(PdvNFCeTest, AnIncompleteSetUpIsToldWhenTheCheckoutOpensAndAgainInsteadOfTheComponentsText) {
  conn().execScript(QStringLiteral("update empresas set nfce_token = null, serie_nfce = null where emp_001 = 1"));
  configuracao(true, "CKNFCESUGERIRCONTINGENCIA=1\n");
  // Has to come after configuracao(), which writes SP into this same setting.
  GravarConfiguracaoTexto(QStringLiteral("CBNFCEUF"), QString());
  const QString cabeca = QStringLiteral("A configuração da NFC-e está incompleta");
  // No allowAll here: the two messages are the whole script, and a contingency question would not
  // fit it.
  ScriptedDialogs d;
  d.expectMessage(kAtencao).containing(cabeca);  // when the closing opens
  d.expectMessage(kAtencao).containing(cabeca);  // and when it would issue, with no contingency offered
  TfrmPDVFechamento f(nullptr, 700, false, 0.0);
  f.FormShow();
  PagarLinhaPDV(f, 1, kDinheiro, 90);
  f.btConfirmarClick();
  EXPECT_EQ(f.Tag, 0);
  ASSERT_EQ(d.shown().size(), 2u);
  for (const auto& s : d.shown()) {
    EXPECT_TRUE(s.text.contains(QStringLiteral("CSC não configurado"))) << s.text.toStdString();
    EXPECT_TRUE(s.text.contains(QStringLiteral("Configurações > Fiscal > Geral")));
    EXPECT_TRUE(s.text.contains(QStringLiteral("Estado:")));
    EXPECT_TRUE(s.text.contains(QStringLiteral("Série:")));
    // The certificate is still set up, so the message must list just what is missing: CSC, state
    // and series.
    EXPECT_FALSE(s.text.contains(QStringLiteral("Certificado digital")));
    EXPECT_FALSE(s.text.contains(QStringLiteral("não especificados")));
  }
  // The check comes before any number is taken, any request is sent or any closing row is written,
  // so the next three lines expect no trace at all.
  EXPECT_EQ(ultimoNumero(), 100);
  EXPECT_TRUE(sefaz.pedidos().empty());
  EXPECT_EQ(texto(QStringLiteral("select count(*) from encerravenda where ven_001 = 700")), QStringLiteral("0"));
}

// ---------------------------------------------------------------- trust

TEST_F(PdvNFCeTest, ATaxServerIsTrustedThroughTheSettingAndOneChainedToNothingIsRefusedWithTheMessage) {
  const QString servidor = QStringLiteral("127.0.0.1:%1").arg(sefaz.servidor().porta());
  // Leaves out the file of authorities, so the server that works in the other tests is now an
  // unknown one.
  configuracao(false);
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao)
        .containing(QStringLiteral("O servidor %1 não é confiável").arg(servidor))
        .containing(QStringLiteral("Configurações > Fiscal > WebService > \"Autoridades certificadoras\""));
    d.allowAll();
    EXPECT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 0);
  }
  EXPECT_TRUE(sefaz.lotes().isEmpty());
  // The refused connection never reached the authority: the number waits for the sale.
  EXPECT_EQ(pendentes(), QStringLiteral("101:0:true"));

  // The test root added through the setting.
  configuracao(true);
  {
    ScriptedDialogs d;
    d.allowAll();
    ASSERT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 1) << d.texts().join(' ').toStdString();
  }
  // The second attempt takes up the waiting number: 101 again, and the last number does not move
  // on.
  EXPECT_EQ(texto(QStringLiteral("select numero_cupom from venda where ven_001 = 700")), QStringLiteral("101"));
  EXPECT_EQ(ultimoNumero(), 101);

  // A server whose certificate chains to nothing trusted, the setting there.
  OpcoesHttps o;
  o.certificado = OpcoesHttps::Certificado::NaoConfiavel;
  o.exigirCliente = true;
  // A second server on its own port. Pointing the table at it is enough, as the hook reads the
  // table's path at the next closing.
  SefazTeste estranho(o);
  estranho.autorizacao("/sp-nfce/NFeAutorizacao4", "/sp-nfce/NFeRetAutorizacao4", "/sp-nfce/NFeConsultaProtocolo4");
  gravarTabela(estranho.endereco());
  // The sale was closed just above, so its status, key and document are cleared and its closing
  // and cash rows deleted before it can be closed a third time.
  conn().execScript(QStringLiteral(
      "update venda set sit_001 = 0, ven_038 = null, xml_nfce = null where ven_001 = 700;"
      "delete from encerravendaitem; delete from encerravenda; delete from caixaitem;"));
  ScriptedDialogs d;
  d.expectMessage(kAtencao).containing(
      QStringLiteral("O servidor 127.0.0.1:%1 não é confiável").arg(estranho.servidor().porta()));
  d.allowAll();
  EXPECT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 0);
  EXPECT_TRUE(estranho.lotes().isEmpty());
}

// ---------------------------------------------------------------- an A3 token

TEST_F(PdvNFCeTest, AnA3TokenSignsTheDocumentAndAuthenticatesTheClient) {
  // Used twice: as the token's PIN and, stored through GuardarSegredo, as the company's
  // certificate password. The two must agree for the program to open the token.
  const QByteArray pin = "4321";
  OpcoesCertificado oc;
  oc.subject = QStringLiteral("/C=BR/O=ICP-Brasil/CN=RESTAURANTE BOM SABOR LTDA:11222333000181");
  oc.serial = QStringLiteral("7A0B0C0E");
  oc.senha = pin;
  // Issued by the same local authority as the server's, so errosAssinatura can verify what the
  // token signs.
  const CertificadoTeste token = CriarCertificadoTeste(pasta.filePath(QStringLiteral("a3")), QStringLiteral("a3"),
                                                       ServidorHttpsLocal::autoridade(), oc);
  ASSERT_TRUE(CriarTokenTeste(pasta.filePath(QStringLiteral("softhsm")), token, pin));
  ini::IniFile ini(ArquivoConfig());
  ini.WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("MODULO_PKCS11"), kModuloSoftHSM);
  // Nothing here creates this folder, so no certificate file can be found in it and the token has
  // to supply the one with that serial.
  ini.WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("PASTA_CERTIFICADOS"), pasta.filePath(QStringLiteral("vazia")));
  // No file: the certificate of that serial, on the token, its PIN as the password.
  ExecutarSQLParametros(conn(),
                        QStringLiteral("update empresas set nfce_arquivopfx = '', nfce_numeroserie = '7A0B0C0E', "
                                       "nfce_senha = :PIN where emp_001 = 1"),
                        QVariant(seg::GuardarSegredo(QString::fromLatin1(pin))));
  ScriptedDialogs d;
  d.allowAll();
  ASSERT_EQ(fecharNoCaixa({{kDinheiro, 90}}), 1) << d.texts().join(' ').toStdString();
  const QString xml = xmlVenda();
  ASSERT_TRUE(xml.contains(QLatin1String("<nfeProc")));
  EXPECT_EQ(ErrosXmllint(xml, QStringLiteral("procNFe_v4.00.xsd")), QString());
  // Signed with the token's key: verified against its authority, the certificate in the signature.
  EXPECT_EQ(errosAssinatura(xml), QString());
  // XML signatures carry the certificate as the Base64 of its DER form, so the token's certificate
  // is converted to DER and looked for in the document as one unbroken text.
  QByteArray der;
  ASSERT_TRUE(ExecutarOpenssl({QStringLiteral("x509"), QStringLiteral("-in"), token.certificado,
                               QStringLiteral("-outform"), QStringLiteral("DER")},
                              &der));
  EXPECT_TRUE(xml.contains(QString::fromLatin1(der.toBase64()))) << "the token's certificate in the signature";
  // The client certificate of the TLS connection was the token's.
  const auto pedidos = sefaz.pedidos();
  // Checked first because the loop below would pass without testing anything if no request had
  // been recorded.
  ASSERT_FALSE(pedidos.empty());
  for (const auto& p : pedidos)
    EXPECT_TRUE(p.subjectCliente.contains("RESTAURANTE BOM SABOR LTDA:11222333000181")) << p.subjectCliente.toStdString();
}

}  // namespace
}  // namespace kvtest
