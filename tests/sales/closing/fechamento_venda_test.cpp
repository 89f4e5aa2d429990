/*
 * Closes sale 700, of 90,00, through fechar() against a PostgreSQL database and checks the rows it
 * leaves behind. A typical test sets the options, fills the payment list with antecipar() and
 * pagar(), scripts the dialogs and fiscal answers it expects, confirms, and reads the result as
 * text joined by colons. Tests of a confirm that must change nothing compare retrato() before and
 * after it. The closing works in steps (a first transaction with the closing rows and movements,
 * then the fiscal document, then a success step that closes the sale), so failures are provoked
 * before, during and after the document.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <cmath>
#include <thread>

#include "FechamentoFixture.h"
#include "platform/text/Format.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace kvtest {
namespace {

// ----------------------------------------------------------------- payment cases

struct Pagamento {
  int forma;
  double valor;
  // True sends the payment through antecipar(), as money taken before the confirm, whose movement
  // then carries the advance flag. False sends it through pagar() into the closing's own list.
  bool antecipado = false;
};

// One way of paying the 90,00 with the rows it must produce. The three expected texts are compared
// whole with an aggregate query, so field order, separators and number format are part of the
// expectation.
struct CasoPagamento {
  const char* nome;
  // Chooses the counter or the table, and with it which of the cash session's two pairs of totals
  // must receive the sale.
  bool balcao;
  std::vector<Pagamento> pagamentos;
  const char* itens;       // n:ite_003:troco:forma
  const char* movimentos;  // item:forma:valor:n:antecipado
  // Empty when nothing was sold on account. The test also takes this as its sign of such a sale,
  // so a case that fills it must expect the customer's balance and account movement to change too.
  const char* receber;     // documento:valor:valor_nota:descricao:conta:vencimento
};

// GoogleTest finds this by argument-dependent lookup. Without it, a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const CasoPagamento& c, std::ostream* os) { *os << (c.balcao ? "balcao " : "mesa ") << c.nome; }

// Joins the closing fixture with the parameter interface, so that TEST_P gets a prepared sale and
// GetParam() together.
class PagamentosTest : public FechamentoTest, public ::testing::WithParamInterface<CasoPagamento> {};

// Runs one case from payment to closed sale and then checks the tables the closing touches,
// including those that must stay untouched when nothing is on account.
TEST_P(PagamentosTest, ClosingWritesThePaymentRowsTheirMovementsAndClosesTheSale) {
  const CasoPagamento& c = GetParam();
  if (c.balcao) usarBalcao();
  // Stands for the operator picking customer 10. It is set in the cases without a part on account
  // as well, where the sale must still end with customer 0.
  passos.Alterar1Click = [] { return 10; };
  // Advances go in first and so take the first row numbers. A case must also list its advance
  // first, because the header check below expects the method of pagamentos.front().
  for (const Pagamento& p : c.pagamentos)
    if (p.antecipado) antecipar(p.forma, p.valor);
  for (const Pagamento& p : c.pagamentos)
    if (!p.antecipado) pagar(p.forma, p.valor);

  ScriptedDialogs d;  // no dialog at all
  const ResultadoFechamento r = fechar();
  // An ASSERT, since the row checks below mean nothing when the sale was not closed.
  ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada);
  EXPECT_FALSE(r.documentoFiscal);

  // A row holds the amount less its change, with the change apart: 100 in cash for 90 gives
  // "1:90:10:1", while the movement is 90.
  EXPECT_EQ(itens(), QString::fromUtf8(c.itens));
  EXPECT_EQ(movimentos(), QString::fromUtf8(c.movimentos));
  EXPECT_EQ(
      texto(QStringLiteral("select string_agg(documento || ':' || valor || ':' || valor_nota || ':' || descricao "
                           "|| ':' || id_conta || ':' || data_vencimento, ' ' order by documento) from creceber")),
      QString::fromUtf8(c.receber));
  // One closing header with the first payment's method; every movement points at it.
  EXPECT_EQ(
      texto(QStringLiteral("select string_agg(enc_001 || ':' || ven_001 || ':' || enc_003 || ':' || for_001 || ':' "
                           "|| cli_001, ' ') from encerravenda")),
      QStringLiteral("1:700:90:%1:0").arg(c.pagamentos.front().forma));
  // "is distinct from" also counts movements whose link is null. A plain <> would skip them and
  // let an unlinked movement pass.
  EXPECT_EQ(texto(QStringLiteral("select count(*) from caixaitem where id_encerravenda is distinct from 1")),
            QStringLiteral("0"));
  // The sale closed, numbered, its items closed, sent again to the companion program.
  EXPECT_EQ(
      texto(QStringLiteral("select sit_001 || ':' || numero_cupom || ':' || ven_009 || ':' || troco_novo || ':' || "
                           "status_integracao || ':' || id_caixa_abertura from venda where ven_001 = 700")),
      QStringLiteral("1:1:90:%1:0:5").arg(txt::FloatToStr(lista->valor_troco).replace(',', '.')));
  // The first receipt number of the company in this database, and the same one that was read from
  // the sale's row above.
  EXPECT_EQ(r.numero_cupom, 1);
  // The aggregate of distinct values is a lone S only if no item was left at N.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(distinct ite_012, '') from vendaitem")), QStringLiteral("S"));
  // A table sale gives 1:1:90:0:0 and a counter sale 1:0:0:1:90, so the total is counted once in
  // its own pair. The coalesce is needed because one null would turn the whole concatenation into
  // null.
  EXPECT_EQ(texto(QStringLiteral("select coalesce(qtde_vendas, 0) || ':' || coalesce(qtde_vendas_mesas, 0) || ':' || "
                                 "coalesce(total_mesas, 0) || ':' || coalesce(qtde_vendas_balcao, 0) || ':' || "
                                 "coalesce(total_balcao, 0) from caixa")),
            c.balcao ? QStringLiteral("1:0:0:1:90") : QStringLiteral("1:1:90:0:0"));
  EXPECT_EQ(texto(QStringLiteral("select coalesce(id_venda, 0) from mesa where mes_001 = 3")), QStringLiteral("0"));
  // A sale on account: the customer owes it, once; the account routine wrote no receivable of its own.
  const bool fiado = QString::fromUtf8(c.receber).size() > 0;
  // A single S row of 90 is expected. A second one would mean that the account routine and the
  // closing had both charged the customer.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(tipo_movimento || ':' || valor || ':' || id_venda, ' ') "
                                 "from movimentocontacliente")),
            fiado ? QStringLiteral("S:90:700") : QString());
  // A debt is a negative balance: 0 before, -90 after a sale of 90 on account.
  EXPECT_EQ(texto(QStringLiteral("select coalesce(saldo_atual, 0) from clientes where cli_001 = 10")),
            fiado ? QStringLiteral("-90") : QStringLiteral("0"));
  EXPECT_EQ(texto(QStringLiteral("select coalesce(cli_001, 0) from venda where ven_001 = 700")),
            fiado ? QStringLiteral("10") : QStringLiteral("0"));
}

// The 90 on account is split into three parts of 30 falling due 30 days apart (9 June, 9 July, 8
// August). The third field repeats the whole 90 in each part, and the document is the sale's
// number 31 plus the part's position.
const char* const kReceber =
    "31-1:30:90:Venda 31:9:2026-06-09 31-2:30:90:Venda 31:9:2026-07-09 31-3:30:90:Venda 31:9:2026-08-08";

// Builds each way of paying twice, once for the table and once for the counter. The expected rows
// are the same for both; what differs is the session totals, which the test derives from balcao.
std::vector<CasoPagamento> casosPagamento() {
  std::vector<CasoPagamento> casos;
  for (bool balcao : {false, true}) {
    // The received 100 exceeds the 90 due by 10, which leaves the drawer again, so the movement is
    // 90 and not 100.
    casos.push_back({"dinheiro_com_troco", balcao, {{kDinheiro, 100}}, "1:90:10:1", "1:1:90:1:false", ""});
    casos.push_back({"cartao", balcao, {{kCredito, 90}}, "1:90:0:2", "1:2:90:1:false", ""});
    casos.push_back({"transferencia", balcao, {{kPix, 90}}, "1:90:0:4", "1:4:90:1:false", ""});
    // The advance keeps the movement it already had, marked true, and the closing adds a second
    // one for the remaining 60. Both get a closing row, so the rows add up to 90.
    casos.push_back({"antecipado",
                     balcao,
                     {{kDinheiro, 30, true}, {kCredito, 60}},
                     "1:30:0:1 2:60:0:2",
                     "1:1:30:1:true 2:2:60:2:false",
                     ""});
    // An amount on account still gets a cash movement under its own method 7, besides the
    // receivables.
    casos.push_back({"fiado", balcao, {{kFiado, 90}}, "1:90:0:7", "1:7:90:1:false", kReceber});
    // 50 + 30 + 20 is 100, so 10 is change. It comes out of the cash row, which falls to 40; the
    // card and transfer rows keep their full amounts.
    casos.push_back({"tres_pagamentos",
                     balcao,
                     {{kDinheiro, 50}, {kCredito, 30}, {kPix, 20}},
                     "1:40:10:1 2:30:0:2 3:20:0:4",
                     "1:1:40:1:false 2:2:30:2:false 3:4:20:3:false",
                     ""});
  }
  return casos;
}

// GoogleTest accepts only letters, digits and underscores here and demands unique names. The
// prefix keeps the two runs of each case apart.
std::string nomePagamento(const ::testing::TestParamInfo<CasoPagamento>& i) {
  return std::string(i.param.balcao ? "balcao_" : "mesa_") + i.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Variantes, PagamentosTest, ::testing::ValuesIn(casosPagamento()), nomePagamento);

// ----------------------------------------------------------------- refusals

enum class Recusa {
  // The values index the array in nomeRecusa, so a new one takes the same position in both. It
  // also needs a branch in the test's switch and an entry in the instantiation below.
  ValorInsuficiente,
  ClienteNoSpc,
  LimiteDeCredito,
  CrediarioCancelado,
  CrediarioIndisponivel,
  CpfInvalidoComDocumento,
  TrocoSemDinheiro,
  VendaJaFechada,
  VendaEmOutroTerminal,
  CartaoAlemDoDevidoNaMesa,
  CartaoComDinheiroCurtoNaMesa,
  FiadoSemCliente,
  ValorForaDaFaixa,
  ValorNaN,
  PagamentoMuitoAcimaDoDevido,
};

// A payment row put straight into the list, past the checks of its buttons
// (what a routine that fills the list could hand the closing).
void ParcelaDireta(TListaPagamentos& lista, int forma, double valor, bool dinheiro) {
  // A reference to the form's own table, so the row lands in the list that fechar() reads and not
  // in a copy.
  db::MemTable& t = lista.cdsParcelasPagamentos;
  t.Append();
  t.FieldByName(QStringLiteral("id_formapgto")).setAsInteger(forma);
  t.FieldByName(QStringLiteral("desc_formapag")).setAsString(QStringLiteral("Direta"));
  t.FieldByName(QStringLiteral("valor")).setAsFloat(valor);
  // Tells the closing whether this row counts as cash, independently of the method number given in
  // forma.
  t.FieldByName(QStringLiteral("dinheiro")).setAsBoolean(dinheiro);
  t.FieldByName(QStringLiteral("antecipado")).setAsBoolean(false);
  t.FieldByName(QStringLiteral("fiado")).setAsBoolean(false);
  t.Post();
}

void PrintTo(Recusa r, std::ostream* os) { *os << static_cast<int>(r); }

class RecusasTest : public FechamentoTest, public ::testing::WithParamInterface<Recusa> {};

// Each branch sets up one obstacle and the message it must cause. The confirm must then return
// Recusada with the database unchanged.
TEST_P(RecusasTest, ARefusalShowsItsMessageAndWritesNothing) {
  ScriptedDialogs d;
  // Declared outside the switch so the second connection is still open when fechar() runs. Its
  // advisory lock belongs to the session and would vanish with it.
  std::unique_ptr<db::Connection> outroTerminal;
  passos.Alterar1Click = [] { return 10; };
  switch (GetParam()) {
    case Recusa::ValorInsuficiente:
      // 50 against 90 due leaves 40 unpaid.
      pagar(kCredito, 50);
      d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O valor recebido é inferior ao valor da venda!"));
      break;
    case Recusa::ClienteNoSpc:
      conn().execScript(QStringLiteral("update clientes set id_situacao_spc = 4 where cli_001 = 10"));
      pagar(kFiado, 90);
      d.expectMessage(QStringLiteral("Atenção"),
                      QStringLiteral("Não foi possível fazer a venda, cadastro do cliente está no SPC!"));
      break;
    case Recusa::LimiteDeCredito:
      // The customer already owes 450 of a limit of 500, so 50 is left and the 90 does not fit.
      conn().execScript(QStringLiteral("update clientes set saldo_atual = -450 where cli_001 = 10"));
      pagar(kFiado, 90);
      d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O cliente MARIA não possui saldo suficente!\r\n"
                                                                "Saldo: -R$ 450,00\r\nLimite: R$ 500,00"));
      break;
    case Recusa::CrediarioCancelado:
      // The operator backs out of the instalment form. That is a refusal too, but a silent one,
      // which is why no message is scripted here.
      confirmaCrediario = false;
      pagar(kFiado, 90);
      break;
    case Recusa::CrediarioIndisponivel:
      // An empty replacement leaves the form without anything to create it, so the closing must
      // report its name and stop instead of going on without instalments.
      SubstituirFormulario(QStringLiteral("TfrmVendaFiadoCrediario"), {});
      pagar(kFiado, 90);
      d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Formulário TfrmVendaFiadoCrediario não disponível"));
      break;
    case Recusa::CpfInvalidoComDocumento:
      opcoes.emite_fiscal = opcoes.ckFiscal = true;
      // The shape is right but the check digits are not: for 123456789 they work out to 09. The
      // document option above matters, because this number is what the fiscal document would
      // carry.
      venda.cpf_cliente = QStringLiteral("123.456.789-00");
      pagar(kCredito, 90);
      d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("CPF/CNPJ inválido"));
      break;
    case Recusa::TrocoSemDinheiro:
      usarBalcao();
      // 10 above the 90 due with no cash row from which to give change. This is the counter's
      // version; CartaoAlemDoDevidoNaMesa covers the table.
      pagar(kCredito, 100);
      d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O valor recebido é superior ao valor da venda!"));
      break;
    case Recusa::VendaJaFechada:
      // Changes the row after the form has its data, so the refusal has to come from reading the
      // sale again at the confirm.
      conn().execScript(QStringLiteral("update venda set sit_001 = 1 where ven_001 = 700"));
      pagar(kCredito, 90);
      d.expectMessage(QStringLiteral("Atenção"),
                      QStringLiteral("A venda 31 não está mais em aberto (já foi fechada ou cancelada)!"));
      break;
    case Recusa::VendaEmOutroTerminal:
      outroTerminal = database().connect();
      // The pair of keys must equal the one the closing uses for sale 700, or the two would never
      // meet. Taken at session level, the lock stays held after this statement ends.
      outroTerminal->exec(QStringLiteral("select pg_advisory_lock(hashtext('fechamento_venda:1'), 700)"));
      pagar(kCredito, 90);
      d.expectMessage(QStringLiteral("Atenção"),
                      QStringLiteral("Esta venda está sendo fechada em outro terminal. Aguarde e tente novamente."));
      break;
    case Recusa::CartaoAlemDoDevidoNaMesa:
      // 90,00 at the table paid with 900,00 by card: no change by card.
      pagar(kCredito, 900);
      d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O valor recebido é superior ao valor da venda!"));
      break;
    case Recusa::CartaoComDinheiroCurtoNaMesa:
      // The 100 received calls for 10 of change but only 5 came in cash. Unlike the case above
      // there is some cash, hence the different message.
      pagar(kDinheiro, 5);
      pagar(kCredito, 95);
      d.expectMessage(QStringLiteral("Atenção"),
                      QStringLiteral("Não é possivel devolver troco pois o valor recebido em dinheiro é insuficiente!"));
      break;
    case Recusa::FiadoSemCliente:
      passos.Alterar1Click = [] { return 0; };  // the customer pick cancelled
      pagar(kFiado, 90);
      d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foi informado o cliente!"));
      break;
    case Recusa::ValorForaDaFaixa:
      // 1e20 is also far above the 90 due, so the message expected here shows that the range is
      // checked before the comparison with the amount to pay.
      ParcelaDireta(*lista, kDinheiro, 1e20, true);
      d.expectMessage(QStringLiteral("Atenção"),
                      QStringLiteral("O valor 1e+20 está fora da faixa aceita (até 9.999.999.999.999,99)."));
      break;
    case Recusa::ValorNaN:
      // Comparisons of NaN with < or > are false, so it passes as neither too little nor too much.
      // It takes a check that catches NaN itself to stop it.
      ParcelaDireta(*lista, kCredito, std::nan(""), false);
      d.expectMessage(QStringLiteral("Atenção"),
                      QStringLiteral("O valor NaN está fora da faixa aceita (até 9.999.999.999.999,99)."));
      break;
    case Recusa::PagamentoMuitoAcimaDoDevido:
      // Within the accepted range and in cash, so change would be possible, yet it is a thousand
      // times the 90 due. The closing treats that as a typing error.
      ParcelaDireta(*lista, kDinheiro, 90000, true);
      d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O valor de R$ 90.000,00 é muito maior que o valor a "
                                                                "pagar (R$ 90,00). Confira o valor digitado."));
      break;
  }
  // Taken after the switch, since several branches change rows themselves. An earlier snapshot
  // would blame the closing for those changes.
  const QString antes = retrato();
  EXPECT_EQ(fechar().situacao, SituacaoFechamento::Recusada);
  EXPECT_EQ(retrato(), antes);
}

std::string nomeRecusa(const ::testing::TestParamInfo<Recusa>& i) {
  // In the order of the enum, because the value is the index. A name out of place would label a
  // case with another one's refusal, and a missing one would read past the end.
  static const char* const nomes[] = {"valor_insuficiente",  "cliente_no_spc",         "limite_de_credito",
                                      "crediario_cancelado", "crediario_indisponivel", "cpf_invalido_com_documento",
                                      "troco_sem_dinheiro",  "venda_ja_fechada",       "venda_em_outro_terminal",
                                      "cartao_alem_do_devido_na_mesa", "cartao_com_dinheiro_curto_na_mesa",
                                      "fiado_sem_cliente",   "valor_fora_da_faixa",    "valor_nan",
                                      "pagamento_muito_acima_do_devido"};
  return std::string(nomes[static_cast<int>(i.param)]);
}

// Listed by hand: a refusal that is in the enum but not here compiles and is never run.
INSTANTIATE_TEST_SUITE_P(Casos, RecusasTest,
                         ::testing::Values(Recusa::ValorInsuficiente, Recusa::ClienteNoSpc, Recusa::LimiteDeCredito,
                                           Recusa::CrediarioCancelado, Recusa::CrediarioIndisponivel,
                                           Recusa::CpfInvalidoComDocumento, Recusa::TrocoSemDinheiro,
                                           Recusa::VendaJaFechada, Recusa::VendaEmOutroTerminal,
                                           Recusa::CartaoAlemDoDevidoNaMesa, Recusa::CartaoComDinheiroCurtoNaMesa,
                                           Recusa::FiadoSemCliente, Recusa::ValorForaDaFaixa, Recusa::ValorNaN,
                                           Recusa::PagamentoMuitoAcimaDoDevido),
                         nomeRecusa);

// A company that gives change by any method: at the table as at the counter,
// the card row keeps the change apart and its movement is the amount less it.
TEST_F(FechamentoTest, WithChangeByAnyMethodTheTableRecordsTheCardsChangeAndPostsTheRest) {
  // The same payment without this option is refused in CartaoAlemDoDevidoNaMesa. Here 100 by card
  // for 90 becomes a row of 90 with 10 of change, and a movement of 90.
  opcoes.b_permite_troco_todas_formas = true;
  pagar(kCredito, 100);
  ScriptedDialogs d;  // no message
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  EXPECT_EQ(itens(), QStringLiteral("1:90:10:2"));
  EXPECT_EQ(movimentos(), QStringLiteral("1:2:90:1:false"));
}

// ----------------------------------------------------------------- failed fiscal documents

enum class Falha {
  // As with Recusa, the position is the index into the array of names below.
  NFCeRecusada,
  NFCeLevanta,
  NFCeSemEmissor,
  ContingenciaNaoAceita,
  ContingenciaRecusada,
  SATRecusado,
  SATSemEmissor,
  ReceberAnteriorFica,
  MovimentoIdenticoVoltaSolto,
};

void PrintTo(Falha f, std::ostream* os) { *os << static_cast<int>(f); }

class FalhaFiscalTest : public FechamentoTest, public ::testing::WithParamInterface<Falha> {};

// Each branch makes the document fail in its own way, after the closing rows and movements have
// been written. The confirm must report FalhaFiscal and leave no trace of them.
TEST_P(FalhaFiscalTest, AFailedDocumentLeavesTheDatabaseAsItWas) {
  ScriptedDialogs d;
  // Scripted authorisers take the place of the real ones, given the function that installs them.
  // Each request takes the next entry of respostas.
  NFCeTeste nfce(&DefinirAutorizadorNFCe);
  CFeTeste cfe(&DefinirAutorizadorCFe);
  opcoes.emite_fiscal = opcoes.ckFiscal = true;
  passos.Alterar1Click = [] { return 10; };
  // An advance payment and a part on account: the undo must unlink the one
  // and remove the receivables, the header written before the document and
  // every movement posted.
  antecipar(kDinheiro, 30);
  // 30 in advance and 60 on account make up the 90 due, so the closing gets past its own checks
  // and reaches the document.
  pagar(kFiado, 60);
  const QString atencao = QStringLiteral("Atenção");
  switch (GetParam()) {
    case Falha::NFCeRecusada:
      nfce.respostas = {recusaNFCe(539, QStringLiteral("Rejeicao: Duplicidade de NF-e"))};
      d.expectMessage(atencao, QStringLiteral("Código erro NFCe: 539\r\nRejeicao: Duplicidade de NF-e"));
      break;
    case Falha::NFCeLevanta:
      // The authoriser throws instead of refusing. The exception must not leave fechar(): its text
      // goes into the message and the undo runs as for a refusal.
      nfce.respostas = {levantaNFCe(QStringLiteral("SEFAZ fora do ar"))};
      d.expectMessage(atencao, QStringLiteral("Problema ao gerar NFCe. Detalhes do erro:\r\nSEFAZ fora do ar"));
      break;
    case Falha::NFCeSemEmissor:
      // The emission itself, with nothing of the fiscal set-up: the set-up's
      // message instead of the component's text, and no number taken.
      DefinirAutorizadorNFCe({});
      d.expectMessage(atencao).containing(QStringLiteral("A configuração da NFC-e está incompleta"));
      break;
    case Falha::ContingenciaNaoAceita:
      // With this option on, the refusal becomes a question. Answering No ends in the same undo as
      // a plain refusal, with no further message.
      opcoes.sugerir_nfce_contingencia = true;
      nfce.respostas = {recusaNFCe(108, QStringLiteral("Servico Paralisado"))};
      d.expectQuestion().containing(QStringLiteral("Gostaria de tentar emitir em contingência?")).answer(ui::No);
      break;
    case Falha::ContingenciaRecusada:
      opcoes.sugerir_nfce_contingencia = true;
      // The first answer serves the normal request and the second the one made in contingency. The
      // message at the end carries the code of the second, 999, not the 108 that led to the
      // question.
      nfce.respostas = {recusaNFCe(108, QStringLiteral("Servico Paralisado")),
                        recusaNFCe(999, QStringLiteral("Certificado vencido"))};
      d.expectQuestion().containing(QStringLiteral("Gostaria de tentar emitir em contingência?")).answer(ui::Yes);
      d.expectMessage(atencao, QStringLiteral("Código erro NFCe: 999\r\nCertificado vencido"));
      break;
    case Falha::SATRecusado:
      // Sends the document to the SAT authoriser, so cfe answers here and nfce is not asked.
      GravarConfiguracaoBoolean(QStringLiteral("ckUtilizaSAT"), true);
      DefinirTextoRetornoSAT(
          [](int c) { return c == 6010 ? QStringLiteral("Erro de validação do conteúdo.") : QString(); });
      // The code goes back through the reference and false means not authorised. The text shown
      // comes from the function set just above, which turns 6010 into words.
      cfe.respostas = {[](const PedidoCFe&, int& c, QString&) {
        c = 6010;
        return false;
      }};
      d.expectMessage(
          frmmenu().TituloAplicacao(),
          QStringLiteral("Erro na geração da venda MFe: \r\n\r\nCódigo: 6010\r\nErro de validação do conteúdo."));
      break;
    case Falha::SATSemEmissor:
      GravarConfiguracaoBoolean(QStringLiteral("ckUtilizaSAT"), true);
      // No stand-in: the SAT itself, whose library this terminal does not name.
      DefinirAutorizadorCFe({});
      d.expectMessage(atencao).containing(QStringLiteral("Problema ao comunicar-se com o SAT. Detalhes do erro:\r\n"));
      break;
    case Falha::ReceberAnteriorFica:
      // A receivable of the sale from before: this confirm writes none and removes none.
      conn().execScript(
          QStringLiteral("insert into creceber (id_empresa, id_cliente, id_venda, valor, valor_pago, "
                         "id_situacao, documento) values (1, 10, 700, 60, 20, 4, 'ANTIGO')"));
      // The earlier receivable has 20 of its 60 paid, so it must survive both the confirm and its
      // undo. AnEarlierAttemptsClosingIsRemovedWhole shows the opposite, an unpaid leftover that
      // goes away.
      nfce.respostas = {recusaNFCe(539, QStringLiteral("Duplicidade"))};
      d.expectMessage(atencao, QStringLiteral("Código erro NFCe: 539\r\nDuplicidade"));
      break;
    case Falha::MovimentoIdenticoVoltaSolto:
      // A lone card payment whose movement another screen posted already.
      lista->cdsParcelasPagamentos.EmptyDataSet();
      // The advance from the common set-up left rows of its own. They go first, so the card
      // movement of 90 is the sale's single one.
      conn().execScript(QStringLiteral(
          "delete from venda_pag_antecipado; delete from caixaitem;"
          "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda, "
          "classificacao, antecipado) values (5, 1, 1, 'E', 90, 2, 700, 'V', false)"));
      // The closing adopts the identical movement instead of posting another. The undo must
      // therefore unlink it and leave it in place; deleting it would lose money the closing never
      // posted.
      pagar(kCredito, 90);
      nfce.respostas = {recusaNFCe(539, QStringLiteral("Duplicidade"))};
      d.expectMessage(atencao, QStringLiteral("Código erro NFCe: 539\r\nDuplicidade"));
      break;
  }
  const QString antes = retrato();
  const ResultadoFechamento r = fechar();
  // FalhaFiscal and not Recusada: the confirm got as far as the document, whereas a refusal stops
  // before writing.
  EXPECT_EQ(r.situacao, SituacaoFechamento::FalhaFiscal);
  // The first transaction is already committed when the document fails, so this equality comes
  // from an undo that removes and unlinks rows, not from a rollback.
  EXPECT_EQ(retrato(), antes);
  // The function set in the SAT branch is not tied to this test's scope, so it is cleared here to
  // keep it out of later tests.
  DefinirTextoRetornoSAT({});
}

std::string nomeFalha(const ::testing::TestParamInfo<Falha>& i) {
  // Same order as Falha, whose value is the index.
  static const char* const nomes[] = {
      "nfce_recusada",           "nfce_levanta",          "nfce_sem_emissor",
      "contingencia_nao_aceita", "contingencia_recusada", "sat_recusado",
      "sat_sem_emissor",         "receber_anterior_fica", "movimento_identico_volta_solto"};
  return std::string(nomes[static_cast<int>(i.param)]);
}

// A new failure must be added here as well, or it will not run.
INSTANTIATE_TEST_SUITE_P(Casos, FalhaFiscalTest,
                         ::testing::Values(Falha::NFCeRecusada, Falha::NFCeLevanta, Falha::NFCeSemEmissor,
                                           Falha::ContingenciaNaoAceita, Falha::ContingenciaRecusada,
                                           Falha::SATRecusado, Falha::SATSemEmissor, Falha::ReceberAnteriorFica,
                                           Falha::MovimentoIdenticoVoltaSolto),
                         nomeFalha);

// ----------------------------------------------------------------- documents that succeed

TEST_F(FechamentoTest, AnAcceptedContingencyStoresItsReasonAndClosesWithTheDocumentsNumber) {
  // Follows one confirm through a refused request, the question and a second request in
  // contingency that is accepted, and then compares the two requests.
  ScriptedDialogs d;
  NFCeTeste nfce(&DefinirAutorizadorNFCe);
  opcoes.emite_fiscal = opcoes.ckFiscal = opcoes.sugerir_nfce_contingencia = true;
  opcoes.ckImprimirCupom = true;
  opcoes.FModoMesas = false;  // the touch map: NFC-e in delivery mode
  // Refused first, authorised second. The authorised answer gives the sale document number 555.
  nfce.respostas = {recusaNFCe(108, QStringLiteral("Servico Paralisado")), autorizaNFCe()};
  pagar(kPix, 90);
  d.expectQuestion().containing(QStringLiteral("Código erro NFCe: 108\r\nServico Paralisado")).answer(ui::Yes);
  const ResultadoFechamento r = fechar();
  ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada);
  EXPECT_TRUE(r.documentoFiscal);
  // An ASSERT, because the lines below index both requests.
  ASSERT_EQ(nfce.pedidos.size(), 2u);
  EXPECT_FALSE(nfce.pedidos[0].em_contingencia);
  EXPECT_TRUE(nfce.pedidos[0].modoDelivery);
  EXPECT_TRUE(nfce.pedidos[0].imprimirNota);
  EXPECT_EQ(nfce.pedidos[0].pIdEmpEmissao, -1);
  EXPECT_TRUE(nfce.pedidos[1].em_contingencia);
  // The delivery mode of the first request is not carried over to the one in contingency.
  EXPECT_FALSE(nfce.pedidos[1].modoDelivery);
  // The stored reason is the text of the question the operator said Yes to, from its opening
  // sentence to its last line, with the refusal in between.
  const QString razao = texto(QStringLiteral("select justificativa_contingencia from venda where ven_001 = 700"));
  EXPECT_TRUE(razao.startsWith(QStringLiteral("Problema ao gerar NFCe. Gostaria de tentar emitir em contingência?")));
  EXPECT_TRUE(razao.endsWith(QStringLiteral("Servico Paralisado\r\n\r\nEmitir em contingência?")));
  // The document's number stays: no receipt number of the closing's own; with
  // one copy and a document, the form prints no receipt of its own.
  EXPECT_EQ(texto(QStringLiteral("select sit_001 || ':' || numero_cupom from venda where ven_001 = 700")),
            QStringLiteral("1:555"));
  // Zero says the closing took no receipt number of its own. The 555 in the sale's row was put
  // there by the document.
  EXPECT_EQ(r.numero_cupom, 0);
}

// What decides is whether the sale has its document, not whether the generator returned normally.
TEST_F(FechamentoTest, AGeneratorThatFailsAfterTheAuthorisationClosesTheSaleWithoutAsking) {
  ScriptedDialogs d;
  NFCeTeste nfce(&DefinirAutorizadorNFCe);
  // Contingency is switched on so that the missing question proves something; with it off there
  // would be none anyway.
  opcoes.emite_fiscal = opcoes.ckFiscal = opcoes.sugerir_nfce_contingencia = true;
  // Records document 556 and then fails, as when the authorisation came through and the printing
  // did not. Undoing the closing now would leave an authorised document without its sale.
  nfce.respostas = {[](const PedidoNFCe& p, int&, QString&) -> bool {
    GravarDocumentoAutorizado(p.pk_venda, 556);
    throw std::runtime_error("Erro ao imprimir o DANFCe");
  }};
  pagar(kCredito, 90);
  // No contingency is offered for a sale that has its document.
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Problema ao gerar NFCe. Detalhes do erro:\r\nErro ao imprimir o DANFCe"));
  EXPECT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  EXPECT_EQ(texto(QStringLiteral("select sit_001 || ':' || numero_cupom from venda where ven_001 = 700")),
            QStringLiteral("1:556"));
  // One request: neither a repetition nor one in contingency followed the exception.
  EXPECT_EQ(nfce.pedidos.size(), 1u);
}

// Stops a confirm between the authorised document and the closed sale, then confirms again. The
// second confirm must finish from what the first one stored.
TEST_F(FechamentoTest, AConfirmThatStoppedAfterTheDocumentIsCompletedByTheNextOneWithoutASecondDocument) {
  ScriptedDialogs d;
  NFCeTeste nfce(&DefinirAutorizadorNFCe);
  opcoes.emite_fiscal = opcoes.ckFiscal = true;
  passos.Alterar1Click = [] { return 10; };
  pagar(kDinheiro, 50);
  pagar(kFiado, 40);
  // One instalment for the 40 on account, which with the 50 in cash makes the 90.
  plano = {{QStringLiteral("31-1"), QDate(2026, 6, 9), 40, false}};
  // The document is authorised, then the success step fails (the server refuses to close the sale).
  nfce.respostas = {[this](const PedidoNFCe& p, int&, QString&) {
    GravarDocumentoAutorizado(p.pk_venda, 557);
    // The trigger fires only when sit_001 becomes 1, so the statement that closes the sale fails.
    // It is created while the document is issued, between the two transactions, so the rollback of
    // the success step does not remove it.
    conn().execScript(
        QStringLiteral("create function falha_fechamento() returns trigger language plpgsql as $$ begin "
                       "raise exception 'falha simulada no fechamento'; end $$;"
                       "create trigger falha_fechamento before update of sit_001 on venda for each row "
                       "when (new.sit_001 = 1) execute function falha_fechamento();"));
    return true;
  }};
  // A database error in the success step reaches the caller, unlike fiscal failures, which end as
  // a message and a result.
  EXPECT_THROW(fechar(), db::Error);
  // The failed step must have been rolled back. PostgreSQL would reject the statements that follow
  // if its transaction were still open.
  EXPECT_FALSE(conn().InTransaction());
  // Lifts the simulated failure so that the second confirm can close the sale.
  conn().execScript(QStringLiteral("drop trigger falha_fechamento on venda; drop function falha_fechamento();"));
  // Transaction 1 stays; nothing of the success step was written.
  EXPECT_EQ(itens(), QStringLiteral("1:50:0:1 2:40:0:7"));
  // Sale still at 8 and no sale counted in the session. The coalesce covers a counter that was
  // never written.
  EXPECT_EQ(texto(QStringLiteral("select sit_001 || ':' || coalesce(qtde_vendas, 0) from venda, caixa "
                                 "where ven_001 = 700")),
            QStringLiteral("8:0"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentocontacliente")), QStringLiteral("0"));

  // The next confirm (the form still open, its list as it was) completes from the stored closing.
  const ResultadoFechamento r = fechar();
  ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada);
  // Still the single request from the first confirm: document 557 was found on the sale and no
  // second one was asked for.
  EXPECT_EQ(nfce.pedidos.size(), 1u);
  EXPECT_EQ(itens(), QStringLiteral("1:50:0:1 2:40:0:7"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from encerravenda")), QStringLiteral("1"));
  EXPECT_EQ(texto(QStringLiteral("select sit_001 || ':' || numero_cupom || ':' || cli_001 from venda "
                                 "where ven_001 = 700")),
            QStringLiteral("1:557:10"));
  // The sale enters the session's totals once, although it was confirmed twice.
  EXPECT_EQ(texto(QStringLiteral("select qtde_vendas || ':' || total_mesas from caixa")), QStringLiteral("1:90"));
  // Only the 40 on account is charged to the customer; the 50 in cash is not.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(tipo_movimento || ':' || valor, ' ') from movimentocontacliente")),
            QStringLiteral("S:40"));
  EXPECT_EQ(texto(QStringLiteral("select string_agg(documento || ':' || valor, ' ') from creceber")),
            QStringLiteral("31-1:40"));
}

// ----------------------------------------------------------------- concurrency and repetition

TEST_F(FechamentoTest, ClosingsWrittenAtTheSameMomentGetDistinctIdsAndReceiptNumbers) {
  // A second open sale, so that the two closings compete for numbers and not for the same sale.
  conn().execScript(QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001) values (701, 1, 'B', 0)"));
  auto outro = database().connect();
  // Terminal A takes its numbers and keeps its transaction open.
  conn().StartTransaction();
  // Numbers are the company's highest plus one. Until this transaction commits, another terminal
  // cannot see the new row and would arrive at the same 1 if it did not wait.
  const int encA = InserirEncerraVenda(conn(), {1, 700, 90, 2, 0, 0, QString()});
  const int cupomA = AtualizaNumeroCupom(conn(), 1, 700);
  // Terminal B asks for its own meanwhile; it must wait for A.
  std::atomic<int> encB{0}, cupomB{0};
  // A plain QString is enough: thread B writes it and the test reads it after join(). The two
  // numbers are atomic because encB is read while B is still running.
  QString erroB;
  std::thread b([&] {
    // An exception that left the thread's function would end the whole program, so its text is
    // kept and checked after the join.
    try {
      db::TransactionScope tx(*outro);
      encB = InserirEncerraVenda(*outro, {1, 701, 10, 1, 0, 0, QString()});
      cupomB = AtualizaNumeroCupom(*outro, 1, 701);
      tx.commit();
    } catch (const std::exception& e) {
      erroB = QString::fromUtf8(e.what());
    }
  });
  // Asks the server whether B's connection has an advisory lock it requested and did not get. This
  // sees the wait itself, where a fixed sleep would only guess at it.
  auto esperando = [&] {
    auto r = conn().exec(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and not granted and "
                                        "pid = $1"),
                         {QVariant(outro->backendPid())});
    return r->value(0, 0).toInt() > 0;
  };
  // Bounds the polling to a minute. If B never waits, the loop ends and the check below fails
  // instead of the test hanging.
  QElapsedTimer limite;
  limite.start();
  while (!esperando() && limite.elapsed() < 60000) QThread::msleep(5);
  EXPECT_TRUE(esperando());
  // B is waiting and has no number yet.
  EXPECT_EQ(encB.load(), 0);
  // Must come before join(): B waits for the lock held by this transaction, and joining first
  // would block both for good.
  conn().Commit();
  b.join();
  EXPECT_EQ(erroB, QString());
  EXPECT_EQ(encA, 1);
  // B took its number after A's commit, so it saw A's 1 and got 2. The receipt numbers follow the
  // same pattern.
  EXPECT_EQ(encB.load(), 2);
  EXPECT_EQ(cupomA, 1);
  EXPECT_EQ(cupomB.load(), 2);
  EXPECT_EQ(
      texto(QStringLiteral("select string_agg(enc_001 || ':' || ven_001, ' ' order by enc_001) from encerravenda")),
      QStringLiteral("1:700 2:701"));
}

// The list still holds its 100 in cash, so the second confirm is stopped by the state of the sale
// and not for lack of payment.
TEST_F(FechamentoTest, AClosedSaleCannotBeClosedAgain) {
  ScriptedDialogs d;
  pagar(kDinheiro, 100);
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  const QString depois = retrato();
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("A venda 31 não está mais em aberto (já foi fechada ou cancelada)!"));
  EXPECT_EQ(fechar().situacao, SituacaoFechamento::Recusada);
  EXPECT_EQ(retrato(), depois);
}

TEST_F(FechamentoTest, AnEarlierAttemptsClosingIsRemovedWhole) {
  // The advance belongs to the sale and not to the failed attempt, so it has to survive the
  // clean-up with its movement linked to the new closing.
  antecipar(kDinheiro, 30);
  // Left by an attempt that never finished: a closing with its rows, a posted
  // movement, the advance movement linked and an unpaid receivable.
  conn().execScript(QStringLiteral(
      "insert into encerravenda (enc_001, emp_001, ven_001, sit_001) values (4, 1, 700, 1);"
      "insert into encerravendaitem (emp_001, enc_001, ite_001, ite_003, id_formapgto) values (1, 4, 1, 30, 1), (1, 4, "
      "2, 60, 2);"
      "update caixaitem set id_encerravenda = 4, item_encerravenda = 1;"
      "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda, "
      "  id_encerravenda, item_encerravenda, classificacao, antecipado) values (5, 1, 2, 'E', 60, 2, 700, 4, 2, 'V', "
      "false);"
      "insert into creceber (id_empresa, id_cliente, id_venda, valor, valor_pago, id_situacao, documento) "
      "  values (1, 10, 700, 60, 0, 4, 'VELHO');"));
  // 30 in advance plus 60 makes the 90. The method differs from the leftover's card, so a row kept
  // by mistake would show as 2 instead of 4.
  pagar(kPix, 60);
  ScriptedDialogs d;
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  // The leftover's number is free again: the new closing takes the company's highest plus one.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(enc_001::text, ' ') from encerravenda")), QStringLiteral("1"));
  EXPECT_EQ(
      texto(QStringLiteral("select string_agg(enc_001 || '/' || ite_001 || ':' || ite_003 || ':' || id_formapgto, "
                           "' ' order by ite_001) from encerravendaitem")),
      QStringLiteral("1/1:30:1 1/2:60:4"));
  // Movement 1 is the advance, now linked to closing 1 instead of 4. The leftover card movement is
  // gone and its position 2 is taken by the transfer.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(item || ':' || id_formapgto || ':' || id_encerravenda || '/' || "
                                 "item_encerravenda, ' ' order by item) from caixaitem")),
            QStringLiteral("1:1:1/1 2:4:1/2"));
  // The leftover receivable had nothing paid on it and this closing has no part on account, so
  // none is left.
  EXPECT_EQ(texto(QStringLiteral("select count(*) from creceber")), QStringLiteral("0"));
}

TEST_F(FechamentoTest, ALonePaymentWhoseMovementIsAlreadyPostedTakesThatMovement) {
  ScriptedDialogs d;
  // Same session, amount, method and sale as the payment below, and not linked to a closing.
  conn().execScript(
      QStringLiteral("insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda, "
                     "classificacao, antecipado) values (5, 1, 1, 'E', 90, 2, 700, 'V', false)"));
  pagar(kCredito, 90);
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  // One movement of 90, not two: the session would otherwise show 180 for a sale of 90.
  EXPECT_EQ(movimentos(), QStringLiteral("1:2:90:1:false"));
  EXPECT_EQ(texto(QStringLiteral("select id_encerravenda from caixaitem")), QStringLiteral("1"));
}

// ----------------------------------------------------------------- after the closing

TEST_F(FechamentoTest, ReceiptCopiesFollowTheDocumentAndThePartOnAccount) {
  // Each case gives the copies asked for and the copies the form must print itself.
  struct Caso {
    bool documento;
    bool fiado;
    const char* resposta;  // the copies asked
    int vias;              // 0: no receipt of the form's own
  };
  // Without a document, 3 asked is 3 printed. With one, the form prints one fewer: 3 gives 2, and
  // 1 gives none. A part on account keeps a copy even then, so 1 asked is still 1 printed.
  const Caso casos[] = {{false, false, "3", 3}, {true, false, "3", 2}, {true, false, "1", 0}, {true, true, "1", 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(
        QStringLiteral("documento %1 fiado %2 vias %3").arg(c.documento).arg(c.fiado).arg(c.resposta).toStdString());
    // The framework has already run SetUp() once, so each case takes that down first and starts
    // from a fresh sale. The last case is taken down by the framework.
    TearDown();
    SetUp();
    ScriptedDialogs d;
    NFCeTeste nfce(&DefinirAutorizadorNFCe);
    nfce.respostas = {autorizaNFCe()};
    opcoes.emite_fiscal = opcoes.ckFiscal = c.documento;
    opcoes.ckImprimirCupom = opcoes.imprime_varias_vias_cupom = true;
    passos.Alterar1Click = [] { return 10; };
    plano = {{QStringLiteral("31-1"), QDate(2026, 6, 9), 90, false}};
    pagar(c.fiado ? kFiado : kCredito, 90);
    std::vector<int> impressos;
    passos.ImprimeCupom = [&](int n) { impressos.push_back(n); };
    d.expectInput(QStringLiteral("Informe o número de vias a imprimir")).answer(c.resposta);
    ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
    // The braces build a list with one element, the number of copies, because the print step is
    // called once with the count and not once per copy.
    EXPECT_EQ(impressos, c.vias ? std::vector<int>{c.vias} : std::vector<int>{});
  }
}

TEST_F(FechamentoTest, ACopiesAnswerOutsideOneToThreeIsAskedAgainAndCancelMeansOne) {
  ScriptedDialogs d;
  opcoes.ckImprimirCupom = opcoes.imprime_varias_vias_cupom = true;
  std::vector<int> impressos;
  passos.ImprimeCupom = [&](int n) { impressos.push_back(n); };
  pagar(kCredito, 90);
  const QString invalido = QStringLiteral("Valor inválido! A quantidade de impressão deve ser de 1 até 3 vias!");
  // Text that is no number and a number above 3 get the same message and the question again.
  // Cancelling ends the loop with one copy instead of stopping a sale that has been paid.
  d.expectInput(QStringLiteral("Informe o número de vias a imprimir")).answer("abc");
  d.expectMessage(QStringLiteral("Atenção"), invalido);
  d.expectInput(QStringLiteral("Informe o número de vias a imprimir")).answer("4");
  d.expectMessage(QStringLiteral("Atenção"), invalido);
  d.expectInput(QStringLiteral("Informe o número de vias a imprimir")).cancel();
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  EXPECT_EQ(impressos, std::vector<int>{1});
}

TEST_F(FechamentoTest, APrintFailureIsShownAndTheChangeStillGoesToTheWaiter) {
  ScriptedDialogs d;
  opcoes.ckImprimirCupom = opcoes.cede_troco_garcom = true;
  // The printer fails once the sale is closed. The error may be shown but must not undo the sale
  // or keep the later steps from running.
  passos.ImprimeCupom = [](int) { throw std::runtime_error("Impressora CAIXA desligada"); };
  // The waiter picked in the search form; the 2 comes back as id_usuario in the row below.
  garcomEscolhido = 2;
  pagar(kDinheiro, 100);
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Não foi possível imprimir o cupom. Detalhes do erro:\r\nImpressora CAIXA desligada"));
  // 100 received for 90 leaves the 10 of change offered here and stored in trocogarcom.
  d.expectQuestion(QStringLiteral("Deseja ceder o troco de RS 10,00 ao garçom?")).answer(ui::Yes);
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  EXPECT_EQ(modal->shown(), (QStringList{QStringLiteral("TfrmBuscaRegistro")}));
  EXPECT_EQ(
      texto(QStringLiteral("select string_agg(id_caixa || ':' || id_usuario || ':' || id_venda || ':' || valor, ' ') "
                           "from trocogarcom")),
      QStringLiteral("5:2:700:10"));
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from venda where ven_001 = 700")), QStringLiteral("1"));
}

TEST_F(FechamentoTest, TheTableClosingStoresTheFeeShareOfEachItemSpreadsTheDiscountAndFreesTheTable) {
  ScriptedDialogs d;
  // Item 4 has state 2, cancelled, and must get no share of fee or discount. The discount row of
  // sale 701 is there to show that another sale's rows are not deleted.
  conn().execScript(
      QStringLiteral("update venda set desconto_total = 10 where ven_001 = 700;"
                     "insert into vendaitem (ven_001, emp_001, ite_001, ite_005, sit_001) values (700, 1, 4, 15, 2);"
                     "insert into vendadesconto (valor, id_venda) values (10, 700), (5, 701);"));
  venda.total = 89;  // 90 + fee 9 - discount 10
  venda.acrescimos = venda.valor_comissao = 9;
  venda.descontos = 10;
  // The base for the fee percentage, 90 less the discount of 10. A fee of 9 on 80 is 11.25 %.
  opcoes.FSubTotal = 80;
  opcoes.CkbConsumo = true;
  pagar(kCredito, 89);
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  EXPECT_EQ(
      texto(QStringLiteral("select ven_009 || ':' || valor_comissao || ':' || ven_008 || ':' || ven_007 || ':' || "
                           "perc_comissao || ':' || usu_001_1 || ':' || flag_consumo from venda where ven_001 = 700")),
      QStringLiteral("89:9:9:10:11.25:1:true"));
  // The fee is 11.25 % of each item's total: 40 gives 4.5, 30 gives 3.375 stored as 3.38, and 20
  // gives 2.25. The discount goes in equal parts, 10 over three items being 3.33 each, whatever
  // the item costs.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(ite_001 || ':' || coalesce(valor_comissao, 0) || ':' || "
                                 "coalesce(desconto_rateio, 0), ' ' order by ite_001) from vendaitem")),
            QStringLiteral("1:4.5:3.33 2:3.38:3.33 3:2.25:3.33 4:0:0"));
  EXPECT_EQ(texto(QStringLiteral("select string_agg(id_venda::text, ' ') from vendadesconto")), QStringLiteral("701"));
  EXPECT_EQ(texto(QStringLiteral("select sit_001 || ':' || coalesce(id_venda, 0) from mesa")), QStringLiteral("4:0"));

  // A sale whose discount takes its whole total has no fee share.
  TearDown();
  SetUp();
  ScriptedDialogs d2;
  venda.valor_comissao = venda.acrescimos = 9;
  venda.total = 9;
  // With a base of zero, the percentage would be a division of 9 by 0. It must come out as 0, and
  // each item's share with it.
  opcoes.FSubTotal = 0;
  pagar(kCredito, 9);
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  EXPECT_EQ(texto(QStringLiteral("select perc_comissao from venda where ven_001 = 700")), QStringLiteral("0"));
  EXPECT_EQ(texto(QStringLiteral("select string_agg(distinct valor_comissao::text, ' ') from vendaitem")),
            QStringLiteral("0"));
}

TEST_F(FechamentoTest, TheCounterClosingWritesCallNumberNameCoverChargesAndStockLines) {
  ScriptedDialogs d;
  // Comes before the values below, which complete the counter sale.
  usarBalcao();
  GravarConfiguracaoBoolean(QStringLiteral("PAINEL_ZERAR_DIA"), true);
  // Sets the company's last call number to 41 and adds two add-ons to item 1: product 201 of type
  // 0 and product 202 of type 1. Their types decide below which one moves stock.
  conn().execScript(QStringLiteral(
      "update empresas set painel_numero_chamada = 41;"
      "update venda set nome_cliente = 'NAO IDENTIFICADO' where ven_001 = 700;"
      "insert into materiais (mat_001, emp_001, mat_003, tipo_produto, b_peso_balanca, b_exporta_peso_balanca,"
      "  b_exige_alterar_preco_venda) values (201, 1, 'BACON', 0, false, false, false), (202, 1, 'MOLHO', 1, false, "
      "false, false)"
      "  on conflict do nothing;"
      "insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor)"
      "  values (700, 1, 1, 201, 2, 6), (700, 1, 1, 202, 1, 2);"));
  // The placeholder name must not stay on the sale: the query below finds an empty name between
  // the two colons. The panel name CARLOS does not take its place there.
  venda.nome_cliente = QStringLiteral("NAO IDENTIFICADO");
  venda.nome_painel = QStringLiteral("CARLOS");
  venda.valor_couvert_m = 20;
  venda.total = 100;  // 90 + cover 20 - discount 10
  venda.acrescimos = 20;
  venda.descontos = 10;
  pagar(kDinheiro, 100);
  ASSERT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  // Call number 42 follows the 41 set above. The cover charge of 20 appears both in its own column
  // and in the additions, and the discount of 10 likewise in two columns.
  EXPECT_EQ(texto(QStringLiteral("select painel_numero_chamada || ':' || coalesce(nome_cliente, '') || ':' || "
                                 "valor_couvert_m || ':' || desconto_total || ':' || ven_007 || ':' || ven_008 "
                                 "from venda where ven_001 = 700")),
            QStringLiteral("42::20:10:10:20"));
  // The new number also goes back to the company, so the next sale continues from 42.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(distinct painel_numero_chamada::text, ' ') from empresas")),
            QStringLiteral("42"));
  // One stock line per item, and the add-on of a stock product with its movement.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(id_produto || ':' || qtde || ':' || total || ':' || modulo, ' ' "
                                 "order by id_produto) from historico_estoque")),
            QStringLiteral("101:1:40:BALCAO 102:1:30:BALCAO 103:2:20:BALCAO 201:2:6:BALCAO"));
  // Only add-on 201 has a movement here, for its quantity of 2. Add-on 202 is in neither result,
  // and the three items appear in the stock history alone.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(id_material || ':' || quantidade || ':' || tipo_movimento, ' ') "
                                 "from movimentoestoque where id_venda = 700")),
            QStringLiteral("201:2:S"));
}

}  // namespace
}  // namespace kvtest
