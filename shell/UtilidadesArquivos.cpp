// File and folder routines, the file version and the SAT server log of shell/Utilidades.h.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/os/SystemService.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/LayoutTexto.h"
#include "shell/Utilidades.h"

#ifndef KV_VERSAO_ARQUIVO
#define KV_VERSAO_ARQUIVO "1.0.0.0"
#endif

namespace {

// The version mark of our executables: this text followed by "a.b.c.d". It
// sits in the program's read-only data, so VersaoArquivo finds it in any build
// of our programs, as the version resource of a Windows executable.
const char kPrefixoMarca[] = "KV-VERSAO-ARQUIVO=";
[[gnu::used]] const char kMarcaVersao[] = "KV-VERSAO-ARQUIVO=" KV_VERSAO_ARQUIVO;

const QString kVersaoPadrao = QStringLiteral("1.0.0.0");

// A path as the program means it: relative to the program's folder (matching
// the letter case of existing folders), absolute ones with "/" separators.
QString caminhoLocal(const QString& caminho) {
  if (caminho.isEmpty()) return caminho;
  QString p = caminho;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (QDir::isRelativePath(p)) return app::resolve(p);
  return p;
}

QString semBarraFinal(QString caminho) {
  while (caminho.size() > 1 && (caminho.endsWith(QLatin1Char('/')) || caminho.endsWith(QLatin1Char('\\'))))
    caminho.chop(1);
  return caminho;
}

// A file mask the Windows way: "*.*" matches every name, letter case is ignored.
bool casaMascara(const QString& nome, const QString& mascara) {
  if (mascara == QLatin1String("*.*") || mascara == QLatin1String("*")) return true;
  const QRegularExpression re(
      QRegularExpression::wildcardToRegularExpression(mascara, QRegularExpression::UnanchoredWildcardConversion),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(nome);
  return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == nome.size();
}

constexpr QDir::Filters kTodas = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

bool apagar(const QString& pasta, const QString& mascara) {
  QDir dir(pasta);
  const QFileInfoList entradas = dir.entryInfoList(kTodas, QDir::Name);
  for (const QFileInfo& e : entradas) {
    if (!casaMascara(e.fileName(), mascara)) continue;
    const bool ok = e.isDir() && !e.isSymLink() ? apagar(e.absoluteFilePath(), QStringLiteral("*.*"))
                                                : QFile::remove(e.absoluteFilePath());
    if (!ok) return false;
  }
  return QDir().rmdir(pasta);
}

// "a.b.c.d" from the text after the mark; empty when it is not a version.
QString lerVersao(const QByteArray& bytes, qsizetype inicio) {
  QByteArray v;
  for (qsizetype i = inicio; i < bytes.size() && v.size() < 64; ++i) {
    const char c = bytes[i];
    if ((c >= '0' && c <= '9') || c == '.')
      v.append(c);
    else
      break;
  }
  QStringList partes = QString::fromLatin1(v).split(QLatin1Char('.'));
  if (partes.isEmpty() || partes.size() > 4) return QString();
  QStringList numeros;
  for (const QString& p : partes) {
    bool ok = false;
    const int n = p.toInt(&ok);
    if (!ok || n < 0) return QString();
    numeros << QString::number(n);
  }
  while (numeros.size() < 4) numeros << QStringLiteral("0");
  return numeros.join(QLatin1Char('.'));
}

}  // namespace

void GarantirDiretorio(const QString& pasta) {
  const QString p = caminhoLocal(pasta);
  if (!p.isEmpty()) QDir().mkpath(p);
  if (p.isEmpty() || !QFileInfo(p).isDir()) {
    ui::Aviso(QStringLiteral("Diretório \"%1\" não encontrado.").arg(pasta));
    ui::Abort();
  }
}

bool ApagarDiretorio(const QString& pasta, const QString& extensao) {
  const QString p = semBarraFinal(caminhoLocal(pasta));
  if (p.isEmpty() || !QFileInfo(p).isDir()) return true;
  const QString ext = extensao.trimmed();
  return apagar(p, ext.isEmpty() ? QStringLiteral("*.*") : QStringLiteral("*.") + ext);
}

void ApagarArquivosPasta(const QString& pasta) {
  const QString p = caminhoLocal(pasta);
  if (p.isEmpty() || !QFileInfo(p).isDir()) return;
  const QFileInfoList arquivos = QDir(p).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& f : arquivos)
    if (!QFile::remove(f.absoluteFilePath())) ui::Aviso(QStringLiteral("Erro ao deletar  ") + f.absoluteFilePath());
  ExcluirPasta(pasta);
}

bool ExcluirPasta(const QString& pasta) {
  const QString p = caminhoLocal(semBarraFinal(pasta));
  if (p.isEmpty() || !QFileInfo(p).isDir()) return false;
  return os::systemService().moveToTrash(p);
}

QStringList ListarArquivos(const QString& caminhoComMascara) {
  QString c = caminhoComMascara;
  c.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const qsizetype barra = c.lastIndexOf(QLatin1Char('/'));
  const QString mascara = barra < 0 ? c : c.mid(barra + 1);
  const QString pasta = barra < 0 ? app::programDir() : caminhoLocal(barra == 0 ? QStringLiteral("/") : c.left(barra));
  QStringList nomes;
  const QFileInfoList arquivos =
      QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& f : arquivos)
    if (casaMascara(f.fileName(), mascara.isEmpty() ? QStringLiteral("*") : mascara)) nomes << f.fileName();
  return nomes;
}

void ListarArquivosRecursivo(QStringList& lista, const QString& pasta, bool descer, bool minusculas) {
  const QString p = semBarraFinal(caminhoLocal(pasta));
  const QFileInfoList entradas = QDir(p).entryInfoList(kTodas, QDir::Name);
  for (const QFileInfo& e : entradas) {
    const QString caminho = p + QLatin1Char('/') + e.fileName();
    if (e.isDir()) {
      if (descer && !e.isSymLink()) ListarArquivosRecursivo(lista, caminho, descer, minusculas);
    } else {
      lista << (minusculas ? caminho.toLower() : caminho.toUpper());
    }
  }
}

bool ExistemArquivosPasta(const QString& pasta) {
  QStringList lista;
  ListarArquivosRecursivo(lista, pasta, true, false);
  return !lista.isEmpty();
}

QString LocalizarArquivoNaLista(const QStringList& lista, const QString& texto) {
  for (const QString& e : lista)
    if (e.contains(texto)) return e;
  return texto;
}

QString VersaoProgramaAtual() {
  const QString v = lerVersao(QByteArray(kMarcaVersao), static_cast<qsizetype>(sizeof kPrefixoMarca - 1));
  return v.isEmpty() ? kVersaoPadrao : v;
}

QString VersaoArquivo(const QString& arquivo) {
  QFile f(caminhoLocal(arquivo));
  if (!f.open(QIODevice::ReadOnly)) return kVersaoPadrao;
  const QByteArray prefixo(kPrefixoMarca);
  const qsizetype kCauda = prefixo.size() + 64;  // a mark with its version fits in it
  constexpr qint64 kBloco = 1 << 20;
  QByteArray resto;
  while (!f.atEnd()) {
    const QByteArray dados = resto + f.read(kBloco);
    const bool fim = f.atEnd();
    qsizetype de = 0;
    while (true) {
      const qsizetype p = dados.indexOf(prefixo, de);
      if (p < 0) break;
      const qsizetype inicio = p + prefixo.size();
      if (!fim && dados.size() - inicio < 64) break;  // the version goes on in the next block
      const QString v = lerVersao(dados, inicio);
      if (!v.isEmpty()) return v;
      de = inicio;
    }
    // The tail may hold the beginning of a mark cut by the end of the block.
    resto = dados.right(std::min(kCauda, dados.size()));
  }
  return kVersaoPadrao;
}

QString VersaoExecutavel(const QString& arquivo) { return VersaoArquivo(arquivo); }

QString ArquivoParaBase64(const QString& arquivo) {
  QFile f(caminhoLocal(arquivo));
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Não foi possível abrir o arquivo \"%1\"").arg(arquivo).toStdString());
  const QByteArray b64 = f.readAll().toBase64();
  QByteArray r;
  r.reserve(b64.size() + b64.size() / 38 + 2);
  for (qsizetype i = 0; i < b64.size(); i += 76) {
    if (i > 0) r += "\r\n";
    r += b64.mid(i, 76);
  }
  return QString::fromLatin1(r);
}

void GravarLogServerSAT(const QString& pasta, const QString& tag, const QString& texto) {
  const QDateTime agora = app::agora();
  const QString nome =
      QStringLiteral("ServerSAT_") + txt::FormatDateTime(QStringLiteral("ddmmyyyy"), agora) + QStringLiteral(".log");
  const QString arquivo = QDir(caminhoLocal(pasta)).filePath(nome);
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
    throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\"").arg(arquivo).toStdString());
  const QString linha = txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), agora) + QStringLiteral("  ") +
                        AlinharTexto(tag, QStringLiteral("E"), 30) + texto + QStringLiteral("\r\n");
  f.write(txt::ToCp1252(linha));
}
