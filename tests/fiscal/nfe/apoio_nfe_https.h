#pragma once
// The NF-e component of the tests that talk to the SEFAZ stand-in over
// HTTPS: the stand-in's service table, the test schemas, homologation in SP,
// the test client certificate and authority, files saved in a temporary
// folder; and the whole documents they send.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "SefazTeste.h"
#include "ServidorTlsLocal.h"
#include "apoio_nfe_completa.h"
#include "apoio_nfe_servicos.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"

namespace kvtest {

inline const QString kCSCTesteHttps = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

// Points a component at the SEFAZ stand-in: the given service table, the test
// schemas, homologation in SP, the test client certificate and authority.
inline void ConfigurarComponenteHttps(vvnNFe::TVUVeNFe& nfe, bool modeloNFCe, const QString& tabela) {
  auto& c = nfe.Configuracoes();
  c.Geral().setSSLLib(dfe::libOpenSSL);
  c.Geral().setModeloDF(modeloNFCe ? vvnNFe::moNFCe : vvnNFe::moNFe);
  c.Geral().setIdCSC(QStringLiteral("1"));
  c.Geral().setCSC(kCSCTesteHttps);
  c.Arquivos().setIniServicos(tabela);
  c.Arquivos().setPathSchemas(pastaSchemasNFe());
  c.WebServices().setUF(QStringLiteral("SP"));
  c.WebServices().Ambiente = dfe::taHomologacao;
  c.WebServices().setTimeOut(30000);  // no case here waits for it: far above a loaded machine's handshake
  c.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
  c.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
  QFile pfx(ServidorHttpsLocal::certificadoCliente().pfx);
  c.Certificados().setDadosPFX(pfx.open(QIODevice::ReadOnly) ? pfx.readAll() : QByteArray());
  c.Certificados().setSenha(ServidorHttpsLocal::senhaCliente());
  nfe.SSL().setArquivoCA(ServidorHttpsLocal::autoridade().certificado);
}

// The same, with the component's files saved in the folder.
inline void ConfigurarComponenteHttps(vvnNFe::TVUVeNFe& nfe, bool modeloNFCe, const QString& tabela,
                                      const QTemporaryDir& pasta) {
  ConfigurarComponenteHttps(nfe, modeloNFCe, tabela);
  auto& c = nfe.Configuracoes();
  c.Geral().Salvar = false;
  c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
  c.Arquivos().PathNFe = pasta.filePath(QStringLiteral("docs"));
  c.Arquivos().PathEvento = pasta.filePath(QStringLiteral("eventos"));
  c.Arquivos().Salvar = true;
}

// A fresh component for NF-e or NFC-e reading the given service table, its files saved in the folder.
inline std::unique_ptr<vvnNFe::TVUVeNFe> ComponenteHttps(bool modeloNFCe, const QString& tabela,
                                                         const QTemporaryDir& pasta) {
  auto nfe = dfe::Criar<vvnNFe::TVUVeNFe>();
  ConfigurarComponenteHttps(*nfe, modeloNFCe, tabela, pasta);
  return nfe;
}

// A whole document added to the component, numbered.
inline vvnNFe::NotaFiscal& NovaNotaHttps(vvnNFe::TVUVeNFe& nfe, bool modeloNFCe, int numero) {
  vvnNFe::NotaFiscal& n = nfe.NotasFiscais().Add();
  if (modeloNFCe) {
    PreencherNFCeCompleta(n.NFe());
    n.NFe().infNFeSupl = vvnNFe::TinfNFeSupl();
  } else {
    PreencherNFeCompleta(n.NFe(), 400);
  }
  n.NFe().Ide.tpAmb = dfe::taHomologacao;
  n.NFe().Ide.nNF = numero;
  n.NFe().Ide.cNF = 10000000 + numero;
  return n;
}

// The fixture of the tests that send through a component to two SEFAZ
// stand-ins, one for NF-e and one for NFC-e. The test's SetUp fixes the clock
// and the waits and gives each stand-in its routes before it calls
// `gravarTabelas`: the service tables name the stand-ins' addresses, so they
// can only be written once both listen.
class ComponenteHttpsTest : public ::testing::Test {
 protected:
  // Writes both stand-ins' service tables in the folder and makes an NF-e component.
  void gravarTabelas() {
    tabela = GravarTabelaServicosTeste(tabelaServicosNFe(), pasta.filePath(QStringLiteral("servicos.ini")),
                                       sefaz.endereco());
    tabelaNFCe = GravarTabelaServicosTeste(tabelaServicosNFe(), pasta.filePath(QStringLiteral("servicos-nfce.ini")),
                                           nfce.endereco());
    ASSERT_FALSE(tabela.isEmpty());
    componente(false);
  }
  void TearDown() override {
    nfe.reset();
    app::resetEspera();
    app::setClock({});
  }

  // A fresh component for NF-e or NFC-e, talking to its stand-in.
  void componente(bool modeloNFCe) { nfe = ComponenteHttps(modeloNFCe, modeloNFCe ? tabelaNFCe : tabela, pasta); }
  vvnNFe::NotaFiscal& nova(bool modeloNFCe, int numero) { return NovaNotaHttps(*nfe, modeloNFCe, numero); }

  QTemporaryDir pasta;
  SefazTeste sefaz;
  SefazTeste nfce;
  QString tabela, tabelaNFCe;
  std::unique_ptr<vvnNFe::TVUVeNFe> nfe;
};

}  // namespace kvtest
