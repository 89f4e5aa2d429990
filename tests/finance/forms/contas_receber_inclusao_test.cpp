// The receivable entry: its refusals, the instalments it generates and their
// rows written together, and the customer and account searches.
#include <gtest/gtest.h>

#include "../linhas_apoio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include "platform/ui/CampoValor.h"
#include <QLineEdit>
#include <QSpinBox>

#include "finance/RegistroFormularios.h"
#include "finance/forms/TfrmContasareceberinclusao.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Follows a receivable from the typed fields to the rows in creceber. Tests start from the valid
// form that preenchido() returns, change what they need, and then either call GerarParcelas and
// read the instalments from cdsParcelas or call btConfirmarClick and read the table. The results
// depend on shared state set in SetUp: the session company and user, a fixed clock that gives the
// default due date, and seeded customers and accounts of which only some may be offered.
class InclusaoReceberTest : public kvtest::DbTest {
 protected:
  // The QApplication must exist before any widget is built. The seeds hold one reason for
  // exclusion each: customer 51 and account 11 belong to company 2, account 8 is inactive and
  // account 9 takes only payables. That leaves customer 50 and accounts 7 and 10.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosFinanceiro();
    Projeto.iEmp = 1;
    Projeto.iUsuario = 1;
    app::setClock([] { return QDateTime(QDate(2027, 3, 10), QTime(9, 0)); });
    ExecutaSQLTexto(QStringLiteral(
        "delete from creceber; delete from conta; delete from clientes where cli_001 >= 50;"
        "insert into clientes (cli_001, emp_001, cli_002, sit_001) values (50, 1, 'MARIA', 4), (51, 2, 'OUTRA', 4);"
        "insert into conta (id_conta, id_empresa, descricao, b_pagar, b_receber, id_situacao) values "
        "  (7, 1, 'VENDAS', true, true, 4), (8, 1, 'INATIVA', true, true, 3), (9, 1, 'COMPRAS', true, false, 4), "
        "  (10, 1, 'JUROS RECEBIDOS', false, true, 4), (11, 2, 'OUTRA EMPRESA', true, true, 4);"));
  }
  void TearDown() override {
    // The clock override is global, so it is removed here or later tests would run on 10 March
    // 2027 as well.
    app::setClock({});
    DbTest::TearDown();
  }
  static QString linhas(const QString& sql) { return recebertest::Linhas(sql); }
  // A form with customer 50 and account 7 picked through their checks.
  static std::unique_ptr<TfrmContasareceberinclusao> preenchido() {
    // ChecarCliente and ChecarConta turn the typed codes into cod_cliente and cod_conta. The
    // confirmation goes by those ids, so both calls must follow their setText.
    auto f = std::make_unique<TfrmContasareceberinclusao>(nullptr);
    f->edCodCliente->setText(QStringLiteral("50"));
    f->ChecarCliente();
    f->edCodConta->setText(QStringLiteral("7"));
    f->ChecarConta();
    f->edValor->setValue(100.00);
    f->edQtdParcelas->setValue(3);
    f->edDocumento->setText(QStringLiteral("NF12"));
    f->edDescricao->setText(QStringLiteral("SERVICO"));
    return f;
  }
};

TEST_F(InclusaoReceberTest, WritesTheInstalmentsTogether) {
  auto f = preenchido();
  // No test code sets this date; it comes from the fixed clock.
  EXPECT_EQ(f->edVencimento->date(), QDate(2027, 3, 10));
  // The list position is stored as it is: the rows below are expected with especie 7.
  f->cbTipo->setCurrentIndex(7);
  f->edNota->setText(QStringLiteral("12"));
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_TRUE(f->Fechado());
  // 100.00 in three parts gives 33.33, 33.33 and 33.34: the last instalment takes the rounding
  // difference, so the sum stays exact. The dates are 30 days apart, not one month, hence 10
  // March, 9 April and 9 May.
  EXPECT_EQ(linhas(QStringLiteral(
                "select id_empresa, id_cliente, id_conta, id_situacao, id_usuario, descricao, valor_nota, valor, "
                "data_vencimento, especie, documento, parcela_nota, id_venda is null, coalesce(valor_pago, 0), "
                "data is not null from creceber order by id_creceber")),
            QStringLiteral("1|50|7|4|1|SERVICO|33.33|33.33|2027-03-10|7|NF12-1|1|true|0|true,"
                           "1|50|7|4|1|SERVICO|33.33|33.33|2027-04-09|7|NF12-2|2|true|0|true,"
                           "1|50|7|4|1|SERVICO|33.34|33.34|2027-05-09|7|NF12-3|3|true|0|true"));
}

TEST_F(InclusaoReceberTest, GeneratesByTheFieldsRules) {
  struct Caso {
    const char* nome;
    double valor;
    int n;
    QDate vencimento;
    bool diaFixo, repetir;
    QString intervalo, inicial;
    QString esperado;  // due date|value|document|number
  };
  // An interval of 10 gives dates 10 days apart, and repetir gives every instalment the full 100.
  // With a fixed day each date follows from the one before: 31 January becomes 28 February and
  // then stays on 28. 29 February 2028 is moved to the 28th already for the first instalment. The
  // initial number changes only the instalment number (5, 6); the document suffix still starts at
  // 1.
  const Caso casos[] = {
      {"repeated", 100, 3, QDate(2027, 3, 10), false, false, QStringLiteral("10"), QStringLiteral("1"),
       QStringLiteral("2027-03-10|33.33|NF12-1|1,2027-03-20|33.33|NF12-2|2,2027-03-30|33.34|NF12-3|3")},
      {"repetir", 100, 3, QDate(2027, 3, 10), false, true, QString(), QStringLiteral("1"),
       QStringLiteral("2027-03-10|100|NF12-1|1,2027-04-09|100|NF12-2|2,2027-05-09|100|NF12-3|3")},
      {"fixed day", 10, 4, QDate(2027, 1, 31), true, false, QString(), QStringLiteral("1"),
       QStringLiteral("2027-01-31|2.5|NF12-1|1,2027-02-28|2.5|NF12-2|2,2027-03-28|2.5|NF12-3|3,2027-04-28|2.5|NF12-4|4")},
      {"leap day", 50, 2, QDate(2028, 2, 29), true, false, QString(), QStringLiteral("5"),
       QStringLiteral("2028-02-28|25|NF12-1|5,2028-03-28|25|NF12-2|6")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto f = preenchido();
    f->edValor->setValue(c.valor);
    f->edQtdParcelas->setValue(c.n);
    f->edVencimento->setDate(c.vencimento);
    f->ckDiaFixo->setChecked(c.diaFixo);
    f->ckRepetir->setChecked(c.repetir);
    f->edIntervalo->setText(c.intervalo);
    f->edParcelaInicial->setText(c.inicial);
    // Only fills the dataset, with no confirmation, so the rules are checked without writing to
    // creceber.
    ASSERT_TRUE(f->GerarParcelas());
    QStringList l;
    auto& t = *f->cdsParcelas;
    // The amounts are formatted without trailing zeros, so 2.50 appears as 2.5 in the expected
    // text.
    for (t.First(); !t.Eof(); t.Next())
      l << QStringLiteral("%1|%2|%3|%4")
               .arg(t.FieldByName(QStringLiteral("data_vencimento")).AsDateTime().date().toString(Qt::ISODate))
               .arg(t.FieldByName(QStringLiteral("valor_nota")).AsFloat())
               .arg(t.FieldByName(QStringLiteral("documento")).AsString())
               .arg(t.FieldByName(QStringLiteral("nro_parcela")).AsInteger());
    EXPECT_EQ(l.join(QLatin1Char(',')), c.esperado);
  }
}

TEST_F(InclusaoReceberTest, RefusalsWriteNothing) {
  struct Caso {
    const char* mensagem;
    // Breaks a single thing in a form that is otherwise valid, so the message can only come from
    // that one rule.
    std::function<void(TfrmContasareceberinclusao&)> estragar;
  };
  const Caso casos[] = {
      {"O CAMPO VALOR DA NOTA NÃO PODE SER VAZIO", [](auto& f) { f.edValor->setValue(0); }},
      {"O CAMPO CLIENTE  NÃO PODE SER VAZIO",
       [](auto& f) {
         // A visible code is not enough: with cod_cliente at 0 the customer counts as missing.
         f.edCodCliente->setText(QStringLiteral("50"));
         f.cod_cliente = 0;  // typed, not searched
       }},
      {"DOCUMENTO INVÁLIDO!, POR FAVOR INFORME UM VALOR VÁLIDO", [](auto& f) { f.edDocumento->clear(); }},
      {"PARCELA INICIAL INVÁLIDA!, POR FAVOR INFORME UM VALOR VÁLIDO",
       [](auto& f) { f.edParcelaInicial->setText(QStringLiteral("A")); }},
      {"O CAMPO CONTA NÃO PODE SER VAZIO",
       [](auto& f) {
         f.edCodConta->clear();
         f.cod_conta = 0;
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    auto f = preenchido();
    c.estragar(*f);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("ALERTA"), QString::fromUtf8(c.mensagem));
    f->btConfirmarClick();
    // A refusal leaves Tag at 0 and the form open, so the user can correct the field and confirm
    // again.
    EXPECT_EQ(f->Tag, 0);
    EXPECT_FALSE(f->Fechado());
  }
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from creceber")), QStringLiteral("0"));
}

TEST_F(InclusaoReceberTest, AFailingRowLeavesNoneOfTheOthers) {
  // The trigger accepts the first two instalments and raises on the third, so the failure comes
  // when earlier rows have already been inserted.
  ExecutaSQLTexto(QStringLiteral(
      "create or replace function teste_recusa_receber() returns trigger language plpgsql as $$ begin "
      "  if new.documento = 'NF12-3' then raise exception 'recusado'; end if; return new; end $$;"
      "create trigger teste_recusa_receber before insert on creceber for each row execute function teste_recusa_receber();"));
  auto f = preenchido();
  // The database error reaches the caller, and the count of 0 shows that the first two inserts
  // were undone with it.
  EXPECT_THROW(f->btConfirmarClick(), db::Error);
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from creceber")), QStringLiteral("0"));
  // Other tests here write an NF12-3 of their own, which this trigger would refuse.
  ExecutaSQLTexto(QStringLiteral("drop trigger teste_recusa_receber on creceber;"));
}

TEST_F(InclusaoReceberTest, TheSearchesFillTheCustomerAndAccount) {
  QStringList listados;
  QVariant escolha;
  // Plays the user in each search dialog. It lists the names on offer, then picks the row whose
  // first column equals escolha. An invalid escolha, or one not found, returns 0, which cancels
  // the dialog. Both variables are captured by reference, so the test sets escolha before each
  // search.
  kvtest::ModalScript modal([&](QDialog& d) {
    auto& b = dynamic_cast<TfrmBuscaRegistro&>(d);
    // Cleared on each run so that the list holds the latest search only.
    listados.clear();
    for (b.qrBusca->First(); !b.qrBusca->Eof(); b.qrBusca->Next()) listados << b.qrBusca->Fields(1).AsString();
    if (!escolha.isValid() || !b.qrBusca->Locate(b.qrBusca->Fields(0).FieldName(), escolha)) return 0;
    b.btConfirmaClick();
    return 1;
  });
  TfrmContasareceberinclusao f(nullptr);
  escolha = 50;
  f.btBuscaClienteClick();
  EXPECT_EQ(listados, QStringList{QStringLiteral("MARIA")});  // the session company's active customers
  EXPECT_EQ(f.cod_cliente, 50);
  EXPECT_EQ(f.lbNomeCliente->text(), QStringLiteral("MARIA"));
  escolha = 7;
  f.btBuscaContaClick();
  // The session company's active accounts offered in receivables, a
  // payables-only account not among them.
  listados.sort();
  EXPECT_EQ(listados, (QStringList{QStringLiteral("JUROS RECEBIDOS"), QStringLiteral("VENDAS")}));
  EXPECT_EQ(f.cod_conta, 7);
  EXPECT_EQ(f.lbNomeConta->text(), QStringLiteral("VENDAS"));
  // A payables-only account typed is refused like an unknown one.
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Conta não encontrada(o)!"));
    f.edCodConta->setText(QStringLiteral("9"));
    f.ChecarConta();
    // The earlier choice of 7 is dropped as well; a refused code must not leave the old account in
    // force.
    EXPECT_EQ(f.cod_conta, 0);
  }
  f.edCodConta->setText(QStringLiteral("7"));
  f.ChecarConta();
  EXPECT_EQ(f.cod_conta, 7);
  // A code that is no longer valid: the message, the field and the id cleared.
  ExecutaSQLTexto(QStringLiteral("update conta set id_situacao = 3 where id_conta = 7"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Conta não encontrada(o)!"));
  // The text still says 7, so this shows that the check asks the database again and does not rely
  // on its earlier success.
  f.ChecarConta();
  EXPECT_EQ(f.cod_conta, 0);
  EXPECT_TRUE(f.edCodConta->text().isEmpty());
  escolha = QVariant();
  f.btBuscaClienteClick();  // cancelled: the customer stays
  EXPECT_EQ(f.cod_cliente, 50);
}

}  // namespace
