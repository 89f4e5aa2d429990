// The NFC-e QR code over versions, layouts, states (lower-case hexadecimal for
// SP, PR and MS), on-line and off-line keys and addresses that already hold
// "?" or "?p="; each hash is checked against `openssl dgst -sha1` of its
// entry. The consultation address by version, and the paper-contingency key.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <memory>

#include "CertificadoTeste.h"
#include "apoio_nfe_w.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/VUVeNFe.h"

using namespace kvtest;
using namespace vvnNFe;

namespace {

// Calls TVUVeNFe for the QR code address, the consultation address and the contingency key, and
// compares each with a value reached another way. For the QR code a table row gives the address,
// the text to be hashed and the identifier; the test hashes that text plus the CSC with the
// openssl program and joins the parts itself. ComponenteQRCode gives every check its own
// component, configured from a test services table. The contingency key needs no component and is
// compared with fixed texts.
const QString kCSC = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
// Each character of the date becomes the two hexadecimal digits of its code, "2" giving 32 and "-"
// giving 2D, so 25 characters make 50 digits.
const char* const kDataSP = "323032362D31322D31395431303A33303A30302D30333A3030";  // 2026-12-19T10:30:00-03:00
// Differs from kDataSP only in the offset, 3034 in place of 3033.
const char* const kDataMS = "323032362D31322D31395431303A33303A30302D30343A3030";  // ...-04:00
const QString kDigest = QStringLiteral("q5Y0c2Fs8V1Zl1mBvJ3k2x9uT7w=");
// The characters of the base64 text are converted, not the bytes it encodes: 28 characters make 56
// digits.
const char* const kDigestHex = "71355930633246733856315A6C316D42764A336B327839755437773D";

QString tabelaQRCode() {
  return pastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data")) + QStringLiteral("/servicos_nfce_qrcode_teste.ini");
}

// The identifier is set as plain "1" on purpose: version 2 writes it as it is, version 1 pads it
// to "000001". The reference c points into the component, which stays in place when the unique_ptr
// is returned.
std::unique_ptr<TVUVeNFe> ComponenteQRCode(TvvnVersaoQrCode versao, const QString& csc = kCSC) {
  auto nfe = dfe::Criar<TVUVeNFe>();
  auto& c = nfe->Configuracoes();
  c.Arquivos().setIniServicos(tabelaQRCode());
  c.Geral().setSSLLib(dfe::libOpenSSL);
  c.Geral().VersaoQRCode = versao;
  c.Geral().setIdCSC(QStringLiteral("1"));
  c.Geral().setCSC(csc);
  // The offset has to follow the issuer's state in this mode: the rows expect -03:00 for SP, RJ
  // and PR but -04:00 for MS.
  c.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzVVN);
  return nfe;
}

// openssl's SHA-1 of the 8-bit text, upper case.
QString Sha1Openssl(const QString& texto) {
  QByteArray saida;
  if (!ExecutarOpenssl({QStringLiteral("dgst"), QStringLiteral("-sha1")}, &saida, texto.toLatin1()))
    return QStringLiteral("openssl falhou");
  const QString s = QString::fromLatin1(saida).trimmed();
  return s.mid(s.lastIndexOf(QLatin1Char(' ')) + 1).toUpper();
}

QString Minusculas(const char* hex) { return QString::fromLatin1(hex).toLower(); }

struct CasoQR {
  const char* nome;
  int cUF;
  dfe::TvvnTipoAmbiente ambiente;
  double layout;
  // What the configuration asks for, not always what is used; versao2 tells the outcome.
  TvvnVersaoQrCode versaoConfigurada;
  // Passed as written, so it may carry the "NFe" prefix that the expected text lacks.
  const char* chave;
  // Also passed raw: one row has spaces around the number, and the expected cDest has none.
  const char* destinatario;
  QString prefixo;   // the address and its separator
  QString entrada;   // what is hashed before the identifier and the CSC
  QString id;        // the identifier text
  // Chooses the separator before the hash, a bar or "&cHashQRCode=".
  bool versao2;
};

// The on-line and off-line keys of a state differ in the digit after the note number, 1 or 9, and
// in the check digit that follows from it.
const QString kChaveSPOn = QStringLiteral("35261211222333000181650010000001231123456783");
const QString kChaveSPOff = QStringLiteral("35261211222333000181650010000001239123456789");
const QString kChaveRJOff = QStringLiteral("33261211222333000181650010000001239123456784");
const QString kChaveRJOn = QStringLiteral("33261211222333000181650010000001231123456789");
const QString kChaveMS = QStringLiteral("50261211222333000181650010000001231123456780");
const QString kChavePR = QStringLiteral("41261211222333000181650010000001231123456780");
const QString kChaveAM = QStringLiteral("13261211222333000181650010000001231123456786");

// Builds the version 1 parameters in their fixed order. An empty recipient drops the whole
// "&cDest=" pair, not just its value. Date and digest come already in hexadecimal with the case of
// the state, and the text ends in "&cIdToken=" so that the identifier can follow directly.
QString V1(const QString& chave, const char* amb, const QString& dest, const QString& data, const QString& digest) {
  return QStringLiteral("chNFe=") + chave + QStringLiteral("&nVersao=100&tpAmb=") + QLatin1String(amb) +
         (dest.isEmpty() ? QString() : QStringLiteral("&cDest=") + dest) + QStringLiteral("&dhEmi=") + data +
         QStringLiteral("&vNF=1234.50&vICMS=0.00&digVal=") + digest + QStringLiteral("&cIdToken=");
}

// In version 2 the entry is key, 2, environment; an off-line key adds the day, the total and the
// digest, as in "|2|1|19|1234.50|", and the recipient does not enter at all. An address that
// already ends in "?p=" gets no second one, while "?x=1" still gets "?p=" behind it. In version 1
// a "?" already in the address makes the separator "&". Layout 3.10 with version 2 configured
// gives version 1 parameters, and so does layout 4.00 with version 0.
const CasoQR kCasos[] = {
    {"V2OnLineSP", 35, dfe::taProducao, 4.0, veqr200, "35261211222333000181650010000001231123456783", "",
     QStringLiteral("https://qrcode.sp.sefaz.teste/qrcode?p="), kChaveSPOn + QStringLiteral("|2|1|"),
     QStringLiteral("1"), true},
    {"V2OffLineSPMinusculas", 35, dfe::taProducao, 4.0, veqr200, "35261211222333000181650010000001239123456789", "",
     QStringLiteral("https://qrcode.sp.sefaz.teste/qrcode?p="),
     kChaveSPOff + QStringLiteral("|2|1|19|1234.50|") + Minusculas(kDigestHex) + QStringLiteral("|"),
     QStringLiteral("1"), true},
    {"V2OffLineRJEnderecoComP", 33, dfe::taHomologacao, 4.0, veqr200, "33261211222333000181650010000001239123456784",
     "12345678909", QStringLiteral("https://qrcode.rj.sefaz.teste/consulta?p="),
     kChaveRJOff + QStringLiteral("|2|2|19|1234.50|") + QLatin1String(kDigestHex) + QStringLiteral("|"),
     QStringLiteral("1"), true},
    {"V2AMEnderecoComOutraPergunta", 13, dfe::taProducao, 4.0, veqr200,
     "13261211222333000181650010000001231123456786", "", QStringLiteral("https://qrcode.am.sefaz.teste/qrcode?x=1?p="),
     kChaveAM + QStringLiteral("|2|1|"), QStringLiteral("1"), true},
    {"Layout310PedeV2FazV1SP", 35, dfe::taProducao, 3.10, veqr200, "35261211222333000181650010000001231123456783",
     " 12345678909 ", QStringLiteral("https://qrcode.sp.sefaz.teste/v1/qrcode?"),
     V1(kChaveSPOn, "1", QStringLiteral("12345678909"), Minusculas(kDataSP), Minusculas(kDigestHex)),
     QStringLiteral("000001"), false},
    {"Layout400V0FazV1RJEnderecoComPergunta", 33, dfe::taHomologacao, 4.0, veqr000,
     "33261211222333000181650010000001231123456789", "",
     QStringLiteral("https://qrcode.rj.sefaz.teste/consulta?tipo=nfce&"),
     V1(kChaveRJOn, "2", QString(), QLatin1String(kDataSP), QLatin1String(kDigestHex)), QStringLiteral("000001"),
     false},
    {"V1MSPeloUsarFusoMenos4", 50, dfe::taHomologacao, 4.0, veqr100, "50261211222333000181650010000001231123456780",
     "11222333000181", QStringLiteral("https://qrcode.svrs.sefaz.teste/qrcode?"),
     V1(kChaveMS, "2", QStringLiteral("11222333000181"), Minusculas(kDataMS), Minusculas(kDigestHex)),
     QStringLiteral("000001"), false},
    {"V1PREstrangeiroEnderecoComPergunta", 41, dfe::taProducao, 4.0, veqr100,
     "NFe41261211222333000181650010000001231123456780", "EX12345",
     QStringLiteral("https://qrcode.pr.sefaz.teste/nfce/qrcode?v=1&"),
     V1(kChavePR, "1", QStringLiteral("EX12345"), Minusculas(kDataSP), Minusculas(kDigestHex)),
     QStringLiteral("000001"), false},
};

class QRCodeNFCe : public ::testing::TestWithParam<CasoQR> {};

TEST_P(QRCodeNFCe, TextoEHashConferemComOpenssl) {
  const CasoQR& c = GetParam();
  auto nfe = ComponenteQRCode(c.versaoConfigurada);
  const QString qr = nfe->GetURLQRCode(c.cUF, c.ambiente, QString::fromLatin1(c.chave),
                                       QString::fromLatin1(c.destinatario), DataHora(2026, 12, 19, 10, 30, 0),
                                       Currency::DeDouble(1234.5), Currency(), kDigest, c.layout);
  // The CSC is appended with no separator and enters the hash alone; the expected address below
  // does not contain it.
  const QString hash = Sha1Openssl(c.entrada + c.id + kCSC);
  ASSERT_EQ(hash.size(), 40) << hash.toStdString();
  const QString esperado = c.prefixo + c.entrada + c.id + (c.versao2 ? QStringLiteral("|") : QStringLiteral("&cHashQRCode=")) + hash;
  EXPECT_EQ(qr, esperado);
  // The hash stays upper case even for the states whose hexadecimal parameters are lower case.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("[0-9A-F]{40}$")).match(qr).hasMatch()) << "hash em maiúsculas";
}

// GoogleTest needs unique names made of letters, digits and underscores here, which binds the nome
// column.
INSTANTIATE_TEST_SUITE_P(Casos, QRCodeNFCe, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoQR>& i) { return std::string(i.param.nome); });

TEST(QRCodeNFCeSemCSC, RecusaOQRCodeSemCodigoProprio) {
  // A CSC of spaces alone must count as missing, in both versions.
  for (const auto versao : {veqr200, veqr100})
    for (const QString& csc : {QString(), QStringLiteral("   ")}) {
      auto nfe = ComponenteQRCode(versao, csc);
      try {
        nfe->GetURLQRCode(35, dfe::taProducao, kChaveSPOn, QString(), DataHora(2026, 12, 19, 10, 30, 0),
                          Currency::DeDouble(1234.5), Currency(), kDigest, 4.0);
        // Reached only when the call returns. An exception of another type is not caught here and
        // fails the test as well.
        ADD_FAILURE() << "QR code made without a CSC";
      } catch (const EVUVeNFeException& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), TVUVeNFe::kErroSemCSC);
        EXPECT_TRUE(TVUVeNFe::kErroSemCSC.startsWith(QStringLiteral("CSC não configurado")));
      }
    }
}

TEST(QRCodeNFCeVersao, AjustarVersaoQRCodePorLayout) {
  struct L {
    TvvnVersaoQrCode pedida;
    TvvnVersaoDF layout;
    TvvnVersaoQrCode usada;
  };
  // Under layout 4.00 version 0 is raised to 1 and the others stay; under the older layouts each
  // request comes out as version 0, so veqr200 with ve310 gives veqr000.
  for (const L& l : {L{veqr000, ve400, veqr100}, L{veqr100, ve400, veqr100}, L{veqr200, ve400, veqr200},
                     L{veqr200, ve310, veqr000}, L{veqr100, ve300, veqr000}, L{veqr200, ve200, veqr000}})
    EXPECT_EQ(TVUVeNFe::AjustarVersaoQRCode(l.pedida, l.layout), l.usada) << int(l.pedida) << " " << int(l.layout);
}

TEST(QRCodeNFCeConsulta, EnderecoPorVersaoComRecuo) {
  struct C {
    const char* nome;
    int cUF;
    dfe::TvvnTipoAmbiente amb;
    double layout;
    TvvnVersaoQrCode versao;
    const char* esperado;
  };
  // The look-up goes from the wanted version to a lower one: SP has a version 2 address, RJ only
  // gives its version 1 address, and SP asked for version 1 gives the address without a version.
  // MS has none of its own and is answered through the table's reference to another section.
  const C casos[] = {
      {"versao 2 com chave propria", 35, dfe::taProducao, 4.0, veqr200, "https://consulta.sp.sefaz.teste/v2/consulta"},
      {"versao 1 sem chave: a sem versao", 35, dfe::taProducao, 4.0, veqr100, "https://consulta.sp.sefaz.teste/consulta"},
      {"layout 3.10: versao 0", 35, dfe::taProducao, 3.10, veqr200, "https://consulta.sp.sefaz.teste/consulta"},
      {"versao 2 recua para a 1", 33, dfe::taHomologacao, 4.0, veqr200, "https://consulta.rj.sefaz.teste/v1"},
      {"pelo Usar", 50, dfe::taHomologacao, 4.0, veqr200, "https://consulta.svrs.sefaz.teste/nfce"},
  };
  for (const C& c : casos) {
    auto nfe = ComponenteQRCode(c.versao);
    EXPECT_EQ(nfe->GetURLConsultaNFCe(c.cUF, c.amb, c.layout), QString::fromLatin1(c.esperado)) << c.nome;
  }
  auto nfe = ComponenteQRCode(veqr200);
  // A state without an address has to end in an error text, not in an empty address that looks
  // like a result.
  EXPECT_NE(mensagem([&] { nfe->GetURLConsultaNFCe(41, dfe::taProducao, 4.0); }), QString())
      << "sem endereço de consulta na tabela";
}

// ------------------------------------------------------------------ contingency key

struct CasoContingencia {
  const char* nome;
  const char* ufDest;
  // Only the leading state digits enter the key, from the recipient for an outgoing note and from
  // the issuer for an incoming one.
  int cMunDest;
  int cMunEmit;
  dfe::TvvnTipoNFe tpNF;
  dfe::TvvnTipoEmissao tpEmis;
  const char* documento;
  double vNF;
  double vICMS;
  double vST;
  // Day of January 2026; month and year do not enter the key.
  int dia;
  const char* esperado;  // check digits worked out apart from the code
};

// First row traced: state 35, emission digit 2, document 11444777000161, total in cents
// 00000000123456, 2 for no ICMS, 1 for ST present, day 05, check digit 1. A CPF is filled with
// zeros to 14 places and a longer document is cut to 14. Half a cent goes to the even neighbour:
// 0.125 gives 12 and 0.135 gives 14. A non-digit in the document, or a municipality code of one
// digit, gives check digit 0.
const CasoContingencia kContingencia[] = {
    {"SaidaPeloDestino", "SP", 3550308, 4106902, dfe::tnSaida, dfe::teContingencia, "11444777000161", 1234.56, 0,
     12, 5, "352114447770001610000000012345621051"},
    {"EntradaPeloEmitente", "SP", 3550308, 4106902, dfe::tnEntrada, dfe::teFSDA, "11444777000161", 10, 1.8, 0, 31,
     "415114447770001610000000000100012310"},
    {"EstrangeiroNoveNoveEZeros", "EX", 9999999, 4106902, dfe::tnSaida, dfe::teSVCAN, "11444777000161", 99.99, 0, 0,
     1, "996000000000000000000000000999922019"},
    {"CPFPreenchidoESVCRS", "RJ", 3304557, 3550308, dfe::tnSaida, dfe::teSVCRS, " 11144477735 ", 0.5, 0.1, 0.1, 9,
     "337000111444777350000000000005011092"},
    {"NormalEOffLineDaoZero", "SP", 3550308, 3550308, dfe::tnSaida, dfe::teOffLine, "11444777000161", 1, 0, 0, 2,
     "350114447770001610000000000010022024"},
    {"EmpateNosCentavosFicaNoPar", "SP", 3550308, 3550308, dfe::tnSaida, dfe::teNormal, "11444777000161", 0.125, 0,
     0, 2, "350114447770001610000000000001222024"},
    {"EmpateNosCentavosSobeParaOPar", "SP", 3550308, 3550308, dfe::tnSaida, dfe::teNormal, "11444777000161", 0.135,
     0, 0, 2, "350114447770001610000000000001422023"},
    {"DocumentoLongoCortado", "SP", 3550308, 3550308, dfe::tnSaida, dfe::teNormal, "1144477700016199", 1, 0, 0, 2,
     "350114447770001610000000000010022024"},
    {"NaoDigitoDaDigitoZero", "SP", 3550308, 3550308, dfe::tnSaida, dfe::teNormal, "11.444.777/0001", 1, 0, 0, 2,
     "35011.444.777/0000000000000010022020"},
    {"MunicipioCurtoDaDigitoZero", "SP", 5, 3550308, dfe::tnSaida, dfe::teNormal, "11444777000161", 1, 0, 0, 2,
     "50114447770001610000000000010022020"},
};

class ChaveContingencia : public ::testing::TestWithParam<CasoContingencia> {};

TEST_P(ChaveContingencia, DigitosDoDocumento) {
  const CasoContingencia& c = GetParam();
  TNFe doc;
  doc.Dest.EnderDest.UF = QString::fromLatin1(c.ufDest);
  doc.Dest.EnderDest.cMun = c.cMunDest;
  doc.Emit.EnderEmit.cMun = c.cMunEmit;
  doc.Ide.tpNF = c.tpNF;
  doc.Ide.tpEmis = c.tpEmis;
  doc.Dest.CNPJCPF = QString::fromLatin1(c.documento);
  // One second before midnight, so a conversion of the time that moved the date would change the
  // day in the key.
  doc.Ide.dEmi = DataHora(2026, 1, c.dia, 23, 59, 59);
  doc.Total.ICMSTot.vNF = Currency::DeDouble(c.vNF);
  doc.Total.ICMSTot.vICMS = Currency::DeDouble(c.vICMS);
  doc.Total.ICMSTot.vST = Currency::DeDouble(c.vST);
  EXPECT_EQ(TVUVeNFe::GerarChaveContingencia(doc), QString::fromLatin1(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, ChaveContingencia, ::testing::ValuesIn(kContingencia),
                         [](const ::testing::TestParamInfo<CasoContingencia>& i) { return std::string(i.param.nome); });

}  // namespace
