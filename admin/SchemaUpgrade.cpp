#include "admin/SchemaUpgrade.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

#include "admin/SchemaVersions.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "shell/Projeto.h"

namespace {

// Holds the upgrade's session advisory lock; released on every way out. When
// the link is gone the server has already released it with the session.
class BloqueioAtualizacao {
 public:
  explicit BloqueioAtualizacao(db::Connection& c) : c_(c) {
    c_.exec(QStringLiteral("SELECT pg_advisory_lock($1)"), {QVariant(CHAVE_BLOQUEIO_ATUALIZACAO)});
  }
  ~BloqueioAtualizacao() {
    try {
      c_.exec(QStringLiteral("SELECT pg_advisory_unlock($1)"), {QVariant(CHAVE_BLOQUEIO_ATUALIZACAO)});
    } catch (...) {
    }
  }
  BloqueioAtualizacao(const BloqueioAtualizacao&) = delete;
  BloqueioAtualizacao& operator=(const BloqueioAtualizacao&) = delete;

 private:
  db::Connection& c_;
};

void registrarVersao(db::Connection& c, int numero) {
  ExecutarSQLParametros(c, QStringLiteral("INSERT INTO VERSAO(VERSAO_BD, DATA) VALUES (:VERSAO, CURRENT_TIMESTAMP)"),
                db::toParams(numero));
}

void executarPasso(db::Connection& c, const versoes::Passo& p, int numero);

void executarSemProtecao(db::Connection& c, const versoes::Passo& p, int numero) {
  switch (p.tipo) {
    case versoes::Passo::Tipo::Sql:
      ExecutarSQLParametros(c, p.sql, p.valores ? p.valores() : QVariantList());
      break;
    case versoes::Passo::Tipo::Rotina:
      p.rotina(c);
      break;
    case versoes::Passo::Tipo::Grupo:
      for (const versoes::Passo& g : p.grupo) executarPasso(c, g, numero);
      break;
    case versoes::Passo::Tipo::Registro:
      registrarVersao(c, numero);
      break;
    case versoes::Passo::Tipo::Configuracao:
      break;  // ran before the transaction (executarVersao)
  }
}

// A guarded step under a savepoint of the version's transaction: a database
// error undoes only this step and the version goes on. False when it failed.
bool executarProtegido(db::Connection& c, const versoes::Passo& p, int numero) {
  try {
    db::SavepointScope passo(c);
    executarSemProtecao(c, p, numero);
    passo.release();
    return true;
  } catch (const db::ConnectionLost&) {
    throw;  // not a failure of the step: the upgrade cannot go on
  } catch (const db::Error&) {
    return false;
  }
}

void executarPasso(db::Connection& c, const versoes::Passo& p, int numero) {
  if (!p.protegido) {
    executarSemProtecao(c, p, numero);
  } else if (p.tipo == versoes::Passo::Tipo::Grupo) {
    // Each step of a guarded group keeps its work; the first that fails ends the group.
    for (const versoes::Passo& g : p.grupo)
      if (!executarProtegido(c, g, numero)) break;
  } else {
    executarProtegido(c, p, numero);
  }
}

// `feitas`: the writes of the walk that run once per walk and have run.
void escreverConfiguracoes(db::Connection& c, const std::vector<versoes::Passo>& passos, QSet<const void*>& feitas) {
  for (const versoes::Passo& p : passos) {
    if (p.tipo == versoes::Passo::Tipo::Configuracao && !(p.umaVez && feitas.contains(p.umaVez))) {
      p.configuracao(c);
      if (p.umaVez) feitas.insert(p.umaVez);
    }
    if (p.tipo == versoes::Passo::Tipo::Grupo) escreverConfiguracoes(c, p.grupo, feitas);
  }
}

// One version: its settings writes, then its steps and its VERSAO row as one
// transaction. A failing unguarded step rolls all of it back, so the version
// leaves nothing behind and runs again whole at the next start; the settings
// writes, outside the transaction, leave the same settings when they run again.
//
// `aguardarDisco` false lets the commit return before its WAL reaches the disk
// (synchronous_commit off for this transaction): the next synchronous commit
// of the walk writes it out with its own. Should the server stop before that,
// it loses only whole versions from the end of the walk, each with its VERSAO
// row, and the next start runs them again.
void executarVersao(db::Connection& c, const versoes::Versao& v, bool aguardarDisco, QSet<const void*>& feitas) {
  escreverConfiguracoes(c, v.passos, feitas);
  db::TransactionScope tx(c);
  if (!aguardarDisco) ExecutarSQL(c, QStringLiteral("SET LOCAL synchronous_commit TO off"));
  for (const versoes::Passo& p : v.passos) executarPasso(c, p, v.numero);
  tx.commit();
}

void criarTabelaVersao(db::Connection& c) {
  ExecutarSQL(c, QStringLiteral("CREATE TABLE IF NOT EXISTS public.versao(VERSAO_BD INTEGER, DATA TIMESTAMP)"));
}

// Run once before the versions of a walk (its commit as executarVersao's).
void preambulo(db::Connection& c, bool aguardarDisco) {
  db::TransactionScope tx(c);
  if (!aguardarDisco) ExecutarSQL(c, QStringLiteral("SET LOCAL synchronous_commit TO off"));
  criarTabelaVersao(c);
  static const char* const colunas[][2] = {{"NFCE_IDTOKEN", "varchar(50)"},
                                           {"NFCE_TOKEN", "varchar(50)"},
                                           {"NFCE_ARQUIVOPFX", "varchar(500)"},
                                           {"NFCE_NUMEROSERIE", "varchar(50)"},
                                           {"NFCE_SENHA", "varchar(50)"}};
  for (const auto& col : colunas)
    ExecutarSQL(c, QStringLiteral("ALTER TABLE public.EMPRESAS ADD IF NOT EXISTS %1 %2")
                         .arg(QString::fromLatin1(col[0]), QString::fromLatin1(col[1])));
  tx.commit();
}

// The version numbers present in VERSAO.
QSet<int> versoesGravadas(db::Connection& c) {
  QSet<int> existentes;
  db::Query q(&c);
  AbrirSQL(q, QStringLiteral("SELECT DISTINCT VERSAO_BD FROM VERSAO WHERE VERSAO_BD IS NOT NULL"));
  for (; !q.Eof(); q.Next()) existentes.insert(q.Fields(0).AsInteger());
  return existentes;
}

// The preamble, then every version from 0 to `ate` that `existentes` lacks,
// in ascending order. Only the versions themselves write VERSAO during the
// walk, each its own number, so the set read before it stays true. The last
// version's commit waits for the disk, and with it every commit before it:
// when the walk returns, all of it is stored.
void percorrer(db::Connection& c, int ate, const QSet<int>& existentes) {
  const auto& lista = versoes::Versoes();
  std::vector<int> faltam;
  for (int i = 0; i <= ate && i < static_cast<int>(lista.size()); ++i)
    if (!existentes.contains(i)) faltam.push_back(i);
  preambulo(c, faltam.empty());
  QSet<const void*> feitas;
  for (size_t k = 0; k < faltam.size(); ++k)
    executarVersao(c, lista[static_cast<size_t>(faltam[k])], k + 1 == faltam.size(), feitas);
}

const QStringList& ufsDestino() {
  static const QStringList ufs{QStringLiteral("AC"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
                               QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"),
                               QStringLiteral("MA"), QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"),
                               QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PR"), QStringLiteral("PE"),
                               QStringLiteral("PI"), QStringLiteral("RN"), QStringLiteral("RS"), QStringLiteral("RO"),
                               QStringLiteral("RJ"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
                               QStringLiteral("SE"), QStringLiteral("TO")};
  return ufs;
}

// Inserts a payment method of version 0 with the next free id.
void inserirFormaPagamento(db::Connection& c, const QString& nome, int situacao, bool fiado, bool devolucao) {
  db::Query q(&c);
  q.SQL.setText(QStringLiteral(
      "INSERT INTO FORMAPGTO(FOR_001, FOR_002, EMP_001, SIT_001, DAT_001_1, USU_001_1, B_FIADO, B_DEVOLUCAO, "
      "BANDEIRA_CARTAO, CODIGO_ECF, B_TEF, SFI_CODIGO) "
      "VALUES (:FOR_001, :FOR_002, :EMP_001, :SIT_001, :DAT_001_1, :USU_001_1, :B_FIADO, :B_DEVOLUCAO, "
      ":BANDEIRA_CARTAO, :CODIGO_ECF, :B_TEF, :SFI_CODIGO)"));
  q.ParamByName(QStringLiteral("FOR_001")).setAsInteger(ProximoCodigoFormaPagamento(c));
  q.ParamByName(QStringLiteral("FOR_002")).setAsString(nome);
  q.ParamByName(QStringLiteral("EMP_001")).setAsInteger(1);
  q.ParamByName(QStringLiteral("SIT_001")).setAsInteger(situacao);
  q.ParamByName(QStringLiteral("DAT_001_1")).setAsDateTime(app::agora());
  q.ParamByName(QStringLiteral("USU_001_1")).setAsInteger(Projeto.iUsuario);
  q.ParamByName(QStringLiteral("B_FIADO")).setAsBoolean(fiado);
  q.ParamByName(QStringLiteral("B_DEVOLUCAO")).setAsBoolean(devolucao);
  q.ParamByName(QStringLiteral("BANDEIRA_CARTAO")).setAsString(QStringLiteral("O"));
  q.ParamByName(QStringLiteral("CODIGO_ECF")).setAsInteger(1);
  q.ParamByName(QStringLiteral("B_TEF")).setAsBoolean(false);
  q.ParamByName(QStringLiteral("SFI_CODIGO")).setAsInteger(10);
  q.ExecSQL();
}

}  // namespace

// ---------------------------------------------------------------- upgrade

void AtualizaBancoDados() { AtualizaBancoDados(ConexaoPrincipal()); }

void AtualizaBancoDados(db::Connection& conexao) {
  BloqueioAtualizacao bloqueio(conexao);
  // A database without the version table would otherwise never upgrade.
  criarTabelaVersao(conexao);
  // Read inside the lock: a terminal that waited for another finds its work done.
  const QSet<int> existentes = versoesGravadas(conexao);
  int maior = 0;  // no row reads 0
  for (int v : existentes) maior = std::max(maior, v);
  if (maior >= VERSAO_BANCO_ATUAL) return;
  // ExecutaVersaoBanco for maior + 1 up to the last version runs, together,
  // every missing version from 0 up, in ascending order: one walk does the same.
  percorrer(conexao, VERSAO_BANCO_ATUAL, existentes);
}

void ExecutaVersaoBanco(db::Connection& conexao, int versao) {
  criarTabelaVersao(conexao);
  percorrer(conexao, versao, versoesGravadas(conexao));
}

bool ExisteVersaoBanco(db::Connection& conexao, int versao) {
  db::Query q(&conexao);
  return AbrirSQL(q, QStringLiteral("SELECT * FROM VERSAO WHERE VERSAO_BD = :VERSAO"), db::toParams(versao));
}

// ---------------------------------------------------------------- version 0 routines

void CriarFormaPagamentoSaldoDevolucao(db::Connection& conexao) {
  db::Query q(&conexao);
  if (AbrirSQL(q, QStringLiteral("SELECT * FROM FORMAPGTO WHERE FOR_002 = 'SALDO DEVOLUCAO'"))) {
    ExecutarSQLParametros(conexao, QStringLiteral("UPDATE FORMAPGTO SET B_FIADO = TRUE WHERE FOR_001 = :FOR_001"),
                  {QVariant(q.FieldByName(QStringLiteral("FOR_001")).AsInteger())});
    return;
  }
  inserirFormaPagamento(conexao, QStringLiteral("SALDO DEVOLUCAO"), 4, true, true);
}

void CriarFormaPagamentoNaoIdentificada(db::Connection& conexao) {
  db::Query q(&conexao);
  if (AbrirSQL(q, QStringLiteral("SELECT * FROM FORMAPGTO WHERE FOR_002 = 'NAO IDENTIFICADA'"))) return;
  inserirFormaPagamento(conexao, QStringLiteral("NAO IDENTIFICADA"), 1, false, false);
}

void CorrigirCidadeClientes(db::Connection& conexao) {
  db::Query q(&conexao);
  // Without a company row there is no city to repair with.
  if (!AbrirSQL(q, QStringLiteral("SELECT E.CID_001, C.CID_002 AS CIDADE FROM EMPRESAS E "
                               "LEFT OUTER JOIN CIDADES C ON C.CID_001 = E.CID_001 ORDER BY E.EMP_001")))
    return;
  ExecutarSQLParametros(
      conexao,
      QStringLiteral("UPDATE CLIENTES SET CID_001 = :CID_001, CIDADE_DESC = :CIDADE WHERE CIDADE_DESC = '147'"),
      {q.FieldByName(QStringLiteral("CID_001")).Value(), q.FieldByName(QStringLiteral("CIDADE")).Value()});
}

void CriarClienteNaoIdentificado(db::Connection& conexao) {
  db::Query q(&conexao);
  if (AbrirSQL(q, QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_001 = 0"))) return;
  ExecutarSQL(conexao,
                QStringLiteral("insert into clientes(cli_001, emp_001, cli_002) values (0, 1, 'NAO IDENTIFICADO')"));
}

void PreencherPartilhaIcms(db::Connection& conexao) {
  static const QStringList estados{QStringLiteral("AL"), QStringLiteral("PE"), QStringLiteral("SE"),
                                   QStringLiteral("RN")};
  db::Query q(&conexao);
  for (const QString& uf : estados) {
    if (AbrirSQL(q, QStringLiteral("SELECT * FROM ICMS_PARTILHA WHERE UF_EMPRESA = :UF"), {QVariant(uf)})) continue;
    q.Close();
    for (const QString& destino : ufsDestino()) InserirPartilhaIcms(q, uf, destino, 12, 12, 2);
  }
}

void InserirPartilhaIcms(db::Query& query, const QString& ufEmpresa, const QString& ufDestino, double aliquotaInterna,
                         double aliquotaUf, double aliquotaFcp) {
  query.Close();
  query.SQL.setText(
      QStringLiteral("INSERT INTO ICMS_PARTILHA(UF_EMPRESA, UF_DESTINO, ALIQUOTA_INTERNA, ALIQUOTA_UF, ALIQUOTA_FCP) "
                     "VALUES (:UFEMP, :UFDEST, :INT, :DEST, :FCP)"));
  query.ParamByName(QStringLiteral("UFEMP")).setAsString(ufEmpresa);
  query.ParamByName(QStringLiteral("UFDEST")).setAsString(ufDestino);
  query.ParamByName(QStringLiteral("INT")).setAsFloat(aliquotaInterna);
  query.ParamByName(QStringLiteral("DEST")).setAsFloat(aliquotaUf);
  query.ParamByName(QStringLiteral("FCP")).setAsFloat(aliquotaFcp);
  query.ExecSQL();
}

int ProximoCodigoFormaPagamento(db::Connection& conexao) {
  db::Query q(&conexao);
  AbrirSQL(q, QStringLiteral("select max(for_001) as UltCod from formapgto "
                          "where for_001 not in (10000000, 10000001, 10000002, 10000003)"));
  return q.FieldByName(QStringLiteral("UltCod")).AsInteger() + 1;
}
