// Text, number, document, digest, encoding and JSON routines.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/MemTable.h"
#include "shell/Utilidades.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(UtilTexto, SomenteNumerosKeepsDigitsInOrder) {
  EXPECT_EQ(SomenteNumeros(u("(11) 9.8765-4321 x")), u("11987654321"));
  EXPECT_EQ(SomenteDigitos(u("529.982.247-25")), u("52998224725"));
  EXPECT_EQ(SomenteNumeros(u("abc")), QString());
  EXPECT_EQ(SomenteNumeros(u("١٢")), QString());  // other scripts' digits are not 0 to 9
}

TEST(UtilTexto, RemoverCaracteresEspeciais) {
  EXPECT_EQ(RemoverCaracteresEspeciais(u("  (11) 9999-8888  ")), u("11 99998888"));
  EXPECT_EQ(RemoverCaracteresEspeciais(u("a'b*c-d(e)f[g]h{i}j\"k/l|m")), u("abcdefghijklm"));
  EXPECT_EQ(RemoverCaracteresEspeciais(u("x.y,z_w")), u("x.y,z_w"));
}

TEST(UtilTexto, RemoverAcentosReplacesOnlyTheListedLetters) {
  EXPECT_EQ(RemoverAcentos(u("São João")), u("Sao Joao"));
  EXPECT_EQ(RemoverAcentos(u("ÁÂÃÉÊÍÓÕÔÚÇáâãéêíóõôúç")), u("AAAEEIOOOUCaaaeeiooouc"));
  EXPECT_EQ(RemoverAcentos(u("À à ü ñ")), u("À à ü ñ"));
}

TEST(UtilTexto, SepararTexto) {
  struct Caso {
    const char* texto;
    const char* separador;
    QStringList partes;
  };
  const Caso casos[] = {
      {"a;b;c", ";", {"a", "b", "c"}},
      {" a ; b ", ";", {"a", "b"}},
      {"a;;b", ";", {"a", "", "b"}},
      {"a;b;", ";", {"a", "b", ""}},
      {";a", ";", {"", "a"}},
      {"abc", ";", {"abc"}},
      {"", ";", {}},
      {"   ", ";", {""}},
      {"um||dois||", "||", {"um", "dois", ""}},
      {"a|b||c", "||", {"a|b", "c"}},
      {"a;b", "", {"a;b"}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(SepararTexto(u(c.texto), u(c.separador)), c.partes) << c.texto << " / " << c.separador;
    EXPECT_EQ(DividirTexto(u(c.texto), u(c.separador)), c.partes) << c.texto << " / " << c.separador;
  }
}

TEST(UtilTexto, CortarNoEspaco) {
  struct Caso {
    const char* texto;
    int n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"abc def ghi", 9, "abc def "},
      {"abc def ghi", 8, "abc def "},
      {"abc def ghi", 7, "abc "},
      {"abc def ghi", 4, "abc "},
      {"abc def ghi", 3, ""},
      {"abc def ghi", 2, ""},
      {"abc def ghi", 11, "abc def ghi"},
      {"abc def ghi", 40, "abc def ghi"},
      {"abc def ghi", 0, ""},
      {"", 0, ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(CortarNoEspaco(u(c.texto), c.n), u(c.esperado)) << c.texto << " n=" << c.n;
}

TEST(UtilTexto, TextoVazioAndEhInteiro) {
  EXPECT_TRUE(TextoVazio(u("")));
  EXPECT_TRUE(TextoVazio(u(" \t ")));
  EXPECT_FALSE(TextoVazio(u(" x ")));

  struct Caso {
    const char* texto;
    bool inteiro;
  };
  const Caso casos[] = {{"12", true},
                        {"-5", true},
                        {"+7", true},
                        {"2147483647", true},
                        {"-2147483648", true},
                        {"2147483648", false},
                        {"1.5", false},
                        {"1,5", false},
                        {"", false},
                        {"abc", false},
                        {"7896541230123", false}};
  for (const Caso& c : casos) EXPECT_EQ(EhInteiro(u(c.texto)), c.inteiro) << c.texto;
}

TEST(UtilTexto, SeparadorMilharAndTextoPonto) {
  EXPECT_EQ(RemoverSeparadorMilhar(u(" 1.234.567,89 ")), u("1234567,89"));
  struct Caso {
    const char* texto;
    int casas;
    const char* esperado;
  };
  const Caso casos[] = {{"1.234,5", 2, "1234.50"}, {"10", 0, "10"},  {"-3,456", 2, "-3.46"},
                        {" 12,5 ", 3, "12.500"},   {"0", 2, "0.00"}, {"1.234.567,891", 1, "1234567.9"}};
  for (const Caso& c : casos) EXPECT_EQ(FormatarTextoPonto(u(c.texto), c.casas), u(c.esperado)) << c.texto;
  EXPECT_THROW(FormatarTextoPonto(u("doze"), 2), std::invalid_argument);
}

TEST(UtilTexto, IncluirBarraFinal) {
  EXPECT_EQ(IncluirBarraFinal(u("/dados/xml")), u("/dados/xml/"));
  EXPECT_EQ(IncluirBarraFinal(u("/dados/xml/")), u("/dados/xml/"));
  EXPECT_EQ(IncluirBarraFinal(u("C:\\Sistema\\")), u("C:\\Sistema\\"));
}

TEST(UtilDocumentos, CPFValido) {
  struct Caso {
    const char* cpf;
    bool valido;
  };
  const Caso casos[] = {
      {"529.982.247-25", true},   {"52998224725", true},
      {" 529 982 247 25 ", true}, {"52998224724", false},
      {"52998224715", false},     {"000.000.000-00", false},
      {"00000000000", false},     {"5299822472", false},
      {"529982247250", false},    {"", false},
      {"111.444.777-35", true},   {"111.444.777-53", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(CPFValido(u(c.cpf)), c.valido) << c.cpf;
}

TEST(UtilDocumentos, CNPJValido) {
  struct Caso {
    const char* cnpj;
    bool valido;
  };
  const Caso casos[] = {
      {"11.222.333/0001-81", true}, {"11222333000181", true}, {"11.444.777/0001-61", true}, {"11222333000182", false},
      {"11222333000191", false},    {"1122233300018", false}, {"112223330001810", false},   {"", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(CNPJValido(u(c.cnpj)), c.valido) << c.cnpj;
}

TEST(UtilDocumentos, FormatarCampoDocumentoWritesThroughTheMask) {
  db::MemTable t;
  t.addField(QStringLiteral("cpf"), db::FieldType::String, 20);
  t.CreateDataSet();
  db::Field& campo = t.FieldByName(QStringLiteral("cpf"));

  struct Caso {
    const char* digitado;
    const char* mascara;
    const char* esperado;
  };
  const Caso casos[] = {
      {"52998224725", "999.999.999-99;0;_", "529.982.247-25"},
      {"529.982.247-25", "999.999.999-99", "529.982.247-25"},
      {"5299", "999.999.999-99", "529.9"},
      {"529", "999.999.999-99", "529"},
      {"11222333000181", "99.999.999/9999-99", "11.222.333/0001-81"},
      {"52a99x", "", "5299"},
      {"", "999.999", ""},
  };
  for (const Caso& c : casos) {
    t.Append();
    campo.setAsString(u(c.digitado));
    FormatarCampoDocumento(campo, u(c.mascara));
    EXPECT_EQ(campo.AsString(), u(c.esperado)) << c.digitado << " / " << c.mascara;
    t.Post();
  }

  // Browsing: nothing changes.
  t.First();
  const QString antes = campo.AsString();
  FormatarCampoDocumento(campo, u("999"));
  EXPECT_EQ(campo.AsString(), antes);
}

TEST(UtilDigestos, MD5Hex) {
  struct Caso {
    const char* texto;
    const char* md5;
  };
  const Caso casos[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"Kestrova", "E073B72E31DC0136397252D4FA6F8CA3"},
      {"ção", "662B3A1BD28EF3429920C92CF807F13F"},  // taken as ASCII: "??o"
  };
  for (const Caso& c : casos) EXPECT_EQ(MD5Hex(u(c.texto)), u(c.md5)) << c.texto;
}

TEST(UtilDigestos, CalcularCRC16IsCcittFalse) {
  EXPECT_EQ(CalcularCRC16(u("123456789")), 0x29B1);  // the check value of CRC-16/CCITT-FALSE
  EXPECT_EQ(CalcularCRC16(QString()), 0xFFFF);
  // The example payload of the BR Code manual ends with 1D3D.
  EXPECT_EQ(CalcularCRC16(u("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR"
                            "5913Fulano de Tal6008BRASILIA62070503***6304")),
            0x1D3D);
  // Only the low byte of a character counts.
  EXPECT_EQ(CalcularCRC16(QString(QChar(0x0141))), CalcularCRC16(QString(QChar(0x41))));
}

TEST(UtilDigestos, LerTextoStream) {
  EXPECT_EQ(LerTextoStream(QByteArray("S\xc3\xa3o"), Codificacao::UTF8), u("São"));
  EXPECT_EQ(LerTextoStream(QByteArray("S\xe3o \x80"), Codificacao::ANSI), u("São €"));
  EXPECT_EQ(LerTextoStream(QByteArray("S\xe3o"), Codificacao::ASCII), u("S?o"));
  EXPECT_EQ(LerTextoStream(QByteArray("S\0\xe3\0", 4), Codificacao::Unicode), u("Sã"));
  EXPECT_EQ(LerTextoStream(QByteArray("\0S\0\xe3", 4), Codificacao::BigEndianUnicode), u("Sã"));
  EXPECT_EQ(LerTextoStream(QByteArray(), Codificacao::UTF8), QString());
}

TEST(UtilJson, LerValorJSON) {
  struct Caso {
    const char* json;
    const char* chave;
    const char* valor;
  };
  const Caso casos[] = {
      {R"({"status":"ok"})", "status", "ok"},
      {R"({"Status":"ok"})", "STATUS", "ok"},
      {R"({" status ":"ok"})", "status", "ok"},
      {R"({"a":1,"b":"dois"})", "b", "dois"},
      {R"({"valor":12.5})", "valor", "12.5"},
      {R"({"qtde":15})", "qtde", "15"},
      {R"({"ativo":true})", "ativo", "true"},
      // Nested objects are searched where they appear, before later members.
      {R"({"pedido":{"id":"interno"},"id":"externo"})", "id", "interno"},
      {R"({"id":"externo","pedido":{"id":"interno"}})", "id", "externo"},
      {R"({"a":{"b":{"c":{"id":"fundo"}}}})", "id", "fundo"},
      // Empty values do not end the search.
      {R"({"id":"","pedido":{"id":"7"}})", "id", "7"},
      {R"({"id":null,"outro":{"id":"8"}})", "id", "8"},
      {R"({"id":[1,2],"x":{"id":"9"}})", "id", "9"},
      // Arrays are not searched.
      {R"({"itens":[{"id":"1"}]})", "id", ""},
      // An object member is searched, never returned.
      {R"({"id":{"nome":"x"}})", "id", ""},
      {R"({"cidade":"São Paulo"})", "cidade", "São Paulo"},
      {R"({"a":"1"})", "b", ""},
      {R"([{"id":"1"}])", "id", ""},
      {R"("texto")", "id", ""},
      {R"({"id":"1")", "id", ""},
      {"", "id", ""},
      {"não é json", "id", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(LerValorJSON(u(c.json), u(c.chave)), u(c.valor)) << c.json;
}

// Documents nested far deeper than any real one (30,000 levels is 180 KB, well
// inside an online order; a million is 6 MB) are read without overflowing the
// stack, also under the sanitizers, whose stack frames are larger.
TEST(UtilJson, LerValorJSONDeeplyNested) {
  auto aninhado = [](int niveis, const QString& abre, const QString& meio, const QString& fecha) {
    QString s;
    for (int i = 0; i < niveis; ++i) s += abre;
    s += meio;
    for (int i = 0; i < niveis; ++i) s += fecha;
    return s;
  };
  struct Caso {
    const char* nome;
    QString json;
    const char* valor;
  };
  const Caso casos[] = {
      {"key at the bottom", aninhado(30000, u(R"({"a":)"), u(R"({"id":"fundo"})"), u("}")), "fundo"},
      {"no such key", aninhado(30000, u(R"({"a":)"), u("{}"), u("}")), ""},
      {"key after the deep branch", u(R"({"x":)") + aninhado(30000, u(R"({"a":)"), u("1"), u("}")) + u(R"(,"id":7})"),
       "7"},
      {"deep arrays are not searched", u(R"({"x":)") + aninhado(30000, u("["), u(R"({"id":1})"), u("]")) + u("}"), ""},
      {"cut off deep inside", aninhado(30000, u(R"({"a":)"), u(R"({"id":"1")"), QString()), ""},
      {"a million levels, the key after them",
       u(R"({"x":)") + aninhado(1000000, u(R"({"a":)"), u("{}"), u("}")) + u(R"(,"id":"depois"})"), "depois"},
      {"a million levels of arrays", u(R"({"x":)") + aninhado(1000000, u("["), u("1"), u("]")) + u(R"(,"id":2})"), "2"},
  };
  for (const Caso& c : casos) EXPECT_EQ(LerValorJSON(c.json, u("id")), u(c.valor)) << c.nome;
}

}  // namespace
