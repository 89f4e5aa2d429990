#include "catalog/ApoioPacotesKits.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/Teclas.h"

std::optional<ProdutoDigitado> LocalizarProdutoDigitado(const QString& texto) {
  if (texto.isEmpty()) return std::nullopt;
  auto q = AbrirConsulta(QStringLiteral("select mat_001, mat_003, mat_008 from materiais"
                                        " where mat_004 = :EAN or mat_003 = :DESC"
                                        " order by (emp_001 = :EMP) desc, emp_001, mat_001 limit 1"),
                         {texto, texto, Projeto.iEmp});
  if (q->IsEmpty()) return std::nullopt;
  return ProdutoDigitado{q->Fields(0).AsInteger(), q->Fields(1).AsString(), q->Fields(2).AsFloat()};
}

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

std::optional<QString> PerguntarNomeCopia(const QString& caption, const QString& prompt) {
  QString nome;
  if (!ui::InputQuery(caption, prompt, nome) || nome.trimmed().isEmpty()) {
    ui::Aviso(QStringLiteral("É necessário informar o nome do pacote"));
    return std::nullopt;
  }
  return nome.trimmed();
}

dbui::DBGrid* CriarListaSomenteLeitura(QWidget* pai, dbui::DataSource* fonte,
                                       const QVector<std::pair<QString, QString>>& colunas) {
  auto* grade = new dbui::DBGrid(pai);
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->setSortByColumn(false);
  grade->setDataSource(fonte);
  for (const auto& [campo, legenda] : colunas) grade->gridModel()->addColumn(campo, legenda);
  aparencia::AplicarZebra(*grade);
  return grade;
}

QWidget* CriarCampoProduto(QWidget* pai, QLineEdit*& campo, QPushButton*& botaoBusca) {
  auto* linha = new QWidget(pai);
  auto* h = new QHBoxLayout(linha);
  h->setContentsMargins(0, 0, 0, 0);
  campo = new QLineEdit(linha);
  campo->setValidator(ValidadorMaiusculas(campo));
  botaoBusca = new QPushButton(QStringLiteral("..."), linha);
  h->addWidget(campo, 1);
  h->addWidget(botaoBusca);
  return linha;
}
