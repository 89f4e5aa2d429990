/*
 * Runs the order window of one sale: products picked on the left become pending lines in memory,
 * and a confirmation stores them in the sale in one transaction and then prints for production.
 * Pending lines live in itens, which produto fills through callbacks to this form; stored lines
 * and totals are reread from the database after changes and on a timer. FormShow must run before
 * the waiter and guide boxes are usable. Closing gives back the stock held by unconfirmed lines
 * and saves the guide, with saiu_ recording that this succeeded. The action bar opens other
 * dialogs by class name and passes values to and from them as properties.
 */
#include "sales/tables/TfrmMontarItensMesa.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <initializer_list>

#include "platform/app/Clock.h"
#include "platform/devices/Balanca.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "printing/MenuImpressao.h"
#include "sales/entry/CodigoPDV.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "sales/tables/AcoesMesa.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/entry/ProdutosTouch.h"
#include "sales/tables/PreConta.h"
#include "shell/Cancelamento.h"
#include "shell/Comissao.h"
#include "shell/DailyLog.h"
#include "shell/Estoque.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/CondicaoBusca.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

const QString kSemPermissao =
    QStringLiteral("Usuário não tem permissão para este processo, verifique o cadastro do usuário!");
// Period given to TmrProdutos; each tick rereads the stored items as well as the totals, so
// changes made on other terminals appear without any action here.
constexpr int kIntervaloTotais = 7000;

// Two decimals are kept even for zero, and thousands are grouped, so 1234.5 shows with a separator
// after the 1 and ends in 50.
QString moeda(double v) { return txt::FormatFloat(QStringLiteral("###,##0.00"), v); }

// The warning is already shown when this returns false, so callers just return without a message
// of their own.
bool exigirDireito(const QString& campo) {
  if (VerificaPermissao(campo)) return true;
  ui::Aviso(kSemPermissao);
  return false;
}

// A column name cannot be bound as a parameter, so funcao goes into the SQL text itself. Pass only
// a fixed literal from the code, as both callers do. The user id is kept as item data, which
// SelecionarGarcom and SelecionarGuia search with findData.
void preencherUsuarios(QComboBox* box, const QString& funcao) {
  box->clear();
  auto q = AbrirConsulta(QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios"
                                        " where sit_001 = 4 and %1 = true order by usu_002")
                             .arg(funcao),
                         {});
  for (q->First(); !q->Eof(); q->Next())
    box->addItem(q->FieldByName(QStringLiteral("nome")).AsString(), q->FieldByName(QStringLiteral("id_usuario")).AsInteger());
  // Qt selects the first item added to an empty box. Without this reset the first user by name
  // would count as chosen and be recorded without anyone picking them.
  box->setCurrentIndex(-1);
}

// The columns of the two item lists.
constexpr std::initializer_list<std::array<const char*, 3>> kColunasItens = {
    {"nro_item", "Item", ""},          {"descricao_item", "Descrição", ""}, {"qtdevenda", "Qtde", "0.###"},
    {"vlrvenda", "Valor", "###,##0.00"}, {"valor_total", "Total", "###,##0.00"}};

}  // namespace

// ================================================================== construction

TfrmMontarItensMesa::TfrmMontarItensMesa(QWidget* owner, const ArgumentosMontarItensMesa& a)
    : TfrmModelo(owner),
      FMesaPK(a.FMesaPK),
      nroMesa(a.nroMesa),
      FIdVenda(a.FIdVenda),
      FTipoTela(a.FTipoTela),
      FGuiaId(a.FGuiaId),
      Status(a.Status),
      FIdUltimoGarcom(a.FIdUltimoGarcom),
      hospede(a.hospede) {
  // The order of this constructor matters: the queries and the pending list come first because the
  // grids are built on them, then the controls, and produto last because it receives both.
  setCaption(QStringLiteral("Detalhe Mesa"));
  db::Connection* c = &frmmenu().Conexao();
  qrCategorias = std::make_shared<db::Query>(c);
  qrItensPedido = std::make_shared<db::Query>(c);
  qrBuscaItem = std::make_shared<db::Query>(c);
  // Created before the grids, since grdNovosItens and grdObsNovos display datasets that belong to
  // this object.
  itens = std::make_unique<TItensPendentes>(FIdVenda, QStringLiteral("M"));
  // Holds only the notes of the stored items, for display. AbrirItensPedido empties and refills it
  // on every reload, so nothing written here survives.
  cdsObsPedido = std::make_shared<db::MemTable>();
  cdsObsPedido->addField(QStringLiteral("nro_item"), db::FieldType::Integer);
  cdsObsPedido->addField(QStringLiteral("observacao"), db::FieldType::String, 200);
  cdsObsPedido->CreateDataSet();
  cdsObsPedido->setIndexFieldNames(QStringLiteral("nro_item"));

  // ----- layout: products on the left, the items on the right, totals and actions below
  auto* dados = new QHBoxLayout(PnlDados);
  dados->setContentsMargins(6, 6, 6, 6);
  auto* esquerda = new QVBoxLayout;
  // Kept as a member because btPagarClick uses the geometry of this layout to place the payment
  // dialog.
  pnEsquerda = esquerda;
  dados->addLayout(esquerda, 3);
  edPesquisa = new QLineEdit(PnlDados);
  edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
  edPesquisa->setPlaceholderText(QStringLiteral("Pesquisar produto (nome ou código de barras)"));
  esquerda->addWidget(edPesquisa);
  auto* listas = new QHBoxLayout;
  esquerda->addLayout(listas, 1);
  grdCategorias = GradePedido(PnlDados, qrCategorias, QStringLiteral("grdCategorias"), {{"cat_002", "Categoria", ""}});
  listas->addWidget(grdCategorias, 1);
  grdProdutos = GradePedido(PnlDados, qrBuscaItem, QStringLiteral("grdProdutos"),
                      {{"descricao", "Produto", ""}, {"unidade", "Un.", ""}, {"valor_unit", "Valor", "###,##0.00"}});
  listas->addWidget(grdProdutos, 2);
  auto* linhaProduto = new QHBoxLayout;
  esquerda->addLayout(linhaProduto);
  // Creates the two boxes and fills both pointers, so it has to run before the loop that adds them
  // to the row and before produto receives them.
  CriarCaixasLinhaProduto(PnlDados, edQuantidade, edValorUnitario);
  edObservacao = new QLineEdit(PnlDados);
  edObservacao->setObjectName(QStringLiteral("edObservacao"));
  edObservacao->setPlaceholderText(QStringLiteral("Observação"));
  // Same limit as the observacao column of cdsObsPedido; change the two together.
  edObservacao->setMaxLength(200);
  edMesa = new QLineEdit(PnlDados);
  edMesa->setReadOnly(true);
  edMesa->setMaximumWidth(80);
  cbGarcom = new QComboBox(PnlDados);
  cbGarcom->setObjectName(QStringLiteral("cbGarcom"));
  btPesquisarGarcom = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  for (QWidget* w : std::initializer_list<QWidget*>{edMesa, cbGarcom, btPesquisarGarcom, edQuantidade,
                                                    edValorUnitario, edObservacao})
    linhaProduto->addWidget(w);
  // Label, box and button share one frame so that FormShow can hide the whole guide row with a
  // single call.
  pnGuia = new QFrame(PnlDados);
  auto* guia = new QHBoxLayout(pnGuia);
  guia->setContentsMargins(0, 0, 0, 0);
  guia->addWidget(new QLabel(QStringLiteral("Guia"), pnGuia));
  cbGuia = new QComboBox(pnGuia);
  cbGuia->setObjectName(QStringLiteral("cbGuia"));
  guia->addWidget(cbGuia, 1);
  btPesquisarGuia = new TBotaoPainel(QStringLiteral("Pesquisar"), pnGuia);
  guia->addWidget(btPesquisarGuia);
  esquerda->addWidget(pnGuia);

  auto* direita = new QVBoxLayout;
  dados->addLayout(direita, 2);
  pcItens = new QTabWidget(PnlDados);
  tsNovosItens = new QWidget(pcItens);
  auto* novos = new QVBoxLayout(tsNovosItens);
  // Both item grids use kColunasItens, so the pending dataset and the query in AbrirItensPedido
  // must both offer the five field names listed there.
  grdNovosItens = GradePedido(tsNovosItens, itens->cdsItens, QStringLiteral("grdNovosItens"), kColunasItens);
  grdObsNovos = GradePedido(tsNovosItens, itens->cdsItemObs, QStringLiteral("grdObsNovos"), {{"observacao", "Observação", ""}});
  novos->addWidget(grdNovosItens, 3);
  novos->addWidget(grdObsNovos, 1);
  auto* acoesNovos = new QHBoxLayout;
  novos->addLayout(acoesNovos);
  btExcluirItem = new TBotaoPainel(QStringLiteral("Excluir"), tsNovosItens);
  btObsItem = new TBotaoPainel(QStringLiteral("Observação - F2"), tsNovosItens);
  acoesNovos->addWidget(btExcluirItem);
  acoesNovos->addWidget(btObsItem);
  pcItens->addTab(tsNovosItens, QStringLiteral("Novos Itens"));
  tsItensPedido = new QWidget(pcItens);
  auto* pedido = new QVBoxLayout(tsItensPedido);
  lbItensPedido = new QLabel(QStringLiteral("Itens do Pedido"), tsItensPedido);
  pedido->addWidget(lbItensPedido);
  grdItensPedido = GradePedido(tsItensPedido, qrItensPedido, QStringLiteral("grdItensPedido"), kColunasItens);
  grdObsPedido = GradePedido(tsItensPedido, cdsObsPedido, QStringLiteral("grdObsPedido"), {{"observacao", "Observação", ""}});
  pedido->addWidget(grdItensPedido, 3);
  pedido->addWidget(grdObsPedido, 1);
  auto* acoesPedido = new QHBoxLayout;
  pedido->addLayout(acoesPedido);
  btCancelarItem = new TBotaoPainel(QStringLiteral("Cancelar Item"), tsItensPedido);
  btObsItemPedido = new TBotaoPainel(QStringLiteral("Observação"), tsItensPedido);
  acoesPedido->addWidget(btCancelarItem);
  acoesPedido->addWidget(btObsItemPedido);
  pcItens->addTab(tsItensPedido, QStringLiteral("Itens do Pedido"));
  direita->addWidget(pcItens, 1);
  auto* painelTotais = new QGridLayout;
  direita->addLayout(painelTotais);
  lbSubTotal = new QLabel(PnlDados);
  lbDesconto = new QLabel(PnlDados);
  lbComissao = new QLabel(PnlDados);
  lbTotal = new QLabel(PnlDados);
  int r = 0;
  for (auto [titulo, rotulo] : {std::pair{"Sub Total:", lbSubTotal}, std::pair{"Desconto:", lbDesconto},
                                std::pair{"Comissão:", lbComissao}, std::pair{"Total:", lbTotal}}) {
    painelTotais->addWidget(new QLabel(QString::fromUtf8(titulo), PnlDados), r, 0);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The row number advances only here, after the title and its value have both been placed in
    // the same row.
    painelTotais->addWidget(rotulo, r++, 1);
  }
  lbTotal->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));

  // ----- the action bar and the confirmation
  btCozinha = adicionarBotao(QStringLiteral("Cozinha"), [this] { btCozinhaClick(); });
  btTransfItem = adicionarBotao(QStringLiteral("Transf. Item"), [this] { btTransfItemClick(); });
  btDesconto = adicionarBotao(QStringLiteral("Desconto"), [this] { btDescontoClick(); });
  btCliente = adicionarBotao(QStringLiteral("Cliente"), [this] { btClienteClick(); });
  btParcial = adicionarBotao(QStringLiteral("Parcial"), [this] { btParcialClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btComissao = adicionarBotao(QStringLiteral("Comissão"), [this] { btComissaoClick(); });
  btConta = adicionarBotao(QStringLiteral("Conta"), [this] { btContaClick(); });
  btPagar = adicionarBotao(QStringLiteral("Pagar"), [this] { btPagarClick(); });
  btItens = adicionarBotao(QStringLiteral("Itens"), [this] { btItensClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar - F4"), [this] { btConfirmarClick(); });

  // These buttons sit inside the panels, not in the action bar, so they are wired by hand. The
  // handler runs through executar, as do the search, grid and timer events below.
  auto ligar = [this](QPushButton* b, void (TfrmMontarItensMesa::*acao)()) {
    connect(b, &QPushButton::clicked, this, [this, acao] { executar([this, acao] { (this->*acao)(); }); });
  };
  ligar(btExcluirItem, &TfrmMontarItensMesa::btExcluirItemClick);
  ligar(btObsItem, &TfrmMontarItensMesa::btObsItemClick);
  ligar(btCancelarItem, &TfrmMontarItensMesa::btCancelarItemClick);
  ligar(btObsItemPedido, &TfrmMontarItensMesa::btObsItemPedidoClick);
  ligar(btPesquisarGarcom, &TfrmMontarItensMesa::btPesquisarGarcomClick);
  ligar(btPesquisarGuia, &TfrmMontarItensMesa::btPesquisarGuiaClick);
  // textEdited fires only for typing by the user, so code that sets the text of the box does not
  // start a search through this connection.
  connect(edPesquisa, &QLineEdit::textEdited, this, [this] { executar([this] { edPesquisaChange(); }); });
  // Entering the grid lists the products of the current category too, so moving in by keyboard
  // works like a click.
  grdCategorias->OnEnter = [this] { executar([this] { grdCategoriasClick(); }); };
  connect(grdCategorias, &QAbstractItemView::clicked, this, [this] { executar([this] { grdCategoriasClick(); }); });
  connect(grdProdutos, &QAbstractItemView::clicked, this, [this] { executar([this] { grdProdutosClick(); }); });
  grdProdutos->OnDblClick = [this] { executar([this] { grdProdutosDblClick(); }); };
  // These are the same five controls that ControlKeyDown tells apart. A new box with keys of its
  // own needs an entry in both places.
  for (QObject* o : std::initializer_list<QObject*>{edPesquisa, edQuantidade, edValorUnitario, cbGarcom, cbGuia})
    o->installEventFilter(this);

  TmrProdutos = new app::TTimer(this);
  TmrProdutos->setInterval(kIntervaloTotais);
  TmrProdutos->OnTimer = [this] { executar([this] { TmrProdutosTimer(); }); };

  // ----- creation: categories, the scale, the waiters, the price box
  TLinhaProdutoPedido::AbrirCategorias(*qrCategorias);
  // produto works directly on this form's boxes, product query and pending list, so those objects
  // must exist already and stay the same ones for as long as it is used.
  produto = std::make_unique<TLinhaProdutoPedido>(
      TLinhaProdutoPedido::Controles{.dono = this, .edPesquisa = edPesquisa, .edQuantidade = edQuantidade,
                                     .edValorUnitario = edValorUnitario, .qrBuscaItem = qrBuscaItem},
      *itens);
  // The callbacks bring back to the form the steps that need its state: AdicionarLinha adds the
  // waiter and the note, and InserirItem checks that a waiter was chosen.
  produto->AdicionarLinha = [this](double q, double p, const QVector<OpcionalPendente>& o) { AdicionarLinha(q, p, o); };
  produto->InserirItem = [this] { InserirItem(); };
  produto->Selecionar = [this] { grdProdutosClick(); };
  cdsOpcNovo = produto->cdsOpcNovo;
  bUtilizaBalanca = produto->bUtilizaBalanca;
  preencherUsuarios(cbGarcom, QStringLiteral("b_funcao_garcom"));
  bAlterarValorUnitario = produto->bAlterarValorUnitario;
}

TfrmMontarItensMesa::~TfrmMontarItensMesa() {
  // A form dropped without closing still gives the stock back.
  if (!saiu_) {
    try {
      // An exception that escapes a destructor ends the program, so a failure here is logged
      // instead of passed on.
      Sair();
    } catch (const std::exception& e) {
      GravarLogDiario(QStringLiteral("Erro ao devolver o estoque dos itens em aberto: ") + QString::fromUtf8(e.what()),
                      1);
    }
  }
}

// ================================================================== showing

void TfrmMontarItensMesa::FormShow() {
  TfrmModelo::FormShow();
  // Lets Sair save the guide. In a form that was never shown the guide box is still unfilled, and
  // saving it would replace the sale's guide with NULL.
  mostrado_ = true;
  if (!qrCategorias->IsEmpty()) {
    qrCategorias->First();
    ListarProdutosCategoria(qrCategorias->FieldByName(QStringLiteral("cat_001")).AsInteger());
  }
  // The waiter demand and the price rule for fractioned items are read only when there is a table
  // number; otherwise both members keep their initial values.
  if (nroMesa > 0) {
    // A user who is a waiter enters items under their own name, so the box and its search button
    // are locked.
    if (UsuarioEhGarcom()) {
      SelecionarGarcom(Projeto.iUsuario);
      cbGarcom->setEnabled(false);
      btPesquisarGarcom->setEnabled(false);
    }
    bExigeGarcom = LerGeralBoolean(QStringLiteral("CKEXIGIRGARCOMLANCARITEM"), false);
    bFracionadoMaiorValor = LerGeralBoolean(QStringLiteral("CKFACIONADOMAIORVALORMESA"), false);
    if (FIdUltimoGarcom > 0) SelecionarGarcom(FIdUltimoGarcom);
    lbItensPedido->setText(QStringLiteral("Itens do Pedido - %1").arg(nroMesa));
  }
  // The last selection made wins. Where no waiter is demanded the box ends on the logged-in user,
  // or empty if that user is not in the list; the last waiter selected above remains only where
  // one is demanded.
  if (!bExigeGarcom) SelecionarGarcom(Projeto.iUsuario);
  const bool mesas = FTipoTela == ttMesas;
  cbGarcom->setVisible(mesas);
  btPesquisarGarcom->setVisible(mesas);
  edMesa->setText(nroMesa > 0 ? QString::number(nroMesa) : QString());
  // The stored items and totals are loaded once here, before the timer is switched on, so the
  // first view does not wait for a tick.
  AbrirItensPedido();
  pcItens->setCurrentWidget(tsItensPedido);
  AtualizarTotais();
  TmrProdutos->setEnabled(true);
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    const QRect g = tela->availableGeometry();
    // An available area of 1920 by 1040 gives a form of 1910 by 988.
    resize(g.width() - 10, g.height() - 52);
  }
  ArredondarFormulario(this);
  // Text that is not a number falls back to 15 category rows and 12 product rows.
  const int linhasCategorias = txt::StrToIntDef(LerGeralTexto(QStringLiteral("LINHAS_CAT"), QString()), 15);
  const int linhasProdutos = txt::StrToIntDef(LerGeralTexto(QStringLiteral("LINHAS_PROD"), QString()), 12);
  // Needs the height set by the resize above. Each row gets half of its share: with a height of
  // 988 and 15 rows, 988 / 15 is 65 and half of that is 32. A configured count of zero or less is
  // treated as 1, which avoids a division by zero, and no row goes below 24.
  grdCategorias->verticalHeader()->setDefaultSectionSize(std::max(24, height() / std::max(1, linhasCategorias) / 2));
  grdProdutos->verticalHeader()->setDefaultSectionSize(std::max(24, height() / std::max(1, linhasProdutos) / 2));
  // The box must be filled before SelecionarGuia, which can only select an id that is already in
  // the list.
  preencherUsuarios(cbGuia, QStringLiteral("b_guia"));
  pnGuia->setVisible(LerHabilitarGuiaMesa());
  SelecionarGuia(FGuiaId);
  edPesquisa->setFocus();
}

// Key is passed by reference, and setting it to 0 marks the key as used. This is done before the
// action, so the mark stands even if the action throws.
void TfrmMontarItensMesa::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  switch (Key) {
    case Qt::Key_F2:
      Key = 0;
      btObsItemClick();
      return;
    case Qt::Key_F4:
      Key = 0;
      btConfirmarClick();
      return;
    case Qt::Key_Escape:
      Key = 0;
      Close();
      return;
    default:
      TfrmModelo::FormKeyDown(Key, Shift);
  }
}

// Controls are told apart by pointer, and whatever is not one of the five boxes goes to the base
// class.
void TfrmMontarItensMesa::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  if (control == edPesquisa)
    edPesquisaKeyDown(Key);
  else if (control == edQuantidade)
    edQuantidadeKeyDown(Key);
  else if (control == edValorUnitario)
    edValorUnitarioKeyDown(Key);
  else if (control == cbGarcom)
    cbGarcomKeyDown(Key);
  else if (control == cbGuia)
    cbGuiaKeyDown(Key);
  else
    TfrmModelo::ControlKeyDown(control, Key, Shift);
}

// ================================================================== products

void TfrmMontarItensMesa::ListarProdutosCategoria(int idCategoria) { produto->ListarProdutosCategoria(idCategoria); }

void TfrmMontarItensMesa::ListarProdutosBusca(const QString& texto) { produto->ListarProdutosBusca(texto); }

void TfrmMontarItensMesa::grdCategoriasClick() {
  // A closed or empty query has no current record from which to read the category id.
  if (!qrCategorias->Active() || qrCategorias->IsEmpty()) return;
  pcItens->setCurrentWidget(tsNovosItens);
  ListarProdutosCategoria(qrCategorias->FieldByName(QStringLiteral("cat_001")).AsInteger());
}

void TfrmMontarItensMesa::edPesquisaChange() {
  // Surrounding spaces do not count: "ab " has two characters and leaves the tab as it is. The tab
  // changes only here; produto is told of the change at any length.
  if (edPesquisa->text().trimmed().size() >= 3) pcItens->setCurrentWidget(tsNovosItens);
  produto->PesquisaAlterada();
}

void TfrmMontarItensMesa::edPesquisaKeyDown(int& Key) {
  // Insert in the search box opens the guide search, so the guide can be chosen without the mouse.
  if (Key == Qt::Key_Insert) {
    Key = 0;
    btPesquisarGuiaClick();
    return;
  }
  // The remaining keys are handled by produto, which gets a callback to bring the grid selection
  // to the current record of the product query.
  produto->TeclaPesquisa(Key, [this] { grdProdutos->syncToRecord(); });
}

void TfrmMontarItensMesa::edQuantidadeKeyDown(int& Key) {
  // Qt reports the main Enter key and the keypad one under different codes, so both are tested.
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  InserirItem();
}

// Enter inserts the item from the price box exactly as it does from the quantity box.
void TfrmMontarItensMesa::edValorUnitarioKeyDown(int& Key) { edQuantidadeKeyDown(Key); }

void TfrmMontarItensMesa::cbGarcomKeyDown(int& Key) {
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  edQuantidade->setFocus();
}

void TfrmMontarItensMesa::cbGuiaKeyDown(int& Key) {
  if (Key == Qt::Key_Delete) {
    Key = 0;
    // With no index selected GuiaSelecionado returns 0, and the next GravarGuia stores NULL. This
    // is how a guide is removed from the sale.
    cbGuia->setCurrentIndex(-1);
    return;
  }
  cbGarcomKeyDown(Key);
}

void TfrmMontarItensMesa::grdProdutosClick() {
  // The product must be a real current record before produto is asked to select it.
  if (!qrBuscaItem->Active() || qrBuscaItem->IsEmpty()) return;
  pcItens->setCurrentWidget(tsNovosItens);
  produto->SelecionarProduto(bFracionadoMaiorValor);
}

void TfrmMontarItensMesa::grdProdutosDblClick() { InserirItem(); }

void TfrmMontarItensMesa::InserirItem() {
  double quantidade = 0;
  double preco = 0;
  // Fills quantity and price through its arguments; when it returns false they must not be used
  // and nothing is added.
  if (!produto->ValidarInsercao(quantidade, preco)) return;
  // Checked only for lines entered here. AdicionarLinha, which produto can also call directly,
  // does not repeat the test.
  if (bExigeGarcom && GarcomSelecionado() <= 0) {
    ui::Aviso(QStringLiteral("Para inserir o item, deve-se selecionar um garçom, verifique..."));
    cbGarcom->setFocus();
    return;
  }
  AdicionarLinha(quantidade, preco);
  // Focus returns to the search box so that the next product can be typed at once.
  edPesquisa->setFocus();
}

// Adds one line to the pending list, taking the note and the waiter from the boxes as they stand
// at this moment. Nothing reaches the sale until btConfirmarClick, and a later change of waiter
// does not go through this line again.
void TfrmMontarItensMesa::AdicionarLinha(double quantidade, double preco, const QVector<OpcionalPendente>& opcionais) {
  const int nro = produto->AdicionarPendente(quantidade, preco, opcionais, edObservacao->text().trimmed(),
                                             GarcomSelecionado());
  // Cleared so that the note is not carried over to the next product.
  edObservacao->clear();
  AtualizarTotais();
  if (AbrirObsAutomatico()) {
    // The note dialog works on the current line, so the cursor has to be put on the line just
    // added first.
    itens->cdsItens->Locate(QStringLiteral("nro_item"), nro);
    btObsItemClick();
  }
}

// ================================================================== pending and stored items

void TfrmMontarItensMesa::btExcluirItemClick() {
  // The totals are reread only if a line was really removed.
  if (produto->ExcluirItemAtual()) AtualizarTotais();
}

void TfrmMontarItensMesa::btObsItemClick() { produto->ObservacaoItemAtual(); }

void TfrmMontarItensMesa::AbrirItensPedido() {
  // Reloads the stored items and rebuilds their notes. The cursor ends on the first record, so
  // callers that must keep the place restore it: the timer by position, the note editor by item
  // number.
  qrItensPedido->Close();
  // The left join keeps items whose material record is not found. The sit_001 filter is repeated
  // in TemItensAtivos and in the discount loop; the three must agree, or the buttons would act on
  // items that the list does not show.
  qrItensPedido->SQL.setText(QStringLiteral(
      "select vi.ite_001 as nro_item, vi.ite_002 as qtdevenda, vi.ite_003 as vlrvenda, m.mat_003 as descricao_item,"
      " vi.ite_006 as observacao, vi.ite_005 as valor_total, vi.mat_001 as id_material, vi.item_fracionado,"
      " vi.touch_pai from vendaitem vi left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
      " where vi.ven_001 = :VEN and vi.emp_001 = :EMP and vi.sit_001 not in (0, 1, 2, 3) order by vi.ite_001"));
  qrItensPedido->ParamByName(QStringLiteral("VEN")).setAsInteger(FIdVenda);
  qrItensPedido->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  qrItensPedido->Open();
  cdsObsPedido->EmptyDataSet();
  for (qrItensPedido->First(); !qrItensPedido->Eof(); qrItensPedido->Next()) {
    const QString obs = qrItensPedido->FieldByName(QStringLiteral("observacao")).AsString().trimmed();
    // Items without a note get no row, so the notes grid holds only real notes.
    if (obs.isEmpty()) continue;
    cdsObsPedido->Append();
    cdsObsPedido->FieldByName(QStringLiteral("nro_item"))
        .setAsInteger(qrItensPedido->FieldByName(QStringLiteral("nro_item")).AsInteger());
    // The prefix is for display only. Editing reads the plain text from qrItensPedido, so "OBS: "
    // is never stored back.
    cdsObsPedido->FieldByName(QStringLiteral("observacao")).setAsString(QStringLiteral("OBS: ") + obs);
    cdsObsPedido->Post();
  }
  qrItensPedido->First();
}

void TfrmMontarItensMesa::btCancelarItemClick() {
  if (!qrItensPedido->Active() || qrItensPedido->IsEmpty()) return;
  // Number and description are copied now because the query is reopened when the function ends.
  const int item = qrItensPedido->FieldByName(QStringLiteral("nro_item")).AsInteger();
  const QString descricao = qrItensPedido->FieldByName(QStringLiteral("descricao_item")).AsString();
  // Logged before the permission checks, so a refused attempt leaves a trace too.
  GravarLogDiario(txt::Format(QStringLiteral("Clicou em cancelar item %d - %s da venda "), {item, descricao}) +
                      QString::number(FIdVenda),
                  0);
  // Whatever happens, the list and the totals show the sale as it is.
  struct Depois {
    TfrmMontarItensMesa& f;
    ~Depois() {
      // This runs in a destructor, possibly while another exception is passing through, so an
      // error is logged and must not leave it.
      try {
        f.AbrirItensPedido();
        // The stored total is recalculated before AtualizarTotais reads it; in the other order the
        // labels would show the old amount until the next tick.
        ExecutarSQLParametros(QStringLiteral("select fn_calcula_total_venda(:idvenda, :idempresa)"),
                              ArrayDeVariant(f.FIdVenda, Projeto.iEmp));
        f.AtualizarTotais();
      } catch (const std::exception& e) {
        GravarLogDiario(QStringLiteral("Erro ao atualizar os itens da venda: ") + QString::fromUtf8(e.what()), 1);
      }
    }
  } depois{*this};
  if (!exigirDireito(QStringLiteral("PERMITIR_MESAS_CANCELAR_LIXEIRA"))) return;
  // The password is asked only where the setting demands it and only after the right was
  // confirmed. A refusal at either step still runs the refresh above.
  if (LerGeralBoolean(QStringLiteral("CKEXIGIRSENHACANCELAMENTOITENS"), false) && !ConfirmarSenhaUsuarioAtual()) return;
  double cancelada = 0;
  // The table is identified by its number when there is one and by its key otherwise: nroMesa 0
  // with FMesaPK 57 passes "57".
  CancelarItemVenda(item, FIdVenda, QString::number(nroMesa > 0 ? nroMesa : FMesaPK), cancelada,
                    RetornoEstoqueCancelamento::Itens);
}

void TfrmMontarItensMesa::btObsItemPedidoClick() {
  if (!qrItensPedido->Active() || qrItensPedido->IsEmpty()) return;
  const int item = qrItensPedido->FieldByName(QStringLiteral("nro_item")).AsInteger();
  QString obs = qrItensPedido->FieldByName(QStringLiteral("observacao")).AsString();
  // The text is edited in place in obs; when the editor returns false the stored note stays
  // untouched.
  if (!EditarObservacaoItem(this, obs)) return;
  ExecutarSQLParametros(QStringLiteral("UPDATE VENDAITEM SET ITE_006 = :OBS where ven_001 = :VDA and ITE_001 = :ITE"
                                       " and emp_001 = :EMP"),
                        ArrayDeVariant(obs, FIdVenda, item, Projeto.iEmp));
  AbrirItensPedido();
  // The reload left the cursor on the first record, so it is moved back to the edited item.
  qrItensPedido->Locate(QStringLiteral("nro_item"), item);
}

// ================================================================== totals

void TfrmMontarItensMesa::AtualizarTotais() {
  // One read feeds the four labels and FTotalVenda, so they agree with each other. Only the sale's
  // id is passed, not the pending list.
  totais = LerTotaisMesa(frmmenu().Conexao(), FIdVenda);
  FTotalVenda = totais.total;
  lbSubTotal->setText(moeda(totais.subTotal));
  lbDesconto->setText(moeda(totais.desconto));
  lbComissao->setText(moeda(totais.comissao));
  lbTotal->setText(moeda(totais.total));
}

void TfrmMontarItensMesa::TmrProdutosTimer() {
  // Switched off during the reload so that a slow read, or events processed meanwhile, cannot
  // start a second reload inside the first.
  TmrProdutos->setEnabled(false);
  struct Reinicio {
    app::TTimer* t;
    // The destructor restarts the timer even if a query throws; otherwise one failed read would
    // stop the refresh for the rest of the visit.
    ~Reinicio() { t->setEnabled(true); }
  } reinicio{TmrProdutos};
  const int atual = qrItensPedido->Active() ? qrItensPedido->RecNo() : 0;
  AbrirItensPedido();
  // Keeps the position, not the item. With the cursor on row 9 and only 7 rows left after the
  // reload, it goes to row 7.
  if (atual > 0 && !qrItensPedido->IsEmpty()) qrItensPedido->setRecNo(std::min(atual, qrItensPedido->RecordCount()));
  AtualizarTotais();
}

// ================================================================== waiter and guide

int TfrmMontarItensMesa::GarcomSelecionado() const {
  // An empty selection is reported as 0, which callers treat as nobody chosen.
  return cbGarcom->currentIndex() < 0 ? 0 : cbGarcom->currentData().toInt();
}

int TfrmMontarItensMesa::GuiaSelecionado() const {
  return cbGuia->currentIndex() < 0 ? 0 : cbGuia->currentData().toInt();
}

// findData returns -1 for an id that is not in the list, so an unknown user clears the box instead
// of leaving the previous one selected.
void TfrmMontarItensMesa::SelecionarGarcom(int idUsuario) { cbGarcom->setCurrentIndex(cbGarcom->findData(idUsuario)); }

void TfrmMontarItensMesa::SelecionarGuia(int idUsuario) { cbGuia->setCurrentIndex(cbGuia->findData(idUsuario)); }

namespace {

// The generic search over the active users of a role; 0 when nothing was chosen.
int buscarUsuario(QWidget* dono, const QString& filtro, const QString& titulo, bool guia) {
  TfrmBuscaRegistro f(dono, QStringLiteral("select usu_001 as id_usuario, usu_002 from usuarios"), {0, 1},
                      {QStringLiteral("ID"), titulo}, 0, 1, filtro, 0, 0);
  f.ConsultaGarcom = !guia;
  f.ConsultaGuia = guia;
  ExibirModal(f);
  // A Tag of 1 means that a row was chosen; after any other way of closing, the return value is
  // ignored.
  return f.Tag == 1 ? f.valor_retorno.toInt() : 0;
}

}  // namespace

void TfrmMontarItensMesa::btPesquisarGarcomClick() {
  const int id = buscarUsuario(this, QStringLiteral(" sit_001 = 4 and b_funcao_garcom = TRUE"),
                               QStringLiteral("Entregador"), false);
  // A cancelled search keeps the waiter already selected.
  if (id > 0) SelecionarGarcom(id);
}

void TfrmMontarItensMesa::btPesquisarGuiaClick() {
  const int id = buscarUsuario(this, QStringLiteral(" sit_001 = 4 and b_guia = TRUE"), QStringLiteral("Guia"), true);
  if (id > 0) SelecionarGuia(id);
}

// Takes the connection as a parameter so that the confirmation can save the guide inside its own
// transaction. No guide is stored as NULL, not as 0.
void TfrmMontarItensMesa::GravarGuia(db::Connection& c) {
  const int guia = GuiaSelecionado();
  if (guia <= 0)
    ExecutarSQLParametros(c, QStringLiteral("UPDATE VENDA SET ID_GUIA = NULL WHERE VEN_001 = :VDA"),
                          ArrayDeVariant(FIdVenda));
  else
    ExecutarSQLParametros(c, QStringLiteral("UPDATE VENDA SET ID_GUIA = :GUI WHERE VEN_001 = :VDA"),
                          ArrayDeVariant(guia, FIdVenda));
}

// ================================================================== confirmation

void TfrmMontarItensMesa::btConfirmarClick() {
  if (itens->Vazio()) return;
  // Both flags carry the outcome out of the block below, so that messages, printing and the change
  // of Status happen only once the transaction is over.
  bool gravou = false;
  bool reabriu = false;
  {
    // The block ends the transaction before any dialog or print; otherwise the locks would be held
    // while the user reads a message, and other terminals would wait.
    db::Connection& c = frmmenu().Conexao();
    db::TransactionScope tx(c);
    // The item numbers' lock first (the order the moves take them in), then the
    // sale's row: another terminal's closing, cancellation, join or move of
    // this sale waits for this commit, or has committed and is seen here.
    BloquearTabelaChave(c, QStringLiteral("vendaitem"), FIdVenda);
    // The row lock also reads whether the sale is still on this form's table.
    int situacao = -1;
    // When the sale is not found this stays 0, which alone makes the test below fail, so nothing
    // is written.
    int naMesa = 0;
    {
      // Outside the table screen MESA is 0 and the case yields 1, so only the sale's state
      // decides. On the table screen the count is 0 once the sale has moved to another table, and
      // the confirmation is refused. The lock covers the row of venda alone.
      auto q = AbrirConsulta(
          c,
          QStringLiteral("select coalesce(v.sit_001, -1), case when :MESA > 0 then (select count(*) from mesa"
                         " where mes_001 = :MESA and emp_001 = :EMP and id_venda = :VEN) else 1 end"
                         " from venda v where v.ven_001 = :VEN and v.emp_001 = :EMP for update of v"),
          ArrayDeVariant(FTipoTela == ttMesas ? FMesaPK : 0, Projeto.iEmp, FIdVenda));
      if (!q->IsEmpty()) {
        situacao = q->Fields(0).AsInteger();
        naMesa = q->Fields(1).AsInteger();
      }
    }
    if (VendaMesaAberta(situacao) && naMesa > 0) {
      // The bill printed before this visit is taken back by the new order;
      // only an open sale goes back to 8.
      if (Status == 21 && situacao == 21) {
        // Status is the state known to this form and situacao the one just read under the lock.
        // With both at 21 the sale goes back to 8; with Status at 8 and 21 in the database it
        // keeps 21.
        ExecutarSQLParametros(c, QStringLiteral("update venda set sit_001 = 8 where ven_001 = :VEN and emp_001 = :EMP "
                                                "and sit_001 = 21"),
                              ArrayDeVariant(FIdVenda, Projeto.iEmp));
        // Only noted here. Status itself changes after the commit, so a failed transaction does
        // not leave the form with a state the database lacks.
        reabriu = true;
      }
      itens->GravarItensVenda(c, false);  // the item lock is taken above
      // Saved in the same transaction, so the new items and the guide are stored together or not
      // at all.
      GravarGuia(c);
      tx.commit();
      gravou = true;
    }
  }
  if (!gravou) {
    // Nothing was written or printed; the typed items wait in the list.
    ui::Aviso(QStringLiteral("A venda desta mesa foi fechada, cancelada ou movida em outro terminal. Os itens não "
                             "foram gravados nem impressos e continuam na lista."));
    return;
  }
  if (reabriu) Status = 8;
  // Stored: from here on the items are the sale's, whatever the print does.
  itens->Esvaziar();
  // The pending list is already empty, so a print failure cannot cause the items to be stored
  // twice or their stock to be returned on leaving. An abort raised here skips the reload below,
  // and the next timer tick shows the new items.
  ImprimirProducao();
  AbrirItensPedido();
  pcItens->setCurrentWidget(tsItensPedido);
  AtualizarTotais();
  // Comes last, when the list and the totals are already up to date. The service is optional, so
  // it is tested before the call.
  if (LerMesasLogoff() && ServicosMapa().LogOff) ServicosMapa().LogOff();
}

void TfrmMontarItensMesa::ImprimirProducao() {
  const ServicosMapaMesas& s = ServicosMapa();
  try {
    // The question is asked only if the setting wants it; without the setting the slips are
    // printed straight away.
    if (!LerPerguntaImprimirProd() || Pergunta(QStringLiteral("Deseja imprimir as vias de PRODUÇÃO?"))) {
      if (s.ImprimirProducao)
        s.ImprimirProducao(FIdVenda, false);
      else
        ui::Aviso(QStringLiteral("A impressão de produção ainda não está disponível neste sistema."));
    }
    // Runs even when the user declined the production slips, because it stands outside that
    // condition.
    if (s.CicloImpressaoMobile) s.CicloImpressaoMobile();
  } catch (const ui::AbortException&) {
    // Caught ahead of the general handler so that an abort goes on to the caller and is not
    // reported as a print error.
    throw;
  } catch (const std::exception& e) {
    // The items stay stored; the print says what went wrong.
    ui::Erro(QStringLiteral("Erro na impressão de produção: ") + QString::fromUtf8(e.what()));
  }
}

// ================================================================== leaving

void TfrmMontarItensMesa::VoltarEstoqueItensEmAberto() { itens->VoltarEstoque(); }

void TfrmMontarItensMesa::Sair() {
  // The timer stops first so that no tick reloads the lists while the form is being left. The
  // stock goes back next and the guide is saved after it.
  TmrProdutos->setEnabled(false);
  VoltarEstoqueItensEmAberto();
  if (mostrado_) GravarGuia(frmmenu().Conexao());
  // Only now: a return that failed (the list is kept) is tried again when the
  // form closes once more or is freed.
  saiu_ = true;
}

void TfrmMontarItensMesa::done(int resultado) {
  // Accepting or rejecting a dialog ends in done, so the leaving work is placed here. The flag
  // keeps a second close, or the destructor, from returning the same stock twice.
  if (!saiu_) dbui::ExecutarAcao([this] { Sair(); });
  TfrmModelo::done(resultado);
}

// ================================================================== the action bar

void TfrmMontarItensMesa::indisponivel(const QString& funcao) {
  ui::Aviso(funcao + QStringLiteral(" ainda não está disponível neste sistema."));
}

// Returns null after telling the user that the function is unavailable, so callers only test the
// pointer and leave. The dialog has this form as its parent but belongs to the returned pointer;
// Qt detaches a child when it is deleted, so it is not freed twice.
std::unique_ptr<QDialog> TfrmMontarItensMesa::criarAcao(const QString& classe, const QString& funcao,
                                                        const QVariantList& args) {
  if (!FormularioRegistrado(classe)) {
    indisponivel(funcao);
    return nullptr;
  }
  return CriarFormulario(classe, this, args);
}

bool TfrmMontarItensMesa::TemItensAtivos() const {
  int achou = 0;
  // Only the presence of a row matters, so one is enough and its value is not used. Pending lines
  // do not count, since only vendaitem is read.
  return BuscarInteiro(achou,
                       QStringLiteral("select 1 from vendaitem where ven_001 = :VEN and emp_001 = :EMP"
                                      " and sit_001 not in (0, 1, 2, 3) limit 1"),
                       ArrayDeVariant(FIdVenda, Projeto.iEmp));
}

// Takes the sale as a parameter because a transfer changes two sales and the destination needs its
// total recalculated as well.
void TfrmMontarItensMesa::RecalcularVenda(int idVenda) {
  ExecutarSQLParametros(QStringLiteral("select fn_calcula_total_venda(:idvenda, :idempresa)"),
                        ArrayDeVariant(idVenda, Projeto.iEmp));
}

void TfrmMontarItensMesa::btCozinhaClick() {
  // Reprinting is done by the host that opened this form; without a host there is nobody to ask.
  if (!hospede) {
    indisponivel(QStringLiteral("A reimpressão para a cozinha"));
    return;
  }
  hospede->ReimprimirProducao(FIdVenda);
}

void TfrmMontarItensMesa::btTransfItemClick() {
  if (!exigirDireito(QStringLiteral("b_permite_transferencia_item"))) return;
  if (!TemItensAtivos()) {
    ui::Aviso(QStringLiteral("Venda sem itens!"));
    return;
  }
  const QString classe = QStringLiteral("TfrmTransferenciaitem");
  // Tested here instead of through criarAcao because the sale must be marked busy before the
  // dialog is created, and should not be marked at all when the dialog does not exist.
  if (!FormularioRegistrado(classe)) {
    indisponivel(QStringLiteral("A transferência de itens"));
    return;
  }
  int destino = 0;
  {
    // The mark is set before its guard is declared, so if this update fails there is nothing to
    // undo.
    ExecutarSQLParametros(QStringLiteral("UPDATE VENDA SET OCUPADO = TRUE WHERE VEN_001 = :VEN AND EMP_001 = :EMP"),
                          ArrayDeVariant(FIdVenda, Projeto.iEmp));
    // The busy mark goes when the dialog closes, however it closes.
    struct Livre {
      int venda;
      ~Livre() {
        try {
          ExecutarSQLParametros(QStringLiteral("UPDATE VENDA SET OCUPADO = FALSE WHERE VEN_001 = :VEN AND EMP_001 = :EMP"),
                                ArrayDeVariant(venda, Projeto.iEmp));
        } catch (const std::exception& e) {
          GravarLogDiario(QStringLiteral("Erro ao liberar a venda ocupada: ") + QString::fromUtf8(e.what()), 1);
        }
      }
    } livre{FIdVenda};
    // Declared after the guard, so it is destroyed before it: the dialog is gone by the time the
    // busy mark is cleared.
    auto f = CriarFormulario(classe, this, {FIdVenda, FMesaPK});
    ExibirModal(*f);
    // A property that was never set reads as 0, which means no destination and skips the second
    // recalculation.
    destino = f->property("id_venda_destino").toInt();
  }
  RecalcularVenda(FIdVenda);
  // Moving items from sale 100 to sale 120 recalculates both; a destination equal to this sale is
  // not calculated twice.
  if (destino > 0 && destino != FIdVenda) RecalcularVenda(destino);
  AtualizarTotais();
  AbrirItensPedido();
}

void TfrmMontarItensMesa::btDescontoClick() {
  if (!exigirDireito(QStringLiteral("mesas_desconto"))) return;
  if (!itens->Vazio()) {
    // No is the default answer, so pressing Enter by habit does not store items.
    if (ui::Mensagem(QStringLiteral("Para conceder o desconto é preciso confirmar os itens inseridos. Deseja aplicar?"),
                     QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Question, ui::No) != ui::Yes)
      return;
    // The confirmation returns no result; an emptied pending list is the sign that it succeeded.
    btConfirmarClick();
    if (!itens->Vazio()) return;  // not confirmed: no discount on what is not stored
  }
  if (!TemItensAtivos()) {
    ui::Aviso(QStringLiteral("Para conceder desconto, tem que ter pelo menos 1 produto lançado!"));
    return;
  }
  auto f = criarAcao(QStringLiteral("TfrmDescontoTotal"), QStringLiteral("O desconto da mesa"));
  if (!f) return;
  f->setProperty("FIdVenda", FIdVenda);
  ExibirModal(*f);
  if (f->property("FLancouDesconto").toBool()) {
    const double percentual = f->property("PercentualLancado").toDouble();
    db::Connection& c = frmmenu().Conexao();
    // The shares are written in one transaction, so an error part way does not leave the discount
    // on only some of the items.
    db::TransactionScope tx(c);
    const double taxa = PercentualRateioDesconto(c);
    // Uses the same filter as the item list, so cancelled or otherwise excluded lines get no
    // share. A missing total counts as 0.
    auto q = AbrirConsulta(c,
                           QStringLiteral("select ite_001, coalesce(ite_005, 0) from vendaitem where ven_001 = :VEN"
                                          " and emp_001 = :EMP and sit_001 not in (0, 1, 2, 3) order by ite_001"),
                           ArrayDeVariant(FIdVenda, Projeto.iEmp));
    // The share is added to what the item already has: with 2.00 stored and a share of 1.50 the
    // item ends with 3.50, so successive discounts accumulate.
    for (q->First(); !q->Eof(); q->Next())
      ExecutarSQLParametros(c,
                            QStringLiteral("update vendaitem set desconto = coalesce(desconto, 0) + :desc"
                                           " where ven_001 = :idvenda and ite_001 = :item and emp_001 = :EMP"),
                            ArrayDeVariant(DescontoRateadoItem(q->Fields(1).AsFloat(), percentual, taxa), FIdVenda,
                                           q->Fields(0).AsInteger(), Projeto.iEmp));
    tx.commit();
  }
  AtualizarTotais();
}

void TfrmMontarItensMesa::btClienteClick() {
  // The sale's own CPF comes first. A blank one, even if made of spaces, becomes NULL and gives
  // way to the one in the customer's record, and then to empty text.
  auto q = AbrirConsulta(QStringLiteral("select coalesce(v.cli_001, 0), coalesce(v.nome_cliente, ''),"
                                        " coalesce(nullif(trim(v.cpf_cliente), ''), c.cli_004, '')"
                                        " from venda v left join clientes c on c.cli_001 = v.cli_001"
                                        " where v.ven_001 = :VEN and v.emp_001 = :EMP"),
                         ArrayDeVariant(FIdVenda, Projeto.iEmp));
  if (q->IsEmpty()) return;
  // The dialog expects id, CPF and name, while the query returns the name before the CPF; hence
  // the field order 0, 2, 1.
  auto f = criarAcao(QStringLiteral("TfrmPDVCliente"), QStringLiteral("A escolha do cliente da venda"),
                     {q->Fields(0).AsInteger(), q->Fields(2).AsString(), q->Fields(1).AsString()});
  if (!f) return;
  ExibirModal(*f);
  if (f->property("Tag").toInt() != 1) return;
  const int cliente = f->property("id_cliente").toInt();
  // With no registered customer CLI_001 is stored as NULL, not 0, while the typed name and CPF are
  // still saved. A sale can therefore carry a name without a customer record.
  ExecutarSQLParametros(QStringLiteral("UPDATE VENDA SET CLI_001 = :CLI, CPF_CLIENTE = :CPF, NOME_CLIENTE = :NOM"
                                       " WHERE VEN_001 = :VDA AND EMP_001 = :EMP"),
                        ArrayDeVariant(cliente > 0 ? QVariant(cliente) : QVariant(), f->property("cpf").toString(),
                                       f->property("nome_cliente").toString(), FIdVenda, Projeto.iEmp));
}

void TfrmMontarItensMesa::btParcialClick() {
  if (!exigirDireito(QStringLiteral("mesas_pgto_parcial"))) return;
  // Read again from the database because FTotalVenda may be as old as the last refresh.
  const double total = BuscarTotalVenda(FIdVenda);
  auto f = criarAcao(QStringLiteral("TfrmControleMesaPagamentoAntecipado"), QStringLiteral("O pagamento parcial"),
                     {FIdVenda, false, total, ArgumentoHospede(hospede)});
  if (!f) return;
  ExibirModal(*f);
  AtualizarTotais();
}

void TfrmMontarItensMesa::btCancelarClick() {
  // Cancelling the table also belongs to the host, so without one the function is reported as
  // unavailable.
  if (!hospede) {
    indisponivel(QStringLiteral("O cancelamento da mesa"));
    return;
  }
  // The map asks and checks the rights; the order entry closes once the sale is gone.
  if (hospede->CancelarMesa(FIdVenda)) Close();
}

void TfrmMontarItensMesa::btComissaoClick() {
  auto f = criarAcao(QStringLiteral("TfrmComissao"), QStringLiteral("A alteração da comissão"));
  if (!f) return;
  db::Connection& c = frmmenu().Conexao();
  const double subtotal = BuscarTotalVenda(c, FIdVenda);
  const double taxa = TaxaServicoMesa(c, FIdVenda);
  f->setProperty("FIdVenda", FIdVenda);
  f->setProperty("FVlrComissaoMaxima", ComissaoMaximaMesa(c, FIdVenda));
  f->setProperty("FComissao", taxa);
  // The fee is an amount, not a percentage: 100.00 of items and 10.00 of fee give 110.00 here and
  // 100.00 in FTotalSemComissao. This handler writes nothing itself; it only rereads the totals
  // afterwards.
  f->setProperty("FTotal", subtotal + taxa);
  f->setProperty("FTotalSemComissao", subtotal);
  ExibirModal(*f);
  AtualizarTotais();
}

void TfrmMontarItensMesa::btContaClick() {
  GravarLogDiario(QStringLiteral("Clicou em PRE CONTA."), 0);
  if (!TemItensAtivos()) return;
  // The state is read at this moment because another terminal may have closed or cancelled the
  // sale since the last refresh.
  if (const int situacao = SituacaoVendaMesa(FIdVenda); !VendaMesaAberta(situacao)) {
    AvisarVendaMesaEncerrada(situacao);
    return;
  }
  if (!exigirDireito(QStringLiteral("mesas_conta"))) return;
  int supervisor = 0;
  // When the setting is on, a user with the pre-closing right must identify themselves; if that
  // fails the function leaves without printing.
  if (LerGeralBoolean(QStringLiteral("CKEXIGIRSENHAPREFECHAMENTOMESA"), false) &&
      !IdentificarUsuario(QStringLiteral("b_permite_prefechamento_mesa_comanda"), supervisor))
    return;
  QString erro;
  // The amount sent as VlrTotalVenda is the table's balance, while the commission is read
  // separately.
  const PedidoPreConta pedido{.id_venda = FIdVenda,
                              .pre_visualizar = false,
                              .Conta = true,
                              .VlrComissao = BuscarValorComissaoVenda(FIdVenda),
                              .VlrTotalVenda = BuscarSaldoMesa(FIdVenda),
                              .pImpMobile = false};
  // Printing comes before marking, so a printer failure does not leave the sale recorded as having
  // its bill out.
  if (!CriarPreConta(kPreContaMesa)->ImprimeVenda(pedido, erro)) {
    // Nothing printed: the sale stays as it is.
    ui::Aviso(QStringLiteral("Não foi possível imprimir a pré-conta. Detalhes do erro:\n") + erro);
    return;
  }
  // The sale can change state between the check above and this point. The bill is then already on
  // paper, and -1 is passed because no new state was read.
  if (!MarcarContaImpressa(FIdVenda)) {
    AvisarVendaMesaEncerrada(-1);
    return;
  }
  GravarLogDiario(QStringLiteral("PRE CONTA: Enviado comando de impressão."), 0);
  // Status stays: a later confirmation in this visit does not reopen the sale.
}

void TfrmMontarItensMesa::btPagarClick() {
  int supervisor = 0;
  if (LerGeralBoolean(QStringLiteral("CKEXIGIRSENHAFECHAMENTOMESA"), false) &&
      !IdentificarUsuario(QStringLiteral("b_permite_fechamento_mesa_comanda"), supervisor))
    return;
  // Unconfirmed lines are not part of the stored sale, so payment waits until they are confirmed
  // or removed.
  if (!itens->Vazio()) {
    ui::Aviso(QStringLiteral("Necessário confirmar os itens para Pagar!"));
    return;
  }
  if (!TemItensAtivos()) {
    ui::Aviso(QStringLiteral("Esta venda não possui itens!"));
    return;
  }
  // Saved before the payment dialog opens, so the sale already has its guide when it is closed. It
  // stays saved even if the payment is given up.
  GravarGuia(frmmenu().Conexao());
  auto f = criarAcao(QStringLiteral("TfrmControleMesaFechamento"), QStringLiteral("O pagamento da mesa"),
                     {FIdVenda, false, true});
  if (!f) return;
  // Over the left area, as wide as it and 90 pixels taller.
  const QRect esquerda = pnEsquerda->geometry();
  // The geometry is relative to PnlDados, while a dialog is placed in screen coordinates, so the
  // corner has to be converted.
  const QPoint origem = PnlDados->mapToGlobal(esquerda.topLeft());
  f->resize(esquerda.width(), esquerda.height() + 90);
  // Only the horizontal position follows the left area; the dialog keeps its own vertical one.
  f->move(origem.x(), f->y());
  f->setProperty("FTotalMesa", BuscarSaldoMesa(FIdVenda));
  ExibirModal(*f);
  // The result is read before the reset below, which destroys the dialog and its properties.
  const bool fechou = f->property("Tag").toInt() == 1;
  f.reset();
  // The sale is still open, but it may have changed while the dialog was up, so both lists of
  // figures are read again.
  if (!fechou) {
    AbrirItensPedido();
    AtualizarTotais();
    return;
  }
  // The sale is closed: nothing is left to do here.
  Close();
  if (PermiteLogoffPagar() && ServicosMapa().LogOff) ServicosMapa().LogOff();
}

void TfrmMontarItensMesa::btItensClick() {
  auto f = criarAcao(QStringLiteral("TfrmItensMesas"), QStringLiteral("A lista de itens da mesa"),
                     {ArgumentoHospede(hospede)});
  if (!f) return;
  QString nome, cpf;
  // nome is declared empty, and the query turns a missing name into empty text, so a sale without
  // a customer still opens the list.
  BuscarTexto(nome, QStringLiteral("select coalesce(nome_cliente, '') from venda where ven_001 = :VEN and emp_001 = :EMP"),
              ArrayDeVariant(FIdVenda, Projeto.iEmp));
  BuscarCpfClienteVenda(FIdVenda, cpf);
  // The properties are set before the dialog is shown, since ExibirModal returns only after it has
  // closed.
  f->setProperty("Mesa", nroMesa);
  f->setProperty("FPkVenda", FIdVenda);
  f->setProperty("NomeCliente", nome);
  f->setProperty("CpfCliente", cpf);
  f->setProperty("Titulo", QStringLiteral("Itens da Mesa: ") + QString::number(nroMesa));
  // Nothing is reloaded after this dialog; the next timer tick brings in whatever changed.
  ExibirModal(*f);
}
