/*
 * Sets, revokes or restores the charge of one sale and stores the result in the database. The
 * caller's fields must be set before the dialog is shown, since FormShow copies them to the
 * screen. Recalcular derives the charge from the typed total, and the three actions pass their
 * outcome to Gravar, which does the writing. After a write they set Tag to 1 and close, while a
 * refused action leaves the dialog open.
 */
#include "sales/tables/TfrmComissao.h"

#include <QFormLayout>
#include <cmath>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "sales/tables/TotaisMesa.h"
#include "shell/Comissao.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

const QString kSemDireitoRevogar = QStringLiteral("Usuário NÃO tem permissão para revogar a comissão, verifique!");

}  // namespace

TfrmComissao::TfrmComissao(QWidget* owner) : TfrmDialogoVenda(owner) {
  setCaption(QStringLiteral("Gerenciar Comissão"));
  setTitulo(QStringLiteral("Comissão"));
  resize(440, 240);
  auto* dados = new QFormLayout(PnlDados);
  dados->setContentsMargins(12, 8, 12, 8);
  edTotal = new TCampoValor(PnlDados, 0, txt::kMaiorValor);
  edTotal->setObjectName(QStringLiteral("edTotal"));
  edComissao = new TCampoValor(PnlDados, -txt::kMaiorValor, txt::kMaiorValor);
  edComissao->setObjectName(QStringLiteral("edComissao"));
  edComissao->setReadOnly(true);
  dados->addRow(QStringLiteral("Total:"), edTotal);
  dados->addRow(QStringLiteral("Comissão: "), edComissao);
  btAlterar = adicionarBotao(QStringLiteral("Alterar"), [this] { btAlterarClick(); });
  btRevogar = adicionarBotao(QStringLiteral("Revogar"), [this] { btRevogarClick(); });
  btRestaurar = adicionarBotao(QStringLiteral("Restaurar"), [this] { btRestaurarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  // Recalculates when the total loses the focus, through the same executar wrapper as the Enter
  // key.
  connect(edTotal, &QLineEdit::editingFinished, this, [this] { executar([this] { edTotalExit(); }); });
}

void TfrmComissao::FormShow() {
  TfrmDialogoVenda::FormShow();
  // The charge shown at first is the caller's and not a computed one; it changes once Recalcular
  // runs.
  edTotal->setValue(FTotal);
  edComissao->setValue(FComissao);
  edTotal->setFocus();
}

bool TfrmComissao::Recalcular() {
  const double total = edTotal->ValorConfirmado();
  // The charge field keeps its previous value in this case, unlike the one below, which sets it to
  // 0.
  if (std::isnan(total)) return false;  // not an amount: the field said so
  // An equal total is refused too: 100.00 typed over 100.00 leaves no charge.
  if (!(total > FTotalSemComissao)) {
    edComissao->setValue(0);
    return false;
  }
  // Rounding to cents drops the binary residue of the subtraction: 107.50 over 100.00 gives 7.50.
  edComissao->setValue(txt::ArredondarMoeda(total - FTotalSemComissao));
  edTotal->setValue(total);
  return true;
}

void TfrmComissao::edTotalExit() { Recalcular(); }

void TfrmComissao::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && ControleAtivo() == edTotal) {
    // Zeroing Key marks the key as handled, and the return keeps the base class from acting on
    // Enter as well.
    Key = 0;
    executar([this] { Recalcular(); });
    return;
  }
  TfrmDialogoVenda::FormKeyDown(Key, Shift);
}

// Here tipoHistorico is 1 for a hand change, 0 for a revocation and negative for no history row.
// The update and the insert share one transaction, so the sale and its history change together.
void TfrmComissao::Gravar(bool alterou, double valor, bool revogou, double percentual, int tipoHistorico) {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  // The values follow the order in which the parameters appear in the SQL; a column added to one
  // must be added at the same place in the other.
  ExecutarSQLParametros(c,
                        QStringLiteral("update venda set alterou_comissao = :ALT, valor_comissao = :VLR,"
                                       " revogou_comissao = :REV, perc_comissao = :PERC"
                                       " where ven_001 = :VEN and emp_001 = :EMP"),
                        ArrayDeVariant(alterou, valor, revogou, percentual, FIdVenda, Projeto.iEmp));
  if (tipoHistorico >= 0)
    ExecutarSQLParametros(c,
                          QStringLiteral("insert into historico_comissao (data, usuario, observacao, valor_comissao,"
                                         " tipo, id_venda) values (:DATA, :USU, '', :VLR, :TIPO, :VEN)"),
                          ArrayDeVariant(app::agora(), Projeto.iUsuario, valor, tipoHistorico, FIdVenda));
  tx.commit();
}

void TfrmComissao::btAlterarClick() {
  // Recalculated here as well, so the amount written comes from the total now in the field. A
  // total that is invalid or not above the base stops the action.
  if (!Recalcular()) return;
  const double comissao = edComissao->Value();
  if (comissao < 0) {
    ui::Aviso(QStringLiteral("Comissão não pode ser negativa, verifique..."));
    edTotal->setFocus();
    return;
  }
  // Compared in cents: the typed charge and the maximum both come from amounts in cents.
  if (txt::ArredondarMoeda(comissao) > txt::ArredondarMoeda(FVlrComissaoMaxima)) {
    ui::Aviso(txt::Format(QStringLiteral("O valor da comissão não pode exceder %.2f, verifique..."), {FVlrComissaoMaxima}));
    edTotal->setFocus();
    return;
  }
  if (!ui::Pergunta(txt::Format(QStringLiteral("Deseja utilizar o valor R$ %.2f de comissão?"), {comissao}))) return;
  // The rate is stored as a percentage of the total without the charge: 7.50 over 100.00 gives
  // 7.5. The guard avoids dividing by zero when that total is 0.
  const double percentual = FTotalSemComissao > 0 ? comissao / FTotalSemComissao * 100.0 : 0.0;
  Gravar(true, comissao, false, percentual, 1);
  Tag = 1;
  Close();
}

void TfrmComissao::btRevogarClick() {
  if (!VerificaPermissao(QStringLiteral("b_revogar_comissao"))) {
    ui::Aviso(kSemDireitoRevogar);
    return;
  }
  // Clears the charge and its rate, sets the revoked mark and records history type 0.
  Gravar(false, 0, true, 0, 0);
  Tag = 1;
  Close();
}

void TfrmComissao::btRestaurarClick() {
  db::Connection& c = ConexaoPrincipal();
  // The permission is checked only if the sale is marked as revoked; otherwise the first test ends
  // the condition.
  if (VendaRevogouComissao(c, FIdVenda) && !VerificaPermissao(QStringLiteral("b_revogar_comissao"))) {
    ui::Aviso(kSemDireitoRevogar);
    return;
  }
  // The amount is computed again from the database, not taken from FVlrComissaoMaxima. Both marks
  // are cleared, the rate is written as 10, and -1 skips the history row.
  Gravar(false, txt::ArredondarMoeda(ComissaoMaximaMesa(c, FIdVenda)), false, 10, -1);
  Tag = 1;
  Close();
}

// Leaves through the base class without writing to the sale.
void TfrmComissao::btCancelarClick() { btCancelaClick(); }
