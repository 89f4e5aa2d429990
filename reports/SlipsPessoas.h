#pragma once
// The slips of the per-person sales reports (waiters, a waiter's products,
// guides with the pass-on) and the customised commission rule they share.
// Pure: composed from rows and headings, no database.
#include <QString>
#include <QVector>

#include "reports/SlipTexto.h"

namespace rel {

// ----- waiters
// One waiter of the waiters slip: the name, the sales total and the commission printed.
struct LinhaSlipGarcom {
  QString nome;
  double totalVenda = 0;
  double comissao = 0;
};
// "VENDAS POR GARCOM": the narrow layout (32-column slip, headings centred to
// 42) or the wide one (48).
QString CupomGarcons(const CabecalhoSlip& c, int colunas, const QVector<LinhaSlipGarcom>& linhas);

// One product of a waiter's products slip.
struct LinhaSlipProduto {
  QString nome;
  double quantidade = 0;
  double totalVenda = 0;
  double comissao2 = 0;
};
QString CupomProdutosGarcom(const CabecalhoSlip& c, int colunas, const QString& garcom,
                            const QVector<LinhaSlipProduto>& linhas);

// ----- customised commissions
// The commission and the shown sales total of a customised row: the
// commission is `basis` x percentual / 100 to the cent (halves to even); the
// shown total is the commission x (100 / mostrar) to the cent. With `mostrar`
// 0 or less (not set) the shown total is the basis itself, to the cent.
struct ComissaoMostrada {
  double comissao = 0;
  double totalVenda = 0;
};
ComissaoMostrada CalcularComissaoMostrada(double base, double percentual, double mostrar);

// ----- guides
// One row of a guides slip; `mesa` is printed only by the per-table layouts.
struct LinhaSlipGuia {
  QString nome;
  int mesa = 0;
  double totalVenda = 0;
  double comissao = 0;
};
struct SlipGuias {
  CabecalhoSlip cabecalho;
  bool porMesa = false;
  bool personalizado = false;
  QVector<LinhaSlipGuia> linhas;
  double estacionamento = 0;
  double agenciamento = 0;
  // The guide's PIX block (the plain report only, when cpf or chave is set).
  QString cpf, tipoPix, chavePix;
};
// "VENDAS POR GUIA" on 48 columns: the rows, the totals, parking and agency
// when above 0, the pass-on (commission + parking + agency), the PIX block.
QString CupomGuias(const SlipGuias& s);

}  // namespace rel
