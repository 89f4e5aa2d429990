#pragma once
// Long network work of the companion off the window's thread.
//
// ExecutarEmSegundoPlano runs the work on a thread of its own and waits for it
// in a local event loop, so the window paints, its tray icon answers and its
// timers tick while an upload lasts; jobs those timers post wait in the
// window's runner until the current one ends, as during the pg_dump wait. The
// answer (or what the work raised) comes back on the calling thread.
//
// The work touches no widget and never the data module's connection: it gets
// plain values, and anything for the database or a log view is handed back in
// its answer.
#include <exception>
#include <functional>
#include <optional>

// The waiting part: runs `trabalho` on a new thread and serves the caller's
// event loop until it has ended (without one, simply waits).
void EsperarTrabalhoEmSegundoPlano(const std::function<void()>& trabalho);

template <class R>
R ExecutarEmSegundoPlano(const std::function<R()>& trabalho) {
  std::optional<R> resultado;
  std::exception_ptr erro;
  EsperarTrabalhoEmSegundoPlano([&] {
    try {
      resultado.emplace(trabalho());
    } catch (...) {
      erro = std::current_exception();
    }
  });
  if (erro) std::rethrow_exception(erro);
  return std::move(*resultado);
}
