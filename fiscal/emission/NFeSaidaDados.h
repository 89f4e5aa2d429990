#pragma once
// The outgoing invoice as the NF-e generation reads it from the database,
// the interstate sharing rates, and the record of an authorisation.
//
// Every statement is bound (ids, company, states). LerDadosNFeSaida reads
// with no transaction: the send to the authority runs outside any. Once the
// authority answered with a protocol, AutorizaNFE records it, posts the
// stock and closes the imported quote in one transaction.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "fiscal/emission/GeracaoNFeSaida.h"

namespace db {
class Connection;
}

// The invoice `idNota` of company `idEmpresa` with its items (ordered by
// item), referenced documents and duplicates, the company row and its
// technical responsible. Raises std::runtime_error when the invoice is not
// there.
DadosNFeSaida LerDadosNFeSaida(db::Connection& c, int idNota, int idEmpresa);

// The rates of ICMS_PARTILHA for the pair of states (the first row).
std::optional<PartilhaICMS> LerPartilhaICMS(db::Connection& c, const QString& ufEmpresa, const QString& ufDestino);

// The stock posting of an invoice's items: "S" an exit, "E" an entry.
// Runs inside AutorizaNFE's transaction, on its connection.
using LancamentoEstoqueNFe = std::function<void(db::Connection& c, int idNota, const QString& movimento)>;

struct AutorizacaoNFe {
  int idNota = 0;
  int idEmpresa = 0;
  int finalidade = 0;
  int idOrcamento = 0;
  QString chave;   // the 44 digits
  QByteArray xml;  // the nfeProc; empty stores null
};

// Records the authorisation: state 11, key, XML, issue and exit dates today;
// purpose 0 posts an exit and purpose 8 an entry; the imported quote (id > 0)
// is closed. All or nothing: the invoice is locked first and must still be
// in state 0 (a second terminal that recorded it meanwhile makes this raise
// std::runtime_error, and nothing is posted twice).
void AutorizaNFE(db::Connection& c, const AutorizacaoNFe& a, const LancamentoEstoqueNFe& lancarEstoque);
