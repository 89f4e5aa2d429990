/*
 * Edits a product in the restaurant line of business, on one tab for the general data and one for
 * the tax data. The base class supplies the record, its data sources and the common controls; this
 * class places them, adds its own and extends the base's show and button handling. Most controls
 * are bound to fields, but the printers, the product type and the commission box are not: the
 * constructor and FormShow load them, and btSalvarClick writes them back. The save first moves
 * pending input into the records, then checks, completes the missing values, stores and closes.
 */
#include "catalog/TfrmDetalheProduto.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "shell/Settings.h"

namespace {

// The two tables run in parallel: entry i of the first is the price column and entry i of the
// second the name column of the same size. The order P, M, G, GG, extra must also match the codes
// given to cbTamanhoPadrao.
const char* const kColunasTamanho[5] = {"valor_tam_p", "valor_tam_m", "valor_tam_g", "valor_tam_gg", "valor_tam_extra"};
const char* const kNomesTamanho[5] = {"tamanho_p", "tamanho_m", "tamanho_g", "tamanho_gg", "tamanho_extra"};
}  // namespace

TfrmDetalheProduto::TfrmDetalheProduto(QWidget* owner, int id_material)
    : TfrmCadastroProdutoBase(owner, RamoProduto::Restaurante, id_material) {
  setTitulo(QStringLiteral("Cadastro de Produto"));
  resize(980, 660);

  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(4, 4, 4, 4);
  pcPrincipal = new QTabWidget(PnlDados);
  auto* dados = new QWidget();
  auto* fiscal = new QWidget();
  pcPrincipal->addTab(dados, QStringLiteral("Dados cadastrais"));
  pcPrincipal->addTab(fiscal, QStringLiteral("Informações Fiscais"));
  raiz->addWidget(pcPrincipal);
  // Both pages are built before anything is loaded, because the steps below write to controls
  // created there.
  montarDados(dados);
  montarFiscal(fiscal);

  // Opening: the printer lists, then the record's printers.
  preencherImpressoras();
  if (id_material > 0 && qrDetalhe->Active() && !qrDetalhe->IsEmpty()) {
    // The first printer is stored as a position in the list, so the list must be filled first.
    // With eight entries the valid positions are 0 to 7; a stored 9 selects nothing.
    const int indice = Campo(QStringLiteral("mat_021")).AsInteger();
    cbImpressora->setCurrentIndex(indice >= 0 && indice < cbImpressora->count() ? indice : -1);
    // The second printer is stored by name, so it is looked up as text; a name that is not in the
    // list gives -1 and leaves the box without a selection.
    const QString segunda = Campo(QStringLiteral("impressao2")).AsString();
    cbImpressora2->setCurrentIndex(segunda.isEmpty() ? -1 : cbImpressora2->findText(segunda));
  }
  AtualizaComboTamamhoPadrao();

  // A null field means that the record as a whole changed, so both parts are refreshed; otherwise
  // only the part that depends on the changed field is.
  dsDetalhe->OnDataChange = [this](dbui::DataSource&, db::Field* f) {
    if (!f || f->FieldName() == QLatin1String("sit_001")) AtualizarSituacao();
    if (!f || f->FieldName() == QLatin1String("b_venda_tamanho")) atualizarTamanhos();
  };
  // Sets the initial state by hand, since the handler above was not yet attached while the record
  // was being loaded.
  ValidaBotoes();
  AtualizarSituacao();
}

void TfrmDetalheProduto::montarDados(QWidget* pagina) {
  QGridLayout* g = novaGrade(pagina);
  edFornecedor = editar(QStringLiteral("id_fornecedor"));
  edNomeFornecedor = editar(QStringLiteral("nome_fantasia"));
  // The name is for display only: it cannot be typed over and the Tab key passes it by.
  edNomeFornecedor->setReadOnly(true);
  edNomeFornecedor->setFocusPolicy(Qt::NoFocus);
  btPesquisarFornecedor = botao(QStringLiteral("..."), nullptr, [this] { btPesquisarFornecedorClick(); });
  btIncluirFornecedor = botao(QStringLiteral("Incluir fornecedor"), nullptr, [this] { btIncluirFornecedorClick(); });
  // Not bound to a field. The position itself is stored in tipo_produto (PRODUTO 0, PACOTE 1,
  // OPCIONAL 2), so reordering the items would change the meaning of stored products.
  cbTipoProduto = new QComboBox();
  cbTipoProduto->addItems({QStringLiteral("PRODUTO"), QStringLiteral("PACOTE"), QStringLiteral("OPCIONAL")});
  cbTipoProducao = new dbui::DBComboBox(dsDetalhe, QStringLiteral("tipo_producao"));
  cbTipoProducao->setItems({QStringLiteral("Próprio"), QStringLiteral("Terceiros")},
                           {QStringLiteral("P"), QStringLiteral("T")});
  edTempoProducao = editar(QStringLiteral("tempo_producao"));
  cbImpressora = new QComboBox();
  cbImpressora2 = new QComboBox();
  // The box is hidden but still in use: its value is loaded, compared with the first printer at
  // the save and written back.
  cbImpressora2->hide();
  ckAlteraValorUnitario = marcar(QStringLiteral("b_exige_alterar_preco_venda"), QStringLiteral("Altera valor unitário"));
  // The box captioned "Invisível ?" edits the column fracionado; the binding tells what is stored,
  // not the caption.
  ckInvisivel = marcar(QStringLiteral("fracionado"), QStringLiteral("Invisível ?"));
  // A plain check box without a field: FormShow sets it from calcula_comissao and btSalvarClick
  // writes it back, so a click alone does not change the record.
  ckComissao = new QCheckBox(QStringLiteral("Calcula Comissão 10%?"));
  ckControlarEstoque = marcar(QStringLiteral("controlar_estoque"), QStringLiteral("Controlar Estoque"));
  edPeso = editarNumero(QStringLiteral("peso"));
  edCustoFicha = editar(QStringLiteral("mat_006"));
  edCustoFicha->setReadOnly(true);
  edCustoFicha->setFocusPolicy(Qt::NoFocus);

  // l is the current grid row. It is raised after each band of fields, so a new band can be
  // inserted without renumbering those below.
  int l = 0;
  colocar(g, edId, QStringLiteral("ID"), l, 0);
  colocar(g, edCodigo, QStringLiteral("Código"), l, 1);
  colocar(g, edDescricao, QStringLiteral("Descrição"), l, 2, 3);
  colocar(g, ckSituacao, QString(), l, 5);
  ++l;
  colocar(g, edDiscriminacao, QStringLiteral("Discriminação"), l, 0, 2);
  colocar(g, comBotoes(cbCategoria, {btIncluirCategoria}), QStringLiteral("Categoria"), l, 2, 2);
  colocar(g, cbSetor, QStringLiteral("Setor de estoque"), l, 4, 2);
  ++l;
  colocar(g, comBotoes(edFornecedor, {btPesquisarFornecedor}), QStringLiteral("Fornecedor"), l, 0);
  colocar(g, comBotoes(edNomeFornecedor, {btIncluirFornecedor}), QStringLiteral(" "), l, 1, 2);
  colocar(g, cbTipoProduto, QStringLiteral("Tipo de Produto"), l, 3);
  colocar(g, comBotoes(cbUnidade, {btIncluirUnidade}), QStringLiteral("Unidade de medida"), l, 4, 2);
  ++l;
  colocar(g, cbTipoProducao, QStringLiteral("Tipo de produção"), l, 0);
  colocar(g, edTempoProducao, QStringLiteral("Tempo de preparo"), l, 1);
  colocar(g, comBotoes(cbImpressora, {cbImpressora2}), QStringLiteral("Impressora de produção"), l, 2, 2);
  colocar(g, edQtdeAtacado, QStringLiteral("Qtde Min Atacado"), l, 4);
  colocar(g, edPeso, QStringLiteral("Peso Porção"), l, 5);
  ++l;
  colocar(g, ckAlteraValorUnitario, QString(), l, 0);
  colocar(g, ckInvisivel, QString(), l, 1);
  colocar(g, ckComissao, QString(), l, 2);
  colocar(g, ckControlarEstoque, QString(), l, 3);
  ++l;

  QGroupBox* gbEstoque = nullptr;
  QGridLayout* e = novoGrupo(gbEstoque, QStringLiteral("Estoque"));
  colocar(e, edEstoqueMinimo, QStringLiteral("Estoque Mínimo"), 0, 0);
  colocar(e, edEstoqueMaximo, QStringLiteral("Estoque Máximo"), 1, 0);
  colocar(e, edEstoque, QStringLiteral("Estoque no Setor"), 2, 0);
  QGroupBox* gbPreco = nullptr;
  QGridLayout* p = novoGrupo(gbPreco, QStringLiteral("Composição do preço"));
  colocar(p, edCusto, QStringLiteral("Custo Total"), 0, 0);
  colocar(p, edCustoFicha, QStringLiteral("Custo Ficha"), 0, 1);
  colocar(p, edLucro, QStringLiteral("Lucro (%)"), 1, 0);
  colocar(p, edValorVenda, QStringLiteral("Valor de venda"), 1, 1);
  colocar(p, edValorPrazo, QStringLiteral("Valor a prazo"), 2, 0);
  colocar(p, edValorAtacado, QStringLiteral("Valor Atacado"), 2, 1);
  QGridLayout* t = novoGrupo(gbTamanhos, QStringLiteral("Tamanhos"));
  // Each row pairs the name of a size, held in the dsTamanho record, with this product's price for
  // it. Two data sources are therefore edited on one page, and the save has to flush both.
  for (int i = 0; i < 5; ++i) {
    edNomeTamanho[i] = editarNumero(QLatin1String(kNomesTamanho[i]), dsTamanho);
    edValorTamanho[i] = editarNumero(QLatin1String(kColunasTamanho[i]));
    t->addWidget(edNomeTamanho[i], i, 0);
    t->addWidget(edValorTamanho[i], i, 1);
  }
  cbTamanhoPadrao = new dbui::DBComboBox(dsDetalhe, QStringLiteral("tamanho_padrao"));
  colocar(t, cbTamanhoPadrao, QStringLiteral("Tamanho padrão"), 5, 0, 2);
  g->addWidget(gbBalanca, l, 0, 1, 2, Qt::AlignTop);
  g->addWidget(gbEstoque, l, 2, 1, 1, Qt::AlignTop);
  g->addWidget(gbPreco, l, 3, 1, 2, Qt::AlignTop);
  g->addWidget(gbTamanhos, l, 5, 1, 1, Qt::AlignTop);
  // l is the row of the groups here; the row after it takes the spare height and keeps the fields
  // at the top.
  g->setRowStretch(l + 1, 1);
  // Laid out to the screen: each column as wide as its fields need, the room
  // left to the description and the names.
  g->setColumnStretch(2, 1);
  g->setColumnStretch(3, 1);

  aoSair(edCodigo, [this] { edCodigoExit(); });
  // The description is tested on entering as well as on leaving, so an imported name is offered as
  // soon as the field is reached and comes back if the user empties it.
  aoEntrar(edDescricao, [this] { edDescricaoEnter(); });
  aoSair(edDescricao, [this] { edDescricaoExit(); });
}

void TfrmDetalheProduto::montarFiscal(QWidget* pagina) {
  QGridLayout* g = novaGrade(pagina);
  cbOrigem = lista(QStringLiteral("orm_codigo"), qrOrigem);
  // The four lists share the rows of qrCfop, but each is bound to its own column of the product.
  cbCfopDevolucao = lista(QStringLiteral("cfop_devolucao"), qrCfop);
  cbCfopDevolucaoOutraUf = lista(QStringLiteral("cfop_devolucao_outra_uf"), qrCfop);
  cbCfopGarantia = lista(QStringLiteral("cfop_garantia"), qrCfop);
  cbCfopGarantiaOutraUf = lista(QStringLiteral("cfop_garantia_outra_uf"), qrCfop);
  edCodigoAnp = editar(QStringLiteral("codigo_anp"));

  colocar(g, comBotoes(edNcm, {btPesquisarNcm}), QStringLiteral("NCM"), 0, 0);
  colocar(g, comBotoes(edCest, {btPesquisarCest}), QStringLiteral("CEST"), 0, 1);
  colocar(g, cbOrigem, QStringLiteral("Origem"), 0, 2, 2);
  colocar(g, cbCstIcms, QStringLiteral("CFT (CST)"), 1, 0, 2);
  colocar(g, cbCsosn, QStringLiteral("CSOSN"), 1, 2, 2);
  colocar(g, cbCstPis, QStringLiteral("CST PIS"), 2, 0, 2);
  colocar(g, cbCstCofins, QStringLiteral("CST COFINS"), 2, 2, 2);
  QGroupBox* gbAliquotas = nullptr;
  QGridLayout* a = novoGrupo(gbAliquotas, QStringLiteral("Alíquotas (%)"));
  colocar(a, edIcms, QStringLiteral("ICMS"), 0, 0);
  colocar(a, edPis, QStringLiteral("PIS"), 0, 1);
  colocar(a, edCofins, QStringLiteral("COFINS"), 0, 2);
  g->addWidget(gbAliquotas, 3, 0, 1, 4);
  colocar(g, cbCfopVenda, QStringLiteral("CFOP de Venda"), 4, 0, 2);
  colocar(g, cbCfopVendaOutraUf, QStringLiteral("CFOP de Venda fora do estado"), 4, 2, 2);
  colocar(g, cbCfopDevolucao, QStringLiteral("CFOP de Devolução"), 5, 0, 2);
  colocar(g, cbCfopDevolucaoOutraUf, QStringLiteral("CFOP de Devolução fora do estado"), 5, 2, 2);
  colocar(g, cbCfopGarantia, QStringLiteral("CFOP de Garantia"), 6, 0, 2);
  colocar(g, cbCfopGarantiaOutraUf, QStringLiteral("CFOP de Garantia fora do estado"), 6, 2, 2);
  QGroupBox* gbOutros = nullptr;
  // novoGrupo also sets gbOutros through its argument, so the group exists when the next statement
  // places it.
  colocar(novoGrupo(gbOutros, QStringLiteral("Outros")), edCodigoAnp, QStringLiteral("Código ANP"), 0, 0);
  g->addWidget(gbOutros, 7, 0, 1, 2);
  g->addWidget(comBotoes(btDefinirIsento, {btDefinirTributado, btDefinirST}), 7, 2, 1, 2, Qt::AlignBottom);
  g->setRowStretch(8, 1);
}

// Fills both boxes with the same entries, so equal positions mean equal printers; the check in
// btSalvarClick relies on this.
void TfrmDetalheProduto::preencherImpressoras() {
  QStringList entradas = {QStringLiteral("Nenhum"), QStringLiteral("Pizza"), QStringLiteral("Cozinha"),
                          QStringLiteral("Bar"), QStringLiteral("Espetos"), QStringLiteral("Outros")};
  // The six fixed names take positions 0 to 5 and the configured ones follow from 6. Empty slots
  // are skipped: with only slots 1 and 3 filled, slot 3 gets position 7, not 8. The position is
  // what mat_021 stores.
  for (int i = 1; i <= 10; ++i) {
    const QString nome = LerNomeNovaImpressora(i);
    if (!nome.isEmpty()) entradas << nome;
  }
  cbImpressora->clear();
  cbImpressora->addItems(entradas);
  cbImpressora2->clear();
  cbImpressora2->addItems(entradas);
  // addItems on an empty box selects the first entry; the reset keeps "Nenhum" from looking like a
  // choice that was made.
  cbImpressora->setCurrentIndex(-1);
  cbImpressora2->setCurrentIndex(-1);
}

void TfrmDetalheProduto::AtualizaComboTamamhoPadrao() {
  const QStringList nomes = NomesTamanhos();
  // Without names the box keeps the items it has.
  if (nomes.isEmpty()) return;
  // Names and codes are paired by position: the user sees the shop's own name for a size, and the
  // record keeps the code, such as GG for the fourth.
  cbTamanhoPadrao->setItems(nomes, {QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("G"), QStringLiteral("GG"),
                                    QStringLiteral("E")});
}

// Reads the size names again, so the default-size box follows a change in them.
void TfrmDetalheProduto::TamanhosGravados() { AtualizaComboTamamhoPadrao(); }

void TfrmDetalheProduto::atualizarTamanhos() {
  // Active is tested first because the field is only read from an open record. Hiding the group
  // does not clear the prices in it.
  const bool porTamanho = qrDetalhe->Active() && Campo(QStringLiteral("b_venda_tamanho")).AsBoolean();
  gbTamanhos->setVisible(porTamanho);
}

void TfrmDetalheProduto::ValidaBotoes() {
  TfrmCadastroProdutoBase::ValidaBotoes();
  // Ends early while the page is not yet built. The size group is created after the other controls
  // used below, so once it is set they exist too.
  if (!gbTamanhos) return;
  atualizarTamanhos();
  const bool editando = EmEdicao();
  btIncluirFornecedor->setEnabled(editando);
  btPesquisarFornecedor->setEnabled(editando);
  ckComissao->setEnabled(editando);
  cbTipoProduto->setEnabled(editando);
  cbImpressora->setEnabled(editando);
}

void TfrmDetalheProduto::AtivarDadosCadastrais() { pcPrincipal->setCurrentIndex(0); }

void TfrmDetalheProduto::FormShow() {
  // The base runs first, since the code below looks at the state of the record that it leaves.
  TfrmCadastroProdutoBase::FormShow();
  AtivarDadosCadastrais();
  if (bNovoReg) edCodigo->setFocus();
  // An empty query is accepted while a record is being edited, which is the case of a new product;
  // without a record there are no fields to read.
  if (!qrDetalhe->Active() || (qrDetalhe->IsEmpty() && !EmEdicao())) return;
  ckComissao->setChecked(Campo(QStringLiteral("calcula_comissao")).AsBoolean());
  // A null type is told apart from 0, which would select PRODUTO.
  cbTipoProduto->setCurrentIndex(Campo(QStringLiteral("tipo_produto")).IsNull()
                                     ? -1
                                     : Campo(QStringLiteral("tipo_produto")).AsInteger());
  // Defaults for a new product only. The unbound controls need both halves, the box and the field:
  // position 2 of the printer list is "Cozinha", and mat_021 receives the same 2.
  if (qrDetalhe->State() == db::DataSetState::Insert) {
    ckComissao->setChecked(true);
    Campo(QStringLiteral("calcula_comissao")).setAsBoolean(true);
    cbImpressora->setCurrentIndex(2);
    Campo(QStringLiteral("mat_021")).setAsInteger(2);
    Campo(QStringLiteral("uni_001")).setAsInteger(1);
    Campo(QStringLiteral("id_setor")).setAsInteger(1);
    // Comes after the defaults, so they do not overwrite what the import fills in.
    if (ModoImportacao) PreencherImportacao(true, true);
  }
  // Keeps the stock as it stands on opening, read after the defaults and the import have been
  // applied.
  FQuantidadeAtual = Campo(QStringLiteral("estoque")).AsFloat();
}

// ---------------------------------------------------------------- import fall-backs

void TfrmDetalheProduto::recuperarImportacao(dbui::DBEdit* edit, const QString& valor) {
  // Acts only in import mode, with a value to offer and a record that can be changed.
  if (!ModoImportacao || valor.isEmpty() || !EmEdicao()) return;
  // Text just typed may still be in the control only. It is moved to the field first; otherwise
  // the test below would find the field empty and replace the user's input.
  edit->commit();
  db::Field* f = edit->field();
  if (f && f->AsString().isEmpty()) f->setAsString(valor);
}

// If the code is left blank during an import, the imported EAN is put back; a typed code stays.
void TfrmDetalheProduto::edCodigoExit() { recuperarImportacao(edCodigo, ImpEan); }
void TfrmDetalheProduto::edDescricaoEnter() { recuperarImportacao(edDescricao, ImpNome); }
void TfrmDetalheProduto::edDescricaoExit() { recuperarImportacao(edDescricao, ImpNome); }

// ---------------------------------------------------------------- supplier

void TfrmDetalheProduto::btPesquisarFornecedorClick() { PesquisarFornecedor(this); }
void TfrmDetalheProduto::btIncluirFornecedorClick() { IncluirFornecedor(this); }

// ---------------------------------------------------------------- save

void TfrmDetalheProduto::btSalvarClick() {
  if (!EmEdicao()) return;
  // Both records receive the input still held by their controls, such as that of the focused
  // field. The checks below read the fields and would otherwise judge old values.
  dsDetalhe->UpdateRecord();
  dsTamanho->UpdateRecord();
  VerificarInicioGravacao();
  // Brings the first tab forward before setting the focus, as a field on a hidden page could not
  // show it. The checks test no result, so they depend on ui::Abort leaving the save.
  auto recusar = [this](const QString& mensagem, QWidget* foco) {
    AtivarDadosCadastrais();
    if (foco) foco->setFocus();
    ui::Informacao(mensagem);
    ui::Abort();
  };
  // Written as "not greater than 0" so that 0 and negative prices are both refused.
  if (!(Campo(QStringLiteral("mat_008")).AsFloat() > 0))
    recusar(QStringLiteral("Preço de venda á obrigatório!"), edValorVenda);
  if (cbImpressora2->currentIndex() == cbImpressora->currentIndex())
    recusar(QStringLiteral("Impressora de produção 2 não pode ser igual a impressora 1, verifique..."), nullptr);
  if (!(Campo(QStringLiteral("cat_001")).AsInteger() > 0)) recusar(QStringLiteral("Categoria é obrigatório!"), cbCategoria);

  // A missing minimum wholesale quantity is stored as 0, while a quantity already entered, 0
  // included, is left alone.
  if (Campo(QStringLiteral("qtdeatacado")).IsNull()) Campo(QStringLiteral("qtdeatacado")).setAsInteger(0);
  for (const char* c : {"descricao_cardapio", "informacoes_nutricionais"})
    Campo(QLatin1String(c)).setAsString(Campo(QLatin1String(c)).AsString());
  // Writing the field's own boolean reading back stores a definite true or false where the field
  // was null; trabalha_pacote is treated the same way.
  Campo(QStringLiteral("fracionado")).setAsBoolean(Campo(QStringLiteral("fracionado")).AsBoolean());
  Campo(QStringLiteral("calcula_comissao")).setAsBoolean(ckComissao->isChecked());
  Campo(QStringLiteral("trabalha_pacote")).setAsBoolean(Campo(QStringLiteral("trabalha_pacote")).AsBoolean());
  // The first printer is stored twice, as position and as name: choosing "Cozinha" writes 2 here
  // and "Cozinha" to impressora_producao. The constructor restores the box from the position.
  Campo(QStringLiteral("mat_021")).setAsInteger(cbImpressora->currentIndex());
  Campo(QStringLiteral("impressora_producao")).setAsString(cbImpressora->currentText());
  // Without a selection an empty name is written, which the constructor reads back as no second
  // printer.
  Campo(QStringLiteral("impressao2")).setAsString(cbImpressora2->currentIndex() >= 0 ? cbImpressora2->currentText()
                                                                                      : QString());
  Campo(QStringLiteral("tipo_produto")).setAsInteger(cbTipoProduto->currentIndex());
  // A stored cost of at least 0,01; a default, so the sale price stays as typed.
  if (!(Campo(QStringLiteral("mat_012")).AsFloat() > 0)) AtribuirSemRegras(QStringLiteral("mat_012"), 0.01);

  // The form closes only after the record is stored; an exception thrown by Gravar skips the
  // closing.
  Gravar();
  FecharGravado();
}
