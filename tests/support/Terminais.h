#pragma once
// Several terminals at the same moment, as the program runs on each computer:
// the test program is started again once per terminal, each process running
// one disabled test (the terminal's work) with its own main connection.
//
//   // the terminal
//   TEST(TerminalX, DISABLED_Trabalhar) {
//     auto c = kvtest::IniciarTerminal();   // connects, waits for the start
//     ... prints "NUMERO <n>" lines ...
//   }
//   // the test
//   auto saidas = kvtest::RodarTerminais(database().name(), "TerminalX.DISABLED_Trabalhar",
//                                        {{{"KV_TERMINAL_ROTINA", "venda"}}, {{"KV_TERMINAL_ROTINA", "venda"}}});
//
// Every terminal waits on one start lock until all of them wait, then they
// go at once. A terminal that fails or does not end within two minutes fails
// the test.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <memory>
#include <vector>

#include "platform/db/Connection.h"

namespace kvtest {

using AmbienteTerminal = QMap<QString, QString>;

// Starts one process per environment (plus KV_TERMINAL_BANCO = banco), lets
// them go together and returns the standard output of each, in order.
std::vector<QByteArray> RodarTerminais(const QString& banco, const QString& teste,
                                       const std::vector<AmbienteTerminal>& ambientes);

// In the terminal: its main connection to the database of KV_TERMINAL_BANCO
// (installed as the program's), the session of company 1 and user 1, and the
// wait for the start. Empty when the process was not started as a terminal.
std::unique_ptr<db::Connection> IniciarTerminal();

// The numbers a terminal printed as lines "NUMERO <n>".
void ImprimirNumero(QByteArray& saida, long long numero);
std::vector<int> NumerosImpressos(const QByteArray& saida);

}  // namespace kvtest
