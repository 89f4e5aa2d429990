// The security facade over the OpenSSL provider, with certificates a test CA
// issues: the facts read from them, digests, signatures and HMACs against the
// openssl command, the certificate sources and their load, the download
// cache, the provider choices and the CNPJ check.
#include <gtest/gtest.h>
#include <openssl/asn1.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

#include "apoio_dfe.h"
#include "fiscal/dfe/ConfiguracaoSSL.h"
#include "fiscal/dfe/DFeOpenSSL.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/DFeSSLCrypt.h"
#include "fiscal/dfe/DFeSSLHttp.h"
#include "fiscal/dfe/DFeSSLXmlSign.h"
#include "fiscal/dfe/DFeWinCrypt.h"
#include "fiscal/dfe/Excecoes.h"
#include "platform/app/Clock.h"
#include "apoio_dfe.h"
#include "support/CertificadoTeste.h"

using namespace dfe;

namespace {

// Protects every test certificate except semSenha, which has no password.
const QByteArray SENHA = "s3nh@ Teste";
// Its check digits are valid, which the document check needs: the same number ending in 82 is
// refused as invalid. The certificates empresa, semSenha and generalizado carry it, so they count
// as one company; outraEmpresa does not.
const QString CNPJ_EMPRESA = QStringLiteral("11222333000181");
// The CPF is read by position: the tests expect 12345678909, the eleven digits after the first
// eight. Adding or removing a character before them would shift what is read.
const QString DADOS_TITULAR = QStringLiteral("01011980123456789090000000000000000000000000000SSPSP");

// A file that cannot be opened gives the same empty bytes as an empty one, so a caller that must
// tell them apart has to check for existence itself.
QByteArray lerArquivo(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using kvtest::mensagem;

// Sets the provider, source and password but loads nothing; the load happens in
// CarregarCertificado or at the first reader that needs it. With no path the facade has no source
// at all, which several tests rely on.
std::unique_ptr<TDFeSSL> facade(const QString& pfx = {}, const QByteArray& senha = SENHA) {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->setSSLCryptLib(cryOpenSSL);
  if (!pfx.isEmpty()) ssl->setArquivoPFX(pfx);
  ssl->setSenha(senha);
  return ssl;
}

// Runs the command with the given bytes as input and returns its output whether it succeeded or
// not. Pass `ok` where a refusal is a possible answer, as for digests the installed command does
// not offer.
QByteArray openssl(const QStringList& args, const QByteArray& entrada = {}, bool* ok = nullptr) {
  QByteArray saida;
  const bool r = kvtest::ExecutarOpenssl(args, &saida, entrada);
  if (ok) *ok = r;
  return saida;
}

// The certificates every suite here shares, issued by one test CA.
struct Certificados {
  // Declared first and so destroyed last: the certificates hold paths into this folder, which
  // disappears with the object. Those paths are valid only while the Certificados instance lives.
  QTemporaryDir pasta;
  kvtest::AutoridadeTeste ac;
  kvtest::CertificadoTeste empresa, extensao, cpfExtensao, cpfNome, semDocumento, semSenha, generalizado, outraEmpresa;
  Certificados() {
    const QString p = pasta.path();
    // Must come before the first call of `emitir`, which signs with it. The issuer name has " RFB"
    // in it so that the tests can see Certificadora cut there, to "AC TESTE KESTROVA".
    ac = kvtest::CriarAutoridadeTeste(p, QStringLiteral("ac"), QStringLiteral("/C=BR/O=ICP-Brasil/OU=Teste/CN=AC TESTE KESTROVA RFB v5"));
    auto emitir = [&](const char* nome, kvtest::OpcoesCertificado o) {
      return kvtest::CriarCertificadoTeste(p, QString::fromLatin1(nome), ac, o);
    };
    kvtest::OpcoesCertificado o;
    o.subject = QStringLiteral("/C=BR/O=ICP-Brasil/OU=Teste/CN=EMPRESA TESTE LTDA:") + CNPJ_EMPRESA;
    o.serial = QStringLiteral("0100A3");
    o.senha = SENHA;
    // The times are in UTC. At three hours behind, the tests read this start as 09:00 and the end
    // below as 20:59:59 of the same day.
    o.inicio = QStringLiteral("250101120000Z");
    o.fim = QStringLiteral("301231235959Z");
    empresa = emitir("empresa", o);

    // Starts from blank options, so the dates, serial and subject of the previous certificate do
    // not leak into this one.
    o = {};
    o.senha = SENHA;
    o.subject = QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA SEM NUMERO NO NOME/OU=Filial");
    o.serial = QStringLiteral("10000001");
    o.cnpjOutroNome = QStringLiteral("11444777000161");
    o.dadosTitularOutroNome = DADOS_TITULAR;  // the CNPJ comes first
    extensao = emitir("extensao", o);

    o.subject = QStringLiteral("/C=BR/O=ICP-Brasil/CN=FULANO DE TAL");
    o.serial = QStringLiteral("7F0001");
    // The options are kept from the previous certificate apart from this field. The holder's data
    // therefore stays, and with no CNPJ beside it the CPF inside becomes the document found.
    o.cnpjOutroNome.clear();
    cpfExtensao = emitir("cpf-extensao", o);

    // Blank again, so the extension fields are gone and the CPF can come only from the text after
    // the colon in the CN.
    o = {};
    o.senha = SENHA;
    o.subject = QStringLiteral("/C=BR/CN=BELTRANO DA SILVA:12345678909/OU=Pessoa");
    o.serial = QStringLiteral("0A");
    cpfNome = emitir("cpf-nome", o);

    o.subject = QStringLiteral("/C=BR/CN=SEM DOCUMENTO, NENHUM");
    o.serial = QStringLiteral("0B");
    semDocumento = emitir("sem-documento", o);

    o = {};
    o.subject = QStringLiteral("/C=BR/CN=EMPRESA SEM SENHA:") + CNPJ_EMPRESA;
    o.serial = QStringLiteral("0C");
    semSenha = emitir("sem-senha", o);

    o.senha = SENHA;
    o.subject = QStringLiteral("/C=BR/CN=EMPRESA LONGA:") + CNPJ_EMPRESA;
    o.serial = QStringLiteral("0D");
    o.inicio = QStringLiteral("20250101000000Z");
    // Years from 2050 on do not fit the two-digit form, so this end date is stored as a
    // GeneralizedTime and takes the other reading path.
    o.fim = QStringLiteral("20510630101010Z");
    generalizado = emitir("generalizado", o);

    o = {};
    o.senha = SENHA;
    // The same CNPJ as the one in the extension of `extensao`, but not that of `empresa`; the
    // download tests use it as the wrong company.
    o.subject = QStringLiteral("/C=BR/CN=OUTRA EMPRESA:11444777000161");
    o.serial = QStringLiteral("0E");
    outraEmpresa = emitir("outra", o);
  }
};

class DFeSSLTeste : public ::testing::Test {
 protected:
  // The certificates are issued once per suite and shared, so a test must not alter their files;
  // the cache tests work on copies. A derived fixture runs this again for its own suite, after the
  // previous suite has released its set.
  static void SetUpTestSuite() { certs_ = new Certificados; }
  static void TearDownTestSuite() {
    delete certs_;
    certs_ = nullptr;
  }
  // Puts the real clock back even when an ASSERT ended the test early, so a fixed date cannot
  // reach the next test.
  void TearDown() override { app::setClock({}); }
  // A clock three hours behind UTC, whatever the computer's zone.
  static void relogioFixo(QDate d = QDate(2026, 6, 15), QTime t = QTime(12, 34, 56, 789)) {
    // The date and time are captured by value because the function outlives this call; the clock
    // then stands still until it is set again.
    app::setClock([d, t] { return QDateTime(d, t, QTimeZone(-3 * 3600)); });
  }
  static Certificados& c() { return *certs_; }
  static Certificados* certs_;
};
Certificados* DFeSSLTeste::certs_ = nullptr;

// ---------------------------------------------------------------- facts

TEST_F(DFeSSLTeste, TheFactsOfEachCertificate) {
  // The expected dates are local times, so the zone must be fixed: 23:59:59 UTC on 31/12/2030 is
  // 20:59:59 here on any computer.
  relogioFixo();
  struct Caso {
    const kvtest::CertificadoTeste* cert;
    QByteArray senha;
    const char* serie;
    const char* razao;
    QString cnpj;
    DataHora inicio, venc;  // zero: not checked
  } casos[] = {
      {&c().empresa, SENHA, "0100A3", "EMPRESA TESTE LTDA", CNPJ_EMPRESA, DataHora(2025, 1, 1, 9, 0, 0),
       DataHora(2030, 12, 31, 20, 59, 59)},
      // The CNPJ of the otherName, as the CN holds none; the serial keeps its zero octets.
      {&c().extensao, SENHA, "10000001", "EMPRESA SEM NUMERO NO NOME", QStringLiteral("11444777000161"), {}, {}},
      // A person's certificate: the CPF of the holder's data.
      {&c().cpfExtensao, SENHA, "7F0001", "FULANO DE TAL", QStringLiteral("12345678909"), {}, {}},
      {&c().cpfNome, SENHA, "0A", "BELTRANO DA SILVA", QStringLiteral("12345678909"), {}, {}},
      // No colon: the name up to the first comma of the CN, no CNPJ.
      {&c().semDocumento, SENHA, "0B", "SEM DOCUMENTO", QString(), {}, {}},
      {&c().semSenha, QByteArray(), "0C", "EMPRESA SEM SENHA", CNPJ_EMPRESA, {}, {}},
      // GeneralizedTime dates (years from 2050 on).
      {&c().generalizado, SENHA, "0D", "EMPRESA LONGA", CNPJ_EMPRESA, DataHora(2024, 12, 31, 21, 0, 0),
       DataHora(2051, 6, 30, 7, 10, 10)},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.serie);
    auto ssl = facade(k.cert->pfx, k.senha);
    ssl->CarregarCertificado();
    const TDadosCertificado& d = ssl->DadosCertificado();
    EXPECT_EQ(d.NumeroSerie, QString::fromLatin1(k.serie));
    EXPECT_EQ(d.RazaoSocial, QString::fromUtf8(k.razao));
    EXPECT_EQ(d.CNPJ, k.cnpj);
    EXPECT_EQ(d.Certificadora, QStringLiteral("AC TESTE KESTROVA"));
    EXPECT_EQ(d.Tipo, tpcA1);
    // Rows with no expected end date skip both dates, the start included.
    if (!k.venc.EhZero()) {
      EXPECT_EQ(d.DataVenc, k.venc) << d.DataVenc.Formatar(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
      EXPECT_EQ(d.DataInicioValidade, k.inicio);
    }
    // What the openssl command says of the same certificate.
    const QString arq = k.cert->certificado;
    // The name option makes the command separate the parts with ", " and write UTF-8, the form
    // SubjectName and IssuerName use; with its default layout the texts would differ although the
    // certificate is the same.
    auto x509 = [&](const char* opcao) {
      return QString::fromUtf8(openssl({QStringLiteral("x509"), QStringLiteral("-in"), arq, QStringLiteral("-noout"),
                                        QStringLiteral("-nameopt"), QStringLiteral("sep_comma_plus_space,utf8"),
                                        QString::fromLatin1(opcao)}))
          .trimmed();
    };
    EXPECT_EQ(QStringLiteral("subject=") + d.SubjectName(), x509("-subject"));
    EXPECT_EQ(QStringLiteral("issuer=") + d.IssuerName(), x509("-issuer"));
    EXPECT_EQ(QStringLiteral("serial=") + d.NumeroSerie, x509("-serial"));
    // The command prints the fingerprint in pairs separated by colons, while ThumbPrint holds the
    // digits run together.
    EXPECT_EQ(QStringLiteral("SHA1 Fingerprint=") + d.ThumbPrint, x509("-fingerprint").remove(QLatin1Char(':')));
    const QByteArray der = openssl({QStringLiteral("x509"), QStringLiteral("-in"), arq, QStringLiteral("-outform"), QStringLiteral("DER")});
    EXPECT_EQ(d.DERBase64, QString::fromLatin1(der.toBase64()));
    // The facade's readers give the same facts.
    EXPECT_EQ(ssl->CertCNPJ(), d.CNPJ);
    EXPECT_EQ(ssl->CertRazaoSocial(), d.RazaoSocial);
    EXPECT_EQ(ssl->CertDataVenc(), d.DataVenc);
    EXPECT_EQ(ssl->CertTipo(), tpcA1);
  }
  // A two-digit year follows RFC 5280's window, whatever today's century.
  relogioFixo(QDate(2105, 3, 1));
  // A new facade, so the dates are read under the new clock. The stored year "30" must still give
  // 2030; a window built around the current year 2105 would give 2130.
  auto ssl = facade(c().empresa.pfx);
  EXPECT_EQ(ssl->CertDataVenc(), DataHora(2030, 12, 31, 20, 59, 59));
}

// The validity dates as RFC 5280 reads them: the UTCTime century window and
// the time's own zone, shown in the computer's zone with the offset in force
// at that date.
TEST_F(DFeSSLTeste, ValidityDatesFollowTheCenturyWindowAndTheirOwnZone) {
  struct Caso {
    const char* asn1;
    int tipo;  // V_ASN1_UTCTIME or V_ASN1_GENERALIZEDTIME
    const char* zona;  // the clock's zone; nullptr: three hours behind UTC
    DataHora esperada;
  } casos[] = {
      {"491231235959Z", V_ASN1_UTCTIME, nullptr, DataHora(2049, 12, 31, 20, 59, 59)},
      {"500101030000Z", V_ASN1_UTCTIME, nullptr, DataHora(1950, 1, 1, 0, 0, 0)},
      {"991231235959Z", V_ASN1_UTCTIME, nullptr, DataHora(1999, 12, 31, 20, 59, 59)},
      {"000101030000Z", V_ASN1_UTCTIME, nullptr, DataHora(2000, 1, 1, 0, 0, 0)},
      {"20510630101010Z", V_ASN1_GENERALIZEDTIME, nullptr, DataHora(2051, 6, 30, 7, 10, 10)},
      // Daylight saving of São Paulo in December 2018 (-02:00), read in 2026 (-03:00).
      {"181231235959Z", V_ASN1_UTCTIME, "America/Sao_Paulo", DataHora(2018, 12, 31, 21, 59, 59)},
      {"260615120000Z", V_ASN1_UTCTIME, "America/Sao_Paulo", DataHora(2026, 6, 15, 9, 0, 0)},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.asn1);
    // Rows with a zone name need real zone rules, as the offset changes with the date; the others
    // use a constant offset. In December 2018 São Paulo was at -02:00, so 23:59:59 UTC is
    // 21:59:59, where the offset of the clock's own date would give 20:59:59.
    if (k.zona) {
      const QTimeZone zona(k.zona);
      // The named zone comes from the computer's zone data. If it is missing the test stops here
      // and does not go on to compare dates in an invalid zone.
      ASSERT_TRUE(zona.isValid());
      app::setClock([zona] { return QDateTime(QDate(2026, 6, 15), QTime(12, 0), zona); });
    } else {
      relogioFixo();
    }
    // The type is given explicitly because it decides how the digits are read: UTCTime has a
    // two-digit year, GeneralizedTime four. The pivot shows in the first two rows, where 49 is
    // 2049 and 50 is 1950.
    ASN1_TIME* t = ASN1_STRING_type_new(k.tipo);
    ASSERT_TRUE(t);
    ASSERT_EQ(ASN1_STRING_set(t, k.asn1, -1), 1);
    EXPECT_EQ(DataValidadeX509(t), k.esperada) << DataValidadeX509(t).Formatar(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    // DataValidadeX509 only reads the value; it stays owned by the test and is freed here.
    ASN1_TIME_free(t);
  }
  // A UTCTime that carries an offset of its own: 12:00 at +01:00 is 11:00 UTC.
  relogioFixo();
  ASN1_TIME* t = ASN1_STRING_type_new(V_ASN1_UTCTIME);
  ASSERT_EQ(ASN1_STRING_set(t, "300615120000+0100", -1), 1);
  // The clock's zone takes off three more hours, so 11:00 UTC is shown as 08:00.
  EXPECT_EQ(DataValidadeX509(t), DataHora(2030, 6, 15, 8, 0, 0));
  ASN1_TIME_free(t);
}

TEST_F(DFeSSLTeste, TheSubjectAndIssuerRules) {
  // The holder's name is what follows "CN=" up to the colon, or up to the comma if there is no
  // colon. The number after the colon is kept when its check digits hold: 12345678900 still splits
  // off the name "PESSOA" but leaves CNPJ empty.
  struct Caso {
    const char* subject;
    const char* razao;
    const char* cnpj;
  } casos[] = {
      {"C=BR, O=ICP-Brasil, CN=EMPRESA X LTDA:11222333000181, OU=A", "EMPRESA X LTDA", "11222333000181"},
      {"C=BR, CN=PESSOA:12345678909", "PESSOA", "12345678909"},
      {"C=BR, CN=PESSOA:12345678900", "PESSOA", ""},  // check digits wrong
      {"C=BR, CN=SEM DOIS PONTOS, OU=B", "SEM DOIS PONTOS", ""},
      {"C=BR, CN= ATE O FIM", " ATE O FIM", ""},  // not trimmed
      {"C=BR, O=SEM CN", "", ""},
  };
  for (const Caso& k : casos) {
    // setSubjectName derives the other fields by itself, so these rules can be tested on a bare
    // record without any certificate.
    TDadosCertificado d;
    d.setSubjectName(QString::fromLatin1(k.subject));
    EXPECT_EQ(d.RazaoSocial, QString::fromLatin1(k.razao)) << k.subject;
    EXPECT_EQ(d.CNPJ, QString::fromLatin1(k.cnpj)) << k.subject;
  }
  // The issuer's CN is cut before " RFB" when it has that, otherwise taken whole, and it is
  // trimmed, unlike the holder's name above: " AC FIM " becomes "AC FIM".
  struct Emissor {
    const char* issuer;
    const char* certificadora;
  } emissores[] = {{"C=BR, CN=AC SERASA RFB v5, O=ICP", "AC SERASA"},
                   {"C=BR, CN=AC SOLUTI Multipla v5, O=ICP", "AC SOLUTI Multipla v5"},
                   {"C=BR, CN= AC FIM ", "AC FIM"},
                   {"C=BR, O=SEM CN", ""}};
  for (const Emissor& e : emissores) {
    TDadosCertificado d;
    d.setIssuerName(QString::fromLatin1(e.issuer));
    EXPECT_EQ(d.Certificadora, QString::fromLatin1(e.certificadora)) << e.issuer;
  }
  // Clear keeps the two facts every load sets anew.
  TDadosCertificado d;
  d.setSubjectName(QString::fromLatin1(casos[0].subject));
  d.setIssuerName(QString::fromLatin1(emissores[0].issuer));
  d.NumeroSerie = QStringLiteral("01");
  d.ThumbPrint = QStringLiteral("AB");
  d.DataVenc = DataHora(2030, 1, 1);
  d.DataInicioValidade = DataHora(2025, 1, 1);
  d.DERBase64 = QStringLiteral("MII=");
  d.Tipo = tpcA1;
  d.Clear();
  EXPECT_TRUE(d.NumeroSerie.isEmpty() && d.SubjectName().isEmpty() && d.RazaoSocial.isEmpty() && d.CNPJ.isEmpty() &&
              d.IssuerName().isEmpty() && d.Certificadora.isEmpty() && d.DERBase64.isEmpty());
  EXPECT_TRUE(d.DataVenc.EhZero());
  EXPECT_EQ(d.Tipo, tpcDesconhecido);
  // The thumbprint and start date survive Clear, so finding them filled is no sign that a
  // certificate is loaded; the empty serial number is what shows it.
  EXPECT_EQ(d.ThumbPrint, QStringLiteral("AB"));
  EXPECT_EQ(d.DataInicioValidade, DataHora(2025, 1, 1));
}

TEST_F(DFeSSLTeste, AWrongPasswordOrBrokenDataIsRefusedAndNothingStaysLoaded) {
  const QByteArray pfx = lerArquivo(c().empresa.pfx);
  // Read in step with the passwords below: right bytes with a wrong password, right bytes with
  // none, bytes that are no PKCS#12, and a file cut in half with the right password. All four must
  // give the same opening message.
  const QByteArray dados[] = {pfx, pfx, "nao e um pkcs12", pfx.left(pfx.size() / 2)};
  const QByteArray senhas[] = {"Xq9#incorreta", "", SENHA, SENHA};
  for (int i = 0; i < 4; ++i) {
    auto ssl = facade({}, senhas[i]);
    ssl->setDadosPFX(dados[i]);
    const QString m = mensagem([&] { ssl->CarregarCertificado(); });
    EXPECT_TRUE(m.startsWith(
        QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\nError: ")))
        << m.toStdString();
    // The message must not repeat the password. The empty one is left out because every text
    // contains the empty string and the check would fail.
    if (!senhas[i].isEmpty()) {
      EXPECT_FALSE(m.contains(QString::fromLatin1(senhas[i])));
    }
    // A failed load must leave no half-filled record; otherwise a later reader could take the
    // facts for those of a loaded certificate.
    EXPECT_FALSE(ssl->CertificadoLido());
    EXPECT_TRUE(ssl->DadosCertificado().NumeroSerie.isEmpty());
  }
}

// ---------------------------------------------------------------- digests

// The openssl command's option of each digest.
QString opcaoCLI(TSSLDgst d) { return QLatin1Char('-') + QLatin1String(NomeDigestOpenSSL(d)); }

// Which of these work depends on the OpenSSL build: version 3, for instance, keeps MD4 out of its
// default provider. The loops therefore ask the command first and expect a refusal from the facade
// where the command refuses.
const TSSLDgst TODOS[] = {dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512};

TEST_F(DFeSSLTeste, DigestsAgreeWithTheOpensslCommandAndTheOnesItLacksAreRefused) {
  auto ssl = facade(c().empresa.pfx);
  QByteArray grande(100000, Qt::Uninitialized);  // more than one read of the stream
  for (int i = 0; i < grande.size(); ++i) grande[i] = static_cast<char>(i * 7 + 3);
  const QByteArray entradas[] = {"abc", grande};
  int oferecidos = 0;
  for (TSSLDgst d : TODOS) {
    SCOPED_TRACE(NomeDigestOpenSSL(d));
    for (const QByteArray& e : entradas) {
      bool ok = false;
      const QByteArray cli = openssl({QStringLiteral("dgst"), opcaoCLI(d), QStringLiteral("-binary")}, e, &ok);
      // Where the command lacks the digest, the facade must raise an error naming it, both when
      // calculating and when checking; returning an empty hash or false would hide the cause.
      if (!ok) {
        EXPECT_TRUE(mensagem([&] { ssl->CalcHash(e, d, outBinary, false); })
                        .startsWith(QStringLiteral("Erro ao carregar Digest: ") + QLatin1String(NomeDigestOpenSSL(d)) +
                                    QStringLiteral("\r\nError: ")));
        EXPECT_FALSE(mensagem([&] { ssl->ValidarHash(e, d, "x", false); }).isEmpty());
        continue;
      }
      ++oferecidos;
      EXPECT_EQ(ssl->CalcHash(e, d, outBinary, false), cli);
      // The hexadecimal form is in capitals, while Qt's toHex gives small letters.
      EXPECT_EQ(ssl->CalcHash(e, d, outHexa, false), cli.toHex().toUpper());
      EXPECT_EQ(ssl->CalcHash(e, d, outBase64, false), cli.toBase64());
    }
  }
  // Guards against a command that fails for every digest, which would send each round into the
  // refusal branch and compare nothing. The count goes up once per digest and input, so four
  // digests with two inputs make 8.
  EXPECT_GE(oferecidos, 2 * 4);  // md5, sha1, sha256, sha512 at least
  // SHA-1 of abc is 20 bytes, SHA-256 32.
  EXPECT_EQ(ssl->CalcHash(QByteArray("abc"), dgstSHA1, outBinary, false),
            QCryptographicHash::hash("abc", QCryptographicHash::Sha1));
  EXPECT_EQ(ssl->CalcHash(QByteArray("abc"), dgstSHA256, outBinary, false).size(), 32);
}

TEST_F(DFeSSLTeste, SignaturesVerifyBothWaysWithTheOpensslCommand) {
  auto ssl = facade(c().empresa.pfx);
  QTemporaryDir t;
  const QString dados = t.filePath(QStringLiteral("dados.bin"));
  const QString publica = t.filePath(QStringLiteral("pub.pem"));
  const QString assinatura = t.filePath(QStringLiteral("assinatura.bin"));
  // The accented bytes are Latin-1 and not valid UTF-8, so a detour through text would change
  // them. Each piece has 28 bytes, which makes 56,000 in all, more than a small read buffer takes
  // at once.
  const QByteArray texto = QByteArray("<SignedInfo>\xE7\xE3o</SignedInfo>").repeated(2000);
  {
    // The inner block closes the file, which flushes it, before the command is run on it.
    QFile f(dados);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
  }
  {
    QFile f(publica);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The public key is taken out of the certificate, so the command checks our signature with
    // what a receiver would have and not with the private key file.
    f.write(openssl({QStringLiteral("x509"), QStringLiteral("-in"), c().empresa.certificado, QStringLiteral("-pubkey"),
                     QStringLiteral("-noout")}));
  }
  for (TSSLDgst d : {dgstSHA1, dgstSHA256, dgstSHA512}) {
    SCOPED_TRACE(NomeDigestOpenSSL(d));
    // Ours, checked by the command.
    const QByteArray nossa = ssl->CalcHash(texto, d, outBinary, true);
    EXPECT_EQ(nossa.size(), 256);  // a 2048-bit key
    {
      QFile f(assinatura);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(nossa);
    }
    bool ok = false;
    // A verification answers through the exit status, so the output is dropped and only `ok`
    // matters.
    openssl({QStringLiteral("dgst"), opcaoCLI(d), QStringLiteral("-verify"), publica, QStringLiteral("-signature"),
             assinatura, dados},
            {}, &ok);
    EXPECT_TRUE(ok);
    const QByteArray b64 = ssl->CalcHash(texto, d, outBase64, true);
    // One unbroken line: a caller can place it in an XML element without removing breaks.
    EXPECT_FALSE(b64.contains('\n'));
    EXPECT_EQ(QByteArray::fromBase64(b64), nossa);  // PKCS#1 v1.5 is deterministic
    // The command's, checked by ours.
    const QByteArray deles =
        openssl({QStringLiteral("dgst"), opcaoCLI(d), QStringLiteral("-sign"), c().empresa.chave, dados}, {}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ssl->ValidarHash(texto, d, deles, true));
    QByteArray alterada = deles;
    // Flips a single bit. The length stays 256, so the refusal must come from the verification
    // itself and not from a size check.
    alterada[10] = static_cast<char>(alterada[10] ^ 1);
    EXPECT_FALSE(ssl->ValidarHash(texto, d, alterada, true));
    EXPECT_FALSE(ssl->ValidarHash(texto + "x", d, deles, true));
  }
  // The file form reads the same bytes.
  EXPECT_EQ(ssl->CalcHashArquivo(dados, dgstSHA256, outHexa, false), ssl->CalcHash(texto, dgstSHA256, outHexa, false));
  const QString nenhum = t.filePath(QStringLiteral("nenhum.bin"));
  EXPECT_EQ(mensagem([&] { ssl->CalcHashArquivo(nenhum, dgstSHA256, outHexa, false); }),
            QStringLiteral("Arquivo: ") + nenhum + QStringLiteral(" não encontrado"));
}

TEST_F(DFeSSLTeste, APlainCheckWantsTheDigestItselfComparedWhole) {
  auto ssl = facade(c().empresa.pfx);
  const QByteArray texto = "conteudo canonico";
  const QByteArray digest = QCryptographicHash::hash(texto, QCryptographicHash::Sha1);
  EXPECT_TRUE(ssl->ValidarHash(texto, dgstSHA1, digest, false));
  // A longer value that holds the digest is another value.
  EXPECT_FALSE(ssl->ValidarHash(texto, dgstSHA1, "xx" + digest, false));
  // A trailing zero byte would go unnoticed in a comparison that treats the values as C strings or
  // stops at the shorter length.
  EXPECT_FALSE(ssl->ValidarHash(texto, dgstSHA1, digest + QByteArray(1, '\0'), false));
  // The 19-byte prefix of a 20-byte digest catches a comparison that uses the length of the value
  // received.
  EXPECT_FALSE(ssl->ValidarHash(texto, dgstSHA1, digest.left(19), false));
  // The expected hash is taken as raw bytes. The hexadecimal and Base64 forms name the same digest
  // but are refused, so callers must decode them first.
  EXPECT_FALSE(ssl->ValidarHash(texto, dgstSHA1, digest.toHex(), false));
  EXPECT_FALSE(ssl->ValidarHash(texto, dgstSHA1, digest.toBase64(), false));
  QByteArray outro = digest;
  // Changes the last of the 20 bytes, so a comparison that ends early would let it through.
  outro[19] = static_cast<char>(outro[19] ^ 0x80);
  EXPECT_FALSE(ssl->ValidarHash(texto, dgstSHA1, outro, false));
  // Nothing needed loading for a plain digest.
  EXPECT_FALSE(ssl->CertificadoLido());
}

TEST_F(DFeSSLTeste, TheGuardsOfTheDigestOperations) {
  auto ssl = facade(c().empresa.pfx);
  // A missing stream, an empty one and an empty expected hash are errors raised as exceptions, not
  // a false result, so ValidarHash returning false means that a comparison really took place.
  EXPECT_EQ(mensagem([&] { ssl->CalcHash(static_cast<QIODevice*>(nullptr), dgstSHA1, outHexa, false); }),
            QStringLiteral("Stream inválido"));
  EXPECT_EQ(mensagem([&] { ssl->CalcHash(QByteArray(), dgstSHA1, outHexa, false); }), QStringLiteral("Stream vazio"));
  EXPECT_EQ(mensagem([&] { ssl->ValidarHash(static_cast<QIODevice*>(nullptr), dgstSHA1, "x", false); }),
            QStringLiteral("Stream inválido"));
  EXPECT_EQ(mensagem([&] { ssl->ValidarHash(QByteArray(), dgstSHA1, "x", false); }), QStringLiteral("Stream vazio"));
  EXPECT_EQ(mensagem([&] { ssl->ValidarHash(QByteArray("a"), dgstSHA1, QByteArray(), false); }), QStringLiteral("Hash vazio"));
  // Not opened, so it cannot be read: it is reported as invalid, like a null stream, and not as
  // empty.
  QBuffer fechado;
  EXPECT_EQ(mensagem([&] { ssl->CalcHash(&fechado, dgstSHA1, outHexa, false); }), QStringLiteral("Stream inválido"));
  // The list form: each line followed by CR LF, in Windows-1252.
  EXPECT_EQ(ssl->CalcHash(QStringList{QStringLiteral("ação"), QStringLiteral("b")}, dgstSHA256, outHexa, false),
            QCryptographicHash::hash("a\xE7\xE3o\r\nb\r\n", QCryptographicHash::Sha256).toHex().toUpper());
  // A single line also ends in CR LF, so the hashed bytes are "b\r\n". Joining lines with a
  // separator would leave the last one bare and give another digest.
  EXPECT_TRUE(ssl->ValidarHash(QStringList{QStringLiteral("b")}, dgstSHA256,
                               QCryptographicHash::hash("b\r\n", QCryptographicHash::Sha256), false));
  // The base provider offers no digest.
  TDFeSSL base;
  // With no provider chosen the refusal comes from the base class, and its name in the text tells
  // a missing choice of provider from an operation the chosen one lacks.
  EXPECT_EQ(mensagem([&] { base.CalcHash(QByteArray("a"), dgstSHA1, outHexa, false); }),
            QStringLiteral("\"CalcHash\" não suportado em: TDFeSSLCryptClass"));
  EXPECT_EQ(mensagem([&] { base.ValidarHash(QByteArray("a"), dgstSHA1, "x", false); }),
            QStringLiteral("\"ValidarHash\" não suportado em: TDFeSSLCryptClass"));
}

TEST_F(DFeSSLTeste, HmacAgreesWithTheOpensslCommandForEachDigestItOffers) {
  // No provider or certificate is set, and CalcHMAC still works: unlike CalcHash it does not go
  // through the provider's refusal.
  TDFeSSL ssl;
  // HMAC hashes a key that is longer than the digest's block. Blocks are 64 bytes for MD5, SHA-1
  // and SHA-256 and 128 for SHA-512, so 64 fits exactly, 100 exceeds one and fits the other, and
  // 200 exceeds both. The bytes 0x5C and 0x36 are HMAC's own padding values, which cancel to zero
  // against the key.
  const QByteArray chaves[] = {"k", QByteArray(64, 'a'), QByteArray(100, '\x5c'), QByteArray(200, '\x36')};
  const QByteArray dados = "mensagem a autenticar";
  int conferidos = 0;
  for (TSSLDgst d : TODOS) {
    for (const QByteArray& k : chaves) {
      SCOPED_TRACE(std::string(NomeDigestOpenSSL(d)) + " chave de " + std::to_string(k.size()));
      bool ok = false;
      const QByteArray cli = openssl({QStringLiteral("dgst"), opcaoCLI(d), QStringLiteral("-mac"), QStringLiteral("HMAC"),
                                      QStringLiteral("-macopt"), QStringLiteral("hexkey:") + QString::fromLatin1(k.toHex()),
                                      QStringLiteral("-binary")},
                                     dados, &ok);
      if (!ok) {
        EXPECT_TRUE(mensagem([&] { ssl.CalcHMAC(dados, k, d); }).startsWith(QStringLiteral("Erro ao carregar Digest: ")));
        continue;
      }
      EXPECT_EQ(ssl.CalcHMAC(dados, k, d), cli);
      ++conferidos;
    }
  }
  // At least four digests with four keys each must have been compared; fewer would mean that the
  // command refused what it should offer.
  EXPECT_GE(conferidos, 4 * 4);
}

// ---------------------------------------------------------------- sources and loading

TEST_F(DFeSSLTeste, EachSourceSetterEmptiesTheOthersAndUnloads) {
  // File and address may stand together, since the file then names the cache of the download.
  // Bytes or a serial number leave no other source set.
  enum Fonte { Arquivo, Dados, Url, Serie };
  struct Caso {
    Fonte fonte;
    QString valor;
    // What the four sources read afterwards, each from a facade that had
    // ArquivoPFX "a", then URLPFX "u", NumeroSerie kept aside: "-" empty, "=" as set before.
    const char* arquivo;
    const char* dados;
    const char* url;
    const char* serie;
    // Whether the change drops the loaded certificate. An empty or unchanged value does not, so
    // setting the same configuration again costs no new load.
    bool descarrega;
  } casos[] = {
      {Arquivo, QStringLiteral("b.pfx"), "b.pfx", "-", "u", "-", true},
      {Dados, QStringLiteral("bytes"), "-", "bytes", "-", "-", true},
      {Url, QStringLiteral("http://v"), "a", "-", "http://v", "-", true},
      {Serie, QStringLiteral(" 0a 0B\t"), "-", "-", "-", "0A0B\t", true},
      {Arquivo, QString(), "", "-", "u", "-", false},  // an empty value empties nothing
      {Url, QStringLiteral("u"), "a", "-", "u", "-", false},  // unchanged
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.valor.toStdString());
    TDFeSSL ssl;
    ssl.setSSLCryptLib(cryOpenSSL);
    ssl.setArquivoPFX(QStringLiteral("a"));
    // Set after the file and leaves it in place, which gives each row two filled sources to start
    // from.
    ssl.setURLPFX(QStringLiteral("u"));
    ssl.DadosCertificado().NumeroSerie = QStringLiteral("CARREGADO");  // stands for a loaded certificate
    switch (k.fonte) {
      case Arquivo: ssl.setArquivoPFX(k.valor); break;
      case Dados: ssl.setDadosPFX(k.valor.toLatin1()); break;
      case Url: ssl.setURLPFX(k.valor); break;
      case Serie: ssl.setNumeroSerie(k.valor); break;
    }
    auto esperado = [](const char* e) { return QString::fromLatin1(e) == QLatin1String("-") ? QString() : QString::fromLatin1(e); };
    EXPECT_EQ(ssl.ArquivoPFX(), esperado(k.arquivo));
    EXPECT_EQ(QString::fromLatin1(ssl.DadosPFX()), esperado(k.dados));
    EXPECT_EQ(ssl.URLPFX(), esperado(k.url));
    // The serial number is normalised when set: blanks are removed and letters made capital, so "
    // 0a 0B" with its tab reads back as "0A0B".
    EXPECT_EQ(ssl.NumeroSerie(), esperado(k.serie).trimmed());
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie.isEmpty(), k.descarrega);
  }
}

TEST_F(DFeSSLTeste, ThePasswordIsKeptScrambledAndOnlyAChangeUnloads) {
  relogioFixo();  // the key is the time of day: "123456789"
  auto ssl = facade(c().empresa.pfx);
  EXPECT_EQ(ssl->Senha(), SENHA);
  ssl->CarregarCertificado();
  // Setting the password already in force must keep the certificate loaded; a different one drops
  // it, as it may no longer open the source.
  ssl->setSenha(SENHA);
  EXPECT_TRUE(ssl->CertificadoLido());
  ssl->setSenha("outra");
  EXPECT_FALSE(ssl->CertificadoLido());
  // Bytes equal to their key character survive the round trip.
  ssl->setSenha("1a3b5");
  // Against the key "123456789" the first, third and fifth characters coincide with it. That holds
  // because the clock is fixed at 12:34:56.789; with the real time this case would rarely occur.
  EXPECT_EQ(ssl->Senha(), QByteArray("1a3b5"));
  ssl->setSenha(QByteArray());
  EXPECT_EQ(ssl->Senha(), QByteArray());
}

TEST_F(DFeSSLTeste, TheLoadOrderAndWhatALoadLeaves) {
  // No source.
  auto nenhuma = facade();
  const QString semFonte = QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
  EXPECT_EQ(mensagem([&] { nenhuma->CarregarCertificado(); }), semFonte);
  EXPECT_EQ(mensagem([&] { nenhuma->CertCNPJ(); }), semFonte);  // on demand too

  // The file: afterwards the facade holds its bytes.
  auto arquivo = facade(c().empresa.pfx);
  arquivo->CarregarCertificado();
  EXPECT_TRUE(arquivo->CertificadoLido());
  EXPECT_TRUE(arquivo->ArquivoPFX().isEmpty());
  // A load from a file moves the source: the name is emptied and the bytes take its place, so a
  // later reload does not need the file to exist.
  EXPECT_EQ(arquivo->DadosPFX(), lerArquivo(c().empresa.pfx));
  EXPECT_EQ(arquivo->SSLCryptClass().CertPFXData(), arquivo->DadosPFX());

  // A file that is missing.
  auto falta = facade(c().pasta.filePath(QStringLiteral("falta.pfx")));
  EXPECT_EQ(mensagem([&] { falta->CarregarCertificado(); }),
            QStringLiteral("Arquivo: ") + c().pasta.filePath(QStringLiteral("falta.pfx")) + QStringLiteral(" não encontrado"));

  // The address comes before the file that names its cache (no transport here: status 0).
  auto url = facade(c().pasta.filePath(QStringLiteral("cache-inexistente.pfx")));
  // Both sources are set and the file does not exist. The error names the address, which shows
  // that the address is tried before the missing file is reported.
  url->setURLPFX(QStringLiteral("http://127.0.0.1:9/a.pfx"));
  EXPECT_EQ(mensagem([&] { url->CarregarCertificado(); }),
            QStringLiteral("Http erro 0, baixando Certificado de http://127.0.0.1:9/a.pfx"));
  EXPECT_FALSE(url->CertificadoLido());

  // A serial number: no store with this provider.
  auto serie = facade();
  serie->setNumeroSerie(QStringLiteral("0100A3"));
  // This provider has no certificate store, so a serial number can be set without complaint and is
  // refused at the load.
  EXPECT_EQ(mensagem([&] { serie->CarregarCertificado(); }),
            QStringLiteral("\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL"));
}

TEST_F(DFeSSLTeste, TheReadersLoadOnDemandAndAnUnloadEmptiesTheRecord) {
  auto ssl = facade(c().empresa.pfx);
  EXPECT_FALSE(ssl->CertificadoLido());
  // The first reader called triggers the load by itself; no explicit CarregarCertificado comes
  // before it.
  EXPECT_EQ(ssl->CertNumeroSerie(), QStringLiteral("0100A3"));
  EXPECT_TRUE(ssl->CertificadoLido());
  // The context the transport presents: the same certificate, with its key.
  auto* contexto = static_cast<TCertContextWinApi*>(ssl->CertContextWinApi());
  // The cast is not checked at run time, so it relies on this provider handing out exactly this
  // type. Nothing here deletes the context.
  ASSERT_TRUE(contexto);
  EXPECT_EQ(contexto->DadosPFX(), ssl->DadosPFX());

  // A signature needs the key: loaded when missing.
  auto assina = facade(c().empresa.pfx);
  // Signing asks for the private key, so the certificate is loaded on demand; a plain digest
  // leaves it unloaded, as shown above.
  EXPECT_EQ(assina->CalcHash(QByteArray("x"), dgstSHA256, outBinary, true).size(), 256);
  EXPECT_TRUE(assina->CertificadoLido());

  // Puts an entry in the list so that the unload has something to empty.
  ssl->ListaCertificados().New().NumeroSerie = QStringLiteral("99");
  const QString thumb = ssl->DadosCertificado().ThumbPrint;
  ssl->DescarregarCertificado();
  EXPECT_FALSE(ssl->CertificadoLido());
  EXPECT_TRUE(ssl->DadosCertificado().NumeroSerie.isEmpty());
  EXPECT_TRUE(ssl->DadosCertificado().CNPJ.isEmpty());
  EXPECT_TRUE(ssl->ListaCertificados().isEmpty());
  EXPECT_EQ(ssl->DadosCertificado().ThumbPrint, thumb);
  // Read again, it loads again from the bytes it kept.
  EXPECT_EQ(ssl->CertCNPJ(), CNPJ_EMPRESA);
}

TEST_F(DFeSSLTeste, APublicCertificateLoadsWithoutKeyForSignatureChecks) {
  // Holds the key and signs; the second facade below gets just the public certificate and can
  // check but not sign.
  auto dono = facade(c().empresa.pfx);
  dono->CarregarCertificado();
  const QByteArray derBase64 = dono->DadosCertificado().DERBase64.toLatin1();
  const QByteArray assinatura = dono->CalcHash(QByteArray("dados"), dgstSHA256, outBinary, true);

  auto ssl = facade();
  // Bad input gives false here and not an exception: empty, not Base64, and Base64 of something
  // that is no certificate.
  EXPECT_FALSE(ssl->CarregarCertificadoPublico(QByteArray()));
  EXPECT_FALSE(ssl->CarregarCertificadoPublico("@@ nao e base64 @@"));
  EXPECT_FALSE(ssl->CarregarCertificadoPublico(QByteArray("nao e um certificado").toBase64()));
  ASSERT_TRUE(ssl->CarregarCertificadoPublico(derBase64));
  // The facts are filled in, yet CertificadoLido stays false, as that stands for a full load. The
  // signature check below must work in this state: the facade has no source, so an attempt to load
  // on demand would raise an error.
  EXPECT_FALSE(ssl->CertificadoLido());
  EXPECT_EQ(ssl->DadosCertificado().CNPJ, CNPJ_EMPRESA);
  EXPECT_TRUE(ssl->ValidarHash(QByteArray("dados"), dgstSHA256, assinatura, true));
  EXPECT_FALSE(ssl->ValidarHash(QByteArray("dadoz"), dgstSHA256, assinatura, true));
  // The base provider has no such load.
  TDFeSSL base;
  EXPECT_EQ(mensagem([&] { base.CarregarCertificadoPublico(derBase64); }),
            QStringLiteral("\"CarregarCertificadoPublico\" não suportado em: TDFeSSLCryptClass"));
}

// ---------------------------------------------------------------- providers

TEST_F(DFeSSLTeste, TheProviderTableAndItsRefusals) {
  TDFeSSL ssl;
  EXPECT_EQ(ssl.SSLCryptClass().ClassName(), QStringLiteral("TDFeSSLCryptClass"));
  EXPECT_EQ(ssl.SSLHttpClass().ClassName(), QStringLiteral("TDFeSSLHttpClass"));
  EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), QStringLiteral("TDFeSSLXmlSignClass"));
  EXPECT_EQ(ssl.SSLType(), LT_TLSv1_2);
  EXPECT_EQ(ssl.SSLDgst(), dgstSHA1);
  EXPECT_EQ(ssl.StoreName(), QStringLiteral("My"));
  EXPECT_EQ(ssl.TimeOut(), 5000);
  EXPECT_TRUE(ssl.UseCertificateHTTP());
  EXPECT_EQ(mensagem([&] { ssl.SelecionarCertificado(); }),
            QStringLiteral("\"SelecionarCertificado\" não suportado em: TDFeSSLCryptClass"));
  // Gives the base provider a source, so the load gets past the "não especificados" check and
  // reaches the provider. Its text says "não implementado", where the optional operations say "não
  // suportado".
  ssl.setDadosPFX("x");
  EXPECT_EQ(mensagem([&] { ssl.CarregarCertificado(); }),
            QStringLiteral("\"CarregarCertificadoDeDadosPFX\" não implementado em: TDFeSSLCryptClass"));

  ssl.setSSLCryptLib(cryOpenSSL);
  ssl.setDadosPFX(lerArquivo(c().empresa.pfx));
  ssl.setSenha(SENHA);
  ssl.CarregarCertificado();
  EXPECT_EQ(ssl.SSLCryptClass().ClassName(), QStringLiteral("TDFeOpenSSL"));
  EXPECT_EQ(mensagem([&] { ssl.LerCertificadosStore(); }),
            QStringLiteral("\"LerCertificadosStore\" não suportado em: TDFeOpenSSL"));
  EXPECT_EQ(mensagem([&] { ssl.SelecionarCertificado(); }),
            QStringLiteral("\"SelecionarCertificado\" não suportado em: TDFeOpenSSL"));
  EXPECT_TRUE(ssl.CertificadoLido());  // a refused operation unloads nothing
  // The address of the provider in use, kept to show that a refused choice leaves the very same
  // object in place and does not build an equal one. It is valid until the next accepted change of
  // provider.
  TDFeSSLCryptClass* antes = &ssl.SSLCryptClass();

  struct Recusa {
    // A std::function because the lambdas capture the facade; the plain pointers of a capture-less
    // table would not hold them.
    std::function<void()> escolher;
    QString texto;
  } recusas[] = {
      {[&] { ssl.setSSLCryptLib(cryCapicom); },
       QStringLiteral("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}")},
      {[&] { ssl.setSSLXmlSignLib(xsXmlSec); },
       QStringLiteral("Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE "
                      "DFE_SEM_XMLSEC}")},
      {[&] { ssl.setSSLXmlSignLib(xsMsXmlCapicom); },
       QStringLiteral("Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação "
                      "{$DEFINE DFE_SEM_CAPICOM}")},
      // Providers this program does not offer.
      {[&] { ssl.setSSLHttpLib(httpIndy); }, QStringLiteral("Suporte a \"httpIndy\" disponível apenas em MSWINDOWS")},
  };
  for (const Recusa& r : recusas) {
    // A refusal must come before any change: after each one the three choices, the provider object
    // and the loaded certificate are what they were.
    EXPECT_EQ(mensagem(r.escolher), r.texto);
    EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);
    EXPECT_EQ(ssl.SSLHttpLib(), httpNone);
    EXPECT_EQ(ssl.SSLHttpClass().ClassName(), QStringLiteral("TDFeSSLHttpClass"));
    EXPECT_EQ(&ssl.SSLCryptClass(), antes);
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, QStringLiteral("0100A3"));
  }
  // The configuration refuses Capicom with the same text.
  TConfiguracaoSSL conf;
  EXPECT_EQ(mensagem([&] { conf.setSSLCryptLib(cryCapicom); }), recusas[0].texto);

  // An accepted change replaces the provider and drops its certificate.
  ssl.setSSLCryptLib(cryNone);
  // Unlike a refused choice, an accepted one replaces the provider, and the certificate loaded in
  // the old one goes with it.
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.SSLCryptClass().ClassName(), QStringLiteral("TDFeSSLCryptClass"));
  // Clear puts back the initial settings and base providers.
  ssl.setSSLCryptLib(cryOpenSSL);
  ssl.setTimeOut(1);
  // Clear is wider than an unload: the settings return to their initial values too, so the
  // time-out of 1 becomes 5000 again and the sources and password are emptied.
  ssl.Clear();
  EXPECT_EQ(ssl.SSLCryptLib(), cryNone);
  EXPECT_EQ(ssl.TimeOut(), 5000);
  EXPECT_TRUE(ssl.DadosPFX().isEmpty());
  EXPECT_TRUE(ssl.Senha().isEmpty());
}

TEST_F(DFeSSLTeste, TheVersionOfTheLibrary) {
  TDFeOpenSSL openssl(*facade());
  EXPECT_TRUE(openssl.Versao().startsWith(QStringLiteral("OpenSSL 3"))) << openssl.Versao().toStdString();
  EXPECT_FALSE(openssl.OpenSSLOldVersion());
  EXPECT_TRUE(openssl.VersaoNumerica().startsWith(QStringLiteral("03.0"))) << openssl.VersaoNumerica().toStdString();
  struct Caso {
    const char* a;
    const char* b;
    int r;
  } casos[] = {{"1.0.2", "1.1.0", -1}, {"01.01.00", "1.1", 0}, {"03.00.00.110", "1.1.0", 1}, {"1.1", "1.1.0.0", 0},
               {"1.10", "1.9", 1}};
  for (const Caso& k : casos)
    EXPECT_EQ(CompararVersoes(QString::fromLatin1(k.a), QString::fromLatin1(k.b)), k.r) << k.a << " " << k.b;
}

// ---------------------------------------------------------------- the CNPJ check

TEST_F(DFeSSLTeste, TheDocumentCnpjMustBelongToTheCertificatesCompany) {
  auto empresa = facade(c().empresa.pfx);
  auto pessoa = facade(c().cpfNome.pfx);
  const QString diferente = QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
  // The comparison uses the first eight digits, which name the company, so 11222333 with branch
  // 0002 passes for the certificate of branch 0001. Punctuation is ignored. An invalid CNPJ has an
  // error of its own, and a CPF on either side skips the check.
  struct Caso {
    TDFeSSL* ssl;
    const char* documento;
    QString erro;  // empty: accepted
  } casos[] = {
      {empresa.get(), "11222333000181", {}},
      {empresa.get(), "11.222.333/0002-62", {}},  // another branch
      {empresa.get(), "11444777000161", diferente},
      {empresa.get(), "11222333000182", QStringLiteral("Erro CNPJ Documento: CNPJ inválido")},
      {empresa.get(), "123.456.789-09", {}},  // a person's document is not checked
      {empresa.get(), "", {}},
      {pessoa.get(), "11444777000161", {}},  // nor a person's certificate
  };
  for (const Caso& k : casos)
    EXPECT_EQ(mensagem([&] { k.ssl->ValidarCNPJCertificado(QString::fromLatin1(k.documento)); }), k.erro) << k.documento;
}

// ---------------------------------------------------------------- the download cache

// A transport that answers every GET with the status and body it was given,
// and notes what it was asked.
class HttpRoteiro : public TDFeSSLHttpClass {
 public:
  HttpRoteiro(TDFeSSL& ssl, int status, QByteArray corpo) : TDFeSSLHttpClass(ssl), status_(status), corpo_(std::move(corpo)) {}
  QString ClassName() const override { return QStringLiteral("HttpRoteiro"); }
  void Execute() override {
    // The base class runs first and the scripted answer is written after it, so nothing it does to
    // the response can replace the status and body.
    TDFeSSLHttpClass::Execute();
    ++pedidos;
    urls << URL;
    // Noted during the request, because the facade turns the setting back on once the download
    // ends and a later look would miss the change.
    comCertificado = FpDFeSSL().UseCertificateHTTP();
    HTTPResultCode = status_;
    DataResp = corpo_;
  }
  int pedidos = 0;
  QStringList urls;
  // Starts as true, so a false seen by a test must come from a request that really ran.
  bool comCertificado = true;

 private:
  int status_;
  QByteArray corpo_;
};

class CacheDoCertificado : public DFeSSLTeste {
 protected:
  void SetUp() override {
    cache_ = dir_.filePath(QStringLiteral("certs/cache.pfx"));
    QDir().mkpath(QFileInfo(cache_).absolutePath());
    // Works on a copy, since the downloads overwrite this file and the issued certificate is
    // shared by the whole suite.
    ASSERT_TRUE(QFile::copy(c().empresa.pfx, cache_));
    // The test certificate ends on 31/12/2030: the clock is set from it.
    venc_ = QDate(2030, 12, 31);
  }
  // The facade with the address and the cache, the clock `diasRestantes`
  // before the end of validity, the cache file written `idadeArquivo` days
  // before that day, and a transport that answers with the certificate `corpo`.
  std::unique_ptr<TDFeSSL> preparar(int diasRestantes, int idadeArquivo, int status, const QByteArray& corpo) {
    // Counts back from the end of validity: 15 days left sets the clock to 16/12/2030, and -3 sets
    // it to 03/01/2031, after the certificate has ended.
    const QDate hoje = venc_.addDays(-diasRestantes);
    app::setClock([hoje] { return QDateTime(hoje, QTime(10, 0)); });
    QFile f(cache_);
    // Setting the time needs the file open, and ReadWrite keeps its content; opening it for
    // writing alone would truncate the certificate.
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    // The modification time is what decides whether the cache was written "today", so it is set
    // relative to the test's clock and not to the real date.
    EXPECT_TRUE(f.setFileTime(QDateTime(hoje.addDays(-idadeArquivo), QTime(9, 0)), QFileDevice::FileModificationTime));
    f.close();
    auto ssl = facade(cache_);
    ssl->setURLPFX(URL);
    auto http = std::make_unique<HttpRoteiro>(*ssl, status, corpo);
    // Taken before the transport is moved into the facade, which owns it from then on. The pointer
    // is valid while that facade lives and keeps this transport, and each call of this method
    // points it at the newest one.
    http_ = http.get();
    ssl->SubstituirSSLHttpClass(std::move(http));
    return ssl;
  }
  QTemporaryDir dir_;
  QString cache_;
  QDate venc_;
  HttpRoteiro* http_ = nullptr;
  const QString URL = QStringLiteral("https://certificados.exemplo/empresa.pfx");
};

TEST_F(CacheDoCertificado, TheCacheIsUsedWhileTheCertificateHasMoreThan15DaysOrWasWrittenToday) {
  // The company must match the cached certificate, as a download for another CNPJ is refused; the
  // serial, 0D against 0100A3, shows which of the two was loaded.
  const QByteArray novo = lerArquivo(c().generalizado.pfx);  // same company, another serial
  // The limit lies between 16 days, when the cache serves, and 15, when a download is made. A file
  // written the same day is used even at 10 or 0 days left, which keeps a near-expired certificate
  // from being fetched again at each load.
  struct Caso {
    int diasRestantes, idadeArquivo;
    bool baixa;
  } casos[] = {{20, 30, false}, {16, 1, false}, {15, 1, true}, {10, 1, true}, {10, 0, false}, {0, 0, false}, {-3, 2, true}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.diasRestantes) + " dias, arquivo de " + std::to_string(k.idadeArquivo));
    // An earlier round may have replaced the cache with the downloaded certificate, so it is put
    // back before the clock and file date are set.
    ASSERT_TRUE(QFile::remove(cache_));
    ASSERT_TRUE(QFile::copy(c().empresa.pfx, cache_));
    auto ssl = preparar(k.diasRestantes, k.idadeArquivo, 200, novo);
    ssl->CarregarCertificado();
    EXPECT_TRUE(ssl->CertificadoLido());
    EXPECT_EQ(http_->pedidos, k.baixa ? 1 : 0);
    EXPECT_EQ(ssl->DadosCertificado().NumeroSerie, QString::fromLatin1(k.baixa ? "0D" : "0100A3"));
    // A download replaces the cache byte for byte; without one the file is left as it was.
    EXPECT_EQ(lerArquivo(cache_), k.baixa ? novo : lerArquivo(c().empresa.pfx));
    // The facade then holds the bytes.
    EXPECT_TRUE(ssl->URLPFX().isEmpty());
    EXPECT_TRUE(ssl->ArquivoPFX().isEmpty());
    EXPECT_FALSE(ssl->DadosPFX().isEmpty());
    if (k.baixa) {
      EXPECT_EQ(http_->urls, QStringList{URL});
      EXPECT_FALSE(http_->comCertificado);  // not presented while fetching itself
      EXPECT_TRUE(ssl->UseCertificateHTTP());
      // It holds the private key: the owner's alone.
      EXPECT_EQ(QFileInfo(cache_).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteGroup | QFileDevice::WriteOther),
                QFileDevice::Permissions());
    }
  }
}

TEST_F(CacheDoCertificado, AFailedDownloadLeavesTheCacheAndTheSourcesAsTheyWere) {
  const QByteArray original = lerArquivo(cache_);
  const QString invalido = QStringLiteral("Certificado obtido de ") + URL + QStringLiteral(" é inválido");
  // Status 202 counts as success, like 200: its body is examined and found invalid, where 404
  // stops at the Http error. The last row is a good certificate of another company, refused by
  // comparison with the CNPJ of the cached one.
  struct Caso {
    int status;
    QByteArray corpo;
    QString erro;
  } casos[] = {
      {404, "nao achei", QStringLiteral("Http erro 404, baixando Certificado de ") + URL},
      {200, QByteArray(), invalido},
      {202, "nao e um pkcs12", invalido},
      {200, lerArquivo(c().outraEmpresa.pfx),
       QStringLiteral("CNPJ do Certificado obtido de ") + URL + QStringLiteral(" é diferente do CNPJ atual")},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.erro.toStdString());
    // Ten days left and a file from the day before: the combination that makes the facade
    // download.
    auto ssl = preparar(10, 1, k.status, k.corpo);
    EXPECT_EQ(mensagem([&] { ssl->CarregarCertificado(); }), k.erro);
    EXPECT_EQ(http_->pedidos, 1);
    EXPECT_FALSE(ssl->CertificadoLido());
    EXPECT_TRUE(ssl->DadosCertificado().NumeroSerie.isEmpty());
    // The new bytes must be checked before anything is written; a bad answer that reached the
    // cache would destroy the last usable certificate.
    EXPECT_EQ(lerArquivo(cache_), original);
    // The setting is off during the request and must be back on even when the load ends in an
    // exception.
    EXPECT_TRUE(ssl->UseCertificateHTTP());
    // The next load tries the address again.
    EXPECT_EQ(ssl->URLPFX(), URL);
    EXPECT_EQ(ssl->ArquivoPFX(), cache_);
    EXPECT_TRUE(ssl->DadosPFX().isEmpty());
  }
}

TEST_F(CacheDoCertificado, WithoutACacheFileTheCertificateIsDownloadedAndTheFolderMade) {
  const QByteArray corpo = lerArquivo(c().outraEmpresa.pfx);  // no earlier CNPJ to compare with
  const QString novo = dir_.filePath(QStringLiteral("nova/pasta/cert.pfx"));
  // A hundred days left would let an existing cache serve, so the download below is due to the
  // missing file and not to the dates.
  auto ssl = preparar(100, 0, 201, corpo);
  ssl->setArquivoPFX(novo);  // the address stays: the file names its cache
  ASSERT_EQ(ssl->URLPFX(), URL);
  ssl->CarregarCertificado();
  EXPECT_EQ(http_->pedidos, 1);
  EXPECT_EQ(ssl->CertCNPJ(), QStringLiteral("11444777000161"));
  // Neither "nova" nor "pasta" existed, so finding the file shows that the whole path was created.
  EXPECT_EQ(lerArquivo(novo), corpo);

  // Without a cache name nothing is written.
  auto semCache = preparar(100, 0, 200, corpo);
  semCache->setArquivoPFX(QString());  // an empty name empties nothing else
  ASSERT_EQ(semCache->URLPFX(), URL);
  semCache->CarregarCertificado();
  // The member now points at the transport of the second facade, so this 1 is that facade's own
  // request and not the earlier one.
  EXPECT_EQ(http_->pedidos, 1);
  EXPECT_TRUE(semCache->CertificadoLido());
  // The cache named before the name was emptied keeps its content, which shows that the facade
  // does not go on writing to a name it once had.
  EXPECT_EQ(lerArquivo(cache_), lerArquivo(c().empresa.pfx));
}

}  // namespace
