#pragma once
// The component of the voiding, registry-query and CSC tests, talking over
// HTTPS to the SEFAZ stand-in: the company certificate of the test
// authority, homologation, layout 4.00, a fixed clock, every log line kept.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "SefazTeste.h"
#include "apoio_nfe_servicos.h"
#include "apoio_nfe_w.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "fiscal/nfe/WebServicesNFe.h"

namespace kvtest {

inline QByteArray LerArquivoTeste(const QString& nome) {
  QFile f(nome);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files below a folder whose names match the filter.
inline QStringList ArquivosAbaixo(const QString& pasta, const QString& filtro) {
  QStringList r;
  QDirIterator it(pasta, {filtro}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) r << it.next();
  r.sort();
  return r;
}

// The text of the first element of that name in a request's body (its tags
// included), empty when none.
inline QString ElementoDoPedido(const QByteArray& corpo, const QString& nome) {
  const QString t = QString::fromUtf8(corpo);
  const qsizetype a = t.indexOf(QLatin1Char('<') + nome + QLatin1Char(' '));
  const QString fim = QStringLiteral("</") + nome + QLatin1Char('>');
  const qsizetype b = a < 0 ? -1 : t.indexOf(fim, a);
  return b < 0 ? QString() : t.mid(a, b + fim.size() - a);
}

class ServicosSefazHttps : public ::testing::Test {
 protected:
  void SetUp() override {
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); });
    tabela = GravarTabelaServicosTeste(
        pastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data")) + QStringLiteral("/servicos_inut_cad_csc_teste.ini"),
        pasta.filePath(QStringLiteral("servicos.ini")), sefaz.endereco());
    ASSERT_FALSE(tabela.isEmpty());
    componente(vvnNFe::moNFe, QStringLiteral("SP"));
  }
  void TearDown() override {
    nfe.reset();
    app::setClock({});
  }

  // A fresh component of that model and state.
  void componente(vvnNFe::TvvnModeloDF modelo, const QString& uf) {
    nfe = dfe::Criar<vvnNFe::TVUVeNFe>();
    auto& c = nfe->Configuracoes();
    c.Geral().setSSLLib(dfe::libOpenSSL);
    c.Geral().setModeloDF(modelo);
    c.Geral().Salvar = false;
    c.Arquivos().setIniServicos(tabela);
    c.Arquivos().setPathSchemas(pastaSchemasNFe());
    c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
    c.Arquivos().PathInu = pasta.filePath(QStringLiteral("inu"));
    c.Arquivos().Salvar = true;
    c.WebServices().setUF(uf);
    c.WebServices().Ambiente = dfe::taHomologacao;
    c.WebServices().setTimeOut(30000);  // no case here waits for it: far above a loaded machine's handshake
    c.Certificados().setDadosPFX(LerArquivoTeste(ServidorHttpsLocal::certificadoCliente().pfx));
    c.Certificados().setSenha(ServidorHttpsLocal::senhaCliente());
    nfe->SSL().setArquivoCA(ServidorHttpsLocal::autoridade().certificado);
    nfe->OnGerarLog = [this](const QString& linha, bool& tratado) {
      log << linha;
      tratado = tratarLog;
    };
  }

  vvnNFe::TWebServices& ws() { return nfe->WebServices(); }

  QTemporaryDir pasta;
  SefazTeste sefaz;
  QString tabela;
  std::unique_ptr<vvnNFe::TVUVeNFe> nfe;
  QStringList log;
  bool tratarLog = false;
};

}  // namespace kvtest
