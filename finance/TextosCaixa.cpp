/*
 * Builds the cash register's printed texts as lines of text and printer tags, from structs filled
 * beforehand. MontarComprovanteMovimento joins a list of lines, while the reports stream theirs
 * into a Texto, which ends each one with CR LF. MontarRelatorioDetalhadoCaixa picks the narrow or
 * the wide builder by the column count; MontarRelatorioResumidoCaixa works from the session row
 * alone. Columns line up by padding each piece to a fixed width: campoValor serves amounts and
 * counts, which must stay whole, and AlinharTexto serves texts, where typed ones also pass through
 * dado.
 */
#include "finance/TextosCaixa.h"

#include <QStringList>
#include <algorithm>

#include "platform/devices/PosPrinterTags.h"
#include "platform/text/Format.h"
#include "shell/LayoutTexto.h"

namespace {

const QString FIM = QStringLiteral("\r\n");
const QString ESQUERDA = QStringLiteral("E");
const QString DIREITA = QStringLiteral("D");

// Decodes accented literals from UTF-8, so that size() counts letters and not bytes: "CARTAO
// DÉBITO" is 13 long, and the fields computed from label sizes stay right.
QString u(const char* t) { return QString::fromUtf8(t); }

// An amount to the cent, without a negative zero.
double centavos(double v) {
  const double r = txt::ArredondarMoeda(v);
  // An amount such as -0.004 rounds to -0.0, which compares equal to 0.0; returning the literal
  // drops the sign, so it prints as 0,00 and not -0,00.
  return r == 0.0 ? 0.0 : r;
}
QString valor(double v) { return txt::Format(QStringLiteral("%.2f"), {centavos(v)}); }
QString moeda(double v) { return QStringLiteral("R$ ") + valor(v); }
QString contagem(int n) { return QString::number(n); }

// An amount in its field: padded as AlinharTexto pads, never cut.
QString campoValor(const QString& texto, const QString& alinhamento, int largura) {
  // The test comes first because AlinharTexto cuts what is too long. "R$ 12,50" in 13 columns gets
  // five blanks, while a field of 8 or less, even zero or negative when a label has used up the
  // line, returns the text unchanged.
  return texto.size() >= largura ? texto : AlinharTexto(texto, alinhamento, largura);
}
QString esquerda(const QString& texto, int largura) { return AlinharTexto(texto, ESQUERDA, largura); }
// A typed text (a name, a note) as it joins the layout: its tags print as text,
// never as a command that opens the drawer or cuts. Escaped once cut to its
// field, as the separator it adds takes no column.
QString dado(const QString& texto) { return dev::EscaparTagsPos(texto); }

QString textoData(const QDate& d, const char* formato) {
  // An invalid date gives an empty text, which the wide report pads, so the HRS: label after it
  // keeps its column. Midnight is there just to make a QDateTime; the formats passed in print the
  // date alone.
  return d.isValid() ? txt::FormatDateTime(QString::fromLatin1(formato), QDateTime(d, QTime(0, 0))) : QString();
}
QString textoHora(const QTime& h) {
  return h.isValid() ? txt::FormatDateTime(QStringLiteral("hh:nn"), QDateTime(QDate(1899, 12, 30), h)) : QString();
}
QString textoDataHora(const QDateTime& d) {
  return d.isValid() ? txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), d) : QString();
}

double soma(const QVector<MovimentoListaCaixa>& l) {
  double s = 0;
  for (const MovimentoListaCaixa& m : l) s += m.valor;
  return s;
}

// The text being built, one line at a time.
class Texto {
 public:
  Texto& operator<<(const QString& linha) {
    t_ += linha + FIM;
    return *this;
  }
  const QString& texto() const { return t_; }

 private:
  QString t_;
};

// ------------------------------------------------------------------ detailed, wide

QString detalhadoLargo(int colunas, const DadosRelatorioCaixa& d) {
  const SessaoCaixaRelatorio& s = d.sessao;
  const TotaisArmazenadosCaixa& a = d.armazenados;
  // 48 columns give 42, the length of the rules and of the fixed fields. Other counts change just
  // the lines written through linha.
  const int largura = colunas - 6;
  const QString tracos(42, QLatin1Char('-'));
  const QString tracosFechamento = QStringLiteral(" ") + QString(41, QLatin1Char('-'));
  Texto t;
  // A label and its value, right-aligned to the line width; tags around it do not count.
  auto linha = [&](const QString& rotulo, const QString& v, const QString& abre = {}, const QString& fecha = {}) {
    // The value gets what the label leaves: with largura 42, VENDAS MESA takes 11 columns and its
    // amount is right-aligned in the other 31.
    t << abre + rotulo + campoValor(v, DIREITA, largura - rotulo.size()) + fecha;
  };
  auto detalhe = [&](const char* rotulo, const QString& v) { t << esquerda(u(rotulo), 29) + campoValor(v, DIREITA, 13); };

  t << QStringLiteral("</zera>************INFORMACOES CAIXA ************")
    << QStringLiteral("ID CAIXA:  ") + contagem(s.idCaixa)
    << QStringLiteral("RESPONSAVEL CAIXA:") + dado(esquerda(s.nomeUsuario, 22))
    << QStringLiteral("DATA ABERTURA:    ") + esquerda(textoData(s.dataAbertura, "dd/mm/yyyy"), 12) + QStringLiteral("HRS:") +
           esquerda(textoHora(s.horaAbertura), 6)
    << QStringLiteral("DATA FECHAMENTO:  ") + esquerda(textoData(s.dataFechamento, "dd/mm/yyyy"), 12) + QStringLiteral("HRS:") +
           esquerda(textoHora(s.horaFechamento), 5)
    << tracos;

  // The session's sales, each with its service or delivery fee once, less the
  // courtesy: the same figure and count as the daily sales of that day.
  const int quantidade = d.vendas.quantidadeVendas;
  t << QStringLiteral("           DETALHES") << tracos;
  // Courtesy comes off before formatting: sales of 1000 with 50 of courtesy print R$ 950,00. The
  // average below must start from the same net amount, or it would not match this line and the
  // count.
  detalhe("Vendas:", moeda(d.vendas.totalVendas - d.vendas.cortesia));
  detalhe("Quantidade de Vendas:", contagem(quantidade));
  detalhe("Ticket Medio:", moeda(TicketMedioCaixa(d.vendas.totalVendas - d.vendas.cortesia, quantidade)));
  t << tracos << QStringLiteral("          INFORMATIVO") << tracos;
  detalhe("Servicos:", moeda(s.acrescimoVenda));
  detalhe("Descontos:", moeda(d.vendas.desconto));
  detalhe("Pagamentos Conta:", moeda(s.totalOutrosCreditos));
  detalhe("Abertura:", moeda(s.valorInicial));
  detalhe("Suprimentos:", moeda(s.totalSuprimento));
  detalhe("Sangrias:", moeda(s.totalRetirada));
  t << tracos;

  // Each movement takes two lines and a rule: the date in 27 columns with the amount in 13, then
  // the reason, held to 28 characters, which with its label makes 36 of the 42 columns.
  auto movimentos = [&](const QVector<MovimentoListaCaixa>& lista) {
    for (const MovimentoListaCaixa& m : lista)
      t << esquerda(textoDataHora(m.data), 27) + campoValor(valor(m.valor), DIREITA, 13)
        << QStringLiteral("MOTIVO: ") + dado(esquerda(m.observacao, 28)) << tracos;
  };
  // A session without entries gets no heading and no zero total; the withdrawals below follow the
  // same rule.
  if (!d.entradas.isEmpty()) {
    t << QStringLiteral("             ENTRADA DE CAIXA") << tracos << QStringLiteral("DATA/HORA           MOTIVO           VALOR")
      << tracos;
    movimentos(d.entradas);
    t << QStringLiteral("TOTAL ENTRADAS:  ") + campoValor(moeda(soma(d.entradas)), ESQUERDA, 10) << QStringLiteral(" ");
  }
  if (!d.retiradas.isEmpty()) {
    t << QStringLiteral("            SAIDA DE CAIXA") << tracos << QStringLiteral("DATA/HORA        MOTIVO              VALOR")
      << tracos;
    movimentos(d.retiradas);
    t << QStringLiteral("TOTAL SAIDAS:    ") + campoValor(moeda(soma(d.retiradas)), ESQUERDA, 10) << tracosFechamento;
  }

  const QString negrito = QStringLiteral("<n>"), fimNegrito = QStringLiteral("</n>");
  if (d.totaisModulo) {
    t << QStringLiteral("           TOTAIS POR MODULO        ") << tracos;
    linha(QStringLiteral("VENDAS MESA"), moeda(a.totalMesa));
    linha(QStringLiteral("VENDAS BALCAO"), moeda(a.totalBalcao));
    linha(QStringLiteral("VENDAS PDV"), moeda(a.totalPdv));
    linha(QStringLiteral("VENDAS DELIVERY"), moeda(a.totalDelivery));
    linha(QStringLiteral("    VENDAS PC "), moeda(a.totalPc), negrito, fimNegrito);
    linha(QStringLiteral(" VENDAS IFOOD "), moeda(a.totalIfood), negrito, fimNegrito);
    linha(QStringLiteral("  VENDAS SITE "), moeda(a.totalSite), negrito, fimNegrito);
    t << tracos;
  }
  if (d.qtdeModulo) {
    t << QStringLiteral("          QUANTIDADE POR MODULO        ") << tracos;
    linha(QStringLiteral("QT. VENDAS MESA"), contagem(a.qtdeMesa));
    linha(QStringLiteral("QT. VENDAS BALCAO"), contagem(a.qtdeBalcao));
    linha(QStringLiteral("QT. VENDAS PDV"), contagem(a.qtdePdv));
    linha(QStringLiteral("QT. VENDAS DELIVERY"), contagem(a.qtdeDelivery));
    linha(QStringLiteral("  QT. VENDAS PC"), contagem(a.qtdePc), negrito, fimNegrito);
    linha(QStringLiteral("  QT. VENDAS IFOOD"), contagem(a.qtdeIfood), negrito, fimNegrito);
    linha(QStringLiteral("  QT. VENDAS SITE"), contagem(a.qtdeSite), negrito, fimNegrito);
  }

  t << tracos << QStringLiteral("           FORMAS DE RECEBIMENTO          ") << tracos;
  linha(QStringLiteral("DINHEIRO"), moeda(a.dinheiro));
  linha(u("CARTAO DÉBITO"), moeda(a.debito));
  linha(u("CARTÃO CRÉDITO"), moeda(a.credito));
  linha(QStringLiteral("PRAZO (CONTA ASS.)"), moeda(a.fiado));
  linha(QStringLiteral("OUTRA FORMA"), moeda(a.outra));
  linha(QStringLiteral("TRANSFERENCIA"), moeda(a.transferencias));
  linha(QStringLiteral("ONLINE"), moeda(a.online));
  linha(QStringLiteral("CORTESIA"), moeda(d.vendas.cortesia));
  t << QString();
  // Courtesy, listed just above, stays out of this sum; the opening amount and the cash movements
  // are not in it either, unlike the conference total further down.
  const double recebido = a.dinheiro + a.debito + a.credito + a.fiado + a.outra + a.transferencias + a.online;
  t << QStringLiteral("TOTAL:    ") + campoValor(moeda(recebido), ESQUERDA, 10) << tracosFechamento;

  // Conference: what the system holds against what was counted.
  t << tracos << QStringLiteral("           VALORES DE CONFERENCIA         ") << tracos
    << QStringLiteral("FORMA PAG.    VL SIST.  VL. INFO  DIFEREN.") << tracos;
  // The columns are 13 + 9 + 10 + 10 = 42. Expected 100.004 against counted 100.006 prints 100,00
  // and 100,01 with a difference of 0,01, where the raw difference of 0.002 would print 0,00. A
  // positive result means more was counted than expected.
  auto conferencia = [&](const QString& rotulo, double sistema, double informado) {
    // The difference of the printed values, so the three columns always agree.
    t << esquerda(rotulo, 13) + campoValor(valor(sistema), DIREITA, 9) + campoValor(valor(informado), DIREITA, 10) +
             campoValor(valor(centavos(informado) - centavos(sistema)), DIREITA, 10);
  };
  // What the drawer should hold, not just the cash sales: 100 at the opening, 500 in cash sales,
  // 50 of supplies and 80 in the retiradas list give 570. A count of 565 then prints -5,00. The
  // list takes in other debits as well as withdrawals.
  const double dinheiroSistema = s.valorInicial + a.dinheiro + s.totalSuprimento - soma(d.retiradas);
  conferencia(QStringLiteral("DINHEIRO"), dinheiroSistema, s.informadoDinheiro);
  conferencia(QStringLiteral("CREDITO"), a.credito, s.informadoCartao);
  conferencia(QStringLiteral("DEBITO"), a.debito, s.informadoDebito);
  conferencia(QStringLiteral("OUTROS"), a.outra, s.informadoOutros);
  conferencia(QStringLiteral("PRAZO"), a.fiado, s.informadoFiadoNovo);
  conferencia(QStringLiteral("TRANSFERENCIAS"), a.transferencias, s.informadoTransferencias);
  conferencia(QStringLiteral("ONLINE"), a.online, s.informadoOnline);
  // Courtesy has no counted figure, so the same value goes on both sides and its difference is
  // 0,00; the total below leaves it out.
  conferencia(QStringLiteral("CORTESIA"), d.vendas.cortesia, d.vendas.cortesia);
  t << QStringLiteral("             --------- --------- ---------");
  // Cash enters as dinheiroSistema, so the opening amount, supplies and withdrawals weigh on this
  // total. With the figures above and no other payments it is 570, while TOTAL under FORMAS DE
  // RECEBIMENTO is 500. A payment kind added to one side must be added to the other, or its whole
  // amount shows up as a difference.
  conferencia(QStringLiteral("TOTAL GERAL  "),
              dinheiroSistema + a.credito + a.debito + a.outra + a.cheque + a.transferencias + a.online + a.fiado,
              s.informadoDinheiro + s.informadoCartao + s.informadoDebito + s.informadoOutros + s.informadoCheque +
                  s.informadoTransferencias + s.informadoOnline + s.informadoFiadoNovo);
  t << tracos << QStringLiteral("</corte>");
  return t.texto();
}

// ------------------------------------------------------------------ detailed, narrow (58 mm)

QString detalhadoEstreito(const DadosRelatorioCaixa& d) {
  const SessaoCaixaRelatorio& s = d.sessao;
  const TotaisArmazenadosCaixa& a = d.armazenados;
  const QString tracos(32, QLatin1Char('-'));
  Texto t;
  // Nothing is aligned here: the amount follows its label, which brings its own final blank, and
  // each item closes with a rule.
  auto item = [&](const char* rotulo, double v) { t << u(rotulo) + moeda(v) << tracos; };
  t << QStringLiteral("</zera>INFORMACOES CAIXA") << QStringLiteral("ID CAIXA: ") + contagem(s.idCaixa)
    << QStringLiteral("RESPONSAVEL: ") + dado(s.nomeUsuario)
    << QStringLiteral("ABERTURA: ") + textoData(s.dataAbertura, "dd/mm/yy") + QStringLiteral(" ") + textoHora(s.horaAbertura)
    << QStringLiteral("FECHAMENTO: ") + textoData(s.dataFechamento, "dd/mm/yy") + QStringLiteral(" ") +
           textoHora(s.horaFechamento)
    << tracos;
  t << QStringLiteral("  ENTRADAS(+)") << tracos;
  item("Produtos: ", d.vendas.produtos);
  item("Servicos: ", d.vendas.comissao);
  item("Couvert: ", s.valorCouvert);
  item("Suprimentos: ", s.totalSuprimento);
  item("Pagamentos Conta: ", s.totalOutrosCreditos);
  item("Abertura: ", s.valorInicial);
  t << QStringLiteral("  SAIDAS(-)") << tracos;
  item("Descontos: ", d.vendas.desconto);
  item("Sangrias: ", s.totalRetirada);
  item("Outros Débitos: ", s.totalOutrosDebitos);
  item("Deixado Conta: ", d.vendas.trocoEntregue);

  // Date 8, reason 16 and amount 7 make 31 of the 32 columns. The amount goes without R$: 1234,56
  // just fills its field, and 12345,67 makes the line one longer.
  auto movimentos = [&](const QString& titulo, const QVector<MovimentoListaCaixa>& lista) {
    t << titulo << tracos << QStringLiteral("DATA               MOTIVO  VALOR") << tracos;
    for (const MovimentoListaCaixa& m : lista)
      t << esquerda(m.data.isValid() ? txt::FormatDateTime(QStringLiteral("dd/mm/yy"), m.data) : QString(), 8) +
               dado(esquerda(m.observacao, 16)) + campoValor(valor(m.valor), DIREITA, 7)
        << tracos;
  };
  if (!d.entradas.isEmpty()) {
    movimentos(QStringLiteral("  ENTRADA DE CAIXA"), d.entradas);
    t << QStringLiteral("TOTAL ENTRADAS: ") + moeda(soma(d.entradas));
  }
  if (!d.retiradas.isEmpty()) {
    movimentos(QStringLiteral("  SAIDA DE CAIXA"), d.retiradas);
    t << QStringLiteral("TOTAL SAIDAS: ") + moeda(soma(d.retiradas)) << tracos;
  }
  t << tracos << QStringLiteral(" FORMAS DE RECEBIMENTO ") << tracos;
  // This layout ends with the payment kinds: it has no sum and no conference against the counted
  // values, so a change to those concerns the wide text alone.
  t << QStringLiteral("DINHEIRO ") + moeda(a.dinheiro) << u("CARTAO DÉBITO ") + moeda(a.debito)
    << u("CARTÃO CRÉDITO ") + moeda(a.credito) << QStringLiteral("PRAZO (CONTA ASS.) ") + moeda(a.fiado)
    << QStringLiteral("OUTRA FORMA ") + moeda(a.outra) << QStringLiteral("TRANSFERENCIA ") + moeda(a.transferencias)
    << QStringLiteral("ONLINE ") + moeda(a.online) << QString() << QStringLiteral("</corte>");
  return t.texto();
}

}  // namespace

// ------------------------------------------------------------------ slip

QString MontarComprovanteMovimento(const ComprovanteMovimentoCaixa& c) {
  // A printer set to 42 columns prints 32 (as the opening ticket).
  const int largura = c.colunas == 42 ? 32 : std::max(c.colunas, 32);
  // 48 stays 48, and less than 32, zero included, becomes 32, so the rule and the padded fields
  // always have a usable width.
  const QString tracos(largura, QLatin1Char('-'));
  const QString titulo = c.sangria ? u("RELATÓRIO DE RETIRADA DE CAIXA") : u("RELATÓRIO DE SUPRIMENTO DE CAIXA");
  // Only the title, the rules and the note are fitted to largura; the user and the category run as
  // long as they are. The three blank lines before the last rule leave room for the signature.
  QStringList l;
  l << QStringLiteral("</zera>") << QStringLiteral("<n>") + AlinharTexto(titulo, QStringLiteral("C"), largura) + QStringLiteral("</n>")
    << tracos << QStringLiteral("USUARIO DO CAIXA:  ") + dado(c.usuario) + QStringLiteral("  CAIXA N:") + contagem(c.idCaixa)
    << QStringLiteral("DATA ABERTURA:   ") + textoDataHora(c.abertura)
    << QStringLiteral("DATA LANCAMENTO :  ") + textoDataHora(c.lancamento)
    << dado(c.categoria) + QStringLiteral(" :R$") + valor(c.valor) << tracos << u("OBSERVAÇÃO") << dado(esquerda(c.observacao, largura))
    << QString() << QString() << QString() << tracos << QStringLiteral("ASSINATURA") << QStringLiteral("</corte>");
  // join puts CR LF between the lines and none after the last, so this text ends with the cut tag
  // itself, unlike the reports built with Texto.
  return l.join(FIM);
}

// ------------------------------------------------------------------ reports

QString MontarRelatorioDetalhadoCaixa(int colunas, const DadosRelatorioCaixa& d) {
  // Just the exact values 32 and 42 choose the narrow text, which ignores the count and uses 32
  // columns. A 40-column printer gets the wide text with largura 34.
  return colunas == 32 || colunas == 42 ? detalhadoEstreito(d) : detalhadoLargo(colunas, d);
}

QString MontarRelatorioResumidoCaixa(int colunas, const SessaoCaixaRelatorio& s) {
  Texto t;
  const QString regua = QStringLiteral("</linha_simples>");
  auto texto = [&](const char* rotulo, const QString& v) {
    const QString r = u(rotulo);
    // With 48 columns STATUS takes 6 and leaves 42; a longer user or terminal name is cut there.
    t << r + dado(AlinharTexto(v, DIREITA, colunas - r.size()));
  };
  auto numero = [&](const char* rotulo, const QString& v) {
    const QString r = u(rotulo);
    // Counts and amounts go through campoValor, so a long one lengthens its line and keeps its
    // digits, where texto would cut it.
    t << r + campoValor(v, DIREITA, colunas - r.size());
  };
  auto quantia = [&](const char* rotulo, double v) { numero(rotulo, moeda(v)); };
  t << QStringLiteral("</zera>") + AlinharTexto(u(" INFORMACÕES CAIXA "), QStringLiteral("C"), colunas, QStringLiteral("*"))
    << regua;
  texto("STATUS", s.status);
  texto("DATA DE ABERTURA", textoData(s.dataAbertura, "dd/mm/yyyy"));
  texto("DATA DE FECHAMENTO", textoData(s.dataFechamento, "dd/mm/yyyy"));
  texto("HORA DE ABERTURA", textoHora(s.horaAbertura));
  texto("HORA DE FECHAMENTO", textoHora(s.horaFechamento));
  quantia("CAIXA INICIAL", s.valorInicial);
  t << regua;
  quantia("VENDAS MESA", s.totalMesa);
  quantia("VENDAS DELIVERY", s.totalDelivery);
  quantia("VENDAS BALCÃO", s.totalBalcao);
  quantia("VENDAS COMANDA", s.totalComanda);
  quantia("VENDAS PDV", s.totalPdv);
  t << regua;
  quantia("TX. SERVIÇO / ENTREGA", s.acrescimoVenda);
  quantia("COUVERT ARTÍSTICO", s.valorCouvert);
  quantia("DESCONTOS", s.totalDescontos);
  t << regua;
  quantia("DINHEIRO", s.pagamentoDinheiro);
  quantia("CARTAO DÉBITO", s.pagamentoDebito);
  quantia("CARTÃO CRÉDITO", s.pagamentoCredito);
  quantia("PRAZO (CONTA ASS.)", s.pagamentoFiado);
  quantia("OUTRA FORMA", s.pagamentoOutra);
  t << regua;
  quantia("SUPRIMENTO", s.totalSuprimento);
  quantia("RETIRADA", s.totalRetirada);
  t << regua;
  quantia("OUTROS DÉBITOS", s.totalOutrosDebitos);
  quantia("OUTROS CRÉDITOS", s.totalOutrosCreditos);
  quantia("ESTORNO DE VENDAS", s.totalEstorno);
  t << regua;
  // Balance, counted total and difference are printed as the session row holds them; none is
  // recomputed from the lines above.
  quantia("SALDO ATUAL", s.saldo);
  quantia("SALDO INFORMADO", s.totalInformado);
  quantia("DIFERENÇA", s.diferenca);
  t << regua;
  numero("QTD. VENDAS MESA", contagem(s.qtdeMesa));
  numero("QTD. VENDAS DELIVERY", contagem(s.qtdeDelivery));
  numero("QTD. VENDAS BALCÃO", contagem(s.qtdeBalcao));
  numero("QTD. VENDAS COMANDA", contagem(s.qtdeComanda));
  numero("QTD. VENDAS PDV", contagem(s.qtdePdv));
  t << regua;
  texto("USUÁRIO", s.nomeUsuario);
  texto("USUÁRIO FECH.", s.nomeUsuarioFechamento);
  texto("TERMINAL", s.terminal);
  // The note is neither padded nor cut. The tags are appended after dado has escaped it; inside
  // the call they would print as text.
  t << regua << dado(s.observacao) + QStringLiteral("</linha_simples></corte>");
  return t.texto();
}
