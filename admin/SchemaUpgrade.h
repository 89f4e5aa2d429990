#pragma once
// Schema upgrade: brings the shared database from the installed base schema to
// the current version, at every start of the program, before anyone signs in.
//
// The schema is the base database plus the numbered versions 0 to
// VERSAO_BANCO_ATUAL. Each version is an ordered list of steps (SQL texts,
// guarded or not, and a few routines, see SchemaVersions.h) that ends by
// recording its number in VERSAO. The upgrade reads VERSAO once and walks the
// missing versions in ascending order, the preamble once before them. Each
// version is one transaction that holds its steps and its VERSAO row; a
// guarded step runs under a savepoint, so its failure undoes only that step.
// A failing unguarded step raises its db::Error and rolls its version back
// whole (none of its columns, rows or its VERSAO row remain) and stops the
// upgrade; the versions before it stay committed, and the next start runs the
// failed version again from its first step. The settings writes of a version
// (terminal ini files) run before its transaction, and again when it runs
// again: they are written to leave the same settings every time.
//
// Two terminals that start at the same moment are serialised by a PostgreSQL
// session advisory lock held for the whole upgrade; the versions are read
// inside the lock, so the second terminal finds the work done.
//
// Every routine runs on the connection it is given (the main one, a second
// terminal's, the database tool's); AtualizaBancoDados without one is the
// main form's call and passes the main connection.
#include <QString>

#include "platform/db/Connection.h"

namespace db {
class Query;
}

// Highest version this program knows.
constexpr int VERSAO_BANCO_ATUAL = 146;

// Key of the session advisory lock that serialises the upgrade ("KVUPGRAD").
constexpr long long CHAVE_BLOQUEIO_ATUALIZACAO = 0x4B56555047524144LL;

// Brings the database to VERSAO_BANCO_ATUAL: creates VERSAO when it is
// missing and reads its numbers, highest m; below VERSAO_BANCO_ATUAL it runs
// what ExecutaVersaoBanco for m + 1 to VERSAO_BANCO_ATUAL would run together
// (every missing version from 0 up), in one walk. A database whose highest row
// is VERSAO_BANCO_ATUAL (or above) is left alone, even when a lower number is
// missing.
void AtualizaBancoDados(db::Connection& conexao);
void AtualizaBancoDados();

// One upgrade step: the preamble, then every version from 0 to `versao` that has
// no row in VERSAO, in ascending order. Takes no lock (AtualizaBancoDados does).
void ExecutaVersaoBanco(db::Connection& conexao, int versao);

// True when VERSAO holds a row for the version.
bool ExisteVersaoBanco(db::Connection& conexao, int versao);

// ----- seed and repair routines of version 0
// The payment method 'SALDO DEVOLUCAO' (on account, returns): created when
// missing, otherwise switched to "on account".
void CriarFormaPagamentoSaldoDevolucao(db::Connection& conexao);
// The payment method 'NAO IDENTIFICADA', created when missing.
void CriarFormaPagamentoNaoIdentificada(db::Connection& conexao);
// Customers whose city text is '147' get the city of the company.
void CorrigirCidadeClientes(db::Connection& conexao);
// Customer 0 'NAO IDENTIFICADO' of company 1, created when missing.
void CriarClienteNaoIdentificado(db::Connection& conexao);
// ICMS_PARTILHA rows of the company states AL, PE, SE and RN (26 destinations
// each), for each state that has none yet.
void PreencherPartilhaIcms(db::Connection& conexao);

// Highest payment-method id plus one, leaving out the reserved ids 10000000 to
// 10000003 (1 on a table without other rows).
int ProximoCodigoFormaPagamento(db::Connection& conexao);

// Inserts one ICMS_PARTILHA row with the query given (its SQL is set here).
void InserirPartilhaIcms(db::Query& query, const QString& ufEmpresa, const QString& ufDestino, double aliquotaInterna,
                         double aliquotaUf, double aliquotaFcp);
