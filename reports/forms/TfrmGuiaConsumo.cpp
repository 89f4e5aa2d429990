/*
 * Edits the two amounts kept for one guide on one day. FormShow queries with id_guia and data, so
 * both must be set before the form is shown. The text fields are the only store of the amounts:
 * loading writes into them, and both confirming and the public getters parse them again.
 * Confirming writes the row inside a transaction and then sets Confirmou and Tag; cancelling sets
 * the fields to zero and leaves the table alone.
 */
#include "reports/forms/TfrmGuiaConsumo.h"

#include <QGridLayout>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

TfrmGuiaConsumo::TfrmGuiaConsumo(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmGuiaConsumo"));
  setCaption(QStringLiteral("Guia Consumo"));
  resize(360, 240);
  edEstacionamento = new QLineEdit(PnlDados);
  edEstacionamento->setObjectName(QStringLiteral("edEstacionamento"));
  edAgenciamento = new QLineEdit(PnlDados);
  edAgenciamento->setObjectName(QStringLiteral("edAgenciamento"));
  auto* grade = new QGridLayout(PnlDados);
  for (QLineEdit* e : {edEstacionamento, edAgenciamento}) {
    e->setAlignment(Qt::AlignRight);
    e->setText(QStringLiteral("0,00"));
  }
  ColocarComRotulo(grade, edEstacionamento, QStringLiteral("Estacionamento"), 0, 0);
  ColocarComRotulo(grade, edAgenciamento, QStringLiteral("Agenciamento"), 2, 0);
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
}

TfrmGuiaConsumo::~TfrmGuiaConsumo() = default;

// Drops the time of day, so 09:00 and 14:35 of the same date bind the same midnight value. The
// lookups and the write all use it; binding data directly in one of them could miss the day's row.
QDateTime TfrmGuiaConsumo::Dia() const { return QDateTime(data.date(), QTime(0, 0)); }

namespace {

QString Valor(double v) { return txt::Format(QStringLiteral("%.2f"), {v}); }

// An amount the user typed: a number with a decimal comma or point, not negative.
double LerValor(const QLineEdit* e, const QString& rotulo) {
  const QString texto = e->text().trimmed();
  // A blank field counts as zero and gives no warning.
  if (texto.isEmpty()) return 0;
  double v = 0;
  // The sign is tested only after a successful parse, so "abc" and "-5" both end in the warning.
  // The refusal relies on Abort not returning, or the rejected number would reach the return
  // below.
  if (!txt::TryStrToFloat(texto, v) || v < 0) {
    ui::Aviso(QStringLiteral("Valor inválido para %1: %2").arg(rotulo, texto));
    ui::Abort();
  }
  return txt::ArredondarMoeda(v);
}

}  // namespace

double TfrmGuiaConsumo::Estacionamento() const { return LerValor(edEstacionamento, QStringLiteral("Estacionamento")); }
double TfrmGuiaConsumo::Agenciamento() const { return LerValor(edAgenciamento, QStringLiteral("Agenciamento")); }

void TfrmGuiaConsumo::FormShow() {
  TfrmModelo::FormShow();
  // Cleared at each showing, so a form shown again does not report an earlier confirmation.
  Confirmou = false;
  ModoAlterar = false;
  auto q = NovaQuery();
  q->SQL.setText(QStringLiteral("SELECT * FROM GUIA_CONSUMO WHERE ID_GUIA = :GUI AND DATA = :DAT"));
  q->ParamByName(QStringLiteral("GUI")).setValue(id_guia);
  q->ParamByName(QStringLiteral("DAT")).setValue(Dia());
  q->Open();
  if (!q->IsEmpty()) {
    edEstacionamento->setText(Valor(q->FieldByName(QStringLiteral("ESTACIONAMENTO")).AsFloat()));
    edAgenciamento->setText(Valor(q->FieldByName(QStringLiteral("AGENCIAMENTO")).AsFloat()));
    ModoAlterar = true;
  }
  edEstacionamento->selectAll();
  edEstacionamento->setFocus();
}

void TfrmGuiaConsumo::btConfirmarClick() {
  // Both fields are parsed before the transaction opens, so a bad amount stops here with no lock
  // held while the warning is on screen.
  const double estacionamento = Estacionamento();
  const double agenciamento = Agenciamento();
  db::Connection& c = frmmenu().Conexao();
  {
    // Two terminals printing the same guide's slip at once: the (guide, day)
    // pair is looked up again under its lock, so the second one updates the
    // row the first one wrote instead of adding another.
    db::TransactionScope t(c);
    BloquearTabelaChave(c, QStringLiteral("guia_consumo"), id_guia);
    db::Query existe(&c);
    existe.SQL.setText(QStringLiteral("SELECT 1 FROM GUIA_CONSUMO WHERE ID_GUIA = :GUI AND DATA = :DAT"));
    existe.ParamByName(QStringLiteral("GUI")).setValue(id_guia);
    existe.ParamByName(QStringLiteral("DAT")).setValue(Dia());
    existe.Open();
    // Replaces what FormShow found, since the row may have appeared while the form was open.
    ModoAlterar = !existe.IsEmpty();
    db::Query q(&c);
    // Both statements use the same five parameter names, so one set of bindings below serves
    // either.
    q.SQL.setText(ModoAlterar ? QStringLiteral("UPDATE GUIA_CONSUMO SET ESTACIONAMENTO = :EST, AGENCIAMENTO = :AGE, "
                                               "ID_USUARIO = :USU WHERE ID_GUIA = :GUI AND DATA = :DAT")
                              : QStringLiteral("INSERT INTO GUIA_CONSUMO(ID_GUIA, DATA, ESTACIONAMENTO, AGENCIAMENTO, "
                                               "ID_USUARIO) VALUES(:GUI, :DAT, :EST, :AGE, :USU)"));
    q.ParamByName(QStringLiteral("EST")).setValue(estacionamento);
    q.ParamByName(QStringLiteral("AGE")).setValue(agenciamento);
    q.ParamByName(QStringLiteral("USU")).setValue(Projeto.iUsuario);
    q.ParamByName(QStringLiteral("GUI")).setValue(id_guia);
    q.ParamByName(QStringLiteral("DAT")).setValue(Dia());
    q.ExecSQL();
    t.commit();
  }
  // Reached only after the commit: an exception above leaves Confirmou false and the form open.
  Confirmou = true;
  Tag = 1;
  Close();
}

void TfrmGuiaConsumo::btCancelarClick() {
  // The getters read these fields, so after a cancel they return 0 even if an amount had been
  // loaded or typed.
  edEstacionamento->setText(Valor(0));
  edAgenciamento->setText(Valor(0));
  Close();
}

void TfrmGuiaConsumo::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  // Qt reports the main Enter key and the keypad one as different codes. Setting Key to 0 below
  // marks the key as used.
  const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
  if (control == edEstacionamento && enter) {
    Key = 0;
    edAgenciamento->selectAll();
    edAgenciamento->setFocus();
  } else if (control == edAgenciamento && enter) {
    Key = 0;
    executar([this] { btConfirmarClick(); });
  } else if ((control == edEstacionamento || control == edAgenciamento) && Key == Qt::Key_Escape) {
    Key = 0;
    btCancelarClick();
  }
}
