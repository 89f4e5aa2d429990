#include "catalog/Pacotes.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

const QString kSqlPacotes = QStringLiteral(
    "select id, tipo, descricao, min, max, funcao,"
    " cast(case tipo when 0 then 'Inteiro' when 1 then 'Fracionado' end as varchar(20)) as Selecao,"
    " cast(case funcao when 0 then 'Mínimo' when 1 then 'Média' when 2 then 'Máximo' when 3 then 'Soma' end"
    "   as varchar(20)) as FuncaoDesc"
    " from pacote order by id");

// A product id names one product per company: the name shown is the session
// company's one when it has it, so an item is listed once.
const QString kSqlItens = QStringLiteral(
    "select m.mat_003 as DescProduto, pp.preco, pp.min, pp.max, pp.id_produto, pp.id_pacote"
    " from pacote_produtos pp"
    " left join lateral (select mat_003 from materiais where mat_001 = pp.id_produto"
    "   order by (emp_001 = :EMP) desc, emp_001 limit 1) m on true"
    " where pp.id_pacote = :PACOTE order by m.mat_003, pp.id_produto");

constexpr int kFracionado = 1;
constexpr int kFuncaoMedia = 1;
constexpr int kFuncaoSoma = 3;

}  // namespace

TfrmPacote::TfrmPacote(QWidget* owner) : TfrmCadastroItensProduto(owner) {
  setCaption(QStringLiteral("Pacote"));
  resize(1000, 600);
  dsPacotes = criarConsulta(QryPacotes);
  dsItens = criarConsulta(QryItens);

  // ----- left: the package fields over the package list
  auto* esquerda = new QWidget(PnlDados);
  auto* ge = new QGridLayout(esquerda);
  ge->setContentsMargins(0, 0, 0, 0);
  edtDescricao = criarDescricao(esquerda);
  ComboBoxSelecao = new QComboBox(esquerda);
  ComboBoxSelecao->addItems({QStringLiteral("Inteiro"), QStringLiteral("Fracionado")});
  ComboBoxFuncao = new QComboBox(esquerda);
  ComboBoxFuncao->addItems(
      {QStringLiteral("Mínimo"), QStringLiteral("Média"), QStringLiteral("Máximo"), QStringLiteral("Soma")});
  edtQtdeMin = criarQuantidade(esquerda);
  edtQtdeMax = criarQuantidade(esquerda);
  ColocarComRotulo(ge, edtDescricao, QStringLiteral("Descrição"), 0, 0, 4);
  ColocarComRotulo(ge, ComboBoxSelecao, QStringLiteral("Tipo de Seleção"), 1, 0);
  ColocarComRotulo(ge, ComboBoxFuncao, QStringLiteral("Função de Preço"), 1, 1);
  ColocarComRotulo(ge, edtQtdeMin, QStringLiteral("Qtde. Mínima"), 1, 2);
  ColocarComRotulo(ge, edtQtdeMax, QStringLiteral("Qtde. Máxima"), 1, 3);
  auto* botoesPacote = new QHBoxLayout();
  ge->addLayout(botoesPacote, 2, 0, 1, 4);
  btnDuplicar = criarBotao(botoesPacote, QStringLiteral("Duplicar"), [this] { btnDuplicarClick(); });
  btnSalvarPacote = criarBotao(botoesPacote, QStringLiteral("Salvar"), [this] { btnSalvarPacoteClick(); });
  btnNovoPacote = criarBotao(botoesPacote, QStringLiteral("Novo"), [this] { btnNovoPacoteClick(); });
  btnExcluirPacote = criarBotao(botoesPacote, QStringLiteral("Excuir"), [this] { btnExcluirPacoteClick(); });
  botoesPacote->addStretch(1);
  DBGridPacotes = criarLista(esquerda, dsPacotes,
                             {{QStringLiteral("descricao"), QStringLiteral("Descrição")},
                              {QStringLiteral("selecao"), QStringLiteral("Seleção")},
                              {QStringLiteral("funcaodesc"), QStringLiteral("Função")},
                              {QStringLiteral("min"), QStringLiteral("Qtde. Mín")},
                              {QStringLiteral("max"), QStringLiteral("Qtde. Máx")}},
                             [this] { CarregarPacote(); });
  ge->addWidget(DBGridPacotes, 3, 0, 1, 4);
  ge->setRowStretch(3, 1);

  // ----- right: the item fields over the items of the loaded package
  auto* direita = new QWidget(PnlDados);
  auto* gd = new QGridLayout(direita);
  gd->setContentsMargins(0, 0, 0, 0);
  edtPrecoItem = new TCampoValor(direita);
  edtPrecoItem->setDecimals(2);
  edtPrecoItem->setRange(0, 999999999.0);
  edtQtdeMinProd = criarQuantidade(direita);
  edtQtdeMaxProd = criarQuantidade(direita);
  ColocarComRotulo(gd, criarCampoProduto(direita), QStringLiteral("Produto"), 0, 0, 3);
  ColocarComRotulo(gd, edtPrecoItem, QStringLiteral("Preço"), 1, 0);
  ColocarComRotulo(gd, edtQtdeMinProd, QStringLiteral("Qtde. Mín"), 1, 1);
  ColocarComRotulo(gd, edtQtdeMaxProd, QStringLiteral("Qtde. Máx"), 1, 2);
  lblQtdeMinProd = edtQtdeMinProd->parentWidget()->findChild<QLabel*>();
  lblQtdeMaxProd = edtQtdeMaxProd->parentWidget()->findChild<QLabel*>();
  auto* botoesItem = new QHBoxLayout();
  gd->addLayout(botoesItem, 2, 0, 1, 3);
  btnSalvarItem = criarBotao(botoesItem, QStringLiteral("Salvar"), [this] { btnSalvarItemClick(); });
  btnNovoItem = criarBotao(botoesItem, QStringLiteral("Novo"), [this] { btnNovoItemClick(); });
  btnExcluirItem = criarBotao(botoesItem, QStringLiteral("Excluir"), [this] { btnExcluirItemClick(); });
  botoesItem->addStretch(1);
  DBGridItens = criarLista(direita, dsItens,
                           {{QStringLiteral("descproduto"), QStringLiteral("Produto")},
                            {QStringLiteral("preco"), QStringLiteral("Preço")},
                            {QStringLiteral("min"), QStringLiteral("Qtde. Mín")},
                            {QStringLiteral("max"), QStringLiteral("Qtde. Máx")}},
                           [this] { CarregarItem(); });
  gd->addWidget(DBGridItens, 3, 0, 1, 3);
  gd->setRowStretch(3, 1);
  dividirDados(esquerda, direita);
  connect(ComboBoxFuncao, &QComboBox::activated, this, [this] { executar([this] { ComboBoxFuncaoClick(); }); });

  QryPacotes->SQL.setText(kSqlPacotes);
  QryPacotes->Open();
  LimparPacote();
  LimparItem();
}

TfrmPacote::~TfrmPacote() = default;

bool TfrmPacote::fracionadoAtual() const {
  return temLinha(*QryPacotes) && QryPacotes->FieldByName(QStringLiteral("tipo")).AsInteger() == kFracionado;
}

void TfrmPacote::LimparPacote() {
  FCodPacote = -1;
  edtDescricao->clear();
  ComboBoxSelecao->setCurrentIndex(-1);
  ComboBoxFuncao->setCurrentIndex(-1);
  edtQtdeMin->setValue(1);
  edtQtdeMax->setValue(1);
  btnSalvarPacote->setEnabled(false);
  CarregarItens();
}

void TfrmPacote::LimparItem() {
  FCodItem = -1;
  FPrecoItem = 0;
  edtProduto->clear();
  edtQtdeMinProd->setValue(1);
  edtQtdeMaxProd->setValue(1);
}

void TfrmPacote::CarregarItens() {
  QryItens->Close();
  QryItens->SQL.setText(kSqlItens);
  QryItens->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  QryItens->ParamByName(QStringLiteral("PACOTE")).setAsInteger(FCodPacote);
  QryItens->Open();
}

void TfrmPacote::CarregarPacote() {
  if (!temLinha(*QryPacotes)) return;
  FCodPacote = QryPacotes->FieldByName(QStringLiteral("id")).AsInteger();
  edtDescricao->setText(QryPacotes->FieldByName(QStringLiteral("descricao")).AsString());
  ComboBoxSelecao->setCurrentIndex(QryPacotes->FieldByName(QStringLiteral("tipo")).AsInteger());
  ComboBoxFuncao->setCurrentIndex(QryPacotes->FieldByName(QStringLiteral("funcao")).AsInteger());
  edtQtdeMin->setValue(QryPacotes->FieldByName(QStringLiteral("min")).AsInteger());
  edtQtdeMax->setValue(QryPacotes->FieldByName(QStringLiteral("max")).AsInteger());
  CarregarItens();
  // A "Fracionado" package takes fractions of one item: no quantity per product.
  const bool porProduto = !fracionadoAtual();
  for (QWidget* w : {static_cast<QWidget*>(lblQtdeMinProd), static_cast<QWidget*>(lblQtdeMaxProd),
                     static_cast<QWidget*>(edtQtdeMinProd), static_cast<QWidget*>(edtQtdeMaxProd)})
    w->setVisible(porProduto);
  btnSalvarPacote->setEnabled(true);
}

void TfrmPacote::CarregarItem() {
  if (!temLinha(*QryItens)) return;
  FCodItem = QryItens->FieldByName(QStringLiteral("id_produto")).AsInteger();
  edtProduto->setText(QryItens->FieldByName(QStringLiteral("descproduto")).AsString());
  FPrecoItem = QryItens->FieldByName(QStringLiteral("preco")).AsFloat();
  edtPrecoItem->setValue(FPrecoItem);
  edtQtdeMinProd->setValue(QryItens->FieldByName(QStringLiteral("min")).AsInteger());
  edtQtdeMaxProd->setValue(QryItens->FieldByName(QStringLiteral("max")).AsInteger());
  ComboBoxFuncaoClick();
}

void TfrmPacote::ComboBoxFuncaoClick() {
  ComboBoxSelecao->setEnabled(false);
  switch (ComboBoxFuncao->currentIndex()) {
    case kFuncaoMedia:
      ComboBoxSelecao->setCurrentIndex(kFracionado);
      break;
    case kFuncaoSoma:
      ComboBoxSelecao->setCurrentIndex(0);
      break;
    default:
      ComboBoxSelecao->setEnabled(true);
  }
}

void TfrmPacote::atualizarPacotes(int idAtual) {
  relerLista(*QryPacotes, idAtual);
  CarregarPacote();
}

void TfrmPacote::btnSalvarPacoteClick() {
  if (!btnSalvarPacote->isEnabled()) return;
  const QString descricao = edtDescricao->text().trimmed();
  if (descricao.isEmpty()) {
    ui::Aviso(QStringLiteral("Informe a descrição do pacote."));
    edtDescricao->setFocus();
    return;
  }
  if (ComboBoxSelecao->currentIndex() < 0 || ComboBoxFuncao->currentIndex() < 0) {
    ui::Aviso(QStringLiteral("Informe o tipo de seleção e a função de preço do pacote."));
    (ComboBoxSelecao->currentIndex() < 0 ? ComboBoxSelecao : ComboBoxFuncao)->setFocus();
    return;
  }
  const QVariantList valores{descricao, ComboBoxSelecao->currentIndex(), ComboBoxFuncao->currentIndex(),
                             edtQtdeMin->value(), edtQtdeMax->value()};
  int id = FCodPacote;
  if (FCodPacote == -1) {
    auto q = AbrirConsulta(QStringLiteral("insert into pacote (descricao, tipo, funcao, min, max)"
                                          " values (:DESCRICAO, :TIPO, :FUNCAO, :MIN, :MAX) returning id"),
                           valores);
    id = q->Fields(0).AsInteger();
  } else {
    ExecutarSQLParametros(QStringLiteral("update pacote set descricao = :DESCRICAO, tipo = :TIPO, funcao = :FUNCAO,"
                                         " min = :MIN, max = :MAX where id = :ID"),
                          QVariantList(valores) << FCodPacote);
  }
  atualizarPacotes(id);
  LimparPacote();
}

void TfrmPacote::btnNovoPacoteClick() {
  LimparPacote();
  LimparItem();
  btnSalvarPacote->setEnabled(true);
  edtProduto->setFocus();
}

void TfrmPacote::DuplicarPacote(const QString& nome) {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  auto q = AbrirConsulta(c,
                         QStringLiteral("insert into pacote (descricao, tipo, funcao, min, max)"
                                        " values (:DESCRICAO, :TIPO, :FUNCAO, :MIN, :MAX) returning id"),
                         {nome, QryPacotes->FieldByName(QStringLiteral("tipo")).AsInteger(),
                          QryPacotes->FieldByName(QStringLiteral("funcao")).AsInteger(),
                          QryPacotes->FieldByName(QStringLiteral("min")).AsInteger(),
                          QryPacotes->FieldByName(QStringLiteral("max")).AsInteger()});
  const int novo = q->Fields(0).AsInteger();
  ExecutarSQLParametros(c,
                        QStringLiteral("insert into pacote_produtos (id_pacote, id_produto, preco, min, max)"
                                       " select :NOVO, id_produto, preco, min, max from pacote_produtos"
                                       " where id_pacote = :ORIGEM"),
                        {novo, QryPacotes->FieldByName(QStringLiteral("id")).AsInteger()});
  tx.commit();
}

void TfrmPacote::btnDuplicarClick() {
  if (!temLinha(*QryPacotes)) return;
  const int origem = QryPacotes->FieldByName(QStringLiteral("id")).AsInteger();
  if (!duplicar(QStringLiteral("Pacote"), QStringLiteral("Informe o NOME do PACOTE."),
                QStringLiteral("Pacote duplicado com sucesso"), [this](const QString& nome) { DuplicarPacote(nome); }))
    return;
  atualizarPacotes(origem);
  LimparPacote();
}

void TfrmPacote::btnExcluirPacoteClick() {
  if (!temLinha(*QryPacotes)) return;
  if (!Pergunta(QStringLiteral("Deseja realmente cancelar o pacote selecionado?"))) return;
  executarJuntos({QStringLiteral("delete from materiais_pacotes where id_pacote = :ID"),
                  QStringLiteral("delete from pacote_produtos where id_pacote = :ID"),
                  QStringLiteral("delete from pacote where id = :ID")},
                 QryPacotes->FieldByName(QStringLiteral("id")).AsInteger());
  atualizarPacotes(0);
  LimparPacote();
}

void TfrmPacote::ProdutoLocalizado(const ProdutoDigitado* produto) {
  FPrecoItem = produto ? produto->preco : 0;
  if (produto) edtPrecoItem->setValue(produto->preco);
  edtPrecoItem->setFocus();
}

bool TfrmPacote::ItemExiste() {
  auto q = AbrirConsulta(QStringLiteral("select 1 from pacote_produtos where id_pacote = :PACOTE and id_produto = :PRODUTO"),
                         {FCodPacote, FCodItem});
  return !q->IsEmpty();
}

void TfrmPacote::btnSalvarItemClick() {
  if (FCodPacote <= 0) {
    ui::Aviso(QStringLiteral("Selecione um pacote para depois inserir o produto."));
    return;
  }
  if (FCodItem <= 0) {
    ui::Aviso(QStringLiteral("Localize o produto antes de salvar o item."));
    edtProduto->setFocus();
    return;
  }
  gravarItem(QStringLiteral("pacote_produtos"), FCodPacote, [this] { return ItemExiste(); },
             QStringLiteral("insert into pacote_produtos (preco, min, max, id_pacote, id_produto)"
                            " values (:PRECO, :MIN, :MAX, :PACOTE, :PRODUTO)"),
             QStringLiteral("update pacote_produtos set preco = :PRECO, min = :MIN, max = :MAX"
                            " where id_pacote = :PACOTE and id_produto = :PRODUTO"),
             {edtPrecoItem->value(), edtQtdeMinProd->value(), edtQtdeMaxProd->value(), FCodPacote, FCodItem});
  CarregarItens();
  LimparItem();
}

void TfrmPacote::btnNovoItemClick() { LimparItem(); }

void TfrmPacote::btnExcluirItemClick() {
  if (!temLinha(*QryItens)) return;
  if (!Pergunta(QStringLiteral("Deseja excluir este item?"))) return;
  // The product in the item fields, as the last double click or lookup left it.
  ExecutarSQLParametros(QStringLiteral("delete from pacote_produtos where id_produto = :PRODUTO and id_pacote = :PACOTE"),
                        {FCodItem, FCodPacote});
  CarregarItens();
  LimparItem();
}

void TfrmPacote::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmCadastroItensProduto::FormKeyDown(Key, Shift);
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  QWidget* f = focusWidget();
  QWidget* proximo = nullptr;
  if (f == edtDescricao) {
    proximo = ComboBoxSelecao;
  } else if (f == ComboBoxSelecao) {
    proximo = ComboBoxFuncao;
  } else if (f == ComboBoxFuncao) {
    proximo = edtQtdeMin;
  } else if (f == edtQtdeMin) {
    proximo = edtQtdeMax;
  } else if (f == edtQtdeMax) {
    Key = 0;
    btnSalvarPacoteClick();
    return;
  } else if (f == edtPrecoItem || f == edtQtdeMinProd || f == edtQtdeMaxProd) {
    Key = 0;
    if (f == edtQtdeMaxProd || fracionadoAtual())
      btnSalvarItemClick();
    else
      (f == edtPrecoItem ? edtQtdeMinProd : edtQtdeMaxProd)->setFocus();
    return;
  }
  if (proximo) {
    Key = 0;
    proximo->setFocus();
  }
}
