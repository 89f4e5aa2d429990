/*
 * Keeps the list of NFC-e numbers that were taken but not used, and moves each through three
 * states in situacao: 0 waiting, 1 taken back by a sale, 2 voided. A failed attempt registers its
 * number as waiting, and from there the same sale may take it again or the voiding marks it as
 * done. A taken number returns to waiting when it is registered again, while state 2 is final for
 * the statements here. FaixasConsecutivas touches no table; it only groups numbers into ranges.
 */
#include "fiscal/emission/NumerosPendentesNFCe.h"

#include <algorithm>
#include <exception>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/DailyLog.h"
#include "shell/SqlHelpers.h"

namespace {

// An empty terminal is stored as null, which is why TomarNumeroPendenteDaVenda compares through
// coalesce(terminal, '').
QVariant textoOuNulo(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }
QVariant inteiroOuNulo(int v) { return v > 0 ? QVariant(v) : QVariant(); }

// Both queries that use this must return all nine columns under these names.
NumeroPendenteNFCe lerLinha(db::Query& q) {
  NumeroPendenteNFCe n;
  n.id = q.FieldByName(QStringLiteral("id")).AsInteger();
  n.empresa = q.FieldByName(QStringLiteral("id_empresa")).AsInteger();
  n.terminal = q.FieldByName(QStringLiteral("terminal")).AsString();
  n.serie = q.FieldByName(QStringLiteral("serie")).AsInteger();
  n.numero = q.FieldByName(QStringLiteral("numero")).AsInteger();
  n.venda = q.FieldByName(QStringLiteral("id_venda")).AsInteger();
  n.motivo = q.FieldByName(QStringLiteral("motivo")).AsString();
  n.data = q.FieldByName(QStringLiteral("data")).AsDateTime();
  n.reaproveitavel = q.FieldByName(QStringLiteral("reaproveitavel")).AsBoolean();
  return n;
}

}  // namespace

// The conflict clause turns a repeated registration into an update back to state 0, except for a
// number already voided. Values are bound by position, so their order must follow the
// placeholders. The table keeps 300 characters of the reason, the log all of it.
void RegistrarNumeroPendenteNFCe(db::Connection& c, const NumeroPendenteNFCe& n) {
  try {
    ExecutarSQLParametros(
        c,
        QStringLiteral(
            "INSERT INTO nfce_numero_pendente (id_empresa, terminal, modelo, serie, numero, id_venda, motivo, data, "
            "reaproveitavel, situacao) VALUES (:EMP, :TER, 65, :SER, :NUM, :VEN, :MOT, :DAT, :REA, 0) "
            "ON CONFLICT (id_empresa, modelo, serie, numero) DO UPDATE SET situacao = 0, id_venda = excluded.id_venda, "
            "motivo = excluded.motivo, data = excluded.data, reaproveitavel = excluded.reaproveitavel "
            "WHERE nfce_numero_pendente.situacao <> 2"),
        {n.empresa, textoOuNulo(n.terminal), n.serie, n.numero, inteiroOuNulo(n.venda), n.motivo.left(300),
         app::agora(), n.reaproveitavel});
    GravarLogDiario(QStringLiteral("NFC-e: número %1 da série %2 a inutilizar (%3).").arg(n.numero).arg(n.serie).arg(n.motivo),
                    0);
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("NFC-e: o número %1 da série %2 precisa ser inutilizado (%3), mas não pôde ser "
                                   "registrado: %4")
                        .arg(n.numero)
                        .arg(n.serie)
                        .arg(n.motivo, QString::fromUtf8(e.what())),
                    1);
  }
}

bool TomarNumeroPendenteDaVenda(db::Connection& c, int empresa, const QString& terminal, int venda,
                                NumeroPendenteNFCe& n) {
  // A sale id of 0 or less is stored as null and could match no row.
  if (venda <= 0) return false;
  auto q = NovaQuery(c);
  // Choosing and marking happen in one statement. SKIP LOCKED passes over a row another closing is
  // taking instead of waiting for it. With 120 and 121 waiting, 120 is returned and 121 stays.
  q->SQL.setText(QStringLiteral(
      "UPDATE nfce_numero_pendente SET situacao = 1 WHERE id = (SELECT id FROM nfce_numero_pendente "
      "WHERE id_empresa = :EMP AND coalesce(terminal, '') = :TER AND id_venda = :VEN AND situacao = 0 "
      "AND reaproveitavel ORDER BY numero LIMIT 1 FOR UPDATE SKIP LOCKED) AND situacao = 0 "
      "RETURNING id, id_empresa, terminal, serie, numero, id_venda, motivo, data, reaproveitavel"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(empresa);
  q->ParamByName(QStringLiteral("TER")).setAsString(terminal);
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(venda);
  q->Open();
  if (q->IsEmpty()) return false;
  n = lerLinha(*q);
  return true;
}

QList<NumeroPendenteNFCe> NumerosPendentesNFCe(db::Connection& c, int empresa, int serie) {
  auto q = NovaQuery(c);
  q->SQL.setText(QStringLiteral(
      "SELECT id, id_empresa, terminal, serie, numero, id_venda, motivo, data, reaproveitavel FROM nfce_numero_pendente "
      "WHERE id_empresa = :EMP AND serie = :SER AND modelo = 65 AND situacao = 0 ORDER BY numero"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(empresa);
  q->ParamByName(QStringLiteral("SER")).setAsInteger(serie);
  q->Open();
  QList<NumeroPendenteNFCe> r;
  for (q->First(); !q->Eof(); q->Next()) r << lerLinha(*q);
  return r;
}

// Both ends are included, but only waiting rows change: for 10 to 12 with 11 taken back by a sale,
// 10 and 12 become voided.
void MarcarNumerosInutilizadosNFCe(db::Connection& c, int empresa, int serie, int primeiro, int ultimo) {
  ExecutarSQLParametros(c,
                        QStringLiteral("UPDATE nfce_numero_pendente SET situacao = 2, data_inutilizacao = :DAT "
                                       "WHERE id_empresa = :EMP AND serie = :SER AND modelo = 65 AND situacao = 0 "
                                       "AND numero BETWEEN :INI AND :FIM"),
                        {app::agora(), empresa, serie, primeiro, ultimo});
}

// For 7, 3, 4, 4, 9 the result is (3,4), (7,7), (9,9). An empty list gives no ranges.
QList<QPair<int, int>> FaixasConsecutivas(QList<int> numeros) {
  std::sort(numeros.begin(), numeros.end());
  // Without this a repeated number would open a second range, since 4 + 1 is not 4.
  numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  QList<QPair<int, int>> faixas;
  for (int n : numeros) {
    if (!faixas.isEmpty() && faixas.back().second + 1 == n)
      faixas.back().second = n;
    else
      faixas.append({n, n});
  }
  return faixas;
}
