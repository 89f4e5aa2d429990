#include "admin/forms/TfrmCadastrarMesa.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"

TfrmCadastrarMesa::TfrmCadastrarMesa(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmCadastrarMesa"));
  setWindowTitle(QStringLiteral("Cadastrar Mesa"));
  resize(640, 560);

  qrMesa = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrMesa->SQL.setText(QStringLiteral("select * from mesa order by MES_001 desc, EMP_001"));
  qrMesa->ReadOnly = true;
  dsMesa = new dbui::DataSource(qrMesa, this);

  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  auto campo = [&](const QString& legenda, QLineEdit*& edit, const char* nome, int coluna) {
    g->addWidget(new QLabel(legenda, this), 0, coluna);
    edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(nome));
    g->addWidget(edit, 1, coluna);
  };
  campo(QStringLiteral("Código"), edCodigo, "edCodigo", 0);
  campo(QStringLiteral("Descrição"), edDescricao, "edDescricao", 1);
  campo(QStringLiteral("Número"), edNumero, "edNumero", 2);
  edDescricao->setMaxLength(40);
  g->setColumnStretch(1, 1);
  btSalvar = new QPushButton(QStringLiteral("Salvar"), this);
  btNovo = new QPushButton(QStringLiteral("Novo"), this);
  g->addWidget(btSalvar, 1, 3);
  g->addWidget(btNovo, 1, 4);
  v->addLayout(g);

  cxGridMesa = new dbui::DBGrid(this);
  cxGridMesa->setObjectName(QStringLiteral("cxGridMesa"));
  cxGridMesa->setDataSource(dsMesa);
  cxGridMesa->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGridMesa->gridModel()->addColumn(QStringLiteral("mes_001"), QStringLiteral("Código"));
  cxGridMesa->gridModel()->addColumn(QStringLiteral("mes_002"), QStringLiteral("Descrição"));
  cxGridMesa->gridModel()->addColumn(QStringLiteral("mes_003"), QStringLiteral("Número"));
  v->addWidget(cxGridMesa, 1);

  auto* rodape = new QHBoxLayout;
  btEditar = new QPushButton(QStringLiteral("Editar"), this);
  btExcluir = new QPushButton(QStringLiteral("Excluir"), this);
  btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  rodape->addWidget(btEditar);
  rodape->addWidget(btExcluir);
  rodape->addStretch();
  rodape->addWidget(btCancelar);
  v->addLayout(rodape);

  auto acao = [this](QPushButton* b, void (TfrmCadastrarMesa::*h)()) {
    connect(b, &QPushButton::clicked, this, [this, h] { dbui::ExecutarAcao([this, h] { (this->*h)(); }); });
  };
  acao(btSalvar, &TfrmCadastrarMesa::btSalvarClick);
  acao(btNovo, &TfrmCadastrarMesa::btNovoClick);
  acao(btEditar, &TfrmCadastrarMesa::btEditarClick);
  acao(btExcluir, &TfrmCadastrarMesa::btExcluirClick);
  acao(btCancelar, &TfrmCadastrarMesa::btCancelarClick);
  cxGridMesa->OnDblClick = [this] { dbui::ExecutarAcao([this] { cxGridMesaDblClick(); }); };

  FEditar = false;
  abrirLista();
}

TfrmCadastrarMesa::~TfrmCadastrarMesa() = default;

int TfrmCadastrarMesa::ShowModal() { return ExibirModal(*this); }

void TfrmCadastrarMesa::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (e->spontaneous() || mostrado_) return;
  mostrado_ = true;
  dbui::ExecutarAcao([this] { FormShow(); });
}

void TfrmCadastrarMesa::FormShow() {
  if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
    move(tela->availableGeometry().center() - rect().center());
  btNovoClick();
}

void TfrmCadastrarMesa::abrirLista() {
  qrMesa->Close();
  qrMesa->Open();
}

QString TfrmCadastrarMesa::ProximoCodigoMesa() {
  int ultima = 0;
  BuscarInteiro(ultima, QStringLiteral("select coalesce(max(mes_001), 0) as UltMesa from mesa"));
  return QString::number(ultima + 1);
}

// Any other table with the code (the one being edited left out).
bool TfrmCadastrarMesa::CodigoMesaExiste(int codigo) {
  QString sql = QStringLiteral("SELECT mes_001 FROM MESA WHERE MES_001 = :MES");
  QVariantList valores{codigo};
  if (FEditar) {
    sql += QStringLiteral(" AND NOT (MES_001 = :ATUAL AND EMP_001 = :EMP)");
    valores << editadoCodigo_ << editadoEmpresa_;
  }
  return !AbrirConsulta(sql, valores)->IsEmpty();
}

bool TfrmCadastrarMesa::NumeroMesaExiste(int numero) {
  QString sql = QStringLiteral("SELECT mes_001 FROM MESA WHERE MES_003 = :NUM");
  QVariantList valores{numero};
  if (FEditar) {
    sql += QStringLiteral(" AND NOT (MES_001 = :ATUAL AND EMP_001 = :EMP)");
    valores << editadoCodigo_ << editadoEmpresa_;
  }
  return !AbrirConsulta(sql, valores)->IsEmpty();
}

bool TfrmCadastrarMesa::MesaEditadaOcupada() {
  return !AbrirConsulta(QStringLiteral("SELECT mes_001 FROM MESA WHERE MES_001 = :MES AND EMP_001 = :EMP AND ID_VENDA IS NOT NULL"),
                        {editadoCodigo_, editadoEmpresa_})
              ->IsEmpty();
}

void TfrmCadastrarMesa::IncluirMesa(int codigo, const QString& descricao, int numero) {
  // A new table is free (4): the map lists it and its number finds it.
  ExecutarSQLParametros(QStringLiteral("INSERT INTO MESA(MES_001, MES_002, MES_003, EMP_001, SIT_001)"
                                       " VALUES(:MES, :DES, :NUM, :EMP, 4)"),
                        {codigo, descricao, numero, Projeto.iEmp});
}

// The row being edited (its code and company) takes the typed code, description and number.
int TfrmCadastrarMesa::AlterarMesa(int codigo, const QString& descricao, int numero) {
  return ExecutarSQLParametros(
      QStringLiteral("UPDATE MESA SET MES_001 = :MES, MES_002 = :DES, MES_003 = :NUM WHERE MES_001 = :ATUAL AND EMP_001 = :EMP"),
      {codigo, descricao, numero, editadoCodigo_, editadoEmpresa_});
}

void TfrmCadastrarMesa::btNovoClick() {
  FEditar = false;
  const QString codigo = ProximoCodigoMesa();
  edCodigo->setText(codigo);
  edNumero->setText(codigo);
  edDescricao->setText(LerMesaTextoPadrao() + QLatin1Char(' ') + codigo);
  edCodigo->setFocus();
}

void TfrmCadastrarMesa::btEditarClick() {
  if (qrMesa->IsEmpty()) return;
  FEditar = true;
  editadoCodigo_ = qrMesa->FieldByName(QStringLiteral("mes_001")).AsInteger();
  editadoEmpresa_ = qrMesa->FieldByName(QStringLiteral("emp_001")).AsInteger();
  edCodigo->setText(qrMesa->FieldByName(QStringLiteral("mes_001")).AsString());
  edDescricao->setText(qrMesa->FieldByName(QStringLiteral("mes_002")).AsString());
  edNumero->setText(qrMesa->FieldByName(QStringLiteral("mes_003")).AsString());
  edCodigo->setFocus();
}

void TfrmCadastrarMesa::cxGridMesaDblClick() { btEditarClick(); }

void TfrmCadastrarMesa::btExcluirClick() {
  if (qrMesa->IsEmpty()) return;
  if (!Pergunta(QStringLiteral("Deseja excluir esta mesa?"))) return;
  ExecutarSQLParametros(QStringLiteral("DELETE FROM MESA WHERE MES_001 = :MES AND EMP_001 = :EMP"),
                        {qrMesa->FieldByName(QStringLiteral("mes_001")).AsInteger(),
                         qrMesa->FieldByName(QStringLiteral("emp_001")).AsInteger()});
  abrirLista();
}

void TfrmCadastrarMesa::btSalvarClick() {
  auto mensagem = [](const char* texto) { frmmenu().MostrarMensagem(QString::fromUtf8(texto)); };
  int codigo = 0, numero = 0;
  if (!txt::TryStrToInt(edCodigo->text(), codigo)) return mensagem("Código é obrigatório, verifique...");
  if (!txt::TryStrToInt(edNumero->text(), numero)) return mensagem("Número é obrigatório, verifique...");
  if (edDescricao->text().trimmed().isEmpty()) return mensagem("Descrição é obrigatório, verifique...");
  // The checks and the write under one lock, so two terminals never take one code or number.
  const char* recusa = nullptr;
  int linhas = 1;
  {
    db::Connection& c = frmmenu().Conexao();
    db::TransactionScope tx(c);
    BloquearTabelaChave(c, QStringLiteral("mesa"), 0);
    if (CodigoMesaExiste(codigo))
      recusa = "Código já cadastrado, verifique...";
    else if (FEditar && codigo != editadoCodigo_ && MesaEditadaOcupada())
      recusa = "Mesa ocupada: o código não pode ser alterado enquanto ela tiver uma venda aberta, verifique...";
    else if (NumeroMesaExiste(numero))
      recusa = "Número já cadastrado, verifique...";
    else if (FEditar)
      linhas = AlterarMesa(codigo, edDescricao->text(), numero);
    else
      IncluirMesa(codigo, edDescricao->text(), numero);
    tx.commit();
  }
  if (recusa) return mensagem(recusa);
  abrirLista();
  if (linhas == 0) return mensagem("A mesa editada não foi encontrada, verifique...");
  FEditar = false;
  edCodigo->clear();
  edDescricao->clear();
  edNumero->clear();
  edCodigo->setFocus();
  btNovoClick();
}

void TfrmCadastrarMesa::btCancelarClick() { reject(); }
