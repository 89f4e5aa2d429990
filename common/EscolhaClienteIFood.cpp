// The choice of iFood client by the company's iFood version.
#include "common/ClienteIFood.h"
#include "common/MerchantIfood.h"
#include "common/PosAPIIFood.h"
#include "shell/SqlHelpers.h"

namespace {

std::function<std::unique_ptr<TClienteIFood>(db::Connection&)>& fabrica() {
  static std::function<std::unique_ptr<TClienteIFood>(db::Connection&)> f;
  return f;
}

}  // namespace

QString VersaoIFood(db::Connection& conexao) {
  QString versao;
  if (!BuscarTexto(conexao, versao, QStringLiteral("SELECT IFOOD_VERSAO FROM EMPRESAS ORDER BY EMP_001 LIMIT 1")))
    return QString::fromLatin1(TIFoodConfig::kVersaoPosApi);
  return versao;
}

std::unique_ptr<TClienteIFood> CriarClienteIFood(db::Connection& conexao) {
  if (fabrica()) return fabrica()(conexao);
  if (VersaoIFood(conexao) == QLatin1String(TIFoodConfig::kVersaoPosApi)) return std::make_unique<TPosAPIIFood>(conexao);
  return std::make_unique<TMerchantIfood>(conexao);
}

std::unique_ptr<TClienteIFood> CriarClienteIFood() { return CriarClienteIFood(ConexaoPrincipal()); }

void DefinirFabricaClienteIFood(std::function<std::unique_ptr<TClienteIFood>(db::Connection&)> f) {
  fabrica() = std::move(f);
}
