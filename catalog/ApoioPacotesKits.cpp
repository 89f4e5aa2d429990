/*
 * Supplies what the forms that build a product out of other products share: the product field with
 * its search, the item lists, and the writing and copying of items. Typed text, the search button,
 * Enter and leaving the field all end in edtProdutoExit, which turns the text into a product,
 * keeps its id in FCodItem and tells the form through ProdutoLocalizado. While the search window
 * is open, pesquisando_ keeps the loss of focus from starting that same path. The writing methods
 * each run in a transaction of their own on the main connection.
 */
#include "catalog/ApoioPacotesKits.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/TfrmBuscaRegistro.h"

// Matches the whole text against mat_004 or mat_003; a part of a name finds nothing. Several rows
// may match, and the order decides: the session company first, then the lowest company, then the
// lowest mat_001. For session company 2, matches in companies 1 and 2 give the row of 2, while
// matches in 1 and 3 give the row of 1.
std::optional<ProdutoDigitado> LocalizarProdutoDigitado(const QString& texto) {
  if (texto.isEmpty()) return std::nullopt;
  auto q = AbrirConsulta(QStringLiteral("select mat_001, mat_003, mat_008 from materiais"
                                        " where mat_004 = :EAN or mat_003 = :DESC"
                                        " order by (emp_001 = :EMP) desc, emp_001, mat_001 limit 1"),
                         {texto, texto, Projeto.iEmp});
  if (q->IsEmpty()) return std::nullopt;
  return ProdutoDigitado{q->Fields(0).AsInteger(), q->Fields(1).AsString(), q->Fields(2).AsFloat()};
}

// Offers only products of the session company with situation 4, narrower than
// LocalizarProdutoDigitado, which looks at every company and situation. Closing the window without
// a choice gives nullopt, so the caller can keep the typed text.
std::optional<QString> PesquisarProdutoItem(QWidget* dono, const QString& texto) {
  TfrmBuscaRegistro busca(
      dono,
      QStringLiteral("select mat.mat_004, mat.mat_003, cat.cat_002, uni.uni_002, mat.mat_008 from materiais mat"
                     " join unidades uni on uni.uni_001 = mat.uni_001 and uni.emp_001 = mat.emp_001"
                     " join categoria cat on cat.cat_001 = mat.cat_001 and cat.emp_001 = mat.emp_001"),
      {0, 1, 2, 3, 4},
      {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"), QStringLiteral("Unidade"),
       QStringLiteral("Preço")},
      0, 1, QStringLiteral("mat.sit_001=4 and MAT.emp_001=%1").arg(Projeto.iEmp), 800, 500);
  busca.edBusca->setText(texto);
  ExibirModal(busca);
  if (busca.Tag != 1) return std::nullopt;
  return busca.valor_retorno.toString();
}

// ================================================================ TfrmCadastroItensProduto

TfrmCadastroItensProduto::TfrmCadastroItensProduto(QWidget* owner) : TfrmModelo(owner) {}

QWidget* TfrmCadastroItensProduto::criarCampoProduto(QWidget* pai) {
  auto* linha = new QWidget(pai);
  auto* h = new QHBoxLayout(linha);
  h->setContentsMargins(0, 0, 0, 0);
  edtProduto = new QLineEdit(linha);
  edtProduto->setValidator(ValidadorMaiusculas(edtProduto));
  h->addWidget(edtProduto, 1);
  btnBuscarProduto = criarBotao(h, QStringLiteral("..."), [this] { btnBuscarProdutoClick(); });
  // Only what the user types opens the search: the form's own setText does not.
  connect(edtProduto, &QLineEdit::textEdited, this, [this] { executar([this] { edtProdutoChange(); }); });
  // Lets eventFilter see the field lose focus. The field must exist by then, so a form has to call
  // this method before it uses edtProduto.
  edtProduto->installEventFilter(this);
  return linha;
}

// Creates the query without a text: the form sets the SQL and opens it. The query is read-only and
// the source does not enter edit by itself, so a list bound to it only shows rows.
dbui::DataSource* TfrmCadastroItensProduto::criarConsulta(std::shared_ptr<db::Query>& consulta) {
  consulta = std::make_shared<db::Query>(&frmmenu().Conexao());
  consulta->ReadOnly = true;
  auto* fonte = new dbui::DataSource(consulta, this);
  fonte->setAutoEdit(false);
  return fonte;
}

dbui::DBGrid* TfrmCadastroItensProduto::criarLista(QWidget* pai, dbui::DataSource* fonte,
                                                   const QVector<std::pair<QString, QString>>& colunas,
                                                   std::function<void()> duploClique) {
  auto* grade = new dbui::DBGrid(pai);
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->setSortByColumn(false);
  grade->setDataSource(fonte);
  // The columns appear in the order given, each pair being the field name and its heading.
  for (const auto& [campo, legenda] : colunas) grade->gridModel()->addColumn(campo, legenda);
  aparencia::AplicarZebra(*grade);
  grade->OnDblClick = std::move(duploClique);
  return grade;
}

QSpinBox* TfrmCadastroItensProduto::criarQuantidade(QWidget* pai) {
  auto* e = new QSpinBox(pai);
  e->setRange(0, 999);
  return e;
}

QLineEdit* TfrmCadastroItensProduto::criarDescricao(QWidget* pai) {
  auto* e = new QLineEdit(pai);
  e->setValidator(ValidadorMaiusculas(e));
  e->setMaxLength(100);
  return e;
}

// The row must already be set on a widget, since the button takes its parent from there. The
// action is kept as long as the button and runs at every click, so whatever it captures must live
// that long.
QPushButton* TfrmCadastroItensProduto::criarBotao(QHBoxLayout* linha, const QString& texto, std::function<void()> acao) {
  auto* b = new QPushButton(texto, linha->parentWidget());
  linha->addWidget(b);
  connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { executar(acao); });
  return b;
}

// Installs the layout of PnlDados, and a widget takes only one, so a form calls this once. Equal
// stretches give both sides the same share of the width.
void TfrmCadastroItensProduto::dividirDados(QWidget* esquerda, QWidget* direita) {
  auto* dados = new QHBoxLayout(PnlDados);
  dados->setContentsMargins(10, 8, 10, 8);
  dados->setSpacing(16);
  dados->addWidget(esquerda, 1);
  dados->addWidget(direita, 1);
}

bool TfrmCadastroItensProduto::eventFilter(QObject* watched, QEvent* event) {
  // Opening the search takes the focus from the field. Without the flag, the half-typed text would
  // be looked up at that moment, reported as not found and cleared under the open search.
  if (watched == edtProduto && event->type() == QEvent::FocusOut && !pesquisando_)
    executar([this] { edtProdutoExit(); });
  return TfrmModelo::eventFilter(watched, event);
}

// An empty field returns early: FCodItem keeps its value and ProdutoLocalizado is not called. A
// product found by its code has the text replaced by its name.
void TfrmCadastroItensProduto::edtProdutoExit() {
  const QString texto = edtProduto->text();
  if (texto.isEmpty()) return;
  const std::optional<ProdutoDigitado> p = LocalizarProdutoDigitado(texto);
  if (p) {
    edtProduto->setText(p->nome);
    FCodItem = p->id;
  } else {
    // Nothing stays chosen behind an emptied field.
    FCodItem = -1;
    ui::Aviso(QStringLiteral("Produto não localizado, verifique..."));
    edtProduto->clear();
  }
  // The pointer is to a local value and is good only during the call; null tells the form that
  // nothing was found.
  ProdutoLocalizado(p ? &*p : nullptr);
}

void TfrmCadastroItensProduto::btnBuscarProdutoClick() {
  {
    pesquisando_ = true;
    // Lowers the flag when the inner block ends, even if the search throws; left raised, it would
    // stop the field from being checked on leaving from then on.
    struct Fim {
      bool& f;
      ~Fim() { f = false; }
    } fim{pesquisando_};
    if (const auto codigo = PesquisarProdutoItem(this, edtProduto->text())) edtProduto->setText(*codigo);
  }
  // Runs after a cancelled search too. Typing P opens the search with P; if it is cancelled, P
  // itself is looked up and, when no product has exactly that code or name, the field is emptied
  // with the notice.
  edtProdutoExit();
}

void TfrmCadastroItensProduto::edtProdutoChange() { btnBuscarProdutoClick(); }

void TfrmCadastroItensProduto::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    // The key is zeroed once handled. The base class runs first, so a key it has already zeroed
    // matches neither branch.
    Key = 0;
    Close();
  } else if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && focusWidget() == edtProduto) {
    Key = 0;
    edtProdutoExit();
  }
}

bool TfrmCadastroItensProduto::temLinha(const db::Query& lista) { return lista.Active() && !lista.IsEmpty(); }

// Goes back to the row the user was on, found by the id column the list must have. An idAtual of 0
// or less skips the search.
void TfrmCadastroItensProduto::relerLista(db::Query& lista, int idAtual) {
  lista.Refresh();
  if (idAtual > 0) lista.Locate(QStringLiteral("id"), idAtual);
}

bool TfrmCadastroItensProduto::duplicar(const QString& caption, const QString& prompt, const QString& sucesso,
                                        const std::function<void(const QString& nome)>& copiar) {
  QString nome;
  // Cancelling the question and giving a name of spaces only are treated alike: the notice is
  // shown and copiar does not run.
  if (!ui::InputQuery(caption, prompt, nome) || nome.trimmed().isEmpty()) {
    ui::Aviso(QStringLiteral("É necessário informar o nome do pacote"));
    return false;
  }
  // The copy gets the name without outer spaces. If it throws, the success message is not shown.
  copiar(nome.trimmed());
  ui::Informacao(sucesso);
  return true;
}

void TfrmCadastroItensProduto::executarJuntos(const QStringList& comandos, int id) {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  // Each command receives the same id as its only value, and they run in list order, so rows that
  // depend on others can be deleted first. An error leaves before the commit.
  for (const QString& sql : comandos) ExecutarSQLParametros(c, sql, id);
  tx.commit();
}

// Inserts the item or updates it if existe() finds it. Both statements get the same valores, so
// their parameters must agree in number and order. With an empty atualizar, an existing item stays
// as it is.
void TfrmCadastroItensProduto::gravarItem(const QString& tabela, int pai, const std::function<bool()>& existe,
                                          const QString& inserir, const QString& atualizar,
                                          const QVariantList& valores) {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  // Taken before existe() is asked, so that two stations adding the same item to one parent do not
  // both find it missing and insert it twice.
  BloquearTabelaChave(c, tabela, pai);
  if (!existe())
    ExecutarSQLParametros(c, inserir, valores);
  else if (!atualizar.isEmpty())
    ExecutarSQLParametros(c, atualizar, valores);
  tx.commit();
}
