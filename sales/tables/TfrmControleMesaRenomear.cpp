/*
 * Shows one sale in a small dialog and writes back a single text column. The constructor does all
 * the reading, so the labels are a snapshot from that moment; confirming runs one update keyed by
 * company and sale, then sets Tag and closes.
 */
#include "sales/tables/TfrmControleMesaRenomear.h"

#include <QFormLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

TfrmControleMesaRenomear::TfrmControleMesaRenomear(QWidget* sender, int id_venda)
    : TfrmDialogoVenda(sender), FIdVenda(id_venda) {
  setCaption(QStringLiteral("Controle de mesa - Renomear"));
  setTitulo(QStringLiteral("Título da Mesa"));
  resize(420, 220);
  auto* dados = new QFormLayout(PnlDados);
  dados->setContentsMargins(12, 8, 12, 8);
  lbMesa = new QLabel(PnlDados);
  lbValor = new QLabel(PnlDados);
  lbStatus = new QLabel(PnlDados);
  edTitulo = new QLineEdit(PnlDados);
  edTitulo->setObjectName(QStringLiteral("edTitulo"));
  edTitulo->setMaxLength(500);
  dados->addRow(QStringLiteral("Mesa"), lbMesa);
  dados->addRow(QStringLiteral("Valor"), lbValor);
  dados->addRow(QStringLiteral("Status"), lbStatus);
  dados->addRow(QStringLiteral("Título"), edTitulo);
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });

  // The left join still returns a sale whose table is not found, with an empty number. A null
  // value is shown as 0,00 or 0.00, depending on the format in use.
  auto q = AbrirConsulta(QStringLiteral("select m.mes_003, coalesce(v.ven_009, 0) as ven_009,"
                                        " fn_situacoes(v.sit_001) as status, v.ven_027"
                                        " from venda v"
                                        " left join mesa m on m.mes_001 = v.ven_025 and m.emp_001 = v.emp_001"
                                        " where v.ven_001 = :VEN and v.emp_001 = :EMP"),
                         ArrayDeVariant(id_venda, Projeto.iEmp));
  if (q->IsEmpty()) {
    ui::Aviso(QStringLiteral("Venda não encontrada!"));
    // Leaves the constructor by an exception, so the lines below never read from an empty result.
    ui::Abort();
  }
  lbMesa->setText(q->FieldByName(QStringLiteral("mes_003")).AsString());
  lbValor->setText(txt::FormatFloat(QStringLiteral("#,##0.00"), q->FieldByName(QStringLiteral("ven_009")).AsFloat()));
  lbStatus->setText(q->FieldByName(QStringLiteral("status")).AsString());
  edTitulo->setText(q->FieldByName(QStringLiteral("ven_027")).AsString());
}

void TfrmControleMesaRenomear::FormShow() {
  TfrmDialogoVenda::FormShow();
  edTitulo->setFocus();
  edTitulo->selectAll();
}

// The focused widget is not considered: the answer is the same for the title field and the
// buttons.
bool TfrmControleMesaRenomear::EnterConfirma(QWidget*) const { return true; }

void TfrmControleMesaRenomear::btConfirmaClick() {
  ExecutarSQLParametros(QStringLiteral("update venda set ven_027 = :TITULO where emp_001 = :EMP and ven_001 = :VEN"),
                        ArrayDeVariant(edTitulo->text().trimmed(), Projeto.iEmp, FIdVenda));
  // Reached only when the update raised no exception; otherwise the dialog stays open with Tag
  // unchanged.
  Tag = 1;
  Close();
}
