#pragma once
// What the printout tests share: the sample CF-e documents of
// tests/fiscal/sat/data and the comparison of a printout's text with its
// golden file (KV_GRAVAR_REFERENCIA=1 rewrites the file; read the difference
// before keeping it).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "support/FerramentasTeste.h"

namespace kvtest {

inline QString DadosSAT(const QString& arquivo) {
  return QDir(PastaDadosTeste(QStringLiteral("tests/fiscal/sat/data"))).filePath(arquivo);
}

inline std::unique_ptr<vvnCFe::TCFe> CarregarCFe(const QString& arquivo) {
  auto cfe = std::make_unique<vvnCFe::TCFe>();
  if (!cfe->LoadFromFile(DadosSAT(arquivo))) throw std::runtime_error(arquivo.toStdString());
  return cfe;
}

// The cancellation of the sample sale normal_*_completo.xml.
inline std::unique_ptr<vvnCFe::TCFeCanc> CarregarCancelamento() {
  auto c = std::make_unique<vvnCFe::TCFeCanc>();
  if (!c->LoadFromFile(DadosSAT(QStringLiteral("cancelamento_completo_008.xml")))) throw std::runtime_error("canc");
  return c;
}

// The text against `pasta`/`nome`.txt, line by line.
inline void ConferirOuro(const QString& texto, const QString& pasta, const QString& nome) {
  const QString arquivo = QDir(pasta).filePath(nome + QStringLiteral(".txt"));
  if (qEnvironmentVariableIsSet("KV_GRAVAR_REFERENCIA")) {
    QDir().mkpath(pasta);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
  }
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
  const QStringList esperado = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  const QStringList obtido = texto.split(QLatin1Char('\n'));
  for (int i = 0; i < qMax(esperado.size(), obtido.size()); ++i)
    ASSERT_EQ(obtido.value(i).toStdString(), esperado.value(i).toStdString()) << nome.toStdString() << " linha " << i + 1;
}

}  // namespace kvtest
