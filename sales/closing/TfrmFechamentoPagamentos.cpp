/*
 * Passes key presses and releases of the amount field on to the payment button area, after the
 * base form has handled them. It also fills the payment grid and keeps the confirm button off
 * while a confirm runs.
 */
#include "sales/closing/TfrmFechamentoPagamentos.h"

#include <QListWidget>
#include <QPushButton>

#include "platform/text/Format.h"
#include "platform/ui/CampoValor.h"
#include "sales/closing/AreaBotoesPagamento.h"
#include "sales/closing/ListaPagamentos.h"
#include "shell/Settings.h"

void TfrmFechamentoPagamentos::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  // ScrollBox1 is null until a form builds its button area, so it is tested before a key is passed
  // on.
  if (control && control == campoValor_ && ScrollBox1) ScrollBox1->TeclaNoValor(Key, false);
}

void TfrmFechamentoPagamentos::ControlKeyUp(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyUp(control, Key, Shift);
  if (control && control == campoValor_ && ScrollBox1) ScrollBox1->TeclaNoValor(Key, true);
}

void TfrmFechamentoPagamentos::GuardarOpcaoImprimir(VarianteFechamento variante, bool imprimir) {
  try {
    GravarOpcaoImprimir(ChaveOpcaoImprimir(variante), imprimir);
  } catch (...) {
    // The tick is a convenience; a settings file that cannot be written loses it.
  }
}

void TfrmFechamentoPagamentos::MostrarParcelas(QListWidget* grade, TListaPagamentos& lista) {
  grade->clear();
  for (const ParcelaPagamento& p : lista.Parcelas())
    grade->addItem(p.desc_formapag + QStringLiteral("  ") + txt::Format(QStringLiteral("%.2f"), {p.valor}));
}

void TfrmFechamentoPagamentos::ComBotaoDesligado(QPushButton* botao, const std::function<void()>& confirmar) {
  botao->setEnabled(false);
  // The destructor also runs when confirmar throws, so the button is switched on again during
  // unwinding; the button must therefore outlive the confirm.
  struct AoFim {
    QPushButton* b;
    ~AoFim() { b->setEnabled(true); }
  } fim{botao};
  confirmar();
}
