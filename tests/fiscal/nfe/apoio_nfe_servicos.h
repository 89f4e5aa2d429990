#pragma once
// The NF-e component of the web-service tests: the test service table, the
// test schema folder, homologation in SP, layout 4.00, a fixed clock; and a
// recording MF-e middleware double.
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

#include "../dfe/apoio_dfe.h"
#include "fiscal/dfe/Diviveviri.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/app/Clock.h"

namespace kvtest {

inline QString pastaSchemasNFe() { return pastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data/schemas")); }
inline QString tabelaServicosNFe() {
  return pastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data")) + QStringLiteral("/servicos_nfe_teste.ini");
}

class NFeServicosFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    app::setClock([this] { return agora_; });
    novoComponente();
  }
  // A fresh component (it reads its service table once).
  void novoComponente() {
    nfe = dfe::Criar<vvnNFe::TVUVeNFe>();
    auto& c = nfe->Configuracoes();
    c.Arquivos().setIniServicos(tabelaServicosNFe());
    c.Arquivos().setPathSchemas(pastaSchemasNFe());
    c.Arquivos().setPathSalvar(pasta.path());
    c.Geral().Salvar = false;
    c.Geral().setSSLLib(dfe::libOpenSSL);
    c.WebServices().setUF(QStringLiteral("SP"));
    c.WebServices().Ambiente = dfe::taHomologacao;
  }
  void TearDown() override {
    nfe.reset();
    app::setClock({});
  }
  void fixarRelogio(const QDateTime& t) { agora_ = t; }

  QTemporaryDir pasta;
  std::unique_ptr<vvnNFe::TVUVeNFe> nfe;

 private:
  QDateTime agora_{QDate(2026, 12, 19), QTime(10, 0, 0)};
};

// Records every call; answers with the pieces it was given.
class DiviveviriGravador : public dfe::TVUVeDiviveviri {
 public:
  void Clear() override {
    chamadas << QStringLiteral("Clear");
    parametros.clear();
  }
  void SetNomeMetodo(const QString& nome, bool homologacao) override {
    metodo = nome;
    metodoHomologacao = homologacao;
  }
  void AdicionarParametro(const QString& nome, const QString& valor) override { parametros.push_back({nome, valor}); }
  QString Enviar(bool) override {
    chamadas << QStringLiteral("Enviar");
    return resposta.join(QLatin1Char('|'));
  }
  QStringList Respostas() const override { return resposta; }
  QString parametro(const QString& nome) const {
    QString v;
    for (const auto& p : parametros)
      if (p.first == nome) v = p.second;  // the last one set
    return v;
  }

  QStringList chamadas;
  std::vector<std::pair<QString, QString>> parametros;
  QString metodo;
  bool metodoHomologacao = false;
  QStringList resposta;
};

}  // namespace kvtest
