// The NFC-e of a closed sale against the SEFAZ stand-in: sales closed by the
// closing procedure, the document they send (schema, signature, key, number),
// what is written back, the receipt copies, the offline contingency, and the
// stand-in's scripts: refusals, duplicate numbers, a lost answer, a printer
// that fails, a write-back that cannot be written.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "FechamentoFixture.h"
#include "SefazTeste.h"
#include "ServidorTlsLocal.h"
#include "fiscal/dfe/Assinatura.h"
#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/emission/AutorizarNFCe.h"
#include "fiscal/emission/CodigoNumerico.h"
#include "fiscal/emission/NFCe.h"
#include "fiscal/nfe/apoio_nfe_servicos.h"
#include "fiscal/nfe/apoio_nfe_w.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/db/Connection.h"
#include "platform/report/Saidas.h"
#include "platform/security/Segredos.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

using namespace kvtest;

const QString kCSC = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// have to assert on the content to notice a missing one.
QString lerTexto(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Searches the subfolders too, since a test knows the root of an archive and not the folders below
// it. A folder that does not exist gives an empty list, and the order of the paths is not defined,
// so tests compare sizes or look at a single entry.
QStringList arquivosEm(const QString& pasta, const QString& filtro) {
  QStringList r;
  QDirIterator it(pasta, {filtro}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) r << it.next();
  return r;
}

class GeradorNFCeTest : public FechamentoTest {
 protected:
  void SetUp() override {
    FechamentoTest::SetUp();
    // Pauses asked for through this hook return at once, so retries cost no real time. TearDown
    // puts the real wait back.
    app::setEspera([](int) {});
    sefaz.autorizacao("/sp-nfce/NFeAutorizacao4", "/sp-nfce/NFeRetAutorizacao4", "/sp-nfce/NFeConsultaProtocolo4");
    tabela = GravarTabelaServicosTeste(tabelaServicosNFe(), pasta.filePath(QStringLiteral("servicos.ini")),
                                       sefaz.endereco());
    ASSERT_FALSE(tabela.isEmpty());
    // An emitter in Bahia is served by the same stand-in.
    QString t = lerTexto(tabela);
    const qsizetype ini = t.indexOf(QLatin1String("[NFCe_SP_H]"));
    // The search starts one character after the section's own header and looks for a bracket at
    // the start of a line, which is the next header. The slice copied below therefore stops just
    // before that line break, and only its header needs to be renamed.
    const qsizetype fim = t.indexOf(QLatin1String("\n["), ini + 1);
    t += QStringLiteral("\n") + t.mid(ini, fim - ini).replace(QLatin1String("[NFCe_SP_H]"), QLatin1String("[NFCe_BA_H]"));
    // The whole text is written again over the truncated file, and the file is closed before an
    // emission can read it, so the new section is not left in a buffer.
    QFile f(tabela);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(t.toUtf8());
    f.close();

    // Several expectations depend on these values: the two copies are the two print jobs counted
    // after an online authorisation, and the justification comes back word for word in the xJust
    // of the offline document.
    writeFile(QStringLiteral("configuracao.ini"),
              "[GERAL]\nCBNFCEUF=SP\nRGNFCETIPOAMB=1\nCBNFCEVERSAODF=3\nEDNFCENUMEROVIAS=2\n"
              "EDNFCEJUSTIFICATIVACONTINGENCIA=Sem internet no restaurante\n");
    anteriorPreparo = DefinirPreparoNFCe([this](TNFCe& n) {
      auto& c = n.Configuracoes();
      c.Arquivos().setIniServicos(tabela);
      c.Arquivos().setPathSchemas(pastaSchemasNFe());
      c.WebServices().setTimeOut(tempoLimite);
      n.SSL().setArquivoCA(ServidorHttpsLocal::autoridade().certificado);
    });
    // Throws before the title is queued, so a failed print leaves no trace in fila and the queue
    // counts completed jobs only.
    anteriorImpressao = rpt::DefinirImpressaoRelatorio([this](const rpt::TRLDocumento& d, const rpt::TRLTrabalhoImpressao&) {
      if (falharImpressao) throw std::runtime_error("impressora desligada");
      fila << d.titulo;
    });
    PrepararEmissorNFCe(conn(), kCSC);
    GravarConfiguracaoBoolean(QStringLiteral("ckUtilizaSAT"), false);
    opcoes.emite_fiscal = opcoes.ckFiscal = true;
    // Closings do not print unless a test turns this on. Tests that call Autorizar directly are
    // not governed by it: there imprimirNota decides, and its default prints.
    opcoes.ckImprimirCupom = false;
  }
  // The hooks hold a pointer to this fixture and outlive it unless they are replaced, so they go
  // back first, before the base class takes its own state down.
  void TearDown() override {
    DefinirPreparoNFCe(anteriorPreparo);
    rpt::DefinirImpressaoRelatorio(anteriorImpressao);
    app::resetEspera();
    FechamentoTest::TearDown();
  }

  // The key the document of that number gets from the fixed clock.
  static QString chaveEsperada(int numero, int uf = 35, const QString& cnpj = QStringLiteral("11222333000181"),
                               int tpEmis = 1) {
    dfe::DadosChaveAcesso d;
    d.codigoUF = uf;
    d.emissao = dfe::DataHora(2026, 5, 10);
    d.cnpjCpf = cnpj;
    d.serie = 1;
    d.numero = numero;
    d.tipoEmissao = tpEmis;
    d.codigo = GerarCodigoNumerico(5, 10, numero);
    d.modelo = 65;
    return dfe::GerarChaveAcesso(d);
  }

  // The column holds bytes, so the query decodes them as UTF-8 before the text is compared.
  QString xmlVenda(int venda = 700) {
    return texto(QStringLiteral("select convert_from(xml_nfce, 'UTF8') from venda where ven_001 = %1").arg(venda));
  }
  // Puts the written-back columns of the sale in one string, for instance series 1, the key,
  // number 101, NFCE, regime 0, terminal 1, f for not offline and issuing company 1, parted by
  // bars. concat_ws leaves nulls out instead of keeping their place, so a column that was not
  // written shortens the string and fails the comparison.
  QString colunas(int venda = 700) {
    return texto(QStringLiteral("select concat_ws('|', ven_036, ven_038, numero_cupom, tipofiscal, crt_codigo,"
                                "  pdv_codigo, nfce_contingencia, empresa_emissao) from venda where ven_001 = %1")
                     .arg(venda));
  }
  // The counter holds the last number taken, not the next one: a company at 100 issues 101.
  int ultimoNumero(int empresa = 1) {
    return texto(QStringLiteral("select numero_nfce from empresas where emp_001 = %1").arg(empresa)).toInt();
  }
  // Lists the filed copies of online documents. After a write-back that worked there are none, and
  // after one that failed the copy is what remains of the document on this side.
  QStringList arquivados() { return arquivosEm(PastaNFCe(QStringLiteral("NFCeVenda")), QStringLiteral("*.xml")); }

  // The NFC-e of sale 700 asked for directly, as the sales history does.
  bool autorizar(GerarNFCe& g, bool contingencia = false, int emissora = -1) {
    return g.Autorizar(700, 1, contingencia, false, emissora);
  }

  // Verifies the signature of the document's infNFe with the stand-in's authority trusted.
  static QString errosAssinatura(const QString& xml) {
    // The signature refers to infNFe by its Id attribute. Without a DTD the tool does not know
    // that this attribute is an identifier, so it has to be told or it cannot find the signed
    // element. The result is empty when the signature holds and its certificate chains to the
    // local authority.
    return ErrosFerramenta(xml, QStringLiteral("xmlsec1"),
                           {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"), QStringLiteral("infNFe"),
                            QStringLiteral("--trusted-pem"), ServidorHttpsLocal::autoridade().certificado},
                           QStringLiteral("falhou: "));
  }

  QTemporaryDir pasta;
  SefazTeste sefaz;
  QString tabela;
  int tempoLimite = 30000;  // only the held answer's case waits for its own, shorter one
  bool falharImpressao = false;
  // Titles of the print jobs that went through, one entry per job.
  QStringList fila;
  PreparoNFCe anteriorPreparo;
  rpt::ImpressaoRelatorio anteriorImpressao;
};

// ---------------------------------------------------------------- sales

enum class Venda { MesaDescontoTaxa, BalcaoCartaoTroco, Adicional, RegimeNormal, Empresa2, EmitenteBahia };

// The name becomes the suffix of the generated test, so it has to be unique in the list and made
// of letters, digits and underscores.
struct CasoVenda {
  Venda venda;
  const char* nome;
};

class VendaNFCeTest : public GeradorNFCeTest, public ::testing::WithParamInterface<CasoVenda> {};

// Each case goes through the same three stages: a first switch arranges the sale and its payments,
// the closing runs and is checked for what the cases share, and a second switch checks what is
// particular to the case. A new case needs an entry in both switches and in the list of values
// below.
TEST_P(VendaNFCeTest, TheClosedSaleIsAuthorisedWrittenBackAndPrinted) {
  ScriptedDialogs d;
  const CasoVenda caso = GetParam();
  opcoes.ckImprimirCupom = true;
  QString cnpj = QStringLiteral("11222333000181");
  int uf = 35, empresaNumero = 1;
  switch (caso.venda) {
    case Venda::MesaDescontoTaxa:
      // 90 of items, a 10 % service fee and a bill discount of 5.
      venda.acrescimos = 9;
      venda.descontos = 5;
      // The 90 of items plus 9 of fee less 5 of discount. The payment has to match it, and vNF is
      // checked against the same 94.
      venda.total = 94;
      pagar(kDinheiro, 94);
      break;
    case Venda::BalcaoCartaoTroco:
      usarBalcao();
      pagar(kCredito, 40);
      pagar(kDinheiro, 60);  // 10 of change
      // The index counts from zero through the list of card brands, so 0 is the first brand and
      // has to come out as 02 in tBand.
      conn().execScript(QStringLiteral("update formapgto set bandeira_index = 0 where for_001 = 2"));
      break;
    case Venda::Adicional:
      usarBalcao();
      // A fourth row whose price and total are zero. It makes the numbers of the sale's rows
      // differ from those of the declared items, which would show a write-back that paired them
      // wrongly.
      conn().execScript(QStringLiteral(
          "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012)"
          "  values (700, 1, 4, 104, 1, 0, 0, 4, 'N')"));
      pagar(kDinheiro, 90);
      break;
    case Venda::RegimeNormal:
      usarBalcao();
      conn().execScript(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
      pagar(kDebito, 90);
      break;
    case Venda::Empresa2:
      // The delivery closing issues as the sale's issuing company.
      usarBalcao();
      // The branch copies the certificate, the token and the registration numbers of company 1, so
      // the expected CNPJ in the key stays the same. Its counter is its own and starts at 500, so
      // the document must be 501 while company 1 stays at 100.
      conn().execScript(QStringLiteral(
          "insert into empresas (emp_001, emp_002, emp_003, emp_004, emp_005, emp_007, cep_002, cep_003, cep_004,"
          "  cid_001, crt_codigo, numero_nfce, serie_nfce, nfce_arquivopfx, nfce_senha, nfce_idtoken, nfce_token)"
          "  select 2, 'FILIAL DELIVERY LTDA', 'FILIAL', emp_004, emp_005, '200', cep_002, cep_003, cep_004, 2, 1,"
          "  500, 1, nfce_arquivopfx, nfce_senha, nfce_idtoken, nfce_token from empresas where emp_001 = 1"));
      venda.id_empresa_emissao = 2;
      variante = VarianteFechamento::Delivery;
      empresaNumero = 2;
      // This variant asks before it prints. The answer has to be yes here, or the two copies
      // counted below would not be in the queue.
      d.expectQuestion().containing(QStringLiteral("Deseja imprimir a NFCE?")).answer(ui::Yes);
      pagar(kPix, 90);
      break;
    case Venda::EmitenteBahia:
      usarBalcao();
      // Moves the emitter to a city of state 29. The key then begins with 29 instead of 35, and
      // the request looks up the section that SetUp added to the service table.
      conn().execScript(QStringLiteral(
          "insert into cidades (cid_001, cid_002, cid_003, est_001) values (90, 'SALVADOR', '2927408', 29);"
          "update empresas set cid_001 = 90 where emp_001 = 1"));
      GravarConfiguracaoTexto(QStringLiteral("CONTADOR_CPF"), QStringLiteral("00000000000000"));
      uf = 29;
      pagar(kDinheiro, 90);
      break;
  }
  d.allowAll();
  // Read after the arrangement, because company 2 does not exist before it.
  const int antes = ultimoNumero(empresaNumero);
  const ResultadoFechamento r = fechar();
  ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada) << d.texts().join(' ').toStdString();

  const int numero = antes + 1;
  EXPECT_EQ(ultimoNumero(empresaNumero), numero);
  // The key can be worked out only now, since it depends on the number the closing should have
  // taken.
  const QString chave = chaveEsperada(numero, uf, cnpj);
  const QString xml = xmlVenda();
  ASSERT_TRUE(xml.contains(QLatin1String("<nfeProc"))) << xml.left(300).toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("Id=\"NFe") + chave + QLatin1Char('"'))) << chave.toStdString();
  EXPECT_EQ(ErrosXmllint(xml, QStringLiteral("procNFe_v4.00.xsd")), QString());
  EXPECT_EQ(errosAssinatura(xml), QString());
  // What was sent is what is kept.
  EXPECT_TRUE(QString::fromUtf8(sefaz.ultimoLote()).contains(chave));
  // The copy filed during the emission is gone once the sale itself holds the document. The
  // write-back failure test below shows the opposite outcome.
  EXPECT_TRUE(arquivados().isEmpty()) << arquivados().join(' ').toStdString();
  EXPECT_EQ(fila.size(), 2) << "two copies: " << fila.join(' ').toStdString();

  const int emissora = caso.venda == Venda::Empresa2 ? 2 : 1;
  // The sale keeps the regime counted from zero: the company's code 3 is written as 2, and code 1
  // as 0.
  const int crt = caso.venda == Venda::RegimeNormal ? 2 : 0;
  EXPECT_EQ(colunas(), QStringLiteral("1|%1|%2|NFCE|%3|1|f|%4").arg(chave).arg(numero).arg(crt).arg(emissora));
  EXPECT_EQ(texto(QStringLiteral("select ven_satstatus from encerravenda where ven_001 = 700")),
            QStringLiteral("23"));

  // One group per item, in item order. The two tax codes are wrapped in coalesce because concat_ws
  // would drop a null and a CST could then pass for a CSOSN. The other columns are not wrapped, so
  // an item that was never written back shrinks to its number and two dashes, as in 4|-|-.
  const QString itens = texto(QStringLiteral(
      "select string_agg(concat_ws('|', ite_001, orm_codigo, coalesce(cst_consumidor::text, '-'),"
      "  coalesce(cso_codigo::text, '-'), icms_perc, icms_valor, pis_codigo_saida, pis_valor, cof_codigo_saida,"
      "  cofins_valor, cfop_consumidor), ' ' order by ite_001) from vendaitem where ven_001 = 700"));
  // Pairs the number of each closing payment with the fiscal code written to it: 1 for cash and 3
  // for credit. In the case with change, credit was paid first, so the string is 1|3 2|1.
  const QString pagamentos = texto(QStringLiteral(
      "select string_agg(concat_ws('|', i.ite_001, i.sfi_codigo), ' ' order by i.ite_001) from encerravendaitem i"
      "  join encerravenda e on e.enc_001 = i.enc_001 and e.emp_001 = i.emp_001 where e.ven_001 = 700"));
  switch (caso.venda) {
    case Venda::MesaDescontoTaxa:
      // The service fee travels as vOutro and the bill discount as vDesc, so the document's total
      // is reached from both instead of from altered item prices.
      EXPECT_TRUE(xml.contains(QLatin1String("<vOutro>9.00</vOutro>"))) << xml.toStdString();
      EXPECT_TRUE(xml.contains(QLatin1String("<vDesc>5.00</vDesc>")));
      EXPECT_TRUE(xml.contains(QLatin1String("<vNF>94.00</vNF>")));
      EXPECT_EQ(pagamentos, QStringLiteral("1|1"));
      break;
    case Venda::BalcaoCartaoTroco:
      EXPECT_TRUE(xml.contains(QLatin1String("<vTroco>10.00</vTroco>"))) << xml.toStdString();
      EXPECT_TRUE(xml.contains(QLatin1String("<tBand>02</tBand>")));  // the first brand: MasterCard
      EXPECT_TRUE(xml.contains(QLatin1String("<tpIntegra>2</tpIntegra>")));
      EXPECT_EQ(pagamentos, QStringLiteral("1|3 2|1"));
      break;
    case Venda::Adicional:
      // The free add-on is not declared and keeps its row as it was.
      EXPECT_EQ(xml.count(QLatin1String("<det nItem=")), 3);
      EXPECT_FALSE(xml.contains(QLatin1String("BACON EXTRA")));
      // Items pair by their number: item 3 gets item 3's taxes, the add-on (4) none.
      EXPECT_EQ(itens.toStdString(), "1|0|-|102|0|0|1|0.66|1|3.04|5102 2|0|-|500|0|0|49|0|49|0|5102 "
                                     "3|2|-|101|0|0|4|0|4|0|5405 4|-|-");
      break;
    case Venda::RegimeNormal:
      // The normal regime writes the CST and no CSOSN; item 2 reduces its base by 40 %;
      // item 3 (CST 60, PIS and COFINS 04) carries no rate in its groups, so none is kept.
      EXPECT_EQ(itens.toStdString(), "1|0|0|-|18|7.2|1|0.66|1|3.04|5102 2|0|20|-|12|2.16|49|0|49|0|5102 "
                                     "3|2|60|-|0|0|4|0|4|0|5405");
      break;
    case Venda::Empresa2:
      EXPECT_TRUE(xml.contains(QLatin1String("FILIAL DELIVERY LTDA")));
      // The other company's counter must not move when the branch issues.
      EXPECT_EQ(ultimoNumero(1), 100);
      break;
    case Venda::EmitenteBahia:
      EXPECT_TRUE(xml.contains(QLatin1String("<autXML><CNPJ>11222333000181</CNPJ></autXML>"))) << xml.toStdString();
      break;
  }
  // The Bahia document is the one case here that authorises a further party to read the XML, so
  // the tag must be absent from the others.
  if (caso.venda != Venda::EmitenteBahia) {
    EXPECT_FALSE(xml.contains(QLatin1String("<autXML>")));
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, VendaNFCeTest,
                         ::testing::Values(CasoVenda{Venda::MesaDescontoTaxa, "mesa_desconto_taxa"},
                                           CasoVenda{Venda::BalcaoCartaoTroco, "balcao_cartao_troco"},
                                           CasoVenda{Venda::Adicional, "adicional_gratis"},
                                           CasoVenda{Venda::RegimeNormal, "regime_normal"},
                                           CasoVenda{Venda::Empresa2, "empresa_2"},
                                           CasoVenda{Venda::EmitenteBahia, "emitente_bahia"}),
                         [](const ::testing::TestParamInfo<CasoVenda>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- a delivery paid in advance

TEST_F(GeradorNFCeTest, APrepaidDeliveryTakesItsPaymentsDiscountAndAdditionFromTheSale) {
  // No closing runs here: the payments were taken beforehand and Autorizar is called directly with
  // Antecipado set. The 60 and 30 make up the 90 of items, and the discount and the addition of 4
  // cancel out, so vNF stays 90 while both tags still have to appear.
  ScriptedDialogs d;
  d.allowAll();
  antecipar(kPix, 60);
  antecipar(kDinheiro, 30);
  conn().execScript(QStringLiteral("update venda set ven_007 = 4, ven_008 = 4 where ven_001 = 700"));
  GerarNFCe g;
  g.Antecipado = true;
  ASSERT_TRUE(g.Autorizar(700, 1, false, true, -1)) << g.mensagem.toStdString();
  EXPECT_EQ(g.codigoRet, 100);
  EXPECT_TRUE(g.mensagem.startsWith(QLatin1String("Motivo: "))) << g.mensagem.toStdString();
  const QString xml = xmlVenda();
  EXPECT_EQ(ErrosXmllint(xml, QStringLiteral("procNFe_v4.00.xsd")), QString());
  EXPECT_TRUE(xml.contains(QLatin1String("<vDesc>4.00</vDesc>"))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QLatin1String("<vOutro>4.00</vOutro>")));
  EXPECT_TRUE(xml.contains(QLatin1String("<vNF>90.00</vNF>")));
  EXPECT_TRUE(xml.contains(QLatin1String("<tPag>17</tPag><vPag>60.00</vPag>")));
  EXPECT_TRUE(xml.contains(QLatin1String("<tPag>01</tPag><vPag>30.00</vPag>")));
  EXPECT_EQ(colunas(), QStringLiteral("1|%1|101|NFCE|0|1|f|1").arg(chaveEsperada(101)));
  // With no closing rows in the database, the two payments in the document can have come only from
  // the advance ones.
  EXPECT_EQ(texto(QStringLiteral("select count(*) from encerravenda")), QStringLiteral("0"));
  EXPECT_EQ(fila.size(), 2);
}

// ---------------------------------------------------------------- contingency

class ContingenciaNFCeTest : public GeradorNFCeTest, public ::testing::WithParamInterface<bool> {};

// Runs once with a working printer and once with a failing one. Everything except the number of
// print jobs has to be equal in both runs, because a signed offline document is valid whether or
// not its receipt came out.
TEST_P(ContingenciaNFCeTest, TheDocumentIsSignedOfflineAndPrintedOnceAPrintErrorIgnored) {
  const bool impressoraFalha = GetParam();
  ScriptedDialogs d;
  d.allowAll();
  falharImpressao = impressoraFalha;
  opcoes.nfce_contingencia = true;
  opcoes.ckImprimirCupom = true;
  usarBalcao();
  pagar(kDinheiro, 90);
  const int numero = ultimoNumero() + 1;
  const ResultadoFechamento r = fechar();
  ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada) << d.texts().join(' ').toStdString();
  // Offline means that not even an attempt reaches the server.
  EXPECT_TRUE(sefaz.pedidos().empty());
  const QString chave = chaveEsperada(numero, 35, QStringLiteral("11222333000181"), 9);
  const QString xml = xmlVenda();
  // The nfeProc wrapper joins a document to its authorisation protocol. There is no protocol yet,
  // so the bare document is stored, and it is checked against the schema of the document alone.
  EXPECT_FALSE(xml.contains(QLatin1String("nfeProc")));
  EXPECT_TRUE(xml.contains(QStringLiteral("Id=\"NFe") + chave)) << xml.left(400).toStdString();
  EXPECT_TRUE(xml.contains(QLatin1String("<tpEmis>9</tpEmis>")));
  EXPECT_TRUE(xml.contains(QLatin1String("<xJust>Sem internet no restaurante</xJust>")));
  EXPECT_TRUE(xml.contains(QLatin1String("<dhCont>2026-05-10T21:30:05-03:00</dhCont>"))) << xml.toStdString();
  EXPECT_EQ(ErrosXmllint(xml, QStringLiteral("nfe_v4.00.xsd")), QString());
  EXPECT_EQ(errosAssinatura(xml), QString());
  EXPECT_EQ(colunas(), QStringLiteral("1|%1|%2|NFCE|0|1|t|1").arg(chave).arg(numero));
  // One copy here, although the configuration asks for two, and none when the printer throws.
  EXPECT_EQ(fila.size(), impressoraFalha ? 0 : 1);
  // The offline document waits in its folder for the resend.
  EXPECT_EQ(arquivosEm(PastaNFCe(QStringLiteral("NFCeContingencia")), chave + QStringLiteral("*")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Impressora, ContingenciaNFCeTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "falha" : "boa"); });

// ---------------------------------------------------------------- the stand-in's scripts

TEST_F(GeradorNFCeTest, ARefusalFailsTheClosingAndGivesTheNumberBack) {
  ScriptedDialogs d;
  SefazTeste::CenarioLote c;
  // The refusal is tied to the key of number 101, so it would not apply to a document sent under
  // another number or date.
  c.cStatChave[chaveEsperada(101)] = 778;
  sefaz.cenario(c);
  usarBalcao();
  pagar(kDinheiro, 90);
  d.expectMessage(QStringLiteral("Atenção"))
      .containing(QStringLiteral("Problema ao gerar NFCe. Detalhes do erro:\r\n"))
      .containing(QStringLiteral("778"));
  d.allowAll();
  // Taken after the payments are entered and right before the closing, so equality afterwards
  // means the failed closing undid its own changes and kept the payments.
  const QString antes = retrato();
  const ResultadoFechamento r = fechar();
  EXPECT_EQ(r.situacao, SituacaoFechamento::FalhaFiscal);
  EXPECT_EQ(retrato(), antes);
  // The number 101 was taken for the refused document and then returned, so the next closing can
  // use it without leaving a gap.
  EXPECT_EQ(ultimoNumero(), 100);
  EXPECT_TRUE(fila.isEmpty());
}

TEST_F(GeradorNFCeTest, ARefusedNumberStaysUsedOnceAnotherTerminalTookTheNext) {
  ScriptedDialogs d;
  d.allowAll();
  SefazTeste::CenarioLote c;
  c.cStatChave[chaveEsperada(101)] = 778;
  sefaz.cenario(c);
  // Another terminal takes 102 right after this one took 101.
  conn().execScript(QStringLiteral(
      "create function kv_teste_outro() returns trigger language plpgsql as $$ begin"
      "  if old.numero_nfce = 100 and new.numero_nfce = 101 then"
      "    update empresas set numero_nfce = 102 where emp_001 = new.emp_001; end if;"
      "  return null; end $$;"
      "create trigger kv_teste_outro after update of numero_nfce on empresas for each row"
      "  execute function kv_teste_outro();"));
  antecipar(kDinheiro, 90);
  GerarNFCe g;
  g.Antecipado = true;
  g.imprimirNota = false;
  // Called directly, a refusal reaches the caller as an exception. The closing is what turns it
  // into a message and a FalhaFiscal result.
  EXPECT_THROW(g.Autorizar(700, 1, false, true, -1), std::exception);
  conn().execScript(QStringLiteral("drop trigger kv_teste_outro on empresas; drop function kv_teste_outro();"));
  // Giving 101 back would hand the next closing a number after 102's.
  EXPECT_EQ(ultimoNumero(), 102);
}

TEST_F(GeradorNFCeTest, ADuplicateNumberIsSentAgainWithTheNext) {
  ScriptedDialogs d;
  d.allowAll();
  SefazTeste::CenarioLote c;
  // Status 539 says the number already belongs to another document. Unlike the refusal above, 101
  // is not given back, because the next attempt would meet the same duplicate. The counter moves
  // on and the document is built again as 102, with a new key.
  c.cStatChave[chaveEsperada(101)] = 539;
  sefaz.cenario(c);
  usarBalcao();
  pagar(kDinheiro, 90);
  const ResultadoFechamento r = fechar();
  ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada) << d.texts().join(' ').toStdString();
  EXPECT_EQ(ultimoNumero(), 102);
  EXPECT_EQ(colunas(), QStringLiteral("1|%1|102|NFCE|0|1|f|1").arg(chaveEsperada(102)));
  EXPECT_TRUE(xmlVenda().contains(QLatin1String("<nfeProc")));
}

// There is one retry and no more: 101 and 102 are both refused as duplicates, no 103 is tried, and
// the counter stays at 102 because both numbers are known to be in use.
TEST_F(GeradorNFCeTest, TwoDuplicateNumbersFailAndBothStayUsed) {
  ScriptedDialogs d;
  SefazTeste::CenarioLote c;
  c.cStatChave[chaveEsperada(101)] = 539;
  c.cStatChave[chaveEsperada(102)] = 539;
  sefaz.cenario(c);
  usarBalcao();
  pagar(kDinheiro, 90);
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Problema ao gerar NFCe. Detalhes do erro:"));
  d.allowAll();
  const ResultadoFechamento r = fechar();
  EXPECT_EQ(r.situacao, SituacaoFechamento::FalhaFiscal);
  EXPECT_EQ(ultimoNumero(), 102);
}

TEST_F(GeradorNFCeTest, ALostAnswerOfAnAuthorisedDocumentIsAdoptedNotIssuedAgain) {
  ScriptedDialogs d;
  d.allowAll();
  SefazTeste::CenarioLote c;
  c.segurar = true;
  // Held a second past the client's limit, counted from when the request arrived:
  // the client always gives up first, and the one-connection stand-in is free
  // well before the query after it needs it.
  c.segurarMs = 9000;
  sefaz.cenario(c);
  // Set before the closing, since the preparation hook copies it into the component when the
  // emission starts.
  tempoLimite = 8000;  // one limit for the lost send and the query after it, which must get through
  usarBalcao();
  pagar(kDinheiro, 90);
  const ResultadoFechamento r = fechar();
  ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada) << d.texts().join(' ').toStdString();
  // The sale keeps 101 and its first key. A counter at 102 would mean a second document had been
  // issued for a sale that already had an authorised one.
  EXPECT_EQ(ultimoNumero(), 101);
  EXPECT_EQ(colunas(), QStringLiteral("1|%1|101|NFCE|0|1|f|1").arg(chaveEsperada(101)));
  const QString xml = xmlVenda();
  EXPECT_TRUE(xml.contains(QLatin1String("<nfeProc"))) << xml.left(300).toStdString();
  EXPECT_EQ(ErrosXmllint(xml, QStringLiteral("procNFe_v4.00.xsd")), QString());
  // One batch, then the protocol query.
  int lotes = 0;
  // Each comparison adds one or zero, so this counts the batch submissions among the recorded
  // requests and passes over the query.
  for (const auto& p : sefaz.pedidos()) lotes += SefazTeste::acao(p).endsWith("nfeAutorizacaoLote");
  EXPECT_EQ(lotes, 1);
}

TEST_F(GeradorNFCeTest, APrintFailureAfterTheAuthorisationIsAWarningAndTheSaleIsKept) {
  ScriptedDialogs d;
  d.allowAll();
  falharImpressao = true;
  antecipar(kDinheiro, 90);
  GerarNFCe g;
  g.Antecipado = true;
  // The result is still true: the authorisation cannot be undone by a printer, so the failure is
  // added to the message and the stored document and its number stay as they are.
  ASSERT_TRUE(g.Autorizar(700, 1, false, true, -1));
  EXPECT_TRUE(g.mensagem.contains(QStringLiteral("A NFC-e foi autorizada, mas a impressão falhou: impressora desligada")))
      << g.mensagem.toStdString();
  EXPECT_EQ(colunas(), QStringLiteral("1|%1|101|NFCE|0|1|f|1").arg(chaveEsperada(101)));
  EXPECT_TRUE(xmlVenda().contains(QLatin1String("<nfeProc")));
  EXPECT_EQ(ultimoNumero(), 101);
}

TEST_F(GeradorNFCeTest, AWriteBackFailureKeepsTheFiledCopyAndTellsTheKey) {
  ScriptedDialogs d;
  d.allowAll();
  // Makes the write-back fail partway, when the taxes of an item are stored. The comparison uses
  // "is distinct from" because the column can be null before the write-back: a plain inequality
  // with null is not true, and the trigger would let the update pass.
  conn().execScript(QStringLiteral(
      "create function kv_teste_recusa() returns trigger language plpgsql as $$ begin"
      "  if new.icms_perc is distinct from old.icms_perc then raise exception 'item bloqueado'; end if;"
      "  return new; end $$;"
      "create trigger kv_teste_recusa before update on vendaitem for each row execute function kv_teste_recusa();"));
  usarBalcao();
  pagar(kDinheiro, 90);
  const ResultadoFechamento r = fechar();
  conn().execScript(QStringLiteral("drop trigger kv_teste_recusa on vendaitem; drop function kv_teste_recusa();"));
  // The document exists: the sale is closed, nothing of the write-back stays half done.
  ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada) << d.texts().join(' ').toStdString();
  const QString chave = chaveEsperada(101);
  EXPECT_TRUE(d.texts().join(' ').contains(QStringLiteral("AtualizarDadosVendaCFe erro => ")));
  EXPECT_TRUE(d.texts().join(' ').contains(chave)) << d.texts().join(' ').toStdString();
  // Neither the key nor the XML may be on the sale, which shows that the write-back was rolled
  // back as a whole. A boolean joined with bars is spelled true here, unlike the t and f that
  // concat_ws gives in colunas.
  EXPECT_EQ(texto(QStringLiteral("select coalesce(ven_038, '') || '|' || (xml_nfce is null) from venda "
                                 "where ven_001 = 700")),
            QStringLiteral("|true"));
  const QStringList copias = arquivados();
  // With nothing on the sale, this file is the local record of the authorised document, so it must
  // be kept, carry the key in its name and include the protocol.
  ASSERT_EQ(copias.size(), 1);
  EXPECT_TRUE(copias.front().contains(chave));
  EXPECT_TRUE(lerTexto(copias.front()).contains(QLatin1String("<nfeProc")));
  EXPECT_EQ(ultimoNumero(), 101);
}

// The code is found wrong while the document is being built. The closing therefore fails with the
// counter still at 100 and with no request made, so there is nothing to give back.
TEST_F(GeradorNFCeTest, AnUnknownPISCodeStopsBeforeANumberIsTaken) {
  ScriptedDialogs d;
  conn().execScript(QStringLiteral("update materiais set pis_codigo_saida = 48 where mat_001 = 102"));
  usarBalcao();
  pagar(kDinheiro, 90);
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("PIS CST do Produto não cadastrado [48]."));
  d.allowAll();
  const ResultadoFechamento r = fechar();
  EXPECT_EQ(r.situacao, SituacaoFechamento::FalhaFiscal);
  EXPECT_EQ(ultimoNumero(), 100);
  EXPECT_TRUE(sefaz.pedidos().empty());
}

TEST_F(GeradorNFCeTest, ASecondTerminalIssuingMeanwhileNeverGetsTheSameNumber) {
  ScriptedDialogs d;
  d.allowAll();
  antecipar(kDinheiro, 90);
  // Sale 701 has its own item of 40 and its own advance payment of 40, so it can be authorised
  // completely without touching sale 700.
  conn().execScript(QStringLiteral(
      "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_029, ven_009, desconto_total, id_caixa_abertura,"
      "  ven_025, cpf_cliente, nome_cliente, dat_001_1, ven_004, status_integracao)"
      "  values (701, 1, 'D', 8, 32, 40, 0, 5, 0, '', 'BALCAO', '2026-05-10 19:00', '2026-05-10 19:00', 1);"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012)"
      "  values (701, 1, 1, 101, 1, 40, 40, 4, 'N');"
      "insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor, id_caixa, id_situacao)"
      "  values (701, 1, 1, 40, 5, 4)"));
  // This closing has read its sale (the company's last number is 100 then);
  // before it numbers its document another closing issues sale 701 in full.
  // The header's number is never the one sent: the counter is taken only now.
  bool outro = false;
  // The inner call runs first: it takes out the fixture's hook and hands it over as anterior. The
  // outer call then installs this one, which still applies the fixture's settings before it does
  // anything else.
  DefinirPreparoNFCe([&, anterior = DefinirPreparoNFCe({})](TNFCe& n) {
    anterior(n);
    // The exchange returns the old value and sets the flag in one step. The first preparation sees
    // false and issues sale 701. That nested emission enters this hook again, sees true and
    // leaves, which ends the recursion.
    if (std::exchange(outro, true)) return;
    GerarNFCe g;
    g.Antecipado = true;
    g.imprimirNota = false;
    EXPECT_TRUE(g.Autorizar(701, 1, false, true, -1));
  });
  GerarNFCe g;
  g.Antecipado = true;
  g.imprimirNota = false;
  ASSERT_TRUE(g.Autorizar(700, 1, false, true, -1)) << g.mensagem.toStdString();
  // The hook refers to local variables of this test, so it must not stay installed after them.
  // TearDown sets the same value again, which also covers an early exit from the assertion above.
  DefinirPreparoNFCe(anteriorPreparo);
  // The closing that started second finished first and got 101. The one that had already read its
  // sale takes 102, so its key is built from the number it really took and not from the one it
  // could have foreseen.
  EXPECT_EQ(texto(QStringLiteral("select numero_cupom || '|' || ven_038 from venda where ven_001 = 701")),
            QStringLiteral("101|") + chaveEsperada(101));
  EXPECT_EQ(texto(QStringLiteral("select numero_cupom || '|' || ven_038 from venda where ven_001 = 700")),
            QStringLiteral("102|") + chaveEsperada(102));
  EXPECT_EQ(ultimoNumero(), 102);
}

TEST_F(GeradorNFCeTest, PerTerminalTheTerminalsCounterAndSeriesNumberTheDocument) {
  ScriptedDialogs d;
  d.allowAll();
  // With this setting the series and the counter come from the terminal's row, which is found by
  // the name of this machine's terminal. A last number of 40 in series 3 gives document 41.
  GravarConfiguracaoBoolean(QStringLiteral("NFCE_CONFIG_TERMINAL"), true);
  ExecutarSQLParametros(conn(),
                        QStringLiteral("insert into terminal (nome, serie_nfce, numero_nfce) values (:N, 3, 40)"),
                        QVariant(NomeTerminal()));
  antecipar(kDinheiro, 90);
  GerarNFCe g;
  g.Antecipado = true;
  g.imprimirNota = false;
  ASSERT_TRUE(g.Autorizar(700, 1, false, true, -1)) << g.mensagem.toStdString();
  // Built by hand because chaveEsperada is fixed to series 1, and the series is part of the key.
  dfe::DadosChaveAcesso k;
  k.codigoUF = 35;
  k.emissao = dfe::DataHora(2026, 5, 10);
  k.cnpjCpf = QStringLiteral("11222333000181");
  k.serie = 3;
  k.numero = 41;
  k.codigo = GerarCodigoNumerico(5, 10, 41);
  k.modelo = 65;
  EXPECT_EQ(colunas(), QStringLiteral("3|%1|41|NFCE|0|1|f|1").arg(dfe::GerarChaveAcesso(k)));
  EXPECT_EQ(texto(QStringLiteral("select numero_nfce from terminal")), QStringLiteral("41"));
  // The company's counter must stay where it was when the terminal has its own.
  EXPECT_EQ(ultimoNumero(), 100);
}

TEST_F(GeradorNFCeTest, TheTechnicalResponsibleAndItsCSRTReadDecipheredIntoTheDocument) {
  ScriptedDialogs d;
  d.allowAll();
  conn().execScript(QStringLiteral(
      "update empresas set resptec_cnpj = '16716114000172', resptec_contato = 'SUPORTE KESTROVA',"
      "  resptec_email = 'suporte@kestrova.com.br', resptec_fone = '(11) 3000-1000' where emp_001 = 1"));
  GravarConfiguracaoTexto(QStringLiteral("RESPTEC_IDCSRT"), QStringLiteral("1"));
  // The blanks around the value are deliberate: the hash expected below is computed without them,
  // so they must be trimmed after the value is read and deciphered. The assertion that follows
  // checks that the setting was not stored in plain text.
  GravarSegredoConfiguracao(QStringLiteral("RESPTEC_HASHCSRT"), QStringLiteral(" G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO "));
  ASSERT_FALSE(readFile(QStringLiteral("configuracao.ini")).contains("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"));
  antecipar(kDinheiro, 90);
  GerarNFCe g;
  g.Antecipado = true;
  g.imprimirNota = false;
  ASSERT_TRUE(g.Autorizar(700, 1, false, true, -1)) << g.mensagem.toStdString();
  const QString chave = chaveEsperada(101);
  const QString xml = xmlVenda();
  // The stored values change form on the way: the telephone keeps just its digits and the
  // identifier 1 is padded to 01. The hash covers the document's key as well as the secret, so it
  // is different for each number.
  EXPECT_TRUE(xml.contains(QStringLiteral("<infRespTec><CNPJ>16716114000172</CNPJ><xContato>SUPORTE KESTROVA</xContato>"
                                          "<email>suporte@kestrova.com.br</email><fone>1130001000</fone>"
                                          "<idCSRT>01</idCSRT><hashCSRT>") +
                          dfe::CalcularHashCSRT(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"), chave) +
                          QStringLiteral("</hashCSRT></infRespTec>")))
      << xml.toStdString();
}

TEST_F(GeradorNFCeTest, AnOriginOrCodeTheTableLacksIsShownAndTheBuildGoesOn) {
  // These warnings appear under the application's title and not under the closing's, because
  // Autorizar is called directly. Each block has its own script of dialogs, so one block's
  // expected message cannot satisfy the other.
  const QString titulo = frmmenu().TituloAplicacao();
  antecipar(kDinheiro, 90);
  {
    // An unknown origin leaves the item national: the document is authorised.
    ScriptedDialogs d;
    conn().execScript(QStringLiteral("update materiais set orm_codigo = 9 where mat_001 = 101"));
    d.expectMessage(titulo).containing(QStringLiteral("Origem do Produto não cadastrado [9]."));
    d.allowAll();
    GerarNFCe g;
    g.Antecipado = true;
    g.imprimirNota = false;
    EXPECT_TRUE(g.Autorizar(700, 1, false, true, -1)) << g.mensagem.toStdString();
    EXPECT_EQ(ultimoNumero(), 101);
  }
  {
    // An unknown code leaves the item without one: the schema refuses it
    // before anything is sent, and the number goes back.
    ScriptedDialogs d;
    // Clears the key and the XML left by the first block, so the sale can be issued again. Product
    // 101 still has its unknown origin, so that warning may come up once more, and allowAll lets
    // it through.
    conn().execScript(QStringLiteral("update materiais set orm_codigo = 0, cso_codigo = 999 where mat_001 = 102;"
                                     "update venda set ven_038 = null, xml_nfce = null where ven_001 = 700"));
    d.expectMessage(titulo).containing(QStringLiteral("CST/CSOSN do Produto não cadastrado [999]."));
    d.allowAll();
    // The first block has already made requests, so the count is compared with this one and not
    // with zero.
    const size_t pedidos = sefaz.pedidos().size();
    GerarNFCe g;
    g.Antecipado = true;
    g.imprimirNota = false;
    EXPECT_THROW(g.Autorizar(700, 1, false, true, -1), std::exception);
    EXPECT_EQ(ultimoNumero(), 101);
    EXPECT_EQ(sefaz.pedidos().size(), pedidos);
  }
}

TEST_F(GeradorNFCeTest, TwoTerminalsTakingANumberAtOnceGetDistinctOnes) {
  ExecutarSQLParametros(conn(),
                        QStringLiteral("insert into terminal (nome, serie_nfce, numero_nfce) values ('CAIXA-2', 4, 70)"),
                        QVariantList{});
  // The first case starts from the company's counter at 100, the second from the terminal's at 70.
  // Each row gives the number the first taker must get.
  struct Caso {
    const char* terminal;  // empty: the company's counter
    int primeiro, serie;
  };
  for (const Caso& c : {Caso{"", 101, 1}, Caso{"CAIXA-2", 71, 4}}) {
    SCOPED_TRACE(c.terminal);
    const QString terminal = QString::fromLatin1(c.terminal);
    // Two separate connections stand for the two terminals, because a row lock does not hold back
    // statements of the same session.
    auto a = database().connect();
    auto b = database().connect();
    int serieA = 0, serieB = 0, numeroA = 0, numeroB = 0;
    // The first terminal's statement has run and not yet committed: the
    // second one waits for it and then takes the following number.
    auto tx = std::make_unique<db::TransactionScope>(*a);
    numeroA = TomarNumeroNFCe(*a, 1, terminal, serieA);
    // The second request starts while the first transaction is open, and the commit lets it go on.
    // If the counter were read first and updated afterwards, both could see 100 and take 101. An
    // empty text means the race ran as planned.
    const QString erro = ConcorrerComBloqueio(
        conn(), *b, [&] { numeroB = TomarNumeroNFCe(*b, 1, terminal, serieB); }, [&] { tx->commit(); });
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(numeroA, c.primeiro);
    EXPECT_EQ(numeroB, c.primeiro + 1);
    EXPECT_EQ(serieA, c.serie);
    EXPECT_EQ(serieB, c.serie);
  }
  // Two numbers were taken from the company's counter, and the terminal case did not add to them.
  EXPECT_EQ(ultimoNumero(), 102);
  // A company that does not exist has no counter to advance, and that must be an error and not a
  // number zero.
  EXPECT_THROW(
      {
        int serie = 0;
        TomarNumeroNFCe(conn(), 99, QString(), serie);
      },
      std::exception);
}

// An authorisation cannot be rolled back at the server. Inside the caller's transaction, a later
// rollback would undo the number and the write-back of a document that already exists, and the
// counter's row would stay locked during the exchange. The call is therefore refused at the start,
// with the counter and the server untouched.
TEST_F(GeradorNFCeTest, AskedInsideATransactionItRefusesBeforeTakingANumber) {
  antecipar(kDinheiro, 90);
  GerarNFCe g;
  g.Antecipado = true;
  {
    db::TransactionScope tx(conn());
    EXPECT_THROW(g.Autorizar(700, 1, false, true, -1), std::logic_error);
  }
  EXPECT_EQ(ultimoNumero(), 100);
  EXPECT_TRUE(sefaz.pedidos().empty());
}

// ---------------------------------------------------------------- the measurement

// Not a timed test: KV_BENCH_NFCE=N repeats the authorisation of a 20-item
// sale N times and prints the figures.
TEST_F(GeradorNFCeTest, BenchmarkAutorizarDeVinteItens) {
  // An unset or non-numeric variable reads as zero, so a normal run skips the test.
  const int vezes = qEnvironmentVariableIntValue("KV_BENCH_NFCE");
  if (vezes <= 0) GTEST_SKIP() << "KV_BENCH_NFCE=N mede N autorizações";
  ScriptedDialogs d;
  d.allowAll();
  std::vector<qint64> us;
  for (int i = 0; i < vezes; ++i) {
    // Puts the sale back to an unissued state in each round. Twenty items of 4.50 make 90, equal
    // to the advance payment, and g % 3 spreads them over products 101 to 103.
    conn().execScript(QStringLiteral(
        "delete from venda_pag_antecipado; delete from vendaitem where ven_001 = 700;"
        "update venda set ven_038 = null, xml_nfce = null where ven_001 = 700;"
        "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012)"
        "  select 700, 1, g, 101 + g % 3, 1, 4.5, 4.5, 4, 'N' from generate_series(1, 20) g;"
        "insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor, id_caixa, id_situacao)"
        "  values (700, 1, 1, 90, 5, 4)"));
    GerarNFCe g;
    g.Antecipado = true;
    g.imprimirNota = false;
    // Started after the rows are in place, so the figure covers the authorisation, including its
    // exchange with the local server, and not the preparation. Printing is off for the same
    // reason.
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(g.Autorizar(700, 1, false, true, -1));
    us.push_back(t.nsecsElapsed() / 1000);
  }
  // Sorting gives the minimum and the maximum at the ends and the median in the middle. With an
  // even count the upper of the two middle values is printed: four rounds use index 2.
  std::sort(us.begin(), us.end());
  std::printf("Autorizar NFC-e 20 itens: %d vezes, mediana %lld us, mínimo %lld us, máximo %lld us\n", vezes,
              static_cast<long long>(us[us.size() / 2]), static_cast<long long>(us.front()),
              static_cast<long long>(us.back()));
}

}  // namespace
