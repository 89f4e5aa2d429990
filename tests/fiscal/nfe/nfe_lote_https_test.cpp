// The batch authorisation over HTTPS against the SEFAZ stand-in: an NFC-e
// authorised on the spot, an NF-e batch authorised through its receipt, the
// protocol query that brings a document up to date, and the recoveries of an
// answer lost on the way. The receipt's waits are recorded, never slept.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include "SefazTeste.h"
#include "apoio_nfe_assinatura.h"
#include "apoio_nfe_completa.h"
#include "apoio_nfe_https.h"
#include "apoio_nfe_servicos.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/WebServicesNFe.h"
#include "platform/app/Timers.h"
#include "platform/zip/GZip.h"

using namespace vvnNFe;
using kvtest::mensagem;
using kvtest::SefazTeste;

namespace {


// A file that cannot be opened reads as empty bytes. A check that a file does not contain some
// text therefore also holds when nothing was written.
QByteArray lerArquivo(const QString& nome) {
  QFile f(nome);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Cuts out the NFe element with both its tags, the 6 being the length of "</NFe>". The result is
// empty when either tag is missing, so comparing two cuts says something only where the element is
// known to be there.
QString elementoNFe(const QString& xml) {
  const qsizetype a = xml.indexOf(QLatin1String("<NFe xmlns"));
  const qsizetype b = a < 0 ? -1 : xml.indexOf(QLatin1String("</NFe>"), a);
  return b < 0 ? QString() : xml.mid(a, b + 6 - a);
}

// Has xmlsec1 verify the signature, with Id declared as the ID attribute of infNFe so that the
// signature's reference to it can be resolved. The certificate of the test server's own authority
// is the trust anchor. Callers take an empty string as no complaint.
QString xmlsecErros(const QString& xml) {
  return kvtest::ErrosFerramenta(xml, QStringLiteral("xmlsec1"),
                                 {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"), QStringLiteral("infNFe"),
                                  QStringLiteral("--trusted-pem"), kvtest::ServidorHttpsLocal::autoridade().certificado},
                                 QStringLiteral("falhou: "));
}

// Searches the subfolders too, so a caller need not know in which one the component filed a
// document.
QStringList arquivosEm(const QString& pasta, const QString& filtro) {
  QStringList r;
  QDirIterator it(pasta, {filtro}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) r << it.next();
  return r;
}

// Gives each test two servers, sefaz for NF-e and nfce for NFC-e, together with a fixed clock and
// recorded waits. A test builds its documents with nova, sets a scenario on a server, sends, then
// checks the document, its file and the requests the server received.
class LoteHttps : public kvtest::ComponenteHttpsTest {
 protected:
  void SetUp() override {
    // With the clock pinned, whatever reads the application's time sees the same moment on every
    // run.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); });
    // The hook replaces the wait itself: the milliseconds asked for are noted and control returns
    // at once.
    app::setEspera([this](int ms) { esperas.push_back(ms); });
    // Each model has its own server and its own paths, so a document sent to the other model's
    // address shows up as a missing or an extra request.
    sefaz.autorizacao("/sp/NFeAutorizacao4", "/sp/NFeRetAutorizacao4", "/sp/NFeConsultaProtocolo4");
    nfce.autorizacao("/sp-nfce/NFeAutorizacao4", "/sp-nfce/NFeRetAutorizacao4", "/sp-nfce/NFeConsultaProtocolo4");
    gravarTabelas();
  }

  // The waits asked for, in milliseconds and in order. A wait of zero is recorded as well, and the
  // list starts empty because each test gets a new fixture object.
  std::vector<int> esperas;
};

// The synchronous path: one request goes out and its answer already carries the protocol, so the
// receipt is never queried.
TEST_F(LoteHttps, NFCeAutorizadaNaHoraViraNfeProcValidoESalvo) {
  componente(true);
  NotaFiscal& n = nova(true, 501);
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("1"), false)) << n.Msg().toStdString();

  const QByteArray lote = nfce.ultimoLote();
  // The batch is checked as the server received it, not as the component says it built it.
  EXPECT_EQ(kvtest::ErrosEsquema(QString::fromUtf8(lote), QStringLiteral("enviNFe_v4.00.xsd")), QStringList());
  EXPECT_TRUE(lote.contains("<indSinc>1</indSinc>"));
  EXPECT_EQ(nfce.consultasRecibo(), 0);
  const auto pedidos = nfce.pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(SefazTeste::acao(pedidos[0]), "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote");

  EXPECT_EQ(n.cStat(), 100);
  EXPECT_TRUE(n.Confirmada());
  // The protocol is held in two places, the sending service and the document's procNFe, and both
  // must agree.
  EXPECT_EQ(nfe->WebServices().Enviar().Protocolo(), n.NFe().procNFe.nProt);
  // Once authorised, XMLOriginal is the nfeProc, while XMLAssinado still gives the document as it
  // was signed.
  const QString proc = n.XMLOriginal();
  EXPECT_EQ(kvtest::ErrosEsquema(proc, QStringLiteral("procNFe_v4.00.xsd")), QStringList());
  EXPECT_EQ(kvtest::ErrosXmllint(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
  // Wrapping must carry the signed element over character by character. Writing it afresh could
  // change the text under the signature, which the xmlsec check after this one would then reject.
  EXPECT_EQ(elementoNFe(proc), elementoNFe(n.XMLAssinado()));
  EXPECT_EQ(xmlsecErros(proc), QString());

  const QString arquivo = n.CalcularNomeArquivoCompleto();
  EXPECT_TRUE(arquivo.endsWith(n.NumID() + QStringLiteral("-nfe.xml")));
  // The saved file must hold exactly the text kept in memory, protocol included.
  EXPECT_EQ(QString::fromUtf8(lerArquivo(arquivo)), proc);
}

// One batch with two outcomes: the first document is authorised and the second rejected. Each
// protocol has to reach its document by key, and the rejection must not spoil the authorised one.
TEST_F(LoteHttps, LoteDeNFeNoReciboComProtocolosPorChave) {
  nova(false, 601);
  NotaFiscal& b = nova(false, 602);
  // The scenario below is keyed by NumID, which is read once the documents are signed.
  nfe->NotasFiscais().Assinar();
  SefazTeste::CenarioLote c;
  // The first two receipt queries are answered as still in processing and the third brings the
  // result, which is why three queries are expected further down.
  c.processando = 2;
  c.cStatChave[b.NumID()] = 539;
  sefaz.cenario(c);
  // The first wait, before any receipt query, has its own setting; the interval applies between
  // queries. With two unfinished answers the waits are 2500, 1500 and 1500, and the four attempts
  // are not used up.
  nfe->Configuracoes().WebServices().AguardarConsultaRet = 2500;
  nfe->Configuracoes().WebServices().setIntervaloTentativas(1500);
  nfe->Configuracoes().WebServices().setTentativas(4);

  // Enviar gives true although one document of the batch was rejected, so the outcome of each
  // document has to be read from its own cStat.
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("42"), false));
  NotaFiscal& a = nfe->NotasFiscais().Items(0);
  EXPECT_EQ(a.cStat(), 100);
  EXPECT_EQ(kvtest::ErrosEsquema(a.XMLOriginal(), QStringLiteral("procNFe_v4.00.xsd")), QStringList());
  EXPECT_EQ(b.cStat(), 539);
  // A rejected document is not wrapped with its protocol, neither in memory nor on disk.
  EXPECT_FALSE(b.XMLOriginal().contains(QLatin1String("nfeProc")));
  EXPECT_FALSE(lerArquivo(b.CalcularNomeArquivoCompleto()).contains("nfeProc"));
  EXPECT_TRUE(lerArquivo(a.CalcularNomeArquivoCompleto()).contains("nfeProc"));

  TNFeRetRecepcao& ret = nfe->WebServices().Retorno();
  // The message names only the documents not confirmed, one per CR LF line, as number, code and
  // reason.
  EXPECT_EQ(ret.Msg(), QStringLiteral("Nota(s) não confirmadas:\r\n602->539-Rejeição: motivo 539\r\n"));
  EXPECT_EQ(ret.ChaveNFe(), a.NumID());
  EXPECT_EQ(ret.Consultas(), 3);
  EXPECT_EQ(sefaz.consultasRecibo(), 3);
  EXPECT_EQ(esperas, (std::vector<int>{2500, 1500, 1500}));
  EXPECT_EQ(kvtest::ErrosEsquema(QString::fromUtf8(sefaz.ultimoLote()), QStringLiteral("enviNFe_v4.00.xsd")),
            QStringList());
  // The batch number is the one given to Enviar, and indSinc 0 asks for the answer through a
  // receipt.
  EXPECT_TRUE(sefaz.ultimoLote().contains("<idLote>42</idLote><indSinc>0</indSinc>"));
}

// The server never finishes, so the queries stop at the configured attempts plus one: 3 attempts
// give 4 queries. The batch then ends in an error.
TEST_F(LoteHttps, ReciboQueNuncaTerminaDaTentativasMaisUmaConsulta) {
  nova(false, 611);
  SefazTeste::CenarioLote c;
  c.processando = 100;
  sefaz.cenario(c);
  nfe->Configuracoes().WebServices().setTentativas(3);
  nfe->Configuracoes().WebServices().setIntervaloTentativas(10);  // never below a second
  EXPECT_EQ(mensagem([&] { nfe->Enviar(QStringLiteral("1"), false); }), QStringLiteral("Lote em processamento"));
  EXPECT_EQ(sefaz.consultasRecibo(), 4);
  // The first wait is 0 as this test sets none, then comes one wait before each of the three
  // further queries. The 10 ms asked for are raised to 1000.
  EXPECT_EQ(esperas, (std::vector<int>{0, 1000, 1000, 1000}));
  // The error must not leave the component marked as busy.
  EXPECT_EQ(nfe->Status(), stIdle);
}

// The last argument of Enviar asks for the zipped form, which changes both the SOAP action and the
// element that carries the batch.
TEST_F(LoteHttps, LoteZipadoViajaComoGzipEmBase64) {
  nova(false, 621);
  nova(false, 622);
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("7"), false, false, true));
  const auto pedidos = sefaz.pedidos();
  ASSERT_GE(pedidos.size(), 1u);
  EXPECT_EQ(SefazTeste::acao(pedidos[0]),
            "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLoteZIP");
  const QString corpo = QString::fromUtf8(pedidos[0].corpo);
  // Starts after the first '>' that follows the element's name, so any attributes in the opening
  // tag are stepped over and only the Base64 text is cut out.
  const qsizetype abre = corpo.indexOf(QLatin1Char('>'), corpo.indexOf(QLatin1String("<nfeDadosMsgZip"))) + 1;
  const QString b64 = corpo.mid(abre, corpo.indexOf(QLatin1String("</nfeDadosMsgZip>")) - abre);
  ASSERT_FALSE(b64.isEmpty());
  const QByteArray gz = QByteArray::fromBase64(b64.toLatin1());
  // A gzip header takes 10 bytes, and the checks below index up to byte 9.
  ASSERT_GT(gz.size(), 10);
  // The bytes 1f 8b open every gzip stream.
  EXPECT_EQ(quint8(gz[0]), 0x1f);
  EXPECT_EQ(quint8(gz[1]), 0x8b);
  EXPECT_EQ(quint8(gz[3]), 0);    // no file name
  EXPECT_EQ(quint8(gz[9]), 255);  // operating system unknown
  const QByteArray envi = arqzip::DescompactarGZip(gz);
  // What was zipped is the whole batch with its XML declaration, and it must satisfy the same
  // schema as a plain one.
  EXPECT_TRUE(envi.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><enviNFe"));
  EXPECT_EQ(envi.count("<NFe xmlns"), 2);
  EXPECT_EQ(kvtest::ErrosEsquema(QString::fromUtf8(envi), QStringLiteral("enviNFe_v4.00.xsd")), QStringList());
  EXPECT_TRUE(nfe->NotasFiscais().Items(1).Confirmada());
}

// Each case breaks one rule that is checked before sending: the batch size of either model, the
// environment, and a batch with no document.
TEST_F(LoteHttps, RecusasAntesDeEnviar) {
  const struct {
    const char* nome;
    bool nfce;
    int documentos;
    bool producao;
    const char* trecho;
  } casos[] = {
      {"duas NFC-e", true, 2, false, "ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: 2"},
      {"51 NF-e", false, 51, false, "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"},
      {"ambiente", false, 1, true, "Ambiente do XML (tpAmb) é diferente do configurado no Componente"},
      {"nenhuma", false, 0, false, "ERRO: Nenhuma NF-e adicionada ao Lote"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Each case starts from a new component with no documents. Otherwise the two of the first case
    // would add to the 51 of the second and the counts in the messages would be wrong.
    componente(caso.nfce);
    for (int i = 0; i < caso.documentos; ++i) {
      NotaFiscal& n = nova(caso.nfce, 700 + i);
      // Only the document is moved to production; the component keeps its own environment, and the
      // difference is what gets refused.
      if (caso.producao) n.NFe().Ide.tpAmb = dfe::taProducao;
    }
    EXPECT_TRUE(mensagem([&] { nfe->Enviar(QStringLiteral("1"), false); }).contains(QString::fromUtf8(caso.trecho)));
  }
  // Checked after all the cases, this shows that none of the refusals let a request out to either
  // server.
  EXPECT_TRUE(sefaz.pedidos().empty());
  EXPECT_TRUE(nfce.pedidos().empty());
}

// The first document's answer carries a digest that is not its own. That document must stay
// without a protocol, while the two after it are still completed and saved.
TEST_F(LoteHttps, DigestQueNaoConfereNaoTiraOsProtocolosDasOutras) {
  NotaFiscal& a = nova(false, 801);
  nova(false, 802);
  nova(false, 803);
  nfe->NotasFiscais().Assinar();
  SefazTeste::CenarioLote c;
  c.digValChave[a.NumID()] = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  sefaz.cenario(c);
  // Enviar does end in an error, yet the error does not undo or stop the work on the other
  // documents. A caller that catches it still has to look at each document.
  const QString msg = mensagem([&] { nfe->Enviar(QStringLiteral("1"), false); });
  EXPECT_EQ(msg, QStringLiteral("DigestValue do documento ") + a.NumID() + QStringLiteral(" não confere."));
  // A protocol whose digest does not match is not taken over: cStat stays at 0, as before sending.
  EXPECT_EQ(a.cStat(), 0);
  EXPECT_FALSE(a.XMLOriginal().contains(QLatin1String("nfeProc")));
  for (int i : {1, 2}) {
    NotaFiscal& n = nfe->NotasFiscais().Items(i);
    EXPECT_EQ(n.cStat(), 100) << i;
    EXPECT_TRUE(n.XMLOriginal().contains(QLatin1String("<nfeProc"))) << i;
    EXPECT_TRUE(QFile::exists(n.CalcularNomeArquivoCompleto())) << i;
  }
}

// Runs the same batch with saving on and off. The protocol reaches the document in memory either
// way; only the file depends on the setting.
TEST_F(LoteHttps, SalvarApenasProcessadasESemSalvar) {
  for (bool salvar : {true, false}) {
    SCOPED_TRACE(salvar);
    componente(false);
    nfe->Configuracoes().Arquivos().Salvar = salvar;
    nfe->Configuracoes().Arquivos().SalvarApenasNFeProcessadas = true;
    // Each pass uses its own numbers, so neither the server's record nor the files of the first
    // pass can bear on the second.
    NotaFiscal& a = nova(false, salvar ? 811 : 821);
    NotaFiscal& b = nova(false, salvar ? 812 : 822);
    nfe->NotasFiscais().Assinar();
    SefazTeste::CenarioLote c;
    c.cStatChave[b.NumID()] = 225;
    sefaz.cenario(c);
    ASSERT_TRUE(nfe->Enviar(QStringLiteral("1"), false));
    EXPECT_TRUE(a.XMLOriginal().contains(QLatin1String("<nfeProc")));
    // With saving off there is no nfeProc to find and the result is false, so the expected value
    // is the setting itself.
    EXPECT_EQ(lerArquivo(a.CalcularNomeArquivoCompleto()).contains("nfeProc"), salvar);
    EXPECT_FALSE(lerArquivo(b.CalcularNomeArquivoCompleto()).contains("nfeProc"));
  }
}

TEST_F(LoteHttps, DuplicidadeDepoisConsultaFazONfeProc) {
  NotaFiscal& n = nova(false, 901);
  n.Assinar();
  // The signed text is taken before sending, because the second terminal must load the same
  // document with the same key.
  const QString assinado = n.XMLAssinado();
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("1"), false));

  // A second terminal that never got the answer sends the same document.
  componente(false);
  // The second component writes no files, so what follows is judged on the document in memory.
  nfe->Configuracoes().Arquivos().Salvar = false;
  ASSERT_TRUE(nfe->NotasFiscais().LoadFromString(assinado));
  NotaFiscal& outra = nfe->NotasFiscais().Items(0);
  // The duplicate is reported as an error and does not count as a confirmation, even though the
  // server does hold an authorisation for this key.
  EXPECT_TRUE(mensagem([&] { nfe->Enviar(QStringLiteral("2"), false); }).contains(QStringLiteral("Duplicidade")));
  EXPECT_FALSE(outra.Confirmada());

  ASSERT_TRUE(nfe->Consultar());
  EXPECT_EQ(outra.cStat(), 100);
  EXPECT_EQ(nfe->WebServices().Consulta().cStat(), 100);
  EXPECT_EQ(kvtest::ErrosEsquema(outra.XMLOriginal(), QStringLiteral("procNFe_v4.00.xsd")), QStringList());
  // The server's protocol is found unaltered in the text, so it is embedded as received.
  EXPECT_TRUE(outra.XMLOriginal().contains(QString::fromUtf8(sefaz.protocolo(outra.NumID()))));
  // The query adds the protocol around the document that was loaded; it does not sign or write it
  // again.
  EXPECT_EQ(elementoNFe(outra.XMLOriginal()), elementoNFe(assinado));
}

// The server holds its answer until the client gives up, and the later query brings the
// authorisation that was lost.
TEST_F(LoteHttps, EnvioParadoDepoisConsultaRecupera) {
  NotaFiscal& n = nova(false, 911);
  SefazTeste::CenarioLote c;
  c.segurar = true;
  sefaz.cenario(c);
  nfe->Configuracoes().WebServices().setTimeOut(1000);
  // Only the presence of an error is checked, not its wording.
  EXPECT_FALSE(mensagem([&] { nfe->Enviar(QStringLiteral("1"), false); }).isEmpty());
  EXPECT_EQ(n.cStat(), 0);
  // An empty scenario lifts the hold, so the query that follows is answered.
  sefaz.cenario({});
  nfe->Configuracoes().WebServices().setTimeOut(60000);  // the query is answered: no time-out here
  ASSERT_TRUE(nfe->Consultar());
  EXPECT_EQ(n.cStat(), 100);
  EXPECT_TRUE(n.XMLOriginal().contains(QLatin1String("<nfeProc")));
  EXPECT_TRUE(QFile::exists(n.CalcularNomeArquivoCompleto()));
}

TEST_F(LoteHttps, NFCeOffLineCarregadaDoArquivoEEnviadaDepois) {
  componente(true);
  NotaFiscal& n = nova(true, 921);
  // The contingency data are set before signing because the signature covers them; a later change
  // would break the digest.
  n.NFe().Ide.tpEmis = dfe::teOffLine;
  n.NFe().Ide.dhCont = n.NFe().Ide.dEmi;
  n.NFe().Ide.xJust = QStringLiteral("Sem comunicação com a SEFAZ no momento da venda");
  n.Assinar();
  ASSERT_TRUE(n.GravarXML());
  // The path and the signed text are kept as strings, since the next call replaces the component
  // and n is not to be used after it.
  const QString arquivo = n.NomeArq();
  const QString assinado = n.XMLAssinado();

  componente(true);
  ASSERT_TRUE(nfe->NotasFiscais().LoadFromFile(arquivo));
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("3"), false));
  NotaFiscal& depois = nfe->NotasFiscais().Items(0);
  EXPECT_EQ(depois.cStat(), 100);
  EXPECT_EQ(elementoNFe(depois.XMLOriginal()), elementoNFe(assinado));
  // The file the document was loaded from is the one that ends up holding the nfeProc.
  EXPECT_EQ(QString::fromUtf8(lerArquivo(arquivo)), depois.XMLOriginal());
}

// A denial differs from a rejection: it comes with a protocol that the document keeps, yet the
// document counts neither as authorised nor as cancelled.
TEST_F(LoteHttps, DenegacaoFicaComoProtocoloDeUsoDenegado) {
  NotaFiscal& n = nova(false, 931);
  n.Assinar();
  SefazTeste::CenarioLote c;
  c.cStatChave[n.NumID()] = 302;
  sefaz.cenario(c);
  nfe->Enviar(QStringLiteral("1"), false);
  EXPECT_EQ(n.cStat(), 302);
  EXPECT_EQ(n.Msg(), QStringLiteral("Uso Denegado: Irregularidade fiscal do destinatário"));
  EXPECT_FALSE(n.Cancelada());
  // The denial is the document's fiscal record: kept as its nfeProc.
  EXPECT_TRUE(n.XMLOriginal().contains(QLatin1String("<cStat>302</cStat>")));
}

// Both the component's form of emission and the document's tpEmis select the contingency. The two
// paths recorded show that the batch and its receipt query went to the contingency addresses.
TEST_F(LoteHttps, ContingenciaSVCANVaiAoAutorizadorDeContingencia) {
  sefaz.autorizacao("/svc-an/NFeAutorizacao4", "/svc-an/NFeRetAutorizacao4", "/sp/NFeConsultaProtocolo4");
  nfe->Configuracoes().Geral().FormaEmissao = dfe::teSVCAN;
  NotaFiscal& n = nova(false, 941);
  n.NFe().Ide.tpEmis = dfe::teSVCAN;
  n.NFe().Ide.dhCont = n.NFe().Ide.dEmi;
  n.NFe().Ide.xJust = QStringLiteral("Autorizador do estado fora do ar desde cedo");
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("1"), false));
  EXPECT_EQ(n.cStat(), 100);
  const auto pedidos = sefaz.pedidos();
  // One request for the batch and one for its receipt, with none sent to the state's own
  // addresses.
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].caminho, "/svc-an/NFeAutorizacao4");
  EXPECT_EQ(pedidos[1].caminho, "/svc-an/NFeRetAutorizacao4");
}

// The document is authorised first and then cancelled on the server alone. The query reports the
// cancellation either way, while the setting decides whether the loaded document takes it over.
TEST_F(LoteHttps, ConsultaDeChaveCanceladaConformeAtualizarXMLCancelado) {
  for (bool atualizar : {false, true}) {
    SCOPED_TRACE(atualizar);
    componente(false);
    NotaFiscal& n = nova(false, atualizar ? 951 : 952);
    ASSERT_TRUE(nfe->Enviar(QStringLiteral("1"), false));
    const QString autorizado = n.XMLOriginal();
    sefaz.situacao(n.NumID(), SefazTeste::Situacao::CanceladaInfCanc);
    nfe->Configuracoes().Geral().AtualizarXMLCancelado = atualizar;
    ASSERT_TRUE(nfe->Consultar());
    // These checks stand outside the branch: the service's own result does not depend on the
    // setting.
    TNFeConsulta& q = nfe->WebServices().Consulta();
    EXPECT_EQ(q.cStat(), 101);
    EXPECT_EQ(q.Protocolo(), QStringLiteral("135269999000001"));
    EXPECT_EQ(q.retCancNFe().cStat, 101);
    if (atualizar) {
      EXPECT_EQ(n.cStat(), 101);
      EXPECT_EQ(n.NFe().procNFe.nProt, QStringLiteral("135269999000001"));
      EXPECT_TRUE(n.Cancelada());
    } else {
      // The authorisation protocol stands; the document stays its nfeProc.
      EXPECT_EQ(n.cStat(), 100);
      EXPECT_EQ(elementoNFe(n.XMLOriginal()), elementoNFe(autorizado));
      EXPECT_TRUE(n.XMLOriginal().contains(QLatin1String("<nfeProc")));
    }
  }
}

// A key the server does not know makes Executar false with code 217, while Consultar returns true
// for the same answer. A caller of Consultar must therefore read cStat to know the outcome.
TEST_F(LoteHttps, ChaveQueASefazNaoTemDaFalso) {
  NotaFiscal& n = nova(false, 961);
  n.Assinar();
  TNFeConsulta& q = nfe->WebServices().Consulta();
  q.setNFeChave(n.NumID());
  EXPECT_FALSE(q.Executar());
  EXPECT_EQ(q.cStat(), 217);
  EXPECT_EQ(q.Msg(), QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ"));
  EXPECT_EQ(n.cStat(), 0);
  // Consultar does not look at the query's own result.
  EXPECT_TRUE(nfe->Consultar());
}

TEST_F(LoteHttps, CancelamentoPorEventoComRetNFeDFeEEventosExtraidos) {
  NotaFiscal& n = nova(false, 971);
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("1"), false));
  const QString chave = n.NumID();
  sefaz.situacao(chave, SefazTeste::Situacao::CanceladaEvento);

  // With the document loaded: the combined file and the event file.
  TNFeConsulta& q = nfe->WebServices().Consulta();
  nfe->Configuracoes().Geral().AtualizarXMLCancelado = false;
  q.setNFeChave(chave);
  // Asks for each event of the answer to be written to a file of its own, whose paths are then
  // listed in ArquivosEventos.
  q.ExtrairEventos = true;
  ASSERT_TRUE(q.Executar());
  EXPECT_EQ(q.cStat(), 101);
  // The cancellation event's protocol, not the authorisation's.
  EXPECT_EQ(q.Protocolo(), QStringLiteral("135269999000002"));
  EXPECT_EQ(q.procEventoNFe().Count(), 1);
  EXPECT_TRUE(q.RetNFeDFe().startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe")));
  EXPECT_EQ(arquivosEm(pasta.path(), chave + QStringLiteral("-NFeDFe.xml")).size(), 1)
      << arquivosEm(pasta.path(), QStringLiteral("*")).join(QLatin1Char(' ')).toStdString();
  ASSERT_EQ(q.ArquivosEventos().size(), 1);
  // The name is built from the event type 110111, the document's key and the two-digit sequence
  // number 01.
  EXPECT_TRUE(q.ArquivosEventos()[0].endsWith(QStringLiteral("110111") + chave + QStringLiteral("01-procEventoNFe.xml")));
  const QString evento = QString::fromUtf8(lerArquivo(q.ArquivosEventos()[0]));
  EXPECT_TRUE(evento.contains(QStringLiteral("<tpEvento>110111</tpEvento>")));

  // With no document loaded: the events alone.
  componente(false);
  // Given a key, Consultar needs no loaded document, and it does not add one to the list either.
  // The second argument asks for the events.
  ASSERT_TRUE(nfe->Consultar(chave, true));
  EXPECT_EQ(nfe->WebServices().Consulta().ArquivosEventos().size(), 1);
  EXPECT_EQ(nfe->NotasFiscais().Count(), 0);
  // The authorisation protocol stays readable at 100 beside the cancellation event.
  EXPECT_EQ(nfe->WebServices().Consulta().protNFe().cStat, 100);
}

TEST_F(LoteHttps, ConsultarSemNadaCarregadoNemChave) {
  EXPECT_EQ(mensagem([&] { nfe->Consultar(); }),
            QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
  TNFeConsulta& q = nfe->WebServices().Consulta();
  // The setter itself refuses a malformed key, and the property stays empty rather than keeping
  // the bad value.
  EXPECT_EQ(mensagem([&] { q.setNFeChave(QStringLiteral("35.12")); }), QStringLiteral("Chave \"35.12\" inválida."));
  EXPECT_TRUE(q.NFeChave().isEmpty());
}

// The caller supplies address, SOAP action and XML, so a service can be reached without a class of
// its own. A status query serves as the example.
TEST_F(LoteHttps, EnvioGenericoLevaOXMLComoEstaETomaQualquerCorpo) {
  sefaz.status("/sp/NFeStatusServico4");
  TNFeEnvioWebService& e = nfe->WebServices().EnvioWebService();
  e.URLEnvio = sefaz.endereco() + QStringLiteral("/sp/NFeStatusServico4");
  e.SoapActionEnvio = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");
  e.XMLEnvio = QStringLiteral(
      "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
      "<xServ>STATUS</xServ></consStatServ>");
  ASSERT_TRUE(e.Executar()) << e.Msg().toStdString();
  EXPECT_EQ(e.Versao(), QStringLiteral("4.00"));
  EXPECT_TRUE(e.RetWS().contains(QLatin1String("retConsStatServ")));
  const auto pedidos = sefaz.pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  // The XML travels inside the envelope byte for byte.
  EXPECT_TRUE(pedidos[0].corpo.contains(e.XMLEnvio.toUtf8()));
}

}  // namespace

namespace {

// Fifty documents are still within the limit on their number, so it is the size that gets refused.
// The notes alone add 50 times 5000, or 250,000 characters, and the rest of the documents takes
// the batch past 500 Kbytes.
TEST_F(LoteHttps, LoteAcimaDe500KbytesRecusadoAntesDeEnviar) {
  for (int i = 0; i < 50; ++i) {
    NotaFiscal& n = nova(false, 1000 + i);
    n.NFe().InfAdic.infCpl = QString(5000, QLatin1Char('A' + i % 26));
  }
  const QString msg = mensagem([&] { nfe->Enviar(QStringLiteral("1"), false); });
  EXPECT_TRUE(msg.startsWith(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: "))) << msg.toStdString();
  EXPECT_TRUE(msg.endsWith(QStringLiteral(" Kbytes")));
  EXPECT_TRUE(sefaz.pedidos().empty());
  // Zipped, the same batch fits.
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("2"), false, false, true));
  // The last of the fifty is confirmed, so the earlier refusal left the documents fit to be sent
  // again.
  EXPECT_TRUE(nfe->NotasFiscais().Items(49).Confirmada());
}

}  // namespace

namespace {

// The receipt service only reports what the server answers. Unlike the query made while sending,
// it does not pass the protocols on to the loaded documents.
TEST_F(LoteHttps, ReciboConsultadoSozinhoNaoMexeNosDocumentos) {
  NotaFiscal& n = nova(false, 1101);
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("1"), false));
  const QString recibo = nfe->WebServices().Enviar().Recibo();
  ASSERT_EQ(recibo.size(), 15);
  // The code is put back to 0 on purpose: had the receipt query written to the document, the 100
  // would come back.
  n.NFe().procNFe.cStat = 0;

  TNFeRecibo& r = nfe->WebServices().Recibo();
  r.setRecibo(recibo);
  ASSERT_TRUE(r.Executar()) << r.Msg().toStdString();
  EXPECT_EQ(r.cStat(), 104);
  ASSERT_EQ(r.NFeRetorno().ProtDFe.size(), 1u);
  EXPECT_EQ(r.NFeRetorno().ProtDFe[0].chDFe, n.NumID());
  EXPECT_EQ(n.cStat(), 0);

  // A receipt the server never issued makes Executar false, with its own code.
  r.setRecibo(QStringLiteral("351000000009999"));
  EXPECT_FALSE(r.Executar());
  EXPECT_EQ(r.cStat(), 106);
}

// Joins the two texts without any component or server. The result is empty if either part is
// missing or the document has no namespace, and the document's XML declaration is dropped, since
// it may not stand inside another element.
TEST(ProcDFe, EmbrulhaODocumentoESeuProtocolo) {
  const QString nfe = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"/>"
      "</NFe>");
  const QString prot = QStringLiteral("<protNFe versao=\"4.00\"><infProt/></protNFe>");
  const struct {
    const char* nome;
    QString documento, protocolo, esperado;
  } casos[] = {
      {"os dois", nfe, prot,
       QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe xmlns=\"http://www."
                      "portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"/></NFe>") +
           prot + QStringLiteral("</nfeProc>")},
      {"sem protocolo", nfe, QString(), QString()},
      {"sem documento", QString(), prot, QString()},
      {"documento sem namespace", QStringLiteral("<NFe><infNFe/></NFe>"), prot, QString()},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TProcDFe p(QStringLiteral("4.00"), QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\""), QStringLiteral("NFe"));
    p.XML_DFe = caso.documento;
    p.XML_prot = caso.protocolo;
    EXPECT_EQ(p.GerarXML(), caso.esperado);
    // Assign copies the texts but not the version: the copy was made as 3.10 and stays so.
    TProcDFe copia(QStringLiteral("3.10"), QString(), QStringLiteral("NFe"));
    copia.Assign(p);
    EXPECT_EQ(copia.XML_prot, p.XML_prot);
    EXPECT_EQ(copia.Versao(), QStringLiteral("3.10"));
  }
}

}  // namespace
