/*
 * Keeps a combo box and the qrGrade query in step: combo item i and record i + 1 are the same
 * variant. FormShow fills both for Produto, a new choice in the combo moves the query, and
 * qrGradeAfterScroll shows that record's stock and price. btSalvarClick takes the result from the
 * query's current record, so code that reorders or filters one side must do the same to the other.
 * Produto has to be set after construction, because the constructor resets it through FormCreate.
 */
#include "sales/entry/TfrmGradeSelecao.h"

#include <QVBoxLayout>

#include "platform/text/Format.h"
#include "shell/MenuServices.h"

TfrmGradeSelecao::TfrmGradeSelecao(QWidget* owner) : TfrmDialogoVenda(owner) {
  setCaption(QStringLiteral("Seleção de opção da GRADE"));
  resize(420, 230);
  auto* l = new QVBoxLayout(PnlDados);
  Label1 = new QLabel(QStringLiteral("Selecione a grade para venda"), PnlDados);
  DBLookupComboBoxEnderecos = new QComboBox(PnlDados);
  DBLookupComboBoxEnderecos->setObjectName(QStringLiteral("DBLookupComboBoxEnderecos"));
  DBLookupComboBoxEnderecos->setMaxVisibleItems(10);
  pnEstoque = new QLabel(PnlDados);
  pnPreco = new QLabel(PnlDados);
  l->addWidget(Label1);
  l->addWidget(DBLookupComboBoxEnderecos);
  l->addWidget(new QLabel(QStringLiteral("Estoque"), PnlDados));
  l->addWidget(pnEstoque);
  l->addWidget(new QLabel(QStringLiteral("Preço"), PnlDados));
  l->addWidget(pnPreco);
  btSalvar = adicionarBotao(QStringLiteral("Adicionar"), [this] { btSalvarClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
  // qrGrade is created a few lines below, but the combo stays empty until FormShow, so this
  // handler does not run before the query exists.
  connect(DBLookupComboBoxEnderecos, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0 && qrGrade->Active() && i < qrGrade->RecordCount()) {
      // Combo indexes start at 0 and record numbers at 1: item 2 is record 3.
      qrGrade->setRecNo(i + 1);
      qrGradeAfterScroll();
    }
  });
  qrGrade = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrGrade->ReadOnly = true;
  FormCreate();
}

void TfrmGradeSelecao::FormCreate() {
  Selecionou = false;
  Produto = -1;
  ItemSelecionado = -1;
}

void TfrmGradeSelecao::FormShow() {
  TfrmDialogoVenda::FormShow();
  qrGrade->Close();
  // The master and its variants, of any company and state, with the stock of
  // each one's own sector.
  qrGrade->SQL.setText(QStringLiteral(
      "select m.mat_001, m.discriminacao, coalesce(m.mat_008, 0) as mat_008,"
      " coalesce((select s.quantidade from setor_estoque_material s where s.id_material = m.mat_001"
      "   and s.id_setor = m.id_setor limit 1), 0) as estoque"
      " from materiais m where m.produto_grade_pk = :PRODUTO or m.mat_001 = :PRODUTO order by m.mat_001"));
  // A product without a stock row or a price still appears, with 0 from the coalesce calls.
  qrGrade->ParamByName(QStringLiteral("PRODUTO")).setAsInteger(Produto);
  qrGrade->Open();
  // Adding the first item to an empty combo selects it, and the handler would then move the query
  // in the middle of the loop. The block lasts to the end of the method, which is why
  // qrGradeAfterScroll is called by hand below.
  QSignalBlocker bloqueio(DBLookupComboBoxEnderecos);
  DBLookupComboBoxEnderecos->clear();
  for (qrGrade->First(); !qrGrade->Eof(); qrGrade->Next())
    DBLookupComboBoxEnderecos->addItem(qrGrade->FieldByName(QStringLiteral("discriminacao")).AsString(),
                                       qrGrade->FieldByName(QStringLiteral("mat_001")).AsInteger());
  // The loop leaves the query at its end, so it goes back to the first record to match index 0.
  qrGrade->First();
  DBLookupComboBoxEnderecos->setCurrentIndex(qrGrade->IsEmpty() ? -1 : 0);
  qrGradeAfterScroll();
  DBLookupComboBoxEnderecos->setFocus();
}

void TfrmGradeSelecao::qrGradeAfterScroll() {
  if (!qrGrade->Active() || qrGrade->IsEmpty()) {
    pnEstoque->clear();
    pnPreco->clear();
    return;
  }
  pnEstoque->setText(txt::FormatFloat(QStringLiteral("0.00"), qrGrade->FieldByName(QStringLiteral("estoque")).AsFloat()));
  pnPreco->setText(QStringLiteral("R$ ") +
                   txt::FormatFloat(QStringLiteral("0.00"), qrGrade->FieldByName(QStringLiteral("mat_008")).AsFloat()));
}

void TfrmGradeSelecao::btSalvarClick() {
  // An empty combo has no current data and toInt() gives 0, so nothing is confirmed and the dialog
  // stays open.
  if (DBLookupComboBoxEnderecos->currentData().toInt() <= 0 || !qrGrade->Active() || qrGrade->IsEmpty()) return;
  Selecionou = true;
  ItemSelecionado = qrGrade->FieldByName(QStringLiteral("mat_001")).AsInteger();
  Tag = 1;
  Close();
}

void TfrmGradeSelecao::btCancelaClick() {
  // Clears a choice left from an earlier confirmation before the base class handles the cancel.
  Selecionou = false;
  TfrmDialogoVenda::btCancelaClick();
}

void TfrmGradeSelecao::DBLookupComboBoxEnderecosKeyDown(int& Key) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    btSalvarClick();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelaClick();
  }
}

void TfrmGradeSelecao::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The combo gets the key first: Enter confirms and Escape cancels. Both set Key to 0, so the
  // base class does not handle the same press again; other keys reach it unchanged.
  if (ControleAtivo() == DBLookupComboBoxEnderecos) DBLookupComboBoxEnderecosKeyDown(Key);
  if (Key) TfrmDialogoVenda::FormKeyDown(Key, Shift);
}
