#include "common/FuncoesIFood.h"

#include <sys/statvfs.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <stdexcept>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/DataSet.h"
#include "platform/http/HttpClient.h"
#include "platform/ini/IniFile.h"
#include "platform/os/SystemService.h"
#include "platform/text/Format.h"
#include "platform/text/Mascara.h"
#include "platform/ui/Dialogs.h"
#include "platform/zip/Zip.h"
#include "shell/DailyLog.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"

namespace {

QMutex g_sinkLock;
TSinkLog g_sink;

// "IFOOD\\" or "IFOOD/" -> "IFOOD"; empty stays empty.
QString semBarras(QString area) {
  area.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (area.endsWith(QLatin1Char('/'))) area.chop(1);
  while (area.startsWith(QLatin1Char('/'))) area.remove(0, 1);
  return area;
}

QString pastaLog(const QString& area) {
  const QString a = semBarras(area);
  return app::resolveIn(app::workDir(), a.isEmpty() ? QStringLiteral("LOGS") : QStringLiteral("LOGS/") + a);
}

// A name that stays inside its folder: no separator, no "..", no drive.
bool nomeArquivoSeguro(const QString& nome) {
  return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
         !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) && !nome.contains(QLatin1Char(':')) &&
         !nome.contains(QChar(0));
}

void gravarErroLog(const QString& area, const QString& erro) {
  const QString a = semBarras(area);
  const QString pasta = app::resolveIn(app::workDir(), QStringLiteral("LOGS/") + (a.isEmpty() ? QString() : a + QLatin1Char('/')) + QStringLiteral("ERRO"));
  if (!QDir().mkpath(pasta)) return;
  const QDateTime agora = app::agora();
  QFile f(pasta + QLatin1Char('/') + agora.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss-zzz")) + QStringLiteral(".txt"));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  f.write((erro + QStringLiteral("\r\n")).toUtf8());
}

}  // namespace

void DefinirSinkLog(TSinkLog sink) {
  QMutexLocker l(&g_sinkLock);
  g_sink = std::move(sink);
}

void InstalarLogArquivosArea() { DefinirSinkLog(&GravarLogArea); }

void GravarLogArea(const QString& msg, const QString& area) {
  const QString pasta = pastaLog(area);
  QString erro;
  if (!QDir().mkpath(pasta)) {
    erro = QStringLiteral("Não foi possível criar a pasta ") + pasta;
  } else {
    TFuncoesIFood::DeleteFileOld(pasta + QLatin1Char('/'), 10, QStringLiteral("txt"));
    TFuncoesIFood::DeleteFileOld(pasta + QLatin1Char('/'), 10, QStringLiteral("log"));
    const QDateTime agora = app::agora();
    QFile f(pasta + QLatin1Char('/') + agora.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
    const QString linha =
        msg.isEmpty() ? QString() : agora.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(" - ") + msg;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
      erro = f.fileName() + QStringLiteral(": ") + f.errorString();
    else if (f.write((linha + QStringLiteral("\r\n")).toUtf8()) < 0)
      erro = f.fileName() + QStringLiteral(": ") + f.errorString();
  }
  if (!erro.isEmpty()) gravarErroLog(area, erro);
}

// ------------------------------------------------------------------ logs

void TFuncoesIFood::GravarLog(const QString& msg, const QString& Dir) {
  TSinkLog sink;
  {
    QMutexLocker l(&g_sinkLock);
    sink = g_sink;
  }
  if (!sink) return;
  try {
    sink(txt::MascararSegredos(msg), Dir);
  } catch (...) {
    // A log line is never worth the caller's work.
  }
}

void TFuncoesIFood::GravarLogErro(const QString& msg, const QString& Dir) {
  bool comSink = false;
  {
    QMutexLocker l(&g_sinkLock);
    comSink = static_cast<bool>(g_sink);
  }
  if (comSink)
    GravarLog(msg, Dir);
  else
    GravarLogDiario(txt::MascararSegredos(msg), 1);
}

int TFuncoesIFood::DeleteFileOld(const QString& dir, int days, const QString& ext) {
  QString pasta = dir;
  pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QDateTime limite = app::agora().addSecs(-static_cast<qint64>(days) * 24 * 3600);
  int apagados = 0;
  const QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden);
  for (const QFileInfo& f : arquivos) {
    if (f.suffix().compare(ext, Qt::CaseInsensitive) != 0) continue;
    const QDateTime dia(f.lastModified().date(), QTime(0, 0));
    if (dia <= limite && QFile::remove(f.absoluteFilePath())) ++apagados;
  }
  return apagados;
}

QString TFuncoesIFood::GetFileDate(const QString& Arquivo) {
  const QFileInfo f(Arquivo);
  if (!f.exists()) return {};
  return f.lastModified().date().toString(QStringLiteral("dd/MM/yyyy"));
}

void TFuncoesIFood::GravarArquivo(const QString& Nome, const QString& valor, const QString& Dir) {
  try {
    const QString sub = semBarras(Dir);
    for (const QString& parte : sub.split(QLatin1Char('/'), Qt::SkipEmptyParts))
      if (!nomeArquivoSeguro(parte)) throw std::runtime_error("pasta inválida: " + Dir.toStdString());
    if (!nomeArquivoSeguro(Nome)) throw std::runtime_error("nome de arquivo inválido: " + Nome.toStdString());
    const QString dia = app::agora().date().toString(QStringLiteral("dd-MM-yyyy"));
    const QString pasta =
        app::resolveIn(app::workDir(), QStringLiteral("Pedidos/") + (sub.isEmpty() ? QString() : sub + QLatin1Char('/')) + dia);
    if (!QDir().mkpath(pasta)) throw std::runtime_error("não foi possível criar " + pasta.toStdString());
    QSaveFile f(pasta + QLatin1Char('/') + Nome + QStringLiteral(".txt"));
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error(f.errorString().toStdString());
    f.write(valor.toUtf8() + "\r\n");
    if (!f.commit()) throw std::runtime_error(f.errorString().toStdString());
  } catch (const std::exception& e) {
    GravarLog(QStringLiteral("TFuncoesIFood.GravarArquivo: ") + QString::fromUtf8(e.what()));
  }
}

bool TFuncoesIFood::NomeArquivoSeguro(const QString& nome) { return nomeArquivoSeguro(nome); }

// ------------------------------------------------------------------ machine

QString TFuncoesIFood::NumeroSerieHD(const QString& /*pHD*/) {
  const QString fixo =
      ini::IniFile(ArquivoConfig()).ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("NUMERO_SERIE_HD"), QString()).trimmed();
  if (!fixo.isEmpty()) return fixo.toUpper();
  struct statvfs st {};
  if (::statvfs(QFile::encodeName(app::programDir()).constData(), &st) != 0) return {};
  const auto serie = static_cast<quint32>(st.f_fsid ^ (static_cast<unsigned long long>(st.f_fsid) >> 32));
  return QStringLiteral("%1").arg(serie, 8, 16, QLatin1Char('0')).toUpper();
}

bool TFuncoesIFood::PossuiAcessoAPasta(const QString& pDiretorio) {
  QFile f(QDir(pDiretorio).filePath(QStringLiteral("Teste.txt")));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool escreveu = f.write("teste\r\n") == 7;
  f.close();
  return f.remove() && escreveu;
}

bool TFuncoesIFood::Confirm(const QString& pMsg) {
  return ui::Mensagem(pMsg, CaptionDialogo(QStringLiteral("Confirmacao")), ui::Yes | ui::No, ui::Icon::Question, ui::Yes) ==
         ui::Yes;
}

bool TFuncoesIFood::ReiniciarAplicacao() {
  const QString programa = QCoreApplication::applicationFilePath();
  if (!os::systemService().startDetached(programa, QCoreApplication::arguments().mid(1), QDir::currentPath())) {
    GravarLog(QStringLiteral("Não foi possível reiniciar: ") + programa);
    return false;
  }
  QCoreApplication::quit();
  return true;
}

namespace {
// The Portuguese captions of the standard dialogs, by role.
const QList<QPair<QString, QString>>& captions() {
  static const QList<QPair<QString, QString>> t = {
      {QStringLiteral("Aviso"), QStringLiteral("Atenção")},       {QStringLiteral("Erro"), QStringLiteral("Erro")},
      {QStringLiteral("Informacao"), QStringLiteral("Informação")}, {QStringLiteral("Confirmacao"), QStringLiteral("Confirmação")},
      {QStringLiteral("Sim"), QStringLiteral("&Sim")},             {QStringLiteral("Nao"), QStringLiteral("&Não")},
      {QStringLiteral("OK"), QStringLiteral("OK")},                {QStringLiteral("Cancelar"), QStringLiteral("Cancelar")},
      {QStringLiteral("Ajuda"), QStringLiteral("&Ajuda")},         {QStringLiteral("Abortar"), QStringLiteral("&Abortar")},
      {QStringLiteral("Repetir"), QStringLiteral("&Repetir")},     {QStringLiteral("Ignorar"), QStringLiteral("&Ignorar")},
      {QStringLiteral("Tudo"), QStringLiteral("&Tudo")},           {QStringLiteral("NaoParaTudo"), QStringLiteral("N&ao para Tudo")},
      {QStringLiteral("SimParaTudo"), QStringLiteral("Sim para &Tudo")}, {QStringLiteral("Fechar"), QStringLiteral("&Fechar")},
      {QStringLiteral("CaptionAjuda"), QStringLiteral("Ajuda")}};
  return t;
}
}  // namespace

void TFuncoesIFood::TraduzirMsgDialog() {
  // The program's dialog service already speaks Portuguese; the table is the
  // one place its captions are named.
  (void)captions();
}

QString TFuncoesIFood::CaptionDialogo(const QString& chave) {
  for (const auto& [k, v] : captions())
    if (k == chave) return v;
  return chave;
}

bool TFuncoesIFood::ChecarConexaoGestor() {
  const QString url =
      ini::IniFile(ArquivoConfig()).ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("URL_GESTOR"), QString()).trimmed();
  if (url.isEmpty()) return false;
  http::Request r;
  r.method = "HEAD";
  r.url = url;
  r.timeoutMs = 10000;
  r.connectTimeoutMs = 5000;
  return http::send(r).answered();
}

// ------------------------------------------------------------------ texts

QString TFuncoesIFood::preparaString(const QString& value, bool aLimExt) {
  static const QList<QPair<QString, QChar>> letras = {
      {QStringLiteral("áàãâä"), QLatin1Char('a')}, {QStringLiteral("ÁÀÃÂÄ"), QLatin1Char('A')},
      {QStringLiteral("éè"), QLatin1Char('e')},     {QStringLiteral("ÉÈ"), QLatin1Char('E')},
      {QStringLiteral("íì"), QLatin1Char('i')},     {QStringLiteral("ÍÌ"), QLatin1Char('I')},
      {QStringLiteral("óòöõô"), QLatin1Char('o')}, {QStringLiteral("ÓÒÖÕÔ"), QLatin1Char('O')},
      {QStringLiteral("úùüÚÙÜ"), QLatin1Char('u')}, {QStringLiteral("ç"), QLatin1Char('c')},
      {QStringLiteral("Ç"), QLatin1Char('C')},      {QStringLiteral("ñ"), QLatin1Char('n')},
      {QStringLiteral("Ñ"), QLatin1Char('N')}};
  static const QString removidos = QStringLiteral("<>!@#$%¨&*()_+={}[]?;:,|*\"~^´`¨æÆø£Øƒªº¿®½¼ßµþýÝ/.-");
  QString r;
  r.reserve(value.size());
  for (QChar c : value) {
    bool trocado = false;
    for (const auto& [de, por] : letras)
      if (de.contains(c)) {
        r += por;
        trocado = true;
        break;
      }
    if (trocado) continue;
    if (aLimExt && removidos.contains(c)) continue;
    r += c;
  }
  return r;
}

QString TFuncoesIFood::MD5(const QString& texto) { return MD5Hex(texto); }

double TFuncoesIFood::CalcularDescontoProporcional(double valorItem, double totalDesconto, double totalConta) {
  if (totalConta == 0) return 0;
  // The product as a four-decimal amount first, then to cents.
  return txt::Arredondar(txt::Arredondar(valorItem * totalDesconto / totalConta, 4), 2);
}

QString TFuncoesIFood::ColocaTextoDireita(const QString& Texto, int Qtd, QChar Ch) {
  if (Qtd <= 0) return {};
  if (Texto.size() >= Qtd) return Texto.right(Qtd);
  return QString(Qtd - Texto.size(), Ch.isNull() ? QLatin1Char(' ') : Ch) + Texto;
}

QString TFuncoesIFood::ColocaTextoEsquerda(const QString& Texto, int Qtd, QChar Ch) {
  if (Qtd <= 0) return {};
  if (Texto.size() >= Qtd) return Texto.left(Qtd);
  return Texto + QString(Qtd - Texto.size(), Ch.isNull() ? QLatin1Char(' ') : Ch);
}

// ------------------------------------------------------------------ objects

void TFuncoesIFood::SerializarObjeto(db::DataSet& lQuery, CamposObjeto& lObjeto) {
  for (const CampoObjeto& c : lObjeto.Campos()) {
    db::Field* f = lQuery.FindField(c.nome);
    if (!f) throw std::runtime_error(("Campo não encontrado: " + c.nome).toStdString());
    std::visit(
        [f](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, int>)
            *p = f->AsInteger();
          else if constexpr (std::is_same_v<T, bool>)
            *p = f->AsBoolean();
          else if constexpr (std::is_same_v<T, double>)
            *p = f->AsFloat();
          else if constexpr (std::is_same_v<T, QDateTime>)
            *p = f->AsDateTime();
          else if constexpr (std::is_same_v<T, qint64>)
            *p = f->IsNull() ? 0 : f->Value().toLongLong();
          else if constexpr (std::is_same_v<T, dfe::Currency>) {
            dfe::Currency v;
            *p = !f->IsNull() && dfe::Currency::TentarDeTexto(f->Value().toString(), v) ? v : dfe::Currency();
          } else if constexpr (std::is_same_v<T, CampoComposto>) {
            // a row has no nested records
          }
          else
            *p = f->IsNull() ? QString() : f->Value().toString();
        },
        c.valor);
  }
}

void TFuncoesIFood::GravarINI(const QString& Arquivo, const QString& chave, CamposObjeto& obj) {
  ini::IniFile arquivo(Arquivo);
  for (const CampoObjeto& c : obj.Campos()) {
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, int>)
            arquivo.WriteInteger(chave, c.nome, *p);
          else if constexpr (std::is_same_v<T, bool>)
            arquivo.WriteBool(chave, c.nome, *p);
          else if constexpr (std::is_same_v<T, double>)
            arquivo.WriteFloat(chave, c.nome, *p);
          else if constexpr (std::is_same_v<T, QDateTime>)
            arquivo.WriteDateTime(chave, c.nome, *p);
          else if constexpr (std::is_same_v<T, qint64>)
            arquivo.WriteString(chave, c.nome, QString::number(*p));
          else if constexpr (std::is_same_v<T, dfe::Currency>)
            arquivo.WriteString(chave, c.nome, p->ToString());
          else if constexpr (std::is_same_v<T, CampoComposto>) {
            // an INI section has no nested records
          }
          else
            arquivo.WriteString(chave, c.nome, *p);
        },
        c.valor);
  }
}

void TFuncoesIFood::SerializarINI(const QString& Arquivo, const QString& chave, CamposObjeto& obj) {
  if (!QFileInfo::exists(Arquivo)) return;
  const ini::IniFile arquivo(Arquivo);
  for (const CampoObjeto& c : obj.Campos()) {
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, int>)
            *p = arquivo.ReadInteger(chave, c.nome, 0);
          else if constexpr (std::is_same_v<T, bool>)
            *p = arquivo.ReadBool(chave, c.nome, false);
          else if constexpr (std::is_same_v<T, double>)
            *p = arquivo.ReadFloat(chave, c.nome, 0);
          else if constexpr (std::is_same_v<T, QDateTime>)
            *p = arquivo.ReadDateTime(chave, c.nome, QDateTime());
          else if constexpr (std::is_same_v<T, qint64>)
            *p = arquivo.ReadString(chave, c.nome, QString()).toLongLong();
          else if constexpr (std::is_same_v<T, dfe::Currency>) {
            dfe::Currency v;
            *p = dfe::Currency::TentarDeTexto(arquivo.ReadString(chave, c.nome, QString()).trimmed(), v) ? v
                                                                                                        : dfe::Currency();
          } else if constexpr (std::is_same_v<T, CampoComposto>) {
            // an INI section has no nested records
          }
          else
            *p = arquivo.ReadString(chave, c.nome, QString());
        },
        c.valor);
  }
}

// ------------------------------------------------------------------ files

int TFuncoesIFood::CriarZipFile(const QString& FZipFile, const QString& AFileName) {
  const QString base = app::workDir();
  QList<arqzip::Entrada> entradas;
  for (const QString& arquivo : {AFileName, app::resolveIn(base, QStringLiteral("config.ini")),
                                 app::resolveIn(base, QStringLiteral("configuracao.ini"))})
    entradas.append(arqzip::Entrada{QFileInfo(arquivo).fileName(), arquivo});
  arqzip::AdicionarAoZip(FZipFile, entradas);
  return 1;
}

int TFuncoesIFood::ZipFileDecompress(const QString& FZipFile, const QString& APath) {
  if (!QFileInfo(FZipFile).isFile()) throw arqzip::ErroZip(QStringLiteral("Não encontrei: ") + FZipFile);
  arqzip::ExtrairZip(FZipFile, APath);
  return 1;
}

bool TFuncoesIFood::ExecutarEEsperar(const QStringList& argumentos) {
  if (argumentos.isEmpty()) return false;
  QProcess p;
  p.setProgram(argumentos.first());
  p.setArguments(argumentos.mid(1));
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start();
  if (!p.waitForStarted(-1)) return false;
  p.waitForFinished(-1);
  return true;
}

namespace {
// A value of an XDG Exec line: quoted, with the characters the format reserves escaped.
QString argumentoExec(const QString& a) {
  QString r = a;
  r.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  r.replace(QLatin1Char('"'), QStringLiteral("\\\""));
  r.replace(QLatin1Char('`'), QStringLiteral("\\`"));
  r.replace(QLatin1Char('$'), QStringLiteral("\\$"));
  r.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return QLatin1Char('"') + r + QLatin1Char('"');
}
// A value of a desktop-entry key: one line.
QString valorDesktop(QString v) {
  v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  v.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  v.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
  return v;
}
}  // namespace

QString TFuncoesIFood::CreateShortcut(const QString& FileName, const QString& Parameters, const QString& InitialDir,
                                      const QString& ShortcutName, const QString& ShortcutFolder) {
  const QFileInfo alvo(FileName);
  QString pasta = ShortcutFolder;
  if (pasta.isEmpty()) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    pasta = config + QStringLiteral("/autostart");
  }
  QString nome = ShortcutName.isEmpty() ? alvo.completeBaseName() : ShortcutName;
  for (const QString& ext : {QStringLiteral(".lnk"), QStringLiteral(".desktop")})
    if (nome.endsWith(ext, Qt::CaseInsensitive)) nome.chop(ext.size());
  if (!nomeArquivoSeguro(nome)) throw std::runtime_error("Nome de atalho inválido: " + ShortcutName.toStdString());
  if (!QDir().mkpath(pasta)) throw std::runtime_error("Não foi possível criar a pasta " + pasta.toStdString());
  QString exec = argumentoExec(alvo.absoluteFilePath());
  for (const QString& p : QProcess::splitCommand(Parameters)) exec += QLatin1Char(' ') + argumentoExec(p);
  const QString linhas = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + valorDesktop(nome) +
                         QStringLiteral("\nComment=DESCRIÇÃO DO ATALHO\nExec=") + valorDesktop(exec) +
                         QStringLiteral("\nPath=") +
                         valorDesktop(InitialDir.isEmpty() ? alvo.absolutePath() : InitialDir) +
                         QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
  const QString arquivo = pasta + QLatin1Char('/') + nome + QStringLiteral(".desktop");
  QSaveFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly) || f.write(linhas.toUtf8()) < 0 || !f.commit())
    throw std::runtime_error("Não foi possível gravar " + arquivo.toStdString());
  return arquivo;
}

QStringList TFuncoesIFood::ListarArquivos(const QString& Diretorio, bool Sub, const QString& pPesquisar) {
  QString pasta = Diretorio;
  pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QDir raiz(pasta);
  const QRegularExpression filtro(pPesquisar.isEmpty() ? QStringLiteral(".*")
                                                        : QStringLiteral(".*") + QRegularExpression::escape(pPesquisar) +
                                                              QStringLiteral("\\.json"),
                                  QRegularExpression::CaseInsensitiveOption);
  QStringList nomes;
  QStringList pastas{raiz.absolutePath()};
  while (!pastas.isEmpty()) {
    const QDir d(pastas.takeFirst());
    for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
      if (filtro.match(f.fileName(), 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
              .capturedLength() == f.fileName().size())
        nomes << raiz.relativeFilePath(f.absoluteFilePath());
    }
    if (Sub)
      for (const QFileInfo& s : d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) pastas << s.absoluteFilePath();
  }
  return nomes;
}

namespace {
QString arquivoRegistro() { return app::resolve(QStringLiteral("registro.ini")); }
const QString kRunOnce = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
}  // namespace

void TFuncoesIFood::EscreverRegistro(const QString& Chave, const QString& Valor, const QString& Conteudo) {
  ini::IniFile(arquivoRegistro()).WriteString(Chave, Valor, Conteudo);
}

QString TFuncoesIFood::LerRegistro(const QString& Chave, const QString& valor) {
  return ini::IniFile(arquivoRegistro()).ReadString(Chave, valor, QString());
}

void TFuncoesIFood::ExecutarAoIniciar(const QString& sProgTitle, const QString& sCmdLine, bool bRunOnce) {
  ini::IniFile registro(arquivoRegistro());
  if (bRunOnce)
    registro.WriteString(kRunOnce, sProgTitle, sCmdLine);
  else
    registro.DeleteKey(kRunOnce, sProgTitle);
}

int TFuncoesIFood::GetBuildInfo(const QString& Prog) {
  if (!QCoreApplication::instance() ||
      QFileInfo(Prog).canonicalFilePath() != QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
    return 0;
  int soma = 0;
  for (const QString& n : QCoreApplication::applicationVersion().split(QLatin1Char('.'))) soma += n.toInt();
  return soma;
}
