/*
 * Builds the common frame of the forms, a title strip, a data area and a button strip, and turns
 * Qt events into handlers that derived forms override. Keys go first to the form's handlers and
 * then to those of the focused control, until one of them sets the key to 0. Each showing runs
 * FormShow, and Close ends the dialog with a result taken from Tag, so Tag has to be set before
 * it.
 */
#include "shell/forms/TfrmModelo.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/ui/db/Acao.h"
#include "shell/forms/Teclas.h"

TfrmModelo::TfrmModelo(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setStyleSheet(aparencia::FolhaEstilo());
  resize(640, 420);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  PnlPrincipal = new QFrame(this);
  PnlPrincipal->setObjectName(QStringLiteral("PnlPrincipal"));
  raiz->addWidget(PnlPrincipal);

  auto* principal = new QVBoxLayout(PnlPrincipal);
  principal->setContentsMargins(8, 8, 8, 8);
  principal->setSpacing(5);

  pnTopo = new QFrame(PnlPrincipal);
  pnTopo->setObjectName(QStringLiteral("pnTopo"));
  pnTopo->setFixedHeight(23);
  auto* topo = new QHBoxLayout(pnTopo);
  topo->setContentsMargins(8, 0, 5, 0);
  Label6 = new QLabel(pnTopo);
  Label6->setObjectName(QStringLiteral("Label6"));
  cxImage1 = new TImagemFechar(pnTopo);
  cxImage1->setObjectName(QStringLiteral("cxImage1"));
  topo->addWidget(Label6);
  topo->addStretch();
  topo->addWidget(cxImage1);
  connect(cxImage1, &TImagemFechar::clicked, this, [this] { executar([this] { cxImage1Click(); }); });

  PnlDados = new QFrame(PnlPrincipal);
  PnlDados->setObjectName(QStringLiteral("PnlDados"));
  AdvPanel2 = new QFrame(PnlDados);
  AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
  AdvPanel2->hide();

  pnBotoes = new QFrame(PnlPrincipal);
  pnBotoes->setObjectName(QStringLiteral("pnBotoes"));
  pnBotoes->setFixedHeight(35);
  botoes_ = new QHBoxLayout(pnBotoes);
  botoes_->setContentsMargins(5, 4, 5, 4);
  botoes_->setSpacing(5);
  // The stretch comes before any button and pushes them to the right; buttons then stand from left
  // to right in the order in which adicionarBotao is called.
  botoes_->addStretch();

  principal->addWidget(pnTopo);
  principal->addWidget(PnlDados, 1);
  principal->addWidget(pnBotoes);

  // The key is passed by reference through the whole chain, so a handler that zeroes it keeps the
  // later ones from running. A release has no counterpart of FormKeyPress.
  teclas_ = new PreVisualizacaoTeclas(this, [this](QObject* alvo, int& key, Qt::KeyboardModifiers shift, bool pressed) {
    if (pressed) {
      FormKeyDown(key, shift);
      if (key) ControlKeyDown(alvo, key, shift);
      if (key) FormKeyPress(key);
    } else {
      FormKeyUp(key, shift);
      if (key) ControlKeyUp(alvo, key, shift);
    }
  });
}

TfrmModelo::~TfrmModelo() = default;

// The title strip follows the caption only until setTitulo is called; after that a new caption
// changes just the window title.
void TfrmModelo::setCaption(const QString& caption) {
  setWindowTitle(caption);
  if (!tituloProprio_) Label6->setText(caption);
}

void TfrmModelo::setTitulo(const QString& titulo) {
  tituloProprio_ = true;
  Label6->setText(titulo);
}

// Clicks run through executar, so an error in a handler gets the same treatment for each button.
// The strip's layout takes the button in, and pnBotoes owns it.
TBotaoPainel* TfrmModelo::adicionarBotao(const QString& caption, std::function<void()> handler) {
  auto* b = new TBotaoPainel(caption, pnBotoes);
  botoes_->addWidget(b);
  connect(b, &QPushButton::clicked, this, [h = std::move(handler)] { executar(h); });
  return b;
}

void TfrmModelo::executar(const std::function<void()>& acao) { dbui::ExecutarAcao(acao); }

void TfrmModelo::FormShow() {
  ArredondarCantos(PnlPrincipal, 12);
  ArredondarCantos(pnTopo, 12);
  ArredondarCantos(pnBotoes, 12);
  ArredondarCantos(PnlDados, 12);
}

void TfrmModelo::cxImage1Click() { Close(); }

void TfrmModelo::FormKeyDown(int&, Qt::KeyboardModifiers) {}
void TfrmModelo::FormKeyPress(int&) {}
void TfrmModelo::FormKeyUp(int&, Qt::KeyboardModifiers) {}
void TfrmModelo::ControlKeyDown(QObject*, int&, Qt::KeyboardModifiers) {}
void TfrmModelo::ControlKeyUp(QObject*, int&, Qt::KeyboardModifiers) {}

// Ends the dialog as accepted only for Tag 1; any other value counts as rejected.
void TfrmModelo::Close() {
  fechado_ = true;
  done(Tag == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmModelo::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (e->spontaneous()) return;  // restored by the window system, not shown again
  // A form that was closed may be shown again, so the closed mark is taken back at each real
  // showing.
  fechado_ = false;
  teclas_->instalar();
  // Before the form's own showing (its lists filled, its size chosen) and once
  // more after it, for the forms that size themselves to the screen.
  AjustarFormularioTela(this);
  executar([this] { FormShow(); });
  AjustarFormularioTela(this);
}

void TfrmModelo::keyPressEvent(QKeyEvent* e) {
  // Esc and Enter do what the form's handlers say, never the dialog's reject/default button.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}
