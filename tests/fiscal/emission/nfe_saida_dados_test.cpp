// The outgoing invoice read from the database for its NF-e (header, customer
// address, items with their approximate taxes, references, duplicates, the
// company and its technical responsible), the sharing rates of a state pair,
// and the authorisation record: state, key and XML, the stock posting by
// purpose and the quote closed, all in one transaction that a second
// terminal cannot repeat.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "fiscal/emission/NFeSaidaDados.h"
#include "fiscal/emission/nota_saida_apoio.h"
#include "platform/db/Query.h"

namespace {

using namespace kvtest;

class NFeSaidaDadosTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    PrepararDadosNotaSaida();
    ExecutaSQLTexto(QStringLiteral(
        "delete from cidades where cid_001 in (8801, 8802); delete from estados where est_001 in (8801, 8802);"
        "insert into estados (est_001, est_003) values (8801, 'SP'), (8802, 'RJ');"
        "insert into cidades (cid_001, cid_002, cid_003, est_001) values (8801, 'São Paulo', '3.550.308', 8801),"
        " (8802, 'Rio de Janeiro', '3304557', 8802);"
        "update empresas set cid_001 = 8801, cep_002 = '01310-100', crt_codigo = 3, resptec_cnpj = '99888777000166',"
        " resptec_contato = 'Suporte', aliqmunicipalpadrao = 1, aliqestadualpadrao = 2, aliqfednacionalpadrao = 3"
        " where emp_001 = 1;"
        "update clientes set cid_001 = 8802, cep_003 = 'CENTRO', cep_002 = '20040-000', situacao_ie = 'C'"
        " where cli_001 = 502;"
        "update materiais set orm_codigo = 0 where mat_001 = 901;"
        "delete from ibpt where ncm = '22030000';"
        "insert into ibpt (ncm, aliqmunicipal, aliqestadual, aliqfednacional) values ('22030000', 0, 10, 20);"
        "delete from icms_partilha where uf_empresa = 'SP';"
        "insert into icms_partilha values ('SP', 'RJ', 20, 12, 2);"));
    InserirNota(kNota, kClienteRJ, QStringLiteral("6102"), 0);
    InserirItem(kNota, 1, 2, 50);
    InserirItem(kNota, 2, 1, 10, 0, 1, 0.5);
    ExecutarSQLParametros(QStringLiteral("update nota_saida_item set ncm = '99999999' where id_nota_saida = :n and item = 2"),
                          QVariantList{kNota});
    ExecutaSQLTexto(QStringLiteral(
        "update nota_saida set numero_fatura = 'F1', id_transportador = 601, ind_pag = 4 where id_nota_saida = 7001;"
        "insert into nota_saida_doc_referenciado (id_nota_saida, id_empresa, item, tipo_doc, numero_ecf,"
        " numero_cupom_ecf, id_situacao) values (7001, 1, 1, 'ECF', 3, 1234, 4);"
        "insert into nota_saida_duplicata (id_nota_saida, id_empresa, item, numero_duplicata, valor, data_vencimento,"
        " id_situacao) values (7001, 1, 2, '002', 40, date '2027-02-01', 4), (7001, 1, 1, '001', 70,"
        " date '2027-01-01', 4);"));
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
  EXPECT_DOUBLE_EQ(d.itens[1].aliqmunicipal, 0.1);
  EXPECT_DOUBLE_EQ(d.itens[1].aliqfederal, 0.3);
  ASSERT_EQ(d.referencias.size(), 1u);
  EXPECT_EQ(d.referencias[0].numero_cupom_ecf, QStringLiteral("1234"));
  ASSERT_EQ(d.duplicatas.size(), 2u);
  EXPECT_EQ(d.duplicatas[0].numero_duplicata, QStringLiteral("001"));  // by item

  // and it generates: interstate to a final consumer with the pair's rates
  vvnNFe::TNFe nfe;
  GerarDocumentoNFeSaida(nfe, d, [this](const QString& a, const QString& b) { return LerPartilhaICMS(conn(), a, b); });
  EXPECT_EQ(nfe.Det.Items(0).Imposto.ICMSUFDest.vICMSUFDest, dfe::Currency::DeDouble(100 * 0.08 + 2));
  EXPECT_EQ(nfe.Transp.Transporta.xNome, QStringLiteral("TRANSPORTES RAPIDOS"));
}

TEST_F(NFeSaidaDadosTest, AnInvoiceOfAnotherCompanyIsNotRead) {
  EXPECT_THROW(LerDadosNFeSaida(conn(), kNota, 2), std::runtime_error);
}

TEST_F(NFeSaidaDadosTest, SharingRatesOfAPairAndOfAPairWithoutRow) {
  const auto p = LerPartilhaICMS(conn(), QStringLiteral("SP"), QStringLiteral("RJ"));
  ASSERT_TRUE(p.has_value());
  EXPECT_DOUBLE_EQ(p->interna, 20);
  EXPECT_DOUBLE_EQ(p->interestadual, 12);
  EXPECT_DOUBLE_EQ(p->fcp, 2);
  EXPECT_FALSE(LerPartilhaICMS(conn(), QStringLiteral("SP"), QStringLiteral("AM")).has_value());
  EXPECT_FALSE(LerPartilhaICMS(conn(), QStringLiteral("SP' or '1'='1"), QStringLiteral("RJ")).has_value());
}

struct CasoAutorizacao {
  int finalidade;
  const char* movimento;  // nullptr: no stock posted
};
void PrintTo(const CasoAutorizacao& c, std::ostream* os) { *os << "finalidade " << c.finalidade; }

class NFeSaidaAutorizacao : public NFeSaidaDadosTest, public ::testing::WithParamInterface<CasoAutorizacao> {};

TEST_P(NFeSaidaAutorizacao, RecordsStatePostsStockByPurposeAndClosesTheQuote) {
  ExecutaSQLTexto(QStringLiteral(
      "insert into orcamento (id_orcamento, id_empresa, id_cliente, id_usuario, id_situacao) values (4401, 1, 501, 1, 0);"
      "update nota_saida set finalidade = %1, id_orcamento = 4401 where id_nota_saida = 7001;")
                      .arg(GetParam().finalidade));
  std::vector<QString> lancados;
  const LancamentoEstoqueNFe estoque = [&lancados](db::Connection&, int idNota, const QString& mov) {
    EXPECT_EQ(idNota, kNota);
    lancados.push_back(mov);
  };
  const QString chave = QStringLiteral("35261211222333000181550030000070011000035122");
  AutorizaNFE(conn(), {kNota, 1, GetParam().finalidade, 4401, chave, QByteArrayLiteral("<nfeProc/>")}, estoque);
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 11);
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from orcamento where id_orcamento = 4401")), 1);
  EXPECT_EQ(Decimal(QStringLiteral("select count(*) from nota_saida where id_nota_saida = 7001 and chave_autorizacao = "
                                   ":c and xml_nfe = '<nfeProc/>'::bytea and data_emissao = current_date"),
                    QVariantList{chave}),
            1);
  if (GetParam().movimento) {
    ASSERT_EQ(lancados.size(), 1u);
    EXPECT_EQ(lancados[0], QString::fromUtf8(GetParam().movimento));
  } else {
    EXPECT_TRUE(lancados.empty());
  }
  // recorded once: a second record (another terminal, a repeated answer) is refused and posts nothing
  EXPECT_THROW(AutorizaNFE(conn(), {kNota, 1, GetParam().finalidade, 4401, chave, {}}, estoque), std::runtime_error);
  EXPECT_EQ(lancados.size(), GetParam().movimento ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Finalidades, NFeSaidaAutorizacao,
                         ::testing::Values(CasoAutorizacao{0, "S"}, CasoAutorizacao{8, "E"}, CasoAutorizacao{3, nullptr},
                                           CasoAutorizacao{7, nullptr}, CasoAutorizacao{9, nullptr}));

TEST_F(NFeSaidaDadosTest, AFailingStockPostingLeavesTheInvoiceUnrecorded) {
  ExecutaSQLTexto(QStringLiteral(
      "insert into orcamento (id_orcamento, id_empresa, id_cliente, id_usuario, id_situacao) values (4402, 1, 501, 1, 0);"));
  const LancamentoEstoqueNFe falha = [](db::Connection&, int, const QString&) {
    throw std::runtime_error("estoque indisponível");
  };
  EXPECT_THROW(AutorizaNFE(conn(), {kNota, 1, 0, 4402, QStringLiteral("3526"), QByteArrayLiteral("<x/>")}, falha),
               std::runtime_error);
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")), 0);
  EXPECT_EQ(Decimal(QStringLiteral("select count(*) from nota_saida where id_nota_saida = 7001 and xml_nfe is null")), 1);
  EXPECT_EQ(Decimal(QStringLiteral("select id_situacao from orcamento where id_orcamento = 4402")), 0);
}

}  // namespace
