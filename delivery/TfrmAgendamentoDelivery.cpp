/*
 * Shows the order's scheduled date, time and note as text, and on confirming parses and checks
 * them before copying them into the order record held by reference. Nothing is written to the
 * database here; the record has to be posted afterwards. Tag gives the outcome, 1 for confirmed
 * and 0 for cancelled. Enter walks through the fields and confirms from the last one, and Escape
 * cancels.
 */
#include "delivery/TfrmAgendamentoDelivery.h"

#include <QFormLayout>

#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kFormatoHora = QStringLiteral("HH:mm");
}  // namespace

TfrmAgendamentoDelivery::TfrmAgendamentoDelivery(QWidget* owner, TPedidoDelivery& pedido)
    : TfrmModelo(owner), pedido_(pedido) {
  setCaption(QStringLiteral("Delivery - Encomenda"));
  setTitulo(QStringLiteral("Encomenda"));
  resize(460, 260);
  auto* f = new QFormLayout(PnlDados);
  edData = new QLineEdit(PnlDados);
  // Left blank, the masked field still returns its slashes, which parse to an invalid date and are
  // refused on confirming.
  edData->setInputMask(QStringLiteral("99/99/9999;_"));
  edHora = new QLineEdit(PnlDados);
  edHora->setInputMask(QStringLiteral("99:99;_"));
  edObservacao = new QLineEdit(PnlDados);
  edObservacao->setMaxLength(200);
  f->addRow(QStringLiteral("Data"), edData);
  f->addRow(QStringLiteral("Hora"), edHora);
  f->addRow(QStringLiteral("Observação"), edObservacao);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
}

void TfrmAgendamentoDelivery::FormShow() {
  TfrmModelo::FormShow();
  const RegistroPedidoDelivery& r = pedido_.r;
  edData->setText(r.data_agendamento.isValid() ? r.data_agendamento.toString(kFormatoData) : QString());
  edHora->setText(r.hora_agendamento.isValid() ? r.hora_agendamento.toString(kFormatoHora) : QString());
  edObservacao->setText(r.observacao);
  edData->setFocus();
}

bool TfrmAgendamentoDelivery::DataValida(const QDate& data, const QTime& hora, const QDateTime& agora) {
  if (!data.isValid() || data < agora.date()) return false;
  if (data > agora.date()) return true;
  const QTime h = hora.isValid() ? hora : QTime(0, 0);
  // Both sides compare in whole minutes: at 14:30:45, 14:30 still passes and 14:29 does not.
  return h >= QTime(agora.time().hour(), agora.time().minute());
}

void TfrmAgendamentoDelivery::btConfirmarClick() {
  const QDate data = QDate::fromString(edData->text(), kFormatoData);
  const QTime hora = QTime::fromString(edHora->text(), kFormatoHora);
  // A refusal clears both fields but leaves the record untouched and the dialog open.
  if (!DataValida(data, hora, app::agora())) {
    ui::Aviso(QStringLiteral("A Data de agendamento não pode ser menor que HOJE, verifique..."));
    edData->clear();
    edHora->clear();
    edData->setFocus();
    return;
  }
  RegistroPedidoDelivery& r = pedido_.r;
  r.data_agendamento = data;
  // A blank or impossible time is stored as a null time, which passes with a later date: the order
  // then has a day but no hour.
  r.hora_agendamento = hora.isValid() ? QTime(hora.hour(), hora.minute()) : QTime();
  r.observacao = edObservacao->text().trimmed();
  Tag = 1;
  Close();
}

void TfrmAgendamentoDelivery::btCancelarClick() {
  pedido_.Cancelar();
  Tag = 0;
  Close();
}

void TfrmAgendamentoDelivery::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The base goes first; a key it sets to 0 matches no branch below.
  TfrmModelo::FormKeyDown(Key, Shift);
  const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
  if (enter && edData->hasFocus()) {
    Key = 0;
    edHora->setFocus();
  } else if (enter && edHora->hasFocus()) {
    Key = 0;
    edObservacao->setFocus();
  } else if (enter && edObservacao->hasFocus()) {
    Key = 0;
    executar([this] { btConfirmarClick(); });
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    executar([this] { btCancelarClick(); });
  }
}
