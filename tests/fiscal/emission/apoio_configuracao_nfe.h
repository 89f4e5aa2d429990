#pragma once
// What the set-up tests of the NFC-e and of the outgoing NF-e share: the
// terminal's configuracao.ini written from its lines, and the file options
// both set-ups give the component whatever the settings say.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QLatin1Char>
#include <QString>
#include <QStringList>

#include "fiscal/nfe/ConfiguracoesNFe.h"

namespace kvtest {

// The text of configuracao.ini with [GERAL] holding these lines and nothing else.
inline QByteArray ConfiguracaoGeralIni(const QStringList& linhas) {
  return (QStringLiteral("[GERAL]\n") + linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// The file options are fixed by the set-up, not read from a key: documents and
// events saved by month below the work folders, no literal, CNPJ or model level.
inline void ConferirArquivosFixosNFe(const vvnNFe::TConfiguracoesNFe& c) {
  EXPECT_TRUE(c.Arquivos().Salvar);
  EXPECT_TRUE(c.Arquivos().SepararPorMes());
  EXPECT_FALSE(c.Arquivos().AdicionarLiteral);
  EXPECT_TRUE(c.Arquivos().EmissaoPathNFe);
  EXPECT_TRUE(c.Arquivos().SalvarEvento);
  EXPECT_FALSE(c.Arquivos().SepararPorCNPJ);
  EXPECT_FALSE(c.Arquivos().SepararPorModelo);
}

}  // namespace kvtest
