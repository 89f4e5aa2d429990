/*
 * Keeps the table of user rights as compile-time data and answers look-ups by column name. Small
 * constexpr builders fill the rows, so a row states only what differs within its kind: with a
 * check box, without a control, or a role flag. Every look-up by name ends in BuscarDireito:
 * EhDireitoUsuario reduces its answer to yes or no, ColunaDireito turns a miss into
 * DireitoDesconhecido, and ColunasDireito repeats that for a list. The table is constant, so there
 * is no call order to respect and concurrent readers need no lock.
 */
#include "shell/DireitosUsuario.h"

#include <array>

namespace direitos {

namespace {

// One-letter names for the "Novo" default keep each table row on one line. They stand beside a
// separate bool, the default for a user created from the user list, and the two may differ. For
// example, b_lote_delivery has true and E: a user from the list starts with the right, while a row
// appended with "Novo" starts with Vazio.
constexpr PadraoNovo V = PadraoNovo::Verdadeiro;
// Within the table this goes only with bloquear_... columns, where false means not blocked, so
// both ways of creating a user start without those blocks.
constexpr PadraoNovo F = PadraoNovo::Falso;
// Vazio is a third state, distinct from Falso. Code that fills a new row has to handle it
// separately and not treat PadraoNovo as a bool.
constexpr PadraoNovo E = PadraoNovo::Vazio;

// A column with a check box.
constexpr DireitoUsuario caixa(const char* coluna, const char* legenda, Pagina pagina, bool novoUsuario, PadraoNovo novo,
                               const char* grupo = nullptr) {
  // The braces fill DireitoUsuario by position, so the values must follow the member order of the
  // struct. The group is the last parameter, because it is optional, but the third member. The
  // closing false and true are papel and visivel; a new member in the struct must be added at the
  // same place in all three builders and in the one row written out by hand.
  return {coluna, legenda, grupo, pagina, novoUsuario, novo, false, true};
}
// A column kept in the row without a control.
constexpr DireitoUsuario semControle(const char* coluna, bool novoUsuario, PadraoNovo novo) {
  // Without a caption Legenda() returns an empty QString, and visivel is false. The column is
  // still found by BuscarDireito, so it can be used in SQL like one that has a check box.
  return {coluna, nullptr, nullptr, Pagina::SemControle, novoUsuario, novo, false, false};
}
// A role flag (set by the role combo or the courier and guide registers).
constexpr DireitoUsuario papel(const char* coluna, bool novoUsuario, PadraoNovo novo) {
  // Differs from semControle only in papel being true, which lets code that walks the list tell
  // roles from rights. The flags built this way are b_funcao_entregador, b_funcao_garcom,
  // b_funcao_vendedor, b_funcionario and b_guia.
  return {coluna, nullptr, nullptr, Pagina::SemControle, novoUsuario, novo, true, false};
}

// Group names are used only by rows of the Pedidos page; elsewhere grupo stays nullptr. The struct
// has no accessor for the group as it has for the caption, so a reader must test for nullptr and
// decode the text as UTF-8 itself.
constexpr const char* ACESSO_RAPIDO = "Acesso rápido";
// Holds just the three menu blocks. Other bloquear_ columns, such as bloquear_nfe, sit in the
// ACESSO_RAPIDO group, so the group does not tell whether true means blocked; bloqueio() does.
constexpr const char* BLOQUEAR = "Bloquear";
// Collects the two Pedidos rows that are ordinary grants and belong to neither of the other
// groups.
constexpr const char* GERAL = "Geral";

using P = Pagina;

// The size must equal the number of rows. One row too many does not compile, but one too few does:
// the rest is zero-filled, and a row with a null coluna would match an empty name in
// BuscarDireito. So change 150 together with the rows. Names must be unique ignoring letter case,
// since the first match wins, and plain ASCII, since they are read as Latin-1.
// b_acesso_abertura_caixa is written out in full because it has a caption and a page but visivel
// false, a mix that no builder produces.
constexpr std::array<DireitoUsuario, 150> LISTA = {{
    // ----- page "Mesa"
    caixa("mesas_abrir", "Permite abrir mesa", P::Mesa, true, V),
    caixa("mesas_add_produtos", "Permite adicionar produtos", P::Mesa, true, V),
    caixa("mesas_fechar", "Permite fechar ", P::Mesa, true, V),
    caixa("mesas_trans_item", "Permite transferir item", P::Mesa, true, V),
    caixa("mesas_juntar", "Permite juntar", P::Mesa, true, V),
    caixa("mesas_trans", "Permite transferir mesa", P::Mesa, true, V),
    caixa("mesas_cancelar", "Permite cancelar mesa", P::Mesa, true, V),
    caixa("mesas_cancelar_item", "Permite cancelar item", P::Mesa, true, V),
    caixa("mesas_reimprimir_coz", "Permite reimprimir item", P::Mesa, true, V),
    caixa("mesas_reservar", "Permite reservar", P::Mesa, true, V),
    caixa("mesas_reabrir", "Permite reabrir", P::Mesa, true, V),
    caixa("mesas_alt_qtde", "Permite alterar quantidade de itens", P::Mesa, true, V),
    caixa("mesas_desconto", "Permite desconto", P::Mesa, true, V),
    caixa("mesas_pgto_parcial", "Permite pagamento parcial", P::Mesa, true, V),
    caixa("mesas_conta", "Permite imprirmir conta", P::Mesa, true, V),
    caixa("b_revogar_comissao", "Permite alterar comissão", P::Mesa, true, E),
    caixa("b_logoff_pagar", "Realizar logoff depois de pagar a conta", P::Mesa, true, E),
    caixa("b_permissao_pre_conta", "Permite imprimir conta mobile ", P::Mesa, true, E),
    caixa("b_permissao_especial_comanda", "Permissão Especial Comanda", P::Mesa, false, E),
    // ----- page "Delivery"
    caixa("b_permite_finaliza_emprocesso", "Permite finalizar em processo", P::Delivery, true, E),
    caixa("b_despachar_delivery", "Permite despachar", P::Delivery, true, E),
    caixa("b_cancelamento_delivery", "Permite cancelamento de delivery", P::Delivery, true, V),
    caixa("b_alterar_delivery", "Permite alteração ", P::Delivery, true, E),
    caixa("b_visualizar_delivery", "Permite visualização", P::Delivery, true, E),
    caixa("b_reimprimir_delivery", "Permite reimpressão", P::Delivery, true, E),
    caixa("b_finalizar_delivery", "Permite finalização", P::Delivery, true, E),
    caixa("b_lote_delivery", "Permite liberação em lote", P::Delivery, true, E),
    caixa("b_entregar_delivery", "Permite entregar", P::Delivery, true, E),
    caixa("b_excluir_taxa_delivery", "Permite excluir taxa", P::Delivery, true, E),
    caixa("b_excluir_item_delivery", "Permite excluir item após confirmação", P::Delivery, true, E),
    caixa("permitir_delivery_status", "Permite voltar status em processo", P::Delivery, true, E),
    caixa("desconto_delivery", "Permite desconto no Fechamento", P::Delivery, true, E),
    caixa("permitir_excluir_sangria", "Permite excluir sangria/suprimento", P::Delivery, true, E),
    // ----- page "Balcão"
    caixa("b_descontoFechamentoBalcao", "Permite descondo no Fechamento", P::Balcao, true, E),
    caixa("b_cancelamento_balcao", "Permite cancelamento venda", P::Balcao, true, V),
    caixa("b_senha_canc_itemBalcao", "Permite cancelamento do item", P::Balcao, true, E),
    // ----- page "PDV"
    caixa("b_valor_unit_pdv", "Permite alterar valor unitário do item", P::PDV, false, E),
    caixa("b_altera_qtd_pdv", "Permite alterar quantidade do item", P::PDV, false, E),
    caixa("b_desconto_pdv", "Permite desconto no total", P::PDV, true, E),
    caixa("b_desc_item_pdv", "Permite desconto no item", P::PDV, true, E),
    caixa("b_recebimento_pdv", "Permite recebimento de clientes", P::PDV, true, E),
    caixa("b_devolucao_pdv", "Permite devolução venda", P::PDV, true, E),
    caixa("b_import_orca_pdv", "Permite importar orçamento", P::PDV, true, E),
    caixa("b_cancel_item_pdv", "Permite cancelar item", P::PDV, true, E),
    caixa("b_cancelamento_pdv", "Permite cancelamento venda", P::PDV, true, V),
    // ----- page "Caixa" (group "Sistema")
    caixa("b_acesso_caixa", "Permite abrir/fechar caixa", P::Caixa, true, V),
    caixa("b_acesso_mov_caixa", "Permite realizar sangria/suprimento", P::Caixa, true, V),
    {"b_acesso_abertura_caixa", "Permite abertura/fechamento de caixa", nullptr, P::Caixa, true, V, false, false},
    caixa("b_permite_acesso_caixa", "Permite acesso ao movimento de caixa", P::Caixa, true, V),
    caixa("b_imprime_caixa", "Permite imprimir fechamento de caixa", P::Caixa, true, V),
    caixa("b_estornar_fechamento", "Estorno de fechamento", P::Caixa, true, E),
    // ----- page "Pedidos"
    caixa("b_acesso_venda_mesa", "Mesa", P::Pedidos, true, V, ACESSO_RAPIDO),
    caixa("b_acesso_venda_balcao", "Balcão", P::Pedidos, true, V, ACESSO_RAPIDO),
    caixa("b_acesso_venda_delivery", "Delivery", P::Pedidos, true, V, ACESSO_RAPIDO),
    caixa("b_acesso_venda_pdv", "Pdv", P::Pedidos, true, V, ACESSO_RAPIDO),
    caixa("bloquear_reimprimir", "Consultar", P::Pedidos, false, F, ACESSO_RAPIDO),
    caixa("bloquear_cancelar", "Cancelar", P::Pedidos, false, F, ACESSO_RAPIDO),
    caixa("bloquear_nfe", "NFe", P::Pedidos, false, F, ACESSO_RAPIDO),
    caixa("bloquear_nfce", "NFCe", P::Pedidos, false, F, ACESSO_RAPIDO),
    caixa("bloquear_financeiro", "Menu FINANCEIRO", P::Pedidos, false, F, BLOQUEAR),
    caixa("bloquear_cadastros", "Menu CADASTROS", P::Pedidos, false, F, BLOQUEAR),
    caixa("bloquear_relatorios", "Menu RELATORIOS", P::Pedidos, false, F, BLOQUEAR),
    caixa("b_alteracao_precou_venda", "Permite alterar preço unitário (mesa/venda)", P::Pedidos, true, V, GERAL),
    caixa("b_libera_venda_conta_atraso", "Permite liberar vendas para cliente em atraso", P::Pedidos, true, V, GERAL),
    // ----- page "Menu" (group "Sistema")
    caixa("b_acesso_produtos", "Cadastro de Produtos", P::Menu, true, V),
    caixa("b_acesso_clientes", "Cadastro de Clientes", P::Menu, true, V),
    caixa("b_acesso_usuarios", "Cadastro / Edição de Usuários", P::Menu, true, V),
    caixa("b_acesso_cpagar_creceber", "Contas a Pagar/Receber", P::Menu, true, V),
    caixa("b_acesso_nfe", "Permite acesso à NFe / NFCe", P::Menu, true, V),
    // ----- page "Relatórios"
    caixa("relatorio_registro_trans_item", "Transferências Itens", P::Relatorios, true, E),
    caixa("relatorio_movimentacao_caixa", "Movimento de Caixa", P::Relatorios, true, E),
    caixa("relatorio_sangria", "Sagria", P::Relatorios, true, E),
    caixa("relatorio_suprimento", "Suprimento", P::Relatorios, true, E),
    caixa("relatorio_pagamentos", "Detalhe de pagamentos", P::Relatorios, true, E),
    caixa("relatorio_listagem_pagamentos", "Total por forma de pagamentos", P::Relatorios, true, E),
    caixa("relatorio_entregas_entregador", "Entregas Por Entregador", P::Relatorios, true, E),
    caixa("relatorio_registro_cancelamento", "Cancelamento", P::Relatorios, true, E),
    caixa("relatorio_registro_lancamentos", "Lançamentos", P::Relatorios, true, E),
    caixa("relatorio_registro_trans_mesas", "Transferências Mesas", P::Relatorios, true, E),
    caixa("relatorio_registro_descontos", "Descontos", P::Relatorios, true, E),
    caixa("relatorio_registro_comissao", "Comissão", P::Relatorios, true, E),
    caixa("relatorio_produtos_vendidos", "Produtos Vendidos", P::Relatorios, true, E),
    caixa("relatorio_pessoas_clientes", "Vendas Por Clientes", P::Relatorios, true, E),
    caixa("relatorio_produtos_inventario", "Inventário", P::Relatorios, true, E),
    caixa("relatorio_pessoas_entregador", "Vendas Por Entregador", P::Relatorios, true, E),
    caixa("relatorio_estoque_historico", "Histórico de estoque", P::Relatorios, true, E),
    caixa("relatorio_pessoas_vendedores", "Vendedores", P::Relatorios, true, E),
    caixa("relatorio_estoque_listagem", "Listagem de estoque", P::Relatorios, true, E),
    caixa("relatorio_pessoas_garcom", "Vendas Por Garçom", P::Relatorios, true, E),
    caixa("relatorio_vendas_historico", "Histórico de vendas", P::Relatorios, true, E),
    caixa("relatorio_pessoas_guia", "Vendas Por Guia", P::Relatorios, true, E),
    caixa("relatorio_vendas_diarias", "Vendas Diárias", P::Relatorios, true, E),
    caixa("relatorio_vendas_encomendas", "Encomendas", P::Relatorios, true, E),
    caixa("relatorio_estoque_minimo", "Estoque Mínimo", P::Relatorios, true, E),
    caixa("relatorio_estoque_atual", "Estoque Atual", P::Relatorios, true, E),
    caixa("relatorio_vendas_mensal", "Vendas Mensal", P::Relatorios, true, E),
    // ----- columns without a check box
    semControle("b_alteracao_estoque", true, V),
    semControle("b_cancelamento_mesa", true, V),
    semControle("b_transferencia_mesa", true, V),
    semControle("b_acesso_venda_touch", true, V),
    semControle("b_acesso_venda_comanda", true, V),
    papel("b_funcao_entregador", true, V),
    papel("b_funcao_garcom", true, V),
    semControle("b_acesso_configuracao", true, V),
    semControle("b_reabrir_mesa_comanda", true, V),
    semControle("b_acesso_devolucao", true, V),
    papel("b_funcao_vendedor", true, V),
    semControle("b_acesso_promocao", true, V),
    semControle("b_permite_transferencia_item", true, V),
    semControle("b_permite_fechamento_mesa_comanda", true, V),
    semControle("b_permite_prefechamento_mesa_comanda", true, V),
    semControle("b_permite_pag_antecipado_mesa_comanda", true, V),
    semControle("b_permite_juntar_mesa_comanda", true, V),
    semControle("b_permite_acesso_orcamento", true, V),
    semControle("b_permite_quantidade_mesa_comanda", true, V),
    semControle("b_permite_desconto_item_mesa_comanda", true, V),
    semControle("b_acesso_venda_cnoturna", true, V),
    semControle("b_permite_transferencia_estoque", true, V),
    semControle("b_desconto", true, V),
    semControle("mesas_servicos", true, V),
    semControle("mesas_agrupar", true, V),
    papel("b_funcionario", true, V),
    semControle("bloquear_caixa", false, F),
    semControle("bloquear_vendas", false, F),
    semControle("bloquear_operacoes", false, F),
    semControle("bloquear_graficos", false, F),
    semControle("bloquear_parametros", false, F),
    semControle("bloquear_utilitarios", false, F),
    semControle("bloquear_mesa", false, F),
    semControle("bloquear_delivery", false, F),
    semControle("bloquear_balcao", false, F),
    semControle("bloquear_pdv", false, F),
    semControle("bloquear_produtos", false, F),
    papel("b_guia", true, E),
    semControle("permissao_mesa_cancelar_item", true, V),
    semControle("relatorio_clientes_credito", true, E),
    semControle("relatorio_clientes_aniversariantes", true, E),
    semControle("relatorio_vendas_diversos", true, E),
    semControle("relatorio_estoque_ajuste", true, E),
    semControle("relatorio_taxa_servico", true, E),
    semControle("relatorio_abc_pagamentos", true, E),
    semControle("relatorio_curva", true, E),
    semControle("relatorio_notas_emitidas", true, E),
    semControle("relatorio_canceladas", true, E),
    semControle("relatorio_nfe", true, E),
    semControle("relatorio_envio_xml", true, E),
    semControle("permitir_mesas_cancelar_lixeira", true, E),
    semControle("b_controle_comanda", true, E),
    semControle("b_reabrir_mesa", true, E),
    semControle("b_voltar_processo_delivery", true, E),
}};

}  // namespace

// Decided by the name alone, so a new column gets the inverted meaning just by its prefix:
// bloquear_caixa gives true, b_acesso_caixa false. The test is case-sensitive, which works because
// it reads the spelling of the list and not a name given by a caller.
bool DireitoUsuario::bloqueio() const { return Coluna().startsWith(QLatin1String("bloquear_")); }

// The message is stored as UTF-8 bytes, so a handler that shows what() must decode it as UTF-8.
// The rejected name is also kept unchanged in nome_, so nobody has to cut it out of the message.
DireitoDesconhecido::DireitoDesconhecido(const QString& nome)
    : std::invalid_argument(QStringLiteral("Permissão desconhecida: \"%1\"").arg(nome).toStdString()), nome_(nome) {}

// The span points straight into the constant table and copies nothing. It and the pointers from
// BuscarDireito stay valid as long as the program runs, and callers must not free them.
std::span<const DireitoUsuario> DireitosUsuario() { return LISTA; }

// Compares the whole name and trims nothing: "MESAS_ABRIR" finds mesas_abrir, while " mesas_abrir"
// with a leading blank finds nothing. This strictness is what ColunaDireito relies on to refuse
// expressions.
const DireitoUsuario* BuscarDireito(const QString& nome) {
  // The loop takes a reference because the address of the row is returned; with a copy, the
  // pointer would dangle after the return.
  for (const DireitoUsuario& d : LISTA)
    if (nome.compare(QLatin1String(d.coluna), Qt::CaseInsensitive) == 0) return &d;
  // An empty name also ends here, as no row has an empty column name.
  return nullptr;
}

// Lets a caller test a name without handling an exception; it accepts exactly the names
// ColunaDireito accepts, since both ask BuscarDireito.
bool EhDireitoUsuario(const QString& nome) { return BuscarDireito(nome) != nullptr; }

QString ColunaDireito(const QString& nome) {
  const DireitoUsuario* d = BuscarDireito(nome);
  // Raising here, and not returning an empty string, stops the caller before it can build a
  // statement around an unknown name.
  if (!d) throw DireitoDesconhecido(nome);
  // The text returned comes from the table, not from the argument: "B_Lote_Delivery" comes back as
  // "b_lote_delivery". None of the caller's characters reach the SQL text.
  return d->Coluna();
}

// Keeps the order and the repetitions of the input, so position i of the result belongs to
// nomes[i]. An empty input gives an empty list.
QStringList ColunasDireito(const QStringList& nomes) {
  QStringList colunas;
  colunas.reserve(nomes.size());
  // One unknown name raises out of the loop and the names already collected are dropped, so a
  // caller never gets a partial list.
  for (const QString& n : nomes) colunas << ColunaDireito(n);
  return colunas;
}

}  // namespace direitos
