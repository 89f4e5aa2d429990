#include "admin/SchemaUpgrade.h"

#include <QSet>
#include <QStringList>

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
  }
}

void executarPasso(db::Connection& c, const versoes::Passo& p, int numero) {
  if (!p.protegido) {
    executarSemProtecao(c, p, numero);
    return;
  }
  try {
    executarSemProtecao(c, p, numero);
  } catch (const db::ConnectionLost&) {
    throw;  // not a failure of the step: the upgrade cannot go on
  } catch (const db::Error&) {
    // guarded: the block goes on with its next step
  }
}

void executarBloco(db::Connection& c, const versoes::Versao& v) {
  for (const versoes::Passo& p : v.passos) executarPasso(c, p, v.numero);
}

void criarTabelaVersao(db::Connection& c) {
  ExecutarSQL(c, QStringLiteral("CREATE TABLE IF NOT EXISTS public.versao(VERSAO_BD INTEGER, DATA TIMESTAMP)"));
}

// Run on every ExecutaVersaoBanco call, before any block.
void preambulo(db::Connection& c) {
  criarTabelaVersao(c);
  static const char* const colunas[][2] = {{"NFCE_IDTOKEN", "varchar(50)"},
                                           {"NFCE_TOKEN", "varchar(50)"},
                                           {"NFCE_ARQUIVOPFX", "varchar(500)"},
                                           {"NFCE_NUMEROSERIE", "varchar(50)"},
                                           {"NFCE_SENHA", "varchar(50)"}};
  for (const auto& col : colunas)
    ExecutarSQL(c, QStringLiteral("ALTER TABLE public.EMPRESAS ADD IF NOT EXISTS %1 %2")
                         .arg(QString::fromLatin1(col[0]), QString::fromLatin1(col[1])));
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
  db::Query q(&conexao);
  AbrirSQL(q, QStringLiteral("SELECT MAX(VERSAO_BD) FROM VERSAO"));
  const int maior = q.Fields(0).AsInteger();  // NULL (no row) reads 0
  q.Close();
  for (int v = maior + 1; v <= VERSAO_BANCO_ATUAL; ++v) ExecutaVersaoBanco(conexao, v);
}

void ExecutaVersaoBanco(db::Connection& conexao, int versao) {
  preambulo(conexao);
  // The versions present, read once: asking VERSAO for every number below
  // `versao` on every call would cost thousands of queries on a new database.
  // During the walk only the blocks themselves write VERSAO, each its own
  // number, so the set stays what ExisteVersaoBanco would answer.
  QSet<int> existentes;
  db::Query q(&conexao);
  AbrirSQL(q, QStringLiteral("SELECT DISTINCT VERSAO_BD FROM VERSAO WHERE VERSAO_BD IS NOT NULL"));
  for (; !q.Eof(); q.Next()) existentes.insert(q.Fields(0).AsInteger());
  q.Close();
  const auto& lista = versoes::Versoes();
  for (int i = 0; i <= versao && i < static_cast<int>(lista.size()); ++i) {
    if (existentes.contains(i)) continue;
    executarBloco(conexao, lista[static_cast<size_t>(i)]);
    existentes.insert(i);
  }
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
