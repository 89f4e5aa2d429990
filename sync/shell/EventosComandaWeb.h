#pragma once
// The online menu's status commands that Kestrova queues in
// eventos_comandaweb, carried out by the companion: each pending row
// (EXECUTOU false; null is never touched), oldest DATA first, sends its
// command once and is marked at once in a statement of its own, whatever the
// partner answered, so a command is never sent twice. What each command got
// (the HTTP status, or why nothing was answered) goes to the SITE log area
// and to the view. A database error ends the run: the rows not yet marked
// wait for the next one.
#include <QString>

class QPlainTextEdit;
namespace db {
class Connection;
}

// ID_PEDIDO as the command's order id: a decimal integer (blanks around it
// allowed, a sign too); anything else, or one out of 64 bits, is 0.
long long IdPedidoComandaWeb(const QString& texto);

// One run over the queue; memo (optional) is the window's online-menu view.
// Answers how many rows it marked.
int ExecutarEventosComandaWeb(db::Connection& conexao, QPlainTextEdit* memo);
