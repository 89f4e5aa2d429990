#pragma once
// The companion program's toolbox: the area logs every part of it writes, the
// copies of received orders, pruning of old files, ZIP archives, starting a
// program and waiting for it, the start-at-log-on entry, a few settings
// helpers, the MD5 digest and the disk serial used as keys of web calls, text
// helpers and the proportional discount.
//
// Two roots, both injectable: the program's folder (app::programDir(): its
// settings, its start-up entry) and the working folder (app::workDir(): logs,
// order copies, the files it zips). Folder names below either are found
// without regard to letter case ("LOGS" and "Logs" are one folder).
//
// Logging goes through a sink the program installs: Sinkora installs the area
// files (InstalarLogArquivosArea); Kestrova installs none, so the channel code
// it shares logs nothing there. Every message passes through the credential
// mask before it reaches any sink.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/CamposObjeto.h"

namespace db {
class DataSet;
}

// Receives one log message and its area ("IFOOD\\", empty for the general log).
using TSinkLog = std::function<void(const QString& msg, const QString& area)>;

// Installs the process's sink (empty: none). Call before other threads log.
void DefinirSinkLog(TSinkLog sink);
// The area-file sink (below): installs GravarLogArea as the sink.
void InstalarLogArquivosArea();

// Appends one line to <workDir>/LOGS/<area>/<yyyy-mm-dd>.txt after pruning the
// area's *.txt and *.log files 10 days old or older. The line is
// "yyyy-mm-dd hh:mm:ss - " + msg (an empty msg: an empty line), CR LF, in
// UTF-8 (accents read right wherever the file is opened); "now" is app::agora(). When the line cannot be
// written the error goes to a file of <workDir>/LOGS/<area>ERRO/ named by the
// date and time; a failure there is dropped. Never raises.
void GravarLogArea(const QString& msg, const QString& area);

class TFuncoesIFood {
 public:
  // ---- class operations
  // Hands the message (masked) to the installed sink; nothing without one.
  static void GravarLog(const QString& msg, const QString& Dir = QString());
  // An error of the code both programs share (the order writer, a channel
  // client): with a sink installed (the companion) it goes to the area Dir
  // as GravarLog; in a program without one (Kestrova) to its daily log, as an
  // error. Masked either way.
  static void GravarLogErro(const QString& msg, const QString& Dir);
  // Deletes the files <dir>*.<ext> whose last-write day (at midnight) is not
  // later than now minus `days` × 24 hours. Answers how many went.
  static int DeleteFileOld(const QString& dir, int days, const QString& ext);
  // The file's last-write date in the short date form (dd/mm/yyyy); empty
  // when the file does not exist.
  static QString GetFileDate(const QString& Arquivo);
  // Writes valor and a line break to <workDir>/Pedidos/<Dir><dd-mm-yyyy>/<Nome>.txt,
  // replacing it. Never raises: errors go to the general log. A name that
  // would leave that folder (a separator, "..") is refused the same way.
  static void GravarArquivo(const QString& Nome, const QString& valor, const QString& Dir = QString());
  // A file name that stays inside its folder: no separator, no "..", no drive.
  static bool NomeArquivoSeguro(const QString& nome);
  // The volume serial of the disk as 8 upper-case hexadecimal digits; the
  // setting config.ini [INSTALACAO] NUMERO_SERIE_HD fixes it. Empty when the
  // volume cannot be read.
  static QString NumeroSerieHD(const QString& pHD = QStringLiteral("C"));
  // Accented letters to plain ones; with aLimExt also the punctuation removed.
  static QString preparaString(const QString& value, bool aLimExt);
  // Writes, closes and deletes <pDiretorio>/Teste.txt; true when all worked.
  static bool PossuiAcessoAPasta(const QString& pDiretorio);
  // A Yes/No question; true for Yes.
  static bool Confirm(const QString& pMsg);
  // Starts this program again (detached, through os::systemService(), same
  // arguments and current folder) and ends this instance. A program holding
  // a single-instance guard releases it first, or the new one ends at once.
  // False (this one goes on, a log line) when the new one could not start.
  static bool ReiniciarAplicacao();
  // The captions of the standard dialogs, in Portuguese (the dialog service
  // uses them; see CaptionDialogo).
  static void TraduzirMsgDialog();
  static QString CaptionDialogo(const QString& chave);
  // Copies the query's current row into the object's described fields: a
  // field missing from the row raises.
  static void SerializarObjeto(db::DataSet& lQuery, CamposObjeto& lObjeto);
  static bool ChecarConexaoDelivery() { return false; }
  // Whether the manager's address (config.ini [INSTALACAO] URL_GESTOR) answers.
  static bool ChecarConexaoGestor();

  // ---- object operations
  // Adds AFileName, then <workDir>/config.ini and <workDir>/configuracao.ini
  // to the archive (made when missing), each under its bare name, deflated.
  // A missing file raises arqzip::ErroZip and leaves the archive as it was.
  int CriarZipFile(const QString& FZipFile, const QString& AFileName);
  // Extracts the whole archive into APath; raises "Não encontrei: <archive>"
  // when it is missing.
  int ZipFileDecompress(const QString& FZipFile, const QString& APath);
  // Starts the program with its arguments (no shell) and blocks until it
  // ends; false when it could not be started. The exit code is not judged.
  bool ExecutarEEsperar(const QStringList& argumentos);
  // Writes the start-at-log-on entry: an XDG autostart file
  // <ShortcutFolder>/<ShortcutName>.desktop (folder default
  // $XDG_CONFIG_HOME/autostart, name default the target's base name) that
  // runs FileName with Parameters in InitialDir (default the target's folder).
  // Answers the file written; raises std::runtime_error when it cannot.
  QString CreateShortcut(const QString& FileName, const QString& Parameters = QString(),
                         const QString& InitialDir = QString(), const QString& ShortcutName = QString(),
                         const QString& ShortcutFolder = QString());
  static QString MD5(const QString& texto);
  // valorItem × totalDesconto / totalConta to 2 decimals, halves to even
  // (0 for an empty total).
  static double CalcularDescontoProporcional(double valorItem, double totalDesconto, double totalConta);
  // The described fields as keys of section `chave` (integers, Booleans,
  // numbers, texts and dates); SerializarINI reads them back (0, false, 0,
  // empty as defaults) when the file exists.
  void GravarINI(const QString& Arquivo, const QString& chave, CamposObjeto& obj);
  void SerializarINI(const QString& Arquivo, const QString& chave, CamposObjeto& obj);
  // Names of the files directly in Diretorio: all, or those matching
  // *<pPesquisar>.json. Sub descends into sub-folders (names relative to Diretorio).
  QStringList ListarArquivos(const QString& Diretorio, bool Sub, const QString& pPesquisar);
  static QString ColocaTextoDireita(const QString& Texto, int Qtd, QChar Ch = QChar());
  static QString ColocaTextoEsquerda(const QString& Texto, int Qtd, QChar Ch = QChar());
  // The user's settings store (registro.ini in the program's folder, one
  // section per key).
  void EscreverRegistro(const QString& Chave, const QString& Valor, const QString& Conteudo);
  QString LerRegistro(const QString& Chave, const QString& valor);
  void ExecutarAoIniciar(const QString& sProgTitle, const QString& sCmdLine, bool bRunOnce);
  // The sum of the four numbers of the program's version when Prog is this
  // program; 0 for any other file.
  int GetBuildInfo(const QString& Prog);
};
