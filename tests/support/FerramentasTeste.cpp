/*
 * Runs command-line tools to their end and turns a failed run into an exception, so the symbol and
 * PDF readers built on that runner only see output of runs that worked. The folder search stands
 * apart and reports failure with an empty string.
 */
#include "FerramentasTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace kvtest {

QByteArray RodarFerramenta(const QString& programa, const QStringList& argumentos, QByteArray* erros) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  p.setProcessEnvironment(env);
  p.start(programa, argumentos);
  // waitForFinished is also false when the program could not start, so a tool that is not
  // installed ends here too, as does one running over 60 seconds.
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
    throw std::runtime_error((programa + QStringLiteral(" não terminou")).toStdString());
  // Exit code 4 passes only for zbarimg, which lets DecodificarSimbolo return empty bytes instead
  // of raising.
  if (p.exitCode() != 0 && !(programa == QStringLiteral("zbarimg") && p.exitCode() == 4))
    throw std::runtime_error((programa + QStringLiteral(" falhou: ")).toStdString() +
                             p.readAllStandardError().toStdString());
  if (erros) *erros = p.readAllStandardError();
  return p.readAllStandardOutput();
}

QByteArray DecodificarSimbolo(const QImage& imagem) {
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("simbolo.png"));
  if (!imagem.save(arquivo, "PNG")) throw std::runtime_error("não foi possível gravar a imagem");
  // zbarimg exits with 4 when it finds nothing.
  QByteArray saida = RodarFerramenta(QStringLiteral("zbarimg"),
                                     {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), arquivo});
  return saida;
}

QString InfoPdf(const QString& arquivo, bool meta) {
  QStringList args;
  if (meta) args << QStringLiteral("-meta");
  args << arquivo;
  return QString::fromUtf8(RodarFerramenta(QStringLiteral("pdfinfo"), args));
}

QString PastaDadosTeste(const QString& relativo) {
  const QString& alvo = relativo;
  QStringList inicios = {qEnvironmentVariable("KV_SOURCE_DIR"), QDir::currentPath()};
  if (QCoreApplication::instance()) inicios.append(QCoreApplication::applicationDirPath());
  for (const QString& inicio : inicios) {
    // An unset KV_SOURCE_DIR gives an empty string, which QDir would take as the current folder.
    if (inicio.isEmpty()) continue;
    // Climbs to the root, first hit wins: from /a/b it tries /a/b, /a, then /.
    for (QDir d(inicio);;) {
      if (QFileInfo(d.filePath(alvo)).isDir()) return d.filePath(alvo);
      if (!d.cdUp()) break;
    }
  }
  return QString();
}

}  // namespace kvtest
