/*
 * Turns the text codes and values of a supplier document into what the import stores, without
 * touching a database or a screen. The three tax code readers share one parser and then test the
 * number against their own list, so an unknown code comes back as nullopt. The price functions
 * work on plain numbers and guard their own divisions by zero.
 */
#include "stock/ImportacaoNFe.h"

#include <cmath>

namespace importacaonfe {

namespace {
// Failure is told through ok, because 0 is also a real code: "00" gives 0 with ok true, while ""
// and "4A" give 0 with ok false.
int numero(const QString& codigo, bool& ok) {
  const QString t = codigo.trimmed();
  ok = !t.isEmpty();
  for (QChar ch : t)
    if (!ch.isDigit()) ok = false;
  return ok ? t.toInt() : 0;
}
bool dentro(int v, int de, int ate) { return v >= de && v <= ate; }
}  // namespace

bool EhCodigoBarras(const QString& codigo) {
  if (codigo.size() < 8 || codigo.size() > 13) return false;
  for (QChar ch : codigo)
    if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
  return true;
}

QString CepOitoDigitos(int cep) {
  if (cep <= 0) return {};
  // Pads on the left to eight digits: 1310100 becomes "01310100".
  return QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0'));
}

std::optional<int> CstIcmsDoCodigo(const QString& codigo) {
  bool ok = false;
  const int v = numero(codigo, ok);
  if (!ok) return std::nullopt;
  switch (v) {
    case 0: case 10: case 20: case 30: case 40: case 41: case 45:
    case 50: case 51: case 60: case 70: case 80: case 81: case 90:
      return v;
    default:
      return std::nullopt;
  }
}

std::optional<int> CsosnDoCodigo(const QString& codigo) {
  bool ok = false;
  const int v = numero(codigo, ok);
  if (!ok) return std::nullopt;
  switch (v) {
    case 101: case 102: case 103: case 201: case 202: case 203: case 300: case 400: case 500: case 900:
      return v;
    default:
      return std::nullopt;
  }
}

std::optional<int> CstPisCofinsDoCodigo(const QString& codigo) {
  bool ok = false;
  const int v = numero(codigo, ok);
  if (!ok) return std::nullopt;
  if (dentro(v, 1, 9) || dentro(v, 49, 56) || dentro(v, 60, 67) || dentro(v, 70, 75) || v == 98 || v == 99) return v;
  return std::nullopt;
}

double CustoUnitario(bool incluirImpostos, double valorUnitario, double valorIpi, double valorIcmsSt,
                     double quantidade) {
  if (!incluirImpostos || quantidade == 0.0) return valorUnitario;
  // The taxes are totals for the whole item, hence the division: 10.00 with 3.00 IPI and 1.50 ICMS
  // ST over 12 units is 10.375, stored as 10.38.
  const double custo = valorUnitario + valorIpi / quantidade + valorIcmsSt / quantidade;
  return std::round(custo * 100.0) / 100.0;
}

std::optional<QString> CsosnSugeridoPorCfop(const QString& cfop) {
  if (cfop == QLatin1String("5102") || cfop == QLatin1String("5.102")) return QStringLiteral("102");
  if (cfop == QLatin1String("5405") || cfop == QLatin1String("5.405")) return QStringLiteral("500");
  if (cfop == QLatin1String("5403") || cfop == QLatin1String("5.403")) return QStringLiteral("400");
  return std::nullopt;
}

double MargemDoValorVenda(double valorVenda, double valorUnitario) {
  if (valorUnitario == 0.0) return 0.0;
  return (valorVenda / valorUnitario - 1.0) * 100.0;
}

std::optional<double> ValorVendaDaMargem(double margem, double valorUnitario) {
  if (margem < 0.0) return std::nullopt;
  return valorUnitario * (1.0 + margem / 100.0);
}

}  // namespace importacaonfe
