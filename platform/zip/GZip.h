#pragma once
// gzip streams (RFC 1952) in memory: the zipped NF-e batches and the
// documents the authorities send compressed.
#include <QByteArray>

namespace arqzip {

// Deflate in a gzip wrapper: no file name, no time, operating system 255
// (unknown), as the authorities ask for the zipped batches.
QByteArray CompactarGZip(const QByteArray& dados);
// The bytes of a gzip (or zlib) stream; raises ErroZip ("Dados compactados
// inválidos") for anything else or a cut stream.
QByteArray DescompactarGZip(const QByteArray& dados);

}  // namespace arqzip
