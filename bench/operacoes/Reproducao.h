#pragma once
// What an operation of the program costs next to the same statements sent by
// bare libpq: the operation runs with its statements recorded on the
// connection (texts, values, types), then the recording is replayed with
// PQexec / PQexecParams on the same connection from the same starting state.
// The program's time over the replay's is what the layers above libpq add;
// its statements over the fewest the work needs is what it could still save.
#include <functional>
#include <vector>

#include "platform/db/Connection.h"

namespace kvbench {

struct Gravacao {
  std::vector<db::SentStatement> instrucoes;
  long long idas = 0;  // round trips of the program itself
};

// Runs `operacao` with its statements recorded; returns its milliseconds.
double Gravar(db::Connection& c, const std::function<void()>& operacao, Gravacao& g);
// Sends the recorded statements again through bare libpq; returns its
// milliseconds. A statement the server refuses raises: the replay must do the
// work the program did.
double Reproduzir(db::Connection& c, const Gravacao& g);

// Pairs of (program, replay), each from the state `preparar` leaves (not
// timed), the order swapped on every pair so the machine's load falls on
// both alike; prints statements, round trips, the fewest statements the work
// needs and both ratios (medians), with the machine's load, and the client's
// processor time of each.
// Also the client's own processor time (medians), which the server's and
// the disk's waits do not blur.
struct Medicao {
  long long instrucoes = 0, idas = 0;
  double msPrograma = 0, msReproducao = 0;
  double cpuPrograma = 0, cpuReproducao = 0;
};
Medicao Medir(const char* nome, long long menor, int pares, db::Connection& c, const std::function<void()>& preparar,
              const std::function<void()>& operacao);

}  // namespace kvbench
