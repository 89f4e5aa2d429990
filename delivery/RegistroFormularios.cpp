/*
 * Ties each dialog's class name to a function that builds it from an owner widget and a loose
 * argument list. Dialogs that need only the owner share one template; the others have a lambda
 * that unpacks its arguments by position. Registering builds no dialog: a creator runs when that
 * name is asked for and hands over ownership through the unique_ptr. Registration therefore has to
 * come before the first request for one of these names.
 */
#include "delivery/RegistroFormularios.h"

#include <stdexcept>

#include "delivery/EnderecosDelivery.h"
#include "delivery/TfrmAgendamentoDelivery.h"
#include "delivery/TfrmAlterarCliente.h"
#include "delivery/TfrmControleDelivery.h"
#include "delivery/TfrmControleDeliveryFechamento.h"
#include "delivery/TfrmControleDeliveryFinaliza.h"
#include "delivery/TfrmControleDeliverySelecaoEntregador.h"
#include "delivery/TfrmControleDeliveryVendaAnterior.h"
#include "delivery/TfrmDeliveryFinalizarEmLote.h"
#include "delivery/TfrmItensVenda.h"
#include "delivery/TfrmLigacaoIfood.h"
#include "delivery/TfrmPainel.h"
#include "shell/forms/FormFactory.h"

namespace {

// A form made with its owner only.
template <typename F>
CriadorFormulario soDono() {
  // Ignores the argument list, so arguments passed for such a form are dropped silently. The
  // return type is spelled out because make_unique<F> gives a unique_ptr to F, not to QDialog.
  return [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> { return std::make_unique<F>(owner); };
}

}  // namespace

void RegistrarFormulariosDelivery() {
  // The name has to match the text callers ask for; the compiler checks the class but not the
  // string.
  RegistrarFormulario(QStringLiteral("TfrmControleDelivery"), soDono<TfrmControleDelivery>());
  RegistrarFormulario(QStringLiteral("TfrmAlterarCliente"), soDono<TfrmAlterarCliente>());
  RegistrarFormulario(QStringLiteral("TfrmLigacaoIfood"), soDono<TfrmLigacaoIfood>());
  // The call panel: shown without waiting by the main menu's "Painel de Senha".
  RegistrarFormulario(QStringLiteral("TfrmPainel"), soDono<TfrmPainel>());
  RegistrarFormulario(QStringLiteral("TfrmSelecionaEndereco"), soDono<TfrmSelecionaEndereco>());
  RegistrarFormulario(QStringLiteral("TfrmConsBairro"), soDono<TfrmConsBairro>());
  RegistrarFormulario(QStringLiteral("TfrmClienteEnderecos"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // value(i) gives an invalid variant past the end of the list, so a missing
                        // argument becomes 0 or an empty string instead of failing.
                        return std::make_unique<TfrmClienteEnderecos>(owner, args.value(0).toInt(),
                                                                      args.value(1).toString());
                      });
  // (sender, id_venda, id_cliente, tipo_venda, visualizar_somente, pModoNome)
  RegistrarFormulario(QStringLiteral("TfrmItensVenda"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // The sender travels as the owner, so positions start at id_venda: (57,
                        // 12, "D", false, true) opens sale 57 for customer 12 in name mode. Flags
                        // left out read as false.
                        return std::make_unique<TfrmItensVenda>(owner, args.value(0).toInt(), args.value(1).toInt(),
                                                                args.value(2).toString(), args.value(3).toBool(),
                                                                args.value(4).toBool());
                      });
  // Owned by the entry form whose order record it edits.
  RegistrarFormulario(QStringLiteral("TfrmAgendamentoDelivery"),
                      [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                        // The cast gives null for a null owner as well as for another kind of
                        // form; throwing stops the dialog before it binds to an order that does
                        // not exist. The dialog keeps a reference to the order, so the entry form
                        // has to outlive it.
                        auto* entrada = qobject_cast<TfrmItensVenda*>(owner);
                        if (!entrada) throw std::invalid_argument("TfrmAgendamentoDelivery: sem pedido de delivery aberto");
                        return std::make_unique<TfrmAgendamentoDelivery>(owner, entrada->Pedido());
                      });
  // (sender, id_venda, concluir_venda)
  RegistrarFormulario(QStringLiteral("TfrmControleDeliveryFechamento"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmControleDeliveryFechamento>(owner, args.value(0).toInt(),
                                                                                args.value(1).toBool());
                      });
  // (sender, id_venda): the sale ids joined by ","
  RegistrarFormulario(QStringLiteral("TfrmControleDeliverySelecaoEntregador"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        // Has to stay text: with several sales, such as "101,102", toInt would
                        // fail and give 0.
                        return std::make_unique<TfrmControleDeliverySelecaoEntregador>(owner, args.value(0).toString());
                      });
  // (sender, id_venda)
  RegistrarFormulario(QStringLiteral("TfrmControleDeliveryFinaliza"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmControleDeliveryFinaliza>(owner, args.value(0).toInt());
                      });
  RegistrarFormulario(QStringLiteral("TfrmDeliveryFinalizarEmLote"), soDono<TfrmDeliveryFinalizarEmLote>());
  // (sender, id_cliente, id_venda_atual)
  RegistrarFormulario(QStringLiteral("TfrmControleDeliveryVendaAnterior"),
                      [](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                        return std::make_unique<TfrmControleDeliveryVendaAnterior>(owner, args.value(0).toInt(),
                                                                                   args.value(1).toInt());
                      });
}
