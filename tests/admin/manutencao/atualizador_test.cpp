// The automatic updater against a local HTTPS server: the version check,
// installing signed archives (the previous program kept), refusing what does
// not verify with the program left as it was, and the restart of the shown run.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <QDirIterator>
#include <QFile>
#include <QProgressBar>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "ServidorTlsLocal.h"
#include "TestDatabase.h"
#include "admin/manutencao/TfAtualizadorAutomatico.h"
#include "platform/app/Timers.h"
#include "platform/ini/IniFile.h"
#include "platform/zip/Zip.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/util_apoio.h"

namespace {

// A libsodium signing pair, generated anew for each instance. A signature by one instance
// therefore does not verify under the key of another, which the case signed with another key
// relies on.
struct ParDeChaves {
  unsigned char publica[crypto_sign_PUBLICKEYBYTES];
  unsigned char secreta[crypto_sign_SECRETKEYBYTES];
  ParDeChaves() { crypto_sign_keypair(publica, secreta); }
  // Returns a detached signature: the raw crypto_sign_BYTES bytes without the data. The buffer
  // gets its full size first because libsodium writes straight into it; the nullptr declines the
  // length, which is fixed.
  QByteArray assinar(const QByteArray& dados) const {
    QByteArray s(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(s.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(dados.constData()),
                         static_cast<unsigned long long>(dados.size()), secreta);
    return s;
  }
  QByteArray chavePublica() const { return QByteArray(reinterpret_cast<const char*>(publica), sizeof publica); }
};

class AtualizadorTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
    ASSERT_GE(sodium_init(), 0);
    // Archives are verified against this key for the length of the test; TearDown passes an empty
    // one to end that.
    TfAtualizadorAutomatico::DefinirChavePublicaTeste(liberacao.chavePublica());
    ini::IniFile cfg(ArquivoConfig());
    // The address ends in a slash here, yet the recorded requests read "/Kestrova/versao" with a
    // single one, so the updater has to join the two parts without doubling it.
    cfg.WriteString("INSTALACAO", "URL_ATUALIZACAO", servidor.endereco() + "/");
    cfg.WriteString("INSTALACAO", "URL_ATUALIZACAO_CA", kvtest::ServidorTlsLocal::caFile());
    app::setEspera([this](int ms) { esperas << ms; });
    // Recorded instead of obeyed, since a real exit would end the test process in the middle of a
    // run.
    frmmenu().ganchos().Encerrar = [this](int codigo) { encerramentos << codigo; };
    writeFile("kestrova", "programa velho");
    servidor.responder("/Kestrova/versao", "99.5.0.0\r\n");
  }
  // The wait and exit hooks capture this fixture. They must be taken down here, before it is
  // destroyed, or a later call would reach a dead object.
  void TearDown() override {
    TfAtualizadorAutomatico::DefinirChavePublicaTeste({});
    app::resetEspera();
    frmmenu().restaurarGanchos();
    kvtest::ProgramDirTest::TearDown();
  }
  QString p(const QString& relativo) const { return programDir() + "/" + relativo; }
  // An archive with the entries (name, bytes), read back as bytes.
  QByteArray zip(const QList<QPair<QString, QByteArray>>& entradas, int modo = 0755) {
    QTemporaryDir d;
    QList<arqzip::Entrada> lista;
    for (const auto& [nome, dados] : entradas) {
      // The file on disk is named by its position ("0", "1"), not by the entry name. An entry such
      // as "../fora.txt" can thus go into the archive without the helper itself writing outside
      // its temporary folder.
      const QString arquivo = d.filePath(QString::number(lista.size()));
      QFile f(arquivo);
      f.open(QIODevice::WriteOnly);
      f.write(dados);
      f.close();
      ::chmod(QFile::encodeName(arquivo).constData(), static_cast<mode_t>(modo));
      lista << arqzip::Entrada{nome, arquivo};
    }
    arqzip::CriarZip(d.filePath("a.zip"), lista);
    // The bytes have to be read before returning, because the QTemporaryDir deletes the archive
    // along with its sources.
    QFile f(d.filePath("a.zip"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  // Publishes an archive and its signature (by `chave`, the release key unless told).
  void publicar(const QByteArray& caminho, const QByteArray& dados, const ParDeChaves* chave = nullptr) {
    servidor.responder("/Kestrova/" + caminho, dados);
    // The signature covers the archive's exact bytes and is served beside it under the same name
    // plus ".sig". Replacing either response afterwards breaks the pair, which is how several
    // cases below are made.
    servidor.responder("/Kestrova/" + caminho + ".sig", (chave ? *chave : liberacao).assinar(dados));
  }
  void publicarVersaoNova() {
    publicar("extra.zip", zip({{"Relatorios/caixa.fr3", "relatorio novo"}}));
    publicar("Kestrova.zip", zip({{"kestrova", "programa novo"}, {"lib/apoio.so", "apoio"}}));
  }
  QByteArray ler(const QString& relativo) const { return readFile(relativo); }
  bool existe(const QString& relativo) const { return QFileInfo::exists(p(relativo)); }
  // The program folder as it was before any update.
  void esperarIntacto(const std::string& caso) {
    // The absence of extra.zip is part of the check, so a refused run must also clear away what it
    // downloaded of it. Kestrova.zip is not looked at here.
    EXPECT_EQ(ler("kestrova"), "programa velho") << caso;
    EXPECT_FALSE(existe("kestrova.old")) << caso;
    EXPECT_FALSE(existe("Relatorios/caixa.fr3")) << caso;
    EXPECT_FALSE(existe("lib")) << caso;
    EXPECT_FALSE(existe("extra.zip")) << caso;
  }
  QString logDoDia() const {
    QString tudo;
    // The iterator gives full paths while ler() wants one relative to the program folder. With
    // "/t" as the folder, "/t/Logs/a.log" loses 2 + 1 characters and becomes "Logs/a.log".
    for (QDirIterator it(p("Logs"), {"*.log"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      tudo += QString::fromLatin1(ler(it.next().mid(programDir().size() + 1)));
    return tudo;
  }

  kvtest::ServidorHttpsLocal servidor;
  ParDeChaves liberacao;
  kvtest::SistemaFalso sistema;  // on a network (ip), every program start recorded
  QList<int> esperas;
  QList<int> encerramentos;
};

TEST_F(AtualizadorTest, VersionsCompareFromTheLeftPartByPart) {
  struct Caso {
    const char* atual;
    const char* requerida;
    bool desatualizada;
  } casos[] = {
      {"1.2.3.4", "1.3.2.4", true},  {"1.10.0.0", "1.9.0.0", false}, {"1.9.0.0", "1.10.0.0", true},
      {"2.0.0.0", "2.0.0.0", false}, {"1.0.0.0", "1.0.0.1", true},   {"1.0.0.1", "1.0.0.0", false},
      {"1.0.0.0", "1.x.0.0", false}, {"1.0.0.0", "", false},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TfAtualizadorAutomatico::VersaoDesatualizada(c.atual, c.requerida), c.desatualizada)
        << c.atual << " / " << c.requerida;
}

TEST_F(AtualizadorTest, TheServersVersionDecidesWhetherThereIsAnUpdate) {
  const QString atual = TfAtualizadorAutomatico::GetVersaoExecutavelAtual();
  servidor.responder("/Kestrova/versao", "99.5.0.0\r\n");
  // The line end sent by the server must not become part of the version.
  EXPECT_EQ(TfAtualizadorAutomatico::GetVersaoExecutavelSite(), "99.5.0.0");
  EXPECT_TRUE(TfAtualizadorAutomatico::ExisteAtualizacao());
  servidor.responder("/Kestrova/versao", atual.toUtf8() + "\n");
  EXPECT_FALSE(TfAtualizadorAutomatico::ExisteAtualizacao());
  servidor.esquecer("/Kestrova/versao");  // 404
  // Without a version file the server's version falls back to the running one, which compares as
  // equal and so offers no update.
  EXPECT_EQ(TfAtualizadorAutomatico::GetVersaoExecutavelSite(), atual);
  EXPECT_FALSE(TfAtualizadorAutomatico::ExisteAtualizacao());

  // The newer version is back on the server, so the refusals that follow come from the address or
  // the certificate and not from the missing file.
  servidor.responder("/Kestrova/versao", "99.5.0.0");
  ini::IniFile cfg(ArquivoConfig());
  cfg.WriteString("INSTALACAO", "URL_ATUALIZACAO", "https://127.0.0.1:1");  // nobody there
  EXPECT_FALSE(TfAtualizadorAutomatico::ExisteAtualizacao());
  cfg.WriteString("INSTALACAO", "URL_ATUALIZACAO", QString(servidor.endereco()).replace("https:", "http:"));
  EXPECT_FALSE(TfAtualizadorAutomatico::ExisteAtualizacao());  // never over plain HTTP
  cfg.WriteString("INSTALACAO", "URL_ATUALIZACAO", servidor.endereco());
  cfg.WriteString("INSTALACAO", "URL_ATUALIZACAO_CA", "");  // the system's authorities do not know the server
  EXPECT_FALSE(TfAtualizadorAutomatico::ExisteAtualizacao());
}

TEST_F(AtualizadorTest, InTheBackgroundSignedArchivesAreInstalledAndThePreviousProgramKept) {
  publicarVersaoNova();
  ScriptedDialogs d;
  TfAtualizadorAutomatico::AtualizarVersao(true);
  // The update runs apart from the caller, so the files may be read only once AguardarFim reports
  // the end. It waits at most 30 seconds, and a timeout stops the test here.
  ASSERT_TRUE(TfAtualizadorAutomatico::AguardarFim(30000));
  EXPECT_EQ(ler("kestrova"), "programa novo");
  EXPECT_EQ(ler("kestrova.old"), "programa velho");
  EXPECT_EQ(ler("Relatorios/caixa.fr3"), "relatorio novo");
  EXPECT_EQ(ler("lib/apoio.so"), "apoio");
  // The two archives end differently: extra.zip is gone once installed, while Kestrova.zip stays
  // in the folder.
  EXPECT_FALSE(existe("extra.zip"));
  EXPECT_TRUE(existe("Kestrova.zip"));
  struct stat st {};
  ::stat(QFile::encodeName(p("kestrova")).constData(), &st);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  // The order matters: the version is asked first, each archive is followed by its signature, and
  // the extra files come before the program.
  EXPECT_EQ(servidor.caminhos(), (QList<QByteArray>{"/Kestrova/versao", "/Kestrova/extra.zip", "/Kestrova/extra.zip.sig",
                                                   "/Kestrova/Kestrova.zip", "/Kestrova/Kestrova.zip.sig"}));
  // A successful installation waits once, for 5000 ms. The refused packages further down must not
  // wait at all.
  EXPECT_EQ(esperas, QList<int>{5000});
  EXPECT_TRUE(sistema.iniciados.isEmpty());  // the background run does not restart
  EXPECT_TRUE(encerramentos.isEmpty());
  EXPECT_TRUE(d.shown().empty());
  // No tray where the tests run: the notices went to the log.
  EXPECT_TRUE(logDoDia().contains("Realizando download da atualiza"));
  EXPECT_TRUE(logDoDia().contains("Reinicie o sistema para que a nova vers"));

  // A second update replaces the kept program with the one it replaces.
  publicar("Kestrova.zip", zip({{"kestrova", "programa mais novo"}}));
  // The extra archive is optional: with a 404 for it, the program is still updated.
  servidor.esquecer("/Kestrova/extra.zip");
  TfAtualizadorAutomatico::AtualizarVersao(true);
  ASSERT_TRUE(TfAtualizadorAutomatico::AguardarFim(30000));
  EXPECT_EQ(ler("kestrova"), "programa mais novo");
  // One generation is kept. After two updates kestrova.old holds "programa novo", and "programa
  // velho" is gone.
  EXPECT_EQ(ler("kestrova.old"), "programa novo");
}

TEST_F(AtualizadorTest, WhatDoesNotVerifyIsNotInstalled) {
  ParDeChaves outra;
  struct Caso {
    std::string nome;
    std::function<void()> publicarCaso;
  } casos[] = {
      {"programa alterado depois de assinado",
       [&] {
         publicarVersaoNova();
         // Only the archive is replaced; the signature on the server still belongs to the bytes
         // published just before.
         servidor.responder("/Kestrova/Kestrova.zip", zip({{"kestrova", "programa de outra origem"}}));
       }},
      {"assinado com outra chave",
       [&] {
         publicarVersaoNova();
         // This signature does match the archive, but under a key that is not the release key.
         publicar("Kestrova.zip", zip({{"kestrova", "programa de outra origem"}}), &outra);
       }},
      {"sem assinatura",
       [&] {
         publicarVersaoNova();
         servidor.esquecer("/Kestrova/Kestrova.zip.sig");
       }},
      {"arquivo extra com assinatura ruim",
       [&] {
         publicarVersaoNova();
         // The right length with the wrong content, so it is the verification that must fail and
         // not a size check. The program archive is valid here, yet a bad extra.zip keeps it from
         // being installed too.
         servidor.responder("/Kestrova/extra.zip.sig", QByteArray(crypto_sign_BYTES, 'x'));
       }},
      {"pacote sem o programa", [&] { publicar("Kestrova.zip", zip({{"lib/apoio.so", "apoio"}})); }},
      {"pacote com entrada fora da pasta",
       [&] { publicar("Kestrova.zip", zip({{"kestrova", "programa novo"}, {"../fora.txt", "fora"}})); }},
  };
  for (const Caso& c : casos) {
    // An extra.zip left by the previous case would decide the outcome of the cases that publish
    // just the program. The others put it back themselves.
    servidor.esquecer("/Kestrova/extra.zip");
    c.publicarCaso();
    TfAtualizadorAutomatico::AtualizarVersao(true);
    ASSERT_TRUE(TfAtualizadorAutomatico::AguardarFim(30000)) << c.nome;
    esperarIntacto(c.nome);
    // The entry would land beside the program folder. That package is correctly signed, so a valid
    // signature does not excuse a path that leaves the folder.
    EXPECT_FALSE(QFileInfo::exists(programDir() + "/../fora.txt")) << c.nome;
  }
  EXPECT_TRUE(esperas.isEmpty());
}

// Signed but not newer: an older release (or the running one again) is never
// installed, whatever the server answers; the shown updater says why, the
// background one leaves its notice.
TEST_F(AtualizadorTest, AVersionNotNewerThanTheRunningOneIsRefused) {
  const QString atual = TfAtualizadorAutomatico::GetVersaoExecutavelAtual();
  const QStringList partes = atual.split('.');
  ASSERT_EQ(partes.size(), 4);
  QString anterior = "0.0.0.0";
  for (int i = 0; i < 4; ++i)
    if (partes[i].toInt() > 0) {
      QStringList p2 = partes;
      p2[i] = QString::number(partes[i].toInt() - 1);
      anterior = p2.join('.');
      break;
    }
  struct Caso {
    const char* nome;
    QByteArray versao;  // nothing: the server has no version file
  } casos[] = {{"anterior", anterior.toUtf8() + "\n"}, {"a mesma", atual.toUtf8()}, {"sem arquivo de versão", {}},
               {"ilegível", "nova"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    publicarVersaoNova();
    // A null array, not merely an empty one, marks the case without a version file.
    if (c.versao.isNull())
      servidor.esquecer("/Kestrova/versao");
    else
      servidor.responder("/Kestrova/versao", c.versao);
    {
      // The inner block ends this dialog script before the one for the shown run is created.
      ScriptedDialogs d;
      TfAtualizadorAutomatico::AtualizarVersao(true);
      ASSERT_TRUE(TfAtualizadorAutomatico::AguardarFim(30000));
      EXPECT_TRUE(d.shown().empty());
    }
    esperarIntacto(c.nome);
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("Atualização recusada")));

    ScriptedDialogs d;
    d.expectMessage(QString::fromUtf8("Atenção")).containing(QString::fromUtf8("Atualização recusada: a versão do servidor"));
    // Must exist before AtualizarVersao(false), which opens the dialog. The script waits for the
    // worker while the dialog is still open and then closes it with result 1.
    kvtest::ModalScript modal([&](QDialog&) {
      EXPECT_TRUE(TfAtualizadorAutomatico::AguardarFim(30000));
      return 1;
    });
    TfAtualizadorAutomatico::AtualizarVersao(false);
    esperarIntacto(c.nome);
    EXPECT_EQ(d.shown().size(), 1u);
    EXPECT_TRUE(sistema.iniciados.isEmpty());
    EXPECT_TRUE(encerramentos.isEmpty());
    // The refusal comes before any download. The list holds the requests of both runs and of the
    // earlier cases, and no archive may appear in it.
    for (const QByteArray& caminho : servidor.caminhos()) EXPECT_FALSE(caminho.endsWith(".zip")) << caminho.toStdString();
  }
}

TEST_F(AtualizadorTest, TheShownUpdaterRestartsTheProgram) {
  // No extra.zip on the server; the program recorded without its execute bits.
  publicar("Kestrova.zip", zip({{"kestrova", "programa novo"}}, 0644));
  int progresso = -1;
  kvtest::ModalScript modal([&](QDialog& f) {
    EXPECT_EQ(f.windowTitle(), "Atualizador Automático");
    EXPECT_TRUE(TfAtualizadorAutomatico::AguardarFim(30000));
    // Read inside the script, while the dialog and its progress bar are still there.
    progresso = f.findChild<QProgressBar*>("pbDownload")->value();
    return 1;
  });
  TfAtualizadorAutomatico::AtualizarVersao(false);
  EXPECT_EQ(ler("kestrova"), "programa novo");
  EXPECT_EQ(ler("kestrova.old"), "programa velho");
  EXPECT_EQ(progresso, 100);
  // The archive stores the program as 0644, so the execute permission has to be set by the updater
  // after unpacking.
  EXPECT_TRUE(QFileInfo(p("kestrova")).isExecutable());
  ASSERT_EQ(sistema.iniciados.size(), 1);
  EXPECT_EQ(sistema.iniciados[0].programa, p("kestrova"));
  EXPECT_TRUE(sistema.iniciados[0].argumentos.isEmpty());
  // Exactly one exit, with code 0, goes together with the one start of the new program.
  EXPECT_EQ(encerramentos, QList<int>{0});
  EXPECT_EQ(servidor.caminhos().mid(0, 2), (QList<QByteArray>{"/Kestrova/versao", "/Kestrova/extra.zip"}));
}

TEST_F(AtualizadorTest, TheBrowserLibrariesReplaceTheirFolderWhenSigned) {
  // Makes the updater see an internet connection whatever the machine has; TearDown restores the
  // hook.
  frmmenu().ganchos().InternetDisponivel = [] { return true; };
  // This file is not in the archive. Its absence afterwards shows that the folder is replaced and
  // not merged.
  writeFile("CEF/antiga.so", "antiga");
  publicar("Dlls/CEF.zip", zip({{"CEF/libcef.so", "nova"}}));
  TfAtualizadorAutomatico::AtualizarCEF();
  ASSERT_TRUE(TfAtualizadorAutomatico::AguardarFim(30000));
  EXPECT_EQ(ler("CEF/libcef.so"), "nova");
  EXPECT_FALSE(existe("CEF/antiga.so"));

  publicar("Dlls/CEF.zip", zip({{"CEF/libcef.so", "assinada"}}));
  servidor.responder("/Kestrova/Dlls/CEF.zip", zip({{"CEF/libcef.so", "de outra origem"}}));  // not what was signed
  TfAtualizadorAutomatico::AtualizarCEF();
  ASSERT_TRUE(TfAtualizadorAutomatico::AguardarFim(30000));
  // After the refusal neither the unsigned library nor the "nova" of the first run is in the
  // folder, and the downloaded archive is removed as well.
  EXPECT_FALSE(existe("CEF/libcef.so"));
  EXPECT_FALSE(existe("CEF.zip"));
  esperarIntacto("CEF");
}

TEST_F(AtualizadorTest, OffTheNetworkNothingIsFetched) {
  publicarVersaoNova();
  // A loopback address counts as being off the network. Even the version check is then skipped, so
  // the server sees no request.
  sistema.ip = "127.0.0.1";
  TfAtualizadorAutomatico::AtualizarVersao(true);
  ASSERT_TRUE(TfAtualizadorAutomatico::AguardarFim(30000));
  EXPECT_TRUE(servidor.caminhos().isEmpty());
  esperarIntacto("fora da rede");
}

}  // namespace
