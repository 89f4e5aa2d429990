// Schema versions 1 to 67.
#include "admin/RegravarConfiguracoes.h"
#include "admin/SchemaVersions.h"
#include "shell/Comissao.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace versoes {
namespace {

// Chart of accounts of versions 44 and 45, in insertion order.
struct ContaPlano {
  // This text is also a key: the insert finds a parent by it and niveisPlanoContas finds the row
  // again by it, so it must not occur twice in the array. It is UTF-8, as texto decodes it that
  // way.
  const char* descricao;
  bool pagar;
  bool receber;
  // Follows the branch of the code: 1 for the accounts under "1.", 0 for those under "2.".
  int tipo;
  // The whole dotted path, stored as it stands. Only the two top level codes end in a dot, so a
  // child reads 1.1 and its own child 1.1.3.
  const char* codigo;
  // Holds the parent's descricao, letter for letter. The parent has to stand earlier in the array,
  // because its id is looked up while the child is inserted.
  const char* pai;  // nullptr: top level
  // Number of ancestors. HONORARIOS has 3: DESPESAS, DESPESAS OPERACIONAIS and DESPESAS
  // ADMINISTRATIVAS. The insert of version 44 leaves it out; version 45 writes it.
  int nivel;
  // Goes to ultimo_cod in version 45. An account without children holds 0; RECEITAS OPERACIONAIS
  // holds 5, the last number among its children 1.1.1 to 1.1.5.
  int ultimoCod;
};

// Parents come before their children, and a new row has to keep to that. A child placed too early
// would find no parent and go in with a NULL sub_conta, without any error from the subquery.
const ContaPlano PLANO_CONTAS[] = {
    {"RECEITAS", true, false, 1, "1.", nullptr, 0, 3},
    {"DESPESAS", true, false, 0, "2.", nullptr, 0, 1},
    {"RECEITAS OPERACIONAIS", true, false, 1, "1.1", "RECEITAS", 1, 5},
    {"RECEITAS BRUTAS DE VENDAS", true, true, 1, "1.1.1", "RECEITAS OPERACIONAIS", 2, 0},
    {"DEDUÇÕES DE RECEITA BRUTA", true, true, 1, "1.1.2", "RECEITAS OPERACIONAIS", 2, 0},
    {"CUSTO DAS MERCADORIAS VENDIDAS", true, true, 1, "1.1.3", "RECEITAS OPERACIONAIS", 2, 0},
    {"RECEITAS FINANCEIRAS", true, true, 1, "1.1.4", "RECEITAS OPERACIONAIS", 2, 0},
    {"OUTRAS RECEITAS OPERACIONAIS", true, true, 1, "1.1.5", "RECEITAS OPERACIONAIS", 2, 0},
    {"OUTRAS RECEITAS", true, true, 1, "1.2", "RECEITAS", 1, 1},
    {"DIVERSAS", true, true, 1, "1.2.1", "OUTRAS RECEITAS", 2, 0},
    {"DESPESAS OPERACIONAIS", true, true, 0, "2.1", "DESPESAS", 1, 3},
    {"DESPESAS ADMINISTRATIVAS", true, true, 0, "2.1.1", "DESPESAS OPERACIONAIS", 2, 3},
    {"HONORARIOS", true, true, 0, "2.1.1.1", "DESPESAS ADMINISTRATIVAS", 3, 0},
    {"SALARIOS", true, true, 0, "2.1.1.2", "DESPESAS ADMINISTRATIVAS", 3, 0},
    {"ENERGIA ELETRICA", true, true, 0, "2.1.1.3", "DESPESAS ADMINISTRATIVAS", 3, 0},
    {"DESPESAS COM VENDAS", true, true, 0, "2.1.2", "DESPESAS OPERACIONAIS", 2, 0},
    {"IMPOSTOS", true, true, 0, "2.1.3", "DESPESAS OPERACIONAIS", 2, 0},
};

// A null pointer becomes a null QVariant, which is bound as SQL NULL and not as an empty string;
// the top level accounts depend on this. The text is decoded as UTF-8 because descriptions such as
// DEDUÇÕES DE RECEITA BRUTA go beyond ASCII.
QVariant texto(const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); }

// Runs one INSERT for each row, so a parent already has its id_conta when its children look for
// it. With a null :PAI the comparison matches nothing, the subquery gives NULL and the account
// stays at the top. If a description is found more than once, the lowest id_conta wins. The values
// are listed in the order in which the placeholders appear in the statement.
void inserirPlanoContas(db::Connection& c) {
  // The parent is the first account with the parent's description, read as the
  // row goes in.
  for (const ContaPlano& p : PLANO_CONTAS)
    ExecutarSQLParametros(
        c,
        QStringLiteral("INSERT INTO conta(descricao, b_pagar, b_receber, tipo, codigo_montado, sub_conta, "
                       "id_empresa, id_situacao) VALUES (:DESCRICAO, :B_PAGAR, :B_RECEBER, :TIPO, :CODIGO, "
                       "(SELECT id_conta FROM conta WHERE descricao = CAST(:PAI AS varchar) "
                       "ORDER BY id_conta LIMIT 1), 1, 4)"),
        {texto(p.descricao), QVariant(p.pagar), QVariant(p.receber), QVariant(p.tipo), texto(p.codigo), texto(p.pai)});
}

// Second half of the chart: version 44 inserts the accounts and this fills nivel and ultimo_cod in
// version 45. Rows are matched by description within company 1 and not by id, so an account of
// that company that already had the same description gets the values too.
void niveisPlanoContas(db::Connection& c) {
  for (const ContaPlano& p : PLANO_CONTAS)
    ExecutarSQLParametros(c,
                  QStringLiteral("UPDATE conta SET nivel = :NIVEL, ultimo_cod = :ULTIMO WHERE descricao = :DESCRICAO "
                                 "AND id_empresa = 1"),
                  {QVariant(p.nivel), QVariant(p.ultimoCod), texto(p.descricao)});
  // Accounts outside the array, such as the COMPRAS account of version 40, still have NULL here,
  // since version 44 adds ULTIMO_COD without a default. This statement has no company filter, so
  // it reaches the accounts of every company.
  ExecutarSQL(c, QStringLiteral("UPDATE conta SET ultimo_cod = 0 WHERE ultimo_cod IS NULL"));
}

// Adds the payable account COMPRAS to company 1 unless the lookup answers true. It runs in version
// 40, before TIPO, CODIGO_MONTADO and ULTIMO_COD are added, so its INSERT names none of them.
void contaCompras(db::Connection& c) {
  db::Query q(&c);
  // The lookup does not filter by company, so it asks for a payable COMPRAS account of any
  // company, while the insert below writes to company 1.
  if (AbrirSQL(q, QStringLiteral("SELECT * FROM CONTA WHERE DESCRICAO = 'COMPRAS' and B_PAGAR = TRUE"))) return;
  ExecutarSQL(c, QStringLiteral("INSERT INTO conta(descricao, b_pagar, b_receber, id_empresa, id_situacao) "
                                  "VALUES ('COMPRAS', TRUE, FALSE, 1, 4)"));
}

// A terminal setting (configuracao.ini [GERAL]) as a parameter value.
Valores configuracaoTexto(const char* chave) {
  // The setting is read when the returned function is called, not while the list of versions is
  // built. Only the pointer is captured, so chave has to outlive the function; the callers pass
  // string literals. The list holds one value, for the single :VALOR of the statement.
  return [chave]() { return QVariantList{LerConfiguracaoTexto(QString::fromLatin1(chave), QString(), QString())}; };
}

// A secret of the terminal settings, as its clear text (the settings screen
// keeps it ciphered; the company row takes it in the form its column holds).
Valores configuracaoSegredo(const char* chave) {
  // The function captures only the name of the setting, so the clear text is not kept in the list
  // of versions; it is read at the moment the value is asked for.
  return [chave]() { return QVariantList{LerSegredoConfiguracao(QString::fromLatin1(chave))}; };
}

// Shared by versions 29 and 31. The names have to agree with the columns that the updates in
// versao29 write.
const Coluna COLUNAS_NFCE[] = {{"NFCE_IDTOKEN", "varchar(50)"},
                               {"NFCE_TOKEN", "varchar(50)"},
                               {"NFCE_ARQUIVOPFX", "varchar(500)"},
                               {"NFCE_NUMEROSERIE", "varchar(50)"},
                               {"NFCE_SENHA", "varchar(50)"}};

// Adds to the block it is given and returns that same block, so a caller may chain further steps
// or ignore the result, as versions 29 and 31 do.
Bloco& colunasNfce(Bloco& b) {
  // One call for each column, so each is a step of its own in the block.
  for (const Coluna& col : COLUNAS_NFCE) b.colunas("EMPRESAS", {col});
  return b;
}

// Each name is used twice by versao46, as a column of USUARIOS and as an assignment in its UPDATE.
// The names go straight into the SQL text, so they have to be plain ASCII identifiers.
const char* const DIREITOS_RELATORIO[] = {"RELATORIO_PRODUTOS_VENDIDOS",
                                          "RELATORIO_PRODUTOS_INVENTARIO",
                                          "RELATORIO_CLIENTES_CREDITO",
                                          "RELATORIO_CLIENTES_ANIVERSARIANTES",
                                          "RELATORIO_VENDAS_DIVERSOS",
                                          "RELATORIO_VENDAS_HISTORICO",
                                          "RELATORIO_VENDAS_DIARIAS",
                                          "RELATORIO_VENDAS_MENSAL",
                                          "RELATORIO_VENDAS_ENCOMENDAS",
                                          "RELATORIO_PESSOAS_GARCOM",
                                          "RELATORIO_PESSOAS_ENTREGADOR",
                                          "RELATORIO_PESSOAS_CLIENTES",
                                          "RELATORIO_PESSOAS_VENDEDORES",
                                          "RELATORIO_PESSOAS_GUIA",
                                          "RELATORIO_ESTOQUE_ATUAL",
                                          "RELATORIO_ESTOQUE_MINIMO",
                                          "RELATORIO_ESTOQUE_AJUSTE",
                                          "RELATORIO_ESTOQUE_LISTAGEM",
                                          "RELATORIO_ESTOQUE_HISTORICO",
                                          "RELATORIO_TAXA_SERVICO",
                                          "RELATORIO_ABC_PAGAMENTOS",
                                          "RELATORIO_CURVA",
                                          "RELATORIO_MOVIMENTACAO_CAIXA",
                                          "RELATORIO_SANGRIA",
                                          "RELATORIO_SUPRIMENTO",
                                          "RELATORIO_PAGAMENTOS",
                                          "RELATORIO_LISTAGEM_PAGAMENTOS",
                                          "RELATORIO_NOTAS_EMITIDAS",
                                          "RELATORIO_CANCELADAS",
                                          "RELATORIO_NFE",
                                          "RELATORIO_ENVIO_XML",
                                          "RELATORIO_ENTREGAS_ENTREGADOR",
                                          "RELATORIO_REGISTRO_CANCELAMENTO",
                                          "RELATORIO_REGISTRO_LANCAMENTOS",
                                          "RELATORIO_REGISTRO_TRANS_MESAS",
                                          "RELATORIO_REGISTRO_TRANS_ITEM",
                                          "RELATORIO_REGISTRO_DESCONTOS",
                                          "RELATORIO_REGISTRO_COMISSAO"};

// Builds the columns and the update from the same list, so a right cannot be added without also
// being granted. The statement comes out as UPDATE USUARIOS SET RELATORIO_PRODUTOS_VENDIDOS =
// TRUE, RELATORIO_PRODUTOS_INVENTARIO = TRUE, and so on to the end of the list.
Versao versao46() {
  Bloco b(46);
  QStringList atribuicoes;
  for (const char* d : DIREITOS_RELATORIO) {
    // There is no default here, so a user created after this version has NULL in these columns
    // unless the insert gives a value.
    b.colunas("USUARIOS", {{d, "boolean"}});
    atribuicoes << QStringLiteral("%1 = TRUE").arg(QString::fromLatin1(d));
  }
  // Placed after the loop because it names all the new columns, which have to exist by then.
  // Without a WHERE it grants the rights to every user already registered.
  b.sql(QStringLiteral("UPDATE USUARIOS SET ") + atribuicoes.join(QStringLiteral(", ")));
  return b.fim();
}

Versao versao29() {
  // The certificate and token of the NFC-e move from the terminal settings to
  // the company rows; an error skips the rest of the group.
  Bloco g(29);
  // The columns come first in the group because the updates after them write to those columns.
  colunasNfce(g);
  // None of these updates has a WHERE, so every company row receives the values of the terminal
  // that runs the version. The two secrets go through configuracaoSegredo and the other three
  // settings through configuracaoTexto.
  g.sql(QStringLiteral("UPDATE EMPRESAS SET NFCE_IDTOKEN = :VALOR"), configuracaoTexto("EDNFCEIDTOKEN"))
      .sql(QStringLiteral("UPDATE EMPRESAS SET NFCE_TOKEN = :VALOR"), configuracaoSegredo("EDNFCETOKEN"))
      .sql(QStringLiteral("UPDATE EMPRESAS SET NFCE_ARQUIVOPFX = :VALOR"),
           configuracaoTexto("EDNFCECAMINHOCERTIFICADO"))
      .sql(QStringLiteral("UPDATE EMPRESAS SET NFCE_NUMEROSERIE = :VALOR"),
           configuracaoTexto("EDNFCENUMSERIECERTIFICADO"))
      .sql(QStringLiteral("UPDATE EMPRESAS SET NFCE_SENHA = :VALOR"), configuracaoSegredo("EDNFCESENHACERTIFICADO"));
  // The group is a block inside the block of version 29, which is what guards its steps together.
  // It is moved in, so g must not be used after this.
  return Bloco(29).grupoProtegido(std::move(g)).fim();
}

// Serves three versions. (63, false) adds the comanda and table rights and the VENDA column, (64,
// false) adds the three rights of its own group, and (65, true) repeats both groups, adds
// DES_ABER_AUTO and grants one right. Any other number with repeticao false would give an empty
// block.
Versao colunasUsuarios63a64(int numero, bool repeticao) {
  Bloco b(numero);
  // Versions 61 and 62 add this same column, so version 65 relies on colunas accepting one that is
  // already there.
  if (repeticao) b.colunas("EMPRESAS", {{"DES_ABER_AUTO", "boolean default false"}});
  if (repeticao || numero == 63)
    b.colunas("USUARIOS",
              {{"b_controle_comanda", "boolean default false"}, {"b_reabrir_mesa", "boolean default false"}})
        .colunas("VENDA", {{"id_usuario_conta", "integer"}});
  // Taken by version 64 and by the repetition in 65, and skipped by 63.
  if (repeticao || numero == 64)
    b.colunas("USUARIOS", {{"b_permissao_especial_comanda", "boolean default false"},
                           {"b_permissao_pre_conta", "boolean default false"},
                           {"b_logoff_pagar", "boolean default false"}});
  // The column starts as false, so this is what gives existing users the right. It happens in
  // version 65 only; users created later get the default, false.
  if (repeticao) b.sql(QStringLiteral("UPDATE USUARIOS SET b_permissao_pre_conta = TRUE"));
  return b.fim();
}

}  // namespace

// Appends versions 1 to 67 to the list in ascending order. It receives no connection, so nothing
// touches the database here: the blocks carry the SQL, and the routines take their connection when
// they are called. Several versions need columns from earlier ones, so keep the order and the
// numbers when editing.
void Versoes1a67(std::vector<Versao>& l) {
  // With IF NOT EXISTS a table that is already there is left as it is, whatever its columns are.
  // Columns needed later have to come in a version of their own, as OBS does in version 32.
  l.push_back(
      Bloco(1)
          .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.historico_estoque ("
                              "TIPO varchar(30), QTDE double precision, TOTAL double precision, "
                              "ID_PRODUTO integer, CUSTO double precision, FORNECEDOR integer, ID_VENDA integer, "
                              "ID_VENDAITEM integer, MODULO varchar(30), USUARIO integer, DATA timestamp)"))
          .fim());
  {
    // Turns the numeric code in MAT_021 into a name in the new column. MAT_021 itself is not
    // changed.
    Bloco b(2);
    b.colunas("MATERIAIS", {{"IMPRESSORA_PRODUCAO", "varchar(200)"}});
    // The position in the array is the code: 0 gives NENHUM, 2 gives COZINHA and 5 gives OUTROS.
    // Reordering the names would assign products to the wrong one.
    const char* const nomes[] = {"NENHUM", "PIZZA", "COZINHA", "BAR", "ESPETOS", "OUTROS"};
    // The bound has to equal the number of names. A product whose MAT_021 is NULL or outside 0 to
    // 5 is matched by no update and keeps NULL.
    for (int i = 0; i < 6; ++i)
      b.sql(QStringLiteral("UPDATE MATERIAIS SET IMPRESSORA_PRODUCAO = '%1' WHERE MAT_021 = %2")
                .arg(QString::fromLatin1(nomes[i]))
                .arg(i));
    l.push_back(b.fim());
  }
  {
    Bloco b(3);
    // These columns say what is blocked, so the default false leaves existing users with the
    // access they had.
    for (const char* c :
         {"BLOQUEAR_CAIXA", "BLOQUEAR_VENDAS", "BLOQUEAR_OPERACOES", "BLOQUEAR_FINANCEIRO", "BLOQUEAR_CADASTROS",
          "BLOQUEAR_RELATORIOS", "BLOQUEAR_GRAFICOS", "BLOQUEAR_PARAMETROS", "BLOQUEAR_UTILITARIOS"})
      b.colunas("USUARIOS", {{c, "boolean default false"}});
    l.push_back(b.fim());
  }
  {
    Bloco b(4);
    for (const char* c : {"BLOQUEAR_MESA", "BLOQUEAR_DELIVERY", "BLOQUEAR_BALCAO", "BLOQUEAR_PDV", "BLOQUEAR_NFE",
                          "BLOQUEAR_NFCE", "BLOQUEAR_CANCELAR", "BLOQUEAR_REIMPRIMIR", "BLOQUEAR_PRODUTOS"})
      b.colunas("USUARIOS", {{c, "boolean default false"}});
    l.push_back(b.fim());
  }
  // One wrapped object is made here and handed to versions 5, 6, 7 and 8. Wrapping separately in
  // each version would give four unrelated objects.
  const auto regravar = umaVezPorPercurso([](db::Connection& c) { RegravarConfiguracoes(c); });
  // Versions 6 and 7 use this same routine, so a database that goes through both runs the
  // recalculation in each.
  const Rotina recalcular = [](db::Connection& c) { RecalcularComissaoItens(c); };
  l.push_back(Bloco(5).configuracao(regravar).fim());
  l.push_back(Bloco(6).rotina(recalcular).configuracao(regravar).fim());
  l.push_back(Bloco(7).rotina(recalcular).configuracao(regravar).fim());
  l.push_back(Bloco(8)
                  .configuracao(regravar)
                  .colunas("USUARIOS", {{"B_GUIA", "boolean default false"}})
                  .colunas("VENDA", {{"ID_GUIA", "integer"}})
                  .fim());
  l.push_back(Bloco(9).colunas("MESA", {{"ID_VENDA", "integer"}}).fim());
  l.push_back(Bloco(10).colunas("VENDAITEM", {{"NOME_TERMINAL", "varchar(300)"}}).fim());
  // A block with no steps: the number stays in the list, so the numbering has no gap. Version 24
  // is the same.
  l.push_back(Bloco(11).fim());
  // Total of the sale's active items that bear the service charge.
  l.push_back(
      Bloco(12)
          .sql(QStringLiteral(
              "CREATE OR REPLACE FUNCTION public.fn_total_itens_comissao(param_idvenda integer, param_idempresa "
              "integer) "
              "RETURNS numeric LANGUAGE plpgsql VOLATILE CALLED ON NULL INPUT SECURITY INVOKER COST 100 AS $BODY$\n"
              "DECLARE\n"
              "  v_total decimal(15,2);\n"
              "BEGIN\n"
              "  SELECT COALESCE(SUM(COALESCE(VI.ITE_005, 0.00)), 0.00) INTO v_total\n"
              "    FROM VENDAITEM VI\n"
              "    JOIN MATERIAIS M ON M.MAT_001 = VI.MAT_001 AND M.EMP_001 = VI.EMP_001\n"
              "   WHERE VI.VEN_001 = param_idvenda AND VI.EMP_001 = param_idempresa\n"
              "     AND M.CALCULA_COMISSAO = TRUE\n"
              "     AND VI.SIT_001 NOT IN (0, 1, 2, 3);\n"
              "  RETURN COALESCE(v_total, 0.00);\n"
              "END;\n"
              "$BODY$"))
          .fim());
  // ID_VENDA already came with version 9, so this relies on colunas accepting an existing column.
  // STATUS and VALOR_TOTAL are new here.
  l.push_back(
      Bloco(13)
          .colunas("MESA", {{"ID_VENDA", "integer"}, {"STATUS", "integer"}, {"VALOR_TOTAL", "double precision"}})
          .fim());
  l.push_back(Bloco(14).colunas("VENDA", {{"IMPRIMIR_AUTOMATICO", "boolean default false"}}).fim());
  l.push_back(Bloco(15).colunas("VENDA", {{"FINALIZOU_ENCOMENDA", "boolean default false"}}).fim());
  // The rows of terminais are not copied to terminal; they go with the dropped table.
  l.push_back(
      Bloco(16)
          .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.terminal ("
                              "NOME varchar(400), IP varchar(50), VERSAO varchar(50), data timestamp, status integer)"))
          .sql(QStringLiteral("DROP TABLE IF EXISTS public.terminais"))
          .fim());
  l.push_back(Bloco(17).colunas("CAIXA", {{"INTEGRADO", "boolean default false"}}).fim());
  l.push_back(Bloco(18).colunas("FORMAPGTO", {{"INVISIVEL", "boolean default false"}}).fim());
  // DROP CONSTRAINT without IF EXISTS is an error when the constraint is missing, hence the
  // guarded step. Once it is gone, that key no longer rejects repeated rows in MESA.
  l.push_back(Bloco(19).protegido(QStringLiteral("ALTER TABLE public.MESA DROP CONSTRAINT pk_mesa")).fim());
  l.push_back(Bloco(20).colunas("VENDA", {{"OCUPADO", "boolean default false"}}).fim());
  l.push_back(Bloco(21)
                  .colunas("VENDAITEM", {{"MESA_TRANSFERENCIA", "integer"}, {"MESA_DESTINO", "integer"}})
                  .colunas("VENDA", {{"MESA_TRANSFERENCIA", "integer"}, {"MESA_DESTINO", "integer"}})
                  .fim());
  l.push_back(Bloco(22)
                  .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.log_script ("
                                      "SCRIPT varchar(5000), TIPO integer, data timestamp, usuario integer)"))
                  .fim());
  l.push_back(Bloco(23).colunas("MATERIAIS", {{"IMPRESSAO2", "varchar(100)"}}).fim());
  l.push_back(Bloco(24).fim());
  l.push_back(Bloco(25).colunas("VENDA", {{"FLAG_ESPERA", "integer"}}).fim());
  l.push_back(Bloco(26)
                  .configuracao([](db::Connection&) {
                    // Writes true over whatever value the setting had. The connection is unused,
                    // which is why the parameter has no name.
                    GravarConfiguracaoBoolean(QStringLiteral("IMPRIMIR_PRODUCAO_AUTOMATICO"), true);
                  })
                  .fim());
  l.push_back(Bloco(27).colunas("VENDA", {{"NFCE_ANTECIPADO", "boolean default false"}}).fim());
  l.push_back(Bloco(28).colunas("EMPRESAS", {{"TOKEN", "varchar(50)"}}).fim());
  l.push_back(versao29());
  // ID_PROMOCAO is a plain integer in both promocoes_item and VENDAITEM, with no foreign key. The
  // database therefore does not stop a promotion from being deleted while items still refer to it.
  l.push_back(Bloco(30)
                  .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.promocoes ("
                                      "ID serial NOT NULL PRIMARY KEY, NOME varchar(50), DIA_INICIAL varchar(20), "
                                      "HORA_INICIAL varchar(20), DIA_FINAL varchar(20), HORA_FINAL varchar(20))"))
                  .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.promocoes_item ("
                                      "ID_PROMOCAO integer NOT NULL, ID_PRODUTO integer, PRECO double precision)"))
                  .colunas("VENDAITEM", {{"ID_PROMOCAO", "integer"}})
                  .fim());
  {
    // Adds the same columns as version 29, this time outside a guarded group. A database where an
    // error cut that group short still gets the columns here.
    Bloco b(31);
    colunasNfce(b);
    l.push_back(b.fim());
  }
  l.push_back(Bloco(32).colunas("historico_estoque", {{"OBS", "varchar(200)"}}).fim());
  // No default, so existing users hold NULL and not false. Version 85 sets it to TRUE for user 3
  // only.
  l.push_back(Bloco(33).colunas("USUARIOS", {{"PERMISSAO_MESA_CANCELAR_ITEM", "boolean"}}).fim());
  l.push_back(Bloco(34)
                  .colunas("MATERIAIS", {{"PROMO_ATIVA", "boolean"},
                                         {"PROMO_DIAINI", "varchar(20)"},
                                         {"PROMO_DIAINI_HORA", "varchar(10)"},
                                         {"PROMO_DIAFIM", "varchar(20)"},
                                         {"PROMO_DIAFIM_HORA", "varchar(10)"},
                                         {"PROMO_PRECO", "double precision"}})
                  .fim());
  // The same promotion fields as version 34, now in a table without a key, so one product may have
  // several rows, each with its own period and price.
  l.push_back(
      Bloco(35)
          .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.MATERIAIS_PROMO ("
                              "ID_PRODUTO integer, PROMO_DIAINI varchar(20), PROMO_DIAINI_HORA varchar(10), "
                              "PROMO_DIAFIM varchar(20), PROMO_DIAFIM_HORA varchar(10), PROMO_PRECO double precision)"))
          .fim());
  l.push_back(Bloco(36)
                  .colunas("VENDA", {{"DATA_ATUALIZACAO_INTEGRACAO", "timestamp"}})
                  .colunas("VENDAITEM", {{"DATA_ATUALIZACAO_INTEGRACAO", "timestamp"}})
                  .fim());
  l.push_back(Bloco(37).colunas("TERMINAL", {{"FLAG_MOBILE", "boolean"}, {"DESCRICAO", "varchar(200)"}}).fim());
  l.push_back(Bloco(38).colunas("EMPRESAS", {{"DATA_SINCRONIZACAO_ENDPOINT", "timestamp"}}).fim());
  l.push_back(Bloco(39)
                  .colunas("CAIXA", {{"TOTAL_DESCONTO", "double precision"}, {"TOTAL_SERVICOS", "double precision"}})
                  .fim());
  l.push_back(Bloco(40).rotina(contaCompras).fim());
  l.push_back(Bloco(41).colunas("USUARIOS", {{"B_REVOGAR_COMISSAO", "boolean default false"}}).fim());
  // Version 41 adds the column as false; this grants it to the users present at this point. Users
  // created later start with false.
  l.push_back(Bloco(42).sql(QStringLiteral("UPDATE USUARIOS SET B_REVOGAR_COMISSAO = TRUE")).fim());
  // Has to come before version 44, whose insert fills TIPO and CODIGO_MONTADO.
  l.push_back(Bloco(43)
                  .colunas("CONTA", {{"TIPO", "integer"}, {"CODIGO_MONTADO", "varchar(20)"}})
                  .colunas("FORMAPGTO", {{"CONTA_FINANCEIRA", "integer"}})
                  .fim());
  // ULTIMO_COD is created here, but the inserted accounts leave it NULL until version 45 fills it.
  l.push_back(Bloco(44).colunas("CONTA", {{"ULTIMO_COD", "integer"}}).rotina(inserirPlanoContas).fim());
  l.push_back(Bloco(45).rotina(niveisPlanoContas).fim());
  l.push_back(versao46());
  l.push_back(Bloco(47)
                  .colunas("MATERIAIS", {{"DISCRIMINACAO", "varchar(100)"},
                                         {"TRABALHA_GRADE", "boolean default false"},
                                         {"PRODUTO_GRADE_PK", "integer"}})
                  .fim());
  // Company first, then sale: the index serves filters on both columns or on the company alone.
  // fn_total_itens_comissao from version 12 filters VENDAITEM by this pair.
  l.push_back(Bloco(48)
                  .sql(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_vendaitem_emp_ven ON public.vendaitem "
                                      "USING btree (emp_001, ven_001) TABLESPACE pg_default"))
                  .fim());
  l.push_back(Bloco(49)
                  .colunas("USUARIOS", {{"PERMITIR_DELIVERY_STATUS", "boolean default false"},
                                        {"PERMITIR_MESAS_CANCELAR_LIXEIRA", "boolean default false"}})
                  .fim());
  // Same pattern as versions 41 and 42: version 49 creates the rights as false and this turns them
  // on for the users already there.
  l.push_back(Bloco(50)
                  .sql(QStringLiteral(
                      "UPDATE USUARIOS SET PERMITIR_DELIVERY_STATUS = TRUE, PERMITIR_MESAS_CANCELAR_LIXEIRA = TRUE"))
                  .fim());
  l.push_back(Bloco(51).colunas("VENDA", {{"EMPRESA_EMISSAO", "integer"}}).fim());
  l.push_back(
      Bloco(52)
          .colunas("VENDA",
                   {{"DELIVERYDATETIME", "timestamp"}, {"NOME_LOJA", "varchar(300)"}, {"MERCHANT_ID", "varchar(50)"}})
          .fim());
  // PostgreSQL refuses the change of type if a stored value is longer than 800 characters, so a
  // later version must not lower this limit without dealing with the data first.
  l.push_back(Bloco(53)
                  .sql(QStringLiteral("ALTER TABLE public.VENDAITEM ALTER COLUMN ite_006 TYPE varchar(800) "
                                      "COLLATE pg_catalog.\"default\""))
                  .fim());
  l.push_back(Bloco(54).colunas("FORMAPGTO", {{"TAXA", "double precision default 0"}}).fim());
  // Unlike TAXA in version 54 this has no default, so NULL means that no number of days was given.
  // Versions 56 and 57 repeat the pair on CAIXAITEM.
  l.push_back(Bloco(55).colunas("FORMAPGTO", {{"DIASREPASSE", "integer"}}).fim());
  l.push_back(Bloco(56).colunas("CAIXAITEM", {{"TAXA", "double precision default 0"}}).fim());
  l.push_back(Bloco(57).colunas("CAIXAITEM", {{"DIASREPASSE", "integer"}}).fim());
  l.push_back(Bloco(58).colunas("COMPOSICAO", {{"INTEGRADO", "boolean default false"}}).fim());
  l.push_back(Bloco(59).colunas("EMPRESAS", {{"CHAVE_PIX", "varchar(200)"}}).fim());
  // Repeats version 59 word for word, as version 62 repeats 61. On a database that went through
  // both, the second one finds the column in place.
  l.push_back(Bloco(60).colunas("EMPRESAS", {{"CHAVE_PIX", "varchar(200)"}}).fim());
  l.push_back(Bloco(61).colunas("EMPRESAS", {{"DES_ABER_AUTO", "boolean default false"}}).fim());
  l.push_back(Bloco(62).colunas("EMPRESAS", {{"DES_ABER_AUTO", "boolean default false"}}).fim());
  l.push_back(colunasUsuarios63a64(63, false));
  l.push_back(colunasUsuarios63a64(64, false));
  // Runs after 63 and 64 and repeats their columns, so a database that lacks some of them is
  // completed here.
  l.push_back(colunasUsuarios63a64(65, true));
  // A new column with a default already reads false in existing rows. The updates make a
  // difference only where the column was there before; they then set every row to not cancelled.
  l.push_back(Bloco(66)
                  .colunas("SANGRIA", {{"cancelado", "boolean default false"}})
                  .colunas("SUPRIMENTO", {{"cancelado", "boolean default false"}})
                  .sql(QStringLiteral("UPDATE SANGRIA SET cancelado = FALSE"))
                  .sql(QStringLiteral("UPDATE SUPRIMENTO SET cancelado = FALSE"))
                  .fim());
  // The drop has no IF EXISTS, so it is a guarded step in case the constraint is not there.
  l.push_back(Bloco(67)
                  .colunas("MATERIAIS", {{"SINCRONIZADO", "integer"}})
                  .protegido(QStringLiteral("ALTER TABLE public.VENDAITEMOPCIONAL DROP CONSTRAINT pk_vendaopcionais"))
                  .fim());
}

}  // namespace versoes
