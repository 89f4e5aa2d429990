// The access key: building, check digit, numeric code, validation and its parts.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <deque>

#include "ImpressaoTeste.h"
#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Conversao.h"
#include "platform/text/CheckDigits.h"

using namespace dfe;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Answers the numbers given, in order.
FonteAleatoria fonteRoteirizada(std::deque<quint32> numeros) {
  // The queue sits behind a shared pointer so that copies of the returned function go on consuming
  // the same sequence instead of each starting over.
  auto fila = std::make_shared<std::deque<quint32>>(std::move(numeros));
  // The limit is ignored and the numbers come out as scripted, whatever range was asked for.
  return [fila](quint32) {
    // front() needs a queue that is not empty, so a script has to hold at least as many numbers as
    // the code draws. An empty script suits a case where no draw is expected.
    const quint32 n = fila->front();
    fila->pop_front();
    return n;
  };
}

// A fixed seed repeats the same sequence on each run, so a failing key can be reproduced.
// bounded() answers from 0 up to limite - 1.
FonteAleatoria fonteSemente(quint32 semente) {
  auto gerador = std::make_shared<QRandomGenerator>(semente);
  return [gerador](quint32 limite) { return gerador->bounded(limite); };
}

// Valid data for a key of model 55; the tests copy it and change just the fields they are about.
// The CNPJ carries punctuation on purpose, since the builder has to strip it.
DadosChaveAcesso exemplo() {
  return {.codigoUF = 35,
          .emissao = DataHora(2024, 5, 31, 23, 59),
          .cnpjCpf = u("11.222.333/0001-81"),
          .serie = 1,
          .numero = 123,
          .tipoEmissao = 1,
          .codigo = 12345678,
          .modelo = 55};
}

}  // namespace

TEST(ChaveAcesso, BuildsTheFieldsInOrder) {
  const QString chave = GerarChaveAcesso(exemplo());
  // An assertion, because the slices below make sense for 44 digits only.
  ASSERT_EQ(chave.size(), 44);
  // The widths are 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8 = 43, with the check digit as the 44th. May 2024
  // becomes 2405, series 1 becomes 001 and number 123 becomes 000000123.
  EXPECT_EQ(chave.left(43),
            u("35") + u("2405") + u("11222333000181") + u("55") + u("001") + u("000000123") + u("1") + u("12345678"));
  EXPECT_TRUE(ValidarChaveAcesso(chave));

  DadosChaveAcesso comSite = exemplo();
  // A site digit takes the first of the eight code positions and leaves seven for the code: 4 and
  // 7654321 give 47654321 at offset 35.
  comSite.digitoSite = 4;
  comSite.codigo = 7654321;
  EXPECT_EQ(GerarChaveAcesso(comSite).mid(35, 8), u("47654321"));

  DadosChaveAcesso cpf = exemplo();
  // The issuer field is 14 wide, so the 11 digits of a CPF get three zeros in front. Series 920 is
  // one of those that mark a CPF issuer in model 55.
  cpf.cnpjCpf = u("529.982.247-25");
  cpf.serie = 920;
  EXPECT_EQ(GerarChaveAcesso(cpf).mid(6, 14), u("00052998224725"));
}

TEST(ChaveAcesso, CheckDigit) {
  int digito = -1;
  // Weighted 2 to 9 from the right, over and over, these 43 digits add up to 644; 644 mod 11 is 6,
  // and 11 - 6 gives 5.
  EXPECT_TRUE(CalcularDigitoChave(u("5206043300991100250655012000000780026730161"), digito));
  EXPECT_EQ(digito, 5);
  // Spaces between the groups do not count.
  EXPECT_TRUE(CalcularDigitoChave(u("5206 0433 0099 1100 2506 5501 2000 0007 8002 6730 161"), digito));
  EXPECT_EQ(digito, 5);
  // Exactly 43 digits are required: 42 are refused here, and so are the 44 of a complete key
  // below.
  EXPECT_FALSE(CalcularDigitoChave(u("520604330099110025065501200000078002673016"), digito));
  EXPECT_FALSE(CalcularDigitoChave(u("52060433009911002506550120000007800267301615"), digito));
}

TEST(ChaveAcesso, DrawnCodesAvoidTheNumberAndTheForbiddenCodes) {
  // The source first answers the number itself and forbidden codes.
  EXPECT_EQ(SortearCodigoNumerico(123, 8, fonteRoteirizada({123, 0, 11111111, 12345678, 1234567, 4242})), 4242);
  // With seven digits, 9999999, 123456 and 1234567 are turned down as forbidden and 5 as the
  // document number, so the fifth answer, 77, is the code.
  EXPECT_EQ(SortearCodigoNumerico(5, 7, fonteRoteirizada({9999999, 123456, 5, 1234567, 77})), 77);
  // The forbidden codes go by digit count; other counts only differ from the number.
  EXPECT_FALSE(ValidarCodigoNumerico(1234567, 1, 8));
  EXPECT_TRUE(ValidarCodigoNumerico(1234567, 1, 9));
  EXPECT_TRUE(ValidarCodigoNumerico(12345670, 1, 8));
  EXPECT_FALSE(ValidarCodigoNumerico(4242, 4242, 8));

  DadosChaveAcesso semCodigo = exemplo();
  // Code 0 asks for a drawn one. 123 equals the document number and 55555555 is forbidden, so the
  // third answer ends up in the key.
  semCodigo.codigo = 0;
  const QString chave = GerarChaveAcesso(semCodigo, fonteRoteirizada({123, 55555555, 87654321}));
  EXPECT_EQ(ExtrairCodigoChaveAcesso(chave), 87654321);
  semCodigo.codigo = -1;
  EXPECT_EQ(ExtrairCodigoChaveAcesso(GerarChaveAcesso(semCodigo, fonteRoteirizada({31}))), 31);
  // -1 draws a code too, but -7 puts 0 in the key without asking the source, which is why the
  // script may be empty.
  semCodigo.codigo = -7;
  EXPECT_EQ(ExtrairCodigoChaveAcesso(GerarChaveAcesso(semCodigo, fonteRoteirizada({}))), 0);
}

TEST(ChaveAcesso, Validation) {
  const QString chave = GerarChaveAcesso(exemplo());
  const int digito = chave.right(1).toInt();
  QString outroDigito = chave;
  // Adding 1 modulo 10 gives a different digit for each of the ten, with 9 turning into 0, so the
  // check digit is surely wrong.
  outroDigito[43] = QChar('0' + (digito + 1) % 10);

  DadosChaveAcesso uf99 = exemplo();
  // The builder accepts the code and computes a matching check digit; the refusal below can then
  // come from the state check alone.
  uf99.codigoUF = 99;
  DadosChaveAcesso mes13 = exemplo();
  mes13.emissao = DataHora(2024, 12, 1);
  // A date cannot hold month 13, so 2412 is overwritten with 2413 in the finished digits. The
  // check digit is then computed again, otherwise the key would be refused for that instead of its
  // month.
  QString chaveMes13 = GerarChaveAcesso(mes13).left(43);
  chaveMes13.replace(2, 4, u("2413"));
  int dv = 0;
  CalcularDigitoChave(chaveMes13, dv);
  DadosChaveAcesso cnpjInvalido = exemplo();
  // The last digit is off by one from the valid CNPJ, again inside a key whose own check digit is
  // right.
  cnpjInvalido.cnpjCpf = u("11222333000182");

  // Separators are ignored in validation, both the spaces of the display format and a stray dot.
  EXPECT_TRUE(ValidarChaveAcesso(FormatarChaveAcesso(chave)));
  EXPECT_TRUE(ValidarChaveAcesso(chave.left(20) + u(".") + chave.mid(20)));
  EXPECT_FALSE(ValidarChaveAcesso(chave.left(43)));
  EXPECT_FALSE(ValidarChaveAcesso(outroDigito));
  EXPECT_FALSE(ValidarChaveAcesso(GerarChaveAcesso(uf99)));
  EXPECT_FALSE(ValidarChaveAcesso(chaveMes13 + QString::number(dv)));
  EXPECT_FALSE(ValidarChaveAcesso(GerarChaveAcesso(cnpjInvalido)));
  EXPECT_FALSE(ValidarChaveAcesso(u("")));
}

// The 14 issuer digits do not say whether they hold a CNPJ or a padded CPF; the other fields of
// the key decide, and a CPF is returned with its 11 digits.
TEST(ChaveAcesso, IssuerByModelSeriesAndEmissionType) {
  const QString cpf = u("52998224725");
  const QString cnpj = u("11222333000181");
  struct Caso {
    int modelo;
    int serie;
    int numero;
    int tipoEmissao;
    bool ehCpf;
  };
  // Models 55 and 65 go by series 910 to 969, except with emission type 3, where the fifth digit
  // of the nine-digit number has to be 2: 20000 reads 000020000 and is a CPF, 200 reads 000000200
  // and is not. Model 57 means a CPF with type 3, model 58 with series 920 to 969. The rows sit on
  // the edges of these ranges.
  const Caso casos[] = {
      {55, 1, 1, 1, false},   {55, 920, 1, 1, true},  {65, 969, 1, 1, true},  {55, 970, 1, 1, false},
      {55, 909, 1, 1, false}, {55, 920, 1, 3, false}, {55, 1, 200, 3, false}, {55, 1, 20000, 3, true},
      {57, 1, 1, 3, true},    {57, 920, 1, 1, false}, {58, 919, 1, 1, false}, {58, 920, 1, 1, true},
      {58, 969, 1, 1, true},  {58, 970, 1, 1, false}, {62, 920, 1, 1, false},
  };
  for (const Caso& c : casos) {
    DadosChaveAcesso d = exemplo();
    d.modelo = c.modelo;
    d.serie = c.serie;
    d.numero = c.numero;
    d.tipoEmissao = c.tipoEmissao;
    d.cnpjCpf = c.ehCpf ? cpf : cnpj;
    const QString chave = GerarChaveAcesso(d);
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(chave), c.ehCpf ? cpf : cnpj) << c.modelo << " " << c.serie << " " << c.numero;
    EXPECT_TRUE(ValidarChaveAcesso(chave)) << chave.toStdString();
  }
}

TEST(ChaveAcesso, SatKeysCarryTheEquipmentSerial) {
  DadosChaveAcesso d = exemplo();
  d.modelo = 59;
  d.serie = 900;
  d.numero = 4567;  // 000004567: the serial reads 900000004, the code from 38
  // The eight digits fill positions 36 to 43; reading from 38 leaves the last six, 543210.
  d.codigo = 76543210;
  const QString chave = GerarChaveAcesso(d);
  EXPECT_EQ(ExtrairSerieChaveAcesso(chave), 900000004);
  // The key was built with type 1, so 0 shows that this model has no emission type to read.
  EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(chave), 0);
  EXPECT_EQ(ExtrairCodigoChaveAcesso(chave), 543210);
}

TEST(ChaveAcesso, RandomKeysValidateAndReadBack) {
  const auto fonte = fonteSemente(43);
  const auto aleatorio = [&](int de, int ate) {
    // The source excludes its limit, hence the + 1 that makes both ends reachable: aleatorio(0, 9)
    // asks for 10 and gets 0 to 9.
    return de + static_cast<int>(fonte(static_cast<quint32>(ate - de + 1)));
  };
  // Appends two modulo 11 check digits, the second computed over the first as well. Nine digits
  // with weights up to 11 make a CPF, twelve with weights up to 9 a CNPJ.
  const auto comDigitos = [&](int quantos, int pesoMaximo) {
    QString base;
    for (int i = 0; i < quantos; ++i) base += QChar('0' + aleatorio(0, 9));
    base += QString::number(txt::DigitoModulo11(base, 2, pesoMaximo));
    return base + QString::number(txt::DigitoModulo11(base, 2, pesoMaximo));
  };
  const int modelos[] = {55, 65, 57, 58, 62, 66, 99};
  for (int i = 0; i < 1000; ++i) {
    DadosChaveAcesso d;
    d.codigoUF = tabUF[aleatorio(0, 26)].codigo;
    // Days stop at 28 so that the date exists in each month, and years stay within one century
    // because the key holds two digits of them.
    d.emissao = DataHora(aleatorio(2000, 2099), aleatorio(1, 12), aleatorio(1, 28), aleatorio(0, 23));
    d.modelo = modelos[aleatorio(0, 6)];
    d.serie = aleatorio(0, 999);
    d.numero = aleatorio(1, 999999999);
    d.tipoEmissao = aleatorio(1, 9);
    const bool comSite = d.modelo == 62 || d.modelo == 66 || d.modelo == 99;
    // -1 stands for no site digit. With one, the code has seven digits left, which lowers its
    // upper limit in the next line.
    d.digitoSite = comSite ? aleatorio(0, 9) : -1;
    // About one key in four leaves the code at 0, so the drawing is exercised too.
    d.codigo = aleatorio(0, 3) == 0 ? 0 : aleatorio(1, comSite ? 9999998 : 99999998);
    // Where the key holds a CPF in place of the CNPJ.
    const QString numero9 = QString::number(d.numero).rightJustified(9, QLatin1Char('0'));
    // Works out the rule from the fields, independently of the code under test, so that the two
    // can disagree.
    bool ehCpf = false;
    if (d.modelo == 55 || d.modelo == 65)
      ehCpf = d.tipoEmissao == 3 ? numero9[4] == QLatin1Char('2') : d.serie >= 910 && d.serie <= 969;
    else if (d.modelo == 57)
      ehCpf = d.tipoEmissao == 3;
    else if (d.modelo == 58)
      ehCpf = d.serie >= 920 && d.serie < 970;
    // The issuer has to match the kind the key implies: validation checks its digits as that kind
    // and would refuse the other.
    d.cnpjCpf = ehCpf ? comDigitos(9, 11) : comDigitos(12, 9);

    const QString chave = GerarChaveAcesso(d, fonte);
    SCOPED_TRACE(chave.toStdString());
    // Stops at the first bad key instead of reporting up to a thousand; the trace above names it.
    ASSERT_TRUE(ValidarChaveAcesso(chave));
    EXPECT_EQ(ExtrairUFChaveAcesso(chave), d.codigoUF);
    EXPECT_EQ(ExtrairModeloChaveAcesso(chave), QString::number(d.modelo));
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(chave), d.cnpjCpf);
    EXPECT_EQ(ExtrairSerieChaveAcesso(chave), d.serie);
    EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(chave), d.tipoEmissao);
    EXPECT_EQ(ExtrairDigitoChaveAcesso(chave), chave.right(1).toInt());
    // A given code has to come back unchanged. A drawn one is not known beforehand, so it is held
    // against the rule for drawn codes, with seven digits when a site digit takes the eighth
    // place.
    const int codigo = ExtrairCodigoChaveAcesso(chave);
    if (d.codigo != 0)
      EXPECT_EQ(codigo, d.codigo);
    else
      EXPECT_TRUE(ValidarCodigoNumerico(codigo, d.numero, comSite ? 7 : 8)) << codigo;
  }
}

TEST(ChaveAcesso, StateAndYearMonthChecks) {
  // 91 and 90 are accepted next to the codes of the states, 99 is not.
  EXPECT_TRUE(ValidarCodigoUF(91));
  EXPECT_TRUE(ValidarCodigoUF(90));
  EXPECT_TRUE(ValidarCodigoUF(35));
  EXPECT_FALSE(ValidarCodigoUF(99));
  EXPECT_TRUE(ValidarUF(u("EX")));
  EXPECT_TRUE(ValidarUF(u("TO")));
  // The abbreviation is compared as given, and lower case does not pass.
  EXPECT_FALSE(ValidarUF(u("sp")));
  EXPECT_TRUE(ValidarAnoMes(u("2412")));
  EXPECT_FALSE(ValidarAnoMes(u("2413")));
  EXPECT_FALSE(ValidarAnoMes(u("2400")));
  EXPECT_FALSE(ValidarAnoMes(u("241")));
  EXPECT_TRUE(TextoNumerico(u("0123")));
  EXPECT_FALSE(TextoNumerico(u("")));
  EXPECT_FALSE(TextoNumerico(u("12 3")));
  EXPECT_FALSE(TextoNumerico(u("١٢٣")));  // digits of other scripts are not 0 to 9
}

TEST(ChaveAcesso, DisplayFormats) {
  const QString chave = GerarChaveAcesso(exemplo());
  const QString formatada = FormatarChaveAcesso(chave);
  // 44 digits in groups of four make 11 groups, with 10 spaces between them.
  EXPECT_EQ(formatada.split(QLatin1Char(' ')).size(), 11);
  EXPECT_EQ(formatada.count(QLatin1Char(' ')), 10);
  EXPECT_EQ(formatada.left(9), chave.left(4) + u(" ") + chave.mid(4, 4));
  EXPECT_EQ(FormatarNumeroDocumento(u("1234")), u("000.001.234"));
  EXPECT_EQ(FormatarNumeroDocumento(u(" 123456789 ")), u("123.456.789"));
  // Shorter numbers are padded to nine digits; of a longer one the first nine are kept, so the
  // final 0 drops out here.
  EXPECT_EQ(FormatarNumeroDocumento(u("1234567890")), u("123.456.789"));
}
