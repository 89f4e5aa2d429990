/*
 * Puts a lookup button beside an edit by replacing the edit, in its box layout, with a row that
 * holds both.
 */
#include "shell/forms/BotaoBusca.h"

#include <QBoxLayout>

#include "platform/ui/db/Acao.h"

TBotaoPainel* AdicionarBotaoBusca(QWidget* edit, std::function<void()> acao) {
  QWidget* caixa = edit->parentWidget();
  auto* v = caixa ? qobject_cast<QBoxLayout*>(caixa->layout()) : nullptr;
  auto* b = new TBotaoPainel(QStringLiteral("..."), caixa);
  b->setFixedWidth(30);
  b->setFocusPolicy(Qt::NoFocus);
  if (v) {
    // Read before the removal, since indexOf would then give -1 and the row would go to the end.
    const int pos = v->indexOf(edit);
    v->removeWidget(edit);
    auto* h = new QHBoxLayout();
    h->setSpacing(2);
    h->addWidget(edit, 1);
    h->addWidget(b);
    v->insertLayout(pos, h);
  }
  QObject::connect(b, &QPushButton::clicked, b, [acao] { dbui::ExecutarAcao(acao); });
  return b;
}
