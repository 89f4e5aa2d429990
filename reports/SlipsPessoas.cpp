/*
 * Composes three slips with SlipTexto: waiters, one waiter's products, and guides. Each follows
 * the same path: heading, column captions, one line of cells per row while the sums build up, then
 * the totals and the cut. The captions are fixed strings, so a change of column width or order
 * must be made in both places. CalcularComissaoMostrada stands apart and works out the figures of
 * a customised row before it is put on a slip.
 */
#include "reports/SlipsPessoas.h"

#include "platform/text/Format.h"

namespace rel {

namespace {

// Shorthands for a column aligned with AlinharTexto's "E" (texts) or "D" (numbers).
ColunaSlip E(int largura) { return {largura, QStringLiteral("E")}; }
ColunaSlip D(int largura) { return {largura, QStringLiteral("D")}; }

// The four heading lines of the slips whose headings are all centred.
void CabecalhoCentrado(SlipTexto& s, const CabecalhoSlip& c, int largura, const QString& titulo) {
  s.Topo(c, largura);
  s.Linha(SlipTexto::Centro(titulo, largura));
  s.Linha(SlipTexto::Centro(s.Periodo(c), largura));
}

}  // namespace

QString CupomGarcons(const CabecalhoSlip& c, int colunas, const QVector<LinhaSlipGarcom>& linhas) {
  SlipTexto s(colunas);
  const bool estreito = s.Estreito();
  CabecalhoCentrado(s, c, estreito ? 42 : 48, QStringLiteral("VENDAS POR GARCOM"));
  s.Separador();
  s.Linha(QStringLiteral("GARCOM                TOTAL VENDAS      COMISSAO"));
  s.Separador();
  double total = 0, comissao = 0;
  for (const LinhaSlipGarcom& l : linhas) {
    // The narrow cells take 15 + 8 + 8 = 31 characters and leave out the "R$ " prefix to fit; the
    // wide ones take 21 + 13 + 14 = 48.
    if (estreito)
      s.Celulas({{l.nome, E(15)}, {NumeroSlip(l.totalVenda), D(8)}, {NumeroSlip(l.comissao), D(8)}});
    else
      s.Celulas({{l.nome, E(21)}, {MoedaSlip(l.totalVenda), D(13)}, {MoedaSlip(l.comissao), D(14)}});
    // The sums use the values as given, not the printed text: three rows of 1.004 print as 1,00
    // each but total 3,01.
    total += l.totalVenda;
    comissao += l.comissao;
  }
  s.Separador();
  s.Valor(QStringLiteral("TOTAL VENDA:    "), MoedaSlip(total));
  s.Valor(QStringLiteral("TOTAL COMISSAO: "), MoedaSlip(comissao));
  s.Separador();
  s.Corte();
  return s.Texto();
}

QString CupomProdutosGarcom(const CabecalhoSlip& c, int colunas, const QString& garcom,
                            const QVector<LinhaSlipProduto>& linhas) {
  SlipTexto s(colunas);
  const bool estreito = s.Estreito();
  const QString titulo = QStringLiteral("VENDAS POR GARCOM AGRUPADO");
  // The narrow heading is left-aligned without padding, so it does not go through Topo; the
  // opening tags have to be written here.
  if (estreito) {
    s.Linha(QStringLiteral("</zera></ae>") + c.empresa.left(42));
    s.Linha(s.Carimbo(c));
    s.Linha(titulo);
    s.Linha(garcom);
    s.Linha(s.Periodo(c));
  } else {
    s.Topo(c, 48);
    s.Linha(SlipTexto::Centro(titulo, 48));
    s.Linha(SlipTexto::Centro(garcom, 48));
    s.Linha(SlipTexto::Centro(s.Periodo(c), 48));
  }
  s.Separador();
  s.Linha(estreito ? QStringLiteral("PRODUTO            QTDE.   TOTAL")
                   : QStringLiteral("PRODUTO                            QTDE.   TOTAL"));
  s.Separador();
  double quantidade = 0, total = 0, comissao = 0;
  for (const LinhaSlipProduto& l : linhas) {
    // The narrow name is cut to 15 inside an 18-character column, which keeps at least three
    // blanks before the quantity. The widths add up to 18 + 6 + 8 = 32, or 34 + 6 + 8 = 48.
    s.Celulas({{estreito ? l.nome.left(15) : l.nome, E(estreito ? 18 : 34)},
               {NumeroSlip(l.quantidade), D(6)},
               {NumeroSlip(l.totalVenda), D(8)}});
    quantidade += l.quantidade;
    total += l.totalVenda;
    // The commission has no column on this slip and appears only in the totals.
    comissao += l.comissao2;
  }
  s.Separador();
  if (estreito) {
    s.Linha(QStringLiteral("QTDE VENDA: ") + NumeroSlip(quantidade));
    s.Linha(QStringLiteral("TOTAL: ") + MoedaSlip(total));
    s.Linha(QStringLiteral("TOTAL COMISSAO: ") + MoedaSlip(comissao));
  } else {
    s.Valor(QStringLiteral("QTDE VENDA:     "), NumeroSlip(quantidade));
    s.Valor(QStringLiteral("TOTAL VENDA:    "), MoedaSlip(total));
    s.Valor(QStringLiteral("TOTAL COMISSAO: "), MoedaSlip(comissao));
  }
  s.Separador();
  s.Corte();
  return s.Texto();
}

ComissaoMostrada CalcularComissaoMostrada(double base, double percentual, double mostrar) {
  ComissaoMostrada r;
  // The commission is rounded first and the shown total is derived from the rounded value. With
  // base 200, percentual 10 and mostrar 8, the commission is 20 and the shown total 20 x 12.5 =
  // 250, of which 20 is 8%.
  r.comissao = txt::ArredondarMoeda(base * percentual / 100.0);
  // The test also keeps a zero `mostrar` out of the division.
  r.totalVenda = mostrar > 0 ? txt::ArredondarMoeda(r.comissao * (100.0 / mostrar)) : txt::ArredondarMoeda(base);
  return r;
}

QString CupomGuias(const SlipGuias& g) {
  SlipTexto s(48);
  CabecalhoCentrado(s, g.cabecalho, 48, QStringLiteral("VENDAS POR GUIA"));
  s.Separador();
  QString cabecalho;
  // Each of the four captions has its own order of amounts, which must match the branch for the
  // same two flags in the row loop below.
  if (g.personalizado)
    cabecalho = g.porMesa ? QStringLiteral("GUIA                  MESA      TOTAL   COMISSAO")
                          : QStringLiteral("Guia                      Comissao  Total Vendas");
  else
    cabecalho = g.porMesa ? QStringLiteral("Guia                  Mesa   Comissao      Total")
                          : QStringLiteral("GUIA                  TOTAL VENDAS      COMISSAO");
  s.Linha(cabecalho);
  s.Separador();
  double total = 0, comissao = 0;
  for (const LinhaSlipGuia& l : g.linhas) {
    const QPair<QString, ColunaSlip> nome{l.nome, E(21)};
    const QString mesa = QString::number(l.mesa);
    // Every variant fills 48 columns: 21 + 5 + 11 + 11 with the table, 21 + 13 + 14 without it.
    if (g.porMesa && g.personalizado)
      s.Celulas({nome, {mesa, D(5)}, {MoedaSlip(l.totalVenda), D(11)}, {MoedaSlip(l.comissao), D(11)}});
    else if (g.porMesa)
      s.Celulas({nome, {mesa, D(5)}, {MoedaSlip(l.comissao), D(11)}, {MoedaSlip(l.totalVenda), D(11)}});
    else if (g.personalizado)
      s.Celulas({nome, {MoedaSlip(l.comissao), D(13)}, {MoedaSlip(l.totalVenda), D(14)}});
    else
      s.Celulas({nome, {MoedaSlip(l.totalVenda), D(13)}, {MoedaSlip(l.comissao), D(14)}});
    total += l.totalVenda;
    comissao += l.comissao;
  }
  s.Separador();
  // The plain per-guide slip and the customised per-table one write "Total Venda:".
  const bool vendaNoSingular = g.porMesa == g.personalizado;
  s.Valor(vendaNoSingular ? QStringLiteral("Total Venda:    ") : QStringLiteral("Total Vendas:   "), MoedaSlip(total));
  s.Valor(QStringLiteral("Total Comissao: "), MoedaSlip(comissao));
  if (g.estacionamento > 0) s.Valor(QStringLiteral("Estacionamento: "), MoedaSlip(g.estacionamento));
  if (g.agenciamento > 0) {
    s.Valor(QStringLiteral("Agenciamento:   "), MoedaSlip(g.agenciamento));
    s.Linha(QString());
  }
  // Adds both extras even when their lines were left out as zero: commission 50, parking 10 and no
  // agency give 60.
  s.Valor(QStringLiteral("Total Repasse:  "), MoedaSlip(comissao + g.estacionamento + g.agenciamento));
  s.Linha(QString());
  s.Separador();
  // One of the two values is enough to print both lines, so the other may show its label with
  // nothing after it.
  if (!g.personalizado && (!g.cpf.isEmpty() || !g.chavePix.isEmpty())) {
    s.Linha(SlipTexto::Centro(QStringLiteral("Cpf: ") + g.cpf, 48));
    s.Linha(SlipTexto::Centro(g.tipoPix + QStringLiteral(": ") + g.chavePix, 48));
    s.Separador();
  }
  // This slip ends right at the cut tag, without the CR LF that the other two have after it.
  s.Corte(false);
  return s.Texto();
}

}  // namespace rel
