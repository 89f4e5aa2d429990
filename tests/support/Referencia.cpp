/*
 * Compares a produced text with its stored reference, which is rewritten first when recording is
 * switched on.
 */
#include "support/Referencia.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace kvtest {

namespace {

void Conferir(const QString& texto, const QString& pasta, const QString& nome) {
  const QString arquivo = QDir(pasta).filePath(nome + QStringLiteral(".txt"));
  if (qEnvironmentVariableIsSet("KV_GRAVAR_REFERENCIA")) {
    QDir().mkpath(pasta);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
  }
  // Read back even when just rewritten, so a recording run goes through the same comparison.
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
  const QStringList esperado = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  const QStringList obtido = texto.split(QLatin1Char('\n'));
  // Runs to the longer list: with 3 and 5 lines, value(i) gives an empty string for the two absent
  // ones.
  for (int i = 0; i < qMax(esperado.size(), obtido.size()); ++i)
    ASSERT_EQ(obtido.value(i).toStdString(), esperado.value(i).toStdString())
        << nome.toStdString() << " linha " << i + 1;
}

}  // namespace

void ConferirReferencia(const QString& texto, const QString& pasta, const QString& nome) {
  Conferir(texto, pasta, nome);
}

}  // namespace kvtest
