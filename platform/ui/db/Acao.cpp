/*
 * Runs user actions behind catch clauses ordered from the most specific exception to the most
 * general, with one replaceable handler, shared by the whole program, for lost connections.
 */
#include "platform/ui/db/Acao.h"

#include <QString>
#include <exception>

#include "platform/db/Errors.h"
#include "platform/ui/Dialogs.h"

namespace dbui {

namespace {
TratadorConexaoPerdida& tratadorConexaoPerdida() {
  static TratadorConexaoPerdida t;
  return t;
}
}  // namespace

TratadorConexaoPerdida DefinirTratadorConexaoPerdida(TratadorConexaoPerdida tratador) {
  TratadorConexaoPerdida anterior = std::move(tratadorConexaoPerdida());
  tratadorConexaoPerdida() = std::move(tratador);
  return anterior;
}

void ExecutarAcao(const std::function<void()>& acao) {
  try {
    acao();
  } catch (const ui::AbortException&) {
    // quiet cancellation
  } catch (const db::ConnectionLost& e) {
    // The handler is called through a copy, so it may install another one while it runs.
    if (const TratadorConexaoPerdida t = tratadorConexaoPerdida())
      t(e);
    else
      ui::Erro(e.message());
  } catch (const db::Error& e) {
    ui::Erro(e.message());
  } catch (const std::exception& e) {
    ui::Erro(QString::fromUtf8(e.what()));
  }
}

}  // namespace dbui
