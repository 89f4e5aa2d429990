// The service table built into the program, looked up only (nothing is
// sent): every state of both models and both environments finds each web
// service the component asks for at an https address on its own
// authoriser's host, with the path of that service; the contingency and
// national authorisers; the NFC-e QR-code and consultation addresses, which
// stay the state's own even where its web services are another's.
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>

#include "apoio_nfe_servicos.h"
#include "fiscal/dfe/Conversao.h"
#include "fiscal/nfe/VUVeNFe.h"

using namespace vvnNFe;
using kvtest::mensagem;

namespace {

// The ini path set here names a file that is not meant to exist, so the lookups have no services
// file on disk to answer them and must use the built-in table. The caller owns the component; the
// references that the tests take from Configuracoes() are good only while that pointer lives.
std::unique_ptr<TVUVeNFe> ComponenteTabelaEmbutida() {
  auto nfe = dfe::Criar<TVUVeNFe>();
  auto& c = nfe->Configuracoes();
  c.Arquivos().setIniServicos(QStringLiteral("/nao/existe/servicos.ini"));
  c.Arquivos().setPathSchemas(kvtest::pastaSchemasNFe());
  return nfe;
}

// Each service the component asks for, and the end its address path must
// have (without regard to case): a service swapped for another shows here.
struct Servico {
  TLayOut layout;
  // Regular expression searched for in the address path. The leading slash ties it to a whole last
  // segment and the $ to the end: a path ending in /nferetautorizacao4.asmx does not match
  // /nfeautorizacao4, because "ret" stands between the two parts.
  const char* fimDoCaminho;
};
// The optional groups let one pattern serve authorisers that name the same service differently,
// with or without .asmx, "protocolo" or the "nfe" before recepcaoevento. The 4 is not optional, so
// an address ending in another number or in none fails.
const Servico kServicos[] = {
    {LayNfeAutorizacao, R"(/nfeautorizacao4(\.asmx)?$)"},
    {LayNfeRetAutorizacao, R"(/nferetautorizacao4(\.asmx)?$)"},
    {LayNfeConsulta, R"(/nfeconsulta(protocolo)?4(\.asmx)?$)"},
    {LayNfeInutilizacao, R"(/nfeinutilizacao4(\.asmx)?$)"},
    {LayNfeStatusServico, R"(/nfestatusservico4(\.asmx)?$)"},
    {LayNFeEvento, R"(/(nfe)?recepcaoevento4(\.asmx)?$)"},
    {LayNfeCadastro, R"(/cadconsultacadastro4(\.asmx)?$)"},
};

// An authoriser's hosts by environment; the registry query's, when it has
// one (null: it has none).
struct Autorizador {
  const char* producao;
  const char* homologacao;
  // A null here is itself an expectation: the lookup of the registry query must then fail, not
  // merely go unchecked.
  const char* cadastroProducao;
  const char* cadastroHomologacao;
};

// Fallback for each state that has no row in kNFeProprios, except MA. Its registry query lives on
// a host of its own, apart from the one that serves the other services.
const Autorizador kSVRSNFe{"nfe.svrs.rs.gov.br", "nfe-homologacao.svrs.rs.gov.br", "cad.svrs.rs.gov.br",
                           "cad-homologacao.svrs.rs.gov.br"};
const Autorizador kSVAN{"www.sefazvirtual.fazenda.gov.br", "hom.sefazvirtual.fazenda.gov.br", nullptr, nullptr};
const Autorizador kSVRSNFCe{"nfce.svrs.rs.gov.br", "nfce-homologacao.svrs.rs.gov.br", nullptr, nullptr};

// Only states with hosts of their own have a row. A state left out is not an error: AutorizadorNFe
// then gives it a shared authoriser, so removing a row changes what is expected of that state
// instead of skipping it.
const std::map<QString, Autorizador> kNFeProprios = {
    {QStringLiteral("AM"), {"nfe.sefaz.am.gov.br", "homnfe.sefaz.am.gov.br", nullptr, nullptr}},
    {QStringLiteral("BA"),
     {"nfe.sefaz.ba.gov.br", "hnfe.sefaz.ba.gov.br", "nfe.sefaz.ba.gov.br", "hnfe.sefaz.ba.gov.br"}},
    {QStringLiteral("GO"),
     {"nfe.sefaz.go.gov.br", "homolog.sefaz.go.gov.br", "nfe.sefaz.go.gov.br", "homolog.sefaz.go.gov.br"}},
    {QStringLiteral("MG"),
     {"nfe.fazenda.mg.gov.br", "hnfe.fazenda.mg.gov.br", "nfe.fazenda.mg.gov.br", "hnfe.fazenda.mg.gov.br"}},
    {QStringLiteral("MS"),
     {"nfe.sefaz.ms.gov.br", "hom.nfe.sefaz.ms.gov.br", "nfe.sefaz.ms.gov.br", "hom.nfe.sefaz.ms.gov.br"}},
    {QStringLiteral("MT"),
     {"nfe.sefaz.mt.gov.br", "homologacao.sefaz.mt.gov.br", "nfe.sefaz.mt.gov.br", "homologacao.sefaz.mt.gov.br"}},
    {QStringLiteral("PE"), {"nfe.sefaz.pe.gov.br", "nfehomolog.sefaz.pe.gov.br", nullptr, nullptr}},
    {QStringLiteral("PR"),
     {"nfe.sefa.pr.gov.br", "homologacao.nfe.sefa.pr.gov.br", "nfe.sefa.pr.gov.br", "homologacao.nfe.sefa.pr.gov.br"}},
    {QStringLiteral("RS"),
     {"nfe.sefazrs.rs.gov.br", "nfe-homologacao.sefazrs.rs.gov.br", "cad.sefazrs.rs.gov.br", "cad.sefazrs.rs.gov.br"}},
    {QStringLiteral("SP"), {"nfe.fazenda.sp.gov.br", "homologacao.nfe.fazenda.sp.gov.br", "nfe.fazenda.sp.gov.br",
                            "homologacao.nfe.fazenda.sp.gov.br"}},
};

// The NFC-e authorisers; the registry query of an NFC-e goes where the
// state's NF-e one goes.
const std::map<QString, Autorizador> kNFCeProprios = {
    {QStringLiteral("AM"), {"nfce.sefaz.am.gov.br", "homnfce.sefaz.am.gov.br", nullptr, nullptr}},
    {QStringLiteral("GO"), {"nfe.sefaz.go.gov.br", "homolog.sefaz.go.gov.br", nullptr, nullptr}},
    {QStringLiteral("MG"), {"nfce.fazenda.mg.gov.br", "hnfce.fazenda.mg.gov.br", nullptr, nullptr}},
    {QStringLiteral("MS"), {"nfce.sefaz.ms.gov.br", "hom.nfce.sefaz.ms.gov.br", nullptr, nullptr}},
    {QStringLiteral("MT"), {"nfce.sefaz.mt.gov.br", "homologacao.sefaz.mt.gov.br", nullptr, nullptr}},
    {QStringLiteral("PR"), {"nfce.sefa.pr.gov.br", "homologacao.nfce.sefa.pr.gov.br", nullptr, nullptr}},
    {QStringLiteral("RS"), {"nfce.sefazrs.rs.gov.br", "nfce-homologacao.sefazrs.rs.gov.br", nullptr, nullptr}},
    {QStringLiteral("SP"), {"nfce.fazenda.sp.gov.br", "homologacao.nfce.fazenda.sp.gov.br", nullptr, nullptr}},
};

// The 27 states drive the service test, and their number is compared with the rows of the QR-code
// test below. A state added here needs a row there too, or that test stops at its size check.
const char* const kEstados[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// The reference returned points at constants of this file, so it stays good for the whole run.
// "SP" gives its own row, "MA" gives kSVAN and "AC", which has no row, gives kSVRSNFe.
const Autorizador& AutorizadorNFe(const QString& uf) {
  const auto proprio = kNFeProprios.find(uf);
  if (proprio != kNFeProprios.end()) return proprio->second;
  return uf == QLatin1String("MA") ? kSVAN : kSVRSNFe;
}

// Returned by value because the two registry hosts are overwritten on a copy, leaving the shared
// constants untouched. BA shows the mix: it has no NFC-e row, so its services are expected at
// nfce.svrs.rs.gov.br, while its registry query is expected at nfe.sefaz.ba.gov.br. For AM the
// NF-e row holds null, and the null carries over.
Autorizador AutorizadorNFCe(const QString& uf) {
  const auto proprio = kNFCeProprios.find(uf);
  Autorizador a = proprio != kNFCeProprios.end() ? proprio->second : kSVRSNFCe;
  a.cadastroProducao = AutorizadorNFe(uf).cadastroProducao;
  a.cadastroHomologacao = AutorizadorNFe(uf).cadastroHomologacao;
  return a;
}

// The address must be https on the host given, its path ending as the service's.
void ConferirEndereco(const QString& url, const char* host, const Servico& s) {
  // An address written without its scheme would parse as a bare path with an empty host, and so
  // fail both of the next two checks. QUrl gives the host in lower case, so the hosts in the
  // tables have to be in lower case as well.
  const QUrl u(url);
  EXPECT_EQ(u.scheme().toStdString(), "https") << url.toStdString();
  EXPECT_EQ(u.host().toStdString(), host) << url.toStdString();
  // path() leaves the query out, so a trailing "?wsdl" would go unnoticed by the pattern below
  // without this check.
  EXPECT_TRUE(u.query().isEmpty()) << url.toStdString();
  const QRegularExpression fim(QString::fromLatin1(s.fimDoCaminho), QRegularExpression::CaseInsensitiveOption);
  EXPECT_TRUE(fim.match(u.path()).hasMatch()) << url.toStdString();
}

// One component serves all the combinations, and its settings persist between lookups, so the
// model, state and environment are each set before the services are read. With CE left out of the
// NFC-e round this makes 53 state and model pairs, times 2 environments and 7 services: 742
// lookups.
TEST(TabelaServicosEmbutida, CadaEstadoAchaCadaServicoNoHostDoSeuAutorizador) {
  auto nfe = ComponenteTabelaEmbutida();
  auto& c = nfe->Configuracoes();
  for (const TvvnModeloDF modelo : {moNFe, moNFCe}) {
    c.Geral().setModeloDF(modelo);
    for (const char* estado : kEstados) {
      const QString uf = QString::fromLatin1(estado);
      // CE's own NFC-e web services are not in the table yet.
      if (modelo == moNFCe && uf == QLatin1String("CE")) continue;
      // The expected hosts come from the tables of this file alone, never from the component, so a
      // wrong entry in the built-in table cannot confirm itself.
      const Autorizador a = modelo == moNFe ? AutorizadorNFe(uf) : AutorizadorNFCe(uf);
      c.WebServices().setUF(uf);
      for (const dfe::TvvnTipoAmbiente amb : {dfe::taProducao, dfe::taHomologacao}) {
        c.WebServices().Ambiente = amb;
        const bool producao = amb == dfe::taProducao;
        for (const Servico& s : kServicos) {
          const bool cadastro = s.layout == LayNfeCadastro;
          // The registry query is the one service that may live on another host. For RS in
          // production it is expected at cad.sefazrs.rs.gov.br, while the other six are expected
          // at nfe.sefazrs.rs.gov.br.
          const char* host = cadastro ? (producao ? a.cadastroProducao : a.cadastroHomologacao)
                                      : (producao ? a.producao : a.homologacao);
          SCOPED_TRACE(ModeloDFToPrefixo(modelo).toStdString() + " " + estado + (producao ? " P " : " H ") +
                       LayOutToServico(s.layout).toStdString());
          // Both variables start afresh for each service, so an address left by the previous
          // lookup cannot pass for this one's.
          double versao = 0;
          QString url;
          // Here the lookup has to end in an error text. The continue also keeps the null away
          // from ConferirEndereco.
          if (!host) {
            EXPECT_NE(mensagem([&] { nfe->LerServicoDeParams(s.layout, versao, url); }), QString());
            continue;
          }
          nfe->LerServicoDeParams(s.layout, versao, url);
          ConferirEndereco(url, host, s);
        }
      }
    }
  }
}

// Contingency emission goes to SVC-AN or SVC-RS whatever the state; neither
// takes a number-range voiding, which stays with the state's own service.
TEST(TabelaServicosEmbutida, ContingenciaEAmbienteNacional) {
  struct Caso {
    dfe::TvvnTipoEmissao forma;
    const char* secao;
    const char* producao;
    const char* homologacao;
  };
  const Caso casos[] = {
      {dfe::teSVCAN, "SVC-AN", "www.svc.fazenda.gov.br", "hom.svc.fazenda.gov.br"},
      {dfe::teSVCRS, "SVC-RS", "nfe.svrs.rs.gov.br", "nfe-homologacao.svrs.rs.gov.br"},
  };
  auto nfe = ComponenteTabelaEmbutida();
  auto& c = nfe->Configuracoes();
  // PR has hosts of its own in both tables, so a lookup that ignored the contingency form would
  // give a PR host and fail against the SVC ones.
  c.WebServices().setUF(QStringLiteral("PR"));
  for (const Caso& k : casos) {
    c.Geral().FormaEmissao = k.forma;
    for (const dfe::TvvnTipoAmbiente amb : {dfe::taProducao, dfe::taHomologacao}) {
      c.WebServices().Ambiente = amb;
      const bool producao = amb == dfe::taProducao;
      for (const Servico& s : kServicos) {
        SCOPED_TRACE(std::string(k.secao) + (producao ? " P " : " H ") + LayOutToServico(s.layout).toStdString());
        double versao = 0;
        QString url;
        // The start of the message is compared, not just its presence, so a failure for some other
        // reason does not count as the expected one.
        if (s.layout == LayNfeInutilizacao || s.layout == LayNfeCadastro) {
          EXPECT_TRUE(mensagem([&] { nfe->LerServicoDeParams(s.layout, versao, url); })
                          .startsWith(QStringLiteral("URL para o serviço")));
          continue;
        }
        nfe->LerServicoDeParams(s.layout, versao, url);
        ConferirEndereco(url, producao ? k.producao : k.homologacao, s);
      }
    }
  }

  // The national environment: its events and the distribution of documents.
  const struct {
    dfe::TvvnTipoAmbiente ambiente;
    const char* servico;
    const char* host;
    const char* fim;
  } nacional[] = {
      {dfe::taProducao, "RecepcaoEvento", "www.nfe.fazenda.gov.br", R"(/nferecepcaoevento4\.asmx$)"},
      {dfe::taHomologacao, "RecepcaoEvento", "hom1.nfe.fazenda.gov.br", R"(/nferecepcaoevento4\.asmx$)"},
      {dfe::taProducao, "NFeDistribuicaoDFe", "www1.nfe.fazenda.gov.br", R"(/nfedistribuicaodfe\.asmx$)"},
      {dfe::taHomologacao, "NFeDistribuicaoDFe", "hom1.nfe.fazenda.gov.br", R"(/nfedistribuicaodfe\.asmx$)"},
  };
  for (const auto& n : nacional) {
    SCOPED_TRACE(n.host);
    double versao = 4.0;
    QString url;
    // The qualified name calls the base class's overload directly. Document, section, environment
    // and service go in as arguments, so the PR state and the contingency form left set by the
    // loop above are not what selects the section "AN".
    nfe->dfe::TVUVeDFe::LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("AN"), n.ambiente,
                                            QString::fromLatin1(n.servico), versao, url);
    // ConferirEndereco reads only the pattern of the Servico, so the layout given here has no
    // effect, even on the distribution rows.
    ConferirEndereco(url, n.host, Servico{LayNFeEventoAN, n.fim});
  }
}

// The QR code and the consultation address are the state's, next to the
// "Usar" of a state whose web services are SVRS's. Null: not in the table.
TEST(TabelaServicosEmbutida, QRCodeEConsultaDaNFCeSaoDoEstado) {
  struct Caso {
    const char* uf;
    const char* qrProducao;
    const char* qrHomologacao;
    const char* consultaProducao;
    const char* consultaHomologacao;
  };
  // The four addresses of a row are independent of each other: BA has both QR codes but no
  // consultation address for homologação, and RR has none of the four. CE has a full row here
  // although its NFC-e web services are skipped in the first test.
  const Caso casos[] = {
      {"AC", "www.sefaznet.ac.gov.br", "www.hml.sefaznet.ac.gov.br", "www.sefaznet.ac.gov.br",
       "www.hml.sefaznet.ac.gov.br"},
      {"AL", "nfce.sefaz.al.gov.br", "nfce.sefaz.al.gov.br", "www.sefaz.al.gov.br", "www.sefaz.al.gov.br"},
      {"AP", "www.sefaz.ap.gov.br", "www.sefaz.ap.gov.br", "www.sefaz.ap.gov.br", "www.sefaz.ap.gov.br"},
      {"AM", "sistemas.sefaz.am.gov.br", "homnfce.sefaz.am.gov.br", "www.sefaz.am.gov.br", "www.sefaz.am.gov.br"},
      {"BA", "nfe.sefaz.ba.gov.br", "hnfe.sefaz.ba.gov.br", "www.sefaz.ba.gov.br", nullptr},
      {"CE", "nfce.sefaz.ce.gov.br", "nfceh.sefaz.ce.gov.br", "www.sefaz.ce.gov.br", "www.sefaz.ce.gov.br"},
      {"DF", "www.fazenda.df.gov.br", "www.fazenda.df.gov.br", "www.fazenda.df.gov.br", "www.fazenda.df.gov.br"},
      {"ES", "app.sefaz.es.gov.br", "homologacao.sefaz.es.gov.br", "www.sefaz.es.gov.br", "www.sefaz.es.gov.br"},
      {"GO", "nfe.sefaz.go.gov.br", "homolog.sefaz.go.gov.br", "www.sefaz.go.gov.br", "www.sefaz.go.gov.br"},
      {"MA", "www.nfce.sefaz.ma.gov.br", "www.hom.nfce.sefaz.ma.gov.br", "www.sefaz.ma.gov.br", "www.sefaz.ma.gov.br"},
      {"MG", "portalsped.fazenda.mg.gov.br", "portalsped.fazenda.mg.gov.br", nullptr, nullptr},
      {"MS", "www.dfe.ms.gov.br", "www.dfe.ms.gov.br", "www.dfe.ms.gov.br", "www.dfe.ms.gov.br"},
      {"MT", "www.sefaz.mt.gov.br", "homologacao.sefaz.mt.gov.br", "www.sefaz.mt.gov.br",
       "homologacao.sefaz.mt.gov.br"},
      {"PA", "appnfc.sefa.pa.gov.br", "appnfc.sefa.pa.gov.br", "www.sefa.pa.gov.br", "www.sefa.pa.gov.br"},
      {"PB", "www.sefaz.pb.gov.br", "www.sefaz.pb.gov.br", nullptr, nullptr},
      {"PE", "nfce.sefaz.pe.gov.br", nullptr, "nfce.sefaz.pe.gov.br", nullptr},
      {"PI", "www.sefaz.pi.gov.br", "www.sefaz.pi.gov.br", "www.sefaz.pi.gov.br", "www.sefaz.pi.gov.br"},
      {"PR", "www.fazenda.pr.gov.br", "www.fazenda.pr.gov.br", "www.fazenda.pr.gov.br", "www.fazenda.pr.gov.br"},
      {"RJ", "www4.fazenda.rj.gov.br", "www4.fazenda.rj.gov.br", "www.fazenda.rj.gov.br", "www.fazenda.rj.gov.br"},
      {"RN", "nfce.set.rn.gov.br", "hom.nfce.set.rn.gov.br", "www.set.rn.gov.br", "www.set.rn.gov.br"},
      {"RO", "www.nfce.sefin.ro.gov.br", "www.nfce.sefin.ro.gov.br", "www.sefin.ro.gov.br", "www.sefin.ro.gov.br"},
      {"RR", nullptr, nullptr, nullptr, nullptr},
      {"RS", "www.sefaz.rs.gov.br", "www.sefaz.rs.gov.br", "www.sefaz.rs.gov.br", "www.sefaz.rs.gov.br"},
      {"SC", "sat.sef.sc.gov.br", "hom.sat.sef.sc.gov.br", "sat.sef.sc.gov.br", "hom.sat.sef.sc.gov.br"},
      {"SE", "www.nfce.se.gov.br", "www.hom.nfe.se.gov.br", "www.nfce.se.gov.br", "www.hom.nfe.se.gov.br"},
      {"SP", "www.nfce.fazenda.sp.gov.br", "www.homologacao.nfce.fazenda.sp.gov.br", "www.nfce.fazenda.sp.gov.br",
       "www.homologacao.nfce.fazenda.sp.gov.br"},
      {"TO", "www.sefaz.to.gov.br", nullptr, "www.sefaz.to.gov.br", nullptr},
  };
  // The consultation address may be written without its scheme, as the
  // states publish it; its host is what comes before the first '/'.
  auto host = [](const QString& endereco) {
    const QUrl u(endereco.contains(QLatin1String("://")) ? endereco : QStringLiteral("http://") + endereco);
    return u.host();
  };
  auto nfe = ComponenteTabelaEmbutida();
  nfe->Configuracoes().Geral().setModeloDF(moNFCe);
  nfe->Configuracoes().Geral().VersaoQRCode = veqr200;
  // A row dropped from casos would otherwise leave a state untested without any failure.
  ASSERT_EQ(std::size(casos), std::size(kEstados));
  for (const Caso& k : casos) {
    const QString uf = QString::fromLatin1(k.uf);
    // The two lookups name the state differently: LerURLDeParams takes the letters,
    // GetURLConsultaNFCe the numeric code.
    const int cUF = dfe::SiglaUFToCodigoUF(uf);
    for (const dfe::TvvnTipoAmbiente amb : {dfe::taProducao, dfe::taHomologacao}) {
      const bool producao = amb == dfe::taProducao;
      SCOPED_TRACE(std::string(k.uf) + (producao ? " P" : " H"));
      const char* qr = producao ? k.qrProducao : k.qrHomologacao;
      const char* consulta = producao ? k.consultaProducao : k.consultaHomologacao;
      // Kept as a lambda because it is used in two ways: called directly where an address is
      // expected, and handed to mensagem where an error is. It captures uf and amb by reference,
      // so it belongs to this pass of the loop only.
      auto lerQR = [&] {
        return nfe->LerURLDeParams(QStringLiteral("NFCe"), uf, amb, QStringLiteral("URL-QRCode"), 2.0);
      };
      if (qr) {
        const QString url = lerQR();
        const QString esquema = QUrl(url).scheme();
        // Unlike the web services, a QR-code address may be plain http, but it must carry its
        // scheme. The check comes first because host() would supply a missing one and hide the
        // lack.
        EXPECT_TRUE(esquema == QLatin1String("http") || esquema == QLatin1String("https")) << url.toStdString();
        EXPECT_EQ(host(url).toStdString(), qr) << url.toStdString();
      } else {
        EXPECT_NE(mensagem(lerQR), QString());
      }
      if (consulta) {
        const QString url = nfe->GetURLConsultaNFCe(cUF, amb, 4.0);
        EXPECT_EQ(host(url).toStdString(), consulta) << url.toStdString();
        // This match respects case and runs to the end of the address: /consulta and /consultanfce
        // pass, while /Consulta, a trailing slash or a query fails.
        EXPECT_TRUE(url.contains(QRegularExpression(QStringLiteral("/consulta(nfce)?$")))) << url.toStdString();
      } else {
        EXPECT_NE(mensagem([&] { nfe->GetURLConsultaNFCe(cUF, amb, 4.0); }), QString());
      }
    }
  }
}

}  // namespace
