/*
 * Dumps the database with pg_dump, packs the dump into a ZIP and, where a second folder is set and
 * exists, brings that folder up to date. GerarBackupBanco takes the in-progress flag and hands
 * over to executar, which reads the settings, runs the steps in order and stops at the first one
 * that fails. Failures go through the daily log, and a message box is added when a user is
 * present. The file names are worked out once per run from its start time, so the dump, archive
 * and log of one run carry the same stamp.
 */
#include "admin/manutencao/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/zip/Zip.h"
#include "shell/DailyLog.h"
#include "shell/DumpBanco.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// Held for the length of a run by the guard in GerarBackupBanco. It is a plain bool that stops a
// second call on the same thread, so calls must come from one thread.
bool g_emAndamento = false;

// A folder or file as the settings name it: relative to the program's folder,
// Windows separators accepted.
QString caminhoDoPrograma(const QString& caminho) {
  QString p = caminho;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::isRelativePath(p) ? app::resolve(p) : p;
}

// The pg_dump program of the setting: the file itself, or pg_dump inside the
// folder it names.
QString programaPgDump(const QString& configurado) {
  const QString p = caminhoDoPrograma(configurado);
  // The setting may name a folder: "/opt/pg/bin" gives "/opt/pg/bin/pg_dump". An empty setting is
  // kept out of this branch, and executar rejects it.
  if (!configurado.isEmpty() && QFileInfo(p).isDir()) return QDir(p).filePath(QStringLiteral("pg_dump"));
  return p;
}

// The detail goes to the log alone; the message box shows the short text.
void erroBackup(bool interativo, const QString& texto, const QString& detalhe) {
  GravarLogDiario(QStringLiteral("Backup: ") + texto + (detalhe.isEmpty() ? QString() : QStringLiteral(" ") + detalhe), 1);
  if (interativo) ui::Mensagem(texto, QStringLiteral("Backup"), ui::Ok, ui::Icon::Error, ui::Ok);
}

// The older settings store is kept beside itself before every backup.
void copiarConfiguracaoXml() {
  const QString origem = app::resolve(QStringLiteral("CONF\\CONFIGURACAO.xml"));
  if (!QFileInfo(origem).isFile()) return;
  const QString destino = QFileInfo(origem).dir().filePath(QStringLiteral("CONFIGURACAO_BACKUP.xml"));
  // QFile::copy refuses to overwrite, so the previous copy has to go first.
  QFile::remove(destino);
  QFile::copy(origem, destino);
}

void executar(bool interativo) {
  copiarConfiguracaoXml();
  const QString pgDump = LerConfiguracaoTexto(QStringLiteral("EDCAMINHOPGDUMP"), QString(), QString());
  QString pasta = LerConfiguracaoTexto(QStringLiteral("EDREPOSITORIOBKP"), QString(), QString());
  // An unset folder stays empty instead of becoming a lone separator, because the tests below
  // recognise "not set" by emptiness.
  if (!pasta.isEmpty()) pasta = IncluirBarraFinal(pasta);
  QString pasta2 = LerConfiguracaoTexto(QStringLiteral("EDREPOSITORIOBKP2"), QString(), QString()).trimmed();
  if (!pasta2.isEmpty()) pasta2 = IncluirBarraFinal(pasta2);

  // The unattended run creates the folder itself and stops when it is unset or cannot be made.
  if (interativo) {
    GarantirDiretorio(pasta);
  } else if (pasta.isEmpty() || !QDir().mkpath(caminhoDoPrograma(pasta))) {
    GravarLogDiario(QStringLiteral("Backup: diretório \"%1\" não encontrado.").arg(pasta), 1);
    return;
  }
  const QString programa = programaPgDump(pgDump);
  if (pgDump.isEmpty() || !QFileInfo(programa).isFile()) {
    const QString texto = QStringLiteral("Não foi possível acessar o aplicativo pg_dump no caminho:\r\n%1!").arg(pgDump);
    GravarLogDiario(texto, 1);
    if (interativo) ui::Aviso(texto);
    return;
  }

  const ArquivosBackup arquivos = NomesArquivosBackup(IncluirBarraFinal(caminhoDoPrograma(pasta)), app::agora());
  DumpBanco dump;
  dump.pgDump = programa;
  dump.conexao = frmmenu().Conexao().settings();
  dump.arquivo = arquivos.dump;
  dump.arquivoLog = arquivos.log;
  dump.semDadosDe = {QStringLiteral("ceps")};
  const ResultadoDump r = ExecutarPgDump(dump);
  if (!r.ok()) {
    // A partial dump is removed, while the log file stays because the message refers to it.
    QFile::remove(arquivos.dump);
    erroBackup(interativo, QStringLiteral("Erro ao executar o backup!"),
               r.iniciou ? QStringLiteral("(pg_dump terminou com o código %1; mensagens em %2)").arg(r.codigoSaida).arg(arquivos.log)
                         : QStringLiteral("(pg_dump não pôde ser iniciado)"));
    return;
  }
  try {
    // The entry carries the bare file name, so unpacking does not recreate the backup folder's
    // path.
    arqzip::CriarZip(arquivos.zip, {{QFileInfo(arquivos.dump).fileName(), arquivos.dump}});
  } catch (const arqzip::ErroZip& e) {
    QFile::remove(arquivos.dump);
    erroBackup(interativo, QStringLiteral("Erro ao executar o backup!"), e.texto());
    return;
  }
  // This must come before the folder copy below, which would otherwise carry the uncompressed dump
  // along.
  QFile::remove(arquivos.dump);
  GravarLogDiario(QStringLiteral("Backup gerado: ") + arquivos.zip, 0);

  // The second folder is not created here. A failed copy is reported, but the archive already
  // exists, so the success message still follows.
  if (!pasta2.isEmpty() && QFileInfo(caminhoDoPrograma(pasta2)).isDir() &&
      !CopiarArquivosNaoMaisNovos(caminhoDoPrograma(pasta), caminhoDoPrograma(pasta2)))
    erroBackup(interativo, QStringLiteral("Erro ao copiar ao diretório %1!").arg(pasta2), QString());
  if (interativo) ui::Informacao(QStringLiteral("Backup criado com sucesso no caminho:\r\n%1").arg(pasta));
}

}  // namespace

ArquivosBackup NomesArquivosBackup(const QString& pasta, const QDateTime& inicio) {
  // A run started at 09:05 gets a stamp ending in "_09_05". Runs within the same minute share
  // their names. In Qt formats MM is the month and mm the minutes.
  const QString marca = inicio.toString(QStringLiteral("_dd_MM_yyyy_")) + inicio.toString(QStringLiteral("HH_mm"));
  return {pasta + QStringLiteral("BKP") + marca + QStringLiteral(".backup"),
          pasta + QStringLiteral("BKP") + marca + QStringLiteral(".zip"),
          pasta + QStringLiteral("Log") + marca + QStringLiteral(".txt")};
}

void GerarBackupBanco(bool interativo) {
  if (g_emAndamento) return;
  // The destructor lowers the flag even when executar throws; otherwise later backups would be
  // ignored until the program restarts.
  struct EmAndamento {
    EmAndamento() { g_emAndamento = true; }
    ~EmAndamento() { g_emAndamento = false; }
  } marca;
  executar(interativo);
}

void LimparTabelaCeps() { ExecutarSQL(QStringLiteral("TRUNCATE CEPS")); }

bool CopiarArquivosNaoMaisNovos(const QString& origem, const QString& destino, QStringList* copiados) {
  namespace fs = std::filesystem;
  bool tudo = true;
  const QDir alvo(destino);
  for (const QFileInfo& fonte : QDir(origem).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
    const QFileInfo copia(alvo.filePath(fonte.fileName()));
    if (copia.exists()) {
      const QDateTime deLa = copia.lastModified(), daqui = fonte.lastModified();
      // With equal times and different sizes the file is copied again.
      if (deLa > daqui || (deLa == daqui && copia.size() == fonte.size())) continue;
    }
    // The temporary file lies in the target folder, so the rename stays within one file system and
    // an interrupted copy leaves the old target intact.
    const QString temporario = copia.filePath() + QStringLiteral(".kvcopia");
    QFile::remove(temporario);
    bool ok = QFile::copy(fonte.filePath(), temporario);
    if (ok) {
      QFile t(temporario);
      // The file must be open to set its time, and ReadWrite keeps the content that WriteOnly
      // would truncate. The next run's comparison depends on this time.
      ok = t.open(QIODevice::ReadWrite) && t.setFileTime(fonte.lastModified(), QFileDevice::FileModificationTime);
      t.close();
    }
    std::error_code erro;
    // Unlike QFile::rename, this replaces an existing target; the error_code form reports failure
    // without throwing.
    if (ok) fs::rename(QFile::encodeName(temporario).toStdString(), QFile::encodeName(copia.filePath()).toStdString(), erro);
    if (!ok || erro) {
      QFile::remove(temporario);
      GravarLogDiario(QStringLiteral("Backup: não foi possível copiar %1 para %2").arg(fonte.filePath(), destino), 1);
      tudo = false;
      continue;
    }
    if (copiados) *copiados << fonte.fileName();
  }
  return tudo;
}
