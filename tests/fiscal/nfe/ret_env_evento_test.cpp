// The event reader over the texts of the event standard: each text is built
// as the authority or the request writer lays it out, signed where the
// standard signs it (a test company certificate through the libxml2
// signer), and checked with libxml2 and xmllint against the published
// schemas before it is read.
#include <gtest/gtest.h>

#include <QFile>

#include "apoio_eventos_nfe.h"
#include "fiscal/nfe/RetEnvEvento.h"

using namespace vvnNFe;
using namespace kvtest::eventos;
using kvtest::u8;

namespace {

// The text is what the schema asks, by both validators.
void Valido(const QString& xml, const char* esquema) {
  // Both checks are expectations, not assertions, so a text the schema refuses is reported and the
  // test still goes on to read it. The first one also prints the whole text on failure.
  EXPECT_EQ(kvtest::ErrosEsquema(xml, QString::fromLatin1(esquema)).join(u'\n').toStdString(), "") << xml.toStdString();
  EXPECT_EQ(kvtest::ErrosXmllint(xml, QString::fromLatin1(esquema)).toStdString(), "");
}

// Reads the text into the reader. KV_CORPUS_EVENTO=<folder> keeps each text
// there under its name: the fuzz driver's seeds.
bool Ler(TRetEventoNFe& r, const QString& xml, const char* nome) {
  // An unset or empty variable skips the copy. The file is written before the read, so a text the
  // reader refuses is kept too. A file that does not open is passed over without failing the test,
  // and a name used twice keeps the last text.
  if (const QString pasta = qEnvironmentVariable("KV_CORPUS_EVENTO"); !pasta.isEmpty()) {
    QFile f(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".xml")));
    if (f.open(QIODevice::WriteOnly)) f.write(xml.toUtf8());
  }
  // The caller owns the reader, so after a false return it can still look at the fields filled up
  // to that point.
  r.XmlRetorno = xml;
  return r.LerXml();
}

// Fields not set here keep the defaults of Resultado. The same object builds the text and is later
// compared with what was read, so a changed default moves both sides together.
Resultado ResultadoCCe() {
  Resultado r;
  r.id = QStringLiteral("ID135240000012345");
  r.CNPJDest = kvtest::kCnpjDestinatario;
  r.emailDest = QStringLiteral("compras@cliente.com.br");
  r.nProt = QStringLiteral("135240000012345");
  return r;
}

Resultado ResultadoCancelamento() {
  Resultado r;
  r.tpEvento = QStringLiteral("110111");
  r.xEvento = QStringLiteral("Cancelamento registrado");
  // Only the CPF is given, no CNPJ, so this result covers the other way of naming the recipient.
  r.CPFDest = kvtest::kCpfDestinatario;
  r.dhRegEvento = QStringLiteral("2024-12-10T15:02:41-03:00");
  r.nProt = QStringLiteral("135240000012346");
  return r;
}

// A refused event: no protocol number is set, and xEvento is emptied by hand. Key, author's office
// and sequence 2 are set apart from the other results, so a mix-up between items of the batch
// shows.
Resultado ResultadoRejeitado() {
  Resultado r;
  r.cOrgao = 91;
  r.cStat = 573;
  r.xMotivo = u8("Rejeição: Duplicidade de evento");
  r.chNFe = kChaveOutra;
  r.tpEvento = QStringLiteral("210210");
  r.xEvento = QString();
  r.nSeqEvento = 2;
  r.cOrgaoAutor = 35;
  r.dhRegEvento = QStringLiteral("2024-12-10T15:03:00-03:00");
  return r;
}

Resultado ResultadoEPEC() {
  Resultado r;
  r.cOrgao = 91;
  r.cStat = 136;
  r.xMotivo = u8("Evento registrado, mas não vinculado a NF-e");
  r.tpEvento = QStringLiteral("110140");
  r.xEvento = QStringLiteral("EPEC registrado");
  r.cOrgaoAutor = 35;
  r.dhRegEvento = QStringLiteral("2024-12-10T14:00:00-03:00");
  r.nProt = QStringLiteral("891240000000077");
  // The order counts: ConfereResultado compares the pending keys index by index.
  r.chNFePend = {kChavePendente1, kChavePendente2};
  return r;
}

// Type, date and sequence come from the defaults of Evento. The reading test sees them as 110110,
// 14:30:00 and 1, so changing a default there breaks the expectations here.
Evento EventoCCe() {
  Evento e;
  e.detEvento = DetCCe();
  return e;
}

Evento EventoCancelamento() {
  Evento e;
  e.tpEvento = QStringLiteral("110111");
  e.dhEvento = QStringLiteral("2024-12-10T15:02:30-03:00");
  e.detEvento = DetCancelamento();
  return e;
}

Evento EventoEPEC() {
  Evento e;
  e.cOrgao = 91;
  e.tpEvento = QStringLiteral("110140");
  e.dhEvento = QStringLiteral("2024-12-10T13:59:00-03:00");
  e.detEvento = DetEPEC();
  return e;
}

Evento EventoAtor() {
  Evento e;
  e.cOrgao = 91;
  // The author is given by CPF, and the reader is expected to deliver it in the CNPJ field of the
  // event.
  e.CPF = kvtest::kCpfOutro;
  e.tpEvento = QStringLiteral("110150");
  e.detEvento = DetAtorInteressado();
  return e;
}

// One result against the text it was built from, field by field.
void ConfereResultado(const TRetInfEvento& lido, const Resultado& r, dfe::TvvnTpEvento tipo) {
  EXPECT_EQ(lido.Id, r.id);
  EXPECT_EQ(lido.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(lido.verAplic, r.verAplic);
  EXPECT_EQ(lido.cOrgao, r.cOrgao);
  EXPECT_EQ(lido.cStat, r.cStat);
  EXPECT_EQ(lido.xMotivo, r.xMotivo);
  EXPECT_EQ(lido.chNFe, r.chNFe);
  // The type comes as an argument of its own because Resultado holds it as text, such as 110111,
  // while the reader gives the enum value.
  EXPECT_EQ(lido.tpEvento, tipo);
  EXPECT_EQ(lido.xEvento, r.xEvento);
  EXPECT_EQ(lido.nSeqEvento, r.nSeqEvento);
  // The reader has one field for both documents. With CPFDest alone, as in the cancellation,
  // CNPJDest must hold that CPF.
  EXPECT_EQ(lido.CNPJDest, r.CNPJDest.isEmpty() ? r.CPFDest : r.CNPJDest);
  EXPECT_EQ(lido.emailDest, r.emailDest);
  EXPECT_EQ(lido.cOrgaoAutor, r.cOrgaoAutor);
  EXPECT_EQ(lido.nProt, r.nProt);
  EXPECT_EQ(lido.NomeArquivo, QString());
  // A different count stops here, before the loop indexes either list. The assertion leaves only
  // this function; the calling test goes on.
  ASSERT_EQ(lido.chNFePend.Count(), r.chNFePend.size());
  for (int k = 0; k < lido.chNFePend.Count(); ++k) EXPECT_EQ(lido.chNFePend.Items(k).ChavePend, r.chNFePend[k]);
  // The element itself, start tag to end tag, as UTF-8 bytes.
  EXPECT_EQ(lido.XML, InfEventoResultado(r).toUtf8());
}

// Registration and signer are set up once for the whole suite, before its first test. The tests
// share the signer through a static pointer and each make their own reader, so no read data passes
// from one test to another.
class LeituraEventos : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegistrarTpEventoNFe();
    assinante_ = new Assinante;
  }
  static void TearDownTestSuite() {
    delete assinante_;
    // The suite can be set up again in the same process, as with --gtest_repeat; the null pointer
    // keeps the deleted signer from being used in between.
    assinante_ = nullptr;
  }
  static QString Assinado(const Evento& e) {
    const QString xml = assinante_->Assinado(e);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a missing signature is
    // recorded as a failure and the text is returned anyway. The search is for the tag without a
    // prefix.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Signature "))) << xml.toStdString();
    return xml;
  }
  static Assinante* assinante_;
};
Assinante* LeituraEventos::assinante_ = nullptr;

TEST_F(LeituraEventos, RespostaDoLoteComTresResultadosNaOrdemDoTexto) {
  const QList<Resultado> resultados = {ResultadoCCe(), ResultadoCancelamento(), ResultadoRejeitado()};
  const QString xml = RetEnvEvento(resultados);
  Valido(xml, "retEnvEvento_v1.00.xsd");

  TRetEventoNFe r;
  ASSERT_TRUE(Ler(r, xml, "retEnvEvento-lote"));
  EXPECT_EQ(r.versao, QStringLiteral("1.00"));
  // The batch number does not fit in 32 bits, hence the LL literal and the need for a 64-bit
  // field.
  EXPECT_EQ(r.idLote, 202412100001LL);
  EXPECT_EQ(r.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(r.verAplic, QStringLiteral("SP_EVENTOS_PL_100"));
  EXPECT_EQ(r.cOrgao, 35);
  EXPECT_EQ(r.cStat, 128);
  EXPECT_EQ(r.xMotivo, QStringLiteral("Lote de Evento Processado"));
  // The blocks below index items 0 to 2, so a shorter list has to end the test here.
  ASSERT_EQ(r.retEvento.Count(), 3);
  {
    SCOPED_TRACE("CCe");
    ConfereResultado(r.retEvento.Items(0).RetInfEvento, resultados[0], dfe::teCCe);
    // ConfereResultado leaves out the registration date, so it is checked here. The expected hour
    // is 14, as written in 2024-12-10T14:30:05-03:00.
    EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.dhRegEvento, DataHora(2024, 12, 10, 14, 30, 5));
  }
  {
    SCOPED_TRACE("cancelamento, CPFDest em lugar de CNPJDest");
    ConfereResultado(r.retEvento.Items(1).RetInfEvento, resultados[1], dfe::teCancelamento);
    EXPECT_EQ(r.retEvento.Items(1).RetInfEvento.CNPJDest, kvtest::kCpfDestinatario);
  }
  {
    SCOPED_TRACE("rejeitado");
    ConfereResultado(r.retEvento.Items(2).RetInfEvento, resultados[2], dfe::teManifDestCiencia);
    // The escapes are the UTF-8 bytes of the two accented letters, two bytes each. The last escape
    // ends before the letter o because o is not a hexadecimal digit; a letter from a to f there
    // would be taken into it.
    EXPECT_TRUE(r.retEvento.Items(2).RetInfEvento.XML.contains("Rejei\xc3\xa7\xc3\xa3o"));
  }
  // An answer holds no event and no signature.
  EXPECT_EQ(r.InfEvento, TInfEvento());
  EXPECT_EQ(r.signature, dfe::TSignature());
  EXPECT_TRUE(r.XML.isEmpty());
}

TEST_F(LeituraEventos, ResultadoDeEPECComDuasChavesPendentes) {
  const Resultado epec = ResultadoEPEC();
  const QString xml = RetEnvEvento({epec});
  // This answer is held to the EPEC schema, not to the general one used for the batch above.
  Valido(xml, "retEnvEPEC_v1.00.xsd");

  TRetEventoNFe r;
  ASSERT_TRUE(Ler(r, xml, "retEnvEvento-epec"));
  ASSERT_EQ(r.retEvento.Count(), 1);
  const TRetInfEvento& lido = r.retEvento.Items(0).RetInfEvento;
  ConfereResultado(lido, epec, dfe::teEPECNFe);
  ASSERT_EQ(lido.chNFePend.Count(), 2);
  EXPECT_EQ(lido.chNFePend.Items(0).ChavePend, kChavePendente1);
  EXPECT_EQ(lido.chNFePend.Items(1).ChavePend, kChavePendente2);
}

TEST_F(LeituraEventos, ProcEventoNFePreencheEventoEResultadoSemAssinatura) {
  const Resultado res = ResultadoCCe();
  // Only the event goes through the signer; the result is added to the file as built.
  const QString xml = ProcEventoNFe(Assinado(EventoCCe()), res);
  Valido(xml, "procEventoNFe_v1.00.xsd");

  TRetEventoNFe r;
  ASSERT_TRUE(Ler(r, xml, "procEventoNFe-cce"));
  EXPECT_EQ(r.versao, QStringLiteral("1.00"));
  const TInfEvento& e = r.InfEvento;
  // The id joins ID, the type 110110, the key and the sequence on two digits, so sequence 1 ends
  // it in 01.
  EXPECT_EQ(e.id, QStringLiteral("ID110110") + kChave + QStringLiteral("01"));
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_EQ(e.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(e.CNPJ, kvtest::kCnpjEmitente);
  EXPECT_EQ(e.chNFe, kChave);
  EXPECT_EQ(e.dhEvento, DataHora(2024, 12, 10, 14, 30, 0));
  EXPECT_EQ(e.tpEvento, dfe::teCCe);
  EXPECT_EQ(e.nSeqEvento, 1);
  EXPECT_EQ(e.versaoEvento, QStringLiteral("1.00"));
  EXPECT_EQ(e.detEvento.descEvento, QStringLiteral("Carta de Correcao"));
  EXPECT_EQ(e.detEvento.xCorrecao, QStringLiteral("Endereco do destinatario: Rua das Flores, 120"));
  EXPECT_EQ(e.detEvento.xCondUso(), QString::fromLatin1(kCondicoesUsoCCe));

  ASSERT_EQ(r.retEvento.Count(), 1);
  ConfereResultado(r.retEvento.Items(0).RetInfEvento, res, dfe::teCCe);
  // The event's signature is inside evento, not at the root.
  EXPECT_EQ(r.signature, dfe::TSignature());
  // A distribution file carries no batch status.
  EXPECT_EQ(r.idLote, 0);
  EXPECT_EQ(r.cStat, 0);
}

TEST_F(LeituraEventos, EventoAssinadoPreencheEventoEAssinatura) {
  const QString xml = Assinado(EventoCancelamento());
  Valido(xml, "eventoCancNFe_v1.00.xsd");
  QString msg;
  // The signature is verified over infEvento before the read, so the values compared below come
  // from a text that is really signed.
  EXPECT_TRUE(assinante_->ssl.VerificarAssinatura(xml, msg, QStringLiteral("infEvento"))) << msg.toStdString();

  TRetEventoNFe r;
  ASSERT_TRUE(Ler(r, xml, "evento-cancelamento"));
  const TInfEvento& e = r.InfEvento;
  EXPECT_EQ(e.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(e.dhEvento, DataHora(2024, 12, 10, 15, 2, 30));
  EXPECT_EQ(e.detEvento.descEvento, QStringLiteral("Cancelamento"));
  EXPECT_EQ(e.detEvento.nProt, QStringLiteral("135240000004321"));
  EXPECT_EQ(e.detEvento.xJust, QStringLiteral("Pedido lancado em duplicidade no caixa"));
  // Details without xCondUso get the correction letter's text through its rule.
  EXPECT_EQ(e.detEvento.xCondUso(), QString::fromLatin1(kCondicoesUsoCCe));
  // An event on its own carries no answer, so the list of results stays empty.
  EXPECT_EQ(r.retEvento.Count(), 0);

  dfe::TSignature esperada;
  esperada.LerXML(xml);  // the block read by tag, as the other readers do
  // Without this check, two empty signatures would compare as equal below and the test would pass
  // with nothing read.
  EXPECT_FALSE(esperada.SignatureValue.isEmpty());
  // The signature refers to the signed element by its id, with # in front.
  EXPECT_EQ(r.signature.URI, QStringLiteral("#") + e.id);
  EXPECT_EQ(r.signature.DigestValue, esperada.DigestValue);
  EXPECT_EQ(r.signature.SignatureValue, esperada.SignatureValue);
  EXPECT_EQ(r.signature.X509Certificate, esperada.X509Certificate);
}

TEST_F(LeituraEventos, DestinatarioDoEPECEAtorInteressadoDosDetalhes) {
  const QString epec = EnvEvento({Assinado(EventoEPEC())});
  Valido(epec, "envEPEC_v1.00.xsd");
  // The same text has to meet both the schema of its own event and the general one for requests.
  Valido(epec, "envEvento_v1.00.xsd");
  const QString ator = EnvEvento({Assinado(EventoAtor())}, QStringLiteral("7"));
  Valido(ator, "envEventoAtorInteressado_v1.00.xsd");
  Valido(ator, "envEvento_v1.00.xsd");

  TRetEventoNFe r;
  ASSERT_TRUE(Ler(r, epec, "envEvento-epec"));
  EXPECT_EQ(r.idLote, 202412100002LL);
  EXPECT_EQ(r.versao, QStringLiteral("1.00"));
  const TInfEvento& e = r.InfEvento;
  EXPECT_EQ(e.tpEvento, dfe::teEPECNFe);
  EXPECT_EQ(e.cOrgao(), 91);
  const TDetEvento& d = e.detEvento;
  EXPECT_EQ(d.descEvento, QStringLiteral("EPEC"));
  EXPECT_EQ(d.cOrgaoAutor, 35);
  EXPECT_EQ(d.tpAutor, taEmpresaEmitente);
  EXPECT_EQ(d.verAplic, QStringLiteral("Kestrova 1.0"));
  EXPECT_EQ(d.dhEmi, DataHora(2024, 12, 10, 13, 55, 20));
  EXPECT_EQ(d.tpNF, dfe::tnSaida);
  EXPECT_EQ(d.IE, QStringLiteral("110042490114"));
  EXPECT_EQ(d.dest.UF, QStringLiteral("RJ"));
  EXPECT_EQ(d.dest.CNPJCPF, kvtest::kCnpjDestinatario);
  EXPECT_EQ(d.dest.idEstrangeiro, QString());
  EXPECT_EQ(d.dest.IE, QStringLiteral("81263474"));
  // The amounts are built from whole raw numbers, so no rounding of a decimal literal enters the
  // comparison.
  EXPECT_EQ(d.vNF, Currency::DeBruto(15347000));
  EXPECT_EQ(d.vICMS, Currency::DeBruto(1841600));
  EXPECT_EQ(d.vST, Currency::DeBruto(500));
  // The EPEC details fill dest and leave autXML empty; the interested party event further down
  // does the reverse.
  EXPECT_EQ(d.autXML.Count(), 0);
  // The root of a request has no Signature of its own.
  EXPECT_EQ(r.signature, dfe::TSignature());

  // A fresh reader, so that nothing left from the EPEC, such as its recipient, can reach the
  // checks on this event.
  TRetEventoNFe a;
  ASSERT_TRUE(Ler(a, ator, "envEvento-ator"));
  EXPECT_EQ(a.idLote, 7);
  EXPECT_EQ(a.InfEvento.tpEvento, dfe::teAtorInteressadoNFe);
  EXPECT_EQ(a.InfEvento.CNPJ, kvtest::kCpfOutro);  // the author's CPF
  const TDetEvento& da = a.InfEvento.detEvento;
  EXPECT_EQ(da.descEvento, QStringLiteral("Ator interessado na NF-e"));
  EXPECT_EQ(da.tpAutor, taEmpresaDestinataria);
  EXPECT_EQ(da.tpAutorizacao, taPermite);
  ASSERT_EQ(da.autXML.Count(), 1);
  EXPECT_EQ(da.autXML.Items(0).CNPJCPF, kvtest::kCpfDestinatario);
  EXPECT_EQ(da.dest, TDestinatario());
}

TEST_F(LeituraEventos, AssinaturaComPrefixoNaoEADaRaiz) {
  const QString xml = ComAssinaturaPrefixada(Assinado(EventoCancelamento()));
  // Makes sure the rewrite took place; otherwise the test would not exercise a prefixed signature
  // at all.
  ASSERT_TRUE(xml.contains(QStringLiteral("<ds:Signature xmlns:ds=")));
  // The prefix changes only the spelling of the tag, so the text still meets the schema. The
  // reader goes by the spelling: the same event without the prefix fills signature, this one
  // leaves it blank.
  Valido(xml, "eventoCancNFe_v1.00.xsd");

  TRetEventoNFe r;
  ASSERT_TRUE(Ler(r, xml, "evento-ds-signature"));
  EXPECT_EQ(r.InfEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(r.signature, dfe::TSignature());
}

// Fields are found whatever their prefix; retEvento and chNFePend only as
// the standard writes them, without one.
TEST_F(LeituraEventos, PrefixoValeNosCamposMasNaoEmRetEventoNemEmChNFePend) {
  // The list names the elements that get the prefix. The batch fields must still be read, while
  // the prefixed retEvento must give no result, although the read returns true.
  const QString todos = ComPrefixoNFe(RetEnvEvento({ResultadoCCe()}),
                                      {QStringLiteral("retEnvEvento"), QStringLiteral("idLote"), QStringLiteral("cStat"),
                                       QStringLiteral("xMotivo"), QStringLiteral("retEvento")});
  ASSERT_TRUE(todos.contains(QStringLiteral("<n:retEnvEvento xmlns:n=")));
  ASSERT_TRUE(todos.contains(QStringLiteral("<n:retEvento ")));
  Valido(todos, "retEnvEvento_v1.00.xsd");
  TRetEventoNFe r;
  ASSERT_TRUE(Ler(r, todos, "retEnvEvento-prefixado"));
  EXPECT_EQ(r.idLote, 202412100001LL);
  EXPECT_EQ(r.cStat, 128);
  EXPECT_EQ(r.xMotivo, QStringLiteral("Lote de Evento Processado"));
  EXPECT_EQ(r.retEvento.Count(), 0);

  const Resultado epec = ResultadoEPEC();
  // Here retEvento keeps its plain name, so there is a result to look into. Inside it the prefixed
  // nProt is read and both prefixed chNFePend are passed over, leaving a count of 0.
  const QString pendentes = ComPrefixoNFe(RetEnvEvento({epec}), {QStringLiteral("chNFePend"), QStringLiteral("nProt")});
  Valido(pendentes, "retEnvEPEC_v1.00.xsd");
  TRetEventoNFe p;
  ASSERT_TRUE(Ler(p, pendentes, "retEnvEvento-epec-prefixado"));
  ASSERT_EQ(p.retEvento.Count(), 1);
  EXPECT_EQ(p.retEvento.Items(0).RetInfEvento.nProt, epec.nProt);
  EXPECT_EQ(p.retEvento.Items(0).RetInfEvento.chNFePend.Count(), 0);
}

TEST_F(LeituraEventos, RaizDesconhecidaDaVerdadeiroSemPreencher) {
  // An authorised NF-e file: its Signature lives inside NFe.
  const QString xml = QStringLiteral("<nfeProc xmlns=\"%1\" versao=\"4.00\"><NFe><infNFe Id=\"NFe%2\" versao=\"4.00\"/>"
                                     "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignatureValue>AAAA"
                                     "</SignatureValue></Signature></NFe><protNFe versao=\"4.00\"><infProt><cStat>100"
                                     "</cStat></infProt></protNFe><cStat>100</cStat></nfeProc>")
                          .arg(kNs, kChave);
  TRetEventoNFe r;
  // A root the reader does not know is no failure, so a true return does not prove that anything
  // was read. This text has versao 4.00 and a cStat of 100 right under its root, and neither may
  // reach the reader's fields.
  ASSERT_TRUE(Ler(r, xml, "nfeProc"));
  EXPECT_EQ(r.versao, QString());
  EXPECT_EQ(r.cStat, 0);
  EXPECT_EQ(r.retEvento.Count(), 0);
  EXPECT_EQ(r.InfEvento, TInfEvento());
  EXPECT_EQ(r.signature, dfe::TSignature());
}

TEST_F(LeituraEventos, TextosQueNaoSeLemDaoFalsoComOQueFoiLidoAteAli) {
  // Each text must make LerXml return false. The name is also the name of the file that Ler keeps.
  // The malformed text expects an empty versao although its root tag says 1.00, while the
  // well-formed texts that lack an evento give 1.00.
  struct Caso {
    const char* nome;
    QString xml;
    QString versao;  // read before the failure
  } casos[] = {
      {"vazio", QString(), QString()},
      {"mal-formado", QStringLiteral("<retEnvEvento versao=\"1.00\"><idLote>1</idLote><cStat>128"), QString()},
      {"sem-elemento", QStringLiteral("<?xml version=\"1.0\"?><!-- nada -->"), QString()},
      {"procEventoNFe-sem-evento",
       QStringLiteral("<procEventoNFe xmlns=\"%1\" versao=\"1.00\">").arg(kNs) + RetEvento(ResultadoCCe()) +
           QStringLiteral("</procEventoNFe>"),
       QStringLiteral("1.00")},
      {"envEvento-sem-evento",
       QStringLiteral("<envEvento xmlns=\"%1\" versao=\"1.00\"><idLote>3</idLote></envEvento>").arg(kNs),
       QStringLiteral("1.00")},
      {"data-invalida", RetEnvEvento({ResultadoCCe()}).replace(QStringLiteral("2024-12-10T14:30:05-03:00"),
                                                                 QStringLiteral("10 de dezembro")),
       QStringLiteral("1.00")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetEventoNFe r;
    EXPECT_FALSE(Ler(r, c.xml, c.nome));
    EXPECT_EQ(r.versao, c.versao);
    EXPECT_EQ(r.signature, dfe::TSignature());
    EXPECT_EQ(r.InfEvento, TInfEvento());
    // The name is a plain char pointer, so it is wrapped to compare the characters and not the
    // addresses.
    if (QLatin1String(c.nome) == QLatin1String("data-invalida")) {
      // The batch was read, and the result up to its bad date.
      EXPECT_EQ(r.cStat, 128);
      ASSERT_EQ(r.retEvento.Count(), 1);
      // CNPJDest is filled and nProt is not, which fixes the order of the read: the recipient
      // comes before the date and the protocol after it. Reading the fields in another order would
      // break this pair.
      EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.CNPJDest, kvtest::kCnpjDestinatario);
      EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.nProt, QString());
    } else {
      // The procEventoNFe text does hold a result, but the missing evento ends the read before it,
      // so the list stays empty.
      EXPECT_EQ(r.cStat, 0);
      EXPECT_EQ(r.retEvento.Count(), 0);
    }
  }
}

TEST_F(LeituraEventos, DuasLeiturasNoMesmoLeitorSomamOsResultados) {
  const QString lote = RetEnvEvento({ResultadoCCe(), ResultadoCancelamento()});
  // The status text differs from the first batch only in the small e of evento, which is enough to
  // tell below which answer filled xMotivo.
  const QString epec = RetEnvEvento({ResultadoEPEC()}, 128, QStringLiteral("Lote de evento processado"));
  Valido(lote, "retEnvEvento_v1.00.xsd");
  Valido(epec, "retEnvEPEC_v1.00.xsd");

  TRetEventoNFe r;
  ASSERT_TRUE(Ler(r, lote, "retEnvEvento-dois"));
  ASSERT_TRUE(Ler(r, epec, "retEnvEvento-epec-depois"));
  // Two results from the first text and one from the second: a read adds to the list and does not
  // clear it. Code that reuses a reader must expect the earlier results first.
  ASSERT_EQ(r.retEvento.Count(), 3);
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.tpEvento, dfe::teCCe);
  EXPECT_EQ(r.retEvento.Items(1).RetInfEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(r.retEvento.Items(2).RetInfEvento.tpEvento, dfe::teEPECNFe);
  EXPECT_EQ(r.xMotivo, QStringLiteral("Lote de evento processado"));  // the batch fields are the last text's

  // The same answer read twice is twice in the list.
  ASSERT_TRUE(Ler(r, lote, "retEnvEvento-dois"));
  // Three results plus the two of the repeated answer. Item 3 is the first result of that answer
  // again and equals item 0; duplicates are not dropped.
  ASSERT_EQ(r.retEvento.Count(), 5);
  EXPECT_EQ(r.retEvento.Items(3).RetInfEvento, r.retEvento.Items(0).RetInfEvento);
}

}  // namespace
