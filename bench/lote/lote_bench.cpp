// kv_bench_lote: what an NF-e batch of 50 documents costs from Enviar to
// the saved nfeProc files, against the SEFAZ stand-in over HTTPS on
// 127.0.0.1: signing and validating every document, the send, three receipt
// queries (two answered 105, the third 104 with the 50 protocols), joining
// every protocol and saving every file. The receipt's waits are replaced, so
// the figures are the program's own time, not the authority's. The median
// over the runs is printed in milliseconds per batch and per document, with
// the machine's load. Run by hand (bash bench/run.sh --lote); the tests run
// it once with two documents so it keeps building and authorising, never as
// a timing check.
//
//   kv_bench_lote [--vezes N] [--documentos N]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "SefazTeste.h"
#include "apoio_nfe_completa.h"
#include "apoio_nfe_servicos.h"
#include "bench/Estatistica.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/WebServicesNFe.h"
#include "platform/app/Timers.h"

namespace {

using kvbench::CargaDaMaquina;
using kvbench::Mediana;
using namespace vvnNFe;

QByteArray lerArquivo(const QString& nome) {
  QFile f(nome);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int executar(int vezes, int documentos) {
  app::setEspera([](int) {});
  QTemporaryDir pasta;
  kvtest::SefazTeste sefaz;
  sefaz.autorizacao("/sp/NFeAutorizacao4", "/sp/NFeRetAutorizacao4", "/sp/NFeConsultaProtocolo4");
  kvtest::SefazTeste::CenarioLote cenario;
  cenario.processando = 2;
  const QString tabela = kvtest::GravarTabelaServicosTeste(kvtest::tabelaServicosNFe(),
                                                           pasta.filePath(QStringLiteral("servicos.ini")), sefaz.endereco());
  std::vector<double> tempos;
  int numero = 1;
  for (int v = 0; v < vezes; ++v) {
    sefaz.cenario(cenario);
    auto nfe = dfe::Criar<TVUVeNFe>();
    auto& c = nfe->Configuracoes();
    c.Geral().setSSLLib(dfe::libOpenSSL);
    c.Geral().setModeloDF(moNFe);
    c.Geral().Salvar = false;
    c.Arquivos().setIniServicos(tabela);
    c.Arquivos().setPathSchemas(kvtest::pastaSchemasNFe());
    c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
    c.Arquivos().PathNFe = pasta.filePath(QStringLiteral("docs"));
    c.Arquivos().Salvar = true;
    c.WebServices().setUF(QStringLiteral("SP"));
    c.WebServices().Ambiente = dfe::taHomologacao;
    c.WebServices().setTimeOut(30000);
    c.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
    c.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
    c.Certificados().setDadosPFX(lerArquivo(kvtest::ServidorHttpsLocal::certificadoCliente().pfx));
    c.Certificados().setSenha(kvtest::ServidorHttpsLocal::senhaCliente());
    nfe->SSL().setArquivoCA(kvtest::ServidorHttpsLocal::autoridade().certificado);
    for (int i = 0; i < documentos; ++i) {
      NotaFiscal& n = nfe->NotasFiscais().Add();
      kvtest::PreencherNFeCompleta(n.NFe(), 400);
      n.NFe().Ide.tpAmb = dfe::taHomologacao;
      n.NFe().Ide.nNF = numero;
      n.NFe().Ide.cNF = 10000000 + numero;
      ++numero;
    }
    const int antes = sefaz.consultasRecibo();
    QElapsedTimer t;
    t.start();
    nfe->Enviar(QString::number(v + 1), false);
    tempos.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    if (sefaz.consultasRecibo() - antes != 3) throw std::runtime_error("o recibo não foi consultado três vezes");
    for (int i = 0; i < documentos; ++i) {
      NotaFiscal& n = nfe->NotasFiscais().Items(i);
      if (!n.Confirmada() || !lerArquivo(n.CalcularNomeArquivoCompleto()).contains("<nfeProc"))
        throw std::runtime_error("documento sem nfeProc salvo");
    }
  }
  const double lote = Mediana(tempos);
  std::printf("kv_bench_lote: lote de %d NF-e 4.00, 3 consultas do recibo, %d vezes, carga %s\n", documentos, vezes,
              CargaDaMaquina().toLatin1().constData());
  std::printf("  %-28s %10.3f ms (mediana)\n", "lote inteiro", lote);
  std::printf("  %-28s %10.3f ms (mediana)\n", "por documento", lote / documentos);
  app::resetEspera();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int vezes = 5;
  int documentos = 50;
  const QStringList args = app.arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--vezes") && i + 1 < args.size()) {
      vezes = std::max(1, args[++i].toInt());
    } else if (args[i] == QLatin1String("--documentos") && i + 1 < args.size()) {
      documentos = std::clamp(args[++i].toInt(), 1, 50);
    } else {
      std::fprintf(stderr, "uso: kv_bench_lote [--vezes N] [--documentos N]\n");
      return 2;
    }
  }
  try {
    return executar(vezes, documentos);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kv_bench_lote: %s\n", e.what());
    return 1;
  }
}
