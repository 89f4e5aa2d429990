#pragma once
// "Importador de Produtos" (TfrmImportarProdutosMarvesk): the products another
// restaurant system exported to a ";"-separated file come into the session
// company. Two header lines; then one product per line, columns by position:
//
//   0 Codigo  1 Ean  2 Descricao  3 Preco  4 Categoria  5 EstoqueMinimo
//   6 Quantidade  7 Custo  8 Unidade  9 PesoAutomatico  10 SetorImpressao
//   11 Visivel  12 Ncm  13 Cest  14 Origem  15 Cst  16 Csosn  17 CstPis
//   18 CstCofins  19 Cfop
//
// A product is written as the product record starts a new one
// (TRegistroProduto::PreencherNovoProduto: active, kind 1, ...) with the row's
// values over it. Its unit, category and stock sector are the company's own:
// the unit whose code text is the row's ("UNIDADES", "UNIDADE", "UNID" and "UN"
// all mean "UN"; none: unit 1), the category of that name (created when there
// is none), the sector "ALMOXARIFADO" (none: sector 1). A positive quantity is
// the product's opening stock in that sector, with its history line.
//
// Numbers are read the Brazilian way whatever this computer's locale: the
// price with its points taken as decimal commas ("12.50" is 12,50), the other
// numbers with the decimal comma only ("1.5" is no number, so 0).
//
// Opened by the main menu, the settings screen's data tools and the company
// screen with the owner alone ("TfrmImportarProdutosMarvesk").
#include <QVariant>
#include <functional>

#include "catalog/ImportacaoCsv.h"

namespace db {
class Connection;
}

// The print sector of the SetorImpressao column: "BALCAO" 1, "COZINHA" 2,
// "BAR" 3, "SALAO" 4, "AMBIENTE" 5, anything else 0.
int SetorImpressaoDoTexto(const QString& setor);
// The fiscal codes of a row as they are stored: the origin (0 when the text is
// no whole number or is -1), the ICMS CST or CSOSN (null unless a whole number
// of 0 or more), the PIS or COFINS CST (49 unless a code above 0 of the table
// `tabela`, column `coluna`), the CFOP (without the special characters, 4 at most).
int OrigemDoTexto(const QString& origem);
QVariant CstIcmsDoTexto(const QString& cst);
int CstPisCofinsDoTexto(db::Connection& conexao, const QString& cst, const QString& tabela, const QString& coluna);

// One data row as a product of the company, in its own transaction on the
// connection (joining the caller's when one is open). Raises when the row
// cannot be written; then nothing of it (not even its new category) stays.
// Returns the new product's code.
int ImportarLinhaProduto(db::Connection& conexao, const QString& linha, int empresa);
// Every data row of the file's lines (after the two header lines), each on its
// own; a row that fails is counted, logged and handed to aoRecusar with its
// line and reason, and the import goes on.
ResultadoImportacao ImportarProdutosCsv(db::Connection& conexao, const QStringList& linhas, int empresa,
                                        const std::function<void(const LinhaDados&, const QString&)>& aoRecusar = {});

class TfrmImportarProdutosMarvesk : public TfrmImportadorCsv {
  Q_OBJECT
 public:
  explicit TfrmImportarProdutosMarvesk(QWidget* owner);

 protected:
  // Every row; a failed one shows "Erro na importação de produtos. Detalhe: "
  // with its line and reason.
  ResultadoImportacao Importar(const QStringList& linhas) override;
};
