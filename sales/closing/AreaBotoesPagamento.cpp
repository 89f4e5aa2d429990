/*
 * Lays out one push button per entry of the payment list in a fixed six-column grid and passes
 * clicks and key presses back out. The list starts a full rebuild through BotoesAlterados, so the
 * widgets are short-lived and a click carries only an index, looked up in the list again when it
 * fires. botoes_ runs parallel to the list's entries, hidden ones included. The destructor still
 * writes to the list, so the list must outlive the area.
 */
#include "sales/closing/AreaBotoesPagamento.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <algorithm>
#include <array>

#include "platform/ui/db/Acao.h"
#include "sales/closing/ListaPagamentos.h"

namespace {

constexpr std::array<int, 6> kColunas{10, 141, 269, 400, 530, 660};
constexpr int kTopo = 7;
constexpr int kEntreLinhas = 71;  // 78 - 7
constexpr int kAltura = 60;

// Orange face (1861375 in the older program's BGR order) with white text in every state.
const char* const kEstilo =
    "QPushButton { background-color: #FF661C; color: white; border: none; }"
    "QPushButton:hover, QPushButton:pressed, QPushButton:focus, QPushButton:disabled { background-color: #FF661C; "
    "color: white; }";

}  // namespace

TAreaBotoesPagamento::TAreaBotoesPagamento(TListaPagamentos& lista, int larguraBotao, QWidget* parent)
    : QScrollArea(parent), lista_(lista), largura_(larguraBotao), conteudo_(new QWidget) {
  setObjectName(QStringLiteral("ScrollBox1"));
  setWidget(conteudo_);
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  lista_.BotoesAlterados = [this] { Atualizar(); };
  Atualizar();
}

TAreaBotoesPagamento::~TAreaBotoesPagamento() { lista_.BotoesAlterados = nullptr; }

// n counts from 1; 0 would index before the first column. Button 8 has i = 7: column 7 % 6 = 1
// (left 141), row 7 / 6 = 1 (top 7 + 71 = 78).
QRect TAreaBotoesPagamento::PosicaoBotao(int n, int largura) {
  const int i = n - 1;
  return QRect(kColunas[static_cast<size_t>(i % 6)], kTopo + (i / 6) * kEntreLinhas, largura, kAltura);
}

void TAreaBotoesPagamento::Atualizar() {
  // Hidden at once: until the loop deletes them they would lie under the new ones.
  for (QPushButton* b : botoes_) {
    b->hide();
    // A rebuild can start inside the click of one of these buttons; deleting it at once would
    // destroy the sender while its signal is still running.
    b->deleteLater();
  }
  botoes_.clear();
  const QVector<BotaoPagamento>& modelo = lista_.Botoes();
  QFont fonte(QStringLiteral("Tahoma"), 10);
  fonte.setBold(true);
  int base = 0;
  for (int i = 0; i < modelo.size(); ++i) {
    const BotaoPagamento& m = modelo[i];
    auto* b = new QPushButton(conteudo_);
    // The caption wraps: a label-like break at blanks keeps long method names inside the face.
    QString caption = m.caption;
    if (b->fontMetrics().horizontalAdvance(caption) > largura_ - 8)
      caption.replace(QLatin1Char(' '), QLatin1Char('\n'));
    b->setText(caption);
    b->setObjectName(QStringLiteral("btn%1").arg(i + 1));
    b->setProperty("tag", m.tag);
    b->setFont(fonte);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QString::fromLatin1(kEstilo));
    b->setAutoDefault(false);
    b->setGeometry(PosicaoBotao(i + 1, largura_));
    b->setEnabled(m.habilitado);
    b->setVisible(m.visivel);
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, i] { clicar(i); });
    botoes_.push_back(b);
    base = std::max(base, b->geometry().bottom());
  }
  // bottom() is the last pixel row inside the button, hence the + 1. Eight buttons 110 wide:
  // bottom 137, so the content is 780 by 145.
  conteudo_->resize(kColunas.back() + largura_ + 10, base + kTopo + 1);
  if (lista_.MostrandoFormasDoTipo() && botoes_.size() > 1) FocarPrimeiroBotao();
}

bool TAreaBotoesPagamento::FocarPrimeiroBotao() {
  if (botoes_.isEmpty() || !botoes_.first()->isEnabled()) return false;
  botoes_.first()->setFocus();
  return true;
}

void TAreaBotoesPagamento::TeclaNoValor(int& Key, bool solta) {
  if (Key != Qt::Key_Percent && Key != Qt::Key_Apostrophe) return;
  const int tecla = Key;
  Key = 0;
  if (!solta) return;
  if (tecla == Qt::Key_Percent) {
    // The next control from the area is its first button that can take the
    // focus; with none, whatever follows the area.
    for (QPushButton* b : botoes_) {
      // isVisibleTo tests the button's own hidden flag, so it also answers correctly while the
      // whole area is not on screen.
      if (b->isEnabled() && b->isVisibleTo(this)) {
        b->setFocus();
        return;
      }
    }
    setFocus();
    focusNextChild();
  } else {
    FocarPrimeiroBotao();
  }
}

void TAreaBotoesPagamento::clicar(int indice) {
  const QVector<BotaoPagamento> modelo = lista_.Botoes();  // the click may rebuild the buttons
  // A list that shrank since the button was built can leave its index past the end.
  if (indice < 0 || indice >= modelo.size()) return;
  const BotaoPagamento m = modelo[indice];
  dbui::ExecutarAcao([&] {
    if (m.formaDoTipo)
      lista_.btonclickNew(m.tag);
    else
      lista_.btonclick(m.tag);
  });
}

bool TAreaBotoesPagamento::eventFilter(QObject* watched, QEvent* event) {
  // Buttons replaced by a rebuild are no longer in botoes_, so their late key events skip OnTecla.
  if (event->type() == QEvent::KeyPress && OnTecla && botoes_.contains(qobject_cast<QPushButton*>(watched)))
    return OnTecla(static_cast<QKeyEvent*>(event));
  return QScrollArea::eventFilter(watched, event);
}
