// The companion's schema additions on a database that lacks them, on one that
// has them all (nothing but the payment codes' texts may change, and no DDL
// is sent), the widening rules and the iFood payment codes.
#include <gtest/gtest.h>

#include <QMap>

#include "TestDatabase.h"
#include "apoio_sinkora.h"
#include "common/PagamentosIFood.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"
#include "sync/shell/DataBase.h"

namespace {

// Runs TDataBase::ExecutarQuerys on a live test database from several starting states and reads
// the outcome back from information_schema, pg_indexes and pgtos_ifood. kColunas works in both
// directions: tirarAdicoes drops what it lists, and the first test then expects the same columns
// back with the listed type, length and default. Payment codes are compared as one text per row,
// so a change in id, description, type or linked form shows up in the same way. The tests put the
// schema or the codes into a given state by plain SQL, run the additions with a fresh TDataBase,
// and then read again, so the order of those three steps matters throughout.
struct ColunaEsperada {
  const char* tabela;
  const char* coluna;  // lower case, as the catalogue keeps it
  const char* tipo;    // information_schema data_type
  int tamanho;         // declared length, 0 for none
  const char* padrao;  // column_default, null for none
};

// Every column the additions bring, as the catalogue shows it afterwards.
const ColunaEsperada kColunas[] = {
    {"formapgto", "pagamento_ifood", "boolean", 0, "false"},
    {"empresas", "ifood_ativo", "boolean", 0, "false"},
    {"empresas", "ifood_login", "character varying", 50, nullptr},
    {"empresas", "ifood_senha", "character varying", 50, nullptr},
    {"empresas", "ifood_merchantid", "character varying", 50, nullptr},
    {"empresas", "ifood_token", "character varying", 3000, nullptr},
    {"empresas", "ifood_validade", "timestamp without time zone", 0, nullptr},
    {"empresas", "ifood_usercode", "character varying", 10, nullptr},
    {"empresas", "ifood_authorizationcodeverifier", "character varying", 1000, nullptr},
    {"empresas", "ifood_authorizationcode", "character varying", 1000, nullptr},
    {"empresas", "ifood_refreshtoken", "character varying", 1000, nullptr},
    {"empresas", "ifood_versao", "character varying", 15, "'pos-api'::character varying"},
    {"empresas", "tempo_enviar_venda", "integer", 0, "5"},
    {"empresas", "versaoserver", "character varying", 15, nullptr},
    {"empresas", "quantidadenadescricao", "boolean", 0, "false"},
    {"empresas", "data_bkp_ftp", "character varying", 20, nullptr},
    {"empresas", "integrarprodutosjuntocomasvendas", "boolean", 0, "false"},
    {"empresas", "sicronizacao_dados", "boolean", 0, "false"},
    {"empresas", "comandaweb_token", "character varying", 100, nullptr},
    {"empresas", "comandaweb_ativo", "boolean", 0, "false"},
    {"caixa", "qtde_ifood", "integer", 0, "0"},
    {"caixa", "total_ifood", "numeric", 0, nullptr},
    {"caixa", "integrado", "boolean", 0, "false"},
    {"venda", "observacao_ifood", "character varying", 250, nullptr},
    {"venda", "mensagem_cancelamento_ifood", "boolean", 0, "false"},
    {"venda", "ifood_status", "integer", 0, "0"},
    {"venda", "confirmou_ifood", "boolean", 0, "false"},
    {"venda", "ifood_cancelado_automatico", "boolean", 0, "false"},
    {"venda", "id_ifood_novo", "character varying", 20, nullptr},
    {"venda", "pedido_ifood", "character varying", 60, nullptr},
    {"venda", "desconto_ifood", "character", 1, nullptr},
    {"venda", "retirada_balcao", "boolean", 0, nullptr},
    {"venda", "total_desconto_ifood", "numeric", 0, nullptr},
    {"venda", "taxa_adicional_ifood", "numeric", 0, nullptr},
    {"venda", "troco_ifood", "numeric", 0, nullptr},
    {"venda", "imprimir_automatico", "boolean", 0, "false"},
    {"venda", "deliverydatetime", "character varying", 30, nullptr},
    {"venda", "nome_loja", "character varying", 50, nullptr},
    {"venda", "merchant_id", "character varying", 50, nullptr},
    {"venda", "chave_integracao", "character varying", 120, nullptr},
    {"venda_pag_antecipado", "forma_vinculada", "boolean", 0, "true"},
    {"venda_pag_antecipado", "code_ifood", "character varying", 50, nullptr},
    {"clientes", "id_ifood", "bigint", 0, nullptr},
    {"clientes", "qtde_compra", "bigint", 0, nullptr},
    {"clientes", "id_comandaweb", "bigint", 0, nullptr},
    {"materiais", "integrado", "boolean", 0, "false"},
    {"materiais", "sincronizado", "integer", 0, "0"},
    {"materiais", "id_integracao", "character varying", 50, nullptr},
    {"categoria", "integrado", "boolean", 0, "false"},
    {"categoria", "sincronizado", "integer", 0, "0"},
};

// The helpers work on conn(), the same connection the tests hand to TDataBase. That is what lets a
// statement hook set here see what ExecutarQuerys sends.
class AdicoesEsquemaTest : public kvtest::DbTest {
 protected:
  // Runs f with a listener on the connection and returns the statements that open with ALTER,
  // CREATE or DROP. Just the opening word counts, after trimming and upper-casing, so selects and
  // updates of the payment codes pass through uncounted. The list keeps the original text, which
  // the failure message prints.
  QStringList ddlEnviados(const std::function<void()>& f) {
    QStringList ddl;
    conn().OnStatement = [&](const db::SentStatement& s) {
      const QString t = QString::fromUtf8(s.sql).trimmed().toUpper();
      if (t.startsWith(QLatin1String("ALTER")) || t.startsWith(QLatin1String("CREATE")) || t.startsWith(QLatin1String("DROP")))
        ddl << QString::fromUtf8(s.sql);
    };
    f();
    // The listener holds a reference to the local ddl, so it has to come off before the list is
    // returned.
    conn().OnStatement = nullptr;
    return ddl;
  }
  // Maps each code to "id|descricao|tipo|id_forma", so a whole row can be compared at once. A code
  // with no linked form ends in a bare bar, as in "16|DINHEIRO|-1|". Looking up an absent code
  // gives an empty text, which makes a missing row fail the comparison too.
  QMap<QString, QString> codigos() {
    QMap<QString, QString> m;
    auto q = NovaQuery(conn());
    // With the rows ordered by id and the map keyed by code, a repeated code would leave the row
    // with the highest id.
    AbrirSQL(*q, QStringLiteral("select id, code, descricao, tipo, id_forma from pgtos_ifood order by id"));
    for (; !q->Eof(); q->Next())
      m.insert(q->FieldByName(QStringLiteral("code")).AsString(),
               QStringLiteral("%1|%2|%3|%4")
                   .arg(q->FieldByName(QStringLiteral("id")).AsInteger())
                   .arg(q->FieldByName(QStringLiteral("descricao")).AsString())
                   .arg(q->FieldByName(QStringLiteral("tipo")).AsString(), q->FieldByName(QStringLiteral("id_forma")).AsString()));
    return m;
  }
  // Takes every addition away (the upgrade of the template brought them).
  void tirarAdicoes() {
    // IF EXISTS lets this run on a database that already lacks some of the columns. Dropping
    // chave_integracao also takes away the index that depends on it, so the index checked later
    // must have been built by the run under test.
    for (const ColunaEsperada& c : kColunas)
      ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.%1 DROP COLUMN IF EXISTS %2 CASCADE")
                              .arg(QLatin1String(c.tabela), QLatin1String(c.coluna)));
    // These two columns come back in a narrow form instead of staying absent. The run therefore
    // has to widen them, from 20 to 60 and from 50 to 250, to reach the lengths in kColunas, while
    // the other columns of the table are created from nothing.
    ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.venda ADD pedido_ifood varchar(20)"));
    ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.venda ADD observacao_ifood varchar(50)"));
    // cep_004 is narrowed but not dropped, and it is not in kColunas; the test checks its width of
    // 150 separately.
    ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.clientes ALTER COLUMN cep_004 TYPE varchar(9)"));
    ExecutarSQL(conn(), QStringLiteral("DROP TABLE IF EXISTS public.eventos_comandaweb CASCADE"));
    ExecutarSQL(conn(), QStringLiteral("DROP TABLE IF EXISTS public.empresa_sincronizacao CASCADE"));
  }
};

// Goes from a schema without the additions to a complete one in a single run, then runs again to
// show that a complete schema is left alone.
TEST_F(AdicoesEsquemaTest, BancoSemAsAdicoesRecebeTodasEDepoisNadaMuda) {
  tirarAdicoes();
  // Two codes with different types, -1 and 0, are removed so that their insertion is exercised and
  // not just the refresh of rows already there.
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM pgtos_ifood WHERE code IN ('CASH', 'IFOOD_WALLET')"));
  TDataBase(conn()).ExecutarQuerys();

  // Types without a declared length, such as integer, boolean and numeric, have a null maximum
  // length in the catalogue; coalesce turns it into the 0 that kColunas uses for them.
  for (const ColunaEsperada& c : kColunas) {
    SCOPED_TRACE(QStringLiteral("%1.%2").arg(QLatin1String(c.tabela), QLatin1String(c.coluna)).toStdString());
    auto q = NovaQuery(conn());
    ASSERT_TRUE(AbrirSQL(*q,
                         QStringLiteral("select data_type, coalesce(character_maximum_length, 0) as tamanho, column_default"
                                        " from information_schema.columns where table_schema = 'public'"
                                        " and table_name = :T and column_name = :C"),
                         {QLatin1String(c.tabela), QLatin1String(c.coluna)}));
    // An assertion, since the field reads below need a row: the first missing column ends the
    // test, whereas a wrong type, length or default is reported and the loop goes on.
    ASSERT_FALSE(q->Eof()) << "column missing";
    EXPECT_EQ(q->FieldByName(QStringLiteral("data_type")).AsString(), QLatin1String(c.tipo));
    EXPECT_EQ(q->FieldByName(QStringLiteral("tamanho")).AsInteger(), c.tamanho);
    // A null default becomes "(none)" on both sides, so it can be compared as text without being
    // mistaken for an empty one.
    const QString padrao = q->FieldByName(QStringLiteral("column_default")).IsNull()
                               ? QStringLiteral("(none)")
                               : q->FieldByName(QStringLiteral("column_default")).AsString();
    EXPECT_EQ(padrao, c.padrao ? QLatin1String(c.padrao) : QLatin1String("(none)"));
  }
  int n = 0;
  BuscarInteiro(conn(), n, QStringLiteral("select count(*) from information_schema.columns where table_name = 'clientes'"
                                          " and column_name = 'cep_004' and character_maximum_length = 150"));
  EXPECT_EQ(n, 1) << "cep_004 widened";
  BuscarInteiro(conn(), n, QStringLiteral("select count(*) from information_schema.columns where table_name = 'empresa_sincronizacao'"));
  EXPECT_EQ(n, 7) << "six columns and the id";
  BuscarInteiro(conn(), n, QStringLiteral("select count(*) from information_schema.columns where table_name = 'eventos_comandaweb'"));
  EXPECT_EQ(n, 6);
  QString indice;
  // indexdef is the text PostgreSQL itself builds from the stored index, hence its fixed spelling
  // and the parentheses around the condition. The opening words tell a unique index from a plain
  // one, and the condition leaves sales without an integration key out of the index.
  BuscarTexto(conn(), indice, QStringLiteral("select indexdef from pg_indexes where indexname = 'idx_venda_chave_integracao'"));
  EXPECT_TRUE(indice.startsWith(QLatin1String("CREATE UNIQUE INDEX"))) << indice.toStdString();
  EXPECT_TRUE(indice.contains(QLatin1String("WHERE (chave_integracao IS NOT NULL)"))) << indice.toStdString();

  // The missing codes went in at their fixed ids.
  const auto cods = codigos();
  EXPECT_EQ(cods.value("CASH"), QStringLiteral("16|DINHEIRO|-1|"));
  EXPECT_EQ(cods.value("IFOOD_WALLET"), QStringLiteral("10|CARTEIRA DIGITAL|0|"));

  // A second start: no DDL, and the catalogue exactly as it was.
  const QStringList antes = kvtest::RetratoEsquema(conn());
  const QStringList ddl = ddlEnviados([&] { TDataBase(conn()).ExecutarQuerys(); });
  EXPECT_TRUE(ddl.isEmpty()) << ddl.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(kvtest::RetratoEsquema(conn()), antes);
  EXPECT_EQ(codigos(), cods);
}

// Shows which parts of a code's row are reset by a run and which belong to the shop: description
// and type return to the standard text, while the linked payment form stays.
TEST_F(AdicoesEsquemaTest, CodigosVoltamAoPadraoMantendoFormaVinculada) {
  TDataBase(conn()).ExecutarQuerys();
  // Taken before any code is disturbed, as the reference for the comparison at the end of the
  // test.
  const auto padrao = codigos();
  struct Caso {
    const char* nome;
    const char* preparo;
    const char* code;
    QString esperado;  // id|descricao|tipo|id_forma afterwards
  };
  // The cases run one after the other on the same table with no reset between them. In the first,
  // CASH gets another description, type 1 and form 3; the run puts back DINHEIRO and -1 but leaves
  // the 3. In the second, the deleted IFOOD_OTHER returns at id 12 with no linked form.
  const Caso casos[] = {
      {"descrição e tipo voltam, forma vinculada fica",
       "UPDATE pgtos_ifood SET descricao = 'ESPÉCIE', tipo = 1, id_forma = 3 WHERE code = 'CASH'", "CASH",
       QStringLiteral("16|DINHEIRO|-1|3")},
      {"faltando com o id livre: entra no seu id", "DELETE FROM pgtos_ifood WHERE code = 'IFOOD_OTHER'", "IFOOD_OTHER",
       QStringLiteral("12|OUTROS|0|")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecutarSQL(conn(), QString::fromUtf8(c.preparo));
    TDataBase(conn()).ExecutarQuerys();
    EXPECT_EQ(codigos().value(QString::fromLatin1(c.code)), c.esperado);
  }
  // The id of a missing code held by another code: the serial gives one past
  // every id, and other rows stay as they were.
  ExecutarSQL(conn(), QStringLiteral("DELETE FROM pgtos_ifood WHERE code = 'IFOOD_DEBIT'"));
  // Takes id 8 for a code of its own before the run, so IFOOD_DEBIT cannot return there.
  ExecutarSQL(conn(), QStringLiteral("INSERT INTO pgtos_ifood (id, code, descricao, tipo) VALUES (8, 'OUTRO_8', 'X', 0)"));
  int maior = 0;
  // Read after the insertion and before the run, so that maior + 1 is the next id past every row.
  // If the highest id were 16, IFOOD_DEBIT would be expected at 17.
  BuscarInteiro(conn(), maior, QStringLiteral("select max(id) from pgtos_ifood"));
  TDataBase(conn()).ExecutarQuerys();
  const auto depois = codigos();
  EXPECT_EQ(depois.value("OUTRO_8"), QStringLiteral("8|X|0|"));
  EXPECT_EQ(depois.value("IFOOD_DEBIT"), QStringLiteral("%1|CARTÃO DE DEBITO OFFLINE|1|").arg(maior + 1));
  // Codes the companion writes are left out because the steps above changed some for good: CASH
  // still has form 3 and IFOOD_DEBIT has a new id. The remaining ones must match the reference
  // exactly.
  for (const QString& code : padrao.keys()) {
    if (!TDataBase::CodigosCompanheiro().contains(code)) {
      EXPECT_EQ(depois.value(code), padrao.value(code)) << code.toStdString();
    }
  }
  // Every code the companion writes is one of the installed list, same text.
  for (const QString& code : TDataBase::CodigosCompanheiro()) EXPECT_NE(CodigoPagamentoIFoodPorCode(code), nullptr);
}

// A run may widen these columns but must not narrow them. Each case forces a starting type, runs
// the additions and reads back type and length as one text.
TEST_F(AdicoesEsquemaTest, LarguraDasColunasPorCaso) {
  struct Caso {
    const char* nome;
    const char* tabela;
    const char* coluna;
    const char* tipoAntes;
    const char* esperado;  // data_type and length afterwards
  };
  // The widths aimed at are 150 for cep_004, 250 for observacao_ifood and 60 for pedido_ifood. So
  // varchar(20) grows to 60 while varchar(80) stays at 80. A text column has no length, which
  // reads as 0; that 0 must not be taken for a short column, hence the "text 0" case.
  const Caso casos[] = {
      {"cep curto alarga", "clientes", "cep_004", "varchar(9)", "character varying 150"},
      {"cep mais largo fica", "clientes", "cep_004", "varchar(200)", "character varying 200"},
      {"observação curta alarga", "venda", "observacao_ifood", "varchar(200)", "character varying 250"},
      {"pedido curto vai a 60", "venda", "pedido_ifood", "varchar(20)", "character varying 60"},
      {"pedido mais largo não estreita", "venda", "pedido_ifood", "varchar(80)", "character varying 80"},
      {"texto sem tamanho não estreita", "venda", "observacao_ifood", "text", "text 0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.%1 ALTER COLUMN %2 TYPE %3")
                            .arg(QLatin1String(c.tabela), QLatin1String(c.coluna), QLatin1String(c.tipoAntes)));
    TDataBase(conn()).ExecutarQuerys();
    QString tipo;
    BuscarTexto(conn(), tipo,
                QStringLiteral("select data_type || ' ' || coalesce(character_maximum_length, 0) from information_schema.columns"
                               " where table_schema = 'public' and table_name = :T and column_name = :C"),
                {QLatin1String(c.tabela), QLatin1String(c.coluna)});
    EXPECT_EQ(tipo, QLatin1String(c.esperado));
  }
  // The last case leaves the column as text, which a run does not turn back into varchar, so it is
  // restored by hand.
  ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.venda ALTER COLUMN observacao_ifood TYPE varchar(250)"));
}

// Without pgtos_ifood the run raises an error at the payment codes. What earlier steps did stays
// in place, and later steps are not reached.
TEST_F(AdicoesEsquemaTest, SemPgtosIfoodParaNoPassoDosCodigos) {
  // Renamed and not dropped, so the rows survive and the table can be put back below.
  ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.pgtos_ifood RENAME TO pgtos_ifood_guardada"));
  // The two dropped columns act as markers on either side of the payment codes:
  // formapgto.pagamento_ifood is added before that step and venda.imprimir_automatico after it.
  // Which one is back after the error tells where the run stopped.
  ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.venda DROP COLUMN IF EXISTS imprimir_automatico"));
  ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.formapgto DROP COLUMN IF EXISTS pagamento_ifood"));
  EXPECT_THROW(TDataBase(conn()).ExecutarQuerys(), std::runtime_error);
  int n = 0;
  BuscarInteiro(conn(), n, QStringLiteral("select count(*) from information_schema.columns where table_name = 'formapgto'"
                                          " and column_name = 'pagamento_ifood'"));
  EXPECT_EQ(n, 1) << "the step before it ran";
  BuscarInteiro(conn(), n, QStringLiteral("select count(*) from information_schema.columns where table_name = 'venda'"
                                          " and column_name = 'imprimir_automatico'"));
  EXPECT_EQ(n, 0) << "the list stopped there";
  ExecutarSQL(conn(), QStringLiteral("ALTER TABLE public.pgtos_ifood_guardada RENAME TO pgtos_ifood"));
  // With the table back under its name, the run must get through without an error, although the
  // earlier attempt had stopped halfway.
  TDataBase(conn()).ExecutarQuerys();
}

}  // namespace
