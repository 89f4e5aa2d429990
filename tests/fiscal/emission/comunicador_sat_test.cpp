// The SAT facade and its three request builders against the test SAT library
// (loaded per operation), with the receipts printed on capture doubles.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <clocale>
#include <memory>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "apoio_sat_emissao.h"
#include "fiscal/emission/Comunicador.h"
#include "fiscal/emission/ComunicadorServerSAT.h"
#include "fiscal/emission/extrato_cfe_teste.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "fiscal/sat/ConfiguracaoSAT.h"
#include "fiscal/sat/DocumentosSATPadrao.h"
#include "fiscal/sat/SATClass.h"
#include "fiscal/sat/SATExtrato.h"
#include "fiscal/sat/sat_apoio.h"
#include "platform/app/Clock.h"
#include "platform/devices/PosPrinter.h"
#include "platform/report/Saidas.h"
#include "printing/impressao_apoio.h"
#include "printing/impressoras_teste.h"
#include "shell/MenuServices.h"
#include "platform/text/Cp1252.h"
#include "shell/Settings.h"

using vvnSAT::ConfiguracaoSAT;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
Currency c(double v) { return Currency::DeDouble(v); }

using kvtest::kAssinaturaSWHSAT;
using kvtest::kCodigoAtivacaoSAT;
const char* const kCodigo = kCodigoAtivacaoSAT;
const char* const kAssinatura = kAssinaturaSWHSAT;

// Each test runs on a test database, a scripted set of dialogs and the test SAT library. The clock
// is held at 16/12/2026 10:30, and the folder names, log name and log lines expected below depend
// on that date.
class ComunicadorSATTest : public kvtest::DbTest, protected kvtest::AmbienteSATTeste {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    dialogos = std::make_unique<ScriptedDialogs>();
    IniciarSAT(programDir(), conn(), QDateTime(QDate(2026, 12, 16), QTime(10, 30, 0)));
  }
  // The SAT environment ends while the dialogs and the database still exist. The clock goes back
  // to the real one, so that the fixed date does not reach other tests.
  void TearDown() override {
    EncerrarSAT();
    dialogos.reset();
    app::setClock({});
    DbTest::TearDown();
  }

  QString titulo() const { return frmmenu().TituloAplicacao(); }
  QString arquivo(const QString& relativo) const { return programDir() + QLatin1Char('/') + relativo; }
  bool existe(const QString& relativo) const { return QFile::exists(arquivo(relativo)); }
  // A file that cannot be opened reads as an empty text, so a comparison with another empty text
  // would not prove that the file exists.
  QString ler(const QString& relativo) const {
    QFile f(arquivo(relativo));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The log is written in Windows-1252, not UTF-8, so it needs its own reader for the accented
  // letters to match.
  QString logDoDia() const {
    QFile f(arquivo(QStringLiteral("Logs/ServerSAT_16122026.log")));
    return f.open(QIODevice::ReadOnly) ? txt::FromCp1252(f.readAll()) : QString();
  }

  struct Cancelamento {
    bool ok = false;
    int sessao = 0, codigo = 0;
    QString mensagem, chave, serie;
  };
  // Takes the emission date and the key from the sale itself, since both are needed to find the
  // sale's stored file. The outputs start at 0 or empty, so a refused answer can be told from
  // leftovers.
  Cancelamento cancelar(const Venda& venda) {
    CancelarCFe canc;
    canc.addGeral(1, QStringLiteral("H"), QStringLiteral("11222333000181"), venda.emissao, venda.chave, QString());
    Cancelamento r;
    r.ok = canc.transmitir(r.sessao, r.codigo, r.mensagem, r.chave, r.serie);
    return r;
  }

  std::unique_ptr<ScriptedDialogs> dialogos;
};

// The log as written, the changing parts of the answers taken out.
QString semResposta(const QString& log) {
  // Split and joined on CR LF, so the line endings remain part of the comparison.
  QStringList linhas = log.split(QStringLiteral("\r\n"));
  for (QString& l : linhas) {
    const int i = l.indexOf(QStringLiteral("JSON RETORNO = "));
    // 15 is the length of "JSON RETORNO = ": the marker is kept and the rest of the line, with its
    // session number and key, is replaced.
    if (i >= 0) l = l.left(i + 15) + QStringLiteral("<resposta>");
  }
  return linhas.join(QStringLiteral("\r\n"));
}

// Follows one accepted sale through all it leaves behind: the returned values, the XML in the
// folder of its month, the copy in SAT.XML, the print job, the stored serial number and the log.
TEST_F(ComunicadorSATTest, VendaAceitaGravaArquivosRespondeEImprime) {
  const Venda v = vender();
  ASSERT_TRUE(v.ok) << v.mensagem.toStdString();
  EXPECT_EQ(v.codigo, 6000);
  EXPECT_EQ(v.chave.size(), 44);
  EXPECT_EQ(v.tipo, QStringLiteral("SAT"));
  EXPECT_FALSE(v.serie.isEmpty());
  EXPECT_GT(v.numero, 0);
  EXPECT_EQ(v.emissao.date(), QDate(2026, 12, 16));
  EXPECT_EQ(v.mensagem, u("Emitido com sucesso + conteúdo notas."));
  EXPECT_TRUE(existe(QStringLiteral("MFe/Venda/2026/12/CFe") + v.chave + QStringLiteral(".xml")));
  EXPECT_TRUE(QDir(arquivo(QStringLiteral("MFe/Cancelamento/2026/12"))).exists());
  EXPECT_EQ(ler(QStringLiteral("SAT.XML")), v.xml);
  EXPECT_TRUE(v.xml.contains(QStringLiteral("<CFe")));
  // No file named after the bare key may stay in the program folder; the sale is kept under
  // MFe/Venda with the CFe prefix.
  EXPECT_FALSE(existe(v.chave + QStringLiteral(".xml")));
  ASSERT_EQ(fila.size(), 1u);
  EXPECT_EQ(fila[0].titulo, QStringLiteral("CFe") + v.chave);
  EXPECT_EQ(fila[0].fila, QStringLiteral("CAIXA-FRENTE"));
  // Read through a new ConfiguracaoSAT, which shows that the number was stored and not just
  // returned to the caller.
  EXPECT_EQ(ConfiguracaoSAT().NumeroSerieSAT, v.serie);

  // The request exactly as logged, field order included. The CNPJ and state registration carry
  // their punctuation here, and 2 x 7.75 gives the total of 15.5.
  const QString pedido =
      u("{\"NumeroCaixa\":1,\"Ambiente\":\"H\",\"Emit_CNPJ\":\"11.222.333/0001-81\",\"Emit_InscEst\":\"111.111.111.111\","
        "\"Emit_RegTrib\":1,\"totCFe\":15.5,\"SecProdutos\":[{\"Prod_Codigo\":\"101\",\"Prod_Descricao\":\"X-BURGER\","
        "\"Prod_NCM\":\"21069090\",\"Prod_CFOP\":\"5102\",\"Prod_Unidade\":\"UN\",\"Prod_Quantidade\":2,"
        "\"Prod_Unitario\":7.75,\"Prod_ArredTrunc\":\"A\",\"ICMS_Origem\":\"0\",\"ICMS_CSTCSOSN\":\"102\","
        "\"PIS_CST\":\"49\",\"COFINS_CST\":\"49\",\"codigo_anp\":\"\"}],\"SecFormasPagtos\":[{\"formaPagto\":1,"
        "\"valor\":15.5,\"admCartao\":0}]}");
  const QString p = QStringLiteral("16/12/2026 10:30:00  Comunicador                   ");
  // Apart from the answer, the whole day's log is compared, so an extra line, a missing one or a
  // changed order fails. The serial number is asked for before the sale is sent.
  EXPECT_EQ(semResposta(logDoDia()), p + QStringLiteral("autorizarSAT   ") + pedido + QStringLiteral("\r\n") + p +
                                         u("autorizarSAT   Obtendo Número Equipamento\r\n") + p +
                                         u("autorizarSAT   Número Equipamento: ") + v.serie + QStringLiteral("\r\n") +
                                         p + QStringLiteral("autorizarSAT    ENVIANDO...\r\n") + p +
                                         QStringLiteral("autorizarSAT    JSON RETORNO = <resposta>\r\n"));
  // A second sale of the process does not ask for the serial number again.
  ASSERT_TRUE(vender(false).ok);
  // The log covers both sales, so one occurrence means that the second sale reused the number.
  EXPECT_EQ(logDoDia().count(u("Obtendo Número Equipamento")), 1);
  EXPECT_EQ(fila.size(), 1u) << "sem imprimirNota nada vai para a fila";
}

TEST_F(ComunicadorSATTest, RespostaDaVendaAceitaTemCamposNaOrdem) {
  AutorizarCFe v;
  preencher(v);
  v.gerarJson();
  // Calls the facade directly, because AutorizarCFe::transmitir hands back separate values and
  // hides the answer's layout.
  const JsonSAT r = TNotaFiscal::Transmitir(opAutorizar, v.objJson);
  std::vector<std::string> campos;
  for (const auto& [k, valor] : r.items()) campos.push_back(k);
  // The order matters as well as the names; comparing a vector checks both.
  EXPECT_EQ(campos, (std::vector<std::string>{"tipo_fiscal", "numeroSessao", "codigoDeRetorno", "mensagem", "serieSAT",
                                              "XML", "Chave"}));
  EXPECT_EQ(r["codigoDeRetorno"], 6000);
}

// No product is added, so the device answers 6010 for the missing <det>. A refused sale leaves its
// XML in the log folder, does not write SAT.XML and prints nothing.
TEST_F(ComunicadorSATTest, VendaRecusadaGuardaNaPastaDeRecusadosENaoImprime) {
  AutorizarCFe v;
  v.addGeral(1, QStringLiteral("H"), QString());
  v.addEmitente(QStringLiteral("11222333000181"), QStringLiteral("111111111111"), QString(), 1);
  v.addFormasPagto(1, c(10), 0);
  v.addTotais({}, {}, {}, c(10));
  // The number starts at -5 to show that a refusal leaves the caller's variable alone.
  int sessao = 0, codigo = 0, numero = -5;
  QString mensagem, chave, serie, xml, tipo;
  QDateTime emissao;
  EXPECT_FALSE(v.transmitir(sessao, codigo, mensagem, chave, serie, numero, emissao, xml, tipo));
  EXPECT_EQ(codigo, 6010);
  EXPECT_TRUE(mensagem.contains(QStringLiteral("Falta a tag <det>"))) << mensagem.toStdString();
  EXPECT_EQ(numero, -5);
  EXPECT_TRUE(xml.isEmpty());
  EXPECT_TRUE(existe(QStringLiteral("Log/LogVuve/CFe_autorizacao.xml")));
  EXPECT_FALSE(existe(QStringLiteral("SAT.XML")));
  EXPECT_TRUE(fila.empty());
  EXPECT_TRUE(imprimir->cap->jobs.isEmpty());
  EXPECT_TRUE(logDoDia().contains(QStringLiteral("Comunicador        Retorno Ext06010")));
}

TEST_F(ComunicadorSATTest, FalhaDeImpressaoDepoisDaVendaAceitaMantemAVenda) {
  // Set before the sale, since the receipt is printed within the same call.
  falharImpressao = true;
  const Venda v = vender();
  EXPECT_TRUE(v.ok);
  EXPECT_EQ(v.codigo, 6000);
  EXPECT_EQ(v.chave.size(), 44);
  // The printing error is added to the message while the code stays 6000. The device has already
  // accepted the sale, so reporting a failure could lead to a second one.
  EXPECT_TRUE(v.mensagem.contains(u("Não foi possível imprimir o extrato: Impressora não encontrada: CAIXA-FRENTE")))
      << v.mensagem.toStdString();
  EXPECT_TRUE(existe(QStringLiteral("SAT.XML")));
  EXPECT_FALSE(existe(v.chave + QStringLiteral(".xml")));
}

TEST_F(ComunicadorSATTest, CancelamentoDoMesImprimeSempreNaImpressoraDoCaixa) {
  // The sale itself is not printed, so everything captured below comes from the cancellation.
  const Venda v = vender(false);
  ASSERT_TRUE(v.ok);
  const Cancelamento r = cancelar(v);
  ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
  EXPECT_EQ(r.codigo, 7000);
  EXPECT_EQ(r.chave.size(), 44);
  // The cancellation is a document with a key of its own, but its file is named after the
  // cancelled sale's key.
  EXPECT_NE(r.chave, v.chave);
  EXPECT_TRUE(existe(QStringLiteral("MFe/Cancelamento/2026/12/CANC_CFe") + v.chave + QStringLiteral(".xml")));
  EXPECT_FALSE(existe(r.chave + QStringLiteral(".xml")));
  const QString impresso = QString::fromLatin1(imprimir->cap->bytes);
  EXPECT_TRUE(impresso.contains(QStringLiteral("CANCELAMENTO"))) << impresso.toStdString();
  EXPECT_TRUE(impresso.contains(QStringLiteral("VENDA ") + v.chave)) << "o extrato leva a venda cancelada";
  // The receipt goes straight to the cash desk printer, not through the queue that sales use.
  EXPECT_TRUE(fila.empty());
}

TEST_F(ComunicadorSATTest, CancelamentoDeVendaDeMesAnteriorAchaOArquivoDaVenda) {
  // The sale is issued ten minutes before the month ends, so its file goes to 2026/11, while the
  // cancellation runs with the clock in December.
  relogio(QDateTime(QDate(2026, 11, 30), QTime(23, 50, 0)));
  const Venda v = vender(false);
  ASSERT_TRUE(v.ok);
  relogio(QDateTime(QDate(2026, 12, 16), QTime(10, 30, 0)));
  CancelarCFe canc;
  canc.addGeral(1, QStringLiteral("H"), QString(), v.emissao, v.chave, QString());
  canc.gerarJson();
  const JsonSAT r = TNotaFiscal::Transmitir(opCancelar, canc.objJson);
  EXPECT_EQ(r["codigoDeRetorno"], 7000);
  // The sale's XML must be found by its emission date; a search in the current month's folder
  // would miss it.
  EXPECT_EQ(QString::fromStdString(r["XML_Aut"].get<std::string>()),
            ler(QStringLiteral("MFe/Venda/2026/11/CFe") + v.chave + QStringLiteral(".xml")));
  // Needed next to the comparison above, because ler() gives an empty text for a missing file and
  // two empty texts would be equal.
  EXPECT_FALSE(r["XML_Aut"].get<std::string>().empty());
  std::vector<std::string> campos;
  for (const auto& [k, valor] : r.items()) campos.push_back(k);
  // The same fields as in a sale's answer, with XML_Aut, the XML of the cancelled sale, between
  // XML and Chave.
  EXPECT_EQ(campos, (std::vector<std::string>{"tipo_fiscal", "numeroSessao", "codigoDeRetorno", "mensagem", "serieSAT",
                                              "XML", "XML_Aut", "Chave"}));
}

TEST_F(ComunicadorSATTest, CancelamentoSemArquivoDaVendaContinuaRespostaDoDispositivo) {
  const Venda v = vender(false);
  ASSERT_TRUE(v.ok);
  // Asserted, because with the file still there the rest would pass without testing anything.
  ASSERT_TRUE(QFile::remove(arquivo(QStringLiteral("MFe/Venda/2026/12/CFe") + v.chave + QStringLiteral(".xml"))));
  const Cancelamento r = cancelar(v);
  EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
  // The device's answer decides: losing the local copy of the sale neither fails the cancellation
  // nor stops its receipt.
  EXPECT_EQ(r.codigo, 7000);
  EXPECT_TRUE(QString::fromLatin1(imprimir->cap->bytes).contains(QStringLiteral("CANCELAMENTO")));
}

TEST_F(ComunicadorSATTest, CancelamentoComDataInvalidaRespondeFalhaSemEnviar) {
  const Venda v = vender(false);
  ASSERT_TRUE(v.ok);
  // Written by hand, because CancelarCFe formats the date as day/month/year and could not produce
  // this text.
  JsonSAT pedido = {{"Ambiente", "H"},       {"NumeroCaixa", 1},         {"Emit_CNPJ", ""},
                    {"DataHoraEmissao", "2026-12-16 10:30"}, {"ChaveAut", v.chave.toStdString()}, {"Dest_CNPJCPF", ""}};
  const JsonSAT r = TNotaFiscal::Transmitir(opCancelar, pedido);
  // Null, not 0: the request was turned down before it reached the device, so there is no return
  // code. The last device call is still the status query.
  EXPECT_TRUE(r["codigoDeRetorno"].is_null());
  EXPECT_EQ(r["mensagem"], u("\"2026-12-16 10:30\" não é uma data e hora válida").toStdString());
  // Filled in although nothing was sent, since the sale above had already obtained the serial
  // number.
  EXPECT_EQ(r["serieSAT"], v.serie.toStdString());
  EXPECT_EQ(sat->UltimaChamada().value(0), QStringLiteral("ConsultarStatusOperacional"));
  EXPECT_TRUE(logDoDia().contains(QStringLiteral("cancelarSAT    JSON RETORNO = {\"tipo_fiscal\":\"SAT\",\"numeroSessao\":null")));
}

TEST_F(ComunicadorSATTest, CancelamentoRecusadoNaoImprime) {
  const Venda v = vender(false);
  ASSERT_TRUE(v.ok);
  Venda outra = v;
  // Only the key changes, so the refusal is due to a sale the device does not know. The XML still
  // goes to the log folder, under that key.
  outra.chave = QStringLiteral("35261211222333000181590000000000000000000000");
  const Cancelamento r = cancelar(outra);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.codigo, 7002);
  EXPECT_TRUE(imprimir->cap->bytes.isEmpty());
  EXPECT_TRUE(existe(QStringLiteral("Log/LogVuve/CFe") + outra.chave + QStringLiteral("_cancelamento.xml")));
}

TEST_F(ComunicadorSATTest, ImpressoraDoCaixaQueNaoIniciaAvisaEOCancelamentoFica) {
  const Venda v = vender(false);
  ASSERT_TRUE(v.ok);
  // Set after the sale, so that the printer fails just for the cancellation. The user gets a
  // warning, and the result stays 7000.
  imprimir->cap->recusar = true;
  dialogos->expectMessage(titulo(), MensagemImpressoraCaixaIndisponivel());
  const Cancelamento r = cancelar(v);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.codigo, 7000);
}

TEST_F(ComunicadorSATTest, ConsultaDeSessaoDevolveAVendaDaSessao) {
  const Venda v = vender(false);
  ASSERT_TRUE(v.ok);
  ConsultarCFe q;
  EXPECT_FALSE(q.addGeral(QStringLiteral("H"), v.sessao));
  int sessao = 0, codigo = 0;
  QString mensagem, chave, serie;
  EXPECT_TRUE(q.transmitir(sessao, codigo, mensagem, chave, serie));
  // The query returns the session, code and key of the sale that was asked about, so a caller can
  // recover an answer it lost.
  EXPECT_EQ(sessao, v.sessao);
  EXPECT_EQ(codigo, 6000);
  EXPECT_EQ(chave, v.chave);
  EXPECT_TRUE(logDoDia().contains(u("consultarSessaoSAT   {\"Ambiente\":\"H\",\"numSessao\":") +
                                  QString::number(v.sessao) + QStringLiteral("}")));
}

TEST_F(ComunicadorSATTest, ConsultaDeSessaoDesconhecidaEhRespostaDoDispositivoSemArquivos) {
  ConsultarCFe q;
  q.addGeral(QStringLiteral("H"), 424242);
  q.gerarJson();
  const JsonSAT r = TNotaFiscal::Transmitir(opConsultar, q.objJson);
  // An unknown session is a real answer from the device, so it has a code, and XML and Chave are
  // empty texts. In failures raised before sending, these fields are null.
  EXPECT_EQ(r["codigoDeRetorno"], 11003);
  EXPECT_EQ(r["XML"], "");
  EXPECT_EQ(r["Chave"], "");
  EXPECT_TRUE(QDir(arquivo(QStringLiteral("MFe/Venda/2026/12"))).isEmpty());
  EXPECT_TRUE(QDir(arquivo(QStringLiteral("Log/LogVuve"))).isEmpty());
  EXPECT_TRUE(logDoDia().contains(QStringLiteral("Comunicador        Retorno Ext11003")));
}

TEST_F(ComunicadorSATTest, RelogioDiferenteNaoEnviaNada) {
  // The device is put one day behind the computer. The status query before the sale reveals it,
  // and the sale is not sent.
  sat->Cenario("data_hora", "20261215235900");
  const Venda v = vender();
  EXPECT_FALSE(v.ok);
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.mensagem, u("A data do computador (16/12/2026) é diferente  da data do SAT (15/12/2026)"));
  EXPECT_EQ(sat->UltimaChamada().value(0), QStringLiteral("ConsultarStatusOperacional"));
  EXPECT_TRUE(v.serie.isEmpty()) << "nenhuma venda ainda: número de série vazio";
  // The session query answers true also with a failure answer.
  ConsultarCFe q;
  q.addGeral(QStringLiteral("H"), 12);
  // Starting at -1 shows that the nulls of the failure answer are written out as 0. The caller
  // must look at the code, since the result is true either way.
  int sessao = -1, codigo = -1;
  QString mensagem, chave, serie;
  EXPECT_TRUE(q.transmitir(sessao, codigo, mensagem, chave, serie));
  EXPECT_EQ(sessao, 0);
  EXPECT_EQ(codigo, 0);
}

TEST_F(ComunicadorSATTest, OperacaoDesconhecidaEBibliotecaAusente) {
  // An operation number outside the known ones is answered with the usual fields set to null and a
  // message; it does not throw.
  const JsonSAT r = TNotaFiscal::Transmitir(3, JsonSAT::object());
  EXPECT_EQ(r.dump(),
            u("{\"tipo_fiscal\":\"SAT\",\"numeroSessao\":null,\"codigoDeRetorno\":null,\"Chave\":null,"
              "\"mensagem\":\"Não existe a operação solicitada.\",\"serieSAT\":\"\",\"XML\":null}")
                .toStdString());
  // The library is loaded for each operation, so the new path takes effect on the next call. A
  // library that cannot be loaded is an exception, unlike the failures that come back as an
  // answer.
  ConfiguracaoSAT().SATCaminhoDLL = programDir() + QStringLiteral("/sat/nao_existe.so");
  EXPECT_THROW(TNotaFiscal::Transmitir(opAutorizar, JsonSAT::object()), vvnSAT::EVUVeSATErro);
}

// Runs an accepted and a refused sale, so that the log lines of both paths are searched.
TEST_F(ComunicadorSATTest, NenhumaLinhaDeLogTemCodigoDeAtivacaoOuAssinatura) {
  ASSERT_TRUE(vender().ok);
  // The nearly empty request may bring up messages that do not matter to this test, so they are
  // let through.
  dialogos->allowAll();
  AutorizarCFe recusada;
  recusada.addGeral(1, QStringLiteral("H"), QString());
  int s = 0, cod = 0, n = 0;
  QString m, ch, se, x, t;
  QDateTime e;
  EXPECT_FALSE(recusada.transmitir(s, cod, m, ch, se, n, e, x, t));
  const QDir logs(arquivo(QStringLiteral("Logs")));
  const QStringList arquivos = logs.entryList(QDir::Files);
  // An exact count, so that a further log file makes the test fail until someone has looked at
  // what it holds.
  ASSERT_EQ(arquivos.size(), 2) << arquivos.join(QLatin1Char(' ')).toStdString();  // ServerSAT_ and LogVuve_
  for (const QString& a : arquivos) {
    const QString texto = ler(QStringLiteral("Logs/") + a);
    // An empty text contains nothing, so the two checks below would pass without meaning if the
    // file had not been read.
    EXPECT_FALSE(texto.isEmpty()) << a.toStdString();
    EXPECT_FALSE(texto.contains(u(kCodigo))) << a.toStdString();
    EXPECT_FALSE(texto.contains(u(kAssinatura))) << a.toStdString();
  }
  EXPECT_FALSE(m.contains(u(kAssinatura)));
}

// ----- the code tables: each value's message and what the device then receives

struct CasoTabela {
  const char* nome;
  // Receives a complete, valid request and changes one field, so the message and the data sent
  // depend on that field alone.
  std::function<void(JsonSAT&)> mudar;
  const char* mensagem;  // nullptr: none
  const char* enviado;   // a piece of the sale data sent; nullptr: nothing goes to the device
  // For a value that brings up two messages, such as a blank payment method: first the required
  // field, then the unknown code.
  const char* mensagem2 = nullptr;
  const char* recusa = nullptr;  // with nothing sent: a piece of the answer's reason
};

class TabelasSATTest : public ComunicadorSATTest, public ::testing::WithParamInterface<CasoTabela> {};

// The messages are scripted before the call, because they appear while the request is being
// converted. After that the case splits: either the sale went to the device, or it was refused
// here with a reason.
TEST_P(TabelasSATTest, MensagemEPadrao) {
  const CasoTabela& caso = GetParam();
  AutorizarCFe v;
  preencher(v);
  v.gerarJson();
  JsonSAT pedido = v.objJson;
  caso.mudar(pedido);
  if (caso.mensagem) dialogos->expectMessage(titulo(), u(caso.mensagem));
  if (caso.mensagem2) dialogos->expectMessage(titulo(), u(caso.mensagem2));
  const JsonSAT r = TNotaFiscal::Transmitir(opAutorizar, pedido);
  const QStringList envio = sat->UltimaChamada();
  if (!caso.enviado) {
    // The CF-e the layout cannot carry is refused here, with the writer's reason.
    EXPECT_NE(envio.value(0), QStringLiteral("EnviarDadosVenda"));
    // No code, since the device was not asked; the reason has to be read from the message.
    EXPECT_TRUE(r["codigoDeRetorno"].is_null());
    const QString motivo = QString::fromStdString(r["mensagem"].get<std::string>());
    EXPECT_TRUE(motivo.startsWith(u("O CF-e não segue o leiaute e não foi enviado ao SAT:"))) << motivo.toStdString();
    EXPECT_TRUE(motivo.contains(u(caso.recusa))) << motivo.toStdString();
    return;
  }
  ASSERT_EQ(envio.value(0), QStringLiteral("EnviarDadosVenda"));
  // Position 3 of the recorded call holds the sale's XML; position 0 holds the function's name.
  EXPECT_TRUE(envio.value(3).contains(u(caso.enviado))) << envio.value(3).toStdString();
}

// Returns a reference, so that a case writes into the request itself and not into a copy.
JsonSAT& item(JsonSAT& p) { return p["SecProdutos"][0]; }

// Most unknown codes give a message and a default: origin 9 becomes 0, rule X becomes A, payment
// 12 becomes 01. An unknown CSOSN such as 104 has no default; it ends up empty and the sale is
// refused before sending. Valid codes may still be translated, as payment 6 is to 10.
INSTANTIATE_TEST_SUITE_P(
    Casos, TabelasSATTest,
    ::testing::Values(
        // The regime and the rounding rule are not application data: the device
        // decides them; only the messages (or none) show here.
        CasoTabela{"RegimeSimples2", [](JsonSAT& p) { p["Emit_RegTrib"] = 2; }, nullptr, "<CFe>"},
        CasoTabela{"RegimeNormal", [](JsonSAT& p) { p["Emit_RegTrib"] = 3; }, nullptr, "<CFe>"},
        CasoTabela{"RegimeZeroFicaODaEmpresa", [](JsonSAT& p) { p["Emit_RegTrib"] = 0; },
                   "Regime Tributário não cadastrado [0].", "<CFe>"},
        CasoTabela{"Producao", [](JsonSAT& p) { p["Ambiente"] = "P"; }, nullptr, "<CFe"},
        CasoTabela{"PisCst62", [](JsonSAT& p) { item(p)["PIS_CST"] = "62"; }, nullptr, "<CST>62</CST>"},
        CasoTabela{"PisCstForaDaTabela", [](JsonSAT& p) { item(p)["PIS_CST"] = "48"; },
                   "PIS CST do Produto não cadastrado [48].", "<PIS"},
        CasoTabela{"CofinsCstForaDaTabela", [](JsonSAT& p) { item(p)["COFINS_CST"] = "10"; },
                   "COFINS CST do Produto não cadastrado [10].", "<COFINS"},
        CasoTabela{"Truncamento", [](JsonSAT& p) { item(p)["Prod_ArredTrunc"] = "T"; }, nullptr, "<indRegra>"},
        CasoTabela{"RegraDesconhecidaArredonda", [](JsonSAT& p) { item(p)["Prod_ArredTrunc"] = "X"; },
                   "Indice de Arredondamento/Truncamento não cadastrado [X].", "<indRegra>A</indRegra>"},
        CasoTabela{"OrigemForaDaTabela", [](JsonSAT& p) { item(p)["ICMS_Origem"] = "9"; },
                   "Origem do Produto não cadastrado [9].", "<Orig>0</Orig>"},
        CasoTabela{"CsosnForaDaTabela", [](JsonSAT& p) { item(p)["ICMS_CSTCSOSN"] = "104"; },
                   "CST/CSOSN do Produto não cadastrado [104].", nullptr, nullptr,
                   "Item 1: o código \"\" não tem grupo de ICMS no CF-e"},
        CasoTabela{"FormaPix", [](JsonSAT& p) { p["SecFormasPagtos"][0]["formaPagto"] = 17; }, nullptr,
                   "<cMP>17</cMP>"},
        CasoTabela{"FormaValeAlimentacao", [](JsonSAT& p) { p["SecFormasPagtos"][0]["formaPagto"] = 6; }, nullptr,
                   "<cMP>10</cMP>"},
        CasoTabela{"Forma12VaiComoDinheiro", [](JsonSAT& p) { p["SecFormasPagtos"][0]["formaPagto"] = 12; },
                   "Forma de Pagamento não cadastrado [12].", "<cMP>01</cMP>"},
        CasoTabela{"FormaEmBranco", [](JsonSAT& p) { p["SecFormasPagtos"][0]["formaPagto"] = ""; },
                   "Campo Obrigatório com valor em branco [formaPagto].", "<cMP>01</cMP>",
                   "Forma de Pagamento não cadastrado []."},
        CasoTabela{"CodigoObrigatorioEmBranco", [](JsonSAT& p) { item(p)["Prod_Codigo"] = " "; },
                   "Campo Obrigatório com valor em branco [Prod_Codigo].", nullptr, nullptr, "cProd"}),
    [](const ::testing::TestParamInfo<CasoTabela>& i) { return std::string(i.param.nome); });

TEST_F(ComunicadorSATTest, PedidoSemProdutosNemPagamentosAvisaEEnvia) {
  dialogos->expectMessage(titulo(), u("Não foi encontrado os produtos."));
  dialogos->expectMessage(titulo(), u("Não foi encontrado as formas de pagamento."));
  // The two lists are absent, not empty. Each absence is reported to the user, yet the request
  // goes on and it is the device that refuses it with 6010.
  JsonSAT p = {{"NumeroCaixa", 1}, {"Ambiente", "H"}, {"Emit_CNPJ", "11222333000181"},
               {"Emit_InscEst", "111111111111"}, {"Emit_RegTrib", 1}, {"totCFe", 0}};
  const JsonSAT r = TNotaFiscal::Transmitir(opAutorizar, p);
  EXPECT_EQ(r["codigoDeRetorno"], 6010);
  EXPECT_EQ(sat->UltimaChamada().value(0), QStringLiteral("EnviarDadosVenda"));
}

// ----- the request writer

struct CasoPedido {
  const char* nome;
  // Runs after the common calls of the test, so it can add fields or replace those already set.
  std::function<void(AutorizarCFe&)> preparar;
  const char* esperado;
};

// Needs neither a database nor a device, because it stops at the JSON that the builder writes.
class PedidoVendaTest : public ::testing::TestWithParam<CasoPedido> {};

TEST_P(PedidoVendaTest, Campos) {
  AutorizarCFe v;
  v.addGeral(3, QStringLiteral("H"), QString());
  v.addEmitente(QStringLiteral("111"), QStringLiteral("222"), QString(), 1);
  // Discount, surcharge and tax amount are left at zero and do not appear in the result, while
  // totCFe is written even when it is 0.
  v.addTotais({}, {}, {}, Currency());
  GetParam().preparar(v);
  v.gerarJson();
  EXPECT_EQ(QString::fromStdString(v.objJson.dump()), u(GetParam().esperado));
}

const char* const kBase = "{\"NumeroCaixa\":3,\"Ambiente\":\"H\",\"Emit_CNPJ\":\"111\",\"Emit_InscEst\":\"222\",\"Emit_RegTrib\":1,";

// The texts are compared whole, which fixes the field order and shows which fields are left out
// when empty. The two lists are written even with nothing in them.
INSTANTIATE_TEST_SUITE_P(
    Casos, PedidoVendaTest,
    ::testing::Values(
        CasoPedido{"VazioTemTotalEListas", [](AutorizarCFe&) {},
                   "{\"NumeroCaixa\":3,\"Ambiente\":\"H\",\"Emit_CNPJ\":\"111\",\"Emit_InscEst\":\"222\","
                   "\"Emit_RegTrib\":1,\"totCFe\":0,\"SecProdutos\":[],\"SecFormasPagtos\":[]}"},
        CasoPedido{"SoCpfSemNome", [](AutorizarCFe& v) { v.addDestinatario(QStringLiteral("12345678909"), QString()); },
                   "{\"NumeroCaixa\":3,\"Ambiente\":\"H\",\"Dest_CNPJCPF\":\"12345678909\",\"Emit_CNPJ\":\"111\","
                   "\"Emit_InscEst\":\"222\",\"Emit_RegTrib\":1,\"totCFe\":0,\"SecProdutos\":[],\"SecFormasPagtos\":[]}"},
        CasoPedido{"EnderecoSemBairroCai",
                   [](AutorizarCFe& v) {
                     // A district of one blank counts as missing, and then the whole address is
                     // dropped, including the parts that were given.
                     v.addLocalEntrega(QStringLiteral("RUA A"), QStringLiteral("10"), QStringLiteral("AP 2"),
                                       QStringLiteral(" "), QStringLiteral("SANTOS"), QStringLiteral("SP"));
                   },
                   "{\"NumeroCaixa\":3,\"Ambiente\":\"H\",\"Emit_CNPJ\":\"111\",\"Emit_InscEst\":\"222\","
                   "\"Emit_RegTrib\":1,\"totCFe\":0,\"SecProdutos\":[],\"SecFormasPagtos\":[]}"},
        CasoPedido{"EnderecoCompletoSemComplemento",
                   [](AutorizarCFe& v) {
                     // The complement is the part that may be missing: its field is left out and
                     // the rest of the address is written.
                     v.addLocalEntrega(QStringLiteral("RUA A"), QStringLiteral("10"), QString(), QStringLiteral("CENTRO"),
                                       QStringLiteral("SANTOS"), QStringLiteral("SP"));
                   },
                   "{\"NumeroCaixa\":3,\"Ambiente\":\"H\",\"Emit_CNPJ\":\"111\",\"Emit_InscEst\":\"222\","
                   "\"Emit_RegTrib\":1,\"Logradouro\":\"RUA A\",\"Numero\":\"10\",\"Bairro\":\"CENTRO\","
                   "\"Municipio\":\"SANTOS\",\"Estado\":\"SP\",\"totCFe\":0,\"SecProdutos\":[],\"SecFormasPagtos\":[]}"},
        CasoPedido{"TotaisPositivosEmOrdem",
                   [](AutorizarCFe& v) {
                     // A second call replaces what the common part set: regime 3 takes the place
                     // of 1, and no field appears twice.
                     v.addGeral(3, QStringLiteral("H"), u("Mesa 4"));
                     v.addEmitente(QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("9"), 3);
                     // 3.0001 keeps its four decimals, so amounts are not cut to cents on the way
                     // into the request.
                     v.addTotais(c(1.25), c(0.1), c(3.0001), c(12));
                   },
                   "{\"NumeroCaixa\":3,\"Ambiente\":\"H\",\"InfAdicCFe\":\"Mesa 4\",\"Emit_CNPJ\":\"111\","
                   "\"Emit_InscMun\":\"9\",\"Emit_InscEst\":\"222\",\"Emit_RegTrib\":3,\"DescSubtotal\":1.25,"
                   "\"AcrescSubtotal\":0.1,\"vLei12741\":3.0001,\"totCFe\":12,\"SecProdutos\":[],\"SecFormasPagtos\":[]}"},
        CasoPedido{"ItemComZerosEOpcionais",
                   [](AutorizarCFe& v) {
                     ProdutoCFe p;
                     // The fields not set here show the two kinds: description, quantity or CST
                     // are written as empty or 0, while discount, rates and bases appear just when
                     // they are above 0.
                     p.codigo = QStringLiteral("7");
                     p.arredTrunc = QStringLiteral("T");
                     p.descto = c(0.5);
                     p.ICMS_Perc = c(18);
                     p.PIS_vBC = c(-1);  // not above 0: not written
                     p.COFINS_vBCProd = c(2);
                     p.codigo_anp = QStringLiteral("210203001");
                     v.addProduto(p);
                     // The method and the card operator go as plain numbers; the translation to
                     // the CF-e's codes happens later, in the facade.
                     v.addFormasPagto(3, c(15.5), 2);
                   },
                   "{\"NumeroCaixa\":3,\"Ambiente\":\"H\",\"Emit_CNPJ\":\"111\",\"Emit_InscEst\":\"222\","
                   "\"Emit_RegTrib\":1,\"totCFe\":0,\"SecProdutos\":[{\"Prod_Codigo\":\"7\",\"Prod_Descricao\":\"\","
                   "\"Prod_NCM\":\"\",\"Prod_CFOP\":\"\",\"Prod_Unidade\":\"\",\"Prod_Quantidade\":0,"
                   "\"Prod_Unitario\":0,\"Prod_ArredTrunc\":\"T\",\"Prod_Descto\":0.5,\"ICMS_Origem\":\"\","
                   "\"ICMS_CSTCSOSN\":\"\",\"ICMS_Perc\":18,\"PIS_CST\":\"\",\"COFINS_CST\":\"\","
                   "\"COFINS_vBCProd\":2,\"codigo_anp\":\"210203001\"}],"
                   "\"SecFormasPagtos\":[{\"formaPagto\":3,\"valor\":15.5,\"admCartao\":2}]}"}),
    [](const ::testing::TestParamInfo<CasoPedido>& i) { return std::string(i.param.nome); });

// Day and month are both below 10 and differ, so 04/03/2026 shows the padding and the order. The
// key is passed on with its CFe prefix, and an empty customer document is still written.
TEST(PedidoCancelamentoTest, CamposEDataEmTextoFixo) {
  CancelarCFe canc;
  canc.addGeral(2, QStringLiteral("P"), QStringLiteral("111"), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)),
                QStringLiteral("CFe3526"), QString());
  canc.gerarJson();
  EXPECT_EQ(canc.objJson.dump(),
            "{\"Ambiente\":\"P\",\"NumeroCaixa\":2,\"Emit_CNPJ\":\"111\",\"DataHoraEmissao\":\"04/03/2026 05:06:07\","
            "\"ChaveAut\":\"CFe3526\",\"Dest_CNPJCPF\":\"\"}");
  ConsultarCFe q;
  q.addGeral(QStringLiteral("H"), 77);
  q.gerarJson();
  EXPECT_EQ(q.objJson.dump(), "{\"Ambiente\":\"H\",\"numSessao\":77}");
}

// Numbers travel with a point and read back so where the decimal separator is a comma.
TEST(LeituraSATTest, NumerosComPontoEmLocalidadeAlema) {
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Copied into a string, because the text setlocale returns may be overwritten by the next call.
  const std::string numerico = std::setlocale(LC_NUMERIC, nullptr);
  // Qt and the C library keep separate locales, and a conversion could go through either, so both
  // are changed.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  AutorizarCFe v;
  v.addTotais(c(1.5), {}, {}, c(15.5));
  v.gerarJson();
  const std::string texto = v.objJson.dump();
  const JsonSAT lido = JsonSAT::parse(texto);
  EXPECT_DOUBLE_EQ(TNotaFiscal::LerNumero(lido, "totCFe"), 15.5);
  EXPECT_DOUBLE_EQ(TNotaFiscal::LerNumero(lido, "DescSubtotal"), 1.5);
  // A number that arrives as text is also read with a point, whatever the locale says.
  EXPECT_DOUBLE_EQ(TNotaFiscal::LerNumero(JsonSAT{{"v", "2.25"}}, "v"), 2.25);
  EXPECT_NE(texto.find("\"totCFe\":15.5"), std::string::npos) << texto;
  CancelarCFe canc;
  canc.addGeral(1, QStringLiteral("H"), QString(), QDateTime(QDate(2026, 12, 1), QTime(8, 0, 1)), QString(), QString());
  canc.gerarJson();
  EXPECT_EQ(canc.objJson["DataHoraEmissao"], "01/12/2026 08:00:01");
  // Both settings hold for the whole process, so they are put back. The checks above are EXPECT
  // and not ASSERT, so a failure still gets here.
  std::setlocale(LC_NUMERIC, numerico.c_str());
  QLocale::setDefault(antes);
}

struct CasoLeitura {
  const char* json;
  const char* texto;
  int inteiro;
  double numero;
};

// One JSON text is read by all three readers, which shows how the same value looks as text,
// integer and number.
class LeitoresSATTest : public ::testing::TestWithParam<CasoLeitura> {};

TEST_P(LeitoresSATTest, NuloEAusenteSaoVazioOuZero) {
  const JsonSAT j = JsonSAT::parse(GetParam().json);
  EXPECT_EQ(TNotaFiscal::LerValor(j, "v"), u(GetParam().texto));
  EXPECT_EQ(TNotaFiscal::LerInteiro(j, "v"), GetParam().inteiro);
  EXPECT_DOUBLE_EQ(TNotaFiscal::LerNumero(j, "v"), GetParam().numero);
}

// Values that do not fit give empty or 0 and no exception, even when the JSON is not an object.
// The text " 12 " keeps its blanks but counts as 12, while 15.5 read as an integer gives 0, not
// 15.
INSTANTIATE_TEST_SUITE_P(Casos, LeitoresSATTest,
                         ::testing::Values(CasoLeitura{"{}", "", 0, 0}, CasoLeitura{"{\"v\":null}", "", 0, 0},
                                           CasoLeitura{"{\"v\":6000}", "6000", 6000, 6000},
                                           CasoLeitura{"{\"v\":\"abc\"}", "abc", 0, 0},
                                           CasoLeitura{"{\"v\":\" 12 \"}", " 12 ", 12, 12},
                                           CasoLeitura{"{\"v\":15.5}", "15.5", 0, 15.5},
                                           CasoLeitura{"{\"v\":[1]}", "", 0, 0}, CasoLeitura{"[]", "", 0, 0}));

}  // namespace
