#pragma once
// The quote's printouts, composed from plain values (no database, no widgets):
// the receipt-printer text in the printer's tag language and the A4 report.
// The quote editor reads the quote into these records and prints them.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include "reports/Relatorio.h"

struct ItemOrcamentoImpressao {
  QString codigo;
  QString descricao;
  double quantidade = 0;
  double valor_unitario = 0;
  double valor_desconto = 0;
  double valor_total = 0;
};

struct OrcamentoImpressao {
  int id_orcamento = 0;
  QDateTime data;
  QString nome_cliente;
  QString nome_vendedor;
  double valor_total = 0;
  double valor_desconto = 0;
  double valor_acrescimo = 0;
  QDate data_validade;
  QString observacao;
  QVector<ItemOrcamentoImpressao> itens;
};

// The company heading of the receipt (trade name, street, number, district, phone).
struct EmpresaOrcamentoImpressao {
  QString fantasia;
  QString rua;
  QString numero;
  QString bairro;
  QString fone;
};

// The receipt's columns for the COLUNAS setting: the layout narrows by
// 48 - COLUNAS. A value of 25 or less (or a missing one, read as 0) would leave
// the description no room, so it prints the 48-column layout; a value above 48
// prints that layout too.
int ReducaoColunasOrcamento(int colunas);

// The receipt text, lines joined by CR LF, ending with the cut. With `empresa`
// the company heading is printed under the title.
QString MontarCupomOrcamento(const OrcamentoImpressao& orcamento, const EmpresaOrcamentoImpressao* empresa,
                             int colunas);

// The A4 report: the logo (when the picture is not empty), the company's trade
// name (empty for none), the quote's data, one row per line and the validity
// and observation; "Página n de m" at the foot.
rel::Relatorio MontarRelatorioOrcamento(const OrcamentoImpressao& orcamento, const QString& nomeEmpresa,
                                        const QImage& logo);
