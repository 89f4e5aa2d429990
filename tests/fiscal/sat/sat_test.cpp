// The SAT component over a device library loaded at run time, the process
// SAT settings and the layout version as typed.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include "fiscal/sat/ConfiguracaoSAT.h"
#include "fiscal/sat/VUVeSAT.h"
#include "sat_apoio.h"
#include "shell/Settings.h"
#include "support/TestDatabase.h"

using namespace vvnSAT;

namespace {

// The path of the test library comes from the build through the KV_SAT_TESTE macro.
QString biblioteca() { return QStringLiteral(KV_SAT_TESTE); }

// The calls follow the order the component needs: model and library name first, then Inicializar,
// and only then a command. The query made too early shows what happens otherwise.
TEST(VUVeSAT, TheLibraryLoadsAndAnswersTheQuery) {
  TVUVeSAT sat;
  sat.setModelo(satDinamico_cdecl);
  sat.setNomeDLL(biblioteca());
  sat.Config.setEhUTF8(true);
  // The component asks this hook for the session number. A fixed 4321 makes the number in the
  // answer predictable, so the comparison shows that it travelled to the device and back.
  sat.OnGetNumeroSessao = [](int& n) { n = 4321; };
  // MensagemErroSAT runs the call and hands back the message of its error, so the refusal is
  // compared as text and the test goes on.
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ConsultarSAT(); }), QStringLiteral("VUVeSAT não foi inicializado corretamente"));
  sat.Inicializar();
  EXPECT_TRUE(sat.Inicializado());
  sat.ConsultarSAT();
  EXPECT_EQ(sat.Resposta.numeroSessao, 4321);
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 8000);
  EXPECT_EQ(sat.Resposta.mensagemRetorno, QStringLiteral("SAT em operação"));
  // Writing false de-initialises; the model cannot change while initialised.
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.setModelo(satDinamico_stdcall); }),
            QStringLiteral("Não é possível mudar o Modelo com o SAT Inicializado"));
  // After this the component is uninitialised again, the state in which the model may be chosen.
  sat.setInicializado(false);
  EXPECT_FALSE(sat.Inicializado());
}

// Zero is a request, not a version: Inicializar replaces it with the version the device reports,
// 0.07 for the test library.
TEST(VUVeSAT, ALayoutVersionOfZeroIsAskedOfTheDevice) {
  TVUVeSAT sat;
  sat.setModelo(satDinamico_stdcall);
  sat.setNomeDLL(biblioteca());
  sat.Config.infCFe_versaoDadosEnt = 0;
  sat.Inicializar();
  EXPECT_DOUBLE_EQ(sat.Config.infCFe_versaoDadosEnt, 0.07);
  // The device works with 0.07, so asking for 0.08 has to be refused with an exception.
  EXPECT_THROW(sat.VerificarVersaoSAT(0.08), EVUVeSATErro);
}

// The rows fail at successive points: no model chosen, no such file, a file that lacks a function,
// and a bare name that cannot be checked as a file and so fails at the first function looked up.
TEST(VUVeSAT, LibrariesThatDoNotServeAreRefusedWithTheirReason) {
  struct Caso {
    TVUVeSATModelo modelo;
    QString caminho;
    QString erro;
  };
  // The folder in the path is missing too, so the result does not depend on what lies in the
  // temporary folder.
  const QString inexistente = QDir::tempPath() + QStringLiteral("/nao-existe/libsat.so");
  // This library loads, but TesteFimAFim cannot be resolved in it, and the message has to name
  // that function.
  const QString incompleta = QStringLiteral(KV_SAT_TESTE_INCOMPLETO);
  const Caso casos[] = {
      {satNenhum, biblioteca(), QStringLiteral("Modelo de SAT não definido")},
      {satDinamico_cdecl, inexistente, QStringLiteral("Arquivo não encontrado: ") + inexistente},
      {satDinamico_cdecl, incompleta,
       QStringLiteral("Erro ao carregar a função: TesteFimAFim na Biblioteca: ") + incompleta},
      // A bare name goes through the system's search, which does not find it.
      {satDinamico_cdecl, QStringLiteral("libsat_que_nao_existe.so"),
       QStringLiteral("Erro ao carregar a função: AssociarAssinatura na Biblioteca: libsat_que_nao_existe.so")},
  };
  for (const Caso& c : casos) {
    TVUVeSAT sat;
    sat.setModelo(c.modelo);
    sat.setNomeDLL(c.caminho);
    EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.Inicializar(); }), c.erro);
    // A failed start must leave the component uninitialised, or later commands would go to a
    // library that is not usable.
    EXPECT_FALSE(sat.Inicializado());
  }
  TVUVeSAT sat;
  // This model is refused as soon as it is set, not at Inicializar like the rows above, because it
  // needs a VUVeDiviveviri component assigned first.
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.setModelo(mfe_Diviveviri_XML); }),
            QStringLiteral("Componente VUVeDiviveviri não atribuido a VUVeSAT"));
}

// Point and comma are both accepted whatever the locale says, so "00.07" and "0,07" are 0.07 under
// pt_BR as well as under C. A text that is no number, or an empty one, gives 0.09.
TEST(ConfiguracaoSAT, TheLayoutVersionReadsTheSameUnderEveryDecimalSeparator) {
  struct Caso {
    const char* texto;
    double versao;
  } casos[] = {{"00.07", 0.07}, {"0,07", 0.07}, {" 00.08 ", 0.08}, {"abc", 0.09}, {"", 0.09}};
  // QLocale() holds the current default, which is process-wide. It is put back at the end;
  // otherwise later tests in the same run would work under de_DE.
  const QLocale antes;
  for (const char* localidade : {"C", "pt_BR", "de_DE"}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(localidade)));
    for (const Caso& c : casos)
      EXPECT_DOUBLE_EQ(VersaoLayoutSAT(QString::fromLatin1(c.texto)), c.versao) << localidade << " '" << c.texto << "'";
  }
  QLocale::setDefault(antes);
}

class ConfiguracaoSATProcessoTest : public kvtest::ProgramDirTest {};

// Type 0 puts the two folders directly below the program folder; type 1 puts them one level
// deeper, inside "MFE".
TEST_F(ConfiguracaoSATProcessoTest, TheFoldersFollowTheSystemKind) {
  struct Caso {
    int tipo;
    const char* venda;
    const char* cancelamento;
  } casos[] = {{0, "CFeVenda", "CFeCanc"}, {1, "MFE/MFEVenda", "MFE/MFECancelamento"}};
  for (const Caso& c : casos) {
    // The settings are stored first and loaded afterwards, because ConfiguracaoSAT() hands out
    // what the last CarregarConfiguracaoSAT() read.
    GravarConfiguracaoInteiro(QStringLiteral("RGTIPOSISSAT"), c.tipo);
    GravarConfiguracaoTexto(QStringLiteral("EDCAMINHODLLSAT"), biblioteca());
    // The activation code is stored through the writer for secrets, and loading has to give it
    // back as plain text.
    GravarSegredoConfiguracao(QStringLiteral("EDSATCODATIVACAO"), QStringLiteral("12345678"));
    CarregarConfiguracaoSAT();
    const ConfiguracaoSATProcesso& s = ConfiguracaoSAT();
    // cleanPath drops a trailing separator, so the comparison does not depend on whether the
    // stored folder ends in one.
    EXPECT_EQ(QDir::cleanPath(s.PastaVendaSAT), programDir() + QLatin1Char('/') + QLatin1String(c.venda));
    EXPECT_EQ(QDir::cleanPath(s.PastaCancelamentoSAT), programDir() + QLatin1Char('/') + QLatin1String(c.cancelamento));
    // Nothing in this test creates the folder, so its presence shows that loading the settings
    // did.
    EXPECT_TRUE(QDir(s.PastaVendaSAT).exists());
    EXPECT_EQ(s.SATCaminhoDLL, biblioteca());
    EXPECT_EQ(s.SATCodigoAtivacao, QStringLiteral("12345678"));
  }
}

}  // namespace
