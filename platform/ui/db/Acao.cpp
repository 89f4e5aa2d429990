#include "platform/ui/db/Acao.h"

#include <QString>
#include <exception>

#include "platform/db/Errors.h"
#include "platform/ui/Dialogs.h"

namespace dbui {

void ExecutarAcao(const std::function<void()>& acao) {
  try {
    acao();
  } catch (const ui::AbortException&) {
    // quiet cancellation
  } catch (const db::Error& e) {
    ui::Erro(e.message());
  } catch (const std::exception& e) {
    ui::Erro(QString::fromUtf8(e.what()));
  }
}

}  // namespace dbui
