#pragma once
// What the NFC-e and the CF-e of a sale write back the same way once the
// document is accepted: each item's taxes as the document holds them and
// each payment's fiscal code, one statement each, and the receivables text of
// the additional information.
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace db {
class Connection;
class Query;
}  // namespace db

namespace fiscalvenda {

// One item's taxes, in this order: origin, CST, CSOSN, ICMS rate, ICMS value,
// PIS CST, PIS rate, PIS value, COFINS CST, COFINS rate, COFINS value,
// modality, CFOP, base reduction, ST base reduction, item number (ITE_001).
using ImpostosItem = QVariantList;

// One UPDATE of VENDAITEM for all the rows (none: nothing runs).
void GravarImpostosItens(db::Connection& c, const QList<ImpostosItem>& linhas, int venda, int empresa);

// One payment's fiscal code (SFI_CODIGO) and its ENCERRAVENDAITEM row.
struct CodigoPagamento {
  int sfi = 0;
  int item = 0;
};
// One UPDATE of ENCERRAVENDAITEM for the closing's payments (none: nothing runs).
void GravarCodigosPagamento(db::Connection& c, const QList<CodigoPagamento>& pagamentos, int encerramento,
                            int empresa);

// The sale's receivables as the additional information lists them ("Documento
// Vencimento Valor;" and one line each, dots as fill); empty without any.
QString TextoRecebiveis(db::Query& q);

// A statement about the sale opened on the main connection and placed at its
// first row: :VENDA (when the text names it) and :EMPRESA bound.
std::unique_ptr<db::Query> AbrirConsultaVenda(const QString& sql, int venda, int empresa);

// A column of the current row by its name.
QString CampoTexto(db::Query& q, const char* nome);
double CampoNumero(db::Query& q, const char* nome);
int CampoInteiro(db::Query& q, const char* nome);

// A code an enumeration has no text for is stored as none.
inline QVariant CodigoOuNulo(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

}  // namespace fiscalvenda
