// Compressed documents in memory: gzip, a zlib stream and a ZIP archive are
// told apart by their first bytes and inflated up to a bound; a stream that
// would grow beyond it, a cut one and anything else are refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/zip/GZip.h"
#include "platform/zip/Zip.h"

namespace {

QByteArray zlibDe(const QByteArray& dados) {
  uLongf tamanho = compressBound(static_cast<uLong>(dados.size()));
  QByteArray saida(static_cast<qsizetype>(tamanho), '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(saida.data()), &tamanho, reinterpret_cast<const Bytef*>(dados.constData()),
                      static_cast<uLong>(dados.size()), 9),
            Z_OK);
  saida.resize(static_cast<qsizetype>(tamanho));
  return saida;
}

QByteArray zipDe(const QByteArray& dados) {
  QTemporaryDir pasta;
  QFile f(pasta.filePath(QStringLiteral("d.xml")));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(dados);
  f.close();
  arqzip::CriarZip(pasta.filePath(QStringLiteral("d.zip")), {{QStringLiteral("d.xml"), f.fileName()}});
  QFile z(pasta.filePath(QStringLiteral("d.zip")));
  return z.open(QIODevice::ReadOnly) ? z.readAll() : QByteArray();
}

TEST(DocumentoCompactado, TresFormasDentroEForaDoLimite) {
  const QByteArray doc = QByteArray("<resNFe>") + QByteArray(50000, 'a') + "</resNFe>";
  struct Forma {
    const char* nome;
    QByteArray dados;
  } formas[] = {{"gzip", arqzip::CompactarGZip(doc)}, {"zlib", zlibDe(doc)}, {"zip", zipDe(doc)}};
  for (const Forma& f : formas) {
    SCOPED_TRACE(f.nome);
    EXPECT_EQ(arqzip::DescompactarDocumento(f.dados, doc.size()), doc);
    EXPECT_THROW(arqzip::DescompactarDocumento(f.dados, doc.size() - 1), arqzip::ErroZip);
    EXPECT_THROW(arqzip::DescompactarDocumento(f.dados.left(f.dados.size() - 12), -1), arqzip::ErroZip);
  }
  EXPECT_EQ(arqzip::DescompactarGZip(arqzip::CompactarGZip(doc)), doc);
}

TEST(DocumentoCompactado, OQueNaoEhCompactadoEhRecusado) {
  for (const QByteArray& ruim : {QByteArray(), QByteArray("<resNFe/>"), QByteArray("\x1f\x8b", 2), QByteArray("\x78\x9c garbage")}) {
    SCOPED_TRACE(ruim.toStdString());
    EXPECT_THROW(arqzip::DescompactarDocumento(ruim, 1 << 20), arqzip::ErroZip);
  }
}

}  // namespace
