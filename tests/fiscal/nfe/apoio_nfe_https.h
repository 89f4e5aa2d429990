#pragma once
// The NF-e component of the tests that talk to the SEFAZ stand-in over
// HTTPS: the stand-in's service table, the test schemas, homologation in SP,
// the test client certificate and authority, files saved in a temporary
// folder; and the whole documents they send.
#include <QFile>
#include <QTemporaryDir>

#include "ServidorTlsLocal.h"
#include "apoio_nfe_completa.h"
#include "apoio_nfe_servicos.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"

namespace kvtest {

inline const QString kCSCTesteHttps = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

// A component (a fresh one, or one a form set up) pointed at the stand-in:
// NF-e or NFC-e reading the given service table.
inline void ConfigurarComponenteHttps(vvnNFe::TVUVeNFe& nfe, bool modeloNFCe, const QString& tabela,
                                      const QTemporaryDir& pasta) {
  auto& c = nfe.Configuracoes();
  c.Geral().setSSLLib(dfe::libOpenSSL);
  c.Geral().setModeloDF(modeloNFCe ? vvnNFe::moNFCe : vvnNFe::moNFe);
  c.Geral().setIdCSC(QStringLiteral("1"));
  c.Geral().setCSC(kCSCTesteHttps);
  c.Geral().Salvar = false;
  c.Arquivos().setIniServicos(tabela);
  c.Arquivos().setPathSchemas(pastaSchemasNFe());
  c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
  c.Arquivos().PathNFe = pasta.filePath(QStringLiteral("docs"));
  c.Arquivos().PathEvento = pasta.filePath(QStringLiteral("eventos"));
  c.Arquivos().Salvar = true;
  c.WebServices().setUF(QStringLiteral("SP"));
  c.WebServices().Ambiente = dfe::taHomologacao;
  c.WebServices().setTimeOut(3000);
  c.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
  c.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
  QFile pfx(ServidorHttpsLocal::certificadoCliente().pfx);
  c.Certificados().setDadosPFX(pfx.open(QIODevice::ReadOnly) ? pfx.readAll() : QByteArray());
  c.Certificados().setSenha(ServidorHttpsLocal::senhaCliente());
  nfe.SSL().setArquivoCA(ServidorHttpsLocal::autoridade().certificado);
}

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

}  // namespace kvtest
