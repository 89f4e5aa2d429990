/*
 * Prices one product at a time from qrBuscaItem and appends it to an in-memory item list, with its
 * chosen add-ons in a second table joined by `item`. A tap or a code search leads to TocarProduto,
 * which sets price and quantity; typed and tapped quantities then pass through AlterarQuantidade,
 * and btAdicionarClick turns that state into a row through InsereItem. quantidade_, valorUnit_ and
 * valorUnitRef_ describe the loaded product and return to zero in ProdutosAbertos. buscando_ keeps
 * a reopened list from tapping a product on its own. A fractioned item arrives from its own dialog
 * as several rows sharing one group number.
 */
#include "sales/entry/TfrmVendaTouchInsercao.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <cmath>

#include "platform/devices/Balanca.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/MenuImpressao.h"
#include "sales/entry/CodigoInsercaoTouch.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/entry/LeituraBalanca.h"
#include "sales/entry/ProdutosTouch.h"
#include "sales/entry/RegrasFracionado.h"
#include "shell/Comissao.h"
#include "shell/DailyLog.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

// The literals hold accented Portuguese text, so they are decoded explicitly as UTF-8.
QString S(const char* t) { return QString::fromUtf8(t); }
QString dinheiro(double v) { return txt::FormatFloat(S("###,##0.00"), v); }

}  // namespace

TfrmVendaTouchInsercao::TfrmVendaTouchInsercao(QWidget* sender, int venda, int garcom)
    : TfrmCatalogoTouch(sender, S("Inserir Itens"), 6),
      id_venda(venda),
      id_garcom(garcom),
      cdsItensInseridos(std::make_shared<db::MemTable>()),
      cdsOpcionaisInseridos(std::make_shared<db::MemTable>()) {
  // ----- the result sets
  db::MemTable& t = *cdsItensInseridos;
  // `item` ties a row to its add-ons in cdsOpcionaisInseridos. The string widths declared here
  // (60, 50, 2 and 100) are the same limits InsereItem cuts its texts to, so change both together.
  t.addField(S("item"), db::FieldType::Integer, 0, true);
  t.addField(S("id_material"), db::FieldType::Integer);
  t.addField(S("descricao"), db::FieldType::String, 60);
  t.addField(S("quantidade"), db::FieldType::Float);
  t.addField(S("valor_unitario"), db::FieldType::Float);
  t.addField(S("valor_total"), db::FieldType::Float);
  t.addField(S("valor_acrescimo"), db::FieldType::Float);
  t.addField(S("desconto"), db::FieldType::Float);
  t.addField(S("cod_referencia"), db::FieldType::String, 50);
  t.addField(S("observacao"), db::FieldType::Memo);
  t.addField(S("cod_impressora"), db::FieldType::Integer);
  t.addField(S("b_venda_tamanho"), db::FieldType::Boolean);
  t.addField(S("tamanho"), db::FieldType::String, 2);
  t.addField(S("tamanho_descricao"), db::FieldType::String, 100);
  // Group number shared by the parts of one fractioned item; it is left unset on an ordinary row.
  t.addField(S("item_fracionado"), db::FieldType::Integer);
  t.addField(S("id_categoria"), db::FieldType::Integer);
  t.addField(S("b_exige_70pc_valor_unit"), db::FieldType::Boolean);
  t.CreateDataSet();
  db::MemTable& o = *cdsOpcionaisInseridos;
  // Repeats once for each add-on of the same row, so it is not a key here.
  o.addField(S("item"), db::FieldType::Integer);
  o.addField(S("descricao"), db::FieldType::String, 100);
  o.addField(S("id_opcional"), db::FieldType::Integer);
  o.CreateDataSet();

  // ----- controls
  auto* cabecalho = new QHBoxLayout;
  lbMesa = new QLabel(PnlDados);
  lbGarcom = new QLabel(PnlDados);
  lbProdutosLocalizados = new QLabel(PnlDados);
  cabecalho->addWidget(lbMesa);
  cabecalho->addWidget(lbGarcom);
  cabecalho->addStretch(1);
  cabecalho->addWidget(lbProdutosLocalizados);
  pnCentro->addLayout(cabecalho);
  lbProduto = new QLabel(PnlDados);
  pnCentro->addWidget(lbProduto);
  auto* qtd = new QHBoxLayout;
  edQuantidade = new TCampoValor(PnlDados, 0, txt::kMaiorValor, 3);
  edQuantidade->setObjectName(S("edQuantidade"));
  edQuantidade->installEventFilter(this);
  btMenos = new QPushButton(S("-"), PnlDados);
  btMais = new QPushButton(S("+"), PnlDados);
  btMeio = new QPushButton(S("1/2"), PnlDados);
  btTerco = new QPushButton(S("1/3"), PnlDados);
  btQuarto = new QPushButton(S("1/4"), PnlDados);
  qtd->addWidget(new QLabel(S("Quantidade"), PnlDados));
  qtd->addWidget(btMenos);
  qtd->addWidget(edQuantidade, 1);
  // The quantity buttons take no focus, so a tap on them leaves the active control alone.
  // FormKeyDown and PressionaTecla both decide what to do from that control.
  for (QPushButton* b : {btMenos, btMais, btMeio, btTerco, btQuarto}) b->setFocusPolicy(Qt::NoFocus);
  qtd->addWidget(btMais);
  qtd->addWidget(btMeio);
  qtd->addWidget(btTerco);
  qtd->addWidget(btQuarto);
  pnCentro->addLayout(qtd);
  auto* valores = new QHBoxLayout;
  lbValorUnitario = new QLabel(PnlDados);
  lbValorTotal = new QLabel(PnlDados);
  valores->addWidget(new QLabel(S("Valor Unit."), PnlDados));
  valores->addWidget(lbValorUnitario);
  valores->addWidget(new QLabel(S("Valor Total"), PnlDados));
  valores->addWidget(lbValorTotal);
  pnCentro->addLayout(valores);
  auto* acoes = new QHBoxLayout;
  btAdicionar = new QPushButton(S("Adicionar Produto"), PnlDados);
  btInserirFracionado = new QPushButton(S("Inserir Fracionado"), PnlDados);
  for (QPushButton* b : {btAdicionar, btInserirFracionado}) {
    b->setMinimumHeight(44);
    acoes->addWidget(b);
  }
  pnCentro->addLayout(acoes);

  grdItens = new dbui::DBGrid(PnlDados);
  grdItens->setDataSource(new dbui::DataSource(cdsItensInseridos, grdItens));
  auto* m = grdItens->gridModel();
  m->addColumn(S("descricao"), S("Produto"));
  m->addColumn(S("tamanho"), S("Tamanho"));
  m->addColumn(S("quantidade"), S("Qtde")).DisplayFormat = S("0.000");
  m->addColumn(S("valor_unitario"), S("Valor Unit.")).DisplayFormat = S("###,##0.00");
  m->addColumn(S("valor_acrescimo"), S("Acréscimo")).DisplayFormat = S("###,##0.00");
  m->addColumn(S("valor_total"), S("Valor Total")).DisplayFormat = S("###,##0.00");
  m->columnsChanged();
  pnDireita->addWidget(grdItens, 2);
  grdOpcionais = new dbui::DBGrid(PnlDados);
  grdOpcionais->setDataSource(new dbui::DataSource(cdsOpcionaisInseridos, grdOpcionais));
  grdOpcionais->gridModel()->addColumn(S("descricao"), S("Opcional"));
  grdOpcionais->gridModel()->columnsChanged();
  grdOpcionais->setMaximumHeight(90);
  pnDireita->addWidget(grdOpcionais);
  btExcluir = new QPushButton(S("Excluir"), PnlDados);
  pnDireita->addWidget(btExcluir);
  auto* total = new QHBoxLayout;
  lbTotalParcial = new QLabel(PnlDados);
  QFont f = lbTotalParcial->font();
  f.setPointSize(14);
  f.setBold(true);
  lbTotalParcial->setFont(f);
  total->addWidget(new QLabel(S("TOTAL PARCIAL DESTE PEDIDO"), PnlDados));
  total->addStretch(1);
  total->addWidget(lbTotalParcial);
  pnDireita->addLayout(total);
  btConfirmar = adicionarBotao(S("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(S("Cancelar"), [this] { btCancelarClick(); });

  connect(btBuscar, &QPushButton::clicked, this, [this] { executar([this] { btBuscarClick(); }); });
  connect(btMais, &QPushButton::clicked, this, [this] { executar([this] { btMaisClick(); }); });
  connect(btMenos, &QPushButton::clicked, this, [this] { executar([this] { btMenosClick(); }); });
  connect(btMeio, &QPushButton::clicked, this, [this] { executar([this] { btFracaoClick(0.5); }); });
  // The third is passed as a full double, not as 0.333: at 30.00 a unit it gives 10.00, where the
  // three decimals of the field would give 9.99.
  connect(btTerco, &QPushButton::clicked, this, [this] { executar([this] { btFracaoClick(1.0 / 3.0); }); });
  connect(btQuarto, &QPushButton::clicked, this, [this] { executar([this] { btFracaoClick(0.25); }); });
  connect(btAdicionar, &QPushButton::clicked, this, [this] { executar([this] { btAdicionarClick(); }); });
  connect(btInserirFracionado, &QPushButton::clicked, this, [this] { executar([this] { btInserirFracionadoClick(); }); });
  connect(btExcluir, &QPushButton::clicked, this, [this] { executar([this] { btExcluirClick(); }); });
  // textEdited reports typing only, not text set by the program, so a setValue elsewhere in this
  // class does not come back here as a new quantity.
  connect(edQuantidade, &QLineEdit::textEdited, this,
          [this] { executar([this] { AlterarQuantidade(edQuantidade->Value(), false); }); });

  // ----- the sale, the waiter, the settings
  auto q = NovaQuery();
  // The table is a left join, so a sale without one still returns its row, and the heading then
  // falls back to the slip number in ven_026.
  q->SQL.setText(S("select v.ven_024, v.ven_026, m.mes_002 from venda v"
                   " left join mesa m on m.mes_001 = v.ven_025 and m.emp_001 = v.emp_001"
                   " where v.ven_001 = :VEN and v.emp_001 = :EMP"));
  q->setParams({id_venda, Projeto.iEmp});
  q->Open();
  const QString tipo = q->FieldByName(S("ven_024")).AsString().trimmed();
  lbMesa->setText(tipo == QLatin1String("M") ? q->FieldByName(S("mes_002")).AsString()
                                             : S("COMANDA ") + q->FieldByName(S("ven_026")).AsString());
  QString nomeGarcom;
  BuscarTexto(nomeGarcom, S("select usu_002 from usuarios where usu_001 = :USU"), ArrayDeVariant(id_garcom));
  lbGarcom->setText(nomeGarcom);
  // Needs the sale type just read, and must come before the scale is created because it sets
  // bUtilizaBalanca.
  lerConfiguracoes(tipo);
  if (bUtilizaBalanca) {
    balanca_ = CriarBalancaConfigurada();
    // Weights come back through this callback rather than as a return value; TocarProduto starts
    // the reading and then looks at quantidade_.
    balanca_->OnLePeso = [this](double peso, const QByteArray&) { VUVeBAL1LePeso(peso); };
  }
  resize(1366, 768);  // as large as the screen lets it be
  // Nothing is loaded yet, so this blanks the product labels and disables the quantity buttons.
  mostrarProduto();
  mostrarTotal();
}

// Defined here and not in the header, where dev::Balanca is only forward declared: unique_ptr
// needs the complete type to destroy it.
TfrmVendaTouchInsercao::~TfrmVendaTouchInsercao() = default;

// The selection is queued so that it runs after the field has handled the press itself; selecting
// at once would be undone when the press places the cursor. The event still goes on to the base
// class.
bool TfrmVendaTouchInsercao::eventFilter(QObject* o, QEvent* e) {
  // A tap in the quantity field selects its text, ready to be typed over.
  if (o == edQuantidade && e->type() == QEvent::MouseButtonPress && edQuantidade->isEnabled())
    QMetaObject::invokeMethod(edQuantidade, &QLineEdit::selectAll, Qt::QueuedConnection);
  return TfrmCatalogoTouch::eventFilter(o, e);
}

// The property carries a plain pointer without ownership, so a caller must read the rows while
// something still holds the shared_ptr, normally this form.
QVariant TfrmVendaTouchInsercao::conjuntoItens() const { return ArgumentoConjunto(cdsItensInseridos.get()); }
QVariant TfrmVendaTouchInsercao::conjuntoOpcionais() const { return ArgumentoConjunto(cdsOpcionaisInseridos.get()); }

// Builds the setting names from the sale type: a table sale reads
// CKNAOPERMITIRALTERARQTDMESATOUCH, any other CKNAOPERMITIRALTERARQTDCOMANDATOUCH. The scale and
// label settings have no suffix and are shared by both types.
void TfrmVendaTouchInsercao::lerConfiguracoes(const QString& tipoVenda) {
  const QString sufixo = tipoVenda == QLatin1String("M") ? S("MESA") : S("COMANDA");
  bFracionadoMaiorValor = LerGeralBoolean(S("CKFACIONADOMAIORVALOR") + sufixo, false);
  bExigir70pc = LerGeralBoolean(S("CKEXIGIR70PCVALORUNIT") + sufixo, false);
  bFracionado70pcCategoria = LerGeralBoolean(S("CKFRACIONADO70PCCATDIFF") + sufixo, false);
  bNaoAlterarQuantidade = LerGeralBoolean(S("CKNAOPERMITIRALTERARQTD") + sufixo + S("TOUCH"), false);
  bUtilizaBalanca = LerGeralBoolean(S("CKUTILIZABALANCA"), false);
  iTimeOutBalanca = LerGeralInteiro(S("EDBALANCATIMEOUT"), 0);
  layoutEtiqueta.largura = LerGeralInteiro(S("EDBALANCALARGURACODIGOBARRAS"), 0);
  layoutEtiqueta.larguraProduto = LerGeralInteiro(S("EDBALANCALARGURACODIGOPRODUTO"), 0);
  layoutEtiqueta.digitoInicial = LerGeralInteiro(S("EDBALANCACODIGOBARRASDIGITOINICIAL"), 0);
}

void TfrmVendaTouchInsercao::FormShow() {
  TfrmCatalogoTouch::FormShow();
  edCodigo->setFocus();
}

// Enter walks the waiter through one item: the code field searches, the quantity field moves on to
// the add button, and the add button inserts and returns to the code field. Key is zeroed in those
// cases to mark it as consumed; other keys, and Enter elsewhere, go to the base class.
void TfrmVendaTouchInsercao::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    QWidget* foco = ControleAtivo();
    if (foco == edCodigo) {
      Key = 0;
      btBuscarClick();
      return;
    }
    if (foco == edQuantidade) {
      Key = 0;
      btAdicionar->setFocus();
      return;
    }
    if (foco == btAdicionar) {
      Key = 0;
      btAdicionarClick();
      edCodigo->setFocus();
      return;
    }
  }
  TfrmCatalogoTouch::FormKeyDown(Key, Shift);
}

// ----------------------------------------------------------------- the loaded product

void TfrmVendaTouchInsercao::AlterarQuantidade(double q, bool reescrever) {
  // The field can change while no product is loaded; without this guard the price test below would
  // read a row that is not there.
  if (!ProdutoCarregado()) return;
  // The exact value is kept apart from the field, which shows three decimals, and all amounts are
  // computed from it.
  quantidade_ = q;
  if (reescrever) edQuantidade->setValue(q);
  // Back to the full price first, so that a quantity raised above 0.7 again
  // costs the full price (the screens kept the raised value).
  if (bExigir70pc && qrBuscaItem->FieldByName(S("b_exige_70pc_valor_unit")).AsBoolean())
    valorUnit_ = ValorUnitarioMinimo(true, true, valorUnitRef_, valorUnitRef_, q);
  mostrarProduto();
}

// Refreshes the labels and quantity buttons from the current state, so it has to be called after
// any change to price, quantity, add-ons or the enabled state of edQuantidade.
void TfrmVendaTouchInsercao::mostrarProduto() {
  const bool carregado = ProdutoCarregado();
  lbProduto->setText(carregado ? qrBuscaItem->FieldByName(S("descricao")).AsString() : QString());
  lbValorUnitario->setText(carregado ? dinheiro(valorUnit_) : QString());
  const double q = Quantidade();
  // Same formula that btAdicionarClick stores, add-ons multiplied by the quantity included. A
  // category promotion is applied later, in InsereItem, so the total of the inserted row can be
  // lower than this label.
  lbValorTotal->setText(carregado ? dinheiro(q * valorUnit_ + q * total_opcionais) : QString());
  const bool qtdLivre = carregado && !bNaoAlterarQuantidade && edQuantidade->isEnabled();
  for (QPushButton* b : {btMais, btMenos, btMeio, btTerco, btQuarto}) b->setEnabled(qtdLivre);
}

void TfrmVendaTouchInsercao::mostrarTotal() {
  lbTotalParcial->setText(dinheiro(cdsItensInseridos->Sum(S("valor_total"))));
}

void TfrmVendaTouchInsercao::ProdutosAbertos() {
  lbProdutosLocalizados->setText(txt::Format(S("PRODUTOS LOCALIZADOS (%d)"), {qrBuscaItem->RecordCount()}));
  // Clears the previous product's values, so that its price and quantity cannot be added under a
  // row of the new list.
  valorUnit_ = valorUnitRef_ = quantidade_ = 0;
  edQuantidade->setValue(0);
  edQuantidade->setEnabled(false);
  // The first product is tapped only on a visible form, which keeps size dialogs and scale
  // readings from starting before the screen is shown. With buscando_ set, the caller decides
  // about the tap itself.
  if (isVisible() && !buscando_ && !qrBuscaItem->IsEmpty()) {
    TocarProduto();
    return;
  }
  mostrarProduto();
}

// Starts the current row of qrBuscaItem as a new product: add-ons cleared, size chosen if it is
// sold by size, quantity 1 or the weight from the scale. It may open a dialog or wait for the
// scale, so callers must check the state again afterwards.
void TfrmVendaTouchInsercao::TocarProduto() {
  DesmarcaOpcionais();
  total_opcionais = 0;
  edQuantidade->setEnabled(!bNaoAlterarQuantidade);
  double preco = qrBuscaItem->FieldByName(S("valor_unit")).AsFloat();
  if (qrBuscaItem->FieldByName(S("b_venda_tamanho")).AsBoolean()) {
    QString tamanho;
    if (EscolherTamanhoProduto(this, qrBuscaItem->FieldByName(S("id_material")).AsInteger(), tamanho)) {
      QString descricao;
      AplicarTamanhoProduto(*qrBuscaItem, tamanho, descricao, preco);
      // The chosen size is written over the row without a Post, so the labels and btAdicionarClick
      // read the new description and price from the usual fields. The row stays in edit state
      // until btAdicionarClick cancels it. If no size is chosen, the row keeps its own values.
      qrBuscaItem->Edit();
      qrBuscaItem->FieldByName(S("tamanho_padrao")).setAsString(tamanho);
      qrBuscaItem->FieldByName(S("descricao")).setAsString(descricao);
      qrBuscaItem->FieldByName(S("valor_unit")).setAsFloat(preco);
    }
  }
  // Both start at the full price of the chosen size. valorUnit_ may later be raised by the 70 %
  // rule, while valorUnitRef_ stays as the base for each recalculation.
  valorUnit_ = valorUnitRef_ = preco;
  quantidade_ = 1;
  edQuantidade->setValue(1);
  if (qrBuscaItem->FieldByName(S("b_peso_balanca")).AsBoolean() && balanca_) {
    // A weighed quantity must not be edited by hand, and mostrarProduto disables the quantity
    // buttons from this same state.
    edQuantidade->setEnabled(false);
    QString erro;
    // On success the quantity has already been set by VUVeBAL1LePeso, which is why the log can
    // take it from the field.
    if (LerBalancaUmaVez(*balanca_, iTimeOutBalanca, erro)) {
      GravarLogDiario(txt::Format(S("Leitura de balança do Produto [%s]: %s"),
                                  {qrBuscaItem->FieldByName(S("descricao")).AsString(), edQuantidade->text()}),
                      0);
    } else {
      ui::Mensagem(erro + S("\nBalancaErro"), S("Erro"), ui::Ok, ui::Icon::Error, ui::Ok);
      quantidade_ = 0;
      edQuantidade->setValue(0);
    }
    // Covers a failed reading as well as a weight that came out as zero. The quantity stays at 0,
    // which btAdicionarClick refuses, and the waiter is sent back to the code field.
    if (!(Quantidade() > 0)) {
      edObservacao->clear();
      edCodigo->clear();
      edCodigo->setFocus();
      mostrarProduto();
      return;
    }
  }
  // VUVeBAL1LePeso stores the weight directly, so this pass applies the minimum price rule to it
  // and refreshes the labels.
  AlterarQuantidade(Quantidade());
  if (edQuantidade->isEnabled()) {
    edQuantidade->setFocus();
    edQuantidade->selectAll();
  }
}

void TfrmVendaTouchInsercao::VUVeBAL1LePeso(double peso) {
  if (peso > 0) {
    const double tara = qrBuscaItem->FieldByName(S("tara_balanca")).AsFloat();
    quantidade_ = tara != 0 && peso >= tara ? peso - tara : peso;
    edQuantidade->setValue(quantidade_);
    return;
  }
  quantidade_ = 0;
  edQuantidade->setValue(0);
  ui::Mensagem(S("Não foi possível obter o peso da balança. Detalhes:\n") +
                   TextoLeituraBalanca(balanca_ ? balanca_->UltimoPesoLido() : 0),
               S("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
}

void TfrmVendaTouchInsercao::OpcionaisAlterados() {
  if (!ProdutoCarregado()) return;
  // Summed again from all tiles instead of adjusted by the last one, so selecting and deselecting
  // cannot leave a remainder.
  total_opcionais = SomaOpcionais();
  mostrarProduto();
}

// ----------------------------------------------------------------- the code field and the quantity keys

void TfrmVendaTouchInsercao::btBuscarClick() {
  const CodigoInsercaoTouch c = LerCodigoInsercao(edCodigo->text(), layoutEtiqueta);
  if (c.tipo == TipoCodigoInsercao::Invalido) {
    ui::Informacao(S("Informações inválidas!"));
    return;
  }
  // Keeps ProdutosAbertos from tapping the first product while the search opens the list; the tap
  // comes below, once the result is known not to be empty. Without the flag the size dialog or the
  // scale could start twice.
  buscando_ = true;
  AbrirProdutos(S(" and m.mat_004 like :cod_ref"), {c.codigo});
  buscando_ = false;
  if (qrBuscaItem->IsEmpty()) {
    ui::Informacao(S("Produto não encontrado!"));
    edCodigo->setFocus();
    return;
  }
  TocarProduto();
  if (!ProdutoCarregado()) return;
  const bool etiqueta = c.tipo == TipoCodigoInsercao::Etiqueta;
  double q = c.quantidade;
  // The number on a label is interpreted by the product's unit, which is known only after the
  // product has been found.
  if (etiqueta) q = QuantidadeEtiqueta(q, qrBuscaItem->FieldByName(S("unidade")).AsString());
  AlterarQuantidade(q);
  if (edQuantidade->isEnabled()) edQuantidade->setFocus();
  // A label already carries its quantity, and a locked field leaves nothing to type, so the item
  // is added without another tap.
  if (etiqueta || !edQuantidade->isEnabled()) btAdicionarClick();
}

void TfrmVendaTouchInsercao::btMaisClick() {
  if (!ProdutoCarregado() || !edQuantidade->isEnabled()) return;
  AlterarQuantidade(Quantidade() + 1);
}

// A step that would reach zero or less is ignored: 2 goes to 1 and 1.5 to 0.5, but 1 and 0.5 stay
// as they are.
void TfrmVendaTouchInsercao::btMenosClick() {
  if (!ProdutoCarregado() || !edQuantidade->isEnabled()) return;
  if (Quantidade() - 1 > 0) AlterarQuantidade(Quantidade() - 1);
}

void TfrmVendaTouchInsercao::btFracaoClick(double quantidade) {
  if (!ProdutoCarregado() || !edQuantidade->isEnabled()) return;
  AlterarQuantidade(quantidade);
}

void TfrmVendaTouchInsercao::PressionaTeclaQuantidade(const QString& tecla) {
  if (!ProdutoCarregado()) return;
  // Passes false so the text is not reformatted between two keys of the on-screen keyboard.
  if (DigitarQuantidade(*edQuantidade, tecla)) AlterarQuantidade(edQuantidade->Value(), false);
}

void TfrmVendaTouchInsercao::PressionaTecla(const QString& tecla) {
  // Tested before the active control, so this key clears the observation even while the quantity
  // field has the focus.
  if (tecla == QLatin1String("limpar")) {
    edObservacao->clear();
    return;
  }
  if (ControleAtivo() == edQuantidade) {
    PressionaTeclaQuantidade(tecla);
    return;
  }
  TfrmCatalogoTouch::PressionaTecla(tecla);
}

// ----------------------------------------------------------------- adding

void TfrmVendaTouchInsercao::InsereItem(int item, int id_material, int cod_impressora, const QString& descricao,
                                        const QString& cod_referencia, const QString& observacao,
                                        const QString& tamanho, const QString& tamanho_descricao, double quantidade,
                                        double valor_unitario, double valor_total, double valor_acrescimo,
                                        bool b_venda_tamanho, int item_fracionado, int id_categoria,
                                        bool b_exige_70pc_valor_unit) {
  // Appends one row for both ordinary and fractioned items. The caller passes the total with the
  // surcharge included; when a promotion applies to the category, that total is replaced.
  db::MemTable& t = *cdsItensInseridos;
  double desconto = 0;
  double percentual = 0;
  // The promotion splits the product's value only: the add-ons stay charged in full.
  if (DescontoPromocaoCategoria(S("M"), id_categoria, percentual)) {
    double liquido = 0;
    // The last argument is 0 because the surcharge stays out of the discount. If the net value
    // comes back as 18.00 and the surcharge is 3.00, the row total is 21.00.
    CalcularDescontoPercentualItem(desconto, liquido, percentual, quantidade, valor_unitario, 0);
    valor_total = liquido + valor_acrescimo;
  }
  t.Append();
  t.FieldByName(S("item")).setAsInteger(item);
  t.FieldByName(S("id_material")).setAsInteger(id_material);
  t.FieldByName(S("cod_impressora")).setAsInteger(cod_impressora);
  t.FieldByName(S("descricao")).setAsString(descricao.left(60));
  t.FieldByName(S("cod_referencia")).setAsString(cod_referencia.left(50));
  t.FieldByName(S("observacao")).setAsString(observacao);
  t.FieldByName(S("tamanho")).setAsString(tamanho.left(2));
  t.FieldByName(S("tamanho_descricao")).setAsString(tamanho_descricao.left(100));
  t.FieldByName(S("quantidade")).setAsFloat(quantidade);
  t.FieldByName(S("valor_unitario")).setAsFloat(valor_unitario);
  t.FieldByName(S("valor_total")).setAsFloat(valor_total);
  t.FieldByName(S("valor_acrescimo")).setAsFloat(valor_acrescimo);
  t.FieldByName(S("desconto")).setAsFloat(desconto);
  t.FieldByName(S("b_venda_tamanho")).setAsBoolean(b_venda_tamanho);
  // Written only for a real group, so the maximum taken in btInserirFracionadoClick comes from
  // fractioned rows alone.
  if (item_fracionado > 0) t.FieldByName(S("item_fracionado")).setAsInteger(item_fracionado);
  t.FieldByName(S("id_categoria")).setAsInteger(id_categoria);
  t.FieldByName(S("b_exige_70pc_valor_unit")).setAsBoolean(b_exige_70pc_valor_unit);
  t.Post();
  // Moves item_atual on to the next number, so a caller that still needs the number of this row
  // must have copied it before the call.
  renumerar();
  AvisaEsoqueMinimo(id_material, S("M"), quantidade);
}

// Takes the next number from the last row, which holds the highest one because rows are appended
// in rising order. Gaps are not closed: after deleting 2 from 1, 2, 3 the next is still 4. The
// cursor is put back so the grid keeps its current row.
void TfrmVendaTouchInsercao::renumerar() {
  db::MemTable& t = *cdsItensInseridos;
  if (t.IsEmpty()) {
    item_atual = 1;
  } else {
    const int atual = t.RecNo();
    t.Last();
    item_atual = t.FieldByName(S("item")).AsInteger() + 1;
    t.setRecNo(atual);
  }
  mostrarTotal();
}

// Copies the selected tiles under the given row number. It serves both this form's own tiles and
// those of the fractioned dialog, and leaves `tiles` at its end.
void TfrmVendaTouchInsercao::inserirOpcionais(int item, db::DataSet& tiles) {
  for (tiles.First(); !tiles.Eof(); tiles.Next()) {
    if (!tiles.FieldByName(S("flag_selecionado")).AsBoolean()) continue;
    cdsOpcionaisInseridos->Append();
    cdsOpcionaisInseridos->FieldByName(S("item")).setAsInteger(item);
    cdsOpcionaisInseridos->FieldByName(S("descricao")).setAsString(tiles.FieldByName(S("descricao")).AsString());
    cdsOpcionaisInseridos->FieldByName(S("id_opcional")).setAsInteger(tiles.FieldByName(S("id_opcional")).AsInteger());
    cdsOpcionaisInseridos->Post();
  }
}

// Checks everything before the first write, so a refused product leaves both tables untouched and
// stays loaded for correction.
void TfrmVendaTouchInsercao::btAdicionarClick() {
  if (!qrBuscaItem->Active()) return;
  if (qrBuscaItem->IsEmpty()) {
    ui::Informacao(S("Não foi selecionado nenhum item a adicionar!"));
    edCodigo->setFocus();
    return;
  }
  const int material = qrBuscaItem->FieldByName(S("id_material")).AsInteger();
  const double q = Quantidade();
  bool semEstoqueNegativo = false;
  BuscarPermissao(semEstoqueNegativo,
                  S("select coalesce(config_vende_estoque_negativo, false) from empresas where emp_001 = :EMP"),
                  ArrayDeVariant(Projeto.iEmp));
  // With the company flag on, a sale may empty the stock but not pass below zero: from a stock of
  // 2, a quantity of 2 goes through and 3 is refused.
  if (semEstoqueNegativo && EstoqueSetorMaterial(nullptr, material) - q < 0) {
    ui::Mensagem(S("Produto com estoque negativo, verifique..."), QString(), ui::Ok, ui::Icon::None, ui::Ok);
    return;
  }
  // The negated range also refuses a value that is not a number, since each comparison with it is
  // false. The lower limit is the smallest step of the three-decimal field.
  if (!(q >= 0.001 && q <= 999999)) {
    ui::Informacao(S("Quantidade inválida!"));
    edQuantidade->setFocus();
    return;
  }
  // A product whose price is zero cannot be added.
  if (!(valorUnit_ > 0 && valorUnit_ <= 99999999)) {
    ui::Informacao(S("Valor unitário inválido!"));
    return;
  }
  // Copied first because InsereItem advances item_atual, and the add-ons below must carry the
  // number of this row.
  const int item = item_atual;
  // Add-ons are charged per unit: 2 units at 10.00 with 1.50 of add-ons give a surcharge of 3.00
  // and a total of 23.00.
  const double acrescimo = q * total_opcionais;
  InsereItem(item, material, qrBuscaItem->FieldByName(S("cod_impressora")).AsInteger(),
             qrBuscaItem->FieldByName(S("descricao")).AsString(), qrBuscaItem->FieldByName(S("cod_ref")).AsString(),
             edObservacao->toPlainText(), qrBuscaItem->FieldByName(S("tamanho_padrao")).AsString(), QString(), q,
             valorUnit_, q * valorUnit_ + acrescimo, acrescimo,
             qrBuscaItem->FieldByName(S("b_venda_tamanho")).AsBoolean(), 0,
             qrBuscaItem->FieldByName(S("id_categoria")).AsInteger(),
             qrBuscaItem->FieldByName(S("b_exige_70pc_valor_unit")).AsBoolean());
  // Reads the selection marks of the tiles, so it must run before DesmarcaOpcionais clears them.
  inserirOpcionais(item, *cdsOpcional);
  // Drops the unposted size change made by TocarProduto before the query is closed.
  if (qrBuscaItem->State() != db::DataSetState::Browse) qrBuscaItem->Cancel();
  // The list shows again (the stock may have changed); no product is tapped
  // for the waiter: a weighed one would be weighed again.
  buscando_ = true;
  qrBuscaItem->Close();
  qrBuscaItem->Open();
  ProdutosAbertos();
  buscando_ = false;
  edObservacao->clear();
  edCodigo->clear();
  edCodigo->setFocus();
  DesmarcaOpcionais();
  total_opcionais = 0;
}

void TfrmVendaTouchInsercao::btInserirFracionadoClick() {
  auto f = CriarFormulario(S("TfrmVendaItemFracionadoTouch"), this, {bFracionadoMaiorValor, bFracionado70pcCategoria});
  ExibirModal(*f);
  if (f->property("Tag").toInt() != 1) return;
  db::DataSet* partes = ConjuntoDoFormulario(*f, "cdsItens");
  // Both sets are read from the dialog, so `f` has to stay alive until the loop has finished.
  db::DataSet* tiles = ConjuntoDoFormulario(*f, "cdsOpcional");
  if (!partes || partes->IsEmpty()) return;
  const double opcionais = f->property("SomaOpcionais").toDouble();
  int grupo = 1;
  {
    // The next group is one above the highest in the list, or 1 when no row has a group: with
    // groups 1 and 2 present, the new one is 3.
    const QVariant maior = cdsItensInseridos->Max(S("item_fracionado"));
    if (maior.isValid() && !maior.isNull()) grupo = maior.toInt() + 1;
  }
  const int n = partes->RecordCount();
  for (partes->First(); !partes->Eof(); partes->Next()) {
    const auto campo = [&](const char* c) -> db::Field& { return partes->FieldByName(S(c)); };
    const int item = item_atual;
    // The add-ons are charged once for the whole composition and spread over its parts: 6.00 over
    // 3 parts puts 2.00 on each row.
    const double acrescimo = opcionais / n;
    // The row total is the part's own valor_fracionado plus its share, not quantity times unit
    // value. The size code also serves as the size caption, and a part counts as sold by size when
    // that code is not empty.
    InsereItem(item, campo("id_material").AsInteger(), campo("cod_impressora").AsInteger(),
               campo("descricao").AsString(), campo("cod_ref").AsString(), campo("observacao").AsString(),
               campo("tamanho").AsString(), campo("tamanho").AsString(), campo("quantidade").AsFloat(),
               campo("valor_unit").AsFloat(), campo("valor_fracionado").AsFloat() + acrescimo, acrescimo,
               !campo("tamanho").AsString().isEmpty(), grupo, campo("id_categoria").AsInteger(),
               campo("b_70pc_valor_unit").AsBoolean());
    // The chosen add-ons are listed under each part, although their value was divided among them.
    if (tiles) inserirOpcionais(item, *tiles);
  }
}

void TfrmVendaTouchInsercao::btExcluirClick() {
  db::MemTable& t = *cdsItensInseridos;
  if (t.IsEmpty()) return;
  const int grupo = t.FieldByName(S("item_fracionado")).AsInteger();
  const QString pergunta =
      grupo > 0 ? S("Este item faz parte de uma composição (item fracionado), todos os itens serão removidos. "
                    "Deseja continuar?")
                : S("Deseja exluir o registro?");
  if (ui::Mensagem(pergunta, S("Atenção"), ui::Yes | ui::No, ui::Icon::Question, ui::No) != ui::Yes) return;
  // The numbers are collected before anything is removed, because deleting moves the cursor the
  // group is being read with.
  QVector<int> itens;
  if (grupo > 0) {
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName(S("item_fracionado")).AsInteger() == grupo) itens << t.FieldByName(S("item")).AsInteger();
  } else {
    itens << t.FieldByName(S("item")).AsInteger();
  }
  for (int item : itens) {
    db::MemTable& o = *cdsOpcionaisInseridos;
    // Delete is relied on to leave the cursor on the following row, so Next is called only when
    // nothing was removed; calling it in both cases would skip a row.
    for (o.First(); !o.Eof();) {
      if (o.FieldByName(S("item")).AsInteger() == item)
        o.Delete();
      else
        o.Next();
    }
    if (t.Locate(S("item"), item)) t.Delete();
  }
  // Needed once after the loop, to refresh both the partial total and the next number. A freed
  // last number may be used again, which is why its add-ons had to go too.
  renumerar();
}

void TfrmVendaTouchInsercao::btConfirmarClick() {
  if (cdsItensInseridos->IsEmpty()) {
    ui::Informacao(S("Nenhum item foi selecionado!"));
    return;
  }
  // Set before Close, since the caller decides from Tag whether to take the rows.
  Tag = 1;
  Close();
}

void TfrmVendaTouchInsercao::btCancelarClick() {
  Tag = 0;
  Close();
}
