// Every command of the main window, wherever it is offered (side panels, the
// classic menu, the command bar, the top-bar icons, the quick access): the
// screen it hands the form factory (class, owner, arguments, and what it is
// set up with), the right or identification it asks first, or the routine it
// runs. The walk also makes sure no command of the surfaces is left out.
#include "menu_apoio.h"

#include <QFileInfo>
#include <QLayout>
#include <QSet>

namespace {

using menutest::MenuTest;

// A screen opened through the factory and shown modally.
QStringList tela(const char* classe, const char* dono = "nenhum", const char* args = "") {
  // Gives the two texts a modal screen leaves behind, the factory request first and the showing
  // second. tela("TfrmCaixaLancaMovimento", "janela", "E") becomes "tela:TfrmCaixaLancaMovimento
  // janela (E)" and "modal:TfrmCaixaLancaMovimento". Several arguments are written in one string
  // with commas and no spaces, as in "A,0", because that is how juntar joins them. The parameters
  // are read as Latin-1, so they have to stay plain ASCII.
  return {QStringLiteral("tela:%1 %2 (%3)").arg(QLatin1String(classe), QLatin1String(dono), QLatin1String(args)),
          QStringLiteral("modal:") + QLatin1String(classe)};
}
// The same behind a report right that the signed-in user lacks (a supervisor identifies).
QStringList rel(const char* direito, const QStringList& depois) {
  // Puts the identification in front, since the right has to be settled before the factory is
  // asked. With relatorio_curva the full list is "identificacao:relatorio_curva", then the "tela:"
  // and "modal:" texts of TfrmRelatorioABC. It is expected on every run of such a command because
  // the walk signs ANA in again each time, and she was created without report rights.
  return QStringList{QStringLiteral("identificacao:") + QLatin1String(direito)} + depois;
}

// One row of the table: the places that offer a command and the effects that each of those places
// must produce alike. A command with five places is therefore run five times against the same
// expected list.
struct Comando {
  // Each text is in the form acionar() takes, split at the first bar. Captions are matched for
  // exact equality, so accents, double spaces and a trailing space such as the one in "Detalhe de
  // Pagamentos " count. The same command may be captioned differently on the panel and in the
  // classic menu; each place carries the caption of its own surface.
  QStringList onde;
  // Compared as a whole list, so a missing effect, an additional one or a changed order all fail
  // the row.
  QStringList esperado;
  // Scripts dialog answers that the command needs, and runs again before each place of the row. It
  // stays empty for rows that need none, which is why the walk tests it before calling: calling an
  // empty std::function throws.
  std::function<void(ScriptedDialogs&)> preparar = {};
};

// The row that uses this expects the question and nothing after it. The fixture's Encerrar hook
// would add "encerrar:<code>", so the list also states that the program is not ended in this walk.
const QString kSaida = QStringLiteral("dialogo:ZandriFood - Pergunta|Deseja realmente sair do sistema?");

// The rows run from top to bottom on one window, one database and one session, so what an earlier
// row leaves behind is there for the later ones. Keep that in mind when moving rows, above all
// around the sales and the cash register.
std::vector<Comando> comandos() {
  // The password prompt appears as "modal:" without a "tela:" before it, as it does not come
  // through the factory. That also keeps its class out of the list of screens to replace, and the
  // fixture needs the real TfrmSenhaConfig to type the code into. The status bar hook comes last,
  // after the settings screen has closed.
  const QStringList configuracoes = {QStringLiteral("modal:TfrmSenhaConfig"),
                                     QStringLiteral("tela:TfrmConfiguracao nenhum (-1)"),
                                     QStringLiteral("modal:TfrmConfiguracao"), QStringLiteral("status")};
  // The plain dialog standing in for TfrmOpcaoAtualizacao carries FOpcao = 0, the "SIM" answer, so
  // the update hook follows. It is called with false for the background, written down as 0.
  const QStringList atualizacao = {QStringLiteral("tela:TfrmOpcaoAtualizacao nenhum ()"),
                                   QStringLiteral("modal:TfrmOpcaoAtualizacao"), QStringLiteral("atualizar:0")};
  // ANA lacks b_acesso_configuracao, so the identification dialog opens and the fixture's script
  // fills in user 11, who holds it. Rows put this list in front of the screen they expect once the
  // right is granted.
  const QStringList supervisor = {QStringLiteral("identificacao:b_acesso_configuracao")};
  // A row without a "modal:" text is a command that shows no screen and waits for none: it runs a
  // hook, starts a program, asks for a file or only puts a question. Where a screen text carries a
  // further word, such as ModoImpressora or pnTopo=, the menu has set the form up between creating
  // and showing it.
  return {
      // ----- Cadastros
      {{"pnCadastros|Dados Empresa", "pnCadDados|Empresa", "Menu/Cadastros|Empresa"}, {"empresa:-1"}},
      {{"SubMCadEntidades|Cidades", "Menu/Cadastros|Cidades"}, tela("TfrmConsCidade", "janela")},
      {{"SubMCadEntidades|Bairros", "Menu/Cadastros|Bairros"}, tela("TfrmConsBairro", "janela")},
      {{"SubMCadFinanceiro|Formas de Pagamento", "Menu/Cadastros|Formas de Pagamento"}, tela("TfrmConsFormaPgto", "janela")},
      {{"SubMCadFinanceiro|Plano de Contas", "Menu/Cadastros|Plano de Contas"}, tela("TfrmConsConta", "janela")},
      {{"SubMCadFinanceiro|Conta Corrente", "Menu/Cadastros|Conta Corrente"}, tela("TfrmConsContaCorrente", "janela")},
      {{"SubMCadFinanceiro|Condições de Pagamento", "Menu/Cadastros|Condições de Pagamento"},
       tela("TfrmConsCondicaoPagamento", "janela")},
      {{"SumMCadPessoas|Terceiros", "Menu/Cadastros|Terceiros"}, tela("TfrmConsultaUsuariosTerceiros", "janela")},
      {{"SumMCadPessoas|Fornecedores", "Menu/Cadastros|Fornecedores"}, tela("TfrmConsFornecedor", "janela")},
      {{"SumMCadPessoas|Clientes", "Menu/Cadastros|Clientes"}, tela("TfrmConsCliente", "janela")},
      {{"SumMCadPessoas|Usuários", "Menu/Cadastros|Usuários"}, tela("TfrmConsultaUsuarios", "janela")},
      {{"SubMCadastros|Categorias", "Menu/Cadastros|Categorias"}, tela("TfrmConsCategoria", "janela")},
      {{"SubMCadastros|Produtos", "Menu/Cadastros|Produtos", "barra|Produtos"}, tela("TfrmConsultarProdutos")},
      {{"SubMCadastros|Ingredientes", "Menu/Cadastros|Ingredientes"}, tela("TfrmConsComposicao")},
      {{"SubMCadastros|Opcionais", "Menu/Cadastros|Opcionais"}, tela("TfrmConsOpcionais")},
      {{"SubMCadastros|Unidades", "Menu/Cadastros|Unidades"}, tela("TfrmConsUnidade")},
      {{"SubMCadastros|Setor de Estoque", "Menu/Cadastros|Setor de Estoque"}, tela("TfrmConsSetor")},
      {{"SubMCadastros|Promoções", "Menu/Cadastros|Promoções"}, tela("TfrmConsPromocao")},
      {{"SubMCadastros|KIT", "Menu/Cadastros|KIT"}, tela("TfrmCadastrarKIT")},
      {{"SubMCadastros|Pacotes", "Menu/Cadastros|Pacotes"}, tela("TfrmPacote")},
      {{"SubMCadastros|Atualizar NCM´s", "Menu/Cadastros|Atualizar NCM´s"}, tela("TfrmIBPT")},
      {{"pnCadDados|Mesas", "Menu/Cadastros|Mesas"}, tela("TfrmCadastrarMesa")},
      {{"pnCadDados|Terminais", "Menu/Cadastros|Terminais"}, tela("TfrmCadastroTerminal")},
      {{"pnCadDados|Revenda", "Menu/Cadastros|Revenda"}, supervisor + tela("TfrmConfiguracaoRevenda", "nenhum", "-1")},

      // ----- sales (the cash session is opened by the first of them)
      {{"pnVendas|Mesas", "Menu/Vendas|Mesas", "barra|Mesas", "legenda|PnlMesa", "imagem|PnlMesa"}, tela("TfrmMesa")},
      {{"pnVendas|Delivery", "Menu/Vendas|Delivery", "barra|Delivery", "legenda|PnlDelivery", "imagem|PnlDelivery"},
       tela("TfrmControleDelivery")},
      {{"pnVendas|Balcão", "Menu/Vendas|Balcão", "barra|Balcão"}, tela("TfrmVendaBalcaoTouch")},
      {{"pnVendas|PDV", "Menu/Vendas|PDV", "barra|PDV", "legenda|PnlPdv", "imagem|PnlPdv", "legenda|PnlVenda",
        "imagem|PnlVenda"},
       tela("TfrmPDV")},
      {{"pnVendas|NFe", "Menu/Vendas|NFe", "barra|NFe", "legenda|PnlNfe", "imagem|PnlNfe"}, tela("TfrmNFe")},
      {{"pnVendas|NFCe", "Menu/Vendas|NFCe", "legenda|PnlNfce", "imagem|PnlNfce"}, tela("TfrmConsVendaSAT")},
      {{"pnVendas|Reimprimir", "Menu/Vendas|Reimprimir", "legenda|PnlConsulta", "imagem|PnlConsulta",
        "legenda|PnlZandriWeb"},
       tela("TfrmRelatorioHistoricoVendasCliente", "janela")},
      {{"imagem|PnlZandriWeb", "icone|Image5"}, {"iniciado:xdg-open (https://portal.exemplo.com.br/kestrova)"}},
      {{"pnVendas|Cancelar", "Menu/Vendas|Cancelar"}, tela("TfrmReimpressaoCupom", "janela", "C")},
      {{"pnVendas|Orçamento", "Menu/Vendas|Orçamento"}, tela("TfrmOrcamento", "janela", "0")},
      {{"pnVendas|Touch", "Menu/Vendas|Touch", "barra|Touch"}, tela("TfrmVendaTouch", "janela")},

      // ----- the cash register (shared mode)
      {{"pnCaixaSM|Abrir", "Menu/Caixa|Abertura"}, tela("TfrmCaixaAberturaFechamento", "janela", "A,0")},
      {{"pnCaixaSM|Fechar", "Menu/Caixa|Fechamento"}, tela("TfrmCaixaAberturaFechamento", "janela", "F,0")},
      {{"pnCaixaSM|Suprimento", "Menu/Caixa|Suprimento"}, tela("TfrmCaixaLancaMovimento", "janela", "E")},
      {{"pnCaixaSM|Sangria / Suprimento", "Menu/Caixa|Sangria"}, tela("TfrmCaixaLancaMovimento", "janela", "S")},
      {{"pnCaixaSM|Alternar", "Menu/Caixa|Selecionar Caixa"},
       {"dialogo:Atenção|Opção liberada somente para uso de PDV individual.", "status"}},

      // ----- finance and operations
      {{"pnFinanceiro|Vales", "Menu/Financeiro|Vales"}, tela("TfrmVales")},
      {{"pnFinanceiro|Contas a Pagar", "Menu/Financeiro|Contas a Pagar"}, tela("TfrmControleContasPagar", "janela")},
      {{"pnFinanceiro|Contas a Receber", "Menu/Financeiro|Contas a Receber"},
       tela("TfrmControleContasReceberFiado", "janela")},
      {{"pnFinanceiro|Devolução", "Menu/Financeiro|Devolução"},
       tela("TfrmControleDevolucaoConsultaVenda", "janela", "false")},
      {{"SubMOpEstoque|Movimentação", "Menu/Operações/Estoque|Movimentação"},
       tela("TfrmMovimentoEstoque", "janela", "M,0")},
      {{"SubMOpEstoque|Mov. Insumos", "Menu/Operações/Estoque|Mov. Insumos"},
       tela("TfrmMovimentoEstoque", "janela", "C,0")},
      {{"SubMOpEstoque|Transferência", "Menu/Operações/Estoque|Transferência"}, tela("TfrmTransferenciaestoque")},
      {{"SubMOpEstoque|Ajuste", "Menu/Operações/Estoque|Ajuste"}, rel("relatorio_estoque_ajuste", tela("TfrmAjusteestoque"))},
      {{"SubMOpEstoque|NFe Entrada (Compras)", "Menu/Operações/Estoque|NFe Entrada"},
       tela("TfrmControleNotaFiscalEntrada")},
      {{"SubMOpProdutos|Reajuste de Preços", "Menu/Operações/Produtos|Reajuste de Preços"},
       tela("TfrmProdutoReajustePreco", "janela")},
      {{"SubMOpProdutos|Ajuste NCM/CEST", "Menu/Operações/Produtos|Ajuste NCM/CEST"}, tela("TfrmAtualizarNCM_Produtos")},
      {{"SubMOpProdutos|Ajuste Informações Fiscal", "Menu/Operações/Produtos|Ajuste Informações Fiscal"},
       tela("TfrmAtualizarFiscal")},

      // ----- reports
      {{"SubMRelProdutos|Vendidos", "Menu/Relatórios/Produtos|Vendidos"},
       rel("relatorio_produtos_vendidos", tela("TfrmRelatorioProdutosVendidos"))},
      {{"SubMRelProdutos|Inventário", "Menu/Relatórios/Produtos|Inventário"},
       rel("relatorio_produtos_inventario", tela("TfrmRelatorioInventario"))},
      {{"SubMRelProdutos|Etiqueta", "Menu/Relatórios/Produtos|Etiqueta"}, tela("TfrmEtiquetaProduto")},
      {{"SubMClientes|Aniversariantes", "Menu/Relatórios/Clientes|Aniversariantes"},
       rel("relatorio_clientes_aniversariantes", tela("TfrmRelatorioAniversariantes", "janela"))},
      {{"SubMClientes|Crédito", "Menu/Relatórios/Clientes|Crédito"},
       rel("relatorio_clientes_credito", tela("TfrmRelatorioMovimentoContaCliente", "janela"))},
      {{"SubMVendas|Encomendas", "Menu/Relatórios/Vendas|Encomendas"},
       rel("relatorio_vendas_encomendas", tela("TfrmRelatorioEncomendas"))},
      {{"SubMVendas|Mensal", "Menu/Relatórios/Vendas|Mensal"}, rel("relatorio_vendas_mensal", tela("TfrmRelatorioVendasAnual"))},
      {{"SubMVendas|Diárias", "Menu/Relatórios/Vendas|Diárias"},
       rel("relatorio_vendas_diarias", tela("TfrmRelatorioVendasDiaria"))},
      {{"SubMVendas|Histórico", "Menu/Relatórios/Vendas|Histórico"},
       rel("relatorio_vendas_historico", tela("TfrmRelatorioHistoricoVendasCliente", "janela"))},
      {{"SubMVendas|Por Guia", "Menu/Relatórios/Vendas|Por Guia"}, rel("relatorio_pessoas_guia", tela("TfrmRelatorioVendasGuia"))},
      {{"SubMVendas|Por Entregador", "Menu/Relatórios/Vendas|Por Entregador"},
       rel("relatorio_pessoas_entregador", tela("TfrmRelatorioEntregador"))},
      {{"SubMVendas|Por Garçom", "Menu/Relatórios/Vendas|Por Garçom"},
       rel("relatorio_pessoas_garcom", tela("TfrmRelatorioVendasGarcons"))},
      {{"SubMVendas|Por Vendedores", "Menu/Relatórios/Vendas|Por Vendedores"},
       rel("relatorio_pessoas_vendedores", tela("TfrmRelatorioVendasVendedores"))},
      {{"SubMVendas|Por Clientes", "Menu/Relatórios/Vendas|Por Clientes"},
       rel("relatorio_pessoas_clientes", tela("TfrmRelatorioVendasClientes"))},
      {{"SubMVendas|Diversos", "Menu/Relatórios/Vendas|Diversos"},
       rel("relatorio_vendas_diversos", tela("TfrmRelatorioVendas", "janela", "19"))},
      {{"SubMVendas|Taxa e Serviço", "Menu/Relatórios/Vendas|Taxa e Serviços"},
       rel("relatorio_taxa_servico", tela("TfrmRelatorioVendas", "janela", "4"))},
      {{"SubMEstoque|Atual", "Menu/Relatórios/Estoque|Atual"},
       rel("relatorio_estoque_atual", tela("TfrmRelatorioEstoque", "janela", "0"))},
      {{"SubMEstoque|Mínimo", "Menu/Relatórios/Estoque|Mínimo"},
       rel("relatorio_estoque_minimo", tela("TfrmRelatorioEstoque", "janela", "6"))},
      {{"SubMEstoque|Listagem", "Menu/Relatórios/Estoque|Listagem"},
       rel("relatorio_estoque_listagem", tela("TfrmRelatorioEstoque", "janela", "0"))},
      {{"SubMEstoque|Histórico", "Menu/Relatórios/Estoque|Histórico"},
       rel("relatorio_estoque_historico", tela("TfrmRelatorioHistoricoEstoque"))},
      {{"SubMEstoque|Listagem est. Mínimo", "Menu/Relatórios/Estoque|Listagem est. Mínimo"},
       tela("TfrmRelatorioEstoqueMinimo")},
      {{"SubMFinanceiro|Total por Pagamento", "Menu/Relatórios/Financeiro|Total por Pagamento"},
       rel("relatorio_listagem_pagamentos", tela("TfrmRelatorioListagemPagamentos"))},
      {{"SubMFinanceiro|Detalhe de Pagamentos ", "Menu/Relatórios/Financeiro|Detalhe de Pagamentos "},
       rel("relatorio_pagamentos", tela("TfrmRelatorioCaixaItem"))},
      {{"SubMFinanceiro|Sangria", "Menu/Relatórios/Financeiro|Sangria / Suprimento"},
       rel("relatorio_sangria", tela("TfrmRelatorioSangriaSuprimento", "nenhum", "0"))},
      {{"SubMFinanceiro|Suprimento", "Menu/Relatórios/Financeiro|Suprimento"},
       rel("relatorio_suprimento", tela("TfrmRelatorioSangriaSuprimento", "nenhum", "1"))},
      {{"SubMFinanceiro|Movimento de Caixa", "Menu/Relatórios/Financeiro|Caixa"},
       rel("relatorio_movimentacao_caixa", tela("TfrmRelatorioCaixa"))},
      {{"SubMFinanceiro|Curva ABC", "Menu/Relatórios/Financeiro|Curva ABC"},
       rel("relatorio_curva", tela("TfrmRelatorioABC", "janela"))},
      {{"SubMFinanceiro|ABC de Pagamentos", "Menu/Relatórios/Financeiro|ABC de Pagamentos"},
       rel("relatorio_abc_pagamentos", tela("TfrmRelatorioABCPagamentos", "janela"))},
      {{"SubMFinanceiro|Detalhamento Recebimentos à Prazo", "Menu/Relatórios/Financeiro|Detalhamento Recebimentos à Prazo"},
       tela("TfrmRelatorioRecebimentosFiado")},
      {{"SubMFiscal|Envio de XML", "Menu/Relatórios/Fiscal|Envio de XML"},
       rel("relatorio_envio_xml", tela("TfrmEnvioCFe", "janela"))},
      {{"SubMFiscal|Notas Emitidas", "Menu/Relatórios/Fiscal|Notas Emitidas"},
       rel("relatorio_notas_emitidas", tela("TfrmRelatorioVendas", "janela", "7"))},
      {{"SubMFiscal|Canceladas", "Menu/Relatórios/Fiscal|Canceladas"},
       rel("relatorio_canceladas", tela("TfrmRelatorioVendas", "janela", "8"))},
      {{"SubMFiscal|NFe", "Menu/Relatórios/Fiscal|NFe"}, {"identificacao:relatorio_nfe"}},
      {{"SubMEntregas|Por Entregador", "Menu/Relatórios/Entregas|Por Entregador"},
       rel("relatorio_entregas_entregador", tela("TfrmRelatorioEntregasPorEntregador"))},
      {{"SubMRegistros|Scripts", "Menu/Relatórios/Registros|Scripts"},
       rel("relatorio_registro_comissao", tela("TfrmRelatorioScripts"))},
      {{"SubMRegistros|Comissão", "Menu/Relatórios/Registros|Comissão"},
       rel("relatorio_registro_comissao", tela("TfrmRelatorioComissoes"))},
      {{"SubMRegistros|Descontos", "Menu/Relatórios/Registros|Descontos"},
       rel("relatorio_registro_descontos", tela("TfrmRelatorioDescontos"))},
      {{"SubMRegistros|Transf. Itens", "Menu/Relatórios/Registros|Transf. Itens"},
       rel("relatorio_registro_trans_item", tela("TfrmRelatorioHistoricoTransfItem"))},
      {{"SubMRegistros|Trans. Mesas", "Menu/Relatórios/Registros|Transf. Mesas"},
       rel("relatorio_registro_trans_mesas", tela("TfrmRelatorioHistoricoTransfMesas"))},
      {{"SubMRegistros|Lançamentos", "Menu/Relatórios/Registros|Lançamentos"},
       rel("relatorio_registro_lancamentos", tela("TfrmRelatorioPedidos"))},
      {{"SubMRegistros|Cancelamento", "Menu/Relatórios/Registros|Cancelamentos"},
       rel("relatorio_registro_cancelamento", tela("TfrmRelatorioProdutosCancelados"))},
      {{"SubMGVendas|Produtos Mais Vendidos", "Menu/Gráficos|Produtos Mais Vendidos"},
       tela("TfrmGraficoVendas", "janela", "0")},
      {{"SubMGVendas|Produtos Menos Vendidos", "Menu/Gráficos|Produtos Menos Vendidos"},
       tela("TfrmGraficoVendas", "janela", "1")},
      {{"SubMGClientes|Melhores Clientes", "Menu/Gráficos|Melhores Clientes"}, tela("TfrmGraficoVendas", "janela", "2")},
      {{"SubMGVendas|Lucro de Produtos", "Menu/Gráficos|Lucro de Produtos"}, tela("TfrmGraficoVendas", "janela", "3")},

      // ----- settings, tools and the top bar
      {{"pnParametros|Configurações", "Menu/Parâmetros|Configurações", "icone|ImgConfig"}, configuracoes},
      {{"pnParametros|Impressoras", "Menu/Parâmetros|Impressoras"},
       {"tela:TfrmConfiguracaoImpressoras janela (-1)", "modal:TfrmConfiguracaoImpressoras ModoImpressora"}},
      {{"pnParametros|Realizar Backup", "Menu/Parâmetros|Realizar Backup"}, {"backup:1"}},
      {{"icone|Image3"},
       {"dialogo:ZandriFood - Pergunta|Confirma a geração do Backup?", "backup:1"},
       [](ScriptedDialogs& d) { d.expectQuestion(QStringLiteral("Confirma a geração do Backup?")).answer(ui::Yes); }},
      {{"pnParametros|Reindexar Base", "Menu/Parâmetros|Reindexar Base"}, {"reindexar"}},
      {{"pnParametros|Resetar Sync", "Menu/Parâmetros|Reiniciar TremolinServer"},
       {"encerrado:77", "iniciado:<pasta>/zandrisync ()"}},
      {{"pnParametros|Meu IP", "Menu/Parâmetros|Meu IP"}, tela("TfrmInfoPc")},
      {{"pnParametros|Executar Script", "Menu/Parâmetros|Executar Script"}, supervisor + tela("TfrmExecutarScript")},
      {{"pnParametros|Ligação Pagamentos IFOOD", "Menu/Parâmetros|Ligação Pagamentos IFOOD"}, tela("TfrmLigacaoIfood")},
      {{"pnParametros|Configuração NFC-E", "Menu/Parâmetros|Configuração NFC-E"},
       {"tela:TfrmConfigNFCE nenhum ()", "modal:TfrmConfigNFCE pnTopo=MICRO: caixa01"}},
      {{"pnUtilitarios|Painel de Chamada", "Menu/Utilitários|Painel de Chamada"}, tela("TfrmPainelChamada")},
      {{"pnUtilitarios|Aplicativo Painel de Chamada", "Menu/Utilitários|Aplicativo Painel de Chamada"}, {"painel"}},
      // Shown without waiting: no modal showing.
      {{"pnUtilitarios|Painel de Senha", "Menu/Utilitários|Painel de Senha"}, {"tela:TfrmPainel janela ()"}},
      {{"pnUtilitarios|Exportar Balança TOLEDO", "Menu/Utilitários|Exportar Balança TOLEDO"}, {"arquivo:ITENSMGV.txt"}},
      {{"pnUtilitarios|Exportar Balança FILIZOLA", "Menu/Utilitários|Exportar Balança FILIZOLA"}, {"arquivo:CADTXT.txt"}},
      {{"pnUtilitarios|Importação de Produtos", "Menu/Utilitários|Importação de Produtos"},
       tela("TfrmImportarProdutosMarvesk")},
      {{"pnUtilitarios|Importação de Clientes", "Menu/Utilitários|Importação de Clientes"}, tela("TfrmImportadorClientes")},
      {{"pnUtilitarios|Forçar Atualização", "Menu/Utilitários|Forçar Atualização", "icone|ImgUpdate"}, atualizacao},
      {{"pnUtilitarios|Registrar Dlls", "Menu/Utilitários|Registrar Dlls"},
       {"dialogo:Atenção|Arquivo \"midas.dll\" não existe na pasta do sistema!"}},
      {{"Menu/Sair|Finalizar Sistema", "icone|Image4"}, {kSaida}},
      {{"barra|LogOff"}, {"identificacao:login", "status"}},
      {{"barra|Suporte"}, {"iniciado:<pasta>/anydesk (/s)"}},
  };
}

// Every command the side panels, the classic menu and the command bar offer.
QStringList comandosOferecidos(Tfrmmenu& j) {
  // Collected in the same "<surface>|<caption>" form as Comando::onde, so that a result can be
  // looked up in the table without conversion.
  QStringList oferecidos;
  // Only frames lying directly on the main window are looked at. Labels are frames too in Qt, so
  // this also finds some that are no menu panels; the tag test below sorts them out.
  for (QFrame* p : j.findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
    // A frame without the Tag property reads as 0 and is skipped, as is tag 1. From 2 upwards both
    // the first-level and the second-level panels pass.
    if (p->property("Tag").toInt() < 2) continue;
    // Hidden entries are found as well, so the table must hold commands that the present line of
    // business does not show. Captions ending in " >" are left out because they open a second
    // level instead of running a command; another test covers them.
    for (QToolButton* b : p->findChildren<QToolButton*>())
      if (!b->text().endsWith(QLatin1String(" >"))) oferecidos << p->objectName() + QLatin1Char('|') + b->text();
  }
  // A std::function with a written type, because the lambda calls itself and an auto variable
  // could not be used in its own initializer. The path grows by one title per level: "Menu",
  // "Menu/Relatórios", "Menu/Relatórios/Estoque", and an item there ends as
  // "Menu/Relatórios/Estoque|Atual". An action that holds a submenu is entered and not listed
  // itself.
  std::function<void(QMenu*, const QString&)> percorrer = [&](QMenu* m, const QString& caminho) {
    for (QAction* a : m->actions()) {
      if (a->menu())
        percorrer(a->menu(), caminho + QLatin1Char('/') + a->menu()->title());
      else if (!a->isSeparator())
        oferecidos << caminho + QLatin1Char('|') + a->text();
    }
  };
  // The root has to be called "Menu": acionar() recognises the classic menu by that prefix and
  // drops the first part before it follows the titles.
  percorrer(j.Menu, QStringLiteral("Menu"));
  // The bar's actions are taken as they are, with no test for separators or submenus. Top-bar
  // icons and quick-access panels are not gathered here, so a new one of those has to be entered
  // in the table by hand.
  for (QAction* a : j.dxBarManager1Bar1->actions()) oferecidos << QStringLiteral("barra|") + a->text();
  return oferecidos;
}

class MenuComandos : public MenuTest {};

// Works in passes: the first reads the table to learn the screen classes and the places, the
// second triggers each place and compares its effects, and the last holds the surfaces against the
// places seen, so that a command added to a menu fails until it has a row.
TEST_F(MenuComandos, EveryCommandHandsTheFactoryItsScreenOrRunsItsRoutine) {
  const std::vector<Comando> tabela = comandos();
  QStringList classes;
  QSet<QString> cobertos;
  for (const Comando& c : tabela) {
    // Takes the class name out of the expected text: "tela:TfrmVales nenhum ()" is cut at the
    // first space to "tela:TfrmVales", and mid(5) drops the five characters of "tela:", leaving
    // "TfrmVales".
    for (const QString& e : c.esperado)
      if (e.startsWith(QLatin1String("tela:"))) classes << e.section(QLatin1Char(' '), 0, 0).mid(5);
    // The set would swallow a repeated place without notice, so a repetition is reported before it
    // is inserted.
    for (const QString& onde : c.onde) {
      EXPECT_FALSE(cobertos.contains(onde)) << onde.toStdString() << " twice in the table";
      cobertos.insert(onde);
    }
  }
  // Needed for the clean-up, not just for speed. TelasSubstitutas keeps the previous creator of
  // each class and restores them in the order of entry. Were TfrmRelatorioVendas, which several
  // rows use, listed twice, the second entry would hold the first substitute and put it back last,
  // leaving in the factory a creator that refers to this test's list after it is gone.
  classes.removeDuplicates();
  // Has to be a named variable that lives until the end of the test, since its destructor puts the
  // real screens back. The window pointer lets the substitutes tell the owner "janela" from
  // "nenhum".
  menutest::TelasSubstitutas telas(efeitos, janela.get(), classes);
  // The companion programs the commands start: their files and one running sync server.
  for (const char* nome : {"zandrisync", "anydesk"}) {
    // Opening for writing creates the empty file, and f closes it at the end of each round.
    // Nothing is really started: the fixture's system service writes the start down and passes it
    // on to a fake.
    QFile f(programDir() + QLatin1Char('/') + QLatin1String(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The restart of the sync server is expected to end this process first and then start the
  // program, hence "encerrado:77" before "iniciado:". The start text shows "<pasta>" for the
  // program folder, so the expectation does not depend on where the tests run.
  sistema.processo(77, programDir() + QStringLiteral("/zandrisync"));

  for (const Comando& c : tabela) {
    for (const QString& onde : c.onde) {
      SCOPED_TRACE(onde.toStdString());
      // Signs ANA in again before each place, since a command such as LogOff deals with the
      // signed-in user. Without it a later report might find other rights and not ask for the
      // identification its row expects.
      entrarComo(10, QStringLiteral("ANA"));
      // The list is shared by all the recorders of the fixture and only grows, so it is emptied
      // before each command to hold the effects of that one alone.
      efeitos.clear();
      if (c.preparar) c.preparar(dialogos);
      // A place that cannot be found ends the whole walk, since its effects would mean nothing;
      // the trace names the place. A wrong list of effects below is only noted, and the walk goes
      // on to the next place.
      ASSERT_TRUE(acionar(onde)) << "not on the surface";
      EXPECT_EQ(efeitos, c.esperado);
    }
  }

  // Nothing the surfaces offer is left out of the table.
  for (const QString& oferecido : comandosOferecidos(*janela))
    EXPECT_TRUE(cobertos.contains(oferecido)) << oferecido.toStdString() << " is not in the table";
}

// Checks the second levels from three sides: hovering over an arrow entry opens its panel in the
// right spot, no arrow entry of a first-level panel lacks a row here, and OcultaMenus called
// directly with a tag shows the panel belonging to it.
TEST_F(MenuComandos, EntriesEndingInAnArrowOpenTheirSecondLevel) {
  const struct {
    // Same "<panel>|<caption>" form as in the command table, but looked up with entradaDe() and
    // hovered over, because acionar() would click it.
    const char* entrada;
    const char* segundoNivel;
  } casos[] = {
      {"pnCadastros|Localidades >", "SubMCadEntidades"}, {"pnCadastros|Financeiro >", "SubMCadFinanceiro"},
      {"pnCadastros|Pessoas >", "SumMCadPessoas"},       {"pnCadastros|Produtos >", "SubMCadastros"},
      {"pnCadastros|Sistema >", "pnCadDados"},           {"pnFinanceiro|Caixa >", "pnCaixaSM"},
      {"pnOperacoes|Estoque >", "SubMOpEstoque"},        {"pnOperacoes|Produtos >", "SubMOpProdutos"},
      {"pnRelatorios|Produtos >", "SubMRelProdutos"},    {"pnRelatorios|Clientes >", "SubMClientes"},
      {"pnRelatorios|Vendas >", "SubMVendas"},           {"pnRelatorios|Estoque >", "SubMEstoque"},
      {"pnRelatorios|Financeiro >", "SubMFinanceiro"},   {"pnRelatorios|Fiscal >", "SubMFiscal"},
      {"pnRelatorios|Entregas >", "SubMEntregas"},       {"pnRelatorios|Registros >", "SubMRegistros"},
      {"pnRelatorios|Gráficos de Vendas >", "SubMGVendas"}, {"pnRelatorios|Gráficos de Clientes >", "SubMGClientes"},
  };
  QSet<QString> cobertos;
  for (const auto& c : casos) {
    const QString onde = QString::fromUtf8(c.entrada);
    SCOPED_TRACE(onde.toStdString());
    cobertos.insert(onde);
    QToolButton* b = entradaDe(onde.section(QLatin1Char('|'), 0, 0), onde.section(QLatin1Char('|'), 1));
    // Stops the test if the entry is gone, because the pointer is used for the event and for the
    // position below.
    ASSERT_TRUE(b);
    // The pointer entering is enough to open the level, with no click. sendEvent delivers the
    // event before it returns, so the panels can be read straight away.
    apontar(b);
    QStringList abertos;
    for (QFrame* p : janela->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
      if (p->property("Tag").toInt() > 900 && !p->isHidden()) abertos << p->objectName();
    // The list must hold this one panel and no other, so hovering also has to close the level that
    // the previous row opened. Hiding is asked with isHidden(), which reads the panel's own state
    // and does not need the main window to be on screen.
    EXPECT_EQ(abertos, QStringList{QString::fromUtf8(c.segundoNivel)});
    // Beside its menu, 65 pixels below the entry's top.
    QFrame* segundo = janela->findChild<QFrame*>(QString::fromUtf8(c.segundoNivel));
    // With a menu panel at x 10 that is 200 wide and an entry at y 40 inside it, the second level
    // is expected at (210, 105). The entry's y counts from the top of its panel, while pos()
    // counts from the top of the main window.
    EXPECT_EQ(segundo->pos(), QPoint(b->parentWidget()->x() + b->parentWidget()->width(), b->y() + 65));
  }
  // The opposite direction: whatever ends in an arrow on the window must have been hovered over
  // above, so a new arrow entry without a row fails here.
  for (QFrame* p : janela->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
    const int tag = p->property("Tag").toInt();
    // Tags from 2 to 900 are the first-level panels. Those above 900 are the second levels
    // themselves, and frames without a tag read as 0.
    if (tag < 2 || tag > 900) continue;
    for (QToolButton* b : p->findChildren<QToolButton*>()) {
      if (b->text().endsWith(QLatin1String(" >"))) {
        EXPECT_TRUE(cobertos.contains(p->objectName() + QLatin1Char('|') + b->text())) << b->text().toStdString();
      }
    }
  }

  // The tags of the second levels, as the side menus use them.
  const struct {
    // The panels answer to 901 to 920, and 0 and 921 lie just outside. Two tags, 904 and 906,
    // share SubMEstoque, and 905 has no panel, so a tag cannot be worked out from a panel or the
    // other way round.
    int tag;
    const char* painel;  // nullptr: all stay hidden
  } tags[] = {{901, "SubMRelProdutos"}, {902, "SubMClientes"},   {903, "SubMVendas"},       {904, "SubMEstoque"},
              {905, nullptr},           {906, "SubMEstoque"},    {907, "SubMFinanceiro"},   {908, "SubMFiscal"},
              {909, "SubMEntregas"},    {910, "SubMRegistros"},  {911, "SubMOpEstoque"},    {912, "SubMOpProdutos"},
              {913, "SubMGVendas"},     {914, "SubMGClientes"},  {915, "SubMCadastros"},    {916, "pnCaixaSM"},
              {917, "SumMCadPessoas"},  {918, "SubMCadFinanceiro"}, {919, "SubMCadEntidades"}, {920, "pnCadDados"},
              {0, nullptr},             {921, nullptr}};
  for (const auto& t : tags) {
    SCOPED_TRACE(t.tag);
    // Opens SumMCadPessoas first so that there is something to close. For 905, 0 and 921 the empty
    // result then proves that the open panel was hidden, not just that none was shown. For 917
    // itself the call is made twice in a row, which shows that it does not toggle.
    janela->OcultaMenus(917);
    janela->OcultaMenus(t.tag);
    QStringList abertos;
    for (QFrame* p : janela->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
      if (p->property("Tag").toInt() > 900 && !p->isHidden()) abertos << p->objectName();
    // The null case needs its own branch: a list made from a null name would hold one empty text
    // and never equal the empty list.
    EXPECT_EQ(abertos, t.painel ? QStringList{QString::fromUtf8(t.painel)} : QStringList{});
  }
}

// The expected entries hold for the state the fixture sets up, with ramo_atividade 0 and
// b_pdv_coletivo true. Entries hidden in that state are missing here although the command table
// runs them: SubMCadFinanceiro shows just "Formas de Pagamento", and pnFinanceiro leaves out
// Vales.
TEST_F(MenuComandos, TheShownPanelsOfferTheirEntriesInTheOrderOfTheTable) {
  const struct {
    const char* painel;
    QStringList entradas;
  } casos[] = {
      {"pnCadastros", {"Dados Empresa", "Localidades >", "Financeiro >", "Pessoas >", "Produtos >", "Sistema >"}},
      {"pnCadDados", {"Mesas", "Terminais", "Empresa", "Revenda"}},
      {"pnFinanceiro", {"Caixa >", "Contas a Pagar", "Contas a Receber", "Devolução"}},
      {"pnCaixaSM", {"Abrir", "Fechar", "Suprimento", "Sangria / Suprimento", "Alternar"}},
      {"pnVendas", {"Mesas", "Delivery", "Balcão", "PDV", "NFe", "NFCe", "Reimprimir", "Cancelar", "Orçamento", "Touch"}},
      {"SubMCadEntidades", {"Cidades", "Bairros"}},
      {"SubMCadFinanceiro", {"Formas de Pagamento"}},
      {"SumMCadPessoas", {"Terceiros", "Fornecedores", "Clientes", "Usuários"}},
      {"SubMCadastros", {"Categorias", "Produtos"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.painel);
    auto* p = janela->findChild<QFrame*>(QLatin1String(c.painel));
    ASSERT_TRUE(p);
    QStringList visiveis;
    // Goes by the layout's positions, because that is the order the user sees; findChildren would
    // give the order of the child list, which need not be the same.
    for (int i = 0; i < p->layout()->count(); ++i) {
      // Items that are spacers have no widget, and qobject_cast turns that null, or a widget of
      // another kind, into a null button, which the next line passes over.
      auto* b = qobject_cast<QToolButton*>(p->layout()->itemAt(i)->widget());
      if (b && !b->isHidden()) visiveis << b->text();
    }
    // Joined into one text so that a failure prints both orders side by side: "Cidades | Bairros"
    // against "Bairros | Cidades" shows a swap at a glance.
    EXPECT_EQ(visiveis.join(QLatin1String(" | ")).toStdString(), c.entradas.join(QLatin1String(" | ")).toStdString());
  }
}

// Unlike the walk above, this puts no substitutes in the factory, so the forms created are the
// registered ones. The fixture still answers the password prompt and the identification.
TEST_F(MenuComandos, EveryShownMenuOpensOrSaysItIsNotAvailableYet) {
  // The real registrations: what exists opens, what does not says so.
  const QString titulo = frmmenu().TituloAplicacao();
  const struct {
    const char* onde;
    // The class that must either be shown or be named in the refusal. Several places may lead to
    // the same one, as PnlVenda and PnlPdv do with TfrmPDV.
    const char* classe;
  } casos[] = {
      {"pnCadastros|Dados Empresa", "TfrmConfiguracaoEmpresa"},
      {"SubMCadEntidades|Cidades", "TfrmConsCidade"},
      {"SubMCadEntidades|Bairros", "TfrmConsBairro"},
      {"SubMCadFinanceiro|Formas de Pagamento", "TfrmConsFormaPgto"},
      {"SumMCadPessoas|Terceiros", "TfrmConsultaUsuariosTerceiros"},
      {"SumMCadPessoas|Fornecedores", "TfrmConsFornecedor"},
      {"SumMCadPessoas|Clientes", "TfrmConsCliente"},
      {"SumMCadPessoas|Usuários", "TfrmConsultaUsuarios"},
      {"SubMCadastros|Categorias", "TfrmConsCategoria"},
      {"SubMCadastros|Produtos", "TfrmConsultarProdutos"},
      {"icone|ImgUpdate", "TfrmOpcaoAtualizacao"},
      {"icone|ImgConfig", "TfrmConfiguracao"},
      {"legenda|PnlVenda", "TfrmPDV"},
      {"legenda|PnlMesa", "TfrmMesa"},
      {"legenda|PnlDelivery", "TfrmControleDelivery"},
      {"legenda|PnlPdv", "TfrmPDV"},
      {"legenda|PnlNfe", "TfrmNFe"},
      {"legenda|PnlNfce", "TfrmConsVendaSAT"},
      {"legenda|PnlConsulta", "TfrmRelatorioHistoricoVendasCliente"},
  };
  // The delivery panel refuses a user without its right.
  conn().exec(QStringLiteral("update usuarios set b_acesso_venda_delivery = true where usu_001 = 10"));
  // The company data screen through the hook the program installs.
  InstalarKestrova(janela.get());
  // The installation just before may replace the hooks that the fixture had set, so the one that
  // ends the program is written down again before a menu runs. The company data hook is left as
  // installed, because its real screen is what the first row looks for.
  frmmenu().ganchos().Encerrar = [this](int codigo) { efeitos << QStringLiteral("encerrar:%1").arg(codigo); };
  // Takes over from the fixture's general handler. Real forms are identified by the class name in
  // their meta-object instead of the object name that the substitutes were given. Returning 0, the
  // value of QDialog::Rejected, leaves the screen without confirming it.
  modal->setHandler([this](QDialog& f) {
    efeitos << QStringLiteral("modal:") + QLatin1String(f.metaObject()->className());
    return 0;
  });
  for (const auto& c : casos) {
    SCOPED_TRACE(c.onde);
    efeitos.clear();
    const QString classe = QLatin1String(c.classe);
    ASSERT_TRUE(acionar(QString::fromUtf8(c.onde)));
    // The factory itself decides which result is right, so registering a missing screen moves its
    // row to the first branch with no change here. Both branches look for one text among the
    // effects and not for an exact list, since real screens may bring others: the settings icon
    // has "modal:TfrmSenhaConfig" before "modal:TfrmConfiguracao". The refusal is expected under
    // the application's title and names the class.
    if (FormularioRegistrado(classe))
      EXPECT_TRUE(efeitos.contains(QStringLiteral("modal:") + classe)) << efeitos.join(QLatin1String("; ")).toStdString();
    else
      EXPECT_TRUE(efeitos.contains(QStringLiteral("dialogo:%1|Formulário %2 não disponível").arg(titulo, classe)))
          << efeitos.join(QLatin1String("; ")).toStdString();
  }
}

}  // namespace
