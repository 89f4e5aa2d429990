// ZIP archives: what goes in comes out, entry names that would leave the
// target folder are refused before anything is written, a failed archive
// leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/zip/Zip.h"

namespace {

// Returns the path it was given, so a call can sit inside an entry list. The QFile is a local: it
// is flushed and closed on return, before the caller reads the file.
QString escrever(const QString& arquivo, const QByteArray& dados) {
  QDir().mkpath(QFileInfo(arquivo).path());
  QFile f(arquivo);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(dados);
  return arquivo;
}

// A file that cannot be opened reads as empty, so comparing it with non-empty content fails the
// check instead of stopping the test.
QByteArray ler(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An archive with the given entry names written straight through libzip.
void arquivoComNomes(const QString& arquivoZip, const QStringList& nomes) {
  int erro = 0;
  zip_t* z = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  ASSERT_NE(z, nullptr);
  for (const QString& n : nomes) {
    // The last argument 0 means libzip does not take over the buffer, which must therefore live
    // until zip_close. A string literal does.
    zip_source_t* s = zip_source_buffer(z, "x", 1, 0);
    ASSERT_GE(zip_file_add(z, n.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8), 0);
  }
  // libzip writes the archive at this point; until then the entries are only queued.
  ASSERT_EQ(zip_close(z), 0);
}

TEST(Zip, EntriesComeBackWithTheirBytesAndModes) {
  QTemporaryDir d;
  QByteArray grande(300000, '\0');
  // 7 and 251 share no factor, so the pattern runs through all values from 0 to 250, NUL included,
  // and repeats after 251 bytes. That repetition makes the smaller size checked below possible.
  for (int i = 0; i < grande.size(); ++i) grande[i] = static_cast<char>(i * 7 % 251);
  const QString programa = escrever(d.filePath("origem/kestrova"), "#!/bin/sh\necho nova\n");
  ::chmod(QFile::encodeName(programa).constData(), 0755);
  const QString dados = escrever(d.filePath("origem/dados.bin"), grande);
  const QString arquivoZip = d.filePath("pacote.zip");
  arqzip::CriarZip(arquivoZip, {{"kestrova", programa}, {"lib/dados.bin", dados}});

  EXPECT_EQ(arqzip::ListarEntradas(arquivoZip), (QStringList{"kestrova", "lib/dados.bin"}));
  EXPECT_EQ(arqzip::LerEntrada(arquivoZip, "lib/dados.bin"), grande);
  EXPECT_LT(QFileInfo(arquivoZip).size(), grande.size());  // deflated

  const QStringList escritos = arqzip::ExtrairZip(arquivoZip, d.filePath("destino"));
  EXPECT_EQ(escritos.size(), 2);
  EXPECT_EQ(ler(d.filePath("destino/lib/dados.bin")), grande);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(d.filePath("destino/kestrova")).constData(), &st), 0);
  // st_mode also carries the file type, so the mask keeps just the permission bits set by chmod
  // above.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST(Zip, ANewArchiveReplacesTheOldOneAndAMissingFileLeavesItAsItWas) {
  QTemporaryDir d;
  const QString arquivoZip = d.filePath("a.zip");
  arqzip::CriarZip(arquivoZip, {{"um.txt", escrever(d.filePath("um.txt"), "1")}});
  arqzip::CriarZip(arquivoZip, {{"dois.txt", escrever(d.filePath("dois.txt"), "2")}});
  EXPECT_EQ(arqzip::ListarEntradas(arquivoZip), QStringList{"dois.txt"});

  // The source file is missing, so creation throws; the archive already at that path must still
  // list its old entry.
  EXPECT_THROW(arqzip::CriarZip(arquivoZip, {{"x", d.filePath("nao-existe")}}), arqzip::ErroZip);
  EXPECT_EQ(arqzip::ListarEntradas(arquivoZip), QStringList{"dois.txt"});
  EXPECT_THROW(arqzip::CriarZip(d.filePath("novo.zip"), {{"x", d.filePath("nao-existe")}}), arqzip::ErroZip);
  EXPECT_FALSE(QFileInfo::exists(d.filePath("novo.zip")));
  EXPECT_THROW(arqzip::LerEntrada(arquivoZip, "um.txt"), arqzip::ErroZip);
  EXPECT_THROW(arqzip::ListarEntradas(escrever(d.filePath("lixo.zip"), "isto não é um zip")), arqzip::ErroZip);
}

TEST(Zip, NamesThatLeaveTheFolderAreRefusedBeforeAnythingIsWritten) {
  for (const char* ruim : {"../fora.txt", "a/../../fora.txt", "/etc/fora.txt", "C:/fora.txt", "..\\fora.txt"}) {
    QTemporaryDir d;
    const QString arquivoZip = d.filePath("mal.zip");
    // The harmless entry comes first: an extractor that checked names while writing would already
    // have left primeiro.txt behind.
    arquivoComNomes(arquivoZip, {"primeiro.txt", QString::fromLatin1(ruim)});
    EXPECT_THROW(arqzip::ExtrairZip(arquivoZip, d.filePath("destino")), arqzip::ErroZip) << ruim;
    EXPECT_FALSE(QFileInfo::exists(d.filePath("destino/primeiro.txt"))) << ruim;
    // This is where "../fora.txt" would land, one level above destino.
    EXPECT_FALSE(QFileInfo::exists(d.filePath("fora.txt"))) << ruim;
  }
}

}  // namespace

namespace {

// The bytes of an archive holding these entries, in order.
QByteArray arquivoEmMemoria(const QList<QPair<QString, QByteArray>>& entradas) {
  // The folder and its files vanish on return, after the archive's bytes have been read. Entry
  // names double as file names here, so they must be relative and distinct.
  QTemporaryDir pasta;
  QList<arqzip::Entrada> lista;
  for (const auto& e : entradas) lista.append({e.first, escrever(pasta.filePath(e.first), e.second)});
  const QString zip = pasta.filePath(QStringLiteral("a.zip"));
  arqzip::CriarZip(zip, lista);
  return ler(zip);
}

TEST(ZipEmMemoria, PrimeiraEntradaDentroDoLimiteOuRecusada) {
  const QByteArray grande(70000, 'x');
  const QByteArray zip = arquivoEmMemoria({{QStringLiteral("primeiro.xml"), "<a/>"}, {QStringLiteral("b.xml"), grande}});
  EXPECT_EQ(arqzip::LerPrimeiraEntrada(zip, -1), QByteArray("<a/>"));
  // "<a/>" has 4 bytes: a bound of 4 passes and 3 throws, while -1 sets no bound. The 70000 bytes
  // of the second entry do not count.
  EXPECT_EQ(arqzip::LerPrimeiraEntrada(zip, 4), QByteArray("<a/>"));
  EXPECT_THROW(arqzip::LerPrimeiraEntrada(zip, 3), arqzip::ErroZip);
  const QByteArray soGrande = arquivoEmMemoria({{QStringLiteral("g.xml"), grande}});
  EXPECT_EQ(arqzip::LerPrimeiraEntrada(soGrande, grande.size()), grande);
  EXPECT_THROW(arqzip::LerPrimeiraEntrada(soGrande, grande.size() - 1), arqzip::ErroZip);
  // Half an archive has lost the central directory, which a ZIP file keeps at its end.
  for (const QByteArray& ruim : {QByteArray(), QByteArray("PK\x03\x04 cortado"), zip.left(zip.size() / 2)}) {
    SCOPED_TRACE(ruim.size());
    EXPECT_THROW(arqzip::LerPrimeiraEntrada(ruim, -1), arqzip::ErroZip);
  }
}

}  // namespace
