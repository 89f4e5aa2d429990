// File and folder routines, the file version, Base64 of a file and the SAT server log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "shell/Utilidades.h"
#include "util_apoio.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class UtilArquivos : public kvtest::ProgramDirTest {
 protected:
  QString p(const QString& relativo) const { return programDir() + QLatin1Char('/') + relativo; }
  bool existe(const QString& relativo) const { return QFileInfo::exists(p(relativo)); }
  void criar(const QString& relativo) { writeFile(relativo, QByteArray("x")); }
};

TEST_F(UtilArquivos, GarantirDiretorioCreatesTheFolderWithItsParents) {
  GarantirDiretorio(u("XML/2026/03"));
  EXPECT_TRUE(QFileInfo(p(u("XML/2026/03"))).isDir());
  GarantirDiretorio(p(u("abs/a")));
  EXPECT_TRUE(QFileInfo(p(u("abs/a"))).isDir());
}

TEST_F(UtilArquivos, GarantirDiretorioThatCannotBeCreatedStopsTheAction) {
  criar(u("arquivo"));
  ScriptedDialogs d;
  d.expectMessage(u("Atenção"), u("Diretório \"arquivo/sub\" não encontrado."));
  EXPECT_THROW(GarantirDiretorio(u("arquivo/sub")), ui::AbortException);
}

TEST_F(UtilArquivos, ApagarDiretorioByExtension) {
  criar(u("lote/a.txt"));
  criar(u("lote/B.TXT"));
  criar(u("lote/c.xml"));
  criar(u("lote/sub.txt/dentro.xml"));  // a folder matching the mask is emptied whatever it holds
  criar(u("lote/outra/d.txt"));

  // c.xml and the folder "outra" do not match: the folder cannot be removed.
  EXPECT_FALSE(ApagarDiretorio(u("lote"), u(" txt ")));
  EXPECT_FALSE(existe(u("lote/a.txt")));
  EXPECT_FALSE(existe(u("lote/B.TXT")));
  EXPECT_FALSE(existe(u("lote/sub.txt")));
  EXPECT_TRUE(existe(u("lote/c.xml")));
  EXPECT_TRUE(existe(u("lote/outra/d.txt")));

  EXPECT_TRUE(ApagarDiretorio(p(u("lote/")), QString()));
  EXPECT_FALSE(existe(u("lote")));
  EXPECT_TRUE(ApagarDiretorio(u("nao_existe"), u("txt")));
}

TEST_F(UtilArquivos, ApagarDiretorioRemovesHiddenFilesToo) {
  criar(u("cache/.oculto"));
  criar(u("cache/semextensao"));
  EXPECT_TRUE(ApagarDiretorio(u("cache"), u("*")));
  EXPECT_FALSE(existe(u("cache")));
}

TEST_F(UtilArquivos, ApagarArquivosPastaDeletesTheFilesThenTrashesTheFolder) {
  kvtest::SistemaFalso sistema;
  criar(u("tmp/a.xml"));
  criar(u("tmp/b.pdf"));
  criar(u("tmp/sub/c.xml"));
  ApagarArquivosPasta(u("tmp"));
  EXPECT_FALSE(existe(u("tmp/a.xml")));
  EXPECT_FALSE(existe(u("tmp/b.pdf")));
  EXPECT_TRUE(existe(u("tmp/sub/c.xml")));  // sub-folders are left to the trash
  EXPECT_EQ(sistema.lixeira, QStringList{p(u("tmp"))});

  ApagarArquivosPasta(u("nao_existe"));
  EXPECT_EQ(sistema.lixeira.size(), 1);
}

TEST_F(UtilArquivos, ExcluirPasta) {
  kvtest::SistemaFalso sistema;
  QDir().mkpath(p(u("Backup/Antigo")));
  EXPECT_TRUE(ExcluirPasta(p(u("Backup/Antigo/"))));
  EXPECT_TRUE(ExcluirPasta(u("backup\\antigo\\")));  // relative, Windows style, other letter case
  EXPECT_EQ(sistema.lixeira, (QStringList{p(u("Backup/Antigo")), p(u("Backup/Antigo"))}));
  EXPECT_FALSE(ExcluirPasta(u("nao_existe")));
  EXPECT_EQ(sistema.lixeira.size(), 2);
}

TEST_F(UtilArquivos, ListarArquivosByMask) {
  criar(u("xml/A.XML"));
  criar(u("xml/b.xml"));
  criar(u("xml/c.txt"));
  criar(u("xml/semextensao"));
  criar(u("xml/pasta.xml/d.xml"));
  EXPECT_EQ(ListarArquivos(p(u("xml/*.xml"))), (QStringList{u("A.XML"), u("b.xml")}));
  EXPECT_EQ(ListarArquivos(u("xml\\*.*")), (QStringList{u("A.XML"), u("b.xml"), u("c.txt"), u("semextensao")}));
  EXPECT_EQ(ListarArquivos(p(u("xml/?.txt"))), QStringList{u("c.txt")});
  EXPECT_TRUE(ListarArquivos(p(u("nada/*.*"))).isEmpty());
}

TEST_F(UtilArquivos, ListarArquivosRecursivoAndExistemArquivosPasta) {
  criar(u("Arq/Um.txt"));
  criar(u("Arq/Sub/Dois.xml"));
  criar(u("Arq/Sub/Mais/Tres.pdf"));
  const QString base = p(u("Arq"));

  QStringList rasa;
  ListarArquivosRecursivo(rasa, base, false, true);
  EXPECT_EQ(rasa, QStringList{(base + u("/Um.txt")).toLower()});

  QStringList funda{u("já estava")};
  ListarArquivosRecursivo(funda, base, true, false);
  funda.sort();
  QStringList esperado{u("já estava"), (base + u("/Um.txt")).toUpper(), (base + u("/Sub/Dois.xml")).toUpper(),
                       (base + u("/Sub/Mais/Tres.pdf")).toUpper()};
  esperado.sort();
  EXPECT_EQ(funda, esperado);

  EXPECT_TRUE(ExistemArquivosPasta(base));
  QDir().mkpath(p(u("Vazia/a/b")));
  EXPECT_FALSE(ExistemArquivosPasta(p(u("Vazia"))));
  criar(u("Vazia/a/b/c"));
  EXPECT_TRUE(ExistemArquivosPasta(p(u("Vazia"))));
}

TEST_F(UtilArquivos, LocalizarArquivoNaLista) {
  const QStringList lista{u("/x/nfe_1.xml"), u("/x/nfe_12.xml"), u("/x/cfe_12.xml")};
  EXPECT_EQ(LocalizarArquivoNaLista(lista, u("_12")), u("/x/nfe_12.xml"));
  EXPECT_EQ(LocalizarArquivoNaLista(lista, u("cfe")), u("/x/cfe_12.xml"));
  EXPECT_EQ(LocalizarArquivoNaLista(lista, u("NFE")), u("NFE"));
  EXPECT_EQ(LocalizarArquivoNaLista({}, u("a")), u("a"));
}

// The mark put together at run time, so that this test program's own data
// holds no complete mark but the real one.
QByteArray marca(const char* versao) { return QByteArray("KV-VERSAO-") + QByteArray("ARQUIVO=") + versao; }

TEST_F(UtilArquivos, VersaoArquivoReadsTheMarkOfAnExecutable) {
  struct Caso {
    QByteArray conteudo;
    const char* versao;
  };
  QByteArray grande(3 * (1 << 20) - 10, 'z');  // the mark crosses the boundary of two read blocks
  grande += marca("4.12.0.301") + QByteArray(1, '\0') + "fim";
  const Caso casos[] = {
      {QByteArray("\x7f"
                  "ELF....") +
           marca("2.5.1.7") + QByteArray(1, '\0') + "resto",
       "2.5.1.7"},
      {marca("3.2"), "3.2.0.0"},
      // A mark without a version (the prefix alone) is passed over.
      {marca("") + QByteArray(1, '\0') + marca("1.4.0.9"), "1.4.0.9"},
      {marca("1.2.3.4.5") + QByteArray(1, '\0'), "1.0.0.0"},
      {QByteArray("nenhuma marca aqui"), "1.0.0.0"},
      {QByteArray(), "1.0.0.0"},
      {grande, "4.12.0.301"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    const QString nome = QStringLiteral("prog%1").arg(n++);
    writeFile(nome, c.conteudo);
    EXPECT_EQ(VersaoArquivo(p(nome)), u(c.versao)) << qPrintable(nome);
    EXPECT_EQ(VersaoExecutavel(nome), u(c.versao)) << qPrintable(nome);
  }
  EXPECT_EQ(VersaoArquivo(p(u("nao_existe"))), u("1.0.0.0"));
}

TEST_F(UtilArquivos, TheProgramCarriesItsOwnVersionMark) {
  const QString propria = VersaoProgramaAtual();
  EXPECT_EQ(propria.split(QLatin1Char('.')).size(), 4);
  EXPECT_EQ(VersaoExecutavel(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()), propria);
}

TEST_F(UtilArquivos, ArquivoParaBase64BreaksLinesAt76) {
  QByteArray bytes;
  for (int i = 0; i < 100; ++i) bytes.append(static_cast<char>(i));
  writeFile(u("logo.bin"), bytes);
  EXPECT_EQ(ArquivoParaBase64(u("logo.bin")),
            u("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4\r\n"
              "OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiYw=="));

  writeFile(u("exato.bin"), QByteArray(57, 'a'));  // exactly one line of 76: no line break
  const QString exato = ArquivoParaBase64(p(u("exato.bin")));
  EXPECT_EQ(exato.size(), 76);
  EXPECT_FALSE(exato.contains(QLatin1Char('\n')));

  writeFile(u("vazio.bin"), QByteArray());
  EXPECT_EQ(ArquivoParaBase64(u("vazio.bin")), QString());
  EXPECT_THROW(ArquivoParaBase64(u("nao_existe.bin")), std::runtime_error);
}

TEST_F(UtilArquivos, GravarLogServerSATAppendsOneLinePerCall) {
  app::setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(14, 5, 33)); });
  QDir().mkpath(p(u("SAT")));
  GravarLogServerSAT(IncluirBarraFinal(p(u("SAT"))), u("ENVIO"), u("Venda 15 enviada"));
  app::setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(9, 0, 1)); });
  GravarLogServerSAT(p(u("SAT/")), u("RETORNO_COM_UMA_TAG_LONGA_DEMAIS_X"), u("ação"));

  const QByteArray esperado = QByteArray("09/03/2026 14:05:33  ENVIO") + QByteArray(25, ' ') + "Venda 15 enviada\r\n" +
                              "09/03/2026 09:00:01  RETORNO_COM_UMA_TAG_LONGA_DEMAa\xe7\xe3o\r\n";
  EXPECT_EQ(readFile(u("SAT/ServerSAT_09032026.log")), esperado);
}

}  // namespace
