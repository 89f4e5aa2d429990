#include "reports/FiltroProduto.h"

#include <QEvent>
#include <QPushButton>
#include <limits>

#include "platform/db/Query.h"
#include "platform/ui/db/Acao.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace rel {

namespace {
const QString kColunasProduto = QStringLiteral(
    " select mat_001 as id_material, mat_003 as descricao , id_setor,  mat_008 as valor_venda, mat_012 as valor_custo,"
    " mat_018 as margem  from materiais ");
}  // namespace

TFiltroProduto::TFiltroProduto(QWidget* parent) : QObject(parent) {
  edCodProduto = new QLineEdit(parent);
  edCodProduto->setObjectName(QStringLiteral("edCodProduto"));
  btPesquisaProduto = new QPushButton(QStringLiteral("..."), parent);
  btPesquisaProduto->setObjectName(QStringLiteral("btPesquisaProduto"));
  btPesquisaProduto->setFocusPolicy(Qt::NoFocus);
  edCodProduto->installEventFilter(this);
  connect(edCodProduto, &QLineEdit::textEdited, this, [this] {
    if (!resolverTexto_) FIdProdutoLocalizado = -1;
  });
  connect(btPesquisaProduto, &QPushButton::clicked, this,
          [this] { dbui::ExecutarAcao([this] { btPesquisaProdutoClick(); }); });
}

bool TFiltroProduto::eventFilter(QObject* o, QEvent* e) {
  if (o == edCodProduto && e->type() == QEvent::FocusOut && resolverTexto_)
    dbui::ExecutarAcao([this] { edCodProdutoExit(); });
  return QObject::eventFilter(o, e);
}

void TFiltroProduto::edCodProdutoExit() {
  FIdProdutoLocalizado = -1;
  const QString texto = edCodProduto->text().trimmed();
  if (texto.isEmpty()) return;
  bool numero = false;
  const long long codigo = texto.toLongLong(&numero);
  const bool cabe = numero && codigo >= std::numeric_limits<int>::min() && codigo <= std::numeric_limits<int>::max();
  db::Query q(&frmmenu().Conexao());
  if (cabe) {
    q.SQL.setText(kColunasProduto + QStringLiteral(" where mat_004 = :texto and emp_001 = :emp order by mat_001 limit 1"));
    q.setParams(texto, Projeto.iEmp);
  } else {
    q.SQL.setText(kColunasProduto +
                  QStringLiteral(" where mat_003 like :padrao and emp_001 = :emp order by mat_001 limit 1"));
    q.setParams(QStringLiteral("%") + texto + QStringLiteral("%"), Projeto.iEmp);
  }
  q.Open();
  if (!q.IsEmpty()) FIdProdutoLocalizado = q.FieldByName(QStringLiteral("id_material")).AsInteger();
}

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
  edCodProdutoExit();
}

TFiltroProduto::CondicaoProduto TFiltroProduto::Condicao(const QString& alias) const {
  CondicaoProduto c;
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
