#include "sync/shell/Tabela.h"

#include <QDate>
#include <QLocale>
#include <exception>

#include "common/FuncoesIFood.h"
#include "common/TDM.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"

namespace {

// 30 December 1899 is the day zero of the stored dates: no date.
bool semData(const QDateTime& d) { return !d.isValid() || d.date() == QDate(1899, 12, 30); }

QString citado(const QString& s) {
  QString r = s;
  r.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + r + QLatin1Char('\'');
}

QString moedaCurta(const dfe::Currency& v) {
  QString t = v.Texto(4);
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  return t.replace(QLatin1Char(','), QLatin1Char('.'));
}

// The integer of a key member, whatever its integer kind.
qint64 inteiroDe(const CampoObjeto& c) {
  if (auto* p = std::get_if<int*>(&c.valor)) return **p;
  if (auto* p = std::get_if<qint64*>(&c.valor)) return **p;
  if (auto* p = std::get_if<bool*>(&c.valor)) return **p ? 1 : 0;
  if (auto* p = std::get_if<double*>(&c.valor)) return static_cast<qint64>(**p);
  throw std::runtime_error(("Chave sem valor inteiro: " + c.nome).toStdString());
}

}  // namespace

QString TextoValorSql(const CampoObjeto& campo, bool update) {
  return std::visit(
      [&](auto* p) -> QString {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, bool>)
          return QString::fromLatin1(*p ? "True" : "False") + QLatin1String(update ? ", " : ",");
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, qint64>)
          return QString::number(*p) + QLatin1Char(',');
        else if constexpr (std::is_same_v<T, QDateTime>) {
          if (semData(*p)) return QStringLiteral("null,");
          const QDateTime local = p->toLocalTime();
          return citado(campo.soData ? local.toString(QStringLiteral("dd.MM.yyyy"))
                                     : local.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))) +
                 QLatin1Char(',');
        } else if constexpr (std::is_same_v<T, dfe::Currency>)
          return moedaCurta(*p) + QLatin1Char(',');
        else if constexpr (std::is_same_v<T, double>)
          return moedaCurta(dfe::Currency::DeDouble(*p)) + QLatin1Char(',');
        else if constexpr (std::is_same_v<T, QString>)
          return citado(*p) + QLatin1Char(',');
        else
          return citado(p->escrever ? QString::fromStdString(p->escrever().dump()) : QString()) + QLatin1Char(',');
      },
      campo.valor);
}

QVariant ValorParametroSql(const CampoObjeto& campo) {
  return std::visit(
      [&](auto* p) -> QVariant {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>)
          return QVariant(*p);
        else if constexpr (std::is_same_v<T, qint64>)
          return QVariant(static_cast<qlonglong>(*p));
        else if constexpr (std::is_same_v<T, QDateTime>) {
          if (semData(*p)) return QVariant(QMetaType(QMetaType::QDateTime));
          if (campo.soData) return QVariant(p->toLocalTime().date());
          return QVariant(p->toLocalTime());
        } else if constexpr (std::is_same_v<T, dfe::Currency>)
          return QVariant(p->ToDouble());
        else if constexpr (std::is_same_v<T, double>)
          return QVariant(*p);
        else if constexpr (std::is_same_v<T, QString>)
          return QVariant(*p);
        else
          return QVariant(p->escrever ? QString::fromStdString(p->escrever().dump()) : QString());
      },
      campo.valor);
}

qint64 ProximoIdTabela(db::Connection& conexao, const QString& coluna, const QString& tabela) {
  auto q = AbrirConsulta(conexao,
                         QStringLiteral("SELECT MAX(COALESCE(") + coluna + QStringLiteral(",0)) + 1 AS ID FROM ") + tabela,
                         {});
  const db::Field& f = q->FieldByName(QStringLiteral("ID"));
  return f.IsNull() ? 1 : f.Value().toLongLong();
}

TTabela::TTabela() = default;
TTabela::~TTabela() = default;

db::Connection& TTabela::conexao() const {
  if (!DM) throw std::runtime_error("TTabela: sem módulo de dados");
  return DM->Conexao();
}

bool TTabela::ExecutarSQL(const QString& sql) { return ExecutarSQL(InstrucaoMapeada{sql, sql, {}}); }

bool TTabela::ExecutarSQL(const InstrucaoMapeada& instrucao) {
  TFuncoesIFood::GravarLog(QStringLiteral("SQL: ") + instrucao.texto);
  try {
    ExecutarSQLParametros(conexao(), instrucao.sql, instrucao.valores);
    return true;
  } catch (const std::exception& e) {
    TFuncoesIFood::GravarLog(QStringLiteral("TTabela.ExecutarSQL: ") + QString::fromUtf8(e.what()));
    TFuncoesIFood::GravarLog(QStringLiteral("TTabela.ExecutarSQL: ") + instrucao.texto);
    return false;
  }
}

std::unique_ptr<db::Query> TTabela::Open(const QString& sql, const QVariantList& valores) {
  TFuncoesIFood::GravarLog(QStringLiteral("SQL: ") + sql);
  return AbrirConsulta(conexao(), sql, valores);
}

qint64 TTabela::GetLastID(const QString& pCampoID, const QString& pTabela) {
  return ProximoIdTabela(conexao(), pCampoID, pTabela);
}

qint64 TTabela::GetNewID(const QString& generator) {
  if (!DM) throw std::runtime_error("TTabela: sem módulo de dados");
  return DM->nextID(generator);
}

InstrucaoMapeada MontarInsertSql(const QString& tabela, CamposObjeto& modelo) {
  InstrucaoMapeada r;
  QString nomes, valores, parametros;
  for (const CampoObjeto& c : modelo.Campos()) {
    nomes += c.nome + QLatin1Char(',');
    valores += TextoValorSql(c, false);
    parametros += QLatin1Char(':') + c.nome + QLatin1Char(',');
    r.valores << ValorParametroSql(c);
  }
  nomes.chop(1);
  valores.chop(1);
  parametros.chop(1);
  const QString inicio = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + nomes;
  r.texto = inicio + QStringLiteral(") VALUES (") + valores + QLatin1Char(')');
  r.sql = inicio + QStringLiteral(") VALUES (") + parametros + QLatin1Char(')');
  return r;
}

InstrucaoMapeada MontarUpdateSql(const QString& tabela, CamposObjeto& modelo, const QString& chave, bool chaveNoSet) {
  InstrucaoMapeada r;
  QString texto = QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ");
  QString sql = texto;
  QString condicaoTexto, condicaoSql;
  QVariant valorChave;
  const QString chaveMaiuscula = chave.toUpper();
  for (const CampoObjeto& c : modelo.Campos()) {
    const QString nome = c.nome.toUpper();
    // A member named ID is the key of its row, whatever key the caller named
    // (without a key in the SET list only).
    const bool ehId = !chaveNoSet && nome == QLatin1String("ID");
    if (ehId || (!chaveMaiuscula.isEmpty() && nome == chaveMaiuscula)) {
      const QString coluna = ehId ? QStringLiteral("ID") : (chaveNoSet ? c.nome : chave);
      const qint64 id = inteiroDe(c);
      condicaoTexto = QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = ") + QString::number(id);
      condicaoSql = QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = :chave_") + c.nome;
      valorChave = QVariant(static_cast<qlonglong>(id));
      if (!chaveNoSet) continue;
    }
    texto += c.nome + QLatin1Char('=') + TextoValorSql(c, true);
    sql += c.nome + QStringLiteral("=:") + c.nome + QLatin1Char(',');
    r.valores << ValorParametroSql(c);
  }
  texto.chop(1);
  sql.chop(1);
  r.texto = texto + condicaoTexto;
  r.sql = sql + condicaoSql;
  if (valorChave.isValid()) r.valores << valorChave;
  return r;
}

InstrucaoMapeada TTabela::MontarInsert() const {
  return Classe ? MontarInsertSql(NomeTabela, *Classe) : InstrucaoMapeada{};
}

InstrucaoMapeada TTabela::MontarUpdate() const {
  return Classe ? MontarUpdateSql(NomeTabela, *Classe, PrimaryKey, false) : InstrucaoMapeada{};
}

void TTabela::PrepararInsert(QString& texto) const { texto = MontarInsert().texto; }
void TTabela::PrepararUpdate(QString& texto) const { texto = MontarUpdate().texto; }

CamposObjeto& TTabela::SerializarObjeto(db::DataSet& query, CamposObjeto& model) {
  TFuncoesIFood::SerializarObjeto(query, model);
  return model;
}

bool GravarModelo(TDM* dm, CamposObjeto& modelo, const QString& tabela, const QString& chave, int& valorChave,
                  int chaveBloqueio) {
  if (!dm) throw std::runtime_error("Gravar: sem módulo de dados");
  TTabela t;
  t.DM = dm;
  t.Classe = &modelo;
  t.NomeTabela = tabela;
  t.PrimaryKey = chave;
  if (valorChave > 0) return t.ExecutarSQL(t.MontarUpdate());
  db::Connection& c = dm->Conexao();
  db::TransactionScope tx(c);
  BloquearTabelaChave(c, tabela, chaveBloqueio);
  valorChave = static_cast<int>(t.GetLastID(chave, tabela));
  const bool ok = t.ExecutarSQL(t.MontarInsert());
  if (ok) tx.commit();
  return ok;
}
