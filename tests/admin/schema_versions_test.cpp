// Seeds, functions, defaults and settings that the schema versions leave, on
// the test template (which the test command brings to the last version), and
// single versions run again by removing their VERSAO row.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "TestDatabase.h"
#include "admin/SchemaUpgrade.h"
#include "platform/ini/IniFile.h"
#include "platform/security/PasswordHash.h"
#include "shell/Settings.h"

namespace {

class SchemaVersoesTest : public kvtest::DbTest {
 protected:
  QVariant valor(const QString& sql, const QVector<QVariant>& p = {}) {
    auto r = conn().exec(sql, p);
    return r->rows() > 0 ? r->value(0, 0) : QVariant();
  }
  long long inteiro(const QString& sql) { return valor(sql).toLongLong(); }
  // Runs the versions again: their rows go, ExecutaVersaoBanco fills them in.
  void reexecutar(std::initializer_list<int> numeros) {
    for (int n : numeros) conn().exec(QStringLiteral("delete from versao where versao_bd = $1"), {QVariant(n)});
    ExecutaVersaoBanco(conn(), VERSAO_BANCO_ATUAL);
  }
  QString configuracao(const char* chave) {
    return ini::IniFile(ArquivoConfiguracao())
        .ReadString(QStringLiteral("GERAL"), QString::fromLatin1(chave), QStringLiteral("<ausente>"));
  }
};

TEST_F(SchemaVersoesTest, TemplateIsAtTheLastVersion) {
  EXPECT_EQ(inteiro(QStringLiteral("select max(versao_bd) from versao")), VERSAO_BANCO_ATUAL);
  EXPECT_EQ(inteiro(QStringLiteral("select count(distinct versao_bd) from versao")), VERSAO_BANCO_ATUAL + 1);
  EXPECT_TRUE(ExisteVersaoBanco(conn(), 57));
  EXPECT_FALSE(ExisteVersaoBanco(conn(), VERSAO_BANCO_ATUAL + 1));
}

// iFood's 36-character order ids fit without the companion's start; a wider
// column or one without a length is left as it is.
TEST_F(SchemaVersoesTest, TheChannelOrderIdHoldsAnIFoodOrderId) {
  const QString largura = QStringLiteral(
      "select coalesce(character_maximum_length, -1) from information_schema.columns where table_schema = 'public'"
      " and table_name = 'venda' and column_name = 'pedido_ifood'");
  EXPECT_EQ(inteiro(largura), 60);
  const struct {
    const char* tipo;
    long long depois;
  } casos[] = {{"varchar(20)", 60}, {"varchar(80)", 80}, {"text", -1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    conn().exec(QStringLiteral("alter table venda alter column pedido_ifood type %1").arg(QLatin1String(c.tipo)));
    reexecutar({141});
    EXPECT_EQ(inteiro(largura), c.depois);
  }
  conn().exec(QStringLiteral("alter table venda alter column pedido_ifood type varchar(60)"));
  conn().exec(QStringLiteral("insert into venda (ven_001, emp_001, pedido_ifood) values (990141, 1, $1)"),
              {QStringLiteral("3f1b2c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d")});
  EXPECT_EQ(valor(QStringLiteral("select pedido_ifood from venda where ven_001 = 990141")).toString().size(), 36);
}

TEST_F(SchemaVersoesTest, RemoveAcentos) {
  struct Caso {
    const char* entrada;
    const char* esperado;
  } casos[] = {
      {"São Paulo", "SAO PAULO"},
      {"ÛÑ", "UÑ"},  // Ñ is not in the set
      {"Açaí com Pão", "ACAI COM PAO"},
      {"àèìòù âêîôû äëïöü ÁÉÍÓÚ õ", "AEIOU AEIOU AEIOU AEIOU O"},
      {"", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(valor(QStringLiteral("select remove_acentos($1)"), {QString::fromUtf8(c.entrada)}).toString(),
              QString::fromUtf8(c.esperado))
        << c.entrada;
  EXPECT_TRUE(valor(QStringLiteral("select remove_acentos(null)")).isNull());
}

TEST_F(SchemaVersoesTest, TotalItensComissaoSumsTheActiveItemsThatBearTheCharge) {
  conn().execScript(
      QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, id_setor, calcula_comissao) values "
                     "  (901, 1, 'COM TAXA', 1, true), (902, 1, 'SEM TAXA', 1, false),"
                     "  (901, 2, 'OUTRA EMPRESA', 1, true), (902, 2, 'OUTRA EMPRESA', 1, true);"
                     "insert into venda (ven_001, emp_001, ven_024, sit_001, perc_comissao) values (7001, 1, 'M', 8, "
                     "12.5), (7002, 1, 'M', 8, 0);"
                     "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_005, sit_001) values "
                     "  (7001, 1, 1, 901, 10.00, 4),"  // counts
                     "  (7001, 1, 2, 901, 5.50, 8),"   // counts
                     "  (7001, 1, 3, 901, null, 4),"   // counts as 0
                     "  (7001, 1, 4, 902, 99, 4),"     // product without the charge
                     "  (7001, 1, 5, 901, 20, 2),"     // cancelled
                     "  (7001, 1, 6, 901, 30, 3),"     // deleted
                     "  (7001, 1, 7, 901, 40, 0),"
                     "  (7001, 1, 8, 901, 50, 1);"));
  struct Caso {
    int venda;
    int empresa;
    double total;
  } casos[] = {{7001, 1, 15.50}, {7002, 1, 0.0}, {7001, 2, 0.0}, {9999, 1, 0.0}};
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select fn_total_itens_comissao($1, $2)"), {c.venda, c.empresa}).toDouble(),
                     c.total)
        << c.venda << "/" << c.empresa;
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select fn_percentual_comissao(7001)")).toDouble(), 12.5);
  EXPECT_TRUE(valor(QStringLiteral("select fn_percentual_comissao(9999)")).isNull());
}

TEST_F(SchemaVersoesTest, SaleDefaultsAndServiceChargeDefaultFollowTheCompanySwitch) {
  EXPECT_EQ(valor(QStringLiteral("select column_default from information_schema.columns "
                                 "where table_name = 'venda' and column_name = 'ven_001'"))
                .toString(),
            QStringLiteral("nextval('seq_venda_id'::regclass)"));
  struct Caso {
    bool taxa;
    double padrao;
  } casos[] = {{true, 10}, {false, 0}, {true, 10}};
  for (const Caso& c : casos) {
    conn().exec(QStringLiteral("update empresas set taxa_comissao = $1"), {c.taxa});
    reexecutar({0});
    conn().exec(QStringLiteral("delete from venda where ven_001 = 8001"));
    conn().exec(QStringLiteral("insert into venda (ven_001, emp_001) values (8001, 1)"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select perc_comissao from venda where ven_001 = 8001")).toDouble(), c.padrao)
        << "TAXAADICIONAL " << c.taxa;
  }
}

TEST_F(SchemaVersoesTest, VersionZeroTwiceAddsNoSeedRowAndChangesNoColumn) {
  const QString colunas = QStringLiteral(
      "select string_agg(table_name || '.' || column_name || ':' || data_type || ':' || "
      "coalesce(character_maximum_length::text, '') || ':' || coalesce(numeric_precision::text, '') || ':' || "
      "coalesce(column_default, '') || ':' || is_nullable, '|' order by table_name, column_name) "
      "from information_schema.columns where table_schema = 'public'");
  const char* const contagens[] = {"select count(*) from formapgto", "select count(*) from clientes",
                                   "select count(*) from icms_partilha",
                                   "select count(*) from formapgto where for_002 = 'SALDO DEVOLUCAO' and b_fiado",
                                   "select count(*) from pg_constraint where conrelid = 'vendaitem'::regclass"};
  const QString antes = valor(colunas).toString();
  QVector<long long> contagemAntes;
  for (const char* c : contagens) contagemAntes << inteiro(QString::fromLatin1(c));
  conn().exec(QStringLiteral("update formapgto set b_fiado = false where for_002 = 'SALDO DEVOLUCAO'"));

  reexecutar({0});
  EXPECT_EQ(valor(colunas).toString(), antes);
  for (int i = 0; i < contagemAntes.size(); ++i)
    EXPECT_EQ(inteiro(QString::fromLatin1(contagens[i])), contagemAntes[i]) << contagens[i];
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from versao where versao_bd = 0")), 1);
}

TEST_F(SchemaVersoesTest, PaymentMethodSeeds) {
  auto r =
      conn().exec(QStringLiteral("select for_002, emp_001, sit_001, b_fiado, b_devolucao, bandeira_cartao, codigo_ecf, "
                                 "b_tef, sfi_codigo, usu_001_1 from formapgto where for_002 in "
                                 "('SALDO DEVOLUCAO', 'NAO IDENTIFICADA') order by for_001"));
  ASSERT_EQ(r->rows(), 2);
  const QString esperado[2] = {QStringLiteral("SALDO DEVOLUCAO|1|4|true|true|O|1|false|10|0"),
                               QStringLiteral("NAO IDENTIFICADA|1|1|false|false|O|1|false|10|0")};
  for (int i = 0; i < 2; ++i) {
    QStringList campos;
    for (int c = 0; c < r->columns(); ++c) campos << r->value(i, c).toString();
    EXPECT_EQ(campos.join(QLatin1Char('|')), esperado[i]);
  }
  EXPECT_TRUE(valor(QStringLiteral("select flag_recebimento from formapgto where for_002 = 'DINHEIRO'")).toBool());
  EXPECT_EQ(valor(QStringLiteral("select cli_002 from clientes where cli_001 = 0 and emp_001 = 1")).toString(),
            QStringLiteral("NAO IDENTIFICADO"));
}

TEST_F(SchemaVersoesTest, ProximoCodigoFormaPagamentoSkipsTheReservedIds) {
  struct Caso {
    std::vector<int> ids;
    int esperado;
  } casos[] = {
      {{1, 2, 7, 10000001}, 8},
      {{}, 1},
      {{10000000, 10000001, 10000002, 10000003}, 1},
      {{3, 10000004}, 10000005},  // only the four reserved ids are left out
  };
  for (const Caso& c : casos) {
    conn().exec(QStringLiteral("delete from formapgto"));
    for (int id : c.ids)
      conn().exec(
          QStringLiteral(
              "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values ($1, 1, 'X', 1, 4)"),
          {id});
    EXPECT_EQ(ProximoCodigoFormaPagamento(conn()), c.esperado) << c.ids.size();
  }
}

TEST_F(SchemaVersoesTest, PartilhaIcmsHas26DestinationsForEachOfTheFourStates) {
  auto porEstado = conn().exec(QStringLiteral(
      "select uf_empresa, count(*), count(distinct uf_destino), bool_and(aliquota_interna = 12 and aliquota_uf = 12 "
      "and aliquota_fcp = 2), bool_or(uf_destino = 'AL') from icms_partilha group by 1 order by 1"));
  ASSERT_EQ(porEstado->rows(), 4);
  QStringList estados;
  for (int i = 0; i < 4; ++i) {
    estados << porEstado->value(i, 0).toString();
    EXPECT_EQ(porEstado->value(i, 1).toInt(), 26);
    EXPECT_EQ(porEstado->value(i, 2).toInt(), 26);
    EXPECT_TRUE(porEstado->value(i, 3).toBool());
    EXPECT_FALSE(porEstado->value(i, 4).toBool());  // AL is never a destination
  }
  EXPECT_EQ(estados,
            (QStringList{QStringLiteral("AL"), QStringLiteral("PE"), QStringLiteral("RN"), QStringLiteral("SE")}));

  // Only a state without rows is filled again.
  conn().exec(QStringLiteral("delete from icms_partilha where uf_empresa = 'SE'"));
  conn().exec(QStringLiteral("delete from icms_partilha where uf_empresa = 'PE' and uf_destino <> 'AC'"));
  PreencherPartilhaIcms(conn());
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from icms_partilha where uf_empresa = 'SE'")), 26);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from icms_partilha where uf_empresa = 'PE'")), 1);
  PreencherPartilhaIcms(conn());
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from icms_partilha")), 79);
}

TEST_F(SchemaVersoesTest, CustomerCityRepairTakesTheCompanyCity) {
  conn().execScript(
      QStringLiteral("insert into clientes (cli_001, emp_001, cli_002, cid_001, cidade_desc) values "
                     "(501, 1, 'A', 7, '147'), (502, 1, 'B', 7, 'CURITIBA')"));
  CorrigirCidadeClientes(conn());
  auto r = conn().exec(
      QStringLiteral("select cid_001, cidade_desc from clientes where cli_001 in (501, 502) order by cli_001"));
  EXPECT_EQ(r->value(0, 0).toInt(), 1);
  EXPECT_EQ(r->value(0, 1).toString(), QStringLiteral("SÃO PAULO"));
  EXPECT_EQ(r->value(1, 0).toInt(), 7);
  EXPECT_EQ(r->value(1, 1).toString(), QStringLiteral("CURITIBA"));
}

TEST_F(SchemaVersoesTest, ChartOfAccountsWithParentsLevelsAndLastCodes) {
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from conta")), 18);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from conta where ultimo_cod is null")), 0);
  struct Caso {
    const char* descricao;
    const char* linha;  // tipo|codigo|pai|nivel|ultimo_cod|b_pagar|b_receber
  } casos[] = {
      {"RECEITAS", "1|1.||0|3|true|false"},
      {"DESPESAS", "0|2.||0|1|true|false"},
      {"DEDUÇÕES DE RECEITA BRUTA", "1|1.1.2|RECEITAS OPERACIONAIS|2|0|true|true"},
      {"DESPESAS ADMINISTRATIVAS", "0|2.1.1|DESPESAS OPERACIONAIS|2|3|true|true"},
      {"HONORARIOS", "0|2.1.1.1|DESPESAS ADMINISTRATIVAS|3|0|true|true"},
      {"COMPRAS", "|||0|0|true|false"},  // version 40: no type, code or parent
  };
  for (const Caso& c : casos) {
    auto r = conn().exec(
        QStringLiteral("select c.tipo, c.codigo_montado, p.descricao, c.nivel, c.ultimo_cod, c.b_pagar, c.b_receber "
                       "from conta c left join conta p on p.id_conta = c.sub_conta where c.descricao = $1"),
        {QString::fromUtf8(c.descricao)});
    ASSERT_EQ(r->rows(), 1) << c.descricao;
    QStringList campos;
    for (int i = 0; i < r->columns(); ++i) campos << r->value(0, i).toString();
    EXPECT_EQ(campos.join(QLatin1Char('|')), QString::fromUtf8(c.linha)) << c.descricao;
  }
}

TEST_F(SchemaVersoesTest, LinesOfBusinessCategoryAndUserRights) {
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from ramo_atividade")), 15);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from ramo_atividade where id = 10")), 0);
  EXPECT_EQ(valor(QStringLiteral("select descricao from ramo_atividade where id = 7")).toString(),
            QStringLiteral("AÇAITERIA"));
  EXPECT_EQ(inteiro(QStringLiteral("select cat_001 from categoria where cat_002 = 'DESCONHECIDO' and emp_001 = 1")), 2);
  // Every right the versions switch on for the existing users.
  EXPECT_TRUE(
      valor(QStringLiteral("select relatorio_produtos_vendidos and relatorio_registro_comissao and b_revogar_comissao "
                           "and permitir_delivery_status and permitir_mesas_cancelar_lixeira and b_permissao_pre_conta "
                           "and desconto_delivery and b_desconto and b_permite_acesso_caixa and comissao_guia = 10 "
                           "from usuarios where usu_001 = 1"))
          .toBool());
}

TEST_F(SchemaVersoesTest, AdministratorPasswordIsStoredHashed) {
  auto r = conn().exec(QStringLiteral("select usu_002, usu_003, usu_004 from usuarios where usu_001 = 1"));
  EXPECT_EQ(r->value(0, 0).toString(), QStringLiteral("administrador"));
  EXPECT_EQ(r->value(0, 1).toString(), QStringLiteral("administrador"));
  const QString senha = r->value(0, 2).toString();
  EXPECT_TRUE(senha.startsWith(QLatin1String("$argon2id$")));
  EXPECT_TRUE(seg::VerificaSenha(QStringLiteral("548316"), senha));  // reset by version 115
  EXPECT_FALSE(seg::VerificaSenha(QStringLiteral("*548316@"), senha));
}

TEST_F(SchemaVersoesTest, AdministratorPasswordComesFromTheInstallationSetting) {
  ini::IniFile(ArquivoConfig())
      .WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("SENHA_ADMINISTRADOR"), QStringLiteral("Nova#Senha1"));
  conn().execScript(
      QStringLiteral("update usuarios set usu_002 = 'ADM', usu_003 = 'ADM', usu_004 = null where usu_001 = 1;"
                     "insert into usuarios (usu_001, usu_002, usu_003, usu_004) values (2, 'adm', 'adm', 'velha'), (3, "
                     "'JOSE', 'jose', 'x')"));
  reexecutar({106, 115});
  auto r = conn().exec(QStringLiteral("select usu_001, usu_002, usu_004 from usuarios order by usu_001"));
  ASSERT_EQ(r->rows(), 3);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r->value(i, 1).toString(), QStringLiteral("administrador"));
    EXPECT_TRUE(seg::VerificaSenha(QStringLiteral("Nova#Senha1"), r->value(i, 2).toString())) << i;
  }
  EXPECT_NE(r->value(0, 2).toString(), r->value(1, 2).toString());  // a salt per user
  EXPECT_EQ(r->value(2, 1).toString(), QStringLiteral("JOSE"));
  EXPECT_EQ(r->value(2, 2).toString(), QStringLiteral("x"));
}

TEST_F(SchemaVersoesTest, SettingsWrittenByTheVersions) {
  GravarConfiguracaoBoolean(QStringLiteral("NFCE_CONFIG_TERMINAL"), true);
  GravarConfiguracaoBoolean(QStringLiteral("UTILIZAR_VALES"), true);
  reexecutar({26, 92, 112, 113, 126, 132});
  struct Caso {
    const char* chave;
    const char* esperado;
  } casos[] = {{"IMPRIMIR_PRODUCAO_AUTOMATICO", "1"},
               {"NFCE_CONFIG_TERMINAL", "0"},
               {"MESAS_LIVRES", "1"},
               {"UTILIZAR_VALES", "0"},
               {"ENVIAR_RELATORIO_CX_WHATS", "1"},
               {"CAIXA_IMPRIMIR_FECHAMENTO", "1"}};
  for (const Caso& c : casos) EXPECT_EQ(configuracao(c.chave), QString::fromLatin1(c.esperado)) << c.chave;
}

TEST_F(SchemaVersoesTest, BackupFolderOfTheOldInstallationIsMoved) {
  struct Caso {
    const char* antes;  // nullptr: key missing
    const char* depois;
  } casos[] = {
      {"C:\\OrbelanFood\\BackupTremolin", "C:\\Zandri\\Backup"},
      {"c:\\orbelanfood\\BACKUPTREMOLIN", "C:\\Zandri\\Backup"},
      {"C:\\OrbelanFood\\BackupTremolin2", "C:\\OrbelanFood\\BackupTremolin2"},
      {"D:\\Copias", "D:\\Copias"},
      {nullptr, "<ausente>"},
  };
  for (const Caso& c : casos) {
    QFile::remove(ArquivoConfiguracao());
    if (c.antes) GravarConfiguracaoTexto(QStringLiteral("EDREPOSITORIOBKP"), QString::fromLatin1(c.antes));
    reexecutar({123});
    EXPECT_EQ(configuracao("EDREPOSITORIOBKP"), QString::fromLatin1(c.depois)) << (c.antes ? c.antes : "(sem chave)");
  }
}

TEST_F(SchemaVersoesTest, TerminalSettingsMoveToTheCompanyRowsAsParameters) {
  GravarConfiguracaoTexto(QStringLiteral("EDNFCEIDTOKEN"), QStringLiteral("000001"));
  GravarConfiguracaoTexto(QStringLiteral("EDNFCETOKEN"), QStringLiteral("tok'en; drop table venda"));
  GravarConfiguracaoTexto(QStringLiteral("EDNFCECAMINHOCERTIFICADO"), QStringLiteral("C:\\cert\\loja.pfx"));
  GravarConfiguracaoTexto(QStringLiteral("CONTADOR_CPF"), QStringLiteral("123.456.789-09"));
  // The settings screen keeps this one ciphered: the company row gets its text.
  GravarSegredoConfiguracao(QStringLiteral("EDNFCESENHACERTIFICADO"), QStringLiteral("senha do pfx"));
  reexecutar({29, 94});
  auto r = conn().exec(
      QStringLiteral("select nfce_idtoken, nfce_token, nfce_arquivopfx, nfce_numeroserie, nfce_contador_cnpj "
                     "from empresas where emp_001 = 1"));
  EXPECT_EQ(r->value(0, 0).toString(), QStringLiteral("000001"));
  EXPECT_EQ(r->value(0, 1).toString(), QStringLiteral("tok'en; drop table venda"));
  EXPECT_EQ(r->value(0, 2).toString(), QStringLiteral("C:\\cert\\loja.pfx"));
  EXPECT_EQ(r->value(0, 3).toString(), QString());  // missing key: empty text
  EXPECT_EQ(r->value(0, 4).toString(), QStringLiteral("123.456.789-09"));
  EXPECT_EQ(LerSegredoEmpresa(conn(), QStringLiteral("NFCE_SENHA")), QStringLiteral("senha do pfx"));

  // Version 29 is one guarded group: a certificate path too long for its
  // column skips the rest of the group, and the version is still recorded.
  GravarConfiguracaoTexto(QStringLiteral("EDNFCEIDTOKEN"), QStringLiteral("000002"));
  GravarConfiguracaoTexto(QStringLiteral("EDNFCETOKEN"), QString(60, QLatin1Char('t')));
  GravarConfiguracaoTexto(QStringLiteral("EDNFCECAMINHOCERTIFICADO"), QString(600, QLatin1Char('c')));
  GravarConfiguracaoTexto(QStringLiteral("EDNFCENUMSERIECERTIFICADO"), QStringLiteral("SERIE2"));
  reexecutar({29});
  r = conn().exec(QStringLiteral("select nfce_idtoken, nfce_token, nfce_arquivopfx, nfce_numeroserie from empresas "
                                 "where emp_001 = 1"));
  EXPECT_EQ(r->value(0, 0).toString(), QStringLiteral("000002"));
  EXPECT_EQ(r->value(0, 1).toString(), QString(60, QLatin1Char('t'))) << "the secret columns take any length";
  EXPECT_EQ(r->value(0, 2).toString(), QStringLiteral("C:\\cert\\loja.pfx"));
  EXPECT_EQ(r->value(0, 3).toString(), QString());
  EXPECT_TRUE(ExisteVersaoBanco(conn(), 29));
}

}  // namespace
