/*
 * Reads and writes ZIP archives through libzip, from disk or, in LerPrimeiraEntrada, from memory.
 * The disk routines open through abrir and hold the handle in an Arquivo, so an exception from
 * falhar releases it and abandons pending changes. gravarEntradas serves both CriarZip and
 * AdicionarAoZip: it queues the entries and commits them together in zip_close. ExtrairZip makes
 * two passes, checking all the names before it writes the first file.
 */
#include "platform/zip/Zip.h"

#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace arqzip {

namespace {

// zip_discard drops pending changes, so letting an Arquivo go never writes to disk; a commit needs
// an explicit zip_close.
struct Fechar {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Arquivo = std::unique_ptr<zip_t, Fechar>;

QString motivo(zip_error_t* erro) { return QString::fromLocal8Bit(zip_error_strerror(erro)); }

QString motivo(zip_t* z) { return motivo(zip_get_error(z)); }

[[noreturn]] void falhar(const QString& texto) { throw ErroZip(texto); }

Arquivo abrir(const QString& arquivoZip, int modo) {
  int codigo = 0;
  zip_t* z = zip_open(QFile::encodeName(arquivoZip).constData(), modo, &codigo);
  if (!z) {
    // A failed open leaves no handle to ask, so the code is turned into an error object. Its text
    // belongs to erro and must be copied into the QString before zip_error_fini.
    zip_error_t erro;
    zip_error_init_with_code(&erro, codigo);
    const QString texto = motivo(&erro);
    zip_error_fini(&erro);
    falhar(QStringLiteral("Não foi possível abrir o arquivo compactado %1: %2").arg(arquivoZip, texto));
  }
  return Arquivo(z);
}

// Mode bits of a file to record in the archive (Unix attributes).
zip_uint32_t atributosUnix(const QString& arquivo) {
  struct stat st {};
  // 0 stands for an unknown mode, which ExtrairZip later replaces with 0644.
  if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0) return 0;
  // The Unix mode sits in the high 16 bits: 0644 is 0x1A4 and is stored as 0x01A40000. ExtrairZip
  // shifts it back.
  return static_cast<zip_uint32_t>(st.st_mode & 0777) << 16;
}

// True for an entry name that stays inside the folder it is extracted into.
bool nomeSeguro(const QString& nome) {
  if (nome.isEmpty() || nome.startsWith(QLatin1Char('/')) || nome.startsWith(QLatin1Char('\\'))) return false;
  if (nome.size() > 1 && nome[1] == QLatin1Char(':')) return false;
  // Compares whole path components, with either slash as separator: "a/../b" is refused, while
  // "notas..txt" passes.
  const QStringList partes = QString(nome).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
  for (const QString& p : partes)
    if (p == QLatin1String("..")) return false;
  return true;
}

// Reads an entry in one call, using the size the archive records for it; nome and arquivoZip serve
// the error texts.
QByteArray lerIndice(zip_t* z, zip_uint64_t indice, const QString& arquivoZip, const QString& nome) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, indice, 0, &st) != 0)
    falhar(QStringLiteral("Não foi possível ler %1 em %2: %3").arg(nome, arquivoZip, motivo(z)));
  zip_file_t* f = zip_fopen_index(z, indice, 0);
  if (!f) falhar(QStringLiteral("Não foi possível ler %1 em %2: %3").arg(nome, arquivoZip, motivo(z)));
  QByteArray dados;
  dados.resize(static_cast<qsizetype>(st.size));
  const zip_int64_t lidos = st.size ? zip_fread(f, dados.data(), st.size) : 0;
  zip_fclose(f);
  // The negative case is tested first because the cast would turn -1 into a huge unsigned number.
  // A read shorter than the recorded size also counts as damage.
  if (lidos < 0 || static_cast<zip_uint64_t>(lidos) != st.size)
    falhar(QStringLiteral("O arquivo compactado %1 está danificado (%2).").arg(arquivoZip, nome));
  return dados;
}

}  // namespace

namespace {

void gravarEntradas(const QString& arquivoZip, int modo, const QList<Entrada>& entradas) {
  Arquivo z = abrir(arquivoZip, modo);
  for (const Entrada& e : entradas) {
    if (!QFileInfo(e.arquivo).isFile())
      falhar(QStringLiteral("Arquivo não encontrado para compactar: %1").arg(e.arquivo));
    // Start 0 and length -1 take the whole file. libzip reads its bytes only during zip_close, so
    // each source file must stay in place until then.
    zip_source_t* fonte = zip_source_file(z.get(), QFile::encodeName(e.arquivo).constData(), 0, -1);
    if (!fonte) falhar(QStringLiteral("Não foi possível ler %1: %2").arg(e.arquivo, motivo(z.get())));
    // On success the archive takes ownership of fonte. With ZIP_FL_OVERWRITE, a name repeated in
    // entradas keeps the last file given.
    const zip_int64_t indice = zip_file_add(z.get(), e.nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (indice < 0) {
      // A source that was not accepted still belongs to the caller; freeing it after a successful
      // add would free it twice.
      zip_source_free(fonte);
      falhar(QStringLiteral("Não foi possível incluir %1 em %2: %3").arg(e.nome, arquivoZip, motivo(z.get())));
    }
    const auto i = static_cast<zip_uint64_t>(indice);
    if (zip_set_file_compression(z.get(), i, ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_external_attributes(z.get(), i, 0, ZIP_OPSYS_UNIX, atributosUnix(e.arquivo)) != 0)
      falhar(QStringLiteral("Não foi possível incluir %1 em %2: %3").arg(e.nome, arquivoZip, motivo(z.get())));
  }
  // The archive is written under a temporary name and put in place here.
  if (zip_close(z.get()) != 0)
    falhar(QStringLiteral("Não foi possível gravar o arquivo compactado %1: %2").arg(arquivoZip, motivo(z.get())));
  (void)z.release();
}

}  // namespace

void CriarZip(const QString& arquivoZip, const QList<Entrada>& entradas) {
  // ZIP_TRUNCATE makes libzip start from an empty archive and ignore what the file held.
  gravarEntradas(arquivoZip, ZIP_CREATE | ZIP_TRUNCATE, entradas);
}

void AdicionarAoZip(const QString& arquivoZip, const QList<Entrada>& entradas) {
  // Without ZIP_TRUNCATE the existing entries are kept, and ZIP_CREATE covers a missing file.
  gravarEntradas(arquivoZip, ZIP_CREATE, entradas);
}

QStringList ListarEntradas(const QString& arquivoZip) {
  Arquivo z = abrir(arquivoZip, ZIP_RDONLY);
  QStringList nomes;
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < n; ++i) nomes << QString::fromUtf8(zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0));
  return nomes;
}

QByteArray LerEntrada(const QString& arquivoZip, const QString& nome) {
  Arquivo z = abrir(arquivoZip, ZIP_RDONLY);
  const zip_int64_t i = zip_name_locate(z.get(), nome.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
  if (i < 0) falhar(QStringLiteral("%1 não está no arquivo compactado %2.").arg(nome, arquivoZip));
  return lerIndice(z.get(), static_cast<zip_uint64_t>(i), arquivoZip, nome);
}

QByteArray LerPrimeiraEntrada(const QByteArray& arquivo, qint64 limite) {
  const QString rotulo = QStringLiteral("(em memória)");
  zip_error_t erro;
  zip_error_init(&erro);
  // The 0 tells libzip not to free the buffer. It is not copied either, so arquivo must outlive
  // the handle; here dono is destroyed before the function returns.
  zip_source_t* fonte = zip_source_buffer_create(arquivo.constData(), static_cast<zip_uint64_t>(arquivo.size()), 0, &erro);
  zip_t* z = fonte ? zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro) : nullptr;
  if (!z) {
    const QString texto = motivo(&erro);
    // The archive takes over fonte only when the open succeeds, so a failed open must release it
    // here.
    if (fonte) zip_source_free(fonte);
    zip_error_fini(&erro);
    falhar(QStringLiteral("Não foi possível abrir o arquivo compactado %1: %2").arg(rotulo, texto));
  }
  zip_error_fini(&erro);
  Arquivo dono(z);
  if (zip_get_num_entries(z, 0) < 1) falhar(QStringLiteral("O arquivo compactado %1 está vazio.").arg(rotulo));
  zip_file_t* f = zip_fopen_index(z, 0, 0);
  if (!f) falhar(QStringLiteral("O arquivo compactado %1 está danificado: %2").arg(rotulo, motivo(z)));
  // Read in blocks, whatever size the directory claims, so the limit holds
  // for the bytes that actually come out.
  QByteArray dados;
  char bloco[16384];
  zip_int64_t lidos = 0;
  bool excedeu = false;
  while ((lidos = zip_fread(f, bloco, sizeof bloco)) > 0) {
    // Checked before the append: content of exactly limite bytes is accepted, one byte more is
    // not.
    if (limite >= 0 && dados.size() + lidos > limite) {
      excedeu = true;
      break;
    }
    dados.append(bloco, static_cast<qsizetype>(lidos));
  }
  zip_fclose(f);
  if (excedeu)
    falhar(QStringLiteral("O arquivo compactado %1 excede %2 bytes.").arg(rotulo).arg(limite));
  // lidos still holds the last result: 0 is the normal end of the entry, a negative value a read
  // error. Data gathered before the error is not returned.
  if (lidos < 0) falhar(QStringLiteral("O arquivo compactado %1 está danificado.").arg(rotulo));
  return dados;
}

QStringList ExtrairZip(const QString& arquivoZip, const QString& pasta) {
  Arquivo z = abrir(arquivoZip, ZIP_RDONLY);
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  struct Item {
    zip_uint64_t indice;
    QString nome;
    zip_uint32_t modo;  // 0: none recorded
  };
  QList<Item> itens;
  for (zip_int64_t k = 0; k < n; ++k) {
    const auto i = static_cast<zip_uint64_t>(k);
    const QString nome = QString::fromUtf8(zip_get_name(z.get(), i, 0));
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    zip_file_get_external_attributes(z.get(), i, 0, &sistema, &atributos);
    // The full mode is needed for the link test below: attributes 0xA1FF0000 give 0xA1FF, a
    // symbolic link with permissions 0777. Entries from other systems get 0, so they carry no
    // mode.
    const zip_uint32_t modo = sistema == ZIP_OPSYS_UNIX ? atributos >> 16 : 0;
    if (!nomeSeguro(nome) || (modo & S_IFMT) == S_IFLNK)
      falhar(QStringLiteral("O arquivo compactado %1 contém uma entrada inválida: %2").arg(arquivoZip, nome));
    itens << Item{i, nome, modo & 0777};
  }
  const QDir destino(pasta);
  if (!destino.mkpath(QStringLiteral(".")))
    falhar(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));
  QStringList gravados;
  for (const Item& item : itens) {
    const QString caminho = destino.filePath(item.nome);
    // A trailing slash marks a folder entry. It is created but not listed in gravados, which holds
    // files alone.
    if (item.nome.endsWith(QLatin1Char('/'))) {
      if (!destino.mkpath(item.nome)) falhar(QStringLiteral("Não foi possível criar a pasta %1.").arg(caminho));
      continue;
    }
    const QByteArray dados = lerIndice(z.get(), item.indice, arquivoZip, item.nome);
    // An archive may hold "a/b.txt" without an entry for "a/", so the parent folder is made here.
    // If that fails, the open below reports it.
    destino.mkpath(QFileInfo(item.nome).path());
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) != dados.size())
      falhar(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, f.errorString()));
    f.close();
    // Permissions are set after the content is written, so a new file recorded as read-only (0444)
    // can still be filled.
    const mode_t modo = item.modo ? static_cast<mode_t>(item.modo) : 0644;
    ::chmod(QFile::encodeName(caminho).constData(), modo);
    gravados << caminho;
  }
  return gravados;
}

}  // namespace arqzip
