/*
 * Fills the form factory with creators for the table and sale dialogs, each stored under a class
 * name so that a dialog can be opened by name with an owner and a QVariantList. A creator reads
 * the list by position, converts each value to the type the constructor takes and returns the new
 * dialog in a unique_ptr, so ownership passes to whoever asked for it. Nothing is built during
 * registration; the constructors run only when a creator is called. The two helper templates cover
 * the dialogs that take no argument or one integer, and the others spell out their own unpacking.
 */
#include "sales/tables/RegistroFormularios.h"

#include "sales/tables/AcoesMesa.h"
#include "sales/tables/RegistroMovimentacao.h"
#include "sales/tables/TfrmAtalhos.h"
#include "sales/tables/TfrmControleDevolucao.h"
#include "sales/tables/TfrmControleMesaItensAcoes.h"
#include "sales/tables/TfrmControleMesaRenomear.h"
#include "sales/tables/TfrmMesa.h"
#include "sales/tables/TfrmMontaComandaProdutos.h"
#include "sales/tables/TfrmMontarItensMesa.h"
#include "sales/tables/TfrmPDVCliente.h"
#include "sales/tables/TfrmPacoteNovo.h"
#include "sales/tables/TfrmSelecionaDesconto.h"
#include "sales/tables/TfrmVendaSelecaoPreco.h"
#include "sales/tables/TfrmVendaSelecaoVendedor.h"
#include "sales/tables/TfrmVendaTouch.h"
#include "sales/tables/TfrmVendaTouchAbertura.h"
#include "sales/tables/TfrmVendabalcaotouchbalanca.h"
#include "shell/forms/FormFactory.h"

namespace {

// A dialog created with its owner only.
template <typename F>
CriadorFormulario semArgumentos() {
  // The argument list is ignored, so values passed to such a dialog are dropped without an error.
  // F must derive from QDialog and accept a QWidget* owner, or the template does not compile.
  return [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> { return std::make_unique<F>(owner); };
}

// A dialog of one record: the first argument is its id (a product, a sale).
template <typename F>
CriadorFormulario doRegistro() {
  // QVariantList::value returns an invalid QVariant past the end and toInt turns that into 0, so
  // an empty list opens the dialog with id 0 instead of failing. A text "12" arrives as 12, a text
  // "abc" as 0.
  return [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
    return std::make_unique<F>(owner, args.value(0).toInt());
  };
}

}  // namespace

void RegistrarFormulariosMesas() {
  RegistrarFormulariosAcoesMesa();
  RegistrarFormulariosMovimentacao();
  // The name is a plain string that the compiler does not tie to the class: renaming the class
  // leaves it unchanged, and callers that open the dialog by name depend on the exact spelling.
  RegistrarFormulario(QStringLiteral("TfrmMesa"), semArgumentos<TfrmMesa>());
  RegistrarFormulario(QStringLiteral("TfrmVendaTouch"), semArgumentos<TfrmVendaTouch>());
  // (sender, b_exige_senha_garcom, b_exige_couvert, modo_tela, campo_permissao_usuario)
  RegistrarFormulario(QStringLiteral("TfrmVendaTouchAbertura"),
                      [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                        // Positions count from 0 after the sender, which travels as the owner and
                        // is not in the list. With {true, false, 2} the flags are true and false,
                        // the mode is 2 and the missing fourth value becomes an empty string.
                        return std::make_unique<TfrmVendaTouchAbertura>(owner, a.value(0).toBool(), a.value(1).toBool(),
                                                                        a.value(2).toInt(), a.value(3).toString());
                      });
  // The package wizard: no owner; inputs and answer as properties.
  RegistrarFormulario(QStringLiteral("TfrmPacoteNovo"), semArgumentos<TfrmPacoteNovo>());
  // The delivery item picker: IdVendaPedido set before, no owner.
  RegistrarFormulario(QStringLiteral("TfrmMontaComandaProdutos"), semArgumentos<TfrmMontaComandaProdutos>());
  // (sender, ArgumentosMontarItensMesa::Argumentos())
  RegistrarFormulario(QStringLiteral("TfrmMontarItensMesa"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // The whole list is handed over, so the positions are known only to
                        // ArgumentosMontarItensMesa; a new argument is added there and not here.
                        return std::make_unique<TfrmMontarItensMesa>(owner,
                                                                     ArgumentosMontarItensMesa::DeArgumentos(args));
                      });
  // (sender, id_venda)
  RegistrarFormulario(QStringLiteral("TfrmControleMesaRenomear"), doRegistro<TfrmControleMesaRenomear>());
  // (sender, id_venda, id_usuario, modoTela, ModoTouch, ModoTemporario)
  RegistrarFormulario(QStringLiteral("TfrmControleMesaItensAcoes"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // The first three values are all integers, so a caller that swaps them
                        // gets no error. A short list {15, 3} gives sale 15, user 3, mode 0 and
                        // both flags false.
                        return std::make_unique<TfrmControleMesaItensAcoes>(
                            owner, args.value(0).toInt(), args.value(1).toInt(), args.value(2).toInt(),
                            args.value(3).toBool(), args.value(4).toBool());
                      });
  RegistrarFormulario(QStringLiteral("TfrmVendabalcaotouchbalanca"), doRegistro<TfrmVendabalcaotouchbalanca>());
  RegistrarFormulario(QStringLiteral("TfrmVendaSelecaoPreco"), doRegistro<TfrmVendaSelecaoPreco>());
  RegistrarFormulario(QStringLiteral("TfrmVendaSelecaoVendedor"), semArgumentos<TfrmVendaSelecaoVendedor>());
  RegistrarFormulario(QStringLiteral("TfrmSelecionaDesconto"), semArgumentos<TfrmSelecionaDesconto>());
  RegistrarFormulario(QStringLiteral("TfrmAtalhos"), semArgumentos<TfrmAtalhos>());
  // (sender, idcliente, cpfcliente, nomecliente)
  RegistrarFormulario(QStringLiteral("TfrmPDVCliente"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // The second value stays text, so a number such as "01234567890" keeps its
                        // leading zero, provided the caller passes it as a string.
                        return std::make_unique<TfrmPDVCliente>(owner, args.value(0).toInt(), args.value(1).toString(),
                                                                args.value(2).toString());
                      });
  // Returns: (sender, modo_devolucao_pdv), (sender, id_usuario_dev, id_venda), (sender, valor_dev, id_cliente)
  RegistrarFormulario(QStringLiteral("TfrmControleDevolucaoConsultaVenda"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmControleDevolucaoConsultaVenda>(owner, args.value(0).toBool());
                      });
  RegistrarFormulario(QStringLiteral("TfrmControleDevolucaoDevolucaoItens"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // The user comes before the sale here, the reverse of
                        // TfrmControleMesaItensAcoes; both are integers, so a swapped pair
                        // compiles and runs.
                        return std::make_unique<TfrmControleDevolucaoDevolucaoItens>(owner, args.value(0).toInt(),
                                                                                     args.value(1).toInt());
                      });
  RegistrarFormulario(QStringLiteral("TfrmControleDevolucaoFechamento"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // The amount should arrive as a number: a string is read with a decimal
                        // point whatever the locale, so "12.5" gives 12.5 but "12,5" gives 0.
                        return std::make_unique<TfrmControleDevolucaoFechamento>(owner, args.value(0).toDouble(),
                                                                                 args.value(1).toInt());
                      });
}
