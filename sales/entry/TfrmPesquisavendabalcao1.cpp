/*
 * Lists the session company's counter sales in state 21 and lets the operator take one back into
 * sale or reprint its receipt. Showing the form opens the list through AbrirVendas, and the row
 * current in qrVendas is the selection that confirming and printing both work on. The outcome
 * travels in Tag: confirming and cancelling reset it to 0 before anything else, and it becomes 1
 * once the update has won the sale.
 */
#include "sales/entry/TfrmPesquisavendabalcao1.h"

#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

// The query is prepared here but stays closed until FormShow, because the company parameter is
// bound in AbrirVendas.
TfrmPesquisavendabalcao1::TfrmPesquisavendabalcao1(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Pesquisa Vendas Balcão"));
  setTitulo(QStringLiteral("Vendas Salvas"));
  resize(760, 520);
  qrVendas = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrVendas->ReadOnly = true;
  qrVendas->SQL.setText(QStringLiteral("select * from venda where sit_001 = 21 and emp_001 = :EMP and ven_024 = 'B'"
                                       " order by ven_001"));
  auto* l = new QVBoxLayout(PnlDados);
  grdVendas = new dbui::DBGrid(PnlDados);
  grdVendas->setObjectName(QStringLiteral("grdVendas"));
  grdVendas->setDataSource(new dbui::DataSource(qrVendas, grdVendas));
  auto* m = grdVendas->gridModel();
  m->addColumn(QStringLiteral("ven_001"), QStringLiteral("Venda"));
  m->addColumn(QStringLiteral("nome_cliente"), QStringLiteral("Cliente"));
  m->addColumn(QStringLiteral("ven_004"), QStringLiteral("Data / Hora")).DisplayFormat =
      QStringLiteral("dd/mm/yyyy hh:nn:ss");
  m->addColumn(QStringLiteral("ven_009"), QStringLiteral("Valor R$")).DisplayFormat = QStringLiteral("###,##0.00");
  m->columnsChanged();
  l->addWidget(grdVendas);
  cxButton1 = adicionarBotao(QStringLiteral("Imprimir"), [this] { cxButton1Click(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  grdVendas->OnDblClick = [this] { executar([this] { btConfirmaClick(); }); };
  grdVendas->OnEnter = [this] { executar([this] { btConfirmaClick(); }); };
}

// An inactive or empty query gives 0, which cxButton1Click takes as nothing to print.
int TfrmPesquisavendabalcao1::IdVendaSelecionada() const {
  return qrVendas->Active() && !qrVendas->IsEmpty() ? qrVendas->FieldByName(QStringLiteral("ven_001")).AsInteger() : 0;
}

int TfrmPesquisavendabalcao1::IdEmpresaSelecionada() const {
  return qrVendas->Active() && !qrVendas->IsEmpty() ? qrVendas->FieldByName(QStringLiteral("emp_001")).AsInteger() : 0;
}

// Closing first lets the parameter be bound again on a repeated read. The SQL sorts by ven_001
// ascending, so Last lands on the highest number: of 101, 105 and 230, sale 230 becomes current.
void TfrmPesquisavendabalcao1::AbrirVendas() {
  qrVendas->Close();
  qrVendas->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  qrVendas->Open();
  qrVendas->Last();
  grdVendas->syncToRecord();
}

void TfrmPesquisavendabalcao1::FormShow() {
  TfrmModelo::FormShow();
  AbrirVendas();
  grdVendas->setFocus();
}

// Escape is used up here so that it goes through btCancelaClick and leaves Tag at 0; other keys
// keep the base form's handling.
void TfrmPesquisavendabalcao1::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelaClick();
    return;
  }
  TfrmModelo::FormKeyDown(Key, Shift);
}

void TfrmPesquisavendabalcao1::btConfirmaClick() {
  Tag = 0;
  if (!qrVendas->Active() || qrVendas->IsEmpty()) {
    ui::Mensagem(QStringLiteral("Não existe vendas a serem fechadas! "), QStringLiteral("Atenção"), ui::Ok,
                 ui::Icon::Question, ui::Ok);
    Close();
    return;
  }
  if (ui::Mensagem(QStringLiteral("Deseja realmente retornar a essa venda?"), QStringLiteral("Atenção"),
                   ui::Yes | ui::No, ui::Icon::Question, ui::No) != ui::Yes) {
    Close();
    return;
  }
  const int venda = IdVendaSelecionada();
  const int empresa = IdEmpresaSelecionada();
  // Only a sale still on hold is taken up: another terminal may have taken it meanwhile.
  auto q = NovaQuery(*qrVendas->connection());
  DefinirSQL(*q, QStringLiteral("update venda set sit_001 = 0 where ven_001 = :VEN and emp_001 = :EMP and sit_001 = 21"));
  q->setParams(ArrayDeVariant(venda, empresa));
  q->ExecSQL();
  // No row changed means sit_001 was no longer 21. The form stays open so that another sale can be
  // picked.
  if (q->RowsAffected() == 0) {
    ui::Aviso(QStringLiteral("Esta venda já foi retomada em outro terminal. A lista foi atualizada."));
    AbrirVendas();
    return;
  }
  // The list is not read again on success: the taken sale has to remain the current row, because
  // the caller reads its number after the form closes.
  Tag = 1;
  Close();
}

void TfrmPesquisavendabalcao1::btCancelaClick() {
  Tag = 0;
  Close();
}

void TfrmPesquisavendabalcao1::cxButton1Click() {
  const int venda = IdVendaSelecionada();
  if (venda <= 0) return;
  // invokeMethod looks ReimpressaoCupom up by name at run time, so it has to be a slot or
  // invokable method of that form. The form is released when f leaves scope.
  auto f = CriarFormulario(QStringLiteral("TfrmPDVFechamento"), this, {venda, false, 0.0});
  QMetaObject::invokeMethod(f.get(), "ReimpressaoCupom");
}
