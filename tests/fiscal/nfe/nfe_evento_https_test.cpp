// The event sending service over HTTPS against the SEFAZ stand-in: the
// cancellation of an authorised NFC-e (query, then event), the routing by
// the first event, the schema refusals before sending, each result matched
// to its own event, the distribution files, the batch's completion from the
// loaded documents, and the mail and printout of the events.
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "../dfe/DuplosFiscais.h"
#include "SefazTeste.h"
#include "apoio_impressao_danfe.h"
#include "apoio_nfe_completa.h"
#include "apoio_nfe_https.h"
#include "apoio_nfe_servicos.h"
#include "apoio_nfe_w.h"
#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/nfe/EnvEvento.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/WebServicesNFe.h"
#include "platform/app/Timers.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Cp1252.h"

using namespace vvnNFe;
using kvtest::mensagem;
using kvtest::SefazTeste;

namespace {

// Digits 6 to 19 hold the CNPJ (11222333000181) and digits 20 and 21 the model (55). The helpers
// below cut the key at these positions, so a replacement must keep the 44-digit layout and a
// matching check digit.
const QString kChave = QStringLiteral("35241211222333000181550010000012341000012346");
const QString kChaveOutra = QStringLiteral("35241211222333000181550010000012351000012351");
// The "&" is deliberate: it makes the tests prove that the text is escaped on the way out and
// stays escaped in the distribution file.
const QString kJust = QStringLiteral("Venda desfeita & refeita pelo cliente");

// A file that cannot be opened gives the same empty bytes as an empty file, so compare the result
// with content known not to be empty.
QByteArray lerArquivo(const QString& nome) {
  QFile f(nome);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Searches the subfolders too, and in no promised order, so callers should rely on the number of
// files found and not on their positions.
QStringList arquivosEm(const QString& pasta, const QString& filtro) {
  QStringList r;
  QDirIterator it(pasta, {filtro}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) r << it.next();
  return r;
}

// The key with another model, its check digit computed again.
QString ChaveModelo(const QString& chave, const QString& modelo) {
  // Keeps 43 digits, dropping the old check digit, because changing the model makes that digit
  // stale. For kChave, "55" at position 20 becomes "65" and the new digit is computed over the
  // changed text.
  QString c = chave.left(43);
  c.replace(20, 2, modelo);
  int dv = 0;
  dfe::CalcularDigitoChave(c, dv);
  return c + QString::number(dv);
}

// Cuts each signed event out of the batch exactly as it was sent, since reformatting could break
// its signature. The match is lazy, so two events do not merge into one, and the space or ">"
// after the name keeps longer element names out.
QStringList EventosDe(const QString& envio) {
  static const QRegularExpression re(QStringLiteral("<evento[ >].*?</evento>"),
                                     QRegularExpression::DotMatchesEverythingOption);
  QStringList r;
  auto it = re.globalMatch(envio);
  while (it.hasNext()) r << it.next().captured(0);
  return r;
}

// Checks the signature over the infEvento element against the certificate of the local test
// authority. An empty text means that it verified.
QString xmlsecErros(const QString& xml) {
  return kvtest::ErrosXmlsec(xml, QStringLiteral("infEvento"), kvtest::ServidorHttpsLocal::autoridade().certificado);
}

class EventoHttps : public kvtest::ComponenteHttpsTest {
 protected:
  void SetUp() override {
    // The clock is fixed at 10:00:00, one minute after the 09:59:00 that most events carry, so
    // results do not depend on the day the tests run. Waits return at once.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); });
    app::setEspera([](int) {});
    sefaz.autorizacao("/sp/NFeAutorizacao4", "/sp/NFeRetAutorizacao4", "/sp/NFeConsultaProtocolo4");
    for (const char* p : {"/sp/NFeRecepcaoEvento4", "/an/NFeRecepcaoEvento4", "/svrs/NFeRecepcaoEvento4",
                          "/svc-an/NFeRecepcaoEvento4", "/svc-rs/NFeRecepcaoEvento4"})
      sefaz.evento(p);
    nfce.autorizacao("/sp-nfce/NFeAutorizacao4", "/sp-nfce/NFeRetAutorizacao4", "/sp-nfce/NFeConsultaProtocolo4");
    nfce.evento("/sp-nfce/NFeRecepcaoEvento4");
    nfce.evento("/sp-nfce/EventoEPEC");
    gravarTabelas();
  }

  // An event of the batch with the details its type needs to pass the schemas.
  TInfEvento& evento(dfe::TvvnTpEvento tipo, const QString& chave = kChave, int seq = 1) {
    // Appends to the batch and never clears it. A test that reuses the same component for several
    // cases has to clear the list itself.
    TInfEvento& e = nfe->EventoNFe().Evento().New().InfEvento;
    e.tpEvento = tipo;
    e.chNFe = chave;
    // Taken from the key so that the two agree: kChave gives 11222333000181.
    e.CNPJ = chave.mid(6, 14);
    e.nSeqEvento = seq;
    e.dhEvento = dfe::DataHora(2026, 12, 19, 9, 59, 0);
    // Only cancellations and correction letters get details here. Events of other types leave with
    // their details empty and may be refused by their schemas.
    switch (tipo) {
      case dfe::teCancelamento:
        e.detEvento.nProt = QStringLiteral("135260000000001");
        e.detEvento.xJust = kJust;
        break;
      case dfe::teCCe: e.detEvento.xCorrecao = QStringLiteral("Endereco do destinatario: Rua das Flores, 120"); break;
      default: break;
    }
    return e;
  }

  static QString caminhoDe(const kvtest::PedidoHttps& p) { return QString::fromUtf8(p.caminho); }
};

// Runs the whole path on one document: authorise, query the protocol, send the event, then check
// the batch sent, the result stored on the event and the file on disk.
TEST_F(EventoHttps, CancelamentoDeNFCeAutorizadaConsultaEnviaEGuardaOProcEvento) {
  componente(true);
  NotaFiscal& n = nova(true, 701);
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("1"), false));
  ASSERT_EQ(n.cStat(), 100);

  ASSERT_TRUE(nfe->Cancelamento(kJust, 77));
  const auto pedidos = nfce.pedidos();
  // Request 0 is the authorisation, 1 the query made by the cancellation and 2 the event itself.
  // The assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(caminhoDe(pedidos[1]), QStringLiteral("/sp-nfce/NFeConsultaProtocolo4"));
  EXPECT_EQ(caminhoDe(pedidos[2]), QStringLiteral("/sp-nfce/NFeRecepcaoEvento4"));
  EXPECT_EQ(SefazTeste::acao(pedidos[2]), "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4/nfeRecepcaoEvento");

  const QString envio = QString::fromUtf8(nfce.ultimoEvento());
  EXPECT_TRUE(envio.contains(QStringLiteral("<idLote>77</idLote>")));
  // The batch must satisfy both the general envelope and the one specific to cancellations, each
  // checked through two separate validating helpers.
  for (const char* esquema : {"envEvento_v1.00.xsd", "envEventoCancNFe_v1.00.xsd"}) {
    EXPECT_EQ(kvtest::ErrosEsquema(envio, QString::fromLatin1(esquema)), QStringList()) << esquema;
    EXPECT_EQ(kvtest::ErrosXmllint(envio, QString::fromLatin1(esquema)), QString()) << esquema;
  }
  const QStringList eventos = EventosDe(envio);
  ASSERT_EQ(eventos.size(), 1);
  EXPECT_EQ(xmlsecErros(eventos[0]), QString());

  ASSERT_EQ(nfe->EventoNFe().Evento().Count(), 1);
  const TInfEventoCollectionItem& item = nfe->EventoNFe().Evento().Items(0);
  // The identifier is "ID", the type 110111, the 44-digit key and the sequence in two digits, so
  // sequence 1 ends in "01".
  EXPECT_EQ(item.InfEvento.id, QStringLiteral("ID110111") + n.NumID() + QStringLiteral("01"));
  // The caller gave only a justification and a batch number; the protocol on the event has to be
  // the one of the authorised document.
  EXPECT_EQ(item.InfEvento.detEvento.nProt, n.NFe().procNFe.nProt);
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.RetInfEvento.xMotivo, QStringLiteral("Evento registrado e vinculado a NF-e"));
  EXPECT_FALSE(item.RetInfEvento.nProt.isEmpty());

  // The distribution text: valid, its signature intact, the "&" of the
  // justification still escaped, saved under the identifier's digits.
  const QString proc = QString::fromUtf8(item.RetInfEvento.XML);
  EXPECT_TRUE(proc.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\"")));
  EXPECT_EQ(kvtest::ErrosEsquema(proc, QStringLiteral("procEventoNFe_v1.00.xsd")), QStringList());
  EXPECT_EQ(kvtest::ErrosXmllint(proc, QStringLiteral("procEventoNFe_v1.00.xsd")), QString());
  EXPECT_EQ(xmlsecErros(proc), QString());
  EXPECT_TRUE(proc.contains(QStringLiteral("Venda desfeita &amp; refeita pelo cliente")));
  const QString arquivo = item.RetInfEvento.NomeArquivo;
  EXPECT_TRUE(arquivo.startsWith(pasta.filePath(QStringLiteral("eventos"))));
  EXPECT_TRUE(arquivo.endsWith(QStringLiteral("/110111") + n.NumID() + QStringLiteral("01-procEventoNFe.xml")));
  // The file must hold the same bytes as the text kept in memory, since a rewritten copy could
  // lose its signature.
  EXPECT_EQ(lerArquivo(arquivo), item.RetInfEvento.XML);
  // The result is held in two places, on the event and in the service's parsed answer, and both
  // must name the same file.
  ASSERT_EQ(nfe->WebServices().EnvEvento().EventoRetorno().retEvento.Count(), 1);
  EXPECT_EQ(nfe->WebServices().EnvEvento().EventoRetorno().retEvento.Items(0).RetInfEvento.NomeArquivo, arquivo);
  EXPECT_EQ(nfe->EventoNFe().idLote, 77);
}

// Each case sends a batch whose first event has the type under test and whose second is a
// cancellation. Address, layout and version must follow the first.
TEST_F(EventoHttps, OPrimeiroEventoEscolheOAutorizador) {
  struct Caso {
    const char* nome;
    dfe::TvvnTpEvento tipo;
    dfe::TvvnTipoEmissao forma;
    bool nfceSP;
    const char* caminho;
    TLayOut layout;
  };
  // For cancellations the emission form moves the address to SVC-AN or SVC-RS. In the other rows
  // the form is normal and the type of event decides, with the recipient's manifestation going to
  // AN and the delivery failure to SVRS.
  const Caso casos[] = {
      {"cancelamento no estado", dfe::teCancelamento, dfe::teNormal, false, "/sp/NFeRecepcaoEvento4", LayNFeEvento},
      {"cancelamento em SVC-AN", dfe::teCancelamento, dfe::teSVCAN, false, "/svc-an/NFeRecepcaoEvento4", LayNFeEvento},
      {"cancelamento em SVC-RS", dfe::teCancelamento, dfe::teSVCRS, false, "/svc-rs/NFeRecepcaoEvento4", LayNFeEvento},
      {"carta de correção no estado", dfe::teCCe, dfe::teNormal, false, "/sp/NFeRecepcaoEvento4", LayNFeEvento},
      {"manifestação no AN", dfe::teManifDestConfirmacao, dfe::teNormal, false, "/an/NFeRecepcaoEvento4",
       LayNFeEventoAN},
      {"ator interessado no AN", dfe::teAtorInteressadoNFe, dfe::teNormal, false, "/an/NFeRecepcaoEvento4",
       LayNFeEventoAN},
      {"insucesso na SVRS", dfe::teInsucessoEntregaNFe, dfe::teNormal, false, "/svrs/NFeRecepcaoEvento4", LayNFeEvento},
      {"cancelamento do insucesso na SVRS", dfe::teCancInsucessoEntregaNFe, dfe::teNormal, false,
       "/svrs/NFeRecepcaoEvento4", LayNFeEvento},
      {"conciliação na SVRS", dfe::teConcFinanceira, dfe::teNormal, false, "/svrs/NFeRecepcaoEvento4", LayNFeEvento},
      {"EPEC da NFC-e de SP", dfe::teEPECNFe, dfe::teNormal, true, "/sp-nfce/EventoEPEC", LayNFCeEPEC},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    componente(c.nfceSP);
    // Set after componente, which prepares the component for the case, so that the form is in
    // place before the event is sent.
    nfe->Configuracoes().Geral().FormaEmissao = c.forma;
    // The NFC-e case needs a key of model 65, so kChave is rewritten with a fresh check digit; the
    // other cases use it as it is.
    evento(c.tipo, c.nfceSP ? ChaveModelo(kChave, QStringLiteral("65")) : kChave);
    // Another type after the first changes nothing of the choice.
    evento(dfe::teCancelamento, kChaveOutra);
    try {
      nfe->EnviarEvento(1);
    } catch (const std::exception&) {
      // Only the choice is looked at here; the details of some types are
      // not complete enough for their schemas.
    }
    // Read from the service after the call, whether or not it threw: address, layout and version
    // must already be settled when a schema refuses the event.
    const TNFeEnvEvento& env = nfe->WebServices().EnvEvento();
    // Only the end of the address is compared, because what comes before the path belongs to the
    // local server.
    EXPECT_TRUE(env.URL().endsWith(QString::fromLatin1(c.caminho))) << env.URL().toStdString();
    EXPECT_EQ(env.Layout(), c.layout);
    EXPECT_EQ(env.VersaoServico(), QStringLiteral("1.00"));
  }
}

// Each case breaks one thing in an otherwise acceptable cancellation, except the last, whose type
// has no schema at all. The start of the message tells which check refused it.
TEST_F(EventoHttps, FalhasDeEsquemaAntesDeEnviar) {
  struct Caso {
    const char* nome;
    dfe::TvvnTpEvento tipo;
    const char* chave;
    const char* nProt;
    const char* xJust;
    const char* inicio;
  };
  // The key belongs to the event's message and the protocol and justification to its details,
  // hence the two prefixes. The short key has 39 digits but still contains a whole CNPJ, and the
  // short protocol has 4 digits where the others have 15.
  const Caso casos[] = {
      {"chave curta", dfe::teCancelamento, "352412112223330001815500100000123410000", "135260000000001", "Venda desfeita pelo cliente",
       "Falha na validação da Mensagem do Evento: "},
      {"protocolo curto", dfe::teCancelamento, "35241211222333000181550010000012341000012346", "1352", "Venda desfeita pelo cliente",
       "Falha na validação dos dados do Evento: "},
      {"justificativa vazia", dfe::teCancelamento, "35241211222333000181550010000012341000012346", "135260000000001", "",
       "Falha na validação dos dados do Evento: "},
      {"tipo sem esquema", dfe::teEncerramento, "35241211222333000181550010000012341000012346", "", "",
       "Falha na validação da Mensagem do Evento: Schema do Evento não foi definido"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The component is shared by all the cases, so an event left from the previous one would be
    // checked first and hide the result of this one.
    nfe->EventoNFe().Evento().Clear();
    TInfEvento& e = evento(c.tipo, QString::fromLatin1(c.chave));
    // Replaces the valid details that evento fills in for a cancellation.
    e.detEvento.nProt = QString::fromLatin1(c.nProt);
    e.detEvento.xJust = QString::fromLatin1(c.xJust);
    const QString msg = mensagem([&] { nfe->EnviarEvento(1); });
    EXPECT_TRUE(msg.startsWith(QString::fromUtf8(c.inicio))) << msg.toStdString();
  }
  // Counted once after all the cases: none of them may reach the network.
  EXPECT_EQ(sefaz.pedidos().size(), 0u);
}

// Status 489 refuses the batch as a whole, so there are no results to hand out. The reason becomes
// the error text and the events stay untouched.
TEST_F(EventoHttps, LoteNaoProcessadoDeixaOsEventosComoEstavam) {
  SefazTeste::CenarioEvento c;
  c.cStatLote = 489;
  sefaz.cenarioEvento(c);
  evento(dfe::teCancelamento);
  EXPECT_EQ(mensagem([&] { nfe->EnviarEvento(3); }), QStringLiteral("Rejeição: motivo 489"));
  const TNFeEnvEvento& env = nfe->WebServices().EnvEvento();
  EXPECT_EQ(env.cStat(), 489);
  EXPECT_EQ(env.Msg(), QStringLiteral("Rejeição: motivo 489"));
  // Compared with a newly made result, so any field filled in by mistake fails the test.
  EXPECT_EQ(nfe->EventoNFe().Evento().Items(0).RetInfEvento, TRetInfEvento());
}

// Two events on one key: each takes its own result, whatever the answer's
// order and whether the results name their type and sequence.
TEST_F(EventoHttps, CadaResultadoVaiParaUmSoEvento) {
  struct Caso {
    const char* nome;
    bool inversa;
    bool soChave;
  };
  const Caso casos[] = {{"na ordem", false, false}, {"em ordem inversa", true, false}, {"só pela chave", false, true}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    componente(false);
    SefazTeste::CenarioEvento c;
    // One status for each event in batch order: sequence 1 is registered with 135 and sequence 2
    // refused with 573.
    c.cStatEventos = {135, 573};
    c.ordemInversa = caso.inversa;
    c.resultadosSoPelaChave = caso.soChave;
    sefaz.cenarioEvento(c);
    // Both events share type and key and differ only in sequence, so matching by key alone could
    // give both the same result.
    evento(dfe::teCCe, kChave, 1);
    evento(dfe::teCCe, kChave, 2);
    // A mark on the event that will be refused: a refusal produces no file, so the name already
    // there must survive.
    nfe->EventoNFe().Evento().Items(1).RetInfEvento.NomeArquivo = QStringLiteral("antes");
    ASSERT_TRUE(nfe->EnviarEvento(5));
    const TInfEventoCollectionItem& a = nfe->EventoNFe().Evento().Items(0);
    const TInfEventoCollectionItem& b = nfe->EventoNFe().Evento().Items(1);
    // The order of the answer decides which result comes without its names.
    const bool primeiroRegistrado = !(caso.inversa && caso.soChave);
    EXPECT_EQ(a.RetInfEvento.cStat, primeiroRegistrado ? 135 : 573);
    EXPECT_EQ(b.RetInfEvento.cStat, primeiroRegistrado ? 573 : 135);
    const TInfEventoCollectionItem& rejeitado = primeiroRegistrado ? b : a;
    const TInfEventoCollectionItem& registrado = primeiroRegistrado ? a : b;
    EXPECT_EQ(rejeitado.RetInfEvento.xMotivo, QStringLiteral("Rejeição: Duplicidade de Evento"));
    // A refused event has no protocol and no distribution text; only the registered one gets them.
    EXPECT_TRUE(rejeitado.RetInfEvento.XML.isEmpty());
    EXPECT_TRUE(rejeitado.RetInfEvento.nProt.isEmpty());
    EXPECT_EQ(kvtest::ErrosEsquema(QString::fromUtf8(registrado.RetInfEvento.XML), QStringLiteral("procEventoNFe_v1.00.xsd")),
              QStringList());
    // The file name is the identifier without its letters: ID110110, key and 01 become 110110, key
    // and 01.
    EXPECT_TRUE(registrado.RetInfEvento.NomeArquivo.endsWith(txt::ApenasDigitos(registrado.InfEvento.id) +
                                                             QStringLiteral("-procEventoNFe.xml")));
    EXPECT_TRUE(QFile::exists(registrado.RetInfEvento.NomeArquivo));
    if (primeiroRegistrado) {
      EXPECT_EQ(b.RetInfEvento.NomeArquivo, QStringLiteral("antes"));
    }
  }
}

// With saving switched off, the distribution text is still built in memory, but no file is written
// and the earlier file name stays.
TEST_F(EventoHttps, SemSalvarNenhumArquivoENomeMantido) {
  nfe->Configuracoes().Arquivos().Salvar = false;
  evento(dfe::teCancelamento).detEvento.xJust = kJust;
  nfe->EventoNFe().Evento().Items(0).RetInfEvento.NomeArquivo = QStringLiteral("anterior.xml");
  ASSERT_TRUE(nfe->EnviarEvento(9));
  const TRetInfEvento& r = nfe->EventoNFe().Evento().Items(0).RetInfEvento;
  EXPECT_EQ(r.cStat, 135);
  EXPECT_FALSE(r.XML.isEmpty());
  EXPECT_EQ(r.NomeArquivo, QStringLiteral("anterior.xml"));
  EXPECT_EQ(arquivosEm(pasta.path(), QStringLiteral("*procEventoNFe.xml")), QStringList());
}

TEST_F(EventoHttps, MaisDeVinteEventosOuNenhumSaoRecusados) {
  EXPECT_EQ(mensagem([&] { nfe->EnviarEvento(1); }), QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
  // Sequences 1 to 21 make the batch one event larger than the limit of 20.
  for (int i = 1; i <= 21; ++i) evento(dfe::teCCe, kChave, i);
  EXPECT_EQ(mensagem([&] { nfe->EnviarEvento(1); }),
            QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"));
  EXPECT_EQ(sefaz.pedidos().size(), 0u);
}

// When the log handler marks the message as handled, a refusal no longer throws. The false result
// is then the caller's only sign of failure, so each kind of refusal is checked for it.
TEST_F(EventoHttps, CadaRecusaParaOEnvioMesmoComOLogTratando) {
  QStringList log;
  nfe->OnGerarLog = [&log](const QString& linha, bool& tratado) {
    log << linha;
    tratado = true;
  };
  // Nothing in the batch, then more than twenty: refused, false, nothing sent.
  EXPECT_FALSE(nfe->EnviarEvento(1));
  for (int i = 1; i <= 21; ++i) evento(dfe::teCCe, kChave, i);
  EXPECT_FALSE(nfe->EnviarEvento(1));
  EXPECT_EQ(sefaz.pedidos().size(), 0u);

  // A key no loaded document has.
  nfe->EventoNFe().Evento().Clear();
  // With a document loaded, the key of the event has to belong to it. With none loaded, as in most
  // of these tests, events go out on their own data.
  nova(false, 802);
  evento(dfe::teCCe, kChaveOutra);
  EXPECT_FALSE(nfe->EnviarEvento(2));
  EXPECT_EQ(sefaz.pedidos().size(), 0u);

  // The authority's refusal of the batch is false too, not success.
  nfe->NotasFiscais().Clear();
  // The previous event would still be in the batch. The loaded document has to go too, because it
  // does not have the key used next.
  nfe->EventoNFe().Evento().Clear();
  SefazTeste::CenarioEvento c;
  c.cStatLote = 489;
  sefaz.cenarioEvento(c);
  evento(dfe::teCancelamento);
  EXPECT_FALSE(nfe->EnviarEvento(3));
  // Only the batch refused with 489 was sent; the three refusals before it add nothing to the
  // count.
  EXPECT_EQ(sefaz.pedidos().size(), 1u);
  // Each refusal reached the handler.
  const QString todo = log.join(QLatin1Char('\n'));
  EXPECT_TRUE(todo.contains(QStringLiteral("Nenhum Evento adicionado ao Lote"))) << todo.toStdString();
  EXPECT_TRUE(todo.contains(QStringLiteral("Não existe NFe com a chave [") + kChaveOutra + QStringLiteral("] carregada")));
  EXPECT_TRUE(todo.contains(QStringLiteral("Rejeição: motivo 489")));
}

// The event starts with little more than type, date and justification. Sending it must fill in the
// rest from the loaded document and the settings.
TEST_F(EventoHttps, EnviarEventoCompletaOsEventosPeloDocumento) {
  NotaFiscal& n = nova(false, 801);
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("1"), false, true));
  ASSERT_FALSE(n.NFe().procNFe.nProt.isEmpty());
  const QString protocolo = n.NFe().procNFe.nProt;
  // The authorisation has already made requests, so the later counts are relative to this number.
  const size_t antes = sefaz.pedidos().size();

  // Key, CNPJ and sequence from the document; the environment from the settings.
  TInfEvento& e = nfe->EventoNFe().Evento().New().InfEvento;
  e.tpEvento = dfe::teCancelamento;
  // Set wrong on purpose: the test environment of the settings must replace it.
  e.tpAmb = dfe::taProducao;
  e.dhEvento = dfe::DataHora(2026, 12, 19, 9, 59, 0);
  e.detEvento.xJust = kJust;
  ASSERT_TRUE(nfe->EnviarEvento(2));
  const TInfEvento& ev = nfe->EventoNFe().Evento().Items(0).InfEvento;
  EXPECT_EQ(ev.chNFe, n.NumID());
  EXPECT_EQ(ev.CNPJ, n.NFe().Emit.CNPJCPF);
  EXPECT_EQ(ev.nSeqEvento, 1);
  EXPECT_EQ(ev.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(ev.detEvento.nProt, protocolo);
  // The document's protocol was enough: no query went out.
  EXPECT_EQ(sefaz.pedidos().size(), antes + 1);

  // Without it on the document the query brings it.
  n.NFe().procNFe.nProt.clear();
  // The first sending left the protocol on the event, so it is cleared here as well as on the
  // document; otherwise there would be no need for a query.
  nfe->EventoNFe().Evento().Items(0).InfEvento.detEvento.nProt.clear();
  // A second sequence makes this a new event on the same key and not a repeat of the first.
  nfe->EventoNFe().Evento().Items(0).InfEvento.nSeqEvento = 2;
  ASSERT_TRUE(nfe->EnviarEvento(3));
  const auto pedidos = sefaz.pedidos();
  // After the starting count come the first event, the query and the second event, so the query
  // sits at antes + 1.
  ASSERT_EQ(pedidos.size(), antes + 3);
  EXPECT_EQ(caminhoDe(pedidos[antes + 1]), QStringLiteral("/sp/NFeConsultaProtocolo4"));
  EXPECT_EQ(nfe->EventoNFe().Evento().Items(0).InfEvento.detEvento.nProt, protocolo);

  // A key that no loaded document has.
  nfe->EventoNFe().Evento().Items(0).InfEvento.chNFe = kChaveOutra;
  EXPECT_EQ(mensagem([&] { nfe->EnviarEvento(4); }),
            QStringLiteral("Não existe NFe com a chave [") + kChaveOutra + QStringLiteral("] carregada"));
}

// Correction letters have a batch of their own, which is copied into the general one as it is
// sent. That is why the results are read from EventoNFe and not from the letter.
TEST_F(EventoHttps, CartaDeCorrecaoEnviadaComoCCe) {
  TInfEvento& carta = nfe->CartaCorrecao().CCe().Evento().New().InfEvento;
  carta.tpEvento = dfe::teCancelamento;  // forced to a correction letter
  carta.chNFe = kChave;
  carta.CNPJ = kChave.mid(6, 14);
  carta.nSeqEvento = 3;
  carta.dhEvento = dfe::DataHora(2026, 12, 19, 9, 0, 0);
  carta.detEvento.xCorrecao = QStringLiteral("Endereco do destinatario: Rua das Flores, 120");
  carta.detEvento.nProt = QStringLiteral("135260000000001");  // not copied
  ASSERT_TRUE(nfe->EnviarCartaCorrecao(11));

  ASSERT_EQ(nfe->EventoNFe().Evento().Count(), 1);
  const TInfEventoCollectionItem& e = nfe->EventoNFe().Evento().Items(0);
  EXPECT_EQ(e.InfEvento.tpEvento, dfe::teCCe);
  EXPECT_EQ(e.InfEvento.nSeqEvento, 3);
  // Never set by the test: the conditions of use must come with the event being a correction
  // letter.
  EXPECT_EQ(e.InfEvento.detEvento.xCondUso(), QString::fromLatin1(kCondicoesUsoCCe));
  EXPECT_TRUE(e.InfEvento.detEvento.nProt.isEmpty());
  EXPECT_EQ(e.RetInfEvento.cStat, 135);
  const QString envio = QString::fromUtf8(sefaz.ultimoEvento());
  EXPECT_EQ(kvtest::ErrosEsquema(envio, QStringLiteral("envCCe_v1.00.xsd")), QStringList());
  EXPECT_TRUE(envio.contains(QStringLiteral("<tpEvento>110110</tpEvento>")));
}

// Authorisation and query work and only the event address fails, so the error must come from the
// transport. It has to reach the caller, and no reason may appear as if the authority had
// answered.
TEST_F(EventoHttps, FalhaDeTransporteNoCancelamentoGuardaSeuTexto) {
  NotaFiscal& n = nova(false, 811);
  ASSERT_TRUE(nfe->Enviar(QStringLiteral("1"), false, true));
  ASSERT_EQ(n.cStat(), 100);
  // The event address closes the connection without an answer.
  sefaz.servidor().roteiro("/sp/NFeRecepcaoEvento4", [] {
    kvtest::RoteiroHttps r;
    r.fechar = true;
    return r;
  }());
  const QString msg = mensagem([&] { nfe->Cancelamento(kJust, 1); });
  EXPECT_FALSE(msg.isEmpty());
  EXPECT_TRUE(msg.contains(QStringLiteral("Erro"))) << msg.toStdString();
  EXPECT_TRUE(nfe->WebServices().EnvEvento().EventoRetorno().xMotivo.isEmpty());
}

TEST_F(EventoHttps, GravarStreamEmailEImpressaoDosEventos) {
  evento(dfe::teCancelamento);
  ASSERT_TRUE(nfe->EnviarEvento(21));

  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  // Old content in the stream shows that GravarStream replaces it; anything left over would break
  // the byte comparison below.
  stream.write("conteúdo anterior que some");
  ASSERT_TRUE(nfe->GravarStream(stream));
  // Builds the text again so that XmlEnvio can be compared with what was written. The stream holds
  // it in Windows-1252, while the mail attachment further down carries it in UTF-8.
  nfe->EventoNFe().GerarXml();
  EXPECT_EQ(stream.data(), txt::ToCp1252(nfe->EventoNFe().XmlEnvio));
  EXPECT_TRUE(stream.data().startsWith("<envEvento"));

  EXPECT_EQ(mensagem([&] { nfe->ImprimirEvento(); }), QStringLiteral("Componente DANFE não associado."));
  // Records the print calls and announces the path of a PDF, which the mail is expected to attach.
  struct DanfeComPdf : kvtest::ImpressaoDANFeGravada {
    DanfeComPdf() { setArquivoPDF(QStringLiteral("/tmp/pdf/evento.pdf")); }
  } danfe;
  nfe->setDANFE(&danfe);
  kvtest::MailGravador mail;
  nfe->setMAIL(&mail);
  nfe->ImprimirEvento();
  const QStringList mensagemCorpo{QStringLiteral("Segue o cancelamento.")};
  const QStringList anexos{QStringLiteral("/tmp/outro.pdf")};
  nfe->EnviarEmailEvento(QStringLiteral("fiscal@cliente.com.br"), QStringLiteral("Cancelamento"), &mensagemCorpo,
                         nullptr, &anexos);
  // The first call comes from ImprimirEvento and the second from the mail, which has the PDF made
  // before attaching it.
  EXPECT_EQ(danfe.chamadas, (QStringList{QStringLiteral("ImprimirEVENTO"), QStringLiteral("ImprimirEVENTOPDF")}));
  const QString nomeXml = QStringLiteral("110111") + kChave + QStringLiteral("01-procEventoNFe.xml");
  const QString anexoXml = QStringLiteral("Attach:") + nomeXml + QStringLiteral("=") +
                           QString::fromUtf8(nfe->EventoNFe().XmlEnvio.toUtf8());
  EXPECT_TRUE(mail.chamadas.contains(anexoXml)) << mail.chamadas.join(QLatin1Char('\n')).toStdString();
  // The caller's own attachment and the generated PDF must each go exactly once.
  EXPECT_EQ(mail.chamadas.filter(QStringLiteral("File:/tmp/outro.pdf")).size(), 1);
  EXPECT_EQ(mail.chamadas.filter(QStringLiteral("File:/tmp/pdf/evento.pdf")).size(), 1);
  EXPECT_EQ(nfe->Status(), stIdle);
  // The component outlives this local object, so it must let go of the pointer before the test
  // ends.
  nfe->setDANFE(nullptr);
}

// With the middleware set, the event goes through it and not over HTTPS. Its parameters must carry
// the key, issue date and total of the loaded document.
TEST_F(EventoHttps, CancelamentoDeNFCePeloMiddlewareLevaOsDadosDaNota) {
  componente(true);
  NotaFiscal& n = nova(true, 721);
  n.GerarXML();
  // Set by hand because the document is never authorised here. With a protocol present, no query
  // is needed.
  n.NFe().procNFe.nProt = QStringLiteral("135260000000077");
  kvtest::DiviveviriGravador middleware;
  const QString resposta =
      QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                     "<nfeResultMsg><retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                     "<idLote>4</idLote><tpAmb>2</tpAmb><verAplic>MFE</verAplic><cOrgao>23</cOrgao><cStat>128</cStat>"
                     "<xMotivo>Lote de Evento Processado</xMotivo><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb>"
                     "<verAplic>MFE</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
                     "<chNFe>") +
      n.NumID() +
      QStringLiteral("</chNFe><dhRegEvento>2026-12-19T10:00:07-03:00</dhRegEvento><nProt>135260000000078</nProt>"
                     "</infEvento></retEvento></retEnvEvento></nfeResultMsg></soap:Body></soap:Envelope>");
  QStringList pecas;
  // Eight filler pieces p0 to p7, of which the seventh, index 6, is replaced by the SOAP answer in
  // Base64. The event can only get its result if the answer is read from that position.
  for (int i = 0; i < 8; ++i) pecas << QStringLiteral("p%1").arg(i);
  pecas[6] = QString::fromLatin1(resposta.toUtf8().toBase64());
  middleware.resposta = pecas;
  nfe->setDiviveviri(&middleware);

  TInfEvento& e = nfe->EventoNFe().Evento().New().InfEvento;
  e.tpEvento = dfe::teCancelamento;
  e.dhEvento = dfe::DataHora(2026, 12, 19, 9, 59, 0);
  e.detEvento.xJust = kJust;
  ASSERT_TRUE(nfe->EnviarEvento(4));
  // The 135 of the event itself, not the 128 that the same answer gives for the batch.
  EXPECT_EQ(nfe->EventoNFe().Evento().Items(0).RetInfEvento.cStat, 135);
  EXPECT_EQ(nfe->EventoNFe().Evento().Items(0).InfEvento.detEvento.nProt, QStringLiteral("135260000000077"));
  EXPECT_EQ(middleware.metodo, QStringLiteral("RecepcaoEvento"));
  EXPECT_TRUE(middleware.metodoHomologacao);
  // The middleware is given 4.00, although the batch of events has layout version 1.00.
  EXPECT_EQ(middleware.parametro(QStringLiteral("versaoDados")), QStringLiteral("4.00"));
  EXPECT_EQ(middleware.parametro(QStringLiteral("NumeroNFCe")), n.NumID());
  EXPECT_EQ(middleware.parametro(QStringLiteral("DataHoraNFCeGerado")),
            n.NFe().Ide.dEmi.Formatar(QStringLiteral("yyyyMMddHHmmss")));
  EXPECT_EQ(middleware.parametro(QStringLiteral("ValorNFCe")), n.NFe().Total.ICMSTot.vNF.Texto(2));
  EXPECT_EQ(nfce.pedidos().size(), 0u);
  nfe->setDiviveviri(nullptr);
}

// Unlike the refusals of the batch, a failed signature still throws when the handler marks the
// message as handled, so an unsigned event cannot go on to be sent.
TEST_F(EventoHttps, AssinaturaQueFalhaNaoEnviaNadaMesmoComOLogTratando) {
  QStringList log;
  nfe->OnGerarLog = [&log](const QString& linha, bool& tratado) {
    log << linha;
    tratado = true;
  };
  // With a wrong password the certificate's key cannot be opened, which makes the signing fail.
  nfe->Configuracoes().Certificados().setSenha(QByteArray("senha errada"));
  evento(dfe::teCancelamento);
  EXPECT_EQ(mensagem([&] { nfe->EnviarEvento(1); }), QStringLiteral("Falha ao assinar o Envio de Evento"));
  EXPECT_EQ(sefaz.pedidos().size(), 0u);
}

TEST_F(EventoHttps, LogEArquivosDaTrocaPeloNumeroDoLote) {
  QStringList log;
  // This handler only listens and does not mark anything as handled.
  nfe->OnGerarLog = [&log](const QString& linha, bool&) { log << linha; };
  nfe->Configuracoes().Geral().Salvar = true;
  evento(dfe::teCancelamento);
  ASSERT_TRUE(nfe->EnviarEvento(314));
  const QString todo = log.join(QLatin1Char('\n'));
  // Each line is compared with its trailing space and line break, so a change of format is noticed
  // as well as a change of value. The 128 is the status of the batch, not of the event.
  for (const char* linha : {"Versão Layout: 1.00 \r\n", "Ambiente: 2 \r\n", "Versão Aplicativo: SP_EVENTOS_PL_100 \r\n",
                            "Status Código: 128 \r\n", "Status Descrição: Lote de Evento Processado \r\n",
                            "Recebimento: 19/12/2026 10:00:07 \r\n"})
    EXPECT_TRUE(todo.contains(QString::fromUtf8(linha))) << linha;
  const QString salvar = pasta.filePath(QStringLiteral("salvar"));
  // Both files of the exchange start with the batch number, 314. The filters have no wildcard, so
  // the second does not also match the first file.
  EXPECT_EQ(arquivosEm(salvar, QStringLiteral("314-ped-eve.xml")).size(), 1);
  EXPECT_EQ(arquivosEm(salvar, QStringLiteral("314-eve.xml")).size(), 1);
}

// The built-in table knows where each authoriser takes events (looked up
// only: nothing is sent).
TEST(TabelaEmbutidaEventos, EnderecosDaRecepcaoDeEventos) {
  const struct {
    const char* modelo;
    const char* secao;
    dfe::TvvnTipoAmbiente ambiente;
    const char* url;
  } casos[] = {
      {"NFe", "SP", dfe::taHomologacao, "https://homologacao.nfe.fazenda.sp.gov.br/ws/nferecepcaoevento4.asmx"},
      {"NFCe", "SP", dfe::taProducao, "https://nfce.fazenda.sp.gov.br/ws/NFeRecepcaoEvento4.asmx"},
      {"NFe", "AN", dfe::taProducao, "https://www.nfe.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx"},
      {"NFe", "SVRS", dfe::taHomologacao,
       "https://nfe-homologacao.svrs.rs.gov.br/ws/recepcaoevento/recepcaoevento4.asmx"},
      {"NFe", "SVC-AN", dfe::taHomologacao, "https://hom.svc.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx"},
      // A state served by SVRS follows its "Usar".
      {"NFCe", "AC", dfe::taProducao, "https://nfce.svrs.rs.gov.br/ws/recepcaoevento/recepcaoevento4.asmx"},
  };
  // A component made outside the fixture, without the tables that SetUp writes, so the addresses
  // come from the built-in one.
  auto nfe = dfe::Criar<TVUVeNFe>();
  nfe->Configuracoes().Arquivos().setPathSchemas(kvtest::pastaSchemasNFe());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.url);
    // Goes in as 4.0 and must come back as 1.0: the lookup replaces the requested version with the
    // one found for the event service.
    double versao = 4.0;
    QString url, servico, acao;
    // The qualified name calls the base class's lookup directly, whatever the derived class
    // declares under the same name.
    nfe->dfe::TVUVeDFe::LerServicoDeParams(QString::fromLatin1(c.modelo), QString::fromLatin1(c.secao), c.ambiente,
                                            QStringLiteral("RecepcaoEvento"), versao, url, servico, acao);
    EXPECT_EQ(url, QString::fromLatin1(c.url));
    EXPECT_DOUBLE_EQ(versao, 1.0);
  }
}

}  // namespace
