#pragma once
// The cashier printer's texts of the cash register, in the POS printer's tag
// language: the slip of a withdrawal or supply and the three closing reports
// of a session (detailed wide, detailed narrow, summary). Pure text builders:
// everything they print comes in a plain struct (finance/ConsultasCaixa.h
// fills the figures), so the same values give the same text.
//
// Amounts are printed to the cent (halves to even) with the decimal comma. An
// amount never loses characters: one wider than its field makes its line
// longer instead of being cut. Texts (names, observations) are cut to their
// fields.
#include <QDateTime>
#include <QString>
#include <QVector>

#include "finance/ConsultasCaixa.h"

// ----- the slip of a withdrawal ("Sangria") or a supply ("Suprimento")
struct ComprovanteMovimentoCaixa {
  bool sangria = true;      // the kind confirmed: the title
  QString usuario{};        // Projeto.sUsuario
  int idCaixa = 0;
  QDateTime abertura{};     // the session's opening (Projeto.dCaixaDataAbertura)
  QDateTime lancamento{};   // this computer's clock at the confirmation
  QString categoria{};      // "Retirada/Sangria", "Outro débito", "Suprimento", "Outro crédito"
  double valor = 0;
  QString observacao{};
  int colunas = 48;         // the CAIXA printer's columns: the rules, the title and the observation use them
};
// Lines separated by CR LF, ending with "</corte>".
QString MontarComprovanteMovimento(const ComprovanteMovimentoCaixa& c);

// ----- the closing reports
struct DadosRelatorioCaixa {
  SessaoCaixaRelatorio sessao{};            // the status form's session row
  TotaisArmazenadosCaixa armazenados{};     // its stored closing totals
  ValoresVendasCaixa vendas{};              // sales, courtesy, discounts, commission, products, change
  QVector<MovimentoListaCaixa> entradas{};  // supplies and other credits (without the opening amount)
  QVector<MovimentoListaCaixa> retiradas{}; // withdrawals and other debits
  bool totaisModulo = false;                // CAIXA_TOTAISMODULO
  bool qtdeModulo = false;                  // CAIXA_QTDEMODULO
};
// The detailed report for a printer of `colunas` columns: the narrow layout
// for 32 and 42, the wide one otherwise (its module and payment lines
// `colunas` - 6 long, the other sections 42). Every line ends with CR LF.
QString MontarRelatorioDetalhadoCaixa(int colunas, const DadosRelatorioCaixa& d);
// The summary: every line of a label and its value exactly `colunas` long
// (longer only for an amount wider than its field).
QString MontarRelatorioResumidoCaixa(int colunas, const SessaoCaixaRelatorio& s);
