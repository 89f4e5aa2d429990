/*
 * Times an operation of the program and then the statements it sent, replayed through bare libpq,
 * and prints how the two compare. Gravar fills a Gravacao through the connection's OnStatement
 * hook, Reproduzir sends that list again over the same native handle, and Medir alternates the two
 * and takes medians. Both leave their processor time in ultimaCpu, so it has to be read before the
 * next run of either. Reproduzir needs a recording made from the same starting state, which is why
 * Medir calls preparar before every run.
 */
#include "Reproducao.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "bench/Estatistica.h"

namespace kvbench {
namespace {
// The processor time of the calling thread, in milliseconds: what the client
// itself spent, whatever the server and the disk took meanwhile.
double cpuMs() {
  // Seconds and nanoseconds are joined into one figure: 1 s and 500,000,000 ns give 1000 + 500 =
  // 1500 ms.
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
double ultimaCpu = 0;  // of the last Gravar or Reproduzir
}  // namespace

double Gravar(db::Connection& c, const std::function<void()>& operacao, Gravacao& g) {
  // Starts from an empty recording, so a Gravacao used again does not pile up the statements of
  // earlier runs.
  g = Gravacao{};
  const long long idas = c.roundTripCount();
  c.OnStatement = [&g](const db::SentStatement& s) { g.instrucoes.push_back(s); };
  QElapsedTimer t;
  const double cpu = cpuMs();
  t.start();
  try {
    operacao();
  } catch (...) {
    // The hook holds a reference to g, which may be gone once the exception leaves the caller, so
    // it is removed on this path too.
    c.OnStatement = nullptr;
    throw;
  }
  const double ms = t.nsecsElapsed() / 1e6;
  ultimaCpu = cpuMs() - cpu;
  c.OnStatement = nullptr;
  // The connection's counter runs on for its whole life; only the difference belongs to this
  // operation.
  g.idas = c.roundTripCount() - idas;
  return ms;
}

double Reproduzir(db::Connection& c, const Gravacao& g) {
  PGconn* pg = c.nativeHandle();
  std::vector<const char*> valores;
  std::vector<int> tamanhos, formatos;
  std::vector<Oid> tipos;
  QElapsedTimer t;
  const double cpu = cpuMs();
  t.start();
  for (const db::SentStatement& s : g.instrucoes) {
    PGresult* r = nullptr;
    // PQexec accepts several commands in one text, while PQexecParams takes a single one, so a
    // text without values goes through PQexec.
    if (s.values.empty()) {
      r = PQexec(pg, s.sql.constData());
    } else {
      const size_t n = s.values.size();
      valores.resize(n);
      tamanhos.resize(n);
      formatos.resize(n);
      tipos.resize(n);
      for (size_t i = 0; i < n; ++i) {
        // A null pointer is how libpq is told of an SQL NULL; an empty value keeps its pointer and
        // has length 0.
        valores[i] = s.values[i] ? s.values[i]->constData() : nullptr;
        tamanhos[i] = s.values[i] ? static_cast<int>(s.values[i]->size()) : 0;
        formatos[i] = s.formats[i];
        tipos[i] = s.types[i];
      }
      r = PQexecParams(pg, s.sql.constData(), static_cast<int>(n), tipos.data(), valores.data(), tamanhos.data(),
                       formatos.data(), 0);
    }
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) {
      // The message belongs to the result, so it is copied before PQclear frees it.
      const std::string erro = PQresultErrorMessage(r);
      PQclear(r);
      // The recording may have opened a transaction; the rollback keeps the connection from
      // staying in an aborted one.
      PQclear(PQexec(pg, "ROLLBACK"));
      throw std::runtime_error("a reprodução falhou em \"" + s.sql.left(120).toStdString() + "\": " + erro);
    }
    PQclear(r);
  }
  const double ms = t.nsecsElapsed() / 1e6;
  ultimaCpu = cpuMs() - cpu;
  return ms;
}

Medicao Medir(const char* nome, long long menor, int pares, db::Connection& c, const std::function<void()>& preparar,
              const std::function<void()>& operacao) {
  const QString antes = CargaDaMaquina();
  Gravacao g;
  preparar();
  // This also fills g, which the replay below and the first pair depend on.
  Gravar(c, operacao, g);  // warm-up: plans, caches, the prepared texts
  preparar();
  Reproduzir(c, g);
  std::vector<double> programa, reproducao, cpuPrograma, cpuReproducao;
  auto doPrograma = [&] {
    preparar();
    programa.push_back(Gravar(c, operacao, g));
    cpuPrograma.push_back(ultimaCpu);
  };
  auto daReproducao = [&] {
    preparar();
    reproducao.push_back(Reproduzir(c, g));
    cpuReproducao.push_back(ultimaCpu);
  };
  // Pair 0 runs program then replay, pair 1 replay then program. A replay that goes first uses the
  // recording of the pair before.
  for (int i = 0; i < pares; ++i) {
    if (i % 2 == 0) {
      doPrograma();
      daReproducao();
    } else {
      daReproducao();
      doPrograma();
    }
  }
  Medicao m{static_cast<long long>(g.instrucoes.size()), g.idas, Mediana(programa), Mediana(reproducao),
            Mediana(cpuPrograma), Mediana(cpuReproducao)};
  std::printf("%s\n"
              "  instruções %lld, idas ao servidor %lld, mínimo da tarefa %lld: instruções / mínimo %.2fx\n"
              "  programa %.3f ms, libpq repetindo as mesmas instruções %.3f ms: programa / libpq %.3fx"
              "  (medianas de %d pares; carga %s -> %s)\n"
              "  processador do cliente: programa %.3f ms, libpq %.3f ms\n",
              nome, m.instrucoes, m.idas, menor, static_cast<double>(m.instrucoes) / static_cast<double>(menor),
              m.msPrograma, m.msReproducao, m.msPrograma / m.msReproducao, pares, qPrintable(antes),
              qPrintable(CargaDaMaquina()), m.cpuPrograma, m.cpuReproducao);
  std::fflush(stdout);
  return m;
}

}  // namespace kvbench
