#include "catalog/Kits.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// A product id names one product per company: the name shown is the session
// company's one when it has it, so a product is listed once.
const QString kSqlItens = QStringLiteral(
    "select kp.id_funcao, kp.id_produto, m.mat_003 as NomeProduto from kit_produtos kp"
    " left join lateral (select mat_003 from materiais where mat_001 = kp.id_produto"
    "   order by (emp_001 = :EMP) desc, emp_001 limit 1) m on true"
    " where kp.id_funcao = :FUNCAO order by m.mat_003, kp.id_produto");

QLabel* titulo(const QString& texto, QWidget* pai) {
  auto* l = new QLabel(texto, pai);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

TfrmCadastrarKIT::TfrmCadastrarKIT(QWidget* owner) : TfrmCadastroItensProduto(owner) {
  setCaption(QStringLiteral("Montagem de KIT"));
  resize(1000, 640);
  dsPacotes = criarConsulta(QryPacotes);
  dsFuncoes = criarConsulta(qrFuncoes);
  dsItens = criarConsulta(QryItens);

  // ----- left: the kit, its list, its groups
  auto* esquerda = new QWidget(PnlDados);
  auto* ge = new QGridLayout(esquerda);
  ge->setContentsMargins(0, 0, 0, 0);
  ge->addWidget(titulo(QStringLiteral("DADOS DO KIT"), esquerda), 0, 0, 1, 3);
  edtDescricao = criarDescricao(esquerda);
  ColocarComRotulo(ge, edtDescricao, QStringLiteral("Descrição"), 1, 0, 3);
  auto* botoesKit = new QHBoxLayout();
  ge->addLayout(botoesKit, 2, 0, 1, 3);
  btnSalvarKit = criarBotao(botoesKit, QStringLiteral("Salvar"), [this] { btnSalvarKitClick(); });
  btnNovoKit = criarBotao(botoesKit, QStringLiteral("Novo"), [this] { btnNovoKitClick(); });
  btnDuplicar = criarBotao(botoesKit, QStringLiteral("Duplicar"), [this] { btnDuplicarClick(); });
  btnExcluirKit = criarBotao(botoesKit, QStringLiteral("Excuir"), [this] { btnExcluirKitClick(); });
  botoesKit->addStretch(1);
  DBGridKits = criarLista(esquerda, dsPacotes,
                          {{QStringLiteral("id"), QStringLiteral("ID")},
                           {QStringLiteral("descricao"), QStringLiteral("Descrição")}},
                          [this] { CarregarKit(); });
  ge->addWidget(DBGridKits, 3, 0, 1, 3);

  ge->addWidget(titulo(QStringLiteral("OPÇÕES DO KIT"), esquerda), 4, 0, 1, 3);
  edtDescFuncao = criarDescricao(esquerda);
  edtMaxFuncao = criarQuantidade(esquerda);
  edtOpcoes = criarQuantidade(esquerda);
  ColocarComRotulo(ge, edtDescFuncao, QStringLiteral("Descrição"), 5, 0);
  ColocarComRotulo(ge, edtMaxFuncao, QStringLiteral("Unidades"), 5, 1);
  ColocarComRotulo(ge, edtOpcoes, QStringLiteral("Opções"), 5, 2);
  auto* botoesFuncao = new QHBoxLayout();
  ge->addLayout(botoesFuncao, 6, 0, 1, 3);
  btnSalvarFuncao = criarBotao(botoesFuncao, QStringLiteral("Salvar"), [this] { btnSalvarFuncaoClick(); });
  btnNovoFuncao = criarBotao(botoesFuncao, QStringLiteral("Novo"), [this] { btnNovoFuncaoClick(); });
  btnExcluirFuncao = criarBotao(botoesFuncao, QStringLiteral("Excuir"), [this] { btnExcluirFuncaoClick(); });
  botoesFuncao->addStretch(1);
  DBGridFuncoes = criarLista(esquerda, dsFuncoes,
                             {{QStringLiteral("descricao"), QStringLiteral("Descrição")},
                              {QStringLiteral("max"), QStringLiteral("Unidades")},
                              {QStringLiteral("qtde_opcoes"), QStringLiteral("Opções")}},
                             [this] { CarregarFuncao(); });
  ge->addWidget(DBGridFuncoes, 7, 0, 1, 3);
  ge->setRowStretch(3, 1);
  ge->setRowStretch(7, 1);
  ge->setColumnStretch(0, 1);

  // ----- right: the products of the loaded group
  auto* direita = new QWidget(PnlDados);
  auto* gd = new QGridLayout(direita);
  gd->setContentsMargins(0, 0, 0, 0);
  gd->addWidget(titulo(QStringLiteral("PRODUTOS VINCULADOS AS OPÇÕES DO KIT"), direita), 0, 0);
  ColocarComRotulo(gd, criarCampoProduto(direita), QStringLiteral("Produto"), 1, 0);
  auto* botoesItem = new QHBoxLayout();
  gd->addLayout(botoesItem, 2, 0);
  btnSalvarItem = criarBotao(botoesItem, QStringLiteral("Salvar"), [this] { btnSalvarItemClick(); });
  btnNovoItem = criarBotao(botoesItem, QStringLiteral("Novo"), [this] { btnNovoItemClick(); });
  btnExcluirItem = criarBotao(botoesItem, QStringLiteral("Excluir"), [this] { btnExcluirItemClick(); });
  botoesItem->addStretch(1);
  DBGridItens = criarLista(direita, dsItens, {{QStringLiteral("nomeproduto"), QStringLiteral("Produto")}},
                           [this] { CarregarItem(); });
  gd->addWidget(DBGridItens, 3, 0);
  gd->setRowStretch(3, 1);
  dividirDados(esquerda, direita);

  // Opening: the groups of the first kit are listed, its fields stay empty.
  QryPacotes->SQL.setText(QStringLiteral("select * from kit order by id"));
  QryPacotes->Open();
  LimparKit();
  LimparFuncao();
  LimparItem();
  if (!QryPacotes->IsEmpty()) FCodPacote = QryPacotes->FieldByName(QStringLiteral("id")).AsInteger();
  CarregarFuncoes();
}

TfrmCadastrarKIT::~TfrmCadastrarKIT() = default;

void TfrmCadastrarKIT::LimparKit() {
  FCodPacote = -1;
  edtDescricao->clear();
  btnSalvarKit->setEnabled(false);
}

void TfrmCadastrarKIT::LimparFuncao() {
  FCodFuncao = -1;
  edtDescFuncao->clear();
  edtMaxFuncao->setValue(1);
  edtOpcoes->setValue(1);
  btnSalvarFuncao->setEnabled(false);
  CarregarItens();
}

void TfrmCadastrarKIT::LimparItem() {
  FCodItem = -1;
  edtProduto->clear();
}

void TfrmCadastrarKIT::CarregarFuncoes() {
  qrFuncoes->Close();
  qrFuncoes->SQL.setText(QStringLiteral("select * from kit_funcoes where id_kit = :COD order by id"));
  qrFuncoes->ParamByName(QStringLiteral("COD")).setAsInteger(FCodPacote);
  qrFuncoes->Open();
}

void TfrmCadastrarKIT::CarregarItens() {
  QryItens->Close();
  QryItens->SQL.setText(kSqlItens);
  QryItens->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  QryItens->ParamByName(QStringLiteral("FUNCAO")).setAsInteger(FCodFuncao);
  QryItens->Open();
}

void TfrmCadastrarKIT::CarregarKit() {
  if (!temLinha(*QryPacotes)) return;
  FCodPacote = QryPacotes->FieldByName(QStringLiteral("id")).AsInteger();
  edtDescricao->setText(QryPacotes->FieldByName(QStringLiteral("descricao")).AsString());
  CarregarFuncoes();
  btnSalvarKit->setEnabled(true);
}

void TfrmCadastrarKIT::CarregarFuncao() {
  if (!temLinha(*qrFuncoes)) return;
  FCodFuncao = qrFuncoes->FieldByName(QStringLiteral("id")).AsInteger();
  edtDescFuncao->setText(qrFuncoes->FieldByName(QStringLiteral("descricao")).AsString());
  edtMaxFuncao->setValue(qrFuncoes->FieldByName(QStringLiteral("max")).AsInteger());
  edtOpcoes->setValue(static_cast<int>(qrFuncoes->FieldByName(QStringLiteral("qtde_opcoes")).AsFloat()));
  CarregarItens();
  btnSalvarFuncao->setEnabled(true);
}

void TfrmCadastrarKIT::CarregarItem() {
  if (!temLinha(*QryItens)) return;
  FCodItem = QryItens->FieldByName(QStringLiteral("id_produto")).AsInteger();
  edtProduto->setText(QryItens->FieldByName(QStringLiteral("nomeproduto")).AsString());
}

void TfrmCadastrarKIT::atualizarKits(int idAtual) {
  relerLista(*QryPacotes, idAtual);
  CarregarKit();
}

void TfrmCadastrarKIT::atualizarFuncoes(int idAtual) {
  relerLista(*qrFuncoes, idAtual);
  CarregarFuncao();
}

void TfrmCadastrarKIT::btnSalvarKitClick() {
  if (!btnSalvarKit->isEnabled()) return;
  const QString texto = edtDescricao->text().trimmed();
  if (texto.isEmpty()) {
    ui::Aviso(QStringLiteral("Informe a descrição do KIT."));
    edtDescricao->setFocus();
    return;
  }
  int id = FCodPacote;
  if (FCodPacote == -1)
    id = AbrirConsulta(QStringLiteral("insert into kit (descricao, qtde_total) values (:DESCRICAO, 1) returning id"),
                       {texto})
             ->Fields(0)
             .AsInteger();
  else
    ExecutarSQLParametros(QStringLiteral("update kit set descricao = :DESCRICAO, qtde_total = 1 where id = :ID"),
                          {texto, FCodPacote});
  atualizarKits(id);
  LimparKit();
}

void TfrmCadastrarKIT::btnNovoKitClick() {
  LimparKit();
  LimparFuncao();
  LimparItem();
  CarregarFuncoes();
  btnSalvarKit->setEnabled(true);
  edtDescricao->setFocus();
}

void TfrmCadastrarKIT::DuplicarKit(const QString& nome) {
  const int origem = QryPacotes->FieldByName(QStringLiteral("id")).AsInteger();
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  const int novo =
      AbrirConsulta(c, QStringLiteral("insert into kit (descricao) values (:DESCRICAO) returning id"), {nome})
          ->Fields(0)
          .AsInteger();
  // Each group keeps its name and units; its choices start at the column's default.
  auto grupos = AbrirConsulta(c, QStringLiteral("select id, descricao, max from kit_funcoes where id_kit = :KIT order by id"),
                              {origem});
  for (; !grupos->Eof(); grupos->Next()) {
    const int grupo = AbrirConsulta(c,
                                    QStringLiteral("insert into kit_funcoes (id_kit, descricao, max)"
                                                   " values (:KIT, :DESCRICAO, :MAX) returning id"),
                                    {novo, grupos->Fields(1).Value(), grupos->Fields(2).Value()})
                          ->Fields(0)
                          .AsInteger();
    ExecutarSQLParametros(c,
                          QStringLiteral("insert into kit_produtos (id_funcao, id_produto)"
                                         " select :NOVO, id_produto from kit_produtos where id_funcao = :ORIGEM"),
                          {grupo, grupos->Fields(0).AsInteger()});
  }
  tx.commit();
}

void TfrmCadastrarKIT::btnDuplicarClick() {
  if (!temLinha(*QryPacotes)) return;
  const int origem = QryPacotes->FieldByName(QStringLiteral("id")).AsInteger();
  if (!duplicar(QStringLiteral("KIT"), QStringLiteral("Informe o NOME do KIT."), QStringLiteral("KIT duplicado com sucesso"),
                [this](const QString& nome) { DuplicarKit(nome); }))
    return;
  atualizarKits(origem);
  LimparKit();
}

void TfrmCadastrarKIT::btnExcluirKitClick() {
  if (!temLinha(*QryPacotes)) return;
  if (!Pergunta(QStringLiteral("Deseja realmente excluir o kit selecionado?"))) return;
  // Products whose ID_KIT names the kit keep it: the product record owns that column.
  executarJuntos(
      {QStringLiteral("delete from kit_produtos where id_funcao in (select id from kit_funcoes where id_kit = :ID)"),
       QStringLiteral("delete from kit_funcoes where id_kit = :ID"), QStringLiteral("delete from kit where id = :ID")},
      QryPacotes->FieldByName(QStringLiteral("id")).AsInteger());
  atualizarKits(0);
  LimparItem();
  LimparFuncao();
  LimparKit();
}

void TfrmCadastrarKIT::btnSalvarFuncaoClick() {
  if (!btnSalvarFuncao->isEnabled()) return;
  if (FCodPacote <= 0) {
    ui::Aviso(QStringLiteral("Selecione um KIT para depois inserir a opção."));
    return;
  }
  const QString texto = edtDescFuncao->text().trimmed();
  if (texto.isEmpty()) {
    ui::Aviso(QStringLiteral("Informe a descrição da opção."));
    edtDescFuncao->setFocus();
    return;
  }
  int id = FCodFuncao;
  if (FCodFuncao == -1)
    id = AbrirConsulta(QStringLiteral("insert into kit_funcoes (descricao, max, id_kit, qtde_opcoes)"
                                      " values (:DESCRICAO, :MAX, :KIT, :OPCOES) returning id"),
                       {texto, edtMaxFuncao->value(), FCodPacote, edtOpcoes->value()})
             ->Fields(0)
             .AsInteger();
  else
    ExecutarSQLParametros(
        QStringLiteral("update kit_funcoes set descricao = :DESCRICAO, max = :MAX, qtde_opcoes = :OPCOES where id = :ID"),
        {texto, edtMaxFuncao->value(), edtOpcoes->value(), FCodFuncao});
  atualizarFuncoes(id);
  LimparFuncao();
}

void TfrmCadastrarKIT::btnNovoFuncaoClick() {
  LimparFuncao();
  LimparItem();
  btnSalvarFuncao->setEnabled(true);
  edtDescFuncao->setFocus();
}

void TfrmCadastrarKIT::btnExcluirFuncaoClick() {
  if (!temLinha(*qrFuncoes)) return;
  if (!Pergunta(QStringLiteral("Deseja realmente excluir a opção selecionado?"))) return;
  executarJuntos({QStringLiteral("delete from kit_produtos where id_funcao = :ID"),
                  QStringLiteral("delete from kit_funcoes where id = :ID")},
                 qrFuncoes->FieldByName(QStringLiteral("id")).AsInteger());
  atualizarFuncoes(0);
  LimparItem();
  LimparFuncao();
}

void TfrmCadastrarKIT::ProdutoLocalizado(const ProdutoDigitado* produto) {
  if (!produto) edtProduto->setFocus();
}

bool TfrmCadastrarKIT::ItemExiste() {
  return !AbrirConsulta(QStringLiteral("select 1 from kit_produtos where id_funcao = :FUNCAO and id_produto = :PRODUTO"),
                        {FCodFuncao, FCodItem})
              ->IsEmpty();
}

void TfrmCadastrarKIT::btnSalvarItemClick() {
  if (FCodFuncao <= 0) {
    ui::Aviso(QStringLiteral("Selecione um pacote para depois inserir o produto."));
    return;
  }
  if (FCodItem <= 0) {
    ui::Aviso(QStringLiteral("Localize o produto antes de salvar o item."));
    edtProduto->setFocus();
    return;
  }
  gravarItem(QStringLiteral("kit_produtos"), FCodFuncao, [this] { return ItemExiste(); },
             QStringLiteral("insert into kit_produtos (id_funcao, id_produto) values (:FUNCAO, :PRODUTO)"), QString(),
             {FCodFuncao, FCodItem});
  CarregarItens();
  LimparItem();
}

void TfrmCadastrarKIT::btnNovoItemClick() { LimparItem(); }

void TfrmCadastrarKIT::btnExcluirItemClick() {
  if (!temLinha(*QryItens)) return;
  if (!Pergunta(QStringLiteral("Deseja excluir este item?"))) return;
  FCodFuncao = QryItens->FieldByName(QStringLiteral("id_funcao")).AsInteger();
  FCodItem = QryItens->FieldByName(QStringLiteral("id_produto")).AsInteger();
  ExecutarSQLParametros(QStringLiteral("delete from kit_produtos where id_funcao = :FUNCAO and id_produto = :PRODUTO"),
                        {FCodFuncao, FCodItem});
  CarregarItens();
  LimparItem();
}

void TfrmCadastrarKIT::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmCadastroItensProduto::FormKeyDown(Key, Shift);
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  QWidget* f = focusWidget();
  if (f == edtMaxFuncao || f == edtOpcoes) {
    Key = 0;
    btnSalvarFuncaoClick();
  }
}
