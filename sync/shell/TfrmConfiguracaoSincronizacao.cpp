#include "sync/shell/TfrmConfiguracaoSincronizacao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

#include "common/FuncoesIFood.h"
#include "common/TSQL.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "shell/SqlHelpers.h"

TfrmConfiguracaoSincronizacao::TfrmConfiguracaoSincronizacao(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmConfiguracaoSincronizacaoBase"));
  setWindowTitle(QStringLiteral("frmConfiguracaoSincronizacaoBase"));
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  edtDescricao = new QLineEdit;
  edtDescricao->setMaxLength(50);
  edtPastaSaida = new QLineEdit;
  edtPastaSaida->setMaxLength(100);
  edtPastaEntrada = new QLineEdit;
  edtPastaEntrada->setMaxLength(100);
  btPastaSaida = new QPushButton(QStringLiteral("..."));
  btPastaEntrada = new QPushButton(QStringLiteral("..."));
  g->addWidget(new QLabel(QStringLiteral("Descrição")), 0, 0, 1, 2);
  g->addWidget(edtDescricao, 1, 0, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Pasta de saida ( Pasta local ou em rede onde será gerado os Json de saida)")), 2,
               0, 1, 2);
  g->addWidget(edtPastaSaida, 3, 0);
  g->addWidget(btPastaSaida, 3, 1);
  g->addWidget(
      new QLabel(QStringLiteral("Pasta de Entrada ( Pasta local ou em rede onde será monitorada para importar os json)")), 4,
      0, 1, 2);
  g->addWidget(edtPastaEntrada, 5, 0);
  g->addWidget(btPastaEntrada, 5, 1);
  raiz->addLayout(g);
  ckSincronizacao = new QCheckBox(QStringLiteral("Sincronização entre bases"));
  raiz->addWidget(ckSincronizacao);
  gridPares = new QTableWidget(0, 3, this);
  gridPares->setHorizontalHeaderLabels(
      {QStringLiteral("Descrição"), QStringLiteral("pasta de entrada"), QStringLiteral("Pasta de saida")});
  gridPares->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridPares->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridPares->setSelectionMode(QAbstractItemView::SingleSelection);
  gridPares->horizontalHeader()->setStretchLastSection(true);
  raiz->addWidget(gridPares);
  auto* botoes = new QHBoxLayout;
  btRemover = new QPushButton(QStringLiteral("Remover"));
  btGravar = new QPushButton(QStringLiteral("Gravar"));
  btAdicionar = new QPushButton(QStringLiteral("Adcionar"));
  btEditar = new QPushButton(QStringLiteral("Editar"));
  botoes->addWidget(btRemover);
  botoes->addStretch();
  botoes->addWidget(btGravar);
  botoes->addWidget(btAdicionar);
  botoes->addWidget(btEditar);
  raiz->addLayout(botoes);
  btGravar->setEnabled(false);
  for (QLineEdit* e : {edtDescricao, edtPastaSaida, edtPastaEntrada}) e->setEnabled(false);

  connect(ckSincronizacao, &QCheckBox::clicked, this, [this] { ckSincronizacaoClick(); });
  connect(btAdicionar, &QPushButton::clicked, this, [this] { btAdicionarClick(); });
  connect(btEditar, &QPushButton::clicked, this, [this] { btEditarClick(); });
  connect(btGravar, &QPushButton::clicked, this, [this] { btGravarClick(); });
  connect(btRemover, &QPushButton::clicked, this, [this] { btRemoverClick(); });
  connect(btPastaSaida, &QPushButton::clicked, this, [this] { btPastaSaidaClick(); });
  connect(btPastaEntrada, &QPushButton::clicked, this, [this] { btPastaEntradaClick(); });
  connect(gridPares, &QTableWidget::currentCellChanged, this, [this] { gridPares_RowChange(); });
  resize(760, 520);
  lerConfiguracao();
}

void TfrmConfiguracaoSincronizacao::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfrmConfiguracaoSincronizacao::lerConfiguracao() {
  bool ligado = false;
  BuscarPermissao(ConexaoPrincipal(), ligado, TSQL().Configuracao());
  const QSignalBlocker b(ckSincronizacao);
  ckSincronizacao->setChecked(ligado);
}

void TfrmConfiguracaoSincronizacao::FormShow() {
  lerPares();
  lerConfiguracao();
}

void TfrmConfiguracaoSincronizacao::lerPares() {
  auto q = AbrirConsulta(ConexaoPrincipal(), QStringLiteral("SELECT * FROM empresa_sincronizacao ORDER BY id"), {});
  const QSignalBlocker b(gridPares);
  gridPares->setRowCount(0);
  for (; !q->Eof(); q->Next()) {
    const int r = gridPares->rowCount();
    gridPares->insertRow(r);
    auto* descricao = new QTableWidgetItem(q->FieldByName(QStringLiteral("DESCRICAO")).AsString());
    descricao->setData(Qt::UserRole, q->FieldByName(QStringLiteral("ID")).AsInteger());
    gridPares->setItem(r, 0, descricao);
    gridPares->setItem(r, 1, new QTableWidgetItem(q->FieldByName(QStringLiteral("PASTAENTRADA")).AsString()));
    gridPares->setItem(r, 2, new QTableWidgetItem(q->FieldByName(QStringLiteral("PASTASAIDA")).AsString()));
  }
  if (gridPares->rowCount() > 0) gridPares->setCurrentCell(0, 0);
  gridPares_RowChange();
}

void TfrmConfiguracaoSincronizacao::gridPares_RowChange() {
  const int r = gridPares->currentRow();
  if (r < 0 || !gridPares->item(r, 0)) {
    FId = 0;
    for (QLineEdit* e : {edtDescricao, edtPastaSaida, edtPastaEntrada}) e->clear();
    return;
  }
  FId = gridPares->item(r, 0)->data(Qt::UserRole).toInt();
  edtDescricao->setText(gridPares->item(r, 0)->text());
  edtPastaEntrada->setText(gridPares->item(r, 1)->text());
  edtPastaSaida->setText(gridPares->item(r, 2)->text());
}

void TfrmConfiguracaoSincronizacao::ckSincronizacaoClick() {
  ExecutarSQLParametros(ConexaoPrincipal(), TSQL().AtualizarConfiguracaoSincronizacao(),
                        QVariantList{ckSincronizacao->isChecked()});
}

void TfrmConfiguracaoSincronizacao::editar(bool limpar) {
  for (QLineEdit* e : {edtDescricao, edtPastaSaida, edtPastaEntrada}) {
    if (limpar) e->clear();
    e->setEnabled(true);
  }
  edtDescricao->setFocus();
  btRemover->setEnabled(false);
  btEditar->setEnabled(false);
  btAdicionar->setEnabled(false);
  btGravar->setEnabled(true);
}

void TfrmConfiguracaoSincronizacao::btAdicionarClick() {
  FEditando = false;
  editar(true);
}

void TfrmConfiguracaoSincronizacao::btEditarClick() {
  if (FId <= 0) return;
  FEditando = true;
  editar(false);
}

QString TfrmConfiguracaoSincronizacao::escolherPasta(const QString& atual) {
  ui::FileRequest r;
  r.kind = ui::FileRequest::Directory;
  r.caption = QStringLiteral("Selecione");
  r.directory = atual;
  return ui::dialogs().file(r);
}

void TfrmConfiguracaoSincronizacao::btPastaSaidaClick() {
  const QString p = escolherPasta(edtPastaSaida->text());
  if (!p.isEmpty()) edtPastaSaida->setText(p);
}

void TfrmConfiguracaoSincronizacao::btPastaEntradaClick() {
  const QString p = escolherPasta(edtPastaEntrada->text());
  if (!p.isEmpty()) edtPastaEntrada->setText(p);
}

void TfrmConfiguracaoSincronizacao::btGravarClick() {
  const QString saida = edtPastaSaida->text().trimmed();
  const QString entrada = edtPastaEntrada->text().trimmed();
  auto recusar = [](QLineEdit* campo, const QString& msg) {
    ui::Aviso(msg);
    campo->setFocus();
  };
  if (saida.isEmpty()) return recusar(edtPastaSaida, QStringLiteral("Informe uma pasta de destino."));
  if (entrada.isEmpty()) return recusar(edtPastaEntrada, QStringLiteral("Informe uma pasta de origem."));
  if (!TFuncoesIFood::PossuiAcessoAPasta(saida)) return recusar(edtPastaSaida, QStringLiteral("Você não possui acesso a pasta."));
  if (!TFuncoesIFood::PossuiAcessoAPasta(entrada))
    return recusar(edtPastaEntrada, QStringLiteral("Você não possui acesso a pasta."));
  const QVariantList valores{edtDescricao->text(), 1, 1, saida, entrada};
  if (FEditando)
    ExecutarSQLParametros(ConexaoPrincipal(),
                          QStringLiteral("UPDATE empresa_sincronizacao SET descricao = :descricao,idempresapai = "
                                         ":idempresapai,idempresafilho = :idempresafilho,pastasaida = "
                                         ":pastasaida,pastaentrada = :pastaentrada WHERE ID = :ID"),
                          valores + QVariantList{FId});
  else
    ExecutarSQLParametros(ConexaoPrincipal(),
                          QStringLiteral("INSERT INTO empresa_sincronizacao(descricao,idempresapai,idempresafilho,"
                                         "pastasaida,pastaentrada)VALUES (:descricao,:idempresapai,:idempresafilho,"
                                         ":pastasaida,:pastaentrada)"),
                          valores);
  fimEdicao();
}

void TfrmConfiguracaoSincronizacao::fimEdicao() {
  FEditando = false;
  for (QLineEdit* e : {edtDescricao, edtPastaSaida, edtPastaEntrada}) e->setEnabled(false);
  lerPares();
  btRemover->setEnabled(true);
  btEditar->setEnabled(true);
  btAdicionar->setEnabled(true);
  btGravar->setEnabled(false);
}

void TfrmConfiguracaoSincronizacao::btRemoverClick() {
  if (FId <= 0) return;
  if (!TFuncoesIFood::Confirm(QStringLiteral("Deseja remover o registro selecionado?"))) return;
  try {
    ExecutarSQLParametros(ConexaoPrincipal(), QStringLiteral("DELETE FROM EMPRESA_SINCRONIZACAO WHERE ID = :ID"),
                          QVariantList{FId});
  } catch (const std::exception&) {
    // the grid is read again, whatever the server answered
  }
  lerPares();
}
