/*
 * Moves a sale from its table to another one whose number the user types. The constructor checks
 * the right to move before it builds any widget, then fills the labels from the sale.
 * btConfirmaClick checks the typed number, asks, and leaves the move to MoverVendaMesa. A
 * successful move puts the new table's id in id_mesa_destino and sets Tag to 1; a refusal leaves
 * both untouched and the dialog open.
 */
#include "sales/tables/TfrmControleMesaJuntarTransferir.h"

#include <QFormLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "sales/tables/MovimentacaoMesas.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

// The user holds the move right (the administrator holds every right).
bool PodeTransferirMesa(int idUsuario, QString* nome) {
  // A user id without a row gives false and leaves nome as it was. Otherwise the name is filled in
  // even when the right is missing, so the caller can name the refused user. A null flag counts as
  // no, and the administrator check then decides.
  auto q = AbrirConsulta(QStringLiteral("select usu_002, coalesce(b_transferencia_mesa, false) as pode from usuarios"
                                        " where usu_001 = :USU"),
                         ArrayDeVariant(idUsuario));
  if (q->IsEmpty()) return false;
  if (nome) *nome = q->FieldByName(QStringLiteral("usu_002")).AsString();
  return q->FieldByName(QStringLiteral("pode")).AsBoolean() ||
         UsuarioAdministrador(idUsuario, q->FieldByName(QStringLiteral("usu_002")).AsString());
}

}  // namespace

TfrmControleMesaJuntarTransferir::TfrmControleMesaJuntarTransferir(QWidget* sender, int id_venda, int nro_mesa,
                                                                   int modo_tela, int id_usuario_tranferencia)
    : TfrmDialogoVenda(sender),
      FIdVenda(id_venda),
      FNroMesa(nro_mesa),
      FModoTela(modo_tela),
      FIdUsuarioTransferencia(id_usuario_tranferencia) {
  setCaption(QStringLiteral("Controle de mesa - Mover"));
  setTitulo(QStringLiteral("Transferir Mesa"));
  resize(420, 240);

  // A positive id is checked in place of the session user. If it has no row, nome stays empty and
  // the message falls back to Projeto.sUsuario.
  if (id_usuario_tranferencia > 0) {
    // Whoever the caller identified must hold the right, not merely exist.
    QString nome;
    if (!PodeTransferirMesa(id_usuario_tranferencia, &nome)) {
      ui::Aviso(QStringLiteral("Acesso negado para o usuário %1!").arg(nome.isEmpty() ? Projeto.sUsuario : nome));
      ui::Abort();
    }
  } else {
    VerificaPermissaoAcesso(PodeTransferirMesa(Projeto.iUsuario, nullptr));
  }

  auto* dados = new QFormLayout(PnlDados);
  dados->setContentsMargins(12, 8, 12, 8);
  lbMesaAtual = new QLabel(PnlDados);
  lbValor = new QLabel(PnlDados);
  edMesaDestino = new QLineEdit(PnlDados);
  edMesaDestino->setObjectName(QStringLiteral("edMesaDestino"));
  dados->addRow(QStringLiteral("Mesa atual"), lbMesaAtual);
  dados->addRow(QStringLiteral("Valor"), lbValor);
  dados->addRow(QStringLiteral("Mesa destino"), edMesaDestino);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });

  // The left join keeps the sale even if its ven_025 matches no table, so its value can still be
  // shown. The number in the label comes from nro_mesa, not from this row.
  auto q = AbrirConsulta(QStringLiteral("select m.mes_003, m.mes_001, v.ven_001, m.mes_002, coalesce(v.ven_009, 0) as ven_009"
                                        " from venda v left join mesa m on m.mes_001 = v.ven_025 and m.emp_001 = v.emp_001"
                                        " where v.ven_001 = :VEN and v.emp_001 = :EMP"),
                         ArrayDeVariant(id_venda, Projeto.iEmp));
  lbMesaAtual->setText(QString::number(nro_mesa) + QLatin1Char(' ') + q->FieldByName(QStringLiteral("mes_002")).AsString());
  lbValor->setText(txt::Format(QStringLiteral("R$ %.2f"), {q->FieldByName(QStringLiteral("ven_009")).AsFloat()}));
}

void TfrmControleMesaJuntarTransferir::FormShow() {
  // The base runs first, so the focus set here is applied last.
  TfrmDialogoVenda::FormShow();
  edMesaDestino->setFocus();
}

bool TfrmControleMesaJuntarTransferir::EnterConfirma(QWidget* foco) const { return foco == edMesaDestino; }

void TfrmControleMesaJuntarTransferir::btConfirmaClick() {
  const QString digitado = edMesaDestino->text().trimmed();
  if (digitado.isEmpty()) {
    ui::Aviso(QStringLiteral("Selecione a mesa de destino!"));
    edMesaDestino->setFocus();
    return;
  }
  bool numero = false;
  const int destino = digitado.toInt(&numero);
  // The parse result is tested first, so text such as 12a never reaches MesaLivreParaMover. Typing
  // 07 looks up table 7, while the question below still shows 07.
  if (!numero || MesaLivreParaMover(destino, FNroMesa) == 0) {
    ui::Aviso(QStringLiteral("Mesa inexistente ou não liberada para transferência, verifique..."));
    edMesaDestino->setFocus();
    return;
  }
  if (!ui::Pergunta(QStringLiteral("Deseja mesmo transferir a venda da mesa ") + QString::number(FNroMesa) +
                    QStringLiteral(" para a mesa ") + digitado + QStringLiteral("?")))
    return;
  // Receives the destination table's id, as opposed to its typed number, and is passed on only
  // once the move is done.
  int idMesa = 0;
  const ResultadoMovimentacao r = MoverVendaMesa({.idVenda = FIdVenda, .nroMesaAtual = FNroMesa, .nroMesaDestino = destino},
                                                 &idMesa);
  if (!r.feito) {
    ui::Aviso(r.recusa);
    return;
  }
  ConcluirMovimentacao(r);
  ui::Informacao(QStringLiteral("Venda transferida com sucesso!"));
  id_mesa_destino = idMesa;
  Tag = 1;
  Close();
}
