// Opening a table's sale against the real server: which sale already on the
// table is taken again (the two-day boundary, open and billed sales only), the
// columns of a new sale with and without its customer, the occupancy, the
// sale-id sequence, nothing written when a customer is still needed or the
// transaction fails, and two terminals opening one free table at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Terminais.h"
#include "VendaMesaFixture.h"
#include "platform/db/Connection.h"
#include "sales/tables/AberturaMesa.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Utilidades.h"

namespace {

using kvtest::VendaMesaFixture;

// Sale ids are set so that 91 can come only from the highest id of all: company 1's highest plus
// one would be 41 and the sequence alone would give 50. Each opened sale is then read back through
// the table, the sale row and the sequence.
class AberturaMesaTest : public VendaMesaFixture {
 protected:
  // Table 3 carries the number 13, so a mix-up of id and number shows in the columns checked
  // below.
  void SetUp() override {
    VendaMesaFixture::SetUp();
    mesa({.id = 3, .numero = 13});
    // Another company's sale holds the highest id of all; company 1's highest is 40.
    venda({.id = 40, .situacao = 1});
    venda({.id = 90, .situacao = 1, .empresa = 2});
    // A restart leaves is_called false, so proximoDaSequencia reads 50 until something draws from
    // the sequence or sets it.
    conn().exec(QStringLiteral("alter sequence seq_venda_id restart 50"));
  }
  // Reads what the next nextval would return without drawing it, since a draw would itself move
  // the sequence. After a restart last_value is still to be handed out (50); once drawn or set to
  // 91, the next is 92.
  int proximoDaSequencia() {
    return inteiro(QStringLiteral(
        "select case when is_called then last_value + 1 else last_value end from seq_venda_id"));
  }
};

// Places sale 10 on table 3 in one state per case, asks the rule alone, then opens the table and
// checks that the outcome agrees with the rule. The limit is exclusive: 48 h less 60 s is reused,
// exactly 48 h is not.
TEST_F(AberturaMesaTest, ReusesOnlyAnOpenOrBilledSaleOfLessThanTwoDays) {
  struct Caso {
    const char* nome;
    int situacao;
    int liberacao;
    // Subtracted from kAgora, so a negative value stamps the opening in the future; -47 h is still
    // reused.
    qint64 segundosAtras;  // 0 with aberta false: VEN_004 NULL
    bool aberta;
    bool reutiliza;
  };
  const qint64 h = 3600;
  const std::vector<Caso> casos = {
      {"open, 47 hours 59 minutes ago", 8, 0, 48 * h - 60, true, true},
      {"open, 48 hours ago", 8, 0, 48 * h, true, false},
      {"open, stamped 47 hours ahead of this clock", 8, 0, -47 * h, true, true},
      {"bill printed, an hour ago", 21, 0, h, true, true},
      {"closed, an hour ago", 1, 0, h, true, false},
      {"closed with the release pending, an hour ago", 1, 1, h, true, false},
      {"cancelled, an hour ago", 2, 0, h, true, false},
      {"open, without an opening time", 8, 0, 0, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // gtest has already run SetUp once; running it again gives each case the same starting rows,
    // which the fixed count of 3 and the fixed id 91 rely on.
    SetUp();
    venda({.id = 10,
           .mesa = 3,
           .situacao = c.situacao,
           .abertura = kAgora.addSecs(-c.segundosAtras),
           .liberacao = c.liberacao});
    // The row is inserted with a time first and the column is emptied afterwards. A sale with no
    // opening time cannot be shown to be recent, so it is not reused although its state is open.
    if (!c.aberta) conn().exec(QStringLiteral("update venda set ven_004 = null where ven_001 = 10"));
    // Asked before AbrirVendaMesa, because opening may replace the sale that LerVendaNaMesa would
    // find on the table.
    ASSERT_EQ(VendaReutilizavel(LerVendaNaMesa(3), ReusoVendaMesa::AbertaRecente, kAgora), c.reutiliza);

    const ResultadoAberturaMesa r = AbrirVendaMesa({.idMesa = 3});
    // The sale found on the table is reported whether it was taken again or replaced.
    EXPECT_EQ(r.anterior.idVenda, 10);
    EXPECT_EQ(r.anterior.situacao, c.situacao);
    if (c.reutiliza) {
      EXPECT_EQ(r.desfecho, ResultadoAberturaMesa::Reutilizada);
      EXPECT_EQ(r.idVenda, 10);
      // Sales 40, 90 and 10: reuse inserts nothing.
      EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda")), 3);
    } else {
      EXPECT_EQ(r.desfecho, ResultadoAberturaMesa::Nova);
      EXPECT_EQ(r.idVenda, 91);
      // The sale it replaces is left as it was.
      EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 10")), c.situacao);
    }
    EXPECT_EQ(inteiro(QStringLiteral("select id_venda from mesa where mes_001 = 3")), r.idVenda);
  }
}

TEST_F(AberturaMesaTest, ANewSaleCarriesTheSessionAndTheTableAndOccupiesIt) {
  // The reservation columns are filled first, so the nulls read back afterwards prove that opening
  // the table clears them.
  conn().exec(QStringLiteral("update mesa set sit_001 = 19, nome_reserva = 'ANA', telefone_reserva = '1111',"
                             " data_reserva = '2026-05-10', hora_reserva = '21:00' where mes_001 = 3"));
  Projeto.iUsuario = 1;
  const ResultadoAberturaMesa r = AbrirVendaMesa({.idMesa = 3});
  ASSERT_EQ(r.desfecho, ResultadoAberturaMesa::Nova);
  // The highest id of all companies plus one; the running number is company 1's.
  EXPECT_EQ(r.idVenda, 91);
  EXPECT_EQ(r.anterior.idVenda, 0);
  // In the joined row a null shows as "-". The 3 in ven_025 is the table's id, not its number 13,
  // and without a customer cli_001 holds 0 while the CPF and the name stay null.
  EXPECT_EQ(linha(QStringLiteral(
                "select ven_002, emp_001, dat_001_1, ven_004, data_abertura_novo, ven_025, sit_001, usu_001_1, ven_024,"
                " ven_029, ven_023, id_caixa_abertura, ven_026, cli_001, cpf_cliente, nome_cliente, id_guia,"
                " status_integracao from venda where ven_001 = 91")),
            QStringLiteral("0|1|2026-05-10T21:30:00.000|2026-05-10T21:30:00.000|2026-05-10T21:30:00.000|3|8|1|M|41|N|5|-|"
                           "0|-|-|-|0"));
  EXPECT_EQ(valor(QStringLiteral("select terminal_abertura from venda where ven_001 = 91")), NomeTerminal());
  EXPECT_EQ(linha(QStringLiteral("select id_venda, sit_001, nome_reserva, telefone_reserva, data_reserva, hora_reserva"
                                 " from mesa where mes_001 = 3")),
            QStringLiteral("91|4|-|-|-|-"));
  // The sequence stands past the new id.
  EXPECT_EQ(proximoDaSequencia(), 92);
}

// Makes the same request three times: without a customer, with one, and again without one once the
// table holds a sale.
TEST_F(AberturaMesaTest, ACustomerNeededIsAskedForBeforeAnythingIsWritten) {
  AberturaMesa a{.idMesa = 3, .exigeCliente = true};
  const ResultadoAberturaMesa sem = AbrirVendaMesa(a);
  EXPECT_EQ(sem.desfecho, ResultadoAberturaMesa::ClienteNecessario);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda")), 2);
  EXPECT_EQ(valor(QStringLiteral("select coalesce(id_venda::text, '-') from mesa where mes_001 = 3")), "-");
  // Still 50, so the refusal comes before a sale id is taken.
  EXPECT_EQ(proximoDaSequencia(), 50);

  a.comCliente = true;
  a.idCliente = 12;
  a.cpfCliente = QStringLiteral("12345678909");
  // The apostrophe would end a string literal early if the name were pasted into the SQL text, and
  // the accent checks the encoding on the way there and back.
  a.nomeCliente = QStringLiteral("D'ÁVILA");
  a.idGuia = 7;
  const ResultadoAberturaMesa com = AbrirVendaMesa(a);
  ASSERT_EQ(com.desfecho, ResultadoAberturaMesa::Nova);
  EXPECT_EQ(linha(QStringLiteral("select ven_029, cli_001, cpf_cliente, nome_cliente, id_guia from venda"
                                 " where ven_001 = %1")
                      .arg(com.idVenda)),
            QStringLiteral("%1|12|12345678909|D'ÁVILA|7").arg(com.idVenda));

  // A sale the table may keep needs no customer.
  const ResultadoAberturaMesa outra = AbrirVendaMesa({.idMesa = 3, .exigeCliente = true});
  // The sale just opened is recent and still open, so it is taken again and exigeCliente does not
  // matter.
  EXPECT_EQ(outra.desfecho, ResultadoAberturaMesa::Reutilizada);
  EXPECT_EQ(outra.idVenda, com.idVenda);
}

TEST_F(AberturaMesaTest, TheGuidesTakeWhateverSaleTheTableHolds) {
  // Closed and five days old, this sale fails the AbertaRecente rule on both state and age; only
  // Qualquer takes it.
  venda({.id = 10, .mesa = 3, .situacao = 1, .abertura = kAgora.addDays(-5)});
  const ResultadoAberturaMesa r = AbrirVendaMesa({.idMesa = 3, .reuso = ReusoVendaMesa::Qualquer});
  EXPECT_EQ(r.desfecho, ResultadoAberturaMesa::Reutilizada);
  EXPECT_EQ(r.idVenda, 10);
}

TEST_F(AberturaMesaTest, AFailureLeavesNoSaleWithoutItsTableAndAnUnknownTableWritesNothing) {
  EXPECT_THROW(AbrirVendaMesa({.idMesa = 99}), std::exception);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda")), 2);

  // The occupancy fails after the sale was inserted: both go.
  conn().execScript(QStringLiteral(
      "create function recusar_mesa() returns trigger language plpgsql as $$"
      " begin raise exception 'mesa recusada'; end $$;"
      "create trigger recusar_mesa before update on mesa for each row execute function recusar_mesa();"));
  // The trigger rejects the update of mesa, the step that ties the table to the sale just
  // inserted.
  EXPECT_THROW(AbrirVendaMesa({.idMesa = 3}), std::exception);
  // PostgreSQL refuses further statements in a failed transaction, so this script also needs the
  // rollback to have happened already.
  conn().execScript(QStringLiteral("drop trigger recusar_mesa on mesa; drop function recusar_mesa();"));
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda")), 2);
  // nextval and setval are not undone by a rollback in PostgreSQL, so 50 means neither had run
  // when the update of mesa failed.
  EXPECT_EQ(proximoDaSequencia(), 50);
}

// ----------------------------------------------------------------- two terminals

// One terminal: opens table 3 (KV_TERMINAL_BANCO names the database) and prints the sale it got.
TEST(TerminalMesa, DISABLED_Abrir) {
  auto c = kvtest::IniciarTerminal();
  ASSERT_TRUE(c) << "only run as a terminal of AberturaMesaTest.TwoTerminalsOpeningOneFreeTableShareOneSale";
  // This process runs without the fixture, so the session value it needs is set here.
  Projeto.iIDCaixa = 5;
  QByteArray saida;
  kvtest::ImprimirNumero(saida, AbrirVendaMesa({.idMesa = 3}).idVenda);
  fwrite(saida.constData(), 1, static_cast<size_t>(saida.size()), stdout);
  // Clears the connection held by the global services before c goes out of scope.
  MenuServices::instance().setConexao(nullptr);
}

// Races separate processes for table 3. The race is run five times because in a single round one
// terminal may finish before the next has started.
TEST_F(AberturaMesaTest, TwoTerminalsOpeningOneFreeTableShareOneSale) {
  for (int vez = 0; vez < 5; ++vez) {
    SCOPED_TRACE(vez);
    // Frees the table before deleting its sale, and puts the sequence back below the existing id
    // 90 so that each round has to raise it again.
    conn().execScript(QStringLiteral("update mesa set id_venda = null; delete from venda where ven_024 = 'M';"
                                     "alter sequence seq_venda_id restart 50;"));
    const auto saidas =
        kvtest::RodarTerminais(database().name(), QStringLiteral("TerminalMesa.DISABLED_Abrir"), {{}, {}, {}});
    std::set<int> ids;
    for (const QByteArray& s : saidas)
      for (int id : kvtest::NumerosImpressos(s)) ids.insert(id);
    // The set merges equal ids, so a size of one means the terminals that printed an id printed
    // the same one. No output at all gives zero and fails too.
    ASSERT_EQ(ids.size(), 1u) << "each terminal got a sale of its own";
    const int id = *ids.begin();
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda where ven_024 = 'M'")), 1);
    EXPECT_EQ(inteiro(QStringLiteral("select id_venda from mesa where mes_001 = 3")), id);
    // The next value lies above the highest stored id, so a later insert that draws from the
    // sequence cannot collide.
    EXPECT_GT(proximoDaSequencia(), inteiro(QStringLiteral("select max(ven_001) from venda")));
  }
}

}  // namespace
