// kv_bench_nfce: what a 30-item NFC-e costs on its road through the NF-e
// component's document set, step by step: filling the model, the first
// generation, signing infNFe (the security facade, OpenSSL, the libxml2
// signer; with the PKCS#12 read again and with it loaded), the QR code with the second generation, the whole Assinar (all of
// these), Validar against nfe_v4.00.xsd and VerificarAssinatura. Each step's
// median over the runs is printed in milliseconds with the machine's load.
// Run by hand (bash bench/run.sh --nfce); the tests run it with --vezes 2 so
// it keeps building and its document keeps validating, never as a timing check.
//
//   kv_bench_nfce [--vezes N]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include "apoio_nfe_assinatura.h"
#include "apoio_nfe_completa.h"
#include "bench/Estatistica.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"

namespace {

using kvbench::CargaDaMaquina;
using kvbench::Mediana;
using namespace vvnNFe;

constexpr int kItens = 30;

void PreencherNFCe30Itens(TNFe& doc) {
  kvtest::PreencherNFCeCompleta(doc);
  doc.infNFeSupl = TinfNFeSupl();
  for (int i = doc.Det.Count(); i < kItens; ++i) {
    TDetCollectionItem& d = kvtest::AdicionarItemSimples(doc);
    d.Prod.cProd = QString::number(100 + i);
  }
  const Currency total = Currency::DeDouble(10.0 * kItens);
  doc.Total.ICMSTot.vProd = total;
  doc.Total.ICMSTot.vNF = total;
  doc.pag.Items(0).vPag = total;
}

std::unique_ptr<TVUVeNFe> Componente(const kvtest::AmbienteAssinaturaNFe& amb, const QString& pasta) {
  auto nfe = dfe::Criar<TVUVeNFe>();
  auto& c = nfe->Configuracoes();
  c.Geral().setSSLLib(dfe::libOpenSSL);
  c.Geral().setModeloDF(moNFCe);
  c.Geral().setIdCSC(QStringLiteral("1"));
  c.Geral().setCSC(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
  c.Arquivos().setIniServicos(kvtest::pastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data")) +
                              QStringLiteral("/servicos_nfce_qrcode_teste.ini"));
  c.Arquivos().setPathSchemas(kvtest::PastaEsquemas());
  c.Arquivos().setPathSalvar(pasta);
  c.Arquivos().Salvar = false;
  c.Certificados().setArquivoPFX(amb.empresa.pfx);
  c.Certificados().setSenha(kvtest::kSenhaCertificadoNFe);
  c.WebServices().setUF(QStringLiteral("SP"));
  c.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzVVN);
  return nfe;
}

double ms(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

int executar(int vezes) {
  kvtest::AmbienteAssinaturaNFe amb;
  QTemporaryDir pasta;
  auto nfe = Componente(amb, pasta.path());
  dfe::TDFeSSL& ssl = nfe->SSL();
  ssl.CarregarCertificado();

  struct Passo {
    const char* nome;
    std::vector<double> t;
  };
  Passo modelo{"modelo (30 itens)", {}}, geracao{"primeira geracao", {}},
      recarga{"assinatura, lendo o PKCS#12", {}}, assinatura{"assinatura do infNFe", {}},
      qrcode{"QR Code e segunda geracao", {}}, assinar{"Assinar inteiro", {}}, validar{"Validar (esquema)", {}},
      verificar{"VerificarAssinatura", {}};
  for (int i = 0; i < vezes; ++i) {
    TNotasFiscais& lista = nfe->NotasFiscais();
    lista.Clear();
    NotaFiscal& n = lista.Add();
    modelo.t.push_back(ms([&] { PreencherNFCe30Itens(n.NFe()); }));
    QString texto;
    geracao.t.push_back(ms([&] { texto = n.GerarXML(); }));
    QString assinado;
    // The verification of the loop before unloads the company certificate
    // (the facade's verifier takes the document's), so the first signing
    // reads the PKCS#12 again; the second one signs with it loaded.
    recarga.t.push_back(ms([&] { assinado = ssl.Assinar(texto, QStringLiteral("NFe"), QStringLiteral("infNFe")); }));
    assinatura.t.push_back(ms([&] { assinado = ssl.Assinar(texto, QStringLiteral("NFe"), QStringLiteral("infNFe")); }));
    n.NFe().signature.LerXML(assinado);
    qrcode.t.push_back(ms([&] {
      TNFe& d = n.NFe();
      d.infNFeSupl.qrCode = nfe->GetURLQRCode(d.Ide.cUF, d.Ide.tpAmb, n.NumID(), d.Dest.CNPJCPF, d.Ide.dEmi,
                                              d.Total.ICMSTot.vNF, d.Total.ICMSTot.vICMS, d.signature.DigestValue,
                                              d.infNFe.Versao);
      d.infNFeSupl.urlChave = nfe->GetURLConsultaNFCe(d.Ide.cUF, d.Ide.tpAmb, d.infNFe.Versao);
      n.GerarXML();
    }));
    // The whole operation on a fresh document of the same content.
    NotaFiscal& m = lista.Add();
    PreencherNFCe30Itens(m.NFe());
    assinar.t.push_back(ms([&] { m.Assinar(); }));
    validar.t.push_back(ms([&] { m.Validar(); }));
    bool ok = false;
    verificar.t.push_back(ms([&] { ok = m.VerificarAssinatura(); }));
    if (!ok) throw std::runtime_error(m.ErroValidacao().toStdString());
    if (m.NFe().Det.Count() != kItens || !m.XMLAssinado().contains(QStringLiteral("<qrCode>")))
      throw std::runtime_error("documento incompleto");
  }
  std::printf("kv_bench_nfce: NFC-e 4.00 de %d itens, %d vezes, carga %s\n", kItens, vezes,
              CargaDaMaquina().toLatin1().constData());
  for (const Passo* p : {&modelo, &geracao, &recarga, &assinatura, &qrcode, &assinar, &validar, &verificar})
    std::printf("  %-28s %8.3f ms (mediana)\n", p->nome, Mediana(p->t));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int vezes = 100;
  const QStringList args = app.arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--vezes") && i + 1 < args.size()) {
      vezes = std::max(1, args[++i].toInt());
    } else {
      std::fprintf(stderr, "uso: kv_bench_nfce [--vezes N]\n");
      return 2;
    }
  }
  try {
    return executar(vezes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kv_bench_nfce: %s\n", e.what());
    return 1;
  }
}
