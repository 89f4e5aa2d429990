// The message of each SAT / MF-e return code.
#include <gtest/gtest.h>

#include <QSet>

#include "fiscal/sat/TextoRetornoSAT.h"

using namespace vvnSAT;

namespace {

// The first loop checks the listed codes and collects them; the second uses that set to know which
// codes must have no text. The loops therefore cannot change places.
TEST(TextoRetornoSAT, EveryListedCodeGivesItsTextAndEveryOtherCodeNone) {
  QSet<int> listados;
  for (const TextoRetornoSATLinha& linha : TabelaTextoRetornoSAT()) {
    // A row without codes has a text that can never be shown. The check stops the test at once,
    // since the table itself is malformed then.
    ASSERT_FALSE(linha.codigos.empty()) << linha.texto;
    for (int c : linha.codigos) {
      // A code listed twice would show whichever text came last.
      EXPECT_FALSE(listados.contains(c)) << "code " << c << " listed twice";
      // The code enters the set only after the duplicate check; put in earlier, it would be
      // reported as its own duplicate.
      listados.insert(c);
      EXPECT_EQ(TextoRetornoSAT(c), QString::fromUtf8(linha.texto)) << c;
    }
  }
  // Every code of the families (and around them) that is not listed is empty.
  for (int c = -1; c <= 20000; ++c) {
    // Listed codes were checked above. The range begins below zero and runs past the 18000 family,
    // so the gaps inside the families and both edges are covered.
    if (listados.contains(c)) continue;
    EXPECT_TRUE(TextoRetornoSAT(c).isEmpty()) << c;
  }
  // The loop skips listed codes, so it would not object if the table gained a row for 0 or 19000.
  // These two checks would.
  EXPECT_TRUE(TextoRetornoSAT(0).isEmpty());
  EXPECT_TRUE(TextoRetornoSAT(19000).isEmpty());
}

// The test above compares the table with itself and cannot notice an altered text. Here the
// expected texts are typed out, so a lost trailing blank in 5000 or an added full stop in 7007
// makes it fail.
TEST(TextoRetornoSAT, SamplesOfEachFamilyAreByteExact) {
  // The \x escapes in the row for 13004 are the UTF-8 bytes of curly quotes. Its literal is split
  // before "CNPJvalue" because C is a hexadecimal digit, which the compiler would otherwise read
  // as part of the escape; "signAC" needs no split, as s is not one.
  struct Caso {
    int codigo;
    const char* texto;
  } casos[] = {
      {4000, "Ativado corretamente SAT Ativado com Sucesso."},
      {4006, "CSR ICP-BRASIL criado com sucesso Processo de criação do CSR para certificação ICP-BRASIL com sucesso"},
      {4007, "Erro na criação do CSR ICP-BRASIL Processo de criação do CSR para certificação ICP-BRASIL com erro"},
      {4098, "SAT em processamento. Tente novamente."},
      {4099, "Erro desconhecido na ativação Informar ao administrador."},
      // Trailing blanks are part of the texts.
      {5000, "Certificado transmitido com Sucesso "},
      {5003, "Certificado Inválido "},
      {14000, "Software Atualizado com Sucesso "},
      {9002, "SAT ainda não ativado. Efetuar ativação "},
      {6000, "Emitido com sucesso + conteúdo notas. Retorno CF-e-SAT ao AC para contingência."},
      // The sale and the cancellation word content errors apart by one point.
      {6010, "Erro de validação do conteúdo."},
      {7007, "Erro de validação do conteúdo"},
      {6002, "SAT ainda não ativado. Efetuar ativação."},
      {11002, "SAT ainda não ativado. Efetuar ativação."},
      {5001, "Código de ativação inválido."},
      {18001, "Código de ativação inválido."},
      {10001, "Código de ativação inválido"},
      {9001, "código ativação inválido Verificar o código e tentar mais uma vez."},
      {13001, "código ativação inválido Verificar o código e tentar mais uma vez."},
      {7001, "Código ativação inválido Verificar o código e tentar mais uma vez."},
      {6007, "SAT bloqueado pela SEFAZ"},
      {17003, "SAT bloqueado pela SEFAZ"},
      {8099, "Erro desconhecido. Informar o administrador."},
      {9099, "Erro desconhecido Informar o administrador."},
      {11000, "Emitido com sucesso Retorna o conteúdo do CF-ao AC."},
      {13004,
       "CNPJ da Software House + CNPJ do emitente assinado no campo \xe2\x80\x9csignAC\xe2\x80\x9d difere do informado "
       "no campo \xe2\x80\x9c" "CNPJvalue\xe2\x80\x9d Corrigir dados"},
      {18002, "Código de ativação de emergência Incorreto."},
  };
  for (const Caso& c : casos) EXPECT_EQ(TextoRetornoSAT(c.codigo), QString::fromUtf8(c.texto)) << c.codigo;
}

// Each family's busy code is its number times 1000 plus 98, so family 5 gives 5098 and family 18
// gives 18098. Only activation, 4098, also asks the user to try again.
TEST(TextoRetornoSAT, EveryCommandsBusyCodeButActivationsSaysInProcessing) {
  EXPECT_EQ(TextoRetornoSAT(4098), QStringLiteral("SAT em processamento. Tente novamente."));
  for (int familia = 5; familia <= 18; ++familia)
    EXPECT_EQ(TextoRetornoSAT(familia * 1000 + 98), QStringLiteral("SAT em processamento.")) << familia;
}

}  // namespace
