#include "shell/forms/TfrmModeloConsulta.h"

#include <QApplication>
#include <QGridLayout>
#include <QVBoxLayout>

#include "shell/MenuServices.h"

TfrmModeloConsulta::TfrmModeloConsulta(QWidget* owner) : TfrmModelo(owner) {
  btAbrirRegistro = adicionarBotao(QStringLiteral("Abrir"), [this] { btAbrirRegistroClick(); });
  btNovo = adicionarBotao(QStringLiteral("Novo"), [this] { btNovoClick(); });

  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  dados->setSpacing(6);

  PnlTopoInfo = new QFrame(PnlDados);
  PnlTopoInfo->setObjectName(QStringLiteral("PnlTopoInfo"));
  auto* topo = new QGridLayout(PnlTopoInfo);
  topo->setContentsMargins(0, 0, 0, 0);
  topo->setHorizontalSpacing(8);
  topo->setVerticalSpacing(2);
  lbTermoBusca = new QLabel(QStringLiteral("Termo de busca:"), PnlTopoInfo);
  edBusca = new QLineEdit(PnlTopoInfo);
  edBusca->setObjectName(QStringLiteral("edBusca"));
  lbBuscandoPor = new QLabel(QStringLiteral("Buscando por:"), PnlTopoInfo);
  cbCampoFiltro = new QComboBox(PnlTopoInfo);
  cbCampoFiltro->setObjectName(QStringLiteral("cbCampoFiltro"));
  cbCampoFiltro->setMinimumWidth(150);
  btPesquisar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlTopoInfo);
  connect(btPesquisar, &QPushButton::clicked, this, [this] { executar([this] { btPesquisarClick(); }); });
  topo->addWidget(lbTermoBusca, 0, 0);
  topo->addWidget(edBusca, 1, 0);
  topo->addWidget(lbBuscandoPor, 0, 1);
  topo->addWidget(cbCampoFiltro, 1, 1);
  linhaBusca_ = new QHBoxLayout();
  linhaBusca_->addStretch();
  linhaBusca_->addWidget(btPesquisar);
  topo->addLayout(linhaBusca_, 1, 2);
  topo->setColumnStretch(0, 3);
  topo->setColumnStretch(1, 1);
  dados->addWidget(PnlTopoInfo);

  qrConsulta = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrConsulta->ReadOnly = true;
  dsConsulta = new dbui::DataSource(qrConsulta, this);
  dsConsulta->setAutoEdit(false);

  cxGrid1 = new dbui::DBGrid(PnlDados);
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  cxGrid1->EmptyText = QStringLiteral("<Sem dados para exibir>");
  aparencia::AplicarZebra(*cxGrid1);
  cxGrid1->OnDblClick = [this] { cxGrid1DBTableView1DblClick(); };
  cxGrid1->OnEnter = [this] { cxGrid1DBTableView1DblClick(); };
  dados->addWidget(cxGrid1, 1);

  lbReg = new QLabel(PnlDados);
  lbReg->setAlignment(Qt::AlignCenter);
  dados->addWidget(lbReg);
}

TfrmModeloConsulta::~TfrmModeloConsulta() = default;

QCheckBox* TfrmModeloConsulta::adicionarOpcaoBusca(const QString& texto) {
  auto* ck = new QCheckBox(texto, PnlTopoInfo);
  linhaBusca_->insertWidget(linhaBusca_->count() - 1, ck);
  return ck;
}

void TfrmModeloConsulta::FormShow() {
  TfrmModelo::FormShow();
  cxGrid1->EmptyText.clear();
}

void TfrmModeloConsulta::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  }
}

void TfrmModeloConsulta::cxGrid1DBTableView1DblClick() { btAbrirRegistroClick(); }

bool TfrmModeloConsulta::IsGridFocused() const {
  QWidget* f = QApplication::focusWidget();
  if (!f || f->window() != this) f = focusWidget();
  return f && (f == cxGrid1 || cxGrid1->isAncestorOf(f));
}

void TfrmModeloConsulta::btAbrirRegistroClick() {}
void TfrmModeloConsulta::btNovoClick() {}
void TfrmModeloConsulta::btPesquisarClick() {}
