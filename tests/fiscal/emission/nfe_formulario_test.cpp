// The outgoing NF-e form: the list over its filters (bound, the end day
// whole), the deletion (refused once sent, all-or-nothing before), the forms
// it opens by name, the follow-ups wired to their routines, and, against the
// SEFAZ stand-in, the send (schema, signature, state, key, nfeProc, stock
// and quote), its failures, the printing of authorised and cancelled
// invoices on a capture queue and the XML saved to a folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "SefazTeste.h"
#include "ScriptedDialogs.h"
#include "fiscal/emission/EnvioNFeSaida.h"
#include "fiscal/emission/ListaNotaSaida.h"
#include "fiscal/emission/forms/TfrmNFe.h"
#include "fiscal/emission/nota_saida_apoio.h"
#include "fiscal/layouts/NFeDANFeRL.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/apoio_eventos_nfe.h"
#include "fiscal/nfe/apoio_nfe_https.h"
#include "fiscal/nfe/apoio_nfe_w.h"
#include "platform/app/Timers.h"
#include "platform/db/Query.h"
#include "platform/report/Saidas.h"
#include "shell/MenuServices.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

using namespace kvtest;

// Reads the ids in the order of the query, so comparisons against it check the sorting too. The
// cursor is left at the end of the list: a test that then acts on one of several invoices has to
// locate it first.
QList<int> Listados(TfrmNFe& f) {
  QList<int> ids;
  f.qrNotaSaida->First();
  while (!f.qrNotaSaida->Eof()) {
    ids << f.qrNotaSaida->FieldByName(QStringLiteral("id_nota_saida")).AsInteger();
    f.qrNotaSaida->Next();
  }
  return ids;
}

// The check digit of the first 43 digits of an access key.
QString ComDigito(const QString& digitos) {
  // Modulo 11 with weights 2 to 9 that start at the rightmost digit and begin again at 2 after 9.
  // For the digits 43 the sum is 3*2 + 4*3 = 18, the remainder is 7 and the digit is 4.
  int soma = 0, peso = 2;
  for (int i = digitos.size() - 1; i >= 0; --i) {
    soma += digitos[i].digitValue() * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  // Remainders 0 and 1 would give 11 and 10, which are not one digit, so both become 0. The digit
  // alone is returned, and the caller appends it to the key.
  const int resto = soma % 11;
  return QString::number(resto < 2 ? 0 : 11 - resto);
}

// The whole period, whatever day the tests run on.
void TodoPeriodo(TfrmNFe& f) {
  f.edDataInicio->setDate(QDate(2000, 1, 1));
  f.edDataFim->setDate(QDate(2100, 1, 1));
  f.btPesquisarClick();
}

// Each test gets the database, a fixed clock and a wait that returns at once. The clock and the
// wait are set through functions of the app namespace and outlive the fixture, so the teardown has
// to put them back.
class NFeFormularioTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Qt needs the application object before the first widget is built, and the tests build the
    // form in their own bodies.
    ensureQApplication();
    // Written before any form exists, because the form loads its NF-e parameters while it is being
    // created.
    writeFile(QStringLiteral("configuracao.ini"), "[GERAL]\nCBNFCEUF=SP\n");  // the terminal's state
    // The form takes its first period from this clock, so the 19th of December gives a list from
    // the 1st to the 19th. Moving the date changes what the filter tests find on creation.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); });
    app::setEspera([](int) {});
    PrepararDadosNotaSaida();
  }
  void TearDown() override {
    app::resetEspera();
    app::setClock({});
    DbTest::TearDown();
  }
  // An invoice of company `empresa` with its dates (exit and cancellation may be null).
  void Nota(int id, int empresa, int cliente, const char* cfop, int finalidade, int situacao, const char* emissao,
            const char* saida = nullptr, const char* cancelamento = nullptr) {
    // The id also serves as the invoice number. Dates are bound as text and cast in the statement,
    // so a missing one travels as null and stays null in the column.
    ExecutarSQLParametros(
        QStringLiteral("insert into nota_saida (id_nota_saida, id_empresa, id_cliente, id_usuario, numero,"
                       " modelo_especie, cfop, finalidade, id_situacao, data_emissao, data_saida, data_cancelamento)"
                       " values (:id, :emp, :cli, 1, :id, 6, :cfop, :fin, :sit, cast(:e as date), cast(:s as date),"
                       " cast(:c as date))"),
        QVariantList{id, empresa, cliente, QString::fromLatin1(cfop), finalidade, situacao, QString::fromLatin1(emissao),
                     saida ? QVariant(QString::fromLatin1(saida)) : QVariant(),
                     cancelamento ? QVariant(QString::fromLatin1(cancelamento)) : QVariant()});
  }
};

// ----------------------------------------------------------------- the list

struct CasoFiltro {
  // One search and the ids it must list. The fields left at their defaults do not filter, and the
  // name becomes part of the test's name, so it must be unique and hold letters, digits and
  // underscores only.
  const char* nome;
  int tipoData;  // 0 issue, 1 exit, 2 cancellation
  QDate inicio, fim;
  // A position in the combo, not the state stored: 1 finds state 0, 2 finds state 11 and 3 finds
  // state 2, while 0 takes them all.
  int situacao = 0;    // index of the state combo
  // Here too the position differs from the value stored: 1 to 5 find the purposes 0, 3, 7, 8 and
  // 9.
  int finalidade = 0;  // index of the purpose combo
  const char* cliente = "";
  const char* cfop = "";
  // Compared with its order: by issue date, and 8004 before 8005 where both were issued on the
  // 10th.
  QList<int> esperado;
};
// GoogleTest calls this to describe the parameter of a failed case; without it the struct would be
// shown as raw bytes.
void PrintTo(const CasoFiltro& c, std::ostream* os) { *os << c.nome; }

class NFeFormularioFiltro : public NFeFormularioTest, public ::testing::WithParamInterface<CasoFiltro> {};

// The same six invoices serve all the cases. They differ in date, state, purpose, customer and
// CFOP so that each filter can be told from the others by its result.
TEST_P(NFeFormularioFiltro, ListsTheInvoicesOfTheFilter) {
  // Customer 503 belongs to company 2. It is deleted before it is inserted, so a row left from
  // before cannot make the insert fail.
  ExecutaSQLTexto(QStringLiteral(
      "delete from clientes where cli_001 = 503;"
      "insert into clientes (cli_001, emp_001, cli_002, cli_004, uf, sit_001) values (503, 2, 'OUTRA EMPRESA',"
      " '11144477735', 'SP', 4);"));
  Nota(8001, 1, kClienteSP, "5102", 0, 0, "2026-12-01", "2026-12-02");
  Nota(8002, 1, kClienteRJ, "6102", 9, 11, "2026-12-19", "2026-12-19");
  // Issued in November and cancelled in December: it is absent from a December search by issue
  // date and is the one result of the search by cancellation date.
  Nota(8003, 1, kClienteSP, "5202", 3, 2, "2026-11-30", "2026-11-30", "2026-12-05");
  // No exit date, so a search by exit date has to pass over it.
  Nota(8004, 1, kClienteRJ, "1202", 7, 0, "2026-12-10");
  Nota(8005, 1, kClienteSP, "1102", 8, 11, "2026-12-10", "2026-12-11");
  Nota(8006, 2, 503, "5102", 0, 11, "2026-12-10", "2026-12-10");  // another company's

  // Created after the inserts, because creation already runs the first search and the checks below
  // read its result.
  TfrmNFe f(nullptr);
  // created over this month up to today, every state and purpose
  EXPECT_EQ(f.edDataInicio->date(), QDate(2026, 12, 1));
  EXPECT_EQ(f.edDataFim->date(), QDate(2026, 12, 19));
  // 8003 is missing since it was issued in November, and 8006 since it is another company's.
  EXPECT_EQ(Listados(f), (QList<int>{8001, 8004, 8005, 8002}));

  const CasoFiltro& c = GetParam();
  f.cbTipoData->setCurrentIndex(c.tipoData);
  f.edDataInicio->setDate(c.inicio);
  f.edDataFim->setDate(c.fim);
  f.cbSituacao->setCurrentIndex(c.situacao);
  f.cbFinalidade->setCurrentIndex(c.finalidade);
  f.edCliente->setText(QString::fromUtf8(c.cliente));
  // Setting the text from code does not move the focus, so the exit handlers are called by hand to
  // look up the typed customer and CFOP before the search.
  f.edClienteExit();
  f.edCFOP->setText(QString::fromUtf8(c.cfop));
  f.edCFOPExit();
  f.btPesquisarClick();
  EXPECT_EQ(Listados(f), c.esperado);
}

const QDate kDez1(2026, 12, 1), kDez31(2026, 12, 31);
// A customer of another company is not resolved, so that case lists the same four invoices as no
// filter at all. The CFOP with quotes finds nothing because it is bound as a value; spliced into
// the statement, its condition would be true for any row. The cancelled case starts in November,
// as 8003 is searched by its issue date there.
INSTANTIATE_TEST_SUITE_P(
    Filtros, NFeFormularioFiltro,
    ::testing::Values(
        CasoFiltro{"one_day_start_equals_end", 0, QDate(2026, 12, 10), QDate(2026, 12, 10), 0, 0, "", "", {8004, 8005}},
        CasoFiltro{"end_day_included", 0, QDate(2026, 12, 19), QDate(2026, 12, 19), 0, 0, "", "", {8002}},
        CasoFiltro{"exit_date", 1, QDate(2026, 12, 2), QDate(2026, 12, 2), 0, 0, "", "", {8001}},
        CasoFiltro{"cancellation_date", 2, kDez1, kDez31, 0, 0, "", "", {8003}},
        CasoFiltro{"being_typed", 0, kDez1, kDez31, 1, 0, "", "", {8001, 8004}},
        CasoFiltro{"authorised", 0, kDez1, kDez31, 2, 0, "", "", {8005, 8002}},
        CasoFiltro{"cancelled", 0, QDate(2026, 11, 1), kDez31, 3, 0, "", "", {8003}},
        CasoFiltro{"purpose_normal_exit", 0, QDate(2026, 11, 1), kDez31, 0, 1, "", "", {8001}},
        CasoFiltro{"purpose_return_exit", 0, QDate(2026, 11, 1), kDez31, 0, 2, "", "", {8003}},
        CasoFiltro{"purpose_return_entry", 0, kDez1, kDez31, 0, 3, "", "", {8004}},
        CasoFiltro{"purpose_normal_entry", 0, kDez1, kDez31, 0, 4, "", "", {8005}},
        CasoFiltro{"purpose_warranty", 0, kDez1, kDez31, 0, 5, "", "", {8002}},
        CasoFiltro{"customer", 0, kDez1, kDez31, 0, 0, "501", "", {8001, 8005}},
        CasoFiltro{"customer_of_another_company_is_no_filter", 0, kDez1, kDez31, 0, 0, "503", "",
                   {8001, 8004, 8005, 8002}},
        CasoFiltro{"cfop", 0, kDez1, kDez31, 0, 0, "", "6102", {8002}},
        CasoFiltro{"cfop_text_is_a_value", 0, kDez1, kDez31, 0, 0, "", "5102' or '1'='1", {}},
        CasoFiltro{"everything_together", 0, kDez1, kDez31, 2, 4, "501", "1102", {8005}}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(NFeFormularioTest, TheLookupsShowTheCustomerAndTheCfop) {
  TfrmNFe f(nullptr);
  f.edCliente->setText(QStringLiteral("502"));
  f.edClienteExit();
  EXPECT_EQ(f.cod_cliente, kClienteRJ);
  EXPECT_EQ(f.lbCliente->text(), QStringLiteral("CLIENTE CARIOCA"));
  // Too large for a 32-bit integer, so the lookup must cope with a number it cannot hold. It has
  // to clear the code and the name left by customer 502, or the next search would still filter by
  // that customer.
  f.edCliente->setText(QStringLiteral("9999999999"));  // ten digits, no such customer
  f.edClienteExit();
  EXPECT_EQ(f.cod_cliente, 0);
  EXPECT_EQ(f.lbCliente->text(), QString());
  f.edCFOP->setText(QStringLiteral("6202"));
  f.edCFOPExit();
  EXPECT_EQ(f.lbCFOP->text(), QStringLiteral("CFOP 6202"));
  f.edCFOP->setText(QStringLiteral("0000"));
  f.edCFOPExit();
  EXPECT_EQ(f.lbCFOP->text(), QString());
  // The handler takes the key by reference and sets it to 0 to mark it as used, which is why a
  // variable is passed.
  int tecla = Qt::Key_Escape;  // Escape closes the form
  f.FormKeyDown(tecla, Qt::NoModifier);
  EXPECT_EQ(tecla, 0);
  EXPECT_TRUE(f.Fechado());
}

// ----------------------------------------------------------------- deletion

int Filhas(int nota) {
  // Counts the header along with its lines, so 0 means that the whole invoice is gone. The invoice
  // of these tests gives 6: two items, two duplicates, one reference and the header.
  return Inteiro(QStringLiteral(
                     "select (select count(*) from nota_saida_item where id_nota_saida = :n)"
                     " + (select count(*) from nota_saida_duplicata where id_nota_saida = :n)"
                     " + (select count(*) from nota_saida_doc_referenciado where id_nota_saida = :n)"
                     " + (select count(*) from nota_saida where id_nota_saida = :n)")
                     .replace(QStringLiteral(":n"), QString::number(nota)));
}

class NFeFormularioExclusao : public NFeFormularioTest {
 protected:
  void SetUp() override {
    NFeFormularioTest::SetUp();
    PrepararNotaInterestadual();  // kNota with two items, a reference and two duplicates
  }
};

// The refusal has to come at once, without the question of the deletion, in both states an invoice
// can have after it was sent.
TEST_F(NFeFormularioExclusao, AnInvoiceOnceSentIsNeverDeleted) {
  for (int situacao : {kNotaSaidaAutorizada, kNotaSaidaCancelada}) {
    SCOPED_TRACE(situacao);
    ExecutarSQLParametros(QStringLiteral("update nota_saida set id_situacao = :s where id_nota_saida = 7001"),
                          QVariantList{situacao});
    // Created after the update, so the state is already in the row the form has listed. The test
    // with another terminal covers the opposite order.
    TfrmNFe f(nullptr);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Esta nota já foi enviada à SEFAZ, não será possível sua exclusão!"));
    f.SpeedButton2Click();
    EXPECT_EQ(Filhas(kNota), 6);
  }
}

TEST_F(NFeFormularioExclusao, ABeingTypedInvoiceGoesWithItsLinesAfterTheQuestion) {
  TfrmNFe f(nullptr);
  ASSERT_EQ(Listados(f), QList<int>{kNota});
  {
    ScriptedDialogs d;
    // Answering No has to leave all six rows, so the question comes before the first delete.
    d.expectQuestion(QStringLiteral("Confirma a exclusão da nota 7001?")).answer(ui::No);
    f.SpeedButton2Click();
  }
  EXPECT_EQ(Filhas(kNota), 6);
  ScriptedDialogs d;
  d.expectQuestion(QStringLiteral("Confirma a exclusão da nota 7001?")).answer(ui::Yes);
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nota excluída com sucesso!"));
  f.SpeedButton2Click();
  EXPECT_EQ(Filhas(kNota), 0);
  EXPECT_TRUE(Listados(f).isEmpty());
  // The deletion has emptied the list, and the same button must now answer that there is no
  // invoice instead of acting on the one just deleted.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhuma nota selecionada!"));
  f.SpeedButton2Click();
}

TEST_F(NFeFormularioExclusao, AnInvoiceSentFromAnotherTerminalSinceTheListingStays) {
  TfrmNFe f(nullptr);
  // The listed row still says the invoice is being typed, so the question is asked. The refusal
  // can only come from the state read again in the database after the Yes; trusting the list would
  // delete a sent invoice.
  ExecutaSQLTexto(QStringLiteral("update nota_saida set id_situacao = 11 where id_nota_saida = 7001"));
  ScriptedDialogs d;
  d.expectQuestion().answer(ui::Yes);
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Esta nota já foi enviada à SEFAZ, não será possível sua exclusão!"));
  f.SpeedButton2Click();
  EXPECT_EQ(Filhas(kNota), 6);
}

TEST_F(NFeFormularioExclusao, AFailureLeavesEveryLineInPlace) {
  // the header's delete fails after the lines' deletes ran
  ExecutaSQLTexto(QStringLiteral(
      "create or replace function recusa_exclusao() returns trigger language plpgsql as"
      " $$ begin raise exception 'exclusão recusada'; end $$;"
      "create trigger recusa_exclusao before delete on nota_saida for each row execute function recusa_exclusao();"));
  TfrmNFe f(nullptr);
  ScriptedDialogs d;
  d.expectQuestion().answer(ui::Yes);
  // The error leaves the click handler as an exception and no message is expected. The lines
  // already deleted come back only because all the deletes share one transaction with the
  // header's.
  EXPECT_THROW(f.SpeedButton2Click(), db::Error);
  // The trigger is dropped before the count and whatever the result above, since EXPECT_THROW lets
  // the test go on when it fails. Left in place it would refuse any later deletion from the table.
  ExecutaSQLTexto(QStringLiteral("drop trigger recusa_exclusao on nota_saida; drop function recusa_exclusao();"));
  EXPECT_EQ(Filhas(kNota), 6);
}

// ----------------------------------------------------------------- forms by name and follow-ups

// A record form that tells whether it was switched to editing.
class CadastroSubstituto : public TfrmModeloCadastroSimples {
 public:
  // Holds a reference to the test's flag, because the form is gone by the time the flag is
  // checked. The flag must outlive the form.
  explicit CadastroSubstituto(bool& editando) : editando_(editando) {}
  void btEditarClick() override { editando_ = true; }

 private:
  bool& editando_;
};

TEST_F(NFeFormularioExclusao, TheFormsItOpensByNameGetTheirArgumentsAndTheListIsReadAgain) {
  // Set before the form is created, as the form takes its user at that moment and passes it on as
  // the first argument of the invoice editor.
  Projeto.iUsuario = 7;
  TfrmNFe f(nullptr);
  EXPECT_EQ(f.id_usuario_nota, 7);
  QStringList abertos;
  bool editando = false;
  // The creators replaced are kept here and registered again before the checks, so the later tests
  // open the real forms.
  std::vector<std::pair<QString, CriadorFormulario>> anteriores;
  // The class name is captured by value, since the creator runs long after the loop has moved on.
  for (const char* classe : {"TfrmDetalheNotaSaida", "TfrmRelatorioVendas", "TfrmInutilizacaoNFCe", "TfrmDetalheCliente"})
    anteriores.emplace_back(
        QString::fromLatin1(classe),
        SubstituirFormulario(QString::fromLatin1(classe),
                             [&, classe](QWidget*, const QVariantList& a) -> std::unique_ptr<QDialog> {
                               QStringList args;
                               for (const QVariant& v : a) args << v.toString();
                               abertos << QString::fromLatin1(classe) + QLatin1Char(' ') + args.join(QLatin1Char(','));
                               // The customer form has to be a record form, because the action
                               // switches it to editing after it is created; a plain dialog has no
                               // such method.
                               if (QLatin1String(classe) == QLatin1String("TfrmDetalheCliente"))
                                 return std::make_unique<CadastroSubstituto>(editando);
                               return std::make_unique<QDialog>();
                             }));
  // the stand-in editor "saves" a new invoice while it is open
  kvtest::ModalScript modal([&](QDialog&) {
    // The arguments 7,0 mean user 7 and no invoice yet, that is, a new one. Inserting 7002 while
    // the editor is open shows that the list is read again after it closes, as the next check
    // expects both invoices.
    if (abertos.last() == QLatin1String("TfrmDetalheNotaSaida 7,0")) InserirNota(7002, kClienteSP, QStringLiteral("5102"), 0);
    return 1;
  });
  f.SpeedButton1Click();
  EXPECT_EQ(Listados(f), (QList<int>{kNota, 7002}));
  // Reading the list left the cursor at its end, so the first invoice is made current again for
  // the actions that follow.
  f.qrNotaSaida->Locate(QStringLiteral("id_nota_saida"), kNota);
  f.SpeedButton3Click();
  // The double click must open the same editor with the same arguments as the edit button, hence
  // the two equal entries in the expected list.
  f.cxGrid1DblClick();
  f.SpeedButton5Click();
  f.Inutilizao1Click();
  f.Editarcliente1Click();
  for (auto& [classe, criador] : anteriores) SubstituirFormulario(classe, criador);
  // The editor gets the user and the invoice, while the customer form gets 502, the customer of
  // the current invoice. The order is that of the clicks above.
  EXPECT_EQ(abertos, (QStringList{"TfrmDetalheNotaSaida 7,0", "TfrmDetalheNotaSaida 7,7001", "TfrmDetalheNotaSaida 7,7001",
                                  "TfrmRelatorioVendas 14", "TfrmInutilizacaoNFCe NFE", "TfrmDetalheCliente 502"}));
  EXPECT_TRUE(editando);
  EXPECT_EQ(modal.shown().size(), 6);
}

using Acao = void (TfrmNFe::*)();
// An action of the form, given as a pointer to its method, and the first message its routine
// shows. Getting that message proves that the routine was reached, without the need to run it to
// its end.
struct CasoSeguimento {
  const char* nome;
  Acao acao;
  const char* texto;  // the routine's first refusal for this invoice (being typed, set-up failed)
};
void PrintTo(const CasoSeguimento& c, std::ostream* os) { *os << c.nome; }

class NFeFormularioSeguimento : public NFeFormularioExclusao, public ::testing::WithParamInterface<CasoSeguimento> {};

// The events and the e-mail are routines of their own: the form hands them
// its set-up's result and the current invoice, and lists again.
TEST_P(NFeFormularioSeguimento, TheActionHandsItsRoutineTheCurrentInvoice) {
  TfrmNFe f(nullptr);
  // Turned off after the creation, so the refusal shows that the routine receives the flag as it
  // stands at the click.
  f.b_config_nfe_ok = false;
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(GetParam().texto));
    (f.*GetParam().acao)();
    // Stops here when the count is wrong, because the next line reads the first message.
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].icon, ui::Icon::Information);
  }
  EXPECT_EQ(Listados(f), QList<int>{kNota});  // listed again
  // With the list closed there is no current invoice, so the action must return before it calls
  // its routine; a message now would mean that it did not.
  f.qrNotaSaida->Close();
  ScriptedDialogs nada;  // the list not open: nothing happens
  (f.*GetParam().acao)();
  EXPECT_TRUE(nada.shown().empty());
}

// The cancellation and the correction refuse because of the set-up. The e-mail refuses because of
// the state of the invoice, although the set-up is marked as failed there too.
INSTANTIATE_TEST_SUITE_P(
    Acoes, NFeFormularioSeguimento,
    ::testing::Values(CasoSeguimento{"cancel", &TfrmNFe::SpeedButton4Click,
                                     "As configurações da NFE não estão corretas, confira a parametrização nas "
                                     "configurações do sistema antes de continuar!"},
                      CasoSeguimento{"correction", &TfrmNFe::Cartadecorreo1Click,
                                     "As configurações da NFE não estão corretas, confira a parametrização nas "
                                     "configurações do sistema antes de continuar!"},
                      CasoSeguimento{"email", &TfrmNFe::Enviarporemail1Click,
                                     "Essa nota não foi autorizada, não será possível o envio!"}),
    [](const auto& i) { return std::string(i.param.nome); });

// The quote import opens the quote search by name; a search left without a
// choice imports nothing and the list stays as it was.
TEST_F(NFeFormularioExclusao, TheQuoteImportOpensTheQuoteSearch) {
  TfrmNFe f(nullptr);
  QStringList abertos;
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmConsultaorcamento"),
                                       [&](QWidget*, const QVariantList& a) -> std::unique_ptr<QDialog> {
                                         QStringList args;
                                         for (const QVariant& v : a) args << v.toString();
                                         abertos << args.join(QLatin1Char(','));
                                         return std::make_unique<QDialog>();
                                       });
  // Zero is what a rejected QDialog returns, so the search ends as if the user had closed it.
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  ScriptedDialogs d;
  f.ImportarOramento1Click();
  SubstituirFormulario(QStringLiteral("TfrmConsultaorcamento"), anterior);
  EXPECT_EQ(abertos, QStringList{QStringLiteral("11,N")});
  EXPECT_TRUE(d.shown().empty());
  EXPECT_EQ(Listados(f), QList<int>{kNota});
}

// ----------------------------------------------------------------- the Bahia accountant

class NFeContadorBahia : public ProgramDirTest {};

// The state is compared without regard to case and the punctuation of the document is removed, so
// both a CPF and a CNPJ are written as digits alone. Outside Bahia, or with an empty setting,
// nobody is added.
TEST_F(NFeContadorBahia, AnEmitterInBahiaNamesTheAccountantOfTheSetting) {
  struct Caso {
    const char* uf;
    const char* contador;
    const char* esperado;  // nullptr: no downloader
  };
  for (const Caso& c : {Caso{"BA", "123.456.789-09", "12345678909"}, Caso{"ba", "11222333000181", "11222333000181"},
                        Caso{"SP", "123.456.789-09", nullptr}, Caso{"BA", "", nullptr}}) {
    SCOPED_TRACE(std::string(c.uf) + " " + c.contador);
    // Rewritten for each case, so the setting has to be read at each call and not kept from the
    // one before.
    writeFile(QStringLiteral("configuracao.ini"), QByteArray("[GERAL]\nCONTADOR_CPF=") + c.contador + "\n");
    vvnNFe::TNFe nfe;
    nfe.Emit.EnderEmit.UF = QString::fromLatin1(c.uf);
    AdicionarContadorBahia(nfe);
    if (!c.esperado) {
      EXPECT_EQ(nfe.autXML.Count(), 0);
      // The list is empty in these cases, and the checks below read its first entry.
      continue;
    }
    ASSERT_EQ(nfe.autXML.Count(), 1);
    EXPECT_EQ(nfe.autXML.Items(0).CNPJCPF, QString::fromLatin1(c.esperado));
  }
}

// ----------------------------------------------------------------- against the SEFAZ stand-in

class NFeFormularioEnvio : public NFeFormularioTest {
 protected:
  void SetUp() override {
    NFeFormularioTest::SetUp();
    PrepararNotaInterestadual();
    PrepararEmpresaEnvioNFe();
    // The three services of a send: the batch, the answer to the batch and the query of a key.
    sefaz.autorizacao("/sp/NFeAutorizacao4", "/sp/NFeRetAutorizacao4", "/sp/NFeConsultaProtocolo4");
    tabela = GravarTabelaServicosTeste(tabelaServicosNFe(), pasta.filePath(QStringLiteral("servicos.ini")),
                                       sefaz.endereco());
    // Reports are collected here instead of reaching a printer, or fail with the text a test has
    // set. The hook captures the fixture, so it must not outlive it.
    anterior = rpt::DefinirImpressaoRelatorio([this](const rpt::TRLDocumento& doc, const rpt::TRLTrabalhoImpressao&) {
      if (!falhaImpressora.isEmpty()) throw std::runtime_error(falhaImpressora.toStdString());
      trabalhos.push_back(doc);
    });
    // Replaces the settings written by the base fixture, since the send needs the version and the
    // environment as well.
    writeFile(QStringLiteral("configuracao.ini"), "[GERAL]\nCBNFCEVERSAODF=3\nRGNFCETIPOAMB=1\nCBNFCEUF=SP\n");
    ScriptedDialogs d;  // created without a word
    form = std::make_unique<TfrmNFe>(nullptr);
    EXPECT_TRUE(d.shown().empty());
    ASSERT_TRUE(form->b_config_nfe_ok);
    ConfigurarComponenteHttps(form->VUVeNFe1(), false, tabela, pasta);
    // Environment 1 of the settings is a position, not the code of the layout: it goes out as
    // tpAmb 2, which the authorisation test checks in the batch.
    EXPECT_EQ(form->iAmbiente, 1);
    // Takes the place of the stock routine and records each call, so the tests can check that
    // stock is posted once per authorised invoice and not at all after a refusal.
    form->lancarEstoqueNFe = [this](db::Connection&, int idNota, const QString& m) {
      EXPECT_EQ(idNota, kNota);
      lancados.push_back(m);
    };
    TodoPeriodo(*form);
    ASSERT_EQ(Listados(*form), QList<int>{kNota});
  }
  void TearDown() override {
    // The form goes first, while the print hook and the database it works with are still there.
    // The hook is then given back before the fixture it captured is destroyed.
    form.reset();
    rpt::DefinirImpressaoRelatorio(std::move(anterior));
    NFeFormularioTest::TearDown();
  }
  // Read as bytes and not as text, so the comparisons with files and earlier copies are exact.
  QByteArray xmlGuardado() {
    db::Query q(&conn());
    q.SQL.setText(QStringLiteral("select xml_nfe from nota_saida where id_nota_saida = 7001"));
    q.Open();
    return q.FieldByName(QStringLiteral("xml_nfe")).AsBytes();
  }
  QString chave() {
    QString c;
    BuscarTexto(c, QStringLiteral("select chave_autorizacao from nota_saida where id_nota_saida = 7001"));
    return c;
  }
  int situacao() { return Inteiro(QStringLiteral("select id_situacao from nota_saida where id_nota_saida = 7001")); }
  QStringList arquivados() {
    QStringList r;
    // Searched through all subfolders, so the tests do not depend on how the archive is divided.
    QDirIterator it(pasta.filePath(QStringLiteral("docs")), {QStringLiteral("*-nfe.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) r << it.next();
    return r;
  }
  // Sends kNota; the DANFE's preview is printed from.
  void Enviar() {
    ScriptedDialogs d;
    d.expectPreview().answer(ui::Ok);
    form->SpeedButton7Click();
    // One dialog means the preview alone, so any message of failure stops the send here and its
    // text is shown. A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(d.shown().size(), 1u) << d.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(situacao(), kNotaSaidaAutorizada);
  }

  QTemporaryDir pasta;
  SefazTeste sefaz;
  QString tabela;
  std::unique_ptr<TfrmNFe> form;
  std::vector<QString> lancados;
  std::vector<rpt::TRLDocumento> trabalhos;
  // While empty, printing succeeds. Any text makes the next print throw it.
  QString falhaImpressora;
  rpt::ImpressaoRelatorio anterior;
};

TEST_F(NFeFormularioEnvio, AnInterstateInvoiceIsAuthorisedRecordedAndItsDanfePrinted) {
  Enviar();
  const QByteArray lote = sefaz.ultimoLote();
  // The batch is checked as it was received, against the schema of the whole batch, so a wrong
  // order of elements is caught and not only wrong values.
  EXPECT_EQ(ErrosEsquema(QString::fromUtf8(lote), QStringLiteral("enviNFe_v4.00.xsd")), QStringList());
  EXPECT_TRUE(lote.contains("<vFCPUFDest>2.00</vFCPUFDest><vICMSUFDest>8.00</vICMSUFDest>")) << lote.toStdString();
  EXPECT_TRUE(lote.contains("<tpAmb>2</tpAmb>"));
  EXPECT_FALSE(lote.contains("<autXML>"));  // not in Bahia
  const QByteArray xml = xmlGuardado();
  EXPECT_TRUE(xml.contains("<nfeProc") && xml.contains("<protNFe"));
  // Verified on the stored document and not on the one sent: adding the protocol and saving it
  // must not change the signed part, or the signature would no longer match.
  EXPECT_EQ(ErrosXmlsec(QString::fromUtf8(xml), QStringLiteral("infNFe"), ServidorHttpsLocal::autoridade().certificado),
            QString());
  ASSERT_EQ(chave().size(), 44);
  EXPECT_EQ(Inteiro(QStringLiteral("select id_situacao from orcamento where id_orcamento = 4501")), 1);
  EXPECT_EQ(lancados, std::vector<QString>{QStringLiteral("S")});
  // printed after the record, titled with the key; the list shows the new state
  ASSERT_EQ(trabalhos.size(), 1u);
  // The title is the key stored with the invoice, so the report was made when the key was already
  // known.
  EXPECT_EQ(trabalhos[0].titulo, chave());
  EXPECT_EQ(form->qrNotaSaida->FieldByName(QStringLiteral("situacao")).AsString(), QStringLiteral("AUTORIZADA"));
  // the authority's status query knows it; a key it never saw is not authorised
  EXPECT_TRUE(form->verificaNFeAutorizada(chave()));
  // The number takes the nine digits after the first 25 of the key, which hold the state, year and
  // month, CNPJ, model and series. The check digit is computed again so that the key is well
  // formed and is refused only because it is unknown.
  QString outra = chave().left(43);
  outra.replace(25, 9, QStringLiteral("000009999"));  // another number of the same series
  EXPECT_FALSE(form->verificaNFeAutorizada(outra + ComDigito(outra)));
  // and it is sent once
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Esta nota já foi enviada à SEFAZ, não será possível refazer o envio!"));
  form->SpeedButton7Click();
  // Still one batch: the second click is stopped before anything goes out.
  EXPECT_EQ(sefaz.lotes().size(), 1);
}

TEST_F(NFeFormularioEnvio, APrintFailureAfterTheAuthorisationKeepsTheInvoiceAuthorised) {
  falhaImpressora = QStringLiteral("Impressora não encontrada: A4");
  ScriptedDialogs d;
  // The preview is still shown, as the failure comes later, when the report is handed to the
  // printer.
  d.expectPreview().answer(ui::Ok);
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("A NFe foi autorizada, mas não foi possível imprimir o DANFE! Detalhes do erro:\n"
                                 "Impressora não encontrada: A4"));
  form->SpeedButton7Click();
  // The authority has accepted the invoice by now, so a failed print must not undo the state, the
  // XML, the archive or the stock posting. Going back to being typed would let the invoice be sent
  // again or deleted.
  EXPECT_EQ(situacao(), kNotaSaidaAutorizada);
  EXPECT_TRUE(xmlGuardado().contains("<protNFe"));
  EXPECT_EQ(arquivados().size(), 1);  // the archived document stays
  EXPECT_EQ(lancados.size(), 1u);
}

struct CasoRecusa {
  const char* nome;
  const char* sql;
  QStringList mensagens;  // each a prefix of the message shown
  bool enviado;
};
void PrintTo(const CasoRecusa& c, std::ostream* os) { *os << c.nome; }

class NFeFormularioRecusa : public NFeFormularioEnvio, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(NFeFormularioRecusa, NothingIsRecordedAndNoArchivedCopyStays) {
  const CasoRecusa& c = GetParam();
  if (*c.sql) ExecutaSQLTexto(QString::fromUtf8(c.sql));
  if (c.enviado) {
    SefazTeste::CenarioLote recusa;
    recusa.recusas = {{539, QByteArray("Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso")}};
    sefaz.cenario(recusa);
  }
  ScriptedDialogs d;
  for (const QString& m : c.mensagens) d.expectMessage(QStringLiteral("Atenção")).containing(m);
  form->SpeedButton7Click();
  EXPECT_EQ(situacao(), kNotaSaidaEmDigitacao);
  EXPECT_EQ(sefaz.lotes().size(), c.enviado ? 1 : 0);
  // A refused document left in the archive could later be taken for the authorised one, since
  // printing falls back on the archive when no XML is stored.
  EXPECT_TRUE(arquivados().isEmpty());
  EXPECT_TRUE(lancados.empty());
  EXPECT_TRUE(trabalhos.empty());
  // The quote stays open, as it is marked only together with the authorisation.
  EXPECT_EQ(Inteiro(QStringLiteral("select id_situacao from orcamento where id_orcamento = 4501")), 0);
}

// The missing address gives two messages: the list of what is missing, then the failure of the
// generation it stops. The sharing rates are needed because the customer is in another state than
// the company.
INSTANTIATE_TEST_SUITE_P(
    Recusas, NFeFormularioRecusa,
    ::testing::Values(
        CasoRecusa{"without_items", "delete from nota_saida_item where id_nota_saida = 7001;",
                   {QStringLiteral("Esta nota não possui itens!")}, false},
        CasoRecusa{"missing_address", "update clientes set cli_008 = null, cep_003 = null where cli_001 = 502;",
                   {QStringLiteral("Dados de endereço do cliente inválidos ou insuficientes:\n- Número não informado\n"
                                   "- Bairro não informado\n"),
                    QStringLiteral("Erro ao gerar NFe! Detalhes do erro:\n")},
                   false},
        CasoRecusa{"no_sharing_rates", "delete from icms_partilha where uf_empresa = 'SP';",
                   {QStringLiteral("Erro ao gerar NFe! Detalhes do erro:\n")}, false},
        CasoRecusa{"refused", "", {QStringLiteral("Erro ao transmitir NFe! Detalhes do erro:\n")}, true}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(NFeFormularioEnvio, TheDuplicateAnswerOfALostAttemptStoresTheProtocol) {
  SefazTeste::CenarioLote perdida;
  perdida.segurar = true;
  sefaz.cenario(perdida);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Erro ao transmitir NFe!"));
    form->SpeedButton7Click();
  }
  EXPECT_EQ(situacao(), kNotaSaidaEmDigitacao);
  // The default scenario answers again, and the second send has to end as an ordinary
  // authorisation, with the preview as its one dialog.
  sefaz.cenario(SefazTeste::CenarioLote());
  Enviar();
  EXPECT_TRUE(xmlGuardado().contains("<protNFe"));  // never an empty XML
  // One posting for two attempts: the lost one must not have touched the stock.
  EXPECT_EQ(lancados.size(), 1u);
}

TEST_F(NFeFormularioEnvio, AFailedSetUpRefusesTheGuardedActionsAndStillLists) {
  // An emission form the set-up cannot accept. The fixture's own form was created earlier with
  // good settings, so a second form is created to read these.
  writeFile(QStringLiteral("configuracao.ini"), "[GERAL]\nCBNFCEFORMAEMISSAO=99\n");
  std::unique_ptr<TfrmNFe> f;
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Erro ao carregar parâmetros da NFE!"));
    f = std::make_unique<TfrmNFe>(nullptr);
  }
  EXPECT_FALSE(f->b_config_nfe_ok);
  TodoPeriodo(*f);
  EXPECT_EQ(Listados(*f), QList<int>{kNota});
  ScriptedDialogs d;
  // Once for the send and once for the print. Both are stopped by the flag before they look at the
  // invoice, which is why they give the same message.
  d.expectMessage(QStringLiteral("Atenção"), TfrmNFe::MensagemConfiguracao()).times(2);
  f->SpeedButton7Click();
  f->SpeedButton6Click();
  EXPECT_TRUE(sefaz.lotes().isEmpty());
  EXPECT_TRUE(trabalhos.empty());
}

// ----------------------------------------------------------------- printing and saving

TEST_F(NFeFormularioEnvio, OnlyASentInvoicePrints) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Não é possível imprimir esta nota pois a mesma não foi enviada à SEFAZ!"));
  // The invoice is still being typed, and the refusal comes before any search for an XML.
  form->SpeedButton6Click();
  EXPECT_TRUE(trabalhos.empty());
}

TEST_F(NFeFormularioEnvio, TheAuthorisedDanfeIsPrintedFromTheStoredXmlWithItsPreview) {
  Enviar();
  trabalhos.clear();
  // The action must switch the preview on by itself, whatever an earlier use left in the
  // component.
  form->VUVeNFeDANFeRL1().MostraPreview = false;  // shown again for this print
  ScriptedDialogs d;
  d.expectPreview().answer(ui::Ok);
  form->SpeedButton6Click();
  ASSERT_EQ(trabalhos.size(), 1u);
  EXPECT_EQ(trabalhos[0].titulo, chave());
  // The stored XML is written to the program folder under the key so that it can be loaded, and
  // must be removed after printing. The archived copy is another file, in another folder, and is
  // not to be touched.
  EXPECT_FALSE(QFile::exists(programDir() + QLatin1Char('/') + chave() + QStringLiteral(".XML")));  // work copy gone
  EXPECT_EQ(arquivados().size(), 1);  // the archive stays
}

TEST_F(NFeFormularioEnvio, WithoutAStoredXmlTheArchivedDocumentIsStoredAndPrinted) {
  Enviar();
  const QByteArray guardado = xmlGuardado();
  // Only the database loses the document, which leaves the archive as the single source. Printing
  // has to put it back in the column, and byte for byte the same as before.
  ExecutaSQLTexto(QStringLiteral("update nota_saida set xml_nfe = null where id_nota_saida = 7001"));
  trabalhos.clear();
  ScriptedDialogs d;
  d.expectPreview().answer(ui::Ok);
  form->SpeedButton6Click();
  EXPECT_EQ(trabalhos.size(), 1u);
  EXPECT_FALSE(xmlGuardado().isEmpty());
  EXPECT_TRUE(xmlGuardado().contains("<protNFe")) << "the archive holds the authorised document";
  EXPECT_EQ(xmlGuardado(), guardado);
}

TEST_F(NFeFormularioEnvio, WithNoXmlAnywhereTheDownloadQuestionFetchesNothing) {
  Enviar();
  // Both sources have to go: with either of them left, the invoice would print without the
  // question.
  for (const QString& a : arquivados()) QFile::remove(a);
  ExecutaSQLTexto(QStringLiteral("update nota_saida set xml_nfe = null where id_nota_saida = 7001"));
  trabalhos.clear();
  const QString pergunta = QStringLiteral(
      "O arquivo XML desta nota não foi encontrado salvo neste computador, gostaria de tentar baixar o XML a partir "
      "dos servidores da SEFAZ?");
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), pergunta).answer(ui::No);
  form->SpeedButton6Click();
  EXPECT_EQ(d.shown().size(), 1u);
  // Answering Yes leads to the message with the expected path of the file and to nothing else: no
  // report and no new batch.
  d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), pergunta).answer(ui::Yes);
  d.expectMessage(frmmenu().TituloAplicacao()).containing(QStringLiteral("XML da nota não encontrado no caminho "));
  form->SpeedButton6Click();
  EXPECT_TRUE(d.shown().back().text.endsWith(chave() + QStringLiteral("-nfe.xml")));
  EXPECT_TRUE(trabalhos.empty());
  EXPECT_EQ(sefaz.lotes().size(), 1);
}

TEST_F(NFeFormularioEnvio, ACancelledInvoicePrintsItsCancellationEvent) {
  Enviar();
  const QString k = chave();
  // The id of the event is its type, the key and the sequence: 6 + 44 + 2 = 52 digits. It also
  // names the file, so the value stored in the invoice is enough to find it.
  const QString idEvento = QStringLiteral("110111") + k + QStringLiteral("01");
  ExecutarSQLParametros(QStringLiteral("update nota_saida set id_situacao = 2, chave_cancelamento = :e,"
                                       " data_cancelamento = date '2026-12-31' where id_nota_saida = 7001"),
                        QVariantList{idEvento});
  // The state was changed behind the form, so the list is read again; otherwise the button would
  // still print the DANFE of an authorised invoice.
  form->btPesquisarClick();
  trabalhos.clear();
  // no event filed yet: the file message, then the print's failure
  {
    ScriptedDialogs d;
    // The load reports the missing file by itself and then aborts, and the print reports that in
    // turn, hence two messages for one cause.
    d.expectMessage(frmmenu().TituloAplicacao())
        .containing(QStringLiteral("Não foi possível carregar o xml de cancelamento no caminho "));
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Erro ao imprimir! Detalhes do erro:\nOperation aborted"));
    form->SpeedButton6Click();
  }
  EXPECT_TRUE(trabalhos.empty());
  // filed under the month the authority registered it (the next one)
  eventos::Evento e;
  e.chNFe = k;
  e.tpEvento = QStringLiteral("110111");
  e.detEvento = eventos::DetCancelamento();
  eventos::Resultado r;
  r.chNFe = k;
  r.tpEvento = QStringLiteral("110111");
  r.xEvento = QStringLiteral("Cancelamento registrado");
  r.nProt = QStringLiteral("135260000000001");
  // Registered ten minutes into January, while the invoice says it was cancelled on 31 December.
  // The file is therefore in 202701, and a search limited to the month of the invoice, 202612,
  // would miss it.
  r.dhRegEvento = QStringLiteral("2027-01-01T00:10:00-03:00");
  const QString pastaMes = form->path_cancelamento + QStringLiteral("202701");
  ASSERT_TRUE(QDir().mkpath(pastaMes));
  QFile f(pastaMes + QLatin1Char('/') + idEvento + QStringLiteral("-procEventoNFe.xml"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(eventos::ProcEventoNFe(eventos::EventoSemAssinatura(e), r).toUtf8());
  // Closed before the click so that the content is on disk when the form reads it.
  f.close();
  ScriptedDialogs d;
  d.expectPreview().answer(ui::Ok);
  form->SpeedButton6Click();
  ASSERT_EQ(trabalhos.size(), 1u);
  // The text of the report tells the cancellation event apart from a DANFE, which the count of
  // jobs alone would not.
  EXPECT_TRUE(rpt::DespejoTexto(trabalhos[0]).contains(QStringLiteral("Pedido lancado em duplicidade no caixa")));
}

TEST_F(NFeFormularioEnvio, SalvarXmlWritesTheStoredXmlOrSaysThereIsNone) {
  QTemporaryDir destino;
  {
    ScriptedDialogs d;  // before the send: no XML, nothing written
    // The folder is asked for before the XML is looked up, so the dialog comes even when there is
    // nothing to save.
    d.expectFile().answer(destino.path());
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Esta nota não possui XML armazenado!"));
    form->S1Click();
  }
  EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files).isEmpty());
  Enviar();
  {
    ScriptedDialogs d;  // cancelled: nothing
    d.expectFile().cancel();
    form->S1Click();
    // Only the folder dialog was shown: leaving it writes nothing and gives no message, neither of
    // success nor of failure.
    EXPECT_EQ(d.shown().size(), 1u);
  }
  ScriptedDialogs d;
  d.expectFile().answer(destino.path());
  d.expectMessage(frmmenu().TituloAplicacao(), QStringLiteral("Arquivo gerado com sucesso."));
  form->S1Click();
  QFile salvo(destino.filePath(chave() + QStringLiteral(".XML")));
  ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
  // The file has to equal the column byte for byte, as any change of encoding or line ends could
  // break the signature.
  EXPECT_EQ(salvo.readAll(), xmlGuardado());
}

}  // namespace
