#pragma once
// The PIX copy-and-paste payload: a static BR Code (EMV merchant-presented
// QR code as profiled by the Brazilian central bank) that a customer scans or
// pastes into a banking app to pay the bill.
#include <QString>

namespace db {
class Connection;
}

// The payload for the key, the amount ("12.5": point as decimal separator, no
// thousands separator), the merchant's name (1 to 25 characters) and city (1 to
// 15), an optional description (its first 25 characters) and the transaction id
// (blanks removed; "***" unless it has 1 to 20 characters). Empty when an input
// is out of range: a key of 0 or more than 77 characters, an empty or "0.00"
// amount, a name or city of the wrong length, or a data object that would be
// longer than 99 characters.
QString GerarPayloadPix(const QString& chave, const QString& valor, const QString& nomeRecebedor, const QString& cidade,
                        const QString& descricao, const QString& idTransacao);
// EMPRESAS.CHAVE_PIX of company 1, on the connection given or the main one.
QString BuscarChavePix(db::Connection& conexao);
QString BuscarChavePix();
// The name of the session company's city (CIDADES.CID_002), without accents.
QString BuscarCidadeEmpresa(db::Connection& conexao);
QString BuscarCidadeEmpresa();
