// The outgoing invoice read from the database for its NF-e (header, customer
// address, items with their approximate taxes, references, duplicates, the
// company and its technical responsible), the sharing rates of a state pair,
// and the authorisation record: state, key and XML, the stock posting by
// purpose and the quote closed, all in one transaction that a second
// terminal cannot repeat.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "SefazTeste.h"
#include "ScriptedDialogs.h"
#include "fiscal/emission/EnvioNFeSaida.h"
#include "fiscal/emission/NFeSaidaDados.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/apoio_nfe_https.h"
#include "fiscal/nfe/apoio_nfe_w.h"
#include "platform/app/Timers.h"
#include "fiscal/emission/nota_saida_apoio.h"
#include "platform/db/Query.h"

namespace {

using namespace kvtest;

// Both helpers run before each test, and their order matters: PrepararDadosNotaSaida empties the
// invoice tables and sets crt_codigo to 1, then PrepararNotaInterestadual sets it to 3 and writes
// invoice 7001. Swapped, the invoice would be deleted again and the customer it updates might not
// exist yet.
class NFeSaidaDadosTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    PrepararDadosNotaSaida();
    PrepararNotaInterestadual();
  }
};

TEST_F(NFeSaidaDadosTest, TheInvoiceIsReadWithEverythingTheDocumentNeeds) {
  const DadosNFeSaida d = LerDadosNFeSaida(conn(), kNota, 1);
  EXPECT_EQ(d.nota.numero, QString::number(kNota));
  EXPECT_EQ(d.nota.nome_cliente, QStringLiteral("CLIENTE CARIOCA"));
  EXPECT_EQ(d.nota.estado_cliente.value_or(QString()), QStringLiteral("RJ"));
  EXPECT_EQ(d.nota.codmunicip_ibge_cliente.value_or(QString()), QStringLiteral("3304557"));
  EXPECT_EQ(d.nota.transp_nome, QStringLiteral("TRANSPORTES RAPIDOS"));
  EXPECT_EQ(d.nota.numero_fatura.value_or(QString()), QStringLiteral("F1"));
  EXPECT_EQ(d.empresa.emit_uf, QStringLiteral("SP"));
  // The fixture stores this code as 3.550.308 and the postal code as 01310-100, so both
  // expectations check that the reader keeps the digits only.
  EXPECT_EQ(d.empresa.emit_codmunicip_ibge, QStringLiteral("3550308"));  // dots removed
  EXPECT_EQ(d.empresa.emit_cep, QStringLiteral("01310100"));
  EXPECT_EQ(d.empresa.regime, 3);
  EXPECT_EQ(d.empresa.resptec_cnpj, QStringLiteral("99888777000166"));
  ASSERT_EQ(d.itens.size(), 2u);
  EXPECT_EQ(d.itens[0].codigo_material, QStringLiteral("7891001"));
  EXPECT_EQ(d.itens[0].icms_origem, QStringLiteral("0"));
  EXPECT_EQ(d.itens[0].cst_pis, QStringLiteral("01"));
  // the IBPT row of the NCM; the second item's NCM has none and takes the company's rates
  EXPECT_DOUBLE_EQ(d.itens[0].aliqestadual, 10.0);
  EXPECT_DOUBLE_EQ(d.itens[0].aliqfederal, 20.0);
  // These figures agree with amounts, not percentages: the first item is 2 x 50 = 100, so 10% and
  // 20% give 10 and 20. The second is 1 x 10, so the company's 1% and 3% give 0.1 and 0.3. The
  // base is the value before discount and expenses, since 3% of the net 9.5 would be 0.285.
  EXPECT_DOUBLE_EQ(d.itens[1].aliqmunicipal, 0.1);
  EXPECT_DOUBLE_EQ(d.itens[1].aliqfederal, 0.3);
  ASSERT_EQ(d.referencias.size(), 1u);
  EXPECT_EQ(d.referencias[0].numero_cupom_ecf, QStringLiteral("1234"));
  ASSERT_EQ(d.duplicatas.size(), 2u);
  // The fixture inserts duplicate 002 (item 2) before 001 (item 1), so a reader without an
  // explicit order could return them the wrong way round.
  EXPECT_EQ(d.duplicatas[0].numero_duplicata, QStringLiteral("001"));  // by item

  // and it generates: interstate to a final consumer with the pair's rates
  vvnNFe::TNFe nfe;
  // The rates come through a callback instead of being part of d, so the generator itself needs no
  // connection. Here the callback looks the pair up in the same test database.
  GerarDocumentoNFeSaida(nfe, d, [this](const QString& a, const QString& b) { return LerPartilhaICMS(conn(), a, b); });
  // the destination's share of the difference, the FCP apart
  EXPECT_EQ(nfe.Det.Items(0).Imposto.ICMSUFDest.vICMSUFDest, dfe::Currency::DeDouble(100 * 0.08));
  // For the first item the base is 100 and the pair's row is 20 / 12 / 2: the difference 20 - 12 =
  // 8% gives 8.00 and the FCP's 2% gives 2.00. Adding the FCP to the share would turn 8.00 into
  // 10.00.
  EXPECT_EQ(nfe.Det.Items(0).Imposto.ICMSUFDest.vFCPUFDest, dfe::Currency::DeDouble(100 * 0.02));
  EXPECT_EQ(nfe.Transp.Transporta.xNome, QStringLiteral("TRANSPORTES RAPIDOS"));
}

// The invoice exists, but under company 1. Asking for it as company 2 must throw and not hand back
// an empty structure that could go on to be generated.
TEST_F(NFeSaidaDadosTest, AnInvoiceOfAnotherCompanyIsNotRead) {
  EXPECT_THROW(LerDadosNFeSaida(conn(), kNota, 2), std::runtime_error);
}

TEST_F(NFeSaidaDadosTest, SharingRatesOfAPairAndOfAPairWithoutRow) {
  const auto p = LerPartilhaICMS(conn(), QStringLiteral("SP"), QStringLiteral("RJ"));
  ASSERT_TRUE(p.has_value());
  EXPECT_DOUBLE_EQ(p->interna, 20);
  EXPECT_DOUBLE_EQ(p->interestadual, 12);
  EXPECT_DOUBLE_EQ(p->fcp, 2);
  // A pair without a row gives an empty optional, which the caller can tell apart from rates of
  // zero. The fixture leaves RJ as the only destination for SP.
  EXPECT_FALSE(LerPartilhaICMS(conn(), QStringLiteral("SP"), QStringLiteral("AM")).has_value());
  // The state text contains quotes and must be compared as one plain value, which matches no row.
  // Spliced into the SQL text, its "or" would become part of the condition.
  EXPECT_FALSE(LerPartilhaICMS(conn(), QStringLiteral("SP' or '1'='1"), QStringLiteral("RJ")).has_value());
}

// One purpose of the invoice with the stock movement its authorisation must post.
struct CasoAutorizacao {
  int finalidade;
  const char* movimento;  // nullptr: no stock posted
};
// GoogleTest finds this by argument lookup and uses it to name the failing case; without it the
// struct would be printed as raw bytes.
void PrintTo(const CasoAutorizacao& c, std::ostream* os) { *os << "finalidade " << c.finalidade; }

// SetUp runs again for each parameter, so every purpose starts from a newly written invoice in
// state 0 and no case sees the record left by another.
class NFeSaidaAutorizacao : public NFeSaidaDadosTest, public ::testing::WithParamInterface<CasoAutorizacao> {};

TEST_P(NFeSaidaAutorizacao, RecordsStatePostsStockByPurposeAndClosesTheQuote) {
  // The purpose is written to the invoice row as well as passed to AutorizaNFE below, so that the
  // row and the argument agree.
  ExecutaSQLTexto(QStringLiteral(
      "insert into orcamento (id_orcamento, id_empresa, id_cliente, id_usuario, id_situacao) values (4401, 1, 501, 1, 0);"
      "update nota_saida set finalidade = %1, id_orcamento = 4401 where id_nota_saida = 7001;")
                      .arg(GetParam().finalidade));
  std::vector<QString> lancados;
  // The stock posting is passed in as a function, so the test can record which movement was asked
  // for, and for which invoice, without changing stock quantities.
  const LancamentoEstoqueNFe estoque = [&lancados](db::Connection&, int idNota, const QString& mov) {
    EXPECT_EQ(idNota, kNota);
    lancados.push_back(mov);
  };
  const QString chave = QStringLiteral("35261211222333000181550030000070011000035122");
  AutorizaNFE(conn(), {kNota, 1, GetParam().finalidade, 4401, chave, QByteArrayLiteral("<nfeProc/>")}, estoque);
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 11);
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from orcamento where id_orcamento = 4401")), 1);
  // One count checks key, XML bytes and date together: it is 1 only if all three were stored on
  // the row. The fixture wrote 2026-12-19 as the emission date, so the match with current_date
  // shows that the record replaces it.
  EXPECT_EQ(Decimal(QStringLiteral("select count(*) from nota_saida where id_nota_saida = 7001 and chave_autorizacao = "
                                   ":c and xml_nfe = '<nfeProc/>'::bytea and data_emissao = current_date"),
                    QVariantList{chave}),
            1);
  // The size is asserted before the element is read, and it also catches a movement posted twice.
  if (GetParam().movimento) {
    ASSERT_EQ(lancados.size(), 1u);
    EXPECT_EQ(lancados[0], QString::fromUtf8(GetParam().movimento));
  } else {
    EXPECT_TRUE(lancados.empty());
  }
  // recorded once: a second record (another terminal, a repeated answer) is refused and posts nothing
  EXPECT_THROW(AutorizaNFE(conn(), {kNota, 1, GetParam().finalidade, 4401, chave, {}}, estoque), std::runtime_error);
  // The count must stay where the first call left it: 1 for purposes 0 and 8, 0 for the rest.
  EXPECT_EQ(lancados.size(), GetParam().movimento ? 1u : 0u);
}

// Purpose 0 posts "S" and purpose 8 posts "E"; 3, 7 and 9 are authorised and close the quote like
// the others, but must not call the posting function.
INSTANTIATE_TEST_SUITE_P(Finalidades, NFeSaidaAutorizacao,
                         ::testing::Values(CasoAutorizacao{0, "S"}, CasoAutorizacao{8, "E"}, CasoAutorizacao{3, nullptr},
                                           CasoAutorizacao{7, nullptr}, CasoAutorizacao{9, nullptr}));

// The exception from the posting must reach the caller, and whatever was written before it must be
// rolled back. Otherwise the invoice would count as authorised with its stock never moved.
TEST_F(NFeSaidaDadosTest, AFailingStockPostingLeavesTheInvoiceUnrecorded) {
  ExecutaSQLTexto(QStringLiteral(
      "insert into orcamento (id_orcamento, id_empresa, id_cliente, id_usuario, id_situacao) values (4402, 1, 501, 1, 0);"));
  const LancamentoEstoqueNFe falha = [](db::Connection&, int, const QString&) {
    throw std::runtime_error("estoque indisponível");
  };
  EXPECT_THROW(AutorizaNFE(conn(), {kNota, 1, 0, 4402, QStringLiteral("3526"), QByteArrayLiteral("<x/>")}, falha),
               std::runtime_error);
  // Invoice state, XML and quote are read separately, since each could be left changed on its own;
  // all must still hold the fixture's values.
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 0);
  EXPECT_EQ(Decimal(QStringLiteral("select count(*) from nota_saida where id_nota_saida = 7001 and xml_nfe is null")), 1);
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from orcamento where id_orcamento = 4402")), 0);
}

// The send against the SEFAZ stand-in (model 55, homologation in SP).
class NFeSaidaEnvio : public NFeSaidaDadosTest {
 protected:
  void SetUp() override {
    NFeSaidaDadosTest::SetUp();
    // The clock is fixed because the emission time ends up in the document, and the retry test
    // compares it with 10:00 of this day.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); });
    // Waits return at once, so pauses made through this hook cost the tests no real time.
    app::setEspera([](int) {});
    sefaz.autorizacao("/sp/NFeAutorizacao4", "/sp/NFeRetAutorizacao4", "/sp/NFeConsultaProtocolo4");
    tabela = GravarTabelaServicosTeste(tabelaServicosNFe(), pasta.filePath(QStringLiteral("servicos.ini")),
                                       sefaz.endereco());
    nfe = ComponenteHttps(false, tabela, pasta);
    PrepararEmpresaEnvioNFe();
    opcoes.idEmpresa = 1;
    // This is not the tpAmb code of the XML: with 1 here, the sent batch is expected to carry
    // tpAmb 2.
    opcoes.iAmbiente = 1;
    opcoes.verProc = QStringLiteral("1.0.0.0");
    opcoes.imprimir = false;
    // The function captures this fixture; opcoes is a member too, so it does not outlive the list
    // it writes to.
    opcoes.lancarEstoque = [this](db::Connection&, int, const QString& m) { lancados.push_back(m); };
  }
  void TearDown() override {
    nfe.reset();
    app::resetEspera();
    app::setClock({});
    NFeSaidaDadosTest::TearDown();
  }
  // Reads the stored column back as bytes, so the checks run on what the database holds and not on
  // the component's copy in memory.
  QByteArray xmlGuardado() {
    db::Query q(&conn());
    q.SQL.setText(QStringLiteral("select xml_nfe from nota_saida where id_nota_saida = 7001"));
    q.Open();
    return q.FieldByName(QStringLiteral("xml_nfe")).AsBytes();
  }

  QTemporaryDir pasta;
  SefazTeste sefaz;
  QString tabela;
  std::unique_ptr<vvnNFe::TVUVeNFe> nfe;
  OpcoesEnvioNFeSaida opcoes;
  std::vector<QString> lancados;
};

TEST_F(NFeSaidaEnvio, AnInterstateInvoiceIsAuthorisedValidatedSignedAndRecorded) {
  {
    // The dialogs are allowed but must not appear: had one opened, its text is printed with the
    // failure. The inner scope ends this script before the later one, which expects a message, is
    // set up.
    ScriptedDialogs nada;
    nada.allowAll();
    ASSERT_TRUE(EnviarNFeSaida(*nfe, conn(), kNota, opcoes)) << nada.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(nada.shown().empty()) << nada.texts().join(QLatin1Char('|')).toStdString();
  }
  const QByteArray lote = sefaz.ultimoLote();
  EXPECT_EQ(ErrosEsquema(QString::fromUtf8(lote), QStringLiteral("enviNFe_v4.00.xsd")), QStringList());
  // each share once: the difference to the destination, the FCP in its own field
  EXPECT_TRUE(lote.contains("<vFCPUFDest>2.00</vFCPUFDest><vICMSUFDest>8.00</vICMSUFDest>")) << lote.toStdString();
  // 10.00 is what the share would show if the 2% FCP were counted in it as well (8 + 2).
  EXPECT_FALSE(lote.contains("<vICMSUFDest>10.00</vICMSUFDest>"));
  EXPECT_TRUE(lote.contains("<xPais>BRASIL</xPais>"));
  EXPECT_TRUE(lote.contains("<tpAmb>2</tpAmb>"));
  const QByteArray xml = xmlGuardado();
  EXPECT_TRUE(xml.startsWith("<?xml") || xml.contains("<nfeProc"));
  EXPECT_TRUE(xml.contains("<protNFe"));
  // The signature is checked on the XML read from the database, so it must have survived both the
  // joining of the protocol and the storage.
  EXPECT_EQ(ErrosXmlsec(QString::fromUtf8(xml), QStringLiteral("infNFe"),
                        ServidorHttpsLocal::autoridade().certificado),
            QString());
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 11);
  // An NF-e access key has 44 digits.
  EXPECT_EQ(Decimal(QStringLiteral("select length(chave_autorizacao) from nota_saida where id_nota_saida = 7001")), 44);
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from orcamento where id_orcamento = 4501")), 1);
  // The fixture's invoice has purpose 0, so a single "S" is expected; comparing the whole list
  // also rules out a second posting.
  EXPECT_EQ(lancados, std::vector<QString>{QStringLiteral("S")});
  EXPECT_EQ(nfe->Configuracoes().RespTec().IdCSRT(), 0);  // no setting: no code
  // sent once: a second send is refused before anything goes out
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Esta nota já foi enviada à SEFAZ, não será possível refazer o envio!"));
  EXPECT_FALSE(EnviarNFeSaida(*nfe, conn(), kNota, opcoes));
}

TEST_F(NFeSaidaEnvio, TheDuplicateAnswerOfALostAttemptRecordsTheProtocol) {
  // the authority authorises the first attempt, but its answer never arrives
  SefazTeste::CenarioLote perdida;
  perdida.segurar = true;
  sefaz.cenario(perdida);
  {
    ScriptedDialogs falha;
    falha.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Erro ao transmitir NFe!"));
    EXPECT_FALSE(EnviarNFeSaida(*nfe, conn(), kNota, opcoes));
  }
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 0);
  sefaz.cenario(SefazTeste::CenarioLote());
  // The retry comes weeks later, in another month: the same signed document
  // goes again, never one with a new date, numeric code and key.
  app::setClock([] { return QDateTime(QDate(2027, 1, 5), QTime(9, 0, 0)); });
  ScriptedDialogs d;
  d.allowAll();
  ASSERT_TRUE(EnviarNFeSaida(*nfe, conn(), kNota, opcoes)) << d.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(d.shown().empty()) << d.texts().join(QLatin1Char('|')).toStdString();
  const QList<QByteArray> lotes = sefaz.lotes();
  ASSERT_EQ(lotes.size(), 2);
  // Cuts out the signed document alone, because the envelope around it may differ between
  // attempts. The 6 is the length of the closing tag: opening at 40 and closing at 100 gives 100 +
  // 6 - 40 = 66 bytes.
  auto documento = [](const QByteArray& lote) {
    const qsizetype a = lote.indexOf("<NFe");
    return lote.mid(a, lote.indexOf("</NFe>", a) + 6 - a);
  };
  EXPECT_FALSE(documento(lotes[0]).isEmpty());
  EXPECT_EQ(documento(lotes[1]), documento(lotes[0]));
  // The clock now says 2027-01-05, so the December time proves the first document was reused. The
  // access key contains year and month, so a regenerated one would change from 2612 to 2701 and no
  // longer match the authorised key.
  EXPECT_TRUE(documento(lotes[1]).contains("<dhEmi>2026-12-19T10:00:00")) << documento(lotes[1]).toStdString();
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 11);
  EXPECT_TRUE(xmlGuardado().contains("<protNFe"));  // never an empty XML
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from orcamento where id_orcamento = 4501")), 1);
}

TEST_F(NFeSaidaEnvio, TheTechnicalResponsiblesCodeComesFromTheSettings) {
  // The file is written after SetUp created the component, so the settings must be read during the
  // send. The spaces around abc123 must be trimmed, and 7 goes out with two digits, as 07.
  writeFile(QStringLiteral("configuracao.ini"), "[GERAL]\nRESPTEC_IDCSRT=7\nRESPTEC_HASHCSRT=  abc123  \n");
  ASSERT_TRUE(EnviarNFeSaida(*nfe, conn(), kNota, opcoes));
  EXPECT_EQ(nfe->Configuracoes().RespTec().IdCSRT(), 7);
  EXPECT_EQ(nfe->Configuracoes().RespTec().CSRT(), QStringLiteral("abc123"));
  EXPECT_TRUE(sefaz.ultimoLote().contains("<idCSRT>07</idCSRT><hashCSRT>"));
}

TEST_F(NFeSaidaEnvio, WithoutItemsNothingIsSent) {
  ExecutaSQLTexto(QStringLiteral("delete from nota_saida_item where id_nota_saida = 7001;"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Esta nota não possui itens!"));
  EXPECT_FALSE(EnviarNFeSaida(*nfe, conn(), kNota, opcoes));
  EXPECT_TRUE(sefaz.ultimoLote().isEmpty());
}

TEST_F(NFeSaidaEnvio, MissingAddressDataIsListedAndNothingIsSent) {
  // These two columns are the address number and the district of the invoice's customer, and each
  // must produce its own line in the message.
  ExecutaSQLTexto(QStringLiteral("update clientes set cli_008 = null, cep_003 = null where cli_001 = 502;"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Dados de endereço do cliente inválidos ou insuficientes:\n"
                                 "- Número não informado\n- Bairro não informado\n"));
  // A second message follows the list, because the failed check also ends the generation with an
  // error. Only its beginning is compared, as details come after it.
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Erro ao gerar NFe! Detalhes do erro:\n"));
  EXPECT_FALSE(EnviarNFeSaida(*nfe, conn(), kNota, opcoes));
  EXPECT_TRUE(sefaz.ultimoLote().isEmpty());
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 0);
}

}  // namespace
