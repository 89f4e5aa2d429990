/*
 * Lets the user fill the steps of a package: the strip on top picks a step, the grid shows its
 * products as cards, and the side list shows what was chosen. The rules and data live in Selecao,
 * whose cdsItens table this form shares; the widgets are throwaway views built again from it.
 * Clicks on cards and labels arrive through eventFilter, which reads the id stored on the widget
 * and calls PnlCat1Click or btonclick. Each insertion or deletion goes to Selecao first, then
 * AtualizarSelecionados redraws the list and the total.
 */
#include "sales/tables/TfrmPacoteNovo.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"

// Read once, in FormShow, so it must hold the sale's id before the dialog is shown.
int IdVendaPacote = 0;

namespace {

// Later: the clicked card may be the one whose event is running.
template <class W>
void descartar(QVector<W*>& widgets) {
  // Hidden at once because deletion waits for the event loop, and the old cards would otherwise
  // show among the new ones. Clearing the vector keeps later searches from meeting a widget about
  // to go.
  for (W* w : widgets) {
    w->hide();
    w->deleteLater();
  }
  widgets.clear();
}

QString S(const char* s) { return QString::fromUtf8(s); }

// With pontos at 0 the label keeps the font size it inherits.
QLabel* rotulo(const QString& texto, QWidget* pai, bool negrito, int pontos = 0) {
  auto* l = new QLabel(texto, pai);
  QFont f = l->font();
  f.setBold(negrito);
  if (pontos > 0) f.setPointSize(pontos);
  l->setFont(f);
  l->setWordWrap(true);
  return l;
}

QString reais(double v) { return S("R$ ") + txt::FormatFloat(S("###,###,##0.00"), v); }

}  // namespace

// cdsItens refers to the same table as Selecao, so changes made there are seen here without
// copying. Members are initialised in declaration order, so Selecao has to be declared before
// cdsItens.
TfrmPacoteNovo::TfrmPacoteNovo(QWidget* owner) : TfrmDialogoVenda(owner), cdsItens(Selecao.cdsItens) {
  setCaption(QStringLiteral("Pacote"));
  setProperty("cdsItens", QVariant::fromValue<db::DataSet*>(cdsItens.get()));

  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  sbPacotes = new QScrollArea(PnlDados);
  sbPacotes->setObjectName(QStringLiteral("sbPacotes"));
  sbPacotes->setWidgetResizable(true);
  sbPacotes->setFixedHeight(70);
  sbPacotes->setWidget(new QWidget);
  new QHBoxLayout(sbPacotes->widget());
  dados->addWidget(sbPacotes);

  auto* meio = new QHBoxLayout;
  auto* esquerda = new QVBoxLayout;
  edtPesquisa = new QLineEdit(PnlDados);
  edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
  edtPesquisa->setPlaceholderText(QStringLiteral("Encontre produtos por nome ou código"));
  connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { executar([this] { edtPesquisaChange(); }); });
  esquerda->addWidget(edtPesquisa);
  sScrollBox1 = new QScrollArea(PnlDados);
  sScrollBox1->setObjectName(QStringLiteral("sScrollBox1"));
  // Not made resizable like the other two areas: its cards are placed by DisporEmGrade, not by a
  // layout.
  sScrollBox1->setWidget(new QWidget);
  sScrollBox1->setMinimumWidth(520);
  esquerda->addWidget(sScrollBox1, 1);
  meio->addLayout(esquerda, 3);
  auto* direita = new QVBoxLayout;
  sbSelecionados = new QScrollArea(PnlDados);
  sbSelecionados->setObjectName(QStringLiteral("sbSelecionados"));
  sbSelecionados->setWidgetResizable(true);
  sbSelecionados->setWidget(new QWidget);
  auto* lista = new QVBoxLayout(sbSelecionados->widget());
  // This stretch must stay the last item, since AtualizarSelecionados inserts its cards just
  // before it.
  lista->addStretch(1);
  direita->addWidget(sbSelecionados, 1);
  btConfirma = new QPushButton(PnlDados);
  btConfirma->setObjectName(QStringLiteral("btConfirma"));
  btConfirma->setMinimumHeight(56);
  connect(btConfirma, &QPushButton::clicked, this, [this] { executar([this] { btConfirmaClick(); }); });
  direita->addWidget(btConfirma);
  meio->addLayout(direita, 2);
  dados->addLayout(meio, 1);
  // The base dialog's button panel is not used; confirming has its own button under the chosen
  // list, and Escape cancels.
  pnBotoes->hide();
  // Either list's wheel scrolls the option cards.
  RolarPorRoda(sScrollBox1->viewport(), [this](int n) { sScrollBox1MouseWheel(n); });
  RolarPorRoda(sbSelecionados->viewport(), [this](int n) { sScrollBox1MouseWheel(n); });
  AtualizarTotal();
}

// The order matters: Selecao needs the sale id before Carregar, and the strip is built from the
// steps that Carregar reads. The first step is opened when there is one.
void TfrmPacoteNovo::FormShow() {
  TfrmDialogoVenda::FormShow();
  SelecionouFracionados = false;
  Selecao.idVenda = IdVendaPacote;
  Selecao.Carregar(ProdutoSelecionado);
  CarregarPacotes();
  FQtdeSelecao = 0;
  if (!Selecao.passos.isEmpty()) PnlCat1Click(0);
  else CarregarProdutosPacote(QString());
  AtualizarSelecionados();
  if (const QScreen* tela = QGuiApplication::primaryScreen()) {
    // Leaves a margin around the available screen area and centres the window: 1920 x 1040 gives a
    // window of 1900 x 985 at (10, 27).
    const QRect r = tela->availableGeometry();
    resize(r.width() - 20, r.height() - 55);
    move(r.center() - rect().center());
  }
}

void TfrmPacoteNovo::CarregarPacotes() {
  descartar(PnlCat);
  LblCat.clear();
  // Deleting a layout item does not delete its widget; descartar has already seen to the panels.
  // The loop also removes the stretch left by an earlier call, so they do not pile up.
  auto* faixa = static_cast<QHBoxLayout*>(sbPacotes->widget()->layout());
  while (faixa->count() > 0) delete faixa->takeAt(0);
  for (int i = 0; i < Selecao.passos.size(); ++i) {
    auto* p = new QFrame(sbPacotes->widget());
    p->setObjectName(QStringLiteral("PnlCat%1").arg(i + 1));
    // The panel carries the step's id, while PnlCat1Click takes its position in the strip; the two
    // need not be equal.
    p->setProperty("pacote", Selecao.passos[i].id);
    p->setMinimumSize(130, 44);
    p->setStyleSheet(S("QFrame { background: white; border-radius: 8px; }"));
    auto* l = rotulo(Selecao.passos[i].descricao, p, true);
    l->setObjectName(QStringLiteral("LBLCAT%1").arg(i + 1));
    l->setProperty("pacote", Selecao.passos[i].id);
    l->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(p))->addWidget(l);
    // The label covers much of the panel and gets the clicks made on it, so both need the filter
    // and the property.
    p->installEventFilter(this);
    l->installEventFilter(this);
    faixa->addWidget(p);
    PnlCat << p;
    LblCat << l;
  }
  faixa->addStretch(1);
}

// A position outside the strip is ignored. The step's line count is read from Selecao, so
// returning to a step shows the lines it already has.
void TfrmPacoteNovo::PnlCat1Click(int i) {
  if (i < 0 || i >= PnlCat.size()) return;
  for (QFrame* p : PnlCat) p->setStyleSheet(S("QFrame { background: white; border-radius: 8px; }"));
  PnlCat[i]->setStyleSheet(S("QFrame { background: #F2F2F2; border-radius: 8px; }"));
  FIdPacote = PnlCat[i]->property("pacote").toInt();
  FQtdeSelecao = Selecao.LinhasDoPasso(FIdPacote);
  CarregarProdutosPacote(QString());
}

// Rebuilds the grid for the current step, filtered by texto; an empty text is passed when a step
// is opened. A negative FIdPacote means no step, and the grid is left empty.
void TfrmPacoteNovo::CarregarProdutosPacote(const QString& texto) {
  descartar(Cartoes);
  if (FIdPacote >= 0) {
    auto q = Selecao.Opcoes(FIdPacote, texto);
    for (q->First(); !q->Eof(); q->Next()) {
      auto* c = new QFrame(sScrollBox1->widget());
      const int id = q->FieldByName(S("mat_001")).AsInteger();
      c->setProperty("id", id);
      c->setFrameShape(QFrame::Panel);
      c->setFrameShadow(QFrame::Raised);
      c->setStyleSheet(S("QFrame { background: white; border-radius: 14px; }"));
      auto* v = new QVBoxLayout(c);
      v->setContentsMargins(8, 4, 8, 4);
      QLabel* nome = rotulo(q->FieldByName(S("mat_003")).AsString(), c, true);
      QLabel* preco = rotulo(reais(q->FieldByName(S("preco")).AsFloat()), c, false);
      v->addWidget(nome);
      v->addWidget(preco);
      // The card and both its labels carry the product id, so a click on any of them picks the
      // same product.
      for (QObject* o : {static_cast<QObject*>(c), static_cast<QObject*>(nome), static_cast<QObject*>(preco)}) {
        o->setProperty("id", id);
        o->installEventFilter(this);
      }
      Cartoes << c;
    }
  }
  QVector<QWidget*> w;
  for (QFrame* c : Cartoes) w << c;
  // resizeEvent passes the same measures; change them together or the cards will jump when the
  // window is resized.
  DisporEmGrade(sScrollBox1, w, 165, 70, 167, 72, 10);
  edtPesquisa->setFocus();
}

// Only the cards now in the grid are searched: a product of another step, or one the search text
// filters out, gives null.
QFrame* TfrmPacoteNovo::Cartao(int idProduto) const {
  for (QFrame* c : Cartoes)
    if (c->property("id").toInt() == idProduto) return c;
  return nullptr;
}

void TfrmPacoteNovo::edtPesquisaChange() { CarregarProdutosPacote(edtPesquisa->text()); }

// The count is read back from Selecao instead of being raised by one, so it stays right whatever
// the insertion did.
void TfrmPacoteNovo::btonclick(int idProduto) {
  if (FIdPacote < 0) return;
  Selecao.Inserir(FIdPacote, idProduto, this);
  FQtdeSelecao = Selecao.LinhasDoPasso(FIdPacote);
  AtualizarSelecionados();
}

// nroItem identifies the line, not the product. The button clicked sits in a card that the redraw
// discards, which is why descartar defers the deletion.
void TfrmPacoteNovo::imgDeleteonclick(int nroItem) {
  Selecao.Excluir(nroItem);
  FQtdeSelecao = Selecao.LinhasDoPasso(FIdPacote);
  AtualizarSelecionados();
}

// Walks the shared table from start to end and leaves its cursor on the first row, so callers
// cannot rely on the current row being kept.
void TfrmPacoteNovo::AtualizarSelecionados() {
  descartar(Selecionados);
  auto* lista = static_cast<QVBoxLayout*>(sbSelecionados->widget()->layout());
  db::MemTable& t = *cdsItens;
  for (t.First(); !t.Eof(); t.Next()) {
    const double q = t.FieldByName(S("quantidade")).AsFloat();
    const double v = t.FieldByName(S("valor_unit")).AsFloat();
    const int nro = t.FieldByName(S("nro_item")).AsInteger();
    const int id = t.FieldByName(S("id_material")).AsInteger();
    auto* c = new QFrame(sbSelecionados->widget());
    c->setProperty("nro_item", nro);
    c->setFixedHeight(65);
    c->setFrameShape(QFrame::Panel);
    c->setFrameShadow(QFrame::Raised);
    c->setStyleSheet(S("QFrame { background: #F2F2F2; border-radius: 14px; }"));
    auto* h = new QHBoxLayout(c);
    auto* v1 = new QVBoxLayout;
    QLabel* nome = rotulo(t.FieldByName(S("descricao")).AsString(), c, true);
    // A click on the name of a chosen item reaches btonclick through eventFilter, as a click on a
    // product card does.
    nome->setProperty("id", id);
    nome->installEventFilter(this);
    // The tolerance absorbs rounding errors of the floating-point quantity. A quantity of 2 is
    // shown as a whole number, 0.5 with three decimals; at a unit price of 30 the latter gives a
    // line total of 15.
    const bool inteiro = std::fabs(q - std::round(q)) < 1e-9;
    const QString linha =
        inteiro ? txt::Format(S("%d X R$ %.2f   %s"), {static_cast<int>(std::lround(q)), v, t.FieldByName(S("DescPacote")).AsString()})
                : txt::Format(S("%.3f X R$ %.2f   %s"), {q, v, t.FieldByName(S("DescPacote")).AsString()});
    QLabel* detalhe = rotulo(linha, c, false);
    detalhe->setObjectName(QStringLiteral("lblLinha"));
    v1->addWidget(nome);
    v1->addWidget(detalhe);
    h->addLayout(v1, 1);
    h->addWidget(rotulo(reais(q * v), c, true));
    auto* apagar = new QPushButton(QStringLiteral("X"), c);
    apagar->setObjectName(QStringLiteral("imgDelete"));
    apagar->setProperty("nro_item", nro);
    apagar->setFocusPolicy(Qt::NoFocus);
    // nro is captured by value because the table cursor has moved on by the time the button is
    // clicked.
    connect(apagar, &QPushButton::clicked, this, [this, nro] { executar([this, nro] { imgDeleteonclick(nro); }); });
    h->addWidget(apagar);
    // The stretch is the last item, so count() - 1 lands just before it and the cards keep the
    // table's order. Discarded cards may still be in the layout until they are deleted, but they
    // are hidden and sit ahead of the new ones.
    lista->insertWidget(lista->count() - 1, c);
    Selecionados << c;
  }
  t.First();
  AtualizarTotal();
}

void TfrmPacoteNovo::AtualizarTotal() { btConfirma->setText(S("CONFIRMAR   ") + reais(Selecao.Total())); }

// A refusal keeps the dialog open: either the steps short of their minimum are named, or Confirmar
// returned false. The result fields and Tag are set only after both checks pass.
void TfrmPacoteNovo::btConfirmaClick() {
  if (!Selecao.PodeConfirmar()) {
    AvisarPacotesSemSelecao(Selecao.PassosSemMinimo());
    return;
  }
  if (!Selecao.Confirmar(1)) return;
  Quantidade = 1;
  SelecionouFracionados = true;
  Tag = 1;
  Close();
}

void TfrmPacoteNovo::btCancelaClick() {
  SelecionouFracionados = false;
  Selecao.Cancelar();
  Tag = 0;
  Close();
}

// Closing the window by other means runs the cancellation first, so Selecao.Cancelar is not
// skipped. Once the dialog is closed the call goes straight to the base class and the cancellation
// does not run twice.
void TfrmPacoteNovo::reject() {
  if (!Fechado()) {
    executar([this] { btCancelaClick(); });
    if (Fechado()) return;
  }
  TfrmDialogoVenda::reject();
}

void TfrmPacoteNovo::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelaClick();
    return;
  }
  TfrmDialogoVenda::FormKeyDown(Key, Shift);
}

void TfrmPacoteNovo::sScrollBox1MouseWheel(int notches) { RolarArea(sScrollBox1, notches, 8); }

// Returning true ends the event here. Passed on, a release on a label could travel to its parent
// card, which has the same filter, and one click would act twice.
bool TfrmPacoteNovo::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    if (o->property("pacote").isValid()) {
      for (int i = 0; i < PnlCat.size(); ++i)
        if (o == PnlCat[i] || o == LblCat[i]) executar([this, i] { PnlCat1Click(i); });
      return true;
    }
    if (o->property("id").isValid()) {
      const int id = o->property("id").toInt();
      executar([this, id] { btonclick(id); });
      return true;
    }
  }
  return TfrmDialogoVenda::eventFilter(o, e);
}

// Only places the existing cards again for the new width; the products are not queried.
void TfrmPacoteNovo::resizeEvent(QResizeEvent* e) {
  TfrmDialogoVenda::resizeEvent(e);
  QVector<QWidget*> w;
  for (QFrame* c : Cartoes) w << c;
  DisporEmGrade(sScrollBox1, w, 165, 70, 167, 72, 10);
}
