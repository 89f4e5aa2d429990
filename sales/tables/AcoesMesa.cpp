#include "sales/tables/AcoesMesa.h"

#include "platform/db/Connection.h"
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

void MarcarContaImpressa(int idVenda) {
  db::TransactionScope tx(ConexaoPrincipal());
  MarcarVendaConta(idVenda);
  ExecutarSQLParametros(QStringLiteral("UPDATE VENDA SET ID_USUARIO_CONTA = :USU WHERE VEN_001 = :VDA AND EMP_001 = :EMP"),
                        ArrayDeVariant(Projeto.iUsuario, idVenda, Projeto.iEmp));
  AtualizarStatusIntegracaoVenda(idVenda, false);
  tx.commit();
}
