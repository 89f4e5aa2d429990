#include "sales/entry/LeituraBalanca.h"

#include <QString>

#include "platform/devices/Balanca.h"
#include "platform/ui/Dialogs.h"

bool LerBalancaUmaVez(dev::Balanca& b, int timeoutMs) {
  try {
    if (b.Ativo()) b.Desativar();
    b.Ativar();
    b.LePeso(timeoutMs);
    b.Desativar();
    return true;
  } catch (const dev::BalancaErro& e) {
    b.Desativar();
    ui::Erro(QStringLiteral("Erro ao obter o peso da balança! Verifique se a balança está ligada e conectada ao "
                            "computador e se as configurações estão corretas.\n") +
             e.message() + QStringLiteral("\nBalancaErro"));
    return false;
  }
}
