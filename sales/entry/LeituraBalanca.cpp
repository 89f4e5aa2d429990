#include "sales/entry/LeituraBalanca.h"

#include "platform/devices/Balanca.h"

bool LerBalancaUmaVez(dev::Balanca& b, int timeoutMs, QString& erro) {
  try {
    if (b.Ativo()) b.Desativar();
    b.Ativar();
    b.LePeso(timeoutMs);
    b.Desativar();
    return true;
  } catch (const dev::BalancaErro& e) {
    b.Desativar();
    erro = QStringLiteral("Erro ao obter o peso da balança! Verifique se a balança está ligada e conectada ao "
                          "computador e se as configurações estão corretas.\n") +
           e.message();
    return false;
  }
}
