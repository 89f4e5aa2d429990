/*
 * Helpers for choosing products and ticking them in lists: a check that refuses an unsuitable
 * item, a search dialog, an input row and a grid with a tick column. NovaListaMarcavel builds the
 * grid and hands it to LigarColunaMarcacao, which leads both the mouse click and the space bar to
 * alternar. That flips the boolean field in the dataset's current record, while MarcarTodos sets
 * it across the whole dataset. The ticks live in the dataset alone; the helpers keep no copy.
 */
#include "catalog/FerramentasProduto.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "platform/db/MemTable.h"
#include "platform/ui/db/DBGrid.h"
#include "shell/Projeto.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

// Returns normally only if the item may be added; otherwise it warns, sets the focus and ends the
// caller's action through ui::Abort. An empty list accepts anything.
void RecusarTipoOuItemRepetido(db::DataSet& lista, const QString& campoTipo, const QString& campoId,
                               const QString& tipo, int id, const std::function<void()>& aoRepetir, QWidget* foco) {
  const int iTipo = lista.FieldByName(campoTipo).Index();
  const int iId = lista.FieldByName(campoId).Index();
  bool outroTipo = false, repetido = false;
  // Reads by row index, so the list's current record doesn't move. With rows ("P", 5) and ("P",
  // 8), adding ("P", 8) is a repeat; adding ("C", 8) sets both flags and is refused for its type,
  // without calling aoRepetir.
  for (int r = 0; r < lista.RecordCount(); ++r) {
    outroTipo = outroTipo || lista.valueAt(r, iTipo).toString() != tipo;
    repetido = repetido || lista.valueAt(r, iId).toInt() == id;
  }
  QString mensagem;
  if (outroTipo)
    mensagem = QStringLiteral("O TIPO DE PRODUTO QUE VOCÊ ESTA TENTANDO INSERIR, É DIFERENTE DOS PRODUTOS JÁ SELECIONADAS"
                              " PARA TRANSFERÊNCIA\r\nSÓ É POSSÍVEL INSERIR UM TIPO DE MATERIAL POR TRANSFERÊNCIA!");
  else if (repetido) {
    if (aoRepetir) aoRepetir();
    mensagem = QStringLiteral("ESSE PRODUTO JÁ FOI TRANSFERIDO, POR FAVOR INSIRA OUTRO PRODUTO!");
  } else {
    return;
  }
  ui::Mensagem(mensagem, QStringLiteral("ALERTA"), ui::Ok, ui::Icon::Warning, ui::Ok);
  if (foco) foco->setFocus();
  ui::Abort();
}

QString EscolherCodigoProduto(QWidget* dono) {
  // The positions and the titles follow the order of the select's columns, so the three lists must
  // change together. The stock is that of the product's own sector, 0 when it has no row there.
  TfrmBuscaRegistro busca(
      dono,
      QStringLiteral("select m.mat_004, m.mat_003, c.cat_002,"
                     " coalesce((select s.quantidade from setor_estoque_material s where s.id_material = m.mat_001"
                     "   and s.id_empresa = m.emp_001 and s.id_setor = m.id_setor limit 1), 0) as estoque,"
                     " u.uni_002, m.mat_008 from materiais m"
                     " left join categoria c on c.cat_001 = m.cat_001 and c.emp_001 = m.emp_001"
                     " left join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"),
      {0, 1, 2, 3, 4, 5},
      {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"), QStringLiteral("Qtd. Estoque"),
       QStringLiteral("Unidade"), QStringLiteral("Preço")},
      0, 1, QStringLiteral("m.sit_001 = 4 and m.emp_001 = %1").arg(Projeto.iEmp), 800, 500);
  ExibirModal(busca);
  // An empty string tells the caller that nothing was chosen.
  return busca.Tag == 1 ? busca.valor_retorno.toString() : QString();
}

// The three controls belong to the returned widget and go with it; the reference parameters hand
// their pointers to the caller.
QWidget* NovaLinhaProduto(QWidget* pai, QLineEdit*& codigo, QPushButton*& pesquisar, QLabel*& nome) {
  auto* linha = new QWidget(pai);
  auto* l = new QHBoxLayout(linha);
  l->setContentsMargins(0, 0, 0, 0);
  codigo = new QLineEdit(linha);
  pesquisar = new QPushButton(QStringLiteral("..."), linha);
  // Clicking the button doesn't take the focus away from the code edit.
  pesquisar->setFocusPolicy(Qt::NoFocus);
  nome = new QLabel(linha);
  l->addWidget(codigo, 1);
  l->addWidget(pesquisar);
  l->addWidget(nome, 2);
  return linha;
}

namespace {

void alternar(db::DataSet& ds, const QString& campo) {
  if (!ds.Active() || ds.IsEmpty()) return;
  // A record already being edited or inserted is only changed, and its Post left to whoever began
  // it; from Browse the flip is a complete Edit and Post.
  const bool editando = ds.State() != db::DataSetState::Browse;
  if (!editando) ds.Edit();
  db::Field& f = ds.FieldByName(campo);
  f.setAsBoolean(!f.AsBoolean());
  if (!editando) ds.Post();
}

// The space bar on the grid ticks the current row.
class TeclaMarcacao : public QObject {
 public:
  // The grid is the parent, so the filter lives exactly as long as the grid it watches.
  TeclaMarcacao(dbui::DBGrid* grade, QString campo) : QObject(grade), grade_(grade), campo_(std::move(campo)) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
      if (db::DataSet* ds = grade_->gridModel()->dataSet()) dbui::ExecutarAcao([&] { alternar(*ds, campo_); });
      // The key is consumed even without a dataset, so the grid's own handling of the space bar
      // never runs.
      return true;
    }
    return QObject::eventFilter(o, e);
  }

 private:
  dbui::DBGrid* grade_;
  QString campo_;
};

}  // namespace

void LigarColunaMarcacao(dbui::DBGrid* grade, const QString& campo) {
  // Only the column of the clicked index is used: it must show the tick field, whatever the letter
  // case. The row that changes is the dataset's current record. The field name is captured by
  // value because the handler outlives this call.
  QObject::connect(grade, &QAbstractItemView::clicked, grade, [grade, campo](const QModelIndex& indice) {
    dbui::DBGridModel* m = grade->gridModel();
    db::Field* f = m->columnField(indice.column());
    db::DataSet* ds = m->dataSet();
    if (!f || !ds || f->FieldName().compare(campo, Qt::CaseInsensitive) != 0) return;
    dbui::ExecutarAcao([&] { alternar(*ds, campo); });
  });
  grade->installEventFilter(new TeclaMarcacao(grade, campo));
}

dbui::DBGrid* NovaListaMarcavel(QWidget* pai, const std::shared_ptr<db::MemTable>& tabela, const QString& campo,
                                dbui::DataSource*& fonte) {
  fonte = new dbui::DataSource(tabela, pai);
  // With automatic editing off, a record enters edit through alternar's explicit Edit and not by
  // typing in the grid.
  fonte->setAutoEdit(false);
  auto* grade = new dbui::DBGrid(pai);
  grade->setDataSource(fonte);
  dbui::DBGridModel* m = grade->gridModel();
  m->addColumn(campo, QStringLiteral(" "));
  m->addColumn(QStringLiteral("cod_ref"), QStringLiteral("Código"));
  m->addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
  m->columnsChanged();
  LigarColunaMarcacao(grade, campo);
  return grade;
}

// Sets every record to the given value and ends on the first one; the previous position is not
// restored.
void MarcarTodos(db::DataSet& ds, const QString& campo, bool marcado) {
  if (!ds.Active()) return;
  ds.DisableControls();
  // The destructor turns the controls back on even if Edit or Post throws; otherwise the grid
  // would stay frozen.
  struct Religar {
    db::DataSet& ds;
    ~Religar() { ds.EnableControls(); }
  } religar{ds};
  for (ds.First(); !ds.Eof(); ds.Next()) {
    // Rows that already have the value are skipped, which spares them an Edit and a Post.
    if (ds.FieldByName(campo).AsBoolean() == marcado) continue;
    ds.Edit();
    ds.FieldByName(campo).setAsBoolean(marcado);
    ds.Post();
  }
  ds.First();
}
