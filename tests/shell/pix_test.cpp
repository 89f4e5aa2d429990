// The PIX copy-and-paste payload and its two lookups.
#include "shell/Pix.h"

#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "util_apoio.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The data objects of a payload (id -> value), read back by their lengths.
QMap<QString, QString> objetos(const QString& payload) {
  // The map sorts by id and keeps the last value of a repeated one, so it says nothing about the
  // order in the payload.
  QMap<QString, QString> m;
  int i = 0;
  // Each object is two characters of id, two digits of length and the value: 5802BR gives id 58,
  // length 2 and value BR, and moves i on by 6.
  while (i + 4 <= payload.size()) {
    const QString id = payload.mid(i, 2);
    const int n = payload.mid(i + 2, 2).toInt();
    m[id] = payload.mid(i + 4, n);
    i += 4 + n;
  }
  // Ending exactly on the size proves the lengths. A length that is too long carries i past the
  // end, and stray characters leave it short.
  EXPECT_EQ(i, payload.size()) << qPrintable(payload);
  return m;
}

TEST(Pix, PayloadOfATableBill) {
  const QString payload =
      GerarPayloadPix(u("12345678901"), u("12.5"), u("RESTAURANTE EXEMPLO"), u("SAO PAULO"), u("Venda15"), u("***"));
  // The amount goes in as given: 12.5 is four characters, hence 540412.5, with no zero added.
  EXPECT_EQ(payload, u("00020101021126440014br.gov.bcb.pix0111123456789010207Venda15520400005303986540412.55802BR"
                       "5919RESTAURANTE EXEMPLO6009SAO PAULO62070503***6304915F"));
  // The template right after the two fixed objects, the CRC over everything before it.
  EXPECT_TRUE(payload.startsWith(u("0002010102112644")));
  // chopped(4) removes the four digits of the CRC but keeps the 6304 before them, so the sum
  // covers its own id and length. It is written in upper-case hex, padded with zeros to four
  // digits.
  EXPECT_EQ(payload.right(4),
            QStringLiteral("%1").arg(CalcularCRC16(payload.chopped(4)), 4, 16, QLatin1Char('0')).toUpper());

  const auto m = objetos(payload);
  EXPECT_EQ(m.keys(), (QStringList{u("00"), u("01"), u("26"), u("52"), u("53"), u("54"), u("58"), u("59"), u("60"),
                                   u("62"), u("63")}));
  // Object 26 is itself a list of objects, so the same reader opens its value.
  EXPECT_EQ(
      objetos(m[u("26")]),
      (QMap<QString, QString>{{u("00"), u("br.gov.bcb.pix")}, {u("01"), u("12345678901")}, {u("02"), u("Venda15")}}));
}

TEST(Pix, DescriptionIsOptionalAndCutTo25) {
  const auto sem =
      objetos(GerarPayloadPix(u("chave@exemplo.com"), u("1.00"), u("LOJA"), u("SANTOS"), QString(), u("1")));
  // An empty description leaves object 02 out altogether instead of writing it with length 00.
  EXPECT_EQ(objetos(sem[u("26")]).keys(), (QStringList{u("00"), u("01")}));
  const auto longa = objetos(GerarPayloadPix(u("chave@exemplo.com"), u("1.00"), u("LOJA"), u("SANTOS"),
                                             u("Venda 1234567890123456789012345"), u("1")));
  // "Venda " takes 6 characters and the 19 digits kept make 25.
  EXPECT_EQ(objetos(longa[u("26")])[u("02")], u("Venda 1234567890123456789"));
}

TEST(Pix, TransactionId) {
  struct Caso {
    const char* id;
    const char* objeto62;
  };
  // Spaces are taken out before the length is measured: VDA 15 A becomes VDA15A, length 06. Up to
  // 20 characters are kept, while 21 are not cut but replaced by ***, as is an id that is blank or
  // empty.
  const Caso casos[] = {
      {"***", "0503***"},
      {"   ", "0503***"},
      {"", "0503***"},
      {"VDA 15 A", "0506VDA15A"},
      {"12345678901234567890", "052012345678901234567890"},
      {"123456789012345678901", "0503***"},
  };
  for (const Caso& c : casos) {
    const auto m = objetos(GerarPayloadPix(u("chave"), u("9.90"), u("LOJA"), u("SANTOS"), u("Venda1"), u(c.id)));
    EXPECT_EQ(m[u("62")], u(c.objeto62)) << c.id;
  }
}

TEST(Pix, OutOfRangeInputsGiveNoPayload) {
  // The longest key that fits: 18 characters of the fixed object 00, 4 of id and length, and 77
  // make 99. The description Venda 123 would add 4 + 9, giving 112.
  const QString chave77(77, QLatin1Char('k'));
  struct Caso {
    QString chave, valor, nome, cidade, descricao;
    bool vazio;
  };
  // Limits come in pairs, the last value accepted and the first refused: key 77 and 78, name 25
  // and 26, city 15 and 16, amount 0.01 and 0.00. A refusal is an empty payload, not an exception.
  const Caso casos[] = {
      {u("k"), u("1.00"), u("N"), u("C"), QString(), false},
      {QString(), u("1.00"), u("LOJA"), u("SANTOS"), QString(), true},
      {QString(78, QLatin1Char('k')), u("1.00"), u("LOJA"), u("SANTOS"), QString(), true},
      {u("chave"), QString(), u("LOJA"), u("SANTOS"), QString(), true},
      {u("chave"), u("0.00"), u("LOJA"), u("SANTOS"), QString(), true},
      {u("chave"), u("0.01"), u("LOJA"), u("SANTOS"), QString(), false},
      {u("chave"), u("1.00"), QString(), u("SANTOS"), QString(), true},
      {u("chave"), u("1.00"), QString(25, QLatin1Char('n')), u("SANTOS"), QString(), false},
      {u("chave"), u("1.00"), QString(26, QLatin1Char('n')), u("SANTOS"), QString(), true},
      {u("chave"), u("1.00"), u("LOJA"), QString(), QString(), true},
      {u("chave"), u("1.00"), u("LOJA"), QString(15, QLatin1Char('c')), QString(), false},
      {u("chave"), u("1.00"), u("LOJA"), QString(16, QLatin1Char('c')), QString(), true},
      // The longest key makes a template 26 of 99 characters: still two digits.
      {chave77, u("1.00"), u("LOJA"), u("SANTOS"), QString(), false},
      // With a description it grows past 99, which two digits cannot say.
      {chave77, u("1.00"), u("LOJA"), u("SANTOS"), u("Venda 123"), true},
      {u("chave"), QString(100, QLatin1Char('1')), u("LOJA"), u("SANTOS"), QString(), true},
  };
  for (const Caso& c : casos) {
    const QString p = GerarPayloadPix(c.chave, c.valor, c.nome, c.cidade, c.descricao, u("***"));
    EXPECT_EQ(p.isEmpty(), c.vazio) << qPrintable(c.chave.left(10)) << " " << qPrintable(c.valor) << " "
                                    << c.nome.size() << " " << c.cidade.size();
    // Called only for the length check inside it; the map is dropped.
    if (!p.isEmpty()) objetos(p);  // well formed
  }
}

class PixBanco : public kvtest::DbTest {
 protected:
  // Runs once for the whole suite. The base goes first, because the connection below uses the
  // database it provides.
  static void SetUpTestSuite() {
    kvtest::DbTest::SetUpTestSuite();
    auto c = database().connect();
    kvtest::garantirEsquemaVenda(*c);
  }
};

TEST_F(PixBanco, KeyOfCompanyOneAndCityOfTheSessionCompany) {
  // With no key stored yet the answer is an empty text.
  EXPECT_EQ(BuscarChavePix(), QString());
  ExecutarSQL(QStringLiteral("update empresas set chave_pix = '11222333000181' where emp_001 = 1"));
  EXPECT_EQ(BuscarChavePix(), u("11222333000181"));

  // Accents are dropped but letter case is kept, as São José dos Campos shows below.
  EXPECT_EQ(BuscarCidadeEmpresa(), u("SAO PAULO"));  // city 1 of the seed, "SÃO PAULO"
  ExecutarSQL(QStringLiteral("insert into cidades (cid_001, cid_002) values (900, 'São José dos Campos')"));
  ExecutarSQL(
      QStringLiteral("insert into empresas (emp_001, emp_002, emp_004, cid_001) values (2, 'FILIAL', '1', 900)"));
  // iEmp is global state that steers the city lookup, while the key lookup ignores it.
  Projeto.iEmp = 2;
  EXPECT_EQ(BuscarCidadeEmpresa(), u("Sao Jose dos Campos"));
  EXPECT_EQ(BuscarChavePix(), u("11222333000181"));  // always company 1
  // The test adds no company 3, and the lookup gives an empty text instead of raising an error.
  Projeto.iEmp = 3;
  EXPECT_EQ(BuscarCidadeEmpresa(), QString());
}

}  // namespace
