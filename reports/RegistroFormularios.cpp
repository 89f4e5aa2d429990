/*
 * Fills the form factory with one creator per report form, keyed by the form's class name as text.
 * RegistrarFormulariosRelatorios is the entry point; it registers some forms itself and calls a
 * helper for each of the other groups. Registering builds no form: a creator constructs its dialog
 * when it is invoked, with the owner and a list of loosely typed arguments. Forms that take no
 * arguments ignore the list, and the others read it by position. The names must stay in step with
 * the callers' texts, since the compiler cannot check them.
 */
#include "reports/RegistroFormularios.h"

#include "reports/forms/TfrmGraficoVendas.h"
#include "reports/forms/TfrmRelatorioABC.h"
#include "reports/forms/TfrmRelatorioCaixa.h"
#include "reports/forms/TfrmRelatorioCaixaItem.h"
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
#include "reports/forms/TfrmRelatorioVendas.h"
#include "reports/forms/TfrmTextoLivre.h"
#include "reports/forms/TfrmRelatorioAuditoria.h"
#include "reports/forms/TfrmRelatorioClientes.h"
#include "reports/forms/TfrmRelatorioPedidos.h"
#include "reports/forms/TfrmRelatorioVendasClientes.h"
#include "reports/forms/RegistroComissoes.h"
#include "reports/forms/TfrmRelatorioEstoque.h"
#include "reports/forms/TfrmRelatorioEstoqueMinimo.h"
#include "reports/forms/TfrmRelatorioInventario.h"
#include "reports/forms/TfrmRelatorioListagemPagamentos.h"
#include "reports/forms/TfrmRelatorioProdutosCancelados.h"
#include "reports/forms/TfrmRelatorioRecebimentosFiado.h"
#include "reports/forms/TfrmRelatorioSangriaSuprimento.h"
#include "shell/forms/FormFactory.h"

namespace {

// Registers a form that needs nothing but its owner. F must derive from QDialog and be
// constructible from a QWidget pointer. The name is passed apart from the type, so nothing ties
// the two together: a misspelt name still compiles and the form is then registered under that
// spelling.
template <typename F>
void registrarSimples(const char* classe) {
  // The name is turned into a QString here, before the creator is ever run, and the lambda
  // captures nothing, so the caller's character pointer is not kept by it. The declared return
  // type turns the unique_ptr to F into one to QDialog, and ownership of the new dialog passes to
  // whoever invoked the creator.
  RegistrarFormulario(QString::fromLatin1(classe), [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
    return std::make_unique<F>(owner);
  });
}

// The customer reports, the items launched and the audit family.
void RegistrarFormulariosClientesAuditoria() {
  // Here and below the type and the text are the same word written twice; when a class is renamed,
  // both have to change.
  registrarSimples<TfrmRelatorioMovimentoContaCliente>("TfrmRelatorioMovimentoContaCliente");
  registrarSimples<TfrmRelatorioAniversariantes>("TfrmRelatorioAniversariantes");
  registrarSimples<TfrmRelatorioVendasClientes>("TfrmRelatorioVendasClientes");
  registrarSimples<TfrmRelatorioPedidos>("TfrmRelatorioPedidos");
  registrarSimples<TfrmRelatorioCancelamentosVenda>("TfrmRelatorioCancelamentosVenda");
  registrarSimples<TfrmRelatorioCancelamentosItem>("TfrmRelatorioCancelamentosItem");
  registrarSimples<TfrmRelatorioHistoricoTransfMesas>("TfrmRelatorioHistoricoTransfMesas");
  registrarSimples<TfrmRelatorioHistoricoTransfItem>("TfrmRelatorioHistoricoTransfItem");
  registrarSimples<TfrmRelatorioDescontos>("TfrmRelatorioDescontos");
  registrarSimples<TfrmRelatorioScripts>("TfrmRelatorioScripts");
}

// The cash movement reports: withdrawals or supplies (the kind as the first
// argument: 0 withdrawals, 1 supplies), totals per kind, receipts on account.
void RegistrarFormulariosMovimentosCaixa() {
  // Written out instead of using registrarSimples, because this constructor takes a second value
  // besides the owner.
  RegistrarFormulario(QStringLiteral("TfrmRelatorioSangriaSuprimento"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        // value(0) gives an empty QVariant when the list is too short, and toInt
                        // turns that into 0. Only the number of toSuprimento selects supplies; a
                        // missing argument, a text that is no number or an unknown kind such as 7
                        // falls back to toSangria, so the form never receives a value outside
                        // these two.
                        const TTipoOperacao tipo = a.value(0).toInt() == toSuprimento ? toSuprimento : toSangria;
                        return std::make_unique<TfrmRelatorioSangriaSuprimento>(owner, tipo);
                      });
  registrarSimples<TfrmRelatorioListagemPagamentos>("TfrmRelatorioListagemPagamentos");
  registrarSimples<TfrmRelatorioRecebimentosFiado>("TfrmRelatorioRecebimentosFiado");
}

// The stock reports: the listings form takes the listing's index as its first argument.
void RegistrarFormulariosEstoque() {
  RegistrarFormulario(QStringLiteral("TfrmRelatorioEstoque"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        // The index goes to the form as it comes, with no range check here: an
                        // empty list gives 0, and {3} gives 3.
                        return std::make_unique<TfrmRelatorioEstoque>(owner, a.value(0).toInt());
                      });
  registrarSimples<TfrmRelatorioInventario>("TfrmRelatorioInventario");
  registrarSimples<TfrmRelatorioEstoqueMinimo>("TfrmRelatorioEstoqueMinimo");
  registrarSimples<TfrmRelatorioProdutosCancelados>("TfrmRelatorioProdutosCancelados");
}

}  // namespace

// Has to run before a report is opened by name. The class names registered in this file are all
// different, so the order of the calls does not decide which creator a name gets.
void RegistrarFormulariosRelatorios() {
  RegistrarFormulario(QStringLiteral("TfrmRelatorioCaixa"), [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
    return std::make_unique<TfrmRelatorioCaixa>(owner);
  });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioCaixaItem"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioCaixaItem>(owner);
                      });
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
  // The one form in this file that reads two arguments, so callers must keep their order.
  RegistrarFormulario(QStringLiteral("TfrmItensVendaHist"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // The first is read as a whole number and the second as a double: {125,
                        // 37.5} gives 125 and 37.5. A missing one becomes 0, so {125} gives 125
                        // and 0.0, and an empty list still opens the form with two zeros instead
                        // of failing.
                        return std::make_unique<TfrmItensVendaHist>(owner, args.value(0).toInt(), args.value(1).toDouble());
                      });
  RegistrarFormulario(QStringLiteral("TfrmRelatorioEncomendas"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioEncomendas>(owner);
                      });
  RegistrarFormulario(QStringLiteral("TfrmGraficoVendas"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // A number arriving as text is converted too: "2" gives 2, while a text
                        // that is not a number gives 0, the same as no argument at all.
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
  // The selector, opened by the menu on the position it passes.
  RegistrarFormulario(QStringLiteral("TfrmRelatorioVendas"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // Without an argument the position is 0, so the form cannot tell a caller
                        // that passed 0 from one that passed nothing.
                        return std::make_unique<TfrmRelatorioVendas>(owner, args.value(0).toInt());
                      });
  // The helpers live in the unnamed namespace and are reached only from here; a new group that is
  // not called at this point would leave its forms unregistered.
  RegistrarFormulariosClientesAuditoria();
  RegistrarFormulariosMovimentosCaixa();
  RegistrarFormulariosEstoque();
  RegistrarFormulariosComissoes();
  RegistrarFormulario(QStringLiteral("TfrmRelatorioHistoricoEstoque"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioHistoricoEstoque>(owner);
                      });
  // A form added to this list also needs its header included above, since make_unique requires the
  // complete class.
  RegistrarFormulario(QStringLiteral("TfrmRelatorioProdutosVendidos"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmRelatorioProdutosVendidos>(owner);
                      });
}
