#include "reports/RegistroFormularios.h"

#include "reports/forms/TfrmGraficoVendas.h"
#include "reports/forms/TfrmRelatorioABC.h"
#include "reports/forms/TfrmRelatorioABCPagamentos.h"
#include "reports/forms/TfrmRelatorioEntregador.h"
#include "reports/forms/TfrmRelatorioEntregasPorEntregador.h"
#include "reports/forms/TfrmItensVendaHist.h"
#include "reports/forms/TfrmRelatorioEncomendas.h"
#include "reports/forms/TfrmRelatorioHistoricoEstoque.h"
#include "reports/forms/TfrmRelatorioHistoricoVendasCliente.h"
#include "reports/forms/TfrmRelatorioProdutosVendidos.h"
#include "reports/forms/TfrmRelatorioVendasAnual.h"
#include "reports/forms/TfrmRelatorioVendasDiaria.h"
#include "reports/forms/TfrmTextoLivre.h"
#include "shell/forms/FormFactory.h"

void RegistrarFormulariosRelatorios() {
  RegistrarFormulario(QStringLiteral("TfrmRelatorioEntregasPorEntregador"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioEntregasPorEntregador>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioEntregador"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioEntregador>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioHistoricoVendasCliente"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioHistoricoVendasCliente>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmTextoLivre"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmTextoLivre>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmItensVendaHist"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmItensVendaHist>(owner, args.value(0).toInt(), args.value(1).toDouble());
                      });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioEncomendas"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioEncomendas>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmGraficoVendas"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmGraficoVendas>(owner, args.value(0).toInt());
                      });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioVendasDiaria"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioVendasDiaria>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioVendasAnual"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioVendasAnual>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioABC"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioABC>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioABCPagamentos"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioABCPagamentos>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioHistoricoEstoque"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioHistoricoEstoque>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioProdutosVendidos"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioProdutosVendidos>(owner);
                      });
}
