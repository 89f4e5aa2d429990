// Schema versions 68 to 134.
#include <QVector>

#include "admin/SchemaVersions.h"
#include "platform/ini/IniFile.h"
#include "platform/security/PasswordHash.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace versoes {
namespace {

// The administrator password an installation starts with: config.ini
// [INSTALACAO] SENHA_ADMINISTRADOR, or the delivered password when the
// installation sets none. Only its hash reaches the database; the text is never
// logged.
QString senhaAdministrador(const QString& entregue) {
  // The file is opened on each call, so what counts is the value present when the routine runs.
  // The delivered text is only the fallback for a missing key.
  return ini::IniFile(ArquivoConfig())
      .ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("SENHA_ADMINISTRADOR"), entregue);
}

// Gives each user selected by `filtro` the password, each with its own salt.
void gravarSenhaAdministrador(db::Connection& c, const QString& filtro, const QString& senha, bool renomear) {
  // The query serves only to collect the ids; the updates run after it is closed, so none of them
  // changes USUARIOS while its rows are still being read.
  db::Query q(&c);
  QVector<int> ids;
  // The filter is pasted into the statement as it stands, so it has to be a complete SQL condition
  // written in the code, never text typed by a user. ORDER BY makes the updates run from the
  // lowest id up.
  AbrirSQL(q, QStringLiteral("SELECT USU_001 FROM USUARIOS WHERE ") + filtro + QStringLiteral(" ORDER BY USU_001"));
  // If no user matches, the list stays empty and the routine ends without writing or reporting
  // anything.
  for (; !q.Eof(); q.Next()) ids << q.Fields(0).AsInteger();
  q.Close();
  for (int id : ids) {
    // With renomear both USU_002 and USU_003 become 'administrador', for every user selected.
    // Without it only the password column changes.
    const QString sql = renomear ? QStringLiteral(
                                       "UPDATE USUARIOS SET USU_002 = 'administrador', USU_003 = 'administrador', "
                                       "USU_004 = :SENHA WHERE USU_001 = :ID")
                                 : QStringLiteral("UPDATE USUARIOS SET USU_004 = :SENHA WHERE USU_001 = :ID");
    // The hash is computed inside the loop so that each user gets a salt of his own. Computed once
    // before it, all the selected users would share one stored value.
    ExecutarSQLParametros(c, sql, {QVariant(seg::HashSenha(senha)), QVariant(id)});
  }
}

// Used by version 106. It takes user 1 whatever the name, and anyone called ADM or adm in either
// column; a mixed form such as Adm is not matched unless that is user 1. Those users leave it
// renamed, which is the name the filter of version 115 looks for.
void senhaInicialAdministrador(db::Connection& c) {
  gravarSenhaAdministrador(c, QStringLiteral("USU_001 = 1 OR USU_002 IN ('ADM', 'adm') OR USU_003 IN ('ADM', 'adm')"),
                           senhaAdministrador(QStringLiteral("*548316@")), true);
}

// Used by version 115. Besides user 1 it selects by 'administrador', the name that version 106
// gave. The names stay as they are, but the password is written again, replacing one chosen since
// then.
void senhaRedefinidaAdministrador(db::Connection& c) {
  gravarSenhaAdministrador(c, QStringLiteral("USU_001 = 1 OR USU_002 = 'administrador' OR USU_003 = 'administrador'"),
                           senhaAdministrador(QStringLiteral("548316")), false);
}

// Moves the backup folder only when the setting still holds the old default path. A folder chosen
// by the user is left alone. Only the terminal setting changes: no folder is created and no file
// is moved.
void pastaBackup(db::Connection&) {
  const QString chave = QStringLiteral("EDREPOSITORIOBKP");
  // The comparison ignores case, as Windows paths do, but is otherwise exact: the same path with a
  // backslash at the end does not match and stays.
  if (LerConfiguracaoTexto(chave, QString(), QString())
          .compare(QStringLiteral("C:\\OrbelanFood\\BackupTremolin"), Qt::CaseInsensitive) == 0)
    GravarConfiguracaoTexto(chave, QStringLiteral("C:\\Zandri\\Backup"));
}

void categoriaDesconhecido(db::Connection& c) {
  // The next category code of company 1.
  const int codigo = ProximoCodigo(c, QStringLiteral("categoria"), QStringLiteral("cat_001"), 1, QStringLiteral("emp_001"));
  // The code was worked out in a separate statement just before, so both have to refer to the same
  // company, 1. The insert does not look for a category that already has this description.
  ExecutarSQLParametros(
      c, QStringLiteral("insert into categoria(cat_001, emp_001, cat_002, cat_003) values(:COD, 1, 'DESCONHECIDO', 1)"),
      ArrayDeVariant(codigo));
}

// Returns a function that writes the setting when it is called. It keeps only the pointer to the
// name, so chave has to be a literal or otherwise outlive it. The value replaces what the terminal
// had, and the connection is not used.
EscritaConfiguracao gravarBoolean(const char* chave, bool valor) {
  return [chave, valor](db::Connection&) { GravarConfiguracaoBoolean(QString::fromLatin1(chave), valor); };
}

// First half of the range, versions 68 to 100, in ascending order. Like its counterpart it only
// describes the steps.
void Versoes68a100(std::vector<Versao>& l) {
  // TURNO has no default, so the update gives shift 1 to the CAIXA rows already there, and rows
  // inserted later hold NULL unless a value is given.
  l.push_back(Bloco(68)
                  .colunas("EMPRESAS", {{"B_HAPPY_HOUR", "boolean default false"}})
                  .colunas("CAIXA", {{"TURNO", "integer"}})
                  .sql(QStringLiteral("UPDATE CAIXA SET TURNO = 1"))
                  .fim());
  // A guarded step, since the constraint may be missing and the statement has no IF EXISTS.
  // Versions 76, 90 and 111 follow the same pattern on other tables.
  l.push_back(
      Bloco(69).protegido(QStringLiteral("ALTER TABLE public.VENDADESCONTO DROP CONSTRAINT vendadesconto_pkey")).fim());
  l.push_back(Bloco(70)
                  .colunas("EMPRESAS", {{"IFOOD_ATIVO", "boolean default false"},
                                        {"IFOOD_LOGIN", "varchar(50)"},
                                        {"IFOOD_SENHA", "varchar(50)"},
                                        {"IFOOD_MERCHANTID", "varchar(50)"},
                                        {"IFOOD_TOKEN", "varchar(3000)"},
                                        {"IFOOD_VALIDADE", "timestamp"},
                                        {"ifood_UserCode", "varchar(10)"},
                                        {"ifood_authorizationCodeVerifier", "varchar(1000)"},
                                        {"ifood_authorizationCode", "varchar(1000)"},
                                        {"ifood_refreshToken", "varchar(1000)"},
                                        {"IFOOD_VERSAO", "varchar(15) default 'pos-api'"},
                                        {"TEMPO_ENVIAR_VENDA", "integer default 5"},
                                        {"VERSAOSERVER", "varchar(15)"},
                                        {"quantidadeNaDescricao", "boolean default false"},
                                        {"DATA_BKP_FTP", "varchar(20)"},
                                        {"IntegrarProdutosJuntoComAsVendas", "boolean default false"},
                                        {"SICRONIZACAO_DADOS", "boolean default false"}})
                  .fim());
  l.push_back(Bloco(71).colunas("VENDA", {{"TROCO_NOVO", "double precision"}}).fim());
  // numeric(10,4) keeps four decimals and leaves six digits before the point. A stored 12.34567
  // becomes 12.3457, and a value of 1000000 or more makes the change fail.
  l.push_back(
      Bloco(72)
          .sql(QStringLiteral("ALTER TABLE public.NOTA_ENTRADA_ITEM ALTER COLUMN valor_unitario TYPE numeric(10,4)"))
          .fim());
  // Every table gets its open sale (of its own company).
  l.push_back(Bloco(73)
                  .sql(QStringLiteral("UPDATE PUBLIC.MESA SET ID_VENDA = (SELECT VEN_001 FROM PUBLIC.VENDA "
                                      "WHERE VEN_025 = MES_001 AND VENDA.EMP_001 = MESA.EMP_001 "
                                      "AND VENDA.SIT_001 IN(8, 21) LIMIT 1)"))
                  .protegido(QStringLiteral(
                      "ALTER TABLE public.MESA ADD CONSTRAINT fk_mesa_venda FOREIGN KEY (EMP_001, ID_VENDA) "
                      "REFERENCES public.VENDA (EMP_001, VEN_001)"))
                  .sql(QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_MESA_VENDA ON public.MESA (EMP_001, ID_VENDA)"))
                  .fim());
  l.push_back(Bloco(74).colunas("EMPRESAS", {{"MENSAGEM_FISCAL", "varchar(300)"}}).fim());
  l.push_back(Bloco(75).colunas("MATERIAIS", {{"DATA_VALIDADE", "timestamp"}, {"DATA_FABRICACAO", "timestamp"}}).fim());
  l.push_back(
      Bloco(76).protegido(QStringLiteral("ALTER TABLE public.CRECEBER DROP CONSTRAINT fk_creceber_venda")).fim());
  l.push_back(
      Bloco(77)
          .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.chamadas ("
                              "ID_CHAMADO serial, ID_MESA integer, DATA_HORA timestamp, SITUACAO integer DEFAULT 0)"))
          .fim());
  l.push_back(Bloco(78).colunas("TERMINAL", {{"TIPO", "varchar(20)"}}).fim());
  l.push_back(Bloco(79).colunas("VENDA", {{"MODO_SALVAR", "boolean default false"}}).fim());
  // Neither id has a key or a reference here, so the database accepts repeated pairs and ids that
  // do not exist.
  l.push_back(Bloco(80)
                  .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.materiais_opcional ("
                                      "ID_MATERIAL integer, ID_OPCIONAL integer, DATA_HORA timestamp)"))
                  .fim());
  l.push_back(Bloco(81).colunas("USUARIOS", {{"b_estornar_fechamento", "boolean default false"}}).fim());
  // One row describes one changed field: its name, the value before and the value after. Both
  // values are kept as text, so fields of different types fit the same columns, up to 50
  // characters.
  l.push_back(Bloco(82)
                  .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.log_estorno_fechamento ("
                                      "ID serial NOT NULL, ID_CAIXA integer, ID_USUARIO integer, DATA_HORA timestamp, "
                                      "CAMPO varchar(50), VALOR_ANTERIOR varchar(50), VALOR_ATUAL varchar(50))"))
                  .fim());
  // Recorded before its last step, which is guarded.
  l.push_back(
      Bloco(83)
          .colunas("VENDAITEMOPCIONAL", {{"QTDE", "integer"}, {"VALOR", "double precision"}})
          .registro()
          .protegido(QStringLiteral("ALTER TABLE public.VENDAITEMOPCIONAL DROP CONSTRAINT fk_vendaopcionais_opcional"))
          .fim());
  // Changes the rows already there but not the default that version 70 gave the column.
  l.push_back(Bloco(84).sql(QStringLiteral("UPDATE EMPRESAS SET IFOOD_VERSAO = 'merchant'")).fim());
  {
    // Grants four rights to user 3 alone; if there is no such user, the updates match no row and
    // nothing happens. The columns come from versions 33, 64 and 81, so this cannot move ahead of
    // them.
    Bloco b(85);
    for (const char* c : {"b_estornar_fechamento", "permissao_mesa_cancelar_item", "b_permissao_especial_comanda",
                          "b_permissao_pre_conta"})
      b.sql(QStringLiteral("UPDATE USUARIOS SET %1 = TRUE WHERE usu_001 = 3").arg(QString::fromLatin1(c)));
    l.push_back(b.fim());
  }
  // The default is true here, so existing and new users can do this until it is taken away. The
  // rights in versions 87, 88 and 89 start the same way.
  l.push_back(Bloco(86).colunas("USUARIOS", {{"b_excluir_taxa_delivery", "boolean default true"}}).fim());
  {
    Bloco b(87);
    // Each name becomes a column through the same call, so a right added to this list also starts
    // as true. Once the version has run on a database, a new right needs a version of its own.
    for (const char* c : {"b_excluir_item_delivery", "b_permite_finaliza_emprocesso", "b_despachar_delivery",
                          "b_alterar_delivery", "b_reimprimir_delivery", "b_voltar_processo_delivery",
                          "b_visualizar_delivery", "b_finalizar_delivery", "b_lote_delivery", "b_entregar_delivery"})
      b.colunas("USUARIOS", {{c, "boolean default true"}});
    l.push_back(b.fim());
  }
  l.push_back(Bloco(88)
                  .colunas("USUARIOS", {{"b_descontoFechamentoBalcao", "boolean default true"},
                                        {"b_Senha_canc_itemBalcao", "boolean default true"}})
                  .fim());
  {
    Bloco b(89);
    for (const char* c : {"b_cancel_item_pdv", "b_import_orca_pdv", "b_desc_item_pdv", "b_desconto_pdv",
                          "b_recebimento_pdv", "b_valor_unit_pdv", "b_altera_qtd_pdv", "b_devolucao_pdv"})
      b.colunas("USUARIOS", {{c, "boolean default true"}});
    l.push_back(b.fim());
  }
  l.push_back(Bloco(90)
                  .protegido(QStringLiteral(
                      "ALTER TABLE public.MATERIAIS_COMPOSICAO DROP CONSTRAINT fk_materiais_composicao_composicao"))
                  .fim());
  l.push_back(Bloco(91)
                  .colunas("TERMINAL", {{"SERIE_NFCE", "integer"}, {"NUMERO_NFCE", "integer"}})
                  .colunas("VENDA", {{"PAINEL_PEDIDO_CHAMADO", "boolean default false"}})
                  .fim());
  // No SQL in this version: it only writes false to the terminal setting, over any earlier value.
  l.push_back(Bloco(92).configuracao(gravarBoolean("NFCE_CONFIG_TERMINAL", false)).fim());
  l.push_back(Bloco(93).colunas("VENDA", {{"PAINEL_CHAMAR", "boolean default false"}}).fim());
  // Copies a terminal setting into the new column of every company, as the update has no WHERE.
  // The setting is read when the value is asked for. Note that the setting and the column have
  // different names.
  l.push_back(
      Bloco(94)
          .colunas("EMPRESAS", {{"NFCE_CONTADOR_CNPJ", "varchar(50)"}})
          .sql(QStringLiteral("UPDATE EMPRESAS SET NFCE_CONTADOR_CNPJ = :VALOR"),
               [] { return QVariantList{LerConfiguracaoTexto(QStringLiteral("CONTADOR_CPF"), QString(), QString())}; })
          .fim());
  l.push_back(Bloco(95).colunas("VENDAITEM", {{"DESCONTO_RATEIO", "double precision"}}).fim());
  l.push_back(Bloco(96)
                  .colunas("EMPRESAS", {{"PAINEL_NUMERO_CHAMADA", "integer"}})
                  .colunas("VENDA", {{"PAINEL_NUMERO_CHAMADA", "integer"}})
                  .fim());
  l.push_back(Bloco(97).colunas("FORMAPGTO", {{"TIPO_CORTESIA", "boolean"}}).fim());
  // Removes the column that version 97 adds. Both versions stay in the list, so a database that
  // stopped at 97 loses the column here, and IF EXISTS covers one that never had it.
  l.push_back(Bloco(98).sql(QStringLiteral("ALTER TABLE public.FORMAPGTO DROP COLUMN IF EXISTS TIPO_CORTESIA")).fim());
  // The default false is for users created later; the update turns the right on for those who
  // already exist.
  l.push_back(Bloco(99)
                  .colunas("USUARIOS", {{"DESCONTO_DELIVERY", "boolean default false"}})
                  .sql(QStringLiteral("UPDATE USUARIOS SET DESCONTO_DELIVERY = TRUE"))
                  .fim());
  l.push_back(
      Bloco(100)
          .colunas("MATERIAIS", {{"PESO", "double precision"}})
          .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.materiais_producao ("
                              "ID_MATERIAL integer, ID_PRODUTO integer, DATA_HORA timestamp, PESO double precision)"))
          .fim());
}

// Second half of the range, versions 101 to 134, in ascending order. It has to follow the first
// half, since version 131 and others work on tables that earlier versions change.
void Versoes101a134(std::vector<Versao>& l) {
  l.push_back(Bloco(101)
                  .sql(QStringLiteral("ALTER TABLE public.CAIXAITEM ALTER COLUMN observacao TYPE varchar(3000)"))
                  .colunas("VENDA", {{"DATA_CHAMADA_PAINEL", "timestamp"}})
                  .fim());
  l.push_back(Bloco(102).colunas("FORMAPGTO", {{"BANDEIRA_INDEX", "integer"}}).fim());
  // IF EXISTS makes a missing constraint harmless, so this drop is a plain step. Version 111 drops
  // another constraint of the same table without IF EXISTS and is guarded instead.
  l.push_back(Bloco(103)
                  .sql(QStringLiteral(
                      "ALTER TABLE public.MOVIMENTOESTOQUE DROP CONSTRAINT IF EXISTS fk_movimentoestoque_material"))
                  .fim());
  l.push_back(
      Bloco(104)
          .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.eventos_comandaweb ("
                              "ID serial, DATA timestamp, EXECUTOU boolean, EVENTO varchar(10), OBS varchar(2000), "
                              "ID_PEDIDO varchar(50))"))
          .fim());
  l.push_back(Bloco(105).colunas("FORMAPGTO", {{"link_comandaweb", "integer"}}).fim());
  // The password routine runs once in this version and reads config.ini at that moment, so an
  // installation that wants its own password has to set it before upgrading.
  l.push_back(
      Bloco(106)
          .colunas("EMPRESAS", {{"COMANDAWEB_TOKEN", "varchar(100)"}, {"comandaweb_ativo", "boolean default false"}})
          .rotina(senhaInicialAdministrador)
          .fim());
  l.push_back(Bloco(107).colunas("VENDA", {{"ALTEROU_COMISSAO", "boolean default false"}}).fim());
  // Returns NULL when the sale does not exist or has no percentage, so callers have to handle it;
  // fn_total_itens_comissao from version 12 returns 0.00 instead. The variable rounds to two
  // decimals: 10.555 comes back as 10.56. The sale is found by VEN_001 alone, without the company.
  // Replacing a function keeps its previous owner, which is why the owner is set in a second step.
  l.push_back(Bloco(108)
                  .sql(QStringLiteral("CREATE OR REPLACE FUNCTION public.fn_percentual_comissao(param_idvenda integer) "
                                      "RETURNS numeric LANGUAGE plpgsql VOLATILE CALLED ON NULL INPUT SECURITY INVOKER "
                                      "PARALLEL UNSAFE COST 100 AS $BODY$\n"
                                      "DECLARE\n"
                                      "  v_perc decimal(15,2);\n"
                                      "BEGIN\n"
                                      "  SELECT PERC_COMISSAO INTO v_perc FROM VENDA WHERE VEN_001 = param_idvenda;\n"
                                      "  RETURN v_perc;\n"
                                      "END;\n"
                                      "$BODY$"))
                  .sql(QStringLiteral("ALTER FUNCTION public.fn_percentual_comissao(integer) OWNER TO CURRENT_USER"))
                  .fim());
  // Versions 109 and 110 have no steps and only hold their numbers in the list.
  l.push_back(Bloco(109).fim());
  l.push_back(Bloco(110).fim());
  l.push_back(
      Bloco(111)
          .protegido(QStringLiteral("ALTER TABLE public.MOVIMENTOESTOQUE DROP CONSTRAINT fk_movimentoestoque_venda"))
          .fim());
  l.push_back(Bloco(112).configuracao(gravarBoolean("MESAS_LIVRES", true)).fim());
  l.push_back(Bloco(113).configuracao(gravarBoolean("UTILIZAR_VALES", false)).fim());
  l.push_back(
      Bloco(114)
          .colunas("VENDA", {{"FLAG_ENTREGUE", "boolean default false"}, {"FLAG_AGENDAMENTO", "boolean default false"}})
          .fim());
  // Comes after version 106 on purpose: the filter depends on the names written there. It changes
  // no table structure.
  l.push_back(Bloco(115).rotina(senhaRedefinidaAdministrador).fim());
  l.push_back(Bloco(116).colunas("USUARIOS", {{"PERMITIR_EXCLUIR_SANGRIA", "boolean default false"}}).fim());
  l.push_back(Bloco(117).colunas("MATERIAIS", {{"CODIGO_PDV_IFOOD", "varchar(50)"}}).fim());
  l.push_back(
      Bloco(118)
          .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.MOTIVO_CANCELAMENTO (ID serial, MOTIVO varchar(300))"))
          .fim());
  l.push_back(Bloco(119).colunas("VENDA", {{"FLAG_CONSUMO", "boolean default false"}}).fim());
  // Affects later inserts only, which now leave data_cancelamento NULL unless a value is given.
  // Dates already stored are not cleared.
  l.push_back(
      Bloco(120).sql(QStringLiteral("ALTER TABLE public.VENDAITEM ALTER COLUMN data_cancelamento DROP DEFAULT")).fim());
  l.push_back(Bloco(121)
                  .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.GUIA_CONSUMO ("
                                      "ID_GUIA integer, DATA timestamp, ESTACIONAMENTO double precision, "
                                      "AGENCIAMENTO double precision, ID_USUARIO integer)"))
                  .fim());
  l.push_back(Bloco(122)
                  .colunas("USUARIOS", {{"PERSO_COMISSAO", "double precision"},
                                        {"PERSO_COMISSAO_MOSTRAR", "double precision"},
                                        {"TIPO_COMISSIONAMENTO", "integer"}})
                  .fim());
  // Depends on the terminal's setting and not on the database, so its effect is on the terminal
  // that runs the version.
  l.push_back(Bloco(123).configuracao(pastaBackup).fim());
  l.push_back(Bloco(124).colunas("EMPRESAS", {{"idRamoAtividade", "integer"}}).fim());
  {
    // The table has to be created before the inserts that follow in the same block. It has no key,
    // so the database itself would accept the same ID twice.
    Bloco b(125);
    b.colunas("EMPRESAS", {{"TELEFONE_PROPRIETARIO", "varchar(30)"}})
        .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.RAMO_ATIVIDADE (ID integer, DESCRICAO varchar(100))"));
    // The ids are set by hand, as the column is a plain integer and not a serial. The sequence
    // goes from 9 to 11; adding a row must not shift the others.
    const std::pair<int, const char*> ramos[] = {
        {1, "RESTAURANTE"},  {2, "BAR"},         {3, "CONFEITARIA"}, {4, "LANCHONETE"}, {5, "PIZZARIA"},
        {6, "HAMBURGUERIA"}, {7, "AÇAITERIA"},   {8, "AÇOUGUE"},     {9, "LATICINIO"},  {11, "BEBIDAS"},
        {12, "COSMÉTICOS"},  {13, "CONFECÇÕES"}, {14, "INTERNO"},    {15, "MERCEARIA"}, {16, "DOCERIA"}};
    // The description goes between quotes directly in the SQL, so one with an apostrophe would
    // break the statement. It is decoded as UTF-8 for names such as AÇAITERIA and CONFECÇÕES.
    for (const auto& [id, descricao] : ramos)
      b.sql(QStringLiteral("INSERT INTO RAMO_ATIVIDADE(ID, DESCRICAO) VALUES (%1, '%2')")
                .arg(id)
                .arg(QString::fromUtf8(descricao)));
    l.push_back(b.fim());
  }
  l.push_back(Bloco(126)
                  .configuracao(gravarBoolean("ENVIAR_RELATORIO_CX_WHATS", true))
                  .colunas("USUARIOS", {{"TIPO_CHAVE_PIX", "integer"}, {"CHAVE_PIX", "varchar(100)"}})
                  .fim());
  l.push_back(Bloco(127).colunas("USUARIOS", {{"CPF", "varchar(30)"}}).fim());
  l.push_back(Bloco(128)
                  .sql(QStringLiteral("CREATE TABLE IF NOT EXISTS public.EVENTOS_WHATS ("
                                      "ID serial, DATA timestamp, USUARIO integer, ARQUIVO bytea, TEXTO varchar(2000), "
                                      "FLAG_ENVIADO boolean)"))
                  .fim());
  // Gives 10 to the users already there. The column has no default, so later users hold NULL until
  // a value is written.
  l.push_back(Bloco(129)
                  .colunas("USUARIOS", {{"COMISSAO_GUIA", "double precision"}})
                  .sql(QStringLiteral("UPDATE USUARIOS SET COMISSAO_GUIA = 10"))
                  .fim());
  l.push_back(
      Bloco(130).colunas("EMPRESAS", {{"TOKEN_WHATS", "varchar(50)"}, {"TELEFONE_WHATS", "varchar(50)"}}).fim());
  // Rewrites only items with a negative commission: one with ite_005 of 50.00 gets valor_comissao
  // 5.00 and perc_comissao 100. Items with zero or NULL do not meet the condition and stay as they
  // are.
  l.push_back(Bloco(131)
                  .sql(QStringLiteral("update vendaitem set perc_comissao = 100, valor_comissao = (ite_005 * 0.1) "
                                      "where valor_comissao < 0"))
                  .fim());
  l.push_back(Bloco(132).configuracao(gravarBoolean("CAIXA_IMPRIMIR_FECHAMENTO", true)).fim());
  // The new category gets whatever code comes next in company 1, so its number differs from one
  // database to another; look it up by description and not by a fixed code.
  l.push_back(Bloco(133).colunas("MATERIAIS", {{"ID_INTEGRACAO", "varchar(50)"}}).rotina(categoriaDesconhecido).fim());
  // Two separate limits are lifted: a product may now have no id_setor, and with the constraint
  // gone the database no longer checks the one it has. Queries that join through id_setor have to
  // allow for products without a match.
  l.push_back(Bloco(134)
                  .sql(QStringLiteral("ALTER TABLE public.MATERIAIS ALTER COLUMN id_setor DROP NOT NULL"))
                  .sql(QStringLiteral("ALTER TABLE public.MATERIAIS DROP CONSTRAINT IF EXISTS fk_materiais_setor"))
                  .fim());
}

}  // namespace

// The only function here visible outside the unnamed namespace. It appends both halves to the same
// list, and calling them in this order is what keeps versions 68 to 134 ascending.
void Versoes68a134(std::vector<Versao>& l) {
  Versoes68a100(l);
  Versoes101a134(l);
}

}  // namespace versoes
