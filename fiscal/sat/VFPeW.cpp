#include "fiscal/sat/VFPeW.h"

namespace vvnSAT {
namespace {
// Every field of a request: required, 1 to 99 characters.
constexpr dfe::TGerador::int16 kMinimo = 1;
constexpr dfe::TGerador::int16 kMaximo = 99;
}  // namespace

void TMetodo::GerarMetodo(int Valor, const QString& Componente, const QString& Metodo) {
  FGerador.wGrupo(QStringLiteral("Diviveviri"));
  FGerador.wGrupo(QStringLiteral("Identificador"));
  FGerador.wCampo(dfe::tcInt, "", QStringLiteral("Valor"), kMinimo, kMaximo, 1, Valor);
  FGerador.wGrupo(QStringLiteral("/Identificador"));
  FGerador.wGrupo(QStringLiteral("Componente Nome=\"") + Componente + QLatin1Char('"'));
  FGerador.wGrupo(QStringLiteral("Metodo Nome=\"") + Metodo + QLatin1Char('"'));
  if (AdicionarParametros) FGerador.wGrupo(QStringLiteral("Parametros"));
}

void TMetodo::FinalizarMetodo() {
  if (AdicionarParametros) FGerador.wGrupo(QStringLiteral("/Parametros"));
  FGerador.wGrupo(QStringLiteral("/Metodo"));
  FGerador.wGrupo(QStringLiteral("/Componente"));
  FGerador.wGrupo(QStringLiteral("/Diviveviri"));
}

void TParametro::GerarParametro(const QString& Nome, const dfe::Valor& Valor, dfe::TvvnTipoCampo Tipo,
                                bool ParseTextoXML) {
  FGerador.wGrupo(QStringLiteral("Parametro"));
  FGerador.wCampo(dfe::tcStr, "", QStringLiteral("Nome"), kMinimo, kMaximo, 1, Nome);
  FGerador.wCampo(Tipo, "", QStringLiteral("Valor"), kMinimo, kMaximo, 1, Valor, {}, ParseTextoXML);
  FGerador.wGrupo(QStringLiteral("/Parametro"));
}

void TConstrutor::GerarConstructor(const QString& Nome, const QString& Valor) {
  FGerador.wGrupo(QStringLiteral("Construtor"));
  FGerador.wGrupo(QStringLiteral("Parametros"));
  TParametro(FGerador).GerarParametro(Nome, Valor);
  FGerador.wGrupo(QStringLiteral("/Parametros"));
  FGerador.wGrupo(QStringLiteral("/Construtor"));
}

}  // namespace vvnSAT
