/*
 * Registers NCM codes in a form that works on one query, qrNcm, with the edits bound to it through
 * dsNcm. Novo and Editar put the query in insert or edit state, and Salvar checks the two fields
 * and posts. After each step estado sets which buttons and edits are enabled, so a new step has to
 * call it too. FormShow reopens the query without a row, whatever an earlier use left behind.
 */
#include "catalog/Ncm.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"

namespace {

// Stacks a label above the control. The layout makes caixa the control's parent, which is how the
// edits created without one get an owner.
QWidget* rotulado(const QString& rotulo, QWidget* controle, QWidget* parent) {
  auto* caixa = new QWidget(parent);
  auto* v = new QVBoxLayout(caixa);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(1);
  auto* l = new QLabel(rotulo, caixa);
  l->setBuddy(controle);
  v->addWidget(l);
  v->addWidget(controle);
  return caixa;
}

}  // namespace

TfrmDetalhencm::TfrmDetalhencm(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("CADASTRO DE NCM"));
  resize(560, 230);
  btNovo = adicionarBotao(QStringLiteral("Novo"), [this] { btNovoClick(); });
  btEditar = adicionarBotao(QStringLiteral("Editar"), [this] { btEditarClick(); });
  btExcluir = adicionarBotao(QStringLiteral("Excluir"), [this] { btExcluirClick(); });
  btSalvar = adicionarBotao(QStringLiteral("Salvar"), [this] { btSalvarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });

  qrNcm = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrNcm->SQL.setText(
      QStringLiteral("select ncm_codigo, ncm_descricao from ncm where ncm_codigo = :ncm_codigo"));
  dsNcm = new dbui::DataSource(qrNcm, this);
  // Editing is meant to begin with Novo or Editar, not by typing into a field.
  dsNcm->setAutoEdit(false);

  auto* grade = new QGridLayout(PnlDados);
  grade->setContentsMargins(10, 8, 10, 8);
  edCodigo = new dbui::DBEdit(dsNcm, QStringLiteral("ncm_codigo"));
  edDescricao = new dbui::DBEdit(dsNcm, QStringLiteral("ncm_descricao"));
  grade->addWidget(rotulado(QStringLiteral("Código"), edCodigo, PnlDados), 0, 0);
  grade->addWidget(rotulado(QStringLiteral("Descrição"), edDescricao, PnlDados), 1, 0, 1, 3);
  grade->setColumnStretch(2, 1);
  grade->setRowStretch(2, 1);
  estado(true, false, false, false, true, false);
}

// The last flag covers both edits, so they are enabled and disabled together.
void TfrmDetalhencm::estado(bool novo, bool editar, bool excluir, bool salvar, bool cancelar, bool campos) {
  btNovo->setEnabled(novo);
  btEditar->setEnabled(editar);
  btExcluir->setEnabled(excluir);
  btSalvar->setEnabled(salvar);
  btCancelar->setEnabled(cancelar);
  edCodigo->setEnabled(campos);
  edDescricao->setEnabled(campos);
}

void TfrmDetalhencm::alerta(const QString& texto) {
  ui::Mensagem(texto, QStringLiteral("ALERTA"), ui::Ok, ui::Icon::Question, ui::Ok);
}

void TfrmDetalhencm::FormShow() {
  TfrmModelo::FormShow();
  qrNcm->Close();
  // A cleared parameter is null, and in SQL a comparison with null matches no row: the query opens
  // empty but with its fields known, ready for Append.
  qrNcm->ParamByName(QStringLiteral("ncm_codigo")).Clear();
  qrNcm->Open();
  estado(true, false, false, false, true, false);
}

void TfrmDetalhencm::btNovoClick() {
  if (!qrNcm->Active()) qrNcm->Open();
  qrNcm->Append();
  estado(false, false, false, true, true, true);
  edCodigo->setFocus();
}

void TfrmDetalhencm::btEditarClick() {
  if (!qrNcm->Active() || qrNcm->IsEmpty()) return;
  qrNcm->Edit();
  estado(false, false, true, true, true, true);
}

void TfrmDetalhencm::btSalvarClick() {
  dsNcm->UpdateRecord();
  const QString codigo = edCodigo->text().trimmed();
  if (codigo.isEmpty()) {
    alerta(QStringLiteral("CAMPO CÓDIGO NÃO PODE SER VAZIO"));
    edCodigo->setFocus();
    return;
  }
  if (edDescricao->text().trimmed().isEmpty()) {
    alerta(QStringLiteral("CAMPO DESCIÇÃO NÃO PODE SER VAZIO"));
    return;
  }
  // A code already registered is refused; while editing, the record's own code is not a repetition.
  db::Query existe(&frmmenu().Conexao());
  // While inserting, :proprio gets no value; against null, "is distinct from" holds for any code,
  // so each match counts as a repetition. While editing it holds the code before the change:
  // saving it unchanged finds nothing, but changing it to another registered code is refused.
  existe.SQL.setText(QStringLiteral("select 1 from ncm where ncm_codigo = :codigo and ncm_codigo is distinct from :proprio"));
  existe.ParamByName(QStringLiteral("codigo")).setAsString(codigo);
  if (qrNcm->State() == db::DataSetState::Edit)
    existe.ParamByName(QStringLiteral("proprio")).setValue(qrNcm->FieldByName(QStringLiteral("ncm_codigo")).OldValue());
  existe.Open();
  if (!existe.IsEmpty()) {
    alerta(QStringLiteral("NCM JÁ CADASTRADOR, POR FAVOR INFORME UM NCM SEM CADASTRO"));
    edCodigo->setFocus();
    return;
  }
  // Outside insert and edit there is nothing to post, so the click ends without a message.
  if (qrNcm->State() != db::DataSetState::Insert && qrNcm->State() != db::DataSetState::Edit) return;
  // Stores the trimmed code, the same text the repetition check looked for.
  qrNcm->FieldByName(QStringLiteral("ncm_codigo")).setAsString(codigo);
  qrNcm->Post();
  alerta(QStringLiteral("NCM CADASTRADO COM SUCESSO"));
  estado(true, false, false, false, true, false);
}

void TfrmDetalhencm::btCancelarClick() {
  qrNcm->Cancel();
  edCodigo->clear();
  edDescricao->clear();
  estado(true, true, true, false, false, false);
}

void TfrmDetalhencm::btExcluirClick() {
  if (ui::Mensagem(QStringLiteral("DESEJA REALMENTE EXCLUIR"), QStringLiteral("ALERTA"), ui::Ok | ui::Cancel,
                   ui::Icon::Warning, ui::Ok) != ui::Ok)
    return;
  if (qrNcm->Active() && !qrNcm->IsEmpty()) qrNcm->Delete();
  // Passing edCodigo's own state leaves the edits enabled or disabled as they were.
  estado(true, false, true, true, false, edCodigo->isEnabled());
}
