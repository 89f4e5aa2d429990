/*
 * Builds a touch catalogue of category, product and add-on tiles and turns taps into moves of the
 * data cursors behind them. Categories and add-ons are loaded once by the constructor; products
 * are loaded by AbrirProdutos, which a category tap calls with its own filter. A tap first makes
 * the tapped row current and then calls a virtual method, so a derived screen reads its data from
 * qrBuscaItem or cdsOpcional. Tiles carry their row's id in the property "id", which ties buttons
 * to rows whatever the cursor position.
 */
#include "sales/entry/CatalogoTouch.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/text/Format.h"
#include "sales/entry/ProdutosTouch.h"
#include "sales/entry/SelecaoPacote.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

void limparBotoes(QVector<QPushButton*>& botoes) {
  // A button may be the one whose click is running: it goes when the event loop is back.
  for (QPushButton* b : botoes) {
    // Deletion waits for the event loop, so the old tile is hidden now; otherwise it would stay
    // visible among the new ones laid out in the same area.
    b->hide();
    b->deleteLater();
  }
  botoes.clear();
}

QPushButton* tile(const QString& texto, int id, QWidget* pai, const QString& imagem) {
  auto* b = new QPushButton(texto, pai);
  b->setProperty("id", id);
  // A tap must not take the focus from the field being typed in, because PressionaTecla sends its
  // keys to the active control.
  b->setFocusPolicy(Qt::NoFocus);
  ColocarImagemBotao(b, imagem);
  return b;
}

}  // namespace

TfrmCatalogoTouch::TfrmCatalogoTouch(QWidget* sender, const QString& caption, int categoriasVisiveis)
    : TfrmDialogoVenda(sender),
      qrCategoria(std::make_shared<db::Query>(&frmmenu().Conexao())),
      qrBuscaItem(std::make_shared<db::Query>(&frmmenu().Conexao())),
      cdsOpcional(std::make_shared<db::MemTable>()),
      categoriasVisiveis_(categoriasVisiveis) {
  setCaption(caption);
  auto* geral = new QHBoxLayout(PnlDados);
  // Categories.
  auto* esquerda = new QVBoxLayout;
  btCategoriaAnterior = new QPushButton(S("▲"), PnlDados);
  btCategoriaProxima = new QPushButton(S("▼"), PnlDados);
  sbCategorias = new QScrollArea(PnlDados);
  // The empty inner widget becomes the parent of the tiles created later; the other two scroll
  // areas are set up the same way.
  sbCategorias->setWidget(new QWidget(sbCategorias));
  sbCategorias->setFixedWidth(140);
  esquerda->addWidget(btCategoriaAnterior);
  esquerda->addWidget(sbCategorias, 1);
  esquerda->addWidget(btCategoriaProxima);
  geral->addLayout(esquerda);
  // Products, the code field, the screen's controls, the keyboard.
  auto* meio = new QVBoxLayout;
  auto* busca = new QHBoxLayout;
  edCodigo = new QLineEdit(PnlDados);
  edCodigo->setObjectName(S("edCodigo"));
  btBuscar = new QPushButton(S("Buscar"), PnlDados);
  btLimpar = new QPushButton(S("Limpar"), PnlDados);
  for (QPushButton* b : {btBuscar, btLimpar}) b->setFocusPolicy(Qt::NoFocus);
  busca->addWidget(new QLabel(S("Código"), PnlDados));
  busca->addWidget(edCodigo, 1);
  busca->addWidget(btBuscar);
  busca->addWidget(btLimpar);
  meio->addLayout(busca);
  sbProdutos = new QScrollArea(PnlDados);
  sbProdutos->setWidget(new QWidget(sbProdutos));
  meio->addWidget(sbProdutos, 3);
  pnCentro = new QVBoxLayout;
  meio->addLayout(pnCentro, 2);
  edObservacao = new QPlainTextEdit(PnlDados);
  edObservacao->setObjectName(S("edObservacao"));
  edObservacao->setMaximumHeight(56);
  meio->addWidget(new QLabel(S("Observação"), PnlDados));
  meio->addWidget(edObservacao);
  grKeyboard3 = new TTecladoTouch(PnlDados, true, true);
  meio->addWidget(grKeyboard3);
  geral->addLayout(meio, 3);
  // Add-ons.
  auto* direita = new QVBoxLayout;
  direita->addWidget(new QLabel(S("LISTA DE COMPLEMENTOS"), PnlDados));
  sbOpcionais = new QScrollArea(PnlDados);
  sbOpcionais->setWidget(new QWidget(sbOpcionais));
  direita->addWidget(sbOpcionais, 1);
  pnDireita = new QVBoxLayout;
  direita->addLayout(pnDireita, 2);
  geral->addLayout(direita, 2);

  connect(btCategoriaAnterior, &QPushButton::clicked, this, [this] { executar([this] { btCategoriaAnteriorClick(); }); });
  connect(btCategoriaProxima, &QPushButton::clicked, this, [this] { executar([this] { btCategoriaProximaClick(); }); });
  connect(btLimpar, &QPushButton::clicked, this, [this] { executar([this] { btLimparClick(); }); });
  connect(grKeyboard3, &TTecladoTouch::Pressionada, this,
          [this](const QString& t) { executar([this, t] { PressionaTecla(t); }); });

  // The fields have to be defined before CreateDataSet, and the table has to exist before
  // abrirOpcionais appends its rows.
  db::MemTable& o = *cdsOpcional;
  o.addField(S("id_opcional"), db::FieldType::Integer);
  o.addField(S("descricao"), db::FieldType::String, 100);
  o.addField(S("valor"), db::FieldType::Float);
  o.addField(S("descricao_valor"), db::FieldType::String, 130);
  o.addField(S("flag_selecionado"), db::FieldType::Boolean);
  o.CreateDataSet();
  abrirCategorias();
  abrirOpcionais();
}

// The inner join leaves out a category that has no matching product, and the categories with the
// most products come first. The buttons are added in row order, so the button at index RecNo - 1
// belongs to the current row; the page buttons depend on this.
void TfrmCatalogoTouch::abrirCategorias() {
  qrCategoria->SQL.setText(
      S("select c.cat_001 as id_categoria, c.cat_002 as descricao, coalesce(c.b_exibir_icone, false) as b_exibir_icone,"
        " c.arquivo_img, count(m.mat_001) as nro_produtos"
        " from categoria c join materiais m on m.cat_001 = c.cat_001 and m.emp_001 = c.emp_001 and m.sit_001 = 4"
        " where c.emp_001 = :EMP and c.sit_001 = 4"
        " group by c.cat_001, c.cat_002, c.b_exibir_icone, c.arquivo_img order by count(m.mat_001) desc, c.cat_002"));
  qrCategoria->ParamByName(S("EMP")).setAsInteger(Projeto.iEmp);
  qrCategoria->Open();
  limparBotoes(btCategorias);
  QVector<QWidget*> botoes;
  for (qrCategoria->First(); !qrCategoria->Eof(); qrCategoria->Next()) {
    const int id = qrCategoria->FieldByName(S("id_categoria")).AsInteger();
    const QString img = qrCategoria->FieldByName(S("b_exibir_icone")).AsBoolean()
                            ? qrCategoria->FieldByName(S("arquivo_img")).AsString()
                            : QString();
    QPushButton* b = tile(qrCategoria->FieldByName(S("descricao")).AsString(), id, sbCategorias->widget(), img);
    // The handler captures the id and not the button or the row, as the loop moves the cursor on
    // and the button may be replaced.
    connect(b, &QPushButton::clicked, this, [this, id] { executar([this, id] { CategoriaClick(id); }); });
    btCategorias.push_back(b);
    botoes.push_back(b);
  }
  // The loop ended past the last row; paging has to start from the first category.
  qrCategoria->First();
  // The tile height shares 560 pixels among the wanted number of categories, with 40 as the least:
  // 8 give 70, while 20 would give 28 and so get 40. The inner qMax keeps a count of 0 from
  // dividing by zero.
  const int altura = qMax(40, 560 / qMax(1, categoriasVisiveis_));
  DisporEmGrade(sbCategorias, botoes, 120, altura, 120, altura + 2, 0);
}

// Copies the add-ons into memory, where each row also gets a flag for its choice, then makes one
// tile per row. It neither empties cdsOpcional nor btOpcionais, so a second call would double
// both; the constructor calls it once.
void TfrmCatalogoTouch::abrirOpcionais() {
  auto q = NovaQuery();
  q->SQL.setText(S("select id_opcional, descricao, coalesce(valor, 0) as valor from opcional"
                   " where id_empresa = :EMP and id_situacao = 4 order by descricao"));
  q->ParamByName(S("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    cdsOpcional->Append();
    cdsOpcional->FieldByName(S("id_opcional")).setAsInteger(q->FieldByName(S("id_opcional")).AsInteger());
    cdsOpcional->FieldByName(S("descricao")).setAsString(q->FieldByName(S("descricao")).AsString());
    cdsOpcional->FieldByName(S("valor")).setAsFloat(q->FieldByName(S("valor")).AsFloat());
    cdsOpcional->FieldByName(S("descricao_valor"))
        .setAsString(q->FieldByName(S("descricao")).AsString() + S(" (") +
                     txt::FormatFloat(S("0.00"), q->FieldByName(S("valor")).AsFloat()) + S(")"));
    cdsOpcional->FieldByName(S("flag_selecionado")).setAsBoolean(false);
    cdsOpcional->Post();
  }
  cdsOpcional->First();
  QVector<QWidget*> botoes;
  for (cdsOpcional->First(); !cdsOpcional->Eof(); cdsOpcional->Next()) {
    const int id = cdsOpcional->FieldByName(S("id_opcional")).AsInteger();
    QPushButton* b = tile(cdsOpcional->FieldByName(S("descricao_valor")).AsString(), id, sbOpcionais->widget(), {});
    connect(b, &QPushButton::clicked, this, [this, id] { executar([this, id] { OpcionalClick(id); }); });
    btOpcionais.push_back(b);
    botoes.push_back(b);
  }
  cdsOpcional->First();
  DisporEmGrade(sbOpcionais, botoes, 110, 44, 112, 46, 0);
  MostrarOpcionais();
}

// Redraws the tiles from the flags in cdsOpcional, which hold the choice; the buttons only mirror
// it. Code that changes a flag has to call this afterwards. An empty style sheet gives an unchosen
// tile its normal look back.
void TfrmCatalogoTouch::MostrarOpcionais() {
  for (QPushButton* b : btOpcionais) {
    const bool escolhido =
        cdsOpcional->Lookup(S("id_opcional"), {b->property("id")}, S("flag_selecionado")).toBool();
    b->setProperty("selecionado", escolhido);
    b->setStyleSheet(escolhido ? S("QPushButton { border: 3px solid navy; }") : QString());
  }
}

// Bold is set or removed on every button of the list in one pass, so the earlier mark goes without
// being remembered. An id found on no button clears the mark.
void TfrmCatalogoTouch::MarcarSelecionado(const QVector<QPushButton*>& botoes, int id) {
  for (QPushButton* b : botoes) {
    QFont f = b->font();
    f.setBold(b->property("id").toInt() == id);
    b->setFont(f);
  }
}

void TfrmCatalogoTouch::CategoriaClick(int id_categoria) {
  MarcarSelecionado(btCategorias, id_categoria);
  // Moves the category cursor to the tapped row, so that the page buttons continue from there.
  qrCategoria->Locate(S("id_categoria"), id_categoria);
  edCodigo->clear();
  AbrirProdutos(S(" and m.cat_001 = :id_categoria"), {id_categoria});
}

// Paging moves the cursor and scrolls its tile into view, but lists no products. From row 7 it
// goes to row 1, since 7 - 10 is below the first row.
void TfrmCatalogoTouch::btCategoriaAnteriorClick() {
  if (qrCategoria->IsEmpty()) return;
  qrCategoria->setRecNo(qMax(1, qrCategoria->RecNo() - 10));
  if (QPushButton* b = btCategorias.value(qrCategoria->RecNo() - 1)) sbCategorias->ensureWidgetVisible(b);
}

void TfrmCatalogoTouch::btCategoriaProximaClick() {
  if (qrCategoria->IsEmpty()) return;
  // Stops at the last row: with 15 categories, row 1 goes to 11 and then to 15. The button is read
  // at index 10 and then 14, and value() gives null for an index outside the list.
  qrCategoria->setRecNo(qMin(qrCategoria->RecordCount(), qrCategoria->RecNo() + 10));
  if (QPushButton* b = btCategorias.value(qrCategoria->RecNo() - 1)) sbCategorias->ensureWidgetVisible(b);
}

// The filter becomes part of the SQL text, so its values belong in valores, in the order in which
// the filter names them; the company goes first because its parameter stands in the base query.
// ProdutosAbertos runs last, when the tiles exist and the cursor is back on the first row.
void TfrmCatalogoTouch::AbrirProdutos(const QString& filtro, const QVariantList& valores) {
  qrBuscaItem->Close();
  qrBuscaItem->SQL.setText(SqlProdutosTouch() + filtro + S(" order by m.mat_003"));
  qrBuscaItem->setParams(QVariantList{Projeto.iEmp} + valores);
  qrBuscaItem->Open();
  mostrarProdutos();
  ProdutosAbertos();
}

// Rebuilds the tiles from the open query without running it again, which lets resizeEvent use it
// too. It leaves the cursor on the first row, so a caller that needs another row has to restore
// it.
void TfrmCatalogoTouch::mostrarProdutos() {
  limparBotoes(btProdutos);
  QVector<QWidget*> botoes;
  for (qrBuscaItem->First(); !qrBuscaItem->Eof(); qrBuscaItem->Next()) {
    const int id = qrBuscaItem->FieldByName(S("id_material")).AsInteger();
    QPushButton* b = tile(qrBuscaItem->FieldByName(S("descricao")).AsString(), id, sbProdutos->widget(),
                          qrBuscaItem->FieldByName(S("arquivo_img")).AsString());
    connect(b, &QPushButton::clicked, this, [this, id] { executar([this, id] { ProdutoClick(id); }); });
    b->installEventFilter(this);
    btProdutos.push_back(b);
    botoes.push_back(b);
  }
  qrBuscaItem->First();
  // Two columns up to 1030 pixels wide, three when wider.
  const int colunas = width() > 1030 ? 3 : 2;
  // A viewport 608 pixels wide with two columns gives 600 / 2 - 4 = 296 per tile, and the 4 pixels
  // come back as the gap in the column step. Narrow screens stop at 110.
  const int largura = qMax(110, (sbProdutos->viewport()->width() - 8) / colunas - 4);
  DisporEmGrade(sbProdutos, botoes, largura, 56, largura + 4, 60, 0);
}

void TfrmCatalogoTouch::resizeEvent(QResizeEvent* e) {
  TfrmDialogoVenda::resizeEvent(e);
  // Before the first product list there is nothing to lay out. Afterwards the tile width depends
  // on the new size, so the tiles are made again and the current row, lost in the rebuild, is set
  // back.
  if (qrBuscaItem->Active()) {
    const int atual = qrBuscaItem->RecNo();
    mostrarProdutos();
    if (atual > 0) qrBuscaItem->setRecNo(atual);
  }
}

bool TfrmCatalogoTouch::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    auto* b = qobject_cast<QPushButton*>(o);
    // Replaced tiles keep this filter until they are deleted; checking the list ignores them.
    if (b && btProdutos.contains(b)) {
      const int id = b->property("id").toInt();
      executar([this, id] {
        // The first tap of the pair has already run ProdutoClick. The double tap counts only if
        // that tap left this product current, for instance not when Locate failed.
        if (ProdutoCarregado() && qrBuscaItem->FieldByName(QStringLiteral("id_material")).AsInteger() == id)
          ProdutoDuploToque();
      });
      // Consuming the event keeps the button from taking it as a second press, so its release
      // causes no second ProdutoClick.
      return true;
    }
  }
  return TfrmDialogoVenda::eventFilter(o, e);
}

// TocarProduto can count on a current row that matches the tapped tile and has no edit pending
// from an earlier tap. When the id is not in the list, the bold mark stays as it was and
// TocarProduto is not called.
void TfrmCatalogoTouch::ProdutoClick(int id_material) {
  if (!qrBuscaItem->Active()) return;
  // The row left loses what its tap changed (its size and price).
  if (qrBuscaItem->State() != db::DataSetState::Browse) qrBuscaItem->Cancel();
  if (!qrBuscaItem->Locate(S("id_material"), id_material)) return;
  MarcarSelecionado(btProdutos, id_material);
  TocarProduto();
}

void TfrmCatalogoTouch::OpcionalClick(int id_opcional) {
  if (!cdsOpcional->Locate(S("id_opcional"), id_opcional)) return;
  cdsOpcional->Edit();
  cdsOpcional->FieldByName(S("flag_selecionado"))
      .setAsBoolean(!cdsOpcional->FieldByName(S("flag_selecionado")).AsBoolean());
  cdsOpcional->Post();
  // The flag is stored and drawn before the hook runs, so SomaOpcionais called from
  // OpcionaisAlterados already includes this tap.
  MostrarOpcionais();
  OpcionaisAlterados();
}

// Walks the whole table and leaves the cursor past the last row, although the method is const;
// callers must locate a row again before reading it. Chosen add-ons of 3.00 and 1.50 give 4.50,
// and no choice gives 0.
double TfrmCatalogoTouch::SomaOpcionais() const {
  double soma = 0;
  for (cdsOpcional->First(); !cdsOpcional->Eof(); cdsOpcional->Next())
    if (cdsOpcional->FieldByName(S("flag_selecionado")).AsBoolean())
      soma += cdsOpcional->FieldByName(S("valor")).AsFloat();
  return soma;
}

// Does not call OpcionaisAlterados, unlike a tap, so a screen that shows a total has to refresh it
// itself after this call.
void TfrmCatalogoTouch::DesmarcaOpcionais() {
  for (cdsOpcional->First(); !cdsOpcional->Eof(); cdsOpcional->Next()) {
    if (!cdsOpcional->FieldByName(S("flag_selecionado")).AsBoolean()) continue;
    cdsOpcional->Edit();
    cdsOpcional->FieldByName(S("flag_selecionado")).setAsBoolean(false);
    cdsOpcional->Post();
  }
  MostrarOpcionais();
}

// "limpar" and "enter" are commands and must be caught before the last line, which would type them
// as text. Enter goes to the form's key handler as a Return press, while the others act on the
// focused control.
void TfrmCatalogoTouch::PressionaTecla(const QString& tecla) {
  QWidget* foco = ControleAtivo();
  if (tecla == QLatin1String("limpar")) {
    LimparControle(foco);
    return;
  }
  if (tecla == QLatin1String("enter")) {
    int k = Qt::Key_Return;
    FormKeyDown(k, Qt::NoModifier);
    return;
  }
  DigitarNoControle(foco, tecla);
}
