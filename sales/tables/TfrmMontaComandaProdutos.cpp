/*
 * Puts the picker's screen together and passes each click and key to two helpers it owns: the
 * product line, which searches, checks and adds products, and the pending list, which holds the
 * chosen items and the stock they took. The product line works on the same pending list and calls
 * back into the form when a product is to be added, so both typed and package additions end in
 * AdicionarLinha, which refreshes the total. Leaving hinges on one flag: confirming sets it before
 * the form closes, and any exit that finds it unset returns the stock first.
 */
#include "sales/tables/TfrmMontaComandaProdutos.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <initializer_list>

#include "platform/db/DataSet.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"

// The constructor passes this to the pending list, so it must hold the sale before the form is
// created, not merely before it is shown.
int IdVendaPedido = 0;

namespace {

const RegrasPendentes kRegrasDelivery{.numerarAposVenda = false,
                                      .moduloSaida = QStringLiteral("DELIVERY"),
                                      .moduloRetorno = QStringLiteral("CANCELAMENTO ITEM"),
                                      .observacaoRemocao = QStringLiteral("EXCLUSAO DE ITEM DA VENDA")};

// The name is plain ASCII and read as Latin-1, but the hint carries accents ("código") and must be
// read as UTF-8. The parent widget owns the box.
QLineEdit* caixa(QWidget* pai, const char* nome, const char* dica) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setPlaceholderText(QString::fromUtf8(dica));
  return e;
}

}  // namespace

// The order of creation matters. The pending list comes before the product line, which keeps
// working on it; the input boxes come before the product line, which receives their pointers; and
// the product grid comes after it, because it shows the product line's own query.
TfrmMontaComandaProdutos::TfrmMontaComandaProdutos(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Monta Pedido"));
  db::Connection* c = &frmmenu().Conexao();
  qrCategorias = std::make_shared<db::Query>(c);
  itens = std::make_unique<TItensPendentes>(IdVendaPedido, QStringLiteral("D"), kRegrasDelivery);
  // Callers that know the form only as a QDialog reach the item sets through these properties.
  // They are bare pointers to sets the form owns, so they must be read before the form is freed.
  setProperty("cdsItens", QVariant::fromValue<db::DataSet*>(itens->cdsItens.get()));
  setProperty("cdsOpcionaisItens", QVariant::fromValue<db::DataSet*>(itens->cdsOpcionaisItens.get()));

  // ----- layout: categories and products on the left, the pending items on the right
  auto* dados = new QHBoxLayout(PnlDados);
  dados->setContentsMargins(6, 6, 6, 6);
  auto* esquerda = new QVBoxLayout;
  dados->addLayout(esquerda, 3);
  edPesquisa = caixa(PnlDados, "edPesquisa", "Pesquisar produto (nome ou código de barras)");
  esquerda->addWidget(edPesquisa);
  auto* listas = new QHBoxLayout;
  esquerda->addLayout(listas, 1);
  grdCategorias = GradePedido(PnlDados, qrCategorias, QStringLiteral("grdCategorias"), {{"cat_002", "Categoria", ""}});
  grdCategorias->setStyleSheet(QStringLiteral("QTableView { background: rgb(41, 25, 55); color: white; }"));
  listas->addWidget(grdCategorias, 1);
  auto* linhaProduto = new QHBoxLayout;
  // Fills in both member pointers, which have no value until this call; the list below and the
  // product line's controls use them.
  CriarCaixasLinhaProduto(PnlDados, edQuantidade, edValorUnitario);
  edObservacao = caixa(PnlDados, "edObservacao", "Observação");
  edObservacao->setMaxLength(200);
  // The element type is spelled out because the boxes are of different classes, and a plain braced
  // list would not settle on a common pointer type.
  for (QWidget* w : std::initializer_list<QWidget*>{edQuantidade, edValorUnitario, edObservacao})
    linhaProduto->addWidget(w);
  produto = std::make_unique<TLinhaProdutoPedido>(
      TLinhaProdutoPedido::Controles{
          .dono = this, .edPesquisa = edPesquisa, .edQuantidade = edQuantidade, .edValorUnitario = edValorUnitario},
      *itens);
  // These hooks capture the form without guarding its lifetime, which works because the form owns
  // the product line.
  produto->AdicionarLinha = [this](double q, double p, const QVector<OpcionalPendente>& o) { AdicionarLinha(q, p, o); };
  produto->InserirItem = [this] { InserirItem(); };
  produto->Selecionar = [this] { grdProdutosClick(); };
  grdProdutos = GradePedido(PnlDados, produto->qrBuscaItem, QStringLiteral("grdProdutos"),
                      {{"descricao", "Produto", ""}, {"unidade", "Un.", ""}, {"valor_unit", "Valor", "###,##0.00"}});
  grdProdutos->setStyleSheet(QStringLiteral("QTableView { background: rgb(255, 102, 28); color: white; }"));
  listas->addWidget(grdProdutos, 2);
  esquerda->addLayout(linhaProduto);

  auto* direita = new QVBoxLayout;
  dados->addLayout(direita, 2);
  grdItens = GradePedido(PnlDados, itens->cdsItens, QStringLiteral("grdItens"),
                   {{"nro_item", "Item", ""},
                    {"descricao_item", "Descrição", ""},
                    {"qtdevenda", "Qtde", "0.###"},
                    {"vlrvenda", "Valor", "###,##0.00"},
                    {"valor_total", "Total", "###,##0.00"}});
  grdObs = GradePedido(PnlDados, itens->cdsItemObs, QStringLiteral("grdObs"), {{"observacao", "Observação", ""}});
  direita->addWidget(grdItens, 3);
  direita->addWidget(grdObs, 1);
  auto* acoes = new QHBoxLayout;
  direita->addLayout(acoes);
  btExcluirItem = new TBotaoPainel(QStringLiteral("Excluir"), PnlDados);
  btObsItem = new TBotaoPainel(QStringLiteral("Observação - F2"), PnlDados);
  acoes->addWidget(btExcluirItem);
  acoes->addWidget(btObsItem);
  lbTotal = new QLabel(PnlDados);
  lbTotal->setObjectName(QStringLiteral("lbTotal"));
  lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbTotal->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
  direita->addWidget(lbTotal);

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("&Confirmar Pedido"), [this] { btConfirmarClick(); });
  connect(btExcluirItem, &QPushButton::clicked, this, [this] { executar([this] { btExcluirItemClick(); }); });
  connect(btObsItem, &QPushButton::clicked, this, [this] { executar([this] { btObsItemClick(); }); });
  // textEdited fires only for what the user types, so text set by the program does not start a
  // search.
  connect(edPesquisa, &QLineEdit::textEdited, this, [this] { executar([this] { edPesquisaChange(); }); });
  grdCategorias->OnEnter = [this] { executar([this] { grdCategoriasClick(); }); };
  connect(grdCategorias, &QAbstractItemView::clicked, this, [this] { executar([this] { grdCategoriasClick(); }); });
  connect(grdProdutos, &QAbstractItemView::clicked, this, [this] { executar([this] { grdProdutosClick(); }); });
  grdProdutos->OnDblClick = [this] { executar([this] { grdProdutosDblClick(); }); };
  // These are the boxes ControlKeyDown tells apart; the filter lets the form see their keys before
  // they do.
  for (QObject* o : std::initializer_list<QObject*>{edPesquisa, edQuantidade, edValorUnitario}) o->installEventFilter(this);

  // ----- the company's active categories that have active products
  TLinhaProdutoPedido::AbrirCategorias(*qrCategorias);
  AtualizarTotal();
}

// The members are still alive here, so the pending list can do the return. The error is logged
// rather than passed on, because an exception leaving a destructor ends the program.
TfrmMontaComandaProdutos::~TfrmMontaComandaProdutos() {
  // A picker dropped without closing still gives the stock back.
  if (!saiu_) {
    try {
      Sair();
    } catch (const std::exception& e) {
      GravarLogDiario(QStringLiteral("Erro ao devolver o estoque dos itens do pedido: ") + QString::fromUtf8(e.what()),
                      1);
    }
  }
}

void TfrmMontaComandaProdutos::FormShow() {
  TfrmModelo::FormShow();
  if (!qrCategorias->IsEmpty()) {
    qrCategorias->First();
    ListarProdutosCategoria(qrCategorias->FieldByName(QStringLiteral("cat_001")).AsInteger());
  }
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    const QRect g = tela->geometry();
    resize(g.width(), g.height() - 30);
  }
  // Text that is not a number falls back to 15 category rows and 12 product rows.
  const int linhasCategorias = txt::StrToIntDef(LerGeralTexto(QStringLiteral("LINHAS_CAT"), QString()), 15);
  const int linhasProdutos = txt::StrToIntDef(LerGeralTexto(QStringLiteral("LINHAS_PROD"), QString()), 12);
  // Uses the height set by the resize above, so it must come after it. With a height of 1050 and
  // 15 rows, 1050 / 15 / 2 gives 35 pixels; with 50 rows the result would be 10, raised to 24. The
  // inner max keeps a setting of 0 from dividing by zero.
  grdCategorias->verticalHeader()->setDefaultSectionSize(std::max(24, height() / std::max(1, linhasCategorias) / 2));
  grdProdutos->verticalHeader()->setDefaultSectionSize(std::max(24, height() / std::max(1, linhasProdutos) / 2));
  edPesquisa->setFocus();
}

// Setting Key to 0 marks the key as used.
void TfrmMontaComandaProdutos::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  switch (Key) {
    case Qt::Key_F2:
      Key = 0;
      btObsItemClick();
      return;
    case Qt::Key_Escape:
      // Esc hands the order over, as "Confirmar Pedido".
      Key = 0;
      btConfirmarClick();
      return;
    default:
      TfrmModelo::FormKeyDown(Key, Shift);
  }
}

void TfrmMontaComandaProdutos::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  if (control == edPesquisa)
    edPesquisaKeyDown(Key);
  else if (control == edQuantidade || control == edValorUnitario)
    edQuantidadeKeyDown(Key);
  // A box handler that used the key has zeroed it, and the base form must not act on it a second
  // time.
  if (Key) TfrmModelo::ControlKeyDown(control, Key, Shift);
}

// ================================================================== products

void TfrmMontaComandaProdutos::ListarProdutosCategoria(int idCategoria) { produto->ListarProdutosCategoria(idCategoria); }

void TfrmMontaComandaProdutos::ListarProdutosBusca(const QString& texto) { produto->ListarProdutosBusca(texto); }

void TfrmMontaComandaProdutos::grdCategoriasClick() {
  if (!qrCategorias->Active() || qrCategorias->IsEmpty()) return;
  ListarProdutosCategoria(qrCategorias->FieldByName(QStringLiteral("cat_001")).AsInteger());
}

void TfrmMontaComandaProdutos::edPesquisaChange() { produto->PesquisaAlterada(); }

void TfrmMontaComandaProdutos::edPesquisaKeyDown(int& Key) {
  // The product line was given no grid, so it receives this callback to bring the grid's selection
  // to the query's current record.
  produto->TeclaPesquisa(Key, [this] { grdProdutos->syncToRecord(); });
}

void TfrmMontaComandaProdutos::edQuantidadeKeyDown(int& Key) {
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  InserirItem();
}

void TfrmMontaComandaProdutos::grdProdutosClick() {
  // No waiter here: the package dialogs get the highest-part flag false.
  produto->SelecionarProduto(false);
}

void TfrmMontaComandaProdutos::grdProdutosDblClick() { InserirItem(); }

void TfrmMontaComandaProdutos::InserirItem() {
  double quantidade = 0;
  double preco = 0;
  // A false result means the addition is refused: nothing is added and the focus stays put.
  // Otherwise both variables now hold the checked values.
  if (!produto->ValidarInsercao(quantidade, preco)) return;
  AdicionarLinha(quantidade, preco, {});
  edPesquisa->setFocus();
}

void TfrmMontaComandaProdutos::AdicionarLinha(double quantidade, double preco,
                                              const QVector<OpcionalPendente>& opcionais) {
  // The note is read here and cleared only afterwards, so if the addition raises, the typed text
  // is still in the box.
  const int nro = produto->AdicionarPendente(quantidade, preco, opcionais, edObservacao->text().trimmed(), 0);
  edObservacao->clear();
  AtualizarTotal();
  if (AbrirObsAutomatico()) {
    // The note dialog works on the current pending item, so the new one is made current first.
    itens->cdsItens->Locate(QStringLiteral("nro_item"), nro);
    btObsItemClick();
  }
}

// Summing moves the list's cursor, which also decides the item that removal and notes act on, so
// the current item is remembered by number and found again. Numbers start at 1, leaving 0 to mean
// an empty list. Items of 10.00 and 5.50 show 15.50.
void TfrmMontaComandaProdutos::AtualizarTotal() {
  double total = 0;
  db::MemTable& t = *itens->cdsItens;
  const int atual = t.IsEmpty() ? 0 : t.FieldByName(QStringLiteral("nro_item")).AsInteger();
  for (t.First(); !t.Eof(); t.Next()) total += t.FieldByName(QStringLiteral("valor_total")).AsFloat();
  if (atual > 0) t.Locate(QStringLiteral("nro_item"), atual);
  FTotalVenda = total;
  lbTotal->setText(QStringLiteral("Total: ") + txt::Format(QStringLiteral("%.2f"), {FTotalVenda}));
}

// ================================================================== pending items

void TfrmMontaComandaProdutos::btExcluirItemClick() {
  if (produto->ExcluirItemAtual()) AtualizarTotal();
}

void TfrmMontaComandaProdutos::btObsItemClick() { produto->ObservacaoItemAtual(); }

// ================================================================== leaving

void TfrmMontaComandaProdutos::btConfirmarClick() {
  // The stock stays out: the delivery entry now writes the items into its sale.
  finalizou_ = !itens->Vazio();
  // Must be set before Close, or done would give the stock back. With an empty list the form still
  // closes this way, but FinalizouPedido stays false and the caller has nothing to write.
  saiu_ = true;
  Tag = 1;
  Close();
}

// Only closes; the stock goes back in done, as with the window's own close button.
void TfrmMontaComandaProdutos::btCancelarClick() { Close(); }

void TfrmMontaComandaProdutos::Sair() {
  finalizou_ = false;
  itens->VoltarEstoque();
  // Only now: a return that failed (the list is kept) is tried again when the
  // picker closes once more or is freed.
  saiu_ = true;
}

// QDialog ends through here whether accepted, rejected or closed, so one check covers them all.
// The flag also keeps a later close or the destructor from returning the same stock twice.
void TfrmMontaComandaProdutos::done(int resultado) {
  if (!saiu_) dbui::ExecutarAcao([this] { Sair(); });
  TfrmModelo::done(resultado);
}
