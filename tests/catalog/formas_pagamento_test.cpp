// Payment methods: the code of a new method, the refusals of the record form,
// the stored combo positions, the fee group and the list.
#include <gtest/gtest.h>

#include "catalog/FormasPagamento.h"
#include "catalog/RegistroFormularios.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Creates, edits and lists payment methods through the record form and the list form, then reads
// the stored rows back with SQL. FormaPgtoTest seeds methods and accounts whose company, situation
// and code decide the expected results. Its helper nova prepares an unsaved record and salvar
// confirms it, turning a refusal into false. The query helpers texto and inteiro read a single
// value, often several columns joined by "/" so that one comparison covers them.
QString texto(const QString& sql) {
  QString t;
  BuscarTexto(t, sql);
  return t;
}

// Starts at -1, so a lookup that leaves n untouched cannot pass for a count of zero.
int inteiro(const QString& sql) {
  int n = -1;
  BuscarInteiro(n, sql);
  return n;
}

// A method row: code, company, name, kind, situation.
QString forma(int codigo, int empresa, const char* nome, int tipo, int situacao = 4) {
  // Only builds the statement; the closing semicolon lets callers join several rows into one
  // script. The name is read as Latin-1, so keep it to plain ASCII.
  return QStringLiteral(
             "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, bandeira_cartao, b_fiado, b_devolucao,"
             " b_tef, codigo_ecf, sit_001) values (%1, %2, '%3', %4, 'O', false, false, false, 1, %5);")
      .arg(codigo)
      .arg(empresa)
      .arg(QLatin1String(nome))
      .arg(tipo)
      .arg(situacao);
}

// Every test starts from the same six methods and three accounts, with no message expected.
class FormaPgtoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosCatalogo();
    // Method 7 belongs to company 2 and 3 has situation 1, so neither is in the default list of
    // company 1. The two codes from 10000000 up are the online range. Of the accounts only 5 is
    // both active and of company 1. The methods are deleted first because they can refer to an
    // account through id_conta.
    ExecutaSQLTexto(QStringLiteral("delete from formapgto; delete from conta;") + forma(1, 1, "DINHEIRO", 1) +
                    forma(2, 1, "CREDITO", 3) + forma(7, 2, "OUTRA EMPRESA", 1) + forma(3, 1, "ANTIGA", 4, 1) +
                    forma(10000000, 1, "IFOOD_VOUCHER", 10) + forma(10000003, 1, "IFOOD_ONLINE", 12) +
                    QStringLiteral("insert into conta (id_conta, id_empresa, descricao, id_situacao) values"
                                   " (5, 1, 'CLIENTES A RECEBER', 4), (6, 1, 'ENCERRADA', 3), (8, 2, 'OUTRA', 4);"));
  }
  static db::Field& campo(TfrmDetalheFormaPgto& f, const char* nome) {
    return f.qrCadastro->FieldByName(QLatin1String(nome));
  }
  // A new method named and of the kind given, ready to confirm.
  static std::unique_ptr<TfrmDetalheFormaPgto> nova(const QString& nome, int tipo) {
    // Code 0 opens the form on a new record.
    auto f = std::make_unique<TfrmDetalheFormaPgto>(nullptr, 0);
    f->FormShow();
    f->edDescricao->typeText(nome);
    // Finds the combo position from the stored kind, as the two numbers differ. A kind missing
    // from TiposFormaPgto would leave the combo as it was.
    for (int i = 0; i < TiposFormaPgto().size(); ++i)
      if (TiposFormaPgto()[i].valor.toInt() == tipo) f->cbTipo->choose(i);
    return f;
  }
  // Tests that expect a message create a local ScriptedDialogs, which ends before this one does.
  ScriptedDialogs semDialogos;  // an unexpected dialog fails the test
  // False means the form refused with AbortException; other exceptions pass through and fail the
  // test.
  static bool salvar(TfrmDetalheFormaPgto& f) {
    try {
      f.btSalvarClick();
      return true;
    } catch (const ui::AbortException&) {
      return false;
    }
  }
};

TEST_F(FormaPgtoTest, ANewMethodTakesTheNextCodeBelowTheOnlineRangeOverEveryCompany) {
  EXPECT_EQ(ProximoCodigoNovaFormaPgto(conn()), 8);  // company 2's 7 counts, the online codes do not
  auto f = nova(QStringLiteral("VALE REFEICAO"), 7);
  // The number is proposed as soon as the form opens, before anything is stored.
  EXPECT_EQ(campo(*f, "for_001").AsInteger(), 8);
  EXPECT_EQ(campo(*f, "sit_001").AsInteger(), 4);
  EXPECT_EQ(campo(*f, "bandeira_cartao").AsString(), QStringLiteral("O"));
  EXPECT_EQ(campo(*f, "codigo_ecf").AsInteger(), 1);
  EXPECT_EQ(campo(*f, "prazo").AsInteger(), 0);
  EXPECT_EQ(campo(*f, "usu_001_1").AsInteger(), 1);
  // Another terminal takes 8 meanwhile: the save takes the next free code under the lock.
  auto outro = database().connect();
  // The row goes to company 2 and still pushes the form's record of company 1 from 8 to 9: a code
  // is not reused between companies.
  outro->execScript(forma(8, 2, "DE OUTRO TERMINAL", 1));
  ASSERT_TRUE(salvar(*f));
  // In SQL, joining a null makes the whole text null, so this also proves that the form stored
  // each flag as false and left none empty.
  EXPECT_EQ(texto(QStringLiteral("select for_001 || '/' || emp_001 || '/' || sfi_codigo || '/' || b_fiado || '/' || "
                                 "b_devolucao || '/' || b_tef || '/' || invisivel from formapgto where for_002 = 'VALE REFEICAO'")),
            QStringLiteral("9/1/7/false/false/false/false"));
  EXPECT_TRUE(f->Fechado());

  // Only the online codes remain, and numbering restarts at 1 instead of following 10000003.
  ExecutaSQLTexto(QStringLiteral("delete from formapgto where for_001 < 10000000"));
  EXPECT_EQ(ProximoCodigoNovaFormaPgto(conn()), 1);
}

TEST_F(FormaPgtoTest, RefusalsKeepTheRecordInInsertMode) {
  struct Caso {
    const char* nome;
    int tipo;
    bool fiado;
    const char* mensagem;
  } casos[] = {
      {"CHEQUE", 2, false, "Forma CHEQUE desabilitada."},
      {"", 1, false, "O campo obrigatório Descrição não foi preenchido!"},
      {"FIADO", 5, true, "Informe o tipo de conta para Fiado!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    auto f = nova(QString::fromUtf8(c.nome), c.tipo);
    // On account is ticked but no account is given, which is what the third case must refuse.
    if (c.fiado) f->ckFiado->choose(true);
    EXPECT_FALSE(salvar(*f));
    // Still inserting and still open, so the user can correct the field and confirm again.
    EXPECT_EQ(f->qrCadastro->State(), db::DataSetState::Insert);
    EXPECT_FALSE(f->Fechado());
  }
  // The six seeded rows: no refused record was stored.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from formapgto")), 6);
}

TEST_F(FormaPgtoTest, TheAccountFieldFollowsOnAccountAndTakesOnlyActiveAccountsOfTheCompany) {
  auto f = nova(QStringLiteral("FIADO"), 5);
  EXPECT_FALSE(f->edConta->isEnabled());
  f->ckFiado->choose(true);
  EXPECT_TRUE(f->edConta->isEnabled());
  EXPECT_TRUE(f->btConta->isEnabled());
  for (int conta : {6, 8, 99}) {  // inactive, another company's, none
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Conta não encontrada(o)!"));
    // The refusal comes when the field is set, not at the save, and the rejected number is cleared
    // again.
    EXPECT_THROW(campo(*f, "id_conta").setAsInteger(conta), ui::AbortException) << conta;
    EXPECT_TRUE(campo(*f, "id_conta").IsNull());
    EXPECT_TRUE(f->lbConta->text().isEmpty());
  }
  campo(*f, "id_conta").setAsInteger(5);
  EXPECT_EQ(f->lbConta->text(), QStringLiteral("CLIENTES A RECEBER"));
  // Unticking closes the field but keeps account 5: after ticking again, the save below stores it
  // without a new entry.
  f->ckFiado->choose(false);
  EXPECT_FALSE(f->edConta->isEnabled());
  f->ckFiado->choose(true);
  ASSERT_TRUE(salvar(*f));
  EXPECT_EQ(texto(QStringLiteral("select id_conta || '/' || b_fiado from formapgto where for_002 = 'FIADO'")),
            QStringLiteral("5/true"));

  // Opened again: the name is looked up, and the field is closed until editing.
  TfrmDetalheFormaPgto aberto(nullptr, inteiro(QStringLiteral("select for_001 from formapgto where for_002 = 'FIADO'")));
  aberto.FormShow();
  EXPECT_EQ(aberto.lbConta->text(), QStringLiteral("CLIENTES A RECEBER"));
  // The record is on account, yet the field stays closed because the form was opened without
  // FEditar.
  EXPECT_FALSE(aberto.edConta->isEnabled());
  aberto.btEditarClick();
  EXPECT_TRUE(aberto.edConta->isEnabled());
}

TEST_F(FormaPgtoTest, BrandAndOnlineMenuPositionsAreStoredAndShownAgain) {
  auto f = nova(QStringLiteral("VISA CREDITO"), 3);
  f->cbBandeira->choose(1);   // "Visa"
  // The position itself is what gets stored, as the 12 at the end of "V/1/12" shows, so reordering
  // this combo would change the meaning of saved rows.
  f->cbFormaWeb->setCurrentIndex(12);  // "Cartão de Crédito ONLINE"
  ASSERT_TRUE(salvar(*f));
  const int codigo = inteiro(QStringLiteral("select for_001 from formapgto where for_002 = 'VISA CREDITO'"));
  // Brand letter, brand position and online menu position.
  EXPECT_EQ(texto(QStringLiteral("select bandeira_cartao || '/' || bandeira_index || '/' || link_comandaweb"
                                 " from formapgto where for_001 = %1").arg(codigo)),
            QStringLiteral("V/1/12"));
  EXPECT_EQ(BuscarBandeiraFormaPagamento(codigo), 2);  // what the card payments read: the position + 1

  TfrmDetalheFormaPgto aberto(nullptr, codigo);
  // Must be set before FormShow, which reads it to choose the opening mode.
  aberto.FEditar = true;
  aberto.FormShow();
  EXPECT_EQ(aberto.cbFormaWeb->currentText(), QStringLiteral("Cartão de Crédito ONLINE"));
  EXPECT_EQ(aberto.cbBandeira->currentText(), QStringLiteral("Visa"));
  EXPECT_EQ(aberto.qrCadastro->State(), db::DataSetState::Edit);  // FEditar: edit mode on show
  // Position 0 is stored as 0 and not as null, or the joined text below would be null.
  aberto.cbFormaWeb->setCurrentIndex(0);
  aberto.cbBandeira->choose(21);
  ASSERT_TRUE(salvar(aberto));
  EXPECT_EQ(texto(QStringLiteral("select bandeira_cartao || '/' || bandeira_index || '/' || link_comandaweb"
                                 " from formapgto where for_001 = %1").arg(codigo)),
            QStringLiteral("T/21/0"));
  // The edit changed the row in place and added no second one with this code.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from formapgto where for_001 = %1").arg(codigo)), 1);
}

TEST_F(FormaPgtoTest, TheFeeGroupFollowsTheKindTheRecordOpenedWith) {
  ExecutaSQLTexto(forma(20, 1, "PIX", 17) + forma(21, 1, "ONLINE", 12) + forma(22, 1, "TRANSF", 11));
  // By kind: 3 and 17 open with the group enabled, 1, 11 and 12 with it disabled. Code 0, a new
  // record with no stored kind, has it enabled.
  struct Caso {
    int codigo;
    bool habilitado;
  } casos[] = {{1, false}, {2, true}, {20, true}, {21, false}, {22, false}, {0, true}};
  for (const Caso& c : casos) {
    TfrmDetalheFormaPgto f(nullptr, c.codigo);
    f.FormShow();
    EXPECT_EQ(f.gbTaxa->isEnabled(), c.habilitado) << c.codigo;
  }
  // Changing the kind does not change it while the form is open.
  TfrmDetalheFormaPgto f(nullptr, 1);
  f.FormShow();
  f.btEditarClick();
  // A position in the combo, not a stored kind. The group stays as FormShow left it for kind 1.
  f.cbTipo->choose(2);  // "Cartao de Crédito"
  EXPECT_FALSE(f.gbTaxa->isEnabled());
}

TEST_F(FormaPgtoTest, TheListShowsTheActiveMethodsOfTheCompanyOrEveryOneWithEncerradas) {
  // Unticking "Ativo" stores 1.
  {
    // The block ends the record form before the list opens, so the list reads the saved situation.
    TfrmDetalheFormaPgto f(nullptr, 2);
    f.FormShow();
    f.btEditarClick();
    f.ckAtivo->choose(false);
    ASSERT_TRUE(salvar(f));
  }
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from formapgto where for_001 = 2 and emp_001 = 1")), 1);

  TfrmConsFormaPgto lista(nullptr);
  lista.FormShow();
  // Walks the rows in list order, so the comparisons check the sorting too. It leaves the cursor
  // at the end.
  auto codigos = [&] {
    QStringList l;
    for (lista.qrConsulta->First(); !lista.qrConsulta->Eof(); lista.qrConsulta->Next())
      l << lista.qrConsulta->FieldByName(QStringLiteral("for_001")).AsString();
    return l.join(QLatin1Char(','));
  };
  // Method 2 was just made inactive, 3 was seeded so, and 7 is of company 2.
  EXPECT_EQ(codigos(), QStringLiteral("1,10000000,10000003"));
  lista.ckEncerradas->setChecked(true);
  lista.btPesquisarClick();
  EXPECT_EQ(codigos(), QStringLiteral("1,2,3,10000000,10000003"));
  EXPECT_EQ(lista.lbReg->text(), QStringLiteral("Total de 5 registros localizados"));
  struct Busca {
    int coluna;  // 0 "Código", 1 "Descrição"
    const char* texto;
    const char* esperado;
  } buscas[] = {{1, "IFOOD_", "10000000,10000003"}, {1, "I%O", ""},  {1, "ANT", "3"},
                {0, "3", "3"},                        {0, "abc", ""},  {0, "7", ""}};
  // "Encerradas" is still ticked, which is why the inactive 3 can be found. "I%O" finds nothing
  // because % is taken literally; as a wildcard it would reach the IFOOD names. Letters in the
  // code column give an empty list, not an error, and 7 stays hidden as another company's.
  for (const Busca& b : buscas) {
    // The column goes first, since the text change starts the search with the column chosen at
    // that moment.
    lista.cbCampoFiltro->setCurrentIndex(b.coluna);
    lista.edBusca->setText(QString::fromUtf8(b.texto));  // searches as the text changes
    EXPECT_EQ(codigos(), QString::fromUtf8(b.esperado)) << b.texto;
  }
}

TEST_F(FormaPgtoTest, AbrirOpensTheRecordInEditModeAndNovoANewOne) {
  TfrmConsFormaPgto lista(nullptr);
  lista.FormShow();
  QStringList estados;
  // Serves both record forms and notes each one's state and code before touching it. Only the new
  // record is filled in and saved; the edited one closes unchanged.
  kvtest::ModalScript modal([&](QDialog& d) {
    auto& f = dynamic_cast<TfrmDetalheFormaPgto&>(d);
    estados << QString::number(static_cast<int>(f.qrCadastro->State())) + QLatin1Char(':') +
                   campo(f, "for_001").AsString();
    if (f.qrCadastro->State() == db::DataSetState::Insert) {
      f.edDescricao->typeText(QStringLiteral("NOVA"));
      f.cbTipo->choose(0);
      f.btSalvarClick();
    }
    return 1;
  });
  lista.btAbrirRegistroClick();  // the first row: 1
  lista.btNovoClick();
  // The new record gets 8, one above company 2's 7.
  EXPECT_EQ(estados, (QStringList{QString::number(static_cast<int>(db::DataSetState::Edit)) + QStringLiteral(":1"),
                                  QString::number(static_cast<int>(db::DataSetState::Insert)) + QStringLiteral(":8")}));
  // Four active methods of the company were seeded, and NOVA makes five.
  EXPECT_EQ(lista.qrConsulta->RecordCount(), 5);  // read again: the new method is listed
}

}  // namespace
