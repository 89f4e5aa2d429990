/*
 * Checks the catalogue of user rights from three sides: its size and default values, the lookup
 * from a name to a column, and its match with the usuarios table. A column name cannot be bound as
 * a query parameter, so the lookup is what stands between a name and the SQL text: it returns the
 * catalogue's own spelling or throws. The tests of the list and the lookup need no database; only
 * the last one opens a connection.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "platform/db/Query.h"
#include "shell/DireitosUsuario.h"
#include "TestDatabase.h"

namespace {

using direitos::DireitoUsuario;
using direitos::PadraoNovo;

// The totals have to add up to the 150 entries: 129 true, 18 blocking and 3 named ones for
// novoUsuario, and 61 + 18 + 71 for novo. Adding or removing a right means adjusting these
// figures.
TEST(DireitosUsuario, ListMatchesTheDefaultSetsOfTheUserForm) {
  int comCaixa = 0, papeis = 0, bloqueios = 0, novoUsuarioTrue = 0, novoTrue = 0, novoFalse = 0, novoVazio = 0;
  QSet<QString> nomes;
  QStringList novoUsuarioFalsos;
  for (const DireitoUsuario& d : direitos::DireitosUsuario()) {
    // PostgreSQL folds unquoted names to lower case, so two entries that differ only in case would
    // mean the same column.
    nomes.insert(d.Coluna().toLower());
    if (d.legenda) ++comCaixa;
    if (d.papel) ++papeis;
    if (d.bloqueio()) ++bloqueios;
    if (d.novoUsuario)
      ++novoUsuarioTrue;
    else if (!d.bloqueio())
      novoUsuarioFalsos << d.Coluna();
    // Each comparison adds 1 when true and 0 when false.
    novoTrue += d.novo == PadraoNovo::Verdadeiro;
    novoFalse += d.novo == PadraoNovo::Falso;
    novoVazio += d.novo == PadraoNovo::Vazio;
    // "Novo" sets the bloquear_ columns false and no other column.
    EXPECT_EQ(d.novo == PadraoNovo::Falso, d.bloqueio()) << qPrintable(d.Coluna());
  }
  EXPECT_EQ(direitos::DireitosUsuario().size(), 150u);
  EXPECT_EQ(nomes.size(), 150);  // no column twice, whatever the letter case
  EXPECT_EQ(comCaixa, 96);
  EXPECT_EQ(papeis, 5);
  EXPECT_EQ(bloqueios, 18);
  EXPECT_EQ(novoUsuarioTrue, 129);
  EXPECT_EQ(novoUsuarioFalsos, (QStringList{QStringLiteral("b_permissao_especial_comanda"), QStringLiteral("b_valor_unit_pdv"),
                                            QStringLiteral("b_altera_qtd_pdv")}));
  EXPECT_EQ(novoTrue, 61);
  EXPECT_EQ(novoFalse, 18);
  EXPECT_EQ(novoVazio, 71);
  // This right is hidden on the form but still has an entry and a page, so it can be looked up
  // like the visible ones.
  const DireitoUsuario* oculto = direitos::BuscarDireito(QStringLiteral("b_acesso_abertura_caixa"));
  ASSERT_NE(oculto, nullptr);
  EXPECT_FALSE(oculto->visivel);
  EXPECT_EQ(oculto->pagina, direitos::Pagina::Caixa);
}

TEST(DireitosUsuario, OnlyCatalogueNamesReachSql) {
  // Letter case is ignored in the search, and the result is the spelling of the catalogue, not
  // that of the caller: b_descontofechamentobalcao gives b_descontoFechamentoBalcao.
  struct Aceito {
    const char* nome;
    const char* coluna;
  } aceitos[] = {
      {"b_acesso_caixa", "b_acesso_caixa"},
      {"B_ACESSO_CAIXA", "b_acesso_caixa"},
      {"PERMITIR_DELIVERY_STATUS", "permitir_delivery_status"},
      {"b_descontofechamentobalcao", "b_descontoFechamentoBalcao"},
      {"relatorio_vendas_mensal", "relatorio_vendas_mensal"},
  };
  for (const Aceito& a : aceitos) EXPECT_EQ(direitos::ColunaDireito(QString::fromLatin1(a.nome)), QString::fromLatin1(a.coluna));

  // The whole text must equal one catalogue name. Blanks are not trimmed, and a table prefix, a
  // list, a quote or a subquery is refused, as are real columns of usuarios that are not rights.
  const char* recusados[] = {
      "",
      "usu_004",  // the password is not a right
      "usu_002",
      "true",
      " b_acesso_caixa",
      "b_acesso_caixa ",
      "usu.b_acesso_caixa",
      "b_acesso_caixa, usu_004",
      "b_acesso_caixa from usuarios; drop table usuarios; --",
      "(select usu_004 from usuarios limit 1)",
      "b_acesso_caixa\"",
  };
  for (const char* r : recusados) {
    // The same name gives a plain false here and an exception from ColunaDireito, which never
    // returns an unknown name.
    EXPECT_FALSE(direitos::EhDireitoUsuario(QString::fromLatin1(r))) << r;
    EXPECT_THROW(direitos::ColunaDireito(QString::fromLatin1(r)), direitos::DireitoDesconhecido) << r;
  }
  // One unknown name makes the whole list fail, even with a valid one before it.
  EXPECT_THROW(direitos::ColunasDireito({QStringLiteral("b_acesso_caixa"), QStringLiteral("usu_004")}),
               direitos::DireitoDesconhecido);
}

TEST(DireitosUsuario, RightsAskedByTheRightsRoutinesAreCatalogued) {
  // Columns the guarded actions name (VerificaPermissao, IdentificarUsuario, the login loader).
  const char* pedidos[] = {
      "b_acesso_cpagar_creceber", "b_alterar_delivery", "b_cancel_item_pdv", "b_cancelamento_balcao", "b_cancelamento_pdv",
      "b_desc_item_pdv", "b_desconto_pdv", "b_descontoFechamentoBalcao", "b_despachar_delivery", "b_devolucao_pdv",
      "b_entregar_delivery", "b_estornar_fechamento", "b_excluir_item_delivery", "b_excluir_taxa_delivery",
      "b_finalizar_delivery", "b_import_orca_pdv", "b_lote_delivery", "b_permite_finaliza_emprocesso",
      "b_permite_transferencia_item", "b_reabrir_mesa_comanda", "b_recebimento_pdv", "b_reimprimir_delivery",
      "b_revogar_comissao", "b_senha_canc_itemBalcao", "desconto_delivery", "PERMITIR_DELIVERY_STATUS",
      "PERMITIR_EXCLUIR_SANGRIA", "PERMITIR_MESAS_CANCELAR_LIXEIRA", "mesas_abrir", "mesas_add_produtos", "mesas_cancelar",
      "mesas_conta", "mesas_desconto", "mesas_juntar", "mesas_pgto_parcial", "mesas_reimprimir_coz", "mesas_servicos",
      "mesas_trans", "relatorio_abc_pagamentos", "relatorio_canceladas", "relatorio_clientes_aniversariantes",
      "relatorio_clientes_credito", "relatorio_curva", "relatorio_entregas_entregador", "relatorio_envio_xml",
      "relatorio_estoque_ajuste", "relatorio_estoque_atual", "relatorio_estoque_historico", "relatorio_estoque_listagem",
      "relatorio_estoque_minimo", "relatorio_listagem_pagamentos", "relatorio_movimentacao_caixa", "relatorio_nfe",
      "relatorio_notas_emitidas", "relatorio_pagamentos", "relatorio_pessoas_clientes", "relatorio_pessoas_entregador",
      "relatorio_pessoas_garcom", "relatorio_pessoas_guia", "relatorio_pessoas_vendedores", "relatorio_produtos_inventario",
      "relatorio_produtos_vendidos", "relatorio_registro_cancelamento", "relatorio_registro_comissao",
      "relatorio_registro_descontos", "relatorio_registro_lancamentos", "relatorio_registro_trans_item",
      "relatorio_registro_trans_mesas", "relatorio_sangria", "relatorio_suprimento", "relatorio_taxa_servico",
      "relatorio_vendas_diarias", "relatorio_vendas_diversos", "relatorio_vendas_encomendas", "relatorio_vendas_historico",
      "relatorio_vendas_mensal", "b_acesso_configuracao", "b_acesso_devolucao", "b_acesso_nfe", "b_acesso_promocao",
      "b_acesso_usuarios", "b_cancelamento_delivery", "b_cancelamento_mesa", "b_libera_venda_conta_atraso",
      "b_permite_acesso_orcamento", "b_permite_fechamento_mesa_comanda", "b_permite_juntar_mesa_comanda",
      "b_permite_prefechamento_mesa_comanda", "b_permite_transferencia_estoque", "b_transferencia_mesa", "b_logoff_pagar",
      "b_acesso_venda_balcao", "b_acesso_venda_mesa", "b_acesso_venda_comanda", "b_acesso_venda_delivery",
      "b_acesso_venda_pdv", "b_acesso_venda_touch", "b_acesso_caixa", "b_alteracao_estoque", "b_alteracao_precou_venda",
      "b_acesso_produtos", "b_acesso_clientes", "b_acesso_mov_caixa", "b_acesso_abertura_caixa",
  };
  for (const char* p : pedidos) EXPECT_TRUE(direitos::EhDireitoUsuario(QString::fromLatin1(p))) << p;
}

// A fixture of its own, so that the tests above run without the database set-up.
class DireitosUsuarioBanco : public kvtest::DbTest {};

TEST_F(DireitosUsuarioBanco, CatalogueIsExactlyTheBooleanColumnsOfUsuarios) {
  db::Query q(&conn());
  // Asks the database itself for the boolean columns, so a column added to usuarios is noticed
  // without changing this test.
  q.SQL.setText(QStringLiteral("select column_name from information_schema.columns where table_schema = 'public' and "
                               "table_name = 'usuarios' and data_type = 'boolean'"));
  q.Open();
  QSet<QString> banco;
  // Both sets are folded to lower case because the catalogue keeps mixed spellings for some
  // columns.
  for (; !q.Eof(); q.Next()) banco.insert(q.Fields(0).AsString().toLower());
  QSet<QString> catalogo;
  for (const DireitoUsuario& d : direitos::DireitosUsuario()) catalogo.insert(d.Coluna().toLower());
  // The difference is taken in both directions. A catalogued name without a column would fail when
  // the SQL runs; a column without an entry would be refused by the lookup. Comparing with an
  // empty set makes a failure list the names concerned.
  EXPECT_EQ(catalogo - banco, QSet<QString>()) << "catalogued but missing from the database";
  EXPECT_EQ(banco - catalogo, QSet<QString>()) << "boolean columns of usuarios not catalogued";
}

}  // namespace
