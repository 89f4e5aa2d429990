// Version 0: the baseline block. New tables, the sale-id sequence and
// remove_acentos; the columns added to the base tables; type and default
// changes; the constraints dropped; data fixes and seeds; the serial row ids of
// the payments and sale items.
#include "admin/SchemaUpgrade.h"
#include "admin/SchemaVersions.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace versoes {
namespace {

// Appends the steps that create the new objects; no SQL runs while the list is being built. CREATE
// TABLE IF NOT EXISTS leaves an existing table exactly as it is, so a column added only to its
// text would never reach a database that already has the table. That is why several tables are
// followed by a colunas call: its ALTER TABLE adds the column in both cases.
void novosObjetos(Bloco& b) {
  // The order inside this chain matters. SEQ_VENDA_ID has to exist before it becomes the default
  // of VEN_001, because PostgreSQL resolves the sequence name when the default is set; unquoted
  // names fold to lower case, so 'seq_venda_id' finds it. In remove_acentos, TRANSLATE pairs the
  // two strings by position, 23 characters each: 'AÇÃO' becomes 'ACAO'. A letter added to the
  // first string needs its partner at the same place in the second, or the later pairs shift.
  b.sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.vendadesconto ("
                       "ID serial, VALOR double precision NOT NULL, ID_VENDA integer, DATA date, MOTIVO varchar(100), "
                       "CONSTRAINT vendadesconto_pkey PRIMARY KEY (ID))"))
      .colunas("vendadesconto", {{"ID_USUARIO", "integer"}})
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.vendatouchpai ("
                          "ID serial NOT NULL PRIMARY KEY, PRODUTO_PAI integer NOT NULL, DATA date)"))
      .sql(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS public.SEQ_VENDA_ID INCREMENT 1 MINVALUE 1 "
                          "MAXVALUE 9223372036854775807 START 1 CACHE 1"))
      .sql(QStringLiteral("ALTER TABLE public.VENDA ALTER COLUMN VEN_001 SET DEFAULT NEXTVAL('seq_venda_id')"))
      .sql(
          QStringLiteral("CREATE TABLE IF NOT EXISTS public.pacote ("
                         "ID serial NOT NULL PRIMARY KEY, DESCRICAO varchar(100) NOT NULL, TIPO smallint NOT NULL, "
                         "FUNCAO smallint NOT NULL, MIN smallint DEFAULT 0 NOT NULL, MAX smallint DEFAULT 0 NOT NULL)"))
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.pacote_produtos ("
                          "ID_PACOTE integer NOT NULL, ID_PRODUTO integer NOT NULL, PRECO numeric(15,3), "
                          "MIN smallint DEFAULT 0 NOT NULL, MAX smallint DEFAULT 0 NOT NULL)"))
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.MATERIAIS_PACOTES ("
                          "ID_PACOTE integer NOT NULL, ID_PRODUTO integer NOT NULL)"))
      .colunas("MATERIAIS_PACOTES", {{"ORDEM", "integer"}})
      // Upper case without the accents of Portuguese (Ç becomes C); other letters stay.
      .sql(QStringLiteral("CREATE OR REPLACE FUNCTION public.remove_acentos(character varying) "
                          "RETURNS character varying LANGUAGE sql VOLATILE COST 100 AS "
                          "$BODY$ SELECT TRANSLATE(upper($1), "
                          "'ÁÉÍÓÚÀÈÌÒÙÃÕÂÊÎÔÛÄËÏÖÜÇ', 'AEIOUAEIOUAOAEIOUAEIOUC') $BODY$"))
      .sql(QStringLiteral("ALTER FUNCTION public.remove_acentos(character varying) OWNER TO CURRENT_USER"))
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.clientes_enderecos ("
                          "ID serial NOT NULL PRIMARY KEY, CLIENTE integer NOT NULL, CEP varchar(20), UF varchar(2), "
                          "ENDERECO varchar(200), NUMERO varchar(20), BAIRRO integer, COMPLEMENTO varchar(200), "
                          "REFERENCIA varchar(200), CIDADE varchar(200))"))
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.PGTOS_IFOOD ("
                          "ID serial, CODE varchar(30), CONSTRAINT PGTOS_IFOOD_PKEY PRIMARY KEY (ID))"))
      .colunas("PGTOS_IFOOD", {{"id_forma", "integer"}, {"descricao", "varchar(50)"}, {"tipo", "integer"}})
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.PGTOS_IFOOD_LIGACAO (ID_IFOOD integer, ID_FORMA integer)"))
      .sql(QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_MAT003 ON public.MATERIAIS (MAT_003)"))
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.icms_partilha ("
                          "UF_EMPRESA varchar(5), UF_DESTINO varchar(5), ALIQUOTA_INTERNA numeric(15,2), "
                          "ALIQUOTA_UF numeric(15,2), ALIQUOTA_FCP numeric(15,2))"));
  // Both tables get the same columns from one text. QString::arg replaces every %1, so the name
  // goes into the table and into its constraint: "suprimento" gives public.suprimento with
  // suprimento_pkey. A column added to this text reaches only databases where the table is still
  // missing.
  for (const char* tabela : {"suprimento", "sangria"})
    b.sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.%1 ("
                         "ID serial, VALOR double precision NOT NULL, MOTIVO varchar(100), ID_USUARIO integer, "
                         "DATA timestamp, ID_CAIXA integer, ID_EMP integer, CONSTRAINT %1_pkey PRIMARY KEY (ID))")
              .arg(QString::fromLatin1(tabela)));
  // These tables are linked by plain integer columns, such as ID_KIT in kit_funcoes and ID_FUNCAO
  // in kit_produtos. The texts declare no foreign keys, so PostgreSQL accepts a row whose parent
  // does not exist, and deleting a parent leaves its children behind. The code that writes these
  // tables has to keep the links itself.
  b.sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.NFCE_INUTILIZACAO ("
                       "ID serial NOT NULL PRIMARY KEY, JUSTIFICATIVA varchar(300), ANO varchar(10), DATA timestamp, "
                       "USUARIO varchar(100), NUMERO_INICIAL integer, NUMERO_FINAL integer, MODELO varchar(10), "
                       "SERIE varchar(10), XML bytea)"))
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.historico_transf_mesas ("
                          "id serial, mesa_anterior integer, mesa_nova integer, data timestamp, usuario integer, "
                          "observacao varchar(200))"))
      .colunas("historico_transf_mesas", {{"ID_VENDA_ANTERIOR", "integer"}, {"ID_VENDA_NOVA", "integer"}})
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.historico_transf_item ("
                          "id serial, mesa_anterior integer, mesa_nova integer, id_material integer, item integer, "
                          "data timestamp, usuario integer, observacao varchar(200))"))
      .colunas("historico_transf_item", {{"ID_VENDA_ANTERIOR", "integer"},
                                         {"ID_VENDA_NOVA", "integer"},
                                         {"ID_GARCOM", "integer"},
                                         {"QTDE", "double precision"},
                                         {"VLR_TOTAL", "double precision"}})
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.cancelamentos ("
                          "id serial, id_venda integer, id_usuario integer, valor double precision, data timestamp, "
                          "imprimiu boolean, justificativa varchar(400))"))
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.cancelamentos_item ("
                          "id serial, id_venda integer, id_usuario integer, qtde double precision, item integer, "
                          "valor double precision, data timestamp, imprimiu boolean, justificativa varchar(400), "
                          "id_material integer)"))
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.vales ("
                          "id serial, id_usuario integer, valor double precision, data timestamp, obs varchar(400), "
                          "status integer)"))
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.kit ("
                          "ID serial NOT NULL PRIMARY KEY, DESCRICAO varchar(100) NOT NULL)"))
      .colunas("kit", {{"QTDE_TOTAL", "double precision default 1"}})
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.kit_funcoes ("
                          "ID serial NOT NULL PRIMARY KEY, ID_KIT integer NOT NULL, DESCRICAO varchar(100) NOT NULL, "
                          "MAX smallint DEFAULT 1)"))
      .colunas("kit_funcoes", {{"QTDE_OPCOES", "double precision default 1"}})
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.kit_produtos ("
                          "ID_FUNCAO integer NOT NULL, ID_PRODUTO integer NOT NULL)"))
      .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.historico_comissao ("
                          "id serial, data timestamp, usuario integer, observacao varchar(200), "
                          "valor_comissao double precision, tipo integer, id_venda integer)"));
}

// Adds columns to tables that the base database already has; a missing table is an error here and
// rolls version 0 back. ADD IF NOT EXISTS looks at the name alone: a column that is already there
// keeps its own type and default, whatever the list says. A change to an existing column therefore
// belongs in tiposEPadroes, not in an edit of these entries.
void colunasBase(Bloco& b) {
  // A column with a default is filled in the existing sales too, one without stays null: after
  // this step an old sale reads 0 in CANAL and null in STATUS_INTEGRACAO. NOW() is the start of
  // the transaction, so the sales already stored all get the moment of the upgrade in
  // DATA_ABERTURA_NOVO, not the time they were opened. PERC_COMISSAO starts at 0 here, and
  // tiposEPadroes then sets the default for new sales.
  b.colunas("VENDA", {{"VALOR_COMISSAO", "double precision default 0"},
                      {"REVOGOU_COMISSAO", "boolean default false"},
                      {"agrupa_itens", "boolean default false"},
                      {"CALCULOU_COMISSAO_MOBILE", "boolean default false"},
                      {"CLIENTE_ENDERECO", "integer"},
                      {"IMPRIMIR_DESPACHAR", "boolean default false"},
                      {"PEDIDO_IFOOD", "varchar(20)"},
                      {"DESCONTO_IFOOD", "char(1)"},
                      {"OBSERVACAO_IFOOD", "varchar(50)"},
                      {"PERC_COMISSAO", "double precision default 0"},
                      {"DESCONTO_TOTAL", "double precision default 0"},
                      {"CANAL", "integer default 0"},
                      {"IFOOD_STATUS", "integer default 0"},
                      {"confirmou_ifood", "boolean default false"},
                      {"ifood_cancelado_automatico", "boolean default false"},
                      {"id_ifood_novo", "varchar(20)"},
                      {"cancelou_sistema", "boolean default false"},
                      {"xml_nfce", "bytea"},
                      {"VLR_COMISSAO_VENDEDOR", "double precision default 0"},
                      {"xml_nfce_cancelamento", "bytea"},
                      {"total_pgto_antecipado", "double precision"},
                      {"DATA_ABERTURA_NOVO", "timestamp default NOW()"},
                      {"DATA_FECHAMENTO_NOVO", "timestamp"},
                      {"VLR_TAXA_ORIG", "double precision default 0"},
                      {"STATUS_INTEGRACAO", "integer"},
                      {"PEDIDO_INTEGRACAO_FINALIZOU", "boolean default false"},
                      {"MENSAGEM_CANCELAMENTO_IFOOD", "boolean default false"},
                      {"RETORNO_DESPACHAR", "varchar(500)"},
                      {"ENTREGUE_SITE", "boolean default false"},
                      {"MOTOBOY_APP_SAIU", "boolean default false"},
                      {"MOTOBOY_APP_RESPOSTA", "varchar(1000)"},
                      {"RETIRADA_BALCAO", "boolean default false"},
                      {"JUSTIFICATIVA_CONTINGENCIA", "varchar(500)"},
                      {"ENCOMENDA_ENTREGUE", "boolean default false"},
                      {"VEIO_ENCOMENDA", "boolean default false"},
                      {"TOTAL_DESCONTO_IFOOD", "numeric(11,2)"},
                      {"TAXA_ADICIONAL_IFOOD", "numeric(11,2)"},
                      {"TROCO_IFOOD", "numeric(11,2)"}});
  // tipo_produto works in two stages. The default 0 fills the items already stored, and
  // tiposEPadroes then drops the default, so a later insert that leaves the column out stores
  // null. Null thus tells an item without a type from an old item holding 0. As with the sales,
  // DATA_REGISTRO of an old item is the time of the upgrade.
  b.colunas("VENDAITEM", {{"PRODUTO_REFERENCIA", "integer"},
                          {"NOME_PRODUTO_REFERENCIA", "varchar(100)"},
                          {"CALCULA_COMISSAO", "boolean default true"},
                          {"TOUCH_PAI", "integer"},
                          {"PERC_COMISSAO", "double precision default 0"},
                          {"VALOR_COMISSAO", "double precision default 0"},
                          {"item_nao_vinculado", "boolean default false"},
                          {"DATA_REGISTRO", "timestamp default NOW()"},
                          {"DATA_CANCELAMENTO", "timestamp default NOW()"},
                          {"STATUS_INTEGRACAO", "integer"},
                          {"tipo_produto", "integer default 0"}});
  // Of the flags, only CALCULA_COMISSAO starts true, here as in VENDAITEM, so existing products
  // count for the commission until someone switches them off. The others start false and leave
  // products as they were. ID_KIT has no default and stays null until a kit is assigned.
  b.colunas("MATERIAIS", {{"FRACIONADO", "boolean default false"},
                          {"TRABALHA_COMO_FRACIONADO", "boolean default false"},
                          {"CALCULA_COMISSAO", "boolean default true"},
                          {"TRABALHA_PACOTE", "boolean default false"},
                          {"TIPO_PRODUTO", "smallint default 0"},
                          {"TRABALHA_KIT", "boolean default false"},
                          {"ID_KIT", "integer"},
                          {"CONTROLAR_ESTOQUE", "boolean default false"}});
  // The MESAS_ permissions default to true, so users who already exist can go on doing everything
  // at the tables after the upgrade. B_DESCONTO and B_PERMITE_ACESSO_CAIXA go the other way: they
  // start false for everyone, and dadosESementes then grants them to the user 'ADM'. B_FUNCIONARIO
  // comes without a default, so existing users hold null in it; only users inserted after
  // tiposEPadroes get true by default.
  b.colunas("USUARIOS", {{"B_DESCONTO", "boolean default false"},
                         {"B_PERMITE_ACESSO_CAIXA", "boolean default false"},
                         {"B_IMPRIME_CAIXA", "boolean default true"},
                         {"PERC_COMISSAO_VENDEDOR", "double precision default 0"},
                         {"MESAS_ABRIR", "boolean default true"},
                         {"MESAS_FECHAR", "boolean default true"},
                         {"MESAS_ADD_PRODUTOS", "boolean default true"},
                         {"MESAS_TRANS_ITEM", "boolean default true"},
                         {"MESAS_JUNTAR", "boolean default true"},
                         {"MESAS_TRANS", "boolean default true"},
                         {"MESAS_CANCELAR", "boolean default true"},
                         {"MESAS_CANCELAR_ITEM", "boolean default true"},
                         {"MESAS_REIMPRIMIR_COZ", "boolean default true"},
                         {"MESAS_RESERVAR", "boolean default true"},
                         {"MESAS_REABRIR", "boolean default true"},
                         {"MESAS_ALT_QTDE", "boolean default true"},
                         {"MESAS_DESCONTO", "boolean default true"},
                         {"MESAS_PGTO_PARCIAL", "boolean default true"},
                         {"MESAS_CONTA", "boolean default true"},
                         {"MESAS_SERVICOS", "boolean default true"},
                         {"MESAS_AGRUPAR", "boolean default true"},
                         {"CELULAR", "varchar(50)"},
                         {"B_FUNCIONARIO", "boolean"}});
  // The integrations start switched off, and their logins, tokens and ids start null, so code that
  // reads them has to expect null. TAXA_COMISSAO is the one flag here that starts true. A varchar
  // length is a hard limit: PostgreSQL raises an error for a longer value instead of cutting it,
  // for example an IFOOD_TOKEN above 3000 characters. The NFCE_ columns of this table are added by
  // the preamble of the walk, before version 0 begins.
  b.colunas("EMPRESAS", {{"TAXA_COMISSAO", "boolean default true"},
                         {"conta_devolucao", "integer"},
                         {"ECOMMERCE_ATIVO", "boolean default false"},
                         {"ECOMMERCE_ID1", "integer"},
                         {"ECOMMERCE_ID2", "integer"},
                         {"ECOMMERCE_ID3", "integer"},
                         {"ECOMMERCE_ID4", "integer"},
                         {"ECOMMERCE_ID5", "integer"},
                         {"ECOMMERCE_ID6", "integer"},
                         {"ECOMMERCE_ID7", "integer"},
                         {"ECOMMERCE_ID8", "integer"},
                         {"ECOMMERCE_ID9", "integer"},
                         {"ECOMMERCE_ID10", "integer"},
                         {"IFOOD_ATIVO", "boolean default false"},
                         {"IFOOD_LOGIN", "varchar(50)"},
                         {"IFOOD_SENHA", "varchar(50)"},
                         {"IFOOD_MERCHANTID", "varchar(50)"},
                         {"IFOOD_TOKEN", "varchar(3000)"},
                         {"IFOOD_VALIDADE", "timestamp"},
                         {"INTEGRACAO_ATIVO", "boolean default false"},
                         {"IMPRIMIR_LINHA", "boolean default false"},
                         {"ABRIR_OBS_AUTOMATICO", "boolean default false"},
                         {"horario_bkp", "varchar(500)"},
                         {"INTEGRACAO_MOTOBOY_APP", "boolean default false"},
                         {"REVENDA_NOME", "varchar(100)"},
                         {"REVENDA_FANTASIA", "varchar(100)"},
                         {"REVENDA_CNPJ", "varchar(30)"},
                         {"REVENDA_ENDERECO", "varchar(100)"},
                         {"REVENDA_CEP", "varchar(30)"},
                         {"REVENDA_TELEFONE", "varchar(100)"},
                         {"REVENDA_EMAIL", "varchar(100)"},
                         {"REVENDA_NUMERO", "varchar(20)"},
                         {"REVENDA_COMPLEMENTO", "varchar(60)"},
                         {"REVENDA_BAIRRO", "varchar(60)"},
                         {"REVENDA_ID_CIDADE", "integer"},
                         {"REVENDA_CIDADE", "varchar(100)"},
                         {"REVENDA_LOGO", "bytea"},
                         {"DATA_ENVIO_FTP", "timestamp"},
                         {"RESPTEC_CNPJ", "varchar(50)"},
                         {"RESPTEC_EMAIL", "varchar(300)"},
                         {"RESPTEC_FONE", "varchar(50)"},
                         {"RESPTEC_CONTATO", "varchar(100)"},
                         {"RESPTEC_IDCSRT", "varchar(50)"},
                         {"RESPTEC_HASHCSRT", "varchar(200)"},
                         {"DATA_NOVIDADES", "timestamp"},
                         {"IFOOD_VERSAO", "varchar(50)"}});
  // Amounts and counts stand in separate lists because the type is chosen per list: a name put
  // here becomes a double precision column, a name in contagensCaixa an integer one.
  static const char* const totaisCaixa[] = {
      "TOTAL_DINHEIRO", "TOTAL_DEBITO",   "TOTAL_CREDITO",        "TOTAL_CHEQUE", "TOTAL_CONTA",
      "TOTAL_OUTRAS",   "TOTAL_SANGRIAS", "TOTAL_SUPRIMENTOS",    "TOTAL_MESAS",  "TOTAL_DELIVERY",
      "TOTAL_BALCAO",   "TOTAL_PDV",      "TOTAL_TRANSFERENCIAS", "TOTAL_ONLINE", "TOTAL_FIADO_NOVO"};
  static const char* const contagensCaixa[] = {"QTDE_VENDAS", "QTDE_VENDAS_MESAS", "QTDE_VENDAS_BALCAO",
                                               "QTDE_VENDAS_DELIVERY", "QTDE_VENDAS_PDV"};
  // One colunas call per name, so 15 steps, the first being "ALTER TABLE public.CAIXA ADD IF NOT
  // EXISTS TOTAL_DINHEIRO double precision default 0". The texts are copied into the step at once,
  // so the step does not keep the pointer.
  for (const char* c : totaisCaixa) b.colunas("CAIXA", {{c, "double precision default 0"}});
  // The default 0 matters for counters: in SQL null + 1 is null, so a count that started as null
  // would never grow by adding to it. Cash records from before the upgrade also read 0.
  for (const char* c : contagensCaixa) b.colunas("CAIXA", {{c, "integer default 0"}});
  // These 11 columns mix amounts and counts, so each entry names its own type. The default 0 has
  // the same purpose as in the two loops above, and with them version 0 adds up to 31 columns to
  // CAIXA.
  b.colunas("CAIXA", {{"TOTAL_RECEBIMENTO_FIADO", "double precision default 0"},
                      {"QTDE_RECEBIMENTO_FIADO", "integer default 0"},
                      {"QTDE_PC", "integer default 0"},
                      {"QTDE_IFOOD", "integer default 0"},
                      {"QTDE_SITE", "integer default 0"},
                      {"TOTAL_PC", "double precision default 0"},
                      {"TOTAL_IFOOD", "double precision default 0"},
                      {"TOTAL_SITE", "double precision default 0"},
                      {"TOTAL_INFORMADO_ONLINE", "double precision default 0"},
                      {"TOTAL_INFORMADO_FIADO_NOVO", "double precision default 0"},
                      {"TOTAL_INFORMADO_TRANSFERENCIAS", "double precision default 0"}});
  // Some of these columns are finished by later steps. flag_recebimento has no default, so it is
  // null in each payment method until dadosESementes sets it to true for 'DINHEIRO'; the others
  // stay null, not false. valor_adicional gets its type again in tiposEPadroes, which matters
  // where the column already existed with another one. QTDE_COMPRA starts at 1, so an existing
  // customer counts as having bought once.
  b.colunas("CLIENTES",
            {{"ID_IFOOD", "bigint"}, {"saldo_devolucao", "double precision"}, {"QTDE_COMPRA", "integer default 1"}})
      .colunas("CAIXAITEM", {{"VIA_ENCOMENDA", "boolean default false"}})
      .colunas("FORMAPGTO", {{"flag_recebimento", "boolean"}, {"IMPRIMIR_MAQUINETA", "boolean default false"}})
      .colunas("CONTA", {{"nivel", "integer default 0"}, {"sub_conta", "integer"}})
      .colunas("CPAGAR",
               {{"tipo_devolucao", "boolean default false"}, {"id_cliente", "integer"}, {"id_conta_orig", "integer"}})
      .colunas("CRECEBER", {{"STATUS", "integer default 0"}})
      .colunas("CRECEBER_PARCELA", {{"ID_CAIXA", "integer"}, {"ID_FORMA", "integer"}})
      .colunas("VENDA_PAG_ANTECIPADO", {{"FORMA_VINCULADA", "boolean default true"},
                                        {"CODE_IFOOD", "varchar(50)"},
                                        {"valor_adicional", "numeric(15,2)"},
                                        {"MODO_ENCOMENDA", "boolean default false"}})
      .colunas("MOVIMENTOESTOQUE", {{"id_nota_entrada", "integer"}})
      .colunas("MOVIMENTO_ESTOQUE_COMPOSICAO", {{"id_nota_entrada", "integer"}})
      .colunas("NOTA_SAIDA", {{"xml_nfe", "bytea"}})
      .colunas("NOTA_ENTRADA", {{"xml_nfe", "bytea"}});
}

// Changes columns that exist by now, so it has to follow novosObjetos and colunasBase: complemento
// and referencia, for instance, belong to a table that novosObjetos creates. The statements have
// no "if not exists" form, but setting the same type or default again gives the same result.
// PostgreSQL refuses to change the type of a column that a view uses, and that error would roll
// version 0 back.
void tiposEPadroes(Bloco& b) {
  // A template for types without a collation. arg returns a new string and leaves the template
  // unchanged, so it can be filled again; with MATERIAIS, mat_008 and numeric(15,3) it gives
  // "ALTER TABLE public.MATERIAIS ALTER COLUMN mat_008 TYPE numeric(15,3)".
  const QString tipo = QStringLiteral("ALTER TABLE public.%1 ALTER COLUMN %2 TYPE %3");
  // The same for text columns, which also get the database's default collation. It cannot serve
  // the numeric columns, because PostgreSQL rejects COLLATE on a type that has none.
  const QString texto = QStringLiteral("ALTER TABLE public.%1 ALTER COLUMN %2 TYPE %3 COLLATE pg_catalog.\"default\"");
  // mat_008 loses its default before the type change and gets it back afterwards, because
  // PostgreSQL refuses a type change when the old default cannot be cast to the new type. Stored
  // values are rounded to three decimals, so 1.23456 becomes 1.235. For the varchar columns, a
  // stored text longer than the new length would stop the step with an error. Dropping NOT NULL on
  // id_fornecedor allows a CPAGAR row without a supplier.
  b.sql(texto.arg(QStringLiteral("CLIENTES"), QStringLiteral("cli_012"), QStringLiteral("varchar(50)")))
      .sql(texto.arg(QStringLiteral("CLIENTES"), QStringLiteral("cli_007"), QStringLiteral("varchar(700)")))
      .sql(texto.arg(QStringLiteral("CLIENTES"), QStringLiteral("cli_009"), QStringLiteral("varchar(700)")))
      .sql(texto.arg(QStringLiteral("clientes_enderecos"), QStringLiteral("complemento"),
                     QStringLiteral("varchar(700)")))
      .sql(
          texto.arg(QStringLiteral("clientes_enderecos"), QStringLiteral("referencia"), QStringLiteral("varchar(700)")))
      .sql(texto.arg(QStringLiteral("MATERIAIS"), QStringLiteral("mat_004"), QStringLiteral("varchar(300)")))
      .sql(QStringLiteral("ALTER TABLE public.MATERIAIS ALTER COLUMN mat_008 DROP DEFAULT"))
      .sql(tipo.arg(QStringLiteral("MATERIAIS"), QStringLiteral("mat_008"), QStringLiteral("numeric(15,3)")))
      .sql(QStringLiteral("ALTER TABLE public.MATERIAIS ALTER COLUMN mat_008 SET DEFAULT 0"))
      .sql(texto.arg(QStringLiteral("MOVIMENTOESTOQUE"), QStringLiteral("observacao"), QStringLiteral("varchar(2000)")))
      .sql(tipo.arg(QStringLiteral("VENDA_PAG_ANTECIPADO"), QStringLiteral("valor_adicional"),
                    QStringLiteral("numeric(15,2)")))
      .sql(QStringLiteral("ALTER TABLE public.CPAGAR ALTER COLUMN id_fornecedor DROP NOT NULL"))
      .sql(QStringLiteral("ALTER TABLE public.USUARIOS ALTER COLUMN b_funcionario SET DEFAULT true"))
      .sql(QStringLiteral("ALTER TABLE public.VENDAITEM ALTER COLUMN tipo_produto DROP DEFAULT"))
      // The service charge of new sales: 10 % when the company adds it.
      .rotina([](db::Connection& c) {
        // The setting is read when the step runs, not when the list is built, and on the upgrade's
        // connection, so inside the version's transaction. The two complete texts are needed
        // because ALTER TABLE takes no bound parameters. Only sales inserted later are affected:
        // those already stored keep their percentage, and a later change of the company's setting
        // does not pass through here.
        ExecutarSQL(c, LerTaxaComissaoEmpresa(c)
                             ? QStringLiteral("ALTER TABLE public.VENDA ALTER COLUMN perc_comissao SET DEFAULT 10")
                             : QStringLiteral("ALTER TABLE public.VENDA ALTER COLUMN perc_comissao SET DEFAULT 0"));
      });
}

// Clears the way for the new row ids at the end of VersaoZero: a table can have only one primary
// key, so pk_vendaitem and pk_encerravendaitem have to go before ID_VENDAITEM and
// ID_ENCERRAVENDAITEM can become the keys. Only the constraints are removed; the rows and the old
// key columns stay, but the database no longer checks them for duplicates or missing parents.
void restricoes(Bloco& b) {
  // Pairs of table and constraint, dropped from top to bottom. RESTRICT refuses to drop a primary
  // key while a foreign key still depends on it, so the fk_ entries stand before the pk_ entry of
  // the table they name. A new foreign key on one of these keys has to be inserted above it.
  static const char* const drops[][2] = {{"MOVIMENTOESTOQUE", "fk_movimentoestoque_vendaitem"},
                                         {"MOVIMENTO_ESTOQUE_COMPOSICAO", "fk_movimento_estoque_composicao_vendaitem"},
                                         {"VENDAITEMOPCIONAL", "fk_vendaopcionais_vendaitem"},
                                         {"DEVOLUCAOITEM", "fk_devolucaoitem_vendaitem"},
                                         {"VENDAITEM", "pk_vendaitem"},
                                         {"CAIXAITEM", "fk_caixaitem_encerravendaitem"},
                                         {"ENCERRAVENDAITEM", "pk_encerravendaitem"}};
  // IF EXISTS covers the constraint only: one that is already gone is passed over with a notice,
  // while a missing table is still an error. The first pair gives "ALTER TABLE
  // public.MOVIMENTOESTOQUE DROP CONSTRAINT IF EXISTS fk_movimentoestoque_vendaitem RESTRICT".
  for (const auto& d : drops)
    b.sql(QStringLiteral("ALTER TABLE public.%1 DROP CONSTRAINT IF EXISTS %2 RESTRICT")
              .arg(QString::fromLatin1(d[0]), QString::fromLatin1(d[1])));
}

// Fills and repairs data, and needs the columns of colunasBase and the tables of novosObjetos. The
// steps are unguarded, so a single error undoes the whole of version 0. An UPDATE that matches no
// row is not an error, though, so a database without the IFOOD_ payment methods passes through
// unchanged. The create routines look for their row first and do not add a second one.
void dadosESementes(Bloco& b) {
  // The names are compared exactly, so a renamed 'ADM' or payment method is left alone.
  // PreencherPartilhaIcms adds 4 x 26 = 104 rows to an empty table and skips a state that already
  // has any. The two RETIRADA_BALCAO updates do not disturb each other: the first sets true on the
  // matching 'D' sales, the second touches only nulls. Where colunasBase has just added the column
  // with its default, no nulls are left for the second.
  b.sql(QStringLiteral("UPDATE USUARIOS SET B_DESCONTO = TRUE WHERE USU_002 = 'ADM'"))
      .sql(QStringLiteral("UPDATE USUARIOS SET B_PERMITE_ACESSO_CAIXA = TRUE WHERE USU_002 = 'ADM'"))
      .rotina([](db::Connection& c) { PreencherPartilhaIcms(c); })
      // Table sales without a running number take their id.
      .sql(QStringLiteral("UPDATE VENDA SET VEN_029 = VEN_001 WHERE VEN_029 IS NULL AND VEN_024 = 'M'"))
      .rotina([](db::Connection& c) { CriarFormaPagamentoSaldoDevolucao(c); })
      .sql(QStringLiteral("UPDATE FORMAPGTO SET SFI_CODIGO = 12 WHERE FOR_002 = 'IFOOD_ONLINE'"))
      .sql(QStringLiteral("UPDATE FORMAPGTO SET SFI_CODIGO = 10 WHERE FOR_002 = 'IFOOD_VOUCHER'"))
      .sql(QStringLiteral("UPDATE FORMAPGTO SET SFI_CODIGO = 4 WHERE FOR_002 = 'IFOOD_DEBITO'"))
      .sql(QStringLiteral("UPDATE FORMAPGTO SET SFI_CODIGO = 3 WHERE FOR_002 = 'IFOOD_CREDITO'"))
      .sql(QStringLiteral("delete from pgtos_ifood where code = ''"))
      .sql(QStringLiteral("UPDATE FORMAPGTO SET IMPRIMIR_MAQUINETA = FALSE WHERE IMPRIMIR_MAQUINETA IS NULL"))
      .rotina([](db::Connection& c) { CriarFormaPagamentoNaoIdentificada(c); })
      .rotina([](db::Connection& c) { CorrigirCidadeClientes(c); })
      .sql(QStringLiteral("UPDATE FORMAPGTO SET FLAG_RECEBIMENTO = TRUE WHERE FOR_002 = 'DINHEIRO'"))
      .rotina([](db::Connection& c) { CriarClienteNaoIdentificado(c); })
      .sql(QStringLiteral("UPDATE VENDA SET RETIRADA_BALCAO = TRUE "
                          "WHERE VEN_024 = 'D' AND SIT_001 = 8 AND B_TAXA_ENTREGA = FALSE"))
      .sql(QStringLiteral("UPDATE VENDA SET RETIRADA_BALCAO = FALSE WHERE VEN_024 = 'D' AND RETIRADA_BALCAO IS NULL"))
      .sql(QStringLiteral("UPDATE CLIENTES SET QTDE_COMPRA = 1 WHERE QTDE_COMPRA IS NULL"));
}

}  // namespace

// Assembles version 0 and appends it to the list. It places no VERSAO step itself, so montar adds
// one after the two guarded steps at the end; the number is then recorded even when those two
// fail, and they are not tried again.
void VersaoZero(std::vector<Versao>& lista) {
  // The number has to match the position in the list, so this block must be the first one that
  // montar collects.
  Bloco b(0);
  // The calls run from structure to content: tables first, then columns, types, constraints and
  // finally data. Moving one forward can make it name something that does not exist yet on a base
  // database, and since these steps are unguarded the version would fail at each start.
  novosObjetos(b);
  colunasBase(b);
  tiposEPadroes(b);
  // Has to come before the two guarded steps below. With the old primary keys still in place, both
  // would fail, and being guarded they would do so without a message.
  restricoes(b);
  // Runs while the sale items and payments still lack their serial ids, so no routine called from
  // here may rely on ID_VENDAITEM or ID_ENCERRAVENDAITEM.
  dadosESementes(b);
  // Serial row ids of the payments and the sale items; an old key under another
  // name keeps them out, silently.
  b.protegido(
       QStringLiteral("ALTER TABLE public.encerravendaitem ADD IF NOT EXISTS ID_ENCERRAVENDAITEM SERIAL PRIMARY KEY"))
      .protegido(QStringLiteral("ALTER TABLE public.vendaitem ADD IF NOT EXISTS ID_VENDAITEM SERIAL PRIMARY KEY"));
  // fim moves the steps out of the block, so it has to be the last use of `b`; a step added
  // afterwards would not reach the list.
  lista.push_back(b.fim());
}

}  // namespace versoes
