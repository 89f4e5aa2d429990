/*
 * Records one discount on the total of the sale FIdVenda, or removes it again. The amount and
 * percentage fields are kept in step by their exit handlers, both working from ValorBaseDesconto,
 * which is the sale total plus the service fee. LancarDesconto checks the amount, writes the
 * discount row and the sale in one transaction, then publishes the result fields and closes.
 * btExcluirClick works on the selected grid row and reloads the list, leaving the dialog open.
 * FIdVenda must be set before the form is shown, since FormShow already queries with it.
 */
#include "sales/closing/TfrmDescontoTotalPdv.h"

#include <QDate>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <cmath>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Comissao.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

TfrmDescontoTotalPdv::TfrmDescontoTotalPdv(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmDescontoTotalPdv"));
  setCaption(QStringLiteral("Desconto no Total"));
  resize(480, 360);
  auto* grade = new QGridLayout(PnlDados);
  // The value as the percentage gives it, to three decimals (recorded in cents).
  edtValor = new TCampoValor(PnlDados, 0, txt::kMaiorValor, 3);
  edtValor->setObjectName(QStringLiteral("edtValor"));
  edtPorcentagem = new TCampoValor(PnlDados, 0, 100, 3);
  edtPorcentagem->setObjectName(QStringLiteral("edtPorcentagem"));
  edtMotivo = new QLineEdit(PnlDados);
  edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
  edtMotivo->setMaxLength(100);
  gridDescontos = new QTableWidget(0, 2, PnlDados);
  gridDescontos->setHorizontalHeaderLabels({QStringLiteral("Valor"), QStringLiteral("Obs")});
  gridDescontos->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridDescontos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridDescontos->horizontalHeader()->setStretchLastSection(true);
  grade->addWidget(new QLabel(QStringLiteral("Valor"), PnlDados), 0, 0);
  grade->addWidget(edtValor, 0, 1);
  grade->addWidget(new QLabel(QStringLiteral("%"), PnlDados), 1, 0);
  grade->addWidget(edtPorcentagem, 1, 1);
  grade->addWidget(new QLabel(QStringLiteral("Motivo"), PnlDados), 2, 0);
  grade->addWidget(edtMotivo, 2, 1);
  grade->addWidget(gridDescontos, 3, 0, 1, 2);
  adicionarBotao(QStringLiteral("Excluir"), [this] { btExcluirClick(); });
  adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  connect(edtValor, &QLineEdit::editingFinished, this, [this] {
    if (isVisible()) executar([this] { edtValorExit(); });
  });
  connect(edtPorcentagem, &QLineEdit::editingFinished, this, [this] {
    if (isVisible()) executar([this] { edtPorcentagemExit(); });
  });
}

TfrmDescontoTotalPdv::~TfrmDescontoTotalPdv() = default;

double TfrmDescontoTotalPdv::ValorTaxaServico() {
  if (!LerConfiguracaoBoolean(QStringLiteral("TAXAADICIONAL"), QString(), false) || VendaRevogouComissao(FIdVenda))
    return 0.0;
  if (VendaAlterouComissao(FIdVenda)) return BuscarValorComissaoVenda(FIdVenda);
  return txt::ArredondarMoeda(TotalItensComissao(FIdVenda) * 10.0 / 100.0);
}

double TfrmDescontoTotalPdv::ValorBaseDesconto() {
  // The fee is part of the base, so a discount may reach total plus fee: 200.00 with a fee of
  // 20.00 gives 220.00.
  return txt::ArredondarMoeda(BuscarTotalVenda(FIdVenda) + ValorTaxaServico());
}

void TfrmDescontoTotalPdv::CarregarDescontos() {
  QryDescontos = AbrirConsulta(QStringLiteral("select * from vendadesconto where id_venda = :ID order by id"),
                               {FIdVenda});
  // The list is also reloaded after a removal, so the old rows must go first or they would show
  // twice.
  gridDescontos->setRowCount(0);
  for (QryDescontos->First(); !QryDescontos->Eof(); QryDescontos->Next()) {
    const int l = gridDescontos->rowCount();
    gridDescontos->insertRow(l);
    auto* valor = new QTableWidgetItem(
        txt::Format(QStringLiteral("%.2f"), {QryDescontos->FieldByName(QStringLiteral("valor")).AsFloat()}));
    // The id and the unformatted amount travel with the cell in column 0; btExcluirClick reads
    // them from there instead of parsing the displayed text.
    valor->setData(Qt::UserRole, QryDescontos->FieldByName(QStringLiteral("id")).AsInteger());
    valor->setData(Qt::UserRole + 1, QryDescontos->FieldByName(QStringLiteral("valor")).AsFloat());
    gridDescontos->setItem(l, 0, valor);
    gridDescontos->setItem(l, 1, new QTableWidgetItem(QryDescontos->FieldByName(QStringLiteral("motivo")).AsString()));
  }
  // Selecting the first row gives Excluir a target without a click.
  if (gridDescontos->rowCount() > 0) gridDescontos->setCurrentCell(0, 0);
}

void TfrmDescontoTotalPdv::FormShow() {
  TfrmModelo::FormShow();
  // The results are cleared on each showing so that a caller never reads those of an earlier one.
  // The input fields are not reset here.
  FLancouDesconto = false;
  DescontoLancado = 0.0;
  PercentualLancado = 0.0;
  CarregarDescontos();
  edtValor->setFocus();
}

// A base of 0 (a sale without total) gives a percentage of 0.
void TfrmDescontoTotalPdv::edtValorExit() {
  const double valor = edtValor->ValorConfirmado();
  if (std::isnan(valor)) return;
  const double base = ValorBaseDesconto();
  // 10.00 on a base of 300.00 gives 3.333. Three decimals keep the percentage close enough to lead
  // back to the same cents.
  const double perc = base > 0 ? txt::Arredondar(valor / base * 100.0, 3) : 0.0;
  edtPorcentagem->setValue(perc);
}

void TfrmDescontoTotalPdv::edtPorcentagemExit() {
  const double percentual = edtPorcentagem->ValorConfirmado();
  if (std::isnan(percentual)) return;
  // The way back can miss by a thousandth: 3.333 % of 300.00 gives 9.999, which LancarDesconto
  // rounds to 10.00 when it records.
  edtValor->setValue(txt::Arredondar(percentual * ValorBaseDesconto() / 100.0, 3));
}

void TfrmDescontoTotalPdv::LancarDesconto() {
  const double valor = edtValor->ValorConfirmado();
  if (std::isnan(valor)) return;
  if (valor <= 0) {
    ui::Aviso(QStringLiteral("Informe o valor do desconto"));
    return;
  }
  const double base = ValorBaseDesconto();
  // The comparison uses the amount in cents, as it will be stored. A discount equal to the base is
  // accepted; on a base of 50.00, 50.01 is refused.
  if (txt::ArredondarMoeda(valor) > base) {
    ui::Aviso(QStringLiteral("Valor do desconto não pode ser maior que o total da venda, verifique..."));
    return;
  }
  // Counted in the database and not in the grid, so a discount recorded elsewhere since the list
  // was loaded also blocks a new one.
  int existentes = 0;
  BuscarInteiro(ConexaoPrincipal(), existentes, QStringLiteral("select count(*) from vendadesconto where id_venda = :ID"),
                {FIdVenda});
  if (existentes > 0) {
    ui::Aviso(QStringLiteral("Já existe um desconto lançado, para efetuar um novo desconto no total exclua o desconto "
                             "atual e lance novamente!"));
    return;
  }
  const double arredondado = txt::ArredondarMoeda(valor);
  {
    // The discount row and the sale's desconto_total are committed together, because other code
    // can read either and the two must agree.
    db::TransactionScope t(ConexaoPrincipal());
    ExecutarSQLParametros(QStringLiteral("insert into vendadesconto (valor, id_venda, data, motivo, id_usuario) "
                                         "values (:VLR, :VEN, :DATA, :MOT, :USU)"),
                          {arredondado, FIdVenda, app::agora().date(), edtMotivo->text().left(100),
                           idOuNulo(Projeto.iUsuario)});
    ExecutarSQLParametros(
        QStringLiteral("update venda set desconto_total = :DESC where ven_001 = :VEN and emp_001 = :EMP"),
        {arredondado, FIdVenda, Projeto.iEmp});
    t.commit();
  }
  // The results are set after the commit, so a failed write that throws leaves them at their
  // cleared values and the typed fields intact.
  DescontoLancado = arredondado;
  // Must be read before the fields are zeroed below, or the caller would get 0.
  PercentualLancado = edtPorcentagem->Value();
  edtValor->setValue(0);
  edtPorcentagem->setValue(0);
  edtMotivo->clear();
  FLancouDesconto = true;
  Tag = 1;
  Close();
}

void TfrmDescontoTotalPdv::btExcluirClick() {
  const int l = gridDescontos->currentRow();
  // currentRow is -1 on an empty grid, which ends in the same message as a row without an item.
  QTableWidgetItem* item = l >= 0 ? gridDescontos->item(l, 0) : nullptr;
  if (!item) {
    ui::Aviso(QStringLiteral("Nenhum desconto lançado, verifique..."));
    return;
  }
  const int id = item->data(Qt::UserRole).toInt();
  const double valor = item->data(Qt::UserRole + 1).toDouble();
  {
    db::TransactionScope t(ConexaoPrincipal());
    // Only a row still there gives its amount back (a second removal from a stale list gives nothing).
    if (ExecutarSQLParametros(QStringLiteral("delete from vendadesconto where id = :ID and id_venda = :VEN"),
                              {id, FIdVenda}) > 0) {
      // A null ven_009 counts as 0, and the sum is done in numeric so that it rounds to exact
      // cents. This update and the reset of the item discounts run only if the delete removed a
      // row.
      ExecutarSQLParametros(QStringLiteral("update venda set ven_009 = round(cast(coalesce(ven_009, 0) as numeric) + "
                                           "cast(:VLR as numeric), 2), ven_007 = 0, desconto_total = 0 "
                                           "where ven_001 = :VEN and emp_001 = :EMP"),
                            {valor, FIdVenda, Projeto.iEmp});
      ExecutarSQLParametros(QStringLiteral("update vendaitem set desconto = 0 where ven_001 = :VEN and emp_001 = :EMP"),
                            {FIdVenda, Projeto.iEmp});
    }
    t.commit();
  }
  ui::Aviso(QStringLiteral("Desconto excluido com sucesso."));
  CarregarDescontos();
  edtValor->setFocus();
}

void TfrmDescontoTotalPdv::btCancelarClick() {
  FLancouDesconto = false;
  Tag = 0;
  Close();
}

// With an amount typed it records as Enter in the reason does; with none (0,00)
// it just closes.
void TfrmDescontoTotalPdv::btConfirmarClick() {
  const double valor = edtValor->ValorConfirmado();
  if (std::isnan(valor)) return;
  if (valor > 0) {
    // LancarDesconto closes the form itself on success. After a refusal the form stays open for a
    // correction, so Close must not follow here.
    LancarDesconto();
    return;
  }
  Close();
}

void TfrmDescontoTotalPdv::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  // The key is tested after the base class had its turn, so one it already cleared does not cancel
  // the form.
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelarClick();
  }
}

void TfrmDescontoTotalPdv::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  if (control == edtValor) {
    Key = 0;
    // Called directly so the percentage is ready before the focus reaches it. The focus change may
    // run the same calculation again through editingFinished, with the same result.
    edtValorExit();
    edtPorcentagem->setFocus();
  } else if (control == edtPorcentagem) {
    Key = 0;
    edtPorcentagemExit();
    edtMotivo->setFocus();
  } else if (control == edtMotivo) {
    Key = 0;
    // Unlike the confirm button, Enter here with an amount of zero shows the message asking for a
    // value instead of closing. An empty reason is accepted.
    LancarDesconto();
  }
}
