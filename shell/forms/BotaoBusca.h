#pragma once
// The small lookup button beside a code edit of the invoice editors: put
// right of the edit, inside the box that holds the edit and its label.
#include <QWidget>
#include <functional>

#include "shell/forms/Aparencia.h"

TBotaoPainel* AdicionarBotaoBusca(QWidget* edit, std::function<void()> acao);
