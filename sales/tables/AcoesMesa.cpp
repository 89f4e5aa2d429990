/*
 * Registers the table action dialogs with the form factory and holds the rules on when a table's
 * sale may still be changed. A caller obtains the state from SituacaoVendaMesa or from the map,
 * tests it with VendaMesaAberta and shows AvisarVendaMesaEncerrada on refusal. MarcarContaImpressa
 * follows a printed bill and groups its writes in one transaction.
 */
#include "sales/tables/AcoesMesa.h"

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/PreContaMesa.h"
#include "sales/tables/TfrmComissao.h"
#include "sales/tables/TfrmControleMesaPagamentoAntecipado.h"
#include "sales/tables/TfrmDescontoTotal.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosAcoesMesa() {
  RegistrarPreContas();
  RegistrarFormulario(QStringLiteral("TfrmControleMesaPagamentoAntecipado"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        // Arguments are read by position, and a missing one becomes 0, false or no
                        // host. The touch flag is at index 1 here but at index 3 in the "Novo"
                        // form below, so the two lists are not interchangeable.
                        return std::make_unique<TfrmControleMesaPagamentoAntecipado>(
                            owner, a.value(0).toInt(), a.value(1).toBool(), a.value(2).toDouble(),
                            HospedeDoArgumento(a.value(3)));
                      });
  RegistrarFormulario(QStringLiteral("TfrmControleMesaPagamentoAntecipadoNovo"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmControleMesaPagamentoAntecipadoNovo>(
                            owner, a.value(0).toInt(), a.value(1).toInt(), a.value(2).toDouble(), a.value(3).toBool(),
                            HospedeDoArgumento(a.value(4)));
                      });
  RegistrarFormulario(QStringLiteral("TfrmDescontoTotal"), [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
    return std::make_unique<TfrmDescontoTotal>(owner);
  });
  RegistrarFormulario(QStringLiteral("TfrmComissao"), [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
    return std::make_unique<TfrmComissao>(owner);
  });
}

bool VendaMesaAberta(int situacao) {
  // The test for negatives rejects the -1 that SituacaoVendaMesa gives for a missing sale. States
  // 0, 8 and 21, for example, count as open.
  return situacao >= 0 && situacao != 1 && situacao != 2 && situacao != 3 && situacao != 15;
}

int SituacaoVendaMesa(int idVenda) {
  // Starts at -1 so that a sale not found and one with a NULL state give the same answer. A row
  // with sit_001 1 and ven_015 1 is reported as 15, a value computed here and not read from the
  // column.
  int situacao = -1;
  BuscarInteiro(situacao,
                QStringLiteral("select case when sit_001 = 1 and ven_015 = 1 then 15 else coalesce(sit_001, -1) end "
                               "from venda where ven_001 = :VEN and emp_001 = :EMP"),
                ArrayDeVariant(idVenda, Projeto.iEmp));
  return situacao;
}

void AvisarVendaMesaEncerrada(int situacao) {
  ui::Aviso(situacao == 15 || situacao == 1
                ? QStringLiteral("A venda desta mesa já foi paga e a mesa aguarda liberação. A venda não pode ser "
                                 "alterada nem reaberta.")
                : QStringLiteral("A venda desta mesa não está mais em aberto (foi fechada, cancelada ou movida em outro "
                                 "terminal)."));
}

bool MarcarContaImpressa(int idVenda) {
  db::TransactionScope tx(ConexaoPrincipal());
  // Leaving here skips the commit, so neither the user nor the upload mark is written for a sale
  // that refused the bill state.
  if (!MarcarVendaConta(idVenda)) return false;
  ExecutarSQLParametros(QStringLiteral("UPDATE VENDA SET ID_USUARIO_CONTA = :USU WHERE VEN_001 = :VDA AND EMP_001 = :EMP"),
                        ArrayDeVariant(Projeto.iUsuario, idVenda, Projeto.iEmp));
  AtualizarStatusIntegracaoVenda(idVenda, false);
  tx.commit();
  return true;
}
