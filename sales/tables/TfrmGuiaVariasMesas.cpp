/*
 * Collects a list of tables in memory and links one guide to all of them in a single step. The
 * constructor fills the combo box with the guides, and the search dialog does no more than select
 * an entry already there. Typed tables pass the checks in edMesaKeyEnter and gather in cdsMesas,
 * which the grid shows. Nothing is written from here until btConfirmaClick hands the guide and the
 * ids to VincularGuiaMesas.
 */
#include "sales/tables/TfrmGuiaVariasMesas.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "sales/tables/MovimentacaoMesas.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {
// Shared by the combo box and the search dialog, so a guide found by the search is also in the
// combo. The text goes straight after a "where", hence the leading space and no keyword of its
// own.
const QString kFiltroGuias = QStringLiteral(" sit_001 = 4 and b_guia = TRUE");
}

TfrmGuiaVariasMesas::TfrmGuiaVariasMesas(QWidget* owner) : TfrmDialogoVenda(owner) {
  setCaption(QStringLiteral("Vincular guia em várias mesas"));
  resize(460, 420);
  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(12, 8, 12, 8);
  auto* campos = new QFormLayout;
  auto* linhaGuia = new QHBoxLayout;
  cbGuia = new QComboBox(PnlDados);
  cbGuia->setObjectName(QStringLiteral("cbGuia"));
  auto guias = AbrirConsulta(QStringLiteral("select usu_001, usu_002 from usuarios where") + kFiltroGuias +
                                 QStringLiteral(" order by usu_002"),
                             {});
  for (guias->First(); !guias->Eof(); guias->Next())
    cbGuia->addItem(guias->FieldByName(QStringLiteral("usu_002")).AsString(),
                    guias->FieldByName(QStringLiteral("usu_001")).AsInteger());
  // Qt makes the first item added to an empty combo current. Going back to -1 forces a deliberate
  // choice, and GuiaSelecionado gives 0 until then.
  cbGuia->setCurrentIndex(-1);
  linhaGuia->addWidget(cbGuia, 1);
  btPesquisar = new TBotaoPainel(QStringLiteral("Pesquisar"), PnlDados);
  btPesquisar->setFocusPolicy(Qt::NoFocus);
  QObject::connect(btPesquisar, &QPushButton::clicked, this, [this] { executar([this] { btPesquisarClick(); }); });
  linhaGuia->addWidget(btPesquisar);
  campos->addRow(QStringLiteral("Guia"), linhaGuia);
  edMesa = new QLineEdit(PnlDados);
  edMesa->setObjectName(QStringLiteral("edMesa"));
  campos->addRow(QStringLiteral("Mesa"), edMesa);
  dados->addLayout(campos);
  cdsMesas = std::make_shared<db::MemTable>();
  cdsMesas->addField(QStringLiteral("id_mesa"), db::FieldType::Integer);
  cdsMesas->CreateDataSet();
  cdsMesas->FieldByName(QStringLiteral("id_mesa")).DisplayLabel = QStringLiteral("N° da Mesa");
  dsMesas = new dbui::DataSource(cdsMesas, this);
  dsMesas->setAutoEdit(false);
  dados->addWidget(new QLabel(QStringLiteral("Mesas Vinculadas"), PnlDados));
  cxGridMesas = new dbui::DBGrid(PnlDados);
  cxGridMesas->setObjectName(QStringLiteral("cxGridMesas"));
  cxGridMesas->setDataSource(dsMesas);
  dados->addWidget(cxGridMesas, 1);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar [F5]"), [this] { btConfirmaClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
}

void TfrmGuiaVariasMesas::FormShow() {
  TfrmDialogoVenda::FormShow();
  edMesa->setFocus();
}

int TfrmGuiaVariasMesas::GuiaSelecionado() const {
  return cbGuia->currentIndex() < 0 ? 0 : cbGuia->currentData().toInt();
}

bool TfrmGuiaVariasMesas::SelecionarGuia(int idGuia) {
  // findData gives -1 for an id that is not in the list; the guide chosen before then stays.
  const int i = cbGuia->findData(idGuia);
  if (i >= 0) cbGuia->setCurrentIndex(i);
  return i >= 0;
}

void TfrmGuiaVariasMesas::btPesquisarClick() {
  TfrmBuscaRegistro f(this, QStringLiteral("select usu_001 as id_usuario, usu_002 from usuarios"), {0, 1},
                      {QStringLiteral("ID"), QStringLiteral("Guia")}, 0, 1, kFiltroGuias, 0, 0);
  f.ConsultaGuia = true;
  ExibirModal(f);
  if (f.Tag == 1) SelecionarGuia(f.valor_retorno.toInt());
}

void TfrmGuiaVariasMesas::edMesaKeyEnter() {
  bool numero = false;
  // toInt reports failure through numero: " 12 " is trimmed and gives 12, while an empty box or
  // "12a" leaves numero false.
  const int mesa = edMesa->text().trimmed().toInt(&numero);
  if (!numero || mesa == 0) {
    ui::Aviso(QStringLiteral("Informe a mesa!"));
    edMesa->setFocus();
    return;
  }
  int existe = 0;
  // The typed number is matched with mes_001 within the company, and that same id is what the list
  // keeps and what VincularGuiaMesas receives.
  if (!BuscarInteiro(existe, QStringLiteral("select 1 from mesa where mes_001 = :MES and emp_001 = :EMP"),
                     ArrayDeVariant(mesa, Projeto.iEmp))) {
    ui::Aviso(QStringLiteral("Mesa não cadastrada!"));
    edMesa->setFocus();
    return;
  }
  // Keeps the list free of duplicates, so the link step gets a table once.
  if (cdsMesas->Locate(QStringLiteral("id_mesa"), mesa)) {
    ui::Aviso(QStringLiteral("Mesa já inserida!"));
    edMesa->setFocus();
    return;
  }
  cdsMesas->Append();
  cdsMesas->FieldByName(QStringLiteral("id_mesa")).setAsInteger(mesa);
  cdsMesas->Post();
  edMesa->clear();
  edMesa->setFocus();
}

void TfrmGuiaVariasMesas::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_F5) {
    Key = 0;
    btConfirmaClick();
    return;
  }
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && ControleAtivo() == edMesa) {
    // Zeroing the key marks it as used, so Enter in the table box does not also reach the base
    // class's handling.
    Key = 0;
    edMesaKeyEnter();
    return;
  }
  TfrmDialogoVenda::FormKeyDown(Key, Shift);
}

void TfrmGuiaVariasMesas::btConfirmaClick() {
  const int guia = GuiaSelecionado();
  if (guia <= 0) {
    ui::Aviso(QStringLiteral("Guia não selecionado!"));
    return;
  }
  if (cdsMesas->IsEmpty()) {
    ui::Aviso(QStringLiteral("Nenhuma mesa selecionada!"));
    return;
  }
  if (!ui::Pergunta(QStringLiteral("Deseja vincular o guia a todas as mesas?"))) return;
  QVector<int> mesas;
  for (cdsMesas->First(); !cdsMesas->Eof(); cdsMesas->Next())
    mesas << cdsMesas->FieldByName(QStringLiteral("id_mesa")).AsInteger();
  ConcluirMovimentacao(VincularGuiaMesas(guia, mesas));
  // Reached only when the linking returned normally: an exception above leaves Tag unset and the
  // dialog open with its list intact.
  Tag = 1;
  Close();
}
