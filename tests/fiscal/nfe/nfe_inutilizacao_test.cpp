// Number-range voiding: the identifier and the request by a table, the
// signed request over HTTPS against the SEFAZ stand-in (schemas by libxml2
// and xmllint, the signature by xmlsec1), the ProcInutNFe kept for 102 and
// 563, nothing kept for another refusal, the refusals before anything is
// sent, and a saved voiding read back.
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "apoio_servicos_sefaz.h"
#include "fiscal/nfe/InutNFe.h"

using namespace vvnNFe;
using kvtest::mensagem;
using kvtest::SefazTeste;

namespace {

// Digits only, with valid check digits: the refusal table at the end of this suite's refusals
// changes just the last digit of each to get a number that is turned down.
const QString kCNPJ = QStringLiteral("11222333000181");
const QString kCPF = QStringLiteral("52998224725");
// 37 characters with no blanks around it, well over the minimum of 15, so it can also be compared
// as is with what the service keeps after trimming.
const QString kJust = QStringLiteral("Numeracao pulada por falha do sistema");

// ------------------------------------------------------------------ the identifier

struct CasoID {
  const char* nome;
  int cUF, ano;
  // Issuer's number as the caller gives it, with or without punctuation, CNPJ or CPF.
  const char* numero;
  int modelo, serie, ini, fin;
  // Whole identifier: the letters ID and 41 digits, made of state 2, year 2, issuer 14, model 2,
  // series 3, first number 9 and last number 9. For the first row that is 35, 24, 11222333000181,
  // 65, 001, 000000010, 000000012.
  const char* id;
  // Kept apart from the identifier because the two can differ: year 12026 is written as 10026 in
  // the ano element but enters the identifier as 02.
  const char* anoXml;
  const char* emitente;  // the issuer's element as written
};

class IdentificadorInutilizacao : public ::testing::TestWithParam<CasoID> {};

// Fills a request by hand, without component or signature, and checks that identifier, file name
// and XML agree with one another.
TEST_P(IdentificadorInutilizacao, MontaIdERequisicao) {
  const CasoID& c = GetParam();
  TinutNFe inut;
  inut.tpAmb = dfe::taHomologacao;
  inut.cUF = c.cUF;
  inut.ano = c.ano;
  inut.CNPJ = QString::fromLatin1(c.numero);
  inut.modelo = c.modelo;
  inut.serie = c.serie;
  inut.nNFIni = c.ini;
  inut.nNFFin = c.fin;
  inut.xJust = kJust;
  inut.Versao = QStringLiteral("4.00");
  // Must run before ID is read: nothing here assigns ID, it is GerarXML that builds it from the
  // fields.
  const QString xml = inut.GerarXML();
  EXPECT_EQ(inut.ID, QString::fromLatin1(c.id));
  // The file name takes the 41 digits without the leading ID letters.
  EXPECT_EQ(inut.ObterNomeArquivo(), QString::fromLatin1(c.id).mid(2) + QStringLiteral("-ped-inu.xml"));
  EXPECT_TRUE(xml.contains(QStringLiteral("<infInut Id=\"") + QString::fromLatin1(c.id) + QStringLiteral("\">")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<ano>") + QString::fromLatin1(c.anoXml) + QStringLiteral("</ano>"))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QString::fromLatin1(c.emitente))) << xml.toStdString();
}

// A four-digit year loses 2000 (2024 gives 24) and a two-digit one stays. A CPF is filled with
// zeros on the left to 14 digits, so 52998224725 enters as 00052998224725; it gets a CPF element
// only for state 51, and a CNPJ element elsewhere. In the last row each part is too wide and is
// cut to its width: series 4567 gives 456, 1234567890 gives 123456789, and the 15-digit issuer
// loses its last digit in the identifier but keeps it in its element.
INSTANTIATE_TEST_SUITE_P(
    Tabela, IdentificadorInutilizacao,
    ::testing::Values(
        CasoID{"AnoQuatroDigitos", 35, 2024, "11.222.333/0001-81", 65, 1, 10, 12,
               "ID35241122233300018165001000000010000000012", "24", "<CNPJ>11222333000181</CNPJ>"},
        CasoID{"AnoDoisDigitos", 35, 24, "11222333000181", 65, 1, 10, 12,
               "ID35241122233300018165001000000010000000012", "24", "<CNPJ>11222333000181</CNPJ>"},
        CasoID{"CPFDeMatoGrosso", 51, 2026, "529.982.247-25", 55, 3, 1, 1,
               "ID51260005299822472555003000000001000000001", "26", "<CPF>52998224725</CPF>"},
        CasoID{"CPFForaDeMatoGrossoVaiComoCNPJ", 35, 2026, "52998224725", 55, 3, 1, 1,
               "ID35260005299822472555003000000001000000001", "26", "<CNPJ>52998224725</CNPJ>"},
        CasoID{"NumerosMaioresQueALarguraGuardamOsPrimeiros", 123, 12026, "112223330001819", 123, 4567, 1234567890,
               2147483647, "ID12021122233300018112456123456789214748364", "10026", "<CNPJ>112223330001819</CNPJ>"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// Builds a request that was neither signed nor read from a file, to check the escaping of free
// text and that no signature element appears by itself.
TEST(RequisicaoInutilizacao, JustificativaEscapadaEAssinaturaLidaVoltaAoFim) {
  TinutNFe inut;
  inut.cUF = 35;
  inut.ano = 26;
  inut.CNPJ = kCNPJ;
  inut.modelo = 55;
  inut.serie = 1;
  // A single number is voided as a range whose two ends are equal.
  inut.nNFIni = inut.nNFFin = 7;
  inut.xJust = QStringLiteral("Falha <grave> & repetida no PDV");
  inut.Versao = QStringLiteral("4.00");
  const QString xml = inut.GerarXML();
  // The closing tags are part of the expected text, which proves that xJust is the last field and
  // that nothing follows infInut.
  EXPECT_TRUE(xml.contains(QStringLiteral("<xJust>Falha &lt;grave&gt; &amp; repetida no PDV</xJust></infInut></inutNFe>")))
      << xml.toStdString();
  EXPECT_FALSE(xml.contains(QStringLiteral("Signature")));
  // Unsigned, the request lacks only its signature.
  const QStringList erros = kvtest::ErrosEsquema(xml, QStringLiteral("inutNFe_v4.00.xsd"));
  // Exactly one error is allowed, so a second defect in the fields, including those left at their
  // defaults such as tpAmb, would fail here instead of hiding behind the absent signature.
  ASSERT_EQ(erros.size(), 1) << erros.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(erros.first().contains(QStringLiteral("Signature")));
}

// ------------------------------------------------------------------ over HTTPS

class InutilizacaoHttps : public kvtest::ServicosSefazHttps {
 protected:
  // Gives the path only when exactly one procInutNFe lies below the inu folder. An empty result
  // therefore means none or several, so tests that need the file assert it is not empty first.
  QString procSalvo() {
    const QStringList arquivos = kvtest::ArquivosAbaixo(pasta.filePath(QStringLiteral("inu")), QStringLiteral("*-procInutNFe.xml"));
    return arquivos.size() == 1 ? arquivos.first() : QString();
  }
  // Takes the inutNFe element out of the last request the fixture's server received, or an empty
  // string when none arrived. It does not see requests sent to another server, such as the local
  // one in the next test.
  QString pedidoEnviado() {
    const auto pedidos = sefaz.pedidos();
    return pedidos.empty() ? QString() : kvtest::ElementoDoPedido(pedidos.back().corpo, QStringLiteral("inutNFe"));
  }
  // An empty string means the signature over infInut verified; otherwise the text holds the
  // errors. The test authority's certificate is the trust anchor.
  QString xmlsec(const QString& xml) {
    return kvtest::ErrosXmlsec(xml, QStringLiteral("infInut"), kvtest::ServidorHttpsLocal::autoridade().certificado);
  }
};

TEST_F(InutilizacaoHttps, AprovadaAssinaValidaEGuardaProcInutNFePelaRegraDoCNPJ) {
  for (const bool porCNPJ : {false, true}) {
    SCOPED_TRACE(porCNPJ ? "separada por CNPJ" : "sem pasta do CNPJ");
    // A new server in each pass keeps the count of requests at one; a shared one would still hold
    // the request of the first pass.
    SefazTeste local;
    local.inutilizacao("/sp/NFeInutilizacao4", 102);
    // The service table must point at this pass's server. Separate file names here, and separate
    // folders below, keep one pass from reading what the other left.
    tabela = kvtest::GravarTabelaServicosTeste(
        kvtest::pastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data")) + QStringLiteral("/servicos_inut_cad_csc_teste.ini"),
        pasta.filePath(porCNPJ ? QStringLiteral("s2.ini") : QStringLiteral("s1.ini")), local.endereco());
    componente(moNFe, QStringLiteral("SP"));
    nfe->Configuracoes().Arquivos().PathInu = pasta.filePath(porCNPJ ? QStringLiteral("inu-cnpj") : QStringLiteral("inu-geral"));
    nfe->Configuracoes().Arquivos().SepararPorCNPJ = porCNPJ;

    // The punctuation and the outer blanks are deliberate: the checks below expect digits only in
    // the identifier and a trimmed justification.
    ASSERT_TRUE(nfe->Inutilizar(QStringLiteral("11.222.333/0001-81"), QStringLiteral("   ") + kJust + QStringLiteral("  "),
                                2026, 1, 20, 25));
    TNFeInutilizacao& inu = ws().Inutilizacao();
    EXPECT_EQ(inu.cStat(), 102);
    EXPECT_EQ(inu.ID(), QStringLiteral("ID35261122233300018155001000000020000000025"));
    EXPECT_FALSE(inu.Protocolo().isEmpty());
    EXPECT_EQ(inu.Justificativa(), kJust);

    const auto pedidos = local.pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(SefazTeste::acao(pedidos[0]), "http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4/nfeInutilizacaoNF");
    const QString pedido = kvtest::ElementoDoPedido(pedidos[0].corpo, QStringLiteral("inutNFe"));
    // Two independent validators read the same text, and both must stay silent: one returns an
    // empty list, the other an empty string.
    EXPECT_EQ(kvtest::ErrosEsquema(pedido, QStringLiteral("inutNFe_v4.00.xsd")), QStringList());
    EXPECT_EQ(kvtest::ErrosXmllint(pedido, QStringLiteral("inutNFe_v4.00.xsd")), QString());
    EXPECT_EQ(xmlsec(pedido), QString());
    EXPECT_TRUE(pedido.contains(QStringLiteral("<ano>26</ano><CNPJ>11222333000181</CNPJ><mod>55</mod>")));

    const QString proc = inu.XML_ProcInutNFe();
    EXPECT_EQ(kvtest::ErrosEsquema(proc, QStringLiteral("procInutNFe_v4.00.xsd")), QStringList());
    EXPECT_EQ(kvtest::ErrosXmllint(proc, QStringLiteral("procInutNFe_v4.00.xsd")), QString());
    EXPECT_EQ(xmlsec(proc), QString());

    // The folder is asked of the configuration with the CNPJ only in the pass that separates by
    // it. The next checks then prove that the file went there and that the CNPJ appears in the
    // path in that pass alone.
    const QString esperado = QDir(nfe->Configuracoes().Arquivos().GetPathInu(porCNPJ ? kCNPJ : QString()))
                                 .filePath(QStringLiteral("35261122233300018155001000000020000000025-procInutNFe.xml"));
    EXPECT_EQ(QFileInfo(inu.NomeArquivo()).absoluteFilePath(), QFileInfo(esperado).absoluteFilePath());
    EXPECT_EQ(QFileInfo(esperado).absolutePath().contains(kCNPJ), porCNPJ);
    // Disk and memory must hold the same text, since a signed document that changed on its way to
    // the file might no longer verify.
    EXPECT_EQ(QString::fromUtf8(kvtest::LerArquivoTeste(esperado)), proc);
  }
}

// The CPF case end to end: for MT the request carries a CPF element and is checked against the
// state's own schema file. The identifier still has 14 issuer digits, 00052998224725.
TEST_F(InutilizacaoHttps, CPFDeMatoGrossoVaiNoEsquemaDoEstado) {
  sefaz.inutilizacao("/mt/NFeInutilizacao4", 102);
  componente(moNFe, QStringLiteral("MT"));
  ASSERT_TRUE(nfe->Inutilizar(kCPF, kJust, 26, 2, 1, 3));
  const QString pedido = pedidoEnviado();
  EXPECT_TRUE(pedido.contains(QStringLiteral("<CPF>52998224725</CPF>")));
  EXPECT_TRUE(pedido.contains(QStringLiteral("Id=\"ID51260005299822472555002000000001000000003\"")));
  EXPECT_EQ(kvtest::ErrosEsquema(pedido, QStringLiteral("MT_inutNFe_v4.00.xsd")), QStringList());
  EXPECT_EQ(kvtest::ErrosXmllint(pedido, QStringLiteral("MT_inutNFe_v4.00.xsd")), QString());
  EXPECT_EQ(xmlsec(pedido), QString());
  EXPECT_EQ(ws().Inutilizacao().cUF(), 51);
}

// 563 is both a refusal and a reason to keep the document: Inutilizar raises the server's message,
// yet the procInutNFe is already on disk and cStat and the XML can still be read after the
// exception.
TEST_F(InutilizacaoHttps, FaixaJaInutilizadaGuardaEDepoisLevanta) {
  componente(moNFCe, QStringLiteral("SP"));
  sefaz.inutilizacao("/sp-nfce/NFeInutilizacao4", 563);
  const QString erro = mensagem([&] { nfe->Inutilizar(kCNPJ, kJust, 2026, 1, 5, 5); });
  EXPECT_EQ(erro, QStringLiteral("Rejeição: Já existe pedido de Inutilização com a mesma faixa de inutilização"));
  EXPECT_EQ(ws().Inutilizacao().cStat(), 563);
  // Inutilizar takes no model: it follows from the component's setting, so moNFCe gives 65 here
  // where moNFe gave 55.
  EXPECT_TRUE(pedidoEnviado().contains(QStringLiteral("<mod>65</mod>")));
  const QString arquivo = procSalvo();
  ASSERT_FALSE(arquivo.isEmpty());
  EXPECT_EQ(QString::fromUtf8(kvtest::LerArquivoTeste(arquivo)), ws().Inutilizacao().XML_ProcInutNFe());
  EXPECT_EQ(kvtest::ErrosEsquema(ws().Inutilizacao().XML_ProcInutNFe(), QStringLiteral("procInutNFe_v4.00.xsd")), QStringList());
}

TEST_F(InutilizacaoHttps, OutraRecusaNaoGuardaNadaELevanta) {
  sefaz.inutilizacao("/sp/NFeInutilizacao4", 241);
  // The reference is taken before the call and read after it, so Inutilizar has to fill this same
  // service object for the checks to see the result.
  TNFeInutilizacao& inu = ws().Inutilizacao();
  EXPECT_EQ(mensagem([&] { nfe->Inutilizar(kCNPJ, kJust, 2026, 1, 5, 9); }),
            QStringLiteral("Rejeição: Um número da faixa já foi utilizado"));
  EXPECT_EQ(inu.cStat(), 241);
  EXPECT_TRUE(inu.XML_ProcInutNFe().isEmpty());
  EXPECT_EQ(procSalvo(), QString());
  // The service alone says false and keeps its message.
  EXPECT_FALSE(inu.Executar());
  EXPECT_EQ(inu.Msg(), QStringLiteral("Rejeição: Um número da faixa já foi utilizado"));
}

TEST_F(InutilizacaoHttps, ArquivosDaTrocaLevamOsDigitosDoIdentificador) {
  sefaz.inutilizacao("/sp/NFeInutilizacao4", 102);
  nfe->Configuracoes().Geral().Salvar = true;
  ASSERT_TRUE(nfe->Inutilizar(kCNPJ, kJust, 2026, 1, 30, 31));
  const QString salvar = pasta.filePath(QStringLiteral("salvar"));
  // State 35, year 26, the CNPJ, model 55, series 001, then 000000030 and 000000031. Both files of
  // the exchange share these digits and differ only in their suffix.
  const QString prefixo = QStringLiteral("35261122233300018155001000000030000000031");
  EXPECT_TRUE(QFile::exists(QDir(salvar).filePath(prefixo + QStringLiteral("-ped-inu.xml"))));
  EXPECT_TRUE(QFile::exists(QDir(salvar).filePath(prefixo + QStringLiteral("-inu.xml"))));
}

// One refusal: the arguments that vary and the whole message expected. Year, series and range are
// fixed in the test.
struct CasoRecusa {
  const char* nome;
  const char* cnpj;
  int modelo;
  const char* justificativa;
  const char* erro;
};

// WithParamInterface instead of TestWithParam, because the fixture already derives from
// testing::Test and a second Test base would make it ambiguous.
class RecusaAntesDeEnviar : public InutilizacaoHttps, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaAntesDeEnviar, LevantaENadaVaiAoServidor) {
  const CasoRecusa& c = GetParam();
  // Both models get an approving answer, so a request that slipped past the checks would succeed
  // and show up in pedidos instead of failing for some other reason.
  sefaz.inutilizacao("/sp/NFeInutilizacao4", 102);
  sefaz.inutilizacao("/sp-nfce/NFeInutilizacao4", 102);
  const QString erro = mensagem([&] {
    // Goes through Inutiliza, not Inutilizar, because this one takes the model as an argument and
    // so lets a row pass 59.
    ws().Inutiliza(QString::fromUtf8(c.cnpj), QString::fromUtf8(c.justificativa), 2026, c.modelo, 1, 1, 2);
  });
  EXPECT_EQ(erro, QString::fromUtf8(c.erro));
  EXPECT_TRUE(sefaz.pedidos().empty());
  EXPECT_EQ(procSalvo(), QString());
}

// The number is reported stripped of punctuation and always under the label CNPJ, even for a CPF.
// The justification is measured after trimming: four blanks count as empty, and the 18 characters
// of the last row shrink to 14, one short of the minimum.
INSTANTIATE_TEST_SUITE_P(
    Tabela, RecusaAntesDeEnviar,
    ::testing::Values(
        CasoRecusa{"CNPJInvalido", "11.222.333/0001-82", 55, "Numeracao pulada por falha", "CNPJ: 11222333000182, inválido."},
        CasoRecusa{"CPFInvalido", "529.982.247-24", 55, "Numeracao pulada por falha", "CNPJ: 52998224724, inválido."},
        CasoRecusa{"SemNumero", "", 55, "Numeracao pulada por falha", "CNPJ: , inválido."},
        CasoRecusa{"ModeloInvalido", "11222333000181", 59, "Numeracao pulada por falha", "Modelo Inválido: 59"},
        CasoRecusa{"JustificativaVazia", "11222333000181", 55, "    ",
                   "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"},
        CasoRecusa{"Justificativa14EntreBrancos", "11222333000181", 65, "  12345678901234  ",
                   "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 "
                   "caracteres"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// Whether a short justification is stored depends on the log handler: left unhandled, the error is
// raised before the field changes; marked as handled, the setter goes on and stores the text.
TEST_F(InutilizacaoHttps, JustificativaCurtaLevantadaFicaAAnteriorTratadaGuardaAssimMesmo) {
  TNFeInutilizacao& inu = ws().Inutilizacao();
  // Exactly 15 characters once trimmed, the smallest length accepted.
  inu.setJustificativa(QStringLiteral(" 123456789012345 "));
  EXPECT_EQ(inu.Justificativa(), QStringLiteral("123456789012345"));
  EXPECT_FALSE(mensagem([&] { inu.setJustificativa(QStringLiteral("curta")); }).isEmpty());
  EXPECT_EQ(inu.Justificativa(), QStringLiteral("123456789012345"));
  EXPECT_EQ(log.last(), QStringLiteral("ERRO: A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica "
                                       "deve ter no minimo 15 caracteres"));
  tratarLog = true;
  // With the error handled nothing is thrown, and the text is stored trimmed although it has only
  // 5 characters.
  inu.setJustificativa(QStringLiteral("  curta  "));
  EXPECT_EQ(inu.Justificativa(), QStringLiteral("curta"));
}

// Full round trip: void a range, read the kept file into the component's own TinutNFe, compare
// each field, then write the request again.
TEST_F(InutilizacaoHttps, ProcInutNFeSalvoLidoDeVoltaComAssinaturaEResposta) {
  sefaz.inutilizacao("/sp/NFeInutilizacao4", 102);
  ASSERT_TRUE(nfe->Inutilizar(kCNPJ, kJust, 2026, 4, 100, 110));
  const QString arquivo = procSalvo();
  ASSERT_FALSE(arquivo.isEmpty());

  TinutNFe& lida = nfe->InutNFe();
  ASSERT_TRUE(lida.LerXML(arquivo));
  EXPECT_EQ(lida.Versao, QStringLiteral("4.00"));
  EXPECT_EQ(lida.ID, QStringLiteral("ID35261122233300018155004000000100000000110"));
  EXPECT_EQ(lida.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(lida.cUF, 35);
  // Sent as 2026, read back as 26: the XML holds only two digits and reading does not restore the
  // century.
  EXPECT_EQ(lida.ano, 26);
  EXPECT_EQ(lida.CNPJ, kCNPJ);
  EXPECT_EQ(lida.modelo, 55);
  EXPECT_EQ(lida.serie, 4);
  EXPECT_EQ(lida.nNFIni, 100);
  EXPECT_EQ(lida.nNFFin, 110);
  EXPECT_EQ(lida.xJust, kJust);
  EXPECT_FALSE(lida.signature().DigestValue.isEmpty());
  // The signature refers to the signed element by its Id, so the URI is the identifier after a
  // hash sign.
  EXPECT_EQ(lida.signature().URI, QLatin1Char('#') + lida.ID);
  const TRetInutNFe& r = lida.RetInutNFe();
  EXPECT_EQ(r.cStat, 102);
  EXPECT_EQ(r.xMotivo, QStringLiteral("Inutilização de número homologado"));
  EXPECT_EQ(r.nProt, ws().Inutilizacao().Protocolo());
  EXPECT_EQ(r.nNFIni, 100);
  EXPECT_EQ(r.nNFFin, 110);
  EXPECT_EQ(r.xJust, kJust);  // the answer has none: the request's
  EXPECT_EQ(r.dhRecbto.Formatar(QStringLiteral("dd/MM/yyyy HH:mm:ss")), QStringLiteral("19/12/2026 10:00:05"));

  // Written again from what was read, the request still carries a signature
  // that verifies.
  const QString outraVez = lida.GerarXML();
  EXPECT_EQ(xmlsec(outraVez), QString());
  EXPECT_EQ(kvtest::ErrosEsquema(outraVez, QStringLiteral("inutNFe_v4.00.xsd")), QStringList());
}

// A bare inutNFe, with no procInutNFe around it, fills the request but leaves Versao as it was and
// the answer at its defaults, hence cStat 0.
TEST_F(InutilizacaoHttps, InutNFeSozinhoLidoNaoMexeNaVersao) {
  sefaz.inutilizacao("/sp/NFeInutilizacao4", 102);
  ASSERT_TRUE(nfe->Inutilizar(kCNPJ, kJust, 2026, 1, 40, 41));
  const QString pedido = pedidoEnviado();
  ASSERT_FALSE(pedido.isEmpty());
  TinutNFe lida;
  // A marker no document would contain, so any assignment to Versao while reading would show.
  lida.Versao = QStringLiteral("antes");
  ASSERT_TRUE(lida.LerXMLFromString(pedido));
  EXPECT_EQ(lida.Versao, QStringLiteral("antes"));
  EXPECT_EQ(lida.ID, QStringLiteral("ID35261122233300018155001000000040000000041"));
  EXPECT_EQ(lida.nNFIni, 40);
  EXPECT_EQ(lida.RetInutNFe().cStat, 0);
  EXPECT_EQ(lida.XML, pedido);
  // XML cut off in the middle makes the reader return false; it does not raise.
  EXPECT_FALSE(lida.LerXMLFromString(QStringLiteral("<inutNFe><infInut")));
}

// Uses TRetInutNFe alone, without component or server: the caller puts the text in XmlRetorno and
// calls LerXml.
TEST(RespostaInutilizacao, LeRetInutNFeSozinhoEOCPFQuandoNaoHaCNPJ) {
  TRetInutNFe ret;
  // With no text in XmlRetorno there is nothing to read, and the result is false.
  EXPECT_FALSE(ret.LerXml());
  ret.XmlRetorno = QStringLiteral(
      "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut Id=\"ID151260000000001\">"
      "<tpAmb>1</tpAmb><verAplic>MT_1</verAplic><cStat>102</cStat><xMotivo>ok</xMotivo><cUF>51</cUF><ano>26</ano>"
      "<CPF>52998224725</CPF><mod>55</mod><serie>2</serie><nNFIni>1</nNFIni><nNFFin>3</nNFFin>"
      "<dhRecbto>2026-12-19T10:00:05-04:00</dhRecbto><nProt>151260000000001</nProt></infInut></retInutNFe>");
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.versao, QStringLiteral("4.00"));
  EXPECT_EQ(ret.Id, QStringLiteral("ID151260000000001"));
  EXPECT_EQ(ret.tpAmb, dfe::taProducao);
  // There is no separate field for a CPF: when the answer has no CNPJ element, the CPF lands in
  // CNPJ.
  EXPECT_EQ(ret.CNPJ, kCPF);
  EXPECT_EQ(ret.cUF, 51);
  EXPECT_EQ(ret.Serie, 2);
  EXPECT_EQ(ret.nProt, QStringLiteral("151260000000001"));
  ret.XmlRetorno = QStringLiteral("<retInutNFe versao=\"4.00\"><infInut>");
  EXPECT_FALSE(ret.LerXml());
}

// An NFC-e goes through the linked MF-e middleware: each service names its
// method (marked for homologation) and the layout version it speaks.
TEST_F(InutilizacaoHttps, PeloMiddlewareCadaServicoNomeiaSeuMetodo) {
  componente(moNFCe, QStringLiteral("SP"));
  kvtest::DiviveviriGravador middleware;
  nfe->setDiviveviri(&middleware);
  // Wraps a document the way the middleware hands it back: a list of seven items whose last one is
  // the SOAP envelope with the answer inside nfeResultMsg.
  auto resposta = [](const QString& documento) {
    return QStringList{QStringLiteral("1"), QStringLiteral("0"), QString(), QString(), QString(), QString(),
                       QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                                      "<nfeResultMsg>") + documento + QStringLiteral("</nfeResultMsg></soap:Body></soap:Envelope>")};
  };

  middleware.resposta = resposta(QStringLiteral(
      "<retInutNFe versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>MFE</verAplic><cStat>102</cStat>"
      "<xMotivo>Inutilização de número homologado</xMotivo><cUF>35</cUF><dhRecbto>2026-12-19T10:00:05-03:00</dhRecbto>"
      "<nProt>135260000000009</nProt></infInut></retInutNFe>"));
  ASSERT_TRUE(nfe->Inutilizar(kCNPJ, kJust, 2026, 1, 50, 50));
  EXPECT_EQ(middleware.metodo, QStringLiteral("NfeInutilizacao2Soap12"));
  EXPECT_TRUE(middleware.metodoHomologacao);
  EXPECT_EQ(middleware.parametro(QStringLiteral("versaoDados")), QStringLiteral("4.00"));
  EXPECT_EQ(ws().Inutilizacao().Protocolo(), QStringLiteral("135260000000009"));

  // The answer must be replaced before the second service runs, since the recorder gives back
  // whatever resposta holds at the time of the call.
  middleware.resposta = resposta(QStringLiteral(
      "<retConsCad versao=\"2.00\"><infCons><verAplic>MFE</verAplic><cStat>111</cStat><xMotivo>ok</xMotivo>"
      "<UF>SP</UF><CNPJ>11222333000181</CNPJ><dhCons>2026-12-19T10:00:05-03:00</dhCons><cUF>35</cUF>"
      "<infCad><IE>1</IE><CNPJ>11222333000181</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
      "<indCredCTe>4</indCredCTe><xNome>X</xNome></infCad></infCons></retConsCad>"));
  TNFeConsultaCadastro& cad = ws().ConsultaCadastro();
  cad.setCNPJ(kCNPJ);
  ASSERT_TRUE(cad.Executar()) << cad.Msg().toStdString();
  EXPECT_EQ(middleware.metodo, QStringLiteral("CadConsultaCadastro2Soap12"));
  // The version announced to the middleware is 4.00 for this service too, although the document it
  // returns is at layout 2.00.
  EXPECT_EQ(middleware.parametro(QStringLiteral("versaoDados")), QStringLiteral("4.00"));
  EXPECT_EQ(cad.RetConsCad().InfCad().Count(), 1);
  // Proves that the middleware replaced the HTTPS route for both services instead of being called
  // besides it.
  EXPECT_TRUE(sefaz.pedidos().empty());
  // The component belongs to the fixture and outlives this local recorder, so the pointer is
  // cleared before the recorder is destroyed.
  nfe->setDiviveviri(nullptr);
}

// The service and SOAP action by layout and state: Bahia's NF-e at 3.10 in
// normal emission has its own names.
TEST_F(InutilizacaoHttps, ServicoEAcaoPorLayoutEEstado) {
  // One combination of state, layout and emission type, with the end of the URL, the end of the
  // SOAP action and whether the envelope has a header.
  struct Caso {
    const char* uf;
    TvvnVersaoDF versao;
    dfe::TvvnTipoEmissao emissao;
    const char* url;
    const char* acao;
    bool cabecalho;
  };
  const QString ns = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/");
  // Layout 4.00 goes without a SOAP header, 3.10 with one. The two Bahia rows share the URL and
  // differ in the action alone: leaving normal emission brings back the common NfeInutilizacao2.
  const Caso casos[] = {
      {"SP", ve400, dfe::teNormal, "/sp/NFeInutilizacao4", "NFeInutilizacao4/nfeInutilizacaoNF", false},
      {"SP", ve310, dfe::teNormal, "/sp/NfeInutilizacao2", "NfeInutilizacao2", true},
      {"BA", ve310, dfe::teNormal, "/ba/NfeInutilizacao", "NfeInutilizacao/NfeInutilizacao", true},
      {"BA", ve310, dfe::teContingencia, "/ba/NfeInutilizacao", "NfeInutilizacao2", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.uf) + " " + c.acao);
    componente(moNFe, QString::fromLatin1(c.uf));
    nfe->Configuracoes().Geral().setVersaoDF(c.versao);
    nfe->Configuracoes().Geral().FormaEmissao = c.emissao;
    QString url, acao, envelope;
    // OnTransmit takes the place of the real sending: it records what would go out and supplies an
    // approving answer, so the addresses in the table are never contacted. It is set again in each
    // pass because it captures that pass's variables by reference.
    nfe->OnTransmit = [&](const QString& Dados, const QString& URL, const QString& SoapAction, const QString&,
                          QString& Resposta, int&, int&) {
      url = URL;
      acao = SoapAction;
      envelope = Dados;
      Resposta = QStringLiteral("<nfeResultMsg><retInutNFe versao=\"4.00\"><infInut><tpAmb>2</tpAmb><cStat>102</cStat>"
                                "<xMotivo>ok</xMotivo><cUF>35</cUF><dhRecbto>2026-12-19T10:00:05-03:00</dhRecbto>"
                                "</infInut></retInutNFe></nfeResultMsg>");
    };
    ASSERT_TRUE(nfe->Inutilizar(kCNPJ, kJust, 2026, 1, 60, 61)) << ws().Inutilizacao().Msg().toStdString();
    // Only the end is compared, because the host in front of it comes from the service table.
    EXPECT_TRUE(url.endsWith(QString::fromLatin1(c.url))) << url.toStdString();
    EXPECT_EQ(acao, ns + QString::fromLatin1(c.acao));
    EXPECT_EQ(envelope.contains(QStringLiteral("<soap12:Header>")), c.cabecalho);
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("Status Código: 102 \r\nStatus Descrição: ok \r\n")));
  }
}

}  // namespace
