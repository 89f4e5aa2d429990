/*
 * Compresses and expands byte arrays in memory through zlib and throws ErroZip when a stream
 * fails. CompactarGZip finishes in one deflate call into a buffer sized beforehand, whereas
 * DescompactarGZip loops over a fixed block because the expanded size is unknown.
 * DescompactarDocumento picks the decoder from the first bytes and passes limite on to it.
 */
#include "platform/zip/GZip.h"

#include <zlib.h>

#include "platform/zip/Zip.h"

namespace arqzip {

QByteArray CompactarGZip(const QByteArray& dados) {
  z_stream z{};
  // 15 window bits + 16: a gzip wrapper around the deflate data.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw ErroZip(QStringLiteral("Falha ao compactar os dados"));
  gz_header cab{};
  cab.os = 255;
  // zlib keeps the pointer to cab, so cab must live until deflate has written the header.
  deflateSetHeader(&z, &cab);
  QByteArray saida;
  // Room for the worst case, so that the single Z_FINISH call can reach Z_STREAM_END.
  saida.resize(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(dados.size())) + 32));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
  z.avail_in = static_cast<uInt>(dados.size());
  z.next_out = reinterpret_cast<Bytef*>(saida.data());
  z.avail_out = static_cast<uInt>(saida.size());
  const int r = deflate(&z, Z_FINISH);
  const uLong total = z.total_out;
  deflateEnd(&z);
  if (r != Z_STREAM_END) throw ErroZip(QStringLiteral("Falha ao compactar os dados"));
  saida.resize(static_cast<qsizetype>(total));
  return saida;
}

QByteArray DescompactarGZip(const QByteArray& dados) { return DescompactarGZip(dados, -1); }

QByteArray DescompactarGZip(const QByteArray& dados, qint64 limite) {
  z_stream z{};
  // 15 + 32: gzip or zlib, told by the header.
  if (inflateInit2(&z, 15 + 32) != Z_OK) throw ErroZip(QStringLiteral("Dados compactados inválidos"));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
  z.avail_in = static_cast<uInt>(dados.size());
  QByteArray saida;
  char bloco[16384];
  int r = Z_OK;
  bool excedeu = false;
  while (r == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(bloco);
    z.avail_out = sizeof bloco;
    r = inflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) break;
    const auto n = static_cast<qsizetype>(sizeof bloco - z.avail_out);
    // Tested before the append, so saida never grows past limite: with 20000, the first 16384
    // bytes are kept and a second full block (32768) is refused.
    if (limite >= 0 && saida.size() + n > limite) {
      excedeu = true;
      break;
    }
    saida.append(bloco, n);
    // Input used up with room left in bloco means no output is pending and the end was never
    // reached. A block filled exactly goes round again, as more may be waiting.
    if (r == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
      r = Z_DATA_ERROR;  // cut short
      break;
    }
  }
  inflateEnd(&z);
  if (excedeu)
    throw ErroZip(QStringLiteral("Dados compactados inválidos: o conteúdo excede %1 bytes").arg(limite));
  if (r != Z_STREAM_END) throw ErroZip(QStringLiteral("Dados compactados inválidos"));
  return saida;
}

QByteArray DescompactarDocumento(const QByteArray& dados, qint64 limite) {
  if (dados.startsWith("PK\x03\x04")) return LerPrimeiraEntrada(dados, limite);
  // A missing byte counts as 0, and no input shorter than two bytes passes either test below.
  // Common zlib data starts 0x78 0x9c, which is 30876 = 31 * 996.
  const auto b0 = static_cast<unsigned char>(dados.size() > 0 ? dados[0] : 0);
  const auto b1 = static_cast<unsigned char>(dados.size() > 1 ? dados[1] : 0);
  const bool gzip = b0 == 0x1f && b1 == 0x8b;
  // zlib: deflate (method 8) and a header whose two bytes are a multiple of 31.
  const bool zlib = (b0 & 0x0f) == 8 && (b0 >> 4) <= 7 && ((b0 << 8) | b1) % 31 == 0;
  if (!gzip && !zlib) throw ErroZip(QStringLiteral("Dados compactados inválidos"));
  return DescompactarGZip(dados, limite);
}

}  // namespace arqzip
