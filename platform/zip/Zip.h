#pragma once
// ZIP archives (libzip): the database backups, the update packages and the
// archives the other programs of the installation read.
//
// Every routine raises arqzip::ErroZip (a std::runtime_error with a Portuguese
// text that names the archive) when the archive cannot be made or read; a
// failed CriarZip leaves no archive behind.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace arqzip {

class ErroZip : public std::runtime_error {
 public:
  explicit ErroZip(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
  const QString& texto() const { return texto_; }

 private:
  QString texto_;
};

// One entry of a new archive: its name inside the archive ("a/b.txt") and the
// file whose bytes it holds.
struct Entrada {
  QString nome;
  QString arquivo;
};

// Writes a new archive with the entries, in order, compressed with deflate.
// An archive of that name is replaced (only once the new one is complete).
void CriarZip(const QString& arquivoZip, const QList<Entrada>& entradas);

// Adds the entries to the archive (made when missing; an entry of the same
// name is replaced). The archive changes only once every entry was added.
void AdicionarAoZip(const QString& arquivoZip, const QList<Entrada>& entradas);

// The names of the entries, in archive order.
QStringList ListarEntradas(const QString& arquivoZip);

// The bytes of one entry; raises when it is not there.
QByteArray LerEntrada(const QString& arquivoZip, const QString& nome);

// The bytes of the first entry of an archive held in memory, at most
// `limite` bytes (negative: no bound); an archive without entries, a damaged
// one or an entry that inflates beyond the limit raises.
QByteArray LerPrimeiraEntrada(const QByteArray& arquivo, qint64 limite);

// Extracts every entry into the folder (created when missing), sub-folders
// included, and returns the paths written. An entry whose name would leave the
// folder (an absolute path, "..", a drive letter) is refused before anything
// is written. Entries written on Unix keep their permission bits; others get
// 0644 (0755 for folders).
QStringList ExtrairZip(const QString& arquivoZip, const QString& pasta);

}  // namespace arqzip
