// The small dialogs of the fiscal screens against the server: the voiding of
// a number range (its refusals in order, the authority's stand-in accepting,
// finding a number used and refusing, a failure raised, the series and model
// by document kind), the e-mail with its attachment tiles (both ways of
// creating it, adding, pictures, removing, the close question, the send as
// the local SMTPS server receives it) and the NFC-e maintenance of one sale
// (only the changed columns of that sale written; a dropped edit writes
// nothing).
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "ContaEmailTeste.h"
#include "ServidorTlsLocal.h"
#include "TestDatabase.h"
#include "apoio_sefaz_nfce.h"
#include "fiscal/emission/OperacoesNFCe.h"
#include "fiscal/emission/RegistroFormularios.h"
#include "fiscal/emission/forms/TfrmConsVendaSAT.h"
#include "fiscal/emission/forms/TfrmEnvioEmail.h"
#include "fiscal/emission/forms/TfrmInutilizacaoNFCe.h"
#include "fiscal/emission/forms/TfrmManutencaoNFCE.h"
#include "platform/app/Clock.h"
#include "shell/Email.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

// Decodes a literal as UTF-8, needed wherever the expected text has accents ("Preencha a série!").
// The fromLatin1 calls elsewhere suit plain ASCII; on an accented literal in this UTF-8 source
// they would give two wrong characters for one letter.
QString u(const char* s) { return QString::fromUtf8(s); }

// The one instant the tests live in. The year field "2026", the "<ano>26</ano>" of the request and
// the recorded "2026-12-19 10:00:00" follow from it, so changing it means changing those
// expectations.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(10, 0, 0));

// Common ground for the three groups of tests: fixed clock, company 1, operator, scripted message
// boxes and an empty voiding table. The derived fixtures call this SetUp first and this TearDown
// last, because their own rows and hooks rest on the connection and globals prepared here.
class DialogosFiscaisTest : public kvtest::DbTest {
 protected:
  // The order matters: widgets need a QApplication, conn() needs the database of the base class,
  // and the forms made later read the clock, Projeto and the company row set here.
  void SetUp() override {
    kvtest::ensureQApplication();
    DbTest::SetUp();
    writeFile(QStringLiteral("configuracao.ini"), "[GERAL]\nCBNFCEUF=SP\n");  // the terminal's state
    app::setClock([] { return kAgora; });
    // CriarFormulario finds a form by its class name, so the fiscal forms have to be registered
    // before a helper below asks for one.
    RegistrarFormulariosEmissaoFiscal();
    Projeto.iEmp = 1;
    Projeto.sUsuario = QStringLiteral("OPERADOR");
    dialogos = std::make_unique<ScriptedDialogs>();
    // Series 3 for NFC-e and 7 for NF-e differ on purpose: a test can tell from the number alone
    // which column the form read. The voiding table is emptied so that row counts and positions
    // start from zero.
    conn().execScript(QStringLiteral("delete from nfce_inutilizacao;"
                                     "update empresas set emp_004 = '11222333000181', serie_nfce = 3, serie_nfe = 7 "
                                     "where emp_001 = 1;"));
  }
  // Undoes SetUp's global state before the database goes. Tests install operations whose lambdas
  // hold references to their own locals, so an empty set has to replace them here, or a later test
  // could call into a finished one.
  void TearDown() override {
    DefinirOperacoesNFCe({});
    dialogos.reset();
    app::setClock({});
    DbTest::TearDown();
  }

  // Builds the form through the factory, as the application does, and moves ownership to a pointer
  // of the concrete type so that tests reach its fields. The argument is the document kind, from
  // which the form takes series and model.
  std::unique_ptr<TfrmInutilizacaoNFCe> inutilizacao(const char* tipo = "NFCE") {
    auto f = CriarFormulario(QStringLiteral("TfrmInutilizacaoNFCe"), nullptr, {QString::fromLatin1(tipo)});
    return std::unique_ptr<TfrmInutilizacaoNFCe>(dynamic_cast<TfrmInutilizacaoNFCe*>(f.release()));
  }
  // Fills just the range and the justification; year, model and series stay as the form's
  // construction left them. The default justification has 37 characters, well over the minimum of
  // 15 that the form demands.
  static void preencher(TfrmInutilizacaoNFCe& f, const char* inicial, const char* final,
                        const char* justificativa = "Numeracao pulada por falha no sistema") {
    f.edNroInicial->setText(QString::fromLatin1(inicial));
    f.edNroFinal->setText(QString::fromLatin1(final));
    f.edJustificativa->setText(QString::fromUtf8(justificativa));
  }
  // The recorded voidings: "justificativa|ano|data|usuario|ini|fim|modelo|serie|xml or NULL" per row.
  QStringList inutilizacoes() {
    QStringList l;
    // Ordering by id returns the rows as they were inserted, so tests may compare by position. The
    // XML is stored as bytes and is decoded for comparison; a missing one reads as the word NULL
    // instead of an empty field.
    auto q = AbrirConsulta(conn(),
                           QStringLiteral("select justificativa, ano, to_char(data, 'YYYY-MM-DD HH24:MI:SS') as data, "
                                          "usuario, numero_inicial, numero_final, modelo, serie, "
                                          "coalesce(convert_from(xml, 'UTF8'), 'NULL') as xml "
                                          "from nfce_inutilizacao order by id"),
                           {});
    for (q->First(); !q->Eof(); q->Next()) {
      QStringList c;
      for (int i = 0; i < q->FieldCount(); ++i) c << q->Fields(i).AsString();
      l << c.join(QLatin1Char('|'));
    }
    return l;
  }

  // Held by pointer so that it is created after the QApplication and database exist, and destroyed
  // in TearDown before they are taken down.
  std::unique_ptr<ScriptedDialogs> dialogos;
};

// ---------------------------------------------------------------- voiding

TEST_F(DialogosFiscaisTest, VoidingRefusalsComeInOrderFocusTheirFieldAndReachNothing) {
  int chamadas = 0;
  OperacoesNFCe ops;
  // Counts a call and reports success. Were a refused form to go on to the operation, the count
  // checked at the end would no longer be zero.
  ops.Inutilizar = [&](const QString&, int, int, int, int, int, QString&, int&, QString&) { return ++chamadas, true; };
  DefinirOperacoesNFCe(ops);
  // The first five rows fill one more field than the row before, which proves the order of the
  // checks. A blank series counts as empty. 12 to 9 must be compared as numbers, since as text
  // "12" sorts before "9" and would pass. The last justification is 16 characters with its spaces
  // but 12 trimmed, so it falls under 15 only if the form trims it.
  struct Caso {
    const char *ano, *modelo, *serie, *inicial, *final, *justificativa;
    const char* mensagem;
    // Pointer to the member expected to hold the focus, resolved against the form of the current
    // case with .* further down.
    QLineEdit* TfrmInutilizacaoNFCe::*campo;
  } casos[] = {
      {"", "", "", "", "", "", "Preencha o ano!", &TfrmInutilizacaoNFCe::edAno},
      {"2026", "", "", "", "", "", "Preencha o modelo!", &TfrmInutilizacaoNFCe::edModelo},
      {"2026", "65", " ", "10", "12", "", "Preencha a série!", &TfrmInutilizacaoNFCe::edSerie},
      {"2026", "65", "3", "", "", "", "Preencha o número inicial!", &TfrmInutilizacaoNFCe::edNroInicial},
      {"2026", "65", "3", "10", "", "", "Preencha o número final!", &TfrmInutilizacaoNFCe::edNroFinal},
      {"2026", "65", "3", "12", "9", "Numeracao pulada por falha",
       "O número final não pode ser menor que o núemro inicial!", &TfrmInutilizacaoNFCe::edNroFinal},
      {"2026", "65", "3", "10", "12", "  curta demais  ", "A justificativa deve ter ao menos 15 caracteres!",
       &TfrmInutilizacaoNFCe::edJustificativa},
  };
  for (const Caso& c : casos) {
    // A new form per case, so neither typed text nor focus from the previous refusal can make this
    // one pass.
    auto f = inutilizacao();
    f->edAno->setText(u(c.ano));
    f->edModelo->setText(u(c.modelo));
    f->edSerie->setText(u(c.serie));
    preencher(*f, c.inicial, c.final, c.justificativa);
    // The expectation has to be queued before the click, because the message box is answered while
    // the click handler is still running.
    dialogos->expectMessage(QStringLiteral("Atenção"), u(c.mensagem));
    f->btConfirmaClick();
    // The form is never shown here, so hasFocus() would be false; focusWidget() still tells which
    // child last received setFocus().
    EXPECT_EQ(f->focusWidget(), (*f).*c.campo) << c.mensagem;
    EXPECT_FALSE(f->Fechado()) << c.mensagem;
    EXPECT_EQ(f->edNroInicial->text(), u(c.inicial)) << "the typed values stay";
  }
  EXPECT_EQ(chamadas, 0);
  EXPECT_TRUE(inutilizacoes().isEmpty());
}

TEST_F(DialogosFiscaisTest, DocumentKindChoosesSeriesAndModelAndTheYearIsTodays) {
  // The kind is compared exactly: "nfce" in lower case and an empty kind both end up as NF-e, with
  // series 7 and model 55. Only "NFCE" as written gives series 3 and model 65.
  struct Caso {
    const char* tipo;
    const char *serie, *modelo;
  } casos[] = {{"NFCE", "3", "65"}, {"NFE", "7", "55"}, {"nfce", "7", "55"}, {"", "7", "55"}};
  for (const Caso& c : casos) {
    auto f = inutilizacao(c.tipo);
    EXPECT_EQ(f->edSerie->text(), u(c.serie)) << c.tipo;
    EXPECT_EQ(f->edModelo->text(), u(c.modelo)) << c.tipo;
    EXPECT_TRUE(f->edModelo->isReadOnly());
    EXPECT_EQ(f->edAno->text(), QStringLiteral("2026"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Inutilizacao de NFe / NFCe"));
  }
  // A company without an NF-e series voids series 1.
  conn().exec(QStringLiteral("update empresas set serie_nfe = null where emp_001 = 1"));
  // With serie_nfe null the field shows 1, not an empty text or 0. A new form is needed because
  // the series is read when the form is made.
  EXPECT_EQ(inutilizacao("NFE")->edSerie->text(), QStringLiteral("1"));
}

// Adds a local server that plays the authority, so the voiding runs through the real operation:
// request built, sent, answer read, row recorded. Tests set its answer with a path and a status
// code, and read back what reached it.
class InutilizacaoSefazTest : public DialogosFiscaisTest {
 protected:
  kvtest::SefazNFCeLocal local;
  // What the stand-in was asked to void, the last time.
  QByteArray ultimoPedido() {
    // A copy of the list is taken, and an empty one gives an empty array, since back() on an empty
    // container is undefined.
    const auto pedidos = local.sefaz.pedidos();
    return pedidos.empty() ? QByteArray() : pedidos.back().corpo;
  }
};

TEST_F(InutilizacaoSefazTest, AnAcceptedRangeIsRecordedWithTheAnswerAndTheFormCloses) {
  // The answer is tied to the NFC-e service path; a request sent to the NF-e address would not get
  // it. Status 102 is the one the form takes as success.
  local.sefaz.inutilizacao("/sp-nfce/NFeInutilizacao4", 102);
  struct Caso {
    const char *inicial, *final;
  } casos[] = {{"10", "12"}, {"20", "20"}};  // a range of one number too
  QStringList esperado;
  for (const Caso& c : casos) {
    auto f = inutilizacao();
    // The script runs while ExibirModal has the dialog open, so it must exist before that call,
    // which blocks until the dialog closes. Going through the modal path also lets the test see
    // the focus given on opening.
    kvtest::ModalScript modal([&](QDialog& d) {
      auto& i = dynamic_cast<TfrmInutilizacaoNFCe&>(d);
      EXPECT_EQ(i.focusWidget(), i.edNroInicial);
      preencher(i, c.inicial, c.final);
      dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Inutilização efetuada com sucesso!"));
      i.btConfirmaClick();
      return i.result();
    });
    ExibirModal(*f);
    EXPECT_TRUE(f->Fechado()) << c.inicial;
    // The request carries the year in two digits ("26") although the field and the recorded row
    // have 2026, so both forms are checked separately.
    const QByteArray pedido = ultimoPedido();
    for (const QByteArray& parte :
         {QByteArray("<mod>65</mod>"), QByteArray("<serie>3</serie>"), QByteArray("<ano>26</ano>"),
          "<nNFIni>" + QByteArray(c.inicial) + "</nNFIni>", "<nNFFin>" + QByteArray(c.final) + "</nNFFin>",
          QByteArray("<CNPJ>11222333000181</CNPJ>")})
      EXPECT_TRUE(pedido.contains(parte)) << parte.toStdString() << "\n" << pedido.toStdString();
    // The first eight columns of the expected row. The ninth is the answer's XML, too long to
    // spell out, and is checked by its content below.
    esperado << QStringLiteral("Numeracao pulada por falha no sistema|2026|2026-12-19 10:00:00|OPERADOR|%1|%2|65|3")
                    .arg(QString::fromLatin1(c.inicial), QString::fromLatin1(c.final));
  }
  const QStringList linhas = inutilizacoes();
  ASSERT_EQ(linhas.size(), 2);
  for (int i = 0; i < 2; ++i) {
    // The added bar closes the series column: without it, an expected "3" would also match a
    // recorded "30".
    EXPECT_TRUE(linhas[i].startsWith(esperado[i] + QLatin1Char('|'))) << linhas[i].toStdString();
    // the answer file's bytes
    EXPECT_TRUE(linhas[i].contains(QStringLiteral("<retInutNFe"))) << linhas[i].toStdString();
    EXPECT_TRUE(linhas[i].contains(QStringLiteral("<cStat>102</cStat>")));
  }
}

TEST_F(InutilizacaoSefazTest, ANumberAlreadyUsedIsSaidAndNothingIsRecorded) {
  // Same path as the accepted range, but with status 241, which the form reports with a text of
  // its own and as a warning rather than an error.
  local.sefaz.inutilizacao("/sp-nfce/NFeInutilizacao4", 241);
  auto f = inutilizacao();
  preencher(*f, "30", "31");
  // Only the fixed start of the message is required; the form appends further text after it.
  dialogos->expectMessage(QStringLiteral("Atenção"))
      .containing(QStringLiteral("A SEFAZ recusou a inutilização: um número da faixa já foi utilizado por um "
                                 "documento. Nada foi registrado"));
  f->btConfirmaClick();
  EXPECT_EQ(dialogos->shown().back().icon, ui::Icon::Warning);
  EXPECT_FALSE(f->Fechado());
  // The form stays open with the range still typed, so the operator can correct it and try again.
  EXPECT_EQ(f->edNroFinal->text(), QStringLiteral("31"));
  EXPECT_TRUE(inutilizacoes().isEmpty());
}

TEST_F(InutilizacaoSefazTest, TheRecordedGapsOfTheSeriesAreListedAndVoidedInOneGo) {
  local.sefaz.inutilizacao("/sp-nfce/NFeInutilizacao4", 102);
  // Five rows that test the selection: three pending (situation 0) of series 3, inserted out of
  // order as 105, 101, 102; one already settled with situation 2; and one of series 4. The last
  // two must neither be listed nor changed.
  conn().execScript(QStringLiteral(
      "delete from nfce_numero_pendente;"
      "insert into nfce_numero_pendente (id_empresa, serie, numero, id_venda, motivo, data, situacao) values"
      "  (1, 3, 105, 700, 'o envio não chegou à SEFAZ', '2026-12-18 20:00', 0),"
      "  (1, 3, 101, 698, 'resposta perdida', '2026-12-18 19:00', 0),"
      "  (1, 3, 102, 699, 'rejeição 778', '2026-12-18 19:30', 0),"
      "  (1, 3, 90, 600, 'já inutilizado', '2026-12-01 10:00', 2),"
      "  (1, 4, 50, 601, 'outra série', '2026-12-01 10:00', 0);"));
  auto f = inutilizacao();
  // Asserted rather than expected, because the cells read below would be null pointers if rows
  // were missing.
  ASSERT_EQ(f->gdPendentes->rowCount(), 3);
  QStringList numeros;
  for (int i = 0; i < f->gdPendentes->rowCount(); ++i) numeros << f->gdPendentes->item(i, 0)->text();
  EXPECT_EQ(numeros, (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("105")}));
  // The first row is number 101 and its sale is 698, which shows that the other cells were sorted
  // along with the number.
  EXPECT_EQ(f->gdPendentes->item(0, 2)->text(), QStringLiteral("698"));
  EXPECT_TRUE(f->btInutilizarPendentes->isEnabled());

  // The justification is the form's.
  f->edJustificativa->clear();
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("A justificativa deve ter ao menos 15 caracteres!"));
  f->btInutilizarPendentesClick();
  // The justification is checked before anything is sent, so the server must still have seen no
  // request.
  EXPECT_TRUE(local.sefaz.pedidos().empty());

  // The two range fields are left empty on purpose: voiding the listed gaps takes its numbers from
  // the table rows and needs the justification alone.
  preencher(*f, "", "", "Numeros sem documento na SEFAZ");
  dialogos->expectMessage(QStringLiteral("Atenção"),
                          QStringLiteral("Inutilização efetuada com sucesso! Números inutilizados: 101 a 102, 105."));
  f->btInutilizarPendentesClick();
  // One request per run of consecutive numbers.
  const auto pedidos = local.sefaz.pedidos();
  // 101 and 102 are consecutive and go together. 103 and 104 are not recorded as pending, so
  // joining 105 to them would void numbers nobody listed; it goes as a range of its own, 105 to
  // 105.
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_TRUE(pedidos[0].corpo.contains("<nNFIni>101</nNFIni><nNFFin>102</nNFFin>")) << pedidos[0].corpo.toStdString();
  EXPECT_TRUE(pedidos[1].corpo.contains("<nNFIni>105</nNFIni><nNFFin>105</nNFFin>")) << pedidos[1].corpo.toStdString();
  const QStringList linhas = inutilizacoes();
  ASSERT_EQ(linhas.size(), 2);
  EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("Numeros sem documento na SEFAZ|2026|2026-12-19 10:00:00|OPERADOR|101|102|65|3|")))
      << linhas[0].toStdString();
  // The "<" right after the last bar shows that the second range got its own answer XML, as a
  // missing one would read NULL.
  EXPECT_TRUE(linhas[1].contains(QStringLiteral("|105|105|65|3|<")));
  // The list is read again after the voiding, so the settled numbers leave it and the button has
  // nothing left to act on.
  EXPECT_EQ(f->gdPendentes->rowCount(), 0);
  EXPECT_FALSE(f->btInutilizarPendentes->isEnabled());
  auto q = AbrirConsulta(conn(),
                         QStringLiteral("select string_agg(numero || ':' || situacao, ' ' order by numero) "
                                        "from nfce_numero_pendente"),
                         {});
  // The voided numbers went from situation 0 to 2. 50 of the other series is still 0, and 90 was 2
  // before, so the update touched the right series and no stranger.
  EXPECT_EQ(q->Fields(0).AsString(), QStringLiteral("50:0 90:2 101:2 102:2 105:2"));
  // The NF-e form has no such list.
  EXPECT_FALSE(inutilizacao("NFE")->gdPendentes->isVisibleTo(nullptr));
}

TEST_F(InutilizacaoSefazTest, ARefusalAndARaisedFailureShowTheirTextsAndRecordNothing) {
  // The authority refuses for another reason.
  local.sefaz.inutilizacao("/sp-nfe/NFeInutilizacao4", 563);
  auto f = inutilizacao("NFE");
  preencher(*f, "40", "41");
  dialogos->expectMessage(QStringLiteral("Atenção"))
      .containing(QStringLiteral("Erro ao inutilizar! Código erro NFe: -1\r\n"));
  f->btConfirmaClick();
  // Guards the back() calls below, which are undefined on an empty list.
  ASSERT_FALSE(dialogos->shown().empty());
  EXPECT_TRUE(dialogos->shown().back().text.contains(QStringLiteral("Já existe pedido de Inutilização")))
      << dialogos->shown().back().text.toStdString();
  EXPECT_EQ(dialogos->shown().back().icon, ui::Icon::Warning);
  // The model and series that reached the server are those of the NF-e: 55 and 7.
  EXPECT_TRUE(ultimoPedido().contains("<mod>55</mod><serie>7</serie>")) << ultimoPedido().toStdString();
  EXPECT_FALSE(f->Fechado());

  // A failure raised on the way: its text, or a settled range when it says a number was used.
  struct Caso {
    const char* erro;
    const char* mensagem;
    ui::Icon icone;
    int gravadas;
  } casos[] = {
      {"sem rede", "Erro ao inutilizar NFe! Detalhes do erro:\r\nsem rede", ui::Icon::Error, 0},
      {"Rejeição: Um número da faixa já foi utilizado",
       "A SEFAZ recusou a inutilização: um número da faixa já foi utilizado por um documento. Nada foi registrado; "
       "confira os números da faixa.\r\nRejeição: Um número da faixa já foi utilizado",
       ui::Icon::Warning, 0},
  };
  for (const Caso& c : casos) {
    OperacoesNFCe ops;
    // The return type is spelled out because the body only throws: it would be deduced as void,
    // which does not convert to the bool the operation returns.
    ops.Inutilizar = [&](const QString&, int, int, int, int, int, QString&, int&, QString&) -> bool {
      throw std::runtime_error(c.erro);
    };
    DefinirOperacoesNFCe(ops);
    // Forgets the earlier messages, so that at(0) below is the one this case produced.
    dialogos->clearShown();
    dialogos->expectMessage(QStringLiteral("Atenção"), u(c.mensagem));
    f->btConfirmaClick();
    EXPECT_EQ(dialogos->shown().at(0).icon, c.icone) << c.erro;
    EXPECT_FALSE(f->Fechado());
    EXPECT_EQ(inutilizacoes().size(), c.gravadas) << c.erro;
  }
  EXPECT_TRUE(inutilizacoes().isEmpty());
}

// ---------------------------------------------------------------- e-mail

class EnvioEmailTest : public DialogosFiscaisTest {
 protected:
  // Writes five small files chosen for their extensions: known ones in lower, upper and mixed
  // case, an unknown one and none at all. They lie in a temporary folder that is deleted with the
  // fixture.
  void SetUp() override {
    DialogosFiscaisTest::SetUp();
    ASSERT_TRUE(pasta.isValid());
    for (const char* nome : {"cupom.xml", "DANFE.PDF", "notas.Zip", "leia.txt", "semextensao"}) {
      QFile a(pasta.filePath(QString::fromLatin1(nome)));
      ASSERT_TRUE(a.open(QIODevice::WriteOnly));
      // The content names its own file, so the text found in a sent message tells which attachment
      // it came from.
      a.write(QByteArray("conteudo de ") + nome);
    }
  }
  // Builds the path without asking whether the file exists; "falta.pdf" and "nada.zip" are used
  // this way as missing files.
  QString arquivo(const char* nome) const { return pasta.filePath(QString::fromLatin1(nome)); }
  // The arguments go by position: recipient, subject, body, attachments, and the flag that allows
  // adding and removing. A string list or a single path as the fourth one selects between the two
  // ways of creating the form.
  std::unique_ptr<TfrmEnvioEmail> email(const QVariantList& args) {
    auto f = CriarFormulario(QStringLiteral("TfrmEnvioEmail"), nullptr, args);
    return std::unique_ptr<TfrmEnvioEmail>(dynamic_cast<TfrmEnvioEmail*>(f.release()));
  }
  // "name.extension" of each attachment, in table order.
  static QStringList anexos(TfrmEnvioEmail& f) {
    QStringList l;
    db::DataSet& t = *f.cdsAnexos;
    // Walks the form's own dataset, not a copy, so the cursor ends on the last record. A test that
    // needs a particular attachment current has to select it again after calling this.
    for (t.First(); !t.Eof(); t.Next())
      l << t.FieldByName(QStringLiteral("nome_arquivo")).AsString() + QLatin1Char('|') +
               t.FieldByName(QStringLiteral("extensao")).AsString();
    return l;
  }
  QTemporaryDir pasta;
};

TEST_F(EnvioEmailTest, BothConstructorsFillTheFormAndListOnlyExistingFilesOnce) {
  // Of the four paths, one does not exist and one is repeated, so two attachments remain, in the
  // order given and with the case of their names and extensions kept.
  auto lista = email({QStringLiteral("a@b.com"), QStringLiteral("Assunto"), QStringLiteral("Corpo"),
                      QStringList{arquivo("cupom.xml"), arquivo("falta.pdf"), arquivo("DANFE.PDF"), arquivo("cupom.xml")},
                      true});
  ASSERT_TRUE(lista);
  EXPECT_EQ(lista->edDestinatario->text(), QStringLiteral("a@b.com"));
  EXPECT_EQ(lista->edAssunto->text(), QStringLiteral("Assunto"));
  EXPECT_EQ(lista->meMensagem->toPlainText(), QStringLiteral("Corpo"));
  EXPECT_EQ(lista->windowTitle(), QStringLiteral("Envio de Email"));
  EXPECT_EQ(lista->Label6->text(), QStringLiteral("E-mail NFe"));
  EXPECT_TRUE(lista->btAdicionarAnexo->isEnabled());
  EXPECT_EQ(anexos(*lista), (QStringList{QStringLiteral("cupom.xml|xml"), QStringLiteral("DANFE.PDF|PDF")}));
  // Reads the current record, which is the last one because anexos() has just walked the table.
  EXPECT_EQ(lista->cdsAnexos->FieldByName(QStringLiteral("caminho")).AsString(), arquivo("DANFE.PDF"));
  // Added later: a missing file and one listed already are left out.
  lista->AdicionarAnexo(arquivo("nada.zip"));
  lista->AdicionarAnexo(arquivo("DANFE.PDF"));
  lista->AdicionarAnexo(pasta.path());  // a folder is no file
  EXPECT_EQ(lista->cdsAnexos->RecordCount(), 2);

  // The single-path way: a blank and a null path give no attachment and no error, while an
  // existing file is listed. The false flag passed with them also disables the add button.
  struct Caso {
    QVariant anexo;
    QStringList esperado;
  } casos[] = {{QStringLiteral("   "), {}}, {QString(), {}}, {arquivo("leia.txt"), {QStringLiteral("leia.txt|txt")}}};
  for (const Caso& c : casos) {
    auto um = email({QString(), QStringLiteral("Envio de cupom fiscal"), QStringLiteral("Segue"), c.anexo, false});
    EXPECT_EQ(anexos(*um), c.esperado) << c.anexo.toString().toStdString();
    EXPECT_FALSE(um->btAdicionarAnexo->isEnabled());
  }
}

TEST_F(EnvioEmailTest, TilesPictureTheExtensionAndAnEmptyListShowsABlankTile) {
  auto f = email({QString(), QString(), QString(), QStringList{}, true});
  // With no attachments there is still one tile, a blank one without picture or remove image. It
  // is a placeholder on screen and not a record in the table.
  ASSERT_EQ(f->Paineis().size(), 1);
  EXPECT_EQ(f->Paineis()[0].imagem, TfrmEnvioEmail::ImagemAnexo::Nenhuma);
  EXPECT_TRUE(f->Paineis()[0].imgTipo->pixmap().isNull());
  // isHidden() tells whether the widget itself was hidden, and so works on a form that was never
  // shown; isVisible() would be false for every tile here.
  EXPECT_TRUE(f->Paineis()[0].imgRemover->isHidden());
  EXPECT_FALSE(f->Removeranexo1->isEnabled());
  for (const char* nome : {"cupom.xml", "DANFE.PDF", "notas.Zip", "leia.txt", "semextensao"}) f->AdicionarAnexo(arquivo(nome));
  using I = TfrmEnvioEmail::ImagemAnexo;
  // "PDF" and "Zip" get the same picture as their lower-case forms would, so the extension is
  // compared without regard to case. An unknown extension and a missing one share the generic
  // picture.
  const I esperadas[] = {I::XML, I::PDF, I::ZIP, I::Generica, I::Generica};
  ASSERT_EQ(f->Paineis().size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f->Paineis()[i].imagem, esperadas[i]) << i;
    EXPECT_FALSE(f->Paineis()[i].imgTipo->pixmap().isNull()) << i;
    EXPECT_FALSE(f->Paineis()[i].imgRemover->isHidden()) << i;
  }
  EXPECT_EQ(f->Paineis()[2].lbNome->text(), QStringLiteral("notas.Zip"));
  EXPECT_TRUE(f->Removeranexo1->isEnabled());
  // Without the right to remove, no remove picture and no menu item.
  auto fixo = email({QString(), QString(), QString(), QStringList{arquivo("cupom.xml")}, false});
  EXPECT_TRUE(fixo->Paineis()[0].imgRemover->isHidden());
  EXPECT_FALSE(fixo->Removeranexo1->isEnabled());
}

TEST_F(EnvioEmailTest, AddingAndRemovingNeedTheFlagAndRemovingAYes) {
  const QStringList dois{arquivo("cupom.xml"), arquivo("DANFE.PDF")};
  auto fixo = email({QString(), QString(), QString(), dois, false});
  fixo->btAdicionarAnexoClick();  // no dialog
  // An attachment is selected first, so that the removal fails because of the flag and not for
  // want of a selection.
  fixo->SelecionarAnexo(0);
  fixo->Removeranexo1Click();     // no question
  fixo->imgRemoverClick();
  EXPECT_EQ(fixo->cdsAnexos->RecordCount(), 2);
  // No question and no file dialog came up: the handlers themselves check the flag, as disabled
  // buttons would not stop a direct call.
  EXPECT_TRUE(dialogos->shown().empty());

  auto f = email({QString(), QString(), QString(), dois, true});
  // The two expectations are used up in order: the first click adds notas.Zip, the second is
  // cancelled and adds nothing, which leaves three attachments and not four.
  dialogos->expectFile(QStringLiteral("Anexar")).answer(arquivo("notas.Zip"));
  dialogos->expectFile(QStringLiteral("Anexar")).cancel();
  f->btAdicionarAnexoClick();
  f->btAdicionarAnexoClick();
  EXPECT_EQ(anexos(*f).size(), 3);
  // Index 1 is DANFE.PDF. The No below must leave it in the list, the Yes after it must remove
  // that one and keep its neighbours.
  f->SelecionarAnexo(1);
  dialogos->expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Excluir anexo?")).answer(ui::No);
  f->imgRemoverClick();
  EXPECT_EQ(anexos(*f).size(), 3);
  f->SelecionarAnexo(1);  // listing them moved the table
  dialogos->expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Excluir anexo?")).answer(ui::Yes);
  f->Removeranexo1Click();
  EXPECT_EQ(anexos(*f), (QStringList{QStringLiteral("cupom.xml|xml"), QStringLiteral("notas.Zip|Zip")}));
  EXPECT_EQ(f->Paineis().size(), 2);
}

TEST_F(EnvioEmailTest, ClosingAsksOnlyWhenSomethingWasTyped) {
  // Blanks and line breaks alone count as nothing typed, so the first row closes unasked. In the
  // others one filled field is enough to ask. Ok closes and Cancel keeps the form open. Text
  // passed on creation counts as typed, which is how the cases set it.
  struct Caso {
    const char *destinatario, *assunto, *mensagem;
    bool pergunta;
    int resposta;
    bool fechado;
  } casos[] = {
      {"", " ", "\n", false, 0, true},
      {"", "Cupom", "", true, ui::Cancel, false},
      {"", "Cupom", "", true, ui::Ok, true},
      {"x@y.com", "", "", true, ui::Cancel, false},
      {"", "", "texto", true, ui::Ok, true},
  };
  for (int como = 0; como < 2; ++como) {  // the close image, then "Cancelar"
    for (const Caso& c : casos) {
      auto f = email({u(c.destinatario), u(c.assunto), u(c.mensagem), QStringList{}, true});
      if (c.pergunta)
        dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Deseja sair sem enviar?")).answer(c.resposta);
      if (como == 0) {
        f->cxImage1Click();
      } else {
        f->Tag = 1;  // "Cancelar" takes it back to 0, so the question still comes
        f->btCancelarClick();
        // Tag 1 is what a completed send leaves behind, as the send test below shows; cancelling
        // clears it so that an unsent message is not taken for a sent one.
        EXPECT_EQ(f->Tag, 0);
      }
      EXPECT_EQ(f->Fechado(), c.fechado) << c.assunto << " " << como;
    }
  }
  // Four of the five cases ask, and each is run in two ways: eight questions in all, none of them
  // from the blank case.
  EXPECT_EQ(dialogos->shown().size(), 8u);
}

TEST_F(EnvioEmailTest, SendRefusesAnEmptyRecipientThenDeliversTheAttachmentsInTableOrder) {
  kvtest::ServidorSmtpsLocal servidor(kvtest::kRemetenteEmailTeste, kvtest::kSenhaEmailTeste);
  // Points the stored e-mail account at the local server and has to come after the server exists
  // and before the send.
  kvtest::GravarContaEmailLocal(servidor);
  // The recipient is blanks only, to be refused as empty. The subject is padded to show that it is
  // trimmed before sending. The PDF is listed before the XML, against alphabetical order, so the
  // order found later can only be that of the table.
  auto f = email({QStringLiteral("   "), QStringLiteral("  Cupom fiscal da venda  "), QStringLiteral("Segue o cupom"),
                  QStringList{arquivo("DANFE.PDF"), arquivo("cupom.xml")}, true});
  f->AdicionarAnexo(arquivo("notas.Zip"));
  kvtest::ModalScript modal([&](QDialog& d) {
    auto& e = dynamic_cast<TfrmEnvioEmail&>(d);
    EXPECT_EQ(e.focusWidget(), e.edDestinatario);
    // The focus is moved away to the message body, otherwise the later check that the refusal
    // brings it back to the recipient would pass without the form doing anything.
    e.edDestinatario->setFocus();
    e.meMensagem->setFocus();
    dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Informe o destinatário!"));
    e.btConfirmaClick();
    EXPECT_EQ(e.focusWidget(), e.edDestinatario);
    EXPECT_FALSE(e.Fechado());
    // Checked while the dialog is still open: the refusal came before any delivery.
    EXPECT_TRUE(servidor.mensagens().empty());
    e.edDestinatario->setText(QStringLiteral(" cliente@exemplo.com.br "));
    e.btConfirmaClick();  // sent: no question on the way out
    return e.result();
  });
  EXPECT_EQ(ExibirModal(*f), QDialog::Accepted);
  EXPECT_EQ(f->Tag, 1);
  EXPECT_TRUE(f->Fechado());
  const auto m = servidor.mensagens();
  ASSERT_EQ(m.size(), 1u);
  // The blanks around the typed address are gone in the envelope recipient.
  EXPECT_EQ(m[0].para, (QList<QByteArray>{"cliente@exemplo.com.br"}));
  const QByteArray& dados = m[0].dados;
  EXPECT_TRUE(dados.contains("Subject: Cupom fiscal da venda\r\n")) << dados.left(800).toStdString();
  // indexOf gives -1 for a missing name, so the chain pdf > 0, xml > pdf, zip > xml proves both
  // that the three are present and that they follow the table's order.
  const qsizetype pdf = dados.indexOf("DANFE.PDF"), xml = dados.indexOf("cupom.xml"), zip = dados.indexOf("notas.Zip");
  EXPECT_GT(pdf, 0);
  EXPECT_GT(xml, pdf);
  EXPECT_GT(zip, xml);
  // The 21 bytes of this content become 28 base64 characters without padding, short enough for one
  // encoded line, so the whole text can be searched for without a line break in between.
  EXPECT_TRUE(dados.contains(QByteArray("conteudo de cupom.xml").toBase64()));
}

// ---------------------------------------------------------------- maintenance

class ManutencaoNFCeTest : public DialogosFiscaisTest {
 protected:
  // Builds rows that would betray a write to the wrong place: sale 9100 exists in companies 1 and
  // 2, and company 1 also has sale 9101. Sale 9100 of company 1 has text, flags, null and XML
  // columns to change, and payments of 6 and 4 in two sessions that add up to its value of 10.
  void SetUp() override {
    DialogosFiscaisTest::SetUp();
    conn().execScript(QStringLiteral(
        "delete from caixaitem; delete from caixa; delete from venda where ven_001 in (9100, 9101);"
        "delete from clientes where cli_001 = 77;"
        "insert into clientes (cli_001, emp_001, cli_002) values (77, 1, 'MARIA');"
        "insert into caixa (id_caixa, id_empresa, id_situacao) values (5, 1, 4), (6, 1, 3);"
        "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_037, ven_009, numero_cupom, ven_038, ven_034, "
        "  tipofiscal, nfce_contingencia, nfce_contingencia_enviada, cli_001, empresa_emissao, xml_nfce) values "
        "  (9100, 1, 'B', 1, '2026-12-18 09:30:15', 10, 101, 'K9100', null, 'NFCE', true, false, 77, 1, "
        "   convert_to('<NFe>á</NFe>', 'UTF8')), "
        "  (9100, 2, 'M', 1, '2026-12-18 09:30:15', 20, 201, 'K2', null, 'NFCE', false, false, null, 2, null), "
        "  (9101, 1, 'M', 1, '2026-12-18 11:00:00', 30, 102, 'K9101', null, 'NFCE', false, false, null, 1, null);"
        "insert into caixaitem (id_caixa, id_empresa, item, id_venda, valor) values "
        "  (5, 1, 1, 9100, 6), (6, 1, 1, 9100, 4);"  // the latest session's situation is shown
        "delete from nfce_manutencao_auditoria;"
        "delete from usuarios where usu_001 = 31;"
        "insert into usuarios (usu_001, usu_002, usu_003, b_acesso_configuracao) values (31, 'SUPERVISORA', 'sup', true);"));
    // The identification dialog: who is asked for and who answers.
    anterior_ = DefinirDialogoIdentificacao([this](QWidget*, const QString& campo, int& id) {
      direitosPedidos << campo;
      id = supervisor;
      return supervisor > 0;
    });
    // Differs from supervisor 31, so an audit line shows whether the authorising user and the
    // session's user were each put in the right column.
    Projeto.iUsuario = 5;  // the cashier at the terminal
  }
  void TearDown() override {
    // The replacement captures this fixture, so the previous dialog has to be back before the
    // object is destroyed.
    DefinirDialogoIdentificacao(std::move(anterior_));
    DialogosFiscaisTest::TearDown();
  }
  // The audit lines of sale 9100, as "column: old -> new by user (session user)".
  QStringList auditoria() {
    QString t;
    // Lines without a time or terminal are filtered out, so a test that finds its line here has
    // also proved that both were filled. Null values are spelled out as "(nulo)", because a null
    // in a chain of || would make the whole line null and string_agg would drop it.
    BuscarTexto(conn(), t,
                QStringLiteral("select string_agg(coluna || ': ' || coalesce(valor_anterior, '(nulo)') || ' -> ' ||"
                               " coalesce(valor_novo, '(nulo)') || ' por ' || id_usuario || ' ' || usuario || ' (' ||"
                               " id_usuario_sessao || ')', E'\\n' order by id)"
                               " from nfce_manutencao_auditoria where id_venda = 9100 and id_empresa = 1"
                               " and data_hora is not null and terminal is not null"));
    // With no rows the text is empty, and splitting an empty text gives a list with one empty
    // entry; the empty list is returned instead so that isEmpty() holds.
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
  }
  // The user the identification answers with. Tests set it to 0 to play a refusal and back to 31
  // to let it through.
  int supervisor = 31;
  QStringList direitosPedidos;
  DialogoIdentificacao anterior_;
  // Every column of every sale of the fixture, as the server has them.
  QString vendas() {
    QString t;
    // Whole rows as JSON, one per line, ordered by company and then sale: 9100 and 9101 of company
    // 1, then 9100 of company 2. Line breaks inside values are escaped in JSON, so splitting on
    // them gives exactly one entry per row.
    BuscarTexto(conn(), t,
                QStringLiteral("select string_agg(row_to_json(v)::text, E'\\n' order by emp_001, ven_001) "
                               "from venda v where ven_001 in (9100, 9101)"));
    return t;
  }
  QString coluna(const char* expressao) {
    QString t;
    // The expression is pasted into the SELECT as SQL, so a test can join several columns with ||
    // and check them at once. None of the joined columns may be null, or the whole result becomes
    // null.
    BuscarTexto(conn(), t,
                QStringLiteral("select (%1)::text from venda where ven_001 = 9100 and emp_001 = 1")
                    .arg(QLatin1String(expressao)));
    return t;
  }
  std::unique_ptr<TfrmManutencaoNFCE> manutencao(int venda = 9100) {
    auto f = CriarFormulario(QStringLiteral("TfrmManutencaoNFCE"), nullptr, {venda});
    return std::unique_ptr<TfrmManutencaoNFCE>(dynamic_cast<TfrmManutencaoNFCE*>(f.release()));
  }
  // The UPDATE statements the main connection sent while `acao` ran.
  QStringList atualizacoes(const std::function<void()>& acao) {
    QStringList l;
    // The hook watches this connection alone: statements of a second connection are not collected,
    // nor are the INSERTs of the audit. It holds a reference to the local list, so it is cleared
    // before returning.
    conn().OnStatement = [&](const db::SentStatement& s) {
      if (s.sql.trimmed().toLower().startsWith("update")) l << QString::fromUtf8(s.sql);
    };
    acao();
    conn().OnStatement = nullptr;
    return l;
  }
};

TEST_F(ManutencaoNFCeTest, TheSaleOfTheSessionCompanyIsShownWithItsJoinedColumnsReadOnly) {
  auto f = manutencao();
  db::DataSet& q = *f->qrVendasSAT;
  ASSERT_EQ(q.RecordCount(), 1);
  // The record is put in edit state on opening, so the bound fields take typing at once.
  EXPECT_EQ(q.State(), db::DataSetState::Edit);
  EXPECT_EQ(f->windowTitle(), u("Manutenção NFC-e"));
  EXPECT_EQ(f->Label6->text(), u("Manutenção de XML"));
  // The type of sale appears twice: as the stored code "B", which can be edited, and as the
  // derived word "Balcão", which cannot. The cash situation is 3, from session 6, and not the 4 of
  // session 5, although both have payments of this sale.
  struct Caso {
    dbui::DBEdit* edit;
    const char* texto;
    bool somenteLeitura;
  } casos[] = {
      {f->edCodVenda, "9100", true},         {f->edIdEmpresa, "1", true},
      {f->edDataEmissao, "18/12/2026", false}, {f->edHoraEmissao, "09:30:15", false},
      {f->edValor, "10,00", false},          {f->edTipo, "Balcão", true},
      {f->edCliente, "MARIA", true},         {f->edEnvioSefaz, "3", true},
      {f->edTipoFiscal, "NFCE", false},      {f->edSituacaoCaixa, "3", true},
      {f->edTipoVenda, "B", false},          {f->edNroCupom, "101", true},
      {f->edChaveAcesso, "K9100", false},    {f->edChaveCancelamento, "", false},
      {f->edEmpresaEmissao, "1", false},     {f->edStatusXml, "TEM XML", true},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(c.edit->text(), u(c.texto)) << c.edit->dataField().toStdString();
    EXPECT_EQ(c.edit->isReadOnly(), c.somenteLeitura) << c.edit->dataField().toStdString();
  }
  EXPECT_EQ(f->meXmlNfce->toPlainText(), u("<NFe>á</NFe>"));
  EXPECT_TRUE(f->ckNfceContingencia->isChecked());
  // This check box refuses a choice, while the two contingency ones accept theirs in the tests
  // below.
  EXPECT_FALSE(f->ckSatCancelado->choose(true));
  // Another company's sale of the same number is not this one's.
  Projeto.iEmp = 2;
  auto outra = manutencao();
  EXPECT_EQ(outra->edValor->text(), QStringLiteral("20,00"));
  // The company is read when the form is made, so it is put back before the next form is created.
  Projeto.iEmp = 1;
  // A sale number that does not exist opens the form with an empty dataset and no exception.
  EXPECT_TRUE(manutencao(0)->qrVendasSAT->IsEmpty());
}

TEST_F(ManutencaoNFCeTest, ConfirmWritesTheEditedColumnsOfThatSaleAndNothingElse) {
  // Taken before the form opens, to compare the rows that must not change.
  const QString antes = vendas();
  auto f = manutencao();
  // Eight typed fields, with two check boxes and the XML below, make eleven edits but ten audit
  // lines: date and time are two fields over the single column ven_037. The decimal comma of
  // "55,5" must arrive as 55.5.
  struct {
    dbui::DBEdit* edit;
    const char* texto;
  } digitados[] = {{f->edDataEmissao, "20/12/2026"}, {f->edHoraEmissao, "08:15:00"}, {f->edValor, "55,5"},
                   {f->edTipoFiscal, "SAT"},         {f->edTipoVenda, "D"},          {f->edChaveAcesso, "NOVA"},
                   {f->edChaveCancelamento, "C1"},   {f->edEmpresaEmissao, "2"}};
  for (const auto& d : digitados) ASSERT_TRUE(d.edit->typeText(u(d.texto))) << d.texto;
  // The customer's name comes from a join and is read-only, so typing is refused; the check on
  // MARIA further down confirms that the customer table was not written.
  EXPECT_FALSE(f->edCliente->typeText(QStringLiteral("OUTRO")));
  ASSERT_TRUE(f->ckNfceContingencia->choose(false));
  ASSERT_TRUE(f->ckNfceContingenciaEnviada->choose(true));
  ASSERT_TRUE(f->meXmlNfce->typeText(u("<NFe>ç</NFe>")));
  // One UPDATE for the whole confirmation, not one per column.
  const QStringList updates = atualizacoes([&] { f->SpeedButton1Click(); });
  EXPECT_EQ(updates.size(), 1) << updates.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(f->Tag, 1);
  // The supervisor was asked for, and each changed column has its audit line.
  EXPECT_EQ(direitosPedidos, QStringList{QStringLiteral("b_acesso_configuracao")});
  EXPECT_EQ(auditoria(), (QStringList{u("ven_037: 2026-12-18 09:30:15 -> 2026-12-20 08:15:00 por 31 SUPERVISORA (5)"),
                                      u("ven_009: 10 -> 55.5 por 31 SUPERVISORA (5)"),
                                      u("ven_034: (nulo) -> C1 por 31 SUPERVISORA (5)"),
                                      u("ven_024: B -> D por 31 SUPERVISORA (5)"),
                                      u("tipofiscal: NFCE -> SAT por 31 SUPERVISORA (5)"),
                                      u("nfce_contingencia: true -> false por 31 SUPERVISORA (5)"),
                                      u("nfce_contingencia_enviada: false -> true por 31 SUPERVISORA (5)"),
                                      u("ven_038: K9100 -> NOVA por 31 SUPERVISORA (5)"),
                                      u("empresa_emissao: 1 -> 2 por 31 SUPERVISORA (5)"),
                                      u("xml_nfce: <NFe>á</NFe> -> <NFe>ç</NFe> por 31 SUPERVISORA (5)")}));
  EXPECT_EQ(coluna("ven_037"), QStringLiteral("2026-12-20 08:15:00"));
  EXPECT_EQ(coluna("ven_009"), QStringLiteral("55.5"));
  // Reads as SAT, D, NOVA, C1 and 2 joined without separators.
  EXPECT_EQ(coluna("tipofiscal || ven_024 || ven_038 || ven_034 || empresa_emissao"), QStringLiteral("SATDNOVAC12"));
  EXPECT_EQ(coluna("nfce_contingencia::text || nfce_contingencia_enviada::text"), QStringLiteral("falsetrue"));
  EXPECT_EQ(coluna("convert_from(xml_nfce, 'UTF8')"), u("<NFe>ç</NFe>"));
  // The rest of the row, the other company's sale 9100, sale 9101 and the customer as they were.
  QString cliente;
  BuscarTexto(conn(), cliente, QStringLiteral("select cli_002 from clientes where cli_001 = 77"));
  EXPECT_EQ(cliente, QStringLiteral("MARIA"));
  const QStringList a = antes.split(QLatin1Char('\n')), d = vendas().split(QLatin1Char('\n'));
  ASSERT_EQ(a.size(), 3);
  ASSERT_EQ(d.size(), 3);
  // Entry 0 is the edited sale and is left out. Entries 1 and 2 are sale 9101 of company 1 and
  // sale 9100 of company 2, so a WHERE clause missing either the number or the company would show
  // here.
  EXPECT_EQ(d[1], a[1]);
  EXPECT_EQ(d[2], a[2]);
  // 1, 101 and 77 joined: the columns of the edited row that the form does not offer for change.
  EXPECT_EQ(coluna("sit_001::text || numero_cupom::text || cli_001::text"), QStringLiteral("110177"));
}

TEST_F(ManutencaoNFCeTest, OnlyTheChangedColumnsAreWrittenSoAnotherTerminalsWritesStay) {
  auto f = manutencao();
  ASSERT_TRUE(f->edValor->typeText(QStringLiteral("12")));
  // Meanwhile another terminal sends the contingency document and writes its key and XML.
  auto outro = database().connect();
  outro->exec(QStringLiteral("update venda set ven_038 = 'AUTORIZADA', nfce_contingencia_enviada = true, "
                             "xml_nfce = 'novo' where ven_001 = 9100 and emp_001 = 1"));
  const QStringList updates = atualizacoes([&] { f->SpeedButton1Click(); });
  ASSERT_EQ(updates.size(), 1);
  EXPECT_TRUE(updates[0].contains(QStringLiteral("ven_009"))) << updates[0].toStdString();
  EXPECT_FALSE(updates[0].contains(QStringLiteral("ven_038"))) << updates[0].toStdString();
  // Writing the whole row back would restore the old key, flag and XML. The result holds the 12
  // typed here beside the values of the other connection.
  EXPECT_EQ(coluna("ven_009::text || ven_038 || nfce_contingencia_enviada::text || convert_from(xml_nfce, 'UTF8')"),
            QStringLiteral("12AUTORIZADAtruenovo"));
  // Nothing changed: nothing written.
  auto g = manutencao();
  // Confirming without a change closes the form as usual but sends no UPDATE.
  EXPECT_TRUE(atualizacoes([&] { g->SpeedButton1Click(); }).isEmpty());
  EXPECT_TRUE(g->Fechado());
}

TEST_F(ManutencaoNFCeTest, WithoutASupervisorNothingIsWrittenAndTheEditStays) {
  const QString antes = vendas();
  auto f = manutencao();
  ASSERT_TRUE(f->edValor->typeText(QStringLiteral("1")));
  ASSERT_TRUE(f->edChaveAcesso->typeText(QStringLiteral("OUTRA")));
  supervisor = 0;  // the identification is cancelled or refused
  EXPECT_TRUE(atualizacoes([&] { f->SpeedButton1Click(); }).isEmpty());
  EXPECT_FALSE(f->Fechado());
  // A refused identification leaves the record in edit state with the typed values, so the user
  // can try again without typing them anew.
  EXPECT_EQ(f->qrVendasSAT->State(), db::DataSetState::Edit);
  EXPECT_EQ(f->edChaveAcesso->text(), QStringLiteral("OUTRA"));
  EXPECT_EQ(vendas(), antes);
  EXPECT_TRUE(auditoria().isEmpty());
  // Identified now: written with its audit line, both or neither.
  supervisor = 31;
  // The same form is confirmed again, which works only because the refusal neither closed it nor
  // dropped the edit.
  f->SpeedButton1Click();
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(auditoria(), (QStringList{u("ven_009: 10 -> 1 por 31 SUPERVISORA (5)"),
                                      u("ven_038: K9100 -> OUTRA por 31 SUPERVISORA (5)")}));
}

TEST_F(ManutencaoNFCeTest, AFailingAuditLineLeavesTheSaleAsItWas) {
  const QString antes = vendas();
  // A trigger makes the audit INSERT fail. The sale can only come out unchanged if its UPDATE and
  // the audit lines share one transaction, which is what this test holds in place.
  conn().execScript(QStringLiteral(
      "create or replace function recusa_auditoria() returns trigger language plpgsql as $$"
      " begin raise exception 'auditoria recusada'; end $$;"
      " create trigger recusa_auditoria before insert on nfce_manutencao_auditoria"
      " for each row execute function recusa_auditoria();"));
  auto f = manutencao();
  ASSERT_TRUE(f->edValor->typeText(QStringLiteral("77")));
  // The handler lets the exception out and does not close the form; the caller is expected to deal
  // with it.
  EXPECT_THROW(f->SpeedButton1Click(), std::exception);
  // The trigger goes first, since PostgreSQL refuses to drop a function that a trigger still uses.
  // It also rejects statements in an aborted transaction, so the failed one must have been rolled
  // back by now.
  conn().execScript(QStringLiteral("drop trigger recusa_auditoria on nfce_manutencao_auditoria;"
                                   " drop function recusa_auditoria();"));
  EXPECT_EQ(vendas(), antes);
  EXPECT_FALSE(f->Fechado());
}

TEST_F(ManutencaoNFCeTest, CancelAndTheCloseImageDropTheEdit) {
  const QString antes = vendas();
  for (int como = 0; como < 2; ++como) {
    auto f = manutencao();
    // Edits a number, a flag and the XML, so each kind of bound control has a pending change when
    // the form is dropped.
    kvtest::ModalScript modal([&](QDialog& d) {
      auto& m = dynamic_cast<TfrmManutencaoNFCE&>(d);
      EXPECT_TRUE(m.edValor->typeText(QStringLiteral("99")));
      EXPECT_TRUE(m.ckNfceContingencia->choose(false));
      EXPECT_TRUE(m.meXmlNfce->typeText(QStringLiteral("<x/>")));
      if (como == 0) m.btCancelarClick();
      else m.cxImage1Click();
      return m.result();
    });
    // The whole modal run is watched, so an UPDATE sent on closing would be caught as well as one
    // sent by the button.
    const QStringList updates = atualizacoes([&] { ExibirModal(*f); });
    EXPECT_TRUE(updates.isEmpty()) << como;
    EXPECT_TRUE(f->Fechado()) << como;
    // The form is destroyed before the comparison, so a write made while its dataset is torn down
    // would show too.
    f.reset();
    EXPECT_EQ(vendas(), antes) << como;
  }
}

TEST_F(ManutencaoNFCeTest, TheBrowserOpensTheRealDialogsForItsSale) {
  TfrmConsVendaSAT browser;
  // Called by hand because the browser itself is never shown in this test.
  browser.FormShow();
  // Both ends on the same day, the one on which the two sales of company 1 were made.
  browser.dtpDataInicial->setDateTime(QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
  browser.dtpDataFinal->setDateTime(QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
  browser.grupoTipoFiscal->button(1)->setChecked(true);
  browser.btPesquisarClick();
  // Asserted because the maintenance dialog opens for the browser's current record; with another
  // one current the rest would make no sense.
  ASSERT_EQ(browser.qrVendasSAT->FieldByName(QStringLiteral("id_venda")).AsInteger(), 9100);
  QStringList vistos;
  // The typed form of the script hands over the dialog already cast to its class. It has to be in
  // place before the click, which does not return until the dialog is closed.
  auto manutencao = kvtest::ModalScript::of<TfrmManutencaoNFCE>([&](TfrmManutencaoNFCE& m) {
    vistos << m.edCodVenda->text() + QLatin1Char('|') + m.edChaveAcesso->text();
    m.btCancelarClick();
    return m.result();
  });
  browser.btManutencaoClick();
  auto inutilizacao = kvtest::ModalScript::of<TfrmInutilizacaoNFCe>([&](TfrmInutilizacaoNFCe& i) {
    vistos << i.edModelo->text() + QLatin1Char('|') + i.edSerie->text();
    i.btCancelaClick();
    return i.result();
  });
  browser.btInutilizacaoNFCeClick();
  // The first entry shows that the browser passed its own sale to the maintenance dialog, the
  // second that its voiding button opens the NFC-e kind: model 65 and series 3, not 55 and 7.
  EXPECT_EQ(vistos, (QStringList{QStringLiteral("9100|K9100"), QStringLiteral("65|3")}));
}

}  // namespace
