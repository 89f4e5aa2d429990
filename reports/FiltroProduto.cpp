/*
 * Turns what the user types or picks into a product code, and that code or the raw text into an
 * SQL condition with its bound value. Leaving the edit or choosing from the search list runs the
 * lookup, which stores its result in FIdProdutoLocalizado. Condicao reads that field first and
 * falls back to the text in the edit, so the lookup has to run before the condition is built.
 */
#include "reports/FiltroProduto.h"

#include <QEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <limits>

#include "platform/db/Query.h"
#include "platform/ui/db/Acao.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace rel {

namespace {
// The condition holds one named parameter and comes before the company in the text; setParams
// fills by position, so the value must stay first. The lowest code wins when several rows match.
int primeiroProduto(const QString& condicao, const QVariant& valor) {
  db::Query q(&frmmenu().Conexao());
  q.SQL.setText(QStringLiteral("select mat_001 from materiais where ") + condicao +
                QStringLiteral(" and emp_001 = :emp order by mat_001 limit 1"));
  q.setParams(valor, Projeto.iEmp);
  q.Open();
  return q.IsEmpty() ? -1 : q.Fields(0).AsInteger();
}
}  // namespace

int LocalizarProduto(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return -1;
  static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
  if (digitos.match(t).hasMatch()) {
    const int porBarras = primeiroProduto(QStringLiteral("mat_004 = :texto"), t);
    if (porBarras > 0) return porBarras;
    bool cabe = false;
    const long long codigo = t.toLongLong(&cabe);
    // A 13-digit barcode such as 7891234567895 is above the int maximum of 2147483647, so the code
    // lookup is skipped and the text goes on to the name search. Digits too long even for long
    // long leave cabe false, with the same outcome.
    if (cabe && codigo > 0 && codigo <= std::numeric_limits<int>::max()) {
      const int porCodigo = primeiroProduto(QStringLiteral("mat_001 = :codigo"), static_cast<int>(codigo));
      if (porCodigo > 0) return porCodigo;
    }
  }
  return primeiroProduto(QStringLiteral("mat_003 like :padrao"), QStringLiteral("%") + t + QStringLiteral("%"));
}

TFiltroProduto::TFiltroProduto(QWidget* parent) : QObject(parent) {
  edCodProduto = new QLineEdit(parent);
  edCodProduto->setObjectName(QStringLiteral("edCodProduto"));
  btPesquisaProduto = new QPushButton(QStringLiteral("..."), parent);
  btPesquisaProduto->setObjectName(QStringLiteral("btPesquisaProduto"));
  btPesquisaProduto->setFocusPolicy(Qt::NoFocus);
  edCodProduto->installEventFilter(this);
  // textEdited fires for the user's typing but not for setText, so the text written by the search
  // button does not drop the product just chosen.
  connect(edCodProduto, &QLineEdit::textEdited, this, [this] {
    if (!resolverTexto_) FIdProdutoLocalizado = -1;
  });
  connect(btPesquisaProduto, &QPushButton::clicked, this,
          [this] { dbui::ExecutarAcao([this] { btPesquisaProdutoClick(); }); });
}

bool TFiltroProduto::eventFilter(QObject* o, QEvent* e) {
  if (o == edCodProduto && e->type() == QEvent::FocusOut && resolverTexto_)
    dbui::ExecutarAcao([this] { edCodProdutoExit(); });
  // The event is passed on, so the edit still does its own focus-out handling.
  return QObject::eventFilter(o, e);
}

void TFiltroProduto::edCodProdutoExit() { FIdProdutoLocalizado = LocalizarProduto(edCodProduto->text()); }

void TFiltroProduto::btPesquisaProdutoClick() {
  TfrmBuscaRegistro f(
      edCodProduto->window(),
      QStringLiteral(" select mat.mat_001,  mat.mat_004,  mat.mat_003,  cat.cat_002,  stm.quantidade,  uni.uni_002,"
                     "  mat.mat_008  from materiais mat"
                     " left join unidades uni on uni.uni_001 = mat.uni_001 and uni.emp_001 = mat.emp_001"
                     " left join categoria cat on cat.cat_001 = mat.cat_001 and cat.emp_001 = mat.emp_001"
                     " left join setor_estoque_material stm on stm.id_material = mat.mat_001"
                     "  and stm.id_setor = mat.id_setor and stm.id_empresa = mat.emp_001"),
      {1, 2, 3, 4, 5, 6},
      {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"), QStringLiteral("Qtd. Estoque"),
       QStringLiteral("Unidade"), QStringLiteral("Preço")},
      1, 1, QStringLiteral(" mat.sit_001=4 and MAT.emp_001=") + QString::number(Projeto.iEmp), 800, 500);
  ExibirModal(f);
  if (f.Tag != 1) return;
  edCodProduto->setText(f.valor_retorno.toString());
  // Called directly because setText resolves nothing by itself; this also works when resolving on
  // focus-out is switched off.
  edCodProdutoExit();
}

TFiltroProduto::CondicaoProduto TFiltroProduto::Condicao(const QString& alias) const {
  CondicaoProduto c;
  // With alias "m", a located product 42 gives " and m.mat_001 = :id_produto" bound to 42. Without
  // one, the text "suco" gives " and m.mat_003 like :nome_produto" bound to "% suco %". The alias
  // goes into the SQL text itself, so it must come from code and not from user input.
  if (FIdProdutoLocalizado >= 1) {
    c.texto = QStringLiteral(" and %1.mat_001 = :id_produto").arg(alias);
    c.usado = true;
    c.valor = {QStringLiteral("id_produto"), FIdProdutoLocalizado};
  } else if (!edCodProduto->text().isEmpty()) {
    c.texto = QStringLiteral(" and %1.mat_003 like :nome_produto").arg(alias);
    c.usado = true;
    c.valor = {QStringLiteral("nome_produto"), QStringLiteral("% ") + edCodProduto->text() + QStringLiteral(" %")};
  } else {
    c.texto = QStringLiteral(" ");
  }
  return c;
}

}  // namespace rel
