// Withdrawals and supplies of the current cash session against the server:
// the balance boundary, invalid values and long observations, the kind
// switched after opening, no session (no form), the slip on the cashier's
// capture printer and the message with and without a printer, and two
// terminals drawing the whole balance at once.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include "platform/ui/CampoValor.h"
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "../caixa_apoio.h"
#include "finance/TextosCaixa.h"
#include "finance/forms/TfrmCaixaLancaMovimento.h"
#include "platform/ui/Dialogs.h"
#include "ScriptedDialogs.h"
#include "shell/Caixa.h"
#include "shell/Settings.h"

namespace {

using Form = TfrmCaixaLancaMovimento;

const char* const SUCESSO = "Movimento de caixa inserido com sucessso!";
// Holds accented letters, so it has to be read with QString::fromUtf8; fromLatin1 would split each
// one into two wrong characters and the comparison with the dialog would fail.
const char* const SEM_SALDO = "Não existe saldo para esta transação, verifique...";

// Gives each test one open session of user 10 with a balance of 100.00. The tests drive the real
// form and then read caixaitem, sangria, suprimento and the totals in caixa back as text, so one
// string comparison covers a whole row.
class CaixaLancaMovimento : public caixatest::CaixaTest {
 protected:
  // Session 7 of ANA, opened with 100.00 at 08:00 (its opening movement is item 1).
  void SetUp() override {
    // Must run before the script: the script keeps the payment methods 1 to 4 of company 1 that
    // are there by then and adds to them.
    CaixaTest::SetUp();
    // Method 5 has another sfi_codigo, method 6 has the cash one, and method 7 has sit_001 3
    // instead of 4. That puts 6 in both lists of the form, 5 in the supply list alone and 7 in
    // neither. The opening takes item 1, so the first movement a test writes is item 2.
    conn().execScript(QStringLiteral(
        "delete from sangria; delete from suprimento; delete from formapgto where for_001 > 4 or emp_001 <> 1;"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, sit_001) values "
        "  (5, 1, 'CHEQUE', 2, false, 4), (6, 1, 'DINHEIRO 2', 1, false, 4), (7, 1, 'INATIVA', 1, false, 3);"
        "insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, valor_inicial, id_usuario, id_situacao, "
        "                   terminal) values (7, 1, '2026-12-18 08:00', '08:00', 100, 10, 4, 'CAIXA-1');"
        "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, classificacao, valor, id_formapgto, data) "
        "  values (7, 1, 1, 'E', '', 100, 0, '2026-12-18 08:00');"));
    // The form finds its session through this shared state, not by searching the table, so the
    // number must match the row inserted above. The opening time is set too because the slip
    // prints it.
    Projeto.iIDCaixa = 7;
    Projeto.dCaixaDataAbertura = QDateTime(QDate(2026, 12, 18), QTime(8, 0));
  }
  // Creates the form by class name, with the kind ("S" withdrawal, "E" supply) as its only
  // argument. FormShow is called by hand because creation alone leaves the form unprepared; the
  // group that switches the kind, for one, is still disabled.
  std::unique_ptr<Form> criar(const QString& tipo) {
    auto f = CriarFormulario(QStringLiteral("TfrmCaixaLancaMovimento"), nullptr, {tipo});
    auto r = std::unique_ptr<Form>(dynamic_cast<Form*>(f.release()));
    if (r) r->FormShow();
    return r;
  }
  // Confirms a movement of the kind and value (the form opened as `tipo`).
  std::unique_ptr<Form> lancar(const QString& tipo, double valor, const QString& obs = QStringLiteral("Teste")) {
    // The message appears inside btConfirmarClick, so a test must call expectMessage before this
    // method. The form is returned so that its Tag can be read, 1 for written and 0 for refused,
    // or so that it can be corrected and confirmed again.
    auto f = criar(tipo);
    f->edValor->setValue(valor);
    f->edObservacao->setText(obs);
    f->btConfirmarClick();
    return f;
  }
  // The session's movements after the opening: "item|type|class|value|method|user".
  std::string movimentos() {
    // Columns are joined by "|" and rows by a line break, in item order; no movement gives an
    // empty string.
    return linhas(QStringLiteral("select item, tipo_movimento, classificacao, valor, id_formapgto, id_usuario from caixaitem "
                                 "where id_caixa = 7 and id_empresa = 1 and item > 1 order by item")).toStdString();
  }
  std::string tabela(const char* nome) {
    // The table name is put into the text because an SQL parameter can stand for a value but not
    // for a table. Only the literals "sangria" and "suprimento" are passed.
    return linhas(QStringLiteral("select valor, motivo, id_usuario, data, id_caixa, id_emp from %1 order by id")
                      .arg(QString::fromLatin1(nome)))
        .toStdString();
  }
  std::string totais() {
    // A total that is still null reads as empty text, which keeps it distinct from 0: "|12" is
    // null and 12, "0|12" is 0 and 12.
    return linhas(QStringLiteral("select total_sangrias, total_suprimentos from caixa where id_caixa = 7 and id_empresa = 1"))
        .toStdString();
  }
  // A row of SANGRIA or SUPRIMENTO written now by ANA in session 7.
  std::string linhaTabela(const char* valor, const QString& motivo) const {
    // The field order must follow the select list in tabela(). The date is the test's local clock
    // `agora`, to the millisecond, whereas the movement in caixaitem is compared with the server's
    // time.
    return (QString::fromLatin1(valor) + QLatin1Char('|') + motivo + QStringLiteral("|10|") + agora.toString(Qt::ISODateWithMs) +
            QStringLiteral("|7|1"))
        .toStdString();
  }
  ScriptedDialogs dialogos;
};

TEST_F(CaixaLancaMovimento, WithdrawalsAndSuppliesAtTheBalanceBoundary) {
  // One cent above the balance: refused, nothing written, the form stays.
  dialogos.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(SEM_SALDO));
  // 100.01 against a balance of 100.00, the smallest amount that has to be refused.
  auto f = lancar(QStringLiteral("S"), 100.01);
  EXPECT_EQ(f->Tag, 0);
  EXPECT_EQ(movimentos(), "");
  EXPECT_EQ(tabela("sangria"), "");
  EXPECT_EQ(totais(), "0|0");

  // The whole balance: written. The same form, corrected, confirms.
  dialogos.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(SUCESSO));
  // Only the value is changed, so the observation "Teste" typed earlier must survive the refusal;
  // it is checked in both tables below.
  f->edValor->setValue(100);
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(movimentos(), "2|S|R|100|1|10");
  // The movement carries the server's time, while the sangria row checked below carries the
  // terminal's. Mixing up the two clocks would break one of the comparisons.
  EXPECT_EQ(valor(QStringLiteral("select data from caixaitem where item = 2")).toDateTime(), agoraServidor);
  EXPECT_EQ(valor(QStringLiteral("select observacao from caixaitem where item = 2")).toString(), QStringLiteral("Teste"));
  EXPECT_EQ(tabela("sangria"), linhaTabela("100", QStringLiteral("Teste")));
  EXPECT_EQ(totais(), "100|0");

  // Nothing left: a supply larger than any balance is written.
  dialogos.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(SUCESSO));
  // The balance is 0 here, and a supply is accepted without regard to it. It raises the balance to
  // 250.50, so the next withdrawal of 250.51 is refused and one of exactly 250.50 passes.
  EXPECT_EQ(lancar(QStringLiteral("E"), 250.5)->Tag, 1);
  dialogos.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(SEM_SALDO));
  EXPECT_EQ(lancar(QStringLiteral("S"), 250.51)->Tag, 0);
  dialogos.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(SUCESSO));
  EXPECT_EQ(lancar(QStringLiteral("S"), 250.5)->Tag, 1);
  EXPECT_EQ(movimentos(), "2|S|R|100|1|10\n3|E|S|250.5|1|10\n4|S|R|250.5|1|10");
  EXPECT_EQ(tabela("suprimento"), linhaTabela("250.5", QStringLiteral("Teste")));
  // Withdrawals add up to 100 + 250.5 = 350.5 and supplies to 250.5; the two refused attempts
  // leave no trace in either total.
  EXPECT_EQ(totais(), "350.5|250.5");
  // 100 - 100 + 250.5 - 250.5 = 0. These amounts are exact in binary, so comparing with 0.0 needs
  // no tolerance.
  EXPECT_EQ(SaldoCaixaAtual(), 0.0);
  // Refusals and confirmations alike use the information icon.
  for (const auto& d : dialogos.shown()) EXPECT_EQ(d.icon, ui::Icon::Information);
}

TEST_F(CaixaLancaMovimento, InvalidValuesAndLongObservations) {
  // Zero, and a negative value the edit does not take: nothing written.
  for (double v : {0.0, -5.0}) {
    // Queued inside the loop because each attempt raises its own message.
    dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Valor inválido!"));
    EXPECT_EQ(lancar(QStringLiteral("E"), v)->Tag, 0) << v;
  }
  EXPECT_EQ(movimentos(), "");
  EXPECT_EQ(tabela("suprimento"), "");

  // 150 characters: whole on the movement, the first 100 as the reason.
  QString longa;
  // The condition looks at the length, not at i. Each pass adds one digit, so the text ends at
  // exactly 150 characters.
  for (int i = 0; longa.size() < 150; ++i) longa += QString::number(i % 10);
  dialogos.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(SUCESSO));
  lancar(QStringLiteral("E"), 10, longa);
  EXPECT_EQ(valor(QStringLiteral("select observacao from caixaitem where item = 2")).toString(), longa);
  // The two columns differ in width: the reason is cut to 100 characters on writing, while the
  // movement keeps the text whole.
  EXPECT_EQ(valor(QStringLiteral("select motivo from suprimento")).toString(), longa.left(100));
  // The edit holds what the movement's column stores.
  auto f = criar(QStringLiteral("E"));
  // Four times 150 is 600 characters, of which the edit keeps 500.
  f->edObservacao->setText(longa + longa + longa + longa);
  EXPECT_EQ(f->edObservacao->text().size(), 500);
}

TEST_F(CaixaLancaMovimento, TheKindConfirmedDecidesWhatIsWritten) {
  conn().exec(QStringLiteral("update caixa set valor_inicial = 1000 where id_caixa = 7"));
  // The category is carried by its index, not by its text. Opened as "S" with index 1 (Outro
  // débito) and switched to supply, the movement gets type E and class C, and the slip says Outro
  // crédito.
  struct Caso {
    const char* nome;
    const char* aberto;   // the form opened as
    bool trocar;          // the operator switches the kind
    int categoria;        // the hidden category's index
    const char* esperado; // type|class of the movement
    const char* tabela;
    const char* nomeCategoria;  // on the slip, whose title follows the table's kind
  } casos[] = {
      {"withdrawal", "S", false, 0, "S|R", "sangria", "Retirada/Sangria"},
      {"other debit", "S", false, 1, "S|D", "sangria", "Outro débito"},
      {"supply", "E", false, 0, "E|S", "suprimento", "Suprimento"},
      {"withdrawal switched to supply", "S", true, 0, "E|S", "suprimento", "Suprimento"},
      {"other debit switched to other credit", "S", true, 1, "E|C", "suprimento", "Outro crédito"},
      {"supply switched to withdrawal", "E", true, 0, "S|R", "sangria", "Retirada/Sangria"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Removing the earlier case's rows makes each case's movement item 2 again. One total starts
    // as null and the other as 0, so both starting states are covered.
    conn().execScript(QStringLiteral("delete from caixaitem where item > 1; delete from sangria; delete from suprimento;"
                                     "update caixa set total_sangrias = null, total_suprimentos = 0;"));
    captura->jobs.clear();
    // Built without criar(), because the state before FormShow has to be looked at first.
    auto f = CriarFormulario(QStringLiteral("TfrmCaixaLancaMovimento"), nullptr, {QString::fromLatin1(c.aberto)});
    auto* m = dynamic_cast<Form*>(f.get());
    ASSERT_NE(m, nullptr);
    // The kind can be switched once the form shows.
    QWidget* grupo = m->rbSangria->parentWidget();
    EXPECT_FALSE(grupo->isEnabled());
    m->FormShow();
    EXPECT_TRUE(grupo->isEnabled());
    EXPECT_EQ(m->cbCategoria->itemText(0), Form::Categorias(qstrcmp(c.aberto, "S") == 0).value(0));
    // Chosen before the kind is switched, so the switched cases also prove that the index outlives
    // the change.
    m->cbCategoria->setCurrentIndex(c.categoria);
    if (c.trocar) (qstrcmp(c.aberto, "S") == 0 ? m->rbSuprimento : m->rbSangria)->setChecked(true);
    m->edValor->setValue(12);
    dialogos.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(SUCESSO));
    m->btConfirmarClick();
    EXPECT_EQ(linhas(QStringLiteral("select tipo_movimento, classificacao from caixaitem where item = 2")).toStdString(),
              c.esperado);
    const bool sangria = qstrcmp(c.tabela, "sangria") == 0;
    // No observation was typed, so the reason is empty.
    EXPECT_EQ(tabela(c.tabela), linhaTabela("12", QString()));
    EXPECT_EQ(tabela(sangria ? "suprimento" : "sangria"), "");
    // A total not yet set counts as 0.
    EXPECT_EQ(totais(), sangria ? "12|0" : "|12");
    ASSERT_EQ(captura->jobs.size(), 1);
    // The expected slip comes from the same builder the program has, so this checks which data
    // goes into it: kind, category name, dates and value. The literal wording is compared in the
    // test of the printed slip.
    EXPECT_EQ(captura->jobs[0], impressora.TraduzirTexto(MontarComprovanteMovimento({.sangria = sangria,
                                                                                     .usuario = QStringLiteral("ANA"),
                                                                                     .idCaixa = 7,
                                                                                     .abertura = Projeto.dCaixaDataAbertura,
                                                                                     .lancamento = agora,
                                                                                     .categoria = QString::fromUtf8(c.nomeCategoria),
                                                                                     .valor = 12,
                                                                                     .colunas = LerColunasImpressora(QStringLiteral("CAIXA"))})));
  }
}

TEST_F(CaixaLancaMovimento, TheFormAndItsLists) {
  GravarConfiguracaoBoolean(QStringLiteral("CKUTILIZAGAVETA"), true);
  auto s = criar(QStringLiteral("S"));
  EXPECT_EQ(s->windowTitle(), QStringLiteral("Sangria / Suprimento"));
  EXPECT_TRUE(s->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(s->id_usuario_caixa, 10);
  EXPECT_EQ(s->lbUsuario->text(), QStringLiteral("ANA"));
  EXPECT_EQ(s->lbDataHora->text(), QStringLiteral("18/12/2026 18:30"));
  // isHidden reports an explicit hide of the control and does not depend on the window being on
  // screen, as isVisible would.
  EXPECT_FALSE(s->btGaveta->isHidden());
  // A withdrawal lists the active cash methods, a supply every active method; both post method 1.
  auto itens = [](QComboBox* c) {
    // Compares the method ids kept as item data, in list order, so neither the names nor the
    // selection matter.
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemData(i).toString();
    return r.join(QLatin1Char(','));
  };
  EXPECT_EQ(itens(s->lcbFormaPgto), QStringLiteral("1,6"));
  EXPECT_EQ(s->lcbFormaPgto->currentData().toInt(), 1);
  EXPECT_TRUE(s->cbCategoria->isHidden());
  EXPECT_TRUE(s->lcbFormaPgto->isHidden());
  auto e = criar(QStringLiteral("E"));
  EXPECT_EQ(itens(e->lcbFormaPgto), QStringLiteral("1,2,3,4,5,6"));
  GravarConfiguracaoBoolean(QStringLiteral("CKUTILIZAGAVETA"), false);
  EXPECT_TRUE(criar(QStringLiteral("E"))->btGaveta->isHidden());

  // Keys: Enter in the observation confirms; Esc closes from the edits and the form.
  auto tecla = [](QWidget* w, int key) {
    // sendEvent delivers the key at once and straight to the widget, so no focus or event loop is
    // needed, and the expected message has to be queued beforehand.
    QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &k);
  };
  e->edValor->setValue(5);
  dialogos.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(SUCESSO));
  tecla(e->edObservacao, Qt::Key_Return);
  EXPECT_EQ(e->Tag, 1);
  EXPECT_EQ(movimentos(), "2|E|S|5|1|10");
  // Functions instead of widget pointers, because each pass creates a new form and the control
  // must be taken from that one.
  const std::function<QWidget*(Form&)> controles[] = {[](Form& f) -> QWidget* { return f.edValor; },
                                                       [](Form& f) -> QWidget* { return f.edObservacao; },
                                                       [](Form& f) -> QWidget* { return &f; }};
  for (const auto& controle : controles) {
    auto f = criar(QStringLiteral("S"));
    // A valid value is waiting, so a key that confirmed by mistake would write a movement.
    f->edValor->setValue(5);
    tecla(controle(*f), Qt::Key_Escape);
    EXPECT_EQ(f->Tag, 0);
    EXPECT_EQ(f->result(), QDialog::Rejected);
  }
  auto c = criar(QStringLiteral("S"));
  c->btCancelarClick();
  EXPECT_EQ(c->Tag, 0);
  // Still the one movement from the Enter key: this covers the three Esc passes and the Cancel
  // button together.
  EXPECT_EQ(movimentos(), "2|E|S|5|1|10");
}

TEST_F(CaixaLancaMovimento, WithoutAnOpenSessionThereIsNoForm) {
  // The session's row stays open in the table; the zero alone means that there is no session.
  Projeto.iIDCaixa = 0;
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não existe caixa aberto para o usuário ANA!"));
  // The abort comes out of the creation itself, after the message, so the caller never receives a
  // form it would have to close.
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmCaixaLancaMovimento"), nullptr, {QStringLiteral("S")}),
               ui::AbortException);
  ASSERT_EQ(dialogos.shown().size(), 1);
  EXPECT_EQ(dialogos.shown()[0].icon, ui::Icon::Information);
}

TEST_F(CaixaLancaMovimento, TheSlipPrintsAfterTheCommitAndTheMessageFollowsWithOrWithoutAPrinter) {
  // The title is centred in 48 columns (9 blanks, 30 letters, 9 blanks) and the observation is
  // padded with blanks on the right, so the blanks in this text are part of what is checked.
  const QString slip = QString::fromUtf8(
      "</zera>\r\n"
      "<n>         RELATÓRIO DE RETIRADA DE CAIXA         </n>\r\n"
      "------------------------------------------------\r\n"
      "USUARIO DO CAIXA:  ANA  CAIXA N:7\r\n"
      "DATA ABERTURA:   18/12/2026 08:00\r\n"
      "DATA LANCAMENTO :  18/12/2026 18:30\r\n"
      "Retirada/Sangria :R$40,25\r\n"
      "------------------------------------------------\r\n"
      "OBSERVAÇÃO\r\n"
      "Deposito no banco                               \r\n"
      "\r\n"
      "\r\n"
      "\r\n"
      "------------------------------------------------\r\n"
      "ASSINATURA\r\n"
      "</corte>");
  dialogos.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(SUCESSO));
  EXPECT_EQ(lancar(QStringLiteral("S"), 40.25, QStringLiteral("Deposito no banco"))->Tag, 1);
  ASSERT_EQ(captura->jobs.size(), 1);
  // The capture holds the job after its tags have been translated, so the expected text goes
  // through the same translation.
  EXPECT_EQ(captura->jobs[0], impressora.TraduzirTexto(slip));
  // The printer has to be released once the slip is out.
  EXPECT_FALSE(impressora.Ativo());

  // No cashier printer: the movement and the message all the same.
  ini::IniFile(ArquivoImpressoras()).EraseSection(QStringLiteral("CAIXA"));
  // Forgets the first slip, so that the empty list below proves the second movement printed
  // nothing.
  captura->jobs.clear();
  dialogos.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(SUCESSO));
  EXPECT_EQ(lancar(QStringLiteral("E"), 3)->Tag, 1);
  EXPECT_TRUE(captura->jobs.isEmpty());
  EXPECT_EQ(movimentos(), "2|S|R|40.25|1|10\n3|E|S|3|1|10");
}

// Two terminals each draw the whole balance at once: the second waits for the
// first one's lock, then finds nothing left.
TEST_F(CaixaLancaMovimento, TwoConnectionsDrawingTheWholeBalanceAtOnceOneSucceeds) {
  // Two separate connections, since locks are held per transaction and a single connection would
  // never wait for itself.
  auto x = database().connect();
  auto y = database().connect();
  const Form::Lancamento tudo{.sangria = true, .valor = 100, .observacao = QStringLiteral("tudo"), .idUsuarioCaixa = 10,
                              .dataLocal = agora};
  x->StartTransaction();
  // Written but not committed: x now holds the lock that y will run into.
  const int itemX = Form::GravarLancamento(*x, tudo);
  // Starts at -1 so that a call that never ran differs from a refusal, which returns 0; a written
  // movement returns its item number.
  int itemY = -1;
  // The draw by y runs while x still holds its lock, and x's commit is passed in as the step that
  // lets it go on. An empty text means the run went as intended.
  const QString falha = kvtest::ConcorrerComBloqueio(
      conn(), *y, [&] { itemY = Form::GravarLancamento(*y, tudo); }, [&] { x->Commit(); });
  EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
  EXPECT_EQ(itemX, 2);
  // After the wait y must see the committed withdrawal: 100 - 100 leaves 0, so its 100 is refused.
  // A balance read before the lock would let both through.
  EXPECT_EQ(itemY, 0);
  EXPECT_EQ(movimentos(), "2|S|R|100|1|10");
  EXPECT_EQ(linhas(QStringLiteral("select valor from sangria")).toStdString(), "100");
  EXPECT_EQ(totais(), "100|0");
}

}  // namespace
