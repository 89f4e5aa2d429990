#include "catalog/Kits.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "catalog/ApoioPacotesKits.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// A product id names one product per company: the name shown is the session
// company's one when it has it, so a product is listed once.
const QString kSqlItens = QStringLiteral(
    "select kp.id_funcao, kp.id_produto, m.mat_003 as NomeProduto from kit_produtos kp"
    " left join lateral (select mat_003 from materiais where mat_001 = kp.id_produto"
    "   order by (emp_001 = :EMP) desc, emp_001 limit 1) m on true"
    " where kp.id_funcao = :FUNCAO order by m.mat_003, kp.id_produto");

QSpinBox* quantidade(QWidget* pai) {
  auto* e = new QSpinBox(pai);
  e->setRange(0, 999);
  return e;
}

QLabel* titulo(const QString& texto, QWidget* pai) {
  auto* l = new QLabel(texto, pai);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// Text fields of a register: upper case, up to 100 characters.
QLineEdit* descricao(QWidget* pai) {
  auto* e = new QLineEdit(pai);
  e->setValidator(ValidadorMaiusculas(e));
  e->setMaxLength(100);
  return e;
}

}  // namespace

TfrmCadastrarKIT::TfrmCadastrarKIT(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Montagem de KIT"));
  resize(1000, 640);

  auto consulta = [this](std::shared_ptr<db::Query>& q, dbui::DataSource*& ds) {
    q = std::make_shared<db::Query>(&frmmenu().Conexao());
    q->ReadOnly = true;
    ds = new dbui::DataSource(q, this);
    ds->setAutoEdit(false);
  };
  consulta(QryPacotes, dsPacotes);
  consulta(qrFuncoes, dsFuncoes);
  consulta(QryItens, dsItens);

  // ----- left: the kit, its list, its groups
  auto* esquerda = new QWidget(PnlDados);
  auto* ge = new QGridLayout(esquerda);
  ge->setContentsMargins(0, 0, 0, 0);
  ge->addWidget(titulo(QStringLiteral("DADOS DO KIT"), esquerda), 0, 0, 1, 3);
  edtDescricao = descricao(esquerda);
  ColocarComRotulo(ge, edtDescricao, QStringLiteral("Descrição"), 1, 0, 3);
  auto* botoesKit = new QHBoxLayout();
  btnSalvarKit = new QPushButton(QStringLiteral("Salvar"), esquerda);
  btnNovoKit = new QPushButton(QStringLiteral("Novo"), esquerda);
  btnDuplicar = new QPushButton(QStringLiteral("Duplicar"), esquerda);
  btnExcluirKit = new QPushButton(QStringLiteral("Excuir"), esquerda);
  for (QPushButton* b : {btnSalvarKit, btnNovoKit, btnDuplicar, btnExcluirKit}) botoesKit->addWidget(b);
  botoesKit->addStretch(1);
  ge->addLayout(botoesKit, 2, 0, 1, 3);
  DBGridKits = CriarListaSomenteLeitura(esquerda, dsPacotes,
                                        {{QStringLiteral("id"), QStringLiteral("ID")},
                                         {QStringLiteral("descricao"), QStringLiteral("Descrição")}});
  DBGridKits->OnDblClick = [this] { CarregarKit(); };
  ge->addWidget(DBGridKits, 3, 0, 1, 3);

  ge->addWidget(titulo(QStringLiteral("OPÇÕES DO KIT"), esquerda), 4, 0, 1, 3);
  edtDescFuncao = descricao(esquerda);
  edtMaxFuncao = quantidade(esquerda);
  edtOpcoes = quantidade(esquerda);
  ColocarComRotulo(ge, edtDescFuncao, QStringLiteral("Descrição"), 5, 0);
  ColocarComRotulo(ge, edtMaxFuncao, QStringLiteral("Unidades"), 5, 1);
  ColocarComRotulo(ge, edtOpcoes, QStringLiteral("Opções"), 5, 2);
  auto* botoesFuncao = new QHBoxLayout();
  btnSalvarFuncao = new QPushButton(QStringLiteral("Salvar"), esquerda);
  btnNovoFuncao = new QPushButton(QStringLiteral("Novo"), esquerda);
  btnExcluirFuncao = new QPushButton(QStringLiteral("Excuir"), esquerda);
  for (QPushButton* b : {btnSalvarFuncao, btnNovoFuncao, btnExcluirFuncao}) botoesFuncao->addWidget(b);
  botoesFuncao->addStretch(1);
  ge->addLayout(botoesFuncao, 6, 0, 1, 3);
  DBGridFuncoes = CriarListaSomenteLeitura(esquerda, dsFuncoes,
                                           {{QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                            {QStringLiteral("max"), QStringLiteral("Unidades")},
                                            {QStringLiteral("qtde_opcoes"), QStringLiteral("Opções")}});
  DBGridFuncoes->OnDblClick = [this] { CarregarFuncao(); };
  ge->addWidget(DBGridFuncoes, 7, 0, 1, 3);
  ge->setRowStretch(3, 1);
  ge->setRowStretch(7, 1);
  ge->setColumnStretch(0, 1);

  // ----- right: the products of the loaded group
  auto* direita = new QWidget(PnlDados);
  auto* gd = new QGridLayout(direita);
  gd->setContentsMargins(0, 0, 0, 0);
  gd->addWidget(titulo(QStringLiteral("PRODUTOS VINCULADOS AS OPÇÕES DO KIT"), direita), 0, 0);
  ColocarComRotulo(gd, CriarCampoProduto(direita, edtProduto, btnBuscarProduto), QStringLiteral("Produto"), 1, 0);
  auto* botoesItem = new QHBoxLayout();
  btnSalvarItem = new QPushButton(QStringLiteral("Salvar"), direita);
  btnNovoItem = new QPushButton(QStringLiteral("Novo"), direita);
  btnExcluirItem = new QPushButton(QStringLiteral("Excluir"), direita);
  for (QPushButton* b : {btnSalvarItem, btnNovoItem, btnExcluirItem}) botoesItem->addWidget(b);
  botoesItem->addStretch(1);
  gd->addLayout(botoesItem, 2, 0);
  DBGridItens = CriarListaSomenteLeitura(direita, dsItens, {{QStringLiteral("nomeproduto"), QStringLiteral("Produto")}});
  DBGridItens->OnDblClick = [this] { CarregarItem(); };
  gd->addWidget(DBGridItens, 3, 0);
  gd->setRowStretch(3, 1);

  auto* dados = new QHBoxLayout(PnlDados);
  dados->setContentsMargins(10, 8, 10, 8);
  dados->setSpacing(16);
  dados->addWidget(esquerda, 1);
  dados->addWidget(direita, 1);

  auto ligar = [this](QPushButton* b, void (TfrmCadastrarKIT::*handler)()) {
    connect(b, &QPushButton::clicked, this, [this, handler] { executar([this, handler] { (this->*handler)(); }); });
  };
  ligar(btnSalvarKit, &TfrmCadastrarKIT::btnSalvarKitClick);
  ligar(btnNovoKit, &TfrmCadastrarKIT::btnNovoKitClick);
  ligar(btnDuplicar, &TfrmCadastrarKIT::btnDuplicarClick);
  ligar(btnExcluirKit, &TfrmCadastrarKIT::btnExcluirKitClick);
  ligar(btnSalvarFuncao, &TfrmCadastrarKIT::btnSalvarFuncaoClick);
  ligar(btnNovoFuncao, &TfrmCadastrarKIT::btnNovoFuncaoClick);
  ligar(btnExcluirFuncao, &TfrmCadastrarKIT::btnExcluirFuncaoClick);
  ligar(btnBuscarProduto, &TfrmCadastrarKIT::btnBuscarProdutoClick);
  ligar(btnSalvarItem, &TfrmCadastrarKIT::btnSalvarItemClick);
  ligar(btnNovoItem, &TfrmCadastrarKIT::btnNovoItemClick);
  ligar(btnExcluirItem, &TfrmCadastrarKIT::btnExcluirItemClick);
  // Only what the user types opens the search: the form's own setText does not.
  connect(edtProduto, &QLineEdit::textEdited, this, [this] { executar([this] { edtProdutoChange(); }); });
  edtProduto->installEventFilter(this);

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

bool TfrmCadastrarKIT::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtProduto && event->type() == QEvent::FocusOut && !pesquisando_)
    executar([this] { edtProdutoExit(); });
  return TfrmModelo::eventFilter(watched, event);
}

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
  if (!QryPacotes->Active() || QryPacotes->IsEmpty()) return;
  FCodPacote = QryPacotes->FieldByName(QStringLiteral("id")).AsInteger();
  edtDescricao->setText(QryPacotes->FieldByName(QStringLiteral("descricao")).AsString());
  CarregarFuncoes();
  btnSalvarKit->setEnabled(true);
}

void TfrmCadastrarKIT::CarregarFuncao() {
  if (!qrFuncoes->Active() || qrFuncoes->IsEmpty()) return;
  FCodFuncao = qrFuncoes->FieldByName(QStringLiteral("id")).AsInteger();
  edtDescFuncao->setText(qrFuncoes->FieldByName(QStringLiteral("descricao")).AsString());
  edtMaxFuncao->setValue(qrFuncoes->FieldByName(QStringLiteral("max")).AsInteger());
  edtOpcoes->setValue(static_cast<int>(qrFuncoes->FieldByName(QStringLiteral("qtde_opcoes")).AsFloat()));
  CarregarItens();
  btnSalvarFuncao->setEnabled(true);
}

void TfrmCadastrarKIT::CarregarItem() {
  if (!QryItens->Active() || QryItens->IsEmpty()) return;
  FCodItem = QryItens->FieldByName(QStringLiteral("id_produto")).AsInteger();
  edtProduto->setText(QryItens->FieldByName(QStringLiteral("nomeproduto")).AsString());
}

void TfrmCadastrarKIT::atualizarKits(int idAtual) {
  QryPacotes->Refresh();
  if (idAtual > 0) QryPacotes->Locate(QStringLiteral("id"), idAtual);
  CarregarKit();
}

void TfrmCadastrarKIT::atualizarFuncoes(int idAtual) {
  qrFuncoes->Refresh();
  if (idAtual > 0) qrFuncoes->Locate(QStringLiteral("id"), idAtual);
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
  if (!QryPacotes->Active() || QryPacotes->IsEmpty()) return;
  const std::optional<QString> nome = PerguntarNomeCopia(QStringLiteral("KIT"), QStringLiteral("Informe o NOME do KIT."));
  if (!nome) return;
  const int origem = QryPacotes->FieldByName(QStringLiteral("id")).AsInteger();
  DuplicarKit(*nome);
  ui::Informacao(QStringLiteral("KIT duplicado com sucesso"));
  atualizarKits(origem);
  LimparKit();
}

void TfrmCadastrarKIT::btnExcluirKitClick() {
  if (!QryPacotes->Active() || QryPacotes->IsEmpty()) return;
  if (!ui::Pergunta(QStringLiteral("Deseja realmente excluir o kit selecionado?"))) return;
  const int id = QryPacotes->FieldByName(QStringLiteral("id")).AsInteger();
  {
    // Products whose ID_KIT names the kit keep it: the product record owns that column.
    db::Connection& c = ConexaoPrincipal();
    db::TransactionScope tx(c);
    ExecutarSQLParametros(
        c, QStringLiteral("delete from kit_produtos where id_funcao in (select id from kit_funcoes where id_kit = :ID)"), id);
    ExecutarSQLParametros(c, QStringLiteral("delete from kit_funcoes where id_kit = :ID"), id);
    ExecutarSQLParametros(c, QStringLiteral("delete from kit where id = :ID"), id);
    tx.commit();
  }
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
  if (!qrFuncoes->Active() || qrFuncoes->IsEmpty()) return;
  if (!ui::Pergunta(QStringLiteral("Deseja realmente excluir a opção selecionado?"))) return;
  const int id = qrFuncoes->FieldByName(QStringLiteral("id")).AsInteger();
  {
    db::Connection& c = ConexaoPrincipal();
    db::TransactionScope tx(c);
    ExecutarSQLParametros(c, QStringLiteral("delete from kit_produtos where id_funcao = :ID"), id);
    ExecutarSQLParametros(c, QStringLiteral("delete from kit_funcoes where id = :ID"), id);
    tx.commit();
  }
  atualizarFuncoes(0);
  LimparItem();
  LimparFuncao();
}

void TfrmCadastrarKIT::edtProdutoExit() {
  const QString texto = edtProduto->text();
  if (texto.isEmpty()) return;
  if (const auto p = LocalizarProdutoDigitado(texto)) {
    edtProduto->setText(p->nome);
    FCodItem = p->id;
    return;
  }
  // Nothing stays chosen behind an emptied field.
  FCodItem = -1;
  ui::Aviso(QStringLiteral("Produto não localizado, verifique..."));
  edtProduto->clear();
  edtProduto->setFocus();
}

void TfrmCadastrarKIT::btnBuscarProdutoClick() {
  {
    pesquisando_ = true;
    struct Fim {
      bool& f;
      ~Fim() { f = false; }
    } fim{pesquisando_};
    if (const auto codigo = PesquisarProdutoItem(this, edtProduto->text())) edtProduto->setText(*codigo);
  }
  edtProdutoExit();
}

void TfrmCadastrarKIT::edtProdutoChange() { btnBuscarProdutoClick(); }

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
  {
    // One row per group and product, also with two terminals saving at once.
    db::Connection& c = ConexaoPrincipal();
    db::TransactionScope tx(c);
    BloquearTabelaChave(c, QStringLiteral("kit_produtos"), FCodFuncao);
    if (!ItemExiste())
      ExecutarSQLParametros(c, QStringLiteral("insert into kit_produtos (id_funcao, id_produto) values (:FUNCAO, :PRODUTO)"),
                            {FCodFuncao, FCodItem});
    tx.commit();
  }
  CarregarItens();
  LimparItem();
}

void TfrmCadastrarKIT::btnNovoItemClick() { LimparItem(); }

void TfrmCadastrarKIT::btnExcluirItemClick() {
  if (!QryItens->Active() || QryItens->IsEmpty()) return;
  if (!ui::Pergunta(QStringLiteral("Deseja excluir este item?"))) return;
  FCodFuncao = QryItens->FieldByName(QStringLiteral("id_funcao")).AsInteger();
  FCodItem = QryItens->FieldByName(QStringLiteral("id_produto")).AsInteger();
  ExecutarSQLParametros(QStringLiteral("delete from kit_produtos where id_funcao = :FUNCAO and id_produto = :PRODUTO"),
                        {FCodFuncao, FCodItem});
  CarregarItens();
  LimparItem();
}

void TfrmCadastrarKIT::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
    return;
  }
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  QWidget* f = focusWidget();
  if (f == edtMaxFuncao || f == edtOpcoes) {
    Key = 0;
    btnSalvarFuncaoClick();
  } else if (f == edtProduto) {
    Key = 0;
    edtProdutoExit();
  }
}
