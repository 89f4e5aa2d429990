#pragma once
// The management reports' slip on the cashier's roll printer ("CAIXA"): one
// text in the POS printer tag language, composed from the rows alone (no
// database, no clock) and printed in one print session.
//
//   rel::Slip s;
//   s.colunas = rel::LarguraSlip(LerColunasImpressora("CAIXA"));
//   s.empresa = ...; s.operador = Projeto.sUsuario; s.agora = app::agora();
//   s.titulo = "ENTREGAS POR ENTREGADOR"; s.inicio = ...; s.fim = ...;
//   s.cabecalhoColunas = "ENTREGADOR          QTDE.  TOTAL";
//   s.colunasLinha = {{20, "E"}, {5, "D"}, {7, "D"}};
//   s.linhas.push_back({nome, "3", rel::NumeroSlip(12.5)});
//   s.totais = {"TOTAL QTDE.: 3", "TOTAL GERAL: R$ 12,50"};
//   rel::ImprimirSlip(rel::ComporSlip(s));
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace rel {

// The layout for a printer width: 32 or 42 columns give the 32-column slip,
// any other width the 48-column one.
int LarguraSlip(int colunasImpressora);
// The layout of the "CAIXA" printer (impressoras.ini [CAIXA] COLUNAS, 48 by default).
int LarguraSlipCaixa();

struct ColunaSlip {
  int largura = 0;
  QString alinhamento = QStringLiteral("E");  // AlinharTexto's mode: "E" texts, "D" numbers
};

struct Slip {
  int colunas = 48;  // 32 or 48
  QString empresa;   // the trade name
  QString operador;
  QDateTime agora;   // the print stamp
  QString titulo;    // printed in capitals
  QDate inicio, fim;
  QString cabecalhoColunas;          // fixed text lined up with the columns
  QVector<ColunaSlip> colunasLinha;
  QVector<QStringList> linhas;       // each row's cells, already as text
  QStringList totais;                // the total lines
};

// "</zera></ae>" + the name centred, the stamp, the title and the period
// centred, separator, column line, separator, the rows, separator, the totals,
// separator, "</corte>"; every line ended by CR LF. The 48-column slip's
// separator is "</linha_simples>", the 32-column one a line of 32 "-".
QString ComporSlip(const Slip& slip);
// The heading alone, up to the separator under the column line: for the slips
// whose body is not one row per record (blocks by category).
QString TextoCabecalhoSlip(const Slip& slip);
// Numbers of a slip: "%.2f" and "R$ %.2f" with the decimal comma, whatever the
// process locale.
QString NumeroSlip(double valor);
QString MoedaSlip(double valor);

// Prints on "CAIXA" in one print session (deactivated in every case). False
// when the printer could not be set up (nothing printed; the reason goes to
// the status bar). A failing job raises to the caller.
bool ImprimirSlip(const QString& texto);

}  // namespace rel
