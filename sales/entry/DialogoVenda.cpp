/*
 * Gives the sale dialogs their common keyboard handling and cancel answer, and builds the
 * list-picking dialog on top of them. FormKeyDown turns Enter into a click, a confirmation or a
 * move of focus, asking EnterConfirma which of the last two applies. A list dialog fills its grid
 * with AbrirLista, can then refuse an empty result with RecusarListaVazia, and confirms on Enter
 * only while it has rows.
 */
#include "sales/entry/DialogoVenda.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"

// ---------------------------------------------------------------- TfrmDialogoVenda

TfrmDialogoVenda::TfrmDialogoVenda(QWidget* owner) : TfrmModelo(owner) {}

// Tag is reset before closing because callers take the value 1 as a confirmed dialog.
void TfrmDialogoVenda::btCancelaClick() {
  Tag = 0;
  Close();
}

// The application's focus may be absent or in another window; then the widget this window
// remembers as focused is used. The result can still be null.
QWidget* TfrmDialogoVenda::ControleAtivo() const {
  QWidget* f = QApplication::focusWidget();
  if (!f || f->window() != this) f = focusWidget();
  return f;
}

bool TfrmDialogoVenda::EnterConfirma(QWidget*) const { return false; }

// The base form goes first and can use up the key by changing it. A focused button is tested
// before EnterConfirma, so Enter on "Cancelar" cancels even in a dialog that confirms on Enter.
void TfrmDialogoVenda::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelaClick();
    return;
  }
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  QWidget* foco = ControleAtivo();
  if (auto* botao = qobject_cast<QPushButton*>(foco)) {
    botao->click();
  } else if (EnterConfirma(foco)) {
    btConfirmaClick();
  } else {
    focusNextChild();
  }
}

// ---------------------------------------------------------------- TfrmSelecaoGrade

TfrmSelecaoGrade::TfrmSelecaoGrade(QWidget* owner) : TfrmDialogoVenda(owner) {
  resize(420, 300);
  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  qrLista = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrLista->ReadOnly = true;
  dsLista = new dbui::DataSource(qrLista, this);
  dsLista->setAutoEdit(false);
  cxGrid1 = new dbui::DBGrid(PnlDados);
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  aparencia::AplicarZebra(*cxGrid1);
  cxGrid1->OnDblClick = [this] { btConfirmaClick(); };
  dados->addWidget(cxGrid1);
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
}

// Can be called again with another statement: the query is closed first and the old columns are
// dropped. Parameters are filled after the text is set, since they are looked up by the names in
// it.
void TfrmSelecaoGrade::AbrirLista(const QString& sql, const QVariantMap& parametros, const QVector<Coluna>& colunas) {
  qrLista->Close();
  qrLista->SQL.setText(sql);
  for (auto p = parametros.cbegin(); p != parametros.cend(); ++p) qrLista->ParamByName(p.key()).setValue(p.value());
  qrLista->Open();
  cxGrid1->setDataSource(dsLista);
  dbui::DBGridModel* m = cxGrid1->gridModel();
  m->clearColumns();
  for (const Coluna& c : colunas) {
    dbui::DBGridColumn& col = m->addColumn(c.campo, c.titulo);
    col.DisplayFormat = c.formato;
  }
  m->columnsChanged();
}

void TfrmSelecaoGrade::FormShow() {
  TfrmDialogoVenda::FormShow();
  cxGrid1->setFocus();
}

// Belongs after AbrirLista, because TemLinhas also counts a query that is not open as empty.
void TfrmSelecaoGrade::RecusarListaVazia(const QString& mensagem) {
  if (TemLinhas()) return;
  ui::Informacao(mensagem);
  Tag = 0;
  ui::Abort();
}

bool TfrmSelecaoGrade::EnterConfirma(QWidget* foco) const {
  // The focus may sit on a child widget inside the grid, hence the ancestor test beside the direct
  // comparison.
  return foco && (foco == cxGrid1 || cxGrid1->isAncestorOf(foco)) && TemLinhas();
}
