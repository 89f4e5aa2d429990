// The library drivers over the test SAT library: where the library is found,
// what a library that does not serve gives, what each command passes to the
// library, and the neutral driver of no model.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "fiscal/sat/SATDinamico.h"
#include "fiscal/sat/VUVeSAT.h"
#include "sat_apoio.h"
#include "support/TestDatabase.h"

using namespace vvnSAT;

namespace {

// KV_SAT_TESTE comes from the build and must expand to a string literal, the one thing
// QStringLiteral accepts. The same path shows up in the error expected after an unload further
// down, where the owner's nomeDLL was left at its default.
const QString kBiblioteca = QStringLiteral(KV_SAT_TESTE);


// ProgramDirTest supplies programDir() and writeFile(). A relative library name is resolved
// against that folder, so a test must put its files there before it initialises a driver.
class SATDriverTest : public kvtest::ProgramDirTest {
 protected:
  // The test library copied below the program folder.
  void copiarBiblioteca(const QString& relativo) {
    // The parent folders are made first because QFile::copy does not create them, and it also
    // refuses to overwrite an existing file. A failed ASSERT returns from this helper only, so the
    // calling test is marked as failed but goes on.
    const QString destino = programDir() + QLatin1Char('/') + relativo;
    QDir().mkpath(QFileInfo(destino).path());
    ASSERT_TRUE(QFile::copy(kBiblioteca, destino));
  }
};

TEST_F(SATDriverTest, BothModelsLoadTheLibraryWhereverItIsNamed) {
  // The folder is stored as "Sat" and the file in lower case, while one case below asks for
  // SAT\LIBSATFABRICANTE.SO. That case loads only if backslashes are turned into slashes and
  // letter case is ignored on a file system that tells cases apart.
  copiarBiblioteca(QStringLiteral("Sat/libsatfabricante.so"));
  struct Caso {
    const char* como;
    QString nome;
  } casos[] = {
      {"absolute path", kBiblioteca},
      {"relative to the program folder", QStringLiteral("Sat/libsatfabricante.so")},
      {"relative, Windows separators and letter case", QStringLiteral("SAT\\LIBSATFABRICANTE.SO")},
      // The test run puts the library's folder on the system's library path.
      {"bare name", QFileInfo(kBiblioteca).fileName()},
  };
  for (TVUVeSATModelo modelo : {satDinamico_cdecl, satDinamico_stdcall}) {
    for (const Caso& c : casos) {
      // A new component for each pair of model and name, so a library loaded by an earlier case
      // cannot make a later one pass.
      TVUVeSAT sat;
      sat.setModelo(modelo);
      sat.setNomeDLL(c.nome);
      // The number 77 is handed out here and expected back in Resposta.numeroSessao, which shows
      // that the answer was decoded from this call and that the callback was asked.
      sat.OnGetNumeroSessao = [](int& n) { n = 77; };
      // The helper turns the exception into its text and gives "<nenhum erro>" when none was
      // thrown, so a failed load prints its reason next to the case name.
      EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.Inicializar(); }), QStringLiteral("<nenhum erro>")) << c.como;
      // A case that did not load has already been reported above. Skipping it keeps the remaining
      // names and the other model running.
      if (!sat.Inicializado()) continue;
      sat.ConsultarSAT();
      EXPECT_EQ(sat.Resposta.numeroSessao, 77) << c.como;
      EXPECT_EQ(sat.Resposta.codigoDeRetorno, 8000) << c.como;
    }
  }
}

TEST_F(SATDriverTest, TheModelNamesTellTheConventionsApart) {
  // The cdecl model carries its convention in the name while the stdcall one has the plain name,
  // so the two are easily swapped. The names are compared through fromUtf8 because "Não Definido"
  // is not ASCII.
  struct Caso {
    TVUVeSATModelo modelo;
    const char* nome;
  } casos[] = {{satNenhum, "Não Definido"},
               {satDinamico_cdecl, "Emulador_SAT_Dinamico_cdecl"},
               {satDinamico_stdcall, "Emulador_SAT_Dinamico"}};
  for (const Caso& c : casos) {
    TVUVeSAT sat;
    sat.setModelo(c.modelo);
    EXPECT_EQ(sat.ModeloStr(), QString::fromUtf8(c.nome));
  }
}

TEST_F(SATDriverTest, ALibraryThatDoesNotServeStopsTheInitialisationWithItsReason) {
  // A name with a folder in it is checked for existence first and reports "Arquivo não encontrado"
  // with the name as it was given, backslash included. A bare name skips that check, since only
  // the system's search can tell, and so fails at the first function looked up.
  const QString semArquivo = programDir() + QStringLiteral("/SAT/nao_existe.so");
  const QString incompleta = QStringLiteral(KV_SAT_TESTE_INCOMPLETO);
  struct Caso {
    QString nome;
    QString erro;
  } casos[] = {
      {semArquivo, QStringLiteral("Arquivo não encontrado: ") + semArquivo},
      {QStringLiteral("SAT\\nao_existe.so"), QStringLiteral("Arquivo não encontrado: SAT\\nao_existe.so")},
      {incompleta, QStringLiteral("Erro ao carregar a função: TesteFimAFim na Biblioteca: ") + incompleta},
      // A bare name the system's search does not find, and a file that is no library.
      {QStringLiteral("libsat_que_nao_existe.so"),
       QStringLiteral("Erro ao carregar a função: AssociarAssinatura na Biblioteca: libsat_que_nao_existe.so")},
      {programDir() + QStringLiteral("/texto.so"),
       QStringLiteral("Erro ao carregar a função: AssociarAssinatura na Biblioteca: ") + programDir() +
           QStringLiteral("/texto.so")},
  };
  // The file has to exist, or the case would stop at the not-found check. With text inside it gets
  // as far as the load, and the error then names AssociarAssinatura, the first function wanted.
  writeFile(QStringLiteral("texto.so"), "não é uma biblioteca");
  for (TVUVeSATModelo modelo : {satDinamico_cdecl, satDinamico_stdcall}) {
    for (const Caso& c : casos) {
      TVUVeSAT sat;
      sat.setModelo(modelo);
      sat.setNomeDLL(c.nome);
      EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.Inicializar(); }), c.erro);
      // An error must also leave the component uninitialised, otherwise a later command would run
      // on a driver without its functions.
      EXPECT_FALSE(sat.Inicializado());
    }
  }
  // The driver keeps nothing of a library that failed.
  kvtest::DonoSATTeste dono;
  // The incomplete library fails at TesteFimAFim, whereas a file that cannot be loaded fails at
  // AssociarAssinatura. Some functions had therefore been found before the failure, and those are
  // the ones that could be left behind.
  dono.nomeDLL = incompleta;
  TVUVeSATDinamico_stdcall driver(dono);
  EXPECT_THROW(driver.Inicializar(), EVUVeSATErro);
  // The indexes 0 to 15 follow NomesFuncoes(), whose entry names the function in the failure
  // message. A function bound before the missing one must be cleared too, since its address
  // belongs to a library that was given up.
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(driver.FuncaoCarregada(i)) << TVUVeSATDinamico::NomesFuncoes()[i];
  // A command whose function is not bound raises the load error with its own name instead of
  // calling through an empty pointer.
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { driver.ConsultarSAT(); }),
            QStringLiteral("Erro ao carregar a função: ConsultarSAT na Biblioteca: ") + incompleta);
}

TEST_F(SATDriverTest, WithoutTheOptionalFunctionOnlyItsOwnCommandFails) {
  kvtest::DonoSATTeste dono;
  dono.nomeDLL = QStringLiteral(KV_SAT_TESTE_SEM_ULTIMA);
  TVUVeSATDinamico_cdecl driver(dono);
  // Not wrapped in a check: if the missing function were treated as required, the exception would
  // end the test here.
  driver.Inicializar();
  // Index 15 is the optional ConsultarUltimaSessaoFiscal and 14 the last of the required ones.
  // Checking both shows that the gap is exactly one function wide.
  EXPECT_FALSE(driver.FuncaoCarregada(15));
  EXPECT_TRUE(driver.FuncaoCarregada(14));
  // This is the raw text before any decoding: the owner's session 4321, then the code in five
  // digits. The component turns that 08000 into the number 8000 expected in the first test.
  EXPECT_TRUE(driver.ConsultarSAT().startsWith("4321|08000|"));
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { driver.ConsultarUltimaSessaoFiscal(); }),
            QStringLiteral("Erro ao carregar a função: ConsultarUltimaSessaoFiscal na Biblioteca: ") + dono.nomeDLL);
}

TEST_F(SATDriverTest, UnloadingClearsEveryFunctionAndALaterLoadBindsThemAgain) {
  kvtest::DonoSATTeste dono;
  TVUVeSATDinamico_stdcall driver(dono);
  driver.Inicializar();
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(driver.FuncaoCarregada(i)) << TVUVeSATDinamico::NomesFuncoes()[i];
  driver.DesInicializar();
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(driver.FuncaoCarregada(i)) << TVUVeSATDinamico::NomesFuncoes()[i];
  // After the unload the message still carries the library's path, because the name is read from
  // the owner and does not depend on a loaded library.
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { driver.ExtrairLogs(); }),
            QStringLiteral("Erro ao carregar a função: ExtrairLogs na Biblioteca: ") + kBiblioteca);
  driver.DesInicializar();  // twice is harmless
  // The same driver object is loaded a second time, so unloading must leave it in a state from
  // which Inicializar can start over.
  driver.Inicializar();
  EXPECT_TRUE(driver.ConsultarSAT().startsWith("4321|"));
}

// Every command over both drivers: the arguments the library received, in
// its order, and the answer of the session sent. This is also the load,
// every command, unload road that the sanitizer build checks.
TEST_F(SATDriverTest, EachCommandPassesItsArgumentsInTheLibrarysOrder) {
  using Comando = std::function<QByteArray(TVUVeSATClass&)>;
  // chamada holds the function's name followed by its arguments as text, in the order received.
  // One list comparison thus covers the name, the number of arguments, their values and their
  // order.
  struct Caso {
    Comando comando;
    QStringList chamada;
  };
  // The lambdas pass only what the caller knows; the session 4321 and the code 12345678 are added
  // by the driver from its owner. Their place varies: AtivarSAT sends the subcommand 1 before the
  // code, while ConsultarNumeroSessao sends the code before the queried session 55.
  const Caso casos[] = {
      {[](TVUVeSATClass& d) { return d.AssociarAssinatura("11111111111111", "assinatura"); },
       {"AssociarAssinatura", "4321", "12345678", "11111111111111", "assinatura"}},
      {[](TVUVeSATClass& d) { return d.AtivarSAT(1, "22222222222222", 35); },
       {"AtivarSAT", "4321", "1", "12345678", "22222222222222", "35"}},
      {[](TVUVeSATClass& d) { return d.AtualizarSoftwareSAT(); }, {"AtualizarSoftwareSAT", "4321", "12345678"}},
      {[](TVUVeSATClass& d) { return d.BloquearSAT(); }, {"BloquearSAT", "4321", "12345678"}},
      {[](TVUVeSATClass& d) { return d.CancelarUltimaVenda("CFe123", "<CFeCanc/>"); },
       {"CancelarUltimaVenda", "4321", "12345678", "CFe123", "<CFeCanc/>"}},
      {[](TVUVeSATClass& d) { return d.ComunicarCertificadoICPBRASIL("certificado"); },
       {"ComunicarCertificadoICPBRASIL", "4321", "12345678", "certificado"}},
      {[](TVUVeSATClass& d) { return d.ConfigurarInterfaceDeRede("<config/>"); },
       {"ConfigurarInterfaceDeRede", "4321", "12345678", "<config/>"}},
      {[](TVUVeSATClass& d) { return d.ConsultarNumeroSessao(55); },
       {"ConsultarNumeroSessao", "4321", "12345678", "55"}},
      // The status query of the device needs no activation code: only the session goes.
      {[](TVUVeSATClass& d) { return d.ConsultarSAT(); }, {"ConsultarSAT", "4321"}},
      {[](TVUVeSATClass& d) { return d.ConsultarStatusOperacional(); },
       {"ConsultarStatusOperacional", "4321", "12345678"}},
      {[](TVUVeSATClass& d) { return d.DesbloquearSAT(); }, {"DesbloquearSAT", "4321", "12345678"}},
      {[](TVUVeSATClass& d) { return d.EnviarDadosVenda("<CFe/>"); },
       {"EnviarDadosVenda", "4321", "12345678", "<CFe/>"}},
      {[](TVUVeSATClass& d) { return d.ExtrairLogs(); }, {"ExtrairLogs", "4321", "12345678"}},
      {[](TVUVeSATClass& d) { return d.TesteFimAFim("<CFe/>"); }, {"TesteFimAFim", "4321", "12345678", "<CFe/>"}},
      // No code given: the configured one; the new code goes as itself and as its confirmation.
      {[](TVUVeSATClass& d) { return d.TrocarCodigoDeAtivacao("", 1, "87654321"); },
       {"TrocarCodigoDeAtivacao", "4321", "12345678", "1", "87654321", "87654321"}},
      {[](TVUVeSATClass& d) { return d.TrocarCodigoDeAtivacao("emergencia", 2, "87654321"); },
       {"TrocarCodigoDeAtivacao", "4321", "emergencia", "2", "87654321", "87654321"}},
      {[](TVUVeSATClass& d) { return d.ConsultarUltimaSessaoFiscal(); },
       {"ConsultarUltimaSessaoFiscal", "4321", "12345678"}},
  };
  // Given the same path that the drivers load, so that UltimaChamada() reports what they called.
  kvtest::BibliotecaSATTeste biblioteca(kBiblioteca);
  kvtest::DonoSATTeste dono;
  TVUVeSATDinamico_cdecl cdecl_(dono);
  TVUVeSATDinamico_stdcall stdcall_(dono);
  // The casts give both pointers the common base type, without which the braced list would have no
  // single element type to loop over.
  for (TVUVeSATDinamico* driver : {static_cast<TVUVeSATDinamico*>(&cdecl_), static_cast<TVUVeSATDinamico*>(&stdcall_)}) {
    driver->Inicializar();
    for (const Caso& c : casos) {
      const QByteArray resposta = c.comando(*driver);
      // Compared right after the command, because UltimaChamada() holds only the latest call and
      // the next case replaces it.
      EXPECT_EQ(biblioteca.UltimaChamada(), c.chamada) << driver->ModeloStr().toStdString();
      EXPECT_FALSE(resposta.isEmpty()) << c.chamada.first().toStdString();
    }
    // The first driver is unloaded before the second is initialised, so the stdcall round starts
    // with a load of its own.
    driver->DesInicializar();
  }
}

// The neutral driver of no model answers every command with the
// not-implemented text naming the command and its model.
TEST(SATDriverNeutro, EveryCommandIsNotImplementedForNoModel) {
  using Comando = std::function<void(TVUVeSATClass&)>;
  // The first entry differs from the rest: Inicializar is reported under LoadDLLFunctions, the
  // step of it that no model implements. The empty arguments do not matter, since the commands
  // fail before using them.
  const std::pair<const char*, Comando> casos[] = {
      {"LoadDLLFunctions", [](TVUVeSATClass& d) { d.Inicializar(); }},
      {"AssociarAssinatura", [](TVUVeSATClass& d) { d.AssociarAssinatura("", ""); }},
      {"AtivarSAT", [](TVUVeSATClass& d) { d.AtivarSAT(1, "", 35); }},
      {"AtualizarSoftwareSAT", [](TVUVeSATClass& d) { d.AtualizarSoftwareSAT(); }},
      {"BloquearSAT", [](TVUVeSATClass& d) { d.BloquearSAT(); }},
      {"CancelarUltimaVenda", [](TVUVeSATClass& d) { d.CancelarUltimaVenda("", ""); }},
      {"ComunicarCertificadoICPBRASIL", [](TVUVeSATClass& d) { d.ComunicarCertificadoICPBRASIL(""); }},
      {"ConfigurarInterfaceDeRede", [](TVUVeSATClass& d) { d.ConfigurarInterfaceDeRede(""); }},
      {"ConsultarNumeroSessao", [](TVUVeSATClass& d) { d.ConsultarNumeroSessao(1); }},
      {"ConsultarSAT", [](TVUVeSATClass& d) { d.ConsultarSAT(); }},
      {"ConsultarStatusOperacional", [](TVUVeSATClass& d) { d.ConsultarStatusOperacional(); }},
      {"DesbloquearSAT", [](TVUVeSATClass& d) { d.DesbloquearSAT(); }},
      {"EnviarDadosVenda", [](TVUVeSATClass& d) { d.EnviarDadosVenda(""); }},
      {"ExtrairLogs", [](TVUVeSATClass& d) { d.ExtrairLogs(); }},
      {"TesteFimAFim", [](TVUVeSATClass& d) { d.TesteFimAFim(""); }},
      {"TrocarCodigoDeAtivacao", [](TVUVeSATClass& d) { d.TrocarCodigoDeAtivacao("", 1, ""); }},
      {"ConsultarUltimaSessaoFiscal", [](TVUVeSATClass& d) { d.ConsultarUltimaSessaoFiscal(); }},
  };
  kvtest::DonoSATTeste dono;
  // The base class is created directly, so what answers here is its own version of each command,
  // the one a driver inherits for a command it does not override.
  TVUVeSATClass neutro(dono);
  EXPECT_EQ(neutro.ModeloStr(), QStringLiteral("Não Definido"));
  for (const auto& [nome, comando] : casos)
    EXPECT_EQ(kvtest::MensagemErroSAT([&] { comando(neutro); }),
              QStringLiteral("Procedure: %1 \r\n não implementada para o SAT: Não Definido").arg(QLatin1String(nome)));
  // Unloading what was never loaded does nothing.
  neutro.DesInicializar();
}

}  // namespace
