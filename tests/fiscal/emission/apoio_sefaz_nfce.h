#pragma once
// The NFC-e operations after issuing against the SEFAZ stand-in: every
// worker's component (DefinirPreparoNFCe) points at the stand-in's service
// table (with the state's voiding addresses), the test schemas, homologation in
// SP and the test client certificate and authority. Made in a test's SetUp,
// undone when it goes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "SefazTeste.h"
#include "fiscal/emission/NFCe.h"
#include "fiscal/emission/NFCeAposEmissao.h"
#include "fiscal/nfe/apoio_nfe_https.h"

namespace kvtest {

class SefazNFCeLocal {
 public:
  SefazNFCeLocal() {
    // the voiding addresses beside the others of the state (the NF-e's for model 55)
    QFile modelo(tabelaServicosNFe());
    QString texto = modelo.open(QIODevice::ReadOnly) ? QString::fromUtf8(modelo.readAll()) : QString();
    texto.replace(QStringLiteral("[NFCe_SP_H]"),
                  QStringLiteral("[NFCe_SP_H]\nNfeInutilizacao_4.00=https://sefaz.teste/sp-nfce/NFeInutilizacao4"));
    texto.replace(QStringLiteral("[NFe_SP_H]"),
                  QStringLiteral("[NFe_SP_H]\nNfeInutilizacao_4.00=https://sefaz.teste/sp-nfe/NFeInutilizacao4"));
    origem = pasta.filePath(QStringLiteral("origem.ini"));
    QFile o(origem);
    if (o.open(QIODevice::WriteOnly)) o.write(texto.toUtf8());
    o.close();
    tabela = GravarTabelaServicosTeste(origem, pasta.filePath(QStringLiteral("servicos.ini")), sefaz.endereco());
    EXPECT_FALSE(tabela.isEmpty());
    const QString t = tabela;
    anterior_ = DefinirPreparoNFCe([t](TNFCe& n) {
      ConfigurarComponenteHttps(n, true, t);
      n.Configuracoes().Geral().setVersaoDF(vvnNFe::ve400);
    });
  }
  ~SefazNFCeLocal() { DefinirPreparoNFCe(anterior_); }
  SefazNFCeLocal(const SefazNFCeLocal&) = delete;
  SefazNFCeLocal& operator=(const SefazNFCeLocal&) = delete;

  QTemporaryDir pasta;
  SefazTeste sefaz;
  QString origem;  // the service table with the stand-in's addresses not yet put in
  QString tabela;  // the service table the components read

 private:
  PreparoNFCe anterior_;
};

}  // namespace kvtest
