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
// The same, stopping once more than `limite` bytes came out: a stream that
// inflates beyond it raises ErroZip as damaged data does (a small text may
// expand to gigabytes).
QByteArray DescompactarGZip(const QByteArray& dados, qint64 limite);

// A compressed document as the authorities may send it: gzip, a zlib stream
// or a ZIP archive (its first entry), told by the first bytes; at most
// `limite` bytes inflated. Raises ErroZip for anything else, a damaged or cut
// stream, or one that inflates beyond the limit.
QByteArray DescompactarDocumento(const QByteArray& dados, qint64 limite);

}  // namespace arqzip
