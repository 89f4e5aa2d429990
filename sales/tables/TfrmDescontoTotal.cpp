/*
 * Records or removes the single discount on a sale's total. FIdVenda must be set before the dialog
 * is shown, since FormShow already loads the list with it. Value and percentage are two views of
 * one amount, each recalculated when the other is left; Enter walks through the fields and records
 * from the last one. The caller finds the outcome in FLancouDesconto, DescontoLancado and
 * PercentualLancado after the dialog closes.
 */
#include "sales/tables/TfrmDescontoTotal.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <cmath>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DataSource.h"
#include "sales/tables/TotaisMesa.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

TfrmDescontoTotal::TfrmDescontoTotal(QWidget* owner) : TfrmDialogoVenda(owner) {
  setCaption(QStringLiteral("Lançamento de Desconto no Total"));
  setTitulo(QStringLiteral("Desconto"));
  resize(520, 420);
  QryDescontos = std::make_shared<db::Query>(&ConexaoPrincipal());
  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(12, 8, 12, 8);
  auto* campos = new QFormLayout;
  dados->addLayout(campos);
  // The value as the percentage gives it, to three decimals (recorded in cents).
  edValor = new TCampoValor(PnlDados, 0, txt::kMaiorValor, 3);
  edValor->setObjectName(QStringLiteral("edValor"));
  edPorcentagem = new TCampoValor(PnlDados, 0, 100, 3);
  edPorcentagem->setObjectName(QStringLiteral("edPorcentagem"));
  edObs = new QLineEdit(PnlDados);
  edObs->setObjectName(QStringLiteral("edObs"));
  edObs->setMaxLength(100);
  campos->addRow(QStringLiteral("Valor "), edValor);
  campos->addRow(QStringLiteral("Porcentagem"), edPorcentagem);
  campos->addRow(QStringLiteral("Obs"), edObs);
  grdDescontos = new dbui::DBGrid(PnlDados);
  grdDescontos->setDataSource(new dbui::DataSource(QryDescontos, grdDescontos));
  grdDescontos->gridModel()->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat =
      QStringLiteral("###,##0.00");
  grdDescontos->gridModel()->addColumn(QStringLiteral("motivo"), QStringLiteral("Obs"));
  grdDescontos->gridModel()->columnsChanged();
  dados->addWidget(grdDescontos, 1);
  btExcluir = adicionarBotao(QStringLiteral("Excluir"), [this] { btExcluirClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
  // editingFinished comes when the field loses focus, so leaving by Tab or mouse recalculates the
  // other field just as Enter does in FormKeyDown.
  connect(edValor, &QLineEdit::editingFinished, this, [this] { executar([this] { edValorExit(); }); });
  connect(edPorcentagem, &QLineEdit::editingFinished, this, [this] { executar([this] { edPorcentagemExit(); }); });
}

void TfrmDescontoTotal::FormShow() {
  TfrmDialogoVenda::FormShow();
  // The results are cleared at each showing, so a dialog shown again does not report the discount
  // of an earlier use.
  FLancouDesconto = false;
  DescontoLancado = 0;
  PercentualLancado = 0;
  AbrirDescontos();
  edValor->setFocus();
}

void TfrmDescontoTotal::AbrirDescontos() {
  QryDescontos->Close();
  QryDescontos->SQL.setText(QStringLiteral("select id, valor, motivo, data, id_usuario from vendadesconto"
                                           " where id_venda = :VEN order by id"));
  QryDescontos->setParams(ArrayDeVariant(FIdVenda));
  QryDescontos->Open();
}

// Worked out anew at each call and not kept in the dialog.
double TfrmDescontoTotal::BaseDesconto() const { return BaseDescontoMesa(ConexaoPrincipal(), FIdVenda); }
double TfrmDescontoTotal::valorDigitado() { return edValor->ValorConfirmado(); }
double TfrmDescontoTotal::percentualDigitado() { return edPorcentagem->ValorConfirmado(); }

// Turns the value into a percentage of the base: 10 on a base of 80 gives 12.5. A base of zero
// gives 0 and avoids the division; an unreadable value leaves the percentage alone.
void TfrmDescontoTotal::edValorExit() {
  const double valor = valorDigitado();
  if (std::isnan(valor)) return;
  const double base = BaseDesconto();
  edPorcentagem->setValue(base > 0 ? txt::Arredondar(valor / base * 100.0, 3) : 0.0);
}

// The reverse of edValorExit: 12.5 percent of 80 gives 10. Three decimals are kept here, and
// rounding to cents waits until LancarDesconto.
void TfrmDescontoTotal::edPorcentagemExit() {
  const double percentual = percentualDigitado();
  if (std::isnan(percentual)) return;
  edValor->setValue(txt::Arredondar(percentual * BaseDesconto() / 100.0, 3));
}

// Enter is handled here for the three input fields. Key is set to 0 and the method returns, so the
// base class does not act on the same key press; other keys and other controls go on to it.
void TfrmDescontoTotal::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    QObject* control = ControleAtivo();
    if (control == edValor) {
      Key = 0;
      executar([this] {
        edValorExit();
        edPorcentagem->setFocus();
      });
      return;
    }
    if (control == edPorcentagem) {
      Key = 0;
      executar([this] {
        edPorcentagemExit();
        edObs->setFocus();
      });
      return;
    }
    if (control == edObs) {
      Key = 0;
      executar([this] { LancarDesconto(); });
      return;
    }
  }
  TfrmDialogoVenda::FormKeyDown(Key, Shift);
}

// Checks the value, records it under a lock and only then fills the results for the caller. Each
// refusal leaves the dialog open and the results unset.
void TfrmDescontoTotal::LancarDesconto() {
  const double valor = valorDigitado();
  if (std::isnan(valor)) return;
  if (valor <= 0) {
    ui::Aviso(QStringLiteral("Informe o valor do desconto"));
    edValor->setFocus();
    return;
  }
  // The margin of 0.001 keeps floating-point noise from refusing a discount equal to the whole
  // base.
  if (valor > BaseDesconto() + 0.001) {
    ui::Aviso(QStringLiteral("Valor do desconto não pode ser maior que o total da venda, verifique..."));
    edValor->setFocus();
    return;
  }
  // The field may hold a third decimal: 33.333 percent of 10 shows as 3.333 and is recorded as
  // 3.33.
  const double arredondado = txt::ArredondarMoeda(valor);
  bool jaExiste = false;
  {
    db::Connection& c = ConexaoPrincipal();
    db::TransactionScope tx(c);
    // One total discount per sale, also with two terminals at once.
    BloquearTabelaChave(c, QStringLiteral("vendadesconto"), FIdVenda);
    int achou = 0;
    // The check and the insert share the lock taken above. Checked before the lock, two terminals
    // could both find nothing and both insert.
    jaExiste = BuscarInteiro(c, achou, QStringLiteral("select 1 from vendadesconto where id_venda = :VEN limit 1"),
                             ArrayDeVariant(FIdVenda));
    if (!jaExiste) {
      ExecutarSQLParametros(c,
                            QStringLiteral("insert into vendadesconto (valor, id_venda, data, motivo, id_usuario)"
                                           " values (:VALOR, :VEN, :DATA, :MOTIVO, :USU)"),
                            ArrayDeVariant(arredondado, FIdVenda, app::agora().date(), edObs->text().left(100),
                                           Projeto.iUsuario));
      // The sale repeats the amount of the discount row, so both are written in the same
      // transaction.
      ExecutarSQLParametros(c,
                            QStringLiteral("UPDATE VENDA SET DESCONTO_TOTAL = :VALOR WHERE VEN_001 = :VEN"
                                           " AND EMP_001 = :EMP"),
                            ArrayDeVariant(arredondado, FIdVenda, Projeto.iEmp));
      tx.commit();
    }
  }
  if (jaExiste) {
    ui::Aviso(QStringLiteral("Já existe um desconto lançado, para efetuar um novo desconto no total exclua o desconto "
                             "atual e lance novamente!"));
    return;
  }
  DescontoLancado = arredondado;
  // The percentage as shown; worked out from the value when it was never shown.
  if (edPorcentagem->Value() <= 0) edValorExit();
  // Must be read before the fields are reset below, or the caller would get 0.
  PercentualLancado = edPorcentagem->Value();
  edValor->setValue(0);
  edPorcentagem->setValue(0);
  edObs->clear();
  FLancouDesconto = true;
  Close();
}

void TfrmDescontoTotal::btExcluirClick() {
  if (!QryDescontos->Active() || QryDescontos->IsEmpty()) {
    ui::Aviso(QStringLiteral("Nenhum desconto lançado, verifique..."));
    return;
  }
  const int id = QryDescontos->FieldByName(QStringLiteral("id")).AsInteger();
  {
    db::Connection& c = ConexaoPrincipal();
    db::TransactionScope tx(c);
    // The same lock as in LancarDesconto, so a removal and a new discount on one sale do not
    // interleave.
    BloquearTabelaChave(c, QStringLiteral("vendadesconto"), FIdVenda);
    ExecutarSQLParametros(c, QStringLiteral("delete from vendadesconto where id = :ID"), ArrayDeVariant(id));
    // Recording sets only desconto_total, but removing also clears ven_007 here and the discount
    // of each item of the sale below.
    ExecutarSQLParametros(c,
                          QStringLiteral("update venda set ven_007 = 0, desconto_total = 0 where ven_001 = :VEN"
                                         " and emp_001 = :EMP"),
                          ArrayDeVariant(FIdVenda, Projeto.iEmp));
    ExecutarSQLParametros(c,
                          QStringLiteral("update vendaitem set desconto = 0 where ven_001 = :VEN and emp_001 = :EMP"),
                          ArrayDeVariant(FIdVenda, Projeto.iEmp));
    tx.commit();
  }
  ui::Informacao(QStringLiteral("Desconto excluido com sucesso."));
  // The dialog stays open with the list read again, so a new discount can be entered at once.
  AbrirDescontos();
  edValor->setFocus();
}

void TfrmDescontoTotal::btConfirmarClick() { Close(); }

// Tells the caller that no discount was recorded. A removal made earlier in the dialog is already
// committed and stays.
void TfrmDescontoTotal::btCancelaClick() {
  FLancouDesconto = false;
  Close();
}
