/*
 * Lists the optional products stored for IdProduto in a memory table and lets the operator count
 * units of each one. CarregarLista fills CdsDados from the database with every qtde at 0. The
 * buttons and keypad keys then change the current row through mudarQuantidade, and CalculaTotal
 * redraws the label. ModoShow is the shared switch that keeps the search and the total quiet while
 * the form itself is changing data. The outcome is left in Tag and DeuEsc, while the quantities
 * stay in CdsDados for the caller.
 */
#include "sales/entry/TfrmListaOpcionais.h"

#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/CondicaoBusca.h"
#include "shell/forms/Teclas.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A whole number above 0, or 0.
int inteiroPositivo(const QString& texto) {
  bool ok = false;
  // toInt fails on empty text, letters and values too large for an int, and all of them end as 0:
  // "12" gives 12, "-3" and "abc" give 0.
  const int n = texto.trimmed().toInt(&ok);
  return ok && n > 0 ? n : 0;
}

}  // namespace

TfrmListaOpcionais::TfrmListaOpcionais(QWidget* owner)
    : TfrmDialogoVenda(owner), CdsDados(std::make_shared<db::MemTable>()) {
  setCaption(QStringLiteral("Lista de Opcionais"));
  resize(820, 600);
  using db::FieldType;
  CdsDados->addField(S("mat_001"), FieldType::Integer);
  CdsDados->addField(S("mat_004"), FieldType::String, 300);
  CdsDados->addField(S("mat_003"), FieldType::String, 100);
  CdsDados->addField(S("cat_002"), FieldType::String, 40);
  CdsDados->addField(S("mat_008"), FieldType::Float);
  CdsDados->addField(S("cat_001"), FieldType::Integer);
  CdsDados->addField(S("qtde"), FieldType::Integer);
  CdsDados->CreateDataSet();
  // The property hands out a bare pointer; the shared_ptr member keeps the ownership, so the
  // pointer is good only as long as that table lives.
  setProperty("CdsDados", QVariant::fromValue<db::DataSet*>(CdsDados.get()));

  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  auto* busca = new QHBoxLayout;
  edBusca = new QLineEdit(PnlDados);
  edBusca->setObjectName(QStringLiteral("edBusca"));
  edBusca->setValidator(ValidadorMaiusculas(edBusca));
  connect(edBusca, &QLineEdit::textChanged, this, [this] {
    // Each keystroke runs the query again. ModoShow starts as true, so text put in before the
    // first FormShow does not reach the database.
    if (!ModoShow) executar([this] { CarregarLista(); });
  });
  ckCategoria = new QCheckBox(QStringLiteral("CATEGORIA"), PnlDados);
  ckCategoria->setObjectName(QStringLiteral("ckCategoria"));
  btFiltrar = new QPushButton(QStringLiteral("Filtrar"), PnlDados);
  btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
  connect(btFiltrar, &QPushButton::clicked, this, [this] { executar([this] { CarregarLista(); }); });
  busca->addWidget(edBusca, 1);
  busca->addWidget(ckCategoria);
  busca->addWidget(btFiltrar);
  dados->addLayout(busca);

  dsDados = new dbui::DataSource(CdsDados, this);
  // Typing in the grid must not open a row for editing; quantities change only through
  // mudarQuantidade, which also refreshes the total.
  dsDados->setAutoEdit(false);
  grdDados = new dbui::DBGrid(PnlDados);
  grdDados->setObjectName(QStringLiteral("grdDados"));
  aparencia::AplicarZebra(*grdDados);
  grdDados->setDataSource(dsDados);
  dbui::DBGridModel* m = grdDados->gridModel();
  m->clearColumns();
  m->addColumn(S("mat_001"), QStringLiteral("Código"));
  m->addColumn(S("mat_003"), QStringLiteral("Produto"));
  m->addColumn(S("cat_002"), QStringLiteral("Categoria"));
  m->addColumn(S("mat_008"), QStringLiteral("Preço")).DisplayFormat = S("#,##0.00");
  m->addColumn(S("qtde"), QStringLiteral("Quantidade"));
  m->columnsChanged();
  dados->addWidget(grdDados, 1);

  auto* baixo = new QHBoxLayout;
  btMenos = new QPushButton(QStringLiteral("-"), PnlDados);
  btMenos->setObjectName(QStringLiteral("btMenos"));
  btMais = new QPushButton(QStringLiteral("+"), PnlDados);
  btMais->setObjectName(QStringLiteral("btMais"));
  for (QPushButton* b : {btMenos, btMais}) {
    // The buttons take no focus, so the operator can click them repeatedly while the cursor stays
    // in the grid or the search box.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(60, 44);
  }
  connect(btMais, &QPushButton::clicked, this, [this] { executar([this] { btMaisClick(); }); });
  connect(btMenos, &QPushButton::clicked, this, [this] { executar([this] { btMenosClick(); }); });
  baixo->addWidget(btMenos);
  baixo->addWidget(btMais);
  baixo->addSpacing(20);
  baixo->addWidget(new QLabel(QStringLiteral("Quantidade"), PnlDados));
  edtQtde = new QLineEdit(QStringLiteral("1"), PnlDados);
  edtQtde->setObjectName(QStringLiteral("edtQtde"));
  // The pattern also accepts empty text and "0", which is why btConfirmaClick checks the number
  // again.
  edtQtde->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]*")), edtQtde));
  edtQtde->setMaximumWidth(80);
  connect(edtQtde, &QLineEdit::textChanged, this, [this] {
    // While the field is empty or 0, the label keeps its last total instead of jumping to another
    // value halfway through typing.
    if (inteiroPositivo(edtQtde->text()) > 0) executar([this] { CalculaTotal(); });
  });
  baixo->addWidget(edtQtde);
  baixo->addStretch(1);
  lblTotal = new QLabel(QStringLiteral("Total R$ 0,00"), PnlDados);
  lblTotal->setObjectName(QStringLiteral("lblTotal"));
  QFont f = lblTotal->font();
  f.setPointSize(14);
  f.setBold(true);
  lblTotal->setFont(f);
  baixo->addWidget(lblTotal);
  dados->addLayout(baixo);

  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
}

void TfrmListaOpcionais::FormShow() {
  TfrmDialogoVenda::FormShow();
  DeuEsc = false;
  // Both CarregarLista and the change of edtQtde lead to CalculaTotal, which returns early under
  // this flag. The label is therefore written by hand below, and the flag must be dropped before
  // the operator can work.
  ModoShow = true;
  CarregarLista();
  edtQtde->setText(S("1"));
  lblTotal->setText(QStringLiteral("Total R$ 0,00"));
  ModoShow = false;
  edBusca->setFocus();
}

void TfrmListaOpcionais::CarregarLista() {
  // The left join keeps options whose category is missing; distinct drops identical rows when an
  // option is linked more than once.
  QString sql = S("select distinct m.mat_001, m.mat_004, m.mat_003, c.cat_002, m.mat_008, m.cat_001 "
                  "from materiais_opcional o join materiais m on m.mat_001 = o.id_opcional "
                  "left join categoria c on c.cat_001 = m.cat_001 and c.emp_001 = m.emp_001 "
                  "where o.id_material = :PRO");
  QVariantList valores{IdProduto};
  const QString texto = edBusca->text().trimmed().toUpper();
  if (!texto.isEmpty()) {
    // A whole number above 0 is compared with an id, of the category or of the product, and
    // anything else is matched as text. "15" looks for id 15, while "SUCO" becomes the pattern
    // "%SUCO%".
    const int numero = inteiroPositivo(texto);
    const QString padrao = QLatin1Char('%') + EscaparLike(texto) + QLatin1Char('%');
    if (ckCategoria->isChecked()) {
      if (numero > 0) {
        sql += S(" and m.cat_001 = :NUM");
        valores << numero;
      } else {
        sql += S(" and remove_acentos(c.cat_002) like remove_acentos(:PADRAO)");
        valores << padrao;
      }
    } else if (numero > 0) {
      sql += S(" and m.mat_001 = :NUM");
      valores << numero;
    } else {
      sql += S(" and (upper(m.mat_004) = :TEXTO or remove_acentos(m.mat_003) like remove_acentos(:PADRAO))");
      valores << texto << padrao;
    }
  }
  auto q = NovaQuery();
  AbrirSQL(*q, sql + S(" order by m.mat_003, m.mat_001"), valores);
  db::MemTable& t = *CdsDados;
  t.EmptyDataSet();
  for (q->First(); !q->Eof(); q->Next()) {
    t.Append();
    for (const char* c : {"mat_001", "mat_004", "mat_003", "cat_002", "mat_008", "cat_001"})
      t.FieldByName(S(c)).setValue(q->FieldByName(S(c)).Value());
    t.FieldByName(S("qtde")).setAsInteger(0);
    t.Post();
  }
  t.First();
  CalculaTotal();
}

// Works on the row under the grid's cursor. An empty list does nothing, and a decrease stops at 0,
// so qtde never goes negative here.
void TfrmListaOpcionais::mudarQuantidade(int delta) {
  db::MemTable& t = *CdsDados;
  if (!t.Active() || t.IsEmpty()) return;
  const int atual = t.FieldByName(S("qtde")).AsInteger();
  if (delta < 0 && atual <= 0) return;
  ModoShow = true;
  t.Edit();
  t.FieldByName(S("qtde")).setAsInteger(atual + delta);
  t.Post();
  // The flag has to be cleared before CalculaTotal, which would otherwise return 0 and leave the
  // old label.
  ModoShow = false;
  CalculaTotal();
}

void TfrmListaOpcionais::btMaisClick() { mudarQuantidade(1); }
void TfrmListaOpcionais::btMenosClick() { mudarQuantidade(-1); }

int TfrmListaOpcionais::multiplicador() const {
  const int n = inteiroPositivo(edtQtde->text());
  return n > 0 ? n : 1;
}

double TfrmListaOpcionais::CalculaTotalItens() {
  double total = 0;
  db::MemTable& t = *CdsDados;
  // The loop moves the cursor the grid shows. The row number is kept and restored so that repeated
  // "+" presses go on hitting the same row.
  const int atual = t.RecNo();
  for (t.First(); !t.Eof(); t.Next()) {
    const int qtde = t.FieldByName(S("qtde")).AsInteger();
    const double preco = t.FieldByName(S("mat_008")).AsFloat();
    // Rounding happens per row, before the sum: 2 x 4.50 and 1 x 3.00 give 9.00 + 3.00 = 12.00.
    if (qtde > 0 && preco > 0) total += txt::ArredondarMoeda(qtde * preco);
  }
  if (atual > 0) t.setRecNo(atual);
  return total;
}

double TfrmListaOpcionais::CalculaTotal() {
  if (ModoShow) return 0;
  double total = CalculaTotalItens();
  // With 12.00 in the rows and 3 in edtQtde the label shows 36,00.
  if (total > 0) total *= multiplicador();
  lblTotal->setText(QStringLiteral("Total R$ %1").arg(txt::FormatFloat(S("#,##0.00"), total)));
  return total;
}

void TfrmListaOpcionais::btConfirmaClick() {
  // multiplicador would quietly use 1 for an empty or zero field, so confirming demands a real
  // number first.
  if (inteiroPositivo(edtQtde->text()) <= 0) {
    ui::Aviso(QStringLiteral("Quantidade inválida!"));
    return;
  }
  DeuEsc = false;
  Tag = 1;
  Close();
}

void TfrmListaOpcionais::btCancelaClick() {
  DeuEsc = true;
  Tag = 0;
  Close();
}

void TfrmListaOpcionais::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // Only the keypad's signs count; plus and minus of the main keyboard still reach the focused
  // field as text. Key is set to 0 to mark the stroke as used.
  if ((Key == Qt::Key_Plus || Key == Qt::Key_Minus) && (Shift & Qt::KeypadModifier)) {
    const int delta = Key == Qt::Key_Plus ? 1 : -1;
    Key = 0;
    mudarQuantidade(delta);
    return;
  }
  if (Key == Qt::Key_F2) {
    Key = 0;
    edBusca->clear();
    edBusca->setFocus();
    return;
  }
  QWidget* foco = ControleAtivo();
  // From either edit these keys lead to the grid, where the keypad signs act on the visible row.
  // Elsewhere Enter goes on to the base class.
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Down) && (foco == edBusca || foco == edtQtde)) {
    Key = 0;
    grdDados->setFocus();
    return;
  }
  TfrmDialogoVenda::FormKeyDown(Key, Shift);
}
