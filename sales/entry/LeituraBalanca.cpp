/*
 * Reads the serial scale once and builds it from the terminal's settings. The two functions report
 * failure differently: the read hands its message back to the caller, while the creation shows a
 * warning itself and still returns a scale object, so its result is not null.
 */
#include "sales/entry/LeituraBalanca.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "platform/app/Clock.h"
#include "platform/devices/Balanca.h"
#include "platform/ui/Dialogs.h"
#include "shell/Settings.h"

bool LerBalancaUmaVez(dev::Balanca& b, int timeoutMs, QString& erro) {
  try {
    // A scale left on by an earlier read is switched off first, so each read starts from a fresh
    // activation.
    if (b.Ativo()) b.Desativar();
    b.Ativar();
    b.LePeso(timeoutMs);
    b.Desativar();
    return true;
  } catch (const dev::BalancaErro& e) {
    // The failure path switches the scale off too, so a time-out does not leave it on. Exceptions
    // of other types pass through to the caller.
    b.Desativar();
    erro = QStringLiteral("Erro ao obter o peso da balança! Verifique se a balança está ligada e conectada ao "
                          "computador e se as configurações estão corretas.\n") +
           e.message();
    return false;
  }
}

std::unique_ptr<dev::Balanca> CriarBalancaConfigurada() {
  auto balanca = std::make_unique<dev::Balanca>();
  try {
    // An empty data-bits or baud setting is refused here; the scale keeps a default otherwise.
    for (const char* chave : {"CBBALANCADATABITS", "CBBALANCABAUD"}) {
      // Text such as "" or "8x" fails the conversion, and the throw skips Configurar and the log
      // file setup below.
      const QString texto = LerGeralTexto(QString::fromLatin1(chave), QString());
      bool ok = false;
      texto.trimmed().toInt(&ok);
      if (!ok) throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(texto).toStdString());
    }
    balanca->Configurar(dev::ConfiguracaoBalancaDe([](const QString& k) { return LerGeralTexto(k, QString()); }));
    balanca->ArqLog = dev::ArquivoLogBalanca(app::agora().date());
    QDir().mkpath(QFileInfo(balanca->ArqLog).absolutePath());
  } catch (const std::exception& e) {
    ui::Aviso(QStringLiteral("Ocorreu um erro na leitura dos dados da balança, verifique. Detalhe: ") +
              QString::fromStdString(e.what()));
  }
  return balanca;
}
