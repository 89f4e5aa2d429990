// The envEvento request: one request per type the writer sends, each event
// signed with a test company certificate and the request checked against the
// published envelope and event schemas (libxml2 and xmllint) and by xmlsec1;
// then the identifier, author, key, zone, occurrence and file-name rules.
#include "fiscal/nfe/EnvEvento.h"

#include <gtest/gtest.h>

#include "apoio_eventos_nfe.h"
#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Validacoes.h"

using namespace vvnNFe;
using dfe::DataHora;
using kvtest::u8;
namespace ev = kvtest::eventos;

namespace {

// The alerts carry %TAGNIVEL% literally, so the expected texts must hold it unreplaced.
const QString kAlertaPrefixo = QStringLiteral("TAG:%TAGNIVEL% ID:");

// A valid key of São Paulo of the model, series and issuer.
QString Chave(int modelo, int serie = 1, const QString& emitente = kvtest::kCnpjEmitente) {
  // The inputs are constants apart from the arguments, so equal arguments give the same key and a
  // test can rebuild the key it expects. Series and issuer are parameters because the author rules
  // depend on them.
  dfe::DadosChaveAcesso d;
  d.codigoUF = 35;
  d.emissao = DataHora(2024, 12, 1);
  d.cnpjCpf = emitente;
  d.serie = serie;
  d.numero = 1234;
  d.tipoEmissao = modelo == 55 ? 4 : 1;
  d.codigo = 10203040;
  d.modelo = modelo;
  return dfe::GerarChaveAcesso(d);
}

// Every field the type writes, filled with what its schema accepts.
void Preencher(TInfEvento& e, dfe::TvvnTpEvento tipo, int modelo) {
  e.tpAmb = dfe::taHomologacao;
  e.CNPJ = kvtest::kCnpjEmitente;
  // The key has to be set before the switch, because the cancelled-request identifier is built
  // from it. A test that changes chNFe afterwards leaves idPedidoCancelado with the earlier key.
  e.chNFe = Chave(modelo);
  e.dhEvento = DataHora(2024, 12, 10, 14, 30, 0);
  e.tpEvento = tipo;
  e.nSeqEvento = 1;
  // This is the default organ, the same state as in the key. The recipient's manifestations and
  // the model 55 EPEC replace it with 91 below.
  e.setcOrgao(35);
  TDetEvento& d = e.detEvento;
  d.cOrgaoAutor = 35;
  d.verAplic = QStringLiteral("Kestrova 1.0");
  d.nProt = QStringLiteral("135240000004321");
  d.nProtEvento = QStringLiteral("135240000004399");
  d.xJust = u8("Pedido lançado em duplicidade no caixa");
  switch (tipo) {
    case dfe::teCCe:
      d.xCorrecao = u8("Endereço do destinatário: Rua das Flores, 120");
      d.setxCondUso(QString());
      break;
    case dfe::teManifDestConfirmacao:
    case dfe::teManifDestCiencia:
    case dfe::teManifDestDesconhecimento:
    case dfe::teManifDestOperNaoRealizada:
      // The recipient is the author of these four events, so the CNPJ changes along with the
      // organ; the issuer's number set above would be the wrong party.
      e.setcOrgao(91);
      e.CNPJ = kvtest::kCnpjDestinatario;
      break;
    case dfe::teEPECNFe:
      // The two models differ in organ and recipient: model 55 goes to 91 with a CNPJ, model 65 to
      // 35 with a CPF.
      e.setcOrgao(modelo == 55 ? 91 : 35);
      d.dhEmi = DataHora(2024, 12, 10, 13, 55, 20);
      d.tpNF = dfe::tnSaida;
      d.IE = QStringLiteral("110042490114");
      d.dest.UF = QStringLiteral("RJ");
      d.dest.CNPJCPF = modelo == 55 ? kvtest::kCnpjDestinatario : kvtest::kCpfDestinatario;
      d.dest.IE = QStringLiteral("81263474");
      d.vNF = dfe::Currency::DeDouble(1534.70);
      d.vICMS = dfe::Currency::DeDouble(184.16);
      d.vST = dfe::Currency::DeDouble(0.05);
      break;
    case dfe::tePedProrrog1:
    case dfe::tePedProrrog2:
      // The quantities are 2.5 and 5, which ItensDoPedidoComNumeroEQuantidade expects to see
      // written as 2.50 and 5.00.
      for (int i = 1; i <= 2; ++i) {
        TitemPedidoCollectionItem& item = d.itemPedido.New();
        item.numItem = i;
        item.qtdeItem = dfe::Currency::DeDouble(2.5 * i);
      }
      break;
    case dfe::teCanPedProrrog1:
    case dfe::teCanPedProrrog2:
      // The identifier names the request being cancelled, so it carries that request's code
      // (111500 or 111501), not the code of the cancellation. Its parts add up to 2 + 6 + 44 + 2 =
      // 54 characters, the same form the writer gives an event with sequence 1.
      d.idPedidoCancelado = QStringLiteral("ID") + (tipo == dfe::teCanPedProrrog1 ? QStringLiteral("111500")
                                                                                 : QStringLiteral("111501")) +
                            e.chNFe + QStringLiteral("01");
      break;
    case dfe::teCancSubst:
      // Series 2 makes the referenced key differ from the event's own key, which uses series 1.
      d.chNFeRef = Chave(65, 2);
      break;
    case dfe::teComprEntregaNFe:
      d.dhEntrega = DataHora(2024, 12, 10, 11, 0, 0);
      d.nDoc = QStringLiteral("12345678900");
      d.xNome = u8("Maria da Conceição");
      d.latGPS = -23.5505;
      d.longGPS = -46.6333;
      d.hashComprovante = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
      d.dhHashComprovante = DataHora(2024, 12, 10, 11, 1, 0);
      break;
    case dfe::teAtorInteressadoNFe:
      d.tpAutor = taEmpresaEmitente;
      d.autXML.New().CNPJCPF = kvtest::kCpfDestinatario;
      d.tpAutorizacao = taPermite;
      break;
    case dfe::teInsucessoEntregaNFe:
      d.dhTentativaEntrega = DataHora(2024, 12, 10, 10, 0, 0);
      d.nTentativa = 2;
      d.tpMotivo = tmOutro;
      // This text is written only when the motive is tmOutro. MotivoOutroSoParaTmOutro relies on
      // it being filled for the other motives too.
      d.xJustMotivo = QStringLiteral("Portaria fechada no horario combinado");
      d.latGPS = -3.1190;
      d.longGPS = -60.0217;
      d.hashTentativaEntrega = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
      d.dhHashTentativaEntrega = DataHora(2024, 12, 10, 10, 1, 0);
      // The state of the detail sets the offset of the attempt's time, separately from the organ
      // of the event: AM gives -04:00.
      d.UF = QStringLiteral("AM");
      break;
    case dfe::teConcFinanceira: {
      TdetPagCollectionItem& p = d.detPag.New();
      p.indPag = ipVista;
      p.tPag = fpCartaoCredito;
      p.xPag = u8("Cartão de crédito");
      p.vPag = dfe::Currency::DeDouble(1534.70);
      p.dPag = DataHora(2024, 12, 10);
      p.CNPJPag = kvtest::kCnpjDestinatario;
      p.UFPag = QStringLiteral("SP");
      p.CNPJIF = QStringLiteral("11444777000161");
      p.tBand = bcVisa;
      p.cAut = QStringLiteral("A1B2C3");
      // The second payment fills just the means, value and date, so one request covers both a full
      // entry and one with its other fields left at their defaults.
      TdetPagCollectionItem& dinheiro = d.detPag.New();
      dinheiro.tPag = fpDinheiro;
      dinheiro.vPag = dfe::Currency::DeDouble(10);
      dinheiro.dPag = DataHora(2024, 12, 10);
      break;
    }
    // Types such as teCancelamento need nothing beyond the common fields above. teEPEC also ends
    // here, and the writer gives it no detEvento.
    default:
      break;
  }
}

TEventoNFe& Configurar(TEventoNFe& env) {
  // The lot number appears literally in the expected text of LoteVazioSoComIdLote. With tzVVN the
  // offsets follow the organ or state, so tests that expect -03:00 or -04:00 depend on this mode.
  env.idLote = 202412100001;
  env.Versao = QStringLiteral("1.00");
  env.TimeZoneConf.setModoDeteccao(dfe::tzVVN);
  return env;
}

// A writer set up as the sender sets it, holding one filled event of the type.
TInfEvento& NovoEvento(TEventoNFe& env, dfe::TvvnTpEvento tipo, int modelo) {
  // The reference returned points into an entry held by env. Changes made through it reach the
  // next GerarXml, and it must not be used after env or that entry is gone.
  Configurar(env);
  TInfEvento& e = env.Evento().New().InfEvento;
  Preencher(e, tipo, modelo);
  return e;
}

// The first element of that name, whole (its own start tag to its end tag).
QString Elemento(const QString& xml, const QString& nome, qsizetype de = 0) {
  // The name must be followed by a space or by the closing bracket, so a search for CNPJ doesn't
  // stop at CNPJPag. When both forms occur, the earlier one is taken.
  const qsizetype ini = xml.indexOf(QLatin1Char('<') + nome + QLatin1Char(' '), de);
  const qsizetype ini2 = xml.indexOf(QLatin1Char('<') + nome + QLatin1Char('>'), de);
  const qsizetype i = ini < 0 ? ini2 : (ini2 < 0 ? ini : std::min(ini, ini2));
  if (i < 0) return QString();
  const QString fim = QStringLiteral("</") + nome + QLatin1Char('>');
  // The first closing tag after the start ends the cut, so this suits only elements that don't
  // contain another of the same name. A missing start or end gives an empty string.
  const qsizetype f = xml.indexOf(fim, i);
  return f < 0 ? QString() : xml.mid(i, f + fim.size() - i);
}

// The element's text content, or a mark when it is missing.
QString Conteudo(const QString& xml, const QString& nome) {
  // The content runs from after the first closing bracket to the last opening one: in
  // <nTentativa>002</nTentativa> it is 002. An element that is present but empty gives an empty
  // string, which stays distinct from the mark for a missing one.
  const QString e = Elemento(xml, nome);
  if (e.isEmpty()) return QStringLiteral("(ausente)");
  const qsizetype ini = e.indexOf(QLatin1Char('>')) + 1;
  return e.mid(ini, e.lastIndexOf(QLatin1Char('<')) - ini);
}

// Both validators run even if the first one reports errors, because EXPECT doesn't stop the test.
// Comparing their messages with empty text puts the validator's own words in the failure output.
void Valido(const QString& xml, const QString& esquema) {
  EXPECT_EQ(kvtest::ErrosEsquema(xml, esquema).join(u'\n').toStdString(), "") << esquema.toStdString() << "\n"
                                                                              << xml.toStdString();
  EXPECT_EQ(kvtest::ErrosXmllint(xml, esquema).toStdString(), "") << esquema.toStdString();
}

// The detEvento element as a document of its own, in the NF-e namespace.
QString DetalheComNamespace(const QString& xml) {
  // Inside the request detEvento inherits the default namespace from envEvento. Cut out on its own
  // it would have none, and its schema would not recognise it. The declaration goes in at the
  // first space, right after the element name, so the start tag must have at least one attribute.
  QString det = Elemento(xml, QStringLiteral("detEvento"));
  det.insert(det.indexOf(QLatin1Char(' ')), QStringLiteral(" xmlns=\"") + kNamespaceNFe + QLatin1Char('"'));
  return det;
}

// A row pairs a type and model with two schemas: envelope is for the whole request, esquemaDetalhe
// for detEvento alone. nome becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct TipoEnviavel {
  const char* nome;
  dfe::TvvnTpEvento tipo;
  int modelo;
  const char* envelope;
  const char* esquemaDetalhe;
  bool semDocumento = false;  // the recipient gave neither a document nor a state
};

const TipoEnviavel kTipos[] = {
    {"CCe", dfe::teCCe, 55, "envCCe_v1.00.xsd", "e110110_v1.00.xsd"},
    {"Cancelamento", dfe::teCancelamento, 55, "envEventoCancNFe_v1.00.xsd", "e110111_v1.00.xsd"},
    {"Confirmacao", dfe::teManifDestConfirmacao, 55, "envConfRecebto_v1.00.xsd", "e210200_v1.00.xsd"},
    {"Ciencia", dfe::teManifDestCiencia, 55, "envConfRecebto_v1.00.xsd", "e210210_v1.00.xsd"},
    {"Desconhecimento", dfe::teManifDestDesconhecimento, 55, "envConfRecebto_v1.00.xsd", "e210220_v1.00.xsd"},
    {"OperacaoNaoRealizada", dfe::teManifDestOperNaoRealizada, 55, "envConfRecebto_v1.00.xsd", "e210240_v1.00.xsd"},
    {"EPECNFe", dfe::teEPECNFe, 55, "envEPEC_v1.00.xsd", "e110140NFe_v1.00.xsd"},
    // The EPEC envelope is the NF-e's; the NFC-e's goes in the general one.
    {"EPECNFCe", dfe::teEPECNFe, 65, "envEvento_v1.00.xsd", "e110140NFCe_v1.00.xsd"},
    {"EPECNFCeSemDocumento", dfe::teEPECNFe, 65, "envEvento_v1.00.xsd", "e110140NFCe_v1.00.xsd", true},
    {"PedidoProrrogacao1", dfe::tePedProrrog1, 55, "envEvento_v1.00.xsd", "e111500_v1.00.xsd"},
    {"PedidoProrrogacao2", dfe::tePedProrrog2, 55, "envEvento_v1.00.xsd", "e111501_v1.00.xsd"},
    {"CancPedidoProrrogacao1", dfe::teCanPedProrrog1, 55, "envEvento_v1.00.xsd", "e111502_v1.00.xsd"},
    {"CancPedidoProrrogacao2", dfe::teCanPedProrrog2, 55, "envEvento_v1.00.xsd", "e111503_v1.00.xsd"},
    {"CancSubstituicao", dfe::teCancSubst, 65, "envEventoCancSubst_v1.00.xsd", "e110112_v1.00.xsd"},
    {"ComprovanteEntrega", dfe::teComprEntregaNFe, 55, "envEventoEntregaNFe_v1.00.xsd", "e110130_v1.00.xsd"},
    {"CancComprovanteEntrega", dfe::teCancComprEntregaNFe, 55, "envEventoCancEntregaNFe_v1.00.xsd",
     "e110131_v1.00.xsd"},
    {"AtorInteressado", dfe::teAtorInteressadoNFe, 55, "envEventoAtorInteressado_v1.00.xsd", "e110150_v1.00.xsd"},
    {"InsucessoEntrega", dfe::teInsucessoEntregaNFe, 55, "envEventoInsucessoNFe_v1.00.xsd", "e110192_v1.00.xsd"},
    {"CancInsucessoEntrega", dfe::teCancInsucessoEntregaNFe, 55, "envEventoCancInsucessoNFe_v1.00.xsd",
     "e110193_v1.00.xsd"},
    {"ConciliacaoFinanceira", dfe::teConcFinanceira, 55, "envEventoEConf_v1.00.xsd", "e110750_v1.00.xsd"},
    {"CancConciliacaoFinanceira", dfe::teCancConcFinanceira, 55, "envEventoCancEConf_v1.00.xsd", "e110751_v1.00.xsd"},
};

// One signer serves all the rows: it is made before the first and deleted after the last, so the
// certificate used to sign is also the one used to check.
class RequisicaoPorTipo : public ::testing::TestWithParam<TipoEnviavel> {
 protected:
  static void SetUpTestSuite() { assinante_ = new ev::Assinante; }
  static void TearDownTestSuite() {
    delete assinante_;
    assinante_ = nullptr;
  }
  static ev::Assinante* assinante_;
};
ev::Assinante* RequisicaoPorTipo::assinante_ = nullptr;

TEST_P(RequisicaoPorTipo, AssinadaValidaNosEsquemas) {
  const TipoEnviavel& t = GetParam();
  TEventoNFe env;
  Configurar(env);
  // The collection entry is kept here, not just its InfEvento as NovoEvento returns, because the
  // signature has to be stored in the entry later on.
  TInfEventoCollectionItem& item = env.Evento().New();
  Preencher(item.InfEvento, t.tipo, t.modelo);
  // The clearing must follow Preencher, which fills in both the document and the state.
  if (t.semDocumento) {
    item.InfEvento.detEvento.dest.CNPJCPF.clear();
    item.InfEvento.detEvento.dest.UF.clear();
  }
  // The first pass writes the event unsigned, to give the signer its input. The empty alert list
  // shows that the filled values keep the writer's own rules before any schema is consulted.
  ASSERT_TRUE(env.GerarXml());
  EXPECT_EQ(env.ListaDeAlertas.join(u'\n').toStdString(), "");

  // Signed as the sender signs it, the values kept in the entry, and the
  // request written again with its Signature block.
  const QString assinado = assinante_->ssl.Assinar(Elemento(env.XmlEnvio, QStringLiteral("evento")),
                                                   QStringLiteral("evento"), QStringLiteral("infEvento"));
  // The signature values are read into the entry so that the next GerarXml writes them out. That
  // second pass must also write infEvento exactly as in the first, since the digest was taken over
  // the first text; a difference would show up in the xmlsec1 check.
  item.signature.LerXML(assinado);
  ASSERT_FALSE(item.signature.URI.isEmpty());
  ASSERT_TRUE(env.GerarXml());
  const QString xml = env.XmlEnvio;
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">")));
  EXPECT_FALSE(xml.contains(QLatin1Char('\n')));

  // The request is checked against the type's own envelope and the general one, then the detail
  // alone against its schema. For rows whose envelope already is envEvento_v1.00.xsd, the second
  // check repeats the first.
  Valido(xml, QString::fromLatin1(t.envelope));
  Valido(xml, QStringLiteral("envEvento_v1.00.xsd"));
  Valido(DetalheComNamespace(xml), QString::fromLatin1(t.esquemaDetalhe));

  const QString evento = Elemento(xml, QStringLiteral("evento"));
  // The event checked is the one cut from the final request, not the signer's output, so this
  // covers the Signature block as the writer rebuilt it.
  EXPECT_EQ(kvtest::ErrosXmlsec(evento, QStringLiteral("infEvento"), assinante_->ac.certificado).toStdString(), "");
  // The block written from the entry is the block the signer made.
  EXPECT_EQ(Elemento(evento, QStringLiteral("SignedInfo")).toStdString(),
            Elemento(assinado, QStringLiteral("SignedInfo")).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Tipos, RequisicaoPorTipo, ::testing::ValuesIn(kTipos),
                         [](const auto& p) { return std::string(p.param.nome); });

// This walks the production table to catch a sendable type without a row in kTipos. It compares
// the type alone, so one row is enough even where a type is sent for both models, as teEPECNFe is.
TEST(EnvEvento, TodoTipoEnviavelTemSuaRequisicaoTestada) {
  for (const TipoEventoNFe& linha : tabTiposEventoNFe) {
    if (!linha.enviavelNFe) continue;
    bool achou = false;
    for (const TipoEnviavel& t : kTipos) achou = achou || t.tipo == linha.tipo;
    EXPECT_TRUE(achou) << linha.codigo;
  }
}

// ----- the message

TEST(EnvEvento, LoteVazioSoComIdLote) {
  // A lot without events isn't an error: GerarXml returns true, raises no alert and writes just
  // idLote.
  TEventoNFe env;
  Configurar(env);
  EXPECT_TRUE(env.GerarXml());
  EXPECT_EQ(env.XmlEnvio.toStdString(),
            "<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>202412100001</idLote></envEvento>");
  EXPECT_TRUE(env.ListaDeAlertas.isEmpty());
}

TEST(EnvEvento, VinteEUmEventosTodosEscritosComUmAlerta) {
  TEventoNFe env;
  Configurar(env);
  for (int i = 1; i <= 21; ++i) {
    TInfEvento& e = env.Evento().New().InfEvento;
    Preencher(e, dfe::teCCe, 55);
    e.nSeqEvento = i;
  }
  // The limit of 20 is reported but not enforced: the call still returns true and the 21st event
  // is written.
  EXPECT_TRUE(env.GerarXml());
  EXPECT_EQ(env.XmlEnvio.count(QStringLiteral("<evento ")), 21);
  EXPECT_EQ(env.ListaDeAlertas,
            QStringList{kAlertaPrefixo + u8("#1/evento() - Número de ocorrências maior que o máximo permitido - Máximo 20.")});
  // Alerts belong to the last message only.
  env.Evento().Delete(20);
  // Positions count from zero, so Delete(20) removed the 21st entry. With 20 left the limit is
  // respected, and the list must be empty, not still holding the alert of the run before.
  env.GerarXml();
  EXPECT_TRUE(env.ListaDeAlertas.isEmpty());
}

TEST(EnvEvento, IdentificadorNaSequencia1E100) {
  TEventoNFe env;
  TInfEvento& e = NovoEvento(env, dfe::teCancelamento, 55);
  env.GerarXml();
  // GerarXml stores the identifier in the event itself, so it can be read here after the call.
  // With sequence 1 it is ID, the code 110111, the 44-digit key and 01, or 2 + 6 + 44 + 2 = 54
  // characters.
  EXPECT_EQ(e.id, QStringLiteral("ID110111") + e.chNFe + QStringLiteral("01"));
  EXPECT_EQ(e.id.size(), 54);
  EXPECT_TRUE(env.XmlEnvio.contains(QStringLiteral("<infEvento Id=\"") + e.id + QStringLiteral("\">")));

  // The identifier is built again on each run, so the new sequence replaces the old ending. The
  // padding to two digits is a minimum: 100 is written whole and makes the identifier 55
  // characters long.
  e.nSeqEvento = 100;
  env.GerarXml();
  EXPECT_EQ(e.id, QStringLiteral("ID110111") + e.chNFe + QStringLiteral("100"));
  EXPECT_EQ(e.id.size(), 55);
  // The sequence has two digits in the layout: 100 is a length alert, not an identifier one.
  EXPECT_EQ(env.ListaDeAlertas,
            QStringList{kAlertaPrefixo + u8("HP15/nSeqEvento() - Tamanho maior que o máximo permitido [100].")});
}

TEST(EnvEvento, ChaveCurtaDaTresAlertas) {
  TEventoNFe env;
  TInfEvento& e = NovoEvento(env, dfe::teCancelamento, 55);
  // One missing digit is reported in three places, in this order: the identifier built from the
  // key, the length of the key, and the key itself. The short key is still written.
  e.chNFe.chop(1);
  env.GerarXml();
  EXPECT_EQ(e.id.size(), 53);
  EXPECT_EQ(env.ListaDeAlertas,
            QStringList({kAlertaPrefixo + u8("HP07/ID() - ID de Evento inválido."),
                         kAlertaPrefixo + u8("HP12/chNFe(Chave do DFe) - Tamanho menor que o mínimo permitido [") +
                             e.chNFe + QStringLiteral("]."),
                         kAlertaPrefixo + u8("HP12/chNFe() - Chave de NFe inválida.")}));
  EXPECT_EQ(Conteudo(env.XmlEnvio, QStringLiteral("chNFe")), e.chNFe);
}

// ----- the author

struct CasoAutor {
  const char* nome;
  dfe::TvvnTpEvento tipo;
  int serie;
  bool emitenteCPF;  // the key carries a CPF issuer
  const char* cnpj;  // the event's CNPJ field
  const char* tag;
  const char* numero;
};

// The rows cover these cases: punctuation is removed, an empty field takes the author from the
// key, and a CPF padded to 14 digits is cut to 11 for the cancellation in series 920. A
// manifestation, or a key in series 970, keeps the 14 digits as a CNPJ.
const CasoAutor kAutores[] = {
    {"CNPJDoEvento", dfe::teCancelamento, 1, false, "11.222.333/0001-81", "CNPJ", "11222333000181"},
    {"VazioTomaOCNPJDaChave", dfe::teCancelamento, 1, false, "", "CNPJ", "11222333000181"},
    {"VazioTomaOCPFDaChave", dfe::teCancelamento, 920, true, "", "CPF", "11144477735"},
    {"CPFNoCampoDoCNPJNaSerie920", dfe::teCancelamento, 920, true, "00011144477735", "CPF", "11144477735"},
    {"ManifestacaoMantem14Digitos", dfe::teManifDestConfirmacao, 920, true, "00011144477735", "CNPJ", "00011144477735"},
    {"ForaDaSerieMantem14Digitos", dfe::teCancelamento, 970, false, "00011144477735", "CNPJ", "00011144477735"},
    {"CPFDoEvento", dfe::teCancelamento, 1, false, "111.444.777-35", "CPF", "11144477735"},
};

class AutorDoEvento : public ::testing::TestWithParam<CasoAutor> {};

TEST_P(AutorDoEvento, DocumentoEscrito) {
  const CasoAutor& c = GetParam();
  TEventoNFe env;
  TInfEvento& e = NovoEvento(env, c.tipo, 55);
  // The key is rebuilt after the event was filled, because both the series and the kind of issuer
  // it carries decide which document is written.
  e.chNFe = Chave(55, c.serie, c.emitenteCPF ? kvtest::kCpfDestinatario : kvtest::kCnpjEmitente);
  e.CNPJ = QString::fromLatin1(c.cnpj);
  env.GerarXml();
  const QString infEvento = Elemento(env.XmlEnvio, QStringLiteral("infEvento"));
  // One document tag excludes the other, so the test also looks for the tag that must be missing.
  const QString outra = QString::fromLatin1(c.tag) == QLatin1String("CNPJ") ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
  EXPECT_EQ(Conteudo(infEvento, QString::fromLatin1(c.tag)).toStdString(), c.numero);
  EXPECT_EQ(Conteudo(infEvento, outra), QStringLiteral("(ausente)"));
  // The author follows the environment and precedes the key.
  EXPECT_LT(infEvento.indexOf(QStringLiteral("</tpAmb><") + QString::fromLatin1(c.tag) + QLatin1Char('>')), infEvento.indexOf(QStringLiteral("<chNFe>")));
  // indexOf gives -1 when the text isn't found, and that would satisfy the order check above. This
  // line makes sure that the author really is there.
  EXPECT_GE(infEvento.indexOf(QStringLiteral("</tpAmb><") + QString::fromLatin1(c.tag) + QLatin1Char('>')), 0);
  // The expected alert depends on the check digits of the number written. 00011144477735 kept as a
  // CNPJ fails: its first twelve digits give a weighted sum of 154, a multiple of 11, so the first
  // check digit would be 0, not 3. The rows that keep it therefore expect the HP10 alert.
  const bool valido = QString::fromLatin1(c.tag) == QLatin1String("CNPJ") ? dfe::ValidarCNPJ(QString::fromLatin1(c.numero))
                                                                          : dfe::ValidarCPF(QString::fromLatin1(c.numero));
  const QString alerta = QString::fromLatin1(c.tag) == QLatin1String("CNPJ")
                             ? kAlertaPrefixo + u8("HP10/CNPJ(CNPJ(MF)) - Conteúdo inválido.")
                             : kAlertaPrefixo + u8("HP11/CPF(CPF) - Conteúdo inválido.");
  EXPECT_EQ(env.ListaDeAlertas, valido ? QStringList() : QStringList{alerta});
}

INSTANTIATE_TEST_SUITE_P(Casos, AutorDoEvento, ::testing::ValuesIn(kAutores),
                         [](const auto& p) { return std::string(p.param.nome); });

// ----- details

TEST(EnvEvento, MotivoOutroSoParaTmOutro) {
  // Preencher fills xJustMotivo each time, so for the other three motives it is the writer that
  // leaves the text out, and it does so without an alert.
  for (const TtpMotivo motivo : {tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro}) {
    TEventoNFe env;
    TInfEvento& e = NovoEvento(env, dfe::teInsucessoEntregaNFe, 55);
    e.detEvento.tpMotivo = motivo;
    env.GerarXml();
    SCOPED_TRACE(static_cast<int>(motivo));
    EXPECT_EQ(Conteudo(env.XmlEnvio, QStringLiteral("tpMotivo")), TpMotivoToStr(motivo));
    EXPECT_EQ(Conteudo(env.XmlEnvio, QStringLiteral("xJustMotivo")),
              motivo == tmOutro ? e.detEvento.xJustMotivo : QStringLiteral("(ausente)"));
    EXPECT_TRUE(env.ListaDeAlertas.isEmpty()) << env.ListaDeAlertas.join(u'\n').toStdString();
  }
}

TEST(EnvEvento, FusoDoOrgaoEDaUFDoDetalhe) {
  TEventoNFe env;
  TInfEvento& e = NovoEvento(env, dfe::teInsucessoEntregaNFe, 55);
  e.setcOrgao(91);  // national: DF
  e.detEvento.UF = QStringLiteral("AM");
  // The offset is added without converting the time: 14:30 and 10:00 stay as given, with -03:00
  // from organ 91 for the event and -04:00 from AM for the attempt.
  env.GerarXml();
  EXPECT_EQ(Conteudo(env.XmlEnvio, QStringLiteral("dhEvento")), QStringLiteral("2024-12-10T14:30:00-03:00"));
  EXPECT_EQ(Conteudo(env.XmlEnvio, QStringLiteral("dhTentativaEntrega")), QStringLiteral("2024-12-10T10:00:00-04:00"));
  // The attempt number is padded to three digits, so 2 becomes 002.
  EXPECT_EQ(Conteudo(env.XmlEnvio, QStringLiteral("nTentativa")), QStringLiteral("002"));

  // In manual mode the given offset replaces the one derived from the organ, again with the clock
  // time unchanged.
  env.TimeZoneConf.setModoDeteccao(dfe::tzManual);
  env.TimeZoneConf.setTimeZoneStr(QStringLiteral("+01:00"));
  e.detEvento.dhHashTentativaEntrega = DataHora();  // not given: optional, left out
  env.GerarXml();
  EXPECT_EQ(Conteudo(env.XmlEnvio, QStringLiteral("dhEvento")), QStringLiteral("2024-12-10T14:30:00+01:00"));
  EXPECT_EQ(Conteudo(env.XmlEnvio, QStringLiteral("dhHashTentativaEntrega")), QStringLiteral("(ausente)"));
}

TEST(EnvEvento, EPECNFeNoExteriorEscreveIdEstrangeiroVazio) {
  TEventoNFe env;
  TInfEvento& e = NovoEvento(env, dfe::teEPECNFe, 55);
  // The recipient still has the CNPJ set by Preencher, but the state EX makes the writer put an
  // empty idEstrangeiro in its place. For the NF-e this raises HP30, while the NFC-e without a
  // document below writes the same empty element with no alert.
  e.detEvento.dest.UF = QStringLiteral("EX");
  env.GerarXml();
  const QString dest = Elemento(env.XmlEnvio, QStringLiteral("dest"));
  EXPECT_TRUE(dest.startsWith(QStringLiteral("<dest><UF>EX</UF><idEstrangeiro></idEstrangeiro><IE>81263474</IE><vNF>1534.70</vNF>")))
      << dest.toStdString();
  // For model 55 the totals, vST included, are inside dest. For model 65 they come after it, as
  // the next test checks.
  EXPECT_TRUE(dest.endsWith(QStringLiteral("<vST>0.05</vST></dest>")));
  EXPECT_EQ(env.ListaDeAlertas, QStringList{kAlertaPrefixo + u8("HP30/idEstrangeiro() - Nenhum valor informado.")});
}

TEST(EnvEvento, EPECNFCeSemDocumentoTotaisNoDetalhe) {
  // The schema requires the recipient: a consumer without a document is named
  // by the empty foreign id, in the state given or else the issuer's.
  const struct {
    const char* uf;
    const char* dest;
  } casos[] = {
      {"RJ", "<dest><UF>RJ</UF><idEstrangeiro/></dest>"},
      {"", "<dest><UF>SP</UF><idEstrangeiro/></dest>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.uf);
    TEventoNFe env;
    TInfEvento& e = NovoEvento(env, dfe::teEPECNFe, 65);
    // The row without a state expects SP, which comes from the first two digits of the key.
    // Stopping here if they change keeps that expectation from failing for another reason.
    ASSERT_EQ(e.chNFe.left(2), QStringLiteral("35"));
    e.detEvento.dest.CNPJCPF.clear();
    e.detEvento.dest.UF = QString::fromLatin1(c.uf);
    env.GerarXml();
    QString dest = Elemento(env.XmlEnvio, QStringLiteral("dest"));
    // The two ways of writing an empty element are equivalent in XML, so they are brought to one
    // form before the comparison.
    dest.replace(QStringLiteral("<idEstrangeiro></idEstrangeiro>"), QStringLiteral("<idEstrangeiro/>"));
    EXPECT_EQ(dest, QString::fromLatin1(c.dest));
    EXPECT_TRUE(env.XmlEnvio.contains(QStringLiteral("</dest><vNF>1534.70</vNF><vICMS>184.16</vICMS></detEvento>")))
        << env.XmlEnvio.toStdString();
    // Preencher did set vST to 0.05, so its absence is a rule of the writer for this model and not
    // a missing value.
    EXPECT_FALSE(env.XmlEnvio.contains(QStringLiteral("<vST>")));
    EXPECT_TRUE(env.ListaDeAlertas.isEmpty()) << env.ListaDeAlertas.join(u'\n').toStdString();
  }
}

TEST(EnvEvento, ChaveReferenciadaInvalida) {
  TEventoNFe env;
  TInfEvento& e = NovoEvento(env, dfe::teCancSubst, 65);
  // Position 43 is the last of the 44 digits, the check digit. Swapping it for a different digit
  // keeps the length right, so the key check is the only one that complains.
  e.detEvento.chNFeRef.replace(43, 1, e.detEvento.chNFeRef.back() == QLatin1Char('0') ? QStringLiteral("1") : QStringLiteral("0"));
  env.GerarXml();
  EXPECT_EQ(env.ListaDeAlertas, QStringList{kAlertaPrefixo + u8("HP31/chNFeRef() - Chave de NFe Refenciada inválida.")});
}

struct CasoOcorrencias {
  const char* nome;
  dfe::TvvnTpEvento tipo;
  int quantidade;
  const char* tag;
  const char* alerta;  // empty: none
};

// Each list is tried exactly at its maximum and with one entry more: 990 and 991 items, 100 and
// 101 payments, 1 and 2 authorised parties. The alert text must match the writer's in full.
const CasoOcorrencias kOcorrencias[] = {
    {"Itens990", dfe::tePedProrrog1, 990, "itemPedido", ""},
    {"Itens991", dfe::tePedProrrog1, 991, "itemPedido", "#1/itemPedido() - Número de ocorrências maior que o máximo permitido - Máximo 990."},
    {"Pagamentos100", dfe::teConcFinanceira, 100, "detPag", ""},
    {"Pagamentos101", dfe::teConcFinanceira, 101, "detPag", "#1/detPag() - Número de ocorrências maior que o máximo permitido - Máximo 100."},
    {"Autorizados1", dfe::teAtorInteressadoNFe, 1, "autXML", ""},
    {"Autorizados2", dfe::teAtorInteressadoNFe, 2, "autXML", "#1/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 1."},
};

class OcorrenciasDoDetalhe : public ::testing::TestWithParam<CasoOcorrencias> {};

TEST_P(OcorrenciasDoDetalhe, TodasEscritasComAlertaAcimaDoMaximo) {
  const CasoOcorrencias& c = GetParam();
  TEventoNFe env;
  TInfEvento& e = NovoEvento(env, c.tipo, 55);
  TDetEvento& d = e.detEvento;
  // Preencher has already put two items, two payments or one authorised party in the list,
  // depending on the type. Without the clearing the counts would be off and the rows at the limit
  // would go over it.
  d.itemPedido.Clear();
  d.detPag.Clear();
  d.autXML.Clear();
  for (int i = 1; i <= c.quantidade; ++i) {
    if (c.tipo == dfe::tePedProrrog1) {
      TitemPedidoCollectionItem& item = d.itemPedido.New();
      item.numItem = i;
      item.qtdeItem = dfe::Currency::DeInteiro(1);
    } else if (c.tipo == dfe::teConcFinanceira) {
      TdetPagCollectionItem& p = d.detPag.New();
      p.vPag = dfe::Currency::DeInteiro(i);
      p.dPag = DataHora(2024, 12, 10);
    } else {
      d.autXML.New().CNPJCPF = i % 2 ? kvtest::kCpfDestinatario : kvtest::kCnpjDestinatario;
    }
  }
  env.GerarXml();
  const QString tag = QString::fromLatin1(c.tag);
  // Both forms of the start tag are counted, since itemPedido has an attribute and is followed by
  // a space. The total must equal the number added: entries above the maximum raise an alert but
  // are not dropped.
  EXPECT_EQ(env.XmlEnvio.count(QLatin1Char('<') + tag + QLatin1Char('>')) +
                env.XmlEnvio.count(QLatin1Char('<') + tag + QLatin1Char(' ')),
            c.quantidade);
  const QString alerta = u8(c.alerta);
  EXPECT_EQ(env.ListaDeAlertas, alerta.isEmpty() ? QStringList() : QStringList{kAlertaPrefixo + alerta});
}

INSTANTIATE_TEST_SUITE_P(Casos, OcorrenciasDoDetalhe, ::testing::ValuesIn(kOcorrencias),
                         [](const auto& p) { return std::string(p.param.nome); });

TEST(EnvEvento, ItensDoPedidoComNumeroEQuantidade) {
  TEventoNFe env;
  Configurar(env);
  Preencher(env.Evento().New().InfEvento, dfe::tePedProrrog2, 55);
  env.GerarXml();
  // The items come straight after nProt, in the order they were added, and end the detail. The
  // position goes in the numItem attribute and the quantity always has two decimals here, 2.50 and
  // 5.00.
  EXPECT_TRUE(env.XmlEnvio.contains(QStringLiteral("<nProt>135240000004321</nProt><itemPedido numItem=\"1\"><qtdeItem>2.50</qtdeItem></itemPedido>"
                                                   "<itemPedido numItem=\"2\"><qtdeItem>5.00</qtdeItem></itemPedido></detEvento>")));
}

TEST(EnvEvento, RetirarAcentosFicaNoValorDoUltimoTipo) {
  struct Caso {
    std::vector<dfe::TvvnTpEvento> tipos;
    bool esperado;
  };
  // RetirarAcentos is one option for the whole writer, and the type of each event sets it during
  // the run. What remains is the value of the last one: teAtorInteressadoNFe alone leaves false,
  // but followed by teCancelamento it ends true.
  const Caso casos[] = {
      {{}, true},
      {{dfe::teAtorInteressadoNFe}, false},
      {{dfe::teAtorInteressadoNFe, dfe::teCancelamento}, true},
      {{dfe::teCancelamento, dfe::teCancConcFinanceira}, false},
      {{dfe::teCancConcFinanceira, dfe::teEPEC}, true},  // a type without detail sets it too
  };
  for (const Caso& c : casos) {
    TEventoNFe env;
    Configurar(env);
    for (const dfe::TvvnTpEvento t : c.tipos) Preencher(env.Evento().New().InfEvento, t, 55);
    env.GerarXml();
    EXPECT_EQ(env.Opcoes().RetirarAcentos, c.esperado) << c.tipos.size();
  }
  // The next event's own fields are written under the option the last detail left.
  TEventoNFe env;
  Configurar(env);
  Preencher(env.Evento().New().InfEvento, dfe::teCancConcFinanceira, 55);
  TInfEvento& cce = env.Evento().New().InfEvento;
  Preencher(cce, dfe::teCCe, 55);
  // Starting from true shows that the option changes within the run. The first event turns it off
  // before its descEvento is written, so Conciliação keeps its accents; the second turns it on
  // again, so Endereço comes out as Endereco.
  env.Opcoes().RetirarAcentos = true;
  env.GerarXml();
  EXPECT_TRUE(env.XmlEnvio.contains(u8("<descEvento>Cancelamento Conciliação Financeira</descEvento>")));
  EXPECT_TRUE(env.XmlEnvio.contains(QStringLiteral("<xCorrecao>Endereco do destinatario: Rua das Flores, 120</xCorrecao>")));
}

TEST(EnvEvento, TipoSemDetalheNaoEscreveDetEvento) {
  TEventoNFe env;
  Configurar(env);
  // teEPEC is not teEPECNFe: it has no detail in this writer, so infEvento closes right after
  // verEvento and the event is still written.
  Preencher(env.Evento().New().InfEvento, dfe::teEPEC, 55);
  env.GerarXml();
  EXPECT_TRUE(env.XmlEnvio.contains(QStringLiteral("<verEvento>1.00</verEvento></infEvento></evento>")));
}

TEST(EnvEvento, EscreverEventoCopiaAsEntradas) {
  TInfEventoCollection lista;
  Preencher(lista.New().InfEvento, dfe::teCCe, 55);
  TEventoNFe env;
  Configurar(env);
  // This entry is there to show that setEvento replaces the list: were the entries appended, the
  // count would be 2.
  env.Evento().New();
  env.setEvento(lista);
  ASSERT_EQ(env.Evento().Count(), 1);
  EXPECT_NE(&env.Evento().Items(0), &lista.Items(0));
  // Changing the source after the call must not reach the writer, so the copy still has sequence 1
  // from Preencher.
  lista.Items(0).InfEvento.nSeqEvento = 7;
  EXPECT_EQ(env.Evento().Items(0).InfEvento.nSeqEvento, 1);
  EXPECT_EQ(lista.Count(), 1);
}

// ----- file names

TEST(EnvEvento, NomesDeArquivo) {
  TEventoNFe env;
  env.idLote = 12;
  TInfEvento& e = env.Evento().New().InfEvento;
  e.chNFe = ev::kChave;
  // Names follow one of two patterns. Correction, cancellation and manifestation start with the
  // lot number, while the other types listed start with the access key of the event in the writer.
  const struct {
    dfe::TvvnTpEvento tipo;
    QString nome;
  } casos[] = {
      {dfe::teCCe, QStringLiteral("12-cce.xml")},
      {dfe::teCancelamento, QStringLiteral("12-can-eve.xml")},
      {dfe::teCancSubst, QStringLiteral("12-can-eve.xml")},
      {dfe::teManifDestConfirmacao, QStringLiteral("12-man-des.xml")},
      {dfe::teManifDestCiencia, QStringLiteral("12-man-des.xml")},
      {dfe::teManifDestDesconhecimento, QStringLiteral("12-man-des.xml")},
      {dfe::teManifDestOperNaoRealizada, QStringLiteral("12-man-des.xml")},
      {dfe::teEPECNFe, ev::kChave + QStringLiteral("-ped-epec.xml")},
      {dfe::tePedProrrog1, ev::kChave + QStringLiteral("-ped-prorr.xml")},
      {dfe::tePedProrrog2, ev::kChave + QStringLiteral("-ped-prorr.xml")},
      {dfe::teCanPedProrrog1, ev::kChave + QStringLiteral("-can-prorr.xml")},
      {dfe::teCanPedProrrog2, ev::kChave + QStringLiteral("-can-prorr.xml")},
      {dfe::teComprEntregaNFe, ev::kChave + QStringLiteral("-comp-entr.xml")},
      {dfe::teCancComprEntregaNFe, ev::kChave + QStringLiteral("-can-entr.xml")},
      {dfe::teAtorInteressadoNFe, ev::kChave + QStringLiteral("-ator-inter.xml")},
  };
  for (const auto& c : casos) EXPECT_EQ(env.ObterNomeArquivo(c.tipo), c.nome) << c.nome.toStdString();
  // A lot number of zero is accepted and written as 0.
  env.idLote = 0;
  EXPECT_EQ(env.ObterNomeArquivo(dfe::teManifDestCiencia), QStringLiteral("0-man-des.xml"));

  // The first two types can be sent but have no file name, so a caller must expect an exception
  // here even for a sendable type. ADD_FAILURE records the case where nothing was thrown and lets
  // the loop go on.
  for (const dfe::TvvnTpEvento t : {dfe::teInsucessoEntregaNFe, dfe::teConcFinanceira, dfe::teNaoMapeado, dfe::teEPEC}) {
    try {
      env.ObterNomeArquivo(t);
      ADD_FAILURE() << "sem recusa: " << static_cast<int>(t);
    } catch (const EventoException& x) {
      EXPECT_EQ(x.Message(), u8("Obter nome do arquivo de Evento não Implementado!"));
    }
  }
  TEventoNFe vazio;
  EXPECT_EQ(vazio.ObterNomeArquivo(dfe::teCCe), QStringLiteral("0-cce.xml"));
  // A name based on the key needs an event to take it from, so a writer without entries throws.
  // The name based on the lot above works without one.
  EXPECT_THROW(vazio.ObterNomeArquivo(dfe::teEPECNFe), EventoException);
}

}  // namespace
