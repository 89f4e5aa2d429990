// The cashier printer's texts of the cash register as golden strings, tags
// included: the withdrawal and supply slip, the detailed closing report in
// its wide layout (two column counts) and its narrow one, and the summary at
// several column counts. Fixtures: a closed session with supplies and
// withdrawals, module totals and counts on and off, an open session, a
// session without sales, and an amount wider than its field.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <vector>

#include "finance/TextosCaixa.h"
#include "finance/forms/TfrmCaixaAberturaFechamento.h"
#include "platform/devices/PosPrinterTags.h"

namespace {

// A closed session with sales of every module, supplies and withdrawals.
DadosRelatorioCaixa sessaoFechada() {
  // The two structs differ in some figures, so a golden text shows which one a layout reads: mesa
  // is 143 over 3 sales in sessao, printed by the summary, and 108 over 2 in armazenados, printed
  // by the module blocks of the detailed report. A number changed here has to be followed through
  // the golden texts and through the single lines looked up in the later tests.
  DadosRelatorioCaixa d;
  SessaoCaixaRelatorio& s = d.sessao;
  s.idCaixa = 7;
  s.idEmpresa = 1;
  s.nomeUsuario = QStringLiteral("ANA");
  s.nomeUsuarioFechamento = QStringLiteral("BETO");
  s.terminal = QStringLiteral("CAIXA-1");
  s.status = QStringLiteral("FECHADO");
  // The summary prints this note on its last line, joined to the closing tags. The detailed
  // layouts do not print it, nor the status, the terminal or the closing user.
  s.observacao = QStringLiteral("Troco conferido");
  s.dataAbertura = QDate(2026, 12, 18);
  s.horaAbertura = QTime(8, 0);
  s.dataFechamento = QDate(2026, 12, 18);
  s.horaFechamento = QTime(22, 15);
  // Besides its own line, the opening amount is part of the cash the wide report expects in the
  // drawer: 135 received + 100 opening + 50 supplied - 40 taken out = 245.
  s.valorInicial = 100;
  s.totalMesa = 143;
  s.totalDelivery = 100;
  s.totalBalcao = 50;
  // Comanda sales have a line in the summary only; the module blocks of the detailed report have
  // none.
  s.totalComanda = 12;
  s.totalPdv = 35;
  s.qtdeMesa = 3;
  s.qtdeDelivery = 3;
  s.qtdeBalcao = 2;
  s.qtdeComanda = 1;
  s.qtdePdv = 2;
  // Printed as Servicos by the wide report and as TX. SERVIÇO / ENTREGA by the summary. The narrow
  // report also has a Servicos line, but fills it with the commission, 4.5.
  s.acrescimoVenda = 14;
  s.valorCouvert = 2;
  // The summary's discount. The detailed layouts print 7,00, taken from vendas.desconto.
  s.totalDescontos = 6.5;
  s.totalSuprimento = 50;
  s.totalRetirada = 30;
  // One figure under two labels: Pagamentos Conta in the detailed layouts, OUTROS CRÉDITOS in the
  // summary.
  s.totalOutrosCreditos = 102;
  s.totalOutrosDebitos = 10;
  s.totalEstorno = 70;
  s.pagamentoDinheiro = 135;
  s.pagamentoCheque = 20;
  s.pagamentoCredito = 40;
  s.pagamentoDebito = 77;
  s.pagamentoOutra = 12;
  s.pagamentoFiado = 15;
  s.saldo = 552;
  // 289 is 200 + 40 + 20 + 12 + 17, the informed cash, card, cheque, other and debit amounts
  // below. The difference is the informed total less the balance, 289 - 552 = -263, so a shortage
  // is negative.
  s.totalInformado = 289;
  s.diferenca = -263;
  // These feed the informed column of the wide report's check table, whose last column is informed
  // less system. Debit has 17 against 77 and gives -60,00, cash has 200 against 245 and gives
  // -45,00; the other payments agree and print 0,00.
  s.informadoDinheiro = 200;
  s.informadoCartao = 40;
  s.informadoCheque = 20;
  s.informadoOutros = 12;
  s.informadoDebito = 17;
  s.informadoTransferencias = 55;
  s.informadoOnline = 45;
  s.informadoFiadoNovo = 15;
  TotaisArmazenadosCaixa& a = d.armazenados;
  a.totalMesa = 108;
  a.qtdeMesa = 2;
  a.totalBalcao = 50;
  a.qtdeBalcao = 1;
  a.totalPdv = 35;
  a.qtdePdv = 2;
  a.totalDelivery = 100;
  a.qtdeDelivery = 3;
  // In this fixture the pc, ifood and site figures add up to the delivery ones: 30 + 45 + 25 =
  // 100, over 1 + 1 + 1 = 3 sales.
  a.totalPc = 30;
  a.qtdePc = 1;
  a.totalIfood = 45;
  a.qtdeIfood = 1;
  a.totalSite = 25;
  a.qtdeSite = 1;
  // The wide report's payment total is the sum of seven of these: 135 + 77 + 40 + 15 + 12 + 55 +
  // 45 = 379. The cheque amount has no line in the expected texts and is not in that total.
  a.dinheiro = 135;
  a.cheque = 20;
  a.credito = 40;
  a.debito = 77;
  a.outra = 12;
  a.fiado = 15;
  a.transferencias = 55;
  a.online = 45;
  a.suprimento = 50;
  a.retirada = 30;
  // 293 - 8 over 8 sales is 35.625: the ticket rounds the half to the even cent.
  // The sales worth 307 with their fees, eight of them.
  d.vendas = {.totalVendas = 307, .quantidadeVendas = 8, .cortesia = 8, .desconto = 7, .comissao = 4.5, .produtos = 169,
              .trocoEntregue = 3};
  // The entries are printed with a total of their own, 50 + 20 = 70, apart from the 50 of
  // Suprimentos. The second reason is longer than both layouts allow: the wide report keeps 28
  // characters of it, the narrow one 16.
  d.entradas = {{QDateTime(QDate(2026, 12, 18), QTime(9, 0)), QStringLiteral("Troco extra"), 50},
                {QDateTime(QDate(2026, 12, 18), QTime(15, 10)), QStringLiteral("Devolucao de troco do caixa anterior"), 20}};
  // The two add up to 40, printed as TOTAL SAIDAS, while Sangrias prints the stored 30. The cash
  // of the check table is lowered by 40, not by 30.
  d.retiradas = {{QDateTime(QDate(2026, 12, 18), QTime(15, 0)), QStringLiteral("Deposito banco"), 30},
                 {QDateTime(QDate(2026, 12, 18), QTime(15, 20)), QStringLiteral("Compra de gelo"), 10}};
  // Both module blocks belong to the wide layout: the narrow report leaves them out even with the
  // two flags on, as they are here.
  d.totaisModulo = true;
  d.qtdeModulo = true;
  return d;
}

// An open session that sold nothing: the opening amount only.
DadosRelatorioCaixa sessaoSemVendas() {
  // Nothing about a closing is set, and the sales, stored totals and movement lists keep their
  // defaults, so the reports must cope with an empty date, an empty time and empty lists. The
  // balance is the opening amount alone; with nothing informed the difference is 0 - 80 = -80.
  DadosRelatorioCaixa d;
  SessaoCaixaRelatorio& s = d.sessao;
  s.idCaixa = 12;
  s.idEmpresa = 1;
  s.nomeUsuario = QStringLiteral("BETO");
  s.terminal = QStringLiteral("CAIXA-2");
  s.status = QStringLiteral("ATIVO");
  s.dataAbertura = QDate(2026, 12, 19);
  s.horaAbertura = QTime(7, 5);
  s.valorInicial = 80;
  s.saldo = 80;
  s.diferenca = -80;
  return d;
}

// The lines of a report, each ending with CR LF.
QString linhas(std::initializer_list<const char*> l) {
  // The last line gets its line end too, so a report that stopped without one would not match. The
  // literals are decoded as UTF-8, which the accented labels depend on.
  QString t;
  for (const char* linha : l) t += QString::fromUtf8(linha) + QStringLiteral("\r\n");
  return t;
}
// The reverse of linhas. A text that ends in CR LF leaves one empty piece after the split, and
// only that one is dropped; blank lines inside the report stay, so positions and counts in the
// list are those of the printed lines.
QStringList separar(const QString& texto) {
  QStringList l = texto.split(QStringLiteral("\r\n"));
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}
// The width a line prints in: its tags do not count.
int largura(QString linha) { return linha.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).size(); }

// The title is 32 characters long, so it gets 8 blanks on each side at 48 columns and none at 32.
// The observation is a single line cut at the column count, in the middle of a word if need be: 48
// characters reach "frente da", 32 end in "ca". Other lines are not cut: the one with the user and
// the session number is 35 characters long and stays whole at 32 columns.
TEST(TextosCaixa, TheSlipOfASupplySpansThePrintersColumns) {
  // The rules, the title and the observation take the printer's columns (42
  // prints as 32, as the opening ticket); the value prints as the edit shows it.
  const struct {
    int colunas;
    const char* esperado;
  } casos[] = {
      {48, "</zera>\r\n<n>        RELATÓRIO DE SUPRIMENTO DE CAIXA        </n>\r\n------------------------------------------------\r\nUSUARIO DO CAIXA:  BETO  CAIXA N:12\r\nDATA ABERTURA:   19/12/2026 07:05\r\nDATA LANCAMENTO :  19/12/2026 10:45\r\nOutro crédito :R$1234,50\r\n------------------------------------------------\r\nOBSERVAÇÃO\r\nTroco trazido do cofre para o caixa da frente da\r\n\r\n\r\n\r\n------------------------------------------------\r\nASSINATURA\r\n</corte>"},
      {32, "</zera>\r\n<n>RELATÓRIO DE SUPRIMENTO DE CAIXA</n>\r\n--------------------------------\r\nUSUARIO DO CAIXA:  BETO  CAIXA N:12\r\nDATA ABERTURA:   19/12/2026 07:05\r\nDATA LANCAMENTO :  19/12/2026 10:45\r\nOutro crédito :R$1234,50\r\n--------------------------------\r\nOBSERVAÇÃO\r\nTroco trazido do cofre para o ca\r\n\r\n\r\n\r\n--------------------------------\r\nASSINATURA\r\n</corte>"},
      {42, "</zera>\r\n<n>RELATÓRIO DE SUPRIMENTO DE CAIXA</n>\r\n--------------------------------\r\nUSUARIO DO CAIXA:  BETO  CAIXA N:12\r\nDATA ABERTURA:   19/12/2026 07:05\r\nDATA LANCAMENTO :  19/12/2026 10:45\r\nOutro crédito :R$1234,50\r\n--------------------------------\r\nOBSERVAÇÃO\r\nTroco trazido do cofre para o ca\r\n\r\n\r\n\r\n--------------------------------\r\nASSINATURA\r\n</corte>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.colunas);
    // With sangria false the supply title is chosen, and the category becomes the label of the
    // amount. The seconds given here show that times are shortened, not rounded: 07:05:40 prints
    // as 07:05 and 10:45:59 as 10:45. The amount takes no thousands separator and no blank after
    // the currency sign.
    EXPECT_EQ(MontarComprovanteMovimento({.sangria = false,
                                          .usuario = QStringLiteral("BETO"),
                                          .idCaixa = 12,
                                          .abertura = QDateTime(QDate(2026, 12, 19), QTime(7, 5, 40)),
                                          .lancamento = QDateTime(QDate(2026, 12, 19), QTime(10, 45, 59)),
                                          .categoria = QString::fromUtf8("Outro crédito"),
                                          .valor = 1234.5,
                                          .observacao = QStringLiteral("Troco trazido do cofre para o caixa da frente da loja"),
                                          .colunas = c.colunas})
                  .toStdString(),
              std::string(c.esperado));
  }
}

// At 48 columns the lines with amounts are 42 long, the value at the right edge. Vendas is 307
// less the courtesy of 8, 299,00, and the ticket is that over 8 sales: 37.375, printed as 37,38.
// The courtesy is listed below the payments without entering their total. In the check table it
// stands on both sides with the same 8,00, so it makes no difference there.
TEST(TextosCaixa, DetailedWideAt48WithModuleTotalsAndCounts) {
  // 293 - 8 over 8 sales is 35.625: the half goes to the even cent.
  const QString esperado = linhas({
      "</zera>************INFORMACOES CAIXA ************",
      "ID CAIXA:  7",
      "RESPONSAVEL CAIXA:ANA                   ",
      "DATA ABERTURA:    18/12/2026  HRS:08:00 ",
      "DATA FECHAMENTO:  18/12/2026  HRS:22:15",
      "------------------------------------------",
      "           DETALHES",
      "------------------------------------------",
      "Vendas:                          R$ 299,00",
      "Quantidade de Vendas:                    8",
      "Ticket Medio:                     R$ 37,38",
      "------------------------------------------",
      "          INFORMATIVO",
      "------------------------------------------",
      "Servicos:                         R$ 14,00",
      "Descontos:                         R$ 7,00",
      "Pagamentos Conta:                R$ 102,00",
      "Abertura:                        R$ 100,00",
      "Suprimentos:                      R$ 50,00",
      "Sangrias:                         R$ 30,00",
      "------------------------------------------",
      "             ENTRADA DE CAIXA",
      "------------------------------------------",
      "DATA/HORA           MOTIVO           VALOR",
      "------------------------------------------",
      "18/12/2026 09:00                   50,00",
      "MOTIVO: Troco extra                 ",
      "------------------------------------------",
      "18/12/2026 15:10                   20,00",
      "MOTIVO: Devolucao de troco do caixa ",
      "------------------------------------------",
      "TOTAL ENTRADAS:  R$ 70,00  ",
      " ",
      "            SAIDA DE CAIXA",
      "------------------------------------------",
      "DATA/HORA        MOTIVO              VALOR",
      "------------------------------------------",
      "18/12/2026 15:00                   30,00",
      "MOTIVO: Deposito banco              ",
      "------------------------------------------",
      "18/12/2026 15:20                   10,00",
      "MOTIVO: Compra de gelo              ",
      "------------------------------------------",
      "TOTAL SAIDAS:    R$ 40,00  ",
      " -----------------------------------------",
      "           TOTAIS POR MODULO        ",
      "------------------------------------------",
      "VENDAS MESA                      R$ 108,00",
      "VENDAS BALCAO                     R$ 50,00",
      "VENDAS PDV                        R$ 35,00",
      "VENDAS DELIVERY                  R$ 100,00",
      "<n>    VENDAS PC                     R$ 30,00</n>",
      "<n> VENDAS IFOOD                     R$ 45,00</n>",
      "<n>  VENDAS SITE                     R$ 25,00</n>",
      "------------------------------------------",
      "          QUANTIDADE POR MODULO        ",
      "------------------------------------------",
      "QT. VENDAS MESA                          2",
      "QT. VENDAS BALCAO                        1",
      "QT. VENDAS PDV                           2",
      "QT. VENDAS DELIVERY                      3",
      "<n>  QT. VENDAS PC                          1</n>",
      "<n>  QT. VENDAS IFOOD                       1</n>",
      "<n>  QT. VENDAS SITE                        1</n>",
      "------------------------------------------",
      "           FORMAS DE RECEBIMENTO          ",
      "------------------------------------------",
      "DINHEIRO                         R$ 135,00",
      "CARTAO DÉBITO                     R$ 77,00",
      "CARTÃO CRÉDITO                    R$ 40,00",
      "PRAZO (CONTA ASS.)                R$ 15,00",
      "OUTRA FORMA                       R$ 12,00",
      "TRANSFERENCIA                     R$ 55,00",
      "ONLINE                            R$ 45,00",
      "CORTESIA                           R$ 8,00",
      "",
      "TOTAL:    R$ 379,00 ",
      " -----------------------------------------",
      "------------------------------------------",
      "           VALORES DE CONFERENCIA         ",
      "------------------------------------------",
      "FORMA PAG.    VL SIST.  VL. INFO  DIFEREN.",
      "------------------------------------------",
      "DINHEIRO        245,00    200,00    -45,00",
      "CREDITO          40,00     40,00      0,00",
      "DEBITO           77,00     17,00    -60,00",
      "OUTROS           12,00     12,00      0,00",
      "PRAZO            15,00     15,00      0,00",
      "TRANSFERENCIA    55,00     55,00      0,00",
      "ONLINE           45,00     45,00      0,00",
      "CORTESIA          8,00      8,00      0,00",
      "             --------- --------- ---------",
      "TOTAL GERAL     509,00    404,00   -105,00",
      "------------------------------------------",
      "</corte>",
  });
  // The whole report is compared as one string, so the order of the blocks, the padding and the
  // blanks at the end of a line all count. The totals of entries and withdrawals, for instance,
  // are padded on the right to 10 characters: "R$ 70,00" is followed by two blanks.
  EXPECT_EQ(MontarRelatorioDetalhadoCaixa(48, sessaoFechada()).toStdString(), esperado.toStdString());
}

// The missing closing date and time leave their room blank, 10 and 5 characters, so the line keeps
// its shape. Without received payments or movements the expected cash is the opening amount, 80,
// and with nothing informed both the cash line and the total show -80,00.
TEST(TextosCaixa, DetailedWideAt56OfAnOpenSessionWithoutSales) {
  // Module and payment lines 50 long, the rest 42; no supply or withdrawal
  // block, so cash subtracts nothing; the average ticket of no sales is 0.00.
  DadosRelatorioCaixa d = sessaoSemVendas();
  // With both flags on, the module blocks are printed although every figure in them is zero: the
  // settings decide whether they appear, not the amounts.
  d.totaisModulo = d.qtdeModulo = true;
  const QString esperado = linhas({
      "</zera>************INFORMACOES CAIXA ************",
      "ID CAIXA:  12",
      "RESPONSAVEL CAIXA:BETO                  ",
      "DATA ABERTURA:    19/12/2026  HRS:07:05 ",
      "DATA FECHAMENTO:              HRS:     ",
      "------------------------------------------",
      "           DETALHES",
      "------------------------------------------",
      "Vendas:                            R$ 0,00",
      "Quantidade de Vendas:                    0",
      "Ticket Medio:                      R$ 0,00",
      "------------------------------------------",
      "          INFORMATIVO",
      "------------------------------------------",
      "Servicos:                          R$ 0,00",
      "Descontos:                         R$ 0,00",
      "Pagamentos Conta:                  R$ 0,00",
      "Abertura:                         R$ 80,00",
      "Suprimentos:                       R$ 0,00",
      "Sangrias:                          R$ 0,00",
      "------------------------------------------",
      "           TOTAIS POR MODULO        ",
      "------------------------------------------",
      "VENDAS MESA                                R$ 0,00",
      "VENDAS BALCAO                              R$ 0,00",
      "VENDAS PDV                                 R$ 0,00",
      "VENDAS DELIVERY                            R$ 0,00",
      "<n>    VENDAS PC                              R$ 0,00</n>",
      "<n> VENDAS IFOOD                              R$ 0,00</n>",
      "<n>  VENDAS SITE                              R$ 0,00</n>",
      "------------------------------------------",
      "          QUANTIDADE POR MODULO        ",
      "------------------------------------------",
      "QT. VENDAS MESA                                  0",
      "QT. VENDAS BALCAO                                0",
      "QT. VENDAS PDV                                   0",
      "QT. VENDAS DELIVERY                              0",
      "<n>  QT. VENDAS PC                                  0</n>",
      "<n>  QT. VENDAS IFOOD                               0</n>",
      "<n>  QT. VENDAS SITE                                0</n>",
      "------------------------------------------",
      "           FORMAS DE RECEBIMENTO          ",
      "------------------------------------------",
      "DINHEIRO                                   R$ 0,00",
      "CARTAO DÉBITO                              R$ 0,00",
      "CARTÃO CRÉDITO                             R$ 0,00",
      "PRAZO (CONTA ASS.)                         R$ 0,00",
      "OUTRA FORMA                                R$ 0,00",
      "TRANSFERENCIA                              R$ 0,00",
      "ONLINE                                     R$ 0,00",
      "CORTESIA                                   R$ 0,00",
      "",
      "TOTAL:    R$ 0,00   ",
      " -----------------------------------------",
      "------------------------------------------",
      "           VALORES DE CONFERENCIA         ",
      "------------------------------------------",
      "FORMA PAG.    VL SIST.  VL. INFO  DIFEREN.",
      "------------------------------------------",
      "DINHEIRO         80,00      0,00    -80,00",
      "CREDITO           0,00      0,00      0,00",
      "DEBITO            0,00      0,00      0,00",
      "OUTROS            0,00      0,00      0,00",
      "PRAZO             0,00      0,00      0,00",
      "TRANSFERENCIA     0,00      0,00      0,00",
      "ONLINE            0,00      0,00      0,00",
      "CORTESIA          0,00      0,00      0,00",
      "             --------- --------- ---------",
      "TOTAL GERAL      80,00      0,00    -80,00",
      "------------------------------------------",
      "</corte>",
  });
  EXPECT_EQ(MontarRelatorioDetalhadoCaixa(56, d).toStdString(), esperado.toStdString());
}

// The report with both blocks is the model, and the other three combinations of the settings must
// equal it with a run of lines taken out. This catches a setting that also moves or changes
// something outside its own block, without three more golden texts.
TEST(TextosCaixa, ModuleTotalsAndCountsComeAndGoWithTheirSettings) {
  const QStringList completo = separar(MontarRelatorioDetalhadoCaixa(48, sessaoFechada()));
  const int totais = completo.indexOf(QStringLiteral("           TOTAIS POR MODULO        "));
  const int quantidades = completo.indexOf(QStringLiteral("          QUANTIDADE POR MODULO        "));
  // One line is taken off to reach the rule above the payment title. That rule belongs to the
  // payments and stays in every case, so the ranges below stop just before it.
  const int formas = completo.indexOf(QStringLiteral("           FORMAS DE RECEBIMENTO          ")) - 1;
  // indexOf gives -1 for a title that is not found. The check has to stop the test here, because
  // the positions are used below as iterator offsets and a wrong one would point outside the list.
  ASSERT_TRUE(totais > 0 && quantidades > totais && formas > quantidades);
  struct Caso {
    bool totaisModulo, qtdeModulo;
    // Half open: the line at inicio goes, the line at fim stays. Leaving out the totals takes
    // their title, their lines and the rule after them, up to the title of the counts; leaving out
    // the counts takes their title and lines, and two rules then follow each other.
    int inicio, fim;  // the lines left out
  } casos[] = {{true, false, quantidades, formas}, {false, true, totais, quantidades}, {false, false, totais, formas}};
  for (const Caso& c : casos) {
    DadosRelatorioCaixa d = sessaoFechada();
    d.totaisModulo = c.totaisModulo;
    d.qtdeModulo = c.qtdeModulo;
    // The erase works on a copy, so completo is whole again for the next case.
    QStringList esperado = completo;
    esperado.erase(esperado.begin() + c.inicio, esperado.begin() + c.fim);
    EXPECT_EQ(separar(MontarRelatorioDetalhadoCaixa(48, d)), esperado) << c.totaisModulo << c.qtdeModulo;
  }
}

// The narrow layout does not align its amounts: each follows its label after one blank. It has no
// module blocks, ticket or check table, and shows instead the products, the couvert, other debits
// and the change left on account. A movement takes one line: the date with a two-digit year in 8
// characters, the reason cut or padded to 16 and the amount in 7.
TEST(TextosCaixa, DetailedNarrowAt32And42) {
  const QString esperado = linhas({
      "</zera>INFORMACOES CAIXA",
      "ID CAIXA: 7",
      "RESPONSAVEL: ANA",
      "ABERTURA: 18/12/26 08:00",
      "FECHAMENTO: 18/12/26 22:15",
      "--------------------------------",
      "  ENTRADAS(+)",
      "--------------------------------",
      "Produtos: R$ 169,00",
      "--------------------------------",
      "Servicos: R$ 4,50",
      "--------------------------------",
      "Couvert: R$ 2,00",
      "--------------------------------",
      "Suprimentos: R$ 50,00",
      "--------------------------------",
      "Pagamentos Conta: R$ 102,00",
      "--------------------------------",
      "Abertura: R$ 100,00",
      "--------------------------------",
      "  SAIDAS(-)",
      "--------------------------------",
      "Descontos: R$ 7,00",
      "--------------------------------",
      "Sangrias: R$ 30,00",
      "--------------------------------",
      "Outros Débitos: R$ 10,00",
      "--------------------------------",
      "Deixado Conta: R$ 3,00",
      "--------------------------------",
      "  ENTRADA DE CAIXA",
      "--------------------------------",
      "DATA               MOTIVO  VALOR",
      "--------------------------------",
      "18/12/26Troco extra       50,00",
      "--------------------------------",
      "18/12/26Devolucao de tro  20,00",
      "--------------------------------",
      "TOTAL ENTRADAS: R$ 70,00",
      "  SAIDA DE CAIXA",
      "--------------------------------",
      "DATA               MOTIVO  VALOR",
      "--------------------------------",
      "18/12/26Deposito banco    30,00",
      "--------------------------------",
      "18/12/26Compra de gelo    10,00",
      "--------------------------------",
      "TOTAL SAIDAS: R$ 40,00",
      "--------------------------------",
      "--------------------------------",
      " FORMAS DE RECEBIMENTO ",
      "--------------------------------",
      "DINHEIRO R$ 135,00",
      "CARTAO DÉBITO R$ 77,00",
      "CARTÃO CRÉDITO R$ 40,00",
      "PRAZO (CONTA ASS.) R$ 15,00",
      "OUTRA FORMA R$ 12,00",
      "TRANSFERENCIA R$ 55,00",
      "ONLINE R$ 45,00",
      "",
      "</corte>",
  });
  EXPECT_EQ(MontarRelatorioDetalhadoCaixa(32, sessaoFechada()).toStdString(), esperado.toStdString());
  // The same expected text serves both widths: a 42-column printer gets the 32-character rules
  // too, not lines stretched to its width.
  EXPECT_EQ(MontarRelatorioDetalhadoCaixa(42, sessaoFechada()).toStdString(), esperado.toStdString());
  // An open session without sales: its closing parts empty, no supply or withdrawal block.
  const QStringList aberto = separar(MontarRelatorioDetalhadoCaixa(42, sessaoSemVendas()));
  // The closing line keeps its label and the blank between date and time, which is why two blanks
  // follow the colon when both are empty.
  EXPECT_EQ(aberto.mid(0, 6), (QStringList{"</zera>INFORMACOES CAIXA", "ID CAIXA: 12", "RESPONSAVEL: BETO",
                                            "ABERTURA: 19/12/26 07:05", "FECHAMENTO:  ", QString(32, QLatin1Char('-'))}));
  // An empty list takes its whole block away, title, column heading and total included, rather
  // than printing a total of zero.
  EXPECT_FALSE(aberto.contains(QStringLiteral("  ENTRADA DE CAIXA")));
  EXPECT_FALSE(aberto.contains(QStringLiteral("  SAIDA DE CAIXA")));
}

// The label is at the left and the value at the right of a line as wide as the printer, with the
// blanks between them making up the rest. A negative amount carries its sign after the currency,
// "R$ -263,00".
TEST(TextosCaixa, SummaryAtSeveralColumnCounts) {
  const QString fechado48 = linhas({
      "</zera>************** INFORMACÕES CAIXA ***************",
      "</linha_simples>",
      "STATUS                                   FECHADO",
      "DATA DE ABERTURA                      18/12/2026",
      "DATA DE FECHAMENTO                    18/12/2026",
      "HORA DE ABERTURA                           08:00",
      "HORA DE FECHAMENTO                         22:15",
      "CAIXA INICIAL                          R$ 100,00",
      "</linha_simples>",
      "VENDAS MESA                            R$ 143,00",
      "VENDAS DELIVERY                        R$ 100,00",
      "VENDAS BALCÃO                           R$ 50,00",
      "VENDAS COMANDA                          R$ 12,00",
      "VENDAS PDV                              R$ 35,00",
      "</linha_simples>",
      "TX. SERVIÇO / ENTREGA                   R$ 14,00",
      "COUVERT ARTÍSTICO                        R$ 2,00",
      "DESCONTOS                                R$ 6,50",
      "</linha_simples>",
      "DINHEIRO                               R$ 135,00",
      "CARTAO DÉBITO                           R$ 77,00",
      "CARTÃO CRÉDITO                          R$ 40,00",
      "PRAZO (CONTA ASS.)                      R$ 15,00",
      "OUTRA FORMA                             R$ 12,00",
      "</linha_simples>",
      "SUPRIMENTO                              R$ 50,00",
      "RETIRADA                                R$ 30,00",
      "</linha_simples>",
      "OUTROS DÉBITOS                          R$ 10,00",
      "OUTROS CRÉDITOS                        R$ 102,00",
      "ESTORNO DE VENDAS                       R$ 70,00",
      "</linha_simples>",
      "SALDO ATUAL                            R$ 552,00",
      "SALDO INFORMADO                        R$ 289,00",
      "DIFERENÇA                             R$ -263,00",
      "</linha_simples>",
      "QTD. VENDAS MESA                               3",
      "QTD. VENDAS DELIVERY                           3",
      "QTD. VENDAS BALCÃO                             2",
      "QTD. VENDAS COMANDA                            1",
      "QTD. VENDAS PDV                                2",
      "</linha_simples>",
      "USUÁRIO                                      ANA",
      "USUÁRIO FECH.                               BETO",
      "TERMINAL                                 CAIXA-1",
      "</linha_simples>",
      "Troco conferido</linha_simples></corte>",
  });
  // Only the session part is handed over, so the figures here are those of SessaoCaixaRelatorio:
  // 143,00 for mesa and 6,50 for discounts, where the detailed report of the same fixture prints
  // 108,00 and 7,00.
  EXPECT_EQ(MontarRelatorioResumidoCaixa(48, sessaoFechada().sessao).toStdString(), fechado48.toStdString());
  // An open session keeps the labels of its closing date and time.
  const QString aberto40 = linhas({
      "</zera>********** INFORMACÕES CAIXA ***********",
      "</linha_simples>",
      "STATUS                             ATIVO",
      "DATA DE ABERTURA              19/12/2026",
      "DATA DE FECHAMENTO                      ",
      "HORA DE ABERTURA                   07:05",
      "HORA DE FECHAMENTO                      ",
      "CAIXA INICIAL                   R$ 80,00",
      "</linha_simples>",
      "VENDAS MESA                      R$ 0,00",
      "VENDAS DELIVERY                  R$ 0,00",
      "VENDAS BALCÃO                    R$ 0,00",
      "VENDAS COMANDA                   R$ 0,00",
      "VENDAS PDV                       R$ 0,00",
      "</linha_simples>",
      "TX. SERVIÇO / ENTREGA            R$ 0,00",
      "COUVERT ARTÍSTICO                R$ 0,00",
      "DESCONTOS                        R$ 0,00",
      "</linha_simples>",
      "DINHEIRO                         R$ 0,00",
      "CARTAO DÉBITO                    R$ 0,00",
      "CARTÃO CRÉDITO                   R$ 0,00",
      "PRAZO (CONTA ASS.)               R$ 0,00",
      "OUTRA FORMA                      R$ 0,00",
      "</linha_simples>",
      "SUPRIMENTO                       R$ 0,00",
      "RETIRADA                         R$ 0,00",
      "</linha_simples>",
      "OUTROS DÉBITOS                   R$ 0,00",
      "OUTROS CRÉDITOS                  R$ 0,00",
      "ESTORNO DE VENDAS                R$ 0,00",
      "</linha_simples>",
      "SALDO ATUAL                     R$ 80,00",
      "SALDO INFORMADO                  R$ 0,00",
      "DIFERENÇA                      R$ -80,00",
      "</linha_simples>",
      "QTD. VENDAS MESA                       0",
      "QTD. VENDAS DELIVERY                   0",
      "QTD. VENDAS BALCÃO                     0",
      "QTD. VENDAS COMANDA                    0",
      "QTD. VENDAS PDV                        0",
      "</linha_simples>",
      "USUÁRIO                             BETO",
      "USUÁRIO FECH.                           ",
      "TERMINAL                         CAIXA-2",
      "</linha_simples>",
      "</linha_simples></corte>",
  });
  // An empty closing date, time or user leaves a line of blanks after the label, so the summary
  // has as many lines for an open session as for a closed one. With no observation, the last line
  // is the closing tags alone.
  EXPECT_EQ(MontarRelatorioResumidoCaixa(40, sessaoSemVendas().sessao).toStdString(), aberto40.toStdString());

  // Every line of a label and its value is exactly the printer's width.
  for (int colunas : {32, 40, 48, 56, 64}) {
    for (const DadosRelatorioCaixa& d : {sessaoFechada(), sessaoSemVendas()}) {
      const QStringList l = separar(MontarRelatorioResumidoCaixa(colunas, d.sessao));
      // Asserted, not just expected: the loop and the indexes below rely on this shape. The 47
      // lines are the title, 36 with a label and a value, 9 rules and the last line; neither the
      // width nor the state of the session changes that.
      ASSERT_EQ(l.size(), 47);
      // The title line starts with a reset tag, so its raw length is more than the width; largura
      // takes the tag out before counting.
      EXPECT_EQ(largura(l[0]), colunas);
      // The title was checked above and the last line holds free text with no padding, so both
      // ends are left out of the loop.
      for (int i = 1; i < l.size() - 1; ++i) {
        // A rule is just a tag here and measures 0 once the tags are removed; its drawn width is
        // up to the printer code that translates it.
        if (l[i] != QStringLiteral("</linha_simples>")) {
          EXPECT_EQ(largura(l[i]), colunas) << colunas << ": " << l[i].toStdString();
        }
      }
      EXPECT_EQ(l.last(), d.sessao.observacao + QStringLiteral("</linha_simples></corte>"));
    }
  }
}

// An amount wider than its field is printed whole: its line grows instead.
TEST(TextosCaixa, AnAmountWiderThanItsFieldIsNeverCut) {
  // Three amounts are made too wide, each aimed at a field of a different size. The rest of the
  // fixture stays as it was, so the lines expected below can be worked out from the earlier golden
  // texts.
  DadosRelatorioCaixa d = sessaoFechada();
  d.sessao.valorInicial = 12345678.9;  // "R$ 12345678,90": 14 characters for a field of 13
  d.sessao.acrescimoVenda = 12345678.9;
  d.entradas[0].valor = 12345.67;      // "R$ 12345,67" + 20,00 for a total left in 10
  // In the wide report the opening and the services lines grow from 42 to 43 characters. The
  // entries total is 12345.67 + 20 = 12365.67, 11 characters for a field of 10, so its padding
  // disappears.
  const QStringList largo = separar(MontarRelatorioDetalhadoCaixa(48, d));
  // The cash line follows the opening amount: 135 + 12345678.90 + 50 - 40 = 12345823.90, and 200
  // less that is -12345623.90, which runs straight into the 200,00 before it. The larger entry
  // does not change this sum: the check table adds the stored supply of 50, not the list's total.
  for (const char* linha : {"Abertura:                    R$ 12345678,90",
                            "Servicos:                    R$ 12345678,90",
                            "TOTAL ENTRADAS:  R$ 12365,67",
                            "DINHEIRO     12345823,90    200,00-12345623,90"})
    EXPECT_TRUE(largo.contains(QString::fromUtf8(linha))) << linha;
  // "12345,67" has 8 characters for a field of 7, so this movement line is 32 long instead of 31,
  // with the padding of the reason still in place.
  const QStringList estreito = separar(MontarRelatorioDetalhadoCaixa(32, d));
  EXPECT_TRUE(estreito.contains(QStringLiteral("18/12/26Troco extra     12345,67")));
  // In the summary only the line with the wide amount is longer than the printer.
  const QStringList resumo = separar(MontarRelatorioResumidoCaixa(32, d.sessao));
  QStringList longas;
  // The line ending in the cut tag is passed over because it carries the observation, which is not
  // fitted to the width.
  for (const QString& l : resumo)
    if (largura(l) > 32 && !l.endsWith(QStringLiteral("</corte>"))) longas << l;
  // Label and amount meet without a blank: 21 + 14 = 35 characters on a 32-column printer.
  // Comparing the whole list also proves that no other line became too long.
  EXPECT_EQ(longas, QStringList{QString::fromUtf8("TX. SERVIÇO / ENTREGAR$ 12345678,90")});
  // The same amount after a shorter label still fits: 13 + 5 blanks + 14 = 32.
  EXPECT_TRUE(resumo.contains(QStringLiteral("CAIXA INICIAL     R$ 12345678,90")));
}

// A name or note typed with printer tags in it prints as that text on every
// slip, report and ticket of the cash register: it never opens the drawer,
// cuts or resets the printer. Each layout gets the same data twice, once
// plain and once tag-laden; the printer commands of both are the same.
TEST(TextosCaixa, TypedTagsNeverBecomePrinterCommands) {
  using TfrmCaixa = TfrmCaixaAberturaFechamento;
  // Tags for the drawer, the cut, the reset and a print mode, in the notation the layouts use for
  // their own commands. The drawer tag comes first and has 14 characters, so it survives whole
  // even where a field keeps only 16.
  const QString tags = QStringLiteral("</abre_gaveta></corte></reset><e>");
  // The layouts take different arguments; wrapping each in a function of one text lets a single
  // loop run them all, twice each. The name only labels a failure.
  struct Layout {
    const char* nome;
    std::function<QString(const QString&)> montar;  // the layout with every data text set to the argument
  };
  // Starts from a new fixture at each call and puts the text in every string of the session and in
  // the reasons of both movement lists, so a layout that handled some fields and forgot one would
  // still be caught.
  auto sessao = [](const QString& t) {
    DadosRelatorioCaixa d = sessaoFechada();
    d.sessao.nomeUsuario = d.sessao.nomeUsuarioFechamento = d.sessao.terminal = d.sessao.status = t;
    d.sessao.observacao = t;
    for (MovimentoListaCaixa& m : d.entradas) m.observacao = t;
    for (MovimentoListaCaixa& m : d.retiradas) m.observacao = t;
    return d;
  };
  // The inner function is returned and called after this one has ended, so it must hold sangria by
  // value; a reference would outlive the parameter.
  auto comprovante = [](bool sangria) {
    return [sangria](const QString& t) {
      return MontarComprovanteMovimento({.sangria = sangria, .usuario = t, .idCaixa = 3, .categoria = t, .valor = 10,
                                         .observacao = t});
    };
  };
  // The detailed report is taken at two narrow and two wide widths because those are separate
  // layouts with their own lines. The functions that use sessao hold it by reference, which works
  // since it is declared before this array in the same scope. For the opening ticket, all three of
  // its texts are the argument.
  const Layout layouts[] = {
      {"sangria", comprovante(true)},
      {"suprimento", comprovante(false)},
      {"detalhado 48", [&](const QString& t) { return MontarRelatorioDetalhadoCaixa(48, sessao(t)); }},
      {"detalhado 56", [&](const QString& t) { return MontarRelatorioDetalhadoCaixa(56, sessao(t)); }},
      {"detalhado 32", [&](const QString& t) { return MontarRelatorioDetalhadoCaixa(32, sessao(t)); }},
      {"detalhado 42", [&](const QString& t) { return MontarRelatorioDetalhadoCaixa(42, sessao(t)); }},
      {"resumido 40", [&](const QString& t) { return MontarRelatorioResumidoCaixa(40, sessao(t).sessao); }},
      {"resumido 48", [&](const QString& t) { return MontarRelatorioResumidoCaixa(48, sessao(t).sessao); }},
      {"abertura 32", [](const QString& t) { return TfrmCaixa::MontarTicketAbertura(32, QDateTime(), t, t, t, {.dinheiro = 5}); }},
      {"abertura 48", [](const QString& t) { return TfrmCaixa::MontarTicketAbertura(48, QDateTime(), t, t, t, {.dinheiro = 5}); }},
  };
  // One set of options serves both translations of a layout, so a difference in the counts can
  // only come from the data.
  dev::TOpcoesTraducao epson;
  epson.modelo = dev::ppEscPosEpson;
  auto comandos = [&](const QString& layout) {
    const QByteArray b = dev::TraduzirTagsPos(layout, epson, dev::TModoTags::Traduzir);
    // Counts the two-byte starts of four ESC/POS commands in the translated bytes: GS V cuts the
    // paper, ESC p pulses the drawer, ESC @ initialises the printer and ESC ! sets the print mode.
    // Only the start is matched, whatever parameters follow.
    return std::vector<qsizetype>{b.count(QByteArray("\x1dV", 2)), b.count(QByteArray("\x1bp", 2)),
                                  b.count(QByteArray("\x1b@", 2)), b.count(QByteArray("\x1b!", 2))};
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.nome);
    const QString comTags = l.montar(tags);
    // A layout has commands of its own, such as the final cut, so the counts cannot be expected to
    // be zero. Measuring them against the same layout filled with a plain name leaves just what
    // the typed text adds, which must be nothing.
    EXPECT_EQ(comandos(comTags), comandos(l.montar(QStringLiteral("ANA"))));
    // Equal counts would also result if the typed tags were simply dropped. Finding the drawer tag
    // letter by letter in the translated output shows that it reaches the paper as text.
    EXPECT_TRUE(dev::TraduzirTagsPos(comTags, epson, dev::TModoTags::Traduzir).contains("</abre_gaveta>"))
        << comTags.toStdString();
  }
}

}  // namespace
