// The CF-e of a closed sale against the test SAT library: sales closed by the
// closing procedure, the request they send, what is written back, refusals,
// failures, a write-back that cannot be written, the cancellation and the
// session query.
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <QFile>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "FechamentoFixture.h"
#include "Referencia.h"
#include "FerramentasTeste.h"
#include "fiscal/emission/Comunicador.h"
#include "fiscal/emission/ComunicadorServerSAT.h"
#include "fiscal/emission/extrato_cfe_teste.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "fiscal/sat/ConfiguracaoSAT.h"
#include "fiscal/sat/DocumentosSATPadrao.h"
#include "fiscal/sat/SATExtrato.h"
#include "fiscal/sat/sat_apoio.h"
#include "platform/app/Clock.h"
#include "platform/devices/PosPrinter.h"
#include "platform/report/Saidas.h"
#include "platform/text/Cp1252.h"
#include "printing/impressao_apoio.h"
#include "printing/impressoras_teste.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"

namespace {

using namespace kvtest;

// Given both to the test library and to the configuration in SetUp, so the code the program sends
// is the one the device expects.
const char* const kCodigo = "COD-ATIV-9182";

// The cancellation receipt as text on the POS printer it was given.
class ExtratoPOS : public vvnSAT::TVUVeSATExtratoClass {
 public:
  // Keeps a reference, not a copy: the printer has to outlive the receipt object.
  explicit ExtratoPOS(dev::PosPrinter& p) : p_(p) {}
  // The base call comes first because the line below reads the inherited CFeCanc, not the ACFeCanc
  // argument. The printed ID is what the cancellation test later looks for in the printer's bytes.
  void ImprimirExtratoCancelamento(vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc) override {
    TVUVeSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
    p_.Imprimir(QStringLiteral("CANCELAMENTO ") + CFeCanc->infCFe.ID + QStringLiteral("\r\n"));
  }

 private:
  dev::PosPrinter& p_;
};

// Shared ground for every CF-e test here: sale 700 of company 1, a device simulated by the test
// library, and captured printing. Much of what SetUp touches is process-wide (configuration,
// receipt factories, report hook), so whatever is added there needs its counterpart in TearDown.
class GeradorCFeTest : public FechamentoTest {
 protected:
  void SetUp() override {
    FechamentoTest::SetUp();
    vvnSAT::RegistrarDocumentosSATPadrao();
    sat = std::make_unique<BibliotecaSATTeste>(QStringLiteral(KV_SAT_TESTE));
    sat->Cenario("codigo_ativacao", kCodigo);
    // The device's clock, 10 May 2026 at 21:30:05. The log read by logDoDia carries the same day
    // in its name, and the DataDiferente case moves this clock one day back.
    sat->Cenario("data_hora", "20260510213005");
    // A reference to the process-wide configuration. It is first overwritten with a default one,
    // so a field not set below cannot carry a value over from an earlier test.
    auto& cfg = vvnSAT::ConfiguracaoSAT();
    cfg = vvnSAT::ConfiguracaoSATProcesso{};
    cfg.CaminhoSistema = programDir() + QLatin1Char('/');
    cfg.SATCaminhoDLL = QStringLiteral(KV_SAT_TESTE);
    cfg.SATCodigoAtivacao = QString::fromUtf8(kCodigo);
    cfg.SATAssinaturaSWH = QStringLiteral("SGR-SWH-assinatura-7731");
    cfg.SATCNPJSwHouse = QStringLiteral("16716114000172");
    cfg.SATVersaoLayout = QStringLiteral("0,08");
    cfg.PastaLogVuve = programDir() + QStringLiteral("/Log/LogVuve/");
    cfg.PastaLogSAT = programDir() + QStringLiteral("/Logs/");
    QDir().mkpath(cfg.PastaLogVuve);
    // Two factories, each making a new receipt per call. The sale's receipt ends up as a report
    // job in fila, while the cancellation's is written on the POS printer it is handed; the tests
    // therefore check them in two different places.
    DefinirExtratosCFe([] { return std::make_unique<ExtratoRelatorioTeste>(); },
                       [](dev::PosPrinter& p) { return std::make_unique<ExtratoPOS>(p); });
    // Swaps the report output for a recorder and keeps the previous one for TearDown. Each job
    // becomes one title@queue entry, so a sale receipt reads CFe, the 44-digit key, then
    // @CAIXA-FRENTE. The lambda holds this, so it must be taken out before the fixture is
    // destroyed.
    anterior = rpt::DefinirImpressaoRelatorio(
        [this](const rpt::TRLDocumento& d, const rpt::TRLTrabalhoImpressao& t) { fila << d.titulo + "@" + t.fila; });
    impressora = std::make_unique<imptest::ImpressoraDeTeste>();
    imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
    // The queue name that the printing case expects after the @ in fila.
    GravarConfiguracaoTexto(QStringLiteral("CAMIMPCAIXA"), QStringLiteral("CAIXA-FRENTE"));
    GravarConfiguracaoBoolean(QStringLiteral("ckUtilizaSAT"), true);
    opcoes.emite_fiscal = opcoes.ckFiscal = true;
    // The register of the three products the sale holds.
    conn().execScript(QStringLiteral(
        "update empresas set emp_004 = '11222333000181', emp_005 = '111111111111', emp_006 = '123', crt_codigo = 1,"
        "  aliqfednacionalpadrao = null, aliqestadualpadrao = null, aliqmunicipalpadrao = null where emp_001 = 1;"
        "delete from unidades; delete from materiais; delete from ibpt;"
        "insert into unidades (uni_001, emp_001, uni_002, uni_003) values (1, 1, 'UNIDADE', 'UN'), (2, 1, 'LITRO', 'LT');"
        "insert into materiais (mat_001, emp_001, mat_003, uni_001, id_setor, ncm, cfop_consumidor, orm_codigo,"
        "  cst_consumidor, cso_codigo, icms, pis_codigo_saida, pis, cof_codigo_saida, cofins, redbasecalcicms,"
        "  redbasecalcst, codigo_anp) values"
        "  (101, 1, 'X-BURGER', 1, 1, '21069090', '5102', 0, 0, 102, 18, 1, 1.65, 1, 7.6, 0, 0, ''),"
        "  (102, 1, 'SUCO LARANJA', 2, 1, '20091200', '5102', 0, 20, 500, 12, 49, 0, 49, 0, 50, 0, ''),"
        "  (103, 1, 'AGUA MINERAL', 1, 1, '22011000', '5405', 2, 60, 900, 7, 4, 0.65, 4, 3, 0, 10, '');"
        "insert into ibpt (ncm, aliqfednacional, aliqestadual, aliqmunicipal) values"
        "  ('21069090', 13.45, 18, 0), ('20091200', 8.1, 12, 0.5), ('22011000', 4.2, 18, 0);"));
  }
  // Puts the process-wide state back before the objects behind it go: the report hook, which
  // captures the fixture, then the receipt factories and the configuration, and only then the
  // library. The base fixture is torn down last, as it was set up first.
  void TearDown() override {
    impressora.reset();
    rpt::DefinirImpressaoRelatorio(anterior);
    DefinirExtratosCFe({}, {});
    vvnSAT::ConfiguracaoSAT() = vvnSAT::ConfiguracaoSATProcesso{};
    sat.reset();
    FechamentoTest::TearDown();
  }

  // Gives an empty string when the log cannot be opened. The callers then find no request or no
  // match and fail on their own checks, with no separate error for the missing file.
  QString logDoDia() const {
    QFile f(programDir() + QStringLiteral("/Logs/ServerSAT_10052026.log"));
    return f.open(QIODevice::ReadOnly) ? txt::FromCp1252(f.readAll()) : QString();
  }
  // Every sale request the facade logged, indented.
  QStringList pedidos(const char* operacao = "autorizarSAT   ") const {
    QStringList r;
    // The operation name includes its three trailing spaces, and an opening brace has to follow
    // directly. Lines that mention the operation without a JSON body are thus passed over.
    const QString marca = QString::fromLatin1(operacao);
    for (const QString& linha : logDoDia().split(QStringLiteral("\r\n"))) {
      // The text after the marker, from the brace to the end of the line, must be one complete
      // JSON value; anything else makes parse throw and the test fail. ordered_json keeps the
      // fields in the order they were sent, so a change of order shows in the reference comparison
      // too.
      const qsizetype i = linha.indexOf(marca + QLatin1Char('{'));
      if (i >= 0)
        r << QString::fromStdString(
            nlohmann::ordered_json::parse(linha.mid(i + marca.size()).toStdString()).dump(2));
    }
    return r;
  }

  // The fiscal columns of the four tables; the key and the session, which the
  // device draws, are named once checked.
  QString linhas() {
    // Both values differ from run to run, so they are read on their own first and then replaced in
    // the finished text; otherwise no reference file could match.
    const QString chave = texto(QStringLiteral("select ven_038 from venda where ven_001 = 700"));
    const QString sessao = texto(QStringLiteral("select ven_033 from venda where ven_001 = 700"));
    // concat_ws skips nulls, so a null column leaves no empty field and the later ones move left.
    // The brackets keep an empty ven_027 visible as [], while a null one makes the whole bracketed
    // expression null and drops it.
    QString t = texto(QStringLiteral(
        "select concat_ws('|', ven_033, ven_036, ven_038, ven_037, numero_cupom, tipofiscal, crt_codigo, pdv_codigo,"
        "  '[' || ven_027 || ']', justificativa_contingencia is null, nfce_contingencia, nfce_contingencia_enviada,"
        "  xml_nfce is not null, ven_034, xml_nfce_cancelamento is not null) from venda where ven_001 = 700"));
    t += QStringLiteral("\nencerravenda: ") +
         texto(QStringLiteral("select string_agg(concat_ws('|', enc_006, enc_007, ven_satstatus), ' ') "
                              "from encerravenda where ven_001 = 700"));
    // One line per item, ordered by ite_001 so that the text is stable. The two codes that may be
    // null are written as a dash, which keeps the fields after them in place.
    t += QStringLiteral("\nvendaitem:\n") +
         texto(QStringLiteral(
             "select string_agg(concat_ws('|', ite_001, orm_codigo, coalesce(cst_consumidor::text, '-'),"
             "  coalesce(cso_codigo::text, '-'), icms_perc, icms_valor, pis_codigo_saida, pis_perc, pis_valor,"
             "  cof_codigo_saida, cofins_perc, cofins_valor, mod_codigo, cfop_consumidor, redbasecalcicms,"
             "  redbasecalcst), E'\\n' order by ite_001) from vendaitem where ven_001 = 700"));
    t += QStringLiteral("\nencerravendaitem: ") +
         texto(QStringLiteral("select string_agg(concat_ws('|', i.ite_001, i.id_formapgto, i.ite_003, i.sfi_codigo),"
                              "  ' ' order by i.ite_001) from encerravendaitem i join encerravenda e"
                              "  on e.enc_001 = i.enc_001 and e.emp_001 = i.emp_001 where e.ven_001 = 700"));
    // A sale without a key skips this step. The 44 digits are checked here because, once the
    // placeholder is in, the reference can no longer tell a malformed key from a good one.
    if (!chave.isEmpty()) {
      EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{44}$")).match(chave).hasMatch()) << chave.toStdString();
      t.replace(chave, QStringLiteral("<chave>"));
    }
    // Anchored to the start of the text, where ven_033 is the first field, and closed by the bar.
    // A plain replace, as used for the key, could also hit the same digits inside an amount or a
    // serial number.
    if (!sessao.isEmpty()) t.replace(QRegularExpression(QStringLiteral("^") + sessao + QStringLiteral("\\|")),
                                     QStringLiteral("<sessao>|"));
    return t;
  }

  static QString pasta() { return PastaDadosTeste(QStringLiteral("tests/sales/closing/data/cfe")); }

  std::unique_ptr<BibliotecaSATTeste> sat;
  // Its captured bytes are what the cancellation test reads.
  std::unique_ptr<imptest::ImpressoraDeTeste> impressora;
  // The report output that was in force before SetUp, handed back by TearDown.
  rpt::ImpressaoRelatorio anterior;
  // Print jobs in the order they arrived; it stays empty when nothing was printed as a report.
  QStringList fila;
};

// ---------------------------------------------------------------- the sale

enum class Venda {
  DinheiroECartao,
  Recebiveis,
  DescontoEAcrescimo,
  RegimeNormal,
  SemIbptPadraoEmpresa,
  SemIbpt,
  MeioCentavo
};

// One closing scenario. The name serves both as the test's suffix and as the name of its
// reference, so it must be unique and made of letters, digits and underscores only.
struct CasoVenda {
  Venda venda;
  const char* nome;
  bool imprimir;
};

class VendaCFeTest : public GeradorCFeTest, public ::testing::WithParamInterface<CasoVenda> {};

// Each case changes the same base sale of 90.00 before closing it, then compares the request and
// the resulting rows as one text with its reference. A new case needs an enum value, a branch
// here, an entry in the instantiation and a reference.
TEST_P(VendaCFeTest, TheClosedSaleSendsItsRequestAndGetsItsFiscalColumns) {
  ScriptedDialogs d;
  const CasoVenda caso = GetParam();
  opcoes.ckImprimirCupom = caso.imprimir;
  switch (caso.venda) {
    case Venda::DinheiroECartao:
      usarBalcao();
      conn().execScript(QStringLiteral("update venda set nome_cliente = 'JOSE' where ven_001 = 700"));
      pagar(kDinheiro, 60);  // 10 of change
      pagar(kCredito, 40);
      break;
    case Venda::Recebiveis:
      // The one case that does not call usarBalcao(): the sale belongs to customer 10, whose
      // document and address are filled in first. The customer is set in the row and again in the
      // in-memory sale below, so the two agree.
      conn().execScript(QStringLiteral(
          "update venda set cli_001 = 10 where ven_001 = 700;"
          "update clientes set cli_004 = '52998224725', cep_004 = 'RUA DAS FLORES', cli_008 = '15', cli_009 = 'AP 2',"
          "  cep_003 = 'CENTRO', cidade_desc = 'SAO PAULO', uf = 'SP' where cli_001 = 10"));
      venda.cli_001 = 10;
      pagar(kFiado, 90);
      break;
    case Venda::DescontoEAcrescimo:
      usarBalcao();
      // 90 + 10 of surcharge - 4 of discount = 96, which is also the amount paid.
      venda.acrescimos = 10;
      venda.descontos = 4;
      venda.total = 96;
      pagar(kPix, 96);
      break;
    case Venda::RegimeNormal:
      usarBalcao();
      // The regime is changed in the company's row and in the device's scenario together, so that
      // both sides name the same one; SetUp leaves the company at 1.
      conn().execScript(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
      sat->Cenario("regime_tributario", "3");
      pagar(kDebito, 90);
      break;
    case Venda::SemIbptPadraoEmpresa:
      usarBalcao();
      // With the ibpt table emptied, the tax rates can only come from the company's defaults,
      // which SetUp had set to null.
      conn().execScript(QStringLiteral(
          "delete from ibpt; update empresas set aliqfednacionalpadrao = 10, aliqestadualpadrao = 5,"
          "  aliqmunicipalpadrao = 2.5 where emp_001 = 1"));
      pagar(kDinheiro, 90);
      break;
    case Venda::SemIbpt:
      usarBalcao();
      // Neither source has rates now: the table is emptied here and the company's defaults are
      // still null from SetUp.
      conn().execScript(QStringLiteral("delete from ibpt"));
      pagar(kDinheiro, 90);
      break;
    case Venda::MeioCentavo:
      // 1.5 x 2.665: the price and the net value are exact halves of a cent.
      usarBalcao();
      // The price 2.665 rounds to 2.67, and 1.5 x 2.67 = 4.005 then rounds to 4.01. The stored
      // line total stays at 4, so the checks below can tell a recomputed value from the stored
      // one.
      conn().execScript(
          QStringLiteral("update vendaitem set ite_002 = 1.5, ite_003 = 2.665, ite_005 = 4 where ven_001 = 700 and "
                         "ite_001 = 3"));
      pagar(kDinheiro, 90);
      break;
  }
  const ResultadoFechamento r = fechar();
  ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada) << d.texts().join(' ').toStdString();
  const QStringList enviados = pedidos();
  // Exactly one request: a closing that sent the sale twice would fail here, and front() below
  // needs a non-empty list.
  ASSERT_EQ(enviados.size(), 1);
  ConferirReferencia(enviados.front() + QStringLiteral("\n\n") + linhas(), pasta(),
                     QString::fromLatin1(caso.nome));
  if (caso.venda == Venda::MeioCentavo) {
    // Away from zero: 2.67 and 4.01, where halves to even would send 2.66 and 4.00.
    const nlohmann::json item = nlohmann::json::parse(enviados.front().toStdString())["SecProdutos"][2];
    // Exact comparison of doubles is intended. The decimal 2.67 in the JSON and the literal parse
    // to the same double, so a request carrying unrounded digits fails.
    EXPECT_EQ(item["Prod_Unitario"].get<double>(), 2.67);
    EXPECT_EQ(item["PIS_vBC"].get<double>(), 4.01);
    EXPECT_EQ(item["COFINS_vBC"].get<double>(), 4.01);
  }
  const QString chave = texto(QStringLiteral("select ven_038 from venda where ven_001 = 700"));
  // The sale's XML is the device's CF-e of that key.
  EXPECT_TRUE(texto(QStringLiteral("select convert_from(xml_nfce, 'UTF8') from venda where ven_001 = 700"))
                  .contains(QStringLiteral("CFe") + chave));
  // Compares the whole list, so a second copy or a job on another queue fails as well.
  if (caso.imprimir)
    EXPECT_EQ(fila, QStringList{QStringLiteral("CFe") + chave + QStringLiteral("@CAIXA-FRENTE")});
  else
    EXPECT_TRUE(fila.isEmpty()) << fila.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, VendaCFeTest,
                         ::testing::Values(CasoVenda{Venda::DinheiroECartao, "dinheiro_cartao", true},
                                           CasoVenda{Venda::Recebiveis, "recebiveis", false},
                                           CasoVenda{Venda::DescontoEAcrescimo, "desconto_acrescimo", false},
                                           CasoVenda{Venda::RegimeNormal, "regime_normal", false},
                                           CasoVenda{Venda::SemIbptPadraoEmpresa, "sem_ibpt_padrao_empresa", false},
                                           CasoVenda{Venda::SemIbpt, "sem_ibpt", false},
                                           CasoVenda{Venda::MeioCentavo, "meio_centavo", false}),
                         [](const ::testing::TestParamInfo<CasoVenda>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- failures

enum class Falha { Recusa, DataDiferente, SemBiblioteca };

class FalhaCFeTest : public GeradorCFeTest, public ::testing::WithParamInterface<Falha> {};

// Each case breaks one thing after the payment is entered and before closing, registers the
// message the user must see, and then expects the closing to stop with FalhaFiscal.
TEST_P(FalhaCFeTest, ARefusalOrAFailureWritesNothingAndTheClosingSaysWhy) {
  ScriptedDialogs d;
  usarBalcao();
  pagar(kDinheiro, 90);
  const QString titulo = frmmenu().TituloAplicacao();
  switch (GetParam()) {
    case Falha::Recusa:
      // Products the register does not hold leave the CF-e without items.
      conn().execScript(QStringLiteral("delete from materiais"));
      d.expectMessage(titulo,
                      QStringLiteral("Erro na geração da venda MFe: \r\n\r\nCódigo: 6010\r\nErro de validação do "
                                     "conteúdo."));
      break;
    case Falha::DataDiferente:
      // One day before the date set in SetUp, with the same time. Only the date separates this
      // case from a sale that is accepted.
      sat->Cenario("data_hora", "20260509213005");
      d.expectMessage(titulo).containing(QStringLiteral("Erro na geração da venda MFe: \r\n\r\nCódigo: 0\r\n"));
      break;
    case Falha::SemBiblioteca:
      // Replaces the library path that SetUp configured with a file that does not exist, so
      // loading fails before any request can be answered.
      vvnSAT::ConfiguracaoSAT().SATCaminhoDLL = programDir() + QStringLiteral("/nao_existe.so");
      d.expectMessage(QStringLiteral("Atenção"))
          .containing(QStringLiteral("Problema ao comunicar-se com o SAT. Detalhes do erro:\r\n"));
      break;
  }
  d.allowAll();
  // Taken after the case has made its own changes, such as deleting materiais, so the comparison
  // covers only what the closing itself does.
  const QString antes = retrato();
  const ResultadoFechamento r = fechar();
  EXPECT_EQ(r.situacao, SituacaoFechamento::FalhaFiscal);
  EXPECT_EQ(retrato(), antes);
  EXPECT_TRUE(fila.isEmpty());
}

// Indexed by the enum's numeric value: the names have to stay in the order of Falha, and a new
// value needs a name here.
std::string nomeFalha(const ::testing::TestParamInfo<Falha>& i) {
  static const char* const nomes[] = {"recusa", "data_diferente", "sem_biblioteca"};
  return std::string(nomes[static_cast<int>(i.param)]);
}

INSTANTIATE_TEST_SUITE_P(Casos, FalhaCFeTest,
                         ::testing::Values(Falha::Recusa, Falha::DataDiferente, Falha::SemBiblioteca), nomeFalha);

TEST_F(GeradorCFeTest, AWriteBackThatFailsAfterTheDeviceAcceptedIsUndoneWholeLoggedAndShown) {
  ScriptedDialogs d;
  usarBalcao();
  pagar(kDinheiro, 90);
  // The closing rows' status cannot be written.
  conn().execScript(QStringLiteral(
      "create function kv_recusa_satstatus() returns trigger language plpgsql as $$ begin "
      "if new.ven_satstatus = 23 then raise exception 'status recusado'; end if; return new; end $$;"
      "create trigger kv_recusa_satstatus before update on encerravenda for each row "
      "execute function kv_recusa_satstatus();"));
  d.expectMessage(frmmenu().TituloAplicacao()).containing(QStringLiteral("AtualizarDadosVendaCFe erro => "));
  const ResultadoFechamento r = fechar();
  // Dropped right after the closing and ahead of the checks, because a failing ASSERT would leave
  // the test early with the trigger still in place.
  conn().execScript(QStringLiteral("drop trigger kv_recusa_satstatus on encerravenda;"));
  // The device holds the sale: the closing goes on.
  EXPECT_EQ(r.situacao, SituacaoFechamento::Fechada);
  // concat_ws leaves out nulls, so a lone t means that session, serial and key are all null and
  // there is no XML. Had any of the three been written, its value would stand before the t.
  EXPECT_EQ(texto(QStringLiteral("select concat_ws('|', ven_033, ven_036, ven_038, xml_nfce is null) "
                                 "from venda where ven_001 = 700")),
            QStringLiteral("t"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from encerravenda where ven_001 = 700 and ven_satstatus = 23")),
            QStringLiteral("0"));
  // The items have no error of their own. Finding them without tax values shows that the failure
  // on encerravenda undid their update too.
  EXPECT_EQ(texto(QStringLiteral("select count(*) from vendaitem where ven_001 = 700 and icms_perc is not null")),
            QStringLiteral("0"));
  const QString log = logDoDia();
  // Requires the error, the sale, the company, the key and the file name in one entry, since the
  // dot does not cross a line break. The key is captured because the sale's row does not hold it.
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("AtualizarDadosVendaCFe erro => .*status recusado.* Venda 700, empresa 1, "
                                        "chave (\\d{44}):.*SAT\\.XML"))
          .match(log);
  ASSERT_TRUE(m.hasMatch()) << log.toStdString();
  const QString mostrada = d.texts().join(' ');
  // The message on screen must carry the very key that was logged, not just some key.
  EXPECT_TRUE(mostrada.contains(m.captured(1))) << mostrada.toStdString();
  EXPECT_TRUE(mostrada.contains(QStringLiteral("SAT.XML"))) << mostrada.toStdString();
  EXPECT_TRUE(QFile::exists(programDir() + QStringLiteral("/SAT.XML")));
}

// ---------------------------------------------------------------- cancellation and query

TEST_F(GeradorCFeTest, CancellingWritesTheCancellationKeySessionSerialAndXmlAndPrintsItsReceipt) {
  ScriptedDialogs d;
  usarBalcao();
  pagar(kDinheiro, 90);
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  const QString chave = texto(QStringLiteral("select ven_038 from venda where ven_001 = 700"));
  // Session and state joined as session|state, so that section('|', 1) further down gives the
  // state alone.
  const QString antes = texto(QStringLiteral("select ven_033 || '|' || sit_001 from venda where ven_001 = 700"));

  GerarCFe gerador;
  ASSERT_TRUE(gerador.Cancelar(700, 1)) << gerador.mensagem.toStdString();
  EXPECT_EQ(gerador.codigoRet, 7000);
  const QString canc = texto(QStringLiteral("select ven_034 from venda where ven_001 = 700"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{44}$")).match(canc).hasMatch()) << canc.toStdString();
  EXPECT_NE(canc, chave);
  // The sale's key and state stay; the session is the cancellation's.
  EXPECT_EQ(texto(QStringLiteral("select ven_038 from venda where ven_001 = 700")), chave);
  // This passes if either half changed; the next check pins the state, which leaves the session as
  // the part that must differ.
  EXPECT_NE(texto(QStringLiteral("select ven_033 || '|' || sit_001 from venda where ven_001 = 700")), antes);
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from venda where ven_001 = 700")), antes.section('|', 1));
  EXPECT_EQ(texto(QStringLiteral("select ven_036 from venda where ven_001 = 700")), QStringLiteral("900004019"));
  const QString xml =
      texto(QStringLiteral("select convert_from(xml_nfce_cancelamento, 'UTF8') from venda where ven_001 = 700"));
  EXPECT_TRUE(xml.contains(QStringLiteral("CFeCanc"))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("CFe") + canc));
  // Latin-1 maps each byte to one character, so the printer's control bytes cannot disturb the
  // search for the plain text that ExtratoPOS wrote.
  const QString impresso = QString::fromLatin1(impressora->cap->bytes);
  EXPECT_TRUE(impresso.contains(QStringLiteral("CANCELAMENTO ")) && impresso.contains(canc)) << impresso.toStdString();

  // A second cancellation is refused by the device and writes nothing.
  const QString depois = retrato();
  // A new object, so codigoRet cannot be the 7000 left by the first cancellation.
  GerarCFe outro;
  d.allowAll();
  EXPECT_FALSE(outro.Cancelar(700, 1));
  EXPECT_NE(outro.codigoRet, 7000);
  EXPECT_EQ(retrato(), depois);
}

TEST_F(GeradorCFeTest, TheSessionQueryShowsTheCodeAndTheAnswerAndReturnsTrue) {
  ScriptedDialogs d;
  usarBalcao();
  pagar(kDinheiro, 90);
  // The closing has to succeed first: the query needs a session that the device has already
  // handled.
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  // The carriage return right after the code makes sure that 6000 stands at the end of its line
  // and is not the start of a longer number.
  d.expectMessage(frmmenu().TituloAplicacao()).containing(QStringLiteral("6000\r"));
  GerarCFe gerador;
  EXPECT_TRUE(gerador.Consultar(700, 1));
  EXPECT_EQ(gerador.codigoRet, 6000);
  // The closing's own request is in the same log; the operation name keeps it out of this count.
  EXPECT_TRUE(pedidos("consultarSessaoSAT   ").size() == 1);
}

// ---------------------------------------------------------------- measuring

// Autorizar of a 20-item sale against the test library, KV_BENCH_CFE times
// (1 when unset), median and spread printed. A measurement, never a timing
// check: the test fails only when a run does not authorise.
TEST_F(GeradorCFeTest, BenchAutorizarVendaDeVinteItens) {
  ScriptedDialogs d;
  usarBalcao();
  // Replaces the items with twenty of 1 x 4.50, which gives the 90.00 written to ven_009 and paid
  // below. The products are numbered 201 to 220, clear of the 101 to 103 that SetUp inserts.
  conn().execScript(QStringLiteral(
      "delete from vendaitem where ven_001 = 700;"
      "insert into materiais (mat_001, emp_001, mat_003, uni_001, id_setor, ncm, cfop_consumidor, orm_codigo,"
      "  cst_consumidor, cso_codigo, icms, pis_codigo_saida, pis, cof_codigo_saida, cofins, redbasecalcicms,"
      "  redbasecalcst, codigo_anp)"
      "  select 200 + g, 1, 'PRODUTO ' || g, 1, 1, '21069090', '5102', 0, 0, 102, 18, 1, 1.65, 1, 7.6, 0, 0, ''"
      "  from generate_series(1, 20) g;"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012)"
      "  select 700, 1, g, 200 + g, 1, 4.5, 4.5, 4, 'N' from generate_series(1, 20) g;"
      "update venda set ven_009 = 90 where ven_001 = 700;"));
  pagar(kDinheiro, 90);
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  // An unset or non-numeric variable reads as 0, and max raises that or a negative number to 1. At
  // least one run is therefore measured, and the median and front() below never see an empty
  // vector.
  const int vezes = std::max(1, qEnvironmentVariableIntValue("KV_BENCH_CFE"));
  std::vector<double> ms;
  // The closing above has already authorised the sale; each round authorises the same sale again
  // with a new object, whose construction is included in the time.
  for (int i = 0; i < vezes; ++i) {
    QElapsedTimer t;
    t.start();
    GerarCFe gerador;
    // Keeps the printing of the receipt out of the measured time.
    gerador.imprimirNota = false;
    ASSERT_TRUE(gerador.Autorizar(700, 1)) << gerador.codigoRet << " " << gerador.mensagem.toStdString();
    // Nanoseconds to milliseconds.
    ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  // The figures below depend on the order: first is the minimum, last the maximum, and the element
  // at size / 2 the median. With an even count that is the upper of the two middle values, for 4
  // runs the third.
  std::sort(ms.begin(), ms.end());
  std::printf("Autorizar, 20 itens: %d vezes, mediana %.2f ms, min %.2f ms, max %.2f ms\n", vezes, ms[ms.size() / 2],
              ms.front(), ms.back());
}

}  // namespace
